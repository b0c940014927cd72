#pragma once
// Another workstation on a test's database: a handle of its own on the same file, so it holds
// its own locks and transactions as a second program on the shared database does. It belongs to
// no named connection and may run on another thread than the one that made it (one thread at a
// time).

#include <QList>
#include <QVariant>
#include <memory>

#include "platform/db/Connection.h"

namespace kdv::test {

class FreshDatabase;

class SecondWorkstation {
public:
    explicit SecondWorkstation(const FreshDatabase& database);
    // On the database of a program connection's data (Connection::connectionString()).
    explicit SecondWorkstation(const QString& connectionString);
    ~SecondWorkstation();
    SecondWorkstation(const SecondWorkstation&) = delete;
    SecondWorkstation& operator=(const SecondWorkstation&) = delete;

    db::ExecResult exec(const QString& sql, const db::Params& params = {});
    // Rows of the first result set; value: its first column of the first row.
    QList<QVariantList> rows(const QString& sql, const db::Params& params = {});
    QVariant value(const QString& sql, const db::Params& params = {});

private:
    std::unique_ptr<db::Engine> engine_;
};

}  // namespace kdv::test
