#pragma once
// An embedded procedure's statements as one unit of work.

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

// Runs body in a transaction of its own unless the caller already holds one (then the caller's
// transaction covers the statements); an error rolls the own transaction back and passes on.
template <typename Body>
ProcResult inTransaction(ProcedureContext& context, Body body) {
    bool own = true;
    try {
        context.execute(QStringLiteral("BEGIN TRANSACTION"));
    } catch (const EngineError&) {
        own = false;
    }
    try {
        ProcResult r = body();
        if (own)
            context.execute(QStringLiteral("COMMIT TRANSACTION"));
        return r;
    } catch (...) {
        if (own)
            context.execute(QStringLiteral("ROLLBACK TRANSACTION"));
        throw;
    }
}

}  // namespace kdv::db
