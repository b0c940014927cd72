// A window run modally that shows a web page keeps the windows behind it out of reach: the
// browser arrives after the window is up, and the frame must still take no click once a box
// opened over the page has closed. Run on a real display (the window system's surface of the
// window is what the browser changes).

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/base/MessageService.h"
#include "platform/browser/BrowserView.h"
#include "platform/browser/DocumentBrowser.h"
#include "tests/support/WebEngineTestMain.h"

using namespace kdv;

namespace {

// Runs `act` once a modal window other than `besides` is up.
void whenModal(QWidget* besides, std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, besides, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != besides && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start(10);
}

}  // namespace

class TestBrowserModal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installQtDialogs(); }

    void frameStaysBlockedUnderAPageWindow() {
        QWidget frame;
        auto* button = new QPushButton(QStringLiteral("Retornar"), &frame);
        button->setGeometry(10, 10, 120, 30);
        frame.resize(500, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        const auto clickFrame = [&] {
            QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, QPoint(60, 25));
        };

        QDialog page(&frame);
        page.resize(400, 300);
        auto* layout = new QVBoxLayout(&page);
        std::unique_ptr<browser::DocumentBrowser> doc = browser::DocumentBrowser::create(&page, {});
        layout->addWidget(doc->widget());

        int beforeBox = -1, afterBox = -1;
        bool pageShown = false;
        whenModal(nullptr, [&](QWidget* w) {
            // the browser is made once the window is up, as the route window's clock does it
            QVERIFY(doc->createBrowser());
            doc->load(QUrl(QStringLiteral("about:blank")));
            auto* view = doc->widget()->findChild<browser::BrowserView*>();
            pageShown = QTest::qWaitFor([view] { return view && view->inputWidget(); }, 20000);
            QTest::qWait(200);
            clickFrame();
            beforeBox = clicks;
            whenModal(w, [](QWidget* box) { static_cast<QDialog*>(box)->accept(); });
            QDialog box(w);
            ui::ModalRunner::current().run(box);
            clickFrame();
            afterBox = clicks;
            static_cast<QDialog*>(w)->accept();
        });
        ui::ModalRunner::current().run(page);
        QVERIFY(pageShown);
        QCOMPARE(beforeBox, 0);
        QCOMPARE(afterBox, 0);
        clickFrame();
        QCOMPARE(clicks, 1);
    }
};

KDV_WEBENGINE_TEST_MAIN(TestBrowserModal)
#include "tst_browser_modal.moc"
