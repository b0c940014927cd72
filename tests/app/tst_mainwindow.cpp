/*
 * Drives the program's main frame as an operator does, through menus, tool bar and shortcut keys,
 * and from outside through macros sent by a client process. Each test gets a new frame over a
 * fresh embedded database, built in `init` and taken down in `cleanup`. Fake windows registered
 * under the class names the frame asks for stand in for the registers, and their setters write to
 * one shared log, so a test can compare both the values and their order. Answers to message boxes
 * must be scripted before the action that raises them; a box nobody expected fails the test in
 * `cleanup`.
 */
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/MPrincPas.h"
#include "app/USobre.h"
#include "core/data/EncerraAplicacao.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedEngine.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/app/DdeClientProcess.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using kdv::forms::WindowRegistry;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// What the frame did to the windows it brought up, in order: "<name>:<field>=<value>".
QStringList g_log;

// Stand-in for the windows of later subsystems: publishes the fields the frame sets.
class FakeWindow : public kdv::forms::Form {
    Q_OBJECT
    Q_PROPERTY(int CodModulo READ codModulo WRITE setCodModulo)
    Q_PROPERTY(int CdPFJConsulta READ zero WRITE setCdPFJConsulta)
    Q_PROPERTY(int CdVeicConsulta READ zero WRITE setCdVeicConsulta)
    Q_PROPERTY(QString FlModo READ empty WRITE setFlModo)
    Q_PROPERTY(QAction* MenuChamador READ menuChamador WRITE setMenuChamador)
    Q_PROPERTY(QMenu* MenuJanela READ menuJanela WRITE setMenuJanela)
public:
    // The title repeats the name so that the entries of the "&Janela" menu can be told apart. The
    // window has to be marked as an MDI child to be placed inside the frame.
    FakeWindow(QWidget* owner, const QString& name) : Form(owner) {
        setObjectName(name);
        setWindowTitle(name);
        setMdiChild(true);
        auto* pg = new QTabWidget(this);
        pg->setObjectName(QStringLiteral("pg"));
        // The first page added becomes the current one, so a new window starts on "tbGeral". The
        // other pages are the ones the macros turn to.
        for (const char* page : {"tbGeral", "tbDocs", "tbVeiculo", "tbProprietario"}) {
            auto* w = new QWidget(pg);
            w->setObjectName(QString::fromLatin1(page));
            pg->addTab(w, QString::fromLatin1(page));
        }
    }
    // Notes the page that is current at the moment of the call, which lets a test tell whether the
    // frame turned the page before or after loading.
    Q_INVOKABLE void Inicializa() { note(QStringLiteral("Inicializa"), currentPage()); }

    int codModulo() const { return codModulo_; }
    void setCodModulo(int v) { codModulo_ = v, note(QStringLiteral("CodModulo"), v); }
    void setCdPFJConsulta(int v) { note(QStringLiteral("CdPFJConsulta"), v); }
    void setCdVeicConsulta(int v) { note(QStringLiteral("CdVeicConsulta"), v); }
    void setFlModo(const QString& v) { note(QStringLiteral("FlModo"), v); }
    QAction* menuChamador() const { return menuChamador_; }
    // The action's name is read for the log, so the frame must pass a real action; the same holds
    // for the menu below.
    void setMenuChamador(QAction* a) {
        menuChamador_ = a, note(QStringLiteral("MenuChamador"), a->objectName());
    }
    QMenu* menuJanela() const { return menuJanela_; }
    void setMenuJanela(QMenu* m) {
        menuJanela_ = m, note(QStringLiteral("MenuJanela"), m->objectName());
    }
    QString currentPage() const {
        return findChild<QTabWidget*>(QStringLiteral("pg"))->currentWidget()->objectName();
    }

private:
    // `zero` and `empty` only give the properties the READ function they must have. What the frame
    // writes to them is seen in the log, not read back.
    int zero() const { return 0; }
    QString empty() const { return {}; }
    // The name is read at each call, so a second copy logs under the name it has by then: setting
    // module 20 gives "frmCadPFis_1:CodModulo=20".
    void note(const QString& field, const QVariant& v) {
        g_log << objectName() + QLatin1Char(':') + field + QLatin1Char('=') + v.toString();
    }
    int codModulo_ = 0;
    QAction* menuChamador_ = nullptr;
    QMenu* menuJanela_ = nullptr;
};

// Each fake has its own `Q_OBJECT` and so its own class name, while the properties and
// `Inicializa` are inherited from `FakeWindow`.
class TfrmConsAutEmb : public FakeWindow {
    Q_OBJECT
public:
    explicit TfrmConsAutEmb(QWidget* owner) : FakeWindow(owner, QStringLiteral("frmConsAutEmb")) {}
};
class TfrmCadPFis : public FakeWindow {
    Q_OBJECT
public:
    explicit TfrmCadPFis(QWidget* owner) : FakeWindow(owner, QStringLiteral("frmCadPFis")) {}
};
class TfrmCadVeic : public FakeWindow {
    Q_OBJECT
public:
    explicit TfrmCadVeic(QWidget* owner) : FakeWindow(owner, QStringLiteral("frmCadVeic")) {}
};

