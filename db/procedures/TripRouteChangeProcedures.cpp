// The route change of a trip and the supervisor notice that an operator sends again while it is
// still pending.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

QList<QVariantList> linhas(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

ProcResult resposta(int codigo, const QString& texto) {
    ProcResult r;
    r.resultSets.append(ResultSet{{Column{QStringLiteral("CODERRO"), {}, QMetaType::Int},
                                   Column{QStringLiteral("DSERRO"), {}, QMetaType::QString}},
                                  {{codigo, texto}}});
    return r;
}

// A route code as the caller gives it: 0 or less (or none) is no route.
int codigoRota(const QVariant& v) {
    return v.isNull() ? 0 : qMax(0, v.toInt());
}

// ZUPSPINSTRUCAOTROCAROTA (@pCdCli, @pCdLogin, @pCdRotaNova, @pCdRotaAtual, @pCdTrechoInicio,
// @pCdViag, @pDsObs, @pDsOrigem, @pFlGravaHist). Answers one row, CODERRO and DSERRO:
// - 1: the trip does not exist, or it is neither new (state null or 0) nor in progress (1);
// - 2: the new route is not an active route of the trip's customer (ROTACLI.flativo 1) drawn on
//   the vector map (rota.flTipoRota 1) or of no type;
// - 3: the trip's route is no longer @pCdRotaAtual: another operator changed it meanwhile;
// - 0: in one unit of work, the trip follows the new route from its start (its current stretch
//   and point cleared), the change is kept in viaghistrota by @pCdLogin, and the trip's
//   monitoring gets a note naming both routes.
// The customer is the trip's own (@pCdCli only when the trip has none); @pCdTrechoInicio,
// @pDsObs, @pDsOrigem and @pFlGravaHist are accepted and not read.
ProcResult trocaRota(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cdViag = procParam(params, QStringLiteral("pCdViag"));
    const QVariant cdOp = procParam(params, QStringLiteral("pCdLogin"));
    const int nova = codigoRota(procParam(params, QStringLiteral("pCdRotaNova")));
    const int atual = codigoRota(procParam(params, QStringLiteral("pCdRotaAtual")));
    return withWriteLock(c, [&] {
        const QList<QVariantList> viagem =
            linhas(c,
                   QStringLiteral("SELECT v.flSituacao, v.cdRota, v.CdCli, v.cdMonitViag, "
                                  "r.dsRota FROM VIAGEM v LEFT OUTER JOIN rota r ON r.cdRota = "
                                  "v.cdRota WHERE v.cdViag = :cdViag"),
                   {{QStringLiteral("cdViag"), cdViag}});
        if (viagem.isEmpty() || viagem.first().value(0).toInt() > 1 ||
            viagem.first().value(0).toInt() < 0)
            return resposta(1, QStringLiteral("A viagem %1 não está nova nem em andamento: sua "
                                              "rota não pode ser alterada.")
                                   .arg(cdViag.toString()));
        const QVariantList& v = viagem.first();
        const QVariant cliente =
            v.value(2).isNull() ? procParam(params, QStringLiteral("pCdCli")) : v.value(2);
        const QList<QVariantList> rota =
            linhas(c,
                   QStringLiteral("SELECT r.dsRota FROM ROTACLI rc INNER JOIN rota r ON r.cdRota = "
                                  "rc.cdrota WHERE rc.cdcli = :cdCli AND rc.cdrota = :cdRota AND "
                                  "rc.flativo = 1 AND (r.flTipoRota = 1 OR r.flTipoRota IS NULL)"),
                   {{QStringLiteral("cdCli"), cliente}, {QStringLiteral("cdRota"), nova}});
        if (rota.isEmpty())
            return resposta(2, QStringLiteral("A rota escolhida não é uma rota ativa do cliente "
                                              "da viagem."));
        if (codigoRota(v.value(1)) != atual)
            return resposta(3, QStringLiteral("A rota da viagem foi alterada por outro operador. "
                                              "Consulte a viagem novamente antes de alterá-la."));

        c.execute(QStringLiteral("UPDATE VIAGEM SET cdRota = :cdRota, cdTrechoAtual = NULL, "
                                 "seqTrechoAtual = NULL, seqPontoAtual = NULL, dtAlter = "
                                 "GETDATE() WHERE cdViag = :cdViag"),
                  {{QStringLiteral("cdRota"), nova}, {QStringLiteral("cdViag"), cdViag}});
        c.execute(QStringLiteral("INSERT INTO viaghistrota (cdViag, cdRota, dtIncl, cdOp) VALUES "
                                 "(:cdViag, :cdRota, GETDATE(), :cdOp)"),
                  {{QStringLiteral("cdViag"), cdViag},
                   {QStringLiteral("cdRota"), nova},
                   {QStringLiteral("cdOp"), cdOp}});
        QVariant cdMonit = v.value(3);
        if (cdMonit.isNull()) {
            const QList<QVariantList> m = linhas(
                c, QStringLiteral("SELECT MAX(cdMonit) FROM ViagMonit WHERE cdViag = :cdViag"),
                {{QStringLiteral("cdViag"), cdViag}});
            cdMonit = m.isEmpty() ? QVariant() : m.first().value(0);
        }
        if (!cdMonit.isNull()) {
            const QString de =
                v.value(1).isNull() ? QStringLiteral("NENHUMA") : v.value(4).toString().toUpper();
            c.execute(
                QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, dtCheckPoint, "
                               "dsDesc, flOrigem, dtIncl) VALUES (:cdMonit, :cdOp, "
                               "GETDATE(), :dsDesc, 0, GETDATE())"),
                {{QStringLiteral("cdMonit"), cdMonit},
                 {QStringLiteral("cdOp"), cdOp},
                 {QStringLiteral("dsDesc"),
                  QStringLiteral("ROTA DA VIAGEM %1 ALTERADA DE %2 PARA %3")
                      .arg(cdViag.toString(), de, rota.first().value(0).toString().toUpper())}});
        }
        return resposta(0, QStringLiteral("Rota da viagem alterada com sucesso."));
    });
}

