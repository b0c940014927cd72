#pragma once
// TSocketDM: a non-blocking client socket with a pending text. It is created with the other
// data modules; no window of this module connects it.

#include <QObject>
#include <QString>
#include <functional>

namespace kdv::data {

class TSocketDM : public QObject {
    Q_OBJECT
public:
    explicit TSocketDM(QObject* parent = nullptr);
    ~TSocketDM() override;

    int Porta = 0;          // SocketClient's port
    int psTimeout = 1000;   // the second socket component's time-out (ms), unused
    QString TextoPendente;  // sent as soon as the socket connects
    bool Ocupado = false;

    // What the socket does when asked; the events call them.
    std::function<void(const QString&)> envia;
    std::function<void()> fecha;

    void SocketClientConnect();
    void SocketClientWrite();
    // The error is marked handled: nothing reaches the operator.
    void SocketClientError(int& codigoErro);
};

extern TSocketDM* SocketDM;

}  // namespace kdv::data
