#pragma once
// The named connections the audit, key and monitoring routines run on.

#include "platform/db/Connection.h"

namespace kdv::lib {

db::Connection& conexaoDb();        // the BDE database "db"
db::Connection& conexaoAdoGeral();  // AdoDbGeral
db::Connection& conexaoUnidac();    // unidacConnection of TunidacDM: the key generator's

}  // namespace kdv::lib

namespace kdv::lib {

// The text of a failure of any of the three error families (or any other), for the logs.
QString mensagemErro(const std::exception& e);

}  // namespace kdv::lib
