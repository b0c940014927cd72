// The viewer's loads: the route's stretches (or a polygonal route's corridor), the positions of
// the trip or period, the route-deviation reports and the support points around the vehicle.

#include <QCheckBox>
#include <QLabel>
#include <stdexcept>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "maps/vector/UControlMapa.h"
#include "maps/vector/UMapaPonto.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"
#include "platform/forms/CursorEspera.h"
#include "trips/UVisualRotas.h"

using kdv::carto::TCGFTable;
using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::maps::vector::TControlMapa;

namespace {

// The route's points, stretch by stretch in the route's order; a point's coordinates are its
// own, else those of its support or reference point.
const QString kSqlPontosRota = QStringLiteral(
    "SELECT ps.CDTRECHO, ps.FLTIPOPONTO AS flTipoPonto, COALESCE(ps.VLLONG, pa.vllong, "
    "pr.vllong) AS vlLong, COALESCE(ps.VLLAT, pa.vllat, pr.vllat) AS vlLat, ps.FLRISCO AS "
    "flRisco, ps.CDPONTO, pa.dsfantasia AS DSFANTASIA, t.DSTRECHO AS NOMETRECHO, pr.dsnome AS "
    "NOMEREF FROM PONTOSTRECHO ps (NOLOCK) INNER JOIN TRECHO t (NOLOCK) ON t.CDTRECHO = "
    "ps.CDTRECHO INNER JOIN TRECHOSROTA tr (NOLOCK) ON tr.CDTRECHO = ps.CDTRECHO LEFT OUTER JOIN "
    "PONTOAPOIO pa (NOLOCK) ON pa.cdapoio = ps.CDAPOIO LEFT OUTER JOIN PONTOREF pr (NOLOCK) ON "
    "pr.cdref = ps.CDREF WHERE tr.CDROTA = :CDROTA ORDER BY tr.VLSEQ, ps.VLSEQ, ps.CDTRECHO");

// CarregaPosicoes reads these columns by index, 0 to 4, so a new column belongs at the end. The
// inner join returns no row for a trip that has no ViagMonit record. The outer joins keep the trip
// and leave a plate null when Veiculo does not hold it.
const QString kSqlViagem = QStringLiteral(
    "SELECT v.dtIni, v.dtFim, vm.cdMonit, c1.nrPlaca AS nrPlacaCarreta, c2.nrPlaca AS "
    "nrPlacaCarreta2 FROM Viagem v (NOLOCK) INNER JOIN ViagMonit vm (NOLOCK) ON vm.cdViag = "
    "v.cdViag LEFT OUTER JOIN Veiculo c1 (NOLOCK) ON c1.nrPlaca = v.nrPlacaCarreta LEFT OUTER "
    "JOIN Veiculo c2 (NOLOCK) ON c2.nrPlaca = v.nrPlacaCarreta2 WHERE v.cdViag = :CDVIAG");

// A position once per place and time, with its type; %1 the TOP clause, %2 the order.
const QString kSqlPosicoes = QStringLiteral(
    "SELECT %1h.vlLat, h.vlLong, MAX(h.dtPos) AS dtPos, MAX(h.flTpPos) AS flTpPos FROM "
    "monithistpos h (NOLOCK) WHERE h.cdMonit = :CDMONIT AND h.dtPos BETWEEN :INI AND :FIM AND "
    "ISNULL(h.vlLat, 0) <> 0 AND ISNULL(h.vlLong, 0) <> 0 GROUP BY h.vlLat, h.vlLong, h.dtPos "
    "ORDER BY %2");

// The link from report to trip goes through a subquery on purpose: with a plain join, a report
// tied to two monitorings of the same trip would come back twice and be drawn twice. Both ends of
// the period are included.
const QString kSqlNConf = QStringLiteral(
    "SELECT n.cdNConf, n.dtnconf, n.mmNConf FROM nconf n (NOLOCK) WHERE n.cdNConf IN (SELECT "
    "mn.cdNConf FROM monitnconf mn (NOLOCK) INNER JOIN viagmonit vm (NOLOCK) ON vm.cdMonit = "
    "mn.cdMonit WHERE vm.cdViag = :CDVIAG) AND n.dtnconf BETWEEN :INI AND :FIM AND n.cdTpNConf "
    "IN (16, 900) ORDER BY n.dtnconf");

// Active support points in the box around the vehicle; PA1 a point of the trip (its own list or
// its route's stretches) that the customer has not homologated, PA2 one it has.
const QString kSqlPontosApoio = QStringLiteral(
    "SELECT p.cdapoio, p.dsfantasia, p.vllat, p.vllong, dbo.GISCalcDistEntrePontos(:LAT, :LNG, "
    "p.vllat, p.vllong) AS vlDist, dbo.GISCalcBearing(:LAT, :LNG, p.vllat, p.vllong) AS dsRumo, "
    "CASE WHEN pc.cdapoio IS NULL THEN 0 ELSE 1 END AS flHomologado, CASE WHEN pv.cdapoio IS NOT "
    "NULL OR pt.CDAPOIO IS NOT NULL THEN 1 ELSE 0 END AS flViagem, CASE WHEN (pv.cdapoio IS NOT "
    "NULL OR pt.CDAPOIO IS NOT NULL) AND pc.cdapoio IS NULL THEN 'PA1' ELSE '' END AS PA1, CASE "
    "WHEN (pv.cdapoio IS NOT NULL OR pt.CDAPOIO IS NOT NULL) AND pc.cdapoio IS NOT NULL THEN "
    "'PA2' ELSE '' END AS PA2 FROM pontoapoio p (NOLOCK) INNER JOIN tipopontoapoio t (NOLOCK) ON "
    "t.cdtipoapoio = p.cdtipoapoio LEFT OUTER JOIN PONTOSAPOIOVIAGEM pv (NOLOCK) ON pv.cdapoio = "
    "p.cdapoio AND pv.cdviag = :CDVIAG LEFT OUTER JOIN (SELECT DISTINCT ps.CDAPOIO FROM "
    "PontosTrecho ps (NOLOCK) INNER JOIN TRECHOSROTA tr (NOLOCK) ON tr.CDTRECHO = ps.CDTRECHO "
    "WHERE tr.CDROTA = :CDROTA AND ps.CDAPOIO IS NOT NULL) pt ON pt.CDAPOIO = p.cdapoio LEFT "
    "OUTER JOIN PONTOAPOIOCLIENTE pc (NOLOCK) ON pc.cdapoio = p.cdapoio AND pc.cdcli = :CDCLI "
    "WHERE p.flativo = 1 AND p.vllat BETWEEN :LATMIN AND :LATMAX AND p.vllong BETWEEN :LNGMIN "
    "AND :LNGMAX ORDER BY vlDist");

// Types 1, 3, 4 and 5 become colours 1 to 4. Another type, 2 included, gives -1, the value
// ultimaPosicaoConhecida also passes for a point whose type it does not read.
std::int16_t corDoTipoPosicao(int tipo) {
    switch (tipo) {
        case 1:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        default:
            return -1;
    }
}

// An invalid date gives an empty string, so a point without a time gets an empty text instead of
// an error.
QString dataHora(const QDateTime& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// "Trecho: <point> - <name>", latitude and longitude of the point being read, each on a line.
QString descricaoPonto(const DataSet& q) {
    // Reads the current row, so q must stand on a record. The values are taken as text, before
    // CarregaRota converts them to numbers, so that an error in the conversion can still name the
    // point.
    return QStringLiteral("Trecho: ") + q.fieldByName(QStringLiteral("CDPONTO")).asString() +
           QStringLiteral(" - ") + q.fieldByName(QStringLiteral("DSFANTASIA")).asString() +
           QLatin1Char('\n') + QStringLiteral("Latitude: ") +
           q.fieldByName(QStringLiteral("vlLat")).asString() + QLatin1Char('\n') +
           QStringLiteral("Longitude: ") + q.fieldByName(QStringLiteral("vlLong")).asString() +
           QLatin1Char('\n');
}

}  // namespace

// ---- route ------------------------------------------------------------------------------------

void TfrmVisualRotas::CarregaRota() {
    // Draws one of two things. Rows from kSqlPontosRota become coloured lines, one per stretch,
    // with support and reference points as separate marks. With no rows and FlTipoRota 1, the
    // vertices from the stored procedure become one polygon. With no rows and another route type,
    // nothing is drawn.
    if (!FlCarregaRota)
        return;
    kdv::ui::CursorEspera espera;
    // The old drawing goes before the query runs, so a failed query leaves an empty map and not
    // the previous route. The layers are hidden here and this method does not show them again
    // itself.
    for (TCGFTable* t : {cgfRota, cgfApoioRota, cgfLabel}) {
        mostraCamada(t, false);
        esvazia(t);
    }
    for (TControlMapa* c : {cmRota, cmApoioRota, cmLabel})
        c->LimpaPontos();

    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    QString ultimoPonto;
    try {
        if (!kdv::SelectSQL(q, kSqlPontosRota, {{QStringLiteral("CDROTA"), CdRota}}))
            return;
        // Only a query that worked and found nothing leads to the corridor; a polygonal route that
        // does have stretch points is drawn as lines.
        if (q.isEmpty() && FlTipoRota == 1) {
            DataSet sp(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
            if (!kdv::AdoSelectSQL(sp, QStringLiteral("EXEC ZUPSPRETORNAPONTOSROTA :CDROTA"),
                                   {{QStringLiteral("CDROTA"), CdRota}}))
                return;
            QList<kdv::carto::TFloatPoint> vertices;
            for (sp.first(); !sp.eof(); sp.next())
                vertices.append({sp.fieldByName(QStringLiteral("VLLONGITUDE")).asFloat(),
                                 sp.fieldByName(QStringLiteral("VLLATITUDE")).asFloat()});
            // Fewer than three vertices enclose no area, so no polygon is added and no message is
            // shown.
            if (vertices.size() >= 3) {
                kdv::carto::ByteStream anel;
                // The stream holds a 1, the vertex count and then each vertex as longitude,
                // latitude in 64-bit floats. Four vertices take 4 + 4 + 4 * 16 = 72 bytes. The
                // count must match the pairs that follow it.
                anel.writeI32(1);
                anel.writeI32(std::int32_t(vertices.size()));
                for (const auto& v : vertices) {
                    anel.writeF64(v.X);
                    anel.writeF64(v.Y);
                }
                // Writing leaves the position at the end of the stream; it goes back to the start
                // so that AddPolygon finds the ring from its first byte.
                anel.seek(0);
                kdv::carto::TObjStyle estilo;
                estilo.PenColor = 255;
                estilo.PenMode = kdv::carto::pmCopy;
                estilo.PenWidth = 2;
                estilo.PenStyle = kdv::carto::psSolid;
                estilo.BrushColor = kdv::maps::vector::RGB(247, 171, 168);
                estilo.BrushStyle = kdv::carto::bsCross;
                cgfRota->AddPolygon(estilo, anel);
            }
        } else {
            std::int16_t cor = 0;
            // No stretch is expected to have the code -1, so the first row starts a stretch and
            // takes the first colour.
            qint64 trechoAtual = -1;
            bool primeiroDoTrecho = true;
            for (q.first(); !q.eof(); q.next()) {
                // Set before the row's numbers are read or its point is drawn, so the message in
                // the catch names the row that failed. It is still empty if the failure came
                // before the first row.
                ultimoPonto = descricaoPonto(q);
                const qint64 trecho = q.fieldByName(QStringLiteral("CDTRECHO")).asInteger();
                if (trecho != trechoAtual) {
                    trechoAtual = trecho;
                    // The colours go round from 1 to 5: 0 gives 1, 4 gives 5 and 5 gives 1 again,
                    // so neighbouring stretches differ. The rows must come grouped by stretch, as
                    // the query's order intends, because each change of code starts a new line.
                    cor = std::int16_t(cor % 5 + 1);
                    primeiroDoTrecho = true;
                }
                const int tipo = int(q.fieldByName(QStringLiteral("flTipoPonto")).asInteger());
                const double x = q.fieldByName(QStringLiteral("vlLong")).asFloat();
                const double y = q.fieldByName(QStringLiteral("vlLat")).asFloat();
                const bool risco = q.fieldByName(QStringLiteral("flRisco")).asInteger() == 1;
                const int ponto = int(q.fieldByName(QStringLiteral("CDPONTO")).asInteger());
                // Type 1 is named by the support point and type 2 by the reference point. Both
                // leave through the continue without touching primeiroDoTrecho, so a stretch that
                // begins with such a point still opens its line at its first ordinary point.
                if (tipo == 1 || tipo == 2) {
                    const QString texto = q.fieldByName(tipo == 1 ? QStringLiteral("DSFANTASIA")
                                                                  : QStringLiteral("NOMEREF"))
                                              .asString();
                    // A negative result is turned into an exception to reach the single message
                    // below. That ends the load; points inserted before it stay in the map
                    // control.
                    if (cmApoioRota->InserePonto(false, tipo == 1 ? 'N' : 'R', x, y, ponto, 0,
                                                 false, true, texto, -1, trecho, 'M', false) < 0)
                        throw std::runtime_error("O ponto não pôde ser gravado no mapa.");
                    cmLabel->InsereTexto(texto, x, y);
                    continue;
                }
                const QString nome = q.fieldByName(QStringLiteral("NOMETRECHO")).asString();
                // The first ordinary point opens the stretch with 'I' and the later ones are added
                // to it with 'N'. Without the flag, a new stretch would carry on the line of the
                // one before.
                if (primeiroDoTrecho) {
                    primeiroDoTrecho = false;
                    if (cmRota->InserePonto(risco, 'N', x, y, ponto, 0, false, true, nome, cor,
                                            trecho, 'I', risco) < 0)
                        throw std::runtime_error("O ponto não pôde ser gravado no mapa.");
                } else {
                    cmRota->AdicionaTipoID(0, risco, x, y, 'N', ponto, 0, nome, cor, trecho, 'N');
                }
            }
            // The lines are redrawn once, after the last row, and not for each point.
            cmRota->RedesenhaLinhas();
        }
    } catch (const std::exception& e) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Ocorreu um erro ao criar o ponto. ") +
                                 QLatin1Char('\n') + ultimoPonto + QLatin1Char('\n') +
                                 QString::fromUtf8(e.what()),
                             kdv::ui::MsgButton::Ok);
    }
}

