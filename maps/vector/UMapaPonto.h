#pragma once
// TfrmMapaPonto ("Mapa"): a target's area on the vector map of South America, with the states,
// the roads (named and styled by their attribute tables when zoomed in), the cities with their
// names, and a city's street map. Opened for a preview: created, given the target's circle and
// view, then shown modally by MostrarMapa.

#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

#include "carto/core/Canvas.h"
#include "carto/core/FloatGeom.h"
#include "maps/vector/UFrmBaseKelvora.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kdv::carto {
class TCGFTable;
class TGraphicViewport;
class TSpatialObjE2;
}  // namespace kdv::carto

namespace kdv::controls {
class DBLookupComboBox;
}

namespace kdv::data {
class DataSet;
}

namespace kdv::maps::vector {

class DbfTable;
class TControlMapa;

// The pen mode an area's code selects: 1 to 7 give modes 0 to 6, 8 and 10 give 7, 9 gives 8,
// 11 to 16 give 10 to 15; any other code draws in copy mode.
int ModoCanetaDoCodigo(int codigo);
// A colour from its red, green and blue.
carto::TColor RGB(int r, int g, int b);

// Road names and the road styles by lanes and pavement are shown up to this view width.
inline constexpr double kLarguraNomesRodovias = 0.6;
// The size of the default view (degrees).
inline constexpr double kVistaPadraoLargura = 0.091;
inline constexpr double kVistaPadraoAltura = 0.052;
// The street map of a city is drawn within these view widths.
inline constexpr double kLarguraRuasMin = 0.0001;
inline constexpr double kLarguraRuasMax = 0.1;

class TfrmMapaPonto : public TfrmBaseKelvora {
    Q_OBJECT
public:
    explicit TfrmMapaPonto(QWidget* owner = nullptr);
    ~TfrmMapaPonto() override;

    void FormCreate() override;

    // The opener's steps, in this order.
    void AddTargetArea(int codigoModo, int corCaneta, double longitude, double latitude,
                       double raioMetros, int corPincel);
    void SetDefaultView();
    void CenterOn(double longitude, double latitude);
    int MostrarMapa();

    // The view width that the view being drawn has (map units).
    double LarguraVista() const;

    carto::TGraphicViewport* gv = nullptr;
    // Layers from the bottom up.
    carto::TCGFTable* cgfAS = nullptr;
    carto::TCGFTable* cgfASRodovias = nullptr;
    carto::TCGFTable* cgfUFs = nullptr;
    carto::TCGFTable* cgfPonto = nullptr;
    carto::TCGFTable* cgfMapaCidade = nullptr;
    carto::TCGFTable* cgfRodovias = nullptr;
    carto::TCGFTable* cgfCid = nullptr;
    carto::TCGFTable* cgfRodo = nullptr;
    carto::TCGFTable* cgflbRodovias = nullptr;
    carto::TCGFTable* cgfLbCid = nullptr;
    carto::TCGFTable* cgflbTmp = nullptr;
    carto::TCGFTable* cgfLabel = nullptr;

    DbfTable* tbAS = nullptr;
    DbfTable* tbRodovias = nullptr;
    DbfTable* tbASRodovias = nullptr;
    DbfTable* tbRuas = nullptr;
    data::DataSet* qryCidades = nullptr;
    data::DataSet* qryMapaCidade = nullptr;

    TControlMapa* cm = nullptr;
    TControlMapa* cmCid = nullptr;
    TControlMapa* cmlbCid = nullptr;
    // Receives the labels of the information clicks (the information-label layer).
    TControlMapa* cmTmp = nullptr;

    QToolButton* btGeral = nullptr;
    QToolButton* btZoomMais = nullptr;
    QToolButton* btZoomMenos = nullptr;
    QToolButton* btMover = nullptr;
    QToolButton* btInfo = nullptr;
    QToolButton* btRegua = nullptr;
    QToolButton* btLimpaLabels = nullptr;
    QToolButton* btLocalizaCoordenada = nullptr;
    QCheckBox* cbRodovias = nullptr;
    QCheckBox* cbCidades = nullptr;
    QCheckBox* cbNomeCidades = nullptr;
    controls::DBLookupComboBox* cbPesqCidade = nullptr;
    QPushButton* btPesqCidade = nullptr;
    controls::DBLookupComboBox* cbMapaCidade = nullptr;
    QPushButton* btMapaCidade = nullptr;
    QLineEdit* edPosicao = nullptr;
    QLabel* lbZoom = nullptr;
    QLabel* lbRegua = nullptr;
    QPushButton* btFechar = nullptr;
    QMenu* pmMapa = nullptr;

    // The map point under the mouse, where information labels go.
    carto::TFloatPoint PontoMouse;

private:
    void montaTela();
    void montaTabelas();
    void configuraViewport();
    void configuraControles();
    void abreArquivos();
    void carregaAtributos();
    // View handlers.
    void antesDoDesenho();
    void depoisDoDesenho();
    void vistaMudou();
    void geraRotulos();
    void estiloObjeto(carto::TCGFTable* tabela, int id, std::unique_ptr<carto::TSpatialObjE2>& obj);
    // Controls.
    void geralDoMapa();
    void fechar();
    void cidadesClick();
    void nomeCidadesClick();
    void rodoviasClick();
    void pesquisaCidade();
    void mapaCidadeClick();
    void carregaCidades();
    void localizaCoordenada();
    void limpaLabelsInformacao();
    // While hidden the viewport draws nothing: the view is the request as it stands.
    void vistaSemTela();
    void esvazia(carto::TCGFTable* tabela);
    void poeCamada(carto::TCGFTable* tabela, bool visivel, bool selecionavel, bool editavel,
                   bool consultavel);
    int indiceCamada(carto::TCGFTable* tabela) const;
    QString arquivoMapa(const QString& nome) const;

    QString pasta_;
    QTemporaryDir pastaPonto_;
    // Attributes read once per object id from the attribute tables.
    QHash<int, carto::TColor> corPais_;       // C_OBJ -> colour, the countries with one
    QHash<int, std::uint8_t> estiloRodovia_;  // C_OBJ -> kPistaDupla | kPavimentada
    static constexpr std::uint8_t kPistaDupla = 1;
    static constexpr std::uint8_t kPavimentada = 2;
    // The view width of the pass being drawn, the view last labelled and whether the road
    // layers label themselves.
    double larguraDesenho_ = 0;
    carto::TFloatRect vistaRotulada_{};
    bool rotulosLigados_ = false;
    bool rotulosPendentes_ = false;
};

}  // namespace kdv::maps::vector