// SPverificaPendenciaMonitoracaoSuper (@cdmonitHistSuper, @cdOP, @flsituacao, @flbaixa): an
// operator sent the monitoring to the supervisor again while this notice was pending. The
// notice's dtAlter is stamped when it is still in the state asked: @flsituacao its reading
// state (0 not read), @flbaixa its release (0 not released, 1 released); a state not given is
// not compared, and with neither nothing happens. Answers nothing; @cdOP is accepted and not
// stored (the notice keeps no column for it).
ProcResult verificaPendenciaSuper(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant situacao = procParam(params, QStringLiteral("flsituacao"));
    const QVariant baixa = procParam(params, QStringLiteral("flbaixa"));
    if (situacao.isNull() && baixa.isNull())
        return {};
    QString sql = QStringLiteral(
        "UPDATE MONITHISTSUPER SET dtAlter = GETDATE() WHERE cdmonitHistSuper = :chave");
    Params p{{QStringLiteral("chave"), procParam(params, QStringLiteral("cdmonitHistSuper"))}};
    if (!situacao.isNull()) {
        sql += QStringLiteral(" AND ISNULL(flSituacao, 0) = :situacao");
        p.set(QStringLiteral("situacao"), situacao);
    }
    if (!baixa.isNull()) {
        sql += QStringLiteral(" AND (CASE WHEN dtBaixa IS NULL THEN 0 ELSE 1 END) = :baixa");
        p.set(QStringLiteral("baixa"), baixa);
    }
    c.execute(sql, p);
    return {};
}

}  // namespace

void registerTripRouteChangeProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("ZUPSPINSTRUCAOTROCAROTA"),
        {QStringLiteral("pCdCli"), QStringLiteral("pCdLogin"), QStringLiteral("pCdRotaNova"),
         QStringLiteral("pCdRotaAtual"), QStringLiteral("pCdTrechoInicio"),
         QStringLiteral("pCdViag"), QStringLiteral("pDsObs"), QStringLiteral("pDsOrigem"),
         QStringLiteral("pFlGravaHist")},
        trocaRota);
    registry.add(QStringLiteral("SPverificaPendenciaMonitoracaoSuper"),
                 {QStringLiteral("cdmonitHistSuper"), QStringLiteral("cdOP"),
                  QStringLiteral("flsituacao"), QStringLiteral("flbaixa")},
                 verificaPendenciaSuper,
                 {{QStringLiteral("cdop"), QVariant()},
                  {QStringLiteral("flsituacao"), QVariant()},
                  {QStringLiteral("flbaixa"), QVariant()}});
}

}  // namespace kdv::db
