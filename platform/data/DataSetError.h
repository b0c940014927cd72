#pragma once
// Failures of the data-set layer itself, the silent Abort, and the one place that decides how an
// engine failure reaches the caller of a data set of either connection family.

#include <QString>
#include <exception>
#include <utility>

#include "platform/db/DbError.h"

namespace kdv::data {

// Which classic access layer a data set stands for: the BDE queries on "db" raise engine
// errors; the ADO queries report what the provider says as provider errors.
enum class ConnectionFamily { Bde, Ado };

// A data set used wrongly: a missing field, the wrong state, an empty set.
class DataSetError : public db::DatabaseError {
public:
    using db::DatabaseError::DatabaseError;
};

// Ends the current action without a message (the classic silent exception).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises an engine failure in the family of the data set that met it.
[[noreturn]] void raiseEngineFailure(ConnectionFamily family, const db::EngineError& error);

// Runs an engine call, turning its failure into the family's error.
template <class F>
decltype(auto) onEngine(ConnectionFamily family, F&& call) {
    try {
        return std::forward<F>(call)();
    } catch (const db::EngineError& error) {
        raiseEngineFailure(family, error);
    }
}

}  // namespace kdv::data
