// The trip and AE-issuing parameters of the customer window driven through their controls,
// offscreen on the embedded engine: the switch-and-number pairs as loaded, clicked and left, the
// dynamic route, the briefing counts, the tolerance's paste guard and the save-time checks.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "customers/UCadCli.h"
#include "platform/controls/ExitCheck.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"

using kdv::ui::MsgButton;

namespace {

// Sets up one customer row with SQL, opens the customer window on it, works the switches and
// numbers as an operator would, and compares the controls with the dataset behind them. The
// table-driven tests come in pairs, a _data slot that fills the rows and a slot that runs once for
// each. The environment is rebuilt for every run, so nothing carries over from one row to the
// next. The SQL has to run before the window is opened, and the answer to an expected message box
// has to be queued before the action that raises it.
#define CONFERE_CAIXAS()                                \
    do {                                                \
        QCOMPARE(caixas_->unexpected(), QStringList()); \
        QCOMPARE(caixas_->pending(), 0);                \
    } while (false)

// Called between an action and the checks after it, so that what the action set going is finished
// before the controls and fields are read.
void settle() {
    kdv::test::assenta();
}

// A cell of a table: a null, or a whole number.
QVariant nulo() {
    // An invalid QVariant answers true to isNull(), and that is all confereValor looks at when a
    // null is expected, so the type of the field's own null does not matter.
    return QVariant();
}

}  // namespace

// Each slot shares the same rhythm: prepare customer 101, open the window, act, then read the
// dataset and the edit separately, because the two may rightly differ (a column that keeps 360
// while its edit shows "0").
class TestParametrosCli : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    // Borrowed from amb_, which owns the objects. They are valid from init to cleanup only, and
    // dangle between cleanup and the next init.
    kdv::test::FreshDatabase* db_ = nullptr;
    kdv::test::TempInstallation* inst_ = nullptr;
    kdv::test::ScriptedMessages* caixas_ = nullptr;

    void exec(const QString& sql, const kdv::db::Params& p = {}) const { db_->exec(sql, p); }

    // 101 is the row that the UPDATE statements of the tests address. They run before this call,
    // so that the window loads the prepared values.
    TfrmCadCliente* abre() { return amb_->abre(101); }

    // The switch of a pair: the window's own box, or the box bound to a flag column.
    static QCheckBox* caixa(TfrmCadCliente* w, const QString& nome) {
        // Boxes such as ckToleranciaAtraso are found by object name. A name with no such child is
        // then tried as a column, which is how flag columns like flCriaCercaEletronica can be
        // given in the same table field.
        if (auto* ck = w->findChild<QCheckBox*>(nome))
            return ck;
        // Null when the column's control is not a check box. The callers use the result without
        // testing it, so a misspelt name in a table ends in a crash rather than in a failed
        // comparison.
        return qobject_cast<QCheckBox*>(w->controle(nome));
    }

    // Takes the name the window knows the control by, which need not be the column the SQL sets:
    // the "retirar 0" row writes qtDiasSemAEparaFinalizarMonitoracao but looks up
    // qtDiasManterMonit.
    static QLineEdit* numero(TfrmCadCliente* w, const QString& coluna) {
        return qobject_cast<QLineEdit*>(w->controle(coluna));
    }

    // Brings the control's page forward and lets it settle before clicking, so that height() is
    // read after the layout is done. The click lands 4 pixels from the left edge, on the tick
    // mark; the middle of a wide box could lie beyond its text, where a check box ignores clicks.
    static void clica(QWidget* w) {
        kdv::controls::ShowPagesOf(w);
        settle();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        settle();
    }

    // Typed into the edit ("=": nothing typed) and left as the operator's Tab leaves it.
    static void digitaESai(QLineEdit* e, const QString& texto) {
        kdv::controls::ShowPagesOf(e);
        e->setFocus();
        // With everything selected, the first key replaces the loaded value: typing 75 over 10
        // gives "75", not "1075".
        e->selectAll();
        // "=" leaves the loaded value untouched, for values too long to be typed into the edit. An
        // empty text needs its own key, since keyClicks with an empty string sends nothing and the
        // old value would stay.
        if (texto == QLatin1String("="))
            ;
        else if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texto);
        // Runs the exit check directly instead of sending a Tab, so the outcome does not depend on
        // which control comes next in the tab order.
        kdv::controls::ExitCheck::of(e)->run();
        settle();
    }

    // Reads the window's dataset, not the table, so it sees changes that have not been saved yet.
    static QVariant campo(TfrmCadCliente* w, const QString& c) {
        return w->QueryCli->fieldByName(c).value();
    }

    // Nullness is compared first because toInt() gives 0 for a null, and a null column would
    // otherwise pass for a stored 0. A mismatch here is recorded as a failure but returns from
    // this helper only, so the calling test goes on to its next check.
    static void confereValor(const QVariant& v, const QVariant& esperado) {
        QCOMPARE(v.isNull(), esperado.isNull());
        if (!esperado.isNull())
            QCOMPARE(v.toInt(), esperado.toInt());
    }

