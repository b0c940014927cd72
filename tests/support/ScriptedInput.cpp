/*
 * Answers input requests from a queue filled beforehand, one entry per request.
 */
#include "tests/support/ScriptedInput.h"

namespace kdv::test {

ScriptedInput::ScriptedInput() {
    ui::InputService::install(this);
}

ScriptedInput::~ScriptedInput() {
    ui::InputService::install(nullptr);
}

bool ScriptedInput::ask(const ui::InputRequest& request, QString& text) {
    requests_.append(request);
    if (queue_.isEmpty()) {
        unexpected_ << request.caption;
        return false;
    }
    const QString answer = queue_.takeFirst();
    // Only null cancels: an empty but non-null answer is confirmed. On cancel, text stays
    // unchanged.
    if (answer.isNull())
        return false;
    text = answer;
    return true;
}

}  // namespace kdv::test
