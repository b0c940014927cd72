/*
 * Turns the text of a T-SQL batch into a BatchPlan of statements that SQLite can run. The batch is
 * tokenized once, checked as a whole for unbalanced text, SQLite-only syntax and control of flow,
 * and then cut into token ranges. CREATE TABLE and ALTER TABLE are rebuilt column by column, a
 * trigger is matched against one fixed form, and EXEC, SET and transaction words become plans
 * without SQL text of their own. Other statements pass through an Emitter, which copies tokens to
 * SQLite text and records parameters and outside databases. One counter of "?" marks runs through
 * the statements of a batch, so they have to be planned in order. planTsql puts a cache shared
 * between threads in front of this work.
 */
#include "platform/db/TsqlRewriter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <mutex>

#include "platform/db/ColumnStorage.h"
#include "platform/db/DbError.h"
#include "platform/db/OutsideDatabases.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/TsqlCollation.h"

namespace kdv::db {

namespace {

using Tokens = QList<SqlToken>;

// Index of the next significant token after i, or end.
int nextSig(const Tokens& t, int i, int end) {
    // The index moves before it is tested, so token i itself is never the answer. Callers that
    // want begin included pass begin - 1. A call that starts at end returns end again, which lets
    // calls be nested without a check after each step.
    for (++i; i < end; ++i)
        if (t[i].significant())
            return i;
    return end;
}

// Counterpart of nextSig going backwards. When nothing significant lies before i the result is
// begin - 1, so a caller has to test it against begin before using it as an index.
int prevSig(const Tokens& t, int i, int begin) {
    for (--i; i >= begin; --i)
        if (t[i].significant())
            return i;
    return begin - 1;
}

// True when token i is the first significant token of its line.
bool startsLine(const QString& sql, const Tokens& t, int i) {
    // Walks back over space and comments until something decides. A "--" comment runs to the end
    // of its line, so meeting one proves a line break even if the space after it holds none.
    // Reaching the front of the batch counts as a line start too.
    for (--i; i >= 0; --i) {
        if (t[i].kind == SqlToken::Space) {
            if (t[i].text(sql).contains(QLatin1Char('\n')))
                return true;
        } else if (t[i].kind == SqlToken::Comment) {
            if (t[i].text(sql).startsWith(QLatin1String("--")))
                return true;
        } else {
            return false;
        }
    }
    return true;
}

// Tokens that are not bare words give an empty string. A bracketed or quoted name such as [select]
// therefore never compares equal to a keyword in the tests built on this.
QString upperWord(const QString& sql, const SqlToken& t) {
    return t.kind == SqlToken::Word ? t.text(sql).toString().toUpper() : QString();
}

// Index of the ")" closing the "(" at i, or end.
int matchingParen(const QString& sql, const Tokens& t, int i, int end) {
    // i has to stand on the "(" itself, so that the depth becomes 1 there and falls back to 0 at
    // its partner. For "(a (b) c)" the inner pair moves the depth to 2 and back to 1, and the last
    // bracket is the one returned.
    int depth = 0;
    for (; i < end; ++i) {
        if (t[i].isPunct(sql, QLatin1String("(")))
            ++depth;
        else if (t[i].isPunct(sql, QLatin1String(")")) && --depth == 0)
            return i;
    }
    return end;
}

// Raised for syntax that only SQLite knows, while unsupported() below is for T-SQL this engine
// does not run. Both carry error 102 and state 42000 and differ in their message. Neither returns,
// so callers need no code after them.
[[noreturn]] void refuse(const QString& what) {
    throw EngineError(
        QStringLiteral("Incorrect syntax near '%1': SQLite syntax is not accepted, write T-SQL.")
            .arg(what),
        102, QStringLiteral("42000"));
}

[[noreturn]] void unsupported(const QString& what) {
    throw EngineError(
        QStringLiteral("Incorrect syntax near '%1': not supported by the embedded engine.")
            .arg(what),
        102, QStringLiteral("42000"));
}

// A batch variable: never bound, so it could not take a value; the server's wording for a name
// that no DECLARE introduced. Other system functions than @@IDENTITY are not provided.
[[noreturn]] void refuseVariable(const QString& name) {
    // Order matters, because a name with "@@" also begins with "@". System functions take the "not
    // supported" message with 102, and a plain variable takes the "Must declare" message with 137.
    if (name.startsWith(QLatin1String("@@")))
        unsupported(name);
    throw EngineError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name), 137,
                      QStringLiteral("42000"));
}

// Whether the token after i is of the kind and starts where i ends.
bool adjacent(const Tokens& t, int i, SqlToken::Kind kind) {
    // Comparing offsets rules out anything between the two tokens. "$5" passes as one literal, and
    // "$ 5" does not.
    return i + 1 < int(t.size()) && t[i + 1].kind == kind &&
           t[i + 1].start == t[i].start + t[i].length;
}

// Runs over the whole batch before it is split, so one SQLite-only word refuses the batch before a
// statement is planned. The set is matched against bare words, so a column with such a name has to
// be bracketed, as in [limit].
void refuseSqliteOnly(const QString& sql, const Tokens& t) {
    static const QSet<QString> words = {QStringLiteral("LIMIT"),
                                        QStringLiteral("IFNULL"),
                                        QStringLiteral("STRFTIME"),
                                        QStringLiteral("AUTOINCREMENT"),
                                        QStringLiteral("GLOB"),
                                        QStringLiteral("PRAGMA"),
                                        QStringLiteral("JULIANDAY"),
                                        QStringLiteral("UNIXEPOCH"),
                                        QStringLiteral("INSTR"),
                                        QStringLiteral("SUBSTR"),
                                        QStringLiteral("PRINTF"),
                                        QStringLiteral("GROUP_CONCAT"),
                                        QStringLiteral("LAST_INSERT_ROWID"),
                                        QStringLiteral("TYPEOF"),
                                        QStringLiteral("ATTACH"),
                                        QStringLiteral("DETACH"),
                                        QStringLiteral("VACUUM"),
                                        QStringLiteral("RANDOMBLOB"),
                                        QStringLiteral("RETURNING"),
                                        QStringLiteral("REGEXP"),
                                        QStringLiteral("TOTAL_CHANGES"),
                                        QStringLiteral("ROWID"),
                                        QStringLiteral("_ROWID_")};
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        const SqlToken& tok = t[i];
        if (tok.kind == SqlToken::Word) {
            const QString w = upperWord(sql, tok);
            if (words.contains(w))
                refuse(tok.text(sql).toString());
            // The next four words are valid T-SQL by themselves, so the token after them decides.
            // DATETIME is a type, REPLACE( is a string function, and INSERT and ON are everyday
            // keywords. They are refused when "(", OR, INTO or CONFLICT follows, in the order of
            // the tests.
            const int nx = nextSig(t, i, n);
            if (w == QLatin1String("DATETIME") && nx < n && t[nx].isPunct(sql, QLatin1String("(")))
                refuse(QStringLiteral("datetime("));
            if (w == QLatin1String("INSERT") && nx < n && t[nx].isWord(sql, QLatin1String("OR")))
                refuse(QStringLiteral("INSERT OR"));
            if (w == QLatin1String("REPLACE") && nx < n && t[nx].isWord(sql, QLatin1String("INTO")))
                refuse(QStringLiteral("REPLACE INTO"));
            if (w == QLatin1String("ON") && nx < n && t[nx].isWord(sql, QLatin1String("CONFLICT")))
                refuse(QStringLiteral("ON CONFLICT"));
        } else if (tok.kind == SqlToken::Punct) {
            const QStringView p = tok.text(sql);
            if (p == QLatin1String("||") || p == QLatin1String("==") || p == QLatin1String("`"))
                refuse(p.toString());
            // SQLite's "$name" parameter ("$5" is the server's money literal)
            if (p == QLatin1String("$") && adjacent(t, i, SqlToken::Word))
                refuse(QStringLiteral("$") + t[i + 1].text(sql).toString());
        } else if (tok.kind == SqlToken::Positional && adjacent(t, i, SqlToken::Number)) {
            // SQLite's numbered parameter: it would take another mark's value
            refuse(QStringLiteral("?") + t[i + 1].text(sql).toString());
        }
    }
}

// Unclosed literals, names, comments and brackets are syntax errors before anything runs, as on
// the server.
void refuseUnbalanced(const QString& sql, const Tokens& t) {
    // Counts brackets across the batch and keeps the last significant token for the message. Later
    // steps such as matchingParen and Emitter's depth rely on this check having passed.
    int depth = 0;
    int last = -1;
    for (int i = 0; i < int(t.size()); ++i) {
        const SqlToken& tok = t[i];
        if (tok.unterminated) {
            if (tok.kind == SqlToken::Comment)
                throw EngineError(QStringLiteral("Missing end comment mark '*/'."), 113,
                                  QStringLiteral("42000"));
            // The message shows the literal without its opening mark. A national string begins
            // with N and a quote, so two characters are dropped; other literals lose one.
            const int open = tok.national ? 2 : 1;
            throw EngineError(QStringLiteral("Unclosed quotation mark after the character string "
                                             "'%1'.")
                                  .arg(tok.text(sql).mid(open)),
                              105, QStringLiteral("42000"));
        }
        if (!tok.significant())
            continue;
        last = i;
        if (tok.isPunct(sql, QLatin1String("(")))
            ++depth;
        else if (tok.isPunct(sql, QLatin1String(")")) && --depth < 0)
            throw EngineError(QStringLiteral("Incorrect syntax near ')'."), 102,
                              QStringLiteral("42000"));
    }
    // A positive depth means at least one "(" was seen, so last is a valid index here.
    if (depth > 0)
        throw EngineError(QStringLiteral("Incorrect syntax near '%1'.").arg(t[last].text(sql)), 102,
                          QStringLiteral("42000"));
}

