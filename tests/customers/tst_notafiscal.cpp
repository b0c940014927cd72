// Tab "Nota Fiscal / NFe" of the customer window driven through its controls, offscreen on the
// embedded engine: "Ativo" and the stored connection, the recalculation group, the service-window
// checks of the save, and the invoice row written by the customer's save, all or nothing.

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include "customers/NotaFiscal.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/ExitCheck.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;

namespace {

// A macro and not a function, because a failing QCOMPARE returns from the function it stands in
// and so ends the test itself. The do/while makes it a single statement. It fails both on a box
// nobody scripted and on a scripted box that never came up.
#define CONFERE_CAIXAS()                                \
    do {                                                \
        QCOMPARE(caixas_->unexpected(), QStringList()); \
        QCOMPARE(caixas_->pending(), 0);                \
    } while (false)

// The tab, click, typing and save helpers end with this call. A test that sets a control directly,
// as alteradaInteira() does with its time edits, has to call it itself before going on.
void settle() {
    kdv::test::assenta();
}

const QString kAltera = QStringLiteral("Confirma ALTERAÇÃO?");
// Distinctive on purpose of the search in tudoOuNada(), which looks for it in message texts and in
// the bytes of files: a common word here could turn up there by chance and fail the test.
const QString kSenha = QStringLiteral("Segr3do-FTP-77");

// "hh:mm" as stored for a time of day; empty: null.
QVariant hora(const QString& t) {
    if (t.isEmpty())
        return QVariant();
    // The time rides on the day 1899-12-30, the same day alteradaInteira() expects when it reads
    // the row back: "07:30" comes back as 1899-12-30 07:30:00.000. A mistyped time does not fail
    // here: QTime is then invalid and QDateTime falls back to midnight, which the window checks
    // treat as not informed.
    return QDateTime(QDate(1899, 12, 30), QTime::fromString(t, QStringLiteral("hh:mm")));
}

}  // namespace

// Each test function, and each row of a _data table, runs between its own init() and cleanup(), so
// it starts from the same rows and may change them freely. Tests arrange the stored row by SQL
// first, then open the window, act on its controls and read the database again.
class TestNotaFiscal : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // These three are borrowed from amb_, which owns the objects. init() sets them, and they
    // dangle once cleanup() has reset amb_.
    kdv::test::FreshDatabase* db_ = nullptr;
    kdv::test::TempInstallation* inst_ = nullptr;
    kdv::test::ScriptedMessages* caixas_ = nullptr;

    void exec(const QString& sql, const kdv::db::Params& p = {}) const { db_->exec(sql, p); }
    QVariant valor(const QString& sql) const { return db_->value(sql); }

    // The invoice tab is brought to the front so that clicks and keys reach visible controls.
    // Tests that want to start from another tab switch away after this call.
    TfrmCadCliente* abre(int cdCli) {
        auto* j = amb_->abre(cdCli);
        mostraAba(j);
        return j;
    }

    // Finds the tab by its title, so the order of the tabs may change. If the title changes, no
    // tab matches, the current one stays in front and nothing is reported here.
    static void mostraAba(TfrmCadCliente* w) {
        for (int i = 0; i < w->PCCliente->count(); ++i)
            if (w->PCCliente->tabText(i) == QStringLiteral("Nota Fiscal / NFe"))
                w->PCCliente->setCurrentIndex(i);
        settle();
    }

    // A missing control ends the whole test program with its name, not just the current test.
    // QVERIFY cannot be used, since it returns without a value, and handing back null would crash
    // the callers, which use the result unchecked.
    template <class T>
    static T* achado(TfrmCadCliente* w, const char* nome) {
        T* c = w->findChild<T*>(QLatin1String(nome));
        if (!c)
            qFatal("no control %s", nome);
        return c;
    }

    // Reads the value from the tab's dataset, not from the control, so a test can check separately
    // what is shown and what would be stored.
    static QVariant campo(TfrmCadCliente* w, const char* nome) {
        return kdv::customers::queryNotaFiscal(*w)->fieldByName(QLatin1String(nome)).value();
    }

    static void clica(QWidget* w) {
        // Clicks near the left edge at mid height, where a check box or radio button has its
        // indicator. The default position is the centre, which on a widget wider than its text can
        // fall outside the area that reacts.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        settle();
    }

    // Goes through key events, so the control sees user input, which setText() would not imitate.
    // The old text is selected and deleted first, and focus stays in the field afterwards.
    static void digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
        settle();
    }

    // The answers to the boxes must be queued before this call, because the click sets the save
    // off. The button is checked first since a disabled one would swallow the click. A failure
    // here leaves only this helper: the calling test is marked failed but carries on.
    static void salvar(TfrmCadCliente* w) {
        QVERIFY(w->pbSalva->isEnabled());
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        settle();
    }

