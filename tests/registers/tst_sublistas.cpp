// The registers' child lists through their panels on the demo installation: the seven lists'
// add and remove, keys, numbers, stamps, order of writing, Cancel and a failing list; then the
// rules of single lists (duplicate accessory, vehicle-type change, sensor groups, customer
// links, the person-link guard, the references' area codes and phone pair, the e-mail exit).

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Forms.h"
#include "registers/UCadPFis.h"
#include "registers/UCadVeic.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/DigitaCelula.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using forms::SubCadastro;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// The two CPFs pick opposite paths through the person register: the first opens person 10 with its
// saved lists, the second belongs to nobody, so chaveDoNovoRegistro can save under the inclusion
// question.
const QString kCpfPessoa10 = QStringLiteral("13579246828");
const QString kCpfLivre = QStringLiteral("11144477735");
// The plate of vehicle 1. The tests rely on its demo rows: accessories 3 and 19, a principal
// tracker, and links to customers 101 (F) and 102 (A).
const QString kPlaca1 = QStringLiteral("ABC1D23");
// A save asks the first question when the main row already exists and the second when it is new.
// salva() scripts the first by default, and chaveDoNovoRegistro passes the second.
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kDesejaCancelar = QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?");

// Reads the first value of a query as an int. Most callers pass a COUNT(*), but any single numeric
// column works too, as when chaveDoNovoRegistro reads cdRefPes with it.
int contagem(const QString& sql, const QVariantMap& p = {}) {
    return test::PessoaFixture::valor(sql, p).toInt();
}

// Searches the whole widget tree of the window for the panel whose description carries that name,
// compared case-sensitively. The result is nullptr when the register has no such list, and most
// callers use it without a check, so the names in the tables below must match the descriptions
// exactly.
SubCadastro* lista(QWidget* janela, const QString& nome) {
    for (SubCadastro* s : janela->findChildren<SubCadastro*>())
        if (s->descricao().nome == nome)
            return s;
    return nullptr;
}

// The operator edits a cell of the list's grid (a choice column takes the chosen key).
bool celula(SubCadastro* l, int coluna, const QVariant& valor, int linha = -1) {
    QAbstractItemModel* m = l->grade()->model();
    // recNo() counts from 1 and model rows from 0, hence the minus one. A negative linha means the
    // dataset's current row, so after adiciona() or escolheLinha() no row needs to be passed. The
    // result is that of setData(), which is false when the list refuses the value.
    const int r = linha >= 0 ? linha : l->dados()->recNo() - 1;
    return m->setData(m->index(r, coluna), valor, Qt::EditRole);
}

// The operator clicks a button of a list's panel: the focus goes to it first.
void clica(QPushButton* botao) {
    // click() by itself does not move the keyboard focus. Without this line, anything the form
    // does when a field or cell is left would not run before the button's action.
    botao->setFocus();
    botao->click();
}
void adiciona(SubCadastro* l) {
    clica(l->pbAdiciona());
}
// Acts on the list's current row, so a caller that wants a given row removed must move the dataset
// there first, with first() or escolheLinha().
void remove(SubCadastro* l) {
    clica(l->pbRemove());
}
// The operator clicks the row of the list holding that value.
bool escolheLinha(SubCadastro* l, const QString& campo, const QVariant& valor) {
    // The focus goes to the grid first, as it would with a mouse click, and then the dataset moves
    // to the row. False means that no row holds the value and the test must not go on to edit.
    l->grade()->setFocus();
    return l->dados()->locate({campo}, {valor});
}

// What a test types into a new row of each list, and how the row is found once written.
struct Caso {
    // Matches the panel's descricao().nome as well as the entry in linhasInteiras(), and serves as
    // the data row's name in the test output.
    const char* nome;
    // Chooses the register: true opens vehicle 1, false person 10. Tests that touch all the lists
    // of one register also filter by it.
    bool veiculo;
    const char* tabela;
    const char* chavePai;
    // VeicSensor holds both sensors and actuators, so their two cases split it by tpAcesSeg. The
    // other tables belong wholly to one list and use a condition that is true for any row.
    const char* daLista;      // the table's rows that are the list's
    // Value i goes to grid column i, so the order must follow the grid's columns. For Sensor, {1,
    // 5, 1, 0} becomes sensor 1, door 5, on value 1 and off value 0.
    QList<QVariant> valores;  // by column
    // Must match no row of the parent before the save and exactly one after it: novas() expects 0
    // after a Cancel or a failed save, and listas() expects 1 after a good one.
    const char* novaLinha;    // condition of the new row, besides its parent key
    const char* numero;       // running-number column, nullptr: none
    // The number expected in listas(), where the first saved row has been deleted before the new
    // one is added. It is not read when numero is nullptr.
    int numeroEsperado;
    QStringList carimbados;  // set on the new row
    QStringList vazios;      // left NULL on the new row
};

// The table that drives most tests. Data rows carry an index into it, so adding a case here adds
// it to every test that uses listas_data(), and it then also needs an entry in linhasInteiras().
const QList<Caso>& casos() {
    // Built once, on the first call, and kept for the whole run, which is why the tests may hold
    // references to its elements.
    static const QList<Caso> c{
        {"AcessVeic",
         true,
         "AcessVeic",
         "cdVeic",
         "1 = 1",
         {6},
         "cdTpAcess = 6",
         nullptr,
         0,
         {"dtIncl", "dtAlter", "CdOp"},
         {}},
        {"Sensor",
         true,
         "VeicSensor",
         "cdVeic",
         "tpAcesSeg = 'SENSOR'",
         {1, 5, 1, 0},
         "tpAcesSeg = 'SENSOR' AND cdAcesSeg = 1 AND nrPorta = 5",
         nullptr,
         0,
         {},
         {"dtIncl", "dtAlter", "CdOp"}},
        {"Atuador",
         true,
         "VeicSensor",
         "cdVeic",
         "tpAcesSeg = 'ATUADOR'",
         {2, 6, 1, 0},
         "tpAcesSeg = 'ATUADOR' AND cdAcesSeg = 2 AND nrPorta = 6",
         nullptr,
         0,
         {},
         {"dtIncl", "dtAlter", "CdOp"}},
        {"VeicCli",
         true,
         "VeicCli",
         "cdVeic",
         "1 = 1",
         {103, QStringLiteral("T")},
         "cdCli = 103 AND flVinculo = 'T'",
         nullptr,
         0,
         {"dtIncl", "CdOpIncl"},
         {"dtAlter"}},
        {"RefPes",
         false,
         "RefPes",
         "CdPFJ",
         "1 = 1",
         {QStringLiteral("JOAO DA SILVA"), 5},
         "dsNome = 'JOAO DA SILVA' AND cdTipoRelac = 5",
         "cdRefPes",
         3,  // after the 2 left
         {"dtIncl", "dtAlter", "CdOp"},
         {}},
        {"ContaBanco",
         false,
         "ContaBanco",
         "CdPFJ",
         "1 = 1",
         {QStringLiteral("237"), QStringLiteral("0001"), QStringLiteral("55555")},
         "nrBanco = '237' AND nrCC = '55555'",
         "cdContaBanco",
         1,
         {},  // none left
         {"dtIncl", "dtAlter", "CdOp"}},
        {"PFCli",
         false,
         "PFCli",
         "cdpfj",
         "1 = 1",
         {103, QStringLiteral("T")},
         "CdCli = 103 AND flVinculo = 'T'",
         nullptr,
         0,
         {"dtIncl", "CdOp"},
         {}},
    };
    return c;
}

// Each list's rows as a whole, and the new row of its case as the list writes it.
struct LinhaInteira {
    // The key to the case: linhaInteira() compares it with Caso::nome.
    const char* nome;
    const test::RowKind* kind;
    // The row's columns in the order of its RowKind, joined by bars. "~" stands for NULL and
    // "agora" for a time stamp given by the save.
    const char* novaLinha;
};

// Rows expected when nothing was deleted first. "1|SENSOR|1|5|1|0|~|~|~" reads as vehicle 1, the
// kind, the four typed values and three stamps left NULL. Account number 2 here against 1 in
// casos() is no contradiction: account 1 is still there in linhaNovaInteira, while listas()
// deletes it before adding.
const QList<LinhaInteira>& linhasInteiras() {
    static const QList<LinhaInteira> l{
        {"AcessVeic", &test::rows::AcessVeic, "1|6|~|agora|1|agora"},
        {"Sensor", &test::rows::VeicSensor, "1|SENSOR|1|5|1|0|~|~|~"},
        {"Atuador", &test::rows::VeicSensor, "1|ATUADOR|2|6|1|0|~|~|~"},
        {"VeicCli", &test::rows::VeicCli, "1|103|agora|1|~|~|~|T|~|~"},
        {"RefPes", &test::rows::RefPes,
         "10|3|JOAO DA SILVA|5|~|~|~|~|~|~|~|~|~|~|~|~|~|1|agora|agora"},
        {"ContaBanco", &test::rows::ContaBanco, "10|2|237|0001|55555|~|~|~|~"},
        // The save gives the new link its person's key as a change of the posted row.
        {"PFCli", &test::rows::PFCli, "10|103|T|1|agora|agora|~|~"},
    };
    return l;
}

// Finds the whole-row entry of a case by name. The names are char pointers, so they are compared
// by content with qstrcmp; == would compare addresses.
const LinhaInteira& linhaInteira(const Caso& c) {
    for (const LinhaInteira& l : linhasInteiras())
        if (qstrcmp(l.nome, c.nome) == 0)
            return l;
    // Ends the run at once, so a case added to casos() without its whole row shows up immediately
    // instead of being compared with nothing.
    qFatal("no whole row for %s", c.nome);
}

