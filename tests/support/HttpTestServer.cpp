/*
 * Drives a separate server process through a temporary folder whose path goes on its command line.
 * responde() stores the answers in answers.json there, and requisicoes() parses the .req files it
 * finds there. The object keeps no copy of either, so each call reads the folder as it is at that
 * moment.
 */
#include "tests/support/HttpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTcpServer>

namespace kdv::test {

namespace {

// The proxy options go together: with an empty user both are left out, even when a password is
// given.
QStringList argumentos(const QString& pasta, const QString& usuario, const QString& senha) {
    QStringList args{QStringLiteral("--folder"), pasta};
    if (!usuario.isEmpty())
        args << QStringLiteral("--proxy-user") << usuario << QStringLiteral("--proxy-password")
             << senha;
    return args;
}

}  // namespace

// pasta_ is declared before servidor_, so the folder exists when its path is taken here and
// outlives the server on destruction.
HttpTestServer::HttpTestServer(const QString& usuarioProxy, const QString& senhaProxy)
    : servidor_(QStringLiteral(KDV_HTTP_SERVER_SCRIPT),
                argumentos(pasta_.path(), usuarioProxy, senhaProxy)) {}

QString HttpTestServer::endereco() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(porta());
}

void HttpTestServer::responde(const QByteArray& caminho, const QList<Resposta>& respostas) {
    const QString arquivo = QDir(pasta_.path()).filePath(QStringLiteral("answers.json"));
    QJsonObject todas;
    QFile atual(arquivo);
    // Starts from the answers already stored, so those of other paths survive; without a file the
    // object is empty.
    if (atual.open(QIODevice::ReadOnly))
        todas = QJsonDocument::fromJson(atual.readAll()).object();
    QJsonArray lista;
    // The body travels as Base64 because JSON text cannot carry arbitrary bytes.
    for (const Resposta& r : respostas)
        lista.append(QJsonObject{
            {QStringLiteral("status"), r.status},
            {QStringLiteral("body"), QString::fromLatin1(r.corpo.toBase64())},
            {QStringLiteral("type"), QString::fromLatin1(r.tipo)},
            {QStringLiteral("delay_ms"), r.atrasoMs},
            {QStringLiteral("silent"), r.muda},
            {QStringLiteral("location"), QString::fromLatin1(r.destino)},
        });
    // Replaces the path's earlier list as a whole; nothing is appended to it.
    todas.insert(QString::fromLatin1(caminho), lista);
    // QSaveFile swaps the new content in only on commit(), so a reader never meets half-written
    // JSON.
    QSaveFile novo(arquivo);
    if (novo.open(QIODevice::WriteOnly)) {
        novo.write(QJsonDocument(todas).toJson());
        novo.commit();
    }
}

QList<HttpTestServer::Requisicao> HttpTestServer::requisicoes() const {
    QList<Requisicao> lista;
    const QDir dir(pasta_.path());
    for (const QString& nome : dir.entryList({QStringLiteral("*.req")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Requisicao r;
        r.bruta = f.readAll();
        const qsizetype fim = r.bruta.indexOf("\r\n\r\n");
        const QList<QByteArray> linhas = r.bruta.left(fim).split('\n');
        r.linha = linhas.value(0).trimmed();
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray l = linhas[i].trimmed();
            // Only the first colon separates: "Host: a:80" gives "Host" and "a:80".
            const qsizetype dois = l.indexOf(':');
            r.cabecalhos.append({l.left(dois).trimmed(), l.mid(dois + 1).trimmed()});
        }
        r.corpo = r.bruta.mid(fim + 4);
        lista << r;
    }
    return lista;
}

// The first header of that name wins; temCabecalho() tells an empty value from an absent header.
QByteArray HttpTestServer::Requisicao::cabecalho(const QByteArray& nome) const {
    for (const auto& [n, v] : cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool HttpTestServer::Requisicao::temCabecalho(const QByteArray& nome) const {
    for (const auto& c : cabecalhos)
        if (c.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString HttpTestServer::enderecoSemServidor() {
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost);
    // The system picked this free port; it must be read before close(), after which serverPort()
    // is 0.
    const quint16 porta = livre.serverPort();
    livre.close();
    return QStringLiteral("http://127.0.0.1:") + QString::number(porta);
}

}  // namespace kdv::test
