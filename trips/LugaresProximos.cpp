/*
 * Finds the places around a point and words each one with its distance, and writes the script that
 * draws a line through a list of positions. BuscaLugares goes through the chosen sources in a
 * fixed order and adds to one list, which is not sorted by distance. Three sources go through
 * percorre, which limits the rows by a box in SQL and then by the computed distance; recipients
 * come from stored procedures. TextoKm writes the distances and keeps the locale's notation per
 * thread, as a search calls it for each place.
 */
#include "trips/LugaresProximos.h"

#include <QLocale>
#include <QStringBuilder>
#include <QVarLengthArray>
#include <cmath>
#include <limits>

#include "core/lib/UCriterioRaio.h"
#include "core/lib/USQL.h"
#include "platform/base/Decimal.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

namespace kdv::trips {

namespace {

// Distance from the vehicle to the place and the direction of the vehicle seen from the place.
QString medidas(const QString& lat, const QString& lng) {
    // Only the column names are filled in here; :LAT and :LNG stay as placeholders that percorre
    // binds. The two aliases are the names by which the rows are read later.
    return QStringLiteral(
               "DBO.GISCalcDistEntrePontos(:LAT, :LNG, %1, %2) AS vDistancia, "
               "dbo.GISCalcBearing(%1, %2, :LAT, :LNG) AS ptoCardeal")
        .arg(lat, lng);
}

// The statement of a source with the box around the point; its rows through `linha`.
struct Fonte {
    QString sql;  // "%1": the distance and direction columns; "%2": the box criteria
    // Latitude and longitude columns with their table alias, used both in the measures and in the
    // box.
    QString lat;
    QString lng;
    db::Params extras;
};

// What a failed read does: one way goes through SelectSQL and just leaves, the other shows the
// error's text in a message. Either way the source adds nothing and the search goes on to the
// next.
enum class Falha { Silenciosa, Caixa };

// The columns of a source's rows, each looked up by name once per read.
class Colunas {
public:
    // Holds a reference to the data set and pointers to its fields, so it must not outlive the
    // data set, nor its use go past a reopening.
    explicit Colunas(const DataSet& q) : q_(q) {}
    const data::Field& campo(const char* nome) {
        // each row asks by the very names the row before it asked by
        for (const auto& [visto, f] : vistos_)
            if (visto == nome)
                return *f;
        // The pass above compares addresses, which is enough when the same literal asks again on
        // the next row. Equal names written in two places may have different addresses, so the
        // text decides before a new entry is made.
        for (const auto& [visto, f] : vistos_)
            if (qstrcmp(visto, nome) == 0)
                return *f;
        const data::Field& f = q_.fieldByName(QLatin1String(nome));
        vistos_.append({nome, &f});
        return f;
    }
    QString texto(const char* nome) { return campo(nome).asString(); }

private:
    const DataSet& q_;
    QVarLengthArray<std::pair<const char*, const data::Field*>, 8> vistos_;
};

// Runs one source and hands each row within the radius to the callback, with the distance in
// metres. The names in extras must differ from LAT, LNG and those of the box, as a later value
// replaces an earlier one of the same name.
template <class Linha>
void percorre(const Fonte& f, double latitude, double longitude, double raio, Falha falha,
              Linha linha) {
    Criterios box;
    CriterioRetanguloRaio(box, f.lat, f.lng, latitude, longitude, raio);
    JuntaCriterios(box);
    db::Params p = box.valores;
    p.set(QStringLiteral("LAT"), latitude);
    p.set(QStringLiteral("LNG"), longitude);
    for (const auto& [nome, valor] : f.extras.named())
        p.set(nome, valor);
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // Both marks are replaced in a single call, so nothing inside the inserted texts is taken for
    // a mark.
    const QString sql = f.sql.arg(medidas(f.lat, f.lng), box.linhas.join(QLatin1Char(' ')));
    if (falha == Falha::Silenciosa) {
        if (!SelectSQL(q, sql, false, p))
            return;
    } else {
        try {
            q.setSql(sql);
            q.setParams(p);
            q.open();
        } catch (const std::exception& e) {
            ui::showMessage(ui::MsgIcon::None, QString(), QString::fromUtf8(e.what()));
            return;
        }
    }
    Colunas colunas(q);
    const data::Field& distancia = colunas.campo("vDistancia");
    for (q.first(); !q.eof(); q.next()) {
        const double d = distancia.asFloat();
        // The box has corners beyond the radius: with 10000, a place 9 km north and 9 km east lies
        // in it but about 12.7 km away, and is dropped here. Fractions of a metre are ignored, so
        // 10000.7 still passes and 10001 does not.
        if (std::trunc(d) <= raio)
            linha(colunas, d);
    }
}

}  // namespace

// Whole kilometres to metres: "25" gives 25000. Empty text, "0", a negative number or a fraction
// such as "2,5" falls back to 10000.
double RaioDaBusca(const QString& distanciaKm) {
    bool ok = false;
    const int km = distanciaKm.trimmed().toInt(&ok);
    return ok && km > 0 ? km * 1000.0 : 10000.0;
}

namespace {

// Thousandths of `km` (0 or more, below 10^14) rounded half up from its exact binary value, as
// QLocale rounds the last digit it writes; the product by 1000 is exact in a 64-bit mantissa.
qint64 milesimos(double km) {
    // A double has 53 significant bits and 1000 is 125 times 8, which adds at most 7, so the
    // product fits in 64 bits and the half is judged on the true value.
    const long double exato = static_cast<long double>(km) * 1000;
    const long double inteiro = std::floor(exato);
    return qint64(inteiro) + (exato - inteiro >= 0.5L ? 1 : 0);
}

// The workstation's notation of kilometres, written here when it is one this writer reproduces:
// digits 0-9, a one-character decimal mark and thousands separator, groups of three from a
// thousand up (as QLocale writes the sample values). Any other notation is left to QLocale.
struct NotacaoKm {
    // The locale the marks were taken from; TextoKm compares it with the current one to know when
    // they are out of date.
    QLocale locale;
    char16_t marca = 0;  // 0: QLocale writes
    char16_t milhar = 0;
};

// The raw value counts ten-thousandths, hence the factor 10: 1.5 km is 1500 thousandths, raw
// 15000, written "1,500" where the mark is a comma.
QString escreveKm(const NotacaoKm& n, double km) {
    return base::Decimal::fromRaw(milesimos(km) * 10).toText(3, n.marca, n.milhar);
}

NotacaoKm notacaoDe(const QLocale& local) {
    NotacaoKm n{local};
    // On platforms where long double is no wider than double the product in milesimos would not be
    // exact, so QLocale does the writing there.
    constexpr bool exato = std::numeric_limits<long double>::digits >= 64;
    const QString marca = local.decimalPoint();
    const QString milhar = local.groupSeparator();
    if (!exato || marca.size() != 1 || milhar.size() != 1 || local.zeroDigit() != u"0")
        return n;
    n.marca = marca.front().unicode();
    n.milhar = milhar.front().unicode();
    // The samples try a value at the edge of rounding into a new group, the first grouped number,
    // and numbers with two and three separators. One difference is enough to return a notation
    // without marks, which sends every number to QLocale.
    for (double km : {999.9995, 1000.0, 1234567.891, 12345678901.25})
        if (escreveKm(n, km) != local.toString(km, 'f', 3))
            return {local};
    return n;
}

}  // namespace

QString TextoKm(double metros) {
    const double km = metros / 1000.0;
    const QLocale local;
    // a search writes hundreds: the notation is looked at once per locale
    thread_local NotacaoKm notacao = notacaoDe(local);
    if (!(notacao.locale == local))
        notacao = notacaoDe(local);
    // The sign test catches -0.0, which passes km >= 0, and NaN fails the comparisons; both go to
    // QLocale. Below 10^14 km the raw value stays under 10^18 and fits a qint64.
    if (notacao.marca && km >= 0 && km < 1e14 && !std::signbit(km))
        return escreveKm(notacao, km);
    return local.toString(km, 'f', 3);
}

// Padding with zeros to 13 characters makes text order match numeric order: 1234.5 gives
// "000001234.500", which sorts before "000020000.000". This holds for distances from 0 to below
// 10^9 metres.
QString ChaveDistancia(double metros) {
    return QStringLiteral("%1").arg(metros, 13, 'f', 3, QLatin1Char('0'));
}

QList<LugarProximo> BuscaLugares(double latitude, double longitude, const CriteriosLugares& c) {
    QList<LugarProximo> lugares;
    // each place's text is written in one piece: a search lists hundreds
    const auto junta = [&lugares](Colunas& c, double d, QString texto, int coluna,
                                  const char* chave) {
        lugares.append({std::move(texto), d, coluna, int(c.campo(chave).asInteger())});
    };
    // The stated return type matters: it builds the text at once, where a bare % expression would
    // refer to temporaries that are gone after the return.
    const auto rumo = [](Colunas& c) -> QString {
        return QLatin1String(" (") % c.texto("ptoCardeal") % QLatin1Char(')');
    };
    if (c.cidades)
        percorre(Fonte{QStringLiteral("SELECT c.cdcid, c.dsnomecid, e.dssiglauf, %1 FROM cidade c "
                                      "(NOLOCK) INNER JOIN estado e (NOLOCK) ON e.cduf = c.cduf "
                                      "WHERE %2"),
                       QStringLiteral("c.vllat"),
                       QStringLiteral("c.vllong"),
                       {}},
                 latitude, longitude, c.raio, Falha::Silenciosa, [&](Colunas& l, double d) {
                     junta(l, d,
                           TextoKm(d) % QLatin1String(" Km da Cidade ") % l.texto("dsnomecid") %
                               QLatin1Char('/') % l.texto("dssiglauf") % rumo(l),
                           kColunaCidade, "cdcid");
                 });
    if (c.pontosRef)
        percorre(Fonte{QStringLiteral("SELECT r.cdref, r.dsnome, %1 FROM pontoref r (NOLOCK) "
                                      "WHERE %2"),
                       QStringLiteral("r.vllat"),
                       QStringLiteral("r.vllong"),
                       {}},
                 latitude, longitude, c.raio, Falha::Silenciosa, [&](Colunas& l, double d) {
                     junta(l, d,
                           TextoKm(d) % QLatin1String(" Km do P.R. ") % l.texto("dsnome") % rumo(l),
                           kColunaRef, "cdref");
                 });
    if (c.pontosApoio) {
        Fonte f{QStringLiteral("SELECT p.cdapoio, p.dsfantasia, c.dsnomecid, e.dssiglauf, %1 FROM "
                               "pontoapoio p (NOLOCK) LEFT OUTER JOIN cidade c (NOLOCK) ON "
                               "c.cdcid = p.cdcid LEFT OUTER JOIN estado e (NOLOCK) ON e.cduf = "
                               "c.cduf WHERE p.flativo = 1 AND %2"),
                QStringLiteral("p.vllat"),
                QStringLiteral("p.vllong"),
                {}};
        // The two limits exclude each other: a given type wins, and the customer is looked at only
        // without one. Either is added after the box mark, which percorre fills in later.
        if (c.tipoApoio > 0) {
            f.sql += QStringLiteral(" AND p.cdtipoapoio = :TIPOAPOIO");
            f.extras.set(QStringLiteral("TIPOAPOIO"), c.tipoApoio);
        } else if (c.somenteDoCliente) {
            f.sql += QStringLiteral(
                " AND p.cdapoio IN (SELECT pc.cdapoio FROM PontoApoioCliente pc (NOLOCK) WHERE "
                "pc.cdcli = :CDCLI)");
            f.extras.set(QStringLiteral("CDCLI"), c.cdCli);
        }
        percorre(f, latitude, longitude, c.raio, Falha::Caixa, [&](Colunas& l, double d) {
            junta(l, d,
                  TextoKm(d) % QLatin1String(" Km do PA ") % l.texto("dsfantasia") %
                      QLatin1String(" - ") % l.texto("dsnomecid") % QLatin1Char('/') %
                      l.texto("dssiglauf") % rumo(l),
                  kColunaApoio, "cdapoio");
        });
    }
    if (c.destinatarios) {
        // One set of values serves the three procedures; each statement names those it needs.
        db::Params p{{QStringLiteral("LAT"), latitude},    {QStringLiteral("LNG"), longitude},
                     {QStringLiteral("DIST"), c.raio},     {QStringLiteral("CDCLI"), c.cdCli},
                     {QStringLiteral("CDVIAG"), c.cdViag}, {QStringLiteral("CDPFJ"), c.cdPfj}};
        QString sql;
        switch (c.quais) {
            case DestinatariosBusca::DoCliente:
                sql = QStringLiteral(
                    "EXEC sp_ListaDestinatariosPorDistancia :LAT, :LNG, :DIST, "
                    ":CDCLI");
                break;
            case DestinatariosBusca::DaViagem:
                sql = QStringLiteral(
                    "EXEC sp_ListaDestinatariosDaViagemPorDistancia :LAT, :LNG, "
                    ":DIST, :CDVIAG");
                break;
            case DestinatariosBusca::Um:
                sql = QStringLiteral(
                    "EXEC sp_ListaDestinatariosPorDistanciaViagem :LAT, :LNG, "
                    ":DIST, :CDCLI, :CDVIAG, :CDPFJ");
                break;
        }
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        q.setSql(sql);
        q.setParams(p);
        q.open();  // a failure reaches the application's error box and ends the search
        // Returning here skips nothing only because recipients are the last source; one added
        // below would be missed whenever this result is empty.
        if (q.isEmpty())
            return lugares;
        const data::Field& destino = q.fieldByName(QStringLiteral("cdDest"));
        for (q.first(); !q.eof(); q.next()) {
            // Name and distance are read by position, so they depend on the column order the three
            // procedures answer with.
            const QString nome = q.field(0)->asString();
            const double d = q.field(3)->asFloat();
            // Here the distance is compared with its fraction, unlike in percorre: with a radius
            // of 10000, 10000.7 is left out.
            if (nome.isEmpty() || d > c.raio)
                continue;
            lugares.append({TextoKm(d) % QLatin1String(" Km de ") % nome, d, kColunaDest,
                            int(destino.asInteger())});
        }
    }
    return lugares;
}

// QString::number writes a point whatever the locale, which the script needs because a comma parts
// latitude from longitude there.
QString CoordenadaDecimal(double valor) {
    return QString::number(valor, 'g', 15);
}

QStringList ScriptCoordenadas(const QList<QPair<double, double>>& posicoes) {
    QStringList linhas{QStringLiteral("var Coordenadas = [")};
    // A position equal to the one just before it is skipped; starting from 0,0 also skips
    // positions of 0,0 at the head of the list.
    QPair<double, double> anterior{0, 0};
    bool algum = false;
    for (const auto& p : posicoes) {
        if (p == anterior)
            continue;
        anterior = p;
        linhas << (algum ? QStringLiteral(", ") : QString()) + QStringLiteral(" L.latLng(") +
                      CoordenadaDecimal(p.first) + QLatin1Char(',') + CoordenadaDecimal(p.second) +
                      QLatin1Char(')');
        algum = true;
    }
    // The lines rely on the page having a variable named map before they run.
    linhas << QStringLiteral("];") << QStringLiteral("var polyLine = L.polyline(Coordenadas,")
           << QStringLiteral("{") << QStringLiteral("\tlineColor: '#FF0000',")
           << QStringLiteral("\tlineWeight  : 2,") << QStringLiteral("\tlineOpacity : 0")
           << QStringLiteral("}).addTo(map);")
           << QStringLiteral("map.fitBounds(polyLine.getBounds());");
    return linhas;
}

}  // namespace kdv::trips
