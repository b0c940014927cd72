/*
 * Runs a stored procedure through the data set's connection, either for its parameters and return
 * value alone or to supply the rows when the data set opens. Both paths go through call(), so they
 * share the same checks and both refresh the return value.
 */
#include "platform/data/StoredProcedure.h"

namespace kdv::data {

StoredProcedure::StoredProcedure(ConnectionFamily family, const QString& connectionName,
                                 QObject* parent)
    : DataSet(family, connectionName, parent) {}

// Closes the data set only when the name really changes. Declared parameters are kept, so those of
// the former procedure remain until the caller replaces them.
void StoredProcedure::setProcedureName(const QString& name) {
    if (name == procedureName_)
        return;
    close();
    procedureName_ = name;
}

namespace {

QString bareName(const QString& name) {
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

}  // namespace

// The pointer leads into the list itself and is valid only until the list next changes.
db::ProcParam* StoredProcedure::findParam(const QString& name) {
    const QString bare = bareName(name);
    for (db::ProcParam& p : procParams_)
        if (p.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void StoredProcedure::setParam(const QString& name, const QVariant& value,
                               db::ProcParam::Direction direction) {
    if (db::ProcParam* p = findParam(name)) {
        p->value = value;
        p->direction = direction;
        return;
    }
    procParams_.append({bareName(name), value, direction});
}

db::ProcParam& StoredProcedure::paramByName(const QString& name) {
    if (db::ProcParam* p = findParam(name))
        return *p;
    throw DataSetError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
}

db::ProcResult StoredProcedure::call() {
    if (procedureName_.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("Não há procedimento definido."));
    db::ProcResult result =
        onEngine(family(), [&] { return connection().callProcedure(procedureName_, procParams_); });
    // Assigned after the call has succeeded; if it throws, the former return value stays.
    returnValue_ = result.returnValue;
    return result;
}

void StoredProcedure::execProc() {
    call();
}

db::ResultSet StoredProcedure::fetch() {
    db::ProcResult result = call();
    if (result.resultSets.isEmpty())
        throw DataSetError(QStringLiteral("O procedimento não retornou um conjunto de registros."));
    return std::move(result.resultSets.first());
}

}  // namespace kdv::data
