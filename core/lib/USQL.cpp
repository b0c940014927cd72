/*
 * Runs ad-hoc statements on a caller's data set and turns failures into a log entry, an error box
 * and a false answer. Reads go through abre, which keeps the statement as given, and writes
 * through executa, which puts it in capitals. The public forms differ mainly in which exceptions
 * they catch and whether they show them; what a form does not catch reaches its caller. The rest
 * prepares statements and criteria, names a connection's driver and reads the server's clock.
 */
#include "core/lib/USQL.h"

#include <array>

#include "core/lib/USQLLinhas.h"

#include "core/lib/AppIdentity.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/UpperAscii.h"
#include "platform/base/Clock.h"
#include "platform/db/DbError.h"

namespace kdv {

namespace {

const QString kSelect = QStringLiteral("SelectSQL_");
const QString kAdoSelect = QStringLiteral("ADOSelectSQL_");
const QString kExecute = QStringLiteral("ExecuteSQL_");
const QString kAdoExecute = QStringLiteral("ADOExecuteSQL_");

// Controls disabled for the helper's run, enabled again in every outcome.
class ControlsOff {
public:
    explicit ControlsOff(data::DataSet& q) : q_(q) { q_.disableControls(); }
    ~ControlsOff() { q_.enableControls(); }

private:
    data::DataSet& q_;
};

// Takes the statement from the public helper rather than from the data set, so for writes the log
// keeps the original letter case.
void registra(const QString& prefixo, const QString& sql, const std::exception& e) {
    GravaLogArquivo(ArquivoLogSQL(prefixo), sql, MensagemDoErro(e));
}

void registraEMostra(const QString& prefixo, const QString& sql, const std::exception& e,
                     bool mostra) {
    registra(prefixo, sql, e);
    if (mostra)
        MostraErroBanco(e);
}

// Controls bound to q see one refresh, with the new rows, not one for the close as well.
void abre(data::DataSet& q, const QString& sql, const db::Params& params = {}) {
    ControlsOff off(q);
    q.close();
    q.setSql(QString());
    q.setSql(sql);
    q.setParams(params);
    q.open();
}

// Only values held as QString change; numbers, dates and nulls of other types pass through. Named
// and positional values are both carried over, the latter in their order.
db::Params paramsMaiusculos(const db::Params& params) {
    db::Params upper;
    const auto textoMaiusculo = [](const QVariant& v) {
        return v.typeId() == QMetaType::QString ? QVariant(upperAscii(v.toString())) : v;
    };
    for (const auto& [name, value] : params.named())
        upper.set(name, textoMaiusculo(value));
    for (const QVariant& value : params.positional())
        upper.add(textoMaiusculo(value));
    return upper;
}

// The whole statement is converted, quoted values included, and only a-z change: 'ação' written in
// the text is stored as 'AçãO'. A value that must keep its case cannot go through here. The answer
// is what execSql returns, which one ExecuteSQL form passes on as the row count.
qint64 executa(data::DataSet& q, const QString& sql, const db::Params& params) {
    ControlsOff off(q);
    q.close();
    q.setSql(QString());
    q.setSql(upperAscii(sql));
    q.setParams(paramsMaiusculos(params));
    return q.execSql();
}

// The BDE select: database errors caught.
bool selectBde(data::DataSet& q, QString sql, bool mostra, const db::Params& params) {
    AjustaSQLAccess(q, sql);
    try {
        abre(q, sql, params);
        return true;
    } catch (const db::DatabaseError& e) {
        registraEMostra(kSelect, sql, e, mostra);
    }
    return false;
}

// The ADO forms that catch every error.
template <class Run>
bool adoCatchingAll(const QString& prefixo, const QString& sql, bool mostra, Run run) {
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        registraEMostra(prefixo, sql, e, mostra);
    }
    return false;
}

}  // namespace

QString ArquivoLogSQL(const QString& prefixo) {
    return AppIdentity::instance().logFilePath(prefixo);
}

bool SelectSQL(data::DataSet& q, const QString& sql, const db::Params& params) {
    return selectBde(q, sql, true, params);
}

bool SelectSQL(data::DataSet& q, const QString& sql, bool mostraErro, const db::Params& params) {
    return selectBde(q, sql, mostraErro, params);
}

bool AdoSelectSQL(data::DataSet& q, const QString& sql, const db::Params& params) {
    try {
        abre(q, sql, params);
        return true;
    } catch (const db::DatabaseError& e) {
        registraEMostra(kAdoSelect, sql, e, true);
    }
    return false;
}

bool AdoSelectSQL(data::DataSet& q, const QString& sql, bool mostraErro, const db::Params& params) {
    return adoCatchingAll(kAdoSelect, sql, mostraErro, [&] { abre(q, sql, params); });
}

bool ExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params) {
    try {
        executa(q, sql, params);
        return true;
    } catch (const db::DatabaseError& e) {
        registraEMostra(kExecute, sql, e, true);
    }
    return false;
}

bool ExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params, qint64& linhas) {
    // Set before the run, so the caller also finds -1 when an exception this form does not catch
    // passes through.
    linhas = -1;
    try {
        linhas = executa(q, sql, params);
        return true;
    } catch (const db::DatabaseError& e) {
        registraEMostra(kExecute, sql, e, true);
    }
    return false;
}

