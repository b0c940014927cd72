#pragma once
// Choosing a file to open or a name to save under, and opening a file with the program the
// desktop associates with its type. Both go through services installed like MessageService:
// production shows a QFileDialog (through the modal runner) and asks QDesktopServices; tests
// install the scripted doubles of tests/support, which record every request and answer from a
// queue. Without a service installed nothing is ever chosen and every opening is refused, so a
// test that forgets its double never blocks on a dialog or starts a program.
//
// Typical calls:
//   const QString pdf = ui::chooseFileToOpen("Abrir arquivo...", "Arquivo PDF|*.pdf");
//   if (pdf.isEmpty()) return;  // cancelled
//   ui::FileRequest save{ui::FileDialogMode::Save, "Salvar como", ui::parseFileFilter(
//       "Planilha|*.xlsx"), folder, "contratos.xlsx", "xlsx"};
//   switch (ui::openFile(path)) { case ui::OpenFileResult::Opened: ... }

#include <QList>
#include <QString>
#include <QStringList>

namespace kdv::ui {

struct FileFilter {
    QString description;   // "Imagem PNG"
    QStringList patterns;  // {"*.png"}; patterns match without regard to letter case
};

// The classic filter text: pairs of a description and its patterns, all separated by "|", the
// patterns of one pair separated by ";" ("Imagens|*.png;*.jpg|Arquivo PDF|*.pdf"). Blank parts
// are skipped; a description left without patterns is dropped.
QList<FileFilter> parseFileFilter(const QString& classic);

enum class FileDialogMode { Open, Save };

struct FileRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;                 // the dialog's caption
    QList<FileFilter> filters;     // the first one is in force at start; none: every file
    QString folder;                // start folder; empty: the dialog's own choice
    QString fileName;              // Save: the proposed name; Open: the file selected at start
    QString defaultSuffix;         // Save: added when the typed name has no extension ("pdf")
    bool confirmOverwrite = true;  // Save: ask before an existing file is replaced
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Open: an existing file the operator chose. Save: the path to write (the file may exist
    // when the operator confirmed replacing it). Empty when the operator cancelled.
    virtual QString choose(const FileRequest& request) = 0;

    static FileChooser& current();              // without one installed, every request is cancelled
    static void install(FileChooser* chooser);  // not owned; nullptr removes it
};

QString chooseFile(const FileRequest& request);
// The common calls: the classic filter text, a start folder and, for saving, a proposed name.
QString chooseFileToOpen(const QString& title, const QString& classicFilter,
                         const QString& folder = {});
QString chooseFileToSave(const QString& title, const QString& classicFilter,
                         const QString& folder = {}, const QString& fileName = {});

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Hands an existing file to the program the desktop associates with its type; false when
    // the desktop refuses (no program for the type, the program cannot start).
    virtual bool open(const QString& path) = 0;

    static FileOpener& current();             // without one installed, every request is refused
    static void install(FileOpener* opener);  // not owned; nullptr removes it
};

enum class OpenFileResult { Opened, FileNotFound, FolderNotFound, Refused };

// Opens a file: a missing folder or a missing file is answered without asking the opener; an
// error the opener raises reaches the caller.
OpenFileResult openFile(const QString& path);

// Installs the production services (QFileDialog, QDesktopServices); installQtDialogs() calls it.
void installQtFileServices();

}  // namespace kdv::ui
