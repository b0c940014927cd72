#pragma once
// The web map: the program's map page in an embedded browser. The program calls the page by
// running one-line scripts in it; the page answers through its status text, a small key=value
// message that the control turns into events. Synchronous calls wait for the page's answer.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>

#include "carto/core/Canvas.h"
#include "maps/web/PageChannel.h"

class QLabel;
class TGoogleMap;

using kdv::carto::TColor;

enum TTipoMapa { mtNORMAL_MAP, mtHYBRID_MAP, mtSATELLITE_MAP, mtTERRAIN_MAP };

struct TPasso {
    double latitude = 0;
    double longitude = 0;
    double distancia = 0;
    double duracao = 0;
    QString sumario;
};

struct TVertice {
    double latitude = 0;
    double longitude = 0;
};

using TEventoCarregaMapa = std::function<void(TGoogleMap* Sender)>;
using TEventoClickMapa =
    std::function<void(TGoogleMap* Sender, double x, double y, const QString& toUrlValue6)>;
using TEventoDuploClickMapa = TEventoClickMapa;
using TEventoBotaoDireitoMapa = std::function<void(TGoogleMap* Sender, double Latitude,
                                                   double Longitude, const QString& toUrlValue6)>;
using TEventoMovimMouse = std::function<void(TGoogleMap* Sender, double x, double y)>;
using TEventoFimZoom = std::function<void(TGoogleMap* Sender)>;
using TEventoMudaTipoMapa = std::function<void(TGoogleMap* Sender, TTipoMapa MapaTipo)>;
using TEventoClickMarca = std::function<void(
    TGoogleMap* Sender, const QString& TipoObjeto, const QString& gp, const QString& id,
    const QString& cdCli, const QString& cdVeic, const QString& cdViag, const QString& cdMonit,
    const QString& cdPontoApoio, const QString& cdDest, const QString& cdRota, const QString& cdDoc,
    const QDateTime& dtPos, double Latitude, double Longitude, const QString& Endereco,
    const QString& Cidade, const QString& CEP, const QString& Estado, const QString& Pais)>;
using TEventoDuploClickMarca = std::function<void(
    TGoogleMap* Sender, const QString& gp, const QString& id, double Latitude, double Longitude)>;
using TEventoBotaoDireitoMarca = TEventoDuploClickMarca;
using TEventoSoltaMarca = TEventoDuploClickMarca;
using TEventoFimPoligono =
    std::function<void(TGoogleMap* Sender, bool FinalizouPoligono, short StatusFimPoligono,
                       double LatCentro, double LongCentro, int Raio)>;
using TEventoAlteraPoligono =
    std::function<void(TGoogleMap* Sender, bool AlterouPoligono, short StatusAlterouPoligono,
                       double LatCentro, double LongCentro, int Raio)>;
using TEventoCarregaRota = std::function<void(
    TGoogleMap* Sender, const QString& gp, const QString& Sumario, const QString& LinhaEndereco,
    const QList<TPasso>& Passos, const QList<TVertice>& Vertice)>;
using TEventoErroRota = std::function<void(TGoogleMap* Sender, int code)>;

// A value that cannot be written into a page script (not a finite number); nothing was run.
class ValorScriptInvalido : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The answer slot shared by every map control: "livre" while no answer is pending, the whole
// answer message while one is.
QString& RetornoScript();
inline const QString kRetornoLivre = QStringLiteral("livre");
// The route steps and vertices the page sends before a route, shared by every map control.
QList<TPasso>& ListaPassos();
QList<TVertice>& ListaVertices();

QString TextoBooleano(bool valor);

// How a control made without a channel reaches its page: empty for the embedded browser. Tests
// install a page of their own for the map controls that windows make. Returns the previous one.
using FabricaCanalMapa = std::function<std::unique_ptr<kdv::maps::PageChannel>()>;
FabricaCanalMapa InstalaFabricaCanalMapa(FabricaCanalMapa fabrica);

class TGoogleMap : public QWidget {
    Q_OBJECT
public:
    // Owned by (and a child of) `owner`. Without a channel the page is shown in the embedded
    // browser. The page loads when the control is named (setObjectName).
    explicit TGoogleMap(QWidget* owner, std::unique_ptr<kdv::maps::PageChannel> canal = nullptr);
    ~TGoogleMap() override;

