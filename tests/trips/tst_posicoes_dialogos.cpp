// The boxes and dialogs of the positions window belong to it: opened from the route viewer the
// window stays above the others, and each box or dialog it opens must stand above it and take
// the keyboard and the mouse ("Exp.Alvos": the question, the save dialog, the closing notice).
// Run on a real display with the program's own boxes and dialogs: what is checked is what the
// window system is told (transient parent, stacking order) and where the input goes.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/forms/Forms.h"
#include "tests/trips/FakeBrowser.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UMonitLandMark.h"
#include "trips/uViagem.h"
#include "trips/uVisualRotasNew.h"

using namespace kdv;

namespace kdv::trips {
void registraJanelas();
}

namespace {

const QDateTime kAgora(QDate(2026, 5, 10), QTime(12, 0));

// The X window ids of the top-level windows, from the bottom of the stack up.
QList<quint64> pilhaX() {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!xwininfo.waitForFinished(5000))
        return {};
    QList<quint64> ids;
    static const QRegularExpression linha(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
    for (const QString& l : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = linha.match(l);
        if (m.hasMatch())  // listed from the top of the stack down
            ids.prepend(m.captured(1).toULongLong(nullptr, 16));
    }
    return ids;
}

// The window the window system is told a window belongs to (WM_TRANSIENT_FOR), 0 for none.
quint64 donoX(const QWidget* janela) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(janela->winId()),
                                          QStringLiteral("WM_TRANSIENT_FOR")});
    if (!xprop.waitForFinished(5000))
        return 0;
    static const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-f]+)"));
    const QRegularExpressionMatch m =
        id.match(QString::fromLocal8Bit(xprop.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// What was found of one box or dialog while it was up.
struct Visto {
    QString titulo;
    bool donoQt = false;      // its transient parent is the positions window
    bool donoNoX = false;     // and so the window system is told
    bool acima = false;       // above the positions window in the stacking order
    bool ficaNoTopo = false;  // kept above the other windows, as its owner is
    bool entrada = false;     // the keyboard's window and the modal one
};

// Runs `acao` once a modal window is up that was not up before.
void quandoModal(QWidget* antes, std::function<void(QWidget*)> acao) {
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, antes, acao] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == antes || !w->isVisible() || !w->windowHandle() ||
            !w->windowHandle()->isExposed())
            return;
        espera->stop();
        espera->deleteLater();
        acao(w);
    });
    espera->start(20);
}

}  // namespace

