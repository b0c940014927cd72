#pragma once
// A real SMTP server on the loopback for a test (tests/support/smtp_server.py on Debian's
// python3-aiosmtpd), started by the constructor and stopped by the destructor. Every message it
// accepts is kept in a temporary folder, envelope and data, for the test to look at.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/ServidorPython.h"

namespace kdv::test {

class SmtpTestServer {
public:
    enum class Modo {
        Aceita,  // accepts every recipient but those refused by name
        RecusaTodos,
        Mudo,         // accepts the connection and never answers
        TravaNoDado,  // takes the envelope, then never answers the end of the message
    };

    explicit SmtpTestServer(Modo modo = Modo::Aceita, const QStringList& recusados = {});

    bool iniciado() const { return servidor_.porta() > 0; }
    QString erro() const { return servidor_.erro(); }
    int porta() const { return servidor_.porta(); }
    QString host() const;  // "127.0.0.1:<port>"

    struct Mensagem {
        QString remetente;          // MAIL FROM
        QStringList destinatarios;  // accepted RCPT TO, in order
        QByteArray dados;           // as received, dot-stuffing undone
        // The message as Python's mail parser decodes it: header values (encoded words
        // decoded), the body's character set and text (transfer encoding undone), or why it
        // could not be read.
        QMap<QString, QString> cabecalhosLidos;
        QString charsetLido;
        QString corpoLido;
        QString erroLeitura;
        // A header's value as it stands (continuation lines joined by their line break).
        QByteArray cabecalho(const QByteArray& nome) const;
        QByteArray corpo() const;  // what follows the blank line after the headers
    };
    QList<Mensagem> recebidas() const;

    // A loopback "host:port" on which nothing listens.
    static QString hostSemServidor();

private:
    QTemporaryDir pasta_;
    ServidorPython servidor_;
};

}  // namespace kdv::test
