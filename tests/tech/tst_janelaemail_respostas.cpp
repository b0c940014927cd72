// The blocking command of the e-mail command windows: every answer of the moving-vehicle question,
// each on a fresh bench (Yes mails the command and blocks the vehicle; No mails nothing, notes
// nothing and leaves the window open), and its checks two at a time. (Opened without a trip,
// they never ask about a driving-hours release.)

#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"
#include "tests/tech/BancadaEmail.h"

using namespace kdv;
using kdv::test::Pergunta;
using kdv::ui::MsgButton;
using Bancada = kdv::test::BancadaEmail;

// Both tests run once for TRM and once for GuardianCar, and keep their bench in a std::optional
// that the prepare step rebuilds and the closing step destroys. That way no rights, mail or block
// left by one run can colour the next.
class TestJanelaEmailRespostas : public QObject {
    Q_OBJECT

private slots:
    void movimento_data() {
        QTest::addColumn<bool>("trm");
        QTest::newRow("TRM") << true;
        QTest::newRow("GuardianCar") << false;
    }
    void movimento() {
        QFETCH(bool, trm);
        // The flag trm fixes four things that must agree: the cdMonit (10 or 20), the command's
        // name, the .cfg file it is written to and its Comando1 code. Change one and the others
        // have to follow.
        const int cdMonit = trm ? 10 : 20;
        const QString nome =
            trm ? QStringLiteral("CORTAR COMBUSTIVEL") : QStringLiteral("BLOQUEIA VEICULO");
        // The default button is part of the expectation, so the test also fails if the question
        // starts to preselect Yes, the answer that blocks the vehicle.
        const test::ExpectedBox movimento{.text = test::perguntaEnvio(u'M'),
                                          .icon = ui::MsgIcon::Question,
                                          .caption = QStringLiteral("Confirmação"),
                                          .buttons = MsgButton::Yes | MsgButton::No,
                                          .defaultButton = MsgButton::No};
        // Declared outside the Pergunta because its steps and the checks further down all reach
        // the same bench by reference; the two flags carry what was seen in the window out to
        // those checks.
        std::optional<Bancada> b;
        bool aberta = false;
        bool habilitado = false;
        Pergunta p{
            .caixa = movimento,
            .prepara =
                [&] {
                    // The old bench is destroyed before the next one is built, so two benches
                    // never exist at once.
                    b.reset();
                    b.emplace();
                    // The right is granted after the bench is built and before the window opens.
                    // Without it the operator would get the refusal tested in bloqueioEmPares
                    // instead of the question.
                    ListaDireitosAcesso() = {"300006002"};
                    // The file offers a single command, whose Descricao1 must equal nome, because
                    // escolheEEnvia is given that same text to pick it.
                    Bancada::escreve(
                        trm ? b->pastaTrm() + QStringLiteral("/00012345.cfg")
                            : b->pastaGc() + QStringLiteral("/00007002.cfg"),
                        {QStringLiteral("[COMANDOS]"), QStringLiteral("Descricao1=") + nome,
                         trm ? QStringLiteral("Comando1=<6>") : QStringLiteral("Comando1=<B1>")});
                },
            .passo =
                [&] {
                    // Cleared on each answer, or a value left by the previous answer could pass
                    // for this one.
                    aberta = habilitado = false;
                    b->abre(trm, [&](tech::TfrmMonitEnviaCmdEmail& j) {
                        Bancada::escolheEEnvia(j, nome);
                        // Both flags are read before the Cancel click below, so they describe the
                        // window as the answer left it.
                        aberta = j.isVisible();
                        habilitado = j.pbOk->isEnabled();
                        // After No the window is still open and has to be dismissed here; after
                        // Yes it has already closed and there is nothing to click.
                        if (aberta)
                            QTest::mouseClick(j.pbCancela, Qt::LeftButton);
                    });
                },
            .encerra = [&] { b.reset(); }};
        // A failing QCOMPARE returns from this lambda and not from its caller: the failure is
        // recorded, and the checks after the semSobras() call still run.
        const auto semSobras = [&] {
            QCOMPARE(b->caixas.unexpected(), QStringList());
            QCOMPARE(b->caixas.pending(), 0);
        };
        // Each answer is paired with the checks to run after it. The block state reads "1|data"
        // once the command went through and "~|~" when it was left untouched.
        kdv::test::cadaResposta(p, {{MsgButton::Yes,
                                     [&] {
                                         semSobras();
                                         QVERIFY(!aberta);
                                         QCOMPARE(b->servidor.recebidas().size(), 1);
                                         QCOMPARE(b->bloqueio(cdMonit), QStringLiteral("1|data"));
                                     }},
                                    {MsgButton::No, [&] {
                                         semSobras();
                                         QVERIFY(aberta);
                                         // TRM checks after disabling the send button, GuardianCar
                                         // before.
                                         QCOMPARE(habilitado, !trm);
                                         // The inbox and the queue are checked separately, so a
                                         // command that was queued but not yet delivered would
                                         // also be caught.
                                         QVERIFY(b->servidor.recebidas().isEmpty());
                                         QVERIFY(b->fila().isEmpty());
                                         QCOMPARE(b->bloqueio(cdMonit), QStringLiteral("~|~"));
                                         QCOMPARE(b->base.monitoringNotes(), QStringList());
                                     }}});
    }

