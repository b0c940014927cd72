/*
 * Answers three stored procedures of the embedded database: whether an operator's password has
 * expired, and two checks that a customer's contract covers a billed service. Each handler reads
 * its parameters by name, runs one SELECT through the context and returns a single-row result set.
 * The two contract checks differ only in the column of P they test and in where the date comes
 * from. Both go through servicoEmVigencia, which wraps the SQL condition built by
 * servicoEmVigenciaExiste.
 */
#include "db/procedures/AccessProcedures.h"

#include <QDateTime>

#include "platform/db/StoredDate.h"

namespace kdv::db {

namespace {

// One row: the text the login shows and the answer code (1 expired, 2 notice, 0 valid).
ProcResult expiryAnswer(const QString& text, int code) {
    ResultSet rs;
    rs.columns.append(
        Column{QStringLiteral("DSMENSAGEM"), QStringLiteral("varchar(200)"), QMetaType::QString});
    rs.columns.append(Column{QStringLiteral("FLEXPIRADA"), QStringLiteral("int"), QMetaType::Int});
    rs.rows.append(QVariantList{text, code});
    ProcResult result;
    result.resultSets.append(rs);
    return result;
}

// A password expires a set number of days after its last change (the operator's
// NRDIASVALIDADESENHA; none: never). One never changed under such a rule has expired.
ProcResult verificaExpiracaoSenha(ProcedureContext& context, QList<ProcParam>& params) {
    // DATEDIFF(day) counts midnights crossed, not 24-hour spans: a password changed at 23:50 is
    // one day old ten minutes later. DIAS is NULL when DTALTERSENHA is.
    const ExecResult read = context.execute(
        QStringLiteral("SELECT DATEDIFF(day, DTALTERSENHA, GETDATE()) AS DIAS, "
                       "NRDIASVALIDADESENHA FROM OP WHERE CDOP = :cdOp"),
        Params{{QStringLiteral("cdOp"), procParam(params, QStringLiteral("cdOp"))}});
    if (read.resultSets.isEmpty() || read.resultSets.first().rows.isEmpty())
        return expiryAnswer(QString(), 0);
    const QVariantList row = read.resultSets.first().rows.first();
    // A NULL validity turns into 0 here, so it takes the same exit as a rule of zero days.
    const int validity = row.value(1).toInt();
    if (validity <= 0)
        return expiryAnswer(QString(), 0);
    // Must come before the subtraction: a NULL age would read as 0 days and give a password never
    // changed its full validity.
    if (row.value(0).isNull())
        return expiryAnswer(QStringLiteral("Senha expirada."), 1);
    // With a validity of 30, an age of 24 days leaves 6 and no notice, 25 leaves 5 and gives the
    // notice, and 30 leaves 0, which is expired.
    const int remaining = validity - row.value(0).toInt();
    if (remaining <= 0)
        return expiryAnswer(QStringLiteral("Senha expirada."), 1);
    if (remaining <= kDiasAvisoSenha)
        return expiryAnswer(
            QStringLiteral("Sua senha expira em %1 dia(s). Cadastre uma nova senha de acesso.")
                .arg(remaining),
            2);
    return expiryAnswer(QString(), 0);
}

// Brings the parameter to a date and time before it is bound. NULL passes through, and since no
// comparison with NULL is true, the check then answers 0.
QVariant dateParameter(const QVariant& value) {
    if (value.isNull() || value.typeId() == QMetaType::QDateTime)
        return value;
    // A bare date becomes the start of that day, so an item that begins later the same day is not
    // yet in force.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // Text that does not parse raises SQL Server's own conversion error, number 241, instead of
    // reaching the query.
    const QDateTime parsed = parseStoredDate(value.toString().trimmed());
    if (!parsed.isValid())
        throw EngineError(
            QStringLiteral("Conversion failed when converting date and/or time from character "
                           "string."),
            241);
    return parsed;
}

// One row, one column (named coluna): 1 when the condition of servicoEmVigenciaExiste holds at
// :data, else 0.
ProcResult servicoEmVigencia(ProcedureContext& context, const QString& condicao,
                             const QString& coluna, const Params& p) {
    // condicao and coluna become part of the SQL text, so they must be fixed strings; values
    // travel in p, which has to bind :cdCli, :data and every name condicao uses.
    return selectResult(context,
                        QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END AS %2")
                            .arg(servicoEmVigenciaExiste(QStringLiteral(":cdCli"), condicao,
                                                         QStringLiteral(":data")),
                                 coluna),
                        p);
}

// POSSUIPERMISSAO 1 when an active contract of the customer holds an item, or a package
// service inside one, valid at the date, of a service of the product group.
ProcResult verificaPermissaoServico(ProcedureContext& context, QList<ProcParam>& params) {
    const Params p{
        {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))},
        {QStringLiteral("grupo"), procParam(params, QStringLiteral("cdFatGrupoProduto"))},
        {QStringLiteral("data"), dateParameter(procParam(params, QStringLiteral("dtConsulta")))}};
    return servicoEmVigencia(context, QStringLiteral("P.CDFATGRUPOPRODUTO = :grupo"),
                             QStringLiteral("POSSUIPERMISSAO"), p);
}

