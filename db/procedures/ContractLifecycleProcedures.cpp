// The life cycle of a contract. Each procedure takes the write lock before its first read and
// writes all or nothing.
// - FATspSuspenderContrato (@cdCONTRATO, @CDOP) answers one row CDERRO: 3 when the contract is no
//   longer active; 1 when its customer has a trip in progress; 2 when an invoice of the customer
//   covers a period ending after now; otherwise 0: situation 2, a FATCONTRATOSUSPENSO row of now
//   and the change stamps.
// - FATspReativarContrato (@CDCONTRATO, @CDOP): a contract that is not suspended raises an error;
//   otherwise situation 1 with the stamps.
// - FATspReajustarContratos (@cdcontrato, @anoinicioreajuste, @mesinicioreajuste,
//   @anoindicereajuste, @mesindicereajuste, @cdop) answers one row CODERRO: 2 without an index on
//   the contract; 1 when the index has no value for that year and month
//   (FATINDICECORRECAOVALOR); 3 when the contract was adjusted less than 12 months ago. Otherwise
//   0: from the first day of the start month (month 13 is January of the next year) every item,
//   package service and value band in force then is worth value x (100 + index) / 100, rounded
//   to four decimals half away from zero; percentage items keep their percentage. The replaced
//   values go to FATREAJUSTEHISTORICO, so months before the start are still billed at them; the
//   items record DTREAJUSTE and VLINDICEREAJUSTE; DTPROXREAJUSTE moves one year on and
//   DTULTIMOREAJUSTE takes now.
// - FATspCancelarContrato (@cdContrato, @dtCancelamento, @cdop, @cdMotivoCancelamento): a contract
//   neither active nor suspended raises an error; otherwise it answers one row CDERRO: 1 when the
//   customer has a trip in progress; 2 when an invoice of the customer covers a period ending
//   after the date; 3 when the customer has monitorings not finished. Otherwise 0: situation 3
//   with the date, the operator and the motive's text, and the items, package services and
//   vehicles running past the date end at it.

#include <QDate>

#include "db/procedures/BillingValues.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

using base::Decimal;

constexpr int kErroUsuario = 50000;  // the server's number for an error raised by a procedure

bool existe(ProcedureContext& c, const QString& sql, const Params& p) {
    return !linhasDe(c, sql, p).isEmpty();
}

// The contract's situation and customer; no row for an unknown contract.
QVariantList contrato(ProcedureContext& c, const QVariant& cdContrato) {
    return linhasDe(
               c,
               QStringLiteral("SELECT FLSITUACAO, CDCLI, CDINDICECORRECAO, DTPROXREAJUSTE FROM "
                              "FATCONTRATO WHERE CDCONTRATO = :C"),
               {{QStringLiteral("C"), cdContrato}})
        .value(0);
}

bool viagemEmAndamento(ProcedureContext& c, const QVariant& cliente) {
    return existe(
        c, QStringLiteral("SELECT TOP 1 1 FROM VIAGEM WHERE cdCli = :CLI AND flSituacao = 1"),
        {{QStringLiteral("CLI"), cliente}});
}

bool faturaApos(ProcedureContext& c, const QVariant& cliente, const QVariant& momento) {
    return existe(
        c, QStringLiteral("SELECT TOP 1 1 FROM FATFATURACLI WHERE CDCLI = :CLI AND DTREFFIM > :M"),
        {{QStringLiteral("CLI"), cliente}, {QStringLiteral("M"), momento}});
}

QDateTime agora(ProcedureContext& c) {
    return linhasDe(c, QStringLiteral("SELECT GETDATE()"), {}).value(0).value(0).toDateTime();
}

ProcResult suspender(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cd = procParam(params, QStringLiteral("cdCONTRATO"));
    const QVariant op = procParam(params, QStringLiteral("CDOP"));
    return withWriteLock(c, [&] {
        const QVariantList k = contrato(c, cd);
        if (k.isEmpty() || k.value(0).toInt() != 1)
            return codigoResposta(QStringLiteral("CDERRO"), 3);
        const QVariant cliente = k.value(1);
        const QDateTime momento = agora(c);
        if (viagemEmAndamento(c, cliente))
            return codigoResposta(QStringLiteral("CDERRO"), 1);
        if (faturaApos(c, cliente, momento))
            return codigoResposta(QStringLiteral("CDERRO"), 2);
        const Params p{
            {QStringLiteral("C"), cd}, {QStringLiteral("OP"), op}, {QStringLiteral("M"), momento}};
        c.execute(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 2, DTALTER = :M, CDOPALTER = "
                                 ":OP WHERE CDCONTRATO = :C"),
                  p);
        c.execute(QStringLiteral(
                      "INSERT INTO FATCONTRATOSUSPENSO (CDCONTRATO, DTSUSPENSAO) VALUES (:C, :M)"),
                  p);
        return codigoResposta(QStringLiteral("CDERRO"), 0);
    });
}

