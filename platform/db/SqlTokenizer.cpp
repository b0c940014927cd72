/*
 * Cuts SQL text into adjoining tokens in one pass from left to right, so that every character
 * falls in exactly one token. Each branch of the loop moves the index past its token and then
 * records it, and the last branch takes whatever is left as punctuation. Tokens hold offsets and
 * not text, so the functions that read a value or a name back must get the very string that was
 * split. Malformed text raises no error: a literal, name or block comment left open runs to the
 * end and is flagged.
 */
#include "platform/db/SqlTokenizer.h"

namespace kdv::db {

namespace {

// The @ and # signs start a word, so a variable or a temporary table's name stays one token.
// Digits and $ may only follow.
bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
           c == QLatin1Char('#') || c == QLatin1Char('$');
}

// Index just past a literal or name that closes with `close`, a doubled `close` inside it; -1
// when the text ends first.
int skipDelimited(const QString& s, int i, QChar close) {
    // The index must already stand past the opening sign. For 'it''s' it starts at 1, jumps the
    // pair at 3 and 4, and returns 7 for the quote at 6.
    const int n = s.size();
    while (i < n) {
        if (s[i] == close) {
            if (i + 1 < n && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return -1;
}

}  // namespace

QList<SqlToken> tokenizeSql(const QString& s) {
    QList<SqlToken> tokens;
    const int n = s.size();
    int i = 0;
    auto push = [&](SqlToken::Kind kind, int start, int end, bool national = false) {
        tokens.append(SqlToken{kind, start, end - start, national, false});
    };
    // a delimited token; one the text ends inside runs to the end
    auto pushDelimited = [&](SqlToken::Kind kind, int start, int from, QChar close,
                             bool national = false) {
        const int end = skipDelimited(s, from, close);
        // The index must advance even without a closing sign, or the main loop would read the same
        // opening sign forever.
        i = end < 0 ? n : end;
        tokens.append(SqlToken{kind, start, i - start, national, end < 0});
    };
    while (i < n) {
        const QChar c = s[i];
        // At the last character this is a null QChar, which matches none of the two-character
        // tests below.
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line break is left out of the comment and begins the following Space token.
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(SqlToken::Comment, start, i);
            tokens.last().unterminated = end < 0;
        } else if (c == QLatin1Char('\'')) {
            pushDelimited(SqlToken::String, start, i + 1, QLatin1Char('\''));
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && next == QLatin1Char('\'')) {
            // Tested before words, or the N would become a Word of its own in front of a plain
            // string.
            pushDelimited(SqlToken::String, start, i + 2, QLatin1Char('\''), true);
        } else if (c == QLatin1Char('[')) {
            pushDelimited(SqlToken::Quoted, start, i + 1, QLatin1Char(']'));
        } else if (c == QLatin1Char('"')) {
            pushDelimited(SqlToken::Quoted, start, i + 1, QLatin1Char('"'));
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Taken as a pair first; otherwise the second colon of "::name" would begin a Named
            // token.
            i += 2;
            push(SqlToken::Punct, start, i);
        } else if (c == QLatin1Char(':') && (next.isLetterOrNumber() || next == QLatin1Char('_'))) {
            ++i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            push(SqlToken::Named, start, i);
        } else if (c == QLatin1Char('?')) {
            ++i;
            push(SqlToken::Positional, start, i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            if (c == QLatin1Char('0') && (next == QLatin1Char('x') || next == QLatin1Char('X'))) {
                i += 2;
                while (i < n && s[i].isLetterOrNumber())
                    ++i;
            } else {
                // Dots are not counted, so "1.2.3" is a single Number.
                while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                    ++i;
                if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                    int j = i + 1;
                    if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                        ++j;
                    // The exponent is taken only when a digit follows. "1e+5" is one Number, while
                    // "2e+x" gives "2", "e", "+" and "x".
                    if (j < n && s[j].isDigit()) {
                        i = j;
                        while (i < n && s[i].isDigit())
                            ++i;
                    }
                }
            }
            push(SqlToken::Number, start, i);
        } else if (isWordStart(c)) {
            ++i;
            while (i < n && isWordChar(s[i]))
                ++i;
            push(SqlToken::Word, start, i);
        } else {
            static const char* const pairs[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||",
                                                "==", "<<", ">>", "+=", "-=", "*=", "/="};
            // Signs not in the table go one at a time, so the loop always advances, even over a
            // character it does not know.
            int len = 1;
            for (const char* p : pairs)
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    len = 2;
                    break;
                }
            i += len;
            push(SqlToken::Punct, start, i);
        }
    }
    return tokens;
}

QString sqlStringValue(const QString& sql, const SqlToken& token) {
    QStringView t = token.text(sql);
    if (token.national)
        t = t.mid(1);
    t = t.mid(1);
    // An unterminated literal may have no closing quote to drop, hence the test. N'it''s' becomes
    // it''s at this point, and it's after the replacement.
    if (t.endsWith(QLatin1Char('\'')))
        t.chop(1);
    QString value = t.toString();
    value.replace(QLatin1String("''"), QLatin1String("'"));
    return value;
}

QString sqlIdentifier(const QString& sql, const SqlToken& token) {
    const QStringView t = token.text(sql);
    // A lone opening sign at the end of the text has length 1 and is returned as it stands, as are
    // plain words.
    if (token.kind == SqlToken::Quoted && t.size() >= 2) {
        const QChar close = t.front() == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
        QString name = t.mid(1, t.size() - 2).toString();
        // Only the closing sign is doubled inside a name: [a]]b] gives a]b, while a doubled [
        // stays as written.
        name.replace(QString(2, close), QString(close));
        return name;
    }
    return t.toString();
}

}  // namespace kdv::db
