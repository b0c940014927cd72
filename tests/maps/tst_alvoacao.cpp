// The target actions offscreen: the save's checks in their order, the time window, the alert
// sets, the permanence choice, the scope and stop rules, the plate, trip and risk-rule look-ups,
// the search and the paging through what it handed back, and the rights.

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "maps/targets/UConAlvoAcao.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBTimeEdit.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::test::marcados;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Works the target-action register and its search window as an operator would, then compares the
// controls, the data set and the stored ALVOACAO rows. init seeds actions 1 to 3, so an action
// saved by a test is looked up as number 4, and a count of 3 shows that nothing was added. nova
// begins an insertion that would pass the save's checks, and a test changes only the fields it
// studies. Boxes are answered from a queue, so salva and the tests queue each answer, in the order
// the boxes appear, before the click that raises them. These five right codes are granted by init
// and replaced in direitos.
const QStringList kTodos{"200018001", "200018002", "200018003", "200018004", "200018005"};
// The register asks this same question for a new action as for a changed one, so salva expects it
// in both cases.
const QString kConfirma = QStringLiteral("Confirma ALTERAÇÃO?");

// A time of day is held as a date-time on 1899-12-30, the day used by the seeded vlHoraIni and
// vlHoraFim. hora("22:00:00") therefore equals a stored '1899-12-30 22:00:00.000', while another
// day would make every comparison with the table fail.
QDateTime hora(const QString& texto) {
    return QDateTime(QDate(1899, 12, 30), QTime::fromString(texto, QStringLiteral("HH:mm:ss")));
}

// Clicks the radio button itself, so the group reacts as it does to the operator. The item is a
// position counted from 0, not the stored value, and it must exist because at() does not accept an
// index out of range.
void clica(kdv::controls::DBRadioGroup* grupo, int item) {
    grupo->findChildren<QRadioButton*>().at(item)->click();
}

}  // namespace

class TestAlvoAcao : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadAlvoAcao* janela(int modulo = 20) {
        // Module 20 is the one under which direitos finds the buttons visible; with module 0 it
        // expects them hidden whatever the rights.
        return open<TfrmCadAlvoAcao>("TfrmCadAlvoAcao", modulo);
    }
    // Writes fields straight into the data set, by name, without going through the controls. That
    // lets a test store values whose control is disabled, which horaIndiferente relies on.
    static void poe(TfrmCadAlvoAcao* w, const QVariantMap& campos) {
        // Only a row at rest is put into edit. A row already being inserted or edited just
        // receives more values, so poe can be called several times before one save.
        if (w->cdSetPri->state() == DataSetState::Browse)
            w->cdSetPri->edit();
        // QVariantMap iterates in key order, not in the order written in the test: CDCLI is set
        // before FLTIPORELAC, and that before NRPLACAVEIC. Values that need another order must go
        // in separate calls.
        for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
            QVariant v = it.value();
            // The hour fields are given as text such as "08:00:00" and converted here. A null is
            // passed on as it is, so it empties the field.
            if (it.key().startsWith(QLatin1String("VLHORA")) && !v.isNull())
                v = hora(v.toString());
            w->cdSetPri->fieldByName(it.key()).setValue(v);
        }
    }
    // A new action that passes every check, changed by `campos`.
    TfrmCadAlvoAcao* nova(const QVariantMap& campos, int modulo = 20) {
        // The base values go in first and `campos` afterwards, so a test's value replaces the base
        // one: {"CDCLI", null} leaves the action without a customer. FLCONDICAE and FLCONDICHORA
        // are not set here although a null in either stops the save, so the new row must already
        // come with them filled.
        TfrmCadAlvoAcao* w = janela(modulo);
        w->pbNovo->click();
        poe(w, {{"CDTPALVO", 1}, {"FLTPENTSAI", 0}, {"FLTIPORELAC", 20}, {"CDCLI", 101}});
        poe(w, campos);
        return w;
    }
    // Two more actions (4: a risk-rule exit of customer 101; 5: a monitoring entry of customer
    // 101), then the search opened and run with the row's criteria as the operator sets them
    // (customer -1: the customer list opened, none chosen).
    TfrmConAlvoAcao* pesquisaDaLinha() {
        // QFETCH reads the data row of the test that is running, so this helper can be called only
        // from tests whose data function declares these six columns with the same names and types.
        QFETCH(int, cliente);
        QFETCH(int, tipo);
        QFETCH(int, regra);
        QFETCH(QString, viagem);
        QFETCH(QString, placa);
        QFETCH(int, acao);
        // With the three seeded actions this makes five, and each is told apart by some criterion:
        // only action 4 has risk rule 2, only action 5 the plate ABC1D23, only action 3 the trip
        // 602.
        exec(QStringLiteral(
            "INSERT INTO ALVOACAO (cdTpAlvo, flTipoRelac, CdCli, flTpEntSai, flCondicAE, "
            "flCondicHora, flTipoParada, cdGerRiscoCli, nrPlacaVeic) VALUES "
            "(1, 5, 101, 1, 2, 2, 2, 2, NULL), (2, 15, 101, 0, 2, 2, 2, NULL, 'ABC1D23')"));
        TfrmCadAlvoAcao* w = janela();
        w->pbPesquisa->click();
        auto* p = w->findChild<TfrmConAlvoAcao*>();
        // A search window that did not open is reported as null, and the callers stop on it with
        // QVERIFY.
        if (!p)
            return nullptr;
        // Each list is opened by its button before a key is set in it. A customer of 0 skips the
        // step, 102 opens the list and chooses, and -1 opens it and chooses nothing.
        if (cliente) {
            p->btnCliente->click();
            if (cliente > 0)
                p->cbCliente->setKeyValue(cliente);
        }
        // The rule comes after the customer on purpose: choosing a customer closes the list of
        // rules, so the opposite order would lose the rule just chosen.
        if (regra) {
            p->btnGerRiscoCli->click();
            p->cbGerRiscoCli->setKeyValue(regra);
        }
        if (tipo) {
            p->btnTipoAlvo->click();
            p->cbTipoAlvo->setKeyValue(tipo);
        }
        p->edViag->setText(viagem);
        p->edPlaca->setText(placa);
        // Kind 0 is a real choice, "Entrada", so "none" has to be -1 here and not 0 as in the
        // other criteria.
        if (acao >= 0)
            p->rgTpEntSai->button(acao)->click();
        p->pbPesq->click();
        return p;
    }
    // Returns the action codes in ascending order, so the tests compare which actions were found
    // and not how the search sorts them.
    static QList<int> achadasNaPesquisa(TfrmConAlvoAcao* p) {
        QList<int> codigos;
        const int coluna = p->CDSCon->fieldByName(QStringLiteral("CDACAOALVO")).index();
        for (int r = 0; r < p->CDSCon->rowCount(); ++r)
            codigos << p->CDSCon->valueAt(r, coluna).toInt();
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }
    // Counts the whole table, so it notices a row written by mistake whatever its contents.
    int acoes() {
        return rows(QStringLiteral("SELECT COUNT(*) FROM ALVOACAO")).at(0).at(0).toInt();
    }
    // The save, answering its question and then the check's box, when one is expected.
    void salva(TfrmCadAlvoAcao* w, const QString& aviso = {}) {
        // The confirmation appears first and the refusal second, because the checks run only after
        // the operator has said Yes. An empty `aviso` means the save is expected to pass with the
        // confirmation alone.
        boxes_->answer(MsgButton::Yes, kConfirma);
        if (!aviso.isEmpty())
            boxes_->answer(MsgButton::Ok, aviso);
        w->pbSalva->click();
    }

