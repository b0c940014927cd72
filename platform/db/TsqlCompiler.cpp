/*
 * Turns one T-SQL data statement into the SQL text SQLite runs, plus its parameter list and result
 * kinds. Compiler parses the statement's tokens and walks the tree: query(), insert(), update()
 * and remove() build statement text, while expr() gives a Typed for each expression, its SQL with
 * type, form and collation. Values change type through as(), which rewrites literals, notes a
 * target on parameters and wraps other SQL. Columns come from the Catalog and names resolve along
 * a chain of Scopes. The text calls functions such as tsql_cast, which the handle must have
 * registered before it runs. Refusals are thrown as EngineError.
 */
#include "platform/db/TsqlCompiler.h"

#include <sqlite3.h>

#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/base/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/FunctionRegistry.h"
#include "platform/db/OutsideDatabases.h"
#include "platform/db/StoredDate.h"
#include "platform/db/TsqlAst.h"
#include "platform/db/TsqlCollation.h"
#include "platform/db/TsqlConvert.h"
#include "platform/db/TsqlParser.h"

namespace kdv::db {

// --- the catalog ---------------------------------------------------------------------------

const QList<CatalogColumn>* SqliteCatalog::table(const QString& schema, const QString& name) {
    // Both parts are lower-cased, so DBO.Orders and dbo.orders share one cache entry. An empty
    // schema still leaves its dot, so ".orders" cannot meet the key of a table looked up under a
    // named schema.
    const QString key = schema.toLower() + QLatin1Char('.') + name.toLower();
    auto it = tables_.find(key);
    if (it == tables_.end()) {
        // Stays without a value until at least one column has been read, which is how a table that
        // does not exist is told from one that does.
        std::optional<QList<CatalogColumn>> columns;
        sqlite3_stmt* stmt = nullptr;
        // Without a schema the one-argument form lets SQLite search its attached databases by
        // itself. With one, the second argument pins the lookup to that database. The names are
        // bound as values, so they need no quoting here.
        const QByteArray sql =
            schema.isEmpty()
                ? QByteArrayLiteral("SELECT name, type, pk FROM pragma_table_info(?1)")
                : QByteArrayLiteral("SELECT name, type, pk FROM pragma_table_info(?1, ?2)");
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr) ==
            SQLITE_OK) {
            const QByteArray table = name.toUtf8();
            const QByteArray schemaName = schema.toUtf8();
            sqlite3_bind_text(stmt, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
            if (!schema.isEmpty())
                sqlite3_bind_text(stmt, 2, schemaName.constData(), int(schemaName.size()),
                                  SQLITE_TRANSIENT);
            QList<CatalogColumn> list;
            int keys = 0;
            int integerKey = -1;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                CatalogColumn c;
                c.name =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                const QString declared =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                c.type = parseSqlType(declared);
                if (sqlite3_column_int(stmt, 2) > 0) {
                    ++keys;
                    // Only the exact word INTEGER counts, since SQLite makes the key an alias of
                    // its rowid for that spelling alone. A key declared INT or BIGINT is an
                    // ordinary column that SQLite does not number.
                    if (declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                        integerKey = int(list.size());
                }
                if (c.type.isText()) {
                    const char* collation = nullptr;
                    const QByteArray column = c.name.toUtf8();
                    if (sqlite3_table_column_metadata(
                            db_, schema.isEmpty() ? nullptr : schemaName.constData(),
                            table.constData(), column.constData(), nullptr, &collation, nullptr,
                            nullptr, nullptr) == SQLITE_OK &&
                        collation)
                        c.collation = QString::fromUtf8(collation);
                }
                list.append(c);
            }
            // a single INTEGER key is the table's identity (SQLite's row counter)
            if (keys == 1 && integerKey >= 0)
                list[integerKey].identity = true;
            if (!list.isEmpty())
                columns = std::move(list);
        }
        // Runs on the path where preparing failed as well: the statement pointer is then null, and
        // finalizing null does nothing.
        sqlite3_finalize(stmt);
        // a table not found is looked up again next time: another connection may create it
        if (!columns)
            return nullptr;
        // Once found, a table's columns are answered from the cache and its definition is not read
        // again by this method. Whoever changes a table on this connection has to reckon with
        // that.
        it = tables_.insert(key, columns);
    }
    // The pointer leads into the cache and is not the caller's to keep or free. The callers here
    // copy the columns out straight away.
    return &*it.value();
}

namespace {

// --- compiled pieces -----------------------------------------------------------------------

struct Typed {
    // The form decides how as() converts the value: a Literal is computed now and written anew, a
    // Param keeps its ?N and gets a target type, Null passes through, and Computed or Column have
    // their SQL wrapped. Column also tells core() that the collation may be carried into the
    // result.
    enum Form : std::uint8_t { Computed, Column, Literal, Param, Null };
    QString sql;
    SqlType type;
    Form form = Computed;
    // as() writes a converted literal from this value and not from sql, so code that changes a
    // literal's type must keep value, type and sql in step, as cast() does.
    QVariant value;          // a literal's value, stored form of its type
    QString written;         // a decimal literal as written, for the exact amount it makes
    // Counts from 0, while the text counts from 1: the parameter written ?3 has index 2 here.
    int param = -1;          // a bare parameter's index among the plan's
    QString collation;       // a text column's
    // Set by predicate() for comparisons, LIKE, IN and the like. condition() demands it, while
    // core() and stored() refuse it, which keeps T-SQL's line between a search condition and a bit
    // value.
    bool predicate = false;  // a condition, not a value
};

// A column as the surrounding query sees it. The type is the one the column really leaves with, so
// an outer query can convert from it without looking at the inner expression again.
struct OutColumn {
    QString name;
    SqlType type;
    QString collation;  // a text column of a table carries its collation through
};

// One item of a FROM clause. The two names differ when the statement updates or deletes without
// FROM: the qualifier is still what the user may write, but the emitted name is then the table's
// full text.
struct Source {
    QString qualifier;  // how the statement names it
    QString emitted;    // how the compiled text names it
    QList<OutColumn> columns;
    // Needed by UPDATE and DELETE with a FROM clause, which find their rows again by rowid. It
    // stays false for common table expressions, derived tables and table functions, and those are
    // refused as targets.
    bool rowid = false;  // a table of the database (its rows have SQLite's rowid)
};

// The columns carry the names of the WITH list when one is given, otherwise those of the inner
// query.
struct CteInfo {
    QString name;
    QList<OutColumn> columns;
};

// The names visible at one query level. column() searches a level's sources and then follows
// outer, which is how a correlated subquery reaches the row around it. The object must outlive the
// queries compiled under it, as they keep a bare pointer to it.
struct Scope {
    Scope* outer = nullptr;
    QList<Source> sources;
    // a query's select-list names, for its ORDER BY
    const QList<OutColumn>* selectNames = nullptr;
};

// The common table expressions of one query level, chained to those of the query around it. find()
// goes from the inside out, so an inner name hides an outer one that is spelled the same, whatever
// the case.
struct CteScope {
    const CteScope* outer = nullptr;
    QHash<QString, CteInfo> ctes;  // by upper-case name
    const CteInfo* find(const QString& name) const {
        const QString key = name.toUpper();
        for (const CteScope* s = this; s; s = s->outer) {
            auto it = s->ctes.constFind(key);
            if (it != s->ctes.constEnd())
                return &it.value();
        }
        return nullptr;
    }
};

// A query's text with the columns it returns, in order. A probe made by query() fills the columns
// and leaves the text empty.
struct CompiledQuery {
    QString sql;
    QList<OutColumn> columns;
};

// Doubles the quotes inside a name, so a column called a"b becomes "a""b". declaredName() undoes
// exactly this form and has to be changed together with it.
QString quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Writes a value in its stored form as an SQLite constant. Money arrives here already as a whole
// number of ten-thousandths, so an amount of 12.34 is written 123400.
QString literalSql(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return QString::number(v.toLongLong());
        case QMetaType::Double: {
            const double d = v.toDouble();
            // Seventeen significant digits are enough to read back the same double.
            QString text = QString::number(d, 'g', 17);
            // Without a point or an exponent SQLite would read an integer: 3 written bare makes 7
            // / 3 come to 2, while 3.0 gives 2.33. The suffix keeps the value a REAL.
            if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
                !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")))
                text += QStringLiteral(".0");
            return text;
        }
        case QMetaType::QByteArray:
            return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) +
                   QLatin1Char('\'');
        default: {
            QString s = v.toString();
            // A quote within the text is doubled, so O'Neil becomes 'O''Neil'.
            s.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + s + QLatin1Char('\'');
        }
    }
}

// Throws and never returns, so methods may end in a call to it without a return value. The state
// is 42000 unless the caller names another, such as 42S22 for an unknown column.
[[noreturn]] void refuse(const QString& text, int code = 0, const QString& state = QString()) {
    throw EngineError(text, code, state.isEmpty() ? QStringLiteral("42000") : state);
}

// For T-SQL that is valid on the server but has no translation here. It uses the server's syntax
// error number, 102, with a text that says the engine is the reason.
[[noreturn]] void unsupported(const QString& what) {
    refuse(QStringLiteral("Incorrect syntax near '%1': not supported by the embedded engine.")
               .arg(what),
           102);
}

// Works on copies with the lengths cleared, so the message names the bare types while the operands
// keep theirs.
[[noreturn]] void operandClash(const SqlType& a, const SqlType& b, const QString& op) {
    SqlType x = a, y = b;
    x.length = y.length = 0;
    refuse(QStringLiteral("The data types %1 and %2 are incompatible in the %3 operator.")
               .arg(x.name(), y.name(), op),
           402);
}

QString displayName(const QStringList& parts) {
    return parts.join(QLatin1Char('.'));
}

// Functions of the server the compiler types; the others are refused or the program's own.
enum class Fn {
    // Stands for a name missing from the table in functionOf(), and call() also uses it for a name
    // with an owner before it. Both lead to userCall(), which looks among the registered
    // functions.
    None,
    Count,
    CountBig,
    Sum,
    Avg,
    Min,
    Max,
    IsNull,
    Coalesce,
    NullIf,
    Iif,
    Len,
    DataLength,
    Upper,
    Lower,
    LTrim,
    RTrim,
    Trim,
    Substring,
    Left,
    Right,
    Replace,
    CharIndex,
    PatIndex,
    Replicate,
    Space,
    Str,
    Reverse,
    Stuff,
    Concat,
    Ascii,
    Char,
    Unicode,
    GetDate,
    Year,
    Month,
    Day,
    Abs,
    Round,
    Ceiling,
    Floor,
    Power,
    Sqrt,
    Sign,
    Square,
    ScopeIdentity,
    RowNumber,
    Rank,
    DenseRank,
    IsNumeric,
    NewId,
    Pi,
    // These share one entry because they compile alike: their arguments become floats and the
    // function's own name travels to tsql_math as its first argument.
    Trig,  // SIN, COS, TAN, ASIN, ACOS, ATAN, ATN2, RADIANS, DEGREES, EXP, LOG, LOG10
};

// Expects the name in upper case, as the lookup is exact. The table is built once, on the first
// call. A name added here also needs a case in Compiler::call(), or it is refused as unsupported.
Fn functionOf(const QString& upper) {
    static const QHash<QString, Fn> names = {
        {QStringLiteral("COUNT"), Fn::Count},
        {QStringLiteral("COUNT_BIG"), Fn::CountBig},
        {QStringLiteral("SUM"), Fn::Sum},
        {QStringLiteral("AVG"), Fn::Avg},
        {QStringLiteral("MIN"), Fn::Min},
        {QStringLiteral("MAX"), Fn::Max},
        {QStringLiteral("ISNULL"), Fn::IsNull},
        {QStringLiteral("COALESCE"), Fn::Coalesce},
        {QStringLiteral("NULLIF"), Fn::NullIf},
        {QStringLiteral("IIF"), Fn::Iif},
        {QStringLiteral("LEN"), Fn::Len},
        {QStringLiteral("DATALENGTH"), Fn::DataLength},
        {QStringLiteral("UPPER"), Fn::Upper},
        {QStringLiteral("LOWER"), Fn::Lower},
        {QStringLiteral("LTRIM"), Fn::LTrim},
        {QStringLiteral("RTRIM"), Fn::RTrim},
        {QStringLiteral("TRIM"), Fn::Trim},
        {QStringLiteral("SUBSTRING"), Fn::Substring},
        {QStringLiteral("LEFT"), Fn::Left},
        {QStringLiteral("RIGHT"), Fn::Right},
        {QStringLiteral("REPLACE"), Fn::Replace},
        {QStringLiteral("CHARINDEX"), Fn::CharIndex},
        {QStringLiteral("PATINDEX"), Fn::PatIndex},
        {QStringLiteral("REPLICATE"), Fn::Replicate},
        {QStringLiteral("SPACE"), Fn::Space},
        {QStringLiteral("STR"), Fn::Str},
        {QStringLiteral("REVERSE"), Fn::Reverse},
        {QStringLiteral("STUFF"), Fn::Stuff},
        {QStringLiteral("CONCAT"), Fn::Concat},
        {QStringLiteral("ASCII"), Fn::Ascii},
        {QStringLiteral("CHAR"), Fn::Char},
        {QStringLiteral("UNICODE"), Fn::Unicode},
        {QStringLiteral("GETDATE"), Fn::GetDate},
        {QStringLiteral("YEAR"), Fn::Year},
        {QStringLiteral("MONTH"), Fn::Month},
        {QStringLiteral("DAY"), Fn::Day},
        {QStringLiteral("ABS"), Fn::Abs},
        {QStringLiteral("ROUND"), Fn::Round},
        {QStringLiteral("CEILING"), Fn::Ceiling},
        {QStringLiteral("FLOOR"), Fn::Floor},
        {QStringLiteral("POWER"), Fn::Power},
        {QStringLiteral("SQRT"), Fn::Sqrt},
        {QStringLiteral("SIGN"), Fn::Sign},
        {QStringLiteral("SQUARE"), Fn::Square},
        {QStringLiteral("SCOPE_IDENTITY"), Fn::ScopeIdentity},
        {QStringLiteral("ROW_NUMBER"), Fn::RowNumber},
        {QStringLiteral("RANK"), Fn::Rank},
        {QStringLiteral("DENSE_RANK"), Fn::DenseRank},
        {QStringLiteral("ISNUMERIC"), Fn::IsNumeric},
        {QStringLiteral("NEWID"), Fn::NewId},
        {QStringLiteral("PI"), Fn::Pi},
        {QStringLiteral("SIN"), Fn::Trig},
        {QStringLiteral("COS"), Fn::Trig},
        {QStringLiteral("TAN"), Fn::Trig},
        {QStringLiteral("ASIN"), Fn::Trig},
        {QStringLiteral("ACOS"), Fn::Trig},
        {QStringLiteral("ATAN"), Fn::Trig},
        {QStringLiteral("ATN2"), Fn::Trig},
        {QStringLiteral("RADIANS"), Fn::Trig},
        {QStringLiteral("DEGREES"), Fn::Trig},
        {QStringLiteral("EXP"), Fn::Trig},
        {QStringLiteral("LOG"), Fn::Trig},
        {QStringLiteral("LOG10"), Fn::Trig},
    };
    return names.value(upper, Fn::None);
}

// These are the names an OVER clause may follow besides the three ranking functions. The others
// are refused by call() when they carry one.
bool isAggregate(Fn f) {
    return f == Fn::Count || f == Fn::CountBig || f == Fn::Sum || f == Fn::Avg || f == Fn::Min ||
           f == Fn::Max;
}

// --- the compiler --------------------------------------------------------------------------

