#include "platform/db/SqliteErrors.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "platform/db/DbError.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/db/TsqlRewriter.h"

namespace kdv::db {

QString sqlServerWording(const QString& message, int* nativeCode) {
    static const QRegularExpression syntax(QStringLiteral("^near \"(.*)\": syntax error$"));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression noFunction(QStringLiteral("^no such function: (.*)$"));
    if (auto m = syntax.match(message); m.hasMatch()) {
        *nativeCode = 102;
        return QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1));
    }
    if (auto m = noTable.match(message); m.hasMatch()) {
        *nativeCode = 208;
        return QStringLiteral("Invalid object name '%1'.").arg(m.captured(1));
    }
    if (auto m = noColumn.match(message); m.hasMatch()) {
        *nativeCode = 207;
        return QStringLiteral("Invalid column name '%1'.").arg(m.captured(1));
    }
    if (auto m = noFunction.match(message); m.hasMatch()) {
        *nativeCode = 195;
        return QStringLiteral("'%1' is not a recognized built-in function name.")
            .arg(m.captured(1));
    }
    if (message == QLatin1String("incomplete input")) {
        *nativeCode = 102;
        return QStringLiteral("Incorrect syntax near the end of the statement.");
    }
    *nativeCode = 0;
    return message;
}

void throwPrepareError(SqliteDatabase& db, int rc) {
    int code = 0;
    const QString text = sqlServerWording(QString::fromUtf8(sqlite3_errmsg(db.handle())), &code);
    throw EngineError(text, code ? code : rc, QStringLiteral("42000"));
}

void throwStepError(SqliteDatabase& db, int rc, const StatementPlan& plan,
                    const std::function<void()>& rerun, const QString& catalog,
                    const std::function<QVariant(int)>& boundValue) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EngineError(QStringLiteral("Lock request time out period exceeded."), 1222,
                          QStringLiteral("HYT00"));
    int code = 0;
    const QString text = sqlServerWording(QString::fromUtf8(sqlite3_errmsg(db.handle())), &code);
    throw EngineError(text, code ? code : rc);
}

}  // namespace kdv::db
