#include "db/procedures/ResearchProcedures.h"

namespace kdv::db {

namespace {

// An approved research expires its register's vlDiasExpir days after the research date: the
// link's own, or the one the customer's research group shares (the vehicle's own date when
// another linked customer shares a group with this one; for a person, the latest approved link of
// the group, the link's own included). No days or no date: no expiry (NULL).

// One row: the vehicle, the customer and, third, the expiry (dtExpirVeic).
ProcResult expiracaoVeiculo(ProcedureContext& context, QList<ProcParam>& params) {
    const ExecResult read = context.execute(
        QStringLiteral(
            "SELECT V.cdVeic AS cdVeic, L.cdCli AS cdCli, DATEADD(day, V.vlDiasExpir, "
            "CASE WHEN V.flSitVeic = 2 AND EXISTS (SELECT 1 FROM VeicCli O "
            "INNER JOIN GRUPOPESQUISACLI G1 ON G1.CDCLI = O.cdCli "
            "INNER JOIN GRUPOPESQUISACLI G2 ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
            "WHERE O.cdVeic = V.cdVeic AND O.cdCli <> L.cdCli AND G2.CDCLI = L.cdCli) "
            "THEN V.dtUltPesq ELSE L.dtUltPesq END) AS dtExpirVeic "
            "FROM VEICULO V INNER JOIN VeicCli L ON L.cdVeic = V.cdVeic AND L.cdCli = :cdCli "
            "WHERE V.cdVeic = :cdVeic"),
        Params{{QStringLiteral("cdVeic"), procParam(params, QStringLiteral("cdVeic"))},
               {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}});
    ProcResult result;
    result.resultSets = read.resultSets;
    return result;
}

// One row: the person, the customer and the expiry dtExpirPF.
ProcResult expiracaoPessoa(ProcedureContext& context, QList<ProcParam>& params) {
    const QString grupo = QStringLiteral(
        "FROM PFCli O INNER JOIN GRUPOPESQUISACLI G1 ON G1.CDCLI = O.CdCli "
        "INNER JOIN GRUPOPESQUISACLI G2 ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
        "WHERE O.cdpfj = L.cdpfj AND O.flSitPF = 2 AND G2.CDCLI = L.CdCli");
    const ExecResult read = context.execute(
        QStringLiteral("SELECT P.CdPFJ AS cdPFJ, L.CdCli AS cdCli, DATEADD(day, P.vlDiasExpir, "
                       "CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT MAX(O.dtUltPesq) %1) "
                       "ELSE L.dtUltPesq END) AS dtExpirPF "
                       "FROM PF P INNER JOIN PFCli L ON L.cdpfj = P.CdPFJ AND L.CdCli = :cdCli "
                       "WHERE P.CdPFJ = :cdPFJ")
            .arg(grupo),
        Params{{QStringLiteral("cdPFJ"), procParam(params, QStringLiteral("cdPFJ"))},
               {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}});
    ProcResult result;
    result.resultSets = read.resultSets;
    return result;
}

}  // namespace

void registerResearchProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("spConsDtExpVeic"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdVeic"), QStringLiteral("cdPFJ"),
                  QStringLiteral("cdOp")},
                 expiracaoVeiculo);
    registry.add(QStringLiteral("spConsDtExpPF"),
                 {QStringLiteral("cdPFJ"), QStringLiteral("cdVeic"), QStringLiteral("cdCli"),
                  QStringLiteral("cdOp")},
                 expiracaoPessoa);
}

}  // namespace kdv::db
