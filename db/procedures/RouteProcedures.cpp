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

}  // namespace

void registerRouteProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("spPontosPorDistancia"),
        {QStringLiteral("cdRota"), QStringLiteral("vlDistancia"), QStringLiteral("cdTipoApoio")},
        pontosPorDistancia);
    registry.add(QStringLiteral("sp_ListaPontosIntervaloDistancia"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdRota"), QStringLiteral("vlDistancia")},
                 listaPontosIntervalo);
}

}  // namespace kdv::db
