// The contracts window and its two search dialogs, and the contract removal procedure, offscreen
// on the embedded engine with scripted boxes, a manual clock and rights read from the database.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "contracts/EditorContrato.h"
#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "contracts/dialogs/uCadContratoNewProcurar.h"
#include "contracts/dialogs/uFatPesquisaCliente.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondWorkstation.h"

namespace kdv::contracts {
// Declared by hand instead of through a header, so the signature has to match the definition this
// program links with. Only dialogsArePlainWindows needs it, to create dialogs by class name.
void registraJanelas();
}

using namespace kdv;
using ui::MsgButton;

namespace {

// The fixture stores this number as CODUSR and gives the same operator a row in OP; the literal 7
// in that row has to stay equal to it.
constexpr int kOperador = 7;
// Both the window, before it asks anything, and the removal procedure answer with this text;
// deleteRefusals and removalRefused check one each.
const QString kFaturado = QStringLiteral("O contrato já foi faturado e não pode ser excluido");

// Customers 101 (segregated base "BASE NORTE"), 60 (a carrier, no segregated base), 112, 1203
// and 130 (no contracts; a "%" in its name). Contracts of 101: 11 active and invoiced, 12
// suspended, 13 cancelled, 14 closed, 16 active; carrier 60's membership contract 20 adheres to
// 11. Operator 7 of group 5, which holds a code of system 200, one of system 300 and the
// contract window's codes listed by each test.
struct Fixture {
    // Members are destroyed in reverse order, so the database goes last, after the scripted boxes,
    // the dialog runner and the clock.
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modais;
    // Mid-January is chosen with the year change in reach: one month back is December 2024. A test
    // that needs another day calls setNow before it opens the window.
    base::ManualClock relogio{QDateTime(QDate(2025, 1, 15), QTime(10, 0))};

    // The codes are written to the database and not granted in memory, because the window loads
    // the rights again when it opens. Passing an empty list gives an operator without any of the
    // window's codes.
    explicit Fixture(const QStringList& direitos = {
                         QStringLiteral("090008002"), QStringLiteral("090008003"),
                         QStringLiteral("090008004"), QStringLiteral("090008015"),
                         QStringLiteral("090008036"), QStringLiteral("090008039")}) {
        // The second database has to exist before the insert into TARVELLO.DBO further down.
        base.addBeside(db::DatabaseKind::Domains, QStringLiteral("Tarvello.db"));
        // Customer 150 has a row in CADASTROPFJ but none in CLIENTE, so the customer search must
        // leave it out. Its name contains "12" and 140's contains "100" without a percent sign,
        // which makes a search in the wrong column or with a live wildcard return too much.
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES "
            "(101, '22333444000181', 'ALIMENTOS BOA MESA S.A.'), "
            "(60, '60111222000160', 'TRANSVIA CARGAS LTDA'), "
            "(112, '11222333000112', 'CEREAIS DO NORTE LTDA'), "
            "(1203, '12030000000103', 'DISTRIBUIDORA ZETA'), "
            "(130, '13000000000130', 'PAPELARIA 100% PAPEL'), "
            "(140, '14000000000140', 'BEBIDAS 100 LTDA'), "
            "(150, '15000000000150', 'NAO CLIENTE 12');"
            "INSERT INTO CLIENTE (cdCli, flsituacao, FLBLOQUEARSERVICOS, FLNAOPERMITEPESQEXPRESSA, "
            "FLNAOEXPORTARERP, DSCARTEIRACLIENTE) VALUES (101, 1, 0, 1, 1, 'A'), "
            "(60, 1, 0, 0, 0, 'C'), (112, 1, 0, 0, 0, NULL), (1203, 1, 0, 0, 0, NULL), "
            "(130, 1, 0, 0, 0, NULL), (140, 1, 0, 0, 0, NULL);"
            "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 5, 'ANA OPERADORA');"
            "INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (5, '200001001'), (5, '300006002');"
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('CDTPCONTRATO', 1, "
            "'MONITORAMENTO');"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, FLFATURADO, "
            "CDCONTRATOADESAO) VALUES (11, 101, 1, 1, 1, NULL), (12, 101, 2, 1, 0, NULL), "
            "(13, 101, 3, 1, 0, NULL), (14, 101, 4, 1, 0, NULL), (16, 101, 1, 1, 0, NULL), "
            "(20, 60, 1, 1, 0, 11);"));
        // Adds to the two codes of the other systems inserted above; those stay in the group
        // whatever list a test passes.
        for (const QString& d : direitos)
            base.exec(QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (5, :c)"),
                      {{QStringLiteral("c"), d}});
        // Ties customer 101 to domain 2, which is where the label "BASE NORTE" comes from.
        // Customers without such a row show "NÃO".
        db::Connection::named(QStringLiteral("db"))
            .execute(QStringLiteral(
                "INSERT INTO TARVELLO.DBO.DOMINIO (cdDominio, DSNOMEDOMINIO, dsDataBaseName) "
                "VALUES "
                "(2, 'BASE NORTE', 'KdvNorte');"
                "INSERT INTO TARVELLO.DBO.BASECLIENTE (cdCliTarv, CDBASE) VALUES (101, 2)"));
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        // The application title decides whether the customer lookup is enabled, and it is global.
        // Each new Fixture puts "Korvid" back, so a test of the billing title has to set it after
        // building the Fixture and before calling abre.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvid"));
    }
    // The parameters and the loaded rights are global as well. Without this, the next test would
    // start with this one's operator and codes.
    ~Fixture() {
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // CdCliente must be set before Inicializa, which loads the window for it; 0 stands for no
    // customer given. The window is not shown. Declare the result after the Fixture, so that it is
    // destroyed first, while the database still exists.
    std::unique_ptr<TfrmCadContratoNew> abre(int cliente) {
        std::unique_ptr<TfrmCadContratoNew> w(forms::Forms::create<TfrmCadContratoNew>(nullptr));
        w->CdCliente = cliente;
        w->Inicializa();
        return w;
    }
    // A null or non-numeric result reads as 0, so this is meant for COUNT(*) queries, where 0
    // really means no rows.
    int conta(const QString& sql) const { return base.value(sql).toInt(); }
};

// The contract numbers the list shows, in order.
QList<int> contratos(const TfrmCadContratoNew& w) {
    // Reads by row index and leaves the current record alone. Stepping through the query would
    // change the contract, and the tabs follow the current contract.
    QList<int> r;
    data::DataSet* q = w.QueryPri;
    const int campo = q->fieldByName(QStringLiteral("CDCONTRATO")).index();
    for (int i = 0; i < q->rowCount(); ++i)
        r << q->valueAt(i, campo).toInt();
    return r;
}

// The operator picks the lookup's row of the customer.
void escolhe(TfrmCadContratoNew& w, int cliente) {
    // Column 0 of the lookup's query is the customer code, and its row number is used directly as
    // the index in the combo box.
    for (int r = 0; r < w.qryClientes->rowCount(); ++r)
        if (w.qryClientes->valueAt(r, 0).toInt() == cliente) {
            // Emitting the signal stands for the operator's choice; the window reacts to
            // activated, which a change of index made by code would not send.
            emit w.edtCliente->activated(r);
            return;
        }
    // QFAIL marks the test as failed but returns only from this helper, so the caller's following
    // lines still run.
    QFAIL("customer not in the lookup");
}

// Only a contract in the present list can be found: with the default filter 11 and 16 are there,
// while 12, 13 and 14 need their boxes checked. Moving the record also makes the window reload its
// tabs.
void vaiPara(TfrmCadContratoNew& w, int contrato) {
    QVERIFY(w.QueryPri->locate({QStringLiteral("CDCONTRATO")}, {contrato}));
}

// Asks the colour delegate directly, so no painting is needed. The row is a position in the list
// as shown, not a contract number.
QColor fundo(TfrmCadContratoNew& w, int linha, int coluna) {
    return w.corContratos->appearance(w.tvContrato->model()->index(linha, coluna), false)
        .background;
}

}  // namespace

