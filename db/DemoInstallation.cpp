#include "db/DemoInstallation.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "maps/vector/MapaDemo.h"
#include "platform/base/Clock.h"

namespace kdv::demo {

namespace {

QString pastaAnexosContrato(const QString& programDir) {
    return QDir(programDir).absoluteFilePath(kPastaAnexosContrato) + QLatin1Char('/');
}

// The demo's settings: every connection pointed at the embedded engine, whose
// "server" is the data folder and whose databases are files in it.
QByteArray demoSettings(const QString& dataDir, const QString& mapDir, const QString& programDir) {
    const QStringList lines = {
        QStringLiteral("user=Sistema"),
        QStringLiteral("PASSWORD="),
        QStringLiteral("PROVIDER=") + db::ConnectionData::embeddedProvider,
        QStringLiteral("SERVIDOR=") + dataDir,
        QStringLiteral("SERVERNAME=") + dataDir,
        QStringLiteral("ALIASNAME=") + kBancoDemo,
        QStringLiteral("DATABASENAME=") + kBancoDemo,
        QStringLiteral("DomainDataBaseName=") + kBancoDominios,
        QStringLiteral("ACESSOPORDOMINIO="),
        QStringLiteral("BlobSize=256"),
        QStringLiteral("BlobsToCache=4096"),
        // Mail: no host, so a command mail fails and is logged and nothing leaves the machine.
        QStringLiteral("SmtpServidorPadrao="),
        QStringLiteral("SmtpServidorReserva="),
        QStringLiteral("SmtpTempoConexao=10"),
        QStringLiteral("SmtpTempoTotal=30"),
        QStringLiteral("EmailTrmPrefixo=trm"),
        QStringLiteral("EmailTrmDominio=gateway-trm.invalid"),
        QStringLiteral("EmailTrmRemetente=comandos@kdv-demo.invalid"),
        QStringLiteral("EmailGuardianCarPrefixo=gc"),
        QStringLiteral("EmailGuardianCarDominio=gateway-guardiancar.invalid"),
        QStringLiteral("EmailGuardianCarRemetente=comandos@kdv-demo.invalid"),
        // The sender of the contingency-rule notices to the tracking team.
        QStringLiteral("EmailRemetenteRegra=regras@kdv-demo.invalid"),
        // Providers' web services: the exchange's time-out (s), Cielo's repeats, Sitrack's proxy
        // (none; its password is kept scrambled).
        QStringLiteral("HttpTempoLimite=30"),
        QStringLiteral("CieloRepeticoes=3"),
        QStringLiteral("SitrackProxyServidor="),
        QStringLiteral("SitrackProxyPorta=80"),
        QStringLiteral("SitrackProxyUsuario="),
        QStringLiteral("SitrackProxySenha="),
        QStringLiteral("LocalMapa=") + mapDir,
        // The key the route page shares to read the login token; drive O: of the operation's
        // documents (contingency plans), a folder of the demo.
        QStringLiteral("ChaveCriptoTexto=KdvDemoRota1"),
        QStringLiteral("Unidade_O=") + QDir(programDir).absoluteFilePath(kPastaUnidadeO),
        // The ERP behind its linked server, and the contracts' attachment folder (with its
        // closing separator: a contract's files go to the root + the contract code).
        QStringLiteral("ServidorERP=") + kServidorERPDemo,
        QStringLiteral("BancoERP=") + kBancoERPDemo,
        QStringLiteral("PastaAnexosContrato=") + pastaAnexosContrato(programDir),
    };
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// An operator's own file is never overwritten; a new one is written whole or not at all.
bool writeIfMissing(const QString& path, const QByteArray& contents, QString* error) {
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// A database is rebuilt when its file is missing or was built from other scripts; the previous
// file is kept beside it as ".bak".
bool ensureDatabase(const QString& file, db::DatabaseKind kind, const db::Params& demo,
                    QString* error) {
    if (db::builtFrom(file, db::schemaFingerprint(kind, true)))
        return true;
    if (QFileInfo::exists(file)) {
        const QString backup = file + QStringLiteral(".bak");
        QFile::remove(backup);
        if (!QFile::copy(file, backup)) {
            if (error)
                *error = QStringLiteral("cannot keep a copy of %1").arg(file);
            return false;
        }
    }
    return db::createEmbeddedDatabase(file, kind, error, &demo);
}

// The demo's stand-in for the route page: it lists the keys of its address, never the token.
const char* const kPaginaRota = R"(<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>Rota da viagem</title>
<style>body{font-family:sans-serif;margin:2em}td{padding:2px 12px}</style></head>
<body><h2>Página de rota da demonstração</h2>
<p>O servidor de rotas da operação mostraria aqui a rota desta viagem. Chaves recebidas:</p>
<table id="chaves"></table>
<script>
var t = document.getElementById('chaves');
new URLSearchParams(location.search).forEach(function (valor, chave) {
  var linha = t.insertRow(), c = linha.insertCell();
  c.textContent = chave;
  linha.insertCell().textContent = chave === 'cripto' ? '(token de acesso, ' + valor.length + ' dígitos)' : valor;
});
</script></body></html>
)";

// The demo customer's contingency plan and the operation's default one.
QByteArray paginaPlano(const QString& titulo, const QString& texto) {
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                           "<title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>\n")
                .arg(titulo, texto))
        .toUtf8();
}

bool writeDemoDocuments(const QString& programDir, const QString& dataDir, QString* error) {
    const QDir unidade(QDir(programDir).absoluteFilePath(kPastaUnidadeO));
    const QString clientes =
        unidade.absoluteFilePath(QStringLiteral("procedimentos/contingência/clientes"));
    const QString diversos =
        unidade.absoluteFilePath(QStringLiteral("procedimentos/contingência/diversos"));
    if (!QDir().mkpath(clientes) || !QDir().mkpath(diversos)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(unidade.path());
        return false;
    }
    return writeIfMissing(QDir(dataDir).absoluteFilePath(QStringLiteral("rota.html")),
                          QByteArray(kPaginaRota), error) &&
           writeIfMissing(QDir(clientes).absoluteFilePath(QStringLiteral("101.html")),
                          paginaPlano(QStringLiteral("PGR - ALIMENTOS BOA MESA"),
                                      QStringLiteral("Em caso de parada não programada, contatar o "
                                                     "motorista e a central do cliente.")),
                          error) &&
           writeIfMissing(QDir(diversos).absoluteFilePath(QStringLiteral("principal.html")),
                          paginaPlano(QStringLiteral("Plano de Contingência"),
                                      QStringLiteral("Procedimentos gerais da operação.")),
                          error);
}

// The signed contract of demo contract 1, in its folder under the attachments' root (the demo
// billing script lists it).
bool writeContractAttachment(const QString& programDir, QString* error) {
    const QString pasta = pastaAnexosContrato(programDir) + QStringLiteral("1");
    if (!QDir().mkpath(pasta)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(pasta);
        return false;
    }
    static const char* const kPdf =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";
    return writeIfMissing(QDir(pasta).absoluteFilePath(QStringLiteral("contrato_assinado.pdf")),
                          QByteArray(kPdf), error);
}

}  // namespace

