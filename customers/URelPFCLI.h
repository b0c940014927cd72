#pragma once
// The printed list of the natural persons linked to a customer ("Relação de Pessoa Física por
// Cliente") with totals per research situation and link kind, and the flow of the persons
// window's "Imprimir" that chooses the filters and prints or exports it.

#include <QString>

#include "customers/URelM1.h"

class QWidget;

namespace kdv::data {
class DataSet;
}

class TfrmRelPFCli : public TfrmRelM1 {
    Q_OBJECT
public:
    explicit TfrmRelPFCli(QWidget* owner = nullptr);

    int CdCliente = 0;
    QString NomeCliente;
    QString Vinculos;
    QString Situacoes;
    kdv::data::DataSet* qryPessoas;

    // The persons of TabSpSituacaoPessoaFisicaCliente for the customer and the two lists;
    // database errors reach the caller.
    void AbreConsulta();
    // The lines and the totals, counted on the exact upper-case texts of the procedure.
    void AntesDeImprimir() override;
};

namespace kdv::customers {

// "Imprimir" of the customer's persons window: the options dialog, then the export of the list
// or its print preview (a warning when no person matches).
void ImprimeRelacaoPF(QWidget* dono, int cdCliente, const QString& nomeCliente);

}  // namespace kdv::customers
