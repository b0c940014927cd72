/*
 * Runs SQL text and stored procedures on SQL Server through Qt's QODBC driver. The connection
 * settings become an ODBC connect string, and open() registers the connection with Qt under a name
 * unique to the engine; the other methods look it up by that name, so open() has to come first. A
 * statement has its parameters turned into marks, gets an identity query added if it is an INSERT,
 * is bound and executed, and then has its results read to the end. Procedure calls share that
 * binding and reading. Driver failures surface as EngineError, and a flag kept by the transaction
 * methods and close() refuses nested transactions.
 */
#include "platform/db/SqlServerEngine.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/base/Decimal.h"
#include "platform/db/SqlTokenizer.h"

namespace kdv::db {

namespace {

// Qt keeps connections in one registry by name, so two engines given the same connection name need
// different numbers. Atomic, because engines may be constructed on different threads.
QAtomicInt counter;

// The server's own text, without the driver's "[FreeTDS][SQL Server]" tags; the password
// is cut out should a driver ever echo it.
EngineError serverError(const QSqlError& error, const QString& password) {
    QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    static const QRegularExpression prefixes(
        QStringLiteral("\\[(FreeTDS|SQL Server|Microsoft|unixODBC|ODBC[^\\]]*)\\]\\s*"));
    text.remove(prefixes);
    // Replacing an empty string would insert the mask between all characters of the message.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    // A native code that is not a plain number becomes 0, which is what toInt() returns on
    // failure.
    return EngineError(text.trimmed(), error.nativeErrorCode().toInt());
}

// Named parameters become "?" in order of appearance; literals and comments are left alone.
QString positionalSql(const QString& sql, const Params& params, QVariantList* values) {
    // The statement is rebuilt from the tokens alone, so the tokenizer has to return spaces and
    // comments too. A name that occurs twice yields two marks and puts its value in the list
    // twice, which keeps marks and values in step.
    const QList<SqlToken> tokens = tokenizeSql(sql);
    QString out;
    int positional = 0;
    for (const SqlToken& t : tokens) {
        if (t.kind == SqlToken::Named) {
            bool found = false;
            // Drops the marker character; parameters are looked up by the bare name.
            const QString name = t.text(sql).mid(1).toString();
            values->append(params.value(name, &found));
            if (!found)
                throw EngineError(QStringLiteral("No value given for parameter '%1'.").arg(name), 0,
                                  QStringLiteral("07002"));
            out += QLatin1Char('?');
        } else if (t.kind == SqlToken::Positional) {
            // The index counts from 0 and the message from 1: with two values given, a third mark
            // finds index 2 and reports parameter 3.
            if (positional >= params.positional().size())
                throw EngineError(
                    QStringLiteral("No value given for parameter %1.").arg(positional + 1), 0,
                    QStringLiteral("07002"));
            values->append(params.positional().at(positional++));
            out += QLatin1Char('?');
        } else {
            out += t.text(sql);
        }
    }
    return out;
}

// Numbers are fetched as text (high precision): money (four decimals, the ODBC decimal types)
// becomes an exact Decimal, the other floating columns a double as before.
enum class NumberKind { Other, Money, Float };

// Expects the column's description, not a value. Type code 3 with precision 4 is Money; the same
// code with precision 2 is Float, as is a floating column of whatever precision. Columns the
// driver does not describe as Double are left as they come.
NumberKind numberKindOf(const QSqlField& f) {
    if (f.metaType().id() != QMetaType::Double)
        return NumberKind::Other;
    constexpr int kSqlNumeric = 2, kSqlDecimal = 3;
    const bool exact = f.typeID() == kSqlNumeric || f.typeID() == kSqlDecimal;
    return exact && f.precision() == 4 ? NumberKind::Money : NumberKind::Float;
}

// A null stays null but takes the type its column's other values are converted to, so callers see
// one type per converted column.
QVariant numberValue(const QVariant& v, NumberKind kind) {
    if (kind == NumberKind::Other)
        return v;
    if (kind == NumberKind::Money) {
        if (v.isNull())
            return QVariant(QMetaType::fromType<base::Decimal>());
        return QVariant::fromValue(base::Decimal::parseEngine(v.toString()));
    }
    return v.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v.toDouble());
}

// An amount travels as decimal text, which the server converts exactly.
QVariant boundValue(const QVariant& v) {
    // A null amount is bound as a null text, the same type a filled one has.
    if (v.metaType() == QMetaType::fromType<base::Decimal>())
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(v.value<base::Decimal>().toEngineText());
    return v;
}

// Reads every result of the query: ODBC over TDS cannot start another statement before the
// last result is fetched, and out parameters arrive only after it.
void drain(QSqlQuery& query, QList<ResultSet>& sets, qint64* rowsAffected) {
    // exec() already stands on the first result, hence the test at the end. When several
    // statements report a count the last one stands; a negative count means the driver does not
    // know it and leaves the earlier value. A null rowsAffected skips the counts.
    do {
        if (query.isSelect()) {
            ResultSet set;
            const QSqlRecord record = query.record();
            QList<NumberKind> kinds;
            for (int i = 0; i < record.count(); ++i) {
                const QSqlField f = record.field(i);
                kinds.append(numberKindOf(f));
                // Announces the type numberValue() will deliver: a Money column is described as
                // Decimal although the driver calls it Double.
                set.columns.append(
                    Column{f.name(),
                           kinds.last() == NumberKind::Money ? QStringLiteral("money") : QString(),
                           kinds.last() == NumberKind::Money
                               ? QMetaType::Type(qMetaTypeId<base::Decimal>())
                               : QMetaType::Type(f.metaType().id())});
            }
            // The query is forward-only, so the rows are copied out as they pass.
            while (query.next()) {
                QVariantList row;
                row.reserve(record.count());
                for (int i = 0; i < record.count(); ++i)
                    row.append(numberValue(query.value(i), kinds[i]));
                set.rows.append(row);
            }
            sets.append(set);
        } else if (rowsAffected && query.numRowsAffected() >= 0) {
            *rowsAffected = query.numRowsAffected();
        }
    } while (query.nextResult());
}

}  // namespace

