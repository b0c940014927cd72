// Every answer of the moving-vehicle question of the e-mail command windows, each on a fresh
// bench: Yes mails the blocking command and blocks the vehicle; No mails nothing, notes nothing
// and leaves the window open. (Opened without a trip, they never ask about a driving-hours
// release.)

#include <QComboBox>
#include <QtTest>

#include "tests/support/Varreduras.h"
#include "tests/tech/BancadaComando.h"
#include "tests/tech/BancadaEmail.h"

using namespace kdv;
using kdv::test::Pergunta;
using kdv::ui::MsgButton;
using Bancada = kdv::test::BancadaEmail;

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
        const int cdMonit = trm ? 10 : 20;
        const QString nome =
            trm ? QStringLiteral("CORTAR COMBUSTIVEL") : QStringLiteral("BLOQUEIA VEICULO");
        const test::ExpectedBox movimento{.text = test::perguntaEnvio(u'M'),
                                          .icon = ui::MsgIcon::Question,
                                          .caption = QStringLiteral("Confirmação"),
                                          .buttons = MsgButton::Yes | MsgButton::No,
                                          .defaultButton = MsgButton::No};
        std::optional<Bancada> b;
        bool aberta = false;
        bool habilitado = false;
        Pergunta p{
            .caixa = movimento,
            .prepara =
                [&] {
                    b.reset();
                    b.emplace();
                    ListaDireitosAcesso() = {"300006002"};
                    Bancada::escreve(
                        trm ? b->pastaTrm() + QStringLiteral("/00012345.cfg")
                            : b->pastaGc() + QStringLiteral("/00007002.cfg"),
                        {QStringLiteral("[COMANDOS]"), QStringLiteral("Descricao1=") + nome,
                         trm ? QStringLiteral("Comando1=<6>") : QStringLiteral("Comando1=<B1>")});
                },
            .passo =
                [&] {
                    aberta = habilitado = false;
                    b->abre(trm, [&](tech::TfrmMonitEnviaCmdEmail& j) {
                        Bancada::escolheEEnvia(j, nome);
                        aberta = j.isVisible();
                        habilitado = j.pbOk->isEnabled();
                        if (aberta)
                            QTest::mouseClick(j.pbCancela, Qt::LeftButton);
                    });
                },
            .encerra = [&] { b.reset(); }};
        const auto semSobras = [&] {
            QCOMPARE(b->caixas.unexpected(), QStringList());
            QCOMPARE(b->caixas.pending(), 0);
        };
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
                                         QVERIFY(b->servidor.recebidas().isEmpty());
                                         QVERIFY(b->fila().isEmpty());
                                         QCOMPARE(b->bloqueio(cdMonit), QStringLiteral("~|~"));
                                         QCOMPARE(b->base.monitoringNotes(), QStringList());
                                     }}});
    }
};

QTEST_MAIN(TestJanelaEmailRespostas)
#include "tst_janelaemail_respostas.moc"
