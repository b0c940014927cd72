/*
 * Registers targets: a name, a type, a place of origin, and either a point with a radius or a
 * polygon drawn on the web map. The row lives in cdSetPri, while the centre and box edits are not
 * bound to it, so mostraRegistro fills them and PostRegistro writes the centre back.
 * aplicaDireitos combines the operator's rights with the row's state and runs again at each state
 * change. Map events enter through mapaClick and poligonoAlterado, which put the row in edit
 * through poeEmEdicao. Saving goes from pbSalvaAlvoClick through the base to PostRegistro, and
 * gravaVinculos then stores the customer link and the polygon.
 */
#include "maps/targets/UCadAlvo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "maps/targets/UConAlvo.h"
#include "maps/targets/UConVisualizaAlvos.h"
#include "maps/targets/UDmAlvo.h"
#include "maps/targets/USelPFJ.h"
#include "maps/vector/UMapaPonto.h"
#include "maps/web/LogUtilizacaoMapa.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::maps::CoordenadaEdit;
using kdv::ui::MsgButton;

namespace {

const QString kAviso = QStringLiteral("Aviso!");
const QString kAtencao = QStringLiteral("Atenção!");
// Shared by pbSalvaAlvoClick and PostRegistro, which both check the name and the type.
const QString kNomeObrigatorio = QStringLiteral("Nome/Descrição do alvo deve ser informada!");
const QString kTipoObrigatorio = QStringLiteral("Tipo de Alvo deve ser informado!");

// The page's coordinates are written with "." whatever the workstation's notation.
QString numeroScript(double valor) {
    // Fifteen significant digits are what a double holds reliably in decimal: -23.55052 is written
    // as "-23.55052", without the binary tail.
    return QString::number(valor, 'g', 15);
}

// A number the page writes in its own notation (decimal comma).
bool numeroDaPagina(const QString& texto, double& valor) {
    // " -23,5505 " gives -23.5505 and true. An empty or unreadable text gives false and leaves 0
    // in valor, so the result has to be tested before the number is used.
    bool ok = false;
    valor = QString(texto.trimmed()).replace(u',', u'.').toDouble(&ok);
    return ok;
}

}  // namespace

TfrmCadAlvo::TfrmCadAlvo(QWidget* owner) : TfrmCadBaseCDS1(owner) {
    setObjectName(QStringLiteral("frmCadAlvo"));
    setWindowTitle(QStringLiteral("Cadastro de Alvos"));
    setMdiChild(true);
    NomeTela = QStringLiteral("Cadastro de Alvos");
    lTitulo->setText(QStringLiteral("Cadastro de Alvos"));
    const auto lista = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    cdsTpAlvo = lista("cdsTpAlvo");
    cdsApoio = lista("cdsApoio");
    cdsRef = lista("cdsRef");
    cdsCidade = lista("cdsCidade");
    cdsPFJ = lista("cdsPFJ");
    cdsCliente = lista("cdsCliente");
    qryAux = lista("qryAux");
    // Has to come before the loop below, which hides buttons created in there.
    criaControles();

    // The form's own settings: what the rights show is hidden until they are read.
    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbNovo, pbSalva, pbExclui,
                           pbPesquisa, btnMapa, pbCancela})
        b->hide();

    // New and save run this window's steps around the base's.
    disconnect(pbNovo, &QPushButton::clicked, this, nullptr);
    disconnect(pbSalva, &QPushButton::clicked, this, nullptr);
    // The earlier connections of these two clicks to this window are gone by now; left in place,
    // one click would run two handlers.
    kdv::forms::connectGuarded(pbNovo, this, [this] { pbNovoAlvoClick(); });
    kdv::forms::connectGuarded(pbSalva, this, [this] { pbSalvaAlvoClick(); });

    // Insert, edit, post and cancel change which buttons make sense, so the rights are applied
    // again at every change of state.
    connect(cdSetPri, &DataSet::stateChanged, this, [this] { aplicaDireitos(); });
    for (auto sinal : {&DataSet::afterScroll, &DataSet::afterOpen, &DataSet::afterCancel})
        connect(cdSetPri, sinal, this, [this] { mostraRegistro(); });
    connect(cdSetPri, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        // A notice without a field may stand for a whole new row, so the origin is worked out
        // again then too, not just when FLTPALVO itself changes.
        if (!f || f->fieldName().compare(QLatin1String("FLTPALVO"), Qt::CaseInsensitive) == 0)
            tpOrigemChange();
    });
    // Typing starts an edit only under the edit right; the window's own steps always may.
    connect(cdSetPri, &DataSet::beforeEdit, this, [this] {
        if (!autoEdicao_ && !editandoPrograma_)
            throw kdv::data::Abort();
    });
    // After every insert, the continuous one too: no polygon stays on the map.
    connect(cdSetPri, &DataSet::afterInsert, this, [this] {
        for (const char* campo : {"CDCID", "CDPFJ", "CDAPOIO", "CDREF"})
            if (kdv::data::Field& f = cdSetPri->fieldByName(QLatin1String(campo)); !f.isNull())
                f.clear();
        // State 0 means there is no polygon to take away, and the map is left alone.
        TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
        if (mapa->EstadoPoligono == 0)
            return;
        frameGoogleMap1->rbPonto->setEnabled(true);
        // setChecked does not emit clicked, so formatoEscolhido, which would draw the target and
        // touch the row, does not run from here.
        frameGoogleMap1->rbPonto->setChecked(true);
        kdv::forms::guarded([mapa] {
            mapa->RemovePoligonoAtual();
            mapa->RemovePoligono();
            mapa->RemoveMarcador();
        });
    });
}