// Called for every test, because some tests unregister `TfrmCadVeic` and the registry outlives the
// frame.
void registerWindows() {
    WindowRegistry::registerClass<TfrmConsAutEmb>(QStringLiteral("TfrmConsAutEmb"));
    WindowRegistry::registerClass<TfrmCadPFis>(QStringLiteral("TfrmCadPFis"));
    WindowRegistry::registerClass<TfrmCadVeic>(QStringLiteral("TfrmCadVeic"));
}

// Keeps the order of the host's own list, which the tests compare exactly.
QStringList windowNames(TfrmModPrincPas& w) {
    QStringList names;
    for (QWidget* child : kdv::forms::MdiHost::current()->windows())
        names << child->objectName();
    return names;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    // These three are built in this order and given up in reverse: the frame uses the message
    // script and the database, so it has to go first.
    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<TfrmModPrincPas> w_;

    // Deferred deletes need their own call, since `processEvents` leaves them waiting. Without it
    // a closed window could still be found by the next check.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The command-line client sends the macro while this process serves it.
    int sendMacro(const QString& macro, QString* err = nullptr) {
        // Settling before returning means the windows a macro opens are there when the caller
        // looks. The result is the client's exit code: 0 for an accepted macro, 1 or 5 for a
        // refused one.
        const int code = runDdeClient({macro}, err);
        settle();
        return code;
    }

    // A fresh embedded database with the program's core tables, on every named connection.
    void makeDatabase() {
        QVERIFY(kdv::db::EmbeddedEngine::createDatabaseFile(inst_->path(QStringLiteral("kdv.db"))));
        const QString conexao =
            QStringLiteral("Provider=KDV.Embedded;Data Source=%1;Initial Catalog=kdv.db")
                .arg(inst_->dir());
        // Both names lead to the same file, so what a test writes through "db" is what the program
        // reads through either connection.
        for (const char* nome : {"db", "AdoDbGeral"})
            kdv::db::Connection::named(QString::fromLatin1(nome)).setConnectionString(conexao);
        // KDV_SOURCE_DIR must name the source tree, or the schema files do not open and the check
        // below fails.
        for (const char* file : {"core.sql", "rights.sql"}) {
            QFile schema(qEnvironmentVariable("KDV_SOURCE_DIR") + QStringLiteral("/db/schema/") +
                         QString::fromLatin1(file));
            QVERIFY(schema.open(QIODevice::ReadOnly));
            exec(QString::fromUtf8(schema.readAll()));
        }
        // Operator 7 is the one `init` puts in the parameters, and group 10 decides which rights
        // he holds.
        exec(
            QStringLiteral("INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, FLATIVO) "
                           "VALUES (7, 10, 'MARIA', 1)"));
        // Two rights that must load, and two that must not: '300001001' belongs to another system
        // and '200009009' to another group. The expected list is therefore 200001001 and
        // 200002005.
        exec(
            QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (10, '200001001'), "
                           "(10, '300001001'), (10, '200002005'), (11, '200009009')"));
    }

    static void exec(const QString& sql) {
        kdv::db::Connection::named(QStringLiteral("db")).execute(sql);
    }

    // Sorted by access type, so the entry (0) comes before the exit (1) whatever order the rows
    // were stored in. The date is left out of the text because it changes with each run.
    QStringList accessRows() {
        QStringList rows;
        const auto r = kdv::db::Connection::named(QStringLiteral("db"))
                           .execute(QStringLiteral("SELECT dsModulo, cdOp, flTipoAcesso, dtAcesso "
                                                   "FROM LogAcessoOp ORDER BY flTipoAcesso"));
        for (const QVariantList& row : r.resultSets.value(0).rows)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(row[0].toString(), row[1].toString(), row[2].toString());
        return rows;
    }

