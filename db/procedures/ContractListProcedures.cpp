// The lists of a contract item's sub-rows and their deletes:
// - FATSPCONTRATOSERVICOSPACOTELISTA (@CDITEMCONTRATO): the services of a package item, every
//   column of the row with the descriptions of its codes and the operators' names, oldest period
//   first.
// - FATSPCONTRATOSERVICOSPERCENTUALLISTA (@CDITEMCONTRATO): the base services linked to a
//   percentage item, with the service's description and the operators' names.
// - FATSPCONTRATOSERVICOSCLIENTELISTA (@CDCLI, @DTINI, @DTFIM): the items of the customer's
//   live contracts (not cancelled, not closed) in force at some moment of the period, one row
//   per item, by service description and contract.
// - FATspItemContratoPacoteExcluir / FATspItemContratoPercentualExcluir (key, @cdOPAlter): the
//   row goes unless it is invoiced; the check and the delete hold the write lock, so a row
//   invoiced between the window's read and the click is refused too.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The refusal the list windows show for an invoiced row.
const QString kFaturado = QStringLiteral("Este item já foi faturado e não poderá ser excluído.");
// Goes with kFaturado in the EngineError that excluiNaoFaturado throws, so an invoiced row ends
// the call with an error and not with an empty result.
constexpr int kErroUsuario = 50000;

// The LEFT JOINs keep a package row whose optional codes are NULL or have no match; the
// description is then NULL. The payer is found by document number, not by key, so CADASTROPFJ is
// first reduced to one MIN(DSNOME) per NRCGCCPF. Joined directly, a number registered twice would
// list the same package row twice. The RTRIM drops trailing blanks of the stored payer number
// before the comparison.
ProcResult pacoteLista(ProcedureContext& c, QList<ProcParam>& params) {
    // Tables joined more than once need their own alias and column name: the unit table serves the
    // price (U), the allowance (UF), the overflow (UT), the discount (UD) and the grace period
    // (UC). The key 'NCONFCLASSE' stands in the ON clause; in the WHERE it would drop the rows
    // without a class.
    return selectResult(
        c,
        QStringLiteral(
            "SELECT P.*, S.DSPRODUTOFATURAMENTO, U.DSUNIDADEFATURAMENTO, "
            "UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA, "
            "ST.DSPRODUTOFATURAMENTO AS DSPRODUTOFATURAMENTOTRANSBORDO, "
            "UT.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOTRANSBORDO, F.DSFONTEPAGADORA, "
            "CC.DSCENTROCUSTOCLIENTE, CR.DSCENTRORECEITA, E.DSEMPRESAFATURAMENTO, "
            "UD.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTODESCONTO, "
            "UC.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOCARENCIA, N.DSTIPONCONF, "
            "CL.DSDESC AS DSCLASSENCONF, PJ.DSNOME AS DSCLIENTEPAGADOR, "
            "OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER, S.FLTIPOSERVICO, S.FLPACOTE "
            "FROM FATITEMCONTRATOPACOTE P "
            "LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = P.CDPRODUTOFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = P.CDUNIDADEFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UF ON UF.CDUNIDADEFATURAMENTO = "
            "P.CDUNIDADEFATFRANQUIA "
            "LEFT JOIN FATPRODUTOFATURAMENTO ST ON ST.CDPRODUTOFATURAMENTO = "
            "P.CDPRODUTOFATURAMENTOTRANSBORDO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UT ON UT.CDUNIDADEFATURAMENTO = "
            "P.CDUNIDADEFATTRANSBORDO "
            "LEFT JOIN FATFONTEPAGADORA F ON F.CDFONTEPAGADORA = P.CDFONTEPAGADORA "
            "LEFT JOIN FATCENTROCUSTOCLIENTE CC ON CC.CDCENTROCUSTOCLIENTE = "
            "P.CDCENTROCUSTOCLIENTE "
            "LEFT JOIN FATCENTRORECEITA CR ON CR.CDCENTRORECEITA = P.CDCENTRORECEITA "
            "LEFT JOIN FATEMPRESAFATURAMENTO E ON E.CDEMPRESAFATURAMENTO = "
            "P.CDEMPRESAFATURAMENTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UD ON UD.CDUNIDADEFATURAMENTO = "
            "P.CDUNIDADEFATDESCONTO "
            "LEFT JOIN FATUNIDADEFATURAMENTO UC ON UC.CDUNIDADEFATURAMENTO = "
            "P.CDUNIDADEFATCARENCIA "
            "LEFT JOIN TIPONCONF N ON N.CDTPNCONF = P.CDTPNCONF "
            "LEFT JOIN COMBOFIXA CL ON CL.DSCHAVE = 'NCONFCLASSE' AND CL.CDCODIGO = "
            "P.CDCLASSENCONF "
            "LEFT JOIN (SELECT NRCGCCPF, MIN(DSNOME) AS DSNOME FROM CADASTROPFJ GROUP BY "
            "NRCGCCPF) PJ ON PJ.NRCGCCPF = RTRIM(P.NRCGCCPFPAGADOR) "
            "LEFT JOIN OP OI ON OI.CDOP = P.CDOPINCL LEFT JOIN OP OA ON OA.CDOP = P.CDOPALTER "
            "WHERE P.CDITEMCONTRATO = :CDITEMCONTRATO "
            "ORDER BY P.DTVIGENCIA, P.CDITEMCONTRATOPACOTE"),
        {{QStringLiteral("CDITEMCONTRATO"), procParam(params, QStringLiteral("CDITEMCONTRATO"))}});
}

