/*
 * Builds a map window that stacks its tables as layers of one viewport and routes the viewport's
 * events to the controllers that draw and edit on them. The constructor creates widgets, tables
 * and layer settings; FormCreate then opens the map files and loads colours and road styles into
 * hashes keyed by object number. An opener can add target areas and set or centre the view before
 * MostrarMapa runs the window modally. Layers are found through their table, so a table must be in
 * the viewport's list before its state is touched.
 */
#include "maps/vector/UMapaPonto.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "carto/core/CgfTable.h"
#include "carto/paint/QtTextMeasurer.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/NumberText.h"
#include "core/lib/Parametros.h"
#include "core/lib/UCoordenadas.h"
#include "maps/vector/BarraMapa.h"
#include "maps/vector/DbfTable.h"
#include "maps/vector/UControlMapa.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/CursorEspera.h"

namespace kdv::maps::vector {

using carto::TCGFTable;
using carto::TColor;

namespace {

// The selection colour (lime) and the pale cyan behind the map.
constexpr TColor kCorSelecao = 0x00FF00;
// Colours hold blue in the high byte, green in the middle and red in the low one: 16776176 is
// 0xFFFBF0, that is blue 255, green 251, red 240.
constexpr TColor kCorFundo = 16776176;
// The information-tip colour of the system, behind the road names.
constexpr TColor kCorDica = TColor(0x80000018u);

// Degrees of half the side of a target's square per metre of radius.
constexpr double kGrausPorMetro = 4.717693236718e-6 * 2;

// The request of the default view: 0.091 by 0.052 degrees.
const carto::TFloatRect kVistaPadrao{-0.118, 0.007, -0.027, -0.045};

// The city-name and route-label layers are drawn up to this view width.
constexpr double kLarguraNomesCidades = 4.0;

// The inner join leaves out a map whose CDCID has no row in CIDADE, and a city with several maps
// appears once for each of them.
const QString kSqlMapasCidade = QStringLiteral(
    "SELECT M.CDCID, M.MAPA, C.DSNOMECID, C.VLLAT, C.VLLONG FROM CIDADEMAPAS M "
    "INNER JOIN CIDADE C ON C.CDCID = M.CDCID ORDER BY C.DSNOMECID");
const QString kSqlCidades = QStringLiteral(
    "SELECT C.CDCID, C.DSNOMECID, E.DSSIGLAUF, C.VLLAT, C.VLLONG FROM CIDADE C "
    "INNER JOIN ESTADO E ON E.CDUF = C.CDUF ORDER BY C.DSNOMECID, E.DSSIGLAUF");

}  // namespace

// The parts must be 0 to 255, as a larger one would run into the next colour. RGB(199, 208, 201)
// gives 0xC9D0C7.
TColor RGB(int r, int g, int b) {
    return TColor(r | (g << 8) | (b << 16));
}

// Codes 1 to 7 and 11 to 16 are the mode number plus one: 1 gives 0, 7 gives 6, 11 gives 10 and 16
// gives 15. The three between are named one by one, 8 and 10 sharing a mode. A code outside 1 to
// 16, zero included, means plain copy.
int ModoCanetaDoCodigo(int codigo) {
    if (codigo >= 1 && codigo <= 7)
        return codigo - 1;
    if (codigo == 8 || codigo == 10)
        return carto::pmMaskPenNot;
    if (codigo == 9)
        return carto::pmMergeNotPen;
    if (codigo >= 11 && codigo <= 16)
        return codigo - 1;
    return carto::pmCopy;
}

// The order of the building steps matters: montaTabelas hands the gv made by montaTela to the
// controllers, and configuraViewport stacks the tables made by montaTabelas. The map files are
// opened later, in FormCreate.
TfrmMapaPonto::TfrmMapaPonto(QWidget* owner) : TfrmBaseKelvora(owner) {
    setObjectName(QStringLiteral("frmMapaPonto"));
    // Road names are placed by the size of their text on the screen.
    carto::InstallQtTextMeasurer();
    setWindowTitle(QStringLiteral("Mapa"));
    setPosition(Position::ScreenCenter);
    resize(820, 660);
    montaTela();
    montaTabelas();
    configuraViewport();
    configuraControles();
}

// A deleted child leaves its parent's list, so QObject does not delete gv a second time when it
// goes on to destroy the remaining children.
TfrmMapaPonto::~TfrmMapaPonto() {
    // The viewport goes before the tables it shows.
    delete gv;
    gv = nullptr;
}

void TfrmMapaPonto::montaTela() {
    auto* coluna = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    const BarraMapa ferramentas = CriaBarraMapa(this);
    btGeral = ferramentas.btGeral;
    btZoomMais = ferramentas.btZoomMais;
    btZoomMenos = ferramentas.btZoomMenos;
    btMover = ferramentas.btMover;
    btInfo = ferramentas.btInfo;
    btRegua = ferramentas.btRegua;
    btLimpaLabels = ferramentas.btLimpaLabels;
    btLocalizaCoordenada = BotaoBarra(this, "btLocalizaCoordenada", QStringLiteral("Coordenada"),
                                      QStringLiteral("Localiza Coordenada"));
    for (QToolButton* b : {btGeral, btZoomMais, btZoomMenos, btMover, btInfo, btRegua,
                           btLimpaLabels, btLocalizaCoordenada})
        barra->addWidget(b);
    barra->addStretch();
    edPosicao = new QLineEdit(this);
    edPosicao->setObjectName(QStringLiteral("edPosicao"));
    edPosicao->setReadOnly(true);
    edPosicao->setMinimumWidth(170);
    barra->addWidget(edPosicao);
    coluna->addLayout(barra);

    auto* painel = new QHBoxLayout;
    cbRodovias = new QCheckBox(QStringLiteral("Rodovias"), this);
    cbRodovias->setObjectName(QStringLiteral("cbRodovias"));
    cbCidades = new QCheckBox(QStringLiteral("Cidades"), this);
    cbCidades->setObjectName(QStringLiteral("cbCidades"));
    cbNomeCidades = new QCheckBox(QStringLiteral("Nome Cidades"), this);
    cbNomeCidades->setObjectName(QStringLiteral("cbNomeCidades"));
    cbPesqCidade = new controls::DBLookupComboBox(this);
    cbPesqCidade->setObjectName(QStringLiteral("cbPesqCidade"));
    cbPesqCidade->setMinimumWidth(150);
    btPesqCidade = new QPushButton(QStringLiteral("Localiza"), this);
    btPesqCidade->setObjectName(QStringLiteral("btPesqCidade"));
    cbMapaCidade = new controls::DBLookupComboBox(this);
    cbMapaCidade->setObjectName(QStringLiteral("cbMapaCidade"));
    cbMapaCidade->setMinimumWidth(120);
    cbMapaCidade->setClearKey(Qt::Key_Delete);
    btMapaCidade = new QPushButton(QStringLiteral("Abre"), this);
    btMapaCidade->setObjectName(QStringLiteral("btMapaCidade"));
    // The casts give the braced list a single element type; the range loop cannot deduce one from
    // a mix of widget classes.
    for (QWidget* w : {static_cast<QWidget*>(cbRodovias), static_cast<QWidget*>(cbCidades),
                       static_cast<QWidget*>(cbNomeCidades), static_cast<QWidget*>(cbPesqCidade),
                       static_cast<QWidget*>(btPesqCidade)})
        painel->addWidget(w);
    painel->addSpacing(12);
    painel->addWidget(new QLabel(QStringLiteral("Mapa da Cidade:"), this));
    painel->addWidget(cbMapaCidade);
    painel->addWidget(btMapaCidade);
    painel->addStretch();
    coluna->addLayout(painel);

    gv = new carto::TGraphicViewport(this);
    gv->setObjectName(QStringLiteral("gv"));
    gv->setMinimumSize(400, 300);
    coluna->addWidget(gv, 1);

    auto* rodape = new QHBoxLayout;
    lbZoom = new QLabel(this);
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    // Set while the view is drawn, when the layout no longer adjusts to it.
    lbZoom->setMinimumWidth(300);
    lbRegua = new QLabel(this);
    lbRegua->setObjectName(QStringLiteral("lbRegua"));
    lbRegua->setMinimumWidth(120);
    btFechar = forms::newButton(this, "btFechar", QStringLiteral("&Fechar"), "");
    rodape->addWidget(lbZoom);
    rodape->addSpacing(24);
    rodape->addWidget(lbRegua);
    rodape->addStretch();
    rodape->addWidget(btFechar);
    coluna->addLayout(rodape);

    pmMapa = new QMenu(this);
    pmMapa->setObjectName(QStringLiteral("pmMapa"));
}

// Creates tables, data sets and controllers and sets their styles; disk locations and table names
// come later, in FormCreate. Of the tables made by TabelaMapa, cgfPonto alone is left writable,
// because AddTargetArea draws into it.
void TfrmMapaPonto::montaTabelas() {
    cgfAS = TabelaMapa(this, "cgfAS").release();
    cgfASRodovias = TabelaMapa(this, "cgfASRodovias").release();
    cgfUFs = TabelaMapa(this, "cgfUFs").release();
    cgfPonto = TabelaMapa(this, "cgfPonto").release();
    cgfPonto->setReadOnly(false);
    cgfPonto->setDescription(QStringLiteral("Tabela dos pontos de sombra e alvo"));
    cgfPonto->setCacheGraphic(true);
    cgfPonto->setCacheIndex(true);
    cgfPonto->setCacheCustomPoints(true);
    cgfMapaCidade = TabelaMapa(this, "cgfMapaCidade").release();
    cgfRodovias = TabelaMapa(this, "cgfRodovias").release();
    cgfRodovias->PointWidth = 2;
    cgfCid = TabelaMemoria(this, "cgfCid");
    cgfRodo = TabelaMemoria(this, "cgfRodo");
    cgflbRodovias = TabelaMemoria(this, "cgflbRodovias");
    cgfLbCid = TabelaMemoria(this, "cgfLbCid");
    cgflbTmp = TabelaMemoria(this, "cgflbTmp");
    cgfLabel = TabelaMemoria(this, "cgfLabel");
    cgfLabel->PointWidth = 1;
    for (TCGFTable* t : {cgfAS, cgfASRodovias, cgfUFs, cgfMapaCidade, cgfRodovias})
        t->setReadOnly(true);

    auto dbf = [this](const char* nome) {
        auto* t = new DbfTable(this);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    tbAS = dbf("tbAS");
    tbRodovias = dbf("tbRodovias");
    tbASRodovias = dbf("tbASRodovias");
    tbRuas = dbf("tbRuas");
    qryCidades = new data::DataSet(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    qryCidades->setObjectName(QStringLiteral("qryCidades"));
    qryCidades->setSql(kSqlCidades);
    qryMapaCidade =
        new data::DataSet(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    qryMapaCidade->setObjectName(QStringLiteral("qryMapaCidade"));
    qryMapaCidade->setSql(kSqlMapasCidade);

    // Ties a controller to a work table of its own, all on the same viewport. That table is where
    // its InserePonto and InsereTexto write, so each kind of content can be shown or hidden apart.
    auto controle = [this](const char* nome, TCGFTable* trabalho) {
        auto* c = new TControlMapa(this);
        c->setObjectName(QLatin1String(nome));
        c->ObjMapa = gv;
        c->LayerTrab().Layer = trabalho;
        return c;
    };
    cmTmp = controle("cmTmp", cgflbTmp);
    cmlbCid = controle("cmlbCid", cgfLbCid);
    cmCid = controle("cmCid", cgfCid);
    cm = controle("cm", cgfRodo);
    cm->LayerAS = cgfAS;
    cm->LayerASRodovias = cgfASRodovias;
    cm->LayerUFs = cgfUFs;
    cm->LayerRodovias = cgfRodovias;
    cm->LayerRuas = cgfMapaCidade;
    cm->QryRodovia = tbRodovias;
    cm->QryASRodovia = tbASRodovias;
    cm->QryRuas = tbRuas;
    cm->CmTemp = cmTmp;

    // The route: blue lines, yellow points; the five stretch colours.
    cm->LayerTrab().LinhaStyle.Color = 0xFF0000;
    cm->LayerTrab().LinhaStyle.Style = carto::psSolid;
    cm->LayerTrab().PontoInfo.shape = 1;
    cm->LayerTrab().PontoInfo.Size = 8;
    cm->LayerTrab().PontoStyle.PenColor = 0xFF0000;
    cm->LayerTrab().PontoStyle.PenWidth = 1;
    cm->LayerTrab().PontoStyle.PenMode = carto::pmCopy;
    cm->LayerTrab().PontoStyle.BrushColor = 0x00FFFF;
    cm->PontoAlt().PontoInfo.shape = 3;
    cm->PontoAlt().PontoInfo.Size = 8;
    TCoresTrechos& trechos = cm->CoresTrecho();
    // The arrays let one loop fill the five numbered styles, index 0 being stretch colour 1. With
    // red in the low byte, the colours are blue, green, red, purple and olive in turn.
    TLinhaStyle* linhas[5] = {&trechos.LinhaStyle1, &trechos.LinhaStyle2, &trechos.LinhaStyle3,
                              &trechos.LinhaStyle4, &trechos.LinhaStyle5};
    TObjInfo* pontos[5] = {&trechos.PontoStyle1, &trechos.PontoStyle2, &trechos.PontoStyle3,
                           &trechos.PontoStyle4, &trechos.PontoStyle5};
    const TColor cores[5] = {0xFF0000, 0x008000, 0x0000FF, 0x800080, 0x008080};
    for (int i = 0; i < 5; ++i) {
        linhas[i]->Color = cores[i];
        pontos[i]->PenColor = cores[i];
        pontos[i]->PenWidth = 1;
        pontos[i]->PenMode = carto::pmCopy;
        pontos[i]->BrushColor = carto::clWhite;
    }
    trechos.PontoIniTrecho.shape = 2;
    trechos.PontoIniTrecho.Size = 10;
    trechos.PontoFimTrecho.shape = 4;
    trechos.PontoFimTrecho.Size = 10;
    // Cities: small red dots; their names and the information labels in black on white or on
    // pale yellow.
    cmCid->LayerTrab().PontoInfo.shape = 1;
    cmCid->LayerTrab().PontoInfo.Size = 6;
    cmCid->LayerTrab().PontoStyle.PenColor = 0x000080;
    cmCid->LayerTrab().PontoStyle.PenWidth = 1;
    cmCid->LayerTrab().PontoStyle.PenMode = carto::pmCopy;
    cmCid->LayerTrab().PontoStyle.BrushColor = carto::clRed;
    // InsereTexto takes the pen colour for the letters and passes the brush colour along with
    // them, so for these two controllers the point style serves as a text style.
    cmlbCid->LayerTrab().PontoStyle.PenColor = carto::clBlack;
    cmlbCid->LayerTrab().PontoStyle.BrushColor = carto::clWhite;
    cmTmp->LayerTrab().PontoStyle.PenColor = 0x800000;
    cmTmp->LayerTrab().PontoStyle.BrushColor = 0xC0FFFF;
}

void TfrmMapaPonto::configuraViewport() {
    gv->SetSelectColor(kCorSelecao);
    gv->SetSelectStyle(carto::bsDiagCross);
    gv->SetBackgroundColor(kCorFundo);
    gv->ZoomFactor = 10;
    gv->SetMoveDelay(500);

    // Top first: the list's index 0 is the top layer.
    for (TCGFTable* t : {cgfLabel, cgflbTmp, cgfLbCid, cgflbRodovias, cgfRodo, cgfCid, cgfRodovias,
                         cgfMapaCidade, cgfPonto, cgfUFs, cgfASRodovias, cgfAS})
        gv->Layers().AddLayer(t);
    // The flags are visible, selectable, editable and queryable. The layers have to be in the list
    // by now, since poeCamada looks them up by table. cgfRodo is the one editable layer; roads and
    // cities start hidden, and MostrarMapa turns them on.
    poeCamada(cgfAS, true, false, false, false);
    poeCamada(cgfASRodovias, false, false, false, false);
    poeCamada(cgfUFs, true, false, false, false);
    poeCamada(cgfPonto, true, true, false, true);
    poeCamada(cgfMapaCidade, true, false, false, true);
    poeCamada(cgfRodovias, false, false, false, false);
    poeCamada(cgfCid, false, false, false, false);
    poeCamada(cgfRodo, true, true, true, true);
    poeCamada(cgflbRodovias, true, false, false, false);
    poeCamada(cgfLbCid, false, false, false, false);
    poeCamada(cgflbTmp, true, false, false, true);
    poeCamada(cgfLabel, false, false, false, false);
    for (TCGFTable* t : {cgfLbCid, cgfLabel}) {
        auto& estado = gv->Layers().GetItem(indiceCamada(t))->State();
        estado.MinViewWidth = 0;
        estado.MaxViewWidth = kLarguraNomesCidades;
        estado.SetZoomLimited(true);
    }

    // Road names: centred on the road, on the info-tip colour, into the road-name layer.
    for (TCGFTable* t : {cgfRodovias, cgfASRodovias}) {
        carto::TAutoLabelParams& p = gv->Layers().GetItem(indiceCamada(t))->AutoLabelParams;
        p.Font.Name = QStringLiteral("Arial");
        p.Font.Height = -11;  // 8 points
        p.Font.Color = carto::clBlack;
        p.Brush = carto::CanvasBrush{kCorDica, carto::bsSolid};
        p.HorzAlign = 1;
        p.VertAlign = 1;
        // This is a position, not a table: it holds as long as the layer list keeps its order, so
        // a layer added above or moved later would send the road names elsewhere.
        p.LabelLayer = indiceCamada(cgflbRodovias);
        // Each road layer gets its own handler with t captured, as the two attribute tables name
        // their column differently. The text stays empty for a view that is too wide, a closed
        // table, a missing column or an object without a row.
        p.OnGetLabelText = [this, t](int, QString& texto, int id) {
            texto.clear();
            if (LarguraVista() > kLarguraNomesRodovias)
                return;
            DbfTable* nomes = t == cgfRodovias ? tbRodovias : tbASRodovias;
            const QString campo =
                t == cgfRodovias ? QStringLiteral("RODOVIA1") : QStringLiteral("RODOVIA");
            if (!nomes->Active() || !nomes->HasField(campo))
                return;
            if (const auto linha = nomes->RowOfObject(id))
                texto = nomes->Text(*linha, campo);
        };
    }
    // One styling step serves these five tables, and the captured t tells it which one is being
    // drawn. The object comes as a reference to its owning pointer, so the step can replace it as
    // well as change it.
    for (TCGFTable* t : {cgfAS, cgfASRodovias, cgfUFs, cgfRodovias, cgfRodo})
        t->OnPreDrawObject = [this, t](carto::TGraphicTable*, int id,
                                       std::unique_ptr<carto::TSpatialObjE2>& obj) {
            estiloObjeto(t, id, obj);
        };

    gv->OnPreRedraw = [this](carto::TGraphicViewport*, carto::Canvas&) { antesDoDesenho(); };
    gv->OnPostRedraw = [this](carto::TGraphicViewport*, carto::Canvas&) { depoisDoDesenho(); };
    gv->Display().OnViewChange = [this](carto::TViewportParameters*, carto::Canvas*) {
        vistaMudou();
    };
    gv->OnMouseMove = [this](carto::TGraphicViewport*, Qt::KeyboardModifiers, int, int, double x,
                             double y) {
        // Kept because OnInfoClick gets no coordinates: it passes this last mouse position on to
        // MostraNomeVia.
        PontoMouse = {x, y};
        edPosicao->setText(GrausParaLatitude(y) + QStringLiteral("/") + GrausParaLongitude(x));
    };
    gv->OnInfoClick = [this](carto::TGraphicViewport*, carto::TGraphicTable*& table, int id) {
        QString nome;
        cm->MostraNomeVia(table, id, nome, PontoMouse);
    };
    gv->OnPreCreatePoint = [this](carto::TGraphicViewport*, carto::TGraphicTable*&, double& x,
                                  double& y, std::int16_t&, carto::TColor&, std::int16_t&,
                                  bool& cancel) {
        // Cancelling stops the viewport's own point; otherwise the click would leave a second one
        // beside the point that IniciaTrecho draws in the work table.
        cancel = true;
        cm->IniciaTrecho(x, y);
    };
    gv->OnMouseUp = [this](carto::TGraphicViewport*, Qt::MouseButton botao, Qt::KeyboardModifiers,
                           int x, int y) {
        if (botao == Qt::RightButton)
            pmMapa->popup(gv->mapToGlobal(QPoint(x, y)));
    };
    gv->OnMeasureDistance = [](carto::TGraphicViewport*, carto::TFloatPoint a, carto::TFloatPoint b,
                               double& distancia) { distancia = TControlMapa::Distancia(a, b); };
    // A distance of zero or less leaves the last measurement on the label.
    gv->OnRulerChange = [this](carto::TGraphicViewport*, double distancia) {
        if (distancia > 0)
            lbRegua->setText(kdv::numberText(distancia) + QStringLiteral(" km"));
    };
}

void TfrmMapaPonto::FormCreate() {
    ui::CursorEspera espera;
    pasta_ = Parametros().value(QStringLiteral("LocalMapa"));
    // The target layer is this window's own: several windows and workstations share the map
    // folder, which may be read-only.
    if (!pastaPonto_.isValid())
        throw std::runtime_error(
            QStringLiteral("Pasta temporária: %1").arg(pastaPonto_.errorString()).toStdString());
    cgfPonto->setDiskLocation(pastaPonto_.filePath(QStringLiteral("ponto_tmp.cgf")));
    // The target table is made before the map files are tried. Its own failure is not caught here:
    // an invalid temporary folder throws to the caller, while a failure with the map folder ends
    // in a warning and a closing window.
    cgfPonto->CreateTable();
    try {
        abreArquivos();
    } catch (const std::exception&) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Aviso"),
                        QStringLiteral("Não foi possível acessar a pasta de Mapas, Verifique!!!"),
                        ui::MsgButton::Ok);
        closeForm();
        return;
    }
    carregaAtributos();
}

QString TfrmMapaPonto::arquivoMapa(const QString& nome) const {
    return pasta_ + QLatin1Char('\\') + nome;
}

void TfrmMapaPonto::abreArquivos() {
    // An empty folder is turned away first, as it would otherwise give paths at the root of the
    // drive, such as \ESTADOS_.CGF. FormCreate catches this exception like the other opening
    // failures.
    if (pasta_.trimmed().isEmpty())
        throw std::runtime_error("LocalMapa");
    cgfAS->setDiskLocation(arquivoMapa(QStringLiteral("AMERICADOSUL_.CGF")));
    cgfUFs->setDiskLocation(arquivoMapa(QStringLiteral("ESTADOS_.CGF")));
    cgfRodovias->setDiskLocation(arquivoMapa(QStringLiteral("RODOVIAS_.CGF")));
    cgfASRodovias->setDiskLocation(arquivoMapa(QStringLiteral("RODOVIASAS_.CGF")));
    tbAS->setTableName(arquivoMapa(QStringLiteral("AMERICADOSUL_.DBF")));
    tbRodovias->setTableName(arquivoMapa(QStringLiteral("RODOVIAS_.DBF")));
    tbASRodovias->setTableName(arquivoMapa(QStringLiteral("RODOVIASAS_.DBF")));
    tbAS->Open();
    tbRodovias->Open();
    tbASRodovias->Open();
    qryMapaCidade->open();
    for (TCGFTable* t : {cgfAS, cgfUFs, cgfRodovias, cgfASRodovias})
        t->Activate();
    cbMapaCidade->setListSource(qryMapaCidade, QStringLiteral("CDCID"),
                                QStringLiteral("DSNOMECID"));
}

// Reads the attribute tables once into hashes keyed by C_OBJ, so a style can be found by object
// number without scanning a table. Both hashes are cleared first, so a second call keeps no old
// rows; where a number repeats, the last row inserted stands.
void TfrmMapaPonto::carregaAtributos() {
    struct CorPais {
        const char* Nome;
        int R, G, B;
    };
    static const CorPais kCores[] = {
        {"Argentina", 199, 208, 201},      {"Bolivia", 207, 243, 217},
        {"Chile", 234, 241, 209},          {"Colombia", 232, 222, 219},
        {"Equador", 218, 224, 143},        {"Guiana", 251, 252, 199},
        {"Peru", 255, 203, 196},           {"Paraguai", 249, 230, 170},
        {"Suriname", 190, 223, 181},       {"Trinidad & Tobago", 162, 216, 219},
        {"Uruguai", 245, 192, 241},        {"Venezuela", 194, 203, 160},
        {"Guiana Francesa", 166, 179, 117}};
    QHash<QString, TColor> cores;
    for (const CorPais& c : kCores)
        cores.insert(QString::fromUtf8(c.Nome), RGB(c.R, c.G, c.B));

    const QString cObj = QStringLiteral("C_OBJ");
    corPais_.clear();
    if (tbAS->HasField(cObj) && tbAS->HasField(QStringLiteral("PAIS")))
        for (int r = 0; r < tbAS->RecordCount(); ++r) {
            // The name has to match the list exactly, letter case and accents included; a country
            // that is not in it gets no entry.
            const auto cor = cores.constFind(tbAS->Text(r, QStringLiteral("PAIS")));
            if (cor != cores.constEnd())
                corPais_.insert(tbAS->Text(r, cObj).toInt(), *cor);
        }
    estiloRodovia_.clear();
    const bool pista = tbRodovias->HasField(QStringLiteral("PISTA"));
    const bool pavimento = tbRodovias->HasField(QStringLiteral("PAVIMENTO"));
    if (tbRodovias->HasField(cObj) && (pista || pavimento))
        for (int r = 0; r < tbRodovias->RecordCount(); ++r) {
            // Two independent bits: a paved road with two carriageways has both, and a road with
            // neither is left out of the hash. A missing column just leaves its bit at 0.
            std::uint8_t estilo = 0;
            if (pista && tbRodovias->Text(r, QStringLiteral("PISTA")) == u"DUPLA")
                estilo |= kPistaDupla;
            if (pavimento && tbRodovias->Text(r, QStringLiteral("PAVIMENTO")) == u"PAVIMENTADA")
                estilo |= kPavimentada;
            if (estilo)
                estiloRodovia_.insert(tbRodovias->Text(r, cObj).toInt(), estilo);
        }
}

// ---- the opener's steps -----------------------------------------------------------------------

void TfrmMapaPonto::AddTargetArea(int codigoModo, int corCaneta, double longitude, double latitude,
                                  double raioMetros, int corPincel) {
    // A radius of 1000 metres gives about 0.00944 degrees, so the square round the target is about
    // 0.0189 degrees wide. The same half side serves longitude and latitude.
    const double meio = raioMetros * kGrausPorMetro;
    carto::TObjStyle estilo;
    estilo.PenColor = corCaneta;
    estilo.PenWidth = 1;
    estilo.PenStyle = carto::psSolid;
    estilo.BrushColor = corPincel;
    estilo.BrushStyle = carto::bsSolid;
    estilo.PenMode = std::uint8_t(ModoCanetaDoCodigo(codigoModo));
    // The box runs left, top, right, bottom. Latitude grows upwards, so the top is the latitude
    // plus half the side.
    cgfPonto->AddEllipse({longitude - meio, latitude + meio, longitude + meio, latitude - meio},
                         estilo);
    gv->Redraw();
}

void TfrmMapaPonto::SetDefaultView() {
    // This is a request, not yet an actual view: until the display has a size, LarguraVista works
    // from it and vistaSemTela can turn it into the actual view.
    gv->Display().SetRequested(kVistaPadrao);
    gv->Redraw();
}

void TfrmMapaPonto::CenterOn(double longitude, double latitude) {
    // Has to come first: an opener may centre the map before the window is shown, when the display
    // has a requested view but no actual one.
    vistaSemTela();
    gv->CenterOn({longitude, latitude});
}

void TfrmMapaPonto::vistaSemTela() {
    auto& d = gv->Display();
    // Acts in that early state alone; a viewport on screen, a view that already has a size or an
    // empty request is left untouched.
    if (!gv->isVisible() && !d.HasSize() && !d.RequestEmpty())
        d.SetActual(d.Requested(), nullptr);
}

int TfrmMapaPonto::MostrarMapa() {
    for (TCGFTable* t : {cgfUFs, cgfAS, cgfRodo})
        gv->Layers().GetItem(indiceCamada(t))->State().SetVisible(true);
    cbPesqCidade->setListSource(qryCidades, QStringLiteral("CDCID"), QStringLiteral("DSNOMECID"));
    cbRodovias->setChecked(true);
    cbCidades->setChecked(true);
    cbNomeCidades->setChecked(false);
    // The layer states are read from the boxes just set, so both agree at the opening: roads and
    // cities on, city names off. A road layer that is switched off also stops being selectable and
    // queryable.
    for (TCGFTable* t : {cgfRodovias, cgfASRodovias})
        poeCamada(t, cbRodovias->isChecked(), cbRodovias->isChecked(), false,
                  cbRodovias->isChecked());
    poeCamada(cgfCid, cbCidades->isChecked(), false, false, cbCidades->isChecked());
    gv->Layers().GetItem(indiceCamada(cgfLbCid))->State().SetVisible(cbNomeCidades->isChecked());
    // Blocks until the window closes, so targets and view have to be set before this call.
    return ui::ModalRunner::current().run(*this);
}

// ---- helpers ----------------------------------------------------------------------------------

int TfrmMapaPonto::indiceCamada(TCGFTable* tabela) const {
    // Looked up at each use rather than stored. The table has to be in the list already, because
    // callers hand the result straight to GetItem.
    return gv->Layers().IndexOfTable(tabela);
}

// Sets all four flags at once, so a call also resets the ones it does not mean to change. Mind the
// order of the parameters: selectable, editable, then queryable.
void TfrmMapaPonto::poeCamada(TCGFTable* tabela, bool visivel, bool selecionavel, bool editavel,
                              bool consultavel) {
    carto::TLayerState& s = gv->Layers().GetItem(indiceCamada(tabela))->State();
    s.SetVisible(visivel);
    s.SetQueryable(consultavel);
    s.SetSelectable(selecionavel);
    s.SetEditable(editavel);
}

void TfrmMapaPonto::esvazia(TCGFTable* tabela) {
    tabela->Deactivate();
    tabela->CreateTable();
}

// Width in degrees, from the best source at hand: the actual view once it has a size; the bare
// request while the viewport is hidden or has no area; otherwise the request fitted to the
// widget's proportions. For the default view the second case gives |-0.027 + 0.118| = 0.091.
double TfrmMapaPonto::LarguraVista() const {
    const auto& d = gv->Display();
    if (d.HasSize())
        return d.ViewWidth();
    const carto::TFloatRect pedido = d.Requested();
    if (!gv->isVisible() || gv->width() <= 0 || gv->height() <= 0)
        return std::abs(pedido.Right - pedido.Left);
    const carto::TFloatRect r = carto::FitAspect(pedido, gv->width(), gv->height());
    return std::abs(r.Right - r.Left);
}

}  // namespace kdv::maps::vector
