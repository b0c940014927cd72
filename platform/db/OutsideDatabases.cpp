/*
 * Holds the process-wide list of linked server and catalog pairs behind one mutex, and answers
 * whether a name reaches a database outside the connection's own. Declaring a pair that is already
 * listed, in whatever letter case, changes nothing.
 */
#include "platform/db/OutsideDatabases.h"

#include <QList>
#include <QPair>
#include <mutex>

namespace kdv::db {

namespace {

std::mutex& guard() {
    static std::mutex m;
    return m;
}

QList<QPair<QString, QString>>& linked() {
    static QList<QPair<QString, QString>> servers;
    return servers;
}

}  // namespace

void declareLinkedServer(const QString& server, const QString& catalog) {
    // Asked before the lock is taken: isLinkedCatalog locks the same mutex, which is not
    // recursive, so calling it under the lock would deadlock.
    if (isLinkedCatalog(server, catalog))
        return;
    std::lock_guard lock(guard());
    linked().append({server, catalog});
}

void clearLinkedServers() {
    std::lock_guard lock(guard());
    linked().clear();
}

bool isServerDatabase(const QString& database) {
    return database.compare(kBancoDominiosLigado, Qt::CaseInsensitive) == 0;
}

bool isLinkedCatalog(const QString& server, const QString& catalog) {
    std::lock_guard lock(guard());
    for (const auto& [s, c] : linked())
        if (s.compare(server, Qt::CaseInsensitive) == 0 &&
            c.compare(catalog, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString outsideSchemaName(const QString& server, const QString& catalog) {
    return server.isEmpty() ? catalog : server + QLatin1Char('.') + catalog;
}

}  // namespace kdv::db