bool ExecuteSQL(data::DataSet& q, const QString& sql, bool mostraErro, const db::Params& params) {
    try {
        executa(q, sql, params);
        // Handlers are tried in order, so engine errors must be caught before the general database
        // family to get their own treatment: logged in every case, and shown on request.
        return true;
    } catch (const db::EngineError& e) {
        registraEMostra(kExecute, sql, e, mostraErro);
    } catch (const db::DatabaseError& e) {
        // A data-set error is either shown or logged, never both.
        if (mostraErro)
            MostraErroBanco(e);
        else
            registra(kExecute, sql, e);
    }
    return false;
}

bool AdoExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params) {
    return adoCatchingAll(kAdoExecute, sql, true, [&] { executa(q, sql, params); });
}

bool AdoExecuteSQL(data::DataSet& q, const QString& sql, bool mostraErro,
                   const db::Params& params) {
    return adoCatchingAll(kAdoExecute, sql, mostraErro, [&] { executa(q, sql, params); });
}

// Leaves the data set closed with the statement's letter case unchanged; parameters are set after
// this call, and running it is up to the caller.
void PreparaSQL(data::DataSet& q, const QString& sql) {
    q.close();
    q.setSql(QString());
    q.setSql(sql);
}

void AdoPreparaSQL(data::DataSet& q, const QString& sql) {
    PreparaSQL(q, sql);
}

bool AjustaSQLAccess(const data::DataSet& q, QString& sql) {
    // Runs on every read, mostly of the same texts a window keeps: the last texts seen without a
    // '%' are held (so their characters cannot change) and known again by where they are.
    constexpr int kHeld = 16;
    // One set of slots per thread, so no lock is needed. They are filled in turn, and the
    // seventeenth text replaces the first.
    thread_local std::array<QString, kHeld> semPorcento;
    thread_local int proximo = 0;
    // Address and length are compared, never characters, so a hit costs the same for long
    // statements. Holding a QString shares its buffer, which therefore cannot be freed and its
    // address reused by another text. The empty test skips slots not filled yet.
    for (const QString& t : semPorcento)
        if (t.constData() == sql.constData() && t.size() == sql.size() && !t.isEmpty())
            return true;
    // Then the cheap look for a '%', then for LIKE (a case-blind search), and the driver, which
    // costs most, last.
    const qsizetype at = sql.indexOf(QLatin1Char('%'));
    // A text without "%" needs no change on any connection, so it can be held without noting which
    // data set it came with.
    if (at < 0 && !sql.isEmpty()) {
        semPorcento[size_t(proximo)] = sql;
        proximo = (proximo + 1) % kHeld;
    }
    // The first "%" of the whole statement is replaced, and just that one: LIKE 'A%B%' becomes
    // LIKE 'A*B%'.
    if (at >= 0 && sql.contains(QLatin1String("LIKE"), Qt::CaseInsensitive) &&
        DriverDoAlias(q.connectionName()).toUpper().contains(QLatin1String("MSACCESS")))
        sql[at] = QLatin1Char('*');
    return true;
}

QString DriverDoAlias(const QString& nomeBanco) {
    // The existence test comes first, so named is not asked for a connection that is not there.
    if (nomeBanco.isEmpty() || !db::Connection::exists(nomeBanco))
        return {};
    const db::Connection& c = db::Connection::named(nomeBanco);
    const QString driver = c.data().value(QStringLiteral("Driver"));
    if (!driver.isEmpty())
        return driver;
    return c.kind() == db::EngineKind::Embedded ? QStringLiteral("SQLITE")
                                                : QStringLiteral("MSSQL");
}

QString EscapaLike(const QString& texto) {
    QString escapado;
    escapado.reserve(texto.size());
    for (const QChar ch : texto) {
        // The backslash is escaped too, or one typed by the operator would act on the character
        // after it. "5%_a" becomes "5\%\_a".
        if (ch == u'%' || ch == u'_' || ch == u'[' || ch == u'\\')
            escapado += u'\\';
        escapado += ch;
    }
    return escapado;
}

void JuntaCriterios(QStringList& linhas) {
    // Three lines a, b, c become "a AND ", "b AND ", "c"; an empty list or a single line stays as
    // it is. Each call appends again, so a list must be joined only once. Writing i + 1 on the
    // left keeps the bound right for an empty list.
    for (int i = 0; i + 1 < linhas.size(); ++i)
        linhas[i] += QStringLiteral(" AND ");
}

void JuntaCriterios(Criterios& criterios) {
    JuntaCriterios(criterios.linhas);
}

QDateTime DataHoraServidor() {
    // Read before the query, so a slow failure does not push the fallback time later.
    const QDateTime local = base::now();
    try {
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.open(QStringLiteral("SELECT GETDATE() "));
        if (q.isEmpty() || q.fieldCount() == 0)
            return local;
        const QDateTime server = q.field(0)->value().toDateTime();
        // A NULL or unreadable answer converts to an invalid date and also falls back to the local
        // time.
        return server.isValid() ? server : local;
    } catch (...) {
        return local;
    }
}

}  // namespace kdv
