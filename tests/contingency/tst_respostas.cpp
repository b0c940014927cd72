// The offer to save a changed rule, answered each way, where the rule window makes it before it
// leaves the rule: a new rule, another validity date, closing the window. "Sim" saves (through
// the save's own confirmation) and goes on, "Não" drops the change and goes on, "Cancelar"
// stays on the changed rule with nothing written. And the two guards of the forbidden-commands
// button failing together.

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/data/DataSet.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Varreduras.h"

using kdv::data::DataSetState;
using kdv::test::Checagem;
using kdv::test::Resposta;
using kdv::ui::MsgButton;

using namespace kdv::test::regra;

// Takes one rule with an unsaved new name and leaves it in several ways, checking what the
// database and the window hold after each answer. recomeca() builds that starting point, the step
// acts on it, and ficouNaRegra() or the seguiu lambda checks where the window ended. The answers
// queued on caixas_ must be there before the step that opens the box. The window is held by a
// QPointer because closing it may delete it, and the checks then need to see a null.
class TestRespostas : public QObject, protected AmbienteRegra {
    Q_OBJECT

    QPointer<TfrmCadContingencia> w_;

    // Customer 101: ALFA (11) and BETA (12) on 01/03/2026, GAMA (13) on 01/02/2026; the window
    // on 01/03/2026 with ALFA renamed and not saved.
    void recomeca() {
        // init() has already built an environment and one test needs a fresh one per answer, so
        // the current one is taken down before another is prepared.
        desfazAmbiente();
        preparaAmbiente();
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (101, 'J', '11222333000181', 'BOA MESA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1)"));
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (11, 101, '2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, "
            "3), (12, 101, '2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3), (13, 101, "
            "'2026-02-01 00:00:00.000', 'GAMA', 1, 0, 500, 3)"));
        w_ = abre(101, 0);
        QVERIFY(w_);
        // The date is chosen before the search because the dataset holds the rules of the date
        // shown: 01/03/2026 gives ALFA and BETA, and 01/02/2026 would give GAMA alone.
        escolheData(QStringLiteral("01/03/2026"));
        QVERIFY(w_->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        w_->QueryPri->edit();
        w_->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("ALFA 2"));
        settle();
        QVERIFY(w_->Modificado);
    }
    // Setting a combo's index from code does not emit activated(), which Qt keeps for the
    // operator's own choice, so it is emitted by hand. A date missing from the combo gives -1 and
    // stops here.
    void escolheData(const QString& data) {
        const int i = w_->cmbData->findText(data);
        QVERIFY(i >= 0);
        w_->cmbData->setCurrentIndex(i);
        emit w_->cmbData->activated(i);
        settle();
    }
    // Reads the stored name from the database, so an edit pending in the window does not show:
    // before a save it is ALFA while the field already says ALFA 2.
    QString nomeGravado() {
        return valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
            .toString();
    }
    // Still on ALFA with the change pending.
    void ficouNaRegra() {
        QVERIFY(w_);
        QVERIFY(!w_->isClosed());
        QCOMPARE(w_->regraAtual(), 11);
        QCOMPARE(w_->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).asString(),
                 QStringLiteral("ALFA 2"));
        QVERIFY(w_->Modificado);
    }

