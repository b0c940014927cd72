// The managed vehicles of a customer:
// - FATSPVEICULOSCONTRATO (@CDCLI, @FLTIPOSERVICO, @DTINI, @DTFIM): the customer's vehicle rows
//   of the service type whose period overlaps @DTINI..@DTFIM (a row without an end runs on),
//   with the plate, the operators' names and:
//   - dias: the calendar days of the row inside the period, both ends counted;
//   - SITUACAO and FLSITUACAO: whether the row's period is running ("Em vigência", "V"), has
//     ended ("Encerrado", "E") or is still to come ("A iniciar", "F") at the server's time;
//   - PossuiMonitoracao: "SIM" when the vehicle's plate has a monitoring in progress
//     (flSituacao 1), else "NÃO".
//   Ordered by plate, then start.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

ProcResult veiculosContrato(ProcedureContext& c, QList<ProcParam>& params) {
    // the row's period clipped to the asked one
    const QString inicio =
        QStringLiteral("CASE WHEN CV.DTINI > :DTINI THEN CV.DTINI ELSE :DTINI END");
    const QString fim = QStringLiteral(
        "CASE WHEN CV.DTFIM IS NULL OR CV.DTFIM > :DTFIM THEN :DTFIM ELSE CV.DTFIM END");
    return selectResult(
        c,
        QStringLiteral(
            "SELECT V.NRPLACA, CV.DTINI, CV.DTFIM, "
            "CASE WHEN CV.DTINI > GETDATE() THEN 'A iniciar' "
            "WHEN CV.DTFIM IS NOT NULL AND CV.DTFIM < GETDATE() THEN 'Encerrado' "
            "ELSE 'Em vigência' END AS SITUACAO, "
            "CASE WHEN CV.DTINI > GETDATE() THEN 'F' "
            "WHEN CV.DTFIM IS NOT NULL AND CV.DTFIM < GETDATE() THEN 'E' "
            "ELSE 'V' END AS FLSITUACAO, "
            "CV.CDVEIC, CV.FLTIPOSERVICO, CV.CDOPINCL, CV.CDOPALTER, CV.DTINCL AS dtIncl, "
            "CV.DTALTER AS dtAlter, OI.DSNOMEOP AS dsOpIncl, OA.DSNOMEOP AS dsOpAlter, "
            "ISNULL(CV.FLFATURADO, 0) AS flFaturado, "
            "DATEDIFF(day, %1, %2) + 1 AS dias, "
            "CV.CDCONTRATOVEIC AS cdContratoVeic, CV.CDCLI AS cdCli, "
            "CASE WHEN EXISTS (SELECT 1 FROM MONITORACAO M WHERE M.nrPlacaVeic = V.NRPLACA "
            "AND M.flSituacao = 1) THEN 'SIM' ELSE 'NÃO' END AS PossuiMonitoracao "
            "FROM FATCONTRATOVEICULO CV "
            "INNER JOIN VEICULO V ON V.CDVEIC = CV.CDVEIC "
            "LEFT JOIN OP OI ON OI.CDOP = CV.CDOPINCL "
            "LEFT JOIN OP OA ON OA.CDOP = CV.CDOPALTER "
            "WHERE CV.CDCLI = :CDCLI AND CV.FLTIPOSERVICO = :FLTIPOSERVICO "
            "AND CV.DTINI <= :DTFIM AND (CV.DTFIM IS NULL OR CV.DTFIM >= :DTINI) "
            "ORDER BY V.NRPLACA, CV.DTINI")
            .arg(inicio, fim),
        {{QStringLiteral("CDCLI"), procParam(params, QStringLiteral("CDCLI"))},
         {QStringLiteral("FLTIPOSERVICO"), procParam(params, QStringLiteral("FLTIPOSERVICO"))},
         {QStringLiteral("DTINI"), procParam(params, QStringLiteral("DTINI"))},
         {QStringLiteral("DTFIM"), procParam(params, QStringLiteral("DTFIM"))}});
}

}  // namespace

void registerContractVehicleProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATSPVEICULOSCONTRATO"),
                 {QStringLiteral("CDCLI"), QStringLiteral("FLTIPOSERVICO"), QStringLiteral("DTINI"),
                  QStringLiteral("DTFIM")},
                 veiculosContrato);
}

}  // namespace kdv::db
