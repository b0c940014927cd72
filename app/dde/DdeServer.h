#pragma once
// Stand-in for the module's DDE server conversation: a local socket, reachable only by the
// user who runs the program, that takes one macro per connection and answers one line.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace kdv::app {

class DdeServer : public QObject {
    Q_OBJECT
public:
    // Gets the macro's text; returns the answer line: kAnswerDone, kAnswerIgnored for a macro
    // that asks for nothing the program does, or "ERRO: ..." for one it refuses.
    using Handler = std::function<QString(const QString& macro)>;
    static inline const QString kAnswerDone = QStringLiteral("OK");
    static inline const QString kAnswerIgnored = QStringLiteral("IGNORADA");

    DdeServer(const QString& service, const QString& topic, Handler handler,
              QObject* parent = nullptr);
    ~DdeServer() override;

    // Starts listening; false when another running program already serves the name.
    bool listen();
    QString errorString() const { return error_; }

    // The socket for a service and topic, in the user's private runtime folder.
    static QString socketPath(const QString& service, const QString& topic);

    static constexpr int kMaxMacroBytes = 64 * 1024;

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString path_;
    Handler handler_;
    QLocalServer* server_;
    QString error_;
};

}  // namespace kdv::app
