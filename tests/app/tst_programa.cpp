// The program as one: the real main window on the demo installation, windows opened from their
// openers as an operator opens them, each one taking the mouse and the keyboard (no modal window
// above it that is not its own), owners closed in turn, and the frame's "Janela" list holding
// only live windows.

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "app/MPrincPas.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "core/data/SettingsFile.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "db/DemoInstallation.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/MaskedEditCaret.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiHost.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WebEngineTestMain.h"

using kdv::forms::Form;

namespace {

template <class T = QWidget>
T* filho(QWidget* janela, const char* nome) {
    T* w = janela->findChild<T*>(QLatin1String(nome));
    if (!w)
        qWarning("sem o controle %s em %s", nome, qPrintable(janela->objectName()));
    return w;
}

// A top-level window that no modal window blocks: none is up, or the window is the modal one
// or lies above it.
bool livreDeModal(QWidget* janela) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return true;
    for (QWidget* w = janela->window(); w; w = w->parentWidget())
        if (w == modal)
            return true;
    return false;
}

// A click and typing through the window system, which drops both for a window that a modal
// window blocks: the box must end up with the text.
bool recebeTeclado(QLineEdit* caixa, const QString& texto) {
    QWidget* topo = caixa->window();
    QWindow* janela = topo->windowHandle();
    if (!janela || !caixa->isVisible())
        return false;
    // as a window manager gives the keyboard to the window the operator clicks
    topo->activateWindow();
    if (!QTest::qWaitForWindowActive(topo, 2000))
        return false;
    const QPoint ponto = caixa->mapTo(topo, QPoint(caixa->width() - 4, caixa->height() / 2));
    QTest::mouseClick(janela, Qt::LeftButton, {}, ponto);
    QCoreApplication::processEvents();
    if (!caixa->hasFocus())
        return false;
    caixa->selectAll();
    for (const QChar c : texto)
        QTest::keyClick(janela, c.toLatin1());
    return caixa->text() == texto;
}

void cliqueNaJanela(QAbstractButton* botao) {
    QTest::mouseClick(botao->window()->windowHandle(), Qt::LeftButton, {},
                      botao->mapTo(botao->window(), botao->rect().center()));
    QCoreApplication::processEvents();
}

// Runs every modal window as the program's runner would (application-modal, shown), notes the
// form it came in, and closes it; a window with a step of its own gets it before it closes.
class ModaisDoPrograma : public kdv::ui::ModalRunner {
public:
    struct Aberta {
        QString nome;
        bool noQuadro;  // a child of the frame, which the modal window above it blocks
        bool livre;     // no modal window above it but its own
    };
    ModaisDoPrograma() { install(this); }
    ~ModaisDoPrograma() override { install(nullptr); }

    QHash<QString, std::function<void(QDialog&)>> passos;
    QList<Aberta> abertas;

    int run(QDialog& janela) override {
        Aberta a{janela.objectName(),
                 qobject_cast<QMdiSubWindow*>(janela.parentWidget()) != nullptr, false};
        janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        a.livre = livreDeModal(&janela);
        abertas << a;
        if (const auto passo = passos.value(janela.objectName()))
            passo(janela);
        janela.hide();
        return QDialog::Rejected;
    }
};

}  // namespace

class TestPrograma : public QObject {
    Q_OBJECT

    QTemporaryDir pasta_;
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> modais_;
    std::unique_ptr<TfrmModPrincPas> principal_;

    // The titles the "Janela" menu lists below its arrangements, as the operator opens it.
    QStringList listaJanelas() {
        emit principal_->mnJanela->aboutToShow();
        QStringList titulos;
        for (QAction* a : principal_->mnJanela->actions())
            if (a->property("janela").isValid())
                titulos << a->text().section(QLatin1Char(' '), 1);
        return titulos;
    }
    QStringList titulosVivos() {
        QStringList titulos;
        for (QWidget* w : kdv::forms::MdiHost::current()->windows())
            titulos << w->windowTitle();
        return titulos;
    }

