/*
 * Sends one message over SMTP within the installation's time limits and writes failures to the log
 * file. EnviaEmailSMTP takes the host from its caller, the time-outs from
 * ConfiguracaoSmtpInstalacao and the address list from DestinatariosEmail, then hands everything
 * to mail::sendMail. No state is kept here between calls; the settings are read again for each
 * message.
 */
#include "tech/lib/UInternet.h"

#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UGravaLog.h"
#include "platform/mail/SmtpMail.h"

#include <algorithm>
#include <limits>

namespace kdv::tech {

namespace {

// Used while the installation names no time-out: the operator's window waits for the exchange,
// up to twice per command, so it must never wait without a bound.
constexpr int kTempoConexaoSemAjusteS = 10;
constexpr int kTempoTotalSemAjusteS = 30;

// One block in the executable's ".log" file; a log that cannot be written stops nothing.
void registraFalha(const QString& assunto, const QString& destinatarios, const QString& texto) {
    // LogFileError alone is swallowed, so a log problem does not change the result of the mailing.
    try {
        GravaLogArquivo(
            AppIdentity::instance().logFilePath(QString()),
            QStringLiteral("Assunto:") + assunto + QStringLiteral(" - Para:") + destinatarios,
            texto);
    } catch (const LogFileError&) {
    }
}

}  // namespace

int MilissegundosDaConfiguracao(const QString& chave, int padraoS) {
    bool ok = false;
    const int s = Parametros().value(chave).trimmed().toInt(&ok);
    // Widened to 64 bits before multiplying: "3000000" gives 3000000000 ms, beyond a 32-bit int,
    // and is then held at 2147483647. With padraoS 10, "15" gives 15000, while "0" or "abc" gives
    // 10000.
    const qint64 ms = qint64(ok && s > 0 ? s : padraoS) * 1000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

ConfiguracaoSmtp ConfiguracaoSmtpInstalacao() {
    const NameValueList& p = Parametros();
    // Filled by position, so the order must follow the fields of ConfiguracaoSmtp.
    return {p.value(kChaveSmtpServidorPadrao).trimmed(),
            p.value(kChaveSmtpServidorReserva).trimmed(),
            MilissegundosDaConfiguracao(kChaveSmtpTempoConexao, kTempoConexaoSemAjusteS),
            MilissegundosDaConfiguracao(kChaveSmtpTempoTotal, kTempoTotalSemAjusteS)};
}

QStringList DestinatariosEmail(const QString& destinatarios) {
    // One ";" anywhere makes commas ordinary text: "a,b;c" gives "a,b" and "c", while "a,b" gives
    // two entries.
    const QChar separador = destinatarios.contains(u';') ? u';' : u',';
    QStringList lista;
    for (const QString& peca : destinatarios.split(separador)) {
        const QString endereco = peca.trimmed();
        if (!endereco.isEmpty())
            lista << endereco;
    }
    return lista;
}

bool EnviaEmailSMTP(const QString& host, const QString& assunto, const QString& destinatarios,
                    const QString& remetente, const QString& corpo) {
    const ConfiguracaoSmtp cfg = ConfiguracaoSmtpInstalacao();
    mail::SmtpMessage m;
    m.host = host;
    m.sender = remetente;
    m.recipients = DestinatariosEmail(destinatarios);
    m.subject = assunto;
    m.body = corpo;
    const mail::SmtpResult r = mail::sendMail(m, {cfg.tempoConexaoMs, cfg.tempoTotalMs});
    if (!r.sent) {
        registraFalha(assunto, destinatarios, r.error);
        return false;
    }
    // A partial refusal is logged but still returns true, because the message was sent.
    if (!r.refused.isEmpty()) {
        QStringList recusados;
        for (const mail::RecipientRefused& d : r.refused)
            recusados << d.address + QStringLiteral(" (") + d.reply + QLatin1Char(')');
        registraFalha(assunto, destinatarios,
                      QStringLiteral("Destinatário(s) recusado(s) pelo servidor: ") +
                          recusados.join(QStringLiteral("; ")));
    }
    return true;
}

}  // namespace kdv::tech
