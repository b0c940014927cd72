/*
 * Maps normalised procedure names to C++ bodies and, for those added with a parameter list, to a
 * declaration used to check and complete a call's arguments. The caller's parameter list is the
 * shared state: checkArguments appends defaults to it, procParam reads it and setProcOut writes
 * into it. The helpers at the end run a body under a transaction or route a select's rows to the
 * caller.
 */
#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

ProcedureRegistry& ProcedureRegistry::instance() {
    static ProcedureRegistry registry;
    return registry;
}

namespace {

// The name without brackets, "dbo." and a ";n" group number, in its own letter case.
QString bareName(const QString& name) {
    // The steps run in this order so that "[dbo.Soma]" loses its brackets before the prefix is
    // looked for; "dbo.Soma;2" becomes "Soma".
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    if (n.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        n = n.mid(4);
    const int semi = n.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        n.truncate(semi);
    return n;
}

QString withoutAt(const QString& name) {
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

}  // namespace

QString ProcedureRegistry::normalise(const QString& name) {
    return bareName(name).toLower();
}

void ProcedureRegistry::add(const QString& name, Procedure body) {
    procedures_.insert(normalise(name), std::move(body));
}

void ProcedureRegistry::add(const QString& name, const QStringList& parameters, Procedure body,
                            const QVariantHash& defaults) {
    Declaration declaration{bareName(name), {}, {}};
    for (const QString& p : parameters)
        declaration.parameters << withoutAt(p);
    // Keys are lower-cased here because checkArguments looks defaults up by the lower-cased
    // parameter name, and a hash lookup is case-sensitive.
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        declaration.defaults.insert(withoutAt(it.key()).toLower(), it.value());
    declarations_.insert(normalise(name), declaration);
    add(name, std::move(body));
}

QStringList ProcedureRegistry::parameters(const QString& name) const {
    return declarations_.value(normalise(name)).parameters;
}

QVariantHash ProcedureRegistry::defaults(const QString& name) const {
    return declarations_.value(normalise(name)).defaults;
}

void ProcedureRegistry::checkArguments(const QString& name, QList<ProcParam>& params) const {
    const auto it = declarations_.constFind(normalise(name));
    // A procedure added without a parameter list has no declaration, so its arguments pass
    // unchecked.
    if (it == declarations_.constEnd())
        return;
    for (const QString& parameter : it->parameters) {
        bool supplied = false;
        // Only the flag matters: a parameter passed as NULL counts as supplied and does not take
        // its default.
        procParam(params, parameter, &supplied);
        if (supplied)
            continue;
        const auto d = it->defaults.constFind(parameter.toLower());
        if (d == it->defaults.constEnd())
            throw EngineError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', "
                                             "which was not supplied.")
                                  .arg(it->name, parameter),
                              201, QStringLiteral("42000"));
        // Appended at the end under its declared name. With parameters a and b, b defaulting to 5,
        // a call passing only @A = 1 ends up with @A = 1 and b = 5.
        params.append(ProcParam{parameter, d.value(), ProcParam::In});
    }
}

const Procedure* ProcedureRegistry::find(const QString& name) const {
    auto it = procedures_.constFind(normalise(name));
    // Points into the hash itself, so adding a procedure can invalidate it.
    return it == procedures_.constEnd() ? nullptr : &it.value();
}

static int indexOfParam(const QList<ProcParam>& params, const QString& name) {
    const QString key = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
    for (int i = 0; i < params.size(); ++i) {
        const QString& own = params[i].name;
        // Either side may carry the "@", so it is dropped from both before comparing.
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

ProcResult withWriteLock(ProcedureContext& context, const std::function<ProcResult()>& body) {
    if (context.inTransaction())
        return body();
    // the embedded engine begins every transaction holding the write lock
    context.execute(QStringLiteral("BEGIN TRANSACTION"));
    // A failed commit lands in the catch block too, and so is rolled back like an error from the
    // body.
    try {
        ProcResult r = body();
        context.execute(QStringLiteral("COMMIT TRANSACTION"));
        return r;
    } catch (...) {
        // The failure may already have ended the transaction; a rollback then could raise an error
        // of its own and hide the first one.
        if (context.inTransaction())
            context.execute(QStringLiteral("ROLLBACK TRANSACTION"));
        throw;
    }
}

ExecResult ProcedureContext::executeInto(const QString& sql, const Params& params, RowSink& rows) {
    // This default reads the whole result before moving any rows. The first set is taken out, so
    // the returned result holds only the later ones.
    ExecResult result = execute(sql, params);
    if (!result.resultSets.isEmpty())
        moveRows(result.resultSets.takeFirst(), rows);
    return result;
}

ProcResult selectResult(ProcedureContext& context, const QString& sql, const Params& params) {
    ProcResult result;
    // The exchange clears answerRows before the statement runs, so only the first selectResult of
    // a call feeds the caller's rows; a second one puts its sets in the answer.
    if (RowSink* rows = std::exchange(context.answerRows, nullptr))
        result.resultSets = context.executeInto(sql, params, *rows).resultSets;
    else
        result.resultSets = context.execute(sql, params).resultSets;
    return result;
}

}  // namespace kdv::db
