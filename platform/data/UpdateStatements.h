#pragma once
// The insert, modify and delete statements a data set applies its cached changes with:
// ":FIELD" takes the field's new value, ":OLD_FIELD" the value as read. Without a statement of
// a kind, one is generated from the update table and its key fields.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Connection.h"

namespace kdv::data {

enum class UpdateKind { Modify, Insert, Delete };

class UpdateStatements {
public:
    const QString& insertSql() const { return insert_; }
    const QString& modifySql() const { return modify_; }
    const QString& deleteSql() const { return delete_; }
    void setInsertSql(const QString& sql) { insert_ = sql; }
    void setModifySql(const QString& sql) { modify_ = sql; }
    void setDeleteSql(const QString& sql) { delete_ = sql; }
    const QString& sql(UpdateKind kind) const;

    // The table and key fields generated statements write; the keys go in the where clause as
    // old values.
    void setTable(const QString& table, const QStringList& keyFields);
    const QString& table() const { return table_; }
    const QStringList& keyFields() const { return keyFields_; }

    struct Statement {
        QString sql;
        db::Params params;
    };
    // The statement for one change of a record, with its parameters bound from the record's
    // fields. A generated modify sets only the fields that changed (none changed: empty sql).
    Statement build(UpdateKind kind, const QStringList& fields, const QVariantList& values,
                    const QVariantList& oldValues) const;

private:
    Statement generate(UpdateKind kind, const QStringList& fields, const QVariantList& values,
                       const QVariantList& oldValues) const;

    QString insert_;
    QString modify_;
    QString delete_;
    QString table_;
    QStringList keyFields_;
};

// The names of the ":name" placeholders of a statement, in order (literals, quoted names and
// comments are passed over).
QStringList placeholderNames(const QString& sql);

}  // namespace kdv::data
