// The contract's item list, the removal of an item and the validity terms of a customer:
// - FATSPCONTRATOSERVICOSLISTA (@CDCONTRATO, @DTINI, @DTFIM): the contract's items in force at
//   some moment of the period, with the descriptions of their codes, the service's and the
//   unit's flags and the counts of package items (QTITENSPACOTE) and of the base services
//   linked to a percentage item (QTITENSPERCENTUAL). DTREAJUSTE and VLINDICEREAJUSTE stay null
//   until a yearly adjustment records them.
// - FATspItemContratoExcluir (@cdItemContrato, @cdOpAlter): under the write lock, an item that
//   is invoiced (or whose package items or value bands are) is refused, and so is an item that
//   carriers' membership contracts copied; otherwise the item goes with its package items,
//   value bands and percentage links.
// - FATSPCONTRATOSERVICOSVALIDADECADASTROSLISTA (@CDCONTRATO holding the customer, @DTINI,
//   @DTFIM, @TIPO, @TODOS = 0): the expiry terms in months of the customer's research and
//   consultation items, kind 1 of persons and kind 2 of vehicles, in force in the period (every
//   term with @TODOS 1). Items copied into the customer's membership contracts name the shipper
//   as their origin (DSNOMECLI, CDCLI) with the shipper's item (CDITEMCONTRATOADESAO) and carry
//   the shipper's terms; the customer's own items name the customer.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

const QString kFaturado = QStringLiteral("O serviço já foi faturado e não pode ser excluido");
const QString kCopiadoAdesao = QStringLiteral(
    "O serviço foi copiado para contratos de adesão de transportadores e não pode ser "
    "excluído.");
constexpr int kErroUsuario = 50000;

ProcResult itensLista(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(
        c,
        QStringLiteral(
            "SELECT I.*, S.DSPRODUTOFATURAMENTO, U.DSUNIDADEFATURAMENTO, "
            "UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA, "
            "ST.DSPRODUTOFATURAMENTO AS DSPRODUTOFATURAMENTOTRANSBORDO, "
            "UT.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOTRANSBORDO, F.DSFONTEPAGADORA, "
            "PJ.DSNOME AS DSCLIENTEPAGADOR, CC.DSCENTROCUSTOCLIENTE, CR.DSCENTRORECEITA, "
            "E.DSEMPRESAFATURAMENTO, UD.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTODESCONTO, "
            "UC.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOCARENCIA, N.DSTIPONCONF, "
            "CL.DSDESC AS DSCLASSENCONF, OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER, "
            "S.FLTIPOSERVICO, S.FLPACOTE, S.FLPERMITECONTRATOVEICULO, "
            "ISNULL(U.FLPERMITEITEMPERCENTUAL, 0) AS FLPERCENTUAL, "
            "(SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE P WHERE P.CDITEMCONTRATO = "
            "I.CDITEMCONTRATO) AS QTITENSPACOTE, "
            "(SELECT COUNT(*) FROM FATITEMCONTRATOPERCENTUAL L WHERE L.CDITEMCONTRATO = "
            "I.CDITEMCONTRATO) AS QTITENSPERCENTUAL "
            "FROM FATITEMCONTRATO I "
            "LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UF ON UF.CDUNIDADEFATURAMENTO = "
            "I.CDUNIDADEFATFRANQUIA "
            "LEFT JOIN FATPRODUTOFATURAMENTO ST ON ST.CDPRODUTOFATURAMENTO = "
            "I.CDPRODUTOFATURAMENTOTRANSBORDO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UT ON UT.CDUNIDADEFATURAMENTO = "
            "I.CDUNIDADEFATTRANSBORDO "
            "LEFT JOIN FATFONTEPAGADORA F ON F.CDFONTEPAGADORA = I.CDFONTEPAGADORA "
            "LEFT JOIN FATCENTROCUSTOCLIENTE CC ON CC.CDCENTROCUSTOCLIENTE = "
            "I.CDCENTROCUSTOCLIENTE "
            "LEFT JOIN FATCENTRORECEITA CR ON CR.CDCENTRORECEITA = I.CDCENTRORECEITA "
            "LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = "
            "I.CDEMPRESAFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UD ON UD.CDUNIDADEFATURAMENTO = "
            "I.CDUNIDADEFATDESCONTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UC ON UC.CDUNIDADEFATURAMENTO = "
            "I.CDUNIDADEFATCARENCIA "
            "LEFT JOIN TIPONCONF N ON N.CDTPNCONF = I.CDTPNCONF "
            "LEFT JOIN COMBOFIXA CL ON CL.DSCHAVE = 'NCONFCLASSE' AND CL.CDCODIGO = "
            "I.CDCLASSENCONF "
            "LEFT JOIN (SELECT NRCGCCPF, MIN(DSNOME) AS DSNOME FROM CADASTROPFJ GROUP BY "
            "NRCGCCPF) PJ ON PJ.NRCGCCPF = RTRIM(I.NRCGCCPFPAGADOR) "
            "LEFT JOIN OP OI ON OI.CDOP = I.CDOPINCL LEFT JOIN OP OA ON OA.CDOP = I.CDOPALTER "
            "WHERE I.CDCONTRATO = :CDCONTRATO AND I.DTVIGENCIA <= :DTFIM "
            "AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= :DTINI) "
            "ORDER BY I.VLSEQNF, I.DTVIGENCIA, I.CDITEMCONTRATO"),
        {{QStringLiteral("CDCONTRATO"), procParam(params, QStringLiteral("CDCONTRATO"))},
         {QStringLiteral("DTINI"), procParam(params, QStringLiteral("DTINI"))},
         {QStringLiteral("DTFIM"), procParam(params, QStringLiteral("DTFIM"))}});
}

