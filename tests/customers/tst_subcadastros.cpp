// The customer sub-register windows, offscreen on the embedded engine: the frame once with a
// test register (preset customer, choice by CNPJ, duplicates, removal, keys, all-or-nothing
// save), then each register's cells and checks, the rights of the persons and contacts windows
// and the wheel.

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "core/lib/UBuscaID.h"
#include "customers/SubCadastrosCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// Opens the sub-register windows by their registered class names, types into their grids, saves,
// and compares the database, the dataset and the boxes that came up. init gives each case a new
// environment with the same seed rows, and abre sets the customer before it initialises the
// window. Answers have to be queued on caixas before the action that opens a box, and
// confereCaixas afterwards proves that no box was missed and no answer left over. The frame's
// behaviour is tested on a small register defined here, the rest on the real windows. Row numbers
// in the slots depend on the seeds: a window that starts with an empty row has it after the stored
// ones.
const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código para gravar o registro. \rPor favor, tente novamente.");
// In the cases below the question follows the current row. A row in Insert asks this one; a row
// being edited, or a removal, asks the ALTERAÇÃO one, even when other new rows are pending in the
// same save.
const QString kConfirmaInclusao = QStringLiteral("Confirma INCLUSÃO ?");
const QString kConfirmaAlteracao = QStringLiteral("Confirma ALTERAÇÃO ?");

// A small register of items per customer, on the frame.
kdv::customers::DescricaoSubCliente descricaoTeste(bool contador) {
    kdv::customers::DescricaoSubCliente d;
    d.objeto = QStringLiteral("frmCadTesteSub");
    d.legenda = QStringLiteral("Itens do Cliente");
    d.titulo = d.legenda;
    d.lista.nome = QStringLiteral("Item");
    // The order by cdItem fixes the grid rows the slots rely on: for customer 101, items 1 and 2
    // are rows 0 and 1, and the new row is row 2.
    d.lista.select = QStringLiteral(
        "SELECT CdCli, cdItem, dsItem, dtIncl, dtAlter, CdOp FROM TESTESUB WHERE CdCli = :CDCLI "
        "ORDER BY cdItem");
    d.lista.insert = QStringLiteral(
        "INSERT INTO TESTESUB (CdCli, cdItem, dsItem, dtIncl, dtAlter, CdOp) VALUES (:CdCli, "
        ":cdItem, :dsItem, :dtIncl, :dtAlter, :CdOp)");
    // The OLD_ parameters find the row by the key it was read with. The statement sets dsItem
    // alone, so an edited cdItem would not reach the database through it.
    d.lista.update = QStringLiteral(
        "UPDATE TESTESUB SET dsItem = :dsItem WHERE CdCli = :OLD_CdCli AND cdItem = :OLD_cdItem");
    d.lista.exclusao =
        QStringLiteral("DELETE FROM TESTESUB WHERE CdCli = :OLD_CdCli AND cdItem = :OLD_cdItem");
    d.lista.colunas = {
        kdv::customers::colunaSub(QStringLiteral("cdItem"), QStringLiteral("Item")),
        kdv::customers::colunaSub(QStringLiteral("dsItem"), QStringLiteral("Texto"))};
    // Names the columns that the save stamps itself; the slots never type them and check them
    // afterwards.
    d.carimbos = {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"};
    // The column compared for duplicates. The text for the box is built from the dataset's current
    // row, so it names the item at which the check stopped: item 2 gives "Item repetido 2".
    d.campoRepetido = QStringLiteral("cdItem");
    d.legendaRepetido = QStringLiteral("Item no Cliente");
    d.textoRepetido = [](const kdv::data::DataSet& ds) {
        return QStringLiteral("Item repetido ") +
               ds.fieldByName(QStringLiteral("cdItem")).asString();
    };
    // With contador set, cdItem comes from the generator at the save instead of being typed.
    // Without it the description keeps its default key handling, and the slots type cdItem
    // themselves.
    if (contador) {
        d.chave = kdv::customers::ChaveSubCliente::Contador;
        d.campoChave = QStringLiteral("cdItem");
        d.contador = QStringLiteral("CDITEMTESTE");
    }
    return d;
}

// Gives descricaoTeste a class of its own, so that the window can be registered and opened by name
// like the real ones.
class TfrmCadTesteSub : public TfrmCadSubCliente {
public:
    // The factory receives nothing but the owner, so the key mode has to reach the constructor
    // through this static. Set it before abre; a window already built has its description and
    // doesn't notice a change.
    static inline bool contador = false;
    explicit TfrmCadTesteSub(QWidget* owner) : TfrmCadSubCliente(owner, descricaoTeste(contador)) {}
};

}  // namespace

// QtTest runs init and cleanup round each data row as well as each plain slot, so the cases share
// nothing through the database and may run alone or in another order.
class TestSubCadastros : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Creates the window as the application's registry does and returns it as T, or null when the
    // class is not a T; slots that ask for a derived type or take the class from a data row can
    // check for that. A cdCli of 0 opens the window without a customer.
    template <class T = TfrmCadSubCliente>
    T* abre(const QString& classe, int cdCli, int modulo = 0) {
        auto* w = kdv::forms::WindowRegistry::create(classe, nullptr);
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        // A modulo of 0 leaves CodModulo as the window set it.
        if (modulo)
            kdv::forms::setWindowField(w, "CodModulo", modulo);
        // The fields have to be set first, because the initialisation decides from them whether
        // the customer box is open and which rows are read.
        kdv::forms::callInicializa(w);
        kdv::test::assenta();
        return dynamic_cast<T*>(w);
    }

    // The grid's column of a field.
    static int coluna(TfrmCadSubCliente* w, const QString& campo) {
        // The comparison ignores case because the slots and the column definitions don't have to
        // spell a field alike. A field missing from the grid is a mistake in the test itself, so
        // qFatal ends the run instead of failing one comparison; the return after it just
        // completes the function.
        const auto& colunas = w->grdPri->dataModel()->columns();
        for (int c = 0; c < colunas.size(); ++c)
            if (colunas[c].fieldName.compare(campo, Qt::CaseInsensitive) == 0)
                return c;
        qFatal("no column %s", qPrintable(campo));
        return -1;
    }

    // A typed cell: true when the cell took the text.
    static bool digita(TfrmCadSubCliente* w, int linha, const QString& campo,
                       const QString& texto) {
        // Sets the value through the grid's model without opening a cell editor, so masks and
        // length limits of the editors play no part here; digitaNaCelula is used where those
        // matter. A value the window refuses comes back as false.
        return w->grdPri->model()->setData(w->grdPri->model()->index(linha, coluna(w, campo)),
                                           texto, Qt::EditRole);
    }

    // A look-up cell's drop-down opened, the item of that text chosen; the texts it offered.
    static QStringList escolhe(TfrmCadSubCliente* w, int linha, const QString& campo,
                               const QString& texto) {
        // Finds the column by hand; compare returns 0 for equal names, which ends the loop.
        const auto& colunas = w->grdPri->dataModel()->columns();
        int c = 0;
        while (c < colunas.size() && colunas.at(c).fieldName.compare(campo, Qt::CaseInsensitive))
            ++c;
        QComboBox* lista = kdv::test::abreListaDaCelula(w->grdPri, linha, c);
        // A cell without a drop-down gives an empty list, so a caller that tests for the chosen
        // text fails there.
        if (!lista)
            return {};
        // The texts are copied before the choice is made, so the result doesn't depend on the
        // drop-down outliving it.
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->itemText(i);
        // A text that isn't offered leaves the cell alone. The caller sees it from the returned
        // list, which it can also print in its failure message.
        if (textos.contains(texto))
            kdv::test::escolheNaLista(w->grdPri, lista, textos.indexOf(texto));
        return textos;
    }

    // Reads the dataset's current row, not a grid row. After typing in another row of the grid,
    // the value comes from wherever the dataset then stands.
    static QString campo(TfrmCadSubCliente* w, const char* nome) {
        return w->QueryPri->fieldByName(QLatin1String(nome)).asString();
    }

    // A NULL or a missing row reads as 0 through toInt, so a 0 is proof of absence just for a
    // COUNT.
    int conta(const QString& sql) const { return amb_->db->value(sql).toInt(); }

    // Joins the unexpected texts so that a failure shows what the boxes said. QCOMPARE returns
    // from this helper alone: the case is marked failed, but the calling slot goes on to its next
    // line.
    void confereCaixas() {
        QCOMPARE(amb_->caixas->unexpected().join(QLatin1Char('/')), QString());
        QCOMPARE(amb_->caixas->pending(), 0);
    }

    // Queues the Yes before the click, since the question opens inside it. Slots that expect a
    // further box after the question queue both answers themselves and click directly, so that the
    // order is right.
    void salva(TfrmCadSubCliente* w, const QString& pergunta = kConfirmaInclusao) {
        amb_->caixas->answer(MsgButton::Yes, pergunta);
        w->pbSalva->click();
        kdv::test::assenta();
    }

