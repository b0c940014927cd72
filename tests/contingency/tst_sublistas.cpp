// The rule window's sub-register lists as an operator uses them: origins and destinations through
// the place chooser, routes through the route chooser, escort and convoy stretches of the current
// route, speed limits with their history; the two choosers on their own. Offscreen, on the
// embedded engine, boxes and dialogs scripted, the clock held by the test.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>

#include "contingency/RegistraJanelas.h"
#include "contingency/UCMDNaoPermRegra.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadContingNewAvisoTpRastr.h"
#include "contingency/UCadProdCli.h"
#include "contingency/UGRDest.h"
#include "contingency/UGRSelRotasCli.h"
#include "contingency/VelocidadesRegra.h"
#include "contingency/uAreaRiscoConting.h"
#include "contingency/uConContingencia.h"
#include "contingency/uDuplicaConting.h"
#include "core/forms/SubCadastro.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/WrittenRows.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

using kdv::test::regra::AmbienteRegra;
using kdv::test::regra::kAlteracao;
using kdv::test::regra::kInclusao;
using kdv::test::regra::settle;

namespace {

// Looks the child up by object name and by type together, so a child of the right name but another
// class counts as not found. A miss ends the whole test program through qFatal instead of
// returning null, which is why callers use the result straight away. T is QPushButton unless
// given, so a line edit or a grid must name its own type.
template <class T = QPushButton>
T* filho(QObject* w, const QString& nome) {
    T* c = w->findChild<T*>(nome);
    if (!c)
        qFatal("no %s", qPrintable(nome));
    return c;
}

// The object name of a list is "sc" plus its short name: "Origens" gives scOrigens. The same short
// name after "ts" gives the tab of the escort and convoy lists, so adiciona() and the data tables
// can work from one string. An unknown name stops the program in filho().
kdv::forms::SubCadastro* lista(TfrmCadContingencia* w, const QString& nome) {
    return filho<kdv::forms::SubCadastro>(w, QStringLiteral("sc") + nome);
}

// The place chooser answered with a country and, when given, a state and a city.
std::function<int(QDialog&)> lugar(QVariant pais, QVariant uf = {}, QVariant cid = {}) {
    // Builds the answer now and runs it later, when the chooser comes up during a button click.
    // The values are captured by copy because the arguments of this call are gone by then. A
    // dialog of another class is answered as rejected and left untouched.
    return [=](QDialog& d) {
        auto* g = qobject_cast<TfrmGRDest*>(&d);
        if (!g)
            return int(QDialog::Rejected);
        // Filled from the widest place to the narrowest, since the cities offered depend on the
        // state. An argument left out is an invalid QVariant and its field is not touched:
        // lugar(2) chooses a country alone, lugar(1, 33) a country and a state, lugar(1, 35,
        // 3550308) all three.
        g->cmbPais->setKeyValue(pais);
        if (uf.isValid())
            g->cmbEstado->setKeyValue(uf);
        if (cid.isValid())
            g->cmbCidade->setKeyValue(cid);
        // Confirms through the button and hands back the result the dialog itself set. A fixed
        // Accepted here would report success even when the chooser had refused the place.
        g->btnConfirma->click();
        return g->result();
    };
}

// Reads the first column from row 1, because row 0 carries the list's title. Empty cells are
// skipped, so a list with nothing in it gives an empty QStringList, and the order of the rows is
// kept for tests that check sorting.
QStringList nomes(const StringGrid* g) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->cell(0, r).isEmpty())
            l << g->cell(0, r);
    return l;
}

// The route chooser with the named routes moved in (or, with "-", moved out) and confirmed.
std::function<int(QDialog&)> rotas(const QStringList& mover, bool entrando = true) {
    // The direction decides two things that must agree: the grid the rows are selected in and the
    // button that moves them. With entrando true it is the customer's grid and pbODUm; with false
    // it is the rule's grid and pbDOUm.
    return [=](QDialog& d) {
        auto* s = qobject_cast<TfrmGRSelRotasCli*>(&d);
        if (!s)
            return int(QDialog::Rejected);
        StringGrid* de = entrando ? s->sgRotasCliente : s->sgRotasRegra;
        // Clears the selection first, otherwise a row already selected would move along with the
        // named ones. A name the source grid does not hold is passed over without a word, so a
        // test has to check the resulting list and not rely on this step to fail.
        de->unselectAllRows();
        for (int r = 1; r < de->rows(); ++r)
            if (mover.contains(de->cell(0, r)))
                de->setRowSelected(r, true);
        // The move button acts on the selection just made, and the confirm button then closes the
        // dialog with the new lists. The result comes from the dialog, as in lugar().
        filho(s, entrando ? QStringLiteral("pbODUm") : QStringLiteral("pbDOUm"))->click();
        s->btnConfirma->click();
        return s->result();
    };
}

// A grid cell typed as the operator would.
const kdv::test::ExpectedBox kRepetido{.text = QStringLiteral("Registro já está no grid."),
                                       .icon = kdv::ui::MsgIcon::Warning,
                                       .caption = QStringLiteral("Atenção!"),
                                       .buttons = kdv::ui::MsgButton::Ok};

// Goes through the grid's model with the edit role, so the value takes the path of a typed one and
// setData's false shows a refusal, such as a repeated vehicle type. Rows count from 0 with no
// header row. In the speed list column 0 is the type and 1 the speed; in the stretch lists 0 is
// the starting point and 1 the end. The row is left in edit: the caller posts it.
bool digita(kdv::forms::SubCadastro* l, int linha, int coluna, const QString& texto) {
    QAbstractItemModel* m = l->grade()->model();
    return m->setData(m->index(linha, coluna), texto, Qt::EditRole);
}

}  // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each starts from the
// same database: rule 11 with one row in each list, rule 12 with none. A test then opens the
// window with abre(), queues the answers for boxes and dialogs, clicks, lets events run with
// settle() and compares both the lists and the tables. An answer has to be queued before the click
// that raises its box, because the click does not return until the box is answered.
class TestSubListas : public QObject, protected AmbienteRegra {
    Q_OBJECT

    void salva(TfrmCadContingencia* w, const QString& pergunta = kAlteracao) {
        // The question is answered from the queue while pbSalvaClick() runs. Its text differs with
        // the kind of save: a stored rule asks kAlteracao, the default, and a rule not yet saved
        // needs kInclusao from the caller. A failed QVERIFY in this helper marks the test as
        // failed but returns from the helper alone, so the caller goes on.
        caixas_->answer(MsgButton::Yes, pergunta);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QVERIFY(w->RegraSalva);
    }

    // A new speed row given the type: refused with "Registro já está no grid." or taken with
    // speed 90 and saved; then the rows written.
    void novaLinhaDoTipo(TfrmCadContingencia* w, kdv::forms::SubCadastro* l, int tipo, bool aceito,
                         const QList<QVariantList>& gravadas) {
        // Taken before the click, the row count is the index, from 0, of the row about to be
        // added: with one stored row it is 1. Reading it after the click would point one past the
        // new row.
        const int ultima = l->grade()->model()->rowCount();
        l->pbAdiciona()->click();
        // Queued after the row is added, because adding raises no box: the refusal comes when the
        // type is typed. digita() must then return false, and confereCaixas() checks the boxes
        // before anything is saved.
        if (!aceito)
            caixas_->answer(MsgButton::Ok, kRepetido);
        QCOMPARE(digita(l, ultima, 0, QString::number(tipo)), aceito);
        confereCaixas();
        // Only an accepted row gets a speed, is posted and saved. A refused one stops here, and
        // the query below then shows that the table still holds what it held before. The rows come
        // in key order, so a type used again appears after its deactivated row: 1 at 80 inactive,
        // then 1 at 90 active.
        if (aceito) {
            QVERIFY(digita(l, ultima, 1, QStringLiteral("90")));
            l->dados()->post();
            salva(w);
        }
        QCOMPARE(linhas(QStringLiteral("SELECT CDTPVEIC, VLVELOCEXCESSO, FLATIVO FROM "
                                       "ControleVelTipoVeic ORDER BY CDCONTROLEVELTIPOVEIC")),
                 gravadas);
    }

    // The page "Histórico" shown: each row's action and the given column.
    static QStringList historicoMostrado(TfrmCadContingencia* w, int coluna) {
        // setCurrentWidget() takes a page of the tab widget. conteudoAba() gives the content
        // inside that page, hence the step up to its parent. The speed tab is brought forward
        // first, then its second page, index 1, which holds the history grid.
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsVelocidade"))->parentWidget());
        w->pgVelocidade->setCurrentIndex(1);
        auto* grade = filho<kdv::controls::DBGrid>(w, QStringLiteral("grdHistoricoVelocidade"));
        QStringList acoes;
        // Column 0 is the action; the caller picks what to join to it by a space, such as column 2
        // for the operator's name or 3 for the new speed. The rows are returned in the order the
        // grid shows them.
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            acoes << grade->model()->index(r, 0).data().toString() + QLatin1Char(' ') +
                         grade->model()->index(r, coluna).data().toString();
        return acoes;
    }

    // Starts a rule and fills its name and a value range of 0 to 500, but does not post it:
    // regraAtual() stays 0 until a first origin or route is added. With recusada the flag
    // flNPermAEcomAE is set as well, which makes that later post fail for want of a quantity.
    // Setting the flag back to 0 lets the same rule through.
    static void novaRegra(TfrmCadContingencia* w, bool recusada = false) {
        w->pbNovoClick();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("NOVA"));
        w->QueryPri->fieldByName(QStringLiteral("vlIni")).setValue(0);
        w->QueryPri->fieldByName(QStringLiteral("vlFim")).setValue(500);
        if (recusada)
            w->QueryPri->fieldByName(QStringLiteral("flNPermAEcomAE")).setValue(1);
        settle();
    }

    // One row added to the list as the operator adds it (the chooser answered, the cells
    // filled); the row stays current.
    void adiciona(TfrmCadContingencia* w, const QString& nome) {
        // Each branch fills the row with fixed values that the expectations of other tests depend
        // on: origin country 2, destination São Paulo, route 2, vehicle type 2 at speed 90,
        // stretch from point 1 to point 2. Changing one of them means changing the expected rows
        // in listas_data() too.
        kdv::forms::SubCadastro* l = lista(w, nome);
        if (nome == QLatin1String("Origens")) {
            // The chooser runs inside the click, so its answer is queued first. Country 2 alone
            // differs from the stored origin, country 1, and lets listas() tell the two rows apart
            // by CdPais.
            modais_->expect(lugar(2));
            l->pbAdiciona()->click();
        } else if (nome == QLatin1String("Destinos")) {
            modais_->expect(lugar(1, 35, 3550308));
            l->pbAdiciona()->click();
        } else if (nome == QLatin1String("Rotas")) {
            // ROTA B is route 2, which the customer has and rule 11 does not, so it is offered on
            // the customer's side of the chooser. On a list that already had it the name would not
            // be found there and nothing would be added.
            modais_->expect(rotas({QStringLiteral("ROTA B")}));
            l->pbAdiciona()->click();
        } else if (nome == QLatin1String("Velocidades")) {
            l->pbAdiciona()->click();
            // The added row is the current one. recNo() counts from 1 and the grid from 0, so with
            // one stored row the new record is number 2 and its grid row is 1. The type goes in
            // before the speed, and the post ends the edit so that the row counts as a finished
            // change.
            QVERIFY(digita(l, l->dados()->recNo() - 1, 0, QStringLiteral("2")));
            QVERIFY(digita(l, l->dados()->recNo() - 1, 1, QStringLiteral("90")));
            l->dados()->post();
        } else {
            // The stretch tabs open with their service ticked, when shown.
            w->ckEscolta->setChecked(true);
            // Reworks which service tabs are open after the escort box is ticked, since rule 11 is
            // stored with the route and convoy flags but given no escort one. The tab is then
            // brought forward, as the stretches are added on it.
            w->HabilitaAbasServicos();
            w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("ts") + nome)->parentWidget());
            settle();
            // isEnabled() also takes the enclosing widgets into account, so a closed tab page
            // fails here. Without this check the click on a disabled button would do nothing and
            // the failure would show up later as a missing row.
            QVERIFY(l->pbAdiciona()->isEnabled());
            l->pbAdiciona()->click();
            // The points are typed as codes, 1 to 2, the reverse of the stored stretch, which runs
            // from 2 to 1. The new stretch goes to whichever route is current in the route list,
            // so a test that adds a route as well must mind the order of the two.
            QVERIFY(digita(l, l->dados()->recNo() - 1, 0, QStringLiteral("1")));
            QVERIFY(digita(l, l->dados()->recNo() - 1, 1, QStringLiteral("2")));
            l->dados()->post();
        }
        settle();
    }

