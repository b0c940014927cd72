#pragma once
// TfrmCadContratoNewPercentualVinculacao: the customer's service items of the period with a tick
// column; "Vincular" links every ticked service to the percentage item, all or nothing.

#include <QDateTime>
#include <QStringList>

#include "contracts/SelecaoMarcada.h"
#include "core/forms/UFrmBase.h"

class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBDateEdit;
class DBGrid;
}  // namespace kdv::controls

class TfrmCadContratoNewPercentualVinculacao : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
    Q_PROPERTY(int CdItemContrato MEMBER CdItemContrato)
    Q_PROPERTY(int CdItemContratoPercentual MEMBER CdItemContratoPercentual)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
    Q_PROPERTY(bool SomenteLeitura MEMBER SomenteLeitura)
public:
    explicit TfrmCadContratoNewPercentualVinculacao(QWidget* owner = nullptr);

    // Opening context: the percentage item and its customer; a new link (0) takes the period
    // DtVigencia to DtTermino, an existing link lends its own period to the new ones.
    int CdContrato = 0;
    int CdCliente = 0;
    int CdItemContrato = 0;
    int CdItemContratoPercentual = 0;
    QDateTime DtVigencia;
    QDateTime DtTermino;
    bool SomenteLeitura = false;

    // "service|item" of every ticked row, in the order ticked.
    QStringList ServicosSelecionados() const { return selecao_.entradas(); }

    Q_INVOKABLE void Inicializa();
    int Executa();

    // Ticks or unticks a shown row (0-based), as a click on its tick box does.
    void marcaLinha(int linha, bool marcada);
    void btnVincularClick();

    kdv::data::DataSet* qryListaServicosContrato;
    kdv::data::DataSet* qryVinculo;
    kdv::controls::DBGrid* grdServicos;
    kdv::controls::DBDateEdit* edtDtVigencia;
    kdv::controls::DBDateEdit* edtDtTermino;
    QPushButton* btnVincular;
    QPushButton* btnFechar;

private:
    QString entradaDaLinha(int linha) const;
    void habilitaVincular();
    bool contratoDeAdesao() const;

    kdv::contracts::SelecaoMarcada selecao_;
};
