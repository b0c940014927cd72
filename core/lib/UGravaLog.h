#pragma once
// The block log of the program's log files ("SelectSQL_Korvid.log", "BuscaID.log", "uGeral", ...).

#include <QString>
#include <stdexcept>

namespace kdv {

// A log file that can be neither extended nor created.
class LogFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one six-line block (52 "=", "Data/Hora: dd/mm/yyyy hh:nn:ss", the subject as given,
// 52 "+", the message, 52 "=") with CR LF line ends to fileName in the log folder, creating the
// file when missing. The name is used as given ("uGeral" gets no extension); an absolute path is
// used as it is. Throws LogFileError when the file cannot be written.
void GravaLogArquivo(const QString& fileName, const QString& subject, const QString& message);

}  // namespace kdv
