#pragma once
// The life cycle commands of the contracts window: suspend, reactivate (with the yearly
// adjustment when due) and cancel the focused contract, each committed together with the switch
// of the customer's advanced service post (PAS).

#include <QObject>
#include <QString>
#include <QVariant>
#include <initializer_list>

class QPushButton;
class TfrmCadContratoNew;

namespace kdv::db {
class Connection;
}

namespace kdv::contracts {

class CicloContrato : public QObject {
    Q_OBJECT
public:
    // Builds the three buttons into the contract list's command row.
    explicit CicloContrato(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    QPushButton* btnSuspenderContrato;
    QPushButton* btnReativarContrato;
    QPushButton* btnCancelarContrato;

    // The month of the next adjustment date, kept by VerificaDataReajuste for ReajustaContratos.
    int MesIndiceReajuste = 12;

    void btnSuspenderClick();
    void btnReativarClick();
    void btnCancelarClick();

    // Sets the first PAS of the customer on show active (1) or inactive (0), for contracts of
    // the types 0 to 4 and 6 to 11; runs on the connection holding the command's transaction.
    void AtualizaSituacaoPAS(db::Connection& conexao, int cdContrato, int situacao);
    // Whether the contract's next adjustment date has arrived (a contract without a suspension
    // row or without the date counts as due, with the index month 12).
    bool VerificaDataReajuste(int cdContrato);
    void ReajustaContratos(int cdContrato);

private:
    int contratoFocado() const;
    int situacaoFocada() const;
    // The focused contract when its situation is one of these; else 0, the refusal shown.
    int contratoNaSituacao(std::initializer_list<int> situacoes, const QString& recusa) const;
    void releLista();
};

}  // namespace kdv::contracts
