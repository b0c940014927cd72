// Every answer of the questions of a customer's routes and of the copy of stops between them,
// each on a fresh database: what Yes writes, and that the other answers leave every row alone.

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>

#include "maps/customer/RegistraJanelas.h"
#include "maps/customer/UCadRotaCli.h"
#include "maps/customer/uCopiarPontosApoio.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::test::Pergunta;
using kdv::ui::MsgButton;

// Drives the customer route window and its stop-copy window through real clicks and key presses,
// then compares the link and stop tables with the rows expected. The two question tests hand
// cadaResposta a Pergunta, which holds the expected box, a prepare step and a click, together with
// one check per answer. The prepare step rebuilds the database and reopens the window, so rotas_
// and copia_ must be set there before the click and the checks read them. The keyboard test asks
// no question and uses the rows seeded by init.
class TestRotasClienteRespostas : public kdv::test::PlacesFixture {
    Q_OBJECT

    // Customer 101 has routes 1 and 2, customer 102 route 1; point 2 is a stop of 101 on both
    // routes and of 102 on route 1.
    void dados() {
        // abre() creates the window by its class name, so the customer windows are registered
        // before a test opens one.
        kdv::maps::customer::registraJanelas();
        QStringList direitos;
        // Each suffix is appended to the same prefix, so "001" grants the right "200007001".
        for (const char* d : {"001", "002", "003", "004", "010", "011", "012", "020"})
            direitos << QStringLiteral("200007") + QLatin1String(d);
        grant(direitos);
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO')"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES (1, 'POSTO UM', 1, 3509502, -22.9, -47.00, 1, 3), "
            "(2, 'POSTO DOIS', 1, 3509502, -22.9, -47.01, 1, 3)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES "
                           "(101, 'BOA MESA', '111'), (102, 'HORIZONTE', '222')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        exec(
            QStringLiteral("INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES (1, 'ROTA A', "
                           "1), (2, 'ROTA B', 1)"));
        exec(
            QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (51, 1, 1), "
                           "(52, 2, 1)"));
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO, FLRISCO) "
            "VALUES (901, 51, 1, 1, 2, 0), (902, 51, 2, 1, 1, 0), (906, 52, 1, 1, 2, 0)"));
        // Customer 103 has no row here or in CLIENTE; the "no route" case of selecaoPeloTeclado
        // depends on that.
        exec(QStringLiteral(
            "INSERT INTO ROTACLI (cdcli, cdrota, flativo, cdrotacli) VALUES (101, 1, 1, 'A1'), "
            "(101, 2, 1, 'B1'), (102, 1, 1, 'X')"));
        // Stop 3 differs from stop 1 only in key and customer, so a delete that ignored the
        // customer would show. Stop 4 is another point on the same route, so a delete that ignored
        // the point would show too.
        exec(QStringLiteral(
            "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDTRECHO, CDPONTO, "
            "CDAPOIO, FLPARADA, VLSEQ) VALUES (1, 101, 1, 51, 901, 2, 1, 10001), "
            "(2, 101, 2, 52, 906, 2, 1, 10001), (3, 102, 1, 51, 901, 2, 1, 10001), "
            "(4, 101, 1, 51, 902, 1, 1, 10002)"));
    }
    // An answer of Yes deletes rows, so the seed has to be restored before another answer is
    // tried. init has already set up once, hence the teardown first.
    void recomeca() {
        tearDown();
        setUp();
        dados();
    }
    // The module code and the customer are set before Inicializa is invoked. The direct connection
    // runs it at once, so it has finished when Pesquisa fills the route list.
    TfrmCadRotaCli* abre(int cdCli = 101) {
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadRotaCli"), nullptr);
        w->setProperty("CodModulo", 20);
        kdv::forms::setWindowField(w, "CdCliente", cdCli);
        QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
        rotas_ = qobject_cast<TfrmCadRotaCli*>(w);
        rotas_->Pesquisa();
        return rotas_;
    }
    // Each row reads key, customer, route, support point: {4, 101, 1, 1} is stop 4 of customer 101
    // on route 1 at point 1.
    QList<QVariantList> paradas() {
        return rows(QStringLiteral(
            "SELECT CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO FROM PONTOSROTACLI ORDER BY 1"));
    }
    QList<QVariantList> vinculos() {
        return rows(QStringLiteral("SELECT cdcli, cdrota FROM ROTACLI ORDER BY 1, 2"));
    }
    // This is the state dados() leaves, in the order paradas() returns it. A change to the seeded
    // stops must be repeated here.
    const QList<QVariantList> kParadas{
        {1, 101, 1, 2}, {2, 101, 2, 2}, {3, 102, 1, 2}, {4, 101, 1, 1}};
    const QList<QVariantList> kVinculos{{101, 1}, {101, 2}, {102, 1}};

    // The lambdas of a Pergunta read this pointer when they run, so they act on the window opened
    // by the latest abre().
    TfrmCadRotaCli* rotas_ = nullptr;
    TfrmCopiarPontosApoio* copia_ = nullptr;

