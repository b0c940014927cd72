/*
 * Gives the person register's tests a private copy of a demo database and plays the operator on
 * its windows. The demo is built once per program; inicia copies it, points the program's
 * connections at the copy and installs scripted boxes and a scripted file chooser before any
 * window opens, and termina undoes this in a fixed order. Between the two, tests open the
 * register, send keys and run exit checks through the helpers, and read the outcome back by SQL on
 * the "db" connection. Boxes are scripted before the action that raises them, and assenta lets
 * posted work finish before results are read.
 */
#include "tests/registers/PessoaFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MdiHost.h"
#include "registers/UCadPFis.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/Varreduras.h"
#include "tests/support/WrittenRows.h"

namespace kdv::test {

namespace {

// Also the base for the name of the "-wal" file that may lie beside the database.
const QString kBanco = demo::kBancoDemo + QStringLiteral(".db");

// The demo is built once per test program; each test works on a copy of its database.
QString modeloDemo() {
    // Static, so the folder outlives the single tests and is deleted when the program ends.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QString erro;
        if (!demo::ensureDemoInstallation(dir->path(), dir->filePath(QStringLiteral("Korvid.INI")),
                                          &erro))
            qFatal("cannot build the demo installation: %s", qPrintable(erro));
        // Connections made so far are dropped before the files are copied and the names are
        // pointed elsewhere.
        db::Connection::removeAll();
    }
    // Returns the data folder inside the installation, where inicia looks for the database files.
    return QDir(dir->path()).filePath(demo::kPastaDados);
}

db::Params parametros(const QVariantMap& params) {
    db::Params p;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        p.set(it.key(), it.value());
    return p;
}

}  // namespace

// Both are defined here, not in the header, because destroying the unique_ptr members needs the
// complete types that the header only declares.
PessoaFixture::PessoaFixture() = default;
PessoaFixture::~PessoaFixture() = default;

// A failed QVERIFY in here leaves only this function; the test that called it is not returned
// from.
void PessoaFixture::inicia() {
    const QString modelo = modeloDemo();
    inst_ = std::make_unique<TempInstallation>();
    dados_ = std::make_unique<QTemporaryDir>();
    // Committed rows may still sit in the write-ahead log, so it is copied along when there is
    // one; the database file alone could lack them.
    for (const QString& sufixo : {QString(), QStringLiteral("-wal")}) {
        const QString origem = QDir(modelo).filePath(kBanco + sufixo);
        if (QFile::exists(origem))
            QVERIFY(QFile::copy(origem, dados_->filePath(kBanco + sufixo)));
    }
    db::registerEmbeddedProcedures();
    const QString conexao = db::ConnectionData::embedded(dados_->path(), kBanco).toString();
    // All the program's connection names share one database, so what a window writes through one
    // is seen by the queries on "db".
    for (const QString& nome : FreshDatabase::programConnections())
        db::Connection::named(nome).setConnectionString(conexao);
    // The parameters are global to the program; clearing them keeps values of an earlier test out
    // of this one.
    Parametros().clear();
    Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("1"));
    Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("DEMO"));
    // The pause is replaced by one that returns at once, so the tests do not wait.
    lib::setPausaBuscaID([](int) {});
    ui::setApplicationTitle(QStringLiteral("Korvid"));
    caixas_ = std::make_unique<ScriptedMessages>();
    arquivos_ = std::make_unique<ScriptedFileChooser>();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1100, 800);
    forms::MdiHost::attach(area_.get());
    area_->show();
}

// Everything is torn down before the comparisons, so a failed case leaves nothing to the next.
void PessoaFixture::termina() {
    // The windows go first, while the scripted boxes, the chooser and the database they may still
    // use exist.
    area_.reset();
    assenta();
    // The lists are copied out because the objects holding them are destroyed next.
    const QStringList caixas = caixas_->unexpected();
    const QStringList arquivos = arquivos_->unexpected();
    arquivos_.reset();
    caixas_.reset();
    // Connections are closed before the folder with their database file is removed.
    db::Connection::removeAll();
    dados_.reset();
    inst_.reset();
    QCOMPARE(caixas, QStringList());
    QCOMPARE(arquivos, QStringList());
}