bool existe(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

ProcResult itemExcluir(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p{{QStringLiteral("K"), procParam(params, QStringLiteral("cdItemContrato"))}};
    return withWriteLock(c, [&] {
        if (existe(c,
                   QStringLiteral(
                       "SELECT 1 FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = :K AND FLFATURADO = 1 "
                       "UNION ALL SELECT 1 FROM FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATO = :K "
                       "AND FLFATURADO = 1 "
                       "UNION ALL SELECT 1 FROM FATITEMCONTRATOGRADE WHERE CDITEMCONTRATO = :K "
                       "AND FLFATURADO = 1"),
                   p))
            throw EngineError(kFaturado, kErroUsuario);
        // the carriers' copies bill through the shipper's item
        if (existe(c,
                   QStringLiteral("SELECT 1 FROM FATITEMCONTRATO WHERE CDITEMCONTRATOADESAO = :K"),
                   p))
            throw EngineError(kCopiadoAdesao, kErroUsuario);
        for (const QString& tabela :
             {QStringLiteral("FATITEMCONTRATOPACOTE"), QStringLiteral("FATITEMCONTRATOGRADE"),
              QStringLiteral("FATITEMCONTRATOPERCENTUAL"), QStringLiteral("FATITEMCONTRATO")})
            c.execute(QStringLiteral("DELETE FROM %1 WHERE CDITEMCONTRATO = :K").arg(tabela), p);
        return ProcResult{};
    });
}

ProcResult validadeLista(ProcedureContext& c, QList<ProcParam>& params) {
    const int tipo = procParam(params, QStringLiteral("TIPO")).toInt();
    const bool todos = procParam(params, QStringLiteral("TODOS")).toInt() == 1;
    const QString servicoDoTipo =
        tipo == 1 ? QStringLiteral("(S.FLPESQUISAPF = 1 OR S.FLCONSULTAPF = 1)")
                  : QStringLiteral("(S.FLPESQUISAVEIC = 1 OR S.FLCONSULTAVEIC = 1)");
    const QString periodo = todos ? QString()
                                  : QStringLiteral(
                                        " AND I.DTVIGENCIA <= :DTFIM AND (I.DTTERMINO IS NULL OR "
                                        "I.DTTERMINO >= :DTINI)");
    return selectResult(
        c,
        QStringLiteral(
            "SELECT I.DTVIGENCIA, I.DTTERMINO, I.CDPRODUTOFATURAMENTO, S.DSPRODUTOFATURAMENTO, "
            "ISNULL(O.VLTEMPOEXP1, I.VLTEMPOEXP1) AS VLTEMPOEXP1, "
            "ISNULL(O.VLTEMPOEXP2, I.VLTEMPOEXP2) AS VLTEMPOEXP2, "
            "ISNULL(O.VLTEMPOEXP3, I.VLTEMPOEXP3) AS VLTEMPOEXP3, "
            "CASE WHEN ISNULL(I.CDITEMCONTRATOADESAO, 0) > 0 THEN PE.DSNOME ELSE PC.DSNOME END "
            "AS DSNOMECLI, "
            "CASE WHEN ISNULL(I.CDITEMCONTRATOADESAO, 0) > 0 THEN CE.CDCLI ELSE C.CDCLI END "
            "AS CDCLI, I.CDITEMCONTRATOADESAO "
            "FROM FATCONTRATO C "
            "JOIN FATITEMCONTRATO I ON I.CDCONTRATO = C.CDCONTRATO "
            "JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO "
            "LEFT JOIN CADASTROPFJ PC ON PC.CDPFJ = C.CDCLI "
            "LEFT JOIN FATITEMCONTRATO O ON O.CDITEMCONTRATO = I.CDITEMCONTRATOADESAO "
            "LEFT JOIN FATCONTRATO CE ON CE.CDCONTRATO = O.CDCONTRATO "
            "LEFT JOIN CADASTROPFJ PE ON PE.CDPFJ = CE.CDCLI "
            "WHERE C.CDCLI = :CDCLI AND %1%2 "
            "ORDER BY I.DTVIGENCIA, S.DSPRODUTOFATURAMENTO, I.CDITEMCONTRATO")
            .arg(servicoDoTipo, periodo),
        {{QStringLiteral("CDCLI"), procParam(params, QStringLiteral("CDCONTRATO"))},
         {QStringLiteral("DTINI"), procParam(params, QStringLiteral("DTINI"))},
         {QStringLiteral("DTFIM"), procParam(params, QStringLiteral("DTFIM"))}});
}

}  // namespace

void registerContractItemTabProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATSPCONTRATOSERVICOSLISTA"),
                 {QStringLiteral("CDCONTRATO"), QStringLiteral("DTINI"), QStringLiteral("DTFIM")},
                 itensLista);
    registry.add(QStringLiteral("FATspItemContratoExcluir"),
                 {QStringLiteral("cdItemContrato"), QStringLiteral("cdOpAlter")}, itemExcluir);
    registry.add(QStringLiteral("FATSPCONTRATOSERVICOSVALIDADECADASTROSLISTA"),
                 {QStringLiteral("CDCONTRATO"), QStringLiteral("DTINI"), QStringLiteral("DTFIM"),
                  QStringLiteral("TIPO"), QStringLiteral("TODOS")},
                 validadeLista, {{QStringLiteral("TODOS"), 0}});
}

}  // namespace kdv::db
