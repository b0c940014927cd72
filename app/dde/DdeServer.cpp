#include "app/dde/DdeServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace kdv::app {

DdeServer::DdeServer(const QString& service, const QString& topic, Handler handler, QObject* parent)
    : QObject(parent),
      path_(socketPath(service, topic)),
      handler_(std::move(handler)),
      server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &DdeServer::onNewConnection);
}

DdeServer::~DdeServer() = default;

QString DdeServer::socketPath(const QString& service, const QString& topic) {
    // Qt creates the runtime folder with mode 0700 and refuses one that others can enter.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(dir).filePath(service + QLatin1Char('.') + topic);
}

bool DdeServer::listen() {
    // Listening replaces a socket file of the same name, so a live one is looked for first.
    if (QFileInfo::exists(path_)) {
        QLocalSocket probe;
        probe.connectToServer(path_);
        if (probe.waitForConnected(500)) {
            error_ = QStringLiteral("Outro programa já atende \"%1\".").arg(path_);
            return false;
        }
        // A socket left behind by a program that ended abnormally.
        QLocalServer::removeServer(path_);
    }
    if (server_->listen(path_))
        return true;
    error_ = server_->errorString();
    return false;
}

void DdeServer::onNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void DdeServer::onReadyRead(QLocalSocket* socket) {
    // One macro per connection, ended by a NUL byte; the socket keeps what arrived so far.
    const QByteArray pending = socket->peek(socket->bytesAvailable());
    const qsizetype end = pending.indexOf('\0');
    QString answer;
    if ((end < 0 ? pending.size() : end) > kMaxMacroBytes) {
        answer = QStringLiteral("ERRO: macro longa demais.");
    } else if (end < 0) {
        return;
    } else {
        const QString macro = QString::fromUtf8(socket->read(end + 1).chopped(1));
        answer = handler_(macro);
    }
    socket->write(answer.toUtf8() + '\n');
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace kdv::app
