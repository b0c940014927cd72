// The support points of a customer: linking with the type rule and the route stops, removal,
// mandatory stops, the restriction columns, the stop rules of a point and the rights.

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "maps/customer/PontosRotaCliente.h"
#include "maps/customer/RegistraJanelas.h"
#include "maps/customer/UConPApoioCliente.h"
#include "maps/customer/UDuplicaPtoApoioCli.h"
#include "maps/customer/UPApoioCliente.h"
#include "maps/places/CoordenadaEdit.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/controls/StringGrid.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;

namespace {

// Right codes of the family used with module 20. Module 30 has the same endings under 300, and
// eachRightAlone derives them by swapping the first digit, so 200230001 becomes 300230001. The
// code ending in 003 is not in the list. The one ending in 002 is, although eachRightAlone expects
// it alone to open none of the controls it looks at.
const QStringList kTodos{"200230001", "200230002", "200230004", "200230005",
                         "200230006", "200230007", "200230008", "200230009"};

}  // namespace

// Drives three windows against a test database: the customer's support points, the search opened
// from them and the copy between customers. Each test adds its rows on top of those from init,
// sets the rights, and only then opens a window, which reads both while starting. Answers to
// message boxes are queued before the click that raises them, and checkBoxes closes most tests.
// Results are read back from the tables, with operator 7 as the one who writes, and from the
// window's own grids and labels.
class TestPApoioCliente : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmPApoioCliente* abre(int cdCli, int modulo = 20, const char* campo = "CdCliente") {
        // The window is made by its registered class name, so registraJanelas must have run first.
        // The module code and the customer go in before Inicializa, which works from both. The
        // default campo is the field name used by the customer window, and
        // customerFromEitherOpener passes the other one.
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmPApoioCliente"), nullptr);
        w->setProperty("CodModulo", modulo);
        // handed over as the customer window hands it over
        kdv::forms::setWindowField(w, campo, cdCli);
        QMetaObject::invokeMethod(w, "Inicializa", Qt::DirectConnection);
        return qobject_cast<TfrmPApoioCliente*>(w);
    }
    // A trigger straight on the database file (the statement layer speaks T-SQL only).
    void gatilho(const QString& sql) {
        // Triggers are how the tests make one chosen statement fail or leave a trace. A failed
        // QVERIFY2 returns from this helper only, so the calling test carries on with the failure
        // already recorded.
        const QString erro = db_->execNative(sql);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    // Nulls compared as nulls whatever their type.
    QList<QVariantList> linhas(const QString& sql) {
        // QVariant comparison looks at the type as well, so a null that came back as a null string
        // would differ from the plain QVariant() in the expected lists. Replacing each null with
        // an invalid QVariant makes the two equal.
        auto r = rows(sql);
        for (auto& l : r)
            for (auto& v : l)
                if (v.isNull())
                    v = QVariant();
        return r;
    }
    // The stops a customer's routes have at one point. Columns by position: 0 route, 1 sequence, 2
    // stop flag, 3 stretch, 4 point of the stretch. Ordering by route lets the tests take index 0
    // as the lowest route number.
    QList<QVariantList> paradas(int cdCli, int cdApoio) {
        return rows(
            QStringLiteral("SELECT CDROTA, VLSEQ, FLPARADA, CDTRECHO, CDPONTO FROM "
                           "PONTOSROTACLI WHERE CDCLI = %1 AND CDAPOIO = %2 ORDER BY CDROTA")
                .arg(cdCli)
                .arg(cdApoio));
    }
    // The grid cell of a point's link under a column title; invalid when either is missing.
    static QModelIndex celula(TfrmPApoioCliente* w, int cdApoio, const char* titulo) {
        // Locating moves the window's current record as a side effect, so a caller that needs
        // another current point must locate it again afterwards.
        if (!w->qryPontos->locate({QStringLiteral("CDAPOIO")}, {cdApoio}))
            return {};
        auto* m = w->grPontos->model();
        // Columns are found by their visible title rather than by number, so reordering the grid
        // does not break the tests, while renaming a heading does. recNo counts from 1 and model
        // rows from 0, hence the minus one.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return m->index(w->qryPontos->recNo() - 1, c);
        return {};
    }
    // Row numbers are positions in the list as shown, counted from 0, and the list is ordered by
    // name. Earlier selections are dropped first, then each row is added whole, as the Rows flag
    // widens column 0 to the full row.
    void seleciona(TfrmPApoioCliente* w, const QList<int>& linhas) {
        w->grPontos->clearSelection();
        for (int l : linhas)
            w->grPontos->selectionModel()->select(
                w->grPontos->model()->index(l, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every case starts from the
    // same rows and rights. The fixture's setUp comes first because the grants and inserts below
    // need its database, and the window classes are registered before abre looks one up by name.
    void init() {
        setUp();
        kdv::maps::customer::registraJanelas();
        grant(kTodos);
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'POSTO'), "
            "(2, 'RESTAURANTE'), (10, 'POLÍCIA'), (30, 'BALANÇA')"));
        // Points 1 to 4 are active and have one type each. Point 5 shares type 1 and the city of
        // point 1 but has state 0, so it shows up wrongly in any list that forgets the state. The
        // coordinates feed the distance searches, and point 1 at -22.9 is the latitude read as
        // 22:54 in the navigator test.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, nrfone1, vllat, "
            "vllong, flativo) VALUES (1, 'AUTO POSTO A', 1, 3509502, '32320000', -22.9, -47.06, "
            "1), "
            "(2, 'RESTAURANTE B', 2, 3550308, '5555', -23.5, -46.6, 1), "
            "(3, 'PRF C', 10, 3509502, '1', -22.8, -47.1, 1), "
            "(4, 'BALANÇA D', 30, 3304557, '2', -22.9, -43.2, 1), "
            "(5, 'POSTO INATIVO', 1, 3509502, '3', -22.9, -47.0, 0)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES "
                           "(101, 'BOA MESA', '11111111000111'), (102, 'HORIZONTE', '222')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        // Only customer 101 has a rule, and only for type 1. Linking point 1 can therefore take
        // times from a rule, while points 2, 3 and 4 have none to take.
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio, hrMaxPermanencia, "
            "hrIniPermitido, hrFimPermitido) VALUES (101, 1, '01:30', '06:00', '22:00')"));
        // Route 1 passes by point 1 in stretch 3 at position 7; route 2 as well, but takes only
        // its own points; route 3 belongs to another customer.
        exec(
            QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo, flApenasPontoRota) "
                           "VALUES (101, 1, 1, 0), (101, 2, 1, 1), (102, 3, 1, 0)"));
        // The stretch's VLSEQ is the high part of a stop's sequence: stretch 50 has 3, and
        // position 7 on it gives 3 x 10000 + 7 = 30007. Stretch 51 has 1, and position 2 gives
        // 10002.
        exec(
            QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES "
                           "(50, 1, 3), (51, 2, 1), (52, 3, 2)"));
        // Point 2 appears twice on stretch 50, at position 8 with FLTIPOPONTO 0 and at position 9
        // with 1. The tests expect only 30009, so the row with 0 must not become a stop. Points 3
        // and 4 lie on no stretch at all.
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO) VALUES "
            "(900, 50, 7, 1, 1), (901, 51, 2, 1, 1), (902, 52, 4, 1, 1), (903, 50, 8, 0, 2), "
            "(904, 50, 9, 1, 2)"));
        // The counter starts at 100, so the first stop written takes key 101 and the next 102.
        // linkedWhole and linkingAll rely on these exact values.
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES "
                           "('CDPONTOROTACLI', 100)"));
    }
    void cleanup() { tearDown(); }

    // One point: times from the customer's rule for its type, restriction flags by type, a stop
    // in route 1 with VLSEQ 30007 and none in route 2 (own points only); a second link of the
    // same point adds nothing.
    void linkingOne_data() {
        QTest::addColumn<int>("cdApoio");
        QTest::addColumn<QVariantList>("esperado");  // hrMax, hrIni, hrFim, restr1, restr2
        QTest::addColumn<int>("vlSeq");
        // The three times are those of customer 101's rule for type 1, and both restriction flags
        // start at 1. The sequence joins stretch position 3 and point position 7.
        QTest::newRow("posto com regra")
            << 1 << QVariantList{"01:30", "06:00", "22:00", 1, 1} << 30007;
        // Customer 101 has no rule for type 2, so the times stay null, but the type still gets
        // both flags as 1. 30009 comes from the point at position 9, since the one at position 8
        // has FLTIPOPONTO 0.
        QTest::newRow("restaurante sem regra")
            << 2 << QVariantList{QVariant(), QVariant(), QVariant(), 1, 1} << 30009;
        // Types 10 and 30 take no stop restrictions, so both flags start at 0 rather than null.
        // The sequence 0 is this table's sign for no stop expected, because points 3 and 4 are on
        // no stretch.
        QTest::newRow("tipo 10") << 3 << QVariantList{QVariant(), QVariant(), QVariant(), 0, 0}
                                 << 0;
        QTest::newRow("tipo 30") << 4 << QVariantList{QVariant(), QVariant(), QVariant(), 0, 0}
                                 << 0;
    }
    void linkingOne() {
        QFETCH(int, cdApoio);
        QFETCH(QVariantList, esperado);
        QFETCH(int, vlSeq);
        // Another customer's rule for the restaurant's type is not this customer's.
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio, hrMaxPermanencia, "
            "hrIniPermitido, hrFimPermitido) VALUES (102, 2, '02:00', '07:00', '21:00')"));
        auto* w = abre(101);
        w->IncluiPonto(cdApoio);
        w->IncluiPonto(cdApoio);  // twice in one selection
        const auto link = linhas(QStringLiteral("SELECT hrMaxPermanencia, hrIniPermitido, "
                                                "hrFimPermitido, flValidaRestrParadaRegra, "
                                                "flRestrParadaAreaRisco, flParada, cdOp FROM "
                                                "PONTOAPOIOCLIENTE WHERE cdcli = 101 AND "
                                                "cdapoio = %1")
                                     .arg(cdApoio));
        // The point was included twice, yet one row is expected, so the second call must notice
        // the existing link rather than insert it again.
        QCOMPARE(link.size(), 1);
        // The first five columns vary by type and come from the data row. The stop flag 1 and the
        // operator 7 checked next are the same for all four points.
        QCOMPARE(link[0].mid(0, 5), esperado);
        QCOMPARE(link[0][5].toInt(), 1);
        QCOMPARE(link[0][6].toInt(), 7);
        const auto p = paradas(101, cdApoio);
        // Where a stop is expected it is the only one, in route 1 on stretch 50. Route 2 also
        // passes by point 1 but takes only its own points, so a second row here would mean that
        // its flag was ignored.
        if (vlSeq) {
            QCOMPARE(p.size(), 1);
            QCOMPARE(p[0][0].toInt(), 1);
            QCOMPARE(p[0][1].toInt(), vlSeq);
            QCOMPARE(p[0][2].toInt(), 1);
            QCOMPARE(p[0][3].toInt(), 50);
        } else {
            QCOMPARE(p.size(), 0);
        }
        // Customer 102's route 3 passes by point 1 on stretch 52. Linking the point to customer
        // 101 must leave that route without a stop.
        QCOMPARE(paradas(102, cdApoio).size(), 0);
        QCOMPARE(w->lbQuantidade->text(), QStringLiteral("Quantidade: 1"));
        checkBoxes();
    }

    // A point linked alone and the same point linked with all, read back whole: the link and
    // the stop it gives the customer's route.
    void linkedWhole_data() {
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QString>("vinculo");
        // A tilde stands for null and agora for a time stamped during the test. After customer,
        // point and stop flag come two empty flags, the three times, an empty flag, the two
        // restriction flags at 1, two more empty flags, then operator 7, no changing operator, and
        // the creation and change times.
        QTest::newRow("one point")
            << false << "101|1|1|~|~|01:30|06:00|22:00|~|1|1|~|~|7|~|agora|agora";
        // Linking through IncluiTodos writes neither the rule's times nor the restriction flags,
        // even though customer 101 has a rule for type 1. Stop flag, operator and both times are
        // still filled in.
        QTest::newRow("all points") << true << "101|1|1|~|~|~|~|~|~|~|~|~|~|7|~|agora|agora";
    }
    void linkedWhole() {
        QFETCH(bool, todos);
        QFETCH(QString, vinculo);
        auto* w = abre(101);
        if (todos)
            w->IncluiTodos({1});
        else
            w->IncluiPonto(1);
        KDV_COMPARE_ROWS(kdv::test::rows::PontoApoioClienteRegras,
                         kdv::test::readRows(kdv::test::rows::PontoApoioClienteRegras),
                         QStringList{vinculo});
        // Read as key 101, customer 101, route 1, stretch 50, stretch point 900, support point 1,
        // stop flag 1, sequence 30007 and operator 7, then the two stamped times. Reading whole
        // rows shows a value that landed in the wrong column.
        QStringList paradas{QStringLiteral("101|101|1|50|900|1|1|30007|7|agora|agora")};
        if (todos)  // the route that takes only its own points too
            paradas << QStringLiteral("102|101|2|51|901|1|1|10002|7|agora|agora");
        KDV_COMPARE_ROWS(kdv::test::rows::PontosRotaCli,
                         kdv::test::readRows(kdv::test::rows::PontosRotaCli), paradas);
        checkBoxes();
    }

    // Linking all: times and flags empty, the route with only its own points included.
    void linkingAll() {
        auto* w = abre(101);
        w->IncluiTodos({1, 2});
        const auto link = linhas(QStringLiteral(
            "SELECT cdapoio, hrMaxPermanencia, flValidaRestrParadaRegra, flParada FROM "
            "PONTOAPOIOCLIENTE WHERE cdcli = 101 ORDER BY cdapoio"));
        // The nulls contrast with linkingOne, where the same two points get flag 1, and point 1
        // its times as well. Only the stop flag is set here.
        QCOMPARE(link, (QList<QVariantList>{{1, QVariant(), QVariant(), 1},
                                            {2, QVariant(), QVariant(), 1}}));
        // Two stops are expected for point 1 where linkingOne finds one: route 1 with 30007, and
        // route 2, which takes only its own points, with 10002. Ordering by route makes index 1
        // the stop of route 2.
        const auto p = paradas(101, 1);
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0][1].toInt(), 30007);
        QCOMPARE(p[1][0].toInt(), 2);
        QCOMPARE(p[1][1].toInt(), 10002);
        // Keys drawn from the counter.
        QCOMPARE(
            rows(QStringLiteral("SELECT MIN(CDPONTOROTACLI) FROM PONTOSROTACLI"))[0][0].toInt(),
            101);
        // The window's own list must have been read again after the inserts, without the test
        // asking for it.
        QCOMPARE(w->qryPontos->rowCount(), 2);
    }

    // A stop refused half-way through linking all leaves no link and no stop behind.
    void linkingAllFailing() {
        // The trigger refuses only stops of point 1. Point 2 comes before it in the list handed
        // over, so work done for point 2 is already at stake when the error comes.
        gatilho(
            QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PONTOSROTACLI WHEN "
                           "NEW.CDAPOIO = 1 BEGIN SELECT RAISE(ABORT, 'parada recusada'); END"));
        auto* w = abre(101);
        boxes_->answer(MsgButton::Ok);
        w->IncluiTodos({2, 1});
        // The database's own error text has to reach the operator in the message box, not just a
        // general sentence.
        QVERIFY(boxes_->shown().last().text.contains(QStringLiteral("parada recusada")));
        // Zero links means that the one for point 2 was taken back too. Links and stops of the
        // whole list stand or fall together.
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE WHERE cdcli = 101"))[0][0]
                .toInt(),
            0);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOSROTACLI WHERE cdcli = 101"))[0][0]
                     .toInt(),
                 0);
        checkBoxes();
    }

    // "Dados Adicionais" shows the current link and steps through the links with its navigator.
    void additionalDataNavigator() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 1)"));
        auto* w = abre(101);
        // Page 1 holds the additional data of the current link, page 0 the list and page 2 the
        // rules per type. The tests switch pages by these numbers.
        w->pgPrincipal->setCurrentIndex(1);
        // ordered by name
        QCOMPARE(w->lbNome->text(), QStringLiteral("AUTO POSTO A"));
        QCOMPARE(w->lbUF->text(), QStringLiteral("SP"));
        // Point 1 lies at latitude -22.9, and 0.9 degrees are 54 minutes, hence 22:54. The seconds
        // are left open because the decimal fraction may round either way. Point 2 at -23.5 gives
        // 23:30 in the same manner.
        QVERIFY(w->lbLatitude->text().startsWith(QStringLiteral("22:54:")));
        QVERIFY(w->lbTelefone->text().contains(QStringLiteral("32320000")));
        // On the first link the backward buttons are off and the forward ones on. With two links a
        // single step forward reaches the end and turns this round.
        QVERIFY(!w->navDados->btnFirst->isEnabled());
        QVERIFY(!w->navDados->btnPrior->isEnabled());
        QVERIFY(w->navDados->btnLast->isEnabled());
        QTest::mouseClick(w->navDados->btnNext, Qt::LeftButton);
        QCOMPARE(w->lbNome->text(), QStringLiteral("RESTAURANTE B"));
        QVERIFY(w->lbLatitude->text().startsWith(QStringLiteral("23:30:")));
        QVERIFY(!w->navDados->btnNext->isEnabled());
        QVERIFY(!w->navDados->btnLast->isEnabled());
        QTest::mouseClick(w->navDados->btnFirst, Qt::LeftButton);
        QCOMPARE(w->lbNome->text(), QStringLiteral("AUTO POSTO A"));
        checkBoxes();
    }

    // Removal stamps, then deletes the links and stops of this customer only.
    void removal() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 1), (102, 1, 1)"));
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO) "
                           "VALUES (1, 101, 1, 1), (2, 102, 3, 1)"));
        // Fires just before each link is deleted and notes the operator who last changed it. The
        // rows are inserted without cdOpAlter, so a 7 in the log can only come from an update made
        // before the delete.
        gatilho(QStringLiteral(
            "CREATE TRIGGER carimbo BEFORE DELETE ON PONTOAPOIOCLIENTE BEGIN "
            "INSERT INTO log_tarv (dsLog1, cdOp) VALUES ('DEL', OLD.cdOpAlter); END"));
        auto* w = abre(101);
        QCOMPARE(w->qryPontos->rowCount(), 2);
        // Yes/No questions titled "Aviso", one text for one point, another for several.
        boxes_->answer(
            MsgButton::No,
            kdv::test::ExpectedBox{.text = QStringLiteral("Confirma a exclusão deste Ponto de "
                                                          "Apoio em Todas as Rotas do Cliente?"),
                                   .caption = QStringLiteral("Aviso"),
                                   .buttons = MsgButton::Yes | MsgButton::No});
        // With no rows selected the button asks about a single point. The answer is No, so all
        // three links must still be there.
        QTest::mouseClick(w->btnExcluir, Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE"))[0][0].toInt(), 3);
        // Both rows of customer 101 are selected, which brings the plural wording. Their positions
        // 0 and 1 are points 1 and 2 by name.
        seleciona(w, {0, 1});
        boxes_->answer(MsgButton::Yes,
                       kdv::test::ExpectedBox{
                           .text = QStringLiteral("Confirma a exclusão de todos os Pontos de Apoio "
                                                  "Selecionados em Todas as Rotas do Cliente?"),
                           .caption = QStringLiteral("Aviso"),
                           .buttons = MsgButton::Yes | MsgButton::No});
        QTest::mouseClick(w->btnExcluir, Qt::LeftButton);
        // Customer 102 keeps its link to the very point that was removed from customer 101, and
        // keeps stop 2 as well. A delete that filtered on the point alone would take both.
        QCOMPARE(rows(QStringLiteral("SELECT cdcli, cdapoio FROM PONTOAPOIOCLIENTE")),
                 (QList<QVariantList>{{102, 1}}));
        QCOMPARE(rows(QStringLiteral("SELECT CDPONTOROTACLI FROM PONTOSROTACLI")),
                 (QList<QVariantList>{{2}}));
        // Two entries, both with operator 7: each removed link was stamped before it went, and
        // customer 102's link was never touched by a delete.
        QCOMPARE(rows(QStringLiteral("SELECT dsLog1, cdOp FROM log_tarv")),
                 (QList<QVariantList>{{"DEL", 7}, {"DEL", 7}}));
        QCOMPARE(w->qryPontos->rowCount(), 0);
        checkBoxes();
    }
    // Three selected points toggle between allowed and mandatory stop, with their route stops.
    void mandatoryStop() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 2), (101, 3, 1), (101, 4, 1)"));
        // Both customers have a stop at point 1. Only the first belongs to the customer in the
        // window, so the second shows whether the update is limited to that customer.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, "
                           "FLPARADA) VALUES (1, 101, 1, 1, 1), (2, 102, 3, 1, 1)"));
        auto* w = abre(101);
        seleciona(w, {0, 1, 2});  // by name: AUTO POSTO A, BALANÇA D, PRF C
        // The wording is in the singular although three rows are selected. Unlike removal, the
        // toggle is expected to ask with this one text here.
        boxes_->answer(MsgButton::Yes,
                       kdv::test::ExpectedBox{
                           .text = QStringLiteral("Marcar/Desmarcar este Ponto de Apoio como "
                                                  "parada Obrigatória em Todas as rotas do "
                                                  "Cliente?"),
                           .caption = QStringLiteral("Aviso"),
                           .buttons = MsgButton::Yes | MsgButton::No});
        w->MarcaParadaObrigatoria();
        // Points 1, 3 and 4 go from 1 (allowed) to 2 (mandatory). Point 2 was 2 already and is not
        // selected, so it stays. Had it been toggled it would read 1, as in mandatoryRowsAndMenu.
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio, flParada FROM PONTOAPOIOCLIENTE ORDER BY 1")),
                 (QList<QVariantList>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
        // The stop of customer 101's route follows the link to 2, and the other customer's stop at
        // the same point keeps 1.
        QCOMPARE(rows(QStringLiteral("SELECT CDCLI, FLPARADA FROM PONTOSROTACLI ORDER BY 1")),
                 (QList<QVariantList>{{101, 2}, {102, 1}}));
        checkBoxes();
    }

    // "Sim" in a restriction column is refused for the restricted types, kept for the others;
    // "&Salvar" writes the change with the operator.
    void restrictionColumns() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 3, 1)"));
        auto* w = abre(101);
        // The operator picks "Sim" in a flag cell: the grid hands the choice to the column.
        const auto escolhe = [w](int cdApoio, const char* titulo, int valor) {
            const QModelIndex i = celula(w, cdApoio, titulo);
            QVERIFY2(i.isValid(), titulo);
            QVERIFY2(i.flags() & Qt::ItemIsEditable, titulo);
            // setData is expected to return true even where the choice is refused with a message.
            // A refusal shows in the stored value, not in this result.
            QVERIFY(w->grPontos->model()->setData(i, valor));
        };
        // The message is queued before the cell is written, since the box opens while setData is
        // running. Point 3 has type 10, one of those without stop restrictions.
        boxes_->answer(MsgButton::Ok, QStringLiteral("Para este tipo de ponto de apoio não é "
                                                     "permitido validar a restrição de parada da "
                                                     "regra!"));
        escolhe(3, "Valida restrição de parada da regra", 1);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Para este tipo de ponto de apoio não é "
                                                     "permitido validar a restrição de parada da "
                                                     "área de risco!"));
        escolhe(3, "Valida restrição de parada da área de risco", 1);
        escolhe(1, "Valida restrição de parada da regra", 1);
        escolhe(1, "Matriz/Filial", 1);
        QVERIFY(w->pbSalva->isEnabled());
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        // The two columns of point 3 began as null and are saved as 0, so a refused Sim leaves a
        // Não behind. Point 1 keeps the two values picked for it, and its untouched area column
        // remains null. Both rows carry operator 7.
        QCOMPARE(linhas(QStringLiteral("SELECT cdapoio, flValidaRestrParadaRegra, "
                                       "flRestrParadaAreaRisco, flMatrizFilial, cdOpAlter FROM "
                                       "PONTOAPOIOCLIENTE ORDER BY 1")),
                 (QList<QVariantList>{{1, 1, QVariant(), 1, 7}, {3, 0, 0, QVariant(), 7}}));
        // Once saved there is nothing pending, so the button goes off again.
        QVERIFY(!w->pbSalva->isEnabled());
        checkBoxes();
    }

    // "Exportar": the customer's points, every column of the list, through the exporter's own
    // dialog.
    void exportThroughTheDialog() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 3, 1)"));
        auto* w = abre(101);
        QVERIFY(w->btnExportar->isEnabled());
        kdv::test::ScriptedModalRunner modal;
        kdv::test::ScriptedFileChooser files;
        QStringList refused;
        // Runner and file chooser are scripted before the click, because the click does not return
        // until the export dialog has been answered. The answer picks the csv format.
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &refused));
        QTemporaryDir dir;
        files.answer(dir.filePath(QStringLiteral("pontos.csv")));
        w->btnExportar->click();
        QCOMPARE(modal.ran(), QStringList{"ExportDialog"});
        QCOMPARE(refused, QStringList());
        checkBoxes();
        QFile f(dir.filePath(QStringLiteral("pontos.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte order mark is removed so that it does not stick to the first heading. Lines end
        // in CR LF, and dropping empty parts hides the piece after the last one.
        const QStringList lines = QString::fromUtf8(f.readAll())
                                      .remove(QChar(0xFEFF))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One heading line and one line for each of the two linked points.
        QCOMPARE(lines.size(), 3);
        // The number of headings, separated by semicolons, must equal the number of fields of the
        // list, so a column missing from the file is noticed here.
        QCOMPARE(lines.first().split(u';').size(), w->qryPontos->fieldCount());
        QVERIFY(lines.join(u'|').contains(QStringLiteral("AUTO POSTO A")));
        QVERIFY(lines.join(u'|').contains(QStringLiteral("PRF C")));
    }

    // The types without stop restrictions, whole: a point of a listed type is linked with both
    // restriction flags 0 and refuses "Sim" in either column; any other type is linked with 1
    // and keeps the "Sim" the operator picks after a "Não".
    void restrictionTypesWhole_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("semRestricao");
        // The range includes the neighbours of the listed types, such as 2 and 5 beside 3 and 4,
        // 13 and 15 beside 14, and 29 and 31 beside 30. A limit that is one too wide or too narrow
        // fails on its own row.
        for (int tipo : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 29, 30, 31})
            QTest::addRow("type %d", tipo)
                << tipo << QList<int>{3, 4, 10, 11, 12, 14, 30}.contains(tipo);
    }
    void restrictionTypesWhole() {
        QFETCH(int, tipo);
        QFETCH(bool, semRestricao);
        // Types 1, 2, 10 and 30 are already there from init, so the insert happens only when the
        // code is missing. One arg call fills all the places marked with %1.
        exec(QStringLiteral("INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) SELECT %1, "
                            "'TIPO %1' WHERE NOT EXISTS (SELECT 1 FROM TIPOPONTOAPOIO WHERE "
                            "cdtipoapoio = %1)")
                 .arg(tipo));
        exec(QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, "
                            "vllat, vllong, flativo) VALUES (60, 'PONTO 60', %1, 3509502, -22.7, "
                            "-47.2, 1)")
                 .arg(tipo));
        auto* w = abre(101);
        w->IncluiPonto(60);
        const QString flags = QStringLiteral(
            "SELECT flValidaRestrParadaRegra, flRestrParadaAreaRisco FROM PONTOAPOIOCLIENTE "
            "WHERE cdcli = 101 AND cdapoio = 60");
        // The starting value is what IncluiPonto writes, before any cell is touched: 0 in both
        // columns for a type without restrictions and 1 for the others.
        const int inicial = semRestricao ? 0 : 1;
        QCOMPARE(linhas(flags), (QList<QVariantList>{{inicial, inicial}}));
        auto* m = w->grPontos->model();
        for (const char* titulo : {"Valida restrição de parada da regra",
                                   "Valida restrição de parada da área de risco"}) {
            const QModelIndex i = celula(w, 60, titulo);
            QVERIFY2(i.isValid(), titulo);
            // An unrestricted link already holds 1, so writing 1 at once would show nothing. Going
            // to 0 first makes the later 1 a real change that has to survive the save.
            if (!semRestricao)
                QVERIFY(m->setData(i, 0));
            // A box is expected only for the listed types. Its last words follow the column: a
            // title containing regra gives that word, and the other title gives área de risco.
            if (semRestricao)
                boxes_->answer(MsgButton::Ok,
                               {.text = QStringLiteral("Para este tipo de ponto de apoio não é "
                                                       "permitido validar a restrição de parada "
                                                       "da %1!")
                                            .arg(QString::fromUtf8(titulo).contains(u"regra")
                                                     ? QStringLiteral("regra")
                                                     : QStringLiteral("área de risco")),
                                .caption = QStringLiteral("Atenção")});
            QVERIFY(m->setData(i, 1));
        }
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        const int final = semRestricao ? 0 : 1;
        // The flags end as they began, for different reasons: with a restricted type the Sim was
        // turned down, with the others it was put back after the Não.
        QCOMPARE(linhas(flags), (QList<QVariantList>{{final, final}}));
        checkBoxes();
    }

    // "Ponto fixo" changes only for a customer that routes dynamically; no column changes
    // without the editing right.
    void fixedPointColumn_data() {
        QTest::addColumn<QVariant>("rotaDinamica");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("editavel");
        // Only the value 1 opens the column. Both 0 and null count as not routing dynamically, and
        // a customer with 1 is still held back when the editing right is missing.
        QTest::newRow("rota dinâmica") << QVariant(1) << true << true;
        QTest::newRow("sem rota dinâmica") << QVariant(0) << true << false;
        QTest::newRow("nulo") << QVariant() << true << false;
        QTest::newRow("sem direito") << QVariant(1) << false << false;
    }
    void fixedPointColumn() {
        QFETCH(QVariant, rotaDinamica);
        QFETCH(bool, editar);
        QFETCH(bool, editavel);
        // This narrows the rights given by init and has to come before abre, as the window reads
        // them when it opens. The code left over does not open grid cells. In eachRightAlone that
        // takes the ending 230007.
        if (!editar)
            grant({QStringLiteral("200230001")});
        exec(QStringLiteral("UPDATE CLIENTE SET flUtilizaRotaDinamica = %1 WHERE cdCli = 101")
                 .arg(rotaDinamica.isNull() ? QStringLiteral("NULL") : rotaDinamica.toString()));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES (101, 1, 1)"));
        auto* w = abre(101);
        auto* m = w->grPontos->model();
        // Starting at -1 makes a missing heading fail the check below, rather than quietly testing
        // column 0.
        int coluna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Ponto fixo"))
                coluna = c;
        QVERIFY(coluna >= 0);
        const QModelIndex i = m->index(0, coluna);
        QCOMPARE(bool(m->flags(i) & Qt::ItemIsEditable), editavel);
        // The cell shows Sim for a stored 1, and the edit turns the save button on. When the
        // column is closed nothing is written, so both fields read afterwards must still be null.
        if (editavel) {
            QVERIFY(m->setData(i, 1));
            QCOMPARE(i.data().toString(), QStringLiteral("Sim"));
            QVERIFY(w->pbSalva->isEnabled());
            QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        }
        QCOMPARE(linhas(QStringLiteral("SELECT flPontoApoioFixo, cdOpAlter FROM PONTOAPOIOCLIENTE "
                                       "WHERE cdcli = 101 AND cdapoio = 1")),
                 (QList<QVariantList>{editavel ? QVariantList{1, 7}
                                               : QVariantList{QVariant(), QVariant()}}));
        checkBoxes();
    }

    // The stop rules of a point go to the link and its route stops together, or not at all.
    void stopRules_data() {
        QTest::addColumn<bool>("falha");
        QTest::newRow("grava") << false;
        QTest::newRow("segunda instrução falha") << true;
    }
    void stopRules() {
        QFETCH(bool, falha);
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, "
                           "hrMaxPermanencia) VALUES (101, 1, 1, '00:10'), (101, 2, 1, NULL)"));
        // Both stops are at point 2, one for each customer. The first has to follow the link's new
        // times, the second must not.
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO, "
                           "hrMaxPermanencia) VALUES (1, 101, 1, 2, NULL), (2, 102, 3, 2, NULL)"));
        // The trigger blocks the update of the stops. For the link to end up unchanged as well,
        // both updates have to share one transaction.
        if (falha)
            gatilho(
                QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON PONTOSROTACLI BEGIN "
                               "SELECT RAISE(ABORT, 'parada bloqueada'); END"));
        auto* w = abre(101);
        // Point 2 is second in the list, so it has to be located before the page is opened, or the
        // times would go to point 1.
        QVERIFY(w->qryPontos->locate({QStringLiteral("CDAPOIO")}, {2}));
        w->pgPrincipal->setCurrentIndex(1);
        w->tmMaxPermanencia->setTime(QTime(1, 15));
        w->tmIniPermitido->setTime(QTime(7, 0));
        w->tmFimPermitido->setTime(QTime(19, 30));
        // No text is given because it differs between the two data rows. It is read from the last
        // box shown and compared further down.
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(w->btnIncluiDadosAdicionais, Qt::LeftButton);
        const auto link = linhas(QStringLiteral(
            "SELECT hrMaxPermanencia, hrIniPermitido, hrFimPermitido, cdOpAlter FROM "
            "PONTOAPOIOCLIENTE WHERE cdapoio = 2"));
        const auto parada = linhas(
            QStringLiteral("SELECT CDCLI, hrMaxPermanencia, hrIniPermitido, hrFimPermitido FROM "
                           "PONTOSROTACLI ORDER BY 1"));
        const QString texto = boxes_->shown().last().text;
        if (falha) {
            // Not only the times but also the changing operator are null, so no part of the link's
            // update is left behind.
            QCOMPARE(link, (QList<QVariantList>{{QVariant(), QVariant(), QVariant(), QVariant()}}));
            QCOMPARE(parada, (QList<QVariantList>{{101, QVariant(), QVariant(), QVariant()},
                                                  {102, QVariant(), QVariant(), QVariant()}}));
            QVERIFY2(texto.startsWith(QStringLiteral(
                         "Ocorreu um erro e a atualização dos dados adicionais do ponto "
                         "selecionado não pode ser efetuada. Tente novamente ou encaminhe um "
                         "Print desta tela para o setor de Desenvolvimento.\n\n")),
                     qPrintable(texto));
            // After the fixed sentence and a blank line, the box has to show both the database's
            // message and the statement that failed.
            QVERIFY(texto.contains(QStringLiteral("parada bloqueada")));
            QVERIFY(texto.contains(QStringLiteral("UPDATE PONTOSROTACLI")));
        } else {
            QCOMPARE(link, (QList<QVariantList>{{"01:15", "07:00", "19:30", 7}}));
            QCOMPARE(parada, (QList<QVariantList>{{101, "01:15", "07:00", "19:30"},
                                                  {102, QVariant(), QVariant(), QVariant()}}));
            QCOMPARE(texto, QStringLiteral(
                                "Atualização dos dados adicionais no ponto efetuada com sucesso."));
            // The list is read again after the save and has to come back to point 2 instead of
            // jumping to the first row.
            QCOMPARE(w->qryPontos->fieldByName(QStringLiteral("CDAPOIO")).value().toInt(), 2);
        }
        checkBoxes();
    }

    // The stop rules of one link: that link alone takes the times, the operator and the change
    // time; of the stops, those of the same customer and point alone take the times.
    void stopRulesReachOnlyTheirLink() {
        // Three links with an earlier operator 3 and an old creation time: the same customer at
        // another point, the link being edited, and another customer at the same point. Each
        // neighbour differs from the target in just one part of the key.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, "
                           "hrMaxPermanencia, cdOp, dtIncl) VALUES (101, 1, 1, '00:10', 3, "
                           "'2020-01-02 03:04:05'), (101, 2, 2, NULL, 3, '2020-01-02 03:04:05'), "
                           "(102, 2, 1, NULL, 3, '2020-01-02 03:04:05')"));
        exec(
            QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDAPOIO) "
                           "VALUES (1, 101, 1, 2), (2, 102, 3, 2), (3, 101, 1, 1)"));
        auto* w = abre(101);
        QVERIFY(w->qryPontos->locate({QStringLiteral("CDAPOIO")}, {2}));
        w->pgPrincipal->setCurrentIndex(1);
        w->tmMaxPermanencia->setTime(QTime(1, 15));
        w->tmIniPermitido->setTime(QTime(7, 0));
        w->tmFimPermitido->setTime(QTime(19, 30));
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Atualização dos dados adicionais no ponto efetuada com "
                                      "sucesso."));
        QTest::mouseClick(w->btnIncluiDadosAdicionais, Qt::LeftButton);
        checkBoxes();
        // Only the middle row changes. It gains the three times, operator 7 as the one who changed
        // it, and a fresh change time, while creator 3 and the creation time of 2020 stay. The
        // other two rows are as inserted.
        KDV_COMPARE_ROWS(
            kdv::test::rows::PontoApoioClienteRegras,
            kdv::test::readRows(kdv::test::rows::PontoApoioClienteRegras),
            (QStringList{"101|1|1|~|~|00:10|~|~|~|~|~|~|~|3|~|2020-01-02 03:04:05.000|~",
                         "101|2|2|~|~|01:15|07:00|19:30|~|~|~|~|~|3|7|2020-01-02 "
                         "03:04:05.000|agora",
                         "102|2|1|~|~|~|~|~|~|~|~|~|~|3|~|2020-01-02 03:04:05.000|~"}));
        // Stop 1 has the same customer and point and takes the times. Stop 2 differs in the
        // customer and stop 3 in the point, so both stay empty.
        QCOMPARE(linhas(QStringLiteral("SELECT CDPONTOROTACLI, hrMaxPermanencia, hrIniPermitido, "
                                       "hrFimPermitido FROM PONTOSROTACLI ORDER BY 1")),
                 (QList<QVariantList>{{1, "01:15", "07:00", "19:30"},
                                      {2, QVariant(), QVariant(), QVariant()},
                                      {3, QVariant(), QVariant(), QVariant()}}));
    }

    // The city filter keeps the links whose city starts with the text.
    void cityFilter() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 1), (101, 3, 1), (101, 5, 1)"));
        auto* w = abre(101);
        QCOMPARE(w->qryPontos->rowCount(), 3);  // the inactive point is not listed
        // Typed in small letters, while the stored name is CAMPINAS, so the match must not depend
        // on case. Points 1 and 3 are there. Point 5 is too, but it is inactive and never listed.
        type(w->edFiltroCidade, QStringLiteral("camp"));
        // The Return key applies the filter here. cityFilterBeginnings goes through the button
        // instead, so both ways are covered.
        QTest::keyClick(w->edFiltroCidade, Qt::Key_Return);
        QCOMPARE(w->qryPontos->rowCount(), 2);
        // Undoing the filter has to bring back all three rows and also empty the text field.
        QTest::mouseClick(w->btnDesfazFiltro, Qt::LeftButton);
        QCOMPARE(w->qryPontos->rowCount(), 3);
        QVERIFY(w->edFiltroCidade->text().isEmpty());
    }

    // The city filter keeps the links whose city name begins with the text, never one that only
    // holds it further on.
    void cityFilterBeginnings_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("pontos");
        // Points 1 and 3 lie in CAMPINAS and point 2 in SÃO PAULO. The pieces paulo and inas stand
        // inside these names but do not begin them, so they find nothing. The accented são also
        // checks case matching beyond plain ASCII letters.
        QTest::newRow("camp") << "camp" << QStringList{"1", "3"};
        QTest::newRow("paulo") << "paulo" << QStringList{};
        QTest::newRow("são") << "são" << QStringList{"2"};
        QTest::newRow("inas") << "inas" << QStringList{};
    }
    void cityFilterBeginnings() {
        QFETCH(QString, texto);
        QFETCH(QStringList, pontos);
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 1), (101, 3, 1), (101, 4, 1)"));
        auto* w = abre(101);
        type(w->edFiltroCidade, texto);
        QTest::mouseClick(w->btnFiltrar, Qt::LeftButton);
        QStringList achados;
        const int coluna = w->qryPontos->fieldByName(QStringLiteral("CDAPOIO")).index();
        for (int r = 0; r < w->qryPontos->rowCount(); ++r)
            achados << w->qryPontos->valueAt(r, coluna).toString();
        // The rows come ordered by point name. Sorting the codes frees the comparison from that
        // order, which linksListedByNameTypeAndCity checks by itself.
        achados.sort();
        QCOMPARE(achados, pontos);
    }

    // The links list only points whose state is 1, by the point's name, then the type's
    // description, then the city (keys laid out against that order).
    void linksListedByNameTypeAndCity() {
        // Six points share one name, so the order must be decided by type and city. The last two
        // differ from a normal active point only in their state, null and 2, neither of which
        // counts as active.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, flativo) VALUES "
            "(6, 'AUTO POSTO A', 2, 3509502, 1), (7, 'AUTO POSTO A', 10, 3550308, 1), "
            "(9, 'AUTO POSTO A', 1, 3304557, 1), (10, 'AUTO POSTO A', 1, 3509502, 1), "
            "(11, 'AUTO POSTO A', 1, 3509502, NULL), (12, 'AUTO POSTO A', 1, 3509502, 2)"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES (101, 3, 1), "
            "(101, 5, 1), (101, 6, 1), (101, 7, 1), (101, 9, 1), (101, 10, 1), (101, 11, 1), "
            "(101, 12, 1), (102, 4, 1)"));
        auto* w = abre(101);
        QStringList listados;
        const int coluna = w->qryPontos->fieldByName(QStringLiteral("CDAPOIO")).index();
        for (int r = 0; r < w->qryPontos->rowCount(); ++r)
            listados << w->qryPontos->valueAt(r, coluna).toString();
        // With equal names, POLÍCIA comes before POSTO, so 7 is first. Points 10 and 9 are both
        // POSTO, in CAMPINAS and RIO DE JANEIRO. RESTAURANTE follows with 6, and PRF C is last by
        // name. Points 5, 11 and 12 are not active, and 4 belongs to customer 102.
        QCOMPARE(listados, (QStringList{"7", "10", "9", "6", "3"}));
    }

    // The customer drop-down lists the customers in situation 1 only, by name.
    void customersListedActiveByName() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES (103, "
                           "'ATIVO', '3'), (104, 'INATIVO', '4'), (105, 'SITUACAO DOIS', '5'), "
                           "(106, 'SEM SITUACAO', '6'), (107, 'NAO CLIENTE', '7')"));
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (103, 1), (104, 0), "
                           "(105, 2), (106, NULL)"));
        // Opened with code 0, so no customer is chosen and the drop-down is seen on its own.
        // Situations 0, 2 and null are left out, and so is 107, who is on the register but has no
        // customer row.
        auto* w = abre(0);
        QStringList nomes;
        for (int i = 0; i < w->cbCliente->count(); ++i)
            nomes << w->cbCliente->itemText(i);
        QCOMPARE(nomes, (QStringList{"ATIVO", "BOA MESA", "HORIZONTE"}));
    }

    // Linking one or all skips only the points this customer already has, not another
    // customer's.
    void linkingBesideAnotherCustomer_data() {
        QTest::addColumn<bool>("todos");
        QTest::newRow("um") << false;
        QTest::newRow("todos") << true;
    }
    void linkingBesideAnotherCustomer() {
        QFETCH(bool, todos);
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES (102, 2, 1)"));
        auto* w = abre(101);
        // Each path is tried against a link of customer 102 to the same point. A check for
        // existing links that looked at the point alone would skip it, and customer 101 would get
        // no row.
        if (todos)
            w->IncluiTodos({2});
        else
            w->IncluiPonto(2);
        QCOMPARE(rows(QStringLiteral("SELECT cdcli FROM PONTOAPOIOCLIENTE WHERE cdapoio = 2 "
                                     "ORDER BY cdcli")),
                 (QList<QVariantList>{{101}, {102}}));
    }

    // The type page lists this customer's rules only.
    void typeRulesOfThisCustomer() {
        exec(
            QStringLiteral("INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio) VALUES "
                           "(102, 2), (102, 30)"));
        auto* w = abre(101);
        w->pgPrincipal->setCurrentIndex(2);
        // Customer 102 now has two rules and customer 101 one, so the count and the type 1 below
        // show that the page is limited to the customer.
        QCOMPARE(w->qryTipos->rowCount(), 1);
        QCOMPARE(w->qryTipos->fieldByName(QStringLiteral("CDTIPOAPOIO")).asInteger(), 1);
    }

    // Rights by module; with no module code the links are shown and every action is disabled.
    void rights_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("20 todos") << 20 << kTodos << true;
        // This list leaves out the code ending in 002, yet every control checked is expected to be
        // enabled, so none of them may depend on it.
        QTest::newRow("30 com códigos 300")
            << 30 << QStringList{"300230001", "300230004", "300230005", "300230006",
                                 "300230007", "300230008", "300230009"}
            << true;
        QTest::newRow("30 com códigos 200") << 30 << kTodos << false;
        // Module code 0 belongs to neither family, so full rights in the 200 family open nothing,
        // while the list and the customer's data are still shown.
        QTest::newRow("sem módulo") << 0 << kTodos << false;
    }
    void rights() {
        QFETCH(int, modulo);
        QFETCH(QStringList, direitos);
        QFETCH(bool, habilitado);
        grant(direitos);
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1)"));
        auto* w = abre(101, modulo);
        QCOMPARE(w->qryPontos->rowCount(), 1);
        QCOMPARE(w->cbCliente->currentText(), QStringLiteral("BOA MESA"));
        QCOMPARE(w->edCNPJ->text(), QStringLiteral("11111111000111"));
        for (QWidget* b : std::initializer_list<QWidget*>{
                 w->btnIncluir, w->btnExcluir, w->btnDuplicar, w->btnExportar, w->cbCliente,
                 w->edFiltroCidade, w->btnIncluiDadosAdicionais})
            QCOMPARE(b->isEnabled(), habilitado);
        QCOMPARE(w->pbSalva->isVisible(), habilitado);
        // These two buttons stay hidden in this window whatever the rights, so they are checked
        // apart from the data row.
        QVERIFY(!w->pbNovo->isVisible() && !w->pbExclui->isVisible());
    }
    // Each right alone, in both families, opens its own controls and no other. The controls, in
    // order: "&Salvar" shown, the customer drop-down, the city filter, its button once a text is
    // typed, "Incluir", "Excluir", "Duplicar", the export, "Inclui dados adicionais", a link's
    // restriction cell edited by typing, adding and deleting a type rule, "Salva Tipo" shown and
    // the type rule's times edited by typing.
    void eachRightAlone_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("abertos");
        // Each digit is one control in the order given above. Ending 230001 opens digits 1, 9, 11
        // and 12, and 230007 opens 1, 9, 10 and 14. Together they also open digit 13, Salva Tipo,
        // which neither opens alone.
        const QList<std::pair<const char*, QString>> casos{
            {"", QStringLiteral("00000000000000")},
            {"230001", QStringLiteral("10000000101100")},
            {"230002", QStringLiteral("00000000000000")},
            {"230004", QStringLiteral("00001000000000")},
            {"230005", QStringLiteral("00000100000000")},
            {"230006", QStringLiteral("00000010000000")},
            {"230007", QStringLiteral("10000000110001")},
            {"230008", QStringLiteral("01110000000000")},
            {"230009", QStringLiteral("00000001000000")},
            {"230001+230007", QStringLiteral("10000000111111")},
        };
        for (const int modulo : {20, 30}) {
            const QString familia = modulo == 20 ? QStringLiteral("200") : QStringLiteral("300");
            for (const auto& [finais, abertos] : casos) {
                QStringList direitos;
                // Endings are joined by a plus sign. The empty text gives no rights at all because
                // empty parts are skipped, and the family prefix is put before each of the others.
                for (const QString& f : QString::fromLatin1(finais).split(u'+', Qt::SkipEmptyParts))
                    direitos << familia + f;
                QTest::addRow("%d %s", modulo, *finais ? finais : "nenhum")
                    << modulo << direitos << abertos;
            }
        }
        // The whole 200 family rewritten with 3 as first digit. Each module is then given the
        // complete rights of the other family, and all fourteen digits have to stay 0.
        QStringList outros;
        for (const QString& c : kTodos)
            outros << QStringLiteral("3") + c.mid(1);
        QTest::newRow("20 com a família 300") << 20 << outros << QStringLiteral("00000000000000");
        QTest::newRow("30 com a família 200") << 30 << kTodos << QStringLiteral("00000000000000");
    }
    void eachRightAlone() {
        QFETCH(int, modulo);
        QFETCH(QStringList, direitos);
        QFETCH(QString, abertos);
        grant(direitos);
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1)"));
        auto* w = abre(101, modulo);
        // The filter button needs a text as well as the right. Filling the field in each case
        // leaves the right as the only thing that decides digit 4.
        w->edFiltroCidade->setText(QStringLiteral("CAMP"));
        const QModelIndex restricao = celula(w, 1, "Valida restrição de parada da regra");
        QVERIFY(restricao.isValid());
        const bool celulaEditavel =
            bool(w->grPontos->model()->flags(restricao) & Qt::ItemIsEditable);
        // The grid cell was read first, and the type page is opened now for the last four
        // controls. Its one rule comes from init.
        w->pgPrincipal->setCurrentIndex(2);
        QCOMPARE(w->qryTipos->rowCount(), 1);
        QString estado;
        // Shown or not is asked with isHidden, which looks at the widget's own state. isVisible
        // would also be false for a button whose page is not the current one.
        for (const bool b :
             {!w->pbSalva->isHidden(), w->cbCliente->isEnabled(), w->edFiltroCidade->isEnabled(),
              w->btnFiltrar->isEnabled(), w->btnIncluir->isEnabled(), w->btnExcluir->isEnabled(),
              w->btnDuplicar->isEnabled(), w->btnExportar->isEnabled(),
              w->btnIncluiDadosAdicionais->isEnabled(), celulaEditavel,
              w->btnAdicionaTipo->isEnabled(), w->btnExcluiTipo->isEnabled(),
              !w->btnSalvaTipo->isHidden(), !w->edRegra[5]->isReadOnly()})
            estado += b ? u'1' : u'0';
        QCOMPARE(estado, abertos);
        QVERIFY(w->pbNovo->isHidden() && w->pbExclui->isHidden() && w->pbPesquisa->isHidden());
    }
    // The customer window hands the customer over as CdCliente, the trip consultation as CdCli.
    void customerFromEitherOpener_data() {
        QTest::addColumn<QByteArray>("campo");
        QTest::newRow("customer window") << QByteArray("CdCliente");
        QTest::newRow("trip consultation") << QByteArray("CdCli");
    }
    void customerFromEitherOpener() {
        QFETCH(QByteArray, campo);
        // Only the name of the field changes between the two rows. Both must end in the same
        // member, CdCli, and in the same customer shown.
        auto* w = abre(101, 20, campo.constData());
        QCOMPARE(w->CdCli, 101);
        QCOMPARE(w->cbCliente->currentText(), QStringLiteral("BOA MESA"));
    }
    // Removal and the mandatory toggle ask with Yes and No.
    void confirmationsOfferYesNo() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1)"));
        auto* w = abre(101);
        boxes_->answer(MsgButton::No);
        w->MarcaParadaObrigatoria();
        boxes_->answer(MsgButton::No);
        w->ExcluiPontos();
        // Checks each box raised by the two commands, both answered with No, for exactly these two
        // buttons.
        for (const auto& b : boxes_->shown())
            QCOMPARE(b.buttons, MsgButton::Yes | MsgButton::No);
        checkBoxes();
    }

    // Mandatory stops drawn in red; the pop-up menu's two commands.
    void mandatoryRowsAndMenu() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 2), (101, 2, 1)"));
        auto* w = abre(101);
        auto* m = w->grPontos->model();
        const int ultima = m->columnCount() - 1;
        for (int c : {0, ultima}) {
            // Row 0 is AUTO POSTO A with stop flag 2, row 1 RESTAURANTE B with 1. Testing the
            // first and last column stands for the whole row being red, and the other row must
            // give no colour of its own, so the grid's default applies.
            QCOMPARE(m->data(m->index(0, c), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!m->data(m->index(1, c), Qt::ForegroundRole).isValid());
        }
        const auto acoes = w->mnPontos->actions();
        QCOMPARE(acoes.size(), 2);
        QCOMPARE(acoes[0]->text(), QStringLiteral("Marcar/Desmarcar Parada Obrigatória"));
        QCOMPARE(acoes[1]->text(), QStringLiteral("Selecionar Todos"));
        acoes[1]->trigger();
        QCOMPARE(w->grPontos->selectionModel()->selectedRows().size(), 2);
        boxes_->answer(MsgButton::Yes);
        acoes[0]->trigger();
        // Each selected point flips from its own value: 1 goes from 2 to 1, and 2 from 1 to 2. The
        // command does not set the whole selection to one state.
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio, flParada FROM PONTOAPOIOCLIENTE ORDER BY 1")),
                 (QList<QVariantList>{{1, 1}, {2, 2}}));
        checkBoxes();
    }

    // Rules per type: a new one needs its type, a type already kept is refused, a save rewrites
    // the times of the customer's links of that type only, No leaves everything, deletion.
    void typeRules() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, "
                           "flativo) VALUES (6, 'RESTAURANTE E', 2, 3509502, 1)"));
        // Points 2 and 6 are customer 101's two links of type 2, which the new rule has to reach.
        // Points 1 and 3 have other types, and the last link has the right type but the wrong
        // customer.
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1), (101, 2, 1), (101, 3, 1), (101, 6, 1), (102, 2, 1)"));
        auto* w = abre(101);
        w->pgPrincipal->setCurrentIndex(2);
        QCOMPARE(w->qryTipos->rowCount(), 1);
        // Index 5 of the eight time fields is the maximum stay. In column order they are meal,
        // fuelling, delivery, loading, overnight, maximum stay, and start and end of the permitted
        // hours.
        QCOMPARE(w->edRegra[5]->text(), QStringLiteral("01:30"));

        QTest::mouseClick(w->btnAdicionaTipo, Qt::LeftButton);
        QVERIFY(w->cbTipo->isEnabled());
        // Without a type the save stops here, before the question about changing the links, so
        // just one box is queued.
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("O Tipo de Ponto de Apoio deve ser informado."));
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        // The page is kept while the rule is being added.
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("O Tipo de Ponto de Apoio deve ser informado."));
        w->pgPrincipal->setCurrentIndex(0);
        QCOMPARE(w->pgPrincipal->currentIndex(), 2);

        choose(w->cbTipo, QStringLiteral("POSTO"));
        // For a type that already has a rule the question comes first, and the refusal only after
        // the Yes. The two answers are therefore queued in this order.
        boxes_->answer(MsgButton::Yes);
        boxes_->answer(MsgButton::Ok, QStringLiteral("Tipo de Ponto de Apoio já cadastrado."));
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM TIPOPONTOAPOIOCLIENTE"))[0][0].toInt(),
                 1);

        choose(w->cbTipo, QStringLiteral("RESTAURANTE"));
        // Only digits are typed and the field supplies the colon, so 0045 is saved as 00:45. Index
        // 2, the delivery time, is left alone and must be stored as null.
        type(w->edRegra[0], QStringLiteral("0045"));
        type(w->edRegra[5], QStringLiteral("0200"));
        type(w->edRegra[6], QStringLiteral("0800"));
        type(w->edRegra[7], QStringLiteral("1800"));
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("As alterações irão modificar os \"Dados Adicionais\" dos "
                                      "pontos de apoio deste cliente onde o tipo do ponto de apoio "
                                      "seja igual ao que esta sendo alterado. Deseja continuar?"));
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        QCOMPARE(linhas(QStringLiteral("SELECT cdTipoApoio, hrTempoAlimentacao, hrTempoEntrega, "
                                       "hrMaxPermanencia, hrIniPermitido, hrFimPermitido, cdOpIncl "
                                       "FROM TIPOPONTOAPOIOCLIENTE WHERE cdTipoApoio = 2")),
                 (QList<QVariantList>{{2, "00:45", QVariant(), "02:00", "08:00", "18:00", 7}}));
        // The three times the links share with the rule reach points 2 and 6 of customer 101. The
        // meal time has no place in a link. Customer 102's link to point 2 and the links of other
        // types remain empty.
        QCOMPARE(linhas(QStringLiteral("SELECT cdcli, cdapoio, hrMaxPermanencia, hrIniPermitido, "
                                       "hrFimPermitido FROM PONTOAPOIOCLIENTE ORDER BY 1, 2")),
                 (QList<QVariantList>{{101, 1, QVariant(), QVariant(), QVariant()},
                                      {101, 2, "02:00", "08:00", "18:00"},
                                      {101, 3, QVariant(), QVariant(), QVariant()},
                                      {101, 6, "02:00", "08:00", "18:00"},
                                      {102, 2, QVariant(), QVariant(), QVariant()}}));
        // Adding is over, so the type can no longer be chosen. The links list must show the new
        // times as well, which the lookup of point 6 checks without reopening the window.
        QVERIFY(!w->cbTipo->isEnabled());
        QVERIFY(w->qryPontos->locate({QStringLiteral("CDAPOIO")}, {6}));
        QCOMPARE(w->qryPontos->fieldByName(QStringLiteral("HRMAXPERMANENCIA")).asString(),
                 QStringLiteral("02:00"));

        // No: the change is dropped.
        QVERIFY(w->qryTipos->locate({QStringLiteral("CDTIPOAPOIO")}, {1}));
        type(w->edRegra[5], QStringLiteral("0900"));
        boxes_->answer(MsgButton::No);
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        // After No the field goes back from 09:00 to the stored 01:30, so the screen never keeps a
        // time that was not saved.
        QCOMPARE(w->edRegra[5]->text(), QStringLiteral("01:30"));
        QCOMPARE(rows(QStringLiteral("SELECT hrMaxPermanencia FROM TIPOPONTOAPOIOCLIENTE WHERE "
                                     "cdTipoApoio = 1"))[0][0]
                     .toString(),
                 QStringLiteral("01:30"));

        // An impossible or half-typed time is refused before the question; nothing changes.
        for (const char* hora : {"2570", "1"}) {
            // 2570 fills the field with an hour and minutes that do not exist, and 1 leaves it
            // unfinished. Only one box is queued, as the refusal has to come before the question
            // about the links.
            type(w->edRegra[5], QString::fromLatin1(hora));
            boxes_->answer(MsgButton::Ok, QStringLiteral("Hora inválida em \"Máx. Permanência\": "
                                                         "informe hh:mm, de 00:00 a 23:59."));
            QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
            QCOMPARE(rows(QStringLiteral("SELECT hrMaxPermanencia FROM TIPOPONTOAPOIOCLIENTE "
                                         "WHERE cdTipoApoio = 1"))[0][0]
                         .toString(),
                     QStringLiteral("01:30"));
        }
        // A valid time again, then No: the rule shows its stored times.
        type(w->edRegra[5], QStringLiteral("0900"));
        boxes_->answer(MsgButton::No,
                       QStringLiteral("As alterações irão modificar os \"Dados Adicionais\" dos "
                                      "pontos de apoio deste cliente onde o tipo do ponto de apoio "
                                      "seja igual ao que esta sendo alterado. Deseja continuar?"));
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        // The invalid text from the loop must not linger either. After a valid time and a No, the
        // field shows the stored value again.
        QCOMPARE(w->edRegra[5]->text(), QStringLiteral("01:30"));

        boxes_->answer(MsgButton::Yes, QStringLiteral("Deseja excluir o item selecionado?"));
        QTest::mouseClick(w->btnExcluiTipo, Qt::LeftButton);
        // Deleting removes the selected rule, type 1, and leaves the one for type 2 that was added
        // earlier.
        QCOMPARE(rows(QStringLiteral("SELECT cdTipoApoio FROM TIPOPONTOAPOIOCLIENTE")),
                 (QList<QVariantList>{{2}}));
        checkBoxes();
    }

    // A rule per type read back whole: each of the eight times in its own column, a new rule
    // stamped with its creation and operator, a changed one with the change and its operator;
    // the other customer's rule of the same type untouched.
    void typeRuleWrittenWhole_data() {
        QTest::addColumn<bool>("nova");
        QTest::addColumn<QStringList>("esperadas");
        // Customer 102's rule for type 2, expected unchanged in both cases. Its eight times all
        // differ, from 00:01 to 00:08, so any overwriting or swapping of columns would show.
        const QString outro = QStringLiteral(
            "102|2|00:01|00:02|00:03|00:04|00:05|00:06|00:07|"
            "00:08|2020-01-02 03:04:05.000|~|3|~");
        // The old rule for type 1 stays as init wrote it, with no stamps. The new one ends in its
        // creation time, no change time, creator 7 and no changer.
        QTest::newRow("new rule") << true
                                  << QStringList{QStringLiteral("101|1|~|~|~|~|~|01:30|06:00|"
                                                                "22:00|~|~|~|~"),
                                                 QStringLiteral("101|2|00:45|00:10|01:05|00:20|"
                                                                "09:00|02:00|08:00|18:00|agora|~|"
                                                                "7|~"),
                                                 outro};
        // Here the stamps sit the other way round: change time and changer 7 are filled, while
        // creation time and creator stay null because init gave none. Saving a change must not
        // invent them.
        QTest::newRow("changed rule")
            << false
            << QStringList{QStringLiteral("101|1|00:45|00:10|01:05|00:20|09:00|02:00|08:00|18:00|"
                                          "~|agora|~|7"),
                           outro};
    }
    void typeRuleWrittenWhole() {
        QFETCH(bool, nova);
        QFETCH(QStringList, esperadas);
        exec(QStringLiteral(
            "INSERT INTO TIPOPONTOAPOIOCLIENTE (CdCli, cdTipoApoio, hrTempoAlimentacao, "
            "hrTempoAbastecimento, hrTempoEntrega, hrTempoColeta, hrTempoPernoite, "
            "hrMaxPermanencia, hrIniPermitido, hrFimPermitido, dtIncl, cdOpIncl) VALUES (102, 2, "
            "'00:01', '00:02', '00:03', '00:04', '00:05', '00:06', '00:07', '00:08', "
            "'2020-01-02 03:04:05', 3)"));
        auto* w = abre(101);
        w->pgPrincipal->setCurrentIndex(2);
        if (nova) {
            QTest::mouseClick(w->btnAdicionaTipo, Qt::LeftButton);
            choose(w->cbTipo, QStringLiteral("RESTAURANTE"));
        }
        // Eight different values, typed in the same order as the columns that are read back. With
        // equal values two swapped fields would go unnoticed.
        const char* horas[] = {"0045", "0010", "0105", "0020", "0900", "0200", "0800", "1800"};
        for (int i = 0; i < 8; ++i)
            type(w->edRegra[i], QString::fromLatin1(horas[i]));
        boxes_->answer(MsgButton::Yes);
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        checkBoxes();
        KDV_COMPARE_ROWS(kdv::test::rows::TipoPontoApoioCliente,
                         kdv::test::readRows(kdv::test::rows::TipoPontoApoioCliente), esperadas);
    }

    // A failing propagation leaves the rule and the links as they were, and is shown.
    void typeRuleFailedPropagation() {
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(101, 1, 1)"));
        // The trigger blocks changes to the links, not to the rule. The rule can only keep 01:30
        // if its own update is taken back with the failed one.
        gatilho(
            QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON PONTOAPOIOCLIENTE BEGIN "
                           "SELECT RAISE(ABORT, 'vínculo bloqueado'); END"));
        auto* w = abre(101);
        w->pgPrincipal->setCurrentIndex(2);
        type(w->edRegra[5], QStringLiteral("0300"));
        // Two boxes in order: Yes to the question about the links, then the error message to
        // acknowledge.
        boxes_->answer(MsgButton::Yes);
        boxes_->answer(MsgButton::Ok);
        QTest::mouseClick(w->btnSalvaTipo, Qt::LeftButton);
        QVERIFY(boxes_->shown().last().text.contains(QStringLiteral("vínculo bloqueado")));
        QCOMPARE(rows(QStringLiteral("SELECT hrMaxPermanencia FROM TIPOPONTOAPOIOCLIENTE"))[0][0]
                     .toString(),
                 QStringLiteral("01:30"));
        QVERIFY(linhas(QStringLiteral("SELECT hrMaxPermanencia FROM PONTOAPOIOCLIENTE"))[0][0]
                    .isNull());
        checkBoxes();
    }

    // The search for the customer: points around Campinas (-22.9056, -47.0608) at the edges of
    // the 10 km box (10 x 1000 / 105984 = 0.0943539 degrees); the linked point never listed.
    void searchCriteria_data() {
        QTest::addColumn<QString>("noRaio");
        QTest::addColumn<QString>("foraRaio");
        QTest::addColumn<QStringList>("situacoes");
        QTest::addColumn<QStringList>("esperados");
        // Searching by city alone compares the city code, which points 1, 3, 5 and 8 share. Point
        // 8 is missing from the result because the customer already has it.
        QTest::newRow("cidade") << ""
                                << "" << QStringList{}
                                << QStringList{"AUTO POSTO A", "POSTO INATIVO", "PRF C"};
        // With a distance the box around the city's coordinates decides instead of the city code.
        // BORDA DENTRO is listed although its city is another one, and PRF C falls out: -22.8 lies
        // north of the upper edge at about -22.8112.
        QTest::newRow("no raio 10")
            << "10"
            << "" << QStringList{}
            << QStringList{"AUTO POSTO A", "BORDA DENTRO", "POSTO INATIVO"};  // PRF C: -22.8
        QTest::newRow("fora do raio 10")
            << ""
            << "10" << QStringList{} << QStringList{"RESTAURANTE B"};  // BALANÇA D: latitude inside
        // Ticking this box asks for situation 3, which the test gives to PRF C alone. The other
        // points are set to 1.
        QTest::newRow("situação liberado")
            << ""
            << "" << QStringList{"cbLiberado"} << QStringList{"PRF C"};
    }
    void searchCriteria() {
        QFETCH(QString, noRaio);
        QFETCH(QString, foraRaio);
        QFETCH(QStringList, situacoes);
        QFETCH(QStringList, esperados);
        // All points are made active first, so that POSTO INATIVO may appear, and the cases turn
        // on place and situation only.
        exec(QStringLiteral("UPDATE PONTOAPOIO SET flativo = 1, flsituacao = 1"));
        exec(QStringLiteral("UPDATE PONTOAPOIO SET flsituacao = 3 WHERE cdapoio = 3"));
        // The box reaches from -22.9056 up to about -22.81125 in latitude and down to about
        // -47.15515 in longitude. Point 6, at -22.8113 and -47.1551, is just inside on both. Point
        // 7, at -22.8112, is just beyond the latitude edge.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES "
            "(6, 'BORDA DENTRO', 1, 3550308, -22.8113, -47.1551, 1, 1), "
            "(7, 'BORDA FORA', 1, 3550308, -22.8112, -47.0608, 1, 1), "
            "(8, 'JÁ VINCULADO', 1, 3509502, -22.9, -47.06, 1, 1)"));
        exec(QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio) VALUES (101, 8)"));
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
        type(s->dfRaio, noRaio);
        type(s->dfForaRaio, foraRaio);
        // The check boxes are looked up by object name, so the data rows can name them as plain
        // text.
        for (const QString& c : situacoes)
            s->findChild<QCheckBox*>(c)->setChecked(true);
        s->pbPesq->click();
        QStringList nomes;
        for (int r = 0; r < s->QueryCons->rowCount(); ++r)
            nomes << s->QueryCons
                         ->valueAt(r,
                                   s->QueryCons->fieldByName(QStringLiteral("DSFANTASIA")).index())
                         .toString();
        // Joined into one text, a failed comparison prints both complete lists instead of the
        // first difference only.
        QCOMPARE(nomes.join(QStringLiteral(", ")), esperados.join(QStringLiteral(", ")));
        checkBoxes();
    }

    // Both distances around the city: the points inside the "No Raio" box and outside the
    // "Fora do Raio" one, a ring; the city's own code is then no criterion.
    void searchBetweenBothDistances() {
        // ANEL is 0.0556 degrees off in latitude and 0.0608 in longitude. The 10 km box allows
        // 0.0944 and the 1 km box 0.0094, so it is inside the first and outside the second on both
        // axes. Its city code is not that of Campinas.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, vllat, vllong, "
            "flativo, flsituacao) VALUES (6, 'ANEL', 1, 3550308, -22.85, -47.0, 1, 1)"));
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
        type(s->dfRaio, QStringLiteral("10"));
        type(s->dfForaRaio, QStringLiteral("1"));
        s->pbPesq->click();
        QStringList nomes;
        for (int r = 0; r < s->QueryCons->rowCount(); ++r)
            nomes << s->QueryCons
                         ->valueAt(r,
                                   s->QueryCons->fieldByName(QStringLiteral("DSFANTASIA")).index())
                         .toString();
        // AUTO POSTO A is left out because it lies within the inner box, and PRF C because its
        // latitude is beyond the outer one.
        QCOMPARE(nomes, QStringList{"ANEL"});
        checkBoxes();
    }

    // "Fora do Raio" 10 around Campinas: a point is listed when its latitude lies outside the
    // box's latitude range and its longitude outside its longitude range; an edge belongs to the
    // range. Each edge at the box (d = 10 x 1000 / 105984 degrees), a millionth of a degree
    // inside and one outside, the other coordinate far outside.
    void searchOutsideTheBoxEdges_data() { linhasDeBorda(); }
    void searchOutsideTheBoxEdges() {
        QFETCH(char, borda);
        QFETCH(int, passo);
        // Step 1 means a millionth of a degree beyond the edge, the only position that is listed.
        // On the edge and just inside, the coordinate still belongs to the range.
        const bool listado = passo == 1;
        apoioNaBorda(3509502, 10, borda, passo, 1);
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        // No point from init has BORDA in its name, so the result can only be the one point placed
        // for this case, and the count is 1 or 0.
        type(s->dfNomeFantasia, QStringLiteral("BORDA"));
        choose(s->cbCidade, QStringLiteral("CAMPINAS - SP"));
        type(s->dfForaRaio, QStringLiteral("10"));
        s->pbPesq->click();
        QVERIFY(s->QueryCons->isActive());
        QCOMPARE(s->QueryCons->rowCount(), listado ? 1 : 0);
        checkBoxes();
    }

    // Every criterion but the city and the state closes a listed result when it changes: the
    // name, the CNPJ, the type, both coordinates, both distances and each situation.
    void changedCriterionClosesTheResult_data() {
        QTest::addColumn<QString>("criterio");
        for (const char* c :
             {"Nome Fantasia", "CNPJ", "Tipo", "Latitude", "Longitude", "No Raio", "Fora do Raio",
              "Averiguar", "Averiguando", "Liberado", "Não Liberado"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void changedCriterionClosesTheResult() {
        QFETCH(QString, criterio);
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        s->pbPesq->click();
        // Points 1 to 4: nothing is linked yet, and point 5 is inactive. An open result is needed
        // first, otherwise its closing would prove nothing.
        QCOMPARE(s->QueryCons->rowCount(), 4);
        const QHash<QString, QWidget*> campos{{QStringLiteral("Nome Fantasia"), s->dfNomeFantasia},
                                              {QStringLiteral("CNPJ"), s->dfCNPJ},
                                              {QStringLiteral("Tipo"), s->cbTipo},
                                              {QStringLiteral("Latitude"), s->edLatitude},
                                              {QStringLiteral("Longitude"), s->edLongitude},
                                              {QStringLiteral("No Raio"), s->dfRaio},
                                              {QStringLiteral("Fora do Raio"), s->dfForaRaio},
                                              {QStringLiteral("Averiguar"), s->cbAveriguar},
                                              {QStringLiteral("Averiguando"), s->cbAveriguando},
                                              {QStringLiteral("Liberado"), s->cbLiberado},
                                              {QStringLiteral("Não Liberado"), s->cbNaoLiberado}};
        QWidget* campo = campos.value(criterio);
        // The coordinates are tried first because they take a full text with the hemisphere. The
        // other widgets are told apart by their class, and what is neither list nor check box is
        // typed into as a line edit.
        if (campo == s->edLatitude)
            typeCoordinate(s->edLatitude, QStringLiteral("22:54:20(S)"));
        else if (campo == s->edLongitude)
            typeCoordinate(s->edLongitude, QStringLiteral("047:03:39(O)"));
        else if (auto* lista = qobject_cast<QComboBox*>(campo))
            choose(lista, QStringLiteral("RESTAURANTE"));
        else if (auto* caixa = qobject_cast<QCheckBox*>(campo))
            caixa->setChecked(true);
        else
            type(qobject_cast<QLineEdit*>(campo), QStringLiteral("1"));
        QVERIFY(!s->QueryCons->isActive());
        checkBoxes();
    }

    // The coordinates, both distances, the city and the state stand in the group "Localização do
    // Ponto".
    void searchLocationGroup() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        auto* grupo = s->findChild<QGroupBox*>(QStringLiteral("gbCoordenadas"));
        QVERIFY(grupo);
        QCOMPARE(grupo->title(), QStringLiteral("Localização do Ponto"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Consulta de Ponto de Apoio"));
        QCOMPARE(s->lNomeTela->text(), QStringLiteral("Consulta Ponto de Apoio"));
        // isAncestorOf also accepts a widget nested in another container inside the group, so the
        // layout may change as long as these six stay within it.
        for (QWidget* c :
             {static_cast<QWidget*>(s->edLatitude), static_cast<QWidget*>(s->edLongitude),
              static_cast<QWidget*>(s->dfRaio), static_cast<QWidget*>(s->dfForaRaio),
              static_cast<QWidget*>(s->cbCidade), static_cast<QWidget*>(s->cbEstado)})
            QVERIFY2(grupo->isAncestorOf(c), qPrintable(c->objectName()));
        s->show();
        kdv::test::foto(*s, QStringLiteral("papoio_cliente_pesquisa"));
        checkBoxes();
    }

    // Coordinates with an empty "No Raio": the number error and nothing read. An empty longitude
    // left alone says nothing.
    void searchCoordinatesWithoutRadius() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        // Focus goes in and out without typing, and the signal is then sent by hand so that the
        // check does not depend on the window being active. An empty coordinate must raise no
        // message.
        s->edLongitude->setFocus();
        s->dfNomeFantasia->setFocus();
        emit s->edLongitude->editingFinished();
        QCOMPARE(boxes_->shown().size(), 0);
        typeCoordinate(s->edLatitude, QStringLiteral("22:54:20(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("047:03:39(O)"));
        boxes_->answer(MsgButton::Ok);
        s->pbPesq->click();
        // With coordinates given, the distance is needed as a number, and the empty field makes
        // the search stop with this error. The query is never opened.
        QVERIFY(boxes_->shown().last().text.contains(QStringLiteral("não é um número válido")));
        QVERIFY(!s->QueryCons->isActive());
        checkBoxes();
    }

    // Selecting hands the current point over only when its code is above 0: a listed point of
    // code 0 is not linked, code 1 is.
    void searchHandOverCodeLimit_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("vinculado");
        QTest::newRow("1") << 1 << "AUTO POSTO A" << true;
        QTest::newRow("0") << 0 << "PONTO ZERO" << false;
    }
    void searchHandOverCodeLimit() {
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        QFETCH(bool, vinculado);
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdtipoapoio, cdcid, "
                           "vllat, vllong, flativo) VALUES (0, 'PONTO ZERO', 1, 3509502, -22.7, "
                           "-47.2, 1)"));
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        type(s->dfNomeFantasia, nome);
        s->pbPesq->click();
        // The name narrows the list to a single point, so the current record is the one handed
        // over. No row has to be selected.
        QCOMPARE(s->QueryCons->rowCount(), 1);
        QCOMPARE(s->QueryCons->fieldByName(QStringLiteral("CDAPOIO")).asInteger(), codigo);
        s->pbSel->click();
        // The row with code 0 was listed and chosen, yet no link may be written. Code 1 is the
        // smallest that is accepted.
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio FROM PONTOAPOIOCLIENTE WHERE cdcli = 101")),
                 vinculado ? QList<QVariantList>{{codigo}} : QList<QVariantList>{});
        checkBoxes();
    }

    // Several rows chosen: one question, each linked; all listed: its question, all linked.
    void searchHandOver() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->rowCount(), 4);
        // The rows are added one by one without clearing, so both remain selected. By name, rows 0
        // and 1 are points 1 and 4, the two codes expected after the Yes.
        s->DBGrid1->selectionModel()->select(
            s->DBGrid1->model()->index(0, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        s->DBGrid1->selectionModel()->select(
            s->DBGrid1->model()->index(1, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Confirma a inclusão de todos os Pontos de Apoio "
                                      "Selecionados em Todas as Rotas do Cliente?"));
        s->pbSel->click();
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio FROM PONTOAPOIOCLIENTE ORDER BY 1")),
                 (QList<QVariantList>{{1}, {4}}));
        settle();
        auto* t = w->AbrePesquisa();
        t->pbPesq->click();
        // The second search offers only points 2 and 3, since the two just linked are no longer
        // listed. Linking all then has just these two to add.
        QCOMPARE(t->QueryCons->rowCount(), 2);
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Confirma a inclusão de todos os pontos listados abaixo ao "
                                      "cliente? \n\nATNEÇÃO: caso exista uma quantidade muito "
                                      "grande de pontos a serem inclusos, este procedimento "
                                      "poderá se tornar muito lento e causar travamento "
                                      "temporário do sistema."));
        t->btnVinculaTodos->click();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio FROM PONTOAPOIOCLIENTE ORDER BY 1")),
                 (QList<QVariantList>{{1}, {2}, {3}, {4}}));
        // The customer window behind the search must have read its list again, with all four
        // points.
        QCOMPARE(w->qryPontos->rowCount(), 4);
        checkBoxes();
    }
    // One row selected is handed over without the question of several rows, and the window
    // closes; so does linking all.
    void searchHandOverOneSelected() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->rowCount(), 4);
        s->DBGrid1->selectionModel()->select(
            s->DBGrid1->model()->index(1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Selection and current row are separate things in Qt. The current one is set as well so
        // that the query stands on the same record and gives the code of the row being handed
        // over.
        s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(1, 0));
        const int codigo = s->QueryCons->fieldByName(QStringLiteral("CDAPOIO")).asInteger();
        s->pbSel->click();
        QVERIFY(boxes_->shown().isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio FROM PONTOAPOIOCLIENTE")),
                 (QList<QVariantList>{{codigo}}));
        // The window has closed itself but the object can still be asked. Waiting with settle
        // comes only after this check.
        QVERIFY(s->isClosed());
        settle();
        auto* t = w->AbrePesquisa();
        t->pbPesq->click();
        boxes_->answer(MsgButton::Yes);
        t->btnVinculaTodos->click();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE")).at(0).at(0).toInt(),
                 4);
        QVERIFY(t->isClosed());
        checkBoxes();
    }
    // In consultation only, neither selecting nor linking all hands anything over.
    void searchConsultOnly() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        // Mode C must make both buttons harmless without any question, so no answer is queued.
        s->Modo = QLatin1Char('C');
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->rowCount(), 4);
        s->btnVinculaTodos->click();
        s->pbSel->click();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE")).at(0).at(0).toInt(),
                 0);
        checkBoxes();
    }
    // No to either question of the search hands nothing over: no link is written.
    void searchHandOverRefused() {
        auto* w = abre(101);
        auto* s = w->AbrePesquisa();
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->rowCount(), 4);
        // Two rows are selected because the question appears only for several. One row would be
        // handed over without asking.
        for (int linha : {0, 1})
            s->DBGrid1->selectionModel()->select(
                s->DBGrid1->model()->index(linha, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        boxes_->answer(MsgButton::No,
                       QStringLiteral("Confirma a inclusão de todos os Pontos de Apoio "
                                      "Selecionados em Todas as Rotas do Cliente?"));
        s->pbSel->click();
        // The second button is clicked on the same search window, so a No to the first question
        // has to leave it open.
        boxes_->answer(MsgButton::No);
        s->btnVinculaTodos->click();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE")).at(0).at(0).toInt(),
                 0);
        QCOMPARE(w->qryPontos->rowCount(), 0);
        checkBoxes();
    }
    // Active customers 1 "UM" (CNPJ 11) and 2 "DOIS" (22), linked to points 1 and 2.
    void clientesUmEDois() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES (1, 'UM', "
                           "'11'), (2, 'DOIS', '22')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (1, 1), (2, 1)"));
        exec(
            QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                           "(1, 1, 1), (2, 2, 1)"));
    }
    // The copy between customers: source 101, destination 102.
    TfrmDuplicaPtoApoioCli* duplica() {
        // The two customers share point 2, while 1 and 3 exist only at the source and 4 only at
        // the destination. Point 1 has every rule filled in so that a copy can be checked in full.
        // The rows must exist before Inicializa, which loads the source grid.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, hrMaxPermanencia, "
            "hrIniPermitido, hrFimPermitido, flAtivo, flNaoPermitePernoite) VALUES "
            "(101, 1, 2, '01:00', '06:00', '20:00', 1, 1), (101, 2, 1, NULL, NULL, NULL, 1, 0), "
            "(101, 3, 1, NULL, NULL, NULL, 1, 0), (102, 2, 1, NULL, NULL, NULL, 1, 0), "
            "(102, 4, 1, NULL, NULL, NULL, 1, 0)"));
        auto* d = kdv::forms::Forms::create<TfrmDuplicaPtoApoioCli>(nullptr);
        d->Inicializa(101);
        return d;
    }
    static QStringList grade(const kdv::controls::StringGrid* g, int coluna) {
        QStringList t;
        // Row 0 of the grid is the heading, so the data run from 1 to linhasDados. Column 0 holds
        // the name with city and state, column 1 the point's code and column 2 its mark.
        for (int r = 1; r <= TfrmDuplicaPtoApoioCli::linhasDados(*g); ++r)
            t << g->cell(coluna, r);
        return t;
    }
    static void escolheDestino(TfrmDuplicaPtoApoioCli* d) {
        d->cbDestino->setCurrentIndex(d->cbDestino->findData(102));
        // Changing the index from code does not send activated, which Qt keeps for the user's own
        // choice. Without this line the dialog would not load the destination.
        emit d->cbDestino->activated(d->cbDestino->currentIndex());
    }

    // The customer code handed over by the opener is taken when it is above 0: the drop-down
    // shows the customer, its links are listed and "Incluir Ponto de Apoio" is enabled. At 0 or
    // below no customer is chosen.
    void presetCustomerCodeLimit_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QVariantList>("pontos");
        // Codes 2 and 1 are real customers with one link each, 0 is the limit itself and -1 lies
        // below it. An empty name stands for nothing chosen.
        QTest::newRow("2") << 2 << "DOIS" << QVariantList{2};
        QTest::newRow("1") << 1 << "UM" << QVariantList{1};
        QTest::newRow("0") << 0 << "" << QVariantList{};
        QTest::newRow("-1") << -1 << "" << QVariantList{};
    }
    void presetCustomerCodeLimit() {
        QFETCH(int, codigo);
        QFETCH(QString, cliente);
        QFETCH(QVariantList, pontos);
        clientesUmEDois();
        auto* w = abre(codigo);
        QVERIFY(w);
        QCOMPARE(w->cbCliente->currentText(), cliente);
        QVariantList lidos;
        // With no customer the query may never have been opened, so its rows are read only when it
        // is active. The list then stays empty, as the data row expects.
        if (w->qryPontos->isActive())
            for (int r = 0; r < w->qryPontos->rowCount(); ++r)
                lidos << w->qryPontos->valueAt(r, w->qryPontos->fieldByName("CDAPOIO").index());
        QCOMPARE(lidos, pontos);
        QCOMPARE(w->btnIncluir->isEnabled(), !pontos.isEmpty());
        checkBoxes();
    }

    // The source customer given by the opener is taken when its code is above 0: drop-down,
    // CNPJ, code and the source grid with its links. At 0 or below nothing is chosen.
    void copySourceCodeLimit_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QStringList>("pontos");
        QTest::newRow("2") << 2 << "DOIS"
                           << "22" << QStringList{"RESTAURANTE B (SÃO PAULO/SP)"};
        QTest::newRow("1") << 1 << "UM"
                           << "11" << QStringList{"AUTO POSTO A (CAMPINAS/SP)"};
        QTest::newRow("0") << 0 << ""
                           << "" << QStringList{};
        QTest::newRow("-1") << -1 << ""
                            << "" << QStringList{};
    }
    void copySourceCodeLimit() {
        QFETCH(int, codigo);
        QFETCH(QString, cliente);
        QFETCH(QString, cnpj);
        QFETCH(QStringList, pontos);
        clientesUmEDois();
        auto* d = kdv::forms::Forms::create<TfrmDuplicaPtoApoioCli>(nullptr);
        d->Inicializa(codigo);
        QCOMPARE(d->cbOrigem->currentText(), cliente);
        QCOMPARE(d->edCNPJOrigem->text(), cnpj);
        // The label shows the code only when a customer was taken. For 0 and -1 it has to be empty
        // rather than show the number.
        QCOMPARE(d->lbCodOrigem->text(), pontos.isEmpty() ? QString() : QString::number(codigo));
        QCOMPARE(grade(d->grOrigem, 0), pontos);
        // With no destination chosen yet, each source row carries mark 1, meaning that it can
        // still be copied. The expected list has as many marks as there are points.
        QCOMPARE(grade(d->grOrigem, 2), QStringList(pontos.size(), QStringLiteral("1")));
        d->close();
        checkBoxes();
    }

    // Both customer lists offer the active customers only, by name; a CNPJ typed on either
    // side picks its customer, one not in the list is reported with its side's message.
    void copyCustomerLists_data() {
        QTest::addColumn<bool>("origem");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("origem") << true << "Cliente não Localizado"
                                << "Contato Cliente";
        QTest::newRow("destino") << false << "Cliente destino não Localizado"
                                 << "Cliente";
    }
    void copyCustomerLists() {
        QFETCH(bool, origem);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCgcCpf) VALUES (103, "
                           "'ATIVO', '3'), (104, 'INATIVO', '4'), (105, 'SITUACAO DOIS', '5'), "
                           "(106, 'SEM SITUACAO', '6'), (107, 'NAO CLIENTE', '7')"));
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (103, 1), (104, 0), "
                           "(105, 2), (106, NULL)"));
        auto* d = duplica();
        QComboBox* lista = origem ? d->cbOrigem : d->cbDestino;
        QLineEdit* cnpj = origem ? d->edCNPJOrigem : d->edCNPJDestino;
        QLabel* codigo = origem ? d->lbCodOrigem : d->lbCodDestino;
        QStringList nomes;
        for (int i = 0; i < lista->count(); ++i)
            nomes << lista->itemText(i);
        QCOMPARE(nomes, (QStringList{"ATIVO", "BOA MESA", "HORIZONTE"}));
        // Setting the text from code does not send editingFinished, so the test sends it, as
        // leaving the field would.
        cnpj->setText(QStringLiteral("3"));
        emit cnpj->editingFinished();
        QCOMPARE(lista->currentText(), QStringLiteral("ATIVO"));
        QCOMPARE(codigo->text(), QStringLiteral("103"));
        // The CNPJ 4 belongs to a customer in situation 0 and 5 to one in situation 2. Both exist
        // on the register but not in the list, and the earlier choice, 103, has to remain.
        for (const char* fora : {"4", "5"}) {
            boxes_->answer(MsgButton::Ok, kdv::test::ExpectedBox{.text = texto, .caption = titulo});
            cnpj->setText(QLatin1String(fora));
            emit cnpj->editingFinished();
            QCOMPARE(codigo->text(), QStringLiteral("103"));
        }
        delete d;
        checkBoxes();
    }

    // Removing all of the destination's points asks first (default No): No keeps them, Yes
    // deletes the destination's stored points and no other customer's.
    void copyRemoveAll_data() {
        QTest::addColumn<bool>("sim");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void copyRemoveAll() {
        QFETCH(bool, sim);
        auto* d = duplica();
        escolheDestino(d);
        boxes_->answer(sim ? MsgButton::Yes : MsgButton::No,
                       kdv::test::ExpectedBox{
                           .text = QStringLiteral("Confirma exclusão de todos os Pontos de Apoio "
                                                  "do cliente destino (serão removidos "
                                                  "permanentemente)?"),
                           .caption = QStringLiteral("Confirmação"),
                           .buttons = MsgButton::Yes | MsgButton::No,
                           .defaultButton = MsgButton::No});
        d->btnRemoveTodos->click();
        // The stored links go as soon as the question is answered, without a save. Customer 101
        // keeps its link to point 2, which the destination had as well.
        QCOMPARE(rows(QStringLiteral("SELECT cdcli, cdapoio FROM PONTOAPOIOCLIENTE ORDER BY 1, 2")),
                 sim ? (QList<QVariantList>{{101, 1}, {101, 2}, {101, 3}})
                     : (QList<QVariantList>{{101, 1}, {101, 2}, {101, 3}, {102, 2}, {102, 4}}));
        d->close();
        checkBoxes();
    }

    // Follows the marks through one working session: choosing the destination, adding one and then
    // all, removing, undoing and leaving. In the source grid 1 means free to copy and 2 already at
    // the destination. In the destination grid 2 means not yet saved and empty means stored.
    void copyMarks() {
        auto* d = duplica();
        QCOMPARE(grade(d->grOrigem, 0),
                 (QStringList{"AUTO POSTO A (CAMPINAS/SP)", "PRF C (CAMPINAS/SP)",
                              "RESTAURANTE B (SÃO PAULO/SP)"}));
        QCOMPARE(grade(d->grOrigem, 2), (QStringList{"1", "1", "1"}));
        QVERIFY(!d->btnAdiciona->isEnabled());
        escolheDestino(d);
        QCOMPARE(d->edCNPJDestino->text(), QStringLiteral("222"));
        QCOMPARE(grade(d->grDestino, 0),
                 (QStringList{"BALANÇA D (RIO DE JANEIRO/RJ)", "RESTAURANTE B (SÃO PAULO/SP)"}));
        QCOMPARE(grade(d->grDestino, 2), (QStringList{"", ""}));
        // Choosing the destination marks RESTAURANTE B as already there and greys it out, since
        // point 2 belongs to both customers. The add buttons come on, but saving waits until there
        // is something unsaved.
        QCOMPARE(grade(d->grOrigem, 2), (QStringList{"1", "1", "2"}));
        QCOMPARE(d->grOrigem->item(2, 0)->foreground().color(), QColor(Qt::gray));
        QVERIFY(d->btnAdiciona->isEnabled() && d->btnRemoveTodos->isEnabled());
        QVERIFY(!d->btnSalvar->isEnabled());
        // Selected, then all: a point already in the destination is not copied twice.
        d->grOrigem->setRowSelected(1, true);
        d->btnAdiciona->click();
        // The added point is placed by name, ahead of points 4 and 2, not appended. Only its row
        // has the unsaved mark, and it is drawn in blue.
        QCOMPARE(grade(d->grDestino, 1), (QStringList{"1", "4", "2"}));
        QCOMPARE(grade(d->grDestino, 2), (QStringList{"2", "", ""}));
        QCOMPARE(d->grDestino->item(0, 0)->foreground().color(), QColor(Qt::blue));
        QVERIFY(d->btnSalvar->isEnabled() && d->btnDesfaz->isEnabled());
        d->btnAdicionaTodos->click();
        // Of the three source points only 3 was still missing. Points 1 and 2 were marked 2 and
        // are not added again, so the total is four.
        QCOMPARE(grade(d->grDestino, 1), (QStringList{"1", "4", "3", "2"}));
        QCOMPARE(grade(d->grOrigem, 2), (QStringList{"2", "2", "2"}));
        QCOMPARE(d->lbQtdDestino->text(), QStringLiteral("Pontos: 4"));
        // An unsaved row leaves the grid only; a stored one is deleted at once.
        d->grDestino->setCurrentCell(0, 0);
        d->btnRemove->click();
        // No box was queued, so taking out an unsaved point must not ask. Its source row goes back
        // to 1 and can be copied again.
        QCOMPARE(grade(d->grDestino, 1), (QStringList{"4", "3", "2"}));
        QCOMPARE(grade(d->grOrigem, 2), (QStringList{"1", "2", "2"}));
        // The first row is now point 4, which is stored, so this removal has to ask.
        d->grDestino->setCurrentCell(0, 0);
        d->grDestino->setRowSelected(1, true);
        boxes_->answer(MsgButton::Yes,
                       kdv::test::ExpectedBox{
                           .text = QStringLiteral("Confirma exclusão dos Pontos de Apoio "
                                                  "selecionados na lista de pontos do cliente "
                                                  "destino?"),
                           .caption = QStringLiteral("Confirmação"),
                           .buttons = MsgButton::Yes | MsgButton::No,
                           .defaultButton = MsgButton::No});
        d->btnRemove->click();
        QCOMPARE(rows(QStringLiteral("SELECT cdapoio FROM PONTOAPOIOCLIENTE WHERE cdcli = 102 "
                                     "ORDER BY 1")),
                 (QList<QVariantList>{{2}}));
        // Point 3 is still unsaved and survives the removal of point 4. This is what makes leaving
        // the dialog ask next.
        QCOMPARE(grade(d->grDestino, 1), (QStringList{"3", "2"}));
        // "Retornar" with unsaved rows asks; No keeps the dialog.
        boxes_->answer(MsgButton::No);
        d->btnRetornar->click();
        QVERIFY(!d->isClosed());
        // Undo brings back what is stored.
        boxes_->answer(MsgButton::Yes,
                       QStringLiteral("Esta ação irá desfazer a transferência dos pontos para o "
                                      "grid do cliente destino que ainda não tiverem sido "
                                      "gravados. Confirma?"));
        d->btnDesfaz->click();
        // The stored links are read again, so the unsaved point 3 disappears. Point 4 does not
        // return, as its deletion had already been written. With nothing unsaved, leaving now
        // closes without a question.
        QCOMPARE(grade(d->grDestino, 1), (QStringList{"2"}));
        QCOMPARE(grade(d->grOrigem, 2), (QStringList{"1", "1", "2"}));
        d->btnRetornar->click();
        QVERIFY(d->isClosed());
        checkBoxes();
    }

    // "Salvar" copies flParada 2 and the rules, skips points the destination got meanwhile, and
    // writes all or nothing.
    void copySave_data() {
        QTest::addColumn<bool>("falha");
        QTest::newRow("grava") << false;
        QTest::newRow("falha no segundo") << true;
    }
    void copySave() {
        QFETCH(bool, falha);
        auto* d = duplica();
        escolheDestino(d);
        d->btnAdicionaTodos->click();
        // The destination got point 3 meanwhile; or its copy fails after point 1 was written.
        if (falha)
            gatilho(
                QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON PONTOAPOIOCLIENTE "
                               "WHEN NEW.cdcli = 102 AND NEW.cdapoio = 3 BEGIN "
                               "SELECT RAISE(ABORT, 'copia bloqueada'); END"));
        else
            exec(
                QStringLiteral("INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada) VALUES "
                               "(102, 3, 1)"));
        boxes_->answer(MsgButton::Ok);
        d->btnSalvar->click();
        const auto copiados = linhas(QStringLiteral(
            "SELECT cdapoio, flParada, hrMaxPermanencia, hrIniPermitido, hrFimPermitido, flAtivo, "
            "flNaoPermitePernoite, cdOp FROM PONTOAPOIOCLIENTE WHERE cdcli = 102 ORDER BY 1"));
        if (falha) {
            // Point 1 had been written before point 3 was refused. Finding only the two earlier
            // links means that the copy of point 1 was taken back too.
            QCOMPARE(copiados.size(), 2);  // 2 and 4 as they were
            QVERIFY(boxes_->shown().last().text.startsWith(
                QStringLiteral("Ocorreu um erro e os Pontos de Apoio não foram duplicados.\n\n")));
        } else {
            // Point 1 arrives with all its rules and operator 7. Point 3 keeps the bare row
            // inserted meanwhile, without operator, and neither it nor points 2 and 4 are
            // overwritten by the copy.
            QCOMPARE(
                copiados,
                (QList<QVariantList>{
                    {1, 2, "01:00", "06:00", "20:00", 1, 1, 7},
                    {2, 1, QVariant(), QVariant(), QVariant(), 1, 0, QVariant()},
                    {3, 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                    {4, 1, QVariant(), QVariant(), QVariant(), 1, 0, QVariant()}}));
            QCOMPARE(boxes_->shown().last().text,
                     QStringLiteral("Duplicação de pontos efetuada com sucesso!"));
            QCOMPARE(boxes_->shown().last().caption,
                     QStringLiteral("Duplicação de Pontos de Apoio"));
            QCOMPARE(paradas(102, 1).size(), 0);  // copied links stay out of the routes
        }
        // Both outcomes end with the destination read again from the table, so no row may keep the
        // unsaved mark, not even after a failure.
        QCOMPARE(grade(d->grDestino, 2).join(QString()), QString());  // reloaded: all stored
        // Removing all deletes every link of the destination.
        boxes_->answer(MsgButton::Yes);
        d->btnRemoveTodos->click();
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM PONTOAPOIOCLIENTE WHERE cdcli = 102"))[0][0]
                .toInt(),
            0);
        QCOMPARE(TfrmDuplicaPtoApoioCli::linhasDados(*d->grDestino), 0);
        delete d;
        checkBoxes();
    }

    // A copied link carries every stop rule of the source's link as it is, the destination, the
    // operator and the time of the copy; the rules it has no part in stay empty.
    void copyCarriesEveryColumn() {
        auto* d = duplica();
        // Changed after the dialog has loaded its source, so the copy has to pick up values stored
        // since then. The restriction flag, the branch flag, the changer and the old creation time
        // are set here to show that they do not travel along.
        exec(QStringLiteral(
            "UPDATE PONTOAPOIOCLIENTE SET flParadaObrigatoria = 0, flValidaRestrParadaRegra = 1, "
            "flMatrizFilial = 1, cdOpAlter = 5, dtIncl = '2020-01-02 03:04:05.000' "
            "WHERE cdcli = 101 AND cdapoio = 1"));
        // The second link has the opposite values in the flags, including an inactive state of 0,
        // so a constant written in place of a copied value would fail. Its permitted hours run
        // over midnight, from 22:00 to 05:00, and are copied as they are.
        exec(QStringLiteral(
            "UPDATE PONTOAPOIOCLIENTE SET flParada = 2, flNaoPermitePernoite = 0, "
            "flParadaObrigatoria = 1, hrMaxPermanencia = '02:30', hrIniPermitido = '22:00', "
            "hrFimPermitido = '05:00', flAtivo = 0 WHERE cdcli = 101 AND cdapoio = 3"));
        escolheDestino(d);
        d->btnAdicionaTodos->click();
        boxes_->answer(MsgButton::Ok, QStringLiteral("Duplicação de pontos efetuada com sucesso!"));
        d->btnSalvar->click();
        // After customer, point and stop flag come the overnight and mandatory flags, the three
        // times and the active flag, all from the source. The restriction and branch flags are
        // empty, the creator is 7, and the creation time is that of the copy.
        KDV_COMPARE_ROWS(kdv::test::rows::PontoApoioClienteRegras,
                         kdv::test::readRows(kdv::test::rows::PontoApoioClienteRegras,
                                             QStringLiteral("cdcli = 102 AND cdapoio IN (1, 3)")),
                         (QStringList{"102|1|2|1|0|01:00|06:00|20:00|1|~|~|~|~|7|~|agora|~",
                                      "102|3|2|0|1|02:30|22:00|05:00|0|~|~|~|~|7|~|agora|~"}));
        delete d;
        checkBoxes();
    }

    // Type-ahead: keys within a second add up; after a longer pause the search starts afresh.
    void copyTypeAhead() {
        // The clock is under the test's control, so the pauses are exact and nothing has to wait.
        // It is set up before the dialog that will read it.
        kdv::base::ManualClock relogio(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        auto* d = duplica();
        d->grOrigem->setCurrentCell(0, 0);
        QTest::keyClick(d->grOrigem, Qt::Key_R);
        QCOMPARE(d->grOrigem->currentRow(), 2);
        // After 900 ms the E joins the R, and the search for RE stays on RESTAURANTE B in row 2.
        relogio.advance(900);
        QTest::keyClick(d->grOrigem, Qt::Key_E);
        QCOMPARE(d->grOrigem->currentRow(), 2);
        // Just over a second, so the P starts a new search and finds PRF C in row 1. Had the
        // letters still been kept, REP would have found nothing and the cell would have stayed in
        // row 2.
        relogio.advance(1001);
        QTest::keyClick(d->grOrigem, Qt::Key_P);
        QCOMPARE(d->grOrigem->currentRow(), 1);
        // Half a second keeps the P, so the A makes PA, which matches nothing. A search started
        // afresh would have jumped to AUTO POSTO A in row 0, so staying in row 1 shows that the
        // letters were joined.
        relogio.advance(500);
        QTest::keyClick(d->grOrigem, Qt::Key_A);  // "PA": none, the cell stays
        QCOMPARE(d->grOrigem->currentRow(), 1);
        delete d;
    }
};

// Supplies the main function with a QApplication and runs the tests. As the class with Q_OBJECT is
// defined in this source file and not in a header, the generated moc file has to be included after
// it.
QTEST_MAIN(TestPApoioCliente)
#include "tst_papoio_cliente.moc"
