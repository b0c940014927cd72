/*
 * Builds a modal map window in code and fills it for one route and trip. The constructor creates
 * the widgets first, then the tables and their controllers, then adds the tables to the viewport
 * as layers; FormCreate opens the base map files and loads the cities. Each AbreMapa call empties
 * the working tables, draws the shadow areas and passes to MostraMapa, which runs the loads, sets
 * the option boxes and starts the modal loop. The boxes only show or hide layers through
 * aplicaOpcoes, so ticking one never loads data.
 */
#include "trips/UVisualRotas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "carto/core/CgfTable.h"
#include "carto/core/LayerList.h"
#include "carto/paint/QtTextMeasurer.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/Parametros.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "maps/vector/BarraMapa.h"
#include "maps/vector/UControlMapa.h"
#include "maps/vector/UMapaPonto.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/CursorEspera.h"

using kdv::carto::TCGFTable;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::maps::vector::TControlMapa;

namespace {

// Behind the map: pale cyan; selected objects: lime.
constexpr kdv::carto::TColor kCorFundo = 16776176;
constexpr kdv::carto::TColor kCorSelecao = 0x00FF00;

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// The fields made here are read-only, so the operator cannot edit the context; the code still
// fills them with setText.
QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// An invalid date gives an empty text, so an unset period shows as a blank field. Letter case
// matters in the pattern: MM is the month and mm the minutes, and hh without an AM/PM mark runs
// from 00 to 23.
QString dataTexto(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

}  // namespace

TfrmVisualRotas::TfrmVisualRotas(QWidget* owner) : kdv::forms::Form(owner) {
    setObjectName(QStringLiteral("frmVisualRotas"));
    // Labels are placed by the size of their text on the screen.
    kdv::carto::InstallQtTextMeasurer();
    setWindowTitle(QStringLiteral("Visualiza Rota"));
    setPosition(Position::ScreenCenter);
    resize(980, 700);
    // The order of these three calls is fixed. montaTela creates gv, montaTabelas stores gv and
    // the tables in the controllers, and configuraViewport hands the finished tables to gv as
    // layers.
    montaTela();
    montaTabelas();
    configuraViewport();
}

// Qt deletes the remaining child objects in the base destructor, after this body has run. Deleting
// the viewport here takes it out of the parent's child list, so it is not deleted a second time.
TfrmVisualRotas::~TfrmVisualRotas() {
    // The viewport goes before the tables it shows.
    delete gv;
    gv = nullptr;
}

void TfrmVisualRotas::montaTela() {
    auto* coluna = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const kdv::maps::vector::BarraMapa ferramentas = kdv::maps::vector::CriaBarraMapa(this);
    btGeral = ferramentas.btGeral;
    btZoomMais = ferramentas.btZoomMais;
    btZoomMenos = ferramentas.btZoomMenos;
    btMover = ferramentas.btMover;
    btInfo = ferramentas.btInfo;
    btRegua = ferramentas.btRegua;
    btLimpaLabels = ferramentas.btLimpaLabels;
    for (QToolButton* b :
         {btGeral, btZoomMais, btZoomMenos, btMover, btInfo, btRegua, btLimpaLabels})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("AE:"), this));
    edViagem = campo(this, "edViagem");
    edViagem->setMaximumWidth(90);
    barra->addWidget(edViagem);
    barra->addWidget(new QLabel(QStringLiteral("Placa:"), this));
    edPlaca = campo(this, "edPlaca");
    edPlaca->setMaximumWidth(90);
    barra->addWidget(edPlaca);
    coluna->addLayout(barra);

    auto* corpo = new QHBoxLayout;
    gv = new kdv::carto::TGraphicViewport(this);
    gv->setObjectName(QStringLiteral("gv"));
    gv->setMinimumSize(500, 400);
    // The stretch of 1 gives the map all the extra width when the window grows, while the option
    // pages keep their fixed 230 pixels.
    corpo->addWidget(gv, 1);
    pcOpcoes = new QTabWidget(this);
    pcOpcoes->setObjectName(QStringLiteral("pcOpcoes"));
    pcOpcoes->addTab(montaOpcoes(), QStringLiteral("Opções"));
    pcOpcoes->addTab(montaVeiculo(), QStringLiteral("Veículo"));
    pcOpcoes->setFixedWidth(230);
    corpo->addWidget(pcOpcoes);
    coluna->addLayout(corpo, 1);

    // The lambdas read gv and cmRota when the button is clicked, not when they are connected. That
    // matters because cmRota is still null here and is only created later, by montaTabelas.
    connect(btGeral, &QToolButton::clicked, this, [this] { gv->ZoomToExtents(); });
    connect(btZoomMais, &QToolButton::clicked, this, [this] { cmRota->ModoZoomMais(); });
    connect(btZoomMenos, &QToolButton::clicked, this, [this] { cmRota->ModoZoomMenos(); });
    connect(btMover, &QToolButton::clicked, this, [this] { cmRota->ModoMover(); });
    connect(btInfo, &QToolButton::clicked, this, [this] { cmRota->ModoInfo('R'); });
    connect(btRegua, &QToolButton::clicked, this, [this] { cmRota->ModoRegua(); });
    connect(btLimpaLabels, &QToolButton::clicked, this, [this] {
        // Only the general label table is emptied. The labels of support points, shadow areas and
        // targets live in tables of their own and stay on the map.
        esvazia(cgfLabel);
        gv->Redraw();
    });
}

