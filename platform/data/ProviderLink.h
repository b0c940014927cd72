#pragma once
// A client data set pointed at a provider of a data module: the provider's connection and
// statement (its parameters present and null), provider mode, and the table and key fields its
// changes are applied with (none: read-only).

#include <QString>
#include <QStringList>

namespace kdv::data {

class DataSet;

void linkToProvider(DataSet& cds, const QString& connection, const QString& sql,
                    const QString& table = {}, const QStringList& keyFields = {});

}  // namespace kdv::data
