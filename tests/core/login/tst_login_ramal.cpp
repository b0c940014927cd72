// The extension the monitoring module asks at login: required by the operator's own flag or by
// the group's, each on its own, a NULL flag counting as 0.

#include <QtTest>

#include "core/login/ULoginM1.h"
#include "platform/controls/DBEdit.h"
#include "tests/core/login/LoginInstallation.h"

using kdv::test::LoginInstallation;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

class TestLoginRamal : public QObject {
    Q_OBJECT
private slots:
    // The flags are kept as text because the test body pastes them into SQL unquoted, which lets a
    // row hold NULL beside 0, 1 and 2.
    void eitherFlagRequiresTheExtension_data() {
        QTest::addColumn<QString>("operador");  // OP.FLRAMALLOGIN
        QTest::addColumn<QString>("grupo");     // grupousuario.FLRAMALLOGIN
        QTest::addColumn<bool>("exige");
        QTest::newRow("operator's flag alone") << "1"
                                               << "0" << true;
        QTest::newRow("group's flag alone") << "0"
                                            << "1" << true;
        QTest::newRow("both flags") << "1"
                                    << "1" << true;
        QTest::newRow("neither") << "0"
                                 << "0" << false;
        QTest::newRow("operator's flag null, group's set") << "NULL"
                                                           << "1" << true;
        QTest::newRow("operator's flag set, group's null") << "1"
                                                           << "NULL" << true;
        QTest::newRow("both null") << "NULL"
                                   << "NULL" << false;
        // Being non-zero is not enough to require the extension: 2 with the other flag at 0 leaves
        // the field hidden, so only 1 counts as set.
        QTest::newRow("operator's flag 2") << "2"
                                           << "0" << false;
        QTest::newRow("group's flag 2") << "0"
                                        << "2" << false;
    }
    void eitherFlagRequiresTheExtension() {
        QFETCH(QString, operador);
        QFETCH(QString, grupo);
        QFETCH(bool, exige);
        LoginInstallation f(QStringLiteral("Brasmel.exe"));
        // No WHERE clause: all groups get the flag, so the result does not depend on which group
        // the operator belongs to.
        f.exec(QStringLiteral("UPDATE grupousuario SET FLRAMALLOGIN = ") + grupo);
        // NRRAMAL is emptied so that no stored extension can stand in for the one the operator
        // must type.
        f.exec(QStringLiteral("UPDATE OP SET NRRAMAL = NULL, FLRAMALLOGIN = ") + operador +
               QStringLiteral(" WHERE CDOP = 1"));
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        w->dfNomeAcesso->setFocus();
        QTest::keyClicks(w->dfNomeAcesso, QStringLiteral("demo"));
        QTest::keyClick(w->dfNomeAcesso, Qt::Key_Tab);
        // The extension field must already be settled once Tab leaves the access name, before a
        // password is typed. isHidden() reads the field's own hidden state, whatever its parents
        // show.
        QCOMPARE(w->edtRamal->isHidden(), !exige);
        QTest::keyClicks(w->dfSenha, QStringLiteral("demo@123"));
        QTest::keyClick(w->dfSenha, Qt::Key_Tab);

        // The answer is queued before the click because the box comes up while the click is
        // handled. The extension is left blank on purpose, so a required one must end in the
        // warning.
        if (exige)
            f.messages.answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{.text = QStringLiteral("'Ramal' campo Obrigatório!"),
                                       .icon = MsgIcon::Warning,
                                       .caption = QStringLiteral("Aviso")});
        else
            f.messages.answer(MsgButton::Ok, QStringLiteral("A partir deste momento todos os seus "
                                                            "acessos estarão sendo monitorados."));
        w->pbOK->click();
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        // An answer still pending would mean the expected box never appeared.
        QCOMPARE(f.messages.pending(), 0);
        // With the extension blank, login goes through exactly when it was not required.
        QCOMPARE(w->LoginEfetuado, !exige);
        if (exige)
            QCOMPARE(QApplication::focusWidget(), w->edtRamal);
    }
};

QTEST_MAIN(TestLoginRamal)
#include "tst_login_ramal.moc"
