#pragma once
// The exporter's own windows: the dialog where the operator picks the format and whether the
// result goes to a file or to memory and is viewed, the progress window while rows are written,
// and the preview of the result.

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <optional>

#include "platform/export/Exporter.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kdv::exporting {

// Formats (the spreadsheet checked at start), "Exportar para &arquivo" (checked; unchecked the
// result goes to memory), "&Visualizar", "&Exportar" and "&Cancelar".
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* parent = nullptr);
    ExportChoice choice() const;

private:
    QButtonGroup* formats_;
    QCheckBox* toFile_;
    QCheckBox* preview_;
};

// The dialog through the modal runner; nothing when the operator cancelled.
std::optional<ExportChoice> chooseExport();

// "Exportando registros": the rows written so far, repainted a few times a second (never per
// row), with "&Cancelar" stopping the export. Application-modal while it is shown; without a
// widget application nothing is shown and nothing stops.
class ProgressWindow final : public ExportProgress {
public:
    ProgressWindow();
    ~ProgressWindow() override;
    void start(int rows) override;
    bool step(int rowsDone) override;

private:
    QPointer<QDialog> window_;
    QProgressBar* bar_ = nullptr;
    QElapsedTimer painted_;
    bool cancelled_ = false;
};

// The result shown in the program's preview window ("Visualizar"), as a page or as plain text,
// through the modal runner.
void showPreview(const QString& content, bool html);

}  // namespace kdv::exporting
