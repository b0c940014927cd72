// The demo as an operator meets it: DEMO logs in through the login window on a fresh demo
// installation, the main window loads the rights of this module from the database, F1 opens the
// trip-authorization consult and the route viewer of trip 606. The actions guarded by codes of
// the monitoring module ("300...") stay off although the demo group holds those codes.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/MPrincPas.h"
#include "app/RegistraJanelasSubsistemas.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/login/ULoginM1.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/MdiHost.h"
#include "tests/core/login/LoginInstallation.h"
#include "tests/support/WebEngineTestMain.h"
#include "trips/UConsViag.h"
#include "trips/UMonitLandMark.h"

using kdv::test::LoginInstallation;
using kdv::ui::MsgButton;

namespace {

const QString kMonitorados =
    QStringLiteral("A partir deste momento todos os seus acessos estarão sendo monitorados.");

template <class T = QAbstractButton>
T* filho(QWidget* janela, const char* nome) {
    T* w = janela->findChild<T*>(QLatin1String(nome));
    if (!w)
        qWarning("%s has no %s", janela->metaObject()->className(), nome);
    return w;
}

// The codes of DEMO's group in the database that begin with the prefix, in code order.
QStringList direitosDoGrupo(const QString& prefixo) {
    const kdv::db::ExecResult r =
        kdv::db::Connection::named(QStringLiteral("db"))
            .execute(QStringLiteral(
                         "SELECT a.CDAPL FROM APLGRUPO a INNER JOIN OP o ON o.CDGRUPO = a.CDGRUPO "
                         "WHERE o.DSNOMEACESSO = 'DEMO' AND LEFT(a.CDAPL, 3) = :p"),
                     {{QStringLiteral("p"), prefixo}});
    QStringList codigos;
    for (const QVariantList& linha : r.resultSets.value(0).rows)
        codigos << linha.value(0).toString();
    codigos.sort();
    return codigos;
}

}  // namespace

class TestDemoDireitos : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;

