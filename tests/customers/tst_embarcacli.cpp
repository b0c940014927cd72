// The shippers of a customer, offscreen on the embedded engine: the save that rewrites the
// customer's rows and takes the shippers that left out of the customer's active rules, the link
// data, the integration marking, the rights and a failing save.

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "customers/UCadEmbarcaCli.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

namespace {

// Closing texts handed to the scripted boxes with the button to press. They have to follow the
// window's wording letter for letter, accents and line break included.
const QString kSucesso = QStringLiteral("Informações atualizadas com sucesso!");
const QString kFalha = QStringLiteral("Não foi possível atualizar as Informações!");
const QString kFechar =
    QStringLiteral("Este registro foi modificado!\r\nVocê deseja salvar estas alterações?");

// Column 0 from row 1 down, since cell() counts the titles as row 0. Rows with an empty name are
// skipped, so the size can be smaller than the row count; tests that must count every row use
// TwoListPicker::dataRows instead.
QStringList nomes(const StringGrid& g) {
    QStringList l;
    for (int r = 1; r < g.rows(); ++r)
        if (!g.cell(0, r).isEmpty())
            l << g.cell(0, r);
    return l;
}

// The grid's current row is the shipper's, as a click on it leaves it.
void vaiPara(StringGrid& g, const QString& nome) {
    for (int r = 1; r < g.rows(); ++r)
        if (g.cell(0, r) == nome) {
            // Two ways of counting meet here: cell() takes column, row with the titles as row 0,
            // while setCurrentCell() takes row, column from the first data row. A name found at
            // cell(0, 2) is therefore current row 1.
            g.setCurrentCell(r - 1, 0);
            return;
        }
    // QFAIL marks the test as failed and returns from this helper, not from the test that called
    // it.
    QFAIL(qPrintable(QStringLiteral("no row ") + nome));
}

// A row's values as text: NULL, the texts, the numbers by value.
QStringList textos(const QVariantList& linha) {
    // NULL is tested first, because a null QVariant would otherwise convert to "" or 0 and look
    // like a stored value. Numbers print with the six significant digits QString::number gives a
    // double by default: enough for 1500.25 or 1234.56, but a longer test value would come out
    // rounded.
    QStringList l;
    for (const QVariant& v : linha)
        l << (v.isNull()                         ? QStringLiteral("NULL")
              : v.typeId() == QMetaType::QString ? v.toString()
                                                 : QString::number(v.toDouble()));
    return l;
}

// Every cell of the grid's data rows, row by row.
QList<QStringList> celulas(const StringGrid& g) {
    // Takes all columns as displayed, so two windows can be compared whole, including columns no
    // test names.
    QList<QStringList> l;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList linha;
        for (int c = 0; c < g.cols(); ++c)
            linha << g.cell(c, r);
        l << linha;
    }
    return l;
}

}  // namespace

// Each test runs on its own environment, built by init() and dropped by cleanup(): a fresh
// database and a message script. A test opens the window with abre(), works its controls directly,
// then checks both the grids and the tables, and deletes the window itself.
class TestEmbarcaCli : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Like caixas(), valid only between init() and cleanup(), while amb_ holds an environment.
    kdv::test::FreshDatabase& db() { return *amb_->db; }
    kdv::test::ScriptedMessages& caixas() { return *amb_->caixas; }

    // Opens the window as operator 7, the number later expected in CDOP and in the rule history.
    // Module 20 goes with the 2002... rights that init() grants. The window has no parent, so the
    // caller deletes it.
    TfrmCadEmbarcaCli* abre(const QString& cdCli, int modulo = 20) {
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadEmbarcaCli"), nullptr);
        // The fields are set before show(), so that they are in place for whatever the window
        // loads as it opens.
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        kdv::forms::setWindowField(w, "CodOperador", 7);
        kdv::forms::setWindowField(w, "CodModulo", modulo);
        w->show();
        kdv::test::assenta();
        // Gives null if the registry made a window of another class.
        return qobject_cast<TfrmCadEmbarcaCli*>(w);
    }

    // Reads the table, not the window, so it shows what was really saved. The order by code keeps
    // the expected lists stable.
    QStringList embarcadores(int cli) {
        QStringList l;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT CDEMBARCADOR FROM EMBARCACLI WHERE CDCLI = %1 "
                                      "ORDER BY CDEMBARCADOR")
                           .arg(cli)))
            l << r[0].toString();
        return l;
    }

    // The rules' shipper lists as "rule:shipper", in order.
    QStringList regras() {
        // Sorted by rule, then shipper: rule 201 with shipper 150 reads "201:150". It covers the
        // rules of all customers, so a change to another customer's rule shows up too.
        QStringList l;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT cdGerRiscoCli, cdEmbarcador FROM GerRiscoCliEmb "
                                      "ORDER BY 1, 2")))
            l << r[0].toString() + QLatin1Char(':') + r[1].toString();
        return l;
    }

    // One text per history row, as rule:shipper:operator:action, for example "201:150:7:Desvinc.".
    QStringList historico() {
        QStringList l;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT cdGerRiscoCli, cdEmbarcador, cdOp, dsAcao FROM "
                                      "GerRiscoCliEmbHist ORDER BY 1, 2")))
            l << QStringLiteral("%1:%2:%3:%4")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return l;
    }

    // Presses the save button and answers the closing message, whose text is fim. A test that
    // expects another ending than success passes its own text.
    void salva(TfrmCadEmbarcaCli* w, const QString& fim = kSucesso) {
        // The answer is queued before the click, because the message comes up while click() is
        // still running and nobody could answer it afterwards.
        caixas().answer(MsgButton::Ok, fim);
        w->pbSalva->click();
        QVERIFY2(caixas().unexpected().isEmpty(), qPrintable(caixas().unexpected().join('|')));
    }

