// The alerts of a monitoring: the list the alert window shows, and the monitoring's alert level.

#include "core/lib/USituacoes.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/data/Values.h"

namespace kdv::db {

namespace {

// Pending: new (null or 0), in progress (6) or rescheduled (7).
const QString kPendente = QStringLiteral("(N.flSituacao IS NULL OR N.flSituacao IN (0, 6, 7))");

QString textoOperador(const QVariant& login, const QVariant& data) {
    // written from the date's digits: two texts a row, a list of thousands of rows
    return login.toString() + QStringLiteral(" => ") + data::dateTimeText(data.toDateTime());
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

    ExecResult r = c.execute(
        QStringLiteral(
            "SELECT N.cdNConf, N.cdTpNConf, T.dstiponconf, N.dtnconf AS dtNConf, N.mmNConf, "
            "N.CdOp, N.cdOpIncl, N.cdOpBaixa, N.dtAlter, N.dtIncl, N.dtBaixa, N.dtExpir, "
            "N.flSituacao, N.vlPrioridade, N.vlQtdeMsg, N.cdmot AS cdMot, N.dtExclusao, "
            "N.cdOpExclusao, N.cdJustificaNConfAlerta, J.dsJustificaNConfAlerta, "
            "N.cdNConfAlerta, ISNULL(MN.cdViag, 0) AS CDVIAG, "
            "R.cdCliGeraNConfAlerta AS cdAlertaCliente, V.flSituacao AS flSitViag, "
            "V.cdViag AS dsSitViag, CASE WHEN N.cdTpNConf IN (8, 1012) THEN 1 ELSE -1 END AS "
            "CmdNBaixa, OI.DSNOMEACESSO AS OPINCL, OB.DSNOMEACESSO AS OPBAIXA, NULL AS "
            "listaCdTpNConfTp2 "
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
            .arg(filtros.isEmpty()
                     ? QString()
                     : QStringLiteral(" AND ") + filtros.join(QStringLiteral(" AND "))),
        p);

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
    const QString listaTipo2 = tipo2.join(u',');

    // the texts are completed in place: the logins become "login => date", the trip's code its
    // state's name
    ProcResult resultado;
    if (r.resultSets.isEmpty())
        return resultado;
    ResultSet& rs = r.resultSets.first();
    const int tipo = rs.columnIndex(QStringLiteral("cdTpNConf"));
    const int sit = rs.columnIndex(QStringLiteral("flSituacao"));
    const int dtIncl = rs.columnIndex(QStringLiteral("dtIncl"));
    const int dtBaixa = rs.columnIndex(QStringLiteral("dtBaixa"));
    const int sitViag = rs.columnIndex(QStringLiteral("flSitViag"));
    const int dsSitViag = rs.columnIndex(QStringLiteral("dsSitViag"));
    const int opIncl = rs.columnIndex(QStringLiteral("OPINCL"));
    const int opBaixa = rs.columnIndex(QStringLiteral("OPBAIXA"));
    const int lista = rs.columnIndex(QStringLiteral("listaCdTpNConfTp2"));
    for (const int texto : {dsSitViag, opIncl, opBaixa, lista})
        rs.columns[texto].type = QMetaType::QString;
    bool tipo2Listado = false;
    QList<QVariantList> linhas;
    linhas.reserve(rs.rows.size());
    for (QVariantList& linha : rs.rows) {
        const QVariant& s = linha[sit];
        const bool pendente = s.isNull() || s.toInt() == 0 || s.toInt() == 6 || s.toInt() == 7;
        const bool eTipo2 = linha[tipo].toInt() == 2;
        if (eTipo2 && pendente && std::exchange(tipo2Listado, true))
            continue;
        if (!linha[dsSitViag].isNull())
            linha[dsSitViag] = DescSituacaoViagem(linha[sitViag].toInt());
        linha[opIncl] = textoOperador(linha[opIncl], linha[dtIncl]);
        if (!linha[opBaixa].isNull() || !linha[dtBaixa].isNull())
            linha[opBaixa] = textoOperador(linha[opBaixa], linha[dtBaixa]);
        if (eTipo2 && pendente)
            linha[lista] = listaTipo2;
        linhas.append(std::move(linha));
    }
    rs.rows = std::move(linhas);
    resultado.resultSets << std::move(rs);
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
    registry.add(
        QStringLiteral("RastrSPAlertasMonit"),
        {QStringLiteral("cdMonit"), QStringLiteral("cdCli"), QStringLiteral("cdTpNConf"),
         QStringLiteral("flEmAndamento"), QStringLiteral("flNovos"),
         QStringLiteral("flReagendados"), QStringLiteral("flBaixados"),
         QStringLiteral("dtAlertaIni"), QStringLiteral("dtAlertaFim"), QStringLiteral("dtBaixaIni"),
         QStringLiteral("dtBaixaFim"), QStringLiteral("cdOpIncl"), QStringLiteral("cdOpBaixa")},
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