// FLFATURADO comes out as stored, so a NULL reaches the caller as NULL, while the delete of the
// same table reads it as 0. The item's key closes the ORDER BY, which keeps rows of the same start
// date in a fixed order.
ProcResult percentualLista(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(
        c,
        QStringLiteral(
            "SELECT L.CDITEMCONTRATOPERCENTUAL, L.CDITEMCONTRATO, L.CDPRODUTOFATURAMENTO, "
            "S.DSPRODUTOFATURAMENTO, L.DTVIGENCIA, L.DTTERMINO, L.DTINCL, "
            "OI.DSNOMEOP AS DSOPINCL, L.DTALTER, OA.DSNOMEOP AS DSOPALTER, L.FLFATURADO, "
            "L.CDITEMCONTRATOPERCENTUALADESAO "
            "FROM FATITEMCONTRATOPERCENTUAL L "
            "LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = L.CDPRODUTOFATURAMENTO "
            "LEFT JOIN OP OI ON OI.CDOP = L.CDOPINCL LEFT JOIN OP OA ON OA.CDOP = L.CDOPALTER "
            "WHERE L.CDITEMCONTRATO = :CDITEMCONTRATO "
            "ORDER BY L.DTVIGENCIA, L.CDITEMCONTRATOPERCENTUAL"),
        {{QStringLiteral("CDITEMCONTRATO"), procParam(params, QStringLiteral("CDITEMCONTRATO"))}});
}

