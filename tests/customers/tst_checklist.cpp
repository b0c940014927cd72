// The customer's check-list parameters: which configuration is shown for each state, service
// and right, the reactivation, the save with its history rows, and the refusals.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "core/forms/ListaVinculos.h"
#include "core/lib/UConexoes.h"
#include "customers/uCadCheckList.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

namespace {

// The expected values hang on this instant: history stamps are compared with it for equality, the
// grid must show it as 10/04/2025 09:30:15, and the item dates in the tables below lie just before
// or after this day. Moving it means moving them too.
const QDateTime kAgora(QDate(2025, 4, 10), QTime(9, 30, 15));

// The box texts below are compared character by character with what the window shows, as in the
// QCOMPARE on texts() in estados, so they have to follow the window's own spelling and accents
// exactly.
const QString kPendentes =
    QStringLiteral("Existem alterações pendentes de atualização. Deseja cancelar?");
const QString kReativa = QStringLiteral("Já existe uma parametrização inativa. Deseja reativá-la?");
const QString kSemPrivilegio =
    QStringLiteral("Seu usuário não possui provilégios para alteração do checklist.");
const QString kSemContrato = QStringLiteral("Cliente sem contrato de Check-List Ativo.");
const QString kSalvar = QStringLiteral("Deseja salvar as alterações?");
// Expected for a save refused because a transaction is already open, and, when NDEBUG is defined,
// for a save whose write fails; without NDEBUG the latter shows a longer text instead.
const QString kProblemas = QStringLiteral("Problemas durante a atualização do registro!");

// BOA MESA (101) with the check-list product in a contract in force; five active accessory
// types of the three kinds (two suggested) and one inactive; two carriers, one of them fleet.
struct Ambiente : kdv::test::AmbienteCliente {
    // Time stands still at kAgora while the fixture lives, which is what lets the tests compare
    // the stored dates by equality instead of by a tolerance.
    kdv::base::ManualClock relogio{kAgora};
    // Null until abre() runs or a test assigns it. grade(), botao() and salva() use it without a
    // check, so a window must be open before they are called.
    TfrmCadCheckList* w = nullptr;

    // Seeds what the tests have in common. The contract item is left out on purpose, as its
    // presence and dates decide whether the service is on: a test adds it with servico(). Operator
    // 7 is the one whose saves are expected in the stamps, while operator 3 stands for whoever
    // made the older rows.
    Ambiente() {
        db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA', 'ANA PAULA', 1), (3, 'RUI', 'RUI COSTA', 1)"));
        // The odd rows carry the edge cases. Type 4 has a NULL suggestion and must be treated as
        // not suggested, so SIRENE is expected on the left. Type 6 is a suggested sensor but
        // inactive, so it would turn up beside SENSOR PORTA if the active flag were ignored.
        db->exec(QStringLiteral(
            "INSERT INTO TipoAcessorio (cdTpAcess, dsTpAcess, flAtivo, flSugerido, "
            "flSensorAtuador) VALUES (1, 'SENSOR PORTA', 1, 1, 1), (2, 'SENSOR ENGATE', 1, 0, 1), "
            "(3, 'TRAVA BAU', 1, 1, 2), (4, 'SIRENE', 1, NULL, 2), (5, 'TECLADO', 1, 0, 3), "
            "(6, 'ISCA', 0, 1, 1)"));
        db->exec(
            QStringLiteral("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, "
                           "DSPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO, FLATIVO) VALUES "
                           "(1120, 'CHECK-LIST', 29, 1)"));
        // Both contracts span the fixed day, so what switches the service on or off in most tests
        // is the item, not the contract. Contract 2 never gets an item here.
        db->exec(QStringLiteral(
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, DTINICONTRATO, "
            "DTFIMCONTRATO) VALUES (1, 101, 1, '2020-01-01 00:00:00', '2030-12-31 00:00:00'), "
            "(2, 102, 1, '2020-01-01 00:00:00', '2030-12-31 00:00:00')"));
        db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(50, 'J', '33444555000181', 'RODOVALE'), (60, 'J', '44555666000181', 'VIA NORTE')"));
        db->exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (50), (60)"));
        db->exec(
            QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 50), "
                           "(101, 60)"));
        // RODOVALE starts in the fleet, so it is expected on the right-hand list and VIA NORTE on
        // the left. The operator 3 and the 2024 date matter later: removing the carrier must copy
        // them to its history row.
        db->exec(
            QStringLiteral("INSERT INTO transpCLiChecklist (cdCli, cdtransp, cdOp, dtIncl) "
                           "VALUES (101, 50, 3, '2024-01-02 03:04:05')"));
    }

    // The service: an item of product 1120 from 2020 on, ending at termino (none: open).
    void servico(const QString& termino = {}, const QString& vigencia = "2020-01-01") {
        // Writes item 1 of contract 1 with fixed keys, so it is meant for a single call per
        // fixture. An empty termino is bound as an invalid QVariant, which stores NULL, an item
        // without an end, rather than an empty string.
        db->exec(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                                "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO) VALUES (1, 1, 1120, "
                                ":V, :T)"),
                 {{QStringLiteral("V"), vigencia},
                  {QStringLiteral("T"), termino.isEmpty() ? QVariant() : QVariant(termino)}});
    }
    // A configuration in the state given (-1: never configured): sensor 2 must be tested, the
    // days 10, 20, 30, 40, 50, 60, trailers of third parties on every trip, option 2.
    void configuracao(int situacao) {
        // The days, flags and option are written for a negative state as well; only the state
        // itself becomes NULL. That is why the "never configured" rows of estados expect 10 fleet
        // days, while a test that skips this call sees the initial 1.
        db->exec(QStringLiteral(
                     "UPDATE CLIENTE SET flSituacaoCheckList = :S, qtDiasCkLVeicFrot = 10, "
                     "qtDiasCkLVeicAgre = 20, qtDiasCkLVeicTerc = 30, qtDiasCkLCarrFrot = 40, "
                     "qtDiasCkLCarrAgre = 50, qtDiasCkLCarrTerc = 60, flCkLVeicFrot = 0, "
                     "flCkLVeicAgre = 0, flCkLVeicTerc = 0, flCkLCarrFrot = 0, flCkLCarrAgre = 0, "
                     "flCkLCarrTerc = 1, flValidaCheckList = 2 WHERE cdCli = 101"),
                 {{QStringLiteral("S"), situacao < 0 ? QVariant() : QVariant(situacao)}});
        // A customer that was never configured has no type rows, so the window has to fall back on
        // the suggested types. With a state of 0 or more, SENSOR ENGATE alone is stored, the
        // opposite of the suggestion, so the two sources cannot be confused.
        if (situacao >= 0)
            db->exec(
                QStringLiteral("INSERT INTO ClienteTipoAcessorio (cdCli, cdTpAcess, cdOp, "
                               "dtIncl) VALUES (101, 2, 3, '2024-01-02 03:04:05')"));
    }
    void direito(bool tem) {
        // The call only ever adds to the list, which lives outside the fixture. Passing false
        // takes nothing away; it just leaves the right ungranted.
        if (tem)
            kdv::ListaDireitosAcesso() << QStringLiteral("200280002");
    }
    // Opened by class name for a customer, as the customer window's button does.
    void abre(int cdCli = 101) {
        // The customer is loaded while the window opens, so the answers to boxes that may appear
        // on the way, such as the reactivation question, have to be queued before this is called.
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCheckList"), nullptr);
        w = qobject_cast<TfrmCadCheckList*>(f);
        // A failing QVERIFY returns from the function it stands in, here abre() and not the test
        // that called it.
        QVERIFY(w);
        // Both fields are set by name before IniciaTela is invoked, because that call starts the
        // loading and has to find the customer already in place.
        kdv::forms::setWindowField(f, "CdClienteInicial", cdCli);
        kdv::forms::setWindowField(f, "CodModulo", 20);
        QVERIFY(QMetaObject::invokeMethod(f, "IniciaTela"));
        kdv::test::assenta();
    }
    // Looks the grid up by object name. A wrong name stops the program with that name in the
    // message, so callers can use the result without testing for null.
    StringGrid* grade(const char* nome) const {
        auto* g = w->findChild<StringGrid*>(QLatin1String(nome));
        if (!g)
            qFatal("no grid %s", nome);
        return g;
    }
    QPushButton* botao(const char* nome) const {
        auto* b = w->findChild<QPushButton*>(QLatin1String(nome));
        if (!b)
            qFatal("no button %s", nome);
        return b;
    }
    // Gives the first value of the result as a number. A NULL also comes out as 0, so a column
    // where NULL and 0 mean different things needs situacao() or a text query instead.
    int conta(const QString& sql, const kdv::db::Params& p = {}) const {
        return db->value(sql, p).toInt();
    }
    // Builds one "type|text" entry per row, in the order of the row key unless told otherwise, so
    // comparing the whole list also checks the order in which the save wrote its steps. Type 0
    // marks rows about the parameters as a whole, such as "0|Parametrização restaurada. ".
    QStringList historico(
        const QString& ordem = QStringLiteral("cdHistClienteTipoAcessorio")) const {
        QStringList r;
        for (const QVariantList& l :
             db->exec(QStringLiteral("SELECT CONCAT(cdTpAcess, '|', dsAcao) FROM "
                                     "HistClienteTipoAcessorio WHERE cdCli = 101 ORDER BY ") +
                      ordem)
                 .resultSets.value(0)
                 .rows)
            r << l.value(0).toString();
        return r;
    }
    // The customer's history rows that lack the operator or the time of the step.
    int semCarimbo() const {
        // The NULL tests are spelled out because in SQL a comparison with NULL is not true, so
        // "cdOp <> 7" alone would pass over a row without an operator. The count is also 0 when
        // there is no history, so it proves something only next to a check of historico().
        return conta(QStringLiteral("SELECT COUNT(*) FROM HistClienteTipoAcessorio WHERE cdCli = "
                                    "101 AND (cdOp IS NULL OR cdOp <> 7 OR dtAcao IS NULL OR "
                                    "dtAcao <> :T)"),
                     {{QStringLiteral("T"), kAgora}});
    }
    // The stored state as text, "NULL" for none.
    QString situacao() const {
        // The CASE keeps "never configured" apart from inactive, which a plain number could not.
        // Values seen in the tests are "NULL", "0" for inactive, "1" for active and "-1" after the
        // reactivation is declined.
        return db
            ->value(QStringLiteral("SELECT CASE WHEN flSituacaoCheckList IS NULL THEN 'NULL' "
                                   "ELSE CONCAT(flSituacaoCheckList, '') END FROM CLIENTE "
                                   "WHERE cdCli = 101"))
            .toString();
    }
    // Saves, answering the question; a box expected after it (any text when "*") is acknowledged.
    void salva(const QString& depois = {}) {
        // The answers are queued ahead of the click because the boxes come up while the click is
        // being handled. Their order is that of the boxes: the question first, then the outcome.
        caixas->answer(MsgButton::Yes, kSalvar);
        if (!depois.isEmpty())
            caixas->answer(MsgButton::Ok, depois == QLatin1String("*") ? QString() : depois);
        // A click on a disabled button does nothing in Qt, so without this check a save that was
        // never possible would show up only as a queued answer left over.
        QVERIFY(w->btnSalvar->isEnabled());
        QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
        kdv::test::assenta();
    }
};

