/*
 * Joins a transaction already open on the shared connection, otherwise begins, commits and rolls
 * back one of its own around the callback.
 */
#include "customers/GravaTudoOuNada.h"

#include "core/lib/UErroBanco.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"

namespace kdv::customers {

bool GravaTudoOuNada(const std::function<void()>& aplica) {
    db::Connection& banco = db::Connection::named(QStringLiteral("db"));
    // Read before beginning: later it could not tell whose transaction is open, and a caller's
    // must stay open.
    const bool propria = !banco.inTransaction();
    try {
        if (propria)
            banco.beginTransaction();
        aplica();
        if (propria)
            banco.commit();
    } catch (const std::exception& e) {
        if (propria && banco.inTransaction())
            banco.rollback();
        if (!dynamic_cast<const data::Abort*>(&e))
            MostraErroBanco(e);
        return false;
    }
    return true;
}

}  // namespace kdv::customers
