// The vehicle register as the main window opens it, on the demo installation: F3, the menu and
// the "veic" and "prop" macros.

#include <QAction>
#include <QMdiArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MPrincPas.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WindowRegistry.h"
#include "registers/RegistraJanelas.h"
#include "registers/UCadVeic.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/Foto.h"

using namespace kdv;
using forms::WindowRegistry;

// Drives the vehicle register through the main window's actions and macro entry point, then checks
// which register windows exist and what they show. Each test starts with the fixture, the window
// registrations and a new main window, and cleanup() takes them down in reverse. Windows are told
// apart by object name, so a test first compares the list from janelas() and then fetches one with
// janela(). assenta() runs between an opening step and its checks.
class TestCadVeicAbertura : public test::PessoaFixture {
    Q_OBJECT

    QTemporaryDir runtime_;
    std::unique_ptr<TfrmModPrincPas> principal_;

    QStringList janelas() const {
        QStringList nomes;
        for (QWidget* w : principal_->mdiArea()->findChildren<TfrmCadVeic*>())
            nomes << w->objectName();
        // Sorted so that the comparisons don't depend on child order; "frmCadVeic" comes before
        // "frmCadVeic_1".
        nomes.sort();
        return nomes;
    }
    // The cast gives null for a window of another class, and callers use the result directly, so
    // confirm the name with janelas() first.
    TfrmCadVeic* janela(const QString& nome) const {
        return qobject_cast<TfrmCadVeic*>(forms::MdiHost::current()->findByName(nome));
    }

private slots:
    // Runs once, before the first init(), so every main window built here sees the temporary
    // directory.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit()); }

    void init() {
        inicia();
        area_.reset();
        registers::registraJanelas();
        principal_ = std::make_unique<TfrmModPrincPas>();
        principal_->show();
        principal_->AtualizaAcoes();
    }
    void cleanup() {
        // The main window goes first, while its window classes are still registered and the
        // fixture is still up.
        principal_.reset();
        WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPFis"));
        WindowRegistry::unregisterClass(QStringLiteral("TfrmCadVeic"));
        termina();
    }

    // F3 twice gives one window; the menu another one.
    void f3UmaJanelaMenuOutra() {
        QVERIFY(principal_->actCadVeic->isEnabled());
        principal_->actCadVeic->trigger();
        principal_->actCadVeic->trigger();
        assenta();
        QCOMPARE(janelas(), QStringList{"frmCadVeic"});
        TfrmCadVeic* w = janela(QStringLiteral("frmCadVeic"));
        QVERIFY(w->isMdiChild());
        QCOMPARE(w->CodModulo, TfrmModPrincPas::CodModulo);
        QCOMPARE(w->pg->currentWidget(), w->tbVeiculo);
        principal_->mnVeiculo->trigger();
        assenta();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(janelas(), (QStringList{"frmCadVeic", "frmCadVeic_1"}));
    }

    // veic(n) shows vehicle n on "Veículo"; prop(n) on "Proprietário", in the open window.
    void macros() {
        QCOMPARE(principal_->ddeKorvidExecuteMacro(QStringLiteral("veic(7)")),
                 QStringLiteral("OK"));
        assenta();
        QCOMPARE(janelas(), QStringList{"frmCadVeic"});
        TfrmCadVeic* w = janela(QStringLiteral("frmCadVeic"));
        QCOMPARE(w->codigoVeiculo(), 7);
        QCOMPARE(w->FlModo, QLatin1Char('C'));
        QCOMPARE(w->dfPlaca->text(), QStringLiteral("QRS9012"));
        QCOMPARE(w->pg->currentWidget(), w->tbVeiculo);
        // The argument is a vehicle number, not an owner's: prop(1) loads vehicle 1, whose owner
        // is person 3.
        QCOMPARE(principal_->ddeKorvidExecuteMacro(QStringLiteral("prop(1)")),
                 QStringLiteral("OK"));
        assenta();
        QCOMPARE(janelas(), QStringList{"frmCadVeic"});
        QCOMPARE(w->codigoVeiculo(), 1);
        QCOMPARE(w->codigoProprietario(), 3);
        QCOMPARE(w->pg->currentWidget(), w->tbProprietario);
        principal_->resize(1100, 800);
        // Each page is shown and settled before its picture, which is named by page index from
        // cadveic_0.
        for (int i = 0; i < w->pg->count(); ++i) {
            w->pg->setCurrentIndex(i);
            assenta();
            test::foto(*principal_, QStringLiteral("cadveic_%1").arg(i));
        }
    }
};

QTEST_MAIN(TestCadVeicAbertura)
#include "tst_cadveic_abertura.moc"
