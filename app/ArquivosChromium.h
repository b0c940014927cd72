#pragma once
// The browser's runtime files: stored inside the program and written beside the executable
// where they are missing, so a bare program folder can still show web pages.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kdv::app {

// Resource name -> file name relative to the program folder ("locales/pt-BR.pak" for a locale
// pack). Filled once, in table order, and never changed.
using ListaArquivos = QList<QPair<QString, QString>>;
const ListaArquivos& ListaArquivosChromium();

// The resource root the runtime files are stored under (":/chromium/").
QString chromiumResourcePath(const QString& recurso);

// Writes the stored resource to the program folder under the file name, creating the folder.
// Throws std::runtime_error (Portuguese text) when the resource is missing or cannot be written.
void ExtraiRecurso(const QString& recurso, const QString& arquivo);

// Writes every missing file of the list; a file already there is left as it is. Failures do not
// stop the loop: they are saved, one line each, to "LogInicializacaoChromium_<stamp>.log" in the
// program folder. Returns the log's path, empty when nothing failed.
QString ExtraiArquivosChromium(const ListaArquivos& lista = ListaArquivosChromium());

// Points Qt WebEngine at the extracted files; must run before the first page is created.
void pointBrowserAtRuntimeFiles();

// Links the stored runtime files into the program (they live in a library of their own).
void initBrowserRuntimeResources();

}  // namespace kdv::app
