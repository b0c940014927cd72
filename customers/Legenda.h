#pragma once
// A filter box painted in the colour the list gives its rows, so the filter group is the list's
// legend too.

#include <QColor>
#include <QString>

class QCheckBox;
class QWidget;

namespace kdv::customers {

QCheckBox* caixaLegenda(QWidget* pai, const QString& nome, const QString& texto, const QColor& cor);

}  // namespace kdv::customers