// The names in a list, in order.
QString nomes(const StringGrid* g) {
    // Grid row 0 is passed over and rows with an empty second column are not counted, so a list
    // with nothing in it gives an empty string. cell() takes the column first, then the row.
    QStringList r;
    for (int i = 1; i < g->rows(); ++i)
        if (!g->cell(1, i).isEmpty())
            r << g->cell(0, i);
    return r.join(QLatin1Char(','));
}

// The result is a grid row counted from 1, in the same terms as nomes(), or -1 when the name is
// missing. Since 0 is never returned, callers can test for r > 0.
int linhaDe(const StringGrid* g, const QString& nome) {
    for (int i = 1; i < g->rows(); ++i)
        if (g->cell(0, i) == nome)
            return i;
    return -1;
}

// Makes the named row current and clicks the button.
void move(Ambiente& a, const char* grade, const QString& nome, const char* botao) {
    StringGrid* g = a.grade(grade);
    const int r = linhaDe(g, nome);
    QVERIFY2(r > 0, qPrintable(nome));
    // Cell rows start at 1 after the heading row, but the table underneath counts its rows from 0:
    // a name found by linhaDe() in row 1 is table row 0. Without the subtraction the row below
    // would be moved.
    g->setCurrentCell(r - 1, 0);
    QPushButton* b = a.botao(botao);
    QVERIFY2(b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
    kdv::test::assenta();
}

// Checks both directions: no box came up that was not foreseen, and no queued answer was left
// unused. It is a macro so that a failure returns from the test itself and reports the test's
// line; the do/while makes it a single statement that can be followed by a semicolon.
#define CONFERE_CAIXAS(amb)                                                       \
    do {                                                                          \
        QVERIFY2((amb).caixas->unexpected().isEmpty(),                            \
                 qPrintable((amb).caixas->unexpected().join(QLatin1Char('\n')))); \
        QCOMPARE((amb).caixas->pending(), 0);                                     \
    } while (false)

}  // namespace

