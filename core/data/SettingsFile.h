#pragma once
// The settings file beside the executable ("Korvid.INI"): name=value lines read into a list and
// written back in the file's own encoding, byte-order mark and line ends.

#include <QString>
#include <stdexcept>

#include "core/lib/Parametros.h"

namespace kdv::data {

class SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsFile {
public:
    // Reads every line (CR LF, LF or CR ends; a UTF-8 byte-order mark; UTF-8 or the 8-bit code
    // page). Throws SettingsFileError when the file cannot be read.
    static SettingsFile load(const QString& path);
    static SettingsFile fromBytes(QByteArray bytes);

    const NameValueList& values() const { return values_; }
    NameValueList& values() { return values_; }
    // Writes the lines back all at once, as the file was read. Throws SettingsFileError.
    void save(const QString& path) const;
    QByteArray toBytes() const;

private:
    NameValueList values_;
    bool utf8_ = false;
    bool bom_ = false;
    QByteArray lineEnd_ = "\r\n";
    bool endsWithLineEnd_ = true;
};

// The start-up load that Tdm and TunidacDM each make of the settings file into their list: every
// line; "user" exactly "sa" becomes "Sistema" and the file is saved again; PASSWORD unscrambled
// with the installation's key; BlobSize "256" and BlobsToCache "4096". Throws on any failure
// (a missing file, a scrambled password without a key).
void CarregaArquivoIni(NameValueList& list);

}  // namespace kdv::data
