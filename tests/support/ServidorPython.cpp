/*
 * Launches a Python script as a child process, learns its port from the first line of its output,
 * and on destruction asks it to end before killing it.
 */
#include "tests/support/ServidorPython.h"

namespace kdv::test {

ServidorPython::ServidorPython(const QString& script, const QStringList& argumentos) {
    processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo_.start(QStringLiteral(KDV_PYTHON3), QStringList{script} + argumentos);
    if (!processo_.waitForStarted(10000)) {
        erro_ = processo_.errorString();
        return;
    }
    QByteArray saida;
    // Each chunk that arrives renews the 15 s limit; "PORT 40123\n" then gives 40123.
    while (!saida.contains('\n') && processo_.waitForReadyRead(15000))
        saida += processo_.readAllStandardOutput();
    if (saida.startsWith("PORT "))
        porta_ = saida.mid(5).trimmed().toInt();
    else
        erro_ = QStringLiteral("o servidor de teste não respondeu: ") + QString::fromLatin1(saida);
}

ServidorPython::~ServidorPython() {
    if (processo_.state() == QProcess::NotRunning)
        return;
    // End of input comes first; the kill follows only after 3 s.
    processo_.closeWriteChannel();
    if (!processo_.waitForFinished(3000)) {
        processo_.kill();
        processo_.waitForFinished(3000);
    }
}

}  // namespace kdv::test
