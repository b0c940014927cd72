#pragma once
// The benchmarks' database: a new, empty business database "bench.db" in the run's folder (with
// the domain database beside it when the measured windows read it), the embedded procedures
// registered and the named connections pointed at the business one.

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionData.h"

namespace kdv::bench {

inline QString arquivoBanco(const QTemporaryDir& pasta) {
    return pasta.filePath(QStringLiteral("bench.db"));
}

// Returns the "db" connection.
inline db::Connection& criaBanco(const QTemporaryDir& pasta,
                                 std::initializer_list<const char*> conexoes = {"db"},
                                 bool comDominios = false) {
    QString erro;
    if (!db::createEmbeddedDatabase(arquivoBanco(pasta), db::DatabaseKind::Business, &erro) ||
        (comDominios && !db::createEmbeddedDatabase(pasta.filePath(QStringLiteral("Tarvello.db")),
                                                    db::DatabaseKind::Domains, &erro)))
        qFatal("%s", qPrintable(erro));
    db::registerEmbeddedProcedures();
    const QString conexao =
        db::ConnectionData::embedded(pasta.path(), QStringLiteral("bench.db")).toString();
    for (const char* nome : conexoes)
        db::Connection::named(QLatin1String(nome)).setConnectionString(conexao);
    return db::Connection::named(QStringLiteral("db"));
}

}  // namespace kdv::bench
