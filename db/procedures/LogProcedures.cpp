/*
 * Writes the integration log and the map usage log, and looks up a company code by executable
 * name. A usage entry takes two calls: the opening one answers an idAbertura, which the caller
 * must keep and send back to have the closing time stamped. The procedures share no state but the
 * tables, and a call runs at most one statement.
 */
#include "db/procedures/AuditProcedures.h"

namespace kdv::db {

namespace {

// Builds a one-row, one-column answer typed as int, for a value that does not come from a SELECT.
ResultSet oneValue(const QString& column, const QVariant& value) {
    ResultSet rs;
    rs.columns.append(Column{column, QStringLiteral("int"), QMetaType::Int});
    rs.rows.append(QVariantList{value});
    return rs;
}

const QStringList kParametrosLogIntegracao{
    QStringLiteral("PCDEMPRASTREA"), QStringLiteral("PDSROTINA"), QStringLiteral("PDSREGRA"),
    QStringLiteral("PDSEXCECAO"),    QStringLiteral("PDSACAO"),   QStringLiteral("PDSPROCESSO")};
const QStringList kParametrosUtilizacao{QStringLiteral("acao"), QStringLiteral("qualMapa"),
                                        QStringLiteral("cdOp"), QStringLiteral("modulo"),
                                        QStringLiteral("tela"), QStringLiteral("idAbertura")};

// One row of the integration log; the procedure answers nothing.
ProcResult insereLogIntegracao(ProcedureContext& context, QList<ProcParam>& params) {
    Params p;
    for (const QString& nome : kParametrosLogIntegracao)
        p.set(nome, procParam(params, nome));
    // A missing company code is stored as 0, while the other arguments go in as given, null
    // included. The time is the server's.
    context.execute(
        QStringLiteral("INSERT INTO LogIntegracao (cdEmpRastrea, dsRotina, dsRegra, dsExcecao, "
                       "dsAcao, dsProcesso, dtLog) VALUES (ISNULL(:PCDEMPRASTREA, 0), :PDSROTINA, "
                       ":PDSREGRA, :PDSEXCECAO, :PDSACAO, :PDSPROCESSO, GETDATE())"),
        p);
    return {};
}

// The tracking company an executable of the suite works for, as text; no row when unknown.
ProcResult recuperaCodigoEmpresa(ProcedureContext& context, QList<ProcParam>& params) {
    const QVariant executavel = procParam(params, QStringLiteral("dsExecutavel"));
    return selectResult(
        context,
        QStringLiteral("SELECT CONVERT(VARCHAR(20), cdEmpRastrea) AS CDEMPRASTREA "
                       "FROM ExecutavelEmpRastrea WHERE dsExecutavel = :dsExecutavel"),
        Params{{QStringLiteral("dsExecutavel"), executavel}});
}

// "A" opens a usage row and answers its identifier; anything else closes the row it names.
ProcResult geraLogUtilizacao(ProcedureContext& context, QList<ProcParam>& params) {
    const QString acao = procParam(params, QStringLiteral("acao")).toString();
    Params p;
    // Takes qualMapa, cdOp, modulo and tela, skipping acao at the front and idAbertura at the end;
    // reordering kParametrosUtilizacao would change what is bound here.
    for (const QString& nome : kParametrosUtilizacao.mid(1, 4))
        p.set(nome, procParam(params, nome));
    const QVariant id = procParam(params, QStringLiteral("idAbertura"));
    ProcResult result;
    // Either case of the letter opens a row; the new identifier is generated by the database.
    if (acao.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0) {
        const ExecResult ins = context.execute(
            QStringLiteral("INSERT INTO LogUtilizacaoMapa (flQualMapa, cdOp, dsModulo, dsTela, "
                           "dtAbertura) VALUES (:qualMapa, :cdOp, :modulo, :tela, GETDATE())"),
            p);
        result.resultSets.append(oneValue(QStringLiteral("idAbertura"), ins.lastInsertId));
        return result;
    }
    // Closing without an identifier changes nothing and answers no result set.
    if (id.isNull())
        return result;
    context.execute(QStringLiteral("UPDATE LogUtilizacaoMapa SET dtFechamento = GETDATE() "
                                   "WHERE idAbertura = :idAbertura"),
                    Params{{QStringLiteral("idAbertura"), id}});
    // The identifier given is echoed without checking that a row was updated, so it does not prove
    // that the entry existed.
    result.resultSets.append(oneValue(QStringLiteral("idAbertura"), id));
    return result;
}

}  // namespace

// PDSPROCESSO is the one argument here with a default, null, which is then stored as the process.
void registerLogProcedures(ProcedureRegistry& registry) {
    // the first form of the caller leaves the process out
    registry.add(QStringLiteral("INTEGRASPINSERELOGINTEGRACAO"), kParametrosLogIntegracao,
                 insereLogIntegracao, {{QStringLiteral("PDSPROCESSO"), QVariant()}});
    registry.add(QStringLiteral("GERSPRecuperaCodigoEmpresaRastreamento"),
                 {QStringLiteral("dsExecutavel")}, recuperaCodigoEmpresa);
    registry.add(QStringLiteral("MapsSPGerarLogUtilizacao"), kParametrosUtilizacao,
                 geraLogUtilizacao);
}

}  // namespace kdv::db
