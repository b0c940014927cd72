// Saving a contingency rule: the checks of "&Salvar", the post's own checks and key, the writes
// in one transaction (row, tracking notice, list steps), new rule and delete, the running window
// and the forbidden-commands dialog. Offscreen, on the embedded engine, with scripted boxes and
// dialogs and the program clock held by the test.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include "contingency/PassosGravacao.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCMDNaoPermRegra.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadContingNewAvisoTpRastr.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
namespace OG = kdv::contingency::OrdemGravacao;

namespace {

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QDateTime hora(int h, int m) {
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

using Valores = QList<QPair<QString, QVariant>>;

const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");

}  // namespace

class TestSalva : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> modais_;
    std::unique_ptr<kdv::base::ManualClock> relogio_;
    std::unique_ptr<QMdiArea> area_;

    void exec(const QString& sql) const { db_->exec(sql); }
    QVariant valor(const QString& sql) const { return db_->value(sql); }

    TfrmCadContingencia* abre(int cdCli) {
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        kdv::forms::setWindowField(f, "CdCliente", cdCli);
        kdv::forms::setWindowField(f, "CodModulo", 20);
        kdv::forms::callInicializa(f);
        settle();
        return qobject_cast<TfrmCadContingencia*>(f);
    }

    static void define(TfrmCadContingencia* w, const Valores& valores) {
        if (!w->editando())
            w->QueryPri->edit();
        for (const auto& [campo, v] : valores)
            w->QueryPri->fieldByName(campo).setValue(v);
        w->HabilitaAbasServicos();  // as ticking a service does
        settle();
    }

    // A new rule with its name and band, on the date the combo shows.
    static void novaRegra(TfrmCadContingencia* w, const QString& nome, const Valores& mais = {}) {
        w->pbNovoClick();
        Valores v{{QStringLiteral("dsNomeRegra"), nome},
                  {QStringLiteral("vlIni"), 0},
                  {QStringLiteral("vlFim"), 500}};
        define(w, v + mais);
    }

    static void produtos(TfrmCadContingencia* w, const QList<QPair<QString, int>>& lista) {
        w->sgDst->setRows(int(lista.size()) + 1);
        for (int i = 0; i < lista.size(); ++i) {
            w->sgDst->setCell(0, i + 1, lista[i].first);
            w->sgDst->setCell(1, i + 1, QString::number(lista[i].second));
        }
    }

    void confereCaixas() {
        QCOMPARE(caixas_->unexpected(), QStringList());
        QCOMPARE(caixas_->pending(), 0);
        QCOMPARE(modais_->unexpected(), QStringList());
    }

private slots:
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        relogio_ = std::make_unique<kdv::base::ManualClock>(
            QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        kdv::lib::setPausaBuscaID([](int) {});
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPER"));
        kdv::Parametros().setValue(QStringLiteral("NOMEOP"), QStringLiteral("JOSÉ <ADM>"));
        kdv::Parametros().setValue(QStringLiteral("EmailRemetenteRegra"),
                                   QStringLiteral("regras@kdv.invalid"));
        QStringList direitos;
        for (int i = 1; i <= 32; ++i)
            direitos << QStringLiteral("200004%1").arg(i, 3, 10, QLatin1Char('0'));
        kdv::ListaDireitosAcesso() = direitos;
        kdv::contingency::registraJanelas();
        caixas_ = std::make_unique<kdv::test::ScriptedMessages>();
        modais_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1200, 900);
        area_->show();
        QApplication::setActiveWindow(area_.get());
        kdv::forms::MdiHost::attach(area_.get());