// ---- positions --------------------------------------------------------------------------------

bool TfrmVisualRotas::ultimaPosicaoConhecida(int cdMonit) {
    // The fallback of CarregaPosicoes when there is no period or no position in it: draws the
    // single position kept in the monitoring record. Returns false, with nothing drawn and the map
    // not moved, when the query fails, finds no record or gives 0/0.
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT VLPOSANTLAT, VLPOSANTLONG, DTPOSANT FROM "
                                       "monitoracao (NOLOCK) WHERE cdMonit = :CDMONIT"),
                        {{QStringLiteral("CDMONIT"), cdMonit}}) ||
        q.isEmpty())
        return false;
    const double lat = q.field(0)->asFloat();
    const double lon = q.field(1)->asFloat();
    // Only the pair 0/0 is refused here. A position with one zero coordinate passes, whereas
    // kSqlPosicoes drops a row when either coordinate is zero.
    if (lat == 0 && lon == 0)
        return false;
    const QDateTime quando = q.field(2)->asDateTime();
    cmPosicoes->InserePonto(false, 'N', lon, lat, -1, 0, false, true,
                            quando.isValid() ? dataHora(quando) : QString(), -1, 0, 'M', false);
    cmPosicoes->RedesenhaRota(true);
    centraEm(lon, lat);
    return true;
}