class Compiler {
public:
    // Starts from the deferred plan, so whatever else that plan holds is kept, and clears what
    // this compilation fills in. The batch, the deferred plan and the catalog are held by
    // reference and must outlive the compiler.
    Compiler(const BatchPlan& batch, const StatementPlan& deferred, Catalog& catalog)
        : batch_(batch), deferred_(deferred), catalog_(catalog) {
        plan_ = deferred;
        plan_.deferred = false;
        plan_.params.clear();
        plan_.sql.clear();
        plan_.resultKinds.clear();
    }

    // Meant to be called once per object: the parameters are appended to plan_ and nothing resets
    // them between calls.
    StatementPlan run() {
        // A local copy, since the parser may advance it while numbering the statement's ? markers.
        // Starting from the base keeps positions right when earlier statements of the batch have
        // used some.
        int positional = deferred_.positionalBase;
        parseDataStatement(batch_.source, batch_.tokens, deferred_.begin, deferred_.end, positional,
                           ast_);
        const DataStatement& s = ast_.statement;
        QString sql;
        switch (s.kind) {
            case DataStatement::Select: {
                CteScope ctes;
                // A SELECT starts with no outer scope and an empty set of common table
                // expressions. Only this branch fills the result kinds, one per column and in
                // column order.
                CompiledQuery q = query(*s.query, nullptr, &ctes, nullptr, true);
                sql = q.sql;
                for (const OutColumn& c : q.columns)
                    plan_.resultKinds << resultKindOf(c.type);
                break;
            }
            case DataStatement::Insert:
                sql = insert(s);
                break;
            case DataStatement::Update:
                sql = update(s);
                break;
            case DataStatement::Delete:
                sql = remove(s);
                break;
        }
        plan_.sql = sql.toUtf8();
        return plan_;
    }

private:
    // --- parameters ---------------------------------------------------------------------
    Typed param(const Expr& e) {
        // Each appearance of a parameter gets an entry and a number of its own, even when a name
        // is repeated. With @d used twice, the text holds ?1 and ?2, and each can be converted to
        // the type its own place asks for.
        ParamRef ref;
        if (e.position >= 0)
            ref.position = e.position;
        else
            ref.name = e.text;
        plan_.params.append(ref);
        Typed t;
        t.form = Typed::Param;
        t.param = int(plan_.params.size()) - 1;
        // Numbered markers free the text from the order of compilation: TOP may be compiled after
        // WHERE and stand elsewhere in the SQL, yet each ?N still meets entry N of the list.
        t.sql = QStringLiteral("?%1").arg(plan_.params.size());
        return t;
    }

    // --- conversions --------------------------------------------------------------------
    static bool sameStorage(const SqlType& from, const SqlType& to, Conversion how) {
        // Answers whether a value of one type may stand unchanged where the other is wanted, so
        // that as() can leave a bare column alone and SQLite can still use its index. An unknown
        // type is never assumed to match.
        if (from.isUnknown() || from.isNull())
            return false;
        if (from.isText() && to.isText()) {
            // Met implicitly, two texts need a conversion only when a varying one goes into a
            // fixed one. The lengths do not count here.
            if (how == Conversion::Implicit)
                return !to.isFixedText() || from.isFixedText();
            // In an explicit cast the length counts: varchar(10) to varchar(20) passes as it is,
            // while varchar(30) to varchar(20) goes on to a real cast that can cut it. A target
            // length of 0 means none was given.
            return to.length == 0 || (to.length < 0 && !to.isFixedText()) ||
                   (!to.isFixedText() && from.length > 0 && from.length <= to.length) ||
                   (to.isFixedText() && from.isFixedText() && from.length == to.length);
        }
        // Whole numbers share one storage class in SQLite. An explicit cast still goes through a
        // function when the target ranks below the source, as with bigint to int, because the
        // value may not fit.
        if ((from.isInteger() || from.base == TypeBase::Bit) && to.isInteger())
            return how == Conversion::Implicit || precedence(from.base) <= precedence(to.base);
        if ((from.isInteger() || from.base == TypeBase::Bit) &&
            (to.isApproximate() || (to.base == TypeBase::Decimal && how != Conversion::Explicit)))
            return true;
        if (from.base == TypeBase::Bit && to.base == TypeBase::Bit)
            return true;
        if ((from.isApproximate() || from.base == TypeBase::Decimal) && to.isApproximate())
            return true;
        // More places can hold fewer, so decimal(9,2) passes as decimal(9,4). The other way round
        // the value must be rounded, which as() does further down.
        if (from.base == TypeBase::Decimal && to.base == TypeBase::Decimal &&
            from.scale <= to.scale)
            return true;
        if (from.isMoney() && to.isMoney())
            return true;
        // A moment passes to its own kind or to datetime2, and to datetime from anything but
        // datetime2. The remaining pairs lose precision and need a conversion.
        if (from.isMoment() && to.isMoment())
            return from.base == to.base || to.base == TypeBase::DateTime2 ||
                   (to.base == TypeBase::DateTime && from.base != TypeBase::DateTime2);
        if (from.base == TypeBase::Date && to.isMoment())
            return true;
        if (from.base == TypeBase::Date && to.base == TypeBase::Date)
            return true;
        if (from.isBinary() && to.isBinary())
            return true;
        if (from.base == TypeBase::UniqueIdentifier && to.base == TypeBase::UniqueIdentifier)
            return true;
        return false;
    }

    // The operand as a value of `to`.
    QString as(const Typed& x, const SqlType& to, Conversion how, int style = 0) {
        // The tests below run from the special to the general and their order matters: a form that
        // carries its own value or target is settled first, and tsql_cast at the end takes what no
        // cheaper way covers. The SQL is returned, while x itself keeps its old type, so a caller
        // that goes on using x must set the new type.
        if (to.isUnknown() || to.isNull() || x.form == Typed::Null)
            return x.sql;
        // A parameter's text never changes. The wanted type and the reason for it are noted in the
        // plan instead, so the conversion is left to whoever binds the value. When as() is called
        // again for the same parameter, the later target replaces the earlier.
        if (x.form == Typed::Param) {
            ParamRef& ref = plan_.params[x.param];
            ref.target = to;
            ref.use = how == Conversion::Explicit ? ParamRef::Use::Cast
                      : storing_                  ? ParamRef::Use::Stored
                                                  : ParamRef::Use::Compared;
            ref.style = style;
            return x.sql;
        }
        if (x.form == Typed::Literal) {
            // Inside a store the literal is held to the rules for storing, which this separate
            // mode carries to convertStored(). A compared literal keeps the mode it came with.
            const Conversion literal =
                how == Conversion::Implicit && storing_ ? Conversion::Stored : how;
            // an integer constant too large for its column: the server names it with its value
            if (literal == Conversion::Stored && x.type.isInteger() && to.isInteger()) {
                try {
                    return literalSql(convertStored(x.value, x.type, to, style, literal));
                } catch (const EngineError&) {
                    refuseOverflow(to, x.value);
                }
            }
            // Amounts are read from the digits as written and not from the double kept beside
            // them, which could miss the last of the four places. The text 2.5 gives 25000 here.
            if (to.isMoney() && !x.written.isEmpty()) {
                qint64 raw = 0;
                if (!parseMoneyText(x.written, &raw))
                    refuseOverflow(to);
                return literalSql(raw);
            }
            const QVariant v = convertStored(x.value, x.type, to, style, literal);
            return literalSql(v);
        }
        // stored or cast, a value must fit the decimal's whole digits
        if ((how == Conversion::Explicit || storing_) && to.base == TypeBase::Decimal &&
            (x.type.isApproximate() || (x.type.base == TypeBase::Decimal &&
                                        x.type.precision - x.type.scale > to.precision - to.scale)))
            return QStringLiteral("tsql_decimal_fits(round(%1, %2), %3, '%4')")
                .arg(x.sql)
                .arg(to.scale)
                .arg(to.precision - to.scale)
                .arg(x.type.isApproximate() ? x.type.name() : QStringLiteral("numeric"));
        // Must come after the check of whole digits above: decimal(10,2) into decimal(5,2) has the
        // same scale and would pass here unchecked, although 8 whole digits can be too many for 3.
        if (sameStorage(x.type, to, how))
            return x.sql;
        // Money is stored in ten-thousandths, so the whole number 3 becomes 30000.
        if ((x.type.isInteger() || x.type.base == TypeBase::Bit) && to.isMoney())
            return QStringLiteral("(%1 * 10000)").arg(x.sql);
        // The divisor is written with a point to get a REAL: 25000 turns into 2.5, where 25000 /
        // 10000 would be cut to 2.
        if (x.type.isMoney() && to.isApproximate())
            return QStringLiteral("(%1 / 10000.0)").arg(x.sql);
        if ((x.type.isApproximate() || x.type.base == TypeBase::Decimal) &&
            to.base == TypeBase::Decimal) {
            return QStringLiteral("round(%1, %2)").arg(x.sql).arg(to.scale);
        }
        // compared, an amount meets a decimal as the amount itself
        if (x.type.isMoney() && to.base == TypeBase::Decimal && how == Conversion::Implicit &&
            !storing_)
            return QStringLiteral("(%1 / 10000.0)").arg(x.sql);
        // stored into a column, a text too long is refused; elsewhere the types met give room
        const bool stored = how == Conversion::Implicit && storing_;
        // The general way: the target and source type names travel as text, because an SQLite
        // value does not carry its T-SQL type. The two optional arguments are the style and a mark
        // for storing, and as they are positional a store writes the style even when it is 0.
        QString call =
            QStringLiteral("tsql_cast(%1, '%2', '%3'").arg(x.sql, to.name(), typeName(x.type));
        if (style != 0 || stored)
            call += QStringLiteral(", %1").arg(style);
        if (stored)
            call += QStringLiteral(", 1");
        return call + QLatin1Char(')');
    }

    // A parameter's or a program function's result has no type known here, so the name tells
    // tsql_cast to go by the value it gets.
    static QString typeName(const SqlType& t) {
        return t.isUnknown() || t.isNull() ? QStringLiteral("sql_variant") : t.name();
    }

    // A text compared or combined: the collation that decides.
    static QString collationOf(const Typed& a, const Typed& b) {
        // The left operand's collation wins when both have one. An operand without one, such as a
        // literal or a joined text, leaves the choice to the other side.
        if (!a.collation.isEmpty())
            return a.collation;
        if (!b.collation.isEmpty())
            return b.collation;
        return QString::fromLatin1(kDefaultCollation);
    }

    static bool moneyHolds(qint64 raw, const SqlType& type) {
        // A smallmoney amount is limited to 32 bits of ten-thousandths, that is -214748.3648 to
        // 214748.3647. For money the 64-bit range of the argument is itself the limit.
        return type.base == TypeBase::Money || (raw >= -2147483648LL && raw <= 2147483647LL);
    }

    // Whether a numeric literal keeps its value as a value of the type.
    static bool fitsExactly(const Typed& literal, const SqlType& type) {
        // NULL fits any type, so a comparison with it can stay in the column's type.
        if (literal.form == Typed::Null)
            return true;
        if (literal.form != Typed::Literal || !literal.type.isNumeric() || !type.isNumeric() ||
            type.base == TypeBase::Bit)
            return false;
        // a written decimal of four places at most is an amount to the last of its digits
        if (type.isMoney() && !literal.written.isEmpty()) {
            qint64 raw = 0;
            const int point = int(literal.written.indexOf(QLatin1Char('.')));
            // Read from the written digits: 1.25 has two places and makes 12500, so it fits, while
            // 1.23456 has five and is compared in the dominant type instead.
            return (point < 0 || literal.written.size() - point - 1 <= 4) &&
                   parseMoneyText(literal.written, &raw) && moneyHolds(raw, type);
        }
        // The literal is taken to the type and back to float, and fits if nothing was lost.
        // Against an int column, 2.0 comes back as 2 and fits, while 1.5 cannot come back and does
        // not. A value outside the type's range throws, which counts as not fitting.
        try {
            const QVariant v =
                convertStored(literal.value, literal.type, type, 0, Conversion::Implicit);
            const QVariant back = convertStored(v, type, SqlType::of(TypeBase::Float));
            // A money literal keeps its value in ten-thousandths, so it is scaled down before it
            // is compared with the float that came back.
            return back.toDouble() == literal.value.toDouble() ||
                   (literal.type.isMoney() &&
                    back.toDouble() == double(literal.value.toLongLong()) / 10000.0);
        } catch (const EngineError&) {
            return false;
        }
    }

    // The type two operands are compared in: the dominant one, but a number written in the
    // statement takes the type of the column it meets when it keeps its value there (the same
    // answer, and the column's index serves).
    static SqlType comparisonType(const Typed& a, const Typed& b) {
        // Either side may be the one that sets the type, so 5 = Id and Id = 5 compile alike. Two
        // literals, or a pair in which nothing fits, take the type that ranks higher.
        if (a.form != Typed::Literal && a.form != Typed::Null && fitsExactly(b, a.type))
            return a.type;
        if (b.form != Typed::Literal && b.form != Typed::Null && fitsExactly(a, b.type))
            return b.type;
        return dominant(a.type, b.type);
    }

    // Both operands as values of the type they are compared in; the collation of a text
    // comparison.
    void unify(Typed& a, Typed& b, QString* collation) {
        // The type is settled before anything is converted, since as() reads the operands'
        // original types. They are overwritten at the very end for the same reason. The collation
        // is filled in only for texts, and an empty one tells the caller that none is needed.
        SqlType t = comparisonType(a, b);
        checkMix(a.type, b.type);
        a.sql = as(a, t, Conversion::Implicit);
        b.sql = as(b, t, Conversion::Implicit);
        if (t.isText() && collation)
            *collation = collationOf(a, b);
        a.type = b.type = t;
    }

    // Types the server refuses to compare or combine.
    static void checkMix(const SqlType& a, const SqlType& b) {
        // A parameter or NULL has no type to object to, so such pairs pass here.
        if (a.isUnknown() || b.isUnknown() || a.isNull() || b.isNull())
            return;
        const bool dateA = a.isDateTime(), dateB = b.isDateTime();
        const bool binA = a.isBinary(), binB = b.isBinary();
        // A binary value beside a date, an amount or a float is refused in either order. Binary
        // beside a whole number or a decimal is let through.
        if ((binA && (b.isDateTime() || b.isMoney() || b.isApproximate())) ||
            (binB && (a.isDateTime() || a.isMoney() || a.isApproximate())))
            operandClash(a, b, QStringLiteral("equal to"));
        if ((a.base == TypeBase::Text || a.base == TypeBase::NText || a.base == TypeBase::Image) &&
            !(b.isText()))
            operandClash(a, b, QStringLiteral("equal to"));
        Q_UNUSED(dateA);
        Q_UNUSED(dateB);
    }

