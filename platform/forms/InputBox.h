#pragma once
// The classic input box: a caption, a prompt and a text the operator may change, through one
// service installed like MessageService. Production shows a QInputDialog through the modal
// runner; tests install the scripted double of tests/support. Without a service installed every
// request is cancelled, so a test that forgets its double never blocks.
//
//   QString nome = "PADRÃO";
//   if (ui::InputQuery("Novo nome", "Informe o nome:", nome)) ...  // false: cancelled

#include <QString>

namespace kdv::ui {

struct InputRequest {
    QString caption;
    QString prompt;
    QString text;  // the text shown at start
};

class InputService {
public:
    virtual ~InputService() = default;
    // The text confirmed, or false when the operator cancelled (text left unchanged).
    virtual bool ask(const InputRequest& request, QString& text) = 0;

    static InputService& current();              // without one installed, every request cancels
    static void install(InputService* service);  // not owned; nullptr removes it
};

// The text confirmed into `text`; false when cancelled (text unchanged).
bool InputQuery(const QString& caption, const QString& prompt, QString& text);
// The text confirmed, or the default when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& padrao);

// Installs the production input box; installQtDialogs() calls it.
void installQtInputBox();

}  // namespace kdv::ui