// Settles a monitoring code and a period, then draws the positions in it. A cdViag above zero
// takes both from the trip; otherwise CdMonit and the period DtIni to DtFim are used. Without a
// full period, or without positions in it, the last known position stands in.
void TfrmVisualRotas::CarregaPosicoes(int cdViag) {
    kdv::ui::CursorEspera espera;
    for (TCGFTable* t : {cgfPosicoes, cgfNConf}) {
        mostraCamada(t, false);
        esvazia(t);
    }
    cmPosicoes->LimpaPontos();
    cmNConf->LimpaPontos();
    gv->Display().SetRequested({-0.518, 0.007, -0.027, -0.045});

    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // The form's own code is the starting value and stays in use when the trip query fails or
    // finds no row.
    int cdMonit = CdMonit;
    QDateTime ini, fim;
    if (cdViag > 0) {
        if (kdv::SelectSQL(q, kSqlViagem, {{QStringLiteral("CDVIAG"), cdViag}}) && !q.isEmpty()) {
            ini = q.field(0)->asDateTime();
            fim = q.field(1)->asDateTime();
            cdMonit = int(q.field(2)->asInteger());
            // These two are members of the form, so loading a trip also replaces the plates held
            // from an earlier one. They stay as they were when no trip row is read.
            NrPlacaCarreta = q.field(3)->asString();
            NrPlacaCarreta2 = q.field(4)->asString();
        }
        // An open trip has no end, so it runs up to the server's present time, not this
        // computer's. With no start either, the period shrinks to this moment and the code usually
        // falls back on the last known position.
        const QDateTime agora = kdv::DataHoraServidor();
        if (!ini.isValid())
            ini = agora;
        if (!fim.isValid())
            fim = agora;
    } else if (DtIni.isValid() && DtFim.isValid()) {
        ini = DtIni;
        fim = DtFim;
    }

    if (ini.isValid() && fim.isValid()) {
        // Limited: the latest 50, read newest first and drawn in their order.
        const bool limite = !LimitePosicoes.isEmpty();
        // TOP keeps the first rows of the order, so the limited query must sort newest first to
        // keep the latest 50. Any text in LimitePosicoes turns the limit on; the number itself is
        // fixed here.
        const QString sql = limite ? kSqlPosicoes.arg(QStringLiteral("TOP 50 "),
                                                      QStringLiteral("MAX(h.dtPos) DESC"))
                                   : kSqlPosicoes.arg(QString(), QStringLiteral("MAX(h.dtPos)"));
        // The end is stretched by five minutes for the positions alone: a trip that ended at
        // 18:00:00 still shows one from 18:04:30. CarregaNConf below gets the end without the
        // extra time.
        const bool lidas = kdv::SelectSQL(q, sql,
                                          {{QStringLiteral("CDMONIT"), cdMonit},
                                           {QStringLiteral("INI"), ini},
                                           {QStringLiteral("FIM"), fim.addSecs(5 * 60)}});
        if (!lidas || q.isEmpty()) {
            ultimaPosicaoConhecida(cdMonit);
        } else {
            // Each insertion overwrites these. Both loops go from oldest to newest, so after them
            // they hold the latest position, on which the map is then centred.
            double lon = 0, lat = 0;
            const auto insere = [&] {
                lat = q.fieldByName(QStringLiteral("vlLat")).asFloat();
                lon = q.fieldByName(QStringLiteral("vlLong")).asFloat();
                cmPosicoes->InserePonto(
                    false, 'N', lon, lat, -1, 0, false, true,
                    dataHora(q.fieldByName(QStringLiteral("dtPos")).asDateTime()),
                    corDoTipoPosicao(int(q.fieldByName(QStringLiteral("flTpPos")).asInteger())), 0,
                    'M', false);
            };
            // The limited rows arrive as 12:00, 11:50, 11:40 and are walked backwards, giving
            // 11:40, 11:50, 12:00. Walked forwards, the track would be joined in reverse and the
            // map centred on the oldest point.
            if (limite)
                for (q.last(); !q.bof(); q.prior())
                    insere();
            else
                for (q.first(); !q.eof(); q.next())
                    insere();
            cmPosicoes->RedesenhaRota(true);
            CarregaNConf(cdViag, ini, fim);
            centraEm(lon, lat);
        }
        // Called outside the branch above so that a trip without positions in its period still
        // gets its deviation reports.
        if (cdViag > 0)
            CarregaNConf(cdViag, ini, fim);
    } else {
        ultimaPosicaoConhecida(cdMonit);
    }
    // Reached by each path, so the layer hidden at the start is shown again even when no position
    // was found.
    cbPosicoes->setChecked(true);
    mostraCamada(cgfPosicoes, true);
}

