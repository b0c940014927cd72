// The procedures that move a trip through its states, and the text of a state. Each holds the
// write lock from its first read to its last write, so two workstations acting on one trip at
// once never both do it: the second finds the state the first left.

#include "core/lib/USituacoes.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// Alerts still open: new, in progress or rescheduled.
const QString kAlertaAberto = QStringLiteral("(flSituacao IS NULL OR flSituacao IN (0, 6, 7))");

int inteiro(const QList<ProcParam>& params, const char* nome) {
    return procParam(params, QLatin1String(nome)).toInt();
}

ProcResult linha(const QList<Column>& colunas, const QVariantList& valores) {
    ProcResult r;
    r.resultSets.append(ResultSet{colunas, {valores}});
    return r;
}

Column coluna(const char* nome, QMetaType::Type tipo) {
    return Column{QLatin1String(nome), {}, tipo};
}

QList<QVariantList> linhas(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

// Closes the trip's open alerts of the given types, link and alert both.
void fechaAlertas(ProcedureContext& c, const QVariant& cdViag, const QString& tipos,
                  const QVariant& situacao, const QVariant& cdOp) {
    const Params p{{QStringLiteral("cdViag"), cdViag},
                   {QStringLiteral("situacao"), situacao},
                   {QStringLiteral("cdOp"), cdOp}};
    c.execute(QStringLiteral("UPDATE MonitNConf SET flSituacao = :situacao WHERE cdViag = :cdViag "
                             "AND %1 AND cdNConf IN (SELECT cdNConf FROM NConf WHERE cdTpNConf "
                             "IN (%2))")
                  .arg(kAlertaAberto, tipos),
              p);
    c.execute(QStringLiteral("UPDATE NConf SET flSituacao = :situacao, cdOpBaixa = :cdOp WHERE "
                             "cdTpNConf IN (%2) AND %1 AND cdNConf IN (SELECT cdNConf FROM "
                             "MonitNConf WHERE cdViag = :cdViag)")
                  .arg(kAlertaAberto, tipos),
              p);
}

// SPViagemInicia (@pCdMonit, @pCdViag, @pDtIni, @pCdOpIni, @pFlSitViag, @pFlSitBaixa,
// @pCdTpNConf, @pCdCli). Answers one row, CodErro and CDVIAG:
// - 99996: the trip is not new (also when another workstation started it meanwhile);
// - a trip in progress that shares something with this one, looked for in this order: 99999 the
//   monitoring, 99998 the horse plate, 99997 the trailer plate, 99995 the first driver, 99994 the
//   second driver (in either seat of the other trip); CDVIAG is that trip;
// - -1: no such trip;
// - 0: the trip is in progress (flSituacao @pFlSitViag, dtIni, cdOpInicio, dtAlter), it is the
//   monitoring's current trip, and its open alerts of type @pCdTpNConf and 1012 are closed with
//   @pFlSitBaixa.
// 88888 (only a trip schedule was started) never comes: there are no trip schedules here.
// @pCdCli is not read (every caller passes -1).
ProcResult viagemInicia(ProcedureContext& c, QList<ProcParam>& params) {
    const QList<Column> colunas{coluna("CodErro", QMetaType::Int),
                                coluna("CDVIAG", QMetaType::Int)};
    const int cdViag = inteiro(params, "pCdViag");
    const int cdMonit = inteiro(params, "pCdMonit");
    return withWriteLock(c, [&] {
        const QList<QVariantList> viagem =
            linhas(c,
                   QStringLiteral("SELECT flSituacao, nrPlacaCavalo, nrPlacaCarreta, nrCPFMot1, "
                                  "nrCPFMot2 FROM VIAGEM WHERE cdViag = :cdViag"),
                   {{QStringLiteral("cdViag"), cdViag}});
        if (viagem.isEmpty())
            return linha(colunas, {-1, cdViag});
        const QVariantList& v = viagem.first();
        if (v[0].toInt() != 0)
            return linha(colunas, {99996, cdViag});

        const QString emAndamento = QStringLiteral(
            "SELECT TOP 1 o.cdViag FROM VIAGEM o WHERE o.flSituacao = 1 AND "
            "o.cdViag <> :cdViag AND (%1) ORDER BY o.cdViag");
        struct Conflito {
            int codigo;
            const char* condicao;
            QVariant valor;
        };
        const Conflito conflitos[] = {
            {99999,
             "o.cdMonitViag = :valor OR o.cdViag IN (SELECT cdViag FROM ViagMonit WHERE cdMonit "
             "= :valor)",
             cdMonit},
            {99998, "o.nrPlacaCavalo = :valor", v[1]},
            {99997, "o.nrPlacaCarreta = :valor", v[2]},
            {99995, "o.nrCPFMot1 = :valor OR o.nrCPFMot2 = :valor", v[3]},
            {99994, "o.nrCPFMot1 = :valor OR o.nrCPFMot2 = :valor", v[4]},
        };
        for (const Conflito& k : conflitos) {
            if (k.valor.isNull() || k.valor.toString().trimmed().isEmpty())
                continue;  // a plate or driver the trip does not have shares nothing
            const QList<QVariantList> outra =
                linhas(c, emAndamento.arg(QLatin1String(k.condicao)),
                       {{QStringLiteral("cdViag"), cdViag}, {QStringLiteral("valor"), k.valor}});
            if (!outra.isEmpty())
                return linha(colunas, {k.codigo, outra.first().value(0)});
        }

        const QVariant cdOp = procParam(params, QStringLiteral("pCdOpIni"));
        c.execute(QStringLiteral("UPDATE VIAGEM SET flSituacao = :situacao, dtIni = :dtIni, "
                                 "cdOpInicio = :cdOp, dtAlter = GETDATE() WHERE cdViag = :cdViag"),
                  {{QStringLiteral("situacao"), procParam(params, QStringLiteral("pFlSitViag"))},
                   {QStringLiteral("dtIni"), procParam(params, QStringLiteral("pDtIni"))},
                   {QStringLiteral("cdOp"), cdOp},
                   {QStringLiteral("cdViag"), cdViag}});
        c.execute(
            QStringLiteral("UPDATE MONITORACAO SET cdViag = :cdViag WHERE cdMonit = :cdMonit"),
            {{QStringLiteral("cdViag"), cdViag}, {QStringLiteral("cdMonit"), cdMonit}});
        fechaAlertas(c, cdViag, QStringLiteral("%1, 1012").arg(inteiro(params, "pCdTpNConf")),
                     procParam(params, QStringLiteral("pFlSitBaixa")), cdOp);
        return linha(colunas, {0, cdViag});
    });
}

// A step of the finish that failed: its number is the answer, and nothing stays written.
struct PassoFalhou {
    int codigo;
};

template <typename Corpo>
void passo(int codigo, Corpo corpo) {
    try {
        corpo();
    } catch (const DatabaseError&) {
        throw PassoFalhou{codigo};
    }
}

// SPViagemFinaliza (@pCdMonit, @pCdViag, @pDtFim, @pCdOpFim, @pFlSitViag, @pFlSitBaixaAlerta,
// @pCdTpNConfFimViag, @pCdNewViag, @ResultFimMonit, @FinalizaMonit,
// @pFlChkPointViagemMais20km). Answers one row, CodErro:
// - 99999: the trip is not in progress (also when another workstation finished it meanwhile);
// - 11: the customer keeps its trips open while a delivery document has not left its recipient
//   (Cliente.flImpedeFimViagDocPend 1), and the trip has one (DocsViagem not in state 99);
// - 0: done, in these steps:
//   1 the trip concluded (flSituacao @pFlSitViag, dtFim @pDtFim, CdOpEncerra, dtAlter);
//   2 with @pFlChkPointViagemMais20km '1', the monitoring's note that the trip ended more than
//     20 km from its destination;
//   3 the trip's open alerts of type @pCdTpNConfFimViag closed with @pFlSitBaixaAlerta;
//   6 with a next trip (@pCdNewViag above 0), the monitoring follows it;
//   4 otherwise, with @FinalizaMonit 'S', the monitoring finished (flSituacao 4, its result
//     @ResultFimMonit), and 10 the monitoring's note of it;
//   7 the end-of-trip event (MonitEvento 2), whose key the trip keeps (cdMonitEvtFim).
//   A step that fails answers its number, with nothing written.
ProcResult viagemFinaliza(ProcedureContext& c, QList<ProcParam>& params) {
    const QList<Column> colunas{coluna("CodErro", QMetaType::Int)};
    const int cdViag = inteiro(params, "pCdViag");
    const int cdMonit = inteiro(params, "pCdMonit");
    const int proxima = inteiro(params, "pCdNewViag");
    const QVariant cdOp = procParam(params, QStringLiteral("pCdOpFim"));
    const Params viagem{{QStringLiteral("cdViag"), cdViag}};
    const Params monitoracao{{QStringLiteral("cdMonit"), cdMonit},
                             {QStringLiteral("cdOp"), cdOp},
                             {QStringLiteral("cdViag"), cdViag}};
    const QString nota = QStringLiteral(
        "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, dtCheckPoint, dsDesc, flOrigem, "
        "dtIncl) VALUES (:cdMonit, :cdOp, GETDATE(), :dsDesc, 0, GETDATE())");
    try {
        return withWriteLock(c, [&] {
            const QList<QVariantList> situacao = linhas(
                c,
                QStringLiteral("SELECT v.flSituacao, cl.flImpedeFimViagDocPend FROM VIAGEM v LEFT "
                               "OUTER JOIN Cliente cl ON cl.cdCli = v.cdCli WHERE v.cdViag = "
                               ":cdViag"),
                viagem);
            if (situacao.isEmpty() || situacao.first().value(0).toInt() != 1)
                return linha(colunas, {99999});
            if (situacao.first().value(1).toInt() == 1 &&
                !linhas(c,
                        QStringLiteral("SELECT TOP 1 cdDoc FROM DocsViagem WHERE cdViag = :cdViag "
                                       "AND (flSituacao IS NULL OR flSituacao <> 99)"),
                        viagem)
                     .isEmpty())
                return linha(colunas, {11});

            passo(1, [&] {
                c.execute(
                    QStringLiteral("UPDATE VIAGEM SET flSituacao = :situacao, dtFim = :dtFim, "
                                   "CdOpEncerra = :cdOp, dtAlter = GETDATE() WHERE cdViag = "
                                   ":cdViag"),
                    {{QStringLiteral("situacao"), procParam(params, QStringLiteral("pFlSitViag"))},
                     {QStringLiteral("dtFim"), procParam(params, QStringLiteral("pDtFim"))},
                     {QStringLiteral("cdOp"), cdOp},
                     {QStringLiteral("cdViag"), cdViag}});
            });
            if (procParam(params, QStringLiteral("pFlChkPointViagemMais20km")).toString() ==
                QLatin1String("1"))
                passo(2, [&] {
                    Params p = monitoracao;
                    p.set(
                        QStringLiteral("dsDesc"),
                        QStringLiteral("VIAGEM %1 FINALIZADA A MAIS DE 20KM DA CIDADE DE DESTINO.")
                            .arg(cdViag));
                    c.execute(nota, p);
                });
            passo(3, [&] {
                fechaAlertas(c, cdViag, QString::number(inteiro(params, "pCdTpNConfFimViag")),
                             procParam(params, QStringLiteral("pFlSitBaixaAlerta")), cdOp);
            });
            if (proxima > 0) {
                passo(6, [&] {
                    c.execute(QStringLiteral("UPDATE MONITORACAO SET cdViag = :proxima, dtalter = "
                                             "GETDATE() WHERE cdMonit = :cdMonit"),
                              {{QStringLiteral("proxima"), proxima},
                               {QStringLiteral("cdMonit"), cdMonit}});
                });
            } else if (procParam(params, QStringLiteral("FinalizaMonit")).toString() ==
                       QLatin1String("S")) {
                passo(4, [&] {
                    c.execute(QStringLiteral("UPDATE MONITORACAO SET flSituacao = 4, "
                                             "flResultFimMonit = :resultado, dtalter = GETDATE() "
                                             "WHERE cdMonit = :cdMonit"),
                              {{QStringLiteral("resultado"),
                                procParam(params, QStringLiteral("ResultFimMonit"))},
                               {QStringLiteral("cdMonit"), cdMonit}});
                });
                passo(10, [&] {
                    Params p = monitoracao;
                    p.set(QStringLiteral("dsDesc"),
                          QStringLiteral("MONITORACAO FINALIZADA COM O FIM DA VIAGEM %1.")
                              .arg(cdViag));
                    c.execute(nota, p);
                });
            }
            passo(7, [&] {
                c.execute(QStringLiteral("INSERT INTO MonitEvento (cdMonit, cdEvento, cdViag, "
                                         "dtEvt, cdop) VALUES (:cdMonit, 2, :cdViag, GETDATE(), "
                                         ":cdOp)"),
                          monitoracao);
                c.execute(QStringLiteral("UPDATE VIAGEM SET cdMonitEvtFim = SCOPE_IDENTITY() WHERE "
                                         "cdViag = :cdViag"),
                          viagem);
            });
            return linha(colunas, {0});
        });
    } catch (const PassoFalhou& f) {
        return linha(colunas, {f.codigo});
    }
}

// SPViagemCancela (@pCdOp, @pCdViag, @pDsMsg, @pFinalizaMonit). A trip that is not new is
// refused with one row, DsErro, naming its state; so is an unknown trip. Otherwise nothing is
// answered (DsErro without rows) and the trip is cancelled (flSituacao 3, dsMotivoCancela,
// cdOpCancela, dtFim and dtAlter now), its open alerts of types 8 and 1012 are closed (10), and
// with @pFinalizaMonit 1 its monitoring is finished (flSituacao 4).
ProcResult viagemCancela(ProcedureContext& c, QList<ProcParam>& params) {
    const QList<Column> colunas{coluna("DsErro", QMetaType::QString)};
    const int cdViag = inteiro(params, "pCdViag");
    const QVariant cdOp = procParam(params, QStringLiteral("pCdOp"));
    const Params viagem{{QStringLiteral("cdViag"), cdViag}};
    return withWriteLock(c, [&] {
        const QList<QVariantList> v = linhas(
            c, QStringLiteral("SELECT flSituacao FROM VIAGEM WHERE cdViag = :cdViag"), viagem);
        if (v.isEmpty())
            return linha(colunas, {QStringLiteral("A viagem %1 não foi encontrada.").arg(cdViag)});
        if (const int situacao = v.first().value(0).toInt(); situacao != 0)
            return linha(colunas, {QStringLiteral("A viagem %1 não pode ser cancelada: sua "
                                                  "situação é %2.")
                                       .arg(cdViag)
                                       .arg(DescSituacaoViagem(situacao))});
        c.execute(QStringLiteral("UPDATE VIAGEM SET flSituacao = 3, dsMotivoCancela = :motivo, "
                                 "cdOpCancela = :cdOp, dtFim = GETDATE(), dtAlter = GETDATE() "
                                 "WHERE cdViag = :cdViag"),
                  {{QStringLiteral("motivo"), procParam(params, QStringLiteral("pDsMsg"))},
                   {QStringLiteral("cdOp"), cdOp},
                   {QStringLiteral("cdViag"), cdViag}});
        fechaAlertas(c, cdViag, QStringLiteral("8, 1012"), 10, cdOp);
        if (inteiro(params, "pFinalizaMonit") == 1)
            c.execute(QStringLiteral("UPDATE MONITORACAO SET flSituacao = 4, dtalter = GETDATE() "
                                     "WHERE cdMonit IN (SELECT cdMonit FROM ViagMonit WHERE cdViag "
                                     "= :cdViag) OR cdMonit IN (SELECT cdMonitViag FROM VIAGEM "
                                     "WHERE cdViag = :cdViag)"),
                      viagem);
        ProcResult semLinha;
        semLinha.resultSets.append(ResultSet{colunas, {}});
        return semLinha;
    });
}

// GetStrSitViagem(flSituacao): the state's name; null is a new trip.
QVariant textoSituacaoViagem(const QVariantList& a) {
    return DescSituacaoViagem(a.value(0).toInt());
}

}  // namespace