    // The blocking checks two at a time, on a vehicle standing still with the operator holding
    // the moving-vehicle right: the earlier one speaks alone (the moving-vehicle question left at
    // its default, No), nothing is mailed, noted or blocked.
    void bloqueioEmPares_data() {
        QTest::addColumn<bool>("trm");
        QTest::newRow("TRM") << true;
        QTest::newRow("GuardianCar") << false;
    }
    void bloqueioEmPares() {
        QFETCH(bool, trm);
        const int cdMonit = trm ? 10 : 20;
        const QString nome =
            trm ? QStringLiteral("CORTAR COMBUSTIVEL") : QStringLiteral("BLOQUEIA VEICULO");
        std::optional<Bancada> b;
        // Returns a step to run later. The SQL is captured by value, since the argument is a
        // temporary that is gone by then; the bench is captured by reference, since it does not
        // exist yet here and is replaced between runs.
        const auto exec = [&b](const QString& sql) { return [&b, sql] { b->base.exec(sql); }; };
        // The prepared state passes all three checks, and each quebra spoils one: it clears the
        // rights, sets the vehicle moving (speed 62 after 58, flag 'M'), or adds a message
        // received 2 minutes ago, inside the 5 minutes named by the refusal. The list follows the
        // order in which the checks speak, so a new check has to go in at its own place.
        test::checagensEmPares(
            test::Cadeia{.prepara =
                             [&] {
                                 b.reset();
                                 b.emplace();
                                 // The standstill is set up first so that the moving-vehicle
                                 // question can come only from the quebra that updates
                                 // MONITORACAO.
                                 b->parado();
                                 ListaDireitosAcesso() = {"300006002"};
                                 Bancada::escreve(
                                     trm ? b->pastaTrm() + QStringLiteral("/00012345.cfg")
                                         : b->pastaGc() + QStringLiteral("/00007002.cfg"),
                                     {QStringLiteral("[COMANDOS]"),
                                      QStringLiteral("Descricao1=") + nome,
                                      trm ? QStringLiteral("Comando1=<6>")
                                          : QStringLiteral("Comando1=<B1>")});
                             },
                         .salva =
                             [&] {
                                 b->abre(trm, [&](tech::TfrmMonitEnviaCmdEmail& j) {
                                     Bancada::escolheEEnvia(j, nome);
                                 });
                             },
                         .focado = [] { return QApplication::focusWidget(); },
                         .nadaGravado =
                             [&] {
                                 // This is where "speaks alone" is held: a second message behind
                                 // the expected one would turn up here as unexpected.
                                 QCOMPARE(b->caixas.unexpected(), QStringList());
                                 QVERIFY(b->servidor.recebidas().isEmpty());
                                 QCOMPARE(b->bloqueio(cdMonit), QStringLiteral("~|~"));
                                 QCOMPARE(b->base.monitoringNotes(), QStringList());
                             },
                         .encerra = [&] { b.reset(); }},
            {{.mensagem = QStringLiteral("Você não possui permissão para enviar esse comando com "
                                         "o veículo em movimento."),
              .quebra = [] { ListaDireitosAcesso().clear(); },
              .foco = {}},
             {.mensagem = test::perguntaEnvio(u'M'),
              .quebra = exec(QStringLiteral(
                  "UPDATE MONITORACAO SET vlUltPosLat = -23.56, vlUltPosLong = -46.64, "
                  "vlUltVelocTec = 62, vlVelocTecAnt = 58, flVeicMov = 'M'")),
              .foco = {}},
             {.mensagem = QStringLiteral("Este veículo reiniciou a viagem a menos de 5 minutos.  "
                                         "Comando de bloqueio não permitido!"),
              .quebra = exec(QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) "
                                            "VALUES (%1, 9, DATEADD(MINUTE, -2, GETDATE()))")
                                 .arg(cdMonit)),
              .foco = {}}});
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestJanelaEmailRespostas)
#include "tst_janelaemail_respostas.moc"