// ---- route-deviation reports ------------------------------------------------------------------

void TfrmVisualRotas::CarregaNConf(int cdViag, const QDateTime& ini, QDateTime fim) {
    // Without a start there is no period to search. This return comes before the clearing, so what
    // is already drawn stays.
    if (!ini.isValid())
        return;
    // fim is passed by value, so filling in an open end does not alter the caller's date.
    if (!fim.isValid())
        fim = kdv::DataHoraServidor();
    // A second call replaces what the first drew.
    esvazia(cgfNConf);
    cmNConf->LimpaPontos();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, kSqlNConf,
                        {{QStringLiteral("CDVIAG"), cdViag},
                         {QStringLiteral("INI"), ini},
                         {QStringLiteral("FIM"), fim}}))
        return;
    for (q.first(); !q.eof(); q.next()) {
        DadosNConf dados;
        // The coordinates come from the report's memo text, not from columns. A text LeDadosNConf
        // cannot read has no place on the map, so that report is skipped and the rest go on.
        if (!LeDadosNConf(q.fieldByName(QStringLiteral("mmNConf")).asString(), dados))
            continue;
        cmNConf->InserePonto(false, 'N', dados.Longitude, dados.Latitude, -1, 0, false, true,
                             dataHora(q.fieldByName(QStringLiteral("dtnconf")).asDateTime()),
                             dados.Retornando ? 1 : -1, 0, 'M', false);
    }
    // The test is on the rows read, not on the points drawn. With no rows the check box and the
    // two labels keep the state they had.
    if (!q.isEmpty()) {
        cbNConf->setChecked(true);
        lbNConfRetorno->setEnabled(true);
        lbNConfDesvio->setEnabled(true);
    }
}

