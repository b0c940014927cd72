#pragma once
// Splits SQL text into tokens so rewrites never touch string literals, quoted names or comments.

#include <QList>
#include <QString>
#include <QStringView>

namespace kdv::db {

struct SqlToken {
    enum Kind {
        Space,       // white space, line breaks included
        Comment,     // "-- ..." to the line end, or "/* ... */"
        String,      // '...' with '' inside; N'...' too (national flag set)
        Quoted,      // [name] or "name"
        Word,        // identifier or keyword, "@var" and "@@IDENTITY" included
        Number,      // 12, 1.5, 1e3, 0x1F
        Named,       // ":name" parameter
        Positional,  // "?" parameter
        Punct,       // one operator or punctuation sign ("<=", "||", "::" as one token)
    };
    Kind kind = Space;
    int start = 0;
    int length = 0;
    bool national = false;      // N'...'
    bool unterminated = false;  // a literal, name or block comment that runs to the end

    QStringView text(const QString& sql) const { return QStringView(sql).mid(start, length); }
    bool isWord(const QString& sql, QLatin1String word) const {
        return kind == Word && text(sql).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isPunct(const QString& sql, QLatin1String sign) const {
        return kind == Punct && text(sql) == sign;
    }
    bool significant() const { return kind != Space && kind != Comment; }
};

// Tokens of the text, covering it whole. An unterminated literal, name or block comment runs to
// the end of the text and is marked so.
QList<SqlToken> tokenizeSql(const QString& sql);

// The value a string literal token stands for ('' becomes ', the quotes and N removed).
QString sqlStringValue(const QString& sql, const SqlToken& token);
// The name a Word or Quoted token stands for (brackets or quotes removed).
QString sqlIdentifier(const QString& sql, const SqlToken& token);

}  // namespace kdv::db
