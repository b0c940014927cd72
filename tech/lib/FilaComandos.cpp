/*
 * Builds and runs the INSERT that puts one row in the command queue. The columns set in
 * LinhaCmdVeic become names, placeholders and parameters, the server's clock fills the dates, and
 * the chosen route decides which connection runs the statement and how a failure comes back. An
 * external code that cannot be stored stops the row before any SQL is built.
 */
#include "tech/lib/FilaComandos.h"

#include <QStringList>

#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv::tech {

namespace {

// The optional columns in the row's order; the statement names those that are set.
struct Coluna {
    // Serves both as the column name in the statement and as the parameter name.
    const char* nome;
    LinhaCmdVeic::Coluna LinhaCmdVeic::*membro;
};

constexpr Coluna kColunas[] = {
    {"cdVeic", &LinhaCmdVeic::cdVeic},
    {"CdOp", &LinhaCmdVeic::CdOp},
    {"flsituacao", &LinhaCmdVeic::flsituacao},
    {"dsComando", &LinhaCmdVeic::dsComando},
    {"dsComandoBin", &LinhaCmdVeic::dsComandoBin},
    {"flConfirma", &LinhaCmdVeic::flConfirma},
    {"cdmonit", &LinhaCmdVeic::cdmonit},
    {"cdviag", &LinhaCmdVeic::cdviag},
    {"nrPlacaVeic", &LinhaCmdVeic::nrPlacaVeic},
    {"cdEmpRastrea", &LinhaCmdVeic::cdEmpRastrea},
    {"cdEndRastr", &LinhaCmdVeic::cdEndRastr},
    {"nrNivelOBC", &LinhaCmdVeic::nrNivelOBC},
    {"cdComando", &LinhaCmdVeic::cdComando},
    {"flTipoCmd", &LinhaCmdVeic::flTipoCmd},
    {"nrMacro", &LinhaCmdVeic::nrMacro},
    {"nrVersao", &LinhaCmdVeic::nrVersao},
};

}  // namespace

QVariant NuloInt() {
    // A null that still carries the integer type, so a column can be set to NULL explicitly rather
    // than left out.
    return QVariant(QMetaType(QMetaType::Int));
}

QVariant NuloSeMenorQue1(int valor) {
    return valor < 1 ? NuloInt() : QVariant(valor);
}

bool GravaLinhaCmdVeic(const LinhaCmdVeic& linha, RotaFila rota) {
    // Only a code that is present is tested; a row without one passes, and its idExterno column is
    // left out.
    if (linha.idExterno && !linha.idExterno->gravavel())
        return false;
    QStringList colunas;
    QStringList valores;
    db::Params params;
    // Name, placeholder and value are added together, because the INSERT pairs colunas and valores
    // by position.
    const auto vincula = [&](const QString& nome, const QVariant& valor) {
        colunas << nome;
        valores << QLatin1Char(':') + nome;
        params.set(nome, valor);
    };
    // The test asks whether the column was set, not whether its value is null: a column holding
    // NuloInt() is still written.
    for (const Coluna& c : kColunas)
        if (const LinhaCmdVeic::Coluna& valor = linha.*c.membro)
            vincula(QLatin1String(c.nome), *valor);
    if (linha.idExterno)
        vincula(QStringLiteral("idExterno"), linha.idExterno->valor());
    if (linha.dtComando) {
        vincula(QStringLiteral("dtComando"), *linha.dtComando);
    } else {
        colunas << QStringLiteral("dtComando");
        // GETDATE() goes in as SQL text, since a bound parameter would arrive as a plain string.
        // With only cdVeic set, the values read ":cdVeic, GETDATE(), GETDATE(), GETDATE(),
        // GETDATE()".
        valores << QStringLiteral("GETDATE()");
    }
    colunas << QStringLiteral("dtEnvio") << QStringLiteral("dtIncl") << QStringLiteral("dtAlter");
    valores << QStringLiteral("GETDATE()") << QStringLiteral("GETDATE()")
            << QStringLiteral("GETDATE()");
    const QString sql = QStringLiteral("INSERT INTO CMDVEIC (") +
                        colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    switch (rota) {
        case RotaFila::MantemCaixa:
            lib::conexaoAdoGeral().execute(sql, params);
            // Reached only when execute did not throw; this route reports a failure by exception,
            // not by false.
            return true;
        case RotaFila::DbMaiusculasMostra: {
            data::DataSet q(data::ConnectionFamily::Bde, lib::conexaoDb().name());
            return ExecuteSQL(q, sql, true, params);
        }
        case RotaFila::AdoMaiusculas:
        case RotaFila::AdoMaiusculasMostra:
            // Both ADO routes share the call below and differ only in the show flag.
            break;
    }
    data::DataSet q(data::ConnectionFamily::Ado, lib::conexaoAdoGeral().name());
    return AdoExecuteSQL(q, sql, rota == RotaFila::AdoMaiusculasMostra, params);
}

IdExterno IdExterno::Sorteia() {
    // The draw is not checked here; a result of 0 or less is refused later by GravaLinhaCmdVeic
    // through gravavel().
    return Sorteado(lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdMsgAutoTrac")));
}

}  // namespace kdv::tech
