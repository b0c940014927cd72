// Every answer of the questions of a customer's support points and of the copy between
// customers, each on a fresh database: what Yes writes, and that No leaves rows and grids alone.

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "maps/customer/RegistraJanelas.h"
#include "maps/customer/UDuplicaPtoApoioCli.h"
#include "maps/customer/UPApoioCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::test::ExpectedBox;
using kdv::test::Pergunta;
using kdv::test::Resposta;
using kdv::ui::MsgButton;

namespace {

// dados() hands this list to grant() before a window is opened, so the tests act with these rights
// in place. A button whose right is not in the list may not answer a click here.
const QStringList kTodos{"200230001", "200230002", "200230004", "200230005",
                         "200230006", "200230007", "200230008", "200230009"};

// Builds the expected box of a Yes/No question. The texts go through fromUtf8 because the
// questions carry accented letters, which a Latin-1 conversion would garble in the comparison.
ExpectedBox simNao(const char* texto, const char* legenda) {
    return {.text = QString::fromUtf8(texto),
            .caption = QString::fromUtf8(legenda),
            .buttons = MsgButton::Yes | MsgButton::No};
}

}  // namespace

// Each test describes one question as a Pergunta: the box expected, prepara to reach the state
// before it, and passo to raise it. cadaResposta() then gets one check for Yes and one for No.
// Each prepara begins with recomeca(), so what Yes deletes in one pass is back for the other.
// Checks read the tables through vinculos() and paradas(), and the screen through janela_ (the
// points window) or copia_ (the copy dialog), which the preparation has filled again.
class TestPApoioClienteRespostas : public kdv::test::PlacesFixture {
    Q_OBJECT

