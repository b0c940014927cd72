// The targets of a customer offscreen: the preset customer's links, linking through the input
// box and the name's drop-down, the save's checks, removing a link, cancelling, the rights, and
// both exports.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlvoCli.h"
#include "platform/controls/DBGrid.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedInput.h"

using kdv::ui::MsgButton;

namespace {

// The rights behind the window's buttons, as the rows of direitos_data() show them: 001 or 002
// shows the save button, 005 frees the customer list, 007 linking, 008 removing, 009 the list
// export and 010 the file export. Linking and removing also need one of the two save rights.
const QStringList kTodosDireitos{"200019001", "200019002", "200019005", "200019007",
                                 "200019008", "200019009", "200019010"};

// Reads the grid's first column from top to bottom, so a comparison with the result checks the
// order of the targets as well as their names.
QStringList nomes(const kdv::controls::DBGrid& grade) {
    QStringList out;
    const auto* m = grade.model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, 0)).toString();
    return out;
}

// Opened without the Text flag, so the bytes come back as written and the "\r\n" at the end of an
// exported line can be compared.
QByteArray le(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row. The answers to
// message boxes, the input box and the file chooser are queued before the click that asks for
// them, and a test ends with checkAll().
class TestAlvoCli : public kdv::test::PlacesFixture {
    Q_OBJECT

    std::unique_ptr<kdv::test::ScriptedFileChooser> files_;
    std::unique_ptr<kdv::test::ScriptedInput> input_;
    // Exports go into this folder, which QTemporaryDir deletes with its files when cleanup()
    // resets the pointer.
    std::unique_ptr<QTemporaryDir> dir_;

    // Opens the window with the customer as its "CdCli" parameter. The defaults are customer 101,
    // who has two links, and module 20, where the granted rights take effect; module 30 is the
    // counter-example in direitos_data().
    TfrmCadAlvoCli* janela(int cdCli = 101, int modulo = 20) {
        return open<TfrmCadAlvoCli>("TfrmCadAlvoCli", modulo, "CdCli", cdCli);
    }
    // Tests take this count before and after an action and compare the difference, so rows logged
    // earlier do not matter.
    int logs() { return rows(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).at(0).at(0).toInt(); }
    // Adds the file chooser and the input box to the fixture's check of message boxes: no request
    // may come unannounced and no file answer may be left over. A QCOMPARE that fails here leaves
    // this helper and marks the test as failed, but the calling test goes on.
    void checkAll() {
        checkBoxes();
        QCOMPARE(files_->unexpected(), QStringList());
        QCOMPARE(files_->pending(), 0);
        QCOMPARE(input_->unexpected(), QStringList());
    }
    // Links the candidate of that name through the input box and the drop-down, and saves.
    void vincula(TfrmCadAlvoCli* w, const QString& trecho) {
        // The answer is queued first, because the click asks for the text at once.
        input_->answer(trecho);
        w->btnVincular->click();
        settle();
        // The drop-down is looked up by object name inside the grid. nenhumAlvo() shows that it
        // does not exist when the search finds no candidate, hence the null check before it is
        // used.
        auto* lista = w->grAlvos->findChild<QComboBox*>(QStringLiteral("cbNomeAlvo"));
        QVERIFY(lista);
        // The text must leave one candidate, or index 0 below might link another target. With
        // "posto" for customer 101 only POSTO NORTE remains: POSTO CENTRAL is linked already and
        // AUTO POSTO is not offered.
        QCOMPARE(lista->count(), 1);
        lista->setCurrentIndex(0);
        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // signal is sent by hand to make the window see a pick.
        emit lista->activated(0);
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
    }

private slots:
    // Grants the full set of rights. grant() replaces what was granted before, so a test that
    // wants fewer calls it again before opening the window.
    void init() {
        setUp();
        kdv::maps::targets::registraJanelas();
        grant(kTodosDireitos);
        files_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        input_ = std::make_unique<kdv::test::ScriptedInput>();
        dir_ = std::make_unique<QTemporaryDir>();
        exec(
            QStringLiteral("INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES "
                           "(1, 'CLIENTE', 1), (2, 'POSTO', 1)"));
        // Explicit codes need IDENTITY_INSERT, which SQL Server allows for one table per session,
        // so it is switched off again at the end. The links below rely on codes 1 to 4. Targets 2
        // and 3 have no city, which leaves the brackets out of their display names; the radius of
        // 0 in target 3 and the null one in target 4 serve exportaSascar().
        exec(QStringLiteral(
            "SET IDENTITY_INSERT ALVO ON;"
            "INSERT INTO ALVO (cdAlvo, dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, CdCid, "
            "cdTpAlvo) VALUES "
            "(1, 'POSTO CENTRAL', -23.55, -46.625, 250, 3550308, 2), "
            "(2, 'AUTO POSTO', -22.9, -47.05, 300, NULL, 2), "
            "(3, 'POSTO NORTE', 0.5, -123.4567890123, 0, NULL, 2), "
            "(4, 'CLIENTE RIO', -22.9, -43.17, NULL, 3304557, 1);"
            "SET IDENTITY_INSERT ALVO OFF"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(101, 'BOA MESA', '11222333000181'), (102, 'HORIZONTE', '1'), "
                           "(103, 'INATIVO', '2')"));
        // Customer 103 has flsituacao 0, so the drop-down must offer two customers and not three.
        exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 0)"));
        // Target 3 stays free for the linking tests. No inclusion date or operator is given, so a
        // link that has them was written by the window.
        exec(
            QStringLiteral("INSERT INTO ALVOCLIENTE (cdAlvo, CdCli) VALUES (1, 101), (4, 101), "
                           "(2, 102)"));
    }
    // The test object lives through the whole run, so the scripts and the folder are released here
    // and not left to the destructor; the next test then starts with fresh ones.
    void cleanup() {
        files_.reset();
        input_.reset();
        dir_.reset();
        tearDown();
    }

    void abreComCliente() {
        TfrmCadAlvoCli* w = janela();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Alvos do cliente"));
        // The list is in order of display name, not of code: target 4 comes before target 1. The
        // name is followed by city and state in brackets.
        QCOMPARE(nomes(*w->grAlvos),
                 (QStringList{"CLIENTE RIO (RIO DE JANEIRO/RJ)", "POSTO CENTRAL (SÃO PAULO/SP)"}));
        QCOMPARE(w->lbQtde->text(), QStringLiteral("2 alvos vinculados ao cliente"));
        QCOMPARE(w->cbCliente->currentText(), QStringLiteral("BOA MESA - 11222333000181"));
        QCOMPARE(w->cbCliente->count(), 2);  // the inactive customer is not offered
        // Another customer chosen in the drop-down.
        choose(w->cbCliente, QStringLiteral("HORIZONTE - 1"));
        // The links are read again for the new customer, and a target without a city shows its
        // bare name.
        QCOMPARE(nomes(*w->grAlvos), (QStringList{"AUTO POSTO"}));
        QCOMPARE(w->lbQtde->text(), QStringLiteral("1 alvos vinculados ao cliente"));
        checkAll();
    }

    // A customer code given by the opener is taken when it is 1 or more: the drop-down shows
    // the customer, its links are read and the link button is enabled. Below 1 nothing is
    // chosen or read.
    void presetCustomerCodeLimit_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QStringList>("alvos");
        QTest::newRow("2") << 2 << "DOIS - 22" << QStringList{"AUTO POSTO"};
        QTest::newRow("1") << 1 << "UM - 11" << QStringList{"POSTO NORTE"};
        QTest::newRow("0") << 0 << "" << QStringList{};
        QTest::newRow("-1") << -1 << "" << QStringList{};
    }
    void presetCustomerCodeLimit() {
        QFETCH(int, codigo);
        QFETCH(QString, cliente);
        QFETCH(QStringList, alvos);
        // Customers 1 and 2 exist for this test alone, so the codes next to the limit belong to
        // real customers and a refusal of 0 or -1 comes from the limit.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(1, 'UM', '11'), (2, 'DOIS', '22')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1), (2, 1)"));
        // Target 2 is now linked to customers 102 and 2 at once; the list must still show it for
        // customer 2.
        exec(QStringLiteral("INSERT INTO ALVOCLIENTE (cdAlvo, CdCli) VALUES (3, 1), (2, 2)"));
        TfrmCadAlvoCli* w = janela(codigo);
        QVERIFY(w);
        QCOMPARE(w->cbCliente->currentText(), cliente);
        QCOMPARE(nomes(*w->grAlvos), alvos);
        // With no customer chosen the label stays empty and does not read "0 alvos".
        QCOMPARE(w->lbQtde->text(), alvos.isEmpty() ? QString()
                                                    : QStringLiteral("1 alvos vinculados ao "
                                                                     "cliente"));
        // Linking needs a chosen customer, though not an existing link: botoesConformeVinculos()
        // finds this button enabled for a customer whose list is empty.
        QCOMPARE(w->btnVincular->isEnabled(), !alvos.isEmpty());
        QCOMPARE(w->btnRemover->isEnabled(), !alvos.isEmpty());
        checkAll();
    }

    void vinculaPorTrecho() {
        TfrmCadAlvoCli* w = janela();
        // Counted after the window is open, so the difference further down belongs to the save
        // alone.
        const int antes = logs();
        vincula(w, QStringLiteral("posto"));
        QCOMPARE(input_->requests().at(0).caption, QStringLiteral("Localiza alvo"));
        QCOMPARE(input_->requests().at(0).prompt, QStringLiteral("Alvo a localizar"));
        // Targets 1 and 4 were linked before; 3 is the one that the search and the drop-down
        // added.
        QCOMPARE(rows(QStringLiteral("SELECT cdAlvo FROM ALVOCLIENTE WHERE CdCli = 101 "
                                     "ORDER BY cdAlvo")),
                 (QList<QVariantList>{{1}, {3}, {4}}));
        // The links from init() have a null dtIncl, so this filter leaves the new one, stamped
        // with operator 7.
        QCOMPARE(rows(QStringLiteral("SELECT cdAlvo, CdOp FROM ALVOCLIENTE WHERE CdCli = 101 "
                                     "AND dtIncl IS NOT NULL")),
                 (QList<QVariantList>{{3, 7}}));
        // The new link carries its inclusion, not a change.
        const auto novo = rows(QStringLiteral(
            "SELECT CdCli, CdOp, dtIncl, dtAlter FROM ALVOCLIENTE WHERE cdAlvo = 3"));
        QCOMPARE(novo.size(), 1);
        QCOMPARE(novo[0][0].toInt(), 101);
        QCOMPARE(novo[0][1].toInt(), 7);
        // The exact moment of the save is unknown to the test, so up to 59 seconds of difference
        // in either direction pass.
        QVERIFY(qAbs(novo[0][2].toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(novo[0][3].isNull());
        // One save writes one log row, whereas a removal writes none, as removeVinculo() checks.
        QCOMPARE(logs(), antes + 1);
        QCOMPARE(nomes(*w->grAlvos), (QStringList{"CLIENTE RIO (RIO DE JANEIRO/RJ)",
                                                  "POSTO CENTRAL (SÃO PAULO/SP)", "POSTO NORTE"}));
        QCOMPARE(w->lbQtde->text(), QStringLiteral("3 alvos vinculados ao cliente"));
        checkAll();
    }

    // A search without a hit gives no drop-down, yet the save button still works: it asks for
    // confirmation first and only then reports that no target was chosen. The two answers are
    // queued in that order.
    void nenhumAlvo() {
        TfrmCadAlvoCli* w = janela();
        input_->answer(QStringLiteral("ZZZ"));
        w->btnVincular->click();
        QVERIFY(!w->grAlvos->findChild<QComboBox*>(QStringLiteral("cbNomeAlvo")));
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Nenhum alvo foi selecionado."));
        w->pbSalva->click();
        // Checked before at(1) is read, because QList::at() must not be given an index past the
        // end.
        QVERIFY(boxes_->shown().size() > 1);
        QCOMPARE(boxes_->shown().at(1).caption, QStringLiteral("Atenção!"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM ALVOCLIENTE WHERE CdCli = 101")),
                 (QList<QVariantList>{{2}}));
        // An empty answer stops silently.
        input_->answer(QString());
        // The count is taken just before the click, so the check holds whatever number of rows the
        // refused save left in the dataset.
        const int linhas = w->cdSetPri->rowCount();
        w->btnVincular->click();
        QCOMPARE(w->cdSetPri->rowCount(), linhas);
        checkAll();
    }

    // The removal acts on the current row, which after opening is the first one, CLIENTE RIO. It
    // is written to the table on the confirmation itself, without the save button.
    void removeVinculo() {
        TfrmCadAlvoCli* w = janela();
        const int antes = logs();
        const QString pergunta = QStringLiteral(
            "Confirma exclusão do vínculo do alvo \"CLIENTE RIO (RIO DE JANEIRO/RJ)\" com o "
            "cliente \"BOA MESA - 11222333000181\"?");
        boxes_->answer(MsgButton::No, pergunta);
        w->btnRemover->click();
        // Answering No must leave both links in the table.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM ALVOCLIENTE WHERE CdCli = 101")),
                 (QList<QVariantList>{{2}}));
        boxes_->answer(MsgButton::Yes, pergunta);
        w->btnRemover->click();
        // Index 0 is the question answered with No, index 1 the one answered with Yes. No is the
        // default button, so a hasty Enter does not delete.
        QCOMPARE(boxes_->shown().at(1).caption, QStringLiteral("Confirmação"));
        QCOMPARE(boxes_->shown().at(1).defaultButton, MsgButton::No);
        QCOMPARE(rows(QStringLiteral("SELECT cdAlvo FROM ALVOCLIENTE WHERE CdCli = 101")),
                 (QList<QVariantList>{{1}}));
        QCOMPARE(logs(), antes);
        // The deletion is already stored, so the window must not count as having unsaved changes.
        QVERIFY(!w->Modificado);
        checkAll();
    }

    // A link made right after a removal takes the target picked in the drop-down, not the
    // removal's row.
    void vinculaDepoisDeRemover() {
        TfrmCadAlvoCli* w = janela();
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Confirma exclusão do vínculo do alvo \"CLIENTE RIO (RIO DE "
                                      "JANEIRO/RJ)\" com o cliente \"BOA MESA - "
                                      "11222333000181\"?"));
        w->btnRemover->click();
        vincula(w, QStringLiteral("posto n"));
        // COALESCE turns the null operator of the old link into 0, which makes the rows
        // comparable: target 1 is untouched, target 4 is gone, and target 3 was written by
        // operator 7.
        QCOMPARE(rows(QStringLiteral("SELECT cdAlvo, CdCli, COALESCE(CdOp, 0) FROM ALVOCLIENTE "
                                     "WHERE CdCli = 101 ORDER BY cdAlvo")),
                 (QList<QVariantList>{{1, 101, 0}, {3, 101, 7}}));
        QCOMPARE(nomes(*w->grAlvos), (QStringList{"POSTO CENTRAL (SÃO PAULO/SP)", "POSTO NORTE"}));
        checkAll();
    }

    // Starts a link without picking a target, then cancels it twice: No keeps the pending row, Yes
    // drops it.
    void cancela() {
        TfrmCadAlvoCli* w = janela();
        input_->answer(QStringLiteral("POSTO"));
        w->btnVincular->click();
        QVERIFY(w->btnCancelar->isEnabled());
        const QString pergunta = QStringLiteral(
            "Deseja cancelar a inclusão do alvo?\r\rObs: Os alvos já inclusãos permanecerão no "
            "Grid até serem gravados.");
        boxes_->answer(MsgButton::No, pergunta);
        w->btnCancelar->click();
        // Two stored links plus the row added by the link button make 3; after the Yes below the
        // count is back to 2.
        QCOMPARE(w->cdSetPri->rowCount(), 3);
        boxes_->answer(MsgButton::Yes, pergunta);
        w->btnCancelar->click();
        QCOMPARE(w->cdSetPri->rowCount(), 2);
        QVERIFY(!w->Modificado);
        QVERIFY(!w->btnCancelar->isEnabled());
        QCOMPARE(boxes_->shown().at(0).defaultButton, MsgButton::No);
        checkAll();
    }

    void direitos_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("codigos");
        // salvar visível, cliente, vincular, remover, exportar, gerar
        QTest::addColumn<QList<bool>>("estados");
        QTest::newRow("todos") << 20 << kTodosDireitos
                               << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("nenhum") << 20 << QStringList()
                                << QList<bool>{false, false, false, false, false, false};
        // Without right 001 or 002 there is no saving, so rights 007 and 008 enable nothing by
        // themselves.
        QTest::newRow("vincular sem salvar")
            << 20 << QStringList{"200019007", "200019008"}
            << QList<bool>{false, false, false, false, false, false};
        // Right 002 shows the save button and lets 008 work; linking stays off because 007 is
        // absent.
        QTest::newRow("só alterar e remover")
            << 20 << QStringList{"200019002", "200019008"}
            << QList<bool>{true, false, false, true, false, false};
        QTest::newRow("exportações") << 20 << QStringList{"200019009", "200019010", "200019005"}
                                     << QList<bool>{false, true, false, false, true, true};
        QTest::newRow("só incluir") << 20 << QStringList{"200019001"}
                                    << QList<bool>{true, false, false, false, false, false};
        QTest::newRow("só cliente") << 20 << QStringList{"200019005"}
                                    << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("só exportar") << 20 << QStringList{"200019009"}
                                     << QList<bool>{false, false, false, false, true, false};
        QTest::newRow("só gerar") << 20 << QStringList{"200019010"}
                                  << QList<bool>{false, false, false, false, false, true};
        // Right 001 does for linking what 002 does for removing two groups above: it supplies the
        // save right that 007 needs.
        QTest::newRow("incluir e vincular") << 20 << QStringList{"200019001", "200019007"}
                                            << QList<bool>{true, false, true, false, false, false};
        // The same codes as in the first row, but opened from module 30, where they enable none of
        // the six controls.
        QTest::newRow("outro módulo")
            << 30 << kTodosDireitos << QList<bool>{false, false, false, false, false, false};
    }
    void direitos() {
        QFETCH(int, modulo);
        QFETCH(QStringList, codigos);
        QFETCH(QList<bool>, estados);
        // Granted before the window opens, replacing the full set from init().
        grant(codigos);
        TfrmCadAlvoCli* w = janela(101, modulo);
        // isHidden() tells whether the button itself was hidden, while isVisible() would also
        // depend on its parents being shown. The other five are compared by their enabled state.
        QCOMPARE((QList<bool>{!w->pbSalva->isHidden(), w->cbCliente->isEnabled(),
                              w->btnVincular->isEnabled(), w->btnRemover->isEnabled(),
                              w->btnExportar->isEnabled(), w->btnGerarArquivo->isEnabled()}),
                 estados);
        // These three stay hidden in each row of the table, even with the full set of rights.
        QVERIFY(w->pbNovo->isHidden());
        QVERIFY(w->pbExclui->isHidden());
        QVERIFY(w->pbPesquisa->isHidden());
        QVERIFY(!w->btnCancelar->isEnabled());
        checkAll();
    }

    // With every right: removing and both exports need a link in the list, linking does not.
    void botoesConformeVinculos_data() {
        QTest::addColumn<bool>("comVinculo");
        // vincular, remover, exportar, gerar
        QTest::addColumn<QList<bool>>("estados");
        QTest::newRow("um vínculo") << true << QList<bool>{true, true, true, true};
        QTest::newRow("nenhum vínculo") << false << QList<bool>{true, false, false, false};
    }
    void botoesConformeVinculos() {
        QFETCH(bool, comVinculo);
        QFETCH(QList<bool>, estados);
        grant(kTodosDireitos);
        // Customer 102 has a single link, so deleting it gives a customer without links. It is
        // deleted before the window opens, since opening reads the list.
        if (!comVinculo)
            exec(QStringLiteral("DELETE FROM ALVOCLIENTE WHERE CdCli = 102"));
        TfrmCadAlvoCli* w = janela(102);
        QCOMPARE(w->cdSetPri->rowCount(), comVinculo ? 1 : 0);
        QCOMPARE((QList<bool>{w->btnVincular->isEnabled(), w->btnRemover->isEnabled(),
                              w->btnExportar->isEnabled(), w->btnGerarArquivo->isEnabled()}),
                 estados);
        checkAll();
    }

    void exportaLista() {
        TfrmCadAlvoCli* w = janela();
        const QString caminho = dir_->filePath(QStringLiteral("lista.csv"));
        // The runner must be set up before the click, which opens the modal dialog and does not
        // return until it is closed. Problems met while answering the dialog go into recusas,
        // which therefore has to live until the click is over.
        kdv::test::ScriptedModalRunner runner;
        QStringList recusas;
        runner.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        files_->answer(caminho);
        w->btnExportar->click();
        QCOMPARE(runner.ran(), QStringList{"ExportDialog"});
        QCOMPARE(recusas, QStringList());
        const QByteArray texto = le(caminho);
        QVERIFY(texto.contains("CLIENTE RIO"));
        QVERIFY(texto.contains("POSTO CENTRAL"));
        checkAll();
    }

    void exportaSascar() {
        // Target 3 is linked before opening so that the file also gets a positive fraction, a
        // three-digit longitude and a radius of 0.
        exec(QStringLiteral("INSERT INTO ALVOCLIENTE (cdAlvo, CdCli) VALUES (3, 101)"));
        TfrmCadAlvoCli* w = janela();
        const QString caminho = dir_->filePath(QStringLiteral("alvos.csv"));
        files_->answer(caminho);
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Arquivo de Alvos do Cliente gerado com sucesso em: \"") +
                           caminho + QLatin1Char('"'));
        w->btnGerarArquivo->click();
        QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Informação!"));
        const auto& pedido = files_->requests().at(0);
        QCOMPARE(pedido.title, QStringLiteral("Exportação de Alvos Sascar"));
        // The proposed file name ends with the code of the chosen customer, here 101.
        QCOMPARE(pedido.fileName, QStringLiteral("Exporta_Alvos_do_Cliente101.csv"));
        QVERIFY(pedido.confirmOverwrite);
        // The file holds plain names without the city, decimal commas and no zero before the
        // comma. A coordinate is filled with zeros to 14 characters, so -22.9 becomes
        // -22,9000000000, while -123,4567890123 keeps its 15. The null radius of CLIENTE RIO and
        // the 0 of POSTO NORTE both come out as 400; POSTO CENTRAL keeps its 250.
        QCOMPARE(le(caminho),
                 QByteArray("\"CLIENTE RIO\";\"CLIENTE RIO\";-22,9000000000;-43,1700000000;400\r\n"
                            "\"POSTO CENTRAL\";\"POSTO CENTRAL\";-23,5500000000;-46,6250000000;"
                            "250\r\n"
                            "\"POSTO NORTE\";\"POSTO NORTE\";,5000000000000;-123,4567890123;"
                            "400\r\n"));
        // The dialog cancelled: nothing written, the operator told.
        files_->answer(QString());
        // An empty path stands for a cancelled chooser. The window must then report that no file
        // was made instead of ending silently.
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Atenção! Arquivo de Alvos do Cliente não foi gerado."));
        w->btnGerarArquivo->click();
        QCOMPARE(boxes_->shown().at(1).caption, QStringLiteral("Atenção!"));
        checkAll();
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because a Q_OBJECT class defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TestAlvoCli)
#include "tst_alvocli.moc"
