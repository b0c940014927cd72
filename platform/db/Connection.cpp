#include "platform/db/Connection.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <map>

namespace kdv::db {

namespace {
// Named connections live for the run; the key is the name without regard to case.
std::map<QString, std::unique_ptr<Connection>>& registry() {
    static std::map<QString, std::unique_ptr<Connection>> connections;
    return connections;
}
}  // namespace

int ResultSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void moveRows(ResultSet&& set, RowSink& rows) {
    for (QVariantList& row : set.rows)
        rows.newRow() = std::move(row);
    rows.columns(set.columns);
}

SinkAnswer Engine::executeInto(const QString& sql, const Params& params, RowSink& rows) {
    SinkAnswer answer;
    ExecResult& result = answer.made();
    result = execute(sql, params);
    if (!result.resultSets.isEmpty())
        moveRows(result.resultSets.takeFirst(), rows);
    return answer;
}

namespace {
// Names in a list from which the positions are kept in a hash rather than scanned for.
constexpr qsizetype kIndexedFrom = 16;
}  // namespace

Params::Params(std::initializer_list<NamedValue> named) {
    named_.reserve(qsizetype(named.size()));
    for (const NamedValue& v : named)
        named_.emplace_back(std::move(v.name), std::move(v.value));
    if (named_.size() >= kIndexedFrom)
        index();
}

void Params::index() {
    positions_.clear();
    positions_.reserve(named_.size());
    // from the last: a name given twice keeps its first position
    for (qsizetype i = named_.size() - 1; i >= 0; --i)
        positions_.insert(named_[i].first.toCaseFolded(), i);
}

qsizetype Params::position(const QString& name) const {
    if (!positions_.isEmpty())
        return positions_.value(name.toCaseFolded(), -1);
    for (qsizetype i = 0; i < named_.size(); ++i) {
        const QString& k = named_[i].first;
        // names that differ in length never match, and most given names match exactly
        if (k.size() == name.size() && (std::equal(k.cbegin(), k.cend(), name.cbegin()) ||
                                        k.compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

Params& Params::set(const QString& name, const QVariant& value) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    if (!positions_.isEmpty()) {
        // the folded name looked up once: found, or kept for the name appended
        const qsizetype names = positions_.size();
        qsizetype& at = positions_[key.toCaseFolded()];
        if (positions_.size() == names) {
            named_[at].second = value;
            return *this;
        }
        at = named_.size();
        named_.append({std::move(key), value});
        return *this;
    }
    if (const qsizetype i = position(key); i >= 0) {
        named_[i].second = value;
        return *this;
    }
    named_.append({std::move(key), value});
    if (named_.size() >= kIndexedFrom)
        index();
    return *this;
}

Params& Params::add(const QVariant& positional) {
    positional_.append(positional);
    return *this;
}

const QVariant* Params::find(const QString& name) const {
    const qsizetype i = position(name);
    return i < 0 ? nullptr : &named_[i].second;
}

QVariant Params::value(const QString& name, bool* found) const {
    const QVariant* v = find(name);
    if (found)
        *found = v != nullptr;
    return v ? *v : QVariant();
}

namespace {
// The connection found last and the name it was asked by: a data set asks by its own name on
// every open, and the same text object needs no folding nor look-up (the name held here keeps
// its text alive, so the same address is the same text). Each thread keeps its own; all are
// forgotten when the registry is cleared.
struct LastNamed {
    QString name;
    Connection* connection = nullptr;
    quint64 registry = 0;  // the registry's clearing it was found in
};
thread_local LastNamed lastNamed;
std::atomic<quint64> registryClearings{1};
}  // namespace

Connection& Connection::named(const QString& name) {
    const quint64 clearings = registryClearings.load(std::memory_order_relaxed);
    if (lastNamed.registry == clearings && lastNamed.name.constData() == name.constData() &&
        lastNamed.name.size() == name.size())
        return *lastNamed.connection;
    auto& reg = registry();
    const QString key = name.toLower();
    auto it = reg.find(key);
    if (it == reg.end())
        it = reg.emplace(key, std::unique_ptr<Connection>(new Connection(name))).first;
    lastNamed = {name, it->second.get(), clearings};
    return *it->second;
}

bool Connection::exists(const QString& name) {
    return registry().count(name.toLower()) > 0;
}

void Connection::closeAll() {
    for (auto& [key, connection] : registry())
        connection->close();
}

void Connection::removeAll() {
    closeAll();
    ++registryClearings;
    registry().clear();
}

void Connection::setConnectionString(const QString& text) {
    if (text == data_.toString())
        return;
    close();
    data_ = ConnectionData::parse(text);
}

void Connection::open() {
    if (isOpen())
        return;
    if (beforeConnect)
        beforeConnect(*this);
    engine_ = createEngine(data_, name_);
    engine_->open();
    if (afterConnect)
        afterConnect(*this);
}

void Connection::close() {
    if (engine_) {
        engine_->close();
        engine_.reset();
    }
}

bool Connection::isOpen() const {
    return engine_ && engine_->isOpen();
}

void Connection::ensureOpen() {
    if (!isOpen())
        open();
}

ExecResult Connection::execute(const QString& sql, const Params& params) {
    ensureOpen();
    return engine_->execute(sql, params);
}

SinkAnswer Connection::execute(const QString& sql, const Params& params, RowSink& rows) {
    ensureOpen();
    return engine_->executeInto(sql, params, rows);
}

ProcResult Connection::callProcedure(const QString& name, QList<ProcParam>& params) {
    ensureOpen();
    return engine_->callProcedure(name, params);
}

void Connection::beginTransaction() {
    ensureOpen();
    engine_->beginTransaction();
}

void Connection::commit() {
    ensureOpen();
    engine_->commit();
}

void Connection::rollback() {
    ensureOpen();
    engine_->rollback();
}

bool Connection::inTransaction() const {
    return engine_ && engine_->inTransaction();
}

}  // namespace kdv::db
