#pragma once
// The route change of a trip in progress: another active route of the trip's customer, shown with
// its stretches beside the trip's route history; the change itself is the database's, which
// refuses it when the trip or its route moved on meanwhile.

#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;

namespace kdv::controls {
class DBGrid;
class DBLookupComboBox;
}  // namespace kdv::controls
namespace kdv::data {
class DataSet;
}

class TfrmMudaRota : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CdRota MEMBER CdRota)
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmMudaRota(QWidget* owner = nullptr);

    int CdCli = 0;   // the trip authorization's customer
    int CdRota = 0;  // the route the opener shows
    int CdViag = 0;  // the trip listed as current; the opener reads it back
    int CdMonit = 0;
    bool FlAlterou = false;

    Q_INVOKABLE void Inicializa();

    // The trip's route as last read from the trip (0: none).
    int RotaDaViagem() const { return rotaViagem_; }

    QLabel* lblCabecalho;
    kdv::data::DataSet* QueryViagens;
    kdv::controls::DBGrid* grdViagens;
    kdv::data::DataSet* QueryRotas;
    kdv::controls::DBLookupComboBox* cmbRota;
    QLineEdit* dfCdRota;
    kdv::data::DataSet* QueryTrechos;
    kdv::controls::DBGrid* grdTrechos;
    kdv::data::DataSet* QueryHist;
    kdv::controls::DBGrid* grdHist;
    QLabel* lblQtdeRegistros;
    QPushButton* pbSalvar;
    QPushButton* pbRetornar;

    void pbSalvarClick();

private:
    void viagemMudou();
    void leRotaDaViagem();
    void leHistorico();
    // The route chosen in the lookup (0: none) and its stretches, once per route.
    int rotaEscolhida() const;
    void rotaMudou();
    bool direitoSalvar() const;

    int rotaViagem_ = 0;
    int trechosDe_ = -1;  // the route whose stretches are loaded
    bool carregando_ = false;
};
