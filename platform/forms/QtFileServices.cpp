#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "platform/base/MessageService.h"
#include "platform/forms/FileServices.h"

namespace kdv::ui {

namespace {

class QtFileChooser final : public FileChooser {
public:
    QString choose(const FileRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
        dialog.setObjectName(QStringLiteral("FileDialog"));
        // Qt's own dialog on every desktop: its patterns match without regard to letter case,
        // as the classic dialogs did ("*.JPG" finds "foto.jpg").
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const bool save = request.mode == FileDialogMode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        QStringList nameFilters;
        for (const FileFilter& f : request.filters)
            nameFilters << QStringLiteral("%1 (%2)").arg(f.description,
                                                         f.patterns.join(QLatin1Char(' ')));
        if (!nameFilters.isEmpty())
            dialog.setNameFilters(nameFilters);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (ModalRunner::current().run(dialog) != QDialog::Accepted)
            return {};
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }
};

class QtFileOpener final : public FileOpener {
public:
    bool open(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

}  // namespace

void installQtFileServices() {
    static QtFileChooser chooser;
    static QtFileOpener opener;
    FileChooser::install(&chooser);
    FileOpener::install(&opener);
}

}  // namespace kdv::ui
