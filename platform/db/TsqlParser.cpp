/*
 * Turns one SELECT, INSERT, UPDATE or DELETE, given as a range of tokens, into a statement tree,
 * reading from left to right by recursive descent. A single cursor runs over the significant
 * tokens; the methods look ahead of it to choose a branch and move it forward, never back.
 * Statement methods call the query methods, which call the expression methods, and subqueries lead
 * from expressions back into queries. Nodes are made by the Ast, and most of them note the token
 * range they came from. The first error ends the parse with an EngineError, by which time the tree
 * may be partly filled and the parameter counter advanced.
 */
#include "platform/db/TsqlParser.h"

#include <QSet>

#include "platform/db/DbError.h"

namespace kdv::db {

namespace {

// Words that end a name where an alias could follow, and that no alias may be.
const QSet<QString>& reservedWords() {
    // The entries are upper case because alias() looks words up through upper(). A missing word
    // can change the meaning without an error: if LEFT were absent, "FROM a LEFT JOIN b ON ..."
    // would take LEFT as the alias of a and go on to read a plain inner JOIN.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),  QStringLiteral("FROM"),        QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),   QStringLiteral("ORDER"),       QStringLiteral("HAVING"),
        QStringLiteral("UNION"),   QStringLiteral("EXCEPT"),      QStringLiteral("INTERSECT"),
        QStringLiteral("JOIN"),    QStringLiteral("INNER"),       QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),   QStringLiteral("FULL"),        QStringLiteral("CROSS"),
        QStringLiteral("OUTER"),   QStringLiteral("ON"),          QStringLiteral("WITH"),
        QStringLiteral("SET"),     QStringLiteral("VALUES"),      QStringLiteral("OPTION"),
        QStringLiteral("FOR"),     QStringLiteral("AS"),          QStringLiteral("AND"),
        QStringLiteral("OR"),      QStringLiteral("NOT"),         QStringLiteral("INTO"),
        QStringLiteral("WHEN"),    QStringLiteral("THEN"),        QStringLiteral("ELSE"),
        QStringLiteral("END"),     QStringLiteral("IS"),          QStringLiteral("IN"),
        QStringLiteral("LIKE"),    QStringLiteral("BETWEEN"),     QStringLiteral("ASC"),
        QStringLiteral("DESC"),    QStringLiteral("BY"),          QStringLiteral("APPLY"),
        QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),      QStringLiteral("DELETE"),
        QStringLiteral("EXEC"),    QStringLiteral("EXECUTE"),     QStringLiteral("DISTINCT"),
        QStringLiteral("TOP"),     QStringLiteral("NULL"),        QStringLiteral("CASE"),
        QStringLiteral("EXISTS"),  QStringLiteral("DEFAULT"),     QStringLiteral("OVER"),
        QStringLiteral("ESCAPE"),  QStringLiteral("COLLATE"),     QStringLiteral("PIVOT"),
        QStringLiteral("UNPIVOT"), QStringLiteral("TABLESAMPLE"), QStringLiteral("OUTPUT"),
        QStringLiteral("BEGIN"),   QStringLiteral("COMMIT"),      QStringLiteral("ROLLBACK"),
        QStringLiteral("DECLARE"), QStringLiteral("IF"),          QStringLiteral("WHILE"),
        QStringLiteral("PERCENT"), QStringLiteral("TIES")};
    return words;
}

// Table hints the engine has no use for (it has no locks of rows or pages to choose).
const QSet<QString>& tableHints() {
    // The set also decides what a bare bracket after a table name means: "FROM t (NOLOCK)" is a
    // table with a hint, while "FROM f (x)" is a call, because x is not listed here.
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"),        QStringLiteral("ROWLOCK"),
        QStringLiteral("UPDLOCK"),       QStringLiteral("HOLDLOCK"),
        QStringLiteral("READPAST"),      QStringLiteral("PAGLOCK"),
        QStringLiteral("TABLOCK"),       QStringLiteral("TABLOCKX"),
        QStringLiteral("XLOCK"),         QStringLiteral("READUNCOMMITTED"),
        QStringLiteral("READCOMMITTED"), QStringLiteral("NOWAIT"),
        QStringLiteral("SERIALIZABLE"),  QStringLiteral("REPEATABLEREAD"),
        QStringLiteral("NOEXPAND"),      QStringLiteral("FASTFIRSTROW")};
    return hints;
}

// Functions whose first argument is a bare word such as "day". They need their own parse, since
// the ordinary argument loop would read that word as a column.
const QSet<QString>& datePartFunctions() {
    static const QSet<QString> names = {QStringLiteral("DATEADD"), QStringLiteral("DATEDIFF"),
                                        QStringLiteral("DATEPART"), QStringLiteral("DATENAME"),
                                        QStringLiteral("DATEDIFF_BIG")};
    return names;
}

// Reads one statement and is then spent, since the cursor is never reset. The methods share a
// contract: each starts with the cursor on its first token, leaves it just past its last one, and
// throws if the text does not fit. Boolean helpers that look ahead leave the cursor where it was.
class Parser {
public:
    // The range is half open, and begin to end must lie within tokens. The SQL text, the tree and
    // the counter are held by reference, so they must outlive the parser.
    Parser(const QString& sql, const QList<SqlToken>& tokens, int begin, int end, int& positional,
           Ast& ast)
        : sql_(sql), ast_(ast), positional_(positional) {
        // Insignificant tokens are dropped, so the grammar never has to step over them, but each
        // kept token remembers its index in the full list. If "a + 1" has such tokens at 1 and 3,
        // the kept ones carry the indexes 0, 2 and 4, and the sum gets the range 0 to 5.
        for (int i = begin; i < end; ++i)
            if (tokens[i].significant())
                t_.append(Tok{tokens[i], i});
        end_ = tokens.isEmpty() ? 0 : end;
    }

