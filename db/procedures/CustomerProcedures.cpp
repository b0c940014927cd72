// The database functions and the procedures of the customer register: the vehicle status list,
// the persons-per-customer report, the customer's DDRs per shipper and the alert types not
// generated without a trip authorization.

#include "db/procedures/EmbeddedProcedures.h"
#include "db/procedures/ResearchProcedures.h"

namespace kdv::db {

namespace {

// GetDtExpVeic(cdVeic, cdPAS, cdCli, cdOp, now): the expiry of the vehicle's approved research
// for the customer, by the rule of spConsDtExpVeic; NULL when the vehicle is not linked to the
// customer or has no days or date. The post, the operator and the time do not change it.
QVariant expiracaoVeiculo(FunctionContext& c, const QVariantList& a) {
    return c.lookup(QStringLiteral("SELECT %1 FROM VEICULO V INNER JOIN VeicCli L "
                                   "ON L.cdVeic = V.cdVeic AND L.cdCli = ? WHERE V.cdVeic = ?")
                        .arg(expressaoExpiracaoVeiculo()),
                    {a.value(2), a.value(0)});
}

// f_flVinculoVeiculo(flVinculo): "F" (fleet) and "P" (own) are "Frota/Próprio", "A"
// "Agregado", anything else, NULL included, "Terceiro".
QVariant vinculoVeiculo(const QVariantList& a) {
    const QString v = a.value(0).toString().trimmed().toUpper();
    if (v == u"F" || v == u"P")
        return QStringLiteral("Frota/Próprio");
    if (v == u"A")
        return QStringLiteral("Agregado");
    return QStringLiteral("Terceiro");
}

// The codes of a "," list ("0,2", "F,A"), blanks trimmed and empty pieces left out; with
// numeros, pieces that are no whole number are left out too.
QVariantList itensLista(const QVariant& texto, bool numeros) {
    QVariantList itens;
    for (const QString& peca : texto.toString().split(QLatin1Char(','))) {
        const QString item = peca.trimmed().toUpper();
        if (item.isEmpty())
            continue;
        if (!numeros) {
            itens << item;
            continue;
        }
        bool ok = false;
        const int n = item.toInt(&ok);
        if (ok)
            itens << n;
    }
    return itens;
}

// "coluna IN (:P0, :P1, ...)" with the items bound; empty without items (no filter).
QString filtroLista(const QString& coluna, const QString& prefixo, const QVariantList& itens,
                    Params& params) {
    if (itens.isEmpty())
        return {};
    QStringList marcas;
    for (int i = 0; i < itens.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        marcas << QLatin1Char(':') + nome;
        params.set(nome, itens[i]);
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(coluna, marcas.join(QStringLiteral(", ")));
}

// TabSpSituacaoPessoaFisicaCliente(cdCli, strSit, strVinc): the customer's linked persons whose
// link kind ("F", "A", "T"; none counts as "T") is in strVinc and whose research situation (0 to
// 3; none counts as 0) is in strSit, an empty list filtering nothing. The link and the situation
// come as the upper-case words the report counts; an approved person past the expiry is
// "CADASTRO EXPIRADO". The expiry is the rule of spConsDtExpPF, shown for approved persons; the
// post is the one of the person's latest request by the customer. Ordered by name.
ProcResult situacaoPessoasCliente(ProcedureContext& context, QList<ProcParam>& params) {
    Params valores{{QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}};
    const QString filtros =
        filtroLista(QStringLiteral("ISNULL(L.flSitPF, 0)"), QStringLiteral("SIT"),
                    itensLista(procParam(params, QStringLiteral("strSit")), true), valores) +
        filtroLista(QStringLiteral("UPPER(ISNULL(L.flVinculo, 'T'))"), QStringLiteral("VINC"),
                    itensLista(procParam(params, QStringLiteral("strVinc")), false), valores);
    const QString sql =
        QStringLiteral(
            "SELECT dsNome, nrCGCCPF, "
            "CASE UPPER(ISNULL(flVinculo, 'T')) WHEN 'F' THEN 'FUNCIONÁRIO' WHEN 'A' THEN "
            "'AGREGADO' "
            "ELSE 'TERCEIRO' END AS flVinculo, "
            "CASE WHEN flSit = 2 AND dtExpira < GETDATE() THEN 'CADASTRO EXPIRADO' "
            "WHEN flSit = 1 THEN 'EM PESQUISA' WHEN flSit = 2 THEN 'INDICADO' "
            "WHEN flSit = 3 THEN 'NAO INDICADO' ELSE 'AGUARDANDO PESQUISA' END AS flSitPF, "
            "CASE WHEN flSit = 2 THEN dbo.FORMATADATAHORA(dtExpira, 'T') END AS dtExp, dsPas "
            "FROM (SELECT C.dsNome AS dsNome, C.nrCGCCPF AS nrCGCCPF, L.flVinculo AS flVinculo, "
            "ISNULL(L.flSitPF, 0) AS flSit, %1 AS dtExpira, "
            "(SELECT A.DSPAS FROM SolicitacaoPesquisa S INNER JOIN PAS A ON A.CDPAS = S.cdpas "
            "WHERE S.cdsolpesq = (SELECT MAX(S2.cdsolpesq) FROM SolicitacaoPesquisa S2 "
            "WHERE S2.cdpfj = L.cdpfj AND S2.cdCli = L.CdCli)) AS dsPas "
            "FROM PFCli L INNER JOIN CADASTROPFJ C ON C.CdPFJ = L.cdpfj "
            "LEFT JOIN PF P ON P.CdPFJ = L.cdpfj WHERE L.CdCli = :cdCli%2) X ORDER BY dsNome")
            .arg(expressaoExpiracaoPessoa(), filtros);
    return selectResult(context, sql, valores);
}

// SpCliEmbarcadorDDRLista (cdCliEmbarcadorDDR, cdCli): the customer's DDRs (a NULL code: all of
// them) with the shipper's and the insurer's names, by shipper and number.
ProcResult listaDDR(ProcedureContext& context, QList<ProcParam>& params) {
    Params p;
    p.set(QStringLiteral("CD"), procParam(params, QStringLiteral("cdCliEmbarcadorDDR")));
    p.set(QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli")));
    return selectResult(
        context,
        QStringLiteral("SELECT D.cdCliEmbarcadorDDR, D.cdCli, D.cdEmbarcador, D.cdSeg, "
                       "E.dsNome AS Embarcador, S.dsNome AS Seguradora, D.dsDDR, "
                       "D.dtValidadeDDR, D.cdOp, D.dtIncl, D.dtAlter, O.DSNOMEOP AS dsnomeop "
                       "FROM CliEmbarcadorDDR D LEFT OUTER JOIN CADASTROPFJ E ON E.cdPFJ = "
                       "D.cdEmbarcador LEFT OUTER JOIN CADASTROPFJ S ON S.cdPFJ = D.cdSeg LEFT "
                       "OUTER JOIN OP O ON O.CDOP = D.cdOp WHERE D.cdCli = :CLI AND (:CD IS NULL "
                       "OR D.cdCliEmbarcadorDDR = :CD) ORDER BY E.dsNome, D.dsDDR"),
        p);
}

// The customer's link to an alert type not generated without a trip authorization.
Params vinculoSemAe(const QList<ProcParam>& params) {
    return {{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
            {QStringLiteral("TIPO"), procParam(params, QStringLiteral("cdTpNConf"))},
            {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
}

bool existeSemAe(ProcedureContext& c, const Params& p) {
    const ExecResult r = c.execute(
        QStringLiteral("SELECT 1 FROM NConfNgerarSemAe WHERE cdCli = :CLI AND cdTpNConf = :TIPO"),
        p);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

void historicoSemAe(ProcedureContext& c, const Params& p, const char* operacao) {
    Params h = p;
    h.set(QStringLiteral("OPER"), QLatin1String(operacao));
    c.execute(QStringLiteral("INSERT INTO NConfNgerarSemAeHist (cdCli, cdTpNconf, dsTipoOperacao, "
                             "cdOp, dtIncl) VALUES (:CLI, :TIPO, :OPER, :OP, GETDATE())"),
              h);
}

// TabSpNConfNgerarSemAeInsere (cdCli, cdTpNConf, cdOp): the type is no longer generated for the
// customer's vehicles without a trip authorization; the history gets an "I" row with the operator
// and the server time. A link already there changes nothing and writes no history.
ProcResult insereSemAe(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = vinculoSemAe(params);
    return withWriteLock(c, [&] {
        if (!existeSemAe(c, p)) {
            c.execute(QStringLiteral("INSERT INTO NConfNgerarSemAe (cdCli, cdTpNConf) VALUES "
                                     "(:CLI, :TIPO)"),
                      p);
            historicoSemAe(c, p, "I");
        }
        return ProcResult{};
    });
}

// TabSpNConfNgerarSemAeExclui (cdCli, cdTpNConf, cdOp): the type is generated again; the history
// gets a "D" row. A missing link changes nothing and writes no history.
ProcResult excluiSemAe(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = vinculoSemAe(params);
    return withWriteLock(c, [&] {
        if (existeSemAe(c, p)) {
            c.execute(QStringLiteral("DELETE FROM NConfNgerarSemAe WHERE cdCli = :CLI AND "
                                     "cdTpNConf = :TIPO"),
                      p);
            historicoSemAe(c, p, "D");
        }
        return ProcResult{};
    });
}

}  // namespace

void registerCustomerProcedures(ProcedureRegistry& registry, FunctionRegistry& functions) {
    functions.addReading(QStringLiteral("GetDtExpVeic"), 5, expiracaoVeiculo);
    functions.add(QStringLiteral("f_flVinculoVeiculo"), 1, vinculoVeiculo);
    registry.add(QStringLiteral("TabSpSituacaoPessoaFisicaCliente"),
                 {QStringLiteral("cdCli"), QStringLiteral("strSit"), QStringLiteral("strVinc")},
                 situacaoPessoasCliente);
    registry.add(QStringLiteral("SpCliEmbarcadorDDRLista"),
                 {QStringLiteral("cdCliEmbarcadorDDR"), QStringLiteral("cdCli")}, listaDDR);
    const QStringList semAe{QStringLiteral("cdCli"), QStringLiteral("cdTpNConf"),
                            QStringLiteral("cdOp")};
    registry.add(QStringLiteral("TabSpNConfNgerarSemAeInsere"), semAe, insereSemAe);
    registry.add(QStringLiteral("TabSpNConfNgerarSemAeExclui"), semAe, excluiSemAe);
    registerCustomerEmailProcedures(registry);
}

}  // namespace kdv::db
