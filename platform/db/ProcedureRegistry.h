#pragma once
// Stored procedures and database functions of the embedded engine, implemented in C++.

#include <QHash>
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace kdv::db {

// What a procedure body may do: run statements on the same database, in the caller's
// transaction.
class ProcedureContext {
public:
    virtual ~ProcedureContext() = default;
    virtual ExecResult execute(const QString& sql, const Params& params = {}) = 0;
};

using Procedure = std::function<ProcResult(ProcedureContext&, QList<ProcParam>&)>;

class ProcedureRegistry {
public:
    static ProcedureRegistry& instance();
    // Names are matched without regard to case; "dbo." and a ";n" group number are ignored.
    void add(const QString& name, Procedure body);
    const Procedure* find(const QString& name) const;
    static QString normalise(const QString& name);

private:
    QHash<QString, Procedure> procedures_;
};

}  // namespace kdv::db
