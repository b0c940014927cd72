#include "platform/base/MessageService.h"
#include "platform/forms/FileServices.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kdv::ui {

namespace {

struct ButtonMap {
    MsgButton ours;
    QMessageBox::StandardButton qt;
};

constexpr ButtonMap kButtons[] = {
    {MsgButton::Ok, QMessageBox::Ok},         {MsgButton::Cancel, QMessageBox::Cancel},
    {MsgButton::Yes, QMessageBox::Yes},       {MsgButton::No, QMessageBox::No},
    {MsgButton::Abort, QMessageBox::Abort},   {MsgButton::Retry, QMessageBox::Retry},
    {MsgButton::Ignore, QMessageBox::Ignore},
};

class QtMessageService final : public MessageService {
public:
    MsgButton show(const MessageRequest& request) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        switch (request.icon) {
            case MsgIcon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case MsgIcon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case MsgIcon::Error:
                box.setIcon(QMessageBox::Critical);
                break;
            case MsgIcon::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case MsgIcon::None:
                break;
        }
        QMessageBox::StandardButtons buttons;
        for (const auto& b : kButtons)
            if (request.buttons.testFlag(b.ours))
                buttons |= b.qt;
        box.setStandardButtons(buttons);
        for (const auto& b : kButtons)
            if (b.ours == request.defaultButton)
                box.setDefaultButton(b.qt);
        const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : kButtons)
            if (b.qt == answer)
                return b.ours;
        // Closed with Esc or the title bar: the Cancel, No or OK the box offers, in that order.
        if (request.buttons.testFlag(MsgButton::Cancel))
            return MsgButton::Cancel;
        if (request.buttons.testFlag(MsgButton::No))
            return MsgButton::No;
        return MsgButton::Ok;
    }
};

class QtModalRunner final : public ModalRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

}  // namespace

void installQtDialogs() {
    static QtMessageService messages;
    static QtModalRunner runner;
    MessageService::install(&messages);
    ModalRunner::install(&runner);
    installQtFileServices();
}

}  // namespace kdv::ui
