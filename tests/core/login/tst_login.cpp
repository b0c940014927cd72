/*
 * Drives the login window through its whole life: choosing a domain, logging in or being refused,
 * changing a password and ending the program. Most tests build their own temporary installation,
 * prepare rows or files, open the window, act as the operator and then check session values,
 * files, database rows and focus. Replies to message boxes are queued before the action that opens
 * them, since a box is answered while that action is still running. The order domain, name,
 * password is fixed, because each step enables the next. Two pure mappings, from the executable
 * name, are checked by table.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QStringListModel>
#include <QtTest>

#include "core/data/EncerraAplicacao.h"
#include "core/lib/Parametros.h"
#include "core/lib/UCript.h"
#include "core/login/ConexaoDominio.h"
#include "core/login/ULoginM1.h"
#include "core/login/USenha.h"
#include "platform/controls/DBEdit.h"
#include "platform/db/Connection.h"
#include "tests/core/login/LoginInstallation.h"

using kdv::test::LoginInstallation;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Text of the box shown by a successful login. A test that expects to get in queues an Ok for it
// first; otherwise it would appear among the unexpected boxes.
const QString kMonitorados =
    QStringLiteral("A partir deste momento todos os seus acessos estarão sendo monitorados.");
const QString kDominioDemo = QStringLiteral("DEMONSTRAÇÃO");

// Returns the paths of files under dir, subfolders included, that contain the exact bytes, in that
// letter case. Files ending in ".db" are left out because the operator table itself holds the
// password. A file that cannot be opened is skipped silently, so an empty list covers just the
// readable files.
QStringList filesHolding(const QString& dir, const QByteArray& text) {
    QStringList found;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.fileName().endsWith(QLatin1String(".db")) && file.open(QIODevice::ReadOnly) &&
            file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

// Keys typed as the window system delivers them: to the window, for its focus or open popup.
void typeInto(QWindow* window, const QString& text) {
    // toLatin1() turns a character outside Latin-1 into a null one, so callers must keep to text
    // that Latin-1 can hold.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// A fresh Parametros object still sees what the login stored, as the store is shared between
// instances. A key that was not set reads as an empty string.
QString session(const char* key) {
    return kdv::Parametros().value(QLatin1String(key));
}

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesBothFilesAndTheNextStartUsesThem() {
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        QCOMPARE(w->windowTitle(), QStringLiteral("Login do Aplicativo"));
        QCOMPARE(w->cmbDominios->count(), 1);
        // The single domain is listed but not chosen: with no "Dominio.txt" yet there is no last
        // domain to apply, so the name stays disabled.
        QCOMPARE(w->cmbDominios->currentIndex(), -1);
        QVERIFY(!w->dfNomeAcesso->isEnabled());
        QVERIFY(!w->pbMudaSenha->isEnabled());
        QVERIFY(w->listaLogins->model()->rowCount() == 0);

        LoginInstallation::chooseDomain(w);
        QVERIFY(w->DominioPronto);
        QVERIFY(w->dfNomeAcesso->isEnabled());
        QVERIFY(w->pbMudaSenha->isEnabled());
        QVERIFY(!w->dfSenha->isEnabled());  // until a name is typed
        f.messages.answer(MsgButton::Ok, kMonitorados);
        LoginInstallation::logIn(w, QStringLiteral("demo"), QStringLiteral("demo@123"));

        QVERIFY(w->LoginEfetuado);
        QVERIFY(w->isClosed());
        QCOMPARE(f.messages.shown().first().caption, QStringLiteral("Aviso de Segurança"));
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        // Session values come from the operator's row and the chosen domain. The name was typed in
        // small letters and is kept in capitals, which is also how "Logins.txt" gets it below.
        QCOMPARE(session("CODUSR"), QStringLiteral("1"));
        QCOMPARE(session("NOMEUSR"), QStringLiteral("DEMO"));
        QCOMPARE(session("NOMEOP"), QStringLiteral("OPERADOR DE DEMONSTRAÇÃO"));
        QCOMPARE(session("FLADMINISTRADOR"), QStringLiteral("0"));
        QCOMPARE(session("FLBASECLIENTE"), QStringLiteral("0"));
        QCOMPARE(session("ACESSOPORDOMINIO"), kDominioDemo);
        // every connection of the program now reaches the domain's database
        for (const char* name : {"db", "AdoDbGeral"})
            QCOMPARE(kdv::db::Connection::named(QLatin1String(name))
                         .execute(QStringLiteral("SELECT DSNOMEACESSO FROM OP WHERE CDOP = 1"))
                         .resultSets.first()
                         .rows.first()
                         .first()
                         .toString(),
                     QStringLiteral("DEMO"));
        QCOMPARE(f.inst.read(QStringLiteral("Logins.txt")), QByteArray("DEMO\r\n"));
        QCOMPARE(f.inst.read(QStringLiteral("Dominio.txt")), kDominioDemo.toUtf8() + "\r\n");
        // The password is searched for in capitals, the form in which the field holds it. Finding
        // it in a file would mean that login wrote it beside the remembered name.
        QCOMPARE(filesHolding(f.inst.dir(), "DEMO@123"), QStringList());

        // the next start applies the last domain and offers the name
        TfrmLogin* next = f.openLogin();
        // openLogin() has destroyed the first window, so w must not be used from here on. The new
        // window picks its domain from "Dominio.txt" and its name list from "Logins.txt", both
        // written by the login above.
        QCOMPARE(next->cmbDominios->currentText(), kDominioDemo);
        QVERIFY(next->DominioPronto);
        QVERIFY(next->dfNomeAcesso->isEnabled());
        // The cast is unchecked and holds as long as the completer is fed by a QStringListModel.
        QCOMPARE(static_cast<QStringListModel*>(next->listaLogins->model())->stringList(),
                 QStringList{"DEMO"});
    }

    // A second start: domain applied, "DEMO" on the name list. The operator types where the
    // cursor is and moves on by Tab or by a click on "Senha"; keys and clicks reach the window
    // as the window system delivers them, so an open name list would take them first.
    void passwordNeverLandsInTheNameField_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("name, Tab, password") << false;
        QTest::newRow("name, click on Senha, password") << true;
    }
    void passwordNeverLandsInTheNameField() {
        QFETCH(bool, byClick);
        LoginInstallation f;
        TfrmLogin* first = f.openLogin();
        LoginInstallation::chooseDomain(first);
        f.messages.answer(MsgButton::Ok, kMonitorados);
        LoginInstallation::logIn(first, QStringLiteral("demo"), QStringLiteral("demo@123"));
        // This first login has to succeed, because it writes the two files that give the second
        // start its domain and its name list.
        QVERIFY(first->LoginEfetuado);

        TfrmLogin* w = f.openLogin();
        QWindow* window = w->windowHandle();
        // No field is focused by the test. The second start must itself leave the cursor in the
        // name field once the domain has been applied, or these keys go elsewhere.
        typeInto(window, QStringLiteral("demo"));
        if (byClick) {
            // A click sent to a QWindow takes window coordinates, so the centre of the password
            // field is mapped from the field to the login window.
            const QPoint senha = w->dfSenha->mapTo(w, w->dfSenha->rect().center());
            QTest::mouseClick(window, Qt::LeftButton, {}, senha);
        } else {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        typeInto(window, QStringLiteral("demo@123"));

        // Both fields are compared because a swallowed Tab or click would show here: the password
        // would be appended to the name and its own field would stay empty.
        QCOMPARE(w->dfNomeAcesso->text(), QStringLiteral("DEMO"));
        QCOMPARE(w->dfSenha->text(), QStringLiteral("DEMO@123"));
        f.messages.answer(MsgButton::Ok, kMonitorados);
        // Return is sent to the window as well, so it has to reach the OK action from the password
        // field.
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(w->LoginEfetuado);
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
    }

    // A first start: the domain picked from the open list with the mouse, then the operator
    // types on.
    void domainPickedFromTheListLeavesTheCursorInTheName() {
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        w->cmbDominios->showPopup();
        QAbstractItemView* lista = w->cmbDominios->view();
        QVERIFY(QTest::qWaitForWindowExposed(lista->window()));
        // Item views receive mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualRect(lista->model()->index(0, 0)).center());
        // The popup may close some time after the click, so the check is retried while events run.
        QTRY_VERIFY(!lista->isVisible());
        QCoreApplication::processEvents();  // the event loop runs before the operator's next key
        QVERIFY(w->DominioPronto);
        // The offscreen platform activates the list as a window of its own; a window system
        // leaves the login active meanwhile.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWindow* window = w->windowHandle();
        // No call focuses the name field here either. Picking the domain must have moved the
        // cursor there, away from the combo box.
        typeInto(window, QStringLiteral("demo"));
        QTest::keyClick(window, Qt::Key_Tab);
        typeInto(window, QStringLiteral("demo@123"));
        QCOMPARE(w->dfNomeAcesso->text(), QStringLiteral("DEMO"));
        QCOMPARE(w->dfSenha->text(), QStringLiteral("DEMO@123"));
    }

    // The focus column holds the object name of the widget that must have the cursor after the
    // refusal. An unknown name leads back to the name field, a wrong password to the password
    // field and an inactive operator to pbRetorna.
    void refusedLoginsKeepTheWindow_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("vencida");  // the operator's password made expired first
        QTest::newRow("unknown user") << "ninguem"
                                      << "demo@123"
                                      << "Usuário não localizado!"
                                      << "dfNomeAcesso" << false;
        QTest::newRow("wrong password") << "demo"
                                        << "demo@124"
                                        << "Senha inválida!"
                                        << "dfSenha" << false;
        QTest::newRow("inactive operator") << "inativo"
                                           << "demo@123"
                                           << "Usuário Inativo! Contate seu Supervisor."
                                           << "pbRetorna" << false;
        // The password is checked before the operator's state and the password's age.
        QTest::newRow("inactive operator, wrong password") << "inativo"
                                                           << "demo@124"
                                                           << "Senha inválida!"
                                                           << "dfSenha" << false;
        QTest::newRow("expired password, wrong password") << "expirado"
                                                          << "demo@124"
                                                          << "Senha inválida!"
                                                          << "dfSenha" << false;
        QTest::newRow("inactive operator, expired password")
            << "inativo"
            << "demo@123"
            << "Usuário Inativo! Contate seu Supervisor."
            << "pbRetorna" << true;
        // Placed straight into the statement, the quote would end the literal and "--" would cut
        // off the rest. The name has to be looked up as plain text, so these rows end like any
        // unknown user, even with a real password.
        QTest::newRow("name as SQL") << "' OR 1=1 --"
                                     << "' OR 1=1 --"
                                     << "Usuário não localizado!"
                                     << "dfNomeAcesso" << false;
        QTest::newRow("name as SQL, real password") << "demo' --"
                                                    << "demo@123"
                                                    << "Usuário não localizado!"
                                                    << "dfNomeAcesso" << false;
    }
    void refusedLoginsKeepTheWindow() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, vencida);
        LoginInstallation f;
        // Thirty days counted from the start of 2020 are long past, so the password is expired for
        // this row. The name is put in capitals to match the stored DSNOMEACESSO.
        if (vencida)
            f.exec(QStringLiteral("UPDATE OP SET DTALTERSENHA = '2020-01-01 00:00:00.000', "
                                  "NRDIASVALIDADESENHA = 30 WHERE DSNOMEACESSO = :nome"),
                   {{QStringLiteral("nome"), nome.toUpper()}});
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        f.messages.answer(MsgButton::Ok, message);
        LoginInstallation::logIn(w, nome, senha);

        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        // Exactly one box. For the inactive operator whose password has also expired, the expiry
        // notice must not follow the first message.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().caption, QStringLiteral("Login"));
        QCOMPARE(f.messages.shown().first().icon, MsgIcon::Error);
        QVERIFY(!w->LoginEfetuado);
        QVERIFY(!w->isClosed());
        // The controls must be usable again after the refusal, so the operator can correct the
        // entry or choose another domain.
        QVERIFY(w->cmbDominios->isEnabled());
        QVERIFY(w->pbOK->isEnabled());
        // focusWidget() is null when no window of the program is active, so this depends on the
        // activation that openLogin() waited for.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // A refusal leaves no trace: no operator code in the session and neither of the two files,
        // although a domain had been chosen. They are written on success.
        QVERIFY(session("CODUSR").isEmpty());
        QVERIFY(!QFile::exists(f.inst.path(QStringLiteral("Logins.txt"))));
        QVERIFY(!QFile::exists(f.inst.path(QStringLiteral("Dominio.txt"))));
    }

    // Text of blanks counts as missing. In the rows without a usable name the password is empty
    // too, since its field would still be disabled.
    void nameAndPasswordAreRequired_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::newRow("nothing typed") << ""
                                       << "";
        QTest::newRow("blank name") << "   "
                                    << "";
        QTest::newRow("blank password") << "demo"
                                        << "   ";
    }
    void nameAndPasswordAreRequired() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        // One message covers a missing name and a missing password, so the three rows share it.
        f.messages.answer(MsgButton::Ok,
                          QStringLiteral("Informe seu nome de usuário e senha de acesso."));
        LoginInstallation::logIn(w, nome, senha);
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        QCOMPARE(f.messages.shown().first().caption, QStringLiteral("Atenção!"));
        QVERIFY(!w->LoginEfetuado);
        QVERIFY(w->cmbDominios->isEnabled());
    }

    // The password field waits for a name that is more than blanks.
    void passwordWaitsForANonBlankName() {
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        QTest::keyClicks(w->dfNomeAcesso, QStringLiteral("  "));
        QVERIFY(!w->dfSenha->isEnabled());
        // The text is now two blanks and a letter. The test is on what remains without the blanks,
        // so one letter is enough to enable the password.
        QTest::keyClicks(w->dfNomeAcesso, QStringLiteral("d"));
        QVERIFY(w->dfSenha->isEnabled());
        // The state is worked out again at each change, so emptying the name disables the password
        // once more.
        w->dfNomeAcesso->clear();
        QVERIFY(!w->dfSenha->isEnabled());
    }

    void passwordMatchesInAnyLetterCase_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("mixed stored, small typed") << "Demo@123"
                                                   << "demo@123";
        QTest::newRow("small stored, capitals typed") << "demo@123"
                                                      << "DEMO@123";
        // Case has to be ignored for accented letters too; folding just A to Z would refuse this
        // row.
        QTest::newRow("accents") << "ação#12"
                                 << "AÇÃO#12";
    }
    void passwordMatchesInAnyLetterCase() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        LoginInstallation f;
        // The stored text is changed directly in the table before the window opens, so the login
        // meets it exactly as written here.
        f.exec(QStringLiteral("UPDATE OP SET DSSENHA = :s WHERE CDOP = 1"),
               {{QStringLiteral("s"), stored}});
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        f.messages.answer(MsgButton::Ok, kMonitorados);
        LoginInstallation::logIn(w, QStringLiteral("Demo"), typed);
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        QVERIFY(w->LoginEfetuado);
        // the stored password is left as the shared table keeps it
        QCOMPARE(f.value(QStringLiteral("SELECT DSSENHA FROM OP WHERE CDOP = 1")).toString(),
                 stored);
    }

    void expiredPasswordLeadsIntoThePasswordChange() {
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        // Three boxes are expected: the login window's expiry notice, then the confirmation and
        // the success message that come while the password window runs.
        f.messages.answer(MsgButton::Ok,
                          QStringLiteral("Senha expirada. Cadastre uma nova senha de acesso!"));
        f.messages.answer(MsgButton::Yes, QStringLiteral("Confirma Atualização de Senha?"));
        f.messages.answer(MsgButton::Ok, QStringLiteral("Senha Alterada com Sucesso!"));
        // Copied out by the handler, because the dialog must not be relied on once its modal run
        // has ended.
        QString usuario;
        int codigo = 0;
        // The handler stands in for the operator while the login runs the password window modally.
        // It has to be registered before logIn(), which does not return until that window is done.
        f.runner.expect([&](QDialog& d) {
            // An unchecked cast. The check of ran() further down confirms that the window was
            // "frmSenha".
            auto& s = static_cast<TfrmSenha&>(d);
            s.show();
            const bool ativa = QTest::qWaitForWindowActive(&s);
            // QVERIFY cannot be used here: it expands to a bare return, while this lambda has to
            // return an int. A window that did not become active shows up in the later checks
            // instead.
            Q_UNUSED(ativa);
            usuario = s.dfUsuario->text();
            codigo = s.CodOperador;
            QTest::keyClicks(s.dfSenha, QStringLiteral("nova#2026"));
            QTest::keyClicks(s.dfConfSenha, QStringLiteral("nova#2026"));
            s.pbOk->click();
            // Accepted is reported just when the window closed itself after OK; if it refused the
            // new password it is still open and the result is Rejected.
            return s.isClosed() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        LoginInstallation::logIn(w, QStringLiteral("expirado"), QStringLiteral("demo@123"));

        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        QCOMPARE(f.runner.ran(), QStringList{"frmSenha"});
        QCOMPARE(usuario, QStringLiteral("EXPIRADO"));
        QCOMPARE(codigo, 3);
        // Changing the password does not log the operator in. The login window stays open with
        // both fields emptied, and the new password has to be typed.
        QVERIFY(!w->LoginEfetuado);
        QVERIFY(w->dfNomeAcesso->text().isEmpty());
        QVERIFY(w->dfSenha->text().isEmpty());
        QVERIFY(w->cmbDominios->isEnabled());
        // Reads two columns as one value: the new password before the slash and the replaced one
        // after it, moved to DSSENHA1. The new one was typed in small letters and is stored in
        // capitals.
        QCOMPARE(f.value(QStringLiteral("SELECT CONCAT(DSSENHA, '/', DSSENHA1) FROM OP "
                                        "WHERE CDOP = 3"))
                     .toString(),
                 QStringLiteral("NOVA#2026/DEMO@123"));

        // the new password, fresh, lets the operator in
        f.messages.answer(MsgButton::Ok, kMonitorados);
        // The same window is used again, which also shows that it recovered fully from the
        // password change.
        LoginInstallation::logIn(w, QStringLiteral("expirado"), QStringLiteral("nova#2026"));
        QVERIFY(w->LoginEfetuado);
        QCOMPARE(session("CODUSR"), QStringLiteral("3"));
    }

    // A missing entry gets one message; a wrong password and an inactive operator share another,
    // so the operator is not told which of the two applies.
    void passwordChangeChecksTheCurrentPassword_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed")
            << ""
            << ""
            << "Informe seu Nome de Usuário e Senha atual para efetuar a troca de senha.";
        QTest::newRow("blank password")
            << "demo"
            << "   "
            << "Informe seu Nome de Usuário e Senha atual para efetuar a troca de senha.";
        QTest::newRow("wrong password") << "demo"
                                        << "errada"
                                        << "Usuário não localizado! Informe seu Nome de Usuário "
                                           "e Senha atual para efetuar a troca de senha";
        QTest::newRow("inactive operator") << "inativo"
                                           << "demo@123"
                                           << "Usuário não localizado! Informe seu Nome de "
                                              "Usuário e Senha atual para efetuar a troca de "
                                              "senha";
    }
    void passwordChangeChecksTheCurrentPassword() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, message);
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        // An empty string sends no keys, so the first row leaves both fields as they were.
        QTest::keyClicks(w->dfNomeAcesso, nome);
        QTest::keyClicks(w->dfSenha, senha);
        f.messages.answer(MsgButton::Ok, message);
        w->pbMudaSenha->click();
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        QCOMPARE(f.messages.shown().first().caption, QStringLiteral("Atenção!"));
        // The password window must not run unless the current name and password have been
        // accepted.
        QVERIFY(f.runner.ran().isEmpty());
        QVERIFY(w->pbMudaSenha->isEnabled());
    }

    // Choosing a domain fills the session store from its row and reconnects. The reports
    // module on domain 1 takes its server from the fixed list of the domain database, by the
    // server chooser's item, and choosing another item empties name and password.
    void domainFillsTheSession_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<int>("cdDominio");
        QTest::addColumn<QString>("senha");     // the row's password in plain; stored scrambled
        QTest::addColumn<QString>("usuario");   // the row's database login; "sa" becomes "Sistema"
        QTest::addColumn<QString>("servidor");  // the chooser's item; empty: hidden
        QTest::addColumn<QString>("sufixo");    // SERVERNAME: the data folder and this
        QTest::newRow("this module") << "Korvid.exe" << 1 << ""
                                     << "Sistema"
                                     << ""
                                     << "";
        QTest::newRow("password and user sa") << "Korvid.exe" << 1 << "segredo"
                                              << "sa"
                                              << ""
                                              << "";
        QTest::newRow("reports, domain 1") << "Palvorin.exe" << 1 << ""
                                           << "Sistema"
                                           << "PRODUÇÃO"
                                           << "/.";
        // "HISTÓRICO" is the second item of the chooser, so the server must come from the row with
        // code 1 and not from the one with code 0.
        QTest::newRow("reports, domain 1, history chosen") << "Palvorin.exe" << 1 << ""
                                                           << "Sistema"
                                                           << "HISTÓRICO"
                                                           << "/./.";
        // The same executable on another domain hides the chooser and keeps the plain data folder,
        // so both the module and the domain number decide.
        QTest::newRow("reports, domain 2") << "Palvorin.exe" << 2 << ""
                                           << "Sistema"
                                           << ""
                                           << "";
    }
    void domainFillsTheSession() {
        QFETCH(QString, exe);
        QFETCH(int, cdDominio);
        QFETCH(QString, senha);
        QFETCH(QString, usuario);
        QFETCH(QString, servidor);
        QFETCH(QString, sufixo);
        LoginInstallation f(exe, {QStringLiteral("ChaveCriptHex=KdvTeste")});
        const QString pasta = f.dataDir();
        // There is no WHERE clause: the demo list has a single domain, and this turns it into the
        // one the row describes. The final true sends the statement to the domain list's database
        // instead of the demo domain's.
        f.exec(QStringLiteral("UPDATE Dominio SET cdDominio = :c, dsSenhaBanco = :s, "
                              "dsNomeAliasBDE = 'ALIASDEMO', dsLoginBanco = :u"),
               {{QStringLiteral("c"), cdDominio},
                {QStringLiteral("u"), usuario},
                {QStringLiteral("s"),
                 senha.isEmpty() ? QString() : kdv::CriptHex(senha, kdv::ChaveCriptHex(), true)}},
               true);
        // Entries already there are removed, so the chooser is fed by exactly the two rows
        // inserted next.
        f.exec(QStringLiteral("DELETE FROM COMBOFIXA WHERE DSCHAVE = 'CONFIGSERV'"), {}, true);
        // The 'OUTRA' row shares code 0 with the first server. A lookup by code that ignored
        // dsChave could pick up its 'x' as the server.
        f.exec(QStringLiteral(
                   "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('OUTRA', 0, 'x'), "
                   "('CONFIGSERV', 0, :a), ('CONFIGSERV', 1, :b)"),
               {{QStringLiteral("a"), pasta + QStringLiteral("/.")},
                {QStringLiteral("b"), pasta + QStringLiteral("/./.")}},
               true);
        const QString banco =
            f.value(QStringLiteral("SELECT dsDataBaseName FROM Dominio"), {}, true).toString();
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        if (servidor == QStringLiteral("HISTÓRICO")) {
            // Typed before the server changes, so that the emptying of the field can be seen.
            QTest::keyClicks(w->dfNomeAcesso, QStringLiteral("demo"));
            w->cbServidor->setCurrentIndex(1);
            QVERIFY(w->dfNomeAcesso->text().isEmpty());
        }
        QVERIFY2(f.messages.shown().isEmpty(), qPrintable(f.messages.texts().join("|")));
        QVERIFY(w->DominioPronto);
        QCOMPARE(w->CodDominio, cdDominio);
        // isHidden() tells whether the control itself was hidden, whatever the state of its
        // parents.
        QCOMPARE(w->cbServidor->isHidden(), servidor.isEmpty());
        QCOMPARE(w->cbServidor->currentText(), servidor);
        QVERIFY(w->dfNomeAcesso->isEnabled());
        QCOMPARE(session("DATABASENAME"), banco);
        QCOMPARE(session("ALIASNAME"), QStringLiteral("ALIASDEMO"));
        QCOMPARE(session("SERVERNAME"), pasta + sufixo);
        // Session user for each row: "sa" becomes "Sistema", and a row that already says "Sistema"
        // keeps it.
        QCOMPARE(session("USER"), usuario == QLatin1String("sa") ? "Sistema" : usuario);
        QCOMPARE(session("ACESSOPORDOMINIO"), kDominioDemo);
        QCOMPARE(session("BlobsToCache"), QStringLiteral("4096"));
        QCOMPARE(session("BlobSize"), QStringLiteral("256"));
        // The row holds the scrambled form, so plain text in the session shows that it was
        // unscrambled on the way. Rows without a password are not checked.
        if (!senha.isEmpty())
            QCOMPARE(session("PASSWORD"), senha);
        QVERIFY(kdv::db::Connection::named(QStringLiteral("db")).isOpen());
        QVERIFY(kdv::db::Connection::named(QStringLiteral("AdoDbGeral")).isOpen());

        // Logged in on the history server, the operator is told how far its data go.
        f.messages.answer(MsgButton::Ok, kMonitorados);
        // Queued after the monitoring notice, and just for the history server. In the other rows
        // this box would count as unexpected.
        if (servidor == QStringLiteral("HISTÓRICO"))
            f.messages.answer(
                MsgButton::Ok,
                kdv::test::ExpectedBox{
                    QStringLiteral("Os dados contidos no histórico vão até o dia 26/06/2015"),
                    MsgIcon::Warning, QStringLiteral("Atenção!")});
        LoginInstallation::logIn(w, QStringLiteral("demo"), QStringLiteral("demo@123"));
        QVERIFY(w->LoginEfetuado);
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        // Complements the check above: unexpected() finds a box too many, while pending() finds a
        // queued one that did not open, such as a missing history notice.
        QCOMPARE(f.messages.pending(), 0);
    }

    void domainThatCannotBeOpened_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QByteArray>("content");  // of the database file; none: no file
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("endRequests");
        // A missing database leaves the program running so another domain can be tried, while a
        // file that is there but cannot be used asks for the program to end.
        QTest::newRow("database missing") << "Sumido" << QByteArray() << "Atenção!" << 0;
        QTest::newRow("file that is no database")
            << "Estragado" << QByteArray(4096, 'x') << "Processo de Inicialização" << 1;
    }
    void domainThatCannotBeOpened() {
        QFETCH(QString, database);
        QFETCH(QByteArray, content);
        QFETCH(QString, caption);
        QFETCH(int, endRequests);
        LoginInstallation f;
        // The missing-database message quotes the alias while the file is named after the
        // database. Both columns get the same name, so either points to the same thing.
        f.exec(QStringLiteral("UPDATE Dominio SET dsDataBaseName = :b, dsNomeAliasBDE = :b"),
               {{QStringLiteral("b"), database}}, true);
        // With empty content no file is made, which is the missing-database case. Otherwise 4096
        // letters stand where the database is expected.
        if (!content.isEmpty()) {
            QFile file(QDir(f.dataDir()).filePath(database + QStringLiteral(".db")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        TfrmLogin* w = f.openLogin();
        // The second row's text is known just by its beginning, so the boxes are answered without
        // naming them and examined afterwards.
        f.messages.answerAllWithDefault(true);
        LoginInstallation::chooseDomain(w);

        QCOMPARE(f.messages.shown().size(), 1);
        const kdv::test::ShownBox box = f.messages.shown().first();
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.icon, MsgIcon::Warning);
        if (endRequests == 0)
            QCOMPARE(box.text, QStringLiteral("O acesso ao banco de dados via BDE (alias Sumido) "
                                              "não está presente em seu computador. Verifique "
                                              "com seu setor de Suporte."));
        else
            QVERIFY(box.text.startsWith(
                QStringLiteral("Não foi possível estabelecer a conexão com o sistema.")));
        // The installation's handler counts the request instead of ending the test process.
        QCOMPARE(f.endRequests, endRequests);
        QVERIFY(!w->LoginEfetuado);
        // After the warning alone the window stays, but the name remains disabled because no
        // domain is ready. After an end request the window has closed itself.
        if (endRequests == 0)
            QVERIFY(!w->dfNomeAcesso->isEnabled());
        else
            QVERIFY(w->isClosed());
    }

    void domainDatabaseUnreachableLeavesTheListEmpty() {
        LoginInstallation f(QStringLiteral("Korvid.exe"), {});
        // Set after the installation has been built and before the window opens, because the list
        // of domains is read while the window is being opened: the box is already there before a
        // domain is chosen.
        kdv::Parametros().setValue(QStringLiteral("DomainDataBaseName"), QStringLiteral("Nenhum"));
        f.messages.answerAllWithDefault(true);
        TfrmLogin* w = f.openLogin();
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().icon, MsgIcon::None);
        // The message has to name the database that could not be reached. The window still opens,
        // with an empty list and no way to type a name.
        QVERIFY(f.messages.shown().first().text.contains(QLatin1String("Nenhum")));
        QCOMPARE(w->cmbDominios->count(), 0);
        QVERIFY(!w->dfNomeAcesso->isEnabled());
    }

    // The domain named in "Dominio.txt" is looked up without regard to case.
    void lastDomainFromTheFile_data() {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("aplicado");
        // A remembered name that is no longer in the list is dropped quietly: no selection, no
        // box, and the operator chooses as on a first start.
        QTest::newRow("no longer listed") << "ANTIGO" << false;
        QTest::newRow("in another letter case") << "Demonstração" << true;
    }
    void lastDomainFromTheFile() {
        QFETCH(QString, linha);
        QFETCH(bool, aplicado);
        LoginInstallation f;
        QFile file(f.inst.path(QStringLiteral("Dominio.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Same form as the login writes: the name in UTF-8 and a line end, which must not become
        // part of the name when it is looked up.
        file.write(linha.toUtf8() + "\r\n");
        // Closed before the window opens, so the text is on disk and not still in the buffer when
        // the window reads it.
        file.close();
        TfrmLogin* w = f.openLogin();
        QCOMPARE(w->cmbDominios->currentIndex(), aplicado ? 0 : -1);
        QCOMPARE(w->DominioPronto, aplicado);
        QCOMPARE(w->dfNomeAcesso->isEnabled(), aplicado);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void encerraAsksFirst_data() {
        // The button travels as an int and is cast back below, so MsgButton needs no metatype
        // declaration here.
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgButton::Yes);
        QTest::newRow("no") << int(MsgButton::No);
    }
    void encerraAsksFirst() {
        QFETCH(int, answer);
        const bool yes = answer == int(MsgButton::Yes);
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        f.messages.answer(MsgButton(answer), QStringLiteral("Deseja encerrar este aplicativo?"));
        w->pbRetorna->click();
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        const kdv::test::ShownBox box = f.messages.shown().first();
        QCOMPARE(box.caption, QStringLiteral("Confirmação"));
        // No is preselected, so pressing Return without reading does not end the program.
        QCOMPARE(box.defaultButton, MsgButton::No);
        // Yes gives one end request and a closed window; No gives neither and puts the cursor back
        // in the name field, where the work was interrupted.
        QCOMPARE(f.endRequests, yes ? 1 : 0);
        QCOMPARE(w->isClosed(), yes);
        QVERIFY(!w->LoginEfetuado);
        if (!yes)
            QCOMPARE(QApplication::focusWidget(), w->dfNomeAcesso);
    }

    void programStartRunsTheWindowModally() {
        LoginInstallation f;
        f.messages.answer(MsgButton::Ok, kMonitorados);
        f.runner.expect([](QDialog& d) {
            auto& w = static_cast<TfrmLogin&>(d);
            w.show();
            // If the window does not become active the login is skipped. CODUSR then stays empty
            // and Executa() has no login to report, so the checks below fail.
            if (QTest::qWaitForWindowActive(&w)) {
                LoginInstallation::chooseDomain(&w);
                LoginInstallation::logIn(&w, QStringLiteral("demo"), QStringLiteral("demo@123"));
            }
            // Rejected is returned although the login succeeded. Executa() must still answer true,
            // so its result has to come from the login itself and not from the dialog's code.
            return int(QDialog::Rejected);
        });
        QVERIFY(TfrmLogin::Executa());
        QCOMPARE(f.runner.ran(), QStringList{"frmLogin"});
        QCOMPARE(session("CODUSR"), QStringLiteral("1"));

        // an end asked before the window runs (no settings file) skips it
        kdv::data::EncerraAplicacao();
        // The runner's count stays at 1, which shows that the window was not run a second time.
        // The pending end is cleared by the installation's destructor, so it does not reach the
        // next test.
        QVERIFY(!TfrmLogin::Executa());
        QCOMPARE(f.runner.ran().size(), 1);
    }

    void applicationNameOfTheConnection_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Korvid.exe"
                               << "Korvid 1.2.3";
        // The folder is cut at backslashes, whatever platform the test runs on.
        QTest::newRow("with folder") << "C:\\Kdv\\Korvid.exe"
                                     << "Korvid 1.2.3";
        // The name is what stands before ".exe" in small letters. Where that is not found, as here
        // and in the next row, the name is empty and a blank with the version remains.
        QTest::newRow("extension in capitals") << "KORVID.EXE"
                                               << " 1.2.3";
        QTest::newRow("no extension") << "Korvid"
                                      << " 1.2.3";
    }
    void applicationNameOfTheConnection() {
        QFETCH(QString, exe);
        QFETCH(QString, name);
        QCOMPARE(kdv::login::NomeAplicacao(exe, QStringLiteral("1.2.3")), name);
    }

    void moduleByExecutableName_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("extension");
        QTest::newRow("this module") << "Korvid.exe"
                                     << "KDV - Módulo de Cadastro" << 0 << false;
        // Unlike the connection's application name, the module lookup ignores letter case.
        QTest::newRow("letter case ignored") << "KORVID.EXE"
                                             << "KDV - Módulo de Cadastro" << 0 << false;
        QTest::newRow("reports") << "Palvorin.exe"
                                 << "KDV - Módulo Relatórios" << 40 << false;
        // Among these rows this is the one module that asks for a telephone extension.
        QTest::newRow("monitoring") << "Brasmel.exe"
                                    << "KDV - Módulo Roruvoda" << 30 << true;
        QTest::newRow("basic tables") << "Quintar.exe"
                                      << "KDV - Módulo Tabelas Básicas" << 20 << false;
        // The executable name contains two known names. The later one, "Gavrel", sets the label,
        // but it brings no code of its own, so the 20 set by "Quintar" remains. The order of the
        // lookups therefore matters.
        QTest::newRow("code kept by a later row") << "QuintarGavrel.exe"
                                                  << "KDV - Módulo de Pesquisa" << 20 << false;
        QTest::newRow("billing") << "Fendrel.exe"
                                 << "KDV - Módulo Faturamento" << 0 << false;
        QTest::newRow("routes") << "Sarnec.exe"
                                << "KDV - Módulo de Rotas" << 0 << false;
        QTest::newRow("signal transfer") << "Tivrosk.exe"
                                         << "KDV - Módulo de Transf. Sinal" << 0 << false;
        QTest::newRow("research") << "Gavrel.exe"
                                  << "KDV - Módulo de Pesquisa" << 0 << false;
        QTest::newRow("welkand") << "Welkand.exe"
                                 << "KDV - Módulo de Welkand" << 0 << false;
        // An executable that matches nothing keeps the bare prefix and code 0; it is not treated
        // as an error.
        QTest::newRow("no module") << "Outro.exe"
                                   << "KDV - " << 0 << false;
    }
    void moduleByExecutableName() {
        QFETCH(QString, exe);
        QFETCH(QString, label);
        QFETCH(int, code);
        QFETCH(bool, extension);
        LoginInstallation f(exe);
        TfrmLogin* w = f.openLogin();
        // The title is drawn by two labels, which have to carry the same text.
        QCOMPARE(w->lbModulo1->text(), label);
        QCOMPARE(w->lbModulo2->text(), label);
        QCOMPARE(w->CodModuloLogin, code);
        QCOMPARE(w->ExigeRamal, extension);
    }

    void thisModuleNeverShowsServerOrExtension() {
        LoginInstallation f;
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        f.messages.answer(MsgButton::Ok, kMonitorados);
        LoginInstallation::logIn(w, QStringLiteral("demo"), QStringLiteral("demo@123"));
        QVERIFY(w->LoginEfetuado);
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        // Checked after a complete login, because leaving the name or password field is what can
        // bring up the extension in another module.
        QVERIFY(w->cbServidor->isHidden());
        QVERIFY(w->edtRamal->isHidden());
        QCOMPARE(f.messages.shown().size(), 1);  // no "HISTÓRICO" notice
    }

    void extensionRequiredByTheOperatorsGroup() {
        // Two conditions meet here: an executable whose module asks for the extension, and a group
        // that has the flag set by the next statement. That statement has no WHERE clause, so it
        // covers the operator's group whichever it is.
        LoginInstallation f(QStringLiteral("Brasmel.exe"));
        f.exec(QStringLiteral("UPDATE grupousuario SET FLRAMALLOGIN = 1"));
        f.exec(QStringLiteral("UPDATE OP SET NRRAMAL = '1234' WHERE CDOP = 1"));
        TfrmLogin* w = f.openLogin();
        LoginInstallation::chooseDomain(w);
        w->dfNomeAcesso->setFocus();
        QTest::keyClicks(w->dfNomeAcesso, QStringLiteral("demo"));
        // Leaving the name by Tab triggers the lookup of the operator, which shows the extension
        // field filled with the number stored in the row.
        QTest::keyClick(w->dfNomeAcesso, Qt::Key_Tab);
        QVERIFY(!w->edtRamal->isHidden());
        QCOMPARE(w->edtRamal->text(), QStringLiteral("1234"));
        QTest::keyClicks(w->dfSenha, QStringLiteral("demo@123"));
        // Leaving the password enables the extension field and moves the cursor into it.
        QTest::keyClick(w->dfSenha, Qt::Key_Tab);
        QVERIFY(w->edtRamal->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->edtRamal);

        w->edtRamal->clear();
        // The letter is dropped while typing, leaving "56". Two digits are too few, so OK is
        // refused.
        QTest::keyClicks(w->edtRamal, QStringLiteral("5a6"));  // digits only
        QCOMPARE(w->edtRamal->text(), QStringLiteral("56"));
        f.messages.answer(MsgButton::Ok, QStringLiteral("Ramal Inválido!"));
        w->pbOK->click();
        QVERIFY(!w->LoginEfetuado);
        // One digit short of four, and blank.
        QCOMPARE(w->edtRamal->maxLength(), 4);
        w->edtRamal->setText(QStringLiteral("567"));
        // The expected box names icon and caption too, because the short number and the blank one,
        // next, differ in all three parts.
        f.messages.answer(MsgButton::Ok,
                          kdv::test::ExpectedBox{.text = QStringLiteral("Ramal Inválido!"),
                                                 .icon = kdv::ui::MsgIcon::Error,
                                                 .caption = QStringLiteral("Login")});
        w->pbOK->click();
        QVERIFY(!w->LoginEfetuado);
        // Set by code, since typed blanks would be dropped by the digits-only field. Blanks count
        // as missing, not as invalid, and get the other message.
        w->edtRamal->setText(QStringLiteral("  "));
        f.messages.answer(MsgButton::Ok, kdv::test::ExpectedBox{
                                             .text = QStringLiteral("'Ramal' campo Obrigatório!"),
                                             .icon = kdv::ui::MsgIcon::Warning,
                                             .caption = QStringLiteral("Aviso")});
        w->pbOK->click();
        QVERIFY(!w->LoginEfetuado);

        w->edtRamal->clear();
        // Just the extension is typed again. The login below succeeds without a new name or
        // password, so the refusals must have kept both.
        QTest::keyClicks(w->edtRamal, QStringLiteral("5678"));
        f.messages.answer(MsgButton::Ok, kMonitorados);
        w->pbOK->click();
        QVERIFY2(f.messages.unexpected().isEmpty(), qPrintable(f.messages.unexpected().join("|")));
        QVERIFY(w->LoginEfetuado);
        // The number typed at login replaces the stored one: the row held 1234 before and holds
        // 5678 now.
        QCOMPARE(f.value(QStringLiteral("SELECT NRRAMAL FROM OP WHERE CDOP = 1")).toString(),
                 QStringLiteral("5678"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