TfrmCadPFis* PessoaFixture::abre(bool direitoNomes) {
    // The global list is replaced on each call, so a right given to an earlier window does not
    // linger.
    ListaDireitosAcesso() = direitoNomes ? QStringList{QStringLiteral("200092001")} : QStringList{};
    auto* w = forms::Forms::create<TfrmCadPFis>(nullptr);
    if (w) {
        // The module code is set before Inicializa, so the creation step already finds it.
        w->setProperty("CodModulo", 20);
        w->Inicializa();
    }
    assenta();
    return w;
}

TfrmCadPFis* PessoaFixture::abrePorCPF(const QString& cpf, bool direitoNomes) {
    TfrmCadPFis* w = abre(direitoNomes);
    digita(w->dfCPF, cpf);
    sai(w->dfCPF);
    return w;
}

QList<QVariantList> PessoaFixture::linhas(const QString& sql, const QVariantMap& params) {
    const db::ExecResult r =
        db::Connection::named(QStringLiteral("db")).execute(sql, parametros(params));
    // A statement without a result set gives an empty list.
    return r.resultSets.isEmpty() ? QList<QVariantList>() : r.resultSets.first().rows;
}

QVariant PessoaFixture::valor(const QString& sql, const QVariantMap& params) {
    // value(0) on an empty list gives a default value, so a query without rows yields a null
    // QVariant and not a crash.
    return linhas(sql, params).value(0).value(0);
}

void PessoaFixture::executa(const QString& sql, const QVariantMap& params) {
    db::Connection::named(QStringLiteral("db")).execute(sql, parametros(params));
}

void PessoaFixture::digita(QLineEdit* edit, const QString& texto) {
    // Typing goes on after the text already there, wherever the cursor was left.
    edit->setCursorPosition(edit->text().size());
    tecla(edit, texto);
}