// ---- support points around the vehicle --------------------------------------------------------

void TfrmVisualRotas::CarregaPontosApoio() {
    // Sorts the active support points near the vehicle into layers, then draws the search circle
    // and centres on the vehicle. VlLatPos, VlLongPos and VlDistancia must be set beforehand,
    // since the box, the distances and the circle all start from them.
    kdv::ui::CursorEspera espera;
    for (TCGFTable* t : {cgfPApoio, cgfPApoioViagem, cgfPApoioCliente, cgfPApoioGeral, cgfLbPApoio})
        esvazia(t);
    for (TControlMapa* c : {cmPApoio, cmPApoioViagem, cmPApoioCliente, cmPApoioGeral, cmLbPApoio})
        c->LimpaPontos();
    double latMin = 0, lonMin = 0, latMax = 0, lonMax = 0;
    // Fills the four limits of the box. The box alone decides which points are read: the query
    // works out the distance and sorts by it, but does not compare it with VlDistancia.
    kdv::RetanguloRaio(VlLatPos, VlLongPos, VlDistancia, latMin, lonMin, latMax, lonMax);
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q, kSqlPontosApoio,
                       {{QStringLiteral("LAT"), VlLatPos},
                        {QStringLiteral("LNG"), VlLongPos},
                        {QStringLiteral("CDVIAG"), CdViag},
                        {QStringLiteral("CDROTA"), CdRota},
                        {QStringLiteral("CDCLI"), CdCli},
                        {QStringLiteral("LATMIN"), latMin},
                        {QStringLiteral("LATMAX"), latMax},
                        {QStringLiteral("LNGMIN"), lonMin},
                        {QStringLiteral("LNGMAX"), lonMax}})) {
        for (q.first(); !q.eof(); q.next()) {
            // Trimmed and then given one space, so a blank name becomes a single space and not an
            // empty text.
            const QString nome =
                q.fieldByName(QStringLiteral("dsfantasia")).asString().trimmed() + QLatin1Char(' ');
            const double x = q.fieldByName(QStringLiteral("vllong")).asFloat();
            const double y = q.fieldByName(QStringLiteral("vllat")).asFloat();
            const int cdApoio = int(q.fieldByName(QStringLiteral("cdapoio")).asInteger());
            const bool homologado = q.fieldByName(QStringLiteral("flHomologado")).asInteger() == 1;
            const bool daViagem = q.fieldByName(QStringLiteral("flViagem")).asInteger() == 1;
            // With FlPontosApoio on, the points share one layer and only the colour, 5 or 3, tells
            // homologated from not. Otherwise each point goes to exactly one of three layers. The
            // trip is tested first, so a homologated point of the trip lands in the trip's layer
            // and not in the customer's.
            if (FlPontosApoio) {
                cmPApoio->InserePonto(false, 'N', x, y, cdApoio, 0, false, true, nome,
                                      homologado ? 5 : 3, 0, 'M', false);
            } else if (daViagem) {
                cmPApoioViagem->InserePonto(false, 'N', x, y, cdApoio, 0, false, true, nome,
                                            homologado ? 5 : 4, 0, 'M', false);
            } else if (homologado) {
                cmPApoioCliente->InserePonto(false, 'N', x, y, cdApoio, 0, false, true, nome, 1, 0,
                                             'M', false);
            } else {
                cmPApoioGeral->InserePonto(false, 'N', x, y, cdApoio, 0, false, true, nome, -1, 0,
                                           'M', false);
            }
            cmLbPApoio->InsereTexto(nome, x, y);
        }
    }
    // Emptied first so that a new load does not leave the previous circle beside the new one. This
    // part runs even when the query fails, so the operator still sees the area searched.
    esvazia(cgfRaioBusca);
    DesenhaCirculo(QString(), 5, VlLongPos, VlLatPos, VlDistancia, 0, 16554211, 3);
    cbRaioBusca->setChecked(true);
    mostraCamada(cgfRaioBusca, true);
    centraEm(VlLongPos, VlLatPos);
}