// QtTest runs the private slots, feeding a test from the slot of the same name ending in _data
// where there is one. Each run builds its own Ambiente, so tests share no fixture rows and do not
// depend on their order. The usual shape is: prepare rows and rights, queue the answers, open,
// act, then compare both the screen and the database.
class TestCheckList : public QObject {
    Q_OBJECT

private slots:
    // Each state of a configuration, with and without the service and the right.
    void estados_data() {
        // The columns fall into three groups: the starting point (situacao, item, direito), the
        // boxes expected in order, and what the screen and the database must hold afterwards. A
        // row has to stream its values in exactly this order and with these types.
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("item");  // "open", "none", "ended", "future"
        QTest::addColumn<bool>("direito");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<QString>("testar");  // sensors that must be tested
        QTest::addColumn<QString>("naoTestar");
        QTest::addColumn<QString>("frota");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("alterado");
        QTest::addColumn<int>("diasFrota");  // shown
        QTest::addColumn<QString>("situacaoDepois");
        QTest::addColumn<int>("historicos");

        const QStringList nada;
        const QStringList semContrato{kSemContrato};
        // Opening offers the suggested types as a change not yet saved, so alterado is true while
        // the stored state stays NULL and no history exists. The 10 days come from configuracao(),
        // which writes them even for this state.
        QTest::newRow("never configured, service, right")
            << -1 << "open" << true << nada << "SENSOR PORTA"
            << "SENSOR ENGATE"
            << "RODOVALE" << true << true << 10 << "NULL" << 0;
        // The suggestion is still offered without the right, so alterado stays true although the
        // controls are disabled. This is the row in which the save button depends on the right
        // alone.
        QTest::newRow("never configured, service, no right")
            << -1 << "open" << false << nada << "SENSOR PORTA"
            << "SENSOR ENGATE"
            << "RODOVALE" << false << true << 10 << "NULL" << 0;
        // Reactivation is written at once: the state goes from 0 to 1 with one history row, and
        // nothing is left to save, hence alterado false. The stored type comes back, not the
        // suggested one.
        QTest::newRow("inactive, service, right: reactivated")
            << 0 << "open" << true << QStringList{kReativa} << "SENSOR ENGATE"
            << "SENSOR PORTA"
            << "RODOVALE" << true << false << 10 << "1" << 1;
        // Without the right the question is replaced by a notice and the state stays 0. The type
        // lists remain empty, yet the fleet carrier and the stored days are shown.
        QTest::newRow("inactive, service, no right")
            << 0 << "open" << false << QStringList{kSemPrivilegio} << ""
            << ""
            << "RODOVALE" << false << false << 10 << "0" << 0;
        QTest::newRow("active, service, right") << 1 << "open" << true << nada << "SENSOR ENGATE"
                                                << "SENSOR PORTA"
                                                << "RODOVALE" << true << false << 10 << "1" << 0;
        QTest::newRow("active, service, no right")
            << 1 << "open" << false << nada << "SENSOR ENGATE"
            << "SENSOR PORTA"
            << "RODOVALE" << false << false << 10 << "1" << 0;
        // With the service gone the customer is marked inactive even if it had never been
        // configured, so NULL turns into "0". No history row is written for it, and the screen is
        // left blank with 0 days.
        QTest::newRow("never configured, no item") << -1 << "none" << true << semContrato << ""
                                                   << ""
                                                   << "" << false << false << 0 << "0" << 0;
        QTest::newRow("inactive, no item, no right") << 0 << "none" << false << semContrato << ""
                                                     << ""
                                                     << "" << false << false << 0 << "0" << 0;
        QTest::newRow("active, item ended") << 1 << "ended" << true << semContrato << ""
                                            << ""
                                            << "" << false << false << 0 << "0" << 0;
        // The item runs from 2025-05-01 to 2026-01-01, so on 2025-04-10 it has not begun and the
        // service is off. Its end is still ahead, though, so there is no notice and the customer
        // keeps state 1; only the screen stays empty.
        QTest::newRow("active, item ends later") << 1 << "future" << true << nada << ""
                                                 << ""
                                                 << "" << false << false << 0 << "1" << 0;
    }
    void estados() {
        QFETCH(int, situacao);
        QFETCH(QString, item);
        QFETCH(bool, direito);
        QFETCH(QStringList, caixas);
        QFETCH(QString, testar);
        QFETCH(QString, naoTestar);
        QFETCH(QString, frota);
        QFETCH(bool, habilitado);
        QFETCH(bool, alterado);
        QFETCH(int, diasFrota);
        QFETCH(QString, situacaoDepois);
        QFETCH(int, historicos);
        Ambiente a;
        a.configuracao(situacao);
        // "none" matches no branch, so no item is inserted. "ended" stops on 2025-04-01, nine days
        // before the fixed date.
        if (item == QLatin1String("open"))
            a.servico();
        else if (item == QLatin1String("ended"))
            a.servico(QStringLiteral("2025-04-01"));
        else if (item == QLatin1String("future"))
            a.servico(QStringLiteral("2026-01-01"), QStringLiteral("2025-05-01"));
        a.direito(direito);
        // Yes to the reactivation question; the other boxes are notices with OK alone.
        for (const QString& c : caixas) {
            // The notices are matched on caption and buttons as well as text, and the missing
            // right on its icon too, so a notice turned into a question would be caught. An answer
            // of Yes makes sense only for the reactivation.
            if (c == kReativa)
                a.caixas->answer(MsgButton::Yes, c);
            else if (c == kSemPrivilegio)
                a.caixas->answer(MsgButton::Ok, {.text = c,
                                                 .icon = kdv::ui::MsgIcon::Information,
                                                 .caption = QStringLiteral("Atenção"),
                                                 .buttons = MsgButton::Ok});
            else
                a.caixas->answer(
                    MsgButton::Ok,
                    {.text = c, .caption = QStringLiteral("Informação"), .buttons = MsgButton::Ok});
        }
        a.abre();
        CONFERE_CAIXAS(a);
        // CONFERE_CAIXAS has shown that the boxes and the answers match up; this adds that they
        // appeared in the listed order and no others were shown.
        QCOMPARE(a.caixas->texts(), caixas);
        QCOMPARE(nomes(a.grade("grdSensorDireita")), testar);
        QCOMPARE(nomes(a.grade("grdSensorEsquerda")), naoTestar);
        QCOMPARE(nomes(a.grade("grdTransportadorDireita")), frota);
        // One control of each sort stands for its group: a move button of the types, one of the
        // carriers, an option, a trip check box and a days field.
        QCOMPARE(a.botao("btnSensorInserir")->isEnabled(), habilitado);
        QCOMPARE(a.botao("btnTransportadorRemoverTodos")->isEnabled(), habilitado);
        QCOMPARE(a.w->rbValidaCheckList[0]->isEnabled(), habilitado);
        QCOMPARE(a.w->chkCadaViagem[TfrmCadCheckList::VeicFrot]->isEnabled(), habilitado);
        QCOMPARE(a.w->edtDias[TfrmCadCheckList::VeicFrot]->isEnabled(), habilitado);
        // Trailers of third parties go on every trip: their days stay disabled.
        QVERIFY(!a.w->edtDias[TfrmCadCheckList::CarrTerc]->isEnabled());
        QCOMPARE(a.w->Alterado, alterado);
        // The save also needs the right.
        QCOMPARE(a.w->btnSalvar->isEnabled(), alterado && direito);
        QCOMPARE(a.w->edtDias[TfrmCadCheckList::VeicFrot]->value(), diasFrota);
        QCOMPARE(a.w->pgcCheckList->currentIndex(), 0);
        QCOMPARE(a.situacao(), situacaoDepois);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM HistClienteTipoAcessorio")),
                 historicos);
        // Opening must leave the type rows alone whatever the outcome, reactivation and
        // inactivation included: one row if configuracao() stored one, otherwise none.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")),
                 situacao >= 0 ? 1 : 0);
    }

    // Without the service, the check-list item is in force only while today is before the day it
    // ends: ending today (at any hour) counts as ended. The contract is suspended, so the
    // service is off whatever the item's dates.
    void terminoDoItem_data() {
        QTest::addColumn<QString>("termino");
        QTest::addColumn<bool>("encerrado");

        QTest::newRow("ended yesterday") << "2025-04-09 00:00:00" << true;
        QTest::newRow("ends today") << "2025-04-10 00:00:00" << true;
        // The item ends at 23:59 and the clock says 09:30:15, so a comparison that included the
        // time would still call it in force. Only the dates may count.
        QTest::newRow("ends today, late") << "2025-04-10 23:59:00" << true;
        QTest::newRow("ends tomorrow") << "2025-04-11 00:00:00" << false;
    }
    void terminoDoItem() {
        QFETCH(QString, termino);
        QFETCH(bool, encerrado);
        Ambiente a;
        a.configuracao(1);
        a.servico(termino);
        // With the contract out of force the service is off in all four rows, which leaves the
        // item's end date as the single thing that decides between inactivating the customer and
        // leaving it alone.
        a.db->exec(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 0 WHERE CDCONTRATO = 1"));
        a.direito(true);
        if (encerrado)
            a.caixas->answer(MsgButton::Ok, {.text = kSemContrato,
                                             .caption = QStringLiteral("Informação"),
                                             .buttons = MsgButton::Ok});
        a.abre();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.caixas->texts(), encerrado ? QStringList{kSemContrato} : QStringList{});
        // The blank, disabled screen checked below is common to both outcomes. The stored state
        // and the notice are what tell them apart.
        QCOMPARE(a.situacao(), encerrado ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QString());
        QCOMPARE(nomes(a.grade("grdSensorEsquerda")), QString());
        QCOMPARE(a.w->edtDias[TfrmCadCheckList::VeicFrot]->value(), 0);
        QVERIFY(!a.botao("btnSensorInserir")->isEnabled());
        QVERIFY(!a.w->btnSalvar->isEnabled());
        QVERIFY(!a.w->Alterado);
    }

    // Only the kinds 1 (sensor), 2 (actuator) and 3 (peripheral) have lists: an active type of
    // another kind, suggested or not, is shown in none.
    void tipoDeOutraEspecie_data() {
        // The column is a QVariant rather than an int so that the last row can bind a real NULL.
        QTest::addColumn<QVariant>("especie");
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("4") << QVariant(4);
        QTest::newRow("null") << QVariant();
    }
    void tipoDeOutraEspecie() {
        QFETCH(QVariant, especie);
        Ambiente a;
        a.configuracao(-1);
        a.servico();
        a.direito(true);
        // One type is suggested and the other is not, so under a mistaken filter ANTENA would
        // appear on a right-hand list and BLOQUEADOR on a left-hand one.
        a.db->exec(QStringLiteral("INSERT INTO TipoAcessorio (cdTpAcess, dsTpAcess, flAtivo, "
                                  "flSugerido, flSensorAtuador) VALUES (7, 'ANTENA', 1, 1, :E), "
                                  "(8, 'BLOQUEADOR', 1, 0, :E)"),
                   {{QStringLiteral("E"), especie}});
        a.abre();
        CONFERE_CAIXAS(a);
        // The six lists are compared whole, so one extra name in any of them fails the test. The
        // right-hand peripheral list is empty because TECLADO, the only one of its kind, is not
        // suggested.
        const QList<std::pair<const char*, const char*>> listas = {
            {"grdSensorDireita", "SENSOR PORTA"}, {"grdSensorEsquerda", "SENSOR ENGATE"},
            {"grdAtuadorDireita", "TRAVA BAU"},   {"grdAtuadorEsquerda", "SIRENE"},
            {"grdPerifericoDireita", ""},         {"grdPerifericoEsquerda", "TECLADO"}};
        for (const auto& [grade, nomesEsperados] : listas)
            QCOMPARE(nomes(a.grade(grade)), QString::fromUtf8(nomesEsperados));
    }

    // A customer found by its CNPJ with a code below 1 loads nothing, even with the service;
    // code 1 is a customer like any other.
    void codigoNoLimite_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("carrega");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
    }
    void codigoNoLimite() {
        QFETCH(int, codigo);
        QFETCH(bool, carrega);
        Ambiente a;
        // One parameter set serves the three inserts that need the code, so person, customer and
        // contract always agree. Apart from the code, both rows of the table get an identical
        // customer with the service on, and a difference in outcome can come only from the limit.
        const kdv::db::Params p{{QStringLiteral("C"), codigo}};
        a.db->exec(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, "
                                  "CdCid) VALUES (:C, 'J', '11444777000161', 'ALFA', 1)"),
                   p);
        a.db->exec(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao, vlIntervMonitBloq) "
                                  "VALUES (:C, 1, 10)"),
                   p);
        a.db->exec(QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, "
                                  "DTINICONTRATO, DTFIMCONTRATO) VALUES (3, :C, 1, '2020-01-01 "
                                  "00:00:00', '2030-12-31 00:00:00')"),
                   p);
        a.db->exec(
            QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                           "CDPRODUTOFATURAMENTO, DTVIGENCIA) VALUES (3, 3, 1120, "
                           "'2020-01-01')"));
        a.direito(true);
        // Opens with a code that belongs to no customer, so that the choice is made afterwards
        // through the CNPJ field.
        a.abre(-1);
        a.w->edtNrCnpj->setFocus();
        a.w->edtNrCnpj->setText(QStringLiteral("11444777000161"));
        QTest::keyClick(a.w->edtNrCnpj, Qt::Key_Return);
        kdv::test::assenta();
        // The code is shown in both cases: customer 0 is found as well, and the limit acts only on
        // the loading that follows. No box may appear for it either.
        QCOMPARE(a.w->edtCdCli->text(), QString::number(codigo));
        CONFERE_CAIXAS(a);
        QCOMPARE(a.caixas->shown().size(), 0);
        QCOMPARE(nomes(a.grade("grdSensorDireita")),
                 carrega ? QStringLiteral("SENSOR PORTA") : QString());
        QCOMPARE(nomes(a.grade("grdSensorEsquerda")),
                 carrega ? QStringLiteral("SENSOR ENGATE") : QString());
        QCOMPARE(a.w->Alterado, carrega);
        QCOMPARE(a.w->btnSalvar->isEnabled(), carrega);
    }

    // The service check failing is shown and changes nothing: the customer is not inactivated.
    void leituraComFalha() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        // Takes away a table the service check reads, so its query fails instead of coming back
        // empty. Those two outcomes must not be confused, since an empty answer inactivates the
        // customer.
        a.db->execNative(QStringLiteral("DROP TABLE FATITEMCONTRATOPACOTE"));
        // No text is given, so any wording is accepted, as it comes from the database error. The
        // test then only requires that it is not the notice about the missing contract.
        a.caixas->answer(MsgButton::Ok);
        a.abre();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.caixas->shown().size(), 1);
        QVERIFY(a.caixas->texts().first() != kSemContrato);
        QCOMPARE(a.situacao(), QStringLiteral("1"));
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QString());
        QVERIFY(!a.botao("btnSensorInserir")->isEnabled());
        QVERIFY(!a.w->btnSalvar->isEnabled());
    }

    void primeiraConfiguracao() {
        Ambiente a;
        // configuracao() is not called here, so no days or flags are stored and the window starts
        // from its own initial values, the 1 day seen in the expected history.
        a.servico();
        a.direito(true);
        a.abre();
        CONFERE_CAIXAS(a);
        // The suggested types stand on the must-test side, in green.
        StringGrid* testar = a.grade("grdSensorDireita");
        QCOMPARE(nomes(testar), QStringLiteral("SENSOR PORTA"));
        QCOMPARE(testar->item(0, 0)->foreground().color(), QColor(Qt::darkGreen));
        QCOMPARE(nomes(a.grade("grdAtuadorDireita")), QStringLiteral("TRAVA BAU"));
        QCOMPARE(nomes(a.grade("grdAtuadorEsquerda")), QStringLiteral("SIRENE"));
        QCOMPARE(nomes(a.grade("grdPerifericoEsquerda")), QStringLiteral("TECLADO"));
        QVERIFY(a.w->btnSalvar->isEnabled());
        kdv::test::foto(*a.w, QStringLiteral("checklist"));
        // A suggested row moved keeps its colour; another moved over is not green.
        move(a, "grdSensorEsquerda", QStringLiteral("SENSOR ENGATE"), "btnSensorInserir");
        // The moved row goes to the end of the list instead of being sorted in: alphabetically
        // SENSOR ENGATE would come first.
        QCOMPARE(nomes(testar), QStringLiteral("SENSOR PORTA,SENSOR ENGATE"));
        QVERIFY(testar->item(1, 0)->foreground().color() != QColor(Qt::darkGreen));
        a.salva();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.situacao(), QStringLiteral("1"));
        // Types 1 and 3 were suggested and type 2 was moved by hand. All three are stored alike,
        // under the operator who saved.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio WHERE cdCli "
                                        "= 101 AND cdTpAcess IN (1, 2, 3) AND cdOp = 7")),
                 3);
        const QString para =
            QStringLiteral("Alterado de \"Não devem ser testados\" para \"Devem ser testados\". ");
        // A first save records every parameter, not just differences. The order is the types, then
        // for the main vehicle three validities and three trip options, the same for the trailer,
        // and the AE option last: 3 + 6 + 6 + 1 = 16 rows, the number counted below.
        QCOMPARE(a.historico(),
                 (QStringList{
                     "1|" + para, "2|" + para, "3|" + para,
                     "0|Validade do checklist para Veículo Principal Frota inicializada para 1 "
                     "dias. ",
                     "0|Validade do checklist para Veículo Principal Agregado inicializada para 1 "
                     "dias. ",
                     "0|Validade do checklist para Veículo Principal Terceiro inicializada para 1 "
                     "dias. ",
                     "0|A opção \"A cada viagem\" para Veículo Principal Frota foi desmarcada. ",
                     "0|A opção \"A cada viagem\" para Veículo Principal Agregado foi desmarcada. ",
                     "0|A opção \"A cada viagem\" para Veículo Principal Terceiro foi desmarcada. ",
                     "0|Validade do checklist para Carreta/Reboque Frota inicializada para 1 "
                     "dias. ",
                     "0|Validade do checklist para Carreta/Reboque Agregado inicializada para 1 "
                     "dias. ",
                     "0|Validade do checklist para Carreta/Reboque Terceiro inicializada para 1 "
                     "dias. ",
                     "0|A opção \"A cada viagem\" para Carreta/Reboque Frota foi desmarcada. ",
                     "0|A opção \"A cada viagem\" para Carreta/Reboque Agregado foi desmarcada. ",
                     "0|A opção \"A cada viagem\" para Carreta/Reboque Terceiro foi desmarcada. ",
                     "0|Verificação para geração de AE foi alterada para: Valida Check-List e não "
                     "bloqueia a emissão de AE. "}));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM HistClienteTipoAcessorio "
                                        "WHERE cdOp = 7 AND dtAcao = :T"),
                         {{QStringLiteral("T"), kAgora}}),
                 16);
        QVERIFY(!a.w->Alterado);
        QVERIFY(!a.w->btnSalvar->isEnabled());
    }

    // A configured customer: only what changed is written, "a cada viagem" keeps the stored
    // days, and a fleet carrier moved back leaves its history.
    void alteracoes() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        a.abre();
        CONFERE_CAIXAS(a);
        QVERIFY(!a.w->btnSalvar->isEnabled());
        // SENSOR ENGATE is the one type that configuracao() stored, so this removes a saved row,
        // whereas the actuators inserted next are new ones.
        move(a, "grdSensorDireita", QStringLiteral("SENSOR ENGATE"), "btnSensorRemover");
        QVERIFY(a.w->Alterado);
        QTest::mouseClick(a.botao("btnAtuadorInserirTodos"), Qt::LeftButton);
        // The history expected below follows this list order, type 4 (SIRENE) before type 3 (TRAVA
        // BAU), not the order of the codes.
        QCOMPARE(nomes(a.grade("grdAtuadorDireita")), QStringLiteral("SIRENE,TRAVA BAU"));
        QCOMPARE(nomes(a.grade("grdAtuadorEsquerda")), QString());
        a.w->edtDias[TfrmCadCheckList::VeicAgre]->setValue(25);
        // Typed, then checked: the stored days come back and stay disabled.
        a.w->edtDias[TfrmCadCheckList::VeicTerc]->setValue(99);
        a.w->chkCadaViagem[TfrmCadCheckList::VeicTerc]->click();
        QCOMPARE(a.w->edtDias[TfrmCadCheckList::VeicTerc]->value(), 30);
        QVERIFY(!a.w->edtDias[TfrmCadCheckList::VeicTerc]->isEnabled());
        // This one was stored as marked, so the click unmarks it and its days can be edited again.
        // The 60 days are not touched, so only the option leaves a history row.
        a.w->chkCadaViagem[TfrmCadCheckList::CarrTerc]->click();
        QVERIFY(a.w->edtDias[TfrmCadCheckList::CarrTerc]->isEnabled());
        a.w->rbValidaCheckList[0]->click();
        move(a, "grdTransportadorDireita", QStringLiteral("RODOVALE"), "btnTransportadorRemover");
        move(a, "grdTransportadorEsquerda", QStringLiteral("VIA NORTE"), "btnTransportadorInserir");
        // Closing now asks; No keeps the window and its changes.
        a.caixas->answer(MsgButton::No, kPendentes);
        // Called directly, as the answer to whether the window may close is its return value. The
        // queued No is used up here, which leaves the queue clear for the question of the save.
        QVERIFY(!a.w->FormCloseQuery());
        a.salva();
        CONFERE_CAIXAS(a);
        // Seven rows for seven differences. The 99 days typed and then replaced by the stored 30
        // leave no trace, and neither do the fields that were not touched. The carrier change goes
        // to its own table, checked further down.
        QCOMPARE(
            a.historico(),
            (QStringList{
                "2|Alterado de \"Devem ser testados\" para \"Não devem ser testados\". ",
                "4|Alterado de \"Não devem ser testados\" para \"Devem ser testados\". ",
                "3|Alterado de \"Não devem ser testados\" para \"Devem ser testados\". ",
                "0|Validade do checklist para Veículo Principal Agregado foi alterada de 20 para "
                "25 dias. ",
                "0|A opção \"A cada viagem\" para Veículo Principal Terceiro foi marcada. ",
                "0|A opção \"A cada viagem\" para Carreta/Reboque Terceiro foi desmarcada. ",
                "0|Verificação para geração de AE foi alterada para: Valida Check-List e bloqueia "
                "a emissão de AE. "}));
        QCOMPARE(a.semCarimbo(), 0);
        // Read in order: main vehicle of associates 20 to 25, third parties still 30 with their
        // trip flag now 1, the trailer flag of third parties back to 0, and the option from 2 to
        // 0.
        QCOMPARE(db(a,
                    "SELECT CONCAT(qtDiasCkLVeicAgre, '/', qtDiasCkLVeicTerc, '/', "
                    "flCkLVeicTerc, '/', flCkLCarrTerc, '/', flValidaCheckList) FROM CLIENTE "
                    "WHERE cdCli = 101"),
                 QStringLiteral("25/30/1/0/0"));
        QCOMPARE(db(a, "SELECT CONCAT(cdtransp, '/', cdOp) FROM transpCLiChecklist"),
                 QStringLiteral("60/7"));
        // The row names both operators: 3, who had put the carrier in the fleet, and 7, who
        // removed it. The inclusion date is likewise the old one, and only dtAlter is the moment
        // of the save.
        QCOMPARE(db(a,
                    "SELECT CONCAT(cdTransp, '|', dsAcao, '|', cdOp, '|', cdOpAlter) FROM "
                    "HistTranspCliChecklist"),
                 QStringLiteral("50|Transp. RODOVALE removida do grupo de frota do checklist|3|7"));
        QCOMPARE(
            a.db->value(QStringLiteral("SELECT dtIncl FROM HistTranspCliChecklist")).toDateTime(),
            QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(
            a.db->value(QStringLiteral("SELECT dtAlter FROM HistTranspCliChecklist")).toDateTime(),
            kAgora);
        // The merged history, newest first, once each.
        QTableWidget* h = a.w->grdHistorico;
        // The grid joins the two history tables: seven rows of types and parameters plus one of
        // the carrier. Of the seven, the four with type code 0 are listed as "Parametrização" and
        // the other three under the name of their type.
        QCOMPARE(h->rowCount(), 8);
        QStringList itens;
        for (int r = 0; r < h->rowCount(); ++r)
            itens << h->item(r, 2)->text();
        QVERIFY(itens.contains(QStringLiteral("Grupo Cheklist")));
        QCOMPARE(itens.count(QStringLiteral("Parametrização")), 4);
        QCOMPARE(h->item(0, 0)->text(), QStringLiteral("10/04/2025 09:30:15"));
        QCOMPARE(h->item(0, 3)->text(), QStringLiteral("ANA PAULA"));
        QVERIFY(!a.w->Alterado);
        // With nothing pending the window may close without asking; no answer is queued at this
        // point.
        QVERIFY(a.w->FormCloseQuery());
    }

    // Every validity's days take 1 to 999.
    void validadesDe1a999() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        a.abre();
        CONFERE_CAIXAS(a);
        int testados = 0;
        for (QSpinBox* d : a.w->edtDias) {
            if (!d->isEnabled())
                continue;  // "a cada viagem"
            ++testados;
            // Each pair is the value given and the value that must remain. QSpinBox::setValue
            // clamps to its range, so 0 becomes 1 and 1000 becomes 999, while the two limits
            // themselves pass unchanged.
            for (const auto& [dado, fica] : {std::pair{0, 1}, {1, 1}, {999, 999}, {1000, 999}}) {
                d->setValue(dado);
                QCOMPARE(d->value(), fica);
            }
        }
        // Of the six fields, the trailers of third parties go on every trip and are skipped. The
        // count makes sure that the loop did test the others and did not pass by skipping them
        // all.
        QCOMPARE(testados, 5);
        a.caixas->answerAllWithDefault(true);
    }

    void historicoSemDuplicatas() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        // The same row twice in the database is listed once.
        for (int i = 0; i < 2; ++i)
            a.db->exec(QStringLiteral(
                "INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, dsAcao, cdOp, dtAcao) "
                "VALUES (101, 99, 'Parametrização restaurada. ', 3, '2024-05-01 10:00:00')"));
        // The March row is inserted before the April one, so the expected order, May, April,
        // March, can come only from sorting by date across both tables. Four rows go in and three
        // are listed.
        a.db->exec(QStringLiteral(
            "INSERT INTO HistClienteTipoAcessorio (cdCli, cdTpAcess, dsAcao, cdOp, dtAcao) VALUES "
            "(101, 2, 'x', 7, '2024-03-01 10:00:00')"));
        a.db->exec(QStringLiteral(
            "INSERT INTO HistTranspCliChecklist (cdCli, cdTransp, dsAcao, cdOpAlter, dtAlter) "
            "VALUES (101, 50, 'y', 3, '2024-04-01 10:00:00')"));
        a.abre();
        QTableWidget* h = a.w->grdHistorico;
        QCOMPARE(h->rowCount(), 3);
        // Type code 99 exists in no type row and is shown as "Parametrização", just like the code
        // 0 that the saves write.
        QCOMPARE(h->item(0, 2)->text(), QStringLiteral("Parametrização"));
        QCOMPARE(h->item(0, 3)->text(), QStringLiteral("RUI COSTA"));
        QCOMPARE(h->item(1, 2)->text(), QStringLiteral("Grupo Cheklist"));
        QCOMPARE(h->item(2, 2)->text(), QStringLiteral("SENSOR ENGATE"));
    }

    // Also serves reativacaoComFalha, so a row added here runs in both tests.
    void reativacao_data() {
        QTest::addColumn<bool>("sim");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void reativacao() {
        QFETCH(bool, sim);
        Ambiente a;
        a.configuracao(0);
        a.servico();
        a.direito(true);
        a.caixas->answer(sim ? MsgButton::Yes : MsgButton::No, kReativa);
        a.abre();
        CONFERE_CAIXAS(a);
        // Either answer is a decision that gets recorded, in exactly one row. Only the text tells
        // which one was given.
        QCOMPARE(a.historico(), QStringList{sim ? "0|Parametrização restaurada. "
                                                : "0|Parametrização inicial definida. "});
        QCOMPARE(a.semCarimbo(), 0);
        if (sim) {
            QCOMPARE(a.situacao(), QStringLiteral("1"));
            QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR ENGATE"));
            QCOMPARE(a.w->edtDias[TfrmCadCheckList::CarrAgre]->value(), 50);
            QVERIFY(!a.w->Alterado);
            return;
        }
        // Declining does not return the state to NULL: -1 is stored, the type rows are deleted and
        // the parameters go back to their initial values, all before the user saves anything.
        QCOMPARE(a.situacao(), QStringLiteral("-1"));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")), 0);
        QCOMPARE(db(a,
                    "SELECT CONCAT(qtDiasCkLVeicFrot, qtDiasCkLVeicAgre, qtDiasCkLVeicTerc, "
                    "qtDiasCkLCarrFrot, qtDiasCkLCarrAgre, qtDiasCkLCarrTerc, '/', "
                    "flCkLVeicFrot, flCkLVeicAgre, flCkLVeicTerc, flCkLCarrFrot, "
                    "flCkLCarrAgre, flCkLCarrTerc, '/', flValidaCheckList) FROM CLIENTE "
                    "WHERE cdCli = 101"),
                 QStringLiteral("111111/000000/1"));
        // Offered as a first configuration: the suggested types, the save enabled.
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR PORTA"));
        QCOMPARE(a.w->edtDias[TfrmCadCheckList::CarrAgre]->value(), 1);
        QVERIFY(a.w->rbValidaCheckList[1]->isChecked());
        QVERIFY(a.w->Alterado);
    }

    // The history row of either answer fails: the situation, the types and the days stay as
    // they were, and the connection is left without a transaction.
    void reativacaoComFalha() {
        QFETCH(bool, sim);
        Ambiente a;
        a.configuracao(0);
        a.servico();
        a.direito(true);
        // Taken before the window opens: state 0, 50 days, flag 0 and option 2, that is
        // "0/50/0/2". Both answers would change it, Yes through the state and No through several
        // of the fields.
        const QString antes = db(a,
                                 "SELECT CONCAT(flSituacaoCheckList, '/', qtDiasCkLCarrAgre, '/', "
                                 "flCkLCarrAgre, '/', flValidaCheckList) FROM CLIENTE WHERE cdCli "
                                 "= 101");
        const int tipos = a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio"));
        // With no type rows at the start, the comparison at the end could not reveal that
        // declining had deleted them.
        QVERIFY(tipos > 0);
        // In SQLite, RAISE(ABORT) undoes the statement that failed but leaves the transaction and
        // its earlier statements standing. The window therefore has to roll back by itself, which
        // the inTransaction() check and the values compared below confirm.
        a.db->execNative(QStringLiteral(
            "CREATE TRIGGER falha BEFORE INSERT ON HistClienteTipoAcessorio BEGIN SELECT "
            "RAISE(ABORT, 'recusado'); END"));
        a.caixas->answer(sim ? MsgButton::Yes : MsgButton::No, kReativa);
        a.caixas->answerAllWithDefault(true);  // the database error's box
        a.abre();
        QVERIFY(a.caixas->texts().size() >= 2);
        // Box 0 is the reactivation question and box 1 the error it led to, which must carry the
        // trigger's own message.
        QVERIFY(a.caixas->texts().at(1).contains(QStringLiteral("recusado")));
        QVERIFY(!kdv::lib::conexaoDb().inTransaction());
        QCOMPARE(db(a,
                    "SELECT CONCAT(flSituacaoCheckList, '/', qtDiasCkLCarrAgre, '/', "
                    "flCkLCarrAgre, '/', flValidaCheckList) FROM CLIENTE WHERE cdCli = 101"),
                 antes);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")), tipos);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM HistClienteTipoAcessorio")), 0);
    }
    // QtTest finds test data by name, so this slot is needed to hand the rows of reativacao to the
    // failing variant.
    void reativacaoComFalha_data() { reativacao_data(); }

    void cnpjForaDaLista() {
        Ambiente a;
        a.servico();
        // Does not go through abre(), because no customer may be set beforehand: only then does
        // the window leave the CNPJ field open for a choice.
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCheckList"), nullptr);
        a.w = qobject_cast<TfrmCadCheckList*>(f);
        QVERIFY(QMetaObject::invokeMethod(f, "IniciaTela"));
        kdv::test::assenta();
        QVERIFY(a.w->edtNrCnpj->isEnabled());
        // BOA MESA has a contract in force; its CNPJ finds it.
        a.w->edtNrCnpj->setFocus();
        a.w->edtNrCnpj->setText(QStringLiteral("11222333000181"));
        QTest::keyClick(a.w->edtNrCnpj, Qt::Key_Return);
        kdv::test::assenta();
        CONFERE_CAIXAS(a);
        // The right is not granted in this test, yet the first configuration is offered and counts
        // as a pending change. That is why the next choice of a customer brings up the question.
        QCOMPARE(a.w->CdCliente, 101);
        QCOMPARE(a.w->edtCdCli->text(), QStringLiteral("101"));
        QCOMPARE(a.w->lkcClientes->displayText(), QStringLiteral("BOA MESA"));
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR PORTA"));
        // A valid CNPJ of nobody in the list; the first configuration offered is dropped.
        a.caixas->answer(MsgButton::Yes, kPendentes);
        // Queued second because the window first asks about the pending changes and looks for the
        // customer only after the Yes.
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Cliente não Localizado!"));
        a.w->edtNrCnpj->setText(QStringLiteral("11444777000161"));
        QTest::keyClick(a.w->edtNrCnpj, Qt::Key_Return);
        kdv::test::assenta();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Informação!"));
        // -1111 is what CdCliente holds when no customer is chosen, so the failed search must
        // clear the previous 101 and not just the visible fields.
        QCOMPARE(a.w->CdCliente, -1111);
        // The field's text can keep its separators when no digit is left, so they are removed
        // before the comparison with an empty string.
        QCOMPARE(a.w->edtNrCnpj->text().remove(QRegularExpression(QStringLiteral("[./ -]"))),
                 QString());
        QCOMPARE(a.w->edtCdCli->text(), QString());
        QCOMPARE(a.w->lkcClientes->displayText(), QString());

        // Another customer chosen with changes pending, "No": the shown customer stays.
        a.w->edtNrCnpj->setText(QStringLiteral("11222333000181"));
        QTest::keyClick(a.w->edtNrCnpj, Qt::Key_Return);
        kdv::test::assenta();
        QVERIFY(a.w->Alterado);
        a.caixas->answer(MsgButton::No, kPendentes);
        const int horizonte = a.w->lkcClientes->findText(QStringLiteral("HORIZONTE"));
        QVERIFY(horizonte >= 0);
        a.w->lkcClientes->setCurrentIndex(horizonte);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user. The signal is emitted by hand so that the window reacts as it would to a real
        // selection.
        emit a.w->lkcClientes->activated(horizonte);
        kdv::test::assenta();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.w->CdCliente, 101);
        QCOMPARE(a.w->lkcClientes->displayText(), QStringLiteral("BOA MESA"));
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR PORTA"));
        // A CNPJ with wrong check digits, "Yes" to drop the changes: nothing stays chosen.
        a.caixas->answer(MsgButton::Yes, kPendentes);
        a.caixas->answer(MsgButton::Ok);
        a.w->edtNrCnpj->setText(QStringLiteral("11222333000182"));
        QTest::keyClick(a.w->edtNrCnpj, Qt::Key_Return);
        kdv::test::assenta();
        CONFERE_CAIXAS(a);
        QCOMPARE(a.w->CdCliente, -1111);
        QCOMPARE(a.w->edtNrCnpj->text().remove(QRegularExpression(QStringLiteral("[./ -]"))),
                 QString());
        QCOMPARE(a.w->lkcClientes->displayText(), QString());
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QString());
    }

    void abertaPelaJanelaDoCliente() {
        Ambiente a;
        a.servico();
        a.direito(true);
        kdv::ListaDireitosAcesso() << QStringLiteral("200280004");
        // The qualified name is needed because Ambiente declares its own abre(), which hides the
        // one of the base class that opens the customer window.
        TfrmCadCliente* c = a.AmbienteCliente::abre(101);
        QVERIFY(c);
        QPushButton* pb = c->findChild<QPushButton*>(QStringLiteral("btnCadChecklist"));
        QVERIFY(pb && pb->isEnabled());
        pb->click();
        kdv::test::assenta();
        CONFERE_CAIXAS(a);
        // The check-list window was created by the customer window, so the test has no pointer to
        // it and has to find it among the application's widgets. Setting w makes grade() and the
        // other helpers usable from here on.
        for (QWidget* x : QApplication::allWidgets())
            if (auto* j = qobject_cast<TfrmCadCheckList*>(x))
                a.w = j;
        QVERIFY(a.w);
        // The customer and the module arrive from the calling window, the same two values that
        // abre() sets by hand. With the customer given, both ways of choosing another one are
        // locked.
        QCOMPARE(a.w->CdCliente, 101);
        QCOMPARE(a.w->CodModulo, 20);
        QCOMPARE(a.w->edtCdCli->text(), QStringLiteral("101"));
        QVERIFY(!a.w->lkcClientes->isEnabled());
        QVERIFY(!a.w->edtNrCnpj->isEnabled());
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR PORTA"));
        QVERIFY(a.w->btnSalvar->isEnabled());
    }

    // A failing write inside the save: nothing is kept and the changes stay pending.
    void falhaNaGravacao() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        a.abre();
        move(a, "grdSensorEsquerda", QStringLiteral("SENSOR PORTA"), "btnSensorInserir");
        // Installed only after the window has opened, so that the loading is not affected. It
        // makes any UPDATE on CLIENTE fail, which the save needs for the days, the flags and the
        // state.
        a.db->execNative(QStringLiteral(
            "CREATE TRIGGER falha BEFORE UPDATE ON CLIENTE BEGIN SELECT RAISE(ABORT, "
            "'recusado'); END"));
