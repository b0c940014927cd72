#pragma once
// A real HTTP server on the loopback for a test (tests/support/http_server.py), started by the
// constructor and stopped by the destructor. It keeps every request as it came, answers each
// path from the answers the test gives it, and may act as a proxy that demands credentials.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include "tests/support/ServidorPython.h"

namespace kdv::test {

class HttpTestServer {
public:
    struct Resposta {
        int status = 200;
        QByteArray corpo{};
        QByteArray tipo = "text/xml";
        int atrasoMs = 0;      // waits that long before answering
        bool muda = false;     // reads the request and never answers
        QByteArray destino{};  // a Location header (for a redirect)
    };

    struct Requisicao {
        QByteArray bruta;                                 // as received
        QByteArray linha;                                 // the request line
        QList<QPair<QByteArray, QByteArray>> cabecalhos;  // in order, as sent
        QByteArray corpo;
        // A header's value by its name (case ignored); empty when absent.
        QByteArray cabecalho(const QByteArray& nome) const;
        bool temCabecalho(const QByteArray& nome) const;
    };

    // With a proxy user, a request to an absolute address must carry those basic credentials.
    explicit HttpTestServer(const QString& usuarioProxy = {}, const QString& senhaProxy = {});

    bool iniciado() const { return servidor_.porta() > 0; }
    QString erro() const { return servidor_.erro(); }
    int porta() const { return servidor_.porta(); }
    QString endereco() const;  // "http://127.0.0.1:<port>"

    // The answers to the requests for the path, in turn; the last one repeats.
    void responde(const QByteArray& caminho, const QList<Resposta>& respostas);
    QList<Requisicao> requisicoes() const;

    // An address on the loopback where nothing listens.
    static QString enderecoSemServidor();

private:
    QTemporaryDir pasta_;
    ServidorPython servidor_;
};

}  // namespace kdv::test
