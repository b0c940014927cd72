/*
 * Picks the engine by the connection data's kind: only Embedded gets the embedded engine, and any
 * other kind goes to SQL Server.
 */
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/db/SqlServerEngine.h"

namespace kdv::db {

std::unique_ptr<Engine> createEngine(const ConnectionData& data, const QString& connectionName) {
    if (data.engine() == EngineKind::Embedded)
        return std::make_unique<EmbeddedEngine>(data);
    // Only this engine is given the connection name.
    return std::make_unique<SqlServerEngine>(data, connectionName);
}

}  // namespace kdv::db
