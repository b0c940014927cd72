// The alert window's life-cycle actions offscreen: the close with its checks and the customer's
// rule (a non-conformity found, entered or justified), the "&N.Confs." flow with and without the
// rule, the reschedule, and two workstations acting on one alert.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/NConfFixture.h"
#include "trips/UAlertaMonit.h"
#include "trips/UNConfViagInc.h"
#include "trips/uNConfAlertaJust.h"
#include "trips/uReagalerta.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::kAgora;
using test::NConfFixture;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

const QStringList& kDireitos = test::kDireitosAlertas;

// Message texts are compared with the recorded boxes character for character, so a change of
// wording in the window must be repeated here.
const QString kJaBaixado = QStringLiteral("Este alerta já foi baixado! Favor verificar.");
const QString kSemRelato =
    QStringLiteral("Você não pode baixar este alerta sem relato. Contate seu supervisor.");
const QString kTipo8 = QStringLiteral(
    "Este alerta é baixado automaticamente pelo sistema quando do início ou cancelamento da "
    "viagem. Não pode ser baixado manualmente.");
const QString kNenhum = QStringLiteral("Não há nenhum alerta para ser baixado.");
const QString kConfirma = QStringLiteral("Confirma a Baixa deste(s) Alerta(s)?");
const QString kSemTipos = QStringLiteral(
    "O alerta selecionado exige envio de Não Conformidade, no entanto, não há nenhuma vinculada "
    "a ele no cadastro do cliente. Por favor, vincule ao menos uma e retorne para fazer a baixa "
    "ou retire esse Alerta da tela de Alertas do Cliente que exigem Não Conformidade.");
// The \r\n pairs belong to the expected text. close() also compares against this constant to pick
// out the box whose buttons and default it checks.
const QString kEscolha = QStringLiteral(
    "Este alerta exige que uma Não Conformidade seja gerada ou que a sua não geração seja "
    "justificada. Escolha:\r\n[SIM] para incluir a Não Conformidade, \r\n[NÃO] para informar uma "
    "Justificativa, ou \r\n[CANCELAR] para retornar sem executar nada.");
const QString kNaoObtido = QStringLiteral(
    "O sistema solicitou a gravação de uma Não Conformidade para permitir baixar o alerta "
    "selecionado, no entando, a gravação da NC não foi feita e nem foi selecionado uma "
    "justificativa para a não gravação, por isso não será possível baixá-lo. Para prosseguir com "
    "a baixa execute as operações solicitadas pelo sistema.");
const QString kNivel =
    QStringLiteral("Alerta não pode ser baixado sem a configuração de Nível Segurança");
// The type name is part of the question, so this text matches only if the entry dialog was
// confirmed with "CARGA AVARIADA" selected, including when the script left the offered type alone.
const QString kInclusao =
    QStringLiteral("Confirma a inclusão da Não Conformidade do tipo \"CARGA AVARIADA\"?");
const QString kSemPermissao =
    QStringLiteral("Você não tem permissão para reagendar este alerta. Contate seu supervisor.");
const QString kMais24 = QStringLiteral("Nova data é superior a 24hs. Confirma reagendamento?");
const QString kSeteDias = QStringLiteral(
    "Nova data não pode ser superior a 7 dias da data atual. Por favor, informe novamente!");

using Janela = std::unique_ptr<TfrmAlerta>;

// Counts back from the fixed test clock, not the real one. kAgora is 10:00 on 10/05/2024 (three
// hours later is written as 13:00 in rescheduleWrites), so antes(60) is 09:00 and antes(30) is
// 09:30.
QDateTime antes(int minutos) {
    return kAgora.addSecs(-60 * minutos);
}

// Opening the window already fills its list, so rows have to be in the database before this call.
// Callers declare the result after the fixture, which destroys the window before the fixture it
// works on.
Janela abre(NConfFixture& f) {
    Janela w(f.abreAlertas(kDireitos));
    w->show();
    return w;
}

// The entry dialog, as the operator fills it: the type already offered (or the one named), a
// driver shown, "C&onfirma" (whose question the test answers).
void scriptEntraNConf(NConfFixture& f, const QString& tipo = {}) {
    // The handler is only queued here and runs later, when the window opens its dialog; tipo is
    // therefore captured by value. The cast is unchecked, so the next dialog to open must be the
    // entry dialog.
    f.modal.expect([tipo](QDialog& d) {
        auto& inc = static_cast<TfrmNConfViagInc&>(d);
        inc.show();
        // An empty tipo keeps the dialog's own preselection, which is part of what the tests using
        // it rely on.
        if (!tipo.isEmpty())
            inc.cbTipo->setCurrentIndex(inc.cbTipo->findText(tipo));
        // The click raises the kInclusao question inside this call, so its answer must already be
        // queued in f.caixas. The result returned is the one the dialog set itself, not one forced
        // by the script.
        inc.pbConfirma->click();
        return inc.result();
    });
}