// The rows of the list's parent, their stamps and operator first set to other values than a
// save gives, so that a stamp written or carried shows.
void carimbosAntigos(const Caso& c, int pai) {
    // VeicCli is the one table of the cases whose operator column is named CdOpIncl; the others
    // use CdOp.
    const QString operador = QLatin1String(c.tabela) == QLatin1String("VeicCli")
                                 ? QStringLiteral("CdOpIncl")
                                 : QStringLiteral("CdOp");
    // Operator 7 differs from operator 1, under which the tests save, and the stamps lie well in
    // the past. A column that still shows them was left alone; one that shows 1 or the present
    // time was written. The first arg() call fills %1 to %3 together and the second fills the
    // remaining %4 with the parent's key.
    test::PessoaFixture::executa(
        QStringLiteral("UPDATE %1 SET dtIncl = :i, dtAlter = :a, %2 = 7 WHERE %3 = %4")
            .arg(QLatin1String(c.tabela), operador, QLatin1String(c.chavePai))
            .arg(pai),
        {{"i", QDateTime(QDate(2020, 1, 2), QTime(8, 0))},
         {"a", QDateTime(QDate(2020, 1, 3), QTime(9, 0))}});
    // A reference with a phone but no area code would take its city's when shown.
    test::PessoaFixture::executa(QStringLiteral(
        "UPDATE RefPes SET nrDDD1 = '11' WHERE nrDDD1 IS NULL AND nrFone1 IS NOT NULL"));
}

}  // namespace

// The common path of these tests is: open a register by plate or CPF, find a list's panel, change
// it as an operator would, script the answers to the boxes, save or cancel, then check the boxes
// shown, the form's own rows and the tables. The expected counts and numbers rest on the demo
// rows, so every data row has to start from the same database contents.
class TestSubListas : public test::PessoaFixture {
    Q_OBJECT

    TfrmCadVeic* abrePorPlaca(const QString& placa) {
        // Opens the vehicle register and enters a plate. Leaving the plate box is what looks the
        // vehicle up, so sai() has to follow digita(). A plate nobody has leaves the form on a new
        // vehicle, which chaveDoNovoRegistro and saidaDoEmail make use of.
        auto* w = forms::Forms::create<TfrmCadVeic>(nullptr);
        w->setProperty("CodModulo", 20);
        w->Inicializa();
        assenta();
        digita(w->dfPlaca, placa);
        sai(w->dfPlaca);
        return w;
    }
    // Vehicle 1 or person 10, whose lists the table's rows extend.
    QWidget* abreDoCaso(const Caso& c) {
        if (c.veiculo)
            return abrePorPlaca(kPlaca1);
        return abrePorCPF(kCpfPessoa10);
    }
    // The key of the record abreDoCaso() opens. The two must change together, or the counts would
    // be taken from another parent's rows.
    static int pai(const Caso& c) { return c.veiculo ? 1 : 10; }
    // Counts in the table and not in the form, so the result shows what has really been written,
    // while dados()->rowCount() also includes pending rows and leaves out pending removals.
    int linhasDoPai(const Caso& c) {
        return contagem(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = %4")
                .arg(QLatin1String(c.tabela), QLatin1String(c.daLista), QLatin1String(c.chavePai))
                .arg(pai(c)));
    }
    // Counts the parent's written rows that match the case's new row: 0 as long as nothing has
    // been saved.
    int novas(const Caso& c) {
        return contagem(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = %4")
                .arg(QLatin1String(c.tabela), QLatin1String(c.novaLinha), QLatin1String(c.chavePai))
                .arg(pai(c)));
    }
    // "+" and the new row's cells.
    static void preenche(SubCadastro* l, const Caso& c) {
        // The "+" leaves the new row current, so the cells below are set without a row number. The
        // QVERIFY2 in the loop returns from this helper alone: the test is marked as failed, but
        // its caller carries on.
        adiciona(l);
        for (int i = 0; i < c.valores.size(); ++i)
            QVERIFY2(celula(l, i, c.valores[i]), c.nome);
        // Posts the row being edited, so that it counts as a pending change of the list before
        // anything else happens.
        l->dados()->checkBrowseMode();
    }
    // Scripts the answer before the click, because the question is asked while the click is still
    // being handled. Tests whose save should be stopped before the question click pbSalva
    // themselves instead.
    void salva(QWidget* w, const QString& pergunta = kAlteracao) {
        caixas_->answer(MsgButton::Yes, pergunta);
        w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->click();
        assenta();
    }

private slots:
    // Qt Test runs init() before and cleanup() after each data row as well as each plain test, so
    // no row sees the windows or scripted answers of the one before.
    void init() { inicia(); }
    void cleanup() { termina(); }

