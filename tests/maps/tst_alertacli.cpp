// A customer's alert rules offscreen: the customer chooser, the grid's rules between columns,
// its column locks, the duplicate check on insert and on a change of type, and the save.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/lib/Parametros.h"
#include "core/lib/UTexto.h"
#include "maps/targets/RegistraJanelas.h"
#include "maps/targets/UCadAlertaCliente.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Grid columns as the window shows them.
enum Coluna { Alerta, TipoAcao, Distancia, Primeiro, SemAtivo, Baixado, NConf, NConfBaixada };

}  // namespace

// Each test opens the window through janela, acts on the grid's model as the operator would and
// then looks at the current row of QueryPri or at the stored table. Model edits and dataset fields
// meet in the current row: poe and marca write to the cell of that row, campo reads the field
// behind it. Boxes have to be scripted before the click that raises them, and checkBoxes at the
// end of a test proves that no other box came up and no answer was left over.
class TestAlertaCli : public kdv::test::PlacesFixture {
    Q_OBJECT

    TfrmCadAlertaCliente* janela(int cdCli = 0) {
        // With no customer given the window stays as it opens, with an empty grid. Otherwise the
        // key is set and the window's handler called directly, as a choice in the drop-down would
        // lead to. No key property is passed, so FlModo is not set.
        auto* w = open<TfrmCadAlertaCliente>("TfrmCadAlertaCliente", 20);
        if (w && cdCli > 0) {
            w->cbCliente->setKeyValue(cdCli);
            w->clienteEscolhido();
        }
        return w;
    }
    static QAbstractItemModel* modelo(TfrmCadAlertaCliente* w) { return w->grAlertas->model(); }
    static QVariant campo(TfrmCadAlertaCliente* w, const char* nome) {
        return w->QueryPri->fieldByName(QLatin1String(nome)).value();
    }
    static bool editavel(TfrmCadAlertaCliente* w, int coluna) {
        // recNo counts from 1 and model rows from 0, so record 1 is row 0.
        const QModelIndex i = modelo(w)->index(w->QueryPri->recNo() - 1, coluna);
        // Either flag will do, because check box columns are changed by ticking and the others by
        // typing.
        return modelo(w)->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }
    // The operator's edit of a cell of the current row.
    static bool poe(TfrmCadAlertaCliente* w, int coluna, const QVariant& valor) {
        // The result tells whether the model took the value; a locked cell gives false, which
        // tests rely on as much as on the flags.
        const QModelIndex i = modelo(w)->index(w->QueryPri->recNo() - 1, coluna);
        return modelo(w)->setData(i, valor, Qt::EditRole);
    }
    // Ticks go through the check state role, not the edit role that poe uses.
    static bool marca(TfrmCadAlertaCliente* w, int coluna, bool marcado) {
        const QModelIndex i = modelo(w)->index(w->QueryPri->recNo() - 1, coluna);
        return modelo(w)->setData(i, marcado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Answers are queued in the order the boxes appear: first the confirmation, then the notice,
    // if one is expected. With no notice named, any further box is reported by checkBoxes.
    void salva(TfrmCadAlertaCliente* w, const QString& pergunta, const QString& aviso = {}) {
        boxes_->answer(MsgButton::Yes, pergunta);
        if (!aviso.isEmpty())
            boxes_->answer(MsgButton::Ok, aviso);
        w->pbSalva->click();
    }

private slots:
    void init() {
        // The fixture comes first, since the inserts below need its database; the window class for
        // this test is registered on top of those for places.
        setUp();
        kdv::maps::targets::registraJanelas();
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(101, 'BOA MESA', '11222333000181'), (102, 'HORIZONTE', "
                           "'12345678909'), (103, 'INATIVO', '2')"));
        // Customer 103 is stored as inactive, which keeps it out of the chooser's expected list of
        // two.
        exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 0)"));
        // The four types cover the cases of the distance rules: type 1 permits distance only, type
        // 2 time only, type 3 has both permissions null, and type 10 is of class 100, which the
        // list of alerts must leave out.
        exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flPermiteDistancia, "
            "flPermiteTempo) VALUES (1, 'DESVIO DE ROTA', 1, 1, 0), (2, 'PARADA', 2, 0, 1), "
            "(3, 'BAÚ ABERTO', 99, NULL, NULL), (10, 'ATRASO', 100, 1, 1)"));
        // The SENSOR row has another key and must not show up among the action kinds.
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('TIPOACAOALERTACLI', 1, 'IMEDIATO'), ('TIPOACAOALERTACLI', 2, "
                           "'DISTÂNCIA'), ('TIPOACAOALERTACLI', 3, 'TEMPO'), ('SENSOR', 9, 'X')"));
        // Customer 101 starts with rules for types 1 and 2, customer 102 with one for type 1, so
        // the same type exists under two customers.
        exec(QStringLiteral(
            "INSERT INTO ALERTACLIENTE (CDCLI, CDTPNCONF, FLTIPOACAO, VLDISTANCIATEMPO, "
            "VLDISTANCIATEMPOSUBSEQUENTE, FLGERARAPENASINICIAL, FLGERARSENAOEXISTIRALERTAATIVO, "
            "FLGERARALERTABAIXADO, FLGERARNCONFPARAALERTA, FLGERARNCONFBAIXADO) VALUES "
            "(101, 1, 2, 300, 300, 0, 0, 0, 0, 0), (101, 2, 1, 0, 0, 0, 0, 0, 0, 0), "
            "(102, 1, 1, 0, 0, 0, 0, 0, 0, 0)"));
        grant({});
    }
    // Qt Test runs this after a failed test as well, so the next one starts from a new database.
    void cleanup() { tearDown(); }

    // The offered types come from the database's procedure: alerts only, by description.
    void listasDaJanela() {
        TfrmCadAlertaCliente* w = janela();
        QList<QVariantList> tipos;
        for (w->qryAlertas->first(); !w->qryAlertas->eof(); w->qryAlertas->next())
            tipos << QVariantList{
                w->qryAlertas->fieldByName(QStringLiteral("cdTpNConf")).value(),
                w->qryAlertas->fieldByName(QStringLiteral("dsTipoNConf")).value(),
                w->qryAlertas->fieldByName(QStringLiteral("flPermiteDistancia")).value(),
                w->qryAlertas->fieldByName(QStringLiteral("flPermiteTempo")).value()};
        // The order by description gives codes 3, 1, 2. The null permissions of type 3 are read as
        // 0, and type 10 is absent.
        QCOMPARE(tipos,
                 (QList<QVariantList>{
                     {3, "BAÚ ABERTO", 0, 0}, {1, "DESVIO DE ROTA", 1, 0}, {2, "PARADA", 0, 1}}));
        QCOMPARE(w->cbCliente->count(), 2);  // active customers only
        QVERIFY(w->pbPesquisa->isHidden());
        checkBoxes();
    }

    // The grid's captions in their order, the active customers and the action kinds each by
    // its name (neither in the order of its code).
    void gradeEListasPorNome() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(99, 'ZULU', '3')"));
        // Code 99 is lower than the seeded 101 and 102 but its name sorts last, so an order by
        // code would be noticed.
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (99, 1)"));
        TfrmCadAlertaCliente* w = janela();
        QStringList titulos;
        for (int c = 0; c < modelo(w)->columnCount(); ++c)
            titulos << modelo(w)->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos,
                 (QStringList{"Alerta", "Tipo de ação", "Dist. (mts) / Tempo (min.)",
                              "Gerar somente o primeiro", "Gerar se não existir alerta ativo",
                              "Gerar alerta como baixado", "Gerar n. conf.",
                              "Gerar n. conf. já baixada"}));
        QStringList clientes;
        for (int i = 0; i < w->cbCliente->count(); ++i)
            clientes << w->cbCliente->itemText(i);
        // A blank entry, if the chooser has one, is no customer and is left out of the comparison.
        clientes.removeAll(QString());
        QCOMPARE(clientes, (QStringList{"BOA MESA", "HORIZONTE", "ZULU"}));
        QStringList acoes;
        for (w->qryTipoAcao->first(); !w->qryTipoAcao->eof(); w->qryTipoAcao->next())
            acoes << w->qryTipoAcao->fieldByName(QStringLiteral("DSDESC")).asString();
        // In this order the codes run 2, 1, 3.
        QCOMPARE(acoes, (QStringList{"DISTÂNCIA", "IMEDIATO", "TEMPO"}));
        checkBoxes();
    }

    // Only the immediate kind takes the distance away; the other kinds keep it.
    void somenteImediatoZeraDistancia_data() {
        QTest::addColumn<int>("acao");
        QTest::addColumn<int>("distancia");
        QTest::addColumn<int>("fica");
        QTest::newRow("kind 1, 2") << 1 << 2 << 0;
        QTest::newRow("kind 1, 1") << 1 << 1 << 0;
        QTest::newRow("kind 2, 5") << 2 << 5 << 5;
        QTest::newRow("kind 3, 1") << 3 << 1 << 1;
        QTest::newRow("kind 0, 5") << 0 << 5 << 5;
        QTest::newRow("kind 4, 5") << 4 << 5 << 5;
    }
    void somenteImediatoZeraDistancia() {
        QFETCH(int, acao);
        QFETCH(int, distancia);
        QFETCH(int, fica);
        // Kinds 0 and 4 are added before the window opens, so that its list of kinds can include
        // them.
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('TIPOACAOALERTACLI', 0, 'NENHUM'), ('TIPOACAOALERTACLI', 4, "
                           "'OUTRO')"));
        TfrmCadAlertaCliente* w = janela(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDTPNCONF")}, {1}));
        // The row first gets a kind that lets the distance be typed, 3 when the kind under test is
        // 1 and 2 otherwise. For "kind 1, 2" the steps are kind 3, distance 2, kind 1, and 0
        // remains; for "kind 4, 5" they are kind 2, distance 5, kind 4, and 5 remains.
        QVERIFY(poe(w, TipoAcao, acao == 1 ? 3 : 2));
        QVERIFY(poe(w, Distancia, distancia));
        QVERIFY(poe(w, TipoAcao, acao));
        QCOMPARE(campo(w, "VLDISTANCIATEMPO").toInt(), fica);
        checkBoxes();
    }

    // Without a customer "&Novo" shows a notice and adds no row. The second half checks that
    // clearing a chosen customer returns the window to that same empty state.
    void semCliente() {
        TfrmCadAlertaCliente* w = janela();
        QCOMPARE(modelo(w)->rowCount(), 0);
        boxes_->answer(MsgButton::Ok, QStringLiteral("É obrigatório informar o cliente."));
        w->pbNovo->click();
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown().at(0).icon, MsgIcon::Information);
        QCOMPARE(w->QueryPri->rowCount(), 0);
        // A customer, then the clear button: no rows again, no CNPJ, no code.
        w->cbCliente->setKeyValue(101);
        w->clienteEscolhido();
        QCOMPARE(modelo(w)->rowCount(), 2);
        QCOMPARE(w->edCodigo->text(), QStringLiteral("101"));
        QCOMPARE(w->edCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
        w->btnLimpaCliente->click();
        QCOMPARE(modelo(w)->rowCount(), 0);
        QCOMPARE(w->edCodigo->text(), QString());
        // Only digits are compared, because a masked edit may still show its punctuation when it
        // is empty.
        QCOMPARE(kdv::SoDigitos(w->edCNPJ->text()), QString());
        QVERIFY(w->cbCliente->keyValue().isNull());
        checkBoxes();
    }

    // The drop-down left without a customer empties the grid and "&Novo" refuses again.
    void clienteDesfeito() {
        TfrmCadAlertaCliente* w = janela(101);
        QCOMPARE(modelo(w)->rowCount(), 2);
        w->cbCliente->setKeyValue(QVariant());
        // Setting the key in code is not a choice by the operator, so the signal of the closing
        // drop-down is sent too.
        emit w->cbCliente->closedUp();
        QCOMPARE(modelo(w)->rowCount(), 0);
        boxes_->answer(MsgButton::Ok, QStringLiteral("É obrigatório informar o cliente."));
        w->pbNovo->click();
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(w->QueryPri->rowCount(), 0);
        checkBoxes();
    }

    // "&Novo" while a row is being inserted or edited adds none.
    void novoDuranteEdicao() {
        TfrmCadAlertaCliente* w = janela(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDTPNCONF")}, {1}));
        // Typing a distance puts the dataset in Edit; the click on "&Novo" must then neither save
        // nor drop the 350.
        QVERIFY(poe(w, Distancia, 350));
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Edit);
        w->pbNovo->click();
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Edit);
        QCOMPARE(w->QueryPri->rowCount(), 2);
        QCOMPARE(campo(w, "VLDISTANCIATEMPO").toInt(), 350);
        w->QueryPri->cancel();
        w->pbNovo->click();
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        w->pbNovo->click();
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        // Two stored rules and the one being inserted make 3; a second new row would make 4.
        QCOMPARE(w->QueryPri->rowCount(), 3);
        checkBoxes();
    }

    // Follows a new rule from its defaults through a refused save to the stored row and the
    // reloaded grid. Only type and kind are typed, so every other value in the stored row comes
    // from the window or the save.
    void novaRegraGravada() {
        TfrmCadAlertaCliente* w = janela(101);
        w->pbNovo->click();
        // The new row's defaults, before anything is typed.
        QCOMPARE(campo(w, "CDCLI").toInt(), 101);
        QCOMPARE(campo(w, "CDOP").toInt(), 7);
        QCOMPARE(campo(w, "CDOPALTER").toInt(), 7);
        for (const char* flag : {"FLGERARALERTABAIXADO", "FLGERARSENAOEXISTIRALERTAATIVO",
                                 "FLGERARNCONFPARAALERTA", "FLGERARNCONFBAIXADO"}) {
            // A null field also converts to 0, so the null check has to come before the
            // comparison.
            QVERIFY2(!campo(w, flag).isNull(), flag);
            QCOMPARE(campo(w, flag).toInt(), 0);
        }
        QVERIFY(campo(w, "FLGERARAPENASINICIAL").isNull());
        // No type: refused, the row stays.
        QVERIFY(poe(w, TipoAcao, 3));
        // The confirmation is asked before the type is checked, so the refusal comes after Yes.
        // The dataset stays in Insert, which lets the same row be completed and saved again.
        salva(w, QStringLiteral("Confirma INCLUSÃO?"),
              QStringLiteral("É obrigatório informar o alerta."));
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        QVERIFY(poe(w, Alerta, 3));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        // The inclusion time depends on the clock, so the query only tells whether it is set.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT CDTPNCONF, FLTIPOACAO, CDOP, CDOPALTER, "
                     "FLGERARALERTABAIXADO, CASE WHEN DTINCL IS NOT NULL THEN 1 ELSE 0 END "
                     "FROM ALERTACLIENTE "
                     "WHERE CDCLI = 101 AND CDTPNCONF = 3")),
                 (QList<QVariantList>{{3, 3, 7, 7, 0, 1}}));
        // Nothing else typed: the four flags a new rule starts with are 0, not empty; the first-
        // only flag and the distances stay empty.
        KDV_COMPARE_ROWS(kdv::test::rows::AlertaCliente,
                         kdv::test::readRows(kdv::test::rows::AlertaCliente,
                                             QStringLiteral("CDCLI = 101 AND CDTPNCONF = 3")),
                         QStringList{"101|3|3|~|~|~|0|0|0|0|agora|agora|7|7"});
        // The grid read again for the customer, no new row waiting: the rows carry their keys.
        QCOMPARE(modelo(w)->rowCount(), 3);
        for (w->QueryPri->first(); !w->QueryPri->eof(); w->QueryPri->next())
            QVERIFY(!campo(w, "CDALERTACLIENTE").isNull());
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Browse);
        // Only the rule for type 1 has kind 2, so it is the first row, and the cell shows the
        // kind's name instead of its code.
        QCOMPARE(modelo(w)->data(modelo(w)->index(0, TipoAcao)).toString(),
                 QStringLiteral("DISTÂNCIA"));
        checkBoxes();
    }

    // Tries the same type twice for one customer, first by a new row and then by changing type 1
    // into 2. Both saves are refused with the dataset still in Insert or Edit, and the table keeps
    // types 1 and 2.
    void duplicada() {
        TfrmCadAlertaCliente* w = janela(101);
        const QString texto =
            QStringLiteral("Já existe este alerta \"PARADA\" vinculado ao cliente.");
        w->pbNovo->click();
        QVERIFY(poe(w, Alerta, 2));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"), texto);
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Insert);
        // Drops the refused row; without this the next steps would still be working on the
        // insertion.
        w->QueryPri->cancel();
        // A change of type onto another row's type.
        w->QueryPri->locate({QStringLiteral("CDTPNCONF")}, {1});
        QVERIFY(poe(w, Alerta, 2));
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"), texto);
        QCOMPARE(w->QueryPri->state(), kdv::data::DataSetState::Edit);
        QCOMPARE(rows(QStringLiteral("SELECT CDTPNCONF FROM ALERTACLIENTE WHERE CDCLI = 101 "
                                     "ORDER BY CDTPNCONF")),
                 (QList<QVariantList>{{1}, {2}}));
        // Its own type kept, another customer's same type: saved.
        QVERIFY(poe(w, Alerta, 1));
        // The row has type 1 again, which customer 102 also uses. Neither the row itself nor the
        // other customer's rule counts as a duplicate, so 900 is stored.
        QVERIFY(poe(w, Distancia, 900));
        salva(w, QStringLiteral("Confirma ALTERAÇÃO?"));
        QCOMPARE(rows(QStringLiteral("SELECT VLDISTANCIATEMPO FROM ALERTACLIENTE WHERE CDCLI = 101 "
                                     "AND CDTPNCONF = 1")),
                 (QList<QVariantList>{{900}}));
        checkBoxes();
    }

    // The two marks shut each other out: while one is ticked the other is locked and refuses a
    // tick, and it opens again once the first is cleared. The mark for a cleared alert takes no
    // part in this.
    void marcasExclusivas() {
        TfrmCadAlertaCliente* w = janela(101);
        QVERIFY(marca(w, Primeiro, true));
        QCOMPARE(campo(w, "FLGERARSENAOEXISTIRALERTAATIVO").toInt(), 0);
        QVERIFY(!editavel(w, SemAtivo));
        QVERIFY(!marca(w, SemAtivo, true));
        QVERIFY(marca(w, Primeiro, false));
        QVERIFY(marca(w, SemAtivo, true));
        QCOMPARE(campo(w, "FLGERARAPENASINICIAL").toInt(), 0);
        QVERIFY(!editavel(w, Primeiro));
        QVERIFY(editavel(w, Baixado));
        // A non-conformity raised cleared is a non-conformity raised.
        QVERIFY(marca(w, NConfBaixada, true));
        // Ticking the last column alone is enough to set this flag as well.
        QCOMPARE(campo(w, "FLGERARNCONFPARAALERTA").toInt(), 1);
        checkBoxes();
    }

    // Shows what decides whether a distance can be typed and how the subsequent value follows it.
    // With type 3 the cell is locked even for kind 2, since that type has no permission; changing
    // to type 1 opens it.
    void distanciaSubsequente() {
        TfrmCadAlertaCliente* w = janela(101);
        w->pbNovo->click();
        QVERIFY(poe(w, Alerta, 3));
        QVERIFY(poe(w, TipoAcao, 2));
        QVERIFY(!editavel(w, Distancia));
        // The row takes the permissions of the type chosen.
        QVERIFY(poe(w, Alerta, 1));
        QCOMPARE(campo(w, "FLPERMITEDISTANCIA").toInt(), 1);
        QVERIFY(poe(w, Distancia, QStringLiteral("500")));
        // The subsequent value was empty, so the first distance, 500, fills it. It then has a
        // value of its own, and the later 700 leaves it at 500.
        QCOMPARE(campo(w, "VLDISTANCIATEMPOSUBSEQUENTE").toInt(), 500);
        QVERIFY(poe(w, Distancia, 700));
        QCOMPARE(campo(w, "VLDISTANCIATEMPOSUBSEQUENTE").toInt(), 500);
        // Kind 1 raises at once: no distance, down from the smallest one.
        QVERIFY(poe(w, Distancia, 1));
        QVERIFY(poe(w, TipoAcao, 1));
        QCOMPARE(campo(w, "VLDISTANCIATEMPO").toInt(), 0);
        QVERIFY(!editavel(w, Distancia));
        checkBoxes();
    }

    // The rule's whole row: every column as typed on insert, with the inserting operator in both
    // operator columns; a change by another operator, flags set and cleared, writes every changed
    // column, keeps the inclusion and stamps the change.
    void linhaInteira() {
        // The seeded rule has the same customer and type, so the insertion below would be refused
        // as a duplicate.
        exec(QStringLiteral("DELETE FROM ALERTACLIENTE WHERE CDCLI = 102"));
        TfrmCadAlertaCliente* w = janela(102);
        w->pbNovo->click();
        QVERIFY(poe(w, Alerta, 1));
        QVERIFY(poe(w, TipoAcao, 3));
        QVERIFY(poe(w, Distancia, 45));
        QVERIFY(marca(w, Primeiro, true));
        QVERIFY(marca(w, Baixado, true));
        // Only this column is ticked, yet the expected row has 1 in both non-conformity flags.
        QVERIFY(marca(w, NConfBaixada, true));
        salva(w, QStringLiteral("Confirma INCLUSÃO?"));
        const QString onde = QStringLiteral("CDCLI = 102 AND CDTPNCONF = 1");
        KDV_COMPARE_ROWS(kdv::test::rows::AlertaCliente,
                         kdv::test::readRows(kdv::test::rows::AlertaCliente, onde),
                         QStringList{"102|1|3|45|45|1|0|1|1|1|agora|agora|7|7"});
        // Old times and operator 3 replace what the insertion wrote, so that a kept value can be
        // told from one written anew by the change.
        exec(QStringLiteral("UPDATE ALERTACLIENTE SET DTINCL = '2020-01-02 03:04:05.000', "
                            "DTALTER = '2021-02-03 04:05:06.000', CDOP = 3, CDOPALTER = 3 "
                            "WHERE ") +
             onde);
        // The operator is changed before the second window opens, and that window reads the
        // backdated row afresh.
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("8"));
        TfrmCadAlertaCliente* x = janela(102);
        QVERIFY(x->QueryPri->locate({QStringLiteral("CDTPNCONF")}, {1}));
        QVERIFY(poe(x, Distancia, 60));
        QVERIFY(poe(x, TipoAcao, 2));
        // Primeiro has to be cleared first, because SemAtivo refuses a tick while it is set.
        QVERIFY(marca(x, Primeiro, false));
        QVERIFY(marca(x, SemAtivo, true));
        QVERIFY(marca(x, Baixado, false));
        QVERIFY(marca(x, NConfBaixada, false));
        QVERIFY(marca(x, NConf, false));
        salva(x, QStringLiteral("Confirma ALTERAÇÃO?"));
        // The subsequent value stays 45 although the distance went to 60. Inclusion time and
        // operator 3 are kept, while the change carries the current time and operator 8.
        KDV_COMPARE_ROWS(kdv::test::rows::AlertaCliente,
                         kdv::test::readRows(kdv::test::rows::AlertaCliente, onde),
                         QStringList{"102|1|2|60|45|0|1|0|0|0|2020-01-02 03:04:05.000|agora|3|8"});
        checkBoxes();
    }

    // A subsequent value of 0 is a value: a new distance leaves it.
    void subsequenteZeroFica() {
        // Written straight to the table before the window opens, so the window loads the 0 as
        // stored data.
        exec(
            QStringLiteral("UPDATE ALERTACLIENTE SET VLDISTANCIATEMPOSUBSEQUENTE = 0 WHERE "
                           "CDCLI = 101 AND CDTPNCONF = 1"));
        TfrmCadAlertaCliente* w = janela(101);
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDTPNCONF")}, {1}));
        QVERIFY(poe(w, Distancia, 500));
        // An empty field would also convert to 0, so this line is what tells a kept zero from a
        // lost value.
        QVERIFY(!campo(w, "VLDISTANCIATEMPOSUBSEQUENTE").isNull());
        QCOMPARE(campo(w, "VLDISTANCIATEMPOSUBSEQUENTE").toInt(), 0);
        checkBoxes();
    }

    // The cell is open only when the type permits distance and the kind is 2 or 3. Type 2 permits
    // time only and stays locked even with kind 3, and kinds 0 and 4 lock it for a type that
    // permits distance.
    void colunaDistancia_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("acao");
        QTest::addColumn<bool>("editavel");
        QTest::newRow("distância, kind 2") << 1 << 2 << true;
        QTest::newRow("distância, kind 3") << 1 << 3 << true;
        QTest::newRow("distância, kind 1") << 1 << 1 << false;
        QTest::newRow("tempo only, kind 3") << 2 << 3 << false;
        QTest::newRow("no permission") << 3 << 2 << false;
        QTest::newRow("distância, kind 4") << 1 << 4 << false;
        QTest::newRow("distância, kind 0") << 1 << 0 << false;
    }
    void colunaDistancia() {
        QFETCH(int, tipo);
        QFETCH(int, acao);
        QFETCH(bool, editavel);
        // Two kinds beside the three of the list, one either side.
        exec(
            QStringLiteral("INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES "
                           "('TIPOACAOALERTACLI', 0, 'NENHUM'), ('TIPOACAOALERTACLI', 4, "
                           "'OUTRO')"));
        TfrmCadAlertaCliente* w = janela(102);
        // Customer 102 has a single rule, so the current row is that one. The type is set before
        // the kind, and both are in place when the lock is read.
        QVERIFY(poe(w, Alerta, tipo));
        QVERIFY(poe(w, TipoAcao, acao));
        // The fetched variable hides the method of the same name, hence the explicit this.
        QCOMPARE(this->editavel(w, Distancia), editavel);
        // The model must agree with its own flags: a locked cell also refuses the value.
        QCOMPARE(poe(w, Distancia, 42), editavel);
        checkBoxes();
    }
};

// Creates the QApplication that the windows need and runs each test slot between init and cleanup.
QTEST_MAIN(TestAlertaCli)
#include "tst_alertacli.moc"