QWidget* TfrmVisualRotas::montaOpcoes() {
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    cbRota = caixa(pagina, "cbRota", QStringLiteral("Rota"));
    cbLabels = caixa(pagina, "cbLabels", QStringLiteral("Nomes dos pontos"));
    cbPosicoes = caixa(pagina, "cbPosicoes", QStringLiteral("Posições"));
    cbNConf = caixa(pagina, "cbNConf", QStringLiteral("Desvios de rota"));
    cbAreaSombra = caixa(pagina, "cbAreaSombra", QStringLiteral("Áreas de sombra"));
    cbPontosApoio = caixa(pagina, "cbPontosApoio", QStringLiteral("Pontos de apoio"));
    cbRaioBusca = caixa(pagina, "cbRaioBusca", QStringLiteral("Raio de busca"));
    cbAlvos = caixa(pagina, "cbAlvos", QStringLiteral("Alvos"));
    cbAlvosViagem = caixa(pagina, "cbAlvosViagem", QStringLiteral("Alvos da viagem"));
    cbCidades = caixa(pagina, "cbCidades", QStringLiteral("Cidades"));
    for (QCheckBox* c : {cbRota, cbLabels, cbPosicoes, cbNConf, cbAreaSombra, cbPontosApoio,
                         cbRaioBusca, cbAlvos, cbAlvosViagem, cbCidades}) {
        l->addWidget(c);
        // The toggled signal also fires when code changes a box, not just on a click, which is why
        // MostraMapa blocks signals while it sets several boxes. The handler reapplies every box,
        // so it does not need to know which one changed.
        connect(c, &QCheckBox::toggled, this, [this] {
            aplicaOpcoes();
            gv->Redraw();
        });
    }
    lbNConfRetorno = new QLabel(QStringLiteral("● Retornando"), pagina);
    lbNConfRetorno->setObjectName(QStringLiteral("lbNConfRetorno"));
    // Style sheets write red first, so #0000ff is blue here. The map's TColor values put blue
    // first: there the same blue is 0xFF0000.
    lbNConfRetorno->setStyleSheet(QStringLiteral("color: #0000ff"));
    lbNConfDesvio = new QLabel(QStringLiteral("● Desvio de rota"), pagina);
    lbNConfDesvio->setObjectName(QStringLiteral("lbNConfDesvio"));
    lbNConfDesvio->setStyleSheet(QStringLiteral("color: #ff0000"));
    l->addWidget(lbNConfRetorno);
    l->addWidget(lbNConfDesvio);
    lbLegendaApoio = new QLabel(
        QStringLiteral("PA1: ponto de apoio da viagem\nPA2: homologado para o cliente"), pagina);
    lbLegendaApoio->setObjectName(QStringLiteral("lbLegendaApoio"));
    l->addWidget(lbLegendaApoio);
    l->addStretch();
    return pagina;
}

// Builds the page that mostraContexto fills. The object names match the member names, and the page
// becomes a tab when montaTela adds it to pcOpcoes.
QWidget* TfrmVisualRotas::montaVeiculo() {
    auto* pagina = new QWidget(this);
    auto* f = new QFormLayout(pagina);
    edRastreador = campo(pagina, "edRastreador");
    edSituacao = campo(pagina, "edSituacao");
    edEmpRastrea = campo(pagina, "edEmpRastrea");
    edCpfMot1 = campo(pagina, "edCpfMot1");
    edCpfMot2 = campo(pagina, "edCpfMot2");
    edDtIni = campo(pagina, "edDtIni");
    edDtFim = campo(pagina, "edDtFim");
    edLatitude = campo(pagina, "edLatitude");
    edLongitude = campo(pagina, "edLongitude");
    edDistancia = campo(pagina, "edDistancia");
    edLimite = campo(pagina, "edLimite");
    f->addRow(QStringLiteral("Rastreador"), edRastreador);
    f->addRow(QStringLiteral("Situação"), edSituacao);
    f->addRow(QStringLiteral("Rastreadora"), edEmpRastrea);
    f->addRow(QStringLiteral("CPF Mot. 1"), edCpfMot1);
    f->addRow(QStringLiteral("CPF Mot. 2"), edCpfMot2);
    f->addRow(QStringLiteral("Início"), edDtIni);
    f->addRow(QStringLiteral("Fim"), edDtFim);
    f->addRow(QStringLiteral("Latitude"), edLatitude);
    f->addRow(QStringLiteral("Longitude"), edLongitude);
    f->addRow(QStringLiteral("Distância (m)"), edDistancia);
    f->addRow(QStringLiteral("Limite"), edLimite);
    return pagina;
}

