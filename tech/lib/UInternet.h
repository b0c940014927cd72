#pragma once
// Mail that the workstation sends itself, at once, over SMTP (the commands of the technologies
// that take them by e-mail), with the installation's mail settings.

#include <QString>
#include <QStringList>

namespace kdv::tech {

// Settings file keys of the mail settings (the session store holds the file's lines). Hosts are
// "host" or "host:port"; times are whole seconds.
inline const QString kChaveSmtpServidorPadrao = QStringLiteral("SmtpServidorPadrao");
inline const QString kChaveSmtpServidorReserva = QStringLiteral("SmtpServidorReserva");
inline const QString kChaveSmtpTempoConexao = QStringLiteral("SmtpTempoConexao");
inline const QString kChaveSmtpTempoTotal = QStringLiteral("SmtpTempoTotal");

struct ConfiguracaoSmtp {
    QString servidorPadrao;   // used when param_orb has no row
    QString servidorReserva;  // the second try when mailing through the first host fails
    int tempoConexaoMs;
    int tempoTotalMs;
};
ConfiguracaoSmtp ConfiguracaoSmtpInstalacao();

// A time-out setting in whole seconds, as milliseconds: a value that is not a positive whole
// number takes padraoS; one too long for the millisecond count is held at the longest it can
// hold, so the exchange keeps a bound.
int MilissegundosDaConfiguracao(const QString& chave, int padraoS);

// The recipients of a recipient text: cut at every ";" when it holds one, otherwise at every
// ","; each piece trimmed; empty pieces (a trailing ";") left out.
QStringList DestinatariosEmail(const QString& destinatarios);

// Mails the body to the recipients through the host, from the sender, with the subject. False
// when the server took it for no recipient, or an address could break the message's headers;
// every failure, and every recipient the server refused while the others got the mail, appends
// a block to the executable's ".log" file ("Korvid.log").
bool EnviaEmailSMTP(const QString& host, const QString& assunto, const QString& destinatarios,
                    const QString& remetente, const QString& corpo);

}  // namespace kdv::tech
