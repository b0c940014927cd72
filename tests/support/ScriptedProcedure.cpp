/*
 * Swaps an entry of the shared procedure registry for a scripted one and puts the saved entry back
 * on destruction. Nested replacements of one name must therefore end in reverse order, or an older
 * script returns.
 */
#include "tests/support/ScriptedProcedure.h"

#include <QtGlobal>

namespace kdv::test {

ScriptedProcedure::ScriptedProcedure(const QString& name, const QStringList& parameters,
                                     db::Procedure body)
    : name_(name) {
    db::ProcedureRegistry& registry = db::ProcedureRegistry::instance();
    // A name that is not registered aborts the program, as there would be nothing to restore.
    const db::Procedure* registered = registry.find(name);
    if (!registered)
        qFatal("no embedded procedure %s to replace", qPrintable(name));
    // Body, parameters and defaults are saved before add() replaces them.
    registered_ = *registered;
    parameters_ = registry.parameters(name);
    defaults_ = registry.defaults(name);
    registry.add(name, parameters, std::move(body), defaults_);
}

ScriptedProcedure::~ScriptedProcedure() {
    db::ProcedureRegistry::instance().add(name_, parameters_, std::move(registered_), defaults_);
}

// Each call returns one result set with one row, holding the captured answer in column NovoCod.
ScriptedKeys::ScriptedKeys(int answer)
    : procedure_(QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
                 [answer](db::ProcedureContext&, QList<db::ProcParam>&) {
                     db::ResultSet rs;
                     rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
                     rs.rows.append(QVariantList{answer});
                     db::ProcResult p;
                     p.resultSets.append(rs);
                     return p;
                 }) {}

}  // namespace kdv::test
