/*
 * Builds the map panel, a strip of tabs above the web map with a status bar below, and ties its
 * fields and buttons to the map control. A search turns typed coordinates or an address into the
 * pair LatitudeDecimal and LongitudeDecimal; centraliza then moves the map and passes the point to
 * the handler that also serves real clicks, so both fill the labels and draw the circle in one
 * place. The polygon buttons follow the control's EstadoPoligono, which the refreshers read, so
 * they must run after it changes. The search strip stays disabled until the load event enables it.
 */
#include "maps/web/UFrameGoogleMap.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/lib/UCoordenadas.h"
#include "core/lib/UErroBanco.h"
#include "maps/web/ConfiguracaoMapaWeb.h"
#include "maps/web/UPesquisaEnderecoTarv.h"
#include "platform/base/MessageService.h"
#include "platform/controls/EditMask.h"
#include "platform/controls/WheelOverFields.h"
#include "platform/db/DbError.h"
#include "platform/forms/ApplicationHint.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// What the two degree labels show until a point is marked.
const QString kSemCoordenada = QStringLiteral("  :  :  ( )");
// Both masks are in the notation translateEditMask takes, not Qt's own; ajustaMascara translates
// them before use.
const QString kMascaraLat = QStringLiteral("00:00:00(S);1; ");
const QString kMascaraLong = QStringLiteral("000:00:00(O);1; ");
// One arg() call fills both %1, so the label's name stands on each side of the bar.
const QString kHintTexto = QStringLiteral(
    "%1|%1: clique para copiar, ou arraste com a tecla Ctrl pressionada para o campo Latitude ou "
    "Longitude do cadastro");
const QColor kAmareloClaro(255, 255, 176);
const QString kAtencao = QStringLiteral("Atenção");
const QString kBancoMapa = QStringLiteral("db");

void pinta(QLineEdit* edit, const QColor& cor) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, cor);
    edit->setPalette(p);
}

// A coordinate as the page's scripts read it: "." as decimal point.
QString numeroScript(double valor) {
    // Independent of the workstation's locale: -23.5 gives "-23.5" even where the screen shows a
    // comma. Fifteen significant digits are kept.
    return QString::number(valor, 'g', 15);
}

// A decimal pair given as text: "." as decimal point; anything else is refused with the text.
double leNumero(const QString& texto) {
    bool ok = false;
    const double valor = QLocale::c().toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(valor))
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return valor;
}

// A handler run from a button: its failure goes to a box instead of the event loop, a database
// error as the database's message.
void protegido(const std::function<void()>& passo) {
    // What is neither a DatabaseError nor a std::exception still passes through, so a step run
    // here should throw nothing else.
    try {
        passo();
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
    } catch (const std::exception& e) {
        kdv::ui::showMessage(MsgIcon::Error, kdv::ui::applicationTitle(),
                             QString::fromUtf8(e.what()));
    }
}

// The two polygon buttons' faces: an outlined triangle, and the same with a cross.
QIcon iconePoligono(bool remover) {
    QPixmap p(16, 16);
    // A new pixmap's content is undefined, so it is cleared before anything is drawn on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 160), 1.5));
    const QPointF pontos[] = {{2, 13}, {8, 2}, {14, 11}};
    g.drawPolygon(pontos, 3);
    if (remover) {
        g.setPen(QPen(Qt::red, 2));
        g.drawLine(QPointF(9, 9), QPointF(15, 15));
        g.drawLine(QPointF(15, 9), QPointF(9, 15));
    }
    return QIcon(p);
}

QToolButton* botao(QWidget* pai, const char* nome, const QIcon& icone, const QString& hint) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(icone);
    kdv::forms::setHint(b, hint);
    return b;
}

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// The mask that keeps typed coordinates in the south and west, set once typing begins and taken
// off when the first character is a blank.
void ajustaMascara(QLineEdit* edit, const QString& mascara) {
    // displayText keeps the mask's blanks, which text() drops; the test on the first character
    // needs them to tell an emptied first position from a filled one.
    const QString texto = edit->displayText();
    if (texto.isEmpty())
        return;
    if (texto.at(0) == u' ') {
        if (!edit->inputMask().isEmpty()) {
            // Qt empties an edit whose mask goes; the text as shown stays.
            const int posicao = edit->cursorPosition();
            // Both this call and setText raise textChanged and so come back into this function.
            // The first time the text is empty, the second it starts with a blank and has no mask;
            // neither goes any further, which ends the recursion.
            edit->setInputMask(QString());
            edit->setText(texto);
            edit->setCursorPosition(posicao);
        }
    } else if (edit->inputMask().isEmpty()) {
        const int posicao = edit->cursorPosition();
        // Setting a mask moves the cursor. Typing "2" into an empty field leaves it at position 1,
        // and putting it back there lets the next digit follow the first.
        edit->setInputMask(kdv::controls::translateEditMask(mascara).inputMask);
        edit->setCursorPosition(posicao);
    }
}

}  // namespace

