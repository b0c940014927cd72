#pragma once
// Stored procedures and database functions of the embedded engine, implemented in C++.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/Connection.h"

namespace kdv::db {

// What a procedure body may do: run statements on the same database, in the caller's
// transaction.
class ProcedureContext {
public:
    virtual ~ProcedureContext() = default;
    virtual ExecResult execute(const QString& sql, const Params& params = {}) = 0;
    // As execute, the rows of the first result set going to rows as they are read.
    virtual ExecResult executeInto(const QString& sql, const Params& params, RowSink& rows);
    // Whether the caller's transaction is open.
    virtual bool inTransaction() const = 0;

    // Where the caller reads the procedure's first result set (a data set's own rows), until
    // selectResult gave it there; null: into the procedure's answer.
    RowSink* answerRows = nullptr;
};

using Procedure = std::function<ProcResult(ProcedureContext&, QList<ProcParam>&)>;

class ProcedureRegistry {
public:
    static ProcedureRegistry& instance();
    // Names are matched without regard to case; "dbo." and a ";n" group number are ignored.
    void add(const QString& name, Procedure body);
    // With the parameter names in declaration order, so "EXEC name 1, 2" can pass by position.
    // Every parameter must be supplied, except those given a default value (name without "@").
    void add(const QString& name, const QStringList& parameters, Procedure body,
             const QVariantHash& defaults = {});
    QStringList parameters(const QString& name) const;
    QVariantHash defaults(const QString& name) const;
    const Procedure* find(const QString& name) const;
    static QString normalise(const QString& name);
    // Before a call: a declared parameter the caller left out takes its default; one without a
    // default raises the server's error 201.
    void checkArguments(const QString& name, QList<ProcParam>& params) const;

private:
    struct Declaration {
        QString name;  // as declared, without "dbo." or a group number
        QStringList parameters;
        QVariantHash defaults;  // by parameter name, lower-cased
    };
    QHash<QString, Procedure> procedures_;
    QHash<QString, Declaration> declarations_;
};

// The value of a procedure's parameter (name without "@", matched without regard to case);
// found tells whether the caller passed it.
QVariant procParam(const QList<ProcParam>& params, const QString& name, bool* found = nullptr);
// Writes an out parameter back, when the caller passed it.
void setProcOut(QList<ProcParam>& params, const QString& name, const QVariant& value);
// Runs body holding the database's write lock from its first read to its end, so what it read
// cannot change before it writes and two callers never both act on the same state. On its own
// the body runs in a transaction it commits when body returns and rolls back when body raises;
// inside the caller's transaction (which holds the lock already) the caller decides.
ProcResult withWriteLock(ProcedureContext& context, const std::function<ProcResult()>& body);

// Runs a statement on the procedure's database and answers its result sets: the body of a
// procedure that answers with one select. The first result set goes straight to the caller's
// rows when it reads into its own (answerRows); a body that works on the rows before it answers
// runs its select with execute instead.
ProcResult selectResult(ProcedureContext& context, const QString& sql, const Params& params);

}  // namespace kdv::db
