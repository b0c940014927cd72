#include "platform/mail/SmtpMail.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace kdv::mail {

namespace {

const QByteArray kCrLf("\r\n");
// SMTP's limit on a line of the message, line end excluded.
constexpr int kMaxLinhaSmtp = 998;
constexpr int kMaxEndereco = 254;

void iniciaCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "=XX", appended in place: the encoders run once per byte of a message.
void anexaHex(QByteArray& out, uchar c) {
    static constexpr char kDigitos[] = "0123456789ABCDEF";
    out += '=';
    out += kDigitos[c >> 4];
    out += kDigitos[c & 0xF];
}

// The UTF-8 bytes of one code point.
struct Utf8 {
    uchar bytes[4];
    int tamanho;
    const uchar* begin() const { return bytes; }
    const uchar* end() const { return bytes + tamanho; }
};
Utf8 utf8(char32_t ponto) {
    if (ponto < 0x80)
        return {{uchar(ponto)}, 1};
    if (ponto < 0x800)
        return {{uchar(0xC0 | (ponto >> 6)), uchar(0x80 | (ponto & 0x3F))}, 2};
    if (ponto < 0x10000)
        return {{uchar(0xE0 | (ponto >> 12)), uchar(0x80 | ((ponto >> 6) & 0x3F)),
                 uchar(0x80 | (ponto & 0x3F))},
                3};
    return {{uchar(0xF0 | (ponto >> 18)), uchar(0x80 | ((ponto >> 12) & 0x3F)),
             uchar(0x80 | ((ponto >> 6) & 0x3F)), uchar(0x80 | (ponto & 0x3F))},
            4};
}

// The body's lines, whatever ends them; a text ended by a line break has no empty last line.
QList<QByteArray> linhasDoCorpo(const QString& body) {
    QString texto = body;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (texto.isEmpty())
        return {};
    QStringList partes = texto.split(QLatin1Char('\n'));
    if (texto.endsWith(QLatin1Char('\n')))
        partes.removeLast();
    QList<QByteArray> linhas;
    for (const QString& p : partes)
        linhas << p.toUtf8();
    return linhas;
}

bool precisaCodificar(const QList<QByteArray>& linhas) {
    for (const QByteArray& l : linhas) {
        if (l.size() > kMaxLinhaSmtp)
            return true;
        for (const char c : l)
            if (uchar(c) >= 0x80 || c == '\0')
                return true;
    }
    return false;
}

// The message handed to libcurl piece by piece.
struct Envio {
    QByteArray dados;
    qsizetype lido = 0;
};

size_t leCorpo(char* buffer, size_t size, size_t nitems, void* userdata) {
    auto* envio = static_cast<Envio*>(userdata);
    const qsizetype n =
        std::min<qsizetype>(qsizetype(size * nitems), envio->dados.size() - envio->lido);
    std::memcpy(buffer, envio->dados.constData() + envio->lido, size_t(n));
    envio->lido += n;
    return size_t(n);
}

// The SMTP conversation as libcurl reports it: the commands sent and the reply lines received,
// so each RCPT TO is paired with its reply. libcurl sends one RCPT at a time and waits.
struct Conversa {
    QByteArray recebido;
    QString rcptPendente;
    bool aguardaRcpt = false;
    QList<RecipientRefused> recusados;
    QString ultimaResposta;

    void comando(const QByteArray& texto) {
        for (const QByteArray& linha : texto.split('\n')) {
            if (!linha.trimmed().toUpper().startsWith("RCPT TO:"))
                continue;
            const qsizetype ini = linha.indexOf('<');
            const qsizetype fim = linha.lastIndexOf('>');
            rcptPendente = ini >= 0 && fim > ini
                               ? QString::fromUtf8(linha.mid(ini + 1, fim - ini - 1))
                               : QString::fromUtf8(linha.mid(8).trimmed());
            aguardaRcpt = true;
        }
    }

