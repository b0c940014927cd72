/*
 * Reads a name=value file into a list and can write it back in the same form. fromBytes records
 * the encoding, the byte-order mark and the line ends, and toBytes applies them again.
 * CarregaArquivoIni uses both for the start-up load, then adapts the list in memory.
 */
#include "core/data/SettingsFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/lib/AppIdentity.h"
#include "core/lib/SettingsText.h"
#include "core/lib/UCript.h"

namespace kdv::data {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

}  // namespace

SettingsFile SettingsFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    return fromBytes(file.readAll());
}

SettingsFile SettingsFile::fromBytes(QByteArray bytes) {
    SettingsFile settings;
    const SettingsText text = readSettingsText(bytes);
    settings.bom_ = text.bom;
    settings.utf8_ = text.utf8;
    // CR LF is tested first because it contains the LF of the next test. One style is kept for the
    // whole file, so mixed line ends become uniform on saving.
    settings.lineEnd_ = bytes.contains("\r\n") ? QByteArray("\r\n")
                        : bytes.contains('\n') ? QByteArray("\n")
                        : bytes.contains('\r') ? QByteArray("\r")
                                               : QByteArray("\r\n");
    settings.endsWithLineEnd_ = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
    settings.values_.setLines(text.lines);
    return settings;
}

QByteArray SettingsFile::toBytes() const {
    QByteArray bytes = bom_ ? kBom : QByteArray();
    const QStringList& lines = values_.lines();
    for (int i = 0; i < lines.size(); ++i) {
        bytes += utf8_ ? lines[i].toUtf8() : lines[i].toLatin1();
        // The last line gets an end only if the file had one, so an unchanged file does not grow.
        if (i + 1 < lines.size() || endsWithLineEnd_)
            bytes += lineEnd_;
    }
    return bytes;
}

void SettingsFile::save(const QString& path) const {
    const QByteArray bytes = toBytes();
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the old settings in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SettingsFileError(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

void CarregaArquivoIni(NameValueList& list) {
    const QString path = AppIdentity::instance().settingsFilePath();
    SettingsFile settings = SettingsFile::load(path);
    const QString user = QStringLiteral("user");
    // This save comes before the password is unscrambled and the Blob values are set, so those
    // changes stay in memory.
    if (settings.values().value(user) == QLatin1String("sa")) {
        settings.values().setValue(user, QStringLiteral("Sistema"));
        settings.save(path);
    }
    list = settings.values();
    const QString password = list.value(QStringLiteral("PASSWORD"));
    if (!password.isEmpty()) {
        // The key is read from the file just loaded: it is the installation's setting.
        list.setValue(QStringLiteral("PASSWORD"),
                      CriptHex(password, list.value(QLatin1String(kChaveCriptHexSetting)), false));
    }
    list.setValue(QStringLiteral("BlobSize"), QStringLiteral("256"));
    list.setValue(QStringLiteral("BlobsToCache"), QStringLiteral("4096"));
}

}  // namespace kdv::data
