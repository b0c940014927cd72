// The city register and its search, opened by class name and driven through their buttons.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/forms/UPesqM2.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/UCadCid.h"
#include "maps/places/UConCid.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/ProcedureRegistry.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kNadaAConsolidar = QStringLiteral("Não há operações a consolidar!");

const QStringList kDireitos20 = {"200030001", "200030002", "200030003", "200030004", "200030005"};

}  // namespace

class TestCadCid : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadCid* abre(int codModulo = 20, int cdCid = 0) {
        return open<TfrmCadCid>("TfrmCadCid", codModulo, cdCid ? "CdCidConsulta" : nullptr, cdCid);
    }
    // A new city typed in every field but the map file.
    void preenche(TfrmCadCid* w, const QString& nome, const QString& estado) {
        type(w->dfNomeCid, nome);
        choose(w->cbEstado, estado);
        type(w->dfDDD, QStringLiteral("16"));
        type(w->dfSigla, QStringLiteral("scl"));
        w->cbCapital->click();
        typeCoordinate(w->strCalcLat, QStringLiteral("22:00:25(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("047:53:27(O)"));
    }
    int cidades() const {
        return rows(QStringLiteral("SELECT COUNT(*) FROM CIDADE"))[0][0].toInt();
    }
    QString mapa(int cdCid) const {
        const auto r =
            rows(QStringLiteral("SELECT MAPA FROM CIDADEMAPAS WHERE CDCID = %1").arg(cdCid));
        return r.isEmpty() ? QStringLiteral("<none>") : r[0][0].toString();
    }

private slots:
    void init() {
        setUp();
        grant(kDireitos20);
    }
    void cleanup() { tearDown(); }

    void opensEmptyWithItsCaptions() {
        auto* w = abre();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro de Cidade"));
        QCOMPARE(w->QueryPri->sql(),
                 QStringLiteral("SELECT * FROM CIDADE (NOLOCK)  WHERE CDCID < 0 "));
        QVERIFY(w->QueryPri->isEmpty());
        QVERIFY(!w->Modificado);
        QCOMPARE(w->cbEstado->count(), 4);
        QCOMPARE(w->cbEstado->itemText(0), QStringLiteral("ALTO PARANÁ - PARAGUAI"));
        // "00:00:00(L)" and "000:00:00(L)": digits and a letter required
        QCOMPARE(w->strCalcLat->inputMask(), QStringLiteral("99:99:99(A)"));
        QCOMPARE(w->strCalcLong->inputMask(), QStringLiteral("999:99:99(A)"));
        QCOMPARE(w->focusWidget(), w->dfNomeCid);
        checkBoxes();
    }

    // Mode 'C': the one city asked for, with its map file and coordinate texts.
    void consultModeLoadsOneCity() {
        auto* w = abre(20, 3509502);
        QCOMPARE(w->QueryPri->recordCount(), 1);
        QCOMPARE(w->dfNomeCid->text(), QStringLiteral("CAMPINAS"));
        QCOMPARE(w->cbEstado->currentText(), QStringLiteral("SÃO PAULO - BRASIL"));
        QCOMPARE(w->dfMapa->text(), QStringLiteral("CAMPINAS"));
        QCOMPARE(w->strCalcLat->text(), QStringLiteral("22:54:20(S)"));
        QCOMPARE(w->strCalcLong->text(), QStringLiteral("047:03:39(O)"));
        QVERIFY(!w->pbSalva->isEnabled());
        checkBoxes();
    }

    // Each check in its order, with its caption, its field focused and nothing saved.
    void saveChecksInOrder_data() {
        QTest::addColumn<QString>("fill");  // fields typed: n name, b blank name, c the name of a
                                            // stored city of the state, e state, a/o
                                            // latitude/longitude, z zero latitude
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        QTest::newRow("nothing") << ""
                                 << "Nome da Cidade"
                                 << "dfNomeCid";
        QTest::newRow("blank name") << "beao"
                                    << "Nome da Cidade"
                                    << "dfNomeCid";
        QTest::newRow("no state") << "nao"
                                  << "Estado"
                                  << "cbEstado";
        QTest::newRow("latitude untouched") << "neo"
                                            << "Latitude"
                                            << "strCalcLat";
        QTest::newRow("latitude zero") << "nezo"
                                       << "Latitude"
                                       << "strCalcLat";
        QTest::newRow("longitude untouched") << "nea"
                                             << "Longitude"
                                             << "strCalcLong";
        // Two checks failing at once: the earlier one answers.
        QTest::newRow("no state, no coordinates") << "n"
                                                  << "Estado"
                                                  << "cbEstado";
        QTest::newRow("no coordinates") << "ne"
                                        << "Latitude"
                                        << "strCalcLat";
        QTest::newRow("stored city without longitude") << "cea"
                                                       << "Longitude"
                                                       << "strCalcLong";
    }
    void saveChecksInOrder() {
        QFETCH(QString, fill);
        QFETCH(QString, field);
        QFETCH(QString, control);
        auto* w = abre();
        w->pbNovo->click();
        if (fill.contains('n'))
            type(w->dfNomeCid, QStringLiteral("ARARAQUARA"));
        if (fill.contains('b'))
            type(w->dfNomeCid, QStringLiteral("   "));
        if (fill.contains('c'))
            type(w->dfNomeCid, QStringLiteral("CAMPINAS"));
        if (fill.contains('e'))
            choose(w->cbEstado, QStringLiteral("SÃO PAULO - BRASIL"));
        if (fill.contains('a'))
            typeCoordinate(w->strCalcLat, QStringLiteral("21:47:37(S)"));
        if (fill.contains('z'))
            typeCoordinate(w->strCalcLat, QStringLiteral("00:00:00(N)"));
        if (fill.contains('o'))
            typeCoordinate(w->strCalcLong, QStringLiteral("048:10:33(O)"));
        w->dfMapa->setFocus();
        boxes_->answer(MsgButton::Ok, QStringLiteral("Campo '%1' deve ser preenchido!").arg(field));
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Atenção!"));
        QCOMPARE(boxes_->shown().first().icon, MsgIcon::Warning);
        QCOMPARE(w->focusWidget()->objectName(), control);
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QCOMPARE(cidades(), 5);
    }

    // A new city: the key from the counter, the fields, the audit columns and row, the map file
    // in capitals; then the next new city is ready with an empty map file and "Salvar" off.
    void insertSavesCityAndMapFile() {
        auto* w = abre();
        w->pbNovo->click();
        preenche(w, QStringLiteral("são carlos"), QStringLiteral("SÃO PAULO - BRASIL"));
        type(w->dfMapa, QStringLiteral(" saocarlos "));
        boxes_->answer(MsgButton::Yes, kInclusao);
        w->pbSalva->click();
        checkBoxes();
        // The whole row; the coordinates come from the degree texts, to the nearest bit. A new
        // city is stamped with its inclusion only; its change stamp waits for an edit.
        QStringList c =
            kdv::test::readRows(kdv::test::rows::Cidade, QStringLiteral("CdCid = 5000001"))
                .value(0)
                .split(u'|');
        QCOMPARE(c.size(), 11);
        QVERIFY(qAbs(c[6].toDouble() - -(22 + 25 / 3600.0)) < 1e-9);
        QVERIFY(qAbs(c[7].toDouble() - -(47 + 53 / 60.0 + 27 / 3600.0)) < 1e-9);
        c[6] = c[7] = QStringLiteral("graus");
        QCOMPARE(c.join(u'|'),
                 QStringLiteral("5000001|SÃO CARLOS|35|16|SCL|1|graus|graus|agora|~|7"));
        QCOMPARE(mapa(5000001), QStringLiteral("SAOCARLOS"));
        QCOMPARE(rows(QStringLiteral("SELECT FLOPERACAO, CDOP FROM log_tarv"))[0],
                 (QVariantList{QStringLiteral("I"), 7}));

        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QVERIFY(!w->Modificado);
        QVERIFY(w->dfMapa->text().isEmpty());
        QVERIFY(!w->pbSalva->isEnabled());
    }

    // The map file goes to the key this save drew, even when another city of the same operator
    // with a higher code is written between the city and its map file.
    void mapFileGoesToTheSavedCity() {
        auto* w = abre();
        connect(w, &TfrmCadCid::cidadeGravada, this, [this] {
            exec(
                QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, CdOp) VALUES "
                               "(9999999, 35, 'OUTRA', 7)"));
        });
        w->pbNovo->click();
        preenche(w, QStringLiteral("LIMEIRA"), QStringLiteral("SÃO PAULO - BRASIL"));
        type(w->dfMapa, QStringLiteral("LIMEIRA"));
        boxes_->answer(MsgButton::Yes, kInclusao);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(mapa(5000001), QStringLiteral("LIMEIRA"));
        QCOMPARE(mapa(9999999), QStringLiteral("<none>"));
    }

    // A city is refused when its name exists in the same state, only on insert.
    void repeatedCityRefusedOnInsertOnly() {
        auto* w = abre();
        w->pbNovo->click();
        preenche(w, QStringLiteral("CAMPINAS"), QStringLiteral("SÃO PAULO - BRASIL"));
        type(w->dfMapa, QStringLiteral("OUTRO"));
        boxes_->answer(MsgButton::Ok, QStringLiteral("Cidade e Estado já Cadastrado!"));
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(cidades(), 5);
        QCOMPARE(mapa(3509502), QStringLiteral("CAMPINAS"));
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);

        // the same name in another state is another city
        choose(w->cbEstado, QStringLiteral("RIO DE JANEIRO - BRASIL"));
        boxes_->answer(MsgButton::Yes, kInclusao);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(cidades(), 6);

        // an edited city is not compared with the others (it would meet itself)
        auto* e = abre(20, 3550308);
        type(e->dfDDD, QStringLiteral("11"));
        type(e->dfSigla, QStringLiteral("SPO"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        e->pbSalva->click();
        checkBoxes();
        QCOMPARE(
            rows(QStringLiteral("SELECT DSSIGLACIDADE FROM CIDADE WHERE CDCID = 3550308"))[0][0]
                .toString(),
            QStringLiteral("SPO"));
    }

    // A new city whose inclusion was not confirmed stops before the map file.
    void unconfirmedInsertStoresNoMapFile() {
        auto* w = abre();
        w->pbNovo->click();
        preenche(w, QStringLiteral("BAURU"), QStringLiteral("SÃO PAULO - BRASIL"));
        type(w->dfMapa, QStringLiteral("BAURU"));
        boxes_->answer(MsgButton::No, kInclusao);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(cidades(), 5);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CIDADEMAPAS"))[0][0].toInt(), 1);
        QCOMPARE(w->dfMapa->text(), QStringLiteral("BAURU"));
    }

    // The map file alone: changed, then removed when cleared, then added to a city without
    // one; each time the base has nothing to save and the name is stored all the same. A city
    // saved afterwards keeps its map file.
    void mapFileAloneChangedRemovedAdded() {
        auto* w = abre(20, 3509502);
        type(w->dfMapa, QStringLiteral("campinas2"));
        QVERIFY(w->pbSalva->isEnabled());
        boxes_->answer(MsgButton::Ok, kNadaAConsolidar);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(mapa(3509502), QStringLiteral("CAMPINAS2"));
        QCOMPARE(w->dfMapa->text(), QStringLiteral("CAMPINAS2"));
        QVERIFY(!w->pbSalva->isEnabled());

        // saving the city again keeps the map file that the field shows
        type(w->dfDDD, QStringLiteral("19"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(mapa(3509502), QStringLiteral("CAMPINAS2"));

        w->dfMapa->selectAll();
        QTest::keyClick(w->dfMapa, Qt::Key_Delete);
        QVERIFY(w->pbSalva->isEnabled());
        boxes_->answer(MsgButton::Ok, kNadaAConsolidar);
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(mapa(3509502), QStringLiteral("<none>"));

        auto* sp = abre(20, 3550308);
        QVERIFY(sp->dfMapa->text().isEmpty());
        QVERIFY(!sp->pbSalva->isEnabled());
        type(sp->dfMapa, QStringLiteral("   "));
        QVERIFY(!sp->pbSalva->isEnabled());
        type(sp->dfMapa, QStringLiteral("sp"));
        boxes_->answer(MsgButton::Ok, kNadaAConsolidar);
        sp->pbSalva->click();
        checkBoxes();
        QCOMPARE(mapa(3550308), QStringLiteral("SP"));
    }

    // The map files of all cities after one city's name is typed, changed or cleared: that
    // city's row alone is added, rewritten (trimmed, in capitals) or removed.
    void mapFilesOfEveryCity_data() {
        QTest::addColumn<int>("cidade");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("added") << 3304557 << " rio novo "
                               << QStringList{"3304557|RIO NOVO", "3509502|CAMPINAS",
                                              "3550308|SAMPA"};
        QTest::newRow("changed") << 3509502 << "campinas2"
                                 << QStringList{"3509502|CAMPINAS2", "3550308|SAMPA"};
        QTest::newRow("cleared") << 3509502 << "" << QStringList{"3550308|SAMPA"};
    }
    void mapFilesOfEveryCity() {
        QFETCH(int, cidade);
        QFETCH(QString, digitado);
        QFETCH(QStringList, esperadas);
        exec(QStringLiteral("INSERT INTO CIDADEMAPAS (CDCID, MAPA) VALUES (3550308, 'SAMPA')"));
        auto* w = abre(20, cidade);
        if (digitado.isEmpty()) {
            w->dfMapa->selectAll();
            QTest::keyClick(w->dfMapa, Qt::Key_Delete);
        } else {
            type(w->dfMapa, digitado);
        }
        boxes_->answer(MsgButton::Ok, kNadaAConsolidar);
        w->pbSalva->click();
        checkBoxes();
        KDV_COMPARE_ROWS(kdv::test::rows::CidadeMapas,
                         kdv::test::readRows(kdv::test::rows::CidadeMapas), esperadas);
    }

    // "Salvar" follows the map-file name typed on an unchanged city: enabled for a name other
    // than the stored one (clearing a stored name included), not for the stored name again.
    void mapFileNameEnablesSave_data() {
        QTest::addColumn<int>("cidade");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("habilita");
        QTest::newRow("stored name again") << 3509502 << "campinas" << false;
        QTest::newRow("stored name with blanks") << 3509502 << " campinas " << false;
        QTest::newRow("one letter more") << 3509502 << "campinass" << true;
        QTest::newRow("stored name cleared") << 3509502 << "" << true;
        QTest::newRow("none stored, none typed") << 3550308 << "" << false;
        QTest::newRow("none stored, a name") << 3550308 << "s" << true;
    }
    void mapFileNameEnablesSave() {
        QFETCH(int, cidade);
        QFETCH(QString, digitado);
        QFETCH(bool, habilita);
        auto* w = abre(20, cidade);
        QVERIFY(!w->pbSalva->isEnabled());
        type(w->dfMapa, QStringLiteral("x"));
        if (digitado.isEmpty()) {
            w->dfMapa->selectAll();
            QTest::keyClick(w->dfMapa, Qt::Key_Delete);
        } else {
            type(w->dfMapa, digitado);
        }
        QCOMPARE(w->pbSalva->isEnabled(), habilita);
    }

    // Every column of a changed city is written from what was typed; the inclusion stays as it
    // was and the change carries its time and the operator.
    void editStoresEveryColumn() {
        exec(QStringLiteral(
            "UPDATE CIDADE SET DSSIGLACIDADE = 'CPS', FLCAPINT = 0, DTINCL = '2020-01-02 "
            "03:04:05.000', DTALTER = '2021-02-03 04:05:06.000' WHERE CDCID = 3509502"));
        auto* w = abre(20, 3509502);
        type(w->dfNomeCid, QStringLiteral("campinas velha"));
        choose(w->cbEstado, QStringLiteral("RIO DE JANEIRO - BRASIL"));
        type(w->dfDDD, QStringLiteral("21"));
        type(w->dfSigla, QStringLiteral("cpv"));
        w->cbCapital->click();
        typeCoordinate(w->strCalcLat, QStringLiteral("23:30:00(S)"));
        typeCoordinate(w->strCalcLong, QStringLiteral("046:15:00(O)"));
        boxes_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalva->click();
        checkBoxes();
        KDV_COMPARE_ROWS(
            kdv::test::rows::Cidade,
            kdv::test::readRows(kdv::test::rows::Cidade, QStringLiteral("CdCid = 3509502")),
            QStringList{"3509502|CAMPINAS VELHA|33|21|CPV|1|-23.5|-46.25|2020-01-02 "
                        "03:04:05.000|agora|7"});
        QCOMPARE(cidades(), 5);
    }

    // A saved change leaves nothing pending: moving on to a new city or to the search asks
    // nothing (no box at all may show), whether the city or only its map file was changed.
    void savedChangeLeavesNothingPending_data() {
        QTest::addColumn<bool>("soMapa");
        QTest::addColumn<bool>("pesquisa");
        QTest::newRow("city, then new") << false << false;
        QTest::newRow("city, then search") << false << true;
        QTest::newRow("map file, then new") << true << false;
    }
    void savedChangeLeavesNothingPending() {
        QFETCH(bool, soMapa);
        QFETCH(bool, pesquisa);
        auto* w = abre(20, 3509502);
        if (soMapa) {
            type(w->dfMapa, QStringLiteral("campinas2"));
            boxes_->answer(MsgButton::Ok, kNadaAConsolidar);
        } else {
            type(w->dfDDD, QStringLiteral("21"));
            boxes_->answer(MsgButton::Yes, kAlteracao);
        }
        w->pbSalva->click();
        checkBoxes();
        const int mostradas = boxes_->shown().size();
        if (pesquisa) {
            w->pbPesquisa->click();
            settle();
        } else {
            w->pbNovo->click();
            QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        }
        checkBoxes();
        QCOMPARE(boxes_->shown().size(), mostradas);
        QCOMPARE(
            rows(QStringLiteral("SELECT NRDDD FROM CIDADE WHERE CDCID = 3509502"))[0][0].toString(),
            soMapa ? QStringLiteral("19") : QStringLiteral("21"));
    }

    void dddTakesDigitsOnly() {
        auto* w = abre(20, 3550308);
        type(w->dfDDD, QStringLiteral("1a2b3"));
        QCOMPARE(w->dfDDD->text(), QStringLiteral("12"));
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("NRDDD")).asString(),
                 QStringLiteral("12"));
    }

    // No key drawn (below 1): the message, nothing written, the new city still on screen. A key
    // of 1, the lowest good one, saves the city and its map file under it.
    void keyThatCannotBeGenerated_data() {
        QTest::addColumn<int>("chave");
        QTest::newRow("-1") << -1;
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }
    void keyThatCannotBeGenerated() {
        QFETCH(int, chave);
        kdv::test::ScriptedProcedure semChave(
            QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
            [chave](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>&) {
                kdv::db::ResultSet rs;
                rs.columns.append(kdv::db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
                rs.rows.append(QVariantList{chave});
                kdv::db::ProcResult p;
                p.resultSets.append(rs);
                return p;
            });
        auto* w = abre();
        w->pbNovo->click();
        preenche(w, QStringLiteral("MARÍLIA"), QStringLiteral("SÃO PAULO - BRASIL"));
        type(w->dfMapa, QStringLiteral("MARILIA"));
        boxes_->answer(MsgButton::Yes, kInclusao);
        if (chave >= 1) {
            w->pbSalva->click();
            checkBoxes();
            QCOMPARE(boxes_->shown().size(), 1);
            QCOMPARE(cidades(), 6);
            QCOMPARE(rows(QStringLiteral("SELECT DSNOMECID FROM CIDADE WHERE CDCID = 1"))
                         .value(0)
                         .value(0)
                         .toString(),
                     QStringLiteral("MARÍLIA"));
            QCOMPARE(mapa(1), QStringLiteral("MARILIA"));
            return;
        }
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("Não foi possível gerar o código para gravar o registro. \r"
                                      "Por favor, tente novamente."));
        w->pbSalva->click();
        checkBoxes();
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(cidades(), 5);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CIDADEMAPAS"))[0][0].toInt(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM log_tarv"))[0][0].toInt(), 0);
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        QCOMPARE(w->dfNomeCid->text(), QStringLiteral("MARÍLIA"));
    }

    // The rights of the module's family decide the buttons and whether records can change.
    void rightsOfTheModule_data() {
        QTest::addColumn<int>("module");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("shown");  // Salvar, Novo, Excluir, Pesquisar
        QTest::addColumn<bool>("print");
        QTest::newRow("20, all") << 20 << kDireitos20 << "1111" << true;
        QTest::newRow("30, all") << 30
                                 << QStringList{"300030001", "300030002", "300030003", "300030004",
                                                "300030005"}
                                 << "1111" << true;
        QTest::newRow("30 with the 200 family") << 30 << kDireitos20 << "0000" << false;
        QTest::newRow("301 reads the 300 family")
            << 301 << QStringList{"300030001", "300030004"} << "1001" << false;
        QTest::newRow("20, search only") << 20 << QStringList{"200030004"} << "0001" << false;
        QTest::newRow("20, new and delete")
            << 20 << QStringList{"200030002", "200030003"} << "0110" << false;
        // Each right of the 300 family alone shows its own button and no other.
        QTest::newRow("30, save only") << 30 << QStringList{"300030001"} << "1000" << false;
        QTest::newRow("30, new only") << 30 << QStringList{"300030002"} << "0100" << false;
        QTest::newRow("30, delete only") << 30 << QStringList{"300030003"} << "0010" << false;
        QTest::newRow("30, search only") << 30 << QStringList{"300030004"} << "0001" << false;
        QTest::newRow("30, print only") << 30 << QStringList{"300030005"} << "0000" << true;
        QTest::newRow("20, save only") << 20 << QStringList{"200030001"} << "1000" << false;
        QTest::newRow("20, print only") << 20 << QStringList{"200030005"} << "0000" << true;
        QTest::newRow("no module") << 0 << kDireitos20 << "0000" << false;
    }
    void rightsOfTheModule() {
        QFETCH(int, module);
        QFETCH(QStringList, granted);
        QFETCH(QString, shown);
        QFETCH(bool, print);
        grant(granted);
        auto* w = abre(module, 3550308);
        QCOMPARE(PlacesFixture::shown({w->pbSalva, w->pbNovo, w->pbExclui, w->pbPesquisa}), shown);
        QCOMPARE(w->PermiteImprimir, print);

        const bool edita = shown.startsWith('1');
        type(w->dfNomeCid, QStringLiteral("X"));
        typeCoordinate(w->strCalcLat, QStringLiteral("01:00:00(N)"));
        QCOMPARE(w->QueryPri->state(), edita ? DataSetState::Edit : DataSetState::Browse);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("DSNOMECID")).asString(),
                 edita ? QStringLiteral("X") : QStringLiteral("SÃO PAULO"));
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("VLLAT")).asFloat(),
                 edita ? 1.0 : -23.5505);
        checkBoxes();
    }

    // Both criteria match the beginning of the name or abbreviation only, never its middle.
    void searchMatchesBeginnings_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("cidades");
        const QString nada;
        QTest::newRow("camp") << "camp" << nada << QStringList{"CAMPINAS"};
        QTest::newRow("josé") << "josé" << nada << QStringList{};
        QTest::newRow("são josé") << "são josé" << nada
                                  << QStringList{"SÃO JOSÉ", "SÃO JOSÉ DOS CAMPOS"};
        QTest::newRow("sigla p") << nada << "p" << QStringList{};
        QTest::newRow("sigla r") << nada << "r" << QStringList{"RIO DE JANEIRO"};
    }
    void searchMatchesBeginnings() {
        QFETCH(QString, nome);
        QFETCH(QString, sigla);
        QFETCH(QStringList, cidades);
        auto* w = abre();
        w->pbPesquisa->click();
        auto* s = qobject_cast<TfrmConCid*>(w->FormPesquisa.data());
        QVERIFY(s);
        type(s->dfNomeCid, nome);
        type(s->dfSiglaUF, sigla);
        s->pbPesq->click();
        const int coluna = s->QueryCons->fieldByName(QStringLiteral("DSNOMECID")).index();
        QStringList achadas;
        for (int r = 0; r < s->QueryCons->rowCount(); ++r)
            achadas << s->QueryCons->valueAt(r, coluna).toString();
        QCOMPARE(achadas, cidades);
        checkBoxes();
    }

    // The search: the name's beginning and the state's abbreviation; the register then reads
    // CIDADE alone with the same two conditions and shows the chosen city.
    void searchByNameAndState() {
        auto* w = abre();
        w->pbPesquisa->click();
        auto* s = qobject_cast<TfrmConCid*>(w->FormPesquisa.data());
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Consulta de Cidade"));
        type(s->dfNomeCid, QStringLiteral("são"));
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->recordCount(), 3);
        QCOMPARE(s->focusWidget(), s->dfNomeCid);
        const auto* modelo = s->DBGrid1->dataModel();
        QStringList titulos, linha;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            titulos << modelo->headerData(c, Qt::Horizontal).toString();
            linha << modelo->index(0, c).data().toString();
        }
        QCOMPARE(titulos, (QStringList{"Cidade", "UF", "Nome Estado", "Pais"}));
        QCOMPARE(linha, (QStringList{"SÃO JOSÉ", "SC", "SANTA CATARINA", "BRASIL"}));

        type(s->dfSiglaUF, QStringLiteral("s"));
        QVERIFY(!s->QueryCons->isActive());  // a changed criterion closes the result
        QCOMPARE(s->defaultButton(), s->pbPesq);
        // A state abbreviation is matched by its beginning: "S" finds "SP" and "SC".
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->recordCount(), 3);
        type(s->dfSiglaUF, QStringLiteral("sp"));
        s->pbPesq->click();
        QCOMPARE(s->QueryCons->recordCount(), 2);
        s->QueryCons->last();
        QCOMPARE(s->QueryCons->fieldByName(QStringLiteral("DSNOMECID")).asString(),
                 QStringLiteral("SÃO PAULO"));
        s->pbSel->click();
        settle();
        QCOMPARE(w->QueryPri->recordCount(), 2);
        QCOMPARE(w->dfNomeCid->text(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(w->QueryPri->recNo(), 2);
        checkBoxes();
    }
};

QTEST_MAIN(TestCadCid)
#include "tst_cadcid.moc"
