// A rule's additional security measures (the five rows, their click rules, the check and the
// rewrite of both tables) and its service options: tracking against phone monitoring and
// logistics trips with the suppressed-alert lists, the tab notices, the AE parameters' exit
// rules, the dynamic route, the insurance type, the check list and the position rate.
// Offscreen, on the embedded engine, with scripted boxes and dialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <tuple>

#include "contingency/UCadContingNew.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetError.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using namespace kdv::test::regra;

namespace {

// Ends in a carriage return, so the first complaint starts on its own line. Rows in seguranca_data
// build the whole expected box text from it: header, first line, then another '\r' before a second
// line, and none after the last.
const QString kCabecalho = QStringLiteral(
    "Foram encontradas as seguintes inconsistências para as Medidas de segurança adicionais:\r");
// Expected when the escort row has a lock or bait exchange ticked and its minimum counts as 0. An
// escort without such an exchange is saved with 0 and no complaint, as the row "Escolta sozinha"
// shows.
const QString kMinEscolta = QStringLiteral(
    "- O valor de exigência mínima para troca de Escolta por Trava ou Isca não pode ser 0 (zero)");
// Unlike the escort's line, this one also applies to a lock with no exchange at all: "mínimo 1."
// ticks just ckTrava and is refused.
const QString kMinTrava = QStringLiteral(
    "- O valor de exigência mínima para Trava ou troca de Trava por Isca não pode ser 0 (zero)");
// Like the escort, the immobiliser owes a minimum when a lock or bait replaces it. With the escort
// as its exchange it is stored with 0, as in the expected row {4, 0, 2}.
const QString kMinImob = QStringLiteral(
    "- O valor de exigência mínima para troca de Imobilizador por Trava ou Isca não pode ser 0 "
    "(zero)");
// The bait row owes a minimum as soon as it is ticked; "Isca, mínimo 0" gets this line without any
// exchange.
const QString kMinIsca = QStringLiteral(
    "- O valor de exigência mínima para Isca ou troca de Isca por Trava não pode ser 0 (zero)");
// The secondary tracker also owes its minimum by the tick alone: 0 is refused with this line, and
// 1 is stored as {5, 1, 2}.
const QString kMinRastSec = QStringLiteral(
    "- O valor de exigência mínima para Rastreador Secundário não pode ser 0 (zero)");
// Shared by the escort row itself and by a row that has the escort among its exchanges. It appears
// once in the box however many rows break the rule, so an expected text never repeats it.
const QString kAcaoEscolta = QStringLiteral(
    "- Para o item de segurança adicional 'Escolta' a ação deve ser 'Validar e não "
    "bloquear emissão da AE'");

// A step of a click script: the control's name and, for edits, the text; for combos the index.
struct Passo {
    // The objectName of the control, looked up through the whole window. For a check box the name
    // is the entire step; for a combo or an edit, valor says what to put in.
    QString nome;
    QVariant valor;  // none: click the box
};

}  // namespace

// Each private slot is a test run by Qt Test, and a slot ending in _data supplies the rows of its
// namesake. init and cleanup surround every single row, so no row sees what an earlier one stored.
// The helpers above the slots share the window returned by abre, the scripted boxes in caixas_ and
// the database of the AmbienteRegra base.
class TestServicos : public QObject, protected AmbienteRegra {
    Q_OBJECT

    template <class T>
    static T* em(TfrmCadContingencia* w, const QString& nome) {
        // findChild matches both the name and the type, so a control that exists with another
        // class also comes back null here.
        T* c = w->findChild<T*>(nome);
        // QVERIFY can't be used in a function that returns a value, because it leaves with a bare
        // return. qFatal ends the whole run instead and names the control, where a null pointer
        // would crash later without saying which one was wanted.
        if (!c)
            qFatal("no %s", qPrintable(nome));
        return c;
    }

    // Plays a script in order, one step at a time. The order matters to the result: ticking an
    // item or an exchange fills in the minimum or the action, so a step that sets those values has
    // to come after the tick that would otherwise supply or change them.
    static void roda(TfrmCadContingencia* w, const QList<Passo>& passos) {
        for (const Passo& p : passos) {
            // As the operator: the tab that holds the control is shown first.
            kdv::controls::ShowPagesOf(em<QWidget>(w, p.nome));
            // Settles once after the page change and again after the input, so that the next step
            // starts from the state left by this one and not from one with work still pending.
            settle();
            // An invalid QVariant means a click, which toggles the box: the same step twice ticks
            // and unticks. An empty string is a valid QVariant, so {"edtVlMinEscolta", ""} empties
            // the edit. The combo is looked up without em because a miss is normal here: it means
            // that the name belongs to an edit. Index -1 leaves a combo with nothing chosen.
            if (!p.valor.isValid())
                em<QCheckBox>(w, p.nome)->click();
            else if (auto* cb = w->findChild<QComboBox*>(p.nome))
                cb->setCurrentIndex(p.valor.toInt());
            else
                em<QLineEdit>(w, p.nome)->setText(p.valor.toString());
            settle();
        }
    }

    // Saves and answers Yes to the kAlteracao question. It checks nothing by itself: callers
    // follow it with confereCaixas and then read the tables.
    void salva(TfrmCadContingencia* w) {
        // The answer has to be queued before the save starts, since the question comes up inside
        // pbSalvaClick and the call doesn't return until it is answered.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        settle();
    }

    // The rows of both tables in the order they were written (a log kept by triggers).
    QList<QVariantList> medidas(int regra) const {
        // Reads the log and not the table, because a plain table keeps no record of insertion
        // order. Each row is {item, minimum, action}; the item codes are 1 escort, 2 bait, 3 lock,
        // 4 immobiliser and 5 secondary tracker.
        return linhas(QStringLiteral("SELECT item, minimo, acao FROM logSeg WHERE regra = %1 "
                                     "ORDER BY n")
                          .arg(regra));
    }
    // Each pair is {item, what replaces it} in the same codes, so {1, 3} reads as an escort
    // exchanged for a lock.
    QList<QVariantList> trocas(int regra) const {
        return linhas(QStringLiteral("SELECT item, troca FROM logTroca WHERE regra = %1 ORDER BY n")
                          .arg(regra));
    }

