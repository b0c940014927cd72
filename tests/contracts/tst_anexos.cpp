// The attachments of a contract: the cleaned file name, the attaching unit (row, copy, stored
// path) with its failures, the checks, the chooser's filters and the opening of a document,
// offscreen with scripted boxes, chooser and opener, on files in a temporary folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/uCadContratoNewAnexos.h"
#include "contracts/dialogs/uCadContratoNewAnexosIncluir.h"
#include "core/lib/Parametros.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tests/contracts/ListasFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedFiles.h"

using namespace listas_teste;
using kdv::ui::MsgButton;

namespace {

// The closing `\r`, and in the text below also the blank before it, belong to the expected
// message, so trimming either string would make the failure cases stop matching.
const QString kPastaAusente =
    QStringLiteral("- Pasta no servidor Protheus não encontrado ou não disponível! Verifique.\r");
const QString kFalha = QStringLiteral("- Não foi possível anexar o arquivo! Tente novamente. \r");

// Gives each test two temporary folders: `origem` plays the operator's workstation and `servidor`
// the share that receives the copies. Both are deleted with the fixture. The database, the
// scripted boxes and the modal runner come from `ListasFixture`, whose constructor has already run
// when this one sets the root.
struct AnexoFixture : ListasFixture {
    QTemporaryDir origem;  // the operator's files
    QTemporaryDir servidor;
    kdv::test::ScriptedFileChooser escolhas;
    kdv::test::ScriptedFileOpener abridor;

    AnexoFixture() { raiz(servidor.path() + QStringLiteral("/Anexos/")); }

    // Creates the folder before storing it as the root, so the default fixture starts with a
    // reachable share. The unreachable case sets the parameter directly instead, because going
    // through here would create the folder.
    void raiz(const QString& pasta) {
        QDir().mkpath(pasta);
        kdv::Parametros().setValue(kdv::contracts::kChavePastaAnexos, pasta);
    }
    // Writes the file and returns its full path. The local `QFile` closes on return, so the
    // content is on disk before the caller uses the path. Calling it again with the same name
    // truncates and rewrites that file, which the retry after a failed copy relies on.
    QString arquivo(const QString& nome, const QByteArray& conteudo = "conteúdo") const {
        const QString caminho = origem.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // The subfolder carries the contract's code, 10, the same one `dialogo()` sets. The fixture
    // creates only the root above it, so its presence shows that a save got as far as making it.
    QString pastaContrato() const { return servidor.path() + QStringLiteral("/Anexos/10"); }
    // A folder that does not exist also lists as empty, so an empty result alone does not tell
    // whether the contract's folder was made.
    QStringList copiados() const {
        return QDir(pastaContrato()).entryList(QDir::Files, QDir::Name);
    }
    // Counts the whole table. The fixture starts with two attachments, so 2 means nothing was
    // added and 3 means one new row.
    int anexos() const { return conta("FATCONTRATOANEXO"); }
};

// Contract and period are set before `Inicializa()`, after which the start date is already
// showing. The dialog has no parent, so the returned pointer is its sole owner. A fixture must be
// alive first, for the database and the root parameter.
std::unique_ptr<TfrmFatContratoAnexosIncluir> dialogo() {
    std::unique_ptr<TfrmFatContratoAnexosIncluir> w(
        kdv::forms::Forms::create<TfrmFatContratoAnexosIncluir>(nullptr));
    w->CdContrato = 10;
    w->DtVigencia = dt(1, 1, 2024);
    w->DtTermino = dt(31, 12, 2024, 23, 59, 59);
    w->Inicializa();
    return w;
}

// Attaches a file through the dialog as the operator does: chooser, description, "Salvar".
void anexa(AnexoFixture& f, TfrmFatContratoAnexosIncluir& w, const QString& caminho,
           const QString& descricao = QStringLiteral("contrato")) {
    // The path is queued before the click because the click asks the chooser at once. The
    // description goes straight into the dataset field. A test that expects a particular box must
    // script it before calling this, since the last step saves.
    f.escolhas.answer(caminho);
    w.btnEscolherArquivo->click();
    w.qryAnexo->fieldByName(QStringLiteral("DSDESCRICAO")).setValue(descricao);
    w.btnSalvar->click();
}

}  // namespace

// Tests that need a dialog build their own fixture first and the dialog after it, so rows, folders
// and scripted answers never carry over from one data row to the next.
class TestAnexos : public QObject {
    Q_OBJECT
private slots:
    // The rows describe one rule: plain letters, digits, dots and underscores stay, a blank
    // becomes an underscore, and other characters disappear without a substitute.
    void limpaNome_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpo");
        QTest::newRow("blanks and brackets") << "contrato (v2) final_12"
                                             << "contrato_v2_final_12";
        // Accented letters are removed, not replaced by their plain form: "Ação" loses "ç" and "ã"
        // and leaves "Ao", "São" leaves "So" and "João" leaves "Joo".
        QTest::newRow("accents dropped") << "Aditivo Ação São João"
                                         << "Aditivo_Ao_So_Joo";
        QTest::newRow("dash and symbols") << "tabela-preços#2024!.v1"
                                          << "tabelapreos2024.v1";
        QTest::newRow("digits, dots, underscores") << "a.b_c.9"
                                                   << "a.b_c.9";
        QTest::newRow("only the plain letter stays") << "(ção)"
                                                     << "o";
        // the first and last letter and digit stay, the characters beside them go
        QTest::newRow("ends of the ranges") << "@AZ[`az{/09:"
                                            << "AZaz09";
    }
    void limpaNome() {
        QFETCH(QString, texto);
        QFETCH(QString, limpo);
        QCOMPARE(LimpaNomeArquivo(texto), limpo);
    }

