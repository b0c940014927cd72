#pragma once
// Answers for the exporter's own dialog through the scripted modal runner: the format picked
// by its extension ("xlsx", "csv", ...), file or memory, the preview, then "&Exportar"; or
// "&Cancelar". A dialog that is not the exporter's, or lacks the control named, is refused and
// recorded in `refused`.

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <functional>

namespace kdv::test {

struct ExportAnswer {
    QString format = QStringLiteral("xlsx");
    bool toFile = true;
    bool preview = false;
};

inline std::function<int(QDialog&)> answerExportDialog(ExportAnswer answer,
                                                       QStringList* refused = nullptr) {
    return [answer, refused](QDialog& d) {
        const auto refuse = [&](const QString& why) {
            if (refused)
                *refused << why;
            return int(QDialog::Rejected);
        };
        if (d.objectName() != QLatin1String("ExportDialog"))
            return refuse(QStringLiteral("not the export dialog: ") + d.objectName());
        auto* format = d.findChild<QRadioButton*>(QStringLiteral("rb_") + answer.format);
        auto* toFile = d.findChild<QCheckBox*>(QStringLiteral("cbArquivo"));
        auto* preview = d.findChild<QCheckBox*>(QStringLiteral("cbVisualizar"));
        auto* exportar = d.findChild<QPushButton*>(QStringLiteral("btnExportar"));
        if (!format || !toFile || !preview || !exportar)
            return refuse(QStringLiteral("the export dialog lacks a control for ") + answer.format);
        format->click();
        if (toFile->isChecked() != answer.toFile)
            toFile->click();
        if (preview->isChecked() != answer.preview)
            preview->click();
        exportar->click();
        return d.result();
    };
}

inline std::function<int(QDialog&)> cancelExportDialog(QStringList* refused = nullptr) {
    return [refused](QDialog& d) {
        auto* cancelar = d.findChild<QPushButton*>(QStringLiteral("btnCancelar"));
        if (d.objectName() != QLatin1String("ExportDialog") || !cancelar) {
            if (refused)
                *refused << QStringLiteral("not the export dialog: ") + d.objectName();
            return int(QDialog::Rejected);
        }
        cancelar->click();
        return d.result();
    };
}

}  // namespace kdv::test
