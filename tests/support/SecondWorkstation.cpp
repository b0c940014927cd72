/*
 * Runs SQL through an engine of its own, opened on construction. rows() and value() both go
 * through exec() and narrow its result, so a statement with side effects takes effect through them
 * too.
 */
#include "tests/support/SecondWorkstation.h"

#include "platform/db/EmbeddedEngine.h"
#include "tests/support/FreshDatabase.h"

namespace kdv::test {

SecondWorkstation::SecondWorkstation(const FreshDatabase& database)
    : SecondWorkstation(database.connectionString()) {}

SecondWorkstation::SecondWorkstation(const QString& connectionString)
    : engine_(std::make_unique<db::EmbeddedEngine>(db::ConnectionData::parse(connectionString),
                                                   false)) {
    engine_->open();
}

SecondWorkstation::~SecondWorkstation() = default;

db::ExecResult SecondWorkstation::exec(const QString& sql, const db::Params& params) {
    return engine_->execute(sql, params);
}

QList<QVariantList> SecondWorkstation::rows(const QString& sql, const db::Params& params) {
    const db::ExecResult r = exec(sql, params);
    // Later result sets are ignored.
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

QVariant SecondWorkstation::value(const QString& sql, const db::Params& params) {
    // value(0) tolerates a missing row or column and then gives an invalid QVariant.
    return rows(sql, params).value(0).value(0);
}

}  // namespace kdv::test
