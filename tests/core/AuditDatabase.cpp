/*
 * Reads back log files and log tables as lists that a test can compare. The file readers find
 * blocks in CRLF text by their date line, and the table readers keep the order given by the query.
 */
#include "tests/core/AuditDatabase.h"

namespace kdv::test {

// Empty lines are dropped before matching, so the subject is the next non-empty line after the
// date line.
QStringList AuditDatabase::blockSubjects(const QString& fileName) const {
    const QStringList linhas = QString::fromLatin1(installation_.read(fileName))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList assuntos;
    for (int i = 0; i + 2 < linhas.size(); ++i)
        if (linhas[i].startsWith(QStringLiteral("Data/Hora: ")))
            assuntos << linhas[i + 1];
    return assuntos;
}

QList<AuditDatabase::IntegrationRow> AuditDatabase::integrationRows() const {
    QList<IntegrationRow> lista;
    for (const QVariantList& r : rows(QStringLiteral(
             "SELECT dsRotina, dsAcao, dsExcecao FROM LogIntegracao ORDER BY cdLog")))
        lista << IntegrationRow{r.value(0).toString(), r.value(1).toString(),
                                r.value(2).toString()};
    return lista;
}

QStringList AuditDatabase::monitoringNotes() const {
    QStringList lista;
    for (const QVariantList& r : rows(QStringLiteral(
             "SELECT cdMonit, CdOp, dsDesc FROM MONITCHECKPOINT ORDER BY cdCheckPoint")))
        lista << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString() +
                     QLatin1Char('|') + r.value(2).toString();
    return lista;
}

// NULL is tested before the text conversion, which would make it look like an empty string: (1,
// NULL, '') becomes "1|~|".
QStringList AuditDatabase::rowTexts(const QString& sql, const db::Params& params) const {
    QStringList linhas;
    for (const QVariantList& r : rows(sql, params)) {
        QStringList campos;
        for (const QVariant& v : r)
            campos << (v.isNull() ? QStringLiteral("~") : v.toString());
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

QList<std::pair<QString, QString>> AuditDatabase::blocks(const QString& fileName) const {
    const QStringList linhas =
        QString::fromLatin1(installation_.read(fileName)).split(QStringLiteral("\r\n"));
    QList<std::pair<QString, QString>> lista;
    // From the date line, +1 is the subject, +2 is skipped and +3 starts the message. Empty lines
    // count here, so a final line break can supply the fifth element.
    for (int i = 0; i + 4 < linhas.size(); ++i) {
        if (!linhas[i].startsWith(QStringLiteral("Data/Hora: ")))
            continue;
        QStringList mensagem;
        // The message ends at a line of exactly 52 equals signs, or at the end of the file.
        for (int k = i + 3; k < linhas.size() && linhas[k] != QString(52, u'='); ++k)
            mensagem << linhas[k];
        lista.append({linhas[i + 1], mensagem.join(QStringLiteral("\r\n"))});
    }
    return lista;
}

}  // namespace kdv::test