    // Leading CTEs are read before the kind of statement is known, so they are held aside: a
    // SELECT keeps them on its query, while the other kinds keep them on the statement itself.
    void statement() {
        DataStatement& s = ast_.statement;
        QList<Cte> ctes;
        if (isWord("WITH"))
            ctes = withClause();
        if (isWord("SELECT") || isPunct("(")) {
            s.kind = DataStatement::Select;
            s.query = query();
            s.query->ctes = ctes;
        } else if (isWord("INSERT")) {
            s.ctes = ctes;
            insert();
        } else if (isWord("UPDATE")) {
            s.ctes = ctes;
            update();
        } else if (isWord("DELETE")) {
            s.ctes = ctes;
            remove();
        } else {
            syntaxError();
        }
        if (isPunct(";"))
            ++i_;
        // The hints are skipped unread; only the balance of their brackets is checked.
        if (isWord("OPTION")) {
            ++i_;
            skipParens();
        }
        // Each rule stops at the first token it can't use, so leftovers show up here. Without this
        // test a statement with trailing text would be cut short in silence.
        if (i_ < t_.size())
            syntaxError();
    }

private:
    struct Tok {
        SqlToken token;
        int index;  // in the statement's token list
    };

    // --- token access -------------------------------------------------------------------
    const SqlToken* at(int k = 0) const { return i_ + k < t_.size() ? &t_[i_ + k].token : nullptr; }
    // Past the end this gives one more than the last kept index, so a range that starts there is
    // empty but still valid. With no tokens at all it is 0.
    int tokenIndex(int k = 0) const {
        return i_ + k < t_.size() ? t_[i_ + k].index : (t_.isEmpty() ? 0 : t_.last().index + 1);
    }
    // one past the last token read
    int lastEnd() const { return i_ > 0 ? t_[i_ - 1].index + 1 : tokenIndex(); }
    // The text as written, quotes included; it is empty past the end. An offset of -1 gives the
    // token just read.
    QString text(int k = 0) const {
        const SqlToken* t = at(k);
        return t ? t->text(sql_).toString() : QString();
    }
    // A quoted name gives an empty string, so [from] or [case] never matches a keyword in the sets
    // and comparisons that use this.
    QString upper(int k = 0) const {
        const SqlToken* t = at(k);
        return t && t->kind == SqlToken::Word ? t->text(sql_).toString().toUpper() : QString();
    }
    bool isWord(const char* w, int k = 0) const {
        const SqlToken* t = at(k);
        return t && t->isWord(sql_, QLatin1String(w));
    }
    bool isPunct(const char* p, int k = 0) const {
        const SqlToken* t = at(k);
        return t && t->isPunct(sql_, QLatin1String(p));
    }
    // The accept methods move the cursor only on a match, so they can be tried one after another.
    // The expect methods below throw where these return false.
    bool acceptWord(const char* w) {
        if (!isWord(w))
            return false;
        ++i_;
        return true;
    }
    bool acceptPunct(const char* p) {
        if (!isPunct(p))
            return false;
        ++i_;
        return true;
    }
    void expectWord(const char* w) {
        if (!acceptWord(w))
            syntaxError();
    }
    void expectPunct(const char* p) {
        if (!acceptPunct(p))
            syntaxError();
    }
    // Names the token at the cursor, or the last token when the input has run out. Number 102 with
    // state 42000 is how SQL Server reports a syntax error.
    [[noreturn]] void syntaxError() const {
        const QString near =
            i_ < t_.size() ? text()
                           : (t_.isEmpty() ? QString() : t_.last().token.text(sql_).toString());
        throw EngineError(QStringLiteral("Incorrect syntax near '%1'.").arg(near), 102,
                          QStringLiteral("42000"));
    }
    // For constructs that are recognised but not carried out. It uses the same number and state as
    // syntaxError(), so only the message tells the two apart.
    [[noreturn]] void unsupported(const QString& what) const {
        throw EngineError(
            QStringLiteral("Incorrect syntax near '%1': not supported by the embedded engine.")
                .arg(what),
            102, QStringLiteral("42000"));
    }
    // The cursor must be on the opening bracket. A missing closing bracket runs to the end of the
    // tokens and throws.
    void skipParens() {
        if (!isPunct("("))
            syntaxError();
        int depth = 0;
        while (i_ < t_.size()) {
            // The depth falls inside the second condition, so the loop ends at the matching
            // bracket: for "(INDEX(ix))" it goes 1, 2, 1, 0.
            if (isPunct("("))
                ++depth;
            else if (isPunct(")") && --depth == 0) {
                ++i_;
                return;
            }
            ++i_;
        }
        syntaxError();
    }
    // Reserved words pass this test on purpose of the grammar: LEFT and RIGHT are reserved as
    // aliases, yet "LEFT(s, 3)" has to be read as a call. A caller that cares about a keyword must
    // test for it before asking for a name.
    bool isName(int k = 0) const {
        const SqlToken* t = at(k);
        return t && (t->kind == SqlToken::Quoted ||
                     (t->kind == SqlToken::Word && !t->text(sql_).startsWith(QLatin1Char('@'))));
    }
    QString name() {
        if (!isName())
            syntaxError();
        return sqlIdentifier(sql_, t_[i_++].token);
    }
    // A dotted name: a.b.c, with empty parts for "D..T".
    QStringList dottedName() {
        QStringList parts{name()};
        while (isPunct(".")) {
            ++i_;
            if (isPunct(".")) {
                // The cursor stays on the second dot, which the next round consumes. "D..T"
                // therefore gives three parts: D, an empty one and T.
                parts << QString();
                continue;
            }
            if (isPunct("*"))
                break;  // t.* is read by the caller
            parts << name();
        }
        return parts;
    }
    // An alias after a table or a select item: [AS] name; a string literal after AS too.
    bool alias(QString& out, bool allowString) {
        // After AS the next name is taken without a look at the reserved words, since AS leaves no
        // doubt that an alias follows. If no alias is found, out is left unchanged and the result
        // is false.
        if (acceptWord("AS")) {
            if (allowString && at() && at()->kind == SqlToken::String) {
                out = sqlStringValue(sql_, t_[i_++].token);
                return true;
            }
            out = name();
            return true;
        }
        if (at() && at()->kind == SqlToken::Quoted) {
            out = name();
            return true;
        }
        if (allowString && at() && at()->kind == SqlToken::String) {
            out = sqlStringValue(sql_, t_[i_++].token);
            return true;
        }
        // Without AS, a bare word may just as well begin the next clause, so reserved words are
        // refused here and stay for the caller to read.
        if (isName() && at()->kind == SqlToken::Word && !reservedWords().contains(upper())) {
            out = name();
            return true;
        }
        return false;
    }