// Batches run statement by statement here, so control of flow and variables are refused before
// the first statement runs: no batch stops half-way with a transaction left open.
void refuseControlOfFlow(const QString& sql, const Tokens& t) {
    // ELSE belongs to both IF and CASE, and the count of open CASE expressions tells them apart.
    // In "CASE WHEN a = 1 THEN 2 ELSE 3 END" the depth is 1 at ELSE, so it is accepted. An END
    // with no open CASE leaves the count at 0 instead of driving it negative.
    int caseDepth = 0;
    for (const SqlToken& tok : t) {
        if (tok.kind != SqlToken::Word)
            continue;
        const QString w = upperWord(sql, tok);
        if (w == QLatin1String("CASE"))
            ++caseDepth;
        else if (w == QLatin1String("END") && caseDepth > 0)
            --caseDepth;
        else if (w == QLatin1String("IF") || w == QLatin1String("WHILE") ||
                 w == QLatin1String("DECLARE") || (w == QLatin1String("ELSE") && caseDepth == 0))
            unsupported(tok.text(sql).toString());
    }
}

// Words that open a new statement when they stand first on a line. WITH is not among them, so a
// common table expression that follows another statement needs a ";" before it, as T-SQL itself
// asks.
const QSet<QString>& statementWords() {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),   QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),   QStringLiteral("SET"),    QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),  QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("CREATE"), QStringLiteral("ALTER"),
        QStringLiteral("DROP"),     QStringLiteral("DECLARE")};
    return words;
}

// Statements of a batch as token ranges. T-SQL needs no ";" between statements: a statement
// word that starts a line starts a new statement, unless it continues the current one
// (UPDATE ... SET, INSERT ... SELECT, ... UNION SELECT, ON DELETE).
QList<std::pair<int, int>> splitStatements(const QString& sql, const Tokens& t) {
    // first holds the opening word of the statement being collected, "?" if it opens with
    // something other than a word, and is empty between statements. hasSource tells whether an
    // INSERT already has its VALUES or its query. It decides whether a later SELECT still belongs
    // to the insert.
    QList<std::pair<int, int>> ranges;
    const int n = int(t.size());
    int start = 0, depth = 0;
    QString first;
    bool hasSource = false;
    // Ends the current statement before token end. A stretch without a significant token leaves
    // first empty and adds no range, so ";;" or a trailing ";" gives no empty statement.
    auto close = [&](int end) {
        if (!first.isEmpty())
            ranges.append({start, end});
        start = end;
        first.clear();
        hasSource = false;
    };
    for (int i = 0; i < n; ++i) {
        const SqlToken& tok = t[i];
        if (!tok.significant())
            continue;
        if (tok.isPunct(sql, QLatin1String("("))) {
            ++depth;
        } else if (tok.isPunct(sql, QLatin1String(")"))) {
            --depth;
        } else if (tok.isPunct(sql, QLatin1String(";")) && depth <= 0) {
            // "EXEC name;1": the group number of a numbered procedure, not a separator
            const bool numbered = first.startsWith(QLatin1String("EXEC")) && i + 1 < n &&
                                  t[i + 1].kind == SqlToken::Number;
            if (!numbered) {
                // close() leaves start on the ";" itself, so start is moved one further to keep
                // the separator out of the next range.
                close(i);
                start = i + 1;
                depth = 0;
            }
            continue;
        } else if (tok.kind == SqlToken::Word && depth <= 0) {
            const QString w = upperWord(sql, tok);
            if (w == QLatin1String("VALUES"))
                hasSource = true;
            // INSERT ... SELECT on one line: that query is the insert's source
            if (w == QLatin1String("SELECT") && first == QLatin1String("INSERT") && !hasSource &&
                !startsLine(sql, t, i))
                hasSource = true;
            if (!first.isEmpty() && statementWords().contains(w) && startsLine(sql, t, i)) {
                const int p = prevSig(t, i, start);
                const QString prev = p >= start ? upperWord(sql, t[p]) : QString();
                // ON DELETE / ON UPDATE of a key; the second query of a UNION
                bool continues = (prev == QLatin1String("ON") &&
                                  (w == QLatin1String("DELETE") || w == QLatin1String("UPDATE"))) ||
                                 prev == QLatin1String("UNION") || prev == QLatin1String("ALL") ||
                                 prev == QLatin1String("EXCEPT") ||
                                 prev == QLatin1String("INTERSECT") || prev == QLatin1String("AS");
                // SET is a statement word too. It continues an UPDATE here, so "UPDATE t" with
                // "SET a = 1" on the next line stays one statement.
                if (w == QLatin1String("SET") && first == QLatin1String("UPDATE"))
                    continues = true;
                // INSERT ... SELECT: the first query is the insert's source
                if (w == QLatin1String("SELECT") && first == QLatin1String("INSERT") &&
                    !hasSource) {
                    continues = true;
                    hasSource = true;
                }
                if (first == QLatin1String("WITH"))  // the query after a common table expression
                    continues = continues || w == QLatin1String("SELECT") ||
                                w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") ||
                                w == QLatin1String("DELETE");
                if (!continues) {
                    // the new statement starts at this token; what lies before belongs to the last
                    close(i);
                    depth = 0;
                }
            }
        }
        // Also reached by the token that has just closed the previous statement, which then
        // becomes the first word of the new one. A range may still open with space or comments,
        // since start is 0 or just after a ";". That is why planStatement and planTableDdl look
        // for their first token from begin - 1.
        if (first.isEmpty()) {
            first = tok.kind == SqlToken::Word ? upperWord(sql, tok) : QStringLiteral("?");
            start = std::min(start, i);
        }
    }
    close(n);
    return ranges;
}

// Table hints the embedded engine has no use for.
bool isTableHint(const QString& word) {
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"),        QStringLiteral("ROWLOCK"),
        QStringLiteral("UPDLOCK"),       QStringLiteral("HOLDLOCK"),
        QStringLiteral("READPAST"),      QStringLiteral("PAGLOCK"),
        QStringLiteral("TABLOCK"),       QStringLiteral("TABLOCKX"),
        QStringLiteral("XLOCK"),         QStringLiteral("READUNCOMMITTED"),
        QStringLiteral("READCOMMITTED"), QStringLiteral("NOWAIT"),
        QStringLiteral("SERIALIZABLE")};
    return hints.contains(word);
}

// "(NOLOCK)" or "(NOLOCK, ROWLOCK)" starting at the "(" at i: index of its ")", or -1.
int tableHintEnd(const QString& sql, const Tokens& t, int i, int end) {
    // Each entry has to be a known hint, with commas between entries. One foreign word makes the
    // answer -1, and the bracket is then treated as ordinary SQL. "(NOLOCK, x)" fails at x, and
    // "()" fails at once because ")" is not a word.
    int j = nextSig(t, i, end);
    bool any = false;
    while (j < end) {
        if (t[j].kind != SqlToken::Word || !isTableHint(upperWord(sql, t[j])))
            return -1;
        any = true;
        j = nextSig(t, j, end);
        if (j < end && t[j].isPunct(sql, QLatin1String(")")))
            return any ? j : -1;
        if (j >= end || !t[j].isPunct(sql, QLatin1String(",")))
            return -1;
        j = nextSig(t, j, end);
    }
    return -1;
}

// Leaves out space and comments and puts nothing in their place. "decimal (10, 2)" becomes
// "decimal(10,2)", but two words next to each other are joined into one. It suits type names,
// calls and keys for comparison, not general SQL text; sourceText keeps the spacing.
QString joinTokens(const QString& sql, const Tokens& t, int from, int to) {
    QString s;
    for (int i = from; i < to; ++i)
        if (t[i].significant())
            s += t[i].text(sql);
    return s;
}

// Writes one statement's tokens as SQLite text in a single pass from left to right. emitToken
// handles one token, or several when a construct is recognised, and returns the last index it used
// up. Work that belongs further on is parked in limits_, skips_ and divisors_ until the pass gets
// there. An instance serves one run() and keeps references to the text, tokens, counter and plan,
// which have to outlive it.
class Emitter {
public:
    Emitter(const QString& sql, const Tokens& t, int begin, int end, int& positional,
            StatementPlan& plan)
        : sql_(sql), t_(t), begin_(begin), end_(end), positional_(positional), plan_(plan) {}

