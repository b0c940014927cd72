/*
 * Builds INSERT, UPDATE and DELETE texts with named parameters from a table name and its columns.
 */
#include "platform/data/ComandosNomeados.h"

namespace kdv::data {

QString insertNamed(const QString& table, const QList<ColunaNomeada>& columns) {
    QStringList names, marks;
    for (const ColunaNomeada& c : columns) {
        names << c.coluna;
        marks << QLatin1Char(':') + c.parametro();
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString modifyNamed(const QString& table, const QList<ColunaNomeada>& columns) {
    QStringList sets;
    // mid(1) leaves out the key. Columns ID and NOME, the latter read as APELIDO, give UPDATE T
    // SET NOME = :APELIDO WHERE ID = :OLD_ID.
    for (const ColunaNomeada& c : columns.mid(1))
        sets << c.coluna + QStringLiteral(" = :") + c.parametro();
    // The list must hold at least the key, as first() needs an element.
    const ColunaNomeada& key = columns.first();
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%4")
        .arg(table, sets.join(QStringLiteral(", ")), key.coluna, key.parametro());
}

QString deleteNamed(const QString& table, const ColunaNomeada& key) {
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%3")
        .arg(table, key.coluna, key.parametro());
}

QList<ColunaNomeada> namedColumns(const QStringList& columns) {
    QList<ColunaNomeada> c;
    for (const QString& n : columns)
        c.append({n, {}});
    return c;
}

}  // namespace kdv::data