    // --- queries ------------------------------------------------------------------------
    QList<Cte> withClause() {
        // The column list is optional. The caller stores the returned list, because query() itself
        // does not accept a WITH.
        expectWord("WITH");
        QList<Cte> ctes;
        do {
            Cte cte;
            cte.name = name();
            if (acceptPunct("(")) {
                do
                    cte.columns << name();
                while (acceptPunct(","));
                expectPunct(")");
            }
            expectWord("AS");
            expectPunct("(");
            cte.query = query();
            expectPunct(")");
            ctes << cte;
        } while (acceptPunct(","));
        return ctes;
    }

    // Reads cores joined by set operators, then an ORDER BY for the whole. There is one operator
    // fewer than there are cores, and setOps[i] stands between cores[i] and cores[i + 1]. They are
    // kept flat in the written order, without grouping.
    Query* query() {
        Query* q = ast_.make<Query>();
        q->cores << queryTerm(q);
        for (;;) {
            QString op;
            if (acceptWord("UNION"))
                op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
            else if (acceptWord("EXCEPT"))
                op = QStringLiteral("EXCEPT");
            else if (acceptWord("INTERSECT"))
                op = QStringLiteral("INTERSECT");
            else
                break;
            q->setOps << op;
            q->cores << queryTerm(q);
        }
        // select() never reads ORDER BY, so one after the last core ends up here and sorts the
        // whole compound, not just that core.
        if (isWord("ORDER")) {
            ++i_;
            expectWord("BY");
            q->orderBy = orderList();
        }
        if (isWord("FOR"))
            unsupported(QStringLiteral("FOR ") + text(1));
        return q;
    }

    // A select, or a bracketed query standing for one core ("(SELECT ...) UNION ...").
    SelectCore* queryTerm(Query* owner) {
        if (isPunct("(")) {
            ++i_;
            // Brackets around a single select without ORDER BY add nothing, so its core is passed
            // on directly. With an ORDER BY the core alone won't do, because the sort order is
            // kept on the Query and would be lost.
            Query* inner = query();
            expectPunct(")");
            if (inner->cores.size() == 1 && inner->orderBy.isEmpty())
                return inner->cores.first();
            // a bracketed compound as one core: a derived table of it
            SelectCore* core = ast_.make<SelectCore>();
            TableRef* from = ast_.make<TableRef>();
            from->kind = TableRef::Derived;
            from->query = inner;
            // The inner query has been read by now, so nested compounds are numbered from the
            // inside out: kdv_q1 is the innermost. The counter runs through the whole statement,
            // which keeps these generated aliases distinct from one another.
            from->alias = QStringLiteral("kdv_q%1").arg(++derivedCount_);
            core->from << from;
            Expr* star = ast_.make<Expr>();
            star->kind = Expr::Star;
            core->items << SelectItem{star, QString(), false, 0, 0};
            Q_UNUSED(owner);
            return core;
        }
        return select();
    }

    // The clauses are accepted in this order only; one out of place is left at the cursor and
    // fails further up. FROM may be absent, as in "SELECT 1", and HAVING is read even without
    // GROUP BY.
    SelectCore* select() {
        expectWord("SELECT");
        SelectCore* core = ast_.make<SelectCore>();
        if (acceptWord("DISTINCT"))
            core->distinct = true;
        else
            acceptWord("ALL");
        if (isWord("TOP"))
            core->top = top();
        do
            core->items << selectItem();
        while (acceptPunct(","));
        // Must be tested before FROM: INTO sits between the select list and FROM, and this gives a
        // clearer error than a stray token would.
        if (isWord("INTO"))
            unsupported(QStringLiteral("SELECT ... INTO"));
        if (acceptWord("FROM"))
            core->from = fromList();
        if (acceptWord("WHERE"))
            core->where = expression();
        if (isWord("GROUP")) {
            ++i_;
            expectWord("BY");
            do
                core->groupBy << expression();
            while (acceptPunct(","));
        }
        if (acceptWord("HAVING"))
            core->having = expression();
        return core;
    }

    Expr* top() {
        expectWord("TOP");
        Expr* n;
        if (acceptPunct("(")) {
            n = expression();
            expectPunct(")");
        } else {
            // Without brackets only a primary is read. A full expression would go too far: in "TOP
            // 10 * FROM t" it would take the star as a multiplication sign and then FROM as its
            // right operand.
            n = primary();
        }
        if (isWord("PERCENT"))
            unsupported(QStringLiteral("PERCENT"));
        if (isWord("WITH") && isWord("TIES", 1))
            unsupported(QStringLiteral("WITH TIES"));
        return n;
    }

    SelectItem selectItem() {
        SelectItem item;
        // The range of an item covers its expression alone, not the alias, whichever side the
        // alias is on.
        item.begin = tokenIndex();
        // "*" and "t.*"
        if (isPunct("*")) {
            ++i_;
            item.expr = ast_.make<Expr>();
            item.expr->kind = Expr::Star;
            item.end = lastEnd();
            return item;
        }
        if (isName()) {
            // Looks ahead over pairs of name and dot without moving the cursor, since the item may
            // turn out to be a plain column. For "a.b.*" k ends at 4 with the star at that offset,
            // the names are at 0 and 2, and five tokens are consumed.
            int k = 0;
            while (isName(k) && isPunct(".", k + 1))
                k += 2;
            if (k > 0 && isPunct("*", k)) {
                Expr* star = ast_.make<Expr>();
                star->kind = Expr::Star;
                for (int j = 0; j < k; j += 2)
                    star->parts << sqlIdentifier(sql_, t_[i_ + j].token);
                i_ += k + 1;
                item.expr = star;
                item.end = lastEnd();
                return item;
            }
        }
        // "alias = expression"
        if ((isName() || (at() && at()->kind == SqlToken::String)) && isPunct("=", 1)) {
            if (upper().startsWith(QLatin1Char('@')))
                syntaxError();
            item.alias = at()->kind == SqlToken::String ? sqlStringValue(sql_, t_[i_].token)
                                                        : sqlIdentifier(sql_, t_[i_].token);
            // The flag is kept beside the text, so an item that was given an alias can be told
            // from one that has none without looking at the text.
            item.hasAlias = true;
            i_ += 2;
            // The range is started again after the equals sign, so that "total = a + b" covers
            // only "a + b".
            item.begin = tokenIndex();
            item.expr = expression();
            item.end = lastEnd();
            return item;
        }
        item.expr = expression();
        // Taken before alias() moves the cursor, or the range would include the alias.
        item.end = lastEnd();
        item.hasAlias = alias(item.alias, true);
        return item;
    }