private slots:
    void initTestCase() {
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void demoOperatorFromLoginToRouteViewer() {
        LoginInstallation f;
        kdv::app::registraJanelasSubsistemas();
        kdv::ListaDireitosAcesso().clear();

        // the login window as the program shows it: domain, name and password typed
        TfrmLogin* login = f.openLogin();
        QVERIFY(login);
        login->cmbDominios->setFocus();
        QTest::keyClicks(login->cmbDominios, QStringLiteral("DEMONSTRAÇÃO"));
        QCOMPARE(login->cmbDominios->currentText(), QStringLiteral("DEMONSTRAÇÃO"));
        f.messages.answer(MsgButton::Ok, kMonitorados);
        LoginInstallation::logIn(login, QStringLiteral("DEMO"), QStringLiteral("DEMO@123"));
        QVERIFY(login->LoginEfetuado);
        QCOMPARE(kdv::Parametros().value(QStringLiteral("CODUSR")), QStringLiteral("1"));

        // the main window keeps only this module's rights of what the group holds
        auto principal = std::make_unique<TfrmModPrincPas>();
        principal->show();
        const QStringList modulo = direitosDoGrupo(QStringLiteral("200"));
        const QStringList monitoramento = direitosDoGrupo(QStringLiteral("300"));
        QVERIFY(modulo.contains(QStringLiteral("200004001")));
        for (const char* c :
             {"300004001", "300013003", "300013004", "300013011", "300014001", "300014002"})
            QVERIFY2(monitoramento.contains(QLatin1String(c)), c);
        QStringList carregados = kdv::ListaDireitosAcesso();
        carregados.sort();
        QCOMPARE(carregados, modulo);

        // F1: the consult, searched by the horse plate of monitoring 2001
        QVERIFY(QTest::qWaitForWindowActive(principal.get()));
        QCOMPARE(principal->actConsAutEmb->shortcut(), QKeySequence(Qt::Key_F1));
        QTest::keyClick(principal->windowHandle(), Qt::Key_F1);
        auto* consulta = kdv::forms::MdiHost::current()->findLast<TfrmConsAutEmb>();
        QVERIFY(consulta);
        QTest::keyClicks(consulta->dfCavalo, QStringLiteral("ABC1D23"));
        consulta->pbPesquisa->click();
        QVERIFY(consulta->QueryCons->isActive());
        QVERIFY(consulta->QueryCons->locate({QStringLiteral("cdViag")}, {606}));

        // finishing trip 606 far from its destination is refused without the monitoring right
        const QRegularExpression longe(
            QStringLiteral("^O veículo está há [0-9.]+,[0-9]km \\(\\+ de 20km\\) cidade de "
                           "DESTINO\\. Viagem não pode ser finalizada!$"));
        f.messages.answer(MsgButton::Ok);
        f.runner.expect([&](QDialog& d) {
            auto* confirma = filho(&d, "pbConfirma");
            return confirma && !confirma->isEnabled() ? 0 : -1;
        });
        consulta->pbEncViag->click();
        QCOMPARE(f.runner.unexpected(), QStringList());
        QVERIFY2(longe.match(f.messages.shown().last().text).hasMatch(),
                 qPrintable(f.messages.shown().last().text));

        // the route viewer of trip 606 and the windows of its toolbar
        QStringList vistos;
        f.runner.expect([&](QDialog& viewer) {
            vistos << viewer.metaObject()->className();
            // positions: the vehicle 0.424 km from CAMPINAS, its exports hidden
            filho(&viewer, "bbtRefPos")->click();
            TfrmMonitLand* pos = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* p = qobject_cast<TfrmMonitLand*>(w))
                    pos = p;
            if (!pos)
                return -1;
            pos->ckCidade->setChecked(true);
            pos->pbPesq->click();
            vistos << pos->grdRefPos->cell(1, 1);
            vistos << QStringLiteral("Posições %1, Referênc. %2")
                          .arg(!pos->btnExportPosicoes->isHidden())
                          .arg(!pos->btnExportReferencias->isHidden());
            // position rate, supervisor and the alerts of the monitoring under way: their
            // confirmations, new non-conformity and new action stay off
            const auto abre = [&](const char* botao, QList<const char*> controles) {
                f.runner.expect([&vistos, controles](QDialog& d) {
                    QString estado = QString::fromLatin1(d.metaObject()->className());
                    for (const char* c : controles)
                        estado += QStringLiteral(" %1=%2")
                                      .arg(QLatin1String(c))
                                      .arg(filho(&d, c)->isEnabled());
                    vistos << estado;
                    return 0;
                });
                filho(&viewer, botao)->click();
            };
            abre("bbtPPM", {"bbtPedePosicao", "bbtConfirma"});
            abre("bbtSup", {"btnLeituraBaixa", "bbtConfirma"});
            abre("bbtAlerta", {"pbMaisNConf", "pbMaisAcao"});
            return 0;
        });
        consulta->bbVisualRotas->click();
        QCOMPARE(f.runner.unexpected(), QStringList());
        QCOMPARE(vistos, (QStringList{"TFrmVisualRotasNew", "0,424 Km da Cidade CAMPINAS/SP (L)",
                                      "Posições 0, Referênc. 0",
                                      "TfrmMonitPPM bbtPedePosicao=0 bbtConfirma=0",
                                      "TfrmMonitAnotSuper btnLeituraBaixa=0 bbtConfirma=0",
                                      "TfrmAlerta pbMaisNConf=0 pbMaisAcao=0"}));

        // starting trip 602 of the same monitoring, from CAMPINAS: the vehicle is there, so
        // nothing is asked about the distance; the database refuses the start, 606 being under way
        QVERIFY(consulta->QueryCons->locate({QStringLiteral("cdViag")}, {602}));
        const int caixas = f.messages.shown().size();
        f.messages.answer(MsgButton::Ok);
        f.runner.expect([](QDialog& inicio) {
            auto* confirma = filho(&inicio, "pbConfirma");
            auto* data = filho<QLineEdit>(&inicio, "dfDataIni");
            if (!confirma || !data)
                return -1;
            // after the trip's inclusion, which the demo dated to the millisecond a moment ago
            data->setText(QDateTime::currentDateTime().addSecs(120).toString(
                QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            confirma->click();
            return inicio.result();
        });
        consulta->pbIniViag->click();
        QCOMPARE(f.runner.unexpected(), QStringList());
        QCOMPARE(f.messages.unexpected(), QStringList());
        QCOMPARE(f.messages.shown().size(), caixas + 1);
        QVERIFY2(f.messages.shown().last().text.startsWith(QStringLiteral(
                     "Já existe uma viagem com situação \"Em Andamento\", vinculada ")),
                 qPrintable(f.messages.shown().last().text));

        f.messages.answerAllWithDefault(true);  // the main window asks before closing
        principal.reset();
    }
};

KDV_WEBENGINE_TEST_MAIN(TestDemoDireitos)
#include "tst_demo_direitos.moc"
