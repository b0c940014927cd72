#include "tests/core/AuditDatabase.h"

namespace kdv::test {

QStringList AuditDatabase::blockSubjects(const QString& fileName) const {
    const QStringList linhas = QString::fromLatin1(installation_.read(fileName))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList assuntos;
    for (int i = 0; i + 2 < linhas.size(); ++i)
        if (linhas[i].startsWith(QStringLiteral("Data/Hora: ")))
            assuntos << linhas[i + 1];
    return assuntos;
}

}  // namespace kdv::test
