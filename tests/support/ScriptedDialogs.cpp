/*
 * Replaces the message and modal services with queues that a test fills beforehand. show() records
 * the box, takes the next answer, compares the box with what was expected and returns a button;
 * run() hands the dialog to the next handler instead of executing it. Both consume their queues in
 * order, so answers must be queued in the order the program will ask. What does not fit gathers in
 * unexpected_.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>
#include <QTest>

namespace kdv::test {

namespace {

QString buttonName(ui::MsgButton b) {
    switch (b) {
        case ui::MsgButton::None:
            return QStringLiteral("None");
        case ui::MsgButton::Ok:
            return QStringLiteral("Ok");
        case ui::MsgButton::Cancel:
            return QStringLiteral("Cancel");
        case ui::MsgButton::Yes:
            return QStringLiteral("Yes");
        case ui::MsgButton::No:
            return QStringLiteral("No");
        case ui::MsgButton::Abort:
            return QStringLiteral("Abort");
        case ui::MsgButton::Retry:
            return QStringLiteral("Retry");
        case ui::MsgButton::Ignore:
            return QStringLiteral("Ignore");
    }
    // Reached only by a value outside the enumerators, such as a combination of flags.
    return QStringLiteral("?");
}

// None is left out because it is no button to test for; the order here is the order of names in
// the failure texts.
constexpr ui::MsgButton kAllButtons[] = {
    ui::MsgButton::Ok,    ui::MsgButton::Cancel, ui::MsgButton::Yes,   ui::MsgButton::No,
    ui::MsgButton::Abort, ui::MsgButton::Retry,  ui::MsgButton::Ignore};

// Yes and No together give "Yes|No"; no button at all gives "none".
QString buttonsName(ui::MsgButtons buttons) {
    QStringList names;
    for (auto b : kAllButtons)
        if (buttons.testFlag(b))
            names << buttonName(b);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('|'));
}

QString iconName(ui::MsgIcon icon) {
    switch (icon) {
        case ui::MsgIcon::None:
            return QStringLiteral("None");
        case ui::MsgIcon::Information:
            return QStringLiteral("Information");
        case ui::MsgIcon::Warning:
            return QStringLiteral("Warning");
        case ui::MsgIcon::Error:
            return QStringLiteral("Error");
        case ui::MsgIcon::Question:
            return QStringLiteral("Question");
    }
    return QStringLiteral("?");
}

}  // namespace

// With no named default, Yes and No give Yes, while Retry and Cancel give Cancel. Abort with
// Ignore matches nothing in the list and falls back to Ok, although the box does not offer it.
ui::MsgButton effectiveDefault(ui::MsgButtons buttons, ui::MsgButton defaultButton) {
    if (defaultButton != ui::MsgButton::None)
        return defaultButton;
    for (auto b : {ui::MsgButton::Ok, ui::MsgButton::Yes, ui::MsgButton::No, ui::MsgButton::Cancel})
        if (buttons.testFlag(b))
            return b;
    return ui::MsgButton::Ok;
}

ScriptedMessages::ScriptedMessages() {
    ui::MessageService::install(this);
}
ScriptedMessages::~ScriptedMessages() {
    ui::MessageService::install(nullptr);
}

// An empty expected text leaves the box unchecked, since show() compares only a non-empty one.
void ScriptedMessages::answer(ui::MsgButton button, const QString& expectedText) {
    queue_.append({button, ExpectedBox{expectedText, {}, {}, {}, {}}});
}

void ScriptedMessages::answer(ui::MsgButton button, const ExpectedBox& expected) {
    queue_.append({button, expected});
}

// qFail marks the running test as failed but does not leave show(), so one box can report several
// differences. The location reported is this line, not the test's.
void ScriptedMessages::mismatch(const QString& what) {
    unexpected_ << what;
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

ui::MsgButton ScriptedMessages::show(const ui::MessageRequest& request) {
    // Recorded before any check, so shown() also holds boxes that nobody scripted.
    shown_.append(
        {request.icon, request.caption, request.text, request.buttons, request.defaultButton});
    const ui::MsgButton byDefault = effectiveDefault(request.buttons, request.defaultButton);
    if (queue_.isEmpty()) {
        // Without a queued answer the box gets its default either way; the flag only decides
        // whether it counts as unexpected.
        if (!answerDefault_)
            unexpected_ << request.text;
        return byDefault;
    }
    // The answer is used up even when the box turns out not to match it.
    const Answer a = queue_.takeFirst();
    const ExpectedBox& e = a.expected;
    // A different text is only recorded, for the test to find in unexpected(); the checks below
    // also fail the test at once.
    if (!e.text.isEmpty() && e.text != request.text)
        unexpected_ << QStringLiteral("expected \"%1\", shown \"%2\"").arg(e.text, request.text);
    const QString box = QStringLiteral("box \"%1\"").arg(request.text);
    if (e.icon && *e.icon != request.icon)
        mismatch(QStringLiteral("%1: kind %2 expected, shown %3")
                     .arg(box, iconName(*e.icon), iconName(request.icon)));
    if (e.caption && *e.caption != request.caption)
        mismatch(QStringLiteral("%1: caption \"%2\" expected, shown \"%3\"")
                     .arg(box, *e.caption, request.caption));
    if (e.buttons && *e.buttons != request.buttons)
        mismatch(QStringLiteral("%1: buttons %2 expected, shown %3")
                     .arg(box, buttonsName(*e.buttons), buttonsName(request.buttons)));
    // Compares the button Enter would press, so a Yes/No box that names no default satisfies an
    // expected Yes.
    if (e.defaultButton && *e.defaultButton != byDefault)
        mismatch(QStringLiteral("%1: default button %2 expected, shown %3")
                     .arg(box, buttonName(*e.defaultButton), buttonName(byDefault)));
    // A button the box lacks is never returned, so the caller does not receive a result it did not
    // offer.
    if (!request.buttons.testFlag(a.button)) {
        mismatch(QStringLiteral("%1 offers %2; the scripted answer %3 is not among them")
                     .arg(box, buttonsName(request.buttons), buttonName(a.button)));
        return byDefault;
    }
    return a.button;
}

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const auto& box : shown_)
        list << box.text;
    return list;
}

// The answerAllWithDefault() setting survives, as does the installation.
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
    // The handler leaves the queue before it is called, so a dialog it opens in turn takes the
    // next one.
    return handlers_.takeFirst()(dialog);
}

}  // namespace kdv::test