    void run() {
        // emitToken may move i forward, and the loop goes on after the index it returns. Divisors
        // are closed after each step, so a ")" follows the last token of its operand directly.
        for (int i = begin_; i < end_; ++i) {
            i = emitToken(i);
            closeDivisors(i);
        }
        // Every pending limit has a depth of 0 or more, so -1 releases those of the outermost
        // query at the end of the statement.
        flushLimits(-1);
        plan_.sql = out_.trimmed().toUtf8();
    }

private:
    // A TOP clause waiting to become LIMIT. T-SQL puts the row count at the front of a query and
    // SQLite at its end, so it is held with the bracket depth of its SELECT. A parameter in it
    // waits here too, because plan_.params has to follow the order of the "?" marks in the written
    // SQL.
    struct Limit {
        int depth;
        QString text;
        bool hasParam = false;
        ParamRef param;
    };

    int next(int i) const { return nextSig(t_, i, end_); }
    bool punctAt(int i, const char* p) const {
        return i < end_ && t_[i].isPunct(sql_, QLatin1String(p));
    }
    void space() {
        if (!out_.isEmpty() && !out_.endsWith(QLatin1Char(' ')))
            out_ += QLatin1Char(' ');
    }
    // Named parameters are recorded by name, without their first character, and with index -1.
    // Positional ones have an empty name and take the next number of the batch-wide counter.
    // Entries are appended as the "?" is written, so the nth entry belongs to the nth mark.
    void addParam(const SqlToken& tok) {
        if (tok.kind == SqlToken::Named)
            plan_.params.append(ParamRef{tok.text(sql_).mid(1).toString(), -1});
        else
            plan_.params.append(ParamRef{QString(), positional_++});
    }
    void flushLimits(int depth) {
        // Releases limits of queries deeper than depth, innermost first. For "(SELECT TOP 1 a FROM
        // t)" the limit is stored at depth 1. The closing bracket calls this with 0, so " LIMIT 1"
        // is written inside the brackets.
        while (!limits_.isEmpty() && limits_.last().depth > depth) {
            const Limit l = limits_.takeLast();
            out_ += QStringLiteral(" LIMIT ") + l.text;
            if (l.hasParam)
                plan_.params.append(l.param);
        }
    }

    // The last token of the operand starting at i, as "*", "/" and "%" bind it: signs, then a
    // value, a name, a call, a bracketed expression or a CASE; -1 for anything else.
    int operandEnd(int i) const {
        // Leading signs belong to the operand, so the divisor in "a / -b" ends at b. The sign
        // stays inside the wrapped divisor.
        while (punctAt(i, "-") || punctAt(i, "+") || punctAt(i, "~"))
            i = next(i);
        if (i >= end_)
            return -1;
        const SqlToken& tok = t_[i];
        if (punctAt(i, "("))
            return matchingParen(sql_, t_, i, end_) < end_ ? matchingParen(sql_, t_, i, end_) : -1;
        if (punctAt(i, "$"))
            return adjacent(t_, i, SqlToken::Number) ? i + 1 : -1;
        // A literal or a parameter is an operand of one token. Names go on below, since a dot or a
        // bracket may follow them, and any other kind cannot begin an operand.
        switch (tok.kind) {
            case SqlToken::Number:
            case SqlToken::String:
            case SqlToken::Named:
            case SqlToken::Positional:
                return i;
            case SqlToken::Word:
            case SqlToken::Quoted:
                break;
            default:
                return -1;
        }
        // CASE expressions can be nested, so each CASE raises the count and the END that brings it
        // back to 0 closes the operand.
        if (tok.isWord(sql_, QLatin1String("CASE"))) {
            int depth = 0;
            for (int k = i; k < end_; k = next(k)) {
                if (t_[k].isWord(sql_, QLatin1String("CASE")))
                    ++depth;
                else if (t_[k].isWord(sql_, QLatin1String("END")) && --depth == 0)
                    return k;
            }
            return -1;
        }
        // Follows a dotted name to its last part, and if a "(" comes next the operand ends at the
        // matching ")". For "dbo.f(a, b) * 2" the result is that ")", so the multiplication stays
        // outside.
        int last = i;
        while (punctAt(next(last), ".") && next(next(last)) < end_ &&
               (t_[next(next(last))].kind == SqlToken::Word ||
                t_[next(next(last))].kind == SqlToken::Quoted))
            last = next(next(last));
        if (punctAt(next(last), "(")) {
            const int close = matchingParen(sql_, t_, next(last), end_);
            return close < end_ ? close : -1;
        }
        return last;
    }
    void closeDivisors(int emitted) {
        // Runs from the back because entries are removed during the loop. The test is "<=" and not
        // "==" because emitToken can pass several tokens in one step.
        for (int k = int(divisors_.size()) - 1; k >= 0; --k)
            if (divisors_[k] <= emitted) {
                out_ += QLatin1Char(')');
                divisors_.removeAt(k);
            }
    }

    // "SELECT [DISTINCT] TOP n" / "TOP (n)": index of the last token of the TOP clause, or -1.
    int topClause(int i) {
        // Leaves the output untouched and returns -1 when no TOP follows, so emitToken goes on
        // with a plain SELECT. For "SELECT DISTINCT TOP (5) a" it writes "SELECT DISTINCT", stores
        // a limit of 5 at the current depth and returns the index of the ")".
        int j = next(i);
        if (j < end_ && (t_[j].isWord(sql_, QLatin1String("DISTINCT")) ||
                         t_[j].isWord(sql_, QLatin1String("ALL"))))
            j = next(j);
        if (j >= end_ || !t_[j].isWord(sql_, QLatin1String("TOP")))
            return -1;
        const int topAt = j;
        j = next(j);
        const bool paren = punctAt(j, "(");
        if (paren)
            j = next(j);
        if (j >= end_)
            unsupported(QStringLiteral("TOP"));
        // The limit keeps the depth of this SELECT, which is how flushLimits finds the end of the
        // right query. The count may be a plain number or a named parameter. Expressions and "?"
        // are refused.
        Limit limit{depth_, QString(), false, {}};
        if (t_[j].kind == SqlToken::Number) {
            limit.text = t_[j].text(sql_).toString();
        } else if (t_[j].kind == SqlToken::Named || t_[j].kind == SqlToken::Positional) {
            limit.text = QStringLiteral("?");
            // The parameter is kept with the limit and not added to the plan yet. With parameter n
            // in TOP and parameter x in the WHERE clause, the SQL ends in "= ? LIMIT ?", so the
            // parameters have to be listed as x, then n.
            limit.hasParam = true;
            limit.param = t_[j].kind == SqlToken::Named
                              ? ParamRef{t_[j].text(sql_).mid(1).toString(), -1}
                              : ParamRef{QString(), -1};
            if (t_[j].kind == SqlToken::Positional)
                unsupported(QStringLiteral("TOP ?"));
        } else {
            unsupported(QStringLiteral("TOP"));
        }
        if (paren) {
            j = next(j);
            if (!punctAt(j, ")"))
                unsupported(QStringLiteral("TOP"));
        }
        // A percentage, or rows that tie with the last one, cannot be expressed by a fixed row
        // count in LIMIT, so both are refused.
        const int after = next(j);
        if (after < end_ && (t_[after].isWord(sql_, QLatin1String("PERCENT")) ||
                             (t_[after].isWord(sql_, QLatin1String("WITH")) && next(after) < end_ &&
                              t_[next(after)].isWord(sql_, QLatin1String("TIES")))))
            unsupported(t_[after].text(sql_).toString());
        limits_.append(limit);
        space();
        out_ += t_[i].text(sql_);
        // what lay between SELECT and TOP (DISTINCT)
        for (int k = next(i); k < topAt; k = next(k)) {
            space();
            out_ += t_[k].text(sql_);
        }
        return j;
    }

    // DATEADD(part, ...): the part becomes a text argument.
    int datePartCall(int i, const char* function) {
        // "DATEADD(day, 1, d)" becomes "tsql_dateadd('day', 1, d)". The part is a bare word that
        // SQLite would read as a column, hence the quotes. The function writes up to the first
        // comma and returns its index, and the other arguments pass through emitToken as usual.
        // The opening bracket is used up here, so the caller has to raise depth_.
        const int open = next(i);
        const int part = next(open);
        const int comma = next(part);
        if (!punctAt(open, "(") || part >= end_ || t_[part].kind != SqlToken::Word ||
            !punctAt(comma, ","))
            return -1;
        space();
        out_ += QLatin1String(function) + QStringLiteral("('") +
                t_[part].text(sql_).toString().toLower() + QStringLiteral("',");
        return comma;
    }

    // CONVERT(type[(n)], value[, style]) and CAST(value AS type).
    int convertCall(int i) {
        // "CONVERT(varchar(10), d, 120)" becomes "tsql_convert('varchar(10)', d, 120)". The type
        // with its length is one lower-case text argument, and value and style are left to the
        // normal pass. The result is the index of the comma after the type, or -1 with nothing
        // written if the shape differs.
        const int open = next(i);
        const int type = next(open);
        if (!punctAt(open, "(") || type >= end_ || t_[type].kind != SqlToken::Word)
            return -1;
        int last = type;
        int j = next(type);
        if (punctAt(j, "(")) {
            last = matchingParen(sql_, t_, j, end_);
            j = next(last);
        }
        if (!punctAt(j, ","))
            return -1;
        space();
        out_ += QStringLiteral("tsql_convert('") + joinTokens(sql_, t_, type, last + 1).toLower() +
                QStringLiteral("',");
        return j;
    }