void PessoaFixture::tecla(QWidget* campo, const QString& texto) {
    // Key by key, as the keyboard sends them; accented letters too.
    for (QChar c : texto) {
        // ASCII letters and digits get their Qt key code, which is that of the capital: "a" is
        // sent as 65, Qt::Key_A. Other characters, such as "ç" or ".", go as an unknown key; the
        // event's text carries the character itself.
        const int codigo = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode()
                           : c == QLatin1Char(' ')                   ? int(Qt::Key_Space)
                                                                     : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, codigo, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(campo, &press);
        QKeyEvent release(QEvent::KeyRelease, codigo, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(campo, &release);
    }
}

bool PessoaFixture::sai(QWidget* campo) {
    // A control without an exit check counts as accepted.
    controls::ExitCheck* check = controls::ExitCheck::of(campo);
    const bool aceito = !check || check->run();
    assenta();
    return aceito;
}

void PessoaFixture::assenta() {
    QCoreApplication::processEvents();
    // processEvents alone does not carry out deleteLater at this loop level, so those deletions
    // are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PessoaFixture::confereCaixas() {
    // Printed first because QCOMPARE on two lists does not show their whole contents.
    if (!caixas_->unexpected().isEmpty())
        qWarning() << "unexpected boxes:" << caixas_->unexpected();
    QCOMPARE(caixas_->unexpected(), QStringList());
    QCOMPARE(caixas_->pending(), 0);
}

void PessoaFixture::salvaSobTrava(QAbstractButton* salvar, const QString& pergunta) {
    // The server's words; no rule of the database error table matches them.
    const QString bloqueio = QStringLiteral("Lock request time out period exceeded.");
    // Time-out in milliseconds: the save gives up after a tenth of a second.
    executa(QStringLiteral("SET LOCK_TIMEOUT 100"));
    SecondWorkstation outra(db::Connection::named(QStringLiteral("db")).connectionString());
    outra.exec(QStringLiteral("BEGIN TRANSACTION"));
    // Both answers are scripted before the click, since the boxes come up while click() is still
    // running.
    caixas_->answer(ui::MsgButton::Yes, pergunta);
    caixas_->answer(ui::MsgButton::Ok, bloqueio);
    salvar->click();
    assenta();
    // The lock is released before the comparisons; a failed one returns at once and would skip
    // this.
    outra.exec(QStringLiteral("ROLLBACK"));
    confereCaixas();
    QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
    QCOMPARE(caixas_->shown().last().icon, ui::MsgIcon::Information);
    // The failed save must not leave its own transaction open.
    QVERIFY(!db::Connection::named(QStringLiteral("db")).inTransaction());
}

QString PessoaFixture::comColunas(const RowKind& kind, const QString& linha,
                                  const QStringList& novas) {
    // The position of a name in kind.columns is the position of its value in the row: with columns
    // "a, b", the row "1|2" and "b=9" give "1|9".
    QStringList nomes;
    for (const QString& c : QString::fromLatin1(kind.columns).split(QLatin1Char(',')))
        nomes << c.trimmed();
    QStringList valores = linha.split(QLatin1Char('|'));
    for (const QString& n : novas) {
        const qsizetype i = nomes.indexOf(n.section(QLatin1Char('='), 0, 0));
        if (i < 0)
            qFatal("no column %s in %s", qPrintable(n), kind.table);
        // Only the first "=" separates name and text, so the text may contain others.
        valores[i] = n.section(QLatin1Char('='), 1);
    }
    return valores.join(QLatin1Char('|'));
}

void PessoaFixture::confereLargura(QLineEdit* edit, int largura, QChar letra) {
    // For a width of 8 the loop types 8 characters and then 9; both must leave 8 in the field.
    for (const int n : {largura, largura + 1}) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        QString teclas(n, letra);
        // A "9" in the mask stands for a digit place. The expected text is still the letter
        // repeated, so for such a field the letter has to be a digit.
        if (edit->inputMask().contains(QLatin1Char('9')))
            teclas.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        tecla(edit, teclas);
        QCOMPARE(edit->text(), QString(largura, letra));
    }
}

void PessoaFixture::largurasDoEnderecoData() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QChar>("letra");
    QTest::newRow("Rua") << "dfRua" << 50 << QChar(u'A');
    QTest::newRow("Número") << "dfNrRua" << 6 << QChar(u'1');
    QTest::newRow("Complemento") << "dfComplRua" << 40 << QChar(u'A');
    QTest::newRow("Bairro") << "dfBairro" << 50 << QChar(u'A');
    QTest::newRow("CEP") << "dfCEP" << 8 << QChar(u'1');
    QTest::newRow("DDD 1") << "dfDDD1" << 5 << QChar(u'1');
    QTest::newRow("Tel 1") << "dfFone1" << 12 << QChar(u'1');
    QTest::newRow("DDD 2") << "dfDDD2" << 5 << QChar(u'1');
    QTest::newRow("Tel 2") << "dfFone2" << 12 << QChar(u'1');
    QTest::newRow("DDD fax") << "dfDDDFax" << 5 << QChar(u'1');
    QTest::newRow("Fax") << "dfFax" << 12 << QChar(u'1');
}

QLineEdit* PessoaFixture::digitaSobre(QWidget* janela, const QString& campo, const QString& texto) {
    auto* edit = janela->findChild<QLineEdit*>(campo);
    if (!edit)
        return nullptr;
    // The page holding the edit is brought to the front first, because a widget on a hidden page
    // cannot take the focus.
    if (auto* paginas = janela->findChild<QTabWidget*>(QStringLiteral("pg")))
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(edit))
                paginas->setCurrentIndex(i);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    tecla(edit, texto);
    return edit;
}