namespace kdv::maps {

// Tells a drop target which label a drag came from, and so whether it holds a latitude or a
// longitude. Null data, a foreign drag or an unknown name gives an empty string. It reads back
// what TextoCoordenada::DadosArraste wrote.
QString OrigemCoordenada(const QMimeData* dados) {
    if (!dados || !dados->hasFormat(kMimeCoordenadaMapa))
        return {};
    const QString nome = QString::fromUtf8(dados->data(kMimeCoordenadaMapa));
    static const QStringList nomes{QStringLiteral("lbLat"), QStringLiteral("lbLong"),
                                   QStringLiteral("lbLatFloat"), QStringLiteral("lbLongFloat")};
    return nomes.contains(nome) ? nome : QString();
}

TextoCoordenada::TextoCoordenada(const QString& nome, QWidget* parent) : QLabel(parent) {
    setObjectName(nome);
    setCursor(Qt::PointingHandCursor);
    // The drag is run through a replaceable member. The default blocks until the drop is over and
    // offers a copy, so the label's text stays.
    ExecutaArraste = [](QDrag* arraste) { arraste->exec(Qt::CopyAction); };
}

// The plain text serves any field that takes text; the second format carries the label's object
// name for OrigemCoordenada. The caller owns the result until it hands it on, as mousePressEvent
// does to the QDrag.
QMimeData* TextoCoordenada::DadosArraste() const {
    auto* dados = new QMimeData;
    dados->setText(text());
    dados->setData(kMimeCoordenadaMapa, objectName().toUtf8());
    return dados;
}

void TextoCoordenada::mousePressEvent(QMouseEvent* event) {
    pressionado_ = false;
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    if (event->modifiers() & Qt::ControlModifier) {
        // Made on the heap because Qt disposes of a QDrag itself once the drag has run; deleting
        // it here would be a second delete.
        auto* arraste = new QDrag(this);
        arraste->setMimeData(DadosArraste());
        ExecutaArraste(arraste);
        // pressionado_ is still false here, so the release that ends a Ctrl drag does not count as
        // a click and copies nothing.
        return;
    }
    pressionado_ = true;
}

void TextoCoordenada::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press without Ctrl and a left release, both on the label; moving off it
    // before letting go cancels the copy.
    const bool clique = pressionado_ && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    // Reset before the signal goes out, so a slot that opens a box or runs events finds no press
    // pending.
    pressionado_ = false;
    if (clique)
        emit clicado();
    QLabel::mouseReleaseEvent(event);
}

GrupoOpcoes::GrupoOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], this);
        // The button's id is its place in the list, so ItemIndex and SetItemIndex count from 0 in
        // the order of the texts.
        grupo_->addButton(b, i);
        layout->addWidget(b);
    }
    // idClicked comes from a click, not from setChecked, so SetItemIndex changes the choice
    // without raising clicado.
    connect(grupo_, &QButtonGroup::idClicked, this, &GrupoOpcoes::clicado);
}

int GrupoOpcoes::ItemIndex() const {
    // -1 while no item is chosen.
    return grupo_->checkedId();
}

void GrupoOpcoes::SetItemIndex(int indice) {
    // An index outside the list finds no button and leaves the choice as it was.
    if (QAbstractButton* b = grupo_->button(indice))
        b->setChecked(true);
}

QRadioButton* GrupoOpcoes::Item(int indice) const {
    return qobject_cast<QRadioButton*>(grupo_->button(indice));
}

}  // namespace kdv::maps

using kdv::maps::GrupoOpcoes;
using kdv::maps::TextoCoordenada;

