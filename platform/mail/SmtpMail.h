#pragma once
// Plain-text mail over SMTP: one blocking exchange with a mail server through libcurl, the
// program's one way to send mail itself. No authentication and no TLS: the satellite operator's
// mail gateway speaks plain SMTP.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kdv::mail {

struct SmtpMessage {
    QString host;            // "host" or "host:port" (port 25 by default); "[::1]:25" for IPv6
    QString sender;          // envelope sender, and the From and Sender headers
    QStringList recipients;  // envelope recipients, in order, and the To header
    QString subject;
    QString body;  // its lines become the message's lines, whatever ends them
};

// How long the exchange may block its caller, in milliseconds.
struct SmtpLimits {
    int connectMs = 0;  // reaching the server
    int totalMs = 0;    // the whole exchange, connection included
};

struct RecipientRefused {
    QString address;
    QString reply;  // the server's reply to RCPT TO, e.g. "550 5.1.1 unknown user"
};

struct SmtpResult {
    // The server took the message for at least one recipient.
    bool sent = false;
    // Recipients the server refused; the message still went to the others.
    QList<RecipientRefused> refused;
    // The server's last reply line (after the message: its acceptance or refusal).
    QString reply;
    // Why nothing was sent (empty when sent).
    QString error;
};

// Sends the message. Nothing is thrown: failures come back in the result.
SmtpResult sendMail(const SmtpMessage& message, const SmtpLimits& limits);

// An address that can travel in the envelope and the headers as the same bytes and read there as
// one address: not blank, at most 254 characters, printable ASCII only (no control character,
// NUL, tab or DEL, nothing outside ASCII), without blanks, and holding none of the signs that
// split, bracket or comment addresses in a header: < > , ; : ( ) " \.
bool isSafeAddress(const QString& address);
// Why an address cannot travel, in Portuguese for the failure note; empty when it can.
QString addressFault(const QString& address);
// Why a subject or body cannot be sent whole (half of a surrogate pair, which no character set
// carries), in Portuguese; empty when it can.
QString textFault(const QString& text);

// The host and port of a "host[:port]" text; false when the text is not a host name, an IPv4
// address or a bracketed IPv6 address with an optional port from 1 to 65535.
bool parseHost(const QString& text, QString& host, int& port);

// The message as it goes on the wire before the SMTP end-of-data, with CR LF line ends: the
// subject as UTF-8 encoded words, the body in UTF-8, as quoted-printable when it holds a byte
// outside ASCII (or a line too long for SMTP), otherwise as it is.
QByteArray composeMessage(const SmtpMessage& message, const QDateTime& date,
                          const QString& messageId);

// Quoted-printable of the lines (RFC 2045), joined by CR LF, with soft breaks at 76 characters.
QByteArray quotedPrintable(const QList<QByteArray>& lines);
// The text as "Q" encoded words of UTF-8 (RFC 2047), each holding whole characters, folded onto
// continuation lines so that no line passes 76 characters, the first line already holding
// firstLineUsed (the header's name); empty for an empty text.
QByteArray encodedWords(const QString& text, int firstLineUsed);

}  // namespace kdv::mail