// "INSERT INTO t VALUES (1);" becomes "INSERT INTO t VALUES (1)", a line break and ";SELECT
// SCOPE_IDENTITY()". Both go out as one batch because SCOPE_IDENTITY() sees only inserts of its
// own scope. The test looks at the first word, so a statement that opens with a comment or WITH is
// returned unchanged.
QString sqlServerBatch(const QString& statement, bool* asksIdentity) {
    *asksIdentity = statement.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
    if (!*asksIdentity)
        return statement;
    QString batch = statement.trimmed();
    while (batch.endsWith(QLatin1Char(';')))
        batch.chop(1);
    // The line break ends a trailing "--" comment, which would otherwise swallow the added query.
    return batch + QStringLiteral("\n;SELECT SCOPE_IDENTITY()");
}

// Quotes a value for a connect string when it holds a separator, brace or equals sign, or has a
// space at either end. For example a;b}c becomes {a;b}}c}: the closing brace is doubled so that it
// does not end the quoting.
QString odbcValue(const QString& value) {
    static const QRegularExpression reserved(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(reserved))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

OdbcConnectInfo odbcConnectInfo(const ConnectionData& data) {
    OdbcConnectInfo info;
    QStringList parts;
    const QString driver = data.has(QStringLiteral("Driver")) ? data.value(QStringLiteral("Driver"))
                                                              : QStringLiteral("FreeTDS");
    const bool freetds = driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
    parts << QStringLiteral("DRIVER={%1}").arg(driver);
    QString server = data.dataSource().trimmed();
    QString port;
    // The data source may carry a port after a comma: "(local),1500" gives SERVER=localhost and
    // PORT=1500. The split comes before the test for local names, which would not match with the
    // port attached.
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    if (server == QLatin1String(".") ||
        server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        server = QStringLiteral("localhost");
    parts << QStringLiteral("SERVER=") + odbcValue(server);
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + odbcValue(port);
    if (!data.initialCatalog().isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(data.initialCatalog());
    if (freetds)  // dates and long texts need TDS 7.4; texts travel as UTF-8
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    const QString integrated = data.value(QStringLiteral("Integrated Security"));
    if (integrated.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
        integrated.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        parts << QStringLiteral("Trusted_Connection=Yes");
    const QString app = data.value(QStringLiteral("Application Name"));
    if (!app.isEmpty())
        parts << QStringLiteral("APP=") + odbcValue(app);
    info.connectString = parts.join(QLatin1Char(';'));
    // User and password stay out of the connect string and unquoted here; open() quotes them for
    // the driver, and error texts are searched for the plain password.
    info.user = data.userId();
    info.password = data.password();
    return info;
}

// The first engine of the process, if named "main", gets "kdv-main-0".
SqlServerEngine::SqlServerEngine(ConnectionData data, const QString& connectionName)
    : data_(std::move(data)),
      qtName_(QStringLiteral("kdv-%1-%2").arg(connectionName).arg(counter.fetchAndAddRelaxed(1))) {}

SqlServerEngine::~SqlServerEngine() {
    close();
}

void SqlServerEngine::open() {
    if (isOpen())
        return;
    const OdbcConnectInfo info = odbcConnectInfo(data_);
    // After a failed open the name is still registered, and the next attempt takes up that
    // connection again. The false argument keeps Qt from opening it during the lookup.
    QSqlDatabase db = QSqlDatabase::contains(qtName_)
                          ? QSqlDatabase::database(qtName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), qtName_);
    if (!db.isValid())
        throw EngineError(QStringLiteral("The ODBC driver of Qt (QODBC) is not installed."));
    db.setDatabaseName(info.connectString);
    db.setUserName(info.user.isEmpty() ? QString() : odbcValue(info.user));
    db.setPassword(info.password.isEmpty() ? QString() : odbcValue(info.password));
    if (!db.open())
        throw serverError(db.lastError(), info.password);
    QSqlQuery setup(db);
    // without it SQL Server cuts long texts at the driver's default size
    if (!setup.exec(QStringLiteral("SET TEXTSIZE 2147483647")))
        throw serverError(setup.lastError(), info.password);
}

void SqlServerEngine::close() {
    if (!QSqlDatabase::contains(qtName_))
        return;
    {
        // The handle lives in its own block because Qt requires that none is left when
        // removeDatabase() runs.
        QSqlDatabase db = QSqlDatabase::database(qtName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
    // The server rolls back what was open when the connection ends, so a reopened engine starts
    // without a transaction.
    inTransaction_ = false;
}

bool SqlServerEngine::isOpen() const {
    return QSqlDatabase::contains(qtName_) && QSqlDatabase::database(qtName_, false).isOpen();
}

ExecResult SqlServerEngine::execute(const QString& sql, const Params& params) {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    QVariantList values;
    bool asksIdentity = false;
    const QString text = sqlServerBatch(positionalSql(sql, params, &values), &asksIdentity);
    QSqlQuery query(db);
    // Both settings have to be made before the statement is executed. High precision delivers
    // numbers as text, so an amount reaches Decimal without passing through a double.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ExecResult result;
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(text);
    } else {
        ok = query.prepare(text);
        if (ok) {
            for (const QVariant& v : values)
                query.addBindValue(boundValue(v));
            ok = query.exec();
        }
    }
    if (!ok)
        throw serverError(query.lastError(), data_.password());
    drain(query, result.resultSets, &result.rowsAffected);
    // The identity query was added last, so its result is the last set and is taken off before the
    // caller sees the list; sets returned by the INSERT itself, as with an OUTPUT clause, stay. A
    // null identity, as for a table without an identity column, leaves lastInsertId at its
    // default.
    if (asksIdentity && !result.resultSets.isEmpty()) {
        const ResultSet identity = result.resultSets.takeLast();
        if (!identity.rows.isEmpty() && !identity.rows.first().value(0).isNull())
            result.lastInsertId = identity.rows.first().value(0).toLongLong();
    }
    return result;
}

// Position 0 is the procedure's return value, so parameter i is bound at i + 1: two parameters
// give "{? = CALL name(?,?)}" with positions 0 to 2. Out and in-out values are written back into
// the caller's list; In entries keep theirs.
ProcResult SqlServerEngine::callProcedure(const QString& name, QList<ProcParam>& params) {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    QStringList marks;
    for (int i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(QStringLiteral("{? = CALL %1(%2)}").arg(name, marks.join(QLatin1Char(',')))))
        throw serverError(query.lastError(), data_.password());
    query.bindValue(0, QVariant(QMetaType(QMetaType::Int)), QSql::Out);
    for (int i = 0; i < params.size(); ++i) {
        const ProcParam& p = params[i];
        const QSql::ParamType type = p.direction == ProcParam::In    ? QSql::In
                                     : p.direction == ProcParam::Out ? QSql::Out
                                                                     : QSql::InOut;
        query.bindValue(i + 1, boundValue(p.value), type);
    }
    if (!query.exec())
        throw serverError(query.lastError(), data_.password());
    ProcResult result;
    drain(query, result.resultSets, nullptr);
    // Read after drain(), since the return value and out parameters arrive behind the last result.
    result.returnValue = query.boundValue(0);
    for (int i = 0; i < params.size(); ++i)
        if (params[i].direction != ProcParam::In)
            params[i].value = query.boundValue(i + 1);
    return result;
}

void SqlServerEngine::beginTransaction() {
    if (inTransaction_)
        throw EngineError(
            QStringLiteral("A transaction is already active; nested transactions are not "
                           "supported."),
            0, QStringLiteral("25000"));
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    if (!db.transaction())
        throw serverError(db.lastError(), data_.password());
    // Set once the driver has accepted, so a failed begin can be tried again.
    inTransaction_ = true;
}

void SqlServerEngine::commit() {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    if (!db.commit())
        throw serverError(db.lastError(), data_.password());
    // A failed commit throws before this line and the transaction still counts as active:
    // beginTransaction() refuses until a commit or rollback succeeds or the connection is closed.
    inTransaction_ = false;
}

void SqlServerEngine::rollback() {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    if (!db.rollback())
        throw serverError(db.lastError(), data_.password());
    inTransaction_ = false;
}

}  // namespace kdv::db