    // The trip-authorization consult with the demo's trips of ALIMENTOS BOA MESA, through its
    // own controls; trip `viagem` chosen in the list.
    QWidget* consultaComViagem(int viagem) {
        principal_->actConsAutEmb->trigger();
        QWidget* consulta =
            kdv::forms::MdiHost::current()->findByName(QStringLiteral("frmConsAutEmb"));
        if (!consulta)
            return nullptr;
        QTest::mouseClick(filho<QPushButton>(consulta, "btnClientes"), Qt::LeftButton);
        auto* clientes = filho<QComboBox>(consulta, "cmbCli");
        clientes->setCurrentIndex(clientes->findText(QStringLiteral("ALIMENTOS BOA MESA S.A.")));
        emit clientes->activated(clientes->currentIndex());
        for (const auto& [nome, texto] :
             {std::pair{"dfDataIni", "01012020000000"}, std::pair{"dfDataFim", "31122030235959"}}) {
            auto* data = filho<QLineEdit>(consulta, nome);
            if (!recebeTeclado(data, QString::fromLatin1(texto)) &&
                data->text().remove(QRegularExpression(QStringLiteral("\\D"))) !=
                    QLatin1String(texto))
                qWarning("período não digitado: %s", qPrintable(data->displayText()));
        }
        QTest::mouseClick(filho<QPushButton>(consulta, "pbPesquisa"), Qt::LeftButton);
        auto* lista = filho<kdv::controls::DBGrid>(consulta, "grCons");
        kdv::data::DataSet* viagens = lista->dataSet();
        if (!viagens->locate({QStringLiteral("cdViag")}, {viagem}))
            return nullptr;
        return consulta;
    }

