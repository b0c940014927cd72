#include "platform/db/Connection.h"

namespace kdv::db {

std::unique_ptr<Engine> createEngine(const ConnectionData& data, const QString& connectionName) {
    throw EngineError(
        QStringLiteral("Nenhum motor de banco disponível para a conexão %1.").arg(connectionName));
}

}  // namespace kdv::db
