// The situation texts of contracts and customers that the billing lists read. A code without a
// text (or null) answers an empty text.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// 1 active, 2 suspended, 3 cancelled, 4 closed: the situations of contracts and of customers.
QVariant textoDaSituacao(const QVariantList& a) {
    static const QStringList textos = {QStringLiteral("ATIVO"), QStringLiteral("SUSPENSO"),
                                       QStringLiteral("CANCELADO"), QStringLiteral("ENCERRADO")};
    const QVariant codigo = a.value(0);
    if (codigo.isNull())
        return QString();
    bool ok = false;
    const qlonglong n = codigo.toLongLong(&ok);
    return ok && n >= 1 && n <= textos.size() ? textos.at(int(n - 1)) : QString();
}

}  // namespace

void registerBillingFunctions(FunctionRegistry& registry) {
    registry.add(QStringLiteral("FC_SITUACAOCONTRATO"), 1, textoDaSituacao);
    registry.add(QStringLiteral("FC_SITUACAOCLIENTE"), 1, textoDaSituacao);
    registerErpFunctions(registry);
}

}  // namespace kdv::db
