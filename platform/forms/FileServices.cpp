/*
 * Turns file requests into calls on two replaceable services, one that picks a path and one that
 * opens a file, with a do-nothing fallback for each. The choosing helpers build a request, parse
 * its filter text and hand it to whichever chooser is installed at that moment; openFile looks at
 * the disk first and only then asks the opener. The installed services are plain pointers that are
 * not owned here, so a service must outlive its installation or be removed with nullptr.
 */
#include "platform/forms/FileServices.h"

#include <QDir>
#include <QFileInfo>

namespace kdv::ui {

namespace {

class CancellingChooser final : public FileChooser {
public:
    QString choose(const FileRequest&) override { return {}; }
};

class RefusingOpener final : public FileOpener {
public:
    bool open(const QString&) override { return false; }
};

FileChooser* g_chooser = nullptr;
FileOpener* g_opener = nullptr;

}  // namespace

QList<FileFilter> parseFileFilter(const QString& classic) {
    QStringList parts;
    for (const QString& part : classic.split(QLatin1Char('|')))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    QList<FileFilter> filters;
    // "Imagens|*.png;*.jpg|Arquivo" gives three parts: one filter with two patterns, and the last
    // description is left out because i + 1 is then 3.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';')))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        if (!patterns.isEmpty())
            filters.append({parts[i], patterns});
    }
    return filters;
}

FileChooser& FileChooser::current() {
    static CancellingChooser fallback;
    return g_chooser ? *g_chooser : fallback;
}

void FileChooser::install(FileChooser* chooser) {
    g_chooser = chooser;
}

QString chooseFile(const FileRequest& request) {
    return FileChooser::current().choose(request);
}

QString chooseFileToOpen(const QString& title, const QString& classicFilter,
                         const QString& folder) {
    FileRequest r;
    r.title = title;
    r.filters = parseFileFilter(classicFilter);
    r.folder = folder;
    return chooseFile(r);
}

QString chooseFileToSave(const QString& title, const QString& classicFilter, const QString& folder,
                         const QString& fileName) {
    FileRequest r;
    r.mode = FileDialogMode::Save;
    r.title = title;
    r.filters = parseFileFilter(classicFilter);
    r.folder = folder;
    r.fileName = fileName;
    return chooseFile(r);
}

FileOpener& FileOpener::current() {
    static RefusingOpener fallback;
    return g_opener ? *g_opener : fallback;
}

void FileOpener::install(FileOpener* opener) {
    g_opener = opener;
}

OpenFileResult openFile(const QString& path) {
    const QFileInfo info(path);
    // The folder is tested first, since a file in a missing folder would also fail isFile. A path
    // that names a folder ends as FileNotFound.
    if (!info.absoluteDir().exists())
        return OpenFileResult::FolderNotFound;
    if (!info.isFile())
        return OpenFileResult::FileNotFound;
    return FileOpener::current().open(info.absoluteFilePath()) ? OpenFileResult::Opened
                                                               : OpenFileResult::Refused;
}

}  // namespace kdv::ui
