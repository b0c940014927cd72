/*
 * Runs a stored procedure with the address text as a bound parameter and copies each returned row
 * into a list of text records. One data set, made in the constructor, serves every search: it is
 * closed, given its SQL and parameter, opened, read to the end and closed again.
 */
#include "maps/web/UPesquisaEnderecoTarv.h"

#include "platform/data/DataSet.h"

TPesquisaEnderecoTarv::TPesquisaEnderecoTarv(const QString& NomeBanco)
    : nomeBanco_(NomeBanco),
      query_(std::make_unique<kdv::data::DataSet>(kdv::data::ConnectionFamily::Bde, NomeBanco)) {}

TPesquisaEnderecoTarv::~TPesquisaEnderecoTarv() = default;

void TPesquisaEnderecoTarv::Pesquisa(const QString& Endereco) {
    // Emptied before the query runs, so a search that fails to open leaves no candidates of the
    // previous address.
    lista_.clear();
    kdv::data::DataSet& q = *query_;
    q.close();
    // The text travels as it was typed, apostrophes included.
    q.setSql(QStringLiteral("EXEC dbo.CLRRetornaEndereco :Endereco"));
    q.params() = kdv::db::Params{{QStringLiteral("Endereco"), Endereco}};
    q.open();
    const auto texto = [&q](const char* coluna) {
        return q.fieldByName(QString::fromLatin1(coluna)).asString();
    };
    // Nothing is sorted here: the candidates keep the procedure's row order.
    for (q.first(); !q.eof(); q.next()) {
        TEndereco e;
        e.dsEnderecoCompleto = texto("dsEnderecoCompleto");
        e.dsRua = texto("dsRua");
        e.nrRua = texto("nrRua");
        e.dsBairro = texto("dsBairro");
        e.dsCidade = texto("dsCidade");
        e.dsSubRegiao = texto("dsSubRegiao");
        e.dsRegiao = texto("dsRegiao");
        e.dsEstado = texto("dsEstado");
        e.dsSiglaEstado = texto("dsSiglaEstado");
        e.dsPais = texto("dsPais");
        e.dsSiglaPais = texto("dsSiglaPais");
        e.dsCep = texto("dsCep");
        e.vlLatitude = texto("vlLatitude");
        e.vlLongitude = texto("vlLongitude");
        lista_.append(e);
    }
    q.close();
}
