/*
 * Asks the operator for a text through an installable service, with a fallback that cancels every
 * request. InputBox relies on InputQuery, which passes the request to the current service; the
 * production one builds a QInputDialog over the asking window and runs it through the modal
 * runner.
 */
#include "platform/forms/InputBox.h"

#include <QApplication>
#include <QInputDialog>

#include "platform/base/MessageService.h"
#include "platform/forms/AskingWindow.h"

namespace kdv::ui {

namespace {

InputService* g_input = nullptr;

class CancellingInput final : public InputService {
public:
    bool ask(const InputRequest&, QString&) override { return false; }
};

class QtInputBox final : public InputService {
public:
    bool ask(const InputRequest& request, QString& text) override {
        QInputDialog dialog(forms::askingWindow());
        dialog.setObjectName(QStringLiteral("InputBox"));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(request.caption);
        dialog.setLabelText(request.prompt);
        dialog.setTextValue(request.text);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Cancelar"));
        if (ModalRunner::current().run(dialog) != QDialog::Accepted)
            return false;
        text = dialog.textValue();
        return true;
    }
};

}  // namespace

InputService& InputService::current() {
    static CancellingInput fallback;
    return g_input ? *g_input : fallback;
}

void InputService::install(InputService* service) {
    g_input = service;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& text) {
    // The service writes into a copy, so the caller's text survives a cancel even if the service
    // changed its argument.
    QString answer = text;
    if (!InputService::current().ask({caption, prompt, text}, answer))
        return false;
    text = answer;
    return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& padrao) {
    QString text = padrao;
    // The result can be dropped: after a cancel the text still holds padrao.
    InputQuery(caption, prompt, text);
    return text;
}

void installQtInputBox() {
    // Static, because install keeps only the pointer and the box must outlive this call.
    static QtInputBox box;
    InputService::install(&box);
}

}  // namespace kdv::ui
