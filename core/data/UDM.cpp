/*
 * Sets up the session's settings and the three named database connections, and offers small query
 * and export-message helpers. The Tdm constructor loads the settings into Parametros() and
 * installs hooks on the connections. Those hooks run at connect time: beforeConnect copies server,
 * user and password from the session store into the connection, and afterConnect sends the SET
 * commands. Values stored after start-up, such as those of a login, therefore take effect at the
 * next connect. The global dm points to the module while it lives.
 */
#include "core/data/UDM.h"

#include "core/data/LinkDados.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/data/EncerraAplicacao.h"
#include "core/data/SettingsFile.h"
#include "core/lib/AppIdentity.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

#ifndef KDV_VERSAO
// Without a version from the build, GetExeVersao finds too few numbers and returns an empty text.
#define KDV_VERSAO ""
#endif

namespace kdv::data {

Tdm* dm = nullptr;

namespace {

QString store(const char* name) {
    return kdv::Parametros().value(QLatin1String(name));
}

// BDE parameters from the session store, then onto the connection data of "db".
void db1BeforeConnect(db::Connection& c) {
    // Before a login names the domain's server, "db" reaches the installation's database
    // through its data link, as the BDE alias did.
    if (c.connectionString().isEmpty())
        c.setConnectionString(kdv::data::ResolveLinkDados(kStringConexaoPadrao));
    // The list is shared and outlives a single connect: the entries below are overwritten each
    // time, while SERVER NAME and DATABASE NAME are only read here and keep what was stored
    // before.
    NameValueList& p = Tdm::ParametrosDb1();
    p.setValue(QStringLiteral("Application Name"), store("nrVersao"));
    p.setValue(QStringLiteral("ALIASNAME"), store("ALIASNAME"));
    p.setValue(QStringLiteral("USER NAME"), store("USER"));
    p.setValue(QStringLiteral("PASSWORD"), store("PASSWORD"));
    p.setValue(QStringLiteral("BLOB SIZE"), store("BLOBSIZE"));
    p.setValue(QStringLiteral("BLOBS TO CACHE"), store("BLOBSTOCACHE"));

    db::ConnectionData& data = c.data();
    const QString server = p.value(QStringLiteral("SERVER NAME"));
    const QString database = p.value(QStringLiteral("DATABASE NAME"));
    // An empty server or database leaves the value from the connection string, such as the one the
    // data link gave. User, password and application name are written even when empty.
    if (!server.isEmpty())
        data.setValue(QStringLiteral("Data Source"), server);
    if (!database.isEmpty())
        data.setValue(QStringLiteral("Initial Catalog"), database);
    data.setValue(QStringLiteral("User ID"), p.value(QStringLiteral("USER NAME")));
    data.setValue(QStringLiteral("Password"), p.value(QStringLiteral("PASSWORD")));
    data.setValue(QStringLiteral("Application Name"), p.value(QStringLiteral("Application Name")));
}

void adoDbGeralBeforeConnect(db::Connection& c) {
    // With domain access the connection string already set is used as it stands, without the
    // server, user and password of the session.
    if (!store("ACESSOPORDOMINIO").isEmpty())
        return;
    // The data link is resolved first because AjustaStringConexao only replaces keys already in
    // the text; a bare file reference has no Data Source to replace.
    db::ConnectionData data = db::ConnectionData::parse(AjustaStringConexao(
        kdv::data::ResolveLinkDados(c.connectionString()), store("SERVIDOR"), store("ALIASNAME")));
    data.setValue(QStringLiteral("User ID"), store("USER"));
    data.setValue(QStringLiteral("Password"), store("PASSWORD"));
    c.data() = data;
}

void runBatch(db::Connection& c, const QStringList& statements) {
    // All statements go to the server as one batch, in a single call.
    c.execute(statements.join(QLatin1Char('\n')));
}

QString replaceAfter(QString text, const QString& key, const QString& value) {
    // Replaces the value between the key and the next semicolon, or the end of the text. For "Data
    // Source=A;User ID=x" with the value SRV1, start is 12 and end is 13, giving "Data
    // Source=SRV1;User ID=x". The key is matched with its exact case, and a missing key is not
    // added.
    const int at = text.indexOf(key);
    if (at < 0)
        return text;
    const int start = at + key.size();
    int end = text.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        end = text.size();
    return text.replace(start, end - start, value);
}

}  // namespace

// SET options belong to the database session, so the list is sent again after each connect.
// XACT_ABORT makes a run-time error roll back the whole transaction; the AdoDbGeral list does not
// set it. READ UNCOMMITTED lets queries read rows that others have not committed yet. LOCK_TIMEOUT
// is in milliseconds, so a blocked statement gives up after 50 seconds.
const QStringList& ComandosSetDb1() {
    static const QStringList statements = {
        QStringLiteral("SET ANSI_WARNINGS ON"),
        QStringLiteral("SET ANSI_NULL_DFLT_ON ON"),
        QStringLiteral("SET ANSI_NULLS ON"),
        QStringLiteral("SET ANSI_PADDING ON"),
        QStringLiteral("SET ARITHABORT ON"),
        QStringLiteral("SET QUOTED_IDENTIFIER ON"),
        QStringLiteral("SET CONCAT_NULL_YIELDS_NULL ON"),
        QStringLiteral("SET XACT_ABORT ON"),
        QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"),
        QStringLiteral("SET LOCK_TIMEOUT 50000"),
    };
    return statements;
}

const QStringList& ComandosSetAdoDbGeral() {
    static const QStringList statements = {
        QStringLiteral("SET ANSI_NULLS ON"),
        QStringLiteral("SET ANSI_PADDING ON"),
        QStringLiteral("SET ARITHABORT ON"),
        QStringLiteral("SET QUOTED_IDENTIFIER ON"),
        QStringLiteral("SET CONCAT_NULL_YIELDS_NULL ON"),
        QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"),
        QStringLiteral("SET LOCK_TIMEOUT 50000"),
    };
    return statements;
}

QString AjustaStringConexao(QString connectionString, const QString& servidor,
                            const QString& alias) {
    // An empty server or alias keeps the value the string already has, so the two can be
    // overridden independently.
    if (!servidor.isEmpty())
        connectionString = replaceAfter(connectionString, QStringLiteral("Data Source="), servidor);
    if (!alias.isEmpty())
        connectionString =
            replaceAfter(connectionString, QStringLiteral("Initial Catalog="), alias);
    return connectionString;
}

const QStringList& NomesModulos() {
    static const QStringList names = {
        QStringLiteral("Brasmel"),  QStringLiteral("Quintar"), QStringLiteral("Fendrel"),
        QStringLiteral("Palvorin"), QStringLiteral("Sarnec"),  QStringLiteral("Gavrel"),
        QStringLiteral("Welkand"),  QStringLiteral("Korvid"),
    };
    return names;
}

// Takes the first non-blank of TEMP, TMP and the program's folder. The folder is not checked for
// existence or created.
QString PastaTemporaria() {
    QString folder = qEnvironmentVariable("TEMP").trimmed();
    if (folder.isEmpty())
        folder = qEnvironmentVariable("TMP").trimmed();
    if (folder.isEmpty())
        folder = AppIdentity::instance().programDir();
    return folder;
}

Tdm::Tdm(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("dm"));
    NameValueList& parametros = Parametros();
    // The store is shared by the whole program, so entries from an earlier module are dropped
    // before the file is loaded.
    parametros.clear();
    pastaExportacao_ = PastaTemporaria();