private slots:
    // Set before the first frame is made, so its macro service works in a private directory and
    // not in that of the user's session. Processes started from here inherit the variable by
    // default.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit()); }

    // The frame comes last: it loads the rights and records the entry as it opens, so it needs the
    // database, the message script and the operator's parameters in place.
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        makeDatabase();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        // The parameters are global to the process, so values from the test before, such as the
        // calculator's command, have to be dropped.
        kdv::Parametros().clear();
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("MARIA"));
        kdv::Parametros().setValue(QStringLiteral("nrVersao"), QStringLiteral("1.0.0"));
        registerWindows();
        g_log.clear();
        w_ = std::make_unique<TfrmModPrincPas>();
        w_->show();
        // Without the service running, every macro test would fail for a reason that has nothing
        // to do with the macro.
        QVERIFY(w_->ddeKorvidAtivo());
    }
    // The frame goes first and its pending deletes are delivered, so a box raised while closing is
    // still caught by the check. The connections are dropped before the installation that holds
    // their database file.
    void cleanup() {
        w_.reset();
        settle();
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        boxes_.reset();
        kdv::db::Connection::removeAll();
        inst_.reset();
    }

    void frameLayout() {
        TfrmModPrincPas& w = *w_;
        QCOMPARE(w.windowTitle(), QStringLiteral("KDV - Sistema de Gerenciamento de Risco"));
        QCOMPARE(w.objectName(), QStringLiteral("frmModPrincPas"));
        // The global pointer must lead to the frame made in `init`.
        QCOMPARE(frmModPrincPas, &w);
        QStringList menus;
        for (QAction* a : w.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus,
                 (QStringList{"C&adastro", "&Utilitários", "&Janela", "&?", "&Sair do Módulo"}));
        // An empty `key` is compared as well, so an item that gains a shortcut by accident fails
        // the test.
        struct Item {
            QAction* action;
            QString text;
            QKeySequence key;
        };
        const Item items[] = {
            {w.actConsAutEmb, "Consulta Autorização de Embarque", Qt::Key_F1},
            {w.actCadPF, "Cadastro de Perfil Profissional", Qt::Key_F2},
            {w.actCadVeic, "Cadastro de Veículo", Qt::Key_F3},
            {w.mnPerfilProfissional, "Perfil Profissional", {}},
            {w.mnVeiculo, "Veículo", {}},
            {w.mnCalculadora, "Calculadora", {}},
            {w.mnAtualizaDireitos, "Atualiza direitos de acesso", QKeySequence("Ctrl+Y")},
            {w.mnLadoLadoVertical, "Lado a lado Vertical", {}},
            {w.mnLadoLadoHorizontal, "Lado a lado Horizontal", {}},
            {w.mnCascata, "Em Cascata", {}},
            {w.mnAjudaTela, "A&juda", QKeySequence("Ctrl+J")},
            {w.mnSobre, "Sobre K&DV...", QKeySequence("Ctrl+I")},
        };
        for (const Item& i : items) {
            QCOMPARE(i.action->text(), i.text);
            QCOMPARE(i.action->shortcut(), i.key);
        }
        // The tool bar holds the very same actions as the F1 to F3 keys, so enabling or disabling
        // one acts on both.
        QCOMPARE(w.tbPrincipal->actions(),
                 (QList<QAction*>{w.actConsAutEmb, w.actCadPF, w.actCadVeic}));
        QCOMPARE(w.actCadVeic->toolTip(), QStringLiteral("Cadastro de Veículo"));
        QCOMPARE(w.panel(0)->minimumWidth(), 670);
        QCOMPARE(w.panel(1)->minimumWidth(), 50);
    }

    // The tool bar's pictures are our own, drawn at the buttons' 32 x 32 picture size, one for
    // each window, and plainly grey on a button whose window is not available.
    void toolbarPictures() {
        // One clear pixel is enough. Nearly transparent edges are passed over, and a slight tint
        // does not count: (200, 180, 180) has a saturation of 25 and is taken as grey, while (200,
        // 100, 100) has 127 and is taken as coloured.
        const auto coloured = [](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() > 64 && c.hsvSaturation() > 80)
                        return true;
                }
            return false;
        };
        QCOMPARE(w_->tbPrincipal->iconSize(), QSize(32, 32));
        QList<QImage> pictures;
        for (QAction* a : {w_->actConsAutEmb, w_->actCadPF, w_->actCadVeic}) {
            const QImage picture = a->icon().pixmap(QSize(32, 32)).toImage();
            QCOMPARE(picture.size(), QSize(32, 32));
            // Starts empty and grows by each pixel that is not fully transparent, ending as the
            // smallest rectangle around the drawing.
            QRect drawn;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (picture.pixelColor(x, y).alpha() > 0)
                        drawn |= QRect(x, y, 1, 1);
            // The slot's size, not half of it: the longer side nearly all of it.
            QVERIFY2(qMax(drawn.width(), drawn.height()) >= 28 &&
                         qMin(drawn.width(), drawn.height()) >= 20,
                     qPrintable(a->objectName()));
            QVERIFY(coloured(picture));
            // Images are compared by their content, so two actions sharing one picture would fail
            // here.
            QVERIFY(!pictures.contains(picture));
            pictures << picture;
        }
        QWidget* button = w_->tbPrincipal->widgetForAction(w_->actCadVeic);
        QCOMPARE(button->size(), QSize(40, 37));
        // The button must show colour while enabled, otherwise the grey found after the class is
        // removed would prove nothing.
        QVERIFY(coloured(button->grab().toImage()));
        WindowRegistry::unregisterClass(QStringLiteral("TfrmCadVeic"));
        w_->AtualizaAcoes();
        QVERIFY(!coloured(button->grab().toImage()));
    }

    void actionsWaitForTheirWindowClass() {
        WindowRegistry::unregisterClass(QStringLiteral("TfrmCadVeic"));
        w_->AtualizaAcoes();
        QVERIFY(w_->actConsAutEmb->isEnabled());
        QVERIFY(w_->actCadPF->isEnabled() && w_->mnPerfilProfissional->isEnabled());
        // The tool bar action and the menu item for one register go together, and the other
        // registers stay available.
        QVERIFY(!w_->actCadVeic->isEnabled() && !w_->mnVeiculo->isEnabled());
        QString err;
        // The macro takes the same refusal back to the client as exit code 1 and a message, and no
        // window is made.
        QCOMPARE(sendMacro(QStringLiteral("veic(3)"), &err), 1);
        QCOMPARE(err, QStringLiteral("ERRO: a janela TfrmCadVeic não está disponível."));
        QVERIFY(windowNames(*w_).isEmpty());
    }

    // F1-F3 bring the window named after their class to the front or make it; the menu items
    // always make another.
    void toolbarAndMenuOpenWindows() {
        TfrmModPrincPas& w = *w_;
        // The second trigger finds the window already open. It sets the module again and makes no
        // second window; this class gets no `Inicializa` from the frame.
        w.actConsAutEmb->trigger();
        w.actConsAutEmb->trigger();
        QCOMPARE(windowNames(w), QStringList{"frmConsAutEmb"});
        QCOMPARE(g_log, (QStringList{"frmConsAutEmb:CodModulo=20", "frmConsAutEmb:CodModulo=20"}));

        g_log.clear();
        w.actCadPF->trigger();
        w.mnPerfilProfissional->trigger();
        w.actCadPF->trigger();
        QCOMPARE(windowNames(w), (QStringList{"frmConsAutEmb", "frmCadPFis", "frmCadPFis_1"}));
        // Three steps in one log: the tool bar makes the first window, the menu makes "_1" and
        // also hands over its caller and the window menu, then the tool bar returns to the first
        // and initialises it again.
        QCOMPARE(g_log,
                 (QStringList{"frmCadPFis:CodModulo=20", "frmCadPFis:Inicializa=tbGeral",
                              "frmCadPFis_1:MenuChamador=mnPerfilProfissional",
                              "frmCadPFis_1:CodModulo=20", "frmCadPFis_1:MenuJanela=mnJanela",
                              "frmCadPFis_1:Inicializa=tbGeral", "frmCadPFis:CodModulo=20",
                              "frmCadPFis:Inicializa=tbGeral"}));
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("frmCadPFis"));

        g_log.clear();
        w.actCadVeic->trigger();
        w.mnVeiculo->trigger();
        // The vehicle window has an order of its own. From the tool bar `Inicializa` runs before
        // the module is set, and from the menu no `MenuChamador` is passed. The test holds the
        // frame to exactly this order.
        QCOMPARE(g_log,
                 (QStringList{"frmCadVeic:Inicializa=tbGeral", "frmCadVeic:CodModulo=20",
                              "frmCadVeic_1:MenuJanela=mnJanela", "frmCadVeic_1:CodModulo=20",
                              "frmCadVeic_1:Inicializa=tbGeral"}));
    }

    // Macros through the command-line client: the person's and vehicle's windows are found as
    // the classic frame found them, then loaded in consultation mode on their page.
    void ddeMacrosOpenRegisters() {
        TfrmModPrincPas& w = *w_;
        w.actCadVeic->trigger();  // "frmCadVeic"
        w.mnVeiculo->trigger();   // "frmCadVeic_1", the last vehicle window
        g_log.clear();
        // The same code goes to two windows: "veic" takes the one named after the class, "prop"
        // the last vehicle window opened.
        QCOMPARE(sendMacro(QStringLiteral("veic(7)")), 0);
        QCOMPARE(sendMacro(QStringLiteral("prop(7)")), 0);
        QCOMPARE(g_log,
                 (QStringList{"frmCadVeic:CdVeicConsulta=7", "frmCadVeic:FlModo=C",
                              "frmCadVeic:CodModulo=20", "frmCadVeic:Inicializa=tbGeral",
                              "frmCadVeic_1:CdVeicConsulta=7", "frmCadVeic_1:FlModo=C",
                              "frmCadVeic_1:CodModulo=20", "frmCadVeic_1:Inicializa=tbGeral"}));
        auto* veic =
            qobject_cast<FakeWindow*>(kdv::forms::MdiHost::current()->findByName("frmCadVeic"));
        // The log shows `Inicializa` running on "tbGeral", yet the window ends on "tbVeiculo": the
        // page is turned after loading.
        QCOMPARE(veic->currentPage(), QStringLiteral("tbVeiculo"));
        auto* prop =
            qobject_cast<FakeWindow*>(kdv::forms::MdiHost::current()->findByName("frmCadVeic_1"));
        QCOMPARE(prop->currentPage(), QStringLiteral("tbProprietario"));

        g_log.clear();
        // This macro's name is taken in either case, unlike CLOSE, whose lower-case form is
        // refused in the rows of `ddeMacrosRefusedOrIgnored`.
        QCOMPARE(sendMacro(QStringLiteral("PF(10)")), 0);
        QCOMPARE(sendMacro(QStringLiteral("pf(11)")), 0);
        QCOMPARE(g_log.filter("CdPFJConsulta"),
                 (QStringList{"frmCadPFis:CdPFJConsulta=10", "frmCadPFis:CdPFJConsulta=11"}));
        // The second macro loads person 11 into the window already open for person 10.
        QCOMPARE(windowNames(w).count(QStringLiteral("frmCadPFis")), 1);
        QCOMPARE(qobject_cast<FakeWindow*>(kdv::forms::MdiHost::current()->findByName("frmCadPFis"))
                     ->currentPage(),
                 QStringLiteral("tbDocs"));
    }

    // A macro that arrives while a window of the frame has a modal box up (its search) is not
    // lost: once the box is gone the person's window is in the frame, loaded on its page.
    void ddeMacroWhileABoxIsUp() {
        TfrmModPrincPas& w = *w_;
        w.actCadVeic->trigger();
        QWidget* veic = kdv::forms::MdiHost::current()->findByName(QStringLiteral("frmCadVeic"));
        QVERIFY(veic);
        auto* pesquisa = new QDialog(veic);
        // Shown with `show` and not `exec`, so the box blocks the frame as a search would while
        // the test itself goes on.
        pesquisa->setWindowModality(Qt::ApplicationModal);
        pesquisa->show();
        QVERIFY(QTest::qWaitForWindowExposed(pesquisa));
        g_log.clear();
        // The client gets its 0 while the box is still up, so it is not kept waiting for the
        // operator.
        QCOMPARE(sendMacro(QStringLiteral("pf(10)")), 0);
        delete pesquisa;
        // Tried repeatedly, because the window may appear only after the event loop has run again.
        QTRY_VERIFY(windowNames(w).contains(QStringLiteral("frmCadPFis")));
        QCOMPARE(g_log.filter("CdPFJConsulta"), QStringList{"frmCadPFis:CdPFJConsulta=10"});
        auto* pessoa =
            qobject_cast<FakeWindow*>(kdv::forms::MdiHost::current()->findByName("frmCadPFis"));
        QVERIFY(pessoa && pessoa->isVisible());
        QCOMPARE(pessoa->currentPage(), QStringLiteral("tbDocs"));
    }

    // "&Janela" lists the frame's windows below its arrangements, the active one checked.
    void windowMenuListsTheChildren() {
        w_->actConsAutEmb->trigger();
        w_->actCadPF->trigger();
        // The second round shows that the list is built anew each time the menu opens and the
        // entries are not added twice.
        for (int round = 0; round < 2; ++round) {
            // Emits the signal alone, so the list is filled without a popup taking the keyboard
            // and mouse.
            QVERIFY(QMetaObject::invokeMethod(w_->mnJanela, "aboutToShow"));
            QStringList texts;
            for (QAction* a : w_->mnJanela->actions())
                texts << (a->isSeparator() ? QStringLiteral("-")
                                           : a->text() + (a->isChecked() ? "*" : ""));
            QCOMPARE(texts, (QStringList{"Lado a lado Vertical", "Lado a lado Horizontal",
                                         "Em Cascata", "-", "&1 frmConsAutEmb", "&2 frmCadPFis*"}));
        }
        // Cascading first gives the windows different tops, so equal tops afterwards can only come
        // from the vertical arrangement.
        w_->mnCascata->trigger();
        w_->mnLadoLadoVertical->trigger();
        const auto subs = w_->mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 2);
        QCOMPARE(subs[0]->geometry().top(), subs[1]->geometry().top());  // side by side
    }

    // Each arrangement of "&Janela" over three maximised children: columns or rows that share
    // the whole area, or a cascade.
    void windowArrangements_data() {
        // `item` is the object name of the menu action, and `layout` picks the branch of checks in
        // `windowArrangements`.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("layout");
        QTest::newRow("vertical") << "mnLadoLadoVertical"
                                  << "columns";
        QTest::newRow("horizontal") << "mnLadoLadoHorizontal"
                                    << "rows";
        QTest::newRow("cascade") << "mnCascata"
                                 << "cascade";
    }
    void windowArrangements() {
        QFETCH(QString, item);
        QFETCH(QString, layout);
        w_->actConsAutEmb->trigger();
        w_->actCadPF->trigger();
        w_->actCadVeic->trigger();
        // Creation order stays the same whichever window is active, so each window can be compared
        // with the one opened before it.
        const auto subs = w_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 3);
        // An area that three do not divide evenly: the last window takes what is left.
        w_->showNormal();
        QSize size(801, 601);
        // Widens or heightens the frame by one pixel for as long as that side of the area divides
        // by three. An area 801 wide gets one more, and 802 leaves a remainder of 1 and stays. The
        // area is measured each time because borders and bars take part of the frame.
        for (int i = 0; i < 6; ++i) {
            w_->resize(size);
            settle();
            const QSize area = w_->mdiArea()->viewport()->size();
            size += QSize(area.width() % 3 ? 0 : 1, area.height() % 3 ? 0 : 1);
        }
        const QRect area = w_->mdiArea()->viewport()->rect();
        QVERIFY(area.width() % 3 && area.height() % 3);
        // Maximised children must be brought back to normal by the arrangement, or the new
        // geometry would not show.
        for (QMdiSubWindow* sub : subs)
            sub->showMaximized();
        w_->findChild<QAction*>(item)->trigger();
        int width = 0;
        int height = 0;
        for (int i = 0; i < subs.size(); ++i) {
            const QRect r = subs[i]->geometry();
            QVERIFY(!subs[i]->isMaximized());
            width += r.width();
            height += r.height();
            if (layout == QLatin1String("columns")) {
                QCOMPARE(r.top(), area.top());
                QCOMPARE(r.height(), area.height());
                // `right()` is the last column inside the window, so the neighbour starts one
                // further: a window at 0 that is 267 wide has a right of 266, and the next begins
                // at 267.
                if (i > 0)
                    QCOMPARE(r.left(), subs[i - 1]->geometry().right() + 1);
            } else if (layout == QLatin1String("rows")) {
                QCOMPARE(r.left(), area.left());
                QCOMPARE(r.width(), area.width());
                if (i > 0)
                    QCOMPARE(r.top(), subs[i - 1]->geometry().bottom() + 1);
            } else {
                QVERIFY(r.width() < area.width() && r.height() < area.height());
                if (i > 0)  // each further down and to the right
                    QVERIFY(r.left() > subs[i - 1]->geometry().left() &&
                            r.top() > subs[i - 1]->geometry().top());
            }
        }
        // With no gaps between neighbours, the sum shows that nothing of the area is left over:
        // 802 is shared as 267, 267 and 268.
        if (layout == QLatin1String("columns"))
            QCOMPARE(width, area.width());
        if (layout == QLatin1String("rows"))
            QCOMPARE(height, area.height());
    }

    // Exit code 1 stands for a known macro with a bad number, 5 for a macro the frame does not
    // know. CLOSE counts only in capitals, so "close" is unknown.
    void ddeMacrosRefusedOrIgnored_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("not a whole number") << "pf(12a)" << 1;
        QTest::newRow("no number") << "veic()" << 1;
        QTest::newRow("close in lower case") << "close" << 5;
        QTest::newRow("unknown") << "abre(3)" << 5;
    }
    // A refusal goes back to the client alone: the frame opens nothing, stays up and shows the
    // operator no box.
    void ddeMacrosRefusedOrIgnored() {
        QFETCH(QString, macro);
        QFETCH(int, exitCode);
        QCOMPARE(sendMacro(macro), exitCode);
        QVERIFY(windowNames(*w_).isEmpty());
        QVERIFY(w_->isVisible());
        QVERIFY(boxes_->shown().isEmpty());
    }

    void exitQuestion_data() {
        QTest::addColumn<bool>("byDde");
        QTest::addColumn<MsgButton>("answer");
        QTest::newRow("menu, No") << false << MsgButton::No;
        QTest::newRow("menu, Yes") << false << MsgButton::Yes;
        QTest::newRow("dde CLOSE, No") << true << MsgButton::No;
        QTest::newRow("dde CLOSE, Yes") << true << MsgButton::Yes;
    }
    void exitQuestion() {
        QFETCH(bool, byDde);
        QFETCH(MsgButton, answer);
        w_->actCadPF->trigger();
        // Scripted beforehand, because the question is asked and answered inside the trigger or
        // while the macro is being served.
        boxes_->answer(answer, QStringLiteral("Deseja SAIR do Programa?"));
        if (byDde)
            QCOMPARE(sendMacro(QStringLiteral("CLOSE")), 0);
        else
            w_->mnSairModulo->trigger();
        settle();
        QCOMPARE(boxes_->shown().size(), 1);
        const auto& box = boxes_->shown().first();
        QCOMPARE(box.caption, QStringLiteral("Confirmação"));
        QCOMPARE(box.icon, MsgIcon::Question);
        QCOMPARE(box.buttons, MsgButton::Yes | MsgButton::No);
        QCOMPARE(w_->isVisible(), answer == MsgButton::No);
        // The register stays open after either answer: Yes hides the frame, which is deleted only
        // in `cleanup`.
        QCOMPARE(windowNames(*w_), QStringList{"frmCadPFis"});
        // The entry when shown; the exit only when the operator leaves.
        const QStringList expected = answer == MsgButton::Yes
                                         ? QStringList{"Korvid 7 0", "Korvid 7 1"}
                                         : QStringList{"Korvid 7 0"};
        QCOMPARE(accessRows(), expected);
    }

    // The "none" row leaves both parameters in place and is the normal start against which the
    // other two are measured.
    void firstActivationNeedsTheOperator_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("code") << "CODUSR";
        QTest::newRow("name") << "NOMEUSR";
        QTest::newRow("none") << "";
    }
    void firstActivationNeedsTheOperator() {
        QFETCH(QString, missing);
        int ended = 0;
        // A counter takes the place of the real ending, which would otherwise stop the test
        // process.
        auto old = kdv::data::setEncerraAplicacao([&ended] { ++ended; });
        kdv::Parametros().remove(missing);
        if (!missing.isEmpty())
            boxes_->answer(MsgButton::Ok);
        // Called twice on purpose: the first activation sets `Ativado`, and the second must
        // neither ask again nor end the program again.
        w_->FormActivate();
        w_->FormActivate();
        // Put back before the checks, since a failed check returns at once and would leave the
        // handler holding a reference to the local `ended`.
        kdv::data::setEncerraAplicacao(old);
        kdv::data::LimpaEncerramento();
        QVERIFY(w_->Ativado);
        QCOMPARE(ended, missing.isEmpty() ? 0 : 1);
        // Without an operator the menus are switched off, so nothing can be opened while the
        // program is ending.
        QCOMPARE(w_->mnCadastro->isEnabled(), missing.isEmpty());
        QCOMPARE(w_->mnAjuda->isEnabled(), missing.isEmpty());
        if (!missing.isEmpty()) {
            QCOMPARE(boxes_->shown().size(), 1);
            QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Erro"));
            QCOMPARE(boxes_->shown().first().icon, MsgIcon::Error);
            QCOMPARE(boxes_->texts(),
                     QStringList{"Impossível executar arquivo !!!  Aplicativo deve ser chamado "
                                 "pelo arquivo ZELB.EXE"});
        }
        QCOMPARE(w_->panel(1)->text(),
                 QStringLiteral("Versão: 1.0.0 (%1/)").arg(QDir::toNativeSeparators(inst_->dir())));
    }

    // The hints of a register inside the frame are the register's: the frame's status bar
    // keeps its two panels and the version, while the hint shows and after it.
    void statusBarKeepsTheVersionUnderTheHints() {
        TfrmModPrincPas& w = *w_;
        // Called directly, so the version panel is filled without waiting for the desktop to
        // activate the window.
        w.FormActivate();
        const QString versao =
            QStringLiteral("Versão: 1.0.0 (%1/)").arg(QDir::toNativeSeparators(inst_->dir()));
        QCOMPARE(w.panel(1)->text(), versao);
        w.actCadPF->trigger();
        QWidget* cadastro = w.mdiArea()->activeSubWindow()->widget();
        auto* placa = new QLineEdit(cadastro);
        kdv::forms::setHint(placa, QStringLiteral("Placa|Placa do veículo"));
        placa->show();
        // The events are sent straight to the field, so the real mouse plays no part. Ending on
        // `Enter` leaves the hint showing when the window is deleted below.
        for (const QEvent::Type passagem : {QEvent::Enter, QEvent::Leave, QEvent::Enter}) {
            QEvent evento(passagem);
            QCoreApplication::sendEvent(placa, &evento);
            // A temporary message in a Qt status bar hides its ordinary panels, so the hint must
            // not be shown there.
            QCOMPARE(w.statusBar()->currentMessage(), QString());
            for (int i = 0; i < 2; ++i)
                QVERIFY(w.panel(i)->isVisible());
            QCOMPARE(w.panel(1)->text(), versao);
        }
        delete cadastro;
        QVERIFY(w.panel(1)->isVisible());
        QCOMPARE(w.panel(1)->text(), versao);
    }

    // Rights of system 200 are loaded with the window and again on Ctrl+Y.
    void rightsOfTheSystem() {
        QCOMPARE(kdv::ListaDireitosAcesso(), (QStringList{"200001001", "200002005"}));
        // The rows change behind the frame's back, so the list can only differ afterwards if
        // Ctrl+Y reads the database again: 200001001 goes and 200003001 comes.
        exec(QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (10, '200003001')"));
        exec(QStringLiteral("DELETE FROM APLGRUPO WHERE CDAPL = '200001001'"));
        w_->activateWindow();
        // Shortcuts reach only the active window, so the key has to wait until the desktop has
        // made the frame active.
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        QTest::keySequence(w_.get(), QKeySequence(QStringLiteral("Ctrl+Y")));
        QCOMPARE(kdv::ListaDireitosAcesso(), (QStringList{"200002005", "200003001"}));
    }

    // Only rights whose code starts with the whole system code 200 are loaded: rights of
    // systems 20x and 2 and of other systems the operator's group holds stay out.
    void rightsOfOtherSystemsLeftOut() {
        // Each code fails in its own way: '201004001' shares only "20", '300013030' is another
        // system, '020001001' has 200 but not at the start, and '2' is shorter than the system
        // code. The list must stay as it was loaded.
        exec(
            QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (10, '201004001'), "
                           "(10, '300013030'), (10, '020001001'), (10, '2')"));
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        QTest::keySequence(w_.get(), QKeySequence(QStringLiteral("Ctrl+Y")));
        QCOMPARE(kdv::ListaDireitosAcesso(), (QStringList{"200001001", "200002005"}));
    }

    void helpAndAbout() {
        boxes_->answer(MsgButton::Ok, QStringLiteral("Tela de Ajuda ainda não foi implementada."));
        w_->mnAjudaTela->trigger();
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Informação"));
        QCOMPARE(boxes_->shown().first().icon, MsgIcon::Information);

        kdv::test::ScriptedModalRunner runner;
        QString version;
        // The trigger below does not return until the dialog closes, so the script is set up
        // first. The label's text is copied out here, while the dialog still exists.
        runner.expect([&version](QDialog& d) {
            version = d.findChild<QLabel*>(QStringLiteral("lbVersao"))->text();
            return int(QDialog::Accepted);
        });
        w_->mnSobre->trigger();
        QCOMPARE(runner.ran(), QStringList{"frmSobre"});
        QCOMPARE(version, QStringLiteral("1.0.0"));
    }

    // Alt and a letter presses the button of the window being worked that carries the letter,
    // before the frame's menu of the same letter ("&Salvar" and "&Sair do Módulo"); a button
    // that cannot be pressed (disabled, on a page not shown) leaves the key to the menu.
    void buttonLetterBeforeTheMenu_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("modalAbove");
        QTest::newRow("enabled, page shown") << true << "tbGeral" << true << false;
        QTest::newRow("disabled") << false << "tbGeral" << false << false;
        QTest::newRow("page not shown") << true << "tbDocs" << false << false;
        QTest::newRow("modal window above") << true << "tbGeral" << false << true;
    }
    // Alt+S has two takers, the button and the menu item. The clicks and the exit questions are
    // counted to see which one got the key.
    void buttonLetterBeforeTheMenu() {
        QFETCH(bool, enabled);
        QFETCH(QString, page);
        QFETCH(bool, pressed);
        QFETCH(bool, modalAbove);
        w_->actCadPF->trigger();
        settle();
        QWidget* janela = kdv::forms::MdiHost::current()->findByName(QStringLiteral("frmCadPFis"));
        QVERIFY(janela);
        auto* geral = janela->findChild<QWidget*>(QStringLiteral("tbGeral"));
        auto* edit = new QLineEdit(geral);
        // The button goes on the page named by the row. On "tbDocs" it is not visible, as the
        // window stays on "tbGeral".
        auto* salvar =
            new QPushButton(QStringLiteral("&Salvar"), janela->findChild<QWidget*>(page));
        salvar->setEnabled(enabled);
        // Widgets added to a window that is already showing stay hidden until they are shown
        // themselves.
        edit->show();
        salvar->show();
        int clicks = 0;
        connect(salvar, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        // The focus has to be inside the register, since the button's letter counts for the window
        // being worked in.
        edit->setFocus();
        settle();
        QVERIFY(edit->hasFocus());
        // a window of the child's run modally, the keyboard's focus left in the child
        QDialog acima(janela);
        if (modalAbove) {
            acima.setWindowModality(Qt::ApplicationModal);
            acima.show();
            QVERIFY(QTest::qWaitForWindowActive(&acima));
            QVERIFY(edit->hasFocus());
            // Sent to the dialog's native window, so the key takes the same path through the
            // shortcuts as a real one. The register keeps the focus, yet its button must not
            // answer.
            QTest::keyClick(acima.windowHandle(), Qt::Key_S, Qt::AltModifier);
            settle();
            // Waits a little so that a late click would be counted. An exit question would be
            // noticed in `cleanup`, as none was scripted.
            QTest::qWait(50);
            QCOMPARE(clicks, 0);
            return;
        }
        // When the button cannot take the key, the menu asks the exit question. The answer is No,
        // so the frame stays up for the last check.
        if (!pressed)
            boxes_->answer(MsgButton::No, QStringLiteral("Deseja SAIR do Programa?"));
        // twice: a key two shortcuts share goes to each in turn
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(w_->windowHandle(), Qt::Key_S, Qt::AltModifier);
            settle();
            // One press is enough for the menu, and only one answer was scripted.
            if (!pressed)
                break;
        }
        // the menu bar triggers its item from the event loop
        QTRY_COMPARE(boxes_->shown().size() + clicks, pressed ? 2 : 1);
        // The wait above ends as soon as the total is reached, so this pause lets any extra click
        // or box arrive before the exact counts are compared.
        QTest::qWait(50);
        QCOMPARE(clicks, pressed ? 2 : 0);
        QCOMPARE(boxes_->shown().size(), pressed ? 0 : 1);
        QVERIFY(w_->isVisible());
    }

    void calculatorFailureIsReported() {
        // The command carries an argument, and the message must repeat the whole command, not just
        // the program's path.
        kdv::Parametros().setValue(QStringLiteral("CALCULADORA"),
                                   QStringLiteral("/nonexistent/calculadora --x"));
        boxes_->answer(MsgButton::Ok);
        w_->mnCalculadora->trigger();
        QCOMPARE(
            boxes_->texts(),
            QStringList{"Não foi possível iniciar a calculadora (/nonexistent/calculadora --x)."});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
