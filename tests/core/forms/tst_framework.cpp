// Window framework: two-phase creation, the MDI host, the close path and the class registry.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WindowRegistry.h"

using namespace kdv::forms;

namespace {

// Records what kind() returned in the constructor and again in FormCreate(), so a test can tell
// the two creation phases apart. allowClose steers the close query, and closes counts completed
// closes.
class TestWindow : public Form {
    Q_OBJECT
public:
    explicit TestWindow(QWidget* owner, bool mdi = true, bool closeOnCreate = false)
        : Form(owner), closeOnCreate_(closeOnCreate) {
        setObjectName(QStringLiteral("frmTeste"));
        setMdiChild(mdi);
        // A virtual call made while the base part is being built resolves to TestWindow::kind(),
        // so this is "base" even for a DerivedWindow. FormCreate() runs after construction and
        // reaches the override.
        seenInConstructor = kind();
    }
    virtual QString kind() const { return QStringLiteral("base"); }
    void FormCreate() override {
        seenInCreate = kind();
        if (closeOnCreate_)
            closeForm();
    }
    bool FormCloseQuery() override { return allowClose; }
    void FormClose() override { ++*closes; }

    QString seenInConstructor, seenInCreate;
    bool allowClose = true;
    // Shared rather than a plain int: closing can free the window, and a test that copied the
    // pointer beforehand can still read the count.
    std::shared_ptr<int> closes = std::make_shared<int>(0);

private:
    bool closeOnCreate_;
};

class DerivedWindow : public TestWindow {
    Q_OBJECT
public:
    using TestWindow::TestWindow;
    QString kind() const override { return QStringLiteral("derived"); }
};

class OtherWindow : public TestWindow {
    Q_OBJECT
public:
    explicit OtherWindow(QWidget* owner) : TestWindow(owner) {
        // Replaces the name the TestWindow constructor has just set, so this window does not take
        // part in the "frmTeste" numbering.
        setObjectName(QStringLiteral("frmOutra"));
    }
};

}  // namespace