    // --- names --------------------------------------------------------------------------
    const Source* findSource(const Scope* scope, const QString& qualifier) const {
        // Compares the alias when the item has one, since tableSource() sets the qualifier that
        // way: after FROM Orders o the name Orders finds nothing.
        for (const Source& s : scope->sources)
            if (s.qualifier.compare(qualifier, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }

    // Resolves a name from the innermost scope outward and stops at the first level that has it,
    // so an inner column hides an outer one of the same name. Only the last part of the qualifier
    // is compared: dbo.Orders.Id is looked up under Orders.
    Typed column(const Expr& e, Scope* scope) {
        const QString name = e.parts.last();
        const QStringList qualifier = e.parts.mid(0, e.parts.size() - 1);
        for (Scope* s = scope; s; s = s->outer) {
            // ORDER BY names the select list's columns first
            if ((qualifier.isEmpty() || resultNamesOnly_) && s->selectNames) {
                // Answered with the bare result name, because SQLite lets ORDER BY use the names
                // the select list gives. selectNames is null except while query() compiles ORDER
                // BY, so a WHERE clause does not see aliases, as on the server.
                for (const OutColumn& c : *s->selectNames)
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                        Typed t;
                        t.sql = quoted(c.name);
                        t.type = c.type;
                        t.form = Typed::Column;
                        t.collation = c.collation;
                        return t;
                    }
            }
            const Source* found = nullptr;
            const OutColumn* col = nullptr;
            for (const Source& src : s->sources) {
                if (!qualifier.isEmpty() &&
                    src.qualifier.compare(qualifier.last(), Qt::CaseInsensitive) != 0)
                    continue;
                for (const OutColumn& c : src.columns)
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                        // The search goes on after a match to see whether a second source has the
                        // name too. With Id in both Orders and Lines, a bare Id is refused and not
                        // settled by the order of the sources.
                        if (found && found != &src)
                            refuse(QStringLiteral("Ambiguous column name '%1'.").arg(name), 209);
                        found = &src;
                        col = &c;
                    }
            }
            if (found) {
                Typed t;
                t.sql = found->emitted + QLatin1Char('.') + quoted(col->name);
                t.type = col->type;
                t.form = Typed::Column;
                t.collation = col->collation;
                return t;
            }
            // The qualifier names a source of this level that lacks the column. Going further out
            // could bind the name to another table of the same alias, so the search ends and the
            // column is reported as invalid.
            if (!qualifier.isEmpty() && findSource(s, qualifier.last()))
                break;
        }
        // Two errors are kept apart: a qualifier that no level knows gives 4104, while a known
        // table without the column falls through to 207.
        if (!qualifier.isEmpty()) {
            bool known = false;
            for (Scope* s = scope; s && !known; s = s->outer)
                known = findSource(s, qualifier.last()) != nullptr;
            if (!known)
                refuse(QStringLiteral("The multi-part identifier \"%1\" could not be bound.")
                           .arg(displayName(e.parts)),
                       4104);
        }
        refuse(QStringLiteral("Invalid column name '%1'.").arg(name), 207, QStringLiteral("42S22"));
    }

    // --- expressions --------------------------------------------------------------------
    Typed expr(const Expr* e, Scope* scope) {
        switch (e->kind) {
            case Expr::Literal:
                return literal(*e);
            case Expr::Null: {
                Typed t;
                t.sql = QStringLiteral("NULL");
                t.type = SqlType::of(TypeBase::Null);
                t.form = Typed::Null;
                return t;
            }
            case Expr::Param:
                return param(*e);
            case Expr::Column:
                return column(*e, scope);
            case Expr::Star:
                // A bare star is handled where it may stand, by core() for select lists and by the
                // starArgument mark for COUNT(*). Arriving here it is in a place that takes a
                // value.
                unsupported(QStringLiteral("*"));
            case Expr::Paren: {
                Typed inner = expr(e->args[0], scope);
                // A literal, a parameter or NULL stays bare, so (5) is still a Literal and can
                // take a column's type. The predicate mark survives too, which lets (a = 1) serve
                // as a condition.
                if (inner.form == Typed::Computed || inner.form == Typed::Column)
                    inner.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
                return inner;
            }
            case Expr::Unary:
                return unary(*e, scope);
            case Expr::Binary:
                return binary(*e, scope);
            case Expr::Compare:
                return compare(*e, scope);
            case Expr::And:
            case Expr::Or: {
                // Both sides must be conditions. The outer parentheses fix the grouping the parser
                // found, whatever stands around the text later.
                const Typed a = condition(e->args[0], scope);
                const Typed b = condition(e->args[1], scope);
                return predicate(
                    QStringLiteral("(%1 %2 %3)")
                        .arg(a.sql,
                             e->kind == Expr::And ? QStringLiteral("AND") : QStringLiteral("OR"),
                             b.sql));
            }
            case Expr::Not:
                return predicate(QStringLiteral("(NOT %1)").arg(condition(e->args[0], scope).sql));
            case Expr::IsNull: {
                const Typed a = expr(e->args[0], scope);
                return predicate(QStringLiteral("(%1 IS %2NULL)")
                                     .arg(a.sql, e->negated ? QStringLiteral("NOT ") : QString()));
            }
            case Expr::Like:
                return like(*e, scope);
            case Expr::InList:
                return inList(*e, scope);
            case Expr::InQuery:
                return inQuery(*e, scope);
            case Expr::Between:
                return between(*e, scope);
            case Expr::Exists: {
                // The current scope becomes the outer one, so the subquery can name this row's
                // columns. How many columns it returns does not matter here.
                CompiledQuery q = query(*e->query, scope, ctes_, nullptr, false);
                return predicate(QStringLiteral("EXISTS (%1)").arg(q.sql));
            }
            case Expr::Subquery: {
                CompiledQuery q = query(*e->query, scope, ctes_, nullptr, false);
                // As a value the subquery must have exactly one column, whose type it takes over.
                // The collation is not carried along, so a comparison uses the other operand's or
                // the default one.
                if (q.columns.size() != 1)
                    refuse(QStringLiteral("Only one expression can be specified in the select "
                                          "list when the subquery is not introduced with "
                                          "EXISTS."),
                           116);
                Typed t;
                t.sql = QStringLiteral("(%1)").arg(q.sql);
                t.type = q.columns.first().type;
                return t;
            }
            case Expr::Case:
                return caseExpr(*e, scope);
            case Expr::Call:
                return call(*e, scope);
            case Expr::Cast:
                return cast(*e, scope);
            case Expr::DatePart:
                return datePart(*e, scope);
            case Expr::Identity: {
                Typed t;
                t.sql = QStringLiteral("tsql_identity()");
                t.type = SqlType::decimal(38, 0);
                return t;
            }
        }
        unsupported(QStringLiteral("expression"));
    }

    static Typed predicate(const QString& sql) {
        Typed t;
        t.sql = sql;
        t.type = SqlType::of(TypeBase::Bit);
        t.predicate = true;
        return t;
    }

    // A search condition: a predicate, as the server takes nothing else there.
    Typed condition(const Expr* e, Scope* scope) {
        // Used for WHERE, ON, HAVING, a searched WHEN and the operands of AND, OR and NOT. A bit
        // column standing alone there is refused: it has to be written as Flag = 1.
        Typed t = expr(e, scope);
        if (!t.predicate)
            refuse(QStringLiteral("An expression of non-boolean type specified in a context "
                                  "where a condition is expected, near '%1'.")
                       .arg(batch_.source.mid(batch_.tokens[e->begin].start, 20).trimmed()),
                   4145);
        return t;
    }

    Typed literal(const Expr& e) {
        Typed t;
        t.form = Typed::Literal;
        switch (e.lit) {
            case Expr::Integer: {
                bool ok = false;
                // Three ranges: up to 32 bits the number is an int, up to 64 bits a decimal with
                // as many digits as written, and beyond that a decimal(38,0) held as a double. So
                // 3000000000 is a decimal(10,0) and does not pull a sum to bigint.
                const qint64 v = e.text.toLongLong(&ok);
                if (ok && v >= std::numeric_limits<qint32>::min() &&
                    v <= std::numeric_limits<qint32>::max()) {
                    t.type = SqlType::of(TypeBase::Int);
                    t.value = v;
                } else if (ok) {
                    t.type = SqlType::decimal(int(e.text.size()), 0);
                    t.value = v;
                } else {
                    t.type = SqlType::decimal(38, 0);
                    t.value = e.text.toDouble();
                }
                break;
            }
            case Expr::Exact: {
                // The type follows from the digits as written: 12.340 has six characters with the
                // point at index 2, which gives scale 3 and precision 5, so decimal(5,3). A text
                // of .5 gives decimal(1,1).
                QString digits = e.text;
                digits.remove(QLatin1Char('-'));
                const int point = digits.indexOf(QLatin1Char('.'));
                const int scale = point < 0 ? 0 : int(digits.size()) - point - 1;
                int precision = int(digits.size()) - (point < 0 ? 0 : 1);
                precision = std::max(precision, scale);
                t.type = SqlType::decimal(std::max(1, precision), scale);
                t.value = e.text.toDouble();
                // Kept because the double beside it may be off in the last digit. as() and
                // fitsExactly() read amounts from this text.
                t.written = e.text;
                break;
            }
            case Expr::Approximate:
                t.type = SqlType::of(TypeBase::Float);
                t.value = e.text.toDouble();
                break;
            case Expr::String:
                // The length is that of the text, and at least 1, so an empty text is a varchar(1)
                // as on the server. An N before the quote makes it a national text.
                t.type = SqlType::of(e.national ? TypeBase::NVarChar : TypeBase::VarChar,
                                     std::max<int>(1, int(e.text.size())));
                t.value = e.text;
                break;
            case Expr::Money: {
                qint64 raw = 0;
                if (!parseMoneyText(e.text, &raw))
                    refuse(QStringLiteral("Incorrect syntax near '%1'.").arg(e.text), 102);
                t.type = SqlType::of(TypeBase::Money);
                t.value = raw;
                break;
            }
            case Expr::Bytes:
                // Two hex digits make one byte, so ten digits give varbinary(5).
                t.type = SqlType::of(TypeBase::VarBinary, int(e.text.size() / 2));
                t.value = QByteArray::fromHex(e.text.toLatin1());
                break;
        }
        t.sql = literalSql(t.value);
        return t;
    }

    Typed unary(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        // The type of a bare parameter is not known yet, so the sign is put before it and the
        // result stays untyped. It is no longer a Param, which means later conversions wrap it and
        // set no target.
        if (a.form == Typed::Param)
            return Typed{QStringLiteral("(%1%2)").arg(e.op, a.sql), SqlType{}};
        if (e.op == QLatin1String("~")) {
            if (!a.type.isInteger() && a.type.base != TypeBase::Bit && !a.type.isUnknown())
                refuse(QStringLiteral("Operand data type %1 is invalid for '~' operator.")
                           .arg(a.type.name()),
                       8117);
        } else if (!a.type.isNumeric() && !a.type.isUnknown() && !a.type.isNull()) {
            refuse(QStringLiteral("Operand data type %1 is invalid for minus operator.")
                       .arg(a.type.name()),
                   8117);
        }
        Typed t;
        // A plus sign changes nothing and is left out. A bit becomes an int, since -1 is not a
        // bit.
        t.sql = QStringLiteral("(%1%2)").arg(e.op == QLatin1String("+") ? QString() : e.op, a.sql);
        t.type = a.type.base == TypeBase::Bit ? SqlType::of(TypeBase::Int) : a.type;
        return t;
    }

    // The decimal each type counts as inside decimal arithmetic, wide enough for its range: an int
    // needs 10 digits, a bigint 19, and money has 19 digits with 4 places.
    static SqlType decimalOf(const SqlType& t) {
        switch (t.base) {
            case TypeBase::Decimal:
                return t;
            case TypeBase::TinyInt:
                return SqlType::decimal(3, 0);
            case TypeBase::SmallInt:
                return SqlType::decimal(5, 0);
            case TypeBase::Int:
                return SqlType::decimal(10, 0);
            case TypeBase::BigInt:
                return SqlType::decimal(19, 0);
            case TypeBase::Money:
                return SqlType::decimal(19, 4);
            case TypeBase::SmallMoney:
                return SqlType::decimal(10, 4);
            case TypeBase::Bit:
                return SqlType::decimal(1, 0);
            default:
                return SqlType::decimal(18, 0);
        }
    }

    // The result type of a decimal operation, as the server works it out.
    static SqlType decimalResult(const QString& op, const SqlType& a, const SqlType& b) {
        const SqlType x = decimalOf(a), y = decimalOf(b);
        int p = 0, s = 0;
        if (op == QLatin1String("+") || op == QLatin1String("-")) {
            // For a sum, decimal(10,2) and decimal(8,4) give scale 4 and precision 8 + 4 + 1 = 13,
            // the extra digit being for the carry.
            s = std::max(x.scale, y.scale);
            p = std::max(x.precision - x.scale, y.precision - y.scale) + s + 1;
        } else if (op == QLatin1String("*")) {
            p = x.precision + y.precision + 1;
            s = x.scale + y.scale;
        } else if (op == QLatin1String("/")) {
            // Division makes room for the fraction: decimal(10,2) / decimal(5,1) gets scale 2 + 5
            // + 1 = 8 and precision 8 + 1 + 8 = 17. The scale is at least 6.
            s = std::max(6, x.scale + y.precision + 1);
            p = x.precision - x.scale + y.scale + s;
        } else {
            s = std::max(x.scale, y.scale);
            p = std::min(x.precision - x.scale, y.precision - y.scale) + s;
        }
        if (p > 38) {
            // the server keeps the integral part and gives up scale, down to six places
            const int integral = p - s;
            // Two decimal(38,10) multiplied ask for precision 77 and scale 20. That leaves 57
            // integral digits, so the scale drops to its floor of 6 in a decimal(38,6).
            s = std::max(std::min(s, 6), 38 - integral);
            p = 38;
        }
        return SqlType::decimal(p, s);
    }