    // Turns CAST into the same tsql_convert call as CONVERT. The type stands last in CAST but has
    // to be written first, so AS is searched ahead while the value is left for the normal pass.
    // "CAST(x AS int)" gives "tsql_convert('int',x )".
    int castCall(int i) {
        const int open = next(i);
        if (!punctAt(open, "("))
            return -1;
        const int close = matchingParen(sql_, t_, open, end_);
        // The loop starts on the "(" itself, so the arguments of this CAST are at depth 1. The AS
        // of a CAST nested in the value lies deeper and is not taken for this one.
        int depth = 0, as = -1;
        for (int k = open; k < close; ++k) {
            if (t_[k].isPunct(sql_, QLatin1String("(")))
                ++depth;
            else if (t_[k].isPunct(sql_, QLatin1String(")")))
                --depth;
            else if (depth == 1 && t_[k].isWord(sql_, QLatin1String("AS")))
                as = k;
        }
        if (as < 0 || close >= end_)
            return -1;
        space();
        out_ += QStringLiteral("tsql_convert('") + joinTokens(sql_, t_, as + 1, close).toLower() +
                QStringLiteral("',");
        skips_.insert(as, close);  // "AS type" goes, the ")" stays
        ++depth_;
        return open;
    }

    // D.dbo.T or D..T (a database of the server) and S.C.dbo.T (a catalog behind a linked
    // server) become the schema-qualified "D"."T" and "S.C"."T"; the engine attaches what the
    // installation declares. The index of the table's token, or -1 for any other name.
    int outsideName(int i) {
        // A name is judged from its first part. A token that follows a dot has already been looked
        // at as part of a longer name.
        const int before = prevSig(t_, i, begin_);
        if (before >= begin_ && before < i && t_[before].isPunct(sql_, QLatin1String(".")))
            return -1;
        QStringList parts{sqlIdentifier(sql_, t_[i])};
        int j = i;
        for (;;) {
            const int dot = next(j);
            if (!punctAt(dot, "."))
                break;
            const int k = next(dot);
            // For "D..T" the second dot follows the first directly. An empty part is stored and j
            // stays on the first dot, so the next turn reads the second dot and then T. The parts
            // are D, an empty one and T.
            if (punctAt(k, ".")) {  // an empty part: the default schema
                parts << QString();
                j = dot;
                continue;
            }
            if (k >= end_ || (t_[k].kind != SqlToken::Word && t_[k].kind != SqlToken::Quoted))
                break;
            parts << sqlIdentifier(sql_, t_[k]);
            j = k;
        }
        const auto defaultSchema = [](const QString& p) {
            return p.isEmpty() || p.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
        };
        StatementPlan::OutsideDatabase db;
        // Three parts count as database, schema and table when the middle one is empty or dbo, and
        // four parts when the third one is. "dbo.T.col" also has three parts, but its middle is a
        // table, so it is left to the normal path. Schemas other than dbo are not recognised here.
        if (parts.size() == 3 && defaultSchema(parts[1]) && !defaultSchema(parts[0]))
            db = {QString(), parts[0], joinTokens(sql_, t_, i, j + 1)};
        else if (parts.size() == 4 && defaultSchema(parts[2]))
            db = {parts[0], parts[1], joinTokens(sql_, t_, i, j + 1)};
        else
            return -1;
        plan_.outside.append(db);
        space();
        // A quote inside a name is doubled, so a name with odd characters remains a single SQLite
        // identifier.
        const auto quoted = [](QString name) {
            return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
        };
        out_ += quoted(outsideSchemaName(db.server, db.database)) + QLatin1Char('.') +
                quoted(parts.last());
        return j;
    }

    // Writes the SQLite form of the token at i and returns the last index used up, which is i
    // itself unless a longer construct was taken whole. Cases that break out of the switch copy
    // the token unchanged at the end.
    int emitToken(int i) {
        // Entries are left by castCall at its AS token. Returning one less than the stored index
        // makes the loop in run() continue exactly on the closing bracket, which is then written
        // and counted as usual.
        if (skips_.contains(i))
            return skips_.take(i) - 1;
        const SqlToken& tok = t_[i];
        switch (tok.kind) {
            // Runs of space and comments shrink to one blank. Comments have to become a space and
            // not vanish, or the words around them would join.
            case SqlToken::Space:
            case SqlToken::Comment:
                space();
                return i;
            case SqlToken::String:
                // SQLite has no N prefix for strings, so N'abc' is written as 'abc'.
                if (tok.national) {
                    out_ += tok.text(sql_).mid(1);
                    return i;
                }
                break;
            case SqlToken::Named:
            case SqlToken::Positional:
                out_ += QLatin1Char('?');
                addParam(tok);
                return i;
            case SqlToken::Punct:
                if (tok.isPunct(sql_, QLatin1String("/")) ||
                    tok.isPunct(sql_, QLatin1String("%"))) {
                    // a zero divisor stops the statement, as on the server (ARITHABORT)
                    const int last = operandEnd(next(i));
                    if (last >= 0) {
                        out_ += tok.text(sql_);
                        out_ += QStringLiteral(" tsql_divisor(");
                        divisors_.append(last);
                        return i;
                    }
                } else if (tok.isPunct(sql_, QLatin1String("$")) &&
                           adjacent(t_, i, SqlToken::Number)) {
                    // the server's money literal: the amount itself
                    space();
                    return i;
                }
                if (tok.isPunct(sql_, QLatin1String("("))) {
                    // Covers the old form without WITH, as in "FROM t (NOLOCK)". The whole list is
                    // dropped, both brackets included, so depth_ stays as it is.
                    const int hintEnd = tableHintEnd(sql_, t_, i, end_);
                    if (hintEnd >= 0)
                        return hintEnd;
                    ++depth_;
                } else if (tok.isPunct(sql_, QLatin1String(")"))) {
                    // Limits are flushed before the bracket is written and the depth lowered. In
                    // the other order LIMIT would land outside the subquery it belongs to.
                    flushLimits(depth_ - 1);
                    --depth_;
                }
                break;
            case SqlToken::Word:
            case SqlToken::Quoted: {
                // Tried before dbo is stripped, because in "D.dbo.T" the name has to be read whole
                // from D. A dbo in front of a plain table name is dropped with its dot by the test
                // further down.
                if (const int last = outsideName(i); last >= 0)
                    return last;
                const int nx = next(i);
                const QString w = upperWord(sql_, tok);
                const bool call = punctAt(nx, "(");
                if ((w == QLatin1String("DBO") ||
                     sqlIdentifier(sql_, tok).toUpper() == QLatin1String("DBO")) &&
                    punctAt(nx, "."))
                    return nx;
                // Quoted names are done here and are not compared with the keywords below, so a
                // column called [left] is copied as it is.
                if (tok.kind == SqlToken::Quoted)
                    break;
                // A bare SQLite identifier cannot begin with "#", so the name of a temporary table
                // is written in double quotes.
                if (tok.text(sql_).startsWith(QLatin1Char('#'))) {
                    out_ += QLatin1Char('"');
                    out_ += tok.text(sql_);
                    out_ += QLatin1Char('"');
                    return i;
                }
                // storage clauses of SQL Server's DDL
                if (w == QLatin1String("CLUSTERED") || w == QLatin1String("NONCLUSTERED"))
                    return i;
                // "ON PRIMARY" or "ON [PRIMARY]" names a filegroup and is dropped. The look at the
                // following token keeps an ON that is followed by PRIMARY KEY.
                if (w == QLatin1String("ON") && nx < end_ &&
                    sqlIdentifier(sql_, t_[nx])
                            .compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0 &&
                    (next(nx) >= end_ || !t_[next(nx)].isWord(sql_, QLatin1String("KEY"))))
                    return nx;
                if (w == QLatin1String("WITH") && call && tableHintEnd(sql_, t_, nx, end_) >= 0)
                    return tableHintEnd(sql_, t_, nx, end_);
                if (w == QLatin1String("SELECT")) {
                    const int topEnd = topClause(i);
                    if (topEnd >= 0)
                        return topEnd;
                }
                // SQL Server's "DELETE table WHERE ..." (FROM is optional there)
                if (w == QLatin1String("DELETE") && out_.trimmed().isEmpty() && nx < end_ &&
                    t_[nx].kind == SqlToken::Word && !t_[nx].isWord(sql_, QLatin1String("FROM"))) {
                    out_ += QStringLiteral("DELETE FROM");
                    return i;
                }
                // Has to come before the general test for "@", which would refuse the name as an
                // unknown system function.
                if (w == QLatin1String("@@IDENTITY")) {
                    out_ += QStringLiteral("tsql_identity()");
                    return i;
                }
                if (w.startsWith(QLatin1Char('@')))
                    refuseVariable(tok.text(sql_).toString());
                // The bracket matters from here on. "LEFT JOIN" and "RIGHT JOIN" have none and
                // stay joins, while "LEFT(" and "RIGHT(" are string functions with a tsql_
                // counterpart.
                if (call && w == QLatin1String("ISNULL")) {
                    out_ += QStringLiteral("coalesce");
                    return i;
                }
                if (call && (w == QLatin1String("LEFT") || w == QLatin1String("RIGHT"))) {
                    out_ += QStringLiteral("tsql_") + w.toLower();
                    return i;
                }
                if (call && (w == QLatin1String("DATEADD") || w == QLatin1String("DATEDIFF") ||
                             w == QLatin1String("DATEPART"))) {
                    const QByteArray fn = "tsql_" + w.toLower().toLatin1();
                    const int r = datePartCall(i, fn.constData());
                    if (r >= 0) {
                        // Makes up for the "(" that datePartCall used up. Its ")" still goes
                        // through emitToken and lowers the depth, so without this step a later
                        // LIMIT would be placed at the wrong level.
                        ++depth_;
                        return r;
                    }
                }
                if (call && w == QLatin1String("CONVERT")) {
                    const int r = convertCall(i);
                    if (r >= 0) {
                        ++depth_;
                        return r;
                    }
                }
                if (call && w == QLatin1String("CAST")) {
                    // castCall raises depth_ itself, unlike the two helpers above, so nothing is
                    // added here.
                    const int r = castCall(i);
                    if (r >= 0)
                        return r;
                }
                break;
            }
            default:
                break;
        }
        out_ += tok.text(sql_);
        return i;
    }

