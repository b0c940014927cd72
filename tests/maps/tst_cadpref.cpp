// The reference-point register and its search, opened by class name and driven through their
// buttons.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "maps/places/CoordenadaEdit.h"
#include "maps/places/UCadPRef.h"
#include "maps/places/UConPRef.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// Granted before each test by init(), so a test starts with the full module 20 set unless it calls
// grant() itself. eachRightAlone_data() pairs each code with the button it opens.
const QStringList kDireitos20 = {"200085001", "200085002", "200085003", "200085004", "200085005"};

}  // namespace

// Most tests take the same path: abre() opens the register, pesquisa() presses its search button,
// the search form fills QueryCons, and pbSel sends the result back to the register's QueryPri. An
// expected message box is scripted through boxes_ before the click that raises it, and
// checkBoxes() follows the click.
class TestCadPRef : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadPRef* abre(int codModulo = 20, int cdRef = 0) {
        // A cdRef of 0 stands for "no point": the parameter name becomes null and the register
        // opens outside consult mode. A test therefore cannot consult a point whose key is 0.
        return open<TfrmCadPRef>("TfrmCadPRef", codModulo, cdRef ? "CdRefConsulta" : nullptr,
                                 cdRef);
    }
    // The form is picked up from FormPesquisa right after the click, so the click must have
    // created it by then. The cast gives null when no form, or one of another class, is there.
    TfrmConPRef* pesquisa(TfrmCadPRef* w) {
        w->pbPesquisa->click();
        return qobject_cast<TfrmConPRef*>(w->FormPesquisa.data());
    }
    // Reads by row number and leaves the current row alone, which
    // searchByDescriptionAndTypeHandsBackBoth() relies on when it calls next() afterwards. With no
    // rows the field is never looked up and the list is empty.
    static QStringList nomes(const kdv::data::DataSet& ds) {
        QStringList n;
        for (int r = 0; r < ds.rowCount(); ++r)
            n << ds.valueAt(r, ds.fieldByName(QStringLiteral("DSNOME")).index()).toString();
        return n;
    }