    // Shared by queries and by OVER. ASC is read and dropped, as ascending is what an item means
    // when descending is not set.
    QList<OrderItem> orderList() {
        QList<OrderItem> items;
        do {
            OrderItem item;
            item.expr = expression();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            items << item;
        } while (acceptPunct(","));
        return items;
    }

    // Gives a flat list in which each entry carries the kind of join that ties it to what stands
    // before it. "a JOIN b ON ... , c" becomes First, Inner, Comma.
    QList<TableRef*> fromList() {
        QList<TableRef*> refs;
        refs << tableSource(TableRef::First);
        for (;;) {
            TableRef::Join join;
            if (acceptPunct(",")) {
                join = TableRef::Comma;
            } else if (acceptWord("JOIN")) {
                join = TableRef::Inner;
            } else if (isWord("INNER")) {
                ++i_;
                joinWord();
                join = TableRef::Inner;
            } else if (isWord("LEFT") || isWord("RIGHT") || isWord("FULL")) {
                // The kind has to be settled before the cursor moves off the word that decides it.
                join = isWord("LEFT")    ? TableRef::Left
                       : isWord("RIGHT") ? TableRef::Right
                                         : TableRef::Full;
                ++i_;
                acceptWord("OUTER");
                joinWord();
            } else if (isWord("CROSS")) {
                if (isWord("APPLY", 1))
                    unsupported(QStringLiteral("CROSS APPLY"));
                ++i_;
                expectWord("JOIN");
                join = TableRef::Cross;
            } else if (isWord("OUTER") && isWord("APPLY", 1)) {
                unsupported(QStringLiteral("OUTER APPLY"));
            } else {
                break;
            }
            TableRef* ref = tableSource(join);
            // ON must directly follow the right-hand table, except after a comma or CROSS JOIN,
            // where none is read. A join nested to the right therefore needs brackets, which
            // tableSource() reads as a group.
            if (join != TableRef::Comma && join != TableRef::Cross) {
                expectWord("ON");
                ref->on = expression();
            }
            refs << ref;
        }
        return refs;
    }

    // Join hints are refused with an error, unlike table hints, which are skipped.
    void joinWord() {
        if (isWord("LOOP") || isWord("HASH") || isWord("MERGE") || isWord("REMOTE"))
            unsupported(text());
        expectWord("JOIN");
    }

    // "(NOLOCK)", "WITH (NOLOCK, ROWLOCK)", "WITH (INDEX(ix))": skipped.
    void tableHintsAfterName() {
        // WITH counts only when a bracket follows at once. In "INSERT INTO t WITH c AS (...)" it
        // is left in place for withClause().
        const bool with = isWord("WITH") && isPunct("(", 1);
        const int k = with ? 1 : 0;
        if (!isPunct("(", k))
            return;
        // a bare "(...)" after a name is a hint list only when it holds hint words
        if (!with) {
            // upper() is empty for a quoted name, so a bracket that starts with [nolock] is not
            // mistaken for a hint list.
            const QString first = upper(k + 1);
            if (!tableHints().contains(first))
                return;
        }
        i_ += k;
        skipParens();
    }

    // Reads one entry of a FROM list: a derived table, a bracketed join, a function call or a
    // named table. The join kind is just stored here; reading the ON condition is up to
    // fromList().
    TableRef* tableSource(TableRef::Join join) {
        TableRef* ref = ast_.make<TableRef>();
        ref->join = join;
        ref->begin = tokenIndex();
        if (isPunct("(")) {
            // Both a derived table and a bracketed join start with a bracket, so the words behind
            // it decide. "(SELECT" is a query and "(a JOIN b" is a join.
            if (isWord("SELECT", 1) || isWord("WITH", 1) ||
                (isPunct("(", 1) && looksLikeQuery(1))) {
                ++i_;
                ref->kind = TableRef::Derived;
                ref->query = query();
                expectPunct(")");
                // A derived table must have an alias. The error is built by hand because the
                // cursor already stands past the closing bracket, and syntaxError() would name the
                // token after it.
                if (!alias(ref->alias, false))
                    throw EngineError(QStringLiteral("Incorrect syntax near ')'."), 102,
                                      QStringLiteral("42000"));
                // Names for the columns of the derived table, as in "(SELECT 1, 2) d (a, b)".
                if (acceptPunct("(")) {
                    do
                        ref->columnAliases << name();
                    while (acceptPunct(","));
                    expectPunct(")");
                }
            } else {
                // a bracketed join
                ++i_;
                // fromList() calls itself through here, so bracketed joins may nest. The ON inside
                // belongs to the inner list, and the one after the bracket goes on this entry.
                ref->kind = TableRef::Group;
                ref->group = fromList();
                expectPunct(")");
            }
            ref->end = lastEnd();
            return ref;
        }
        ref->name = dottedName();
        // upper(1) is the word inside the bracket. A known hint there means a table, and the
        // bracket is left for tableHintsAfterName() below.
        if (isPunct("(") && !tableHints().contains(upper(1))) {
            // a table-valued function
            ref->kind = TableRef::Function;
            Expr* call = ast_.make<Expr>();
            call->kind = Expr::Call;
            call->parts = ref->name;
            call->op = ref->name.last().toUpper();
            ++i_;
            if (!isPunct(")"))
                do
                    call->args << expression();
                while (acceptPunct(","));
            expectPunct(")");
            ref->call = call;
        }
        // Hints are looked for on both sides of the alias, so "t (NOLOCK) a" and "t a WITH
        // (NOLOCK)" are both read. WITH is a reserved word, which keeps alias() from taking it.
        tableHintsAfterName();
        alias(ref->alias, false);
        tableHintsAfterName();
        ref->end = lastEnd();
        return ref;
    }

    // Whether the bracket at k opens a query (after any further brackets).
    bool looksLikeQuery(int k) const {
        // Only looks ahead. For "((SELECT" with k at the first bracket it steps over both and
        // finds SELECT.
        while (isPunct("(", k))
            ++k;
        return isWord("SELECT", k) || isWord("WITH", k);
    }

