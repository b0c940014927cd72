#pragma once
// A small HTTP server on the loopback for tests that talk to web peers: it records every
// request and answers each with what the test's handler says.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <functional>

namespace kdv::test {

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query, as sent
        QByteArray host;    // the Host header
        QByteArray cookie;  // the Cookie header, empty without one
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "text/plain";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);  // listens on 127.0.0.1
    quint16 port() const { return server_.serverPort(); }
    void setHandler(std::function<Response(const Request&)> handler) {
        handler_ = std::move(handler);
    }
    const QList<Request>& requests() const { return requests_; }
    // The requests whose target starts with the prefix.
    QList<Request> requestsTo(const QByteArray& prefix) const;

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    std::function<Response(const Request&)> handler_;
    QList<Request> requests_;
};

}  // namespace kdv::test
