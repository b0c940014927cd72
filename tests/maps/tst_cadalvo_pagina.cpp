// The target register on its real map page in Qt WebEngine (offscreen): a polygon drawn in the
// page is saved, found again by the target search and shown with the same vertices.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <QTemporaryDir>

#include "carto/widgets/GraphicViewport.h"
#include "core/lib/Parametros.h"
#include "db/DemoInstallation.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlvo.h"
#include "maps/targets/UConAlvo.h"
#include "maps/vector/RegistraJanelas.h"
#include "maps/vector/UMapaPonto.h"
#include "maps/web/BrowserPageChannel.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/browser/BrowserView.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/Connection.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WebEngineTestMain.h"

// The page answers through the browser engine, slow when the machine is busy: every wait
// allows 30 s.
#undef QTRY_COMPARE
// Must come after the QtTest include, whose own macro waits 5 s. Events keep running while the
// expression is polled, so the page's answers can arrive.
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

// Each test runs between init() and cleanup(), in the order of declaration, which is what keeps
// demoLook() last. Windows are opened by class name and driven through their own controls. Message
// boxes are answered from a script in boxes_, filled before the click that raises them.
class TestCadAlvoPagina : public kdv::test::PlacesFixture {
    Q_OBJECT

private slots:
    // Runs once, before any test: open() looks windows up by a class name given as text, so the
    // registrations must already be there.
    void initTestCase() {
        kdv::maps::targets::registraJanelas();
        kdv::maps::vector::registraJanelas();
    }
    void init() {
        setUp();
        QStringList direitos;
        // The number is padded to two digits: 1 gives "200017001" and 12 gives "200017012".
        for (int i : {1, 2, 4, 8, 12})
            direitos << QStringLiteral("2000170%1").arg(i, 2, 10, QLatin1Char('0'));
        grant(direitos);
        // The tests choose 'CLIENTE' by its text, so the type has to be stored before the window
        // opens.
        exec(
            QStringLiteral("INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES "
                           "(1, 'CLIENTE', 1)"));
    }
    void cleanup() { tearDown(); }

