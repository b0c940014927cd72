#pragma once
// A test's server written in Python (Debian's python3), on the loopback: started with its
// script and arguments by the constructor, it says "PORT <n>" once it listens; the destructor
// closes its standard input, which ends it.

#include <QProcess>
#include <QStringList>

namespace kdv::test {

class ServidorPython {
public:
    ServidorPython(const QString& script, const QStringList& argumentos);
    ~ServidorPython();
    ServidorPython(const ServidorPython&) = delete;
    ServidorPython& operator=(const ServidorPython&) = delete;

    int porta() const { return porta_; }  // 0 when it did not start
    QString erro() const { return erro_; }

private:
    QProcess processo_;
    int porta_ = 0;
    QString erro_;
};

}  // namespace kdv::test
