#pragma once
// A throw-away installation with an embedded database holding the audit, key and monitoring
// tables, the named connections pointed at it and the embedded procedures registered.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "tests/support/TempInstallation.h"

namespace kdv::test {

class AuditDatabase {
public:
    AuditDatabase();
    ~AuditDatabase();
    const TempInstallation& installation() const { return installation_; }
    // Runs a statement on "db"; the rows of its first result set.
    QList<QVariantList> rows(const QString& sql) const;
    QVariant value(const QString& sql) const;  // first column of the first row
    void exec(const QString& sql) const;
    // Blocks of a log file of the installation: the subject lines.
    QStringList blockSubjects(const QString& fileName) const;

private:
    TempInstallation installation_;
};

}  // namespace kdv::test
