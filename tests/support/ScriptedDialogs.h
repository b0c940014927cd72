#pragma once
// Scripted stand-ins for the message service and the modal runner: every box is recorded and
// answered from a queue; a box with no answer queued is recorded as unexpected. A queued answer
// the box does not offer fails the running test, as does a box whose kind, caption, buttons or
// default button differ from what the test expects of it.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/base/MessageService.h"

namespace kdv::test {

struct ShownBox {
    ui::MsgIcon icon;
    QString caption;
    QString text;
    ui::MsgButtons buttons;
    ui::MsgButton defaultButton;
};

// What a test knows of the next box; what is left out is not checked.
struct ExpectedBox {
    QString text{};
    std::optional<ui::MsgIcon> icon{};
    std::optional<QString> caption{};
    std::optional<ui::MsgButtons> buttons{};
    std::optional<ui::MsgButton> defaultButton{};  // the button Enter presses
};

// The button Enter presses on a box: its named default, else the first of OK, Yes, No, Cancel.
ui::MsgButton effectiveDefault(ui::MsgButtons buttons, ui::MsgButton defaultButton);

class ScriptedMessages : public ui::MessageService {
public:
    ScriptedMessages();  // installs itself
    ~ScriptedMessages() override;

    // Queues the answer to the next box; an expected text, when given, must match exactly. The
    // box must offer the button: an answer it does not offer fails the test, and the box gets
    // its default button instead.
    void answer(ui::MsgButton button, const QString& expectedText = {});
    // The same, checking the box's kind, caption, buttons and default button where given.
    void answer(ui::MsgButton button, const ExpectedBox& expected);
    // Answers every box that has no queued answer with its default button (or OK).
    void answerAllWithDefault(bool on) { answerDefault_ = on; }

    ui::MsgButton show(const ui::MessageRequest& request) override;

    const QList<ShownBox>& shown() const { return shown_; }
    QStringList texts() const;
    QStringList unexpected() const { return unexpected_; }  // boxes nobody scripted or mismatches
    int pending() const { return int(queue_.size()); }
    void clear();

private:
    struct Answer {
        ui::MsgButton button;
        ExpectedBox expected;
    };
    void mismatch(const QString& what);
    QList<Answer> queue_;
    QList<ShownBox> shown_;
    QStringList unexpected_;
    bool answerDefault_ = false;
};

class ScriptedModalRunner : public ui::ModalRunner {
public:
    ScriptedModalRunner();  // installs itself
    ~ScriptedModalRunner() override;
    // Each modal run calls the next handler with the dialog; it fills it and returns the result.
    void expect(std::function<int(QDialog&)> handler) { handlers_.append(std::move(handler)); }
    int run(QDialog& dialog) override;
    QStringList ran() const { return ran_; }  // object names of the dialogs run
    QStringList unexpected() const { return unexpected_; }

private:
    QList<std::function<int(QDialog&)>> handlers_;
    QStringList ran_;
    QStringList unexpected_;
};

}  // namespace kdv::test
