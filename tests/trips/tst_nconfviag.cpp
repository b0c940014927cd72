// The non-conformities of a monitoring offscreen: the entry dialog's checks and what it writes
// (with its link, note and notice), and the list's search, deletion and sending again.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/NConfFixture.h"
#include "tests/trips/TextosJanela.h"
#include "trips/UNConfViag.h"
#include "trips/UNConfViagInc.h"

namespace kdv::trips {
// Exercises the two windows for a monitoring's non-conformities, called NCs below: the dialog that
// records one and the list that searches, deletes and sends them again. The helpers entrada() and
// lista() open a window on monitoring 900 after an NConfFixture has filled the database. A test
// then queues the answers to the boxes it expects, clicks, and compares boxes, tables and queued
// e-mails. Answers have to be queued before the click, since the boxes come up inside it. Time
// stands still at kAgora, on which the date limits and the stored times depend.
void registraJanelas();
}

using namespace kdv;
using test::kAgora;
using test::NConfFixture;
using ui::MsgButton;

namespace {

const QString kPosterior =
    QStringLiteral("Data da Não Conformidade não pode ser posterior à data atual. Verifique!");
const QString kGP = QStringLiteral(
    "Para Não Conformidades das Classes \"Eventos GP\" e \"Eventos GP Filial\" é obrigatória a "
    "seleção do Operador que as gerou.");
const QString kSemTipo = QStringLiteral("Você deve selecionar um Tipo de Não Conformidade.");
const QString kDataIncorreta = QStringLiteral("Data da Não Conformidade está incorreta.");
// Comes up while the dialog opens, where kPerguntaSemMotorista below waits for the confirm button
// and needs a Yes or No.
const QString kAvisoSemMotorista = QStringLiteral(
    "A monitoração atual possui uma viagem mas não possui nenhum motorista informado. Verifique "
    "esta situação e corrija-a, antes de efetuar o envio. Caso envie assim mesmo, será gerado um "
    "CheckPoint do envio de NC sem motorista.");
const QString kPerguntaSemMotorista = QStringLiteral(
    "A monitoração atual possui uma viagem mas não há nenhum motorista selecionado. Confirma o "
    "envio mesmo assim?");

// A time counted back from kAgora, 10/05/2024 10:00:00: antes(60) is 09:00:00 that day. A negative
// count lies ahead, so antes(-5) is 10:05:00.
QDateTime antes(int minutos) {
    return kAgora.addSecs(-60 * minutos);
}

using Entrada = std::unique_ptr<TfrmNConfViagInc>;

// The entry dialog as the NC list opens it for trip 11 (driver 1), shown.
Entrada entrada(const QString& motoristas = QStringLiteral("1")) {
    // The fields are the context the opener hands over and have to be set before Inicializa(),
    // which fills the dialog from them.
    Entrada d(forms::Forms::create<TfrmNConfViagInc>(nullptr));
    d->CdMonit = 900;
    d->CdCli = "101";
    d->CdViag = "11";
    // The context's driver stays 1 for any list that is not empty, so entrada("2") opens with a
    // driver who is not among those listed. An empty list leaves both empty, the case of a trip
    // without driver.
    d->CdMot = motoristas.isEmpty() ? QString() : QStringLiteral("1");
    d->StrCdMotoristas = motoristas;
    d->NrPlaca = "AAA1111";
    d->CdEndRastr = "777";
    d->Inicializa();
    d->show();
    return d;
}

// A text that is not in the list gives index -1 and so clears the choice without a word; the test
// then fails later, at what the window does with no choice.
void escolhe(QComboBox* c, const QString& texto) {
    c->setCurrentIndex(c->findText(texto));
}

using Lista = std::unique_ptr<TfrmNConfViag>;

// Opens the list on the same monitoring and trip as entrada(). The rights are stored before the
// window is created, and Inicializa() already runs a first search, so NCs meant to be in it must
// be inserted before this call.
Lista lista(const QStringList& direitos) {
    ListaDireitosAcesso() = direitos;
    Lista w(forms::Forms::create<TfrmNConfViag>(nullptr));
    w->CdMonit = 900;
    w->NrPlaca = "AAA1111";
    w->CdEndRastr = "777";
    w->FlMonitAndamento = true;
    w->CdCli = "101";
    w->CdViag = "11";
    w->CdMot = "1";
    w->StrCdMotoristas = "1";
    w->Inicializa();
    w->show();
    return w;
}

// The NC codes in the order the list shows them, so a comparison checks the sorting as well as the
// selection. A query that is not open gives an empty list.
QList<int> listadas(const TfrmNConfViag& w) {
    QList<int> r;
    const data::DataSet& q = *w.QueryNConf;
    if (!q.isActive())
        return r;
    for (int i = 0; i < q.rowCount(); ++i)
        r << q.valueAt(i, q.fieldByName("cdNConf").index()).toInt();
    return r;
}

// In this order: delete, send again, the exclusive addresses, and the classes 106 to 108. Tests
// take one away or pass one alone to see its effect.
const QStringList kTodos = {"300002001", "300002002", "300002003", "300002009"};

}  // namespace

