// The route viewer in the real browser on the demo's placeholder page: the browser is created
// on the program's clock, the page loads the address and lists the keys it received, never the
// token.

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "db/DemoInstallation.h"
#include "platform/browser/BrowserView.h"
#include "platform/browser/DocumentBrowser.h"
#include "platform/forms/Forms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WebEngineTestMain.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

using namespace kdv;

// Drives the viewer from a trip's address to the rendered page: a temporary demo installation
// supplies the page, the window loads the address, and a script reads back what the page shows.
class TestRotaPagina : public QObject {
    Q_OBJECT

private slots:
    void placeholderPageShowsTheKeys() {
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(demo::ensureDemoInstallation(pasta.path(), pasta.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        test::ScriptedMessages caixas;
        // Declared before the window, so it is destroyed after it; the window is handed a pointer
        // to it.
        TViagem viagem;
        viagem.url = QUrl::fromLocalFile(pasta.filePath("Dados/rota.html")).toString() +
                     "?cdCli=101&cdMonit=2001&nrPlaca=ABC1D23&cdViag=602&cripto=9F3A77C0DE";
        std::unique_ptr<TFrmVisualRotasNew> w(forms::Forms::create<TFrmVisualRotasNew>(nullptr));
        w->CarregaViagem(&viagem);
        w->resize(1170, 597);
        w->show();
        // The browser comes up asynchronously, so the test waits for it before looking for its
        // view.
        QTRY_VERIFY_WITH_TIMEOUT(w->ChromiumWindow1()->initialized(), 5000);
        QVERIFY(!w->pnlCarregando->isVisible());
        auto* view = w->ChromiumWindow1()->widget()->findChild<browser::BrowserView*>();
        QVERIFY(view);
        QString texto;
        connect(view, &browser::BrowserView::statusTextChanged, this,
                [&texto](const QString& t) { texto = t; });
        // The script copies the list into window.status, which reaches the test through
        // statusTextChanged. It is run again until the page has loaded and the text has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(
            view->runScriptAndWait("if (document.readyState === 'complete') window.status = "
                                   "document.getElementById('chaves').innerText;",
                                   5000)
                    .ok() &&
                !texto.isEmpty(),
            20000);
        // A tab separates key and value as the page shows them, so each pair is matched together.
        for (const char* par : {"cdCli\t101", "cdMonit\t2001", "nrPlaca\tABC1D23", "cdViag\t602"})
            QVERIFY2(texto.contains(QLatin1String(par)), qPrintable(texto));
        QVERIFY(!texto.contains("9F3A77C0DE"));
        // A message box during the load would be recorded here and fail the test.
        QCOMPARE(caixas.texts(), QStringList());
    }
};

KDV_WEBENGINE_TEST_MAIN(TestRotaPagina)
#include "tst_rota_pagina.moc"