    try {
        CarregaArquivoIni(parametros);
        iniCarregado_ = true;
    } catch (const std::exception&) {
        // A failed load does not stop the constructor: the end of the application is requested,
        // and the hooks and dm are still set, so the module is complete while start-up winds down.
        ui::showMessage(ui::MsgIcon::None, kCaptionInicializacao, kMsgArquivoIniAusente);
        EncerraAplicacao();
    }

    if (iniCarregado_) {
        // The whole path is searched, not just the file name, so a folder that carries one of the
        // module names counts too. Both sides are in upper case, which makes the match ignore
        // case. Without a match nrVersao keeps what the file gave.
        const QString path = AppIdentity::instance().exePath().toUpper();
        for (const QString& modulo : NomesModulos())
            if (path.contains(modulo.toUpper()))
                parametros.setValue(QStringLiteral("nrVersao"),
                                    GetExeVersao(AppIdentity::instance().exePath()));
    }

    db::Connection& db = db1();
    // The hooks must be in place before the first connect, or the connection would open without
    // the session's user and without its SET commands.
    db.beforeConnect = db1BeforeConnect;
    db.afterConnect = [](db::Connection& c) { runBatch(c, ComandosSetDb1()); };
    db::Connection& ado = AdoDbGeral();
    // A connection string set before the module was created is kept; the default only fills an
    // empty one.
    if (ado.connectionString().isEmpty())
        ado.setConnectionString(kStringConexaoPadrao);
    ado.beforeConnect = adoDbGeralBeforeConnect;
    ado.afterConnect = [](db::Connection& c) { runBatch(c, ComandosSetAdoDbGeral()); };
    db::Connection& dominio = ADOConnectDominio();
    if (dominio.connectionString().isEmpty())
        dominio.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1"));
    dm = this;
}

