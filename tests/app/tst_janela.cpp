// The window tool's work: a window that only a sibling module opens, made by its class name on
// a fresh demo installation after the hand-over, its fields set, `Inicializa` run, shown; and
// the reason given for an unknown class, a field the window does not publish or a bad value.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/AbreJanela.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "app/Repasse.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/forms/PublishedFields.h"
#include "tests/core/login/LoginInstallation.h"

using kdv::app::CampoJanela;

namespace {

// Stops the whole run on a bad argument, because here it would be a mistake in the test itself.
// Only `arguments` expects a refusal, so it calls `leCampos` directly.
QList<CampoJanela> campos(const QStringList& argumentos) {
    QList<CampoJanela> lidos;
    QString erro;
    if (!kdv::app::leCampos(argumentos, &lidos, &erro))
        qFatal("%s", qPrintable(erro));
    return lidos;
}

// Hidden windows count too, since `topLevelWidgets` also lists windows that were made and not
// shown. `inherits` goes by class name, so the class needs no header here.
int janelasDaClasse(const char* classe) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->inherits(classe) ? 1 : 0;
    return n;
}

}  // namespace

class TestJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::LoginInstallation> inst_;

private slots:
    // The order matters: the window classes are registered and the operator handed over before the
    // rights are read. All tests share this one installation.
    void initTestCase() {
        inst_ = std::make_unique<kdv::test::LoginInstallation>();
        kdv::app::registraJanelasSubsistemas();
        QVERIFY(kdv::app::acceptHandOver(QStringLiteral("1"), QStringLiteral("DEMO")));
        QVERIFY(kdv::CarregaDireitosAcesso(QStringLiteral("1"), QString()));
    }
    // Runs after each test and each data row. Windows held by a `unique_ptr` are gone by then, so
    // this removes only the forms that are still open.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kdv::forms::Form"))
                delete w;
    }
    // Comes after the last `cleanup`, so no form is left open when the installation goes.
    void cleanupTestCase() { inst_.reset(); }

    // The customer window as the customer module opens it on customer 101.
    void customerWindowOf101() {
        QString erro;
        // The caller owns the window it gets back. The `unique_ptr` deletes it even when a failed
        // check returns early.
        std::unique_ptr<QWidget> w(
            kdv::app::abreJanela(QStringLiteral("TfrmCadCliente"),
                                 campos({"FlModo=C", "CdCliConsulta=101", "CodModulo=20"}), &erro));
        QVERIFY2(w, qPrintable(erro));
        QVERIFY(w->inherits("TfrmCadCliente"));
        QVERIFY(w->isVisible());
        // Read back from the window itself: the arguments were text, and "101" must have become
        // the number 101 in the field.
        QCOMPARE(kdv::forms::windowField(w.get(), "FlModo").toString(), QStringLiteral("C"));
        QCOMPARE(kdv::forms::windowField(w.get(), "CdCliConsulta").toInt(), 101);
        QCOMPARE(kdv::forms::windowField(w.get(), "CodModulo").toInt(), 20);
        // Inicializa read the customer and applied the rights of module 20
        auto* nome = w->findChild<QLineEdit*>(QStringLiteral("dfNome"));
        QVERIFY(nome);
        QCOMPARE(nome->text(), QStringLiteral("ALIMENTOS BOA MESA S.A."));
        auto* novo = w->findChild<QPushButton*>(QStringLiteral("pbNovo"));
        // `isHidden` asks about the button alone, while `isVisible` would also be false if a
        // parent, such as a page, were not showing.
        QVERIFY(novo && !novo->isHidden());
        QCOMPARE(inst_->messages.unexpected(), QStringList());
    }

    // A class without `Inicializa` is made, filled and shown all the same.
    void windowWithoutInicializa() {
        QString erro;
        std::unique_ptr<QWidget> w(
            kdv::app::abreJanela(QStringLiteral("TfrmMapaPonto"), {}, &erro));
        QVERIFY2(w, qPrintable(erro));
        QVERIFY(w->isVisible());
    }

    // A window its opener loads by another method: that method, not `Inicializa`.
    void methodCalledByName() {
        QString erro;
        // `CarregaRegra` builds both texts from the fields, so they must be set before it runs:
        // 102 and the name give "102 - DISTRIBUIDORA HORIZONTE LTDA".
        std::unique_ptr<QWidget> w(kdv::app::abreJanela(
            QStringLiteral("TFrmAreaRiscoConting"),
            campos({"CdCliente=102", "NomeCliente=DISTRIBUIDORA HORIZONTE LTDA",
                    "CdGerRiscoCli=204", "NomeRegra=ALTO VALOR COM ESCOLTA"}),
            &erro, {QStringLiteral("CarregaRegra")}));
        QVERIFY2(w, qPrintable(erro));
        QVERIFY(w->isVisible());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("edtCliente"))->text(),
                 QStringLiteral("102 - DISTRIBUIDORA HORIZONTE LTDA"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("edtRegra"))->text(),
                 QStringLiteral("204 - ALTO VALOR COM ESCOLTA"));

        // The first method exists and the second does not. One missing name in the list is enough
        // for a null result, and the reason names that method.
        QVERIFY(!kdv::app::abreJanela(QStringLiteral("TFrmAreaRiscoConting"),
                                      campos({"CdCliente=102"}), &erro,
                                      {QStringLiteral("CarregaRegra"), QStringLiteral("Carrega")}));
        QCOMPARE(erro,
                 QStringLiteral("A janela \"TFrmAreaRiscoConting\" não tem o método \"Carrega\"."));
    }

    void refused_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("unknown class")
            << "TfrmNaoExiste" << QStringList{"CodModulo=20"}
            << "A classe de janela \"TfrmNaoExiste\" não está registrada.";
        // `CodModulo` is accepted, so the refusal comes from the second field. `CdCliente` is a
        // field of `TFrmAreaRiscoConting`, which shows that the names are checked for each class.
        QTest::newRow("field not published")
            << "TfrmCadCliente" << QStringList{"CodModulo=20", "CdCliente=101"}
            << "A janela \"TfrmCadCliente\" não publica o campo \"CdCliente\".";
        // Every widget has a `windowTitle` property, so a plain property lookup would find it.
        // Only the fields published by the window count.
        QTest::newRow("Qt's own property")
            << "TfrmCadCliente" << QStringList{"windowTitle=X"}
            << "A janela \"TfrmCadCliente\" não publica o campo \"windowTitle\".";
        // A value that merely starts with digits is refused whole and not read as 10.
        QTest::newRow("not a number")
            << "TfrmCadCliente" << QStringList{"CdCliConsulta=10a"}
            << "O campo \"CdCliConsulta\" da janela \"TfrmCadCliente\" não aceita o valor "
               "\"10a\" (int).";
    }
    // Refused: the reason names what is wrong, and no window is left behind.
    void refused() {
        QFETCH(QString, classe);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        // Counted before and after, so that only a window left by this call makes a difference.
        const int antes = janelasDaClasse("TfrmCadCliente");
        QString erro;
        QWidget* w = kdv::app::abreJanela(classe, campos(argumentos), &erro);
        QVERIFY(!w);
        QCOMPARE(erro, motivo);
        // A window given up with `deleteLater` still exists until its deferred delete is
        // delivered. Without this line it would be counted as left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(janelasDaClasse("TfrmCadCliente"), antes);
    }

    void arguments_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        // The first argument is well formed, so this row also shows that one bad argument refuses
        // the whole list.
        QTest::newRow("no equals sign")
            << QStringList{"CodModulo=20", "CdCliConsulta"}
            << "Argumento \"CdCliConsulta\" não está na forma campo=valor.";
        QTest::newRow("no name") << QStringList{"=101"}
                                 << "Argumento \"=101\" não está na forma campo=valor.";
    }
    void arguments() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        QList<CampoJanela> lidos;
        QString erro;
        QVERIFY(!kdv::app::leCampos(argumentos, &lidos, &erro));
        QCOMPARE(erro, motivo);
    }

    // A value may hold "=": only the first one separates the name.
    void valueWithEqualsSign() {
        // "FlModo=C=D" splits into "FlModo" and "C=D". The space in " 30" must stay, as values are
        // not trimmed.
        const QList<CampoJanela> lidos = campos({"FlModo=C=D", "CodModulo= 30"});
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].nome, QByteArray("FlModo"));
        QCOMPARE(lidos[0].valor, QStringLiteral("C=D"));
        QCOMPARE(lidos[1].valor, QStringLiteral(" 30"));
    }
};

QTEST_MAIN(TestJanela)
#include "tst_janela.moc"
