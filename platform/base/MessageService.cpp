/*
 * Routes message boxes and modal dialogs through replaceable handlers, so callers need not know
 * who answers. With nothing installed, messages are written to stderr and answered at once, and
 * dialogs are rejected without being run. The handlers are held as plain pointers and not owned,
 * so each must outlive its installation.
 */
#include "platform/base/MessageService.h"

#include <QCoreApplication>
#include <cstdio>

namespace kdv::ui {

namespace {

MsgButton defaultAnswer(const MessageRequest& request) {
    if (request.defaultButton != MsgButton::None)
        return request.defaultButton;
    // With no default named, the first offered button in this order wins: Yes and No give Yes, No
    // and Cancel give No.
    for (auto b : {MsgButton::Ok, MsgButton::Yes, MsgButton::No, MsgButton::Cancel})
        if (request.buttons.testFlag(b))
            return b;
    return MsgButton::Ok;
}

class ConsoleMessageService final : public MessageService {
public:
    MsgButton show(const MessageRequest& request) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(request.caption), qPrintable(request.text));
        return defaultAnswer(request);
    }
};

class RejectingRunner final : public ModalRunner {
public:
    // 0 is QDialog::Rejected, so the caller sees a cancelled dialog.
    int run(QDialog&) override { return 0; }
};

MessageService* g_service = nullptr;
ModalRunner* g_runner = nullptr;
QString g_title;

}  // namespace

MessageService& MessageService::current() {
    static ConsoleMessageService fallback;
    return g_service ? *g_service : fallback;
}

void MessageService::install(MessageService* service) {
    g_service = service;
}

MsgButton showMessage(MsgIcon icon, const QString& caption, const QString& text, MsgButtons buttons,
                      MsgButton defaultButton) {
    return MessageService::current().show({icon, caption, text, buttons, defaultButton});
}

ModalRunner& ModalRunner::current() {
    static RejectingRunner fallback;
    return g_runner ? *g_runner : fallback;
}

void ModalRunner::install(ModalRunner* runner) {
    g_runner = runner;
}

QString applicationTitle() {
    // An empty title counts as unset and falls back to Qt's application name.
    return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title;
}

void setApplicationTitle(const QString& title) {
    g_title = title;
}

}  // namespace kdv::ui
