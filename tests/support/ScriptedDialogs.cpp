#include "tests/support/ScriptedDialogs.h"

#include <QDialog>

namespace kdv::test {

ScriptedMessages::ScriptedMessages() {
    ui::MessageService::install(this);
}
ScriptedMessages::~ScriptedMessages() {
    ui::MessageService::install(nullptr);
}

void ScriptedMessages::answer(ui::MsgButton button, const QString& expectedText) {
    queue_.append({button, expectedText});
}

ui::MsgButton ScriptedMessages::show(const ui::MessageRequest& request) {
    shown_.append(
        {request.icon, request.caption, request.text, request.buttons, request.defaultButton});
    if (queue_.isEmpty()) {
        if (!answerDefault_)
            unexpected_ << request.text;
        if (request.defaultButton != ui::MsgButton::None)
            return request.defaultButton;
        for (auto b :
             {ui::MsgButton::Ok, ui::MsgButton::Yes, ui::MsgButton::No, ui::MsgButton::Cancel})
            if (request.buttons.testFlag(b))
                return b;
        return ui::MsgButton::Ok;
    }
    const Answer a = queue_.takeFirst();
    if (!a.expectedText.isEmpty() && a.expectedText != request.text)
        unexpected_
            << QStringLiteral("expected \"%1\", shown \"%2\"").arg(a.expectedText, request.text);
    return a.button;
}

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const auto& box : shown_)
        list << box.text;
    return list;
}

void ScriptedMessages::clear() {
    queue_.clear();
    shown_.clear();
    unexpected_.clear();
}

ScriptedModalRunner::ScriptedModalRunner() {
    ui::ModalRunner::install(this);
}
ScriptedModalRunner::~ScriptedModalRunner() {
    ui::ModalRunner::install(nullptr);
}

int ScriptedModalRunner::run(QDialog& dialog) {
    ran_ << dialog.objectName();
    if (handlers_.isEmpty()) {
        unexpected_ << dialog.objectName();
        return QDialog::Rejected;
    }
    return handlers_.takeFirst()(dialog);
}

}  // namespace kdv::test
