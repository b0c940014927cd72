// The place chooser's refusals as an operator meets them: the box, the chooser left open, and the
// focus on the control the operator has to fill in. Offscreen, on the embedded engine, boxes
// scripted.

#include <QApplication>
#include <QTest>

#include "contingency/UGRDest.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::test::regra::AmbienteRegra;
using kdv::test::regra::settle;
using kdv::ui::MsgButton;

namespace {

// Whether the keyboard focus is on the control (or on the edit inside it).
bool temFoco(const QWidget* controle) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == controle || controle->isAncestorOf(f));
}

}  // namespace

class TestSelecao : public QObject, protected AmbienteRegra {
    Q_OBJECT

private slots:
    void init() {
        preparaAmbiente();
        exec(QStringLiteral("INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL')"));
        exec(
            QStringLiteral("INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (33, 1, "
                           "'RIO DE JANEIRO', 'RJ')"));
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, FLDESATIVARCIDADE) VALUES "
                           "(3304557, 33, 'RIO DE JANEIRO', 0)"));
    }

    void cleanup() { desfazAmbiente(); }

    // A refused confirmation warns, keeps the chooser open and unconfirmed, and puts the focus on
    // what is missing: the country when none is chosen, the state when a city comes without one.
    // The focus starts on the other combo, so a refusal that leaves it or moves it elsewhere shows.
    void recusaFocaOQueFalta_data() {
        QTest::addColumn<QVariant>("pais");
        QTest::addColumn<QVariant>("cid");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("focoInicial");
        QTest::addColumn<QString>("focoFinal");
        QTest::newRow("sem país, foco na cidade")
            << QVariant() << QVariant() << QStringLiteral("Pais não foi selecionado") << "cmbCidade"
            << "cmbPais";
        QTest::newRow("sem país, foco no estado")
            << QVariant() << QVariant() << QStringLiteral("Pais não foi selecionado") << "cmbEstado"
            << "cmbPais";
        QTest::newRow("cidade sem estado, foco na cidade")
            << QVariant(1) << QVariant(3304557)
            << QStringLiteral("Estado/Provincia não foi selecionado") << "cmbCidade"
            << "cmbEstado";
        QTest::newRow("cidade sem estado, foco no país")
            << QVariant(1) << QVariant(3304557)
            << QStringLiteral("Estado/Provincia não foi selecionado") << "cmbPais"
            << "cmbEstado";
    }
    void recusaFocaOQueFalta() {
        QFETCH(QVariant, pais);
        QFETCH(QVariant, cid);
        QFETCH(QString, aviso);
        QFETCH(QString, focoInicial);
        QFETCH(QString, focoFinal);
        TfrmGRDest d;
        d.Inicializa();
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.cmbPais->setKeyValue(pais);
        d.cmbEstado->setKeyValue(QVariant());
        if (cid.isValid())
            d.cmbCidade->setKeyValue(cid);
        QCOMPARE(d.cmbCidade->keyValue().isNull(), cid.isNull());
        auto* inicial = d.findChild<QWidget*>(focoInicial);
        auto* final_ = d.findChild<QWidget*>(focoFinal);
        QVERIFY(inicial && final_);
        inicial->setFocus(Qt::OtherFocusReason);
        settle();
        QVERIFY(temFoco(inicial));
        caixas_->answer(MsgButton::Ok, {.text = aviso,
                                        .icon = kdv::ui::MsgIcon::Warning,
                                        .caption = QStringLiteral("Aviso"),
                                        .buttons = MsgButton::Ok});
        d.btnConfirma->click();
        settle();
        confereCaixas();
        QVERIFY(!d.Confirmou);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY2(temFoco(final_),
                 qPrintable(QStringLiteral("focus on %1")
                                .arg(QApplication::focusWidget()
                                         ? QApplication::focusWidget()->objectName()
                                         : QStringLiteral("nothing"))));
    }
};

QTEST_MAIN(TestSelecao)
#include "tst_selecao.moc"
