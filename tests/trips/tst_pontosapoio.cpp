// The support points of a trip: the consultation's page, the dialog that adds points of the
// customer's route in route order, and the two readers of the route's stops; offscreen on the
// embedded engine.

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UConsViag.h"
#include "trips/UViagCons.h"
#include "trips/uIncluirPA.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using ui::MsgButton;

namespace {

// Support points 11 A, 12 B, 13 C (city 1), 14 with a blank name; customer 101's route 1 stops
// at 11, a path point without a support point, 14, 12 and 13 in that order (13 mandatory, 12 on
// the second stretch); route 2 has no stops. Trip 5 runs route 1 for customer 101.
void preparaBase(ViagensFixture& f) {
    f.db.exec("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra) VALUES (1, 'REGRA UM')");
    f.db.exec(
        "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdcid, nrfone1, nrfone2, vllat, vllong) "
        "VALUES (11, 'POSTO A', 1, NULL, '33334444', -22.9, -47.0), "
        "(12, 'POSTO B', 1, '11112222', '55556666', -23.0, -46.9), "
        "(13, 'POSTO C', 2, NULL, NULL, -23.9, -46.3), (14, '  ', 1, NULL, NULL, NULL, NULL)");
    f.db.exec(
        "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDPONTO, CDTRECHO, CDAPOIO, "
        "VLDIST, FLPARADA, VLSEQ) VALUES (1, 101, 1, 501, 7, 11, 1234, 1, 10001), "
        "(2, 101, 1, 502, 7, NULL, 100, 1, 10002), (3, 101, 1, 503, 7, 14, 50, 1, 10003), "
        "(4, 101, 1, 504, 8, 12, 2000, 1, 20001), (5, 101, 1, 505, 8, 13, 300, 2, 20002), "
        "(6, 101, 1, 506, 8, 13, 10, 0, 20003), (7, 102, 1, 507, 8, 13, 10, 1, 20004)");
    f.viagem(5, {{"cdGerRiscoCli", 1}, {"cdRota", 1}});
}

std::unique_ptr<TfrmViagConsulta> abre(int cdViag) {
    std::unique_ptr<TfrmViagConsulta> w(forms::Forms::create<TfrmViagConsulta>(nullptr));
    w->CdViag = cdViag;
    w->CarregaViagem();
    w->PCAutEmbarque->setCurrentWidget(w->tsPontosApoio);
    return w;
}

QStringList pontosDaViagem(const ViagensFixture& f) {
    return f.linhas(
        "SELECT cdApoio, vlSeq, vlDist, cdTrecho, cdRota, CdOp FROM PontosApoioViagem "
        "WHERE cdViag = 5 ORDER BY vlSeq",
        {}, "null");
}

QStringList itens(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? "*" : "");
    return r;
}

void marca(QListWidget* l, const QString& nome) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == nome)
            l->item(i)->setCheckState(Qt::Checked);
}

}  // namespace