    const QString& sql_;
    const Tokens& t_;
    int begin_, end_;
    // The batch's counter and not a copy, so marks numbered here are already counted when the next
    // statement is planned.
    int& positional_;
    StatementPlan& plan_;
    QString out_;
    // Open brackets written so far, including those swallowed by rewritten calls. topClause stores
    // it and flushLimits compares against it.
    int depth_ = 0;
    QList<Limit> limits_;
    // Maps the AS of a CAST to the index of that CAST's ")". The entry is removed when the pass
    // reaches it.
    QHash<int, int> skips_;
    QList<int> divisors_;  // last tokens of the divisors wrapped so far, not yet closed
};

QString objectName(const QString& sql, const Tokens& t, int i, int end) {
    // the last part of a dotted name: dbo.T, [dbo].[T]
    QString name;
    while (i < end && (t[i].kind == SqlToken::Word || t[i].kind == SqlToken::Quoted)) {
        name = sqlIdentifier(sql, t[i]);
        const int dot = nextSig(t, i, end);
        if (dot < end && t[dot].isPunct(sql, QLatin1String(".")))
            i = nextSig(t, dot, end);
        else
            break;
    }
    return name;
}

// The value of an EXEC argument written in the text. NULL becomes an invalid QVariant, and a
// variable is refused since the batch has no values for it. Words other than NULL end in the
// refusal at the bottom.
QVariant literalValue(const QString& sql, const SqlToken& tok, bool negative) {
    if (tok.kind == SqlToken::String)
        return sqlStringValue(sql, tok);
    const QString text = tok.text(sql).toString();
    if (tok.kind == SqlToken::Word && text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    if (tok.kind == SqlToken::Word && text.startsWith(QLatin1Char('@')))
        refuseVariable(text);
    // Whole numbers stay integers, and what does not fit or has a fraction is read as a double.
    // "42" gives the integer 42 and "1.5" the double 1.5, while 9223372036854775808 is one too
    // large for 64 bits and is read as a double.
    if (tok.kind == SqlToken::Number) {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (ok)
            return negative ? -v : v;
        const double d = text.toDouble(&ok);
        if (ok)
            return negative ? -d : d;
    }
    unsupported(text);
}

// Reads a procedure call into a name and a list of arguments. No SQL text is produced here.
void planExec(const QString& sql, const Tokens& t, int begin, int end, int& positional,
              StatementPlan& plan) {
    plan.kind = StatementPlan::Exec;
    int i = nextSig(t, begin, end);  // past EXEC
    // "EXEC @ret = name": the return value is the statement's own result here
    if (i < end && t[i].kind == SqlToken::Word && t[i].text(sql).startsWith(QLatin1Char('@'))) {
        const int eq = nextSig(t, i, end);
        if (eq < end && t[eq].isPunct(sql, QLatin1String("=")))
            i = nextSig(t, eq, end);
    }
    // name, dotted and possibly numbered ("name;1")
    QString name;
    // Steps from token to token and not with nextSig, because space ends the name. In "name;1" the
    // number is part of the name, while in "name 1" it is the first argument. On space the loop
    // stops with i on the last token of the name, and nextSig then moves to the arguments.
    while (i < end) {
        const SqlToken& tok = t[i];
        if (tok.kind == SqlToken::Word || tok.kind == SqlToken::Quoted) {
            name += sqlIdentifier(sql, tok);
        } else if (tok.isPunct(sql, QLatin1String(".")) || tok.isPunct(sql, QLatin1String(";")) ||
                   tok.kind == SqlToken::Number) {
            name += tok.text(sql);
        } else {
            break;
        }
        if (i + 1 < end && t[i + 1].kind == SqlToken::Space)
            break;
        ++i;
    }
    if (name.isEmpty())
        unsupported(QStringLiteral("EXEC"));
    plan.procedure = name;
    i = nextSig(t, i, end);
    while (i < end) {
        ExecArg arg;
        // "@p = value" passes by name, and the name is stored without its "@". An "@" word with no
        // "=" after it would be a variable used as a value, which is refused.
        if (t[i].kind == SqlToken::Word && t[i].text(sql).startsWith(QLatin1Char('@'))) {
            const int eq = nextSig(t, i, end);
            if (eq >= end || !t[eq].isPunct(sql, QLatin1String("=")))
                refuseVariable(t[i].text(sql).toString());  // a variable as a value
            arg.name = t[i].text(sql).mid(1).toString();
            i = nextSig(t, eq, end);
        }
        if (i >= end)
            unsupported(QStringLiteral("EXEC"));
        bool negative = false;
        if (t[i].isPunct(sql, QLatin1String("-"))) {
            negative = true;
            i = nextSig(t, i, end);
            if (i >= end)
                unsupported(QStringLiteral("-"));
        }
        const SqlToken& v = t[i];
        if (v.kind == SqlToken::Named) {
            arg.source = ExecArg::Param;
            arg.param = ParamRef{v.text(sql).mid(1).toString(), -1};
        } else if (v.kind == SqlToken::Positional) {
            arg.source = ExecArg::Param;
            // Takes its number from the same counter as Emitter, so marks in EXEC and in other
            // statements of the batch form one sequence.
            arg.param = ParamRef{QString(), positional++};
        } else if (v.isWord(sql, QLatin1String("DEFAULT"))) {
            i = nextSig(t, i, end);
            if (i < end && t[i].isPunct(sql, QLatin1String(",")))
                i = nextSig(t, i, end);
            continue;
        } else {
            arg.literal = literalValue(sql, v, negative);
        }
        i = nextSig(t, i, end);
        if (i < end &&
            (t[i].isWord(sql, QLatin1String("OUTPUT")) || t[i].isWord(sql, QLatin1String("OUT")))) {
            arg.output = true;
            i = nextSig(t, i, end);
        }
        plan.args.append(arg);
        if (i < end) {
            if (!t[i].isPunct(sql, QLatin1String(",")))
                unsupported(t[i].text(sql).toString());
            i = nextSig(t, i, end);
        }
    }
}

// Expects the type in upper case and without its length, as upperWord gives it. The answer decides
// whether a column gets the default collation.
bool isTextType(const QString& type) {
    static const QSet<QString> types = {QStringLiteral("CHAR"),   QStringLiteral("VARCHAR"),
                                        QStringLiteral("NCHAR"),  QStringLiteral("NVARCHAR"),
                                        QStringLiteral("TEXT"),   QStringLiteral("NTEXT"),
                                        QStringLiteral("SYSNAME")};
    return types.contains(type);
}

// A column definition of CREATE TABLE or ALTER TABLE ... ADD, written for SQLite.
struct SqliteColumn {
    // The finished definition, from the column name to its last constraint. planCreateTable keeps
    // a second copy for the identity column and puts the bare column name in this field there.
    QString text;
    bool identity = false;
    qint64 seed = 1;
    bool key = false;  // PRIMARY KEY on the column itself
};

// An IDENTITY's seed and increment; SQLite's own counter gives only an increment of 1 from a
// seed of 1 or more.
qint64 identitySeed(const QString& sql, const Tokens& t, int at, int to) {
    // A bare IDENTITY leaves the list empty and counts from 1. "IDENTITY(100,1)" gives 100.
    // "IDENTITY(1,5)" and "IDENTITY(0,1)" are refused, the first for its step and the second for
    // its start.
    QList<qint64> numbers;
    const int open = nextSig(t, at, to);
    if (open < to && t[open].isPunct(sql, QLatin1String("("))) {
        const int close = matchingParen(sql, t, open, to);
        bool negative = false;
        for (int k = nextSig(t, open, close); k < close; k = nextSig(t, k, close)) {
            if (t[k].isPunct(sql, QLatin1String("-"))) {
                negative = true;
            } else if (t[k].kind == SqlToken::Number) {
                bool ok = false;
                const qint64 n = t[k].text(sql).toLongLong(&ok);
                if (!ok)
                    unsupported(joinTokens(sql, t, at, close + 1));
                numbers << (negative ? -n : n);
                // A minus sign applies to the number right after it, so the flag is cleared once
                // used.
                negative = false;
            } else if (!t[k].isPunct(sql, QLatin1String(","))) {
                unsupported(joinTokens(sql, t, at, close + 1));
            }
        }
        if (!numbers.isEmpty() && numbers.size() != 2)
            unsupported(joinTokens(sql, t, at, close + 1));
        if (!numbers.isEmpty() && (numbers[1] != 1 || numbers[0] < 1))
            unsupported(joinTokens(sql, t, at, close + 1));
    }
    return numbers.isEmpty() ? 1 : numbers.first();
}

// name type[(n)] constraints...: text columns compare under the server's default collation (or
// the one their COLLATE clause names); an IDENTITY column becomes SQLite's INTEGER key, counting
// on without reusing a number (AUTOINCREMENT); CLUSTERED goes.
SqliteColumn columnForSqlite(const QString& sql, const Tokens& t, int first, int to) {
    SqliteColumn column;
    QString& item = column.text;
    auto append = [&](int k) {
        if (!item.isEmpty())
            item += QLatin1Char(' ');
        item += t[k].text(sql);
    };
    append(first);
    int typeAt = nextSig(t, first, to);
    int typeEnd = typeAt;
    QString type = typeAt < to ? upperWord(sql, t[typeAt]) : QString();
    int afterType = nextSig(t, typeAt, to);
    if (afterType < to && t[afterType].isPunct(sql, QLatin1String("("))) {
        typeEnd = matchingParen(sql, t, afterType, to);
        afterType = nextSig(t, typeEnd, to);
    }
    // A first pass over the constraints, needed because the type is written before them and
    // depends on them. An IDENTITY changes the type, and a COLLATE of the column's own keeps the
    // default one from being added.
    bool hasCollate = false;
    for (int k = afterType; k < to; ++k) {
        if (t[k].isWord(sql, QLatin1String("IDENTITY"))) {
            column.identity = true;
            column.seed = identitySeed(sql, t, k, to);
        }
        if (t[k].isWord(sql, QLatin1String("COLLATE")))
            hasCollate = true;
        if (t[k].isWord(sql, QLatin1String("PRIMARY")))
            column.key = true;
    }
    // SQLite allows AUTOINCREMENT on an INTEGER PRIMARY KEY and nothing else, so the declared
    // type, be it int or bigint, is replaced.
    if (column.identity) {
        item += QStringLiteral(" INTEGER");
    } else if (typeAt < to) {
        QString typeText = joinTokens(sql, t, typeAt, typeEnd + 1);
        // SQLite accepts numbers as type arguments and would fail on the word max. "nvarchar(max)"
        // is written as "nvarchar" plus the default collation.
        typeText.replace(QStringLiteral("(max)"), QString(), Qt::CaseInsensitive);
        item += QLatin1Char(' ') + typeText;
        if (isTextType(type) && !hasCollate)
            item += QStringLiteral(" COLLATE ") + QLatin1String(kDefaultCollation);
    }
    // The second pass writes the constraints. What SQLite does not know is skipped, a few are
    // reshaped, and the rest is appended token by token with single blanks.
    for (int k = afterType; k < to; ++k) {
        if (!t[k].significant())
            continue;
        if (t[k].isWord(sql, QLatin1String("IDENTITY"))) {
            const int p = nextSig(t, k, to);
            if (p < to && t[p].isPunct(sql, QLatin1String("(")))
                k = matchingParen(sql, t, p, to);
            continue;
        }
        if (t[k].isWord(sql, QLatin1String("CLUSTERED")) ||
            t[k].isWord(sql, QLatin1String("NONCLUSTERED")))
            continue;
        // DEFAULT getdate(): SQLite wants a call in parentheses
        if (t[k].isWord(sql, QLatin1String("DEFAULT"))) {
            const int call = nextSig(t, k, to);
            const int open = nextSig(t, call, to);
            if (call < to && t[call].kind == SqlToken::Word && open < to &&
                t[open].isPunct(sql, QLatin1String("("))) {
                const int close = matchingParen(sql, t, open, to);
                item += QStringLiteral(" DEFAULT (") + joinTokens(sql, t, call, close + 1) +
                        QLatin1Char(')');
                k = close;
                continue;
            }
        }
        if (t[k].isWord(sql, QLatin1String("COLLATE"))) {
            const int c = nextSig(t, k, to);
            const QString name = c < to ? sqlIdentifier(sql, t[c]) : QString();
            // An empty result means the collation has no SQLite counterpart. It is refused, so
            // that the column is not created with a different order.
            const QString collation = sqliteCollationName(name);
            if (collation.isEmpty())
                unsupported(QStringLiteral("COLLATE ") + name);
            item += QStringLiteral(" COLLATE ") + collation;
            k = c;
            continue;
        }
        append(k);
        // the identity's key counts on from the highest number it ever gave
        if (column.identity && t[k].isWord(sql, QLatin1String("KEY")))
            item += QStringLiteral(" AUTOINCREMENT");
    }
    return column;
}

// The statement's own text of tokens from..to (to not included).
QString sourceText(const QString& sql, const Tokens& t, int from, int to) {
    // An empty range is caught first, since t[from] and t[to - 1] would not be valid tokens of it.
    // Unlike joinTokens the result keeps space and comments.
    if (from >= to)
        return {};
    return sql.mid(t[from].start, t[to - 1].start + t[to - 1].length - t[from].start);
}

// Turns rebuilt DDL text into a plan. The text has changed, so it is tokenized again, and the
// Emitter then removes dbo, storage words and hints from it. Marks are counted from 0 here, apart
// from the batch's counter.
StatementPlan ddlPlan(const QString& sqliteText, const QString& table) {
    StatementPlan plan;
    plan.kind = StatementPlan::Ddl;
    const Tokens tt = tokenizeSql(sqliteText);
    int positional = 0;
    Emitter(sqliteText, tt, 0, int(tt.size()), positional, plan).run();
    plan.table = table;
    return plan;
}

// The comma-separated parts of tokens from..to, commas inside brackets aside.
QList<std::pair<int, int>> commaParts(const QString& sql, const Tokens& t, int from, int to) {
    // "a int, b decimal(10,2)" gives two parts, since the second comma lies at depth 1. There is
    // always at least one part, which may be empty or begin with space, so callers look for its
    // first significant token.
    QList<std::pair<int, int>> parts;
    int depth = 0, start = from;
    for (int i = from; i < to; ++i) {
        if (t[i].isPunct(sql, QLatin1String("(")))
            ++depth;
        else if (t[i].isPunct(sql, QLatin1String(")")))
            --depth;
        else if (depth == 0 && t[i].isPunct(sql, QLatin1String(","))) {
            parts.append({start, i});
            start = i + 1;
        }
    }
    parts.append({start, to});
    return parts;
}

// CREATE TABLE in T-SQL: its columns as columnForSqlite writes them; an identity's seed other
// than 1 is the table's counter, set beside it. Storage clauses (ON [PRIMARY], TEXTIMAGE_ON) go.
QList<StatementPlan> planCreateTable(const QString& sql, const Tokens& t, int begin, int end) {
    // begin stands on CREATE, because planTableDdl passes the first significant token. Two steps
    // lead past TABLE to the name.
    const int nameAt = nextSig(t, nextSig(t, begin, end), end);
    const QString table = objectName(sql, t, nameAt, end);
    int open = begin;
    while (open < end && !t[open].isPunct(sql, QLatin1String("(")))
        ++open;
    // Without a column list there is nothing to rebuild, and the statement goes through the
    // Emitter as it is.
    if (open >= end)
        return {ddlPlan(sourceText(sql, t, begin, end), table)};
    const int close = matchingParen(sql, t, open, end);
    QString head = t[open].start > t[begin].start
                       ? sql.mid(t[begin].start, t[open].start - t[begin].start)
                       : QString();
    // "#name": a temporary table of the session
    static const QRegularExpression createTemp(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+#"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool temporary = head.contains(createTemp);
    if (temporary)
        head.replace(
            QRegularExpression(QStringLiteral("TABLE"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("TEMP TABLE"));
    // items of the column list
    const QList<std::pair<int, int>> items = commaParts(sql, t, open + 1, close);
    QStringList outItems;
    // the table's PRIMARY KEY constraint: its name, columns and place among the items
    QString keyName;
    QStringList keyColumns;
    int keyItem = -1;
    SqliteColumn identity;
    int identityItem = -1;
    bool columnKey = false;
    for (const auto& [from, to] : items) {
        const int first = nextSig(t, from - 1, to);
        if (first >= to)
            continue;
        const QString w = upperWord(sql, t[first]);
        // One of these words in first place means a table constraint and not a column. A bracketed
        // column such as [check] gives an empty word and is read as a column.
        if (w == QLatin1String("CONSTRAINT") || w == QLatin1String("PRIMARY") ||
            w == QLatin1String("UNIQUE") || w == QLatin1String("FOREIGN") ||
            w == QLatin1String("CHECK")) {
            QString item;
            QString name;
            int primary = -1;
            for (int k = first; k < to; ++k) {
                if (!t[k].significant() || t[k].isWord(sql, QLatin1String("CLUSTERED")) ||
                    t[k].isWord(sql, QLatin1String("NONCLUSTERED")))
                    continue;
                if (k == first && w == QLatin1String("CONSTRAINT") && nextSig(t, k, to) < to)
                    name = t[nextSig(t, k, to)].text(sql).toString();
                if (primary < 0 && t[k].isWord(sql, QLatin1String("PRIMARY")))
                    primary = k;
                if (!item.isEmpty())
                    item += QLatin1Char(' ');
                item += t[k].text(sql);
            }
            // Notes where the key constraint will stand in outItems and reads its columns from the
            // first bracket after PRIMARY. The item is still added below and is removed later if
            // the key moves to the identity column.
            if (primary >= 0) {
                keyItem = int(outItems.size());
                keyName = name;
                for (int k = primary; k < to; ++k)
                    if (t[k].isPunct(sql, QLatin1String("("))) {
                        const int listEnd = matchingParen(sql, t, k, to);
                        for (int c = nextSig(t, k, listEnd); c < listEnd;
                             c = nextSig(t, c, listEnd))
                            if (t[c].kind == SqlToken::Word || t[c].kind == SqlToken::Quoted)
                                keyColumns << sqlIdentifier(sql, t[c]);
                        break;
                    }
            }
            outItems << item;
            continue;
        }
        SqliteColumn column = columnForSqlite(sql, t, first, to);
        columnKey = columnKey || column.key;
        if (column.identity) {
            // A table has one identity column, on the server as in SQLite, where the counter hangs
            // on the single integer key.
            if (identityItem >= 0)
                unsupported(QStringLiteral("IDENTITY"));
            identityItem = int(outItems.size());
            identity = column;
            identity.text = sqlIdentifier(sql, t[first]);  // its name, for the key's columns
        }
        outItems << column.text;
    }
    // With "Id int IDENTITY(1,1) NOT NULL" and "CONSTRAINT PK_T PRIMARY KEY (Id)" the column
    // becomes "Id INTEGER NOT NULL CONSTRAINT PK_T PRIMARY KEY AUTOINCREMENT" and the constraint
    // item goes. A key over several columns or over another column is refused. An identity in a
    // table without a key becomes the key.
    if (identityItem >= 0 && !identity.key) {
        // the key declared apart moves onto the identity column, where AUTOINCREMENT may stand
        if (keyItem >= 0 && (keyColumns.size() != 1 ||
                             keyColumns.first().compare(identity.text, Qt::CaseInsensitive) != 0))
            unsupported(QStringLiteral("IDENTITY"));
        if (keyItem < 0 && columnKey)
            unsupported(QStringLiteral("IDENTITY"));
        QString key = QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        if (!keyName.isEmpty())
            key.prepend(QStringLiteral(" CONSTRAINT ") + keyName);
        outItems[identityItem] += key;
        // Left to the end because removing an item shifts those after it, and identityItem has to
        // be used before that.
        if (keyItem >= 0)
            outItems.removeAt(keyItem);
    }
    // everything after the column list (ON [PRIMARY], TEXTIMAGE_ON ...) is SQL Server storage
    QList<StatementPlan> plans{ddlPlan(head + QStringLiteral("(\n  ") +
                                           outItems.join(QStringLiteral(",\n  ")) +
                                           QStringLiteral("\n)"),
                                       table)};
    // sqlite_sequence holds the highest number given so far, so one less than the seed is stored.
    // IDENTITY(1000,1) writes 999 and the first row gets 1000. The statement has to run after the
    // CREATE TABLE, and a temporary table has its counter in the temp schema.
    if (identityItem >= 0 && identity.seed != 1) {
        StatementPlan seed;
        seed.kind = StatementPlan::Ddl;
        seed.sql = QStringLiteral("INSERT INTO %1sqlite_sequence (name, seq) VALUES ('%2', %3)")
                       .arg(temporary ? QStringLiteral("temp.") : QString(),
                            QString(table).replace(QLatin1Char('\''), QStringLiteral("''")))
                       .arg(identity.seed - 1)
                       .toUtf8();
        plans << seed;
    }
    return plans;
}

// ALTER TABLE in T-SQL: each column ADDed as SQLite adds one (written as a CREATE TABLE writes
// it); before a column is dropped, the triggers that name it go (the engine renews them after).
QList<StatementPlan> planAlterTable(const QString& sql, const Tokens& t, int begin, int end) {
    const int nameAt = nextSig(t, nextSig(t, begin, end), end);
    const QString table = objectName(sql, t, nameAt, end);
    // past the dotted name: dbo.T, [dbo].[T]
    int last = nameAt;
    // Each turn passes one dot and the part after it, so last ends on the table name and the next
    // token is the action.
    while (nextSig(t, last, end) < end && t[nextSig(t, last, end)].isPunct(sql, QLatin1String(".")))
        last = nextSig(t, nextSig(t, last, end), end);
    const int action = nextSig(t, last, end);
    const QString prefix = sourceText(sql, t, begin, action);
    const QString verb = action < end ? upperWord(sql, t[action]) : QString();
    const int target = nextSig(t, action, end);
    const QString what = target < end ? upperWord(sql, t[target]) : QString();
    QList<StatementPlan> plans;
    // Columns are handled here. An added table constraint is ruled out by the list and goes on to
    // the plain copy at the end.
    if (verb == QLatin1String("ADD") &&
        !QStringList{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                     QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"), QStringLiteral("CHECK")}
             .contains(what)) {
        // SQLite adds one column per ALTER TABLE, so "ADD a int, b int" becomes two statements
        // with the same prefix.
        for (const auto& [from, to] : commaParts(sql, t, target, end)) {
            int first = nextSig(t, from - 1, to);
            if (first < to && t[first].isWord(sql, QLatin1String("COLUMN")))
                first = nextSig(t, first, to);
            if (first >= to)
                continue;
            const SqliteColumn column = columnForSqlite(sql, t, first, to);
            // SQLite cannot add a primary key column to an existing table, and an identity is
            // written as one.
            if (column.identity)
                unsupported(QStringLiteral("IDENTITY"));
            plans << ddlPlan(prefix + QStringLiteral(" ADD COLUMN ") + column.text, table);
        }
        return plans;
    }
    if (verb == QLatin1String("DROP") && what == QLatin1String("COLUMN")) {
        // These come first in the list because plans run in order, and they have to be done before
        // the first DROP COLUMN. They are already SQLite text and do not pass through the Emitter.
        for (const QString& release : releaseColumnTypes(table)) {
            StatementPlan p;
            p.kind = StatementPlan::Ddl;
            p.sql = release.toUtf8();
            plans << p;
        }
        for (const auto& [from, to] : commaParts(sql, t, nextSig(t, target, end), end))
            plans << ddlPlan(
                prefix + QStringLiteral(" DROP COLUMN ") + sourceText(sql, t, from, to), table);
        return plans;
    }
    // RENAME TO: the triggers are renewed under the new name
    QString renamed = table;
    if (verb == QLatin1String("RENAME") && what == QLatin1String("TO"))
        renamed = objectName(sql, t, nextSig(t, target, end), end);
    plans << ddlPlan(sourceText(sql, t, begin, end), renamed);
    return plans;
}

// CREATE TABLE and ALTER TABLE as SQLite runs them; empty for any other statement.
QList<StatementPlan> planTableDdl(const QString& sql, const Tokens& t, int begin, int end) {
    // An empty list tells rewriteTsql to hand the statement to planStatement. That includes
    // statements of a single token, which have no second word to test.
    const int first = nextSig(t, begin - 1, end);
    const int second = nextSig(t, first, end);
    if (first >= end || second >= end || !t[second].isWord(sql, QLatin1String("TABLE")))
        return {};
    if (t[first].isWord(sql, QLatin1String("CREATE")))
        return planCreateTable(sql, t, first, end);
    if (t[first].isWord(sql, QLatin1String("ALTER")))
        return planAlterTable(sql, t, first, end);
    return {};
}

// A row trigger of the one form the schema uses: after an update, an insert whose rows come
// from the updated row as it was (deleted) joined with it as it is (inserted):
//   CREATE TRIGGER name ON table AFTER UPDATE AS INSERT INTO ... SELECT ... FROM inserted i
//   JOIN deleted d ON <join> [WHERE <condition>]
// becomes a SQLite row trigger reading OLD and NEW.
StatementPlan planTrigger(const QString& text) {
    // The groups are the trigger name, the table, the INSERT with its select list, the alias of
    // inserted, the alias of deleted, the join condition and the optional WHERE. A trigger of
    // another shape does not match and is refused.
    static const QRegularExpression forma(
        QStringLiteral(
            "^\\s*CREATE\\s+TRIGGER\\s+([\\w.\\[\\]]+)\\s+ON\\s+([\\w.\\[\\]]+)\\s+"
            "(?:AFTER|FOR)\\s+UPDATE\\s+AS\\s+(INSERT\\s+INTO\\s+.*?)\\s+FROM\\s+inserted\\s+"
            "(\\w+)\\s+(?:INNER\\s+)?JOIN\\s+deleted\\s+(\\w+)\\s+ON\\s+(.*?)"
            "(?:\\s+WHERE\\s+(.*?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(text);
    if (!m.hasMatch())
        unsupported(QStringLiteral("CREATE TRIGGER"));
    // Replaces the aliases in a piece of the body: the alias of inserted becomes NEW and that of
    // deleted becomes OLD. The word boundary keeps an alias i from matching the end of a longer
    // name such as "ai.".
    const auto linhas = [&](QString parte) {
        parte.replace(
            QRegularExpression(QStringLiteral("\\b") + m.captured(4) + QStringLiteral("\\."),
                               QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("NEW."));
        parte.replace(
            QRegularExpression(QStringLiteral("\\b") + m.captured(5) + QStringLiteral("\\."),
                               QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("OLD."));
        return parte;
    };
    // The FROM clause disappears because a row trigger already has both versions of the row. With
    // "ON i.Id = d.Id WHERE i.Total <> d.Total" the body ends in "WHERE (NEW.Id = OLD.Id) AND
    // (NEW.Total <> OLD.Total)". The brackets keep an OR in either condition from reaching into
    // the other.
    QString corpo = linhas(m.captured(3)) + QStringLiteral(" WHERE (") + linhas(m.captured(6)) +
                    QLatin1Char(')');
    if (!m.captured(7).isEmpty())
        corpo += QStringLiteral(" AND (") + linhas(m.captured(7)) + QLatin1Char(')');
    // The body goes through the whole rewrite as a batch of its own, so the same checks and
    // function names apply. It has to come back as exactly one INSERT, whose text is then placed
    // between BEGIN and END.
    const BatchPlan dentro = rewriteTsql(corpo);
    if (dentro.statements.size() != 1 || dentro.statements.first().kind != StatementPlan::Insert)
        unsupported(QStringLiteral("CREATE TRIGGER"));
    StatementPlan plan;
    plan.kind = StatementPlan::Ddl;
    plan.table = m.captured(2);
    plan.sql = QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW BEGIN ")
                   .arg(m.captured(1), m.captured(2))
                   .toUtf8() +
               dentro.statements.first().sql + QByteArrayLiteral("; END");
    return plan;
}

// Sorts one statement by its first word and fills in its plan. The range has to contain a
// significant token, which splitStatements ensures. SET, EXEC, transactions and triggers return
// early, and what is left reaches the Emitter at the end.
StatementPlan planStatement(const QString& sql, const Tokens& t, int begin, int end,
                            int& positional) {
    StatementPlan plan;
    const int first = nextSig(t, begin - 1, end);
    const QString w = upperWord(sql, t[first]);
    const int second = nextSig(t, first, end);
    const QString w2 = second < end ? upperWord(sql, t[second]) : QString();
    // A SET is not translated but recorded as an option and its value. The value is joined without
    // spaces, so "SET TRANSACTION ISOLATION LEVEL READ COMMITTED" has the option TRANSACTION and
    // the value ISOLATIONLEVELREADCOMMITTED.
    if (w == QLatin1String("SET")) {
        plan.kind = StatementPlan::Set;
        plan.setOption = w2;
        plan.setValue = joinTokens(sql, t, nextSig(t, second, end), end);
        if (second < end && t[second].text(sql).startsWith(QLatin1Char('@')))
            refuseVariable(t[second].text(sql).toString());
        return plan;
    }
    if (w == QLatin1String("EXEC") || w == QLatin1String("EXECUTE")) {
        planExec(sql, t, first, end, positional, plan);
        return plan;
    }
    // COMMIT and ROLLBACK may stand alone or with one of these words. BEGIN has a test of its own
    // below, because it needs TRAN or TRANSACTION to mean a transaction.
    const bool tranWord = w2.isEmpty() || w2 == QLatin1String("TRAN") ||
                          w2 == QLatin1String("TRANSACTION") || w2 == QLatin1String("WORK");
    if (w == QLatin1String("BEGIN") &&
        (w2 == QLatin1String("TRAN") || w2 == QLatin1String("TRANSACTION"))) {
        plan.kind = StatementPlan::Begin;
        return plan;
    }
    if (w == QLatin1String("COMMIT") && tranWord) {
        plan.kind = StatementPlan::Commit;
        return plan;
    }
    if (w == QLatin1String("ROLLBACK") && tranWord) {
        plan.kind = StatementPlan::Rollback;
        return plan;
    }
    if (w == QLatin1String("INSERT")) {
        plan.kind = StatementPlan::Insert;
        const int at = w2 == QLatin1String("INTO") ? nextSig(t, second, end) : second;
        plan.table = objectName(sql, t, at, end);
    } else if (w == QLatin1String("UPDATE")) {
        plan.kind = StatementPlan::Update;
        plan.table = objectName(sql, t, second, end);
    } else if (w == QLatin1String("DELETE")) {
        plan.kind = StatementPlan::Delete;
        const int at = w2 == QLatin1String("FROM") ? nextSig(t, second, end) : second;
        plan.table = objectName(sql, t, at, end);
    } else if (w == QLatin1String("CREATE") || w == QLatin1String("ALTER") ||
               w == QLatin1String("DROP")) {
        plan.kind = StatementPlan::Ddl;
        if (w == QLatin1String("CREATE") && w2 == QLatin1String("TRIGGER"))
            return planTrigger(
                sql.mid(t[first].start, t[end - 1].start + t[end - 1].length - t[first].start));
    } else if (w == QLatin1String("DECLARE") || w == QLatin1String("IF") ||
               w == QLatin1String("WHILE") || w == QLatin1String("USE") ||
               w == QLatin1String("GO")) {
        unsupported(t[first].text(sql).toString());
    }
    // queries and data statements are compiled against the database's tables when they run
    const bool data = plan.kind == StatementPlan::Insert || plan.kind == StatementPlan::Update ||
                      plan.kind == StatementPlan::Delete || w == QLatin1String("SELECT") ||
                      w == QLatin1String("WITH") || t[first].isPunct(sql, QLatin1String("("));
    // begin and end index the batch's token list, which rewriteTsql stores with the plan.
    // positionalBase has to be taken before the Emitter runs, because that advances the counter.
    // With two marks in the first statement, the base is 0 there and 2 in the next.
    if (data) {
        plan.deferred = true;
        plan.begin = first;
        plan.end = end;
        plan.positionalBase = positional;
    }
    // Runs for deferred statements as well. It lists their parameters and outside databases,
    // refuses variables and moves the counter on for the next statement. planTrigger also uses the
    // text it writes for an INSERT.
    Emitter(sql, t, first, end, positional, plan).run();
    return plan;
}

}  // namespace

BatchPlan rewriteTsql(const QString& sql) {
    const Tokens tokens = tokenizeSql(sql);
    // The three checks come before any planning, so a batch is refused as a whole. Balance is
    // checked first, since the later steps look for matching brackets.
    refuseUnbalanced(sql, tokens);
    refuseSqliteOnly(sql, tokens);
    refuseControlOfFlow(sql, tokens);
    BatchPlan batch;
    int positional = 0;
    for (const auto& [from, to] : splitStatements(sql, tokens)) {
        if (QList<StatementPlan> table = planTableDdl(sql, tokens, from, to); !table.isEmpty())
            batch.statements += table;
        else
            batch.statements.append(planStatement(sql, tokens, from, to, positional));
    }
    // Deferred plans hold token indices and the tokens hold offsets into the text, so both travel
    // with the batch.
    batch.source = sql;
    batch.tokens = tokens;
    return batch;
}

// Returns a shared plan that callers can read but not change. The exact text is the key, so a
// difference in spacing makes a separate entry. A refused batch throws before it is stored and is
// examined again on the next call.
std::shared_ptr<const BatchPlan> planTsql(const QString& sql) {
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const BatchPlan>> cache;
    {
        std::lock_guard lock(mutex);
        auto it = cache.constFind(sql);
        if (it != cache.constEnd())
            return it.value();
    }
    // Planning happens outside the lock, so a long batch does not hold up other threads. Two
    // threads may plan the same new text at once; the later insert replaces the earlier one, and
    // both results are equal.
    auto plan = std::make_shared<const BatchPlan>(rewriteTsql(sql));
    std::lock_guard lock(mutex);
    // Keeps the cache from growing without bound when texts carry varying literals. Clearing it
    // does not disturb plans in use, since their holders share ownership.
    if (cache.size() >= 2000)
        cache.clear();
    cache.insert(sql, plan);
    return plan;
}

}  // namespace kdv::db
