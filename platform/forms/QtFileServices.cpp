#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QUrl>

#include "platform/base/MessageService.h"
#include "platform/forms/AskingWindow.h"
#include "platform/forms/FileServices.h"

namespace kdv::ui {

namespace {

// Qt's file list writes sizes, kinds and dates in the machine's locale and in words of its own
// that its translation misses ("Folder", "Dec"): the list reads Portuguese whatever the machine,
// as the classic dialogs did on a Portuguese workstation.
class PortugueseFileList final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        switch (index.column()) {
            case 1:
                return info.isDir() ? QString() : brasil.formattedDataSize(info.size());
            case 2:
                if (info.isDir())
                    return QStringLiteral("Pasta");
                return info.suffix().isEmpty()
                           ? QStringLiteral("Arquivo")
                           : QStringLiteral("Arquivo ") + info.suffix().toUpper();
            default:
                return brasil.toString(files->lastModified(source),
                                       QStringLiteral("dd/MM/yyyy HH:mm"));
        }
    }
};

// The extension a filter's first pattern names ("*.csv" gives "csv"); empty for "*.*" or "*".
QString suffixOf(const FileFilter& filter) {
    const QString first = filter.patterns.value(0);
    if (!first.startsWith(QLatin1String("*.")) || first.lastIndexOf(u'*') > 0 ||
        first.contains(u'?'))
        return {};
    return first.mid(2);
}

class QtFileChooser final : public FileChooser {
public:
    QString choose(const FileRequest& request) override {
        QFileDialog dialog(forms::askingWindow(), request.title, request.folder);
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
        // a name typed without an extension takes the one of the filter chosen
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, &request, nameFilters](const QString& chosen) {
                const int i = int(nameFilters.indexOf(chosen));
                const QString suffix = i < 0 ? QString() : suffixOf(request.filters.at(i));
                dialog.setDefaultSuffix(suffix.isEmpty() ? request.defaultSuffix : suffix);
            });
        dialog.setProxyModel(new PortugueseFileList(&dialog));
        // the list's columns as wide as their Portuguese texts and dates
        if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
            for (int c = 1; c < list->header()->count(); ++c)
                list->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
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
