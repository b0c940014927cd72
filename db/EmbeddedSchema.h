#pragma once
// The embedded database's schema and demo data, from the scripts of db/schema and db/demo.

#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace kdv::db {

// The kinds of database of an installation: the domain list ("Tarvello"), a domain's own
// database, and the stand-in for the ERP's catalog behind the linked server (a file named after
// the catalog). A script names its kinds in a first line "-- databases: domains, business";
// without one it belongs to the domain's database.
enum class DatabaseKind { Domains, Business, Erp };

struct SqlScript {
    QString name;  // "schema/keys.sql"
    QString text;
};

QList<SqlScript> schemaScripts(DatabaseKind kind);
QList<SqlScript> demoScripts(DatabaseKind kind);

// Runs a script: batches separated by "GO" lines, each batch statements in T-SQL.
void runScript(Engine& engine, const SqlScript& script, const Params& params = {});

// Creates the database file with the schema (and the demo rows when demoParams is given: the
// named values the demo scripts use). The file is written under a temporary name and moved
// into place only when complete. False with a message when it fails.
bool createEmbeddedDatabase(const QString& file, DatabaseKind kind, QString* error = nullptr,
                            const Params* demoParams = nullptr);

// A fingerprint of everything createEmbeddedDatabase would run for the kind (demo included);
// a database holds the one it was built from in the table VersaoEsquema, and a digest of it in
// its file header.
QString schemaFingerprint(DatabaseKind kind, bool withDemo);
QString storedFingerprint(const QString& file);
// Whether the file was built from the fingerprint's scripts: by the header's digest, or by the
// table where the header holds none (a file built before it did).
bool builtFrom(const QString& file, const QString& fingerprint);

}  // namespace kdv::db