void TfrmCadAlvo::criaControles() {
    using kdv::controls::DBEdit;
    using kdv::controls::DBLookupComboBox;
    using kdv::maps::Eixo;
    auto* divisor = new QSplitter(Qt::Horizontal, Panel1);
    auto* fora = new QHBoxLayout(Panel1);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(divisor);
    auto* esquerda = new QWidget(divisor);
    esquerda->setObjectName(QStringLiteral("pnlAlvo"));
    auto* grade = new QGridLayout(esquerda);
    int linha = 0;
    // Adds a captioned control and moves to the next grid row; linha is shared with the code
    // below, so the order of the calls is the order on the screen. The buddy lets the caption's
    // shortcut reach the control.
    const auto poe = [&](const QString& rotulo, QWidget* controle, int colunas = 3) {
        auto* l = new QLabel(rotulo, esquerda);
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0);
        grade->addWidget(controle, linha, 1, 1, colunas);
        ++linha;
    };
    const auto lookup = [&](const char* nome, const char* campo) {
        auto* c = new DBLookupComboBox(esquerda);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(240);
        c->setDataSource(cdSetPri, QLatin1String(campo));
        return c;
    };
    const auto coordenada = [](QWidget* pai, const char* nome, Eixo eixo) {
        auto* e = new CoordenadaEdit(eixo, pai);
        e->setObjectName(QLatin1String(nome));
        return e;
    };

    edCodigo = new DBEdit(esquerda);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setDataSource(cdSetPri, QStringLiteral("CDALVO"));
    edCodigo->setReadOnly(true);
    poe(QStringLiteral("Cód Sistema"), edCodigo, 1);
    edNome = new DBEdit(esquerda);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(40);
    edNome->setCharCase(kdv::controls::CharCase::Upper);
    edNome->setDataSource(cdSetPri, QStringLiteral("DSNOMEALVO"));
    poe(QStringLiteral("Nome/Descrição"), edNome);
    cbTipoAlvo = lookup("cbTipoAlvo", "CDTPALVO");
    poe(QStringLiteral("Tipo de Alvo"), cbTipoAlvo);

    cbTpOrigem = new QComboBox(esquerda);
    cbTpOrigem->setObjectName(QStringLiteral("cbTpOrigem"));
    // The code travels as the item's data. Reading and writing go by that data and not by the
    // position, so the items can be reordered freely.
    const QList<std::pair<int, QString>> origens{
        {PontoApoio, QStringLiteral("Ponto Apoio")},
        {PontoReferencia, QStringLiteral("Ponto Referencia")},
        {Cidade, QStringLiteral("Cidade")},
        {CadastroPFJ, QStringLiteral("CadastroPFJ")},
        {Destinatario, QStringLiteral("Destinatário")}};
    for (const auto& [v, texto] : origens)
        cbTpOrigem->addItem(texto, v);
    cbTpOrigem->setCurrentIndex(-1);
    // A plain combo tied to the field by hand: onRefresh brings the field's value to the screen,
    // and the activated handler below takes the operator's choice to the field.
    linkTpOrigem_ = new kdv::controls::FieldDataLink(cbTpOrigem);
    linkTpOrigem_->onRefresh = [this] {
        const QSignalBlocker bloqueio(cbTpOrigem);
        const QVariant v = linkTpOrigem_->value();
        // A null field or a code that is not in the list shows as no selection, since findData
        // answers -1 for an unknown value.
        cbTpOrigem->setCurrentIndex(v.isNull() ? -1 : cbTpOrigem->findData(v.toInt()));
    };
    linkTpOrigem_->setDataSource(cdSetPri, QStringLiteral("FLTPALVO"));
    // activated comes from the operator's choice and not from setCurrentIndex, so refreshing the
    // combo does not write back to the row.
    connect(cbTpOrigem, &QComboBox::activated, this, [this](int i) {
        kdv::forms::guarded([this, i] { linkTpOrigem_->write(cbTpOrigem->itemData(i)); });
    });
    poe(QStringLiteral("Origem do alvo"), cbTpOrigem);

    cbApoio = lookup("cbApoio", "CDAPOIO");
    poe(QStringLiteral("Ponto de Apoio"), cbApoio);
    cbRef = lookup("cbRef", "CDREF");
    poe(QStringLiteral("Ponto de Referência"), cbRef);
    cbCidade = lookup("cbCidade", "CDCID");
    poe(QStringLiteral("Cidade"), cbCidade);
    for (auto [combo, ds] :
         {std::pair{cbApoio, cdsApoio}, std::pair{cbRef, cdsRef}, std::pair{cbCidade, cdsCidade}}) {
        // Closed until tpOrigemChange opens the one that matches the origin.
        combo->setEnabled(false);
        connect(combo, &DBLookupComboBox::keyValueChanged, this,
                [this, d = ds] { kdv::forms::guarded([this, d] { lugarEscolhido(d); }); });
    }
    edPFJ = new QLineEdit(esquerda);
    edPFJ->setObjectName(QStringLiteral("edPFJ"));
    edPFJ->setReadOnly(true);
    edPFJ->setEnabled(false);
    btnPFJ = kdv::forms::newButton(esquerda, "btnPFJ", QStringLiteral("..."),
                                   "Clique aqui para localizar uma pessoa física ou jurídica.");
    btnPFJ->setEnabled(false);
    {
        auto* l = new QLabel(QStringLiteral("Pessoa Física/Jurídica"), esquerda);
        grade->addWidget(l, linha, 0);
        grade->addWidget(edPFJ, linha, 1, 1, 2);
        grade->addWidget(btnPFJ, linha, 3);
        ++linha;
    }

    auto* gbCentro = new QGroupBox(QStringLiteral("Ponto central"), esquerda);
    auto* gc = new QGridLayout(gbCentro);
    // Unlike edRaio, the coordinate edits have no data source. A value put in them reaches the row
    // only where code copies it, as PostRegistro does for a point and poligonoAlterado for a
    // polygon.
    edLatCentro = coordenada(gbCentro, "edLatCentro", Eixo::Latitude);
    edLongCentro = coordenada(gbCentro, "edLongCentro", Eixo::Longitude);
    edRaio = new DBEdit(gbCentro);
    edRaio->setObjectName(QStringLiteral("edRaio"));
    edRaio->setMaxLength(9);
    edRaio->setDataSource(cdSetPri, QStringLiteral("VLRAIO"));
    gc->addWidget(new QLabel(QStringLiteral("Latitude"), gbCentro), 0, 0);
    gc->addWidget(edLatCentro, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Longitude"), gbCentro), 0, 2);
    gc->addWidget(edLongCentro, 0, 3);
    gc->addWidget(new QLabel(QStringLiteral("Raio (m)"), gbCentro), 1, 0);
    gc->addWidget(edRaio, 1, 1);
    btnPosicionar =
        kdv::forms::newButton(gbCentro, "btnPosicionar", QStringLiteral("Posicionar no Mapa"),
                              "Localizar ponto no mapa, com base nas coordenada do ponto central.");
    btnPosicionar->setEnabled(false);
    gc->addWidget(btnPosicionar, 1, 2, 1, 2);
    // The box around the centre: kept hidden, the save reads it.
    edLatIE = coordenada(gbCentro, "edLatIE", Eixo::Latitude);
    edLongIE = coordenada(gbCentro, "edLongIE", Eixo::Longitude);
    edLatSD = coordenada(gbCentro, "edLatSD", Eixo::Latitude);
    edLongSD = coordenada(gbCentro, "edLongSD", Eixo::Longitude);
    for (CoordenadaEdit* e : {edLatIE, edLongIE, edLatSD, edLongSD})
        e->hide();
    grade->addWidget(gbCentro, linha++, 0, 1, 4);
    for (CoordenadaEdit* e : {edLatCentro, edLongCentro}) {
        // Drops go through eventFilter, which accepts a text for its own axis only.
        e->setAcceptDrops(true);
        e->installEventFilter(this);
        connect(e, &QLineEdit::editingFinished, this,
                [this, e] { kdv::forms::guarded([this, e] { centroSaiu(e); }); });
    }
    connect(edRaio, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { raioExit(); }); });

    cbPermiteInstrucao = new kdv::controls::DBCheckBox(esquerda);
    cbPermiteInstrucao->setObjectName(QStringLiteral("cbPermiteInstrucao"));
    cbPermiteInstrucao->setText(
        QStringLiteral("Permite registrar instrução com o veículo dentro do alvo"));
    cbPermiteInstrucao->setValueChecked(QStringLiteral("1"));
    cbPermiteInstrucao->setValueUnchecked(QStringLiteral("0"));
    cbPermiteInstrucao->setDataSource(cdSetPri, QStringLiteral("FLPERMITEINSTRUCAO"));
    cbPermiteInstrucao->hide();
    grade->addWidget(cbPermiteInstrucao, linha++, 0, 1, 4);

    auto* gbCliente = new QGroupBox(QStringLiteral("Vincular alvo a este cliente"), esquerda);
    auto* gcl = new QHBoxLayout(gbCliente);
    // Not a column of the target: the choice becomes a row of ALVOCLIENTE in gravaVinculos, after
    // the target has been saved.
    cbCliente = new QComboBox(gbCliente);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setEnabled(false);
    cbCliente->setMinimumWidth(240);
    btnCarregaClientes = kdv::forms::newButton(gbCliente, "btnCarregaClientes",
                                               QStringLiteral("Carrega cadastro de clientes"),
                                               "Carrega cadastro de clientes");
    btnCarregaClientes->setEnabled(false);
    gcl->addWidget(cbCliente, 1);
    gcl->addWidget(btnCarregaClientes);
    grade->addWidget(gbCliente, linha++, 0, 1, 4);

    btnVerMapa = kdv::forms::newButton(esquerda, "btnVerMapa", QStringLiteral("Ver Alvo no Mapa"),
                                       "Ver Alvo no Mapa");
    btnMapa = kdv::forms::newButton(esquerda, "btnMapa", QStringLiteral("Mapa"),
                                    "Mapa|Mostra mapa para criação visual dos trechos");
    btnAcoes = kdv::forms::newButton(esquerda, "btnAcoes", QStringLiteral("Ações do Alvo"),
                                     "Ações do Alvo");
    btnImportar = kdv::forms::newButton(esquerda, "btnImportar", QStringLiteral("Importar"),
                                        "Importar posições de um veículo");
    pbCancela = kdv::forms::newButton(esquerda, "pbCancela", QStringLiteral("&Cancelar"),
                                      "Cancelar a inclusão ou alterações pendentes");
    auto* botoes = new QGridLayout;
    botoes->addWidget(btnVerMapa, 0, 0);
    botoes->addWidget(btnMapa, 0, 1);
    botoes->addWidget(btnAcoes, 0, 2);
    botoes->addWidget(btnImportar, 1, 0);
    botoes->addWidget(pbCancela, 1, 1);
    grade->addLayout(botoes, linha++, 0, 1, 4);
    grade->setRowStretch(linha, 1);

    frameGoogleMap1 = new TframeGoogleMap(divisor);
    frameGoogleMap1->setObjectName(QStringLiteral("frameGoogleMap1"));
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    // The map calls these handlers outside a button's click, so each wraps its work in guarded by
    // itself.
    mapa->OnMapaClick = [this](TGoogleMap*, double lat, double lon, const QString&) {
        kdv::forms::guarded([this, lat, lon] { mapaClick(lat, lon); });
    };
    mapa->OnCarregaMapa = [this](TGoogleMap*) { kdv::forms::guarded([this] { mapaCarregado(); }); };
    mapa->OnFimPoligono = [this](TGoogleMap* s, bool f, short st, double la, double lo, int r) {
        // The frame handles the shape first, and the row takes the new centre and radius
        // afterwards.
        kdv::forms::guarded([=, this] {
            frameGoogleMap1->GoogleMap1FimPoligono(s, f, st, la, lo, r);
            poligonoAlterado(f, la, lo, r);
        });
    };
    mapa->OnAlteraPoligono = [this](TGoogleMap* s, bool a, short st, double la, double lo, int r) {
        kdv::forms::guarded([=, this] {
            frameGoogleMap1->GoogleMap1AlteraPoligono(s, a, st, la, lo, r);
            poligonoAlterado(a, la, lo, r);
        });
    };
    // After the frame's own handling of the shape.
    connect(frameGoogleMap1->rbPonto, &QRadioButton::clicked, this,
            [this] { kdv::forms::guarded([this] { formatoEscolhido(false); }); });
    connect(frameGoogleMap1->rbPoligono, &QRadioButton::clicked, this,
            [this] { kdv::forms::guarded([this] { formatoEscolhido(true); }); });
    // The address search runs between two applications of the rights.
    connect(frameGoogleMap1->btnBuscaLocal, &QToolButton::pressed, this,
            [this] { aplicaDireitos(); });
    connect(frameGoogleMap1->btnBuscaLocal, &QToolButton::clicked, this,
            [this] { aplicaDireitos(); });

    logMapa_ = new kdv::maps::LogUtilizacaoMapa(this, kdv::maps::QualMapa::Web);
    PrimeiroCampo = edNome;

    // Connects a button to a member function without arguments, with the same guard as the other
    // buttons.
    const auto liga = [this](QPushButton* b, void (TfrmCadAlvo::*acao)()) {
        kdv::forms::connectGuarded(b, this, [this, acao] { (this->*acao)(); });
    };
    liga(btnPFJ, &TfrmCadAlvo::btnPFJClick);
    liga(btnPosicionar, &TfrmCadAlvo::btnPosicionarClick);
    liga(btnVerMapa, &TfrmCadAlvo::MostraAlvoNoMapa);
    liga(btnMapa, &TfrmCadAlvo::btnMapaClick);
    liga(btnAcoes, &TfrmCadAlvo::btnAcoesClick);
    liga(btnImportar, &TfrmCadAlvo::btnImportarClick);
    liga(pbCancela, &TfrmCadAlvo::pbCancelaClick);
    liga(btnCarregaClientes, &TfrmCadAlvo::btnCarregaClientesClick);
}

