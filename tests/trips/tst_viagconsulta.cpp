// The trip consultation window and its cancel-reason and operation-type dialogs, offscreen on the
// embedded engine.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UViagCons.h"
#include "trips/UViagConsLeitura.h"
#include "trips/UViagTpOper.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

const QStringList kTodos = {"300010001", "300010002", "300010003",
                            "300010004", "300010005", "300010006"};

// Rule 1 (risk rule of every trip unless said), company 211 of capacity 50.
void base(ViagensFixture& f) {
    f.db.exec("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, dtRodarFim) "
              "VALUES (1, 'REGRA UM', '1899-12-30 22:00:00.000', '1899-12-30 06:00:00.000')");
    f.db.exec("UPDATE EmpRastreamento SET vlInteligenciaEmb = 50 WHERE CdEmpRastrea = 211");
}

std::unique_ptr<TfrmViagConsulta> abre(int cdViag, int cdMonit = 0,
                                       const QStringList& direitos = kTodos) {
    ListaDireitosAcesso() = direitos;
    std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
    w->CdViag = cdViag;
    w->CdMonit = cdMonit;
    w->CodOperador = 7;
    w->CarregaViagem();
    return w;
}

bool visivel(const TfrmViagConsulta& w, QWidget* pagina) {
    return w.PCAutEmbarque->isTabVisible(w.PCAutEmbarque->indexOf(pagina));
}

QStringList linhasGrade(const controls::DBGrid* g) {
    QStringList r;
    const auto* m = g->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < m->columnCount(); ++j)
            c << m->index(i, j).data().toString();
        r << c.join(u'|');
    }
    return r;
}

}  // namespace

