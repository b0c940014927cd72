/*
 * Turns a test's choices into command-line options for the SMTP script, then reads back what the
 * script leaves in a shared temporary folder. The constructor passes the folder's path and the
 * mode; recebidas() later rebuilds each message from three files with the same base name. The
 * methods of Mensagem work on the raw bytes alone and need neither the folder nor the server.
 */
#include "tests/support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace kdv::test {

namespace {

QByteArray leArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList argumentos(SmtpTestServer::Modo modo, const QStringList& recusados,
                       const QString& pasta) {
    QStringList args{QStringLiteral("--folder"), pasta};
    if (modo == SmtpTestServer::Modo::RecusaTodos)
        args << QStringLiteral("--refuse-all");
    if (modo == SmtpTestServer::Modo::Mudo)
        args << QStringLiteral("--silent");
    if (modo == SmtpTestServer::Modo::TravaNoDado)
        args << QStringLiteral("--stall-data");
    for (const QString& r : recusados)
        args << QStringLiteral("--refuse") << r;
    return args;
}

}  // namespace

// pasta_ is declared before servidor_ and must stay so: the folder has to exist when its path goes
// into the arguments, and it is removed only after the server has been stopped.
SmtpTestServer::SmtpTestServer(Modo modo, const QStringList& recusados)
    : servidor_(QStringLiteral(KDV_SMTP_SERVER_SCRIPT),
                argumentos(modo, recusados, pasta_.path())) {}

QString SmtpTestServer::host() const {
    return QStringLiteral("127.0.0.1:") + QString::number(porta());
}

QList<SmtpTestServer::Mensagem> SmtpTestServer::recebidas() const {
    QList<Mensagem> lista;
    const QDir dir(pasta_.path());
    for (const QString& env : dir.entryList({QStringLiteral("*.env")}, QDir::Files, QDir::Name)) {
        // The first line is the sender, the rest the recipients: "a\nb\nc\n" gives a, then b and
        // c.
        const QStringList linhas =
            QString::fromUtf8(leArquivo(dir.filePath(env))).split(u'\n', Qt::SkipEmptyParts);
        Mensagem m;
        m.remetente = linhas.value(0);
        m.destinatarios = linhas.mid(1);
        m.dados = leArquivo(dir.filePath(env.chopped(4) + QStringLiteral(".eml")));
        // A missing or malformed file gives an empty object, which leaves the decoded fields
        // empty.
        const QJsonObject lida =
            QJsonDocument::fromJson(
                leArquivo(dir.filePath(env.chopped(4) + QStringLiteral(".json"))))
                .object();
        const QJsonObject cabecalhos = lida.value(QStringLiteral("headers")).toObject();
        for (auto it = cabecalhos.begin(); it != cabecalhos.end(); ++it)
            m.cabecalhosLidos.insert(it.key(), it.value().toString());
        m.charsetLido = lida.value(QStringLiteral("charset")).toString();
        m.corpoLido = lida.value(QStringLiteral("body")).toString();
        m.erroLeitura = lida.value(QStringLiteral("error")).toString();
        lista << m;
    }
    return lista;
}

QByteArray SmtpTestServer::Mensagem::cabecalho(const QByteArray& nome) const {
    const qsizetype fim = dados.indexOf("\r\n\r\n");
    const QList<QByteArray> linhas = dados.left(fim < 0 ? dados.size() : fim).split('\n');
    // Lower case on both sides lets "Subject" find "SUBJECT:", and the colon keeps "To" from
    // matching "Topic:".
    const QByteArray prefixo = nome.toLower() + ':';
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].toLower().startsWith(prefixo))
            continue;
        QByteArray valor = linhas[i].mid(prefixo.size());
        for (qsizetype k = i + 1;
             k < linhas.size() && (linhas[k].startsWith(' ') || linhas[k].startsWith('\t')); ++k)
            valor += '\n' + linhas[k];
        // The split at LF left the CRs in: " a\r\n b" becomes "a\n b".
        valor.replace('\r', QByteArray());
        return valor.trimmed();
    }
    return {};
}

QByteArray SmtpTestServer::Mensagem::corpo() const {
    const qsizetype fim = dados.indexOf("\r\n\r\n");
    return fim < 0 ? QByteArray() : dados.mid(fim + 4);
}

QString SmtpTestServer::hostSemServidor() {
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost);
    // Read before close(), after which the server reports port 0.
    const quint16 porta = livre.serverPort();
    livre.close();
    return QStringLiteral("127.0.0.1:") + QString::number(porta);
}

}  // namespace kdv::test