private slots:
    void init() {
        setUp();
        kdv::maps::targets::registraJanelas();
        // All the rights are granted by default; direitos calls grant again with its own list
        // before opening the window.
        grant(kTodos);
        // Type 5 is inactive and serves to show that the list of target types leaves it out.
        exec(
            QStringLiteral("INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES "
                           "(1, 'CLIENTE', 1), (2, 'POSTO', 1), (5, 'DESATIVADO', 0)"));
        // The three documents differ in form: 14 bare digits, a CPF already punctuated, and a
        // number too short to be either. listasDoModuloDeAlvos checks how each is displayed.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(101, 'BOA MESA', '11222333000181'), (102, 'HORIZONTE', "
                           "'123.456.789-09'), (103, 'TERCEIRO', '123')"));
        exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 1)"));
        // The first three types have classes below 100 and count as alerts, while 110 has class
        // 102 and is a non-conformity. By description they sort as 12, 35, 1, which fixes the item
        // positions used in the check lists. Codes 1 and 12 also share a digit, so a careless text
        // search in "|12|" would confuse them.
        exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
                           "(1, 'ALERTA UM', 1), (12, 'ALERTA DOZE', 2), (35, 'ALERTA TRINTA', 3), "
                           "(110, 'ATRASO', 102)"));
        // Customer 101 has two rules, 102 has one and 103 has none, which gives regrasDoCliente
        // its counts and its warning.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dsNomeRegra) VALUES "
                           "(1, 101, 'REGRA A'), (2, 101, 'REGRA B'), (3, 102, 'REGRA C')"));
        // The plates cover situations 1, 0 and 4. OLD1A11 belongs to customer 101, so when it is
        // refused the reason is its situation and not its owner.
        exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, nrPlacaVeic, flSituacao, cdCli) VALUES "
            "(1, 'ABC1D23', 1, 101), (2, 'XYZ9K88', 0, 102), (3, 'OLD1A11', 4, 101)"));
        // Trip 603 belongs to customer 101 but has situation 2, so it must be reported as not
        // found, while 602 is found and belongs to another customer.
        exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, flSituacao, cdCli) VALUES "
                           "(601, 1, 101), (602, 0, 102), (603, 2, 101)"));
        // Action 1 is an entry with a window across midnight and alerts 12 and 35. Action 2 is a
        // permanence action, kind 2, with alert 1 in the other set. Action 3 is an exit tied to
        // trip 602 of customer 102, with stop kind 0, which takes times.
        exec(
            QStringLiteral("INSERT INTO ALVOACAO (cdTpAlvo, flTipoRelac, CdCli, flTpEntSai, "
                           "flCondicAE, flCondicHora, flTipoParada, vlHoraIni, vlHoraFim, "
                           "dsGerarAlertas, dsNaoGerarAlertas, flExecutaPerm, cdViag) VALUES "
                           "(1, 20, 101, 0, 2, 1, 2, '1899-12-30 22:00:00.000', "
                           "'1899-12-30 06:00:00.000', '|12|35|', '|', 1, NULL), "
                           "(2, 20, 101, 2, 2, 2, 2, NULL, NULL, '|', '|1|', 2, NULL), "
                           "(2, 10, 102, 1, 2, 2, 0, NULL, NULL, '|', '|', NULL, 602)"));
    }
    void cleanup() { tearDown(); }

    // The number opening a row's name is the place of that check in the save. Single rows spoil
    // what one check looks at and leave the rest valid; `foco` is the object name of the control
    // that must receive the focus, empty when there is none.
    void verificacoes_data() {
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("foco");
        const QVariant nulo;
        QTest::newRow("1 tipo") << QVariantMap{{"CDTPALVO", nulo}}
                                << "Tipo do alvo deve ser informado!"
                                << "cbTipoAlvo";
        QTest::newRow("2 ação") << QVariantMap{{"FLTPENTSAI", nulo}}
                                << "Tipo de ação do alvo (Entrada ou Saída) deve ser informado!"
                                << "rgTpEntSai";
        QTest::newRow("3 escopo") << QVariantMap{{"FLTIPORELAC", nulo}}
                                  << "Tipo de relacionamento do alvo deve ser informado!"
                                  << "cbTipoRelac";
        // Check 4 depends on the scope: 5 asks for a risk rule, 10 for a trip and 15 for a plate.
        // Changing only the scope is enough to fail it, because the base action has none of the
        // three.
        QTest::newRow("4 PGR") << QVariantMap{{"FLTIPORELAC", 5}}
                               << "Plano de Gerenciamento de Risco (PGR) deve ser informado!"
                               << "cbGerRiscoCli";
        QTest::newRow("4 viagem") << QVariantMap{{"FLTIPORELAC", 10}}
                                  << "Por favor, informa o número da Viagem (AE)!"
                                  << "edViag";
        QTest::newRow("4 placa") << QVariantMap{{"FLTIPORELAC", 15}}
                                 << "Placa do veículo deve ser informada!"
                                 << "edPlaca";
        // A plate is given here, so the "must be informed" refusal does not apply; it fails
        // because its monitoring has situation 4.
        QTest::newRow("4 placa sem monitoração")
            << QVariantMap{{"FLTIPORELAC", 15}, {"NRPLACAVEIC", "OLD1A11"}}
            << "Monitoração não localizada para a placa informada. Verifique!"
            << "edPlaca";
        QTest::newRow("5 cliente")
            << QVariantMap{{"CDCLI", nulo}} << "Campo <Cliente> deve ser preenchido!"
            << "cbCliente";
        // Only the minimum is given, and the maximum stays empty.
        QTest::newRow("6 tempos") << QVariantMap{{"FLTIPOPARADA", 1}, {"VLTEMPOMIN", 5}}
                                  << "Tempo mínimo e máximo devem ser informados!"
                                  << "edTempoMin";
        QTest::newRow("6 máximo menor")
            << QVariantMap{{"FLTIPOPARADA", 0}, {"VLTEMPOMIN", 10}, {"VLTEMPOMAX", 5}}
            << "Tempo máximo não pode ser inferior ao tempo mínimo. Por favor, verifique!"
            << "edTempoMin";
        QTest::newRow("7 AE") << QVariantMap{{"FLCONDICAE", nulo}}
                              << "Condicionante de Autorização de Embarque deve ser informado!"
                              << "rgCondicAE";
        QTest::newRow("8 hora") << QVariantMap{{"FLCONDICHORA", nulo}}
                                << "Condicionante de hora deve ser informado!"
                                << "rgCondicHora";
        // Kind 2 is a permanence action, and no way of executing its alerts has been chosen yet.
        QTest::newRow("11 permanência")
            << QVariantMap{{"FLTPENTSAI", 2}} << "Tipo de execução de alerta deve ser selecionado!"
            << QString();
        // Two checks failing at once: the earlier one answers.
        const QVariantMap semCliente{{"CDCLI", nulo}};
        // Merges two sets of changes; a key present in both takes the value from `b`. `a` is
        // received by value, so the caller's map is not altered.
        const auto tambem = [](QVariantMap a, const QVariantMap& b) {
            a.insert(b);
            return a;
        };
        QTest::newRow("1 antes de 2") << QVariantMap{{"CDTPALVO", nulo}, {"FLTPENTSAI", nulo}}
                                      << "Tipo do alvo deve ser informado!"
                                      << "cbTipoAlvo";
        QTest::newRow("2 antes de 3")
            << QVariantMap{{"FLTPENTSAI", nulo}, {"FLTIPORELAC", nulo}}
            << "Tipo de ação do alvo (Entrada ou Saída) deve ser informado!"
            << "rgTpEntSai";
        // Check 3 is paired with 5 because it cannot fail together with 4: a null scope asks for
        // no rule, trip or plate.
        QTest::newRow("3 antes de 5") << tambem({{"FLTIPORELAC", nulo}}, semCliente)
                                      << "Tipo de relacionamento do alvo deve ser informado!"
                                      << "cbTipoRelac";
        QTest::newRow("4 PGR antes de 5")
            << tambem({{"FLTIPORELAC", 5}}, semCliente)
            << "Plano de Gerenciamento de Risco (PGR) deve ser informado!"
            << "cbGerRiscoCli";
        QTest::newRow("4 viagem antes de 5") << tambem({{"FLTIPORELAC", 10}}, semCliente)
                                             << "Por favor, informa o número da Viagem (AE)!"
                                             << "edViag";
        QTest::newRow("4 placa antes de 5")
            << tambem({{"FLTIPORELAC", 15}}, semCliente) << "Placa do veículo deve ser informada!"
            << "edPlaca";
        QTest::newRow("4 monitoração antes de 5")
            << tambem({{"FLTIPORELAC", 15}, {"NRPLACAVEIC", "OLD1A11"}}, semCliente)
            << "Monitoração não localizada para a placa informada. Verifique!"
            << "edPlaca";
        QTest::newRow("5 antes de 6")
            << tambem({{"FLTIPOPARADA", 1}, {"VLTEMPOMIN", 5}}, semCliente)
            << "Campo <Cliente> deve ser preenchido!"
            << "cbCliente";
        // The minimum of 10 exceeds the maximum of 5 and the boarding condition is null as well,
        // so the text and the focus must be those of the times.
        QTest::newRow("6 antes de 7")
            << QVariantMap{{"FLTIPOPARADA", 0},
                           {"VLTEMPOMIN", 10},
                           {"VLTEMPOMAX", 5},
                           {"FLCONDICAE", nulo}}
            << "Tempo máximo não pode ser inferior ao tempo mínimo. Por favor, verifique!"
            << "edTempoMin";
        QTest::newRow("7 antes de 8")
            << QVariantMap{{"FLCONDICAE", nulo}, {"FLCONDICHORA", nulo}}
            << "Condicionante de Autorização de Embarque deve ser informado!"
            << "rgCondicAE";
        QTest::newRow("8 antes de 11") << QVariantMap{{"FLCONDICHORA", nulo}, {"FLTPENTSAI", 2}}
                                       << "Condicionante de hora deve ser informado!"
                                       << "rgCondicHora";
    }
    void verificacoes() {
        QFETCH(QVariantMap, campos);
        QFETCH(QString, texto);
        QFETCH(QString, foco);
        TfrmCadAlvoAcao* w = nova(campos);
        salva(w, texto);
        // Box 0 is the confirmation and box 1 the refusal. Exactly two also proves that the save
        // stops at the first failed check instead of going on to warn about the next one.
        QCOMPARE(boxes_->shown().size(), 2);
        QCOMPARE(boxes_->shown().at(1).icon, MsgIcon::Warning);
        // A refused save leaves the insertion open, with nothing added to the three seeded
        // actions.
        QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        QCOMPARE(acoes(), 3);
        // The permanence refusal names no control to focus; its effect is that item 0 becomes the
        // current choice.
        if (foco.isEmpty()) {
            QCOMPARE(w->execucaoPerm(), 0);  // the first item offered
        } else {
            auto* alvo = w->findChild<QWidget*>(foco);
            QVERIFY(alvo);
            // In a compound control such as a radio group the focus sits on a child, so a focused
            // descendant is accepted too. When the check fails, the message names the widget that
            // holds the focus, or "nenhum" if none does.
            QVERIFY2(w->focusWidget() == alvo || alvo->isAncestorOf(w->focusWidget()),
                     qPrintable(w->focusWidget() ? w->focusWidget()->objectName() : "nenhum"));
        }
        checkBoxes();
    }

    // Scope "Monitoração" saves with the plate of a monitoring waiting (0) or running (1) and
    // of no other situation.
    void placaPorSituacaoDaMonitoracao_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("aceita");
        // Each plate goes with the customer of its own monitoring, 102 for XYZ9K88, so the
        // situation is the only thing that varies between the rows.
        QTest::newRow("running") << "ABC1D23" << 101 << true;
        QTest::newRow("waiting") << "XYZ9K88" << 102 << true;
        QTest::newRow("finished") << "OLD1A11" << 101 << false;
    }
    void placaPorSituacaoDaMonitoracao() {
        QFETCH(QString, placa);
        QFETCH(int, cliente);
        QFETCH(bool, aceita);
        TfrmCadAlvoAcao* w =
            nova({{"FLTIPORELAC", 15}, {"NRPLACAVEIC", placa}, {"CDCLI", cliente}});
        salva(w, aceita ? QString()
                        : QStringLiteral("Monitoração não localizada para a placa informada. "
                                         "Verifique!"));
        checkBoxes();
        // One query serves both outcomes: an accepted plate gives a single row with scope 15, and
        // a refused one gives no row numbered 4.
        QCOMPARE(rows(QStringLiteral("SELECT nrPlacaVeic, CdCli, flTipoRelac FROM ALVOACAO WHERE "
                                     "cdAcaoAlvo = 4")),
                 aceita ? (QList<QVariantList>{{placa, cliente, 15}}) : QList<QVariantList>());
    }

    // The stop's minimum and maximum at their limits, for both kinds of stop that take them.
    void temposDeParadaNosLimites_data() {
        QTest::addColumn<int>("parada");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("aviso");  // empty: saved
        const QString faltam = QStringLiteral("Tempo mínimo e máximo devem ser informados!");
        const QString inferior = QStringLiteral(
            "Tempo máximo não pode ser inferior ao tempo mínimo. Por favor, verifique!");
        // Equal times are accepted and a maximum one below the minimum is not. Zero counts as not
        // informed, and that check comes first: 5 to 0 is answered with the missing-times text,
        // although 0 is also lower than 5.
        for (int parada : {0, 1}) {
            QTest::addRow("kind %d, 1 to 1", parada) << parada << 1 << 1 << QString();
            QTest::addRow("kind %d, 5 to 5", parada) << parada << 5 << 5 << QString();
            QTest::addRow("kind %d, 5 to 6", parada) << parada << 5 << 6 << QString();
            QTest::addRow("kind %d, 5 to 4", parada) << parada << 5 << 4 << inferior;
            QTest::addRow("kind %d, 0 to 5", parada) << parada << 0 << 5 << faltam;
            QTest::addRow("kind %d, 5 to 0", parada) << parada << 5 << 0 << faltam;
        }
    }
    void temposDeParadaNosLimites() {
        QFETCH(int, parada);
        QFETCH(int, minimo);
        QFETCH(int, maximo);
        QFETCH(QString, aviso);
        TfrmCadAlvoAcao* w =
            nova({{"FLTIPOPARADA", parada}, {"VLTEMPOMIN", minimo}, {"VLTEMPOMAX", maximo}});
        salva(w, aviso);
        checkBoxes();
        if (aviso.isEmpty()) {
            QCOMPARE(rows(QStringLiteral("SELECT flTipoParada, vlTempoMin, vlTempoMax FROM "
                                         "ALVOACAO WHERE cdAcaoAlvo = 4")),
                     (QList<QVariantList>{{parada, minimo, maximo}}));
        } else {
            QCOMPARE(acoes(), 3);
            // The focus goes to the minimum in either refusal, even when the maximum is the value
            // that is missing.
            QCOMPARE(w->focusWidget(), w->edTempoMin);
        }
    }

    // "&Cancelar" asks first: No keeps the new action being typed, Yes drops it.
    void cancelarPergunta() {
        TfrmCadAlvoAcao* w = nova({{"DSHISTMONIT", "ENTROU"}});
        // The same expected box is used for both answers; it has No as its default button.
        const kdv::test::ExpectedBox pergunta{
            .text = QStringLiteral("Deseja cancelar a inclusão ou alterações iniciadas?"),
            .caption = QStringLiteral("Atenção!"),
            .buttons = MsgButton::Yes | MsgButton::No,
            .defaultButton = MsgButton::No};
        boxes_->answer(MsgButton::No, pergunta);
        w->pbCancela->click();
        // After No, the state, the typed text and the modified flag must all survive, so the
        // operator can go on typing.
        QCOMPARE(w->cdSetPri->state(), DataSetState::Insert);
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("DSHISTMONIT")).asString(),
                 QStringLiteral("ENTROU"));
        QVERIFY(w->GetModificado());
        boxes_->answer(MsgButton::Yes, pergunta);
        w->pbCancela->click();
        // After Yes the row is gone from the edit and the flag is cleared, and the count shows
        // that the dropped action never reached the table.
        QCOMPARE(w->cdSetPri->state(), DataSetState::Browse);
        QVERIFY(!w->GetModificado());
        QCOMPARE(acoes(), 3);
        checkBoxes();
    }

    void janelaDeHora_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("aceita");
        // A window may cross midnight: 22:00 to 06:00 is saved although its end is the smaller
        // time. Midnight is accepted as a start, but an end of 00:00 is refused from both starts
        // tried here.
        QTest::newRow("22:00-06:00") << "22:00:00"
                                     << "06:00:00" << true;
        QTest::newRow("00:00-06:00") << "00:00:00"
                                     << "06:00:00" << true;
        QTest::newRow("06:00-00:00") << "06:00:00"
                                     << "00:00:00" << false;
        QTest::newRow("00:00-00:00") << "00:00:00"
                                     << "00:00:00" << false;
        QTest::newRow("no times") << QString() << QString() << false;
    }
    void janelaDeHora() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, aceita);
        // The hour condition goes in first, on its own, since it is what enables the pickers; the
        // times follow in a second call.
        TfrmCadAlvoAcao* w = nova({{"FLCONDICHORA", 1}});
        QVERIFY(w->edHoraIni->isEnabled());
        // An empty text becomes a null variant, so the "no times" row leaves both fields null
        // instead of trying to read "" as a time.
        poe(w, {{"VLHORAINI", inicio.isEmpty() ? QVariant() : QVariant(inicio)},
                {"VLHORAFIM", fim.isEmpty() ? QVariant() : QVariant(fim)}});
        salva(w, aceita ? QString()
                        : QStringLiteral("Hora inicial e final devem ser informadas e a hora "
                                         "final não pode ser igual ou anterior à hora inicial. "
                                         "Por favor, corrija!"));
        if (!aceita) {
            // The refusal sends the focus to the final hour, even in the row where both hours are
            // missing.
            QCOMPARE(w->focusWidget(), w->edHoraFim);
            QCOMPARE(acoes(), 3);
        } else {
            QCOMPARE(rows(QStringLiteral("SELECT vlHoraIni, vlHoraFim FROM ALVOACAO WHERE "
                                         "cdAcaoAlvo = 4")),
                     (QList<QVariantList>{{hora(inicio), hora(fim)}}));
        }
        checkBoxes();
    }

    void horaIndiferente() {
        TfrmCadAlvoAcao* w = nova({{"FLCONDICHORA", 1}, {"VLHORAINI", "08:00:00"}});
        // "Indiferente" disables and empties the pickers; the save stores no window.
        clica(w->rgCondicHora, 2);
        // The click has already emptied the field in the data set, before any save.
        QVERIFY(!w->edHoraIni->isEnabled());
        QVERIFY(w->cdSetPri->fieldByName(QStringLiteral("VLHORAINI")).isNull());
        // This final hour is put in behind the disabled picker, after the click cleared the
        // fields. It shows that the save itself drops the window when the condition is 2, and does
        // not rely on the earlier clearing.
        poe(w, {{"VLHORAFIM", "09:00:00"}});
        salva(w);
        // The CASE expressions turn each null into 1, so {1, 1, 2} reads as no start, no end,
        // condition 2.
        QCOMPARE(rows(QStringLiteral("SELECT CASE WHEN vlHoraIni IS NULL THEN 1 ELSE 0 END, "
                                     "CASE WHEN vlHoraFim IS NULL THEN 1 ELSE 0 END, flCondicHora "
                                     "FROM ALVOACAO WHERE cdAcaoAlvo = 4")),
                 (QList<QVariantList>{{1, 1, 2}}));
        checkBoxes();
    }

    void conjuntosDeAlertas() {
        TfrmCadAlvoAcao* w = janela();
        // The fourth seeded type, of class 102, is not offered here.
        QCOMPARE(w->clbGerarAlertas->count(), 3);  // alerts only, by description
        QCOMPARE(w->clbGerarAlertas->item(0)->text(), QStringLiteral("ALERTA DOZE"));
        // Read back: "|12|35|" checks 12 and 35 and not 1.
        w->RecebePesquisa(QStringLiteral("1,2"), 1);
        // RecebePesquisa takes the codes to page through and the one to show first, here actions 1
        // and 2 starting at 1.
        QCOMPARE(marcados(w->clbGerarAlertas), (QStringList{"ALERTA DOZE", "ALERTA TRINTA"}));
        QCOMPARE(marcados(w->clbNaoGerarAlertas), QStringList());
        w->pbProximo->click();
        // Moving to action 2 must reload both lists: its set is "|1|" on this side and empty on
        // the other, so a check left over from action 1 would show up here.
        QCOMPARE(marcados(w->clbNaoGerarAlertas), (QStringList{"ALERTA UM"}));
        QCOMPARE(marcados(w->clbGerarAlertas), QStringList());
        w->pbAnterior->click();
        // Checking a type in one list unchecks it in the other, and starts the edit.
        w->clbNaoGerarAlertas->item(0)->setCheckState(Qt::Checked);
        // Item 0 is "ALERTA DOZE", the first by description. Checking a list item is enough to
        // begin an edit, as typing in a field would be.
        QCOMPARE(w->cdSetPri->state(), DataSetState::Edit);
        QVERIFY(w->Modificado);
        QCOMPARE(marcados(w->clbGerarAlertas), (QStringList{"ALERTA TRINTA"}));
        salva(w);
        // Type 12 has moved from one set to the other and 35 has stayed, so action 1 goes from "|"
        // and "|12|35|" to "|12|" and "|35|".
        QCOMPARE(rows(QStringLiteral("SELECT dsNaoGerarAlertas, dsGerarAlertas FROM ALVOACAO "
                                     "WHERE cdAcaoAlvo = 1")),
                 (QList<QVariantList>{{"|12|", "|35|"}}));
        // Nothing checked: both "|".
        TfrmCadAlvoAcao* n = nova({});
        salva(n);
        QCOMPARE(rows(QStringLiteral("SELECT dsNaoGerarAlertas, dsGerarAlertas FROM ALVOACAO "
                                     "WHERE cdAcaoAlvo = 4")),
                 (QList<QVariantList>{{"|", "|"}}));
        checkBoxes();
    }

    void permanencia() {
        TfrmCadAlvoAcao* w = nova({{"FLTPENTSAI", 2}});
        // The choice of execution is visible only for kind 2, which this new action has.
        QVERIFY(!w->rgExecutaPerm->isHidden());
        w->setExecucaoPerm(1);  // "Todas"
        salva(w);
        // The stored value is the item's position plus one: item 1 is stored as 2, and a stored 1
        // is read back as item 0. A position of -1 means no choice, which is what the control
        // returns to after the save.
        QCOMPARE(rows(QStringLiteral("SELECT flExecutaPerm FROM ALVOACAO WHERE cdAcaoAlvo = 4")),
                 (QList<QVariantList>{{2}}));
        QCOMPARE(w->execucaoPerm(), -1);
        // An entry action keeps what was read; a permanence row shows its own choice.
        w->RecebePesquisa(QStringLiteral("1,2"), 1);
        // Action 1 is an entry, so the group is hidden, yet the value read from its row is still
        // held there and must be written back unchanged by the save.
        QVERIFY(w->rgExecutaPerm->isHidden());
        QCOMPARE(w->execucaoPerm(), 0);
        poe(w, {{"DSHISTMONIT", "NOTA"}});
        salva(w);
        QCOMPARE(rows(QStringLiteral("SELECT flExecutaPerm, dsHistMonit FROM ALVOACAO WHERE "
                                     "cdAcaoAlvo = 1")),
                 (QList<QVariantList>{{1, "NOTA"}}));
        checkBoxes();
    }

    void escopoEParada() {
        TfrmCadAlvoAcao* w = janela();
        w->RecebePesquisa(QStringLiteral("3"), 3);
        // Action 3 has the trip scope, so only the trip number is open for typing, and its stop
        // kind 0 opens the times.
        QVERIFY(w->edViag->isEnabled());
        QVERIFY(!w->edPlaca->isEnabled());
        QCOMPARE(w->edTempoMin->isEnabled(), true);
        // "Viagem" to "Cliente": the trip goes.
        choose(w->cbTipoRelac, QStringLiteral("Cliente"));
        QCOMPARE(w->cdSetPri->state(), DataSetState::Edit);
        // The trip is emptied as soon as the scope changes, without waiting for the save.
        QVERIFY(w->cdSetPri->fieldByName(QStringLiteral("CDVIAG")).isNull());
        QVERIFY(!w->edViag->isEnabled());
        // A stop kind "Indiferente" stores no times.
        poe(w, {{"VLTEMPOMIN", 10}, {"VLTEMPOMAX", 20}});
        // Item 2 is "Indiferente". The times of 10 and 20 set just before must not reach the
        // table, which the last two ones of {1, 20, 1, 1} confirm.
        clica(w->rgTipoParada, 2);
        QVERIFY(!w->edTempoMin->isEnabled());
        salva(w);
        QCOMPARE(
            rows(QStringLiteral("SELECT CASE WHEN cdViag IS NULL THEN 1 ELSE 0 END, flTipoRelac, "
                                "CASE WHEN vlTempoMin IS NULL THEN 1 ELSE 0 END, "
                                "CASE WHEN vlTempoMax IS NULL THEN 1 ELSE 0 END "
                                "FROM ALVOACAO WHERE cdAcaoAlvo = 3")),
            (QList<QVariantList>{{1, 20, 1, 1}}));
        checkBoxes();
    }

    // The scopes, whole and in order: each stores its number and enables only its own field;
    // leaving a scope empties the field of the scope left (stored actions of scopes 5, 10 and
    // 15 moved to another scope, its field filled where it needs one); read back saved.
    void escoposInteiros_data() {
        // The codes 4, 5 and 6 follow from the insertion order in escoposInteiros after the three
        // seeded actions, so changing either list of rows shifts them.
        QTest::addColumn<int>("de");  // the stored action: 4 scope 5, 5 scope 10, 6 scope 15
        // Position in the scope list, from 0 to 4; the stored scopes are 5, 10, 15, 20 and 25 in
        // that order, so position 2 is stored as 15.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("linha");  // flTipoRelac|cdGerRiscoCli|cdViag|nrPlacaVeic
        QTest::addColumn<QString>("ligado");
        // Traced: action 6 starts with plate ABC1D23. Choosing position 0 stores scope 5, the
        // plate is emptied, rule 2 is filled in, and the row reads "5|2|~|~".
        QTest::newRow("Monitoração to Regra GR")
            << 6 << 0 << "CDGERRISCOCLI" << QVariant(2) << "5|2|~|~"
            << "cbGerRiscoCli";
        QTest::newRow("Regra GR to Viagem") << 4 << 1 << "CDVIAG" << QVariant(601) << "10|~|601|~"
                                            << "edViag";
        QTest::newRow("Viagem to Monitoração")
            << 5 << 2 << "NRPLACAVEIC" << QVariant("XYZ9K88") << "15|~|~|XYZ9K88"
            << "edPlaca";
        QTest::newRow("Monitoração to Viagem")
            << 6 << 1 << "CDVIAG" << QVariant(601) << "10|~|601|~"
            << "edViag";
        // The customer and generic scopes need no field of their own, so nothing is filled in and
        // none of the three controls may be enabled.
        QTest::newRow("Regra GR to Cliente") << 4 << 3 << "" << QVariant() << "20|~|~|~"
                                             << "";
        QTest::newRow("Viagem to Genérico") << 5 << 4 << "" << QVariant() << "25|~|~|~"
                                            << "";
        QTest::newRow("Monitoração to Cliente") << 6 << 3 << "" << QVariant() << "20|~|~|~"
                                                << "";
    }
    void escoposInteiros() {
        QFETCH(int, de);
        QFETCH(int, indice);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(QString, linha);
        QFETCH(QString, ligado);
        exec(QStringLiteral(
            "INSERT INTO ALVOACAO (cdTpAlvo, flTipoRelac, CdCli, flTpEntSai, flCondicAE, "
            "flCondicHora, flTipoParada, dsGerarAlertas, dsNaoGerarAlertas, cdGerRiscoCli, cdViag, "
            "nrPlacaVeic) VALUES (1, 5, 101, 0, 2, 2, 2, '|', '|', 1, NULL, NULL), "
            "(1, 10, 101, 0, 2, 2, 2, '|', '|', NULL, 601, NULL), "
            "(1, 15, 101, 0, 2, 2, 2, '|', '|', NULL, NULL, 'ABC1D23')"));
        TfrmCadAlvoAcao* w = janela();
        w->RecebePesquisa(QString::number(de), de);
        QStringList textos;
        for (int i = 0; i < w->cbTipoRelac->count(); ++i)
            textos << w->cbTipoRelac->itemText(i);
        // The order of the texts is checked first because `indice` depends on it.
        QCOMPARE(textos, QStringList({"Regra GR", "Viagem", "Monitoração", "Cliente", "Genérico"}));
        choose(w->cbTipoRelac, textos[indice]);
        // Collects the names of all the enabled controls, so a second one left enabled makes the
        // joined text differ from the single expected name.
        QStringList ligados;
        for (QWidget* c : std::initializer_list<QWidget*>{w->cbGerRiscoCli, w->edViag, w->edPlaca})
            if (c->isEnabled())
                ligados << c->objectName();
        QCOMPARE(ligados.join(u' '), ligado);
        if (!campo.isEmpty())
            poe(w, {{campo, valor}});
        salva(w);
        const auto r = rows(QStringLiteral("SELECT flTipoRelac, cdGerRiscoCli, cdViag, nrPlacaVeic "
                                           "FROM ALVOACAO WHERE cdAcaoAlvo = %1")
                                .arg(de));
        QCOMPARE(r.size(), 1);
        QStringList lido;
        // Nulls are written as "~", which tells an emptied field from one holding an empty text.
        for (const QVariant& v : r[0])
            lido << (v.isNull() ? QStringLiteral("~") : v.toString());
        QCOMPARE(lido.join(u'|'), linha);
        checkBoxes();
    }

    // A new action read back whole: every column from its own field, all values distinct; an
    // exit action leaves the permanence execution empty, and the change stamp waits for an edit.
    void acaoNovaInteira() {
        // The command and the macro that the new action refers to, 5 and 8, must exist for their
        // look-ups.
        exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'ABRIR BAU')"));
        exec(QStringLiteral("INSERT INTO MACRO (cdMacro, dsMacro) VALUES (8, 'ALFA')"));
        TfrmCadAlvoAcao* w = nova({{"CDTPALVO", 2},
                                   {"FLTPENTSAI", 1},
                                   {"FLTIPORELAC", 15},
                                   {"NRPLACAVEIC", "ABC1D23"},
                                   {"DSHISTMONIT", "NOTA DE SAIDA"},
                                   {"CDCOMANDO", 5},
                                   {"CDMACRO", 8},
                                   {"DSMACRO", "TEXTO DA MACRO"},
                                   {"FLCONDICAE", 1},
                                   {"FLCONDICHORA", 1},
                                   {"VLHORAINI", "08:00:00"},
                                   {"VLHORAFIM", "18:30:00"},
                                   {"FLTIPOPARADA", 0},
                                   {"VLTEMPOMIN", 5},
                                   {"VLTEMPOMAX", 45},
                                   {"FLSENTIDO", 3}});
        // These two are chosen by their text in the lists. The second shows class and description
        // but stores the type's code: "102 - ATRASO" is stored as 110.
        choose(w->cbTpNConf, QStringLiteral("ALERTA DOZE"));
        choose(w->cbNConfs, QStringLiteral("102 - ATRASO"));
        // The positions follow the order by description: 0 is DOZE, 1 TRINTA and 2 UM.
        w->clbNaoGerarAlertas->item(2)->setCheckState(Qt::Checked);  // ALERTA UM
        w->clbGerarAlertas->item(1)->setCheckState(Qt::Checked);     // ALERTA TRINTA
        salva(w);
        checkBoxes();
        // The alert sets carry their own bars inside the bar-separated row: "3||1|||35||~" is the
        // direction 3, the set "|1|", the set "|35|" and an empty permanence execution. The filter
        // above 3 leaves out the seeded actions.
        KDV_COMPARE_ROWS(
            kdv::test::rows::AlvoAcao,
            kdv::test::readRows(kdv::test::rows::AlvoAcao, QStringLiteral("cdAcaoAlvo > 3")),
            QStringList{
                "2|15|~|~|ABC1D23|101|1|NOTA DE SAIDA|5|8|TEXTO DA MACRO|12|110|1|1|"
                "1899-12-30 08:00:00.000|1899-12-30 18:30:00.000|0|5|45|3||1|||35||~|agora|~"});
    }

    // "Alerta a ser gerado" showing no text (a stored type outside the alert list) is saved
    // empty; a type the list shows is kept.
    void alertaSemTextoLimpo_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariant>("gravado");
        QTest::newRow("in the list") << 12 << QVariant(12);
        QTest::newRow("class 102, not in it") << 110 << QVariant();
        QTest::newRow("no such type") << 77 << QVariant();
    }
    void alertaSemTextoLimpo() {
        QFETCH(int, tipo);
        QFETCH(QVariant, gravado);
        // The type is written straight into the table before the window opens, since the list
        // itself would not offer 110 or 77.
        exec(QStringLiteral("UPDATE ALVOACAO SET CDTPNCONF = %1 WHERE CDACAOALVO = 1").arg(tipo));
        TfrmCadAlvoAcao* w = janela();
        w->RecebePesquisa(QStringLiteral("1"), 1);
        // The list shows no text in exactly the cases where a null is expected after the save.
        QCOMPARE(w->cbTpNConf->currentText().isEmpty(), gravado.isNull());
        // Another field is changed so that there is an edit to save. The alert type is not touched
        // by the test, so its clearing comes from the register.
        poe(w, {{"DSHISTMONIT", "OUTRA NOTA"}});
        salva(w);
        const QList<QVariantList> r = rows(
            QStringLiteral("SELECT CDTPNCONF, DSHISTMONIT FROM ALVOACAO WHERE CDACAOALVO = 1"));
        QCOMPARE(r.at(0).at(1).toString(), QStringLiteral("OUTRA NOTA"));
        QCOMPARE(r.at(0).at(0).isNull(), gravado.isNull());
        if (!gravado.isNull())
            QCOMPARE(r.at(0).at(0).toInt(), gravado.toInt());
        checkBoxes();
    }

    // The class limits of the type lists, on both sides: alerts below 100 (the check lists and
    // "Alerta a ser gerado"), non-conformities from 100 to 200 shown as class and description.
    void limitesDasClasses() {
        // One type on each side of each limit: 99 and 100, then 200 and 201. Class 201 must appear
        // in neither kind of list.
        exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
            "(199, 'CLASSE 99', 99), (200, 'CLASSE 100', 100), (201, 'CLASSE 200', 200), "
            "(202, 'CLASSE 201', 201)"));
        TfrmCadAlvoAcao* w = janela();
        const QStringList alertas{"ALERTA DOZE", "ALERTA TRINTA", "ALERTA UM", "CLASSE 99"};
        // Both check lists must offer the same types, now with the one of class 99 as a fourth
        // item.
        for (const QListWidget* lista : {w->clbGerarAlertas, w->clbNaoGerarAlertas}) {
            QStringList textos;
            for (int i = 0; i < lista->count(); ++i)
                textos << lista->item(i)->text();
            QCOMPARE(textos, alertas);
        }
        // Blank entries are skipped, so the comparison covers only the types offered.
        const auto textos = [](const QComboBox* c) {
            QStringList t;
            for (int i = 0; i < c->count(); ++i)
                if (!c->itemText(i).isEmpty())
                    t << c->itemText(i);
            return t;
        };
        QCOMPARE(textos(w->cbTpNConf), alertas);
        // The number shown is the class and not the type's code: the type with code 200 appears as
        // "100 - CLASSE 100".
        QCOMPARE(textos(w->cbNConfs),
                 QStringList({"100 - CLASSE 100", "102 - ATRASO", "200 - CLASSE 200"}));
    }

    // The lists the target data module serves the actions register: commands trimmed, blank
    // descriptions left out, by description; every macro, by its text; the active target types;
    // the active customers (situation 1; 0, 2 and none left out) with their CPF or CNPJ formatted.
    void listasDoModuloDeAlvos() {
        // Command 1 has spaces around its text, while 2, 3 and 4 are empty, null and only spaces.
        // Just 1 and 5 should be left, with 5 first by description.
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (1, '  LIGAR SIRENE  '), "
                           "(2, ''), (3, NULL), (4, '   '), (5, 'ABRIR BAU')"));
        // Unlike a command, a macro without text is kept, and it comes first in the order.
        exec(
            QStringLiteral("INSERT INTO MACRO (cdMacro, dsMacro) VALUES (7, 'ZETA'), "
                           "(8, 'ALFA'), (9, NULL)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(104, 'INATIVO', '99888777000166'), (105, 'SUSPENSO', '1'), "
                           "(106, 'SEM SITUAÇÃO', '2')"));
        exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (104, 0), (105, 2), (106, NULL)"));
        TfrmCadAlvoAcao* w = janela();
        // Reads the data set row by row without moving its current record. A null reads as an
        // empty text, so macro 9 becomes "9|".
        const auto linhas = [](kdv::data::DataSet* ds, const QStringList& campos) {
            QStringList out;
            for (int r = 0; r < ds->rowCount(); ++r) {
                QStringList c;
                for (const QString& campo : campos)
                    c << ds->valueAt(r, ds->fieldByName(campo).index()).toString();
                out << c.join(u'|');
            }
            return out;
        };
        QCOMPARE(linhas(w->cdsCMD, {"CDCOMANDO", "DSCMD"}),
                 (QStringList{"5|ABRIR BAU", "1|LIGAR SIRENE"}));
        QCOMPARE(linhas(w->cdsMacro, {"CDMACRO", "DSMACRO"}),
                 (QStringList{"9|", "8|ALFA", "7|ZETA"}));
        QStringList textos;
        // Each text is prefixed with its control's name, so one comparison covers the three lists
        // and still shows which of them differs.
        for (auto* c : {w->cbComando, w->cbTipoAlvo, w->cbCliente})
            for (int i = 0; i < c->count(); ++i)
                textos << c->objectName() + u':' + c->itemText(i);
        // 14 digits become 11.222.333/0001-81, the CPF already punctuated stays as it was, and
        // "123", with too few digits for either format, is shown unformatted.
        QCOMPARE(textos,
                 (QStringList{"cbComando:ABRIR BAU", "cbComando:LIGAR SIRENE", "cbTipoAlvo:CLIENTE",
                              "cbTipoAlvo:POSTO", "cbCliente:BOA MESA - 11.222.333/0001-81",
                              "cbCliente:HORIZONTE - 123.456.789-09", "cbCliente:TERCEIRO - 123"}));
    }

    void placa_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("texto");
        QTest::newRow("invalid") << "AB12"
                                 << "A placa informada não é válida, favor verificar!";
        QTest::newRow("no monitoring")
            << "OLD1A11"
            << "Monitoração não localizada para a placa informada. Verifique!";
        // XYZ9K88 has a valid monitoring, but of customer 102, while the action from nova is for
        // 101. The message quotes the action's customer as the list displays it.
        QTest::newRow("other customer")
            << "XYZ9K88"
            << "Monitoração informada não pertence a este cliente [BOA MESA - "
               "11.222.333/0001-81]. Verifique!";
        QTest::newRow("the customer's") << "ABC1D23" << QString();
    }
    void placa() {
        QFETCH(QString, placa);
        QFETCH(QString, texto);
        TfrmCadAlvoAcao* w = nova({});
        // The scope is chosen in its list, as the operator does, which opens the plate for typing.
        choose(w->cbTipoRelac, QStringLiteral("Monitoração"));
        QVERIFY(w->edPlaca->isEnabled());
        if (!texto.isEmpty())
            boxes_->answer(MsgButton::Ok, texto);
        // The plate is typed in lower case and compared below in upper case, so the conversion is
        // tested as well.
        type(w->edPlaca, placa.toLower());
        // The signal is emitted by hand because the test does not move the focus out of the field,
        // and the plate is checked when editing ends.
        emit w->edPlaca->editingFinished();
        const QString gravada = w->cdSetPri->fieldByName(QStringLiteral("NRPLACAVEIC")).asString();
        // Only a malformed plate is kept out of the data set. One that is well formed but refused
        // by the look-up stays in the field, with the focus there for correcting it.
        if (QTest::currentDataTag() == QLatin1String("invalid")) {
            QCOMPARE(boxes_->shown().at(0).icon, MsgIcon::Information);
            QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Atenção"));
            QCOMPARE(gravada, QString());
        } else {
            QCOMPARE(gravada, placa);
        }
        if (!texto.isEmpty())
            QCOMPARE(w->focusWidget(), w->edPlaca);
        checkBoxes();
    }

    void viagem_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("texto");
        // Trip 603 belongs to the action's own customer, so its situation is the only reason for
        // not finding it.
        QTest::newRow("not found")
            << "603"
            << "Autorização de Embarque informada não foi localizada. Por favor, verifique!";
        QTest::newRow("other customer")
            << "602"
            << "Esta Autorização de Embarque não pertence ao cliente informado. Por favor, "
               "verifique!";
        QTest::newRow("the customer's") << "601" << QString();
    }
    void viagem() {
        QFETCH(QString, numero);
        QFETCH(QString, texto);
        TfrmCadAlvoAcao* w = nova({});
        choose(w->cbTipoRelac, QStringLiteral("Viagem"));
        if (!texto.isEmpty())
            boxes_->answer(MsgButton::Ok, texto);
        type(w->edViag, numero);
        emit w->edViag->editingFinished();
        // The number stays in the field after either warning; the look-up informs the operator
        // without erasing what was typed.
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("CDVIAG")).asString(), numero);
        checkBoxes();
    }

    void regrasDoCliente() {
        TfrmCadAlvoAcao* w = nova({{"FLTIPORELAC", 5}});
        QCOMPARE(w->cbGerRiscoCli->count(), 3);  // every rule until a customer is left
        // The handler for leaving the customer is called directly. It narrows the rules to those
        // of customer 101, from three to two.
        w->clienteExit();
        QCOMPARE(w->cbGerRiscoCli->count(), 2);
        QCOMPARE(w->cbCliente->currentText(), QStringLiteral("BOA MESA - 11.222.333/0001-81"));
        // Customer 103 has no rule, so leaving the field now raises the warning.
        choose(w->cbCliente, QStringLiteral("TERCEIRO - 123"));
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Este cliente não possui vínculo a nenhum Plano de "
                                      "Gerenciamento de Risco (PGR)!"));
        w->clienteExit();
        QCOMPARE(boxes_->shown().at(0).icon, MsgIcon::Warning);
        // The customer list must still offer the other customers after the warning, so that
        // another one can be chosen.
        QVERIFY(w->cbCliente->findText(QStringLiteral("HORIZONTE - 123.456.789-09")) >= 0);
        checkBoxes();
    }

    void pesquisaEPaginacao() {
        TfrmCadAlvoAcao* w = janela();
        w->pbPesquisa->click();
        auto* p = w->findChild<TfrmConAlvoAcao*>();
        QVERIFY(p);
        p->pbPesq->click();
        // A search without criteria brings the three seeded actions.
        QCOMPARE(p->CDSCon->rowCount(), 3);  // with the permanence action
        auto* m = p->DBGrid1->model();
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k)
                c << m->data(m->index(r, k)).toString();
            linhas << c.join(QLatin1Char('|'));
        }
        // The permanence action has an empty kind in the grid, being neither "Entrada" nor
        // "Saída", and the action with a window shows only the times of day.
        QCOMPARE(linhas, (QStringList{"CLIENTE|Entrada||22:00:00|06:00:00", "POSTO||||",
                                      "POSTO|Saída|||"}));
        // A kind chosen: the permanence action goes.
        p->rgTpEntSai->button(0)->click();
        p->btnCliente->click();
        p->cbCliente->setKeyValue(101);
        p->pbPesq->click();
        // Customer 101 has actions 1 and 2, but 2 is a permanence action, so with "Entrada" chosen
        // only action 1 is left.
        QCOMPARE(p->CDSCon->rowCount(), 1);
        p->pbLimpa->click();
        // Clearing closes the customer list as well as emptying the choice, and the next search
        // finds all three again.
        QVERIFY(!p->cdsCliente->isActive());
        QVERIFY(p->cbCliente->keyValue().isNull());
        p->pbPesq->click();
        QCOMPARE(p->CDSCon->rowCount(), 3);
        // The record is set to the second one before choosing, so the register must open at the
        // chosen action and not at the first of the list.
        p->CDSCon->setRecNo(2);
        p->pbSel->click();
        settle();
        // The register pages through the three handed back, from the chosen one.
        QCOMPARE(w->cdSetPri->rowCount(), 3);
        QCOMPARE(w->cdSetPri->fieldByName(QStringLiteral("CDACAOALVO")).asInteger(), 2);
        // First, previous, next and last: each enabled when not at its end.
        const auto navegacao = [w] {
            // One digit per button in the order first, previous, next, last: "1100" at the last
            // record means only the two backward buttons are enabled, and "0011" at the first only
            // the two forward ones.
            QString e;
            for (const QPushButton* b : {w->pbPrimeiro, w->pbAnterior, w->pbProximo, w->pbUltimo})
                e += b->isEnabled() ? u'1' : u'0';
            return e;
        };
        QCOMPARE(navegacao(), QStringLiteral("1111"));
        w->pbUltimo->click();
        QCOMPARE(w->cdSetPri->recNo(), 3);
        QCOMPARE(navegacao(), QStringLiteral("1100"));
        w->pbAnterior->click();
        QCOMPARE(navegacao(), QStringLiteral("1111"));
        w->pbPrimeiro->click();
        QCOMPARE(w->cdSetPri->recNo(), 1);
        QCOMPARE(navegacao(), QStringLiteral("0011"));
        w->pbProximo->click();
        QCOMPARE(w->cdSetPri->recNo(), 2);
        QCOMPARE(navegacao(), QStringLiteral("1111"));
        checkBoxes();
    }

    // Each criterion of the search alone keeps the actions that match it and no other; the risk
    // rule is one of the chosen customer's rules, so it narrows the customer's actions.
    // The search's list of risk rules belongs to the chosen customer: choosing another customer
    // closes it.
    void pesquisaRegrasFechamComOCliente() {
        TfrmCadAlvoAcao* w = janela();
        w->pbPesquisa->click();
        auto* p = w->findChild<TfrmConAlvoAcao*>();
        QVERIFY(p);
        // chosen as the operator chooses, from the open list
        const auto escolhe = [p](const QString& nome) {
            // The list shows the document after the name, as in "BOA MESA - 11.222.333/0001-81",
            // so the search is by the beginning of the text.
            const int i = p->cbCliente->findText(nome, Qt::MatchStartsWith);
            QVERIFY2(i >= 0, qPrintable(nome));
            p->cbCliente->setCurrentIndex(i);
            // Qt emits `activated` only for a choice made by the user, not for setCurrentIndex, so
            // it is emitted here for the window to react.
            emit p->cbCliente->activated(i);
        };
        p->btnCliente->click();
        escolhe(QStringLiteral("BOA MESA"));
        p->btnGerRiscoCli->click();
        QVERIFY(p->cdsGerRiscoCli->isActive());
        // The list holds the two rules of customer 101 and not the one of 102.
        QCOMPARE(p->cdsGerRiscoCli->rowCount(), 2);
        escolhe(QStringLiteral("HORIZONTE"));
        // HORIZONTE has a rule of its own, so the list is closed because the customer changed and
        // not for lack of rules.
        QVERIFY(!p->cdsGerRiscoCli->isActive());
        checkBoxes();
    }

    void pesquisaCriterioACriterio_data() {
        QTest::addColumn<int>("cliente");  // 0: none chosen
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("regra");
        QTest::addColumn<QString>("viagem");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("acao");  // -1: none, 0 "Entrada", 1 "Saída"
        QTest::addColumn<QList<int>>("achadas");
        // With no criterion all five actions appear, which is the base the other rows narrow.
        QTest::newRow("none") << 0 << 0 << 0 << ""
                              << "" << -1 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("customer") << 102 << 0 << 0 << ""
                                  << "" << -1 << QList<int>{3};
        QTest::newRow("other customer") << 101 << 0 << 0 << ""
                                        << "" << -1 << QList<int>{1, 2, 4, 5};
        // Customer 101 alone gives four actions; rule 2 leaves only action 4.
        QTest::newRow("customer and rule") << 101 << 0 << 2 << ""
                                           << "" << -1 << QList<int>{4};
        QTest::newRow("type") << 0 << 1 << 0 << ""
                              << "" << -1 << QList<int>{1, 4};
        QTest::newRow("trip") << 0 << 0 << 0 << "602"
                              << "" << -1 << QList<int>{3};
        QTest::newRow("plate") << 0 << 0 << 0 << ""
                               << "ABC1D23" << -1 << QList<int>{5};
        // The permanence action 2 appears under neither kind: entry gives 1 and 5, exit gives 3
        // and 4.
        QTest::newRow("entry") << 0 << 0 << 0 << ""
                               << "" << 0 << QList<int>{1, 5};
        QTest::newRow("exit") << 0 << 0 << 0 << ""
                              << "" << 1 << QList<int>{3, 4};
    }
    void pesquisaCriterioACriterio() {
        // Only the expected codes are read here; pesquisaDaLinha fetches the criteria from the
        // same data row.
        QFETCH(QList<int>, achadas);
        TfrmConAlvoAcao* p = pesquisaDaLinha();
        QVERIFY(p);
        QCOMPARE(achadasNaPesquisa(p), achadas);
        checkBoxes();
    }

    // "Limpar" after any criterion: every criterion empty, the three lists closed, and the search
    // finds every action again.
    void pesquisaLimpar_data() {
        QTest::addColumn<int>("cliente");  // 0: none chosen; -1: list opened, none chosen
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("regra");
        QTest::addColumn<QString>("viagem");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("acao");
        QTest::newRow("customer") << 102 << 0 << 0 << ""
                                  << "" << -1;
        QTest::newRow("customer and rule") << 101 << 0 << 2 << ""
                                           << "" << -1;
        // The customer list is opened and left without a choice, so clearing must also close a
        // list from which nothing was taken.
        QTest::newRow("rule, no customer") << -1 << 0 << 2 << ""
                                           << "" << -1;
        QTest::newRow("type") << 0 << 1 << 0 << ""
                              << "" << -1;
        QTest::newRow("trip") << 0 << 0 << 0 << "602"
                              << "" << -1;
        QTest::newRow("plate") << 0 << 0 << 0 << ""
                               << "ABC1D23" << -1;
        QTest::newRow("entry") << 0 << 0 << 0 << ""
                               << "" << 0;
        QTest::newRow("exit") << 0 << 0 << 0 << ""
                              << "" << 1;
    }
    void pesquisaLimpar() {
        TfrmConAlvoAcao* p = pesquisaDaLinha();
        QVERIFY(p);
        // The criterion must really have narrowed the search first; otherwise finding five after
        // the clearing would prove nothing.
        QVERIFY(achadasNaPesquisa(p).size() < 5);
        p->pbLimpa->click();
        QVERIFY(p->cbCliente->keyValue().isNull());
        QVERIFY(p->cbTipoAlvo->keyValue().isNull());
        QVERIFY(p->cbGerRiscoCli->keyValue().isNull());
        QCOMPARE(p->edViag->text(), QString());
        QCOMPARE(p->edPlaca->text(), QString());
        QCOMPARE(p->rgTpEntSai->checkedButton(), nullptr);
        // Emptying the controls is not enough: the three lists behind them must be closed too, as
        // they are before their buttons are pressed.
        QVERIFY(!p->cdsCliente->isActive());
        QVERIFY(!p->cdsTpAlvo->isActive());
        QVERIFY(!p->cdsGerRiscoCli->isActive());
        p->pbPesq->click();
        QCOMPARE(achadasNaPesquisa(p), (QList<int>{1, 2, 3, 4, 5}));
        checkBoxes();
    }

    void direitos_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("codigos");
        // novo, salvar, excluir, pesquisar, navegar
        QTest::addColumn<QList<bool>>("visiveis");
        // The codes ending in 1 to 5 stand for new, change, delete, search and paging in that
        // order, though the second column of flags is the save button.
        QTest::newRow("all") << 20 << kTodos << QList<bool>{true, true, true, true, true};
        // Save is visible with the right to change or with the right to add, since either
        // operation ends in it; the next row shows it with the right to add alone.
        QTest::newRow("change only")
            << 20 << QStringList{"200018002"} << QList<bool>{false, true, false, false, false};
        QTest::newRow("new, search") << 20 << QStringList{"200018001", "200018004"}
                                     << QList<bool>{true, true, false, true, false};
        QTest::newRow("delete, paging") << 20 << QStringList{"200018003", "200018005"}
                                        << QList<bool>{false, false, true, false, true};
        QTest::newRow("module 0") << 0 << kTodos << QList<bool>{false, false, false, false, false};
    }
    void direitos() {
        QFETCH(int, modulo);
        QFETCH(QStringList, codigos);
        QFETCH(QList<bool>, visiveis);
        // The rights must be set before the window opens, so that it shows its buttons according
        // to this row and not to what init granted.
        grant(codigos);
        TfrmCadAlvoAcao* w = janela(modulo);
        QCOMPARE(
            (QList<bool>{!w->pbNovo->isHidden(), !w->pbSalva->isHidden(), !w->pbExclui->isHidden(),
                         !w->pbPesquisa->isHidden(), !w->pbProximo->isHidden()}),
            visiveis);
        QVERIFY(w->btnAlvosCliente->isHidden());
        // Without the change right a saved row is not edited by typing, nor its alert lists.
        w->RecebePesquisa(QStringLiteral("1"), 1);
        // Mirrors the expected rule: changing needs its own code and a module above 0. In the
        // "new, search" row the save button is visible and yet a stored action cannot be edited.
        const bool alterar = codigos.contains(QStringLiteral("200018002")) && modulo > 0;
        QCOMPARE(bool(w->clbGerarAlertas->item(0)->flags() & Qt::ItemIsEnabled), alterar);
        // Typing in the history field puts the data set into Edit only when changing is allowed;
        // otherwise the same keystroke leaves its state alone.
        type(w->edHistMonit, QStringLiteral("X"));
        QCOMPARE(w->cdSetPri->state() == DataSetState::Edit, alterar);
        checkBoxes();
    }
};

QTEST_MAIN(TestAlvoAcao)
#include "tst_alvoacao.moc"
