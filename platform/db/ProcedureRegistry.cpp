#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

ProcedureRegistry& ProcedureRegistry::instance() {
    static ProcedureRegistry registry;
    return registry;
}

QString ProcedureRegistry::normalise(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    if (n.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        n = n.mid(4);
    const int semi = n.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        n.truncate(semi);
    return n.toLower();
}

void ProcedureRegistry::add(const QString& name, Procedure body) {
    procedures_.insert(normalise(name), std::move(body));
}

const Procedure* ProcedureRegistry::find(const QString& name) const {
    auto it = procedures_.constFind(normalise(name));
    return it == procedures_.constEnd() ? nullptr : &it.value();
}

}  // namespace kdv::db
