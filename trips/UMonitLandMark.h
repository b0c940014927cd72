#pragma once
// The positions a monitored vehicle reported in a period and, for the position chosen, the
// places near it (cities, reference points, support points, the trip's recipients) with their
// distance and the direction of the vehicle; a double click opens the place's register. The
// positions can be copied to the clipboard and exported, with the places and a map script.

#include <QDateTime>
#include <QString>

#include "core/forms/UFrmBase.h"
#include "trips/LugaresProximos.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace kdv::controls {
class DBGrid;
class StringGrid;
}  // namespace kdv::controls
namespace kdv::data {
class DataSet;
}

class TfrmMonitLand : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(double VlLatRef MEMBER VlLatRef)
    Q_PROPERTY(double VlLongRef MEMBER VlLongRef)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(bool FlAbertaDaRota MEMBER FlAbertaDaRota)
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdCli MEMBER CdCli)
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmMonitLand(QWidget* owner = nullptr);

    // Set by the opener before CarregaPosicoes.
    int CdMonit = 0;
    double VlLatRef = 0;  // the point searched around; each move in the list replaces it
    double VlLongRef = 0;
    QString NrPlaca;     // shown in "Veículo"
    QString CdEndRastr;  // shown in "Rastreador"
    bool FlAbertaDaRota = false;
    int CdViag = 0;
    int CdCli = 0;
    int CodModulo = 0;

    // Reads the positions of the period (the first row's places follow).
    Q_INVOKABLE void CarregaPosicoes();
    void LimpaGrid();
    void SelecionaDestinatarios();

    void FormCreate() override;
    void FormActivate() override;

    void pbPesqRegClick();
    void pbPesqClick();
    void QueryPosAfterScroll();
    void grdRefPosDblClickCell();
    void btnCopiarRefClick();
    void btnExportPosicoesClick();
    void btnExportReferenciasClick();
    void btnExportPosAlvosClick();
    void bbVisualRotasClick();
    void cbTrazerTodosClick();
    void dfNumRegChange();
    void ckPApoioClick();
    void ckDestinatarioClick();
    // The copy menu's items 1 to 5.
    void copiaPosicao(int item);

    // --- period and positions
    QLineEdit* dfVeiculo;
    QLineEdit* dfRastreador;
    QDateTimeEdit* dfDtIni;
    QDateTimeEdit* dfDtFim;
    QLineEdit* dfNumReg;
    QSpinBox* udNumReg;
    QCheckBox* cbTrazerTodos;
    QCheckBox* ckTpPos[4];  // "INDEFINIDA", "GPRS-MEMÓRIA", "GPRS-ONLINE", "SATELITE"
    QPushButton* pbPesqReg;
    QLabel* lbQtdePos;
    kdv::data::DataSet* QueryPos;
    kdv::controls::DBGrid* grdPos;
    QMenu* pmCopia;
    // --- places
    QCheckBox* ckCidade;
    QCheckBox* ckPRef;
    QCheckBox* ckPApoio;
    QComboBox* cbTipoApoio;
    QLineEdit* dfDistancia;
    QCheckBox* ckDestinatario;
    QComboBox* cbDestinatario;
    QCheckBox* ckSomenteCliente;
    QPushButton* pbPesq;
    QPushButton* btnCopiarRef;
    kdv::controls::StringGrid* grdRefPos;
    // --- exports and map
    QPushButton* btnExportPosicoes;
    QPushButton* btnExportReferencias;
    QPushButton* btnExportPosAlvos;
    QPushButton* bbVisualRotas;

    // The criteria as the controls hold them.
    kdv::trips::CriteriosLugares criterios() const;

private:
    QWidget* criaPosicoes();
    QWidget* criaLugares();
    void mostraLugares(const QList<kdv::trips::LugarProximo>& lugares);
    // Opens the register of the place on the current row of the places grid.
    void abreRegistro(int coluna, int chave);
    bool temPosicao() const;

    bool buscaSuspensa_ = false;
};
