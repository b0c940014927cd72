#include "db/procedures/ResearchProcedures.h"

namespace kdv::db {

// An approved research expires its register's vlDiasExpir days after the research date: the
// link's own, or the one the customer's research group shares (the vehicle's own date when the
// vehicle is linked to a customer sharing a group with this one, this one included; for a person,
// the latest approved link of the group, the link's own included). No days or no date: no expiry
// (NULL).

QString expressaoExpiracaoVeiculo() {
    return QStringLiteral(
        "DATEADD(day, V.vlDiasExpir, "
        "CASE WHEN V.flSitVeic = 2 AND EXISTS (SELECT 1 FROM VeicCli O "
        "INNER JOIN GRUPOPESQUISACLI G1 ON G1.CDCLI = O.cdCli "
        "INNER JOIN GRUPOPESQUISACLI G2 ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
        "WHERE O.cdVeic = V.cdVeic AND G2.CDCLI = L.cdCli) "
        "THEN V.dtUltPesq ELSE L.dtUltPesq END)");
}

QString expressaoExpiracaoPessoa() {
    const QString grupo = QStringLiteral(
        "FROM PFCli O INNER JOIN GRUPOPESQUISACLI G1 ON G1.CDCLI = O.CdCli "
        "INNER JOIN GRUPOPESQUISACLI G2 ON G2.CDGRUPOPESQUISA = G1.CDGRUPOPESQUISA "
        "WHERE O.cdpfj = L.cdpfj AND O.flSitPF = 2 AND G2.CDCLI = L.CdCli");
    return QStringLiteral(
               "DATEADD(day, P.vlDiasExpir, "
               "CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT MAX(O.dtUltPesq) %1) "
               "ELSE L.dtUltPesq END)")
        .arg(grupo);
}

namespace {

// One row: the vehicle, the customer and, third, the expiry (dtExpirVeic).
ProcResult expiracaoVeiculo(ProcedureContext& context, QList<ProcParam>& params) {
    return selectResult(
        context,
        QStringLiteral("SELECT V.cdVeic AS cdVeic, L.cdCli AS cdCli, %1 AS dtExpirVeic "
                       "FROM VEICULO V INNER JOIN VeicCli L ON L.cdVeic = V.cdVeic "
                       "AND L.cdCli = :cdCli WHERE V.cdVeic = :cdVeic")
            .arg(expressaoExpiracaoVeiculo()),
        Params{{QStringLiteral("cdVeic"), procParam(params, QStringLiteral("cdVeic"))},
               {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}});
}

// One row: the person, the customer and the expiry dtExpirPF.
ProcResult expiracaoPessoa(ProcedureContext& context, QList<ProcParam>& params) {
    return selectResult(
        context,
        QStringLiteral("SELECT P.CdPFJ AS cdPFJ, L.CdCli AS cdCli, %1 AS dtExpirPF "
                       "FROM PF P INNER JOIN PFCli L ON L.cdpfj = P.CdPFJ AND L.CdCli = :cdCli "
                       "WHERE P.CdPFJ = :cdPFJ")
            .arg(expressaoExpiracaoPessoa()),
        Params{{QStringLiteral("cdPFJ"), procParam(params, QStringLiteral("cdPFJ"))},
               {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))}});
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
