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

}  // namespace

SmtpTestServer::SmtpTestServer(Modo modo, const QStringList& recusados) {
    QStringList args{QStringLiteral(KDV_SMTP_SERVER_SCRIPT), QStringLiteral("--folder"),
                     pasta_.path()};
    if (modo == Modo::RecusaTodos)
        args << QStringLiteral("--refuse-all");
    if (modo == Modo::Mudo)
        args << QStringLiteral("--silent");
    if (modo == Modo::TravaNoDado)
        args << QStringLiteral("--stall-data");
    for (const QString& r : recusados)
        args << QStringLiteral("--refuse") << r;
    processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_.start(QStringLiteral(KDV_PYTHON3), args);
    if (!processo_.waitForStarted(10000)) {
        erro_ = processo_.errorString();
        return;
    }
    // The server says its port once it listens.
    QByteArray saida;
    while (!saida.contains('\n') && processo_.waitForReadyRead(15000))
        saida += processo_.readAllStandardOutput();
    if (saida.startsWith("PORT "))
        porta_ = saida.mid(5).trimmed().toInt();
    else
        erro_ =
            QStringLiteral("servidor SMTP de teste não respondeu: ") + QString::fromLatin1(saida);
}

SmtpTestServer::~SmtpTestServer() {
    if (processo_.state() == QProcess::NotRunning)
        return;
    processo_.closeWriteChannel();  // the server ends when its input closes
    if (!processo_.waitForFinished(3000)) {
        processo_.kill();
        processo_.waitForFinished(3000);
    }
}

QString SmtpTestServer::host() const {
    return QStringLiteral("127.0.0.1:") + QString::number(porta_);
}

QList<SmtpTestServer::Mensagem> SmtpTestServer::recebidas() const {
    QList<Mensagem> lista;
    const QDir dir(pasta_.path());
    for (const QString& env : dir.entryList({QStringLiteral("*.env")}, QDir::Files, QDir::Name)) {
        const QStringList linhas =
            QString::fromUtf8(leArquivo(dir.filePath(env))).split(u'\n', Qt::SkipEmptyParts);
        Mensagem m;
        m.remetente = linhas.value(0);
        m.destinatarios = linhas.mid(1);
        m.dados = leArquivo(dir.filePath(env.chopped(4) + QStringLiteral(".eml")));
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
    const QByteArray prefixo = nome.toLower() + ':';
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].toLower().startsWith(prefixo))
            continue;
        QByteArray valor = linhas[i].mid(prefixo.size());
        for (qsizetype k = i + 1;
             k < linhas.size() && (linhas[k].startsWith(' ') || linhas[k].startsWith('\t')); ++k)
            valor += '\n' + linhas[k];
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
    const quint16 porta = livre.serverPort();
    livre.close();
    return QStringLiteral("127.0.0.1:") + QString::number(porta);
}

}  // namespace kdv::test
