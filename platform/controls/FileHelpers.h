#pragma once
// File sizes read the way the registers' attachments need them.

#include <QString>
#include <stdexcept>

namespace kdv::controls {

class FileAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's size in bytes. The file is taken for reading with an exclusive lock; a missing
// file, or one another program holds locked, raises FileAccessError.
qint64 TamanhoArquivo(const QString& nomeArquivo);

}  // namespace kdv::controls
