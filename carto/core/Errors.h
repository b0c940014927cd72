#pragma once
// The engine's exception classes; their texts are English and fixed.

#include <stdexcept>
#include <string>

namespace kdv::carto {

// The engine's own exception.
class CEError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored geometry or a stream that fails its checks.
class ceDataFormatError : public CEError {
public:
    using CEError::CEError;
};

// Arithmetic that has no finite answer (division by zero, zero length, zero area): raised
// instead of letting an infinity or a NaN reach an object or a file.
class MathError : public CEError {
public:
    using CEError::CEError;
};

// A virtual operation that the receiving class does not provide.
class NotImplementedError : public std::runtime_error {
public:
    NotImplementedError() : std::runtime_error("Method not implemented") {}
};

// An argument class that a pairwise test does not know.
class UnsupportedObjectType : public std::runtime_error {
public:
    explicit UnsupportedObjectType(const std::string& className)
        : std::runtime_error("Unsupported object type: " + className) {}
};

// An object header whose type the generic factory cannot build.
class InvalidObjInfo : public std::runtime_error {
public:
    InvalidObjInfo() : std::runtime_error("Invalid obj_info.ObjectType field") {}
};

inline constexpr const char* kUnsupportedFileType = "Unsupported file type";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kFloatDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidFloatOperation = "Invalid floating point operation";
inline constexpr const char* kInvalidCoordinate = "Invalid coordinate";

// Raises MathError unless the value is finite; guards every result that is stored.
double checkedFinite(double value, const char* text = kInvalidFloatOperation);
// The same for a value that is stored as a Single somewhere: beyond the Single range it would
// be kept as an infinity.
double checkedSingleRange(double value);

}  // namespace kdv::carto
