/*
 * Records integration failures in the database and finds which tracking company an executable
 * works for. Both public forms settle the company code first, then hand over to one shared insert
 * on the same connection. Nothing is caught along the way, so a failing company lookup also means
 * that no row is written.
 */
#include "core/lib/ULogIntegracao.h"

#include "core/lib/AppIdentity.h"
#include "core/lib/UConexoes.h"
#include "platform/db/Connection.h"

namespace kdv::lib {

namespace {

void insere(int cdEmpRastrea, const QString& rotina, const QString& regra, const QString& excecao,
            const QString& acao, const QString* processo) {
    QString sql = QStringLiteral(
        " EXEC INTEGRASPINSERELOGINTEGRACAO :PCDEMPRASTREA, :PDSROTINA, :PDSREGRA, :PDSEXCECAO, "
        ":PDSACAO");
    db::Params params{{QStringLiteral("PCDEMPRASTREA"), cdEmpRastrea},
                      {QStringLiteral("PDSROTINA"), rotina},
                      {QStringLiteral("PDSREGRA"), regra},
                      {QStringLiteral("PDSEXCECAO"), excecao},
                      {QStringLiteral("PDSACAO"), acao}};
    // A null pointer leaves the sixth argument out of the call altogether, while an empty process
    // text is still sent as an argument.
    if (processo) {
        sql += QStringLiteral(", :PDSPROCESSO");
        params.set(QStringLiteral("PDSPROCESSO"), *processo);
    }
    sql += QLatin1Char(' ');
    conexaoAdoGeral().execute(sql, params);
}

}  // namespace

void InsereLogIntegracao(int cdEmpRastrea, const QString& rotina, const QString& regra,
                         const QString& excecao, const QString& acao) {
    if (cdEmpRastrea == 0)
        cdEmpRastrea = RecuperaCodigoEmpresaRastreamento();
    insere(cdEmpRastrea, rotina, regra, excecao, acao, nullptr);
}

void InsereLogIntegracao(int cdEmpRastrea, const QString& rotina, const QString& regra,
                         const QString& excecao, const QString& acao, const QString& processo) {
    // A code of 0 with a process given, such as "IMPORTA", is written as 0, with no lookup.
    if (cdEmpRastrea == 0 && processo.trimmed().isEmpty())
        cdEmpRastrea = RecuperaCodigoEmpresaRastreamento();
    insere(cdEmpRastrea, rotina, regra, excecao, acao, &processo);
}

int RecuperaCodigoEmpresaRastreamento(const QString& executavel) {
    const QString nome =
        executavel.trimmed().isEmpty() ? AppIdentity::instance().exeFileName() : executavel;
    const db::ExecResult r = conexaoAdoGeral().execute(
        QStringLiteral("exec GERSPRecuperaCodigoEmpresaRastreamento :dsExecutavel"),
        db::Params{{QStringLiteral("dsExecutavel"), nome}});
    // The first result set that has rows settles the answer; empty ones before it are passed over.
    for (const db::ResultSet& rs : r.resultSets) {
        if (rs.rows.isEmpty())
            continue;
        // An answer without that column is read from its first column, and a text that is no
        // number gives 0.
        const int col = rs.columnIndex(QStringLiteral("CDEMPRASTREA"));
        return rs.rows.first().value(col < 0 ? 0 : col).toString().trimmed().toInt();
    }
    return 0;
}

}  // namespace kdv::lib