// Each test builds a Fixture, opens the window with abre and then acts as the operator would,
// through clicks, keys and emitted signals. Boxes and modal dialogs are answered from scripts
// queued beforehand, since they run inside the call that raises them. The result is compared in
// the list, in the database, and in the boxes shown. Several tests write to the database while the
// window is open, to tell a list that was read again from one kept in memory. Tests of a single
// dialog create it directly, without the contracts window.
class TestJanela : public QObject {
    Q_OBJECT
private slots:
    void referencePickers_data() {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QString>("mesFaturas");
        QTest::addColumn<int>("anoFaturas");
        // The invoices tab starts on the month before the current one. From January that also
        // takes a year off: 15/01/2025 gives Dezembro 2024.
        QTest::newRow("January") << QDate(2025, 1, 15) << "Janeiro" << 2025 << "Dezembro" << 2024;
        // The 31st is chosen because June has no such day. Going back 30 days would give 1 July,
        // still the same month, while one calendar month back gives Junho.
        QTest::newRow("July") << QDate(2025, 7, 31) << "Julho" << 2025 << "Junho" << 2025;
    }
    void referencePickers() {
        QFETCH(QDate, hoje);
        QFETCH(QString, mes);
        QFETCH(int, ano);
        QFETCH(QString, mesFaturas);
        QFETCH(int, anoFaturas);
        Fixture f;
        // Has to come before abre, which sets the pickers from the clock.
        f.relogio.setNow(QDateTime(hoje, QTime(9, 0)));
        auto w = f.abre(101);
        // These five start on the current month; tsFaturas is the exception and is compared
        // separately below.
        for (contracts::AbaContrato* a :
             {w->tsContratosServicos, w->tsResumo, w->tsMonitorados, w->tsRastreados, w->tsZup}) {
            QCOMPARE(a->referencia->cbMes->currentText(), mes);
            QCOMPARE(a->referencia->edAno->value(), ano);
        }
        QCOMPARE(w->tsFaturas->referencia->cbMes->currentText(), mesFaturas);
        QCOMPARE(w->tsFaturas->referencia->edAno->value(), anoFaturas);
    }