// Two periods overlap when each starts no later than the other ends, both ends counted. For 1 to
// 31 March, an item of 10 January to 1 March is listed, one that ended on 28 February is not, and
// one without DTTERMINO that began in January is. The ISNULL matters: NULL NOT IN (3, 4) is
// unknown in SQL, so a contract without a situation would vanish; read as 1, it stays.
ProcResult clienteLista(ProcedureContext& c, QList<ProcParam>& params) {
    // Inner joins here, unlike the two lists above: an item whose service code has no row in
    // FATPRODUTOFATURAMENTO is left out.
    return selectResult(
        c,
        QStringLiteral(
            "SELECT I.CDITEMCONTRATO, I.CDCONTRATO, I.CDPRODUTOFATURAMENTO, "
            "S.DSPRODUTOFATURAMENTO, I.DTVIGENCIA, I.DTTERMINO "
            "FROM FATCONTRATO C "
            "JOIN FATITEMCONTRATO I ON I.CDCONTRATO = C.CDCONTRATO "
            "JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO "
            "WHERE C.CDCLI = :CDCLI AND ISNULL(C.FLSITUACAO, 1) NOT IN (3, 4) "
            "AND I.DTVIGENCIA <= :DTFIM AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= :DTINI) "
            "ORDER BY S.DSPRODUTOFATURAMENTO, I.CDCONTRATO, I.CDITEMCONTRATO"),
        {{QStringLiteral("CDCLI"), procParam(params, QStringLiteral("CDCLI"))},
         {QStringLiteral("DTINI"), procParam(params, QStringLiteral("DTINI"))},
         {QStringLiteral("DTFIM"), procParam(params, QStringLiteral("DTFIM"))}});
}

// A sub-row deleted unless invoiced.
Procedure excluiNaoFaturado(const QString& tabela, const QString& chave) {
    // The names are captured by value because the function is kept in the registry and runs after
    // the factory's arguments are gone. A table or column name cannot be a bound value, so both
    // are put into the SQL text and must stay constants of this code; the key's value is bound as
    // :K.
    return [tabela, chave](ProcedureContext& c, QList<ProcParam>& params) {
        // The one name in chave serves twice, as the parameter to read and as the column to
        // compare, so the two must keep the same name.
        const Params p{{QStringLiteral("K"), procParam(params, chave)}};
        return withWriteLock(c, [&] {
            // The ISNULL makes a row that was never marked count as not invoiced.
            const ExecResult r =
                c.execute(QStringLiteral("SELECT ISNULL(FLFATURADO, 0) FROM %1 WHERE %2 = :K")
                              .arg(tabela, chave),
                          p);
            // A key without a row is no error: the refusal is skipped, the DELETE matches nothing
            // and the call ends like a successful one.
            const bool achou = !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
            // The throw comes before the DELETE, so a refused call has changed nothing.
            if (achou && r.resultSets.first().rows.first().value(0).toInt() == 1)
                throw EngineError(kFaturado, kErroUsuario);
            c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :K").arg(tabela, chave), p);
            return ProcResult{};
        });
    };
}

}  // namespace

// The parameter names listed here are the ones the bodies ask procParam for; a name changed on one
// side must be changed on the other.
void registerContractListProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATSPCONTRATOSERVICOSPACOTELISTA"),
                 {QStringLiteral("CDITEMCONTRATO")}, pacoteLista);
    registry.add(QStringLiteral("FATSPCONTRATOSERVICOSPERCENTUALLISTA"),
                 {QStringLiteral("CDITEMCONTRATO")}, percentualLista);
    registry.add(QStringLiteral("FATSPCONTRATOSERVICOSCLIENTELISTA"),
                 {QStringLiteral("CDCLI"), QStringLiteral("DTINI"), QStringLiteral("DTFIM")},
                 clienteLista);
    // Both deletes come from one factory, each call giving a function with its own table and key.
    // A further sub-row table can use it if it has a FLFATURADO column and a key named like the
    // parameter.
    registry.add(QStringLiteral("FATspItemContratoPacoteExcluir"),
                 {QStringLiteral("cdItemContratoPacote"), QStringLiteral("cdOPAlter")},
                 excluiNaoFaturado(QStringLiteral("FATITEMCONTRATOPACOTE"),
                                   QStringLiteral("cdItemContratoPacote")));
    registry.add(QStringLiteral("FATspItemContratoPercentualExcluir"),
                 {QStringLiteral("cdItemContratoPercentual"), QStringLiteral("cdOPAlter")},
                 excluiNaoFaturado(QStringLiteral("FATITEMCONTRATOPERCENTUAL"),
                                   QStringLiteral("cdItemContratoPercentual")));
}

}  // namespace kdv::db