    void resposta(const QByteArray& trecho) {
        recebido += trecho;
        qsizetype fim;
        while ((fim = recebido.indexOf('\n')) >= 0) {
            const QByteArray linha = recebido.left(fim).trimmed();
            recebido.remove(0, fim + 1);
            // "250-..." continues a reply; "250 ..." (or a bare code) ends it.
            if (linha.size() < 3 || (linha.size() > 3 && linha.at(3) != ' '))
                continue;
            ultimaResposta = QString::fromLatin1(linha);
            if (aguardaRcpt) {
                if (!linha.startsWith('2'))
                    recusados << RecipientRefused{rcptPendente, ultimaResposta};
                aguardaRcpt = false;
            }
        }
    }
};

int depura(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* userdata) {
    auto* conversa = static_cast<Conversa*>(userdata);
    if (tipo == CURLINFO_HEADER_OUT)
        conversa->comando(QByteArray(dados, qsizetype(tamanho)));
    else if (tipo == CURLINFO_HEADER_IN)
        conversa->resposta(QByteArray(dados, qsizetype(tamanho)));
    return 0;  // the message's data is never looked at
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

QString dominioDoRemetente(const QString& sender) {
    static const QRegularExpression dominio(QStringLiteral("^[A-Za-z0-9.-]+$"));
    const QString d = sender.section(QLatin1Char('@'), -1);
    return sender.contains(QLatin1Char('@')) && dominio.match(d).hasMatch()
               ? d
               : QStringLiteral("localhost");
}

}  // namespace

bool isSafeAddress(const QString& address) {
    return addressFault(address).isEmpty();
}

QString addressFault(const QString& address) {
    if (address.trimmed().isEmpty())
        return QStringLiteral("endereço vazio");
    // SMTP's limit on a path, its angle brackets included
    if (address.size() > kMaxEndereco)
        return QStringLiteral("endereço com mais de %1 caracteres").arg(kMaxEndereco);
    for (const QChar c : address) {
        if (c < u' ' || c == u'\x7f')
            return QStringLiteral("caractere de controle %1 no endereço")
                .arg(QStringLiteral("0x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper());
        // the envelope and the headers carry an address as the same ASCII bytes
        if (c > u'\x7e')
            return QStringLiteral("caractere \"%1\" fora do ASCII no endereço").arg(c);
        if (c == u' ')
            return QStringLiteral("espaço no endereço");
        // signs that split or bracket addresses, or open comments and quoted text, in a header
        if (QStringView(u"<>,;:()\"\\").contains(c))
            return QStringLiteral("sinal \"%1\" no endereço").arg(c);
    }
    return {};
}

QString textFault(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return QStringLiteral("metade de um par substituto, U+%1, na posição %2")
                .arg(QString::number(c.unicode(), 16).toUpper())
                .arg(i + 1);
    }
    return {};
}

bool parseHost(const QString& text, QString& host, int& port) {
    static const QRegularExpression forma(QStringLiteral(
        "^([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    host = m.captured(1);
    port = m.captured(2).isEmpty() ? 25 : m.captured(2).toInt();
    return port >= 1 && port <= 65535;
}

QByteArray quotedPrintable(const QList<QByteArray>& lines) {
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += kCrLf;
        const QByteArray& linha = lines[i];
        int coluna = 0;
        for (qsizetype k = 0; k < linha.size(); ++k) {
            const uchar c = uchar(linha[k]);
            const bool ultimo = k + 1 == linha.size();
            // A blank at the end of a line would be lost in transit, so it is encoded too.
            const bool literal =
                (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !ultimo);
            const int largura = literal ? 1 : 3;
            if (coluna + largura > 75) {
                out += "=\r\n";  // soft break: the line goes on
                coluna = 0;
            }
            if (literal)
                out += char(c);
            else
                anexaHex(out, c);
            coluna += largura;
        }
    }
    return out;
}

QByteArray encodedWords(const QString& text, int firstLineUsed) {
    if (text.isEmpty())
        return {};
    const QByteArray inicio("=?UTF-8?Q?");
    const QByteArray fim("?=");
    // A line holding encoded words is at most 76 characters: the first shares its line with the
    // header's name, the others follow the folding blank.
    const qsizetype espaco = 75 - inicio.size() - fim.size();
    const qsizetype primeiro =
        std::min<qsizetype>(espaco, 76 - firstLineUsed - inicio.size() - fim.size());
    QList<QByteArray> palavras{QByteArray()};
    QByteArray peca;
    // A character's bytes stay in one word: a word must decode to whole characters.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype largura =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        char32_t ponto = largura == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                      : char32_t(text[i].unicode());
        if (QChar::isSurrogate(ponto))
            ponto = QChar::ReplacementCharacter;  // half a pair: no character to carry
        peca.resize(0);
        for (const uchar c : utf8(ponto)) {
            const char ch = char(c);
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                (c != 0 && std::strchr("!*+-/", c) != nullptr))
                peca += ch;
            else if (c == ' ')
                peca += '_';
            else
                anexaHex(peca, c);  // CR and LF too: no line break reaches the header
        }
        if (palavras.last().size() + peca.size() > (palavras.size() == 1 ? primeiro : espaco))
            palavras << QByteArray();
        palavras.last() += peca;
        i += largura;
    }
    QByteArray out;
    for (qsizetype i = 0; i < palavras.size(); ++i) {
        if (i > 0)
            out += "\r\n ";
        out += inicio + palavras[i] + fim;
    }
    return out;
}

QByteArray composeMessage(const SmtpMessage& message, const QDateTime& date,
                          const QString& messageId) {
    const QList<QByteArray> linhas = linhasDoCorpo(message.body);
    const bool codifica = precisaCodificar(linhas);
    QByteArray m;
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    m += "From: " + message.sender.toUtf8() + kCrLf;
    m += "Sender: " + message.sender.toUtf8() + kCrLf;
    QList<QByteArray> para;
    for (const QString& r : message.recipients)
        para << r.toUtf8();
    m += "To: " + para.join(",\r\n ") + kCrLf;
    const QByteArray assunto("Subject: ");
    m += assunto + encodedWords(message.subject, int(assunto.size())) + kCrLf;
    m += "Message-ID: <" + messageId.toLatin1() + '>' + kCrLf;
    m += "MIME-Version: 1.0" + kCrLf;
    m += "Content-Type: text/plain; charset=UTF-8" + kCrLf;
    m += QByteArray("Content-Transfer-Encoding: ") + (codifica ? "quoted-printable" : "7bit") +
         kCrLf;
    m += kCrLf;
    if (!linhas.isEmpty())
        m += (codifica ? quotedPrintable(linhas) : linhas.join(kCrLf)) + kCrLf;
    return m;
}

SmtpResult sendMail(const SmtpMessage& message, const SmtpLimits& limits) {
    SmtpResult r;
    QString host;
    int porta = 0;
    if (message.host.trimmed().isEmpty()) {
        r.error = QStringLiteral("Nenhum servidor SMTP informado.");
        return r;
    }
    if (!parseHost(message.host, host, porta)) {
        r.error = QStringLiteral("Servidor SMTP inválido: ") + message.host;
        return r;
    }
    // an address shown in a note with its control characters made visible
    const auto legivel = [](QString a) {
        for (QChar& c : a)
            if (c < u' ' || c == u'\x7f')
                c = u'?';
        return a;
    };
    if (const QString falha = addressFault(message.sender); !falha.isEmpty()) {
        r.error = QStringLiteral("Remetente inválido: ") + legivel(message.sender) +
                  QStringLiteral(" (") + falha + QLatin1Char(')');
        return r;
    }
    if (message.recipients.isEmpty()) {
        r.error = QStringLiteral("Nenhum destinatário informado.");
        return r;
    }
    for (const QString& d : message.recipients) {
        if (const QString falha = addressFault(d); !falha.isEmpty()) {
            r.error = QStringLiteral("Destinatário inválido: ") + legivel(d) +
                      QStringLiteral(" (") + falha + QLatin1Char(')');
            return r;
        }
    }

    if (const QString falha = textFault(message.subject); !falha.isEmpty()) {
        r.error = QStringLiteral("Assunto inválido (") + falha + QLatin1Char(')');
        return r;
    }
    if (const QString falha = textFault(message.body); !falha.isEmpty()) {
        r.error = QStringLiteral("Texto inválido (") + falha + QLatin1Char(')');
        return r;
    }

    iniciaCurl();
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl) {
        r.error = QStringLiteral("Não foi possível iniciar o cliente SMTP.");
        return r;
    }
    curl_slist* lista = nullptr;
    for (const QString& d : message.recipients) {
        curl_slist* l = curl_slist_append(lista, ('<' + d.toUtf8() + '>').constData());
        if (!l) {
            curl_slist_free_all(lista);
            r.error = QStringLiteral("Não foi possível iniciar o cliente SMTP.");
            return r;
        }
        lista = l;
    }
    const std::unique_ptr<curl_slist, LiberaLista> destinatarios(lista);
    Envio envio;
    envio.dados = composeMessage(message, QDateTime::currentDateTime(),
                                 QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                     QLatin1Char('@') + dominioDoRemetente(message.sender));
    Conversa conversa;
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + host.toLatin1() + ':' + QByteArray::number(porta);
    const QByteArray remetente = '<' + message.sender.toUtf8() + '>';

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0, limits.connectMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(std::max(0, limits.totalMs)));
    // libcurl waits for the reply to the end of the message with its own per-reply limit
    // (two minutes), not the whole exchange's: bound it by the same time, in whole seconds.
    if (limits.totalMs > 0)
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         long((qint64(limits.totalMs) + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());
    // A recipient refused among several does not stop the mail to the others.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leCorpo);
    curl_easy_setopt(c, CURLOPT_READDATA, &envio);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(envio.dados.size()));
    // The debug callback is how libcurl shows the replies to each command.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, depura);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode codigo = curl_easy_perform(c);
    r.refused = conversa.recusados;
    r.reply = conversa.ultimaResposta;
    if (codigo == CURLE_OK) {
        r.sent = true;
        return r;
    }
    r.error = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(codigo));
    if (!r.reply.isEmpty() && !r.error.contains(r.reply))
        r.error += QStringLiteral(" (") + r.reply + QLatin1Char(')');
    return r;
}

}  // namespace kdv::mail
