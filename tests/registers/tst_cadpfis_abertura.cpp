// The person register as its openers bring it up, on the demo installation: F2, the menu and
// the "pf" macro of the main window, and the two ways of the trip windows, which know the
// window only by its class name.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MPrincPas.h"
#include "core/lib/Parametros.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WindowRegistry.h"
#include "registers/RegistraJanelas.h"
#include "registers/UCadPFis.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv;
using forms::WindowRegistry;

class TestCadPFisAbertura : public test::PessoaFixture {
    Q_OBJECT

    QTemporaryDir runtime_;
    std::unique_ptr<TfrmModPrincPas> principal_;

    QStringList janelas() const {
        QStringList nomes;
        for (QWidget* w : principal_->mdiArea()->findChildren<TfrmCadPFis*>())
            nomes << w->objectName();
        nomes.sort();
        return nomes;
    }
    TfrmCadPFis* janela(const QString& nome) const {
        return qobject_cast<TfrmCadPFis*>(forms::MdiHost::current()->findByName(nome));
    }

private slots:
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
        principal_.reset();
        WindowRegistry::unregisterClass(QStringLiteral("TfrmCadPFis"));
        termina();
    }

    void f2DuasVezesUmaJanela() {
        QVERIFY(principal_->actCadPF->isEnabled());
        principal_->actCadPF->trigger();
        principal_->actCadPF->trigger();
        assenta();
        QCOMPARE(janelas(), QStringList{"frmCadPFis"});
        TfrmCadPFis* w = janela(QStringLiteral("frmCadPFis"));
        QCOMPARE(w->CodModulo, TfrmModPrincPas::CodModulo);
        QVERIFY(w->isMdiChild());
        QCOMPARE(w->pg->currentWidget(), w->tbDocs);
    }

    // The menu always makes another window and its item stays disabled while that one is open,
    // also when the frame updates its actions.
    void menuAbreOutraJanela() {
        principal_->actCadPF->trigger();
        principal_->mnPerfilProfissional->trigger();
        assenta();
        QCOMPARE(janelas(), (QStringList{"frmCadPFis", "frmCadPFis_1"}));
        TfrmCadPFis* outra = janela(QStringLiteral("frmCadPFis_1"));
        QCOMPARE(outra->MenuChamador.data(), principal_->mnPerfilProfissional);
        QCOMPARE(outra->MenuJanela.data(), principal_->mnJanela);
        QVERIFY(!principal_->mnPerfilProfissional->isEnabled());
        principal_->AtualizaAcoes();
        QVERIFY(!principal_->mnPerfilProfissional->isEnabled());
        outra->pbRetorna->click();
        assenta();
        QVERIFY(principal_->mnPerfilProfissional->isEnabled());
        QCOMPARE(janelas(), QStringList{"frmCadPFis"});
    }

    // pf(n) shows demo person n on "Documentos", in the open window.
    void macroPfCarregaAPessoa() {
        principal_->actCadPF->trigger();
        TfrmCadPFis* w = janela(QStringLiteral("frmCadPFis"));
        w->pg->setCurrentWidget(w->tbEndereco);
        QCOMPARE(principal_->ddeKorvidExecuteMacro(QStringLiteral("pf(10)")), QStringLiteral("OK"));
        assenta();
        QCOMPARE(janelas(), QStringList{"frmCadPFis"});
        QCOMPARE(w->codigoPessoa(), 10);
        QCOMPARE(w->FlModo, QLatin1Char('C'));
        QCOMPARE(w->dfCPF->text(), QStringLiteral("13579246828"));
        QCOMPARE(w->qPF->fieldByName("dsPai").asString(), QStringLiteral("SÉRGIO MARTINS"));
        QCOMPARE(w->pg->currentWidget(), w->tbDocs);
        principal_->resize(1100, 800);
        for (int i = 0; i < w->pg->count(); ++i) {
            w->pg->setCurrentIndex(i);
            assenta();
            test::foto(*principal_, QStringLiteral("cadpfis_%1").arg(i));
        }
        principal_->ddeKorvidExecuteMacro(QStringLiteral("pf(3)"));
        assenta();
        QCOMPARE(w->codigoPessoa(), 3);
    }

    // The route viewer: a modal window of its own (not an MDI child), 910 by 625, its research
    // page disabled, the driver's code and then the CPF exit; run through the modal runner.
    void comoOVisualizadorDeRota() {
        test::ScriptedModalRunner modal;
        forms::Form* w = WindowRegistry::create(QStringLiteral("TfrmCadPFis"), principal_.get(),
                                                {.modal = true});
        QVERIFY(w);
        QVERIFY(!w->isMdiChild());
        QVERIFY(!w->mdiSubWindow());
        QVERIFY(!w->isVisible());
        w->resize(910, 625);
        w->setProperty("FlModo", QStringLiteral("C"));
        w->setProperty("CdPFJConsulta", 7);
        QVERIFY(QMetaObject::invokeMethod(w, "Inicializa"));
        auto* pg = w->findChild<QTabWidget*>(QStringLiteral("pg"));
        auto* pesquisa = w->findChild<QWidget*>(QStringLiteral("tbPesq"));
        pg->setTabEnabled(pg->indexOf(pesquisa), false);
        bool aceito = false;
        QVERIFY(QMetaObject::invokeMethod(w, "dfCPFExit", Q_RETURN_ARG(bool, aceito)));
        QVERIFY(aceito);
        QString visto;
        modal.expect([&visto](QDialog& d) {
            auto* p = qobject_cast<TfrmCadPFis*>(&d);
            visto = QStringLiteral("%1 %2x%3 %4")
                        .arg(p->codigoPessoa())
                        .arg(p->width())
                        .arg(p->height())
                        .arg(p->pg->isTabEnabled(p->pg->indexOf(p->tbPesq)) ? "sim" : "não");
            p->FormActivate();  // a modal register is never maximised
            return p->isMaximized() ? 1 : 0;
        });
        QCOMPARE(ui::ModalRunner::current().run(*w), 0);
        QCOMPARE(visto, QStringLiteral("7 910x625 não"));
        QCOMPARE(modal.ran(), QStringList{"frmCadPFis"});
        QVERIFY(janelas().isEmpty());
        delete w;
    }

    // The trip consult: a new MDI child without an owner, the code of the driver's CPF, then
    // the CPF exit.
    void comoAConsultaDeViagem() {
        forms::Form* w = WindowRegistry::create(QStringLiteral("TfrmCadPFis"), nullptr);
        QVERIFY(w);
        QVERIFY(w->isMdiChild());
        w->setProperty("FlModo", QStringLiteral("C"));
        w->setProperty("CdPFJConsulta", 4);
        QMetaObject::invokeMethod(w, "Inicializa");
        QMetaObject::invokeMethod(w, "dfCPFExit");
        assenta();
        auto* p = qobject_cast<TfrmCadPFis*>(w);
        QCOMPARE(p->codigoPessoa(), 4);
        QCOMPARE(p->dfCPF->text(), QStringLiteral("45678912364"));
        QCOMPARE(janelas(), QStringList{"frmCadPFis"});
        // Asked for a modal form, a class registered without one makes nothing.
        WindowRegistry::registerClass<TfrmCadPFis>(QStringLiteral("TfrmSemModal"));
        QVERIFY(!WindowRegistry::create(QStringLiteral("TfrmSemModal"), nullptr, {.modal = true}));
        WindowRegistry::unregisterClass(QStringLiteral("TfrmSemModal"));
    }
};

QTEST_MAIN(TestCadPFisAbertura)
#include "tst_cadpfis_abertura.moc"
