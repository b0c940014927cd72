/*
 * Drives the password change window against a test installation whose operator 1 starts with five
 * known passwords. The rule is tested through the static ValidaSenha, while the other tests work
 * through the window: they queue the answers to the message boxes, type into the fields, click a
 * button, then compare the boxes shown and the five stored columns. The installation and the
 * window are rebuilt for each test and each data row, so no change carries over. The answers have
 * to be queued before the click, since the boxes open while it is handled.
 */
#include <QtTest>

#include "core/login/USenha.h"
#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"
#include "tests/core/login/LoginInstallation.h"

using kdv::test::LoginInstallation;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kRegra = QStringLiteral(
    "Sua senha deve ter no mínimo 6 caracteres, contendo ao menos 1 letra, 1 número e 1 "
    "caractere especial (ex: @, #, $, %, *). Não é permitido espaço em branco.");

// The operator's five passwords, newest first.
const QStringList kHistorico = {"ATUAL#0", "ANTES#1", "ANTES#2", "ANTES#3", "ANTES#4"};

// The success box.
const kdv::test::ExpectedBox kAlterada{QStringLiteral("Senha Alterada com Sucesso!"),
                                       MsgIcon::Warning, QStringLiteral("Aviso")};

// The question before the history is read: caption and buttons as the operator sees them.
const kdv::test::ExpectedBox kPergunta{QStringLiteral("Confirma Atualização de Senha?"),
                                       MsgIcon::Question, QStringLiteral("Alteração de Senha"),
                                       MsgButton::Yes | MsgButton::No};

}  // namespace