        exec(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                            "VALUES (101, 'J', '11222333000181', 'BOA <MESA>'), (102, 'J', "
                            "'22333444000190', 'HORIZONTE')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao, dtRodarIniCli, "
                            "dtRodarFimCli) VALUES (101, 1, '1899-12-30 08:00:00.000', "
                            "'1899-12-30 18:00:00.000'), (102, 1, NULL, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO TipoRastreamento (cdTipoRastreamento, dsTpRastreamento, flativo, "
            "flComunicaRegra, dsEmailComunicaRegra) VALUES (1, 'COM ESCOLTA', 1, 1, "
            "' rastreio@kdv.invalid '), (2, 'SIMPLES', 1, 0, 'nao@kdv.invalid')"));
        exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                            "dsNomeRegra, flSituacao, vlIni, vlFim, CdOp) VALUES (11, 101, "
                            "'2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, 3), (12, 101, "
                            "'2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3)"));
    }

    void cleanup() {
        kdv::contingency::removePassoGravacao(QStringLiteral("teste"));
        area_.reset();
        settle();
        modais_.reset();
        caixas_.reset();
        relogio_.reset();
        db_.reset();
        inst_.reset();
    }

    // Each check of "&Salvar": the first failing one shows its box, shows its tab and focuses its
    // control; nothing is written and the save mode is back to idle. Accepted values are saved.
    void checagens_data() {
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("texto");  // empty: accepted
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("foco");
        const QString atencao = QStringLiteral("Atenção!");
        const QString aviso = QStringLiteral("Aviso");
        const QString duracao =
            QStringLiteral("Valor inválido para duração da AE (Valor deve estar entre 1 e 60 "
                           "dias)!");
        const QString tolerancia = QStringLiteral(
            "Valor inválido para Tolerância para emissão do alerta de posição em atraso (Valor "
            "estar entre 0 e 15 minutos)!");
        const QString ppm = QStringLiteral("Valor PPM fora do intervalo permitdo!");
        const Valores rastr{{QStringLiteral("flRastr"), 1},
                            {QStringLiteral("cdTipoRastreamento"), 2}};
        QTest::newRow("nome vazio") << Valores{{QStringLiteral("dsNomeRegra"), QString()}}
                                    << QStringLiteral("Favor informar o nome da regra.")
                                    << atencao << QString() << QStringLiteral("edtDsNomeRegra");
        QTest::newRow("valor final vazio")
            << Valores{{QStringLiteral("vlFim"), QVariant()}}
            << QStringLiteral("Favor informar o valor final.") << atencao << QString()
            << QStringLiteral("cxDBMaskEdit2");
        QTest::newRow("duração 61") << Valores{{QStringLiteral("vlDuracaoAe"), 61}} << duracao
                                    << aviso << QStringLiteral("tsParametros")
                                    << QStringLiteral("edtVlDuracaoAe");
        QTest::newRow("duração 0") << Valores{{QStringLiteral("vlDuracaoAe"), 0}} << duracao
                                   << aviso << QStringLiteral("tsParametros")
                                   << QStringLiteral("edtVlDuracaoAe");
        QTest::newRow("duração 60") << Valores{{QStringLiteral("vlDuracaoAe"), 60}} << QString()
                                    << QString() << QString() << QString();
        // On a tab not shown, the field cannot take the focus.
        QTest::newRow("tolerância 16")
            << Valores{{QStringLiteral("vlToleranciaAtraso"), 16}} << tolerancia << aviso
            << QString() << QString();
        QTest::newRow("tolerância 15") << Valores{{QStringLiteral("vlToleranciaAtraso"), 15}}
                                       << QString() << QString() << QString() << QString();
        QTest::newRow("tolerância 0") << Valores{{QStringLiteral("vlToleranciaAtraso"), 0}}
                                      << QString() << QString() << QString() << QString();
        QTest::newRow("tolerância vazia")
            << Valores{{QStringLiteral("vlToleranciaAtraso"), QVariant()}} << QString()
            << QString() << QString() << QString();
        QTest::newRow("taxa 0") << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 0}}
                                << ppm << atencao << QStringLiteral("tsRastreamento")
                                << QStringLiteral("edtIntervMonitBloq");
        QTest::newRow("taxa 32767")
            << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 32767}} << QString()
            << QString() << QString() << QString();
        QTest::newRow("permanência 0")
            << Valores{{QStringLiteral("vlTempoMaxPermanencia"), 0}}
            << QStringLiteral("O campo \"Tempo máximo de permanência permitido\" não pode ser "
                              "preenchido com o valor 0 (zero).")
            << QStringLiteral("Atenção") << QString() << QString();
        QTest::newRow("inteligência sem validação")
            << Valores{{QStringLiteral("flExigeVeicPossuiIE"), 1},
                       {QStringLiteral("flBloqueiaVeicPossuiIE"), QVariant()}}
            << QStringLiteral("Obrigatório informar o tipo de validação da tecnologia "
                              "embarcada, OnixSat.")
            << QStringLiteral("Alerta") << QString() << QString();
    }
    void checagens() {
        QFETCH(Valores, valores);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(QString, aba);
        QFETCH(QString, foco);
        auto* w = abre(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        define(w, valores + Valores{{QStringLiteral("vlIni"), 5}});
        w->pg->setCurrentIndex(0);
        if (texto.isEmpty())
            caixas_->answer(MsgButton::Yes, kAlteracao);
        else
            caixas_->answer(MsgButton::Ok, texto);
        w->pbSalvaClick();
        QCOMPARE(w->ModoSalvar, ModoSalvarRegra::Ocioso);
        confereCaixas();
        if (texto.isEmpty()) {
            QVERIFY(w->RegraSalva);
            QCOMPARE(valor(QStringLiteral("SELECT vlIni FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                          "11")).toString(),
                     QStringLiteral("5"));
            // An empty tolerance is stored as 0.
            int tolerancia = 0;
            for (const auto& [campo, v] : valores)
                if (campo == QLatin1String("vlToleranciaAtraso"))
                    tolerancia = v.toInt();
            QCOMPARE(valor(QStringLiteral("SELECT vlToleranciaAtraso FROM GerRiscoCli WHERE "
                                          "cdGerRiscoCli = 11")),
                     QVariant(tolerancia));
            return;
        }
        QCOMPARE(caixas_->shown().last().caption, legenda);
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
        QVERIFY(w->editando());
        QCOMPARE(valor(QStringLiteral("SELECT vlIni FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
                     .toString(),
                 QStringLiteral("0"));
        if (!aba.isEmpty())
            QCOMPARE(w->pg->currentWidget(), w->conteudoAba(aba)->parentWidget());
        if (!foco.isEmpty()) {
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        }
    }
};

QTEST_MAIN(TestSalva)
#include "tst_salva.moc"
