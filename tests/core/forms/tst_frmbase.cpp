// Base window: message boxes, status bar and hint, pages back on the first one.

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "core/forms/UFrmBase.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Forms.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::forms::Forms;
using kdv::test::ScriptedMessages;
using kdv::ui::MsgButton;
using kdv::ui::MsgButtons;
using kdv::ui::MsgIcon;

// Lets these types travel through QTest data columns and QFETCH. The macro has to stand at global
// scope, ahead of the first use of the type.
Q_DECLARE_METATYPE(kdv::ui::MsgIcon)
Q_DECLARE_METATYPE(kdv::ui::MsgButton)
Q_DECLARE_METATYPE(kdv::ui::MsgButtons)

namespace {

// A window whose two page controls were left on their third page at design time.
class PagedWindow : public TfrmBase {
    Q_OBJECT
public:
    // Both page controls are left on index 2, so a later index of 0 can only come from the
    // creation step and not from a fresh control's default.
    explicit PagedWindow(QWidget* owner) : TfrmBase(owner) {
        for (QTabWidget** pages : {&pg1, &pg2}) {
            *pages = new QTabWidget(client());
            for (int i = 0; i < 3; ++i)
                (*pages)->addTab(new QWidget, QString::number(i));
            (*pages)->setCurrentIndex(2);
        }
    }
    QTabWidget* pg1;
    QTabWidget* pg2;
};

// Tells messageBoxes() which TfrmBase method a data row exercises.
enum class Call { Aviso, Mensagem, SimNao, SimNaoCancela, Confirma, Obrigatorio };

}  // namespace

// Placed after the unnamed namespace closes, because the macro specialises a Qt template and
// cannot be expanded inside another namespace.
Q_DECLARE_METATYPE(Call)