    // The main window loads only system 200; the contracts window reloads without a prefix.
    void rightsReloadedWithoutPrefix() {
        Fixture f;
        // Loads with the prefix as the main window does, so that only 200001001 of the group's
        // codes is known. The two refusals prove the starting point, without which the later
        // checks would say nothing.
        QVERIFY(CarregaDireitosAcesso(kOperador, QStringLiteral("200")));
        QVERIFY(PossuiDireitoAcesso(QStringLiteral("200001001")));
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("090008002")));
        QVERIFY(!PossuiDireitoAcesso(QStringLiteral("300006002")));
        auto w = f.abre(101);
        QVERIFY(PossuiDireitoAcesso(QStringLiteral("090008002")));
        QVERIFY(PossuiDireitoAcesso(QStringLiteral("300006002")));
        // and it stays so once the window is gone
        w.reset();
        // The list of rights is global, not owned by the window, so closing it does not bring the
        // prefixed list back.
        QVERIFY(PossuiDireitoAcesso(QStringLiteral("300006002")));
    }

    void lookupFollowsTheTitle_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("habilitado");
        // Only this combination locks the lookup: a customer handed over by a module other than
        // billing. Either the billing title or a missing customer leaves the operator free to
        // choose.
        QTest::newRow("main module, customer given") << "Korvid" << 101 << false;
        QTest::newRow("billing module") << "KDV-Faturamento" << 101 << true;
        // Blanks around the title must not count, or the billing module would find its lookup
        // disabled.
        QTest::newRow("billing module, title with blanks") << "  KDV-Faturamento " << 101 << true;
        QTest::newRow("no customer given") << "Korvid" << 0 << true;
    }
    void lookupFollowsTheTitle() {
        QFETCH(QString, titulo);
        QFETCH(int, cliente);
        QFETCH(bool, habilitado);
        Fixture f;
        QGuiApplication::setApplicationDisplayName(titulo);
        auto w = f.abre(cliente);
        QCOMPARE(w->edtCliente->isEnabled(), habilitado);
        // Entry 0 is blank; firstEntryShowsNoContracts uses it to choose no customer.
        QCOMPARE(w->edtCliente->itemText(0), QString());
        if (cliente > 0) {
            QCOMPARE(w->edtCliente->currentText(),
                     QStringLiteral("ALIMENTOS BOA MESA S.A. - 22333444000181"));
            QCOMPARE(w->lblCodCliente->text(), QStringLiteral("101"));
            QCOMPARE(w->lblCNPJ->text(), QStringLiteral("22333444000181"));
            QCOMPARE(w->lblCarteira->text(), QStringLiteral("A"));
            QVERIFY(w->ckClienteManual->isChecked());
            // The two boxes differ because 101 is stored with FLBLOQUEARSERVICOS 0 and
            // FLNAOPERMITEPESQEXPRESSA 1, so exchanged columns would be noticed.
            QVERIFY(!w->dbchkBloqueioServicos->isChecked());
            QVERIFY(w->dbchkBloqueioPesquisaExpressa->isChecked());
        }
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    void firstEntryShowsNoContracts() {
        Fixture f;
        auto w = f.abre(0);
        // A customer with contracts is chosen first, so that the blank entry has a list, a total
        // and a base name to clear.
        escolhe(*w, 101);
        QCOMPARE(contratos(*w), (QList<int>{16, 11}));
        QCOMPARE(w->lblTotalContratos->text(), QStringLiteral("Total: 2"));
        emit w->edtCliente->activated(0);
        // The blank entry sets -1, not the 0 with which the window was opened.
        QCOMPARE(w->CdCliente, -1);
        QVERIFY(contratos(*w).isEmpty());
        QCOMPARE(w->lblBaseSegregada->text(), QStringLiteral("NÃO"));
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join(QLatin1Char('|'))));
    }

    void situationFilter_data() {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("suspensos");
        QTest::addColumn<bool>("cancelados");
        QTest::addColumn<QList<int>>("lista");
        // Contract numbers come in descending order. FLSITUACAO 1 is active, 2 suspended, 3
        // cancelled and 4 closed.
        QTest::newRow("active") << true << false << false << QList<int>{16, 11};
        QTest::newRow("suspended") << false << true << false << QList<int>{12};
        // One box covers two situations, so checking it brings both 13 and 14.
        QTest::newRow("cancelled and closed") << false << false << true << QList<int>{14, 13};
        QTest::newRow("active and suspended") << true << true << false << QList<int>{16, 12, 11};
        // With no box checked the filter is dropped; it does not give an empty list.
        QTest::newRow("none checked: every one")
            << false << false << false << QList<int>{16, 14, 13, 12, 11};
    }
    void situationFilter() {
        QFETCH(bool, ativos);
        QFETCH(bool, suspensos);
        QFETCH(bool, cancelados);
        QFETCH(QList<int>, lista);
        Fixture f;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("KDV-Faturamento"));
        auto w = f.abre(101);
        const std::pair<QCheckBox*, bool> caixas[] = {{w->ckMostrarSomenteAtivos, ativos},
                                                      {w->ckMostrarSuspensos, suspensos},
                                                      {w->ckMostrarCancelados, cancelados}};
        // A click toggles, so only a box in the wrong state is clicked. Clicking, unlike
        // setChecked, also sends the clicked signal, as an operator's mouse would.
        for (const auto& [c, marcada] : caixas)
            if (c->isChecked() != marcada)
                c->click();
        QCOMPARE(contratos(*w), lista);
        // another customer and back: the boxes still decide
        escolhe(*w, 60);
        escolhe(*w, 101);
        QCOMPARE(contratos(*w), lista);
    }

    void colours() {
        Fixture f;
        auto w = f.abre(101);
        // Active contracts are shown from the start; the two clicks add the rest, so that every
        // situation has a row to colour.
        w->ckMostrarSuspensos->click();
        w->ckMostrarCancelados->click();
        QCOMPARE(contratos(*w), (QList<int>{16, 14, 13, 12, 11}));
        constexpr int situacao = 8;
        // The heading is checked first, so that a moved column fails here with a clear message and
        // not as a wrong colour further down.
        QCOMPARE(w->tvContrato->model()->headerData(situacao, Qt::Horizontal).toString(),
                 QStringLiteral("Situação"));
        // Rows follow the list 16, 14, 13, 12, 11, so row 0 is contract 16 and row 3 is contract
        // 12. Only the situation column is coloured by situation.
        QCOMPARE(fundo(*w, 0, situacao), QColor(0xB0, 0xFF, 0xB0));  // active
        QCOMPARE(fundo(*w, 1, situacao), QColor(0xAE, 0xFF, 0xFF));  // closed
        QCOMPARE(fundo(*w, 2, situacao), QColor(0xFF, 0x75, 0x75));  // cancelled
        QVERIFY(
            w->corContratos->appearance(w->tvContrato->model()->index(2, situacao), false).bold);
        QCOMPARE(fundo(*w, 3, situacao), QColor(0xC5, 0xC5, 0xC5));  // suspended
        // Column 0 stays white for an ordinary contract; the same cell turns orange for the
        // membership contract below.
        QCOMPARE(fundo(*w, 0, 0), QColor(Qt::white));
        QCOMPARE(w->tvContrato->toolTip(), QString());
        QCOMPARE(w->lblBaseSegregada->text(), QStringLiteral("BASE NORTE"));
        QCOMPARE(w->lblBaseSegregada->palette().color(QPalette::WindowText), QColor(0, 128, 0));

        // the carrier's membership contract: orange, the shipper in the hint; no segregated base
        escolhe(*w, 60);
        QCOMPARE(contratos(*w), (QList<int>{20}));
        // Contract 20 has CDCONTRATOADESAO 11, and the hint goes through contract 11 to its
        // customer 101 to name the shipper.
        QCOMPARE(fundo(*w, 0, 0), QColor(0xFF, 0x9F, 0x40));
        QCOMPARE(w->tvContrato->toolTip(),
                 QStringLiteral("Contrato do Embarcador: 11\rEmbarcador: ALIMENTOS BOA MESA S.A."));
        QCOMPARE(w->lblBaseSegregada->text(), QStringLiteral("NÃO"));
        QCOMPARE(w->lblBaseSegregada->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(w->tvContrato->model()->data(w->tvContrato->model()->index(0, 18)).toString(),
                 QStringLiteral("ALIMENTOS BOA MESA S.A."));
    }

    void rights_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("controle");
        QTest::newRow("new contract") << "090008002"
                                      << "btnIncluiContrato";
        QTest::newRow("delete contract") << "090008003"
                                         << "btnExcluirContrato";
        QTest::newRow("search by number") << "090008004"
                                          << "btPesquisarContrato";
        QTest::newRow("services flag") << "090008036"
                                       << "dbchkBloqueioServicos";
        QTest::newRow("express research flag") << "090008039"
                                               << "dbchkBloqueioPesquisaExpressa";
        QTest::newRow("invoices tab") << "090008015"
                                      << "tsFaturas";
        // The control may not be in the window when it is created, in which case rights() adds a
        // button of that name, so that the code is tested all the same.
        QTest::newRow("a later tab's control") << "090008006"
                                               << "btnIncluirItem";
        QTest::newRow("shown only with the right") << "090008028"
                                                   << "btnExportarContratos";
    }
    void rights() {
        QFETCH(QString, codigo);
        QFETCH(QString, controle);
        // The same control is tried with the code as the operator's only one for this window, and
        // then without it. A new Fixture in each round clears the rights of the one before.
        for (const bool possui : {true, false}) {
            Fixture f(possui ? QStringList{codigo} : QStringList{});
            // Repeats the steps of abre by hand, because the extra button has to be in place
            // between creation and Inicializa, which looks controls up by name and applies the
            // rights.
            std::unique_ptr<TfrmCadContratoNew> w(
                forms::Forms::create<TfrmCadContratoNew>(nullptr));
            if (!w->findChild<QWidget*>(controle))  // a control a later tab brings
                (new QPushButton(w->tsContratosServicos))->setObjectName(controle);
            w->CdCliente = 101;
            w->Inicializa();
            auto* alvo = w->findChild<QWidget*>(controle);
            // For a tab, the right acts on the tab in the bar, so the tab widget is asked and not
            // the page itself.
            const bool habilitado =
                controle == QLatin1String("tsFaturas")
                    ? w->pgcPrincipal->isTabEnabled(w->pgcPrincipal->indexOf(alvo))
                    : alvo->isEnabled();
            QCOMPARE(habilitado, possui);
            // This code hides its control as well as disabling it. isHidden is used because the
            // window was never shown, and isVisible would be false for any of its widgets.
            if (codigo == QLatin1String("090008028"))
                QCOMPARE(!alvo->isHidden(), possui);
        }
    }

    void tabsLoadOnlyForAnotherKey() {
        Fixture f;
        // Opened without a customer, so that the recording functions are in place before the first
        // load.
        auto w = f.abre(0);
        QList<QVariant> itens;
        QList<QVariant> faturas;
        // Replaces the tab's loading with a record of the keys it was asked for. The services tab
        // is keyed by contract and the invoices tab by customer.
        w->tsContratosServicos->carga = [&](const QVariant& k) { itens << k; };
        w->tsFaturas->carga = [&](const QVariant& k) { faturas << k; };
        // a tab flag set by the vehicle tabs' check: only that tab shows
        w->VerificaAbasVeiculos = [&] { w->ExibeAbaZup = w->QueryPri->recNo() == 2; };
        escolhe(*w, 101);
        QCOMPARE(itens, (QList<QVariant>{16}));
        QVERIFY(!w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsZup)));
        // Two visits to the invoices tab with the same customer between them must give one load,
        // so the list holds 101 once.
        w->pgcPrincipal->setCurrentWidget(w->tsFaturas);
        w->pgcPrincipal->setCurrentWidget(w->tsResumo);
        w->pgcPrincipal->setCurrentWidget(w->tsFaturas);
        QCOMPARE(faturas, (QList<QVariant>{101}));
        vaiPara(*w, 11);
        // the contract change brings the first tab back and loads it for the new contract
        QCOMPARE(w->pgcPrincipal->currentWidget(), w->tsContratosServicos);
        QCOMPARE(itens, (QList<QVariant>{16, 11}));
        QVERIFY(w->ExibeAbaZup);
        QVERIFY(w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsZup)));
        for (auto* aba : {w->tsMonitorados, w->tsRastreados, w->tsTranspCli})
            QVERIFY(!w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(aba)));
        // carrier 60 holds the membership contract 20 on contract 11
        QVERIFY(w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsAdesao)));
        vaiPara(*w, 16);
        QVERIFY(!w->pgcPrincipal->isTabVisible(w->pgcPrincipal->indexOf(w->tsZup)));
        // F5 reads the items again, of the same contract
        QTest::keyClick(w.get(), Qt::Key_F5);
        // The third entry comes from going back to 16, since only the last key counts and earlier
        // ones are not remembered. The fourth comes from F5, which loads even though the key is
        // the same.
        QCOMPARE(itens, (QList<QVariant>{16, 11, 16, 16}));
        // The invoices were not loaded again: the customer never changed, and F5 acted on the tab
        // in front.
        QCOMPARE(faturas.size(), 1);
    }

    void newAndEditContract() {
        Fixture f;
        auto w = f.abre(0);
        // Without a customer the button ends in a warning, and neither the question nor the editor
        // appears.
        f.caixas.answer(MsgButton::Ok);
        w->btnIncluiContrato->click();
        QCOMPARE(f.caixas.texts(), QStringList{QStringLiteral("Nenhum cliente foi selecionado.")});
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Atenção"));
        QVERIFY(f.modais.ran().isEmpty());

        escolhe(*w, 101);
        f.caixas.answer(MsgButton::Yes, {.text = QStringLiteral("Será incluída uma nova venda?"),
                                         .icon = {},
                                         .caption = QStringLiteral("Confirmar"),
                                         .buttons = MsgButton::Yes | MsgButton::No,
                                         .defaultButton = MsgButton::No});
        // Queued after the answer Yes, as the editor opens only once the question has been
        // accepted.
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewContrato&>(d);
            e.setProperty("visto", true);
            [&] {
                // A contract number of 0 tells the editor that it is making a new contract. The
                // customer and its FLNAOEXPORTARERP value, 1 for customer 101, are handed over by
                // the window.
                QCOMPARE(e.CdContrato, 0);
                QCOMPARE(e.CdCliente, 101);
                QCOMPARE(e.FlNaoExportarERP, 1);
                QVERIFY(e.NovaVenda);
            }();
            // a contract another workstation made meanwhile shows after the editor closes
            f.base.exec(
                QStringLiteral("INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) "
                               "VALUES (30, 101, 1)"));
            return 0;
        });
        w->btnIncluiContrato->click();
        const ui::MsgButton padrao = f.caixas.shown().last().defaultButton;
        QCOMPARE(padrao, MsgButton::No);
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Confirmar"));
        QCOMPARE(contratos(*w), (QList<int>{30, 16, 11}));

        // editing keeps the position; a membership contract opens read-only
        vaiPara(*w, 11);
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewContrato&>(d);
            [&] {
                QCOMPARE(e.CdContrato, 11);
                QVERIFY(!e.SomenteLeitura);
            }();
            return 0;
        });
        emit w->tvContrato->recordDoubleClicked();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(), 11);
        escolhe(*w, 60);
        f.modais.expect([&](QDialog& d) {
            auto& e = dynamic_cast<TfrmCadContratoNewContrato&>(d);
            [&] {
                QCOMPARE(e.CdContrato, 20);
                // Contract 20 adheres to another contract, and that is what makes it read-only;
                // 11, to which it adheres, can still be edited.
                QVERIFY(e.SomenteLeitura);
            }();
            return 0;
        });
        emit w->tvContrato->recordDoubleClicked();
        // One new contract and two double clicks make three dialogs, so no editor opened beyond
        // the scripted ones.
        QCOMPARE(f.modais.ran().size(), 3);
        QVERIFY(f.modais.unexpected().isEmpty());
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    void deleteRefusals() {
        Fixture f;
        auto w = f.abre(101);
        // The list already shows 11 as invoiced, so the refusal comes at once and the question is
        // not asked.
        vaiPara(*w, 11);  // invoiced
        f.caixas.answer(MsgButton::Ok, kFaturado);
        w->btnExcluirContrato->click();
        QCOMPARE(f.caixas.texts(), QStringList{kFaturado});
        QCOMPARE(f.caixas.shown().last().caption, QStringLiteral("Atenção"));
        // the operator answers No
        vaiPara(*w, 16);
        f.caixas.answer(MsgButton::No,
                        QStringLiteral("Deseja realmente excluir o contrato \"16\""));
        w->btnExcluirContrato->click();
        // The default button is No, so pressing Enter by habit does not remove a contract.
        QCOMPARE(f.caixas.shown().last().defaultButton, MsgButton::No);
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCONTRATO = 16")),
                 1);
        // a customer without contracts
        escolhe(*w, 130);
        f.caixas.answer(MsgButton::Ok);
        w->btnExcluirContrato->click();
        QCOMPARE(f.caixas.texts().last(),
                 QStringLiteral("Nenhum contrato foi selecionado para a exclusão."));
        QVERIFY2(f.caixas.unexpected().isEmpty(),
                 qPrintable(f.caixas.unexpected().join(QLatin1Char('|'))));
    }

    void deleteRemovesTheContractAndItsRows() {
        Fixture f;
        const QString anexo = f.base.folder() + QStringLiteral("/contrato16.pdf");
        {
            // The block ends the QFile's life, which closes the file with its content written
            // before the window uses it.
            QFile arquivo(anexo);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write("pdf");
        }
        // Item 161 belongs to contract 16 and item 111 to 11. The rows of 111 are there to show
        // that the removal is limited to one contract, something a table emptied by mistake could
        // not pass.
        f.base.exec(
            QStringLiteral(
                "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
                "FLFATURADO) VALUES (161, 16, 1, 0), (111, 11, 1, 1);"
                "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
                "FLFATURADO) VALUES (161, 2, 0), (111, 2, 0);"
                "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, CDCONTRATO, FLFATURADO) VALUES "
                "(161, 16, 0);"
                "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) "
                "VALUES (161, 3);"
                "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, "
                "FLFATURADO) VALUES (1, 101, 16, 1, 0);"
                "INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DSDESCRICAO, CAMINHOARQUIVO) VALUES "
                "(16, 'contrato', :anexo);"
                "INSERT INTO FATITEMCONTRATOOBSERVACOES (CDCONTRATO, DSOBS) VALUES (16, 'nota');"
                "INSERT INTO FATCONTRATOSUSPENSO (CDCONTRATO) VALUES (16)"),
            {{QStringLiteral("anexo"), anexo}});
        auto w = f.abre(101);
        vaiPara(*w, 16);
        f.caixas.answer(MsgButton::Yes,
                        QStringLiteral("Deseja realmente excluir o contrato \"16\""));
        w->btnExcluirContrato->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(contratos(*w), (QList<int>{11}));
        // These tables carry the contract number themselves; the package and percentual rows were
        // inserted with an item number only, so they are counted separately.
        for (const char* tabela :
             {"FATCONTRATO", "FATITEMCONTRATO", "FATCONTRATOVEICULO", "FATCONTRATOANEXO",
              "FATITEMCONTRATOOBSERVACOES", "FATCONTRATOSUSPENSO", "FATITEMCONTRATOGRADE"})
            QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDCONTRATO = 16")
                                 .arg(QLatin1String(tabela))),
                     0);
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE WHERE "
                                        "CDITEMCONTRATO = 161")),
                 0);
        // The only row inserted here belonged to item 161, so the whole table must be empty.
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATOPERCENTUAL")), 0);
        // another contract's rows stay, and so does the attachment file
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATOPACOTE")), 1);
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATITEMCONTRATO")), 1);
        QVERIFY(QFile::exists(anexo));
    }

    // The procedure refuses while anything of the contract is invoiced or a membership contract
    // adheres to it, and then changes nothing.
    void removalRefused_data() {
        // Each row changes a single thing on a contract that could otherwise be removed, so every
        // check of the procedure is tested on its own.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("contract") << "UPDATE FATCONTRATO SET FLFATURADO = 1 WHERE CDCONTRATO = 16"
                                  << kFaturado;
        QTest::newRow("item") << "UPDATE FATITEMCONTRATO SET FLFATURADO = 1" << kFaturado;
        QTest::newRow("package item")
            << "UPDATE FATITEMCONTRATOPACOTE SET FLFATURADO = 1" << kFaturado;
        QTest::newRow("band") << "UPDATE FATITEMCONTRATOGRADE SET FLFATURADO = 1" << kFaturado;
        QTest::newRow("vehicle") << "UPDATE FATCONTRATOVEICULO SET FLFATURADO = 1" << kFaturado;
        QTest::newRow("membership")
            << "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDCONTRATOADESAO) VALUES "
               "(21, 60, 1, 16)"
            << "O contrato possui contratos de adesão de transportadores e não pode ser excluído.";
    }
    void removalRefused() {
        QFETCH(QString, preparo);
        QFETCH(QString, mensagem);
        Fixture f;
        // The starting state is uninvoiced throughout, with one row in each table. That is why the
        // statements in preparo can do without a WHERE and why the counts at the end are 1.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "FLFATURADO) VALUES (161, 16, 1, 0);"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, FLFATURADO) "
            "VALUES (161, 2, 0);"
            "INSERT INTO FATITEMCONTRATOGRADE (CDITEMCONTRATO, FLFATURADO) VALUES (161, 0);"
            "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, "
            "FLFATURADO) VALUES (1, 101, 16, 1, 0)"));
        f.base.exec(preparo);
        // The procedure is called without the window, whose own check would stop an invoiced
        // contract earlier. Reaching QFAIL means that no error was raised.
        try {
            f.base.exec(QStringLiteral("EXEC FATspContratoCancelar 16, 7"));
            QFAIL("the removal was not refused");
        } catch (const db::EngineError& e) {
            QCOMPARE(e.message(), mensagem);
        }
        // A procedure that deleted first and checked afterwards would leave fewer rows here.
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCONTRATO = 16")),
                 1);
        for (const char* tabela : {"FATITEMCONTRATO", "FATITEMCONTRATOPACOTE",
                                   "FATITEMCONTRATOGRADE", "FATCONTRATOVEICULO"})
            QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))),
                     1);
    }

    // Another workstation invoices the contract after the list was read.
    void deleteRacingAnInvoice() {
        Fixture f;
        auto w = f.abre(101);
        vaiPara(*w, 16);
        test::SecondWorkstation outra(f.base);
        // The window still holds 16 as not invoiced, so it asks its question, and only the
        // procedure can notice the change.
        outra.exec(
            QStringLiteral("UPDATE FATCONTRATO SET FLFATURADO = 1, DSOBSCONTRATO = "
                           "'faturado' WHERE CDCONTRATO = 16"));
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok);
        w->btnExcluirContrato->click();
        QCOMPARE(f.caixas.shown().size(), 2);
        QCOMPARE(f.caixas.shown().last().icon, ui::MsgIcon::Error);
        // The error box may add its own words around the database's message, so it is searched for
        // the text and not compared whole.
        QVERIFY2(f.caixas.texts().last().contains(kFaturado), qPrintable(f.caixas.texts().last()));
        QCOMPARE(f.conta(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO WHERE CDCONTRATO = 16")),
                 1);
        // the list was read again: the contract now shows invoiced
        QVERIFY(w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {16}));
        // Reading the list again after a failed removal matters: the next attempt is then refused
        // at once, without the question.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("FLFATURADO")).asInteger(), 1);
    }

    void searchByNumber_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("cliente");
        QTest::newRow("not a number") << "abc"
                                      << "Contrato inválido!" << 0;
        QTest::newRow("zero") << "0"
                              << "Contrato inválido!" << 0;
        QTest::newRow("negative") << "-5"
                                  << "Contrato inválido!" << 0;
        // A well-formed number that does not exist has its own message, different from that for
        // zero, negative or non-numeric input.
        QTest::newRow("unknown") << "999"
                                 << "Contrato não encontrato!" << 0;
        // Blanks are accepted around the number. Contract 20 belongs to customer 60 while the
        // window shows 101, so finding it has to change the customer as well.
        QTest::newRow("found") << " 20 " << QString() << 60;
    }
    void searchByNumber() {
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(int, cliente);
        Fixture f;
        auto w = f.abre(101);
        bool fechou = false;
        f.modais.expect([&](QDialog& d) {
            auto& p = dynamic_cast<TfrmCadContratoNewProcurar&>(d);
            p.edtContrato->setText(texto);
            QTest::keyClick(p.edtContrato, Qt::Key_Return);
            // Read inside the handler, because the dialog should close by itself on success and
            // stay open after an error so that the number can be corrected.
            fechou = p.isClosed();
            return 0;
        });
        if (!mensagem.isEmpty())
            f.caixas.answer(MsgButton::Ok, mensagem);
        w->btPesquisarContrato->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        // Counts the answers left over; an error message that never appeared would leave its
        // answer waiting.
        QCOMPARE(f.caixas.pending(), 0);
        QCOMPARE(fechou, cliente > 0);
        // A failed search leaves the window on customer 101 with its list untouched.
        QCOMPARE(w->CdCliente, cliente > 0 ? cliente : 101);
        QCOMPARE(contratos(*w), (cliente > 0 ? QList<int>{20} : QList<int>{16, 11}));
        if (cliente > 0)
            QCOMPARE(w->edtCliente->currentText(),
                     QStringLiteral("TRANSVIA CARGAS LTDA - 60111222000160"));
    }

    void customerSearch_data() {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("clientes");
        // The text may be anywhere in the code, so "12" finds 112 and 1203. The order is by name,
        // CEREAIS before DISTRIBUIDORA.
        QTest::newRow("code anywhere") << "rbCodigo"
                                       << "12" << QList<int>{112, 1203};
        // Blanks count as no text, and the result is the six customers by name. Entry 150 is
        // missing because it has no CLIENTE row.
        QTest::newRow("empty text: every customer")
            << "rbNome"
            << "  " << QList<int>{101, 140, 112, 1203, 130, 60};
        // As a wildcard "%" would return all six; taken literally it is found only in "PAPELARIA
        // 100% PAPEL".
        QTest::newRow("percent is a plain character") << "rbNome"
                                                      << "%" << QList<int>{130};
        // As a wildcard the underscore would match names with a character after an A, such as
        // ALIMENTOS; no name contains "A_" itself.
        QTest::newRow("underscore too") << "rbNome"
                                        << "A_" << QList<int>{};
        QTest::newRow("name, any case") << "rbNome"
                                        << "norte" << QList<int>{112};
        QTest::newRow("CNPJ") << "rbCNPJ"
                              << "4440001" << QList<int>{101};
    }
    void customerSearch() {
        QFETCH(QString, opcao);
        QFETCH(QString, texto);
        QFETCH(QList<int>, clientes);
        Fixture f;
        std::unique_ptr<TfrmFATPesquisaCliente> p(
            forms::Forms::create<TfrmFATPesquisaCliente>(nullptr));
        p->show();
        QCOMPARE(p->CdClienteSelecionado, -1);
        // The dialog lists all the customers before anything is typed.
        QCOMPARE(p->qryClientes->recordCount(), 6);
        // The option and the incremental box are set before the text, since the search runs as
        // soon as the text changes and uses what is chosen at that moment.
        p->findChild<QRadioButton*>(opcao)->click();
        p->ckIncremental->setChecked(true);
        p->edtPesquisa->setText(texto);  // incremental: every change searches
        QList<int> achados;
        for (int i = 0; i < p->qryClientes->rowCount(); ++i)
            achados << p->qryClientes->valueAt(i, 0).toInt();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join(QLatin1Char('|'))));
        QCOMPARE(achados, clientes);
    }

    // The customer search as it opens: searching by name, the code, name and CNPJ of each.
    void customerSearchOpens() {
        Fixture f;
        std::unique_ptr<TfrmFATPesquisaCliente> p(
            forms::Forms::create<TfrmFATPesquisaCliente>(nullptr));
        p->show();
        QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa cliente"));
        auto* opcoes = qobject_cast<QGroupBox*>(p->rbNome->parentWidget());
        QVERIFY(opcoes);
        QCOMPARE(opcoes->title(), QStringLiteral("Pesquisar o cliente por:"));
        QVERIFY(p->rbNome->isChecked());
        QVERIFY(!p->ckIncremental->isChecked());
        QStringList titulos;
        for (int c = 0; c < p->grdClientes->model()->columnCount(); ++c)
            titulos << p->grdClientes->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Código", "Nome", "CNPJ"}));
        // a name typed at once is found by name
        p->edtPesquisa->setText(QStringLiteral("norte"));
        // The incremental box starts unchecked, so the text alone does not search and the button
        // is needed.
        p->btnPesquisar->click();
        QCOMPARE(p->qryClientes->recordCount(), 1);
        QCOMPARE(p->qryClientes->valueAt(0, 0).toInt(), 112);
    }

    // The text field has the focus when the search shows, and gets it back after the option
    // or the incremental box is clicked.
    void customerSearchFocus_data() {
        QTest::addColumn<QString>("clicado");
        QTest::newRow("Código") << "rbCodigo";
        QTest::newRow("CNPJ") << "rbCNPJ";
        // Nome is already selected when the dialog opens, so this click changes no state and sends
        // clicked but not toggled. The focus has to come back all the same.
        QTest::newRow("Nome") << "rbNome";
        QTest::newRow("Pesquisa incremental") << "ckIncremental";
    }
    void customerSearchFocus() {
        QFETCH(QString, clicado);
        Fixture f;
        std::unique_ptr<TfrmFATPesquisaCliente> p(
            forms::Forms::create<TfrmFATPesquisaCliente>(nullptr));
        p->show();
        // focusWidget gives the child that holds the focus within its window, whether or not the
        // window is active, so the check does not depend on a window manager as hasFocus would.
        QCOMPARE(p->focusWidget(), p->edtPesquisa);
        // The focus is moved away first; otherwise the field would still have it from the opening,
        // and the last check would pass without the click doing anything.
        p->grdClientes->setFocus();
        QCOMPARE(p->focusWidget(), p->grdClientes);
        p->findChild<QAbstractButton*>(clicado)->click();
        QCOMPARE(p->focusWidget(), p->edtPesquisa);
    }

    // The number field has the focus when the search by number shows.
    void searchByNumberFocus() {
        Fixture f;
        std::unique_ptr<TfrmCadContratoNewProcurar> p(
            forms::Forms::create<TfrmCadContratoNewProcurar>(nullptr));
        p->show();
        QCOMPARE(p->focusWidget(), p->edtContrato);
    }

    void customerSearchHandsTheCodeBack() {
        Fixture f;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("KDV-Faturamento"));
        auto w = f.abre(101);
        // closed without a choice: the window stays as it was
        f.modais.expect([](QDialog& d) {
            // The dialog's selected code is still the initial -1 when it closes this way, and the
            // window must not take that for a customer.
            dynamic_cast<TfrmFATPesquisaCliente&>(d).closeForm();
            return 0;
        });
        w->btnPesquisaCliente->click();
        QCOMPARE(w->CdCliente, 101);
        QCOMPARE(contratos(*w), (QList<int>{16, 11}));
        // a double click on a row chooses it
        f.modais.expect([](QDialog& d) {
            auto& p = dynamic_cast<TfrmFATPesquisaCliente&>(d);
            // The dialog opens on the search by name, so the option has to be changed. Among the
            // codes only 60 contains "60", which makes it the row that the double click chooses.
            p.rbCodigo->click();
            p.edtPesquisa->setText(QStringLiteral("60"));
            p.btnPesquisar->click();
            emit p.grdClientes->recordDoubleClicked();
            return 0;
        });
        w->btnPesquisaCliente->click();
        QCOMPARE(w->CdCliente, 60);
        QCOMPARE(contratos(*w), (QList<int>{20}));
        QVERIFY(w->edtCliente->isEnabled());
    }

    void customerFlagsWrittenAtOnce() {
        Fixture f;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("KDV-Faturamento"));
        auto w = f.abre(101);
        // Reads both columns from the database each time, so that the checks see what was written
        // and not the state of the boxes. The customer must exist, as first() needs a row.
        const auto flags = [&](int cliente) {
            const QList<QVariantList> r = f.base.rows(
                QStringLiteral("SELECT FLBLOQUEARSERVICOS, FLNAOPERMITEPESQEXPRESSA FROM CLIENTE "
                               "WHERE CDCLI = :c"),
                {{QStringLiteral("c"), cliente}});
            return QList<int>{r.first().at(0).toInt(), r.first().at(1).toInt()};
        };
        // Customer 101 starts at 0 and 1. The first click gives 1 and 1, the second 1 and 0, so
        // each box has to write its own column and leave the other alone.
        w->dbchkBloqueioServicos->click();
        QCOMPARE(flags(101), (QList<int>{1, 1}));
        w->dbchkBloqueioPesquisaExpressa->click();
        QCOMPARE(flags(101), (QList<int>{1, 0}));
        QCOMPARE(flags(60), (QList<int>{0, 0}));
        // another customer shows its own values, writing nothing; back again, the lookup kept ours
        escolhe(*w, 60);
        QVERIFY(!w->dbchkBloqueioServicos->isChecked());
        // Filling the boxes for another customer must not count as a click, or 101's values would
        // be written into 60.
        QCOMPARE(flags(60), (QList<int>{0, 0}));
        escolhe(*w, 101);
        QVERIFY(w->dbchkBloqueioServicos->isChecked());
        QVERIFY(!w->dbchkBloqueioPesquisaExpressa->isChecked());
        QVERIFY(f.caixas.shown().isEmpty());
    }

    void keys() {
        Fixture f;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("KDV-Faturamento"));
        auto w = f.abre(101);
        w->show();
        // The window is shown here, unlike in the tests that work on it unseen, as this one tests
        // keys, focus and closing.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // F5 reads the list again
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO) VALUES (31, 101, 1)"));
        QTest::keyClick(w->tvContrato, Qt::Key_F5);
        QCOMPARE(contratos(*w), (QList<int>{31, 16, 11}));
        // F6 focuses the customer lookup
        w->tvContrato->setFocus();
        QTest::keyClick(w->tvContrato, Qt::Key_F6);
        QCOMPARE(w->focusWidget(), w->edtCliente);
        // the frame's close asks nothing and does nothing; F12 closes
        w->close();
        // Lets queued events run, so that a close carried out later than the call would be noticed
        // by the next check.
        QCoreApplication::processEvents();
        QVERIFY(!w->isClosed());
        QTest::keyClick(w->edtCliente, Qt::Key_F12);
        QVERIFY(w->isClosed());
    }
    // The contract dialogs are plain windows: no status bar with the base's operator and
    // version panels.
    void dialogsArePlainWindows_data() {
        // The class name serves both as the row's label and as the name looked up in the registry,
        // so a failure names its dialog.
        QTest::addColumn<QString>("classe");
        for (const char* c :
             {"TfrmCadContratoNewContrato", "TfrmCadContratoNewProcurar", "TfrmFATPesquisaCliente",
              "TfrmCadContratoNewServico", "TfrmCadContratoNewPacoteServico",
              "TfrmCadContratoNewGrade", "TfrmCadContratoNewPacote", "TfrmCadItemPercentual",
              "TfrmCadContratoNewPercentualVinculacao", "TfrmCadContratoNewAnexos",
              "TfrmFatContratoAnexosIncluir", "TfrmCadContratoNewObservacoes",
              "TfrmCadContratoNewObservacoesNew", "TfrmInclusaoFluxo", "TfrmCadContratoNewValidade",
              "TfrmCadContratoNewVeiculos", "TfrmCadContratoNewCancelar",
              "TfrmTransportadorPagadorDoEmbarcador", "TfrmCliPagadorTransp"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void dialogsArePlainWindows() {
        QFETCH(QString, classe);
        Fixture f;
        // Has to run before the first create, which finds a dialog by the name under which it was
        // registered.
        contracts::registraJanelas();
        std::unique_ptr<forms::Form> d(forms::WindowRegistry::create(classe, nullptr));
        QVERIFY(d);
        d->show();
        // A child counts as visible only when its window is shown, so without showing the dialog
        // the loop below would pass even with a status bar present.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        for (const QStatusBar* s : d->findChildren<QStatusBar*>())
            QVERIFY(!s->isVisible());
    }
};

// Starts a full widget application before the tests, which the windows need. The moc output
// included after it belongs to the class declared in this .cpp file.
QTEST_MAIN(TestJanela)
#include "tst_janela.moc"
