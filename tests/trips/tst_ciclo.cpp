// The start, finish and cancel windows of a trip, offscreen on the embedded engine with the
// server's time set through the clock.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <thread>

#include "core/lib/UDireitosAcesso.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/CicloFixture.h"
#include "tests/trips/TextosJanela.h"
#include "trips/UConsViag.h"
#include "trips/UViagCancela.h"
#include "trips/UViagFinaliza.h"
#include "trips/UViagInicia.h"

namespace kdv::trips {
// Drives the windows that start, finish and cancel a trip as an operator would, then reads the
// message boxes and the stored rows to see what happened. A test builds a CicloFixture, puts trips
// in its database, queues answers for the questions it expects, and opens a window through one of
// the helpers. It then types into the fields and clicks a button. The order matters: some
// questions are asked while a window is still opening, so their answers, and the operator's
// rights, must be in place before the helper is called. The fixture lives for one test function or
// data row, while the list of access rights is global and is emptied after each.
void registraJanelas();
}

using namespace kdv;
using test::CicloFixture;
using test::kMonit;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// A latitude that many metres north of the given one, the longitude kept.
double aoNorte(double lat, double metros) {
    // The divisor is metres per degree of latitude on the program's plane, so 25900 m north of -22
    // is 25900 / 105984 = 0.2444 degrees, giving about -21.7556. Tests near the 20 km limit depend
    // on this scale matching the one used by the windows. With a different figure, the rows at
    // 19.99 and 20.01 km could fall on the wrong side.
    return lat + metros / 105984.0;
}

// A latitude and longitude both left at 0 stand for a vehicle whose position is unknown, so tests
// that are not about distance get no question from the start window.
std::unique_ptr<TfrmViagInicia> abreInicio(double lat = 0, double lng = 0) {
    std::unique_ptr<TfrmViagInicia> w(forms::Forms::create<TfrmViagInicia>(nullptr));
    w->CdMonit = kMonit;
    w->VlUltPosLat = lat;
    w->VlUltPosLong = lng;
    // The fields above are inputs of Inicializa, which loads the list of trips and fills in the
    // date, so they must be set first. Its result is dropped here. A test that needs to know
    // whether a trip was found calls it again.
    w->Inicializa();
    return w;
}

// Builds the finish window without initialising it, so that a test can still replace an input, as
// the list test does with CdViag. The fixed trip code is 5, so a test using the defaults must have
// put trip 5 in progress. The company matters after the finish: 211 may reset the vehicle's
// interval, while 696234 skips that step and its messages.
std::unique_ptr<TfrmViagFinaliza> criaFim(double lat = 0, double lng = 0, int empresa = 211) {
    std::unique_ptr<TfrmViagFinaliza> w(forms::Forms::create<TfrmViagFinaliza>(nullptr));
    w->CdMonit = kMonit;
    w->CdViag = 5;
    w->DtIniMonit = test::kMonitIni;
    w->DtFimMonit = test::kMonitFim;
    w->CdOp = test::kOperador;
    w->CdEmpRastrea = empresa;
    w->CdEndRastr = "777";
    w->NrPlaca = "AAA1111";
    w->CdCli = "101";
    // These two are compared with the destination city during Inicializa, not at the click on the
    // confirm button. Changing them after the window is open would come too late for that check.
    w->VlUltPosLat = lat;
    w->VlUltPosLong = lng;
    return w;
}

std::unique_ptr<TfrmViagFinaliza> abreFim(double lat = 0, double lng = 0, int empresa = 211) {
    std::unique_ptr<TfrmViagFinaliza> w = criaFim(lat, lng, empresa);
    // The distance to the destination is checked inside this call, which may show a message, ask a
    // question or disable the confirm button. Queued answers and access rights therefore have to
    // be ready before abreFim is called.
    w->Inicializa();
    return w;
}

// The list can be chosen in two ways: by monitoring, as the defaults do, or by a single trip, with
// cdMonit 0 and the trip's code in cdViag.
std::unique_ptr<TfrmViagCancela> abreCancela(int cdMonit = kMonit, int cdViag = 0) {
    std::unique_ptr<TfrmViagCancela> w(forms::Forms::create<TfrmViagCancela>(nullptr));
    w->CdMonit = cdMonit;
    w->CdViag = cdViag;
    w->DtFimMonit = test::kMonitFim;
    w->Inicializa();
    return w;
}

// The closed window's result: 1 closed by "C&onfirma", 0 still open or cancelled.
int fechou(const QDialog& w) {
    // QDialog starts with a result of 0, which is also the value of Rejected. That is why an open
    // window and a cancelled one give the same answer here, and why tests pair this check with
    // FlAlterou or the stored situation.
    return w.result() == QDialog::Accepted ? 1 : 0;
}

// A trip in progress since 10/05/2024 08:00, planned 10/05 08:00 to 12/05 08:00.
void emAndamento(const CicloFixture& f, int cdViag = 5, const QVariantHash& colunas = {}) {
    // Situation 1 is a trip in progress. In these tests 0 is a new trip, 2 a finished one and 3 a
    // cancelled one.
    QVariantHash c{{"flSituacao", 1}, {"dtIni", QDateTime(QDate(2024, 5, 10), QTime(8, 0))}};
    // The caller's columns go in last, and inserting an existing key replaces its value, so a test
    // can override the defaults. Passing dtIni, for instance, moves the real start away from 08:00
    // while flSituacao stays 1.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        c.insert(it.key(), it.value());
    // The trip is stored directly, without passing through the start window, so no start message,
    // note or alert closing gets mixed into a test of the finish.
    f.viagemDaMonitoracao(cdViag, c);
}

// A procedure that answers one row of the given columns.
db::Procedure responde(const QStringList& colunas, const QVariantList& valores) {
    // The lambda captures by value because it runs later, at the click, when the lists passed to
    // responde may already be gone. Both parameters are ignored: the answer is the same whatever
    // the window sends.
    return [=](db::ProcedureContext&, QList<db::ProcParam>&) {
        db::ResultSet r;
        for (const QString& c : colunas)
            r.columns.append(db::Column{c, {}, QMetaType::UnknownType});
        // Values match columns by position, so both lists need the same length and order. With
        // {"CodErro", "CDVIAG"} and {99997, 777}, the window reads error 99997 and trip 777.
        r.rows.append(valores);
        db::ProcResult p;
        p.resultSets.append(r);
        return p;
    };
}

}  // namespace

