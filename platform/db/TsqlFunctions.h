#pragma once
// T-SQL's built-in functions for the embedded engine (GETDATE, DATEADD, CONVERT, LEN, ...).

struct sqlite3;

namespace kdv::db {

void registerTsqlFunctions(sqlite3* db);

}  // namespace kdv::db