void PessoaFixture::vincula(forms::SubCadastro* lista, int cliente, const QString& vinculo) {
    // click() does not move the focus as a mouse click would, so it is moved by hand.
    lista->pbAdiciona()->setFocus();
    lista->pbAdiciona()->click();
    QAbstractItemModel* m = lista->grade()->model();
    // Record numbers start at 1 and model rows at 0: the third record is row 2.
    const int r = lista->dados()->recNo() - 1;
    QVERIFY(m->setData(m->index(r, 0), cliente, Qt::EditRole));
    QVERIFY(m->setData(m->index(r, 1), vinculo, Qt::EditRole));
}

void PessoaFixture::perguntaPendente(const QString& botao, const Mudanca& mudanca) {
    std::unique_ptr<ScriptedModalRunner> modal;
    // QPointer turns null when the window is destroyed, so the checks can tell a deleted window
    // from a hidden one.
    QPointer<QWidget> janela;
    const auto& modificado = mudanca.modificado;
    const auto guardado = [&] { return valor(mudanca.consulta).toString(); };
    // The QVERIFYs return from this lambda only, not from the test around it.
    const auto seguiu = [&] {
        if (botao == QLatin1String("pbRetorna")) {
            QVERIFY(!janela || !janela->isVisible());
            return;
        }
        QVERIFY(janela);
        QCOMPARE(modal->ran(), QStringList{QStringLiteral("FrmPesqCPFPlaca")});
        QVERIFY(!modificado());
    };
    // The scripted dialog ends with 0, so the search comes back without a choice.
    const auto esperaDialogo = [&] { modal->expect([](QDialog&) { return 0; }); };
    cadaResposta(
        {.caixa = {.text = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"),
                   .caption = QStringLiteral("Confirmação"),
                   .buttons = ui::MsgButton::Yes | ui::MsgButton::No | ui::MsgButton::Cancel,
                   .defaultButton = ui::MsgButton::Cancel},
         .prepara =
             [&] {
                 // The old runner is destroyed before the new window opens; a plain assignment
                 // further down would build the new runner while the old one still lived.
                 modal.reset();
                 janela = mudanca.abre();
                 QVERIFY(janela);
                 modal = std::make_unique<ScriptedModalRunner>();
                 // The starting point: the database holds the old text, the field the new one, and
                 // the window knows of the change.
                 QCOMPARE(guardado(), mudanca.antes);
                 QCOMPARE(mudanca.campo()->text(), mudanca.depois);
                 QVERIFY(modificado());
             },
         .passo =
             [&] {
                 janela->findChild<QPushButton*>(botao)->click();
                 assenta();
             }},
        {{ui::MsgButton::Yes,
          [&] {
              QCOMPARE(guardado(), mudanca.depois);
              seguiu();
          },
          esperaDialogo},
         {ui::MsgButton::No,
          [&] {
              QCOMPARE(guardado(), mudanca.antes);
              seguiu();
              // After pbRetorna the window may be gone, so its field is read only for the other
              // button.
              if (botao != QLatin1String("pbRetorna"))
                  QCOMPARE(mudanca.campo()->text(), mudanca.antes);
          },
          esperaDialogo},
         {ui::MsgButton::Cancel, [&] {
              QCOMPARE(guardado(), mudanca.antes);
              QVERIFY(janela);
              // The window has to stay unhidden only for pbRetorna; for the search button this
              // line is true in any case.
              QVERIFY(!janela->isHidden() || botao != QLatin1String("pbRetorna"));
              QVERIFY(modificado());
              QCOMPARE(mudanca.campo()->text(), mudanca.depois);
              // Cancel comes without esperaDialogo: no search dialog may run.
              QVERIFY(modal->ran().isEmpty());
          }}});
}

}  // namespace kdv::test