TframeGoogleMap::TframeGoogleMap(QWidget* owner, std::unique_ptr<kdv::maps::PageChannel> canal)
    : QWidget(owner) {
    setObjectName(QStringLiteral("frameGoogleMap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    pgMapa = new QTabWidget(splitter);
    pgMapa->setObjectName(QStringLiteral("pgMapa"));
    pgMapa->setFixedHeight(145);

    // The channel's ownership passes to the control here; canal is empty afterwards.
    GoogleMap1 = new TGoogleMap(splitter, std::move(canal));
    GoogleMap1->SetZoom(0);
    GoogleMap1->SetControleMapa(true);
    GoogleMap1->SetTipoControle(true);
    GoogleMap1->SetTipoMapa(mtHYBRID_MAP);
    // The map's events are single callbacks, not signals: assigning another function to one of
    // them replaces the frame's handler.
    GoogleMap1->OnCarregaMapa = [this](TGoogleMap* s) { GoogleMap1CarregaMapa(s); };
    GoogleMap1->OnMapaClick = [this](TGoogleMap* s, double x, double y, const QString& url) {
        GoogleMap1MapaClick(s, x, y, url);
    };
    GoogleMap1->OnFimPoligono = [this](TGoogleMap* s, bool f, short st, double la, double lo,
                                       int r) { GoogleMap1FimPoligono(s, f, st, la, lo, r); };
    GoogleMap1->OnAlteraPoligono = [this](TGoogleMap* s, bool a, short st, double la, double lo,
                                          int r) { GoogleMap1AlteraPoligono(s, a, st, la, lo, r); };
    splitter->addWidget(pgMapa);
    splitter->addWidget(GoogleMap1);
    // The tab strip has a fixed height, so any extra height goes to the map.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    sbMapa = new QStatusBar(this);
    sbMapa->setObjectName(QStringLiteral("sbMapa"));
    sbMapa->setSizeGripEnabled(false);
    layout->addWidget(sbMapa);

    // Comes after the tab widget and the map exist, since the pages are added to pgMapa and the
    // handlers connected here call GoogleMap1.
    montaLocalizar();
    montaConfiguracoes();
    // Nothing can be asked of the map before its page has loaded.
    pnlParametros->setEnabled(false);
    GoogleMap1->setObjectName(QStringLiteral("GoogleMap1"));
}

TframeGoogleMap::~TframeGoogleMap() = default;

void TframeGoogleMap::montaLocalizar() {
    tsLocalizar = new QWidget;
    tsLocalizar->setObjectName(QStringLiteral("tsLocalizar"));
    pgMapa->addTab(tsLocalizar, QStringLiteral("Localizar"));
    auto* pagina = new QVBoxLayout(tsLocalizar);
    pagina->setContentsMargins(0, 0, 0, 0);
    // The strip scrolls sideways rather than widen the host window beyond the screen.
    auto* rolagem = new QScrollArea(tsLocalizar);
    rolagem->setObjectName(QStringLiteral("sbParametros"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    pagina->addWidget(rolagem);
    pnlParametros = new QFrame;
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    rolagem->setWidget(pnlParametros);
    kdv::controls::wheelScrollsPageOverFields(rolagem);
    auto* linha = new QHBoxLayout(pnlParametros);
    linha->setContentsMargins(4, 2, 4, 2);

    // The shape of the place.
    gbTipoSelecao = new QGroupBox(QStringLiteral("Formato Alvo"), pnlParametros);
    gbTipoSelecao->setObjectName(QStringLiteral("gbTipoSelecao"));
    auto* tipo = new QGridLayout(gbTipoSelecao);
    tipo->setContentsMargins(6, 2, 6, 2);
    rbPonto = new QRadioButton(QStringLiteral("Circular"), gbTipoSelecao);
    rbPonto->setObjectName(QStringLiteral("rbPonto"));
    // Checked before its signal is connected further down, so building the strip runs no handler
    // and sends nothing to the map.
    rbPonto->setChecked(true);
    rbPoligono = new QRadioButton(QStringLiteral("Poligonal"), gbTipoSelecao);
    rbPoligono->setObjectName(QStringLiteral("rbPoligono"));
    btnHabilitarPoligono = botao(gbTipoSelecao, "btnHabilitarPoligono", iconePoligono(false),
                                 QStringLiteral("Habilitar criação de polígono"));
    btnRemoverPoligono = botao(gbTipoSelecao, "btnRemoverPoligono", iconePoligono(true),
                               QStringLiteral("Remover polígono existente"));
    btnHabilitarPoligono->setEnabled(false);
    btnRemoverPoligono->setEnabled(false);
    tipo->addWidget(rbPonto, 0, 0);
    tipo->addWidget(rbPoligono, 1, 0);
    tipo->addWidget(btnHabilitarPoligono, 1, 1);
    tipo->addWidget(btnRemoverPoligono, 1, 2);
    linha->addWidget(gbTipoSelecao);

    // Typed coordinates and the last click's.
    auto* coordenadas = new QGridLayout;
    coordenadas->setVerticalSpacing(2);
    edLat = campo(pnlParametros, "edLat");
    edLong = campo(pnlParametros, "edLong");
    // Measured with the longest pattern, the longitude's three-digit degrees, plus some room for
    // the frame; the latitude field takes the same width so the two line up.
    edLat->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000:00:00(O)")) + 16);
    edLong->setFixedWidth(edLat->width());
    // These four object names travel with a drag and must stay the ones OrigemCoordenada lists, or
    // a drop would no longer be recognised.
    lbLat = new TextoCoordenada(QStringLiteral("lbLat"), pnlParametros);
    lbLong = new TextoCoordenada(QStringLiteral("lbLong"), pnlParametros);
    lbLatFloat = new TextoCoordenada(QStringLiteral("lbLatFloat"), pnlParametros);
    lbLongFloat = new TextoCoordenada(QStringLiteral("lbLongFloat"), pnlParametros);
    lbLat->setText(kSemCoordenada);
    lbLong->setText(kSemCoordenada);
    kdv::forms::setHint(lbLat, kHintTexto.arg(QStringLiteral("Latitude do ponto")));
    kdv::forms::setHint(lbLong, kHintTexto.arg(QStringLiteral("Longitude do ponto")));
    kdv::forms::setHint(lbLatFloat, kHintTexto.arg(QStringLiteral("Latitude do ponto")));
    kdv::forms::setHint(lbLongFloat, kHintTexto.arg(QStringLiteral("Longitude do ponto")));
    coordenadas->addWidget(new QLabel(QStringLiteral("Latitude"), pnlParametros), 0, 0);
    coordenadas->addWidget(edLat, 0, 1);
    coordenadas->addWidget(new QLabel(QStringLiteral("Latitude do ponto"), pnlParametros), 0, 2);
    coordenadas->addWidget(lbLat, 0, 3);
    coordenadas->addWidget(lbLatFloat, 0, 4);
    coordenadas->addWidget(new QLabel(QStringLiteral("Longitude"), pnlParametros), 1, 0);
    coordenadas->addWidget(edLong, 1, 1);
    coordenadas->addWidget(new QLabel(QStringLiteral("Longitude do ponto"), pnlParametros), 1, 2);
    coordenadas->addWidget(lbLong, 1, 3);
    coordenadas->addWidget(lbLongFloat, 1, 4);
    cbExibirInfo = new QCheckBox(QStringLiteral("Exibir informações do local"), pnlParametros);
    cbExibirInfo->setObjectName(QStringLiteral("cbExibirInfo"));
    cbNavegarMapa = new QCheckBox(QStringLiteral("Navegar no mapa sem alterá-lo"), pnlParametros);
    cbNavegarMapa->setObjectName(QStringLiteral("cbNavegarMapa"));
    coordenadas->addWidget(cbExibirInfo, 2, 0, 1, 3);
    coordenadas->addWidget(cbNavegarMapa, 2, 3, 1, 2);
    // The script console.
    Edit1 = campo(pnlParametros, "Edit1");
    Edit1->setText(kdv::maps::ConfiguracaoMapaWeb::lida().scriptConsole);
    BitBtn1 = new QPushButton(QStringLiteral("Executar"), pnlParametros);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* console = new QHBoxLayout;
    console->addWidget(Edit1, 1);
    console->addWidget(BitBtn1);
    coordenadas->addLayout(console, 3, 0, 1, 5);
    linha->addLayout(coordenadas);

    // The address search.
    gpPesquisa = new QGroupBox(QStringLiteral("Pesquisar Endereço"), pnlParametros);
    gpPesquisa->setObjectName(QStringLiteral("gpPesquisa"));
    auto* pesquisa = new QGridLayout(gpPesquisa);
    pesquisa->setContentsMargins(6, 2, 6, 2);
    pesquisa->setVerticalSpacing(2);
    edcidade = campo(gpPesquisa, "edcidade");
    edRua = campo(gpPesquisa, "edRua");
    edNr = campo(gpPesquisa, "edNr");
    edNr->setFixedWidth(70);
    btnLimparLocalizar = botao(gpPesquisa, "btnLimparLocalizar",
                               style()->standardIcon(QStyle::SP_LineEditClearButton),
                               QStringLiteral("Limpa o campo Localizar"));
    btnBuscaLocal =
        botao(gpPesquisa, "btnBuscaLocal", style()->standardIcon(QStyle::SP_FileDialogContentsView),
              QStringLiteral("Localizar endereço no mapa"));
    pesquisa->addWidget(new QLabel(QStringLiteral("Cidade"), gpPesquisa), 0, 0);
    pesquisa->addWidget(edcidade, 0, 1, 1, 3);
    pesquisa->addWidget(new QLabel(QStringLiteral("Rua"), gpPesquisa), 1, 0);
    pesquisa->addWidget(edRua, 1, 1, 1, 3);
    pesquisa->addWidget(new QLabel(QStringLiteral("Número"), gpPesquisa), 2, 0);
    pesquisa->addWidget(edNr, 2, 1);
    pesquisa->addWidget(btnLimparLocalizar, 2, 2);
    pesquisa->addWidget(btnBuscaLocal, 2, 3);
    linha->addWidget(gpPesquisa, 1);

    // toggled rather than clicked, so that SelecionaPonto and SelecionaPoligono run the same
    // handler as the user does. It fires for the button going off as well, hence the test on
    // marcado.
    connect(rbPonto, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            protegido([this] { rbPontoClick(); });
    });
    connect(rbPoligono, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            protegido([this] { rbPoligonoClick(); });
    });
    connect(btnHabilitarPoligono, &QToolButton::clicked, this,
            [this] { protegido([this] { btnHabilitarPoligonoClick(); }); });
    connect(btnRemoverPoligono, &QToolButton::clicked, this,
            [this] { protegido([this] { btnRemoverPoligonoClick(); }); });
    connect(btnBuscaLocal, &QToolButton::clicked, this,
            [this] { protegido([this] { btnBuscaLocalClick(); }); });
    // Clearing the fields calls neither the map nor the database, so it runs without protegido.
    connect(btnLimparLocalizar, &QToolButton::clicked, this, [this] { btnLimparLocalizarClick(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { protegido([this] { BitBtn1Click(); }); });
    connect(edLat, &QLineEdit::textChanged, this, [this] { edLatChange(); });
    connect(edLong, &QLineEdit::textChanged, this, [this] { edLongChange(); });
    // Each connection keeps its own copy of t, and with it the label whose text is to be copied.
    for (TextoCoordenada* t : {lbLat, lbLong, lbLatFloat, lbLongFloat})
        connect(t, &TextoCoordenada::clicado, this, [this, t] { CopiarCoordenada(t); });
}

void TframeGoogleMap::montaConfiguracoes() {
    tsConfig = new QWidget;
    tsConfig->setObjectName(QStringLiteral("tsConfig"));
    pgMapa->addTab(tsConfig, QStringLiteral("Configurações"));
    auto* linha = new QHBoxLayout(tsConfig);
    rbTipoMapa = new GrupoOpcoes(QStringLiteral("Tipo de mapa"),
                                 {QStringLiteral("Normal"), QStringLiteral("Satélite")}, tsConfig);
    rbTipoMapa->setObjectName(QStringLiteral("rbTipoMapa"));
    rbTipoMapa->SetItemIndex(0);
    rbControleZoom =
        new GrupoOpcoes(QStringLiteral("Controles do mapa"),
                        {QStringLiteral("Exibir"), QStringLiteral("Ocultar")}, tsConfig);
    rbControleZoom->setObjectName(QStringLiteral("rbControleZoom"));
    rbControleZoom->SetItemIndex(0);
    linha->addWidget(rbTipoMapa);
    linha->addWidget(rbControleZoom);
    linha->addStretch(1);
    connect(rbTipoMapa, &GrupoOpcoes::clicado, this,
            [this] { protegido([this] { rbTipoMapaClick(); }); });
    connect(rbControleZoom, &GrupoOpcoes::clicado, this,
            [this] { protegido([this] { rbControleZoomClick(); }); });
}

// --- the map's events

void TframeGoogleMap::GoogleMap1CarregaMapa(TGoogleMap*) {
    // Takes over the control's load flag, then sends the first zoom. The strip is enabled last,
    // after that call has returned, so the user cannot start a search in the middle of it.
    MapaCarregado = GoogleMap1->PaginaCarregada;
    GoogleMap1->setCursor(Qt::WaitCursor);
    // The page answers zoom 1 with its overview of Brazil.
    GoogleMap1->SetZoom(1);
    GoogleMap1->unsetCursor();
    pnlParametros->setEnabled(true);
}

void TframeGoogleMap::GoogleMap1MapaClick(TGoogleMap*, double Latitude, double Longitude,
                                          const QString&) {
    // While a polygon is the chosen shape, or the user is only browsing, a click sets no point.
    // centraliza comes through here too, so a search made in either state moves the map but leaves
    // labels, circle and PontoMarcado alone.
    if (rbPoligono->isChecked() || cbNavegarMapa->isChecked())
        return;
    lbLat->setText(kdv::GrausParaLatitude(Latitude));
    lbLong->setText(kdv::GrausParaLongitude(Longitude));
    // The workstation's notation, with its thousands separator.
    const QLocale local;
    // For the eye only: -23.5 reads "-23,5000000000" on a Brazilian workstation. The circle below
    // gets its coordinates from numeroScript instead, as a script could not read the comma.
    lbLatFloat->setText(local.toString(Latitude, 'f', 10));
    lbLongFloat->setText(local.toString(Longitude, 'f', 10));
    if (rbPonto->isChecked()) {
        // Zero stands for no radius chosen yet. The default is stored, so later clicks use it too;
        // a radius set beforehand is kept.
        if (RaioCirculo == 0)
            RaioCirculo = 400;
        // The old shapes go first, so the new circle is the one target on the map.
        GoogleMap1->RemoveCirculo();
        GoogleMap1->RemoveMarcador();
        GoogleMap1->RemovePoligono();
        GoogleMap1->AdicionaCirculo(numeroScript(Latitude), numeroScript(Longitude), RaioCirculo);
    }
    // Set last: if a map call above throws, no point is reported as marked by this click.
    PontoMarcado = 1;
}

void TframeGoogleMap::GoogleMap1FimPoligono(TGoogleMap*, bool, short, double, double, int) {
    // The state must be set before the two refreshers read it: 9 turns the remove button on and
    // the create button off. The event's arguments are not used.
    GoogleMap1->EstadoPoligono = 9;
    btnHabilitarPoligono->setEnabled(false);
    SetStatusBotoes();
    SetStatusRbPonto();
}

void TframeGoogleMap::GoogleMap1AlteraPoligono(TGoogleMap*, bool, short, double, double, int) {
    // The control has already updated its state; the buttons just follow it. State 0 allows
    // creating, 5 and 9 allow removing, and with any other value both buttons are off.
    btnHabilitarPoligono->setEnabled(GoogleMap1->EstadoPoligono == 0);
    SetStatusBotoes();
    SetStatusRbPonto();
}

// --- the address search

void TframeGoogleMap::btnBuscaLocalClick() {
    // Whatever happens, the strip is usable again and the next search starts afresh.
    struct Fim {
        // A local object's destructor does this, so the early returns below and an exception on
        // its way to protegido are covered as well as the normal end.
        TframeGoogleMap* f;
        ~Fim() {
            f->pnlParametros->setEnabled(true);
            f->GoogleMap1->unsetCursor();
            f->CoordenadasInformadas = false;
        }
    } fim{this};

    GoogleMap1->MostraAguarde(false);
    for (QLineEdit* e : {edcidade, edRua, edNr, edLat, edLong})
        pinta(e, Qt::white);

    // The texts as shown: a masked edit's blanks count.
    const QString lat = edLat->displayText();
    const QString lng = edLong->displayText();
    // Coordinates go before the address: a latitude whose first character is filled is tried
    // first. If CoordenadasInformadas is already true on entry, neither fields nor address are
    // read and the stored pair is used as it stands.
    if (!CoordenadasInformadas && !lat.isEmpty() && lat.at(0) != u' ') {
        // A refused text shows the validator's message and falls through to the address.
        if (kdv::ValidaLatitude(lat, true) && kdv::ValidaLongitude(lng, true)) {
            pinta(edLat, kAmareloClaro);
            pinta(edLong, kAmareloClaro);
            // Stored as text with a decimal point, the same form the address search leaves, so
            // that centraliza need not know where the pair came from.
            LatitudeDecimal = numeroScript(kdv::LatitudeParaGraus(lat));
            LongitudeDecimal = numeroScript(kdv::LongitudeParaGraus(lng));
            CoordenadasInformadas = true;
        }
    }

    if (!CoordenadasInformadas) {
        const QString rua = edRua->text().trimmed();
        const QString cidade = edcidade->text().trimmed();
        const QString numero = edNr->text().trimmed();
        // A house number alone is not enough to search by; a street or a city has to be there.
        if (rua.isEmpty() && cidade.isEmpty()) {
            kdv::ui::showMessage(MsgIcon::Warning, kAtencao,
                                 QStringLiteral("Por favor, informe um endereço para localizar "
                                                "no mapa."));
            return;
        }
        for (QLineEdit* e : {edcidade, edRua, edNr})
            pinta(e, kAmareloClaro);
        GoogleMap1->setCursor(Qt::WaitCursor);
        GoogleMap1->RemoveMarcador();
        QString endereco = rua;
        // Joins the filled parts with single blanks: "Rua A", "12" and "Campinas" give "Rua A 12
        // Campinas", and without the street "12 Campinas".
        for (const QString& parte : {numero, cidade})
            if (!parte.isEmpty())
                endereco += (endereco.isEmpty() ? QString() : QStringLiteral(" ")) + parte;
        TPesquisaEnderecoTarv pesquisa(kBancoMapa);
        pesquisa.Pesquisa(endereco);
        if (pesquisa.Count() == 0) {
            kdv::ui::showMessage(
                MsgIcon::Warning, kAtencao,
                QStringLiteral("Coordenadas geográficas (Latitude/Longitude) não localizadas.\n"
                               "Por favor, verifique os campos de endereçamento e tente "
                               "novamente."));
            return;
        }
        // The first result is taken, however many there are. Its decimal comma becomes a point,
        // "-23,55" to "-23.55", because leNumero reads C notation.
        LatitudeDecimal = QString(pesquisa.Item(0).vlLatitude).replace(u',', u'.');
        LongitudeDecimal = QString(pesquisa.Item(0).vlLongitude).replace(u',', u'.');
    }
    centraliza();
}

void TframeGoogleMap::centraliza() {
    double lat = 0, lng = 0;
    try {
        // Both values are read before the map is touched, so a pair that is refused leaves the
        // previous drawing in place.
        lat = leNumero(LatitudeDecimal);
        lng = leNumero(LongitudeDecimal);
    } catch (const std::exception& e) {
        // Only numbers reach the page: a pair that is not one draws nothing.
        sbMapa->showMessage(QString::fromUtf8(e.what()));
        return;
    }
    try {
        // A failed removal of the old shapes is ignored: the map is still centred on the new
        // point.
        GoogleMap1->RemoveCirculo();
        GoogleMap1->RemovePoligono();
    } catch (const std::exception&) {
    }
    // No point counts as marked until the click handler below has accepted this one.
    PontoMarcado = 0;
    GoogleMap1->SetZoom(15);
    GoogleMap1->MoveParaPonto(lat, lng);
    // Treated as a click on the found point, which fills the labels and draws the circle; the
    // handler ignores the empty address.
    GoogleMap1MapaClick(GoogleMap1, lat, lng, QString());
}

// --- script console

void TframeGoogleMap::BitBtn1Click() {
    // Trimmed for this test only; the script is sent exactly as typed.
    if (Edit1->text().trimmed().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Information, kAtencao,
                             QStringLiteral("Favor informar o código JavaScript para execução."));
        return;
    }
    QString resposta;
    ExecutaRetorno(Edit1->text(), resposta);
    kdv::ui::showMessage(MsgIcon::None, QString(), resposta);
}

void TframeGoogleMap::ExecutaRetorno(const QString& Script, QString& Resposta) {
    GoogleMap1->PaginaCarregada = true;
    // The wait ends at the control's time-out when the page does not answer.
    Resposta = GoogleMap1->ChamadaSincrona(Script);
}

// --- shape of the place

void TframeGoogleMap::rbPontoClick() {
    // The change of shape goes through even when the page fails to remove the polygon; the buttons
    // must match the chosen radio button in any case.
    try {
        GoogleMap1->RemovePoligono();
    } catch (const std::exception&) {
    }
    PontoMarcado = 0;
    if (rbPonto->isChecked())
        btnRemoverPoligono->setEnabled(false);
    btnHabilitarPoligono->setEnabled(rbPoligono->isChecked());
    cbExibirInfo->setEnabled(rbPonto->isChecked());
    // A disabled box is also unticked, so no choice stays on that the user cannot reach. isEnabled
    // is false while the whole strip is disabled too, so a change of shape before the page loads
    // unticks it as well.
    if (!cbExibirInfo->isEnabled())
        cbExibirInfo->setChecked(false);
}

void TframeGoogleMap::rbPoligonoClick() {
    try {
        GoogleMap1->RemoveCirculo();
        GoogleMap1->RemovePoligonoAtual();
        // Inside the try on purpose: if a removal fails, the user is told and the point still
        // counts as marked, while the rest of the change goes on.
        PontoMarcado = 0;
    } catch (const std::exception& e) {
        kdv::ui::showMessage(
            MsgIcon::None, QString(),
            QStringLiteral("Erro ao remover os objetos do mapa ") + QString::fromUtf8(e.what()));
    }
    // The last click's coordinates belong to the circular target and say nothing about a polygon.
    if (rbPoligono->isChecked())
        for (QLabel* t : {static_cast<QLabel*>(lbLat), static_cast<QLabel*>(lbLong),
                          static_cast<QLabel*>(lbLatFloat), static_cast<QLabel*>(lbLongFloat)})
            t->clear();
    // isEnabled also looks at the parents: choosing the polygon while the strip is disabled,
    // before the page has loaded, leaves the create button off.
    btnHabilitarPoligono->setEnabled(rbPoligono->isChecked() && rbPoligono->isEnabled());
    cbExibirInfo->setEnabled(rbPonto->isChecked());
    if (!cbExibirInfo->isEnabled())
        cbExibirInfo->setChecked(false);
}

void TframeGoogleMap::btnHabilitarPoligonoClick() {
    // Turned off before the calls to the page, so a second click cannot start another drawing
    // meanwhile.
    btnHabilitarPoligono->setEnabled(false);
    GoogleMap1->RemovePoligonoAtual();
    GoogleMap1->RemoveMarcador();
    // Editing starts after the former polygon and the marker are gone, so the new outline begins
    // on a cleared map.
    GoogleMap1->EditaPoligono(true);
    SetStatusBotoes();
    SetStatusRbPonto();
    // Must follow SetStatusBotoes, which sets this button by the state alone; turned on here, it
    // lets the user cancel a polygon still being drawn.
    btnRemoverPoligono->setEnabled(true);
}

void TframeGoogleMap::btnRemoverPoligonoClick() {
    // No is the default button, and any answer but Yes leaves the polygon as it is.
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Confirma cancelamento/exclusão do polígono?"),
                             MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
        return;
    GoogleMap1->RemovePoligonoAtual();
    SetStatusBotoes();
    SetStatusRbPonto();
}

void TframeGoogleMap::SetStatusBotoes() {
    // Removing is offered in states 5 and 9 and in no other. Call it again after each change of
    // the state, as nothing else keeps the button in step.
    btnRemoverPoligono->setEnabled(GoogleMap1->EstadoPoligono == 5 ||
                                   GoogleMap1->EstadoPoligono == 9);
}

void TframeGoogleMap::SetStatusRbPonto() {
    // Despite its name this sets the create button, not rbPonto, and looks at the polygon state
    // alone.
    btnHabilitarPoligono->setEnabled(GoogleMap1->EstadoPoligono == 0);
}

void TframeGoogleMap::SelecionaPoligono() {
    // Checking the button raises toggled, which runs rbPoligonoClick with failures shown in a box.
    // If it is already checked nothing happens, so calling this twice does not clear the map
    // again.
    rbPoligono->setChecked(true);
}

void TframeGoogleMap::SelecionaPonto() {
    rbPonto->setChecked(true);
}

// --- settings

void TframeGoogleMap::rbTipoMapaClick() {
    // With no item chosen the index is -1 and the map keeps its type.
    if (rbTipoMapa->ItemIndex() == 0)
        GoogleMap1->SetTipoMapa(mtNORMAL_MAP);
    else if (rbTipoMapa->ItemIndex() == 1)
        GoogleMap1->SetTipoMapa(mtSATELLITE_MAP);
}

void TframeGoogleMap::rbControleZoomClick() {
    // Item 0, "Exibir", gives true. The second setting is read back from the first, so the two
    // controls are shown and hidden together.
    GoogleMap1->SetTipoControle(rbControleZoom->ItemIndex() == 0);
    GoogleMap1->SetControleMapa(GoogleMap1->TipoControle());
}

// --- fields

void TframeGoogleMap::btnLimparLocalizarClick() {
    for (QLineEdit* e : {edcidade, edRua, edNr})
        e->clear();
    // The coordinate fields keep their text; only the highlight of the last search is taken off
    // them.
    for (QLineEdit* e : {edcidade, edRua, edNr, edLat, edLong})
        pinta(e, Qt::white);
}

void TframeGoogleMap::edLatChange() {
    // Runs on every change of the text, by the user or by the program, so a coordinate put in by
    // code gets its mask too.
    ajustaMascara(edLat, kMascaraLat);
}

void TframeGoogleMap::edLongChange() {
    ajustaMascara(edLong, kMascaraLong);
}

void TframeGoogleMap::CopiarCoordenada(QLabel* Texto) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copies the label as shown, so before the first point the degree labels give their blank
    // pattern. Each override cursor is stacked by Qt and needs its own restore.
    QApplication::clipboard()->setText(Texto->text());
    QApplication::restoreOverrideCursor();
}
