#pragma once
// Tab "Nota Fiscal / NFe" of the customer window: the customer's invoice sending (e-mail or FTP,
// its connection and web-service login) and the delivery hour and service windows the delivery
// forecast is recalculated with. One NotaFiscal row per customer, edited in place and written by
// the customer's save.

class TfrmCadCliente;

namespace kdv::data {
class DataSet;
}

namespace kdv::customers {

void registraNotaFiscal();

// The invoice row of the window (queryNotaFiscal), nullptr before the tab is made.
data::DataSet* queryNotaFiscal(const TfrmCadCliente& janela);

}  // namespace kdv::customers