class TestSenha : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again for each data row. The row is filled
    // and the connection is set before the window is created, so the window finds both ready.
    void init() {
        f_ = std::make_unique<LoginInstallation>();
        // DSSENHA holds the current password and DSSENHA1 to DSSENHA4 the older ones, newest
        // first. DTALTERSENHA starts as NULL so that a later value proves a change wrote it.
        f_->exec(QStringLiteral("UPDATE OP SET DSSENHA = :a, DSSENHA1 = :b, DSSENHA2 = :c, "
                                "DSSENHA3 = :d, DSSENHA4 = :e, DTALTERSENHA = NULL "
                                "WHERE CDOP = 1"),
                 {{"a", kHistorico[0]},
                  {"b", kHistorico[1]},
                  {"c", kHistorico[2]},
                  {"d", kHistorico[3]},
                  {"e", kHistorico[4]}});
        // the window reads and writes on the domain's database
        kdv::db::Connection::named(QStringLiteral("db"))
            .setConnectionString(
                QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=KorvidDemo")
                    .arg(f_->dataDir()));
        w_.reset(kdv::forms::Forms::create<TfrmSenha>(nullptr));
        // The operator's code and name are set before show(); windowShowsTheOperator expects the
        // name in dfUsuario once the window is up.
        w_->CodOperador = 1;
        w_->NomeAcesso = QStringLiteral("DEMO");
        w_->show();
        // focusWidget() is only meaningful in an active window, and several tests compare it, so
        // the setup waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void cleanup() {
        // The window goes first, because it works on the database that the installation holds.
        w_.reset();
        f_.reset();
    }

    void passwordRule_data() {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("passes");
        // Six characters is the shortest accepted length; "ab1@c" below has a letter, a digit and
        // a special character and fails on length alone.
        QTest::newRow("six: letters, digit, special") << "abcd1@" << true;
        QTest::newRow("capitals") << "ABCD1#" << true;
        QTest::newRow("ten characters") << "A1!A1!A1!A" << true;
        QTest::newRow("five characters") << "ab1@c" << false;
        QTest::newRow("six letters") << "abcdef" << false;
        QTest::newRow("no digit") << "abcde@" << false;
        QTest::newRow("no special") << "abcde1" << false;
        QTest::newRow("no letter") << "12345@" << false;
        QTest::newRow("blank inside") << "ab c1@" << false;
        // Without its last blank this would pass, so the blank must be refused and not trimmed
        // away.
        QTest::newRow("blank at the end") << "abc1@x " << false;
        // Six characters with a digit and a special character, yet refused: accented letters do
        // not count as letters. The next row shows that they are not forbidden either, once a
        // plain "a" stands beside them.
        QTest::newRow("only accented letters") << "çãé1@é" << false;
        QTest::newRow("accents besides a letter") << "çãa1@é" << true;
        QTest::newRow("backslash special") << "abc1\\d" << true;
        QTest::newRow("pipe special") << "abc1|d" << true;
        QTest::newRow("underscore is no special") << "abc1_d" << false;
        QTest::newRow("empty") << "" << false;
        // The ends of the letter and digit ranges count; the characters beside them do not.
        QTest::newRow("letter a alone") << "aaaa1@" << true;
        QTest::newRow("letter z alone") << "zzzz1@" << true;
        QTest::newRow("letter A alone") << "AAAA1@" << true;
        QTest::newRow("letter Z alone") << "ZZZZ1@" << true;
        // In character code order the back-quote comes just before "a" and the brace just after
        // "z", so these two rows catch a range that is one too wide. The colon and slash rows do
        // the same around "9" and "0".
        QTest::newRow("back-quote is no letter") << "````1@" << false;
        QTest::newRow("brace is no letter") << "{{{{1@" << false;
        QTest::newRow("digit 0 alone") << "abcd0@" << true;
        QTest::newRow("digit 9 alone") << "abcd9@" << true;
        QTest::newRow("colon is no digit") << "abcd:@" << false;
        QTest::newRow("slash is no digit") << "abcd/@" << false;
    }
    void passwordRule() {
        QFETCH(QString, candidate);
        QFETCH(bool, passes);
        QCOMPARE(TfrmSenha::ValidaSenha(candidate), passes);
    }

    // Each of the 23 signs of the list is a special character; the signs beside it are not.
    // One case per sign, in a loop: the window the fixture opens is not needed here.
    void everySignOfTheList() {
        // "abc1" plus the sign plus "d" makes six characters with letters and a digit, so the
        // result hangs on the sign alone. The failure message names the sign, as a loop has no row
        // name to show.
        for (const QChar sinal : QStringLiteral("!@#$%&*()-=+[{}]?/;.,\\|"))
            QVERIFY2(TfrmSenha::ValidaSenha(QStringLiteral("abc1") + sinal + QLatin1Char('d')),
                     qPrintable(QString(sinal)));
        for (const QChar sinal : QStringLiteral("~^'\":<>`_"))
            QVERIFY2(!TfrmSenha::ValidaSenha(QStringLiteral("abc1") + sinal + QLatin1Char('d')),
                     qPrintable(QString(sinal)));
    }

    void windowShowsTheOperator() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Alteração de Senha"));
        QCOMPARE(w_->dfUsuario->text(), QStringLiteral("DEMO"));
        QVERIFY(w_->dfUsuario->isReadOnly());
        // Ten is also the length of the longest candidate in the passwordRule table.
        QCOMPARE(w_->dfSenha->maxLength(), 10);
        QCOMPARE(QApplication::focusWidget(), w_->dfSenha);
    }

    // Each refusal with the focus it leaves; where two checks fail at once, the first in the
    // order new, confirmation, equality, rule, history speaks.
    void refusalsLeaveTheRowUnchanged_data() {
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("confirma");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        // Tells whether the refusal empties both fields. The missing and differing cases keep what
        // was typed; the rule and history refusals clear it and send the focus back to the new
        // password.
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        const QString obrigatorio = QStringLiteral("Preenchimento obrigatório!");
        const QString incorreta = QStringLiteral("Senha confirmada incorreta!");
        const QString repetida =
            QStringLiteral("Senha já cadastrada anteriormente. Digite uma nova senha!");
        const int erro = int(MsgIcon::Error);
        const int aviso = int(MsgIcon::Warning);
        QTest::newRow("new missing")
            << ""
            << "x" << obrigatorio << "Nova Senha" << false << erro << "dfSenha";
        QTest::newRow("both missing")
            << ""
            << "" << obrigatorio << "Nova Senha" << false << erro << "dfSenha";
        QTest::newRow("confirmation missing")
            << "nova#1"
            << "" << obrigatorio << "Confirma Senha" << false << erro << "dfConfSenha";
        // "abc" would also fail the rule, but the missing confirmation is reported first.
        QTest::newRow("confirmation missing, new fails the rule")
            << "abc"
            << "" << obrigatorio << "Confirma Senha" << false << erro << "dfConfSenha";
        QTest::newRow("confirmation differs")
            << "nova#1"
            << "nova#2" << incorreta << "Aviso" << false << erro << "dfConfSenha";
        QTest::newRow("differ, both fail the rule")
            << "abc"
            << "abd" << incorreta << "Aviso" << false << erro << "dfConfSenha";
        QTest::newRow("rule fails")
            << "novaxx"
            << "novaxx" << kRegra << "Atenção" << true << aviso << "dfSenha";
        QTest::newRow("current password")
            << kHistorico[0] << kHistorico[0] << repetida << "Aviso" << true << aviso << "dfSenha";
        // Covers the four older columns, so a password is refused wherever it sits among the five.
        for (int i = 1; i <= 4; ++i)
            QTest::addRow("previous password %d", i) << kHistorico[i] << kHistorico[i] << repetida
                                                     << "Aviso" << true << aviso << "dfSenha";
    }
    void refusalsLeaveTheRowUnchanged() {
        QFETCH(QString, nova);
        QFETCH(QString, confirma);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(bool, cleared);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        // Only the history refusal comes after the confirmation question; the others stop before
        // it. Queuing a Yes for them would leave an answer pending and fail the check below.
        if (message.startsWith(QStringLiteral("Senha já")))
            f_->messages.answer(MsgButton::Yes, kPergunta);
        f_->messages.answer(MsgButton::Ok, message);
        QTest::keyClicks(w_->dfSenha, nova);
        QTest::keyClicks(w_->dfConfSenha, confirma);
        w_->pbOk->click();

        QVERIFY2(f_->messages.unexpected().isEmpty(),
                 qPrintable(f_->messages.unexpected().join("|")));
        QCOMPARE(f_->messages.pending(), 0);
        // The last box is the refusal; in the history rows the question was shown before it.
        QCOMPARE(f_->messages.shown().last().caption, caption);
        QCOMPARE(int(f_->messages.shown().last().icon), icon);
        QVERIFY(!w_->isClosed());
        // A field is expected empty either because the refusal cleared it or because nothing was
        // typed. For "new missing" cleared is false, yet dfSenha is empty, while dfConfSenha must
        // still hold its "x".
        QCOMPARE(w_->dfSenha->text().isEmpty(), cleared || nova.isEmpty());
        QCOMPARE(w_->dfConfSenha->text().isEmpty(), cleared || confirma.isEmpty());
        // Checked first because the next line dereferences the pointer.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(history(), kHistorico);
    }

    void answeringNoChangesNothing() {
        // "nova#1" meets the rule and matches its confirmation, so the question is reached. Any
        // box after the No would count as unexpected.
        f_->messages.answer(MsgButton::No, kPergunta);
        QTest::keyClicks(w_->dfSenha, QStringLiteral("nova#1"));
        QTest::keyClicks(w_->dfConfSenha, QStringLiteral("nova#1"));
        w_->pbOk->click();
        QVERIFY(f_->messages.unexpected().isEmpty());
        QVERIFY(!w_->isClosed());
        QCOMPARE(history(), kHistorico);
    }

    // Passwords changed in turn, each accepted: the history moves down by one each time.
    void newPasswordShiftsTheHistory_data() {
        QTest::addColumn<QStringList>("novas");
        QTest::newRow("never used") << QStringList{"nova#1"};
        // The first change pushes the fourth-previous password out of the five kept.
        QTest::newRow("fifth-previous, no longer kept") << QStringList{"nova#1", kHistorico[4]};
    }
    void newPasswordShiftsTheHistory() {
        QFETCH(QStringList, novas);
        QStringList esperado = kHistorico;
        for (const QString& nova : novas) {
            // A successful change closes the window, so the second password of a row needs a new
            // one, on the same installation and the history the first change left.
            if (w_->isClosed()) {
                w_.reset(kdv::forms::Forms::create<TfrmSenha>(nullptr));
                w_->CodOperador = 1;
                w_->NomeAcesso = QStringLiteral("DEMO");
                w_->show();
            }
            f_->messages.answer(MsgButton::Yes, kPergunta);
            f_->messages.answer(MsgButton::Ok, kAlterada);
            QTest::keyClicks(w_->dfSenha, nova);
            QTest::keyClicks(w_->dfConfSenha, nova);
            w_->pbOk->click();
            QVERIFY2(f_->messages.unexpected().isEmpty(),
                     qPrintable(f_->messages.unexpected().join("|")));
            QVERIFY(w_->isClosed());
            // Puts the new password in front and drops the oldest. After "nova#1" the list is
            // NOVA#1, ATUAL#0, ANTES#1, ANTES#2, ANTES#3; ANTES#4 has fallen out, so it is
            // accepted next and gives ANTES#4, NOVA#1, ATUAL#0, ANTES#1, ANTES#2. The upper case
            // matches what the field makes of the typed text.
            esperado = QStringList{nova.toUpper()} + esperado.mid(0, 4);
            QCOMPARE(history(), esperado);
        }
        QVERIFY(!f_->value(QStringLiteral("SELECT DTALTERSENHA FROM OP WHERE CDOP = 1")).isNull());
        // An update that also reached other operators' rows would count more than one.
        QCOMPARE(f_->value(QStringLiteral("SELECT COUNT(*) FROM OP WHERE DSSENHA = :s"),
                           {{"s", novas.last().toUpper()}})
                     .toInt(),
                 1);  // only the operator's row
    }

    // The history is compared letter for letter: a password kept in lower case does not refuse
    // the same letters typed, which the field upper-cases.
    void historyComparedLetterForLetter() {
        // Only this older entry is put in lower case; typed again, it arrives as ANTES#3 and so
        // differs from the stored text.
        f_->exec(QStringLiteral("UPDATE OP SET DSSENHA3 = 'antes#3' WHERE CDOP = 1"));
        f_->messages.answer(MsgButton::Yes, kPergunta);
        f_->messages.answer(MsgButton::Ok, kAlterada);
        QTest::keyClicks(w_->dfSenha, QStringLiteral("antes#3"));
        QTest::keyClicks(w_->dfConfSenha, QStringLiteral("antes#3"));
        w_->pbOk->click();
        QVERIFY2(f_->messages.unexpected().isEmpty(),
                 qPrintable(f_->messages.unexpected().join("|")));
        QVERIFY(w_->isClosed());
        // The lower-case entry moves from the fourth place to the fifth with its letters
        // untouched, and ANTES#4 drops out.
        QCOMPARE(history(), (QStringList{"ANTES#3", "ATUAL#0", "ANTES#1", "ANTES#2", "antes#3"}));
    }

    void failedUpdateKeepsTheWindow() {
        // the history reads, the update cannot run
        f_->exec(QStringLiteral("ALTER TABLE OP DROP COLUMN DTALTERSENHA"));
        // The failing update may raise further boxes, so these take their default answer and the
        // test fixes only the text and caption of the last one.
        f_->messages.answerAllWithDefault(true);
        f_->messages.answer(MsgButton::Yes, kPergunta);
        QTest::keyClicks(w_->dfSenha, QStringLiteral("nova#1"));
        QTest::keyClicks(w_->dfConfSenha, QStringLiteral("nova#1"));
        w_->pbOk->click();
        QCOMPARE(f_->messages.texts().last(), QStringLiteral("Não foi possível Alterar a Senha!"));
        QCOMPARE(f_->messages.shown().last().caption, QStringLiteral("Aviso"));
        QVERIFY(!w_->isClosed());
        // The typed password stays in the field after a failed update, unlike after a rule or
        // history refusal.
        QCOMPARE(w_->dfSenha->text(), QStringLiteral("NOVA#1"));
        QCOMPARE(history(), kHistorico);
    }

    void retornaClosesWithoutChange() {
        // The confirmation is left empty and no answer is queued: leaving through pbRetorna must
        // skip both the checks and the question.
        QTest::keyClicks(w_->dfSenha, QStringLiteral("nova#1"));
        w_->pbRetorna->click();
        QVERIFY(w_->isClosed());
        QVERIFY(f_->messages.shown().isEmpty());
        QCOMPARE(history(), kHistorico);
    }

private:
    // Reads the row straight from the database, not from the window. Index 0 gives the column
    // DSSENHA and 1 to 4 give DSSENHA1 to DSSENHA4, the same newest-first order as kHistorico, so
    // the lists compare directly.
    QStringList history() const {
        QStringList list;
        for (int i = 0; i < 5; ++i)
            list << f_->value(QStringLiteral("SELECT DSSENHA%1 FROM OP WHERE CDOP = 1")
                                  .arg(i == 0 ? QString() : QString::number(i)))
                        .toString();
        return list;
    }

    // Declared before w_ because members are destroyed in reverse order: even without cleanup()
    // the window would go before the installation it uses.
    std::unique_ptr<LoginInstallation> f_;
    std::unique_ptr<TfrmSenha> w_;
};

QTEST_MAIN(TestSenha)
#include "tst_senha.moc"