void scriptCancela(NConfFixture& f) {
    f.modal.expect([](QDialog& d) {
        static_cast<TfrmNConfViagInc&>(d).pbCancela->click();
        return int(QDialog::Rejected);
    });
}

// The newest non-conformity of type 160, the type the entry dialog records for "CARGA AVARIADA".
// With no such row MAX is null and toInt gives 0, so callers can tell that nothing was entered.
int novaNConf(const NConfFixture& f) {
    return f.db.value("SELECT MAX(cdNConf) FROM NConf WHERE cdTpNConf = 160").toInt();
}

}  // namespace

// Qt Test runs the private slots in order and feeds a slot from the one with the same name plus
// _data. Tests build their own NConfFixture, so database rows do not pass from one to the next.
class TestBaixa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { trips::registraJanelas(); }
    // Runs after each test and after each data row. The rights list is global and outlives the
    // fixture, so without this the rights of one run would reach the next.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // The close of the current alert (alert 1, on trip 11, raised an hour ago) in every way it
    // ends. preparo: what is set up besides; link -1: the non-conformity entered.
    void close_data() {
        // Rows stream their values in the order of these columns and with exactly these types, and
        // close() fetches them by these names; a new column has to be added in all three places.
        QTest::addColumn<int>("tipo");
        // Comma-separated words that close() looks up one by one. An unknown word is ignored
        // without a failure, so a new word needs its own branch there.
        QTest::addColumn<QString>("preparo");
        // Answers are used in the order the questions appear. Boxes that only inform have no entry
        // here, so this list can be shorter than mensagens.
        QTest::addColumn<QList<MsgButton>>("respostas");
        // Names the dialog script: "nc" enters a non-conformity, "ncCancela" cancels that dialog,
        // "just" picks a justification, "justCancela" cancels it. Empty means that no dialog may
        // open.
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<QStringList>("mensagens");
        // Box captions, parallel to mensagens: entry n is the caption of message n.
        QTest::addColumn<QStringList>("legendas");
        // Alert codes in ascending order, since they are compared with a query sorted by cdNConf.
        QTest::addColumn<QList<int>>("baixados");
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<QVariant>("justificativa");
        using L = QList<MsgButton>;
        const QString at = QStringLiteral("Atenção!");
        const QString av = QStringLiteral("Aviso!");
        const QVariant nulo;
        QTest::newRow("already closed") << 3 << "baixado" << L{} << "" << QStringList{kJaBaixado}
                                        << QStringList{at} << QList<int>{} << nulo << nulo;
        // Both refusals apply here and only kJaBaixado is expected, which fixes the order: the
        // closed state is tested before the group's rule.
        QTest::newRow("already closed, no action, group may not")
            << 3 << "baixado,permiteBaixar" << L{} << "" << QStringList{kJaBaixado}
            << QStringList{at} << QList<int>{} << nulo << nulo;
        // A row in NConfPermiteBaixar for the group and type restricts rather than grants: the
        // close is refused while the alert has no action recorded.
        QTest::newRow("no action, group may not")
            << 3 << "permiteBaixar" << L{} << "" << QStringList{kSemRelato} << QStringList{"Erro!"}
            << QList<int>{} << nulo << nulo;
        // The same restriction with one action on the alert: the close goes through after the
        // usual question.
        QTest::newRow("an action, group may not")
            << 3 << "permiteBaixar,acao" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << nulo << nulo;
        QTest::newRow("type 8 on a new trip")
            << 8 << "viagemNova" << L{} << "" << QStringList{kTipo8} << QStringList{at}
            << QList<int>{} << nulo << nulo;
        QTest::newRow("type 1012 on a new trip")
            << 1012 << "viagemNova" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << nulo << nulo;
        // A null flSituacao on the trip must count as a new trip, the same as 0; a plain
        // comparison with 0 in SQL would miss it.
        QTest::newRow("type 8 on a trip whose state was never set")
            << 8 << "viagemSemSituacao" << L{} << "" << QStringList{kTipo8} << QStringList{at}
            << QList<int>{} << nulo << nulo;
        // Trip 11 is set to new as well, but the alert carries trip 0, so the state of trip 11
        // must not block it.
        QTest::newRow("type 8 without a trip")
            << 8 << "semViagem,viagemNova" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << nulo << nulo;
        QTest::newRow("type 8 on a started trip")
            << 8 << "" << L{MsgButton::Yes} << "" << QStringList{kConfirma} << QStringList{av}
            << QList<int>{1} << nulo << nulo;
        QTest::newRow("empty list") << 3 << "vazia" << L{} << "" << QStringList{kNenhum}
                                    << QStringList{at} << QList<int>{} << nulo << nulo;
        QTest::newRow("confirmation declined")
            << 3 << "" << L{MsgButton::No} << "" << QStringList{kConfirma} << QStringList{av}
            << QList<int>{} << nulo << nulo;
        // The confirmation comes first and the missing clearing types are reported after it, hence
        // two messages and a single answer.
        QTest::newRow("rule without clearing types")
            << 5 << "regraSemTipos" << L{MsgButton::Yes} << "" << QStringList{kConfirma, kSemTipos}
            << QStringList{av, at} << QList<int>{} << nulo << nulo;
        // The alert dates from 09:00 and non-conformity 500 from 09:30, so it satisfies the rule:
        // it is linked and the kEscolha question is not asked.
        QTest::newRow("later NC found and linked")
            << 5 << "ncPosterior" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << QVariant(500) << nulo;
        QTest::newRow("earlier NC not counted, cancel")
            << 5 << "ncAnterior" << L{MsgButton::Yes, MsgButton::Cancel} << ""
            << QStringList{kConfirma, kEscolha} << QStringList{av, at} << QList<int>{} << nulo
            << nulo;
        // Together with the next row this pins a strict comparison: 09:00:00 against an alert of
        // 09:00:00 does not count, 09:00:01 does.
        QTest::newRow("NC at the alert's second not counted, cancel")
            << 5 << "ncMesmoSegundo" << L{MsgButton::Yes, MsgButton::Cancel} << ""
            << QStringList{kConfirma, kEscolha} << QStringList{av, at} << QList<int>{} << nulo
            << nulo;
        QTest::newRow("NC a second after the alert linked")
            << 5 << "ncSegundoDepois" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << QVariant(500) << nulo;
        // Three answers for three questions: the close, the choice, and the entry dialog's own
        // confirmation. The link of -1 is replaced by the new code in close(), as it is unknown
        // until the dialog has run.
        QTest::newRow("yes through the NC flow")
            << 5 << "" << L{MsgButton::Yes, MsgButton::Yes, MsgButton::Yes} << "nc"
            << QStringList{kConfirma, kEscolha, kInclusao} << QStringList{av, at, "Atenção"}
            << QList<int>{1} << QVariant(-1) << nulo;
        // The script picks the first entry of the combo; 3 is the code that entry is expected to
        // store.
        QTest::newRow("no and a justification")
            << 5 << "" << L{MsgButton::Yes, MsgButton::No} << "just"
            << QStringList{kConfirma, kEscolha} << QStringList{av, at} << QList<int>{1} << nulo
            << QVariant(3);
        // Cancelling the justification ends the close without a further message, unlike the next
        // row, where cancelling the entry dialog brings up kNaoObtido.
        QTest::newRow("no and the justification cancelled")
            << 5 << "" << L{MsgButton::Yes, MsgButton::No} << "justCancela"
            << QStringList{kConfirma, kEscolha} << QStringList{av, at} << QList<int>{} << nulo
            << nulo;
        QTest::newRow("yes and the NC dialog cancelled: neither obtained")
            << 5 << "" << L{MsgButton::Yes, MsgButton::Yes} << "ncCancela"
            << QStringList{kConfirma, kEscolha, kNaoObtido} << QStringList{av, at, at}
            << QList<int>{} << nulo << nulo;
        QTest::newRow("1310 without security level")
            << 1310 << "" << L{MsgButton::Yes} << "" << QStringList{kConfirma, kNivel}
            << QStringList{av, at} << QList<int>{} << nulo << nulo;
        QTest::newRow("1310 with security level")
            << 1310 << "nivelSeg" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{1} << nulo << nulo;
        // With several alerts selected the one that requires a non-conformity is left out without
        // a message, even though a later one exists that would satisfy the rule if it were closed
        // alone. Only alert 2 is closed.
        QTest::newRow("two selected, one requires an NC")
            << 5 << "dois,ncPosterior" << L{MsgButton::Yes} << "" << QStringList{kConfirma}
            << QStringList{av} << QList<int>{2} << nulo << nulo;
        // Closing one type-2 alert also closes the other pending ones, 6 and 7, although they are
        // not selected.
        QTest::newRow("type 2 closes its list")
            << 2 << "tipo2" << L{MsgButton::Yes} << "" << QStringList{kConfirma} << QStringList{av}
            << QList<int>{1, 6, 7} << nulo << nulo;
    }
    void close() {
        QFETCH(int, tipo);
        QFETCH(QString, preparo);
        QFETCH(QList<MsgButton>, respostas);
        QFETCH(QString, dialogo);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, legendas);
        QFETCH(QList<int>, baixados);
        QFETCH(QVariant, link);
        QFETCH(QVariant, justificativa);
        NConfFixture f;
        // Skipping empty parts makes an empty preparo an empty list, so none of the branches below
        // applies.
        const QStringList p = preparo.split(u',', Qt::SkipEmptyParts);
        // Alert 1 is present in all rows but "vazia". For "baixado" it is already closed by
        // operator 8 ten minutes ago, which keeps it apart from closes made by this test as
        // operator 7.
        if (!p.contains("vazia"))
            f.alerta(1, p.contains("semViagem") ? 0 : 11, tipo,
                     p.contains("baixado") ? QVariant(10) : QVariant(0),
                     p.contains("baixado") ? QVariantHash{{"dtBaixa", antes(10)}, {"cdOpBaixa", 8}}
                                           : QVariantHash{});
        if (p.contains("dois"))
            f.alerta(2, 11, 3, 0, {{"dtnconf", antes(120)}});
        if (p.contains("tipo2")) {
            f.alerta(6, 11, 2, 0, {{"dtnconf", antes(120)}});
            // The null state is deliberate input: a type-2 alert whose flSituacao was never set
            // must be closed along with those at 0.
            f.alerta(7, 11, 2, QVariant(), {{"dtnconf", antes(180)}});
        }
        // Group 1 is the group the rule must match for the logged-in operator, and the restriction
        // is set for the very type under test.
        if (p.contains("permiteBaixar"))
            f.db.exec("INSERT INTO NConfPermiteBaixar (cdGrupoUsuario, cdtpnconf) VALUES (1, :t)",
                      {{"t", tipo}});
        if (p.contains("acao"))
            f.acao(1, antes(30), "VERIFICADO");
        if (p.contains("viagemNova"))
            f.db.exec("UPDATE VIAGEM SET flSituacao = 0 WHERE cdViag = 11");
        if (p.contains("viagemSemSituacao"))
            f.db.exec("UPDATE VIAGEM SET flSituacao = NULL WHERE cdViag = 11");
        if (p.contains("regraSemTipos"))
            f.db.exec("DELETE FROM CliNConfAnulaAlerta");
        if (p.contains("ncPosterior"))
            f.nconf(500, 160, antes(30));
        if (p.contains("ncAnterior"))
            f.nconf(500, 160, antes(90));
        // the alert is an hour old
        if (p.contains("ncMesmoSegundo"))
            f.nconf(500, 160, antes(60));
        if (p.contains("ncSegundoDepois"))
            f.nconf(500, 160, antes(60).addSecs(1));
        if (p.contains("nivelSeg"))
            f.db.exec("UPDATE VEICULO SET nrNivelSeg = 'N1' WHERE cdVeic = 31");

        // Opened only after all the preparation above, because the list is read on opening.
        const Janela w = abre(f);
        // A closed alert is not in the default list. Ticking the box and searching again brings it
        // in, so that it can be the current alert.
        if (p.contains("baixado")) {
            w->ckBaixados->click();
            w->pbPesquisa->click();
        }
        if (p.contains("dois"))
            w->grdNConf->selectRows({0, 1});
        // The scripts must be queued before the close is triggered: the dialogs open and finish
        // inside that one call.
        if (dialogo == "nc")
            scriptEntraNConf(f);
        else if (dialogo == "ncCancela")
            scriptCancela(f);
        else if (dialogo.startsWith("just"))
            f.modal.expect([dialogo](QDialog& d) {
                auto& j = static_cast<TfrmNConfAlertaJust&>(d);
                if (dialogo == "justCancela")
                    return int(QDialog::Rejected);
                j.cbJustificativa->setCurrentIndex(0);
                j.btnJustificar->click();
                return j.result();
            });
        // Drops whatever boxes were recorded while opening and searching, so that the comparisons
        // below see the close alone.
        f.caixas.clear();
        for (MsgButton r : respostas)
            f.caixas.answer(r);
        w->acBaixarAlertaClick();

        QCOMPARE(f.caixas.texts(), mensagens);
        // Captions are collected separately so that a wrong caption fails on its own and is not
        // mixed up with a wrong text.
        QStringList vistas;
        for (const auto& c : f.caixas.shown())
            vistas << c.caption;
        QCOMPARE(vistas, legendas);
        // the two questions of the close, with the buttons they offer and the one Enter presses
        for (const auto& c : f.caixas.shown()) {
            if (c.text == kConfirma) {
                QCOMPARE(c.buttons, MsgButton::Yes | MsgButton::No);
                QCOMPARE(c.defaultButton, MsgButton::No);
            } else if (c.text == kEscolha) {
                QCOMPARE(c.buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
                QCOMPARE(c.defaultButton, MsgButton::Cancel);
            }
        }
        // Fails if a dialog opened that the row did not script, for instance the entry dialog
        // where only a question was expected.
        QCOMPARE(f.modal.unexpected(), QStringList{});
        QList<int> porMim;
        // Counts only closes by operator 7 stamped with the test clock. The alert prepared as
        // closed by operator 8 is therefore left out, and the "already closed" rows expect an
        // empty list.
        for (const QVariantList& r :
             f.db.rows("SELECT cdNConf FROM NConf WHERE flSituacao = 10 AND cdOpBaixa = 7 AND "
                       "dtBaixa = :d ORDER BY cdNConf",
                       {{"d", kAgora}}))
            porMim << r.value(0).toInt();
        QCOMPARE(porMim, baixados);
        for (int codigo : baixados) {
            QCOMPARE(f.db.value("SELECT dtAlter FROM NConf WHERE cdNConf = :n", {{"n", codigo}})
                         .toDateTime(),
                     kAgora);
            const QVariantList r = f.db.rows(
                                           "SELECT cdNConfAlerta, cdJustificaNConfAlerta FROM "
                                           "NConf WHERE cdNConf = :n",
                                           {{"n", codigo}})
                                       .value(0);
            // Link and justification are expected on alert 1 alone; other alerts closed with it
            // must have both columns null.
            QVariant esperado = codigo == 1 ? link : QVariant();
            if (esperado == QVariant(-1))
                esperado = novaNConf(f);
            // Nulls become an invalid QVariant and numbers an int, since the type the database
            // driver returns could make equal values compare as different.
            QCOMPARE(r.value(0).isNull() ? QVariant() : QVariant(r.value(0).toInt()), esperado);
            QCOMPARE(r.value(1).isNull() ? QVariant() : QVariant(r.value(1).toInt()),
                     codigo == 1 ? justificativa : QVariant());
        }
        // nothing of the flow outlives it
        QCOMPARE(w->EstadoDaBaixa().origem, 0);
        // The flow keeps its state in the window between steps. A leftover value would affect the
        // next close, so it must be back at its defaults however this one ended.
        QVERIFY(w->EstadoDaBaixa().baixaPermitida);
        QVERIFY(!w->EstadoDaBaixa().pulaConfirmacao);
        // After a close that wrote something the selection must be gone; when nothing was closed
        // this passes whatever is selected.
        QVERIFY(w->grdNConf->selectedRows().isEmpty() || baixados.isEmpty());
    }

    // "&N.Confs." for an alert the customer requires nothing for: the entry dialog in the
    // general mode, the action of type 24 with the description, the link; the alert stays open.
    void nconfWithoutRequirement() {
        NConfFixture f;
        // Type 3 is the type used here as one the customer has no rule for; the tests with a
        // requirement use type 5.
        f.alerta(1, 11, 3, 0);
        const Janela w = abre(f);
        QStringList classes;
        // Capturing by reference works because the dialog runs inside the click below, while
        // classes is still alive.
        f.modal.expect([&](QDialog& d) {
            auto& inc = static_cast<TfrmNConfViagInc&>(d);
            inc.show();
            for (int i = 0; i < inc.cbClasse->count(); ++i)
                classes << inc.cbClasse->itemText(i);
            inc.cbTipo->setCurrentIndex(inc.cbTipo->findText("CARGA AVARIADA"));
            inc.pbConfirma->click();
            return inc.result();
        });
        // The expected text given with the answer ties it to the inclusion question, not just to
        // whichever box comes first.
        f.caixas.answer(MsgButton::Yes, kInclusao);
        w->btnInclNConf->click();
        // Without a requirement all four classes are offered, in this order; with one, the list
        // shrinks to a single class.
        QCOMPARE(classes, (QStringList{"Eventos GP", "INTERNA", "PROCEDIMENTO", "QUALIDADE"}));
        const int nova = novaNConf(f);
        // Alert 1 sits in the same table and 0 stands for no row found, so a real new
        // non-conformity has a code above 1.
        QVERIFY(nova > 1);
        QCOMPARE(f.db.rows("SELECT cdTpAcao, dsAcao, CdOp FROM NConfAcao WHERE cdNConf = 1"),
                 (QList<QVariantList>{{24, "Carga avariada no destino", 7}}));
        // Here the link is written at once. For an alert with a requirement it stays null until
        // the alert is closed.
        QCOMPARE(f.db.value("SELECT cdNConfAlerta FROM NConf WHERE cdNConf = 1").toInt(), nova);
        QVERIFY(f.baixados().isEmpty());
        QCOMPARE(f.emails(), 1);
        QVERIFY(w->FlAlterou);
        QVERIFY(w->btnInclNConf->isEnabled());
    }

    // For an alert the customer requires a non-conformity for: only the clearing type is
    // offered, the close checks run but write nothing; a later close finds that NC and closes
    // the alert without asking for one again.
    void nconfWithRequirementThenClose() {
        NConfFixture f;
        f.alerta(1, 11, 5, 0);
        const Janela w = abre(f);
        QStringList classes, tipos;
        f.modal.expect([&](QDialog& d) {
            auto& inc = static_cast<TfrmNConfViagInc&>(d);
            inc.show();
            for (int i = 0; i < inc.cbClasse->count(); ++i)
                classes << inc.cbClasse->itemText(i);
            for (int i = 0; i < inc.cbTipo->count(); ++i)
                tipos << inc.cbTipo->itemText(i);
            // Neither class nor type is set first: confirming straight away shows that the only
            // clearing type was already selected.
            inc.pbConfirma->click();
            return inc.result();
        });
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, kInclusao);
        w->btnInclNConf->click();
        QCOMPARE(classes, QStringList{"QUALIDADE"});
        QCOMPARE(tipos, QStringList{"CARGA AVARIADA"});
        // Only the inclusion question appears. The close checks run within this flow, but they
        // must not ask for a close.
        QCOMPARE(f.caixas.texts(), QStringList{kInclusao});
        const int nova = novaNConf(f);
        QVERIFY(nova > 1);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConfAcao WHERE cdNConf = 1 AND cdTpAcao = 24")
                     .toInt(),
                 1);
        QVERIFY(f.baixados().isEmpty());
        // The link is left for the close to write, so at this point the new non-conformity exists
        // but is not yet attached to the alert.
        QVERIFY(f.db.value("SELECT cdNConfAlerta FROM NConf WHERE cdNConf = 1").isNull());
        QCOMPARE(w->EstadoDaBaixa().origem, 0);
        QVERIFY(w->EstadoDaBaixa().baixaPermitida);

        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, kConfirma);
        w->pbBaixa->click();
        // The confirmation alone: the choice question does not return, because the non-conformity
        // entered above is later than the alert.
        QCOMPARE(f.caixas.texts(), QStringList{kConfirma});
        QCOMPARE(f.baixados(), QList<int>{1});
        QCOMPARE(f.db.value("SELECT cdNConfAlerta FROM NConf WHERE cdNConf = 1").toInt(), nova);
    }

    // A "&N.Confs." flow left without an NC on an alert that requires one does not keep later
    // closes from writing.
    void interruptedNConfFlowThenClose() {
        NConfFixture f;
        // Alert 1 requires a non-conformity and alert 2 does not. The flow is broken off on the
        // first and the close is then made on the second.
        f.alerta(1, 11, 5, 0);
        f.alerta(2, 11, 3, 0, {{"dtnconf", antes(120)}});
        const Janela w = abre(f);
        scriptCancela(f);
        w->btnInclNConf->click();
        // The newest alert comes first, so record 2 is alert 2, raised 120 minutes ago against 60
        // for alert 1.
        w->QueryNConf->setRecNo(2);
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, kConfirma);
        w->pbBaixa->click();
        // If the cancelled flow had left the close forbidden in the window's state, this list
        // would be empty.
        QCOMPARE(f.baixados(), QList<int>{2});
        QVERIFY(w->FlAlterou);
    }

    // The reschedule's checks against the reference: the expiry date, or the server time.
    // nova: minutes after the reference.
    void reschedule_data() {
        QTest::addColumn<QVariant>("expira");  // minutes from now; null: none
        QTest::addColumn<bool>("proibido");
        QTest::addColumn<int>("nova");
        QTest::addColumn<QList<MsgButton>>("respostas");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("reagendado");
        using L = QList<MsgButton>;
        // One day in minutes, 1440, the unit of the nova column; the limits tested are therefore
        // 1440 and 10080.
        constexpr int dia = 24 * 60;
        QTest::newRow("no permission")
            << QVariant(60) << true << 60 << L{} << QStringList{kSemPermissao} << false;
        // The limit is inclusive: exactly 1440 minutes after the reference passes without a
        // question, 1441 asks.
        QTest::newRow("24 hours asks nothing")
            << QVariant(60) << false << dia << L{} << QStringList{} << true;
        QTest::newRow("one minute more asks, yes")
            << QVariant(60) << false << dia + 1 << L{MsgButton::Yes} << QStringList{kMais24}
            << true;
        QTest::newRow("one minute more asks, no")
            << QVariant(60) << false << dia + 1 << L{MsgButton::No} << QStringList{kMais24}
            << false;
        QTest::newRow("7 days asks") << QVariant(60) << false << 7 * dia << L{MsgButton::Yes}
                                     << QStringList{kMais24} << true;
        // Past seven days the date is refused outright; the 24-hour question is not asked first.
        // The count starts at the expiry: with an expiry of 11:00, 11:00 a week later is still
        // accepted and 11:01 is not.
        QTest::newRow("7 days and a minute refused")
            << QVariant(60) << false << 7 * dia + 1 << L{} << QStringList{kSeteDias} << false;
        QTest::newRow("no expiry: from the server time")
            << QVariant() << false << dia << L{} << QStringList{} << true;
    }
    void reschedule() {
        QFETCH(QVariant, expira);
        QFETCH(bool, proibido);
        QFETCH(int, nova);
        QFETCH(QList<MsgButton>, respostas);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, reagendado);
        NConfFixture f;
        // The expiry is the reference when there is one, otherwise the server time. An expira of
        // 60 gives 11:00.
        const QDateTime referencia = expira.isNull() ? kAgora : kAgora.addSecs(60 * expira.toInt());
        f.alerta(1, 11, 1310, 0,
                 {{"dtExpir", expira.isNull() ? QVariant() : QVariant(referencia)}});
        // As with the close, a row in this table for the group and type forbids the action.
        if (proibido)
            f.db.exec(
                "INSERT INTO nConfPermiteReagendar (cdGrupoUsuario, cdtpnconf) VALUES (1, "
                "1310)");
        const Janela w = abre(f);
        const QDateTime data = referencia.addSecs(60 * nova);
        QDateTime preposta;
        // Without permission no dialog may open, so none is scripted.
        if (!proibido)
            f.modal.expect([&](QDialog& d) {
                auto& r = static_cast<TfrmReagAlerta&>(d);
                // Read before it is overwritten: the date the dialog proposes has to be the
                // reference itself, which is checked after the click.
                preposta = r.edData->dateTime();
                r.edData->setDateTime(data);
                return int(QDialog::Accepted);
            });
        f.caixas.clear();
        // Checks the whole question box, including that Enter declines, since No is the default
        // button.
        for (MsgButton r : respostas)
            f.caixas.answer(r, test::ExpectedBox{.text = kMais24,
                                                 .caption = QStringLiteral("Atenção!"),
                                                 .buttons = MsgButton::Yes | MsgButton::No,
                                                 .defaultButton = MsgButton::No});
        w->pbReagendamento->click();
        QCOMPARE(f.caixas.texts(), mensagens);
        if (mensagens == QStringList{kSeteDias})
            QCOMPARE(f.caixas.shown().first().icon, MsgIcon::Information);
        if (!proibido)
            QCOMPARE(preposta, referencia);
        const QVariantList alerta =
            f.db.rows("SELECT flSituacao, dtExpir FROM NConf WHERE cdNConf = 1").value(0);
        // State 7 marks a rescheduled alert. After a refusal both the state and the expiry must be
        // exactly as inserted.
        QCOMPARE(alerta.value(0).toInt(), reagendado ? 7 : 0);
        QCOMPARE(alerta.value(1).toDateTime(), reagendado        ? data
                                               : expira.isNull() ? QDateTime()
                                                                 : referencia);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MonitEvento").toInt(), reagendado ? 1 : 0);
        QCOMPARE(w->FlAlterou, reagendado);
    }

    // What a reschedule writes: the event 3059 with the trip and the server time, the action in
    // capitals, and for a type-2 alert the system raised, every pending type-2 alert.
    void rescheduleWrites() {
        NConfFixture f;
        f.alerta(1, 11, 2, 0);
        // State 6 keeps this alert out of the window's list, as the check below shows, yet it is
        // still pending and must be rescheduled with alert 1.
        f.alerta(6, 11, 2, 6, {{"dtnconf", antes(120)}});
        f.alerta(8, 11, 3, 0, {{"dtnconf", antes(150)}});
        const Janela w = abre(f);
        QCOMPARE(test::AlertasFixture::listados(*w), (QList<int>{1, 8}));
        const QDateTime nova = kAgora.addSecs(3 * 3600);
        f.modal.expect([&](QDialog& d) {
            static_cast<TfrmReagAlerta&>(d).edData->setDateTime(nova);
            return int(QDialog::Accepted);
        });
        w->pbReagendamento->click();
        // Alerts 1 and 6 get the new date; alert 8 does not, being of type 3.
        QCOMPARE(f.db.rows("SELECT cdNConf FROM NConf WHERE flSituacao = 7 AND dtExpir = :d ORDER "
                           "BY cdNConf",
                           {{"d", nova}}),
                 (QList<QVariantList>{{1}, {6}}));
        // Two alerts change but a single event is written, for the alert the operator acted on.
        QCOMPARE(f.db.rows("SELECT cdMonit, cdViag, cdEvento, dsDados, cdop, dtEvt FROM "
                           "MonitEvento"),
                 (QList<QVariantList>{{900, 11, 3059, "REAGENDAMENTO DE ALERTA", 7, kAgora}}));
        // The action too goes to alert 1 alone, with the new date written as day, month, year,
        // hour and minute.
        QCOMPARE(f.db.rows("SELECT cdNConf, dsAcao, CdOp, dtAcao FROM NConfAcao"),
                 (QList<QVariantList>{
                     {1, "ALERTA REAGENDADO PELO OPERADOR PARA 10/05/2024 13:00", 7, kAgora}}));
        KDV_COMPARE_ROWS(
            test::rows::NConfAcao, test::readRows(f.db, test::rows::NConfAcao),
            QStringList{"1|agora|agora|7|agora|ALERTA REAGENDADO PELO OPERADOR PARA 10/05/2024 "
                        "13:00|~"});
        QVERIFY(w->FlAlterou);
    }

    // A type-2 alert an operator entered is rescheduled alone; the other pending type-2 alerts
    // stay as they were.
    void rescheduleOfAnOperatorsTypeTwo() {
        NConfFixture f;
        // An operator in cdOpIncl is the one difference from the alert of the previous test, and
        // it decides whether the other type-2 alerts follow.
        f.alerta(1, 11, 2, 0, {{"cdOpIncl", 7}});
        f.alerta(6, 11, 2, 6, {{"dtnconf", antes(120)}});
        const Janela w = abre(f);
        const QDateTime nova = kAgora.addSecs(3 * 3600);
        f.modal.expect([&](QDialog& d) {
            static_cast<TfrmReagAlerta&>(d).edData->setDateTime(nova);
            return int(QDialog::Accepted);
        });
        w->pbReagendamento->click();
        QCOMPARE(f.db.rows("SELECT cdNConf, flSituacao FROM NConf ORDER BY cdNConf"),
                 (QList<QVariantList>{{1, 7}, {6, 6}}));
    }

    // Two operators on one alert: the other closes it first; ours writes nothing, says so and
    // refreshes the list, and the winner's operator and time stay.
    void twoWorkstations_data() {
        QTest::addColumn<QString>("acao");
        QTest::newRow("close the current alert") << "baixa";
        QTest::newRow("close two selected") << "selecao";
        QTest::newRow("reschedule") << "reagenda";
    }
    void twoWorkstations() {
        QFETCH(QString, acao);
        NConfFixture f;
        f.alerta(1, 11, 3, 0);
        f.alerta(2, 11, 3, 0, {{"dtnconf", antes(120)}});
        const Janela w = abre(f);
        // Writes to the same database behind the window's back. It must come after the window is
        // opened, so that the list still shows alert 1 as open when our action starts.
        test::SecondWorkstation outra(f.db);
        outra.exec(
            "UPDATE NCONF SET FLSITUACAO = 10, CDOPBAIXA = 8, DTBAIXA = :d WHERE CDNCONF = "
            "1",
            {{"d", antes(1)}});
        f.caixas.clear();
        if (acao == "reagenda") {
            f.modal.expect([](QDialog& d) {
                static_cast<TfrmReagAlerta&>(d).edData->setDateTime(kAgora.addSecs(3600));
                return int(QDialog::Accepted);
            });
        } else {
            f.caixas.answer(MsgButton::Yes, kConfirma);
            // Selects the alert already closed elsewhere together with one still open.
            if (acao == "selecao")
                w->grdNConf->selectRows({0, 1});
        }
        (acao == "reagenda" ? w->pbReagendamento : w->pbBaixa)->click();
        // Only the last box matters here, because the close asks its confirmation first while the
        // reschedule does not.
        QCOMPARE(f.caixas.texts().last(), kJaBaixado);
        QCOMPARE(f.db.rows("SELECT cdNConf, flSituacao, cdOpBaixa, dtBaixa FROM NConf WHERE "
                           "cdNConf = 1"),
                 (QList<QVariantList>{{1, 10, 8, antes(1)}}));
        // Alert 2 must remain untouched in all three cases. For two selected alerts this means all
        // or nothing: one alert lost to the other workstation stops the whole close.
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf WHERE flSituacao = 0 AND dtExpir IS NULL "
                            "AND dtBaixa IS NULL")
                     .toInt(),
                 1);
        QVERIFY(f.db.value("SELECT dtExpir FROM NConf WHERE cdNConf = 1").isNull());
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MonitEvento").toInt(), 0);
        // Alert 1 has left the list, which shows that the window read the database again after the
        // failed action.
        QCOMPARE(test::AlertasFixture::listados(*w), QList<int>{2});
    }
};

// Creates the application object the widgets need and runs the slots. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestBaixa)
#include "tst_baixa.moc"
