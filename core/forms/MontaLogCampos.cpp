/*
 * Copies each field of the current record, with its old and new value both raw and as text, into
 * CampoLog entries and hands them to the dump builder for that kind of data set. The record is
 * only read, and the dumps go back to the caller.
 */
#include "core/forms/MontaLogCampos.h"

#include "platform/data/DataSet.h"

namespace kdv::forms {

namespace {

QList<kdv::lib::CampoLog> camposDoRegistro(const kdv::data::DataSet& dataSet) {
    using kdv::data::FieldType;
    using kdv::lib::CampoLog;
    QList<CampoLog> campos;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const kdv::data::Field* f = dataSet.field(i);
        CampoLog c;
        c.nome = f->fieldName();
        // The blob test comes first, so a blob field counts as BinarioOuMemo whatever its data
        // type.
        c.tipo = f->isBlob()                           ? CampoLog::Tipo::BinarioOuMemo
                 : f->dataType() == FieldType::Boolean ? CampoLog::Tipo::Booleano
                                                       : CampoLog::Tipo::Comum;
        c.antigo = f->oldValue();
        c.atual = f->value();
        c.textoAntigo = kdv::data::displayText(c.antigo);
        c.textoAtual = kdv::data::displayText(c.atual);
        campos.append(c);
    }
    return campos;
}

}  // namespace

kdv::lib::DumpsLog MontaLogCampos(const kdv::data::DataSet& query, kdv::lib::OperacaoLog operacao) {
    return kdv::lib::dumpsDeQuery(camposDoRegistro(query), operacao);
}

kdv::lib::DumpsLog MontaLogCamposCDS(const kdv::data::DataSet& cds,
                                     kdv::lib::OperacaoLog operacao) {
    return kdv::lib::dumpsDeClientDataSet(camposDoRegistro(cds), operacao);
}

}  // namespace kdv::forms
