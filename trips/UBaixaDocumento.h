#pragma once
// The manual drop of a trip's delivery documents: an operator records for all documents of one
// recipient the arrival, the start and end of unloading and the departure that the drivers'
// devices normally report, with the manual-change history and an event of the monitoring.

#include "core/forms/UFrmBase.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
class DBNavigator;
}  // namespace kdv::controls
namespace kdv::data {
class DataSet;
}

class TfrmBaixaDocumento : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(double VlUltPosLat MEMBER VlUltPosLat)
    Q_PROPERTY(double VlUltPosLong MEMBER VlUltPosLong)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmBaixaDocumento(QWidget* owner = nullptr);

    int CdViag = 0;  // the opener's trip
    int CdMonit = 0;
    int CdCli = 0;
    double VlUltPosLat = 0;  // the vehicle's last position; 0 when not known
    double VlUltPosLong = 0;
    bool FlAlterou = false;  // a step was recorded

    // Lists the trips of the monitoring and shows the opener's.
    Q_INVOKABLE void Inicializa();
    // The trip whose documents are shown.
    int ViagemMostrada() const { return viagem_; }

    // The four steps, in the order of their buttons.
    enum class Passo { Chegada, InicioDescarga, FimDescarga, Saida };
    void RegistraPasso(Passo passo);

    QLabel* lbSitViagem;
    QTabWidget* pgBaixa;
    kdv::data::DataSet* qryViagens;
    kdv::controls::DBGrid* grdViagens;
    kdv::data::DataSet* qryDest;
    kdv::controls::DBGrid* grdDest;
    QLabel* lbQtdeDest;
    kdv::data::DataSet* qryDocs;
    kdv::controls::DBGrid* grdDocs;
    kdv::controls::DBNavigator* nvDocs;
    QPushButton* btnChegada;
    QPushButton* btnIniDescarga;
    QPushButton* btnFimDescarga;
    QPushButton* btnSaida;
    QPushButton* btnRetornar;

private:
    QWidget* criaPaginaDocumentos();
    QWidget* criaPaginaDetalhes();
    void viagemEscolhida();
    void carregaDestinatarios();
    void carregaDocumentos();
    void habilitaBotoes();
    // The statements of one of the first three steps for the current document, in one
    // transaction; false, after the database's message, when one of them failed.
    bool gravaPasso(Passo passo, const QDateTime& agora);
    bool gravaSaida();
    QPushButton* botao(Passo passo) const;

    int viagem_ = 0;
    int situacaoViagem_ = 0;
    bool carregando_ = false;
};