    // Customer 101 has points 1, 2 (a mandatory stop) and 3, each also a stop of its route 1;
    // customer 102 has point 1 and 4 with a stop of point 1 on its own route.
    void dados() {
        // The windows must be registered before abre() asks the registry for one by its class
        // name.
        kdv::maps::customer::registraJanelas();
        grant(kTodos);
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO'), "
            "(2, 'RESTAURANTE')"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo) VALUES (1, 'AUTO POSTO A', 1, 3509502, -22.9, -47.06, 1), "
            "(2, 'BAR B', 2, 3550308, -23.5, -46.6, 1), (3, 'CHURRASCARIA C', 2, 3509502, -22.8, "
            "-47.1, 1), (4, 'DIESEL D', 1, 3304557, -22.9, -43.2, 1)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES "
                           "(101, 'BOA MESA', '111'), (102, 'HORIZONTE', '222')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        // The order of these rows matters to the tests: ordered by customer and point they are the
        // five lines of kVinculos, and removerVinculos_data() names them by index. Index 1 is
        // customer 101 with point 2, index 3 customer 102 with point 1.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, flAtivo) "
                           "VALUES (101, 1, 1, 1), (101, 2, 2, 1), (101, 3, 1, 1), "
                           "(102, 1, 1, 1), (102, 4, 1, 1)"));
        // The keys 1 to 4 follow the order of kParadas, and paradas() sorts by that key, so index
        // 2 is the stop of customer 101 at point 3. Customer 102 stops at point 1 as well, which
        // shows whether a change to customer 101 spills over.
        exec(QStringLiteral(
            "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, FLPARADA) VALUES "
            "(1, 101, 1, 1, 1), (2, 101, 1, 2, 2), (3, 101, 1, 3, 1), (4, 102, 3, 1, 1)"));
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio, hrMaxPermanencia) VALUES "
            "(101, 1, '01:30'), (101, 2, '02:00')"));
    }
    void recomeca() {
        // Both pointers are dropped before the database is replaced, so no check can reach a
        // window of the previous round. The copy dialog is deleted here because this class holds
        // it; for janela_ only the pointer is cleared.
        janela_ = nullptr;
        delete copia_;
        copia_ = nullptr;
        tearDown();
        setUp();
        dados();
    }
    TfrmPApoioCliente* abre() {
        // The window is made by name, as the program's registry does, and its module and customer
        // must be set before Inicializa runs, since that is the call that opens it for customer
        // 101. The direct connection runs Inicializa inside this call, so the window is ready when
        // abre() returns.
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmPApoioCliente"), nullptr);
        w->setProperty("CodModulo", 20);
        kdv::forms::setWindowField(w, "CdCliente", 101);
        QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
        janela_ = qobject_cast<TfrmPApoioCliente*>(w);
        return janela_;
    }
    // The grid rows of those points selected (moving to a row clears the selection).
    void seleciona(const QList<int>& pontos) {
        // Works in two passes. The first moves the dataset to each point and only notes its row;
        // the second selects the noted rows. Selecting while moving would lose the earlier rows,
        // since each move clears the selection.
        QList<int> linhas;
        for (int cdApoio : pontos) {
            QVERIFY(janela_->qryPontos->locate({QStringLiteral("CDAPOIO")}, {cdApoio}));
            // recNo() counts from 1 and the model's rows from 0. A point found as record 3 is
            // therefore model row 2.
            linhas << janela_->qryPontos->recNo() - 1;
        }
        auto* g = janela_->grPontos;
        g->clearSelection();
        // Select without Clear adds to the selection, so {1, 3} ends with two rows selected. The
        // Rows flag widens the one index to its whole row.
        for (int l : linhas)
            g->selectionModel()->select(g->model()->index(l, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<QVariantList> vinculos() {
        // The fourth column is the operator of the last change, read as 0 when null. The fixture
        // leaves it null, so a comparison with kVinculos also fails when a row that should stay
        // untouched has been stamped.
        return rows(
            QStringLiteral("SELECT cdcli, cdapoio, flParada, ISNULL(cdOpAlter, 0) FROM "
                           "PONTOAPOIOCLIENTE ORDER BY 1, "
                           "2"));
    }
    QList<QVariantList> paradas() {
        return rows(QStringLiteral(
            "SELECT CDCLI, CDAPOIO, FLPARADA FROM PONTOSROTACLI ORDER BY CDPONTOROTACLI"));
    }
    // The links and stops as the fixture writes them, but for the rows a test names.
    static QList<QVariantList> semLinhas(QList<QVariantList> todas, const QList<int>& fora) {
        // Indexes count from 0 in the list given. With kVinculos and {0, 2}, points 1 and 3 of
        // customer 101 go, and {101, 2}, {102, 1} and {102, 4} stay in their order. An index
        // beyond the end drops nothing.
        QList<QVariantList> r;
        for (int i = 0; i < todas.size(); ++i)
            if (!fora.contains(i))
                r << todas.at(i);
        return r;
    }
    const QList<QVariantList> kVinculos{
        {101, 1, 1, 0}, {101, 2, 2, 0}, {101, 3, 1, 0}, {102, 1, 1, 0}, {102, 4, 1, 0}};
    const QList<QVariantList> kParadas{{101, 1, 1}, {101, 2, 2}, {101, 3, 1}, {102, 1, 1}};

    // The copy from 101 to 102 with the destination chosen.
    TfrmDuplicaPtoApoioCli* duplica() {
        copia_ = kdv::forms::Forms::create<TfrmDuplicaPtoApoioCli>(nullptr);
        copia_->Inicializa(101);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. The
        // signal is therefore emitted by hand on the next line; without it the dialog would not
        // hear of destination 102.
        copia_->cbDestino->setCurrentIndex(copia_->cbDestino->findData(102));
        emit copia_->cbDestino->activated(copia_->cbDestino->currentIndex());
        return copia_;
    }
    static QStringList grade(const kdv::controls::StringGrid* g, int coluna) {
        // Data starts at grid row 1, and linhasDados() gives the last row to read, so an empty
        // grid yields an empty list. Column 1 holds the point's code in the destination grid, and
        // column 2 the mark in both grids.
        QStringList t;
        for (int r = 1; r <= TfrmDuplicaPtoApoioCli::linhasDados(*g); ++r)
            t << g->cell(coluna, r);
        return t;
    }
    // The row of the destination grid that shows that point.
    static int linhaDestino(TfrmDuplicaPtoApoioCli* d, const QString& cdApoio) {
        // indexOf gives -1 for a point that is not shown, which becomes 0 here, so 0 means absent.
        // A point found first in the list gives 0 + 1 = 1, the first data row of the grid.
        return int(grade(d->grDestino, 1).indexOf(cdApoio)) + 1;
    }

    // Set by abre() and read by the checks after the answer; recomeca() clears it before a new
    // round.
    TfrmPApoioCliente* janela_ = nullptr;
    // Made by duplica() and deleted in recomeca() and cleanup(). It is set to null after each
    // delete, so a second delete does nothing.
    TfrmDuplicaPtoApoioCli* copia_ = nullptr;

private slots:
    void init() {
        setUp();
        dados();
    }
    void cleanup() {
        // The dialog goes before tearDown() takes the fixture down, also when a test has stopped
        // halfway.
        delete copia_;
        copia_ = nullptr;
        tearDown();
    }

    // Removing one link (the current row) or several (the selected rows): Yes deletes this
    // customer's links and stops of those points and stamps nothing on what stays; No keeps
    // every row and the grid.
    void removerVinculos_data() {
        // An empty selection leaves point 1 current with no call to seleciona(). The question is
        // the singular one for no selection and for one selected row, and the plural one from two
        // rows on.
        QTest::addColumn<QList<int>>("selecionados");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QList<int>>("vinculosFora");  // fixture rows Yes deletes
        QTest::addColumn<QList<int>>("paradasFora");
        QTest::newRow("current row")
            << QList<int>{}
            << QString::fromUtf8(
                   "Confirma a exclusão deste Ponto de Apoio em Todas as Rotas do Cliente?")
            << QList<int>{0} << QList<int>{0};
        QTest::newRow("one selected")
            << QList<int>{3}
            << QString::fromUtf8(
                   "Confirma a exclusão deste Ponto de Apoio em Todas as Rotas do Cliente?")
            << QList<int>{2} << QList<int>{2};
        QTest::newRow("two selected")
            << QList<int>{1, 3}
            << QString::fromUtf8(
                   "Confirma a exclusão de todos os Pontos de Apoio Selecionados "
                   "em Todas as Rotas do Cliente?")
            << QList<int>{0, 2} << QList<int>{0, 2};
    }
    void removerVinculos() {
        QFETCH(QList<int>, selecionados);
        QFETCH(QString, pergunta);
        QFETCH(QList<int>, vinculosFora);
        QFETCH(QList<int>, paradasFora);
        Pergunta p{
            .caixa = {.text = pergunta,
                      .caption = QStringLiteral("Aviso"),
                      .buttons = MsgButton::Yes | MsgButton::No},
            .prepara =
                [&] {
                    // The fresh database and the window come first, then point 1 is made current.
                    // For the rows with a selection, seleciona() then moves on, so with {3} the
                    // current row is point 3 too.
                    recomeca();
                    abre();
                    QVERIFY(janela_->qryPontos->locate({QStringLiteral("CDAPOIO")}, {1}));
                    if (!selecionados.isEmpty())
                        seleciona(selecionados);
                },
            .passo = [&] { QTest::mouseClick(janela_->btnExcluir, Qt::LeftButton); },
        };
        kdv::test::cadaResposta(p, {{MsgButton::Yes,
                                     [&] {
                                         // For {1, 3} the indexes 0 and 2 are taken out of
                                         // kVinculos. Customer 102 keeps its link to point 1, and
                                         // the zeros in the fourth column prove that the remaining
                                         // rows were not stamped.
                                         QCOMPARE(vinculos(), semLinhas(kVinculos, vinculosFora));
                                         QCOMPARE(paradas(), semLinhas(kParadas, paradasFora));
                                         // Customer 101 starts with three points in the grid, so
                                         // deleting two must leave 3 - 2 = 1 without reopening the
                                         // window.
                                         QCOMPARE(janela_->qryPontos->rowCount(),
                                                  3 - int(vinculosFora.size()));
                                         checkBoxes();
                                     }},
                                    {MsgButton::No, [&] {
                                         QCOMPARE(vinculos(), kVinculos);
                                         QCOMPARE(paradas(), kParadas);
                                         QCOMPARE(janela_->qryPontos->rowCount(), 3);
                                         checkBoxes();
                                     }}});
    }

    // The mandatory stop of the current link: Yes turns the allowed stop of point 1 into a
    // mandatory one, on the link and on its stops of this customer; No changes nothing.
    void paradaObrigatoria() {
        // The action is called directly rather than through a button, with the row of point 1
        // selected. Point 1 starts as kind 1 and becomes 2.
        Pergunta p{
            .caixa = simNao("Marcar/Desmarcar este Ponto de Apoio como parada Obrigatória em "
                            "Todas as rotas do Cliente?",
                            "Aviso"),
            .prepara =
                [&] {
                    recomeca();
                    abre();
                    seleciona({1});
                },
            .passo = [&] { janela_->MarcaParadaObrigatoria(); },
        };
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     // The operator column is left out of this comparison, unlike in vinculos().
                     // Only {101, 1} goes from 1 to 2; customer 102's link to the same point keeps
                     // kind 1, and so does its stop below.
                     QCOMPARE(
                         rows(QStringLiteral("SELECT cdcli, cdapoio, flParada FROM "
                                             "PONTOAPOIOCLIENTE ORDER BY 1, 2")),
                         (QList<QVariantList>{
                             {101, 1, 2}, {101, 2, 2}, {101, 3, 1}, {102, 1, 1}, {102, 4, 1}}));
                     QCOMPARE(paradas(), (QList<QVariantList>{
                                             {101, 1, 2}, {101, 2, 2}, {101, 3, 1}, {102, 1, 1}}));
                     checkBoxes();
                 }},
                {MsgButton::No, [&] {
                     QCOMPARE(vinculos(), kVinculos);
                     QCOMPARE(paradas(), kParadas);
                     checkBoxes();
                 }}});
    }

    // Deleting the customer's rule of a type: Yes deletes that rule only, No keeps both.
    void excluirRegraDoTipo() {
        // The question is raised from the rules of the third page (index 2), with type 2 as the
        // current row, so Yes must take the '02:00' rule and leave the '01:30' one.
        Pergunta p{
            .caixa = {.text = QStringLiteral("Deseja excluir o item selecionado?"),
                      .buttons = MsgButton::Yes | MsgButton::No},
            .prepara =
                [&] {
                    recomeca();
                    abre();
                    janela_->pgPrincipal->setCurrentIndex(2);
                    QVERIFY(janela_->qryTipos->locate({QStringLiteral("CDTIPOAPOIO")}, {2}));
                },
            .passo = [&] { QTest::mouseClick(janela_->btnExcluiTipo, Qt::LeftButton); },
        };
        // Reads the rules from the table itself, so the checks compare what was written and not
        // only what the grid shows.
        const auto regras = [this] {
            return rows(QStringLiteral(
                "SELECT CdCli, cdTipoApoio, hrMaxPermanencia FROM TIPOPONTOAPOIOCLIENTE "
                "ORDER BY 2"));
        };
        kdv::test::cadaResposta(
            p,
            {{MsgButton::Yes,
              [&] {
                  QCOMPARE(regras(), (QList<QVariantList>{{101, 1, "01:30"}}));
                  QCOMPARE(janela_->qryTipos->rowCount(), 1);
                  checkBoxes();
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(regras(), (QList<QVariantList>{{101, 1, "01:30"}, {101, 2, "02:00"}}));
                  QCOMPARE(janela_->qryTipos->rowCount(), 2);
                  checkBoxes();
              }}});
    }

    // A stored point of the destination removed from its grid: Yes deletes the destination's
    // link at once (the source's link of the same point stays) and frees the source row; No
    // keeps the link and the grid.
    void copiaRemoveGravado() {
        // The default button is part of the expectation: No is preset on this question, since Yes
        // deletes from the database at once and not at a later save.
        Pergunta p{
            .caixa = {.text = QStringLiteral("Confirma exclusão dos Pontos de Apoio selecionados "
                                             "na lista de pontos do cliente destino?"),
                      .caption = QStringLiteral("Confirmação"),
                      .buttons = MsgButton::Yes | MsgButton::No,
                      .defaultButton = MsgButton::No},
            .prepara =
                [&] {
                    recomeca();
                    auto* d = duplica();
                    // The destination shows points 1 and 4, so point 1 is on grid row 1. A result
                    // of 0 would mean that it is not shown, which the next check stops on.
                    const int linha = linhaDestino(d, QStringLiteral("1"));
                    QVERIFY(linha > 0);
                    // The row is made current and also marked as selected; the question speaks of
                    // the selected points.
                    d->grDestino->setCurrentCell(0, linha);
                    d->grDestino->setRowSelected(linha, true);
                },
            .passo = [&] { copia_->btnRemove->click(); },
        };
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     QCOMPARE(rows(QStringLiteral("SELECT cdcli, cdapoio FROM PONTOAPOIOCLIENTE "
                                                  "ORDER BY 1, 2")),
                              (QList<QVariantList>{{101, 1}, {101, 2}, {101, 3}, {102, 4}}));
                     // With its stored link gone, the destination grid holds point 4 alone. In the
                     // source grid the mark of point 1 goes from 2 (already in the destination) to
                     // 1 (free to copy), while points 2 and 3 stay at 1.
                     QCOMPARE(grade(copia_->grDestino, 1), QStringList{"4"});
                     QCOMPARE(grade(copia_->grOrigem, 2), (QStringList{"1", "1", "1"}));
                     checkBoxes();
                 }},
                {MsgButton::No, [&] {
                     QCOMPARE(vinculos(), kVinculos);
                     QCOMPARE(grade(copia_->grDestino, 1), (QStringList{"1", "4"}));
                     QCOMPARE(grade(copia_->grOrigem, 2), (QStringList{"2", "1", "1"}));
                     checkBoxes();
                 }}});
    }

    // Undoing the copied rows: Yes reloads both grids from the database (the copies go, the
    // source marks come back); No keeps the unsaved copies. Nothing is written either way.
    void copiaDesfaz() {
        // Loading, copying and asking are separate steps here: prepara copies without a save, so
        // the tables still match the fixture when the question appears.
        Pergunta p{
            .caixa = {.text = QStringLiteral("Esta ação irá desfazer a transferência dos pontos "
                                             "para o grid do cliente destino que ainda não "
                                             "tiverem sido gravados. Confirma?"),
                      .caption = QStringLiteral("Confirmação"),
                      .buttons = MsgButton::Yes | MsgButton::No},
            .prepara =
                [&] {
                    recomeca();
                    // The destination starts with points 1 and 4. Points 2 and 3 are added, while
                    // point 1, marked 2 in the source, is not added again, which gives 2 + 2 = 4
                    // rows.
                    duplica()->btnAdicionaTodos->click();
                    QCOMPARE(grade(copia_->grDestino, 1).size(), 4);
                },
            .passo = [&] { copia_->btnDesfaz->click(); },
        };
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     QCOMPARE(grade(copia_->grDestino, 1), (QStringList{"1", "4"}));
                     // Column 2 is empty for rows read from the database, so two empty texts show
                     // that no unsaved copy is left in the grid.
                     QCOMPARE(grade(copia_->grDestino, 2), (QStringList{"", ""}));
                     QCOMPARE(grade(copia_->grOrigem, 2), (QStringList{"2", "1", "1"}));
                     QCOMPARE(vinculos(), kVinculos);
                     checkBoxes();
                 }},
                {MsgButton::No, [&] {
                     QCOMPARE(grade(copia_->grDestino, 1).size(), 4);
                     // After No the three source rows still carry mark 2, as the copying left
                     // them.
                     QCOMPARE(grade(copia_->grOrigem, 2), (QStringList{"2", "2", "2"}));
                     QCOMPARE(vinculos(), kVinculos);
                     checkBoxes();
                 }}});
    }

    // "Retornar" with copies not saved: Yes closes and writes nothing, No keeps the dialog open
    // with its copies.
    void copiaRetornaSemGravar() {
        // The question depends on unsaved copies, so prepara adds points 2 and 3 and does not save
        // them before "Retornar" is clicked.
        Pergunta p{
            .caixa = {.text = QStringLiteral("Existem Pontos de Apoio que foram transferidos "
                                             "para o grid do cliente destino e ainda não foram "
                                             "gravados. Deseja descartá-los?"),
                      .caption = QStringLiteral("Confirmação"),
                      .buttons = MsgButton::Yes | MsgButton::No},
            .prepara =
                [&] {
                    recomeca();
                    duplica()->btnAdicionaTodos->click();
                },
            .passo = [&] { copia_->btnRetornar->click(); },
        };
        kdv::test::cadaResposta(p, {{MsgButton::Yes,
                                     [&] {
                                         // The dialog is closed but not deleted, so it can still
                                         // be asked for its state. The deletion is left to
                                         // recomeca() or cleanup().
                                         QVERIFY(copia_->isClosed());
                                         QCOMPARE(vinculos(), kVinculos);
                                         checkBoxes();
                                     }},
                                    {MsgButton::No, [&] {
                                         QVERIFY(!copia_->isClosed());
                                         QCOMPARE(grade(copia_->grDestino, 1).size(), 4);
                                         QCOMPARE(vinculos(), kVinculos);
                                         checkBoxes();
                                     }}});
    }
};

QTEST_MAIN(TestPApoioClienteRespostas)
#include "tst_papoio_cliente_respostas.moc"