// Slots with a partner ending in _data run once for each of its rows. A test that writes builds
// its own NConfFixture, so the counts of NConf, MonitNConf and EnvioEmail start from zero.
class TestNConfViag : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { trips::registraJanelas(); }
    // Runs after each test, failed ones included: the rights list is shared, and lista() leaves
    // its rights in it.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // The checks of "C&onfirma", each refusing with nothing written; and what passes.
    void entryChecks_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("a minute ahead") << "QUALIDADE"
                                        << "ATRASO NA ENTREGA"
                                        << "10/05/2024 10:01:00"
                                        << "" << kPosterior;
        // The limit itself passes: the date equals kAgora, and only a later one is refused.
        QTest::newRow("now") << "QUALIDADE"
                             << "ATRASO NA ENTREGA"
                             << "10/05/2024 10:00:00"
                             << ""
                             << "";
        QTest::newRow("no type") << "QUALIDADE"
                                 << ""
                                 << "10/05/2024 09:00:00"
                                 << "" << kSemTipo;
        QTest::newRow("GP without operator") << "Eventos GP"
                                             << "EVENTO GP"
                                             << "10/05/2024 09:00:00"
                                             << "" << kGP;
        QTest::newRow("GP with operator") << "Eventos GP"
                                          << "EVENTO GP"
                                          << "10/05/2024 09:00:00"
                                          << "OPERADOR NOVE"
                                          << "";
        // Well formed, but February has no 31st, so the text does not convert to a date.
        QTest::newRow("date that does not convert") << "QUALIDADE"
                                                    << "ATRASO NA ENTREGA"
                                                    << "31/02/2024 09:00:00"
                                                    << "" << kDataIncorreta;
        // Two neighbouring checks failing at once: the earlier one speaks.
        QTest::newRow("no type, a minute ahead") << "QUALIDADE"
                                                 << ""
                                                 << "10/05/2024 10:01:00"
                                                 << "" << kSemTipo;
        QTest::newRow("a minute ahead, GP without operator") << "Eventos GP"
                                                             << "EVENTO GP"
                                                             << "10/05/2024 10:01:00"
                                                             << "" << kPosterior;
        // Together with the two rows above this fixes the order of the checks: type, date in the
        // future, operator for the GP classes, and last whether the date converts. A date that
        // does not convert therefore gets past the check for the future and is refused only at the
        // end.
        QTest::newRow("GP without operator, date that does not convert") << "Eventos GP"
                                                                         << "EVENTO GP"
                                                                         << "31/02/2024 09:00:00"
                                                                         << "" << kGP;
    }
    void entryChecks() {
        QFETCH(QString, classe);
        QFETCH(QString, tipo);
        QFETCH(QString, data);
        QFETCH(QString, operador);
        QFETCH(QString, mensagem);
        NConfFixture f;
        const Entrada d = entrada();
        QCOMPARE(d->cbClasse->currentText(), QStringLiteral("QUALIDADE"));  // 102 by default
        QCOMPARE(d->cbMotorista->currentText(), QStringLiteral("JOAO DA SILVA"));
        escolhe(d->cbClasse, classe);
        // Setting the index is enough to make the dialog react: the button that loads the
        // operators follows the class at once.
        QCOMPARE(d->btnCarregaOperadores->isEnabled(), classe == "Eventos GP");
        // Index -1 removes the type, whatever the change of class may have selected.
        if (tipo.isEmpty())
            d->cbTipo->setCurrentIndex(-1);
        else
            escolhe(d->cbTipo, tipo);
        // The operators are not in the list from the start; this button loads them, so it is
        // clicked before one is chosen.
        if (!operador.isEmpty()) {
            d->btnCarregaOperadores->click();
            escolhe(d->cbOperador, operador);
        }
        d->dfData->setText(data);
        // With KDV_GRAB set, a picture of the dialog is saved. The value is put straight before
        // the file name, so a folder needs its closing slash.
        if (!qEnvironmentVariableIsEmpty("KDV_GRAB"))
            d->grab().save(qEnvironmentVariable("KDV_GRAB") + "entrada.png");
        f.caixas.clear();
        // An answer is queued only for a row that passes. A refused one must stop at its own
        // message and never reach the question.
        if (mensagem.isEmpty())
            f.caixas.answer(MsgButton::Yes, QStringLiteral("Confirma a inclusão da Não "
                                                           "Conformidade do tipo \"") +
                                                tipo + u'"' + u'?');
        d->pbConfirma->click();
        if (!mensagem.isEmpty()) {
            QCOMPARE(f.caixas.texts(), QStringList{mensagem});
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
            QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), 0);
            QVERIFY(!d->FlInseriu);
            // After a refusal the dialog can still be confirmed, so the operator corrects the
            // entry instead of starting over.
            QVERIFY(d->pbConfirma->isEnabled());
            return;
        }
        QVERIFY(d->FlInseriu);
        const QDateTime dt = QDateTime::fromString(data, "dd/MM/yyyy hh:mm:ss");
        // Two rows get this far: "now" with type 161 and no operator, and "GP with operator" with
        // type 180. The operator is therefore enough to tell the type and, below, the priority, 3
        // or 2.
        const int tp = operador.isEmpty() ? 161 : 180;
        // Operator 7 includes the NC, while CdOp is the one who caused it: 9 for the GP row, NULL
        // otherwise, read here as -1. The inclusion and change times are kAgora, not the date
        // typed.
        QCOMPARE(
            f.db.rows("SELECT cdNConf, cdTpNConf, dtnconf, dtIncl, dtAlter, cdOpIncl, "
                      "ISNULL(CdOp, -1), cdmot, flSituacao, vlPrioridade FROM NConf"),
            (QList<QVariantList>{{d->CdNConf, tp, dt, kAgora, kAgora, 7,
                                  operador.isEmpty() ? -1 : 9, 1, 0, operador.isEmpty() ? 3 : 2}}));
        // In the link, dtIncl holds the NC's date and not the time of inclusion. DTULTPOS has the
        // same date because this monitoring has no position to take it from.
        QCOMPARE(f.db.rows("SELECT cdMonit, cdNConf, cdTpNConf, dtIncl, CdOp, flSituacao, "
                           "cdViag, DTULTPOS FROM MonitNConf"),
                 (QList<QVariantList>{{900, d->CdNConf, tp, dt, 7, 0, 11, dt}}));
        QCOMPARE(d->CdTpNConf, tp);
        QCOMPARE(f.emails(), 1);
    }

    // The operator who caused it is asked for in the classes "Eventos GP" (109) and "Eventos GP
    // Filial" (110) only, and stored with it.
    void operatorOfGPClasses_data() {
        QTest::addColumn<int>("classe");
        QTest::addColumn<bool>("exige");
        QTest::newRow("108") << 108 << false;
        QTest::newRow("109") << 109 << true;
        QTest::newRow("110") << 110 << true;
        QTest::newRow("111") << 111 << false;
    }
    void operatorOfGPClasses() {
        QFETCH(int, classe);
        QFETCH(bool, exige);
        NConfFixture f;
        // Adds 110 and, on either side of the two GP classes, 108 and 111, each with one type. A
        // check that used a wider or narrower range would fail on one of them.
        f.db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 108, "
            "'CLASSE 108'), ('NCONFCLASSE', 110, 'Eventos GP Filial'), ('NCONFCLASSE', 111, "
            "'CLASSE 111')");
        f.db.exec(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
            "(8108, 'TIPO 108', 108, 1), (8110, 'TIPO 110', 110, 1), (8111, 'TIPO 111', 111, 1)");
        // The types inserted above are numbered 8000 plus the class, 8110 for 110; class 109 uses
        // the fixture's own type 180.
        const int tipo = classe == 109 ? 180 : 8000 + classe;
        const Entrada d = entrada();
        d->cbClasse->setCurrentIndex(d->cbClasse->findData(classe));
        QCOMPARE(d->btnCarregaOperadores->isEnabled(), exige);
        d->cbTipo->setCurrentIndex(d->cbTipo->findData(tipo));
        d->dfData->setText("10/05/2024 09:30:00");
        f.caixas.clear();
        if (!exige)
            f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        QCOMPARE(f.caixas.texts(),
                 exige ? QStringList{kGP}
                       : QStringList{"Confirma a inclusão da Não Conformidade do tipo \"" +
                                     d->cbTipo->currentText() + "\"?"});
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), exige ? 0 : 1);
        if (!exige)
            return;
        // The same dialog goes on after the refusal: with the operator loaded and chosen, the
        // second confirm writes the single row, with 9 as its operator.
        d->btnCarregaOperadores->click();
        escolhe(d->cbOperador, "OPERADOR NOVE");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        QCOMPARE(f.db.value("SELECT CdOp FROM NConf").toInt(), 9);
    }

    // With a trip and no driver: the warning when shown, the question, and the note in capitals
    // with the plate masked, written with the non-conformity; No writes nothing at all.
    void noDriverNote_data() {
        QTest::addColumn<MsgButton>("resposta");
        QTest::newRow("yes") << MsgButton::Yes;
        QTest::newRow("no") << MsgButton::No;
    }
    void noDriverNote() {
        QFETCH(MsgButton, resposta);
        NConfFixture f;
        // Cleared before the dialog is created, because the warning checked below comes up while
        // it opens.
        f.caixas.clear();
        const Entrada d = entrada(QString());
        QCOMPARE(d->windowTitle(), QStringLiteral("Incluindo Alerta"));
        QCOMPARE(f.caixas.texts(), QStringList{kAvisoSemMotorista});
        QCOMPARE(d->cbMotorista->count(), 0);
        escolhe(d->cbTipo, "ATRASO NA ENTREGA");
        d->dfData->setText("10/05/2024 09:30:00");
        f.caixas.clear();
        // The answers are queued in the order of the questions: first sending without a driver,
        // then the inclusion itself.
        f.caixas.answer(resposta, kPerguntaSemMotorista);
        f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Confirmação"));
        if (resposta == MsgButton::No) {
            // A No to the first question ends it there: the inclusion question never comes, and
            // its queued Yes stays unused.
            QCOMPARE(f.caixas.shown().size(), 1);
            QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), 0);
            QVERIFY(f.notas().isEmpty());
            return;
        }
        QVERIFY(d->FlInseriu);
        // The plate AAA1111 is written as AAA-1111, and the type is followed by its class in
        // brackets. The tracker and the trip come from the context entrada() sets, 777 and 11.
        QCOMPARE(f.notas(),
                 QStringList{"O ENVIO DA NC \"ATRASO NA ENTREGA\" (QUALIDADE) REF. O VEICULO "
                             "PLACAS \"AAA-1111\", RASTREADOR \"777\" E AE \"11\" FOI "
                             "CONFIRMADO PELO OPERADOR MESMO SEM TER UM MOTORISTA INFORMADO."});
        QVERIFY(f.db.value("SELECT cdmot FROM NConf").isNull());
    }

    // The context's driver (1) is not among the trip's drivers listed (2): sent without a driver
    // chosen, the non-conformity names none, and the notice names the context's driver.
    void noticeNamesTheContextDriver() {
        NConfFixture f;
        const Entrada d = entrada(QStringLiteral("2"));
        QCOMPARE(d->cbMotorista->count(), 1);
        // Driver 1 of the context is not in the list, so nothing is selected; the dialog does not
        // fall back to the one driver it does list.
        QCOMPARE(d->cbMotorista->currentIndex(), -1);
        escolhe(d->cbTipo, "ATRASO NA ENTREGA");
        d->dfData->setText("10/05/2024 09:30:00");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, kPerguntaSemMotorista);
        f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        QVERIFY(d->FlInseriu);
        QVERIFY(f.db.value("SELECT cdmot FROM NConf").isNull());
        QCOMPARE(f.emails(), 1);
        // The NC is stored without a driver, yet the text of the notice names JOAO DA SILVA, the
        // context's driver 1, and not MARIA SOUZA, the one listed.
        const QString corpo = f.db.value("SELECT dsTexto FROM EnvioEmail").toString();
        QVERIFY2(corpo.contains(QStringLiteral("JOAO DA SILVA")), qPrintable(corpo));
        QVERIFY(!corpo.contains(QStringLiteral("MARIA SOUZA")));
    }

    // A monitoring without a trip: the link has no trip, and no driver is asked for.
    void entryWithoutTrip() {
        NConfFixture f;
        // Built by hand instead of through entrada(), which sets a trip. Here CdViag, the drivers
        // and the vehicle keep their initial values.
        Entrada d(forms::Forms::create<TfrmNConfViagInc>(nullptr));
        d->CdMonit = 900;
        d->CdCli = "101";
        d->Inicializa();
        d->show();
        escolhe(d->cbTipo, "ATRASO NA ENTREGA");
        d->dfData->setText("10/05/2024 09:30:00");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes,
                        "Confirma a inclusão da Não Conformidade do tipo \"ATRASO NA ENTREGA\"?");
        d->pbConfirma->click();
        // The one answer queued belongs to the inclusion question; a question about the missing
        // driver would be reported here as unexpected.
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QVERIFY(d->FlInseriu);
        // The closing "~" is the trip, NULL. With no position stored, the last position time is
        // the NC's own date, 09:30:00.
        KDV_COMPARE_ROWS(test::rows::MonitNConf, test::readRows(f.db, test::rows::MonitNConf),
                         QStringList{"900|" + QString::number(d->CdNConf) +
                                     "|161|2024-05-10 09:30:00.000|7|0|2024-05-10 09:30:00.000|~"});
        QVERIFY(f.notas().isEmpty());
    }

    // The last position time: the newest position not later than the NC's date, else its date.
    void lastPosition() {
        NConfFixture f;
        // Positions at 09:40, 09:50 and 10:05, and an NC dated 09:55. The one at 10:05 is too
        // late, and the newest of the others, 09:50, is expected: antes(10).
        for (int m : {20, 10, -5})
            f.db.exec("INSERT INTO monithistpos (cdMonit, dtPos) VALUES (900, :d)",
                      {{"d", antes(m)}});
        // Another monitoring's position at 09:54 is nearer to the NC's date than 09:50; it would
        // be taken if the search did not keep to monitoring 900.
        f.db.exec("INSERT INTO monithistpos (cdMonit, dtPos) VALUES (901, :d)", {{"d", antes(6)}});
        const Entrada d = entrada();
        escolhe(d->cbTipo, "ATRASO NA ENTREGA");
        d->dfData->setText(antes(5).toString("dd/MM/yyyy hh:mm:ss"));
        f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        QCOMPARE(f.db.value("SELECT DTULTPOS FROM MonitNConf").toDateTime(), antes(10));
    }

    // A link that cannot be written leaves no non-conformity and no notice.
    void failingLinkWritesNothing() {
        NConfFixture f;
        // Dropped before the dialog opens, so the write of the link is bound to fail. The NC and
        // its notice must then not remain on their own.
        f.db.exec("DROP TABLE MonitNConf");
        const Entrada d = entrada();
        escolhe(d->cbTipo, "ATRASO NA ENTREGA");
        d->dfData->setText("10/05/2024 09:30:00");
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes);
        d->pbConfirma->click();
        // The inclusion question and then the database's error. FlInseriu stays false, so an
        // opener that reads it does not take the entry as made.
        QCOMPARE(f.caixas.shown().size(), 2);
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        QVERIFY(!d->FlInseriu);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), 0);
        QCOMPARE(f.emails(), 0);
    }

    // "&Limpar" empties every criterion: the three lists and the four dates; both situations
    // are checked again.
    void clearEmptiesEveryCriterion() {
        NConfFixture f;
        const Lista w = lista(kTodos);
        const QList<QComboBox*> listas{w->cbTipo, w->cbOperador, w->cbClasse};
        for (QComboBox* c : listas) {
            // A list without entries stands at -1 already and would pass whether or not it is
            // cleared, so it gets an entry that can be selected first.
            if (c->count() == 0)
                c->addItem(QStringLiteral("x"), 1);
            c->setCurrentIndex(c->count() - 1);
        }
        const QList<QLineEdit*> datas{w->dfDtNConfIni, w->dfDtNConfFim, w->dfDtInclIni,
                                      w->dfDtInclFim};
        for (QLineEdit* e : datas)
            e->setText("01/01/2023");
        // Both boxes are unchecked so that the button has something to restore; they would
        // otherwise pass without it.
        w->ckEnviadas->setChecked(false);
        w->ckNaoEnviadas->setChecked(false);
        w->pbLimpar->click();
        for (QComboBox* c : listas)
            QVERIFY2(c->currentIndex() == -1, qPrintable(c->objectName()));
        // Looks for digits and not for an empty text, so separators that an input mask leaves in
        // the field do not count as a date.
        for (QLineEdit* e : datas)
            QVERIFY2(!e->text().contains(QRegularExpression("[0-9]")), qPrintable(e->objectName()));
        QVERIFY(w->ckEnviadas->isChecked());
        QVERIFY(w->ckNaoEnviadas->isChecked());
    }

    // Without dates only what was included in the last 30 days; an inclusion range reaches
    // further back.
    void searchPeriods() {
        NConfFixture f;
        // Measured from 10 May 2024, 501 falls on 30 April, inside the 30 days, and 502 on 31
        // March, outside. 503 is reached only by a range over 2023.
        f.nconf(501, 161, antes(10 * 24 * 60));
        f.nconf(502, 161, antes(40 * 24 * 60));
        f.nconf(503, 161, QDateTime(QDate(2023, 6, 1), QTime(9, 0)));
        // the bounds of a year's range: its first second and its last minute in, the next out
        f.nconf(507, 161, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));
        f.nconf(508, 161, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        f.nconf(509, 161, QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
        f.nconf(510, 161, QDateTime(QDate(2022, 12, 31), QTime(23, 59, 59)));
        // the 30 days count from the server's time, to the hour
        f.nconf(505, 161, antes(30 * 24 * 60 - 60));
        // The limit is 10 April at 10:00:00. 505, an hour after it, is listed and 506, an hour
        // before, is not; a limit taken at midnight would let both in.
        f.nconf(506, 161, antes(30 * 24 * 60 + 60));
        // included exactly 30 days ago: out; a second later: in
        f.nconf(511, 161, antes(30 * 24 * 60));
        f.nconf(512, 161, antes(30 * 24 * 60).addSecs(1));
        const Lista w = lista(kTodos);
        // Newest first: 30 April, then 10 April at 11:00:00 and at 10:00:01.
        QCOMPARE(listadas(*w), (QList<int>{501, 505, 512}));
        QCOMPARE(w->pgNConf->currentWidget(), w->tbLista);
        // isHidden() tells whether the label itself was hidden, without regard to which page of
        // the tabs is in front.
        QVERIFY(!w->lbl30Dias->isHidden());
        w->dfDtInclIni->setText("01/01/2023");
        w->dfDtInclFim->setText("31/12/2023");
        w->pbPesquisar->click();
        // The end date counts to the close of its day: 507, at 23:59:30 on 31 December, is in, and
        // 508, at midnight after it, is out. 509, in the first second of 1 January, is in, and
        // 510, a second earlier, is out.
        QCOMPARE(listadas(*w), (QList<int>{507, 503, 509}));
        QVERIFY(w->lbl30Dias->isHidden());
        // a range that ends before it starts changes nothing
        w->dfDtInclIni->setText("31/12/2023");
        w->dfDtInclFim->setText("01/01/2023");
        w->pbPesquisar->click();
        QCOMPARE(listadas(*w), (QList<int>{507, 503, 509}));
        // the columns, newest first
        w->pbLimpar->click();
        // With the dates cleared the 30 days apply again, so the NCs of 2023 go and this one, an
        // hour old, comes first. The row read below is therefore 504.
        f.nconf(504, 170, antes(60));
        w->pbPesquisar->click();
        QCOMPARE(listadas(*w), (QList<int>{504, 501, 505, 512}));
        const QAbstractItemModel* m = w->grdNConf->model();
        QStringList linha;
        for (int c = 0; c < m->columnCount(); ++c)
            linha << m->index(0, c).data().toString();
        // The class takes two columns with the same title, first its code 101 and then its name.
        // The driver's column is empty, and the situation 0 is shown as NOVO.
        QCOMPARE(linha, (QStringList{"10/05/2024 09:00:00", "FALHA DE PROCEDIMENTO", "101",
                                     "PROCEDIMENTO", "SETE", "", "NOVO"}));
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos,
                 (QStringList{"Data da Não Conf.", "Tipo da Não Conformidade", "Classe", "Classe",
                              "Operador que Incluiu", "Motorista que Recebeu a NC", "Situação"}));
        if (!qEnvironmentVariableIsEmpty("KDV_GRAB")) {
            w->grab().save(qEnvironmentVariable("KDV_GRAB") + "lista.png");
            w->pgNConf->setCurrentWidget(w->tbPesquisa);
            w->grab().save(qEnvironmentVariable("KDV_GRAB") + "pesquisa.png");
        }
    }

    // The situation boxes: "Enviadas ao cliente" is 1, "Não enviadas" 0; a non-conformity
    // without situation is always listed.
    void situationBoxes_data() {
        QTest::addColumn<bool>("enviadas");
        QTest::addColumn<bool>("naoEnviadas");
        QTest::addColumn<QList<int>>("listadas");
        QTest::newRow("both") << true << true << QList<int>{503, 502, 501};
        QTest::newRow("sent") << true << false << QList<int>{503, 502};
        QTest::newRow("not sent") << false << true << QList<int>{503, 501};
        // With neither box checked the list is not empty: 503, whose situation is NULL, remains. A
        // plain comparison with 0 or 1 would lose that row in every case.
        QTest::newRow("neither") << false << false << QList<int>{503};
    }
    void situationBoxes() {
        QFETCH(bool, enviadas);
        QFETCH(bool, naoEnviadas);
        NConfFixture f;
        f.nconf(501, 161, antes(60));
        f.nconf(502, 161, antes(50), {{"flSituacao", 1}});
        // An empty QVariant is written as NULL. 501 is inserted without a situation of its own and
        // counts as not sent.
        f.nconf(503, 161, antes(40), {{"flSituacao", QVariant()}});
        const Lista w = lista(kTodos);
        w->ckEnviadas->setChecked(enviadas);
        w->ckNaoEnviadas->setChecked(naoEnviadas);
        w->pbPesquisar->click();
        QTEST(listadas(*w), "listadas");
    }

    // Classes 106 to 108 only with their right, in the list and in the class choice; their
    // neighbours 105 and 109 always.
    void internalClassesByRight_data() {
        QTest::addColumn<bool>("comDireito");
        QTest::newRow("right") << true;
        QTest::newRow("no right") << false;
    }
    void internalClassesByRight() {
        QFETCH(bool, comDireito);
        NConfFixture f;
        // Adds 107 and 108, which need the right, and 105, which does not. The fixture has 106,
        // named INTERNA, with type 190, and 109 with type 180.
        f.db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 105, "
            "'CLASSE 105'), ('NCONFCLASSE', 107, 'CLASSE 107'), ('NCONFCLASSE', 108, 'CLASSE "
            "108')");
        f.db.exec(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
            "(8105, 'TIPO 105', 105, 1), (8107, 'TIPO 107', 107, 1), (8108, 'TIPO 108', 108, 1)");
        f.nconf(501, 161, antes(60));
        f.nconf(502, 190, antes(30));
        f.nconf(503, 8105, antes(50));
        f.nconf(504, 8107, antes(40));
        f.nconf(505, 8108, antes(35));
        f.nconf(506, 180, antes(45));
        // The three other rights stay in both rows, so a difference in the list comes from
        // 300002009 alone.
        QStringList direitos = kTodos;
        if (!comDireito)
            direitos.removeAll("300002009");
        const Lista w = lista(direitos);
        // By age the order is 30, 35, 40, 45, 50 and 60 minutes. Without the right 502, 505 and
        // 504 drop out, of classes 106, 108 and 107, and the others keep their order.
        QCOMPARE(listadas(*w), comDireito ? (QList<int>{502, 505, 504, 506, 503, 501})
                                          : (QList<int>{506, 503, 501}));
        QStringList classes;
        for (int i = 0; i < w->cbClasse->count(); ++i)
            classes << w->cbClasse->itemText(i);
        // A blank entry is left out and the names are sorted, so the test checks which classes are
        // offered and not how the list arranges them.
        classes.removeAll(QString());
        classes.sort();
        QCOMPARE(classes,
                 comDireito
                     ? (QStringList{"CLASSE 105", "CLASSE 107", "CLASSE 108", "Eventos GP",
                                    "INTERNA", "PROCEDIMENTO", "QUALIDADE"})
                     : (QStringList{"CLASSE 105", "Eventos GP", "PROCEDIMENTO", "QUALIDADE"}));
    }

    // An NC that appears on a customer's invoice cannot be deleted: the question is still asked,
    // and the refusal follows the Yes. Link, row and list must then be as before.
    void billedNCIsKept() {
        NConfFixture f;
        f.nconf(501, 170, antes(60));
        // cdFaturaCli is an identity column, so SQL Server takes a given value only while
        // IDENTITY_INSERT is on for the table. The number is fixed at 1 for the detail row below
        // to refer to.
        f.db.exec(
            "SET IDENTITY_INSERT fatfaturacli ON\n"
            "INSERT INTO fatfaturacli (cdFaturaCli, cdCli) VALUES (1, 101)"
            "\nSET IDENTITY_INSERT fatfaturacli OFF");
        f.db.exec(
            "INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, cdNConf) VALUES (1, 5, 501)");
        const Lista w = lista(kTodos);
        f.caixas.clear();
        f.caixas.answer(MsgButton::Yes, "Confirma exclusão da Não Conformidade selecionada?");
        w->pbMenos->click();
        QCOMPARE(f.caixas.texts().last(),
                 QStringLiteral("Não Conformidade já foi faturada para o cliente. Não será "
                                "possível excluí-la."));
        // Both traces of a deletion are checked: the link is still there and the NC has no
        // exclusion date.
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MonitNConf WHERE cdNConf = 501").toInt(), 1);
        QVERIFY(f.db.value("SELECT dtExclusao FROM NConf WHERE cdNConf = 501").isNull());
        QCOMPARE(listadas(*w), QList<int>{501});
    }

    // A deletion: gone from the list, its row kept and marked; for classes 101 to 104 the
    // "disregard" notice when asked for.
    void deletion_data() {
        QTest::addColumn<int>("tipo");
        // One answer for each box expected, so the length of the list also says whether the
        // question about the notice is asked.
        QTest::addColumn<QList<MsgButton>>("respostas");
        QTest::addColumn<int>("emails");
        QTest::newRow("class 101, notice")
            << 170 << QList<MsgButton>{MsgButton::Yes, MsgButton::Yes} << 1;
        QTest::newRow("class 101, no notice")
            << 170 << QList<MsgButton>{MsgButton::Yes, MsgButton::No} << 0;
        QTest::newRow("class 109, not asked") << 180 << QList<MsgButton>{MsgButton::Yes} << 0;
        QTest::newRow("class 102, notice")
            << 161 << QList<MsgButton>{MsgButton::Yes, MsgButton::Yes} << 1;
        QTest::newRow("class 104, notice")
            << 8104 << QList<MsgButton>{MsgButton::Yes, MsgButton::Yes} << 1;
        // Classes 100 and 105 lie just outside the range 101 to 104, and 101 and 104 are its ends;
        // a limit off by one would fail on one of these rows.
        QTest::newRow("class 100, not asked") << 8100 << QList<MsgButton>{MsgButton::Yes} << 0;
        QTest::newRow("class 105, not asked") << 8105 << QList<MsgButton>{MsgButton::Yes} << 0;
    }
    void deletion() {
        QFETCH(int, tipo);
        QFETCH(QList<MsgButton>, respostas);
        QFETCH(int, emails);
        NConfFixture f;
        f.db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 100, "
            "'CLASSE 100'), ('NCONFCLASSE', 104, 'CLASSE 104'), ('NCONFCLASSE', 105, 'CLASSE "
            "105')");
        f.db.exec(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
            "(8100, 'TIPO 100', 100, 1), (8104, 'TIPO 104', 104, 1), (8105, 'TIPO 105', 105, 1)");
        f.nconf(501, tipo, antes(60));
        const Lista w = lista(kTodos);
        QCOMPARE(listadas(*w), QList<int>{501});
        // The spaces around the address are there on purpose: the notice must carry it without
        // them, as the last check on dsPara shows.
        w->dfEmails->setText(QStringLiteral(" extra@cliente.com.br "));
        f.caixas.clear();
        for (MsgButton r : respostas)
            f.caixas.answer(r);
        w->pbMenos->click();
        // As many boxes as answers: none was left over and none came up besides.
        QCOMPARE(f.caixas.shown().size(), respostas.size());
        for (const auto& c : f.caixas.shown()) {
            QCOMPARE(c.caption, QStringLiteral("Atenção!"));
            QCOMPARE(c.buttons, MsgButton::Yes | MsgButton::No);
        }
        QCOMPARE(f.caixas.texts().first(),
                 QStringLiteral("Confirma exclusão da Não Conformidade selecionada?"));
        if (respostas.size() > 1)
            QCOMPARE(f.caixas.texts().last(),
                     QStringLiteral("Deseja também enviar um e-mail solicitando que a NC seja "
                                    "desconsiderada?"));
        QVERIFY(listadas(*w).isEmpty());
        // The row in NConf stays, marked with operator 7 and the time kAgora, while its link in
        // MonitNConf is removed. The NC can still be traced after it has left the list.
        QCOMPARE(f.db.rows("SELECT cdOpExclusao, dtExclusao FROM NConf WHERE cdNConf = 501"),
                 (QList<QVariantList>{{7, kAgora}}));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM MonitNConf").toInt(), 0);
        QCOMPARE(f.emails(), emails);
        // the notice asks the customer to disregard the earlier one
        if (emails > 0)
            QVERIFY(f.db.value("SELECT dsAssunto FROM EnvioEmail")
                        .toString()
                        .startsWith(QStringLiteral("GENTILEZA DESCONSIDERAR O COMUNICADO DE NÃO "
                                                   "CONFORMIDADE VEÍCULO ")));
        // the addresses typed go with the notice, after the usual ones
        if (emails > 0)
            QVERIFY(f.db.value("SELECT dsPara FROM EnvioEmail")
                        .toString()
                        .endsWith(QStringLiteral(";extra@cliente.com.br")));

        // The list is empty now, so the button gives a plain message and asks nothing; no answer
        // is queued for it.
        f.caixas.clear();
        w->pbMenos->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Não há Não Conformidades para excluir."});
    }

    // Sending again asks first: a No queues no e-mail and a Yes queues exactly one. The selected
    // NC is the only one in the list, the first search having found it.
    void sendAgain() {
        NConfFixture f;
        f.nconf(501, 170, antes(60));
        const Lista w = lista(kTodos);
        f.caixas.clear();
        f.caixas.answer(MsgButton::No);
        w->btnReenvia->click();
        // The question names the type and the NC's own date, antes(60), that is 09:00:00.
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Confirma reenvio da Não Conformidade do tipo \"FALHA DE "
                             "PROCEDIMENTO, de 10/05/2024 09:00:00?"});
        QCOMPARE(f.emails(), 0);
        f.caixas.answer(MsgButton::Yes);
        w->btnReenvia->click();
        QCOMPARE(f.emails(), 1);
        // queued as sent again, not as a first notice nor as one to disregard
        QVERIFY(f.db.value("SELECT dsAssunto FROM EnvioEmail")
                    .toString()
                    .startsWith(QStringLiteral("REENVIO DE COMUNICADO DE NÃO CONFORMIDADE")));
    }

    // Each button and the exclusive addresses by their own right alone.
    void rightsOneByOne_data() {
        QTest::addColumn<QString>("direito");
        QTest::addColumn<QString>("estados");  // "-", send again, addresses' label and field
        QTest::newRow("none") << ""
                              << "0000";
        QTest::newRow("300002001") << "300002001"
                                   << "1000";
        QTest::newRow("300002002") << "300002002"
                                   << "0100";
        // One right governs two widgets: the label and the field of the addresses show and hide
        // together, hence the pair of ones.
        QTest::newRow("300002003") << "300002003"
                                   << "0011";
    }
    void rightsOneByOne() {
        QFETCH(QString, direito);
        NConfFixture f;
        const Lista w = lista(direito.isEmpty() ? QStringList{} : QStringList{direito});
        // isVisibleTo() asks whether a widget would show within its window, and so does not depend
        // on the window being on screen.
        const QString estados = QString(w->pbMenos->isEnabled() ? "1" : "0") +
                                (w->btnReenvia->isEnabled() ? "1" : "0") +
                                (w->lblEmails->isVisibleTo(w.get()) ? "1" : "0") +
                                (w->dfEmails->isVisibleTo(w.get()) ? "1" : "0");
        QTEST(estados, "estados");
    }

    // Rights of the buttons and the exclusive addresses; "+" only while the monitoring runs.
    void rightsAndEntry() {
        NConfFixture f;
        const Lista sem = lista({});
        QVERIFY(!sem->pbMenos->isEnabled());
        QVERIFY(!sem->btnReenvia->isEnabled());
        QVERIFY(!sem->dfEmails->isVisibleTo(sem.get()));
        // Adding needs none of these rights: it is open to an operator without any, as long as the
        // monitoring runs.
        QVERIFY(sem->pbMais->isEnabled());

        // lista() replaces the shared rights, so the checks on the first window are finished
        // before this second one is opened.
        const Lista w = lista(kTodos);
        QVERIFY(w->dfEmails->isVisibleTo(w.get()));
        // Runs inside the click on "+", in place of the dialog's own loop. No date is typed, so
        // the dialog has to offer one that passes its checks, and result() hands the opener what
        // the confirm left.
        f.modal.expect([](QDialog& d) {
            auto& inc = static_cast<TfrmNConfViagInc&>(d);
            inc.show();
            escolhe(inc.cbTipo, "ATRASO NA ENTREGA");
            inc.pbConfirma->click();
            return inc.result();
        });
        f.caixas.answer(MsgButton::Yes);
        w->pbMais->click();
        // The list is read again without a search by the operator: the new NC is in it and is the
        // current row, and its trip shows in the details.
        QCOMPARE(listadas(*w).size(), 1);
        QCOMPARE(w->QueryNConf->recNo(), 1);
        QCOMPARE(w->dfAE->text(), QStringLiteral("11"));
    }

    // A monitoring no longer running takes no new non-conformity.
    void noEntryOnAFinishedMonitoring() {
        NConfFixture f;
        ListaDireitosAcesso() = kTodos;
        // Set up by hand because lista() states that the monitoring is running. With every right
        // loaded, a disabled "+" can only come from FlMonitAndamento.
        Lista w(forms::Forms::create<TfrmNConfViag>(nullptr));
        w->CdMonit = 900;
        w->FlMonitAndamento = false;
        w->CdCli = "101";
        w->CdViag = "11";
        w->Inicializa();
        QVERIFY(!w->pbMais->isEnabled());
        // Deleting stays possible on a finished monitoring; only adding is closed.
        QVERIFY(w->pbMenos->isEnabled());
    }
    // What the operator reads on the list window and on the entry dialog.
    void windowTexts_data() {
        // True for the entry dialog, false for the list. Both have an "lTitulo", so the name in
        // "onde" alone would not tell them apart.
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("list: title bar") << false << QString() << QStringList{"Não Conformidades"};
        QTest::newRow("list: header")
            << false << "lTitulo" << QStringList{"Histórico de Não Conformidades"};
        QTest::newRow("list: sent") << false << "ckEnviadas" << QStringList{"Enviadas ao cliente"};
        QTest::newRow("list: not sent") << false << "ckNaoEnviadas" << QStringList{"Não enviadas"};
        // "rotulos" stands for the window's labels taken together, where "rotulo:" and a name asks
        // for the label of that field and "dica:" for the hint of that widget.
        QTest::newRow("list: criteria and details")
            << false << "rotulos"
            << QStringList{"Tipo de Não Conformidade",
                           "Operador que Incluiu",
                           "Classe de Não Conformidade",
                           "Data da Não Conformidade",
                           "Data da Inclusão:",
                           "De",
                           "Até",
                           "*** Listando somente as NCs geradas nos últimos 30 dias",
                           "Incluido por",
                           "em",
                           "Nº A. E.",
                           "Email(s) exclusivo(s) para REENVIO da NC selecionada"};
        QTest::newRow("list: search") << false << "pbPesquisar" << QStringList{"&Pesquisar"};
        QTest::newRow("list: clear") << false << "pbLimpar" << QStringList{"&Limpar"};
        QTest::newRow("list: copy")
            << false << "btnCopiar" << QStringList{"&Copiar Descrição da NC"};
        QTest::newRow("list: return") << false << "pbRetorna" << QStringList{"&Retornar"};
        QTest::newRow("list: add") << false << "pbMais" << QStringList{"+"};
        QTest::newRow("list: add hint")
            << false << "dica:pbMais" << QStringList{"Inclui nova Não Conformidade."};
        QTest::newRow("list: remove") << false << "pbMenos" << QStringList{"-"};
        QTest::newRow("list: remove hint")
            << false << "dica:pbMenos" << QStringList{"Exclui Não Conformidade."};
        QTest::newRow("list: send again hint")
            << false << "dica:btnReenvia" << QStringList{"Reenvia a Não Conformidade selecionada."};
        QTest::newRow("entry: header")
            << true << "lTitulo" << QStringList{"Inclusão de Não Conformidade"};
        QTest::newRow("entry: class")
            << true << "rotulo:cbClasse" << QStringList{"Classe da Não Conformidade"};
        QTest::newRow("entry: type") << true << "rotulo:cbTipo" << QStringList{"Não Conformidade"};
        QTest::newRow("entry: date") << true << "rotulo:dfData" << QStringList{"Data do Alerta"};
        QTest::newRow("entry: description")
            << true << "rotulo:mmDescricao" << QStringList{"Descrição da Não Conformidade"};
        QTest::newRow("entry: operator")
            << true << "rotulos" << QStringList{"Operador gerador da Ñ. Conf."};
        QTest::newRow("entry: operators hint") << true << "dica:btnCarregaOperadores"
                                               << QStringList{"Carregar cadastro de operadores."};
        QTest::newRow("entry: driver") << true << "rotulo:cbMotorista" << QStringList{"Motorista"};
        QTest::newRow("entry: confirm") << true << "pbConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("entry: cancel") << true << "pbCancela" << QStringList{"&Cancela"};
    }
    void windowTexts() {
        QFETCH(bool, dialogo);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        NConfFixture f;
        if (dialogo) {
            // Opened with a driver, so the warning about a trip without one does not come up.
            const Entrada d = entrada();
            KDV_COMPARE_TEXTS(d.get(), onde, textos);
            return;
        }
        const Lista w = lista(kTodos);
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }
};

// Supplies main() with a QApplication, which widgets need before they can be created.
QTEST_MAIN(TestNConfViag)
#include "tst_nconfviag.moc"
