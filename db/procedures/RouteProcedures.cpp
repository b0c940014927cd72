#include "core/lib/UGeometriaPlana.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

struct Ponto {
    QVariantList linha;
    double lat = 0;
    double lon = 0;
};

// Walks the points in route order and keeps one when it lies at least `distancia` metres (planar)
// from the last one kept; the first is kept. Points without coordinates are skipped. Each kept
// point carries its distance from the previous kept one (0 for the first).
QList<QPair<QVariantList, int>> espacados(const QList<QVariantList>& linhas, int colLat,
                                          double distancia) {
    QList<QPair<QVariantList, int>> saida;
    double lat = 0, lon = 0;
    for (const QVariantList& l : linhas) {
        if (l.at(colLat).isNull() || l.at(colLat + 1).isNull())
            continue;
        const double la = l.at(colLat).toDouble(), lo = l.at(colLat + 1).toDouble();
        const double d = saida.isEmpty() ? 0 : DistanciaPlana(lat, lon, la, lo);
        if (saida.isEmpty() || d >= distancia) {
            saida.append({l, int(d + 0.5)});
            lat = la;
            lon = lo;
        }
    }
    return saida;
}

QList<QVariantList> linhasDe(const ExecResult& r) {
    return r.resultSets.isEmpty() ? QList<QVariantList>{} : r.resultSets.first().rows;
}

// spPontosPorDistancia (cdRota, vlDistancia, cdTipoApoio): the route's support points spaced by
// at least the distance (metres), of that type (0 for any); one column, CDAPOIO.
ProcResult pontosPorDistancia(ProcedureContext& context, QList<ProcParam>& params) {
    const int tipo = procParam(params, QStringLiteral("cdTipoApoio")).toInt();
    const auto linhas = linhasDe(context.execute(
        QStringLiteral(
            "SELECT PT.CDAPOIO, ISNULL(PT.VLLAT, PA.VLLAT), ISNULL(PT.VLLONG, PA.VLLONG) "
            "FROM TRECHOSROTA TR JOIN PONTOSTRECHO PT ON PT.CDTRECHO = TR.CDTRECHO "
            "JOIN PONTOAPOIO PA ON PA.CDAPOIO = PT.CDAPOIO WHERE TR.CDROTA = :ROTA "
            "AND PT.FLTIPOPONTO = 1 AND (:TIPO = 0 OR PA.CDTIPOAPOIO = :TIPO) "
            "ORDER BY TR.VLSEQ, PT.VLSEQ"),
        {{QStringLiteral("ROTA"), procParam(params, QStringLiteral("cdRota"))},
         {QStringLiteral("TIPO"), tipo}}));
    ResultSet rs;
    rs.columns.append(Column{QStringLiteral("CDAPOIO"), QStringLiteral("int"), QMetaType::Int});
    for (const auto& [l, d] :
         espacados(linhas, 1, procParam(params, QStringLiteral("vlDistancia")).toDouble()))
        rs.rows.append({l.at(0)});
    ProcResult r;
    r.resultSets.append(rs);
    return r;
}

