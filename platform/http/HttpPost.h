#pragma once
// One HTTP POST exchange through libcurl: the request body sent whole, the answer read whole,
// the connection closed afterwards. The providers' web services speak HTTP 1.0, which Qt's
// network access no longer does. Redirects are followed or not, an HTTP proxy may stand
// between, and the whole exchange is bounded by a time-out.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kdv::http {

struct Proxy {
    QString host;  // empty: no proxy (the environment's proxy variables are never used)
    int port = 80;
    QString user;      // with a user, basic proxy authentication
    QString password;  // never part of an error text
};

struct PostRequest {
    QString url;  // http:// or https://; redirects may lead only to those two
    QByteArray body;
    QByteArray contentType;                        // empty: the request carries no Content-Type
    QList<QPair<QByteArray, QByteArray>> headers;  // further headers (Accept, User-Agent, ...)
    bool followRedirects = true;
    Proxy proxy;
    int timeoutMs = 30000;  // the whole exchange, connection included
};

struct PostResponse {
    bool ok = false;  // an answer came with a status below 300
    int status = 0;   // of the last answer; 0 when none came
    QByteArray body;
    // Why it is not ok, for the operator: a Portuguese text of the transport's failure, or the
    // answer's status line ("HTTP/1.0 404 Not Found"). Empty when ok.
    QString error;
};

// Blocks the calling thread until the exchange ends. Nothing is thrown.
PostResponse post(const PostRequest& request);

// The same exchange on a worker thread while the calling thread's events keep turning (the
// operator's input held back until it ends): windows stay painted and timers run.
PostResponse postWhileEventsTurn(const PostRequest& request);

}  // namespace kdv::http