int TfrmCadAlvo::IdAberturaMapa() const {
    return logMapa_->IdAberturaMapa();
}

// --- opening and closing

void TfrmCadAlvo::FormCreate() {
    // Created first because the liga calls below go through it to reach the providers.
    DmAlvo = new kdv::maps::TDmAlvo(this);
    TfrmCadBaseCDS1::FormCreate();
    DmAlvo->liga(*cdsTpAlvo, QStringLiteral("dspTpAlvo"));
    // The combo offers the active types only.
    cdsTpAlvo->setFilter(QStringLiteral("FLATIVO = 1"));
    cdsTpAlvo->setFiltered(true);
    cdsTpAlvo->open();
    cbTipoAlvo->setListSource(cdsTpAlvo, QStringLiteral("CDTPALVO"), QStringLiteral("DSTPALVO"));
    DmAlvo->liga(*cdSetPri, QStringLiteral("dspAlvo"));
    // Opened with a code that no target is expected to have, so the columns are there for an
    // insert but no row is shown.
    cdSetPri->params().set(QStringLiteral("CDALVO"), -1);
    cdSetPri->open();
}

void TfrmCadAlvo::Inicializa() {
    TfrmCadBaseCDS1::Inicializa();
    aplicaDireitos();
}

void TfrmCadAlvo::FormClose() {
    TfrmCadBaseCDS1::FormClose();
    // The datasets are closed while DmAlvo, which links them to their providers, still exists. The
    // pointer is then cleared so that it does not dangle.
    for (DataSet* ds : {cdSetPri, cdsTpAlvo, cdsApoio, cdsCidade, cdsPFJ, cdsRef, cdsCliente})
        ds->close();
    delete DmAlvo;
    DmAlvo = nullptr;
}

// --- rights

bool TfrmCadAlvo::direito(const char* codigo) const {
    return kdv::PossuiDireitoAcesso(QLatin1String(codigo));
}

void TfrmCadAlvo::aplicaDireitos() {
    // In another module nothing is changed here, so the buttons that the constructor hid stay
    // hidden.
    if (CodModulo != 20)
        return;
    // As a pattern, the right decides whether a button is seen and the row's state whether it
    // answers: new, search, actions and map while nothing is being edited, save and cancel while
    // something is.
    const bool mudando = editando();
    const bool incluir = direito("200017001");
    const bool alterar = direito("200017002");
    // Read by the beforeEdit handler: without the right to change, typing in a bound control does
    // not start an edit.
    autoEdicao_ = alterar;
    pbNovo->setVisible(incluir);
    pbNovo->setEnabled(!mudando);
    pbSalva->setVisible(incluir || alterar);
    pbSalva->setEnabled(mudando);
    // isHidden tells what was set for the button itself. isVisible would also be false while the
    // window is not yet on the screen, and the cancel button would then be hidden wrongly.
    pbCancela->setVisible(!pbSalva->isHidden());
    pbCancela->setEnabled(mudando);
    PermiteExcluir = direito("200017003");
    pbExclui->hide();
    pbPesquisa->setVisible(direito("200017004"));
    pbPesquisa->setEnabled(!mudando);
    btnAcoes->setVisible(direito("200017006"));
    btnAcoes->setEnabled(!mudando);
    btnMapa->setVisible(direito("200017007"));
    btnMapa->setEnabled(!mudando);
    btnVerMapa->setVisible(direito("200017008"));
    // Needs a row that already has its code, because MostraAlvoNoMapa returns without one.
    btnVerMapa->setEnabled(cdSetPri->isActive() && cdSetPri->rowCount() > 0 &&
                           !cdSetPri->fieldByName(QStringLiteral("CDALVO")).isNull());
    const bool posicionar = direito("200017009");
    btnPosicionar->setVisible(posicionar);
    btnPosicionar->setEnabled(posicionar && !edRaio->text().trimmed().isEmpty());
    const bool instrucao = direito("200017010");
    cbPermiteInstrucao->setVisible(instrucao);
    cbPermiteInstrucao->setEnabled(instrucao);
    btnCarregaClientes->setEnabled(direito("200017011"));
    frameGoogleMap1->gbTipoSelecao->setEnabled(direito("200017012") && mudando);
    frameGoogleMap1->btnBuscaLocal->setEnabled(direito("200017013") && mudando);
    const bool importar = direito("200017014");
    btnImportar->setVisible(importar);
    // Importing hands its text to the map page, so the page must be loaded as well as the row in
    // edit.
    btnImportar->setEnabled(importar && mudando && frameGoogleMap1->GoogleMap1->PaginaCarregada);
}

void TfrmCadAlvo::mapaCarregado() {
    frameGoogleMap1->GoogleMap1CarregaMapa(frameGoogleMap1->GoogleMap1);
    aplicaDireitos();
    // Once the page is there, importing needs no edit until the rights are applied again.
    btnImportar->setEnabled(direito("200017014") && frameGoogleMap1->GoogleMap1->PaginaCarregada);
}

// --- the row

bool TfrmCadAlvo::editando() const {
    const DataSetState s = cdSetPri->state();
    return s == DataSetState::Insert || s == DataSetState::Edit;
}