ProcResult reativar(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cd = procParam(params, QStringLiteral("CDCONTRATO"));
    const QVariant op = procParam(params, QStringLiteral("CDOP"));
    return withWriteLock(c, [&] {
        const QVariantList k = contrato(c, cd);
        if (k.isEmpty() || k.value(0).toInt() != 2)
            throw EngineError(QStringLiteral("O contrato %1 não está suspenso.").arg(cd.toInt()),
                              kErroUsuario);
        c.execute(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 1, DTALTER = GETDATE(), "
                                 "CDOPALTER = :OP WHERE CDCONTRATO = :C"),
                  {{QStringLiteral("C"), cd}, {QStringLiteral("OP"), op}});
        return ProcResult{};
    });
}

Decimal valorReajustado(const Decimal& valor, const Decimal& indice) {
    // value x (100 + index) / 100 in ten-thousandths: raw x (1,000,000 + index raw) / 1,000,000
    const __int128 produto = __int128(valor.raw()) * (__int128(1000000) + indice.raw());
    const __int128 meio = 500000;
    const __int128 q = produto >= 0 ? (produto + meio) / 1000000 : (produto - meio) / 1000000;
    return Decimal::fromRaw(qint64(q));
}

ProcResult reajustar(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cd = procParam(params, QStringLiteral("cdcontrato"));
    const QVariant op = procParam(params, QStringLiteral("cdop"));
    int anoInicio = procParam(params, QStringLiteral("anoinicioreajuste")).toInt();
    int mesInicio = procParam(params, QStringLiteral("mesinicioreajuste")).toInt();
    const int anoIndice = procParam(params, QStringLiteral("anoindicereajuste")).toInt();
    const int mesIndice = procParam(params, QStringLiteral("mesindicereajuste")).toInt();
    // a reactivation in December asks for month 13: January of the next year
    anoInicio += (mesInicio - 1) / 12;
    mesInicio = (mesInicio - 1) % 12 + 1;
    const QDateTime inicio(QDate(anoInicio, mesInicio, 1), QTime(0, 0));
    return withWriteLock(c, [&] {
        const QVariantList k = contrato(c, cd);
        if (k.isEmpty() || k.value(2).isNull() || k.value(2).toInt() <= 0)
            return codigoResposta(QStringLiteral("CODERRO"), 2);
        const QVariantList indice =
            linhasDe(c,
                     QStringLiteral("SELECT VLINDICE FROM FATINDICECORRECAOVALOR "
                                    "WHERE CDINDICECORRECAO = :I AND VLANO = "
                                    ":A AND VLMES = :M"),
                     {{QStringLiteral("I"), k.value(2)},
                      {QStringLiteral("A"), anoIndice},
                      {QStringLiteral("M"), mesIndice}})
                .value(0);
        if (indice.isEmpty())
            return codigoResposta(QStringLiteral("CODERRO"), 1);
        if (existe(c,
                   QStringLiteral("SELECT 1 FROM FATCONTRATO WHERE CDCONTRATO = :C AND "
                                  "DTULTIMOREAJUSTE > DATEADD(MONTH, -12, GETDATE())"),
                   {{QStringLiteral("C"), cd}}))
            return codigoResposta(QStringLiteral("CODERRO"), 3);
        const Decimal vlIndice = dinheiroDe(indice.value(0));
        const QDateTime momento = agora(c);
        const Params p{{QStringLiteral("C"), cd}, {QStringLiteral("INI"), inicio}};

        // what is in force on the start day or later: (kind, table, key column, key select)
        struct Alvo {
            const char* tipo;
            QString sql;
            QString tabela;
            QString chave;
        };
        const QString emVigor = QStringLiteral("(DTTERMINO IS NULL OR DTTERMINO >= :INI)");
        const QString itens = QStringLiteral(
            "SELECT I.CDITEMCONTRATO FROM FATITEMCONTRATO I LEFT JOIN "
            "FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = "
            "I.CDUNIDADEFATURAMENTO WHERE I.CDCONTRATO = :C AND "
            "ISNULL(U.FLPERMITEITEMPERCENTUAL, 0) = 0 AND (I.DTTERMINO IS NULL OR "
            "I.DTTERMINO >= :INI)");
        const QList<Alvo> alvos = {
            {"I", itens, QStringLiteral("FATITEMCONTRATO"), QStringLiteral("CDITEMCONTRATO")},
            {"P",
             QStringLiteral("SELECT CDITEMCONTRATOPACOTE FROM FATITEMCONTRATOPACOTE WHERE "
                            "CDITEMCONTRATO IN (%1) AND %2")
                 .arg(itens, emVigor),
             QStringLiteral("FATITEMCONTRATOPACOTE"), QStringLiteral("CDITEMCONTRATOPACOTE")},
            {"G",
             QStringLiteral("SELECT CDITEMCONTRATOGRADE FROM FATITEMCONTRATOGRADE WHERE "
                            "CDITEMCONTRATO IN (%1)")
                 .arg(itens),
             QStringLiteral("FATITEMCONTRATOGRADE"), QStringLiteral("CDITEMCONTRATOGRADE")},
        };
        for (const Alvo& a : alvos) {
            const QList<QVariantList> chaves =
                linhasDe(c,
                         QStringLiteral("SELECT %1, VLPRODUTOFATURAMENTO FROM %2 WHERE %1 IN (%3)")
                             .arg(a.chave, a.tabela, a.sql),
                         p);
            for (const QVariantList& l : chaves) {
                if (l.value(1).isNull())
                    continue;
                const Decimal anterior = dinheiroDe(l.value(1));
                const Decimal novo = valorReajustado(anterior, vlIndice);
                const Params q{{QStringLiteral("C"), cd},
                               {QStringLiteral("T"), QString::fromLatin1(a.tipo)},
                               {QStringLiteral("K"), l.value(0)},
                               {QStringLiteral("ANT"), QVariant::fromValue(anterior)},
                               {QStringLiteral("NOVO"), QVariant::fromValue(novo)},
                               {QStringLiteral("IDX"), QVariant::fromValue(vlIndice)},
                               {QStringLiteral("INI"), inicio},
                               {QStringLiteral("M"), momento},
                               {QStringLiteral("OP"), op}};
                c.execute(QStringLiteral(
                              "INSERT INTO FATREAJUSTEHISTORICO (CDCONTRATO, TPREGISTRO, "
                              "CDREGISTRO, VLANTERIOR, VLNOVO, VLINDICE, DTINICIOREAJUSTE, DTINCL, "
                              "CDOPINCL) VALUES (:C, :T, :K, :ANT, :NOVO, :IDX, :INI, :M, :OP)"),
                          q);
                c.execute(QStringLiteral("UPDATE %1 SET VLPRODUTOFATURAMENTO = :NOVO, DTALTER = "
                                         ":M, CDOPALTER = :OP WHERE %2 = :K")
                              .arg(a.tabela, a.chave),
                          q);
                if (QLatin1String(a.tipo) == QLatin1String("I"))
                    c.execute(QStringLiteral("UPDATE FATITEMCONTRATO SET DTREAJUSTE = :INI, "
                                             "VLINDICEREAJUSTE = :IDX WHERE CDITEMCONTRATO = :K"),
                              q);
            }
        }
        c.execute(
            QStringLiteral("UPDATE FATCONTRATO SET DTPROXREAJUSTE = DATEADD(YEAR, 1, "
                           "ISNULL(DTPROXREAJUSTE, :INI)), DTULTIMOREAJUSTE = :M, DTALTER = :M, "
                           "CDOPALTER = :OP WHERE CDCONTRATO = :C"),
            {{QStringLiteral("C"), cd},
             {QStringLiteral("INI"), inicio},
             {QStringLiteral("M"), momento},
             {QStringLiteral("OP"), op}});
        return codigoResposta(QStringLiteral("CODERRO"), 0);
    });
}