private slots:
    // The environment comes first, as the inserts need its database. The rights list is global to
    // the program, so it is filled again for each test; otherwise a test that narrows it would
    // affect the next one.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        QStringList direitos;
        // Yields 200210001 to 200210005, the full set under module 20's prefix.
        for (int i = 1; i <= 5; ++i)
            direitos << QStringLiteral("20021000%1").arg(i);
        kdv::ListaDireitosAcesso() = direitos;
        // The document numbers cover the display cases: fourteen digits, eleven digits, a short
        // number and NULL. Customers 101 and 102 are not inserted here; they have to exist in the
        // environment already.
        db().exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(150, 'J', '41222333000142', 'ALFA ALIMENTOS'), (151, 'F', '12345678901', "
            "'BETA TRANSPORTES'), (152, 'J', '4122', 'GAMA GRAOS'), (153, 'J', NULL, "
            "'DELTA')"));
        // A shipper has the same code as its person in CADASTROPFJ, which holds the name and
        // document.
        db().exec(QStringLiteral(
            "INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (150), (151), (152), (153)"));
        // For customer 102, shipper 150 has every link value filled and 151 has NULLs, while 152
        // and 153 stay unlinked and so available. Customer 101 also has 150, to show that a save
        // leaves other customers alone. The 2020 stamps and operator 1 make any rewritten row easy
        // to tell.
        db().exec(QStringLiteral(
            "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, "
            "FLINTEGRACAO, VLFREETIME, NRPROPCOMERCIAL, VLPROPCOMERCIAL) VALUES "
            "(102, 150, 'ALFA', '2020-01-01 00:00:00.000', '2020-01-01 00:00:00.000', 1, 1, 30, "
            "77, 1500.25), (102, 151, 'BT', '2020-01-01 00:00:00.000', '2020-01-01 "
            "00:00:00.000', 1, NULL, NULL, NULL, NULL), (101, 150, 'A', '2020-01-01 "
            "00:00:00.000', '2020-01-01 00:00:00.000', 1, 0, NULL, NULL, NULL)"));
        // 201 active and 202 inactive rules of HORIZONTE, 203 an active one of BOA MESA.
        db().exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dsNomeRegra, flSituacao) VALUES "
            "(201, 102, 'ATIVA', 1), (202, 102, 'INATIVA', 0), (203, 101, 'OUTRO CLIENTE', 1), "
            "(204, 102, 'OUTRA ATIVA', 1)"));
        // Shipper 150 stands in two active rules of customer 102, in its inactive one and in
        // another customer's, so one removal tests all the limits at once. Rule 201 also lists
        // 152, which is not linked to the customer: a save must not clear it merely because it is
        // absent from the selected list.
        db().exec(QStringLiteral(
            "INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES (201, 150), "
            "(201, 151), (201, 152), (202, 150), (203, 150), (204, 150)"));
    }

    // Checks the messages once more, for those raised outside salva(), such as on a move or on
    // closing. Windows must be gone by now, since the database is dropped with the environment.
    void cleanup() {
        QVERIFY2(caixas().unexpected().isEmpty(), qPrintable(caixas().unexpected().join('|')));
        amb_.reset();
    }

    void carregaListasComMascaras() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Vincula Embarcador ao Cliente"));
        // The order is by name, not by code: DELTA is 153 and GAMA GRAOS is 152.
        QCOMPARE(nomes(*w->dbgEmbarcadorEsq),
                 QStringList({QStringLiteral("DELTA"), QStringLiteral("GAMA GRAOS")}));
        QCOMPARE(nomes(*w->dbgEmbarcadorDir), QStringList({QStringLiteral("ALFA ALIMENTOS"),
                                                           QStringLiteral("BETA TRANSPORTES")}));
        // Fourteen digits take the CNPJ mask and eleven the CPF mask. The four digits of GAMA
        // GRAOS fit neither and are shown as stored.
        QCOMPARE(w->dbgEmbarcadorDir->cell(1, 1), QStringLiteral("41.222.333/0001-42"));
        QCOMPARE(w->dbgEmbarcadorDir->cell(1, 2), QStringLiteral("123.456.789-01"));
        QCOMPARE(w->dbgEmbarcadorEsq->cell(1, 2), QStringLiteral("4122"));
        // NULL numbers and flag read as 0.
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("BETA TRANSPORTES"));
        QCOMPARE(w->edtFreeTime->text(), QStringLiteral("0"));
        QCOMPARE(w->edtNrProposta->text(), QStringLiteral("0"));
        QCOMPARE(w->cbIntegracao->currentText(), QStringLiteral("NÃO"));
        // Column 4 shows the integration flag as text: NULL for BETA TRANSPORTES in row 2, 1 for
        // ALFA ALIMENTOS in row 1.
        QCOMPARE(w->dbgEmbarcadorDir->cell(4, 2), QStringLiteral("NÃO"));
        QCOMPARE(w->dbgEmbarcadorDir->cell(4, 1), QStringLiteral("SIM"));
        // the lists stand in "Disponíveis" and "Selecionados", each with its search box, the
        // edit panel under the selected ones
        for (auto [grupo, titulo, grade, busca] :
             {std::tuple{"gbDisponiveis", "Disponíveis", w->dbgEmbarcadorEsq, w->edtPesquisarEsq},
              std::tuple{"gbSelecionados", "Selecionados", w->dbgEmbarcadorDir,
                         w->edtPesquisarDir}}) {
            auto* g = w->findChild<QGroupBox*>(QLatin1String(grupo));
            // findChild gives null when no box has that name, so this has to pass before g is
            // used.
            QVERIFY(g);
            QCOMPARE(g->title(), QString::fromUtf8(titulo));
            QVERIFY(g->isAncestorOf(grade) && g->isAncestorOf(busca));
        }
        QVERIFY(
            w->findChild<QGroupBox*>(QStringLiteral("gbSelecionados"))->isAncestorOf(w->gbEdicao));
        kdv::test::foto(*w, QStringLiteral("embarcadores"));
        delete w;
    }

    // Unchanged: every row written again with the new stamps; no rule touched.
    void salvaSemMudanca() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        // The save button works on an untouched window as well; nothing has to be edited first.
        salva(w);
        QCOMPARE(embarcadores(102), QStringList({"150", "151"}));
        // Both rows must carry operator 7 and equal stamps later than the 2020 ones, which proves
        // they were written again. The inclusion date is renewed too, not kept from the old row.
        QCOMPARE(db().value(QStringLiteral("SELECT COUNT(*) FROM EMBARCACLI WHERE CDCLI = 102 AND "
                                           "CDOP = 7 AND DTINCL = DTALTER AND DTINCL > "
                                           "'2021-01-01'"))
                     .toInt(),
                 2);
        // The row of customer 101 still has operator 1, so the rewrite stayed within customer 102.
        QCOMPARE(
            db().value(QStringLiteral("SELECT CDOP FROM EMBARCACLI WHERE CDCLI = 101")).toInt(), 1);
        // The link values must survive the rewrite, as they pass through the window on their way
        // back to the table.
        QCOMPARE(textos(db().rows(QStringLiteral(
                                      "SELECT DSSIGLA, FLINTEGRACAO, VLFREETIME, "
                                      "NRPROPCOMERCIAL, VLPROPCOMERCIAL FROM EMBARCACLI WHERE "
                                      "CDCLI = 102 AND CDEMBARCADOR = 150"))
                            .value(0)),
                 QStringList({"ALFA", "1", "30", "77", "1500.25"}));
        QCOMPARE(regras().size(), 6);
        QVERIFY(historico().isEmpty());
        QVERIFY(!w->Modificado);
        delete w;
    }

    // A linked shipper whose name is blank is not written again: it leaves the database and the
    // list, which then holds what the window reads when it opens, and the save says so.
    void semNomeNaoGravado() {
        // The name is two spaces: neither NULL nor empty, yet blank.
        db().exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES (154, 'J', "
            "'55666777000188', '  ')"));
        db().exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (154)"));
        db().exec(QStringLiteral(
            "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, DTINCL, DTALTER, CDOP, "
            "FLINTEGRACAO) VALUES (102, 154, 'SN', '2020-01-01 00:00:00.000', '2020-01-01 "
            "00:00:00.000', 1, 0)"));
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        // Counted with dataRows, which includes the unnamed shipper: it is listed on opening and
        // only drops out at the save.
        QCOMPARE(kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorDir), 3);
        salva(w, QStringLiteral("Alguns Embarcadores podem não terem sido atualizados "
                                "corretamente."));
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(embarcadores(102), QStringList({"150", "151"}));
        QCOMPARE(nomes(*w->dbgEmbarcadorDir), QStringList({"ALFA ALIMENTOS", "BETA TRANSPORTES"}));
        // Opened while the first window still stands, so the list left by the save can be compared
        // cell by cell with a fresh read.
        TfrmCadEmbarcaCli* nova = abre(QStringLiteral("102"));
        QCOMPARE(celulas(*w->dbgEmbarcadorDir), celulas(*nova->dbgEmbarcadorDir));
        delete nova;
        delete w;
    }

    // Only this customer's active rules lose the shipper, one history row each.
    void removidoSaiDasRegrasAtivas() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        w->btnDirParaEsq->click();
        // The move alone marks the window as modified; nothing has been written yet.
        QVERIFY(w->Modificado);
        QCOMPARE(nomes(*w->dbgEmbarcadorDir), QStringList({QStringLiteral("BETA TRANSPORTES")}));
        salva(w);
        QCOMPARE(embarcadores(102), QStringList({"151"}));
        QCOMPARE(embarcadores(101), QStringList({"150"}));
        // Of the six rows only 201:150 and 204:150 are gone. Rule 202 is inactive and rule 203
        // belongs to customer 101, so both keep the shipper.
        QCOMPARE(regras(), QStringList({"201:151", "201:152", "202:150", "203:150"}));
        QCOMPARE(historico(), QStringList({"201:150:7:Desvinc.", "204:150:7:Desvinc."}));
        delete w;
    }

    // A shipper added and removed before the save is neither written nor unlinked; one saved by
    // a first save and removed afterwards leaves its rules at the second.
    void adicionaRemoveESegundaGravacao() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        // GAMA GRAOS is the useful choice here: rule 201 lists it though the customer has no link
        // to it, so a wrong unlinking would show in the rules.
        vaiPara(*w->dbgEmbarcadorEsq, QStringLiteral("GAMA GRAOS"));
        w->btnEsqParaDir->click();
        QCOMPARE(nomes(*w->dbgEmbarcadorDir).size(), 3);
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("GAMA GRAOS"));
        w->btnDirParaEsq->click();
        salva(w);
        QCOMPARE(embarcadores(102), QStringList({"150", "151"}));
        // What counts as leaving is a shipper that was linked in the database, not one that only
        // passed through the selected list.
        QVERIFY(regras().contains(QStringLiteral("201:152")));
        QVERIFY(historico().isEmpty());

        // The same window saves again. Shipper 151 was written by the first save, so its removal
        // now counts; rule 201 is the only one that lists it, hence a single history row.
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("BETA TRANSPORTES"));
        w->btnDirParaEsq->click();
        salva(w);
        QCOMPARE(embarcadores(102), QStringList({"150"}));
        QCOMPARE(historico(), QStringList({"201:151:7:Desvinc."}));
        delete w;
    }

    // Moving all each way, through the progress panel; the link data goes with a removal.
    void todosNosDoisSentidos() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        w->btnDirParaEsqTodos->click();
        QCOMPARE(kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorDir), 0);
        // Two shippers go left here and four come right below, yet the label ends on 1 both times:
        // the number is not the total moved.
        QCOMPARE(w->lblTransferindo->text(), QStringLiteral("Transferindo...<< 1"));
        QVERIFY(!w->paTransferindo->isVisible());
        w->btnEsqParaDirTodos->click();
        QCOMPARE(w->lblTransferindo->text(), QStringLiteral("Transferindo...>> 1"));
        QCOMPARE(nomes(*w->dbgEmbarcadorDir).size(), 4);
        QCOMPARE(kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorEsq), 0);
        salva(w);
        QCOMPARE(embarcadores(102), QStringList({"150", "151", "152", "153"}));
        // Shipper 150 began with flag 1 and free time 30. After going out and back it is written
        // with 0 and NULL, while the sigla is still ALFA.
        QCOMPARE(
            textos(db().rows(QStringLiteral("SELECT DSSIGLA, FLINTEGRACAO, VLFREETIME FROM "
                                            "EMBARCACLI WHERE CDCLI = 102 AND CDEMBARCADOR = 150"))
                       .value(0)),
            QStringList({"ALFA", "0", "NULL"}));
        // The linked shippers are all back in the list when the save runs, so none of them counts
        // as having left.
        QVERIFY(historico().isEmpty());
        delete w;
    }

    // After a save the list is what the window reads when it opens: the shippers by name, the
    // values as stored (an added shipper's link data, a typed value, a flag and zeros).
    void listaAposGravarComoAoAbrir() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        w->btnEsqParaDirTodos->click();
        QCOMPARE(nomes(*w->dbgEmbarcadorDir),
                 QStringList({"ALFA ALIMENTOS", "BETA TRANSPORTES", "DELTA", "GAMA GRAOS"}));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("GAMA GRAOS"));
        // Typed in lower case and expected as GM below: the sigla is kept in capitals.
        QTest::keyClicks(w->edtSigla, QStringLiteral("gm"));
        w->edtVlProposta->clear();
        QTest::keyClicks(w->edtVlProposta, QStringLiteral("0010"));
        // The panel's button only carries the edit into the grid row; the table is written later,
        // by salva().
        w->btSalvaEditEmbarcador->click();
        // Orders the list as a move leaves it: the names no longer sorted.
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        w->btnDirParaEsq->click();
        vaiPara(*w->dbgEmbarcadorEsq, QStringLiteral("ALFA ALIMENTOS"));
        w->btnEsqParaDir->click();
        salva(w);
        // The save has put the names back in order, undoing the effect of the move.
        QCOMPARE(nomes(*w->dbgEmbarcadorDir),
                 QStringList({"ALFA ALIMENTOS", "BETA TRANSPORTES", "DELTA", "GAMA GRAOS"}));
        TfrmCadEmbarcaCli* nova = abre(QStringLiteral("102"));
        QCOMPARE(celulas(*w->dbgEmbarcadorDir), celulas(*nova->dbgEmbarcadorDir));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("GAMA GRAOS"));
        QCOMPARE(w->edtSigla->text(), QStringLiteral("GM"));
        // The typed 0010 comes back as 10,00, without the leading zeros and with two decimals.
        QCOMPARE(w->edtVlProposta->text(), QStringLiteral("10,00"));
        delete nova;
        delete w;
    }

    // Each row types the amount with its locale's own decimal separator, but both expect the same
    // displayed text.
    void valorEZeros_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("vírgula") << "pt_BR"
                                 << "1234,56"
                                 << "1.234,56";
        QTest::newRow("ponto") << "en_US"
                               << "1234.56"
                               << "1.234,56";
    }

    // Zeros stored NULL and shown 0; cents kept whatever the decimal separator; the value shown
    // in the program's one money form.
    void valorEZeros() {
        QFETCH(QString, locale);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        // A default QLocale copies the current default, which is shared by the whole process; it
        // is kept here to be put back at the end. The new one is set before the window opens.
        const QLocale antes;
        QLocale::setDefault(QLocale(locale));
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        w->edtFreeTime->clear();
        QTest::keyClicks(w->edtFreeTime, QStringLiteral("0"));
        // While the panel holds an unfinished edit the main save is disabled; confirming the panel
        // enables it again.
        QVERIFY(!w->pbSalva->isEnabled());
        QVERIFY(w->btSalvaEditEmbarcador->isEnabled());
        w->edtVlProposta->clear();
        QTest::keyClicks(w->edtVlProposta, digitado);
        w->edtNrProposta->clear();
        // Typed without clearing first, so the letter lands after the existing sigla and gives
        // ALFAX.
        QTest::keyClicks(w->edtSigla, QStringLiteral("x"));
        w->btSalvaEditEmbarcador->click();
        QVERIFY(w->pbSalva->isEnabled());
        QCOMPARE(w->dbgEmbarcadorDir->cell(7, 1), mostrado);
        salva(w);
        // A typed 0 and an emptied box both end as NULL, whereas the amount reaches the table as
        // the number 1234.56 under either locale.
        QCOMPARE(
            textos(db().rows(QStringLiteral("SELECT DSSIGLA, VLFREETIME, NRPROPCOMERCIAL, "
                                            "VLPROPCOMERCIAL FROM EMBARCACLI WHERE CDCLI = 102 AND "
                                            "CDEMBARCADOR = 150"))
                       .value(0)),
            QStringList({"ALFAX", "NULL", "NULL", "1234.56"}));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        QCOMPARE(w->edtFreeTime->text(), QStringLiteral("0"));
        QCOMPARE(w->edtVlProposta->text(), mostrado);
        delete w;
        QLocale::setDefault(antes);
    }

    // Whole rows after a save: a linked shipper with every value of its link changed, one added
    // with its link typed, one left as it was (an empty flag written as 0), another customer's
    // row untouched.
    void linhasGravadasInteiras() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        // Clears first, as typing would otherwise add to the old value. Real key events are used
        // because setText() does not emit textEdited and skips the checks a user's typing goes
        // through.
        const auto digita = [](QLineEdit* e, const QString& texto) {
            e->clear();
            QTest::keyClicks(e, texto);
        };
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        digita(w->edtSigla, QStringLiteral("as"));
        digita(w->edtFreeTime, QStringLiteral("45"));
        digita(w->edtNrProposta, QStringLiteral("88"));
        digita(w->edtVlProposta, QStringLiteral("2345"));
        // Down goes from SIM to NÃO and Up goes back, so the test depends on the order of the
        // items in the box.
        QTest::keyClick(w->cbIntegracao, Qt::Key_Down);
        QCOMPARE(w->cbIntegracao->currentText(), QStringLiteral("NÃO"));
        w->btSalvaEditEmbarcador->click();

        vaiPara(*w->dbgEmbarcadorEsq, QStringLiteral("GAMA GRAOS"));
        w->btnEsqParaDir->click();
        // The added shipper has to be the current row before typing, as the panel edits the
        // current row of the selected list.
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("GAMA GRAOS"));
        digita(w->edtSigla, QStringLiteral("gg"));
        digita(w->edtFreeTime, QStringLiteral("15"));
        digita(w->edtNrProposta, QStringLiteral("12"));
        digita(w->edtVlProposta, QStringLiteral("300"));
        QCOMPARE(w->cbIntegracao->currentText(), QStringLiteral("NÃO"));  // an empty flag
        QTest::keyClick(w->cbIntegracao, Qt::Key_Up);
        QCOMPARE(w->cbIntegracao->currentText(), QStringLiteral("SIM"));
        w->btSalvaEditEmbarcador->click();
        salva(w);

        // Each text is one row with its columns joined by bars. A tilde stands for NULL and
        // "agora" for a stamp made by this save, whose exact time cannot be written down
        // beforehand. The row of customer 101 keeps its 2020 stamps and operator 1.
        KDV_COMPARE_ROWS(kdv::test::rows::EmbarcaCli,
                         kdv::test::readRows(db(), kdv::test::rows::EmbarcaCli),
                         (QStringList{QStringLiteral("101|150|A|2020-01-01 00:00:00.000|2020-01-01 "
                                                     "00:00:00.000|1|0|~|~|~"),
                                      QStringLiteral("102|150|AS|agora|agora|7|0|45|88|2345"),
                                      QStringLiteral("102|151|BT|agora|agora|7|0|~|~|~"),
                                      QStringLiteral("102|152|GG|agora|agora|7|1|15|12|300")}));
        delete w;
    }

    // The panel's "Cancelar" drops what was typed.
    void edicaoCancelada() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        QTest::keyClicks(w->edtFreeTime, QStringLiteral("9"));
        // The grid is locked during an edit, so the current row cannot change under the values
        // being typed.
        QVERIFY(!w->dbgEmbarcadorDir->isEnabled());
        w->btCancelaEditEmbarcador->click();
        QVERIFY(w->dbgEmbarcadorDir->isEnabled());
        // The box shows the row's 30 again, and the dropped edit does not count as a modification.
        QCOMPARE(w->edtFreeTime->text(), QStringLiteral("30"));
        QVERIFY(!w->Modificado);
        delete w;
    }

    // The search boxes go to the first name starting with the text, any case; the selected
    // list falls back to the sigla. The wheel on a focused grid moves one row.
    void pesquisasERoda() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        w->edtPesquisarEsq->setText(QStringLiteral("gama"));
        // Current rows count from 0: DELTA is row 0 and GAMA GRAOS row 1.
        QCOMPARE(w->dbgEmbarcadorEsq->currentRow(), 1);
        w->edtPesquisarDir->setText(QStringLiteral("be"));
        QCOMPARE(w->dbgEmbarcadorDir->currentRow(), 1);
        // Goes back to row 0, so that the next search has to move the row to pass.
        w->edtPesquisarDir->setText(QStringLiteral("alf"));
        QCOMPARE(w->dbgEmbarcadorDir->currentRow(), 0);
        // No name starts with "bt"; BETA TRANSPORTES is found through its sigla BT.
        w->edtPesquisarDir->setText(QStringLiteral("bt"));
        QCOMPARE(w->dbgEmbarcadorDir->currentRow(), 1);

        StringGrid* g = w->dbgEmbarcadorDir;
        g->setCurrentCell(0, 0);
        g->setFocus();
        // Builds a wheel event by hand and sends it to the viewport, where a scroll area receives
        // its mouse input. One notch is 120 units, negative when turned down the list.
        const auto roda = [g](int delta) {
            const QPointF meio = g->viewport()->rect().center();
            QWheelEvent e(meio, g->viewport()->mapToGlobal(meio), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(g->viewport(), &e);
        };
        roda(-120);
        QCOMPARE(g->currentRow(), 1);
        roda(120);
        QCOMPARE(g->currentRow(), 0);
        delete w;
    }

    // The "Integração" title: the current row's flag chooses the question; "Yes" marks all.
    void integracaoNosDoisSentidos() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        QHeaderView* titulo = w->dbgEmbarcadorDir->horizontalHeader();
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        // ALFA ALIMENTOS has the flag set, so the question offers to unmark. After the Yes its
        // flag is off, and the same click asks the opposite question.
        caixas().answer(MsgButton::Yes, QStringLiteral("Deseja marcar todos os embarcadores para "
                                                       "não utilizarem a integração?"));
        // A header is a scroll area as well, so the click goes to its viewport, five pixels inside
        // the left edge of column 4.
        QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                          QPoint(titulo->sectionViewportPosition(4) + 5, titulo->height() / 2));
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(caixas().shown().last().defaultButton, MsgButton::No);
        QCOMPARE(w->dbgEmbarcadorDir->cell(4, 1), QStringLiteral("NÃO"));
        QCOMPARE(w->dbgEmbarcadorDir->cell(4, 2), QStringLiteral("NÃO"));
        caixas().answer(MsgButton::Yes, QStringLiteral("Deseja marcar todos os embarcadores para "
                                                       "utilizarem a integração?"));
        QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                          QPoint(titulo->sectionViewportPosition(4) + 5, titulo->height() / 2));
        salva(w);
        // A sum of 2 over two linked shippers means each one was written with flag 1.
        QCOMPARE(db().value(QStringLiteral("SELECT SUM(FLINTEGRACAO) FROM EMBARCACLI WHERE CDCLI "
                                           "= 102"))
                     .toInt(),
                 2);
        delete w;
    }

    // Without ...005 nothing saves or moves, and closing asks nothing.
    void semDireitoDeSalvar() {
        // Holds the four move rights of module 20 but the save right of the other prefix only, so
        // neither the move rights nor a foreign save right may be enough.
        kdv::ListaDireitosAcesso() =
            QStringList{"200210001", "200210002", "200210003", "200210004", "300210005"};
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        QVERIFY(!w->pbSalva->isEnabled());
        for (QPushButton* b :
             {w->btnEsqParaDir, w->btnEsqParaDirTodos, w->btnDirParaEsq, w->btnDirParaEsqTodos})
            QVERIFY(!b->isEnabled());
        w->dbgEmbarcadorEsq->setCurrentCell(0, 0);
        // A double click is tried too, since disabled buttons alone would not show that this way
        // of moving is closed.
        QTest::mouseDClick(
            w->dbgEmbarcadorEsq->viewport(), Qt::LeftButton, {},
            w->dbgEmbarcadorEsq->visualItemRect(w->dbgEmbarcadorEsq->item(0, 0)).center());
        QCOMPARE(nomes(*w->dbgEmbarcadorDir).size(), 2);
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        // The edit panel can still be used, but its change is neither saved nor asked about when
        // the window closes.
        QTest::keyClicks(w->edtFreeTime, QStringLiteral("5"));
        w->btSalvaEditEmbarcador->click();
        QVERIFY(w->closeForm());
        QVERIFY(caixas().shown().isEmpty());
        QCOMPARE(embarcadores(102), QStringList({"150", "151"}));
        delete w;
        // Module 30 reads the other prefix.
        w = abre(QStringLiteral("102"), 30);
        // The same list seen from module 30: 300210005 allows saving, but no move right exists
        // under that prefix.
        QVERIFY(w->pbSalva->isEnabled());
        QVERIFY(!w->btnEsqParaDir->isEnabled());
        delete w;
    }

    // Each move button follows its own right, with the right to save, under the module's prefix.
    void direitosUmAUm_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("habilitado");  // the one move button enabled, "" for none
        // The last digit picks the button: 1 adds, 2 adds all, 3 removes, 4 removes all. Each row
        // pairs one of them with 5, the right to save.
        QTest::newRow("20: adicionar")
            << 20 << QStringList{"200210005", "200210001"} << "btnEsqParaDir";
        QTest::newRow("20: adicionar todos")
            << 20 << QStringList{"200210005", "200210002"} << "btnEsqParaDirTodos";
        QTest::newRow("20: remover")
            << 20 << QStringList{"200210005", "200210003"} << "btnDirParaEsq";
        QTest::newRow("20: remover todos")
            << 20 << QStringList{"200210005", "200210004"} << "btnDirParaEsqTodos";
        QTest::newRow("30: adicionar")
            << 30 << QStringList{"300210005", "300210001"} << "btnEsqParaDir";
        QTest::newRow("30: remover todos")
            << 30 << QStringList{"300210005", "300210004"} << "btnDirParaEsqTodos";
        // Rights under the wrong prefix give nothing, not even the save.
        QTest::newRow("30 com os direitos de 20")
            << 30 << QStringList{"200210005", "200210001", "200210003"} << "";
    }

    void direitosUmAUm() {
        QFETCH(int, modulo);
        QFETCH(QStringList, direitos);
        QFETCH(QString, habilitado);
        kdv::ListaDireitosAcesso() = direitos;
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"), modulo);
        // An empty name occurs only in the row without a valid save right, so it also tells what
        // to expect of the save button.
        QCOMPARE(w->pbSalva->isEnabled(), !habilitado.isEmpty());
        for (QPushButton* b :
             {w->btnEsqParaDir, w->btnEsqParaDirTodos, w->btnDirParaEsq, w->btnDirParaEsqTodos})
            QVERIFY2(b->isEnabled() == (b->objectName() == habilitado),
                     qPrintable(b->objectName()));
        delete w;
    }

    // Cancel keeps the window open with the change pending; Yes saves and then closes.
    void fechaPerguntando() {
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        w->btnDirParaEsq->click();
        caixas().answer(MsgButton::Cancel, kFechar);
        QVERIFY(!w->closeForm());
        // Two answers are queued in the order the boxes appear: first the question, then the
        // success message of the save that closing starts.
        caixas().answer(MsgButton::Yes, kFechar);
        caixas().answer(MsgButton::Ok, kSucesso);
        QVERIFY(w->closeForm());
        QCOMPARE(embarcadores(102), QStringList({"151"}));
        delete w;
    }

    // An insert that fails leaves the customer's rows and the rules as they were.
    void insercaoFalhaNadaMuda() {
        // The trigger makes the database refuse shipper 152 only, so the save fails partway
        // through its work. An empty result from execNative means that the trigger was created.
        QCOMPARE(db().execNative(
                     QStringLiteral("CREATE TRIGGER trFalhaEmbarcaCli BEFORE INSERT ON EMBARCACLI "
                                    "WHEN NEW.CDEMBARCADOR "
                                    "= 152 BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;")),
                 QString());
        TfrmCadEmbarcaCli* w = abre(QStringLiteral("102"));
        // One shipper leaves and one enters, so a half-done save would show in the links, the
        // rules or the history.
        vaiPara(*w->dbgEmbarcadorDir, QStringLiteral("ALFA ALIMENTOS"));
        w->btnDirParaEsq->click();
        vaiPara(*w->dbgEmbarcadorEsq, QStringLiteral("GAMA GRAOS"));
        w->btnEsqParaDir->click();
        caixas().answer(MsgButton::Ok, kFalha);
        w->pbSalva->click();
        QCOMPARE(caixas().shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(embarcadores(102), QStringList({"150", "151"}));
        // Shipper 151 was not touched in the window; operator 1 shows that its old row is back or
        // never left, not a rewritten one with operator 7.
        QCOMPARE(db().value(QStringLiteral("SELECT CDOP FROM EMBARCACLI WHERE CDCLI = 102 AND "
                                           "CDEMBARCADOR = 151"))
                     .toInt(),
                 1);
        QCOMPARE(regras().size(), 6);
        QVERIFY(historico().isEmpty());
        // The changes stay pending after the failure, and the progress panel must not be left
        // showing.
        QVERIFY(w->Modificado);
        QVERIFY(!w->paTransferindo->isVisible());
        delete w;
    }

    // No customer: nothing listed, nothing enabled but "Retornar".
    void semCliente_data() {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("vazio") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
    }

    // An empty code and "0" count alike as no customer. The available list is empty too, though
    // the database holds four shippers.
    void semCliente() {
        QFETCH(QString, codigo);
        TfrmCadEmbarcaCli* w = abre(codigo);
        QCOMPARE(kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorEsq), 0);
        QCOMPARE(kdv::controls::TwoListPicker::dataRows(*w->dbgEmbarcadorDir), 0);
        for (QPushButton* b : {w->pbSalva, w->btnEsqParaDir, w->btnEsqParaDirTodos,
                               w->btnDirParaEsq, w->btnDirParaEsqTodos})
            QVERIFY(!b->isEnabled());
        QVERIFY(w->pbRetorna->isEnabled());
        delete w;
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The moc file is
// included below because the Q_OBJECT class is declared in a .cpp, not in a header.
QTEST_MAIN(TestEmbarcaCli)
#include "tst_embarcacli.moc"
