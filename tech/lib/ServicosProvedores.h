#pragma once
// The providers' XML web services that say which commands a vehicle's unit supports
// (GeoControl, Cielo, Sitrack): the requests, the readers of their answers, the parameters each
// takes from PARAM and the installation's settings for the exchanges.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/http/HttpPost.h"
#include "tech/lib/EmpresasRastreamento.h"

namespace kdv::tech {

// --- settings file keys (compared without regard to case)
// Time-out of every exchange with a provider, whole seconds (30 when missing or not above 0).
inline const QString kChaveHttpTempoLimite = QStringLiteral("HttpTempoLimite");
// How many times Cielo is asked again while its answer names no commands (3 when missing).
inline const QString kChaveCieloRepeticoes = QStringLiteral("CieloRepeticoes");
// Sitrack's HTTP proxy: host (none when empty), port (80), user and password, the password
// stored scrambled with CriptHex under the installation's key, like PASSWORD.
inline const QString kChaveSitrackProxyServidor = QStringLiteral("SitrackProxyServidor");
inline const QString kChaveSitrackProxyPorta = QStringLiteral("SitrackProxyPorta");
inline const QString kChaveSitrackProxyUsuario = QStringLiteral("SitrackProxyUsuario");
inline const QString kChaveSitrackProxySenha = QStringLiteral("SitrackProxySenha");

int TempoLimiteServicoMs();
int RepeticoesCielo();

// At most this many codes are kept from an answer.
inline constexpr int kMaxCodigosServico = 301;

// --- PARAM

// A provider's row of PARAM as stored: user and password still scrambled where PARAM keeps them
// so (GeoControl's user is plain); they are unscrambled only while a request is built.
struct ParametrosServico {
    QString endereco;  // the request address (GeoControl: server + ":" + port)
    QString usuario;
    QString senha;
    bool usuarioEmClaro = false;
    QString usuarioClaro() const;
    QString senhaClara() const;
};
// Reads the provider's columns of PARAM (without locks); a failure was shown by the select
// helper and answers nothing. No row gives empty values.
std::optional<ParametrosServico> LeParametrosServico(Tecnologia tecnologia);

// --- the exchange

// Posts the request to the provider as the provider expects: HTTP 1.0, the headers every
// provider gets (Accept "text/html, */*", User-Agent "Mozilla/3.0 (compatible; Indy
// Library)"), the provider's content type, redirects and proxy, and the installation's
// time-out. GeoControl's exchange runs while the user interface's events keep turning; the
// others block.
http::PostResponse PostaServico(Tecnologia tecnologia, const QString& endereco,
                                const QByteArray& corpo);
// The request PostaServico sends, without sending it.
http::PostRequest RequisicaoHttpServico(Tecnologia tecnologia, const QString& endereco,
                                        const QByteArray& corpo);

// --- requests (values are escaped for XML; ordinary values go as they are)

// The vehicle list, or one vehicle by the provider's id.
QByteArray RequisicaoGeoControl(const QString& usuario, const QString& senha);
QByteArray RequisicaoGeoControl(const QString& usuario, const QString& senha,
                                const QString& idVeiculo);
QByteArray RequisicaoCielo(const QString& usuario, const QString& senha, const QString& endRastr);
QByteArray RequisicaoSitrack(const QString& usuario, const QString& senha, const QString& endRastr);

// --- answers

// What an answer may be: the providers' answers are a few levels deep, their elements carry a
// few attributes, and none declares a document type or entities; a deeper or larger answer, an
// element with more attributes, a declaration, or an encoding whose bytes below 0x80 are not
// ASCII is refused. Every answer up to the size limit is read or refused in one pass, and only
// what a reader keeps is held, never a tree of the whole answer.
inline constexpr int kMaxNiveisXmlServico = 64;
inline constexpr int kMaxAtributosXmlServico = 64;
inline constexpr qsizetype kMaxBytesXmlServico = 8 * 1024 * 1024;

// Reads the whole answer and keeps nothing; false with the parser's message when it is no XML
// document, or with the limit or the construct that refuses it.
bool ExaminaXmlServico(const QByteArray& corpo, QString& erro);

// GeoControl's vehicle list: the provider's id (PK_IDVEICULO) of the first vehicle whose unit
// (FK_NRSERIEMODULO) is the tracker, exactly; empty when none is. False as ExaminaXmlServico.
bool LeListaGeoControl(const QByteArray& corpo, const QString& endRastr, QString& idVeiculo,
                       QString& erro);

// GeoControl's one vehicle: the document element's first child, and of it the names of the
// outputs 1 to n (DSSAIDAD<n>), empty where the element is absent.
struct VeiculoGeoControl {
    bool existe = false;
    QStringList saidas;  // output n at n - 1
    QString saida(int n) const { return saidas.value(n - 1); }
};
// Keeps the names of the outputs 1 to `saidas` only. False as ExaminaXmlServico.
bool LeVeiculoGeoControl(const QByteArray& corpo, int saidas, VeiculoGeoControl& veiculo,
                         QString& erro);

// A command of GeoControl's list, in the list's order.
struct ComandoGeoControl {
    QString descricao;
    int flVisualizaCMDComposto = 0;
};
struct ItemGeoControl {
    int comando;  // index into the commands
    QString texto;
};
// The outputs a command list can drive: one per pair of commands at most.
int SaidasGeoControl(const QList<ComandoGeoControl>& comandos);
// The items offered for the vehicle: "FINALIZAR PÂNICO", "SOLICITA POSIÇÃO" and every command
// whose parts are shown stand alone; any other command starts a pair of commands that drive the
// next output n (from 1), offered as their descriptions followed by a blank and the output's
// name only when the output has one.
QList<ItemGeoControl> ItensGeoControl(const QList<ComandoGeoControl>& comandos,
                                      const VeiculoGeoControl& veiculo);

// Cielo's answer before it is parsed: every "UTF-8" becomes "ISO-8859-1" and every "&" goes.
QByteArray LimpaRespostaCielo(const QByteArray& corpo);
struct RespostaCielo {
    bool temFilhos = false;    // the document element has child elements
    bool temComandos = false;  // its first child holds COMANDOS
    // Per command, in order (at most 301): its CODIGO, or empty when it has a CODIGODESC.
    QStringList codigos;
    std::optional<QString> nivel;  // the VERSAO of the last command; none without commands
};
// Reads a cleaned answer; false as ExaminaXmlServico.
bool LeRespostaCielo(const QByteArray& limpa, RespostaCielo& resposta, QString& erro);

// Sitrack's answer: the id attributes of the elements of the document element's first child,
// from its second element on (at most 301). False as ExaminaXmlServico.
bool LeRespostaSitrack(const QByteArray& corpo, QStringList& codigos, QString& erro);

// The codes a command list is narrowed to: from the first code up to the first empty one.
QStringList CodigosValidos(const QStringList& codigos);

}  // namespace kdv::tech
