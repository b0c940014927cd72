// The contracts window's items tab: the list and its period, the managed-vehicle warning, the
// colours, the new, edit and delete commands with their dialogs' context, the item removal
// procedure, the mandatory services and the validity terms window.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <thread>

#include "contracts/dialogs/UCadContratoNewPacote.h"
#include "contracts/dialogs/uCadContratoNewObservacoes.h"
#include "contracts/dialogs/uCadContratoNewPercentual.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "contracts/dialogs/uCadContratoNewValidade.h"
#include "core/lib/UConexoes.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "tests/contracts/ItensFixture.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"

using namespace itens_teste;
using ui::MsgButton;

namespace {

// The two texts are compared letter by letter with the boxes the window shows, so a change of
// wording in the window has to be made here as well. The first is for exactly one missing charge,
// the second for more than one.
const QString kUmGerenciado = QStringLiteral(
    "Existe serviço de veículos gerenciados no contrato, mas não existe a cobrança de "
    "diárias/viagens. Verifique!");
const QString kGerenciados = QStringLiteral(
    "Existem serviços de veículos gerenciados no contrato, mas não existem as cobranças de "
    "diárias/viages. Verifique!");
const QString kFaturado = QStringLiteral("O serviço já foi faturado e não pode ser excluido");

QDateTime dt(int d, int m, int y, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// Rows of the contract's items of one service.
int itensDoServico(const Fixture& f, int contrato, int servico) {
    // Counts without regard to the period, so an item that has ended is counted next to the one
    // that replaced it.
    return f
        .valor(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDCONTRATO = :c "
                              "AND CDPRODUTOFATURAMENTO = :s"),
               {{QStringLiteral("c"), contrato}, {QStringLiteral("s"), servico}})
        .toInt();
}

// A null becomes 0 here. A column in which null and 0 mean different things, such as the quantity,
// has to be checked separately with isNull().
QList<int> inteiros(const QVariantList& valores) {
    QList<int> r;
    for (const QVariant& v : valores)
        r << v.toInt();
    return r;
}

// Asks the delegate how a cell would be painted, without painting it. The record is moved to the
// item first because the row is taken from the data set's position, and recNo() counts from 1
// while model rows count from 0.
controls::CellAppearance aparencia(TfrmCadContratoNew& w, int item, int coluna, bool selecionada) {
    vaiParaItem(w, item);
    data::DataSet* q = w.abaServicos->qryServicosContratados;
    const QModelIndex i = w.abaServicos->tvServicos->model()->index(q->recNo() - 1, coluna);
    return w.abaServicos->corServicos->appearance(i, selecionada);
}

}  // namespace

