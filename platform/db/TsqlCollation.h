#pragma once
// SQL Server's text comparison on the embedded engine: the Latin1_General collations (case
// folded for every letter or not, accents kept apart or not, trailing blanks ignored, accented
// letters ordered with their base letter), T-SQL's LIKE, and UPPER/LOWER for every letter.

#include <QString>
#include <QStringView>

struct sqlite3;

namespace kdv::db {

// The SQLite names of the collations. The default one is every text column's, and the one to
// append ("COLLATE <name>") to a comparison or an ORDER BY term of a computed text, which has
// no column collation of its own.
inline constexpr char kDefaultCollation[] = "Latin1_General_CI_AS";
inline constexpr char kCaseSensitiveCollation[] = "Latin1_General_CS_AS";
inline constexpr char kAccentInsensitiveCollation[] = "Latin1_General_CI_AI";

enum class TextCollation { CaseInsensitive, CaseSensitive, AccentInsensitive };

// The SQLite collation standing for a T-SQL collation name (a COLLATE clause); empty when the
// engine has none for it.
QString sqliteCollationName(QStringView tsqlName);

// Compares two UTF-8 texts as the collation orders them: <0, 0 or >0.
int compareTexts(TextCollation collation, const char* a, int aBytes, const char* b, int bBytes);
int compareTexts(TextCollation collation, const QString& a, const QString& b);

// T-SQL's LIKE under the default collation: %, _, [set], [a-f], [^set], an escape character;
// blanks that end the value are ignored, those that end the pattern are not. An escape of other
// than one character is an error: the result is then false and *error says why.
bool likeMatches(const QString& pattern, const QString& value, const QString* escape = nullptr,
                 QString* error = nullptr);

// Puts the collations (under their T-SQL names) and the functions like, upper and lower on the
// handle.
void registerTsqlCollations(sqlite3* db);

}  // namespace kdv::db