    // Another program takes the keyboard, and gives it back: what the window system tells the
    // program.
    static void paraOFundo() {
        QApplication::setActiveWindow(nullptr);
        QEvent fora(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &fora);
        QCoreApplication::processEvents();
    }
    void deVolta() {
        QApplication::setActiveWindow(principal_.get());
        QEvent volta(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &volta);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(
                     pasta_.path(), pasta_.filePath(QStringLiteral("Korvid.INI")), &erro),
                 qPrintable(erro));
        kdv::AppIdentity::instance().setProgramDir(pasta_.path());
        const QString conexao =
            kdv::db::ConnectionData::embedded(QDir(pasta_.path()).filePath(kdv::demo::kPastaDados),
                                              kdv::demo::kBancoDemo + QStringLiteral(".db"))
                .toString();
        for (const QString& n : kdv::test::FreshDatabase::programConnections())
            kdv::db::Connection::named(n).setConnectionString(conexao);
        kdv::db::registerEmbeddedProcedures();
        kdv::app::registraJanelasSubsistemas();
        kdv::controls::installMaskedEditCaret(*qApp);
    }

    void init() {
        caixas_ = std::make_unique<kdv::test::ScriptedMessages>();
        modais_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        // the installation's settings, as the start-up reads them, then the demo operator
        const auto ini =
            kdv::data::SettingsFile::load(pasta_.filePath(QStringLiteral("Korvid.INI")));
        for (const QString& linha : ini.values().lines())
            kdv::Parametros().setValue(linha.section(u'=', 0, 0), linha.section(u'=', 1));
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("1"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("DEMO"));
        kdv::Parametros().setValue(QStringLiteral("nrVersao"), QStringLiteral("1.0.0"));
        principal_ = std::make_unique<TfrmModPrincPas>();
        principal_->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
    }

    void cleanup() {
        // The frame closes without its question; its children go with it.
        principal_.reset();
        modais_.reset();
        caixas_.reset();
    }

    // The route viewer is modal over the consult; its positions window is a window of its own
    // above it that takes the mouse and the keyboard, and it goes with the viewer. Afterwards
    // the frame's list holds the consult alone and opening it does not crash.
    void posicoesDoVisualizador() {
        QWidget* consulta = consultaComViagem(606);
        QVERIFY(consulta);
        QPointer<QWidget> posicoes;
        int referencias = -1;
        bool achouPosicoes = false, posicoesLivre = false, posicoesNoQuadro = true, noTopo = false;
        modais_->expect([&](QDialog& visualizador) {
            visualizador.setWindowModality(Qt::ApplicationModal);
            visualizador.show();
            if (!QTest::qWaitForWindowExposed(&visualizador))
                qWarning("o visualizador não apareceu");
            // the route page loaded, the viewer holds its trip
            // (a page that never loads shows in the checks below)
            (void)QTest::qWaitFor(
                [&] { return !filho(&visualizador, "pnlCarregando")->isVisible(); }, 20000);
            cliqueNaJanela(filho<QAbstractButton>(&visualizador, "bbtRefPos"));
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String("frmMonitLand"))
                    posicoes = w;
            if (!posicoes)
                return 0;
            achouPosicoes = true;
            posicoesNoQuadro = qobject_cast<QMdiSubWindow*>(posicoes->parentWidget()) != nullptr;
            noTopo = posicoes->isWindow() && posicoes->windowFlags() & Qt::WindowStaysOnTopHint;
            posicoesLivre =
                livreDeModal(posicoes) &&
                recebeTeclado(filho<QLineEdit>(posicoes, "dfDistancia"), QStringLiteral("50"));
            cliqueNaJanela(filho<QAbstractButton>(posicoes, "pbPesq"));
            if (auto* lugares =
                    posicoes->findChild<QAbstractItemView*>(QStringLiteral("grdRefPos")))
                referencias = lugares->model()->rowCount();
            cliqueNaJanela(filho<QAbstractButton>(&visualizador, "bbtRetornar"));
            return int(QDialog::Rejected);
        });
        auto* rota = filho<QPushButton>(consulta, "bbVisualRotas");
        QVERIFY(rota->isEnabled());
        QTest::mouseClick(rota, Qt::LeftButton);
        QVERIFY2(modais_->ran().size() == 1,
                 qPrintable(caixas_->texts().join(u'|') + modais_->unexpected().join(u'|')));
        QVERIFY2(achouPosicoes, qPrintable(caixas_->texts().join(u'|')));
        QVERIFY2(!posicoesNoQuadro, "as posições abriram dentro do quadro, sob o visualizador");
        QVERIFY(noTopo);
        QVERIFY2(posicoesLivre, "as posições não recebem o teclado");
        QVERIFY(referencias != 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(!posicoes, "as posições ficaram depois do visualizador");
        QCOMPARE(listaJanelas(), QStringList{QStringLiteral("Consulta Alteração de Embarque")});
        QVERIFY(caixas_->unexpected().isEmpty());
    }

    // The trip details are modal over the consult; its customer support points ("Pt.Apoio") are
    // a modal window of their own above them, never a child of the frame behind them.
    void pontosDeApoioDaConsultaDeViagem() {
        QWidget* consulta = consultaComViagem(606);
        QVERIFY(consulta);
        bool apoioNoQuadro = true, apoioLivre = false;
        QStringList quadroDuranteApoio;
        modais_->expect([&](QDialog& detalhes) {
            detalhes.setWindowModality(Qt::ApplicationModal);
            detalhes.show();
            cliqueNaJanela(filho<QAbstractButton>(&detalhes, "pbPtoApoio"));
            detalhes.hide();
            return int(QDialog::Rejected);
        });
        modais_->expect([&](QDialog& apoio) {
            apoioNoQuadro = qobject_cast<QMdiSubWindow*>(apoio.parentWidget()) != nullptr;
            apoio.setWindowModality(Qt::ApplicationModal);
            apoio.show();
            if (!QTest::qWaitForWindowExposed(&apoio))
                qWarning("os pontos de apoio não apareceram");
            quadroDuranteApoio = titulosVivos();
            auto* filtro = apoio.findChild<QLineEdit*>();
            apoioLivre =
                livreDeModal(&apoio) && (!filtro || !filtro->isEnabled() ||
                                         recebeTeclado(filtro, QStringLiteral("22333444000181")));
            apoio.hide();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(filho<QPushButton>(consulta, "pbDetViag"), Qt::LeftButton);
        QCOMPARE(modais_->ran(), (QStringList{QStringLiteral("frmViagConsulta"),
                                              QStringLiteral("frmPApoioCliente")}));
        QVERIFY2(!apoioNoQuadro, "os pontos de apoio abriram dentro do quadro");
        QVERIFY(apoioLivre);
        QCOMPARE(quadroDuranteApoio, QStringList{QStringLiteral("Consulta Alteração de Embarque")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(listaJanelas(), QStringList{QStringLiteral("Consulta Alteração de Embarque")});
    }

    // Every button of the route viewer's bar: what it opens comes modal over the viewer as a
    // window of its own, and nothing opens inside the frame while the viewer is up.
    void barraDoVisualizador_data() {
        QTest::addColumn<QString>("botao");
        for (const char* b :
             {"bbtDetalhesViag", "bbtNConfViag", "bbtAltRota", "bbtPPM", "bbtAnotacao",
              "bbtVisPlanoConting", "bbtAlerta", "bbtCmdVeic", "bbtSup", "bbtBaixaDoc",
              "bbtConsVeiculo", "bbtConsCarreta", "bbtConsCarreta2", "bbtConsMotorista"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void barraDoVisualizador() {
        QFETCH(QString, botao);
        QWidget* consulta = consultaComViagem(606);
        QVERIFY(consulta);
        modais_.reset();
        ModaisDoPrograma modais;
        caixas_->answerAllWithDefault(true);
        QStringList quadroDurante;
        modais.passos.insert(QStringLiteral("FrmVisualRotasNew"), [&](QDialog& visualizador) {
            // (a page that never loads shows in the checks below)
            (void)QTest::qWaitFor(
                [&] { return !filho(&visualizador, "pnlCarregando")->isVisible(); }, 20000);
            cliqueNaJanela(filho<QAbstractButton>(&visualizador, qPrintable(botao)));
            quadroDurante = titulosVivos();
            // what opened without waiting takes input too
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<Form*>(w) && w != &visualizador &&
                    !livreDeModal(w))
                    quadroDurante << QStringLiteral("bloqueada: ") + w->objectName();
        });
        QTest::mouseClick(filho<QPushButton>(consulta, "bbVisualRotas"), Qt::LeftButton);
        QVERIFY(!modais.abertas.isEmpty());
        QCOMPARE(modais.abertas.first().nome, QStringLiteral("FrmVisualRotasNew"));
        for (const auto& a : modais.abertas) {
            QVERIFY2(!a.noQuadro, qPrintable(a.nome));
            QVERIFY2(a.livre, qPrintable(a.nome));
        }
        QCOMPARE(quadroDurante, QStringList{QStringLiteral("Consulta Alteração de Embarque")});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(listaJanelas(), titulosVivos());
    }

    // The tool bar's windows come up maximised; both tile items of the "Janela" menu, chosen
    // with the mouse, arrange them all the same, also when the program was in the background
    // as the operator reached for the menu, or goes there and back after it (the frame's child
    // is activated again, it is no other window's turn). The consult still maximises itself
    // when the operator turns to it.
    void ladoALadoDeMaximizadas_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("colunas");
        QTest::addColumn<bool>("foraAntes");
        QTest::newRow("vertical, away after") << "mnLadoLadoVertical" << true << false;
        QTest::newRow("vertical, away before") << "mnLadoLadoVertical" << true << true;
        QTest::newRow("horizontal, away after") << "mnLadoLadoHorizontal" << false << false;
        QTest::newRow("horizontal, away before") << "mnLadoLadoHorizontal" << false << true;
    }
    void ladoALadoDeMaximizadas() {
        QFETCH(QString, item);
        QFETCH(bool, colunas);
        QFETCH(bool, foraAntes);
        QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
        principal_->actConsAutEmb->trigger();
        principal_->actCadPF->trigger();
        principal_->actCadVeic->trigger();
        QMdiArea* area = kdv::forms::MdiHost::current()->area();
        const auto subs = area->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 3);
        QTRY_VERIFY(subs.last()->isMaximized() && area->activeSubWindow() == subs.last());
        if (foraAntes)
            paraOFundo();
        // the menu and its item clicked through the window system
        QMenuBar* barra = principal_->menuBar();
        QTest::mouseClick(
            principal_->windowHandle(), Qt::LeftButton, {},
            barra->mapTo(principal_.get(),
                         barra->actionGeometry(principal_->mnJanela->menuAction()).center()));
        QVERIFY(QTest::qWaitForWindowExposed(principal_->mnJanela));
        QAction* acao = principal_->findChild<QAction*>(item);
        QVERIFY(acao);
        QTest::mouseClick(principal_->mnJanela->windowHandle(), Qt::LeftButton, {},
                          principal_->mnJanela->actionGeometry(acao).center());
        QTRY_VERIFY(!principal_->mnJanela->isVisible());
        if (!foraAntes)
            paraOFundo();
        deVolta();

        const QRect r = area->viewport()->rect();
        int soma = 0;
        for (int i = 0; i < subs.size(); ++i) {
            const QRect g = subs[i]->geometry();
            QVERIFY2(!subs[i]->isMaximized(), qPrintable(subs[i]->widget()->objectName()));
            if (colunas) {
                QCOMPARE(g.top(), r.top());
                QCOMPARE(g.height(), r.height());
                QCOMPARE(g.left(), i ? subs[i - 1]->geometry().right() + 1 : r.left());
                soma += g.width();
            } else {
                QCOMPARE(g.left(), r.left());
                QCOMPARE(g.width(), r.width());
                QCOMPARE(g.top(), i ? subs[i - 1]->geometry().bottom() + 1 : r.top());
                soma += g.height();
            }
        }
        QCOMPARE(soma, colunas ? r.width() : r.height());

        kdv::forms::MdiHost::current()->bringToFront(subs.first()->widget());
        QTRY_VERIFY(subs.first()->isMaximized());
    }

    // Windows of the frame from the tool bar and the menus take the keyboard; closing an owner
    // takes what it owns off the list, in any order, and the list never names a gone window.
    void janelasDoQuadroEDonos() {
        principal_->actCadPF->trigger();
        principal_->actCadVeic->trigger();
        principal_->mnVeiculo->trigger();
        QWidget* consulta = consultaComViagem(606);
        QVERIFY(consulta);
        // the first driver's person register, opened from the consult
        QTest::mouseClick(filho<QPushButton>(consulta, "btnMot1"), Qt::LeftButton);
        const QList<QWidget*> abertas = kdv::forms::MdiHost::current()->windows();
        QCOMPARE(abertas.size(), 5);
        for (QWidget* w : abertas) {
            kdv::forms::MdiHost::current()->bringToFront(w);
            QVERIFY2(livreDeModal(w), qPrintable(w->objectName()));
            auto* caixa = w->findChild<QLineEdit*>();
            QVERIFY2(!caixa || !caixa->isEnabled() || !caixa->isVisible() || caixa->isReadOnly() ||
                         livreDeModal(caixa),
                     qPrintable(w->objectName()));
        }
        QCOMPARE(listaJanelas(), titulosVivos());
        // the consult goes: what it owns goes with it, the rest stays
        QVERIFY(qobject_cast<Form*>(consulta)->closeForm());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(listaJanelas(), titulosVivos());
        QVERIFY(!titulosVivos().contains(QStringLiteral("Consulta Alteração de Embarque")));
        // the others closed one by one, the last opened first
        while (!kdv::forms::MdiHost::current()->windows().isEmpty()) {
            auto* ultima = qobject_cast<Form*>(kdv::forms::MdiHost::current()->windows().last());
            QVERIFY(ultima);
            caixas_->answerAllWithDefault(true);
            ultima->closeForm();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(listaJanelas(), titulosVivos());
        }
        QVERIFY(listaJanelas().isEmpty());
    }
};

KDV_WEBENGINE_TEST_MAIN(TestPrograma)
#include "tst_programa.moc"
