#pragma once
// TfrmVisualRotas ("Visualiza Rota"): one monitored trip on the vector map: the route's
// stretches with their support and reference points, the vehicle's positions, the trip's
// route-deviation reports, the tracking company's shadow areas and the support points around the
// vehicle. The opener fills the context fields and calls AbreMapa, which shows it modally.

#include <QDateTime>
#include <QList>
#include <QString>

#include "carto/core/FloatGeom.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace kdv::carto {
class TCGFTable;
class TGraphicViewport;
}  // namespace kdv::carto

namespace kdv::maps::vector {
class TControlMapa;
}

// What a route-deviation report's text says of the vehicle.
struct DadosNConf {
    double Longitude = 0;
    double Latitude = 0;
    QDateTime Data;  // invalid when the text's date does not convert
    bool Retornando = false;
};

class TfrmVisualRotas : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TfrmVisualRotas(QWidget* owner = nullptr);
    ~TfrmVisualRotas() override;

    void FormCreate() override;

    // ---- context, set by the opener before AbreMapa
    int CdMonit = 0;
    int CdViag = 0;
    int CdRota = 0;
    int CdCli = 0;
    QString NrPlaca;
    QString CdEndRastr;
    int FlSituacao = 0;
    int CdEmpRastrea = 0;
    QString NrCpfMot1;
    QString NrCpfMot2;
    // 1: the operator's action buttons follow the administrator setting.
    int FlRestricao = 0;
    bool FlCarregaRota = false;
    bool FlPontosApoio = false;
    // The positions period when no trip is given.
    QDateTime DtIni;
    QDateTime DtFim;
    // The vehicle position the support points are searched around, and the distance (metres).
    double VlLatPos = 0;
    double VlLongPos = 0;
    double VlDistancia = 0;
    // Not empty: at most 50 positions are drawn.
    QString LimitePosicoes;

    // The controls of a vehicle position's context (period, position, distance, limit and the
    // support points around it), which only the positions window fills.
    QList<QWidget*> ControlesDaPosicao() const;

    // ---- operations
    void AbreMapa(int cdRota, int cdViag);
    int MostraMapa();
    void HabilitaBotoes(bool Flag);
    void CarregaRota();
    void CarregaPosicoes(int cdViag);
    void CarregaNConf(int cdViag, const QDateTime& ini, QDateTime fim = {});
    // False, leaving the values alone, when the text lacks a marker or ends before its value.
    static bool LeDadosNConf(const QString& texto, DadosNConf& dados);
    void DesenhaCirculo(const QString& nome, int modoCaneta, double longitude, double latitude,
                        double raio, int corCaneta, int corPincel, int tipo);
    void CarregaPontosApoio();

    // The route type read by AbreMapa; -1 when none.
    int FlTipoRota = -1;
    // The trailer plates of the trip.
    QString NrPlacaCarreta;
    QString NrPlacaCarreta2;

    // ---- the window
    kdv::carto::TGraphicViewport* gv = nullptr;
    QTabWidget* pcOpcoes = nullptr;
    QToolButton* btGeral = nullptr;
    QToolButton* btZoomMais = nullptr;
    QToolButton* btZoomMenos = nullptr;
    QToolButton* btMover = nullptr;
    QToolButton* btInfo = nullptr;
    QToolButton* btRegua = nullptr;
    QToolButton* btLimpaLabels = nullptr;
    QLineEdit* edViagem = nullptr;
    QLineEdit* edPlaca = nullptr;
    // option boxes
    QCheckBox* cbRota = nullptr;
    QCheckBox* cbLabels = nullptr;
    QCheckBox* cbPosicoes = nullptr;
    QCheckBox* cbNConf = nullptr;
    QCheckBox* cbAreaSombra = nullptr;
    QCheckBox* cbPontosApoio = nullptr;
    QCheckBox* cbRaioBusca = nullptr;
    QCheckBox* cbAlvos = nullptr;
    QCheckBox* cbAlvosViagem = nullptr;
    QCheckBox* cbCidades = nullptr;
    // legends of the route-deviation reports
    QLabel* lbNConfRetorno = nullptr;
    QLabel* lbNConfDesvio = nullptr;
    // vehicle page: the context
    QLineEdit* edRastreador = nullptr;
    QLineEdit* edSituacao = nullptr;
    QLineEdit* edEmpRastrea = nullptr;
    QLineEdit* edCpfMot1 = nullptr;
    QLineEdit* edCpfMot2 = nullptr;
    QLineEdit* edDtIni = nullptr;
    QLineEdit* edDtFim = nullptr;
    QLineEdit* edLatitude = nullptr;
    QLineEdit* edLongitude = nullptr;
    QLineEdit* edDistancia = nullptr;
    QLineEdit* edLimite = nullptr;
    QLabel* lbLegendaApoio = nullptr;

    // Base layers of the map folder and the working tables, top first in the viewport.
    kdv::carto::TCGFTable* cgfAS = nullptr;
    kdv::carto::TCGFTable* cgfUFs = nullptr;
    kdv::carto::TCGFTable* cgfRodovias = nullptr;
    kdv::carto::TCGFTable* cgfLabel = nullptr;
    kdv::carto::TCGFTable* cgfLbPApoio = nullptr;
    kdv::carto::TCGFTable* cgfLbAreaSombra = nullptr;
    kdv::carto::TCGFTable* cgfLbAlvos = nullptr;
    kdv::carto::TCGFTable* cgfLbAlvosViagem = nullptr;
    kdv::carto::TCGFTable* cgfRota = nullptr;
    kdv::carto::TCGFTable* cgfApoioRota = nullptr;
    kdv::carto::TCGFTable* cgfNConf = nullptr;
    kdv::carto::TCGFTable* cgfPosicoes = nullptr;
    kdv::carto::TCGFTable* cgfPApoio = nullptr;
    kdv::carto::TCGFTable* cgfPApoioViagem = nullptr;
    kdv::carto::TCGFTable* cgfPApoioCliente = nullptr;
    kdv::carto::TCGFTable* cgfPApoioGeral = nullptr;
    kdv::carto::TCGFTable* cgfRaioBusca = nullptr;
    kdv::carto::TCGFTable* cgfAlvos = nullptr;
    kdv::carto::TCGFTable* cgfAlvosViagem = nullptr;
    kdv::carto::TCGFTable* cgfAreaSombra = nullptr;
    kdv::carto::TCGFTable* cgfAreaRisco = nullptr;
    kdv::carto::TCGFTable* cgfCid = nullptr;

    // Route, its support and reference points, their labels, positions, route-deviation
    // reports, support points around the vehicle (with the flag; else by kind) and cities.
    kdv::maps::vector::TControlMapa* cmRota = nullptr;
    kdv::maps::vector::TControlMapa* cmApoioRota = nullptr;
    kdv::maps::vector::TControlMapa* cmLabel = nullptr;
    kdv::maps::vector::TControlMapa* cmPosicoes = nullptr;
    kdv::maps::vector::TControlMapa* cmNConf = nullptr;
    kdv::maps::vector::TControlMapa* cmPApoio = nullptr;
    kdv::maps::vector::TControlMapa* cmPApoioViagem = nullptr;
    kdv::maps::vector::TControlMapa* cmPApoioCliente = nullptr;
    kdv::maps::vector::TControlMapa* cmPApoioGeral = nullptr;
    kdv::maps::vector::TControlMapa* cmLbPApoio = nullptr;
    kdv::maps::vector::TControlMapa* cmCid = nullptr;

    // The point the map was last centred on by the loads.
    kdv::carto::TFloatPoint Centro{};

private:
    void montaTela();
    QWidget* montaOpcoes();
    QWidget* montaVeiculo();
    void montaTabelas();
    void configuraViewport();
    void abreArquivos();
    void carregaCidades();
    void mostraContexto();
    // The layers each option box switches, set to the boxes.
    void aplicaOpcoes();
    void esvazia(kdv::carto::TCGFTable* tabela);
    void mostraCamada(kdv::carto::TCGFTable* tabela, bool visivel);
    void centraEm(double longitude, double latitude);
    // The last known position of the monitoring as one point; false when there is none.
    bool ultimaPosicaoConhecida(int cdMonit);

    QString pasta_;
};
