#include "platform/base/MessageService.h"
#include "platform/forms/AskingWindow.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/Forms.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/PlainText.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>
#include <algorithm>

namespace kdv::ui {

namespace {

// The boxes read Portuguese whatever the machine's locale, as the classic desktop's boxes do on
// a Portuguese workstation.
struct ButtonMap {
    MsgButton ours;
    QMessageBox::StandardButton qt;
    const char* text;
};

constexpr ButtonMap kButtons[] = {
    {MsgButton::Ok, QMessageBox::Ok, "OK"},
    {MsgButton::Cancel, QMessageBox::Cancel, "Cancelar"},
    {MsgButton::Yes, QMessageBox::Yes, "&Sim"},
    {MsgButton::No, QMessageBox::No, "&Não"},
    {MsgButton::Abort, QMessageBox::Abort, "&Anular"},
    {MsgButton::Retry, QMessageBox::Retry, "&Repetir"},
    {MsgButton::Ignore, QMessageBox::Ignore, "&Ignorar"},
};

// Without a window manager nobody gives the keyboard back to the window that opened a box or a
// dialog once it closes; the opener asks for it again, as a window manager would give it.
class GivesFocusBack {
public:
    GivesFocusBack() : opener_(forms::askingWindow()) {}
    ~GivesFocusBack() {
        if (opener_ && opener_->isVisible() && !opener_->isMinimized())
            opener_->activateWindow();
    }
    QWidget* opener() const { return opener_; }

private:
    QPointer<QWidget> opener_;
};

// The title bar is the window manager's: it draws the caption in bold beside the window's icon
// and three buttons and cuts what does not fit, while Qt leaves a box room for one button only.
// A box or a modal dialog is made wide enough for its whole caption.
int widthForCaption(const QWidget& window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 5 * button;
}

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

class QtMessageService final : public MessageService {
public:
    MsgButton show(const MessageRequest& request) override {
        const GivesFocusBack focus;
        QMessageBox box(focus.opener());
        box.setWindowTitle(request.caption);
        box.setTextFormat(Qt::PlainText);
        box.setText(request.text);
        box.setIcon(boxIcon(request.icon));
        QMessageBox::StandardButtons buttons;
        for (const auto& b : kButtons)
            if (request.buttons.testFlag(b.ours))
                buttons |= b.qt;
        box.setStandardButtons(buttons);
        for (const auto& b : kButtons) {
            if (QAbstractButton* button = box.button(b.qt))
                button->setText(QString::fromUtf8(b.text));
            if (b.ours == request.defaultButton)
                box.setDefaultButton(b.qt);
        }
        // The box fixes its size from its layout when shown (and lays itself out anew when its
        // icon is set): the room goes into the final layout.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(widthForCaption(box), 0, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        forms::belongToAskingWindow(box);
        const forms::AskingScope asking(&box);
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
    int run(QDialog& dialog) override {
        // A window run modally is a window of its own: inside the frame it could take no input.
        if (auto* form = qobject_cast<forms::Form*>(&dialog); form && form->mdiSubWindow())
            forms::Forms::applyForm(form, forms::WindowForm::Modal);
        // Widened, not given a minimum: a minimum of its own would stop its layout's.
        const QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
        const int width = std::min(widthForCaption(dialog), dialog.maximumWidth());
        if (size.isValid() && size.width() < width)
            dialog.resize(width, size.height());
        const GivesFocusBack focus;
        forms::belongToAskingWindow(dialog);
        const forms::AskingScope asking(&dialog);
        return dialog.exec();
    }
};

}  // namespace

void installQtDialogs() {
    static QtMessageService messages;
    static QtModalRunner runner;
    MessageService::install(&messages);
    ModalRunner::install(&runner);
    forms::followAskingWindow();
    installQtFileServices();
    installQtInputBox();
    installPlainTextLabels();
}

bool installQtTranslation() {
    static QTranslator translator;
    if (translator.isEmpty() &&
        !translator.load(QStringLiteral("qt_pt_BR"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::removeTranslator(&translator);
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace kdv::ui