private slots:
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        db_ = amb_->db.get();
        inst_ = amb_->inst.get();
        caixas_ = amb_->caixas.get();
        // Operator 20 has to exist because the configuration below names it as its web service
        // login.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(20, 'CARLA.G', 'CARLA', 1), (21, 'INATIVO', 'INATIVO', 0)"));
        // BOA MESA sends by e-mail, with every connection field and no service window.
        exec(QStringLiteral(
            "INSERT INTO NotaFiscal (cdCli, flIntegracao, flMetodoIntegracao, dsServidor, "
            "dsUsuario, dsSenha, cdOpWS, flUtilizaRecalcEntrega) VALUES "
            "(101, 1, 0, 'smtp.boamesa', 'nfe', 'guardada', 20, 0)"));
    }

    // Destroys the environment with its database after every test or data row, so nothing written
    // by one reaches the next.
    void cleanup() { amb_.reset(); }

    // --- the service windows ----------------------------------------------------------------

    void janela_data() {
        QTest::addColumn<QString>("uteis");  // "start-end", a side empty when null
        QTest::addColumn<QString>("semana");
        QTest::addColumn<QString>("texto");  // empty: the save goes through
        // Object name of the control that must hold the focus after a refusal; empty when the save
        // goes through.
        QTest::addColumn<QString>("foco");
        const QString finalUteis =
            QStringLiteral("Favor informar a hora final da janela de atendimento para dias úteis.");
        const QString inicialUteis = QStringLiteral(
            "Favor informar a hora inicial da janela de atendimento para dias úteis.");
        const QString finalSemana = QStringLiteral(
            "Favor informar a hora final da janela de atendimento para finais de semana.");
        const QString inicialSemana = QStringLiteral(
            "Favor informar a hora inicial da janela de atendimento para dias finais de semana.");
        // "-" splits into two empty sides, so all four columns are stored as null.
        QTest::newRow("ambas vazias") << "-"
                                      << "-"
                                      << ""
                                      << "";
        QTest::newRow("ambas completas") << "08:00-18:00"
                                         << "08:00-12:00"
                                         << ""
                                         << "";
        // A stored midnight counts the same as null. The weekend side mixes the two, 00:00 with a
        // null end, and must still pass as a window left empty.
        QTest::newRow("00:00 não informada") << "00:00-00:00"
                                             << "00:00-"
                                             << ""
                                             << "";
        // A start with no end: the message asks for the end, and the focus goes to the missing
        // side, not to the one already filled.
        QTest::newRow("úteis só início") << "08:00-"
                                         << "-" << finalUteis << "dhJanAtendFinalDiasUteis";
        QTest::newRow("úteis só encerramento")
            << "-18:00"
            << "-" << inicialUteis << "dhJanAtendInicialDiasUteis";
        QTest::newRow("úteis invertida")
            << "18:00-08:00"
            << "-"
            << "Hora inicial da janela de atendimento para dias úteis não pode ser maior que a "
               "hora final."
            << "dhJanAtendInicialDiasUteis";
        // Needs the full time to be compared: by minutes alone, 0 against 30 would look like a
        // proper order.
        QTest::newRow("úteis invertida por meia hora")
            << "10:00-09:30"
            << "-"
            << "Hora inicial da janela de atendimento para dias úteis não pode ser maior que a "
               "hora final."
            << "dhJanAtendInicialDiasUteis";
        // Start and end on the same minute pass; a minute the other way is refused.
        QTest::newRow("úteis início igual ao fim") << "08:00-08:00"
                                                   << "08:00-08:00"
                                                   << ""
                                                   << "";
        // The hours are equal, so only the minutes (1 against 0) show the inversion. The weekday
        // window, 08:00-08:01, is valid and must raise nothing.
        QTest::newRow("semana invertida por um minuto")
            << "08:00-08:01"
            << "08:01-08:00"
            << "Hora inicial da janela de atendimento para finais de semana não pode ser maior "
               "que a hora final."
            << "dhJanAtendInicialSabDom";
        // "Start at or before 00:00 and end at or after 23:30": an unset start is caught first.
        QTest::newRow("úteis 00:00-23:45") << "00:00-23:45"
                                           << "-" << inicialUteis << "dhJanAtendInicialDiasUteis";
        QTest::newRow("semana só início") << "-"
                                          << "09:00-" << finalSemana << "dhJanAtendFinalSabDom";
        QTest::newRow("semana só encerramento")
            << "-"
            << "-12:00" << inicialSemana << "dhJanAtendInicialSabDom";
        QTest::newRow("semana 18:00-08:00")
            << "-"
            << "18:00-08:00"
            << "Hora inicial da janela de atendimento para finais de semana não pode ser maior "
               "que a hora final."
            << "dhJanAtendInicialSabDom";
        // The weekend counterpart of the 00:00-23:45 row: a midnight start is reported as missing
        // even though the end is filled.
        QTest::newRow("semana 00:00-23:30")
            << "-"
            << "00:00-23:30" << inicialSemana << "dhJanAtendInicialSabDom";
        // Both windows are wrong, yet only the weekday message is scripted. A second box for the
        // weekend would be unexpected, so the row also fixes the order of the checks and that the
        // first failure stops them.
        QTest::newRow("úteis antes da semana")
            << "-18:00"
            << "18:00-08:00" << inicialUteis << "dhJanAtendInicialDiasUteis";
    }

    void janela() {
        QFETCH(QString, uteis);
        QFETCH(QString, semana);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        // Empty parts are kept by split(), so "08:00-" gives "08:00" and "" and both indexes below
        // exist. A row without the dash would break that.
        const QStringList u = uteis.split(QLatin1Char('-'));
        const QStringList s = semana.split(QLatin1Char('-'));
        // The window is stored before the customer is opened, so the save judges values loaded
        // from the row and not typed ones.
        exec(QStringLiteral("UPDATE NotaFiscal SET dhJanAtendInicialDiasUteis = :A, "
                            "dhJanAtendFinalDiasUteis = :B, dhJanAtendInicialSabDom = :C, "
                            "dhJanAtendFinalSabDom = :D WHERE cdCli = 101"),
             {{QStringLiteral("A"), hora(u[0])},
              {QStringLiteral("B"), hora(u[1])},
              {QStringLiteral("C"), hora(s[0])},
              {QStringLiteral("D"), hora(s[1])}});
        auto* w = abre(101);
        // The new server name gives the save something to write and also tells afterwards whether
        // it was written: smtp.novo if it went through, smtp.boamesa if it was refused.
        digita(achado<QLineEdit>(w, "edtServidor"), QStringLiteral("smtp.novo"));
        // The window checks come after the confirmation, so even a refused save needs this answer
        // first.
        caixas_->answer(MsgButton::Yes, kAltera);
        if (!texto.isEmpty())
            caixas_->answer(MsgButton::Ok, texto);
        salvar(w);
        CONFERE_CAIXAS();
        const QString gravado =
            valor(QStringLiteral("SELECT dsServidor FROM NotaFiscal WHERE cdCli = 101")).toString();
        if (texto.isEmpty()) {
            QCOMPARE(gravado, QStringLiteral("smtp.novo"));
            return;
        }
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(foco));
        // The refused save must leave the row untouched, although the change was already
        // confirmed.
        QCOMPARE(gravado, QStringLiteral("smtp.boamesa"));
        // The window still holds the unsaved server name. From here on boxes take their default
        // answer, so whatever comes up while the test ends needs no script.
        caixas_->answerAllWithDefault(true);
    }

    // With "Ativo" off, empty connection fields and a half service window stop nothing.
    void inativoSemChecagens() {
        exec(
            QStringLiteral(
                "UPDATE NotaFiscal SET flIntegracao = 0, dsServidor = NULL, dsSenha = NULL, cdOpWS "
                "= NULL, dhJanAtendInicialDiasUteis = :A WHERE cdCli = 101"),
            {{QStringLiteral("A"), hora(QStringLiteral("08:00"))}});
        auto* w = abre(101);
        QVERIFY(!achado<QLineEdit>(w, "edtServidor")->isEnabled());
        // The edit is made in the customer's own dataset, as the connection fields are disabled. A
        // stored 20 then shows that the save ran to its end and no invoice check held it back.
        w->QueryCli->edit();
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(20);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 20);
    }

    // The connection checks, in their order, when "Ativo" is on.
    void conexao_data() {
        // Assignments spliced into the SET clause of the UPDATE in conexao(), to spoil the valid
        // row that init() stored.
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("foco");
        // Starts with a space, and the rows add another after the field name, so the expected
        // texts have two spaces there.
        const QString obrig = QStringLiteral(" é de preenchimento obrigatório!!!");
        // Blanks alone count as empty.
        QTest::newRow("servidor em branco") << "dsServidor = '  '"
                                            << "Servidor " + obrig << "edtServidor";
        // User and password are both missing, but only the user message is scripted, which fixes
        // that the user is checked before the password.
        QTest::newRow("usuário") << "dsUsuario = NULL, dsSenha = NULL"
                                 << "Usuário " + obrig << "edtUsuario";
        QTest::newRow("senha") << "dsSenha = NULL"
                               << "Senha " + obrig << "edtSenha";
        QTest::newRow("login vazio") << "cdOpWS = NULL"
                                     << "Login WS " + obrig << "cmbLoginWS";
        // A negative operator code is treated like a missing login and gets the same message.
        QTest::newRow("login negativo") << "cdOpWS = -1"
                                        << "Login WS " + obrig << "cmbLoginWS";
    }

    void conexao() {
        QFETCH(QString, sets);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        exec(QStringLiteral("UPDATE NotaFiscal SET %1 WHERE cdCli = 101").arg(sets));
        auto* w = abre(101);
        // Any change would do to give the save work. This flag is stored as 0 by init(), so
        // reading 0 at the end proves that the tick was not written.
        clica(achado<QCheckBox>(w, "ckbFlUtilizaRecalcEntrega"));
        caixas_->answer(MsgButton::Yes, kAltera);
        caixas_->answer(MsgButton::Ok, texto);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(w->focusWidget(), w->findChild<QWidget*>(foco));
        QCOMPARE(valor(QStringLiteral("SELECT flUtilizaRecalcEntrega FROM NotaFiscal WHERE cdCli "
                                      "= 101"))
                     .toInt(),
                 0);
        caixas_->answerAllWithDefault(true);
    }

    // One day added is enough: the save goes through.
    void umDiaAcrescentado() {
        // The smallest accepted count. diasAcrescentados() uses the same row with 0 and is
        // refused, so the two tests together fix the limit.
        exec(QStringLiteral(
            "UPDATE NotaFiscal SET flUtilizaRecalcEntrega = 1, flAcresceDiasDataPrevChegada = 1, "
            "qtAcresceDiasDataPrevChegada = 1 WHERE cdCli = 101"));
        auto* w = abre(101);
        w->PCCliente->setCurrentIndex(0);
        w->QueryCli->edit();
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(20);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 20);
        caixas_->answerAllWithDefault(true);
    }

    // The days added to the forecast arrival are read from the invoice row: none while
    // "Acrescentar" is ticked stops the save on this tab.
    void diasAcrescentados() {
        exec(QStringLiteral(
            "UPDATE NotaFiscal SET flUtilizaRecalcEntrega = 1, flAcresceDiasDataPrevChegada = 1, "
            "qtAcresceDiasDataPrevChegada = 0 WHERE cdCli = 101"));
        auto* w = abre(101);
        // Leaves the invoice tab, so that finding it in front after the refused save proves that
        // the check brought it back.
        w->PCCliente->setCurrentIndex(0);
        w->QueryCli->edit();
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(20);
        // No confirmation is scripted here: unlike the connection and window checks, this one must
        // stop the save before the "Confirma" question, or that box would be unexpected.
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Quantidade de dias a acrescentar na data de previsão da "
                                       "chegada ao cliente deve ser maior que 0 (zero)!"));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(w->PCCliente->tabText(w->PCCliente->currentIndex()),
                 QStringLiteral("Nota Fiscal / NFe"));
        // Still the 10 the customer had before, not the 20 set above: the refusal on the invoice
        // tab also holds back the customer's own change.
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 10);
        caixas_->answerAllWithDefault(true);
    }

    // --- "Ativo" -------------------------------------------------------------------------------

    // Unticked on a stored configuration, the retyped server goes back to the stored one.
    void ativoVoltaAoGuardado() {
        auto* w = abre(101);
        auto* ativo = achado<QCheckBox>(w, "flAtivoNfe");
        auto* servidor = achado<QLineEdit>(w, "edtServidor");
        QVERIFY(ativo->isChecked());
        QVERIFY(servidor->isEnabled());
        // Typed but not saved, so the dataset and the stored row differ when "Ativo" is unticked.
        digita(servidor, QStringLiteral("ftp.outro"));
        clica(ativo);
        QVERIFY(!ativo->isChecked());
        QCOMPARE(servidor->text(), QStringLiteral("smtp.boamesa"));
        QCOMPARE(campo(w, "dsServidor").toString(), QStringLiteral("smtp.boamesa"));
        QCOMPARE(campo(w, "flIntegracao").toInt(), 0);
        // The dataset is still being edited: the typed server was undone, but the switch to 0 is
        // itself a change waiting for a save.
        QCOMPARE(kdv::customers::queryNotaFiscal(*w)->state(), kdv::data::DataSetState::Edit);
        QVERIFY(!servidor->isEnabled());
        QVERIFY(!achado<QWidget>(w, "cmbLoginWS")->isEnabled());
        caixas_->answerAllWithDefault(true);
    }

    // On a customer without a row: ticking selects "E-mail"; unticking drops all that was typed.
    void ativoLinhaNova() {
        // Customer 102 has no invoice row in the database, so the first tick has to start an
        // insert instead of an edit.
        auto* w = abre(102);
        auto* ativo = achado<QCheckBox>(w, "flAtivoNfe");
        QVERIFY(!ativo->isChecked());
        clica(ativo);
        QVERIFY(ativo->isChecked());
        QCOMPARE(kdv::customers::queryNotaFiscal(*w)->state(), kdv::data::DataSetState::Insert);
        QCOMPARE(campo(w, "flMetodoIntegracao").toInt(), 0);
        QCOMPARE(achado<kdv::controls::DBRadioGroup>(w, "rgMetodoIntegracao")->itemIndex(), 0);
        auto* servidor = achado<QLineEdit>(w, "edtServidor");
        digita(servidor, QStringLiteral("ftp.novo"));
        digita(achado<QLineEdit>(w, "edtUsuario"), QStringLiteral("usuario"));
        clica(ativo);
        QVERIFY(!ativo->isChecked());
        QCOMPARE(servidor->text(), QString());
        QVERIFY(campo(w, "dsServidor").isNull());
        QVERIFY(campo(w, "dsUsuario").isNull());
        QVERIFY(campo(w, "flMetodoIntegracao").isNull());
        // The insert stays open after the fields are emptied; unticking does not cancel it.
        QCOMPARE(kdv::customers::queryNotaFiscal(*w)->state(), kdv::data::DataSetState::Insert);
        caixas_->answerAllWithDefault(true);
    }

    // --- the recalculation group ---------------------------------------------------------------

    void recalculo() {
        exec(QStringLiteral(
                 "UPDATE NotaFiscal SET flUtilizaRecalcEntrega = 1, hrPadraoEntrega = :H, "
                 "flAcresceDiasDataPrevChegada = 1, qtAcresceDiasDataPrevChegada = 2, "
                 "flNaoConsideraDomEntrega = 1 WHERE cdCli = 101"),
             {{QStringLiteral("H"), hora(QStringLiteral("14:00"))}});
        auto* w = abre(101);
        auto* recalc = achado<QCheckBox>(w, "ckbFlUtilizaRecalcEntrega");
        auto* acresce = achado<QCheckBox>(w, "ckbFlAcresceDiasDataPrevChegada");
        auto* dias = achado<QLineEdit>(w, "edtQtAcresceDias");
        QVERIFY(dias->isEnabled());
        QCOMPARE(dias->text(), QStringLiteral("2"));
        // The box starts ticked, so the first click unticks it and the second ticks it again. Both
        // passes must leave the dependent values cleared: ticking again does not bring back 14:00
        // or the 2 days. Only the "Acrescentar" box follows the tick; the day count stays disabled
        // both times because "Acrescentar" itself is now off.
        for (bool marcado : {false, true}) {
            clica(recalc);
            QCOMPARE(recalc->isChecked(), marcado);
            QVERIFY(campo(w, "hrPadraoEntrega").isNull());
            QVERIFY(campo(w, "qtAcresceDiasDataPrevChegada").isNull());
            QCOMPARE(campo(w, "flAcresceDiasDataPrevChegada").toInt(), 0);
            QCOMPARE(campo(w, "flNaoConsideraDomEntrega").toInt(), 0);
            QVERIFY(!acresce->isChecked());
            QVERIFY(!dias->isEnabled());
            QCOMPARE(acresce->isEnabled(), marcado);
        }
        // "Acrescentar" with no day count shows 1.
        clica(acresce);
        QVERIFY(dias->isEnabled());
        QCOMPARE(dias->text(), QStringLiteral("1"));
        QCOMPARE(campo(w, "qtAcresceDiasDataPrevChegada").toInt(), 1);
        // An hour of 00:00 is stored as null.
        auto* hr = achado<QTimeEdit>(w, "edtHrPadraoEntrega");
        // Half past midnight is a real hour and must be kept, which shows that only 00:00 exactly
        // is turned into null.
        hr->setTime(QTime(0, 30));
        QVERIFY(!campo(w, "hrPadraoEntrega").isNull());
        hr->setTime(QTime(0, 0));
        // setTime() moves no focus, so the check that belongs to leaving the field is run by hand.
        kdv::controls::ExitCheck::of(hr)->run();
        QVERIFY(campo(w, "hrPadraoEntrega").isNull());
        caixas_->answerAllWithDefault(true);
    }

    // --- the save ------------------------------------------------------------------------------

    // A first configuration becomes the customer's row, with who and when.
    void gravaLinhaNova() {
        auto* w = abre(102);
        clica(achado<QCheckBox>(w, "flAtivoNfe"));
        digita(achado<QLineEdit>(w, "edtServidor"), QStringLiteral("ftp.horizonte"));
        digita(achado<QLineEdit>(w, "edtUsuario"), QStringLiteral("nfe"));
        digita(achado<QLineEdit>(w, "edtSenha"), kSenha);
        QCOMPARE(achado<QLineEdit>(w, "edtSenha")->echoMode(), QLineEdit::Password);
        // Sets the login by its key, operator 20, without opening the list. The same 20 is
        // expected in cdOpWS below.
        achado<kdv::controls::DBLookupComboBox>(w, "cmbLoginWS")->setKeyValue(20);
        // Only invoice fields were touched, yet the customer's main dataset must have gone into
        // edit too.
        QVERIFY(w->QueryPri->state() == kdv::data::DataSetState::Edit);
        kdv::test::foto(*w, QStringLiteral("notafiscal"));
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        const QList<QVariantList> r = db_->rows(QStringLiteral(
            "SELECT flIntegracao, flMetodoIntegracao, dsServidor, dsSenha, cdOpWS, cdOpIncl, "
            "dtIncl, cdOpAlter FROM NotaFiscal WHERE cdCli = 102"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toInt(), 1);
        // The test never chooses a method: the 0 comes from ticking "Ativo" on a new row.
        QCOMPARE(r[0][1].toInt(), 0);
        QCOMPARE(r[0][2].toString(), QStringLiteral("ftp.horizonte"));
        QCOMPARE(r[0][3].toString(), kSenha);
        QCOMPARE(r[0][4].toInt(), 20);
        // The inclusion is stamped with operator 7, the same code the other tests expect as the
        // author of a change. The change stamp stays null, since a new row has not been altered
        // yet.
        QCOMPARE(r[0][5].toInt(), 7);
        QVERIFY(r[0][6].toDateTime().isValid());
        QVERIFY(r[0][7].isNull());
        QVERIFY(!w->Modificado);
    }

    // A stored configuration changed in every field the tab edits, old and new values all
    // different: the whole row read back, the inclusion kept, the change stamped.
    void alteradaInteira() {
        // A second active operator, so that the login can move from the stored 20 to another valid
        // one.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES (22, "
                           "'DIEGO.W', 'DIEGO', 1)"));
        // Each starting value differs from the one set later, so a field the save leaves out shows
        // up in the comparison. The inclusion is stamped 20 and not 7, so overwriting it with the
        // current operator would be noticed as well.
        exec(QStringLiteral(
                 "UPDATE NotaFiscal SET flIntegracao = 0, hrPadraoEntrega = :H, "
                 "flAcresceDiasDataPrevChegada = 0, qtAcresceDiasDataPrevChegada = 2, "
                 "flNaoConsideraDomEntrega = 0, dhJanAtendInicialDiasUteis = :A, "
                 "dhJanAtendFinalDiasUteis = :B, dhJanAtendInicialSabDom = :C, "
                 "dhJanAtendFinalSabDom = :D, cdOpIncl = 20, dtIncl = '2024-01-02 03:04:05' WHERE "
                 "cdCli = 101"),
             {{QStringLiteral("H"), hora(QStringLiteral("10:00"))},
              {QStringLiteral("A"), hora(QStringLiteral("08:00"))},
              {QStringLiteral("B"), hora(QStringLiteral("18:00"))},
              {QStringLiteral("C"), hora(QStringLiteral("09:00"))},
              {QStringLiteral("D"), hora(QStringLiteral("12:00"))}});
        auto* w = abre(101);
        // Has to come first: the connection fields are disabled while "Ativo" is off.
        clica(achado<QCheckBox>(w, "flAtivoNfe"));
        // The option is picked by its caption, not by position. It is expected in the row as
        // method 1.
        for (auto* b : achado<kdv::controls::DBRadioGroup>(w, "rgMetodoIntegracao")
                           ->findChildren<QRadioButton*>())
            if (b->text() == QLatin1String("FTP"))
                clica(b);
        digita(achado<QLineEdit>(w, "edtServidor"), QStringLiteral("ftp.horizonte"));
        digita(achado<QLineEdit>(w, "edtUsuario"), QStringLiteral("integra"));
        digita(achado<QLineEdit>(w, "edtSenha"), kSenha);
        achado<kdv::controls::DBLookupComboBox>(w, "cmbLoginWS")->setKeyValue(22);
        // Must come before the hour, the days and the last check box, because clicking this one
        // clears them, as recalculo() shows.
        clica(achado<QCheckBox>(w, "ckbFlUtilizaRecalcEntrega"));
        achado<QTimeEdit>(w, "edtHrPadraoEntrega")->setTime(QTime(7, 30));
        clica(achado<QCheckBox>(w, "ckbFlAcresceDiasDataPrevChegada"));
        // Typed after "Acrescentar" is ticked, because the count is disabled until then.
        digita(achado<QLineEdit>(w, "edtQtAcresceDias"), QStringLiteral("3"));
        clica(achado<QCheckBox>(w, "ckbFlNaoConsideraDomEntrega"));
        const std::pair<const char*, QTime> janelas[] = {
            {"dhJanAtendInicialDiasUteis", QTime(7, 0)},
            {"dhJanAtendFinalDiasUteis", QTime(17, 0)},
            {"dhJanAtendInicialSabDom", QTime(10, 0)},
            {"dhJanAtendFinalSabDom", QTime(14, 0)}};
        for (const auto& [nome, t] : janelas)
            achado<QTimeEdit>(w, nome)->setTime(t);
        settle();
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // Turns a time into the stored form: "07:30" gives "1899-12-30 07:30:00.000".
        const QString dia = QStringLiteral("1899-12-30 %1:00.000");
        // Each row is compared as one string, its columns joined with "|" in the table's order, so
        // a new column has to be added here in its place. The one expected string also means the
        // save changed the existing row and inserted no second one. Near the end, 20 and the 2024
        // date are the kept inclusion, and 7 and "agora" the new change stamp.
        KDV_COMPARE_ROWS(kdv::test::rows::NotaFiscal,
                         kdv::test::readRows(*db_, kdv::test::rows::NotaFiscal),
                         (QStringList{QStringList{QStringLiteral("101"),
                                                  QStringLiteral("1"),
                                                  QStringLiteral("1"),
                                                  QStringLiteral("ftp.horizonte"),
                                                  QStringLiteral("integra"),
                                                  kSenha,
                                                  QStringLiteral("22"),
                                                  dia.arg(QStringLiteral("07:30")),
                                                  QStringLiteral("1"),
                                                  QStringLiteral("1"),
                                                  QStringLiteral("3"),
                                                  QStringLiteral("1"),
                                                  dia.arg(QStringLiteral("07:00")),
                                                  dia.arg(QStringLiteral("17:00")),
                                                  dia.arg(QStringLiteral("10:00")),
                                                  dia.arg(QStringLiteral("14:00")),
                                                  QStringLiteral("20"),
                                                  QStringLiteral("2024-01-02 03:04:05.000"),
                                                  QStringLiteral("7"),
                                                  QStringLiteral("agora")}
                                          .join(QLatin1Char('|'))}));
        QVERIFY(!w->Modificado);
    }

    // A failing save takes the invoice row back with it, whether a later step or the row's own
    // write fails; the password reaches no message, log or settings file. The next save writes
    // the row, stamped as a change.
    void tudoOuNada_data() {
        QTest::addColumn<QString>("gatilho");
        // Refuses the customer update, but only when the value 99 arrives, which tudoOuNada()
        // sets.
        QTest::newRow("passo seguinte")
            << "CREATE TRIGGER falha BEFORE UPDATE ON CLIENTE WHEN NEW.vlIntervMonitBloq = 99 "
               "BEGIN SELECT RAISE(ABORT, 'cliente recusado'); END";
        // Refuses each update of the invoice row, whatever its values.
        QTest::newRow("a própria linha") << "CREATE TRIGGER falha BEFORE UPDATE ON NotaFiscal "
                                            "BEGIN SELECT RAISE(ABORT, 'nota recusada'); END";
    }

    void tudoOuNada() {
        QFETCH(QString, gatilho);
        QCOMPARE(db_->execNative(gatilho), QString());
        // Opened once and used for both saves, so the second one works on what the failed one left
        // in the window.
        auto* w = abre(101);
        digita(achado<QLineEdit>(w, "edtSenha"), kSenha);
        w->QueryCli->edit();
        // Fires the first trigger. With the second one it is the customer's share of the save,
        // which must not be stored either.
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(99);
        caixas_->answer(MsgButton::Yes, kAltera);
        // Only the confirmation is fixed in advance. The failure boxes differ between the two
        // rows, so they take their default answer and their texts are examined afterwards.
        caixas_->answerAllWithDefault(true);
        salvar(w);
        caixas_->answerAllWithDefault(false);
        const QString textos = caixas_->texts().join(QLatin1Char('|'));
        // The common stem of "recusado" and "recusada", so one check covers both triggers and
        // proves that the database's reason reaches the user.
        QVERIFY(textos.contains(QStringLiteral("recusad")));
        QVERIFY(!textos.contains(kSenha));
        QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM NotaFiscal WHERE cdCli = 101")),
                 QVariant(QStringLiteral("guardada")));
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 10);
        // Searches each file under the installation directory, subfolders included, as raw bytes.
        // A file that cannot be opened fails the test instead of being skipped.
        QDirIterator it(inst_->dir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(kSenha.toUtf8()), qPrintable(f.fileName()));
        }
        // The window must still count as modified, since the second save below retries without
        // typing anything again.
        QVERIFY(w->Modificado);

        QCOMPARE(db_->execNative(QStringLiteral("DROP TRIGGER falha")), QString());
        // Drops what the failed save left in the script, so that CONFERE_CAIXAS() judges the
        // second save alone.
        caixas_->clear();
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT dsSenha FROM NotaFiscal WHERE cdCli = 101")),
                 QVariant(kSenha));
        QCOMPARE(
            valor(QStringLiteral("SELECT cdOpAlter FROM NotaFiscal WHERE cdCli = 101")).toInt(), 7);
        QVERIFY(valor(QStringLiteral("SELECT dtAlter FROM NotaFiscal WHERE cdCli = 101"))
                    .toDateTime()
                    .isValid());
        // init() stored the row without an author of inclusion, and a change must not fill one in.
        QVERIFY(
            valor(QStringLiteral("SELECT cdOpIncl FROM NotaFiscal WHERE cdCli = 101")).isNull());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestNotaFiscal)
#include "tst_notafiscal.moc"
