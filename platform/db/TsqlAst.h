#pragma once
// The parsed form of a T-SQL query or data statement, for the statement compiler. Nodes live in
// the arena of their Ast and point at each other; positions are token indexes of the source.

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

#include "platform/db/TsqlTypes.h"

namespace kdv::db {

struct Query;
struct Over;

struct Expr {
    enum Kind : std::uint8_t {
        Literal,  // lit says which; text holds a string's value or a number's digits
        Null,     // NULL
        Param,    // ":name" or "?": name (empty for "?") and position among the "?"
        Column,   // parts: [qualifier...,] name
        Star,     // "*" or "t.*" (parts: the qualifier)
        Unary,    // op "-", "+", "~"
        Binary,   // op "+", "-", "*", "/", "%", "&", "|", "^"
        Compare,  // op "=", "<>", "<", ">", "<=", ">=" ("!=", "!<", "!>" are written so)
        And,
        Or,
        Not,
        IsNull,    // args[0] IS [NOT] NULL
        Like,      // args[0] LIKE args[1] [ESCAPE args[2]]
        InList,    // args[0] IN (args[1...])
        InQuery,   // args[0] IN (query)
        Between,   // args[0] BETWEEN args[1] AND args[2]
        Exists,    // EXISTS (query)
        Subquery,  // (query) as a value
        Case,      // [operand] WHEN/THEN pairs [ELSE]: args in that order
        Call,      // op: the function's name upper-cased; parts: the name as written
        Cast,      // CAST(args[0] AS type) or CONVERT(type, args[0] [, args[1]]): castType
        DatePart,  // DATEADD, DATEDIFF, DATEPART, DATENAME: op; part: the date part's word
        Identity,  // @@IDENTITY
        Paren,     // (args[0])
    };
    enum LiteralKind : std::uint8_t { Integer, Exact, Approximate, String, Money, Bytes };

    Kind kind = Literal;
    LiteralKind lit = Integer;
    bool negated = false;       // NOT LIKE, NOT IN, NOT BETWEEN, IS NOT NULL
    bool distinct = false;      // COUNT(DISTINCT x)
    bool starArgument = false;  // COUNT(*)
    bool hasOperand = false;    // CASE x WHEN ...
    bool hasElse = false;
    bool national = false;  // N'...'
    QString op;
    QString text;
    QString part;  // date part of DATEADD and its kin, lower case
    QStringList parts;
    QList<Expr*> args;
    Query* query = nullptr;
    Over* over = nullptr;
    SqlType castType;
    int position = -1;  // of a "?" among the batch's
    int begin = 0;      // first token
    int end = 0;        // one past the last token
};

struct OrderItem {
    Expr* expr = nullptr;
    bool descending = false;
};

struct Over {
    QList<Expr*> partitionBy;
    QList<OrderItem> orderBy;
};

struct Query;

struct TableRef {
    enum Kind : std::uint8_t { Table, Derived, Function, Group };
    enum Join : std::uint8_t { First, Comma, Inner, Left, Right, Full, Cross };
    Kind kind = Table;
    Join join = First;
    QStringList name;  // server, database, schema, table: the parts written, last the table
    QString alias;
    Query* query = nullptr;
    Expr* call = nullptr;
    QList<TableRef*> group;
    QStringList columnAliases;
    Expr* on = nullptr;
    int begin = 0;
    int end = 0;
};

struct SelectItem {
    Expr* expr = nullptr;  // a Star for "*" and "t.*"
    QString alias;
    bool hasAlias = false;
    int begin = 0;
    int end = 0;
};

struct SelectCore {
    bool distinct = false;
    Expr* top = nullptr;
    QList<SelectItem> items;
    QList<TableRef*> from;
    Expr* where = nullptr;
    QList<Expr*> groupBy;
    Expr* having = nullptr;
};

struct Cte {
    QString name;
    QStringList columns;
    Query* query = nullptr;
};

struct Query {
    QList<Cte> ctes;
    QList<SelectCore*> cores;
    QStringList setOps;  // between cores: "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
    QList<OrderItem> orderBy;
};

struct Assignment {
    QStringList column;  // [qualifier,] name
    Expr* value = nullptr;
};

struct DataStatement {
    enum Kind : std::uint8_t { Select, Insert, Update, Delete };
    Kind kind = Select;
    Query* query = nullptr;  // the select, or the rows an INSERT takes from a query
    QList<Cte> ctes;         // WITH before an INSERT, UPDATE or DELETE
    QStringList target;      // INSERT, UPDATE, DELETE: the table (or an alias of FROM)
    int targetBegin = 0;
    QStringList columns;       // INSERT's column list
    QList<QList<Expr*>> rows;  // INSERT ... VALUES
    bool defaultValues = false;
    QList<Assignment> assignments;  // UPDATE ... SET
    QList<TableRef*> from;          // UPDATE ... FROM, DELETE ... FROM
    Expr* where = nullptr;
    Expr* top = nullptr;
};

// The nodes of one statement.
class Ast {
public:
    template <typename T>
    T* make() {
        if constexpr (std::is_same_v<T, Expr>)
            return &exprs_.emplace_back();
        else if constexpr (std::is_same_v<T, Query>)
            return &queries_.emplace_back();
        else if constexpr (std::is_same_v<T, SelectCore>)
            return &cores_.emplace_back();
        else if constexpr (std::is_same_v<T, TableRef>)
            return &tables_.emplace_back();
        else
            return &overs_.emplace_back();
    }
    DataStatement statement;

private:
    std::deque<Expr> exprs_;
    std::deque<Query> queries_;
    std::deque<SelectCore> cores_;
    std::deque<TableRef> tables_;
    std::deque<Over> overs_;
};

}  // namespace kdv::db
