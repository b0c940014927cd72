#pragma once
// Replaces a registered embedded procedure with a scripted body for the life of the object; the
// registered body comes back when the object goes, also when a check failed on the way. The
// script keeps the procedure's parameter defaults.

#include <QString>
#include <QStringList>

#include "platform/db/ProcedureRegistry.h"

namespace kdv::test {

class ScriptedProcedure {
public:
    ScriptedProcedure(const QString& name, const QStringList& parameters, db::Procedure body);
    ~ScriptedProcedure();
    ScriptedProcedure(const ScriptedProcedure&) = delete;
    ScriptedProcedure& operator=(const ScriptedProcedure&) = delete;

private:
    QString name_;
    QStringList parameters_;
    QVariantHash defaults_;
    db::Procedure registered_;
};

// The key generator ("BuscaID;1") answers the same value to every draw while the object lives:
// 0 or less is a key that could not be drawn.
class ScriptedKeys {
public:
    explicit ScriptedKeys(int answer);

private:
    ScriptedProcedure procedure_;
};

}  // namespace kdv::test