private slots:
    void init() { preparaAmbiente(); }
    void cleanup() { desfazAmbiente(); }

    // The step left the rule: "novo" inserts a rule, "data" shows GAMA, "fechar" closes.
    void ofertaDeSalvar_data() {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("gravacaoConfirmada");  // the answer to "Confirma ALTERAÇÃO?"
        QTest::newRow("novo") << "novo" << true;
        QTest::newRow("outra data") << "data" << true;
        QTest::newRow("fechar") << "fechar" << true;
        QTest::newRow("novo, gravação recusada") << "novo" << false;
    }
    void ofertaDeSalvar() {
        QFETCH(QString, passo);
        QFETCH(bool, gravacaoConfirmada);
        // What "went on" means for each step. A closed window may be gone or just marked closed. A
        // new rule has no key yet, so its code is below 1. The other date shows one row, rule 13.
        const auto seguiu = [this, passo] {
            if (passo == QLatin1String("fechar")) {
                QVERIFY(!w_ || w_->isClosed());
            } else if (passo == QLatin1String("novo")) {
                QCOMPARE(w_->QueryPri->state(), DataSetState::Insert);
                QVERIFY(w_->regraAtual() < 1);
            } else {
                QCOMPARE(w_->regraAtual(), 13);
                QCOMPARE(w_->QueryPri->rowCount(), 1);
            }
        };
        kdv::test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel},
             .prepara = [this] { recomeca(); },
             .passo =
                 [this, passo] {
                     if (passo == QLatin1String("novo"))
                         QTest::mouseClick(w_->pbNovo, Qt::LeftButton);
                     else if (passo == QLatin1String("data"))
                         escolheData(QStringLiteral("01/02/2026"));
                     else
                         QTest::mouseClick(w_->pbRetorna, Qt::LeftButton);
                     settle();
                 }},
            {{MsgButton::Yes,
              [&] {
                  confereCaixas();
                  if (gravacaoConfirmada) {
                      QCOMPARE(nomeGravado(), QStringLiteral("ALFA 2"));
                      seguiu();
                  } else {
                      QCOMPARE(nomeGravado(), QStringLiteral("ALFA"));
                      ficouNaRegra();
                  }
              },
              [&] {
                  // Sim opens a second box, the save's own confirmation, so its answer is scripted
                  // too. Refusing it must leave the window as Cancelar does: ALFA stored, ALFA 2
                  // pending.
                  caixas_->answer(gravacaoConfirmada ? MsgButton::Yes : MsgButton::No, kAlteracao);
              }},
             {MsgButton::No,
              [&] {
                  confereCaixas();
                  QCOMPARE(nomeGravado(), QStringLiteral("ALFA"));
                  seguiu();
              }},
             {MsgButton::Cancel, [&] {
                  confereCaixas();
                  QCOMPARE(nomeGravado(), QStringLiteral("ALFA"));
                  ficouNaRegra();
              }}});
    }
    // A rule not saved yet and without a running window: only the first guard speaks, and the
    // dialog does not open.
    void guardasDosComandosNaoPermitidos() {
        // Empties both times of the running window, which is what the second guard looks for.
        const auto semIntervalo = [this] {
            w_->QueryPri->edit();
            for (const char* c : {"dtRodarIni", "dtRodarFim"})
                w_->QueryPri->fieldByName(QLatin1String(c)).clear();
            settle();
        };
        kdv::test::checagensEmPares(
            {.prepara =
                 [this] {
                     recomeca();
                     exec(
                         QStringLiteral("UPDATE GerRiscoCli SET dtRodarIni = '1899-12-30 "
                                        "08:00:00.000', dtRodarFim = '1899-12-30 18:00:00.000'"));
                     // The times were written behind the window's back. The pending edit is
                     // dropped and the change mark cleared first, as reloading the date with a
                     // change pending would bring up the offer to save.
                     w_->QueryPri->cancel();
                     w_->Modificado = false;
                     w_->cmbDataClick();
                     QVERIFY(w_->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
                 },
             .salva = [this] { w_->bpListCMDNaoPermRegraClick(); },
             .focado = [this] { return w_->focusWidget(); },
             .nadaGravado =
                 [this] {
                     // Neither a scripted nor an unscripted dialog may have run: the guards stop
                     // before the dialog is opened.
                     QCOMPARE(modais_->ran(), QStringList());
                     QCOMPARE(modais_->unexpected(), QStringList());
                 }},
            {Checagem{QStringLiteral("Salve primeiro as Informações."),
                      [this] {
                          w_->pbNovoClick();
                          settle();
                      },
                      {}},
             Checagem{
                 QStringLiteral("Informe primeiro o Intervalo para Rodar."), semIntervalo, {}}});
    }
};

QTEST_MAIN(TestRespostas)
#include "tst_respostas.moc"
