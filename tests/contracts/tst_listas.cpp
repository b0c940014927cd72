// The contract sub-lists (package services, percentage links, attachments, notes) over their
// descriptors, and the package, binding and note dialogs they open, offscreen on the embedded
// engine with scripted boxes and modal runs.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

#include "contracts/dialogs/ListaContrato.h"
#include "contracts/dialogs/UCadContratoNewPacote.h"
#include "contracts/dialogs/UCadContratoNewServicoPacote.h"
#include "contracts/dialogs/uCadContratoNewObservacoes.h"
#include "contracts/dialogs/uCadContratoNewObservacoesNew.h"
#include "contracts/dialogs/uCadContratoNewPercentualVinculacao.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "tests/contracts/ListasFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using namespace listas_teste;
using kdv::ui::MsgButton;

namespace {

// Expected on two paths in faturado: as the exact text of the list's own refusal, and as a
// fragment of the error box when the refusal comes from the database procedure. A change of
// wording must therefore reach both places.
const QString kFaturado = QStringLiteral("Este item já foi faturado e não poderá ser excluído.");

// What abre needs to open one list: the window's registered class name and the property values to
// set on it before Inicializa runs.
struct Abertura {
    QString classe;
    QVariantMap contexto;
};

// The lists as the contracts window opens them.
Abertura abertura(const QString& nome) {
    // All four lists get calendar year 2024 as their period. The end is the last second of 31
    // December, so a date on that day still falls inside it.
    const QVariant inicio = dt(1, 1, 2024);
    const QVariant fim = dt(31, 12, 2024, 23, 59, 59);
    // The "adesão" suffix picks the membership variant. "pacote" opens item 31 of customer 101,
    // while "pacote adesão" opens item 40 of customer 102 with ContratoAdesao true. The flag and
    // the data change together, so a test that wants only one of them changed overrides it through
    // abre.
    if (nome == QStringLiteral("pacote") || nome == QStringLiteral("pacote adesão")) {
        const bool adesao = nome.endsWith(QStringLiteral("adesão"));
        return {QStringLiteral("TfrmCadContratoNewPacote"),
                {{"CdItemContrato", adesao ? 40 : 31},
                 {"DtVigencia", inicio},
                 {"DtTermino", fim},
                 {"CdCliente", adesao ? 102 : 101},
                 {"CdEmpresaFaturamento", 1},
                 {"NrCGCCPFCliente", adesao ? "11222333000144" : "22333444000181"},
                 {"ContratoAdesao", adesao}}};
    }
    // Same scheme as the package: the plain name gives contract 10, item 24, and the "adesão" name
    // gives contract 13, item 41. Tests that build the binding dialog themselves also use item 24.
    if (nome == QStringLiteral("percentual") || nome == QStringLiteral("percentual adesão")) {
        const bool adesao = nome.endsWith(QStringLiteral("adesão"));
        return {QStringLiteral("TfrmCadItemPercentual"),
                {{"CdContrato", adesao ? 13 : 10},
                 {"CdCliente", adesao ? 102 : 101},
                 {"CdItemContrato", adesao ? 41 : 24},
                 {"DtVigencia", inicio},
                 {"DtTermino", fim},
                 {"ContratoAdesao", adesao}}};
    }
    if (nome == QLatin1String("anexos"))
        return {QStringLiteral("TfrmCadContratoNewAnexos"),
                {{"CdContrato", 10}, {"DtIniContrato", inicio}, {"DtFimContrato", fim}}};
    // Reached by "observações" and by every name not matched above, so a mistyped list name opens
    // the notes instead of failing here.
    return {QStringLiteral("TfrmCadContratoNewObservacoes"),
            {{"CdContrato", 10}, {"DtIniContrato", inicio}, {"DtFimContrato", fim}}};
}

// Opens a list by registered class name, as a caller without the concrete type would. The result
// is null when nothing is created or the window is not a ListaContrato. Entries in muda replace
// those of abertura with the same key, or add new ones.
std::unique_ptr<ListaContrato> abre(const QString& nome, const QVariantMap& muda = {}) {
    const Abertura a = abertura(nome);
    std::unique_ptr<ListaContrato> w(
        qobject_cast<ListaContrato*>(kdv::forms::WindowRegistry::create(a.classe, nullptr)));
    if (!w)
        return w;
    QVariantMap contexto = a.contexto;
    for (auto it = muda.begin(); it != muda.end(); ++it)
        contexto[it.key()] = it.value();
    // setProperty returns false for a name the class does not declare, and a list left with a
    // default value could pass a test for the wrong reason, so the run aborts instead. The map is
    // walked in key order, not in the order written in abertura, so the setters cannot rely on one
    // another.
    for (auto it = contexto.begin(); it != contexto.end(); ++it)
        if (!w->setProperty(it.key().toLatin1().constData(), it.value()))
            qFatal("no property %s", qPrintable(it.key()));
    // Comes after the last property, since the tests count on the list being read with the whole
    // context in place.
    w->Inicializa();
    return w;
}

// Moves the list's current record to the row with this key, using the key field named by the
// list's descriptor, so one helper serves all four tables. Returns false when the row is not in
// the list. Tests rely on the move itself too, because the delete button follows the current row.
bool vaiPara(ListaContrato& w, int chave) {
    return w.qryLista->locate({w.descricao().campoChave}, {chave});
}

// Reads the titles from the grid's model in display order, so a comparison catches a column that
// is missing, extra or out of place.
QStringList titulos(const ListaContrato& w) {
    QStringList t;
    for (int i = 0; i < w.grdLista->model()->columnCount(); ++i)
        t << w.grdLista->model()->headerData(i, Qt::Horizontal).toString();
    return t;
}

// Returns the background colour the list gives to a row. It leaves that row current, and
// copiasDaAdesao depends on this when it checks the delete button right after a call.
QColor fundo(ListaContrato& w, int chave) {
    vaiPara(w, chave);
    // recNo counts from 1 and model rows from 0, hence the subtraction: the third record is model
    // row 2.
    return w.cores()
        ->appearance(w.grdLista->model()->index(w.qryLista->recNo() - 1, 0), false)
        .background;
}

// Reads a single-value query as an int straight from the database, so a test can tell what was
// stored from what the list shows.
int conta(const Fixture& f, const QString& sql) {
    return f.base.value(sql).toInt();
}

// Opens the binding dialog for customer 101 over the whole of 2024. With vinculo 0 it is for new
// links only. With an existing link's key the dialog takes that link's period in place of the one
// set here, as vinculacaoUmPorServico shows. Inicializa has already run on return, so a test that
// needs another field set first must build the dialog itself.
std::unique_ptr<TfrmCadContratoNewPercentualVinculacao> vinculacao(int contrato, int item,
                                                                   int vinculo = 0) {
    std::unique_ptr<TfrmCadContratoNewPercentualVinculacao> w(
        kdv::forms::Forms::create<TfrmCadContratoNewPercentualVinculacao>(nullptr));
    w->CdContrato = contrato;
    w->CdCliente = 101;
    w->CdItemContrato = item;
    w->CdItemContratoPercentual = vinculo;
    w->DtVigencia = dt(1, 1, 2024);
    w->DtTermino = dt(31, 12, 2024, 23, 59, 59);
    w->Inicializa();
    return w;
}

// The shown row of the item (0-based), -1 when absent.
int linhaDoItem(TfrmCadContratoNewPercentualVinculacao& w, int item) {
    // Searches by row index through the dataset, because marcaLinha and the grid's model take a
    // row number and not an item key.
    auto* q = w.qryListaServicosContrato;
    for (int i = 0; i < q->recordCount(); ++i)
        if (q->valueAt(i, q->fieldByName(QStringLiteral("CDITEMCONTRATO")).index()).toInt() == item)
            return i;
    return -1;
}

// The stored links of one item as service, start, end and including operator, in that column
// order. They are sorted by service code, so callers can index the result without depending on the
// order of insertion.
QList<QVariantList> vinculos(const Fixture& f, int item) {
    return f.base.rows(
        QStringLiteral("SELECT CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, CDOPINCL FROM "
                       "FATITEMCONTRATOPERCENTUAL WHERE CDITEMCONTRATO = :i ORDER BY "
                       "CDPRODUTOFATURAMENTO"),
        {{QStringLiteral("i"), item}});
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data. Each test builds its own ListasFixture and declares it before any window. Locals are
// destroyed in reverse order, so the windows go first, while the fixture still exists.
class TestListas : public QObject {
    Q_OBJECT
private slots:
    // --- the four lists over one dialog

    void aparencia_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QString>("rodape");  // null: none
        QTest::addColumn<int>("linhas");
        QTest::newRow("pacote") << "pacote"
                                << "Itens do pacote"
                                << QStringList{"Dt. vigência",
                                               "Dt. término",
                                               "Seq Pedido",
                                               "Serviço",
                                               "Unidade",
                                               "Franquia",
                                               "Unidade franquia",
                                               "Valor",
                                               "Não conformidade/Alerta",
                                               "Classe da não conformidade",
                                               "Incluído",
                                               "Usuário que incluiu",
                                               "Alterado",
                                               "Usuário que alterou",
                                               "Nº Item de Pacote",
                                               "Nº Item de Pacote do Embarcador"}
                                << "Total de serviços no pacote: 2" << 2;
        QTest::newRow("percentual") << "percentual"
                                    << "Itens para cálculo do valor percentual"
                                    << QStringList{"Dt. vigência",
                                                   "Dt. término",
                                                   "Serviço",
                                                   "Incluído",
                                                   "Usuário que incluiu",
                                                   "Alterado",
                                                   "Usuário que alterou",
                                                   "Nº Item Percentual",
                                                   "Nº Item Percental Adesão"}
                                    << "Total de serviços no pacote: 2" << 2;
        // The null QString says that this list shows no total label. An empty but non-null string
        // would instead demand a visible label with no text, since aparencia tests isNull and not
        // isEmpty.
        QTest::newRow("anexos") << "anexos"
                                << "Anexos do Contrato 10"
                                << QStringList{"Data vigência", "Data término", "Descrição",
                                               "Caminho do arquivo"}
                                << QString() << 2;
        QTest::newRow("observações")
            << "observações"
            << "Observações do contrato - 10"
            << QStringList{"Data início",         "Data término",         "Observação",
                           "Data inclusão",       "Operador que incluiu", "Data alteração",
                           "Operador que alterou"}
            << QString() << 2;
    }
    void aparencia() {
        QFETCH(QString, lista);
        QFETCH(QString, titulo);
        QFETCH(QStringList, colunas);
        QFETCH(QString, rodape);
        QFETCH(int, linhas);
        ListasFixture f;
        auto w = abre(lista);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), titulo);
        QCOMPARE(titulos(*w), colunas);
        QCOMPARE(w->qryLista->recordCount(), linhas);
        // abre never calls show on the window, so isVisible could be false for a label that is not
        // hidden. isVisibleTo asks whether the label would appear if the window did.
        QCOMPARE(w->lblTotal->isVisibleTo(w.get()), !rodape.isNull());
        if (!rodape.isNull())
            QCOMPARE(w->lblTotal->text(), rodape);
        kdv::test::foto(*w, QStringLiteral("lista_") + lista);
    }

    // Checks the displayed text of row 3, the copied row, where formatting shows: dates as
    // dd/mm/yyyy, a sequence padded to "001", and a decimal comma in "3,00".
    void pacoteFormatos() {
        ListasFixture f;
        auto w = abre(QStringLiteral("pacote adesão"));
        QVERIFY(vaiPara(*w, 3));
        // Reads the cell of whichever record is current when it is called, so the vaiPara above
        // decides the row. The column numbers match the package titles in aparencia_data: 3 is
        // "Serviço", 7 is "Valor" and 15 is "Nº Item de Pacote do Embarcador".
        const auto celula = [&](int coluna) {
            return w->grdLista->model()->index(w->qryLista->recNo() - 1, coluna).data().toString();
        };
        QCOMPARE(celula(0), QStringLiteral("01/01/2024"));
        QCOMPARE(celula(2), QStringLiteral("001"));
        QCOMPARE(celula(3), QStringLiteral("EXCEDENTE DE POSIÇÕES"));
        QCOMPARE(celula(7), QStringLiteral("3,00"));
        QCOMPARE(celula(11), QStringLiteral("ANA OPERADORA"));
        QCOMPARE(celula(15), QStringLiteral("1"));
        // an empty list's footer has no digits
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPACOTE"));
        // The rows were deleted behind the list's back, so it has to be read again before the
        // footer can change.
        w->btnAtualizar->click();
        QCOMPARE(w->lblTotal->text(), QStringLiteral("Total de serviços no pacote: "));
    }

    // Pairs sets of right codes with the buttons they should enable. In the package and notes
    // lists one code opens adding and another opens deleting. In the percentage list 090008021
    // opens both, and the attachments need none. The row with the package's codes shows that
    // rights do not leak from one list to another.
    void direitos_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("inclui");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("pacote sem direitos") << "pacote" << QStringList{} << false << false;
        QTest::newRow("pacote incluir") << "pacote" << QStringList{"090008017"} << true << false;
        QTest::newRow("pacote excluir") << "pacote" << QStringList{"090008018"} << false << true;
        QTest::newRow("percentual sem direitos") << "percentual" << QStringList{} << false << false;
        QTest::newRow("percentual") << "percentual" << QStringList{"090008021"} << true << true;
        QTest::newRow("percentual com os do pacote")
            << "percentual" << QStringList{"090008017", "090008018", "090008022"} << false << false;
        QTest::newRow("anexos sem direitos") << "anexos" << QStringList{} << true << true;
        QTest::newRow("observações sem direitos")
            << "observações" << QStringList{} << false << false;
        QTest::newRow("observações incluir")
            << "observações" << QStringList{"090008023"} << true << false;
        QTest::newRow("observações excluir")
            << "observações" << QStringList{"090008024"} << false << true;
    }
    void direitos() {
        QFETCH(QString, lista);
        QFETCH(QStringList, codigos);
        QFETCH(bool, inclui);
        QFETCH(bool, exclui);
        ListasFixture f;
        // Set before the list opens, so the rights are already in place for whatever the window
        // decides while it initialises.
        ListasFixture::direitos(codigos);
        auto w = abre(lista);
        QCOMPARE(w->btnIncluir->isEnabled(), inclui);
        QCOMPARE(w->btnExcluir->isEnabled(), exclui);
        w->qryLista->last();  // every row follows the same rule
        QCOMPARE(w->btnExcluir->isEnabled(), exclui);
        // a button without its right does nothing, even when clicked by a shortcut
        w->btnIncluirClick();
        w->btnExcluirClick();
        // Read as "if deleting is not allowed, no box appeared". When it is allowed the handler
        // may well ask its question, and this test makes no demand on that. The next line treats
        // adding and the modal dialogs in the same way.
        QVERIFY(f.caixas.shown().isEmpty() || exclui);
        QVERIFY(f.modais.ran().isEmpty() || inclui);
    }

    // In both tables key 3 is a row copied from another contract and key 4 is the membership
    // contract's own. The right to delete is granted, so a disabled button can only come from the
    // row.
    void copiasDaAdesao_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<int>("copia");
        QTest::addColumn<int>("propria");
        QTest::newRow("pacote") << "pacote adesão" << QStringList{"090008018"} << 3 << 4;
        QTest::newRow("percentual") << "percentual adesão" << QStringList{"090008021"} << 3 << 4;
    }
    void copiasDaAdesao() {
        QFETCH(QString, lista);
        QFETCH(QStringList, codigos);
        QFETCH(int, copia);
        QFETCH(int, propria);
        ListasFixture f;
        ListasFixture::direitos(codigos);
        auto w = abre(lista);
        // fundo has just made the copied row current, so the next check reads the delete button
        // for that row. The same pairing is used for the contract's own row below.
        QCOMPARE(fundo(*w, copia), QColor(255, 159, 64));
        QVERIFY(!w->btnExcluir->isEnabled());
        QCOMPARE(fundo(*w, propria), QColor(Qt::white));
        QVERIFY(w->btnExcluir->isEnabled());
        // Going back to the copy must disable the button again, which shows that its state is
        // worked out at each move and does not stay as the last row left it.
        QVERIFY(vaiPara(*w, copia));
        QVERIFY(!w->btnExcluir->isEnabled());
        // outside a membership contract a copied row is still drawn orange, and deletable
        auto fora = abre(lista, {{"ContratoAdesao", false}});
        // Only the ContratoAdesao flag differs from the first window, and the data is the same.
        // The colour therefore depends on the row alone, while the block on deleting needs both
        // the row and the flag.
        QCOMPARE(fundo(*fora, copia), QColor(255, 159, 64));
        QVERIFY(fora->btnExcluir->isEnabled());
    }

    void faturado_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("pacote") << "pacote" << QStringList{"090008018"} << "FATITEMCONTRATOPACOTE";
        QTest::newRow("percentual")
            << "percentual" << QStringList{"090008021"} << "FATITEMCONTRATOPERCENTUAL";
    }
    // Covers both moments at which an invoiced row can be caught: by the list, from the values it
    // has read, and by the database, when those values are out of date.
    void faturado() {
        QFETCH(QString, lista);
        QFETCH(QStringList, codigos);
        QFETCH(QString, tabela);
        ListasFixture f;
        ListasFixture::direitos(codigos);
        auto w = abre(lista);
        const int antes = conta(f, QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        // row 2 is invoiced: refused before any question
        QVERIFY(vaiPara(*w, 2));
        // Scripts the reply to a box with exactly this text. A confirmation asked first would not
        // match and would turn up in unexpected().
        f.caixas.answer(MsgButton::Ok, kFaturado);
        w->btnExcluir->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // One box in total: the refusal came without a confirmation question before or after it.
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(conta(f, QStringLiteral("SELECT COUNT(*) FROM ") + tabela), antes);

        // row 1, invoiced by another workstation after the list was read: the procedure refuses
        QVERIFY(vaiPara(*w, 1));
        // Marks the rows as invoiced without refreshing the list, which still holds row 1 as not
        // invoiced. Its own check lets the row through, and the deletion goes on to the procedure.
        f.base.exec(QStringLiteral("UPDATE %1 SET FLFATURADO = 1").arg(tabela));
        // The exact text of the error box is not known here, so boxes without a script get their
        // default button. The Yes scripted next is for the confirmation question.
        f.caixas.answerAllWithDefault(true);
        f.caixas.answer(MsgButton::Yes);
        w->btnExcluir->click();
        QCOMPARE(conta(f, QStringLiteral("SELECT COUNT(*) FROM ") + tabela), antes);
        // Uses contains because the procedure's message may arrive inside a longer error text. The
        // last box is the one to look at, since the confirmation comes before it.
        QVERIFY2(f.caixas.texts().last().contains(kFaturado),
                 qPrintable(f.caixas.texts().join('\n')));
    }

    // Each row names a record that may be deleted, the exact question, the caption, the default
    // button and a query that counts that one record. The notes differ from the others: their
    // caption is "Atenção" and the default is No, so pressing Enter does not delete.
    void exclusao_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("padrao");
        QTest::addColumn<QString>("contagem");
        QTest::newRow("pacote")
            << "pacote" << QStringList{"090008018"} << 1
            << "Deseja realmente excluir o serviço \"EXCEDENTE DE POSIÇÕES\" do pacote?"
            << "Confirmação" << int(MsgButton::Yes)
            << "SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATOPACOTE = 1";
        QTest::newRow("percentual")
            << "percentual" << QStringList{"090008021"} << 1
            << "Deseja realmente excluir o serviço \"MONITORAMENTO\" dos itens de percentual?"
            << "Confirmação" << int(MsgButton::Yes)
            << "SELECT COUNT(*) FROM FATITEMCONTRATOPERCENTUAL WHERE CDITEMCONTRATOPERCENTUAL = 1";
        QTest::newRow("anexos")
            << "anexos" << QStringList{} << 2
            << "Deseja realmente excluir o anexo \"tabela de preços\"?"
            << "Confirmação" << int(MsgButton::Yes)
            << "SELECT COUNT(*) FROM FATCONTRATOANEXO WHERE CDCONTRATOANEXO = 2";
        QTest::newRow("observações") << "observações" << QStringList{"090008024"} << 3
                                     << "Deseja realmente excluir a observação?"
                                     << "Atenção" << int(MsgButton::No)
                                     << "SELECT COUNT(*) FROM FATITEMCONTRATOOBSERVACOES WHERE "
                                        "CDITEMCONTRATOOBSERVACOES = 3";
    }
    // Answers No and then Yes to the same question on the same row. The count stays at 1 after the
    // first click and drops to 0 after the second.
    void exclusao() {
        QFETCH(QString, lista);
        QFETCH(QStringList, codigos);
        QFETCH(int, chave);
        QFETCH(QString, pergunta);
        QFETCH(QString, titulo);
        QFETCH(int, padrao);
        QFETCH(QString, contagem);
        ListasFixture f;
        ListasFixture::direitos(codigos);
        auto w = abre(lista);
        const int linhas = w->qryLista->recordCount();
        QVERIFY(vaiPara(*w, chave));
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnExcluir->click();
        QCOMPARE(conta(f, contagem), 1);
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->btnExcluir->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().size(), 2);  // asked at each click
        QCOMPARE(f.caixas.shown().last().caption, titulo);
        QCOMPARE(int(f.caixas.shown().last().defaultButton), padrao);
        QCOMPARE(conta(f, contagem), 0);
        // The list must have dropped the row as well. The count query above proves only that the
        // table lost it.
        QCOMPARE(w->qryLista->recordCount(), linhas - 1);
    }

    // The contract's attachments by start, then end; another contract's never.
    void anexosOrdem() {
        // Adds rows that tell the two sort keys apart. "proposta" comes first for its 2023 start
        // although it ends in late 2025, so the end date cannot be the main key. "outro" starts in
        // 2020 and would lead the list if contract 11 were not filtered out.
        ListasFixture f;
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DTVIGENCIA, DTTERMINO, DSDESCRICAO, "
            "CAMINHOARQUIVO) VALUES "
            "(10, '2024-01-01 00:00:00.000', '2024-06-30 23:59:59.000', 'aditivo', '/a.pdf'), "
            "(10, '2023-03-15 00:00:00.000', '2025-12-31 23:59:59.000', 'proposta', '/p.pdf'), "
            "(11, '2020-01-01 00:00:00.000', '2020-12-31 23:59:59.000', 'outro', '/o.pdf')"));
        auto w = abre(QStringLiteral("anexos"));
        QVERIFY(w);
        QStringList descricoes;
        // Steps through the dataset from the first record, so the descriptions are collected in
        // the order the list holds them.
        for (w->qryLista->first(); !w->qryLista->eof(); w->qryLista->next())
            descricoes << w->qryLista->fieldByName(QStringLiteral("DSDESCRICAO")).asString();
        QCOMPARE(descricoes,
                 (QStringList{"proposta", "aditivo", "contrato assinado", "tabela de preços"}));
    }

    // Deleting a link takes that row only: the item's other link and the other item's links
    // stay whole.
    void percentualExclusaoSoDoVinculo() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008021")});
        // Takes a copy of the whole table before the list opens. Comparing whole rows afterwards
        // would also show a change to a column in one of the links that must remain.
        QStringList esperadas =
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPercentual);
        QCOMPARE(esperadas.size(), 4);
        // Makes sure the row taken out of the expected result is link 1 of item 24, the one
        // deleted below. If the fixture's rows changed order, the test would stop here instead of
        // comparing against the wrong set.
        QVERIFY(esperadas.first().startsWith(QStringLiteral("1|24|100|")));
        esperadas.removeFirst();
        auto w = abre(QStringLiteral("percentual"));
        QVERIFY(vaiPara(*w, 1));
        f.caixas.answer(MsgButton::Yes);
        w->btnExcluir->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        KDV_COMPARE_ROWS(kdv::test::rows::FatItemContratoPercentual,
                         kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPercentual),
                         esperadas);
    }

    // --- package services

    void pacoteDetalhe() {
        ListasFixture f;
        // lista owns the window, and w is only a typed view of it for reaching the detail edits.
        // lista must therefore outlive w.
        auto lista = abre(QStringLiteral("pacote adesão"));
        auto* w = qobject_cast<TfrmCadContratoNewPacote*>(lista.get());
        QVERIFY(w);
        QVERIFY(vaiPara(*w, 3));
        QCOMPARE(w->edtDetalheVigencia->text(), QStringLiteral("01/01/2024"));
        QCOMPARE(w->edtDetalheValor->text(), QStringLiteral("3,00"));
        QCOMPARE(w->edtDetalheFranquia->text(), QStringLiteral("10,00"));
        QVERIFY(vaiPara(*w, 4));
        QCOMPARE(w->edtDetalheVigencia->text(), QStringLiteral("01/02/2024"));
        QCOMPARE(w->edtDetalheValor->text(), QStringLiteral("1,00"));
        // Row 4 shows an empty text here and not "0,00", so a missing allowance stays distinct
        // from one of zero.
        QCOMPARE(w->edtDetalheFranquia->text(), QString());
        // typed there, saved nowhere
        QTest::keyClicks(w->edtDetalheValor, QStringLiteral("999"));
        // Refreshing and closing are the two points at which a half-typed value could be posted,
        // so both are run before the table is checked.
        w->btnAtualizar->click();
        QVERIFY(w->closeForm());
        // Compared as a decimal and not as text, so the number of stored decimal places does not
        // matter. The value is still 1 after "999" was typed into its edit.
        QCOMPARE(f.pacote(4, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("1"));
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), 4);
    }

    void pacoteEditor() {
        ListasFixture f;
        // The same rights hold for the whole test, so when row 3 opens read-only and row 4 opens
        // for editing, the difference comes from the rows.
        ListasFixture::direitos({QStringLiteral("090008017"), QStringLiteral("090008019")});
        auto w = abre(QStringLiteral("pacote adesão"));
        // a double click on a copy opens it read-only; the list is not read again
        QVERIFY(vaiPara(*w, 3));
        bool visto = false;
        // Scripts the next modal run. The handler receives the dialog in place of a user, and its
        // return value stands as the modal result. The cast is to a reference, so a dialog of
        // another class throws instead of passing a null pointer on.
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewPacoteServico&>(d);
            visto = true;
            // On failure QCOMPARE and QVERIFY execute a plain return, which does not compile in a
            // handler that returns int. The inner void lambda gives them a place to return from. A
            // failed check therefore leaves only this inner block, and the handler still runs to
            // its end.
            [&] {
                QCOMPARE(e.CdItemContratoPacote, 3);
                QCOMPARE(e.CdItemContrato, 40);
                QCOMPARE(e.DtVigencia, dt(1, 1, 2024));
                QCOMPARE(e.NrCGCCPFPagador, QStringLiteral("11222333000144"));
                QVERIFY(e.SomenteLeitura);
                QVERIFY(!e.btnSalvar->isEnabled());
            }();
            // Adds a third row to item 40 while the dialog is open, as a marker: the list's count
            // tells later whether it was read again.
            f.base.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) "
                "VALUES (40, 2)"));
            return 0;
        });
        emit w->grdLista->recordDoubleClicked();
        // Without this, a double click that opened nothing would skip the checks inside the
        // handler and still pass.
        QVERIFY(visto);
        // Still 2 although the table now has 3 rows for this item, so closing the copy did not
        // make the list read again.
        QCOMPARE(w->qryLista->recordCount(), 2);
        // the membership contract's own row opens for editing
        QVERIFY(vaiPara(*w, 4));
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewPacoteServico&>(d);
            [&] {
                QVERIFY(!e.SomenteLeitura);
                QVERIFY(e.btnSalvar->isEnabled());
            }();
            e.qryServico->cancel();  // leaves without the closing question
            return 0;
        });
        emit w->grdLista->recordDoubleClicked();
        // adding passes the package's context and reads the list again
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewPacoteServico&>(d);
            [&] {
                QCOMPARE(e.CdItemContratoPacote, 0);
                QCOMPARE(e.CdItemContrato, 40);
                QCOMPARE(e.DtTermino, dt(31, 12, 2024, 23, 59, 59));
                QCOMPARE(e.CdCliente, 102);
                QCOMPARE(e.NrCGCCPFPagador, QStringLiteral("11222333000144"));
                QVERIFY(!e.SomenteLeitura);
            }();
            // A new record is pending in the editor, and leaving it so could bring up the closing
            // question, which no script answers here.
            e.qryServico->cancel();
            return 0;
        });
        w->btnIncluir->click();
        QVERIFY2(f.modais.unexpected().isEmpty(), qPrintable(f.modais.unexpected().join('\n')));
        QCOMPARE(f.modais.ran().size(), 3);
        // The third row is the one inserted while the copy was open. Nothing was saved in the add
        // dialog, so the count of 3 comes from the list being read again after it closed.
        QCOMPARE(w->qryLista->recordCount(), 3);
    }

    // --- percentage links

    void vinculacaoHabilita_data() {
        QTest::addColumn<int>("contrato");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<bool>("habilitado");
        // The first row meets every condition, and each of the others breaks exactly one: the
        // right, the kind of contract or the read-only flag. Code 090008021, which opens the
        // buttons of the percentage list, is not enough to bind.
        QTest::newRow("com o direito") << 10 << QStringList{"090008022"} << false << true;
        QTest::newRow("sem o direito") << 10 << QStringList{"090008021"} << false << false;
        QTest::newRow("contrato de adesão") << 13 << QStringList{"090008022"} << false << false;
        QTest::newRow("somente leitura") << 10 << QStringList{"090008022"} << true << false;
    }
    // Builds the dialog by hand instead of through vinculacao, because SomenteLeitura and the
    // contract vary and must be set before Inicializa.
    void vinculacaoHabilita() {
        QFETCH(int, contrato);
        QFETCH(QStringList, codigos);
        QFETCH(bool, somenteLeitura);
        QFETCH(bool, habilitado);
        ListasFixture f;
        ListasFixture::direitos(codigos);
        std::unique_ptr<TfrmCadContratoNewPercentualVinculacao> w(
            kdv::forms::Forms::create<TfrmCadContratoNewPercentualVinculacao>(nullptr));
        w->CdContrato = contrato;
        w->CdCliente = 101;
        w->CdItemContrato = 24;
        w->DtVigencia = dt(1, 1, 2024);
        w->DtTermino = dt(31, 12, 2024, 23, 59, 59);
        w->SomenteLeitura = somenteLeitura;
        w->Inicializa();
        // With nothing ticked the button is off in all four cases, so the checks below see the
        // effect of the tick.
        QVERIFY(!w->btnVincular->isEnabled());
        const int linha = linhaDoItem(*w, 21);
        QVERIFY(linha >= 0);
        w->marcaLinha(linha, true);
        // An entry is the service code, a bar and the contract item: item 21 is for service 12,
        // hence "12|21". The selection is kept even when the button stays disabled.
        QCOMPARE(w->ServicosSelecionados(), QStringList{QStringLiteral("12|21")});
        QCOMPARE(w->btnVincular->isEnabled(), habilitado);
        // ticking twice keeps one entry; unticking empties the selection
        w->marcaLinha(linha, true);
        QCOMPARE(w->ServicosSelecionados().size(), 1);
        w->marcaLinha(linha, false);
        QVERIFY(w->ServicosSelecionados().isEmpty());
        QVERIFY(!w->btnVincular->isEnabled());
        // Calls the handler directly, since click() on a disabled button does nothing. With no row
        // ticked, item 24 must keep just the two links it started with.
        w->btnVincularClick();
        QCOMPARE(vinculos(f, 24).size(), 2);
    }

    // A click on the tick cell ticks and unticks its row; a click on the row's indicator only
    // ticks it.
    void vinculacaoCliques() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008022")});
        auto w = vinculacao(10, 24);
        const int linha = linhaDoItem(*w, 21);
        QVERIFY(linha >= 0);
        // Column 0 holds the tick box, and the grid tells the cells apart by column.
        const QModelIndex marca = w->grdServicos->model()->index(linha, 0);
        // Emits the header's signal as a real click on the row indicator would, with no need for
        // the window to be on screen or for pixel positions.
        emit w->grdServicos->verticalHeader()->sectionClicked(linha);
        QCOMPARE(w->ServicosSelecionados(), QStringList{QStringLiteral("12|21")});
        QVERIFY(w->btnVincular->isEnabled());
        // The second click on the indicator is what tells ticking from toggling: a toggle would
        // leave the selection empty here.
        emit w->grdServicos->verticalHeader()->sectionClicked(linha);
        QCOMPARE(w->ServicosSelecionados(), QStringList{QStringLiteral("12|21")});
        w->grdServicos->clicked(marca);
        QVERIFY(w->ServicosSelecionados().isEmpty());
        QVERIFY(!w->btnVincular->isEnabled());
        w->grdServicos->clicked(marca);
        QCOMPARE(w->ServicosSelecionados(), QStringList{QStringLiteral("12|21")});
        // a click on another column ticks nothing
        w->grdServicos->clicked(w->grdServicos->model()->index(linhaDoItem(*w, 20), 1));
        QCOMPARE(w->ServicosSelecionados(), QStringList{QStringLiteral("12|21")});
    }

    void vinculacaoGrava() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008022")});
        // Clears the links that come with the fixture, so whatever vinculos returns at the end was
        // written by this dialog.
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPERCENTUAL"));
        auto w = vinculacao(10, 24);
        // the customer's items in force in 2024, of its live contracts only
        QCOMPARE(w->qryListaServicosContrato->recordCount(), 7);
        // Item 40 belongs to customer 102, as in abertura, so it must not be offered to customer
        // 101.
        QVERIFY(linhaDoItem(*w, 40) < 0);
        // a click on the tick cell ticks the row, in the order ticked
        const QModelIndex marca = w->grdServicos->model()->index(linhaDoItem(*w, 30), 0);
        w->grdServicos->clicked(marca);
        QCOMPARE(w->grdServicos->model()->data(marca, Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        // Item 30 is already ticked by the click, so the order becomes 30, 21, 20. The item
        // numbers fall while the expected list keeps this sequence, which rules out sorting by
        // item.
        for (int item : {21, 20})
            w->marcaLinha(linhaDoItem(*w, item), true);
        QCOMPARE(w->ServicosSelecionados(),
                 (QStringList{QStringLiteral("1|30"), QStringLiteral("12|21"),
                              QStringLiteral("100|20")}));
        kdv::test::foto(*w, QStringLiteral("vinculacao"));
        w->btnVincular->click();
        // A successful binding closes the dialog by itself.
        QVERIFY(w->isClosed());
        const QList<QVariantList> feitos = vinculos(f, 24);
        QCOMPARE(feitos.size(), 3);
        QList<int> servicos;
        // Every link gets the period given to the dialog and the operator who is logged in,
        // whichever row it came from.
        for (const QVariantList& v : feitos) {
            servicos << v[0].toInt();
            QCOMPARE(v[1].toDateTime(), dt(1, 1, 2024));
            QCOMPARE(v[2].toDateTime(), dt(31, 12, 2024, 23, 59, 59));
            QCOMPARE(v[3].toInt(), kOperador);
        }
        QCOMPARE(servicos, (QList<int>{1, 12, 100}));
    }

    void vinculacaoUmPorServico() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008022")});
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPERCENTUAL"));
        // a dialog on an existing link lends its period to the new links
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES (24, 5, '2024-02-01 00:00:00.000', "
            "'2024-06-30 23:59:59.000')"));
        // The database assigned the key, so it is read back. MAX is enough because the table was
        // emptied just before and holds this one row.
        const int vinculo = f.base
                                .value(QStringLiteral("SELECT MAX(CDITEMCONTRATOPERCENTUAL) FROM "
                                                      "FATITEMCONTRATOPERCENTUAL"))
                                .toInt();
        auto w = vinculacao(10, 24, vinculo);
        // vinculacao set 1 January, but the edit shows 1 February: the stored link's period has
        // replaced the one passed in.
        QCOMPARE(w->edtDtVigencia->date(), QDate(2024, 2, 1));
        // items 20 and 22 are both service 100
        w->marcaLinha(linhaDoItem(*w, 20), true);
        w->marcaLinha(linhaDoItem(*w, 22), true);
        // The selection keeps both entries, "100|20" and "100|22", because the items differ. The
        // reduction to one link per service happens only when they are written.
        QCOMPARE(w->ServicosSelecionados().size(), 2);
        w->btnVincular->click();
        const QList<QVariantList> feitos = vinculos(f, 24);
        // One link already there plus one new one, not two. Since vinculos sorts by service, index
        // 0 is the old link for service 5 and index 1 the new link for service 100.
        QCOMPARE(feitos.size(), 2);
        QCOMPARE(feitos[1][0].toInt(), 100);
        QCOMPARE(feitos[1][1].toDateTime(), dt(1, 2, 2024));
        QCOMPARE(feitos[1][2].toDateTime(), dt(30, 6, 2024, 23, 59, 59));
        // the link the dialog was opened on is as it was
        QCOMPARE(feitos[0][0].toInt(), 5);
    }

    void vinculacaoLinhasInteiras() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008022")});
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPERCENTUAL"));
        // a new link: the item, the service, the item's period, stamped as an inclusion only
        auto novo = vinculacao(10, 24);
        novo->marcaLinha(linhaDoItem(*novo, 21), true);
        novo->btnVincular->click();
        QVERIFY(novo->isClosed());
        // Emptying the table need not restart the key numbering, so the new key is read back and
        // placed in the expected row.
        const int chave = f.base
                              .value(QStringLiteral("SELECT MAX(CDITEMCONTRATOPERCENTUAL) FROM "
                                                    "FATITEMCONTRATOPERCENTUAL"))
                              .toInt();
        // Compares every column of the row, in the order of the INSERT further down. "agora"
        // stands where the inclusion time goes and "~" marks a null, so alteration date, altering
        // operator, invoiced flag and membership link must all be left null.
        KDV_COMPARE_ROWS(kdv::test::rows::FatItemContratoPercentual,
                         kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPercentual),
                         QStringList{QStringLiteral("%1|24|12|2024-01-01 00:00:00.000|"
                                                    "2024-12-31 23:59:59.000|agora|7|~|~|~|~")
                                         .arg(chave)});

        // a dialog on a stored link whose every column differs: that link stays whole, the new
        // one takes its period and nothing else of it
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPERCENTUAL"));
        // IDENTITY_INSERT allows the key to be set to 60 by hand, and the next automatic key is
        // then 61, which the expected rows below rely on. Each column gets a value that the dialog
        // would not write itself, so anything copied into the new link would show.
        f.base.exec(QStringLiteral(
            "SET IDENTITY_INSERT FATITEMCONTRATOPERCENTUAL ON;"
            "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATOPERCENTUAL, CDITEMCONTRATO, "
            "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, DTINCL, CDOPINCL, DTALTER, CDOPALTER, "
            "FLFATURADO, CDITEMCONTRATOPERCENTUALADESAO) VALUES (60, 24, 5, "
            "'2024-02-01 00:00:00.000', '2024-06-30 23:59:59.000', '2024-01-05 08:00:00.000', 41, "
            "'2024-01-06 09:00:00.000', 42, 0, 3);"
            "SET IDENTITY_INSERT FATITEMCONTRATOPERCENTUAL OFF"));
        auto existente = vinculacao(10, 24, 60);
        existente->marcaLinha(linhaDoItem(*existente, 20), true);
        existente->btnVincular->click();
        QVERIFY(existente->isClosed());
        // The binding went through with no question, warning or error on the way.
        QCOMPARE(f.caixas.shown().size(), 0);
        // Link 60 must come back unchanged, with its operators 41 and 42 and its reference to 3.
        // Link 61 shares only the item and the period with it, and has its own service, inclusion
        // time and operator 7.
        KDV_COMPARE_ROWS(
            kdv::test::rows::FatItemContratoPercentual,
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPercentual),
            (QStringList{
                QStringLiteral("60|24|5|2024-02-01 00:00:00.000|2024-06-30 23:59:59.000|"
                               "2024-01-05 08:00:00.000|41|2024-01-06 09:00:00.000|42|0|3"),
                QStringLiteral("61|24|100|2024-02-01 00:00:00.000|"
                               "2024-06-30 23:59:59.000|agora|7|~|~|~|~")}));
    }

    void vinculacaoTudoOuNada() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008022")});
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATOPERCENTUAL"));
        // Makes only the insert of service 100 fail. RAISE(ABORT) is SQLite's own trigger syntax,
        // so the statement goes through execNative and not through exec, which takes the
        // application's SQL.
        f.base.execNative(QStringLiteral(
            "CREATE TRIGGER falha_cem BEFORE INSERT ON FATITEMCONTRATOPERCENTUAL "
            "WHEN NEW.CDPRODUTOFATURAMENTO = 100 BEGIN SELECT RAISE(ABORT, 'falha simulada'); "
            "END"));
        auto w = vinculacao(10, 24);
        // Item 21 is ticked first and its service 12 does not trip the trigger, while item 20 with
        // service 100 does. A binding that kept what had already succeeded would leave one link
        // behind.
        w->marcaLinha(linhaDoItem(*w, 21), true);
        w->marcaLinha(linhaDoItem(*w, 20), true);
        f.caixas.answerAllWithDefault(true);
        w->btnVincular->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QVERIFY2(f.caixas.texts().first().contains(QStringLiteral("falha simulada")),
                 qPrintable(f.caixas.texts().join('\n')));
        // Not even the link for service 12 remains, so the links of one binding are written
        // together or not at all.
        QVERIFY(vinculos(f, 24).isEmpty());
        // After a failure the dialog stays open, unlike after a successful binding.
        QVERIFY(!w->isClosed());
    }

    void percentualAbreVinculacao() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008021"), QStringLiteral("090008022")});
        auto w = abre(QStringLiteral("percentual adesão"));
        QVERIFY(vaiPara(*w, 4));
        f.modais.expect([&](QDialog& d) {
            auto& v = dynamic_cast<TfrmCadContratoNewPercentualVinculacao&>(d);
            [&] {
                QCOMPARE(v.CdItemContratoPercentual, 4);
                QCOMPARE(v.CdItemContrato, 41);
                // The list was opened with 1 January, but link 4 starts on 1 February, so the date
                // comes from the row that was double-clicked.
                QCOMPARE(v.DtVigencia, dt(1, 2, 2024));
                // Both rights are granted, so the read-only state does not come from a missing
                // one. This is a membership contract.
                QVERIFY(v.SomenteLeitura);
            }();
            // Adds a row while the dialog is open, so that the count afterwards shows whether the
            // list was read again: item 41 goes from 2 links to 3.
            f.base.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) "
                "VALUES (41, 2)"));
            return 0;
        });
        emit w->grdLista->recordDoubleClicked();
        QVERIFY(f.modais.unexpected().isEmpty());
        QCOMPARE(w->qryLista->recordCount(), 3);  // read again
    }

    // Adding opens the binding dialog for new links of the item and its period, and the list
    // reads itself again afterwards.
    void percentualIncluiAbreVinculacao() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008021"), QStringLiteral("090008022")});
        // A period other than the usual full year, so the dates checked in the dialog can only
        // have come from the list's own properties.
        auto w = abre(QStringLiteral("percentual"),
                      {{"DtVigencia", dt(1, 2, 2024)}, {"DtTermino", dt(30, 6, 2024, 23, 59, 59)}});
        // Places the list on an existing link first. Adding must ignore it, and the dialog must
        // get link key 0 and not 1.
        QVERIFY(vaiPara(*w, 1));
        f.modais.expect([&](QDialog& d) {
            auto& v = dynamic_cast<TfrmCadContratoNewPercentualVinculacao&>(d);
            [&] {
                QCOMPARE(v.CdContrato, 10);
                QCOMPARE(v.CdCliente, 101);
                QCOMPARE(v.CdItemContrato, 24);
                QCOMPARE(v.CdItemContratoPercentual, 0);
                QCOMPARE(v.DtVigencia, dt(1, 2, 2024));
                QCOMPARE(v.DtTermino, dt(30, 6, 2024, 23, 59, 59));
                QVERIFY(!v.SomenteLeitura);
            }();
            f.base.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) "
                "VALUES (24, 2)"));
            return 0;
        });
        w->btnIncluir->click();
        QVERIFY2(f.modais.unexpected().isEmpty(), qPrintable(f.modais.unexpected().join('\n')));
        QCOMPARE(f.modais.ran().size(), 1);
        // The two links of item 24 plus the one inserted inside the handler.
        QCOMPARE(w->qryLista->recordCount(), 3);
    }

    // --- notes

    void observacoesPeriodo() {
        ListasFixture f;
        auto w = abre(QStringLiteral("observações"));
        // Returns the note keys in list order, so each comparison checks the filter and the sort
        // at once. It reads the list afresh at every call.
        const auto notas = [&] {
            QList<int> n;
            for (int i = 0; i < w->qryLista->recordCount(); ++i)
                n << w->qryLista
                         ->valueAt(i, w->qryLista
                                          ->fieldByName(QStringLiteral("CDITEMCONTRATOOBSERVACOES"))
                                          .index())
                         .toInt();
            return n;
        };
        // March 2024 (the clock's month): note 1 ends on its first day; newest inclusion first
        QCOMPARE(w->referencia->mes(), 3);
        QCOMPARE(w->referencia->ano(), 2024);
        QCOMPARE(notas(), (QList<int>{3, 1}));
        w->ckVisualizarTudo->click();
        QCOMPARE(notas(), (QList<int>{3, 2, 1}));
        w->referencia->defineMes(7, 2023);  // the month no longer restricts
        QCOMPARE(notas(), (QList<int>{3, 2, 1}));
        // Unticking brings back the month chosen meanwhile, July 2023, and not the March shown
        // before. No note falls in it, so the list is empty.
        w->ckVisualizarTudo->click();
        QCOMPARE(notas(), QList<int>{});
        w->referencia->defineMes(4, 2024);
        QCOMPARE(notas(), QList<int>{2});
        // Column 4 is "Operador que incluiu", which shows the operator's name and not the code.
        QCOMPARE(w->grdLista->model()->index(0, 4).data().toString(),
                 QStringLiteral("ANA OPERADORA"));
    }

    void observacaoNovaNoUltimoMes() {
        ListasFixture f;
        // Two separate rights are needed here: 090008023 lets the list add a note and 090008025
        // lets the editor save it.
        ListasFixture::direitos({QStringLiteral("090008023"), QStringLiteral("090008025")});
        // The contract ends on 15 June, in the middle of the chosen month. The list proposes the
        // whole month, 1 to 30 June, so the end it suggests goes past the contract.
        auto w = abre(QStringLiteral("observações"),
                      {{"CdContrato", 14}, {"DtFimContrato", dt(15, 6, 2024, 23, 59, 59)}});
        w->referencia->defineMes(6, 2024);
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewObservacoesNew&>(d);
            [&] {
                QCOMPARE(e.DtVigencia, dt(1, 6, 2024));
                QCOMPARE(e.DtTermino, dt(30, 6, 2024, 23, 59, 59));
                QVERIFY(e.btnSalvar->isEnabled());
            }();
            e.qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue("fim antecipado");
            // Scripted before the click, because the box is opened and answered while click() is
            // still running.
            f.caixas.answer(MsgButton::Ok, QStringLiteral("A data de término não pode ser maior "
                                                          "que a data de fim do contrato!\r"));
            e.btnSalvar->click();
            [&] { QVERIFY(!e.isClosed()); }();
            // Sets the end to exactly the contract's last second. The limit itself is allowed, so
            // the second attempt saves and closes.
            e.qryObservacao->fieldByName(QStringLiteral("DTTERMINO"))
                .setValue(dt(15, 6, 2024, 23, 59, 59));
            e.btnSalvar->click();
            [&] { QVERIFY(e.isClosed()); }();
            return 1;
        });
        w->btnIncluir->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QVERIFY(f.modais.unexpected().isEmpty());
        const QList<QVariantList> r =
            f.base.rows(QStringLiteral("SELECT DSOBS, DTVIGENCIA, DTTERMINO, CDOPINCL, DTINCL FROM "
                                       "FATITEMCONTRATOOBSERVACOES WHERE CDCONTRATO = 14"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), QStringLiteral("fim antecipado"));
        QCOMPARE(r[0][1].toDateTime(), dt(1, 6, 2024));
        QCOMPARE(r[0][2].toDateTime(), dt(15, 6, 2024, 23, 59, 59));
        QCOMPARE(r[0][3].toInt(), kOperador);
        QVERIFY(!r[0][4].isNull());
        QCOMPARE(w->qryLista->recordCount(), 1);  // read again
    }

    // The list opens the note editor on the chosen month (whatever "Visualizar tudo" shows) for
    // a new note, on the row's note for a double click, and reads itself again after each.
    void observacoesAbremOEditor() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008023")});
        auto w = abre(QStringLiteral("observações"));
        w->ckVisualizarTudo->click();
        w->referencia->defineMes(5, 2024);
        QCOMPARE(w->qryLista->recordCount(), 3);
        // Stores a note directly in the table while the editor is open, taking the place of a real
        // save. Each handler calls it once, so the list must grow from 3 to 4 and then to 5.
        const auto novaNota = [&] {
            f.base.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATOOBSERVACOES (CDCONTRATO, DSOBS, DTVIGENCIA, "
                "DTTERMINO) VALUES (10, 'outra', '2024-05-02 00:00:00.000', "
                "'2024-05-03 00:00:00.000')"));
        };
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewObservacoesNew&>(d);
            [&] {
                QCOMPARE(e.CdContrato, 10);
                QCOMPARE(e.CdItemContratoObservacoes, 0);
                // The proposed period runs from the first instant to the last second of May, the
                // month chosen, although the list is showing all months at this point.
                QCOMPARE(e.DtVigencia, dt(1, 5, 2024));
                QCOMPARE(e.DtTermino, dt(31, 5, 2024, 23, 59, 59));
                QCOMPARE(e.DtFimContrato, dt(31, 12, 2024, 23, 59, 59));
            }();
            novaNota();
            return 0;
        });
        w->btnIncluir->click();
        QCOMPARE(w->qryLista->recordCount(), 4);
        QVERIFY(vaiPara(*w, 3));
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewObservacoesNew&>(d);
            [&] {
                QCOMPARE(e.CdContrato, 10);
                QCOMPARE(e.CdItemContratoObservacoes, 3);
                QCOMPARE(e.DtFimContrato, dt(31, 12, 2024, 23, 59, 59));
                QCOMPARE(e.qryObservacao->fieldByName(QStringLiteral("DSOBS")).asString(),
                         QStringLiteral("frota nova"));
            }();
            novaNota();
            return 0;
        });
        emit w->grdLista->recordDoubleClicked();
        QVERIFY2(f.modais.unexpected().isEmpty(), qPrintable(f.modais.unexpected().join('\n')));
        QCOMPARE(f.modais.ran().size(), 2);
        QCOMPARE(w->qryLista->recordCount(), 5);
    }

    // An empty mensagem means that the note must save. Otherwise it is the full text of the one
    // box expected, with each failed check adding its own sentence ended by a carriage return.
    void observacaoVerificacoes_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<QString>("mensagem");
        const QDateTime marco = dt(1, 3, 2024);
        const QDateTime fimMarco = dt(31, 3, 2024, 23, 59, 59);
        QTest::newRow("sem texto")
            << QString() << marco << fimMarco << "O campo de observação não foi preenchido!\r";
        QTest::newRow("fim antes do início")
            << "x" << marco << dt(29, 2, 2024)
            << "A data de término não pode ser menor que a data de início!\r";
        QTest::newRow("depois do contrato")
            << "x" << marco << dt(1, 1, 2025)
            << "A data de término não pode ser maior que a data de fim do contrato!\r";
        // Start 2 January 2025, end 1 January 2025, contract end 31 December 2024: the end is both
        // before the start and after the contract, and the text is missing. The three sentences
        // must come in this order in a single box.
        QTest::newRow("as três") << QString() << dt(2, 1, 2025) << dt(1, 1, 2025)
                                 << "O campo de observação não foi preenchido!\rA data de término "
                                    "não pode ser menor que a data de início!\rA data de término "
                                    "não pode ser maior que a data de fim do contrato!\r";
        // each date check at its limit saves, one second beyond it refuses
        QTest::newRow("termina ao começar") << "x" << marco << marco << QString();
        // 2024 is a leap year, so 29 February at 23:59:59 is exactly one second before the start
        // on 1 March at midnight.
        QTest::newRow("um segundo antes do início")
            << "x" << marco << dt(29, 2, 2024, 23, 59, 59)
            << "A data de término não pode ser menor que a data de início!\r";
        QTest::newRow("termina com o contrato")
            << "x" << marco << dt(31, 12, 2024, 23, 59, 59) << QString();
        // Midnight on 1 January 2025 is one second after the contract's end at 23:59:59 on 31
        // December.
        QTest::newRow("um segundo depois do contrato")
            << "x" << marco << dt(1, 1, 2025)
            << "A data de término não pode ser maior que a data de fim do contrato!\r";
    }
    // Uses the editor without the list, so the dates come straight from the data row. The contract
    // always ends with 2024.
    void observacaoVerificacoes() {
        QFETCH(QString, texto);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fim);
        QFETCH(QString, mensagem);
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008025")});
        std::unique_ptr<TfrmCadContratoNewObservacoesNew> e(
            kdv::forms::Forms::create<TfrmCadContratoNewObservacoesNew>(nullptr));
        e->CdContrato = 10;
        e->DtFimContrato = dt(31, 12, 2024, 23, 59, 59);
        e->DtVigencia = inicio;
        e->DtTermino = fim;
        e->Inicializa();
        e->qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue(texto);
        if (!mensagem.isEmpty())
            f.caixas.answer(MsgButton::Ok, mensagem);
        e->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // At most one box, even for the row that fails all three checks, and none at all when the
        // note saves.
        QCOMPARE(f.caixas.shown().size(), mensagem.isEmpty() ? 0 : 1);
        // The fixture has 3 notes, so a save makes 4 and a refusal leaves 3. The dialog closes
        // only in the first case.
        QCOMPARE(f.conta("FATITEMCONTRATOOBSERVACOES"), mensagem.isEmpty() ? 4 : 3);
        QCOMPARE(e->isClosed(), mensagem.isEmpty());
    }

    // "Salvar" needs its right: without it nothing is written, new note or existing.
    void observacaoSemDireito_data() {
        QTest::addColumn<int>("nota");
        QTest::newRow("nova") << 0;
        QTest::newRow("existente") << 3;
    }
    void observacaoSemDireito() {
        QFETCH(int, nota);
        ListasFixture f;
        // Grants the two rights used by the notes list but not the editor's own, so being allowed
        // to add or delete in the list does not allow saving here.
        ListasFixture::direitos({QStringLiteral("090008023"), QStringLiteral("090008024")});
        std::unique_ptr<TfrmCadContratoNewObservacoesNew> e(
            kdv::forms::Forms::create<TfrmCadContratoNewObservacoesNew>(nullptr));
        e->CdContrato = 10;
        e->DtFimContrato = dt(31, 12, 2024, 23, 59, 59);
        e->DtVigencia = dt(1, 3, 2024);
        e->DtTermino = dt(31, 3, 2024, 23, 59, 59);
        // Key 0 starts a new note and key 3 opens a stored one, so both an insert and an update
        // are put to the test.
        e->CdItemContratoObservacoes = nota;
        e->Inicializa();
        QVERIFY(!e->btnSalvar->isEnabled());
        e->qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue("sem direito");
        // Called directly because a disabled button ignores click(). The handler has to refuse by
        // itself.
        e->btnSalvarClick();
        QCOMPARE(f.conta("FATITEMCONTRATOOBSERVACOES"), 3);
        // The row count above would catch an insert but not a change to note 3. Searching for the
        // typed text catches both.
        QCOMPARE(f.base
                     .value(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATOOBSERVACOES "
                                           "WHERE DSOBS = 'sem direito'"))
                     .toInt(),
                 0);
    }

    void observacaoAlteracao() {
        ListasFixture f;
        ListasFixture::direitos({QStringLiteral("090008025")});
        // Opens note 3 afresh at each call, so each editor starts from what is stored at that
        // moment. The period is not given, since the note is already stored with its own.
        const auto editor = [&] {
            std::unique_ptr<TfrmCadContratoNewObservacoesNew> e(
                kdv::forms::Forms::create<TfrmCadContratoNewObservacoesNew>(nullptr));
            e->CdContrato = 10;
            e->DtFimContrato = dt(31, 12, 2024, 23, 59, 59);
            e->CdItemContratoObservacoes = 3;
            e->Inicializa();
            return e;
        };
        auto e = editor();
        QCOMPARE(e->qryObservacao->fieldByName(QStringLiteral("DSOBS")).asString(),
                 QStringLiteral("frota nova"));
        e->qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue("frota renovada");
        e->btnSalvar->click();
        QVERIFY(e->isClosed());
        const QList<QVariantList> r = f.base.rows(
            QStringLiteral("SELECT DSOBS, CDOPALTER, DTALTER FROM FATITEMCONTRATOOBSERVACOES WHERE "
                           "CDITEMCONTRATOOBSERVACOES = 3"));
        QCOMPARE(r[0][0].toString(), QStringLiteral("frota renovada"));
        // A change stamps the altering operator and time on the note.
        QCOMPARE(r[0][1].toInt(), kOperador);
        QVERIFY(!r[0][2].isNull());

        // a second workstation changes the note while it is open here: refused, nothing written
        const QString alterado = QStringLiteral(
            "O registro foi alterado por outro usuário. Feche a janela e abra novamente para "
            "ver a alteração.");
        // Opened before the UPDATE below, so this editor holds the note as it was and has no sign
        // of the other change until it saves.
        auto outra = editor();
        f.base.exec(QStringLiteral(
            "UPDATE FATITEMCONTRATOOBSERVACOES SET DSOBS = 'da outra estação', DTALTER = "
            "'2024-03-01 10:05:00.000' WHERE CDITEMCONTRATOOBSERVACOES = 3"));
        outra->qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue("daqui");
        f.caixas.answer(MsgButton::Ok, alterado);
        outra->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // The other workstation's text is still there: "daqui" did not overwrite it.
        QCOMPARE(f.base
                     .value(QStringLiteral("SELECT DSOBS FROM FATITEMCONTRATOOBSERVACOES "
                                           "WHERE CDITEMCONTRATOOBSERVACOES = 3"))
                     .toString(),
                 QStringLiteral("da outra estação"));
        // and deletes it: refused the same way, nothing comes back
        auto terceira = editor();
        f.base.exec(QStringLiteral(
            "DELETE FROM FATITEMCONTRATOOBSERVACOES WHERE CDITEMCONTRATOOBSERVACOES = 3"));
        terceira->qryObservacao->fieldByName(QStringLiteral("DSOBS")).setValue("daqui");
        f.caixas.answer(MsgButton::Ok, alterado);
        terceira->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // Two notes remain of three. The save neither inserted the deleted note again nor touched
        // the others.
        QCOMPARE(f.conta("FATITEMCONTRATOOBSERVACOES"), 2);
        // closing without saving asks nothing
        QVERIFY(terceira->closeForm());
        // Both boxes are the two refusals. The first save was silent, and closing with the typed
        // text still unsaved added none.
        QCOMPARE(f.caixas.shown().size(), 2);
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file, so its generated code must be
// compiled here.
QTEST_MAIN(TestListas)
#include "tst_listas.moc"
