/*
 * Exercises the file chooser, the file opener and the input box, both with their Qt
 * implementations and with scripted doubles that answer in the operator's place. Calls such as
 * ui::chooseFile and ui::openFile go to whichever service is installed at that moment. That is
 * state shared by the whole process, so cleanup() empties the chooser and the opener between
 * tests. With the Qt implementations, a ScriptedModalRunner hands the dialog about to run to a
 * lambda queued with expect(), and the code the lambda returns decides the outcome. A lambda must
 * therefore be queued before the call that opens its dialog.
 */
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <QInputDialog>

#include "platform/forms/FileServices.h"
#include "platform/forms/InputBox.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedInput.h"

using namespace kdv;
using ui::FileDialogMode;
using ui::OpenFileResult;

// Receives the file URLs the desktop is asked to open, in place of the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, repeats included, so comparing the whole list catches a second
    // request as well as a missing one.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot with
    // a single QUrl parameter.
    void handle(const QUrl& url) { urls << url; }
};

class TestFiles : public QObject {
    Q_OBJECT

    static void touch(const QString& path) {
        // A failed QVERIFY here returns from touch() alone: the failure is recorded, but the
        // calling test goes on. The byte reaches the disk when f is destroyed, before the caller
        // uses the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    // Qt Test calls this after each test function and each data row, even when a failed check
    // ended the test early.
    void cleanup() {
        ui::FileChooser::install(nullptr);
        ui::FileOpener::install(nullptr);
    }

    // Classic filter text -> "description: patterns" per filter.
    void classicFilters_data() {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two kinds") << "Imagem PNG|*.png|Arquivo PDF|*.pdf"
                                   << QStringList{"Imagem PNG: *.png", "Arquivo PDF: *.pdf"};
        // The blank after ";" belongs to no pattern: "*.png; *.jpg" becomes two patterns, which
        // the test joins again as "*.png *.jpg".
        QTest::newRow("several patterns") << "Imagens|*.png; *.jpg|Todos|*.*"
                                          << QStringList{"Imagens: *.png *.jpg", "Todos: *.*"};
        QTest::newRow("upper-case pattern") << "jpg|*.JPG" << QStringList{"jpg: *.JPG"};
        // "Outros" has no patterns to pair with, so it yields no filter, while the complete pair
        // before it is kept.
        QTest::newRow("description left alone")
            << "Texto|*.txt|Outros" << QStringList{"Texto: *.txt"};
        // Blank parts are dropped before pairing: "", "Texto", "", "*.txt", "" leaves "Texto" and
        // "*.txt", which form one filter.
        QTest::newRow("blank parts") << "|Texto||*.txt|" << QStringList{"Texto: *.txt"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void classicFilters() {
        QFETCH(QString, classic);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const ui::FileFilter& f : ui::parseFileFilter(classic))
            got << f.description + QStringLiteral(": ") + f.patterns.join(QLatin1Char(' '));
        QCOMPARE(got, expected);
    }

    // A program without services never shows a dialog nor starts a program.
    void withoutServicesNothingIsChosenOrOpened() {
        // The file has to exist: openFile would otherwise stop at FileNotFound, and Refused would
        // not show that the opener is what is lacking.
        QTemporaryDir dir;
        touch(dir.filePath("a.pdf"));
        QCOMPARE(ui::chooseFileToOpen("Abrir", "PDF|*.pdf"), QString());
        QCOMPARE(ui::openFile(dir.filePath("a.pdf")), OpenFileResult::Refused);
    }

    // The production chooser fills a QFileDialog from the request and runs it through the
    // modal runner; a rejected run is a cancel.
    void qtChooserBuildsTheDialog_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void qtChooserBuildsTheDialog() {
        QFETCH(bool, save);
        QTemporaryDir dir;
        touch(dir.filePath("nota.pdf"));
        ui::installQtFileServices();
        test::ScriptedModalRunner runner;
        // The lambda copies what it reads into these locals because the dialog need not outlive
        // chooseFile. Afterwards seen is tested for null and not dereferenced.
        QFileDialog* seen = nullptr;
        QString title, folder, suffix;
        QStringList filters;
        bool saving = false, asksOverwrite = false, existingOnly = false;
        runner.expect([&](QDialog& d) {
            seen = qobject_cast<QFileDialog*>(&d);
            if (!seen)
                return int(QDialog::Rejected);
            title = seen->windowTitle();
            folder = seen->directory().absolutePath();
            filters = seen->nameFilters();
            suffix = seen->defaultSuffix();
            saving = seen->acceptMode() == QFileDialog::AcceptSave;
            // The Qt option is phrased in the negative, so it is inverted here: confirmOverwrite =
            // false in the request must set DontConfirmOverwrite.
            asksOverwrite = !seen->testOption(QFileDialog::DontConfirmOverwrite);
            existingOnly = seen->fileMode() == QFileDialog::ExistingFile;
            seen->selectFile(dir.filePath("nota.pdf"));
            return int(QDialog::Accepted);
        });
        ui::FileRequest r;
        r.mode = save ? FileDialogMode::Save : FileDialogMode::Open;
        r.title = "Abrir arquivo...";
        r.filters = ui::parseFileFilter("Imagem PNG|*.png|Arquivo PDF|*.pdf");
        r.folder = dir.path();
        r.defaultSuffix = "pdf";
        r.confirmOverwrite = false;
        const QString chosen = ui::chooseFile(r);
        // Has to come before the comparisons: if the lambda did not run, asksOverwrite would still
        // hold its initial false and the last check on it would pass for nothing.
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Abrir arquivo..."));
        // Compared in canonical form because the temporary folder may be reached through a
        // symbolic link and so be spelled in two ways. canonicalFilePath() is empty for a missing
        // path, which is another reason nota.pdf is created first.
        QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(filters, (QStringList{"Imagem PNG (*.png)", "Arquivo PDF (*.pdf)"}));
        QCOMPARE(suffix, QStringLiteral("pdf"));
        QCOMPARE(saving, save);
        QCOMPARE(existingOnly, !save);
        QVERIFY(!asksOverwrite);
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(),
                 QFileInfo(dir.filePath("nota.pdf")).canonicalFilePath());

        runner.expect([](QDialog&) { return int(QDialog::Rejected); });
        QCOMPARE(ui::chooseFile(r), QString());
        QCOMPARE(runner.unexpected(), QStringList());
    }

    // Qt's own file box reads Portuguese whatever the machine's locale: the list's headers,
    // kinds, sizes and dates; a name typed without an extension takes the one of the filter
    // the operator chose.
    void qtChooserInPortuguese() {
        QVERIFY(ui::installQtTranslation());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Relatorios")));
        {
            QFile f(dir.filePath(QStringLiteral("dados.xlsx")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1500, 'x'));
            // Empties the buffer before the time is set; bytes written later, on closing, would
            // move the modification time to now.
            f.flush();
            QVERIFY(f.setFileTime(QDateTime(QDate(2024, 12, 20), QTime(10, 30)),
                                  QFileDevice::FileModificationTime));
        }
        ui::installQtFileServices();
        test::ScriptedModalRunner runner;
        QStringList cabecalho;
        QMap<QString, QStringList> linhas;
        runner.expect([&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            // These are the object names inside Qt's own file dialog. A native dialog has no such
            // widgets, so the lambda would reject and the checks below would fail.
            auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* tipos = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* nome = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!dialog || !lista || !tipos || !nome)
                return int(QDialog::Rejected);
            const QAbstractItemModel* m = lista->model();
            // The model reads the folder in the background. Both entries, the folder and
            // dados.xlsx, must be listed before the cells are read, which happens while the first
            // filter, *.xlsx, is still chosen.
            if (!QTest::qWaitFor([&] { return m->rowCount(lista->rootIndex()) >= 2; }, 10000))
                return int(QDialog::Rejected);
            for (int c = 0; c < 4; ++c)
                cabecalho << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(lista->rootIndex()); ++r) {
                QStringList celulas;
                for (int c = 0; c < 4; ++c)
                    celulas << m->index(r, c, lista->rootIndex()).data().toString();
                // Keyed by name, so the checks do not depend on how the list is sorted.
                linhas[celulas.first()] = celulas;
            }
            d.resize(760, 420);
            d.show();
            test::foto(d, QStringLiteral("file_box"));
            // A key press makes the combo box report a choice by the user, which setting the index
            // from code does not.
            QTest::keyClick(tipos, Qt::Key_Down);  // the second filter, as the operator picks it
            nome->setText(QStringLiteral("relatorio"));
            // accept() is protected in QFileDialog, hence the call by name. It runs the dialog's
            // own checks, and result() then tells whether they let it close.
            QMetaObject::invokeMethod(dialog, "accept");  // as the dialog's "Salvar" does
            return dialog->result();
        });
        ui::FileRequest r;
        r.mode = FileDialogMode::Save;
        r.title = QStringLiteral("Gravar arquivo exportado");
        r.filters =
            ui::parseFileFilter(QStringLiteral("Planilha do Excel|*.xlsx|Arquivo CSV|*.csv"));
        r.folder = dir.path();
        // Deliberately differs from the filter picked in the lambda: "relatorio" must come back as
        // relatorio.csv, not relatorio.xlsx.
        r.defaultSuffix = QStringLiteral("xlsx");
        const QString chosen = ui::chooseFile(r);
        QCOMPARE(runner.unexpected(), QStringList());
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("relatorio.csv"));
        QCOMPARE(cabecalho, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));
        QCOMPARE(linhas.value(QStringLiteral("Relatorios")).value(2), QStringLiteral("Pasta"));
        const QStringList dados = linhas.value(QStringLiteral("dados.xlsx"));
        // 1500 bytes / 1024 = 1.4648, shown with two decimals and a decimal comma.
        QCOMPARE(dados.value(1), QStringLiteral("1,46 KiB"));
        QCOMPARE(dados.value(2), QStringLiteral("Arquivo XLSX"));
        QCOMPARE(dados.value(3), QStringLiteral("20/12/2024 10:30"));
    }

    // Missing folders and files never reach the opener; the opener's refusal is told apart.
    void openFileChecksBeforeAsking() {
        QTemporaryDir dir;
        touch(dir.filePath("a.pdf"));
        test::ScriptedFileOpener opener;
        QCOMPARE(ui::openFile(dir.filePath("falta/a.pdf")), OpenFileResult::FolderNotFound);
        QCOMPARE(ui::openFile(dir.filePath("b.pdf")), OpenFileResult::FileNotFound);
        QCOMPARE(ui::openFile(dir.path()), OpenFileResult::FileNotFound);  // a folder
        QCOMPARE(opener.opened(), QStringList());
        QCOMPARE(ui::openFile(dir.filePath("a.pdf")), OpenFileResult::Opened);
        opener.setRefuse(true);
        QCOMPARE(ui::openFile(dir.filePath("a.pdf")), OpenFileResult::Refused);
        // The opener records a request before refusing it, so the path appears twice: once opened,
        // once refused.
        QCOMPARE(opener.opened(), (QStringList{dir.filePath("a.pdf"), dir.filePath("a.pdf")}));
    }

    // The production opener hands the file's URL to the desktop.
    void qtOpenerAsksTheDesktop() {
        QTemporaryDir dir;
        touch(dir.filePath("a b.pdf"));
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "handle");
        ui::installQtFileServices();
        const OpenFileResult result = ui::openFile(dir.filePath("a b.pdf"));
        // Unset before the checks, because a failing QCOMPARE returns at once and would leave the
        // handler in place.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(result, OpenFileResult::Opened);
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("a b.pdf"))});
    }

    // The doubles record requests and answer from their queue.
    void scriptedChooserAnswersInTurn() {
        test::ScriptedFileChooser chooser;
        chooser.answer("/tmp/a.png");
        // An empty answer stands for a cancel and still counts as an answer. That differs from an
        // empty queue, which puts the request's title in unexpected(), as the third call shows.
        chooser.answer(QString());
        QCOMPARE(ui::chooseFileToSave("Salvar", "PNG|*.png", "/tmp", "b.png"),
                 QStringLiteral("/tmp/a.png"));
        QCOMPARE(ui::chooseFileToOpen("Abrir", "PNG|*.png"), QString());
        QCOMPARE(chooser.requests().size(), 2);
        QCOMPARE(chooser.requests()[0].mode, FileDialogMode::Save);
        QCOMPARE(chooser.requests()[0].fileName, QStringLiteral("b.png"));
        QCOMPARE(chooser.requests()[1].mode, FileDialogMode::Open);
        QCOMPARE(chooser.unexpected(), QStringList());
        ui::chooseFileToOpen("Sem resposta", "PNG|*.png");
        QCOMPARE(chooser.unexpected(), QStringList{"Sem resposta"});
    }

    // The input box: the production dialog shows caption, prompt and text; OK gives the edited
    // text, a cancel leaves the text alone (InputBox: the default); without a service nothing
    // is ever confirmed.
    void inputBox() {
        ui::installQtInputBox();
        test::ScriptedModalRunner runner;
        QString caption, prompt, start;
        runner.expect([&](QDialog& d) {
            auto* box = qobject_cast<QInputDialog*>(&d);
            if (!box)
                return int(QDialog::Rejected);
            caption = box->windowTitle();
            prompt = box->labelText();
            start = box->textValue();
            box->setTextValue(QStringLiteral("NOVO NOME"));
            return int(QDialog::Accepted);
        });
        // Expectations are used in the order queued: the first serves InputQuery, this one the
        // InputBox call further down.
        runner.expect([](QDialog&) { return int(QDialog::Rejected); });
        QString texto = QStringLiteral("ATUAL");
        QVERIFY(ui::InputQuery(QStringLiteral("Renomear"), QStringLiteral("Nome:"), texto));
        QCOMPARE(texto, QStringLiteral("NOVO NOME"));
        QCOMPARE(caption, QStringLiteral("Renomear"));
        QCOMPARE(prompt, QStringLiteral("Nome:"));
        QCOMPARE(start, QStringLiteral("ATUAL"));
        QCOMPARE(ui::InputBox(QStringLiteral("Renomear"), QString(), QStringLiteral("PADRÃO")),
                 QStringLiteral("PADRÃO"));
        QCOMPARE(runner.unexpected(), QStringList());

        // With no service InputQuery returns false and texto keeps the value from the earlier OK.
        ui::InputService::install(nullptr);
        QVERIFY(!ui::InputQuery(QStringLiteral("X"), QString(), texto));
        QCOMPARE(texto, QStringLiteral("NOVO NOME"));

        test::ScriptedInput scripted;
        // Here too an empty answer is a cancel, so the first InputBox returns its default "A" and
        // the second returns "B".
        scripted.answer(QString());
        scripted.answer(QStringLiteral("B"));
        QCOMPARE(ui::InputBox(QStringLiteral("C"), QString(), QStringLiteral("A")),
                 QStringLiteral("A"));
        QCOMPARE(ui::InputBox(QStringLiteral("C"), QString(), QStringLiteral("A")),
                 QStringLiteral("B"));
        QCOMPARE(scripted.requests().size(), 2);
        QCOMPARE(scripted.requests().at(0).text, QStringLiteral("A"));
    }
};

// QTEST_MAIN creates a QApplication, which the dialogs need. The moc file is included below
// because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"
