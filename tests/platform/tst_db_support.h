#pragma once
// Helpers of the database engine tests: a scratch embedded database and result rows as text.

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"

namespace kdv::test {

// A new embedded database "teste" in a temporary folder, reached through the named connection.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& connection = QStringLiteral("db")) : name_(connection) {
        db::EmbeddedEngine::createDatabaseFile(dir_.filePath(QStringLiteral("teste.db")));
        connect(connection);
    }
    ~ScratchDatabase() { db::Connection::removeAll(); }
    db::Connection& connect(const QString& name) {
        db::Connection& c = db::Connection::named(name);
        c.setConnectionString(
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=teste")
                .arg(dir_.path()));
        return c;
    }
    db::Connection& db() { return db::Connection::named(name_); }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString name_;
};

// Rows of the last result set: values joined by ",", rows by "|"; dates in the stored form.
inline QString rowsText(const db::ExecResult& r) {
    if (r.resultSets.isEmpty())
        return QStringLiteral("<none>");
    QStringList rows;
    for (const QVariantList& row : r.resultSets.last().rows) {
        QStringList values;
        for (const QVariant& v : row) {
            if (v.isNull())
                values << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QDateTime)
                values << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            else if (v.typeId() == QMetaType::Bool)
                values << QString::number(v.toBool() ? 1 : 0);
            else
                values << v.toString();
        }
        rows << values.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}

// The rows of a statement's last result set as rowsText gives them, or its error written
// "!code text".
inline QString answerText(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    try {
        return rowsText(c.execute(sql, params));
    } catch (const db::EngineError& e) {
        return QStringLiteral("!%1 %2").arg(e.nativeCode()).arg(e.message());
    }
}

}  // namespace kdv::test
