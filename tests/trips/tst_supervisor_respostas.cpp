// The release window of the supervisor notices: both answers of the release question, and the
// kind of each notice by its code.

#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/Varreduras.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"  // the fixture frees the consult it may open
#include "trips/UMonitBaixaSuper.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using ui::MsgButton;

class TestSupervisorRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ViagensFixture> f_;
    std::unique_ptr<TfrmMonitBaixaSuper> w_;

    // Monitoring 9 handed to the supervisor with one notice (key 2) of the kind given, read
    // when lida; the release window open on it with every right.
    void abre(const QVariant& tipo, bool lida) {
        w_.reset();
        f_.reset();
        f_ = std::make_unique<test::ViagensFixture>();
        f_->db.exec(
            "INSERT INTO MONITORACAO (cdMonit, flSituacao, cdCli, flsupervisor) VALUES (9, 1, "
            "101, 1)");
        f_->insere("MONITHISTSUPER",
                   {{"cdmonitHistSuper", 2},
                    {"cdMonit", 9},
                    {"flMotivoSuper", 1},
                    {"dsMotivoSupervisor", "AVISO 2"},
                    {"flSupervisor", tipo},
                    {"flSituacao", lida ? 1 : 0},
                    {"dtIncl", QDateTime(QDate(2024, 5, 9), QTime(13, 0))},
                    {"cdOpIncl", 7},
                    {"dtLeitura",
                     lida ? QVariant(QDateTime(QDate(2024, 5, 9), QTime(14, 0))) : QVariant()},
                    {"cdOpLeitura", lida ? QVariant(8) : QVariant()}});
        ListaDireitosAcesso() = {"300013017", "300013018"};
        w_.reset(forms::Forms::create<TfrmMonitBaixaSuper>(nullptr));
        w_->CdMonit = 9;
        w_->Inicializa();
        QCOMPARE(w_->QuerySuper->rowCount(), 1);
    }
    void confereCaixas() {
        QCOMPARE(f_->caixas.unexpected(), QStringList());
        QCOMPARE(f_->caixas.pending(), 0);
    }

private slots:
    void initTestCase() { trips::registraJanelas(); }
    void cleanup() {
        w_.reset();
        f_.reset();
        ListaDireitosAcesso().clear();
    }

    // Yes releases the read notice, the monitoring's last open one, and clears its flag; No
    // leaves the notice open and the flag set.
    void releaseQuestion() {
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Confirma baixa desta ocorrência?"),
                       .caption = QStringLiteral("Atenção"),
                       .buttons = MsgButton::Yes | MsgButton::No},
             .prepara = [&] { abre(1, true); },
             .passo = [&] { w_->btnBaixar->click(); }},
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(f_->linhas(
                               "SELECT cdOpBaixa, CASE WHEN dtBaixa IS NULL THEN 0 ELSE 1 END FROM "
                               "MONITHISTSUPER"),
                           QStringList{"7|1"});
                  QCOMPARE(f_->db.value("SELECT flsupervisor FROM MONITORACAO").toInt(), 0);
                  QVERIFY(w_->FlAlterou);
                  QCOMPARE(w_->QuerySuper->rowCount(), 0);
                  confereCaixas();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(f_->linhas("SELECT cdOpBaixa, dtBaixa FROM MONITHISTSUPER", {}, "~"),
                           QStringList{"~|~"});
                  QCOMPARE(f_->db.value("SELECT flsupervisor FROM MONITORACAO").toInt(), 1);
                  QVERIFY(!w_->FlAlterou);
                  QCOMPARE(w_->QuerySuper->rowCount(), 1);
                  confereCaixas();
              }}});
    }

    // The kind shown beside the date: 1 the supervisor, 2 the GRS, any other code a claim.
    void kindOfEachCode_data() {
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("1") << QVariant(1) << "SUPER";
        QTest::newRow("2") << QVariant(2) << "GRS";
        QTest::newRow("3") << QVariant(3) << "SINISTRO";
        QTest::newRow("0") << QVariant(0) << "SINISTRO";
        QTest::newRow("null") << QVariant() << "SINISTRO";
    }
    void kindOfEachCode() {
        QFETCH(QVariant, tipo);
        abre(tipo, false);
        QTEST(w_->grdSuper->model()->index(0, 1).data().toString(), "mostrado");
    }
};

QTEST_MAIN(TestSupervisorRespostas)
#include "tst_supervisor_respostas.moc"
