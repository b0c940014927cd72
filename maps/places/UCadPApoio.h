#pragma once
// Support-point register: fuel stations, police posts and other places along the roads, with
// address, coordinates placed on the web map, situation of verification, contacts, services and
// photos. A saved point goes into the route stretches that pass near it and can be made a
// delivery recipient of a customer.

#include <QString>

#include "maps/places/CadastroLugar.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QWidget;
class TframeGoogleMap;

namespace kdv::controls {
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMaskEdit;
class DBMemo;
class DBRadioGroup;
}  // namespace kdv::controls

namespace kdv::maps {
class CoordenadaEdit;
class LogUtilizacaoMapa;
}  // namespace kdv::maps

class TfrmCadPApoio : public TfrmCadLugar {
    Q_OBJECT
    // Set by an opener that shows one point, with FlModo "C".
    Q_PROPERTY(int CdApoioConsulta MEMBER CdApoioConsulta)
    // Set by an opener that shows the window as a window of its own (CreateExterno).
    Q_PROPERTY(bool Externo MEMBER Externo)
public:
    explicit TfrmCadPApoio(QWidget* owner = nullptr);
    // Externo: opened by a window of its own (not as an MDI child); the activation then neither
    // maximises the window nor moves the focus.
    static TfrmCadPApoio* CreateExterno(QWidget* owner, bool Externo);

    int CdApoioConsulta = 0;
    bool Externo = false;
    int TipoApoioInicial = 0;
    int SituacaoInicial = 1;
    int IdAberturaMapa() const;

    // --- "Dados Gerais"
    QTabWidget* pgDados;
    QWidget* tsDadosGerais;
    QWidget* tsEndereco;
    QWidget* tsContatos;
    QWidget* tsServicos;
    QWidget* tsFoto;
    QLabel* lbCodigo;
    kdv::controls::DBEdit* dfFantasia;
    kdv::controls::DBEdit* dfRazaoSoc;
    kdv::controls::DBMaskEdit* dfCGC;
    kdv::controls::DBRadioGroup* rgSituacao;
    kdv::controls::DBLookupComboBox* cbTipo;
    kdv::controls::DBLookupComboBox* cbBandeira;
    kdv::controls::DBLookupComboBox* cbNota;
    kdv::controls::DBLookupComboBox* cbOpLevant;
    kdv::controls::DBEdit* dfDtLevant;
    kdv::controls::DBCheckBox* cbTemPC;
    kdv::controls::DBCheckBox* cbInternet;
    kdv::controls::DBMemo* mmObs;
    QLabel* lbDtIncl;
    QLabel* lbDtAlter;
    // --- "Endereço"
    kdv::controls::DBEdit* dfRua;
    kdv::controls::DBEdit* dfNum;
    kdv::controls::DBEdit* dfCompl;
    kdv::controls::DBEdit* dfBairro;
    kdv::controls::DBMaskEdit* dfCEP;
    kdv::controls::DBLookupComboBox* cbCidade;
    QLabel* lbDDD;
    kdv::maps::CoordenadaEdit* strCalcLat;
    kdv::maps::CoordenadaEdit* strCalcLong;
    kdv::controls::DBLookupComboBox* cbRodovia;
    kdv::controls::DBEdit* dfKm;
    kdv::controls::DBLookupComboBox* cbPista;
    kdv::controls::DBLookupComboBox* cbSentido;
    kdv::controls::DBMaskEdit* dfFone1;
    kdv::controls::DBEdit* dfSetorFone1;
    kdv::controls::DBMaskEdit* dfFone2;
    kdv::controls::DBEdit* dfSetorFone2;
    kdv::controls::DBMaskEdit* dfFax;
    kdv::controls::DBEdit* dfEmail;
    kdv::controls::DBEdit* dfHomePage;
    kdv::controls::DBEdit* dfRadio;
    // --- children, with cached updates
    kdv::data::DataSet* qryContatos;
    kdv::data::DataSet* qryServicos;
    kdv::data::DataSet* qryFotos;
    kdv::controls::DBGrid* grdContatos;
    kdv::controls::DBGrid* grdServicos;
    kdv::controls::DBGrid* grdFotos;
    QPushButton* btnAddContato;
    QPushButton* btnDelContato;
    QPushButton* btnAddServico;
    QPushButton* btnDelServico;
    QPushButton* btnAddFoto;
    QPushButton* btnDelFoto;
    QPushButton* btnEscolheFoto;  // the "..." of the description column
    QLabel* imgFoto;
    QCheckBox* cbProporcional;  // "Encaixar proporcional?"
    // --- map and actions
    TframeGoogleMap* frameGoogleMap1;
    QPushButton* btnVerMapa;
    QPushButton* btnClientes;
    QPushButton* btnExpAutotrac;
    QPushButton* btnCopiarDados;
    QPushButton* btnTornarDestinatario;
    // --- making the point a customer's recipient
    QGroupBox* pnDestinatario;
    kdv::controls::DBLookupComboBox* cbClienteDest;
    QGroupBox* gbJanelaEntrega;
    QTimeEdit* edHoraInicio;
    QTimeEdit* edHoraFim;
    QCheckBox* cbCentroDistribuicao;
    QPushButton* btnImportar;
    QPushButton* btnSairDest;
    kdv::data::DataSet* qryClientes;

    void FormCreate() override;
    void Inicializa() override;
    void FormActivate() override;
    bool PostRegistro() override;
    bool pbPesquisaClick() override;
    void pbNovoClick() override;
    void pbSalvaClick() override;
    void pbExcluiClick() override;

    bool ValidaCampos();
    bool VerificaDireitoTipo();
    void MostraPontoNoMapa();
    void ReiniciaMapa();
    // The map clicked at the point while the record is being edited or inserted.
    void OnMapaClick(double Latitude, double Longitude);
    // A coordinate text dropped on a coordinate edit: `origem` names the frame's text it came
    // from (empty for any other source). False when the drop is refused.
    bool SoltaCoordenada(kdv::maps::CoordenadaEdit* destino, const QString& origem,
                         const QString& texto);
    // The photo file for the current photo row (the "..." button).
    void EscolheFoto();
    void CopiaDados();
    void TornaDestinatario();
    void ImportaDestinatario();
    void SaiDestinatario();
    bool InsereEmTrechos(int CdApoio, double Latitude, double Longitude);
    QStringList TrechosProximos(double Latitude, double Longitude);

protected:
    int codigoConsulta() const override { return CdApoioConsulta; }
    void leConsulta(int codigo) override;
    TfrmPesqM2* criaPesquisa() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void mudouRegistro();
    void leFilhos();
    void mostraFoto();
    void mostraDestinatario(bool mostrar);
    void clienteEscolhido();
    void filhoAlterado();
    bool editando() const;

    kdv::maps::LogUtilizacaoMapa* logMapa_;
    QTimer* tmMapaInicial_;
    bool lendoFilhos_ = false;
};
