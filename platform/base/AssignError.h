#pragma once
// The error of assigning a persistent value from an object of a class it cannot take values from.

#include <QString>
#include <stdexcept>

namespace kdv::ui {

class AssignError : public std::runtime_error {
public:
    AssignError(const QString& sourceClass, const QString& targetClass)
        : std::runtime_error(
              QStringLiteral("Cannot assign a %1 to a %2")
                  .arg(sourceClass.isEmpty() ? QStringLiteral("nil") : sourceClass, targetClass)
                  .toStdString()) {}
};

}  // namespace kdv::ui
