#pragma once
// A data set over a stored procedure: named in, out and in-out parameters, the return value,
// and the first result set as the data set's rows when it is opened.

#include <QList>

#include "platform/data/DataSet.h"

namespace kdv::data {

class StoredProcedure : public DataSet {
    Q_OBJECT
public:
    StoredProcedure(ConnectionFamily family, const QString& connectionName,
                    QObject* parent = nullptr);

    const QString& procedureName() const { return procedureName_; }
    void setProcedureName(const QString& name);

    // Declares a parameter (or replaces its value and direction); names without "@".
    void setParam(const QString& name, const QVariant& value,
                  db::ProcParam::Direction direction = db::ProcParam::In);
    db::ProcParam& paramByName(const QString& name);  // a data-set error when absent
    QVariant paramValue(const QString& name) { return paramByName(name).value; }
    QList<db::ProcParam>& procParams() { return procParams_; }

    // Runs the procedure without opening a cursor; out parameters are written back.
    void execProc();
    QVariant returnValue() const { return returnValue_; }

private:
    db::ResultSet fetch() override;
    db::ProcResult call();
    db::ProcParam* findParam(const QString& name);  // with or without "@", any case

    QString procedureName_;
    QList<db::ProcParam> procParams_;
    QVariant returnValue_;
};

}  // namespace kdv::data
