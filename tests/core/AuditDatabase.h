#pragma once
// A fresh embedded database with the program's connections, in a throw-away installation whose
// folder receives the log files.

#include <QStringList>

#include "tests/support/FreshDatabase.h"
#include "tests/support/TempInstallation.h"

namespace kdv::test {

class AuditDatabase : public FreshDatabase {
public:
    const TempInstallation& installation() const { return installation_; }
    // The subject lines of the blocks of a log file of the installation.
    QStringList blockSubjects(const QString& fileName) const;
    // The integration log's rows, in order.
    struct IntegrationRow {
        QString rotina;
        QString acao;
        QString excecao;
    };
    QList<IntegrationRow> integrationRows() const;
    // The monitoring notes (checkpoints), in order, as "cdMonit|CdOp|dsDesc".
    QStringList monitoringNotes() const;
    // The rows of a statement as "a|b|c", "~" for the database NULL.
    QStringList rowTexts(const QString& sql, const db::Params& params = {}) const;
    // Subject and message of each block, in order.
    QList<std::pair<QString, QString>> blocks(const QString& fileName) const;

private:
    TempInstallation installation_;
};

}  // namespace kdv::test
