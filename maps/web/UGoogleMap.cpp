/*
 * Drives a map page from C++. Calls go out as short scripts through the channel, and the page's
 * key=value texts come back to TrataStatus, which updates the public fields and raises the
 * matching event. Naming the control loads the page, and scripts are dropped until the page
 * reports "mapload". Calls that need an answer turn the event loop until one lands in a slot
 * shared by all the controls, where later answers queue. Values are checked before they enter a
 * script, and a message that fails to parse ends in a message box.
 */
#include "maps/web/UGoogleMap.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>

#include "carto/paint/ColorMap.h"
#include "core/lib/UCoordenadas.h"
#include "maps/web/BrowserPageChannel.h"
#include "maps/web/ConfiguracaoMapaWeb.h"
#include "platform/base/EventWait.h"
#include "platform/base/MessageService.h"
#include "platform/data/Values.h"

// The page and its scripts live in a library of their own.
static void iniciaRecursosMapaWeb() {
    // A static initialised by a lambda runs its body once however many controls are made.
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays at global scope.
    static const bool feito = [] {
        Q_INIT_RESOURCE(kdv_mapa_web);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {

const QString kOrigemMapa = QStringLiteral("googlemapapi");
const QString kPagina = QStringLiteral(":/web/maplink.html");
const QUrl kBasePagina(QStringLiteral("qrc:/web/"));
// The whole marker, braces included, is replaced by the settings object. Left as it is, it still
// reads as a script comment followed by an empty object. The page resource must contain exactly
// this text or CarregaPagina refuses it.
const QString kMarcadorConfiguracao = QStringLiteral("/*CONFIGURACAO*/{}");
const QString kAguarde = QStringLiteral("Aguarde...");
const QString kErro = QStringLiteral("Erro ");
// A route's steps or vertices: far more than any route has, far less than exhausts memory.
constexpr int kMaxItensRota = 1000000;

// Answers that came while the slot held an earlier one, in arrival order.
QStringList& respostasEmEspera() {
    static QStringList fila;
    return fila;
}

// The slot back to "livre"; an answer waiting for it moves in.
void liberaRetorno() {
    // With "A" in the slot and B, C waiting, this leaves B in the slot and C waiting. Setting
    // "livre" first matters when nothing waits.
    RetornoScript() = kRetornoLivre;
    if (!respostasEmEspera().isEmpty())
        RetornoScript() = respostasEmEspera().takeFirst();
}

std::runtime_error erroLeitura(const QString& texto) {
    return std::runtime_error(texto.toStdString());
}

// A number written into a script: "." as decimal point, digits enough to read back exactly.
QString numeroScript(double valor) {
    // NaN and infinity would be written as "nan" and "inf", which are not script numbers.
    if (!std::isfinite(valor))
        throw ValorScriptInvalido(
            QStringLiteral("Valor numérico inválido para o mapa.").toStdString());
    // The shortest form that reads back to the same double: -23.55 stays "-23.55". Very small
    // values come out with an exponent, such as "1e-05", which a script reads too.
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

// A coordinate given as text is written as it stands, once it reads as a finite decimal number
// (blanks around it allowed): nothing else can reach the script.
QString textoNumerico(const QString& texto) {
    // Both tests are needed: "nan" and "inf" convert to a double but fail the pattern, while
    // "1e999" fits the pattern but overflows the conversion.
    static const QRegularExpression numero(
        QStringLiteral("^[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    if (!numero.match(texto).hasMatch() || !ok || !std::isfinite(valor))
        throw ValorScriptInvalido(
            QStringLiteral("Coordenada inválida para o mapa: \"%1\".").arg(texto).toStdString());
    return texto;
}

int leInteiro(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw erroLeitura(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return valor;
}

// Called before the list is resized, so a wrong length throws instead of allocating. Zero is
// accepted, but then no index can pass indiceLista.
int tamanhoLista(const QString& texto) {
    const int n = leInteiro(texto);
    if (n < 0 || n > kMaxItensRota)
        throw erroLeitura(QStringLiteral("Tamanho de lista inválido: %1").arg(texto));
    return n;
}

// Positions count from zero: a list of 3 takes 0, 1 and 2, and 3 throws.
int indiceLista(const QString& texto, qsizetype tamanho) {
    const int i = leInteiro(texto);
    if (i < 0 || i >= tamanho)
        throw erroLeitura(QStringLiteral("Índice fora da lista: %1").arg(texto));
    return i;
}

// "undefined" is how a script writes a missing value as text; it and an empty text both become
// "0", and other codes pass unchanged.
QString codigoMarca(const QString& valor) {
    return valor.isEmpty() || valor == u"undefined" ? QStringLiteral("0") : valor;
}

// The settings object as a script value: JSON with "<" escaped, so no text can close the
// page's script element.
QString configuracaoParaScript(const QJsonObject& objeto) {
    // In compact JSON a "<" can only occur inside a string, so the escape changes the spelling and
    // not the value.
    QString json = QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
    json.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    // U+2028 and U+2029 are legal inside JSON strings, but older JavaScript takes them as line
    // ends and would break the string there.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

}  // namespace

QString& RetornoScript() {
    static QString slot = kRetornoLivre;
    return slot;
}

QList<TPasso>& ListaPassos() {
    static QList<TPasso> passos;
    return passos;
}

QList<TVertice>& ListaVertices() {
    static QList<TVertice> vertices;
    return vertices;
}

QString TextoBooleano(bool valor) {
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

namespace {
FabricaCanalMapa& fabricaCanal() {
    static FabricaCanalMapa fabrica;
    return fabrica;
}
}  // namespace

// The returned factory lets the caller put it back afterwards. Only controls constructed later
// without a channel of their own see the change.
FabricaCanalMapa InstalaFabricaCanalMapa(FabricaCanalMapa fabrica) {
    return std::exchange(fabricaCanal(), std::move(fabrica));
}

// The channel is the one passed in, else the installed factory's, else the embedded browser. The
// browser also steps in when the factory returns null, so canal_ is set from here on.
TGoogleMap::TGoogleMap(QWidget* owner, std::unique_ptr<kdv::maps::PageChannel> canal)
    : QWidget(owner), canal_(std::move(canal)) {
    iniciaRecursosMapaWeb();
    if (!canal_ && fabricaCanal())
        canal_ = fabricaCanal()();
    if (!canal_)
        canal_ = std::make_unique<kdv::maps::BrowserPageChannel>(this);
    canal_->onStatus = [this](const QString& texto) { TrataStatus(texto); };

    pnlAguarde_ = new QLabel(kAguarde, this);
    pnlAguarde_->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde_->setAlignment(Qt::AlignCenter);
    pnlAguarde_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAguarde_->setAutoFillBackground(true);
    QPalette cores = pnlAguarde_->palette();
    cores.setColor(QPalette::Window, QColor(225, 225, 225));
    pnlAguarde_->setPalette(cores);
    pnlAguarde_->hide();

    TempoRespostaMs = kdv::maps::ConfiguracaoMapaWeb::lida().tempoRespostaMs;
    // Connected last because loading lays out the waiting panel, which must exist by then. Qt
    // emits this signal only when the name really changes: the same name again loads nothing, a
    // different one loads the page anew.
    connect(this, &QObject::objectNameChanged, this, [this] { CarregaPagina(); });
}

TGoogleMap::~TGoogleMap() = default;

void TGoogleMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ajustaFilhos();
}

void TGoogleMap::ajustaFilhos() {
    // A channel may have no widget to show, so only the panel is certain to be placed. Both cover
    // the whole control, the panel lying over the page when shown.
    if (QWidget* pagina = canal_->widget())
        pagina->setGeometry(rect());
    pnlAguarde_->setGeometry(rect());
}

void TGoogleMap::CarregaPagina() {
    QFile arquivo(kPagina);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("Recurso não encontrado: maplink");
    QString html = QString::fromUtf8(arquivo.readAll());
    // Without this test the replacement would quietly change nothing and the page would start
    // without its settings.
    if (!html.contains(kMarcadorConfiguracao))
        throw std::runtime_error("Recurso inválido: maplink");
    const auto configuracao = kdv::maps::ConfiguracaoMapaWeb::lida();
    html.replace(kMarcadorConfiguracao, configuracaoParaScript(configuracao.paraPagina()));

    kdv::maps::PageChannel::Page pagina;
    pagina.html = html;
    pagina.baseUrl = kBasePagina;
    pagina.hosts = configuracao.hostsPermitidos();
    if (!configuracao.tokenSatelite.isEmpty())
        pagina.secrets << configuracao.tokenSatelite;
    // Scripts wait for the new page's "mapload"; the hourglass shows until then.
    PaginaCarregada = false;
    setCursor(Qt::WaitCursor);
    // The page's widget gets its size before loading starts, without waiting for a resize event.
    ajustaFilhos();
    canal_->loadPage(pagina);
}

// A script dropped here is not kept for later. What the page needs at start is sent from
// OnCarregaMapa, which is raised after PaginaCarregada turns true.
void TGoogleMap::ExecutaScript(const QString& Codigo) {
    if (!PaginaCarregada)
        return;
    canal_->runScript(Codigo, TempoRespostaMs);
}

QString TGoogleMap::ChamadaSincrona(const QString& Codigo) {
    // A script dropped before the page loaded gets no answer.
    if (!PaginaCarregada)
        return {};
    // Copied because the control may be destroyed during the wait. The script's own limit and the
    // wait for the answer run one after the other, so a call can take longer than TempoRespostaMs.
    const int espera = TempoRespostaMs;
    try {
        ExecutaScript(Codigo);
    } catch (const kdv::maps::ErroScript&) {
        // An answer sent before the script failed would otherwise keep the slot occupied and be
        // taken by the next call.
        liberaRetorno();
        return {};
    }
    // This control may go while the events turn: from here on only the shared slot is used.
    const bool respondeu = kdv::ui::waitUntil(
        [] { return RetornoScript().contains(QLatin1String("return")); }, espera);
    // The event name "returnfunction" already contains "return", so any answer message ends the
    // wait, while "livre" does not. From "event=returnfunction&return=ok&" this reads "ok". It
    // must be read before liberaRetorno overwrites the slot.
    const QString resposta =
        respondeu ? LeValor(QStringLiteral("return"), RetornoScript()) : QString();
    liberaRetorno();
    return resposta;
}

// --- properties

void TGoogleMap::SetZoom(int valor) {
    // The equality test also stops an echo: the page reports a zoom, trataMensagem calls this, and
    // a repeated report of the same value sends nothing back.
    if (valor < 0 || valor > 19 || valor == fZoom)
        return;
    fZoom = valor;
    ExecutaScript(QStringLiteral("map.setZoom(%1);").arg(valor));
}

void TGoogleMap::SetControleMapa(bool valor) {
    if (valor == fControleMapa)
        return;
    fControleMapa = valor;
    ExecutaScript(valor ? QStringLiteral("map.addControl(map.zoomControl); ")
                        : QStringLiteral("map.removeControl(map.zoomControl); "));
}

// Only the normal and satellite types run a script, each bringing its layer to the front; the
// other two change just the property.
void TGoogleMap::SetTipoMapa(TTipoMapa valor) {
    if (valor == fTipoMapa)
        return;
    fTipoMapa = valor;
    if (valor == mtNORMAL_MAP)
        ExecutaScript(QStringLiteral("mapLink.bringToFront();"));
    else if (valor == mtSATELLITE_MAP)
        ExecutaScript(QStringLiteral("digitalglobe.bringToFront();"));
}

// --- operations

void TGoogleMap::MoveParaPonto(double Latitude, double Longitude) {
    const QString script = QStringLiteral(" map.panTo( L.latLng(%1, %2)); ")
                               .arg(numeroScript(Latitude), numeroScript(Longitude));
    ExecutaScript(script);
    ExecutaScript(QStringLiteral(" "));
}

// Accepts a decimal comma: "-23,55" is sent as "-23.55". A thousands point is not understood, so
// "1.234,5" becomes "1.234.5" and throws.
void TGoogleMap::CentralizaPonto(const QString& Latitude, const QString& Longitude) {
    const QString lat = textoNumerico(QString(Latitude).replace(u',', u'.'));
    const QString lng = textoNumerico(QString(Longitude).replace(u',', u'.'));
    ExecutaScript(QStringLiteral(" CentralizaPontoMapa(%1,%2); ").arg(lat, lng));
}

// Unlike CentralizaPonto, no comma is converted here: "-23,55" throws ValorScriptInvalido before
// any script runs.
void TGoogleMap::AdicionaCirculo(const QString& Latitude, const QString& Longitude, int Raio) {
    const QString lat = textoNumerico(Latitude);
    const QString lng = textoNumerico(Longitude);
    ExecutaScript(QStringLiteral(" addCirculoMapa(%1,%2,%3,'vermelho',true); ")
                      .arg(lat, lng, QString::number(Raio)));
}

void TGoogleMap::AdicionaPoligono(const QList<TVertice>& Pontos, TColor Cor, int Espessura,
                                  int Opacidade, bool Editavel, bool AjustaZoom) {
    QStringList lista;
    for (const TVertice& p : Pontos)
        lista << QStringLiteral(" L.latLng(%1,%2)")
                     .arg(numeroScript(p.latitude), numeroScript(p.longitude));
    // The points and the call that draws them travel in one script, so the page has the list when
    // addPoligono runs.
    const QString script =
        QStringLiteral("points = [") + lista.join(QStringLiteral(", ")) + QStringLiteral("]; ") +
        QStringLiteral("addPoligono(\"%1\", %2, %3, %4, %5); ")
            .arg(CorHtml(Cor), QString::number(Espessura), QString::number(Opacidade),
                 TextoBooleano(Editavel), TextoBooleano(AjustaZoom));
    ExecutaScript(script);
    // Reached only when nothing threw: a non-finite vertex or a script error leaves the earlier
    // state. State 9 is one of the two that RemovePoligonoAtual accepts.
    EstadoPoligono = 9;
}

void TGoogleMap::EditaPoligono(bool Editar) {
    ExecutaScript(QStringLiteral("editarPoligono(%1); ").arg(TextoBooleano(Editar)));
    EstadoPoligono = Editar ? 2 : 9;
}

// Acts only on a changed (5) or finished (9) polygon. During editing the state is 2 and this does
// nothing, whereas RemovePoligono runs its script in any state and leaves EstadoPoligono alone.
void TGoogleMap::RemovePoligonoAtual() {
    if (EstadoPoligono != 5 && EstadoPoligono != 9)
        return;
    ExecutaScript(QStringLiteral(" removerPoligono(); "));
    EstadoPoligono = 0;
}

void TGoogleMap::RemovePoligono() {
    ExecutaScript(QStringLiteral(" removerPoligono();"));
}

void TGoogleMap::RemoveCirculo() {
    ExecutaScript(QStringLiteral("removerCirculoMapa();"));
}

void TGoogleMap::RemoveMarcador() {
    ExecutaScript(QStringLiteral("removerMarkerMapa();"));
}

QString TGoogleMap::RetornaPoligono() {
    return ChamadaSincrona(QStringLiteral(" retornaPoligono();"));
}

QString TGoogleMap::PesquisaEnderecoLatLong(double Latitude, double Longitude) {
    // Built before the panel shows, so an invalid coordinate throws with the panel still hidden.
    const QString script = QStringLiteral(" pesquisarEnderecoLatLong(%1,%2); ")
                               .arg(numeroScript(Latitude), numeroScript(Longitude));
    MostraAguarde(true);
    // Events run during the call and may destroy this control; the guarded pointer turns null
    // then, and the panel is not touched.
    QPointer<TGoogleMap> self(this);
    const QString resposta = ChamadaSincrona(script);
    if (self)
        MostraAguarde(false);
    return resposta;
}

void TGoogleMap::MostraAguarde(bool Mostrar) {
    pnlAguarde_->setVisible(Mostrar);
    if (Mostrar)
        pnlAguarde_->raise();
}

bool TGoogleMap::AguardeVisivel() const {
    // isVisible would also be false while the parent window is not shown; isHidden tells only
    // whether the panel itself was hidden.
    return !pnlAguarde_->isHidden();
}

// --- texts

QString TGoogleMap::CorHtml(TColor Cor) {
    // An invalid colour becomes white. Each channel takes two hex digits, so red 255, green 0,
    // blue 10 gives "#ff000a".
    QColor cor = kdv::carto::toQColor(Cor);
    if (!cor.isValid())
        cor = Qt::white;
    return QString::asprintf("#%.2x%.2x%.2x", cor.red(), cor.green(), cor.blue());
}

QString TGoogleMap::FormataLatitude(double Valor) {
    return kdv::GrausParaLatitude(Valor);
}

QString TGoogleMap::FormataLongitude(double Valor) {
    return kdv::GrausParaLongitude(Valor);
}

// Takes the first case-sensitive match of "key=" and reads up to the next "&". A value without
// that closing "&" counts as missing and comes back empty, just like an absent key.
QString TGoogleMap::LeValor(const QString& Chave, const QString& Texto) {
    const QString marca = Chave + u'=';
    const qsizetype inicio = Texto.indexOf(marca);
    if (inicio < 0)
        return {};
    QString resto = Texto.mid(inicio);
    // Done before looking for the end, since the "&" of "&nbsp;" would cut the value short:
    // "endereco=Rua&nbsp;A&" gives "Rua A".
    resto.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    resto.remove(QLatin1String("<b>"));
    resto.replace(QLatin1String("</b>"), QLatin1String(" "));
    resto.remove(QLatin1String("<div class=\"google_note\">"));
    resto.remove(QLatin1String("</div>"));
    const qsizetype fim = resto.indexOf(u'&', marca.size());
    if (fim < 0)
        return {};
    return resto.mid(marca.size(), fim - marca.size());
}

double TGoogleMap::LeNumeroStatus(const QString& Texto) {
    QLocale local;
    // Otherwise, where the comma groups thousands, "1,234" would read as 1234; now it throws.
    local.setNumberOptions(QLocale::RejectGroupSeparator);
    QString texto = Texto.trimmed();
    // The page's point becomes the locale's separator: with a decimal comma, "-23.55" is read as
    // "-23,55". Only the first point changes, so a second one makes the number invalid.
    const qsizetype ponto = texto.indexOf(u'.');
    if (ponto >= 0)
        texto.replace(ponto, 1, local.decimalPoint());
    bool ok = false;
    const double valor = local.toDouble(texto, &ok);
    if (!ok || !std::isfinite(valor))
        throw erroLeitura(QStringLiteral("'%1' não é um valor numérico válido").arg(Texto));
    return valor;
}

// --- page messages

void TGoogleMap::GuardaCoordenadas() {
    // A coordinate of exactly 0 counts as no point, and the stored pair stays as TrataStatus
    // cleared it.
    if (LatitudeClique == 0 || LongitudeClique == 0)
        return;
    LatitudeGuardada = LatitudeClique;
    LongitudeGuardada = LongitudeClique;
    LatitudeTexto = FormataLatitude(LatitudeClique);
    LongitudeTexto = FormataLongitude(LongitudeClique);
}

void TGoogleMap::TrataStatus(const QString& Texto) {
    if (LeValor(QStringLiteral("from"), Texto).trimmed() != kOrigemMapa)
        return;
    // Every message from the map clears these, even a mouse move, so an address or stored point
    // lasts only until the next one. The click coordinates and the marker codes are not cleared
    // here.
    Endereco.clear();
    Cidade.clear();
    CEP.clear();
    Estado.clear();
    Pais.clear();
    LatitudeTexto.clear();
    LongitudeTexto.clear();
    LatitudeGuardada = 0;
    LongitudeGuardada = 0;
    // Covers the parsing and the event handlers called from it: a standard exception from either
    // is shown and goes no further. Fields set before the throw keep their new values.
    try {
        trataMensagem(Texto, LeValor(QStringLiteral("event"), Texto).trimmed());
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::None, QString(),
                             kErro + QString::fromUtf8(e.what()));
    }
}

void TGoogleMap::trataMensagem(const QString& texto, const QString& evento) {
    const auto valor = [&texto](const char* chave) {
        return LeValor(QString::fromLatin1(chave), texto).trimmed();
    };
    const auto numero = [&valor](const char* chave) { return LeNumeroStatus(valor(chave)); };

    if (evento == u"mapload") {
        // Set before the event is raised, so scripts run by the OnCarregaMapa handler reach the
        // page.
        PaginaCarregada = true;
        MostraAguarde(false);
        unsetCursor();
        if (OnCarregaMapa)
            OnCarregaMapa(this);
    } else if (evento == u"mapclick" || evento == u"mapdblclick" || evento == u"rightclick") {
        // Clicks carry x and y; the right button names them lat and lng.
        const bool direito = evento == u"rightclick";
        const double lat = numero(direito ? "lat" : "x");
        const double lng = numero(direito ? "lng" : "y");
        const QString url = valor("tourlvalue");
        // Both numbers were read first, so a malformed one throws before either field changes. The
        // fields are filled before the handler runs and it can rely on them.
        LatitudeClique = lat;
        LongitudeClique = lng;
        GuardaCoordenadas();
        // The three event types are the same std::function type, so the choice binds a reference
        // without copying the handler.
        const TEventoClickMapa& aviso = direito                 ? OnMapaBotaoDireito
                                        : evento == u"mapclick" ? OnMapaClick
                                                                : OnMapaDuploClick;
        if (aviso)
            aviso(this, lat, lng, url);
    } else if (evento == u"maptypechanged") {
        // The field is written directly, since SetTipoMapa would send a script back for a change
        // the page already made. An unknown label keeps the type but still raises the event.
        const QString tipo = valor("type");
        if (tipo == u"Mapa")
            fTipoMapa = mtNORMAL_MAP;
        else if (tipo == u"Satélite")
            fTipoMapa = mtSATELLITE_MAP;
        else if (tipo == u"Híbrido")
            fTipoMapa = mtHYBRID_MAP;
        if (OnMudaTipoMapa)
            OnMudaTipoMapa(this, fTipoMapa);
    } else if (evento == u"mousemove") {
        if (OnMovimentoMouse)
            OnMovimentoMouse(this, numero("x"), numero("y"));
    } else if (evento == u"zoomchanged") {
        SetZoom(leInteiro(valor("zoom")));
        if (OnFimZoom)
            OnFimZoom(this);
    } else if (evento == u"routeloadprepare(steps)") {
        QList<TPasso>& passos = ListaPassos();
        // Each message carries the full length and one step: length=3 and step=0 size the list to
        // 3 and fill the first place. The other places keep what they held until their own
        // messages arrive.
        passos.resize(tamanhoLista(valor("length")));
        const int i = indiceLista(valor("step"), passos.size());
        passos[i] = {numero("lat"), numero("lng"), numero("dist"), numero("duracao"),
                     valor("sumario")};
    } else if (evento == u"routeloadprepare(vertex)") {
        QList<TVertice>& vertices = ListaVertices();
        vertices.resize(tamanhoLista(valor("length")));
        const int i = indiceLista(valor("vertex"), vertices.size());
        vertices[i] = {numero("lat"), numero("lng")};
    } else if (evento == u"routeload") {
        // The handler receives the shared lists by reference; the next route overwrites them, so
        // it copies what it wants to keep.
        MostraAguarde(false);
        if (OnCarregaRota)
            OnCarregaRota(this, valor("gp"), valor("sumario"), valor("streetline"), ListaPassos(),
                          ListaVertices());
    } else if (evento == u"routeerror") {
        MostraAguarde(false);
        if (OnErroRota)
            OnErroRota(this, leInteiro(valor("code")));
    } else if (evento == u"markerclick") {
        // The test belongs here because trataMarca calls OnMarcaClick without checking, and
        // calling an empty std::function throws.
        if (OnMarcaClick)
            trataMarca(texto, QStringLiteral("cdPontoApoio"));
    } else if (evento == u"markerdragend") {
        if (OnSoltaMarca) {
            // The drop position becomes the click position, but only when a handler is assigned;
            // without one no marker field changes.
            const double lat = numero("lat");
            const double lng = numero("lng");
            LatitudeClique = lat;
            LongitudeClique = lng;
            gp = valor("gp");
            id = valor("id");
            Endereco = valor("endereco");
            Cidade = valor("cidade");
            CEP = valor("cep");
            Estado = valor("estado");
            Pais = valor("pais");
            GuardaCoordenadas();
            OnSoltaMarca(this, gp, id, lat, lng);
        }
    } else if (evento == u"markerdblclick") {
        // The support-point code comes under another key and is passed as received.
        if (OnMarcaClick)
            trataMarca(texto, QStringLiteral("cdApoio"));
    } else if (evento == u"markerrightclick") {
        if (OnMarcaBotaoDireito)
            OnMarcaBotaoDireito(this, valor("gp"), valor("id"), numero("lat"), numero("lng"));
    } else if (evento == u"editpoint" || evento == u"endline") {
        // A changed polygon (5) or a finished one (9); a finished one is 9 in every case.
        const bool terminado = evento == u"endline";
        // A change message without a handler leaves EstadoPoligono as it was, unlike a finished
        // polygon.
        const short estado = terminado ? 9 : 5;
        const TEventoFimPoligono& aviso = terminado ? OnFimPoligono : OnAlteraPoligono;
        if (aviso) {
            LatitudeClique = numero("latcentro");
            LongitudeClique = numero("longcentro");
            // The fraction is cut, not rounded: 412.9 gives 412.
            RaioPoligono = int(std::trunc(numero("raio")));
            EstadoPoligono = estado;
            aviso(this, true, estado, LatitudeClique, LongitudeClique, RaioPoligono);
        }
        if (terminado)
            EstadoPoligono = 9;
    } else if (evento == u"returnfunction") {
        // A second answer waits until the first has been taken.
        if (RetornoScript() == kRetornoLivre)
            RetornoScript() = texto;
        else
            respostasEmEspera().append(texto);
    }
}

// Needs OnMarcaClick assigned. chaveApoio names the key that holds the support-point code, which
// differs between a single and a double click.
void TGoogleMap::trataMarca(const QString& texto, const QString& chaveApoio) {
    const auto valor = [&texto](const QString& chave) { return LeValor(chave, texto).trimmed(); };
    const double lat = LeNumeroStatus(valor(QStringLiteral("lat")));
    const double lng = LeNumeroStatus(valor(QStringLiteral("lng")));
    LatitudeClique = lat;
    LongitudeClique = lng;
    TipoObjeto = valor(QStringLiteral("TipoObjeto"));
    gp = valor(QStringLiteral("gp"));
    id = valor(QStringLiteral("id"));
    cdCli = codigoMarca(valor(QStringLiteral("cdCli")));
    cdVeic = codigoMarca(valor(QStringLiteral("cdVeic")));
    cdViag = codigoMarca(valor(QStringLiteral("cdViag")));
    cdMonit = codigoMarca(valor(QStringLiteral("cdMonit")));
    cdDest = codigoMarca(valor(QStringLiteral("cdDest")));
    cdRota = codigoMarca(valor(QStringLiteral("cdRota")));
    cdDoc = codigoMarca(valor(QStringLiteral("cdDoc")));
    cdPontoApoio =
        chaveApoio == u"cdPontoApoio" ? codigoMarca(valor(chaveApoio)) : valor(chaveApoio);
    const QString data = valor(QStringLiteral("dtPos"));
    // A missing or unreadable date leaves dtPos with the value it had.
    if (!data.isEmpty()) {
        const QDateTime lida = kdv::data::dateTimeFromText(data);
        if (lida.isValid())
            dtPos = lida;
    }
    Endereco = valor(QStringLiteral("endereco"));
    Cidade = valor(QStringLiteral("cidade"));
    CEP = valor(QStringLiteral("cep"));
    Estado = valor(QStringLiteral("estado"));
    Pais = valor(QStringLiteral("pais"));
    GuardaCoordenadas();
    // The texts are passed as references to this control's own fields. Another message handled
    // while the handler runs, for instance under a dialog, changes them, so such a handler copies
    // them first.
    OnMarcaClick(this, TipoObjeto, gp, id, cdCli, cdVeic, cdViag, cdMonit, cdPontoApoio, cdDest,
                 cdRota, cdDoc, dtPos, lat, lng, Endereco, Cidade, CEP, Estado, Pais);
}
