#pragma once
// The embedded engine: T-SQL run on a SQLite database file through the compatibility layer.

#include <QHash>
#include <array>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/SessionBook.h"

namespace kdv::db {

class SqliteDatabase;
struct StatementPlan;
struct BatchPlan;

class EmbeddedEngine : public Engine {
public:
    // Unshared: a handle of its own instead of the one every connection to the file shares, as
    // another workstation on the same database has.
    explicit EmbeddedEngine(ConnectionData data, bool shared = true);
    ~EmbeddedEngine() override;

    EngineKind kind() const override { return EngineKind::Embedded; }
    void open() override;
    void close() override;
    bool isOpen() const override { return database_ != nullptr; }
    ExecResult execute(const QString& sql, const Params& params) override;
    SinkAnswer executeInto(const QString& sql, const Params& params, RowSink& rows) override;
    ProcResult callProcedure(const QString& name, QList<ProcParam>& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    // Creates an empty database file (WAL, foreign keys on); false when it cannot.
    static bool createDatabaseFile(const QString& file, QString* error = nullptr);

private:
    // Where a run's answer goes: the caller's result, or a sink's answer, made at its first use.
    struct Answer {
        ExecResult* result = nullptr;
        SinkAnswer* sink = nullptr;
        ExecResult& operator*() const { return result ? *result : sink->made(); }
        ExecResult* operator->() const { return &**this; }
    };
    // rows: where the next result set goes, until one came; null: into the answer.
    void run(const QString& sql, const Params& params, RowSink* rows, const Answer& answer);
    void runStatement(const StatementPlan& plan, const Params& params, const Answer& answer,
                      RowSink*& rows);
    // A statement run while another connection's transaction is open on the handle.
    void runBesideOthers(const StatementPlan& plan, const Params& params, const Answer& answer,
                         RowSink*& rows);
    void runExec(const StatementPlan& plan, const Params& params, const Answer& answer,
                 RowSink*& rows);
    void runSet(const StatementPlan& plan);
    // rows: where the body's select answers; left null when the rows went there.
    ProcResult callProcedure(const QString& name, QList<ProcParam>& params, RowSink*& rows);
    SqliteDatabase& database();

    ConnectionData data_;
    bool shared_ = true;
    std::shared_ptr<SqliteDatabase> database_;
    // The connection's session on the handle: its transaction, row locks and lock time-out.
    Session session_;
    // The session's identity values, as the server keeps them: @@IDENTITY follows every insert
    // into a table with an identity column, SCOPE_IDENTITY() only those of the running batch or
    // procedure (each call to execute is a batch; a procedure's statements share its scope).
    qint64 sessionIdentity_ = 0;
    // The table whose identity column the session's inserts may give values
    // (SET IDENTITY_INSERT table ON); empty for none.
    QString identityInsert_;
    qint64 scopeIdentity_ = 0;
    int procedureDepth_ = 0;
    // The plans of the last few batch texts, without hashing them: a loop runs one text again
    // and again, a window opening a record a dozen texts in turn (its data sets, lists and
    // research list), all of which must fit: texts run in turn in fewer slots all miss.
    struct RecentPlan {
        QString sql;
        std::shared_ptr<const BatchPlan> plan;
    };
    std::array<RecentPlan, 16> recent_;
    size_t lastRecent_ = 0;  // the one found or made last
    size_t nextRecent_ = 0;  // the one to make room next
    // Runs under way (a procedure's or a function's statements run inside another), and the
    // plans they made room of, kept until the outermost one ends: a run reads its plan in place.
    int runDepth_ = 0;
    std::vector<std::shared_ptr<const BatchPlan>> evicted_;
    const std::shared_ptr<const BatchPlan>& planOf(const QString& sql);
    // The data statements of batches compiled against this database's tables, by batch: each
    // compiled at its first run, again after the schema changed.
    struct CompiledBatch {
        std::shared_ptr<const BatchPlan> batch;
        quint64 generation = 0;
        std::vector<std::shared_ptr<const StatementPlan>> statements;
    };
    QHash<const BatchPlan*, std::shared_ptr<CompiledBatch>> compiled_;
    CompiledBatch* lastCompiled_ = nullptr;
    std::shared_ptr<const StatementPlan> compiled(const std::shared_ptr<const BatchPlan>& batch,
                                                  qsizetype index);
    // A text other than the last one: found among the recent ones, or planned now.
    [[gnu::noinline]] const std::shared_ptr<const BatchPlan>& otherPlan(const QString& sql);
};

}  // namespace kdv::db
