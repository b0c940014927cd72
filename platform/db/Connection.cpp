#include "platform/db/Connection.h"

#include <QHash>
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

Params::Params(std::initializer_list<std::pair<QString, QVariant>> named) : named_(named) {}

Params& Params::set(const QString& name, const QVariant& value) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto& [k, v] : named_)
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = value;
            return *this;
        }
    named_.append({key, value});
    return *this;
}

Params& Params::add(const QVariant& positional) {
    positional_.append(positional);
    return *this;
}

QVariant Params::value(const QString& name, bool* found) const {
    for (const auto& [k, v] : named_)
        if (k.compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return v;
        }
    if (found)
        *found = false;
    return {};
}

Connection& Connection::named(const QString& name) {
    auto& reg = registry();
    const QString key = name.toLower();
    auto it = reg.find(key);
    if (it == reg.end())
        it = reg.emplace(key, std::unique_ptr<Connection>(new Connection(name))).first;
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
