#pragma once
// Scalar database functions of the embedded engine implemented in C++: the server's own user
// functions ("dbo.Name(...)"), which the embedded database has no other way to offer. A body
// works on its arguments alone, or also reads the database the statement runs on:
//
//   registry.add("fnMetade", 1, [](const QVariantList& a) { return a[0].toDouble() / 2; });
//   registry.addReading("RETORNADSNOMEPFJ", 1, [](FunctionContext& c, const QVariantList& a) {
//       return c.lookup("SELECT dsNome FROM CADASTROPFJ WHERE CdPFJ = ?", a);
//   });
//
// Table-valued functions ("SELECT * FROM dbo.fnPartes(?, ',')") answer rows from their arguments
// alone.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace kdv::db {

// What a reading body may do on the database its statement runs on. Statements are T-SQL
// (through the engine's layer) with "?" bound in order to the values; each is prepared once per
// database handle.
class FunctionContext {
public:
    virtual ~FunctionContext() = default;
    // The first column of the first row; a null QVariant when no row comes.
    virtual QVariant lookup(const QString& sql, const QVariantList& values) = 0;
    // The first column of every row, in the statement's order.
    virtual QVariantList column(const QString& sql, const QVariantList& values) = 0;
};

// Arguments as the engine holds them (null, integer, double, text, bytes); the result likewise.
// An exception becomes the statement's error.
using ScalarFunction = std::function<QVariant(const QVariantList& arguments)>;
using ReadingFunction = std::function<QVariant(FunctionContext&, const QVariantList& arguments)>;
// The rows of a table-valued function, each with one value per declared column.
using TableFunction = std::function<QList<QVariantList>(const QVariantList& arguments)>;
// A piece of a text: its first byte and its length in bytes.
using TextPiece = std::pair<qsizetype, qsizetype>;
// The rows of a table-valued function of one column whose values are pieces of its first
// argument, given as ranges of that text's UTF-8 bytes (no string made per row); answers false
// where it leaves the rows to the table body, whose rows it must otherwise equal.
using PiecesFunction = std::function<bool(QByteArrayView text, const QVariantList& arguments,
                                          QList<TextPiece>& pieces)>;
// What a function of numbers answers: a number, a text of the program's own (a letter of a fixed
// table, handed to the engine without a copy) or any value a variant holds (NULL when null).
class NumbersAnswer {
public:
    enum class Kind { Number, Fixed, Value };
    NumbersAnswer(double number) : kind_(Kind::Number), number_(number) {}
    NumbersAnswer(QVariant value) : kind_(Kind::Value), value_(std::move(value)) {}
    // ASCII that lives as long as the program (a literal).
    static NumbersAnswer fixed(const char* text) {
        NumbersAnswer a(0.0);
        a.kind_ = Kind::Fixed;
        a.fixed_ = text;
        return a;
    }
    Kind kind() const { return kind_; }
    double number() const { return number_; }
    const char* fixedText() const { return fixed_; }
    const QVariant& value() const { return value_; }

private:
    Kind kind_;
    double number_ = 0;
    const char* fixed_ = nullptr;
    QVariant value_;
};

// A function of numbers (coordinates, amounts): its arguments as doubles, one a declared
// argument; a NULL argument answers NULL without a call. A text or bytes argument is read as
// QVariant::toDouble reads it.
using NumbersFunction = std::function<NumbersAnswer(const double* arguments)>;

class FunctionRegistry {
public:
    // One of the four bodies is set (`pieces` only beside `table`).
    struct Body {
        ScalarFunction scalar;
        ReadingFunction reading;
        TableFunction table;
        QStringList columns;  // of a table-valued function
        NumbersFunction numbers;
        PiecesFunction pieces;  // beside `table`, for a text first argument
    };
    // The body of a name, shared with every database that installed it: adding the name again
    // replaces the body there too.
    class Slot {
    public:
        std::shared_ptr<const Body> body() const {
            std::lock_guard lock(mutex_);
            return body_;
        }
        void set(std::shared_ptr<const Body> body) {
            std::lock_guard lock(mutex_);
            body_ = std::move(body);
        }

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<const Body> body_;
    };
    struct Entry {
        QString name;  // lower case, without "dbo."
        int arguments;
        std::shared_ptr<Slot> slot;
        bool deterministic;
    };

    static FunctionRegistry& instance();

    // Names are matched without regard to case and "dbo." is ignored. A name and argument count
    // added again replaces the body, also on databases already open. Every database opened,
    // before or after, gets a new function before its next new statement.
    void add(const QString& name, int arguments, ScalarFunction body, bool deterministic = true);
    // A body that reads the database (never deterministic).
    void addReading(const QString& name, int arguments, ReadingFunction body);
    // A deterministic body of numbers: a statement calls it on every row without converting
    // its arguments and answer through variant lists.
    void addNumbers(const QString& name, int arguments, NumbersFunction body);
    // A table-valued function with those result columns; every argument must be given.
    // `pieces`, for a function of one column, answers the same rows faster where it can.
    void addTable(const QString& name, int arguments, const QStringList& columns,
                  TableFunction body, PiecesFunction pieces = {});

    // Entries past the first `from` of them, and the count to ask from next time.
    QList<Entry> since(int from, int* count) const;
    // Changes whenever a function is added under a new name (the number of functions).
    int revision() const { return count_.load(std::memory_order_acquire); }

private:
    void put(const QString& name, int arguments, Body body, bool deterministic);

    mutable std::mutex mutex_;
    QList<Entry> entries_;
    std::atomic<int> count_{0};
};

}  // namespace kdv::db