class TestPontosApoio : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ListaDireitosAcesso().clear();
        trips::registraJanelas();
    }

    // The readers alone: the stops in route order with their support points; the mandatory stop
    // is listed, a point of no stop (FLPARADA 0) and another customer's are not.
    void procedures() {
        ViagensFixture f;
        preparaBase(f);
        QCOMPARE(f.linhas("EXEC sp_GetPAsParadaRotaCli 101, 1, 0, 0", {}, "null"),
                 (QStringList{"501|-22.9|-47|null|7|11|1234|1234|1|1|POSTO A|null",
                              "502|null|null|null|7|null|100|1334|1|2|null|null",
                              "503|null|null|null|7|14|50|1384|1|3|  |null",
                              "504|-23|-46.9|null|8|12|2000|3384|2|1|POSTO B|null",
                              "505|-23.9|-46.3|null|8|13|300|3684|2|2|POSTO C|null"}));
        const QStringList lista =
            f.linhas("EXEC SPWS_GETPASPARADAROTACLI 101, 1, 0, 0", {}, "null");
        QCOMPARE(lista.size(), 5);
        QVERIFY2(lista.at(0).startsWith("1|POSTO A|Permitida|CAMPINAS|SP|"),
                 qPrintable(lista.at(0)));
        QVERIFY2(lista.at(0).contains("|33334444|"), qPrintable(lista.at(0)));  // second phone
        QVERIFY2(lista.at(3).startsWith("4|POSTO B|Permitida|"), qPrintable(lista.at(3)));
        QVERIFY2(lista.at(3).contains("|11112222|"), qPrintable(lista.at(3)));
        QVERIFY2(lista.at(4).startsWith("5|POSTO C|Obrigatória|SANTOS|SP|"),
                 qPrintable(lista.at(4)));
        QVERIFY(lista.at(4).endsWith("|13"));
        QVERIFY(f.linhas("EXEC SPWS_GETPASPARADAROTACLI 101, 2, 0, 0").isEmpty());
    }

    // The page's three outcomes: the trip's own points with the add button, the route's stops
    // that have a support point without it, and none.
    void pageOutcomes_data() {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("botao");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("own") << "INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES "
                                "(5, 13, 2), (5, 12, 1), (6, 11, 1)"
                             << "Pontos de apoio da viagem" << true
                             << QStringList{"1|POSTO B|Permitida|CAMPINAS|SP|19|11112222",
                                            "2|POSTO C|Permitida|SANTOS|SP|13|"};
        // the trip's order, not the names'
        QTest::newRow("own, by sequence")
            << "INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 12, 2), "
               "(5, 13, 1)"
            << "Pontos de apoio da viagem" << true
            << QStringList{"1|POSTO C|Permitida|SANTOS|SP|13|",
                           "2|POSTO B|Permitida|CAMPINAS|SP|19|11112222"};
        QTest::newRow("route") << ""
                               << "Pontos de apoio da rota do cliente, com parada permitida"
                               << false
                               << QStringList{"1|POSTO A|Permitida|CAMPINAS|SP|19|33334444",
                                              "3|  |Permitida|CAMPINAS|SP|19|",
                                              "4|POSTO B|Permitida|CAMPINAS|SP|19|11112222",
                                              "5|POSTO C|Obrigatória|SANTOS|SP|13|"};
        QTest::newRow("none") << "UPDATE VIAGEM SET cdRota = 2 WHERE cdViag = 5"
                              << "Não há pontos de apoio definidos" << false << QStringList{};
    }
    void pageOutcomes() {
        QFETCH(QString, preparo);
        QFETCH(QString, descricao);
        QFETCH(bool, botao);
        QFETCH(QStringList, linhas);
        ViagensFixture f;
        preparaBase(f);
        f.db.exec("UPDATE CIDADE SET NRDDD = '19' WHERE cdCid = 1");
        f.db.exec("UPDATE CIDADE SET NRDDD = '13' WHERE cdCid = 2");
        if (!preparo.isEmpty())
            f.db.exec(preparo);
        auto w = abre(5);
        QCOMPARE(w->lbDescPontosApoio->text(), descricao);
        QCOMPARE(w->btnIncluirPontosApoio->isVisibleTo(w->tsPontosApoio), botao);
        QCOMPARE(ViagensFixture::linhasGrade(w->grPontosApoio), linhas);
        QCOMPARE(w->lbQtdePontosApoio->text(),
                 QStringLiteral("Pontos listados: %1").arg(linhas.size()));
        // the exports have something to write only when points are listed
        QCOMPARE(w->btnExpOmnilink->isEnabled(), !linhas.isEmpty());
        QCOMPARE(w->btnExportarPtoApoio->isEnabled(), !linhas.isEmpty());
    }

    // A, B, C on the route, B on the trip, A and C checked: A 1, B renumbered 2, C 3; B is not
    // written again. The list skips the blank-named point and stays aligned with the rows.
    void addsInRouteOrder() {
        ViagensFixture f;
        preparaBase(f);
        f.db.exec(
            "INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq, vlDist) VALUES (5, 12, 1, "
            "2000)");
        auto w = abre(5);
        QStringList lista;
        f.modal.expect([&](QDialog& d) {
            auto& pa = static_cast<TfrmIncluirPA&>(d);
            lista = itens(pa.clbPapoio);
            marca(pa.clbPapoio, "POSTO A");
            marca(pa.clbPapoio, "POSTO C");
            pa.btnOK->click();
            return pa.result();
        });
        w->btnIncluirPontosApoio->click();
        QCOMPARE(lista, (QStringList{"POSTO A", "POSTO B", "POSTO C"}));
        QCOMPARE(pontosDaViagem(f),
                 (QStringList{"11|1|1234|7|1|7", "12|2|2000|null|null|null", "13|3|300|8|1|7"}));
        QVERIFY(!f.db.value("SELECT dtAlter FROM PontosApoioViagem WHERE cdApoio = 12").isNull());
        QVERIFY(!f.db.value("SELECT dtIncl FROM PontosApoioViagem WHERE cdApoio = 13").isNull());
        QCOMPARE(w->lbQtdePontosApoio->text(), QStringLiteral("Pontos listados: 3"));
        QCOMPARE(ViagensFixture::linhasGrade(w->grPontosApoio).size(), 3);
    }

    // The pop-up: "Selecionar Todos..." adds every missing point (none twice); "Limpar
    // Selecionados..." and "Inverter Seleção..." change the marks and the count.
    void popupSelectAll() {
        ViagensFixture f;
        preparaBase(f);
        f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 13, 1)");
        auto w = abre(5);
        QList<int> contagens;
        QStringList invertidos;
        f.modal.expect([&](QDialog& d) {
            auto& pa = static_cast<TfrmIncluirPA&>(d);
            const auto acao = [&](const QString& texto) {
                for (QAction* a : pa.pmPapoio->actions())
                    if (a->text() == texto)
                        a->trigger();
            };
            marca(pa.clbPapoio, "POSTO A");
            contagens << pa.QtdeMarcados;
            acao("Inverter Seleção...");
            invertidos = itens(pa.clbPapoio);
            contagens << pa.QtdeMarcados;
            acao("Limpar Selecionados...");
            contagens << pa.QtdeMarcados;
            acao("Selecionar Todos...");
            contagens << pa.QtdeMarcados;
            pa.btnOK->click();
            return pa.result();
        });
        w->btnIncluirPontosApoio->click();
        QCOMPARE(contagens, (QList<int>{1, 2, 0, 3}));
        QCOMPARE(invertidos, (QStringList{"POSTO A", "POSTO B*", "POSTO C*"}));
        QCOMPARE(pontosDaViagem(f),
                 (QStringList{"11|1|1234|7|1|7", "12|2|2000|8|1|7", "13|3|null|null|null|null"}));
    }

    // Nothing checked: the error, the dialog stays open; Cancel then writes nothing (no
    // renumbering either).
    void noneCheckedThenCancel() {
        ViagensFixture f;
        preparaBase(f);
        f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 13, 7)");
        auto w = abre(5);
        int resultado = -1;
        f.caixas.answer(MsgButton::Ok, "Deve ser selecionado um ponto de apoio!");
        f.modal.expect([&](QDialog& d) {
            auto& pa = static_cast<TfrmIncluirPA&>(d);
            pa.btnOK->click();
            resultado = pa.result();
            marca(pa.clbPapoio, "POSTO A");
            pa.btnCancela->click();
            return pa.result();
        });
        w->btnIncluirPontosApoio->click();
        QCOMPARE(resultado, 0);
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(pontosDaViagem(f), QStringList{"13|7|null|null|null|null"});
    }

    // One checked point is enough: no message, that point alone is added.
    void oneCheckedIsEnough() {
        ViagensFixture f;
        preparaBase(f);
        f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 13, 7)");
        auto w = abre(5);
        f.modal.expect([&](QDialog& d) {
            auto& pa = static_cast<TfrmIncluirPA&>(d);
            marca(pa.clbPapoio, "POSTO B");
            pa.btnOK->click();
            return pa.result();
        });
        w->btnIncluirPontosApoio->click();
        QCOMPARE(f.caixas.shown().size(), 0);
        QCOMPARE(f.modal.ran().size(), 1);
        QCOMPARE(f.linhas("SELECT cdApoio FROM PontosApoioViagem WHERE cdViag = 5 ORDER BY "
                          "cdApoio"),
                 (QStringList{"12", "13"}));
    }

    // A failing insert (the point written meanwhile by another workstation) leaves the trip as
    // it was: no renumbering, no other point; the error is shown.
    void failingWriteChangesNothing() {
        ViagensFixture f;
        preparaBase(f);
        f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 12, 9)");
        auto w = abre(5);
        f.modal.expect([&](QDialog& d) {
            auto& pa = static_cast<TfrmIncluirPA&>(d);
            marca(pa.clbPapoio, "POSTO A");
            marca(pa.clbPapoio, "POSTO C");
            pa.btnOK->click();
            f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 13, 8)");
            return pa.result();
        });
        f.caixas.answerAllWithDefault(true);
        w->btnIncluirPontosApoio->click();
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(pontosDaViagem(f),
                 (QStringList{"13|8|null|null|null|null", "12|9|null|null|null|null"}));
        QCOMPARE(w->lbQtdePontosApoio->text(), QStringLiteral("Pontos listados: 2"));
    }

    // The candidate targets: the trip's own points (else its route's), its documents, each with
    // its target on board, by kind then name; the count and the highest sequence on every row;
    // the kind filter.
    void targetsOfATrip_data() {
        QTest::addColumn<bool>("proprios");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("linhas");
        const QString d1 = "3|5|2|1|2|90|null|21|NF-1|4|POSTO DOC|CAMPINAS (SP)|7";
        const QString d2 = "3|5|2|0|null|null|null|22|NF-2|1|ZETA|null|7";
        QTest::newRow("own, all") << true << 0
                                  << QStringList{
                                         "3|5|1|1|4|91|12|null|null|null|POSTO B|CAMPINAS "
                                         "(SP)|7",
                                         d1, d2};
        QTest::newRow("route, support points")
            << false << 2
            << QStringList{"4|5|1|0|null|null|14|null|null|null|  |CAMPINAS (SP)|7",
                           "4|5|1|0|null|null|11|null|null|null|POSTO A|CAMPINAS (SP)|7",
                           "4|5|1|1|4|91|12|null|null|null|POSTO B|CAMPINAS (SP)|7",
                           "4|5|1|0|null|null|13|null|null|null|POSTO C|SANTOS (SP)|7"};
        QTest::newRow("documents") << true << 1
                                   << QStringList{
                                          "2|5|2|1|2|90|null|21|NF-1|4|POSTO DOC|CAMPINAS "
                                          "(SP)|7",
                                          "2|5|2|0|null|null|null|22|NF-2|1|ZETA|null|7"};
    }
    void targetsOfATrip() {
        QFETCH(bool, proprios);
        QFETCH(int, tipo);
        QFETCH(QStringList, linhas);
        ViagensFixture f;
        preparaBase(f);
        if (proprios)
            f.db.exec("INSERT INTO PontosApoioViagem (cdViag, cdApoio, vlSeq) VALUES (5, 12, 1)");
        f.db.exec(
            "INSERT INTO DocsCliente (cdDoc, cdCli, nrDoc, dsNome, cdCid) VALUES "
            "(21, 101, 'NF-1', 'POSTO DOC', 1), (22, 101, 'NF-2', 'ZETA', NULL), "
            "(23, 101, 'NF-3', 'OUTRA', 1)");
        f.db.exec(
            "INSERT INTO DocsViagem (cdDoc, cdViag, flSituacao) VALUES (21, 5, 4), (22, 5, 1), "
            "(23, 6, 3)");
        f.db.exec(
            "SET IDENTITY_INSERT AlvoEmbarcado ON\n"
            "INSERT INTO AlvoEmbarcado (cdAlvoEmb, cdViag, cdApoio, cdDoc, NRSEQ, flSituacao) "
            "VALUES (90, 5, NULL, 21, 7, 2), (91, 5, 12, NULL, 3, 4), (92, 6, 11, NULL, 9, 1)"
            "\nSET IDENTITY_INSERT AlvoEmbarcado OFF");
        QStringList lidas;
        for (const QString& l :
             f.linhas(QStringLiteral("EXEC SPPontosEDocumentosDaViagem @pCdViag = 5, @pCdRota = 1, "
                                     "@pCdCli = 101, @pCdOp = 7, @pCdEmpRastrea = 211, "
                                     "@pTipoAlvo = %1")
                          .arg(tipo),
                      {}, "null")) {
            // qtAlvos, cdViag, flOrigem, flAlvoJaCad, flsituacao, cdAlvoEmb, cdApoio, cdDoc,
            // nrDoc, flSitDoc, dsNome, nmCidade, nrSeqMax
            const QStringList c = l.split(u'|');
            lidas << QStringList{c[0], c[1], c[2], c[3],  c[4],  c[5],           c[6],
                                 c[7], c[8], c[9], c[13], c[18], c[c.size() - 2]}
                         .join(u'|');
        }
        QCOMPARE(lidas, linhas);
    }
};

QTEST_MAIN(TestPontosApoio)
#include "tst_pontosapoio.moc"
