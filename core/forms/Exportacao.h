#pragma once
// The data module's two exporters as the windows call them: a data set (Tdm.mxDataSetExport) or
// a grid (Tdm.mxDBGridExport) exported to the format and file the operator chooses, ending with
// the data module's end message (when asked) or its error message.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/export/Exporter.h"

namespace kdv {

// The columns given (every field when none), without the hidden ones. An empty file name opens
// the exporter's dialog. True when the file was written or the rows copied to memory.
bool ExportaDataSet(const data::DataSet& ds, const QList<exporting::ExportColumn>& colunas = {},
                    const QStringList& ocultos = {}, const QString& arquivo = {},
                    bool mensagemFim = false);
// The columns the grid shows, under its titles.
bool ExportaGrade(const controls::DBGrid& grade, const QString& arquivo = {},
                  bool mensagemFim = false);

}  // namespace kdv
