/*
 * Looks up the shared connections by their fixed names and turns a caught exception into text.
 */
#include "core/lib/UConexoes.h"

namespace kdv::lib {

db::Connection& conexaoDb() {
    return db::Connection::named(QStringLiteral("db"));
}

db::Connection& conexaoAdoGeral() {
    return db::Connection::named(QStringLiteral("AdoDbGeral"));
}

db::Connection& conexaoUnidac() {
    return db::Connection::named(QStringLiteral("unidacConnection"));
}

}  // namespace kdv::lib

namespace kdv::lib {

// The types with a message() of their own are tested first; what() is read in the local 8-bit
// encoding.
QString mensagemErro(const std::exception& e) {
    if (auto* d = dynamic_cast<const db::DatabaseError*>(&e))
        return d->message();
    if (auto* p = dynamic_cast<const db::ProviderError*>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace kdv::lib