// FLSERVICOCONTRATADO 1 when an active contract of the customer holds an item of the billing
// product in force now.
ProcResult verificaServicoContratado(ProcedureContext& context, QList<ProcParam>& params) {
    // The date carries the current time, so an item whose DTTERMINO is today at midnight has
    // already ended.
    const Params p{
        {QStringLiteral("cdCli"), procParam(params, QStringLiteral("cdCli"))},
        {QStringLiteral("produto"), procParam(params, QStringLiteral("cdProdutoFaturamento"))},
        {QStringLiteral("data"), QDateTime::currentDateTime()}};
    // A product found only inside a package counts too, since the condition is tested in both
    // branches.
    return servicoEmVigencia(context, QStringLiteral("P.CDPRODUTOFATURAMENTO = :produto"),
                             QStringLiteral("FLSERVICOCONTRATADO"), p);
}

}  // namespace

QString servicoEmVigenciaExiste(const QString& cliente, const QString& condicao,
                                const QString& data) {
    // Both ends of a period are inclusive and a NULL DTTERMINO leaves it open. In the second
    // branch P is the service inside the package, and both periods must hold: with a package item
    // from 1 January and its service from 1 February, 15 January fails and 15 February passes. The
    // outer parentheses let callers combine the text with other conditions.
    return QStringLiteral(
               "(EXISTS (SELECT 1 FROM FATITEMCONTRATO I "
               "INNER JOIN FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO "
               "INNER JOIN FATPRODUTOFATURAMENTO P "
               "ON P.CDPRODUTOFATURAMENTO = I.CDPRODUTOFATURAMENTO "
               "WHERE C.CDCLI = %1 AND C.FLSITUACAO = 1 AND %2 "
               "AND I.DTVIGENCIA <= %3 AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= %3)) "
               "OR EXISTS (SELECT 1 FROM FATITEMCONTRATOPACOTE K "
               "INNER JOIN FATITEMCONTRATO I ON I.CDITEMCONTRATO = K.CDITEMCONTRATO "
               "INNER JOIN FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO "
               "INNER JOIN FATPRODUTOFATURAMENTO P "
               "ON P.CDPRODUTOFATURAMENTO = K.CDPRODUTOFATURAMENTO "
               "WHERE C.CDCLI = %1 AND C.FLSITUACAO = 1 AND %2 "
               "AND I.DTVIGENCIA <= %3 AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= %3) "
               "AND K.DTVIGENCIA <= %3 AND (K.DTTERMINO IS NULL OR K.DTTERMINO >= %3)))")
        .arg(cliente, condicao, data);
}

void registerAccessProcedures(ProcedureRegistry& registry) {
    // The parameter names given to the registry are the ones the handlers look up with procParam,
    // so a rename must be made in both places.
    registry.add(QStringLiteral("spVerExpSenhaOper"), {QStringLiteral("cdOp")},
                 verificaExpiracaoSenha);
    registry.add(QStringLiteral("FATspVerificaPermissaoServico"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdFatGrupoProduto"),
                  QStringLiteral("dtConsulta")},
                 verificaPermissaoServico);
    registry.add(QStringLiteral("FATspVerificaServicoContratado"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdProdutoFaturamento")},
                 verificaServicoContratado);
}

}  // namespace kdv::db