void TfrmVisualRotas::montaTabelas() {
    // release() detaches the table from the smart pointer, which would otherwise destroy it at the
    // end of the statement and leave the member dangling.
    cgfAS = kdv::maps::vector::TabelaMapa(this, "cgfAS").release();
    cgfUFs = kdv::maps::vector::TabelaMapa(this, "cgfUFs").release();
    cgfRodovias = kdv::maps::vector::TabelaMapa(this, "cgfRodovias").release();
    for (TCGFTable* t : {cgfAS, cgfUFs, cgfRodovias})
        t->setReadOnly(true);
    // The tables from here on get no disk location. Drawing code fills them and AbreMapa empties
    // them for each opening, except cgfCid, whose cities are loaded once in FormCreate.
    cgfLabel = kdv::maps::vector::TabelaMemoria(this, "cgfLabel");
    cgfLbPApoio = kdv::maps::vector::TabelaMemoria(this, "cgfLbPApoio");
    cgfLbAreaSombra = kdv::maps::vector::TabelaMemoria(this, "cgfLbAreaSombra");
    cgfLbAlvos = kdv::maps::vector::TabelaMemoria(this, "cgfLbAlvos");
    cgfLbAlvosViagem = kdv::maps::vector::TabelaMemoria(this, "cgfLbAlvosViagem");
    cgfRota = kdv::maps::vector::TabelaMemoria(this, "cgfRota");
    cgfApoioRota = kdv::maps::vector::TabelaMemoria(this, "cgfApoioRota");
    cgfNConf = kdv::maps::vector::TabelaMemoria(this, "cgfNConf");
    cgfPosicoes = kdv::maps::vector::TabelaMemoria(this, "cgfPosicoes");
    cgfPApoio = kdv::maps::vector::TabelaMemoria(this, "cgfPApoio");
    cgfPApoioViagem = kdv::maps::vector::TabelaMemoria(this, "cgfPApoioViagem");
    cgfPApoioCliente = kdv::maps::vector::TabelaMemoria(this, "cgfPApoioCliente");
    cgfPApoioGeral = kdv::maps::vector::TabelaMemoria(this, "cgfPApoioGeral");
    cgfRaioBusca = kdv::maps::vector::TabelaMemoria(this, "cgfRaioBusca");
    cgfAlvos = kdv::maps::vector::TabelaMemoria(this, "cgfAlvos");
    cgfAlvosViagem = kdv::maps::vector::TabelaMemoria(this, "cgfAlvosViagem");
    cgfAreaSombra = kdv::maps::vector::TabelaMemoria(this, "cgfAreaSombra");
    cgfAreaRisco = kdv::maps::vector::TabelaMemoria(this, "cgfAreaRisco");
    cgfCid = kdv::maps::vector::TabelaMemoria(this, "cgfCid");

    // Makes a controller bound to the viewport and to one working table, with a common default
    // look: black outline, white fill, blue line. The lines after the controle calls override this
    // look for single controllers, so they must stay after them.
    auto controle = [this](const char* nome, TCGFTable* trabalho) {
        auto* c = new TControlMapa(this);
        c->setObjectName(QLatin1String(nome));
        c->ObjMapa = gv;
        c->LayerTrab().Layer = trabalho;
        c->LayerTrab().PontoInfo.shape = 1;
        c->LayerTrab().PontoInfo.Size = 8;
        c->LayerTrab().PontoStyle.PenColor = kdv::carto::clBlack;
        c->LayerTrab().PontoStyle.PenWidth = 1;
        c->LayerTrab().PontoStyle.PenMode = kdv::carto::pmCopy;
        c->LayerTrab().PontoStyle.BrushColor = kdv::carto::clWhite;
        c->LayerTrab().LinhaStyle.Color = 0xFF0000;
        c->LayerTrab().LinhaStyle.Style = kdv::carto::psSolid;
        // Five stretch colours, shared by every controller: blue, green, red, purple, teal.
        auto& t = c->CoresTrecho();
        kdv::maps::vector::TLinhaStyle* linhas[5] = {&t.LinhaStyle1, &t.LinhaStyle2, &t.LinhaStyle3,
                                                     &t.LinhaStyle4, &t.LinhaStyle5};
        kdv::maps::vector::TObjInfo* pontos[5] = {&t.PontoStyle1, &t.PontoStyle2, &t.PontoStyle3,
                                                  &t.PontoStyle4, &t.PontoStyle5};
        const kdv::carto::TColor cores[5] = {0xFF0000, 0x008000, 0x0000FF, 0x800080, 0x808000};
        // Line and point of the same stretch number share one colour, so stretch 2, for example,
        // gets a green line and green points with a green outline.
        for (int i = 0; i < 5; ++i) {
            linhas[i]->Color = cores[i];
            linhas[i]->Style = kdv::carto::psSolid;
            pontos[i]->PenColor = cores[i];
            pontos[i]->PenWidth = 1;
            pontos[i]->PenMode = kdv::carto::pmCopy;
            pontos[i]->BrushColor = cores[i];
        }
        t.PontoIniTrecho.shape = 2;
        t.PontoIniTrecho.Size = 10;
        t.PontoFimTrecho.shape = 4;
        t.PontoFimTrecho.Size = 10;
        c->AreaRisco().PontoInfo.shape = 1;
        c->AreaRisco().PontoInfo.Size = 9;
        c->AreaRisco().PontoStyle.PenColor = kdv::carto::clRed;
        c->AreaRisco().PontoStyle.PenWidth = 2;
        c->AreaRisco().PontoStyle.PenMode = kdv::carto::pmCopy;
        c->AreaRisco().PontoStyle.BrushColor = 0x00FFFF;  // yellow
        return c;
    };
    // The tables must already exist, since each controller keeps the pointer it is given. Shadow
    // areas, risk areas, targets and the search radius have no controller: DesenhaCirculo writes
    // to their tables directly.
    cmRota = controle("cmRota", cgfRota);
    cmApoioRota = controle("cmApoioRota", cgfApoioRota);
    cmLabel = controle("cmLabel", cgfLabel);
    cmPosicoes = controle("cmPosicoes", cgfPosicoes);
    cmNConf = controle("cmNConf", cgfNConf);
    cmPApoio = controle("cmPApoio", cgfPApoio);
    cmPApoioViagem = controle("cmPApoioViagem", cgfPApoioViagem);
    cmPApoioCliente = controle("cmPApoioCliente", cgfPApoioCliente);
    cmPApoioGeral = controle("cmPApoioGeral", cgfPApoioGeral);
    cmLbPApoio = controle("cmLbPApoio", cgfLbPApoio);
    cmCid = controle("cmCid", cgfCid);
    // cmLabel must have been created by now, otherwise cmRota would keep a null pointer in CmTemp.
    cmRota->CmTemp = cmLabel;
    // Positions small, route-deviation reports in red unless returning, support points square.
    cmPosicoes->LayerTrab().PontoInfo.Size = 6;
    cmNConf->LayerTrab().PontoInfo.shape = 3;
    cmNConf->LayerTrab().PontoInfo.Size = 10;
    cmNConf->LayerTrab().PontoStyle.BrushColor = kdv::carto::clRed;
    for (TControlMapa* c : {cmApoioRota, cmPApoio, cmPApoioViagem, cmPApoioCliente, cmPApoioGeral})
        c->LayerTrab().PontoInfo.shape = 2;
    cmCid->LayerTrab().PontoInfo.Size = 5;
    cmCid->LayerTrab().PontoStyle.BrushColor = kdv::carto::clRed;
    // Both label controllers get a pale yellow fill: in 0xC0FFFF the blue byte is C0 while green
    // and red are FF.
    for (TControlMapa* c : {cmLabel, cmLbPApoio}) {
        c->LayerTrab().PontoStyle.PenColor = kdv::carto::clBlack;
        c->LayerTrab().PontoStyle.BrushColor = 0xC0FFFF;
    }
}

