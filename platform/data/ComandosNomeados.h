#pragma once
// Update statements that name their columns. Each column is bound to the field it is read under
// (its own name when `campo` is empty); the first column is the key: the update sets every other
// one and both update and delete find the row by the key's old value.

#include <QList>
#include <QString>
#include <QStringList>

namespace kdv::data {

struct ColunaNomeada {
    QString coluna;
    QString campo;
    QString parametro() const { return campo.isEmpty() ? coluna : campo; }
};

QString insertNamed(const QString& table, const QList<ColunaNomeada>& columns);
QString modifyNamed(const QString& table, const QList<ColunaNomeada>& columns);
QString deleteNamed(const QString& table, const ColunaNomeada& key);
// The same columns bound to fields of their own names.
QList<ColunaNomeada> namedColumns(const QStringList& columns);

}  // namespace kdv::data