class TestViagConsulta : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ListaDireitosAcesso().clear(); }

    // Every trip of a monitoring, newest first, but the one without a rule; the two buttons
    // move among them.
    void tripsOfAMonitoring() {
        ViagensFixture f;
        base(f);
        for (int v : {4, 5, 6})
            f.viagem(v, {{"cdGerRiscoCli", v == 5 ? QVariant() : QVariant(1)}});
        f.db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 4), (9, 5), (9, 6)");
        auto w = abre(-2, 9);
        QCOMPARE(w->QueryViag->recordCount(), 2);
        QCOMPARE(w->campo("cdViag")->text(), QStringLiteral("6"));
        QVERIFY(!w->pbAnterior->isEnabled());
        QVERIFY(w->pbProximo->isEnabled());
        w->pbProximo->click();
        QCOMPARE(w->campo("cdViag")->text(), QStringLiteral("4"));
        QVERIFY(w->pbAnterior->isEnabled());
        QVERIFY(!w->pbProximo->isEnabled());
    }

    // The on-board capacity: company 37206's unit of level 44 and firmware 1.17 takes 1000.
    void capacity_data() {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("noVeiculo");
        QTest::addColumn<int>("esperado");
        QTest::newRow("1.17") << "44" << "1.17" << true << 1000;
        QTest::newRow("2.01") << "4400" << "2.01.3" << true << 1000;
        QTest::newRow("1.09") << "44" << "1.09" << true << 30;
        QTest::newRow("level 43") << "43" << "1.20" << true << 30;
        QTest::newRow("tracker not in VEICULO") << "44" << "1.17" << false << 30;
    }
    void capacity() {
        QFETCH(QString, nivel);
        QFETCH(QString, firmware);
        QFETCH(bool, noVeiculo);
        QFETCH(int, esperado);
        ViagensFixture f;
        base(f);
        f.db.exec("INSERT INTO EmpRastreamento (CdEmpRastrea, vlInteligenciaEmb) VALUES (37206, "
                  "30)");
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 37206}, {"cdEndRastr", "OM1"}});
        if (noVeiculo)
            f.db.exec("INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, "
                      "NRNIVELSEG, NRVERSAOFIRMWARE) VALUES (1, 'OMN0001', 37206, 'OM1', :n, :v)",
                      {{"n", nivel}, {"v", firmware}});
        auto w = abre(5);
        QCOMPARE(w->QtdeMaxAlvos, esperado);
        QVERIFY(visivel(*w, w->tsInteligEmbarcada));
    }

    // Pages hidden without a route or a capacity; the capacity kept from the previous trip.
    void pagesHidden() {
        ViagensFixture f;
        base(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 999}});
        f.viagem(6, {{"cdGerRiscoCli", 1}, {"cdEmpRastrea", 211}, {"cdRota", 2}});
        auto w = abre(6);
        QVERIFY(visivel(*w, w->tsPontosApoio));
        QVERIFY(visivel(*w, w->tsInteligEmbarcada));
        QVERIFY(!visivel(*w, w->tsAlvosEmbarcados));
        w->CdViag = 5;
        w->CarregaViagem();
        QVERIFY(!visivel(*w, w->tsPontosApoio));
        QVERIFY(!visivel(*w, w->tsInteligEmbarcada));
        QCOMPARE(w->QtdeMaxAlvos, 50);
    }

    // Each right and its effect.
    void rights() {
        ViagensFixture f;
        base(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}});
        auto w = abre(5, 0, {});
        QVERIFY(!w->pbAlteraTipoOper->isEnabled());
        QVERIFY(!w->PodeAtualizarSituacao);
        QVERIFY(w->pnlValores->isHidden());
        QVERIFY(w->pnlRegras->isHidden());
        QVERIFY(w->grProdutos->isHidden());
        QVERIFY(!w->btnVisProdViag->isHidden());
        QVERIFY(!visivel(*w, w->tsHistEdicaoDoc));
        w = abre(5);
        QVERIFY(w->pbAlteraTipoOper->isEnabled());
        QVERIFY(w->PodeAtualizarSituacao);
        QVERIFY(!w->pnlValores->isHidden());
        QVERIFY(!w->pnlRegras->isHidden());
        QVERIFY(!w->grProdutos->isHidden());
        QVERIFY(w->btnVisProdViag->isHidden());
        QVERIFY(visivel(*w, w->tsHistEdicaoDoc));
    }

    // The 0800 label by the customer's service: none, not authorised, authorised.
    void label0800() {
        ViagensFixture f;
        base(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"CdCli", 999}});
        f.viagem(6, {{"cdGerRiscoCli", 1}, {"CdCli", 101}});
        f.viagem(7, {{"cdGerRiscoCli", 1}, {"CdCli", 102}});
        f.db.exec("INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, CDFATGRUPOPRODUTO) "
                  "VALUES (1, 4)");
        f.db.exec("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (1, 102, 1)");
        f.db.exec("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                  "DTVIGENCIA) VALUES (1, 1, 1, '2000-01-01 00:00:00.000')");
        QCOMPARE(abre(5)->lbUsa0800->text(), QString());
        QCOMPARE(abre(6)->lbUsa0800->text(), QStringLiteral("Não autoriza 0800"));
        QCOMPARE(abre(7)->lbUsa0800->text(), QStringLiteral("Autoriza 0800"));
    }

    // Each history page filled from its reader when shown.
    void historyPages() {
        ViagensFixture f;
        base(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flSituacao", 2}});
        f.db.exec("INSERT INTO viaghistveic (cdViag, nrPlaca, dtIncl, cdOp) VALUES (5, 'AAA1111', "
                  "'2024-05-01 08:00:00.000', 7)");
        f.db.exec("INSERT INTO ViagRastrIsca (cdViag, cdEmpRastrea, nrIsca, dsUsuSiteIsca, "
                  "dsSenhaSiteIsca) VALUES (5, 211, 'IS-1', 'usr', 'pwd')");
        auto w = abre(5);
        w->PCAutEmbarque->setCurrentWidget(w->tsTrocaCavalo);
        QCOMPARE(linhasGrade(w->gradeHistorico(w->tsTrocaCavalo)).size(), 1);
        QVERIFY(linhasGrade(w->gradeHistorico(w->tsTrocaCavalo)).first().contains("AAA1111"));
        QVERIFY(!w->pbAnterior->isEnabled());
        // a finished trip hides the bait's credentials
        w->PCAutEmbarque->setCurrentWidget(w->TabIsca);
        QVERIFY2(linhasGrade(w->gradeHistorico(w->TabIsca)).first().endsWith("|******|******"),
                 qPrintable(linhasGrade(w->gradeHistorico(w->TabIsca)).first()));
        f.db.exec("UPDATE VIAGEM SET flSituacao = 1");
        w->CarregaViagem();
        w->PCAutEmbarque->setCurrentWidget(w->TabIsca);
        QVERIFY(linhasGrade(w->gradeHistorico(w->TabIsca)).first().endsWith("|usr|pwd"));
        // the route page's error is silent
        f.db.exec("DROP TABLE viaghistrota");
        w->PCAutEmbarque->setCurrentWidget(w->tsAltRotas);
        QCOMPARE(f.caixas.texts(), QStringList());
    }

    // One view row per press of "Visualizar produtos da AE".
    void productsOnDemand() {
        ViagensFixture f;
        base(f);
        f.viagem(5, {{"cdGerRiscoCli", 1}});
        f.db.exec("INSERT INTO viagprod (cdViag, cdProd, vlProdCarga) VALUES (5, 1, 1000)");
        auto w = abre(5, 0, {});
        w->show();
        QVERIFY(!w->grProdutos->isVisible());
        w->btnVisProdViag->click();
        w->btnVisProdViag->click();
        QVERIFY(w->grProdutos->isVisible());
        QCOMPARE(f.db.value("SELECT COUNT(*) FROM HistVisualizaProdViag WHERE cdviag = 5 AND "
                            "cdop = 7")
                     .toInt(),
                 2);
        QCOMPARE(linhasGrade(w->grProdutos).size(), 1);
    }

    void driverCopyText() {
        QCOMPARE(trips::TextoCopiaMotorista("JOAO", "(19) 99999-0000", "(19) 3333-0000", " "),
                 QStringLiteral("JOAO - Cel: (19) 99999-0000 - Tel 1: (19) 3333-0000"));
        QCOMPARE(trips::TextoCopiaMotorista("MARIA", "", "", "(11) 2222-0000"),
                 QStringLiteral("MARIA - Tel 2: (11) 2222-0000"));
    }

    // The cancel reason opens only with a reason.
    void cancelReason() {
        ViagensFixture f;
        base(f);
        trips::registraJanelas();
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flSituacao", 3}});
        f.viagem(6, {{"cdGerRiscoCli", 1}, {"flSituacao", 3}, {"dsMotivoCancela", "CARGA "
                                                                                   "DESVIADA"}});
        auto w = abre(5);
        QVERIFY(!w->pbDetMotCan->isEnabled());
        w = abre(6);
        QString mostrado;
        f.modal.expect([&](QDialog& d) {
            mostrado = d.findChild<QPlainTextEdit*>("dfMotCan")->toPlainText();
            return int(QDialog::Accepted);
        });
        w->pbDetMotCan->click();
        QCOMPARE(mostrado, QStringLiteral("CARGA DESVIADA"));
    }

    // From collection (2) to delivery (3): the type and its note in one transaction, the trip
    // loaded again; the same type refused; a failing update writes nothing and keeps the dialog.
    void operationType() {
        ViagensFixture f;
        base(f);
        trips::registraJanelas();
        f.viagem(5, {{"cdGerRiscoCli", 1}, {"flTpOper", 2}});
        auto w = abre(5, 9);
        QCOMPARE(w->campo("dsFLTpOper")->text(), QStringLiteral("Coleta"));
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmViagTpOper&>(d);
            t.pbConfirma->click();  // the same type
            t.rbEntrega->setChecked(true);
            t.pbConfirma->click();
            return d.result();
        });
        f.caixas.answer(MsgButton::Yes, "Confirma alteração do Tipo de Operação desta viagem?");
        w->pbAlteraTipoOper->click();
        QCOMPARE(f.caixas.texts().first(),
                 QStringLiteral("Tipo de Operação não foi alterada. Não há nada para ser "
                                "atualizado no banco."));
        QCOMPARE(f.db.value("SELECT flTpOper FROM VIAGEM").toInt(), 3);
        QCOMPARE(f.db.value("SELECT dsDesc FROM MONITCHECKPOINT WHERE cdMonit = 9").toString(),
                 QStringLiteral("EFETUADA ALTERACAO DA SITUACAO DA AE 5, DE COLETA PARA ENTREGA"));
        QCOMPARE(w->campo("dsFLTpOper")->text(), QStringLiteral("Entrega"));

        // a failing update: error shown, nothing written, the dialog stays
        f.db.exec("DROP TABLE MONITCHECKPOINT");
        f.caixas.clear();
        bool aberto = false;
        f.modal.expect([&](QDialog& d) {
            auto& t = static_cast<TfrmViagTpOper&>(d);
            t.rbColeta->setChecked(true);
            t.pbConfirma->click();
            aberto = t.result() == 0 && !t.FlAlterou;
            return int(QDialog::Rejected);
        });
        f.caixas.answer(MsgButton::Yes, "Confirma alteração do Tipo de Operação desta viagem?");
        w->pbAlteraTipoOper->click();
        QVERIFY(aberto);
        QCOMPARE(f.db.value("SELECT flTpOper FROM VIAGEM").toInt(), 3);
    }
};

QTEST_MAIN(TestViagConsulta)
#include "tst_viagconsulta.moc"
