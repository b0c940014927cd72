// The removal of a contract (FATspContratoCancelar): refused while anything of the contract was
// invoiced or a carrier's membership contract adheres to it; otherwise the contract goes with
// every row that depends on it. The attachment files stay in their folder.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// Checked first, so a contract that is both invoiced and adhered to is refused with this text.
const QString kFaturado = QStringLiteral("O contrato já foi faturado e não pode ser excluido");
const QString kPossuiAdesao = QStringLiteral(
    "O contrato possui contratos de adesão de transportadores e não pode ser excluído.");
constexpr int kErroUsuario = 50000;  // the server's number for an error raised by a procedure

// The contract's items, as a sub-select on :CDCONTRATO.
const QString kItens =
    QStringLiteral("SELECT CDITEMCONTRATO FROM FATITEMCONTRATO WHERE CDCONTRATO = :CDCONTRATO");

// Wraps condicao, a complete SELECT, in EXISTS and reads the answer as a value. The query gives a
// row in both cases, 1 or 0, so testing only for the presence of a row would be true every time.
// An answer without rows counts as false.
bool existe(ProcedureContext& c, const QString& condicao, const Params& p) {
    const ExecResult r = c.execute(
        QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 ELSE 0 END").arg(condicao), p);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty() &&
           r.resultSets.first().rows.first().value(0).toInt() == 1;
}

// (@cdContrato, @cdOpAlter)
ProcResult contratoCancelar(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p{{QStringLiteral("CDCONTRATO"), procParam(params, QStringLiteral("cdContrato"))}};
    // The checks and the deletes share one hold of the write lock, so the state the checks saw is
    // still the one the deletes work on.
    return withWriteLock(c, [&] {
        // UNION ALL is enough, since only the existence of a row counts and duplicates do no harm.
        // The single arg() call puts kItens in both places marked %1, and the one bound
        // :CDCONTRATO serves all the branches. A NULL FLFATURADO does not equal 1 and so does not
        // block.
        const QString faturado =
            QStringLiteral(
                "SELECT 1 FROM FATCONTRATO WHERE CDCONTRATO = :CDCONTRATO AND FLFATURADO = 1 "
                "UNION ALL SELECT 1 FROM FATITEMCONTRATO WHERE CDCONTRATO = :CDCONTRATO AND "
                "FLFATURADO = 1 "
                "UNION ALL SELECT 1 FROM FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATO IN (%1) AND "
                "FLFATURADO = 1 "
                "UNION ALL SELECT 1 FROM FATITEMCONTRATOGRADE WHERE (CDITEMCONTRATO IN (%1) OR "
                "CDCONTRATO = :CDCONTRATO) AND FLFATURADO = 1 "
                "UNION ALL SELECT 1 FROM FATCONTRATOVEICULO WHERE CDCONTRATO = :CDCONTRATO AND "
                "FLFATURADO = 1")
                .arg(kItens);
        if (existe(c, faturado, p))
            throw EngineError(kFaturado, kErroUsuario);
        // The link is held by the other contract: its CDCONTRATOADESAO names the one being
        // removed.
        if (existe(c,
                   QStringLiteral("SELECT 1 FROM FATCONTRATO WHERE CDCONTRATOADESAO = :CDCONTRATO"),
                   p))
            throw EngineError(kPossuiAdesao, kErroUsuario);
        // These rows know only their item, so they are found through FATITEMCONTRATO and must go
        // while the items still exist. Once the items were deleted, kItens would be empty and the
        // rows would stay behind.
        for (const QString& tabela :
             {QStringLiteral("FATITEMCONTRATOPACOTE"), QStringLiteral("FATITEMCONTRATOPERCENTUAL")})
            c.execute(
                QStringLiteral("DELETE FROM %1 WHERE CDITEMCONTRATO IN (%2)").arg(tabela, kItens),
                p);
        // A row of this table may hang on an item or directly on the contract, hence the two
        // conditions. The first one again needs the items in place.
        c.execute(QStringLiteral("DELETE FROM FATITEMCONTRATOGRADE WHERE CDITEMCONTRATO IN (%1) "
                                 "OR CDCONTRATO = :CDCONTRATO")
                      .arg(kItens),
                  p);
        // The order of the list counts: FATITEMCONTRATO and then FATCONTRATO come last, after the
        // rows that refer to them.
        for (const QString& tabela :
             {QStringLiteral("FATCONTRATOVEICULO"), QStringLiteral("FATCONTRATOANEXO"),
              QStringLiteral("FATITEMCONTRATOOBSERVACOES"), QStringLiteral("FATCONTRATOSUSPENSO"),
              QStringLiteral("FATITEMCONTRATO"), QStringLiteral("FATCONTRATO")})
            c.execute(QStringLiteral("DELETE FROM %1 WHERE CDCONTRATO = :CDCONTRATO").arg(tabela),
                      p);
        return ProcResult{};
    });
}

}  // namespace

// Also the entry point for the related groups: the list and vehicle procedures, among others,
// enter the same registry through this call.
void registerContractProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATspContratoCancelar"),
                 {QStringLiteral("cdContrato"), QStringLiteral("cdOpAlter")}, contratoCancelar);
    registerItemContractProcedures(registry);
    registerContractListProcedures(registry);
    registerContractItemTabProcedures(registry);
    registerContractVehicleProcedures(registry);
    registerContractLifecycleProcedures(registry);
    registerInvoiceProcedures(registry);
    registerErpExportProcedures(registry);
    registerMembershipProcedures(registry);
}

}  // namespace kdv::db