// sp_ListaPontosIntervaloDistancia (cdCli, cdRota, vlDistancia): the customer's stops on the
// route, in route order, spaced by at least the distance (metres): cdrota, dsrota, dsfantasia,
// vldist (metres from the previous listed point).
ProcResult listaPontosIntervalo(ProcedureContext& context, QList<ProcParam>& params) {
    const auto linhas = linhasDe(context.execute(
        QStringLiteral("SELECT P.CDROTA, R.DSROTA, PA.DSFANTASIA, PA.VLLAT, PA.VLLONG "
                       "FROM PONTOSROTACLI P JOIN ROTA R ON R.CDROTA = P.CDROTA "
                       "JOIN PONTOAPOIO PA ON PA.CDAPOIO = P.CDAPOIO WHERE P.CDCLI = :CLI AND "
                       "P.CDROTA = :ROTA AND P.FLPARADA IN (1, 2) ORDER BY P.VLSEQ, "
                       "P.CDPONTOROTACLI"),
        {{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
         {QStringLiteral("ROTA"), procParam(params, QStringLiteral("cdRota"))}}));
    ResultSet rs;
    rs.columns = {
        Column{QStringLiteral("cdrota"), QStringLiteral("int"), QMetaType::Int},
        Column{QStringLiteral("dsrota"), QStringLiteral("varchar"), QMetaType::QString},
        Column{QStringLiteral("dsfantasia"), QStringLiteral("varchar"), QMetaType::QString},
        Column{QStringLiteral("vldist"), QStringLiteral("int"), QMetaType::Int}};
    for (const auto& [l, d] :
         espacados(linhas, 3, procParam(params, QStringLiteral("vlDistancia")).toDouble()))
        rs.rows.append({l.at(0), l.at(1), l.at(2), d});
    ProcResult r;
    r.resultSets.append(rs);
    return r;
}

// A customer's permitted (FLPARADA 1) and mandatory (2) stops on a route, in route order, with
// their support points; the two readers below project the same rows.
const char* const kParadasRota =
    " FROM PONTOSROTACLI P LEFT OUTER JOIN PONTOSTRECHO PT ON PT.CDPONTO = P.CDPONTO "
    "LEFT OUTER JOIN PONTOAPOIO PA ON PA.CDAPOIO = P.CDAPOIO "
    "LEFT OUTER JOIN CIDADE C ON C.CDCID = PA.CDCID LEFT OUTER JOIN ESTADO E ON E.CDUF = C.CDUF "
    "WHERE P.CDCLI = :CLI AND P.CDROTA = :ROTA AND P.FLPARADA IN (1, 2) "
    "ORDER BY P.VLSEQ, P.CDPONTOROTACLI";

// The position of a stop in route order (1 for the first).
const char* const kPosicao =
    "(SELECT COUNT(*) FROM PONTOSROTACLI Q WHERE Q.CDCLI = P.CDCLI AND Q.CDROTA = P.CDROTA AND "
    "Q.FLPARADA IN (1, 2) AND (Q.VLSEQ < P.VLSEQ OR (Q.VLSEQ = P.VLSEQ AND Q.CDPONTOROTACLI <= "
    "P.CDPONTOROTACLI)))";

// The stops of the customer and route the procedure was called with, under a select list.
ProcResult paradas(ProcedureContext& context, QList<ProcParam>& params, const QString& selecao) {
    return selectResult(
        context, selecao + QLatin1String(kParadasRota),
        Params{{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
               {QStringLiteral("ROTA"), procParam(params, QStringLiteral("cdRota"))}});
}

// sp_GetPAsParadaRotaCli (cdCli, cdRota, two parameters accepted and not used): each stop's
// point, coordinates, stretch, support point, distance and the distance summed from the start
// (vlDistTot), the stretch's sequence (SEQ1) and the point's within it (SEQ2), the support
// point's name and type.
ProcResult paradasRotaCli(ProcedureContext& context, QList<ProcParam>& params) {
    const QString sql = QStringLiteral(
        "SELECT P.CDPONTO AS cdponto, ISNULL(PT.VLLAT, PA.VLLAT) AS vlLat, "
        "ISNULL(PT.VLLONG, PA.VLLONG) AS vlLong, PT.FLTIPOPONTO AS flTipoPonto, "
        "P.CDTRECHO AS cdtrecho, P.CDAPOIO AS cdApoio, P.VLDIST AS vlDist, "
        "(SELECT SUM(ISNULL(Q.VLDIST, 0)) FROM PONTOSROTACLI Q WHERE Q.CDCLI = P.CDCLI AND "
        "Q.CDROTA = P.CDROTA AND Q.FLPARADA IN (1, 2) AND (Q.VLSEQ < P.VLSEQ OR (Q.VLSEQ = "
        "P.VLSEQ AND Q.CDPONTOROTACLI <= P.CDPONTOROTACLI))) AS vlDistTot, "
        "P.VLSEQ / 10000 AS SEQ1, P.VLSEQ % 10000 AS SEQ2, PA.DSFANTASIA AS DSFANTASIA, "
        "PA.CDTIPOAPOIO AS cdtipoapoio");
    return paradas(context, params, sql);
}

// SPWS_GETPASPARADAROTACLI (cdCli, cdRota, two parameters accepted and not used): the same stops
// as a trip's support-point list: position, name, stop kind, city, state, area code, the first
// phone that is set, coordinates and address, phones and fax, support point.
ProcResult paradasRotaCliLista(ProcedureContext& context, QList<ProcParam>& params) {
    const QString sql =
        QStringLiteral("SELECT ") + QLatin1String(kPosicao) +
        QStringLiteral(
            " AS vlseq, PA.DSFANTASIA AS dsfantasia, CASE P.FLPARADA WHEN 2 THEN 'Obrigatória' "
            "ELSE 'Permitida' END AS flParada, RTRIM(C.DSNOMECID) AS dsnomecid, "
            "E.DSSIGLAUF AS dssiglauf, C.NRDDD AS nrDDD, ISNULL(PA.NRFONE1, PA.NRFONE2) AS "
            "NrFone, PA.VLLAT AS vllat, PA.VLLONG AS vllong, PA.DSRUA AS dsrua, PA.NRNUM AS "
            "nrnum, PA.DSCOMPL AS dscompl, PA.DSBAIRRO AS dsbairro, PA.NRCEP AS nrcep, "
            "PA.NRFONE1 AS nrFone1, PA.NRFONE2 AS nrFone2, PA.NRFAX AS nrfax, P.CDAPOIO AS "
            "cdApoio");
    return paradas(context, params, sql);
}

// ZUPSPRETORNAPONTOSROTA (cdRota): the corridor of a route drawn as a polygon, its vertices
// (VLLONGITUDE, VLLATITUDE) in their order as ROTAPOLIGONO keeps them; none for another route.
ProcResult pontosPoligonoRota(ProcedureContext& context, QList<ProcParam>& params) {
    return selectResult(
        context,
        QStringLiteral("SELECT VLLONGITUDE, VLLATITUDE FROM ROTAPOLIGONO WHERE "
                       "CDROTA = :ROTA ORDER BY VLSEQ"),
        Params{{QStringLiteral("ROTA"), procParam(params, QStringLiteral("cdRota"))}});
}

}  // namespace

void registerRouteProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("spPontosPorDistancia"),
        {QStringLiteral("cdRota"), QStringLiteral("vlDistancia"), QStringLiteral("cdTipoApoio")},
        pontosPorDistancia);
    registry.add(QStringLiteral("sp_ListaPontosIntervaloDistancia"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdRota"), QStringLiteral("vlDistancia")},
                 listaPontosIntervalo);

    const QStringList paradas = {QStringLiteral("cdCli"), QStringLiteral("cdRota"),
                                 QStringLiteral("par3"), QStringLiteral("par4")};
    const QVariantHash naoUsados = {{QStringLiteral("par3"), QVariant()},
                                    {QStringLiteral("par4"), QVariant()}};
    registry.add(QStringLiteral("sp_GetPAsParadaRotaCli"), paradas, paradasRotaCli, naoUsados);
    registry.add(QStringLiteral("SPWS_GETPASPARADAROTACLI"), paradas, paradasRotaCliLista,
                 naoUsados);
    registry.add(QStringLiteral("ZUPSPRETORNAPONTOSROTA"), {QStringLiteral("cdRota")},
                 pontosPoligonoRota);
}

}  // namespace kdv::db