// Every table must be added as a layer here, because mostraCamada silently skips a table it does
// not find among the layers. The order of the list decides what covers what: labels lie above
// points and route, and the base map lies at the bottom so that it hides nothing.
void TfrmVisualRotas::configuraViewport() {
    gv->SetSelectColor(kCorSelecao);
    gv->SetSelectStyle(kdv::carto::bsDiagCross);
    gv->SetBackgroundColor(kCorFundo);
    gv->ZoomFactor = 10;
    gv->SetMoveDelay(500);
    // Top first.
    for (TCGFTable* t : {cgfLabel,         cgfLbPApoio,  cgfLbAreaSombra, cgfLbAlvos,
                         cgfLbAlvosViagem, cgfNConf,     cgfPosicoes,     cgfRota,
                         cgfApoioRota,     cgfPApoio,    cgfPApoioViagem, cgfPApoioCliente,
                         cgfPApoioGeral,   cgfRaioBusca, cgfAlvos,        cgfAlvosViagem,
                         cgfAreaSombra,    cgfAreaRisco, cgfCid,          cgfRodovias,
                         cgfUFs,           cgfAS})
        gv->Layers().AddLayer(t);
    // The viewport takes its measured distance from the same function the controllers offer. The
    // result goes back through the reference parameter, and the lambda captures nothing, so it
    // does not depend on the form's lifetime.
    gv->OnMeasureDistance = [](kdv::carto::TGraphicViewport*, kdv::carto::TFloatPoint a,
                               kdv::carto::TFloatPoint b,
                               double& distancia) { distancia = TControlMapa::Distancia(a, b); };
}