private slots:
    // Qt Test runs this before every test function and again for every data row, so rows inserted
    // or rights changed in one case need no undoing by hand in the test.
    void init() {
        setUp();
        grant(kDireitos20);
    }
    void cleanup() { tearDown(); }

    // Opened outside consult mode the register reads no point, though points are stored.
    void opensWithNoPoint() {
        // Guards the check below: with an empty table a record count of 0 would prove nothing.
        QVERIFY(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOREF"))[0][0].toInt() > 0);
        auto* w = abre();
        QVERIFY(w);
        QCOMPARE(w->QueryPri->recordCount(), 0);
        QVERIFY(w->dfDescricao->text().isEmpty());
        checkBoxes();
    }

    void consultModeLoadsOnePoint() {
        auto* w = abre(20, 3);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Pontos de Referência"));
        QCOMPARE(w->QueryPri->recordCount(), 1);
        QCOMPARE(w->dfDescricao->text(), QStringLiteral("POSTO PRF GUARULHOS"));
        QCOMPARE(w->cbTipo->currentText(), QStringLiteral("POSTO POLICIAL"));
        QCOMPARE(w->strCalcLat->text(), QStringLiteral("23:26:20(S)"));
        QCOMPARE(w->strCalcLong->text(), QStringLiteral("046:29:10(O)"));
        checkBoxes();
    }

    // A new point takes the next key of "CDREF"; an edit stamps its change time.
    void insertAndEditStampTheirColumns() {
        auto* w = abre();
        w->pbNovo->click();
        // Typed in small letters on purpose: the stored name is expected in capitals, accented
        // letters included (PEDÁGIO JACAREÍ).
        type(w->dfDescricao, QStringLiteral("pedágio jacareí"));
        choose(w->cbTipo, QStringLiteral("PEDÁGIO"));
        typeCoordinate(w->strCalcLat, QStringLiteral("23:18:25(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("045:58:00(O)"));
        // The answer has to be in place before the click, because the question comes up while
        // pbSalva's click is still being handled.
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        w->pbSalva->click();
        checkBoxes();
        auto r = rows(QStringLiteral(
            "SELECT DSNOME, CDTIPOREF, VLLAT, VLLONG, CDOP, DTINCL, DTALTER FROM PONTOREF "
            "WHERE CDREF = 101"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), QStringLiteral("PEDÁGIO JACAREÍ"));
        QCOMPARE(r[0][1].toInt(), 2);
        // South and west are stored as negative decimal degrees: 23:18:25(S) becomes -(23 + 18/60
        // + 25/3600), about -23.306944, and 045:58:00(O) about -45.966667. The tolerance absorbs
        // the rounding of the division.
        QVERIFY(qAbs(r[0][2].toDouble() - -(23 + 18 / 60.0 + 25 / 3600.0)) < 1e-9);
        QVERIFY(qAbs(r[0][3].toDouble() - -(45 + 58 / 60.0)) < 1e-9);
        QCOMPARE(r[0][4].toInt(), 7);
        QVERIFY(!r[0][5].isNull());
        // A new point has an inclusion time but no change time; the edit further down is what
        // fills DTALTER.
        QVERIFY(r[0][6].isNull());

        // The edit goes through a register opened on key 101, so it starts from the row as it was
        // stored, not from what the first form still holds.
        auto* e = abre(20, 101);
        type(e->dfDescricao, QStringLiteral("PEDÁGIO DE JACAREÍ"));
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        e->pbSalva->click();
        checkBoxes();
        r = rows(QStringLiteral("SELECT DSNOME, DTALTER FROM PONTOREF WHERE CDREF = 101"));
        QCOMPARE(r[0][0].toString(), QStringLiteral("PEDÁGIO DE JACAREÍ"));
        QVERIFY(!r[0][1].isNull());
        // The count takes in the whole log table: one insertion and one change must leave two rows
        // between them.
        QCOMPARE(rows(QStringLiteral("SELECT FLOPERACAO FROM log_tarv ORDER BY dtLog")).size(), 2);
    }

    // Every column of a changed point is written from what was typed; the kilometre and the
    // inclusion stay as they were and the change carries its time and the operator.
    void editStoresEveryColumn() {
        // Both times are set to known old values first. The inclusion must come back untouched,
        // while the 2021 change time must be replaced; without these values neither outcome could
        // be told apart.
        exec(
            QStringLiteral("UPDATE PONTOREF SET DTINCL = '2020-01-02 03:04:05.000', DTALTER = "
                           "'2021-02-03 04:05:06.000' WHERE CDREF = 1"));
        auto* w = abre(20, 1);
        type(w->dfDescricao, QStringLiteral("balança de caieiras"));
        choose(w->cbTipo, QStringLiteral("BALANÇA"));
        typeCoordinate(w->strCalcLat, QStringLiteral("23:30:00(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("046:15:00(O)"));
        boxes_->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        w->pbSalva->click();
        checkBoxes();
        // 23:30:00(S) is -23.5 and 046:15:00(O) is -46.25, both exact in binary. The last column
        // is compared with the word "agora" because the moment of saving cannot be known
        // beforehand.
        KDV_COMPARE_ROWS(
            kdv::test::rows::PontoRef,
            kdv::test::readRows(kdv::test::rows::PontoRef, QStringLiteral("cdref = 1")),
            QStringList{"1|BALANÇA DE CAIEIRAS|3|-23.5|-46.25|26|7|2020-01-02 03:04:05.000|agora"});
        // The table still holds five points, so the change updated its row and did not add
        // another.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM PONTOREF"))[0][0].toInt(), 5);
    }

    // With module 20 and only the search right: "Pesquisar" alone, and the point cannot change.
    void searchRightAloneShowsSearchOnly() {
        // Replaces the full set granted by init(); if it merely added to it, the other three
        // buttons would still be shown.
        grant({QStringLiteral("200085004")});
        auto* w = abre(20, 1);
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents, whereas isVisible() would also depend on the window being on screen.
        QVERIFY(!w->pbPesquisa->isHidden());
        QVERIFY(w->pbSalva->isHidden());
        QVERIFY(w->pbNovo->isHidden());
        QVERIFY(w->pbExclui->isHidden());
        // One attempt through each kind of control: text field, coordinate field and combo box.
        // Each can reach the dataset by its own way, so each has to be refused.
        type(w->dfDescricao, QStringLiteral("OUTRO"));
        typeCoordinate(w->strCalcLat, QStringLiteral("10:00:00(N)"));
        choose(w->cbTipo, QStringLiteral("BALANÇA"));
        // Still in Browse and not marked as modified: the attempts did not even begin an edit,
        // which is stronger than the values merely being unchanged.
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
        QVERIFY(!w->Modificado);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("DSNOME")).asString(),
                 QStringLiteral("PEDÁGIO CAIEIRAS"));
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDTIPOREF")).asInteger(), 2);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("VLLAT")).asFloat(), -23.3608);
        // The combo box must also show the stored type again, or the screen would differ from the
        // record.
        QCOMPARE(w->cbTipo->currentText(), QStringLiteral("PEDÁGIO"));
        checkBoxes();
    }

    // Each right alone, in the family of each module: it shows its own button and no other; only
    // the save right lets the point change; a code of the other family counts for nothing.
    void eachRightAlone_data() {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("codigo");
        // One digit for each button in the order given here, 1 for shown: "0010" expects Excluir
        // alone.
        QTest::addColumn<QString>("mostrados");  // Salvar, Novo, Excluir, Pesquisar
        // Kept apart from the four digits because the print right shows none of those buttons; its
        // rows read "0000" with true.
        QTest::addColumn<bool>("imprime");
        QTest::newRow("20 save") << 20 << "200085001"
                                 << "1000" << false;
        QTest::newRow("20 new") << 20 << "200085002"
                                << "0100" << false;
        QTest::newRow("20 delete") << 20 << "200085003"
                                   << "0010" << false;
        QTest::newRow("20 search") << 20 << "200085004"
                                   << "0001" << false;
        QTest::newRow("20 print") << 20 << "200085005"
                                  << "0000" << true;
        QTest::newRow("30 save") << 30 << "300087001"
                                 << "1000" << false;
        QTest::newRow("30 new") << 30 << "300087002"
                                << "0100" << false;
        QTest::newRow("30 delete") << 30 << "300087003"
                                   << "0010" << false;
        QTest::newRow("30 search") << 30 << "300087004"
                                   << "0001" << false;
        QTest::newRow("30 print") << 30 << "300087005"
                                  << "0000" << true;
        // The two crossed rows give a save code to the other module. Both expect "0000", so a
        // check on the code's ending alone would fail here.
        QTest::newRow("30 with the 20 save") << 30 << "200085001"
                                             << "0000" << false;
        QTest::newRow("20 with the 30 save") << 20 << "300087001"
                                             << "0000" << false;
    }
    void eachRightAlone() {
        QFETCH(int, modulo);
        QFETCH(QString, codigo);
        QFETCH(QString, mostrados);
        QFETCH(bool, imprime);
        grant({codigo});
        auto* w = abre(modulo, 1);
        checkRights(w, mostrados, imprime, w->dfDescricao, "DSNOME",
                    QStringLiteral("PEDÁGIO CAIEIRAS"));
        // A failed QCOMPARE or QVERIFY inside a helper returns only from that helper, so the test
        // has to ask for the failure and leave by itself.
        if (QTest::currentTestFailed())
            return;
        checkBoxes();
    }

    // Description and type: the grid shows the type's name and the coordinate texts, and the
    // register reads exactly the rows that the search showed, both conditions joined.
    void searchByDescriptionAndTypeHandsBackBoth() {
        // This point matches the description but not the type PEDÁGIO. Without it the description
        // alone would already give the three expected rows, and a lost type condition would pass
        // unnoticed.
        exec(
            QStringLiteral("INSERT INTO PontoRef (cdref, dsnome, cdtiporef) VALUES "
                           "(6, 'PEDÁGIO FECHADO', 1)"));
        auto* w = abre();
        auto* s = pesquisa(w);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Consulta de Pontos de Referências"));
        // The description is the beginning of the name, not any part of it.
        type(s->dfDescricao, QStringLiteral("caieiras"));
        s->pbPesq->click();
        QVERIFY(nomes(*s->QueryCons).isEmpty());
        type(s->dfDescricao, QStringLiteral("pedágio"));
        s->pbPesq->click();
        // Three toll points and the inserted PEDÁGIO FECHADO, found although the criterion was
        // typed in small letters.
        QCOMPARE(nomes(*s->QueryCons).size(), 4);
        QCOMPARE(s->focusWidget(), s->dfDescricao);

        choose(s->cbTipo, QStringLiteral("PEDÁGIO"));
        QVERIFY(!s->QueryCons->isActive());
        s->pbPesq->click();
        QCOMPARE(nomes(*s->QueryCons),
                 (QStringList{"PEDÁGIO CAIEIRAS", "PEDÁGIO DA IMIGRANTES", "PEDÁGIO VALINHOS"}));
        // The condition handed back is the one just searched with; the register reads its own rows
        // from it, so a difference here would give it another set of points.
        QCOMPARE(s->SQLWhereRetorno, s->SQLWhere);
        QVERIFY(s->SQLWhere.contains(QStringLiteral(" AND ")));
        const auto* modelo = s->DBGrid1->dataModel();
        QStringList titulos, linha;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            titulos << modelo->headerData(c, Qt::Horizontal).toString();
            linha << modelo->index(0, c).data().toString();
        }
        QCOMPARE(titulos, (QStringList{"Descrição", "Tipo de Ponto", "Latitude", "Longitude"}));
        // The grid shows text made from the stored decimals, with the seconds rounded: -23.3608
        // gives 21.648 minutes, then 38.88 seconds, shown as 23:21:39(S).
        QCOMPARE(linha,
                 (QStringList{"PEDÁGIO CAIEIRAS", "PEDÁGIO", "23:21:39(S)", "046:46:25(O)"}));

        // Moves off the first row before selecting. The register must receive all three points and
        // also stand on the chosen one; with the first row chosen, a lost position would go
        // unseen.
        s->QueryCons->next();
        s->pbSel->click();
        settle();
        QCOMPARE(nomes(*w->QueryPri),
                 (QStringList{"PEDÁGIO CAIEIRAS", "PEDÁGIO DA IMIGRANTES", "PEDÁGIO VALINHOS"}));
        QCOMPARE(w->dfDescricao->text(), QStringLiteral("PEDÁGIO DA IMIGRANTES"));
        checkBoxes();
    }

    // Any change of a criterion closes a listed result: the description, the type, either
    // coordinate and the radius.
    void everyCriterionClosesTheResult_data() {
        QTest::addColumn<QString>("criterio");
        // The label serves both as row name and as data, and is decoded from UTF-8 because of its
        // accents. A label added here needs its own branch in the test, where the final else takes
        // whatever is left as the radius.
        for (const char* c : {"Descrição", "Tipo de Ponto", "Latitude", "Longitude", "Raio"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void everyCriterionClosesTheResult() {
        QFETCH(QString, criterio);
        auto* s = pesquisa(abre());
        // A search with no criteria lists points and leaves the query active, which is the state
        // that the single change below must end.
        s->pbPesq->click();
        QVERIFY(s->QueryCons->isActive());
        if (criterio == QStringLiteral("Descrição"))
            type(s->dfDescricao, QStringLiteral("P"));
        else if (criterio == QStringLiteral("Tipo de Ponto"))
            choose(s->cbTipo, QStringLiteral("PEDÁGIO"));
        else if (criterio == QStringLiteral("Latitude"))
            typeCoordinate(s->edLatitude, QStringLiteral("23:21:39(S)"));
        else if (criterio == QStringLiteral("Longitude"))
            typeCoordinate(s->edLongitude, QStringLiteral("046:46:25(O)"));
        else
            type(s->dfRaio, QStringLiteral("5"));
        QVERIFY(!s->QueryCons->isActive());
        checkBoxes();
    }

    // "Limpar" empties the criteria and chooses no type, but the type list keeps its types: a
    // search by type still works after it.
    void clearKeepsTheTypeList() {
        auto* s = pesquisa(abre());
        const int itens = s->cbTipo->count();
        // Makes the later comparison of counts meaningful: an empty list before and after clearing
        // would also be equal.
        QVERIFY(itens > 2);
        type(s->dfDescricao, QStringLiteral("posto"));
        choose(s->cbTipo, QStringLiteral("POSTO POLICIAL"));
        s->pbPesq->click();
        QVERIFY(s->QueryCons->isActive());
        s->pbLimpa->click();
        QVERIFY(!s->QueryCons->isActive());
        QVERIFY(s->dfDescricao->text().isEmpty());
        QCOMPARE(s->cbTipo->count(), itens);
        QCOMPARE(s->cbTipo->currentText(), QString());
        // Only the type is chosen this time. Had "posto" survived the clearing, the joined
        // conditions would find no toll point.
        choose(s->cbTipo, QStringLiteral("PEDÁGIO"));
        s->pbPesq->click();
        QCOMPARE(nomes(*s->QueryCons),
                 (QStringList{"PEDÁGIO CAIEIRAS", "PEDÁGIO DA IMIGRANTES", "PEDÁGIO VALINHOS"}));
        checkBoxes();
    }

    // Typed coordinates and a radius in kilometres: the square of half side radius × 1000 /
    // 105984 degrees (5 km: 0.0471769) around the point, on both axes.
    void radiusAroundTypedCoordinates_data() {
        QTest::addColumn<QString>("raio");
        QTest::addColumn<QStringList>("found");
        // The points lie 0.0470 and 0.0480 degrees from the centre. At 5 km the half side is
        // 0.0471769, so only the first pair is inside; at 5,1 km it is 0.0481205 and takes in
        // both. The decimal sign is a comma.
        QTest::newRow("5 km") << "5" << QStringList{"DENTRO", "DENTRO A LESTE"};
        QTest::newRow("5,1 km") << "5,1"
                                << QStringList{"DENTRO", "DENTRO A LESTE", "FORA", "FORA A LESTE"};
    }
    void radiusAroundTypedCoordinates() {
        QFETCH(QString, raio);
        QFETCH(QStringList, found);
        // Each distance is used once to the south and once to the east. The half side is the same
        // number of degrees on both axes; widening the longitude for the latitude would bring FORA
        // A LESTE into the 5 km box.
        exec(QStringLiteral(
            "INSERT INTO PontoRef (cdref, dsnome, vllat, vllong) VALUES "
            "(10, 'DENTRO', -23.0470, -46.0), (11, 'FORA', -23.0480, -46.0), "
            "(12, 'DENTRO A LESTE', -23.0, -45.9530), (13, 'FORA A LESTE', -23.0, -45.9520)"));
        auto* w = abre();
        auto* s = pesquisa(w);
        typeCoordinate(s->edLatitude, QStringLiteral("23:00:00(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("046:00:00(O)"));
        type(s->dfRaio, raio);
        s->pbPesq->click();
        checkBoxes();
        QCOMPARE(nomes(*s->QueryCons), found);
        const double d = raio == QLatin1String("5") ? 0.0471769 : 0.0481205;
        // For 5 km the southern limit is -23.0471769 and the eastern one -45.9528231. The
        // tolerance of 1e-7 allows for the expected half sides being written with seven decimals.
        QVERIFY(qAbs(s->ValoresCriterios.value(QStringLiteral("VLLAT_MIN")).toDouble() -
                     (-23 - d)) < 1e-7);
        QVERIFY(qAbs(s->ValoresCriterios.value(QStringLiteral("VLLONG_MAX")).toDouble() -
                     (-46 + d)) < 1e-7);
        // The limits must travel with the condition: the register runs its own query and has to
        // find the same points.
        s->pbSel->click();
        settle();
        QCOMPARE(nomes(*w->QueryPri), found);
    }

    // The box's edges belong to it: a point on each edge of the 5 km box around 23:00:00(S)
    // 046:00:00(O), a millionth of a degree inside and one outside, the other coordinate at the
    // centre's.
    void radiusBoxEdges_data() { linhasDeBorda(); }
    void radiusBoxEdges() {
        QFETCH(char, borda);
        QFETCH(int, passo);
        const auto [lat, lon] = naBorda(-23, -46, 5, borda, passo, 0);
        // Seventeen significant digits bring a double back unchanged. With six, -23.0471769 would
        // be written -23.0472, some 0.00002 degrees further out and well beyond the millionth
        // being tested.
        exec(QStringLiteral("INSERT INTO PontoRef (cdref, dsnome, vllat, vllong) VALUES "
                            "(10, 'BORDA', %1, %2)")
                 .arg(QString::number(lat, 'g', 17), QString::number(lon, 'g', 17)));
        // A negative step is inside, zero is on the edge itself and a positive one is outside;
        // zero counts as found because the limits are inclusive.
        const QStringList found = passo <= 0 ? QStringList{"BORDA"} : QStringList{};
        auto* w = abre();
        auto* s = pesquisa(w);
        typeCoordinate(s->edLatitude, QStringLiteral("23:00:00(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("046:00:00(O)"));
        type(s->dfRaio, QStringLiteral("5"));
        s->pbPesq->click();
        checkBoxes();
        QCOMPARE(nomes(*s->QueryCons), found);
        if (found.isEmpty())
            return;
        s->pbSel->click();
        settle();
        QCOMPARE(nomes(*w->QueryPri), found);
    }

    // A coordinate still being typed (the field not left) that the validation refuses stops the
    // search with its message, whichever of the two it is; the focus goes back to it.
    void refusedCoordinateStopsTheSearch_data() {
        QTest::addColumn<bool>("latitude");
        QTest::newRow("latitude") << true;
        QTest::newRow("longitude") << false;
    }
    void refusedCoordinateStopsTheSearch() {
        QFETCH(bool, latitude);
        auto* s = pesquisa(abre());
        // The radius and the valid coordinate go in first, so that the refused one is typed last
        // and is still the field being edited when the search starts.
        type(s->dfRaio, QStringLiteral("5"));
        auto* errada = latitude ? s->edLatitude : s->edLongitude;
        if (latitude)
            typeCoordinate(s->edLongitude, QStringLiteral("046:00:00(O)"));
        else
            typeCoordinate(s->edLatitude, QStringLiteral("23:00:00(S)"));
        // 95 and 200 degrees exceed the limits of 90 for a latitude and 180 for a longitude.
        typeCoordinate(errada,
                       latitude ? QStringLiteral("95:00:00(S)") : QStringLiteral("200:00:00(O)"));
        checkBoxes();
        // Typing alone raises no message. The single box counted after the click therefore comes
        // from the search.
        QCOMPARE(boxes_->shown().size(), 0);
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Valor do(s) Grau(s) da Coordenada esta inválido"));
        // click() called from code does not move the focus, so the field is not left on the way
        // and the search itself has to have it validated.
        s->pbPesq->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), 1);
        QVERIFY(!s->QueryCons->isActive());
        // Retried for a while, since the focus may return only once pending events have been
        // handled.
        QTRY_VERIFY(errada->hasFocus());
    }

    // One coordinate alone makes no box: the radius is left aside and every point is found.
    void oneCoordinateMakesNoBox_data() {
        QTest::addColumn<bool>("latitude");
        QTest::newRow("latitude only") << true;
        QTest::newRow("longitude only") << false;
    }
    void oneCoordinateMakesNoBox() {
        QFETCH(bool, latitude);
        // LONGE lies far from both typed values, so a band built from one coordinate and the
        // radius would drop it.
        exec(
            QStringLiteral("INSERT INTO PontoRef (cdref, dsnome, vllat, vllong) VALUES "
                           "(10, 'DENTRO', -23.0470, -46.0), (11, 'FORA', -23.0480, -46.0), "
                           "(12, 'LONGE', 0.5, 0.5)"));
        auto* s = pesquisa(abre());
        if (latitude)
            typeCoordinate(s->edLatitude, QStringLiteral("23:00:00(S)"));
        else
            typeCoordinate(s->edLongitude, QStringLiteral("046:00:00(O)"));
        type(s->dfRaio, QStringLiteral("5"));
        s->pbPesq->click();
        checkBoxes();
        QStringList todos;
        // The expected list is read from the table itself, ordered by name as the search lists its
        // rows, so it holds whatever points the fixture stores.
        for (const QVariantList& r : rows(QStringLiteral("SELECT DSNOME FROM PONTOREF ORDER BY "
                                                         "DSNOME")))
            todos << r.value(0).toString();
        QVERIFY(todos.contains(QStringLiteral("LONGE")));
        QCOMPARE(nomes(*s->QueryCons), todos);
        QVERIFY(!s->SQLWhere.contains(QStringLiteral("VLLAT")));
    }

    // A radius that is not a number stops the search with our message naming it; nothing is
    // read.
    void radiusThatIsNotANumber_data() {
        QTest::addColumn<QString>("raio");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        // Refused because of its point: the same field accepts "5,1" in
        // radiusAroundTypedCoordinates_data().
        QTest::newRow("decimal point") << "5.5";
    }
    void radiusThatIsNotANumber() {
        QFETCH(QString, raio);
        auto* w = abre();
        auto* s = pesquisa(w);
        type(s->dfDescricao, QStringLiteral("PEDÁGIO"));
        s->pbPesq->click();
        // Keeps the text of a search that worked. Typing the coordinates already closes its
        // result, so a closed query alone would not show that the refused search did nothing; the
        // unchanged SQL does.
        const QString lido = s->QueryCons->sql();
        // Both coordinates are needed, since with only one the radius is left aside and the search
        // would go through.
        typeCoordinate(s->edLatitude, QStringLiteral("23:00:00(S)"));
        typeCoordinate(s->edLongitude, QStringLiteral("046:00:00(O)"));
        type(s->dfRaio, raio);
        // The message quotes the text as typed, so the empty case expects a pair of quotes with
        // nothing between them.
        boxes_->answer(
            MsgButton::Ok,
            QStringLiteral("O valor \"%1\" do campo \"Raio\" não é um número válido.").arg(raio));
        s->pbPesq->click();
        checkBoxes();
        QVERIFY(!s->QueryCons->isActive());
        QCOMPARE(s->QueryCons->sql(), lido);
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestCadPRef)
#include "tst_cadpref.moc"
