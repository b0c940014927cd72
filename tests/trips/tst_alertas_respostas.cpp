// The alert window's questions with every answer they offer, and its save checks failing
// together: leaving the window with an action not yet saved, the action's type and date, and the
// manual alert's type and date.

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/Varreduras.h"
#include "tests/trips/AlertasFixture.h"
#include "trips/UAlertaInc.h"
#include "trips/UAlertaMonit.h"

namespace kdv::trips {
// Declared here because the test calls it by hand, once, before any window is created.
void registraJanelas();
}

using namespace kdv;
using test::AlertasFixture;
using test::kAgora;
using ui::MsgButton;

namespace {

// A reference to the fixture's own list, not a copy; a test that needs fewer rights copies it
// first.
const QStringList& kDireitos = test::kDireitosAlertas;

// Counts the actions of all alerts, so 0 means that nothing at all was saved.
int acoes(const AlertasFixture& f) {
    return f.db.value("SELECT COUNT(*) FROM NConfAcao").toInt();
}

}  // namespace

// Tests share the fixture and the windows through the members. The fixture is declared first and
// so destroyed last, after the windows opened over it; recomeca and cleanup keep the same order by
// hand.
class TestAlertasRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<AlertasFixture> f_;
    std::unique_ptr<TfrmAlerta> w_;
    std::unique_ptr<TfrmAlertaInc> inc_;
    // The action grid's cells that a check sends the operator to, one stand-in per column.
    QWidget celulaTipo_;
    // Cells of a grid are not widgets, while the shared checks compare the focused widget with an
    // expected one. These two are never shown; their addresses stand for the cells.
    QWidget celulaData_;

public:
    TestAlertasRespostas() {
        celulaTipo_.setObjectName(QStringLiteral("type cell"));
        celulaData_.setObjectName(QStringLiteral("date cell"));
    }

private:
    // Brings everything back to one new alert, ten minutes old, with the window open on it. The
    // old windows go before the old fixture, and the new fixture has to exist before it can open a
    // window. The answer and check tests call it in their preparation, so each case starts from an
    // unchanged database.
    void recomeca() {
        w_.reset();
        inc_.reset();
        f_.reset();
        f_ = std::make_unique<AlertasFixture>();
        f_->alerta(1, 11, 1310, 0, {{"dtnconf", kAgora.addSecs(-600)}});
        w_.reset(f_->abreAlertas(kDireitos));
        w_->show();
    }
    // Types into the current action's row through the grid's model, as an edit of the cell would.
    // recNo counts from 1 and model rows from 0, so record 1 is row 0. False means that the model
    // refused the value.
    bool poe(int coluna, const QVariant& valor) {
        QAbstractItemModel* m = w_->grdAcao->model();
        return m->setData(m->index(w_->QueryAcao->recNo() - 1, coluna), valor, Qt::EditRole);
    }
    // An action entered on the alert, type, date (five minutes after "Nova") and text typed.
    void entraAcao() {
        // The click starts the new action that the cells below are typed into, so it has to come
        // before them.
        w_->pbMaisAcao->click();
        // Moves the fixture's clock to the same moment that is typed as the date, kAgora plus 300
        // seconds, so the action is not dated in the future.
        f_->relogio.advance(5 * 60 * 1000);
        QVERIFY(poe(TfrmAlerta::ColTipo, 2));
        QVERIFY(poe(TfrmAlerta::ColData, kAgora.addSecs(5 * 60).toString("dd/MM/yyyy hh:mm:ss")));
        QVERIFY(poe(TfrmAlerta::ColDescricao, "verificado"));
        // Takes the focus off the grid, so that a check which sends the operator to a cell has to
        // move it back there.
        w_->pbRetorna->setFocus();
    }
    QWidget* celulaFocada() {
        if (w_->focusWidget() != w_->grdAcao)
            return w_->focusWidget();
        switch (w_->grdAcao->currentIndex().column()) {
            case TfrmAlerta::ColTipo:
                return &celulaTipo_;
            case TfrmAlerta::ColData:
                return &celulaData_;
        }
        return w_->grdAcao;
    }
    // Both directions are checked: no message box appeared that was not expected, and no expected
    // one is still waiting to appear.
    void confereCaixas() {
        QCOMPARE(f_->caixas.unexpected(), QStringList());
        QCOMPARE(f_->caixas.pending(), 0);
    }

