#pragma once
// Runs the command-line conversation client while this process keeps serving.

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

// The client's exit code (-1 when it did not end); its error output goes to *err, its standard
// output to *out.
inline int runDdeClient(const QStringList& args, QString* err = nullptr, QString* out = nullptr) {
    QProcess client;
    client.start(QStringLiteral(KDV_DDE_CLIENT), args);
    if (!client.waitForStarted())
        return -1;
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (client.state() != QProcess::NotRunning)
        loop.exec();
    if (err)
        *err = QString::fromUtf8(client.readAllStandardError()).trimmed();
    if (out)
        *out = QString::fromUtf8(client.readAllStandardOutput());
    QCoreApplication::processEvents();
    return client.state() == QProcess::NotRunning ? client.exitCode() : -1;
}