// Drives the items tab as an operator would. Each test opens the contracts window on its own
// Fixture, for a customer and usually a contract, and then clicks, moves between records and
// compares the list, the database and the boxes shown. Boxes and dialogs are modal, so their
// answers must be queued before the action that raises them. The window starts in March 2025, the
// month against which the fixture's items are in or out of force.
class TestItens : public QObject {
    Q_OBJECT
private slots:
    // Two managed-vehicle rows against one charge: one missing charge, the singular; without the
    // charge, the plural, again on every read; a contract without them says nothing.
    void managedVehicleWarning() {
        Fixture f;
        auto w = f.abre(101, 30);
        QCOMPARE(f.caixas.texts(), QStringList());
        // Moving to contract 29 is what reads its items and raises the warning, so the answer has
        // to be waiting before locate() is called. Contract 30, opened first, must have shown
        // nothing.
        f.caixas.answer(MsgButton::Ok, kUmGerenciado);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {29}));
        QCOMPARE(itens(*w), (QList<int>{291, 292, 293}));
        // Item 293 is the only charge. With it there were two managed rows less one charge, one
        // missing; without it two are missing and the text changes to the plural.
        f.base.exec(QStringLiteral("DELETE FROM FATITEMCONTRATO WHERE CDITEMCONTRATO = 293"));
        // One answer for each of the two reads below. The warning isn't remembered as already
        // given, so each refresh shows it again.
        f.caixas.answer(MsgButton::Ok, kGerenciados);
        f.caixas.answer(MsgButton::Ok, kGerenciados);
        aba(*w).btnReverterServico->click();
        aba(*w).btnReverterServico->click();
        QCOMPARE(f.caixas.texts(), (QStringList{kUmGerenciado, kGerenciados, kGerenciados}));
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // Each managed-vehicle service counts one, each daily or trip charge settles one.
    void managedVehicleCodes_data() {
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QStringList>("avisos");
        // Leaves a single item on contract 29 carrying the code under test. One managed service
        // and no charge means one missing, hence the singular text. A code not recognised as
        // managed would give no warning and fail the row.
        for (int m : {4, 31, 425, 595})
            QTest::addRow("managed %d", m)
                << QStringLiteral(
                       "UPDATE FATITEMCONTRATO SET CDPRODUTOFATURAMENTO = %1 WHERE "
                       "CDITEMCONTRATO = 291; DELETE FROM FATITEMCONTRATO WHERE "
                       "CDITEMCONTRATO IN (292, 293)")
                       .arg(m)
                << QStringList{kUmGerenciado};
        // Keeps managed item 291 and turns 293 into the charge under test. One less one is nothing
        // missing, so no box may appear; a code not recognised as a charge would bring the
        // singular warning.
        for (int c : {461, 462, 572, 32, 33, 454, 448, 566})
            QTest::addRow("charge %d", c)
                << QStringLiteral(
                       "UPDATE FATITEMCONTRATO SET CDPRODUTOFATURAMENTO = %1 WHERE "
                       "CDITEMCONTRATO = 293; DELETE FROM FATITEMCONTRATO WHERE "
                       "CDITEMCONTRATO = 292")
                       .arg(c)
                << QStringList();
    }
    void managedVehicleCodes() {
        QFETCH(QString, dados);
        QFETCH(QStringList, avisos);
        Fixture f;
        f.base.exec(dados);
        auto w = f.abre(101, 30);
        // Whether a box appears depends on the data row, so no particular answer can be queued.
        // Boxes get their default answer, and their texts are compared at the end.
        f.caixas.answerAllWithDefault(true);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {29}));
        // The managed rows leave one item on the contract and the charge rows two, which shows
        // that the preparing statement did what the row describes.
        QCOMPARE(itens(*w).size(), 2 - (avisos.isEmpty() ? 0 : 1));
        QCOMPARE(f.caixas.texts(), avisos);
    }

    // The month's items; "Exibir todos os itens" the contract's validity; a new month keeps the
    // box, a click on a contract row unchecks it and the month comes back.
    void periodOfTheList() {
        // Item 306 is in force in February only, and item 302 covers March but not April. These
        // two tell the three lists apart: March without 306, the whole validity with all six,
        // April without 302 and 306.
        Fixture f;
        auto w = f.abre(101, 30);
        auto& a = aba(*w);
        QCOMPARE(itens(*w), (QList<int>{301, 302, 303, 304, 305}));
        QCOMPARE(a.lblTotalServicos->text(), QStringLiteral("Total de serviços: 5"));
        a.ckbVisualizarTodosServicos->click();
        QCOMPARE(itens(*w), (QList<int>{301, 302, 303, 304, 305, 306}));
        // The index counts from 0, so 3 is April. The list must not shrink yet, because the
        // checked box outranks the month.
        a.referencia->cbMes->setCurrentIndex(3);  // April
        QVERIFY(a.ckbVisualizarTodosServicos->isChecked());
        QCOMPARE(itens(*w), (QList<int>{301, 302, 303, 304, 305, 306}));
        // Emits the view's signal directly on the row of the current contract. The contract stays
        // the same, so the shorter list comes from the box being unchecked and not from moving to
        // another contract.
        emit w->tvContrato->clicked(w->tvContrato->model()->index(w->QueryPri->recNo() - 1, 0));
        QVERIFY(!a.ckbVisualizarTodosServicos->isChecked());
        QCOMPARE(itens(*w), (QList<int>{301, 303, 304, 305}));
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // The 29 columns in order, the value's format and the footer of an empty list.
    void columns() {
        // The order of the titles is part of what is tested: other tests and the checks below
        // address cells by column number, such as 5 for the service and 8 for the value.
        Fixture f;
        auto w = f.abre(101, 30);
        QAbstractItemModel* m = aba(*w).tvServicos->model();
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Dt. vigência",
                                       "Dt.Termino",
                                       "Seq Pedido",
                                       "Adicional",
                                       "Código Serviço",
                                       "Serviço",
                                       "Unidade",
                                       "Quantidade",
                                       "Valor unitário / %",
                                       "Fluxo",
                                       "Não conformidade",
                                       "Classe de não conformidade",
                                       "Fonte pagadora",
                                       "Pró-rata",
                                       "Unidade franquia",
                                       "Qt. franquia",
                                       "Transbordo",
                                       "Serviço transbordo",
                                       "Unidade transbordo",
                                       "Valor transbordo",
                                       "Centro custo cliente",
                                       "Incluído",
                                       "Usuário que incluiu",
                                       "Alteração",
                                       "Usuário que alterou",
                                       "Item KDV",
                                       "Item KDV Adesão",
                                       "Data reajuste",
                                       "Índice Reajuste"}));
        // Item 305 shows the three formats: the amount with grouped thousands and two decimals,
        // the order sequence filled with zeros to three digits, and the date without its time.
        vaiParaItem(*w, 305);
        const int linha = aba(*w).qryServicosContratados->recNo() - 1;
        QCOMPARE(m->index(linha, 8).data().toString(), QStringLiteral("1.234,56"));
        QCOMPARE(m->index(linha, 2).data().toString(), QStringLiteral("005"));
        QCOMPARE(m->index(linha, 0).data().toString(), QStringLiteral("01/01/2025"));
        // Contract 33 has no items. The footer then ends after the blank and shows no 0.
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {33}));
        QCOMPARE(aba(*w).lblTotalServicos->text(), QStringLiteral("Total de serviços: "));
    }

    // Each row names a cell and the look that must win there. Among them they fix the precedence:
    // the mandatory colour beats both the selection's grey and the orange of a membership copy.
    // Red rows are bold as well, while mandatory and copied ones are not.
    void colours_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("contrato");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("selecionada");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<bool>("negrito");
        const QColor branco(Qt::white), laranja(0xFF, 0x9F, 0x40), vermelho(0xFF, 0x75, 0x75),
            cinza(0xCE, 0xCE, 0xCE), obrigatorio(0xFF, 0x80, 0x00);
        QTest::newRow("plain") << 101 << 30 << 305 << 5 << false << branco << false;
        QTest::newRow("plain, selected") << 101 << 30 << 305 << 5 << true << cinza << false;
        QTest::newRow("package without services")
            << 101 << 30 << 303 << 5 << false << vermelho << true;
        QTest::newRow("percentage without links")
            << 101 << 30 << 304 << 5 << false << vermelho << true;
        QTest::newRow("value 0: its cell") << 101 << 30 << 303 << 8 << false << vermelho << true;
        QTest::newRow("mandatory") << 101 << 30 << 301 << 5 << false << obrigatorio << false;
        QTest::newRow("mandatory over the selection")
            << 101 << 30 << 301 << 5 << true << obrigatorio << false;
        QTest::newRow("membership copy") << 60 << 50 << 501 << 5 << false << laranja << false;
        QTest::newRow("carrier's own item") << 60 << 50 << 502 << 5 << false << branco << false;
        QTest::newRow("mandatory over the copy")
            << 60 << 50 << 502 << 5 << false << obrigatorio << false;
    }
    void colours() {
        QFETCH(int, cliente);
        QFETCH(int, contrato);
        QFETCH(int, item);
        QFETCH(int, coluna);
        QFETCH(bool, selecionada);
        QFETCH(QColor, fundo);
        QFETCH(bool, negrito);
        Fixture f;
        // Item 502 is normally the carrier's own. For this row alone it is made a copy of 305 and
        // mandatory at once, so that the two colours compete. This has to happen before the window
        // opens and reads the items.
        if (QByteArray(QTest::currentDataTag()) == "mandatory over the copy")
            f.base.exec(
                QStringLiteral("UPDATE FATITEMCONTRATO SET FLITEMOBRIGATORIO = 1, "
                               "CDITEMCONTRATOADESAO = 305 WHERE CDITEMCONTRATO = 502"));
        auto w = f.abre(cliente, contrato);
        aba(*w).btnReverterServico->click();  // reads the mandatory colour
        const controls::CellAppearance a = aparencia(*w, item, coluna, selecionada);
        QCOMPARE(a.background, fundo);
        QCOMPARE(a.text, QColor(Qt::black));
        QCOMPARE(a.bold, negrito);
    }

    // The number holds blue in the high byte and red in the low one, the reverse of the usual RGB
    // order. "$0080FF" is blue 00, green 80, red FF, which gives the orange FF8000; decimal 255
    // sets only the low byte and is pure red. Empty or unknown text gives an invalid QColor, not
    // black.
    void mandatoryColourText_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("cor");
        QTest::newRow("hexadecimal $BBGGRR") << "$0080FF" << QColor(0xFF, 0x80, 0x00);
        QTest::newRow("decimal") << "255" << QColor(0xFF, 0, 0);
        QTest::newRow("name") << "clMoneyGreen" << QColor(0xC0, 0xDC, 0xC0);
        QTest::newRow("none") << "" << QColor();
        QTest::newRow("not a colour") << "azul" << QColor();
    }
    void mandatoryColourText() {
        QFETCH(QString, texto);
        QFETCH(QColor, cor);
        QCOMPARE(contracts::CorDoTexto(texto), cor);
    }

    // The payer of the month's items, and the base-sale question by the contract's day and flow.
    void newItemContext_data() {
        // The question needs two things: the contract was included on another day and it has a
        // flow. Contract 31 lacks the first and contract 32 the second. Yes marks a base sale and
        // sends the editor an empty flow; No keeps the contract's flow.
        QTest::addColumn<int>("contrato");
        QTest::addColumn<int>("resposta");  // 0: no question
        QTest::addColumn<QString>("pagador");
        QTest::addColumn<QString>("fluxo");
        QTest::addColumn<bool>("vendaBase");
        QTest::newRow("included today") << 31 << 0 << "22333444000181"
                                        << "FLX31" << false;
        QTest::newRow("another day with a flow, Yes")
            << 30 << int(MsgButton::Yes) << "99888777000166"
            << "" << true;
        QTest::newRow("another day with a flow, No") << 30 << int(MsgButton::No) << "99888777000166"
                                                     << "FLX30" << false;
        QTest::newRow("another day without a flow") << 32 << 0 << "22333444000181"
                                                    << "" << false;
    }
    void newItemContext() {
        QFETCH(int, contrato);
        QFETCH(int, resposta);
        QFETCH(QString, pagador);
        QFETCH(QString, fluxo);
        QFETCH(bool, vendaBase);
        Fixture f;
        auto w = f.abre(101, contrato);
        if (resposta != 0)
            f.caixas.answer(MsgButton(resposta), {.text = QStringLiteral("Será uma venda da base?"),
                                                  .icon = {},
                                                  .caption = QStringLiteral("Confirmar"),
                                                  .buttons = MsgButton::Yes | MsgButton::No,
                                                  .defaultButton = MsgButton::No});
        // Registers what happens in place of the next dialog. The function runs while the click
        // further down is still being handled, so it sees the fields exactly as the tab filled
        // them in.
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewServico&>(d);
            // On failure QCOMPARE leaves the enclosing function with a plain return, which a
            // function returning int can't compile. The inner lambda returns nothing and takes
            // those exits, so the code after it runs even when a check has failed.
            [&] {
                // 0 is the key of an item that doesn't exist yet and tells the editor to create
                // one. editItem shows the other case, where the existing key is passed.
                QCOMPARE(e.CdItemContrato, 0);
                QCOMPARE(e.CdContrato, contrato);
                QCOMPARE(e.CdCliente, 101);
                QCOMPARE(e.CdEmpresaFaturamento, 1);
                QCOMPARE(e.DtIniContrato, dt(1, 1, 2025));
                QCOMPARE(e.DtFimContrato, dt(31, 12, 2025, 23, 59, 59));
                QCOMPARE(e.NrCGCCPFPagador, pagador);
                QCOMPARE(e.DsFluxo, fluxo);
                QCOMPARE(e.VendaBase, vendaBase);
            }();
            // what the editor saves is listed afterwards
            f.base.exec(
                QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                               "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, "
                               "VLSEQNF) VALUES (900, :c, 100, CAST('1' AS MONEY), "
                               "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000', 9)"),
                {{QStringLiteral("c"), contrato}});
            return 0;
        });
        aba(*w).btnIncluirItem->click();
        QCOMPARE(f.modais.ran(), QStringList{"frmCadContratoNewServico"});
        QCOMPARE(itens(*w).last(), 900);
        QCOMPARE(f.caixas.unexpected(), QStringList());
        // No answer may be left over: had the window skipped the base-sale question, the queued
        // answer would still be waiting here.
        QCOMPARE(f.caixas.pending(), 0);
    }

    // The month's items name the payer when their term touches the month: an item ending at
    // the month's first instant still counts, one ending a second before does not; one starting
    // at its last second counts, one starting at the next month's first instant does not.
    void newItemPayerMonthBounds_data() {
        // The month is March 2025, from 1 March 00:00:00 to 31 March 23:59:59. An item counts when
        // it starts by the last second and ends at or after the first instant, so both limits are
        // inclusive. When none counts, the payer falls back to the customer's own document.
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("pagador");
        const QString cliente = QStringLiteral("22333444000181");
        const QString doItem = QStringLiteral("55444333000122");
        QTest::newRow("ending at the first instant") << "2025-02-01 00:00:00.000"
                                                     << "2025-03-01 00:00:00.000" << doItem;
        QTest::newRow("ending a second before") << "2025-02-01 00:00:00.000"
                                                << "2025-02-28 23:59:59.000" << cliente;
        QTest::newRow("starting at the last second") << "2025-03-31 23:59:59.000"
                                                     << "2025-05-31 23:59:59.000" << doItem;
        QTest::newRow("starting the next month") << "2025-04-01 00:00:00.000"
                                                 << "2025-05-31 23:59:59.000" << cliente;
    }
    void newItemPayerMonthBounds() {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, pagador);
        Fixture f;
        // Contract 32 is used because it has no flow, so no question gets in the way. Its other
        // items name no other payer, as the fallback rows show, which leaves item 901 as the only
        // source of 55444333000122.
        f.base.exec(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                                   "CDPRODUTOFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, "
                                   "DTTERMINO, VLSEQNF, NRCGCCPFPAGADOR) VALUES (901, 32, 100, "
                                   "CAST('1' AS MONEY), :i, :f, 1, '55444333000122')"),
                    {{QStringLiteral("i"), inicio}, {QStringLiteral("f"), fim}});
        auto w = f.abre(101, 32);
        QString recebido;
        f.modais.expect([&](QDialog& d) {
            // Only stores the value; the comparison waits until the click has returned, so it can
            // stand in the test's own body. The test checks as well that the dialog did run,
            // because an unopened dialog would leave the text empty.
            recebido = dynamic_cast<TfrmCadContratoNewServico&>(d).NrCGCCPFPagador;
            return 0;
        });
        aba(*w).btnIncluirItem->click();
        QCOMPARE(f.modais.ran(), QStringList{"frmCadContratoNewServico"});
        QCOMPARE(recebido, pagador);
    }

    // A copied item opens read-only; both lists are read again and keep their rows.
    void editItem() {
        // On membership contract 50, item 501 is a copy of the shipper's item and 502 is the
        // carrier's own. The tab decides from the current record whether the editor may change
        // anything.
        Fixture f;
        auto w = f.abre(60, 50);
        vaiParaItem(*w, 501);
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewServico&>(d);
            [&] {
                QCOMPARE(e.CdItemContrato, 501);
                QVERIFY(e.SomenteLeitura);
                QCOMPARE(e.NrCGCCPFPagador, QStringLiteral("60111222000160"));
            }();
            // Changes the row while the editor is open. Reading 7 afterwards proves that the list
            // was read again, and the key 501 next to it proves that the position was restored and
            // didn't fall back to the first row.
            f.base.exec(
                QStringLiteral("UPDATE FATITEMCONTRATO SET VLSEQNF = 7 WHERE "
                               "CDITEMCONTRATO = 501"));
            return 0;
        });
        emit aba(*w).tvServicos->recordDoubleClicked();
        QCOMPARE(aba(*w).qryServicosContratados->fieldByName("CDITEMCONTRATO").asInteger(), 501);
        QCOMPARE(aba(*w).qryServicosContratados->fieldByName("VLSEQNF").asInteger(), 7);
        QCOMPARE(w->QueryPri->fieldByName("CDCONTRATO").asInteger(), 50);
        // The counterpart: an own item of the same contract opens for editing, so the read-only
        // mode depends on the item and not on the contract.
        vaiParaItem(*w, 502);
        f.modais.expect([&](QDialog& d) {
            [&] { QVERIFY(!dynamic_cast<TfrmCadContratoNewServico&>(d).SomenteLeitura); }();
            return 0;
        });
        emit aba(*w).tvServicos->recordDoubleClicked();
        QCOMPARE(f.modais.ran().size(), 2);
    }

    // resposta is 0 when the window only informs and OK is the sole answer; otherwise it is the
    // button pressed on the question. An invoiced item and an empty list end with a notice and
    // never reach the question.
    void deleteItem_data() {
        QTest::addColumn<int>("contrato");
        QTest::addColumn<int>("item");  // 0: the list is empty
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<bool>("excluido");
        const QString pergunta =
            QStringLiteral("Deseja realmente excluir o serviço \"ESCOLTA\" do contrato?");
        QTest::newRow("invoiced") << 30 << 304 << 0 << QStringList{kFaturado} << false;
        QTest::newRow("none") << 33 << 0 << 0
                              << QStringList{QStringLiteral(
                                     "Nenhum serviço foi selecionado para exclusão.")}
                              << false;
        QTest::newRow("No") << 30 << 306 << int(MsgButton::No) << QStringList{pergunta} << false;
        QTest::newRow("Yes") << 30 << 306 << int(MsgButton::Yes) << QStringList{pergunta} << true;
    }
    void deleteItem() {
        QFETCH(int, contrato);
        QFETCH(int, item);
        QFETCH(int, resposta);
        QFETCH(QStringList, caixas);
        QFETCH(bool, excluido);
        Fixture f;
        auto w = f.abre(101, contrato);
        // Item 306 ended in February, so the March list doesn't contain it. Showing all items is
        // needed before the record can be moved there.
        aba(*w).ckbVisualizarTodosServicos->click();  // 306 is of February
        if (item > 0)
            vaiParaItem(*w, item);
        // The question is matched on its caption, buttons and default button as well as its text.
        // No being the default means that Enter alone doesn't delete.
        if (resposta)
            f.caixas.answer(MsgButton(resposta), {.text = caixas.first(),
                                                  .icon = {},
                                                  .caption = QStringLiteral("Atenção"),
                                                  .buttons = MsgButton::Yes | MsgButton::No,
                                                  .defaultButton = MsgButton::No});
        else
            f.caixas.answer(MsgButton::Ok, caixas.first());
        // The button is enabled in every row, even for the invoiced item and the empty list: those
        // cases are refused with a message after the click and not by greying the button out.
        QVERIFY(aba(*w).btnExcluirItem->isEnabled());
        aba(*w).btnExcluirItem->click();
        QCOMPARE(f.caixas.texts(), caixas);
        QCOMPARE(f.caixas.unexpected(), QStringList());
        // The database and the list are checked separately, since a row could be deleted and still
        // be shown, or vanish from the list and remain stored. With an empty list there is no item
        // to look for.
        if (item > 0) {
            QCOMPARE(f.valor(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE "
                                            "CDITEMCONTRATO = :i"),
                             {{QStringLiteral("i"), item}})
                         .toInt(),
                     excluido ? 0 : 1);
            QCOMPARE(itens(*w).contains(item), !excluido);
        }
    }

    // The package and percentage lists open for their kind of item only, with the item's
    // period and the contract's customer, and the list is read again after them; the notes get
    // the contract's period.
    void subListDialogs() {
        Fixture f;
        auto w = f.abre(101, 30);
        auto& a = aba(*w);
        vaiParaItem(*w, 305);
        QVERIFY(!a.btnItensPacote->isEnabled());
        QVERIFY(!a.btnItensPercentual->isEnabled());
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Não é um serviço do tipo pacote"));
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Não é um serviço do tipo percentual."));
        // The handlers are called directly because click() does nothing on a disabled button. They
        // have to check the kind of item themselves, for the case in which they are reached by
        // another way than the button.
        a.btnItensPacoteClick();
        a.btnItensPercentualClick();
        QCOMPARE(f.modais.ran(), QStringList());

        vaiParaItem(*w, 303);
        QVERIFY(a.btnItensPacote->isEnabled());
        f.modais.expect([&](QDialog& d) {
            auto& p = dynamic_cast<TfrmCadContratoNewPacote&>(d);
            [&] {
                QCOMPARE(p.CdItemContrato, 303);
                QCOMPARE(p.DtVigencia, dt(1, 1, 2025));
                QCOMPARE(p.DtTermino, dt(31, 12, 2025, 23, 59, 59));
                QCOMPARE(p.CdCliente, 101);
                QCOMPARE(p.NrCGCCPFCliente, QStringLiteral("22333444000181"));
                QVERIFY(!p.ContratoAdesao);
            }();
            // Adds a service to the package while its dialog is open. The count in QTITENSPACOTE
            // turns to 1 only if the tab reads the items again after the dialog.
            f.base.exec(
                QStringLiteral("INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, "
                               "CDPRODUTOFATURAMENTO) VALUES (303, 100)"));
            return 0;
        });
        a.btnItensPacote->click();
        vaiParaItem(*w, 303);
        QCOMPARE(a.qryServicosContratados->fieldByName("QTITENSPACOTE").asInteger(), 1);

        vaiParaItem(*w, 304);
        QVERIFY(a.btnItensPercentual->isEnabled());
        // The percentage dialog gets the contract along with the item and the customer. The
        // dialogs are expected one at a time, in the order in which the clicks open them.
        f.modais.expect([&](QDialog& d) {
            auto& p = dynamic_cast<TfrmCadItemPercentual&>(d);
            [&] {
                QCOMPARE(p.CdContrato, 30);
                QCOMPARE(p.CdItemContrato, 304);
                QCOMPARE(p.CdCliente, 101);
            }();
            return 0;
        });
        a.btnItensPercentual->click();
        // Notes belong to the contract, so this dialog gets the contract's own dates and no item
        // key, whichever item is current.
        f.modais.expect([&](QDialog& d) {
            auto& o = dynamic_cast<TfrmCadContratoNewObservacoes&>(d);
            [&] {
                QCOMPARE(o.CdContrato, 30);
                QCOMPARE(o.DtIniContrato, dt(1, 1, 2025));
                QCOMPARE(o.DtFimContrato, dt(31, 12, 2025, 23, 59, 59));
            }();
            return 0;
        });
        a.btObservacoes->click();
        QCOMPARE(f.modais.ran().size(), 3);
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // The attachment image shows attachments in force in the month; without a contract the
    // attachments are refused.
    void attachments() {
        // Contract 30's attachment covers February only. Contract 29's ends at 1 March 00:00:00,
        // the very first instant of March, so it still counts for that month.
        Fixture f;
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DTVIGENCIA, DTTERMINO) VALUES "
            "(30, '2025-02-01 00:00:00.000', '2025-02-28 23:59:59.000'), "
            "(29, '2025-02-01 00:00:00.000', '2025-03-01 00:00:00.000')"));
        auto w = f.abre(101, 30);
        QVERIFY(aba(*w).imgAnexo->isHidden());
        // The window opens in March, where contract 30 has nothing to show; index 1 is February
        // and brings the image up. The pickers then go back to March, so that contract 29 is
        // tested exactly at the month's limit.
        aba(*w).referencia->cbMes->setCurrentIndex(1);  // February
        QVERIFY(!aba(*w).imgAnexo->isHidden());
        aba(*w).referencia->cbMes->setCurrentIndex(2);
        // Needed because contract 29 also raises the managed-vehicle warning when its items are
        // read, which has nothing to do with attachments.
        f.caixas.answer(MsgButton::Ok, kUmGerenciado);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {29}));
        QVERIFY(!aba(*w).imgAnexo->isHidden());

        // Customer 102 is opened without a contract. The button still answers, but with a notice,
        // and no dialog may run.
        auto semContrato = f.abre(102);
        f.caixas.answer(MsgButton::Ok,
                        QStringLiteral("Selecione um contrato antes de tentar incluir um anexo!"));
        aba(*semContrato).btnAnexos->click();
        QCOMPARE(f.modais.ran(), QStringList());
        QCOMPARE(f.caixas.unexpected(), QStringList());
    }

    // A membership contract's copied item cannot be deleted, even with the right; the list's
    // hint names the shipper's item and the shipper there, and nothing on an own contract.
    void copiedItemDeleteDisabled() {
        Fixture f;
        auto w = f.abre(60, 50);
        vaiParaItem(*w, 501);
        // The refusal comes from the item: 502 on the same contract, with the same rights, leaves
        // the button enabled.
        QVERIFY(!aba(*w).btnExcluirItem->isEnabled());
        QCOMPARE(
            aba(*w).tvServicos->toolTip(),
            QStringLiteral("Item KDV do Embarcador: 305\rEmbarcador: ALIMENTOS BOA MESA S.A."));
        vaiParaItem(*w, 502);
        QVERIFY(aba(*w).btnExcluirItem->isEnabled());
        auto proprio = f.abre(101, 30);
        QCOMPARE(aba(*proprio).tvServicos->toolTip(), QString());
    }

    // The procedure: an invoiced package service or band refuses; an item the carriers copied
    // refuses; otherwise the item goes with its package services, bands and percentage links.
    void itemRemovalProcedure() {
        // Sets up one case for each rule: 306 has an invoiced package service, 302 an invoiced
        // band, and 303 has parts of all three kinds with nothing invoiced.
        Fixture f;
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "FLFATURADO) VALUES (303, 100, 0), (306, 100, 1);"
            "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, FLFATURADO) VALUES "
            "(303, 30, 0), (302, 30, 1);"
            "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) VALUES "
            "(303, 100)"));
        // Runs the procedure directly on the application's own connection, without the window. Its
        // rules must hold even when the window's checks, such as the disabled button, are not in
        // the way.
        const auto exclui = [](int item) {
            lib::conexaoDb().execute(QStringLiteral("EXEC FATspItemContratoExcluir :i, 7"),
                                     {{QStringLiteral("i"), item}});
        };
        for (int faturado : {306, 302}) {
            try {
                exclui(faturado);
                QFAIL("an invoiced part was deleted");
            } catch (const db::EngineError& e) {
                QCOMPARE(e.message(), kFaturado);
            }
        }
        // Item 305 is the one that item 501 of membership contract 50 was copied from. Deleting it
        // would leave the copy pointing to nothing, so it is refused with a message that speaks of
        // the membership contracts.
        try {
            exclui(305);
            QFAIL("a copied item was deleted");
        } catch (const db::EngineError& e) {
            QVERIFY(e.message().contains(QStringLiteral("contratos de adesão")));
        }
        exclui(303);
        // Any row left in the three dependent tables would refer to an item that no longer exists,
        // so each of them is checked for 303 and not only the item itself.
        for (const char* tabela : {"FATITEMCONTRATO", "FATITEMCONTRATOPACOTE",
                                   "FATITEMCONTRATOGRADE", "FATITEMCONTRATOPERCENTUAL"})
            QCOMPARE(f.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDITEMCONTRATO = 303")
                                 .arg(QLatin1String(tabela)))
                         .toInt(),
                     0);
        // The three refused items must all still be there, which shows that a refusal deletes
        // nothing before it raises the error.
        QCOMPARE(f.valor(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDITEMCONTRATO "
                                        "IN (302, 305, 306)"))
                     .toInt(),
                 3);
    }

    // Twice: the running item stays alone, the one that ended yesterday comes again, 1040 gets
    // the order sequence 100; the rows carry the contract's period, flow and customer.
    void mandatoryServicesTwice() {
        Fixture f;
        auto w = f.abre(101, 30);
        QVERIFY(aba(*w).btItemObrigatorio->isEnabled());
        // The first press inserts 200 and 1040, as 100 is already running. On the second all three
        // are running, so nothing is added, yet the question and the closing message appear all
        // the same. Two answers are therefore queued on each turn.
        for (int vez = 0; vez < 2; ++vez) {
            f.caixas.answer(
                MsgButton::Yes,
                {.text = QStringLiteral("Deseja inserir os itens obrigatórios no contrato 30?"),
                 .icon = {},
                 .caption = QStringLiteral("Confirmar"),
                 .buttons = MsgButton::Yes | MsgButton::No,
                 .defaultButton = MsgButton::No});
            f.caixas.answer(MsgButton::Ok, QStringLiteral("Operação concluída!"));
            aba(*w).btItemObrigatorio->click();
        }
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(itensDoServico(f, 30, 100), 1);
        // One row is the item that ended yesterday, the other its replacement. A third would mean
        // that the second press had inserted it again.
        QCOMPARE(itensDoServico(f, 30, 200), 2);
        QCOMPARE(itensDoServico(f, 30, 1040), 1);
        const QList<QVariantList> novos = f.base.rows(QStringLiteral(
            "SELECT CDITEMCONTRATO, CDPRODUTOFATURAMENTO, VLSEQNF, QTPRODUTOFATURAMENTO, "
            "VLPRODUTOFATURAMENTO, DTINCL, DTVIGENCIA, DTTERMINO, DSFLUXO, NRCGCCPFPAGADOR, "
            "FLITEMOBRIGATORIO, CDFONTEPAGADORA, CDOPINCL, CDUNIDADEFATURAMENTO "
            "FROM FATITEMCONTRATO WHERE CDITEMCONTRATO > 700 ORDER BY CDITEMCONTRATO"));
        // The counter stands at 700, so new items get keys from 701 on and the filter above finds
        // just these. Two presses leaving two rows confirm that the second one added nothing.
        QCOMPARE(novos.size(), 2);
        QCOMPARE(inteiros(novos[0].mid(0, 4)), (QList<int>{701, 200, 1, 5}));
        QCOMPARE(novos[0][4].value<base::Decimal>(), base::Decimal::parse(QStringLiteral("20,50")));
        QCOMPARE(inteiros(novos[1].mid(0, 3)), (QList<int>{702, 1040, 100}));
        // The null is checked on its own because inteiros() would turn it into 0. Service 1040 is
        // configured with quantity 0, which is stored as no quantity at all.
        QVERIFY(novos[1][3].isNull());
        for (const QVariantList& n : novos) {
            // The inclusion time is compared exactly, which is possible because the fixture fixes
            // the current time at 10 March 2025, 10:00. Start and end are the contract's and not
            // the day of the press.
            QCOMPARE(n[5].toDateTime(), dt(10, 3, 2025, 10, 0));
            QCOMPARE(n[6].toDateTime(), dt(1, 1, 2025));
            QCOMPARE(n[7].toDateTime(), dt(31, 12, 2025, 23, 59, 59));
            // The texts are trimmed before comparing, so blanks that a fixed-width column adds at
            // the end don't matter.
            QCOMPARE(n[8].toString().trimmed(), QStringLiteral("FLX30"));
            QCOMPARE(n[9].toString().trimmed(), QStringLiteral("22333444000181"));
            QCOMPARE(inteiros(n.mid(10)), (QList<int>{1, 1, kOperador, 1}));
        }
        // the whole rows: the fixed values of the insert and nothing in the other columns
        KDV_COMPARE_ROWS(
            test::rows::FatItemContrato,
            test::readRows(f.base, test::rows::FatItemContrato, "CDITEMCONTRATO > 700"),
            (QStringList{"701|30|200|1|20.5|~|~|0|~|~|~|1|~|~|0|~|~|~|"
                         "2025-01-01 00:00:00.000|~|~|~|~|~|~|~|~|2025-12-31 23:59:59.000|~|0|5|~|"
                         "~|~|22333444000181|1|0|~|~|FLX30|agora|7|~|~|~|0|1|~",
                         "702|30|1040|1|30|~|~|0|~|~|~|1|~|~|0|~|~|~|"
                         "2025-01-01 00:00:00.000|~|~|~|~|~|~|~|~|2025-12-31 23:59:59.000|~|0|~|~|"
                         "~|~|22333444000181|100|0|~|~|FLX30|agora|7|~|~|~|0|1|~"}));
    }

    // A mandatory quantity of 1 is stored; 0 leaves the item without one (1040 above).
    void mandatoryQuantityOfOne() {
        // Guards the step between 0 and 1. A test such as "greater than 1" for a meaningful
        // quantity would pass with the usual 5 and lose the 1 here.
        Fixture f;
        f.base.exec(QStringLiteral(
            "UPDATE FATSERVICOSOBRIGATORIOS SET QTPRODUTO = 1 WHERE CDPRODUTOFATURAMENTO = 200"));
        auto w = f.abre(101, 30);
        f.caixas.answer(MsgButton::Yes,
                        QStringLiteral("Deseja inserir os itens obrigatórios no contrato 30?"));
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Operação concluída!"));
        aba(*w).btItemObrigatorio->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QCOMPARE(f.valor(QStringLiteral("SELECT QTPRODUTOFATURAMENTO FROM FATITEMCONTRATO WHERE "
                                        "CDITEMCONTRATO > 700 AND CDPRODUTOFATURAMENTO = 200"))
                     .toInt(),
                 1);
    }

    // Another workstation inserting a service while this one presses: this one waits for it and
    // inserts only the others.
    void mandatoryServicesTwoWorkstations() {
        Fixture f;
        auto w = f.abre(101, 33);
        test::SecondWorkstation outra(f.base);
        // Holds this thread back until the other workstation has inserted its row inside an open
        // transaction. Without it the button could be pressed before that insert, and the test
        // would no longer exercise the wait.
        QSemaphore travada;
        std::thread estacao([&] {
            outra.exec(QStringLiteral("BEGIN TRANSACTION"));
            outra.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "DTVIGENCIA, DTTERMINO, FLITEMOBRIGATORIO) VALUES (800, 33, 100, "
                "'2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 1)"));
            travada.release();
            // Keeps the transaction open while the button is pressed on the main thread. The press
            // then meets the uncommitted item and has to wait for the commit before it can decide
            // whether service 100 is missing.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra.exec(QStringLiteral("COMMIT TRANSACTION"));
        });
        travada.acquire();
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Operação concluída!"));
        aba(*w).btItemObrigatorio->click();
        // The thread uses outra and travada by reference, so it has to finish before they go out
        // of scope. A std::thread destroyed without join() would also end the program.
        estacao.join();
        // Exactly one of each: 100 comes from the other workstation, 200 and 1040 from this one.
        // Two rows of 100 would mean that the press had looked before the commit and not waited.
        QCOMPARE(itensDoServico(f, 33, 100), 1);
        QCOMPARE(itensDoServico(f, 33, 200), 1);
        QCOMPARE(itensDoServico(f, 33, 1040), 1);
    }

    // The third insert fails (its key is taken): nothing stays, not even the counter's draws.
    void mandatoryServicesAllOrNothing() {
        Fixture f;
        // Takes key 703 in advance, on another contract. Contract 33 is empty, so all three
        // services are to be inserted with keys 701, 702 and 703: the first two succeed and the
        // third collides.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES (703, 32, 100, '2024-01-01 00:00:00.000', "
            "'2024-12-31 23:59:59.000')"));
        auto w = f.abre(101, 33);
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok);  // the error
        aba(*w).btItemObrigatorio->click();
        // Two boxes, the question and the error, and no completion message. The error's wording
        // isn't fixed here, only that something other than success was shown.
        QCOMPARE(f.caixas.texts().size(), 2);
        QVERIFY(!f.caixas.texts().contains(QStringLiteral("Operação concluída!")));
        QCOMPARE(f.valor(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO WHERE CDCONTRATO = "
                                        "33"))
                     .toInt(),
                 0);
        // The three draws had moved the counter on from 700. Finding 700 again shows that the
        // draws belong to the same transaction as the inserts and are undone together with them.
        QCOMPARE(f.valor(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                        "'cdItemContrato'"))
                     .toInt(),
                 700);
    }

    // Each row that expects false differs in one respect from the first: the rights, the contract
    // type or the membership. Type 3, the right to add items and a contract of the customer's own
    // are all needed.
    void mandatoryServicesButton_data() {
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("contrato");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("type 3 with the right") << todosOsDireitos() << 101 << 30 << true;
        QTest::newRow("without the new-item right")
            << QStringList{QStringLiteral("090008007")} << 101 << 30 << false;
        QTest::newRow("type 1") << todosOsDireitos() << 101 << 32 << false;
        QTest::newRow("membership contract") << todosOsDireitos() << 60 << 50 << false;
    }
    void mandatoryServicesButton() {
        QFETCH(QStringList, direitos);
        QFETCH(int, cliente);
        QFETCH(int, contrato);
        QFETCH(bool, habilitado);
        Fixture f(direitos);
        auto w = f.abre(cliente, contrato);
        QCOMPARE(aba(*w).btItemObrigatorio->isEnabled(), habilitado);
    }

    // The validity terms of the pickers' month, even when the list shows the whole validity; a
    // term of the shipper's item reached through the membership contract names the shipper.
    void validityTerms() {
        Fixture f;
        // Prepares one term for each case: the shipper's item 305 with a vehicle term, the
        // carrier's item 502 with a person term for March, and item 503 with a person term in
        // February only. The service's flags decide to which grid a term goes.
        f.base.exec(QStringLiteral(
            "UPDATE FATPRODUTOFATURAMENTO SET FLPESQUISAVEIC = 1 WHERE CDPRODUTOFATURAMENTO = 500;"
            "UPDATE FATPRODUTOFATURAMENTO SET FLCONSULTAPF = 1 WHERE CDPRODUTOFATURAMENTO = 100;"
            "UPDATE FATITEMCONTRATO SET VLTEMPOEXP1 = 6, VLTEMPOEXP2 = 12, VLTEMPOEXP3 = 24 "
            "WHERE CDITEMCONTRATO = 305;"
            "UPDATE FATITEMCONTRATO SET VLTEMPOEXP1 = 3 WHERE CDITEMCONTRATO = 502;"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO, VLTEMPOEXP1) VALUES (503, 50, 100, "
            "'2025-02-01 00:00:00.000', '2025-02-28 23:59:59.000', 1)"));
        auto w = f.abre(60, 50);
        // Makes the items list show the whole validity. The dialog must nevertheless get March
        // from the pickers, as its dates below confirm.
        aba(*w).ckbVisualizarTodosServicos->click();
        // Collects one column of all rows by index, without moving the data set's current record,
        // so reading doesn't disturb the grids bound to it.
        const auto chaves = [](data::DataSet* q, const char* campo) {
            QStringList r;
            for (int i = 0; i < q->rowCount(); ++i)
                r << q->valueAt(i, q->fieldByName(QString::fromLatin1(campo)).index()).toString();
            return r;
        };
        f.modais.expect([&](QDialog& d) {
            auto& v = dynamic_cast<TfrmCadContratoNewValidade&>(d);
            [&] {
                QCOMPARE(v.CdCliente, 60);
                QCOMPARE(v.DtInicial, dt(1, 3, 2025));
                QCOMPARE(v.DtFinal, dt(31, 3, 2025, 23, 59, 59));
                // The 1 of item 503 is missing because that item ended in February, before the
                // month asked for.
                QCOMPARE(chaves(v.qryPessoas, "VLTEMPOEXP1"), QStringList{"3"});
                // Customer 60 is the carrier, but this term comes from item 305 of customer 101,
                // reached through the copy 501. The row therefore carries the shipper's code and
                // name, so the operator can see whose term applies.
                QCOMPARE(chaves(v.qryVeiculos, "DSNOMECLI"),
                         QStringList{"ALIMENTOS BOA MESA S.A."});
                QCOMPARE(chaves(v.qryVeiculos, "VLTEMPOEXP3"), QStringList{"24"});
                QCOMPARE(chaves(v.qryVeiculos, "CDCLI"), QStringList{"101"});
                // Column 6 is "Origem". A term taken from the shipper is painted orange, the same
                // colour as a copied item in the tab, while the carrier's own stays white.
                const QModelIndex copia = v.grdVeiculos->model()->index(0, 6);
                QCOMPARE(copia.data().toString(), QStringLiteral("ALIMENTOS BOA MESA S.A."));
                QCOMPARE(v.corVeiculos->appearance(copia, false).background, QColor(255, 159, 64));
                QCOMPARE(
                    v.corPessoas->appearance(v.grdPessoas->model()->index(0, 0), false).background,
                    QColor(Qt::white));
                // each footer counts its own grid's services
                QVERIFY2(v.lblTotalPessoas->text().endsWith(QLatin1String(" 1")),
                         qPrintable(v.lblTotalPessoas->text()));
                // Checking the box drops the month's limit at once, so item 503 joins with its 1
                // and the persons' footer goes from 1 to 2. Unchecking it must bring the month
                // back, as the last comparison shows.
                v.ckVisualizarTudo->click();
                QCOMPARE(chaves(v.qryPessoas, "VLTEMPOEXP1"), (QStringList{"3", "1"}));
                QVERIFY2(v.lblTotalPessoas->text().endsWith(QLatin1String(" 2")),
                         qPrintable(v.lblTotalPessoas->text()));
                QVERIFY2(v.lblTotalVeiculos->text().endsWith(
                             QLatin1Char(' ') + QString::number(v.qryVeiculos->rowCount())),
                         qPrintable(v.lblTotalVeiculos->text()));
                v.ckVisualizarTudo->click();
                QCOMPARE(chaves(v.qryPessoas, "VLTEMPOEXP1"), QStringList{"3"});
            }();
            return 0;
        });
        aba(*w).btnValidade->click();
        QCOMPARE(f.modais.ran(), QStringList{"frmCadContratoNewValidade"});
    }

    // A term is in force in the month when it starts by the month's last second and ends at
    // or after its first instant; "Visualizar tudo" lists it whatever its period.
    void validityMonthBounds_data() {
        // The window is asked about March 2025. Each pair of rows lies one second apart across a
        // limit, so replacing an inclusive comparison by a strict one makes a row fail.
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("termino");
        QTest::addColumn<bool>("listado");
        QTest::newRow("ending at the month's first instant")
            << dt(1, 2, 2025) << dt(1, 3, 2025) << true;
        QTest::newRow("ending a second before the month")
            << dt(1, 2, 2025) << dt(28, 2, 2025, 23, 59, 59) << false;
        QTest::newRow("starting at the month's last second")
            << dt(31, 3, 2025, 23, 59, 59) << dt(30, 4, 2025) << true;
        QTest::newRow("starting a second after the month")
            << dt(1, 4, 2025) << dt(30, 4, 2025) << false;
    }
    void validityMonthBounds() {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, termino);
        QFETCH(bool, listado);
        Fixture f;
        // The value 77 serves as a marker: it is how the inserted term is recognised among any
        // others the customer has.
        f.base.exec(
            QStringLiteral(
                "UPDATE FATPRODUTOFATURAMENTO SET FLCONSULTAPF = 1 WHERE CDPRODUTOFATURAMENTO = "
                "100;"
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "DTVIGENCIA, DTTERMINO, VLTEMPOEXP1) VALUES (503, 50, 100, :i, :t, 77)"),
            {{QStringLiteral("i"), inicio}, {QStringLiteral("t"), termino}});
        // The form is created on its own, without the contracts window. It has no parent, so the
        // unique_ptr is its owner and deletes it at the end of the test.
        std::unique_ptr<TfrmCadContratoNewValidade> v(
            kdv::forms::Forms::create<TfrmCadContratoNewValidade>(nullptr));
        // These three fields are the form's input, which the tab fills in when it opens the
        // dialog. They must be set before Carrega(), which reads the terms for that customer and
        // period.
        v->CdCliente = 60;
        v->DtInicial = dt(1, 3, 2025);
        v->DtFinal = dt(31, 3, 2025, 23, 59, 59);
        const auto termos = [&] {
            QStringList r;
            data::DataSet* q = v->qryPessoas;
            for (int i = 0; i < q->rowCount(); ++i)
                r << q->valueAt(i, q->fieldByName(QStringLiteral("VLTEMPOEXP1")).index())
                         .toString();
            return r;
        };
        v->Carrega();
        QCOMPARE(termos().contains(QStringLiteral("77")), listado);
        v->ckVisualizarTudo->click();
        // With the box checked the period no longer counts, so the term is listed in all four
        // cases. This also shows that a missing row above was left out by its dates and not by
        // some other filter.
        QVERIFY(termos().contains(QStringLiteral("77")));
    }

    // Each kind's grid stands under its caption with the titles of its own three terms.
    void validityGridTitles_data() {
        // Both grids start with the same three columns and end with "Origem"; only the three terms
        // between them differ. Swapped titles would show a vehicle's months under a person's
        // heading.
        QTest::addColumn<bool>("veiculos");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QStringList>("colunas");
        QTest::newRow("persons") << false << "Pessoa física/Motorista (em meses)"
                                 << QStringList{"Vigência", "Término",  "Serviço", "Frota",
                                                "Agregado", "Terceiro", "Origem"};
        QTest::newRow("vehicles") << true << "Veículos/Carretas/Proprietários (em meses)"
                                  << QStringList{"Vigência", "Término",      "Serviço", "Veículo",
                                                 "Carreta",  "Proprietário", "Origem"};
    }
    void validityGridTitles() {
        QFETCH(bool, veiculos);
        QFETCH(QString, grupo);
        QFETCH(QStringList, colunas);
        Fixture f;
        std::unique_ptr<TfrmCadContratoNewValidade> v(
            kdv::forms::Forms::create<TfrmCadContratoNewValidade>(nullptr));
        QCOMPARE(v->windowTitle(), QStringLiteral("Validade de consultas e pesquisas"));
        QCOMPARE(v->ckVisualizarTudo->toolTip(),
                 QStringLiteral("Mostrar todos os registros independende do período"));
        v->CdCliente = 60;
        v->DtInicial = dt(1, 3, 2025);
        v->DtFinal = dt(31, 3, 2025, 23, 59, 59);
        v->Carrega();
        controls::DBGrid* g = veiculos ? v->grdVeiculos : v->grdPessoas;
        // Takes the caption from the grid's direct parent. If the layout put another widget
        // between them, the cast would give null; it is checked before use, so this shows up as a
        // failed test and not as a crash.
        auto* caixa = qobject_cast<QGroupBox*>(g->parentWidget());
        QVERIFY(caixa);
        QCOMPARE(caixa->title(), grupo);
        QStringList titulos;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, colunas);
    }
};

QTEST_MAIN(TestItens)
#include "tst_itens.moc"