void TfrmCadAlvo::poeEmEdicao() {
    // Does nothing when the row is already in edit or when there is no row. Callers that go on to
    // write fields therefore test editando afterwards, as formatoEscolhido does.
    if (editando() || !cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return;
    // The flag lets this one edit past the beforeEdit handler even without the right to change. It
    // is cleared on both ways out; left set after a failure, it would let typing start edits too.
    editandoPrograma_ = true;
    try {
        cdSetPri->edit();
    } catch (...) {
        editandoPrograma_ = false;
        throw;
    }
    editandoPrograma_ = false;
}

void TfrmCadAlvo::mostraRegistro() {
    // A row being inserted has no stored coordinates yet. Refreshing from it would wipe those the
    // operator has just typed or clicked.
    if (cdSetPri->state() == DataSetState::Insert)
        return;
    if (!cdSetPri->isActive() || cdSetPri->rowCount() == 0) {
        for (CoordenadaEdit* e : {edLatCentro, edLongCentro, edLatIE, edLongIE, edLatSD, edLongSD})
            e->limpa();
        edPFJ->clear();
        return;
    }
    // A null column empties the edit instead of showing 0, which would be a real position on the
    // equator or on the prime meridian.
    const auto graus = [this](CoordenadaEdit* e, const char* campo) {
        const kdv::data::Field& f = cdSetPri->fieldByName(QLatin1String(campo));
        if (f.isNull())
            e->limpa();
        else
            e->setGraus(f.asFloat());
    };
    graus(edLatCentro, "VLLATCENTRO");
    graus(edLongCentro, "VLLONGCENTRO");
    graus(edLatIE, "VLLATIE");
    graus(edLongIE, "VLLONGIE");
    graus(edLatSD, "VLLATSD");
    graus(edLongSD, "VLLONGSD");
    if (cdSetPri->fieldByName(QStringLiteral("FLTPALVO")).asInteger() == CadastroPFJ)
        carregaNomePFJ();
}

void TfrmCadAlvo::carregaNomePFJ() {
    // Cleared first, so that a row without a person, or one whose person is not found, does not
    // keep the previous name.
    edPFJ->clear();
    const QVariant cd = cdSetPri->isActive() && cdSetPri->rowCount() > 0
                            ? cdSetPri->fieldByName(QStringLiteral("CDPFJ")).value()
                            : QVariant();
    if (cd.isNull())
        return;
    DmAlvo->liga(*cdsPFJ, QStringLiteral("dspPFJ"));
    cdsPFJ->params().set(QStringLiteral("CDPFJ"), cd);
    cdsPFJ->open();
    if (!cdsPFJ->isEmpty())
        edPFJ->setText(cdsPFJ->fieldByName(QStringLiteral("DSNOME")).asString().trimmed());
}

void TfrmCadAlvo::tpOrigemChange() {
    const kdv::data::Field* f = cdSetPri->isActive() && cdSetPri->rowCount() > 0
                                    ? cdSetPri->findField(QStringLiteral("FLTPALVO"))
                                    : nullptr;
    // No row, no such field or a null origin all give 0, and with 0 every place control below is
    // closed.
    const int origem = f && !f->isNull() ? int(f->asInteger()) : 0;
    const auto habilita = [this](kdv::controls::DBLookupComboBox* combo, DataSet* ds,
                                 const char* provedor, bool ligado) {
        combo->setEnabled(ligado);
        // A list is opened the first time its origin is needed and then stays open, so moving
        // between targets does not read it again.
        if (ligado && !ds->isActive()) {
            DmAlvo->liga(*ds, QLatin1String(provedor));
            ds->open();
            combo->setListSource(ds,
                                 ds == cdsApoio ? QStringLiteral("CDAPOIO")
                                 : ds == cdsRef ? QStringLiteral("CDREF")
                                                : QStringLiteral("CDCID"),
                                 QStringLiteral("DSNOME"));
        }
        if (!ligado) {
            // The blocked signals keep this clearing from reaching lugarEscolhido, which would
            // move the centre.
            const QSignalBlocker bloqueio(combo);
            combo->setCurrentIndex(-1);
        }
    };
    habilita(cbApoio, cdsApoio, "DspApoio", origem == PontoApoio);
    habilita(cbRef, cdsRef, "dspRef", origem == PontoReferencia);
    // Two origins share the city list: a city and a recipient.
    habilita(cbCidade, cdsCidade, "dspCidade", origem == Cidade || origem == Destinatario);
    const bool pessoa = origem == CadastroPFJ;
    edPFJ->setEnabled(pessoa);
    btnPFJ->setEnabled(pessoa);
    if (pessoa)
        carregaNomePFJ();
    else
        edPFJ->clear();
}

void TfrmCadAlvo::lugarEscolhido(DataSet* lista) {
    // The list's identity tells the key column, and the value is read from the row, not from the
    // combo. A null or unknown code returns below and leaves the centre as it was.
    const QString chave = lista == cdsApoio ? QStringLiteral("CDAPOIO")
                          : lista == cdsRef ? QStringLiteral("CDREF")
                                            : QStringLiteral("CDCID");
    const QVariant valor = cdSetPri->fieldByName(chave).value();
    if (valor.isNull() || !lista->locate({chave}, {valor}))
        return;
    // The chosen place becomes the target's centre. raioExit follows because the box is computed
    // from the centre and would otherwise still surround the old one.
    edLatCentro->setGraus(lista->fieldByName(QStringLiteral("VLLAT")).asFloat());
    edLongCentro->setGraus(lista->fieldByName(QStringLiteral("VLLONG")).asFloat());
    raioExit();
}

void TfrmCadAlvo::btnPFJClick() {
    std::unique_ptr<TfrmSelPFJ> seletor(kdv::forms::Forms::create<TfrmSelPFJ>(this));
    if (!seletor)
        return;
    if (seletor->Executa() == QDialog::Accepted) {
        // Kept aside and not written to CDPFJ here; PostRegistro writes it, and only if the origin
        // is still a registered person.
        CdPFJEscolhido = seletor->CdPFJ;
        edPFJ->setText(seletor->DsNome);
        Modificado = true;
        poeEmEdicao();
    } else {
        // Leaving the selector without a choice also drops an earlier one, so that PostRegistro
        // does not store a person whose name is no longer shown.
        edPFJ->clear();
        CdPFJEscolhido.clear();
    }
}

void TfrmCadAlvo::centroSaiu(CoordenadaEdit* edit) {
    if (!edit->confirma())
        return;
    if (!cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return;
    const bool latitude = edit == edLatCentro;
    const kdv::data::Field& f = cdSetPri->fieldByName(latitude ? QStringLiteral("VLLATCENTRO")
                                                               : QStringLiteral("VLLONGCENTRO"));
    const QString doRegistro = f.isNull() ? QString()
                               : latitude ? kdv::GrausParaLatitude(f.asFloat())
                                          : kdv::GrausParaLongitude(f.asFloat());
    // The texts are compared, not the numbers. The stored degrees pass through the same
    // formatting, so digits lost in the display do not count as a change when the operator merely
    // leaves the field.
    if (edit->text() != doRegistro)
        Modificado = true;
}

bool TfrmCadAlvo::eventFilter(QObject* watched, QEvent* event) {
    // The frame's degree texts dropped on the centre: each on its own axis.
    if (watched == edLatCentro || watched == edLongCentro) {
        // The drag carries the name of the label it came from: lbLat goes to the latitude and
        // lbLong to the longitude. A longitude dropped on the latitude is ignored.
        const QString aceita =
            watched == edLatCentro ? QStringLiteral("lbLat") : QStringLiteral("lbLong");
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // One cast serves both events, since QDragEnterEvent derives from QDragMoveEvent.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (kdv::maps::OrigemCoordenada(e->mimeData()) == aceita)
                e->acceptProposedAction();
            else
                e->ignore();
            // Returning true keeps QLineEdit's own handling away, which would accept any text.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (kdv::maps::OrigemCoordenada(e->mimeData()) == aceita) {
                auto* edit = static_cast<CoordenadaEdit*>(watched);
                // setText does not emit editingFinished, so centroSaiu is called by hand to check
                // the value and note the change.
                edit->setText(e->mimeData()->text());
                e->acceptProposedAction();
                kdv::forms::guarded([this, edit] { centroSaiu(edit); });
            }
            return true;
        }
    }
    return TfrmCadBaseCDS1::eventFilter(watched, event);
}