    // Writes straight to the record's fields without touching the controls. Tests that need the
    // tabs to follow the change call HabilitaAbasServicos afterwards.
    void edita(TfrmCadContingencia* w, const QList<QPair<QString, QVariant>>& valores) {
        // An edit already open, for example from earlier clicks played by roda, is continued, so
        // the changes made there stay in the same record.
        if (!w->editando())
            w->QueryPri->edit();
        // The values are applied in list order and a column may appear twice; seguro depends on
        // both when it sets flTipoSeguro first to 9 and last to the type under test.
        for (const auto& [c, v] : valores)
            w->QueryPri->fieldByName(c).setValue(v);
        settle();
    }

private slots:
    // Runs before each test and each data row. It leaves two customers with one rule each: 101
    // with rule 11 and no dynamic routes, and 102 with rule 21, dynamic routes, a policy and a
    // DDR.
    void init() {
        // Has to come first: every statement below works on the database that it prepares.
        preparaAmbiente();
        // Besides the two customers, 141 is the insurer and 150 the shipper. Their names reappear
        // in the insurance combo's texts, so renaming one breaks seguro and movimentoRotaESeguro.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (101, 'J', "
            "'11222333000181', 'SEM ROTA'), (102, 'J', '22333444000190', 'COM ROTA'), (141, 'J', "
            "'88123456000190', 'SEGURADORA ESTRADA'), (150, 'J', '41222333000142', 'VALE VERDE')"));
        // Customer 102 carries insurer 141 and a policy valid to 2026-06-30, which the insurance
        // combo shows as "SEGURADORA ESTRADA 30/06/2026". Customer 101 has neither, which gives
        // seguro its case without an insurer.
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao, flUtilizaRotaDinamica, cdSeg, "
                           "dtValidadeApolice) VALUES (101, 1, 0, NULL, NULL), (102, 1, 1, 141, "
                           "'2026-06-30 00:00:00.000')"));
        // Types 1 and 2 are the alerts that alertasLogistica expects in the lists. The third has
        // class 150 and must not turn up there.
        exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
                           "(1, 'PARADA', 1), (2, 'DESVIO', 1), (3, 'SISTEMA', 150)"));
        // Tests that turn tracking on point cdTipoRastreamento at this row.
        exec(QStringLiteral(
            "INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento, flativo) VALUES "
            "(1, 'SIMPLES', 1)"));
        // Rule 11 stores reconstruction and both stops although its customer has no dynamic
        // routes, which is what semRotaDinamica and gravaRotaDinamica need to see removed. Rule 21
        // has none of these options and insurance type 1. Both rules have "Rota" on, tracking,
        // phone monitoring and logistics off, and a position rate of 60.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, flRota, flRastr, flMonitFone, flViagemLogistica, flAlertaParada, "
            "flGeraVeicParadoSBloq, flAlertaIgnicaoLig, flTipoSeguro, flPermiteReconstrucaoAut, "
            "vlDistanciaReconRotaAut, flPermiteParadasKmOrigem, vlParadaKmOrig, "
            "flPermiteParadasKmDestino, vlIntervMonitBloq, CdOp) VALUES (11, 101, "
            "'2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1000, 1, "
            "50, 1, 60, 3), (21, 102, '2026-03-01 00:00:00.000', 'BETA', 1, 0, 1000, 1, 0, 0, 0, "
            "0, 0, 0, 1, 0, NULL, 0, NULL, 0, 60, 3)"));
        // The delete triggers drop the matching log rows, so each log holds just what its table
        // holds now. AUTOINCREMENT never reuses a number, so rows that are deleted and written
        // again come back under higher numbers, and ordering by n gives the order of the latest
        // write. The triggers exist before any test stores security rows, so rows inserted by a
        // test are logged as well.
        for (const char* sql :
             {"CREATE TABLE logSeg (n INTEGER PRIMARY KEY AUTOINCREMENT, regra INT, item INT, "
              "minimo INT, acao INT)",
              "CREATE TABLE logTroca (n INTEGER PRIMARY KEY AUTOINCREMENT, regra INT, item INT, "
              "troca INT)",
              "CREATE TRIGGER i_seg AFTER INSERT ON GerRiscoCliSegAdicional BEGIN INSERT INTO "
              "logSeg (regra, item, minimo, acao) VALUES (NEW.cdGerRiscoCli, NEW.cdSegAdicional, "
              "NEW.vlMinSegAdicional, NEW.vlAcaoSegAdicional); END",
              "CREATE TRIGGER d_seg AFTER DELETE ON GerRiscoCliSegAdicional BEGIN DELETE FROM "
              "logSeg WHERE regra = OLD.cdGerRiscoCli AND item = OLD.cdSegAdicional; END",
              "CREATE TRIGGER i_troca AFTER INSERT ON GerRiscoCliSegAdicionalTroca BEGIN INSERT "
              "INTO logTroca (regra, item, troca) VALUES (NEW.cdGerRiscoCli, NEW.cdSegAdicional, "
              "NEW.cdSegAdicionalTroca); END",
              "CREATE TRIGGER d_troca AFTER DELETE ON GerRiscoCliSegAdicionalTroca BEGIN DELETE "
              "FROM logTroca WHERE regra = OLD.cdGerRiscoCli AND item = OLD.cdSegAdicional AND "
              "troca = OLD.cdSegAdicionalTroca; END"})
            QCOMPARE(db_->execNative(QLatin1String(sql)), QString());
        // The key is an identity column, so an explicit 1 needs IDENTITY_INSERT on for the
        // statement and off again after it. seguro refers to this DDR by that number.
        exec(QStringLiteral(
            "SET IDENTITY_INSERT CliEmbarcadorDDR ON\n"
            "INSERT INTO CliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcador, cdSeg, dsDDR, "
            "dtValidadeDDR) VALUES (1, 102, 150, 141, 'DDR-1', '2026-12-31 00:00:00.000')\n"
            "SET IDENTITY_INSERT CliEmbarcadorDDR OFF"));
    }

    // Qt Test calls this after a failed row too, so a check that leaves a test early doesn't skip
    // the teardown.
    void cleanup() { desfazAmbiente(); }

    // Clicks on the group, then a save: what the group shows and what is stored, or the one
    // warning with its lines (nothing stored then).
    void seguranca_data() {
        // The steps are played by roda on rule 11, which starts with no additional security
        // stored.
        QTest::addColumn<QList<Passo>>("passos");
        QTest::addColumn<QString>("aviso");  // empty: the save writes
        // Each expected row is {item, minimum, action}, in the order of writing. Both lists are
        // empty for the refused cases.
        QTest::addColumn<QList<QVariantList>>("gravadas");
        // Each expected pair is {item, exchange}, also in the order of writing and not in the
        // order of the clicks.
        QTest::addColumn<QList<QVariantList>>("gravadasTroca");

        // The tick picks action 2 by itself and leaves the minimum empty, which is stored as 0:
        // hence {1, 0, 2}.
        QTest::newRow("Escolta sozinha") << QList<Passo>{{"ckEscolta", {}}} << QString()
                                         << QList<QVariantList>{{1, 0, 2}} << QList<QVariantList>{};
        // Ticking the bait exchange puts 1 in the minimum, so the script has to empty the edit
        // afterwards to get the refusal.
        QTest::newRow("Escolta por Isca, mínimo vazio")
            << QList<Passo>{{"ckEscolta", {}}, {"ckTrEscoltaIsca", {}}, {"edtVlMinEscolta", ""}}
            << kCabecalho + kMinEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // The action is set last because ticking the escort exchange moves an unchosen action to
        // item 2. The lock's own minimum is already 1 from its tick, so the action is the sole
        // complaint.
        QTest::newRow("Trava por Escolta, ação que bloqueia")
            << QList<Passo>{{"ckTrava", {}}, {"ckTrTravaEscolta", {}}, {"cbAcaoTrava", 1}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // Two different rows fail, one on its minimum and one on its action. Both lines come in a
        // single box, with the minimum's line before the action's.
        QTest::newRow("duas falhas, um aviso")
            << QList<Passo>{{"ckEscolta", {}}, {"ckTrEscoltaTrava", {}}, {"edtVlMinEscolta", ""},
                            {"ckTrava", {}},   {"ckTrTravaEscolta", {}}, {"cbAcaoTrava", 1}}
            << kCabecalho + kMinEscolta + QLatin1Char('\r') + kAcaoEscolta << QList<QVariantList>{}
            << QList<QVariantList>{};
        // "1.5" does not fit the edit's two characters.
        QTest::newRow("mínimo 1.")
            << QList<Passo>{{"ckTrava", {}}, {"edtVlMinTrava", "1."}} << kCabecalho + kMinTrava
            << QList<QVariantList>{} << QList<QVariantList>{};
        // The last step clicks the item box again and unticks it. Its exchanges must go with it:
        // the save raises no warning and stores neither the item nor the exchanges.
        QTest::newRow("Imobilizador desmarcado")
            << QList<Passo>{{"ckImobilizador", {}},
                            {"ckTrImobTrava", {}},
                            {"ckTrImobEscolta", {}},
                            {"ckImobilizador", {}}}
            << QString() << QList<QVariantList>{} << QList<QVariantList>{};
        // Each minimum a row asks for, at 0 (refused) and 1 (stored).
        QTest::newRow("Imobilizador por Trava, mínimo 0")
            << QList<Passo>{{"ckImobilizador", {}}, {"ckTrImobTrava", {}}, {"edtVlMinImob", "0"}}
            << kCabecalho + kMinImob << QList<QVariantList>{} << QList<QVariantList>{};
        // An empty minimum is refused with the same text as a typed 0.
        QTest::newRow("Imobilizador por Isca, mínimo vazio")
            << QList<Passo>{{"ckImobilizador", {}}, {"ckTrImobIsca", {}}, {"edtVlMinImob", ""}}
            << kCabecalho + kMinImob << QList<QVariantList>{} << QList<QVariantList>{};
        // The tick alone supplies 1, so the 0 has to be typed over it.
        QTest::newRow("Isca, mínimo 0")
            << QList<Passo>{{"ckIsca", {}}, {"edtVlMinIsca", "0"}} << kCabecalho + kMinIsca
            << QList<QVariantList>{} << QList<QVariantList>{};
        QTest::newRow("Rastreador secundário, mínimo 0")
            << QList<Passo>{{"ckRastSec", {}}, {"edtVlMinRastSec", "0"}} << kCabecalho + kMinRastSec
            << QList<QVariantList>{} << QList<QVariantList>{};
        // Action 2 in the stored row was not chosen by a step: it comes with the tick of the
        // tracker.
        QTest::newRow("Rastreador secundário, mínimo 1")
            << QList<Passo>{{"ckRastSec", {}}, {"edtVlMinRastSec", "1"}} << QString()
            << QList<QVariantList>{{5, 1, 2}} << QList<QVariantList>{};
        // Every pair the escort action rule looks at: the blank item and the blocking one are
        // refused, the other accepted; a combo with no item chosen passes.
        QTest::newRow("Escolta, ação em branco")
            << QList<Passo>{{"ckEscolta", {}}, {"cbAcaoEscolta", 0}} << kCabecalho + kAcaoEscolta
            << QList<QVariantList>{} << QList<QVariantList>{};
        // Index 1 is "Validar e bloquear emissão da AE", the answer that an escort may not have.
        QTest::newRow("Escolta, ação que bloqueia")
            << QList<Passo>{{"ckEscolta", {}}, {"cbAcaoEscolta", 1}} << kCabecalho + kAcaoEscolta
            << QList<QVariantList>{} << QList<QVariantList>{};
        QTest::newRow("Trava por Escolta, ação em branco")
            << QList<Passo>{{"ckTrava", {}}, {"ckTrTravaEscolta", {}}, {"cbAcaoTrava", 0}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // With index -1 the escort rule lets the save through and the action is stored as 0, so
        // the row is {3, 1, 0}. The blank item, index 0, is refused for the same exchange, so the
        // two can't be treated alike in the check.
        QTest::newRow("Trava por Escolta, sem escolha")
            << QList<Passo>{{"ckTrava", {}}, {"ckTrTravaEscolta", {}}, {"cbAcaoTrava", -1}}
            << QString() << QList<QVariantList>{{3, 1, 0}} << QList<QVariantList>{{3, 1}};
        QTest::newRow("Imobilizador por Escolta, ação em branco")
            << QList<Passo>{{"ckImobilizador", {}}, {"ckTrImobEscolta", {}}, {"cbAcaoImob", 0}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // The escort exchange asks for no minimum, so 0 is accepted and stored. Action 2 satisfies
        // the escort rule, giving {4, 0, 2}.
        QTest::newRow("Imobilizador por Escolta, ação que não bloqueia")
            << QList<Passo>{{"ckImobilizador", {}}, {"ckTrImobEscolta", {}}, {"cbAcaoImob", 2}}
            << QString() << QList<QVariantList>{{4, 0, 2}} << QList<QVariantList>{{4, 1}};
        // The tracker's minimum already holds a value that passes, so the warning carries the
        // action's line alone.
        QTest::newRow("Rastreador secundário por Escolta, ação que bloqueia")
            << QList<Passo>{{"ckRastSec", {}}, {"ckTrRastSecEscolta", {}}, {"cbAcaoRastSec", 1}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        QTest::newRow("Isca por Escolta, ação em branco")
            << QList<Passo>{{"ckIsca", {}}, {"ckTrIscaEscolta", {}}, {"cbAcaoIsca", 0}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // The escort has the blank item and the bait the blocking one. Two rows break the same
        // rule in two ways, and its line still appears once.
        QTest::newRow("duas ações em branco, uma linha")
            << QList<Passo>{{"ckEscolta", {}},
                            {"cbAcaoEscolta", 0},
                            {"ckIsca", {}},
                            {"ckTrIscaEscolta", {}},
                            {"cbAcaoIsca", 1}}
            << kCabecalho + kAcaoEscolta << QList<QVariantList>{} << QList<QVariantList>{};
        // A minimum typed before the second lock-or-bait exchange is kept.
        QTest::newRow("Escolta por Trava e Isca, mínimo digitado")
            << QList<Passo>{{"ckEscolta", {}},
                            {"ckTrEscoltaTrava", {}},
                            {"edtVlMinEscolta", "5"},
                            {"ckTrEscoltaIsca", {}}}
            << QString() << QList<QVariantList>{{1, 5, 2}} << QList<QVariantList>{{1, 3}, {1, 2}};
        // The bait exchange opens the minimum with 1, 7 is typed over it, and ticking the lock
        // afterwards must not put 1 back. The immobiliser was given no action, so 0 is stored. The
        // lock is written before the bait although it was ticked later: {4, 3}, then {4, 2}.
        QTest::newRow("Imobilizador por Isca e Trava, mínimo digitado")
            << QList<Passo>{{"ckImobilizador", {}},
                            {"ckTrImobIsca", {}},
                            {"edtVlMinImob", "7"},
                            {"ckTrImobTrava", {}}}
            << QString() << QList<QVariantList>{{4, 7, 0}} << QList<QVariantList>{{4, 3}, {4, 2}};
        // Every item with all its exchanges: each row's exchanges in their storing order.
        QTest::newRow("todas as trocas")
            << QList<Passo>{{"ckEscolta", {}},          {"ckTrEscoltaTrava", {}},
                            {"ckTrEscoltaImob", {}},    {"ckTrEscoltaIsca", {}},
                            {"ckTrEscoltaRastSec", {}}, {"ckTrava", {}},
                            {"ckTrTravaEscolta", {}},   {"ckTrTravaImob", {}},
                            {"ckTrTravaIsca", {}},      {"ckTrTravaRastSec", {}},
                            {"ckImobilizador", {}},     {"ckTrImobEscolta", {}},
                            {"ckTrImobTrava", {}},      {"ckTrImobIsca", {}},
                            {"ckTrImobRastSec", {}},    {"ckIsca", {}},
                            {"ckTrIscaEscolta", {}},    {"ckTrIscaTrava", {}},
                            {"ckTrIscaImob", {}},       {"ckTrIscaRastSec", {}},
                            {"ckRastSec", {}},          {"ckTrRastSecEscolta", {}},
                            {"ckTrRastSecTrava", {}},   {"ckTrRastSecImob", {}},
                            {"ckTrRastSecIsca", {}}}
            << QString()
            << QList<QVariantList>{{1, 1, 2}, {3, 1, 2}, {4, 1, 2}, {2, 1, 2}, {5, 1, 2}}
            << QList<QVariantList>{{1, 3}, {1, 4}, {1, 2}, {1, 5}, {3, 1}, {3, 4}, {3, 2},
                                   {3, 5}, {4, 1}, {4, 3}, {4, 2}, {4, 5}, {2, 1}, {2, 3},
                                   {2, 4}, {2, 5}, {5, 1}, {5, 3}, {5, 4}, {5, 2}};
        // Ticked from the last row up: stored in the table's order all the same.
        QTest::newRow("ordem da tabela")
            << QList<Passo>{{"ckRastSec", {}},          {"ckIsca", {}},
                            {"ckTrIscaRastSec", {}},    {"ckTrIscaEscolta", {}},
                            {"ckImobilizador", {}},     {"ckTrava", {}},
                            {"edtVlMinTrava", "12"},    {"ckEscolta", {}},
                            {"ckTrEscoltaRastSec", {}}, {"ckTrEscoltaTrava", {}}}
            << QString()
            << QList<QVariantList>{{1, 1, 2}, {3, 12, 0}, {4, 0, 0}, {2, 1, 2}, {5, 1, 2}}
            << QList<QVariantList>{{1, 3}, {1, 5}, {2, 1}, {2, 5}};
    }

    // Opens rule 11, plays the steps and saves. An empty aviso takes the accepted path through
    // salva; otherwise one warning is expected and the tables must stay without rows for the rule.
    // In both cases the other rules' rows are compared with a snapshot taken before the window
    // opened.
    void seguranca() {
        QFETCH(QList<Passo>, passos);
        QFETCH(QString, aviso);
        QFETCH(QList<QVariantList>, gravadas);
        QFETCH(QList<QVariantList>, gravadasTroca);
        // Settings of a rule with a lower code and of another customer's rule, untouched.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliSegAdicional (cdGerRiscoCli, cdSegAdicional, "
            "vlMinSegAdicional, vlAcaoSegAdicional, dtIncl, dtAlter) VALUES (10, 1, 2, 1, "
            "'2026-01-05 08:00:00.000', '2026-01-06 09:00:00.000'), (21, 1, 3, 2, NULL, NULL)"));
        // Codes 10 and 21 lie on either side of 11, so a delete or a read with the wrong
        // comparison on the rule's code would show in the final comparisons.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca (cdGerRiscoCli, "
                           "cdSegAdicional, cdSegAdicionalTroca) VALUES (10, 1, 2), (21, 1, 3)"));
        // Reads the dates too: a neighbour rewritten with the same values but a new time would
        // still be caught.
        const QString outras = QStringLiteral(
            "SELECT cdGerRiscoCli, cdSegAdicional, vlMinSegAdicional, vlAcaoSegAdicional, dtIncl, "
            "dtAlter FROM GerRiscoCliSegAdicional WHERE cdGerRiscoCli <> 11 ORDER BY "
            "cdGerRiscoCli");
        const QString outrasTrocas = QStringLiteral(
            "SELECT cdGerRiscoCli, cdSegAdicional, cdSegAdicionalTroca FROM "
            "GerRiscoCliSegAdicionalTroca WHERE cdGerRiscoCli <> 11 ORDER BY cdGerRiscoCli");
        const QList<QVariantList> antes = linhas(outras);
        const QList<QVariantList> antesTrocas = linhas(outrasTrocas);
        // Guards the comparison at the end. If the two neighbour rows had not been stored, two
        // empty lists would compare equal and prove nothing.
        QCOMPARE(antes.size(), 2);
        QCOMPARE(antesTrocas.size(), 2);
        auto* w = abre(101, 11);
        QVERIFY(w);
        roda(w, passos);
        if (aviso.isEmpty()) {
            salva(w);
        } else {
            // The script leaves the page of its last control showing. Another page is chosen here
            // before the save, and the refusal is then expected to bring up tsServicos.
            w->pg->setCurrentIndex(3);
            caixas_->answer(MsgButton::Ok, aviso);
            w->pbSalvaClick();
            settle();
            // Caption and page are checked on the refused path alone, as an accepted save shows no
            // warning to compare.
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
            QCOMPARE(w->pg->currentWidget()->objectName(), QStringLiteral("tsServicos"));
        }
        confereCaixas();
        // Exact lists, so a missing row, an extra one and a wrong order all fail. After a refusal
        // both expected lists are empty, which shows that the check runs before anything is
        // written.
        QCOMPARE(medidas(11), gravadas);
        QCOMPARE(trocas(11), gravadasTroca);
        QCOMPARE(linhas(outras), antes);
        QCOMPARE(linhas(outrasTrocas), antesTrocas);
    }

    // The first rule of an installation (code 1) has its security settings written as any other.
    void regraDeCodigoUm() {
        // Renumbers the fixture's rule and keeps its other values, so the code is the only thing
        // that differs from the ordinary save.
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli = 11"));
        auto* w = abre(101, 1);
        QVERIFY(w);
        roda(w, {{"ckEscolta", {}}});
        salva(w);
        confereCaixas();
        // The same result as "Escolta sozinha" gives for rule 11: escort, empty minimum stored as
        // 0, action 2.
        QCOMPARE(medidas(1), (QList<QVariantList>{{1, 0, 2}}));
    }

    // The first rule of an installation (code 1) shows its stored security settings as any
    // other.
    void regraDeCodigoUmCarrega() {
        // Has to run before the window opens, as abre is asked for rule 1.
        exec(QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1 WHERE cdGerRiscoCli = 11"));
        // The values go by position: rule, item, minimum, action and the two dates. This is an
        // escort with minimum 3 and action 2.
        exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (1, 1, 3, 2, NULL, NULL)"));
        exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (1, 1, 3)"));
        auto* w = abre(101, 1);
        QVERIFY(w);
        // Item, exchange, minimum and action are checked one by one because they come from two
        // tables. The stored action 2 is also the combo's index 2.
        QVERIFY(em<QCheckBox>(w, "ckEscolta")->isChecked());
        QVERIFY(em<QCheckBox>(w, "ckTrEscoltaTrava")->isChecked());
        QCOMPARE(em<QLineEdit>(w, "edtVlMinEscolta")->text(), QStringLiteral("3"));
        QCOMPARE(em<QComboBox>(w, "cbAcaoEscolta")->currentIndex(), 2);
        confereCaixas();
    }

    // The exchange "Escolta" of the lock and immobiliser rows sets the row's action to item 2
    // when the blank item or none is chosen, and leaves a real choice alone.
    void trocaEscoltaAcao_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("troca");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("antes");  // -1: none chosen
        QTest::addColumn<int>("depois");
        // Two items times four starting choices give eight rows, named like "ckTrava -1".
        for (const auto& [item, troca, acao] :
             {std::tuple{"ckTrava", "ckTrTravaEscolta", "cbAcaoTrava"},
              std::tuple{"ckImobilizador", "ckTrImobEscolta", "cbAcaoImob"}}) {
            // Pairs of the index before and after the tick. -1 and 0 both become 2; 1 stays 1
            // although the save would refuse it with an escort exchange, and 2 stays 2.
            for (const auto& [antes, depois] :
                 {std::pair{-1, 2}, std::pair{0, 2}, std::pair{1, 1}, std::pair{2, 2}})
                QTest::addRow("%s %d", item, antes)
                    << QString::fromLatin1(item) << QString::fromLatin1(troca)
                    << QString::fromLatin1(acao) << antes << depois;
        }
    }
    void trocaEscoltaAcao() {
        QFETCH(QString, item);
        QFETCH(QString, troca);
        QFETCH(QString, acao);
        QFETCH(int, antes);
        QFETCH(int, depois);
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The item is ticked by itself first: the action combo has to be enabled and given its
        // starting choice before the exchange is clicked.
        roda(w, {{item, {}}});
        auto* cb = em<QComboBox>(w, acao);
        QVERIFY(cb->isEnabled());
        cb->setCurrentIndex(antes);
        // Confirms that the starting choice took. Without it, a tick handler that had changed the
        // action already could pass for the exchange's work.
        QCOMPARE(cb->currentIndex(), antes);
        roda(w, {{troca, {}}});
        QCOMPARE(cb->currentIndex(), depois);
        // The test ends with changes that it doesn't want saved, so the edit is dropped before the
        // window goes away.
        w->QueryPri->cancel();
        caixas_->answerAllWithDefault(true);
    }

    // What a click on an item shows before any save.
    void cliquesDaLinha() {
        // Follows one row through its states: ticked, an exchange added, the exchange removed, and
        // finally a whole row unticked.
        auto* w = abre(101, 11);
        auto* min = em<QLineEdit>(w, "edtVlMinEscolta");
        auto* acao = em<QComboBox>(w, "cbAcaoEscolta");
        roda(w, {{"ckEscolta", {}}});
        QCOMPARE(acao->currentText(), QStringLiteral("Validar e não bloquear emissão da AE"));
        // An escort alone counts nothing, so its minimum stays closed and empty while the action
        // is filled in.
        QVERIFY(!min->isEnabled());
        QCOMPARE(min->text(), QString());
        // The bait exchange makes the minimum count: the edit opens with 1 in it.
        roda(w, {{"ckTrEscoltaIsca", {}}});
        QVERIFY(min->isEnabled());
        QCOMPARE(min->text(), QStringLiteral("1"));
        // The same step again unticks the exchange. The minimum closes and loses its 1, so nothing
        // is left over from an exchange that no longer applies.
        roda(w, {{"ckTrEscoltaIsca", {}}});
        QVERIFY(!min->isEnabled());
        QCOMPARE(min->text(), QString());

        // The lock exchange brings the minimum of 1, and the escort exchange moves the unchosen
        // action to item 2. Both are checked before the row is unticked.
        roda(w, {{"ckImobilizador", {}}, {"ckTrImobTrava", {}}, {"ckTrImobEscolta", {}}});
        kdv::test::foto(*w, QStringLiteral("contingencia_seguranca"));
        QCOMPARE(em<QComboBox>(w, "cbAcaoImob")->currentIndex(), 2);
        QCOMPARE(em<QLineEdit>(w, "edtVlMinImob")->text(), QStringLiteral("1"));
        // A second click on the item takes the whole row down: its exchanges, its minimum and its
        // action.
        roda(w, {{"ckImobilizador", {}}});
        for (const char* t :
             {"ckTrImobEscolta", "ckTrImobTrava", "ckTrImobIsca", "ckTrImobRastSec"})
            QVERIFY2(!em<QCheckBox>(w, t)->isChecked(), t);
        QCOMPARE(em<QLineEdit>(w, "edtVlMinImob")->text(), QString());
        // Back to no item chosen, which is -1 and not the blank item at index 0.
        QCOMPARE(em<QComboBox>(w, "cbAcaoImob")->currentIndex(), -1);
        confereCaixas();
    }

    // Each row's minimum takes two characters of digits and "."; its action offers the blank
    // item and the two answers of the trip authorization.
    void controlesDaLinha() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The lock, bait and tracker rows open their minimum by the tick alone. The escort and the
        // immobiliser need a lock or bait exchange for that, so each gets the lock here.
        roda(w, {{"ckEscolta", {}},
                 {"ckTrEscoltaTrava", {}},
                 {"ckTrava", {}},
                 {"ckImobilizador", {}},
                 {"ckTrImobTrava", {}},
                 {"ckIsca", {}},
                 {"ckRastSec", {}}});
        // The suffix common to a row's control names. The immobiliser's is "Imob", although its
        // item box is called ckImobilizador.
        for (const char* linha : {"Escolta", "Trava", "Imob", "Isca", "RastSec"}) {
            auto* min = em<QLineEdit>(w, QStringLiteral("edtVlMin") + QLatin1String(linha));
            QVERIFY2(min->isEnabled(), linha);
            // The ticks left 1 in the edit. With a limit of two characters, it would take up half
            // the room for the keys typed next.
            min->clear();
            // Real key presses, because the filter works on keys. From "a-.1" the letter and the
            // minus are dropped and ".1" remains; setText, as used by roda, would not go through
            // the keys.
            QTest::keyClicks(min, QStringLiteral("a-.1"));
            QCOMPARE(min->text(), QStringLiteral(".1"));
            // Backspace has to get through the filter as well: ".1" becomes ".", and typing 2
            // gives ".2".
            QTest::keyClick(min, Qt::Key_Backspace);
            QTest::keyClicks(min, QStringLiteral("2"));
            QCOMPARE(min->text(), QStringLiteral(".2"));
            min->clear();
            // The third digit meets the length limit: "123" leaves "12".
            QTest::keyClicks(min, QStringLiteral("123"));
            QCOMPARE(min->text(), QStringLiteral("12"));
            auto* acao = em<QComboBox>(w, QStringLiteral("cbAcao") + QLatin1String(linha));
            // The position of each text is also the stored action code, so a changed order here
            // would change what saved rules mean.
            QCOMPARE(acao->count(), 3);
            QCOMPARE(acao->itemText(0), QString());
            QCOMPARE(acao->itemText(1), QStringLiteral("Validar e bloquear emissão da AE"));
            QCOMPARE(acao->itemText(2), QStringLiteral("Validar e não bloquear emissão da AE"));
        }
        w->QueryPri->cancel();
        caixas_->answerAllWithDefault(true);
    }

    // A stored item shows its minimum as stored (empty when null) and its action's item (the
    // blank one when null or 0).
    void segurancaLida_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QVariant>("minimo");
        QTest::addColumn<QVariant>("acao");
        QTest::addColumn<QString>("linha");  // the row's control names end with it
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        // A null minimum shows as an empty edit and not as 0; action 1 selects index 1.
        QTest::newRow("Isca, mínimo nulo")
            << 2 << QVariant() << QVariant(1) << QStringLiteral("Isca") << QString() << 1;
        // A null action selects the blank item, index 0. Index -1 is what an item that isn't
        // ticked shows.
        QTest::newRow("Trava, ação nula") << 3 << QVariant(4) << QVariant()
                                          << QStringLiteral("Trava") << QStringLiteral("4") << 0;
        QTest::newRow("Imobilizador, ação 0")
            << 4 << QVariant() << QVariant(0) << QStringLiteral("Imob") << QString() << 0;
        // The plain case, with two digits and the last action, shows that both values are taken as
        // stored.
        QTest::newRow("Rastreador secundário, ação 2")
            << 5 << QVariant(12) << QVariant(2) << QStringLiteral("RastSec") << QStringLiteral("12")
            << 2;
    }
    void segurancaLida() {
        QFETCH(int, codigo);
        QFETCH(QVariant, minimo);
        QFETCH(QVariant, acao);
        QFETCH(QString, linha);
        QFETCH(QString, texto);
        QFETCH(int, indice);
        // Turns a test value into SQL text, with the word NULL for an empty variant. The values
        // are integers, so no quoting is needed.
        const auto sql = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("NULL") : v.toString();
        };
        // The single arg fills %1 and the pair then fills %2 and %3 in one pass. For the row
        // "Trava, ação nula" this gives VALUES (11, 3, 4, NULL, NULL, NULL).
        exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (11, %1, %2, %3, NULL, "
                            "NULL)")
                 .arg(codigo)
                 .arg(sql(minimo), sql(acao)));
        auto* w = abre(101, 11);
        QVERIFY(w);
        QCOMPARE(em<QLineEdit>(w, QStringLiteral("edtVlMin") + linha)->text(), texto);
        QCOMPARE(em<QComboBox>(w, QStringLiteral("cbAcao") + linha)->currentIndex(), indice);
        confereCaixas();
    }

    // What the group lets the operator change for a stored rule: per row, the item box, its
    // four exchanges, the minimum's label and edit, the action's label and combo (1 enabled).
    // The minimum is asked where something is counted: locks, baits, secondary trackers, or
    // the locks or baits that replace an escort or an immobiliser.
    void segurancaHabilitada_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QList<int>>("itens");
        QTest::addColumn<QList<QPair<int, int>>>("trocasGravadas");
        QTest::addColumn<QStringList>("estado");  // escort, lock, immobiliser, bait, tracker
        // A row that isn't ticked: just the item box can be used, and its exchanges, minimum and
        // action are closed.
        const QString livre = QStringLiteral("1 0000 00 00");
        // A ticked escort or immobiliser without a lock or bait exchange: the exchanges and the
        // action are open, the minimum's label and edit are not.
        const QString marcadoSemMinimo = QStringLiteral("1 1111 00 11");
        // A ticked row that counts something, with all nine of its controls open.
        const QString marcadoComMinimo = QStringLiteral("1 1111 11 11");
        using Trocas = QList<QPair<int, int>>;
        // 20 and 40 are the module codes handed to the window: under 20 the rules can be edited,
        // under 40 the group is shown closed.
        QTest::newRow("nada") << 20 << QList<int>{} << Trocas{}
                              << QStringList{livre, livre, livre, livre, livre};
        QTest::newRow("Escolta") << 20 << QList<int>{1} << Trocas{}
                                 << QStringList{marcadoSemMinimo, livre, livre, livre, livre};
        QTest::newRow("Escolta por Trava")
            << 20 << QList<int>{1} << Trocas{{1, 3}}
            << QStringList{marcadoComMinimo, livre, livre, livre, livre};
        QTest::newRow("Escolta por Isca")
            << 20 << QList<int>{1} << Trocas{{1, 2}}
            << QStringList{marcadoComMinimo, livre, livre, livre, livre};
        // Exchanges with the immobiliser and the tracker leave the escort's minimum closed; of the
        // four, the lock and the bait are those that open it.
        QTest::newRow("Escolta por Imobilizador e Rastreador")
            << 20 << QList<int>{1} << Trocas{{1, 4}, {1, 5}}
            << QStringList{marcadoSemMinimo, livre, livre, livre, livre};
        QTest::newRow("Trava") << 20 << QList<int>{3} << Trocas{}
                               << QStringList{livre, marcadoComMinimo, livre, livre, livre};
        QTest::newRow("Imobilizador") << 20 << QList<int>{4} << Trocas{}
                                      << QStringList{livre, livre, marcadoSemMinimo, livre, livre};
        QTest::newRow("Imobilizador por Trava")
            << 20 << QList<int>{4} << Trocas{{4, 3}}
            << QStringList{livre, livre, marcadoComMinimo, livre, livre};
        QTest::newRow("Imobilizador por Isca")
            << 20 << QList<int>{4} << Trocas{{4, 2}}
            << QStringList{livre, livre, marcadoComMinimo, livre, livre};
        // The same rule seen from the immobiliser: neither the escort nor the tracker as its
        // exchange opens the minimum.
        QTest::newRow("Imobilizador por Escolta e Rastreador")
            << 20 << QList<int>{4} << Trocas{{4, 1}, {4, 5}}
            << QStringList{livre, livre, marcadoSemMinimo, livre, livre};
        QTest::newRow("Isca") << 20 << QList<int>{2} << Trocas{}
                              << QStringList{livre, livre, livre, marcadoComMinimo, livre};
        QTest::newRow("Rastreador secundário")
            << 20 << QList<int>{5} << Trocas{}
            << QStringList{livre, livre, livre, livre, marcadoComMinimo};
        // The two exchanges are there to open the minimum of the escort and of the immobiliser;
        // the other three rows have theirs open by being ticked.
        QTest::newRow("todos") << 20 << QList<int>{1, 2, 3, 4, 5} << Trocas{{1, 2}, {4, 3}}
                               << QStringList{marcadoComMinimo, marcadoComMinimo, marcadoComMinimo,
                                              marcadoComMinimo, marcadoComMinimo};
        // A module that may not edit rules shows the group and changes nothing; the escort box
        // itself follows "Rota" (ticked in the fixture) whenever the window is idle.
        const QString fechado = QStringLiteral("0 0000 00 00");
        QTest::newRow("todos, sem edição")
            << 40 << QList<int>{1, 2, 3, 4, 5} << Trocas{{1, 2}, {4, 3}}
            << QStringList{QStringLiteral("1 0000 00 00"), fechado, fechado, fechado, fechado};
    }
    // Stores the items and exchanges, opens the window under the given module, and writes the
    // state of each row as a short text such as "1 1111 00 11" to compare with the expected five.
    void segurancaHabilitada() {
        QFETCH(int, modulo);
        QFETCH(QList<int>, itens);
        using Trocas = QList<QPair<int, int>>;
        // The alias is needed by the macro: the comma inside QPair<int, int> would be read as one
        // separating two macro arguments.
        QFETCH(Trocas, trocasGravadas);
        QFETCH(QStringList, estado);
        for (int i : itens)
            exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (11, %1, 1, 2, NULL, "
                                "NULL)")
                     .arg(i));
        for (const auto& [item, troca] : trocasGravadas)
            exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (11, %1, %2)")
                     .arg(item)
                     .arg(troca));
        // Created through the registry and not through abre, because the module code has to be set
        // before the window initialises.
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        kdv::forms::setWindowField(f, "CdCliente", 101);
        kdv::forms::setWindowField(f, "CodModulo", modulo);
        // Customer and module have to be in place by now, since the initialisation is what works
        // with them.
        kdv::forms::callInicializa(f);
        settle();
        auto* w = qobject_cast<TfrmCadContingencia*>(f);
        // Moves to rule 11 explicitly and fails here if it isn't among the loaded rules, before
        // any state is read from the wrong one.
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        settle();
        // The control's own setting: the tab around the group may be off for other reasons.
        const auto liga = [w](const QString& nome) {
            // isEnabled is also false when a parent is disabled. WA_ForceDisabled is set just when
            // the widget itself was disabled, so the result doesn't depend on the page around it.
            return em<QWidget>(w, nome)->testAttribute(Qt::WA_ForceDisabled) ? '0' : '1';
        };
        // The order of the rows and of the exchanges is the order of the digits in the expected
        // texts. The local name hides the inherited linhas query helper for the rest of this
        // function.
        const struct {
            const char* item;
            const char* linha;
            const char* trocas[4];
        } linhas[] = {
            {"ckEscolta", "Escolta", {"Trava", "Imob", "Isca", "RastSec"}},
            {"ckTrava", "Trava", {"Escolta", "Imob", "Isca", "RastSec"}},
            {"ckImobilizador", "Imob", {"Escolta", "Trava", "Isca", "RastSec"}},
            {"ckIsca", "Isca", {"Escolta", "Trava", "Imob", "RastSec"}},
            {"ckRastSec", "RastSec", {"Escolta", "Trava", "Imob", "Isca"}},
        };
        QStringList lido;
        // Control names are put together from the suffixes: "Trava" and "Escolta" give
        // ckTrTravaEscolta, then lblVlMinTrava, edtVlMinTrava, lblAcaoTrava and cbAcaoTrava.
        for (const auto& l : linhas) {
            const QString linha = QLatin1String(l.linha);
            QString e;
            e += liga(QLatin1String(l.item));
            e += QLatin1Char(' ');
            for (const char* t : l.trocas)
                e += liga(QStringLiteral("ckTr") + linha + QLatin1String(t));
            e += QLatin1Char(' ');
            e += liga(QStringLiteral("lblVlMin") + linha);
            e += liga(QStringLiteral("edtVlMin") + linha);
            e += QLatin1Char(' ');
            e += liga(QStringLiteral("lblAcao") + linha);
            e += liga(QStringLiteral("cbAcao") + linha);
            lido << e;
        }
        // Compares the five rows together, so a failure in one doesn't keep the states read for
        // the others from being collected first.
        QCOMPARE(lido, estado);
        confereCaixas();
    }

    // A stored self-exchange is not shown and is gone after the next save; the rows are
    // rewritten with the workstation's time.
    void segurancaCarregada() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (11, 1, 3, 2, "
                           "'2025-01-01 00:00:00.000', '2025-01-01 00:00:00.000'), (11, 9, 1, 1, "
                           "NULL, NULL)"));
        // The exchange 1 to 1 is an escort replaced by itself, for which the group has no box; 1
        // to 3 is the ordinary one that must survive the save.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (11, 1, 1), (11, 1, "
                           "3)"));
        // Another rule's rows are not the save's to rewrite.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (21, 3, 4, 2, NULL, NULL)"));
        exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (21, 3, 2)"));
        auto* w = abre(101, 11);
        QVERIFY(em<QCheckBox>(w, "ckEscolta")->isChecked());
        QVERIFY(em<QCheckBox>(w, "ckTrEscoltaTrava")->isChecked());
        QCOMPARE(em<QLineEdit>(w, "edtVlMinEscolta")->text(), QStringLiteral("3"));
        // The minimum is open because of the lock exchange read from the second table, so the
        // exchanges have to be taken into account when the edits are set.
        QVERIFY(em<QLineEdit>(w, "edtVlMinEscolta")->isEnabled());
        QCOMPARE(em<QComboBox>(w, "cbAcaoEscolta")->currentIndex(), 2);
        // One hour in milliseconds. It separates the time of the save from the time at which the
        // window was opened.
        relogio_->advance(60 * 60 * 1000);
        salva(w);
        confereCaixas();
        // Of the two stored items only the escort is left: item 9, a code with no row in the
        // group, goes in the same rewrite.
        QCOMPARE(medidas(11), (QList<QVariantList>{{1, 3, 2}}));
        QCOMPARE(trocas(11), (QList<QVariantList>{{1, 3}}));
        // The stored inclusion date was in 2025. It now has the time of the save, so the row was
        // deleted and inserted anew and its old date is not carried over.
        QCOMPARE(valor(QStringLiteral("SELECT dtIncl FROM GerRiscoCliSegAdicional WHERE "
                                      "cdGerRiscoCli = 11"))
                     .toString(),
                 QStringLiteral("2026-03-10T11:00:00.000"));
        // Reads the whole row by its column description, where both dates have to come out as
        // "agora".
        KDV_COMPARE_ROWS(kdv::test::rows::GerRiscoCliSegAdicional,
                         kdv::test::readRows(kdv::test::rows::GerRiscoCliSegAdicional,
                                             QStringLiteral("cdGerRiscoCli = 11")),
                         QStringList{QStringLiteral("11|1|3|2|agora|agora")});
        // Rule 21 also has a lock row in the same table. A rewrite that deleted without looking at
        // the rule would take it along.
        QCOMPARE(linhas(QStringLiteral("SELECT cdSegAdicional, vlMinSegAdicional, "
                                       "vlAcaoSegAdicional FROM GerRiscoCliSegAdicional WHERE "
                                       "cdGerRiscoCli = 21")),
                 (QList<QVariantList>{{3, 4, 2}}));
        QCOMPARE(linhas(QStringLiteral("SELECT cdSegAdicional, cdSegAdicionalTroca FROM "
                                       "GerRiscoCliSegAdicionalTroca WHERE cdGerRiscoCli = 21")),
                 (QList<QVariantList>{{3, 2}}));
    }

    // A minimum shown in a disabled edit (an escort or immobiliser without a lock or bait among
    // its exchanges) is stored as shown by the next save, not as 0.
    void minimoDesabilitadoGravado_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("acao");
        // Neither row has an exchange, so the minimum is on show but closed. The immobiliser may
        // keep the blocking action 1 because no escort is involved.
        QTest::newRow("Escolta") << 1 << QStringLiteral("Escolta") << 3 << 2;
        QTest::newRow("Imobilizador") << 4 << QStringLiteral("Imob") << 2 << 1;
    }
    void minimoDesabilitadoGravado() {
        QFETCH(int, codigo);
        QFETCH(QString, linha);
        QFETCH(int, minimo);
        QFETCH(int, acao);
        // Stored directly in the table: through the group, an escort without exchanges would have
        // its minimum emptied, so this state can't be reached by clicks.
        exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (11, %1, %2, %3, NULL, "
                            "NULL)")
                 .arg(codigo)
                 .arg(minimo)
                 .arg(acao));
        auto* w = abre(101, 11);
        QVERIFY(w);
        auto* edit = em<QLineEdit>(w, QStringLiteral("edtVlMin") + linha);
        QCOMPARE(edit->text(), QString::number(minimo));
        // Makes sure that the case is the intended one: the value is visible and the edit is
        // closed.
        QVERIFY(!edit->isEnabled());
        // Saved without any change by the test, so what is written back is what the controls
        // showed after loading.
        salva(w);
        confereCaixas();
        QCOMPARE(medidas(11), (QList<QVariantList>{{codigo, minimo, acao}}));
        QVERIFY(trocas(11).isEmpty());
    }

    // "Viagem logística" over ticked tracking alerts: the question names them; Yes writes the
    // rule at once as a logistics rule, No unticks the box.
    void logistica_data() {
        QTest::addColumn<MsgButton>("resposta");
        // Assignments pasted into the UPDATE that prepares the rule, so each name has to be a
        // column of GerRiscoCli.
        QTest::addColumn<QString>("opcoes");  // the tracking alert options ticked
        QTest::addColumn<QString>("lista");   // their lines in the question
        const QString duas = QStringLiteral("flAlertaParada = 1, flAlertaIgnicaoLig = 1");
        // The question keeps three places, in the order stop, stop without blocking, ignition.
        // With the middle one not ticked its text is missing but its line break remains, hence the
        // two '\r' in a row.
        const QString linhasDuas =
            QStringLiteral("   Gera parada indevida;\r\r   Gera Ignição ligada");
        QTest::newRow("Sim") << MsgButton::Yes << duas << linhasDuas;
        QTest::newRow("Não") << MsgButton::No << duas << linhasDuas;
        // The line breaks stand where an option is not ticked.
        QTest::newRow("só parada sem bloqueio")
            << MsgButton::Yes << QStringLiteral("flGeraVeicParadoSBloq = 1")
            << QStringLiteral("\r   Parada sem bloqueio;\r");
    }

    // Stores a tracked rule with the given alerts, clicks "Viagem logística" and reads the rule
    // back from the database, without any save in between.
    void logistica() {
        QFETCH(MsgButton, resposta);
        QFETCH(QString, opcoes);
        QFETCH(QString, lista);
        // Tracking is turned on together with a tracking type, and the options under test follow
        // before the WHERE.
        exec(QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, cdTipoRastreamento = 1, ") +
             opcoes + QStringLiteral(" WHERE cdGerRiscoCli = 11"));
        auto* w = abre(101, 11);
        // The default button is No, so pressing Enter keeps the tracking alerts. The whole box is
        // described here because the answer decides whether data is changed.
        caixas_->answer(
            resposta,
            {.text = QStringLiteral("A(s) opção(ões) :\r") + lista +
                     QStringLiteral("\rda aba Rastreamento esta(ão) marcada(as), alterando a "
                                    "viagem para log?stica. Esta opção(ões) sera(ão) "
                                    "desmarcada(as), deseja continuar?"),
             .icon = {},
             .caption = QStringLiteral("Atenção!"),
             .buttons = MsgButton::Yes | MsgButton::No,
             .defaultButton = MsgButton::No});
        em<QCheckBox>(w, "ckLogistica")->click();
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        // The columns come in the order logistics, tracking, stop, stop without blocking,
        // ignition; both expected rows below are read that way.
        const auto linha = linhas(QStringLiteral(
            "SELECT flViagemLogistica, flrastr, flAlertaParada, flGeraVeicParadoSBloq, "
            "flAlertaIgnicaoLig FROM GerRiscoCli WHERE cdGerRiscoCli = 11"));
        // After Yes, logistics is 1 and tracking and its alerts are 0 in the database already, and
        // the window is no longer editing: the answer itself did the saving.
        if (resposta == MsgButton::Yes) {
            QCOMPARE(linha, (QList<QVariantList>{{1, 0, 0, 0, 0}}));
            QVERIFY(!w->editando());
            QVERIFY(!em<QCheckBox>(w, "ckRastr")->isChecked());
        } else {
            // After No the stored row is as prepared, tracking with stop and ignition alerts, and
            // the click on the box has been taken back.
            QCOMPARE(linha, (QList<QVariantList>{{0, 1, 1, 0, 1}}));
            QVERIFY(!em<QCheckBox>(w, "ckLogistica")->isChecked());
        }
    }

    // "Viagem logística" opens the AE blocking by time without position as tracking does; with
    // neither ticked the box is off and unticked, and its minutes off and empty.
    void bloqueioAEPelaLogistica() {
        auto* w = abre(101, 11);
        // Both controls are found by the column they show and not by an object name.
        auto* bloqueio =
            qobject_cast<QCheckBox*>(w->controle(QStringLiteral("flBloqAEVeicSemPosicionamento")));
        auto* minutos = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("vlTempoSemPosicao")));
        QVERIFY(bloqueio && minutos);
        // No question comes up, as the fixture's rule has no tracking alert ticked.
        roda(w, {{"ckLogistica", {}}});
        QVERIFY(w->editando());
        QVERIFY(bloqueio->isEnabled());
        // Logistics opens the box only; the minutes wait until the blocking itself is ticked.
        QVERIFY(!minutos->isEnabled());
        bloqueio->click();
        settle();
        QVERIFY(bloqueio->isChecked());
        QVERIFY(minutos->isEnabled());
        // Read-only is a separate property from enabled: an edit can be enabled and still refuse
        // typing, so both are checked.
        QVERIFY(!minutos->isReadOnly());
        // Puts a value in the minutes, so that finding them empty after the next step shows that
        // they were cleared.
        edita(w, {{QStringLiteral("vlTempoSemPosicao"), 30}});

        // The second click unticks logistics. Tracking is off too, so nothing holds the blocking
        // open any longer.
        roda(w, {{"ckLogistica", {}}});
        QVERIFY(!bloqueio->isEnabled());
        QVERIFY(!bloqueio->isChecked());
        QVERIFY(!minutos->isEnabled());
        QCOMPARE(minutos->text(), QString());
        // The columns become null and not 0: a blocking that doesn't apply leaves no answer in the
        // record.
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("flBloqAEVeicSemPosicionamento")).isNull());
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("vlTempoSemPosicao")).isNull());
        confereCaixas();
    }

    // Logistics suppresses every alert inside and outside risk areas; tracking then empties
    // both lists and takes phone monitoring and logistics off.
    void alertasLogistica() {
        // Starts from phone monitoring and logistics together, which may coexist, and then ticks
        // tracking, which excludes both.
        auto* w = abre(101, 11);
        auto* pk = em<kdv::controls::TwoListPicker>(w, "pkAlertas");
        roda(w, {{"ckMonitFone", {}}, {"ckLogistica", {}}});
        // The picker's targets 0 and 1 are the two lists of suppressed alerts. Both must hold the
        // two ordinary types, in order of name and without "SISTEMA".
        for (int t : {0, 1})
            QCOMPARE(nomes(pk->target(t)),
                     (QStringList{QStringLiteral("DESVIO"), QStringLiteral("PARADA")}));
        // The source still offers both types after they went to the targets, so filling a target
        // doesn't use them up.
        QCOMPARE(nomes(pk->source()).size(), 2);
        roda(w, {{"ckRastr", {}}});
        for (int t : {0, 1})
            QCOMPARE(kdv::controls::TwoListPicker::dataRows(*pk->target(t)), 0);
        QCOMPARE(nomes(pk->source()).size(), 2);
        QVERIFY(!em<QCheckBox>(w, "ckMonitFone")->isChecked());
        QVERIFY(!em<QCheckBox>(w, "ckLogistica")->isChecked());
        QVERIFY(em<QCheckBox>(w, "ckRastr")->isChecked());
        // The fields are checked besides the boxes, because the fields are what a save would
        // store.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flMonitFone")).asInteger(), 0);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flViagemLogistica")).asInteger(), 0);
        confereCaixas();
    }

    // A tab whose service is off shows its notice; ticking the service hides it.
    void avisos_data() {
        // Also supplies the rows of avisosAoEscolher, so a change here affects both tests. The tab
        // names start with "ts", which that test relies on.
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("servico");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Monitoração")
            << "tsMonitoracao"
            << "flMonitFone"
            << QStringLiteral(
                   "* Os campos est?o desabilitados pois o serviço (Monitoração por "
                   "Telefone) não está selecionado.");
        QTest::newRow("Rastreamento")
            << "tsRastreamento"
            << "flRastr"
            << QStringLiteral(
                   "Os campos estão desabilitados pois o serviço (Rastreamento) não está "
                   "selecionado.");
        // Needs the fixture's "Rota" turned off first, which avisos does for every rule before
        // opening the window.
        QTest::newRow("Rota") << "tsRota"
                              << "flRota"
                              << QStringLiteral(
                                     "Os campos estão desabilitados pois o serviço "
                                     "(Rota) não está selecionado.");
        // The alerts tab depends on two services, and either one alone must hide its notice; this
        // row takes tracking and the next one logistics.
        QTest::newRow("Alertas por rastreamento")
            << "tsAlertas"
            << "flRastr"
            << QStringLiteral(
                   "Os campos estão desabilitados pois os serviços (Rastremaneto ou "
                   "Viagem Logistica) não estão selecionados.");
        QTest::newRow("Alertas por logística")
            << "tsAlertas"
            << "flViagemLogistica"
            << QStringLiteral(
                   "Os campos estão desabilitados pois os serviços (Rastremaneto ou "
                   "Viagem Logistica) não estão selecionados.");
    }

    // Takes the notice through a full turn: shown while the service is off, hidden once it is on,
    // and shown again with its text when it goes off.
    void avisos() {
        QFETCH(QString, aba);
        QFETCH(QString, servico);
        QFETCH(QString, texto);
        exec(QStringLiteral("UPDATE GerRiscoCli SET flRota = 0"));
        auto* w = abre(101, 11);
        w->AtualizaAvisosAbas();
        QLabel* aviso = w->avisoAba(aba);
        // isHidden reflects the label's own setting. isVisible would also be false for a label on
        // a page that isn't the current one.
        QVERIFY(!aviso->isHidden());
        QCOMPARE(aviso->text(), texto);
        // The field is written without a click on the service's box, so the tabs are brought up to
        // date by calling HabilitaAbasServicos.
        edita(w, {{servico, 1}});
        w->HabilitaAbasServicos();
        QVERIFY(aviso->isHidden());
        // Disabled again: shown again with its text.
        edita(w, {{servico, 0}});
        w->HabilitaAbasServicos();
        QVERIFY(!aviso->isHidden());
        QCOMPARE(aviso->text(), texto);
    }

    // The first rule loaded by choosing a validity date, and each rule chosen after it in the
    // rules combo, set the service tabs: a tab whose service is off is disabled with its notice,
    // one whose service is on is enabled without it, whatever tab was shown before.
    void avisosAoEscolher_data() {
        // Brings its columns along with its rows, so it has to be called before the extra row is
        // added.
        avisos_data();
        QTest::newRow("Comboio") << "tsComboio"
                                 << "flComboio"
                                 << QStringLiteral(
                                        "Os campos estão desabilitados pois o serviço (Comboio) "
                                        "não está selecionado.");
    }

    void avisosAoEscolher() {
        QFETCH(QString, aba);
        QFETCH(QString, servico);
        QFETCH(QString, texto);
        // A second, earlier date for customer 102: the window opens with no rule and the
        // operator picks it. Its rules, by name: every service off, then the one service on.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, "
            "flSituacao, vlIni, vlFim, flRota, flRastr, flMonitFone, flViagemLogistica, "
            "flComboio, flTipoSeguro, CdOp) VALUES (201, 102, '2026-02-01 00:00:00.000', "
            "'DESLIGADA', 1, 0, 1000, 0, 0, 0, 0, 0, 0, 3), (202, 102, "
            "'2026-02-01 00:00:00.000', 'LIGADA', 1, 0, 1000, 0, 0, 0, 0, 0, 0, 3)"));
        // The service's column name goes straight into the UPDATE. Rule 202 then differs from 201
        // by its name, its code and this one service.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET %1 = 1 WHERE cdGerRiscoCli = 202").arg(servico));
        // Both on a route: the stretch tabs open.
        exec(QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (1, 'ROTA')"));
        exec(QStringLiteral(
            "INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (201, 1), (202, 1)"));
        // Rule 0 asks for none in particular. Customer 102 has two dates by now, so the window
        // doesn't pick one and cmbData stays at -1.
        auto* w = abre(102, 0);
        QCOMPARE(w->cmbData->currentIndex(), -1);
        auto* pg = em<QTabWidget>(w, "pg");
        // Dropping "ts" from the tab's name gives the suffix of its other parts: tsRota leads to
        // pnRota for the content and lblAvisoRota for the notice.
        auto* conteudo = em<QWidget>(w, QStringLiteral("pn") + aba.mid(2));
        auto* aviso = em<QLabel>(w, QStringLiteral("lblAviso") + aba.mid(2));
        // Checks the rule on show and then one tab's content and notice. A failed QCOMPARE returns
        // from this lambda alone, which is why each call is followed by a look at
        // currentTestFailed.
        const auto confere = [&](int regra, bool ligado) {
            QCOMPARE(w->regraAtual(), regra);
            // The tab shown as the operator's click shows it, then the first one again.
            pg->setCurrentWidget(em<QWidget>(w, aba));
            settle();
            // Content and notice are opposites: with the service on, the content is open, the
            // label hidden and its text empty.
            QCOMPARE(conteudo->isEnabled(), ligado);
            QCOMPARE(aviso->isHidden(), ligado);
            QCOMPARE(aviso->text(), ligado ? QString() : texto);
            // Returns to the first page, so each check begins with the same tab showing and has to
            // open the tested one afresh.
            pg->setCurrentIndex(0);
            settle();
        };
        // The date first in the list, chosen from the keyboard.
        w->cmbData->setFocus();
        // With nothing chosen, Down selects the first entry, the February date that the test has
        // added. The text shows day before month.
        QTest::keyClick(w->cmbData, Qt::Key_Down);
        settle();
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/02/2026"));
        confere(201, false);
        // Without this return the test would go on choosing rules after a failure and report
        // errors that merely follow from the first.
        if (QTest::currentTestFailed())
            return;
        // The other rule of the date, then back, in the rules combo.
        w->cmbRegrasDaVigencia->setFocus();
        // The date's rules are in order of name, so "LIGADA" comes after "DESLIGADA" and one key
        // press moves from 201 to 202.
        QTest::keyClick(w->cmbRegrasDaVigencia, Qt::Key_Down);
        settle();
        confere(202, true);
        if (QTest::currentTestFailed())
            return;
        // Going back to the rule without the service shows that the tab closes again and regains
        // its notice, and isn't just opened once for good.
        QTest::keyClick(w->cmbRegrasDaVigencia, Qt::Key_Up);
        settle();
        confere(201, false);
        if (QTest::currentTestFailed())
            return;
        confereCaixas();
    }

    // Showing "Parâmetros Adicionais" offers the temperature request to tracked and logistics
    // rules only.
    void temperatura() {
        auto* w = abre(101, 11);
        // The label and the edit share this parent, which is enabled or disabled as one.
        QWidget* linha = w->controle(QStringLiteral("vlTempoSolicitaTemperatura"))->parentWidget();
        // Goes to the first page before the one wanted. Selecting the page already showing would
        // be no page change, and the rule under test acts when the page is shown.
        const auto mostra = [w] {
            w->pg->setCurrentIndex(0);
            w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsParametros"))->parentWidget());
            settle();
        };
        mostra();
        // Rule 11 has neither tracking nor logistics, so the request is closed; setting logistics
        // and showing the page again opens it.
        QVERIFY(!linha->isEnabled());
        edita(w, {{QStringLiteral("flViagemLogistica"), 1}});
        mostra();
        QVERIFY(linha->isEnabled());
    }

    // Leaving an edit: the clamps of distance, stops by km, stay and temperature minutes, and
    // the tolerance left empty.
    void saidas_data() {
        // Doubles as the column to prepare and the way to find the edit, through controle.
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("antes");    // the row's value before
        QTest::addColumn<QString>("digitado");  // null: nothing typed
        QTest::addColumn<QVariant>("depois");
        // The distance is held between 100 and 100000 and the stops between 1 and 999. An empty
        // edit counts as below the range and gets the lower limit.
        QTest::newRow("distância 50")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "50" << QVariant(100);
        QTest::newRow("distância 150000")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "150000" << QVariant(100000);
        QTest::newRow("distância vazia")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "" << QVariant(100);
        QTest::newRow("km vazio") << "vlParadaKmOrig" << QVariant(50) << "" << QVariant(1);
        QTest::newRow("km 1500") << "vlParadaKmOrig" << QVariant(50) << "1500" << QVariant(999);
        QTest::newRow("km 500") << "vlParadaKmOrig" << QVariant(50) << "500" << QVariant(500);
        // Nothing is typed: the 100 is already in the record, and leaving the edit corrects it to
        // 99 all the same.
        QTest::newRow("permanência 100")
            << "vlTempoMaxPermanencia" << QVariant(100) << QString() << QVariant(99);
        // A negative stay becomes 1, not 0, whereas a typed 0 is kept, as the row "permanência 0"
        // shows. The lower limit therefore is not a plain clamp at either number.
        QTest::newRow("permanência -1")
            << "vlTempoMaxPermanencia" << QVariant(5) << "-1" << QVariant(1);
        QTest::newRow("temperatura 100")
            << "vlBloqVeicSemTempMin" << QVariant(100) << QString() << QVariant(99);
        QTest::newRow("temperatura -1")
            << "vlBloqVeicSemTempMin" << QVariant(5) << "-1" << QVariant(1);
        // Starts null and is left empty, and must end as a stored 0. saidas has a separate null
        // check that tells the two apart.
        QTest::newRow("tolerância vazia")
            << "vlToleranciaAtraso" << QVariant() << "" << QVariant(0);
        // Each limit, and one step beyond it.
        QTest::newRow("distância 100")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "100" << QVariant(100);
        QTest::newRow("distância 99")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "99" << QVariant(100);
        QTest::newRow("distância 100000")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "100000" << QVariant(100000);
        // One beyond the limit comes back to it, while 100000 itself is kept.
        QTest::newRow("distância 100001")
            << "vlDistanciaReconRotaAut" << QVariant(1000) << "100001" << QVariant(100000);
        QTest::newRow("km 1") << "vlParadaKmOrig" << QVariant(50) << "1" << QVariant(1);
        QTest::newRow("km 0") << "vlParadaKmOrig" << QVariant(50) << "0" << QVariant(1);
        QTest::newRow("km 999") << "vlParadaKmOrig" << QVariant(50) << "999" << QVariant(999);
        QTest::newRow("km 1000") << "vlParadaKmOrig" << QVariant(50) << "1000" << QVariant(999);
        QTest::newRow("permanência 99")
            << "vlTempoMaxPermanencia" << QVariant(5) << "99" << QVariant(99);
        QTest::newRow("permanência 0")
            << "vlTempoMaxPermanencia" << QVariant(5) << "0" << QVariant(0);
        QTest::newRow("temperatura 99")
            << "vlBloqVeicSemTempMin" << QVariant(5) << "99" << QVariant(99);
        QTest::newRow("temperatura 0")
            << "vlBloqVeicSemTempMin" << QVariant(5) << "0" << QVariant(0);
    }

    // Sets the starting value, types over it if the row says so, and runs the edit's exit rule
    // directly without moving the focus.
    void saidas() {
        QFETCH(QString, coluna);
        QFETCH(QVariant, antes);
        QFETCH(QString, digitado);
        QFETCH(QVariant, depois);
        // Rule 21's customer has dynamic routes; under customer 101 the distance and stops
        // controls would be off.
        auto* w = abre(102, 21);
        // The two options that own the distance and the origin km are ticked first and the tested
        // column is written last, so that its value isn't replaced by what ticking supplies.
        edita(w, {{QStringLiteral("flPermiteReconstrucaoAut"), 1},
                  {QStringLiteral("flPermiteParadasKmOrigem"), 1},
                  {coluna, antes}});
        auto* e = qobject_cast<QLineEdit*>(w->controle(coluna));
        // Null and empty mean different things here: QString() leaves the edit alone, while ""
        // replaces the selected text with nothing and so empties it.
        if (!digitado.isNull()) {
            e->selectAll();
            e->insert(digitado);  // as a paste: no key filter
        }
        // A true result means that the edit may be left: these rules correct the value and don't
        // hold the operator in the edit.
        QVERIFY(kdv::controls::ExitCheck::of(e)->run());
        QCOMPARE(w->QueryPri->fieldByName(coluna).value().toInt(), depois.toInt());
        // toInt gives 0 for a null value too, so the comparison above can't tell a stored 0 from
        // an empty field; this line does.
        QVERIFY(!w->QueryPri->fieldByName(coluna).isNull());
        confereCaixas();
    }

    // Ticking the reconstruction shows 1000; ticking either stops box on a new rule shows 100.
    void rotaMarcada() {
        auto* w = abre(102, 21);
        // Rule 21 has no distance stored, so the 1000 can only come from the tick.
        roda(w, {{"ckbPermiteRecAut", {}}});
        QCOMPARE(em<QLineEdit>(w, "cxEdtVlDistRotaAut")->text(), QStringLiteral("1000"));
        kdv::test::foto(*w, QStringLiteral("contingencia_rota"));
        // The edit and the field are checked apart: the default has to reach the record and not
        // just the screen.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("vlDistanciaReconRotaAut")).asInteger(),
                 1000);
        // Both the open edit and the window's own modified mark are cleared, so that the new rule
        // starts without changes pending on rule 21.
        w->QueryPri->cancel();
        w->Modificado = false;
        w->pbNovoClick();
        edita(w, {{QStringLiteral("flRota"), 1}});
        w->HabilitaAbasServicos();
        settle();
        // Risk areas belong to a stored rule, and this one has not been saved yet.
        QVERIFY(!w->btnAreaRisco->isEnabled());
        const struct {
            const char* caixa;
            const char* edit;
            const char* coluna;
        } paradas[] = {{"cbParadasKmOrigem", "EdtPermParadasKmOrigem", "vlParadaKmOrig"},
                       {"cbParadasKmDest", "EdtPermParadasKmDest", "vlParadaKmDest"}};
        // The two stops work alike but have controls and columns of their own, so each is ticked
        // and checked in turn.
        for (const auto& p : paradas) {
            roda(w, {{p.caixa, {}}});
            QCOMPARE(em<QLineEdit>(w, p.edit)->text(), QStringLiteral("100"));
            QCOMPARE(w->QueryPri->fieldByName(QLatin1String(p.coluna)).asInteger(), 100);
            QVERIFY(em<QLineEdit>(w, p.edit)->isEnabled());
        }
    }

    // Either stops box clicked on a stored rule: ticking puts 100 only where the column is empty,
    // unticking empties the edit and the column; the edit follows the tick.
    void paradaKmClicada_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("coluna");
        // The click reverses this, so a case that starts at 1 tests the unticking.
        QTest::addColumn<int>("marcada");        // the box as stored
        QTest::addColumn<QVariant>("guardado");  // the km as stored
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QVariant>("fica");
        const struct {
            const char *nome, *caixa, *edit, *coluna;
        } lados[] = {{"origem", "cbParadasKmOrigem", "EdtPermParadasKmOrigem", "vlParadaKmOrig"},
                     {"destino", "cbParadasKmDest", "EdtPermParadasKmDest", "vlParadaKmDest"}};
        // Three cases for each side of the route give six rows, named like "origem, desmarcada".
        for (const auto& l : lados) {
            // Returns a pointer because the lambda's deduced return type would drop the reference
            // that operator<< gives back, and the remaining columns have to go to that very row
            // and not to a copy.
            const auto linha = [&](const char* caso) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                             QLatin1String(l.nome), QString::fromUtf8(caso))))
                         << QString::fromLatin1(l.caixa) << QString::fromLatin1(l.edit)
                         << QString::fromLatin1(l.coluna));
            };
            *linha("marcada sem km") << 0 << QVariant() << "100" << QVariant(100);
            *linha("marcada com 50") << 0 << QVariant(50) << "50" << QVariant(50);
            *linha("desmarcada") << 1 << QVariant(50) << "" << QVariant();
        }
    }
    void paradaKmClicada() {
        QFETCH(QString, caixa);
        QFETCH(QString, edit);
        QFETCH(QString, coluna);
        QFETCH(int, marcada);
        QFETCH(QVariant, guardado);
        QFETCH(QString, mostra);
        QFETCH(QVariant, fica);
        // Takes the column of the box from its name: "cbParadasKmOrigem" ends in "Origem", and the
        // other box falls to the destination.
        const QString flag = caixa.endsWith(QLatin1String("Origem"))
                                 ? QStringLiteral("flPermiteParadasKmOrigem")
                                 : QStringLiteral("flPermiteParadasKmDestino");
        // The first two args fill %1 and %2, and the pair fills %3 and %4. The row "marcada com
        // 50" leaves the flag at 0 with 50 stored, a distance kept under an unticked box.
        exec(QStringLiteral("UPDATE GerRiscoCli SET %1 = %2, %3 = %4 WHERE cdGerRiscoCli = 21")
                 .arg(flag)
                 .arg(marcada)
                 .arg(coluna, guardado.isNull() ? QStringLiteral("NULL") : guardado.toString()));
        auto* w = abre(102, 21);
        auto* e = em<QLineEdit>(w, edit);
        // Confirms the starting state, as the click that follows reverses whatever it finds.
        QCOMPARE(em<QCheckBox>(w, caixa)->isChecked(), marcada == 1);
        roda(w, {{caixa, {}}});
        QVERIFY(w->editando());
        QCOMPARE(e->text(), mostra);
        // Unticked before means ticked now, so the edit is open exactly when the stored flag was
        // 0.
        QCOMPARE(e->isEnabled(), marcada == 0);
        const kdv::data::Field& km = w->QueryPri->fieldByName(coluna);
        // The null state is compared first, since an empty column and a 0 would give the same
        // toInt.
        QCOMPARE(km.isNull(), fica.isNull());
        QCOMPARE(km.value().toInt(), fica.toInt());
        w->QueryPri->cancel();
        confereCaixas();
    }

    // What escapes the window's handlers: shown by the window ("Atenção", error icon) when it
    // was opened without a customer, by the application's handling when opened for one.
    void erroNoTratador_data() {
        QTest::addColumn<bool>("comCliente");
        QTest::newRow("sem cliente") << false;
        QTest::newRow("com cliente") << true;
    }

    // Hands exceptions to TrataExcecao directly and looks at the box that results, for both ways
    // of opening the window.
    void erroNoTratador() {
        QFETCH(bool, comCliente);
        auto* w = abre(comCliente ? 101 : 0, 0);
        // The customer is chosen in the window afterwards, and its click handler is run by hand.
        // The expected caption stays that of a window opened without one, so the way of opening
        // decides and not the present customer.
        if (!comCliente) {
            w->cmbCli->setKeyValue(101);
            w->cmbCliClick();
            settle();
        }
        caixas_->answer(MsgButton::Ok, QStringLiteral("regra recusada"));
        w->TrataExcecao(std::runtime_error("regra recusada"));
        // Taken after the first error, so the equal count below shows that the Abort added no box.
        const auto mostradas = caixas_->shown().size();
        w->TrataExcecao(kdv::data::Abort());  // silent
        confereCaixas();
        QCOMPARE(caixas_->shown().size(), mostradas);
        // As the Abort showed nothing, the last box is still the one of the runtime_error.
        const kdv::test::ShownBox erro = caixas_->shown().last();
        QCOMPARE(erro.icon, MsgIcon::Error);
        QCOMPARE(erro.caption,
                 comCliente ? kdv::ui::applicationTitle() : QStringLiteral("Atenção"));
    }

    // "Cliente utiliza rota dinâmica." shows the window's own customer's flag, ticked for 1
    // only; customer 1 (the installation's first) has dynamic routes.
    void rotaDinamicaDoCliente_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QVariant>("valor");  // customer 101's flag
        QTest::addColumn<bool>("marcado");
        QTest::newRow("nulo") << 101 << QVariant() << false;
        QTest::newRow("0") << 101 << QVariant(0) << false;
        QTest::newRow("1") << 101 << QVariant(1) << true;
        // Any value other than 1 counts as off; a test for non-zero would tick the box here.
        QTest::newRow("2") << 101 << QVariant(2) << false;
        // Customer 101's flag is 0 and customer 1's is 1, so a box that followed the wrong
        // customer would be unticked.
        QTest::newRow("cliente 1") << 1 << QVariant(0) << true;
    }
    void rotaDinamicaDoCliente() {
        QFETCH(int, cliente);
        QFETCH(QVariant, valor);
        QFETCH(bool, marcado);
        // Customer 1 is stored in all the rows, also when the window is opened for 101, so that
        // there is always another customer's flag to mix up.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (1, 'J', '11111111000191', 'PRIMEIRO')"));
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao, flUtilizaRotaDinamica) "
                           "VALUES (1, 1, 1)"));
        exec(QStringLiteral("UPDATE CLIENTE SET flUtilizaRotaDinamica = %1 WHERE cdCli = 101")
                 .arg(valor.isNull() ? QStringLiteral("NULL") : valor.toString()));
        auto* w = abre(cliente, 0);
        QVERIFY(w);
        QCOMPARE(w->ckbClienteUtilizaRotaDinam->isChecked(), marcado);
        // The flag belongs to the customer and is only shown here, even when it is on.
        QVERIFY(!w->ckbClienteUtilizaRotaDinam->isEnabled());
    }

    // A rule reached with route options ticked has their edits open, whichever rule was shown
    // before: on the window's first reading of the customer's rules or on a move; a rule
    // without them has them closed again.
    void edicoesDaRotaDinamica_data() {
        QTest::addColumn<bool>("movendo");
        QTest::addColumn<bool>("outraData");  // the rule alone on a date chosen afterwards
        QTest::newRow("primeira leitura") << false << false;
        QTest::newRow("movimento") << true << false;
        QTest::newRow("data escolhida") << false << true;
    }
    // Reaches rule 22, checks which edits are open, then goes to rule 21 and expects all three
    // closed. The data row decides how 22 is reached: on opening, by moving, or through a date.
    void edicoesDaRotaDinamica() {
        QFETCH(bool, movendo);
        QFETCH(bool, outraData);
        // Customer 102 (dynamic routes): BETA (21) without options; the other rule with the
        // reconstruction and the stops near the origin, not near the destination.
        exec(QStringLiteral(
                 "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, "
                 "flSituacao, vlIni, vlFim, flRota, flRastr, flMonitFone, flViagemLogistica, "
                 "flTipoSeguro, flPermiteReconstrucaoAut, vlDistanciaReconRotaAut, "
                 "flPermiteParadasKmOrigem, vlParadaKmOrig, flPermiteParadasKmDestino, "
                 "vlIntervMonitBloq, CdOp) VALUES (22, 102, '2026-03-01 00:00:00.000', '%1', 1, "
                 "0, 1000, 1, 0, 0, 0, 1, 1, 1000, 1, 50, 0, 60, 3)")
                 .arg(movendo ? QStringLiteral("GAMA") : QStringLiteral("ALFA")));
        // Gives rule 22 a date of its own, which leaves the customer with two dates and the window
        // with none chosen on opening.
        if (outraData)
            exec(
                QStringLiteral("UPDATE GerRiscoCli SET dtVigencia = '2026-04-01 00:00:00.000' "
                               "WHERE cdGerRiscoCli = 22"));
        // Rules of a date come in order of name. As "ALFA", rule 22 precedes BETA and is the first
        // one read; as "GAMA" it comes second and has to be moved to.
        auto* w = abre(102, movendo ? 22 : 0);
        QVERIFY(w);
        if (outraData) {
            QCOMPARE(w->cmbData->count(), 2);
            w->cmbData->setCurrentIndex(1);
            // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit w->cmbData->activated(1);
            settle();
        }
        QCOMPARE(w->regraAtual(), 22);
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsRota"))->parentWidget());
        const auto aberta = [w](const char* coluna) {
            return w->controle(QLatin1String(coluna))->isEnabled();
        };
        // Rule 22 has the reconstruction and the origin stops ticked, so these two are open. The
        // destination's edit shows that each one follows its own option.
        QVERIFY(aberta("vlDistanciaReconRotaAut"));
        QVERIFY(aberta("vlParadaKmOrig"));
        QVERIFY(!aberta("vlParadaKmDest"));
        // Returns by the same means used to arrive: through the date list, or by moving within the
        // one date.
        if (outraData) {
            w->cmbData->setCurrentIndex(0);
            emit w->cmbData->activated(0);
        } else {
            QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {21}));
        }
        settle();
        QCOMPARE(w->regraAtual(), 21);
        // All three have to close, including the two just seen open, so nothing of rule 22 stays
        // on the screen's state.
        for (const char* c : {"vlDistanciaReconRotaAut", "vlParadaKmOrig", "vlParadaKmDest"})
            QVERIFY2(!aberta(c), c);
        confereCaixas();
    }

    // A customer without dynamic routes: every route option and the risk areas are off, and a
    // rule edited under it loses its reconstruction and stops.
    void semRotaDinamica() {
        auto* w = abre(101, 11);
        // These are closed although the stored rule has three of the options set: the customer's
        // flag outweighs the rule.
        for (const char* n : {"ckbPermiteRecAut", "cbParadasKmOrigem", "cbParadasKmDest",
                              "cbApenasPontoFixo", "btnAreaRisco"})
            QVERIFY2(!w->findChild<QWidget*>(QLatin1String(n))->isEnabled(), n);
        // The options are taken away in the record, which needs to be in edit for its fields to be
        // written.
        w->QueryPri->edit();
        w->ControleCamposRotaDinamica();
        for (const char* n : {"ckbPermiteRecAut", "cbParadasKmOrigem", "cbParadasKmDest"})
            QVERIFY2(!em<QCheckBox>(w, QLatin1String(n))->isChecked(), n);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flPermiteParadasKmOrigem")).asInteger(),
                 0);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flPermiteParadasKmDestino")).asInteger(),
                 0);
    }

    // The save settles the dynamic-route options: a customer without dynamic routes loses the
    // reconstruction, and "Utiliza apenas pontos fixos" unticked is stored as 0.
    void gravaRotaDinamica() {
        // The test changes nothing before saving, so both values below come from the save's own
        // settling of the options.
        auto* w = abre(101, 11);
        salva(w);
        confereCaixas();
        const QList<QVariantList> r =
            linhas(QStringLiteral("SELECT flPermiteReconstrucaoAut, flPontoApoioFixoGR FROM "
                                  "GerRiscoCli WHERE cdGerRiscoCli = 11"));
        QCOMPARE(r.size(), 1);
        // Compared as text because a null would also give 0 as a number, whereas its text is
        // empty. The fixture stores the reconstruction as 1 and gives no value for the fixed
        // points.
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("0"));
        QCOMPARE(r[0].value(1).toString(), QStringLiteral("0"));
    }

    // A customer with dynamic routes: the distance stays only with the reconstruction ticked,
    // and "Utiliza apenas pontos fixos" is stored as ticked.
    void gravaRotaDinamicaDoCliente_data() {
        QTest::addColumn<int>("reconstrucao");
        QTest::addColumn<int>("fixos");
        QTest::addColumn<QList<QVariantList>>("gravada");
        // Columns: reconstruction, distance, fixed points. The test sets the distance to 2000 in
        // both rows, and without the reconstruction it has to be stored as null.
        QTest::newRow("reconstrução marcada") << 1 << 1 << QList<QVariantList>{{1, 2000, 1}};
        QTest::newRow("reconstrução desmarcada")
            << 0 << 0 << QList<QVariantList>{{0, QVariant(), 0}};
    }
    void gravaRotaDinamicaDoCliente() {
        QFETCH(int, reconstrucao);
        QFETCH(int, fixos);
        QFETCH(QList<QVariantList>, gravada);
        auto* w = abre(102, 21);
        // The distance is given even when the reconstruction is 0, a pair that the save has to
        // sort out.
        edita(w, {{QStringLiteral("flPermiteReconstrucaoAut"), reconstrucao},
                  {QStringLiteral("vlDistanciaReconRotaAut"), 2000},
                  {QStringLiteral("flPontoApoioFixoGR"), fixos}});
        salva(w);
        confereCaixas();
        QCOMPARE(linhas(QStringLiteral("SELECT flPermiteReconstrucaoAut, vlDistanciaReconRotaAut, "
                                       "flPontoApoioFixoGR FROM GerRiscoCli WHERE cdGerRiscoCli "
                                       "= 21")),
                 gravada);
    }

    // "  Áreas de risco" brings up the rule's risk areas for the customer and the rule.
    void areasDeRisco() {
        auto* w = abre(102, 21);
        QVERIFY(w->btnAreaRisco->isEnabled());
        QVariantList recebido;
        // Registered before the click, because the dialog runs inside it. The properties are read
        // within the handler, while the dialog exists, and the returned value stands as the
        // dialog's result.
        modais_->expect([&](QDialog& d) {
            for (const char* c : {"CdCliente", "NomeCliente", "CdGerRiscoCli", "NomeRegra"})
                recebido << d.property(c);
            return int(QDialog::Rejected);
        });
        w->btnAreaRisco->click();
        settle();
        // The full list of dialogs that ran, so a second one would fail as well as a different
        // one.
        QCOMPARE(modais_->ran(), QStringList{QStringLiteral("FrmAreaRiscoConting")});
        QCOMPARE(recebido,
                 (QVariantList{102, QStringLiteral("COM ROTA"), 21, QStringLiteral("BETA")}));
    }

    // Moving between two rules and back shows each rule's additional security as stored, and
    // nothing of the rule left: per row the item box, its four exchanges, the minimum and the
    // action's index.
    void movimentoSegurancaAdicional() {
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, flRota, flRastr, CdOp) VALUES (22, 102, '2026-03-01 00:00:00.000', "
            "'GAMA', 1, 0, 1000, 1, 0, 3)"));
        // The bait of rule 22 has neither minimum nor action, which tests that the 4 and the 2 of
        // rule 21's lock aren't left in its place.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliSegAdicional VALUES (21, 3, 4, 2, NULL, NULL), "
                           "(22, 1, 5, 1, NULL, NULL), (22, 2, NULL, NULL, NULL, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (21, 3, 2), (22, 1, 3)"));
        auto* w = abre(102, 21);
        QVERIFY(w);
        const struct {
            const char* linha;
            const char* trocas[4];
        } linhas[] = {
            {"Escolta", {"Trava", "Imob", "Isca", "RastSec"}},
            {"Trava", {"Escolta", "Imob", "Isca", "RastSec"}},
            {"Imob", {"Escolta", "Trava", "Isca", "RastSec"}},
            {"Isca", {"Escolta", "Trava", "Imob", "RastSec"}},
            {"RastSec", {"Escolta", "Trava", "Imob", "Isca"}},
        };
        // Runs parallel to linhas and must keep its order. It is separate because the
        // immobiliser's box is ckImobilizador while its other controls use "Imob".
        const char* itens[] = {"ckEscolta", "ckTrava", "ckImobilizador", "ckIsca", "ckRastSec"};
        // Writes each row as tick, four exchanges, minimum and action index. "1 0010 4 2" is a
        // ticked lock exchanged for bait, the third of its exchanges, with minimum 4 and action 2.
        const auto mostrado = [&] {
            QStringList l;
            for (size_t i = 0; i < std::size(linhas); ++i) {
                const QString linha = QLatin1String(linhas[i].linha);
                QString e = em<QCheckBox>(w, QLatin1String(itens[i]))->isChecked() ? "1 " : "0 ";
                for (const char* t : linhas[i].trocas)
                    e += em<QCheckBox>(w, QStringLiteral("ckTr") + linha + QLatin1String(t))
                                 ->isChecked()
                             ? u'1'
                             : u'0';
                e += u' ' + em<QLineEdit>(w, QStringLiteral("edtVlMin") + linha)->text() + u' ' +
                     QString::number(
                         em<QComboBox>(w, QStringLiteral("cbAcao") + linha)->currentIndex());
                l << e;
            }
            return l;
        };
        // The two spaces in a row enclose an empty minimum, and -1 is an action never chosen.
        const QString nada = QStringLiteral("0 0000  -1");
        const QStringList beta{nada, QStringLiteral("1 0010 4 2"), nada, nada, nada};
        // The bait with null values reads "1 0000  0": a stored item shows the blank action, index
        // 0, where an unstored one shows -1.
        const QStringList gama{QStringLiteral("1 1000 5 1"), nada, nada,
                               QStringLiteral("1 0000  0"), nada};
        QCOMPARE(mostrado(), beta);
        // Goes forward and back twice, so each rule is also shown after the window has already
        // displayed both.
        for (QPushButton* b : {w->pbProximo, w->pbAnterior, w->pbProximo, w->pbAnterior}) {
            QTest::mouseClick(b, Qt::LeftButton);
            settle();
            // Rule 21 is "BETA" and 22 is "GAMA", so with the rules in name order Next leads to 22
            // and Previous to 21.
            const bool paraGama = b == w->pbProximo;
            QCOMPARE(w->regraAtual(), paraGama ? 22 : 21);
            QCOMPARE(mostrado(), paraGama ? gama : beta);
        }
        confereCaixas();
    }

    // Moving between two rules of a customer with dynamic routes, one with reconstruction and a
    // stop near the origin under a policy, the other with neither under a DDR, and back: each
    // route option, its edit and the insurance combo show the rule reached.
    void movimentoRotaESeguro() {
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, flRota, flRastr, flMonitFone, flViagemLogistica, flAlertaParada, "
            "flGeraVeicParadoSBloq, flAlertaIgnicaoLig, flTipoSeguro, cdSeg, "
            "flPermiteReconstrucaoAut, vlDistanciaReconRotaAut, flPermiteParadasKmOrigem, "
            "vlParadaKmOrig, flPermiteParadasKmDestino, vlIntervMonitBloq, CdOp) VALUES (22, 102, "
            "'2026-03-01 00:00:00.000', 'GAMA', 1, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 141, 1, 900, "
            "1, 70, 0, 60, 3)"));
        // Opens on the rule without options, so the first move has to open and fill the edits and
        // the second has to close and empty them.
        auto* w = abre(102, 21);
        // Put together from the fixture: shipper 150, insurer 141, the DDR's name and its
        // validity.
        const QString ddr = QStringLiteral("VALE VERDE | SEGURADORA ESTRADA | DDR-1 | 31/12/2026");
        const struct {
            const char* caixa;
            const char* edit;   // nullptr: none
            const char* texto;  // the edit's text on rule 22
        } opcoes[] = {{"ckbPermiteRecAut", "cxEdtVlDistRotaAut", "900"},
                      {"cbParadasKmOrigem", "EdtPermParadasKmOrigem", "70"},
                      {"cbParadasKmDest", "EdtPermParadasKmDest", nullptr},
                      {"cbApenasPontoFixo", nullptr, nullptr}};
        // The checks follow each click directly, so the controls have to be right by the time the
        // click returns.
        for (QPushButton* b : {w->pbProximo, w->pbAnterior, w->pbProximo, w->pbAnterior}) {
            QTest::mouseClick(b, Qt::LeftButton);
            const bool gama = b == w->pbProximo;
            QCOMPARE(w->regraAtual(), gama ? 22 : 21);
            for (const auto& o : opcoes) {
                const QString onde = b->objectName() + QLatin1Char(' ') + QLatin1String(o.caixa);
                auto* caixa = em<QCheckBox>(w, QLatin1String(o.caixa));
                // A text in the table means that the option is ticked on rule 22. The destination
                // stops and the fixed points have none, so they are unticked on both rules.
                const bool marcada = gama && o.texto;
                QVERIFY2(caixa->isEnabled(), qPrintable(onde));
                QVERIFY2(caixa->isChecked() == marcada, qPrintable(onde));
                if (!o.edit)
                    continue;
                auto* edit = em<QLineEdit>(w, QLatin1String(o.edit));
                // An option not ticked leaves its edit off.
                if (!marcada)
                    QVERIFY2(!edit->isEnabled(), qPrintable(onde));
                // An unticked option must show an empty edit, so the 900 and the 70 of rule 22 may
                // not remain after moving back.
                QCOMPARE(edit->text(), marcada ? QLatin1String(o.texto) : QString());
            }
            QVERIFY(w->btnAreaRisco->isEnabled());
            // Rule 22 uses the policy, where the insurer is given and the combo closed; rule 21
            // uses a DDR, which the operator picks.
            QCOMPARE(w->cbSelSeguRegra->isEnabled(), !gama);
            if (gama) {
                // The date is that of the customer's policy in CLIENTE, not one kept with the
                // rule.
                QCOMPARE(w->cbSelSeguRegra->currentText(),
                         QStringLiteral("SEGURADORA ESTRADA 30/06/2026"));
            } else {
                // The DDR is offered first in the list but not selected, as rule 21 has not stored
                // one.
                QCOMPARE(w->cbSelSeguRegra->findText(ddr), 0);
                QCOMPARE(w->cbSelSeguRegra->currentText(), QString());
            }
        }
        confereCaixas();
    }

    // The insurance type: the customer's policy insurer (combo disabled) or its DDRs.
    void seguro_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("cdSeg");
        // Type 0 takes the insurer from the customer's record: 141 replaces the 5 that the test
        // puts in the rule.
        QTest::newRow("apólice com seguradora")
            << 102 << QVariant(0) << false << QStringLiteral("SEGURADORA ESTRADA 30/06/2026")
            << QVariant(141);
        // Without an insurer at the customer, cdSeg is expected as 0 and not null, and the combo
        // is closed and blank.
        QTest::newRow("apólice sem seguradora")
            << 101 << QVariant(0) << false << QString() << QVariant(0);
        QTest::newRow("DDR") << 102 << QVariant(1) << true
                             << QStringLiteral(
                                    "VALE VERDE | SEGURADORA ESTRADA | DDR-1 | "
                                    "31/12/2026")
                             << QVariant();
        // A type that is neither 0 nor 1 is handled like the DDR: combo open and cdSeg null. The
        // next row expects the same of a null type.
        QTest::newRow("valor fora da lista") << 102 << QVariant(-1) << true
                                             << QStringLiteral(
                                                    "VALE VERDE | SEGURADORA ESTRADA | DDR-1 | "
                                                    "31/12/2026")
                                             << QVariant();
        QTest::newRow("sem escolha") << 102 << QVariant() << true
                                     << QStringLiteral(
                                            "VALE VERDE | SEGURADORA ESTRADA | DDR-1 | "
                                            "31/12/2026")
                                     << QVariant();
    }

    // Changes the insurance type of an open rule and checks three things: whether the combo is
    // open, what it shows, and which of the two insurance columns is left filled.
    void seguro() {
        QFETCH(int, cliente);
        QFETCH(QVariant, tipo);
        QFETCH(bool, habilitado);
        QFETCH(QString, texto);
        QFETCH(QVariant, cdSeg);
        auto* w = abre(cliente, cliente == 101 ? 11 : 21);
        // Type 9 occurs in no data row, so the last entry is a real change even when it equals the
        // stored type, as 0 does on rule 11. The insurer 5 and the DDR 1 in between are leftovers
        // for that change to deal with.
        edita(w, {{QStringLiteral("flTipoSeguro"), 9},
                  {QStringLiteral("cdSeg"), 5},
                  {QStringLiteral("cdCliEmbarcadorDDR"), 1},
                  {QStringLiteral("flTipoSeguro"), tipo}});
        confereCaixas();
        QCOMPARE(w->cbSelSeguRegra->isEnabled(), habilitado);
        const kdv::data::Field& seg = w->QueryPri->fieldByName(QStringLiteral("cdSeg"));
        // asInteger on a null field can't be told from 0, so null is turned into an empty variant,
        // which keeps the DDR cases apart from "apólice sem seguradora".
        QCOMPARE(seg.isNull() ? QVariant() : QVariant(seg.asInteger()), cdSeg);
        // With the DDR number 1 in the record, its entry has to be both listed first and selected.
        if (habilitado) {
            QCOMPARE(w->cbSelSeguRegra->findText(texto), 0);
            QCOMPARE(w->cbSelSeguRegra->currentText(), texto);
        } else {
            QCOMPARE(w->cbSelSeguRegra->currentText(), texto);
            // A policy rule may not keep a DDR, so the 1 set above has to be gone.
            QVERIFY(w->QueryPri->fieldByName(QStringLiteral("cdCliEmbarcadorDDR")).isNull());
        }
    }

    // Customer 102 contracts the service group 29 (check list).
    void checkListContratado() {
        // The first link of a chain: product 1 in group 29, then a contract of customer 102, then
        // an item joining that contract and product.
        exec(
            QStringLiteral("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, "
                           "CDFATGRUPOPRODUTO) VALUES (1, 29)"));
        exec(
            QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, "
                           "102, 1)"));
        exec(
            QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                           "CDPRODUTOFATURAMENTO, DTVIGENCIA) VALUES (1, 1, 1, '2000-01-01 "
                           "00:00:00.000')"));
        // Gives every rule a choice, so that an empty field found after a reset is the work of the
        // reset.
        exec(QStringLiteral("UPDATE GerRiscoCli SET flValidaCheckList = 1"));
    }

    // The check list follows the customer's service group 29; its reset leaves no choice.
    void checkList() {
        checkListContratado();
        // Customer 101 has no contract, and its control is closed even though its rule has the
        // choice stored.
        QVERIFY(!abre(101, 11)->controle(QStringLiteral("flValidaCheckList"))->isEnabled());
        auto* w = abre(102, 21);
        QVERIFY(w->btLimparChecklist->isEnabled());
        QVERIFY(w->controle(QStringLiteral("flValidaCheckList"))->isEnabled());
        // The click itself puts the rule in edit; the test doesn't open one beforehand.
        w->btLimparChecklist->click();
        settle();
        QVERIFY(w->editando());
        // Reset means null, which is different from 0, an answer in its own right.
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("flValidaCheckList")).isNull());
    }

    // Customer 1 (the installation's first) with the service contracted: both enabled.
    void checkListDoClienteUm() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (1, 'J', '11111111000191', 'PRIMEIRO')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1)"));
        // Has to run before the next statement, which hands the contract it creates over to
        // customer 1.
        checkListContratado();
        exec(QStringLiteral("UPDATE FATCONTRATO SET CDCLI = 1"));
        // Rule 21 goes to customer 1 as well, so the window can be opened on a stored rule.
        exec(QStringLiteral("UPDATE GerRiscoCli SET CdCli = 1 WHERE cdGerRiscoCli = 21"));
        auto* w = abre(1, 21);
        QVERIFY(w);
        QVERIFY(w->btLimparChecklist->isEnabled());
        QVERIFY(w->controle(QStringLiteral("flValidaCheckList"))->isEnabled());
    }

    // With the service contracted, the choice and its reset follow the alter or the delete
    // right, each alone; the reset empties the choice only with the alter right.
    void checkListPorDireito_data() {
        // Lists the rights taken away: 2 is to alter and 3 to delete, so the row that lacks 3 is
        // the one named for altering alone.
        QTest::addColumn<QList<int>>("semDireitos");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("limpa");
        QTest::newRow("alterar e excluir") << QList<int>{} << true << true;
        QTest::newRow("só alterar") << QList<int>{3} << true << true;
        // The delete right opens the controls but doesn't let the reset change the rule, which is
        // why habilitado and limpa are separate columns.
        QTest::newRow("só excluir") << QList<int>{2} << true << false;
        QTest::newRow("nenhum dos dois") << QList<int>{2, 3} << false << false;
    }
    void checkListPorDireito() {
        QFETCH(QList<int>, semDireitos);
        QFETCH(bool, habilitado);
        QFETCH(bool, limpa);
        checkListContratado();
        // The right's number is padded to three digits, so 2 becomes "200004002". The rights are
        // removed before the window opens, as its controls are checked right after that.
        for (int d : semDireitos)
            kdv::ListaDireitosAcesso().removeAll(
                QStringLiteral("200004%1").arg(d, 3, 10, QLatin1Char('0')));
        auto* w = abre(102, 21);
        QCOMPARE(w->controle(QStringLiteral("flValidaCheckList"))->isEnabled(), habilitado);
        QCOMPARE(w->btLimparChecklist->isEnabled(), habilitado);
        // Calls the handler itself, since a click on a disabled button does nothing. That also
        // tests the handler's own check when both rights are missing.
        w->btLimparChecklistClick();
        settle();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("flValidaCheckList")).isNull(), limpa);
        // A refused reset must not put the rule in edit either, so editing goes together with
        // having emptied the choice.
        QCOMPARE(w->editando(), limpa);
        if (w->editando())
            w->QueryPri->cancel();
    }

    // The AE limit: off empties the quantity, on again shows 1.
    void limiteAE() {
        // Starts with the limit ticked and a quantity of 5, so the first click below unticks it.
        exec(QStringLiteral("UPDATE GerRiscoCli SET flNPermAEcomAE = 1, vlQtViagSimultaneas = 5"));
        auto* w = abre(101, 11);
        auto* qt = em<QLineEdit>(w, "edtvlQtViagSimultaneas");
        roda(w, {{"cbxflNPermAEcomAE", {}}});
        QVERIFY(!qt->isEnabled());
        QVERIFY(qt->isReadOnly());
        // The quantity is emptied in the record and not merely closed on the screen.
        QVERIFY(w->QueryPri->fieldByName(QStringLiteral("vlQtViagSimultaneas")).isNull());
        roda(w, {{"cbxflNPermAEcomAE", {}}});
        QVERIFY(qt->isEnabled());
        QVERIFY(!qt->isReadOnly());
        // The earlier 5 is not brought back: ticking again starts from 1.
        QCOMPARE(qt->text(), QStringLiteral("1"));
    }

    // The save checks the position rate before the security group: with both failing the rate
    // speaks, on the tracking tab's general page with the rate focused, and the group's warning
    // never comes; with the rate accepted or not checked, the group's warning stops the save.
    void taxaAntesDaSeguranca_data() {
        QTest::addColumn<int>("rastr");
        QTest::addColumn<int>("taxa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("aba");
        // The two expected texts differ in their caption too, which shows further which of the
        // checks spoke.
        const QString ppm = QStringLiteral("Valor PPM fora do intervalo permitdo!");
        const QString grupo = kCabecalho + kMinTrava;
        QTest::newRow("taxa 0") << 1 << 0 << ppm << QStringLiteral("Atenção!")
                                << QStringLiteral("tsRastreamento");
        // 32768 is one above the largest signed 16-bit value, and 0 in the row before is one below
        // the least accepted rate.
        QTest::newRow("taxa 32768")
            << 1 << 32768 << ppm << QStringLiteral("Atenção!") << QStringLiteral("tsRastreamento");
        QTest::newRow("taxa 1") << 1 << 1 << grupo << QStringLiteral("Atenção")
                                << QStringLiteral("tsServicos");
        // The same rate of 0 passes unnoticed when tracking is off, so the security group's
        // warning is reached.
        QTest::newRow("taxa 0 sem rastreamento")
            << 0 << 0 << grupo << QStringLiteral("Atenção") << QStringLiteral("tsServicos");
    }
    void taxaAntesDaSeguranca() {
        QFETCH(int, rastr);
        QFETCH(int, taxa);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(QString, aba);
        auto* w = abre(101, 11);
        QVERIFY(w);
        // A lock with an empty minimum makes the security group fail in all four rows; the rate
        // decides whether that is ever reported.
        roda(w, {{"ckTrava", {}}, {"edtVlMinTrava", ""}});
        // Tracking gets a type along with it, so that the rate is the sole thing wrong on its
        // side.
        edita(w, {{QStringLiteral("flRastr"), rastr},
                  {QStringLiteral("cdTipoRastreamento"), 1},
                  {QStringLiteral("vlIntervMonitBloq"), taxa}});
        w->HabilitaAbasServicos();
        settle();
        auto* paginas = w->conteudoAba(QStringLiteral("tsRastreamento"))->findChild<QTabWidget*>();
        QVERIFY(paginas);
        // Leaves the inner tabs on the last page and the window on its first, so both have to be
        // moved for the rate to be found on "Parâmetros gerais".
        paginas->setCurrentIndex(paginas->count() - 1);
        w->pg->setCurrentIndex(0);
        // One answer is queued, as one box is expected even when both checks would fail.
        caixas_->answer(MsgButton::Ok, texto);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, legenda);
        // Neither warning may let the save count as done; the tables are read below for the same
        // reason.
        QVERIFY(!w->RegraSalva);
        QCOMPARE(w->pg->currentWidget()->objectName(), aba);
        if (aba == QLatin1String("tsRastreamento")) {
            QCOMPARE(paginas->tabText(paginas->currentIndex()),
                     QStringLiteral("Parâmetros gerais"));
            // Makes sure that some control has the focus before its name is read, since
            // focusWidget may return null.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(),
                     QStringLiteral("edtIntervMonitBloq"));
        }
        QCOMPARE(medidas(11), QList<QVariantList>{});
        // The fixture's 60 is still there, so the refused save didn't write the rate before the
        // checks stopped it.
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM GerRiscoCli WHERE "
                                      "cdGerRiscoCli = 11"))
                     .toInt(),
                 60);
    }

    // A position rate the small-integer column cannot hold is refused where it is typed.
    void taxaPosicao() {
        // Puts each value in as a paste would, replacing the selected text in one go, so the rate
        // is judged whole and not digit by digit.
        auto* w = abre(101, 11);
        auto* e = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("vlIntervMonitBloq")));
        // Queued before the text goes in, because the warning comes while it is being inserted and
        // not on leaving the edit.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Valor PPM fora do intervalo permitdo!"));
        e->selectAll();
        e->insert(QStringLiteral("40000"));
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aten??o"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Error);
        // The refusal keeps the previous rate in the record and puts it back in the edit, so the
        // two don't drift apart.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("vlIntervMonitBloq")).asInteger(), 60);
        QCOMPARE(e->text(), QStringLiteral("60"));
        e->selectAll();
        // The largest value that fits: no answer is queued for it, and it has to reach the field
        // without a box.
        e->insert(QStringLiteral("32767"));
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("vlIntervMonitBloq")).asInteger(), 32767);
        confereCaixas();
        // One past the column's range is refused too.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Valor PPM fora do intervalo permitdo!"));
        e->selectAll();
        e->insert(QStringLiteral("32768"));
        settle();
        confereCaixas();
        // The value kept is now 32767, the last one accepted, and not the 60 that the rule was
        // loaded with.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("vlIntervMonitBloq")).asInteger(), 32767);
    }
};

// Supplies the main function, with a QApplication since the tests use widgets. The moc file is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestServicos)
#include "tst_servicos.moc"
