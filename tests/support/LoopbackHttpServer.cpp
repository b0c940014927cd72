/*
 * Serves one request per connection, driven by socket signals, so the owning thread's event loop
 * must run for anything to be answered. Incoming bytes gather per socket until the blank line that
 * ends the headers. The request is then recorded and passed to the handler, whose response is
 * written before the connection closes. Without a handler the answer is 404.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <QTcpSocket>

namespace kdv::test {

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requestsTo(const QByteArray& prefix) const {
    QList<Request> found;
    for (const Request& r : requests_)
        if (r.target.startsWith(prefix))
            found << r;
    return found;
}

void LoopbackHttpServer::serve(QTcpSocket* socket) {
    // The unfinished part is kept on the socket itself, so connections open at the same time do
    // not mix their bytes.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    // "GET /a?b=1 HTTP/1.1" gives method "GET" and target "/a?b=1"; value() yields an empty array
    // for a missing part.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host")
            request.host = value;
        else if (name == "cookie")
            request.cookie = value;
    }
    // Recorded before the handler runs, so a handler that reads requests() already finds this one
    // there.
    requests_ << request;
    Response response;
    if (handler_)
        response = handler_(request);
    else
        response.status = 404;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) +
                       (response.status == 200 ? " OK" : " Not Found") + "\r\n";
    reply += "Content-Type: " + response.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    reply += "Connection: close\r\n\r\n" + response.body;
    socket->write(reply);
    // Closes only after the pending reply has been written out.
    socket->disconnectFromHost();
}

}  // namespace kdv::test
