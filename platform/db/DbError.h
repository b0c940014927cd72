#pragma once
// Failures of the database layer, in the three families the SQL helpers tell apart.

#include <QString>
#include <stdexcept>

namespace kdv::db {

// Base of every failure raised by the data-access layer ("database error").
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// The engine or the server refused a statement (the BDE engine error family).
class EngineError : public DatabaseError {
public:
    EngineError(const QString& message, int nativeCode = 0, const QString& sqlState = {})
        : DatabaseError(message), nativeCode_(nativeCode), sqlState_(sqlState) {}
    int nativeCode() const noexcept { return nativeCode_; }
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    int nativeCode_;
    QString sqlState_;
};

// An error the ADO provider reports while a statement runs: not a database error of the
// data-set layer, so only the helpers that catch "any error" catch it.
class ProviderError : public std::runtime_error {
public:
    explicit ProviderError(const QString& message, int nativeCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), nativeCode_(nativeCode) {}
    const QString& message() const noexcept { return message_; }
    int nativeCode() const noexcept { return nativeCode_; }

private:
    QString message_;
    int nativeCode_;
};

}  // namespace kdv::db