    // --- data statements ----------------------------------------------------------------
    void insert() {
        // The source of the rows is one of VALUES, DEFAULT VALUES or a query, and having none is
        // an error. Whether the number of values fits the number of columns is not checked here.
        DataStatement& s = ast_.statement;
        s.kind = DataStatement::Insert;
        expectWord("INSERT");
        if (isWord("TOP"))
            unsupported(QStringLiteral("INSERT TOP"));
        acceptWord("INTO");
        s.targetBegin = tokenIndex();
        s.target = dottedName();
        tableHintsAfterName();
        // A bracket after the target is either the column list or a bracketed query, as in "INSERT
        // INTO t (SELECT ...)". Only the first is read here; the second is left for the query
        // branch below.
        if (isPunct("(") && !looksLikeQuery(0)) {
            ++i_;
            do {
                QStringList column = dottedName();
                // A qualifier before the column is accepted but dropped: "t.a" is stored as "a".
                s.columns << column.last();
            } while (acceptPunct(","));
            expectPunct(")");
        }
        if (isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT"));
        if (acceptWord("VALUES")) {
            do {
                expectPunct("(");
                QList<Expr*> row;
                do
                    row << expression();
                while (acceptPunct(","));
                expectPunct(")");
                s.rows << row;
            } while (acceptPunct(","));
        } else if (isWord("DEFAULT")) {
            ++i_;
            expectWord("VALUES");
            s.defaultValues = true;
        } else if (isWord("SELECT") || isWord("WITH") || isPunct("(")) {
            // These CTEs stand after the target and go on the query, whereas those before INSERT
            // were already put on the statement.
            QList<Cte> ctes;
            if (isWord("WITH"))
                ctes = withClause();
            s.query = query();
            s.query->ctes = ctes;
        } else if (isWord("EXEC") || isWord("EXECUTE")) {
            unsupported(QStringLiteral("INSERT ... EXEC"));
        } else {
            syntaxError();
        }
    }

    // The target is kept as written. In T-SQL it may be an alias that the later FROM defines, so
    // it can't be resolved at this point.
    void update() {
        DataStatement& s = ast_.statement;
        s.kind = DataStatement::Update;
        expectWord("UPDATE");
        if (isWord("TOP"))
            s.top = top();
        s.targetBegin = tokenIndex();
        s.target = dottedName();
        tableHintsAfterName();
        expectWord("SET");
        do {
            Assignment a;
            // A word that starts with "@" names a variable. It gets error 137, SQL Server's number
            // for an undeclared variable, where dottedName() would have reported plain bad syntax.
            if (upper().startsWith(QLatin1Char('@')))
                throw EngineError(
                    QStringLiteral("Must declare the scalar variable \"%1\".").arg(text()), 137,
                    QStringLiteral("42000"));
            a.column = dottedName();
            // "col += x" and its kin: the column with the operator
            static const char* const compound[] = {"+=", "-=", "*=", "/=", "%="};
            QString op;
            for (const char* c : compound)
                if (isPunct(c))
                    op = QString::fromLatin1(c, 1);
            if (!op.isEmpty()) {
                ++i_;
                // The compound form is rewritten as a plain assignment: "SET n += 2" is stored as
                // n = n + 2. The column node is built from the name already read and carries no
                // token range.
                Expr* column = ast_.make<Expr>();
                column->kind = Expr::Column;
                column->parts = a.column;
                Expr* value = ast_.make<Expr>();
                value->kind = Expr::Binary;
                value->op = op;
                // The whole right side becomes one operand, so "n *= 2 + 1" means n * (2 + 1)
                // without a bracket node.
                value->args << column << expression();
                a.value = value;
            } else {
                // "+=" may come as "+" and "=" from the tokenizer
                if (isPunct("+") || isPunct("-") || isPunct("*") || isPunct("/")) {
                    if (isPunct("=", 1)) {
                        op = text();
                        i_ += 2;
                        Expr* column = ast_.make<Expr>();
                        column->kind = Expr::Column;
                        column->parts = a.column;
                        Expr* value = ast_.make<Expr>();
                        value->kind = Expr::Binary;
                        value->op = op;
                        value->args << column << expression();
                        a.value = value;
                        s.assignments << a;
                        // In a do-while loop, continue goes to the condition, so a comma after
                        // this assignment still leads to the next one.
                        continue;
                    }
                }
                expectPunct("=");
                a.value = isWord("DEFAULT") ? nullptr : expression();
                if (!a.value)
                    unsupported(QStringLiteral("DEFAULT"));
            }
            s.assignments << a;
        } while (acceptPunct(","));
        if (isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT"));
        if (acceptWord("FROM"))
            s.from = fromList();
        if (acceptWord("WHERE")) {
            // Tested before expression(), which would otherwise read CURRENT as a column name.
            if (isWord("CURRENT"))
                unsupported(QStringLiteral("CURRENT OF"));
            s.where = expression();
        }
    }

    void remove() {
        DataStatement& s = ast_.statement;
        s.kind = DataStatement::Delete;
        expectWord("DELETE");
        if (isWord("TOP"))
            s.top = top();
        // The first FROM is optional and only introduces the target. A second one, further down,
        // lists the tables to join, as in "DELETE FROM t FROM t JOIN u ON ...".
        acceptWord("FROM");
        s.targetBegin = tokenIndex();
        s.target = dottedName();
        tableHintsAfterName();
        if (isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT"));
        if (acceptWord("FROM"))
            s.from = fromList();
        if (acceptWord("WHERE")) {
            if (isWord("CURRENT"))
                unsupported(QStringLiteral("CURRENT OF"));
            s.where = expression();
        }
    }

    // --- expressions --------------------------------------------------------------------
    Expr* node(Expr::Kind kind, int begin) {
        Expr* e = ast_.make<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }
    // Must be called after the last token of the node has been consumed, since the end is taken
    // from the cursor.
    Expr* finish(Expr* e) {
        e->end = lastEnd();
        return e;
    }

    // One grammar serves conditions and values alike. From loosest to tightest it runs OR, AND,
    // NOT, predicates, additive, multiplicative, sign, primary, with each level calling the next
    // tighter one for its operands.
    Expr* expression() { return orExpr(); }

    // Builds to the left: "a OR b OR c" becomes (a OR b) OR c. Every node in the chain shares the
    // start of the first operand, so the outer range includes the inner one.
    Expr* orExpr() {
        const int begin = tokenIndex();
        Expr* left = andExpr();
        while (isWord("OR")) {
            ++i_;
            Expr* e = node(Expr::Or, begin);
            e->args << left << andExpr();
            left = finish(e);
        }
        return left;
    }

    Expr* andExpr() {
        const int begin = tokenIndex();
        Expr* left = notExpr();
        while (isWord("AND")) {
            ++i_;
            Expr* e = node(Expr::And, begin);
            e->args << left << notExpr();
            left = finish(e);
        }
        return left;
    }

    // NOT binds looser than a comparison and tighter than AND: "NOT a = 1 AND b = 2" is (NOT a =
    // 1) AND b = 2. The recursion allows a repeated NOT.
    Expr* notExpr() {
        const int begin = tokenIndex();
        if (isWord("NOT")) {
            ++i_;
            Expr* e = node(Expr::Not, begin);
            e->args << notExpr();
            return finish(e);
        }
        return predicate();
    }

    Expr* predicate() {
        const int begin = tokenIndex();
        if (isWord("EXISTS")) {
            ++i_;
            expectPunct("(");
            Expr* e = node(Expr::Exists, begin);
            e->query = query();
            expectPunct(")");
            return finish(e);
        }
        // Operands are additive expressions, so AND and OR are never swallowed by them. After each
        // test the loop looks for another one that takes the result as its left side.
        Expr* left = additive();
        for (;;) {
            static const char* const comparisons[] = {
                "=", "<>", "!=", "<=", ">=", "<", ">", "!<", "!>"};
            QString op;
            for (const char* c : comparisons)
                if (isPunct(c)) {
                    op = QString::fromLatin1(c);
                    break;
                }
            // "<" and ">" or "=" may come apart ("< =" is not T-SQL, but "<>" may be split)
            if (op == QLatin1String("<") && isPunct(">", 1) && at(1)->start == at()->start + 1) {
                // Two adjacent tokens "<" and ">" count as one operator. This steps over the
                // first, and the shared step below takes the second.
                ++i_;
                op = QStringLiteral("<>");
            }
            if (!op.isEmpty()) {
                ++i_;
                // Spellings are brought down to six operators: "!=" becomes "<>", "!<" becomes
                // ">=" and "!>" becomes "<=". Code that reads the tree needs no case for the
                // others.
                if (op == QLatin1String("!="))
                    op = QStringLiteral("<>");
                if (isWord("ALL") || isWord("ANY") || isWord("SOME"))
                    unsupported(text());
                Expr* e = node(Expr::Compare, begin);
                if (op == QLatin1String("!<")) {
                    op = QStringLiteral(">=");
                } else if (op == QLatin1String("!>")) {
                    op = QStringLiteral("<=");
                }
                e->op = op;
                e->args << left << additive();
                left = finish(e);
                continue;
            }
            bool negated = false;
            int k = 0;
            // NOT in this place belongs to the following word only if that is LIKE, IN or BETWEEN.
            // k is then 1, so the tests below look one token further and consume NOT along with
            // the keyword.
            if (isWord("NOT") && (isWord("LIKE", 1) || isWord("IN", 1) || isWord("BETWEEN", 1))) {
                negated = true;
                k = 1;
            }
            if (isWord("IS", 0)) {
                ++i_;
                Expr* e = node(Expr::IsNull, begin);
                e->negated = acceptWord("NOT");
                expectWord("NULL");
                e->args << left;
                left = finish(e);
                continue;
            }
            if (isWord("LIKE", k)) {
                i_ += k + 1;
                Expr* e = node(Expr::Like, begin);
                e->negated = negated;
                // The arguments are the tested value, the pattern and, only if ESCAPE was given,
                // the escape character as a third.
                e->args << left << additive();
                if (acceptWord("ESCAPE"))
                    e->args << additive();
                left = finish(e);
                continue;
            }
            if (isWord("BETWEEN", k)) {
                i_ += k + 1;
                Expr* e = node(Expr::Between, begin);
                e->negated = negated;
                e->args << left << additive();
                // This AND is part of BETWEEN and has to be consumed here. In "x BETWEEN 1 AND 5
                // AND y = 2" the arguments are x, 1 and 5, and the second AND is left for
                // andExpr().
                expectWord("AND");
                e->args << additive();
                left = finish(e);
                continue;
            }
            if (isWord("IN", k)) {
                i_ += k + 1;
                expectPunct("(");
                if (isWord("SELECT") || isWord("WITH") || (isPunct("(") && looksLikeQuery(0))) {
                    Expr* e = node(Expr::InQuery, begin);
                    e->negated = negated;
                    e->args << left;
                    e->query = query();
                    expectPunct(")");
                    left = finish(e);
                } else {
                    Expr* e = node(Expr::InList, begin);
                    e->negated = negated;
                    // The tested value comes first and the list follows it: "x IN (1, 2)" has the
                    // arguments x, 1 and 2.
                    e->args << left;
                    do
                        e->args << expression();
                    while (acceptPunct(","));
                    expectPunct(")");
                    left = finish(e);
                }
                continue;
            }
            break;
        }
        return left;
    }

    // One level of left-associative binary operators, each operand read by `next`.
    Expr* binaryLevel(std::initializer_list<const char*> ops, Expr* (Parser::*next)()) {
        // Left association matters for subtraction and division: "10 - 4 - 3" is built as (10 - 4)
        // - 3, which is 3, and not as 10 - (4 - 3), which is 9.
        const int begin = tokenIndex();
        Expr* left = (this->*next)();
        for (;;) {
            QString op;
            // An operator followed by "=" is not taken as binary; the loop ends there and leaves
            // it to the caller.
            for (const char* c : ops)
                if (isPunct(c) && !isPunct("=", 1))
                    op = QString::fromLatin1(c);
            if (op.isEmpty())
                break;
            ++i_;
            Expr* e = node(Expr::Binary, begin);
            e->op = op;
            e->args << left << (this->*next)();
            left = finish(e);
        }
        return left;
    }

    // In T-SQL the bitwise operators share one level with plus and minus, so they are simply read
    // from left to right with them.
    Expr* additive() { return binaryLevel({"+", "-", "&", "|", "^"}, &Parser::multiplicative); }

    Expr* multiplicative() { return binaryLevel({"*", "/", "%"}, &Parser::unary); }

    Expr* unary() {
        const int begin = tokenIndex();
        if (isPunct("-") || isPunct("+") || isPunct("~")) {
            const QString op = text();
            ++i_;
            // Recursion lets signs repeat. The operand is a signed primary and not a product, so
            // "-a * b" is (-a) * b.
            Expr* operand = unary();
            // a signed number is one literal, as the server reads it
            if (op == QLatin1String("-") && operand->kind == Expr::Literal &&
                operand->lit != Expr::String && operand->lit != Expr::Bytes &&
                !operand->text.startsWith(QLatin1Char('-'))) {
                // "-5" becomes the single literal "-5", with its range widened to take in the
                // sign. In "- -5" the inner one is already signed, so the outer sign becomes a
                // Unary node; a second prefix would give the text "--5".
                operand->text.prepend(QLatin1Char('-'));
                operand->begin = begin;
                return operand;
            }
            Expr* e = node(Expr::Unary, begin);
            e->op = op;
            e->args << operand;
            return finish(e);
        }
        return postfix(primary());
    }

    // A collation named in a statement: the engine compares texts under the database's
    // default collation or the column's own, and has no other to offer.
    Expr* postfix(Expr* e) {
        if (isWord("COLLATE"))
            unsupported(QStringLiteral("COLLATE"));
        return e;
    }

    // The end is taken from the cursor, so the token should be consumed before the call; a caller
    // that does it later must set the end again.
    Expr* literal(Expr::LiteralKind kind, const QString& text, int begin) {
        Expr* e = node(Expr::Literal, begin);
        e->lit = kind;
        e->text = text;
        return finish(e);
    }

    Expr* primary() {
        const int begin = tokenIndex();
        const SqlToken* t = at();
        if (!t)
            syntaxError();
        switch (t->kind) {
            case SqlToken::Number: {
                const QString digits = text();
                ++i_;
                // Must come before the search for an exponent: the "E" in 0xFE is a hex digit and
                // would otherwise make the number approximate. The prefix is dropped from the
                // stored text.
                if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
                    return literal(Expr::Bytes, digits.mid(2), begin);
                const bool exponent = digits.contains(QLatin1Char('e'), Qt::CaseInsensitive);
                const bool point = digits.contains(QLatin1Char('.'));
                // an exact number holds at most 38 digits, leading zeros of its whole part aside
                if (!exponent) {
                    // Only zeros before the point are left out of the count. "000123.45" has 9
                    // characters, less 3 zeros and the point, so 5 digits. For "0.050" the count
                    // is 3, as the zeros after the point stay in.
                    const qsizetype dot = point ? digits.indexOf(QLatin1Char('.')) : digits.size();
                    qsizetype lead = 0;
                    while (lead < dot && digits.at(lead) == QLatin1Char('0'))
                        ++lead;
                    if (digits.size() - lead - (point ? 1 : 0) > 38)
                        throw EngineError(QStringLiteral("The number '%1' is out of the range for "
                                                         "numeric representation (maximum "
                                                         "precision 38).")
                                              .arg(digits),
                                          1007, QStringLiteral("42000"));
                }
                return literal(exponent ? Expr::Approximate
                               : point  ? Expr::Exact
                                        : Expr::Integer,
                               digits, begin);
            }
            case SqlToken::String: {
                Expr* e = literal(Expr::String, sqlStringValue(sql_, *t), begin);
                e->national = t->national;
                ++i_;
                // literal() set the end while the string token was still unread, so it is set
                // again now that the cursor has passed it.
                e->end = lastEnd();
                return e;
            }
            case SqlToken::Named:
            case SqlToken::Positional: {
                Expr* e = node(Expr::Param, begin);
                // A named parameter is stored without its first character. A positional one takes
                // the next number from the caller's counter, which works because tokens are read
                // once and in the order of the text.
                if (t->kind == SqlToken::Named)
                    e->text = t->text(sql_).mid(1).toString();
                else
                    e->position = positional_++;
                ++i_;
                return finish(e);
            }
            case SqlToken::Punct: {
                if (isPunct("(")) {
                    ++i_;
                    // The opening bracket has been consumed, so the lookahead starts at offset 0.
                    // A query gives a Subquery node; anything else gives a Paren node, which keeps
                    // the brackets visible in the tree.
                    if (isWord("SELECT") || isWord("WITH") || (isPunct("(") && looksLikeQuery(0))) {
                        Expr* e = node(Expr::Subquery, begin);
                        e->query = query();
                        expectPunct(")");
                        return finish(e);
                    }
                    Expr* e = node(Expr::Paren, begin);
                    e->args << expression();
                    expectPunct(")");
                    return finish(e);
                }
                if (isPunct("$") && at(1) && at(1)->kind == SqlToken::Number &&
                    at(1)->start == t->start + 1) {
                    // The number must touch the dollar sign. With both tokens consumed, text(-1)
                    // is the number, so the literal holds no currency sign.
                    i_ += 2;
                    return literal(Expr::Money, text(-1), begin);
                }
                syntaxError();
            }
            case SqlToken::Word:
            case SqlToken::Quoted:
                break;
            default:
                syntaxError();
        }
        // Empty for a quoted name, which therefore skips all the keyword cases and is read as a
        // column or a call.
        const QString w = upper();
        if (t->kind == SqlToken::Word) {
            if (w == QLatin1String("NULL")) {
                ++i_;
                return finish(node(Expr::Null, begin));
            }
            if (w == QLatin1String("CASE"))
                return caseExpr();
            if (w == QLatin1String("@@IDENTITY")) {
                // Handled ahead of the two tests below, which refuse other words starting with
                // "@@" and then words starting with a single "@". The order counts, since the
                // shorter prefix matches all of them.
                ++i_;
                return finish(node(Expr::Identity, begin));
            }
            if (w.startsWith(QLatin1String("@@")))
                unsupported(text());
            if (w.startsWith(QLatin1Char('@')))
                throw EngineError(
                    QStringLiteral("Must declare the scalar variable \"%1\".").arg(text()), 137,
                    QStringLiteral("42000"));
            if (w == QLatin1String("CURRENT_TIMESTAMP")) {
                // Written without brackets in SQL, but stored as a call of GETDATE, so no separate
                // node kind is needed.
                ++i_;
                Expr* e = node(Expr::Call, begin);
                e->op = QStringLiteral("GETDATE");
                e->parts << QStringLiteral("GETDATE");
                return finish(e);
            }
            // The bracket is part of the test, so these words can still serve as ordinary names
            // when none follows. castExpr() and its two siblings rely on it when they step over
            // two tokens at once.
            if ((w == QLatin1String("CAST") || w == QLatin1String("TRY_CAST")) && isPunct("(", 1))
                return castExpr(w);
            if ((w == QLatin1String("CONVERT") || w == QLatin1String("TRY_CONVERT")) &&
                isPunct("(", 1))
                return convertExpr(w);
            if (datePartFunctions().contains(w) && isPunct("(", 1))
                return datePartExpr(w);
        }
        // a name: a column, or a call
        QStringList parts = dottedName();
        if (isPunct("(")) {
            ++i_;
            Expr* e = node(Expr::Call, begin);
            e->parts = parts;
            // parts keeps the name as written and op holds its last part in upper case for lookup:
            // "dbo.fn(1)" has the parts dbo and fn, and the op FN.
            e->op = parts.last().toUpper();
            // The star of COUNT(*) is no expression, so it is recorded as a flag and args stays
            // empty. No check is made that the function allows it.
            if (acceptPunct("*")) {
                e->starArgument = true;
            } else if (!isPunct(")")) {
                if (acceptWord("DISTINCT"))
                    e->distinct = true;
                else
                    acceptWord("ALL");
                do
                    e->args << expression();
                while (acceptPunct(","));
            }
            expectPunct(")");
            if (isWord("WITHIN"))
                unsupported(QStringLiteral("WITHIN GROUP"));
            if (isWord("OVER")) {
                ++i_;
                e->over = over();
            }
            return finish(e);
        }
        Expr* e = node(Expr::Column, begin);
        e->parts = parts;
        return finish(e);
    }

    // Both clauses are optional, so "OVER ()" gives a node with two empty lists. Explicit frames
    // are refused.
    Over* over() {
        expectPunct("(");
        Over* o = ast_.make<Over>();
        if (isWord("PARTITION")) {
            ++i_;
            expectWord("BY");
            do
                o->partitionBy << expression();
            while (acceptPunct(","));
        }
        if (isWord("ORDER")) {
            ++i_;
            expectWord("BY");
            o->orderBy = orderList();
        }
        if (isWord("ROWS") || isWord("RANGE"))
            unsupported(text());
        expectPunct(")");
        return o;
    }

    Expr* caseExpr() {
        const int begin = tokenIndex();
        expectWord("CASE");
        Expr* e = node(Expr::Case, begin);
        // Arguments are laid out flat: the operand if any, pairs of WHEN and THEN, then ELSE if
        // any. The flags are needed to read them back: "CASE x WHEN 1 THEN a END" and "CASE WHEN p
        // THEN a ELSE b END" both have three.
        if (!isWord("WHEN")) {
            e->hasOperand = true;
            e->args << expression();
        }
        if (!isWord("WHEN"))
            syntaxError();
        while (acceptWord("WHEN")) {
            e->args << expression();
            expectWord("THEN");
            e->args << expression();
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args << expression();
        }
        expectWord("END");
        return finish(e);
    }

    // A type as CAST and CONVERT name it: "varchar(10)", "decimal(10, 2)", "nvarchar(max)".
    SqlType typeName(QString* written) {
        if (!isName())
            syntaxError();
        QString type = name();
        // The type is put together again without blanks before it is parsed, so "decimal(10, 2)"
        // becomes "decimal(10,2)". What stands between the brackets is copied unchecked and judged
        // by parseSqlType().
        if (acceptPunct("(")) {
            type += QLatin1Char('(');
            type += text();
            ++i_;
            if (acceptPunct(",")) {
                type += QLatin1Char(',') + text();
                ++i_;
            }
            expectPunct(")");
            type += QLatin1Char(')');
        }
        const SqlType parsed = parseSqlType(type);
        if (parsed.isUnknown())
            throw EngineError(QStringLiteral("Type %1 is not a defined system type.").arg(type),
                              243, QStringLiteral("42000"));
        // "CAST(x AS varchar)" thus gives a length of 30, as in SQL Server. The test is on the
        // written text, so any explicit length, max included, is kept. Text, NText and Image take
        // no length and are left out.
        SqlType t = parsed;
        // a text type converted to without a length is 30 long
        if ((t.isText() || t.isBinary()) && !type.contains(QLatin1Char('(')) &&
            t.base != TypeBase::Text && t.base != TypeBase::NText && t.base != TypeBase::Image)
            t.length = 30;
        if (written)
            *written = type.toLower();
        return t;
    }

    Expr* castExpr(const QString& w) {
        const int begin = tokenIndex();
        if (w.startsWith(QLatin1String("TRY")))
            unsupported(w);
        // Steps over the function name and the bracket, which primary() has already matched.
        i_ += 2;
        Expr* e = node(Expr::Cast, begin);
        e->args << expression();
        expectWord("AS");
        e->castType = typeName(&e->text);
        expectPunct(")");
        return finish(e);
    }

    Expr* convertExpr(const QString& w) {
        const int begin = tokenIndex();
        if (w.startsWith(QLatin1String("TRY")))
            unsupported(w);
        i_ += 2;
        Expr* e = node(Expr::Cast, begin);
        // Uses the same node kind as CAST, with op marking the difference. The type comes before
        // the value here, and an optional style follows as the second argument.
        e->op = QStringLiteral("CONVERT");
        e->castType = typeName(&e->text);
        expectPunct(",");
        e->args << expression();
        if (acceptPunct(","))
            e->args << expression();
        expectPunct(")");
        return finish(e);
    }

    Expr* datePartExpr(const QString& w) {
        const int begin = tokenIndex();
        i_ += 2;
        Expr* e = node(Expr::DatePart, begin);
        e->op = w;
        if (!isName())
            syntaxError();
        // "DATEADD(day, 1, d)" has the part "day" and the arguments 1 and d. The part is only put
        // in lower case; abbreviations are not resolved, and the number of arguments is not
        // checked.
        e->part = name().toLower();
        while (acceptPunct(","))
            e->args << expression();
        expectPunct(")");
        return finish(e);
    }

    const QString& sql_;
    Ast& ast_;
    // Belongs to the caller, so the numbering of positional parameters carries on from whatever
    // value it was passed.
    int& positional_;
    // Filled by the constructor and not changed afterwards, so the pointers handed out by at()
    // stay valid while the cursor moves.
    QList<Tok> t_;
    // Index into t_, not into the caller's token list; tokenIndex() and lastEnd() translate
    // between the two.
    int i_ = 0;
    int end_ = 0;
    int derivedCount_ = 0;
};

}  // namespace

// The parser lives only for this call, and what remains is the filled tree and the advanced
// counter. When it throws, neither is put back to its earlier state.
void parseDataStatement(const QString& sql, const QList<SqlToken>& tokens, int begin, int end,
                        int& positional, Ast& ast) {
    Parser(sql, tokens, begin, end, positional, ast).statement();
}

}  // namespace kdv::db
