// The ERP side of the contracts:
// - F_FORMATA_ZEROS_ESQUERDA (value, width): the value as text padded on the left with zeros to
//   the width; a width at or below the text's length leaves it unchanged; null stays null.
// - FATspExportarContratosProtheus: every contract of billing company 1, of every customer, not
//   yet marked exported, exported one after the other by the same statements as the contracts
//   window's export; a failure stops the run, the contracts exported before it stay exported.
// - FATspIncluirAtualizarClientes: for each billing company with an ERP customer table, the
//   customers holding a contract of that company are written to it: the row of the same
//   CNPJ/CPF gets the name, a customer without one is inserted under its code of six digits.

#include "core/lib/UExportacaoERP.h"
#include "core/lib/UTabelaERP.h"
#include "db/procedures/BillingValues.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

QVariant zerosEsquerda(const QVariantList& a) {
    const QVariant valor = a.value(0);
    if (valor.isNull() || a.value(1).isNull())
        return QVariant();
    const QString texto = valor.toString();
    const int largura = a.value(1).toInt();
    return largura <= texto.size() ? texto : texto.rightJustified(largura, QLatin1Char('0'));
}

// Runs body all or nothing: inside the caller's transaction the caller decides.
void emTransacao(ProcedureContext& c, const std::function<void()>& corpo) {
    if (c.inTransaction()) {
        corpo();
        return;
    }
    c.execute(QStringLiteral("BEGIN TRANSACTION"));
    try {
        corpo();
        c.execute(QStringLiteral("COMMIT TRANSACTION"));
    } catch (...) {
        if (c.inTransaction())
            c.execute(QStringLiteral("ROLLBACK TRANSACTION"));
        throw;
    }
}

ProcResult exportarContratos(ProcedureContext& c, QList<ProcParam>&) {
    const QList<QVariantList> contratos =
        linhasDe(c, QStringLiteral("SELECT CDCLI, CDCONTRATO FROM FATCONTRATO WHERE "
                                   "CDEMPRESAFATURAMENTO = 1 AND ISNULL(FLEXPORTADO, 0) = 0 "
                                   "ORDER BY CDCONTRATO"));
    for (const QVariantList& k : contratos) {
        const Params p{{QStringLiteral("CDCLI"), k.value(0)},
                       {QStringLiteral("CDCONTRATO"), k.value(1)}};
        ExportaContratoParaERP(
            {[&](const QString& sql) { c.execute(sql, p); },
             [&](const std::function<void()>& corpo) { emTransacao(c, corpo); }});
    }
    return ProcResult{};
}

ProcResult atualizarClientes(ProcedureContext& c, QList<ProcParam>&) {
    const QList<QVariantList> empresas =
        linhasDe(c, QStringLiteral("SELECT CDEMPRESAFATURAMENTO FROM FATEMPRESAFATURAMENTO ORDER "
                                   "BY CDEMPRESAFATURAMENTO"));
    for (const QVariantList& e : empresas) {
        const QString tabela = TabelaClientesERP(e.value(0).toInt());
        if (tabela.isEmpty())
            continue;
        const QString nome = NomeTabelaERP(tabela);
        const QList<QVariantList> clientes = linhasDe(
            c,
            QStringLiteral("SELECT DISTINCT C.CDCLI, P.DSNOME, P.NRCGCCPF FROM FATCONTRATO C "
                           "INNER JOIN CADASTROPFJ P ON P.CDPFJ = C.CDCLI WHERE "
                           "C.CDEMPRESAFATURAMENTO = :E AND ISNULL(P.NRCGCCPF, '') <> '' "
                           "ORDER BY C.CDCLI"),
            {{QStringLiteral("E"), e.value(0)}});
        for (const QVariantList& k : clientes) {
            const Params p{{QStringLiteral("COD"), k.value(0)},
                           {QStringLiteral("NOME"), k.value(1)},
                           {QStringLiteral("CGC"), k.value(2)}};
            const ExecResult r = c.execute(
                QStringLiteral("UPDATE %1 SET A1_NOME = :NOME WHERE A1_CGC = :CGC").arg(nome), p);
            if (r.rowsAffected < 1)
                c.execute(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) "
                                         "VALUES (DBO.F_FORMATA_ZEROS_ESQUERDA(:COD, 6), :NOME, "
                                         ":CGC, ' ')")
                              .arg(nome),
                          p);
        }
    }
    return ProcResult{};
}

}  // namespace

void registerErpFunctions(FunctionRegistry& registry) {
    registry.add(QStringLiteral("F_FORMATA_ZEROS_ESQUERDA"), 2, zerosEsquerda);
}

void registerErpExportProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATspExportarContratosProtheus"), QStringList{},
                 exportarContratos);
    registry.add(QStringLiteral("FATspIncluirAtualizarClientes"), QStringList{}, atualizarClientes);
}

}  // namespace kdv::db
