#pragma once
// The SQL Server engine: Qt's ODBC driver (FreeTDS by default), statements passed unchanged.

#include <QString>

#include "platform/db/Connection.h"

namespace kdv::db {

// What the ODBC driver is given: the connection string holds no user and no password, so it
// may be shown or logged; they travel apart and reach the driver only when it connects.
struct OdbcConnectInfo {
    QString connectString;
    QString user;
    QString password;
};

OdbcConnectInfo odbcConnectInfo(const ConnectionData& data);
// An ODBC attribute value, in braces when it holds characters the string syntax reserves.
QString odbcValue(const QString& value);

// The text sent for a statement: an INSERT asks in the same batch for SCOPE_IDENTITY(), the
// statement's own new key (a trigger's insert changes @@IDENTITY, and another batch is another
// scope), as one more result.
QString sqlServerBatch(const QString& statement, bool* asksIdentity);

class SqlServerEngine : public Engine {
public:
    SqlServerEngine(ConnectionData data, const QString& connectionName);
    ~SqlServerEngine() override;

    EngineKind kind() const override { return EngineKind::SqlServer; }
    void open() override;
    void close() override;
    bool isOpen() const override;
    ExecResult execute(const QString& sql, const Params& params) override;
    // Through ODBC's {? = CALL name(...)}: parameters go by position, in declaration order.
    ProcResult callProcedure(const QString& name, QList<ProcParam>& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return inTransaction_; }

private:
    ConnectionData data_;
    QString qtName_;
    bool inTransaction_ = false;
};

}  // namespace kdv::db
