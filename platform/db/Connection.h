#pragma once
// Named database connections ("db", "AdoDbGeral", "ADOConnectDominio", ...) over the two engines.

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/db/ConnectionData.h"
#include "platform/db/DbError.h"

namespace kdv::db {

struct Column {
    QString name{};
    QString declType{};  // as declared in the table ("datetime", "varchar(40)", ...), may be empty
    QMetaType::Type type = QMetaType::UnknownType;  // the Qt type values come back as
};

struct ResultSet {
    QList<Column> columns;
    QList<QVariantList> rows;
    int columnIndex(const QString& name) const;  // without regard to case; -1 when absent
};

// Where the rows of a result set go as they are read: the caller's own storage (a data set's
// rows, one buffer used again for every read) instead of the lists of an ExecResult.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The list the next row's values go to: empty, or holding one value a column (a buffer used
    // again for every row), whose values are then replaced.
    virtual QVariantList& newRow() = 0;
    // The result set's columns, after its last row (also when it had none); a column without a
    // declared type has the type of its first row's value.
    virtual void columns(const QList<Column>& columns) = 0;
};

// Gives a result set already read to a sink, its rows moved.
void moveRows(ResultSet&& set, RowSink& rows);

struct ExecResult {
    QList<ResultSet> resultSets;  // one per statement of a batch that returned rows
    qint64 rowsAffected = -1;     // of the last statement that changed rows
    QVariant lastInsertId;        // identity of the last insert, when the table has one
    QVariant returnValue;         // of an EXEC'd procedure
};

// What a batch whose first result set went to a sink answered besides those rows: its later
// result sets, the rows it changed, a new key. A read that answered only rows makes no result.
class SinkAnswer {
public:
    // The answer, made now when the batch has not made it yet.
    ExecResult& made() {
        if (!answer_)
            answer_ = std::make_unique<ExecResult>();
        return *answer_;
    }
    operator ExecResult() && { return answer_ ? std::move(*answer_) : ExecResult(); }

private:
    std::unique_ptr<ExecResult> answer_;
};

// Statement parameters: named (":cdOp", matched without regard to case) or positional ("?").
class Params {
public:
    // Most statements name a few values: those are kept in place, without an allocation.
    using Named = QVarLengthArray<std::pair<QString, QVariant>, 4>;

    // One value of a list written in braces, {{name, value}, ...}. The list is a temporary:
    // its texts and values are moved into the parameters, not copied (hence mutable).
    struct NamedValue {
        NamedValue(QString n, QVariant v) : name(std::move(n)), value(std::move(v)) {}
        mutable QString name;
        mutable QVariant value;
    };

    Params() = default;
    Params(std::initializer_list<NamedValue> named);
    Params& set(const QString& name, const QVariant& value);
    Params& add(const QVariant& positional);
    bool isEmpty() const { return named_.isEmpty() && positional_.isEmpty(); }
    // Value of a named parameter; std::nullopt-like: found says whether it was given.
    QVariant value(const QString& name, bool* found = nullptr) const;
    // The named parameter's value in place; null when it was not given.
    const QVariant* find(const QString& name) const;
    const Named& named() const { return named_; }
    const QVariantList& positional() const { return positional_; }

private:
    qsizetype position(const QString& name) const;  // in named_ (the first of a name); -1
    void index();

    Named named_;
    QVariantList positional_;
    // Each case-folded name's position in named_, kept once the list is long enough for a scan
    // to cost more (an IN list of hundreds of codes); empty for a short list.
    QHash<QString, qsizetype> positions_;
};

// A stored-procedure parameter. Names are given without "@" and matched without regard to case.
struct ProcParam {
    enum Direction { In, Out, InOut };
    QString name;
    QVariant value;
    Direction direction = In;
};

struct ProcResult {
    QVariant returnValue;
    QList<ResultSet> resultSets;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual EngineKind kind() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs one statement or a batch (statements separated by ";" or line breaks of SET batches).
    virtual ExecResult execute(const QString& sql, const Params& params) = 0;
    // As execute, but the rows of the batch's first result set go to rows as they are read; the
    // answer holds any later result sets.
    virtual SinkAnswer executeInto(const QString& sql, const Params& params, RowSink& rows);
    // Calls a stored procedure; out and in-out parameters are written back into params.
    virtual ProcResult callProcedure(const QString& name, QList<ProcParam>& params) = 0;
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
};

// A named connection. Windows and helpers name a connection; the installation's connection data
// choose its engine. Raises EngineError on every failure of the engine or the server.
class Connection {
public:
    static Connection& named(const QString& name);  // created on first use, lives for the run
    static bool exists(const QString& name);
    static void closeAll();
    static void removeAll();  // closes and forgets every named connection (tests)

    const QString& name() const { return name_; }

    void setConnectionString(const QString& text);  // closes the connection when it changes
    QString connectionString() const { return data_.toString(); }
    const ConnectionData& data() const { return data_; }
    ConnectionData& data() { return data_; }
    EngineKind kind() const { return data_.engine(); }

    // Run before every connect (may rewrite the data) and after it (session SET batches).
    std::function<void(Connection&)> beforeConnect;
    std::function<void(Connection&)> afterConnect;

    void open();
    void close();
    bool isOpen() const;

    ExecResult execute(const QString& sql, const Params& params = {});
    // The first result set's rows into the caller's storage (see Engine::executeInto).
    SinkAnswer execute(const QString& sql, const Params& params, RowSink& rows);
    ProcResult callProcedure(const QString& name, QList<ProcParam>& params);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    Engine* engine() const { return engine_.get(); }

private:
    explicit Connection(QString name) : name_(std::move(name)) {}
    void ensureOpen();

    QString name_;
    ConnectionData data_;
    std::unique_ptr<Engine> engine_;
};

// Creates the engine for connection data; the SQL Server engine goes through Qt's ODBC driver.
std::unique_ptr<Engine> createEngine(const ConnectionData& data, const QString& connectionName);

}  // namespace kdv::db
