#pragma once
// Data-link files: a connection string "FILE NAME=...udl" names a file that holds the real one.

#include <QString>

namespace kdv::data {

// The connection string a data-link reference stands for. The installation keeps its data-link
// files beside the executable, so only the file name of the reference counts (a Windows folder
// such as "C:\Tarvello\Data Links\" has no meaning here). Any other string, or a data link that
// cannot be read, comes back unchanged.
QString ResolveLinkDados(const QString& connectionString);

// The text of a data-link file (UTF-16 with a byte-order mark, or 8-bit text): the first line
// that is neither the "[oledb]" section nor a ";" comment. Empty when there is none.
QString LeLinkDados(const QByteArray& contents);

}  // namespace kdv::data
