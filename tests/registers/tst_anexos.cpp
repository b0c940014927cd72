/*
 * Tests storing, listing and opening attachments of vehicles and persons, first through the free
 * functions and then through the page that calls them. Each test gets its own database, whose
 * PARAM row names two folders in a temporary share, and real files are written there and looked
 * for afterwards. A send takes the list read before it to choose the next number, copies the
 * source into the year folder and refreshes the list. Message boxes are scripted with expect
 * before the call that raises them, and checkBoxes at the end of each test proves that none was
 * extra or left over.
 */
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <stdexcept>

#include "registers/AttachmentPage.h"
#include "registers/UTrataAnexos.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/TempInstallation.h"

using namespace kdv;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// These texts are compared with what the boxes show, so they have to match the program's wording
// exactly.
const QString kSucesso = QStringLiteral("Arquivo enviado com sucesso!");
const QString kFalha = QStringLiteral("Falha ao enviar arquivo.");
const QString kPasta = QStringLiteral(
    "Não foi possível carregar os parâmetros de unidade de rede e/ou configurar o diretório "
    "destino.");
const QString kTipo = QStringLiteral(
    "Somente arquivos do tipo PNG e PDF podem ser anexados ao cadastro! Favor verificar.");

// Attachments are filed by year, so the expected folder follows the current date.
QString ano() {
    return QString::number(QDate::currentDate().year());
}

// A real PNG picture or PDF page (by the name's extension; anything else gets a few bytes),
// padded at its end to the size asked for.
void arquivo(const QString& path, qint64 tamanho = 0) {
    // Creates the folders on the way, which lets tests name subfolders that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString sufixo = QFileInfo(path).suffix().toLower();
    if (sufixo == QLatin1String("png")) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path, "PNG"));
    } else if (sufixo == QLatin1String("pdf")) {
        // The painter is declared after the writer and so destroyed before it; the PDF is complete
        // when the block ends and the file is opened again below.
        QPdfWriter pdf(path);
        QPainter p(&pdf);
        p.drawText(100, 100, QStringLiteral("KDV"));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("MZ");
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    // A size of 0 means no padding. A size smaller than the picture or page itself cannot be met
    // and fails here, not later as a puzzling total.
    QVERIFY2(tamanho == 0 || f.size() <= tamanho, qPrintable(path));
    if (tamanho > f.size())
        f.write(QByteArray(int(tamanho - f.size()), '\n'));
}

QStringList nomes(const ListaDocumentos& lista) {
    QStringList n;
    for (const DocumentoAnexo& d : lista)
        n << d.dsNomeArquivo;
    // Sorting makes the comparison independent of the listing's order. It goes by character code,
    // so capitals come before small letters.
    n.sort();
    return n;
}

// The register window, as far as the page asks it.
class Host : public registers::AttachmentHost {
public:
    // Set by each test as needed; the page reads them through the overrides below.
    QString chave, nome;
    // By default a saved record is on display, so a test only switches off the condition it is
    // about.
    bool exibido = true, salvo = true;
    QString chaveAnexo() const override { return chave; }
    QString nomeAnexo() const override { return nome; }
    bool registroExibido() const override { return exibido; }
    bool registroSalvo() const override { return salvo; }
};

// Takes the place of the installed opener while it lives. Its destructor leaves no opener
// installed and does not bring the previous one back, so a test using it has to set up a new one
// afterwards.
class ThrowingOpener : public ui::FileOpener {
public:
    ThrowingOpener() { install(this); }
    ~ThrowingOpener() override { install(nullptr); }
    // The exception's text must appear in the message shown by AbreAnexo.
    bool open(const QString&) override { throw std::runtime_error("sem associação"); }
};

}  // namespace