// Runs the steps that can fail because of the installation. If the map files do not open, the user
// gets a warning, the form closes and the cities are not loaded.
void TfrmVisualRotas::FormCreate() {
    kdv::ui::CursorEspera espera;
    pasta_ = kdv::Parametros().value(QStringLiteral("LocalMapa"));
    try {
        abreArquivos();
    } catch (const std::exception&) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::Warning, QStringLiteral("Aviso"),
            QStringLiteral("Não foi possível acessar a pasta de Mapas, Verifique!!!"),
            kdv::ui::MsgButton::Ok);
        closeForm();
        return;
    }
    carregaCidades();
}

void TfrmVisualRotas::abreArquivos() {
    // A blank setting is turned into an exception so that it ends in the same warning in
    // FormCreate as a file that fails to open.
    if (pasta_.trimmed().isEmpty())
        throw std::runtime_error("LocalMapa");
    // Joins folder and file name with a backslash: a folder D:\Mapas gives D:\Mapas\ESTADOS_.CGF.
    const auto arquivo = [this](const char* nome) {
        return pasta_ + QLatin1Char('\\') + QLatin1String(nome);
    };
    cgfAS->setDiskLocation(arquivo("AMERICADOSUL_.CGF"));
    cgfUFs->setDiskLocation(arquivo("ESTADOS_.CGF"));
    cgfRodovias->setDiskLocation(arquivo("RODOVIAS_.CGF"));
    // Activation comes after the locations are set, since it opens the file each table was pointed
    // to. The first failure that throws leaves the loop, and the tables after it stay closed.
    for (TCGFTable* t : {cgfAS, cgfUFs, cgfRodovias})
        t->Activate();
}

// If the query fails, the method returns without a message and the map simply has no cities.
void TfrmVisualRotas::carregaCidades() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("SELECT VLLAT, VLLONG FROM CIDADE (NOLOCK) WHERE "
                                          "VLLAT IS NOT NULL AND VLLONG IS NOT NULL")))
        return;
    // The query returns latitude first, but the point is inserted with longitude first, hence
    // field 1 before field 0. Swapping them would put the cities in the wrong place without any
    // error.
    for (q.first(); !q.eof(); q.next())
        cmCid->InserePonto(false, 'N', q.field(1)->asFloat(), q.field(0)->asFloat(), -1, 0, false,
                           true, QString(), -1, 0, 'M', false);
}

// ---- the opener's call ------------------------------------------------------------------------

