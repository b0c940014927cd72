#pragma once
// Reading of the macros another program of the suite sends to the module's conversation.

#include <QString>

namespace kdv::app {

enum class DdeAction { None, Close, Person, Vehicle, VehicleOwner };

struct DdeMacro {
    DdeAction action = DdeAction::None;
    QString numberText;  // the text between the first "(" and the first ")"
    bool numberOk = false;
    int number = 0;
};

// "CLOSE" as the first line closes; otherwise, on the lower-cased text, "pf" shows a person,
// "veic(" a vehicle and "prop(" a vehicle's owner, numbered by the text in parentheses.
DdeMacro parseDdeMacro(const QString& macro);

}  // namespace kdv::app