void registerTripLifecycleProcedures(ProcedureRegistry& registry, FunctionRegistry& functions) {
    registry.add(
        QStringLiteral("SPViagemInicia"),
        {QStringLiteral("pCdMonit"), QStringLiteral("pCdViag"), QStringLiteral("pDtIni"),
         QStringLiteral("pCdOpIni"), QStringLiteral("pFlSitViag"), QStringLiteral("pFlSitBaixa"),
         QStringLiteral("pCdTpNConf"), QStringLiteral("pCdCli")},
        viagemInicia, {{QStringLiteral("pCdCli"), -1}});
    registry.add(QStringLiteral("SPViagemFinaliza"),
                 {QStringLiteral("pCdMonit"), QStringLiteral("pCdViag"), QStringLiteral("pDtFim"),
                  QStringLiteral("pCdOpFim"), QStringLiteral("pFlSitViag"),
                  QStringLiteral("pFlSitBaixaAlerta"), QStringLiteral("pCdTpNConfFimViag"),
                  QStringLiteral("pCdNewViag"), QStringLiteral("ResultFimMonit"),
                  QStringLiteral("FinalizaMonit"), QStringLiteral("pFlChkPointViagemMais20km")},
                 viagemFinaliza);
    registry.add(QStringLiteral("SPViagemCancela"),
                 {QStringLiteral("pCdOp"), QStringLiteral("pCdViag"), QStringLiteral("pDsMsg"),
                  QStringLiteral("pFinalizaMonit")},
                 viagemCancela);
    functions.add(QStringLiteral("GetStrSitViagem"), 1, textoSituacaoViagem);
}

}  // namespace kdv::db
