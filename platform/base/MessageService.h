#pragma once
// Every message box of the program goes through one service: production shows a QMessageBox,
// tests install a scripted double that records the boxes and answers from a queue.

#include <QFlags>
#include <QString>

class QDialog;
class QWidget;

namespace kdv::ui {

enum class MsgIcon { None, Information, Warning, Error, Question };

enum class MsgButton {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)

struct MessageRequest {
    MsgIcon icon = MsgIcon::None;
    QString caption;
    QString text;
    MsgButtons buttons = MsgButton::Ok;
    MsgButton defaultButton = MsgButton::None;  // None: the first of the buttons
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgButton show(const MessageRequest& request) = 0;

    // The service in force: the installed one; without one, a fallback that writes the box to
    // the standard error and answers its default button.
    static MessageService& current();
    // Installs a service (not owned); nullptr removes it.
    static void install(MessageService* service);
};

// Shorthand for the common call.
MsgButton showMessage(MsgIcon icon, const QString& caption, const QString& text,
                      MsgButtons buttons = MsgButton::Ok,
                      MsgButton defaultButton = MsgButton::None);

// Every modal run of a dialog goes through one runner, so tests can answer dialogs too.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog& dialog) = 0;

    static ModalRunner& current();  // without one installed, dialogs are rejected unseen
    static void install(ModalRunner* runner);
};

// Installs the production services: QMessageBox, QDialog::exec and the file dialogs and opener
// (platform/forms). The boxes' buttons read Portuguese; the window that opened a box or dialog
// gets the keyboard back. Boxes, labels and tool tips show their texts as plain text.
void installQtDialogs();

// Loads Qt's Portuguese translation for Qt's own dialogs (file chooser, progress, input box),
// whatever the machine's locale; false when the translation is not installed (platform/forms).
bool installQtTranslation();

// The application's title, the caption of the boxes the application itself raises (an error
// that escaped, a field that refused a value). Kept apart from Qt's display name, which the
// window system would append to every window's title. Empty: the application's name.
QString applicationTitle();
void setApplicationTitle(const QString& title);

}  // namespace kdv::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(kdv::ui::MsgButtons)