    void anexaDocumento() {
        AnexoFixture f;
        // Declared after the fixture, so the dialog is destroyed first, while the database and
        // scripted services it uses still exist.
        auto w = dialogo();
        QCOMPARE(w->windowTitle(), QStringLiteral("Incluir anexo"));
        QCOMPARE(w->edtDtInicio->date(), QDate(2024, 1, 1));
        // The name has blanks and brackets so that the copy's cleaned name differs from the
        // original, and the content is distinctive so that the copy can be compared byte for byte.
        const QString escolhido = f.arquivo(QStringLiteral("contrato (v2) final.pdf"), "PDF-1");
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Documento anexado com sucesso!"));
        kdv::test::foto(*w, QStringLiteral("anexo_incluir"));
        anexa(f, *w, escolhido);
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Sucesso"));
        QVERIFY(w->isClosed());
        // the chooser offered the four document filters, in order
        QCOMPARE(f.escolhas.requests().size(), 1);
        // Only the descriptions are compared, so the order and wording of the filters are fixed
        // here but not their patterns.
        QStringList filtros;
        for (const kdv::ui::FileFilter& filtro : f.escolhas.requests().first().filters)
            filtros << filtro.description;
        QCOMPARE(filtros, (QStringList{"Documento do Word (*.doc; *.docx)",
                                       "Pasta de trabalho do Excel (*.xls; *.xlsx)",
                                       "Arquivo de Imagem (*.jpg; *.jpeg; *.png; *.bmp; *.gif)",
                                       "Arquivo PDF (*.pdf)"}));

        // The attachment just saved has the highest key, and that key is needed to work out the
        // name of its copy.
        const int chave =
            f.base.value(QStringLiteral("SELECT MAX(CDCONTRATOANEXO) FROM FATCONTRATOANEXO"))
                .toInt();
        // The base name is cleaned, then the row's key is added before the extension: "contrato
        // (v2) final.pdf" becomes "contrato_v2_final_", the key and ".pdf".
        const QString nome = QStringLiteral("contrato_v2_final_%1.pdf").arg(chave);
        QCOMPARE(f.copiados(), QStringList{nome});
        const QList<QVariantList> r = f.base.rows(
            QStringLiteral("SELECT CDCONTRATO, DTVIGENCIA, DTTERMINO, DSDESCRICAO, CAMINHOARQUIVO "
                           "FROM FATCONTRATOANEXO WHERE CDCONTRATOANEXO = :c"),
            {{QStringLiteral("c"), chave}});
        QCOMPARE(r[0][0].toInt(), 10);
        QCOMPARE(r[0][1].toDateTime(), dt(1, 1, 2024));
        QCOMPARE(r[0][3].toString(), QStringLiteral("contrato"));
        // Canonical paths are compared so that separators or links in the temporary path make no
        // difference. A missing file would give an empty canonical path, but the listing above has
        // already shown that the copy exists.
        QCOMPARE(QFileInfo(r[0][4].toString()).canonicalFilePath(),
                 QFileInfo(f.pastaContrato() + QLatin1Char('/') + nome).canonicalFilePath());
        QFile copia(f.pastaContrato() + QLatin1Char('/') + nome);
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("PDF-1"));
        // The operator's file must still be there: attaching copies it and does not move it.
        QVERIFY(QFile::exists(escolhido));
    }

    void mesmoArquivoDuasVezes() {
        AnexoFixture f;
        // a root written with a closing backslash is accepted too
        kdv::Parametros().setValue(kdv::contracts::kChavePastaAnexos,
                                   f.servidor.path() + QStringLiteral("/Anexos\\"));
        // The upper-case extension has to pass the type check and reach the copy's name unchanged,
        // as the pattern below requires.
        const QString escolhido = f.arquivo(QStringLiteral("Tabela.XLSX"));
        f.caixas.answerAllWithDefault(true);
        // A successful save closes the dialog, so each round needs a new one. The same source is
        // chosen twice, and only the row's key in the name keeps the second copy from landing on
        // the first.
        for (int i = 0; i < 2; ++i) {
            auto w = dialogo();
            anexa(f, *w, escolhido);
            QVERIFY(w->isClosed());
        }
        const QStringList nomes = f.copiados();
        QCOMPARE(nomes.size(), 2);
        for (const QString& n : nomes)
            QVERIFY2(QRegularExpression(QStringLiteral("^Tabela_\\d+\\.XLSX$")).match(n).hasMatch(),
                     qPrintable(n));
        // Two seeded rows plus one for each round make 4.
        QCOMPARE(f.anexos(), 4);
    }

    // Each case breaks a different step: finding the root, making the contract's folder, copying
    // the file. The first has its own message and the other two share one.
    void falhasNaoDeixamNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("root unreachable") << "raiz" << kPastaAusente;
        QTest::newRow("contract folder cannot be made") << "pasta" << kFalha;
        QTest::newRow("copy fails") << "copia" << kFalha;
    }
    void falhasNaoDeixamNada() {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        AnexoFixture f;
        const QString escolhido = f.arquivo(QStringLiteral("aditivo.pdf"));
        // The parameter is pointed at a folder that is never created, before the dialog exists.
        // The share itself is there, but the configured root is not.
        if (caso == QLatin1String("raiz"))
            kdv::Parametros().setValue(kdv::contracts::kChavePastaAnexos,
                                       f.servidor.path() + QStringLiteral("/desligado/Anexos/"));
        auto w = dialogo();
        // The steps of `anexa()` are spelled out here because two of the cases must put their
        // obstacle between the choice of the file and the save.
        f.escolhas.answer(escolhido);
        w->btnEscolherArquivo->click();
        w->qryAnexo->fieldByName(QStringLiteral("DSDESCRICAO")).setValue("aditivo");
        if (caso == QLatin1String("pasta")) {
            // A plain file occupying the path prevents a directory of that name from being made.
            // It closes at the end of this block and stays on disk during the save.
            QFile estorvo(f.pastaContrato());  // a file where the contract's folder goes
            QVERIFY(estorvo.open(QIODevice::WriteOnly));
        }
        if (caso == QLatin1String("copia"))
            QVERIFY(QFile::remove(escolhido));  // gone from the workstation before the save
        f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // Still the two seeded rows: a failed copy must not leave a row that points to a file that
        // was never stored.
        QCOMPARE(f.anexos(), 2);
        // Both outcomes are accepted: no folder at all, as when the root is missing or a file is
        // in the way, or a folder left without any copy.
        QVERIFY(!QFileInfo(f.pastaContrato()).isDir() || f.copiados().isEmpty());
        QVERIFY(!w->isClosed());
        // the dialog stays for another try
        if (caso == QLatin1String("copia")) {
            // The file returns at the same path, and the dialog still holds that path and the
            // description, so clicking save again is enough. The count then goes from 2 to 3.
            f.arquivo(QStringLiteral("aditivo.pdf"));
            f.caixas.answer(MsgButton::Ok, QStringLiteral("Documento anexado com sucesso!"));
            w->btnSalvar->click();
            QVERIFY(f.caixas.unexpected().isEmpty());
            QCOMPARE(f.anexos(), 3);
            QCOMPARE(f.copiados().size(), 1);
        }
    }

    void verificacoes_data() {
        QTest::addColumn<QVariantList>("valores");  // pairs: column, value
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");
        // The dates are set to null explicitly because `Inicializa()` fills them from the
        // contract. The expected text shows that the failures are gathered into a single box, in
        // this order, each ended by `\r`.
        QTest::newRow("nothing filled")
            << QVariantList{"DTVIGENCIA", QVariant(), "DTTERMINO", QVariant()} << QString()
            << "- Não foi informado a data de início!\r- Não foi informado a data de fim!\r- Não "
               "foi preenchido a descrição do anexo!\r- Não foi selecionado o arquivo a anexar!\r"
            << QStringList{"edtDtInicio", "edtDtTermino", "edtDescricao", "edtArquivo"};
        // Only the end is changed: 31/12/2023 falls before the start of 01/01/2024 that
        // `dialogo()` gave. Both dates turn red, since either could be the wrong one.
        QTest::newRow("end before start")
            << QVariantList{"DTTERMINO", dt(31, 12, 2023), "DSDESCRICAO", "x"} << "a.pdf"
            << "- A data de fim não pode ser menor que a data de início!\r"
            << QStringList{"edtDtInicio", "edtDtTermino"};
        // The end on the start's own day is no error.
        QTest::newRow("end on the start day")
            << QVariantList{"DTVIGENCIA",   dt(1, 1, 2024), "DTTERMINO",
                            dt(1, 1, 2024), "DSDESCRICAO",  "x"}
            << "a.sh"
            << "- Só podem ser anexados documentos do Word, planilhas do Excel, imagens e "
               "arquivos PDF!\r"
            << QStringList{"edtArquivo"};
        // The `.sh` file is there so that the save still stops with a box. As the type is the sole
        // complaint, a description of three blanks has passed the check.
        QTest::newRow("blanks count as a description")
            << QVariantList{"DSDESCRICAO", "   "} << "a.sh"
            << "- Só podem ser anexados documentos do Word, planilhas do Excel, imagens e "
               "arquivos PDF!\r"
            << QStringList{"edtArquivo"};
    }
    void verificacoes() {
        QFETCH(QVariantList, valores);
        QFETCH(QString, arquivo);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        AnexoFixture f;
        auto w = dialogo();
        // The path is written into the field, not chosen, so a type outside the chooser's filters
        // can reach the check made on saving.
        if (!arquivo.isEmpty())
            w->qryAnexo->fieldByName(QStringLiteral("CAMINHOARQUIVO")).setValue(f.arquivo(arquivo));
        for (int i = 0; i < valores.size(); i += 2)
            w->qryAnexo->fieldByName(valores[i].toString()).setValue(valores[i + 1]);
        f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.anexos(), 2);
        // Not even the contract's folder may appear, which shows that the checks come before any
        // work on the share.
        QVERIFY(!QFileInfo::exists(f.pastaContrato()));
        // Controls that are not expected red must be white, so marking a valid field fails the
        // test just as missing an invalid one does.
        for (QWidget* c :
             QList<QWidget*>{w->edtDtInicio, w->edtDtTermino, w->edtDescricao, w->edtArquivo})
            QVERIFY2(kdv::contracts::VerificacaoCampos::corDe(c) ==
                         (vermelhos.contains(c->objectName()) ? QColor(255, 117, 117)
                                                              : QColor(Qt::white)),
                     qPrintable(c->objectName()));
    }

    void listaAbreEInclui() {
        AnexoFixture f;
        // Both seeded rows are pointed at real files, one a document with an upper-case extension
        // and the other a script, so that the type decides what happens on opening.
        f.base.exec(
            QStringLiteral(
                "UPDATE FATCONTRATOANEXO SET CAMINHOARQUIVO = :p WHERE CDCONTRATOANEXO = 1"),
            {{QStringLiteral("p"), f.arquivo(QStringLiteral("assinado.PDF"))}});
        f.base.exec(
            QStringLiteral(
                "UPDATE FATCONTRATOANEXO SET CAMINHOARQUIVO = :p WHERE CDCONTRATOANEXO = 2"),
            {{QStringLiteral("p"), f.arquivo(QStringLiteral("instala.sh"))}});
        std::unique_ptr<TfrmCadContratoNewAnexos> w(
            kdv::forms::Forms::create<TfrmCadContratoNewAnexos>(nullptr));
        w->CdContrato = 10;
        w->DtIniContrato = dt(1, 1, 2024);
        w->DtFimContrato = dt(31, 12, 2024, 23, 59, 59);
        w->Inicializa();
        // a document opens through the desktop; a program in the folder is never handed over
        QVERIFY(w->qryLista->locate({QStringLiteral("CDCONTRATOANEXO")}, {1}));
        // The grid's signal is emitted directly, which acts on the row that `locate()` made
        // current without needing mouse coordinates.
        emit w->grdLista->recordDoubleClicked();
        QCOMPARE(f.abridor.opened(),
                 QStringList{f.origem.filePath(QStringLiteral("assinado.PDF"))});
        QVERIFY(w->qryLista->locate({QStringLiteral("CDCONTRATOANEXO")}, {2}));
        f.caixas.answerAllWithDefault(true);
        emit w->grdLista->recordDoubleClicked();
        // The opener's count stays at 1 from the PDF, and the refusal shows one box.
        QCOMPARE(f.abridor.opened().size(), 1);
        QCOMPARE(f.caixas.shown().size(), 1);
        // a deleted row's file stays
        f.caixas.answer(MsgButton::Yes);
        // The current row is still attachment 2, located above, so that is the one deleted,
        // leaving 1 of the 2 rows.
        w->btnExcluir->click();
        QCOMPARE(f.anexos(), 1);
        QVERIFY(QFile::exists(f.origem.filePath(QStringLiteral("instala.sh"))));
        // adding opens the dialog on the contract's period and reads the list again
        f.modais.expect([&](QDialog& d) {
            auto& a = dynamic_cast<TfrmFatContratoAnexosIncluir&>(d);
            // `QCOMPARE` leaves with a bare `return` on failure, which does not compile in a
            // lambda returning `int`, so the comparisons sit in an inner void lambda. A failure
            // there is recorded, but the steps after it still run.
            [&] {
                QCOMPARE(a.CdContrato, 10);
                QCOMPARE(a.DtVigencia, dt(1, 1, 2024));
                QCOMPARE(a.DtTermino, dt(31, 12, 2024, 23, 59, 59));
            }();
            anexa(f, a, f.arquivo(QStringLiteral("foto.jpg")));
            return 1;
        });
        w->btnIncluir->click();
        QVERIFY(f.modais.unexpected().isEmpty());
        // One row was left after the deletion and one was added, so 2 shows that the list was read
        // again after the dialog closed.
        QCOMPARE(w->qryLista->recordCount(), 2);
        kdv::test::foto(*w, QStringLiteral("anexos"));
    }
};

// The `.moc` include that follows is needed because the `Q_OBJECT` class is declared in this
// source file and not in a header.
QTEST_MAIN(TestAnexos)
#include "tst_anexos.moc"