class TestPosicoesDialogos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        for (const char* ferramenta : {"xprop", "xwininfo"})  // Debian's x11-utils
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(ferramenta)).isEmpty(),
                     ferramenta);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        trips::registraJanelas();
    }

    void exportDialogsStandAboveThePositionsWindow() {
        test::ViagensFixture f;
        base::ManualClock relogio{kAgora};
        test::FakeBrowsers browsers;
        f.viagem(5, {{"flSituacao", 1}});
        f.db.exec(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('TIPOPOS', 2, "
            "'GPRS-ONLINE')");
        for (int i = 0; i < 3; ++i)
            f.insere("monithistpos", {{"cdMonit", 9},
                                      {"dtPos", kAgora.addSecs(-600 * (i + 1))},
                                      {"vlLat", -23.0 - i * 0.01},
                                      {"vlLong", -47.0},
                                      {"flIgnicao", 1},
                                      {"vlVelocidade", 60},
                                      {"flTpPos", 2},
                                      {"dtIncl", kAgora.addSecs(-600 * (i + 1) + 30)}});
        ListaDireitosAcesso() = QStringList{"300014001", "300014002"};
        ui::installQtDialogs();  // the program's own boxes and dialogs, over the fixture's

        TViagem viagem;
        viagem.Monitoracao = 9;
        viagem.CodigoViagem = 5;
        viagem.CodigoCli = 101;
        viagem.CdCliViag = 101;
        viagem.NrPlacveic = QStringLiteral("AAA1111");
        viagem.CdEndRast = QStringLiteral("2100");
        viagem.VlUltPosLat = -23.0;
        viagem.VlUltPosLong = -47.0;
        viagem.url = QStringLiteral("http://rotas/rota?cdViag=5");
        // The viewer as the consult runs it: modal, over everything else.
        std::unique_ptr<TFrmVisualRotasNew> visualizador(
            forms::Forms::create<TFrmVisualRotasNew>(nullptr));
        visualizador->CarregaViagem(&viagem);
        visualizador->setWindowModality(Qt::ApplicationModal);
        visualizador->show();
        QVERIFY(QTest::qWaitForWindowExposed(visualizador.get()));
        QToolButton* posicoes = visualizador->botao("bbtRefPos");
        QTest::mouseClick(posicoes, Qt::LeftButton);
        QPointer<TfrmMonitLand> janela =
            qobject_cast<TfrmMonitLand*>(visualizador->janelaPosicoes());
        QVERIFY(janela);
        QVERIFY(janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        QTRY_VERIFY(janela->btnExportPosAlvos->isEnabled());

        QList<Visto> vistos;
        const auto confere = [&](QWidget* d) {
            Visto v;
            v.titulo = d->windowTitle();
            v.donoQt = d->windowHandle()->transientParent() == janela->windowHandle();
            v.donoNoX = donoX(d) == janela->winId();
            const QList<quint64> pilha = pilhaX();
            v.acima = pilha.indexOf(d->winId()) > pilha.indexOf(janela->winId()) &&
                      pilha.contains(janela->winId());
            v.ficaNoTopo = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // the window manager hands the focus over a moment after the dialog maps
            QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == d->windowHandle(); },
                            3000);
            v.entrada = QGuiApplication::focusWindow() == d->windowHandle() &&
                        QApplication::activeModalWidget() == d;
            vistos << v;
        };
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("CoordenadasPosicoes.txt"));
        // "Não há posições selecionadas...": Sim, with the mouse.
        quandoModal(nullptr, [&](QWidget* caixa) {
            confere(caixa);
            auto* box = qobject_cast<QMessageBox*>(caixa);
            QAbstractButton* sim = box ? box->button(QMessageBox::Yes) : nullptr;
            if (!sim) {
                caixa->close();
                return;
            }
            // the save dialog: a name typed, then Enter
            quandoModal(caixa, [&](QWidget* dialogo) {
                confere(dialogo);
                auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!nome) {
                    dialogo->close();
                    return;
                }
                // the closing notice: OK with the keyboard
                quandoModal(dialogo, [&](QWidget* aviso) {
                    confere(aviso);
                    QTest::keyClick(aviso->windowHandle(), Qt::Key_Return);
                });
                QTest::mouseDClick(nome, Qt::LeftButton);
                nome->selectAll();
                QTest::keyClicks(nome, arquivo);
                QTest::keyClick(nome, Qt::Key_Return);
            });
            QTest::mouseClick(sim, Qt::LeftButton);
        });
        QTest::mouseClick(janela->btnExportPosAlvos, Qt::LeftButton);
        QTRY_COMPARE(vistos.size(), 3);
        const QStringList titulos{"Confirmação", "Exportar coordenadas das posições",
                                  "Informação!"};
        for (int i = 0; i < vistos.size(); ++i) {
            const Visto& v = vistos[i];
            QCOMPARE(v.titulo, titulos[i]);
            QVERIFY2(v.donoQt, qPrintable(v.titulo));
            QVERIFY2(v.donoNoX, qPrintable(v.titulo));
            QVERIFY2(v.acima, qPrintable(v.titulo));
            QVERIFY2(v.ficaNoTopo, qPrintable(v.titulo));
            QVERIFY2(v.entrada, qPrintable(v.titulo));
        }
        // what was typed reached the dialog: the file is there
        QFile gerado(arquivo);
        QVERIFY(gerado.open(QIODevice::ReadOnly));
        QVERIFY(gerado.readAll().startsWith("var Coordenadas = ["));
        delete janela.data();
    }
};

QTEST_MAIN(TestPosicoesDialogos)
#include "tst_posicoes_dialogos.moc"
