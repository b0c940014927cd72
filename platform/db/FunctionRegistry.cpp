/*
 * Keeps database functions in an append-only list, one entry for each normalised name and argument
 * count. The public add methods each fill their own members of a Body and hand it to put, which
 * either swaps it into an existing entry's slot or appends an entry. Readers poll revision and
 * then call since with their last count, so they fetch only new entries, while replaced bodies
 * reach them through the slot they share.
 */
#include "platform/db/FunctionRegistry.h"

#include "platform/db/ProcedureRegistry.h"

namespace kdv::db {

FunctionRegistry& FunctionRegistry::instance() {
    // Never destroyed: databases still open at program exit keep calling into it.
    static auto* registry = new FunctionRegistry;
    return *registry;
}

void FunctionRegistry::add(const QString& name, int arguments, ScalarFunction body,
                           bool deterministic) {
    // Body is filled by position: scalar, reading, table, columns, numbers, pieces.
    put(name, arguments, Body{std::move(body), {}, {}, {}, {}, {}}, deterministic);
}

void FunctionRegistry::addReading(const QString& name, int arguments, ReadingFunction body) {
    put(name, arguments, Body{{}, std::move(body), {}, {}, {}, {}}, false);
}

void FunctionRegistry::addNumbers(const QString& name, int arguments, NumbersFunction body) {
    put(name, arguments, Body{{}, {}, {}, {}, std::move(body), {}}, true);
}

void FunctionRegistry::addTable(const QString& name, int arguments, const QStringList& columns,
                                TableFunction body, PiecesFunction pieces) {
    put(name, arguments, Body{{}, {}, std::move(body), columns, {}, std::move(pieces)}, true);
}

void FunctionRegistry::put(const QString& name, int arguments, Body body, bool deterministic) {
    const QString key = ProcedureRegistry::normalise(name);
    auto shared = std::make_shared<const Body>(std::move(body));
    std::lock_guard lock(mutex_);
    // The argument count is part of the key, so one name with 1 and with 2 arguments makes two
    // entries.
    for (const Entry& e : std::as_const(entries_)) {
        if (e.name == key && e.arguments == arguments) {
            e.slot->set(std::move(shared));
            return;
        }
    }
    auto slot = std::make_shared<Slot>();
    slot->set(std::move(shared));
    entries_.append(Entry{key, arguments, std::move(slot), deterministic});
    // Stored after the append and under the lock, so a reader that sees the new count finds the
    // entry through since.
    count_.store(int(entries_.size()), std::memory_order_release);
}

QList<FunctionRegistry::Entry> FunctionRegistry::since(int from, int* count) const {
    std::lock_guard lock(mutex_);
    *count = int(entries_.size());
    // With 5 entries, from = 3 gives the last two and a count of 5; from = 5 gives none.
    return from >= entries_.size() ? QList<Entry>() : entries_.mid(from);
}

}  // namespace kdv::db