Tdm::~Tdm() {
    // A newer module may have taken over the pointer, so it is cleared only if it still points
    // here.
    if (dm == this)
        dm = nullptr;
    db::Connection& db = db1();
    // The named connections outlive the module. Removing the hooks stops a later connect from
    // reading the session store, which is emptied below.
    db.close();
    db.beforeConnect = nullptr;
    db.afterConnect = nullptr;
    AdoDbGeral().beforeConnect = nullptr;
    AdoDbGeral().afterConnect = nullptr;
    Parametros().clear();
}

NameValueList& Tdm::ParametrosDb1() {
    // Static because db1BeforeConnect is a plain function with no module at hand; every caller
    // gets the same list.
    static NameValueList params;
    return params;
}

db::Connection& Tdm::db1() const {
    return db::Connection::named(kConexaoDb);
}

db::Connection& Tdm::AdoDbGeral() const {
    return db::Connection::named(kConexaoAdoDbGeral);
}

db::Connection& Tdm::ADOConnectDominio() const {
    return db::Connection::named(kConexaoDominio);
}

QString Tdm::GetExeVersao(const QString& fileName) {
    const QString own = AppIdentity::instance().exePath();
    const bool isOwn = fileName.compare(own, Qt::CaseInsensitive) == 0 ||
                       (QCoreApplication::instance() &&
                        QFileInfo(fileName) == QFileInfo(QCoreApplication::applicationFilePath()));
    if (!isOwn)
        return {};
    const QStringList numbers = QStringLiteral(KDV_VERSAO).split(QLatin1Char('.'));
    if (numbers.size() < 3)
        return {};
    return numbers.mid(0, 3).join(QLatin1Char('.'));
}

// The default stands in for a missing row, not for a NULL: a row whose first field is NULL returns
// that null value. The two callers below rely on the difference.
QVariant Tdm::RetornaValorSQL(const QString& sql, const QVariant& padrao) {
    DataSet q(ConnectionFamily::Ado, kConexaoAdoDbGeral);
    q.open(sql);
    // No row keeps the default: the classic routine answered Null there, which no caller wants.
    if (q.isEmpty() || q.fieldCount() == 0)
        return padrao;
    return q.field(0)->value();
}

int Tdm::RetornaInteiroSQL(const QString& sql) {
    // No row gives 0, while a NULL or a text that is not a number throws, so a 0 can mean either
    // no row or a stored zero.
    const QVariant value = RetornaValorSQL(sql, 0);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (value.isNull() || !ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido")
                                     .arg(value.toString())
                                     .toStdString());
    return number;
}

QString Tdm::RetornaTextoSQL(const QString& sql) {
    // No row gives an empty text, because a QVariant built from an empty QString does not count as
    // null; a NULL from the database does, and throws.
    const QVariant value = RetornaValorSQL(sql, QString());
    if (value.isNull())
        throw std::runtime_error("Não foi possível converter o valor nulo em texto");
    return value.toString();
}

QString Tdm::TextoErroExportacao(int tipoErro) {
    switch (tipoErro) {
        case 0:
            return QStringLiteral("Nome de arquivo inválido");
        case 1:
            return QStringLiteral("Arquivo já existe");
        case 2:
            return QStringLiteral("Campo exportado está nulo");
        case 3:
            return QStringLiteral("Erro genérico na exportação");
        case 4:
            return QStringLiteral("Exportação cancelada pelo usuário");
        // An unknown code gives an empty text, so mxExportErro then shows its general message with
        // a blank second line.
        default:
            return {};
    }
}

void Tdm::mxExportSucesso(bool mensagemFim) {
    // With false a successful export ends silently; errors, in mxExportErro, are shown without
    // such a switch.
    if (mensagemFim)
        ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Informação!"),
                        kMsgExportacaoSucesso);
}

void Tdm::mxExportErro(int tipoErro) {
    ui::showMessage(ui::MsgIcon::Information, QStringLiteral("Informação!"),
                    kMsgExportacaoErro + QLatin1Char('\n') + TextoErroExportacao(tipoErro));
}

}  // namespace kdv::data
