#pragma once
// Search of a customer's contingency rules over all validity dates, by name, product, shipper,
// value band, origin and destination places, services and vehicle age. It hands back the chosen
// rule, its date and the codes of every rule it listed.

#include <QVariant>
#include <QVariantList>

#include "core/forms/UPesqM2.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kdv::controls {
class CheckComboBox;
}

class TfrmConContingencia : public TfrmPesqM2 {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(QVariant ValorChave MEMBER ValorChave)
    Q_PROPERTY(QString DataVigencia MEMBER DataVigencia)
    Q_PROPERTY(QVariantList RegrasListadas MEMBER RegrasListadas)
public:
    TfrmConContingencia(QWidget* owner = nullptr, bool modal = false);

    int CdCliente = 0;
    QString DataVigencia;         // "dd/mm/yyyy" of the chosen rule
    QVariantList RegrasListadas;  // every listed rule's code, in result order

    QLineEdit* edtNomeRegra;
    QLineEdit* edtNomeProduto;
    QLineEdit* edtNomeEmbarcador;
    QLineEdit* edtVlrInicial;
    QLineEdit* edtVlrFinal;
    QRadioButton* rbExata;
    QRadioButton* rbEntre;
    kdv::controls::CheckComboBox* cmbServicos;
    QPushButton* btnLimparServicos;
    QComboBox* cbxLogicaServicos;
    QLineEdit* edtPaisOrigem;
    QLineEdit* edtEstadoOrigem;
    QLineEdit* edtCidadeOrigem;
    QLineEdit* edtPaisDestino;
    QLineEdit* edtEstadoDestino;
    QLineEdit* edtCidadeDestino;
    QLineEdit* edtVlIdadeMaxVeiculo;
    QComboBox* cmbOrderBy;

    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;
    void pbPesqClick() override;
    void pbSelClick() override;
    void pbLimpaClick() override;
    void RedefinePesquisa();
    // Turns a search by beginning into one by content: a "%" in front of a text that holds none.
    static void AjustaPercentualSelecao(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False (after its message) when the value band cannot be searched.
    bool criteriosValidos();
};
