/*
 * Resets a data set and points it at another connection and statement, closing it before anything
 * is changed.
 */
#include "platform/data/ProviderLink.h"

#include "platform/data/DataSet.h"
#include "platform/data/UpdateStatements.h"

namespace kdv::data {

void linkToProvider(DataSet& cds, const QString& connection, const QString& sql,
                    const QString& table, const QStringList& keyFields) {
    cds.close();
    cds.setConnectionName(connection);
    cds.setProviderMode(true);
    cds.setSql(sql);
    cds.setParams({});
    for (const QString& name : placeholderNames(sql))
        cds.params().set(name, QVariant());
    // Starting afresh drops statements and keys of the former link; with no table either, building
    // an update throws.
    cds.updateStatements() = UpdateStatements();
    if (!table.isEmpty())
        cds.updateStatements().setTable(table, keyFields);
}

}  // namespace kdv::data