class TestAnexos : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempInstallation> inst_;
    // Built anew by init and released by cleanup, so files, rows and scripted answers do not pass
    // from one test to the next.
    std::unique_ptr<test::FreshDatabase> db_;
    std::unique_ptr<test::ScriptedMessages> boxes_;
    std::unique_ptr<test::ScriptedFileOpener> opener_;
    std::unique_ptr<QTemporaryDir> share_;

    // The vehicles' year folder exists; the persons' folder is named with a trailing "\" and
    // has no year folder yet.
    QString veiculos() const { return share_->filePath("veiculos/") + ano(); }
    QString pessoas() const { return share_->filePath("pessoas/") + ano(); }
    // Source files lie outside both attachment folders, so they are not listed by accident.
    QString origem(const QString& nome) const { return share_->filePath("origem/" + nome); }

    // Has to come before the call under test: the box is answered while that call is still
    // running.
    void expect(const QString& texto) { boxes_->answer(MsgButton::Ok, texto); }
    // A box that was not scripted and an answer that was never used both fail the test.
    void checkBoxes() {
        QCOMPARE(boxes_->unexpected(), QStringList());
        QCOMPARE(boxes_->pending(), 0);
    }

private slots:
    void init() {
        inst_ = std::make_unique<test::TempInstallation>();
        db_ = std::make_unique<test::FreshDatabase>();
        boxes_ = std::make_unique<test::ScriptedMessages>();
        opener_ = std::make_unique<test::ScriptedFileOpener>();
        share_ = std::make_unique<QTemporaryDir>();
        // Only the vehicles get their year folder here; for the persons the first send has to
        // create it.
        QVERIFY(QDir().mkpath(veiculos()));
        QVERIFY(QDir().mkpath(share_->filePath("pessoas")));
        db_->exec(
            "INSERT INTO PARAM (cdParam, dsArquivosVeiculo, dsArquivosMotorista) VALUES "
            "(1, :v, :p)",
            {{"v", share_->filePath("veiculos") + "/"}, {"p", share_->filePath("pessoas") + "\\"}});
        // The folders are kept in a global once read. Without this reset, a test would go on using
        // the deleted share of the one before.
        ParamAnexos() = {};
    }
    void cleanup() {
        boxes_.reset();
        opener_.reset();
        db_.reset();
        inst_.reset();
        share_.reset();
    }

    // The first file of a plate is "01"; after 03 and 07 comes 08.
    void vehicleNumbering() {
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        // A year folder without files of the plate gives an empty list and no message.
        QVERIFY(lista.isEmpty());
        arquivo(origem("foto.png"));
        expect(kSucesso);
        // The last argument is the name, which a vehicle's file name does not use: the result is
        // plate, number and extension only.
        QVERIFY(EnviaAnexo(kAnexoVeiculo, lista, origem("foto.png"), "ABC1D23", "ignorado"));
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Sucesso"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Information);
        const QString enviado = veiculos() + "/ABC1D23_01.png";
        QVERIFY(QFileInfo::exists(enviado));
        // Compared byte by byte, since the copy must not change the contents.
        QFile a(origem("foto.png")), b(enviado);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());
        // The send refreshes the list itself; the test does not call ListaAnexos again.
        QCOMPARE(lista.size(), 1);
        const DocumentoAnexo& d = lista.first();
        QCOMPARE(d.cdDocumento, 1);
        QCOMPARE(d.dsNomeArquivo, QStringLiteral("ABC1D23_01.png"));
        // Canonical paths are compared because one folder can be written in several ways, for
        // instance through a link in the temporary path.
        QCOMPARE(QFileInfo(d.dsCaminhoArquivo).canonicalFilePath(),
                 QFileInfo(enviado).canonicalFilePath());
        QCOMPARE(d.flArquivoNoServidor, 1);
        QCOMPARE(d.vlTamanhoArquivo, QFileInfo(enviado).size());
        QCOMPARE(d.vlContador, 1);
        QCOMPARE(d.flVisualizar, 0);

        arquivo(veiculos() + "/XYZ9876_03.pdf");
        arquivo(veiculos() + "/XYZ9876_07.png");
        // The key is trimmed and put in capitals before it is matched, so " xyz9876 " finds the
        // files of XYZ9876.
        ListaAnexos(kAnexoVeiculo, lista, " xyz9876 ");
        QCOMPARE(nomes(lista), (QStringList{"XYZ9876_03.pdf", "XYZ9876_07.png"}));
        // cdDocumento is the position in the list, 1 and 2 here, and not the number in the file
        // name, which is 3 and 7.
        QCOMPARE(lista[0].cdDocumento, 1);
        QCOMPARE(lista[1].cdDocumento, 2);
        arquivo(origem("laudo.PDF"));
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoVeiculo, lista, origem("laudo.PDF"), "XYZ9876", QString()));
        // The next number is the highest plus one, 7 + 1 = 8; the gap from 4 to 6 is not filled.
        // The extension keeps the letter case of the source.
        QVERIFY(QFileInfo::exists(veiculos() + "/XYZ9876_08.PDF"));
        QCOMPARE(lista.size(), 3);
        checkBoxes();
    }

    void nextNumber_data() {
        QTest::addColumn<QString>("ultimo");   // the highest file of the plate already there
        // The three rows stand around the change from one digit to two: 08 to 09, 09 to 10 and 10
        // to 11.
        QTest::addColumn<QString>("proximo");  // the name the next file gets
        QTest::newRow("8") << "XYZ9876_08.png"
                           << "XYZ9876_09.pdf";
        QTest::newRow("9") << "XYZ9876_09.png"
                           << "XYZ9876_10.pdf";
        QTest::newRow("10") << "XYZ9876_10.png"
                            << "XYZ9876_11.pdf";
    }
    // Numbers below 10 take a leading zero; 10 and above are written as they are.
    void nextNumber() {
        QFETCH(QString, ultimo);
        QFETCH(QString, proximo);
        arquivo(veiculos() + "/" + ultimo);
        ListaDocumentos lista;
        // The list has to be read before the send, which takes the highest number from it.
        ListaAnexos(kAnexoVeiculo, lista, "XYZ9876");
        arquivo(origem("laudo.pdf"));
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoVeiculo, lista, origem("laudo.pdf"), "XYZ9876", QString()));
        QVERIFY2(QFileInfo::exists(veiculos() + "/" + proximo), qPrintable(proximo));
        // The leading zero also keeps the names in numeric order when sorted as text: "09" comes
        // before "10".
        QCOMPARE(nomes(lista), (QStringList{ultimo, proximo}));
        checkBoxes();
    }

    // A person's files end with "_" + code: 12 never sees 112's or 1's, and 1 reads its own
    // numbers (10, then 11); a number that is not a number is left out, the listing goes on.
    // The persons' folder is named with a trailing "\" and gets its year folder on the first send.
    void personNumbering() {
        arquivo(origem("doc.pdf"));
        ListaDocumentos lista;
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoPessoa, lista, origem("doc.pdf"), "12", "ANA MARIA"));
        // A person's file is name, number and code joined by "_", with the spaces of the name
        // turned into "_" as well.
        QVERIFY(QFileInfo::exists(pessoas() + "/ANA_MARIA_01_12.pdf"));
        // Two of these belong to code 12 by their ending but have no number before it: "XX" in
        // one, and "MARIA" in the one where the number is absent.
        for (const char* nome : {"ANA_MARIA_XX_12.pdf", "ANA_MARIA_03_12.png", "BIA_01_112.pdf",
                                 "CAIO_10_1.pdf", "ANA_MARIA_12.pdf"})
            arquivo(pessoas() + "/" + nome);
        ListaAnexos(kAnexoPessoa, lista, "12");
        QCOMPARE(nomes(lista), (QStringList{"ANA_MARIA_01_12.pdf", "ANA_MARIA_03_12.png"}));
        ListaAnexos(kAnexoPessoa, lista, "112");
        QCOMPARE(nomes(lista), QStringList{"BIA_01_112.pdf"});
        // Matching the code with its "_" is what separates them: "_112" and "_12" do not end in
        // "_1".
        ListaAnexos(kAnexoPessoa, lista, "1");
        QCOMPARE(nomes(lista), QStringList{"CAIO_10_1.pdf"});
        // Here the counter comes from the name: CAIO_10_1 has number 10 although it is the only
        // file listed.
        QCOMPARE(lista.first().vlContador, 10);
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoPessoa, lista, origem("doc.pdf"), "1", "CAIO"));
        QVERIFY(QFileInfo::exists(pessoas() + "/CAIO_11_1.pdf"));
        checkBoxes();
    }

    // Thumbs.db, folders, other types, other plates, deeper folders and other years never show.
    void neverListed() {
        arquivo(veiculos() + "/ABC1D23_01.pdf");
        arquivo(veiculos() + "/Thumbs.db");
        arquivo(veiculos() + "/ABC1D23_03.jpg");
        arquivo(veiculos() + "/ABC1D23_04.exe");
        // Differs from the plate asked for in one letter only.
        arquivo(veiculos() + "/ABD1D23_05.pdf");
        // A folder whose name would pass as an attachment.
        QVERIFY(QDir().mkpath(veiculos() + "/ABC1D23_02.pdf"));
        arquivo(veiculos() + "/sub/ABC1D23_06.pdf");
        arquivo(share_->filePath("veiculos/2001/ABC1D23_07.pdf"));
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(nomes(lista), QStringList{"ABC1D23_01.pdf"});
        // A blank key must not match everything. The list was filled just before, so this also
        // shows that a listing replaces the old contents.
        ListaAnexos(kAnexoVeiculo, lista, "  ");
        QVERIFY(lista.isEmpty());
        checkBoxes();
    }

    // The eleventh file is refused before its size is read (the source here does not exist);
    // exactly 5,242,880 bytes in all pass, one byte more does not.
    void limits() {
        // The number is padded to two digits, giving 01 to 10 and so exactly the ten files
        // allowed.
        for (int i = 1; i <= 10; ++i)
            arquivo(veiculos() + QStringLiteral("/ABC1D23_%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(lista.size(), 10);
        expect("São permitidos somente 10 arquivos por cadastro.");
        // The box about the number of files, and not the one for a failed send, proves that the
        // count is checked before the source is touched.
        QVERIFY(!EnviaAnexo(kAnexoVeiculo, lista, origem("nao-existe.pdf"), "ABC1D23", QString()));
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Warning);

        arquivo(veiculos() + "/XYZ9876_01.pdf", 4000000);
        ListaAnexos(kAnexoVeiculo, lista, "XYZ9876");
        // 4,000,000 + 1,242,881 = 5,242,881, one byte over 5 * 1024 * 1024.
        arquivo(origem("mais1.pdf"), 1242881);
        expect("O tamanho total dos arquivos não pode exceder 5 MB!");
        QVERIFY(!EnviaAnexo(kAnexoVeiculo, lista, origem("mais1.pdf"), "XYZ9876", QString()));
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Warning);
        // The refused file left nothing behind, so number 02 is still free for the next send.
        QVERIFY(!QFileInfo::exists(veiculos() + "/XYZ9876_02.pdf"));
        // 4,000,000 + 1,242,880 = 5,242,880, exactly the limit.
        arquivo(origem("exato.pdf"), 1242880);
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoVeiculo, lista, origem("exato.pdf"), "XYZ9876", QString()));
        QCOMPARE(QFileInfo(veiculos() + "/XYZ9876_02.pdf").size(), 1242880);
        checkBoxes();
    }

    void types_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aceito");
        // None of these files is created: the type is judged by the name alone.
        QTest::newRow("pdf") << "/x/laudo.pdf" << true;
        QTest::newRow("PDF") << "/x/laudo.PDF" << true;
        QTest::newRow("Png") << "/x/foto.Png" << true;
        QTest::newRow("jpg") << "/x/foto.jpg" << false;
        // Only the last extension counts, so "laudo.pdf.exe" is an exe file.
        QTest::newRow("pdf then exe") << "/x/laudo.pdf.exe" << false;
        // The file is called "pdf" but has no dot, hence no extension.
        QTest::newRow("no extension") << "/x/pdf" << false;
    }
    void types() {
        QFETCH(QString, nome);
        QFETCH(bool, aceito);
        // For an accepted name no box is scripted, so checkBoxes also proves that the check stays
        // silent then.
        if (!aceito)
            expect(kTipo);
        QCOMPARE(ValidaTipoAnexo(nome), aceito);
        if (!aceito) {
            QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
            QCOMPARE(boxes_->shown().last().icon, MsgIcon::Warning);
        }
        checkBoxes();
    }

    // Separators in the key or the name become "_": the file stays in the year folder.
    void namesStayInTheYearFolder() {
        arquivo(origem("a.pdf"));
        ListaDocumentos lista;
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoPessoa, lista, origem("a.pdf"), "5", "../../FORA"));
        // Only the slashes are replaced and the dots stay: "../../FORA" becomes ".._.._FORA", one
        // plain file name.
        QVERIFY(QFileInfo::exists(pessoas() + "/.._.._FORA_01_5.pdf"));
        ListaDocumentos doVeiculo;
        expect(kSucesso);
        // The plate takes the same path with backslashes, which are replaced too, whatever the
        // platform's own separator is.
        QVERIFY(EnviaAnexo(kAnexoVeiculo, doVeiculo, origem("a.pdf"), "..\\..\\X", QString()));
        QVERIFY(QFileInfo::exists(veiculos() + "/.._.._X_01.pdf"));
        QCOMPARE(QDir(share_->path()).entryList(QDir::Files), QStringList());
        // Two steps up from the persons' year folder is the share itself, where the file would
        // have landed with its separators kept.
        QVERIFY(!QFileInfo::exists(share_->filePath("FORA_01_5.pdf")));
        checkBoxes();
    }

    // An existing target and an unreadable source fail; a missing folder setting gives the
    // folder box to both the listing and the send.
    void failures() {
        arquivo(origem("novo.pdf"));
        arquivo(veiculos() + "/ABC1D23_01.pdf", 30000);
        ListaDocumentos vazia;  // not listed again: the next name is taken
        expect(kFalha);
        // With an empty list the number chosen is 01, and that file exists already.
        QVERIFY(!EnviaAnexo(kAnexoVeiculo, vazia, origem("novo.pdf"), "ABC1D23", QString()));
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Erro"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Error);
        // The size is still 30000, so the existing file was not overwritten by the much smaller
        // source.
        QCOMPARE(QFileInfo(veiculos() + "/ABC1D23_01.pdf").size(), 30000);
        expect(kFalha);
        QVERIFY(!EnviaAnexo(kAnexoVeiculo, vazia, origem("sumiu.pdf"), "ABC1D23", QString()));
        checkBoxes();

        db_->exec("UPDATE PARAM SET dsArquivosVeiculo = NULL");
        // The folder in memory would hide the change in the table; clearing it forces a new read.
        ParamAnexos() = {};
        ListaDocumentos lista{DocumentoAnexo{}};
        expect(kPasta);
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Erro"));
        // Scripted a second time because listing and sending each look for the folder and report
        // it on their own.
        expect(kPasta);
        QVERIFY(!EnviaAnexo(kAnexoVeiculo, vazia, origem("novo.pdf"), "ABC1D23", QString()));
        checkBoxes();
    }

    // The folders are read once and kept; without a PARAM row they stay as they were.
    void foldersAreKeptForTheRun() {
        arquivo(veiculos() + "/ABC1D23_01.pdf");
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(lista.size(), 1);
        // The changed folder is not read, as the values in memory are used first; the next listing
        // still finds the file.
        db_->exec("UPDATE PARAM SET dsArquivosVeiculo = '/nao/existe/'");
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(lista.size(), 1);
        db_->exec("DELETE FROM PARAM");
        // Called directly, this does query the table. With no row there it must keep the old
        // values and not blank them.
        CarregaParametrosAnexos();
        QCOMPARE(ParamAnexos().dsArquivosVeiculo, share_->filePath("veiculos") + "/");
        checkBoxes();
    }

    // Opening: a listed file reaches the opener; each failure has its text (caption "Atenção");
    // a file of another type never reaches the opener.
    void opening() {
        arquivo(veiculos() + "/ABC1D23_01.pdf");
        arquivo(veiculos() + "/ABC1D23_02.exe");
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        // The exe file carries the plate and a number but is left out by its type.
        QCOMPARE(lista.size(), 1);
        AbreAnexo(lista.first().dsCaminhoArquivo);
        QCOMPARE(opener_->opened().size(), 1);
        QCOMPARE(QFileInfo(opener_->opened().first()).canonicalFilePath(),
                 QFileInfo(lista.first().dsCaminhoArquivo).canonicalFilePath());

        expect(kTipo);
        // AbreAnexo checks the type of the path it is given and does not rely on the list having
        // filtered it.
        AbreAnexo(veiculos() + "/ABC1D23_02.exe");
        QCOMPARE(opener_->opened().size(), 1);

        const QString erro = QStringLiteral("Erro durante a tentativa de abertura do arquivo.");
        // From here the opener reports failure by its return value; the text then advises checking
        // the program associated with the file.
        opener_->setRefuse(true);
        expect(erro + "\r\nFavor verificar a associação do programa para a abertura do mesmo.");
        AbreAnexo(lista.first().dsCaminhoArquivo);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Error);
        {
            // The other way to fail: an exception, whose own text follows the general sentence.
            // The block ends the opener's life before a new one is built.
            ThrowingOpener lanca;
            expect(erro + "\r\nsem associação");
            AbreAnexo(lista.first().dsCaminhoArquivo);
        }
        // The new opener starts with an empty record, so the last check covers just the two calls
        // below.
        opener_ = std::make_unique<test::ScriptedFileOpener>();
        // The file is gone but its folder is still there, which gives the message about the file.
        QFile::remove(lista.first().dsCaminhoArquivo);
        expect("O arquivo não foi encontrado.");
        AbreAnexo(lista.first().dsCaminhoArquivo);
        expect("O caminho do arquivo não foi encontrado.");
        // There is no folder for 1999, so the message names the path and not the file.
        AbreAnexo(share_->filePath("veiculos/1999/ABC1D23_01.pdf"));
        QCOMPARE(opener_->opened(), QStringList());
        checkBoxes();
    }

    // The page's buttons follow the record shown; showing the page lists its files, sorted.
    void pageListsAndFollowsTheRecord() {
        // Written in reverse order, so a listing by time of creation would show them the other way
        // round.
        arquivo(veiculos() + "/ABC1D23_02.pdf");
        arquivo(veiculos() + "/ABC1D23_01.png");
        // The page works on a pointer to the host, which is therefore declared first and destroyed
        // last.
        Host host;
        host.chave = "ABC1D23";
        host.exibido = false;
        registers::AttachmentPage page(kAnexoVeiculo, &host);
        QVERIFY(!page.pbSelecionaArquivo->isEnabled());
        QVERIFY(!page.pbEnviaArquivo->isEnabled());
        host.exibido = true;
        // The page is not told when the host's answers change; the buttons follow only after this
        // call.
        page.AtualizaBotoes();
        QVERIFY(page.pbSelecionaArquivo->isEnabled());
        QVERIFY(page.pbEnviaArquivo->isEnabled());
        QCOMPARE(page.edArquivo->text(), QStringLiteral("Nenhum arquivo selecionado"));
        // Showing the page is what fills the grid; nothing asked for the listing before.
        page.show();
        QCOMPARE(page.grdDocumentos->rowCount(), 2);
        QCOMPARE(page.grdDocumentos->horizontalHeaderItem(0)->text(), QStringLiteral("Arquivo"));
        QCOMPARE(page.grdDocumentos->item(0, 0)->text(), QStringLiteral("ABC1D23_01.png"));
        QCOMPARE(page.grdDocumentos->item(1, 0)->text(), QStringLiteral("ABC1D23_02.pdf"));
        // Column 1 holds a view button in each row. The one in row 1 must open the second file,
        // not the first.
        auto* visualizar = qobject_cast<QPushButton*>(page.grdDocumentos->cellWidget(1, 1));
        QVERIFY(visualizar);
        visualizar->click();
        QCOMPARE(opener_->opened().size(), 1);
        QCOMPARE(QFileInfo(opener_->opened().first()).fileName(), QStringLiteral("ABC1D23_02.pdf"));
        checkBoxes();
    }

    // Choosing: the dialog's title and filters; a cancel shows "Nenhum arquivo selecionado".
    void pageChoosesAFile() {
        test::ScriptedFileChooser chooser;
        Host host;
        host.chave = "ABC1D23";
        registers::AttachmentPage page(kAnexoVeiculo, &host);
        page.show();
        // A widget reports hasFocus only inside the active window, so the page is made active
        // before any focus check.
        QApplication::setActiveWindow(&page);
        arquivo(origem("foto.png"));
        // The chooser's answer is scripted before the click, because the click asks for it at
        // once.
        chooser.answer(origem("foto.png"));
        page.pbSelecionaArquivo->click();
        QCOMPARE(page.edArquivo->text(), origem("foto.png"));
        // After a valid choice the focus moves on to the send button.
        QVERIFY(page.pbEnviaArquivo->hasFocus());
        const ui::FileRequest& r = chooser.requests().first();
        QCOMPARE(r.title, QStringLiteral("Abrir arquivo..."));
        QCOMPARE(r.mode, ui::FileDialogMode::Open);
        QCOMPARE(r.filters.size(), 2);
        QCOMPARE(r.filters[0].description, QStringLiteral("Imagem PNG"));
        QCOMPARE(r.filters[0].patterns, QStringList{"*.png"});
        QCOMPARE(r.filters[1].description, QStringLiteral("Arquivo PDF"));
        QCOMPARE(r.filters[1].patterns, QStringList{"*.pdf"});
        // A null name stands for a cancelled dialog; the file chosen before is dropped as well.
        chooser.answer(QString());
        page.pbSelecionaArquivo->click();
        QCOMPARE(page.edArquivo->text(), QStringLiteral("Nenhum arquivo selecionado"));
        // a file of another type resets the field; on a vehicle's page the focus stays where it
        // was (a person's page focuses the field, below)
        arquivo(origem("foto.jpg"));
        // The scripted chooser is not bound by the filters. A jpg chosen this way raises no
        // message until it is sent.
        chooser.answer(origem("foto.jpg"));
        page.pbSelecionaArquivo->click();
        QVERIFY(page.pbEnviaArquivo->hasFocus());
        expect(kTipo);
        page.pbEnviaArquivo->click();
        QCOMPARE(page.edArquivo->text(), QStringLiteral("Nenhum arquivo selecionado"));
        QVERIFY(!page.edArquivo->hasFocus());
        QVERIFY(page.pbEnviaArquivo->hasFocus());
        QCOMPARE(chooser.unexpected(), QStringList());
        checkBoxes();
    }

    // Sending from the page: no file, a vanished file, an unsaved record and another type are
    // refused with their messages; a send stores the file, lists it and resets the field.
    void pageSends() {
        test::ScriptedFileChooser chooser;
        Host host;
        // The code and the name that go into the file name expected further down.
        host.chave = "37";
        host.nome = "JOSE DA SILVA";
        registers::AttachmentPage page(kAnexoPessoa, &host);
        page.show();
        QApplication::setActiveWindow(&page);
        const QString selecione = QStringLiteral("Selecione um arquivo para enviar!");
        expect(selecione);
        page.pbEnviaArquivo->click();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Warning);

        arquivo(origem("some.pdf"));
        chooser.answer(origem("some.pdf"));
        page.pbSelecionaArquivo->click();
        // The chosen file disappears before the send, which is treated as if none had been
        // selected.
        QFile::remove(origem("some.pdf"));
        expect(selecione);
        page.pbEnviaArquivo->click();

        arquivo(origem("cnh.pdf"));
        chooser.answer(origem("cnh.pdf"));
        page.pbSelecionaArquivo->click();
        host.salvo = false;
        expect("Antes de enviar o arquivo é necessário salvar o registro!");
        page.pbEnviaArquivo->click();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        // Here the field keeps its file, so the operator can save the record and send without
        // choosing again.
        QCOMPARE(page.edArquivo->text(), origem("cnh.pdf"));

        host.salvo = true;
        arquivo(origem("foto.jpg"));
        chooser.answer(origem("foto.jpg"));
        page.pbSelecionaArquivo->click();
        expect(kTipo);
        page.pbEnviaArquivo->click();
        QCOMPARE(page.edArquivo->text(), QStringLiteral("Nenhum arquivo selecionado"));
        // On a person's page the focus goes to the field after this refusal, unlike on a vehicle's
        // page.
        QVERIFY(page.edArquivo->hasFocus());

        // The same source as before, which the refused send left in place.
        chooser.answer(origem("cnh.pdf"));
        page.pbSelecionaArquivo->click();
        expect(kSucesso);
        page.pbEnviaArquivo->click();
        // The persons' year folder did not exist until this send.
        QVERIFY(QFileInfo::exists(pessoas() + "/JOSE_DA_SILVA_01_37.pdf"));
        QCOMPARE(page.edArquivo->text(), QStringLiteral("Nenhum arquivo selecionado"));
        QVERIFY(page.edArquivo->hasFocus());
        // The grid is refreshed by the send; the page is not shown again in between.
        QCOMPARE(page.grdDocumentos->rowCount(), 1);
        QCOMPARE(page.grdDocumentos->item(0, 0)->text(), QStringLiteral("JOSE_DA_SILVA_01_37.pdf"));
        QCOMPARE(chooser.unexpected(), QStringList());
        checkBoxes();
    }

    // Two of the send's refusals at once: the earlier one's message only.
    void pageSendChecksInOrder() {
        test::ScriptedFileChooser chooser;
        Host host;
        host.chave = "37";
        host.nome = "JOSE DA SILVA";
        // Stays false for the whole test, so each send below has this reason for refusal plus one
        // more.
        host.salvo = false;
        registers::AttachmentPage page(kAnexoPessoa, &host);
        page.show();
        QApplication::setActiveWindow(&page);
        // No file and an unsaved record.
        expect("Selecione um arquivo para enviar!");
        // The missing file is reported first; the unsaved record is not mentioned.
        page.pbEnviaArquivo->click();
        checkBoxes();
        // Another type and an unsaved record: the field keeps the file.
        arquivo(origem("foto.jpg"));
        chooser.answer(origem("foto.jpg"));
        page.pbSelecionaArquivo->click();
        expect("Antes de enviar o arquivo é necessário salvar o registro!");
        // The saved state comes before the type. Had the type been checked first, its message
        // would have come and the field would have been reset.
        page.pbEnviaArquivo->click();
        QCOMPARE(page.edArquivo->text(), origem("foto.jpg"));
        QCOMPARE(chooser.unexpected(), QStringList());
        checkBoxes();
    }

    // A vehicle's files are told by the plate in capitals on both sides: a name written in small
    // letters is the same plate's.
    void plateInAnyLetterCase() {
        // The files are in small and mixed letters while the key is in capitals.
        arquivo(veiculos() + "/abc1d23_02.pdf");
        arquivo(veiculos() + "/AbC1d23_04.png");
        ListaDocumentos lista;
        ListaAnexos(kAnexoVeiculo, lista, "ABC1D23");
        QCOMPARE(nomes(lista), (QStringList{"AbC1d23_04.png", "abc1d23_02.pdf"}));
        arquivo(origem("foto.png"));
        expect(kSucesso);
        QVERIFY(EnviaAnexo(kAnexoVeiculo, lista, origem("foto.png"), "ABC1D23", QString()));
        // The number is read from these names too, 4 + 1 = 5, and the new file takes the plate in
        // capitals.
        QVERIFY(QFileInfo::exists(veiculos() + "/ABC1D23_05.png"));
        checkBoxes();
    }
};

// The page tests need the application object this macro creates. The moc output follows because
// the class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestAnexos)
#include "tst_anexos.moc"