class TestFramework : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QMdiArea> area_;
    MdiHost* host_ = nullptr;

    // processEvents() can leave deferred deletions pending, so they are sent explicitly. Without
    // the second call a closed window could still exist when a QPointer to it is checked.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // A new area and host per test, so window lists and name suffixes start afresh. host_ is not
    // deleted here; it must not be used between cleanup() and the next init().
    void init() {
        area_ = std::make_unique<QMdiArea>();
        area_->resize(800, 600);
        area_->show();
        host_ = MdiHost::attach(area_.get());
    }
    void cleanup() {
        area_.reset();
        settle();
    }

    void creationRunsTheDerivedStepThenShows() {
        auto* w = Forms::create<DerivedWindow>(nullptr);
        QVERIFY(w);
        QCOMPARE(w->seenInConstructor, QStringLiteral("base"));
        QCOMPARE(w->seenInCreate, QStringLiteral("derived"));
        QVERIFY(w->mdiSubWindow());
        QVERIFY(w->isVisible());
        QCOMPARE(host_->windows(), QList<QWidget*>{w});

        auto* dialog = Forms::create<TestWindow>(nullptr, false);
        QVERIFY(!dialog->mdiSubWindow());
        QVERIFY(!dialog->isVisible());  // a dialog is shown by its caller
        // This window has no owner and no frame in the area, so nothing in cleanup() would free
        // it.
        delete dialog;
    }

    void windowClosingDuringCreationIsGone() {
        auto* w = Forms::create<TestWindow>(nullptr, true, true);
        // create() returns null when FormCreate() has closed the window, so a caller has to test
        // the result before using it.
        QVERIFY(!w);
        QVERIFY(host_->windows().isEmpty());
    }

    void secondCopiesGetTheFirstFreeSuffix() {
        auto* a = Forms::create<TestWindow>(nullptr);
        auto* b = Forms::create<TestWindow>(nullptr);
        auto* c = Forms::create<TestWindow>(nullptr);
        QCOMPARE(a->objectName(), QStringLiteral("frmTeste"));
        QCOMPARE(b->objectName(), QStringLiteral("frmTeste_1"));
        QCOMPARE(c->objectName(), QStringLiteral("frmTeste_2"));
        QVERIFY(b->closeForm());
        settle();
        // After b is gone "frmTeste" and "frmTeste_2" remain, so the gap at _1 is filled before _3
        // is considered.
        QCOMPARE(Forms::create<TestWindow>(nullptr)->objectName(), QStringLiteral("frmTeste_1"));
        // With the plain name, _1 and _2 taken, the next is _3. Names are compared without regard
        // to case, but the result keeps the spelling that was asked for.
        QCOMPARE(host_->uniqueName(QStringLiteral("FRMTESTE")), QStringLiteral("FRMTESTE_3"));
    }

    void findsTheLastWindowByNameOrClass() {
        auto* first = Forms::create<DerivedWindow>(nullptr);
        auto* other = Forms::create<OtherWindow>(nullptr);
        // The DerivedWindow already holds "frmTeste", and "frmOutra" does not count, so this one
        // becomes "frmTeste_1".
        auto* plain = Forms::create<TestWindow>(nullptr);
        QCOMPARE(host_->findByName(QStringLiteral("frmteste")), first);
        QCOMPARE(host_->findByName(QStringLiteral("frmTeste_1")), plain);
        QCOMPARE(host_->findByName(QStringLiteral("frmNada")), nullptr);
        QCOMPARE(host_->findByClass("DerivedWindow"), first);
        QCOMPARE(host_->findByClass("TestWindow"), plain);  // derived classes count too
        QCOMPARE(host_->findLast<OtherWindow>(), other);

        host_->bringToFront(first);
        QCOMPARE(area_->activeSubWindow(), first->mdiSubWindow());
    }

    void outsideCloseGoesThroughTheCancelButton() {
        auto* w = Forms::create<TestWindow>(nullptr);
        auto* cancel = new QPushButton(QStringLiteral("&Retornar"), w);
        cancel->show();
        int clicks = 0;
        connect(cancel, &QPushButton::clicked, [&] { ++clicks; });
        w->setCancelButton(cancel);
        QPointer<QMdiSubWindow> sub = w->mdiSubWindow();

        // With a cancel button set, an outside close becomes a click on it. The handler here just
        // counts, so the frame survives and FormClose() has not run. Escape below takes the same
        // route and brings the count to 2.
        sub->close();  // the frame's close box
        settle();
        QCOMPARE(clicks, 1);
        QVERIFY(sub);
        QCOMPARE(*w->closes, 0);

        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(clicks, 2);
        QVERIFY(sub);
    }

    void ownCloseAsksAndFreesTheWindow() {
        auto* w = Forms::create<TestWindow>(nullptr);
        // Copied now because w is already freed when the count is read at the end.
        auto closes = w->closes;
        QPointer<QMdiSubWindow> sub = w->mdiSubWindow();
        w->allowClose = false;
        // A refused query makes closeForm() return false before FormClose() runs, hence the count
        // of 0.
        QVERIFY(!w->closeForm());
        settle();
        QVERIFY(sub);
        QCOMPARE(*closes, 0);

        w->allowClose = true;
        sub->close();  // no cancel button: the outside close takes the window's own path
        settle();
        QVERIFY(!sub);
        QCOMPARE(*closes, 1);
        QVERIFY(host_->windows().isEmpty());
    }

    void dialogClosesThroughItsOwnPathEachTimeItIsShown() {
        TestWindow dialog(nullptr, false);
        // Built on the stack without Forms::create(), so the second creation phase has to be
        // called by hand.
        dialog.FormCreate();
        // The same object is closed twice, by accept() and then by closeForm(). Showing it again
        // must clear the closed state. The refused accept() adds nothing to the count, so closes
        // equals the round number: 1, then 2.
        for (int round = 1; round <= 2; ++round) {
            dialog.show();
            QVERIFY(!dialog.isClosed());
            dialog.allowClose = false;
            dialog.accept();
            QVERIFY(dialog.isVisible());
            dialog.allowClose = true;
            if (round == 1)
                dialog.accept();
            else
                QVERIFY(dialog.closeForm());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(*dialog.closes, round);
        }
    }

    void ownedWindowGoesWithItsOwner() {
        auto* owner = Forms::create<TestWindow>(nullptr);
        QPointer<TestWindow> child = Forms::create<OtherWindow>(owner);
        // The frame is a separate object from the form inside it, so its end is checked on its
        // own.
        QPointer<QMdiSubWindow> childSub = child->mdiSubWindow();
        QVERIFY(owner->closeForm());
        settle();
        QVERIFY(!child);
        QVERIFY(!childSub);
    }

    void registryMakesWindowsByClassName() {
        // The registered name is free text, unrelated to the C++ class name, and is looked up
        // without regard to case.
        QVERIFY(WindowRegistry::registerClass<DerivedWindow>(QStringLiteral("TfrmTeste")));
        QVERIFY(WindowRegistry::isRegistered(QStringLiteral("TFRMTESTE")));
        QVERIFY(WindowRegistry::classNames().contains(QStringLiteral("TfrmTeste")));
        auto* w = qobject_cast<DerivedWindow*>(
            WindowRegistry::create(QStringLiteral("tfrmteste"), nullptr));
        QVERIFY(w);
        QCOMPARE(w->seenInCreate, QStringLiteral("derived"));
        QVERIFY(w->mdiSubWindow());
        QCOMPARE(WindowRegistry::create(QStringLiteral("TfrmNada"), nullptr), nullptr);
        // The registry is reached through static functions and cleanup() does not touch it, so the
        // entry would remain for later tests.
        WindowRegistry::unregisterClass(QStringLiteral("TfrmTeste"));
        QVERIFY(!WindowRegistry::isRegistered(QStringLiteral("TfrmTeste")));
    }

    void hintParts_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortPart");
        QTest::addColumn<QString>("longPart");
        QTest::newRow("both") << "Salvar registro|Consolida a operação"
                              << "Salvar registro"
                              << "Consolida a operação";
        QTest::newRow("no bar") << "Duplo click"
                                << "Duplo click"
                                << "Duplo click";
        QTest::newRow("second bar kept") << "a|b|c"
                                         << "a"
                                         << "b|c";
        // A bar with nothing after it gives an empty long part; it does not fall back to the short
        // one as a hint without a bar does.
        QTest::newRow("empty long") << "a|"
                                    << "a"
                                    << "";
    }
    void hintParts() {
        QFETCH(QString, hint);
        QFETCH(QString, shortPart);
        QFETCH(QString, longPart);
        QCOMPARE(shortHint(hint), shortPart);
        QCOMPARE(longHint(hint), longPart);
        QPushButton button;
        setHint(&button, hint);
        QCOMPARE(button.toolTip(), shortPart);
        QCOMPARE(button.statusTip(), longPart);
        // The whole hint must come back unchanged, though the tips hold it in halves: "Duplo
        // click" must not return as "Duplo click|Duplo click", nor "a|" as "a".
        QCOMPARE(hintOf(&button), hint);
    }

    void hoveringAControlAnnouncesItsHint() {
        auto* w = Forms::create<TestWindow>(nullptr);
        auto* button = new QPushButton(w);
        setHint(button, QStringLiteral("Novo|Limpa os campos"));
        // Created after setHint(), so the spy counts just the changes caused by the two events
        // below.
        QSignalSpy spy(&ApplicationHint::instance(), &ApplicationHint::hintChanged);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(ApplicationHint::instance().hint(), QStringLiteral("Limpa os campos"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QCOMPARE(ApplicationHint::instance().hint(), QString());
        QCOMPARE(spy.count(), 2);  // once each, though the tip travels up to the window
    }
};

QTEST_MAIN(TestFramework)
#include "tst_framework.moc"