// The text kept with a cancellation, by its motive.
QString motivoCancelamento(int motivo) {
    return motivo == 1 ? QStringLiteral("Cancelamento por solicitação/inadimplência")
                       : QStringLiteral("Cancelamento do contrato");
}

ProcResult cancelar(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant cd = procParam(params, QStringLiteral("cdContrato"));
    const QVariant data = procParam(params, QStringLiteral("dtCancelamento"));
    const QVariant op = procParam(params, QStringLiteral("cdop"));
    const int motivo = procParam(params, QStringLiteral("cdMotivoCancelamento")).toInt();
    return withWriteLock(c, [&] {
        const QVariantList k = contrato(c, cd);
        const int situacao = k.value(0).toInt();
        // The window counts every answer but 1, 2 and 3 as a cancellation: a contract closed or
        // cancelled meanwhile is refused with an error instead.
        if (k.isEmpty() || (situacao != 1 && situacao != 2))
            throw EngineError(
                QStringLiteral("O contrato %1 não está ativo nem suspenso.").arg(cd.toInt()),
                kErroUsuario);
        const QVariant cliente = k.value(1);
        if (viagemEmAndamento(c, cliente))
            return codigoResposta(QStringLiteral("CDERRO"), 1);
        if (faturaApos(c, cliente, data))
            return codigoResposta(QStringLiteral("CDERRO"), 2);
        if (existe(c,
                   QStringLiteral("SELECT TOP 1 1 FROM MONITORACAO M INNER JOIN VIAGEM V ON "
                                  "V.cdViag = M.cdViag WHERE V.cdCli = :CLI AND "
                                  "ISNULL(M.flSituacao, 0) <> 4"),
                   {{QStringLiteral("CLI"), cliente}}))
            return codigoResposta(QStringLiteral("CDERRO"), 3);
        const Params p{{QStringLiteral("C"), cd},
                       {QStringLiteral("D"), data},
                       {QStringLiteral("OP"), op},
                       {QStringLiteral("TXT"), motivoCancelamento(motivo)}};
        c.execute(QStringLiteral(
                      "UPDATE FATCONTRATO SET FLSITUACAO = 3, DTCANCELAMENTO = :D, DSCANCELAMENTO "
                      "= :TXT, CDOPCANCELAMENTO = :OP, DTALTER = GETDATE(), CDOPALTER = :OP "
                      "WHERE CDCONTRATO = :C"),
                  p);
        const QString itens =
            QStringLiteral("SELECT CDITEMCONTRATO FROM FATITEMCONTRATO WHERE CDCONTRATO = :C");
        c.execute(QStringLiteral("UPDATE FATITEMCONTRATOPACOTE SET DTTERMINO = :D WHERE "
                                 "CDITEMCONTRATO IN (%1) AND (DTTERMINO IS NULL OR DTTERMINO > :D)")
                      .arg(itens),
                  p);
        c.execute(QStringLiteral("UPDATE FATITEMCONTRATO SET DTTERMINO = :D WHERE CDCONTRATO = :C "
                                 "AND (DTTERMINO IS NULL OR DTTERMINO > :D)"),
                  p);
        c.execute(QStringLiteral("UPDATE FATCONTRATOVEICULO SET DTFIM = :D WHERE CDCONTRATO = :C "
                                 "AND (DTFIM IS NULL OR DTFIM > :D)"),
                  p);
        return codigoResposta(QStringLiteral("CDERRO"), 0);
    });
}

}  // namespace

void registerContractLifecycleProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATspSuspenderContrato"),
                 {QStringLiteral("cdCONTRATO"), QStringLiteral("CDOP")}, suspender);
    registry.add(QStringLiteral("FATspReativarContrato"),
                 {QStringLiteral("CDCONTRATO"), QStringLiteral("CDOP")}, reativar);
    registry.add(QStringLiteral("FATspReajustarContratos"),
                 {QStringLiteral("cdcontrato"), QStringLiteral("anoinicioreajuste"),
                  QStringLiteral("mesinicioreajuste"), QStringLiteral("anoindicereajuste"),
                  QStringLiteral("mesindicereajuste"), QStringLiteral("cdop")},
                 reajustar);
    registry.add(QStringLiteral("FATspCancelarContrato"),
                 {QStringLiteral("cdContrato"), QStringLiteral("dtCancelamento"),
                  QStringLiteral("cdop"), QStringLiteral("cdMotivoCancelamento")},
                 cancelar);
}

}  // namespace kdv::db
