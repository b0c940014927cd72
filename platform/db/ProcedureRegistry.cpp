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

void ProcedureRegistry::add(const QString& name, const QStringList& parameters, Procedure body) {
    QStringList names;
    for (const QString& p : parameters)
        names << (p.startsWith(QLatin1Char('@')) ? p.mid(1) : p);
    parameters_.insert(normalise(name), names);
    add(name, std::move(body));
}

QStringList ProcedureRegistry::parameters(const QString& name) const {
    return parameters_.value(normalise(name));
}

const Procedure* ProcedureRegistry::find(const QString& name) const {
    auto it = procedures_.constFind(normalise(name));
    return it == procedures_.constEnd() ? nullptr : &it.value();
}

static int indexOfParam(const QList<ProcParam>& params, const QString& name) {
    const QString key = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
    for (int i = 0; i < params.size(); ++i) {
        const QString& own = params[i].name;
        const QStringView bare = own.startsWith(QLatin1Char('@')) ? QStringView(own).mid(1) : own;
        if (bare.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant procParam(const QList<ProcParam>& params, const QString& name, bool* found) {
    const int i = indexOfParam(params, name);
    if (found)
        *found = i >= 0;
    return i >= 0 ? params[i].value : QVariant();
}

void setProcOut(QList<ProcParam>& params, const QString& name, const QVariant& value) {
    const int i = indexOfParam(params, name);
    if (i >= 0)
        params[i].value = value;
}

ProcResult selectResult(ProcedureContext& context, const QString& sql, const Params& params) {
    ProcResult result;
    result.resultSets = context.execute(sql, params).resultSets;
    return result;
}

}  // namespace kdv::db