#ifdef NDEBUG
        a.salva(kProblemas);
#else
        // The text shown without NDEBUG continues with details of the error, so any box is
        // accepted here and only its beginning is checked below.
        a.salva(QStringLiteral("*"));
#endif
        CONFERE_CAIXAS(a);
#ifndef NDEBUG
        QVERIFY(a.caixas->texts().last().startsWith(
            QStringLiteral("Erro durante a atualização do registro!\n")));
#endif
        QVERIFY(!kdv::lib::conexaoDb().inTransaction());
        // Still the single row of SENSOR ENGATE: the row for SENSOR PORTA must not survive the
        // failure. The screen, in contrast, keeps both names so that the user can try again.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")), 1);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM HistClienteTipoAcessorio")), 0);
        QVERIFY(a.w->Alterado);
        QVERIFY(a.w->btnSalvar->isEnabled());
        QCOMPARE(nomes(a.grade("grdSensorDireita")), QStringLiteral("SENSOR ENGATE,SENSOR PORTA"));
        // Once the database accepts it, the same save goes through.
        a.db->execNative(QStringLiteral("DROP TRIGGER falha"));
        a.salva();
        CONFERE_CAIXAS(a);
        // The second attempt has to write the type change as well, so the failed one may not have
        // marked it as already saved.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")), 2);
    }

    // Another window's transaction open on the connection: the save refuses and leaves it.
    void transacaoAlheiaAberta() {
        Ambiente a;
        a.configuracao(1);
        a.servico();
        a.direito(true);
        a.abre();
        move(a, "grdSensorEsquerda", QStringLiteral("SENSOR PORTA"), "btnSensorInserir");
        kdv::db::Connection& banco = kdv::lib::conexaoDb();
        // Opened on the same connection that the window uses, so the save finds a transaction it
        // did not start. It may neither commit nor roll it back, as the work inside belongs to
        // someone else.
        banco.beginTransaction();
        banco.execute(QStringLiteral("UPDATE CLIENTE SET flsituacao = 2 WHERE cdCli = 102"));
        a.salva(kProblemas);
        CONFERE_CAIXAS(a);
        QVERIFY(banco.inTransaction());
        // The uncommitted change of the other customer can still be read, so the save did not roll
        // it back. The open transaction checked before it shows that it was not committed either.
        QCOMPARE(a.conta(QStringLiteral("SELECT flsituacao FROM CLIENTE WHERE cdCli = 102")), 2);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM ClienteTipoAcessorio")), 1);
        QVERIFY(a.w->Alterado);
        // Ends the transaction that the test itself opened, so that it does not stay open on the
        // connection.
        banco.rollback();
    }

private:
    // Gives the first value of the first row as text, which is why the queries join several
    // columns with CONCAT and compare them in one go. The statement is read as Latin-1, so
    // accented text does not belong in it. It is distinct from the db member of Ambiente, which it
    // uses.
    static QString db(Ambiente& a, const char* sql) {
        return a.db->value(QLatin1String(sql)).toString();
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
