/*
 * Decides, mostly from database queries, whether a command or macro may go to a vehicle now, and
 * answers related questions about trips, vehicles and risk rules. The four VerificaTempo checks
 * share one query on the command queue and differ in key column, time column and logging. The
 * permitted-hours check reads the trip's rule, the command's restriction and the current
 * instruction in turn before it asks the operator. Failures are not handled alike: some checks
 * hold the command back or answer false, others let the exception reach the caller.
 */
#include "core/lib/UVerificaEnvio.h"

#include <QList>

#include "core/lib/UConexoes.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

namespace kdv::lib {

namespace {

using data::ConnectionFamily;
using data::DataSet;

// Which queue column a repeat check reads, and how it records a failure of its own.
struct Repeticao {
    const char* chave;
    const char* colunaData;
    const char* rotinaLog;  // nullptr: nothing recorded
    const char* excecao;
};

const Repeticao kComandoEnviado{"cdComando", "dtComando", "VerificaTempoComandoEnviado",
                                "Erro ocorrido ao consultar comandos enviados para o veículo. "
                                "Exceção: "};
const Repeticao kComandoMinutos{"cdComando", "dtComando", nullptr, nullptr};
// Counts from dtEnvio instead of dtComando; a row whose dtEnvio is NULL fails the date comparison
// and is ignored.
const Repeticao kComandoDtEnvio{"cdComando", "dtEnvio", "vrFuncDBV5.VerificaTempoCMDEnvDtEnvio",
                                "Erro ocorrido ao efetuar SELECT na tabela CMDVEIC e VEICULO. "
                                "Exceção: "};
const Repeticao kMacro{"nrMacro", "dtComando", nullptr, nullptr};

// The newest queue row of the monitoring and key within the last 0.1 day decides. A read that
// fails holds the command back (true): the operator has seen the error, and a repeat must not
// go out unnoticed because the queue could not be read.
bool repeticao(const Repeticao& r, int cdMonit, const QVariant& chave, int minutos) {
    const QString coluna = QLatin1String(r.colunaData);
    try {
        DataSet q(ConnectionFamily::Bde, conexaoDb().name());
        const db::Params parametros(
            db::Params{{QStringLiteral("CDMONIT"), cdMonit}, {QStringLiteral("CHAVE"), chave}});
        // DATEDIFF counts minute boundaries, not full minutes: 10:00:59 to 10:10:00 is 10. Column
        // names come from the constant record and are pasted in; the monitoring and the key are
        // bound. The 144-minute limit also caps the caller's minutos, since an older row is not
        // seen at all.
        const QString sql =
            QStringLiteral(
                "SELECT TOP 1 DATEDIFF(MINUTE, C.%1, GETDATE()) AS MINUTOS "
                "FROM CMDVEIC C (NOLOCK) INNER JOIN VEICULO V (NOLOCK) ON V.cdVeic = "
                "C.cdVeic WHERE C.cdMonit = :CDMONIT AND C.%2 = :CHAVE AND C.%1 > "
                "DATEADD(MINUTE, -144, GETDATE()) ORDER BY C.%1 DESC")
                .arg(coluna, QLatin1String(r.chave));
        if (!SelectSQL(q, sql, parametros))
            return true;
        if (q.isEmpty())
            return false;
        return q.fieldByName(QStringLiteral("MINUTOS")).asInteger() <= minutos;
    } catch (const std::exception& e) {
        if (r.rotinaLog)
            InsereLogIntegracao(0, QString::fromUtf8(r.rotinaLog), QString(),
                                QString::fromUtf8(r.excecao) + mensagemErro(e) +
                                    QStringLiteral(". Parametros: cdMonit => ") +
                                    QString::number(cdMonit) + QStringLiteral(" cdComando => ") +
                                    chave.toString(),
                                kAcaoDesenvolvimento);
        return true;
    }
}

// A NULL time becomes 00:00, the value the permitted-hours check reads as not set.
QTime horaDoDia(const QVariant& v) {
    return v.isNull() ? QTime(0, 0) : v.toDateTime().time();
}

QString horaLonga(const QTime& t) {
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// Both ends belong to the interval. For 22:00 to 06:00 the start is later than the end, so 23:30
// passes by n >= s, 03:00 by n <= e, and 12:00 by neither.
bool dentroDoIntervalo(const QTime& s, const QTime& e, const QTime& n) {
    if (s > e)  // crosses midnight
        return n >= s || n <= e;
    return s <= n && n <= e;
}

}  // namespace

bool VerificaTempoComandoEnviado(int cdMonit, int cdComando) {
    return repeticao(kComandoEnviado, cdMonit, cdComando, 10);
}

bool VerificaTempoComandoMinutos(int cdMonit, int cdComando, int minutos) {
    return repeticao(kComandoMinutos, cdMonit, cdComando, minutos);
}

bool VerificaTempoCMDEnvDtEnvio(int cdMonit, int cdComando, int minutos) {
    return repeticao(kComandoDtEnvio, cdMonit, cdComando, minutos);
}

bool VerificaTempoMacroEnviada(const QString& nrMacro, int cdMonit, int minutos) {
    return repeticao(kMacro, cdMonit, nrMacro, minutos);
}

// Works through a chain of early exits: no rule or no hours means Enviar, a query that fails means
// NaoEnviar. The operator is asked only for a restricted command outside the hours, and a Yes
// returns EnviarForaDoHorario, so the caller can tell an overridden send from a normal one.
int VerificaHorarioPermitidoComando(int cdViag, int cdComando) {
    DataSet regra(ConnectionFamily::Ado, conexaoAdoGeral().name());
    const db::Params pRegra{{QStringLiteral("CDVIAG"), cdViag}};
    if (!AdoSelectSQL(
            regra,
            QStringLiteral("SELECT G.cdGerRiscoCli, G.dsNomeRegra, G.dtRodarIni, "
                           "G.dtRodarFim, V.cdMonitViag FROM VIAGEM V (NOLOCK) INNER JOIN "
                           "GerRiscoCli G (NOLOCK) ON G.cdGerRiscoCli = V.cdGerRiscoCli "
                           "WHERE V.cdViag = :CDVIAG"),
            pRegra))
        return NaoEnviar;  // the rule could not be read: the error was shown, nothing goes
    if (regra.isEmpty())
        return Enviar;
    QTime inicio = horaDoDia(regra.fieldByName(QStringLiteral("dtRodarIni")).value());
    QTime fim = horaDoDia(regra.fieldByName(QStringLiteral("dtRodarFim")).value());
    if (inicio == QTime(0, 0) && fim == QTime(0, 0))
        return Enviar;

    DataSet restricao(ConnectionFamily::Ado, conexaoAdoGeral().name());
    const db::Params pRestricao(
        db::Params{{QStringLiteral("CDCOMANDO"), cdComando},
                   {QStringLiteral("CDGERRISCOCLI"),
                    regra.fieldByName(QStringLiteral("cdGerRiscoCli")).value()}});
    if (!AdoSelectSQL(restricao,
                      QStringLiteral("SELECT C.DSCMD FROM CMDREGRANPERMHORARIO R (NOLOCK) INNER "
                                     "JOIN CMD C (NOLOCK) ON C.CDCOMANDO = R.CDCOMANDO WHERE "
                                     "R.CDCOMANDO = :CDCOMANDO AND R.CDGERRISCOCLI = "
                                     ":CDGERRISCOCLI"),
                      pRestricao))
        return NaoEnviar;
    // Only noted here and used at the end: the instruction is read for unrestricted commands too,
    // so a failed instruction query gives NaoEnviar for them as well.
    const bool restrito = !restricao.isEmpty();

    // Read once, so the window test and the instruction query judge the same moment.
    const QDateTime agora = AgoraNoServidor();
    if (inicio == QTime(0, 0) || fim == QTime(0, 0))
        return Enviar;
    bool fora = !dentroDoIntervalo(inicio, fim, agora.time());
    QString motivo = QStringLiteral("conforme informado na Regra de GR da AE (") +
                     regra.fieldByName(QStringLiteral("dsNomeRegra")).asString() +
                     QStringLiteral("),");
    // The instruction is looked up only when the rule's hours hold the moment. One in force now
    // sets fora and replaces the reason and the hours quoted in the question.
    if (!fora) {
        DataSet instrucao(ConnectionFamily::Ado, conexaoAdoGeral().name());
        // The moment is bound as text in the form that CONVERT style 120 expects, so the server's
        // language and date order do not affect how it is read.
        const db::Params pInstrucao(db::Params{
            {QStringLiteral("CDMONIT"), regra.fieldByName(QStringLiteral("cdMonitViag")).value()},
            {QStringLiteral("AGORA"), agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        if (!AdoSelectSQL(instrucao,
                          QStringLiteral("SELECT dtRodarIni, dtRodarFim FROM MONITORACAO "
                                         "(NOLOCK) WHERE CDMONIT = :CDMONIT AND dtRodarIni <= "
                                         "CONVERT(DATETIME, :AGORA, 120) AND dtRodarFim >= "
                                         "CONVERT(DATETIME, :AGORA, 120)"),
                          pInstrucao))
            return NaoEnviar;
        if (!instrucao.isEmpty()) {
            fora = true;
            motivo = QStringLiteral("conforme informado na Instrução vigente,");
            inicio = horaDoDia(instrucao.fieldByName(QStringLiteral("dtRodarIni")).value());
            fim = horaDoDia(instrucao.fieldByName(QStringLiteral("dtRodarFim")).value());
        }
    }
    if (!fora || !restrito)
        return Enviar;
    const ui::MsgButton resposta = ui::showMessage(
        ui::MsgIcon::Question, QStringLiteral("Confirmação"),
        QStringLiteral("O comando ") + restricao.fieldByName(QStringLiteral("DSCMD")).asString() +
            QStringLiteral(" está selecionado para NÃO ") +
            QStringLiteral("SER ENVIADO FORA do intervalo permitido para rodar, ") + motivo +
            QStringLiteral(" entre ") + horaLonga(inicio) + QStringLiteral(" e ") + horaLonga(fim) +
            QStringLiteral("h. ") + QStringLiteral("Deseja enviar mesmo assim?"),
        ui::MsgButton::Yes | ui::MsgButton::No);
    return resposta == ui::MsgButton::Yes ? EnviarForaDoHorario : NaoEnviar;
}

// Asks only when running trips use the rule: those in situation 1 that have started, have not
// ended and were planned to start less than 60 days ago. A trip with no planned start fails that
// comparison and is not counted.
bool ConfirmaAlteracaoRegraGR(const QString& cdGerRiscoCli) {
    try {
        const db::ExecResult r = conexaoAdoGeral().execute(
            QStringLiteral("SELECT COUNT(*) AS QTDE FROM VIAGEM (NOLOCK) WHERE cdGerRiscoCli = "
                           ":CDGERRISCOCLI AND flsituacao = 1 AND dtini IS NOT NULL AND dtfim IS "
                           "NULL AND dtPrevIni > DATEADD(DAY, -60, GETDATE())"),
            db::Params{{QStringLiteral("CDGERRISCOCLI"), cdGerRiscoCli}});
        // value(0) yields an empty default where a set, row or column is missing, so an empty
        // answer counts as 0 and lets the change through.
        const int qtde = r.resultSets.value(0).rows.value(0).value(0).toInt();
        if (qtde < 1)
            return true;
        return ui::showMessage(
                   ui::MsgIcon::Question, QStringLiteral("Confirmação"),
                   QStringLiteral("Esta regra está vinculada a ") + QString::number(qtde) +
                       QStringLiteral(" ") +
                       QStringLiteral("viagens neste momento e esta alteração pode afetar a "
                                      "atuação sobre as mesmas. ") +
                       QStringLiteral("Será gerado Checkpoint desta ação para todas as "
                                      "monitorações afetadas. ") +
                       QStringLiteral("\r\n") + QStringLiteral("Deseja realmente prosseguir?"),
                   ui::MsgButton::Yes | ui::MsgButton::No, ui::MsgButton::No) == ui::MsgButton::Yes;
    } catch (const std::exception&) {
        // A failed read answers like a No and shows nothing here, so the caller cannot tell the
        // two apart.
        return false;
    }
}

namespace {

// Looks only for a first row in the first result set; the queries select a constant 1 because the
// value is not read. Exceptions pass to the caller.
bool existe(const QString& sql, const db::Params& params) {
    const db::ExecResult r = conexaoDb().execute(sql, params);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

}  // namespace

// Both limits are strict, and an instruction with a NULL dtIni or dtFim is not active, as a
// comparison with NULL is not true.
bool InstrucaoRastAtiva(int cdVeic) {
    return existe(QStringLiteral("SELECT 1 FROM InstrucaoRast (NOLOCK) WHERE cdveic = :CDVEIC AND "
                                 "cdOperacao = 1 AND GETDATE() > dtIni AND GETDATE() < dtFim"),
                  db::Params{{QStringLiteral("CDVEIC"), cdVeic}});
}

// The five minutes slide with the database clock: at 12:00 a macro received at 11:55 still counts,
// one from 11:54 does not.
bool RecebeuMacro9(int cdMonit) {
    return existe(QStringLiteral("SELECT 1 FROM Mensagens (NOLOCK) WHERE cdMonit = :CDMONIT AND "
                                 "cdmacro = 9 AND dtReceb >= DATEADD(MINUTE, -5, GETDATE())"),
                  db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
}

bool VeiculoPossuiAcessorio(const QString& nrPlaca, const QString& cdVeic) {
    QString sql = QStringLiteral(
        "SELECT 1 FROM acessveic A (NOLOCK) INNER JOIN VEICULO V (NOLOCK) ON V.cdveic = A.cdveic "
        "WHERE A.cdtpacess IN (19, 47) AND V.nrPlaca = :NRPLACA");
    db::Params params{{QStringLiteral("NRPLACA"), nrPlaca}};
    // A blank cdVeic leaves the plate alone to identify the vehicle; otherwise both must match the
    // same VEICULO row.
    if (!cdVeic.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND V.cdVeic = :CDVEIC");
        params.set(QStringLiteral("CDVEIC"), cdVeic.trimmed());
    }
    return existe(sql, params);
}

// Looks first at the given trip, if it is in situation 1; a trip found there settles the answer
// even with its flag at 0. Otherwise the monitoring's trips in situation 0 are read and the one
// nearest to now decides.
bool ViagemLogistica(int cdMonit, int cdViag) {
    db::Connection& c = conexaoUnidac();
    if (cdViag >= 1) {
        const db::ExecResult r = c.execute(
            QStringLiteral("SELECT ISNULL(flViagemLogistica, 0) FROM VIAGEM (NOLOCK) WHERE "
                           "cdViag = :CDVIAG AND flSituacao = 1"),
            db::Params{{QStringLiteral("CDVIAG"), cdViag}});
        if (!r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty())
            return r.resultSets.first().rows.first().value(0).toInt() == 1;
    }
    const db::ExecResult r = c.execute(
        QStringLiteral("SELECT ISNULL(V.flViagemLogistica, 0), V.dtPrevIni FROM ViagMonit M "
                       "(NOLOCK) INNER JOIN VIAGEM V (NOLOCK) ON V.cdViag = M.cdViag WHERE "
                       "M.cdMonit = :CDMONIT AND V.flSituacao = 0"),
        db::Params{{QStringLiteral("CDMONIT"), cdMonit}});
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return false;
    // The trip planned nearest to now, before or after; an unplanned one counts as far away.
    const QDateTime agora = AgoraNoServidor();
    const QDateTime longe(QDate(1899, 12, 30), QTime(0, 0));
    const QVariantList* maisProxima = nullptr;
    qint64 menor = 0;
    for (const QVariantList& linha : r.resultSets.first().rows) {
        const QDateTime previsto = linha.value(1).isNull() ? longe : linha.value(1).toDateTime();
        const qint64 distancia = qAbs(previsto.msecsTo(agora));
        // At 12:00, trips planned for 09:00 and 14:00 lie 3 and 2 hours away, so the 14:00 one
        // wins. The strict < keeps the earlier row on a tie, and the first row when no trip has a
        // plan.
        if (!maisProxima || distancia < menor) {
            // Points into r, which must live until the return below.
            maisProxima = &linha;
            menor = distancia;
        }
    }
    return maisProxima->value(0).toInt() == 1;
}

// Both outputs are written only when a vehicle is found; after false they keep the caller's
// values, and false covers an exception too.
bool RetornaNivelSegVeiculo(const QString& cdEmpRastrea, const QString& nrRastr,
                            QString& nrNivelSeg, QString& nrContaEmpRastr) {
    try {
        // If several vehicles match, the descending order puts the highest NrNivelSeg first; SQL
        // Server sorts NULL last there, so the first row carries a level if any row does.
        const db::ExecResult r = conexaoDb().execute(
            QStringLiteral("SELECT NrNivelSeg, nrContaEmpRastr FROM VEICULO (NOLOCK) WHERE "
                           "cdEmpRastrea = :CDEMPRASTREA AND cdEnderRastr = :CDENDERRASTR ORDER "
                           "BY NrNivelSeg DESC"),
            db::Params{{QStringLiteral("CDEMPRASTREA"), cdEmpRastrea.trimmed()},
                       {QStringLiteral("CDENDERRASTR"), nrRastr}});
        if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
            return false;
        const QVariantList& linha = r.resultSets.first().rows.first();
        nrNivelSeg = linha.value(0).toString();
        nrContaEmpRastr = linha.value(1).toString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool EstaNaListaCodigos(int cdEmpRastrea) {
    static const QList<int> codigos;  // nothing in this module fills it
    return codigos.contains(cdEmpRastrea);
}

QDateTime AgoraNoServidor() {
    return DataHoraServidor();
}

}  // namespace kdv::lib
