#pragma once
// Scalar database functions of the embedded engine implemented in C++: the server's own user
// functions ("dbo.Name(...)"), which the embedded database has no other way to offer.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <mutex>

namespace kdv::db {

// Arguments as the engine holds them (null, integer, double, text, bytes); the result likewise.
// An exception becomes the statement's error.
using ScalarFunction = std::function<QVariant(const QVariantList& arguments)>;

class FunctionRegistry {
public:
    struct Entry {
        QString name;  // lower case, without "dbo."
        int arguments;
        ScalarFunction body;
        bool deterministic;
    };

    static FunctionRegistry& instance();

    // Names are matched without regard to case and "dbo." is ignored. A function already added
    // with the same name and argument count is kept (databases already opened hold it).
    // Every database opened, before or after, gets the function before its next new statement.
    void add(const QString& name, int arguments, ScalarFunction body, bool deterministic = true);

    // Entries past the first `from` of them, and the count to ask from next time.
    QList<Entry> since(int from, int* count) const;
    // Changes whenever a function is added (the number of functions).
    int revision() const { return count_.load(std::memory_order_acquire); }

private:
    mutable std::mutex mutex_;
    QList<Entry> entries_;
    std::atomic<int> count_{0};
};

}  // namespace kdv::db
