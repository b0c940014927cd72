// The alerts of a monitoring: the list the alert window shows, and the monitoring's alert level.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// Pending: new (null or 0), in progress (6) or rescheduled (7).
const QString kPendente = QStringLiteral("(N.flSituacao IS NULL OR N.flSituacao IN (0, 6, 7))");

QString textoOperador(const QVariant& login, const QVariant& data) {
    const QDateTime quando = data.toDateTime();
    return login.toString() + QStringLiteral(" => ") +
           (quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
}

// RastrSPAlertasMonit (@cdMonit, @cdCli, @cdTpNConf, @flEmAndamento, @flNovos, @flReagendados,
// @flBaixados, @dtAlertaIni, @dtAlertaFim, @dtBaixaIni, @dtBaixaFim, @cdOpIncl, @cdOpBaixa).
// The monitoring's alerts (types of class 0 to 99, not deleted), newest first. Every parameter
// but the monitoring is a filter when it is not NULL; the situation flags combine with OR (a
// NULL situation is new); the dates bound the alert's date and its close date. Of the pending
// type-2 alerts only the newest is listed, and its listaCdTpNConfTp2 holds the codes of all the
// monitoring's pending type-2 alerts. cdAlertaCliente is the customer's rule for the type (NULL
// when the type requires no non-conformity); CmdNBaixa is 1 for the types the system closes (8
// and 1012); OPINCL and OPBAIXA read "login => dd/mm/yyyy hh:nn:ss".
ProcResult alertasMonitoracao(ProcedureContext& c, QList<ProcParam>& params) {
    Params p{{QStringLiteral("cdMonit"), procParam(params, QStringLiteral("cdMonit"))},
             {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli")).toInt()}};
    QStringList filtros;
    const auto filtro = [&](const char* nome, const QString& condicao) {
        const QVariant v = procParam(params, QLatin1String(nome));
        if (v.isNull())
            return;
        p.set(QLatin1String(nome), v);
        filtros << condicao;
    };
    filtro("cdTpNConf", QStringLiteral("N.cdTpNConf = :cdTpNConf"));
    filtro("dtAlertaIni", QStringLiteral("N.dtnconf >= :dtAlertaIni"));
    filtro("dtAlertaFim", QStringLiteral("N.dtnconf <= :dtAlertaFim"));
    filtro("dtBaixaIni", QStringLiteral("N.dtBaixa >= :dtBaixaIni"));
    filtro("dtBaixaFim", QStringLiteral("N.dtBaixa <= :dtBaixaFim"));
    filtro("cdOpIncl", QStringLiteral("N.cdOpIncl = :cdOpIncl"));
    filtro("cdOpBaixa", QStringLiteral("N.cdOpBaixa = :cdOpBaixa"));
    QStringList situacoes;
    const auto situacao = [&](const char* nome, const char* condicao) {
        if (!procParam(params, QLatin1String(nome)).isNull())
            situacoes << QLatin1String(condicao);
    };
    situacao("flNovos", "N.flSituacao IS NULL OR N.flSituacao = 0");
    situacao("flEmAndamento", "N.flSituacao = 6");
    situacao("flReagendados", "N.flSituacao = 7");
    situacao("flBaixados", "N.flSituacao = 10");
    if (!situacoes.isEmpty())
        filtros << u'(' + situacoes.join(QStringLiteral(" OR ")) + u')';

    const ExecResult r = c.execute(
        QStringLiteral(
            "SELECT N.cdNConf, N.cdTpNConf, T.dstiponconf, N.dtnconf AS dtNConf, N.mmNConf, "
            "N.CdOp, N.cdOpIncl, N.cdOpBaixa, N.dtAlter, N.dtIncl, N.dtBaixa, N.dtExpir, "
            "N.flSituacao, N.vlPrioridade, N.vlQtdeMsg, N.cdmot AS cdMot, N.dtExclusao, "
            "N.cdOpExclusao, N.cdJustificaNConfAlerta, J.dsJustificaNConfAlerta, "
            "N.cdNConfAlerta, ISNULL(MN.cdViag, 0) AS CDVIAG, OI.DSNOMEACESSO AS loginIncl, "
            "OB.DSNOMEACESSO AS loginBaixa, R.cdCliGeraNConfAlerta AS cdAlertaCliente, "
            "V.flSituacao AS flSitViag, CASE WHEN V.cdViag IS NULL THEN NULL ELSE "
            "GetStrSitViagem(V.flSituacao) END AS dsSitViag, CASE WHEN N.cdTpNConf IN (8, "
            "1012) THEN 1 ELSE -1 END AS CmdNBaixa "
            "FROM MonitNConf MN (NOLOCK) "
            "INNER JOIN NConf N (NOLOCK) ON N.cdNConf = MN.cdNConf "
            "INNER JOIN TipoNConf T (NOLOCK) ON T.cdTpNConf = N.cdTpNConf "
            "LEFT JOIN JustificaNConfAlerta J (NOLOCK) ON J.cdJustificaNConfAlerta = "
            "N.cdJustificaNConfAlerta "
            "LEFT JOIN OP OI (NOLOCK) ON OI.CDOP = N.cdOpIncl "
            "LEFT JOIN OP OB (NOLOCK) ON OB.CDOP = N.cdOpBaixa "
            "LEFT JOIN CliGeraNConfAlerta R (NOLOCK) ON R.cdCli = :cdCli AND R.cdTpNConf = "
            "N.cdTpNConf "
            "LEFT JOIN VIAGEM V (NOLOCK) ON V.cdViag = MN.cdViag "
            "WHERE MN.cdMonit = :cdMonit AND T.cdClasseNConf BETWEEN 0 AND 99 AND "
            "N.dtExclusao IS NULL%1 "
            "ORDER BY N.dtnconf DESC, N.cdNConf DESC")
            .arg(filtros.isEmpty() ? QString() : QStringLiteral(" AND ") + filtros.join(QStringLiteral(" AND "))),
        p);
    const ResultSet lido = r.resultSets.value(0);

    // the codes of all the monitoring's pending type-2 alerts, newest first
    QStringList tipo2;
    const ExecResult pendentes = c.execute(
        QStringLiteral("SELECT N.cdNConf FROM MonitNConf MN (NOLOCK) INNER JOIN NConf N (NOLOCK) "
                       "ON N.cdNConf = MN.cdNConf WHERE MN.cdMonit = :cdMonit AND N.cdTpNConf = "
                       "2 AND N.dtExclusao IS NULL AND %1 ORDER BY N.dtnconf DESC, N.cdNConf DESC")
            .arg(kPendente),
        Params{{QStringLiteral("cdMonit"), p.value(QStringLiteral("cdMonit"))}});
    for (const QVariantList& linha : pendentes.resultSets.value(0).rows)
        tipo2 << linha.value(0).toString();

    ResultSet saida;
    const int loginIncl = lido.columnIndex(QStringLiteral("loginIncl"));
    const int loginBaixa = lido.columnIndex(QStringLiteral("loginBaixa"));
    const int tipo = lido.columnIndex(QStringLiteral("cdTpNConf"));
    const int sit = lido.columnIndex(QStringLiteral("flSituacao"));
    const int dtIncl = lido.columnIndex(QStringLiteral("dtIncl"));
    const int dtBaixa = lido.columnIndex(QStringLiteral("dtBaixa"));
    for (int i = 0; i < lido.columns.size(); ++i)
        if (i != loginIncl && i != loginBaixa)
            saida.columns << lido.columns[i];
    saida.columns << Column{QStringLiteral("OPINCL"), {}, QMetaType::QString}
                  << Column{QStringLiteral("OPBAIXA"), {}, QMetaType::QString}
                  << Column{QStringLiteral("listaCdTpNConfTp2"), {}, QMetaType::QString};
    bool tipo2Listado = false;
    for (const QVariantList& linha : lido.rows) {
        const QVariant s = linha.value(sit);
        const bool pendente = s.isNull() || s.toInt() == 0 || s.toInt() == 6 || s.toInt() == 7;
        const bool eTipo2 = linha.value(tipo).toInt() == 2;
        if (eTipo2 && pendente && std::exchange(tipo2Listado, true))
            continue;
        QVariantList l;
        l.reserve(saida.columns.size());
        for (int i = 0; i < linha.size(); ++i)
            if (i != loginIncl && i != loginBaixa)
                l << linha[i];
        l << textoOperador(linha.value(loginIncl), linha.value(dtIncl))
          << (linha.value(dtBaixa).isNull() && linha.value(loginBaixa).isNull()
                  ? QVariant()
                  : QVariant(textoOperador(linha.value(loginBaixa), linha.value(dtBaixa))))
          << (eTipo2 && pendente ? QVariant(tipo2.join(u',')) : QVariant());
        saida.rows << l;
    }
    ProcResult resultado;
    resultado.resultSets << saida;
    return resultado;
}

// spAjustaNivelAlertaMonitoracao (@cdMonit): the monitoring's alert level becomes the highest
// priority among its pending alerts (new, in progress, or rescheduled past their expiry), 0
// when there is none. Answers 0, or 1 for an unknown monitoring.
ProcResult ajustaNivelAlerta(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p{{QStringLiteral("cdMonit"), procParam(params, QStringLiteral("cdMonit"))}};
    return withWriteLock(c, [&] {
        ProcResult r;
        const auto resposta = [&r](int valor) {
            r.resultSets << ResultSet{{Column{QStringLiteral("flRetorno"), {}, QMetaType::Int}},
                                      {{valor}}};
            return r;
        };
        if (c.execute(QStringLiteral("SELECT 1 FROM MONITORACAO WHERE cdMonit = :cdMonit"), p)
                .resultSets.value(0)
                .rows.isEmpty())
            return resposta(1);
        c.execute(
            QStringLiteral(
                "UPDATE MONITORACAO SET vlNivelAlerta = (SELECT ISNULL(MAX(N.vlPrioridade), 0) "
                "FROM MonitNConf MN INNER JOIN NConf N ON N.cdNConf = MN.cdNConf INNER JOIN "
                "TipoNConf T ON T.cdTpNConf = N.cdTpNConf WHERE MN.cdMonit = :cdMonit AND "
                "T.cdClasseNConf BETWEEN 0 AND 99 AND N.dtExclusao IS NULL AND (N.flSituacao IS "
                "NULL OR N.flSituacao IN (0, 6) OR (N.flSituacao = 7 AND N.dtExpir < "
                "GETDATE()))) WHERE cdMonit = :cdMonit"),
            p);
        return resposta(0);
    });
}

}  // namespace

void registerAlertProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("RastrSPAlertasMonit"),
                 {QStringLiteral("cdMonit"), QStringLiteral("cdCli"), QStringLiteral("cdTpNConf"),
                  QStringLiteral("flEmAndamento"), QStringLiteral("flNovos"),
                  QStringLiteral("flReagendados"), QStringLiteral("flBaixados"),
                  QStringLiteral("dtAlertaIni"), QStringLiteral("dtAlertaFim"),
                  QStringLiteral("dtBaixaIni"), QStringLiteral("dtBaixaFim"),
                  QStringLiteral("cdOpIncl"), QStringLiteral("cdOpBaixa")},
                 alertasMonitoracao,
                 {{QStringLiteral("cdCli"), QVariant()},
                  {QStringLiteral("cdTpNConf"), QVariant()},
                  {QStringLiteral("flEmAndamento"), QVariant()},
                  {QStringLiteral("flNovos"), QVariant()},
                  {QStringLiteral("flReagendados"), QVariant()},
                  {QStringLiteral("flBaixados"), QVariant()},
                  {QStringLiteral("dtAlertaIni"), QVariant()},
                  {QStringLiteral("dtAlertaFim"), QVariant()},
                  {QStringLiteral("dtBaixaIni"), QVariant()},
                  {QStringLiteral("dtBaixaFim"), QVariant()},
                  {QStringLiteral("cdOpIncl"), QVariant()},
                  {QStringLiteral("cdOpBaixa"), QVariant()}});
    registry.add(QStringLiteral("spAjustaNivelAlertaMonitoracao"), {QStringLiteral("cdMonit")},
                 ajustaNivelAlerta);
}

}  // namespace kdv::db
