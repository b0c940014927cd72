// The position-rate window: both answers of the question before the command goes, and its
// interval and duration checks failing together, each leaving the focus on its own field.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "tests/support/Varreduras.h"
#include "tests/trips/PosicaoPorMinuto.h"
#include "trips/UConsViag.h"  // the fixture frees the consult it may open

using namespace kdv;
using ui::MsgButton;

class TestMonitoracaoRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ViagensFixture> f_;
    std::unique_ptr<TfrmMonitPPM> w_;

    // Tracking company 211, which does not take the change: a confirmed one is recorded on the
    // monitoring. Interval 10 and duration 01:00 typed, the focus on "&Cancela".
    void abre() {
        w_.reset();
        f_.reset();
        f_ = std::make_unique<test::ViagensFixture>();
        test::unidade(*f_, 211);
        w_ = test::janelaPPM(211);
        w_->Inicializa();
        w_->show();
        w_->dfIntervOper->setText(QStringLiteral("10"));
        w_->dfDuraOper->setText(QStringLiteral("01:00"));
        w_->bbtCancela->setFocus();
    }
    QStringList monitoracao() const {
        const QVariantList l = f_->db
                                   .rows(
                                       "SELECT vlIntervMonitOper, vlDuracaoPedPos FROM "
                                       "MONITORACAO")
                                   .value(0);
        QStringList r;
        for (const QVariant& v : l)
            r << (v.isNull() ? QStringLiteral("~") : v.toString());
        return r;
    }
    int notas() const { return f_->db.value("SELECT COUNT(*) FROM MONITCHECKPOINT").toInt(); }
    void confereCaixas() {
        QCOMPARE(f_->caixas.unexpected(), QStringList());
        QCOMPARE(f_->caixas.pending(), 0);
    }

private slots:
    void cleanup() {
        w_.reset();
        f_.reset();
    }

    // Yes records the operator's interval and duration with a note and closes; No leaves the
    // window open with nothing recorded.
    void sendQuestion() {
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Confirma envio do comando para o veículo?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara = [&] { abre(); },
             .passo = [&] { w_->bbtConfirma->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(monitoracao(), (QStringList{"10", "60"}));
                  QCOMPARE(notas(), 1);
                  QCOMPARE(w_->VLIntervMonitOper, 10);
                  QVERIFY(!w_->isVisible());
                  confereCaixas();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(monitoracao(), (QStringList{"~", "~"}));
                  QCOMPARE(notas(), 0);
                  QCOMPARE(w_->VLIntervMonitOper, 0);
                  QVERIFY(w_->isVisible());
                  confereCaixas();
              }}});
    }

    // No duration typed: Yes takes none and goes on to the command's question; No goes back to
    // the duration field and asks nothing more.
    void durationQuestion() {
        const QString envio = QStringLiteral("Confirma envio do comando para o veículo?");
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Não foi informada a duração, será gravado nula a "
                                              "informação no sistema, deseja continuar?"),
                       .caption = QStringLiteral("Confirmação"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara =
                 [&] {
                     abre();
                     w_->dfDuraOper->clear();
                 },
             .passo = [&] { w_->bbtConfirma->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(f_->caixas.texts(), QStringList{envio});
                  QCOMPARE(w_->dfDuraOper->text().remove(u':').trimmed(), QStringLiteral("0"));
                  confereCaixas();
              },
              [&] { f_->caixas.answer(MsgButton::No, envio); }},
             {MsgButton::No, [&] {
                  QCOMPARE(f_->caixas.texts(), QStringList());
                  QCOMPARE(w_->focusWidget(), w_->dfDuraOper);
                  QVERIFY(w_->isVisible());
                  confereCaixas();
              }}});
    }

    // The interval is checked before the duration; each message focuses its own field. Every
    // interval message is paired with one of the duration's.
    void checksTogether_data() {
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("mensagemIntervalo");
        QTest::addColumn<QString>("duracao");
        QTest::addColumn<QString>("mensagemDuracao");
        QTest::newRow("above 60, 24 hours")
            << "61"
            << "Valor Inválido (Maior do que 60)"
            << "24:00"
            << "Hora informada deve estar entre 0 e 23. Por favor, informe novamente.";
        QTest::newRow("below 0, 60 minutes")
            << "-1"
            << "Valor Inválido (Menor do que 0)"
            << "01:60"
            << "Minutos informados devem estar entre 0 e 59. Por favor, informe novamente.";
        QTest::newRow("not a number, unreadable")
            << "1x"
            << "Intervalo Inválido"
            << "1"
            << "Duração informada não é válida, preencha o campo corretamente";
    }
    void checksTogether() {
        QFETCH(QString, intervalo);
        QFETCH(QString, mensagemIntervalo);
        QFETCH(QString, duracao);
        QFETCH(QString, mensagemDuracao);
        test::checagensEmPares(
            {.prepara = [&] { abre(); },
             .salva = [&] { w_->bbtConfirma->click(); },
             .focado = [&] { return w_->focusWidget(); },
             .nadaGravado =
                 [&] {
                     QVERIFY(w_->isVisible());
                     QCOMPARE(monitoracao(), (QStringList{"~", "~"}));
                     QCOMPARE(notas(), 0);
                     QCOMPARE(f_->db.value("SELECT COUNT(*) FROM CMDVEIC").toInt(), 0);
                     confereCaixas();
                 }},
            {{mensagemIntervalo, [&] { w_->dfIntervOper->setText(intervalo); },
              [&] { return w_->dfIntervOper; }},
             {mensagemDuracao, [&] { w_->dfDuraOper->setText(duracao); },
              [&] { return w_->dfDuraOper; }}});
    }
};

QTEST_MAIN(TestMonitoracaoRespostas)
#include "tst_monitoracao_respostas.moc"