void TfrmCadAlvo::limpaCentroECaixa() {
    for (CoordenadaEdit* e : {edLatCentro, edLongCentro, edLatIE, edLongIE, edLatSD, edLongSD})
        e->limpa();
}

void TfrmCadAlvo::raioExit() {
    const QString raio = edRaio->text().trimmed();
    if (raio.isEmpty()) {
        // Without a radius there is no box; the old corners would describe an area that no longer
        // applies.
        for (CoordenadaEdit* e : {edLatIE, edLongIE, edLatSD, edLongSD})
            e->limpa();
        aplicaDireitos();
        return;
    }
    const double metros = raio.toDouble();
    double latMin = 0, lonMin = 0, latMax = 0, lonMax = 0;
    // Works out the rectangle around the centre: the smallest latitude and longitude go to the IE
    // pair and the largest to the SD pair. It has to run again after a change of centre or radius,
    // which is why the places that move the centre call this method.
    kdv::RetanguloRaio(edLatCentro->graus(), edLongCentro->graus(), metros, latMin, lonMin, latMax,
                       lonMax);
    edLatIE->setGraus(latMin);
    edLongIE->setGraus(lonMin);
    edLatSD->setGraus(latMax);
    edLongSD->setGraus(lonMax);
    frameGoogleMap1->RaioCirculo = raio.toInt();
    // The button that positions the target depends on the radius being filled, so the rights are
    // applied again.
    aplicaDireitos();
}

// --- the map

void TfrmCadAlvo::mapaClick(double Latitude, double Longitude) {
    // In navigation mode a click just moves around the map and must not move the target.
    if (frameGoogleMap1->cbNavegarMapa->isChecked())
        return;
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    // The clicked point's texts, taken before the frame's drawing: while the page runs those
    // scripts its next messages (a mouse move) clear them.
    const QString latitude = mapa->LatitudeTexto;
    const QString longitude = mapa->LongitudeTexto;
    frameGoogleMap1->GoogleMap1MapaClick(mapa, Latitude, Longitude, {});
    // In polygon mode the click belongs to the frame's drawing. The centre comes later, through
    // poligonoAlterado.
    if (frameGoogleMap1->rbPoligono->isChecked())
        return;
    edLatCentro->setText(latitude);
    edLongCentro->setText(longitude);
    // Without a radius there is no box to recompute.
    if (!edRaio->text().trimmed().isEmpty())
        raioExit();
    poeEmEdicao();
}

void TfrmCadAlvo::formatoEscolhido(bool poligono) {
    // A click can arrive for a button that did not end up checked; the row then keeps its shape.
    if (!(poligono ? frameGoogleMap1->rbPoligono : frameGoogleMap1->rbPonto)->isChecked())
        return;
    MostraAlvoNoMapa();
    poeEmEdicao();
    // poeEmEdicao may have found no row to edit, so the field is written only when the edit is
    // really open.
    if (editando())
        cdSetPri->fieldByName(QStringLiteral("FLPOLIGONO")).setValue(poligono ? 1 : 0);
    // Done last: aplicaDireitos, which the steps above can run, enables the button by right and
    // radius without looking at the shape, and positioning is meant for a point.
    btnPosicionar->setEnabled(frameGoogleMap1->rbPonto->isChecked() && !btnPosicionar->isHidden() &&
                              !edRaio->text().trimmed().isEmpty());
}

void TfrmCadAlvo::poligonoAlterado(bool Alterou, double LatCentro, double LongCentro, int Raio) {
    // Drawing that changed something opens the edit. A notice with Alterou false does not open
    // one, but still updates a row that is already being edited.
    if (!editando() && Alterou)
        poeEmEdicao();
    if (!editando())
        return;
    try {
        edLatCentro->setGraus(LatCentro);
        edLongCentro->setGraus(LongCentro);
        // The row and the edits get the same centre here, since the edits are not bound. raioExit
        // then rebuilds the box from them.
        cdSetPri->fieldByName(QStringLiteral("VLLATCENTRO")).setValue(LatCentro);
        cdSetPri->fieldByName(QStringLiteral("VLLONGCENTRO")).setValue(LongCentro);
        kdv::data::Field& raio = cdSetPri->fieldByName(QStringLiteral("VLRAIO"));
        raio.setValue(Raio);
        if (raio.isNull())
            raio.setValue(400);
        raioExit();
    } catch (const std::exception&) {
        cdSetPri->fieldByName(QStringLiteral("VLLATCENTRO")).setValue(0);
        cdSetPri->fieldByName(QStringLiteral("VLLONGCENTRO")).setValue(0);
    }
}

void TfrmCadAlvo::MostraAlvoNoMapa() {
    // Returns before touching the map when there is no stored target, so a drawing in progress for
    // a new one is kept.
    if (!cdSetPri->isActive() || cdSetPri->rowCount() == 0 ||
        cdSetPri->fieldByName(QStringLiteral("CDALVO")).isNull())
        return;
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    frameGoogleMap1->cbNavegarMapa->setChecked(false);
    // The previous shapes are removed first, or the targets would pile up on the map as the
    // operator goes from one to the next.
    mapa->RemovePoligono();
    mapa->RemoveCirculo();
    mapa->RemoveMarcador();
    bool ok = false;
    // A radius that is empty or not a whole number counts as 0.
    const int raio = edRaio->text().trimmed().toInt(&ok);
    frameGoogleMap1->RaioCirculo = ok ? raio : 0;
    if (frameGoogleMap1->rbPoligono->isChecked()) {
        mapa->RemovePoligonoAtual();
        const int cdAlvo = int(cdSetPri->fieldByName(QStringLiteral("CDALVO")).asInteger());
        // The vertices are kept outside the row and come from a procedure, one per record, in the
        // order in which they are joined. Nothing is drawn if the reading fails, if it brings no
        // vertex or if the page is not loaded.
        if (kdv::SelectSQL(*qryAux, QStringLiteral("EXEC SPRETORNAPONTOSPOLIGONO :CDALVO"),
                           {{QStringLiteral("CDALVO"), cdAlvo}}) &&
            !qryAux->isEmpty() && mapa->PaginaCarregada) {
            QList<TVertice> vertices;
            for (qryAux->first(); !qryAux->eof(); qryAux->next())
                vertices.append(TVertice{qryAux->fieldByName(QStringLiteral("VLLAT")).asFloat(),
                                         qryAux->fieldByName(QStringLiteral("VLLONG")).asFloat()});
            // Blue, written in the toolkit's blue-green-red order.
            mapa->AdicionaPoligono(vertices, TColor(0xFF0000), 3, 1, false, true);
            frameGoogleMap1->SetStatusBotoes();
            // 9 is one of the two states that PostRegistro accepts as a polygon present on the
            // map, so a target read from the database can be saved without being drawn again.
            mapa->EstadoPoligono = 9;
            mapa->EditaPoligono(false);
        }
    } else {
        const kdv::data::Field& lat = cdSetPri->fieldByName(QStringLiteral("VLLATCENTRO"));
        const kdv::data::Field& lon = cdSetPri->fieldByName(QStringLiteral("VLLONGCENTRO"));
        if (!lat.isNull() && !lon.isNull() && mapa->PaginaCarregada) {
            // Calls the frame's handler directly and not mapaClick, so showing a target draws the
            // point without changing the centre or opening an edit.
            frameGoogleMap1->GoogleMap1MapaClick(mapa, lat.asFloat(), lon.asFloat(), {});
            mapa->CentralizaPonto(numeroScript(lat.asFloat()), numeroScript(lon.asFloat()));
        }
    }
    aplicaDireitos();
    // Navigation is turned on again at the end, so that the next click on the map does not move
    // the target just shown.
    frameGoogleMap1->cbNavegarMapa->setChecked(true);
}