void TfrmVisualRotas::AbreMapa(int cdRota, int cdViag) {
    {
        // The wait cursor lives only in this block. It must be gone before MostraMapa starts the
        // modal loop, or it would stay on for as long as the window is open.
        kdv::ui::CursorEspera espera;
        pcOpcoes->setCurrentIndex(0);
        // Each layer is hidden before its table is emptied, and aplicaOpcoes shows it again later.
        // cgfCid and the three base tables are left out because nothing here would load them
        // again.
        for (TCGFTable* t : {cgfLabel, cgfLbPApoio, cgfLbAreaSombra, cgfLbAlvos, cgfLbAlvosViagem,
                             cgfRota, cgfApoioRota, cgfNConf, cgfPosicoes, cgfPApoio,
                             cgfPApoioViagem, cgfPApoioCliente, cgfPApoioGeral, cgfRaioBusca,
                             cgfAlvos, cgfAlvosViagem, cgfAreaSombra, cgfAreaRisco}) {
            mostraCamada(t, false);
            esvazia(t);
        }
        // The controllers are cleared as well as their tables, so that no points of the previous
        // opening are left in them. cmCid is missing here for the same reason as its table above.
        for (TControlMapa* c : {cmRota, cmApoioRota, cmLabel, cmPosicoes, cmNConf, cmPApoio,
                                cmPApoioViagem, cmPApoioCliente, cmPApoioGeral, cmLbPApoio})
            c->LimpaPontos();
        lbNConfRetorno->setEnabled(false);
        lbNConfDesvio->setEnabled(false);

        // The shadow areas belong to the tracking company, not to the trip, so they are drawn
        // whatever the route. This must follow the emptying above, which would otherwise wipe
        // them. A failed query leaves the map without them and gives no message.
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT vllong, vllat, vlraio, dsareasombra FROM "
                                          "areasombra (NOLOCK) WHERE cdemprastrea = :EMPRESA"),
                           {{QStringLiteral("EMPRESA"), CdEmpRastrea}}))
            for (q.first(); !q.eof(); q.next())
                DesenhaCirculo(q.field(3)->asString(), 5, q.field(0)->asFloat(),
                               q.field(1)->asFloat(), q.field(2)->asFloat(), 0, 12103088, 2);

        // The buttons are disabled only when both conditions hold. With FlRestricao 1 and the
        // setting at 0 they are off; with FlRestricao 0, or the setting at 1, they are on.
        HabilitaBotoes(!(FlRestricao == 1 &&
                         kdv::Parametros().value(QStringLiteral("FLADMINISTRADOR")) != u"1"));

        // The reset comes first so that the type of a previously shown route does not survive. It
        // stays -1 when there is no route, the query fails, no row is found or the column is null.
        FlTipoRota = -1;
        if (cdRota > 0 &&
            kdv::SelectSQL(
                q, QStringLiteral("SELECT FLTIPOROTA FROM ROTA (NOLOCK) WHERE CDROTA = :CDROTA"),
                {{QStringLiteral("CDROTA"), cdRota}}) &&
            !q.isEmpty() && !q.field(0)->isNull())
            FlTipoRota = int(q.field(0)->asInteger());

        // Controls that only mean something for a trip.
        if (cdViag < 1)
            for (QWidget* w : std::initializer_list<QWidget*>{
                     cbRota, cbNConf, cbAlvosViagem, lbNConfRetorno, lbNConfDesvio, edViagem})
                w->setEnabled(false);
        // The arguments replace whatever the opener put in these two fields. MostraMapa takes its
        // route and trip from the fields, so they must be set before the call.
        CdRota = cdRota;
        CdViag = cdViag;
    }
    MostraMapa();
}