// Each scenario is a private slot run by Qt Test, and a slot with a matching "_data" function runs
// once per row. QCOMPARE and QVERIFY return from the slot at the first failure, so whatever must
// happen regardless, such as joining a thread, has to come before them.
class TestCiclo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even a failed one. Without
    // it, the right granted in destinationCheck would stay in the global list, and the following
    // "no right" rows would be asked instead of refused.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // The typed start may lie from 6 hours before to 5 minutes after the server's time, both
    // ends included; the server runs 2 minutes ahead of the workstation.
    void startDateWindow_data() {
        // The workstation stands at 10:00:00 and the server at 10:02:00, so the limits are 10:02 +
        // 5 minutes = 10:07:00 and 10:02 - 6 hours = 04:02:00. Each limit is paired with the time
        // one second beyond it. Measured from the workstation's clock, 10:07:00 would be refused,
        // so the rows also show which clock counts.
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("5 minutes after") << "10/05/2024 10:07:00" << true;
        QTest::newRow("5 minutes 1 second after") << "10/05/2024 10:07:01" << false;
        QTest::newRow("6 hours before") << "10/05/2024 04:02:00" << true;
        QTest::newRow("6 hours 1 second before") << "10/05/2024 04:01:59" << false;
    }
    void startDateWindow() {
        QFETCH(QString, digitada);
        QFETCH(bool, aceita);
        CicloFixture f;
        f.relogio.setServerOffsetMs(2 * 60 * 1000);
        // The inclusion date is put well before the earliest typed start, so that the check
        // against it cannot refuse a row meant for the time window.
        f.viagemDaMonitoracao(5, {{"dtIncl", QDateTime(QDate(2024, 5, 1), QTime(0, 0))}});
        auto w = abreInicio();
        // The field opens with the server's time, two minutes ahead of the workstation. This also
        // confirms that the offset took effect before the limits are tried.
        QCOMPARE(w->dfDataIni->text(), QStringLiteral("10/05/2024 10:02:00"));
        w->dfDataIni->setText(digitada);
        w->pbConfirma->click();
        if (aceita) {
            QCOMPARE(f.caixas.texts(), QStringList());
            QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 1);
            QCOMPARE(f.campoViagem(5, "dtIni").toDateTime(),
                     QDateTime::fromString(digitada, "dd/MM/yyyy HH:mm:ss"));
            QCOMPARE(f.campoViagem(5, "cdOpInicio").toInt(), test::kOperador);
            QVERIFY(w->FlAlterou);
            QCOMPARE(fechou(*w), 1);
        } else {
            // The message quotes both the typed date and the server's, so a limit computed from
            // the wrong clock would show in the text as well. Its line breaks differ, "\n" after
            // the first sentence and "\n\r" before the server's date, and are compared exactly.
            QCOMPARE(f.caixas.texts(),
                     QStringList{"A data de Início não pode ser anterior a 6 horas nem superior a "
                                 "5 minutos da data/hora do servidor.\nData informada  : " +
                                 digitada + "\n\rData do servidor: 10/05/2024 10:02:00"});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
            QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 0);
            QVERIFY(!w->FlAlterou);
            QCOMPARE(fechou(*w), 0);
        }
        // The window was opened without a position, so no distance note may appear, whether the
        // start was accepted or refused.
        QCOMPARE(f.notas(), QStringList());
    }

    // Two checks of the start failing at once: the earlier one speaks and nothing starts.
    void startChecksInOrder_data() {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QDateTime>("inclusao");
        QTest::addColumn<QDateTime>("previsaoFim");
        QTest::addColumn<QString>("mensagem");
        // An inclusion at 10:08 lies after the typed 10:07:01, which itself is one second past the
        // server's limit of 10:07:00. Both checks would refuse, and the expected text shows that
        // the time window is examined first.
        const QDateTime depois(QDate(2024, 5, 10), QTime(10, 8));
        QTest::newRow("outside the window, before inclusion")
            << "10/05/2024 10:07:01" << depois << depois.addDays(2)
            << "A data de Início não pode ser anterior a 6 horas nem superior a 5 minutos da "
               "data/hora do servidor.\nData informada  : 10/05/2024 10:07:01\n\rData do "
               "servidor: 10/05/2024 10:02:00";
        // The typed 09:59:00 is 30 seconds before the inclusion and 59 minutes after the planned
        // end. The refusal must come first: if the planned end were examined earlier, the operator
        // would be asked to confirm a start that cannot be accepted anyway.
        QTest::newRow("before inclusion, after planned end")
            << "10/05/2024 09:59:00" << QDateTime(QDate(2024, 5, 10), QTime(9, 59, 30))
            << QDateTime(QDate(2024, 5, 10), QTime(9, 0))
            << "Não se pode iniciar uma viagem com uma data anterior a da inclusão no sistema.";
    }
    void startChecksInOrder() {
        QFETCH(QString, digitada);
        QFETCH(QDateTime, inclusao);
        QFETCH(QDateTime, previsaoFim);
        QFETCH(QString, mensagem);
        CicloFixture f;
        f.relogio.setServerOffsetMs(2 * 60 * 1000);
        f.viagemDaMonitoracao(5, {{"dtIncl", inclusao}, {"dtPrevFim", previsaoFim}});
        auto w = abreInicio();
        w->dfDataIni->setText(digitada);
        w->pbConfirma->click();
        // No answer was queued, so a question asked here would be reported as unexpected. Together
        // with the single text below, this shows that the second failing check stays silent.
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 0);
        QVERIFY(!w->FlAlterou);
        QCOMPARE(fechou(*w), 0);
    }

    // Far from the origin the operator is asked, with the kilometres truncated; a Yes starts
    // the trip and notes it in capitals, 5 ms after the start. Without a known position there
    // is no question and no note.
    void farFromOrigin_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<MsgButton>("resposta");  // None: no question
        QTest::addColumn<QStringList>("notas");
        QTest::addColumn<QString>("km");  // as the question and the note write it
        // 25.9 km is written as 25, where rounding would give 26. The note repeats the truncated
        // figure from the question, in capitals and without accents.
        QTest::newRow("25.9 km, Yes")
            << aoNorte(-22, 25900) << MsgButton::Yes
            << QStringList{"VIAGEM 5 INICIADA HA 25KM (MAIS DE 20KM) DA CIDADE DE ORIGEM."} << "25";
        QTest::newRow("25.9 km, No")
            << aoNorte(-22, 25900) << MsgButton::No << QStringList() << "25";
        // At 20.01 km the text says 20, yet the question is still asked: the limit is compared
        // with the full distance, not with the truncated number shown. At 19.99 km nothing is
        // asked.
        QTest::newRow("20.01 km, Yes")
            << aoNorte(-22, 20010) << MsgButton::Yes
            << QStringList{"VIAGEM 5 INICIADA HA 20KM (MAIS DE 20KM) DA CIDADE DE ORIGEM."} << "20";
        QTest::newRow("19.99 km") << aoNorte(-22, 19990) << MsgButton::None << QStringList() << "";
        QTest::newRow("position unknown") << 0.0 << MsgButton::None << QStringList() << "";
    }
    void farFromOrigin() {
        QFETCH(double, lat);
        QFETCH(MsgButton, resposta);
        QFETCH(QStringList, notas);
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        QFETCH(QString, km);
        const QString pergunta =
            "O veículo está há " + km +
            "km (+ de 20km) da cidade de ORIGEM. Verifique se a AE que está sendo iniciada não é "
            "a de retorno. Confirma o início da viagem?";
        // The answer is tied to the exact question, so a wrong number of kilometres is not
        // answered by accident. In the rows with None nothing is queued and a question would count
        // as unexpected.
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, pergunta);
        // The origin city lies at longitude -47, so keeping that longitude makes the distance
        // purely north to south. For the unknown position both coordinates have to be 0, hence the
        // switch on the latitude.
        auto w = abreInicio(lat, lat == 0 ? 0 : -47);
        w->dfDataIni->setText("10/05/2024 09:59:00");
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(),
                 resposta == MsgButton::None ? QStringList() : QStringList{pergunta});
        if (resposta != MsgButton::None) {
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Confirmação"));
            // No is the default button, so pressing Enter without reading does not start a trip
            // far from its origin.
            QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        }
        // The start goes ahead when there was no question or when the answer was Yes. A No leaves
        // the trip new and the window open.
        const bool iniciou = resposta != MsgButton::No;
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), iniciou ? 1 : 0);
        QCOMPARE(fechou(*w), iniciou ? 1 : 0);
        QCOMPARE(f.notas(), notas);
        // A start 5 ms after 09:59:00 is 1.5 steps of 1/300 s. It is stored as two steps, 6.67 ms,
        // which reads back as 7 ms, the value expected below.
        if (!notas.isEmpty()) {
            // 5 ms after the start, as a datetime keeps it (steps of 1/300 s)
            QCOMPARE(f.db.value("SELECT dtCheckPoint FROM MONITCHECKPOINT").toDateTime(),
                     QDateTime(QDate(2024, 5, 10), QTime(9, 59, 0, 7)));
            KDV_COMPARE_ROWS(test::rows::MonitCheckPoint,
                             test::readRows(f.db, test::rows::MonitCheckPoint),
                             QStringList{"900|7|~|~|agora|" + notas.first() + "|0|agora|~"});
        }
    }

    // The start closes the trip's open alerts of type 8 and 1012, the finish those of type 9:
    // situation 10 on the alert and on its link, with the operator; closed ones and other types
    // stay as they were.
    void alertsClosedByStartAndFinish_data() {
        QTest::addColumn<bool>("inicio");
        QTest::addColumn<QList<int>>("fechados");
        QTest::newRow("start") << true << QList<int>{1, 2};
        QTest::newRow("finish") << false << QList<int>{3};
    }
    void alertsClosedByStartAndFinish() {
        QFETCH(bool, inicio);
        QFETCH(QList<int>, fechados);
        CicloFixture f;
        if (inicio)
            f.viagemDaMonitoracao(5);
        else
            emAndamento(f);
        // alerts 1 to 4 open (new or in progress), 5 and 6 already closed by someone else
        const int tipos[] = {8, 1012, 9, 5, 8, 9};
        // Alerts 1 and 3 have no situation, 2 and 4 have 6, and 5 and 6 are already at 10. Alert
        // 4, of type 5, is open but belongs to neither event, so it shows that closing goes by
        // type and not merely by being open.
        for (int i = 0; i < 6; ++i)
            f.alerta(i + 1, 5, tipos[i], i >= 4 ? QVariant(10) : i % 2 ? QVariant(6) : QVariant());
        if (inicio) {
            auto w = abreInicio();
            w->dfDataIni->setText("10/05/2024 09:59:00");
            w->pbConfirma->click();
        } else {
            auto w = abreFim();
            w->pbConfirma->click();
        }
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), inicio ? 1 : 2);
        QStringList esperado, lido;
        for (int i = 0; i < 6; ++i) {
            // The triple is the alert's situation, the operator who closed it and the link's
            // situation, with "~" for null. The alerts closed beforehand have no operator, so
            // "10|~|10" would turn into "10|7|10" if the procedure touched them again.
            const QString antes = i >= 4 ? "10|~|10" : i % 2 ? "6|~|6" : "~|~|~";
            esperado << (fechados.contains(i + 1) ? "10|7|10" : antes);
        }
        // The join reads the alert and its link to the monitoring together, so closing one without
        // the other is noticed. Ordering by alert number keeps the lines aligned with esperado,
        // which is built in the same order.
        for (const QVariantList& r :
             f.db.rows("SELECT n.flSituacao, n.cdOpBaixa, m.flSituacao FROM NConf n JOIN "
                       "MonitNConf m ON m.cdNConf = n.cdNConf ORDER BY n.cdNConf")) {
            QStringList v;
            for (const QVariant& c : r)
                v << (c.isNull() ? QStringLiteral("~") : c.toString());
            lido << v.join(u'|');
        }
        QCOMPARE(lido, esperado);
    }

    // A start before the trip's inclusion is refused; after its planned end it is asked.
    void inclusionAndPlannedEnd_data() {
        QTest::addColumn<QDateTime>("inclusao");
        QTest::addColumn<QDateTime>("previsaoFim");
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("situacao");
        // The typed start in these rows is 09:59:00. An inclusion at 09:59:30 is 30 seconds too
        // late for it, while one on the day before is harmless and leaves the planned end as the
        // condition under test.
        const QDateTime antes(QDate(2024, 5, 9), QTime(0, 0));
        const QDateTime depois(QDate(2024, 5, 10), QTime(9, 59, 30));
        const QString pergunta =
            "Data de Início está posterior a de Previsão de Fim. Confirma esta data?";
        QTest::newRow("before inclusion")
            << depois << QDateTime(QDate(2024, 5, 12), QTime(8, 0)) << MsgButton::None
            << "Não se pode iniciar uma viagem com uma data anterior a da inclusão no sistema."
            << 0;
        QTest::newRow("after planned end, Yes")
            << antes << antes << MsgButton::Yes << pergunta << 1;
        QTest::newRow("after planned end, No") << antes << antes << MsgButton::No << pergunta << 0;
        // A start equal to the planned end is not after it, so there is no question and the trip
        // starts.
        QTest::newRow("at the planned end")
            << antes << QDateTime(QDate(2024, 5, 10), QTime(9, 59)) << MsgButton::None << "" << 1;
    }
    void inclusionAndPlannedEnd() {
        QFETCH(QDateTime, inclusao);
        QFETCH(QDateTime, previsaoFim);
        QFETCH(MsgButton, resposta);
        QFETCH(QString, mensagem);
        QFETCH(int, situacao);
        CicloFixture f;
        f.viagemDaMonitoracao(5, {{"dtIncl", inclusao}, {"dtPrevFim", previsaoFim}});
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, mensagem);
        auto w = abreInicio();
        w->dfDataIni->setText("10/05/2024 09:59:00");
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
        // Buttons are checked only for the question. The refusal has the same "Aviso" caption but
        // offers no choice to the operator.
        if (resposta != MsgButton::None) {
            QCOMPARE(f.caixas.shown().first().buttons, MsgButton::Yes | MsgButton::No);
            QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        }
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), situacao);
        QCOMPARE(w->FlAlterou, situacao == 1);
    }

    // What each answer of the procedures says to the operator; the window closes after the call
    // whatever came back.
    void procedureAnswers_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("codigo");  // -1: the procedure fails
        QTest::addColumn<QString>("mensagem");
        // Five of the start's codes share this sentence and differ in what the other trip is tied
        // to. The 777 in it is the trip number answered in the CDVIAG column, not a trip of the
        // fixture.
        const QString emAndamento =
            "Já existe uma viagem com situação \"Em Andamento\", vinculada %1: 777. Por favor, "
            "verifique!";
        const QString falhaInicio =
            "Ocorreu um erro durante o processo de Inicialização da Viagem e a mesma não foi "
            "iniciada. Por favor, verifique ou contacte o Setor de Desenvolvimento!";
        QTest::newRow("start 0") << "inicia" << 0 << QString();
        // Code 88888 is not a failure: the procedure started the trip's programming, and the
        // message tells the operator that the trip itself has to wait for it to end.
        QTest::newRow("start 88888")
            << "inicia" << 88888
            << "Esta operação iniciou apenas a Programação de Viagem. A Viagem (AE) somente poderá "
               "ser iniciada quando a Programação de Viagem for finalizada.";
        QTest::newRow("start 99994")
            << "inicia" << 99994 << emAndamento.arg("ao segundo motorista");
        QTest::newRow("start 99995")
            << "inicia" << 99995 << emAndamento.arg("ao primeiro motorista");
        QTest::newRow("start 99997") << "inicia" << 99997 << emAndamento.arg("à Carreta atual");
        QTest::newRow("start 99998")
            << "inicia" << 99998 << emAndamento.arg("ao Veículo (Cavalo) atual");
        QTest::newRow("start 99999") << "inicia" << 99999 << emAndamento.arg("a esta monitoração");
        QTest::newRow("start 99996") << "inicia" << 99996 << "Viagem não está com a situação nova!";
        // A start code without a text of its own falls back to the general message, which does not
        // mention the code. The finish treats the same code 5 differently and quotes it, as its
        // last row shows.
        QTest::newRow("start other") << "inicia" << 5 << falhaInicio;
        QTest::newRow("finish 0") << "finaliza" << 0 << QString();
        const char* fim = "A viagem não foi finalizada porque não foi possível ";
        QTest::newRow("finish 1") << "finaliza" << 1
                                  << fim +
                                         QString("atualizar os dados da viagem. Tente novamente.");
        QTest::newRow("finish 2") << "finaliza" << 2
                                  << fim + QString(
                                               "gravar o checkpoint de viagem finalizada a mais "
                                               "de 20km. Tente novamente");
        QTest::newRow("finish 3")
            << "finaliza" << 3
            << fim + QString("atualizar os dados da monitoração. Tente novamente. ");
        // The code after 4 in this list is 6. Code 5 has no text of its own, which is why the last
        // row can use it for the general case.
        QTest::newRow("finish 4")
            << "finaliza" << 4
            << fim + QString("finalizar a monitoração do veículo. Tente novamente. ");
        QTest::newRow("finish 6") << "finaliza" << 6
                                  << fim + QString(
                                               "atualizar a monitoração com os dados da próxima "
                                               "viagem. Tente novamente.");
        QTest::newRow("finish 7") << "finaliza" << 7
                                  << fim +
                                         QString(
                                             "gerar o evento de fim de viagem. Tente novamente. ");
        QTest::newRow("finish 10") << "finaliza" << 10
                                   << fim + QString(
                                                "criar o checkpoint de desbloqueio/finalização "
                                                "da monitoração/Ativa PPM. Tente novamente. ");
        QTest::newRow("finish 11")
            << "finaliza" << 11
            << "A viagem não pode ser finalizada porque o cliente possui uma configuração que "
               "impede que as autorizações sejam finalizadas caso existam documentos de entrega "
               "não baixados.";
        QTest::newRow("finish 99999") << "finaliza" << 99999
                                      << "A viagem que está sendo finalizada não está em "
                                         "andamento. Processo de finalização não foi executado!";
        QTest::newRow("finish other")
            << "finaliza" << 5
            << "Ocorreu um erro durante o processo de Finalização da Viagem. Código de erro "
               "retornado: 5";
    }
    void procedureAnswers() {
        QFETCH(QString, janela);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        CicloFixture f;
        const bool inicio = janela == "inicia";
        // The replacement takes the parameter list of the registered procedure, so the window
        // calls it as it would the real one. It changes no data, which leaves the returned code as
        // the sole source of the message.
        test::ScriptedProcedure procedimento(inicio ? "SPViagemInicia" : "SPViagemFinaliza",
                                             db::ProcedureRegistry::instance().parameters(
                                                 inicio ? "SPViagemInicia" : "SPViagemFinaliza"),
                                             responde({"CodErro", "CDVIAG"}, {codigo, 777}));
        // Both windows derive from CicloViagem, which offers the confirm button and FlAlterou used
        // below, so one pointer serves the start and the finish.
        std::unique_ptr<kdv::trips::CicloViagem> w;
        if (inicio) {
            f.viagemDaMonitoracao(5);
            w = abreInicio();
        } else {
            emAndamento(f);
            // With company 696234 the finish leaves the vehicle's interval alone, so no message
            // from that step can join the one being tested.
            w = abreFim(0, 0, 696234);
        }
        w->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            QCOMPARE(f.caixas.shown().first().icon, MsgIcon::None);
            QCOMPARE(f.caixas.shown().first().caption, QString());
        }
        // FlAlterou becomes true even for an error code. It says that the procedure was called, so
        // the caller should reload its data, not that the trip changed.
        QVERIFY(w->FlAlterou);
        QCOMPARE(fechou(*w), 1);
    }

    // A procedure that fails shows the database's error, then the start's general message.
    void startProcedureFails() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        test::ScriptedProcedure procedimento(
            "SPViagemInicia", db::ProcedureRegistry::instance().parameters("SPViagemInicia"),
            [](db::ProcedureContext&, QList<db::ProcParam>&) -> db::ProcResult {
                // The exception leaves the procedure before any row is answered, so the window has
                // no code to interpret. It has to cope with the error and still reach the general
                // message.
                throw db::EngineError("Lock request time out period exceeded.", 1222);
            });
        auto w = abreInicio();
        w->pbConfirma->click();
        // The first text is the database's own and is not compared word for word. The count and
        // the last text fix the order: the cause first, then the general message.
        QCOMPARE(f.caixas.texts().size(), 2);
        QCOMPARE(f.caixas.texts().last(),
                 QStringLiteral("Ocorreu um erro durante o processo de Inicialização da Viagem e "
                                "a mesma não foi iniciada. Por favor, verifique ou contacte o "
                                "Setor de Desenvolvimento!"));
        QVERIFY(w->FlAlterou);
        QCOMPARE(fechou(*w), 1);
    }

    // The cancel shows a refusal the procedure answers under its caption, and nothing when it
    // answers no row.
    void cancelProcedureAnswer() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        // The cancel reads a text from the column DsErro, where the start and the finish read a
        // numeric code. A row with a text is therefore shown as it came.
        test::ScriptedProcedure procedimento(
            "SPViagemCancela", db::ProcedureRegistry::instance().parameters("SPViagemCancela"),
            responde({"DsErro"}, {"Recusada pelo banco."}));
        auto w = abreCancela();
        w->dfMotCan->setText("desistiu");
        w->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Recusada pelo banco."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Cancelamento de Viagem"));
        // The window closes and reports a change although the database refused, as the other two
        // windows do once their procedure has been called.
        QVERIFY(w->FlAlterou);
        QCOMPARE(fechou(*w), 1);
    }

    // Far from the destination, the finish needs the right "300004001" and the operator's Yes;
    // a Yes makes the procedure note it.
    void destinationCheck_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("direito");
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("finaliza");
        // 25900 m is written "25,9km" here, with one decimal and a comma, while the start window
        // truncates the same distance to 25.
        const double longe = aoNorte(-24, 25900);
        const QString pergunta =
            "O veículo está há 25,9km (+ de 20km) cidade de DESTINO. Confirma "
            "finalização da viagem?";
        QTest::newRow("right, Yes") << longe << true << MsgButton::Yes << pergunta << true;
        QTest::newRow("right, No") << longe << true << MsgButton::No << pergunta << false;
        QTest::newRow("no right") << longe << false << MsgButton::None
                                  << "O veículo está há 25,9km (+ de 20km) cidade de DESTINO. "
                                     "Viagem não pode ser finalizada!"
                                  << false;
        // 20010 m appears as "20,0km" but still blocks the finish, because the limit is compared
        // before the number is shortened for display. The row at 19990 m is its counterpart just
        // below the limit.
        QTest::newRow("20.01 km, no right")
            << aoNorte(-24, 20010) << false << MsgButton::None
            << "O veículo está há 20,0km (+ de 20km) cidade de DESTINO. Viagem não pode ser "
               "finalizada!"
            << false;
        QTest::newRow("19.99 km") << aoNorte(-24, 19990) << false << MsgButton::None << QString()
                                  << true;
        QTest::newRow("near") << aoNorte(-24, 19000) << false << MsgButton::None << QString()
                              << true;
        QTest::newRow("position unknown") << 0.0 << false << MsgButton::None << QString() << true;
    }
    void destinationCheck() {
        QFETCH(double, lat);
        QFETCH(bool, direito);
        QFETCH(MsgButton, resposta);
        QFETCH(QString, mensagem);
        QFETCH(bool, finaliza);
        CicloFixture f;
        emAndamento(f);
        // The right has to be in the list before the window opens, since it decides at that moment
        // between a question and a plain refusal.
        if (direito)
            ListaDireitosAcesso() = QStringList{"300004001"};
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, mensagem);
        auto w = abreFim(lat, lat == 0 ? 0 : -46, 696234);
        // The boxes are examined before the confirm button is clicked, which shows that the
        // distance check belongs to the opening of the window.
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(f.caixas.shown().first().caption,
                     QString(direito ? "Encerramento de Viagem" : "Encerramento da Viagem"));
        // A refusal or a No disables the button. Qt ignores click() on a disabled button, so the
        // next line does nothing in those rows and the trip stays at situation 1.
        QCOMPARE(w->pbConfirma->isEnabled(), finaliza);
        w->pbConfirma->click();
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), finaliza ? 2 : 1);
        // The note depends on the operator having confirmed a long distance. A finish near the
        // city, or with an unknown position, leaves none.
        QCOMPARE(f.notas(), direito && finaliza ? QStringList{"VIAGEM 5 FINALIZADA A MAIS DE 20KM "
                                                              "DA CIDADE DE DESTINO."}
                                                : QStringList());
    }

    // Exactly 20 km from the city on the program's plane (cities moved so that the distance is
    // 20000 m to the last digit) is not beyond 20 km: neither the start nor the finish asks.
    void exactlyTwentyKm() {
        CicloFixture f;
        f.db.exec("UPDATE CIDADE SET vlLat = -2.0, vlLong = -46.0");
        // This is -2 + 20000 / 105984, the same scale as in aoNorte. It is written out so that the
        // distance comes to exactly 20000 m; a small rounding error upwards would put it beyond
        // the limit and bring up the question.
        const double vinteKm = -1.811292270531401;
        f.viagemDaMonitoracao(5);
        auto inicio = abreInicio(vinteKm, -46.0);
        inicio->dfDataIni->setText("10/05/2024 09:59:00");
        inicio->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 1);

        // The finish works on the trip just started above, so the two halves cannot be swapped.
        // Both cities were moved to the same point, which lets one position serve for origin and
        // destination.
        auto fim = abreFim(vinteKm, -46.0, 696234);
        QCOMPARE(f.caixas.texts(), QStringList());
        QVERIFY(fim->pbConfirma->isEnabled());
    }

    void destinationNotFound() {
        CicloFixture f;
        // City 99 is not among the fixture's cities, so the destination's coordinates cannot be
        // read and no distance can be computed.
        emAndamento(f, 5, {{"CdCidDest", 99}});
        auto w = abreFim(-24, -46, 696234);
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Cidade de destino da viagem não localizada no banco de dados!"});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Encerramento da Viagem"));
        // A missing city is reported but does not block: unlike a distance beyond the limit, it
        // leaves the confirm button enabled.
        QVERIFY(w->pbConfirma->isEnabled());
    }

    // More than a day beyond the planned duration asks whether the end date is right.
    void delayQuestion_data() {
        QTest::addColumn<QString>("fim");
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<bool>("finaliza");
        // The plan lasts two days, from 10/05 08:00 to 12/05 08:00. An end on 13/05 at 20:00 makes
        // the trip 3.5 days long, 1.5 beyond the plan, and the question states the whole days: 1.
        QTest::newRow("1.5 days, No") << "13/05/2024 20:00:00" << MsgButton::No << false;
        QTest::newRow("1.5 days, Yes") << "13/05/2024 20:00:00" << MsgButton::Yes << true;
        // Three days of travel against two planned is a delay of exactly one day. The limit is not
        // passed, so nothing is asked.
        QTest::newRow("exactly 1 day") << "13/05/2024 08:00:00" << MsgButton::None << true;
    }
    void delayQuestion() {
        QFETCH(QString, fim);
        QFETCH(MsgButton, resposta);
        QFETCH(bool, finaliza);
        CicloFixture f;
        // The clock moves to 15/05 because an end later than now is refused. At the fixture's
        // usual time of 10/05 10:00, the dates in these rows would never reach the delay question.
        f.relogio.setNow(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        emAndamento(f);
        const QString pergunta =
            "Esta viagem está atrasada há 1 dia(s). A data informada está correta?";
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, pergunta);
        auto w = abreFim(0, 0, 696234);
        QCOMPARE(w->dfDataFim->text(), QStringLiteral("15/05/2024 09:00:00"));
        w->dfDataFim->setText(fim);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(),
                 resposta == MsgButton::None ? QStringList() : QStringList{pergunta});
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), finaliza ? 2 : 1);
        if (finaliza)
            QCOMPARE(f.campoViagem(5, "dtFim").toDateTime(),
                     QDateTime::fromString(fim, "dd/MM/yyyy HH:mm:ss"));
        // After a No the window stays open with the trip still in progress, so the operator can
        // correct the date.
        QCOMPARE(fechou(*w), finaliza ? 1 : 0);
    }

    // Checks before the finish: each keeps the window open with its message and finishes
    // nothing.
    void finishRefusals_data() {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("caption");
        // An hour after the start at 08:00 and an hour before the workstation's 10:00, this end
        // passes both date checks, so the later checks are the ones that speak.
        const QString fimOk = "10/05/2024 09:00:00";
        QTest::newRow("end before start")
            << ""
            << "10/05/2024 07:59:59"
            << "A data de Encerramento não pode ser menor do que a de início! "
            << "Encerramento da Viagem";
        QTest::newRow("end after now") << ""
                                       << "10/05/2024 10:00:01"
                                       << "A data de Encerramento não pode ser maior do que a "
                                          "atual! "
                                       << "Encerramento da Viagem";
        QTest::newRow("finished meanwhile")
            << "UPDATE VIAGEM SET flSituacao = 2" << fimOk
            << "A AE que está para ser finalizada (5) não está em Andamento. Favor verificar ou "
               "contactar o setor de Desenvolvimento. A finalização desta viagem não será "
               "efetuada!"
            << "Atenção!";
        QTest::newRow("supervisor not read")
            << "INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, flSituacao, dtBaixa) "
               "VALUES (1, 900, 1, '2024-05-10 08:00:00')"
            << fimOk
            << "A Monitoração (900) da AE que está sendo finalizada possui registro não "
               "Lido/Baixado no Supervisor. Por favor, verifique e trate esta situação antes de "
               "efetuar a finalização da Viagem!"
            << "Atenção!";
        QTest::newRow("pending alert")
            << "INSERT INTO TipoNConf (cdTpNConf, cdClasseNConf) VALUES (50, 5); SET "
               "IDENTITY_INSERT NConf ON; INSERT INTO NConf (cdNConf, cdTpNConf) VALUES (1, 50); "
               "SET IDENTITY_INSERT NConf OFF; INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf) "
               "VALUES (900, 5, 1)"
            << fimOk
            << "Existem alertas não lidos para esta monitoração. Por favor, trate-os para que seja "
               "possível efetuar a finalização da viagem."
            << "Informação!";
        QTest::newRow("unread message")
            << "INSERT INTO Mensagens (cdMonit) VALUES (900)" << fimOk
            << "Existem mensagens/macros não lidos para esta monitoração. Por favor, trate-os para "
               "que seja possível efetuar a finalização da viagem."
            << "Informação!";
        // Two neighbouring checks failing at once: the earlier one speaks.
        const QString terminada = QStringLiteral("UPDATE VIAGEM SET flSituacao = 2; ");
        const QString supervisor = QStringLiteral(
            "INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, flSituacao) VALUES (1, 900, "
            "0); ");
        QTest::newRow("end before start, finished meanwhile")
            << terminada << "10/05/2024 07:59:59"
            << "A data de Encerramento não pode ser menor do que a de início! "
            << "Encerramento da Viagem";
        QTest::newRow("finished meanwhile, supervisor not read")
            << terminada + supervisor << fimOk
            << "A AE que está para ser finalizada (5) não está em Andamento. Favor verificar ou "
               "contactar o setor de Desenvolvimento. A finalização desta viagem não será "
               "efetuada!"
            << "Atenção!";
        QTest::newRow("supervisor not read, pending alert")
            << supervisor +
                   "INSERT INTO TipoNConf (cdTpNConf, cdClasseNConf) VALUES (50, 5); SET "
                   "IDENTITY_INSERT NConf ON; INSERT INTO NConf (cdNConf, cdTpNConf) VALUES (1, "
                   "50); SET IDENTITY_INSERT NConf OFF; INSERT INTO MonitNConf (cdMonit, cdViag, "
                   "cdNConf) VALUES (900, 5, 1)"
            << fimOk
            << "A Monitoração (900) da AE que está sendo finalizada possui registro não "
               "Lido/Baixado no Supervisor. Por favor, verifique e trate esta situação antes de "
               "efetuar a finalização da Viagem!"
            << "Atenção!";
    }
    void finishRefusals() {
        QFETCH(QString, preparo);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        QFETCH(QString, caption);
        CicloFixture f;
        emAndamento(f);
        auto w = abreFim(0, 0, 696234);
        // The change is made after the window has opened, as if it came from another workstation.
        // The finish must therefore read the trip, notices, alerts and messages again at the
        // click, and not rely on what it loaded at the start.
        if (!preparo.isEmpty())
            f.db.exec(preparo);
        w->dfDataFim->setText(fim);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{mensagem});
        QCOMPARE(f.caixas.shown().first().caption, caption);
        QVERIFY(!w->FlAlterou);
        QCOMPARE(fechou(*w), 0);
        // The situation alone would not do here, since some rows set it to 2 themselves. An end
        // date still null proves that the finish did not run.
        QVERIFY(f.campoViagem(5, "dtFim").isNull());
    }

    // The end may be the real start itself or the workstation's now.
    void finishAtItsLimits_data() {
        QTest::addColumn<QString>("fim");
        // An end equal to the real start gives a trip of zero length, which is accepted; one
        // second earlier is refused in finishRefusals. In the same way 10:00:00 passes and
        // 10:00:01 does not.
        QTest::newRow("at the start") << "10/05/2024 08:00:00";
        QTest::newRow("now") << "10/05/2024 10:00:00";
    }
    void finishAtItsLimits() {
        QFETCH(QString, fim);
        CicloFixture f;
        emAndamento(f);
        auto w = abreFim(0, 0, 696234);
        w->dfDataFim->setText(fim);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 2);
        QCOMPARE(f.campoViagem(5, "dtFim").toDateTime(),
                 QDateTime::fromString(fim, "dd/MM/yyyy HH:mm:ss"));
    }

    // A supervisor notice blocks the finish while it is waiting or read (situation 0 or 1) and
    // lacks its reading or its release; a notice read and released, or of another situation,
    // lets the trip finish.
    void supervisorNoticeAndTheFinish_data() {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<bool>("lida");
        QTest::addColumn<bool>("baixada");
        QTest::addColumn<bool>("bloqueia");
        // Situations 0 and 1 need both dates before they stop blocking. Situation 2 does not block
        // even with both missing, so a check of the dates alone would fail the last row.
        QTest::newRow("waiting, neither") << 0 << false << false << true;
        QTest::newRow("waiting, read only") << 0 << true << false << true;
        QTest::newRow("waiting, released only") << 0 << false << true << true;
        QTest::newRow("waiting, read and released") << 0 << true << true << false;
        QTest::newRow("situation 1, read only") << 1 << true << false << true;
        QTest::newRow("situation 1, read and released") << 1 << true << true << false;
        QTest::newRow("situation 2, neither") << 2 << false << false << false;
    }
    void supervisorNoticeAndTheFinish() {
        QFETCH(int, situacao);
        QFETCH(bool, lida);
        QFETCH(bool, baixada);
        QFETCH(bool, bloqueia);
        CicloFixture f;
        emAndamento(f);
        f.db.exec(
            QStringLiteral("INSERT INTO MONITHISTSUPER (cdmonitHistSuper, cdMonit, "
                           "flSituacao, dtLeitura, dtBaixa) VALUES (1, 900, %1, %2, %3)")
                .arg(situacao)
                .arg(lida ? QStringLiteral("'2024-05-10 08:00:00'") : QStringLiteral("NULL"),
                     baixada ? QStringLiteral("'2024-05-10 08:30:00'") : QStringLiteral("NULL")));
        auto w = abreFim(0, 0, 696234);
        // Queuing the message with its text and caption makes a different box count as unexpected.
        // The later check that nothing is pending shows that this one really appeared.
        if (bloqueia)
            f.caixas.answer(
                MsgButton::Ok,
                {.text = QStringLiteral("A Monitoração (900) da AE que está sendo finalizada "
                                        "possui registro não Lido/Baixado no Supervisor. Por "
                                        "favor, verifique e trate esta situação antes de "
                                        "efetuar a finalização da Viagem!"),
                 .caption = QStringLiteral("Atenção!")});
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.pending(), 0);
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), bloqueia ? 1 : 2);
        QCOMPARE(fechou(*w), bloqueia ? 0 : 1);
    }

    // A later new trip of the monitoring goes to the procedure as the next one: the monitoring
    // is kept and follows it.
    void nextTripKeepsMonitoring() {
        CicloFixture f;
        // Trip 5 is planned for the whole period of the monitoring, the case in which a finish
        // would also end the monitoring. Trip 6 is what prevents it, so the test sets the two
        // rules against each other.
        emAndamento(f, 5, {{"dtPrevIni", test::kMonitIni}, {"dtPrevFim", test::kMonitFim}});
        f.viagemDaMonitoracao(6, {{"dtPrevIni", QDateTime(QDate(2024, 5, 13), QTime(8, 0))}});
        auto w = abreFim(0, 0, 696234);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList());
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 2);
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), 1);
        // The monitoring stays active at situation 1 and now points to trip 6, which itself
        // remains to be started.
        QCOMPARE(f.campoMonitoracao("cdViag").toInt(), 6);
    }

    // With no next trip, a trip that ran the monitoring's planned period (to the minute)
    // finishes the monitoring, with success as ticked; another trip in progress asks first.
    void monitoringFinished_data() {
        QTest::addColumn<QDateTime>("previsaoIni");
        QTest::addColumn<bool>("sucesso");
        QTest::addColumn<bool>("outraViagem");
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<int>("monitSituacao");
        QTest::addColumn<int>("resultado");
        // Forty seconds are added to show that seconds are ignored when the planned start is
        // compared with the monitoring's. The row with 60 seconds falls in the next minute and
        // leaves the monitoring open.
        const QDateTime mesmoMinuto = test::kMonitIni.addSecs(40);
        // The last two values are the monitoring's situation and its result. Finished is 4, with
        // result 1 when success is ticked and 2 when it is not; a monitoring left alone keeps 1
        // and 0.
        QTest::newRow("same period, success")
            << mesmoMinuto << true << false << MsgButton::None << 4 << 1;
        QTest::newRow("same period, no success")
            << mesmoMinuto << false << false << MsgButton::None << 4 << 2;
        QTest::newRow("another minute")
            << test::kMonitIni.addSecs(60) << true << false << MsgButton::None << 1 << 0;
        // Yes finishes the trip but still not the monitoring, since trip 7 is running in it. No
        // leaves both as they were.
        QTest::newRow("another trip, Yes")
            << mesmoMinuto << true << true << MsgButton::Yes << 1 << 0;
        QTest::newRow("another trip, No") << mesmoMinuto << true << true << MsgButton::No << 1 << 0;
    }
    void monitoringFinished() {
        QFETCH(QDateTime, previsaoIni);
        QFETCH(bool, sucesso);
        QFETCH(bool, outraViagem);
        QFETCH(MsgButton, resposta);
        QFETCH(int, monitSituacao);
        QFETCH(int, resultado);
        CicloFixture f;
        emAndamento(f, 5,
                    {{"dtPrevIni", previsaoIni},
                     {"dtPrevFim", test::kMonitFim},
                     {"dtIni", test::kMonitIni}});
        // The second trip has another plate but belongs to the same monitoring, and its code 7 is
        // the one listed in the question.
        if (outraViagem)
            emAndamento(f, 7, {{"nrPlacaCavalo", "BBB2222"}});
        const QString pergunta =
            "A monitoração desta AE está para ser finalizada, porém, há outra(s) AE(s) (7) "
            "vinculada(s) a monitoração. Deseja finalizar a AE? A monitoração NÃO será "
            "finalizada!";
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, pergunta);
        auto w = abreFim(0, 0, 696234);
        // The box decides only how the monitoring's result is recorded, so it is set before the
        // click and makes no difference in the rows where the monitoring goes on.
        w->ckFimSucesso->setChecked(sucesso);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(),
                 resposta == MsgButton::None ? QStringList() : QStringList{pergunta});
        if (resposta != MsgButton::None) {
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção!"));
            QCOMPARE(f.caixas.shown().first().icon, MsgIcon::Question);
            QCOMPARE(f.caixas.shown().first().buttons, MsgButton::Yes | MsgButton::No);
            QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        }
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), resposta == MsgButton::No ? 1 : 2);
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), monitSituacao);
        QCOMPARE(f.campoMonitoracao("flResultFimMonit").toInt(), resultado);
    }

    // After a finish the vehicle gets the customer's default interval, except on the tracking
    // company 696234 and for a customer without one; an interval of 0 is announced as 60.
    void intervalReset_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QVariant>("intervalo");
        QTest::addColumn<bool>("redefine");
        QTest::newRow("company 211") << 211 << QVariant(0) << true;
        QTest::newRow("company 696234") << 696234 << QVariant(0) << false;
        // A QVariant built from a type alone is null, so NULL is stored as the customer's
        // interval. That differs from 0: null means there is nothing to reset, while 0 leads to a
        // reset with 60 assumed.
        QTest::newRow("no default interval") << 211 << QVariant(QMetaType(QMetaType::Int)) << false;
    }
    void intervalReset() {
        QFETCH(int, empresa);
        QFETCH(QVariant, intervalo);
        QFETCH(bool, redefine);
        CicloFixture f;
        f.db.exec("INSERT INTO EmpRastreamento (CdEmpRastrea) VALUES (696234)");
        // The update has no filter and comes after the insert, so company 696234 gets the flag
        // too. Its row therefore shows that the company is excepted by its number and not because
        // the flag is missing.
        f.db.exec("UPDATE EmpRastreamento SET flAlteraFreqPPM = 1");
        f.db.exec("UPDATE Cliente SET vlPpmPadrao = :i WHERE cdCli = 101", {{"i", intervalo}});
        emAndamento(f);
        auto w = abreFim(0, 0, empresa);
        w->pbConfirma->click();
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 2);
        // The test looks for this one text among those shown instead of comparing the whole list,
        // so other messages of the reset do not matter here.
        QCOMPARE(f.caixas.texts().contains(
                     "O cliente não possui Valor de PPM padrão. Para esta operação, assumido 60."),
                 redefine);
    }

    // The cancel's checks, the question of finishing the monitoring with its only trip, and
    // the reason stored as typed.
    void cancel_data() {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QDateTime>("previsaoFim");
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("monitSituacao");
        QTest::addColumn<bool>("outraViagem");
        const QString pergunta =
            "Deseja encerrar esta monitoração após o cancelamento da "
            "Autorização de Embarque?";
        // A reason made of blanks counts as empty. The row after it has an empty reason on a trip
        // in progress, which fails two checks, and shows that the reason is examined before the
        // situation.
        QTest::newRow("empty reason") << "  " << 0 << test::kMonitFim << MsgButton::None
                                      << "Não foi informado o motivo do cancelamento" << 1 << false;
        QTest::newRow("empty reason, in progress")
            << "" << 1 << test::kMonitFim << MsgButton::None
            << "Não foi informado o motivo do cancelamento" << 1 << false;
        QTest::newRow("in progress")
            << "Cliente desistiu" << 1 << test::kMonitFim << MsgButton::None
            << "Somente AEs ainda não iniciadas podem ser canceladas. Esta AE está com situaçao "
               "de EM ANDAMENTO, Se estiver Em Andamento, deve ser encerrada pelo método normal, "
               "para que os dias viajados sejam computados no faturamento."
            << 1 << false;
        QTest::newRow("last trip, Yes") << "Cliente desistiu" << 0 << test::kMonitFim
                                        << MsgButton::Yes << pergunta << 4 << false;
        // No refuses only the end of the monitoring. The trip is cancelled either way, and the
        // monitoring stays at situation 1.
        QTest::newRow("last trip, No") << "Cliente desistiu" << 0 << test::kMonitFim
                                       << MsgButton::No << pergunta << 1 << false;
        // One second short of the monitoring's end is enough for the trip not to count as its
        // last, so the cancel goes ahead without the question.
        QTest::newRow("ends before the monitoring")
            << "Cliente desistiu" << 0 << test::kMonitFim.addSecs(-1) << MsgButton::None
            << QString() << 1 << false;
        QTest::newRow("not the only trip") << "Cliente desistiu" << 0 << test::kMonitFim
                                           << MsgButton::None << QString() << 1 << true;
    }
    void cancel() {
        QFETCH(QString, motivo);
        QFETCH(int, situacao);
        QFETCH(QDateTime, previsaoFim);
        QFETCH(MsgButton, resposta);
        QFETCH(QString, mensagem);
        QFETCH(int, monitSituacao);
        QFETCH(bool, outraViagem);
        CicloFixture f;
        f.viagemDaMonitoracao(5, {{"flSituacao", situacao}, {"dtPrevFim", previsaoFim}});
        if (outraViagem)
            f.viagemDaMonitoracao(4);  // listed after trip 5
        if (resposta != MsgButton::None)
            f.caixas.answer(resposta, mensagem);
        auto w = abreCancela();
        QCOMPARE(w->QueryViag->fieldByName("dsSituacao").asString(),
                 QString(situacao == 1 ? "EM ANDAMENTO" : "NOVA"));
        w->dfMotCan->setText(motivo);
        w->pbConfirma->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.caixas.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty())
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Cancelamento da Viagem"));
        // A box that needed an answer was the question about the monitoring, and both answers
        // cancel the trip. A message without an answer was a refusal, and no message at all means
        // the cancel went straight through.
        const bool cancelou = resposta != MsgButton::None || mensagem.isEmpty();
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), cancelou ? 3 : situacao);
        QCOMPARE(w->FlAlterou, cancelou);
        QCOMPARE(fechou(*w), cancelou ? 1 : 0);
        // The reason is compared in full only when something was cancelled; after a refusal the
        // column has nothing to check.
        if (cancelou)
            QCOMPARE(f.campoViagem(5, "dsMotivoCancela").toString(), motivo);
        QCOMPARE(f.campoMonitoracao("flSituacao").toInt(), monitSituacao);
    }

    // The lists: the monitoring's new trips by planned start; its trips in progress with a
    // vehicle; not yet finished trips of the monitoring, or of one trip, newest first.
    void lists() {
        CicloFixture f;
        // Trip 5 is planned a day later than trip 6, so the start window must list 6 before 5. An
        // order by code would give the opposite.
        f.viagemDaMonitoracao(5, {{"dtPrevIni", QDateTime(QDate(2024, 5, 11), QTime(8, 0))}});
        f.viagemDaMonitoracao(6, {{"dtPrevIni", QDateTime(QDate(2024, 5, 10), QTime(8, 0))}});
        emAndamento(f, 7);
        // This plate belongs to no vehicle of the fixture. Trip 8 is therefore kept out of the
        // finish's list but does appear in the cancel's, which asks for no vehicle.
        emAndamento(f, 8, {{"nrPlacaCavalo", "SEM0001"}});
        // Trip 9 is cancelled and trip 10 has no monitoring, so neither may appear in a list taken
        // by monitoring.
        f.viagemDaMonitoracao(9, {{"flSituacao", 3}});
        f.viagem(10, {{"nrPlacaCavalo", "AAA1111"}});  // of no monitoring
        // Collects the trip codes in the order of the list, through the base class, so the same
        // lambda serves all three windows.
        const auto codigos = [](kdv::trips::CicloViagem& w) {
            QList<int> c;
            for (int r = 0; r < w.QueryViag->rowCount(); ++r)
                c << w.QueryViag->valueAt(r, w.QueryViag->fieldByName("cdViag").index()).toInt();
            return c;
        };
        auto inicio = abreInicio();
        QCOMPARE(codigos(*inicio), (QList<int>{6, 5}));
        // the fields show the current row, with its computed names
        QCOMPARE(inicio->dfNomeMot->text(), QStringLiteral("JOAO DA SILVA"));
        QCOMPARE(inicio->dfCidOrig->text(), QStringLiteral("CAMPINAS/SAO PAULO"));
        QCOMPARE(inicio->dfCidDest->text(), QStringLiteral("SANTOS/SAO PAULO"));
        QCOMPARE(inicio->dfRota->text(), QString());
        QCOMPARE(inicio->dfDtPrevIni->text(), QStringLiteral("10/05/2024 08:00:00"));
        // The window is created without being initialised because the trip code has to change from
        // 5 to 7 first. Trip 5 is still new and could not be finished.
        auto fim = criaFim();
        fim->CdViag = 7;
        QVERIFY(fim->Inicializa());
        QCOMPARE(codigos(*fim), (QList<int>{7}));
        QCOMPARE(fim->QueryViag->fieldByName("nrFrota").asString(), QStringLiteral("F-31"));
        QCOMPARE(codigos(*abreCancela()), (QList<int>{8, 7, 6, 5}));
        QCOMPARE(codigos(*abreCancela(0, 10)), (QList<int>{10}));
        // The helper has already initialised the window once; the second call is there for its
        // result, which is false when the list is empty. A cancelled trip is left out even when it
        // is asked for by its own code.
        QVERIFY(!abreCancela(0, 9)->Inicializa());
        // With all trips finished there is nothing left to start, and the start window reports it
        // in the same way.
        f.db.exec("UPDATE VIAGEM SET flSituacao = 2");
        QVERIFY(!abreInicio()->Inicializa());
    }

    // "&Cancela" closes the window having changed nothing.
    void cancelButton() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        auto w = abreInicio();
        w->pbCancela->click();
        // A caller that reads FlAlterou learns that it has nothing to reload.
        QVERIFY(!w->FlAlterou);
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(f.campoViagem(5, "flSituacao").toInt(), 0);
    }

    // The consult's start button opens the start window, which starts the trip; the list shows
    // it in progress.
    void consultOpensTheWindows() {
        CicloFixture f;
        // The windows have to be registered before the consult is asked to open one.
        trips::registraJanelas();
        f.viagemDaMonitoracao(5, {{"dtIncl", test::kMonitIni}});
        TfrmConsAutEmb& w = *f.abre();
        w.dfCavalo->setText("AAA1111");
        w.pbPesquisa->click();
        // Boxes shown by the search are dropped here, so the check after the start covers the
        // start alone.
        f.caixas.clear();
        // The dialog runs inside the click on the start button, which does not return until it
        // closes. The steps to perform in it must therefore be handed over beforehand. The cast to
        // a reference throws if a different dialog opens.
        f.modal.expect([](QDialog& d) {
            auto& inicio = dynamic_cast<TfrmViagInicia&>(d);
            inicio.dfDataIni->setText("10/05/2024 09:58:00");
            inicio.pbConfirma->click();
            return d.result();
        });
        w.pbIniViag->click();
        QCOMPARE(f.modal.ran(), QStringList{"frmViagInicia"});
        QCOMPARE(f.caixas.texts(), QStringList());
        // The value comes from the consult's own query, so it also shows that the list was read
        // again after the dialog closed.
        QCOMPARE(w.QueryCons->fieldByName("dsSituacaoViag").asString(),
                 QStringLiteral("EM ANDAMENTO"));
    }

    // A start typed while another workstation is starting the same trip waits for it, is told
    // the trip is no longer new, and writes no note: the trip is started once, with one note.
    void startRacesAnotherWorkstation() {
        CicloFixture f;
        f.viagemDaMonitoracao(5);
        test::SecondWorkstation outra(f.db);
        std::atomic<bool> travada{false};
        std::thread estacao([&] {
            // The transaction stays open after the procedure has run, so its changes to trip 5
            // remain locked and uncommitted. That is the moment at which the window's own start
            // has to wait.
            outra.exec("BEGIN TRANSACTION");
            outra.exec(
                "EXEC SPViagemInicia @pCdMonit = 900, @pCdViag = 5, @pDtIni = '2024-05-10 "
                "09:57:00', @pCdOpIni = 8, @pFlSitViag = 1, @pFlSitBaixa = 10, @pCdTpNConf = 8, "
                "@pCdCli = -1");
            // The other workstation writes its own distance note within the same transaction. It
            // is the one note expected at the end, so a second one could come only from the
            // window.
            outra.exec(
                "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, dsDesc) VALUES (900, 8, 'VIAGEM 5 "
                "INICIADA HA 30KM (MAIS DE 20KM) DA CIDADE DE ORIGEM.')");
            // The flag is raised after both statements and before the pause. The main thread then
            // proceeds while the locks are held, and the 300 ms give it time to reach its own call
            // before the commit.
            travada = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra.exec("COMMIT TRANSACTION");
        });
        // Waiting here ensures that the other workstation has started the trip first. Without it,
        // the window could win the race and the expected operator and time would be reversed.
        while (!travada) {
        }
        // The position is 25.9 km from the origin, so the window asks before it calls the
        // procedure. The Yes matters: it is the answer that would normally write a note, and the
        // test shows that none is written when the start fails.
        f.caixas.answer(MsgButton::Yes);  // the distance question
        auto w = abreInicio(aoNorte(-22, 25900), -47);
        w->dfDataIni->setText("10/05/2024 09:58:00");
        w->pbConfirma->click();
        // The thread is joined before the first comparison. A failed QCOMPARE returns at once, and
        // destroying a thread that is still joinable would end the whole program.
        estacao.join();
        QCOMPARE(f.caixas.texts().last(), QStringLiteral("Viagem não está com a situação nova!"));
        // Operator 8 and the time 09:57 are the other workstation's. The window's own 09:58 must
        // not have overwritten them.
        QCOMPARE(f.campoViagem(5, "cdOpInicio").toInt(), 8);
        QCOMPARE(f.campoViagem(5, "dtIni").toDateTime(),
                 QDateTime(QDate(2024, 5, 10), QTime(9, 57)));
        QCOMPARE(f.notas().size(), 1);
    }
    // What the operator reads on the three dialogs: title bars, the cancel header, its list's
    // title and columns, the finish's success box, and the two buttons of each.
    void dialogTexts_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("start: title bar")
            << "inicio" << QString() << QStringList{"Iniciando a Viagem"};
        QTest::newRow("finish: title bar")
            << "fim" << QString() << QStringList{"Finalizando a Viagem"};
        QTest::newRow("finish: success") << "fim"
                                         << "ckFimSucesso" << QStringList{"Finalizar com Sucesso"};
        QTest::newRow("cancel: title bar")
            << "cancela" << QString() << QStringList{"Cancelando a Viagem"};
        QTest::newRow("cancel: header") << "cancela"
                                        << "lblCabecalho" << QStringList{"Cancelamento de Viagem"};
        QTest::newRow("cancel: list title") << "cancela"
                                            << "rotulos" << QStringList{"AEs localizadas"};
        QTest::newRow("cancel: list") << "cancela"
                                      << "grViag" << QStringList{"Autorização", "Situação"};
        // The two buttons have the same captions on all three dialogs, so the loop adds six rows.
        // The ampersand marks the shortcut letter and is part of the compared text: Alt+O confirms
        // and Alt+C cancels.
        for (const char* janela : {"inicio", "fim", "cancela"}) {
            QTest::addRow("%s: confirm", janela)
                << janela << "pbConfirma" << QStringList{"C&onfirma"};
            QTest::addRow("%s: cancel", janela) << janela << "pbCancela" << QStringList{"&Cancela"};
        }
    }
    void dialogTexts() {
        QFETCH(QString, janela);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        CicloFixture f;
        // The three windows have different types, and a pointer to their common QWidget base can
        // own any of them, since its destructor is virtual.
        std::unique_ptr<QWidget> w;
        if (janela == "inicio")
            w = abreInicio();
        else if (janela == "fim")
            w = abreFim();
        else
            w = abreCancela();
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }

    // The start date takes fourteen digits into "dd/mm/yyyy hh:nn:ss": no more, no letters.
    void startDateMask_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("fourteen digits") << "10052024093015"
                                         << "10/05/2024 09:30:15";
        // The last digit, 7, finds no free place in the mask and is dropped, without replacing the
        // 5 before it.
        QTest::newRow("a fifteenth digit") << "100520240930157"
                                           << "10/05/2024 09:30:15";
        // The letters are ignored where they are typed and leave no gap, so the remaining fourteen
        // digits fill the mask as in the first row.
        QTest::newRow("letters") << "10a0520b24093015"
                                 << "10/05/2024 09:30:15";
    }
    void startDateMask() {
        QFETCH(QString, digitado);
        CicloFixture f;
        auto w = abreInicio();
        // The field opens with the server's date already in it. It is emptied first and the cursor
        // put back at the start, since the separators of the mask remain and typing begins where
        // the cursor stands.
        w->dfDataIni->selectAll();
        QTest::keyClick(w->dfDataIni, Qt::Key_Delete);
        w->dfDataIni->setCursorPosition(0);
        QTest::keyClicks(w->dfDataIni, digitado);
        // QTEST fetches the expected column by its name, which is why "mostrado" has no QFETCH
        // above. The displayed text is compared because it includes the separators of the mask.
        QTEST(w->dfDataIni->displayText(), "mostrado");
    }
};

// Generates a main function that creates the application object the widgets need and runs the
// slots of TestCiclo. The moc include after it is required because a class with Q_OBJECT is
// defined in a source file and not in a header.
QTEST_MAIN(TestCiclo)
#include "tst_ciclo.moc"