void TfrmCadAlvo::btnPosicionarClick() {
    // An empty coordinate returns quietly; a filled one is validated by the functions for its
    // axis.
    if (edLatCentro->vazio() || edLongCentro->vazio() ||
        !kdv::ValidaLatitude(edLatCentro->text(), true) ||
        !kdv::ValidaLongitude(edLongCentro->text(), true))
        return;
    QLineEdit* lat = frameGoogleMap1->edLat;
    QLineEdit* lon = frameGoogleMap1->edLong;
    {
        // The position is lent to the frame's search edits with their signals blocked, so their
        // change handlers do not run on values nobody typed.
        const QSignalBlocker b1(lat);
        const QSignalBlocker b2(lon);
        lat->setText(edLatCentro->text());
        lon->setText(edLongCentro->text());
    }
    // Its destructor gives the two edits back empty and with a white background on leaving the
    // method, even if the search throws. The blocker inside keeps the clearing silent as well.
    struct Limpa {
        QLineEdit* a;
        QLineEdit* b;
        ~Limpa() {
            for (QLineEdit* e : {a, b}) {
                const QSignalBlocker bloqueio(e);
                e->clear();
                QPalette p = e->palette();
                p.setColor(QPalette::Base, Qt::white);
                e->setPalette(p);
            }
        }
    } limpa{lat, lon};
    frameGoogleMap1->btnBuscaLocalClick();
}