private slots:
    void init() {
        setUp();
        dados();
    }
    void cleanup() { tearDown(); }

    // "-" on route 1: Yes deletes this customer's link and stops of that route only; No keeps
    // every link, stop and listed route.
    void removeRota() {
        Pergunta p{.caixa = {.text = QStringLiteral("Confirma exclusão do registro?"),
                             .caption = QStringLiteral("Atenção!"),
                             .buttons = MsgButton::Yes | MsgButton::No,
                             .defaultButton = MsgButton::No},
                   .prepara =
                       [&] {
                           recomeca();
                           abre();
                           // The cursor is placed on route 1 before the click because the rows
                           // expected after Yes are those without this customer's route 1.
                           QVERIFY(rotas_->QueryPri->locate({QStringLiteral("CDROTA")}, {1}));
                       },
                   .passo = [&] { QTest::mouseClick(rotas_->btnMenos, Qt::LeftButton); }};
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     // Only the pair (101, 1) goes. Customer 102 keeps its link to the same route.
                     QCOMPARE(vinculos(), (QList<QVariantList>{{101, 2}, {102, 1}}));
                     // Stops 1 and 4 were customer 101's on route 1; stop 2 is on route 2 and stop
                     // 3 is customer 102's.
                     QCOMPARE(paradas(), (QList<QVariantList>{{2, 101, 2, 2}, {3, 102, 1, 2}}));
                     QCOMPARE(rotas_->QueryPri->rowCount(), 1);
                     checkBoxes();
                 }},
                {MsgButton::No, [&] {
                     QCOMPARE(vinculos(), kVinculos);
                     QCOMPARE(paradas(), kParadas);
                     QCOMPARE(rotas_->QueryPri->rowCount(), 2);
                     checkBoxes();
                 }}});
    }

    // The copy window's removal of a point from every route of the customer: Yes deletes the
    // customer's stops of point 2 on both routes (the other customer's stays); No and Cancel
    // delete nothing.
    void copiaRemoveDeTodasAsRotas() {
        Pergunta p{.caixa = {.text = QStringLiteral("Deseja Excluir o Ponto de Apoio de Todas "
                                                    "as Rotas do Cliente?"),
                             .icon = kdv::ui::MsgIcon::Question,
                             .caption = QStringLiteral("Aviso"),
                             .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel},
                   .prepara =
                       [&] {
                           recomeca();
                           abre();
                           QVERIFY(rotas_->QueryPri->locate({QStringLiteral("CDROTA")}, {1}));
                           copia_ = rotas_->CopiaPontos();
                           QVERIFY(copia_);
                           // Two cursors matter here: route 1 in the route window before the copy
                           // window opens, then point 2 in the copy window's current stops.
                           QVERIFY(copia_->qryAtuais->locate({QStringLiteral("CDAPOIO")}, {2}));
                       },
                   .passo = [&] { QTest::mouseClick(copia_->btnRemTodos, Qt::LeftButton); }};
        // No and Cancel share this check. The two listed rows are stops 1 and 4, the customer's
        // stops on route 1.
        const auto nada = [&] {
            QCOMPARE(paradas(), kParadas);
            QCOMPARE(copia_->qryAtuais->rowCount(), 2);
            checkBoxes();
        };
        kdv::test::cadaResposta(
            p, {{MsgButton::Yes,
                 [&] {
                     // Stops 1 and 2 go, one from each route, although the window was opened on
                     // route 1. Its list then holds only stop 4.
                     QCOMPARE(paradas(), (QList<QVariantList>{{3, 102, 1, 2}, {4, 101, 1, 1}}));
                     QCOMPARE(copia_->qryAtuais->rowCount(), 1);
                     checkBoxes();
                 }},
                {MsgButton::No, nada},
                {MsgButton::Cancel, nada}});
    }

    // Ctrl+A in the route list selects every listed route and Ctrl+U clears the selection, with
    // two routes listed and with none.
    void selecaoPeloTeclado_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("linhas");
        QTest::newRow("two routes") << 101 << 2;
        QTest::newRow("no route") << 103 << 0;
    }
    void selecaoPeloTeclado() {
        QFETCH(int, cliente);
        QFETCH(int, linhas);
        abre(cliente);
        QCOMPARE(rotas_->QueryPri->rowCount(), linhas);
        auto* grade = rotas_->grRotas;
        grade->activateWindow();
        grade->setFocus();
        // Window activation and focus can arrive later through the event loop, so the test waits
        // for them before sending keys.
        QTRY_VERIFY(grade->hasFocus());
        // The selection is counted anew at each call, and selectedRows() counts a row only when
        // all its columns are selected.
        const auto selecionadas = [grade] {
            return int(grade->selectionModel()->selectedRows().size());
        };
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selecionadas(), linhas);
        QTest::keyClick(grade, Qt::Key_U, Qt::ControlModifier);
        // With no route listed both counts are 0, so that case checks that the keys work on an
        // empty list.
        QCOMPARE(selecionadas(), 0);
        checkBoxes();
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRotasClienteRespostas)
#include "tst_rotas_cliente_respostas.moc"
