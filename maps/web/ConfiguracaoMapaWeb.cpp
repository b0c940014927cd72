/*
 * Turns the stored tile settings into two views of the same data: the JSON the page reads its
 * services from, and the list of hosts it may reach. Both must come from one instance, or the page
 * could ask for tiles from a host the list lacks.
 */
#include "maps/web/ConfiguracaoMapaWeb.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/lib/Parametros.h"

namespace kdv::maps {

namespace {

const QString kSubdominiosPadrao = QStringLiteral("abc");  // the page's default, as Leaflet's

// The host of every sub-domain a template can produce.
void acrescentaHosts(const QString& modelo, const QString& subdominios,
                     QList<browser::HostRule>& hosts) {
    if (modelo.trimmed().isEmpty())
        return;
    // Matches any placeholder left after {s}; compiled once, at the first call.
    static const QRegularExpression marcador(QStringLiteral("\\{[^}]*\\}"));
    QStringList variantes;
    if (modelo.contains(QLatin1String("{s}"))) {
        // One variant a letter: "{s}.tiles" with "abc" gives a.tiles, b.tiles and c.tiles.
        for (const QChar c : subdominios.isEmpty() ? kSubdominiosPadrao : subdominios)
            variantes << QString(modelo).replace(QLatin1String("{s}"), QString(c));
    } else {
        variantes << modelo;
    }
    for (QString endereco : variantes) {
        // Braces would spoil the URL, so "/{z}/{x}/{y}.png" is parsed as "/0/0/0.png"; only the
        // host matters here.
        const QUrl url(endereco.replace(marcador, QStringLiteral("0")).trimmed());
        const QString scheme = url.scheme().toLower();
        // A template without a host, or of another scheme, adds no rule.
        if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
            continue;
        const browser::HostRule regra = browser::HostRule::fromUrl(url);
        if (!hosts.contains(regra))
            hosts << regra;
    }
}

}  // namespace

ConfiguracaoMapaWeb ConfiguracaoMapaWeb::lida() {
    const NameValueList& p = Parametros();
    ConfiguracaoMapaWeb c;
    c.urlRuas = p.value(kChaveMapaRuasUrl).trimmed();
    c.subdominiosRuas = p.value(kChaveMapaRuasSubdominios).trimmed();
    c.urlSatelite = p.value(kChaveMapaSateliteUrl).trimmed();
    c.tokenSatelite = p.value(kChaveMapaSateliteToken).trimmed();
    // Kept untrimmed, unlike the other settings.
    c.scriptConsole = p.value(kChaveMapaScriptConsole);
    bool ok = false;
    const int segundos = p.value(kChaveMapaTempoResposta).trimmed().toInt(&ok);
    // Seconds from 1 to 3600: "45" gives 45000 ms. Empty, non-numeric or out-of-range text leaves
    // the default.
    if (ok && segundos > 0 && segundos <= 3600)
        c.tempoRespostaMs = segundos * 1000;
    return c;
}

QJsonObject ConfiguracaoMapaWeb::paraPagina() const {
    return QJsonObject{
        {QStringLiteral("ruas"), QJsonObject{{QStringLiteral("url"), urlRuas},
                                             {QStringLiteral("subdominios"), subdominiosRuas}}},
        {QStringLiteral("satelite"), QJsonObject{{QStringLiteral("url"), urlSatelite},
                                                 {QStringLiteral("token"), tokenSatelite}}},
    };
}

QList<browser::HostRule> ConfiguracaoMapaWeb::hostsPermitidos() const {
    QList<browser::HostRule> hosts;
    acrescentaHosts(urlRuas, subdominiosRuas, hosts);
    // With no sub-domains given, a {s} here expands to the default letters.
    acrescentaHosts(urlSatelite, QString(), hosts);
    return hosts;
}

}  // namespace kdv::maps