// Loads the data, sets the window to match and blocks until the modal form ends, returning the
// runner's result.
int TfrmVisualRotas::MostraMapa() {
    if (CdRota > 0)
        CarregaRota();
    // The support points around the vehicle follow the route, loaded or not.
    if (FlPontosApoio)
        CarregaPontosApoio();
    CarregaPosicoes(CdViag);
    // The context is shown after the loads, so the fields on screen reflect the members as the
    // loads leave them.
    mostraContexto();
    {
        // Without the blockers each changed box would reapply all layers and redraw the map. They
        // end with this block, and the single aplicaOpcoes and Redraw below do the work once.
        // cbPosicoes, cbNConf and cbRaioBusca are not set here and keep their state.
        const QSignalBlocker b1(cbRota), b2(cbLabels), b3(cbPontosApoio), b4(cbAlvos),
            b5(cbAlvosViagem), b6(cbAreaSombra), b7(cbCidades);
        cbRota->setChecked(FlCarregaRota);
        cbLabels->setChecked(true);
        cbPontosApoio->setChecked(FlPontosApoio);
        cbAlvos->setChecked(false);
        cbAlvosViagem->setChecked(false);
        cbAreaSombra->setChecked(true);
        cbCidades->setChecked(true);
    }
    aplicaOpcoes();
    gv->Redraw();
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmVisualRotas::mostraContexto() {
    edViagem->setText(CdViag > 0 ? QString::number(CdViag) : QString());
    edPlaca->setText(NrPlaca);
    edRastreador->setText(CdEndRastr);
    edSituacao->setText(QString::number(FlSituacao));
    edEmpRastrea->setText(CdEmpRastrea > 0 ? QString::number(CdEmpRastrea) : QString());
    edCpfMot1->setText(NrCpfMot1);
    edCpfMot2->setText(NrCpfMot2);
    edDtIni->setText(dataTexto(DtIni));
    edDtFim->setText(dataTexto(DtFim));
    // Zero means that no position was given, so each coordinate is left blank on its own when it
    // is 0 rather than shown as zero degrees.
    edLatitude->setText(VlLatPos != 0 ? kdv::GrausParaLatitude(VlLatPos) : QString());
    edLongitude->setText(VlLongPos != 0 ? kdv::GrausParaLongitude(VlLongPos) : QString());
    // The distance is rounded to whole metres and grouped as the default locale does, so 1500.4
    // shows as 1500 with that locale's thousands separator, if it uses one.
    edDistancia->setText(VlDistancia > 0 ? QLocale().toString(VlDistancia, 'f', 0) : QString());
    edLimite->setText(LimitePosicoes);
}

// The form keeps ownership of these widgets, so the list must not be used after the form is
// destroyed.
QList<QWidget*> TfrmVisualRotas::ControlesDaPosicao() const {
    return {edDtIni,  edDtFim,       edLatitude,  edLongitude,   edDistancia,
            edLimite, cbPontosApoio, cbRaioBusca, lbLegendaApoio};
}

void TfrmVisualRotas::HabilitaBotoes(bool Flag) {
    for (QToolButton* b : {btInfo, btRegua, btLimpaLabels})
        b->setEnabled(Flag);
}

// Reads all the boxes and sets each layer's visibility, but does not repaint: callers must follow
// with gv->Redraw() for the change to appear.
void TfrmVisualRotas::aplicaOpcoes() {
    mostraCamada(cgfRota, cbRota->isChecked());
    mostraCamada(cgfApoioRota, cbRota->isChecked());
    mostraCamada(cgfLabel, cbLabels->isChecked());
    // These labels need both boxes: with the names ticked but the support points off they stay
    // hidden, so no name floats without its point.
    mostraCamada(cgfLbPApoio, cbLabels->isChecked() && cbPontosApoio->isChecked());
    mostraCamada(cgfPosicoes, cbPosicoes->isChecked());
    mostraCamada(cgfNConf, cbNConf->isChecked());
    mostraCamada(cgfAreaSombra, cbAreaSombra->isChecked());
    mostraCamada(cgfLbAreaSombra, cbAreaSombra->isChecked());
    for (TCGFTable* t : {cgfPApoio, cgfPApoioViagem, cgfPApoioCliente, cgfPApoioGeral})
        mostraCamada(t, cbPontosApoio->isChecked());
    mostraCamada(cgfRaioBusca, cbRaioBusca->isChecked());
    mostraCamada(cgfAlvos, cbAlvos->isChecked());
    mostraCamada(cgfLbAlvos, cbAlvos->isChecked());
    mostraCamada(cgfAlvosViagem, cbAlvosViagem->isChecked());
    mostraCamada(cgfLbAlvosViagem, cbAlvosViagem->isChecked());
    // Risk areas have no option box. They must be switched on here because AbreMapa hides their
    // layer.
    mostraCamada(cgfAreaRisco, true);
    mostraCamada(cgfCid, cbCidades->isChecked());
    for (TCGFTable* t : {cgfAS, cgfUFs, cgfRodovias})
        mostraCamada(t, true);
}

// ---- circles ----------------------------------------------------------------------------------

void TfrmVisualRotas::DesenhaCirculo(const QString& nome, int modoCaneta, double longitude,
                                     double latitude, double raio, int corCaneta, int corPincel,
                                     int tipo) {
    // The radius in metres becomes degrees, with the same d used both ways. If the radius is half
    // of kMetrosPorGrau, d is 0.5, and a circle at longitude -46, latitude -23 fills the box from
    // -46.5 to -45.5 and from -23.5 to -22.5.
    const double d = raio / kdv::kMetrosPorGrau;
    const kdv::carto::TFloatRect quadrado{longitude + d, latitude + d, longitude - d, latitude - d};
    kdv::carto::TObjStyle estilo;
    estilo.PenColor = kdv::carto::TColor(corCaneta);
    estilo.PenMode = std::uint8_t(kdv::maps::vector::ModoCanetaDoCodigo(modoCaneta));
    estilo.PenWidth = 1;
    estilo.PenStyle = kdv::carto::psSolid;
    estilo.BrushColor = kdv::carto::TColor(corPincel);
    // The fill must be chosen before the label style is copied from this one below. Types 1 and 4
    // share the same hatch, and type 2 is solid.
    switch (tipo) {
        case 1:
        case 4:
            estilo.BrushStyle = kdv::carto::bsDiagCross;
            break;
        case 2:
            estilo.BrushStyle = kdv::carto::bsSolid;
            break;
        case 3:
            estilo.BrushStyle = kdv::carto::bsBDiagonal;
            break;
        default:
            break;
    }
    kdv::carto::TTextRec rotulo;
    kdv::carto::TObjStyle estiloRotulo = estilo;
    estiloRotulo.BrushStyle = kdv::carto::bsClear;
    if (tipo == 1 || tipo == 2) {
        // The record holds up to 254 characters; the blanks that pad it are not kept.
        rotulo.Text = nome.left(254);
        // The text is anchored left of the centre by half the radius so that it starts inside the
        // circle: with d at 0.5 and a centre at -46 it is placed at -46.25.
        rotulo.X = longitude - d / 2;
        rotulo.Y = latitude;
        rotulo.FontName = QStringLiteral("Arial");
        rotulo.FixedSize = 9;
        rotulo.FontStyle = tipo == 1 ? kdv::carto::fsBold : 0;
    }
    // Runs one drawing step and drops any standard exception, so that a single circle that cannot
    // be added does not stop the caller's loop. What is left of the step after the failure is
    // skipped.
    const auto ignorando = [](auto&& passo) {
        try {
            passo();
        } catch (const std::exception&) {
        }
    };
    switch (tipo) {
        case 1:
            ignorando([&] {
                // Target circles go only to the tables whose box is ticked at the time of the
                // call, possibly both. Ticking a box later shows its layer but does not add
                // circles skipped here.
                if (cbAlvos->isChecked())
                    cgfAlvos->AddEllipse(quadrado, estilo);
                if (cbAlvosViagem->isChecked())
                    cgfAlvosViagem->AddEllipse(quadrado, estilo);
            });
            if (cbAlvos->isChecked())
                cgfLbAlvos->AddTextRec(rotulo, estiloRotulo);
            if (cbAlvosViagem->isChecked())
                cgfLbAlvosViagem->AddTextRec(rotulo, estiloRotulo);
            break;
        case 2:
            // Circle and name form one step, so when the circle fails its name is not added
            // either.
            ignorando([&] {
                cgfAreaSombra->AddEllipse(quadrado, estilo);
                cgfLbAreaSombra->AddTextRec(rotulo, estiloRotulo);
            });
            break;
        case 3:
            // This call is not wrapped, so an exception while adding the search radius reaches the
            // caller.
            cgfRaioBusca->AddEllipse(quadrado, estilo);
            break;
        case 4:
            ignorando([&] { cgfAreaRisco->AddEllipse(quadrado, estilo); });
            break;
        default:
            break;
    }
}

// ---- route-deviation texts --------------------------------------------------------------------

bool TfrmVisualRotas::LeDadosNConf(const QString& texto, DadosNConf& dados) {
    // The value after a marker, from the given offset past the marker's first letter; empty when
    // the marker is missing or the text ends first.
    const auto valor = [&texto](const QString& marca, int desde, int tamanho) -> QString {
        const qsizetype p = texto.indexOf(marca);
        // The length is checked before cutting, because mid() would return a shortened value
        // without complaint. For Lat: at position 0 the text needs at least 5 + 11 = 16
        // characters.
        if (p < 0 || p + desde + tamanho > texto.size())
            return {};
        return texto.mid(p + desde, tamanho);
    };
    // Each offset is the marker's length plus one, skipping the single character between marker
    // and value: Lat: has 4 characters and its value starts at 5, Long: has 5 and its value starts
    // at 6.
    const QString lat = valor(QStringLiteral("Lat:"), 5, 11);
    const QString lon = valor(QStringLiteral("Long:"), 6, 12);
    if (lat.isEmpty() || lon.isEmpty())
        return false;
    const double latitude = kdv::LatitudeParaGraus(lat);
    const double longitude = kdv::LongitudeParaGraus(lon);
    // Only the pair of zeros is rejected. A report with one coordinate at zero still counts as a
    // position.
    if (latitude == 0 && longitude == 0)
        return false;
    dados.Latitude = latitude;
    dados.Longitude = longitude;
    // The word may stand anywhere in the text, but it must match in upper and lower case.
    dados.Retornando = texto.contains(QStringLiteral("Retornando"));
    // The 19 characters are exactly the length of dd/MM/yyyy hh:mm:ss. A missing or unreadable
    // date does not make the report fail: the position is still returned, with an invalid date.
    const QString data = valor(QStringLiteral("Posicao:"), 9, 19);
    dados.Data = data.isEmpty()
                     ? QDateTime()
                     : QDateTime::fromString(data, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return true;
}

// ---- helpers ----------------------------------------------------------------------------------

void TfrmVisualRotas::esvazia(TCGFTable* tabela) {
    // The table is deactivated before it is created anew, so CreateTable does not run on an active
    // table. Callers decide when to redraw.
    tabela->Deactivate();
    tabela->CreateTable();
}

void TfrmVisualRotas::mostraCamada(TCGFTable* tabela, bool visivel) {
    const int i = gv->Layers().IndexOfTable(tabela);
    // A negative index means the table is not a layer of the viewport, and the call then does
    // nothing.
    if (i >= 0)
        gv->Layers().GetItem(i)->State().SetVisible(visivel);
}

void TfrmVisualRotas::centraEm(double longitude, double latitude) {
    // While hidden the viewport has no size: the request stands for the view.
    auto& d = gv->Display();
    // This must come before CenterOn, so that centring starts from the requested view. A visible
    // viewport, one that already has a size, or an empty request skips the step.
    if (!gv->isVisible() && !d.HasSize() && !d.RequestEmpty())
        d.SetActual(d.Requested(), nullptr);
    gv->CenterOn({longitude, latitude});
    // The point is kept so that the last centre can be read later without asking the viewport.
    Centro = {longitude, latitude};
}
