#pragma once
// The supervisor notices of a monitoring as both notice windows list them: the statement with
// the reason text and the names of the operators, and the grid colours of the three states.

#include <QList>
#include <QString>

#include "platform/controls/DataSetTableModel.h"

namespace kdv::trips {

// The notices of :CDMONIT, newest first, with kind text (dsSupervisor), reason text (dsMotivo)
// and operators' names (dsOpIncl, dsOpLeitura, dsOpBaixa); condicao is appended to the WHERE.
QString SqlAvisosSupervisor(const QString& condicao = QString());

// Grid columns (field, title) painted by the notice's state: not read red, read and not
// released blue, both with white text; released white with grey text.
QList<controls::GridColumn> ColunasAvisosSupervisor(
    const QList<std::pair<const char*, const char*>>& campos);

}  // namespace kdv::trips