    void polygonDrawnSavedFoundAndShown() {
        auto* w = open<TfrmCadAlvo>("TfrmCadAlvo", 20);
        QVERIFY(w);
        TframeGoogleMap* f = w->frameGoogleMap1;
        TGoogleMap* mapa = f->GoogleMap1;
        // The polygon is drawn by the page itself, so nothing can be sent to it until the map has
        // loaded.
        QTRY_VERIFY(f->MapaCarregado);
        w->pbNovo->click();
        type(w->edNome, QStringLiteral("CERCA DA PAGINA"));
        choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        choose(w->cbTpOrigem, QStringLiteral("Cidade"));
        choose(w->cbCidade, QStringLiteral("CAMPINAS/SP"));
        f->rbPoligono->click();
        QVERIFY(f->rbPoligono->isChecked());
        // Drawn in the page as an editable polygon: the page announces its end with its centre
        // and size, which the register takes.
        mapa->AdicionaPoligono({{-23.5, -46.6}, {-23.5, -46.5}, {-23.4, -46.6}}, 0xFF0000, 3, 1,
                               true, false);
        // An empty radius reads as 0, so a positive one shows that the page's announcement has
        // arrived. Saving earlier would race with it.
        QTRY_VERIFY(w->edRaio->text().toInt() > 0);
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        checkBoxes();
        // The condition on flPoligono makes a target stored as anything but a polygon yield no
        // value, which reads as 0 and fails the next check.
        const int cd = db_->value(QStringLiteral("SELECT cdAlvo FROM ALVO WHERE dsNomeAlvo = "
                                                 "'CERCA DA PAGINA' AND flPoligono = 1"))
                           .toInt();
        QVERIFY(cd > 0);
        // The order of the vertices is part of the shape, hence nrOrdem. Three rows are expected:
        // the first vertex is not repeated to close the polygon.
        QCOMPARE(rows(QStringLiteral("SELECT vlLat, vlLong FROM ALVOPOLIGONO WHERE cdAlvo = %1 "
                                     "ORDER BY nrOrdem")
                          .arg(cd)),
                 QList<QVariantList>({{-23.5, -46.6}, {-23.5, -46.5}, {-23.4, -46.6}}));
        // The register is empty after saving, so the record checked below can only come from the
        // search.
        QCOMPARE(w->cdSetPri->rowCount(), 0);

        // Found again through the target search, and shown.
        w->pbPesquisa->click();
        // The click hands back no pointer to the search window, so it is picked out of all widgets
        // by type. It stays null if none was opened.
        TfrmConAlvo* pesquisa = nullptr;
        for (QWidget* janela : QApplication::allWidgets())
            if (auto* p = qobject_cast<TfrmConAlvo*>(janela))
                pesquisa = p;
        QVERIFY(pesquisa);
        type(pesquisa->dfNomeAlvo, QStringLiteral("CERCA"));
        pesquisa->pbPesq->click();
        QTRY_COMPARE(pesquisa->DBGrid1->model()->rowCount(), 1);
        pesquisa->pbSel->click();
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("CDALVO")).asInteger(), cd);
        QVERIFY(f->rbPoligono->isChecked());
        // The vertices are read back from the page, not from the register, as "lat lng" pairs
        // joined by semicolons. Drawing is asynchronous, so the question is repeated until the
        // text matches.
        QTRY_COMPARE(mapa->ChamadaSincrona(QStringLiteral(
                         "ResultHost(myPolygon.getLatLngs().map(function (p) { return p.lat + ' ' "
                         "+ p.lng; }).join(';'));")),
                     QStringLiteral("-23.5 -46.6;-23.5 -46.5;-23.4 -46.6"));
        checkBoxes();
    }

    // The operator's look, on the demo installation (KDV_OLHAR names a folder for the
    // pictures): a new circle placed by a click on the offline map, saved, then "Mapa" showing
    // the demo map around it. Last: it leaves "db" on the demo database.
    void demoLook() {
        // Checked before anything is changed, so a run without the variable leaves the connections
        // and parameters alone.
        const QString pasta = qEnvironmentVariable("KDV_OLHAR");
        if (pasta.isEmpty())
            QSKIP("KDV_OLHAR names no folder for the pictures");
        // The demo installation lives in this folder, which is deleted with its contents when the
        // function returns.
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        const QString banco =
            kdv::db::ConnectionData::embedded(dir.filePath(kdv::demo::kPastaDados),
                                              kdv::demo::kBancoDemo + QStringLiteral(".db"))
                .toString();
        // Both connection names are pointed at the same demo database before the window opens and
        // reads from it.
        for (const char* c : {"db", "AdoDbGeral"})
            kdv::db::Connection::named(QLatin1String(c)).setConnectionString(banco);
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"),
                                   dir.filePath(kdv::demo::kPastaMapas));
        QStringList direitos;
        for (int i = 1; i <= 14; ++i)
            direitos << QStringLiteral("2000170%1").arg(i, 2, 10, QLatin1Char('0'));
        grant(direitos);
        area_->resize(1400, 900);
        auto* w = open<TfrmCadAlvo>("TfrmCadAlvo", 20);
        QVERIFY(w);
        TframeGoogleMap* f = w->frameGoogleMap1;
        QTRY_VERIFY(f->MapaCarregado);
        w->pbNovo->click();
        type(w->edNome, QStringLiteral("ALVO DE TESTE"));
        choose(w->cbTipoAlvo, QStringLiteral("CLIENTE"));
        choose(w->cbTpOrigem, QStringLiteral("Cidade"));
        // Setting the index from code does not emit activated(), which Qt reserves for the user's
        // choice, so it is emitted by hand.
        w->cbCidade->setCurrentIndex(0);
        emit w->cbCidade->activated(0);
        type(w->edRaio, QStringLiteral("1000"));
        // Moving the focus away ends the editing of the radius, as when the operator leaves the
        // field.
        w->edNome->setFocus();
        // The cast is unchecked: it holds only while the map's channel is a BrowserPageChannel.
        // The click must go to the view's input widget.
        auto* view = static_cast<kdv::maps::BrowserPageChannel&>(f->GoogleMap1->Canal()).view();
        QWidget* input = view->inputWidget();
        QVERIFY(input);
        // The centre is only meaningful once the widget has been laid out, so its width is awaited
        // too.
        QTRY_VERIFY(input->isVisible() && input->width() > 100);
        QTest::qWait(1000);
        QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
        QTRY_VERIFY(f->PontoMarcado == 1);
        QTest::qWait(1500);
        area_->grab().save(pasta + QStringLiteral("/cadalvo_novo.png"));
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        // value(0) gives an empty value for a missing row, so a failed save ends in cd being 0 and
        // not in an index out of range.
        const int cd = rows(QStringLiteral("SELECT cdAlvo FROM ALVO WHERE dsNomeAlvo = 'ALVO DE "
                                           "TESTE'"))
                           .value(0)
                           .value(0)
                           .toInt();
        QVERIFY(cd > 0);
        w->RecuperaRegistro(cd);
        kdv::test::ScriptedModalRunner modal;
        // Set up before the click on "Mapa", which does not return until the dialog is done. The
        // handler shows the window, takes the picture and supplies the dialog's result.
        modal.expect([&](QDialog& d) {
            d.resize(1000, 700);
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                qWarning("the window was not shown");
            // Waits until no redraw is pending, so the picture has the map in it. A timeout only
            // warns, and the picture is still taken.
            if (auto* m = qobject_cast<kdv::maps::vector::TfrmMapaPonto*>(&d))
                if (!QTest::qWaitFor([m] { return !m->gv->NeedsRedraw(); }))
                    qWarning("the map was not drawn");
            QTest::qWait(500);
            d.grab().save(pasta + QStringLiteral("/cadalvo_mapa.png"));
            d.hide();
            return int(QDialog::Rejected);
        });
        w->btnMapa->click();
        // Proves that the click opened exactly one dialog; without this, a button that did nothing
        // would pass.
        QCOMPARE(modal.ran().size(), 1);
    }
};

KDV_WEBENGINE_TEST_MAIN(TestCadAlvoPagina)
#include "tst_cadalvo_pagina.moc"
