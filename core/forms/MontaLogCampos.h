#pragma once
// The audit dumps of a data set's current record (query-based and client-data-set windows).

#include "core/lib/UDumpLog.h"

namespace kdv::data {
class DataSet;
}

namespace kdv::forms {

// Call before the record is posted or deleted, while its old and new values are at hand.
kdv::lib::DumpsLog MontaLogCampos(const kdv::data::DataSet& query, kdv::lib::OperacaoLog operacao);
kdv::lib::DumpsLog MontaLogCamposCDS(const kdv::data::DataSet& cds, kdv::lib::OperacaoLog operacao);

}  // namespace kdv::forms