    // Qt Test pairs a slot named X_data with the test X. The column carries the index in casos()
    // and not the case itself, which would need to be registered as a meta type.
    void listas_data() {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i)
            QTest::newRow(casos()[i].nome) << i;
    }

    // "-" drops a new row and deletes a saved one; "+" and the cells make a row that is written
    // with the main row's key, its number and its stamps.
    void listas() {
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        QWidget* w = abreDoCaso(c);
        SubCadastro* l = lista(w, QLatin1String(c.nome));
        QVERIFY(l);
        const int antes = linhasDoPai(c);
        // The test deletes a saved row further down, so a parent without rows would make it
        // meaningless.
        QVERIFY(antes > 0);
        QCOMPARE(l->dados()->rowCount(), antes);

        adiciona(l);
        QCOMPARE(l->dados()->rowCount(), antes + 1);
        // The new row stands last, and the cursor waits in its first cell. With two accessories
        // saved, the new one is row 2 counted from 0.
        QCOMPARE(l->grade()->currentIndex().row(), antes);
        QCOMPARE(l->grade()->currentIndex().column(), 0);
        remove(l);  // the new row
        QCOMPARE(l->dados()->rowCount(), antes);
        // Removing the new row leaves the current position to the list, so the cursor is set
        // explicitly on a saved row before the second removal.
        l->grade()->setFocus();
        l->dados()->first();
        remove(l);  // the first saved row
        QCOMPARE(l->dados()->rowCount(), antes - 1);
        preenche(l, c);
        salva(w);
        confereCaixas();

        // One row deleted and one inserted leave the count as it was. For the accessories, 3 goes
        // and 6 comes, leaving 19 and 6.
        QCOMPARE(linhasDoPai(c), antes);
        const QString onde =
            QStringLiteral(" FROM %1 WHERE %2 AND %3 = %4")
                .arg(QLatin1String(c.tabela), QLatin1String(c.novaLinha), QLatin1String(c.chavePai))
                .arg(pai(c));
        // Exactly one match, so the single values read below with the same condition can come from
        // no other row.
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*)") + onde), 1);
        // The new number follows the highest one left, not the count of rows. With reference 1
        // deleted, reference 2 remains and the new one is 3; with the only account deleted, the
        // new account is 1.
        if (c.numero)
            QCOMPARE(valor(QStringLiteral("SELECT %1").arg(QLatin1String(c.numero)) + onde).toInt(),
                     c.numeroEsperado);
        for (const QString& col : c.carimbados)
            QVERIFY2(!valor(QStringLiteral("SELECT ") + col + onde).isNull(), qPrintable(col));
        for (const QString& col : c.vazios)
            QVERIFY2(valor(QStringLiteral("SELECT ") + col + onde).isNull(), qPrintable(col));
        // The prefix covers both spellings of the operator column, CdOp and CdOpIncl. Time stamps
        // are tested just for being set, but the operator must be user 1.
        for (const QString& col : c.carimbados)
            if (col.startsWith(QLatin1String("CdOp")))
                QCOMPARE(valor(QStringLiteral("SELECT ") + col + onde).toInt(), 1);
        // Saved: the list is read again, nothing pending.
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->isEnabled());
        // The deleted row is gone for good and the new one is now a saved row, so the count in the
        // form agrees again with the table.
        QCOMPARE(l->dados()->rowCount(), antes);
        QVERIFY(!l->dados()->updatesPending());
    }

    void linhaNovaInteira_data() { listas_data(); }
    // A new row holds what was typed, its parent's key, its number and the stamps its list
    // sets, NULL elsewhere; the list's other rows stay as they were.
    void linhaNovaInteira() {
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        const LinhaInteira& inteira = linhaInteira(c);
        // Done before the form opens, so that the form reads the old stamps and would write them
        // back if it carried them along.
        carimbosAntigos(c, pai(c));
        const QString doPai = QStringLiteral("%1 = %2 AND %3")
                                  .arg(QLatin1String(c.chavePai))
                                  .arg(pai(c))
                                  .arg(QLatin1String(c.daLista));
        // Read after the stamps are changed and before the form opens, so any later difference
        // comes from the save.
        const QStringList antes = test::readRows(*inteira.kind, doPai);
        QWidget* w = abreDoCaso(c);
        preenche(lista(w, QLatin1String(c.nome)), c);
        salva(w);
        confereCaixas();
        // First half of the check: the rows that match the new row's condition must be exactly the
        // expected one, column by column.
        KDV_COMPARE_ROWS(*inteira.kind,
                         test::readRows(*inteira.kind, doPai + QStringLiteral(" AND ") +
                                                           QLatin1String(c.novaLinha)),
                         QStringList{QLatin1String(inteira.novaLinha)});
        // Second half: everything else in the list. NOT of a condition that comes out as NULL is
        // NULL as well in SQL, so a row whose compared columns are NULL could fall out of both
        // halves; it would then show here as missing from the earlier rows.
        KDV_COMPARE_ROWS(
            *inteira.kind,
            test::readRows(*inteira.kind, doPai + QStringLiteral(" AND NOT (") +
                                              QLatin1String(c.novaLinha) + QLatin1Char(')')),
            antes);
    }

    void linhaAlteradaInteira_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("campo");  // locates the row changed
        QTest::addColumn<QVariant>("chave");
        QTest::addColumn<QVariantList>("celulas");  // by column; invalid: left alone
        QTest::addColumn<QStringList>("mudam");     // column=text of the row once written
        // Turns a list's name into its index in casos(). The test uses the index unchecked, so
        // every name given below has to exist there; -1 is no usable value.
        const auto caso = [](const char* nome) {
            for (int i = 0; i < casos().size(); ++i)
                if (qstrcmp(casos()[i].nome, nome) == 0)
                    return i;
            return -1;
        };
        // Type 6 is free on vehicle 1, which has 3 and 19, so the change is not taken for a
        // duplicate. dtIncl is missing from the changed columns, which means that it must keep its
        // old stamp.
        QTest::newRow("AcessVeic")
            << caso("AcessVeic") << "cdTpAcess" << QVariant(3) << QVariantList{6}
            << QStringList{"cdTpAcess=6", "CdOp=1", "dtAlter=agora"};
        // No stamp is named, so the old times and operator 7 must survive the change of all four
        // cells.
        QTest::newRow("Sensor") << caso("Sensor") << "cdAcesSeg" << QVariant(3)
                                << QVariantList{1, 7, 0, 1}
                                << QStringList{"cdAcesSeg=1", "nrPorta=7", "vlLiga=0",
                                               "vlDesliga=1"};
        QTest::newRow("Atuador") << caso("Atuador") << "cdAcesSeg" << QVariant(1)
                                 << QVariantList{2, 8, 0, 1}
                                 << QStringList{"cdAcesSeg=2", "nrPorta=8", "vlLiga=0",
                                                "vlDesliga=1"};
        // The first cell is left invalid because the customer of a saved link cannot be edited. A
        // change stamps dtAlter but not the operator of inclusion, which must stay 7.
        QTest::newRow("VeicCli") << caso("VeicCli") << "cdCli" << QVariant(102)
                                 << QVariantList{QVariant(), QStringLiteral("T")}
                                 << QStringList{"flVinculo=T", "dtAlter=agora"};
        QTest::newRow("RefPes") << caso("RefPes") << "cdRefPes" << QVariant(1)
                                << QVariantList{QStringLiteral("JOAO DA SILVA"), 5}
                                << QStringList{"dsNome=JOAO DA SILVA", "cdTipoRelac=5", "CdOp=1",
                                               "dtAlter=agora"};
        QTest::newRow("ContaBanco")
            << caso("ContaBanco") << "cdContaBanco" << QVariant(1)
            << QVariantList{QStringLiteral("237"), QStringLiteral("0001"), QStringLiteral("55555")}
            << QStringList{"nrBanco=237", "nrAgencia=0001", "nrCC=55555"};
        // Customer 102 is linked to person 10 as "T", so "A" is a real change. Unlike VeicCli,
        // this list stamps the operator on a change too.
        QTest::newRow("PFCli") << caso("PFCli") << "CdCli" << QVariant(102)
                               << QVariantList{QVariant(), QStringLiteral("A")}
                               << QStringList{"flVinculo=A", "CdOp=1", "dtAlter=agora"};
    }
    // A saved row changed in its cells: the changed columns and the stamps its list sets on a
    // change are written, its inclusion time and every other column stay, and so do the other
    // rows of the list.
    void linhaAlteradaInteira() {
        QFETCH(int, caso);
        QFETCH(QString, campo);
        QFETCH(QVariant, chave);
        QFETCH(QVariantList, celulas);
        QFETCH(QStringList, mudam);
        const Caso& c = casos()[caso];
        const test::RowKind& kind = *linhaInteira(c).kind;
        carimbosAntigos(c, pai(c));
        const QString doPai = QStringLiteral("%1 = %2 AND %3")
                                  .arg(QLatin1String(c.chavePai))
                                  .arg(pai(c))
                                  .arg(QLatin1String(c.daLista));
        // The key is bound as a parameter because its type varies between lists. The same value
        // splits the list into the row to be changed and all the others.
        const db::Params daChave{{QStringLiteral("k"), chave}};
        const QStringList outras =
            test::readRows(kind, doPai + QStringLiteral(" AND %1 <> :k").arg(campo), daChave);
        const QStringList lida =
            test::readRows(kind, doPai + QStringLiteral(" AND %1 = :k").arg(campo), daChave);
        // lida.first() is used below as the basis of the expected row, so the key has to pick out
        // exactly one.
        QCOMPARE(lida.size(), 1);

        QWidget* w = abreDoCaso(c);
        SubCadastro* l = lista(w, QLatin1String(c.nome));
        QVERIFY(escolheLinha(l, campo, chave));
        // Column i takes celulas[i]. An invalid QVariant means the column is not touched at all,
        // which is different from writing NULL into it.
        for (int i = 0; i < celulas.size(); ++i)
            if (celulas[i].isValid())
                QVERIFY2(celula(l, i, celulas[i]), qPrintable(QString::number(i)));
        l->dados()->checkBrowseMode();
        salva(w);
        confereCaixas();
        QStringList depois = test::readRows(kind, doPai);
        QStringList esperadas = outras;
        // The expected row is the row as read before, with just the named columns replaced. Any
        // other column the save touches therefore shows as a difference.
        esperadas << comColunas(kind, lida.first(), mudam);
        // The changed row was appended at the end of the expected list, while the table returns it
        // in its own place, so both lists are sorted before they are compared.
        depois.sort();
        esperadas.sort();
        KDV_COMPARE_ROWS(kind, depois, esperadas);
    }

    void cancelaDescarta_data() { listas_data(); }
    // Cancel drops the new rows and the removals; nothing is written. The vehicle is read
    // again, the person register starts a new person.
    void cancelaDescarta() {
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        QWidget* w = abreDoCaso(c);
        SubCadastro* l = lista(w, QLatin1String(c.nome));
        const int antes = linhasDoPai(c);
        // Both kinds of pending change are set up at once: a saved row removed and a new row
        // added.
        remove(l);
        preenche(l, c);
        caixas_->answer(MsgButton::Yes, kDesejaCancelar);
        // pbExclui is the button captioned "Cancelar" in both registers, so with changes pending
        // it asks whether to drop them.
        w->findChild<QPushButton*>(QStringLiteral("pbExclui"))->click();
        assenta();
        confereCaixas();
        // A vehicle is read again and shows its saved rows; the person register moves on to an
        // empty new person, whose list has none.
        QCOMPARE(l->dados()->rowCount(), c.veiculo ? antes : 0);
        QVERIFY(!l->dados()->updatesPending());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->isEnabled());
        QCOMPARE(linhasDoPai(c), antes);
        QCOMPARE(novas(c), 0);
    }

    void falhaNaoGravaNada_data() { listas_data(); }
    // A list whose insert fails: neither the main row nor any other list is written, and all
    // stays pending.
    void falhaNaoGravaNada() {
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        QWidget* w = abreDoCaso(c);
        // A change in every list of the register, written before and after the failing one.
        const int auditoria = contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV"));
        // Every list of the same register gets a pending row, so a partial save would leave traces
        // whichever list fails.
        for (const Caso& outro : casos())
            if (outro.veiculo == c.veiculo)
                preenche(lista(w, QLatin1String(outro.nome)), outro);
        SubCadastro* l = lista(w, QLatin1String(c.nome));
        // The table has no column semColuna, so the server rejects this insert when its turn
        // comes. Lists written earlier in the same save have run by then: with VeicCli failing,
        // the accessories, actuators and sensors come before it, and their absence afterwards
        // shows that they were rolled back.
        l->dados()->updateStatements().setInsertSql(
            QStringLiteral("INSERT INTO %1 (semColuna) VALUES (1)").arg(QLatin1String(c.tabela)));
        caixas_->answer(MsgButton::Yes, kAlteracao);
        // No text is given, because the wording of a database error comes from the server.
        caixas_->answer(MsgButton::Ok);  // the database error
        w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->click();
        assenta();
        confereCaixas();
        for (const Caso& outro : casos())
            if (outro.veiculo == c.veiculo)
                QVERIFY2(novas(outro) == 0, outro.nome);
        // The count of LOG_TARV must equal the one taken before the save, so the failed attempt
        // leaves no entry there either.
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), auditoria);
        // The changes remain in the form and Save stays enabled, so the operator does not lose
        // what was typed.
        QVERIFY(l->dados()->updatesPending());
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->isEnabled());
    }

    void ordemDeEscrita_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QStringList>("ordem");
        // The first name is the main table, whose update gets marked; the others are the lists, in
        // the order they must be written.
        QTest::newRow("veículo") << true
                                 << QStringList{"VEICULO", "AcessVeic", "Atuador", "Sensor",
                                                "VeicCli"};
        QTest::newRow("pessoa") << false
                                << QStringList{"CADASTROPFJ", "RefPes", "ContaBanco", "PFCli"};
    }
    // The lists are written after the main row, in the register's order.
    void ordemDeEscrita() {
        QFETCH(bool, veiculo);
        QFETCH(QStringList, ordem);
        // The identity column numbers the writes as they happen. Both data rows create this table,
        // so the fixture has to start each of them from a database without it.
        executa(QStringLiteral(
            "CREATE TABLE ordemEscrita (n INT IDENTITY(1,1) PRIMARY KEY, lista VARCHAR(20))"));
        // Puts an insert into ordemEscrita in front of the dataset's own statement, so that each
        // write records itself in the same batch. Either the modify or the insert statement is
        // marked, according to the kind of change the test makes.
        const auto marca = [](data::DataSet* ds, const QString& nome, bool modifica) {
            auto& u = ds->updateStatements();
            const QString registra =
                QStringLiteral("INSERT INTO ordemEscrita (lista) VALUES ('%1'); ").arg(nome);
            modifica ? u.setModifySql(registra + u.modifySql())
                     : u.setInsertSql(registra + u.insertSql());
        };
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        auto* base = qobject_cast<TfrmCadBaseM1*>(w);
        // Marked as a modification because the record already exists. For the vehicle, its own row
        // is expected first although the test types into its lists alone; the person's row needs a
        // change, made further down.
        marca(base->QueryPri, ordem.first(), true);
        // Added in the reverse order, so the order of writing is the register's own.
        for (int i = int(casos().size()) - 1; i >= 0; --i) {
            const Caso& c = casos()[i];
            if (c.veiculo != veiculo)
                continue;
            SubCadastro* l = lista(w, QLatin1String(c.nome));
            // Marks the insert statement, since the list's only pending change will be a new row.
            // The name recorded is that of the case, which is why ordem uses case names and not
            // table names for the lists.
            marca(l->dados(), QLatin1String(c.nome), false);
            preenche(l, c);
        }
        if (!veiculo) {
            // The person row takes part only when changed.
            auto* p = qobject_cast<TfrmCadPFis*>(w);
            digita(p->dfBairro, QStringLiteral(" II"));
        }
        salva(w);
        confereCaixas();
        // Sorted by the identity value, so the list gives the order in which the statements
        // reached the server.
        QStringList escritas;
        for (const QVariantList& r :
             linhas(QStringLiteral("SELECT lista FROM ordemEscrita ORDER BY n")))
            escritas << r[0].toString();
        QCOMPARE(escritas, ordem);
    }

    // A new person and a new vehicle: their new rows take the key the save gave the main row.
    void chaveDoNovoRegistro() {
        // The CPF belongs to nobody, so the form starts a new person. The name is typed before the
        // lists are filled because a link is refused while the name or the CPF is missing.
        TfrmCadPFis* p = abrePorCPF(kCpfLivre);
        digita(p->dfNome, QStringLiteral("Paulo Teixeira"));
        const int cidade = p->cbCidade->findText(QStringLiteral("CAMPINAS/SP"));
        p->cbCidade->setCurrentIndex(cidade);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user, so the signal is sent by hand for the form to react to the city.
        emit p->cbCidade->activated(cidade);
        digita(p->dfFone1, QStringLiteral("32324545"));
        for (const Caso& c : casos())
            if (!c.veiculo)
                preenche(lista(p, QLatin1String(c.nome)), c);
        salva(p, kInclusao);
        confereCaixas();
        // The key exists only after the save. The rows were added before it was known, so finding
        // them under this key shows that the save handed it down to every list.
        const int pessoa = p->codigoPessoa();
        QVERIFY(pessoa > 0);
        for (const Caso& c : casos())
            if (!c.veiculo)
                QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = %4")
                                      .arg(QLatin1String(c.tabela), QLatin1String(c.novaLinha),
                                           QLatin1String(c.chavePai))
                                      .arg(pessoa)),
                         1);
        // The first reference and account of a person are number 1.
        QCOMPARE(
            contagem(QStringLiteral("SELECT cdRefPes FROM RefPes WHERE CdPFJ = %1").arg(pessoa)),
            1);

        // A vehicle owned by a firm already registered.
        TfrmCadVeic* v = abrePorPlaca(QStringLiteral("NEW1A23"));
        // The fields are set straight in the dataset, because this test is about keys and not
        // about typing into the boxes.
        data::DataSet& veic = *v->QueryPri;
        // The braced list needs a single pair type, so each value is wrapped in a QVariant; a bare
        // int or QString among them would not compile.
        for (const auto& [campo, valor] :
             {std::pair{"nrChassi", QVariant(QStringLiteral("9BWZZZ377VT004251"))},
              std::pair{"cdModVeic", QVariant(1)}, std::pair{"cdTpVeic", QVariant(1)},
              std::pair{"nrRenavam", QVariant(QStringLiteral("12345678901"))},
              std::pair{"CdCidLicencia", QVariant(4106902)},
              // a principal tracker opens the sensors and actuators
              std::pair{"cdEmpRastrea", QVariant(17803)},
              std::pair{"cdEnderRastr", QVariant(QStringLiteral("765432"))},
              std::pair{"dtEmis", QVariant(QDateTime(QDate(2020, 2, 1), QTime(0, 0)))}})
            veic.fieldByName(QLatin1String(campo)).setValue(valor);
        veic.fieldByName(QStringLiteral("cdMarcaVeic")).setValue(1);
        // The owner's page is shown before typing, since a box on a hidden page cannot take the
        // focus.
        v->pg->setCurrentWidget(v->tbProprietario);
        // The owner's number is read from the database and not written out here. Leaving the box
        // then looks up the owner, which must give person 50.
        digita(v->dfCGCCPF, valor(QStringLiteral("SELECT nrCGCCPF FROM CADASTROPFJ WHERE CdPFJ = "
                                                 "50"))
                                .toString());
        sai(v->dfCGCCPF);
        QCOMPARE(v->codigoProprietario(), 50);
        for (const Caso& c : casos())
            if (c.veiculo)
                preenche(lista(v, QLatin1String(c.nome)), c);
        salva(v, kInclusao);
        confereCaixas();
        const int veiculo = v->codigoVeiculo();
        // Vehicle 1 already exists, so a key of 1 or less would mean that the save gave no new
        // one.
        QVERIFY(veiculo > 1);
        for (const Caso& c : casos())
            if (c.veiculo)
                QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND cdVeic = %3")
                                      .arg(QLatin1String(c.tabela), QLatin1String(c.novaLinha))
                                      .arg(veiculo)),
                         1);
    }

    // An accessory posted with a type another row has is removed with its message, wherever it
    // stands in the list; another type stays.
    void acessorioRepetido() {
        TfrmCadVeic* w = abrePorPlaca(kPlaca1);  // accessories 3 and 19
        SubCadastro* l = w->scAcessorios;
        QCOMPARE(l->dados()->rowCount(), 2);
        // The duplicate is detected as soon as the type is chosen, because this list posts its row
        // at that point. The answer must therefore be scripted before the cell is set.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Acessório já cadastrado para o veículo!"));
        adiciona(l);
        // The result is ignored on purpose: the row may already be gone when setData() returns,
        // and the row count below is what matters.
        celula(l, 0, 3);
        confereCaixas();
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
        QCOMPARE(l->dados()->rowCount(), 2);
        // The rejected row leaves nothing behind: a new row removed before it was saved must not
        // count as a change.
        QVERIFY(!l->dados()->updatesPending());
        adiciona(l);
        celula(l, 0, 6);
        QCOMPARE(l->dados()->rowCount(), 3);
        QCOMPARE(l->dados()->state(), data::DataSetState::Browse);  // posted when chosen

        // A row that is not the last one, changed: to a free type it stays, to a taken one
        // it goes.
        QVERIFY(celula(l, 0, 7, 0));
        QCOMPARE(l->dados()->rowCount(), 3);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Acessório já cadastrado para o veículo!"));
        // The first row, formerly type 3, now holds 7. Changing it to 19 collides with the row
        // after it, which shows that the check does not look at earlier rows alone.
        QVERIFY(escolheLinha(l, QStringLiteral("cdTpAcess"), 7));
        QVERIFY(celula(l, 0, 19));
        confereCaixas();
        QList<int> tipos;
        // Column 1 of the dataset is the accessory type, as in the whole row "1|6|..." above,
        // where column 0 is the vehicle.
        for (int r = 0; r < l->dados()->rowCount(); ++r)
            tipos << l->dados()->valueAt(r, 1).toInt();
        // The types went from 3, 19 to 3, 19, 6, then 7, 19, 6. Turning 7 into 19 removes that
        // row, the one being changed, and leaves the older 19 where it was.
        QCOMPARE(tipos, QList<int>({19, 6}));
    }

    void trocaDeTipo_data() {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }
    // Yes deletes the vehicle's accessories at once, and Cancel does not bring them back; No
    // restores the type and keeps them.
    void trocaDeTipo() {
        QFETCH(bool, sim);
        TfrmCadVeic* w = abrePorPlaca(kPlaca1);  // CAVALO MECÂNICO, accessories 3 and 19
        const QString pergunta = QStringLiteral(
            "A alteração do TIPO DE VEÍCULO implicará na exclusão dos acessórios cadastrados para "
            "o mesmo. \n\nConfirma a alteração?");
        // The question comes up while the new type is being chosen, so the answer is in place
        // before the combo box is touched.
        caixas_->answer(sim ? MsgButton::Yes : MsgButton::No, pergunta);
        QTest::mousePress(w->cbTipoVeic, Qt::LeftButton);
        const int truck = w->cbTipoVeic->findText(QStringLiteral("TRUCK"));
        w->cbTipoVeic->setCurrentIndex(truck);
        // Sent by hand, as setCurrentIndex() does not emit it. It stands for the operator's choice
        // and brings up the question.
        emit w->cbTipoVeic->activated(truck);
        // Checked before assenta() as well as after it, so the type has to be right as soon as the
        // choice is handled: 2 for TRUCK, or 1 when the answer was No.
        QCOMPARE(w->QueryPri->fieldByName("cdTpVeic").asInteger(), sim ? 2 : 1);
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        // No is the default, so pressing Enter without reading deletes nothing.
        QCOMPARE(caixas_->shown().last().defaultButton, MsgButton::No);
        const QString acessorios =
            QStringLiteral("SELECT COUNT(*) FROM AcessVeic WHERE cdVeic = 1");
        if (!sim) {
            QCOMPARE(w->QueryPri->fieldByName("cdTpVeic").asInteger(), 1);
            QCOMPARE(w->cbTipoVeic->currentText(), QStringLiteral("CAVALO MECÂNICO"));
            QCOMPARE(contagem(acessorios), 2);
            QCOMPARE(w->scAcessorios->dados()->rowCount(), 2);
            return;
        }
        QCOMPARE(w->QueryPri->fieldByName("cdTpVeic").asInteger(), 2);
        // Read from the table without any save in between, which shows that the deletion takes
        // effect at once.
        QCOMPARE(contagem(acessorios), 0);
        QCOMPARE(w->scAcessorios->dados()->rowCount(), 0);
        caixas_->answer(MsgButton::Yes, kDesejaCancelar);
        w->pbExclui->click();
        assenta();
        confereCaixas();
        // Cancel brings back the type, which was just a pending change, but not the accessories,
        // whose deletion had already reached the table.
        QCOMPARE(w->QueryPri->fieldByName("cdTpVeic").asInteger(), 1);
        QCOMPARE(contagem(acessorios), 0);
    }

    // The sensor and actuator groups are open only while a principal tracker is set.
    void gruposDeSensores() {
        TfrmCadVeic* w = abrePorPlaca(kPlaca1);
        QVERIFY(w->gbSensores->isEnabled());
        QVERIFY(w->gbAtuadores->isEnabled());
        // Clearing the tracker must close both groups at once, without a save or a new reading of
        // the vehicle.
        w->pbLimpaEmpRastr->click();
        QVERIFY(!w->gbSensores->isEnabled());
        QVERIFY(!w->gbAtuadores->isEnabled());
        // A vehicle saved without a tracker must open with the groups already closed, so the state
        // is also set on loading and not just by the button.
        TfrmCadVeic* semRastreador = abrePorPlaca(QStringLiteral("BRA2E19"));
        QVERIFY(!semRastreador->gbSensores->isEnabled());
        QVERIFY(!semRastreador->gbAtuadores->isEnabled());
    }

    void contratoInativo_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("veículo") << true << "Aviso";
        QTest::newRow("pessoa") << false << "Atenção!";
    }
    // A customer whose contract in force is not active can be picked but is refused.
    void contratoInativo() {
        QFETCH(bool, veiculo);
        QFETCH(QString, titulo);
        QWidget* w = veiculo ? static_cast<QWidget*>(abrePorPlaca(QStringLiteral("QRS9012")))
                             : abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, veiculo ? QStringLiteral("VeicCli") : QStringLiteral("PFCli"));
        // linhaDaEscolha() gives the row of a key in a choice list, negative when it is not there.
        // Customer 104 must be listed even though it will be refused.
        QVERIFY(l->linhaDaEscolha(QStringLiteral("Cliente"), 104) >= 0);  // offered
        // every customer offered shows its contract as "Ativo" or "Inativo"
        const data::DataSet* clientes = l->escolha(QStringLiteral("Cliente"));
        const int situacao = clientes->fieldByName(QStringLiteral("FLSITCONTRATO")).index();
        const int contrato = clientes->fieldByName(QStringLiteral("Contrato")).index();
        QStringList vistos;
        for (int r = 0; r < clientes->rowCount(); ++r)
            vistos << clientes->valueAt(r, contrato).toString();
        // At least one active contract must be on offer; together with customer 104 this makes
        // sure the loop below meets both texts.
        QVERIFY(vistos.contains(QStringLiteral("Ativo")));
        for (int r = 0; r < clientes->rowCount(); ++r)
            QCOMPARE(vistos[r], clientes->valueAt(r, situacao).toInt() == 1
                                    ? QStringLiteral("Ativo")
                                    : QStringLiteral("Inativo"));
        QCOMPARE(vistos[l->linhaDaEscolha(QStringLiteral("Cliente"), 104)],
                 QStringLiteral("Inativo"));
        adiciona(l);
        caixas_->answer(MsgButton::Ok,
                        test::ExpectedBox{QStringLiteral("Cliente não possui contrato ativo."),
                                          MsgIcon::Warning});
        // The refusal comes while the cell is being set, with no save involved, and makes
        // setData() return false. Person 10 already has a link to 104, yet the message is about
        // the contract, since repeated customers are looked for at the save.
        QVERIFY(!celula(l, 0, 104));
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, titulo);
        // The new row stays, but neither the customer nor the contract's situation copied along
        // with it may be left in it.
        QVERIFY(l->dados()->fieldByName(QStringLiteral("FLSITCONTRATO")).isNull());
        QVERIFY(l->dados()->fieldByName(QStringLiteral("cdCli")).isNull());
    }

    void contratoPorSituacao_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<int>("situacao");
        QTest::newRow("veículo, 0") << true << 0;
        QTest::newRow("veículo, 1") << true << 1;
        QTest::newRow("veículo, 2") << true << 2;
        QTest::newRow("pessoa, 1") << false << 1;
        QTest::newRow("pessoa, 2") << false << 2;
    }
    // Only a contract in force whose situation is 1 lets its customer be linked; any other
    // situation is refused.
    void contratoPorSituacao() {
        QFETCH(bool, veiculo);
        QFETCH(int, situacao);
        // Changed before the form opens, so that the choice list is read with the situation under
        // test.
        executa(QStringLiteral("UPDATE ContratoCliente SET flSitContrato = :s WHERE cdCli = 104 "
                               "AND dtVigencia = '2024-02-01 00:00:00.000'"),
                {{QStringLiteral("s"), situacao}});
        QWidget* w = veiculo ? static_cast<QWidget*>(abrePorPlaca(QStringLiteral("QRS9012")))
                             : abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, veiculo ? QStringLiteral("VeicCli") : QStringLiteral("PFCli"));
        QVERIFY(l->linhaDaEscolha(QStringLiteral("Cliente"), 104) >= 0);
        adiciona(l);
        // Boxes are counted from here on, so the active case can show that no box came up at all.
        const int antes = int(caixas_->shown().size());
        const bool ativo = situacao == 1;
        if (!ativo)
            caixas_->answer(MsgButton::Ok,
                            test::ExpectedBox{QStringLiteral("Cliente não possui contrato ativo."),
                                              MsgIcon::Warning});
        QCOMPARE(celula(l, 0, 104), ativo);
        confereCaixas();
        QCOMPARE(int(caixas_->shown().size()) - antes, ativo ? 0 : 1);
        const data::Field& cliente = l->dados()->fieldByName(QStringLiteral("cdCli"));
        const data::Field& flag = l->dados()->fieldByName(QStringLiteral("FLSITCONTRATO"));
        // Accepted, the row holds the customer and its situation; refused, both stay NULL. The two
        // fields must change together.
        if (ativo) {
            QCOMPARE(cliente.asInteger(), 104);
            QCOMPARE(flag.asInteger(), 1);
        } else {
            QVERIFY(cliente.isNull());
            QVERIFY(flag.isNull());
        }
    }

    void validaVinculos_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("vinculo");
        // The two registers word the repeated customer almost alike, but the vehicle's text ends
        // in a blank and the person's does not.
        QTest::addColumn<QString>("mensagem");
        // Vehicle 1: 101 "F", 102 "A"; person 10: 101 "F", 102 "T", 104 "A".
        QTest::newRow("veículo, cliente repetido") << true << 102 << "T"
                                                   << "Existe cliente repetido, favor verificar. ";
        // Vehicle 1 already has an "F" link to 101, so 103 breaks the one-fleet rule without
        // repeating a customer.
        QTest::newRow("veículo, segunda frota")
            << true << 103 << "F"
            << "Um veículo não pode ser vinculado como Frota para mais de um cliente.";
        QTest::newRow("pessoa, cliente repetido") << false << 102 << "A"
                                                  << "Existe cliente repetido, favor verificar.";
        QTest::newRow("pessoa, segundo funcionário")
            << false << 103 << "F"
            << "O profissional não pode ser vinculado como funcionário para mais de um cliente.";
        // A row that both repeats a customer and is a second "F" link: the repeat is told.
        QTest::newRow("veículo, cliente repetido como segunda frota")
            << true << 101 << "F"
            << "Existe cliente repetido, favor verificar. ";
        QTest::newRow("pessoa, cliente repetido como segundo funcionário")
            << false << 101 << "F"
            << "Existe cliente repetido, favor verificar.";
    }
    // A customer met twice, or a second "F" link, stops the save on the links' page.
    void validaVinculos() {
        QFETCH(bool, veiculo);
        QFETCH(int, cliente);
        QFETCH(QString, vinculo);
        QFETCH(QString, mensagem);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, veiculo ? QStringLiteral("VeicCli") : QStringLiteral("PFCli"));
        const int antes = l->dados()->rowCount();
        // The cells accept both the repeated customer and the second "F". The rules look at the
        // list as a whole, and they do so at the save.
        adiciona(l);
        QVERIFY(celula(l, 0, cliente));
        QVERIFY(celula(l, 1, vinculo));
        caixas_->answer(MsgButton::Ok, test::ExpectedBox{mensagem, MsgIcon::Warning});
        // Clicked directly and not through salva(), because the check stops the save before the
        // question that salva() would answer.
        w->findChild<QPushButton*>(QStringLiteral("pbSalva"))->click();
        assenta();
        confereCaixas();
        QVERIFY(!caixas_->shown().isEmpty());
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        // The save moves to the links' page, so the operator sees the rows the message speaks of.
        QCOMPARE(w->findChild<QTabWidget*>(QStringLiteral("pg"))->currentWidget()->objectName(),
                 QStringLiteral("tbVinculo"));
        // The offending row remains in the form for correction, while the table below still has
        // its old count.
        QCOMPARE(l->dados()->rowCount(), antes + 1);
        QCOMPARE(contagem(veiculo ? QStringLiteral("SELECT COUNT(*) FROM VeicCli WHERE cdVeic = 1")
                                  : QStringLiteral("SELECT COUNT(*) FROM PFCli WHERE cdpfj = 10")),
                 antes);
    }

    // A second "Frota" link and a short licence number of the owner: the links are told first.
    void vinculosAntesDoRNTRC() {
        TfrmCadVeic* w = abrePorPlaca(kPlaca1);
        SubCadastro* l = lista(w, QStringLiteral("VeicCli"));
        const int antes = l->dados()->rowCount();
        adiciona(l);
        QVERIFY(celula(l, 0, 103));
        QVERIFY(celula(l, 1, QStringLiteral("F")));
        w->pg->setCurrentWidget(w->tbProprietario);
        // The box is emptied before typing, so that the seven digits are all it holds and not an
        // addition to the saved number.
        w->dfRNTRC->selectAll();
        w->dfRNTRC->del();
        digita(w->dfRNTRC, QStringLiteral("1234567"));
        caixas_->answer(MsgButton::Ok,
                        test::ExpectedBox{QStringLiteral("Um veículo não pode ser vinculado como "
                                                         "Frota para mais de um cliente."),
                                          MsgIcon::Warning});
        // Both errors are present, but a single answer is scripted: the save must stop at the
        // first message and not go on to the licence number.
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(w->pg->currentWidget()->objectName(), QStringLiteral("tbVinculo"));
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM VeicCli WHERE cdVeic = 1")), antes);
    }

    void clienteSalvoNaoMuda_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::newRow("veículo") << true;
        QTest::newRow("pessoa") << false;
    }
    // The customer of a saved link is not edited in place; removing the row and adding another
    // is written.
    void clienteSalvoNaoMuda() {
        QFETCH(bool, veiculo);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, veiculo ? QStringLiteral("VeicCli") : QStringLiteral("PFCli"));
        // The two tables spell the column differently, and the same name is used below to read the
        // field.
        const QString campo = veiculo ? QStringLiteral("cdCli") : QStringLiteral("CdCli");
        QVERIFY(escolheLinha(l, campo, 102));
        const int linha = l->dados()->recNo() - 1;
        QAbstractItemModel* m = l->grade()->model();
        // The customer cell is closed by its flags, so the grid does not open an editor; the
        // refusal of setData() further down covers a value that comes by another way.
        QVERIFY(!(m->flags(m->index(linha, 0)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(linha, 1)) & Qt::ItemIsEditable);  // the kind is
        QVERIFY(!celula(l, 0, 103, linha));
        QCOMPARE(l->dados()->fieldByName(campo).asInteger(), 102);

        remove(l);
        adiciona(l);
        // The same column is open in a row not yet saved, so whether it can be edited depends on
        // the row and not on the column.
        QVERIFY(m->flags(m->index(l->dados()->recNo() - 1, 0)) & Qt::ItemIsEditable);
        QVERIFY(celula(l, 0, 103));
        QVERIFY(celula(l, 1, QStringLiteral("A")));
        salva(w);
        confereCaixas();
        const QString sql = veiculo ? QStringLiteral(
                                          "SELECT cdCli FROM VeicCli WHERE cdVeic = 1 "
                                          "ORDER BY cdCli")
                                    : QStringLiteral(
                                          "SELECT CdCli FROM PFCli WHERE cdpfj = 10 "
                                          "ORDER BY CdCli");
        QList<int> clientes;
        for (const QVariantList& r : linhas(sql))
            clientes << r[0].toInt();
        // 102 was removed and 103 added. The vehicle goes from 101, 102 to 101, 103, and the
        // person from 101, 102, 104 to 101, 103, 104.
        QCOMPARE(clientes, veiculo ? QList<int>({101, 103}) : QList<int>({101, 103, 104}));
    }

    // "Meta KM diária" on the page "Veículo" edits the link shown: typed over a saved link's goal
    // it is written by the update, typed for a new link it is inserted with it.
    void metaDiariaDoVinculo() {
        TfrmCadVeic* w = abrePorPlaca(kPlaca1);
        SubCadastro* l = w->scVinculos;
        QVERIFY(escolheLinha(l, QStringLiteral("cdCli"), 102));
        // The saved goal is selected so that the typed digits replace it; otherwise 250 could be
        // joined to the old number.
        w->dfMetaKM->selectAll();
        tecla(w->dfMetaKM, QStringLiteral("250"));
        QVERIFY(sai(w->dfMetaKM));
        // Adding the second link moves the list off customer 102, whose goal must by then be in
        // its row. From here on the box edits the new link.
        vincula(l, 103, QStringLiteral("T"));
        digita(w->dfMetaKM, QStringLiteral("480"));
        QVERIFY(sai(w->dfMetaKM));
        // Posts the new link with its goal, so that the save finds no row still being edited.
        l->dados()->checkBrowseMode();
        salva(w);
        confereCaixas();
        QStringList metas;
        for (const QVariantList& r :
             linhas(QStringLiteral("SELECT cdCli, vlMetaDiariaKM FROM VeicCli WHERE cdVeic = 1 "
                                   "AND cdCli IN (102, 103) ORDER BY cdCli")))
            metas << r[0].toString() + QLatin1Char('=') + r[1].toString();
        // One goal comes from an update and the other from an insert, so a statement that left out
        // the column would show here.
        QCOMPARE(metas, (QStringList{"102=250", "103=480"}));
    }

    // The observation of a saved reference, typed in its box, is written with it.
    void observacaoDaReferencia() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        SubCadastro* l = w->scReferencias;
        QVERIFY(escolheLinha(l, QStringLiteral("cdRefPes"), 1));
        auto* obs = w->findChild<controls::DBMemo*>(QStringLiteral("dfRefObs"));
        QVERIFY(obs);
        obs->setFocus();
        obs->selectAll();
        QTest::keyClicks(obs, QStringLiteral("VIZINHO"));
        // The focus stays in the box until this point, so the typed text has to reach the
        // reference through the posting itself and not by leaving the box.
        l->dados()->checkBrowseMode();
        salva(w);
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT dsObs FROM RefPes WHERE CdPFJ = 10 AND cdRefPes = 1"))
                     .toString(),
                 QStringLiteral("VIZINHO"));
    }

    void guardaDoVinculo_data() {
        QTest::addColumn<QString>("cpf");   // typed before "+"; empty: none
        QTest::addColumn<QString>("nome");  // likewise
        QTest::addColumn<QString>("faltam");
        QTest::newRow("sem nada") << QString() << QString() << "* Nome\n* CPF\n";
        QTest::newRow("só o CPF") << kCpfLivre << QString() << "* Nome\n";
        QTest::newRow("só o nome") << QString() << "Paulo"
                                   << "* CPF\n";
    }
    // A link needs the person's name and CPF; the box lists the missing ones and adds nothing.
    void guardaDoVinculo() {
        QFETCH(QString, cpf);
        QFETCH(QString, nome);
        QFETCH(QString, faltam);
        // Without a CPF the form is opened blank; with one, the free CPF starts a new person who
        // has no name yet.
        TfrmCadPFis* w = cpf.isEmpty() ? abre() : abrePorCPF(cpf);
        SubCadastro* l = w->scVinculos;
        if (!nome.isEmpty())
            digita(w->dfNome, nome);
        // The missing fields follow a fixed opening text, one to a line, with the name before the
        // CPF.
        const QString mensagem =
            QStringLiteral(
                "É necessário preencher os Dados Pessoais antes de inserir um vínculo!\n"
                "Favor verificar o preenchimento dos seguintes campos:\n") +
            faltam;
        caixas_->answer(MsgButton::Ok, mensagem);
        adiciona(l);
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(l->dados()->rowCount(), 0);
        // With the name now filled in, the row that has a CPF meets both conditions and "+" must
        // work. The rows without one would still be refused, so they end here.
        digita(w->dfNome, QStringLiteral("Paulo"));
        if (!cpf.isEmpty()) {
            adiciona(l);
            QCOMPARE(l->dados()->rowCount(), 1);
        }
    }

    void botoesEPaginas_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QStringList>("dicas");    // search, new, save, cancel, return
        QTest::addColumn<QString>("cancelar");     // the delete button's caption
        QTest::addColumn<QStringList>("paginas");  // from F4 on; the key after them shows none
        QTest::newRow("veículo") << true
                                 << QStringList{"Pesquisar placa", "Novo registro ",
                                                "Salvar registro ", "Cancelar ", "Retornar (ESC)"}
                                 << "&Cancelar"
                                 << QStringList{"Veículo",    "Proprietário", "Acessórios",
                                                "Rastreador", "Pesquisar",    "Vínculo"};
        QTest::newRow("pessoa") << false
                                << QStringList{"Procurar CPF (CTRL + F)",
                                               "Novo registro (CTRL + N)",
                                               "Salvar registro (CTRL + S)", "Cancelar (CTRL + X)",
                                               "Retornar (ESC)"}
                                << "Cancelar"
                                << QStringList{"Documentos",    "Dados Pessoais", "Endereço",
                                               "Ref. Pessoais", "Ref. Bancária",  "Foto",
                                               "Vínculo",       "Pesquisar"};
    }
    // The bottom buttons' hints and the delete button's caption; each page key from F4 shows its
    // page, and the key after the last keyed page leaves the page shown.
    void botoesEPaginas() {
        QFETCH(bool, veiculo);
        QFETCH(QStringList, dicas);
        QFETCH(QString, cancelar);
        QFETCH(QStringList, paginas);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        QStringList lidas;
        // The buttons are read in the order of the dicas column: search, new, save, cancel,
        // return.
        for (const char* b : {"pbPesquisa", "pbNovo", "pbSalva", "pbExclui", "pbRetorna"})
            lidas << forms::hintOf(w->findChild<QPushButton*>(QLatin1String(b)));
        QCOMPARE(lidas, dicas);
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("pbExclui"))->text(), cancelar);
        auto* pg = w->findChild<QTabWidget*>(QStringLiteral("pg"));
        QVERIFY(pg);
        // focusWidget() is null while no window of the application is active, and the key would
        // then have no receiver.
        QApplication::setActiveWindow(w->window());
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
        // Runs from the last page to the first, so it ends on the first page. The vehicle has six
        // pages, reached by F9 down to F4; the person has eight, reached by F11 down to F4.
        for (int i = int(paginas.size()) - 1; i >= 0; --i) {
            pg->currentWidget()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_F4 + i));
            QCOMPARE(pg->tabText(pg->currentIndex()), paginas[i]);
        }
        pg->currentWidget()->setFocus();
        // The key just past the last page: F10 for the vehicle, F12 for the person. The first
        // page, left showing by the loop, must still be there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_F4 + paginas.size()));
        QCOMPARE(pg->tabText(pg->currentIndex()), paginas.first());
    }

    void titulosDosGrupos_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        // The register's name goes in front of the title because both registers have groups titled
        // "Endereço:" and "Telefone/Contato:", and the data rows need distinct names.
        const auto veiculo = [](const char* nome, const char* titulo) {
            QTest::addRow("veículo, %s", titulo) << true << nome << titulo;
        };
        const auto pessoa = [](const char* nome, const char* titulo) {
            QTest::addRow("pessoa, %s", titulo) << false << nome << titulo;
        };
        veiculo("gbCapacidade", "Capacidade");
        veiculo("gbEndereco", "Endereço:");
        veiculo("gbContato", "Telefone/Contato:");
        veiculo("gbPerfil", "Perfil Profissional");
        veiculo("gbAlienador", "Dados do alienador");
        veiculo("gbTipoRastreador", " Tipo do rastreador 1 ");
        veiculo("ckSatelital", "Satelital");
        veiculo("ckGPRS", "GPRS");
        veiculo("ckPermiteIE", "Veículo tem direito a inteligência embarcada");
        veiculo("ckPossuiIE", "Veículo esta com inteligência embarcada");
        veiculo("gbSensores", "Sensor(es) ");
        veiculo("gbAtuadores", "Atuador(es) ");
        pessoa("gbCNH", "CNH ");
        pessoa("gbDadosAdicionais", " Dados adicionais ");
        pessoa("gbFiliacao", "Filiação");
        pessoa("gbResidencia", "Residência");
        pessoa("gbEndereco", "Endereço:");
        pessoa("gbContato", "Telefone/Contato:");
    }
    // The registers' group titles and check-box captions, blanks included.
    void titulosDosGrupos() {
        QFETCH(bool, veiculo);
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        // The name alone does not tell the kind of widget. findChild() gives nullptr when the type
        // does not match, so a check box falls through to the second test, and a name unknown to
        // both fails.
        if (auto* grupo = w->findChild<QGroupBox*>(nome))
            QCOMPARE(grupo->title(), titulo);
        else if (auto* caixa = w->findChild<QCheckBox*>(nome))
            QCOMPARE(caixa->text(), titulo);
        else
            QFAIL(qPrintable(nome));
    }

    void titulosDasGrades_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("acessórios") << true << "AcessVeic" << QStringList{"Acessórios"};
        QTest::newRow("sensores") << true << "Sensor"
                                  << QStringList{"Sensor", "Porta", "Ligado", "Desligado"};
        QTest::newRow("atuadores")
            << true << "Atuador" << QStringList{"Atuador", "Porta", "Ligado", "Desligado"};
        QTest::newRow("vínculos do veículo")
            << true << "VeicCli" << QStringList{"Cliente", "Vínculo"};
        QTest::newRow("referências") << false << "RefPes" << QStringList{"Nome", "Relacionamento"};
        QTest::newRow("contas") << false << "ContaBanco"
                                << QStringList{"Banco", "Agencia", "Conta Corrente"};
        QTest::newRow("vínculos da pessoa")
            << false << "PFCli" << QStringList{"Cliente", "Vínculo", "Dt. contratação do cliente"};
    }
    // Each list's grid shows its columns under these titles, in this order.
    void titulosDasGrades() {
        QFETCH(bool, veiculo);
        QFETCH(QString, nome);
        QFETCH(QStringList, titulos);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, nome);
        QVERIFY(l);
        const QAbstractItemModel* m = l->grade()->model();
        // All columns are collected before comparing, so an extra, missing or misplaced column
        // fails as well as a wrong title.
        QStringList lidos;
        for (int c = 0; c < m->columnCount(); ++c)
            lidos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(lidos, titulos);
    }

    void tiposDeVinculo_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("veículo") << true << QStringList{"Frota", "Agregado", "Terceiro"}
                                 << QStringList{"F", "A", "T"};
        QTest::newRow("pessoa") << false << QStringList{"Funcionário", "Agregado", "Terceiro"}
                                << QStringList{"F", "A", "T"};
    }
    // The link cell's drop-down offers the three kinds by name, and each stores its letter.
    void tiposDeVinculo() {
        QFETCH(bool, veiculo);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, codigos);
        QWidget* w =
            veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1)) : abrePorCPF(kCpfPessoa10);
        // Both register classes have a scVinculos of their own, so the window is cast to the class
        // that was opened just above.
        SubCadastro* l = veiculo ? static_cast<TfrmCadVeic*>(w)->scVinculos
                                 : static_cast<TfrmCadPFis*>(w)->scVinculos;
        // The field name comes from the first column's description, because the two registers
        // spell the customer column differently. Customer 101 is linked in both.
        QVERIFY(l->dados()->locate({l->descricao().colunas.first().campo}, {101}));
        const int linha = l->dados()->recNo() - 1;
        for (int i = 0; i < textos.size(); ++i) {
            // Opened anew for each choice, since choosing an entry ends the editing of the cell.
            // The local name hides the function lista() inside this loop.
            QComboBox* lista = test::abreListaDaCelula(l->grade(), linha, 1);
            QVERIFY(lista);
            QStringList oferecidos;
            for (int r = 0; r < lista->count(); ++r)
                oferecidos << lista->itemText(r);
            QCOMPARE(oferecidos, textos);
            test::escolheNaLista(l->grade(), lista, i);
            // The row stores the letter while the cell goes on showing the name: choosing
            // "Agregado" stores "A".
            QCOMPARE(l->dados()->fieldByName(QStringLiteral("flVinculo")).asString(), codigos[i]);
            QCOMPARE(l->grade()->model()->index(linha, 1).data().toString(), textos[i]);
        }
    }

    // Inactive contracts are shown white on red under their legend.
    void contratoInativoEmVermelho() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        SubCadastro* l = w->scVinculos;
        QAbstractItemModel* m = l->grade()->model();
        // Each locate() moves the dataset, so the row numbers are kept. The active link to 101
        // comes second and stays current, which the date checks below depend on.
        QVERIFY(l->dados()->locate({QStringLiteral("CdCli")}, {104}));
        const int inativa = l->dados()->recNo() - 1;
        QVERIFY(l->dados()->locate({QStringLiteral("CdCli")}, {101}));
        const int ativa = l->dados()->recNo() - 1;
        for (int c = 0; c < m->columnCount(); ++c) {
            QCOMPARE(m->index(inativa, c).data(Qt::BackgroundRole).value<QColor>(),
                     QColor(Qt::red));
            QCOMPARE(m->index(inativa, c).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(Qt::white));
            // The active row must give no background at all, so that it keeps the grid's normal
            // colours.
            QVERIFY(!m->index(ativa, c).data(Qt::BackgroundRole).isValid());
        }
        QCOMPARE(m->index(inativa, 1).data().toString(), QStringLiteral("Agregado"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Dt. contratação do cliente"));
        // The contracting date is picked from a calendar.
        QStyleOptionViewItem opcao;
        const QModelIndex data = m->index(ativa, 2);
        QAbstractItemDelegate* delegado = l->grade()->itemDelegateForIndex(data);
        // The editor is made through the delegate, the way the view would do it, but without
        // opening it on screen. setEditorData() and setModelData() then stand for the start and
        // the end of the editing.
        auto* calendario =
            qobject_cast<QDateEdit*>(delegado->createEditor(l->grade(), opcao, data));
        QVERIFY(calendario);
        QVERIFY(calendario->calendarPopup());
        delegado->setEditorData(calendario, data);
        QCOMPARE(calendario->date(),
                 l->dados()->fieldByName("dtContratacaoCliente").asDateTime().date());
        calendario->setDate(QDate(2021, 3, 15));
        delegado->setModelData(calendario, m, data);
        // The calendar gives a date alone, and the field stores it with the time at midnight.
        QCOMPARE(l->dados()->fieldByName("dtContratacaoCliente").asDateTime(),
                 QDateTime(QDate(2021, 3, 15), QTime(0, 0)));
        // The view did not open this editor and will not dispose of it, so the test deletes it.
        delete calendario;
        auto* legenda = w->findChild<QLabel*>(QStringLiteral("lbLegendaVinculo"));
        QCOMPARE(legenda->text(),
                 QStringLiteral("Linha destacada em vermelho é referente ao contrato do cliente "
                                "estar inativo."));
    }

    // The reference's city list leaves out the cities marked deactivated (1), and only those;
    // the person's own city list keeps them.
    void cidadesDaReferencia() {
        // Three values for one flag: 1 hides the city, 2 and NULL do not. NULL matters because a
        // plain "<> 1" in SQL is not true for it, and the city would vanish from the list.
        executa(QStringLiteral("UPDATE CIDADE SET FLDESATIVARCIDADE = 1 WHERE cdCid = 3518800"));
        executa(QStringLiteral("UPDATE CIDADE SET FLDESATIVARCIDADE = 2 WHERE cdCid = 3550308"));
        executa(QStringLiteral("UPDATE CIDADE SET FLDESATIVARCIDADE = NULL WHERE cdCid = 3509502"));
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        SubCadastro* l = lista(w, QStringLiteral("RefPes"));
        QVERIFY(l->linhaDaEscolha(QStringLiteral("Cidade"), 3518800) < 0);
        QVERIFY(l->linhaDaEscolha(QStringLiteral("Cidade"), 3550308) >= 0);
        QVERIFY(l->linhaDaEscolha(QStringLiteral("Cidade"), 3509502) >= 0);
        // The city hidden from the references can still be chosen for the person, so the two lists
        // are filtered separately.
        QVERIFY(w->cbCidade->findText(QStringLiteral("GUARULHOS/SP")) >= 0);
    }

    // A reference with a phone but no DDD gets its city's when shown again, and it is written.
    void dddDaReferencia() {
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);  // reference 2: phone, no DDD, Guarulhos
        SubCadastro* l = w->scReferencias;
        QCOMPARE(w->dfRefDDD1->text(), QStringLiteral("11"));  // reference 1's own
        // Moving to the reference is enough to have its DDD filled in; nothing is typed.
        l->dados()->last();
        QCOMPARE(w->dfRefDDD1->text(), QStringLiteral("11"));
        // The filled DDD counts as a change of the reference, so Save becomes available and the
        // value goes to the table.
        QVERIFY(w->pbSalva->isEnabled());
        salva(w);
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT nrDDD1 FROM RefPes WHERE CdPFJ = 10 AND "
                                      "cdRefPes = 2"))
                     .toString(),
                 QStringLiteral("11"));
    }

    // Each empty DDD whose own phone is filled takes the city's (Guarulhos, 11) when the
    // reference is shown: DDD 1 from Tel 1, DDD 2 from Tel 2.
    void dddsDaReferencia_data() {
        QTest::addColumn<QStringList>("gravados");  // reference 2: DDD 1, Tel 1, DDD 2, Tel 2
        QTest::addColumn<QString>("ddd1");
        QTest::addColumn<QString>("ddd2");
        // DDD 1 stays empty because its own phone is empty, even though the city's code is known
        // and DDD 2 takes it.
        QTest::newRow("só Tel 2") << QStringList{"", "", "", "988887777"} << ""
                                  << "11";
        QTest::newRow("só Tel 1") << QStringList{"", "24087700", "", ""} << "11"
                                  << "";
        QTest::newRow("os dois") << QStringList{"", "24087700", "", "988887777"} << "11"
                                 << "11";
        // Codes already stored, here 21 and 31, are kept although the city's is 11.
        QTest::newRow("DDDs próprios") << QStringList{"21", "24087700", "31", "988887777"} << "21"
                                       << "31";
    }
    void dddsDaReferencia() {
        QFETCH(QStringList, gravados);
        QFETCH(QString, ddd1);
        QFETCH(QString, ddd2);
        QVariantMap p;
        const char* colunas[] = {"d1", "f1", "d2", "f2"};
        // An empty text in the data row becomes NULL in the table. The names in colunas follow the
        // order of gravados, so "só Tel 2" binds NULL to d1, f1 and d2 and the number to f2.
        for (int i = 0; i < 4; ++i)
            p.insert(colunas[i], gravados[i].isEmpty() ? QVariant() : QVariant(gravados[i]));
        executa(QStringLiteral("UPDATE RefPes SET nrDDD1 = :d1, nrFone1 = :f1, nrDDD2 = :d2, "
                               "nrFone2 = :f2 WHERE CdPFJ = 10 AND cdRefPes = 2"),
                p);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        // Showing reference 2 is what triggers the filling. It is the last row of the list.
        w->scReferencias->dados()->last();
        QCOMPARE(w->dfRefDDD1->text(), ddd1);
        QCOMPARE(w->dfRefDDD2->text(), ddd2);
    }

    void telefoneDaReferencia_data() {
        QTest::addColumn<QString>("ddd");
        QTest::addColumn<QString>("fone");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem telefone")
            << "11"
            << ""
            << "Como o campo DDD 1 está preenchido, o número do Telefone 1 da Referência "
               "Pessoal também deve ser informado.";
        QTest::newRow("sem DDD") << ""
                                 << "24441122"
                                 << "Como o campo Telefone 1 está preenchido, o DDD 1 da "
                                    "Referência Pessoal também deve ser informado.";
    }
    // The phone pair of the reference shown stops the save on its page.
    void telefoneDaReferencia() {
        QFETCH(QString, ddd);
        QFETCH(QString, fone);
        QFETCH(QString, mensagem);
        TfrmCadPFis* w = abrePorCPF(kCpfPessoa10);
        data::DataSet& ref = *w->scReferencias->dados();
        ref.first();
        // The dataset has to be in edit mode before its fields can be set. The row is left
        // unposted, so the check meets it as it would after typing.
        ref.edit();
        ref.fieldByName(QStringLiteral("nrDDD1")).setValue(ddd.isEmpty() ? QVariant() : ddd);
        ref.fieldByName(QStringLiteral("nrFone1")).setValue(fone.isEmpty() ? QVariant() : fone);
        ref.fieldByName(QStringLiteral("CdCid")).clear();  // no area code to fill in
        caixas_->answer(MsgButton::Ok, mensagem);
        // Clicked directly, as the check of the phone pair stops the save before any question. The
        // one answer scripted is for its message.
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        // The save moves to the references' page, where the incomplete pair can be corrected.
        QCOMPARE(w->pg->currentWidget(), w->tbRefPes);
        QCOMPARE(valor(QStringLiteral("SELECT nrFone1 FROM RefPes WHERE CdPFJ = 10 AND "
                                      "cdRefPes = 1"))
                     .toString(),
                 QStringLiteral("24441122"));
    }

    // Leaving the owner's e-mail while the vehicle is new shows "Acessórios" on its add button.
    void saidaDoEmail() {
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("NEW1A23"));
        // Confirms that the plate is unknown and the vehicle new, the condition under which
        // leaving the e-mail box changes the page.
        QCOMPARE(w->QueryPri->state(), data::DataSetState::Insert);
        w->show();
        w->activateWindow();
        // The last check reads QApplication::focusWidget(), which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->pg->setCurrentWidget(w->tbProprietario);
        w->dfEmail->setFocus();
        assenta();
        QVERIFY(sai(w->dfEmail));
        QCOMPARE(w->pg->currentWidget(), w->tbAcessorios);
        // The focus lands on the "+" of the accessories, so the operator can go on with the
        // keyboard.
        QCOMPARE(QApplication::focusWidget(), w->scAcessorios->pbAdiciona());
    }

    // The choice lists in the order the operator meets them: banks and sensors by their names.
    void ordemDasEscolhas_data() {
        QTest::addColumn<bool>("veiculo");
        QTest::addColumn<QString>("nomeLista");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("nomes");
        // The names are in alphabetical order, so a list sorted by bank number would fail here.
        QTest::newRow("bancos") << false << "ContaBanco"
                                << "Banco"
                                << "dsBanco"
                                << QStringList{"BANCO DO BRASIL", "BRADESCO",
                                               "CAIXA ECONÔMICA FEDERAL", "ITAÚ UNIBANCO",
                                               "SANTANDER"};
        QTest::newRow("sensores") << true << "Sensor"
                                  << "AcesSeg"
                                  << "dsDesc"
                                  << QStringList{"ENGATE", "IGNIÇÃO", "PORTA DO BAÚ",
                                                 "PORTA DO CARONA", "PORTA DO MOTORISTA"};
    }
    void ordemDasEscolhas() {
        QFETCH(bool, veiculo);
        QFETCH(QString, nomeLista);
        QFETCH(QString, escolha);
        QFETCH(QString, campo);
        QFETCH(QStringList, nomes);
        QWidget* w = veiculo ? static_cast<QWidget*>(abrePorPlaca(kPlaca1))
                             : static_cast<QWidget*>(abrePorCPF(kCpfPessoa10));
        const data::DataSet* opcoes = lista(w, nomeLista)->escolha(escolha);
        // Also guards the reading below: the choice must exist and its dataset must be open.
        QVERIFY(opcoes && opcoes->isActive());
        const int coluna = opcoes->fieldByName(campo).index();
        QStringList vistos;
        // The rows are read as the dataset gives them, without sorting, because their order is
        // what is being tested.
        for (int r = 0; r < opcoes->rowCount(); ++r)
            vistos << opcoes->valueAt(r, coluna).toString();
        QCOMPARE(vistos, nomes);
    }
};

// Creates the application object and runs the slots of this one class. The include below it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSubListas)
#include "tst_sublistas.moc"