void TfrmCadAlvo::btnImportarClick() {
    const QString arquivo = kdv::ui::chooseFileToOpen(
        QStringLiteral("Selecione o arquivos de coordenadas"),
        QStringLiteral("Arquivos texto (*.txt)|*.txt|Todos os arquivos (*.*)|*.*"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgAviso(QStringLiteral("Não foi possível ler o arquivo ") + arquivo +
                     QStringLiteral(": ") + f.errorString(),
                 kAviso);
        return;
    }
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(u'\r');
    texto.remove(u'\n');
    if (texto.trimmed().isEmpty())
        return;
    frameGoogleMap1->GoogleMap1->ExecutaScript(texto);
}

void TfrmCadAlvo::btnMapaClick() {
    if (!cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return;
    if (!kdv::ValidaLatitude(edLatCentro->text(), true) ||
        !kdv::ValidaLongitude(edLongCentro->text(), true) || edRaio->text().trimmed().isEmpty()) {
        MsgAviso(QStringLiteral("Informe Latitude/Longitude/Raio corretos"), kAviso);
        return;
    }
    // Created by name through the registry. If the name is not registered or belongs to another
    // class, the pointer is null and the click ends without a message.
    std::unique_ptr<kdv::maps::vector::TfrmMapaPonto> mapa(
        qobject_cast<kdv::maps::vector::TfrmMapaPonto*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmMapaPonto"), nullptr)));
    if (!mapa)
        return;
    const double lat = edLatCentro->graus();
    const double lon = edLongCentro->graus();
    // This map takes the longitude before the latitude, here and in CenterOn, the reverse of the
    // web map's calls.
    mapa->AddTargetArea(5, 255, lon, lat, edRaio->text().trimmed().toInt(), 12103088);
    mapa->SetDefaultView();
    mapa->CenterOn(lon, lat);
    mapa->MostrarMapa();
}

void TfrmCadAlvo::btnAcoesClick() {
    auto* acoes = kdv::forms::Forms::create<TfrmCadAlvoAcao>(this);
    if (!acoes)
        return;
    acoes->CodModulo = 20;
    acoes->Inicializa();
}

void TfrmCadAlvo::btnCarregaClientesClick() {
    // The customers are read at the first click. Later clicks find the dataset open and keep the
    // list and its choice, until pbCancelaClick closes it.
    if (!cdsCliente->isActive()) {
        kdv::SelectSQL(
            *cdsCliente,
            QStringLiteral("SELECT CLIENTE.CDCLI, CADASTROPFJ.DSNOME, CADASTROPFJ.NRCGCCPF, "
                           "CIDADE.DSNOMECID FROM CLIENTE (NOLOCK) INNER JOIN CADASTROPFJ "
                           "(NOLOCK) ON CADASTROPFJ.CDPFJ = CLIENTE.CDCLI LEFT JOIN CIDADE "
                           "(NOLOCK) ON CIDADE.CDCID = CADASTROPFJ.CDCID "
                           "WHERE CLIENTE.FLSITUACAO = 1 ORDER BY CADASTROPFJ.DSNOME"));
        cbCliente->clear();
        if (cdsCliente->isActive())
            for (cdsCliente->first(); !cdsCliente->eof(); cdsCliente->next()) {
                // With up to seven characters, blanks aside, the city is added: "ABC" of Santos
                // becomes "ABC - Santos", while an eight-letter name stays alone.
                QString nome = cdsCliente->fieldByName(QStringLiteral("DSNOME")).asString();
                // A short name is told apart by its city.
                if (nome.trimmed().size() <= 7)
                    nome = nome.trimmed() + QStringLiteral(" - ") +
                           cdsCliente->fieldByName(QStringLiteral("DSNOMECID")).asString();
                cbCliente->addItem(nome, cdsCliente->fieldByName(QStringLiteral("CDCLI")).value());
            }
        // Filling an empty combo selects its first item. Without this line that customer would be
        // linked to the target on saving, though nobody chose it.
        cbCliente->setCurrentIndex(-1);
    }
    cbCliente->setEnabled(cbCliente->count() > 0);
}

void TfrmCadAlvo::ReiniciaMapa() {
    // The steps below need the page's map, so without a loaded page there is nothing to reset.
    if (!frameGoogleMap1->GoogleMap1->PaginaCarregada)
        return;
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    mapa->RemovePoligono();
    mapa->RemoveCirculo();
    mapa->RemoveMarcador();
    mapa->EstadoPoligono = 0;
    // Sweeps away vector layers still drawn after the removals above: L.Path is the Leaflet base
    // of polygons, lines and circles, while tiles and ordinary markers are not of that class. The
    // try inside the loop lets the sweep go on when one layer fails.
    mapa->ExecutaScript(
        QStringLiteral("map.eachLayer(function (camada) { if (camada instanceof L.Path) { try { "
                       "map.removeLayer(camada); } catch (e) { console.log(e); } } });"));
    frameGoogleMap1->SetStatusBotoes();
    frameGoogleMap1->rbPontoClick();
    mapa->CentralizaPonto(QStringLiteral("-15,7699298"), QStringLiteral("-40.4469157"));
    mapa->ExecutaScript(QStringLiteral("map.setZoom(3);"));
}

// --- buttons of the register

void TfrmCadAlvo::pbNovoAlvoClick() {
    // Unsaved changes are settled first; if the operator does not confirm, the current row stays
    // as it is.
    if (Modificado && !ConfirmaAlteracoes())
        return;
    if (!cdSetPri->isActive())
        cdSetPri->open();
    cdSetPri->append();
    // mostraRegistro skips a row being inserted and these edits are not bound, so without this the
    // new target would start with the previous one's position.
    limpaCentroECaixa();
    edRaio->clear();
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    mapa->RemoveCirculo();
    mapa->RemoveMarcador();
    mapa->RemovePoligono();
    mapa->SetZoom(3);
    // Navigation is turned off because mapaClick ignores clicks while it is on, and the operator
    // is about to mark the new target.
    frameGoogleMap1->cbNavegarMapa->setChecked(false);
    kdv::controls::FocaControle(edNome);
}

// Returns false so that a check in PostRegistro can warn, move the focus and refuse in one return
// statement.
bool TfrmCadAlvo::aviso(const QString& texto, const QString& titulo, QWidget* foco) {
    MsgAviso(texto, titulo);
    kdv::controls::FocaControle(foco);
    return false;
}

void TfrmCadAlvo::pbSalvaAlvoClick() {
    if (!frameGoogleMap1->rbPonto->isChecked() && !frameGoogleMap1->rbPoligono->isChecked())
        throw std::runtime_error("É necessário selecionar o formato do alvo.");
    if (cdSetPri->fieldByName(QStringLiteral("DSNOMEALVO")).isNull()) {
        aviso(kNomeObrigatorio, kAtencao, edNome);
        return;
    }
    if (cdSetPri->fieldByName(QStringLiteral("CDTPALVO")).isNull()) {
        aviso(kTipoObrigatorio, kAtencao, cbTipoAlvo);
        return;
    }
    // Duplicates are looked for only when the target is new; a stored one would find itself.
    if (alvoNovo()) {
        // Containment of the typed name, its "%" and "_" taken as they are.
        QString nome = cdSetPri->fieldByName(QStringLiteral("DSNOMEALVO")).asString();
        // The backslash goes first, or it would double the ones added for the other two signs.
        // "A_1%" becomes "A\_1\%" and matches those characters literally.
        nome.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        if (!kdv::SelectSQL(*qryAux,
                            QStringLiteral("SELECT CDALVO FROM ALVO (NOLOCK) WHERE DSNOMEALVO "
                                           "LIKE :NOME ESCAPE '\\' AND CDTPALVO = :CDTPALVO"),
                            {{QStringLiteral("NOME"), QStringLiteral("%") + nome + u'%'},
                             {QStringLiteral("CDTPALVO"),
                              cdSetPri->fieldByName(QStringLiteral("CDTPALVO")).value()}}))
            return;
        // The test is containment within the same type: a new "POSTO" is refused if "AUTO POSTO"
        // exists, but the reverse is accepted.
        if (!qryAux->isEmpty()) {
            aviso(QStringLiteral("Já existe alvo cadastrado com este nome e com o mesmo tipo de "
                                 "alvo."),
                  kAviso, edNome);
            return;
        }
        // Asked only when the centre and the box are complete, that is, when there is a position
        // to compare.
        if (!edLatCentro->vazio() && !edLongCentro->vazio() && !edLatIE->vazio() &&
            !edLongIE->vazio() && !edLatSD->vazio() && !edLongSD->vazio()) {
            if (!kdv::SelectSQL(*qryAux,
                                QStringLiteral("SELECT CDALVO, DSNOMEALVO FROM ALVO (NOLOCK) "
                                               "WHERE VLLATCENTRO = :LAT AND VLLONGCENTRO = :LON "
                                               "ORDER BY DSNOMEALVO"),
                                {{QStringLiteral("LAT"), edLatCentro->graus()},
                                 {QStringLiteral("LON"), edLongCentro->graus()}}))
                return;
            // Targets at the same centre are shown for information and do not stop the save, which
            // continues once the list is closed.
            if (!qryAux->isEmpty()) {
                std::unique_ptr<TFrmConVisualizaAlvos> lista(
                    kdv::forms::Forms::create<TFrmConVisualizaAlvos>(this));
                if (lista) {
                    lista->setWindowTitle(
                        QStringLiteral("Alvos existentes com as coordenadas informadas"));
                    lista->mostra(qryAux);
                    lista->Executa();
                }
            }
        }
    }
    TfrmCadBaseCDS1::pbSalvaClick();
    ReiniciaMapa();
}

bool TfrmCadAlvo::centroDoPoligono(const QString& resposta, double& lat, double& lon) {
    const int barra = resposta.indexOf(u'|');
    double la = 0, lo = 0;
    // The page answers "latitude|longitude" with its own decimal sign. The longitude is cut to ten
    // characters: "-46,6333081234" is read as -46.633308. An answer without the bar or with an
    // unreadable number is refused.
    if (barra < 0 || !numeroDaPagina(resposta.left(barra), la) ||
        !numeroDaPagina(resposta.mid(barra + 1).left(10), lo)) {
        MsgAviso(QStringLiteral("Não foi possível ler o centro do polígono: ") + resposta, kAviso);
        return false;
    }
    // The numbers pass through the degree texts and back, so a polygon's centre obeys the same
    // validation and the same precision as a typed one.
    const QString textoLat = kdv::GrausParaLatitude(la);
    const QString textoLon = kdv::GrausParaLongitude(lo);
    if (!kdv::ValidaLatitude(textoLat, true) || !kdv::ValidaLongitude(textoLon, true))
        return false;
    // The output values are set only at the end; on a refusal the caller's variables keep what
    // they had.
    lat = kdv::LatitudeParaGraus(textoLat);
    lon = kdv::LongitudeParaGraus(textoLon);
    return true;
}

// Checks the row, completes it, lets the base post it and then stores what hangs on its code. Each
// refusal before the base's step returns false and leaves the row in edit, so the operator can
// correct it. After a successful save the dataset is opened again without a row, ready for the
// next target.
bool TfrmCadAlvo::PostRegistro() {
    // Comes first because the checks below also write fields, which requires an open edit.
    poeEmEdicao();
    const auto campo = [this](const char* nome) -> kdv::data::Field& {
        return cdSetPri->fieldByName(QLatin1String(nome));
    };
    if (campo("DSNOMEALVO").asString().trimmed().isEmpty())
        return aviso(kNomeObrigatorio, kAviso, edNome);
    if (campo("CDTPALVO").isNull())
        return aviso(kTipoObrigatorio, kAviso, cbTipoAlvo);
    const bool poligono = frameGoogleMap1->rbPoligono->isChecked();
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    if (!poligono) {
        if (edRaio->text().trimmed().isEmpty())
            return aviso(QStringLiteral("Raio do alvo deve ser informado!"), kAviso, edRaio);
        if (!kdv::ValidaLatitude(edLatCentro->text(), true))
            return false;
        // The centre edits are not bound to the row, so what was typed is written here, each
        // coordinate just after its own validation.
        campo("VLLATCENTRO").setValue(kdv::LatitudeParaGraus(edLatCentro->text()));
        if (!kdv::ValidaLongitude(edLongCentro->text(), true))
            return false;
        campo("VLLONGCENTRO").setValue(kdv::LongitudeParaGraus(edLongCentro->text()));
    } else if (mapa->EstadoPoligono != 5 && mapa->EstadoPoligono != 9) {
        // States 5 and 9 pass this check; MostraAlvoNoMapa sets 9 after loading a stored polygon.
        MsgAviso(QStringLiteral("O alvo está definido como polígono porém, não foi criado nenhum "
                                "polígono no mapa."),
                 kAtencao);
        return false;
    }
    // A person chosen in the selector counts only while the origin is still CadastroPFJ. With no
    // new choice, the row keeps the CDPFJ it has.
    if (campo("FLTPALVO").asInteger() == CadastroPFJ && !CdPFJEscolhido.isEmpty())
        campo("CDPFJ").setValue(CdPFJEscolhido.toInt());
    // Runs after the line that writes CDPFJ, so a person just chosen counts as the place.
    if (campo("CDCID").isNull() && campo("CDPFJ").isNull() && campo("CDAPOIO").isNull() &&
        campo("CDREF").isNull())
        return aviso(QStringLiteral("Você deve informar ao menos UM local para o alvo (Cidade, "
                                    "Pessoa Jurídica, Ponto de Apoio ou Referência)!"),
                     kAviso, cbTpOrigem);
    QString textoPoligono;
    if (poligono) {
        // The box belongs to the point with a radius. For a polygon it is stored as zeros, and the
        // outline itself goes through gravaVinculos.
        for (const char* canto : {"VLLATIE", "VLLONGIE", "VLLATSD", "VLLONGSD"})
            campo(canto).setValue(0);
        QString resposta;
        // Radius and centre are asked of the page, which holds the polygon as drawn. An answer
        // that is not a whole number gives a radius of 0.
        frameGoogleMap1->ExecutaRetorno(QStringLiteral(" retornaRaioPoligono(); "), resposta);
        campo("VLRAIO").setValue(resposta.trimmed().toInt());
        frameGoogleMap1->ExecutaRetorno(QStringLiteral(" retornaCentroPoligono(); "), resposta);
        double lat = 0, lon = 0;
        if (!centroDoPoligono(resposta, lat, lon))
            return false;
        campo("VLLATCENTRO").setValue(lat);
        campo("VLLONGCENTRO").setValue(lon);
        // The outline is taken before the base's step, while the polygon is still on the map; its
        // last character is dropped.
        textoPoligono = mapa->RetornaPoligono();
        textoPoligono.chop(1);
        textoPoligono = textoPoligono.trimmed();
    }
    // Both are read before the base posts and applies the row, since afterwards its state no
    // longer tells whether it was new.
    const bool novo = alvoNovo();
    const QVariant codigoAtual = novo ? QVariant() : campo("CDALVO").value();
    try {
        if (!TfrmCadBaseCDS1::PostRegistro())
            return false;
    } catch (const kdv::data::Abort&) {
        // Abort passes on without a message, because whoever raised it has already dealt with the
        // operator.
        throw;
    } catch (const std::exception& e) {
        // The row stays as typed, pending, for another try.
        Mensagem(QStringLiteral("Erro ") + kdv::MensagemDoErro(e), 2);
        // Opens the edit again if the failed attempt had closed it. Modificado then keeps the row
        // marked as unsaved, so that pbNovoAlvoClick asks before leaving it.
        if (!editando() && cdSetPri->rowCount() > 0)
            poeEmEdicao();
        Modificado = true;
        return false;
    }
    // The identity the database gave the new row on this connection (the audit row after it
    // has none): not the operator's highest code, which another save may have moved.
    QVariant codigo = codigoAtual;
    // Read before AposAplicar and gravaVinculos run: @@IDENTITY gives the last identity of the
    // connection, and a later insert there could replace it.
    if (novo && kdv::SelectSQL(*qryAux, QStringLiteral("SELECT @@IDENTITY AS CDALVO")) &&
        !qryAux->isEmpty())
        codigo = qryAux->fieldByName(QStringLiteral("CDALVO")).value();
    if (AposAplicar)
        AposAplicar();
    const bool cliente = cbCliente->currentIndex() >= 0;
    // With neither a customer nor a polygon there is nothing to link. A null code means that the
    // new target's identity could not be read, and a link needs it.
    if ((cliente || poligono) && !codigo.isNull())
        gravaVinculos(codigo.toInt(), poligono, textoPoligono);
    if (!cliente && !poligono && !novo && !codigo.isNull())
        kdv::ExecuteSQL(*qryAux,
                        QStringLiteral("UPDATE ALVO SET DSCOORDPOLIGONO = NULL WHERE CDALVO = "
                                       ":CDALVO"),
                        {{QStringLiteral("CDALVO"), codigo}});
    // Closes the saved row and opens the query again with -1, as FormCreate does, so the window is
    // left without a target.
    cdSetPri->close();
    DmAlvo->liga(*cdSetPri, QStringLiteral("dspAlvo"));
    cdSetPri->params().set(QStringLiteral("CDALVO"), -1);
    cdSetPri->open();
    return true;
}

// Runs after the target is in the database, because both steps refer to its code. A failure here
// warns and does not undo the target.
void TfrmCadAlvo::gravaVinculos(int cdAlvo, bool poligono, const QString& textoPoligono) {
    if (cbCliente->currentIndex() >= 0) {
        // One reading of the server's clock serves both dates, so a new link has equal DTINCL and
        // DTALTER.
        const QDateTime agora = kdv::DataHoraServidor();
        if (!kdv::ExecuteSQL(
                *qryAux,
                QStringLiteral("INSERT INTO ALVOCLIENTE (CDALVO, CDCLI, CDOP, DTALTER, "
                               "DTINCL) VALUES (:CDALVO, :CDCLI, :CDOP, :AGORA, "
                               ":AGORA)"),
                {{QStringLiteral("CDALVO"), cdAlvo},
                 {QStringLiteral("CDCLI"), cbCliente->currentData()},
                 {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                 {QStringLiteral("AGORA"), agora}}))
            MsgAviso(QStringLiteral("Não foi possível vincular automaticamente o alvo ao cliente. "
                                    "Faça isso manualmente pela tela de Alvos do Cliente"),
                     QStringLiteral("Atenção"));
        // Cleared after use, or the next target saved would be linked to the same customer.
        cbCliente->setCurrentIndex(-1);
    }
    if (!poligono || textoPoligono.isEmpty())
        return;
    // The polygon text comes from the page: it travels bound.
    if (!kdv::SelectSQL(
            *qryAux, QStringLiteral("EXEC SPGRAVAPOLIGONO :CDALVO, :POLIGONO"), false,
            {{QStringLiteral("CDALVO"), cdAlvo}, {QStringLiteral("POLIGONO"), textoPoligono}})) {
        MsgAviso(QStringLiteral("Ocorreu um erro o tentar gravar o polígono do alvo no banco. "
                                "Verifique se o mesmo possui pontos cruzados (formato estrela), "
                                "os quais não são permitidos!"),
                 kAviso);
        return;
    }
    // A call that ran can still have refused the outline. The procedure answers with a row whose
    // CodErro is 0 on success; another value, or no row, counts as a failure.
    if (qryAux->isEmpty() || qryAux->fieldByName(QStringLiteral("CodErro")).asInteger() != 0) {
        MsgAviso(
            QStringLiteral("Não foi possível gravar o polígono do alvo. Por favor, verifique!"),
            kAviso);
        return;
    }
    const DataSetState s = cdSetPri->state();
    if (s == DataSetState::Browse || s == DataSetState::Edit)
        frameGoogleMap1->GoogleMap1->RemovePoligonoAtual();
}

// A row stays new after being posted to the local cache, until the database has taken it. The
// second test covers that: after a failed save the row may be back in Edit, yet it still has to be
// inserted and to receive its code.
bool TfrmCadAlvo::alvoNovo() const {
    return cdSetPri->state() == DataSetState::Insert ||
           (cdSetPri->rowCount() > 0 &&
            cdSetPri->updateStatus() == kdv::data::UpdateStatus::Inserted);
}

void TfrmCadAlvo::cdSetPriBeforePost() {
    // Noted at the start, before the base's step, and used after it to date changes only; a new
    // row does not get its DTALTER here.
    const bool alterando = cdSetPri->state() == DataSetState::Edit;
    cdSetPri->fieldByName(QStringLiteral("CDOP")).setValue(kdv::CodigoUsuario().toInt());
    // The shape on the screen has the last word: a row that was a polygon and is now a point loses
    // the mark when it is posted.
    if (frameGoogleMap1->rbPonto->isChecked())
        cdSetPri->fieldByName(QStringLiteral("FLPOLIGONO")).setValue(0);
    TfrmCadBaseCDS1::cdSetPriBeforePost();
    if (alterando)
        cdSetPri->fieldByName(QStringLiteral("DTALTER")).setValue(kdv::DataHoraServidor());
}

void TfrmCadAlvo::pbCancelaClick() {
    if (Confirma(QStringLiteral("Deseja cancelar a inclusão ou alterações pendentes?"),
                 QStringLiteral("Confirmação"), 1) == MsgButton::Yes) {
        // cancel drops what is being typed in the current row, and cancelUpdates then drops
        // changes posted locally but not yet applied.
        cdSetPri->cancel();
        cdSetPri->cancelUpdates();
        // Closing the list makes the next click on btnCarregaClientes read the customers again,
        // and with the combo empty no link is left pending.
        cdsCliente->close();
        cbCliente->clear();
        cbCliente->setEnabled(false);
        SetModificado(false);
        if (cdSetPri->rowCount() > 0)
            MostraAlvoNoMapa();
    }
    ReiniciaMapa();
}

// --- search

bool TfrmCadAlvo::pbPesquisaClick() {
    // The base may refuse, and then no search window opens.
    if (!TfrmCadBaseCDS1::pbPesquisaClick())
        return false;
    pesquisa_ = kdv::forms::Forms::create<TfrmConAlvo>(this);
    if (pesquisa_) {
        // The search window deletes itself on closing, so its chosen key has to be picked up
        // through pesquisa_ while it exists.
        pesquisa_->setAttribute(Qt::WA_DeleteOnClose);
        pesquisa_->Inicializa();
    }
    return true;
}

void TfrmCadAlvo::RecuperaRegistro() {
    // ValorChave is valid only if the search returned a row; closing it without a choice leaves
    // the current target in place.
    if (pesquisa_ && pesquisa_->ValorChave.isValid())
        kdv::forms::guarded([this] { RecuperaRegistro(pesquisa_->ValorChave.toInt()); });
}

void TfrmCadAlvo::RecuperaRegistro(int cdAlvo) {
    // The parameter is changed between close and open, so the query brings the row of the chosen
    // target. If that row no longer exists, the shape falls back to the point.
    cdSetPri->close();
    cdSetPri->params().set(QStringLiteral("CDALVO"), cdAlvo);
    cdSetPri->open();
    const bool poligono = cdSetPri->rowCount() > 0 &&
                          cdSetPri->fieldByName(QStringLiteral("FLPOLIGONO")).asInteger() == 1;
    // The program's choice of the shape runs the frame's handling only.
    if (poligono)
        frameGoogleMap1->SelecionaPoligono();
    else
        frameGoogleMap1->SelecionaPonto();
    // Comes after the choice of shape, because the drawing looks at rbPoligono to decide between
    // the stored vertices and the point with its radius.
    MostraAlvoNoMapa();
}
