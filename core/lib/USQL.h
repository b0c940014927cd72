#pragma once
// The SQL helpers every window and routine runs its ad-hoc statements through: set a data set's
// statement, read or execute it, and turn a failure into a block in the kind's error log, the
// database error box and a False result, catching exactly the error families of each form.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv {

// Select helpers: the statement's letter case is never changed. The BDE forms first adapt it
// for desktop-database aliases (AjustaSQLAccess).
// Values for the statement's placeholders go in params, as they are.
bool SelectSQL(data::DataSet& q, const QString& sql, const db::Params& params = {});
bool SelectSQL(data::DataSet& q, const QString& sql, bool mostraErro,
               const db::Params& params = {});
// The two-argument form catches only database errors: what the provider raises reaches the
// caller unlogged. The three-argument form catches every error.
bool AdoSelectSQL(data::DataSet& q, const QString& sql, const db::Params& params = {});
bool AdoSelectSQL(data::DataSet& q, const QString& sql, bool mostraErro,
                  const db::Params& params = {});

// Execute helpers: the statement and every text parameter value are upper-cased (a-z only)
// before they run; the error log gets the statement as given.
bool ExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params = {});
// Engine errors: logged, shown when mostraErro. Other database errors: shown when mostraErro,
// logged when not.
bool ExecuteSQL(data::DataSet& q, const QString& sql, bool mostraErro,
                const db::Params& params = {});
bool AdoExecuteSQL(data::DataSet& q, const QString& sql, const db::Params& params = {});
bool AdoExecuteSQL(data::DataSet& q, const QString& sql, bool mostraErro,
                   const db::Params& params = {});

// Close the data set and set its statement; callers bind parameters and run it. No catching.
void PreparaSQL(data::DataSet& q, const QString& sql);
void AdoPreparaSQL(data::DataSet& q, const QString& sql);

// On a Microsoft Access alias, the first "%" of a LIKE statement becomes "*". Always True.
bool AjustaSQLAccess(const data::DataSet& q, QString& sql);
// The driver name behind the connection of that name: its "Driver" when the connection data
// give one, else the engine's ("MSSQL", "SQLITE"); empty when no such connection exists.
QString DriverDoAlias(const QString& nomeBanco);

// Search criteria: clause texts with named placeholders, and the values they bind.
struct Criterios {
    QStringList linhas;
    db::Params valores;
};
// " AND " appended to every line but the last.
void JuntaCriterios(QStringList& linhas);
void JuntaCriterios(Criterios& criterios);
// The operator's text inside a LIKE pattern that matches it literally: its "%", "_", "[" and
// "\" escaped with "\", for a clause written "LIKE :X ESCAPE '\'".
QString EscapaLike(const QString& texto);

// The database server's clock ("SELECT GETDATE() " on "db"); the local time read first when
// anything fails.
QDateTime DataHoraServidor();

// The error log files of the helpers, in the log folder.
QString ArquivoLogSQL(const QString& prefixo);  // "SelectSQL_" -> ".../SelectSQL_Korvid.log"

}  // namespace kdv
