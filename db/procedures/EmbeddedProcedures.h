#pragma once
// Registers every stored procedure of the embedded engine; the program and the tests call it
// once before the first statement (static libraries drop self-registering objects).

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

void registerEmbeddedProcedures();

// SPRETORNADOMINIOS (flAtivo): the domain list of the login.
void registerDomainProcedures(ProcedureRegistry& registry);

}  // namespace kdv::db