    Typed binary(const Expr& e, Scope* scope) {
        // The cases below are tried in a fixed order: unknown types, NULL, texts, dates, a text
        // beside a number, bit operations, money, other numbers. Each relies on the ones before it
        // having returned.
        Typed a = expr(e.args[0], scope);
        Typed b = expr(e.args[1], scope);
        const QString& op = e.op;
        const bool plus = op == QLatin1String("+");
        const bool minus = op == QLatin1String("-");
        Typed t;
        // two parameters: the values decide, as the server decides by their bound types
        if (a.type.isUnknown() && b.type.isUnknown() && !a.type.isNull() && !b.type.isNull()) {
            // Plus is the one operator that means something else for texts, so with two unknown
            // types the choice is left to a function that sees the values when the statement runs.
            if (plus) {
                t.sql = QStringLiteral("tsql_plus(%1, %2)").arg(a.sql, b.sql);
                return t;
            }
            t.sql = arithmetic(op, a.sql, b.sql);
            return t;
        }
        // a parameter takes the other operand's type
        if (a.type.isUnknown() && !a.type.isNull())
            a.type = b.type;
        if (b.type.isUnknown() && !b.type.isNull())
            b.type = a.type;
        // Any operation with NULL is NULL, so the operands' SQL is dropped. The type of the other
        // side is kept, which lets CASE or COALESCE around it still find its result type.
        if (a.type.isNull() || b.type.isNull()) {
            t.sql = QStringLiteral("NULL");
            t.type = a.type.isNull() ? b.type : a.type;
            t.form = Typed::Null;
            return t;
        }
        // texts: "+" joins them
        if (a.type.isText() && b.type.isText()) {
            if (!plus)
                operandClash(a.type, b.type,
                             op == QLatin1String("-")   ? QStringLiteral("subtract")
                             : op == QLatin1String("*") ? QStringLiteral("multiply")
                             : op == QLatin1String("/") ? QStringLiteral("divide")
                                                        : QStringLiteral("modulo"));
            if (a.type.base == TypeBase::Text || a.type.base == TypeBase::NText ||
                b.type.base == TypeBase::Text || b.type.base == TypeBase::NText)
                operandClash(a.type, b.type, QStringLiteral("add"));
            SqlType result = dominant(a.type, b.type);
            result.base = (a.type.base == TypeBase::NChar || a.type.base == TypeBase::NVarChar ||
                           b.type.base == TypeBase::NChar || b.type.base == TypeBase::NVarChar)
                              ? TypeBase::NVarChar
                              : TypeBase::VarChar;
            // The lengths add up, so varchar(10) and varchar(20) give varchar(30), capped at 8000.
            // A negative length marks a max type and makes the result one.
            result.length = (a.type.length < 0 || b.type.length < 0)
                                ? -1
                                : std::min(8000, a.type.length + b.type.length);
            // Each side is converted to its own type. That leaves a column as it is, but gives a
            // parameter that borrowed the other side's type its target in the plan.
            a.sql = as(a, a.type, Conversion::Implicit);
            b.sql = as(b, b.type, Conversion::Implicit);
            t.sql = QStringLiteral("(%1 || %2)").arg(a.sql, b.sql);
            t.type = result;
            return t;
        }
        // dates: a number of days added or taken away; two dates apart
        if (a.type.isDateTime() || b.type.isDateTime()) {
            if (a.type.isDateTime() && b.type.isDateTime()) {
                // Two moments can be subtracted but not added, and the difference is typed
                // datetime as on the server. A plain date or another non-moment kind is refused.
                if (!minus || !a.type.isMoment() || !b.type.isMoment())
                    operandClash(a.type, b.type,
                                 plus ? QStringLiteral("add") : QStringLiteral("subtract"));
                t.sql = QStringLiteral("tsql_date_minus(%1, %2)").arg(a.sql, b.sql);
                t.type = SqlType::of(TypeBase::DateTime);
                return t;
            }
            const Typed& date = a.type.isDateTime() ? a : b;
            Typed number = a.type.isDateTime() ? b : a;
            if (!date.type.isMoment() || !(plus || (minus && a.type.isDateTime())))
                operandClash(a.type, b.type, plus ? QStringLiteral("add") : op);
            if (number.type.isText())
                refuse(QStringLiteral("The embedded engine does not add a text to a date: "
                                      "convert it with CONVERT first."),
                       402);
            number.sql = as(number, SqlType::of(TypeBase::Float), Conversion::Implicit);
            t.sql = QStringLiteral("tsql_date_plus(%1, %2%3)")
                        .arg(date.sql, minus ? QStringLiteral("-") : QString(), number.sql);
            t.type = date.type;
            return t;
        }
        // a text beside a number is converted to the number's type
        if (a.type.isText() && b.type.isNumeric()) {
            // A bit stands in as int here, since the text '5' beside a bit is meant as the number
            // 5.
            a.sql = as(a, b.type.base == TypeBase::Bit ? SqlType::of(TypeBase::Int) : b.type,
                       Conversion::Implicit);
            a.type = b.type;
            // The SQL now holds the converted value while value still has the old text. Marking it
            // Computed stops as() from building the literal anew from that text further down.
            a.form = Typed::Computed;
        } else if (b.type.isText() && a.type.isNumeric()) {
            b.sql = as(b, a.type.base == TypeBase::Bit ? SqlType::of(TypeBase::Int) : a.type,
                       Conversion::Implicit);
            b.type = a.type;
            b.form = Typed::Computed;
        }
        if (!a.type.isNumeric() || !b.type.isNumeric())
            operandClash(a.type, b.type, plus ? QStringLiteral("add") : op);
        const bool bitwise =
            op == QLatin1String("&") || op == QLatin1String("|") || op == QLatin1String("^");
        if (bitwise) {
            const auto whole = [](const SqlType& x) {
                return x.isInteger() || x.base == TypeBase::Bit;
            };
            if (!whole(a.type) || !whole(b.type))
                refuse(QStringLiteral("The data types %1 and %2 are incompatible in the '%3' "
                                      "operator.")
                           .arg(a.type.name(), b.type.name(), op),
                       402);
            t.type = dominant(a.type, b.type);
            // SQLite has no exclusive-or operator. The bits set in either operand minus those set
            // in both give the same number: for 6 ^ 3 that is 7 - 2 = 5.
            t.sql = op == QLatin1String("^")
                        ? QStringLiteral("((%1 | %2) - (%1 & %2))").arg(a.sql, b.sql)
                        : QStringLiteral("(%1 %2 %3)").arg(a.sql, op, b.sql);
            return t;
        }
        const SqlType result = numericResult(op, a.type, b.type);
        // money keeps its storage in ten-thousandths
        if (result.isMoney()) {
            const bool moneyA = a.type.isMoney(), moneyB = b.type.isMoney();
            // Both sides are brought to ten-thousandths before they are added, so 2.50 + 1 becomes
            // 25000 + 10000 = 35000.
            if (plus || minus) {
                a.sql = as(a, result, Conversion::Implicit);
                b.sql = as(b, result, Conversion::Implicit);
                t.sql = QStringLiteral("(%1 %2 %3)").arg(a.sql, op, b.sql);
            } else if (op == QLatin1String("*")) {
                // Two amounts multiplied raw would be scaled twice: 2.50 * 2.00 is 25000 * 20000 =
                // 500000000, where 50000 is wanted, so a function takes them. An amount times a
                // plain number keeps its scale: 25000 * 3 = 75000, or 7.50.
                if (moneyA && moneyB)
                    t.sql = QStringLiteral("tsql_money_mul(%1, %2)").arg(a.sql, b.sql);
                else
                    t.sql = QStringLiteral("(%1 * %2)").arg(a.sql, b.sql);
            } else if (op == QLatin1String("/")) {
                // The ratio of two raw amounts has lost its scale, so a function makes an amount
                // of it. An amount over a plain number keeps it, as 100000 / 4 = 25000 shows. A
                // plain number over an amount is first made an amount itself.
                if (moneyA && moneyB)
                    t.sql = QStringLiteral("tsql_money_div(%1, %2)").arg(a.sql, b.sql);
                else if (moneyA)
                    t.sql = QStringLiteral("(%1 / tsql_divisor(%2))").arg(a.sql, b.sql);
                else
                    t.sql = QStringLiteral("tsql_money_div(%1, %2)")
                                .arg(as(a, result, Conversion::Implicit), b.sql);
            } else {
                a.sql = as(a, result, Conversion::Implicit);
                b.sql = as(b, result, Conversion::Implicit);
                t.sql = QStringLiteral("(%1 %% tsql_divisor(%2))").arg(a.sql, b.sql);
            }
            t.sql = inRange(t.sql, result);
            t.type = result;
            return t;
        }
        a.sql = as(a, result, Conversion::Implicit);
        b.sql = as(b, result, Conversion::Implicit);
        // A whole number goes into a decimal unchanged and is still an SQLite integer, and SQLite
        // cuts the quotient of two integers: 7 / 2 gives 3. Multiplied by 1.0 first, it gives 3.5.
        // Floats need no such help.
        if (op == QLatin1String("/") && !result.isInteger() &&
            !(a.type.isApproximate() || b.type.isApproximate()))
            a.sql = QStringLiteral("(%1 * 1.0)").arg(a.sql);  // a decimal divides exactly
        t.sql = arithmetic(op, a.sql, b.sql);
        if (result.isInteger())
            t.sql = inRange(t.sql, result);
        t.type = result;
        return t;
    }

    // Whole-number and money results stop at their type's limits, as the server's do.
    static QString inRange(const QString& sql, const SqlType& type) {
        // The check happens when the statement runs, as the result is not known before. SQLite
        // computes whole numbers in 64 bits and would otherwise let an int sum of 3000000000 pass.
        return QStringLiteral("tsql_in_range(%1, '%2')").arg(sql, type.name());
    }

    static QString arithmetic(const QString& op, const QString& a, const QString& b) {
        // SQLite itself answers a zero divisor with NULL and raises no error, so the divisor is
        // handed through tsql_divisor before it is used.
        if (op == QLatin1String("/") || op == QLatin1String("%"))
            return QStringLiteral("(%1 %2 tsql_divisor(%3))").arg(a, op, b);
        return QStringLiteral("(%1 %2 %3)").arg(a, op, b);
    }

    static SqlType numericResult(const QString& op, const SqlType& a, const SqlType& b) {
        SqlType t = dominant(a, b);
        // Small whole-number types are worked out as int, smallmoney as money and real as float.
        // The result can therefore be wider than both operands.
        if (t.base == TypeBase::Bit || t.base == TypeBase::TinyInt || t.base == TypeBase::SmallInt)
            return SqlType::of(TypeBase::Int);
        if (t.base == TypeBase::Decimal)
            return decimalResult(op, a, b);
        if (t.isMoney())
            return SqlType::of(TypeBase::Money);
        if (t.base == TypeBase::Real)
            return SqlType::of(TypeBase::Float);
        return t;
    }

    Typed compare(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        Typed b = expr(e.args[1], scope);
        QString collation;
        // Converts both operands to one type. COLLATE binds more tightly than a comparison in
        // SQLite, so although it stands after the right operand alone, it decides the whole
        // comparison.
        unify(a, b, &collation);
        if (collation.isEmpty())
            return predicate(QStringLiteral("(%1 %2 %3)").arg(a.sql, e.op, b.sql));
        return predicate(
            QStringLiteral("(%1 %2 %3 COLLATE %4)").arg(a.sql, e.op, b.sql, collation));
    }

    // LIKE stays an operator in the text. SQLite turns it into a call of like(), which
    // registerTsqlCollations() replaces on the handle, so the T-SQL pattern rules apply without a
    // COLLATE here.
    Typed like(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        Typed p = expr(e.args[1], scope);
        const SqlType text = SqlType::of(TypeBase::VarChar, -1);
        // A number, a date or a parameter is made a text of any length. For a parameter this sets
        // the target its value is bound as.
        if (!a.type.isText())
            a.sql = as(a, text, Conversion::Implicit);
        if (!p.type.isText())
            p.sql = as(p, text, Conversion::Implicit);
        QString sql = QStringLiteral("(%1 %2LIKE %3")
                          .arg(a.sql, e.negated ? QStringLiteral("NOT ") : QString(), p.sql);
        if (e.args.size() > 2) {
            Typed esc = expr(e.args[2], scope);
            sql += QStringLiteral(" ESCAPE ") + as(esc, text, Conversion::Implicit);
        }
        return predicate(sql + QLatin1Char(')'));
    }

    Typed inList(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        QList<Typed> items;
        SqlType t = a.type;
        // Follows whether all the listed values keep their meaning in the tested column's type.
        // For an int column, IN (1, 2.0) is compared as int and can use the index, while one value
        // such as 2.5 moves the whole list to the dominant type.
        bool fit = a.form != Typed::Literal && a.form != Typed::Null;
        for (int i = 1; i < e.args.size(); ++i) {
            items << expr(e.args[i], scope);
            checkMix(a.type, items.last().type);
            t = dominant(t, items.last().type);
            fit = fit && fitsExactly(items.last(), a.type);
        }
        if (fit)
            t = a.type;
        a.sql = as(a, t, Conversion::Implicit);
        QStringList values;
        QString collation;
        for (Typed& item : items) {
            values << as(item, t, Conversion::Implicit);
            // Remembers the first collation found among the items. It serves only when the tested
            // value has none of its own.
            if (t.isText() && collation.isEmpty() && !item.collation.isEmpty())
                collation = item.collation;
        }
        if (t.isText())
            collation =
                a.collation.isEmpty()
                    ? (collation.isEmpty() ? QString::fromLatin1(kDefaultCollation) : collation)
                    : a.collation;
        // SQLite compares an IN list under the collation of its left side, so that is where
        // COLLATE has to stand.
        const QString left =
            collation.isEmpty() ? a.sql : QStringLiteral("%1 COLLATE %2").arg(a.sql, collation);
        return predicate(QStringLiteral("(%1 %2IN (%3))")
                             .arg(left, e.negated ? QStringLiteral("NOT ") : QString(),
                                  values.join(QStringLiteral(", "))));
    }

    Typed inQuery(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        // The subquery is compiled twice. Its column must be converted to the type both sides meet
        // in, and that type is known only once the subquery has been typed. The probe withdraws
        // its parameters, so the second pass gives them the same numbers again.
        CompiledQuery probe = query(*e.query, scope, ctes_, nullptr, false, true);
        if (probe.columns.size() != 1)
            refuse(QStringLiteral("Only one expression can be specified in the select list when "
                                  "the subquery is not introduced with EXISTS."),
                   116);
        const SqlType t = dominant(a.type, probe.columns.first().type);
        checkMix(a.type, probe.columns.first().type);
        // A single target turns the subquery's one column into the common type inside its own
        // select list, where SQLite's IN needs it.
        QList<SqlType> targets{t};
        CompiledQuery q = query(*e.query, scope, ctes_, &targets, false);
        a.sql = as(a, t, Conversion::Implicit);
        QString left = a.sql;
        if (t.isText()) {
            const QString collation = !a.collation.isEmpty() ? a.collation
                                      : !q.columns.first().collation.isEmpty()
                                          ? q.columns.first().collation
                                          : QString::fromLatin1(kDefaultCollation);
            left = QStringLiteral("%1 COLLATE %2").arg(a.sql, collation);
        }
        return predicate(QStringLiteral("(%1 %2IN (%3))")
                             .arg(left, e.negated ? QStringLiteral("NOT ") : QString(), q.sql));
    }

    Typed between(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        Typed lo = expr(e.args[1], scope);
        Typed hi = expr(e.args[2], scope);
        SqlType t = dominant(dominant(a.type, lo.type), hi.type);
        // On a money column, BETWEEN 1 AND 2.5 keeps the column's type and its bounds become 10000
        // and 25000. Both bounds have to fit, or all three values take the dominant type.
        if (a.form != Typed::Literal && fitsExactly(lo, a.type) && fitsExactly(hi, a.type))
            t = a.type;
        checkMix(a.type, lo.type);
        checkMix(a.type, hi.type);
        QString collation;
        if (t.isText())
            collation = !a.collation.isEmpty()    ? a.collation
                        : !lo.collation.isEmpty() ? lo.collation
                        : !hi.collation.isEmpty() ? hi.collation
                                                  : QString::fromLatin1(kDefaultCollation);
        const QString x = as(a, t, Conversion::Implicit);
        const QString l = as(lo, t, Conversion::Implicit);
        const QString h = as(hi, t, Conversion::Implicit);
        const QString c = collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + collation;
        // The collation goes on the tested value, ahead of the keyword, and from there governs
        // both bounds. NOT is part of the operator and not wrapped around it.
        return predicate(QStringLiteral("(%1%5 %2BETWEEN %3 AND %4)")
                             .arg(x, e.negated ? QStringLiteral("NOT ") : QString(), l, h, c));
    }

    // A branch of CASE or COALESCE converts when it is reached: a constant that cannot take the
    // result's type fails only on the rows that return it, as on the server.
    QString branch(const Typed& x, const SqlType& to) {
        if (x.form != Typed::Literal)
            return as(x, to, Conversion::Implicit);
        // In CASE WHEN x = 1 THEN 5 ELSE 'n/a' END the result is an int, and 'n/a' cannot be made
        // one now. The failure is caught and the literal passed on as Computed, which writes a
        // cast that fails only if that branch is reached.
        try {
            return as(x, to, Conversion::Implicit);
        } catch (const EngineError&) {
            Typed late = x;
            late.form = Typed::Computed;
            return as(late, to, Conversion::Implicit);
        }
    }

