#pragma once
// Client side of the module's conversation: sends one macro and reads the answer line.

#include <QString>

namespace kdv::app {

enum class DdeSendResult { Ok, Ignored, Refused, NoServer, Timeout };

// Sends the macro to the program serving service/topic; the answer line goes to *answer.
DdeSendResult sendDdeMacro(const QString& service, const QString& topic, const QString& macro,
                           QString* answer = nullptr, int timeoutMs = 5000);

}  // namespace kdv::app
