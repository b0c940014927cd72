/*
 * Builds the SQL and parameters that write one changed record back to the database. A statement
 * supplied for that kind of change takes precedence, and its placeholders are matched to fields by
 * name; otherwise one is generated from the table and key fields. Both paths expect the field
 * names, new values and old values as parallel lists, where the same index means the same column.
 */
#include "platform/data/UpdateStatements.h"

#include "platform/data/DataSetError.h"
#include "platform/db/SqlTokenizer.h"

namespace kdv::data {

namespace {

const QString kOldPrefix = QStringLiteral("OLD_");

// Ignores case and returns the first match, or -1 when the name is absent.
int fieldIndex(const QStringList& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString quoted(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

}  // namespace

// The first character of each token, the colon, is cut off. Repeated names are kept: ":A, :B, :A"
// gives A, B, A.
QStringList placeholderNames(const QString& sql) {
    QStringList names;
    for (const db::SqlToken& token : db::tokenizeSql(sql))
        if (token.kind == db::SqlToken::Named)
            names.append(token.text(sql).mid(1).toString());
    return names;
}

namespace {

// A placeholder of an update statement and the field it takes its value from (-1: none).
struct Mark {
    // The name as written, prefix included, under which the parameter is set; field is the same
    // name without the prefix.
    QString name;
    QString field;
    int index = -1;
    bool old = false;
};

// The marks of the statement over the fields. A save applies one statement to row after row:
// the text is read and its names looked up once for as long as the text and fields stay.
QList<Mark> marksOf(const QString& sql, const QStringList& fields) {
    thread_local QString lastSql;
    thread_local QStringList lastFields;
    thread_local QList<Mark> lastMarks;
    // The cache holds one statement per thread, so alternating between two statements reads the
    // text again each time. The fields are compared too, because the stored indexes depend on
    // their order.
    if (sql == lastSql && fields == lastFields && !lastSql.isEmpty())
        return lastMarks;
    QList<Mark> marks;
    for (const QString& name : placeholderNames(sql)) {
        Mark m;
        m.name = name;
        // ":OLD_ID" takes the old value of ID. The prefix always wins, so a column whose own name
        // starts with OLD_ cannot be reached for its new value.
        m.old = name.startsWith(kOldPrefix, Qt::CaseInsensitive);
        m.field = m.old ? name.mid(kOldPrefix.size()) : name;
        m.index = fieldIndex(fields, m.field);
        marks.append(m);
    }
    lastSql = sql;
    lastFields = fields;
    lastMarks = marks;
    return marks;
}

}  // namespace

const QString& UpdateStatements::sql(UpdateKind kind) const {
    switch (kind) {
        case UpdateKind::Insert:
            return insert_;
        case UpdateKind::Delete:
            return delete_;
        case UpdateKind::Modify:
            break;
    }
    return modify_;
}

void UpdateStatements::setTable(const QString& table, const QStringList& keyFields) {
    table_ = table;
    keyFields_ = keyFields;
}

UpdateStatements::Statement UpdateStatements::build(UpdateKind kind, const QStringList& fields,
                                                    const QVariantList& values,
                                                    const QVariantList& oldValues) const {
    const QString& given = sql(kind);
    if (given.isEmpty()) {
        return generate(kind, fields, values, oldValues);
    }
    Statement st{given, {}};
    for (const Mark& mark : marksOf(given, fields)) {
        if (mark.index < 0)
            throw DataSetError(QStringLiteral("Campo '%1' não encontrado.").arg(mark.field));
        // value() gives a null QVariant for an index beyond the list, so an empty list of old
        // values binds nulls.
        st.params.set(mark.name, mark.old ? oldValues.value(mark.index) : values.value(mark.index));
    }
    return st;
}

// Generated statements bind every value positionally; the names come from the result's
// columns and are bracketed. An insert leaves null fields to the table's defaults.
UpdateStatements::Statement UpdateStatements::generate(UpdateKind kind, const QStringList& fields,
                                                       const QVariantList& values,
                                                       const QVariantList& oldValues) const {
    if (table_.isEmpty())
        throw DataSetError(QStringLiteral("Não há comando de atualização definido."));
    Statement st;
    if (kind == UpdateKind::Insert) {
        QStringList names;
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i) {
            // A skipped field adds neither a name nor a mark, which keeps names, marks and
            // parameters in step.
            if (values.value(i).isNull())
                continue;
            names.append(quoted(fields[i]));
            marks.append(QStringLiteral("?"));
            st.params.add(values.value(i));
        }
        st.sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        return st;
    }
    QStringList sets;
    if (kind == UpdateKind::Modify) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant& now = values.value(i);
            const QVariant& before = oldValues.value(i);
            // Unchanged means both null, or both set and equal. Going from 5 to 5 is skipped,
            // while 5 to null or null to 0 is written.
            if (now.isNull() == before.isNull() && (now.isNull() || now == before))
                continue;
            sets.append(quoted(fields[i]) + QStringLiteral(" = ?"));
            st.params.add(now);
        }
        // Nothing changed: the empty statement tells the caller there is nothing to run.
        if (sets.isEmpty())
            return {};
    }
    QStringList where;
    for (const QString& key : keyFields_) {
        const int index = fieldIndex(fields, key);
        if (index < 0)
            throw DataSetError(QStringLiteral("Campo '%1' não encontrado.").arg(key));
        // The old key finds the row even when the key itself was edited: changing ID from 7 to 8
        // gives "SET [ID] = ? WHERE [ID] = ?" with 8, then 7. The SET values must be added first,
        // since parameters bind by position.
        const QVariant& old = oldValues.value(index);
        // In SQL "= NULL" is never true, so a null key needs IS NULL and takes no parameter.
        if (old.isNull()) {
            where.append(quoted(fields[index]) + QStringLiteral(" IS NULL"));
        } else {
            where.append(quoted(fields[index]) + QStringLiteral(" = ?"));
            st.params.add(old);
        }
    }
    // Without a key the statement would have no condition and would touch every row of the table,
    // so it is refused.
    if (where.isEmpty())
        throw DataSetError(QStringLiteral("Não há campos chave definidos para %1.").arg(table_));
    const QString condition = where.join(QStringLiteral(" AND "));
    st.sql = kind == UpdateKind::Modify
                 ? QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table_, sets.join(QStringLiteral(", ")), condition)
                 : QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, condition);
    return st;
}

}  // namespace kdv::data