    Typed caseExpr(const Expr& e, Scope* scope) {
        int i = 0;
        Typed operand;
        const bool simple = e.hasOperand;
        if (simple)
            operand = expr(e.args[i++], scope);
        // The arguments lie as an optional operand, pairs of WHEN and THEN, and an optional ELSE.
        // With an operand, two pairs and an ELSE there are six: the pairs start at 1 and 3,
        // pairsEnd is 5, and the ELSE is at 5.
        const int pairsEnd = int(e.args.size()) - (e.hasElse ? 1 : 0);
        QList<Typed> whens, thens;
        for (; i < pairsEnd; i += 2) {
            whens << (simple ? expr(e.args[i], scope) : condition(e.args[i], scope));
            thens << expr(e.args[i + 1], scope);
        }
        Typed otherwise;
        if (e.hasElse)
            otherwise = expr(e.args[pairsEnd], scope);
        // NULL ranks below every type, so the result takes the highest type among the THEN and
        // ELSE values, whichever row is returned.
        SqlType result = SqlType::of(TypeBase::Null);
        for (const Typed& t : thens)
            result = dominant(result, t.type);
        if (e.hasElse)
            result = dominant(result, otherwise.type);
        QString sql = QStringLiteral("CASE");
        if (simple) {
            // The operand is written once and met by each WHEN in turn, so a single type has to
            // serve them all. Its collation is likewise given once, on the operand.
            SqlType key = operand.type;
            for (const Typed& w : whens)
                key = dominant(key, w.type);
            QString opSql = as(operand, key, Conversion::Implicit);
            if (key.isText())
                opSql += QStringLiteral(" COLLATE ") + (operand.collation.isEmpty()
                                                            ? QString::fromLatin1(kDefaultCollation)
                                                            : operand.collation);
            sql += QLatin1Char(' ') + opSql;
            for (int k = 0; k < whens.size(); ++k)
                sql += QStringLiteral(" WHEN %1 THEN %2")
                           .arg(as(whens[k], key, Conversion::Implicit), branch(thens[k], result));
        } else {
            for (int k = 0; k < whens.size(); ++k)
                sql +=
                    QStringLiteral(" WHEN %1 THEN %2").arg(whens[k].sql, branch(thens[k], result));
        }
        if (e.hasElse)
            sql += QStringLiteral(" ELSE ") + branch(otherwise, result);
        Typed t;
        t.sql = sql + QStringLiteral(" END");
        t.type = result;
        return t;
    }

    Typed cast(const Expr& e, Scope* scope) {
        Typed a = expr(e.args[0], scope);
        int style = 0;
        if (e.args.size() > 1) {
            const Typed s = expr(e.args[1], scope);
            // The style chooses how the conversion is compiled, so it must be a whole number known
            // now and cannot be a parameter or an expression.
            if (s.form != Typed::Literal || s.value.typeId() != QMetaType::LongLong)
                unsupported(QStringLiteral("CONVERT style"));
            style = int(s.value.toLongLong());
        }
        Typed t;
        t.type = e.castType;
        // The result is NULL, but now with the type asked for. CAST(NULL AS INT) in a select list
        // thus gives an int column.
        if (a.form == Typed::Null) {
            t.sql = QStringLiteral("NULL");
            t.form = Typed::Null;
            return t;
        }
        // a date shown in a style, and a text read in one, take the date functions' way
        if (a.type.isDateTime() && (e.castType.isText() || e.castType.isDateTime()) &&
            !(a.form == Typed::Literal)) {
            // The style is passed on only when the statement gave one, which leaves tsql_convert
            // to tell its absence from a style of 0.
            t.sql = QStringLiteral("tsql_convert('%1', %2%3)")
                        .arg(e.text, a.sql,
                             e.args.size() > 1 ? QStringLiteral(", %1").arg(style) : QString());
            return t;
        }
        t.sql = as(a, e.castType, Conversion::Explicit, style);
        // A cast literal stays a literal, so a comparison can still fit it to a column. Its value
        // must match the new type, because later conversions start from value and type and ignore
        // the text in sql.
        if (a.form == Typed::Literal) {
            t.form = Typed::Literal;
            qint64 raw = 0;
            if (e.castType.isMoney() && !a.written.isEmpty() && parseMoneyText(a.written, &raw))
                t.value = raw;  // every digit written, where a float would lose the last
            else
                t.value = convertStored(a.value, a.type, e.castType, style, Conversion::Explicit);
        }
        return t;
    }

    Typed datePart(const Expr& e, Scope* scope) {
        Typed t;
        const QString& fn = e.op;
        QList<Typed> args;
        for (const Expr* a : e.args)
            args << expr(a, scope);
        const SqlType moment = SqlType::of(TypeBase::DateTime);
        // Texts and parameters are read as datetime. An amount is converted explicitly, since as()
        // would not take it as a moment on implicit terms. Other values go in as they are.
        auto dateArg = [&](Typed& a) {
            if (a.type.isText() || a.type.isUnknown())
                return as(a, moment, Conversion::Implicit);
            if (a.type.isMoney())
                return as(a, moment, Conversion::Explicit);
            return a.sql;
        };
        if (fn == QLatin1String("DATEADD")) {
            // The date part is held in e.part and not among the arguments, so two are expected
            // here although the message counts three.
            if (args.size() != 2)
                refuse(QStringLiteral("The dateadd function requires 3 argument(s)."), 174);
            const QString n = as(args[0], SqlType::of(TypeBase::Int), Conversion::Implicit);
            t.sql = QStringLiteral("tsql_dateadd('%1', %2, %3)").arg(e.part, n, dateArg(args[1]));
            // The result keeps the kind of date it was given, while a text or a parameter yields a
            // datetime.
            t.type = args[1].type.isDateTime() ? args[1].type : moment;
            return t;
        }
        if (fn == QLatin1String("DATEDIFF") || fn == QLatin1String("DATEDIFF_BIG")) {
            if (args.size() != 2)
                refuse(QStringLiteral("The datediff function requires 3 argument(s)."), 174);
            t.sql = QStringLiteral("tsql_datediff('%1', %2, %3)")
                        .arg(e.part, dateArg(args[0]), dateArg(args[1]));
            t.type =
                SqlType::of(fn == QLatin1String("DATEDIFF") ? TypeBase::Int : TypeBase::BigInt);
            return t;
        }
        if (args.size() != 1)
            refuse(QStringLiteral("The %1 function requires 2 argument(s).").arg(fn.toLower()),
                   174);
        if (fn == QLatin1String("DATENAME"))
            unsupported(QStringLiteral("DATENAME"));
        t.sql = QStringLiteral("tsql_datepart('%1', %2)").arg(e.part, dateArg(args[0]));
        t.type = SqlType::of(TypeBase::Int);
        return t;
    }

    // --- function calls -----------------------------------------------------------------
    Typed call(const Expr& e, Scope* scope) {
        // A name with an owner, such as dbo.Left, is looked for only among the program's functions
        // and never taken for the built-in one.
        const bool dbo = e.parts.size() > 1;
        const Fn fn = dbo ? Fn::None : functionOf(e.op);
        if (fn == Fn::None)
            return userCall(e, scope);
        if (e.over && !isAggregate(fn) && fn != Fn::RowNumber && fn != Fn::Rank &&
            fn != Fn::DenseRank)
            refuse(QStringLiteral("The function '%1' is not a valid windowing function, and "
                                  "cannot be used with the OVER clause.")
                       .arg(e.op.toLower()),
                   4113);
        QList<Typed> a;
        for (const Expr* arg : e.args)
            a << expr(arg, scope);
        // Refuses a wrong number of arguments. It has to run before a case reads a[0] or a[1],
        // since the indexes are not checked again. The message gives the lower bound even where a
        // range is allowed.
        auto need = [&](int min, int max) {
            if (a.size() < min || a.size() > max)
                refuse(QStringLiteral("The %1 function requires %2 argument(s).")
                           .arg(e.op.toLower())
                           .arg(min),
                       174);
        };
        const SqlType text = SqlType::of(TypeBase::VarChar, 8000);
        const SqlType whole = SqlType::of(TypeBase::Int);
        const SqlType real = SqlType::of(TypeBase::Float);
        auto textOf = [&](int i) {
            if (a[i].type.isText())
                return a[i].sql;
            return as(a[i], text, Conversion::Implicit);
        };
        // The type of a text result: the argument's own if it is a text, otherwise varchar(30) for
        // a number or a date turned into text.
        auto textType = [&](int i) {
            return a[i].type.isText() ? a[i].type : SqlType::of(TypeBase::VarChar, 30);
        };
        auto wholeOrBig = [&](const Typed& x) {
            return x.type.base == TypeBase::BigInt ? x.type : whole;
        };
        Typed t;
        switch (fn) {
            case Fn::Count:
            case Fn::CountBig: {
                t.type = SqlType::of(fn == Fn::Count ? TypeBase::Int : TypeBase::BigInt);
                if (e.starArgument) {
                    t.sql = QStringLiteral("count(*)");
                } else {
                    need(1, 1);
                    QString arg = a[0].sql;
                    // DISTINCT has to know when two texts are equal. Under a collation that
                    // ignores case, 'a' and 'A' count once.
                    if (e.distinct && a[0].type.isText())
                        arg += QStringLiteral(" COLLATE ") +
                               (a[0].collation.isEmpty() ? QString::fromLatin1(kDefaultCollation)
                                                         : a[0].collation);
                    t.sql = QStringLiteral("count(%1%2)")
                                .arg(e.distinct ? QStringLiteral("DISTINCT ") : QString(), arg);
                }
                return window(t, e, scope);
            }
            case Fn::Sum:
            case Fn::Avg: {
                need(1, 1);
                const SqlType& x = a[0].type;
                // The type chooses between the sum functions below and the result's type, and a
                // bare parameter has none yet, so it is refused.
                if (x.isUnknown() && a[0].form == Typed::Param)
                    unsupported(e.op + QStringLiteral("(?)"));
                if (!x.isNumeric() || x.base == TypeBase::Bit)
                    refuse(QStringLiteral("Operand data type %1 is invalid for %2 operator.")
                               .arg(x.name(), e.op.toLower()),
                           8117);
                const QString d = e.distinct ? QStringLiteral("DISTINCT ") : QString();
                const bool sum = fn == Fn::Sum;
                Typed inner;
                // 64-bit sums stop at their type's limits (SQLite's sum() has its own error)
                const QString name = !sum          ? QStringLiteral("avg")
                                     : x.isMoney() ? QStringLiteral("tsql_sum_money")
                                     : x.base == TypeBase::BigInt
                                         ? QStringLiteral("tsql_sum_bigint")
                                         : QStringLiteral("sum");
                inner.sql = QStringLiteral("%1(%2%3)").arg(name, d, a[0].sql);
                // OVER must follow the aggregate call directly. The window is therefore added
                // first, and the rounding or range check is put around the whole of it.
                inner = window(inner, e, scope);
                if (x.isMoney()) {
                    // an average of amounts is an amount, to the ten-thousandth
                    t.type = SqlType::of(TypeBase::Money);
                    // SQLite's avg() gives a float. For 0.01, 0.01 and 0.02 it averages 100, 100
                    // and 200 to 133.33, which is rounded to 133, the amount 0.0133.
                    t.sql = sum ? inner.sql
                                : QStringLiteral("CAST(round(%1) AS INTEGER)").arg(inner.sql);
                } else if (x.isInteger()) {
                    // an average of whole numbers is a whole number, cut toward zero; a sum
                    // stops at its type's limits
                    t.type = x.base == TypeBase::BigInt ? x : whole;
                    // An average of 1 and 2 is 1.5 in SQLite and is cut to 1, and one of -1 and -2
                    // to -1.
                    t.sql = sum ? inRange(inner.sql, t.type)
                                : QStringLiteral("CAST(%1 AS INTEGER)").arg(inner.sql);
                } else if (x.base == TypeBase::Decimal) {
                    t.type = sum ? SqlType::decimal(38, x.scale)
                                 : SqlType::decimal(38, std::max(6, x.scale));
                    t.sql = inner.sql;
                } else {
                    t.type = real;
                    t.sql = inner.sql;
                }
                return t;
            }
            case Fn::Min:
            case Fn::Max: {
                need(1, 1);
                t.type = a[0].type.isNull() ? SqlType::of(TypeBase::Int) : a[0].type;
                QString arg = a[0].sql;
                // min() and max() compare texts under their argument's collation. A column brings
                // its own, while a computed text would be compared byte by byte without this.
                if (a[0].type.isText() && a[0].collation.isEmpty())
                    arg += QStringLiteral(" COLLATE ") + QString::fromLatin1(kDefaultCollation);
                t.sql = QStringLiteral("%1(%2)").arg(
                    fn == Fn::Min ? QStringLiteral("min") : QStringLiteral("max"), arg);
                return window(t, e, scope);
            }
            case Fn::RowNumber:
            case Fn::Rank:
            case Fn::DenseRank:
                need(0, 0);
                // The ranking functions have no meaning without a window, so OVER is compulsory.
                // Their T-SQL names in lower case are SQLite's names as well.
                if (!e.over)
                    refuse(QStringLiteral("The function '%1' must have an OVER clause.")
                               .arg(e.op.toLower()),
                           10753);
                t.type = SqlType::of(TypeBase::BigInt);
                t.sql = e.op.toLower() + QStringLiteral("()");
                return window(t, e, scope);
            case Fn::IsNull: {
                need(2, 2);
                // Unlike COALESCE, the first argument alone sets the type, unless it is NULL or
                // untyped. So ISNULL on a varchar(3) column cuts a replacement of 'abcdef' to
                // 'abc'.
                SqlType type = a[0].type.isNull() || a[0].type.isUnknown() ? a[1].type : a[0].type;
                if (type.isNull())
                    type = whole;
                // the replacement takes the checked value's type: a text is cut to its length
                const QString second =
                    as(a[1], type, type.isText() ? Conversion::Explicit : Conversion::Implicit);
                t.sql = QStringLiteral("coalesce(%1, %2)")
                            .arg(as(a[0], type, Conversion::Implicit), second);
                t.type = type;
                t.collation = a[0].collation;
                return t;
            }
            case Fn::Coalesce: {
                if (a.size() < 2)
                    refuse(QStringLiteral("The coalesce function requires at least 2 "
                                          "arguments."),
                           189);
                SqlType type = SqlType::of(TypeBase::Null);
                // The type is the highest among all arguments, and each is converted in its own
                // branch, so a constant that does not fit fails only if it is reached.
                for (const Typed& x : a)
                    type = dominant(type, x.type);
                QStringList parts;
                for (const Typed& x : a)
                    parts << branch(x, type);
                t.sql = QStringLiteral("coalesce(%1)").arg(parts.join(QStringLiteral(", ")));
                t.type = type;
                return t;
            }
            case Fn::NullIf: {
                need(2, 2);
                // Works on copies: the comparison needs both values in a common type, but the
                // result keeps the first argument's type. For texts the argument's original SQL is
                // what is returned.
                Typed x = a[0], y = a[1];
                const SqlType resultType = x.type;
                QString collation;
                unify(x, y, &collation);
                t.sql = collation.isEmpty()
                            ? QStringLiteral("nullif(%1, %2)").arg(x.sql, y.sql)
                            : QStringLiteral("CASE WHEN %1 = %2 COLLATE %3 THEN NULL ELSE %4 END")
                                  .arg(x.sql, y.sql, collation, a[0].sql);
                t.type = resultType;
                return t;
            }
            case Fn::Iif: {
                unsupported(QStringLiteral("IIF"));
            }
            case Fn::Len:
                need(1, 1);
                t.sql = QStringLiteral("len(%1)").arg(textOf(0));
                t.type = whole;
                return t;
            case Fn::DataLength:
                need(1, 1);
                // the server's texts take a byte a letter, its national texts two
                if (a[0].type.isNull())
                    t.sql = QStringLiteral("NULL");
                else if (a[0].type.base == TypeBase::NChar ||
                         a[0].type.base == TypeBase::NVarChar || a[0].type.base == TypeBase::NText)
                    t.sql = QStringLiteral("(2 * length(%1))").arg(a[0].sql);
                else if (a[0].type.isText())
                    t.sql = QStringLiteral("length(%1)").arg(a[0].sql);
                else if (a[0].type.isBinary())
                    t.sql = QStringLiteral("length(CAST(%1 AS BLOB))").arg(a[0].sql);
                else
                    unsupported(QStringLiteral("DATALENGTH"));
                t.type = whole;
                return t;
            case Fn::Upper:
            case Fn::Lower:
                need(1, 1);
                t.sql = QStringLiteral("%1(%2)").arg(e.op.toLower(), textOf(0));
                t.type = textType(0);
                t.collation = a[0].collation;
                return t;
            case Fn::LTrim:
            case Fn::RTrim:
            case Fn::Trim:
                need(1, 1);
                t.sql = QStringLiteral("%1(%2, ' ')").arg(e.op.toLower(), textOf(0));
                t.type = textType(0);
                // A trimmed text no longer fills a fixed length, so char becomes varchar and nchar
                // becomes nvarchar. The length stays as an upper bound.
                if (t.type.isFixedText())
                    t.type.base =
                        t.type.base == TypeBase::NChar ? TypeBase::NVarChar : TypeBase::VarChar;
                t.collation = a[0].collation;
                return t;
            case Fn::Substring:
                need(3, 3);
                // start and length are ints, or bigints as given
                t.sql = QStringLiteral("substring(%1, %2, %3)")
                            .arg(textOf(0), as(a[1], wholeOrBig(a[1]), Conversion::Implicit),
                                 as(a[2], wholeOrBig(a[2]), Conversion::Implicit));
                t.type = textType(0);
                // The result varies in length even when the source is fixed. A national source
                // keeps its result national.
                t.type.base =
                    a[0].type.base == TypeBase::NChar || a[0].type.base == TypeBase::NVarChar
                        ? TypeBase::NVarChar
                        : TypeBase::VarChar;
                t.collation = a[0].collation;
                return t;
            case Fn::Left:
            case Fn::Right:
                need(2, 2);
                t.sql = QStringLiteral("tsql_%1(%2, %3)")
                            .arg(e.op.toLower(), textOf(0), as(a[1], whole, Conversion::Implicit));
                t.type = textType(0);
                t.type.base = TypeBase::VarChar;
                t.collation = a[0].collation;
                return t;
            case Fn::Replace:
                need(3, 3);
                t.sql =
                    QStringLiteral("tsql_replace(%1, %2, %3)").arg(textOf(0), textOf(1), textOf(2));
                t.type = SqlType::of(TypeBase::VarChar, 8000);
                t.collation = a[0].collation;
                return t;
            case Fn::CharIndex:
                need(2, 3);
                // The third argument is the place to start from and is passed on only when it was
                // given.
                t.sql = a.size() == 2
                            ? QStringLiteral("charindex(%1, %2)").arg(textOf(0), textOf(1))
                            : QStringLiteral("charindex(%1, %2, %3)")
                                  .arg(textOf(0), textOf(1), as(a[2], whole, Conversion::Implicit));
                t.type = whole;
                return t;
            case Fn::Replicate:
                need(2, 2);
                t.sql = QStringLiteral("replicate(%1, %2)")
                            .arg(textOf(0), as(a[1], whole, Conversion::Implicit));
                t.type = SqlType::of(TypeBase::VarChar, 8000);
                return t;
            case Fn::Space:
                need(1, 1);
                t.sql =
                    QStringLiteral("replicate(' ', %1)").arg(as(a[0], whole, Conversion::Implicit));
                t.type = SqlType::of(TypeBase::VarChar, 8000);
                return t;
            case Fn::Concat: {
                if (a.size() < 2)
                    refuse(QStringLiteral("The concat function requires 2 to 254 arguments."), 189);
                QStringList parts;
                int length = 0;
                for (int i = 0; i < a.size(); ++i) {
                    // Texts, NULL and untyped values go in unchanged, and anything else is first
                    // made a text of up to 30 characters. Joining a varchar(10) and an int thus
                    // gives a varchar of 10 + 30 = 40.
                    parts << (a[i].type.isText() || a[i].type.isUnknown() ||
                                      a[i].form == Typed::Null
                                  ? a[i].sql
                                  : as(a[i], SqlType::of(TypeBase::VarChar, 30),
                                       Conversion::Implicit));
                    length += a[i].type.isText() ? std::max(0, a[i].type.length) : 30;
                }
                t.sql = QStringLiteral("concat(%1)").arg(parts.join(QStringLiteral(", ")));
                t.type = SqlType::of(TypeBase::VarChar, std::min(8000, length));
                return t;
            }
            case Fn::Ascii:
            case Fn::Unicode:
                need(1, 1);
                t.sql = QStringLiteral("unicode(%1)").arg(textOf(0));
                t.type = whole;
                return t;
            case Fn::Char:
                need(1, 1);
                t.sql = QStringLiteral("char(%1)").arg(as(a[0], whole, Conversion::Implicit));
                t.type = SqlType::of(TypeBase::Char, 1);
                return t;
            case Fn::GetDate:
                need(0, 0);
                t.sql = QStringLiteral("getdate()");
                t.type = SqlType::of(TypeBase::DateTime);
                return t;
            case Fn::Year:
            case Fn::Month:
            case Fn::Day: {
                need(1, 1);
                QString d = a[0].sql;
                // A value that is not a date, such as a text or a parameter, is first read as a
                // datetime.
                if (!a[0].type.isDateTime())
                    d = as(a[0], SqlType::of(TypeBase::DateTime), Conversion::Implicit);
                t.sql = QStringLiteral("%1(%2)").arg(e.op.toLower(), d);
                t.type = whole;
                return t;
            }
            case Fn::Abs:
            case Fn::Ceiling:
            case Fn::Floor:
            case Fn::Sign: {
                need(1, 1);
                SqlType x = a[0].type;
                // A text or an untyped value is worked out as a float. The type is copied into x
                // because it changes here, while a[0] keeps the original.
                if (x.isText() || x.isUnknown()) {
                    a[0].sql = as(a[0], real, Conversion::Implicit);
                    x = real;
                }
                if (!x.isNumeric() || x.base == TypeBase::Bit)
                    refuse(QStringLiteral("Operand data type %1 is invalid for %2 function.")
                               .arg(x.name(), e.op.toLower()),
                           8117);
                t.type = (x.base == TypeBase::TinyInt || x.base == TypeBase::SmallInt) ? whole : x;
                // Raw ten-thousandths cannot go to the plain functions: the ceiling of 1.25 has to
                // turn 12500 into 20000, not leave it as it is.
                if (x.isMoney()) {
                    t.sql = QStringLiteral("tsql_money_%1(%2)").arg(e.op.toLower(), a[0].sql);
                } else if (fn == Fn::Abs) {
                    t.sql = QStringLiteral("abs(%1)").arg(a[0].sql);
                } else if (x.isInteger()) {
                    // A whole number is its own ceiling and floor, so only SIGN needs a call.
                    t.sql =
                        fn == Fn::Sign ? QStringLiteral("tsql_sign(%1)").arg(a[0].sql) : a[0].sql;
                } else {
                    t.sql = QStringLiteral("tsql_%1(%2)").arg(e.op.toLower(), a[0].sql);
                    if (x.base == TypeBase::Decimal && fn != Fn::Sign)
                        t.type = SqlType::decimal(x.precision, 0);
                }
                return t;
            }
            case Fn::Round: {
                need(2, 3);
                SqlType x = a[0].type;
                if (x.isText() || x.isUnknown()) {
                    a[0].sql = as(a[0], real, Conversion::Implicit);
                    x = real;
                }
                const QString n = as(a[1], whole, Conversion::Implicit);
                // The third argument of ROUND chooses cutting over rounding, with 0 as its
                // default. SQLite's own round() takes two arguments at most, so the form with
                // three has to be registered on the handle.
                const QString f =
                    a.size() > 2 ? as(a[2], whole, Conversion::Implicit) : QStringLiteral("0");
                t.type = (x.base == TypeBase::TinyInt || x.base == TypeBase::SmallInt) ? whole : x;
                if (x.isMoney())
                    t.sql = QStringLiteral("tsql_money_round(%1, %2, %3)").arg(a[0].sql, n, f);
                else
                    t.sql = QStringLiteral("round(%1, %2, %3)").arg(a[0].sql, n, f);
                return t;
            }
            case Fn::Power:
            case Fn::Square:
            case Fn::Sqrt:
            case Fn::Trig:
            case Fn::Pi: {
                QStringList parts;
                for (Typed& x : a)
                    parts << as(x, real, Conversion::Implicit);
                t.sql = QStringLiteral("tsql_math('%1'%2%3)")
                            .arg(e.op.toLower(), parts.isEmpty() ? QString() : QStringLiteral(", "),
                                 parts.join(QStringLiteral(", ")));
                t.type = real;
                // POWER answers in the type of its first argument, as the server does, so an int
                // base gives an int type. An amount as base gives a float instead.
                if (fn == Fn::Power && !a.isEmpty() && !a[0].type.isApproximate())
                    t.type = a[0].type.isMoney() ? real : a[0].type;
                return t;
            }
            case Fn::ScopeIdentity:
                need(0, 0);
                t.sql = QStringLiteral("scope_identity()");
                t.type = SqlType::decimal(38, 0);
                return t;
            case Fn::IsNumeric:
                need(1, 1);
                t.sql = QStringLiteral("tsql_isnumeric(%1)").arg(textOf(0));
                t.type = whole;
                return t;
            // Names that functionOf() knows but no case handles, such as STUFF or REVERSE, end
            // here. They are reported as unsupported and not as unknown functions.
            default:
                break;
        }
        unsupported(e.op);
    }