    // --- published properties
    int Zoom() const { return fZoom; }
    void SetZoom(int valor);  // 0 to 19; other values are ignored
    bool ControleMapa() const { return fControleMapa; }
    void SetControleMapa(bool valor);
    bool TipoControle() const { return fTipoControle; }
    void SetTipoControle(bool valor) { fTipoControle = valor; }
    TTipoMapa TipoMapa() const { return fTipoMapa; }
    void SetTipoMapa(TTipoMapa valor);

    // --- published events (an unassigned one is skipped)
    TEventoCarregaMapa OnCarregaMapa;
    TEventoClickMapa OnMapaClick;
    TEventoDuploClickMapa OnMapaDuploClick;
    TEventoBotaoDireitoMapa OnMapaBotaoDireito;
    TEventoMovimMouse OnMovimentoMouse;
    TEventoFimZoom OnFimZoom;
    TEventoMudaTipoMapa OnMudaTipoMapa;
    TEventoClickMarca OnMarcaClick;
    TEventoDuploClickMarca OnMarcaDuploClick;  // never raised: no message asks for it
    TEventoBotaoDireitoMarca OnMarcaBotaoDireito;
    TEventoSoltaMarca OnSoltaMarca;
    TEventoFimPoligono OnFimPoligono;
    TEventoAlteraPoligono OnAlteraPoligono;
    TEventoCarregaRota OnCarregaRota;
    TEventoErroRota OnErroRota;

    // --- public state
    bool PaginaCarregada = false;
    short EstadoPoligono = 0;  // 0 none, 2 being drawn, 5 changed, 9 finished
    double LatitudeClique = 0;
    double LongitudeClique = 0;
    QString LatitudeTexto;  // kept only when both click coordinates are non-zero
    QString LongitudeTexto;
    double LatitudeGuardada = 0;  // the same pair as numbers
    double LongitudeGuardada = 0;
    int RaioPoligono = 0;
    QString TipoObjeto, gp, id, cdCli, cdVeic, cdViag, cdMonit, cdPontoApoio, cdDest, cdRota, cdDoc;
    QDateTime dtPos;
    QString Endereco, Cidade, CEP, Estado, Pais;
    // How long a script or an answer of the page is waited for (the "MapaTempoResposta"
    // setting, 30 s when absent).
    int TempoRespostaMs = 30000;

    // --- operations
    void CarregaPagina();
    // Runs the script in the page once it has loaded (dropped before); throws
    // kdv::maps::ErroScript when the page raises or does not answer.
    void ExecutaScript(const QString& Codigo);
    // Runs the script and waits for the page's answer ("returnfunction"); empty when the
    // script fails, the page is not loaded or no answer comes in time.
    QString ChamadaSincrona(const QString& Codigo);

    void MoveParaPonto(double Latitude, double Longitude);
    void CentralizaPonto(const QString& Latitude, const QString& Longitude);
    void AdicionaCirculo(const QString& Latitude, const QString& Longitude, int Raio);
    void AdicionaPoligono(const QList<TVertice>& Pontos, TColor Cor, int Espessura, int Opacidade,
                          bool Editavel, bool AjustaZoom);
    void EditaPoligono(bool Editar);
    void RemovePoligonoAtual();
    void RemovePoligono();
    void RemoveCirculo();
    void RemoveMarcador();
    QString RetornaPoligono();
    QString PesquisaEnderecoLatLong(double Latitude, double Longitude);

    void MostraAguarde(bool Mostrar);
    bool AguardeVisivel() const;

    // Handles one status text of the page.
    void TrataStatus(const QString& Texto);

    static QString CorHtml(TColor Cor);
    static QString FormataLatitude(double Valor);
    static QString FormataLongitude(double Valor);
    static QString LeValor(const QString& Chave, const QString& Texto);
    // A number of a status message, written with "." (or the workstation's separator).
    static double LeNumeroStatus(const QString& Texto);

    kdv::maps::PageChannel& Canal() const { return *canal_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void GuardaCoordenadas();
    void trataMensagem(const QString& texto, const QString& evento);
    void trataMarca(const QString& texto, const QString& chaveApoio);
    void ajustaFilhos();

    std::unique_ptr<kdv::maps::PageChannel> canal_;
    QLabel* pnlAguarde_;
    int fZoom = 0;
    bool fControleMapa = false;
    bool fTipoControle = false;
    TTipoMapa fTipoMapa = mtNORMAL_MAP;
};
