/*
 * Runs one blocking exchange over a local socket, built on the same path rule as the server, and
 * turns the answer line into a result code.
 */
#include "app/dde/DdeClient.h"

#include <QLocalSocket>

#include "app/dde/DdeServer.h"

namespace kdv::app {

DdeSendResult sendDdeMacro(const QString& service, const QString& topic, const QString& macro,
                           QString* answer, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(DdeServer::socketPath(service, topic));
    if (!socket.waitForConnected(timeoutMs))
        return DdeSendResult::NoServer;
    // The NUL marks the end of the macro; without it the server keeps waiting for more.
    socket.write(macro.toUtf8() + '\0');
    if (!socket.waitForBytesWritten(timeoutMs))
        return DdeSendResult::Timeout;
    // An answer may arrive in pieces, so reading waits for the whole line. Each wait gets the full
    // timeoutMs.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return socket.state() == QLocalSocket::UnconnectedState ? DdeSendResult::NoServer
                                                                    : DdeSendResult::Timeout;
    }
    const QString line = QString::fromUtf8(socket.readLine()).trimmed();
    if (answer)
        *answer = line;
    if (line == DdeServer::kAnswerDone)
        return DdeSendResult::Ok;
    return line == DdeServer::kAnswerIgnored ? DdeSendResult::Ignored : DdeSendResult::Refused;
}

}  // namespace kdv::app