    Typed window(Typed t, const Expr& e, Scope* scope) {
        // Returns the call untouched when there is no OVER clause, so the aggregate cases can pass
        // every result through here.
        if (!e.over)
            return t;
        QStringList parts;
        if (!e.over->partitionBy.isEmpty()) {
            QStringList by;
            // Each term gets a collation if it is a computed text, so partitions put together what
            // the server would put together.
            for (const Expr* p : e.over->partitionBy)
                by << groupTerm(p, scope);
            parts << QStringLiteral("PARTITION BY ") + by.join(QStringLiteral(", "));
        }
        if (!e.over->orderBy.isEmpty())
            parts << QStringLiteral("ORDER BY ") + orderTerms(e.over->orderBy, scope);
        t.sql += QStringLiteral(" OVER (%1)").arg(parts.join(QLatin1Char(' ')));
        return t;
    }

    // The program's own database functions: their arguments as amounts, their answers untyped.
    Typed userCall(const Expr& e, Scope* scope) {
        const QString name = e.parts.last().toLower();
        int count = 0;
        bool known = false;
        // Asks the registry anew on each call, from the beginning of its list. A negative argument
        // count marks a function that takes any number, and a name with another count than the
        // call's is treated as unknown.
        for (const FunctionRegistry::Entry& f : FunctionRegistry::instance().since(0, &count))
            if (f.name == name && (f.arguments < 0 || f.arguments == e.args.size()))
                known = true;
        if (!known) {
            if (e.parts.size() > 1)
                refuse(QStringLiteral("Cannot find either column \"%1\" or the user-defined "
                                      "function or aggregate \"%2\", or the name is ambiguous.")
                           .arg(e.parts.first(), displayName(e.parts)),
                       4121);
            refuse(QStringLiteral("'%1' is not a recognized built-in function name.")
                       .arg(e.parts.last()),
                   195);
        }
        QStringList parts;
        for (const Expr* arg : e.args) {
            Typed a = expr(arg, scope);
            // The program's functions work with plain numbers, so the raw 25000 is passed as 2.5.
            // Other values go in unconverted.
            if (a.type.isMoney())
                a.sql = as(a, SqlType::of(TypeBase::Float), Conversion::Implicit);
            parts << a.sql;
        }
        Typed t;
        // The result has no type, so an operand beside it decides the comparison, and an
        // arithmetic operation treats it like a parameter's value.
        t.sql = QStringLiteral("%1(%2)").arg(quoted(name), parts.join(QStringLiteral(", ")));
        return t;
    }

    // --- queries ------------------------------------------------------------------------
    QString groupTerm(const Expr* e, Scope* scope) {
        Typed t = expr(e, scope);
        // A column brings its declared collation along, but a computed text would be grouped or
        // sorted byte by byte, with 'a' and 'A' apart.
        if (t.type.isText() && t.collation.isEmpty())
            return t.sql + QStringLiteral(" COLLATE ") + QString::fromLatin1(kDefaultCollation);
        return t.sql;
    }

    QString orderTerms(const QList<OrderItem>& items, Scope* scope) {
        QStringList terms;
        for (const OrderItem& item : items) {
            QString term;
            // ORDER BY 2 means the second column of the result. The number has to stay a bare
            // integer, as SQLite reads a position only in that form.
            if (item.expr->kind == Expr::Literal && item.expr->lit == Expr::Integer)
                term = item.expr->text;  // a position in the select list
            else
                term = groupTerm(item.expr, scope);
            terms << term + (item.descending ? QStringLiteral(" DESC") : QString());
        }
        return terms.join(QStringLiteral(", "));
    }

    // The columns a table of the statement names, from the catalog or a common table
    // expression; its emitted name.
    Source tableSource(const TableRef& ref, const CteScope* ctes) {
        // Returns the source and, on the side, leaves the table's own emitted name in tableText_.
        // The next lookup overwrites that member, so a caller must read it before compiling
        // anything further.
        Source s;
        const QStringList& name = ref.name;
        const QString table = name.last();
        s.qualifier = ref.alias.isEmpty() ? table : ref.alias;
        // a common table expression
        if (name.size() == 1 && ctes) {
            // A name of one part is sought among the common table expressions before the catalog,
            // so such an expression hides a table of the same name. Without a match the lookup
            // goes on below.
            if (const CteInfo* cte = ctes->find(table)) {
                s.columns = cte->columns;
                s.emitted = quoted(s.qualifier);
                s.rowid = false;
                tableText_ = quoted(cte->name);
                return s;
            }
        }
        QString schema;
        // Names that begin with # are temporary tables, which SQLite keeps in its temp schema.
        // target() repeats this choice of schema and must stay in step with it.
        if (table.startsWith(QLatin1Char('#'))) {
            schema = QStringLiteral("temp");
        } else if (name.size() >= 3) {
            // D.dbo.T, D..T, S.C.dbo.T: an outside database attached under its own schema
            const QString owner = name[name.size() - 2];
            // An owner left out, as in D..T, means the default one. Attached databases have no
            // owners, so any other name cannot be found there.
            const bool defaultOwner =
                owner.isEmpty() || owner.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
            if (!defaultOwner)
                refuse(QStringLiteral("Invalid object name '%1'.").arg(displayName(name)), 208,
                       QStringLiteral("42S02"));
            schema = name.size() == 3 ? outsideSchemaName(QString(), name[0])
                                      : outsideSchemaName(name[0], name[1]);
        }
        const QList<CatalogColumn>* columns = catalog_.table(schema, table);
        if (!columns)
            refuse(QStringLiteral("Invalid object name '%1'.").arg(displayName(name)), 208,
                   QStringLiteral("42S02"));
        for (const CatalogColumn& c : *columns)
            s.columns << OutColumn{c.name, c.type, c.collation};
        s.rowid = true;
        tableText_ = schema.isEmpty() || schema == QLatin1String("temp")
                         ? quoted(table)
                         : quoted(schema) + QLatin1Char('.') + quoted(table);
        s.emitted = quoted(s.qualifier);
        return s;
    }

    // FROM items into the scope's sources; their SQL.
    QString fromList(const QList<TableRef*>& refs, Scope* scope, const CteScope* ctes) {
        // Items are handled from left to right, and each adds its sources to the scope before its
        // ON condition is compiled. A condition can therefore name its own table and those before
        // it, but not a later one.
        QString sql;
        for (const TableRef* ref : refs) {
            switch (ref->join) {
                case TableRef::First:
                    break;
                case TableRef::Comma:
                    sql += QStringLiteral(", ");
                    break;
                case TableRef::Inner:
                    sql += QStringLiteral(" JOIN ");
                    break;
                case TableRef::Left:
                    sql += QStringLiteral(" LEFT JOIN ");
                    break;
                case TableRef::Right:
                    sql += QStringLiteral(" RIGHT JOIN ");
                    break;
                case TableRef::Full:
                    sql += QStringLiteral(" FULL JOIN ");
                    break;
                case TableRef::Cross:
                    sql += QStringLiteral(" CROSS JOIN ");
                    break;
            }
            sql += tableRef(*ref, scope, ctes);
            if (ref->on)
                sql += QStringLiteral(" ON ") + condition(ref->on, scope).sql;
        }
        return sql;
    }

