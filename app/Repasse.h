#pragma once
// The suite's launcher hands the operator over on the command line: code and login name.

#include <QString>
#include <QStringList>
#include <functional>

namespace kdv::app {

// Accepted only when the operator table holds an active operator with that code and login name
// (read on the main connection); the session store then gets CODUSR and NOMEUSR. A check that
// cannot run refuses, silently.
bool acceptHandOver(const QString& codigo, const QString& nome);

// The login window's run; true when an operator logged in.
using LoginStep = std::function<bool()>;

// Hand-over when the first two arguments (after the program's name) are both given, else, or
// when it is refused, the login. True when an operator is in.
bool identifyOperator(const QStringList& arguments, const LoginStep& login);

}  // namespace kdv::app
