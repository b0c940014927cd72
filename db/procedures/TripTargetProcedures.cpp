// The candidate targets of a trip's on-board unit.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The columns both kinds of target share, :V the trip; ae the target on board, if any.
const char* const kAlvo =
    "CASE WHEN ae.cdAlvoEmb IS NULL THEN 0 ELSE 1 END AS flAlvoJaCad, ae.flSituacao AS "
    "flsituacao, ae.cdAlvoEmb, ";

// SPPontosEDocumentosDaViagem (@pCdViag, @pCdRota, @pCdCli, @pCdOp, @pCdEmpRastrea, @pTipoAlvo):
// the trip's support points (its own list, else its route's stops that have one; flOrigem 1)
// and its documents (flOrigem 2), each with its target on board; @pTipoAlvo 0 both, 1 documents,
// 2 support points. qtAlvos (the rows answered) and nrSeqMax (the trip's highest target
// sequence) repeat on every row.
ProcResult pontosEDocumentos(ProcedureContext& context, QList<ProcParam>& params) {
    // A null converts to 0, and a value other than 1 or 2 falls through to the last branch below,
    // so both kinds are answered.
    const int tipo = procParam(params, QStringLiteral("pTipoAlvo")).toInt();
    // The trip's own list replaces the route's stops entirely: one row in PontosApoioViagem is
    // enough to make the NOT EXISTS false. Testing the point with IN, instead of joining the
    // lists, keeps a point that is listed twice from coming out twice.
    const QString pontos =
        QStringLiteral("SELECT :V AS cdViag, 1 AS flOrigem, ") + QLatin1String(kAlvo) +
        QStringLiteral(
            "pa.cdapoio AS cdApoio, NULL AS cdDoc, NULL AS nrDoc, NULL AS flSitDoc, "
            "pa.cdtipoapoio AS cdTipoApoio, NULL AS cdTpAlvo, NULL AS cdpfj, pa.dsfantasia AS "
            "dsNome, pa.dsrua AS dsRua, pa.nrnum AS nrRua, pa.dsbairro AS dsBairro, pa.nrcep AS "
            "nrCEP, CASE WHEN c.cdcid IS NULL THEN NULL ELSE CONCAT(RTRIM(c.dsnomecid), ' (', "
            "e.dssiglauf, ')') END AS nmCidade, pa.cdcid AS "
            "cdCid, pa.nrfone1 AS nrFone1, pa.nrfone2 AS nrFone2, pa.nrfax AS dsFax, pa.vllat AS "
            "vlLat, pa.vllong AS vlLong, NULL AS vlRaio "
            "FROM PONTOAPOIO pa LEFT OUTER JOIN CIDADE c ON c.cdcid = pa.cdcid "
            "LEFT OUTER JOIN ESTADO e ON e.cduf = c.cduf LEFT OUTER JOIN AlvoEmbarcado ae ON "
            "ae.cdViag = :V AND ae.cdApoio = pa.cdapoio "
            "WHERE pa.cdapoio IN (SELECT cdApoio FROM PontosApoioViagem WHERE cdViag = :V) OR "
            "(NOT EXISTS (SELECT 1 FROM PontosApoioViagem WHERE cdViag = :V) AND pa.cdapoio IN "
            "(SELECT CDAPOIO FROM PONTOSROTACLI WHERE CDCLI = :CLI AND CDROTA = :ROTA AND "
            "FLPARADA IN (1, 2)))");
    // UNION ALL pairs columns by position, so this list must keep the order and count of the
    // support points' list, with NULL where a document has no such value. The CASE around the city
    // keeps nmCidade null when there is none, as CONCAT turns nulls into empty text and would give
    // ' ()'.
    const QString documentos =
        QStringLiteral("SELECT :V AS cdViag, 2 AS flOrigem, ") + QLatin1String(kAlvo) +
        QStringLiteral(
            "NULL AS cdApoio, d.cdDoc, d.nrDoc, dv.flSituacao AS flSitDoc, NULL AS cdTipoApoio, "
            "d.flTpDoc AS cdTpAlvo, d.cdpfj, d.dsNome, d.dsRua, d.nrRua, d.dsBairro, d.nrCEP, "
            "CASE WHEN c.cdcid IS NULL THEN NULL ELSE CONCAT(RTRIM(c.dsnomecid), ' (', "
            "e.dssiglauf, ')') END AS nmCidade, d.cdCid, "
            "d.nrFone1, d.nrFone2, d.dsFax, d.vlLat, d.vlLong, d.vlRaio "
            "FROM DocsViagem dv INNER JOIN DocsCliente d ON d.cdDoc = dv.cdDoc "
            "LEFT OUTER JOIN CIDADE c ON c.cdcid = d.cdCid LEFT OUTER JOIN ESTADO e ON "
            "e.cduf = c.cduf LEFT OUTER JOIN AlvoEmbarcado ae ON ae.cdViag = :V AND ae.cdDoc = "
            "dv.cdDoc WHERE dv.cdViag = :V");
    const QString partes = tipo == 1   ? documentos
                           : tipo == 2 ? pontos
                                       : pontos + QStringLiteral(" UNION ALL ") + documentos;
    // ordered outside: the target's own columns share the list's names
    const QString sql = QStringLiteral("SELECT * FROM (") + partes +
                        QStringLiteral(") x ORDER BY flOrigem, dsNome");
    // The same three values go with whichever text was built; with pTipoAlvo 1 only :V appears in
    // it.
    const QVariant viagem = procParam(params, QStringLiteral("pCdViag"));
    ProcResult r;
    r.resultSets =
        context
            .execute(sql,
                     Params{{QStringLiteral("V"), viagem},
                            {QStringLiteral("CLI"), procParam(params, QStringLiteral("pCdCli"))},
                            {QStringLiteral("ROTA"), procParam(params, QStringLiteral("pCdRota"))}})
            .resultSets;
    // Asked apart from the list because it covers all the trip's targets on board, including those
    // that pTipoAlvo leaves out. MAX over no rows still gives one row holding NULL, so a trip
    // without targets has a null nrSeqMax.
    const ExecResult maximo =
        context.execute(QStringLiteral("SELECT MAX(NRSEQ) FROM AlvoEmbarcado WHERE cdViag = :V"),
                        {{QStringLiteral("V"), viagem}});
    const QVariant nrSeqMax =
        maximo.resultSets.isEmpty() || maximo.resultSets.first().rows.isEmpty()
            ? QVariant()
            : maximo.resultSets.first().rows.first().value(0);
    // Without a result set there are no columns to extend. A set with no rows goes on and still
    // gets the extra columns.
    if (r.resultSets.isEmpty())
        return r;
    ResultSet& rs = r.resultSets.first();
    // Columns and row values are matched by position, so each prepend or append here needs its
    // counterpart in the loop below, in the same order.
    rs.columns.prepend(Column{QStringLiteral("qtAlvos"), QStringLiteral("int"), QMetaType::Int});
    rs.columns.append(Column{QStringLiteral("nrSeqMax"), QStringLiteral("int"), QMetaType::Int});
    rs.columns.append(
        Column{QStringLiteral("dsSituacaoRota"), QStringLiteral("varchar"), QMetaType::QString});
    // Counts rows, not distinct places: 2 support points and 3 documents with at most one target
    // each give 5 on every row.
    const int qt = int(rs.rows.size());
    // The query's 25 values become 28: qtAlvos at index 0, nrSeqMax at 26 and dsSituacaoRota, null
    // on every row, at 27.
    for (QVariantList& linha : rs.rows) {
        linha.prepend(qt);
        linha.append(nrSeqMax);
        linha.append(QVariant());
    }
    return r;
}

}  // namespace

void registerTripTargetProcedures(ProcedureRegistry& registry) {
    // A call without pTipoAlvo gets both kinds. pCdOp and pCdEmpRastrea are accepted and not read.
    registry.add(
        QStringLiteral("SPPontosEDocumentosDaViagem"),
        {QStringLiteral("pCdViag"), QStringLiteral("pCdRota"), QStringLiteral("pCdCli"),
         QStringLiteral("pCdOp"), QStringLiteral("pCdEmpRastrea"), QStringLiteral("pTipoAlvo")},
        pontosEDocumentos, {{QStringLiteral("pTipoAlvo"), 0}});
}

}  // namespace kdv::db