    QString tableRef(const TableRef& ref, Scope* scope, const CteScope* ctes) {
        switch (ref.kind) {
            case TableRef::Table: {
                Source s = tableSource(ref, ctes);
                // tableText_ is read at once, before another table is looked up. AS is written
                // even without an alias, so that the rows go by the qualifier's spelling
                // throughout.
                const QString text = tableText_ + QStringLiteral(" AS ") + s.emitted;
                scope->sources << s;
                return text;
            }
            case TableRef::Derived: {
                // a derived table sees the outer query's outer scopes, not its own sources
                CompiledQuery q = query(*ref.query, scope->outer, ctes, nullptr, false);
                Source s;
                s.qualifier = ref.alias;
                s.emitted = quoted(ref.alias);
                s.columns = q.columns;
                if (!ref.columnAliases.isEmpty()) {
                    if (ref.columnAliases.size() != s.columns.size())
                        refuse(QStringLiteral("'%1' has fewer columns than were specified in the "
                                              "column list.")
                                   .arg(ref.alias),
                               8158);
                    for (int i = 0; i < s.columns.size(); ++i)
                        s.columns[i].name = ref.columnAliases[i];
                    QStringList names;
                    for (const OutColumn& c : q.columns)
                        names << quoted(c.name);
                    // The inner query already has its own result names, so the aliases are put on
                    // by a query around it. For T(a, b) that gives SELECT "x" AS "a", "y" AS "b"
                    // FROM (...).
                    QStringList renamed;
                    for (int i = 0; i < q.columns.size(); ++i)
                        renamed << quoted(q.columns[i].name) + QStringLiteral(" AS ") +
                                       quoted(ref.columnAliases[i]);
                    q.sql = QStringLiteral("SELECT %1 FROM (%2)")
                                .arg(renamed.join(QStringLiteral(", ")), q.sql);
                }
                scope->sources << s;
                return QStringLiteral("(%1) AS %2").arg(q.sql, s.emitted);
            }
            case TableRef::Function: {
                const QString name = ref.name.last().toLower();
                int count = 0;
                QStringList columns;
                bool known = false;
                for (const FunctionRegistry::Entry& f :
                     FunctionRegistry::instance().since(0, &count))
                    if (f.name == name) {
                        // Of the functions with this name only those whose body is marked as
                        // giving a table count, and their columns come from the body.
                        const auto body = f.slot->body();
                        if (body && body->table) {
                            columns = body->columns;
                            known = true;
                        }
                    }
                if (!known)
                    refuse(QStringLiteral("Invalid object name '%1'.").arg(displayName(ref.name)),
                           208, QStringLiteral("42S02"));
                QStringList args;
                for (const Expr* a : ref.call->args) {
                    Typed t = expr(a, scope);
                    args << t.sql;
                }
                Source s;
                s.qualifier = ref.alias.isEmpty() ? ref.name.last() : ref.alias;
                s.emitted = quoted(s.qualifier);
                // The columns have no type, so a comparison with one takes the other operand's
                // type.
                for (const QString& c : columns)
                    s.columns << OutColumn{c, SqlType{}, QString()};
                scope->sources << s;
                return QStringLiteral("%1(%2) AS %3")
                    .arg(quoted(name), args.join(QStringLiteral(", ")), s.emitted);
            }
            case TableRef::Group:
                // A bracketed join adds its sources to the same scope, so they stay visible to the
                // conditions and the select list outside the brackets.
                return QLatin1Char('(') + fromList(ref.group, scope, ctes) + QLatin1Char(')');
        }
        return QString();
    }

    // The pieces of one SELECT before they are put together. query() needs them apart, because the
    // final types of the items depend on the other members of a union and on the targets.
    struct CoreItems {
        QList<Typed> items;
        QList<OutColumn> columns;
        QString from;   // " FROM ... WHERE ... GROUP BY ... HAVING ..."
        QString limit;  // " LIMIT n"
        bool distinct = false;
        // Held by pointer so that its address does not change when the CoreItems moves into
        // query()'s vector. Subqueries and the later ORDER BY refer to it by that address.
        std::unique_ptr<Scope> scope;
    };

    CoreItems core(const SelectCore& c, Scope* outer, const CteScope* ctes, bool top) {
        CoreItems r;
        r.scope = std::make_unique<Scope>();
        Scope* scope = r.scope.get();
        scope->outer = outer;
        r.distinct = c.distinct;
        QString from;
        // FROM is compiled first although it comes later in the text, since the select list and
        // the conditions resolve names against the sources it fills in.
        if (!c.from.isEmpty())
            from = QStringLiteral(" FROM ") + fromList(c.from, scope, ctes);
        for (const SelectItem& item : c.items) {
            if (item.expr->kind == Expr::Star) {
                const QStringList& q = item.expr->parts;
                bool any = false;
                for (const Source& s : scope->sources) {
                    // A qualified star such as o.* takes the columns of that source alone, a bare
                    // one those of every source in FROM order.
                    if (!q.isEmpty() && s.qualifier.compare(q.last(), Qt::CaseInsensitive) != 0)
                        continue;
                    any = true;
                    for (const OutColumn& col : s.columns) {
                        Typed t;
                        t.sql = s.emitted + QLatin1Char('.') + quoted(col.name);
                        t.type = col.type;
                        t.form = Typed::Column;
                        t.collation = col.collation;
                        r.items << t;
                        r.columns << col;
                    }
                }
                // A star that matched no source is an error with two wordings: no FROM at all, or
                // a qualifier that names nothing there.
                if (!any)
                    refuse(q.isEmpty() ? QStringLiteral("Must specify table to select from.")
                                       : QStringLiteral("The object name '%1' is not a valid "
                                                        "table name.")
                                             .arg(q.join(QLatin1Char('.'))),
                           263);
                continue;
            }
            Typed t = expr(item.expr, scope);
            if (t.predicate)
                refuse(QStringLiteral("Incorrect syntax near '%1'.")
                           .arg(batch_.tokens[item.expr->end - 1].text(batch_.source)),
                       102);
            OutColumn col;
            col.type = t.type;
            // Only a plain column hands its collation on. A computed text leaves with none, and
            // the queries around it then apply the default.
            col.collation = t.form == Typed::Column ? t.collation : QString();
            // The name comes from the alias, or for a plain column from the table's declaration,
            // or else from the expression's own text. The last also gives SQLite a name to quote
            // where the server would leave the column unnamed.
            if (item.hasAlias)
                col.name = item.alias;
            else if (item.expr->kind == Expr::Column)
                col.name = declaredName(item.expr->parts.last(), t);
            else
                col.name = spanText(item.begin, item.end);
            r.items << t;
            r.columns << col;
        }
        if (c.where)
            from += QStringLiteral(" WHERE ") + condition(c.where, scope).sql;
        if (!c.groupBy.isEmpty()) {
            QStringList terms;
            for (const Expr* g : c.groupBy)
                terms << groupTerm(g, scope);
            from += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
        }
        if (c.having)
            from += QStringLiteral(" HAVING ") + condition(c.having, scope).sql;
        r.from = from;
        if (c.top) {
            Typed n = expr(c.top, scope);
            // TOP becomes a LIMIT that is kept apart from the text, because its place depends on
            // whether query() has an ORDER BY or a union around this core.
            r.limit = QStringLiteral(" LIMIT ") +
                      as(n, SqlType::of(TypeBase::BigInt), Conversion::Implicit);
        }
        Q_UNUSED(top);
        return r;
    }

    // A plain column's name as the table declares it.
    static QString declaredName(const QString& written, const Typed& t) {
        // Reads the name back from the emitted text. For "c"."id" the last dot and quote stand at
        // 3, so the two characters from 5 are taken, and ID written in the statement is shown as
        // id. A text without that shape keeps the written name.
        const int dot = t.sql.lastIndexOf(QStringLiteral(".\""));
        if (dot >= 0 && t.sql.endsWith(QLatin1Char('"')))
            return t.sql.mid(dot + 2, t.sql.size() - dot - 3)
                .replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return written;
    }

    // The statement's own text of tokens [begin, end), as a result column of it is named.
    QString spanText(int begin, int end) const {
        if (begin >= end)
            return QString();
        const SqlToken& first = batch_.tokens[begin];
        const SqlToken& last = batch_.tokens[end - 1];
        // Runs from the start of the first token to the end of the last, so the spacing in between
        // is kept: a + 1 yields a column named a + 1.
        return batch_.source.mid(first.start, last.start + last.length - first.start);
    }

    // A select item in its final type, named.
    QString item(const Typed& t, const OutColumn& col, const SqlType* target, bool distinct,
                 bool storing) {
        QString sql = t.sql;
        // The store mode is switched on for this one conversion and then put back, so that items
        // of a query feeding an INSERT are held to the rules for storing, while those of a union
        // merely meet in a common type.
        if (target && !(*target == col.type)) {
            const bool saved = storing_;
            storing_ = storing;
            sql = as(t, *target, Conversion::Implicit);
            storing_ = saved;
        } else if (t.type.base == TypeBase::Decimal && t.form == Typed::Computed && !storing) {
            // a decimal result holds its scale; one of four places comes as an amount
            sql = t.type.scale == 4
                      ? QStringLiteral("CAST(round((%1) * 10000) AS INTEGER)").arg(t.sql)
                      : QStringLiteral("round(%1, %2)").arg(t.sql).arg(t.type.scale);
        }
        // DISTINCT and a union without ALL compare the items themselves. A computed text needs the
        // default collation here, as it has none to bring.
        if (distinct && t.type.isText() && t.collation.isEmpty())
            sql += QStringLiteral(" COLLATE ") + QString::fromLatin1(kDefaultCollation);
        return sql + QStringLiteral(" AS ") + quoted(col.name);
    }

    CompiledQuery query(const Query& q, Scope* outer, const CteScope* outerCtes,
                        const QList<SqlType>* targets, bool topLevel, bool probe = false) {
        // the items of this query (not of the queries inside it) go into a table's columns
        const bool storing = std::exchange(storingItems_, false);
        // common table expressions, each seeing those before it
        CteScope ctes;
        // The names of the query around this one stay reachable through outer. The chain lives on
        // the stack, so ctes_ is put back to its former value before each return.
        ctes.outer = outerCtes;
        QStringList withParts;
        const CteScope* saved = ctes_;
        for (const Cte& cte : q.ctes) {
            ctes_ = &ctes;
            // Compiled without an outer scope, as a common table expression cannot name the
            // columns of the query that uses it. Its name is added to the set afterwards, so
            // within itself it is not found there.
            CompiledQuery inner = query(*cte.query, nullptr, &ctes, nullptr, false);
            CteInfo info;
            info.name = cte.name;
            info.columns = inner.columns;
            if (!cte.columns.isEmpty()) {
                if (cte.columns.size() != info.columns.size())
                    refuse(QStringLiteral("'%1' has fewer columns than were specified in the "
                                          "column list.")
                               .arg(cte.name),
                           8158);
                for (int i = 0; i < info.columns.size(); ++i)
                    info.columns[i].name = cte.columns[i];
            }
            QStringList names;
            for (const OutColumn& c : info.columns)
                names << quoted(c.name);
            withParts << QStringLiteral("%1(%2) AS (%3)")
                             .arg(quoted(cte.name), names.join(QStringLiteral(", ")), inner.sql);
            // Stored under the upper-case name, the form in which CteScope::find() searches.
            ctes.ctes.insert(cte.name.toUpper(), info);
        }
        ctes_ = &ctes;
        // Marks where this query's own parameters begin, so that a probe can take them back.
        const int paramsBefore = int(plan_.params.size());
        std::vector<CoreItems> cores;
        for (const SelectCore* c : q.cores)
            cores.push_back(core(*c, outer, &ctes, topLevel));
        // the result's types: each column's dominant type over the cores
        CompiledQuery result;
        // The first core names the result's columns. The later ones contribute their types, and
        // their number of columns has to agree.
        result.columns = cores.front().columns;
        for (size_t i = 1; i < cores.size(); ++i) {
            if (cores[i].columns.size() != result.columns.size())
                refuse(QStringLiteral("All queries combined using a UNION, INTERSECT or EXCEPT "
                                      "operator must have an equal number of expressions in "
                                      "their target lists."),
                       205);
            for (int k = 0; k < result.columns.size(); ++k) {
                result.columns[k].type = dominant(result.columns[k].type, cores[i].columns[k].type);
                // Columns of a union that differ in collation leave with none, so later
                // comparisons use the default one.
                if (result.columns[k].collation != cores[i].columns[k].collation)
                    result.columns[k].collation.clear();
            }
        }
        if (targets) {
            // The caller's types replace those worked out here, and item() converts to them. If
            // the counts differ only the common part is set, and insert() reports the difference
            // afterwards.
            for (int k = 0; k < result.columns.size() && k < targets->size(); ++k)
                result.columns[k].type = (*targets)[k];
        }
        if (probe) {
            ctes_ = saved;
            // the parameters of a probe are not the statement's
            while (plan_.params.size() > paramsBefore)
                plan_.params.removeLast();
            // A probe is after the column types alone, so it returns before any text is put
            // together.
            return result;
        }
        QStringList parts;
        // a union that drops duplicates compares its texts under the collation
        const bool deduplicated =
            std::any_of(q.setOps.cbegin(), q.setOps.cend(),
                        [](const QString& op) { return op != QLatin1String("UNION ALL"); });
        for (size_t i = 0; i < cores.size(); ++i) {
            CoreItems& c = cores[i];
            QStringList items;
            const bool compound = cores.size() > 1;
            for (int k = 0; k < c.items.size(); ++k) {
                // Without a union or targets no common type is needed and each item keeps its own.
                // Otherwise every core is converted to the same column types, so the rows compare
                // and combine alike.
                const SqlType* target = (compound || targets) ? &result.columns[k].type : nullptr;
                OutColumn named = c.columns[k];
                named.name = result.columns[k].name;
                items << item(c.items[k], named, target, c.distinct || deduplicated, storing);
            }
            QString sql = QStringLiteral("SELECT %1%2%3")
                              .arg(c.distinct ? QStringLiteral("DISTINCT ") : QString(),
                                   items.join(QStringLiteral(", ")), c.from);
            if (!c.limit.isEmpty()) {
                if (compound || !q.orderBy.isEmpty()) {
                    // the core's own top rows: in the core's own order when alone
                    if (compound)
                        sql = QStringLiteral("SELECT * FROM (%1%2)").arg(sql, c.limit);
                }
                // Without an ORDER BY the limit can follow at once. With one it has to wait until
                // the order has been added further down, or it would stand in the wrong place.
                if (!compound && q.orderBy.isEmpty())
                    sql += c.limit;
            }
            parts << sql;
        }
        QString sql = parts.first();
        for (int i = 1; i < parts.size(); ++i)
            sql += QLatin1Char(' ') + q.setOps[i - 1] + QLatin1Char(' ') + parts[i];
        if (!q.orderBy.isEmpty()) {
            if (cores.size() == 1) {
                Scope* scope = cores.front().scope.get();
                // Lets ORDER BY use the result names for just as long as its terms are compiled.
                // The core's own sources stay visible behind them, so a column that is not
                // selected can still be sorted by.
                scope->selectNames = &result.columns;
                sql += QStringLiteral(" ORDER BY ") + orderTerms(q.orderBy, scope);
                scope->selectNames = nullptr;
                if (!cores.front().limit.isEmpty())
                    sql += cores.front().limit;
            } else {
                // a union is ordered by its result's columns, named as the first query names
                // them (a qualified name by its column)
                Scope names;
                names.selectNames = &result.columns;
                // After a union the source tables are gone and only the result columns can be
                // named. The flag makes column() accept a qualified name too and match it by its
                // last part.
                resultNamesOnly_ = true;
                sql += QStringLiteral(" ORDER BY ") + orderTerms(q.orderBy, &names);
                resultNamesOnly_ = false;
            }
        }
        if (!withParts.isEmpty())
            sql = QStringLiteral("WITH ") + withParts.join(QStringLiteral(", ")) +
                  QLatin1Char(' ') + sql;
        ctes_ = saved;
        result.sql = sql;
        return result;
    }