private slots:
    void initTestCase() { trips::registraJanelas(); }
    // Qt Test runs this after every data row, failed ones included. The list of rights is kept
    // outside the fixture, so it is emptied separately, or one test's rights could reach the next.
    void cleanup() {
        w_.reset();
        inc_.reset();
        f_.reset();
        ListaDireitosAcesso().clear();
    }

    // "&Retornar" with an action not yet saved: Yes saves it and closes, No drops it and closes,
    // Cancel keeps the window with the action still being entered.
    void returnWithAnUnsavedAction() {
        // The question and the steps leading to it are given once; each answer then brings its own
        // checks of the window, the saved actions and the alert's situation.
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"),
                       .caption = QStringLiteral("Registro Modificado"),
                       .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel},
             .prepara =
                 [&] {
                     recomeca();
                     entraAcao();
                 },
             .passo = [&] { w_->pbRetorna->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QVERIFY(!w_->isVisible());
                  // The text was typed in small letters and is stored in capitals. The date is the
                  // typed one, five minutes after kAgora, and the operator is 7.
                  QCOMPARE(f_->db.rows("SELECT cdNConf, dtAcao, cdTpAcao, dsAcao, CdOp FROM "
                                       "NConfAcao"),
                           (QList<QVariantList>{{1, kAgora.addSecs(300), 2, "VERIFICADO", 7}}));
                  // Saving the first action also moves the alert from new (0) to in progress (6).
                  QCOMPARE(f_->db.value("SELECT flSituacao FROM NConf").toInt(), 6);
                  confereCaixas();
              }},
             {MsgButton::No,
              [&] {
                  QVERIFY(!w_->isVisible());
                  QCOMPARE(acoes(*f_), 0);
                  // A dropped action must leave no trace on the alert either, so it is still new.
                  QCOMPARE(f_->db.value("SELECT flSituacao FROM NConf").toInt(), 0);
                  confereCaixas();
              }},
             {MsgButton::Cancel, [&] {
                  QVERIFY(w_->isVisible());
                  // The record is still being inserted and keeps its text, already in capitals, so
                  // the operator can go on from where the question came up.
                  QCOMPARE(w_->QueryAcao->state(), data::DataSetState::Insert);
                  QCOMPARE(w_->QueryAcao->fieldByName("dsAcao").asString(),
                           QStringLiteral("VERIFICADO"));
                  QCOMPARE(acoes(*f_), 0);
                  confereCaixas();
              }}});
    }

    // An action without its type and without its date: the type is asked for first, in its
    // cell; each alone shows its own message in its own cell.
    void actionChecksTogether() {
        // entraAcao leaves a valid action, and each entry below spoils one part of it: the message
        // expected, the step that spoils it, and the cell that must get the focus. The order of
        // the entries is the order in which the window reports them.
        test::checagensEmPares(
            {.prepara =
                 [&] {
                     recomeca();
                     entraAcao();
                 },
             .salva = [&] { w_->pbSalvaAcao->click(); },
             .focado = [&] { return celulaFocada(); },
             .nadaGravado =
                 [&] {
                     QCOMPARE(acoes(*f_), 0);
                     // A refused save must leave the action in entry, or the operator would have
                     // nothing left to correct.
                     QCOMPARE(w_->QueryAcao->state(), data::DataSetState::Insert);
                     confereCaixas();
                 }},
            {{QStringLiteral("É obrigatório o preenchimento do tipo de ação!"),
              [&] { w_->QueryAcao->fieldByName("cdTpAcao").setValue(QVariant()); },
              [&] { return &celulaTipo_; }},
             {QStringLiteral("É obrigatório o preenchimento da data da ação!"),
              [&] { QVERIFY(poe(TfrmAlerta::ColData, QString())); },
              [&] { return &celulaData_; }}});
    }

    // A manual alert with no type to choose and a date that does not convert: the type is
    // reported; the date alone is reported with the focus on it.
    void manualAlertChecksTogether() {
        test::checagensEmPares({.prepara =
                                    [&] {
                                        recomeca();
                                        inc_.reset(forms::Forms::create<TfrmAlertaInc>(nullptr));
                                        // Monitoring and customer are set before Inicializa, which
                                        // prepares the window for them.
                                        inc_->CdMonit = 900;
                                        inc_->CdCli = QStringLiteral("101");
                                        inc_->Inicializa();
                                        inc_->show();
                                        // A valid date to start from; the second check replaces it
                                        // with 31/02/2024, a day that does not exist.
                                        inc_->dfData->setText(QStringLiteral("10/05/2024 09:30"));
                                        // Starts the focus away from the date, so that finding it
                                        // on dfData afterwards shows that the check moved it.
                                        inc_->mmDescricao->setFocus();
                                    },
                                .salva = [&] { inc_->pbConfirma->click(); },
                                .focado = [&] { return inc_->focusWidget(); },
                                .nadaGravado =
                                    [&] {
                                        QVERIFY(inc_->isVisible());
                                        QVERIFY(!inc_->FlInseriu);
                                        // The one row is the alert that recomeca created; a second
                                        // would be the manual alert saved in spite of the message.
                                        QCOMPARE(f_->db.value("SELECT COUNT(*) FROM NConf").toInt(),
                                                 1);
                                        confereCaixas();
                                    }},
                               {{QStringLiteral("Nao foi selecionado o Tipo de Alerta"),
                                 [&] {
                                     // The types are loaded by Inicializa, so it runs again after
                                     // the table is emptied; otherwise the grid would still offer
                                     // the old ones. This check names no widget for the focus.
                                     f_->db.exec("DELETE FROM TipoNConf");
                                     inc_->Inicializa();
                                 },
                                 {}},
                                {QStringLiteral("Data Inválida"),
                                 [&] { inc_->dfData->setText(QStringLiteral("31/02/2024 09:30")); },
                                 [&] { return inc_->dfData; }}});
    }

    // Each situation alone: an alert the customer's rule requires a non-conformity for is on
    // light yellow while pending (new with or without a situation, in progress, rescheduled);
    // an alert without a rule is taken by select-all while pending.
    void eachSituation_data() {
        QTest::addColumn<QVariant>("situacao");
        QTest::addColumn<bool>("pendente");
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("0 new") << QVariant(0) << true;
        QTest::newRow("6 in progress") << QVariant(6) << true;
        QTest::newRow("7 rescheduled") << QVariant(7) << true;
        QTest::newRow("10 closed") << QVariant(10) << false;
    }
    void eachSituation() {
        QFETCH(QVariant, situacao);
        QFETCH(bool, pendente);
        f_ = std::make_unique<AlertasFixture>();
        // A closed alert gets a close date five minutes ago, a pending one has none.
        const QVariant baixa = pendente ? QVariant() : QVariant(kAgora.addSecs(-300));
        // Type 5 is the one customer 101 requires a non-conformity for; 1310 has no such rule.
        // Being five minutes newer, alert 1 takes row 0 and alert 2 row 1, which the checks below
        // rely on.
        f_->alerta(1, 11, 5, situacao, {{"dtBaixa", baixa}, {"dtnconf", kAgora.addSecs(-600)}});
        f_->alerta(2, 11, 1310, situacao, {{"dtBaixa", baixa}, {"dtnconf", kAgora.addSecs(-900)}});
        w_.reset(f_->abreAlertas(kDireitos));
        w_->show();
        // The window opens without the closed alerts, so they have to be asked for and searched.
        if (!pendente) {
            w_->ckBaixados->click();
            w_->pbPesquisa->click();
        }
        QCOMPARE(AlertasFixture::listados(*w_), (QList<int>{1, 2}));
        const QAbstractItemModel* m = w_->grdNConf->model();
        // A row without a colour of its own gives an empty variant, which converts to the invalid
        // QColor() expected for the closed alert.
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                 pendente ? QColor(0xFB, 0xDF, 0x9F) : QColor());
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor());
        // Select-all passes over alert 1, which needs a non-conformity, and takes only row 1; with
        // both alerts closed it takes nothing.
        w_->btnSelecionarAlertas->click();
        QCOMPARE(w_->grdNConf->selectedRows(), pendente ? QList<int>{1} : QList<int>{});
    }

    // The window's keys, each on an open alert and on a closed one (where close, reschedule and
    // a new action are refused), and without the right to manual alerts.
    void shortcuts_data() {
        QTest::addColumn<QKeySequence>("tecla");
        QTest::addColumn<QString>("estado");  // "aberto", "baixado", "semDireito", "acao"
        // What the key brought about, in order: the class of a dialog opened, the text of a
        // message box, or a marker for an action entered or saved. An empty list means that the
        // key did nothing visible, not even a message.
        QTest::addColumn<QStringList>("efeito");
        const QKeySequence i(Qt::CTRL | Qt::Key_I), b(Qt::CTRL | Qt::Key_B),
            r(Qt::CTRL | Qt::Key_R), a(Qt::CTRL | Qt::Key_A), s(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Ctrl+I") << i << "aberto" << QStringList{"TfrmAlertaInc"};
        QTest::newRow("Ctrl+I without its right") << i << "semDireito" << QStringList{};
        QTest::newRow("Ctrl+B") << b << "aberto"
                                << QStringList{"Confirma a Baixa deste(s) Alerta(s)?"};
        QTest::newRow("Ctrl+B on a closed alert") << b << "baixado" << QStringList{};
        QTest::newRow("Ctrl+R") << r << "aberto" << QStringList{"TfrmReagAlerta"};
        QTest::newRow("Ctrl+R on a closed alert") << r << "baixado" << QStringList{};
        QTest::newRow("Ctrl+A") << a << "aberto" << QStringList{"action entered"};
        QTest::newRow("Ctrl+A on a closed alert") << a << "baixado" << QStringList{};
        QTest::newRow("Ctrl+S with an action") << s << "acao" << QStringList{"action saved"};
        QTest::newRow("Ctrl+S without one") << s << "aberto" << QStringList{};
    }
    void shortcuts() {
        QFETCH(QKeySequence, tecla);
        QFETCH(QString, estado);
        f_ = std::make_unique<AlertasFixture>();
        const bool baixado = estado == u"baixado";
        f_->alerta(1, 11, 1310, baixado ? 10 : 0,
                   {{"dtnconf", kAgora.addSecs(-600)},
                    {"dtBaixa", baixado ? QVariant(kAgora.addSecs(-300)) : QVariant()}});
        // A copy, since kDireitos refers to the list the other tests use as well.
        QStringList direitos = kDireitos;
        if (estado == u"semDireito")
            direitos.removeAll(QStringLiteral("300003001"));
        w_.reset(f_->abreAlertas(direitos));
        w_->show();
        w_->activateWindow();
        // Qt delivers shortcuts only to the active window, so a key sent before the activation has
        // taken place would be lost.
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        if (baixado) {
            w_->ckBaixados->click();
            w_->pbPesquisa->click();
        }
        QCOMPARE(AlertasFixture::listados(*w_), QList<int>{1});
        // Leaves an action with its type in entry, so that Ctrl+S has something to save.
        if (estado == u"acao") {
            w_->pbMaisAcao->click();
            QVERIFY(poe(TfrmAlerta::ColTipo, 1));
        }
        // With the focus on a button, no cell editor or text field can take the keys first; a text
        // field would use Ctrl+A for its own select-all.
        w_->pbRetorna->setFocus();
        QStringList efeito;
        // Notes which dialog opened and cancels it, so the alert is left as it was.
        f_->modal.expect([&](QDialog& d) {
            efeito << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        // Forgets boxes shown while the window was being prepared, so that texts() below holds
        // only those the key caused.
        f_->caixas.clear();
        f_->caixas.answerAllWithDefault(true);
        QTest::keySequence(w_.get(), tecla);
        efeito << f_->caixas.texts();
        // In the "acao" case the entry was started by the test itself, so it is not counted as an
        // effect of the key.
        if (estado != u"acao" && w_->QueryAcao->state() == data::DataSetState::Insert)
            efeito << QStringLiteral("action entered");
        if (acoes(*f_) > 0)
            efeito << QStringLiteral("action saved");
        QTEST(efeito, "efeito");
        // the first action saved puts the alert in progress; nothing else moves it
        QCOMPARE(f_->db.value("SELECT flSituacao FROM NConf").toInt(),
                 baixado ? 10 : (estado == u"acao" ? 6 : 0));
    }

    // Each criterion of the search page alone: every situation box, the alert type and the two
    // operators, over alerts of the last days in every situation.
    void eachSearchCriterion_data() {
        QTest::addColumn<QString>("situacao");  // the situation box left checked
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("incluiu");
        QTest::addColumn<QString>("baixou");
        QTest::addColumn<QList<int>>("listados");
        QTest::newRow("new") << "ckNovos"
                             << ""
                             << ""
                             << "" << QList<int>{41, 42};
        QTest::newRow("in progress") << "ckEmAndamento"
                                     << ""
                                     << ""
                                     << "" << QList<int>{43};
        QTest::newRow("rescheduled") << "ckReagendados"
                                     << ""
                                     << ""
                                     << "" << QList<int>{44};
        QTest::newRow("closed") << "ckBaixados"
                                << ""
                                << ""
                                << "" << QList<int>{45, 46};
        // The rescheduled alert, 44, is an open door, so asking for stops leaves nothing; the next
        // row asks for its own type and finds it.
        QTest::newRow("type") << "ckReagendados"
                              << "PARADA"
                              << ""
                              << "" << QList<int>{};
        QTest::newRow("type of the rescheduled") << "ckReagendados"
                                                 << "PORTA ABERTA"
                                                 << ""
                                                 << "" << QList<int>{44};
        QTest::newRow("included by") << "ckNovos"
                                     << ""
                                     << "OPERADOR OITO"
                                     << "" << QList<int>{42};
        QTest::newRow("closed by") << "ckBaixados"
                                   << ""
                                   << ""
                                   << "OPERADOR OITO" << QList<int>{46};
    }
    void eachSearchCriterion() {
        QFETCH(QString, situacao);
        QFETCH(QString, tipo);
        QFETCH(QString, incluiu);
        QFETCH(QString, baixou);
        f_ = std::make_unique<AlertasFixture>();
        f_->db.exec("INSERT INTO OPPAS (CDOP, CDPAS) VALUES (8, 1)");
        const auto antes = [](int minutos) { return kAgora.addSecs(-60 * minutos); };
        // Alert 41 has a null situation and 42 has 0; the "new" box has to find both.
        f_->alerta(41, 11, 1310, {}, {{"dtnconf", antes(10)}});
        f_->alerta(42, 11, 1310, 0, {{"dtnconf", antes(20)}, {"cdOpIncl", 8}});
        f_->alerta(43, 11, 1310, 6, {{"dtnconf", antes(30)}});
        // Its expiry is an hour ahead, so the alert is rescheduled and not yet due.
        f_->alerta(44, 11, 5, 7, {{"dtnconf", antes(40)}, {"dtExpir", kAgora.addSecs(3600)}});
        f_->alerta(45, 11, 1310, 10,
                   {{"dtnconf", antes(50)}, {"dtBaixa", antes(5)}, {"cdOpBaixa", 7}});
        // Differs from 45 in its closing operator, 8 instead of 7, which is what the "closed by"
        // row tells apart.
        f_->alerta(46, 11, 5, 10,
                   {{"dtnconf", antes(60)}, {"dtBaixa", antes(6)}, {"cdOpBaixa", 8}});
        w_.reset(f_->abreAlertas(kDireitos));
        w_->show();
        w_->pgAlertas->setCurrentWidget(w_->tbPesquisa);
        // Clicking the closed box first leaves the pending boxes clear, and a click on one of
        // those then clears the closed box again. The expected rows depend on this: "new" lists 41
        // and 42 without the closed 45 and 46.
        w_->ckBaixados->click();
        if (situacao != u"ckBaixados")
            w_->findChild<QCheckBox*>(situacao)->click();
        // An empty text leaves its list as the window opened it.
        for (const auto& [lista, texto] :
             {std::pair{w_->cmbTpAlerta, tipo}, std::pair{w_->cmbOpInc, incluiu},
              std::pair{w_->cmbOpBai, baixou}})
            if (!texto.isEmpty()) {
                // findText answers -1 for a text the list does not offer; the check after it then
                // stops the test with that text, instead of searching without the criterion.
                lista->setCurrentIndex(lista->findText(texto));
                QVERIFY2(lista->currentIndex() >= 0, qPrintable(texto));
            }
        f_->caixas.answerAllWithDefault(true);
        w_->pbPesquisa->click();
        QTEST(AlertasFixture::listados(*w_), "listados");
    }

    // Both periods of the search page run from the first day at 00:00:00 to the last at
    // 23:59:59: the alert's date among the pending alerts, the close date among the closed ones.
    void periodBounds_data() {
        QTest::addColumn<bool>("baixa");
        QTest::newRow("alert date") << false;
        QTest::newRow("close date") << true;
    }
    void periodBounds() {
        QFETCH(bool, baixa);
        f_ = std::make_unique<AlertasFixture>();
        const QDate dia(2024, 4, 29);
        // One moment on each side of both limits: 28/04 23:59:59 is just too early, 29/04 00:00:00
        // is the first inside, 30/04 23:59:30 is inside only if the last day runs to its end, and
        // 01/05 00:00:00 is just too late. They become alerts 1 to 4.
        const QDateTime momentos[] = {
            QDateTime(dia.addDays(-1), QTime(23, 59, 59)), QDateTime(dia, QTime(0, 0)),
            QDateTime(dia.addDays(1), QTime(23, 59, 30)), QDateTime(dia.addDays(2), QTime(0, 0))};
        for (int i = 0; i < 4; ++i)
            f_->alerta(i + 1, 11, 1310, baixa ? 10 : 0,
                       baixa
                           ? QVariantHash{{"dtnconf", dia.addDays(-3).startOfDay().addSecs(60 * i)},
                                          {"dtBaixa", momentos[i]}}
                           : QVariantHash{{"dtnconf", momentos[i]}});
        w_.reset(f_->abreAlertas(kDireitos));
        w_->show();
        if (baixa)
            w_->ckBaixados->click();
        // The same two days are typed into the pair of fields under test; the other pair stays as
        // the window opened it.
        QLineEdit* de = baixa ? w_->dfDtBaixaIni : w_->dfDtAlertaIni;
        QLineEdit* ate = baixa ? w_->dfDtBaixaFim : w_->dfDtAlertaFim;
        de->setText(QStringLiteral("29/04/2024"));
        ate->setText(QStringLiteral("30/04/2024"));
        w_->pbPesquisa->click();
        // Only the two inner moments remain, newest first. In the closed case the alert dates are
        // 26/04, one minute apart and before the period, so only the close date can bring them in,
        // and alert 3 still comes before 2.
        QCOMPARE(AlertasFixture::listados(*w_), (QList<int>{3, 2}));
    }

    // A monitoring without alerts has no trip to choose: the selector is in the case of
    // "every other" count, red with its hint, the window's trip shown.
    void tripSelectorOfAnEmptyList() {
        // No alert is added, so the list is empty as soon as the window opens, without a search.
        f_ = std::make_unique<AlertasFixture>();
        w_.reset(f_->abreAlertas(kDireitos));
        QVERIFY(AlertasFixture::listados(*w_).isEmpty());
        QCOMPARE(w_->cbViagens->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(w_->cbViagens->toolTip(),
                 QStringLiteral("Texto em vermelho indica que há alertas de diversas AEs e/ou de "
                                "Monitoração Sem AE"));
    }

    // A type without a class is an alert type like those of classes below 100.
    void manualAlertOffersATypeWithoutClass() {
        recomeca();
        // Has to come before Inicializa, which loads the types. The class is NULL, and in SQL a
        // NULL is never below 100, so a plain comparison would leave this type out.
        f_->db.exec(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
            "(9000, 'SEM CLASSE', NULL, 1)");
        inc_.reset(forms::Forms::create<TfrmAlertaInc>(nullptr));
        inc_->CdMonit = 900;
        inc_->CdCli = QStringLiteral("101");
        inc_->Inicializa();
        QStringList tipos;
        for (int r = 0; r < inc_->qryTipos->rowCount(); ++r)
            tipos << inc_->grdTipos->model()->index(r, 0).data().toString();
        // The types come in alphabetical order, which puts the new one between POSICAO EM ATRASO
        // and VIAGEM NAO INICIADA.
        QCOMPARE(tipos, (QStringList{"NIVEL SEGURANCA", "PARADA", "PORTA ABERTA",
                                     "POSICAO EM ATRASO", "SEM CLASSE", "VIAGEM NAO INICIADA"}));
    }
};

QTEST_MAIN(TestAlertasRespostas)
#include "tst_alertas_respostas.moc"
