// The composition of outgoing mail from values a caller passes (sender, recipients, subject,
// body, the raw input cut at 0xFF bytes, the recipients at ","). Whenever the sender would send
// it: lines end in CR LF only, no line passes 998 characters, the headers are exactly the
// composer's own, each once, in ASCII, whatever a value holds, and the subject's encoded words
// give back the subject whole, each word whole characters, and the "To" header names the
// envelope's recipients, no more.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

#include "platform/mail/SmtpMail.h"

namespace {

void checkLines(const QByteArray& m) {
    if (!m.endsWith("\r\n"))
        std::abort();
    qsizetype start = 0;
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == '\r' && (i + 1 >= m.size() || m[i + 1] != '\n'))
            std::abort();
        if (m[i] == '\n') {
            if (i == 0 || m[i - 1] != '\r' || i - 1 - start > 998)
                std::abort();
            start = i + 1;
        }
    }
}

// The subject decoded word by word from its "Q" encoded words of UTF-8.
QString decodedSubject(const QByteArray& m) {
    const qsizetype start = m.indexOf("\r\nSubject: ") + 11;
    const qsizetype end = m.indexOf("\r\nMessage-ID: ");
    QString subject;
    for (const QByteArray& word : m.mid(start, end - start).split('\n')) {
        const QByteArray w = word.trimmed();
        if (w.isEmpty())
            continue;
        if (!w.startsWith("=?UTF-8?Q?") || !w.endsWith("?=") || w.size() > 75)
            std::abort();
        QByteArray q = w.mid(10, w.size() - 12);
        if (q.contains(' ') || q.contains('?'))
            std::abort();
        q.replace('_', ' ');
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        subject += utf8(QByteArray::fromPercentEncoding(q, '='));
        if (utf8.hasError())
            std::abort();
    }
    return subject;
}

void checkHeaders(const QByteArray& m) {
    static const QSet<QByteArray> own{"Date",         "From",         "Sender",
                                      "To",           "Subject",      "Message-ID",
                                      "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};
    const qsizetype end = m.indexOf("\r\n\r\n");
    if (end < 0)
        std::abort();
    QSet<QByteArray> seen;
    for (const QByteArray& line : m.left(end).split('\n')) {
        for (const char c : line)
            if (c == '\0' || uchar(c) >= 0x80)
                std::abort();
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;  // a folded continuation
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = colon < 0 ? line : line.left(colon);
        if (!own.contains(name) || seen.contains(name))
            std::abort();
        seen.insert(name);
    }
    if (seen != own)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::mail;
    const QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\xff');
    SmtpMessage message;
    message.host = QStringLiteral("127.0.0.1");
    message.sender = QString::fromUtf8(fields.value(0));
    for (const QByteArray& r : fields.value(1).split(','))
        message.recipients << QString::fromUtf8(r);
    message.subject = QString::fromUtf8(fields.value(2));
    message.body = QString::fromUtf8(fields.value(3));
    bool sendable = isSafeAddress(message.sender) && textFault(message.subject).isEmpty() &&
                    textFault(message.body).isEmpty();
    for (const QString& r : message.recipients)
        sendable = sendable && isSafeAddress(r);
    if (!sendable)
        return 0;
    const QByteArray m = composeMessage(
        message, QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC), QStringLiteral("1@kdv"));
    checkLines(m);
    checkHeaders(m);
    if (decodedSubject(m) != message.subject)
        std::abort();
    // one address of the envelope is one address of the "To" header
    const qsizetype to = m.indexOf("\r\nTo: ") + 6;
    QStringList shown;
    for (const QByteArray& a : m.mid(to, m.indexOf("\r\nSubject: ") - to).split(','))
        shown << QString::fromUtf8(a.trimmed());
    if (shown != message.recipients)
        std::abort();
    return 0;
}