    // --- data statements ----------------------------------------------------------------
    struct Target {
        Source source;
        QString table;  // emitted
        QList<CatalogColumn> columns;
    };

    Target target(const QStringList& name) {
        TableRef ref;
        ref.name = name;
        Target t;
        // No common table expressions are passed, so the target is always a table from the
        // catalog. tableSource() throws if there is none.
        t.source = tableSource(ref, nullptr);
        t.table = tableText_;
        QString schema;
        const QList<CatalogColumn>* cols = nullptr;
        if (name.last().startsWith(QLatin1Char('#')))
            schema = QStringLiteral("temp");
        else if (name.size() >= 3)
            schema = name.size() == 3 ? outsideSchemaName(QString(), name[0])
                                      : outsideSchemaName(name[0], name[1]);
        cols = catalog_.table(schema, name.last());
        if (cols)
            t.columns = *cols;
        return t;
    }

    // The reference returned leads into the Target passed in and is valid as long as that object
    // is.
    const CatalogColumn& targetColumn(const Target& t, const QString& name) {
        for (const CatalogColumn& c : t.columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        refuse(QStringLiteral("Invalid column name '%1'.").arg(name), 207, QStringLiteral("42S22"));
    }

    QString withClause(const QList<Cte>& ctes) {
        // The data statements build their text without a WITH clause, so one that has it is
        // refused before anything else is compiled.
        if (ctes.isEmpty())
            return QString();
        unsupported(QStringLiteral("WITH"));
    }

    QString insert(const DataStatement& s) {
        withClause(s.ctes);
        const Target t = target(s.target);
        QList<const CatalogColumn*> columns;
        if (s.columns.isEmpty()) {
            // Without a column list the values go to the columns in table order, leaving out the
            // identity, which SQLite fills in itself.
            for (const CatalogColumn& c : t.columns)
                if (!c.identity)
                    columns << &c;
        } else {
            for (const QString& name : s.columns) {
                const CatalogColumn& c = targetColumn(t, name);
                // Naming the identity in the list is noted in the plan, for the caller to act on.
                if (c.identity)
                    plan_.explicitIdentity = true;
                columns << &c;
            }
        }
        QStringList names;
        for (const CatalogColumn* c : columns)
            names << quoted(c->name);
        QString sql = QStringLiteral("INSERT INTO %1").arg(t.table);
        // Leaves before any values are looked at, since this form has none.
        if (s.defaultValues)
            return sql + QStringLiteral(" DEFAULT VALUES");
        sql += QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
        if (!s.rows.isEmpty()) {
            QStringList rows;
            // The scope has no sources, so a column name inside VALUES is refused as invalid. A
            // subquery there brings its own.
            Scope scope;
            for (const QList<Expr*>& row : s.rows) {
                // Checked before the values are compiled, because they are matched to the columns
                // by index. Error 110 means too many values, 109 too few.
                if (row.size() != columns.size())
                    refuse(row.size() > columns.size()
                               ? QStringLiteral("There are fewer columns in the INSERT statement "
                                                "than values specified in the VALUES clause. The "
                                                "number of values in the VALUES clause must "
                                                "match the number of columns specified in the "
                                                "INSERT statement.")
                               : QStringLiteral("There are more columns in the INSERT statement "
                                                "than values specified in the VALUES clause. The "
                                                "number of values in the VALUES clause must "
                                                "match the number of columns specified in the "
                                                "INSERT statement."),
                           row.size() > columns.size() ? 110 : 109);
                QStringList values;
                for (int i = 0; i < row.size(); ++i)
                    values << stored(expr(row[i], &scope), columns[i]->type);
                rows << QStringLiteral("(%1)").arg(values.join(QStringLiteral(", ")));
            }
            sql += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        } else {
            QList<SqlType> targets;
            for (const CatalogColumn* c : columns)
                targets << c->type;
            CteScope ctes;
            // The flag is taken up by the next call of query() alone. The items of that SELECT are
            // converted as stored values, while the queries inside it compile as usual.
            storingItems_ = true;
            CompiledQuery q = query(*s.query, nullptr, &ctes, &targets, false);
            storingItems_ = false;
            // The counts can be compared only now, since a star in the select list is not expanded
            // until the query has been compiled.
            if (q.columns.size() != columns.size())
                refuse(QStringLiteral("The select list for the INSERT statement contains %1 "
                                      "items than the insert list. The number of SELECT values "
                                      "must match the number of INSERT columns.")
                           .arg(q.columns.size() > columns.size() ? QStringLiteral("more")
                                                                  : QStringLiteral("fewer")),
                       q.columns.size() > columns.size() ? 121 : 120);
            sql += QLatin1Char(' ') + q.sql;
        }
        return sql;
    }

    // A value stored into a column of the type.
    QString stored(const Typed& v, const SqlType& type) {
        if (v.predicate)
            unsupported(QStringLiteral("condition"));
        // storing_ changes what as() does for parameters, literals and decimals. The former value
        // is put back, as the setting must not reach expressions that are merely compared.
        const bool saved = storing_;
        storing_ = true;
        const QString sql = as(v, type, Conversion::Implicit);
        storing_ = saved;
        // a decimal column keeps its scale, a bit one 0 or 1
        if (v.form == Typed::Computed || v.form == Typed::Column) {
            // Any number other than 0 becomes 1 in a bit, so a value of another type is always
            // cast, starting from its original SQL.
            if (type.base == TypeBase::Bit && v.type.base != TypeBase::Bit)
                return QStringLiteral("tsql_cast(%1, 'bit', '%2')").arg(v.sql, typeName(v.type));
        }
        return sql;
    }

    QString update(const DataStatement& s) {
        withClause(s.ctes);
        QStringList sets;
        if (s.from.isEmpty()) {
            Target t = target(s.target);
            Scope scope;
            Source src = t.source;
            // The statement names its table directly and gives it no alias, so columns have to be
            // written with the table's own text before them.
            src.emitted = t.table;
            scope.sources << src;
            for (const Assignment& a : s.assignments) {
                checkQualifier(a.column, src.qualifier);
                const CatalogColumn& c = targetColumn(t, a.column.last());
                if (c.identity)
                    refuse(QStringLiteral("Cannot update identity column '%1'.").arg(c.name), 8102);
                // The column to the left of the sign stands without a qualifier, as SQLite accepts
                // nothing else there.
                sets << QStringLiteral("%1 = %2").arg(quoted(c.name),
                                                      stored(expr(a.value, &scope), c.type));
            }
            QString sql =
                QStringLiteral("UPDATE %1 SET %2").arg(t.table, sets.join(QStringLiteral(", ")));
            QString where;
            if (s.where)
                where = condition(s.where, &scope).sql;
            if (s.top)
                return sql + topRows(t.table, where, s.top, &scope);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            return sql;
        }
        // UPDATE x SET ... FROM T x JOIN ...: the rows the join gives, and their new values
        Scope scope;
        QList<TableRef*> from = s.from;
        // Has to run before fromList(), because it may add the target to the list and change how
        // the first item is joined.
        const TableRef* targetRef = findTarget(s.target, from);
        QString fromSql = fromList(from, &scope, nullptr);
        const Source* targetSource = nullptr;
        // The pointer is taken once FROM is complete. The list of sources does not grow after
        // that, so it stays valid.
        for (const Source& src : scope.sources)
            if (src.qualifier.compare(s.target.last(), Qt::CaseInsensitive) == 0)
                targetSource = &src;
        // The rows are found again by rowid, so the target must be a real table and not a common
        // table expression, a derived table or a function.
        if (!targetSource || !targetSource->rowid)
            refuse(QStringLiteral("The object '%1' is not a table of the FROM clause.")
                       .arg(displayName(s.target)),
                   208);
        // The statement may name the target by its alias, so the real table comes from the FROM
        // item. For UPDATE o ... FROM Orders o this looks up Orders.
        Target t = target(targetRef->name);
        QStringList values;
        int k = 0;
        for (const Assignment& a : s.assignments) {
            checkQualifier(a.column, targetSource->qualifier);
            const CatalogColumn& c = targetColumn(t, a.column.last());
            if (c.identity)
                refuse(QStringLiteral("Cannot update identity column '%1'.").arg(c.name), 8102);
            // The new values are worked out inside the join, where every source can be named, and
            // leave it as kdv_v0, kdv_v1 and so on, in the order of the assignments.
            values << QStringLiteral("%1 AS \"kdv_v%2\"")
                          .arg(stored(expr(a.value, &scope), c.type))
                          .arg(k);
            sets << QStringLiteral("%1 = \"kdv_j\".\"kdv_v%2\"").arg(quoted(c.name)).arg(k);
            ++k;
        }
        QString inner = QStringLiteral("SELECT %1.rowid AS \"kdv_rowid\", %2 FROM %3")
                            .arg(targetSource->emitted, values.join(QStringLiteral(", ")), fromSql);
        if (s.where)
            inner += QStringLiteral(" WHERE ") + condition(s.where, &scope).sql;
        if (s.top) {
            Typed n = expr(s.top, &scope);
            inner += QStringLiteral(" LIMIT ") +
                     as(n, SqlType::of(TypeBase::BigInt), Conversion::Implicit);
        }
        // UPDATE o SET Sum = l.Total FROM Orders o JOIN Lines l ... becomes an UPDATE of "Orders"
        // AS "kdv_t" whose "Sum" is set from "kdv_j"."kdv_v0", with the rows matched by rowid. If
        // the join gives several rows for one target row, SQLite uses one of them and does not say
        // which.
        return QStringLiteral(
                   "UPDATE %1 AS \"kdv_t\" SET %2 FROM (%3) AS \"kdv_j\" WHERE "
                   "\"kdv_t\".rowid = \"kdv_j\".\"kdv_rowid\"")
            .arg(t.table, sets.join(QStringLiteral(", ")), inner);
    }

    // The FROM item that is the statement's target (by alias or name); added first as a
    // cross join when the FROM list does not name it, as the server takes the target then.
    const TableRef* findTarget(const QStringList& name, QList<TableRef*>& from) {
        // A std::function held by reference, so that the search can call itself for bracketed
        // joins. Items with an alias are matched by the alias alone.
        std::function<const TableRef*(const QList<TableRef*>&)> search =
            [&](const QList<TableRef*>& refs) -> const TableRef* {
            for (const TableRef* ref : refs) {
                if (ref->kind == TableRef::Group) {
                    if (const TableRef* r = search(ref->group))
                        return r;
                    continue;
                }
                if (ref->kind != TableRef::Table)
                    continue;
                const QString q = ref->alias.isEmpty() ? ref->name.last() : ref->alias;
                if (q.compare(name.last(), Qt::CaseInsensitive) == 0)
                    return ref;
            }
            return nullptr;
        };
        if (const TableRef* found = search(from))
            return found;
        // The new item belongs to ast_ and lives as long as the compiler. The former first item
        // turns into a comma join in the tree itself, so fromList() writes the separator between
        // the two.
        TableRef* added = ast_.make<TableRef>();
        added->name = name;
        added->join = TableRef::First;
        if (!from.isEmpty())
            from.first()->join = TableRef::Comma;
        from.prepend(added);
        return added;
    }

    void checkQualifier(const QStringList& column, const QString& qualifier) {
        // A bare column name passes. With a qualifier, the part directly before the column must be
        // the table being changed, as SET cannot write to another one.
        if (column.size() > 1 &&
            column[column.size() - 2].compare(qualifier, Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("The multi-part identifier \"%1\" could not be bound.")
                       .arg(displayName(column)),
                   4104);
    }

    // "WHERE rowid IN (the first n rows that match)" for UPDATE TOP and DELETE TOP.
    QString topRows(const QString& table, const QString& where, const Expr* top, Scope* scope) {
        // SQLite accepts a LIMIT on UPDATE and DELETE only when it was built with that option, so
        // the rows are picked by a subquery on rowid. It has no order, so which n of the matching
        // rows are taken is not fixed, as with TOP on the server.
        Typed n = expr(top, scope);
        return QStringLiteral(" WHERE rowid IN (SELECT rowid FROM %1%2 LIMIT %3)")
            .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                 as(n, SqlType::of(TypeBase::BigInt), Conversion::Implicit));
    }

    QString remove(const DataStatement& s) {
        withClause(s.ctes);
        if (s.from.isEmpty()) {
            Target t = target(s.target);
            Scope scope;
            Source src = t.source;
            src.emitted = t.table;
            scope.sources << src;
            QString where;
            if (s.where)
                where = condition(s.where, &scope).sql;
            // The plain form: the table has no alias, and the condition names its columns by the
            // table's own text, set as the emitted name above.
            QString sql = QStringLiteral("DELETE FROM %1").arg(t.table);
            if (s.top)
                return sql + topRows(t.table, where, s.top, &scope);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            return sql;
        }
        Scope scope;
        QList<TableRef*> from = s.from;
        // As in update(), the target is found or added before FROM is compiled, and its real table
        // name is taken from the item that was found.
        const TableRef* targetRef = findTarget(s.target, from);
        const QString fromSql = fromList(from, &scope, nullptr);
        const Source* targetSource = nullptr;
        for (const Source& src : scope.sources)
            if (src.qualifier.compare(s.target.last(), Qt::CaseInsensitive) == 0)
                targetSource = &src;
        if (!targetSource || !targetSource->rowid)
            refuse(QStringLiteral("The object '%1' is not a table of the FROM clause.")
                       .arg(displayName(s.target)),
                   208);
        Target t = target(targetRef->name);
        // Only the rowid is selected. A row that the join gives several times is still deleted
        // once, because IN merely asks whether its rowid is among them.
        QString inner =
            QStringLiteral("SELECT %1.rowid FROM %2").arg(targetSource->emitted, fromSql);
        if (s.where)
            inner += QStringLiteral(" WHERE ") + condition(s.where, &scope).sql;
        if (s.top) {
            Typed n = expr(s.top, &scope);
            inner += QStringLiteral(" LIMIT ") +
                     as(n, SqlType::of(TypeBase::BigInt), Conversion::Implicit);
        }
        return QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2)").arg(t.table, inner);
    }

    const BatchPlan& batch_;
    const StatementPlan& deferred_;
    Catalog& catalog_;
    // The result under construction. param() adds to its list and as() fills in the targets, so
    // the numbers in the text and the entries here belong together.
    StatementPlan plan_;
    Ast ast_;
    // The set that subqueries inside expressions see, since expr() is not handed one. query()
    // points it at its own set while it works and puts the former one back.
    const CteScope* ctes_ = nullptr;
    QString tableText_;             // the emitted name of the last table looked up
    // On only while the ORDER BY of a union is compiled.
    bool resultNamesOnly_ = false;  // names resolve to a union's result columns
    bool storing_ = false;          // the value converted now goes into a column
    bool storingItems_ = false;     // the next query's items go into a table's columns
};

}  // namespace

// Each call builds a new Compiler, so nothing carries over from one statement to the next except
// what the catalog itself keeps. An EngineError from the compilation passes through to the caller,
// and no partial plan is returned.
StatementPlan compileDataStatement(const BatchPlan& batch, const StatementPlan& deferred,
                                   Catalog& catalog) {
    return Compiler(batch, deferred, catalog).run();
}

}  // namespace kdv::db
