// The production boxes and modal runs as the operator meets them: Portuguese buttons whatever
// the machine's locale, the answer of the button pressed, the keyboard given back to the
// window that opened them, and Qt's own dialogs in Portuguese.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "platform/base/MessageService.h"

using kdv::ui::ModalRunner;
using kdv::ui::MsgButton;
using kdv::ui::MsgButtons;
using kdv::ui::MsgIcon;

Q_DECLARE_METATYPE(kdv::ui::MsgButton)
Q_DECLARE_METATYPE(kdv::ui::MsgButtons)

namespace {

QString visible(const QAbstractButton* button) {
    return button->text().remove(QLatin1Char('&'));
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Runs `act` on the modal window of type T once it is up, while the caller's modal run waits.
template <class T>
void whenShown(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start(10);
}

// A window with a field holding the keyboard, as a register window has it.
struct Opener {
    QWidget window;
    QLineEdit* field;
    Opener() : field(new QLineEdit(&window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        field->setFocus();
    }
};

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The machine speaks English; the boxes must not.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        kdv::ui::installQtDialogs();
    }

    void boxButtonsReadPortuguese_data() {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<MsgButton>("answer");
        QTest::newRow("OK") << MsgButtons(MsgButton::Ok) << QStringList{"OK"} << "OK"
                            << MsgButton::Ok;
        QTest::newRow("Yes/No, Sim") << (MsgButton::Yes | MsgButton::No)
                                     << QStringList{"Sim", "Não"} << "Sim" << MsgButton::Yes;
        QTest::newRow("Yes/No, Não") << (MsgButton::Yes | MsgButton::No)
                                     << QStringList{"Sim", "Não"} << "Não" << MsgButton::No;
        QTest::newRow("Yes/No/Cancel, Cancelar")
            << (MsgButton::Yes | MsgButton::No | MsgButton::Cancel)
            << QStringList{"Sim", "Não", "Cancelar"} << "Cancelar" << MsgButton::Cancel;
        QTest::newRow("OK/Cancel, OK") << (MsgButton::Ok | MsgButton::Cancel)
                                       << QStringList{"OK", "Cancelar"} << "OK" << MsgButton::Ok;
    }
    void boxButtonsReadPortuguese() {
        QFETCH(MsgButtons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(QString, pressed);
        QFETCH(MsgButton, answer);
        QStringList shown;
        QString caption;
        QString text;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            QAbstractButton* press = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                shown << visible(b);
                if (visible(b) == pressed)
                    press = b;
            }
            if (press)
                press->click();
            else
                box->reject();
        });
        const MsgButton got = kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                                                   QStringLiteral("Deseja continuar?"), buttons);
        QCOMPARE(sorted(shown), sorted(texts));
        QCOMPARE(got, answer);
        QCOMPARE(caption, QStringLiteral("Confirmação"));
        QCOMPARE(text, QStringLiteral("Deseja continuar?"));
    }

    // A stored name holding markup shows its characters in a box, a label and a tool tip; none
    // turns red, big, into a picture or a link.
    void storedTextIsShownAsPlainText() {
        const QString nome = QStringLiteral(
            "ACME <font color=red size=7>VENCIDO</font> "
            "<img src=\"x.png\"><a href=\"http://x\">aqui</a>");
        Qt::TextFormat boxFormat = Qt::RichText;
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            boxFormat = box->textFormat();
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == nome)
                    shown = l->text();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"), nome),
                 MsgButton::Ok);
        QCOMPARE(boxFormat, Qt::PlainText);
        QCOMPARE(shown, nome);

        QWidget window;
        auto* label = new QLabel(&window);
        label->setText(nome);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // a label whose code chose rich text keeps it
        QLabel chosen;
        chosen.setTextFormat(Qt::RichText);
        chosen.setText(QStringLiteral("<b>Total</b>"));
        chosen.show();
        QCOMPARE(chosen.textFormat(), Qt::RichText);

        QToolTip::showText(window.mapToGlobal(QPoint(1, 1)), nome, &window);
        QLabel* tip = nullptr;
        QTRY_VERIFY((tip = [] {
                        for (QWidget* w : QApplication::topLevelWidgets())
                            if (w->inherits("QTipLabel") && w->isVisible())
                                return qobject_cast<QLabel*>(w);
                        return static_cast<QLabel*>(nullptr);
                    }()) != nullptr);
        QCOMPARE(tip->text(), nome);
        QCOMPARE(tip->textFormat(), Qt::PlainText);
        QToolTip::hideText();
    }

    // "Sim" and "Não" answer their initial letter, as the classic boxes do.
    void boxAnswersTheInitialLetter() {
        whenShown<QMessageBox>([](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_N);
            // When the letter does nothing, "Sim" closes the box.
            QTimer::singleShot(2000, box, [box] { box->button(QMessageBox::Yes)->click(); });
        });
        QCOMPARE(kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                                      QStringLiteral("Deseja continuar?"),
                                      MsgButton::Yes | MsgButton::No, MsgButton::Yes),
                 MsgButton::No);
    }

    // When a box or a modal dialog closes, the window that opened it has the keyboard again, in
    // the field that had it.
    void keyboardReturnsToTheOpener_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("box") << false;
        QTest::newRow("modal dialog") << true;
    }
    void keyboardReturnsToTheOpener() {
        QFETCH(bool, dialog);
        Opener opener;
        QVERIFY(QTest::qWaitForWindowActive(&opener.window));
        QCOMPARE(QApplication::focusWidget(), opener.field);
        if (dialog) {
            QDialog modal;
            modal.setLayout(new QVBoxLayout);
            modal.layout()->addWidget(new QLineEdit(&modal));
            whenShown<QDialog>([](QDialog* d) { d->accept(); });
            QCOMPARE(ModalRunner::current().run(modal), int(QDialog::Accepted));
        } else {
            whenShown<QMessageBox>([](QMessageBox* box) { box->accept(); });
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso"),
                                 QStringLiteral("Registro gravado."));
        }
        QTRY_COMPARE(QApplication::activeWindow(), &opener.window);
        QCOMPARE(QApplication::focusWidget(), opener.field);
    }

    // The window manager draws the caption in bold beside the window's icon and three buttons,
    // and cuts what does not fit: a box with a short text and a small modal dialog are wide
    // enough for their whole caption, and a dialog stays as wide as its fields need.
    void captionIsNotCut_data() {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("field");
        QTest::newRow("box") << false << QStringLiteral("KDV - Sistema de Gerenciamento Risco")
                             << 0;
        QTest::newRow("modal dialog")
            << true << QStringLiteral("Gerenciamento de Risco para as Origens") << 0;
        QTest::newRow("modal dialog, wide field") << true << QStringLiteral("Mapa") << 900;
    }
    void captionIsNotCut() {
        QFETCH(bool, dialog);
        QFETCH(QString, caption);
        QFETCH(int, field);
        int width = 0;
        int need = 0;
        const auto measure = [&](QWidget* w) {
            QFont bold = QApplication::font("QMdiSubWindowTitleBar");
            bold.setBold(true);
            need = QFontMetrics(bold).horizontalAdvance(caption) +
                   4 * w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
            width = w->width();
        };
        if (dialog) {
            QDialog modal;
            modal.setWindowTitle(caption);
            modal.setLayout(new QVBoxLayout);
            auto* edit = new QLineEdit(&modal);
            edit->setMinimumWidth(field);
            modal.layout()->addWidget(edit);
            modal.resize(200, 100);
            whenShown<QDialog>([&](QDialog* d) {
                measure(d);
                d->accept();
            });
            ModalRunner::current().run(modal);
        } else {
            whenShown<QMessageBox>([&](QMessageBox* box) {
                measure(box);
                box->accept();
            });
            kdv::ui::showMessage(MsgIcon::Warning, caption, QStringLiteral("Aviso."));
        }
        QVERIFY2(width >= need, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(need)));
        QVERIFY2(width >= field, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(field)));
    }

    // Qt's own dialogs, once the translation is loaded at start. Runs last: the boxes above
    // must read Portuguese without it.
    void qtDialogsReadPortuguese() {
        QVERIFY(kdv::ui::installQtTranslation());
        QInputDialog input;
        input.show();
        QStringList texts;
        for (QAbstractButton* b : input.findChild<QDialogButtonBox*>()->buttons())
            texts << visible(b);
        QCOMPARE(sorted(texts), (QStringList{"Cancelar", "OK"}));

        QProgressDialog progress;
        progress.show();
        QCOMPARE(visible(progress.findChild<QPushButton*>()), QStringLiteral("Cancelar"));

        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.show();
        QStringList chooserButtons;
        for (QAbstractButton* b : chooser.findChild<QDialogButtonBox*>()->buttons())
            chooserButtons << visible(b);
        QCOMPARE(sorted(chooserButtons), (QStringList{"Abrir", "Cancelar"}));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