private slots:
    void init() {
        // Comes first because it provides the database the inserts below write to, along with the
        // scripted boxes, the dialogs and the held clock.
        preparaAmbiente();

        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (101, 'J', '11222333000181', 'BOA MESA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1)"));
        // The stored rows below carry operator 3, while rows saved by the tests are expected with
        // operator 7. The difference is how a comparison tells a row the window wrote from one
        // inserted here.
        exec(QStringLiteral("INSERT INTO OP (CDOP, DSNOMEOP) VALUES (7, 'SETE'), (3, 'TRES')"));
        exec(
            QStringLiteral("INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL'), (2, "
                           "'ARGENTINA')"));
        exec(
            QStringLiteral("INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (35, 1, "
                           "'SÃO PAULO', 'SP'), (33, 1, 'RIO DE JANEIRO', 'RJ')"));
        // The three cities of state 35 cover the three values of the deactivation flag: 0 and NULL
        // both count as active, 1 does not. The chooser is therefore expected to offer GUARULHOS
        // and SÃO PAULO and to leave out CAMPINAS.
        exec(QStringLiteral(
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, FLDESATIVARCIDADE) VALUES (3550308, 35, "
            "'SÃO PAULO', 0), (3509502, 35, 'CAMPINAS', 1), (3518800, 35, 'GUARULHOS', NULL), "
            "(3304557, 33, 'RIO DE JANEIRO', 0)"));
        // Route 4 has a name made of spaces and route 5 is not tied to customer 101 in the next
        // insert. Neither may be offered by the route chooser, which leaves A, B and C.
        exec(
            QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (1, 'ROTA A'), (2, 'ROTA "
                           "B'), (3, 'ROTA C'), (4, '   '), (5, 'DE OUTRO')"));
        exec(
            QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota) VALUES (101, 1), (101, 2), "
                           "(101, 3), (101, 4)"));
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia) VALUES (1, 'POSTO UM'), (2, 'POSTO "
            "DOIS'), (3, 'FORA')"));
        // Stretch 11 comes before stretch 10 in the route, against the order of their codes. The
        // support points must follow VLSEQ: point 2, POSTO DOIS, from stretch 11 and then point 1,
        // POSTO UM, from stretch 10. Support point 3 is entered with FLTIPOPONTO 0 and is not
        // expected among those offered.
        exec(
            QStringLiteral("INSERT INTO TRECHOSROTA (CDTRECHO, CDROTA, VLSEQ) VALUES (10, 1, 2), "
                           "(11, 1, 1)"));
        exec(QStringLiteral(
            "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, CDAPOIO) VALUES (1, "
            "10, 1, 1, 1), (2, 11, 1, 1, 2), (3, 11, 2, 0, 3)"));
        exec(
            QStringLiteral("INSERT INTO TipoVeic (cdTpVeic, dsTpVeic) VALUES (1, 'TRUCK'), (2, "
                           "'TOCO'), (3, 'CARRETA')"));
        // Rule 11 has speed 85 and the route and convoy services on; rule 12 has no speed and both
        // services off. Both belong to customer 101 but no list row is stored for rule 12, so it
        // serves tests that start from empty lists and as the neighbour that must stay unchanged.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp, VLVELOCEXCESSO, flRota, flComboio) VALUES (11, 101, "
            "'2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, 3, 85, 1, 1), (12, 101, "
            "'2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3, NULL, 0, 0)"));
        // Each counter holds the last key given out, so the next rule gets 101, the next
        // destination 41, the next escort stretch 51 and the next convoy stretch 61. A key taken
        // for a row that is dropped later is not given back, which shows in the keys listas()
        // expects.
        exec(QStringLiteral(
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOCLI', 100), "
            "('CDGERRISCODEST', 40), ('CDPONTOESCOLTA', 50), ('CDPONTOCOMBOIO', 60)"));
        // Rule 11 has one row in every list.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid, "
                           "CdOp) VALUES (11, 1, 35, 3550308, 3)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdPais, "
                           "CdOp) VALUES (5, 11, 2, 3)"));
        exec(QStringLiteral(
            "INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota, CdOp) VALUES (11, 1, 3)"));
        // The stretch runs from support point 2 to point 1 on route 1, in the direction of the
        // route's sequence. Showing it as POSTO DOIS first proves that the names are looked up
        // from the codes.
        exec(
            QStringLiteral("INSERT INTO PontosEscolta (cdPontoEscolta, cdGerRiscoCli, cdRota, "
                           "flArmada, cdApoioIni, cdApoioFim, CdOp) VALUES (7, 11, 1, 1, 2, 1, "
                           "3)"));
        exec(
            QStringLiteral("INSERT INTO PontosComboio (cdPontoComboio, cdGerRiscoCli, cdRota, "
                           "cdApoioIni, cdApoioFim, CdOp) VALUES (8, 11, 1, 2, 1, 3)"));
        exec(
            QStringLiteral("INSERT INTO ControleVelTipoVeic (cdgerriscocli, CDTPVEIC, "
                           "VLVELOCEXCESSO, FLATIVO) VALUES (11, 1, 80, 1)"));
    }

    // Called by Qt Test after each test and data row, also when one failed half way, so that no
    // window, queued answer or database reaches the next.
    void cleanup() { desfazAmbiente(); }

    // Each list driven through its buttons: a row added, the stored one removed, saved; the new
    // row holds its key, the rule's key and the stamps; the removed one is gone (a speed limit is
    // only deactivated). A reload before the save drops both changes.
    void listas_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("consulta");  // key, rule, operator, stamps of rule 11's rows
        QTest::addColumn<QList<QVariantList>>("antes");
        QTest::addColumn<QList<QVariantList>>("depois");
        // One query for the five lists that share these columns. The insertion stamp is reduced to
        // 0 or 1, while the change stamp is cut to whole seconds and compared in full. The stored
        // rows have neither, so they read 0 and null; a row the window writes reads 1 and the time
        // of the held clock.
        const auto sql = [](const char* chave, const char* tabela) {
            return QStringLiteral(
                       "SELECT %1, cdGerRiscoCli, CdOp, CASE WHEN dtIncl IS NULL THEN 0 ELSE 1 "
                       "END, CONVERT(VARCHAR(19), dtAlter, 120) FROM %2 WHERE cdGerRiscoCli = 11 "
                       "ORDER BY %1")
                .arg(QLatin1String(chave), QLatin1String(tabela));
        };
        // The time at which the test clock stands until a test moves it. Any row written by the
        // window in listas() must carry exactly this.
        const QVariant hora = QStringLiteral("2026-03-10 10:00:00");
        // The key shown here is the country: the stored origin is 1 and the one adiciona() puts in
        // is 2. After the save row 1 is gone and row 2 has operator 7 and both stamps.
        QTest::newRow("origens") << "Origens" << sql("CdPais", "GerRiscoCliOri")
                                 << QList<QVariantList>{{1, 11, 3, 0, QVariant()}}
                                 << QList<QVariantList>{{2, 11, 7, 1, hora}};
        QTest::newRow("destinos") << "Destinos" << sql("cdGerRiscoDest", "GerRiscoCliDest")
                                  << QList<QVariantList>{{5, 11, 3, 0, QVariant()}}
                                  // 41 went with the row the reload dropped.
                                  << QList<QVariantList>{{42, 11, 7, 1, hora}};
        QTest::newRow("rotas") << "Rotas" << sql("cdRota", "RotaGerRiscoCli")
                               << QList<QVariantList>{{1, 11, 3, 0, QVariant()}}
                               << QList<QVariantList>{{2, 11, 7, 1, hora}};
        // The counter stands at 50. The stretch added before the reload takes 51 and is dropped,
        // the second takes 52 and is saved. The convoy below goes the same way, from 60 to 62.
        QTest::newRow("escolta") << "Escolta" << sql("cdPontoEscolta", "PontosEscolta")
                                 << QList<QVariantList>{{7, 11, 3, 0, QVariant()}}
                                 << QList<QVariantList>{{52, 11, 7, 1, hora}};
        QTest::newRow("comboio") << "Comboio" << sql("cdPontoComboio", "PontosComboio")
                                 << QList<QVariantList>{{8, 11, 3, 0, QVariant()}}
                                 << QList<QVariantList>{{62, 11, 7, 1, hora}};
        // Needs its own query, since a removed speed limit stays in the table with FLATIVO 0. The
        // result has two rows: type 1 still at 80 but inactive, and the new type 2 at 90. Sorting
        // by the row's own key puts the older one first.
        QTest::newRow("velocidades")
            << "Velocidades"
            << QStringLiteral(
                   "SELECT CDTPVEIC, cdgerriscocli, VLVELOCEXCESSO, FLATIVO FROM "
                   "ControleVelTipoVeic ORDER BY CDCONTROLEVELTIPOVEIC")
            << QList<QVariantList>{{1, 11, 80, 1}}
            << QList<QVariantList>{{1, 11, 80, 0}, {2, 11, 90, 1}};
    }
    void listas() {
        QFETCH(QString, nome);
        QFETCH(QString, consulta);
        QFETCH(QList<QVariantList>, antes);
        QFETCH(QList<QVariantList>, depois);
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, nome);
        // The steps below count from one stored row. Should the opening not have placed the window
        // on rule 11, this fails before the later counts become misleading.
        QCOMPARE(l->dados()->recordCount(), 1);

        // Added and removed, then read again with the rule: nothing is left of either.
        adiciona(w, nome);
        QCOMPARE(l->dados()->recordCount(), 2);
        QVERIFY(w->GetModificado());
        // Reads the rules again, which throws away the row just added. The window is then put back
        // on rule 11, as the reload need not leave it there, and the list follows once events have
        // run. The table is compared too, so the dropped row must not have been written along the
        // way.
        w->cmbDataClick();
        settle();
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        settle();
        QCOMPARE(l->dados()->recordCount(), 1);
        QCOMPARE(linhas(consulta), antes);

        adiciona(w, nome);
        // adiciona() leaves the new row current and the remove button takes the current row. Going
        // to the first one makes the stored row the one removed, so that the save has both an
        // insertion and a removal to carry out.
        l->dados()->first();
        l->pbRemove()->click();
        settle();
        QCOMPARE(l->dados()->recordCount(), 1);
        if (nome == QLatin1String("Escolta") || nome == QLatin1String("Comboio"))
            w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("ts") + nome)->parentWidget());
        kdv::test::foto(*w, QStringLiteral("contingencia_") + nome.toLower());
        // Saved after the picture, so the picture shows the changes while they are pending. The
        // table must then hold the new row and, except for speed limits, no trace of the stored
        // one.
        salva(w);
        QCOMPARE(linhas(consulta), depois);
        confereCaixas();
    }

    // The lists follow a rule by its code from 1 up: the first rule of an installation reads its
    // rows as any other; a stored rule coded 0 has no code and reads none.
    void listasPeloCodigoDaRegra_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("linhas");
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("0") << 0 << 0;
    }
    void listasPeloCodigoDaRegra() {
        QFETCH(int, codigo);
        // In this test the fetched number hides the inherited linhas() helper, so the counts are
        // taken from the lists and not from a query.
        QFETCH(int, linhas);
        // Moves rule 11 and its rows in all six lists to the code under test, so the data stays
        // the same and only the code varies. Codes 2 and 1 must still find one row in each list,
        // code 0 none.
        for (const char* tabela :
             {"GerRiscoCliOri", "GerRiscoCliDest", "RotaGerRiscoCli", "PontosEscolta",
              "PontosComboio", "ControleVelTipoVeic", "GerRiscoCli"})
            exec(QStringLiteral("UPDATE %1 SET cdGerRiscoCli = %2 WHERE cdGerRiscoCli = 11")
                     .arg(QLatin1String(tabela))
                     .arg(codigo));
        // Opened without asking for a rule, as no rule has code 11 any more. The rule is then
        // found by its name, ALFA, which the update left alone.
        auto* w = abre(101, 0);
        QVERIFY(w);
        QVERIFY(w->QueryPri->locate({QStringLiteral("dsNomeRegra")}, {QStringLiteral("ALFA")}));
        settle();
        QCOMPARE(w->regraAtual(), codigo);
        for (const char* nome :
             {"Origens", "Destinos", "Rotas", "Escolta", "Comboio", "Velocidades"})
            QVERIFY2(lista(w, QLatin1String(nome))->dados()->recordCount() == linhas, nome);
        // Steps to rule 12 and back, so that the lists have to be read once more for the code
        // under test. A list that was right when first opened but lost its rows, or kept those of
        // another rule, on moving would fail the second round.
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        settle();
        QCOMPARE(w->regraAtual(), 12);
        QTest::mouseClick(w->pbAnterior, Qt::LeftButton);
        settle();
        QCOMPARE(w->regraAtual(), codigo);
        for (const char* nome :
             {"Origens", "Destinos", "Rotas", "Escolta", "Comboio", "Velocidades"})
            QVERIFY2(lista(w, QLatin1String(nome))->dados()->recordCount() == linhas, nome);
        confereCaixas();
    }

    // One save writes the lists in its order: destinations, origins, routes, speed limits (with
    // their history), escort, convoy.
    void ordemGravacao() {
        // A side table with an increasing number keeps the order in which rows arrive.
        // execNative() returns an empty text on success, so these comparisons stop the test if the
        // setup itself fails.
        QCOMPARE(db_->execNative(QStringLiteral(
                     "CREATE TABLE ordem (n INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT)")),
                 QString());
        // One trigger per table notes the table's name after each insertion. The triggers are made
        // before the window opens but after the stored rows are in, so the log holds nothing from
        // init().
        for (const char* t :
             {"GerRiscoCliDest", "GerRiscoCliOri", "RotaGerRiscoCli", "ControleVelTipoVeic",
              "HISTCONTROLEVELTIPOVEIC", "PontosEscolta", "PontosComboio"})
            QCOMPARE(db_->execNative(QStringLiteral("CREATE TRIGGER o_%1 AFTER INSERT ON %1 BEGIN "
                                                    "INSERT INTO ordem (t) VALUES ('%1'); END")
                                         .arg(QLatin1String(t))),
                     QString());
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The new route first: the stretches belong to the route current when they are added.
        for (const char* l : {"Rotas", "Comboio", "Escolta", "Velocidades", "Origens", "Destinos"})
            adiciona(w, QLatin1String(l));
        // The lists were filled in another order than the one expected below, with destinations
        // last. The order found in the log therefore comes from the save and not from the order of
        // the clicks.
        salva(w);
        QStringList ordem;
        for (const QVariantList& r : linhas(QStringLiteral("SELECT t FROM ordem ORDER BY n")))
            ordem << r.value(0).toString();
        // Each list gained exactly one row, so each table is named once. The history table appears
        // between the speed limits and the escort although nothing was added to it by hand:
        // writing the new speed limit writes its history at once.
        QCOMPARE(ordem, (QStringList{"GerRiscoCliDest", "GerRiscoCliOri", "RotaGerRiscoCli",
                                     "ControleVelTipoVeic", "HISTCONTROLEVELTIPOVEIC",
                                     "PontosEscolta", "PontosComboio"}));
    }

    // A route the database refuses leaves the whole save unwritten, the lists before it too;
    // the changes stay for another save.
    void rotaRecusada() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Destinations are written before routes, so by the time the route is refused the
        // destination has already been sent. That makes it the row that shows whether the whole
        // save is undone.
        adiciona(w, QStringLiteral("Destinos"));
        adiciona(w, QStringLiteral("Rotas"));
        // The trigger aborts any insertion of a route with a text of its own, which the test can
        // look for in the message shown to the operator.
        QCOMPARE(db_->execNative(QStringLiteral(
                     "CREATE TRIGGER recusa BEFORE INSERT ON RotaGerRiscoCli BEGIN SELECT "
                     "RAISE(ABORT, 'rota recusada'); END")),
                 QString());
        // Two answers in the order the boxes come: first the question about saving, then the
        // error. The click is made here and not through salva(), which requires the save to
        // succeed.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok);
        w->pbSalvaClick();
        settle();
        QVERIFY(!w->RegraSalva);
        QVERIFY(caixas_->shown().last().text.contains(QStringLiteral("rota recusada")));
        // Still 1, the stored row: the new destination was taken back together with the route.
        // GetModificado() below shows that both changes are nevertheless still pending in the
        // window.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliDest")).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM RotaGerRiscoCli")).toInt(), 1);
        QVERIFY(w->GetModificado());
        // With the trigger gone the second save has nothing typed again, so reaching 2 rows in
        // both tables proves that the changes were kept whole after the failure.
        db_->execNative(QStringLiteral("DROP TRIGGER recusa"));
        salva(w);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliDest")).toInt(), 2);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM RotaGerRiscoCli")).toInt(), 2);
    }

    // A new rule posted by its first origin and given the installation's first key (1) takes
    // the origin as any other.
    void regraNovaDeChaveUm() {
        // The counter holds the last key given, so 0 makes the next one 1. This is the smallest
        // code a list accepts as a rule's, next to 0, which means no code.
        exec(QStringLiteral("UPDATE Contador SET vlContador = 0 WHERE nmCampo = 'CDGERRISCOCLI'"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        novaRegra(w);
        // Adding the origin posts the rule, which gives it its key, and the origin is then
        // attached to that key. No box may come up on the way, and the rule must already read 1
        // before it is saved.
        adiciona(w, QStringLiteral("Origens"));
        confereCaixas();
        QCOMPARE(w->regraAtual(), 1);
        QCOMPARE(lista(w, QStringLiteral("Origens"))->dados()->recordCount(), 1);
        // The rule was posted in the window but is new to the database, so the save asks the
        // question for an inclusion.
        salva(w, kInclusao);
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, CdPais FROM GerRiscoCliOri WHERE "
                                       "cdGerRiscoCli = 1")),
                 (QList<QVariantList>{{1, 2}}));
    }

    // A new rule is posted (and keyed) by the first origin or route added to it; a rule whose
    // post is refused gets neither.
    void regraNova_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("origem") << "Origens"
                                << "GerRiscoCliOri";
        QTest::newRow("rota") << "Rotas"
                              << "RotaGerRiscoCli";
    }
    void regraNova() {
        QFETCH(QString, nome);
        QFETCH(QString, tabela);
        auto* w = abre(101, 11);
        QVERIFY(w);
        QVERIFY(!w->GetModificado());
        // Starts the rule with the flag that makes its post fail, so the first attempt below meets
        // the refusal and the second, after the flag is cleared, goes through.
        novaRegra(w, true);
        if (nome == QLatin1String("Rotas")) {
            // Routes are added on the tab "Rota", open while the service is ticked.
            w->QueryPri->fieldByName(QStringLiteral("flRota")).setValue(1);
            w->HabilitaAbasServicos();
        }
        // The message is about the rule and not about the row: the add button tries to post the
        // rule first. When that fails the list must stay empty and the rule must stay without a
        // code.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Campo quantidade deve ser preenchido."));
        adiciona(w, nome);
        confereCaixas();
        QCOMPARE(lista(w, nome)->dados()->recordCount(), 0);
        QCOMPARE(w->regraAtual(), 0);

        // Clearing the flag is the only change between the two attempts. The rule now gets 101,
        // one above the counter's 100, so the refused attempt used up no key.
        w->QueryPri->fieldByName(QStringLiteral("flNPermAEcomAE")).setValue(0);
        adiciona(w, nome);
        confereCaixas();
        QCOMPARE(w->regraAtual(), 101);
        QCOMPARE(lista(w, nome)->dados()->recordCount(), 1);
        // The row must carry the key the rule was given a moment before. A row made with the code
        // the rule had until then would hold 0 and be lost to the rule.
        QCOMPARE(lista(w, nome)->dados()->fieldByName(QStringLiteral("cdGerRiscoCli")).asInteger(),
                 101);
        salva(w, kInclusao);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "101"))
                     .toInt(),
                 1);
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cdGerRiscoCli = 101").arg(tabela))
                .toInt(),
            1);
    }

    // A stored place shows the names of its own country, state and city.
    void lugaresGravadosPorNome() {
        // Gives rule 12 a destination in state 33 with no city. Together with the stored origin of
        // rule 11 it covers a full place and one whose city is missing.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdPais, "
                           "CdUF, CdOp) VALUES (6, 12, 1, 33, 3)"));
        // Rule 11 is checked on the origins grid and rule 12 on the destinations grid. The state
        // appears by its short sign: 35 as SP and 33 as RJ. The missing city has to appear as
        // empty text, not as some other city's name.
        for (int regra : {11, 12}) {
            auto* w = abre(101, regra);
            QVERIFY(w);
            QAbstractItemModel* m = (regra == 11 ? w->grdOrigem : w->grdDestino)->model();
            QStringList vistos;
            for (int c = 0; c < 3; ++c)
                vistos << m->index(0, c).data().toString();
            QCOMPARE(vistos, regra == 11 ? (QStringList{"BRASIL", "SP", "SÃO PAULO"})
                                         : (QStringList{"BRASIL", "RJ", ""}));
        }
    }

    // A country alone is stored with no state and no city; a state without a city with no city.
    void lugares() {
        // Rule 12 has no places, so whatever its lists hold at the end came from the first two of
        // the four choosers below.
        auto* w = abre(101, 12);
        QVERIFY(w);
        modais_->expect(lugar(2));
        filho(w, QStringLiteral("pbOrigMais"))->click();
        modais_->expect(lugar(1, 33));
        filho(w, QStringLiteral("pbMaisDest"))->click();
        // A chooser closed without confirming adds nothing, nor one cancelled with a country.
        modais_->expect([](QDialog&) { return int(QDialog::Rejected); });
        filho(w, QStringLiteral("pbMaisDest"))->click();
        // Chooses a country before cancelling, unlike the rejection above, which fills nothing.
        // The country left in the field must not reach the list.
        modais_->expect([](QDialog& d) {
            auto* g = qobject_cast<TfrmGRDest*>(&d);
            if (!g)
                return int(QDialog::Rejected);
            g->cmbPais->setKeyValue(1);
            g->btnCancela->click();
            return g->result();
        });
        filho(w, QStringLiteral("pbOrigMais"))->click();
        settle();
        // All four choosers must have run. If one had not opened, the lists would look the same
        // and the two cancelled cases would prove nothing.
        QCOMPARE(modais_->ran(), (QStringList{"frmGRDest", "frmGRDest", "frmGRDest", "frmGRDest"}));
        QCOMPARE(w->grdOrigem->model()->index(0, 0).data().toString(), QStringLiteral("ARGENTINA"));
        QCOMPARE(w->grdDestino->model()->index(0, 1).data().toString(), QStringLiteral("RJ"));
        salva(w);
        // The parts left out are stored as NULL and not as 0, which the invalid QVariants stand
        // for in the expected rows. The single row also shows that the cancelled origin was not
        // written.
        QCOMPARE(linhas(QStringLiteral("SELECT CdPais, CdUF, CdCid FROM GerRiscoCliOri WHERE "
                                       "cdGerRiscoCli = 12")),
                 (QList<QVariantList>{{2, QVariant(), QVariant()}}));
        QCOMPARE(linhas(QStringLiteral("SELECT CdPais, CdUF, CdCid FROM GerRiscoCliDest WHERE "
                                       "cdGerRiscoCli = 12")),
                 (QList<QVariantList>{{1, 33, QVariant()}}));
    }

    // The route chooser cancelled after every route was moved out: the rule keeps its routes.
    void escolhaRotasCancelada() {
        // A second route gives the rule routes 1 and 3, so moving all of them out empties a list
        // of more than one row.
        exec(QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (11, 3)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Rotas"));
        const int antes = l->dados()->rowCount();
        QVERIFY(antes > 0);
        modais_->expect([](QDialog& d) {
            auto* s = qobject_cast<TfrmGRSelRotasCli*>(&d);
            if (!s)
                return int(QDialog::Accepted);
            // Every route is moved out before cancelling, the largest change the chooser can make.
            // The rule window must act on the result of the dialog and not on what its grids last
            // held.
            filho(s, QStringLiteral("pbDOTudo"))->click();
            s->btnCancela->click();
            return s->result();
        });
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        QCOMPARE(modais_->ran().size(), 1);
        QCOMPARE(l->dados()->rowCount(), antes);
        // Stricter than counting rows: a list that removed its routes and added them again would
        // still have the same number, but would hold pending changes.
        QCOMPARE(l->dados()->changeCount(), 0);
        confereCaixas();
    }

    // The route chooser decides the list: chosen ones missing are added, the others removed,
    // none chosen removes every route; without routes the escort and convoy tabs are closed.
    void escolhaRotas() {
        // Rule 11 now has routes 1 and 3, with 2 left to be offered. The gap in the middle lets
        // the test add and remove without touching the ends of the list.
        exec(QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (11, 3)"));
        // The same routes on another rule of the customer and on a rule of another customer,
        // one with a higher code and one with a lower.
        exec(QStringLiteral(
            "INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota, CdOp, dtIncl, dtAlter) VALUES "
            "(12, 1, 4, '2026-01-02 08:00:00.000', NULL), (12, 3, 4, NULL, "
            "'2026-01-03 08:00:00.000'), (10, 1, 5, NULL, NULL), (10, 3, 5, NULL, NULL)"));
        // Takes in all the rows of the other rules, with operator and stamps. The rows are
        // compared after the save, so one deleted and written again would be noticed by its
        // changed operator or dates.
        const QString outras = QStringLiteral(
            "SELECT cdGerRiscoCli, cdRota, CdOp, dtIncl, dtAlter FROM RotaGerRiscoCli WHERE "
            "cdGerRiscoCli <> 11 ORDER BY cdGerRiscoCli, cdRota");
        const QList<QVariantList> deOutras{
            {10, 1, 5, QVariant(), QVariant()},
            {10, 3, 5, QVariant(), QVariant()},
            {12, 1, 4, QDateTime(QDate(2026, 1, 2), QTime(8, 0)), QVariant()},
            {12, 3, 4, QVariant(), QDateTime(QDate(2026, 1, 3), QTime(8, 0))}};
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Rotas"));
        // Collects the route codes straight from the list's rows by field index, which leaves the
        // current record where it is. They are sorted because the order in which routes were added
        // does not matter here.
        const auto codigos = [&] {
            QList<int> c;
            for (int r = 0; r < l->dados()->rowCount(); ++r)
                c << l->dados()->valueAt(r, l->dados()->fieldByName("cdRota").index()).toInt();
            std::sort(c.begin(), c.end());
            return c;
        };
        // Asks the tab widget whether the page of the given tab is open. The content's parent is
        // the page itself, as in historicoMostrado().
        const auto aberta = [&](const char* aba) {
            return w->pg->isTabEnabled(
                w->pg->indexOf(w->conteudoAba(QLatin1String(aba))->parentWidget()));
        };
        QVERIFY(aberta("tsEscolta") && aberta("tsComboio"));
        // Both stored routes stay chosen, one more joins.
        QStringList oferecidas, escolhidas;
        // Notes what both grids hold before moving anything, then leaves the move to rotas(). The
        // locals are captured by reference, which works because the dialog runs and ends within
        // the click below.
        modais_->expect([&](QDialog& d) {
            auto* s = qobject_cast<TfrmGRSelRotasCli*>(&d);
            oferecidas = nomes(s->sgRotasCliente);
            escolhidas = nomes(s->sgRotasRegra);
            return rotas({QStringLiteral("ROTA B")})(d);
        });
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        QCOMPARE(oferecidas, QStringList{QStringLiteral("ROTA B")});
        QCOMPARE(escolhidas, (QStringList{QStringLiteral("ROTA A"), QStringLiteral("ROTA C")}));
        QCOMPARE(codigos(), (QList<int>{1, 2, 3}));
        // One change for three routes: ROTA B is inserted, while routes 1 and 3, chosen before and
        // after, are left as stored. Rebuilding the list from scratch would give more.
        QCOMPARE(l->dados()->changeCount(), 1);
        // One moved back out: only it goes.
        modais_->expect(rotas({QStringLiteral("ROTA A")}, false));
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        // ROTA A was stored and is removed, ROTA B was added but not saved and stays. The chooser
        // is thus compared with the list as it stands, unsaved rows included.
        QCOMPARE(codigos(), (QList<int>{2, 3}));
        // None chosen: every route goes, and the stretch tabs close.
        modais_->expect([](QDialog& d) {
            auto* s = qobject_cast<TfrmGRSelRotasCli*>(&d);
            filho(s, QStringLiteral("pbDOTudo"))->click();
            s->btnConfirma->click();
            return s->result();
        });
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        // An empty choice that was confirmed is an order to clear the list, unlike the cancelled
        // one in escolhaRotasCancelada(). With no route left there is nothing a stretch could
        // belong to, so both stretch tabs must close.
        QCOMPARE(codigos(), QList<int>{});
        QVERIFY(!aberta("tsEscolta") && !aberta("tsComboio"));
        salva(w);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM RotaGerRiscoCli WHERE cdGerRiscoCli = "
                                      "11"))
                     .toInt(),
                 0);
        // Rules 10 and 12 share route codes 1 and 3 with the rule just cleared. Their unchanged
        // rows show that the removal went by rule and route together, not by route alone.
        QCOMPARE(linhas(outras), deOutras);
        QVERIFY(!aberta("tsEscolta") && !aberta("tsComboio"));
    }

    // The stretches follow the current route of the rule (rule 12's stretches of the same route
    // are not shown), with the route's support points offered in the route's order.
    void trechosDaRota() {
        // Route 2 gives rule 11 a second route without stretches. Route 1 on rule 12 comes with
        // stretches of its own, inserted next, which would show up here if the lists went by route
        // alone.
        exec(
            QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES (11, 2), "
                           "(12, 1)"));
        exec(
            QStringLiteral("INSERT INTO PontosEscolta (cdPontoEscolta, cdGerRiscoCli, cdRota, "
                           "flArmada, cdApoioIni, cdApoioFim, CdOp) VALUES (9, 12, 1, 0, 1, 2, "
                           "3)"));
        exec(
            QStringLiteral("INSERT INTO PontosComboio (cdPontoComboio, cdGerRiscoCli, cdRota, "
                           "cdApoioIni, cdApoioFim, CdOp) VALUES (10, 12, 1, 1, 2, 3)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* rotas = lista(w, QStringLiteral("Rotas"));
        kdv::forms::SubCadastro* escolta = lista(w, QStringLiteral("Escolta"));
        // With route 1 current the escort list must hold the single stretch 7. Stretch 9, on the
        // same route but of rule 12, would make two.
        QVERIFY(rotas->dados()->locate({QStringLiteral("cdRota")}, {1}));
        QCOMPARE(escolta->dados()->recordCount(), 1);
        QCOMPARE(escolta->dados()->fieldByName(QStringLiteral("cdPontoEscolta")).asInteger(), 7);
        QCOMPARE(lista(w, QStringLiteral("Comboio"))->dados()->recordCount(), 1);
        QCOMPARE(filho<QLineEdit>(w, QStringLiteral("edtRotaEscolta"))->text(),
                 QStringLiteral("ROTA A"));
        QCOMPARE(escolta->grade()->model()->index(0, 0).data().toString(),
                 QStringLiteral("POSTO DOIS"));
        QStringList pontos;
        // The choices offered for the starting point are a dataset of their own. It is walked from
        // first to end, and the order is part of the check: POSTO DOIS belongs to the stretch with
        // the lower sequence, although its own code is the higher.
        kdv::data::DataSet* ini = escolta->escolha(QStringLiteral("IniEscolta"));
        for (ini->first(); !ini->eof(); ini->next())
            pontos << ini->fieldByName(QStringLiteral("DSFANTASIA")).asString();
        QCOMPARE(pontos, (QStringList{"POSTO DOIS", "POSTO UM"}));
        // Moving to route 2 is enough to empty the stretch list, as none are stored for it. From
        // here on this route is current, so the row added below must belong to it.
        QVERIFY(rotas->dados()->locate({QStringLiteral("cdRota")}, {2}));
        QCOMPARE(escolta->dados()->recordCount(), 0);
        // A new escort stretch is unarmed and belongs to the current route.
        w->ckEscolta->setChecked(true);
        w->HabilitaAbasServicos();
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsEscolta"))->parentWidget());
        settle();
        QVERIFY(escolta->dados()->isActive());
        QVERIFY(escolta->pbAdiciona()->isEnabled());
        escolta->pbAdiciona()->click();
        QCOMPARE(escolta->dados()->rowCount(), 1);
        // Checked for null apart from the value, so that a flag left unset cannot pass for the 0
        // that means unarmed.
        QVERIFY(!escolta->dados()->fieldByName(QStringLiteral("flArmada")).isNull());
        QCOMPARE(escolta->dados()->fieldByName(QStringLiteral("flArmada")).asInteger(), 0);
        // Leaving the grid for the counts posts the row.
        QVERIFY(digita(escolta, 0, 0, QStringLiteral("1")));
        // The post depends on focus leaving the grid, so the grid must have it beforehand. The
        // value typed above has put the row in edit and nothing has posted it yet.
        QVERIFY(escolta->grade()->hasFocus());
        filho<QLineEdit>(w, QStringLiteral("edtvlQtdeMinVeicEscolta"))->setFocus();
        settle();
        // Back in Browse, with the row still counted, means that the move of focus posted the row
        // instead of cancelling it. Its route is 2, taken from the route list without being typed.
        QCOMPARE(escolta->dados()->state(), kdv::data::DataSetState::Browse);
        QCOMPARE(escolta->dados()->recordCount(), 1);
        QCOMPARE(escolta->dados()->fieldByName(QStringLiteral("cdRota")).asInteger(), 2);
    }

    // Each list's buttons follow their own right: every button enabled with every right, and
    // taking one right away disables the buttons it governs and no other (whatever the tab
    // holding the list allows).
    void direitosDosBotoes_data() {
        // The data row carries the one right taken away; the first row takes none. Seven rights
        // govern six lists because speed limits have one for adding and another for removing.
        QTest::addColumn<QString>("semDireito");
        QTest::newRow("todos") << QString();
        for (const char* c : {"200004007", "200004013", "200004014", "200004015", "200004017",
                              "200004025", "200004026"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void direitosDosBotoes() {
        QFETCH(QString, semDireito);
        // Taken out of the rights list before the window is opened, so the window is built without
        // it.
        kdv::ListaDireitosAcesso().removeAll(semDireito);
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Pairs each list with the rights for its add and remove buttons. In five lists the two
        // are the same right, so losing it disables both buttons; in the speed list losing
        // 200004025 touches the add button alone.
        const struct {
            const char* lista;
            const char* inclui;
            const char* remove;
        } botoes[] = {
            {"Destinos", "200004007", "200004007"}, {"Rotas", "200004013", "200004013"},
            {"Escolta", "200004014", "200004014"},  {"Comboio", "200004015", "200004015"},
            {"Origens", "200004017", "200004017"},  {"Velocidades", "200004025", "200004026"}};
        for (const auto& b : botoes) {
            kdv::forms::SubCadastro* l = lista(w, QString::fromLatin1(b.lista));
            QVERIFY2(l, b.lista);
            // isEnabledTo() the button's own parent looks at the button's state and ignores a
            // closed tab above it. The button's state must be the opposite of "its right is
            // missing": without 200004007 the buttons of the destinations are off, and those of
            // the other lists are on.
            QVERIFY2(l->pbAdiciona()->isEnabledTo(l->pbAdiciona()->parentWidget()) !=
                         (semDireito == QLatin1String(b.inclui)),
                     b.lista);
            QVERIFY2(l->pbRemove()->isEnabledTo(l->pbRemove()->parentWidget()) !=
                         (semDireito == QLatin1String(b.remove)),
                     b.lista);
        }
        confereCaixas();
    }

    // Both pages of the speed tab follow their right.
    void direitoPaginasVelocidade_data() {
        QTest::addColumn<bool>("comDireito");
        QTest::newRow("com 200004021") << true;
        QTest::newRow("sem 200004021") << false;
    }
    void direitoPaginasVelocidade() {
        QFETCH(bool, comDireito);
        // As with the buttons, the right goes before the window opens. Without it both pages must
        // be disabled, though both are still there.
        if (!comDireito)
            kdv::ListaDireitosAcesso().removeAll(QStringLiteral("200004021"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        QCOMPARE(w->pgVelocidade->count(), 2);
        // Measured against the inner tab widget, so that the state of the outer speed tab does not
        // enter into it.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w->pgVelocidade->widget(i)->isEnabledTo(w->pgVelocidade), comDireito);
        confereCaixas();
    }

    // The place chooser: a country alone confirms, a city without a state is refused, a
    // deactivated city is never offered.
    void escolhaLugar_data() {
        // An empty aviso means that the choice is confirmed. Otherwise it is the text of the
        // refusal, and foco names the field the chooser must put the cursor in.
        QTest::addColumn<QVariant>("pais");
        QTest::addColumn<QVariant>("uf");
        QTest::addColumn<QVariant>("cid");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("foco");
        QTest::newRow("país") << QVariant(2) << QVariant() << QVariant() << QString() << QString();
        QTest::newRow("estado") << QVariant(1) << QVariant(33) << QVariant() << QString()
                                << QString();
        QTest::newRow("cidade") << QVariant(1) << QVariant(35) << QVariant(3550308) << QString()
                                << QString();
        QTest::newRow("sem país") << QVariant() << QVariant() << QVariant()
                                  << QStringLiteral("Pais não foi selecionado")
                                  << QStringLiteral("cmbPais");
        // The city given belongs to state 33 but no state is chosen. The chooser must name the
        // missing state rather than work it out from the city.
        QTest::newRow("cidade sem estado") << QVariant(1) << QVariant() << QVariant(3304557)
                                           << QStringLiteral("Estado/Provincia não foi selecionado")
                                           << QStringLiteral("cmbEstado");
    }
    void escolhaLugar() {
        QFETCH(QVariant, pais);
        QFETCH(QVariant, uf);
        QFETCH(QVariant, cid);
        QFETCH(QString, aviso);
        QFETCH(QString, foco);
        TfrmGRDest d;
        // The chooser is used on its own here, so the test calls Inicializa() itself before
        // showing it and setting the fields.
        d.Inicializa();
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Gerenciamento de Risco para os Destinos"));
        d.cmbPais->setKeyValue(pais);
        // Unlike lugar(), this sets the state even when it is invalid, which leaves the field
        // without a choice. The city comes after it because its list depends on the state.
        d.cmbEstado->setKeyValue(uf);
        if (cid.isValid())
            d.cmbCidade->setKeyValue(cid);
        // Makes sure the city is held as given before confirming, also without a state. If the
        // field had dropped it, the refusal case below would be testing a country alone, which is
        // accepted.
        QCOMPARE(d.cdCid().isNull(), cid.isNull());
        if (!aviso.isEmpty())
            caixas_->answer(MsgButton::Ok, {.text = aviso,
                                            .icon = kdv::ui::MsgIcon::Warning,
                                            .caption = QStringLiteral("Aviso"),
                                            .buttons = MsgButton::Ok});
        d.btnConfirma->click();
        confereCaixas();
        QCOMPARE(d.Confirmou, aviso.isEmpty());
        // A refused choice leaves the chooser open with the cursor on the field to be filled, so
        // the operator can go on from there.
        if (!foco.isEmpty()) {
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), foco);
        }
        if (aviso.isEmpty()) {
            QCOMPARE(d.cdpais(), pais);
            QCOMPARE(d.cduf().isNull(), uf.isNull());
            QCOMPARE(d.cdCid().isNull(), cid.isNull());
        }
        // The cities offered follow the state: São Paulo's active ones, by name.
        QStringList cidades;
        // Read from the field's own dataset after the choice. For state 35 the deactivated
        // CAMPINAS is absent and the other two come by name; state 33 gives its one city. The
        // other cases choose no state and are not compared.
        for (d.qryCidade->first(); !d.qryCidade->eof(); d.qryCidade->next())
            cidades << d.qryCidade->fieldByName(QStringLiteral("dsnomecid")).asString();
        if (uf == QVariant(35))
            QCOMPARE(cidades, (QStringList{"GUARULHOS", "SÃO PAULO"}));
        if (uf == QVariant(33))
            QCOMPARE(cidades, QStringList{"RIO DE JANEIRO"});
    }

    // Each place button brings up the chooser under its own caption and heading.
    void textosDoEscolhedor_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cabecalho");
        QTest::newRow("origem") << "pbOrigMais"
                                << QStringLiteral("Gerenciamento de Risco para as Origens")
                                << QStringLiteral("Origem das Viagens");
        QTest::newRow("destino") << "pbMaisDest"
                                 << QStringLiteral("Gerenciamento de Risco para os Destinos")
                                 << QStringLiteral("Destino das Viagens");
    }
    void textosDoEscolhedor() {
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        QFETCH(QString, cabecalho);
        auto* w = abre(101, 12);
        QVERIFY(w);
        QString tituloVisto, cabecalhoVisto;
        // Reads the caption and the heading while the dialog is up, then rejects it, so nothing is
        // added to the rule. If another kind of dialog came up the texts would stay empty and the
        // comparisons below would fail.
        modais_->expect([&](QDialog& d) {
            if (auto* g = qobject_cast<TfrmGRDest*>(&d)) {
                tituloVisto = g->windowTitle();
                cabecalhoVisto = g->lblTitulo->text();
            }
            return int(QDialog::Rejected);
        });
        filho(w, botao)->click();
        settle();
        QCOMPARE(modais_->ran(), QStringList{"frmGRDest"});
        QCOMPARE(tituloVisto, titulo);
        QCOMPARE(cabecalhoVisto, cabecalho);
    }

    // The rule window or one of the windows it brings up, by class name, not shown.
    static QWidget* cria(const QString& classe) {
        // Maps class names to functions and not to windows, so asking for one does not build the
        // others. The caller owns what is returned, and a name not in the map makes at() throw.
        const std::map<QString, std::function<QWidget*()>> fabricas{
            {"TfrmCadContingencia", [] { return new TfrmCadContingencia; }},
            {"TfrmGRDest", [] { return new TfrmGRDest; }},
            {"TfrmGRSelRotasCli", [] { return new TfrmGRSelRotasCli; }},
            {"TfrmCadContingNewAvisoTpRastr", [] { return new TfrmCadContingNewAvisoTpRastr; }},
            {"TfrmCMDNaoPermRegra", [] { return new TfrmCMDNaoPermRegra; }},
            {"TfrmDuplicaConting", [] { return new TfrmDuplicaConting; }},
            {"TfrmConContingencia", [] { return new TfrmConContingencia(nullptr, true); }},
            {"TfrmCadProdCli", [] { return new TfrmCadProdCli; }},
            {"TFrmAreaRiscoConting", [] { return new TFrmAreaRiscoConting; }},
        };
        return fabricas.at(classe)();
    }

    // The rule window and each window it brings up, by caption and the texts they head with.
    void legendasDasJanelas_data() {
        // The texts are those that must appear on some label of the window; an empty list checks
        // the caption alone.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("regras") << "TfrmCadContingencia"
                                << QStringLiteral("Cadastro de Contingência") << QStringList{};
        QTest::newRow("lugar") << "TfrmGRDest"
                               << QStringLiteral("Gerenciamento de Risco para os Destinos")
                               << QStringList{QStringLiteral("Destino das Viagens")};
        QTest::newRow("rotas") << "TfrmGRSelRotasCli"
                               << QStringLiteral("Seleção de Rotas para a Regra")
                               << QStringList{QStringLiteral("Seleção de Rotas para a Regra")};
        QTest::newRow("aviso de rastreamento")
            << "TfrmCadContingNewAvisoTpRastr" << QStringLiteral("Aviso!")
            << QStringList{QStringLiteral("Verifique os tipos de rastreamento"),
                           QStringLiteral("Confirmar configuração atual?")};
        QTest::newRow("comandos") << "TfrmCMDNaoPermRegra"
                                  << QStringLiteral("Lista Comandos Não Permitidos na Regra")
                                  << QStringList{};
        QTest::newRow("duplicação")
            << "TfrmDuplicaConting" << QStringLiteral("Duplicar Regras de Contingência")
            << QStringList{};
        QTest::newRow("pesquisa") << "TfrmConContingencia"
                                  << QStringLiteral("Consulta Regras de Contingência do Cliente")
                                  << QStringList{QStringLiteral("Consulta Regras de Contingência")};
        QTest::newRow("produtos do cliente")
            << "TfrmCadProdCli" << QStringLiteral("Produtos permitidos e não permitidos ao cliente")
            << QStringList{};
        QTest::newRow("áreas de risco")
            << "TFrmAreaRiscoConting" << QStringLiteral("Áreas de risco do cliente")
            << QStringList{QStringLiteral("Áreas de risco da regra de contingência")};
    }
    void legendasDasJanelas() {
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        QFETCH(QStringList, textos);
        // Held by a unique_ptr because cria() gives the window no parent that would delete it.
        std::unique_ptr<QWidget> janela(cria(classe));
        QCOMPARE(janela->windowTitle(), titulo);
        QStringList rotulos;
        for (const QLabel* l : janela->findChildren<QLabel*>())
            rotulos << l->text();
        // Looks for the whole text among all labels, wherever they stand, and names the missing
        // one in the failure message. Further labels do not matter.
        for (const QString& t : textos)
            QVERIFY2(rotulos.contains(t), qPrintable(t));
    }

    // Each hint of the windows the rule window brings up, on its own control, with the title of
    // each list that has one.
    void dicasDasJanelas_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("titulo");  // a list's header; empty for other controls
        // Adds one data row named after class and control, so a failure says which control it is
        // about. The title is empty unless given and is checked for lists alone. Hints and titles
        // are read as UTF-8 because of their accents, names as Latin-1.
        const auto linha = [](const char* classe, const char* objeto, const char* dica,
                              const char* titulo = "") {
            QTest::addRow("%s %s", classe, objeto)
                << QString::fromLatin1(classe) << QString::fromLatin1(objeto)
                << QString::fromUtf8(dica) << QString::fromUtf8(titulo);
        };
        linha("TfrmGRSelRotasCli", "sgRotasCliente",
              "Clique duas vezes sobre o cliente para selecioná-lo.", "Rotas do Cliente");
        linha("TfrmGRSelRotasCli", "sgRotasRegra",
              "Clique duas vezes sobre o cliente selecionado para retirá-lo da seleção.",
              "Rotas da Regra");
        linha("TfrmGRSelRotasCli", "pbODUm", "Adicionar cliente selecionado");
        linha("TfrmGRSelRotasCli", "pbODTudo", "Adicionar todos os clientes");
        linha("TfrmGRSelRotasCli", "pbDOUm", "Remover cliente selecionado");
        linha("TfrmGRSelRotasCli", "pbDOTudo", "Remover todos os clientes");
        linha("TfrmCMDNaoPermRegra", "pbEmpODum", "Adicionar empresa selecionada");
        linha("TfrmCMDNaoPermRegra", "pbEmpDOum", "Remover empresa selecionada");
        linha("TfrmDuplicaConting", "btnMarcarTodas", "Marcar regras selecionadas");
        linha("TfrmDuplicaConting", "btnDesmarcarRegras", "Desmarcar regras selecionadas");
        linha("TfrmDuplicaConting", "edtNomeNovasRegras",
              "Informe um nome que será usado para as regras a serem duplicadas para o cliente. "
              "Essa opção só é possível se for selecionada SOMENTE 1 regra do cliente e se desejar "
              "duplicar, a partir dela, várias outras.");
        linha("TfrmDuplicaConting", "edtProxNumeroSeq",
              "Informe o PRÓXIMO número da sequência de nomes para as Regras para que na "
              "duplicação, o sistema gere a nomenclatura corretamente.");
        linha("TfrmDuplicaConting", "edtQtdeRegras",
              "Informe a quantidade de regras que devem ser criadas a partir da regra "
              "selecionada.");
        linha("TfrmDuplicaConting", "cbxOrigens", "Opção ainda não liberada para uso");
        // An empty hint is an expectation too: this control must show none, unlike its neighbour
        // above.
        linha("TfrmDuplicaConting", "cbxProdutos", "");
        linha("TfrmDuplicaConting", "vsgTranspCliente",
              "Clique duas vezes sobre a Transportadora para adicioná-la à regra.",
              "Transportadoras do cliente");
        linha("TfrmDuplicaConting", "vsgTranspRegra",
              "Clique duas vezes sobre a Transportadora para retirá-la da regra.",
              "Transportadoras da nova regra");
        const char* percentual =
            "Tecle Ctrl+Enter para inserir um sinal de % no local onde se encontra o cursor.";
        // Three search fields share one hint, so it is written once and each control still gets a
        // row of its own.
        for (const char* nome : {"edtNomeRegra", "edtNomeProduto", "edtNomeEmbarcador"})
            linha("TfrmConContingencia", nome, percentual);
        const char* valores =
            "- Deve-se sempre informar o Valor Inicial e o Valor Final. Se escolha a busca EXATA, "
            "somente serão apresentadas as regras que tiverem Valor Inicial e Final EXATAMENTE "
            "IGUAIS aos informados nestes dois campos. Se escolhida a busca Entre, serão "
            "apresentadas as regras cujo Valor Inicial esteja ENTRE o Valor Inicial e Final "
            "informatos.";
        linha("TfrmConContingencia", "edtVlrInicial", valores);
        linha("TfrmConContingencia", "edtVlrFinal", valores);
        linha("TfrmConContingencia", "ckTipoBusca",
              "Selecione como os valores devem ser tratados na pesquisa:\r\n- Exata: retornará "
              "as regras cujos valores são exatamente os informados;\r\n- Entre: retornará as "
              "regras cujos valores estejam entre os informados, inclusive.");
        linha("TfrmConContingencia", "btnLimparServicos", "Limpar campo Serviços");
        linha("TfrmConContingencia", "cbxLogicaServicos",
              "Defina o tipo de seleção dos serviços marcados. Se devem ser selecionadas as "
              "regras que conteverem TODOS os serviços marcados (E) ou algum deles (OU).");
        linha("TfrmCadProdCli", "sgSrc", "Produtos disponíveis no cadastro da Tarvello.",
              "Produtos do CADASTRO Tarvello");
        linha("TfrmCadProdCli", "sgDst",
              "Produtos vinculados/permitidos ao cliente.\r\nClique duas vezes sobre o Produto "
              "para retirá-lo da seleção.",
              "Produtos VINCULADOS/PERMITIDOS ao cliente");
        linha("TfrmCadProdCli", "sgDstNaoPerm",
              "Produtos não permitidos ao cliente.\r\nClique duas vezes sobre o Produto para "
              "retirá-lo da seleção.",
              "Produtos NÃO PERMITIDOS ao cliente");
        linha("TfrmCadProdCli", "pbODUmProd", "Adicionar Não Conformidade selecionada");
        linha("TfrmCadProdCli", "pbODTudoProd", "Adicionar todos os produtos");
        linha("TfrmCadProdCli", "pbODUmProdNaoPerm", "Adicionar Não Conformidade selecionada");
        linha("TfrmCadProdCli", "pbODTodosProdNaoPerm", "Adicionar todos os produtos");
        linha("TfrmCadProdCli", "pbDOUmProd", "Remover Não Conformidade selecionada");
        linha("TfrmCadProdCli", "pbDOUmProdNaoPerm", "Remover Não Conformidade selecionada");
        linha("TfrmCadProdCli", "pbDOTudoProd", "Remover todas as Não Conformidades");
        linha("TfrmCadProdCli", "pbDOTodosProdNaoPerm", "Remover todas as Não Conformidades");
        linha("TfrmCadProdCli", "btnExportPermitidos",
              "Exportar produtos  permitidos para o cliente");
        linha("TFrmAreaRiscoConting", "btnPesquisarHist",
              "Pesquisar histórico de alterações conforme o filtro selecionado");
    }
    void dicasDasJanelas() {
        QFETCH(QString, classe);
        QFETCH(QString, objeto);
        QFETCH(QString, dica);
        QFETCH(QString, titulo);
        std::unique_ptr<QWidget> janela(cria(classe));
        // Looked up here and not through filho(), so that a missing control fails its own data row
        // while the remaining ones still run.
        auto* c = janela->findChild<QWidget*>(objeto);
        QVERIFY(c);
        QCOMPARE(c->toolTip(), dica);
        // A title means the control must be a StringGrid with that text in its top left cell. The
        // same row 0 is the one nomes() skips.
        if (!titulo.isEmpty()) {
            auto* grade = qobject_cast<StringGrid*>(c);
            QVERIFY(grade);
            QCOMPARE(grade->cell(0, 0), titulo);
        }
    }

    // The route chooser offers only named routes of the customer, both lists by name; a failed
    // read reaches the rule window's message.
    void escolhaRotasDialogo() {
        {
            // Names in another order than the codes.
            exec(
                QStringLiteral("INSERT INTO rota (cdRota, dsRota) VALUES (6, 'ANEL'), (7, "
                               "'RAPIDA')"));
            // Both new routes go to the customer. ANEL, code 6, sorts before ROTA A, code 1, so a
            // list sorted by code could not pass.
            exec(QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota) VALUES (101, 6), (101, 7)"));
            TfrmGRSelRotasCli s;
            s.CdCliente = 101;
            // The rule's routes reach the chooser as codes joined by commas. Codes 3 and 7 go to
            // the rule's side by name, RAPIDA before ROTA C; code 4 has a blank name and appears
            // on neither side; what is left of the customer's routes is offered.
            s.RotasAtuais = QStringLiteral("3,4,7");
            s.Inicializa();
            QCOMPARE(nomes(s.sgRotasCliente), (QStringList{"ANEL", "ROTA A", "ROTA B"}));
            QCOMPARE(nomes(s.sgRotasRegra), (QStringList{"RAPIDA", "ROTA C"}));
            QVERIFY(s.btnConfirma->isEnabled());
            // Typing in the customer's routes finds one.
            s.picker->typeAhead(*s.sgRotasCliente, QStringLiteral("ROTA B"));
            // Grid row 3, counting the title as row 0: ANEL is 1, ROTA A is 2, ROTA B is 3.
            QCOMPARE(s.sgRotasCliente->selectedRowNumbers(), QList<int>{3});
            exec(QStringLiteral("DELETE FROM ROTACLI WHERE cdrota IN (6, 7)"));
        }
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Dropped once the window is open, so the rule itself was read without trouble and the
        // failure belongs to the chooser's own read.
        exec(QStringLiteral("DROP TABLE ROTACLI"));
        caixas_->answer(MsgButton::Ok);
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        // No dialog may have run: the read fails while the chooser is being prepared, before it is
        // shown. The message is compared by its beginning, since the database's own text follows
        // the two fixed lines.
        QCOMPARE(modais_->ran(), QStringList());
        const QString texto = caixas_->shown().last().text;
        QVERIFY2(texto.startsWith(QStringLiteral("Falha durante a tentativa de adição de rota\r\n"
                                                 "Erro ao iniciar a tela frmGRSelRotasCli\r\n")),
                 qPrintable(texto));
        // The failed attempt leaves the stored route as it was. The same window is then used again
        // with an invalid customer, which is turned away with a message of its own and without any
        // read of the dropped table.
        QCOMPARE(lista(w, QStringLiteral("Rotas"))->dados()->recordCount(), 1);
        // A customer code below 0 opens nothing.
        w->CdCliente = -1;
        caixas_->answer(MsgButton::Ok, QStringLiteral("Código do Cliente é inválido."));
        filho(w, QStringLiteral("pbRotaMais"))->click();
        confereCaixas();
    }

    // The route chooser opens for any customer code not below 0; -1 is refused with its
    // message and opens nothing.
    void rotasPeloCodigoDoCliente_data() {
        // Codes 0 and -1 stand on either side of the limit: 0 still opens the chooser, although no
        // such customer is stored, and -1 does not.
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("escolhe");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("-1") << -1 << false;
    }
    void rotasPeloCodigoDoCliente() {
        QFETCH(int, cliente);
        QFETCH(bool, escolhe);
        auto* w = abre(101, 11);
        QVERIFY(w);
        // Changed after opening, because the window needs customer 101 to find rule 11. The
        // chooser takes the code from this field when the button is clicked.
        w->CdCliente = cliente;
        if (escolhe)
            modais_->expect([](QDialog& d) {
                // Closes the dialog without choosing, since the test is about whether it opens.
                // For the refused code no dialog is expected and a box is answered instead.
                d.reject();
                return int(QDialog::Rejected);
            });
        else
            caixas_->answer(MsgButton::Ok, QStringLiteral("Código do Cliente é inválido."));
        filho(w, QStringLiteral("pbRotaMais"))->click();
        settle();
        QCOMPARE(modais_->ran(),
                 escolhe ? QStringList{QStringLiteral("frmGRSelRotasCli")} : QStringList());
        confereCaixas();
    }

    // Tolerances: the grid's whole number with halves to the even neighbour, and beside the
    // default speed the speed plus a tenth in Brazilian notation.
    void tolerancia_data() {
        QTest::addColumn<int>("velocidade");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("100") << 100 << 110 << "110";
        // 85 plus a tenth is 93.5, which goes up to the even 94. In the next three rows 82.5, 60.5
        // and 104.5 go down to 82, 60 and 104, where rounding halves up would give 83, 61 and 105.
        // The text beside the default speed keeps the half, with a comma.
        QTest::newRow("85") << 85 << 94 << "93,5";
        QTest::newRow("75") << 75 << 82 << "82,5";
        QTest::newRow("55") << 55 << 60 << "60,5";
        QTest::newRow("95") << 95 << 104 << "104,5";
    }
    void tolerancia() {
        QFETCH(int, velocidade);
        QFETCH(int, grade);
        QFETCH(QString, padrao);
        // The two functions are checked directly first, then through the window, so a failure
        // tells a wrong calculation from a wrong display.
        QCOMPARE(kdv::contingency::ToleranciaVelocidade(velocidade), grade);
        QCOMPARE(kdv::contingency::ToleranciaPadrao(velocidade), padrao);
        // Updates without a condition: the speed table has the one row of rule 11, and of the two
        // rules changed below only rule 11 is looked at.
        exec(QStringLiteral("UPDATE ControleVelTipoVeic SET VLVELOCEXCESSO = %1").arg(velocidade));
        exec(QStringLiteral("UPDATE GerRiscoCli SET VLVELOCEXCESSO = %1").arg(velocidade));
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        QCOMPARE(l->grade()->model()->index(0, 0).data().toString(), QStringLiteral("TRUCK"));
        QCOMPARE(l->grade()->model()->index(0, 2).data().toString(), QString::number(grade));
        QCOMPARE(filho<QLineEdit>(w, QStringLiteral("edtToleranciaPadrao"))->text(), padrao);
        // Without a speed the tolerance must be blank, not 0. The edit is cancelled at the end so
        // that the window is left with no open change.
        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("VLVELOCEXCESSO")).clear();
        QCOMPARE(filho<QLineEdit>(w, QStringLiteral("edtToleranciaPadrao"))->text(), QString());
        w->QueryPri->cancel();
    }

    // A vehicle type another row has is refused, and every unwritten change of the list goes.
    void tipoRepetido() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        QVERIFY(!w->GetModificado());
        // The row's own type chosen again is no change: nothing is asked or thrown away.
        QVERIFY(digita(l, 0, 0, QStringLiteral("1")));
        confereCaixas();
        // A posted but unsaved change to the stored row, from 80 to 95. It is there to be lost:
        // the refusal below concerns another row, yet takes this change with it.
        QVERIFY(digita(l, 0, 1, QStringLiteral("95")));
        l->dados()->post();
        QVERIFY(w->GetModificado());
        l->pbAdiciona()->click();
        caixas_->answer(MsgButton::Ok, kRepetido);
        // Row 1 is the new one and type 1 is held by the stored row 0, so the value is refused and
        // digita() returns false.
        QVERIFY(!digita(l, 1, 0, QStringLiteral("1")));
        confereCaixas();
        QCOMPARE(l->dados()->recordCount(), 1);
        // Back to 80 and down to one record: both the new row and the earlier change are gone, and
        // no update is pending.
        QCOMPARE(l->dados()->fieldByName(QStringLiteral("VLVELOCEXCESSO")).asInteger(), 80);
        QVERIFY(!l->dados()->updatesPending());
        // The type that row had is free again only when the row changes it.
        l->pbAdiciona()->click();
        // The list goes on working after a refusal: the next new row lands at index 1 again and
        // takes a free type. Its operator, 7, is filled in without being typed.
        QVERIFY(digita(l, 1, 0, QStringLiteral("3")));
        QCOMPARE(l->dados()->fieldByName(QStringLiteral("CDOP")).asInteger(), 7);
    }

    // A deleted row gives its vehicle type back: a new row may take it, a row kept still holds
    // its own. The stored TRUCK row is rule 11's; a TOCO row may be added and deleted first.
    void tipoLivreAposExclusao_data() {
        QTest::addColumn<bool>("excluiGravada");
        QTest::addColumn<bool>("excluiNova");
        QTest::addColumn<bool>("trocaNova");  // a new row's type changed from TOCO to 3
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QList<QVariantList>>("gravadas");  // type, speed, active
        const QList<QVariantList> intacta{{1, 80, 1}};
        // The stored row stays in the table, inactive at 80, while the new row of the same type is
        // active at 90. The check for repeated types must therefore disregard the row removed in
        // the list.
        QTest::newRow("gravada excluída, TRUCK")
            << true << false << false << 1 << true << QList<QVariantList>{{1, 80, 0}, {1, 90, 1}};
        QTest::newRow("gravada mantida, TRUCK") << false << false << false << 1 << false << intacta;
        QTest::newRow("gravada excluída, TOCO")
            << true << false << false << 2 << true << QList<QVariantList>{{1, 80, 0}, {2, 90, 1}};
        // The TOCO row at 70 was added and removed before any save, so it leaves nothing in the
        // table. The only TOCO row written is the later one at 90.
        QTest::newRow("nova excluída, TOCO")
            << false << true << false << 2 << true << QList<QVariantList>{{1, 80, 1}, {2, 90, 1}};
        QTest::newRow("nova e gravada excluídas, TRUCK")
            << true << true << false << 1 << true << QList<QVariantList>{{1, 80, 0}, {1, 90, 1}};
        // The first new row moved from type 2 to 3, which frees 2 for the next one. The rows are
        // expected in the order they were written: 1, then 3 at 70, then 2 at 90.
        QTest::newRow("nova trocada, TOCO")
            << false << false << true << 2 << true
            << QList<QVariantList>{{1, 80, 1}, {3, 70, 1}, {2, 90, 1}};
        // The counterpart of the row above: type 3 is now held by the changed row, though it is
        // not saved yet, so it is refused and the table stays as it was.
        QTest::newRow("nova trocada, o tipo novo")
            << false << false << true << 3 << false << intacta;
    }
    void tipoLivreAposExclusao() {
        QFETCH(bool, excluiGravada);
        QFETCH(bool, excluiNova);
        QFETCH(bool, trocaNova);
        QFETCH(int, tipo);
        QFETCH(bool, aceito);
        QFETCH(QList<QVariantList>, gravadas);
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        auto* exclui = filho(w, QStringLiteral("btnExcluirExcessoVeloc"));
        // Counted anew at each use, because rows come and go between the steps below. It gives the
        // index of the last row after an addition, where novaLinhaDoTipo() counts beforehand.
        const auto ultima = [l] { return l->grade()->model()->rowCount() - 1; };
        if (excluiGravada) {
            // The delete button works on the current row, so the stored TRUCK row must be the one
            // the list stands on.
            QCOMPARE(l->dados()->fieldByName(QStringLiteral("CDTPVEIC")).asInteger(), 1);
            exclui->click();
        }
        if (excluiNova) {
            l->pbAdiciona()->click();
            QVERIFY(digita(l, ultima(), 0, QStringLiteral("2")));
            QVERIFY(digita(l, ultima(), 1, QStringLiteral("70")));
            l->dados()->post();
            // The row just posted is still current, so this click removes it and not the stored
            // one.
            exclui->click();
        }
        if (trocaNova) {
            l->pbAdiciona()->click();
            QVERIFY(digita(l, ultima(), 0, QStringLiteral("2")));
            QVERIFY(digita(l, ultima(), 1, QStringLiteral("70")));
            l->dados()->post();
            // Changes the type of a row that was already posted with type 2. The old type has to
            // be released at this moment and the new one taken, with no save in between.
            QVERIFY(digita(l, ultima(), 0, QStringLiteral("3")));
            l->dados()->post();
        }
        novaLinhaDoTipo(w, l, tipo, aceito, gravadas);
    }

    // A changed speed is written to its own row only: the rule's other row and the other rule's
    // row of the same type keep theirs, and the page "Histórico" shows this rule's rows only.
    void alteracaoSoDaPropriaLinha() {
        // Two neighbours of the row to be changed: another type of the same rule, and the same
        // type on rule 12. An update that went by rule alone or by type alone would reach one of
        // them.
        exec(
            QStringLiteral("INSERT INTO ControleVelTipoVeic (cdgerriscocli, CDTPVEIC, "
                           "VLVELOCEXCESSO, FLATIVO) VALUES (11, 2, 60, 1), (12, 1, 70, 1)"));
        // Gives the row of rule 12 a history entry older than the test clock. It takes the key by
        // a select, as the key was given by the database.
        exec(
            QStringLiteral("INSERT INTO HISTCONTROLEVELTIPOVEIC (CDCONTROLEVELTIPOVEIC, CDOP, "
                           "FLACAO, DTACAO, VLVELNOVA) SELECT CDCONTROLEVELTIPOVEIC, 7, 0, "
                           "'2026-03-01 08:00:00', 70 FROM ControleVelTipoVeic WHERE "
                           "cdgerriscocli = 12"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        QVERIFY(l->dados()->locate({QStringLiteral("CDTPVEIC")}, {1}));
        // The grid row comes from the record found by locate(), one less than recNo(). The speed
        // goes from 80 to 95.
        QVERIFY(digita(l, l->dados()->recNo() - 1, 1, QStringLiteral("95")));
        l->dados()->post();
        salva(w);
        QCOMPARE(linhas(QStringLiteral("SELECT cdgerriscocli, CDTPVEIC, VLVELOCEXCESSO, FLATIVO "
                                       "FROM ControleVelTipoVeic ORDER BY "
                                       "CDCONTROLEVELTIPOVEIC")),
                 (QList<QVariantList>{{11, 1, 95, 1}, {11, 2, 60, 1}, {12, 1, 70, 1}}));
        // Sorted by time, so the older entry of rule 12 comes first. The save adds a single one:
        // action 1, new speed 95, speed before 80. Untouched rows must not leave any history.
        QCOMPARE(linhas(QStringLiteral("SELECT C.cdgerriscocli, H.FLACAO, H.VLVELNOVA, "
                                       "H.VLVELANTERIOR FROM HISTCONTROLEVELTIPOVEIC H INNER JOIN "
                                       "ControleVelTipoVeic C ON C.CDCONTROLEVELTIPOVEIC = "
                                       "H.CDCONTROLEVELTIPOVEIC ORDER BY H.DTACAO")),
                 (QList<QVariantList>{{12, 0, 70, QVariant()}, {11, 1, 95, 80}}));

        // Placed on the changed type once more after the save, since the history page follows the
        // current row. Column 3 is the new speed, and the 70 of rule 12 must not be listed.
        QVERIFY(l->dados()->locate({QStringLiteral("CDTPVEIC")}, {1}));
        QCOMPARE(historicoMostrado(w, 3), QStringList{"ALTERA??O 95"});
    }

    // A refused type throws away every unwritten change; the types in use are then those of the
    // rows left: the discarded new row's type is free, the restored stored row's type is not.
    void tiposAposRecusa_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QList<QVariantList>>("gravadas");  // type, speed, active
        // After the refusal the types in use must match the rows that are left. TOCO belonged to a
        // row that was thrown away and can be taken; TRUCK belongs to a stored row whose removal
        // was undone and cannot.
        QTest::newRow("TOCO, da nova descartada")
            << 2 << true << QList<QVariantList>{{1, 80, 1}, {2, 90, 1}};
        QTest::newRow("TRUCK, da gravada restaurada")
            << 1 << false << QList<QVariantList>{{1, 80, 1}};
    }
    void tiposAposRecusa() {
        QFETCH(int, tipo);
        QFETCH(bool, aceito);
        QFETCH(QList<QVariantList>, gravadas);
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        const auto ultima = [l] { return l->grade()->model()->rowCount() - 1; };
        // Builds three pending states at once: the stored TRUCK row removed, a TOCO row at 70
        // posted, and a second new row about to be typed.
        filho(w, QStringLiteral("btnExcluirExcessoVeloc"))->click();
        l->pbAdiciona()->click();
        QVERIFY(digita(l, ultima(), 0, QStringLiteral("2")));
        QVERIFY(digita(l, ultima(), 1, QStringLiteral("70")));
        l->dados()->post();
        l->pbAdiciona()->click();
        caixas_->answer(MsgButton::Ok, kRepetido);
        // The repeated TOCO is refused and the list goes back to what is stored. One record
        // remains, the TRUCK row, so the removal was undone as well.
        QVERIFY(!digita(l, ultima(), 0, QStringLiteral("2")));
        confereCaixas();
        QCOMPARE(l->dados()->recordCount(), 1);

        novaLinhaDoTipo(w, l, tipo, aceito, gravadas);
    }

    // The history of a vehicle type: inclusion, change, removal, with the speeds before and
    // after, in time order; the removed row stays, inactive.
    void historico() {
        // Emptied so that the history followed below starts with the inclusion of the only row.
        exec(QStringLiteral("DELETE FROM ControleVelTipoVeic"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        l->pbAdiciona()->click();
        QVERIFY(digita(l, 0, 0, QStringLiteral("3")));
        QVERIFY(digita(l, 0, 1, QStringLiteral("70")));
        l->dados()->post();
        salva(w);
        // The clock moves on an hour before each further save. The three entries then have
        // different times, which gives the sort by time a definite order and ties each entry to
        // its save.
        relogio_->setNow(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        QVERIFY(digita(l, 0, 1, QStringLiteral("75")));
        l->dados()->post();
        salva(w);
        relogio_->setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        // Removal is a pending change like the others: it marks the window as modified and is
        // written by the save. Afterwards the list is empty while the table still has the row,
        // with its last speed 75 and FLATIVO 0.
        l->pbRemove()->click();
        QVERIFY(w->GetModificado());
        salva(w);
        QCOMPARE(l->dados()->recordCount(), 0);
        QCOMPARE(linhas(QStringLiteral("SELECT CDTPVEIC, VLVELOCEXCESSO, FLATIVO FROM "
                                       "ControleVelTipoVeic")),
                 (QList<QVariantList>{{3, 75, 0}}));
        const int chave = valor(QStringLiteral("SELECT CDCONTROLEVELTIPOVEIC FROM "
                                               "ControleVelTipoVeic"))
                              .toInt();
        // Actions 0, 1 and 2 are inclusion, change and removal. Each entry's speed before is the
        // new speed of the previous one: none to 70, 70 to 75, 75 to none. All three carry the key
        // of the same row.
        QCOMPARE(linhas(QStringLiteral("SELECT CDCONTROLEVELTIPOVEIC, CDOP, FLACAO, VLVELNOVA, "
                                       "VLVELANTERIOR, CONVERT(VARCHAR(19), DTACAO, 120) FROM "
                                       "HISTCONTROLEVELTIPOVEIC ORDER BY DTACAO")),
                 (QList<QVariantList>{{chave, 7, 0, 70, QVariant(), "2026-03-10 10:00:00"},
                                      {chave, 7, 1, 75, 70, "2026-03-10 11:00:00"},
                                      {chave, 7, 2, QVariant(), 75, "2026-03-10 12:00:00"}}));
        const QString k = QString::number(chave);
        // The same entries compared as whole rows of text, with a tilde for null. The last time
        // reads "agora" because it equals the present time of the held clock, which has not moved
        // since the removal.
        KDV_COMPARE_ROWS(kdv::test::rows::HistControleVelTipoVeic,
                         kdv::test::readRows(kdv::test::rows::HistControleVelTipoVeic),
                         (QStringList{k + QStringLiteral("|7|0|2026-03-10 10:00:00.000|70|~"),
                                      k + QStringLiteral("|7|1|2026-03-10 11:00:00.000|75|70"),
                                      k + QStringLiteral("|7|2|agora|~|75")}));
        // The page "Histórico" shows them for the type of the current row.
        exec(QStringLiteral("UPDATE ControleVelTipoVeic SET FLATIVO = 1"));
        // The row was made active again directly in the table, so the window has to read the rule
        // again before the list shows it. Without a current row the history page would have no
        // type to follow.
        w->cmbDataClick();
        settle();
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        settle();
        // Column 2 is the name of operator 7, SETE, found from the code stored in the history.
        QCOMPARE(historicoMostrado(w, 2),
                 (QStringList{"INCLUS?O SETE", "ALTERA??O SETE", "EXCLUS?O SETE"}));
        kdv::test::foto(*w, QStringLiteral("contingencia_historico_velocidade"));
    }

    // The list's own save button only warns.
    void salvarVelocidade() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        l->pbAdiciona()->click();
        // The row has neither type nor speed, and the box speaks of the type: the type is checked
        // first. Once it is filled in, the second click gets as far as the speed.
        caixas_->answer(MsgButton::Ok, {.text = QStringLiteral("Tipo de veículo não selecionado."),
                                        .icon = kdv::ui::MsgIcon::Warning,
                                        .caption = QStringLiteral("Atenção!"),
                                        .buttons = MsgButton::Ok});
        filho(w, QStringLiteral("btnSalvarExcessoVeloc"))->click();
        QVERIFY(digita(l, 1, 0, QStringLiteral("2")));
        caixas_->answer(MsgButton::Ok, {.text = QStringLiteral("Velocidade não informada."),
                                        .icon = kdv::ui::MsgIcon::Warning,
                                        .caption = QStringLiteral("Atenção!"),
                                        .buttons = MsgButton::Ok});
        filho(w, QStringLiteral("btnSalvarExcessoVeloc"))->click();
        confereCaixas();
        // The count in the table is still the stored row alone: neither click wrote anything. The
        // new row waits for the save of the whole rule.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ControleVelTipoVeic")).toInt(), 1);
    }

    // The list's save button on a rule whose code is not above 0 says so and looks no further;
    // from code 1 up it checks the current row, and says nothing of an empty list. A new rule has
    // no code (0) until a row is added, which posts it.
    void salvarVelocidadeCodigoDaRegra_data() {
        QTest::addColumn<int>("regra");      // 0: a new rule
        QTest::addColumn<bool>("linha");     // a row without a vehicle type added first
        QTest::addColumn<QString>("texto");  // empty: no box
        const QString invalida = QStringLiteral("Regra de Contigência inválido");
        QTest::newRow("1, linha sem tipo")
            << 1 << true << QStringLiteral("Tipo de veículo não selecionado.");
        QTest::newRow("1, lista vazia") << 1 << false << QString();
        QTest::newRow("0 (nova), lista vazia") << 0 << false << invalida;
        QTest::newRow("-1, lista vazia") << -1 << false << invalida;
        // Has both a bad rule code and a row without a type, and must report the code. That shows
        // the order of the checks, which the cases with an empty list cannot.
        QTest::newRow("-1, linha sem tipo") << -1 << true << invalida;
    }
    void salvarVelocidadeCodigoDaRegra() {
        QFETCH(int, regra);
        QFETCH(bool, linha);
        QFETCH(QString, texto);
        // Adds rules 1 and -1 with no rows in any list. The rule of code 1 is the lowest that
        // passes the check and -1 lies below 0, while 0 is covered by a rule not yet posted.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, flSituacao, "
            "vlIni, vlFim, CdOp) VALUES (1, 101, '2026-03-01 00:00:00.000', 'UM', 1, 0, 10, 3), "
            "(-1, 101, '2026-03-01 00:00:00.000', 'MENOS UM', 1, 0, 10, 3)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        // No stored rule is needed for 0: a new one has that code until it is posted. The data has
        // no case of 0 with a row, because adding the row would post the rule and give it a code.
        if (regra == 0)
            novaRegra(w);
        else
            QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {regra}));
        settle();
        kdv::forms::SubCadastro* l = lista(w, QStringLiteral("Velocidades"));
        QCOMPARE(l->dados()->recordCount(), 0);
        if (linha) {
            QVERIFY(l->pbAdiciona()->isEnabled());
            l->pbAdiciona()->click();
            settle();
        }
        // Checked after the row is added and before the click, so that the button is known to meet
        // the code the case is about.
        QCOMPARE(w->regraAtual(), regra);
        // With no text expected no answer is queued, and the check of the boxes after the click
        // stands for "nothing was said".
        if (!texto.isEmpty())
            caixas_->answer(MsgButton::Ok, {.text = texto,
                                            .icon = kdv::ui::MsgIcon::Warning,
                                            .caption = QStringLiteral("Atenção!"),
                                            .buttons = MsgButton::Ok});
        filho(w, QStringLiteral("btnSalvarExcessoVeloc"))->click();
        settle();
        confereCaixas();
        // Read without a condition on the rule, so a row written for any rule would show. The
        // stored row of rule 11 must be the only one.
        QCOMPARE(linhas(QStringLiteral("SELECT cdgerriscocli, CDTPVEIC, VLVELOCEXCESSO, FLATIVO "
                                       "FROM ControleVelTipoVeic")),
                 (QList<QVariantList>{{11, 1, 80, 1}}));
    }
};

// Makes the main function with a QApplication, which the widgets need, and runs the private slots
// of the class. The moc include after it is required because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestSubListas)
#include "tst_sublistas.moc"
