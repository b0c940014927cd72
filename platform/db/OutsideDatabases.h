#pragma once
// Databases beyond a connection's own that statements name on the embedded engine, each a file
// named after the database in the connection's folder, attached to the handle under its name:
//   - D.dbo.T: a database of the same server; the installation's domains database (TARVELLO) is
//     always one;
//   - [S].[C].dbo.T: the catalog C behind the linked server S, once the installation declares
//     that server and catalog.
// Any other three- or four-part name is an unknown object. Statements themselves still cannot
// attach anything.

#include <QString>

namespace kdv::db {

// The database name the domains database is reached by (TARVELLO.DBO.<table>).
inline const QString kBancoDominiosLigado = QStringLiteral("TARVELLO");

// Declares a linked server with a catalog behind it (names compared without regard to case).
void declareLinkedServer(const QString& server, const QString& catalog);
// Forgets every declared linked server (tests).
void clearLinkedServers();

bool isServerDatabase(const QString& database);
bool isLinkedCatalog(const QString& server, const QString& catalog);

// The schema name under which an outside database is attached: "D", or "S.C" behind a server.
QString outsideSchemaName(const QString& server, const QString& catalog);

}  // namespace kdv::db