bool ensureDemoInstallation(const QString& programDir, const QString& settingsFile,
                            QString* error) {
    const QString dataDir = QDir(programDir).absoluteFilePath(kPastaDados);
    if (!QDir().mkpath(dataDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(dataDir);
        return false;
    }
    const QString mapDir = QDir(programDir).absoluteFilePath(kPastaMapas);
    if (!writeIfMissing(settingsFile, demoSettings(dataDir, mapDir, programDir), error) ||
        !writeDemoDocuments(programDir, dataDir, error))
        return false;
    if (!maps::vector::EscreveMapaDemo(mapDir, error))
        return false;
    // The data link the main connection names before a login ("SqlServ_Tarv.udl" beside the
    // executable), pointing at the demo's business database.
    const QString dataLink = QDir(programDir).absoluteFilePath(QStringLiteral("SqlServ_Tarv.udl"));
    const QByteArray dataLinkText =
        (QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") +
         db::ConnectionData::embedded(dataDir, kBancoDemo).toString() + QStringLiteral("\r\n"))
            .toUtf8();
    if (!writeIfMissing(dataLink, dataLinkText, error))
        return false;
    // The registers' attachment folders, named in PARAM with their closing separator.
    const QString anexos = QDir(programDir).absoluteFilePath(kPastaAnexos);
    const QString anexosVeiculo = anexos + QStringLiteral("/Veiculos/");
    const QString anexosMotorista = anexos + QStringLiteral("/Motoristas/");
    if (!QDir().mkpath(anexosVeiculo) || !QDir().mkpath(anexosMotorista)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(anexos);
        return false;
    }
    if (!writeContractAttachment(programDir, error))
        return false;
    const QDate hoje = base::serverNow().date();
    const QDate mesAnterior = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const db::Params demo{
        {QStringLiteral("pasta"), dataDir},
        {QStringLiteral("banco"), kBancoDemo},
        {QStringLiteral("anexosVeiculo"), anexosVeiculo},
        {QStringLiteral("anexosMotorista"), anexosMotorista},
        {QStringLiteral("anexosContrato"), pastaAnexosContrato(programDir)},
        // last month, whose invoices the demo processes
        {QStringLiteral("inicioMesAnterior"), QDateTime(mesAnterior, QTime(0, 0))},
        {QStringLiteral("fimMesAnterior"),
         QDateTime(mesAnterior.addMonths(1).addDays(-1), QTime(23, 59, 59))}};
    const QDir dir(dataDir);
    // The demo scripts run stored procedures (last month's invoices).
    db::registerEmbeddedProcedures();
    return ensureDatabase(dir.filePath(kBancoDominios + QStringLiteral(".db")),
                          db::DatabaseKind::Domains, demo, error) &&
           ensureDatabase(dir.filePath(kBancoDemo + QStringLiteral(".db")),
                          db::DatabaseKind::Business, demo, error) &&
           ensureDatabase(dir.filePath(kBancoERPDemo + QStringLiteral(".db")),
                          db::DatabaseKind::Erp, demo, error);
}

}  // namespace kdv::demo