private slots:
    // Qt Test calls this before each test and before each row of a table, so every row starts with
    // a fresh environment. The pointers are taken before exec, which goes through db_.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        db_ = amb_->db.get();
        inst_ = amb_->inst.get();
        caixas_ = amb_->caixas.get();
        // Only the key is given, so the other columns keep their defaults. "previsão com PARAM
        // nulo" counts on qtdeDiasMaiorDtIniAE being null here, and other rows update or delete
        // this single record.
        exec(QStringLiteral("INSERT INTO PARAM (cdParam) VALUES (1)"));
    }

    // Also runs after a failed test, so the window and database of one row are gone before the
    // next init builds its own.
    void cleanup() { amb_.reset(); }

    // --- the pairs as loaded ------------------------------------------------------------------

    void carga_data() {
        // The values of each row must follow the order and types of these columns. The names are
        // those that QFETCH asks for in carga; a differing name or type stops the test at run
        // time, not at compile time.
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<bool>("habilitada");
        QTest::addColumn<QString>("texto");
        // For the tolerance, null and 0 both mean off: box unticked, edit disabled, "0" shown.
        QTest::newRow("tolerância nula") << "vlToleranciaAtraso = NULL"
                                         << "ckToleranciaAtraso"
                                         << "vlToleranciaAtraso" << false << false << "0";
        QTest::newRow("tolerância 0") << "vlToleranciaAtraso = 0"
                                      << "ckToleranciaAtraso"
                                      << "vlToleranciaAtraso" << false << false << "0";
        // Loading does not limit the value. 75 is shown as stored, although leaving the edit with
        // 75 typed brings it down to 60 (see saida_data).
        QTest::newRow("tolerância 75") << "vlToleranciaAtraso = 75"
                                       << "ckToleranciaAtraso"
                                       << "vlToleranciaAtraso" << true << true << "75";
        // Here null and 0 differ, unlike the tolerance: a null is off and shown empty, while a
        // stored 0 in the next row counts as a number and ticks the box.
        QTest::newRow("permanência nula") << "vlTempoMaxPermanencia = NULL"
                                          << "ckTempoMaxPermanencia"
                                          << "vlTempoMaxPermanencia" << false << false << "";
        QTest::newRow("permanência 0") << "vlTempoMaxPermanencia = 0"
                                       << "ckTempoMaxPermanencia"
                                       << "vlTempoMaxPermanencia" << true << true << "0";
        QTest::newRow("temperatura 30") << "vlTempoMaxEntreTemperaturas = 30"
                                        << "ckTempoEntreTemperaturas"
                                        << "vlTempoMaxEntreTemperaturas" << true << true << "30";
        QTest::newRow("previsão 3") << "qtdeDiasBloqueioDtIniAE = 3"
                                    << "ckBloqueioDtIniAE"
                                    << "qtdeDiasBloqueioDtIniAE" << true << true << "3";
        // "0" is shown as "1"; the column keeps its 0.
        QTest::newRow("retirar 0") << "qtDiasSemAEparaFinalizarMonitoracao = 0"
                                   << "ckRetirarVeiculo"
                                   << "qtDiasManterMonit" << false << false << "1";
        QTest::newRow("pendentes 0") << "FLPERMITECANCELARDOC = 0, QTDIASCANCELARDOC = 0"
                                     << "FLPERMITECANCELARDOC"
                                     << "QTDIASCANCELARDOC" << false << false << "1";
        // The box is loaded ticked but its number stays disabled. In clique the same number
        // becomes enabled when the box is ticked by a click.
        QTest::newRow("pendentes marcado") << "FLPERMITECANCELARDOC = 1, QTDIASCANCELARDOC = 90"
                                           << "FLPERMITECANCELARDOC"
                                           << "QTDIASCANCELARDOC" << true << false << "90";
        QTest::newRow("simultâneas marcado") << "flNPermAEcomAE = 1, vlQtViagSimultaneas = 2"
                                             << "flNPermAEcomAE"
                                             << "vlQtViagSimultaneas" << true << true << "2";
    }

    void carga() {
        QFETCH(QString, sets);
        QFETCH(QString, chave);
        QFETCH(QString, coluna);
        QFETCH(bool, marcada);
        QFETCH(bool, habilitada);
        QFETCH(QString, texto);
        // The assignments are put into the statement as text because they name columns, which
        // bound parameters cannot do.
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(sets));
        auto* w = abre();
        settle();
        QCOMPARE(caixa(w, chave)->isChecked(), marcada);
        QCOMPARE(numero(w, coluna)->isEnabled(), habilitada);
        QCOMPARE(numero(w, coluna)->text(), texto);
        // Opening must not count as editing. Where the edit shows something other than the column,
        // such as "1" for a stored 0, the display must not have been written back, or the window
        // would open with something to save.
        QCOMPARE(w->QueryCli->state(), kdv::data::DataSetState::Browse);
        QVERIFY(!w->QueryCli->updatesPending());
        QVERIFY(!w->Modificado);
    }

    // The units after the numbers.
    void unidades() {
        auto* w = abre();
        // Finds the text that shares a form row with the edit. The edit's parent must itself hold
        // the QFormLayout, and the row's label must be a QLabel; otherwise one of the casts gives
        // null.
        const auto depois = [w](const char* c) {
            QWidget* e = w->controle(QLatin1String(c));
            auto* form = qobject_cast<QFormLayout*>(e->parentWidget()->layout());
            return qobject_cast<QLabel*>(form->labelForField(e))->text();
        };
        QCOMPARE(depois("vlToleranciaAtraso"), QStringLiteral("minutos"));
        QCOMPARE(depois("hrVerificaUltimaPosicaoVeic"), QStringLiteral("minutos"));
        // The full stop belongs to the label's text; the two above have none.
        QCOMPARE(depois("vlTempoMaxPermanencia"), QStringLiteral("horas."));
    }

    // The speed-excess counts take no value below 0.
    void excessoVelocidade() {
        auto* w = abre();
        for (const char* c : {"QTVERIFICAEXCESSOVELOC", "qtVerificaExcessoVelocDiario"}) {
            QLineEdit* e = numero(w, QLatin1String(c));
            kdv::controls::ShowPagesOf(e);
            // Nothing is selected first, so the keys go into whatever the edit holds after
            // loading. No exit check is run either: the column is expected to follow the typing
            // itself.
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("-5"));
            // The minus sign and the 5 together end as 0, in the edit and in the column.
            QCOMPARE(e->text(), QStringLiteral("0"));
            confereValor(campo(w, QLatin1String(c)), 0);
            QTest::keyClicks(e, QStringLiteral("7"));
            // Compared as a whole number, so how the edit writes the 7 after the earlier 0 does
            // not matter.
            confereValor(campo(w, QLatin1String(c)), 7);
        }
        // The field was changed and never saved; from here on, message boxes are answered by
        // default instead of being held against the script.
        caixas_->answerAllWithDefault(true);
    }

    // --- clicks ---------------------------------------------------------------------------------

    void clique_data() {
        // "sets" may carry further statements after the first, split off in clique. "gravado" is
        // the column after the click and "texto" what the edit shows, given apart because some
        // switches leave the column alone.
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<bool>("habilitada");
        QTest::addColumn<QString>("texto");
        QTest::newRow("tolerância nula marcada")
            << "vlToleranciaAtraso = NULL"
            << "ckToleranciaAtraso"
            << "vlToleranciaAtraso" << QVariant(1) << true << "1";
        // Switching the tolerance off stores 0, not null, in line with its loading, where both
        // read as off. The other limits, such as "previsão desmarcada", go back to null.
        QTest::newRow("tolerância desmarcada")
            << "vlToleranciaAtraso = 15"
            << "ckToleranciaAtraso"
            << "vlToleranciaAtraso" << QVariant(0) << false << "0";
        // Ticking takes its starting number from PARAM, 5 here. With a null there it falls back to
        // 1, and with no PARAM record at all the column stays null and the enabled edit stays
        // empty.
        QTest::newRow("previsão com PARAM 5")
            << "qtdeDiasBloqueioDtIniAE = NULL; UPDATE PARAM SET qtdeDiasMaiorDtIniAE = 5"
            << "ckBloqueioDtIniAE"
            << "qtdeDiasBloqueioDtIniAE" << QVariant(5) << true << "5";
        QTest::newRow("previsão com PARAM nulo")
            << "qtdeDiasBloqueioDtIniAE = NULL"
            << "ckBloqueioDtIniAE"
            << "qtdeDiasBloqueioDtIniAE" << QVariant(1) << true << "1";
        QTest::newRow("previsão sem PARAM") << "qtdeDiasBloqueioDtIniAE = NULL; DELETE FROM PARAM"
                                            << "ckBloqueioDtIniAE"
                                            << "qtdeDiasBloqueioDtIniAE" << nulo() << true << "";
        QTest::newRow("previsão desmarcada") << "qtdeDiasBloqueioDtIniAE = 4"
                                             << "ckBloqueioDtIniAE"
                                             << "qtdeDiasBloqueioDtIniAE" << nulo() << false << "";
        QTest::newRow("permanência desmarcada") << "vlTempoMaxPermanencia = 5"
                                                << "ckTempoMaxPermanencia"
                                                << "vlTempoMaxPermanencia" << nulo() << false << "";
        // Ticking only opens the edit here and proposes no number. The column stays null until
        // something is typed, which is the case the "temperatura vazia" check of the save covers.
        QTest::newRow("temperatura marcada")
            << "vlTempoMaxEntreTemperaturas = NULL"
            << "ckTempoEntreTemperaturas"
            << "vlTempoMaxEntreTemperaturas" << nulo() << true << "";
        QTest::newRow("simultâneas marcada sem número")
            << "flNPermAEcomAE = 0, vlQtViagSimultaneas = NULL"
            << "flNPermAEcomAE"
            << "vlQtViagSimultaneas" << QVariant(1) << true << "1";
        QTest::newRow("simultâneas desmarcada") << "flNPermAEcomAE = 1, vlQtViagSimultaneas = 3"
                                                << "flNPermAEcomAE"
                                                << "vlQtViagSimultaneas" << nulo() << false << "";
        // Unticking keeps the 90 in the column and only the edit falls back to "1". The next row
        // ticks the box over a stored 45 and gets "45" back.
        QTest::newRow("pendentes desmarcada")
            << "FLPERMITECANCELARDOC = 1, QTDIASCANCELARDOC = 90"
            << "FLPERMITECANCELARDOC"
            << "QTDIASCANCELARDOC" << QVariant(90) << false << "1";
        QTest::newRow("pendentes marcada") << "FLPERMITECANCELARDOC = 0, QTDIASCANCELARDOC = 45"
                                           << "FLPERMITECANCELARDOC"
                                           << "QTDIASCANCELARDOC" << QVariant(45) << true << "45";
        // A missing radius becomes 350 when the fence is ticked; the next row shows that a stored
        // 500 is kept. The dynamic route is on in these rows because the radius depends on it.
        QTest::newRow("cerca marcada sem raio")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 0, vlCercaEletronica = NULL"
            << "flCriaCercaEletronica"
            << "vlCercaEletronica" << QVariant(350) << true << "350";
        QTest::newRow("cerca marcada com raio")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 0, vlCercaEletronica = 500"
            << "flCriaCercaEletronica"
            << "vlCercaEletronica" << QVariant(500) << true << "500";
        // Unticked, the radius is emptied; its enabling follows the dynamic route's rule.
        QTest::newRow("cerca desmarcada")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 500"
            << "flCriaCercaEletronica"
            << "vlCercaEletronica" << nulo() << true << "";
        // The edit shows "0" and is disabled, yet the column still holds 360 after the click.
        QTest::newRow("sem sinal desmarcada")
            << "hrVerificaUltimaPosicaoVeic = 360"
            << "ckBloqueioSemSinal"
            << "hrVerificaUltimaPosicaoVeic" << QVariant(360) << false << "0";
    }

    void clique() {
        QFETCH(QString, sets);
        QFETCH(QString, chave);
        QFETCH(QString, coluna);
        QFETCH(QVariant, gravado);
        QFETCH(bool, habilitada);
        QFETCH(QString, texto);
        // The first part is the assignment list for CLIENTE, and the rest are whole statements.
        // "qtdeDiasBloqueioDtIniAE = NULL; DELETE FROM PARAM" becomes an UPDATE of customer 101
        // followed by the DELETE. The separator includes the space, so a bare semicolon would not
        // split.
        const QStringList partes = sets.split(QStringLiteral("; "));
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(partes.first()));
        for (const QString& s : partes.mid(1))
            exec(s);
        auto* w = abre();
        // A click toggles, so the loaded state decides whether a row tests ticking or unticking.
        clica(caixa(w, chave));
        confereValor(campo(w, coluna), gravado);
        QCOMPARE(numero(w, coluna)->isEnabled(), habilitada);
        QCOMPARE(numero(w, coluna)->text(), texto);
        // The click must leave something to save, either in a dataset still being edited or as a
        // pending update. This also holds for "sem sinal desmarcada", whose number column keeps
        // its value.
        QVERIFY(w->QueryCli->state() != kdv::data::DataSetState::Browse ||
                w->QueryCli->updatesPending());
        caixas_->answerAllWithDefault(true);
    }

    // --- leaving the numbers -------------------------------------------------------------------

    void saida_data() {
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<QString>("mensagem");  // empty: none
        // The common start of the two messages about the start forecast; the rows add "vazio" or
        // "zero" and the minimum.
        const QString inicio = QStringLiteral(
            "O campo 'Bloqueio na emissão da autorização de embarque pela previsão de início' "
            "não pode ser ");
        // The tolerance is held between 1 and 60 without a message. 75 and 61 become 60, while 60
        // and 1 stay; an empty edit and a 0 both become 1.
        QTest::newRow("tolerância 75") << "vlToleranciaAtraso = 10"
                                       << "vlToleranciaAtraso"
                                       << "75" << QVariant(60) << "";
        QTest::newRow("tolerância 61") << "vlToleranciaAtraso = 10"
                                       << "vlToleranciaAtraso"
                                       << "61" << QVariant(60) << "";
        QTest::newRow("tolerância 60") << "vlToleranciaAtraso = 10"
                                       << "vlToleranciaAtraso"
                                       << "60" << QVariant(60) << "";
        QTest::newRow("tolerância vazia") << "vlToleranciaAtraso = 10"
                                          << "vlToleranciaAtraso"
                                          << "" << QVariant(1) << "";
        QTest::newRow("tolerância 1") << "vlToleranciaAtraso = 10"
                                      << "vlToleranciaAtraso"
                                      << "1" << QVariant(1) << "";
        QTest::newRow("tolerância 0") << "vlToleranciaAtraso = 10"
                                      << "vlToleranciaAtraso"
                                      << "0" << QVariant(1) << "";
        // The edits take 2 and 4 characters: the larger values come from the row.
        QTest::newRow("permanência 150") << "vlTempoMaxPermanencia = 150"
                                         << "vlTempoMaxPermanencia"
                                         << "=" << QVariant(99) << "";
        QTest::newRow("permanência 100") << "vlTempoMaxPermanencia = 100"
                                         << "vlTempoMaxPermanencia"
                                         << "=" << QVariant(99) << "";
        QTest::newRow("permanência 99") << "vlTempoMaxPermanencia = 10"
                                        << "vlTempoMaxPermanencia"
                                        << "99" << QVariant(99) << "";
        // Leaving accepts 0 here, though the save refuses it (see checagens_data).
        QTest::newRow("permanência 0") << "vlTempoMaxPermanencia = 10"
                                       << "vlTempoMaxPermanencia"
                                       << "0" << QVariant(0) << "";
        // A negative value becomes 1, not 0, even though 0 itself is accepted.
        QTest::newRow("permanência -1") << "vlTempoMaxPermanencia = -1"
                                        << "vlTempoMaxPermanencia"
                                        << "=" << QVariant(1) << "";
        // This one runs from 1 to 9999, and unlike the permanence its 0 is raised to 1.
        QTest::newRow("temperatura 1") << "vlTempoMaxEntreTemperaturas = 30"
                                       << "vlTempoMaxEntreTemperaturas"
                                       << "1" << QVariant(1) << "";
        QTest::newRow("temperatura 9999") << "vlTempoMaxEntreTemperaturas = 30"
                                          << "vlTempoMaxEntreTemperaturas"
                                          << "9999" << QVariant(9999) << "";
        QTest::newRow("temperatura 10000") << "vlTempoMaxEntreTemperaturas = 10000"
                                           << "vlTempoMaxEntreTemperaturas"
                                           << "=" << QVariant(9999) << "";
        QTest::newRow("temperatura 0") << "vlTempoMaxEntreTemperaturas = 30"
                                       << "vlTempoMaxEntreTemperaturas"
                                       << "0" << QVariant(1) << "";
        QTest::newRow("temperatura 12000") << "vlTempoMaxEntreTemperaturas = 12000"
                                           << "vlTempoMaxEntreTemperaturas"
                                           << "=" << QVariant(9999) << "";
        // Both flags are set because saida requires the edit to be enabled. The distance is held
        // between 100 and 100000: 50, 99 and an empty edit give 100, and 100001 gives 100000.
        QTest::newRow("reconstrução 50")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "50" << QVariant(100) << "";
        QTest::newRow("reconstrução 250000")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "250000" << QVariant(100000) << "";
        QTest::newRow("reconstrução 99")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "99" << QVariant(100) << "";
        QTest::newRow("reconstrução 100")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "100" << QVariant(100) << "";
        QTest::newRow("reconstrução 100000")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "100000" << QVariant(100000) << "";
        QTest::newRow("reconstrução 100001")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "100001" << QVariant(100000) << "";
        QTest::newRow("reconstrução vazia")
            << "flUtilizaRotaDinamica = 1, flPermiteReconstrucaoAut = 1, "
               "vlDistanciaReconRotaAut = 1000"
            << "vlDistanciaReconRotaAut"
            << "" << QVariant(100) << "";
        // The radius is held between 1 and 999, so 1000 and 1500 both come down to 999 and 0
        // becomes 1.
        QTest::newRow("cerca 999")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 350"
            << "vlCercaEletronica"
            << "999" << QVariant(999) << "";
        QTest::newRow("cerca 1000")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 350"
            << "vlCercaEletronica"
            << "1000" << QVariant(999) << "";
        QTest::newRow("cerca 1")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 350"
            << "vlCercaEletronica"
            << "1" << QVariant(1) << "";
        QTest::newRow("cerca 0")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 350"
            << "vlCercaEletronica"
            << "0" << QVariant(1) << "";
        QTest::newRow("cerca 1500")
            << "flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, vlCercaEletronica = 350"
            << "vlCercaEletronica"
            << "1500" << QVariant(999) << "";
        // The six briefing counts: 1 to 999, each in its own column.
        QTest::newRow("briefing frota vezes 1000")
            << "BriefFrota_flEnviaAlerta = 1, BriefFrota_NumeroVezes = 4"
            << "BriefFrota_NumeroVezes"
            << "1000" << QVariant(999) << "";
        QTest::newRow("briefing frota dias 999")
            << "BriefFrota_flEnviaAlerta = 1, BriefFrota_RefazerAposDias = 4"
            << "BriefFrota_RefazerAposDias"
            << "999" << QVariant(999) << "";
        QTest::newRow("briefing agregado vezes 0")
            << "BriefAgregado_flEnviaAlerta = 1, BriefAgregado_NumeroVezes = 4"
            << "BriefAgregado_NumeroVezes"
            << "0" << QVariant(1) << "";
        QTest::newRow("briefing agregado dias 1000")
            << "BriefAgregado_flEnviaAlerta = 1, BriefAgregado_RefazerAposDias = 4"
            << "BriefAgregado_RefazerAposDias"
            << "1000" << QVariant(999) << "";
        // The Terceiro rows also set BriefTerceiro_flCadaEmbarque to 0, besides the alert flag
        // that the other two groups need.
        QTest::newRow("briefing terceiro vezes 1")
            << "BriefTerceiro_flEnviaAlerta = 1, BriefTerceiro_flCadaEmbarque = 0, "
               "BriefTerceiro_NumeroVezes = 4"
            << "BriefTerceiro_NumeroVezes"
            << "1" << QVariant(1) << "";
        QTest::newRow("briefing terceiro dias 1000")
            << "BriefTerceiro_flEnviaAlerta = 1, BriefTerceiro_flCadaEmbarque = 0, "
               "BriefTerceiro_RefazerAposDias = 4"
            << "BriefTerceiro_RefazerAposDias"
            << "1000" << QVariant(999) << "";
        QTest::newRow("previsão 1") << "qtdeDiasBloqueioDtIniAE = 3"
                                    << "qtdeDiasBloqueioDtIniAE"
                                    << "1" << QVariant(1) << "";
        // The only number in the table that announces its correction. Empty and 0 both become 1,
        // each with its own wording, while a valid 1 passes silently.
        QTest::newRow("previsão vazia") << "qtdeDiasBloqueioDtIniAE = 3"
                                        << "qtdeDiasBloqueioDtIniAE"
                                        << "" << QVariant(1) << inicio + "vazio, valor mínimo é 1.";
        QTest::newRow("previsão zero") << "qtdeDiasBloqueioDtIniAE = 3"
                                       << "qtdeDiasBloqueioDtIniAE"
                                       << "0" << QVariant(1) << inicio + "zero, valor mínimo é 1.";
    }

    void saida() {
        QFETCH(QString, sets);
        QFETCH(QString, coluna);
        QFETCH(QString, digitado);
        QFETCH(QVariant, gravado);
        QFETCH(QString, mensagem);
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(sets));
        auto* w = abre();
        QLineEdit* e = numero(w, coluna);
        // Stops a row whose assignments do not switch the number on, since typing into a disabled
        // edit would prove nothing.
        QVERIFY(e->isEnabled());
        // Queued before the edit is left, because the box comes up while the exit check is
        // running.
        if (!mensagem.isEmpty())
            caixas_->answer(MsgButton::Ok, mensagem);
        digitaESai(e, digitado);
        // Shows both that no unplanned box appeared and that the planned one did. Being a macro,
        // its comparisons return from the test itself when they fail, which a helper function
        // could not do.
        CONFERE_CAIXAS();
        confereValor(campo(w, coluna), gravado);
        // The correction must reach the edit as well as the column: for 75 typed, both hold 60.
        QCOMPARE(e->text(), gravado.toString());
        // After a message the operator must still be on the number that was corrected.
        if (!mensagem.isEmpty())
            QCOMPARE(w->focusWidget(), e);
        caixas_->answerAllWithDefault(true);
    }

    // An emptied briefing count becomes 1 in its own column; the fence radius stays.
    void briefingVazio() {
        // Fence and briefing are both switched on, and the radius is 350 rather than 1, so a
        // correction written to the wrong column would show up in the last check.
        exec(QStringLiteral(
            "UPDATE CLIENTE SET flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, "
            "vlCercaEletronica = 350, BriefFrota_flEnviaAlerta = 1, BriefFrota_NumeroVezes = 4 "
            "WHERE cdcli = 101"));
        auto* w = abre();
        QLineEdit* vezes = numero(w, QStringLiteral("BriefFrota_NumeroVezes"));
        QVERIFY(vezes->isEnabled());
        digitaESai(vezes, QString());
        confereValor(campo(w, QStringLiteral("BriefFrota_NumeroVezes")), 1);
        QCOMPARE(vezes->text(), QStringLiteral("1"));
        confereValor(campo(w, QStringLiteral("vlCercaEletronica")), 350);
        caixas_->answerAllWithDefault(true);
    }

    // Unticking the dynamic route while editing clears the fence and the route-selection flags
    // and empties the radius; ticking it again brings none of them back.
    void rotaDinamica() {
        exec(QStringLiteral(
            "UPDATE CLIENTE SET flUtilizaRotaDinamica = 1, flCriaCercaEletronica = 1, "
            "vlCercaEletronica = 500, flDesabilitaSelecaoRota = 1, flPermiteReconstrucaoAut = 1, "
            "vlDistanciaReconRotaAut = 1000 WHERE cdcli = 101"));
        auto* w = abre();
        QCheckBox* usa = caixa(w, QStringLiteral("flUtilizaRotaDinamica"));
        // Makes sure the radius starts enabled, so that finding it disabled later is the effect of
        // the click.
        QVERIFY(numero(w, QStringLiteral("vlCercaEletronica"))->isEnabled());
        kdv::controls::ShowPagesOf(usa);
        settle();
        // Taken while the page is in front and before the click changes its values.
        kdv::test::foto(*w, QStringLiteral("parametros_viagem"));
        clica(usa);
        QVERIFY(!usa->isChecked());
        // The flags go to 0 but the radius to null, so the two kinds of column are checked against
        // different values.
        confereValor(campo(w, QStringLiteral("flCriaCercaEletronica")), 0);
        confereValor(campo(w, QStringLiteral("flDesabilitaSelecaoRota")), 0);
        confereValor(campo(w, QStringLiteral("vlCercaEletronica")), nulo());
        QVERIFY(!numero(w, QStringLiteral("vlCercaEletronica"))->isEnabled());
        // The reconstruction box, unticked by the rule, empties its distance in turn.
        confereValor(campo(w, QStringLiteral("flPermiteReconstrucaoAut")), 0);
        confereValor(campo(w, QStringLiteral("vlDistanciaReconRotaAut")), nulo());
        QCOMPARE(numero(w, QStringLiteral("vlCercaEletronica"))->text(), QString());
        // The second click only turns the route back on. The earlier 500 and the flags are not
        // remembered, so a user has to set them again.
        clica(usa);
        QVERIFY(usa->isChecked());
        confereValor(campo(w, QStringLiteral("flCriaCercaEletronica")), 0);
        confereValor(campo(w, QStringLiteral("flDesabilitaSelecaoRota")), 0);
        confereValor(campo(w, QStringLiteral("vlCercaEletronica")), nulo());
        QVERIFY(!caixa(w, QStringLiteral("flCriaCercaEletronica"))->isChecked());
        // The route alone does not enable the radius here, with the fence unticked. Compare "cerca
        // desmarcada" in clique_data, where unticking the fence while the route stays on leaves
        // the radius enabled.
        QVERIFY(!numero(w, QStringLiteral("vlCercaEletronica"))->isEnabled());
        caixas_->answerAllWithDefault(true);
    }

    // The tolerance cannot be pasted into; a clipboard that is no whole number is emptied.
    void toleranciaSemColagem_data() {
        // "area" is the clipboard before the paste key and "depois" what must be left in it: "12"
        // survives, "12a" is replaced by an empty text.
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("depois");
        QTest::newRow("número") << "12"
                                << "12";
        QTest::newRow("texto") << "12a"
                               << "";
    }

    void toleranciaSemColagem() {
        QFETCH(QString, area);
        QFETCH(QString, depois);
        exec(QStringLiteral("UPDATE CLIENTE SET vlToleranciaAtraso = 10 WHERE cdcli = 101"));
        auto* w = abre();
        QLineEdit* e = numero(w, QStringLiteral("vlToleranciaAtraso"));
        kdv::controls::ShowPagesOf(e);
        e->setFocus();
        // The clipboard is shared by the whole process, so each row puts its own text there before
        // pressing Ctrl+V.
        QApplication::clipboard()->setText(area);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("x+"));
        // Neither the pasted text nor the typed "x+" may get in, even when the clipboard holds a
        // plain number such as 12.
        QCOMPARE(e->text(), QStringLiteral("10"));
        QCOMPARE(QApplication::clipboard()->text(), depois);
        // The default context menu of a line edit offers Paste as well, so closing off the key
        // alone would not be enough.
        QCOMPARE(e->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // --- the checks of the save ----------------------------------------------------------------

    void checagens_data() {
        QTest::addColumn<QString>("sets");
        // "permanência 0" leaves this empty because a stored 0 already loads with the box ticked;
        // a click would untick it.
        QTest::addColumn<QString>("chave");  // ticked before the save; empty: none
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("foco");
        // When false, the save stops before asking for confirmation, and only the message itself
        // is queued.
        QTest::addColumn<bool>("confirma");  // the check runs after "Confirma ALTERAÇÃO?"
        QTest::newRow("permanência vazia")
            << "vlTempoMaxPermanencia = NULL"
            << "ckTempoMaxPermanencia"
            << "O campo \"Tempo máximo de permanência permitido\" deve ser preenchido."
            << "vlTempoMaxPermanencia" << true;
        QTest::newRow("permanência 0")
            << "vlTempoMaxPermanencia = 0"
            << ""
            << "O campo \"Tempo máximo de permanência permitido\" não pode ser preenchido com o "
               "valor 0 (zero)."
            << "vlTempoMaxPermanencia" << true;
        QTest::newRow("temperatura vazia")
            << "vlTempoMaxEntreTemperaturas = NULL"
            << "ckTempoEntreTemperaturas"
            << "O campo \"Desconsiderar temperatura com posicionamento maior que XX minutos\" "
               "deve ser preenchido."
            << "vlTempoMaxEntreTemperaturas" << true;
        // Ticking does not fill in a number when the column is null, so the empty field reaches
        // the save.
        QTest::newRow("pendentes vazio")
            << "FLPERMITECANCELARDOC = 0, QTDIASCANCELARDOC = NULL"
            << "FLPERMITECANCELARDOC"
            << "Campo obrigatório não preenchido (Permite cancelar documentos pendentes)."
            << "QTDIASCANCELARDOC" << false;
        QTest::newRow("novos vazio")
            << "flPermiteCancelarDocNovo = 0, qtDiasCancelarDocNovo = NULL"
            << "flPermiteCancelarDocNovo"
            << "Campo obrigatório não preenchido (Permite cancelar documentos novos)."
            << "qtDiasCancelarDocNovo" << false;
    }

    void checagens() {
        QFETCH(QString, sets);
        QFETCH(QString, chave);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        QFETCH(bool, confirma);
        exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdcli = 101").arg(sets));
        auto* w = abre();
        if (!chave.isEmpty())
            clica(this->caixa(w, chave));
        // Another setting changed, so that there is something to save.
        w->QueryCli->edit();
        // The customer has 10 in this column, so 20 is a real change, and the last comparison can
        // tell whether it reached the table. The dataset must be in edit mode before the value is
        // set.
        w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).setValue(20);
        // Moves to the first tab, so that finding "Parâmetros Adicionais" in front afterwards
        // shows that the failed check switched to it.
        w->PCCliente->setCurrentIndex(0);
        // Queued in the order the boxes appear: the confirmation first, then the refusal.
        if (confirma)
            caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        caixas_->answer(MsgButton::Ok, texto);
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        settle();
        // With nothing pending, the refusal was really shown, and the confirmation too where one
        // was queued.
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(w->PCCliente->tabText(w->PCCliente->currentIndex()),
                 QStringLiteral("Parâmetros Adicionais"));
        QCOMPARE(w->pcParametrosSistema->tabText(w->pcParametrosSistema->currentIndex()),
                 QStringLiteral("Geral"));
        // The window must take the operator to the field at fault, not just to its page.
        QCOMPARE(w->focusWidget(), w->controle(foco));
        // Read from the table this time, not from the dataset: 10 still there means the refused
        // save wrote nothing, not even the valid change to 20.
        QCOMPARE(db_->value(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = "
                                           "101"))
                     .toInt(),
                 10);
        caixas_->answerAllWithDefault(true);
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestParametrosCli)
#include "tst_parametros.moc"