private slots:
    // Everything the slots count on is seeded here, and several expected keys and row numbers
    // follow from it. A new seed row can therefore break comparisons far below.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        // An empty pause keeps the cases in which no key can be had from waiting between attempts.
        kdv::lib::setPausaBuscaID([](int) {});
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("ANA"));
        auto& db = *amb_->db;
        // The key is the pair of customer and item, so the same cdItem may exist under two
        // customers.
        db.exec(QStringLiteral(
            "CREATE TABLE TESTESUB (CdCli INT NOT NULL, cdItem INT NOT NULL, dsItem VARCHAR(20) "
            "NULL, dtIncl DATETIME NULL, dtAlter DATETIME NULL, CdOp INT NULL, PRIMARY KEY "
            "(CdCli, cdItem))"));
        // Customer 101 gets two rows and 102 gets one, so a new row is row 2 for the first and row
        // 1 for the second.
        db.exec(
            QStringLiteral("INSERT INTO TESTESUB (CdCli, cdItem, dsItem) VALUES (101, 1, "
                           "'UM'), (101, 2, 'DOIS'), (102, 5, 'CINCO')"));
        // 201 and 202 are persons with valid CPFs, 204 is a firm with a valid CNPJ, and 205 has a
        // 12-character document that is neither, for the path that looks a document up without
        // checking its digits.
        db.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(201, 'F', '11144477735', 'ANA SOUZA'), (202, 'F', '52998224725', 'BRUNO LIMA'), "
            "(204, 'J', '44455566600024', 'COOPERATIVA SUL'), (205, 'F', 'AB1234567890', "
            "'JUAN PEREZ')"));
        // Person 202 is already the employee of customer 102. This is the link that makes "F"
        // impossible for her or him under customer 101 in vinculoFuncionario.
        db.exec(
            QStringLiteral("INSERT INTO PFCLI (cdpfj, CdCli, flVinculo) VALUES (202, 102, 'F')"));
        db.exec(
            QStringLiteral("INSERT INTO VEICULO (cdVeic, nrPlaca, nrFrota) VALUES (301, "
                           "'ABC1D23', 'F01'), (302, 'XYZ9876', 'F02')"));
        // Types 5 and 6 are in class 0, which the alerts window offers. 160 and 161 are in classes
        // 150 and 120, inside the 100 to 200 of the other drop-downs; their codes and classes run
        // in opposite order, so a list sorted by code would show.
        db.exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (5, 'SEM SINAL', "
            "0), (6, 'PORTA ABERTA', 0), (160, 'ATRASO', 150), (161, 'AVARIA', 120)"));
        db.exec(
            QStringLiteral("INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, "
                           "dsJustificaNConfAlerta) VALUES (1, 'ALARME FALSO'), (2, 'DOCA')"));
        // Registered for each case and taken out in cleanup, so that abre can reach the test
        // window by its class name.
        kdv::forms::WindowRegistry::registerClass(
            QStringLiteral("TfrmCadTesteSub"),
            kdv::forms::WindowRegistry::PlainFactory(
                [](QWidget* owner) { return kdv::forms::Forms::create<TfrmCadTesteSub>(owner); }));
        // The static outlives a case. Resetting it here keeps a slot that turned the counter on
        // from changing the ones after it.
        TfrmCadTesteSub::contador = false;
    }

    // Runs after a failed case too, so the test class doesn't stay registered and the environment
    // doesn't stay open.
    void cleanup() {
        kdv::forms::WindowRegistry::unregisterClass(QStringLiteral("TfrmCadTesteSub"));
        amb_.reset();
    }

    // --- the frame ------------------------------------------------------------------------------

    void clientePreDefinido() {
        // A customer given beforehand can't be changed in the window: the box is disabled and the
        // CNPJ is read-only, yet both show whose rows these are.
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 101);
        QVERIFY(!w->cmbCli->isEnabled());
        QCOMPARE(w->cmbCli->currentText(), QStringLiteral("BOA MESA"));
        QVERIFY(w->dfCNPJ->isReadOnly());
        QCOMPARE(w->dfCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        // The customer's two rows and a new one ready to be typed.
        QCOMPARE(w->QueryPri->rowCount(), 3);
        // The new row is already in Insert when the window opens, so row 2 can be typed without
        // pressing the add button.
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QVERIFY(w->pbMais->isEnabled());
        QVERIFY(digita(w, 2, QStringLiteral("cdItem"), QStringLiteral("3")));
        QVERIFY(digita(w, 2, QStringLiteral("dsItem"), QStringLiteral("TRES")));
        salva(w);
        confereCaixas();
        // The condition on dtIncl is part of the check: a row written without its inclusion stamp
        // would give an empty result. The 7 is the operator's code stamped in CdOp.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT CdCli, CdOp, dsItem FROM TESTESUB WHERE "
                                               "cdItem = 3 AND dtIncl IS NOT NULL")),
                 (QList<QVariantList>{{101, 7, QStringLiteral("TRES")}}));
        // After a save that succeeded, the window must have nothing left to save.
        QVERIFY(!w->Modificado);
    }

    // Customer code 1 is a customer given; 0 is none: the customer box open, no row to add.
    void clienteDadoNoLimite_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("dado");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("0") << 0 << false;
    }
    void clienteDadoNoLimite() {
        QFETCH(int, cliente);
        QFETCH(bool, dado);
        // The customer shows by the name in CADASTROPFJ, so customer 1 needs a row there as well
        // as in CLIENTE. For code 0 these rows exist too, and the window still has to open without
        // a customer.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) "
                           "VALUES (1, 'J', '44555666000177', 'PRIMEIRO', 1)"));
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdcli, flsituacao, vlIntervMonitBloq, flTpOpPadrao, "
            "flTpOpTransf, cdTpRastreamentoSemAE, flNPermAEcomAE) VALUES (1, 1, 10, 1, 1, '1', "
            "0)"));
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), cliente);
        QCOMPARE(w->cmbCli->isEnabled(), !dado);
        QCOMPARE(w->dfCNPJ->isReadOnly(), dado);
        QCOMPARE(w->cmbCli->currentText(), dado ? QStringLiteral("PRIMEIRO") : QString());
        QCOMPARE(w->pbMais->isEnabled(), dado);
        // With no customer there is nobody to own a new row, so none is started and the dataset
        // stays in Browse.
        QCOMPARE(w->QueryPri->state(), dado ? DataSetState::Insert : DataSetState::Browse);
    }

    // antes is a CNPJ entered first, cnpj the one under test; the remaining columns are the state
    // expected after the second.
    void escolhaPorCnpj_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("mais");
        // Customer 102 has one stored row, and one is all that is expected: choosing a customer in
        // the window doesn't start an empty row, unlike opening the window with one given.
        QTest::newRow("found") << ""
                               << "22333444000190" << 102 << 1 << true;
        QTest::newRow("not found") << ""
                                   << "99888777000166" << 0 << 0 << false;
        // A CNPJ not found after a customer was chosen takes the add button away again.
        QTest::newRow("not found after a found one") << "22333444000190"
                                                     << "99888777000166" << 102 << 1 << false;
    }
    // Opens without a customer and first checks the closed state, both buttons disabled and no
    // rows, so that a later enabled button is due to the search.
    void escolhaPorCnpj() {
        QFETCH(QString, antes);
        QFETCH(QString, cnpj);
        QFETCH(int, cliente);
        QFETCH(int, linhas);
        QFETCH(bool, mais);
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 0);
        QVERIFY(w->cmbCli->isEnabled());
        QVERIFY(!w->pbMais->isEnabled());
        QVERIFY(!w->pbMenos->isEnabled());
        QCOMPARE(w->QueryPri->rowCount(), 0);
        // Stands in for the static digita inside this slot and types into the CNPJ box instead of
        // a cell. editingFinished is emitted by hand, so the search doesn't depend on a focus
        // change taking place offscreen.
        const auto digita = [&](const QString& texto) {
            w->dfCNPJ->setFocus();
            w->dfCNPJ->clear();
            QTest::keyClicks(w->dfCNPJ, texto);
            emit w->dfCNPJ->editingFinished();
            kdv::test::assenta();
        };
        // The first search must succeed before the failing one, otherwise the add button would
        // have been disabled all along and the case would prove nothing.
        if (!antes.isEmpty()) {
            digita(antes);
            QVERIFY(w->pbMais->isEnabled());
        }
        // Queued after the first search on purpose. Had that search opened a box, it would now
        // count as unexpected instead of using up this answer.
        if (!mais)
            amb_->caixas->answer(MsgButton::Ok,
                                 kdv::test::ExpectedBox{.text = QStringLiteral("Cliente não "
                                                                               "Localizado"),
                                                        .icon = kdv::ui::MsgIcon::Warning,
                                                        .caption = QStringLiteral("Contato "
                                                                                  "Cliente")});
        digita(cnpj);
        confereCaixas();
        if (!mais)
            QCOMPARE(amb_->caixas->shown().first().caption, QStringLiteral("Contato Cliente"));
        // After a failed second search the window keeps customer 102 and its one row, while the
        // add button is taken away; only the button tells the two states apart.
        QCOMPARE(w->CdCliente, cliente);
        QCOMPARE(w->QueryPri->rowCount(), linhas);
        QCOMPARE(w->pbMais->isEnabled(), mais);
        if (mais)
            QCOMPARE(w->cmbCli->currentText(), QStringLiteral("HORIZONTE"));
    }

    // Typing the first letters picks the customer in the box, and the CNPJ has to follow from it.
    // It is the opposite way to escolhaPorCnpj, where the CNPJ fills the box.
    void escolhaPelaCaixa() {
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 0);
        w->cmbCli->setFocus();
        QTest::keyClicks(w->cmbCli, QStringLiteral("HOR"));
        w->cmbCli->hidePopup();
        kdv::test::assenta();
        QCOMPARE(w->CdCliente, 102);
        // The box shows the CNPJ with its punctuation, though the same number is entered as bare
        // digits in the search above.
        QCOMPARE(w->dfCNPJ->text(), QStringLiteral("22.333.444/0001-90"));
        QVERIFY(w->pbMais->isEnabled());
    }

    // The first key met a second time stops the save on that row; nothing is written.
    void repetidos() {
        // Reading down, the items are 1, 2, 7, 2, 7. The second 2, at row 3, comes before the
        // second 7, at row 4, so the box must name item 2 although 7 is repeated as well.
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 101);
        QVERIFY(digita(w, 2, QStringLiteral("cdItem"), QStringLiteral("7")));
        w->pbMais->click();
        QVERIFY(digita(w, 3, QStringLiteral("cdItem"), QStringLiteral("2")));
        w->pbMais->click();
        QVERIFY(digita(w, 4, QStringLiteral("cdItem"), QStringLiteral("7")));
        // The duplicates are looked for after the confirmation, so the Yes has to be queued before
        // the answer to the message.
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok, QStringLiteral("Item repetido 2"));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Item no Cliente"));
        // The dataset is left on the offending row, so the user can correct it at once.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdItem")).asInteger(), 2);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TESTESUB WHERE CdCli = 101")), 2);
        // The rows typed are still pending, and the database holds its original two.
        QVERIFY(w->QueryPri->updatesPending());
    }

    // "-" asks nothing; the row leaves the database at the save.
    void removeSemPergunta() {
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 101);
        // Without this first removal the empty row would remain, and the count of 1 further down
        // would not hold: 3 rows, less the new one, less item 1.
        w->pbMenos->click();  // the new row
        w->QueryPri->first();
        w->pbMenos->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(w->QueryPri->rowCount(), 1);
        // Item 1 exists under customer 101 alone, so this count shows that the removal is so far
        // confined to the window.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TESTESUB WHERE cdItem = 1")), 1);
        QVERIFY(w->Modificado);
        // No row is in Insert after the removal, so the save asks the ALTERAÇÃO question.
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TESTESUB WHERE CdCli = 101")), 1);
    }

    // The generator's key 0 is no key; 1 is the first good one.
    void chaveNosLimites_data() {
        // The pair marks the edge: a generator result of 0 is treated as a failure, 1 is written
        // as the key.
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("grava");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
    }
    void chaveNosLimites() {
        QFETCH(int, chave);
        QFETCH(bool, grava);
        // Has to come before abre, because the window takes its description when it is built.
        TfrmCadTesteSub::contador = true;
        // A local object, so the scripted key is in place until the slot ends and the save below
        // meets it.
        kdv::test::ScriptedKeys chaves(chave);
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 102);
        // Only the text is typed. cdItem is left empty for the save to fill.
        QVERIFY(digita(w, 1, QStringLiteral("dsItem"), QStringLiteral("NOVO")));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        if (!grava)
            amb_->caixas->answer(MsgButton::Ok, kSemCodigo);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // When it is written, the new row has key 1 and sorts before the stored 5. When it is
        // refused, the stored row must be alone and unchanged.
        QCOMPARE(
            amb_->db->rows(QStringLiteral("SELECT cdItem, dsItem FROM TESTESUB WHERE CdCli = "
                                          "102 ORDER BY cdItem")),
            grava ? (QList<QVariantList>{{1, QStringLiteral("NOVO")}, {5, QStringLiteral("CINCO")}})
                  : (QList<QVariantList>{{5, QStringLiteral("CINCO")}}));
    }

    // No key from the generator: the message, the row kept in editing, nothing written.
    void chaveNaoGerada() {
        TfrmCadTesteSub::contador = true;
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 102);
        // The table is dropped after the window is open, so the failure falls in the save and not
        // in the opening.
        amb_->db->exec(QStringLiteral("DROP TABLE Contador"));
        QVERIFY(digita(w, 1, QStringLiteral("dsItem"), QStringLiteral("NOVO")));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok, kSemCodigo);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Atenção!"));
        // The typed text must survive the failure, still in the row being inserted, so that
        // another attempt needs no retyping.
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QCOMPARE(campo(w, "dsItem"), QStringLiteral("NOVO"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TESTESUB WHERE CdCli = 102")), 1);
    }

    void chaveDoContador() {
        TfrmCadTesteSub::contador = true;
        // The counter's name has to match the one in descricaoTeste. It stands at 40, so the next
        // key is 41; a 40 would mean that the stored value was used before being raised.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDITEMTESTE', 40)"));
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 102);
        QVERIFY(digita(w, 1, QStringLiteral("dsItem"), QStringLiteral("NOVO")));
        salva(w);
        confereCaixas();
        QCOMPARE(conta(QStringLiteral("SELECT cdItem FROM TESTESUB WHERE dsItem = 'NOVO'")), 41);
    }

    // A row refused by the database half-way: none of the rows is written, all stay pending.
    void falhaNoMeioNaoGravaNada() {
        // The trigger uses SQLite's own syntax, hence execNative; an empty result means that it
        // was created. It refuses item 8 and lets the others through, which puts the failure
        // between two good rows.
        QCOMPARE(amb_->db->execNative(QStringLiteral(
                     "CREATE TRIGGER falha BEFORE INSERT ON TESTESUB WHEN NEW.cdItem = 8 BEGIN "
                     "SELECT RAISE(ABORT, 'item travado'); END")),
                 QString());
        auto* w = abre(QStringLiteral("TfrmCadTesteSub"), 101);
        QVERIFY(digita(w, 2, QStringLiteral("cdItem"), QStringLiteral("7")));
        w->pbMais->click();
        QVERIFY(digita(w, 3, QStringLiteral("cdItem"), QStringLiteral("8")));
        w->pbMais->click();
        QVERIFY(digita(w, 4, QStringLiteral("cdItem"), QStringLiteral("9")));
        // Adds an update to the three inserts. As the last row touched is a stored one being
        // edited, the save asks the ALTERAÇÃO question.
        QVERIFY(digita(w, 0, QStringLiteral("dsItem"), QStringLiteral("UM MUDADO")));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaAlteracao);
        // The text is left out because it is the database's own wording.
        amb_->caixas->answer(MsgButton::Ok);  // the database's error
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // Item 7 comes before the refused 8, so a count above 2 would mean that the save kept its
        // first part.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TESTESUB WHERE CdCli = 101")), 2);
        QCOMPARE(amb_->db->value(QStringLiteral("SELECT dsItem FROM TESTESUB WHERE cdItem = 1"))
                     .toString(),
                 QStringLiteral("UM"));
        // The changes are the three inserts and the edit of item 1. All four must still be
        // pending, ready for a new attempt.
        QCOMPARE(w->QueryPri->changeCount(), 4);
        QVERIFY(w->Modificado);
    }

    // --- persons --------------------------------------------------------------------------------

    void pessoas_data() {
        // nome also tells the outcome: an empty name means that the cell refuses the text.
        // mensagens lists the boxes in the order in which they open.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("nome");
        // Differs from the registered CPF in its last check digit, 6 instead of 5. Two boxes
        // follow one another, so both texts are needed.
        QTest::newRow("invalid") << "11144477736"
                                 << QStringList{"CPF informado está incorreto. Verifique.",
                                                "CPF Inválido"}
                                 << "";
        // The check digits are right but no person has this CPF, which separates the lookup from
        // the digit check.
        QTest::newRow("not registered")
            << "39053344705" << QStringList{"Pessoa Física não cadastrada"} << "";
        QTest::newRow("registered") << "11144477735" << QStringList{} << "ANA SOUZA";
        QTest::newRow("blank") << "" << QStringList{} << "";
    }
    void pessoas() {
        QFETCH(QString, cpf);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, nome);
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        for (const QString& m : mensagens)
            amb_->caixas->answer(MsgButton::Ok, m);
        // recNo counts from 1 and the model's rows from 0, hence the subtraction. A blank CPF is
        // expected to return false as well, but without a box.
        QCOMPARE(digita(w, w->QueryPri->recNo() - 1, QStringLiteral("nrcgccpf"), cpf),
                 !nome.isEmpty());
        confereCaixas();
        if (!mensagens.isEmpty())
            QCOMPARE(amb_->caixas->shown().last().caption,
                     QStringLiteral("Pessoa Física no Cliente"));
        QCOMPARE(campo(w, "dsnome"), nome);
        // A refused CPF must not stay in the cell; leaving it there would show a document without
        // a person.
        QCOMPARE(campo(w, "nrcgccpf"), nome.isEmpty() ? QString() : cpf);
    }

    // Cells typed as their columns say: a mask takes its characters only, a limit stops the
    // text at its length (both sides), capitals where the column keeps them.
    void digitacaoNasCelulas_data() {
        // Here the text goes in key by key through the cell's editor, because masks, limits and
        // capitals act there and not in setData.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("valor");
        const QString cinquenta(50, QLatin1Char('a'));
        QTest::newRow("CPF pela máscara") << "TfrmCadPFCli"
                                          << "nrcgccpf"
                                          << "111.444.777-35"
                                          << "11144477735";
        // The letter is dropped and typing stops at 11 digits: of 111x44477735999 the cell keeps
        // 11144477735.
        QTest::newRow("CPF sem letras nem excesso") << "TfrmCadPFCli"
                                                    << "nrcgccpf"
                                                    << "111x44477735999"
                                                    << "11144477735";
        QTest::newRow("nome do contato, 50") << "TfrmCadContato"
                                             << "dscontcli" << cinquenta << cinquenta.toUpper();
        // The 51st character is a b, so a limit that dropped the beginning instead of the end
        // would leave a B in the value.
        QTest::newRow("nome do contato, 51")
            << "TfrmCadContato"
            << "dscontcli" << cinquenta + "b" << cinquenta.toUpper();
        QTest::newRow("setor, 41") << "TfrmCadContato"
                                   << "dssetor" << QString(41, 'c') << QString(40, 'C');
        QTest::newRow("DDD de dois dígitos") << "TfrmCadContato"
                                             << "nrddd"
                                             << "119"
                                             << "11";
        QTest::newRow("DDD sem letras") << "TfrmCadContato"
                                        << "nrddd"
                                        << "x4y"
                                        << "4";
        QTest::newRow("telefone pela máscara") << "TfrmCadContato"
                                               << "nrfone1"
                                               << "98765x4321"
                                               << "987654321";
        QTest::newRow("telefone, um dígito além") << "TfrmCadContato"
                                                  << "nrfone2"
                                                  << "9876543210"
                                                  << "987654321";
        QTest::newRow("email do contato, 51") << "TfrmCadContato"
                                              << "dsemail" << QString(51, 'e') << QString(50, 'e');
        // The longest e-mail here is 254 characters, while a contact's stops at 50; the limit
        // belongs to the column of each window.
        QTest::newRow("email do gestor, 255")
            << "TfrmCadGerFrota"
            << "dsEmail" << QString(255, 'g') << QString(254, 'g');
        // The 17th character is cut by the limit, the other 16 are looked up, no such document
        // exists, and the cell ends empty.
        QTest::newRow("documento do cooperado, 17") << "TfrmCadCooperCli"
                                                    << "nrcgccpf"
                                                    << "44455566600024999"
                                                    << "";
    }
    void digitacaoNasCelulas() {
        QFETCH(QString, janela);
        QFETCH(QString, coluna);
        QFETCH(QString, teclas);
        QFETCH(QString, valor);
        auto* w = abre(janela, 101);
        QVERIFY(w);
        // a 16-character document is looked up unchecked, and there is no such firm
        if (janela == QLatin1String("TfrmCadCooperCli"))
            amb_->caixas->answer(MsgButton::Ok, QStringLiteral("Pessoa Física não cadastrada"));
        // The row typed into is the current one, which is the new row the window starts with.
        QVERIFY(kdv::test::digitaNaCelula(w->grdPri, w->QueryPri->recNo() - 1, coluna, teclas,
                                          QStringLiteral("celula_") + QTest::currentDataTag()));
        QCOMPARE(w->QueryPri->fieldByName(coluna).asString(), valor);
        confereCaixas();
    }

    // The persons window's second customer box lies over the first and chooses only when it is
    // left with a customer; then both boxes, the CNPJ and the rows follow.
    void pessoasPelaSegundaCaixa() {
        // Asked for as TfrmCadPFCli because cbbCliente belongs to that class; the default type
        // doesn't give access to it.
        auto* w = abre<TfrmCadPFCli>(QStringLiteral("TfrmCadPFCli"), 0);
        QVERIFY(w && w->cbbCliente);
        QVERIFY(w->cbbCliente->isEnabled());
        // The two boxes are compared by geometry and visibility, so the window has to be shown and
        // laid out first.
        w->show();
        kdv::test::assenta();
        QCOMPARE(w->cbbCliente->geometry(), w->cmbCli->geometry());
        QVERIFY(w->cbbCliente->isVisible());
        // The event is sent straight to the box. A real change of focus offscreen would depend on
        // which window is active.
        const auto sai = [w] {
            QFocusEvent foco(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w->cbbCliente, &foco);
        };
        sai();  // left blank: nothing
        QVERIFY(!w->pbMais->isEnabled());
        const int i = w->cbbCliente->findText(QStringLiteral("BOA MESA"));
        QVERIFY(i >= 0);
        w->cbbCliente->setCurrentIndex(i);
        // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so
        // it is emitted here to complete the imitation.
        emit w->cbbCliente->activated(i);
        // The choice alone must change nothing. This is what distinguishes this box from cmbCli,
        // which takes the customer as soon as it is chosen.
        QVERIFY(!w->pbMais->isEnabled());
        QCOMPARE(w->CdCliente, 0);
        // Leaving the box with a customer in it makes the choice take effect, and the other
        // controls are then expected to agree with it.
        sai();
        QCOMPARE(w->CdCliente, 101);
        QVERIFY(w->pbMais->isEnabled());
        QCOMPARE(w->cmbCli->currentText(), QStringLiteral("BOA MESA"));
        QCOMPARE(w->dfCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        confereCaixas();
    }

    // "F" only when the person is no other customer's employee; "A" always.
    void vinculoFuncionario_data() {
        // aceito is whether the cell takes the letter; jaFuncionario seeds person 201 as customer
        // 101's own employee before the window opens.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<bool>("jaFuncionario");
        QTest::newRow("F of another customer") << "52998224725"
                                               << "F" << false << false;
        QTest::newRow("A of the same person") << "52998224725"
                                              << "A" << true << false;
        QTest::newRow("F of a free person") << "11144477735"
                                            << "F" << true << false;
        // This customer's own employee, set to "A" and back to "F" before a save.
        QTest::newRow("F of this customer's employee") << "11144477735"
                                                       << "F" << true << true;
    }
    // Row 0 is the new row when 101 has no link, and the stored link when jaFuncionario seeded
    // one. The same typing therefore covers an insert and a change.
    void vinculoFuncionario() {
        QFETCH(QString, cpf);
        QFETCH(QString, vinculo);
        QFETCH(bool, aceito);
        QFETCH(bool, jaFuncionario);
        if (jaFuncionario)
            amb_->db->exec(QStringLiteral(
                "INSERT INTO PFCLI (cdpfj, CdCli, flVinculo) VALUES (201, 101, 'F')"));
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrcgccpf"), cpf));
        // Passing through "A" makes the final "F" a real change. The check must then leave out
        // this customer's own stored "F", which the save hasn't touched yet.
        if (jaFuncionario)
            QVERIFY(digita(w, 0, QStringLiteral("flVinculo"), QStringLiteral("A")));
        if (!aceito)
            amb_->caixas->answer(
                MsgButton::Ok,
                QStringLiteral("Esta Pessoa já esta vinculada a outro cliente como funcionário"));
        QCOMPARE(digita(w, 0, QStringLiteral("flVinculo"), vinculo), aceito);
        confereCaixas();
        QCOMPARE(campo(w, "flVinculo"), aceito ? vinculo : QString());
        // A refused letter leaves the cell empty, so there is nothing to save in that case.
        if (!aceito)
            return;
        // The seeded link is edited and asks ALTERAÇÃO; a new one asks INCLUSÃO.
        salva(w, jaFuncionario ? kConfirmaAlteracao : kConfirmaInclusao);
        confereCaixas();
        // The person's code is found through the CPF, so the comparison also proves that the link
        // was written for the person typed.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT CdCli, flVinculo, CdOp FROM PFCLI WHERE "
                                               "cdpfj = (SELECT CdPFJ FROM CADASTROPFJ WHERE "
                                               "nrCGCCPF = '%1') AND CdCli = 101")
                                    .arg(cpf)),
                 (QList<QVariantList>{{101, vinculo, 7}}));
    }

    // Only another customer's employee blocks "F": an aggregate or third party of another
    // customer may become this one's employee.
    void funcionarioDeOutroVinculo_data() {
        QTest::addColumn<QString>("outro");
        QTest::newRow("aggregate of another customer") << "A";
        QTest::newRow("third party of another customer") << "T";
    }
    void funcionarioDeOutroVinculo() {
        QFETCH(QString, outro);
        // Person 201 gets a link to customer 102 that isn't "F". A check that looked at the
        // existence of a link and not at its kind would refuse the "F" typed below.
        amb_->db->exec(
            QStringLiteral("INSERT INTO PFCLI (cdpfj, CdCli, flVinculo) VALUES (201, 102, '%1')")
                .arg(outro));
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrcgccpf"), QStringLiteral("11144477735")));
        QVERIFY(digita(w, 0, QStringLiteral("flVinculo"), QStringLiteral("F")));
        confereCaixas();
        QCOMPARE(campo(w, "flVinculo"), QStringLiteral("F"));
    }

    // A new link written whole; a changed one keeps its inclusion and the two columns only the
    // person register writes.
    void vinculoGravadoInteiro() {
        // Seeded with operator 3 and old dates, so that a value kept can be told from one written
        // by this save, which stamps operator 7.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO PFCLI (cdpfj, CdCli, flVinculo, CdOp, dtIncl, dtAlter, "
            "nrMatriculaCliente, dtContratacaoCliente) VALUES (201, 101, 'A', 3, '2020-01-02 "
            "03:04:05', '2020-01-02 03:04:05', 'M-17', '2019-05-06 00:00:00')"));
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        // Taken while the dataset is still on the empty row, before the locate further down moves
        // it.
        const int nova = w->QueryPri->recNo() - 1;
        QVERIFY(digita(w, nova, QStringLiteral("nrcgccpf"), QStringLiteral("52998224725")));
        QVERIFY(digita(w, nova, QStringLiteral("flVinculo"), QStringLiteral("T")));
        // Ends the insertion before the dataset moves to the stored link, so that both the insert
        // and the update are pending in one save.
        w->QueryPri->post();
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdpfj")}, {201}));
        QVERIFY(
            digita(w, w->QueryPri->recNo() - 1, QStringLiteral("flVinculo"), QStringLiteral("F")));
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        // In these row texts "agora" stands for a time stamped by this save and "~" for NULL. The
        // changed link keeps its inclusion date, M-17 and the contract date; the new one has NULL
        // in the last two.
        KDV_COMPARE_ROWS(
            kdv::test::rows::PFCli,
            kdv::test::readRows(*amb_->db, kdv::test::rows::PFCli, QStringLiteral("CdCli = 101")),
            (QStringList{QStringLiteral("201|101|F|7|2020-01-02 "
                                        "03:04:05.000|agora|M-17|2019-05-06 "
                                        "00:00:00.000"),
                         QStringLiteral("202|101|T|7|agora|agora|~|~")}));
    }

    // Each link kind of the drop-down stores its own letter.
    void vinculoEscolhidoNaLista_data() {
        // The letters are stored, while the list shows the words; the two columns pair them.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("letra");
        QTest::newRow("employee") << "Funcionário"
                                  << "F";
        QTest::newRow("aggregate") << "Agregado"
                                   << "A";
        QTest::newRow("third party") << "Terceiro"
                                     << "T";
    }
    void vinculoEscolhidoNaLista() {
        QFETCH(QString, texto);
        QFETCH(QString, letra);
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        const int linha = w->QueryPri->recNo() - 1;
        QVERIFY(digita(w, linha, QStringLiteral("nrcgccpf"), QStringLiteral("11144477735")));
        // Also fixes which kinds are offered and in what order, before the stored letter is
        // checked.
        QCOMPARE(escolhe(w, linha, QStringLiteral("flVinculo"), texto),
                 (QStringList{"Funcionário", "Agregado", "Terceiro"}));
        salva(w);
        confereCaixas();
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdpfj, flVinculo FROM PFCLI WHERE CdCli = "
                                               "101")),
                 (QList<QVariantList>{{201, letra}}));
    }

    // A stored link whose CPF is changed follows the person shown.
    void pessoaTrocada() {
        // The link's key holds the person, so changing the CPF changes the key itself. One row
        // must remain, now for 202 and with its "A" kept; a leftover row for 201 would mean an
        // insert without the removal.
        amb_->db->exec(
            QStringLiteral("INSERT INTO PFCLI (cdpfj, CdCli, flVinculo) VALUES (201, 101, 'A')"));
        auto* w = abre(QStringLiteral("TfrmCadPFCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrcgccpf"), QStringLiteral("52998224725")));
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdpfj, flVinculo FROM PFCLI WHERE CdCli = "
                                               "101")),
                 (QList<QVariantList>{{202, QStringLiteral("A")}}));
    }

    // A person or firm typed twice: the window's own text and caption, nothing written.
    void repetido_data() {
        // Both windows run the same steps; the message, the caption and the table to count in are
        // what differ.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("person") << "TfrmCadPFCli"
                                << "11144477735"
                                << "Existe Pessoa Física Repetida "
                                << "Pessoa Física no Cliente"
                                << "PFCLI";
        QTest::newRow("cooperated") << "TfrmCadCooperCli"
                                    << "44455566600024"
                                    << "Existe Pessoa/Empresa Repetida "
                                    << "Pessoa/Empresa no Cliente"
                                    << "cooperado";
    }
    void repetido() {
        QFETCH(QString, janela);
        QFETCH(QString, documento);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(QString, tabela);
        auto* w = abre(janela, 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrcgccpf"), documento));
        // The first row is the one the window starts with, so the add button is pressed just once,
        // for the second.
        w->pbMais->click();
        QVERIFY(digita(w, 1, QStringLiteral("nrcgccpf"), documento));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok, texto);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, legenda);
        // Even the first of the two rows, which is fine by itself, must not be written.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CdCli = 101").arg(tabela)), 0);
    }

    // --- cooperated -----------------------------------------------------------------------------

    void cooperados_data() {
        // The cases show that the length picks the check: 11 characters are tested as a CPF, 14 as
        // a CNPJ, and 12 go to the lookup without a test.
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("nome");
        QTest::newRow("CPF invalid")
            << "11144477700"
            << QStringList{"CPF informado está incorreto. Verifique.", "CPF Inválido"} << "";
        // One digit off the registered CNPJ, 25 instead of 24 at the end, so the refusal comes
        // from the check digits.
        QTest::newRow("CNPJ invalid") << "44455566600025"
                                      << QStringList{"CPF/CNPJ informado está incorreto. "
                                                     "Verifique.",
                                                     "CNPJ Inválido"}
                                      << "";
        QTest::newRow("CNPJ") << "44455566600024" << QStringList{} << "COOPERATIVA SUL";
        QTest::newRow("12 characters, unchecked")
            << "AB1234567890" << QStringList{} << "JUAN PEREZ";
        // The same length as the document of person 205 but not registered. It passes unchecked
        // and is then stopped by the lookup.
        QTest::newRow("12 characters, unknown")
            << "AB1234567899" << QStringList{"Pessoa Física não cadastrada"} << "";
    }
    void cooperados() {
        QFETCH(QString, documento);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, nome);
        auto* w = abre(QStringLiteral("TfrmCadCooperCli"), 101);
        for (const QString& m : mensagens)
            amb_->caixas->answer(MsgButton::Ok, m);
        // The cell takes the document exactly when a person or firm is found, so the expected name
        // decides the return value too.
        QCOMPARE(digita(w, 0, QStringLiteral("nrcgccpf"), documento), !nome.isEmpty());
        confereCaixas();
        if (!mensagens.isEmpty())
            QCOMPARE(amb_->caixas->shown().last().caption,
                     QStringLiteral("Responsável/Cooperado do Cliente"));
        QCOMPARE(campo(w, "dsnome"), nome);
    }

    // --- vehicles -------------------------------------------------------------------------------

    void placas_data() {
        // An empty mensagem means that no box is expected, and gravada is the plate left in the
        // cell, empty for a refusal.
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("gravada");
        // Seven characters, but five letters and two digits, which is neither the ABC1234 nor the
        // ABC1D23 pattern. QQQ1234 below has a good pattern and is merely not registered.
        QTest::newRow("invalid") << "ABCDE12"
                                 << "A placa informada não é válida, favor verificar!"
                                 << "Atenção"
                                 << "";
        QTest::newRow("unknown") << "QQQ1234"
                                 << "Veículo não cadastrado"
                                 << "Veículo do Cliente"
                                 << "";
        // Typed in small letters and found as ABC1D23, so the text is raised to capitals before
        // the lookup and stored that way.
        QTest::newRow("lower case found") << "abc1d23"
                                          << ""
                                          << ""
                                          << "ABC1D23";
    }
    void placas() {
        QFETCH(QString, placa);
        QFETCH(QString, mensagem);
        QFETCH(QString, legenda);
        QFETCH(QString, gravada);
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        if (!mensagem.isEmpty())
            amb_->caixas->answer(MsgButton::Ok, mensagem);
        QCOMPARE(digita(w, 0, QStringLiteral("nrplaca"), placa), !gravada.isEmpty());
        confereCaixas();
        if (!legenda.isEmpty())
            QCOMPARE(amb_->caixas->shown().last().caption, legenda);
        QCOMPARE(campo(w, "nrplaca"), gravada);
        // The fleet number comes with the vehicle found; F01 belongs to ABC1D23. After a refusal
        // it must be empty along with the plate.
        QCOMPARE(campo(w, "nrfrota"), gravada.isEmpty() ? QString() : QStringLiteral("F01"));
    }

    void veiculoSemTipoOperacao() {
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrplaca"), QStringLiteral("XYZ9876")));
        // No Yes is queued, because a missing operation type is refused before the confirmation is
        // asked.
        amb_->caixas->answer(MsgButton::Ok, QStringLiteral("Favor informar o tipo da operação!"));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The refusal puts the grid on column 2, and the value missing is then typed into the same
        // row.
        QCOMPARE(w->grdPri->currentIndex().column(), 2);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM VEICULOCLIENTE")), 0);
        // Completing the row left by the refused save must be enough for the next one to succeed.
        QVERIFY(digita(w, 0, QStringLiteral("flTpOper"), QStringLiteral("3")));
        salva(w);
        confereCaixas();
        QCOMPARE(
            amb_->db->rows(QStringLiteral("SELECT CdCli, cdVeic, flTpOper FROM VEICULOCLIENTE")),
            (QList<QVariantList>{{101, 302, 3}}));
    }

    // A vehicle's row whole: the operation type by the code of the chosen text, the cooperated
    // person chosen, "Visualiza no site" as 1 or 0.
    void veiculoGravadoInteiro_data() {
        // tipo is the text chosen in the list, codigo what is stored for it, and site whether the
        // tick is left on.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("site");
        QTest::newRow("transferência, no site") << "TRANSFERÊNCIA" << 1 << true;
        QTest::newRow("coleta") << "COLETA" << 2 << false;
        QTest::newRow("entrega, no site") << "ENTREGA" << 3 << true;
        QTest::newRow("coleta/entrega") << "COLETA/ENTREGA" << 4 << false;
    }
    void veiculoGravadoInteiro() {
        QFETCH(QString, tipo);
        QFETCH(int, codigo);
        QFETCH(bool, site);
        // The cooperated person 205 belongs to customer 102 and is there as a decoy; 204 is the
        // one to be chosen for 101.
        amb_->db->exec(
            QStringLiteral("INSERT INTO cooperado (CdCli, CdCooperado) VALUES (101, "
                           "204), (102, 205)"));
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("nrplaca"), QStringLiteral("XYZ9876")));
        for (const auto& [campo, texto] :
             {std::pair{QStringLiteral("CdCooperado"), QStringLiteral("COOPERATIVA SUL")},
              std::pair{QStringLiteral("flTpOper"), tipo}}) {
            // escolhe returns what the list offered, so a text that is missing fails here with the
            // whole list printed.
            const QStringList textos = escolhe(w, 0, campo, texto);
            QVERIFY2(textos.contains(texto), qPrintable(textos.join(QLatin1Char('/'))));
        }
        const QModelIndex caixa =
            w->grdPri->model()->index(0, coluna(w, QStringLiteral("flNaoVisualizaSite")));
        // ticked, then unticked where the case leaves it off
        QVERIFY(w->grdPri->model()->setData(caixa, Qt::Checked, Qt::CheckStateRole));
        if (!site)
            QVERIFY(w->grdPri->model()->setData(caixa, Qt::Unchecked, Qt::CheckStateRole));
        salva(w);
        confereCaixas();
        // The third value, the situation, is "~" because the window doesn't set it. The last is 1
        // for a ticked cell, whatever the column's name suggests.
        KDV_COMPARE_ROWS(
            kdv::test::rows::VeiculoCliente,
            kdv::test::readRows(*amb_->db, kdv::test::rows::VeiculoCliente),
            QStringList{
                QStringLiteral("101|302|~|agora|agora|7|%1|204|%2").arg(codigo).arg(site ? 1 : 0)});
    }

    // "Resp./Cooper." shows the cooperated person's name; its drop-down lists the customer's
    // cooperated persons by name, each with its CPF/CNPJ.
    void veiculoResponsavelPeloNome() {
        // Entered as 204 and then 201, so the list's order by name can't come from the order of
        // entry. The link of customer 102 must not appear at all.
        amb_->db->exec(
            QStringLiteral("INSERT INTO cooperado (CdCli, CdCooperado) VALUES (101, 204), (101, "
                           "201), (102, 205)"));
        amb_->db->exec(QStringLiteral(
            "INSERT INTO VEICULOCLIENTE (CdCli, cdVeic, flTpOper, CdCooperado) VALUES (101, 301, "
            "1, 204)"));
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        w->QueryPri->cancel();  // the empty row the window starts with
        // Found by its key instead of by position, and the grid row is then derived from recNo.
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdVeic")}, {301}));
        const int linha = w->QueryPri->recNo() - 1;
        const int c = coluna(w, QStringLiteral("CdCooperado"));
        QCOMPARE(w->grdPri->model()->index(linha, c).data().toString(),
                 QStringLiteral("COOPERATIVA SUL"));
        QComboBox* lista = kdv::test::abreListaDaCelula(w->grdPri, linha, c);
        QVERIFY(lista);
        // The first text is the header line, followed by the rows by name. JUAN PEREZ is absent
        // because he is linked to 102 only.
        QCOMPARE(kdv::test::linhasDaLista(lista),
                 (QStringList{"Nome | CPF/CNPJ", "ANA SOUZA | 11144477735",
                              "COOPERATIVA SUL | 44455566600024"}));
        lista->showPopup();
        kdv::test::foto(*w, QStringLiteral("veiculos_cooperado"));
        kdv::test::foto(*lista->view()->window(), QStringLiteral("veiculos_cooperado_lista"));
        lista->hidePopup();
        // The index counts the list's items without the header line, so 0 is ANA SOUZA.
        kdv::test::escolheNaLista(w->grdPri, lista, 0);
        // The cell shows the name while the column holds the code; both have to change with the
        // choice.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CdCooperado")).value().toInt(), 201);
        QCOMPARE(w->grdPri->model()->index(linha, c).data().toString(),
                 QStringLiteral("ANA SOUZA"));
        confereCaixas();
    }

    // A stored vehicle row changed in every cell: each value to its own column, the inclusion
    // and the situation the window never sets kept.
    void veiculoAlteradoInteiro_data() {
        // The change is made in both directions, so neither a firm nor a person with an unusual
        // document is left out as the new value.
        QTest::addColumn<int>("antes");
        QTest::addColumn<QString>("escolhido");
        QTest::addColumn<int>("depois");
        QTest::newRow("to the firm") << 205 << "COOPERATIVA SUL" << 204;
        QTest::newRow("to the person") << 204 << "JUAN PEREZ" << 205;
    }
    void veiculoAlteradoInteiro() {
        QFETCH(int, antes);
        QFETCH(QString, escolhido);
        QFETCH(int, depois);
        amb_->db->exec(
            QStringLiteral("INSERT INTO cooperado (CdCli, CdCooperado) VALUES (101, 204), (101, "
                           "205)"));
        // Each value seeded differs from the one set below: vehicle 301, operation 1, site 0,
        // operator 3. A column that the update forgot would therefore show in the comparison.
        amb_->db->exec(QStringLiteral("INSERT INTO VEICULOCLIENTE (CdCli, cdVeic, flSituacao, "
                                      "dtAlter, dtIncl, CdOp, flTpOper, CdCooperado, "
                                      "flNaoVisualizaSite) VALUES (101, 301, 2, '2020-03-04 "
                                      "05:06:07', '2020-03-04 05:06:07', 3, 1, %1, 0)")
                           .arg(antes));
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        w->QueryPri->cancel();  // the empty row the window starts with
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdVeic")}, {301}));
        const int linha = w->QueryPri->recNo() - 1;
        // Changes the vehicle, which is the code by which the row was found. The row must be
        // rewritten as 302, not added beside 301.
        QVERIFY(digita(w, linha, QStringLiteral("nrplaca"), QStringLiteral("XYZ9876")));
        for (const auto& [campo, texto] :
             {std::pair{QStringLiteral("CdCooperado"), escolhido},
              std::pair{QStringLiteral("flTpOper"), QStringLiteral("COLETA/ENTREGA")}}) {
            const QStringList textos = escolhe(w, linha, campo, texto);
            QVERIFY2(textos.contains(texto), qPrintable(textos.join(QLatin1Char('/'))));
        }
        const QModelIndex site =
            w->grdPri->model()->index(linha, coluna(w, QStringLiteral("flNaoVisualizaSite")));
        QVERIFY(w->grdPri->model()->setData(site, Qt::Checked, Qt::CheckStateRole));
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        // The situation 2 and the inclusion date come through from the seed; vehicle, operation,
        // cooperated person, site flag, change date and operator are new.
        KDV_COMPARE_ROWS(kdv::test::rows::VeiculoCliente,
                         kdv::test::readRows(*amb_->db, kdv::test::rows::VeiculoCliente),
                         QStringList{QStringLiteral("101|302|2|agora|2020-03-04 05:06:07.000|7|4|"
                                                    "%1|1")
                                         .arg(depois)});
    }

    void veiculoRepetido() {
        auto* w = abre(QStringLiteral("TfrmCadVeicCli"), 101);
        // The plates are ABC1D23, XYZ9876 and ABC1D23 again. The repeated ones aren't neighbours,
        // so comparing a row just with the one before it would miss them.
        for (int linha : {0, 1, 2}) {
            // Row 0 is the empty row the window opened with; the other two have to be added.
            if (linha)
                w->pbMais->click();
            QVERIFY(digita(w, linha, QStringLiteral("nrplaca"),
                           linha == 1 ? QStringLiteral("XYZ9876") : QStringLiteral("ABC1D23")));
            QVERIFY(digita(w, linha, QStringLiteral("flTpOper"), QStringLiteral("1")));
        }
        kdv::test::foto(*w, QStringLiteral("subcad_veiculos"));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok, QStringLiteral("Veículo Repetido - ABC1D23"));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Veículo do Cliente"));
        // recNo counts from 1: the dataset stops on the third row, the second appearance of the
        // plate.
        QCOMPARE(w->QueryPri->recNo(), 3);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM VEICULOCLIENTE")), 0);
    }

    // --- fleet managers, contacts ---------------------------------------------------------------

    // The customer's fleet managers are listed by e-mail; another customer's are not.
    void gestoresPorEmail() {
        // Stored in the order b, a, and with a 0@ address under customer 102 that would sort ahead
        // of both if the list weren't limited to the customer.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO GestorFrota (cdGestor, CdCli, dsEmail) VALUES (1, 101, 'b@x.invalid'), "
            "(2, 101, 'a@x.invalid'), (3, 102, '0@x.invalid')"));
        auto* w = abre(QStringLiteral("TfrmCadGerFrota"), 101);
        QStringList emails;
        for (int r = 0; r < w->QueryPri->rowCount(); ++r)
            emails << w->QueryPri
                          ->valueAt(r, w->QueryPri->fieldByName(QStringLiteral("dsEmail")).index())
                          .toString();
        // The empty text at the end is the new row the window starts with.
        QCOMPARE(emails, (QStringList{"a@x.invalid", "b@x.invalid", QString()}));
        amb_->caixas->answerAllWithDefault(true);
    }

    void gestorComChave() {
        // The body type chosen below has to exist, so it is seeded before the window opens and
        // reads its lists.
        amb_->db->exec(
            QStringLiteral("INSERT INTO TipoCarroceria (cdTipoCar, dsTipoCar) VALUES (4, 'BAÚ')"));
        auto* w = abre(QStringLiteral("TfrmCadGerFrota"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("dsEmail"), QStringLiteral("frota@x.invalid")));
        QVERIFY(digita(w, 0, QStringLiteral("cdTipoCar"), QStringLiteral("4")));
        salva(w);
        confereCaixas();
        // The table was empty and cdGestor wasn't typed, so the 1 is the key given at the save.
        QCOMPARE(
            amb_->db->rows(QStringLiteral("SELECT cdGestor, CdCli, cdTipoCar FROM GestorFrota")),
            (QList<QVariantList>{{1, 101, 4}}));
        KDV_COMPARE_ROWS(kdv::test::rows::GestorFrota,
                         kdv::test::readRows(*amb_->db, kdv::test::rows::GestorFrota),
                         QStringList{QStringLiteral("1|101|4|frota@x.invalid|agora|agora|7")});
    }

    // A stored fleet manager or cooperated row changed: each value to its own column, the key
    // and the inclusion kept, the change stamped.
    void alteradoInteiro_data() {
        // linha is the statement that stores the old row, chave and valorChave find it in the
        // window, digitados holds the edits as field=value, and gravada is the row expected
        // afterwards.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("valorChave");
        QTest::addColumn<QStringList>("digitados");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("fleet manager")
            << "TfrmCadGerFrota"
            << "INSERT INTO GestorFrota (cdGestor, CdCli, cdTipoCar, dsEmail, dtIncl, dtAlter, "
               "CdOp) VALUES (9, 101, 4, 'a@x.invalid', '2020-03-04 05:06:07', '2020-03-04 "
               "05:06:07', 3)"
            << "cdGestor" << 9 << QStringList{"dsEmail=b@y.invalid", "cdTipoCar=5"}
            << "9|101|5|b@y.invalid|2020-03-04 05:06:07.000|agora|7";
        // Here the edited document changes CdCooperado from 204 to 201, the very column the row
        // was located by. The update has to find the stored row by its old value.
        QTest::newRow("cooperated")
            << "TfrmCadCooperCli"
            << "INSERT INTO cooperado (CdCli, CdCooperado, dtIncl, dtAlter, CdOp) VALUES (101, "
               "204, '2020-03-04 05:06:07', '2020-03-04 05:06:07', 3)"
            << "CdCooperado" << 204 << QStringList{"nrcgccpf=11144477735"}
            << "101|201|2020-03-04 05:06:07.000|agora|7";
    }
    void alteradoInteiro() {
        QFETCH(QString, classe);
        QFETCH(QString, linha);
        QFETCH(QString, chave);
        QFETCH(int, valorChave);
        QFETCH(QStringList, digitados);
        QFETCH(QString, gravada);
        // Both body types are seeded for both cases; the cooperated one doesn't use them.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO TipoCarroceria (cdTipoCar, dsTipoCar) VALUES (4, 'BAÚ'), (5, 'SIDER')"));
        amb_->db->exec(linha);
        auto* w = abre(classe, 101);
        w->QueryPri->cancel();  // the empty row the window starts with
        QVERIFY(w->QueryPri->locate({chave}, {valorChave}));
        const int r = w->QueryPri->recNo() - 1;
        // Splits at the first equals sign: the field before it and everything after it as the
        // value, so a value may contain the sign itself.
        for (const QString& d : digitados)
            QVERIFY2(
                digita(w, r, d.section(QLatin1Char('='), 0, 0), d.section(QLatin1Char('='), 1)),
                qPrintable(d));
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        // Chooses the columns to read back by the window under test, since the two tables have
        // different ones.
        const kdv::test::RowKind& tipo = classe == QLatin1String("TfrmCadGerFrota")
                                             ? kdv::test::rows::GestorFrota
                                             : kdv::test::rows::Cooperado;
        KDV_COMPARE_ROWS(tipo, kdv::test::readRows(*amb_->db, tipo), QStringList{gravada});
    }

    // The fixed drop-downs show the stored codes' texts, and offer them.
    void listasFixas_data() {
        // nomeLista is the name under which the window keeps the drop-down's dataset, and texto
        // what the stored code must show as.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nomeLista");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("persons' link")
            << "TfrmCadPFCli"
            << "INSERT INTO PFCLI (cdpfj, CdCli, flVinculo) VALUES (201, 101, 'A')"
            << "flVinculo"
            << "Vinculo"
            << "Agregado" << QStringList{"Funcionário", "Agregado", "Terceiro"};
        QTest::newRow("kind of contact")
            << "TfrmCadContato"
            << "INSERT INTO CONTATOCLIENTE (cdcli, cdcontcli, dscontcli, fltipocontato) VALUES "
               "(101, 1, 'PAULA', 2)"
            << "fltipocontato"
            << "TipoContato"
            << "OPERACIONAL"
            << QStringList{"COMERCIAL", "OPERACIONAL", "ADMINISTRATIVO", "FINANCEIRO"};
    }
    void listasFixas() {
        QFETCH(QString, classe);
        QFETCH(QString, linha);
        QFETCH(QString, campo);
        QFETCH(QString, nomeLista);
        QFETCH(QString, texto);
        QFETCH(QStringList, itens);
        amb_->db->exec(linha);
        auto* w = abre(classe, 101);
        const auto& colunas = w->grdPri->dataModel()->columns();
        // Stays -1 when the grid has no such field, and the QVERIFY then fails this case alone,
        // where the shared helper coluna would end the whole run.
        int coluna = -1;
        for (int c = 0; c < colunas.size(); ++c)
            if (colunas.at(c).fieldName.compare(campo, Qt::CaseInsensitive) == 0)
                coluna = c;
        QVERIFY(coluna >= 0);
        // The seeds store a code, "A" or 2, and the cell must show its text. The stored row is row
        // 0, ahead of the new one.
        QCOMPARE(w->grdPri->model()->index(0, coluna).data().toString(), texto);
        kdv::data::DataSet* lista = w->lista()->escolha(nomeLista);
        QVERIFY(lista && lista->isActive());
        QStringList oferecidos;
        // Reads the dataset behind the drop-down, so no cell editor has to be opened; the order of
        // the texts is compared as well.
        for (int r = 0; r < lista->rowCount(); ++r)
            oferecidos << lista->valueAt(r, lista->fieldByName(QStringLiteral("texto")).index())
                              .toString();
        QCOMPARE(oferecidos, itens);
    }

    void contatoEmMaiusculas() {
        // Opened for customer 102, which has no contacts, so row 0 is the empty row.
        auto* w = abre(QStringLiteral("TfrmCadContato"), 102);
        QCOMPARE(w->pbRetorna->text(), QStringLiteral("Fecha&r"));
        // The note on the required columns stands beside the customer's boxes.
        const QList<QLabel*> rotulos = w->findChildren<QLabel*>();
        // isVisible is true only if the windows and widgets round the label are shown too, so a
        // label that exists but sits in a hidden panel doesn't pass.
        QVERIFY(std::any_of(rotulos.begin(), rotulos.end(), [](const QLabel* l) {
            return l->text() == QStringLiteral("* Campos obrigatórios") && l->isVisible();
        }));
        QVERIFY(digita(w, 0, QStringLiteral("dscontcli"), QStringLiteral("Paula Reis")));
        QVERIFY(digita(w, 0, QStringLiteral("dssetor"), QStringLiteral("logística")));
        salva(w);
        confereCaixas();
        // Typed in mixed and small letters, stored in capitals, the accent of LOGÍSTICA included.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdcli, cdcontcli, dscontcli, dssetor FROM "
                                               "CONTATOCLIENTE")),
                 (QList<QVariantList>{
                     {102, 1, QStringLiteral("PAULA REIS"), QStringLiteral("LOGÍSTICA")}}));
    }

    // A contact typed in every cell is stored whole, its kind by the code of the chosen text.
    void contatoGravadoInteiro_data() {
        // The codes run from 1 to 4 in the order of the list, and the column stores the code, not
        // the text.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("codigo");
        QTest::newRow("comercial") << "COMERCIAL" << 1;
        QTest::newRow("operacional") << "OPERACIONAL" << 2;
        QTest::newRow("administrativo") << "ADMINISTRATIVO" << 3;
        QTest::newRow("financeiro") << "FINANCEIRO" << 4;
    }
    void contatoGravadoInteiro() {
        QFETCH(QString, tipo);
        QFETCH(int, codigo);
        auto* w = abre(QStringLiteral("TfrmCadContato"), 102);
        const int linha = w->QueryPri->recNo() - 1;
        // Typed through the cell editors, so the masks and capitals of the columns take part. The
        // e-mail is expected to keep its small letters while name and sector are raised.
        for (const auto& [campo, texto] :
             {std::pair{"dscontcli", "paula reis"}, std::pair{"dssetor", "logistica"},
              std::pair{"nrddd", "19"}, std::pair{"nrfone1", "988887777"},
              std::pair{"nrfone2", "933332222"}, std::pair{"dsemail", "paula@x.com"}})
            QVERIFY2(kdv::test::digitaNaCelula(w->grdPri, linha, QLatin1String(campo),
                                               QLatin1String(texto)),
                     campo);
        const QStringList textos = escolhe(w, linha, QStringLiteral("fltipocontato"), tipo);
        QVERIFY2(textos.contains(tipo), qPrintable(textos.join(QLatin1Char('/'))));
        salva(w);
        confereCaixas();
        // Two "agora" in a row: a new contact gets its inclusion and its change stamped by the
        // same save.
        KDV_COMPARE_ROWS(kdv::test::rows::ContatoCliente,
                         kdv::test::readRows(*amb_->db, kdv::test::rows::ContatoCliente),
                         QStringList{QStringLiteral("102|1|PAULA REIS|LOGISTICA|%1|19|988887777|"
                                                    "933332222|paula@x.com|agora|agora|7")
                                         .arg(codigo)});
    }

    // A stored contact changed in every cell: each value to its own column, inclusion kept.
    void contatoAlteradoInteiro() {
        // Every column the window edits starts with a value other than the new one, and the two
        // telephone numbers differ from each other, so exchanged columns would show.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CONTATOCLIENTE (cdcli, cdcontcli, dscontcli, dssetor, fltipocontato, "
            "nrddd, nrfone1, nrfone2, dsemail, dtincl, dtalter, CdOp) VALUES (102, 5, 'ANA', "
            "'COMPRAS', 1, 11, '911112222', '933334444', 'ana@x', '2020-03-04 05:06:07', "
            "'2020-03-04 05:06:07', 3)"));
        auto* w = abre(QStringLiteral("TfrmCadContato"), 102);
        w->QueryPri->cancel();  // the empty row the window starts with
        w->QueryPri->locate({QStringLiteral("cdcontcli")}, {5});
        const int linha = w->QueryPri->recNo() - 1;
        for (const auto& [campo, texto] :
             {std::pair{"dscontcli", "bia"}, std::pair{"dssetor", "vendas"},
              std::pair{"nrddd", "41"}, std::pair{"nrfone1", "955556666"},
              std::pair{"nrfone2", "977778888"}, std::pair{"dsemail", "bia@y"}})
            QVERIFY2(kdv::test::digitaNaCelula(w->grdPri, linha, QLatin1String(campo),
                                               QLatin1String(texto)),
                     campo);
        // The kind is set in the dataset directly; its drop-down is already covered by
        // contatoGravadoInteiro. The row is the one being edited, so it goes into the same update.
        w->QueryPri->fieldByName(QStringLiteral("fltipocontato")).setValue(3);
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        KDV_COMPARE_ROWS(kdv::test::rows::ContatoCliente,
                         kdv::test::readRows(*amb_->db, kdv::test::rows::ContatoCliente),
                         QStringList{QStringLiteral("102|5|BIA|VENDAS|3|41|955556666|977778888|"
                                                    "bia@y|2020-03-04 05:06:07.000|agora|7")});
    }

    void contatoSemCliente() {
        // This right with module 20 is the one that shows the Novo button, as the table of
        // direitos confirms. Without it there would be nothing to click.
        kdv::ListaDireitosAcesso() = {QStringLiteral("200003002")};
        auto* w = abre(QStringLiteral("TfrmCadContato"), 0, 20);
        QVERIFY(!w->pbNovo->isHidden());
        // Text, icon and caption are given together here, so the box is matched on more than its
        // wording.
        amb_->caixas->answer(MsgButton::Ok,
                             kdv::test::ExpectedBox{.text = QStringLiteral("Necessário selecionar "
                                                                           "um cliente."),
                                                    .icon = kdv::ui::MsgIcon::Information,
                                                    .caption = QStringLiteral("Atenção")});
        w->pbNovo->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Atenção"));
        // The refusal has to come before a row is started, since a row without a customer could
        // not be stored.
        QCOMPARE(w->QueryPri->rowCount(), 0);
    }

    // Closing with typed contacts asks the base's question.
    void contatoFecharPergunta() {
        auto* w = abre(QStringLiteral("TfrmCadContato"), 102);
        QVERIFY(digita(w, 0, QStringLiteral("dscontcli"), QStringLiteral("PAULA")));
        // Cancel means neither saving nor discarding, so the window must still be open afterwards.
        amb_->caixas->answer(MsgButton::Cancel, QStringLiteral("Deseja salvar as MODIFICAÇÕES "
                                                               "efetuadas ?"));
        w->pbRetorna->click();
        kdv::test::assenta();
        confereCaixas();
        QVERIFY(w->isVisible());
    }

    // --- rights of the persons and contacts windows ---------------------------------------------

    void direitos_data() {
        // Each character of botoes is one button in the order of the note beside it; "10100" shows
        // Salvar and Excluir and hides the rest.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("botoes");  // Salvar, Novo, Excluir, Pesquisar, Imprimir
        // The rights ending in 001 and 003 show Salvar and Excluir. The third belongs to the
        // module 30 set and must have no effect here, or Novo would appear.
        QTest::newRow("persons, 20")
            << "TfrmCadPFCli" << 20 << QStringList{"200005001", "200005003", "300089002"}
            << "10100";
        // The reverse of the case above: with module 30 the two 300089 rights show Novo and
        // Imprimir, and the 200005001 that gave Salvar under module 20 gives nothing.
        QTest::newRow("persons, 30")
            << "TfrmCadPFCli" << 30 << QStringList{"300089002", "300089005", "200005001"}
            << "01001";
        // A module other than 20 and 30 shows the buttons without asking for rights, though the
        // list is empty.
        QTest::newRow("persons, other") << "TfrmCadPFCli" << 40 << QStringList{} << "11111";
        // The second right adds no button: even in the unrestricted contacts case below, Pesquisar
        // and Imprimir stay hidden.
        QTest::newRow("contacts, 20")
            << "TfrmCadContato" << 20 << QStringList{"200003002", "200003004"} << "01000";
        QTest::newRow("contacts, 30")
            << "TfrmCadContato" << 30 << QStringList{"300085001"} << "10000";
        QTest::newRow("contacts, other") << "TfrmCadContato" << 1 << QStringList{} << "11100";
    }
    void direitos() {
        QFETCH(QString, classe);
        QFETCH(int, modulo);
        QFETCH(QStringList, direitos);
        QFETCH(QString, botoes);
        // The rights are read when the window initialises, so the list is filled before abre.
        kdv::ListaDireitosAcesso() = direitos;
        auto* w = abre(classe, 101, modulo);
        QString visiveis;
        // isHidden tells whether the button itself was hidden, independently of whether the window
        // round it is on screen.
        for (QPushButton* b : {w->pbSalva, w->pbNovo, w->pbExclui, w->pbPesquisa, w->pbImprime})
            visiveis += b->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        QCOMPARE(visiveis, botoes);
        // Without the right to save, the grid must not be editable either; otherwise changes could
        // be typed that have no button to store them.
        QCOMPARE(w->grdPri->editTriggers() != QAbstractItemView::NoEditTriggers,
                 botoes.at(0) == QLatin1Char('1'));
    }

    // --- e-mails per NC type, alert rules
    // ---------------------------------------------------------

    void emailSemEnderecoDescartado() {
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        // This window doesn't open with an empty row, so the first row has to be added.
        w->pbMais->click();
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("160")));
        // No answer is queued: the save must neither ask nor complain, and the row stays in Insert
        // with its type.
        w->pbSalva->click();  // no address: nothing happens
        kdv::test::assenta();
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        // Leaving the row drops it.
        try {
            // The window may stop the post with an Abort, which is caught because the outcome that
            // counts is the row being gone.
            w->QueryPri->post();
        } catch (const kdv::data::Abort&) {
        }
        kdv::test::assenta();
        QCOMPARE(w->QueryPri->rowCount(), 0);
        w->pbMais->click();
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("161")));
        QVERIFY(digita(w, 0, QStringLiteral("dsEmailNconf"), QStringLiteral("q@x.invalid")));
        // Clicked directly and not through salva, because this window saves without a
        // confirmation. confereCaixas then proves that no box came up.
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdcli, cdTpNConf, dsEmailNconf, CdOp FROM "
                                               "CliTipoNConf")),
                 (QList<QVariantList>{{101, 161, QStringLiteral("q@x.invalid"), 7}}));
        QVERIFY(!w->Modificado);
    }

    // Whole rows: a customer's address list changed (inclusion kept), one of a new type; the
    // other customer's row untouched.
    void emailNConfGravadoInteiro() {
        // Customer 101's row is the one changed; 102's has another type and address and has to
        // come back exactly as it was stored.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CliTipoNConf (CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp) "
            "VALUES (101, 160, 'velho@x.invalid', '2020-02-03 04:05:06', '2020-01-02 03:04:05', "
            "1), (102, 161, 'outro@x.invalid', '2020-02-03 04:05:06', '2020-01-02 03:04:05', 1)"));
        const auto k = kdv::test::rows::CliTipoNConf;
        const QString outro = QStringLiteral(
            "102|161|outro@x.invalid|2020-02-03 04:05:06.000|2020-01-02 03:04:05.000|1");
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("dsEmailNconf"), QStringLiteral("novo@x.invalid")));
        w->pbSalva->click();
        kdv::test::assenta();
        // In this table's row text the change date comes before the inclusion date, so the "agora"
        // is the change and the old date the inclusion.
        const QString alterada =
            QStringLiteral("101|160|novo@x.invalid|agora|2020-01-02 03:04:05.000|7");
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*amb_->db, k), (QStringList{alterada, outro}));
        w->pbMais->click();
        // A second save in the same window, after the first one succeeded; the row already changed
        // must not be stamped or altered again in its contents.
        QVERIFY(digita(w, 1, QStringLiteral("cdTpNConf"), QStringLiteral("161")));
        QVERIFY(digita(w, 1, QStringLiteral("dsEmailNconf"), QStringLiteral("q@x.invalid")));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        KDV_COMPARE_ROWS(
            k, kdv::test::readRows(*amb_->db, k),
            (QStringList{alterada, QStringLiteral("101|161|q@x.invalid|agora|agora|7"), outro}));
    }

    // The e-mail window's NC types: classes 100 to 200 only, each as class, " - " and name,
    // sorted by that text.
    void emailTiposDeNConf() {
        // The classes sit on both sides of both limits: 99 and 201 must stay out, 100 and 200 must
        // be in. The other two offered come from the seeds of init.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (162, 'ZONA', "
            "200), (163, 'FORA ACIMA', 201), (164, 'FORA ABAIXO', 99), (165, 'BLOQUEIO', 100)"));
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        kdv::data::DataSet* lista = w->lista()->escolha(QStringLiteral("TipoNConf"));
        QVERIFY(lista && lista->isActive());
        QStringList oferecidos;
        for (int r = 0; r < lista->rowCount(); ++r)
            oferecidos << lista->valueAt(r, lista->fieldByName(QStringLiteral("dsTexto")).index())
                              .toString();
        // The order is that of the whole text. The classes are all three digits long, so it agrees
        // with the order of their numbers.
        QCOMPARE(oferecidos,
                 (QStringList{"100 - BLOQUEIO", "120 - AVARIA", "150 - ATRASO", "200 - ZONA"}));
        confereCaixas();
    }

    // An address of blanks counts as none: the row is dropped and nothing is written.
    void emailSoComEspacosDescartado() {
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        w->pbMais->click();
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("160")));
        // Three blanks pass as typed text, so the cell accepts them; it is the save and the post
        // that treat them as no address.
        QVERIFY(digita(w, 0, QStringLiteral("dsEmailNconf"), QStringLiteral("   ")));
        w->pbSalva->click();
        kdv::test::assenta();
        // As in emailSemEnderecoDescartado, the post may end in an Abort, and the row count is
        // what decides.
        try {
            w->QueryPri->post();
        } catch (const kdv::data::Abort&) {
        }
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(w->QueryPri->rowCount(), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CliTipoNConf")), 0);
    }

    // A stored row given another NC type is rewritten under that type, its address kept.
    void emailTipoTrocado() {
        // The type is part of what identifies the row, so the update has to look for 160 while it
        // writes 161.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CliTipoNConf (CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp) "
            "VALUES (101, 160, 'velho@x.invalid', '2020-02-03 04:05:06', '2020-01-02 03:04:05', "
            "1)"));
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("161")));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // A single row is expected. One still under 160 would mean that the change was stored as
        // an addition.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT CdCli, cdTpNConf, dsEmailNconf, CdOp FROM "
                                               "CliTipoNConf")),
                 (QList<QVariantList>{{101, 161, QStringLiteral("velho@x.invalid"), 7}}));
    }

    // The alerts window lists the customer's alert rules by alert type, not by entry.
    void alertasPorTipo() {
        // Entered as 6 and then 5. Type 5 has to come first, and as SEM SINAL precedes PORTA
        // ABERTA, the order is by the type's code and not by its name.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CliGeraNConfAlerta (CdCli, cdTpNConf) VALUES (101, 6), (101, 5)"));
        auto* w = abre(QStringLiteral("TfrmCadCliNConfAlerta"), 101);
        QCOMPARE(w->QueryPri->rowCount(), 2);
        QCOMPARE(w->grdPri->model()->index(0, 0).data().toString(), QStringLiteral("SEM SINAL"));
        QCOMPARE(w->grdPri->model()->index(1, 0).data().toString(), QStringLiteral("PORTA ABERTA"));
        confereCaixas();
    }

    // "Email destino" takes at most its 1000 characters as they are typed.
    void emailDestinoAte1000_data() {
        QTest::addColumn<int>("teclas");
        QTest::addColumn<int>("guardadas");
        QTest::newRow("1000") << 1000 << 1000;
        QTest::newRow("1001") << 1001 << 1000;
    }
    void emailDestinoAte1000() {
        QFETCH(int, teclas);
        QFETCH(int, guardadas);
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CliTipoNConf (CdCli, cdTpNConf, dsEmailNconf, dtAlter, dtIncl, CdOp) "
            "VALUES (101, 160, 'velho@x.invalid', '2020-02-03 04:05:06', '2020-01-02 03:04:05', "
            "1)"));
        auto* w = abre(QStringLiteral("TfrmCadTpNConfCli"), 101);
        // The last key is a z, so it shows which end was cut. With 1000 keys the value still ends
        // in z; with 1001 the z is the one key lost and 1000 e's remain.
        const QString texto = QString(teclas - 1, QLatin1Char('e')) + QLatin1Char('z');
        QVERIFY(kdv::test::digitaNaCelula(w->grdPri, 0, QStringLiteral("dsEmailNconf"), texto));
        QCOMPARE(campo(w, "dsEmailNconf"), texto.left(guardadas));
        confereCaixas();
    }

    // The NC-type drop-down of the cancelling NCs and the justification drop-down open 400
    // pixels wide; the customer's-alerts drop-down beside them as wide as its cell.
    void listasDe400Pixels_data() {
        // coluna is the grid column whose list is opened: 0 is the customer's alert in both
        // windows, 1 the type or the justification.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("de400");
        QTest::newRow("NC type") << "TfrmCadCliNConfAnulaAlerta" << 1 << true;
        QTest::newRow("justification") << "TfrmCadCliNConfAlertaJust" << 1 << true;
        QTest::newRow("customer's alert, NC window") << "TfrmCadCliNConfAnulaAlerta" << 0 << false;
        QTest::newRow("customer's alert, justification window")
            << "TfrmCadCliNConfAlertaJust" << 0 << false;
    }
    void listasDe400Pixels() {
        QFETCH(QString, janela);
        QFETCH(int, coluna);
        QFETCH(bool, de400);
        // Without an alert for the customer the list of column 0 would be empty, and the check on
        // its count would fail before the width was measured.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (CdCli, cdTpNConf) VALUES (101, 5)"));
        auto* w = abre<TfrmCadRegraAlertaCli>(janela, 101);
        QVERIFY(w);
        w->show();
        kdv::test::assenta();
        // cells narrower than the list, so that its own width shows
        w->grdPri->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // At 250 a column is well below 400, so a list that merely follows its cell can't be
        // mistaken for one with a width of its own.
        for (int c = 0; c < w->grdPri->model()->columnCount(); ++c)
            w->grdPri->setColumnWidth(c, 250);
        w->actIncluir->trigger();
        QComboBox* lista = kdv::test::abreListaDaCelula(w->grdPri, 0, coluna);
        QVERIFY(lista);
        QVERIFY(lista->count() > 0);
        lista->showPopup();
        const int aberta = lista->view()->width();  // the list, inside the popup's frame
        kdv::test::foto(*lista->view()->window(),
                        QStringLiteral("lista_") + QString::number(coluna) + janela);
        lista->hidePopup();
        // The wide lists must measure exactly 400. The other may lose a few pixels of its 250 to
        // the popup's frame, hence a range instead of one number.
        if (de400)
            QCOMPARE(aberta, 400);
        else
            QVERIFY2(aberta > 200 && aberta <= 250, qPrintable(QString::number(aberta)));
        confereCaixas();
    }

    // Whole rows: an alert of the customer changed to another type (inclusion and its operator
    // kept), a new one stamped on both sides; the other customer's row untouched.
    void alertaGravadoInteiro() {
        // Customer 102's row has NULL for the change and its operator, so an update that reached
        // too far would replace its two "~".
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CliGeraNConfAlerta (CdCli, cdTpNConf, dtIncl, dtAlter, CdOpIncl, "
            "CdOpAlter) VALUES (101, 5, '2020-01-02 03:04:05', '2020-02-03 04:05:06', 1, 2), "
            "(102, 5, '2020-01-02 03:04:05', NULL, 1, NULL)"));
        const auto k = kdv::test::rows::CliGeraNConfAlerta;
        const QString outro = QStringLiteral("102|5|2020-01-02 03:04:05.000|~|1|~");
        auto* w = abre<TfrmCadCliNConfAlerta>(QStringLiteral("TfrmCadCliNConfAlerta"), 101);
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("6")));
        salva(w, kConfirmaAlteracao);
        // The inclusion keeps its date and operator 1, while the change gets the present time and
        // operator 7; the two operator columns must not be exchanged.
        const QString alterada = QStringLiteral("101|6|2020-01-02 03:04:05.000|agora|1|7");
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*amb_->db, k), (QStringList{alterada, outro}));
        // Type 5 is free again for customer 101, because the save above turned that alert into
        // type 6.
        w->actIncluir->trigger();
        QVERIFY(digita(w, 1, QStringLiteral("cdTpNConf"), QStringLiteral("5")));
        salva(w);
        confereCaixas();
        // A new alert carries the same operator and moment on both sides, inclusion and change.
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*amb_->db, k),
                         (QStringList{alterada, outro, QStringLiteral("101|5|agora|agora|7|7")}));
    }

    // Runs the same steps for both link windows. antes and depois are codes seeded in init: NC
    // types 160 and 161, justifications 1 and 2.
    void vinculoAoAlertaGravadoInteiro_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");  // what the row links the alert to
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::newRow("NC type") << "TfrmCadCliNConfAnulaAlerta"
                                 << "CliNConfAnulaAlerta"
                                 << "cdTpNConf"
                                 << "160"
                                 << "161";
        QTest::newRow("justification") << "TfrmCadCliNConfAlertaJust"
                                       << "CliGeraNConfAlertaJust"
                                       << "cdJustificaNConfAlerta"
                                       << "1"
                                       << "2";
    }
    // Whole rows: a link moved to another alert of the customer and to another NC type or
    // justification (inclusion and its operator kept), a new one stamped on both sides; the
    // other customer's link untouched.
    void vinculoAoAlertaGravadoInteiro() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        auto& db = *amb_->db;
        db.exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES (101, "
                           "5), (101, 6), (102, 5)"));
        // The alerts' keys are given by the database, so the links are built from a lookup by
        // customer and type instead of fixed numbers.
        const auto alerta = [&](int cli, int tipo) {
            return db
                .value(QStringLiteral("SELECT cdCliGeraNConfAlerta FROM CliGeraNConfAlerta "
                                      "WHERE cdCli = %1 AND cdTpNConf = %2")
                           .arg(cli)
                           .arg(tipo))
                .toString();
        };
        // %4 is used twice: both customers' links start with the same type or justification and
        // differ in the alert. An update that searched by that column alone would also hit
        // customer 102's link.
        db.exec(QStringLiteral("INSERT INTO %1 (cdCliGeraNConfAlerta, %2, dtIncl, dtAlter, "
                               "cdOpIncl, cdOpAlter) VALUES (%3, %4, '2020-01-02 03:04:05', "
                               "'2020-02-03 04:05:06', 1, 2), (%5, %4, '2020-01-02 03:04:05', "
                               "NULL, 1, NULL)")
                    .arg(tabela, campo, alerta(101, 5), antes, alerta(102, 5)));
        const auto k = tabela == QLatin1String("CliNConfAnulaAlerta")
                           ? kdv::test::rows::CliNConfAnulaAlerta
                           : kdv::test::rows::CliGeraNConfAlertaJust;
        const QString outro =
            QStringLiteral("%1|%2|2020-01-02 03:04:05.000|~|1|~").arg(alerta(102, 5), antes);
        auto* w = abre(classe, 101);
        // Both halves of the link change, first the alert and then its type or justification,
        // before a single save.
        QVERIFY(digita(w, 0, QStringLiteral("cdCliGeraNConfAlerta"), alerta(101, 6)));
        QVERIFY(digita(w, 0, campo, depois));
        salva(w, kConfirmaAlteracao);
        const QString alterada =
            QStringLiteral("%1|%2|2020-01-02 03:04:05.000|agora|1|7").arg(alerta(101, 6), depois);
        KDV_COMPARE_ROWS(k, kdv::test::readRows(db, k), (QStringList{alterada, outro}));
        w->pbMais->click();
        // Read after the add button, when the dataset stands on the new row.
        const int nova = w->QueryPri->recNo() - 1;
        // The combination of alert 5 and antes was given up by the first row, so it can be linked
        // again without being a duplicate.
        QVERIFY(digita(w, nova, QStringLiteral("cdCliGeraNConfAlerta"), alerta(101, 5)));
        QVERIFY(digita(w, nova, campo, antes));
        salva(w);
        confereCaixas();
        KDV_COMPARE_ROWS(
            k, kdv::test::readRows(db, k),
            (QStringList{alterada, outro,
                         QStringLiteral("%1|%2|agora|agora|7|7").arg(alerta(101, 5), antes)}));
    }

    // The answer travels as an int and is turned back into a MsgButton in the slot; linhas is how
    // many rows remain after it.
    void alertaExcluiComPergunta_data() {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("linhas");
        QTest::newRow("yes") << int(MsgButton::Yes) << 0;
        QTest::newRow("no") << int(MsgButton::No) << 1;
    }
    void alertaExcluiComPergunta() {
        QFETCH(int, resposta);
        QFETCH(int, linhas);
        amb_->db->exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES "
                           "(101, 5)"));
        auto* w = abre<TfrmCadCliNConfAlerta>(QStringLiteral("TfrmCadCliNConfAlerta"), 101);
        QCOMPARE(w->QueryPri->rowCount(), 1);  // no new row
        QCOMPARE(w->actExcluir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        // The question belongs to the removal itself, unlike the frame's "-" button, which asks
        // nothing and leaves the confirmation to the save.
        amb_->caixas->answer(MsgButton(resposta),
                             QStringLiteral("Confirma excluão do alerta selecionado do cliente??"));
        w->actExcluir->trigger();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(w->QueryPri->rowCount(), linhas);
    }

    void alertaIncluido() {
        auto* w = abre<TfrmCadCliNConfAlerta>(QStringLiteral("TfrmCadCliNConfAlerta"), 101);
        // The alert windows start without an empty row, so the action has to add one before row 0
        // can be typed.
        w->actIncluir->trigger();
        QVERIFY(digita(w, 0, QStringLiteral("cdTpNConf"), QStringLiteral("6")));
        salva(w);
        confereCaixas();
        // The stamps are checked too: rows without dtIncl would be left out, and both operator
        // columns must hold 7.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdCli, cdTpNConf, CdOpIncl, CdOpAlter FROM "
                                               "CliGeraNConfAlerta WHERE dtIncl IS NOT NULL")),
                 (QList<QVariantList>{{101, 6, 7, 7}}));
        // Read back with the key the database gave it.
        QVERIFY(!w->QueryPri->fieldByName(QStringLiteral("cdCliGeraNConfAlerta")).isNull());
    }

    // Both link windows refuse a row missing the alert or its NC type / justification, each
    // with its own text, and write nothing; with both chosen the row is written.
    void vinculoExigeEscolhas_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");  // the NC type or the justification
        QTest::addColumn<QString>("alerta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString semAlerta =
            QStringLiteral("Você deve escolher um Alerta vinculado ao cliente.");
        // Yields three cases for each window, six in all: no alert, alert without its partner, and
        // both. An empty mensagem marks the case that must be written.
        for (const auto& [nome, classe, tabela, campo, valor, falta] :
             {std::tuple{"NC", "TfrmCadCliNConfAnulaAlerta", "CliNConfAnulaAlerta", "cdTpNConf",
                         "160", "Você deve escolher uma Não Conformidade para vincular ao Alerta."},
              std::tuple{"justification", "TfrmCadCliNConfAlertaJust", "CliGeraNConfAlertaJust",
                         "cdJustificaNConfAlerta", "1",
                         "Você deve escolher uma Justificativa para vincular ao Alerta."}}) {
            QTest::addRow("%s: no alert", nome)
                << classe << tabela << campo << "" << valor << semAlerta;
            // The "A" is a mark for "choose the alert"; the slot replaces it with the key the
            // database gave.
            QTest::addRow("%s: alert only", nome) << classe << tabela << campo << "A"
                                                  << "" << QString::fromUtf8(falta);
            QTest::addRow("%s: both", nome) << classe << tabela << campo << "A" << valor << "";
        }
    }
    void vinculoExigeEscolhas() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(QString, alerta);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        amb_->db->exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES "
                           "(101, 5)"));
        const QString cdAlerta = amb_->db
                                     ->value(QStringLiteral("SELECT cdCliGeraNConfAlerta FROM "
                                                            "CliGeraNConfAlerta"))
                                     .toString();
        auto* w = abre(classe, 101);
        w->pbMais->click();
        const int linha = w->QueryPri->recNo() - 1;
        // The halves to be left out are skipped and not typed as blanks, so the cells stay as the
        // new row brought them.
        if (!alerta.isEmpty())
            QVERIFY(digita(w, linha, QStringLiteral("cdCliGeraNConfAlerta"), cdAlerta));
        if (!valor.isEmpty())
            QVERIFY(digita(w, linha, campo, valor));
        // The checks come after the confirmation, so the Yes is queued in the refused cases as
        // well, ahead of the message.
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        if (!mensagem.isEmpty())
            amb_->caixas->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)),
                 mensagem.isEmpty() ? 1 : 0);
        // The refused row stays in Insert, so the missing half can be added.
        if (!mensagem.isEmpty())
            QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
    }

    // The NC types that cancel an alert drop down under "Classe NC" and "Tipo Não Conformidade",
    // by class; the cell shows the type's description.
    void anulaTiposEmDuasColunas() {
        // 170 repeats the name ATRASO under class 200, so the class column is needed to tell it
        // from 160. 171 has a name of blanks and 172 lies above the last class; neither may be
        // listed.
        amb_->db->exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
                           "(170, 'ATRASO', 200), (171, '  ', 110), (172, 'FORA', 201)"));
        auto* w =
            abre<TfrmCadCliNConfAnulaAlerta>(QStringLiteral("TfrmCadCliNConfAnulaAlerta"), 101);
        w->actIncluir->trigger();
        QComboBox* lista = kdv::test::abreListaDaCelula(w->grdPri, 0, 1);
        QVERIFY(lista);
        const QStringList linhas = kdv::test::linhasDaLista(lista);
        // The header comes first, then the rows by class: 120, 150, 200.
        QCOMPARE(linhas, (QStringList{"Classe NC | Tipo Não Conformidade", "120 | AVARIA",
                                      "150 | ATRASO", "200 | ATRASO"}));
        lista->showPopup();
        kdv::test::foto(*lista->view()->window(), QStringLiteral("anula_tipos"));
        lista->hidePopup();
        // Item 2, not counting the header, is the ATRASO of class 200, so the stored code must be
        // 170 and not the 160 of the same name.
        kdv::test::escolheNaLista(w->grdPri, lista, 2);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdTpNConf")).value().toInt(), 170);
        QCOMPARE(w->grdPri->model()->index(0, 1).data().toString(), QStringLiteral("ATRASO"));
        confereCaixas();
    }

    // The NC-type drop-downs offer classes 100 to 200 only, the alerts' class 0 only (named).
    void tiposPorClasse_data() {
        // oferecidos must all be in the list and fora must all be absent; types from init may
        // appear beside them.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("oferecidos");
        QTest::addColumn<QStringList>("fora");
        const QStringList cemADuzentos{"PISO", "TETO"};
        const QStringList foraDaFaixa{"ABAIXO", "ACIMA", "ZERO", "UM"};
        QTest::newRow("e-mails per NC type")
            << "TfrmCadTpNConfCli" << 0 << cemADuzentos << foraDaFaixa;
        QTest::newRow("cancelling NCs")
            << "TfrmCadCliNConfAnulaAlerta" << 1 << cemADuzentos << foraDaFaixa;
        // Class 0 alone is offered here, so the neighbours on both sides of the other range and
        // class 1 are all expected to be missing.
        QTest::newRow("alerts") << "TfrmCadCliNConfAlerta" << 0 << QStringList{"ZERO"}
                                << QStringList{"ABAIXO", "PISO", "TETO", "ACIMA", "UM"};
    }
    void tiposPorClasse() {
        QFETCH(QString, classe);
        QFETCH(int, coluna);
        QFETCH(QStringList, oferecidos);
        QFETCH(QStringList, fora);
        // One type on each side of each edge: 99 and 100, 200 and 201, 0 and 1. The names say
        // where they stand and are searched for in the list.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (180, "
            "'ABAIXO', 99), (181, 'PISO', 100), (182, 'TETO', 200), (183, 'ACIMA', 201), (184, "
            "'ZERO', 0), (185, 'UM', 1)"));
        auto* w = abre(classe, 101);
        // The alert windows add a row by their action, the e-mail window by the add button. The
        // cast yields null for a window that isn't an alert one, and so picks the way.
        if (auto* regra = qobject_cast<TfrmCadRegraAlertaCli*>(w))
            regra->actIncluir->trigger();
        else
            w->pbMais->click();
        QComboBox* lista =
            kdv::test::abreListaDaCelula(w->grdPri, w->QueryPri->recNo() - 1, coluna);
        QVERIFY(lista);
        // The names are looked for as parts of one joined text, so a seeded name must not occur
        // inside a header or another type's name.
        const QString linhas = kdv::test::linhasDaLista(lista).join(QLatin1Char('/'));
        for (const QString& nome : oferecidos)
            QVERIFY2(linhas.contains(nome), qPrintable(linhas));
        for (const QString& nome : fora)
            QVERIFY2(!linhas.contains(nome), qPrintable(linhas));
        confereCaixas();
    }

    // Each justification keeps the alert picked on its own row.
    void justificativaMantemAlerta() {
        // Two alerts are needed, so that a value spilling from one row into the other would be
        // visible.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES "
                           "(101, 5), (101, 6)"));
        const auto alerta = [this](int tipo) {
            return amb_->db
                ->value(QStringLiteral("SELECT cdCliGeraNConfAlerta FROM "
                                       "CliGeraNConfAlerta WHERE cdTpNConf = %1")
                            .arg(tipo))
                .toInt();
        };
        auto* w = abre<TfrmCadCliNConfAlertaJust>(QStringLiteral("TfrmCadCliNConfAlertaJust"), 101);
        w->actIncluir->trigger();
        QVERIFY(digita(w, 0, QStringLiteral("cdCliGeraNConfAlerta"), QString::number(alerta(6))));
        QVERIFY(digita(w, 0, QStringLiteral("cdJustificaNConfAlerta"), QStringLiteral("1")));
        w->actIncluir->trigger();
        QVERIFY(digita(w, 1, QStringLiteral("cdCliGeraNConfAlerta"), QString::number(alerta(5))));
        QVERIFY(digita(w, 1, QStringLiteral("cdJustificaNConfAlerta"), QStringLiteral("2")));
        // Back on the first row: its alert stays its own.
        QVERIFY(digita(w, 0, QStringLiteral("cdJustificaNConfAlerta"), QStringLiteral("2")));
        // Nothing is stored yet, but the current row is a finished one being edited again, so the
        // question is the ALTERAÇÃO one.
        salva(w, kConfirmaAlteracao);
        confereCaixas();
        // Both justifications end as 2, so only the alert tells the rows apart: one for type 5 and
        // one for type 6.
        QCOMPARE(amb_->db->rows(QStringLiteral("SELECT cdCliGeraNConfAlerta, "
                                               "cdJustificaNConfAlerta, CdOpIncl FROM "
                                               "CliGeraNConfAlertaJust ORDER BY "
                                               "cdCliGeraNConfAlerta")),
                 (QList<QVariantList>{{alerta(5), 2, 7}, {alerta(6), 2, 7}}));
    }

    // Without a given customer, choosing one brings its alerts to the drop-down.
    void alertasDoClienteEscolhido() {
        amb_->db->exec(
            QStringLiteral("INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES "
                           "(102, 6)"));
        auto* w = abre<TfrmCadCliNConfAlertaJust>(QStringLiteral("TfrmCadCliNConfAlertaJust"), 0);
        QVERIFY(!w->pbMais->isEnabled());
        // With no customer the list has nothing to offer, though the table already holds an alert
        // of customer 102.
        QCOMPARE(w->lista()->escolha(QStringLiteral("Alertas"))->rowCount(), 0);
        w->dfCNPJ->setFocus();
        QTest::keyClicks(w->dfCNPJ, QStringLiteral("22333444000190"));
        emit w->dfCNPJ->editingFinished();
        kdv::test::assenta();
        // The choice of the customer has to read the list again; otherwise the add button would be
        // enabled over an empty drop-down.
        QCOMPARE(w->lista()->escolha(QStringLiteral("Alertas"))->rowCount(), 1);
        QVERIFY(w->pbMais->isEnabled());
    }

    // --- the wheel
    // ----------------------------------------------------------------------------------

    // A fixed drop-down's item with a quote in its text or key reads back as written.
    void listaFixaComAspas() {
        // a list's codes are all texts or all numbers
        const auto textos = kdv::customers::listaFixa(
            QStringLiteral("X"), {{QStringLiteral("D'A"), QStringLiteral("CAIXA D'ÁGUA")},
                                  {QStringLiteral("S"), QStringLiteral("SEM ASPAS")}});
        // The list is turned into a SQL statement, so a quote in an item has to be escaped there.
        // Running the statement proves it: an unescaped one would break it or cut the text short.
        const auto linhas = amb_->db->rows(textos.sql);
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0][0].toString(), QStringLiteral("D'A"));
        QCOMPARE(linhas[0][1].toString(), QStringLiteral("CAIXA D'ÁGUA"));
        QCOMPARE(linhas[1][0].toString(), QStringLiteral("S"));
        QCOMPARE(linhas[1][1].toString(), QStringLiteral("SEM ASPAS"));
        // Numeric codes take another way through the statement than texts, while the descriptions
        // still need their quotes escaped.
        const auto numeros = kdv::customers::listaFixa(
            QStringLiteral("Y"),
            {{2, QStringLiteral("SEM ASPAS")}, {3, QStringLiteral("O'BRIEN")}});
        const auto linhasNumeros = amb_->db->rows(numeros.sql);
        QCOMPARE(linhasNumeros.size(), 2);
        QCOMPARE(linhasNumeros[0][0].toInt(), 2);
        QVERIFY(linhasNumeros[0][0].typeId() != QMetaType::QString);  // the code unquoted
        QCOMPARE(linhasNumeros[0][1].toString(), QStringLiteral("SEM ASPAS"));
        QCOMPARE(linhasNumeros[1][0].toInt(), 3);
        QCOMPARE(linhasNumeros[1][1].toString(), QStringLiteral("O'BRIEN"));
    }

    void rodaSoNaGrade() {
        // Three stored rows leave room to move down and back up without meeting the end of the
        // grid.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO GestorFrota (cdGestor, CdCli, dsEmail) VALUES (1, 101, 'a@x'), "
            "(2, 101, 'b@x'), (3, 101, 'c@x')"));
        auto* w = abre(QStringLiteral("TfrmCadGerFrota"), 101);
        // Removes the empty row the window starts with, so the wheel moves over stored rows and
        // leaves no insertion behind.
        w->QueryPri->cancel();
        w->QueryPri->first();
        w->grdPri->setCurrentIndex(w->grdPri->model()->index(0, 0));
        // Sends a wheel event straight to the widget. A giro of 120 is one notch in Qt's units,
        // negative towards the user, and the pixel delta is left empty.
        const auto roda = [](QWidget* alvo, int giro) {
            QWheelEvent e(QPointF(5, 5), alvo->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, giro), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(alvo, &e);
        };
        // One notch must move exactly one row, and the opposite notch must bring the grid back.
        roda(w->grdPri->viewport(), -120);
        QCOMPARE(w->grdPri->currentIndex().row(), 1);
        roda(w->grdPri->viewport(), 120);
        QCOMPARE(w->grdPri->currentIndex().row(), 0);
        // A list elsewhere in the application turns with its own wheel, not by arrow keys.
        QListWidget lista;
        lista.addItems({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")});
        lista.setCurrentRow(0);
        // Given the focus so that arrow keys, had the wheel been turned into them here too, would
        // reach this list and move its row to 1.
        lista.setFocus();
        roda(lista.viewport(), -120);
        QCOMPARE(lista.currentRow(), 0);
        // The grid must not react to a wheel turned over another widget.
        QCOMPARE(w->grdPri->currentIndex().row(), 0);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestSubCadastros)
#include "tst_subcadastros.moc"
