/*
 * Builds the exporter's table from a data set or a grid, exports it and passes the outcome to
 * conclui, which picks the data module's message and gives the callers their result.
 */
#include "core/forms/Exportacao.h"

#include "core/data/UDM.h"

namespace kdv {

namespace {

// A copy to memory was already told by the exporter ("Dados foram copiados para a memória").
bool conclui(const exporting::ExportResult& r, bool mensagemFim) {
    // A written file takes the success path, a copy to memory shows nothing more, and any other
    // outcome goes to the error event with its code.
    if (r.written)
        data::Tdm::mxExportSucesso(mensagemFim);
    else if (!r.copied)
        data::Tdm::mxExportErro(int(r.error));
    return r.done();
}

}  // namespace

bool ExportaDataSet(const data::DataSet& ds, const QList<exporting::ExportColumn>& colunas,
                    const QStringList& ocultos, const QString& arquivo, bool mensagemFim) {
    // The table is built with the options of the exporter that then writes it, so both steps
    // follow the same settings.
    const exporting::Exporter exportador(exporting::Exporter::dataSetOptions());
    return conclui(
        exportador.exportTable(
            exporting::tableFromDataSet(ds, exportador.options(), colunas, ocultos), arquivo),
        mensagemFim);
}

bool ExportaGrade(const controls::DBGrid& grade, const QString& arquivo, bool mensagemFim) {
    const exporting::Exporter exportador(exporting::Exporter::gridOptions());
    return conclui(
        exportador.exportTable(exporting::tableFromGrid(grade, exportador.options()), arquivo),
        mensagemFim);
}

}  // namespace kdv
