/*
 * Puts the browser's data files on disk and tells Qt WebEngine where they are. A fixed table pairs
 * each embedded resource with a file name, and the extraction walks it, writing the files that are
 * absent. A failure on one file is thrown, caught inside the loop and kept as text for a log, so
 * start-up can go on. Extraction and environment variables must agree on the program folder and
 * the locale folder name, or the browser looks where nothing was written.
 */
#include "app/ArquivosChromium.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <stdexcept>

#include "core/lib/AppIdentity.h"

namespace kdv::app {

namespace {

// Locale packs in table order; the file name turns every "_" into "-".
const char* const kLocales[] = {
    "am",     "ar", "bg", "bn",    "ca",    "cs",  "da", "de",    "el",    "en_GB", "en_US",
    "es_419", "es", "et", "fa",    "fi",    "fil", "fr", "gu",    "he",    "hi",    "hr",
    "hu",     "id", "it", "ja",    "kn",    "ko",  "lt", "lv",    "ml",    "mr",    "ms",
    "nb",     "nl", "pl", "pt_BR", "pt_PT", "ro",  "ru", "sk",    "sl",    "sr",    "sv",
    "sw",     "ta", "te", "th",    "tr",    "uk",  "vi", "zh_CN", "zh_TW",
};

const QString kLocalesFolder = QStringLiteral("locales");

ListaArquivos montaLista() {
    // Qt WebEngine looks the packs up by its own file names; the Windows libraries, the V8
    // snapshots, the ICU data (the system's here) and the extension pack have no counterpart.
    ListaArquivos lista = {
        {QStringLiteral("cef"), QStringLiteral("qtwebengine_resources.pak")},
        {QStringLiteral("cef_100_percent"), QStringLiteral("qtwebengine_resources_100p.pak")},
        {QStringLiteral("cef_200_percent"), QStringLiteral("qtwebengine_resources_200p.pak")},
        {QStringLiteral("devtools_resources"),
         QStringLiteral("qtwebengine_devtools_resources.pak")},
    };
    for (const char* locale : kLocales) {
        const QString name = QString::fromLatin1(locale);
        // replace changes the string it is called on, so it works on a copy and the resource name
        // keeps its underscore: "es_419" is paired with "locales/es-419.pak".
        lista.append({name, kLocalesFolder + QLatin1Char('/') + QString(name).replace('_', '-') +
                                QStringLiteral(".pak")});
    }
    return lista;
}

class WaitCursor {
public:
    WaitCursor() {
        // An override cursor needs a GUI application. Without one the cast gives null, and the
        // flag makes the destructor skip the restore as well, so the two calls stay paired.
        active_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (active_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool active_ = false;
};

void saveStartupLog(const QString& path, const QStringList& failures) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& line : failures)
        file.write(line.toUtf8() + "\r\n");
    file.commit();
}

}  // namespace

const ListaArquivos& ListaArquivosChromium() {
    // Built on the first call, once even if several threads arrive together; the reference stays
    // valid until the program ends.
    static const ListaArquivos lista = montaLista();
    return lista;
}

QString chromiumResourcePath(const QString& recurso) {
    return QStringLiteral(":/chromium/") + recurso;
}

void ExtraiRecurso(const QString& recurso, const QString& arquivo) {
    // Opened before anything is created on disk, so a missing resource leaves no empty folder
    // behind.
    QFile source(chromiumResourcePath(recurso));
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Recurso \"%1\" não encontrado no programa.")
                                     .arg(recurso)
                                     .toStdString());
    const QString target = AppIdentity::instance().programFile(arquivo);
    // The file name may hold a subfolder, as the locale packs do, so the folder comes from the
    // full target path. mkpath also succeeds when the folder exists.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder).toStdString());
    // All or nothing: a file cut short would count as present at the next start.
    QSaveFile out(target);
    // The order matters: the bytes go to a temporary file, a short write (or -1) fails the
    // comparison, and only commit puts the result under the target name. If commit is not reached,
    // the temporary file is discarded.
    if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) != source.size() ||
        !out.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                     .arg(target, out.errorString())
                                     .toStdString());
}

QString ExtraiArquivosChromium(const ListaArquivos& lista) {
    WaitCursor cursor;
    QStringList failures;
    try {
        for (const auto& [recurso, arquivo] : lista) {
            // Only presence counts, not size or content: after a resource changes, the old file
            // must be removed before the new one is written.
            if (QFileInfo::exists(AppIdentity::instance().programFile(arquivo)))
                continue;
            // Caught per file, so the remaining files still get their turn. The outer catch ends
            // the loop; it receives errors from the existence check and those not derived from
            // std::exception.
            try {
                ExtraiRecurso(recurso, arquivo);
            } catch (const std::exception& e) {
                failures.append(QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        failures.append(QStringLiteral("Erro inesperado ao gravar os arquivos do navegador."));
    }
    if (failures.isEmpty())
        return {};
    const QString path = AppIdentity::instance().programFile(
        QStringLiteral("LogInicializacaoChromium_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd;HHmmss")) +
        QStringLiteral(".log"));
    saveStartupLog(path, failures);
    return path;
}

void pointBrowserAtRuntimeFiles() {
    const auto& identity = AppIdentity::instance();
    // These replace values already set in the environment, for this process and the programs it
    // starts.
    qputenv("QTWEBENGINE_RESOURCES_PATH",
            QDir::toNativeSeparators(identity.programDir()).toLocal8Bit());
    qputenv("QTWEBENGINE_LOCALES_PATH",
            QDir::toNativeSeparators(identity.programFile(kLocalesFolder)).toLocal8Bit());
}

}  // namespace kdv::app