class TestFrmBase : public QObject {
    Q_OBJECT
private slots:
    // One row per call and expected box. The arg column matters to Mensagem, as the kind, and to
    // Confirma, as the flag for the default button; other rows carry 0. Boxes with just an Ok
    // button expect no preselected button.
    void messageBoxes_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("arg");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgButton>("preselected");
        const MsgButtons ok = MsgButton::Ok;
        const MsgButtons yesNo = MsgButton::Yes | MsgButton::No;
        const QString t = QStringLiteral("Texto");
        const QString c = QStringLiteral("Título");
        QTest::newRow("aviso") << Call::Aviso << 0 << MsgIcon::Warning << c << t << ok
                               << MsgButton::None;
        QTest::newRow("mensagem 0") << Call::Mensagem << 0 << MsgIcon::Information << "Informação!"
                                    << t << ok << MsgButton::None;
        QTest::newRow("mensagem 1")
            << Call::Mensagem << 1 << MsgIcon::Warning << "Atenção!" << t << ok << MsgButton::None;
        QTest::newRow("mensagem 2")
            << Call::Mensagem << 2 << MsgIcon::Error << "Erro!" << t << ok << MsgButton::None;
        QTest::newRow("mensagem 5")
            << Call::Mensagem << 5 << MsgIcon::Error << "" << t << ok << MsgButton::None;
        // The kinds next to the three named ones fall to the untitled error box.
        QTest::newRow("mensagem 3")
            << Call::Mensagem << 3 << MsgIcon::Error << "" << t << ok << MsgButton::None;
        QTest::newRow("mensagem -1")
            << Call::Mensagem << -1 << MsgIcon::Error << "" << t << ok << MsgButton::None;
        QTest::newRow("sim nao") << Call::SimNao << 0 << MsgIcon::Question << c << t << yesNo
                                 << MsgButton::No;
        QTest::newRow("sim nao cancela") << Call::SimNaoCancela << 0 << MsgIcon::Question << c << t
                                         << (yesNo | MsgButton::Cancel) << MsgButton::Cancel;
        QTest::newRow("confirma sim")
            << Call::Confirma << 0 << MsgIcon::Question << c << t << yesNo << MsgButton::Yes;
        QTest::newRow("confirma nao")
            << Call::Confirma << 7 << MsgIcon::Question << c << t << yesNo << MsgButton::No;
        // Any flag but zero preselects No.
        QTest::newRow("confirma nao 1")
            << Call::Confirma << 1 << MsgIcon::Question << c << t << yesNo << MsgButton::No;
        QTest::newRow("confirma nao -1")
            << Call::Confirma << -1 << MsgIcon::Question << c << t << yesNo << MsgButton::No;
        // The caller passes the field's label, "Placa", and the method builds the sentence around
        // it under its own caption.
        QTest::newRow("obrigatorio")
            << Call::Obrigatorio << 0 << MsgIcon::Error << "Aviso"
            << "Placa é de preenchimento obrigatório!!!" << ok << MsgButton::None;
    }
    void messageBoxes() {
        QFETCH(Call, call);
        QFETCH(int, arg);
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgButton, preselected);
        // A button the box offers other than its default, so the answer shows it came back.
        MsgButton reply = MsgButton::Ok;
        // The first offered button that is not the default wins. With Yes and No and No
        // preselected the reply is Yes; with Yes preselected it is No. A box with Ok alone has
        // None as default, so Ok is chosen.
        for (MsgButton b : {MsgButton::Yes, MsgButton::No, MsgButton::Cancel, MsgButton::Ok})
            if (buttons.testFlag(b) && b != preselected) {
                reply = b;
                break;
            }
        ScriptedMessages boxes;
        // The reply has to be queued before the call, since the box is answered while the method
        // is still running.
        boxes.answer(reply);
        TfrmBase w;
        const QString t = QStringLiteral("Texto");
        const QString c = QStringLiteral("Título");
        MsgButton answer = MsgButton::None;
        switch (call) {
            case Call::Aviso:
                answer = w.MsgAviso(t, c);
                break;
            case Call::Mensagem:
                answer = w.Mensagem(t, arg);
                break;
            case Call::SimNao:
                answer = w.ConfirmaSimNao(t, c);
                break;
            case Call::SimNaoCancela:
                answer = w.ConfirmaSimNaoCancela(t, c);
                break;
            case Call::Confirma:
                answer = w.Confirma(t, c, arg);
                break;
            case Call::Obrigatorio:
                // This method returns a bool instead of the button, so the reply is copied to
                // satisfy the common comparison below. The null control means there is no field to
                // focus.
                QVERIFY(w.MsgPreenchimentoObrigatorio(QStringLiteral("Placa"), nullptr));
                answer = reply;
                break;
        }
        QCOMPARE(answer, reply);  // what the box answered comes back
        QCOMPARE(boxes.shown().size(), 1);
        const auto& box = boxes.shown().first();
        QTEST(box.icon, "icon");
        QTEST(box.caption, "caption");
        QTEST(box.text, "text");
        QTEST(box.buttons, "buttons");
        QTEST(box.defaultButton, "preselected");
    }

    // Rows vary one condition at a time: a field that is disabled or hidden must not receive the
    // focus, whatever its other state.
    void requiredFieldFocusesOnlyAControlThatCanTakeIt_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("focused");
        QTest::newRow("enabled") << true << true << true;
        QTest::newRow("disabled") << false << true << false;
        QTest::newRow("hidden") << true << false << false;
    }
    void requiredFieldFocusesOnlyAControlThatCanTakeIt() {
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        TfrmBase w;
        auto* other = new QLineEdit(w.client());
        auto* field = new QLineEdit(w.client());
        field->move(0, 40);
        w.show();
        // hasFocus() is true only in the active window, so the checks below would mean nothing
        // before activation.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The focus is parked on the other field first. A refused focus then shows as staying
        // there, instead of as no focus anywhere.
        other->setFocus();
        field->setEnabled(enabled);
        field->setVisible(visible);
        QVERIFY(w.MsgPreenchimentoObrigatorio(QStringLiteral("Nome"), field));
        QCOMPARE(boxes.texts(), QStringList{"Nome é de preenchimento obrigatório!!!"});
        QTEST(field->hasFocus(), "focused");
        QCOMPARE(other->hasFocus(), !field->hasFocus());
        // Nor does a control that could not take the focus get it later, once it can.
        field->setEnabled(true);
        field->setVisible(true);
        // Qt can remember a focus request made on a hidden widget and fulfil it when the widget is
        // shown. Pumping events here would expose such a late move.
        QCoreApplication::processEvents();
        QTEST(field->hasFocus(), "focused");
    }

    void creationShowsTheFirstPageOfEveryPageControl() {
        // The reset cannot happen in the TfrmBase constructor, because that runs before
        // PagedWindow has made its pages. It has to come from the step Forms::create() runs
        // afterwards.
        auto* w = Forms::create<PagedWindow>(nullptr);
        QCOMPARE(w->pg1->currentIndex(), 0);
        QCOMPARE(w->pg2->currentIndex(), 0);
        delete w;
    }

    void statusBarPanelsAndTheHint() {
        TfrmBase w;
        QCOMPARE(w.windowTitle(), QStringLiteral("vrFormBase"));
        QCOMPARE(w.Lembrete, QString());
        // Both lists are indexed by panel number, so they need kPanelCount entries in the same
        // order. Panel 1 is the message panel and starts empty.
        const QStringList texts{"Msg:", "", "Operador:", "strOp", "Versão:", "strVersao", ""};
        const QList<int> widths{30, 480, 55, 100, 45, 45, 50};
        // In a window wide enough, each panel as designed, or as wide as its whole text.
        w.resize(1200, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int i = 0; i < TfrmBase::kPanelCount; ++i) {
            QCOMPARE(w.panel(i)->text(), texts[i]);
            // Text width depends on the font of the machine. If "Operador:" measures 50 the panel
            // must be exactly 55 wide; if it measures 60, at least 60.
            const int texto = w.panel(i)->fontMetrics().horizontalAdvance(texts[i]);
            if (texto < widths[i])
                QCOMPARE(w.panel(i)->width(), widths[i]);
            else
                QVERIFY2(w.panel(i)->width() >= texto, qPrintable(texts[i]));
        }
        QVERIFY(w.panel(0)->alignment().testFlag(Qt::AlignRight));
        QVERIFY(w.panel(1)->alignment().testFlag(Qt::AlignLeft));

        w.MsgStatus(QStringLiteral("Gravando"));
        QCOMPARE(w.panel(1)->text(), QStringLiteral("Gravando"));
        // The hidden window stays alive on purpose: its message panel must still follow the hint
        // set through another window below.
        w.hide();

        // Every window shows the hint of whatever control the mouse is over.
        TfrmBase other;
        auto* edit = new QLineEdit(other.client());
        kdv::forms::setHint(edit, QStringLiteral("Placa|Placa do veículo"));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(edit, &enter);
        QCOMPARE(w.panel(1)->text(), QStringLiteral("Placa do veículo"));
        QCOMPARE(other.panel(1)->text(), QStringLiteral("Placa do veículo"));
        // A hint set directly, with no mouse event, reaches the panel in the same way.
        kdv::forms::ApplicationHint::instance().setHint(QStringLiteral("Sem barra"));
        QCOMPARE(w.panel(1)->text(), QStringLiteral("Sem barra"));
    }

    // A dialog narrower than the seven panels ("Finalizando a Viagem" is 720 wide, "Alteração
    // de Rota" 820) cuts no caption, operator or version: the message panel gives up its
    // width, and every panel lies within the bar.
    void statusBarOfANarrowDialog_data() {
        // The designed widths add up to 805. The 720 row is 85 short and the 560 row 245 short,
        // while 820 leaves 15 spare, which the longer operator name and the gaps have to use up.
        QTest::addColumn<int>("largura");
        QTest::newRow("Finalizando a Viagem") << 720;
        QTest::newRow("Alteração de Rota") << 820;
        QTest::newRow("narrower still") << 560;
    }
    void statusBarOfANarrowDialog() {
        QFETCH(int, largura);
        TfrmBase w;
        // Filled with texts longer than the placeholders before the window is shown, so the first
        // layout already has to make room for them.
        w.panel(3)->setText(QStringLiteral("ADMINISTRADOR DO SISTEMA"));
        w.panel(5)->setText(QStringLiteral("10.4.12"));
        w.MsgStatus(QStringLiteral("Confirma a finalização da viagem selecionada"));
        w.resize(largura, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Checks that the bar's contents did not force the window wider than asked, which would
        // make the remaining checks pass without testing a narrow bar.
        QCOMPARE(w.width(), largura);
        const QRect barra = w.sbar->contentsRect();
        for (int i = 0; i < TfrmBase::kPanelCount; ++i) {
            QLabel* p = w.panel(i);
            // Both rectangles must be in the bar's coordinates, so this relies on the panels being
            // direct children of the bar. right() is the last pixel inside on both sides, so
            // equality is allowed.
            QVERIFY2(p->geometry().right() <= barra.right(), qPrintable(QString::number(i)));
            // The message panel is the one allowed to cut its text.
            if (i == 1)
                continue;
            QVERIFY2(p->width() >= p->fontMetrics().horizontalAdvance(p->text()),
                     qPrintable(p->text()));
        }
        // 480 is the designed width, so anything below it shows that this panel gave up the space.
        QVERIFY(w.panel(1)->width() < 480);
    }
};

QTEST_MAIN(TestFrmBase)
#include "tst_frmbase.moc"
