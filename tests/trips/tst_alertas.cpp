// The alerts of a monitoring offscreen: the first and later searches, the search page's boxes,
// the list's colours, trip selector and select-all, the question before leaving an alert with an
// unsaved action, the action checks and save, the manual alert, the justification and text
// dialogs, and two workstations acting on one alert.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/AlertasFixture.h"
#include "tests/trips/TextosJanela.h"
#include "trips/UAlertaInc.h"
#include "trips/UAlertaMonit.h"
#include "trips/uExibeTexto.h"
#include "trips/uNConfAlertaJust.h"
#include "trips/uReagalerta.h"

namespace kdv::trips {
// Declared by hand so that initTestCase can call it once, before the first window is created
// through forms::Forms::create.
void registraJanelas();
}

using namespace kdv;
using test::AlertasFixture;
using test::kAgora;
using ui::MsgButton;

namespace {

// A reference to the fixture's own list, so a test that needs fewer rights takes a copy first, as
// storedActionChanged does, or passes its own list to abre.
const QStringList& kDireitos = test::kDireitosAlertas;
const QString kPergunta = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");
// actionChecks expects this one text on both sides of the limit: for a date 16 minutes before the
// moment "Nova" was pressed and for one 16 minutes after it.
const QString kQuinzeMinutos = QStringLiteral(
    "Data da ação não pode ser anterior a 15 minutos da data atual (servidor). Por favor, "
    "corrija!");

// Counts back from the fixture's fixed moment, 10/05/2024 10:00:00, and not from the real clock,
// so antes(90) is 08:30 of that day on whatever day the tests run. Alerts dated this way also get
// a known place in the list, which shows the newest first.
QDateTime antes(int minutos) {
    return kAgora.addSecs(-60 * minutos);
}

using Janela = std::unique_ptr<TfrmAlerta>;

// The defaults open monitoring 900 on trip 11 with the full list of rights. The caller owns the
// window through the unique_ptr; the tests declare the fixture before it, so the window is
// destroyed first, while the fixture's database and message boxes still exist. Keep that order in
// new tests.
Janela abre(AlertasFixture& f, const QStringList& direitos = kDireitos, int cdMonit = 900,
            const QString& cdViag = QStringLiteral("11")) {
    Janela w(f.abreAlertas(direitos, cdMonit, cdViag));
    w->show();
    return w;
}

// The operator's edit of a cell of the current action.
bool poe(TfrmAlerta& w, int coluna, const QVariant& valor) {
    QAbstractItemModel* m = w.grdAcao->model();
    return m->setData(m->index(w.QueryAcao->recNo() - 1, coluna), valor, Qt::EditRole);
}

// A click on a row of the alert list.
void clicaAlerta(TfrmAlerta& w, int linha) {
    const QRect r = w.grdNConf->visualRect(w.grdNConf->model()->index(linha, 1));
    QTest::mouseClick(w.grdNConf->viewport(), Qt::LeftButton, {}, r.center());
}

// The same layout the action's date cell is typed in, so actionChecks can write a computed moment
// into the cell as text: kAgora becomes "10/05/2024 10:00:00".
QString dataHora(const QDateTime& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Reads the table and not the window's dataset, so an action still being entered does not count:
// it gives 0 until a save has reached the database.
int acoes(const AlertasFixture& f, int alerta) {
    return f.db.value("SELECT COUNT(*) FROM NConfAcao WHERE cdNConf = :n", {{"n", alerta}}).toInt();
}

}  // namespace

// The tests share no data: a test that needs the database or a window builds its own
// AlertasFixture, again for each data row. What does outlive a test is the global list of rights,
// which cleanup empties. A slot whose name ends in _data supplies the rows for the slot with the
// same name without the ending, so the two must be renamed together.
class TestAlertas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { trips::registraJanelas(); }
    // Runs after each test function and again after each of its data rows. The list is global and
    // returned by reference, so without this the rights of one row would still be held when the
    // next one starts.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // What the operator reads on the alert window: title bar, pages, both grids' column titles,
    // the labels before the fields, the search boxes, the buttons and their hints.
    void windowTexts_data() {
        // The place to read is coded in the string: empty is the window's title bar, a bare object
        // name is that control's own text, "dica:" before a name is its hint, "rotulo:" is the
        // label that goes with a field, and "rotulos" stands for the labels that belong to no
        // single field.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar") << "" << QStringList{"Trata os alertas da Monitoração"};
        QTest::newRow("pages") << "pgAlertas" << QStringList{"Pesquisa", "Alertas"};
        QTest::newRow("alerts") << "grdNConf"
                                << QStringList{"Nº AE", "Data do Alerta", "Tipo do Alerta",
                                               "Situação Viagem"};
        QTest::newRow("alerts hint") << "dica:grdNConf"
                                     << QStringList{
                                            "Alertas com letra em vermelho indicam que a baixa é "
                                            "feita automaticamente, pelo sistema."};
        QTest::newRow("actions") << "grdAcao"
                                 << QStringList{"Data", "Tipo Ação", "Descrição", "Operador"};
        QTest::newRow("vehicle") << "rotulo:dfPlaca" << QStringList{"Veiculo"};
        QTest::newRow("trip") << "rotulo:cdViag" << QStringList{"Nº AE"};
        QTest::newRow("tracker") << "rotulo:dfRastreador" << QStringList{"Rastreador"};
        QTest::newRow("trip selector") << "rotulo:cbViagens" << QStringList{"Selecione uma AE:"};
        QTest::newRow("included by") << "rotulo:dfOpIncl" << QStringList{"Incluido por:"};
        QTest::newRow("closed by") << "rotulo:dfOpBaixa" << QStringList{"Baixado por:"};
        QTest::newRow("priority") << "rotulo:dfPrioridade" << QStringList{"Prioridade"};
        QTest::newRow("texts beside the list")
            << "rotulos"
            << QStringList{"Justificativa do Não Envio de Não Conformidade", "Ações Tomadas"};
        QTest::newRow("notice")
            << "lblExigeNConf"
            << QStringList{"Alerta exige envio de Não Conformidade ou Justificativa do não envio."};
        QTest::newRow("including operator")
            << "rotulo:cmbOpInc" << QStringList{"Operador que Incluiu"};
        QTest::newRow("closing operator")
            << "rotulo:cmbOpBai" << QStringList{"Operador que Baixou"};
        QTest::newRow("in progress") << "ckEmAndamento" << QStringList{"Em Andamento"};
        QTest::newRow("new") << "ckNovos" << QStringList{"Novos"};
        QTest::newRow("rescheduled") << "ckReagendados" << QStringList{"Reagendados"};
        QTest::newRow("closed") << "ckBaixados" << QStringList{"Baixados"};
        QTest::newRow("alert date")
            << "ckDataAlerta" << QStringList{"Pesquisar pela data do alerta*"};
        QTest::newRow("close date")
            << "ckDataBaixa" << QStringList{"Pesquisar pela data da baixa*"};
        QTest::newRow("search") << "pbPesquisa" << QStringList{"&Pesquisar"};
        QTest::newRow("clear") << "pbLimpar" << QStringList{"&Limpar"};
        QTest::newRow("manual alert") << "pbMaisNConf" << QStringList{"Incluir novo alerta"};
        QTest::newRow("close") << "pbBaixa" << QStringList{"Baixar alerta"};
        QTest::newRow("reschedule") << "pbReagendamento" << QStringList{"Reagendar alerta"};
        QTest::newRow("non-conformities") << "btnInclNConf" << QStringList{"&N.Confs."};
        QTest::newRow("non-conformities hint")
            << "dica:btnInclNConf"
            << QStringList{"Gerar Não Conformidade vinculada ao alerta selecionado."};
        QTest::newRow("select all hint")
            << "dica:btnSelecionarAlertas"
            << QStringList{
                   "Seleciona todos os alertas que não estiverem baixados e que não exijam envio "
                   "de NC ou Justificativa"};
        QTest::newRow("new action") << "pbMaisAcao" << QStringList{"Nova"};
        QTest::newRow("new action hint") << "dica:pbMaisAcao" << QStringList{"Incluir nova ação"};
        QTest::newRow("save action") << "pbSalvaAcao" << QStringList{"&Salvar"};
        QTest::newRow("save action hint") << "dica:pbSalvaAcao" << QStringList{"Salvar inclusão"};
        QTest::newRow("cancel action") << "btnCancelarAcao" << QStringList{"Cancelar"};
        QTest::newRow("cancel action hint")
            << "dica:btnCancelarAcao" << QStringList{"Cancelar inclusão"};
        QTest::newRow("description") << "pbDescricao" << QStringList{"&Descrição"};
        QTest::newRow("copy") << "btnCopiarRef" << QStringList{"Copiar"};
        QTest::newRow("return") << "pbRetorna" << QStringList{"&Retornar"};
    }
    // The window is opened afresh for each row, with one alert on trip 11 so that the list is not
    // empty.
    void windowTexts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        AlertasFixture f;
        f.alerta(1, 11, 2, 0);
        const Janela w = abre(f);
        KDV_COMPARE_TEXTS(w.get(), onde, textos);
    }

    // The same for the four small dialogs the window opens.
    void dialogTexts_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("manual alert: title bar") << "TfrmAlertaInc"
                                                 << "" << QStringList{"Incluindo Alerta"};
        QTest::newRow("manual alert: title") << "TfrmAlertaInc"
                                             << "lTitulo" << QStringList{"Inclui Alerta"};
        QTest::newRow("manual alert: types")
            << "TfrmAlertaInc"
            << "grdTipos" << QStringList{"Tipo de Alerta", "Exige NC"};
        QTest::newRow("manual alert: date") << "TfrmAlertaInc"
                                            << "rotulo:dfData" << QStringList{"Data do Alerta"};
        QTest::newRow("manual alert: description")
            << "TfrmAlertaInc"
            << "rotulo:mmDescricao" << QStringList{"Descrição do Alerta"};
        QTest::newRow("manual alert: confirm") << "TfrmAlertaInc"
                                               << "pbConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("manual alert: cancel") << "TfrmAlertaInc"
                                              << "pbCancela" << QStringList{"&Cancela"};
        QTest::newRow("new date: title bar") << "TfrmReagAlerta"
                                             << "" << QStringList{"Reagendar Alertas"};
        QTest::newRow("new date: picker") << "TfrmReagAlerta"
                                          << "rotulos" << QStringList{"Reagendar para"};
        QTest::newRow("new date: confirm") << "TfrmReagAlerta"
                                           << "pbConfirma" << QStringList{"C&onfirma"};
        QTest::newRow("new date: cancel") << "TfrmReagAlerta"
                                          << "pbCancela" << QStringList{"&Cancela"};
        QTest::newRow("justification: title bar")
            << "TfrmNConfAlertaJust"
            << "" << QStringList{"Justificativa de Não Envio de Não Conformidade"};
        QTest::newRow("justification: title")
            << "TfrmNConfAlertaJust"
            << "lTitulo" << QStringList{"Justificativa de Não Envio de Não Conformidade"};
        QTest::newRow("justification: justify") << "TfrmNConfAlertaJust"
                                                << "btnJustificar" << QStringList{"&Justificar"};
        QTest::newRow("justification: justify hint")
            << "TfrmNConfAlertaJust"
            << "dica:btnJustificar"
            << QStringList{"Confirma a Justificativa selecionada e prossegue a baixa do alerta."};
        QTest::newRow("justification: cancel") << "TfrmNConfAlertaJust"
                                               << "btnCancelar" << QStringList{"Cancel"};
        QTest::newRow("text: title bar") << "TfrmExibeTexto"
                                         << "" << QStringList{"Exibe texto"};
        QTest::newRow("text: copy") << "TfrmExibeTexto"
                                    << "btnCopiar" << QStringList{"&Copiar"};
        QTest::newRow("text: return") << "TfrmExibeTexto"
                                      << "btnRetornar" << QStringList{"&Retornar"};
    }
    // The manual alert dialog is the one given a monitoring and a customer and initialised before
    // it is read; the other three are compared as created. The last branch takes whatever name is
    // left, so a misspelt window name in a data row would be compared with the text window instead
    // of being reported.
    void dialogTexts() {
        QFETCH(QString, janela);
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        AlertasFixture f;
        std::unique_ptr<QWidget> d;
        if (janela == QLatin1String("TfrmAlertaInc")) {
            auto* inc = forms::Forms::create<TfrmAlertaInc>(nullptr);
            d.reset(inc);
            inc->CdMonit = 900;
            inc->CdCli = QStringLiteral("101");
            inc->Inicializa();
        } else if (janela == QLatin1String("TfrmReagAlerta")) {
            d.reset(forms::Forms::create<TfrmReagAlerta>(nullptr));
        } else if (janela == QLatin1String("TfrmNConfAlertaJust")) {
            d.reset(forms::Forms::create<TfrmNConfAlertaJust>(nullptr));
        } else {
            d.reset(forms::Forms::create<TfrmExibeTexto>(nullptr));
        }
        KDV_COMPARE_TEXTS(d.get(), onde, textos);
    }

    // With monitoring 0 the alert query is not even opened, although an alert exists in the
    // database. The window still shows its alert page, without a message, and select-all stays off
    // despite the right to it. Compare emptyFirstSearchIsSilent, where the query runs and finds
    // nothing.
    void noMonitoringShowsAnEmptyWindow() {
        AlertasFixture f;
        f.alerta(1, 11, 2, 0);
        const Janela w = abre(f, kDireitos, 0);
        QVERIFY(!w->QueryNConf->isActive());
        QVERIFY(f.caixas.shown().isEmpty());
        QCOMPARE(w->pgAlertas->currentWidget(), w->tbAlertas);
        QVERIFY(!w->btnSelecionarAlertas->isEnabled());
    }

    // The first list holds every pending alert whatever its date and says nothing when empty;
    // a later search uses the default week.
    void firstSearchIgnoresDates() {
        AlertasFixture f;
        // 30 * 24 * 60 minutes is 30 days, which puts this alert on 10/04/2024, well before the
        // default period of 03/05 to 10/05. It is listed at opening and drops out at the first
        // click on the search button.
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(30 * 24 * 60)}});
        f.alerta(2, 11, 1012, 6);
        const Janela w = abre(f);
        QCOMPARE(AlertasFixture::listados(*w), (QList<int>{2, 1}));
        QVERIFY(f.caixas.shown().isEmpty());
        // The default period is already in the boxes at opening, seven days back from today up to
        // today, although the first list did not apply it.
        QCOMPARE(w->dfDtAlertaIni->text(), QStringLiteral("03/05/2024"));
        QCOMPARE(w->dfDtAlertaFim->text(), QStringLiteral("10/05/2024"));
        // The counter reads shown/found: the first number follows the trip selector, the second is
        // what the search brought. tripPreselection has cases where the two differ.
        QCOMPARE(w->lblQtdeAlertas->text(), QStringLiteral("Qtde Alertas: 2/2"));

        w->pbPesquisa->click();
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{2});
        QCOMPARE(w->lblQtdeAlertas->text(), QStringLiteral("Qtde Alertas: 1/1"));
        QVERIFY(f.caixas.shown().isEmpty());

        // A period with no alerts in it. The box is expected exactly once in the whole test, so
        // this also proves that the first list and the second search said nothing.
        w->dfDtAlertaIni->setText("01/01/2020");
        w->dfDtAlertaFim->setText("02/01/2020");
        w->pbPesquisa->click();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Não foram localizados alertas com base nos parâmetros informados."});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação!"));
    }

    // A period of alert dates runs from its first day at 00:00:00 to its last at 23:59:59.
    void alertPeriodBounds() {
        AlertasFixture f;
        const QDate dia(2024, 4, 29);
        f.alerta(1, 11, 1310, 0, {{"dtnconf", QDateTime(dia.addDays(-1), QTime(23, 59, 59))}});
        f.alerta(2, 11, 1310, 0, {{"dtnconf", QDateTime(dia, QTime(0, 0))}});
        f.alerta(3, 11, 1310, 0, {{"dtnconf", QDateTime(dia.addDays(1), QTime(23, 59, 30))}});
        f.alerta(4, 11, 1310, 0, {{"dtnconf", QDateTime(dia.addDays(2), QTime(0, 0))}});
        const Janela w = abre(f);
        w->dfDtAlertaIni->setText("29/04/2024");
        w->dfDtAlertaFim->setText("30/04/2024");
        w->pbPesquisa->click();
        QCOMPARE(AlertasFixture::listados(*w), (QList<int>{3, 2}));
    }

    // The query runs here but returns no rows. The default rights include select-all and the trip
    // selector, so both are off because the list is empty and not for want of a right.
    void emptyFirstSearchIsSilent() {
        AlertasFixture f;
        const Janela w = abre(f);
        QVERIFY(w->QueryNConf->isEmpty());
        QVERIFY(f.caixas.shown().isEmpty());
        QVERIFY(!w->btnSelecionarAlertas->isEnabled());
        QVERIFY(!w->cbViagens->isEnabled());
    }

    // Situations and dates are tied: "Baixados" asks for the close period, a pending situation
    // for the alert period; a search needs a period.
    void searchBoxesAreTied() {
        AlertasFixture f;
        const Janela w = abre(f);
        QVERIFY(w->ckDataAlerta->isChecked() && w->ckDataAlerta->isEnabled());
        QVERIFY(!w->ckDataBaixa->isEnabled());

        // The boxes are clicked and not set from code, so the handlers run as they do for the
        // operator. One click moves the whole form over: the three pending situations go off, the
        // alert period is switched off with its dates, and the close period is switched on and
        // filled with the default week.
        w->ckBaixados->click();
        QVERIFY(!w->ckNovos->isChecked() && !w->ckEmAndamento->isChecked() &&
                !w->ckReagendados->isChecked());
        QVERIFY(w->ckDataBaixa->isEnabled() && w->ckDataBaixa->isChecked());
        QCOMPARE(w->dfDtBaixaIni->text(), QStringLiteral("03/05/2024"));
        QCOMPARE(w->dfDtBaixaFim->text(), QStringLiteral("10/05/2024"));
        QVERIFY(w->dfDtBaixaIni->isEnabled());
        QVERIFY(!w->ckDataAlerta->isEnabled() && !w->ckDataAlerta->isChecked());
        QVERIFY(!w->dfDtAlertaIni->isEnabled());
        QVERIFY(w->pbPesquisa->isEnabled());

        // With "Baixados" chosen the alert period is disabled, so unticking the close period
        // leaves the search with no period at all, and the button goes off.
        w->ckDataBaixa->click();
        QVERIFY(!w->pbPesquisa->isEnabled());

        // One pending situation is enough to turn the form back: "Baixados" goes off, the close
        // period is disabled, and the alert period is enabled and ticked again. That restores a
        // period, so the search button returns.
        w->ckNovos->click();
        QVERIFY(!w->ckBaixados->isChecked());
        QVERIFY(!w->ckDataBaixa->isEnabled());
        QVERIFY(w->ckDataAlerta->isEnabled() && w->ckDataAlerta->isChecked());
        QVERIFY(w->pbPesquisa->isEnabled());

        // Back to the closed situation on purpose: "&Limpar" then has to bring back the three
        // pending boxes and the alert period, and not merely leave them as they were.
        w->ckBaixados->click();
        // Every criterion filled, then "&Limpar": the lists and the four dates empty.
        const QList<QComboBox*> listas{w->cmbTpAlerta, w->cmbOpInc, w->cmbOpBai};
        for (QComboBox* c : listas) {
            // An empty list already stands at index -1, so the later check would pass without the
            // button doing anything. The dummy item makes a choice possible, which clearing must
            // then undo.
            if (c->count() == 0)
                c->addItem(QStringLiteral("x"), 1);
            c->setCurrentIndex(c->count() - 1);
        }
        const QList<QLineEdit*> datas{w->dfDtAlertaIni, w->dfDtAlertaFim, w->dfDtBaixaIni,
                                      w->dfDtBaixaFim};
        for (QLineEdit* e : datas)
            e->setText(QStringLiteral("01/01/2023"));
        w->pbLimpar->click();
        for (QComboBox* c : listas)
            QVERIFY2(c->currentIndex() == -1, qPrintable(c->objectName()));
        // The close dates empty; the alert box, checked again with the pending situations,
        // refills its own with the default range.
        for (QLineEdit* e : {w->dfDtBaixaIni, w->dfDtBaixaFim})
            QVERIFY2(!e->text().contains(QRegularExpression(QStringLiteral("[0-9]"))),
                     qPrintable(e->objectName()));
        for (QLineEdit* e : {w->dfDtAlertaIni, w->dfDtAlertaFim})
            QVERIFY2(!e->text().startsWith(QStringLiteral("01/01/2023")),
                     qPrintable(e->objectName()));
        QVERIFY(w->ckNovos->isChecked() && w->ckEmAndamento->isChecked() &&
                w->ckReagendados->isChecked());
        QVERIFY(!w->ckBaixados->isChecked());
        QVERIFY(w->ckDataAlerta->isChecked());
        QVERIFY(w->pbPesquisa->isEnabled());
    }

    // Colours of each row kind: an open alert the customer requires a non-conformity for on
    // light yellow, the types the system closes in red, closed ones in grey.
    void rowColours_data() {
        // Situations used here: 0 is an open alert, 6 one in progress, 7 a rescheduled one and 10
        // a closed one.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QColor>("letra");
        QTest::addColumn<QColor>("fundo");
        // A default QColor is invalid. It equals what value<QColor>() gives when the model returns
        // nothing for a role, so it means that the cell keeps the grid's own colour.
        const QColor nenhuma;
        QTest::newRow("requires a non-conformity")
            << 5 << 0 << QColor(Qt::black) << QColor(0xFB, 0xDF, 0x9F);
        QTest::newRow("requires one, rescheduled")
            << 5 << 7 << QColor(Qt::black) << QColor(0xFB, 0xDF, 0x9F);
        // Closed wins over the required non-conformity: the same type 5 that is yellow at 0 and 7
        // turns to grey letters with no background at 10.
        QTest::newRow("requires one, closed") << 5 << 10 << QColor(Qt::gray) << nenhuma;
        QTest::newRow("trip not started") << 8 << 0 << QColor(Qt::red) << nenhuma;
        QTest::newRow("late position") << 1012 << 6 << QColor(Qt::red) << nenhuma;
        QTest::newRow("closed") << 1310 << 10 << QColor(Qt::gray) << nenhuma;
        QTest::newRow("plain") << 1310 << 0 << nenhuma << nenhuma;
    }
    void rowColours() {
        QFETCH(int, tipo);
        QFETCH(int, situacao);
        QFETCH(QColor, letra);
        QFETCH(QColor, fundo);
        AlertasFixture f;
        // The close date is set for closed alerts alone. Thirty minutes ago lies within the
        // default close period, so the search for closed alerts below finds the row without typing
        // dates.
        f.alerta(1, 11, tipo, situacao,
                 {{"dtBaixa", situacao == 10 ? QVariant(antes(30)) : QVariant()}});
        const Janela w = abre(f);
        // The list at opening holds pending alerts, so a closed one has to be searched for before
        // its colours can be read.
        if (situacao == 10) {
            w->ckBaixados->click();
            w->pbPesquisa->click();
        }
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{1});
        const QAbstractItemModel* m = w->grdNConf->model();
        // The colour belongs to the row: each column must answer with the same letter and
        // background.
        for (int c = 0; c < m->columnCount(); ++c) {
            QCOMPARE(m->index(0, c).data(Qt::ForegroundRole).value<QColor>(), letra);
            QCOMPARE(m->index(0, c).data(Qt::BackgroundRole).value<QColor>(), fundo);
        }
    }

    // Which trip the selector starts on: none for a customer handled per monitoring, the only
    // trip, or else the window's trip in red.
    void tripPreselection_data() {
        // posAtraso goes into the customer's flAlertaPosAtraso, where 1 means handled per
        // monitoring. The two trips are those of alerts 1 and 2, with 0 for an alert without a
        // trip; visiveis lists the alerts left after the selector's filter, newest first.
        QTest::addColumn<int>("posAtraso");
        QTest::addColumn<QList<int>>("viagens");
        QTest::addColumn<QString>("escolhida");
        QTest::addColumn<bool>("vermelho");
        QTest::addColumn<QList<int>>("visiveis");
        QTest::newRow("per monitoring")
            << 1 << QList<int>{11, 12} << "" << false << QList<int>{2, 1};
        // The window is opened for trip 11, but both alerts belong to 12, so the selector takes 12
        // and shows it in the normal colour.
        QTest::newRow("one trip") << 0 << QList<int>{12, 12} << "12" << false << QList<int>{2, 1};
        // The window's trip is 11, so of the two alerts the list keeps alert 1 and the counter
        // reads 1/2. The red tells the operator that the search found more than is shown.
        QTest::newRow("several trips") << 0 << QList<int>{11, 12} << "11" << true << QList<int>{1};
        // The alerts belong to trip 12 and to no trip, so the filter on the window's trip 11
        // leaves an empty list with the counter at 0/2, and the red text is the sign that alerts
        // exist.
        QTest::newRow("window's trip not listed")
            << 0 << QList<int>{12, 0} << "11" << true << QList<int>{};
    }
    void tripPreselection() {
        QFETCH(int, posAtraso);
        QFETCH(QList<int>, viagens);
        QFETCH(QString, escolhida);
        QFETCH(bool, vermelho);
        QFETCH(QList<int>, visiveis);
        AlertasFixture f;
        f.db.exec("UPDATE Cliente SET flAlertaPosAtraso = :p WHERE cdCli = 101",
                  {{"p", posAtraso}});
        // Alert 1 is the older, 90 minutes against 30, so the unfiltered list reads 2, 1.
        f.alerta(1, viagens[0], 1310, 0, {{"dtnconf", antes(90)}});
        f.alerta(2, viagens[1], 1310, 0, {{"dtnconf", antes(30)}});
        const Janela w = abre(f);
        QCOMPARE(w->cbViagens->currentText(), escolhida);
        QCOMPARE(w->cbViagens->palette().color(QPalette::Text) == QColor(Qt::red), vermelho);
        QCOMPARE(w->cbViagens->toolTip(),
                 vermelho
                     ? QStringLiteral("Texto em vermelho indica que há alertas de diversas AEs "
                                      "e/ou de Monitoração Sem AE")
                     : QString());
        QCOMPARE(AlertasFixture::listados(*w), visiveis);
        QCOMPARE(w->lblQtdeAlertas->text(),
                 QStringLiteral("Qtde Alertas: %1/2").arg(visiveis.size()));
        // Off unless KDV_GRAB is set. Its value is put straight before the row's tag, so a folder
        // must be given with its closing slash; each row then leaves a picture of the window
        // there.
        if (!qEnvironmentVariableIsEmpty("KDV_GRAB"))
            w->grab().save(qEnvironmentVariable("KDV_GRAB") + QTest::currentDataTag() + ".png");
    }

    // Select-all marks the open alerts that need no non-conformity and that the operator closes.
    void selectAllSkipsWhatCannotBeClosedHere() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});  // requires nothing
        f.alerta(2, 11, 5, 0, {{"dtnconf", antes(20)}});     // requires a non-conformity
        f.alerta(3, 11, 8, 0, {{"dtnconf", antes(30)}});     // closed by the system
        f.alerta(4, 11, 1012, 6, {{"dtnconf", antes(40)}});  // closed by the system
        f.alerta(5, 11, 2, 7, {{"dtnconf", antes(50)}});     // requires nothing
        const Janela w = abre(f);
        QCOMPARE(w->cbViagens->currentText(), QStringLiteral("11"));
        // Starts from row 1, alert 2, which select-all must leave out, so the test also shows that
        // an earlier click does not stay in the selection.
        clicaAlerta(*w, 1);
        w->btnSelecionarAlertas->click();
        QList<int> marcados;
        // selectedRows gives positions in the grid; each is looked up in the listed alerts to
        // compare alert numbers, which are easier to read in a failure.
        for (int linha : w->grdNConf->selectedRows())
            marcados << AlertasFixture::listados(*w).value(linha);
        QCOMPARE(marcados, (QList<int>{1, 5}));
        // The click above had put the dataset on record 2; after select-all it stands on the first
        // one.
        QCOMPARE(w->QueryNConf->recNo(), 1);

        // Added with the window already open and brought in by the search for closed alerts. In a
        // list of closed alerts select-all finds nothing to mark.
        f.alerta(6, 11, 1310, 10, {{"dtnconf", antes(60)}, {"dtBaixa", antes(5)}});
        w->ckBaixados->click();
        w->pbPesquisa->click();
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{6});
        w->btnSelecionarAlertas->click();
        QVERIFY(w->grdNConf->selectedRows().isEmpty());
    }

    // Leaving an alert with an unsaved action: Cancel stays, No discards, Yes saves first.
    // Choosing the type fills an empty description with the type's text and moves to it;
    // entering the description puts the caret after its text, so typing goes on from there.
    void descriptionTypedAfterItsText() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0);
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        // Type 1 carries the default text "LIGUEI PARA: ", which goes into the empty description,
        // and the current cell moves to that column. The lines below open the editor on the cell
        // the window chose, not on one the test picked.
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 1));
        const QModelIndex celula = w->grdAcao->currentIndex();
        QCOMPARE(celula.column(), int(TfrmAlerta::ColDescricao));
        QCOMPARE(w->QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString(),
                 QStringLiteral("LIGUEI PARA: "));
        w->grdAcao->edit(celula);
        auto* editor = qobject_cast<QLineEdit*>(w->grdAcao->indexWidget(celula));
        QVERIFY(editor);
        // With the text selected, the first key typed would replace "LIGUEI PARA: ", so both the
        // missing selection and the caret's place are checked before typing.
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(editor->cursorPosition(), int(editor->text().size()));
        QTest::keyClicks(editor, QStringLiteral("jose"));
        // The delegate's two signals are sent by hand in the order a finished edit uses: the first
        // writes the editor's text to the model, the second closes the editor. Without the first
        // the typed text would not reach the dataset, where it arrives in capitals.
        emit w->grdAcao->itemDelegate()->commitData(editor);
        emit w->grdAcao->itemDelegate()->closeEditor(editor);
        QCOMPARE(w->QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString(),
                 QStringLiteral("LIGUEI PARA: JOSE"));
    }

    // The action's date is typed into its cell as "dd/mm/yyyy hh:nn:ss": fourteen digits fill
    // it, a fifteenth and letters are not taken; a date typed whole is the one stored.
    void actionDateTypedInItsCell_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QDateTime>("gravada");
        // The typed dates fall 2 minutes 15 seconds after "Nova", inside the 15 minutes the save
        // allows, so what is tested is the typing and not the limit.
        const QDateTime doisMinutos = kAgora.addSecs(120);
        QTest::newRow("fourteen digits") << "10052024100215"
                                         << "10/05/2024 10:02:15" << doisMinutos.addSecs(15);
        QTest::newRow("a fifteenth digit") << "100520241002159"
                                           << "10/05/2024 10:02:15" << doisMinutos.addSecs(15);
        QTest::newRow("letters") << "10x0520241002a15"
                                 << "10/05/2024 10:02:15" << doisMinutos.addSecs(15);
        // An invalid QDateTime marks the row whose date must not be taken; the test branches on
        // it.
        QTest::newRow("thirteen digits") << "1005202410021"
                                         << "10/05/2024 10:02:1_" << QDateTime();
    }
    void actionDateTypedInItsCell() {
        QFETCH(QString, digitado);
        QFETCH(QDateTime, gravada);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0);
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 1));  // with its default text
        // Choosing the type moved the current cell to the description, so the date cell is
        // addressed explicitly by row and column.
        const QModelIndex celula =
            w->grdAcao->model()->index(w->QueryAcao->recNo() - 1, TfrmAlerta::ColData);
        w->grdAcao->setCurrentIndex(celula);
        w->grdAcao->edit(celula);
        auto* editor = qobject_cast<QLineEdit*>(w->grdAcao->indexWidget(celula));
        QVERIFY(editor);
        // The cell opens with the date "Nova" gave it. It is emptied and the caret put at the
        // start, so the typed digits fill the places from the first one on.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        editor->setCursorPosition(0);
        QTest::keyClicks(editor, digitado);
        // displayText keeps the mask's blanks, so a missing last digit is seen as "10:02:1_".
        // QTEST takes the expected value from the column named here.
        QTEST(editor->displayText(), "mostrado");
        emit w->grdAcao->itemDelegate()->commitData(editor);
        emit w->grdAcao->itemDelegate()->closeEditor(editor);
        if (!gravada.isValid()) {
            // an incomplete date is not taken: the action keeps the moment "Nova" gave it
            QCOMPARE(w->QueryAcao->fieldByName(QStringLiteral("dtAcao")).value().toDateTime(),
                     kAgora);
            return;
        }
        f.caixas.clear();
        w->pbSalvaAcao->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QCOMPARE(f.db.value("SELECT dtAcao FROM NConfAcao WHERE cdNConf = 1").toDateTime(),
                 gravada);
    }

    // linha is the row the window must stand on afterwards, gravadas the number of actions stored
    // for alert 1, and pendente whether the action is still being entered. Cancel leaves row 0
    // with nothing stored and the action open; "Yes" ends on row 1 with one action stored.
    void leavingAnAlertWithAnUnsavedAction_data() {
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("gravadas");
        QTest::addColumn<bool>("pendente");
        QTest::newRow("cancel") << MsgButton::Cancel << 0 << 0 << true;
        QTest::newRow("no") << MsgButton::No << 1 << 0 << false;
        QTest::newRow("yes") << MsgButton::Yes << 1 << 1 << false;
    }
    void leavingAnAlertWithAnUnsavedAction() {
        QFETCH(MsgButton, resposta);
        QFETCH(int, linha);
        QFETCH(int, gravadas);
        QFETCH(bool, pendente);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        f.alerta(2, 11, 1310, 0, {{"dtnconf", antes(20)}});
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 2));
        QVERIFY(poe(*w, TfrmAlerta::ColDescricao, "verificado"));
        f.caixas.clear();
        // The answer is set before the click, because the question is asked and has to be answered
        // while the click is still being handled.
        f.caixas.answer(resposta, kPergunta);
        clicaAlerta(*w, 1);
        // Lets events posted during the click run first, so the checks see where the window
        // finally settles and not a position in between.
        QCoreApplication::processEvents();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Registro Modificado"));
        // The dataset and the grid are checked apart: when the move is cancelled both must be on
        // the old alert, or the actions shown would belong to a different row from the one
        // highlighted.
        QCOMPARE(w->QueryNConf->recNo() - 1, linha);
        QCOMPARE(w->grdNConf->currentIndex().row(), linha);
        QCOMPARE(acoes(f, 1), gravadas);
        QCOMPARE(w->QueryAcao->state() == data::DataSetState::Insert, pendente);
        if (gravadas)
            QCOMPARE(f.db.value("SELECT dsAcao FROM NConfAcao WHERE cdNConf = 1").toString(),
                     QStringLiteral("VERIFICADO"));
    }

    // Close and reschedule follow their own rights, each only while the operator may save an
    // action: with either right to actions; a manual alert needs the right to new actions, the
    // select-all button and the trip selector their own.
    void closeAndRescheduleRights_data() {
        // Rights as the rows bear them out: 300003001 new actions, 300003002 stored actions,
        // 300003011 close, 300003010 reschedule, 300003006 select-all and the trip selector.
        // "stored actions" gives 11000: close and reschedule are on, while the manual alert stays
        // off for want of 300003001.
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("botoes");  // close, reschedule, manual alert, select all, trip
        QTest::newRow("new actions")
            << QStringList{"300003001", "300003011", "300003010"} << "11100";
        QTest::newRow("stored actions")
            << QStringList{"300003002", "300003011", "300003010"} << "11000";
        // Holds both the close and the reschedule right and still expects them off, since neither
        // right to actions is there to go with them. 300003006 turns on the last two digits by
        // itself.
        QTest::newRow("no action right")
            << QStringList{"300003011", "300003010", "300003006"} << "00011";
        QTest::newRow("close only")
            << QStringList{"300003001", "300003002", "300003011"} << "10100";
        QTest::newRow("reschedule only")
            << QStringList{"300003001", "300003002", "300003010"} << "01100";
    }
    void closeAndRescheduleRights() {
        QFETCH(QStringList, direitos);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        const Janela w = abre(f, direitos);
        // One digit per button, in the order given at the column, so a failure shows the state of
        // all five at once and not just the first that differs.
        const QString botoes = QString(w->pbBaixa->isEnabled() ? "1" : "0") +
                               (w->pbReagendamento->isEnabled() ? "1" : "0") +
                               (w->pbMaisNConf->isEnabled() ? "1" : "0") +
                               (w->btnSelecionarAlertas->isEnabled() ? "1" : "0") +
                               (w->cbViagens->isEnabled() ? "1" : "0");
        QTEST(botoes, "botoes");
    }

    // "Nova" and "&N.Confs." by their own rights; "&N.Confs." not while an action is entered.
    void actionButtonsByRight_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("botoes");  // "Nova", "&N.Confs."
        QTest::newRow("none") << QStringList{} << "00";
        QTest::newRow("new actions") << QStringList{"300003001"} << "10";
        QTest::newRow("non-conformities") << QStringList{"300003009"} << "01";
        // The right to stored actions allows changing an action that exists, so it opens neither
        // button.
        QTest::newRow("stored actions") << QStringList{"300003002"} << "00";
    }
    void actionButtonsByRight() {
        QFETCH(QStringList, direitos);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        const Janela w = abre(f, direitos);
        // The buttons are read with an alert current; nothingToStartFrom shows that without one
        // they stay off even with the rights.
        clicaAlerta(*w, 0);
        const QString botoes = QString(w->pbMaisAcao->isEnabled() ? "1" : "0") +
                               (w->btnInclNConf->isEnabled() ? "1" : "0");
        QTEST(botoes, "botoes");
    }
    // A closed alert is neither closed nor rescheduled again, whatever the rights.
    void closedAlertButtons() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 10, {{"dtnconf", antes(60)}, {"dtBaixa", antes(5)}});
        f.alerta(2, 11, 1310, 0, {{"dtnconf", antes(20)}});
        const Janela w = abre(f);
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{2});
        // The same window and rights serve for both halves, first on an open alert and then on a
        // closed one, so the buttons can differ on account of the alert alone.
        clicaAlerta(*w, 0);
        QVERIFY(w->pbBaixa->isEnabled());
        QVERIFY(w->pbReagendamento->isEnabled());
        w->ckBaixados->click();
        w->pbPesquisa->click();
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{1});
        clicaAlerta(*w, 0);
        QVERIFY(!w->pbBaixa->isEnabled());
        QVERIFY(!w->pbReagendamento->isEnabled());
    }
    // No manual alert on a monitoring that is not running, and no "Nova" nor "&N.Confs."
    // without an alert, whatever the rights.
    void nothingToStartFrom() {
        AlertasFixture f;
        // This window is built by hand, because FlMonitAndamento has to be false before Inicializa
        // sets up the buttons; the rights must therefore be put in the global list here. The
        // second window, opened the usual way with the same rights, shows that the running
        // monitoring makes the difference.
        ListaDireitosAcesso() = kDireitos;
        std::unique_ptr<TfrmAlerta> parada(forms::Forms::create<TfrmAlerta>(nullptr));
        parada->CdMonit = 900;
        parada->CdCli = QStringLiteral("101");
        parada->CdViag = QStringLiteral("11");
        parada->FlMonitAndamento = false;
        parada->Inicializa();
        QVERIFY(!parada->pbMaisNConf->isEnabled());
        const Janela w = abre(f);
        QVERIFY(w->pbMaisNConf->isEnabled());
        QVERIFY(AlertasFixture::listados(*w).isEmpty());
        QVERIFY(!w->pbMaisAcao->isEnabled());
        QVERIFY(!w->btnInclNConf->isEnabled());
    }
    void noNonConformityWhileAnActionIsEntered() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        const Janela w = abre(f, {"300003001", "300003002", "300003009"});
        clicaAlerta(*w, 0);
        QVERIFY(w->btnInclNConf->isEnabled());
        // The button was on a moment before with the same alert and rights, so starting the action
        // is what turns it off.
        w->pbMaisAcao->click();
        QVERIFY(!w->btnInclNConf->isEnabled());
    }

    // Select-all is set at opening (its right and a list) and again on each trip chosen: with
    // several trips, only while one is chosen; never without its right.
    void selectAllFollowsTheTripSelector_data() {
        QTest::addColumn<QStringList>("direitos");
        // "101" reads: on at opening, with the window's trip 11 chosen; off with the blank entry;
        // on again with trip 12.
        QTest::addColumn<QString>("estados");  // at opening, blank chosen, trip 12 chosen
        QTest::newRow("with its right") << kDireitos << "101";
        QTest::newRow("without it") << QStringList{"300003001", "300003002"} << "000";
    }
    void selectAllFollowsTheTripSelector() {
        QFETCH(QStringList, direitos);
        AlertasFixture f;
        // Alerts on two trips are needed: with one trip the selector would hold no second choice
        // to move to.
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        f.alerta(2, 12, 1310, 0, {{"dtnconf", antes(20)}});
        const Janela w = abre(f, direitos);
        QString estados = w->btnSelecionarAlertas->isEnabled() ? "1" : "0";
        // The selector starts on 11, goes to the blank entry and then to 12, so each step is a
        // real change and the window reacts to it. setCurrentIndex to the entry already chosen
        // would send no signal.
        for (const QString& viagem : {QString(), QStringLiteral("12")}) {
            const int i = w->cbViagens->findText(viagem);
            QVERIFY(i >= 0);
            w->cbViagens->setCurrentIndex(i);
            estados += w->btnSelecionarAlertas->isEnabled() ? "1" : "0";
        }
        QTEST(estados, "estados");
    }

    // "Cancelar" on an action being entered asks first: No keeps it being entered, Yes drops it;
    // neither writes it.
    void cancelAnEnteredAction_data() {
        QTest::addColumn<MsgButton>("resposta");
        QTest::newRow("no") << MsgButton::No;
        QTest::newRow("yes") << MsgButton::Yes;
    }
    void cancelAnEnteredAction() {
        QFETCH(MsgButton, resposta);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0, {{"dtnconf", antes(10)}});
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 2));
        QVERIFY(poe(*w, TfrmAlerta::ColDescricao, "verificado"));
        f.caixas.clear();
        // Text, caption and buttons are all given: this question offers "Yes" and "No", without
        // the "Cancel" that leaving an alert offers.
        f.caixas.answer(resposta, test::ExpectedBox{.text = "Existe uma Ação iniciada, que ainda "
                                                            "não foi gravada. Deseja descartá-la?",
                                                    .caption = QStringLiteral("Confirmação"),
                                                    .buttons = MsgButton::Yes | MsgButton::No});
        w->btnCancelarAcao->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(w->QueryAcao->state() == data::DataSetState::Insert, resposta == MsgButton::No);
        QCOMPARE(acoes(f, 1), 0);
    }

    // Before an action is written: its type, its date, and a date within 15 whole minutes of
    // the moment "Nova" was pressed, either way.
    void actionChecks_data() {
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QVariant>("desvio");  // seconds from "Nova"; null: no date
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("no type") << QVariant() << QVariant(0)
                                 << "É obrigatório o preenchimento do tipo de ação!"
                                 << "Erro!";
        QTest::newRow("no date") << QVariant(2) << QVariant()
                                 << "É obrigatório o preenchimento da data da ação!"
                                 << "Erro!";
        QTest::newRow("15 minutes before") << QVariant(2) << QVariant(-15 * 60) << ""
                                           << "";
        QTest::newRow("15 minutes after") << QVariant(2) << QVariant(15 * 60) << ""
                                          << "";
        // The difference is cut to whole minutes: 16 * 60 - 1 is 959 seconds, 15 minutes 59, which
        // counts as 15 and passes. One second more is 960, counts as 16 and is refused.
        QTest::newRow("15 minutes 59 before") << QVariant(2) << QVariant(-16 * 60 + 1) << ""
                                              << "";
        QTest::newRow("16 minutes before")
            << QVariant(2) << QVariant(-16 * 60) << kQuinzeMinutos << "Informação!";
        QTest::newRow("16 minutes after")
            << QVariant(2) << QVariant(16 * 60) << kQuinzeMinutos << "Informação!";
    }
    void actionChecks() {
        QFETCH(QVariant, tipo);
        QFETCH(QVariant, desvio);
        QFETCH(QString, mensagem);
        QFETCH(QString, legenda);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0);
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        QCOMPARE(w->InicioAcao(), kAgora);
        // Moves the clock to 10:05 so the two possible starting points differ. Measured from the
        // save, a date 15 minutes before "Nova" would be 20 minutes old and refused, and one 16
        // minutes after it would be 11 minutes ahead and accepted; the rows expect the opposite in
        // both cases.
        f.relogio.advance(5 * 60 * 1000);  // typing takes a while
        if (!tipo.isNull())
            QVERIFY(poe(*w, TfrmAlerta::ColTipo, tipo));
        // A null offset becomes an empty string, which clears the date "Nova" had filled in.
        QVERIFY(poe(*w, TfrmAlerta::ColData,
                    desvio.isNull() ? QString() : dataHora(kAgora.addSecs(desvio.toInt()))));
        // The action needs a text, since one saved without it is not kept and the count below
        // would be 0 even where the date is accepted.
        QVERIFY(poe(*w, TfrmAlerta::ColDescricao, "feito"));
        f.caixas.clear();
        w->pbSalvaAcao->click();
        if (mensagem.isEmpty()) {
            QVERIFY(f.caixas.shown().isEmpty());
            QCOMPARE(acoes(f, 1), 1);
            QCOMPARE(f.db.value("SELECT dtAcao FROM NConfAcao").toDateTime(),
                     kAgora.addSecs(desvio.toInt()));
        } else {
            QCOMPARE(f.caixas.texts(), QStringList{mensagem});
            QCOMPARE(f.caixas.shown().first().caption, legenda);
            QCOMPARE(acoes(f, 1), 0);
            // A refused save leaves the action being entered, so the operator can correct it and
            // save again.
            QCOMPARE(w->QueryAcao->state(), data::DataSetState::Insert);
        }
    }

    // A stored action's change is checked against the date it had when stored, so an older
    // action can have its type corrected; without the right the change is refused silently.
    void storedActionChanged_data() {
        QTest::addColumn<bool>("comDireito");
        // The type expected in the table afterwards: 2 when the change is accepted, 1, the stored
        // one, when it is not.
        QTest::addColumn<int>("tipo");
        QTest::newRow("right") << true << 2;
        QTest::newRow("no right") << false << 1;
    }
    void storedActionChanged() {
        QFETCH(bool, comDireito);
        QFETCH(int, tipo);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 6);
        f.acao(1, antes(120), "LIGUEI PARA: MOTORISTA");
        QStringList direitos = kDireitos;
        if (!comDireito)
            direitos.removeAll("300003002");
        const Janela w = abre(f, direitos);
        // The result is left unchecked because the row without the right expects the edit to have
        // no effect.
        poe(*w, TfrmAlerta::ColTipo, 2);
        f.caixas.clear();
        // A click on a disabled button does nothing; the condition makes clear that the button may
        // be off in the row without the right.
        if (w->pbSalvaAcao->isEnabled())
            w->pbSalvaAcao->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QCOMPARE(f.db.value("SELECT cdTpAcao FROM NConfAcao").toInt(), tipo);
        // The action is two hours old, far beyond 15 minutes from now, yet its type can be
        // changed: the date is compared with the stored one, so the difference is zero. The stored
        // date must come out unchanged.
        QCOMPARE(f.db.value("SELECT dtAcao FROM NConfAcao").toDateTime(), antes(120));
    }

    // An action saved without text is not kept and leaves the alert new; the first kept action
    // (its type's default text) puts the alert in progress.
    void firstActionPutsTheAlertInProgress() {
        AlertasFixture f;
        // A null situation is a new alert, as 0 is; the first kept action must turn either into 6.
        f.alerta(1, 11, 1310, QVariant());
        const Janela w = abre(f);
        w->pbMaisAcao->click();
        // Type 2 brings no default text, so the description stays empty and the save drops the
        // action without touching the alert's situation.
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 2));
        w->pbSalvaAcao->click();
        QCOMPARE(acoes(f, 1), 0);
        QVERIFY(f.db.value("SELECT flSituacao FROM NConf WHERE cdNConf = 1").isNull());

        w->pbMaisAcao->click();
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 1));
        QCOMPARE(w->QueryAcao->fieldByName("dsAcao").asString(), QStringLiteral("LIGUEI PARA: "));
        w->pbSalvaAcao->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QCOMPARE(acoes(f, 1), 1);
        QCOMPARE(f.db.value("SELECT flSituacao FROM NConf WHERE cdNConf = 1").toInt(), 6);
        QCOMPARE(f.db.value("SELECT CdOp FROM NConfAcao").toInt(), 7);
        // The open list follows as well, without a new search, so the window and the table agree
        // on the situation.
        QCOMPARE(w->QueryNConf->fieldByName("flSituacao").asInteger(), 6);
        // A saved action clears its starting moment; the next "Nova" sets a fresh one for the
        // 15-minute check. FlAlterou stays false here, while manualAlert sets it.
        QVERIFY(!w->InicioAcao().isValid());
        QVERIFY(!w->FlAlterou);
    }

    // A manual alert: the empty date becomes now, the text is stored in capitals, the link ties
    // it to the monitoring, the list shows it and the monitoring's level follows on return.
    void manualAlert() {
        AlertasFixture f;
        // a manual alert is tied to no trip: seen with the alerts of every trip
        f.db.exec("UPDATE Cliente SET flAlertaPosAtraso = 1 WHERE cdCli = 101");
        // alert types are every class but those of the non-conformities, 100 to 200
        f.db.exec(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
            "(9099, 'TIPO CLASSE 099', 99, 1), (9100, 'TIPO CLASSE 100', 100, 1), (9200, 'TIPO "
            "CLASSE 200', 200, 1), (9201, 'TIPO CLASSE 201', 201, 1)");
        const Janela w = abre(f);
        QVERIFY(w->pbMaisNConf->isEnabled());
        bool botaoDesabilitado = false;
        // Registered before the click, because the dialog runs inside it: pbMaisNConf->click()
        // returns once this handler has filled the dialog and given its result. Values needed
        // later are carried out through captured variables.
        f.modal.expect([&](QDialog& d) {
            auto& inc = static_cast<TfrmAlertaInc&>(d);
            botaoDesabilitado = !w->pbMaisNConf->isEnabled();
            QStringList tipos, exige;
            for (int r = 0; r < inc.qryTipos->rowCount(); ++r) {
                tipos << inc.grdTipos->model()->index(r, 0).data().toString();
                exige << inc.grdTipos->model()->index(r, 1).data().toString();
            }
            // QCOMPARE leaves its function with a plain return when it fails, which does not
            // compile in a handler that returns int. The small void lambda takes that return, and
            // the handler goes on to confirm and close the dialog even after a failure.
            [&] {
                QCOMPARE(tipos, (QStringList{"NIVEL SEGURANCA", "PARADA", "PORTA ABERTA",
                                             "POSICAO EM ATRASO", "TIPO CLASSE 099",
                                             "TIPO CLASSE 201", "VIAGEM NAO INICIADA"}));
                QCOMPARE(exige, (QStringList{"Não", "Não", "Sim", "Não", "Não", "Não", "Não"}));
            }();
            // Row 2 of the sorted list is PORTA ABERTA, type 5, the one that requires a
            // non-conformity; the stored row below is checked for that type.
            inc.grdTipos->setCurrentIndex(inc.grdTipos->model()->index(2, 0));
            // Leaving the field is imitated by sending it a focus-out event directly, so the
            // filling of an empty date does not depend on real window focus, which is unreliable
            // offscreen. The moment is written without seconds.
            QFocusEvent sai(QEvent::FocusOut);
            QCoreApplication::sendEvent(inc.dfData, &sai);
            [&] { QCOMPARE(inc.dfData->text(), QStringLiteral("10/05/2024 10:00")); }();
            // the alert's own date, apart from the moment it is entered
            inc.dfData->setText("10/05/2024 09:30");
            // small letters, accented ones too, are stored in capitals
            inc.mmDescricao->setPlainText("porta aberta no pátio");
            inc.pbConfirma->click();
            return int(QDialog::Accepted);
        });
        w->pbMaisNConf->click();
        QVERIFY(botaoDesabilitado);
        QVERIFY(w->pbMaisNConf->isEnabled());
        // The new alert's number is given on insertion, so it is read back here to build the
        // expected link row and the expected list.
        const QVariantList nc = f.db.rows("SELECT cdNConf FROM NConf").value(0);
        KDV_COMPARE_ROWS(test::rows::NConf, test::readRows(f.db, test::rows::NConf),
                         QStringList{"5|2024-05-10 09:30:00.000|PORTA ABERTA NO PÁTIO|agora|agora|"
                                     "7|7|~|0|3|~|~|~|~|~|~|~"});
        // the link carries the alert's date, not the moment it was entered
        KDV_COMPARE_ROWS(
            test::rows::MonitNConf, test::readRows(f.db, test::rows::MonitNConf),
            QStringList{"900|" + nc.value(0).toString() + "|5|2024-05-10 09:30:00.000|7|0|~|~"});
        QCOMPARE(AlertasFixture::listados(*w), QList<int>{nc[0].toInt()});
        QVERIFY(w->FlAlterou);
        w->pbRetorna->click();
        QCOMPARE(f.campoMonitoracao("vlNivelAlerta").toInt(), 3);
    }

    // When the link cannot be written the alert is not written either, and no insert is
    // reported.
    void manualAlertWithAFailingLinkWritesNothing() {
        AlertasFixture f;
        // Without the link's table the second half of the save has to fail. The empty NConf
        // afterwards shows that the alert and its link are written together or not at all, and the
        // single box that the operator is told once.
        f.db.exec("DROP TABLE MonitNConf");
        std::unique_ptr<TfrmAlertaInc> d(forms::Forms::create<TfrmAlertaInc>(nullptr));
        d->CdMonit = 900;
        d->CdCli = "101";
        d->Inicializa();
        d->dfData->setText("10/05/2024 09:30");
        d->pbConfirma->click();
        QVERIFY(!d->FlInseriu);
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), 0);
    }

    void manualAlertChecks() {
        AlertasFixture f;
        std::unique_ptr<TfrmAlertaInc> d(forms::Forms::create<TfrmAlertaInc>(nullptr));
        d->CdMonit = 900;
        d->CdCli = "101";
        d->Inicializa();
        // The date fills the mask completely but does not exist, so it is the check on confirming
        // that has to stop it.
        d->dfData->setText("31/02/2024 09:30");
        d->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Data Inválida"});
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM NConf").toInt(), 0);

        f.db.exec("DELETE FROM TipoNConf");
        // The dialog is initialised again to read the types anew, now that the table is empty;
        // there is then no row to be chosen.
        d->Inicializa();
        f.caixas.clear();
        d->pbConfirma->click();
        QCOMPARE(f.caixas.texts(), QStringList{"Nao foi selecionado o Tipo de Alerta"});
    }

    // The manual alert's date takes twelve digits into "dd/mm/yyyy hh:mm": no more, no letters.
    void manualAlertDateMask_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("twelve digits") << "100520240930"
                                       << "10/05/2024 09:30";
        QTest::newRow("a thirteenth digit") << "1005202409305"
                                            << "10/05/2024 09:30";
        QTest::newRow("eleven digits") << "10052024093"
                                       << "10/05/2024 09:3_";
        QTest::newRow("letters") << "10a05b20240930"
                                 << "10/05/2024 09:30";
    }
    void manualAlertDateMask() {
        QFETCH(QString, digitado);
        AlertasFixture f;
        std::unique_ptr<TfrmAlertaInc> d(forms::Forms::create<TfrmAlertaInc>(nullptr));
        d->CdMonit = 900;
        d->CdCli = QStringLiteral("101");
        d->Inicializa();
        // Emptied, with the caret at the start, so the digits fall into place from the first one:
        // "100520240930" becomes 10/05/2024 09:30. A letter is skipped without using up a place.
        d->dfData->clear();
        d->dfData->setCursorPosition(0);
        QTest::keyClicks(d->dfData, digitado);
        QTEST(d->dfData->displayText(), "mostrado");
    }

    // The justifications of the customer's rule for the type; none: an empty, disabled list.
    void justificationList() {
        // One dialog is initialised three times, so each call must replace what the one before had
        // loaded: first no justification, then one, then none again.
        AlertasFixture f;
        std::unique_ptr<TfrmNConfAlertaJust> d(forms::Forms::create<TfrmNConfAlertaJust>(nullptr));
        d->CdCli = 101;
        d->CdTpNConf = 5;
        d->Inicializa();
        QCOMPARE(d->cbJustificativa->count(), 0);
        QVERIFY(!d->cbJustificativa->isEnabled());
        QVERIFY(!d->btnJustificar->isEnabled());

        // Two justifications exist but the next statement ties just number 3 to the rule for type
        // 5. A count of 1 therefore proves that the list goes by the rule and not by the whole
        // table.
        f.db.exec(
            "INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, dsJustificaNConfAlerta) "
            "VALUES (3, 'ALARME FALSO'), (4, 'OUTRA')");
        f.db.exec(
            "INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta) "
            "SELECT cdCliGeraNConfAlerta, 3 FROM CliGeraNConfAlerta WHERE cdTpNConf = 5");
        d->Inicializa();
        QCOMPARE(d->cbJustificativa->count(), 1);
        QVERIFY(d->cbJustificativa->isEnabled());
        // The list loads with nothing chosen, so the operator has to pick a justification before
        // the button comes on, even when there is a single one.
        QVERIFY(!d->btnJustificar->isEnabled());
        d->cbJustificativa->setCurrentIndex(0);
        QVERIFY(d->btnJustificar->isEnabled());
        d->btnJustificar->click();
        QCOMPARE(d->CdJustificativa, QStringLiteral("3"));
        QCOMPARE(d->result(), int(QDialog::Accepted));

        // Customer 0 counts as no customer: the list filled before is emptied and the message
        // shown. It is the only box expected in the test, so a type without justifications is met
        // in silence.
        d->CdCli = 0;
        d->Inicializa();
        QCOMPARE(f.caixas.texts(),
                 QStringList{"Não consta o código do cliente, necessário para selecionar as "
                             "Justificativas vinculadas ao mesmo. Verifique!"});
        QCOMPARE(d->cbJustificativa->count(), 0);
    }

    // A justification of the full 100 characters reads whole in the chooser and, once given,
    // beside the alert.
    void justificationOfAHundredCharacters() {
        AlertasFixture f;
        // 7 + 89 + 4 characters make 100. The distinct words at both ends make a cut on either
        // side show up in the comparison.
        const QString texto =
            QStringLiteral("INICIO ") + QString(89, u'X') + QStringLiteral(" FIM");
        QCOMPARE(texto.size(), 100);
        f.db.exec(
            "INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, dsJustificaNConfAlerta) "
            "VALUES (3, :t)",
            {{"t", texto}});
        f.db.exec(
            "INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta) "
            "SELECT cdCliGeraNConfAlerta, 3 FROM CliGeraNConfAlerta WHERE cdTpNConf = 5");
        std::unique_ptr<TfrmNConfAlertaJust> d(forms::Forms::create<TfrmNConfAlertaJust>(nullptr));
        d->CdCli = 101;
        d->CdTpNConf = 5;
        d->Inicializa();
        QCOMPARE(d->cbJustificativa->itemText(0), texto);

        f.alerta(1, 11, 5, 6, {{"cdJustificaNConfAlerta", 3}});
        const Janela w = abre(f);
        QCOMPARE(w->dfJustificativa->text(), texto);
    }

    // Each "[" that does not already begin a line gets a line break before it, and the rest, such
    // as the space after "]", stays as it was. "A[1] B[2]" thus becomes three lines. A mark
    // already on its own line gets no second break, so laying out the same text twice does no
    // harm.
    void descriptionLayout_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("none") << "SEM MARCAS"
                              << "SEM MARCAS";
        QTest::newRow("marks") << "A[1] B[2]"
                               << "A\r\n[1] B\r\n[2]";
        QTest::newRow("already on a line") << "A\r\n[1]"
                                           << "A\r\n[1]";
    }
    void descriptionLayout() {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        // Called on the class without a window, so this test needs neither fixture nor rights.
        QCOMPARE(TfrmAlerta::TextoDescricao(texto), mostrado);
    }

    // "&Descrição" shows the action's text in the text window, whose "&Copiar" copies it.
    void textWindowCopies() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 6);
        f.acao(1, antes(5), "LIGUEI[10:00] SEM SINAL");
        const Janela w = abre(f);
        QString mostrado, copiado;
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmExibeTexto&>(d);
            mostrado = t.mmTexto->toPlainText();
            // Emptied first, so the text read back can have come from this button alone.
            QGuiApplication::clipboard()->clear();
            t.btnCopiar->click();
            copiado = QGuiApplication::clipboard()->text();
            return int(QDialog::Accepted);
        });
        w->pbDescricao->click();
        // The break before the mark is a carriage return and line feed when laid out, but
        // toPlainText gives lines parted by a single line feed, hence "\n" here.
        QCOMPARE(mostrado, QStringLiteral("LIGUEI\n[10:00] SEM SINAL"));
        QCOMPARE(copiado, mostrado);
        QCOMPARE(f.modal.ran(), QStringList{"frmExibeTexto"});

        // "Copiar" beside the list copies the text as stored, without the break that the text
        // window adds.
        w->btnCopiarRef->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("LIGUEI[10:00] SEM SINAL"));
    }

    // Two operators add an action to one new alert: in the same second the one who applies
    // first keeps it and the other's apply fails with the database's message and stays pending;
    // a second apart both are kept. Either way the alert is put in progress once.
    void twoWorkstationsOnOneAlert_data() {
        QTest::addColumn<int>("segundos");  // the other's action, before ours
        // Operators of the stored actions in order of date. A second apart, the other's action is
        // at 09:59:59 and ours at 10:00:00, which gives 8, 7.
        QTest::addColumn<QList<int>>("operadores");
        QTest::newRow("same second") << 0 << QList<int>{8};
        QTest::newRow("a second apart") << 1 << QList<int>{8, 7};
    }
    void twoWorkstationsOnOneAlert() {
        QFETCH(int, segundos);
        QFETCH(QList<int>, operadores);
        AlertasFixture f;
        f.alerta(1, 11, 1310, 0);
        const Janela w = abre(f);
        // "Nova" dates our action at kAgora. The other workstation writes while ours is still
        // unsaved, so the clash can appear no earlier than our save.
        w->pbMaisAcao->click();
        QVERIFY(poe(*w, TfrmAlerta::ColTipo, 2));
        QVERIFY(poe(*w, TfrmAlerta::ColDescricao, "minha acao"));

        test::SecondWorkstation outra(f.db);
        outra.exec(
            "INSERT INTO NConfAcao (cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, cdTpAcao) "
            "VALUES (1, :d, :d, 8, :d, 'ACAO DA OUTRA', 1)",
            {{"d", kAgora.addSecs(-segundos)}});
        // The other's change to the alert, dated a minute back. That date is the marker for the
        // last check: were our save to update the alert again, dtAlter would no longer be 09:59.
        outra.exec(
            "UPDATE NCONF SET FLSITUACAO = 6, DTALTER = :d WHERE CDNCONF = 1 AND (FLSITUACAO IS "
            "NULL OR FLSITUACAO = 0)",
            {{"d", antes(1)}});
        f.caixas.clear();
        w->pbSalvaAcao->click();
        QList<int> gravadas;
        for (const QVariantList& r : f.db.rows("SELECT CdOp FROM NConfAcao ORDER BY dtAcao"))
            gravadas << r.value(0).toInt();
        QCOMPARE(gravadas, operadores);
        const bool falhou = operadores.size() == 1;
        QCOMPARE(f.caixas.shown().size(), falhou ? 1 : 0);
        if (falhou)
            QCOMPARE(f.caixas.shown().first().caption,
                     QStringLiteral("Informação do Banco de Dados"));
        // After a failure the action remains pending with the save button on, so the operator can
        // correct it and try again; after a success both are off.
        QCOMPARE(w->QueryAcao->updatesPending(), falhou);
        QCOMPARE(w->pbSalvaAcao->isEnabled(), falhou);
        QCOMPARE(f.db.value("SELECT flSituacao FROM NConf WHERE cdNConf = 1").toInt(), 6);
        QCOMPARE(f.db.value("SELECT dtAlter FROM NConf WHERE cdNConf = 1").toDateTime(), antes(1));
    }

    // A stored action another operator changed meanwhile is not overwritten.
    void storedActionChangedElsewhere() {
        AlertasFixture f;
        f.alerta(1, 11, 1310, 6);
        f.acao(1, antes(10), "LIGUEI PARA: MOTORISTA");
        const Janela w = abre(f);
        // The window has read the action and holds a changed type before the other operator
        // writes, so its copy of the row is out of date by the time it is saved.
        poe(*w, TfrmAlerta::ColTipo, 2);
        test::SecondWorkstation outra(f.db);
        outra.exec("UPDATE NConfAcao SET dsAcao = 'CORRIGIDA', dtAlter = :d", {{"d", kAgora}});
        f.caixas.clear();
        w->pbSalvaAcao->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        // Neither half of our change may get through: the type is still 1 and the text is the
        // other operator's, while our edit stays pending in the window.
        QCOMPARE(f.db.rows("SELECT cdTpAcao, dsAcao FROM NConfAcao"),
                 (QList<QVariantList>{{1, "CORRIGIDA"}}));
        QVERIFY(w->QueryAcao->updatesPending());
    }
};

QTEST_MAIN(TestAlertas)
#include "tst_alertas.moc"
