// The managed-vehicle tabs of the contracts window and the vehicles dialog, offscreen on the
// embedded engine with scripted boxes and dialogs, a manual clock at 10/03/2025 10:00 and rights
// read from the database.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "contracts/AbaServicosContrato.h"
#include "contracts/AbaVeiculos.h"
#include "contracts/EditorContrato.h"
#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/uCadContratoNewVeiculos.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/Varreduras.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using contracts::AbaVeiculos;
using ui::MsgButton;
using Veiculo = TfrmCadContratoNewVeiculos::Veiculo;

namespace kdv::contracts {
// Declared by hand instead of through a header, so this signature has to stay the same as the
// definition's or the test no longer links.
void registraJanelas();
}

namespace {

// Has to match the CDOP that the fixture inserts into OP: it is stored as CODUSR, its group 5
// receives the rights, and the save tests expect it back in CDOPINCL and CDOPALTER.
constexpr int kOperador = 7;

// Expected at two moments: when a plate is added over a stored period, and again at the save,
// where a row stored in the meantime or one ending in the same month is found.
const QString kJaNoPeriodo =
    QStringLiteral("A placa digitada já está incluída no contrato neste período!");
// Used both for adding a plate and for altering a start. The two paths differ in when they apply
// the rule, see alterStartBeforeTheLastInvoice.
const QString kVigenciaFatura =
    QStringLiteral("A data de vigência não pode ser menor que a data final da última fatura.");
// Deleting gives this text either straight away, when the list already shows the vehicle as
// invoiced, or after the Yes, when only the database knows it.
const QString kFaturado = QStringLiteral("Este veículo já foi faturado e não pode ser excluido!");

// Takes day, month, year as the dates are written on screen, the reverse of QDate's order: dt(10,
// 3, 2025, 10) is 10 March 2025 at 10:00. The time left out means midnight, which is how the
// periods of the vehicles are stored.
QDateTime dt(int d, int m, int a, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(a, m, d), QTime(h, mi, s));
}

// rights_data ties 090008009, 010, 011 and 013 to a button each. 090008012 is not in that table;
// saveNeedsItsRight only shows that 090008009 alone leaves the save button disabled.
QStringList todosOsDireitos() {
    return {QStringLiteral("090008009"), QStringLiteral("090008010"), QStringLiteral("090008011"),
            QStringLiteral("090008012"), QStringLiteral("090008013")};
}

// Customer 101 with contract 40 (active, "MONITORAMENTO", 2025), 41 (active, only an escort
// service), 42 (suspended) and 43 (active, its monitored service inactive), the items of 42 and
// 43 of 2024. Services: 10 monitored, 20 tracked, 30 ZUP (each billed per vehicle), 31 ZUP not
// per vehicle, 45 a package, 50 escort.
// Vehicles 1 ABC1234 (monitored now), 2 DEF5678, 3 GHI9012, 4 BRA2E19, 5 JKL3456. Stored ZUP
// periods of 101: ABC1234 March to December, DEF5678 from 10/03 (invoiced), GHI9012 January and
// May 2001, BRA2E19 June 2099 and December 1999; tracked: JKL3456 from March.
struct Fixture {
    // First member, so it is built before the scripted boxes, dialogs and clock and destroyed
    // after them. Tests declare the fixture ahead of their window or dialog for the same reason:
    // locals die in reverse order, and the forms go while the database still exists.
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modais;
    // Time stands still unless a test calls advance, which takes milliseconds: 60'000 moves 10:00
    // to 10:01. March 2025 is therefore the month the tabs start with, and 10/03/2025 the start
    // the dialog proposes.
    base::ManualClock relogio{dt(10, 3, 2025, 10)};

    // An empty list gives an operator without rights. The rights are rows in the database, so they
    // must be in place before a window is opened or dialogo() loads them.
    explicit Fixture(const QStringList& direitos = todosOsDireitos()) {
        base.addBeside(db::DatabaseKind::Domains, QStringLiteral("Tarvello.db"));
        // Contract 40 gets no item here, which lets each test decide which services it holds. The
        // vehicle rows carry fixed keys 1001 to 1007 because the tests address them by key, and
        // that needs IDENTITY_INSERT; it is switched off again so that later inserts number
        // themselves, the first one getting 1008. Adding a row here changes the count of 7 that
        // several tests compare with. In MONITORACAO only ABC1234 has flSituacao 1, which is why
        // DEF5678 lists as not monitored.
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES "
            "(101, '22333444000181', 'ALIMENTOS BOA MESA S.A.');"
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1);"
            "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 5, 'ANA OPERADORA');"
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('CDTPCONTRATO', 1, "
            "'MONITORAMENTO');"
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLATIVO, FLTIPOSERVICO, FLPERMITECONTRATOVEICULO, FLPACOTE) VALUES "
            "(10, 'MONITORADO', 1, 1, 1, 0), (20, 'RASTREADO', 1, 2, 1, 0), "
            "(30, 'ZUP', 1, 3, 1, 0), (31, 'ZUP AVULSO', 1, 3, 0, 0), "
            "(32, 'MONITORADO INATIVO', 0, 1, 1, 0), (45, 'PACOTE', 1, NULL, 0, 1), "
            "(50, 'ESCOLTA', 1, NULL, 0, 0);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, DTINICONTRATO, "
            "DTFIMCONTRATO, FLFATURADO) VALUES "
            "(40, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 0), "
            "(41, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 0), "
            "(42, 101, 2, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 0), "
            "(43, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 0);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO) VALUES "
            "(411, 41, 50, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000'), "
            "(421, 42, 10, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000'), "
            "(431, 43, 32, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000');"
            "INSERT INTO VEICULO (cdVeic, nrPlaca) VALUES (1, 'ABC1234'), (2, 'DEF5678'), "
            "(3, 'GHI9012'), (4, 'BRA2E19'), (5, 'JKL3456');"
            "INSERT INTO MONITORACAO (cdMonit, nrPlacaVeic, flSituacao) VALUES "
            "(900, 'ABC1234', 1), (901, 'DEF5678', 2);"
            "SET IDENTITY_INSERT FATCONTRATOVEICULO ON;"
            "INSERT INTO FATCONTRATOVEICULO (CDCONTRATOVEIC, CDVEIC, CDCLI, CDCONTRATO, "
            "FLTIPOSERVICO, DTINI, DTFIM, FLFATURADO, DTINCL, CDOPINCL) VALUES "
            "(1001, 1, 101, 40, 3, '2025-03-01 00:00:00.000', '2025-12-31 00:00:00.000', 0, "
            "'2025-02-20 08:00:00.000', 7), "
            "(1002, 2, 101, 40, 3, '2025-03-10 00:00:00.000', '2025-12-31 00:00:00.000', 1, "
            "'2025-02-20 08:00:00.000', 7), "
            "(1003, 3, 101, 40, 3, '2025-01-01 00:00:00.000', '2025-01-31 00:00:00.000', 0, "
            "NULL, NULL), "
            "(1004, 3, 101, 40, 3, '2001-05-01 00:00:00.000', '2001-05-31 00:00:00.000', 0, "
            "NULL, NULL), "
            "(1005, 4, 101, 40, 3, '2099-06-01 00:00:00.000', '2099-06-30 00:00:00.000', 0, "
            "NULL, NULL), "
            "(1006, 4, 101, 40, 3, '1999-12-01 00:00:00.000', '1999-12-31 00:00:00.000', 0, "
            "NULL, NULL), "
            "(1007, 5, 101, 40, 2, '2025-03-01 00:00:00.000', '2025-12-31 00:00:00.000', 0, "
            "NULL, NULL);"
            "SET IDENTITY_INSERT FATCONTRATOVEICULO OFF"));
        // Granted to group 5, the CDGRUPO of operator 7 in the OP row above, not to the operator
        // directly.
        for (const QString& d : direitos)
            base.exec(QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (5, :c)"),
                      {{QStringLiteral("c"), d}});
        // The parameters are reached through a free function and outlive the fixture, hence the
        // clearing in the destructor.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvid"));
    }
    ~Fixture() {
        // Neither list belongs to the fixture. Left filled, the operator and rights of one test
        // would reach the next; rights() builds a fixture with a right and then one without it,
        // and would see the first one's right in the second.
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // Items of contract 40: (key, service, first day, last day, payer source).
    void item(int chave, int servico, const QDateTime& inicio, const QDateTime& fim,
              int fonte = 1) {
        // The contract is fixed at 40 in the SQL. Keys 411, 421 and 431 already belong to the
        // items of the other contracts, so the tests number theirs from 401. A payer source of 2
        // is what brings up the carrier invoice tab; the default 1 does not.
        base.exec(
            QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, "
                           "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, CDFONTEPAGADORA) VALUES "
                           "(:k, 40, :s, :i, :f, :p)"),
            {{QStringLiteral("k"), chave},
             {QStringLiteral("s"), servico},
             {QStringLiteral("i"), inicio},
             {QStringLiteral("f"), fim},
             {QStringLiteral("p"), fonte}});
    }
    // The three vehicle services running all year.
    void itensDosTresTipos() {
        // Services 10, 20 and 30 have FLTIPOSERVICO 1, 2 and 3, so these items bring up the
        // monitored, tracked and ZUP tabs and also make contract 40 one of those the dialog
        // offers.
        item(401, 10, dt(1, 1, 2025), dt(31, 12, 2025, 23, 59, 59));
        item(402, 20, dt(1, 1, 2025), dt(31, 12, 2025, 23, 59, 59));
        item(403, 30, dt(1, 1, 2025), dt(31, 12, 2025, 23, 59, 59));
    }

    // A stored vehicle handed to the dialog as an 'A' row.
    struct Alteracao {
        // Converted with fromLatin1, so plain literals do. The tests give the plate stored for
        // cdVeic; nothing here checks that the two agree.
        const char* placa;
        int cdVeic;
        QDateTime inicio;
        // CDCONTRATOVEIC of the stored row that the save will update. Tests that press the save
        // button need this row to exist in the database.
        int chave;
        // FLFATURADO as the list read it: 1 makes the dialog keep the start of the row. It may be
        // out of date by the time of the save, which alterStartKeepsInvoicedRows relies on.
        int faturado;
    };
    // The dialog shown for contract 40 with the 'A' rows given (each ending 31/12/2025) and the
    // contract chosen.
    std::unique_ptr<TfrmCadContratoNewVeiculos> dialogoNoContrato(
        const QList<Alteracao>& alteracoes = {}) {
        // The rows are handed over before Inicializa, so the dialog is initialised with its
        // working list already filled; with no rows it comes up for inclusion instead.
        auto d = dialogo();
        for (const Alteracao& a : alteracoes)
            d->IncluiAlteracao(QString::fromLatin1(a.placa), a.cdVeic, a.inicio, dt(31, 12, 2025),
                               a.chave, a.faturado);
        d->Inicializa();
        // Inicializa leaves no contract selected, so it is chosen afterwards by the key held as
        // item data. If contract 40 is not offered, findData returns -1 and the choice silently
        // stays empty, so use this with ComItens or another active service billed per vehicle.
        d->cmbContratos->setCurrentIndex(d->cmbContratos->findData(40));
        return d;
    }

    // The customer has to be set before Inicializa, which lists that customer's contracts. The
    // cursor then goes to contract 40, whose items and vehicles the tabs show. qFatal ends the run
    // because QVERIFY cannot be used in a function that returns a value.
    std::unique_ptr<TfrmCadContratoNew> abre() {
        std::unique_ptr<TfrmCadContratoNew> w(forms::Forms::create<TfrmCadContratoNew>(nullptr));
        w->CdCliente = 101;
        w->Inicializa();
        if (!w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {40}))
            qFatal("contract 40 not listed");
        return w;
    }

    // A vehicles dialog as the window makes it for contract 40 and a type.
    std::unique_ptr<TfrmCadContratoNewVeiculos> dialogo(int tipo = 3) {
        // Handed back before Inicializa, so a caller can still add 'A' rows; each caller has to
        // run Inicializa itself. Type 3 is ZUP, the type of the stored rows 1001 to 1006.
        std::unique_ptr<TfrmCadContratoNewVeiculos> d(
            forms::Forms::create<TfrmCadContratoNewVeiculos>(nullptr));
        d->CdCliente = 101;
        d->FlTipoServico = tipo;
        d->DtFimContrato = dt(31, 12, 2025, 23, 59, 59);
        // No contracts window is open in these tests, so the rights are loaded here, ahead of
        // Inicializa. Without this the save button would not reflect the rights of the fixture.
        CarregaDireitosAcesso(CodigoUsuario(), QString());
        return d;
    }

    // The condition is pasted as it stands after WHERE, so it must be complete SQL. The default
    // counts the whole table, 7 rows in an untouched fixture.
    int contaVeiculos(const QString& onde = QStringLiteral("1 = 1")) const {
        return base.value(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATOVEICULO WHERE ") + onde)
            .toInt();
    }
};

// Asks for the tab's own flag, which works although the window is never shown. A page that is not
// in the tab widget has index -1 and reads as hidden.
bool visivel(TfrmCadContratoNew& w, QWidget* aba) {
    return w.pgcPrincipal->isTabVisible(w.pgcPrincipal->indexOf(aba));
}

// The plates the shared list shows, in order.
QStringList placas(TfrmCadContratoNew& w) {
    // Goes through the rows by number, without first() or next(), as the tests place the cursor
    // themselves for the commands on the current row. A closed data set gives the same empty list
    // as one without rows.
    QStringList r;
    data::DataSet* q = w.abaVeiculos->qryVeiculosGerenciados;
    if (!q->isActive())
        return r;
    const int campo = q->fieldByName(QStringLiteral("NRPLACA")).index();
    for (int i = 0; i < q->rowCount(); ++i)
        r << q->valueAt(i, campo).toString();
    return r;
}

// Same name for the dialog's working list. The order is kept, since the tests check that the
// newest row comes first.
QStringList placas(const QList<Veiculo>& lista) {
    QStringList r;
    for (const Veiculo& v : lista)
        r << v.nrPlaca;
    return r;
}

// setText puts the plate in without key events and Return then submits it, which validates the
// plate and adds it to the list. Tests about the typing itself use keyClicks, and those about the
// add button click it instead.
void digitaPlaca(TfrmCadContratoNewVeiculos& d, const QString& placa) {
    d.edtPlaca->setText(placa);
    QTest::keyClick(d.edtPlaca, Qt::Key_Return);
}

// With the three vehicle services in contract 40 all year.
struct ComItens : Fixture {
    // The Fixture base is complete by the time this body runs, so the tables are there for the
    // items. The operator has the five rights.
    ComItens() { itensDosTresTipos(); }
};

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table whose rows
// the slot of the same name runs through. Each test builds its own fixture and so its own
// database. Boxes and dialogs are scripted ahead: the answer or expectation is queued first, then
// the click that needs it is made, and an empty unexpected() afterwards shows that nothing else
// came up, while pending() at 0 shows that the queued answers were used.
class TestVeiculos : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots. openedByClassName creates the dialog by its
    // class name and depends on this having run.
    void initTestCase() { contracts::registraJanelas(); }

    // --- tab flags ---------------------------------------------------------------------------

    void tabFlags_data() {
        // "caso" picks the branch of tabFlags that prepares the items. A name without a branch
        // adds none and raises no error, so a new row here needs its branch there. In "abas" a
        // missing letter counts too: that tab must be hidden.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QString>("abas");  // M monitored, R tracked, Z ZUP, T carrier invoice
        // An escort item is added as well. Its service has no FLTIPOSERVICO, so it brings up no
        // tab of its own.
        QTest::newRow("only a tracked service") << "rastreado" << false << "R";
        // The package service has no type either; the tab comes from service 30 listed inside the
        // package.
        QTest::newRow("ZUP inside a package") << "pacote" << false << "Z";
        // Service 31 has type 3 like service 30 and differs in FLPERMITECONTRATOVEICULO 0, which
        // alone keeps the ZUP tab hidden.
        QTest::newRow("ZUP service not billed per vehicle") << "avulso" << false << "";
        // The item runs through February while the clock stands in March, so the month's view
        // finds nothing.
        QTest::newRow("another month's item") << "fevereiro" << false << "";
        QTest::newRow("another month's item, every item") << "fevereiro" << true << "M";
        QTest::newRow("paid by the carrier") << "transportador" << false << "T";
        // every item: 01/01/1900 to 31/12/2100, each end at its limit and a step beyond, with
        // a tracked service (the 2024 items of 42 and 43 show the monitored tab then)
        QTest::newRow("ending as every item's period starts") << "ate1900" << true << "MR";
        // The item ends on 31/12/1899 at 23:59:59, one second short of 01/01/1900 00:00, so R is
        // missing. M remains because of the other contracts' items, which proves the wider view
        // was really on.
        QTest::newRow("ending a second before it") << "ate1899" << true << "M";
        // The item starts on 31/12/2100 at 00:00 and runs into 2101; touching the last day is
        // enough.
        QTest::newRow("starting on its last day") << "desde2100" << true << "MR";
        // One day later, on 01/01/2101, the tracked item lies wholly outside and only M is left.
        QTest::newRow("starting the day after it") << "desde2101" << true << "M";
    }
    void tabFlags() {
        QFETCH(QString, caso);
        QFETCH(bool, todos);
        QFETCH(QString, abas);
        // Fixture rather than ComItens: with the three yearly items in place the M, R and Z tabs
        // would show whatever the case.
        Fixture f;
        const QDateTime ano = dt(1, 1, 2025), fimAno = dt(31, 12, 2025, 23, 59, 59);
        if (caso == QLatin1String("rastreado")) {
            f.item(401, 20, ano, fimAno);
            f.item(402, 50, ano, fimAno);
        } else if (caso == QLatin1String("pacote")) {
            // Item 401 is the package itself; the rows below list its contents under the same item
            // key, service 50 without a type and service 30 with type 3.
            f.item(401, 45, ano, fimAno);
            f.base.exec(QStringLiteral(
                "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO) VALUES "
                "(401, 50), (401, 30)"));
        } else if (caso == QLatin1String("avulso")) {
            f.item(401, 31, ano, fimAno);
        } else if (caso == QLatin1String("fevereiro")) {
            f.item(401, 10, dt(1, 2, 2025), dt(28, 2, 2025, 23, 59, 59));
        } else if (caso == QLatin1String("transportador")) {
            // Payer source 2 on an escort service: T is expected alone, as the service has no type
            // that would bring up a vehicle tab.
            f.item(401, 50, ano, fimAno, 2);
        } else if (caso == QLatin1String("ate1900")) {
            // The start lies well before the limit, so only the end decides whether the item is
            // found. The two cases from 2100 on mirror this, with the end safely in 2101.
            f.item(401, 20, dt(1, 12, 1899), dt(1, 1, 1900));
        } else if (caso == QLatin1String("ate1899")) {
            f.item(401, 20, dt(1, 12, 1899), dt(31, 12, 1899, 23, 59, 59));
        } else if (caso == QLatin1String("desde2100")) {
            f.item(401, 20, dt(31, 12, 2100), dt(31, 1, 2101));
        } else if (caso == QLatin1String("desde2101")) {
            f.item(401, 20, dt(1, 1, 2101), dt(31, 1, 2101));
        }
        // Opened after the items are stored, because the flags come from what the window reads.
        auto w = f.abre();
        if (todos)
            w->abaServicos->ckbVisualizarTodosServicos->setChecked(true);
        // The flags are copied into this table as plain bools, so it has to be built after the
        // check box was set; built earlier, it would hold the flags of the month's view.
        const std::pair<QChar, std::pair<bool, QWidget*>> esperado[] = {
            {u'M', {w->ExibeAbaMonitorados, w->tsMonitorados}},
            {u'R', {w->ExibeAbaRastreados, w->tsRastreados}},
            {u'Z', {w->ExibeAbaZup, w->tsZup}},
            {u'T', {w->ExibeAbaTranspCli, w->tsTranspCli}}};
        for (const auto& [letra, flag] : esperado) {
            // Flag and tab are checked separately: the flag could be right while the page itself
            // was not shown or hidden accordingly.
            QCOMPARE(flag.first, abas.contains(letra));
            QCOMPARE(visivel(*w, flag.second), abas.contains(letra));
        }
    }

    // --- the list ----------------------------------------------------------------------------

    // Each tab reads its own month; the ZUP picker moves only the ZUP list; "Visualizar tudo"
    // lists 2000 to 2099; rows not filling the tab's month are shaded.
    void listPerTabAndPeriod() {
        // The three tabs share one query, so this walks from tab to tab and checks that each
        // switch reads the list again with the type and period of the tab now in front.
        ComItens f;
        auto w = f.abre();
        contracts::VeiculosGerenciados& v = *w->abaVeiculos;
        QVERIFY(visivel(*w, w->tsZup));
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        // March 2025 meets the ZUP rows 1001 and 1002. The periods of GHI9012 and BRA2E19 lie in
        // other months, and JKL3456 is a tracked vehicle.
        QCOMPARE(placas(*w), (QStringList{"ABC1234", "DEF5678"}));
        QCOMPARE(v.abaZup->lblTotal->text(), QStringLiteral("Total de veículos: 2"));
        data::DataSet* q = v.qryVeiculosGerenciados;
        // The cursor is on ABC1234 after the read. Its period covers the whole of March, so 31
        // days count.
        QCOMPARE(q->fieldByName(QStringLiteral("dias")).asInteger(), 31);
        QCOMPARE(q->fieldByName(QStringLiteral("PossuiMonitoracao")).asString(),
                 QStringLiteral("SIM"));
        q->next();
        // DEF5678 starts on 10/03 and both ends count: 31 - 10 + 1 = 22 days. Its monitoring row
        // has flSituacao 2, so it reads as not monitored.
        QCOMPARE(q->fieldByName(QStringLiteral("dias")).asInteger(), 22);
        QCOMPARE(q->fieldByName(QStringLiteral("PossuiMonitoracao")).asString(),
                 QStringLiteral("NÃO"));
        controls::DBGrid* grade = v.abaZup->gtvVeiculosGerenciados;
        // Asks the colour delegate directly for the first cell of a row, so the shading can be
        // checked without painting the grid.
        const auto fundo = [&](int linha) {
            return v.abaZup->cores->appearance(grade->model()->index(linha, 0), false).background;
        };
        QCOMPARE(fundo(0), QColor(Qt::white));
        // 22 of March's 31 days leave the second row shaded, while the full month above stays
        // white.
        QCOMPARE(fundo(1), QColor(0xF1, 0xEF, 0xE2));
        QCOMPARE(grade->model()->headerData(4, Qt::Horizontal).toString(),
                 QStringLiteral("Monitoração"));

        // Only the ZUP picker moves. January holds row 1003 of GHI9012, and the tracked tab has to
        // stay in March.
        v.abaZup->referencia->defineMes(1, 2025);
        QCOMPARE(placas(*w), QStringList{"GHI9012"});
        QCOMPARE(v.abaRastreados->referencia->mes(), 3);
        w->pgcPrincipal->setCurrentWidget(w->tsRastreados);
        QCOMPARE(placas(*w), QStringList{"JKL3456"});
        // The shared query must carry the tracked tab's own month again and not the January left
        // by the ZUP tab.
        QCOMPARE(q->params().value(QStringLiteral("DTINI")).toDateTime(), dt(1, 3, 2025));
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        // Coming back, the ZUP tab still has its January: the month is kept by the tab and not by
        // the query.
        QCOMPARE(placas(*w), QStringList{"GHI9012"});

        // GHI9012 comes twice, once for 2001 and once for January 2025. BRA2E19 is missing because
        // its periods, December 1999 and June 2099, fall on either side of the range.
        v.abaZup->ckbVisualizarTodos->click();
        QCOMPARE(placas(*w), (QStringList{"ABC1234", "DEF5678", "GHI9012", "GHI9012"}));
        QCOMPARE(v.abaZup->lblTotal->text(), QStringLiteral("Total de veículos: 4"));
        // Unticking returns to the month chosen before, January, and not to the current one.
        v.abaZup->ckbVisualizarTodos->click();
        QCOMPARE(placas(*w), QStringList{"GHI9012"});
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    void rights_data() {
        // The buttons are found by object name, the same one on the three tabs, so renaming a
        // button in the form means changing it here.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("botao");
        QTest::newRow("include") << "090008009"
                                 << "btnIncluirVeiculos";
        QTest::newRow("delete") << "090008010"
                                << "btnExcluirVeiculo";
        QTest::newRow("edit the selected") << "090008011"
                                           << "btnAlterarVeiculos";
        QTest::newRow("export") << "090008013"
                                << "btnExportarVeiculos";
    }
    void rights() {
        QFETCH(QString, codigo);
        QFETCH(QString, botao);
        // Both directions are needed: a button that was always enabled would pass with the right
        // alone. Each round has its own fixture, whose destructor clears the rights of the round
        // before.
        for (const bool possui : {true, false}) {
            Fixture f(possui ? QStringList{codigo} : QStringList{});
            auto w = f.abre();
            // Contract 40 has no items here, so these tabs are not brought up by it; findChild
            // reaches their buttons all the same. A name that is not found returns null and
            // crashes this line instead of failing a comparison.
            for (QWidget* aba : {w->tsMonitorados, w->tsRastreados, w->tsZup})
                QCOMPARE(aba->findChild<QPushButton*>(botao)->isEnabled(), possui);
        }
    }

    // --- commands ----------------------------------------------------------------------------

    void includeOpensTheDialogForTheTabsType() {
        ComItens f;
        auto w = f.abre();
        w->pgcPrincipal->setCurrentWidget(w->tsRastreados);
        // Queued before the click, because the dialog runs inside the click. The function gets the
        // dialog already set up by the window and plays the user.
        f.modais.expect([&](QDialog& d) {
            auto& dialogo = dynamic_cast<TfrmCadContratoNewVeiculos&>(d);
            // QCOMPARE leaves the enclosing function with a plain return, which does not compile
            // in a lambda returning int. The inner void lambda, called on the spot, takes that
            // return, and a failed check still reaches the lines after it.
            [&] {
                QCOMPARE(dialogo.FlTipoServico, 2);
                QCOMPARE(dialogo.CdCliente, 101);
                QCOMPARE(dialogo.DtFimContrato, dt(31, 12, 2025, 23, 59, 59));
                // An empty working list is what makes this an inclusion; the edit command opens
                // the same dialog with 'A' rows.
                QVERIFY(dialogo.ListaTrabalho().isEmpty());
                QCOMPARE(dialogo.windowTitle(), QStringLiteral("Gerenciar veículos do contrtato"));
            }();
            // what the dialog stores shows in the list read afterwards
            f.base.exec(QStringLiteral(
                "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, "
                "DTFIM) VALUES (3, 101, 40, 2, '2025-03-05 00:00:00.000', "
                "'2025-12-31 00:00:00.000')"));
            return 0;
        });
        w->abaVeiculos->abaRastreados->btnIncluir->click();
        QCOMPARE(f.modais.ran(), QStringList{"frmCadContratoNewVeiculos"});
        // The row stored from inside the dialog is listed although the scripted dialog returned 0.
        // The list is sorted by plate, so GHI9012 comes before JKL3456.
        QCOMPARE(placas(*w), (QStringList{"GHI9012", "JKL3456"}));
    }

    void editSelectedGivesOneRowEach() {
        ComItens f;
        auto w = f.abre();
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        AbaVeiculos& zup = *w->abaVeiculos->abaZup;
        // With no row selected the command stops at this message, and the dialog must not open.
        f.caixas.answer(MsgButton::Ok,
                        QStringLiteral("Não foram selecionados veículos para alterar!"));
        zup.btnAlterar->click();
        QVERIFY(f.modais.ran().isEmpty());

        zup.ckbVisualizarTodos->click();  // ABC1234, DEF5678, GHI9012 (2001), GHI9012 (2025)
        // Row 2, the 2001 period of GHI9012, is left out on purpose: the two GHI9012 rows share
        // vehicle and plate, so only the key can tell that the right one was passed on.
        zup.gtvVeiculosGerenciados->selectRows({0, 1, 3});
        f.modais.expect([&](QDialog& d) {
            auto& dialogo = dynamic_cast<TfrmCadContratoNewVeiculos&>(d);
            [&] {
                const QList<Veiculo> lista = dialogo.ListaTrabalho();
                QCOMPARE(lista.size(), 3);
                QSet<int> chaves;
                for (const Veiculo& v : lista) {
                    QCOMPARE(v.flTipo, QChar(u'A'));
                    chaves << v.cdContratoVeic;
                    // The invoiced row is compared field by field: its start of 10/03 and its flag
                    // of 1 are what the dialog needs later to keep that start.
                    if (v.cdContratoVeic == 1002) {
                        QCOMPARE(v.nrPlaca, QStringLiteral("DEF5678"));
                        QCOMPARE(v.cdVeic, 2);
                        QCOMPARE(v.dtInicio, dt(10, 3, 2025));
                        QCOMPARE(v.dtFim, dt(31, 12, 2025));
                        QCOMPARE(v.flFaturado, 1);
                    }
                }
                // A set, because the order of the rows is not part of the check. Together with the
                // size of 3 it also shows that no row came twice.
                QCOMPARE(chaves, (QSet<int>{1001, 1002, 1003}));
                QCOMPARE(dialogo.windowTitle(), QStringLiteral("Veículos do contrato - Alterar"));
                // Altering works on the rows given, so plates can be neither typed nor removed,
                // and the OK button takes the place of the add button.
                QVERIFY(!dialogo.edtPlaca->isEnabled());
                QVERIFY(!dialogo.btnRemover->isEnabled());
                // isHidden asks for the button's own state; isVisible would also depend on the
                // dialog being on screen.
                QVERIFY(!dialogo.btnOK->isHidden());
                QVERIFY(dialogo.btnAdicionar->isHidden());
            }();
            return 0;
        });
        zup.btnAlterar->click();
        QCOMPARE(f.modais.ran(), QStringList{"frmCadContratoNewVeiculos"});
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    void doubleClickEditsTheRowUnderTheCursor() {
        ComItens f;
        auto w = f.abre();
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        AbaVeiculos& zup = *w->abaVeiculos->abaZup;
        // Puts the cursor on DEF5678, the second of the two rows of March. No row is selected in
        // the grid, so the edit has to go by the cursor.
        w->abaVeiculos->qryVeiculosGerenciados->last();
        QList<int> chaves;
        f.modais.expect([&](QDialog& d) {
            for (const Veiculo& v : dynamic_cast<TfrmCadContratoNewVeiculos&>(d).ListaTrabalho())
                chaves << v.cdContratoVeic;
            return 0;
        });
        // Called directly in place of a mouse event, so no position in the offscreen grid has to
        // be worked out.
        zup.gtvVeiculosGerenciadosDblClick();
        QCOMPARE(chaves, QList<int>{1002});
        QVERIFY(f.modais.unexpected().isEmpty());
    }

    void deleteVehicle() {
        ComItens f;
        auto w = f.abre();
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        AbaVeiculos& zup = *w->abaVeiculos->abaZup;
        data::DataSet* q = w->abaVeiculos->qryVeiculosGerenciados;

        // invoiced: refused before the question
        q->last();
        // Only this answer is queued; had the question come first, it would have met the wrong
        // text and ended up among the failures checked at the end.
        f.caixas.answer(MsgButton::Ok, kFaturado);
        zup.btnExcluir->click();
        QCOMPARE(f.contaVeiculos(QStringLiteral("CDCONTRATOVEIC = 1002")), 1);

        // No keeps the row
        q->first();
        f.caixas.answer(
            MsgButton::No,
            QStringLiteral("Deseja realmente excluir o veículo \"ABC1234\" do contrato?"));
        zup.btnExcluir->click();
        // The question has to propose No, so that a hasty Return does not delete the row.
        const test::ShownBox pergunta = f.caixas.shown().last();
        QCOMPARE(pergunta.caption, QStringLiteral("Atenção"));
        QCOMPARE(pergunta.defaultButton, MsgButton::No);
        QCOMPARE(f.contaVeiculos(QStringLiteral("CDCONTRATOVEIC = 1001")), 1);

        // Yes deletes it and the list is read again
        f.caixas.answer(MsgButton::Yes);
        zup.btnExcluir->click();
        // Row 1001 was not invoiced, so it is gone from the table. Of March's ZUP rows only
        // DEF5678 remains, and the list must show that without a change of tab.
        QCOMPARE(f.contaVeiculos(QStringLiteral("CDCONTRATOVEIC = 1001")), 0);
        QCOMPARE(placas(*w), QStringList{"DEF5678"});
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    // Invoiced by another workstation after the list was read: nothing is deleted.
    void deleteRacingAnInvoice() {
        ComItens f;
        auto w = f.abre();
        // Selecting the tab reads the list with 1001 still not invoiced. The update from the other
        // workstation has to come after this, or the command would refuse at once and never ask.
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        test::SecondWorkstation outra(f.base);
        outra.exec(QStringLiteral(
            "UPDATE FATCONTRATOVEICULO SET FLFATURADO = 1 WHERE CDCONTRATOVEIC = 1001"));
        // Two boxes in this order: the question, since the list still shows the old flag, and then
        // the refusal. The delete therefore has to look at FLFATURADO in the database and not
        // trust the row on screen.
        f.caixas.answer(MsgButton::Yes);
        f.caixas.answer(MsgButton::Ok, kFaturado);
        w->abaVeiculos->abaZup->btnExcluir->click();
        QCOMPARE(f.contaVeiculos(QStringLiteral("CDCONTRATOVEIC = 1001")), 1);
        QVERIFY(f.caixas.unexpected().isEmpty());
        // Nothing pending means that both boxes really came up; a delete that gave up silently
        // would also leave the row and pass the count.
        QCOMPARE(f.caixas.pending(), 0);
    }

    // The list goes to the data-set exporter without flSituacao and cdVeic.
    void exportHidesTwoColumns() {
        ComItens f;
        test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        auto w = f.abre();
        w->pgcPrincipal->setCurrentWidget(w->tsZup);
        const QString caminho = pasta.filePath(QStringLiteral("veiculos.csv"));
        // The file name and the answers for the export dialog are both queued before the click,
        // since the click goes through both. "recusas" collects what the script could not set and
        // has to stay empty.
        arquivos.answer(caminho);
        QStringList recusas;
        f.modais.expect(test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        w->abaVeiculos->abaZup->btnExportar->click();
        QCOMPARE(f.modais.ran(), QStringList{"ExportDialog"});
        QCOMPARE(recusas, QStringList());
        QFile arquivo(caminho);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString cabecalho = QString::fromUtf8(arquivo.readLine()).trimmed();
        // Either separator is accepted, as the test is about the columns and not the CSV dialect.
        const QStringList colunas = cabecalho.split(QRegularExpression(QStringLiteral("[;,]")));
        // The comparison is by whole column name, ignoring case. SITUACAO is therefore not
        // confused with the hidden FLSITUACAO, nor CDCONTRATOVEIC with the hidden CDVEIC.
        for (const QString& mostrada : {QStringLiteral("NRPLACA"), QStringLiteral("SITUACAO"),
                                        QStringLiteral("CDCONTRATOVEIC")})
            QVERIFY2(colunas.contains(mostrada, Qt::CaseInsensitive), qPrintable(cabecalho));
        for (const QString& oculta : {QStringLiteral("FLSITUACAO"), QStringLiteral("CDVEIC")})
            QVERIFY2(!colunas.contains(oculta, Qt::CaseInsensitive), qPrintable(cabecalho));
        QVERIFY(arquivos.unexpected().isEmpty());
    }

    // --- the dialog --------------------------------------------------------------------------

    void contractsOffered() {
        ComItens f;
        auto d = f.dialogo();
        d->Inicializa();
        // One of the customer's four contracts: 41 has only an escort service, 42 is suspended,
        // and the monitored service of 43 is inactive.
        QCOMPARE(d->cmbContratos->count(), 1);
        QCOMPARE(d->cmbContratos->itemText(0), QStringLiteral("40 - MONITORAMENTO"));
        // Nothing is chosen for the user, even with a single contract; saveNeedsAContract shows
        // what the save does then.
        QCOMPARE(d->cmbContratos->currentIndex(), -1);
        // Today by the manual clock, and the day of DtFimContrato, which dialogo() sets to
        // 31/12/2025.
        QCOMPARE(d->dtVigencia->date(), QDate(2025, 3, 10));
        QCOMPARE(d->dtTermino->date(), QDate(2025, 12, 31));
        QVERIFY(d->btnSalvar->isEnabled());
        QVERIFY(d->btnOK->isHidden());
        QVERIFY(!d->btnAdicionar->isHidden());
        QCOMPARE(d->windowTitle(), QStringLiteral("Gerenciar veículos do contrtato"));
    }

    // "Visualizar tudo" of each tab lists the tab's type from 01/01/2000 00:00 to 01/01/2099
    // 00:00: a period ending at the first instant or starting at the last is listed, one ending
    // a second before or starting a second after is not.
    void showEverythingBounds_data() {
        QTest::addColumn<int>("tipo");
        QTest::newRow("Monitorados") << 1;
        QTest::newRow("Rastreados") << 2;
        QTest::newRow("ZUP") << 3;
    }
    void showEverythingBounds() {
        // "tipo" goes into the stored rows and also selects the tab, so the same four periods are
        // tried on the three tabs.
        QFETCH(int, tipo);
        ComItens f;
        // The fixture's vehicles are removed first so that just these four can be listed. There is
        // one vehicle per limit: 1 and 4 lie a second outside, 2 and 3 touch the first and last
        // instant.
        f.base.exec(
            QStringLiteral(
                "DELETE FROM FATCONTRATOVEICULO;"
                "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, "
                "DTFIM, FLFATURADO) VALUES "
                "(1, 101, 40, :t, '1999-11-01 00:00:00.000', '1999-12-31 23:59:59.000', 0), "
                "(2, 101, 40, :t, '1999-11-01 00:00:00.000', '2000-01-01 00:00:00.000', 0), "
                "(3, 101, 40, :t, '2099-01-01 00:00:00.000', '2099-02-01 00:00:00.000', 0), "
                "(4, 101, 40, :t, '2099-01-01 00:00:01.000', '2099-02-01 00:00:00.000', 0)"),
            {{QStringLiteral("t"), tipo}});
        auto w = f.abre();
        contracts::VeiculosGerenciados& v = *w->abaVeiculos;
        const QList<std::pair<QWidget*, contracts::AbaVeiculos*>> abas{
            {w->tsMonitorados, v.abaMonitorados},
            {w->tsRastreados, v.abaRastreados},
            {w->tsZup, v.abaZup}};
        // Types count from 1 and the list from 0, so type 3 takes the third entry, ZUP. The
        // entries have to stay in type order.
        const auto [pagina, aba] = abas.at(tipo - 1);
        QVERIFY(visivel(*w, pagina));
        w->pgcPrincipal->setCurrentWidget(pagina);
        // None of the four periods touches March 2025, so what appears after the tick comes from
        // the wider range alone.
        QCOMPARE(placas(*w), QStringList{});
        aba->ckbVisualizarTodos->click();
        QCOMPARE(placas(*w), (QStringList{"DEF5678", "GHI9012"}));
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    // The contracts offered hold an active service billed per vehicle of type 1, 2 or 3: a
    // contract holding only another type, a service not billed per vehicle or an inactive one
    // is not offered.
    void contractsOfferedByService_data() {
        QTest::addColumn<int>("servico");
        QTest::addColumn<bool>("oferecido");
        // The first three rows show that one suitable service of either type is enough. Each of
        // the three below fails on a single point, so the row that breaks names the condition that
        // was lost.
        QTest::newRow("10, type 1") << 10 << true;
        QTest::newRow("20, type 2") << 20 << true;
        QTest::newRow("30, type 3") << 30 << true;
        QTest::newRow("60, type 4") << 60 << false;
        QTest::newRow("31, not per vehicle") << 31 << false;
        QTest::newRow("32, inactive") << 32 << false;
    }
    void contractsOfferedByService() {
        QFETCH(int, servico);
        QFETCH(bool, oferecido);
        // Without ComItens, whose three services would get contract 40 offered in each case.
        Fixture f;
        // Active and billed per vehicle like services 10, 20 and 30; only its type 4 can keep the
        // contract out.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLATIVO, FLTIPOSERVICO, FLPERMITECONTRATOVEICULO, FLPACOTE) VALUES (60, 'ESCOLTA "
            "POR VEÍCULO', 1, 4, 1, 0)"));
        f.item(401, servico, dt(1, 1, 2025), dt(31, 12, 2025, 23, 59, 59));
        auto d = f.dialogo();
        d->Inicializa();
        QStringList contratos;
        for (int i = 0; i < d->cmbContratos->count(); ++i)
            contratos << d->cmbContratos->itemText(i);
        QCOMPARE(contratos, oferecido ? QStringList{"40 - MONITORAMENTO"} : QStringList{});
    }

    void saveNeedsItsRight() {
        // The right to include vehicles opens the way to the dialog but does not cover saving in
        // it.
        Fixture f(QStringList{QStringLiteral("090008009")});
        auto d = f.dialogo();
        d->Inicializa();
        QVERIFY(!d->btnSalvar->isEnabled());
    }

    // A dash is dropped for the lookup; a plate with a letter in the fifth place is taken; the
    // rows go in newest first.
    void platesAdded() {
        ComItens f;
        auto d = f.dialogoNoContrato();
        // Typed in lower case and with a dash, yet listed as GHI9012: the plate is brought to its
        // stored form before the lookup, which then finds vehicle 3.
        digitaPlaca(*d, QStringLiteral("ghi-9012"));
        digitaPlaca(*d, QStringLiteral("BRA2E19"));
        const QList<Veiculo> lista = d->ListaTrabalho();
        QCOMPARE(placas(lista), (QStringList{"BRA2E19", "GHI9012"}));
        QCOMPARE(lista.at(1).cdVeic, 3);
        QCOMPARE(lista.at(1).flTipo, QChar(u'I'));
        // The period comes from the two date fields, so it starts and ends at midnight, even
        // though DtFimContrato carries 23:59:59.
        QCOMPARE(lista.at(1).dtInicio, dt(10, 3, 2025));
        QCOMPARE(lista.at(1).dtFim, dt(31, 12, 2025));
        // The field is emptied after each plate taken, ready for the next one, and the total below
        // the list follows.
        QCOMPARE(d->edtPlaca->text(), QString());
        QCOMPARE(d->lblTotal->text(), QStringLiteral("Total de veículos: 2"));
        QVERIFY(d->Alterado);
        QVERIFY(f.caixas.shown().isEmpty());
    }

    void invalidPlateKeepsTheFocus() {
        ComItens f;
        auto d = f.dialogo();
        d->Inicializa();
        // Focus exists only in an active window, so this test really shows the dialog and waits
        // for it before typing.
        d->show();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->edtPlaca->setFocus();
        QTRY_VERIFY(d->edtPlaca->hasFocus());
        // Real key strokes, so that the field can turn them into upper case; setText with a
        // finished plate would hide that step.
        QTest::keyClicks(d->edtPlaca, QStringLiteral("ab12"));
        QCOMPARE(d->edtPlaca->text(), QStringLiteral("AB12"));
        f.caixas.answer(MsgButton::Ok,
                        QStringLiteral("A placa informada não é válida, favor verificar!"));
        QTest::keyClick(d->edtPlaca, Qt::Key_Return);
        // One box for one Return, even though the field keeps the focus and is emptied at the same
        // time.
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().at(0).caption, QStringLiteral("Atenção"));
        QCOMPARE(d->edtPlaca->text(), QString());  // the value it had before the typing
        QVERIFY(d->edtPlaca->hasFocus());
        QVERIFY(d->ListaTrabalho().isEmpty());
        d->hide();
    }

    // The checks run in this order and stop at the first that fails: empty plate, start before the
    // last invoice's end, end before start, unknown plate, plate already in the list, stored
    // period overlapping. The first rows therefore break several rules at once and expect only the
    // earliest message; swapping two checks in the dialog makes one of them fail. An empty message
    // means the plate is taken.
    void addChecksInOrder_data() {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QDate>("vigencia");
        QTest::addColumn<QDate>("termino");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("mensagem");
        // Ends on 31/03 at 23:59:59, so a start on 10/03 lies before it and breaks the invoice
        // rule.
        const QString fatura = QStringLiteral(
            "INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
            "'2025-03-01 00:00:00.000', '2025-03-31 23:59:59.000')");
        QTest::newRow("empty plate") << QString() << QDate(2025, 3, 10) << QDate(2025, 12, 31)
                                     << QString() << "Favor informar uma placa!";
        QTest::newRow("empty plate, before the last invoice, dates inverted")
            << fatura << QDate(2025, 3, 10) << QDate(2025, 3, 1) << QString()
            << "Favor informar uma placa!";
        QTest::newRow("before the last invoice, dates inverted, unknown plate")
            << fatura << QDate(2025, 3, 10) << QDate(2025, 3, 1) << "ZZZ9999" << kVigenciaFatura;
        QTest::newRow("dates inverted, unknown plate")
            << QString() << QDate(2025, 3, 10) << QDate(2025, 3, 1) << "ZZZ9999"
            << "A data de término não pode ser menor que a data de início.";
        QTest::newRow("unknown plate")
            << QString() << QDate(2025, 3, 10) << QDate(2025, 12, 31) << "ZZZ9999"
            << "Placa não cadastrada!";
        // The test body always adds GHI9012 before the row's own plate, which makes this one a
        // repeat.
        QTest::newRow("already listed")
            << QString() << QDate(2025, 3, 10) << QDate(2025, 12, 31) << "GHI9012"
            << "A placa digitada já está na lista de inclusão!";
        // Row 1003 is stretched to 31/12/2025 so that the stored period overlaps too; the list is
        // still checked first.
        QTest::newRow("already listed, stored period overlapping")
            << QStringLiteral(
                   "UPDATE FATCONTRATOVEICULO SET DTFIM = '2025-12-31 00:00:00.000' "
                   "WHERE CDCONTRATOVEIC = 1003")
            << QDate(2025, 3, 10) << QDate(2025, 12, 31) << "GHI9012"
            << "A placa digitada já está na lista de inclusão!";
        // The stored period of ABC1234 ends on 31/12/2025, the very day this one starts. Sharing
        // one day is already an overlap.
        QTest::newRow("stored period overlapping")
            << QString() << QDate(2025, 12, 31) << QDate(2026, 1, 15) << "ABC1234"
            << QString(kJaNoPeriodo);
        // each date rule at its limit and one day beyond
        const QString faturaAteMeiaNoite = QStringLiteral(
            "INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
            "'2025-03-01 00:00:00.000', '2025-03-31 00:00:00.000')");
        // This invoice ends on 31/03 at 00:00, exactly the new start. The rule refuses only an
        // earlier start, so equality passes.
        QTest::newRow("starting as the last invoice ends")
            << faturaAteMeiaNoite << QDate(2025, 3, 31) << QDate(2025, 12, 31) << "BRA2E19"
            << QString();
        QTest::newRow("starting the day before the last invoice ends")
            << faturaAteMeiaNoite << QDate(2025, 3, 30) << QDate(2025, 12, 31) << "BRA2E19"
            << kVigenciaFatura;
        // A period of a single day is allowed: start and end may be the same.
        QTest::newRow("ending on its start day")
            << QString() << QDate(2025, 3, 10) << QDate(2025, 3, 10) << "BRA2E19" << QString();
        QTest::newRow("ending the day before its start")
            << QString() << QDate(2025, 3, 10) << QDate(2025, 3, 9) << "BRA2E19"
            << "A data de término não pode ser menor que a data de início.";
        // The other side of the same limit: 01/03/2025 is the first day of row 1001 and counts as
        // taken.
        QTest::newRow("ending on the stored start")
            << QString() << QDate(2025, 2, 1) << QDate(2025, 3, 1) << "ABC1234"
            << QString(kJaNoPeriodo);
        QTest::newRow("ending the day before the stored start")
            << QString() << QDate(2025, 2, 1) << QDate(2025, 2, 28) << "ABC1234" << QString();
        // Free because the stored period ended the day before. It also shows that adding does not
        // hold the dates to the contract's end, a limit checked when the end is altered.
        QTest::newRow("starting the day after the stored end")
            << QString() << QDate(2026, 1, 1) << QDate(2026, 1, 15) << "ABC1234" << QString();
        // Moving row 1001 to customer 55 frees the plate, so the search for overlaps looks at the
        // dialog's own customer only.
        QTest::newRow("another customer's period does not count")
            << QStringLiteral(
                   "UPDATE FATCONTRATOVEICULO SET CDCLI = 55 WHERE CDCONTRATOVEIC = 1001")
            << QDate(2025, 3, 10) << QDate(2025, 12, 31) << "ABC1234" << QString();
    }
    void addChecksInOrder() {
        QFETCH(QString, preparo);
        QFETCH(QDate, vigencia);
        QFETCH(QDate, termino);
        QFETCH(QString, placa);
        QFETCH(QString, mensagem);
        ComItens f;
        auto d = f.dialogoNoContrato();
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        // Run after GHI9012 was added, since the changed period or the new invoice would otherwise
        // already refuse that first plate. The same goes for the dates set next.
        if (!preparo.isEmpty())
            f.base.exec(preparo);
        d->dtVigencia->setDate(vigencia);
        d->dtTermino->setDate(termino);
        d->edtPlaca->setText(placa);
        if (!mensagem.isEmpty())
            f.caixas.answer(MsgButton::Ok, mensagem);
        d->btnAdicionar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('|')));
        QCOMPARE(f.caixas.shown().size(), mensagem.isEmpty() ? 0 : 1);
        // GHI9012 is in the list from the start, so a plate taken makes 2 rows and a refused one
        // leaves 1.
        QCOMPARE(d->ListaTrabalho().size(), mensagem.isEmpty() ? 2 : 1);
    }

    // "Sim" takes the focused plate out of the working list, "Não" keeps both.
    void removeFromTheList() {
        // Both are held so that they can be rebuilt: the preparation runs anew for each answer,
        // and the Yes must not leave its shorter list to the No.
        std::optional<ComItens> f;
        std::unique_ptr<TfrmCadContratoNewVeiculos> d;
        const auto lista = [&](const QStringList& esperadas) {
            QCOMPARE(f->caixas.unexpected(), QStringList());
            QCOMPARE(placas(d->ListaTrabalho()), esperadas);
            QCOMPARE(d->lblTotal->text(),
                     QStringLiteral("Total de veículos: %1").arg(esperadas.size()));
        };
        test::cadaResposta(
            {.caixa = {.text = QStringLiteral("Deseja realmente excluir o veículo \"GHI9012\" da "
                                              "lista?"),
                       .caption = QStringLiteral("Atenção"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara =
                 [&] {
                     // The dialog goes before the fixture, because it works on the fixture's
                     // database.
                     d.reset();
                     f.reset();
                     f.emplace();
                     d = f->dialogoNoContrato();
                     digitaPlaca(*d, QStringLiteral("GHI9012"));
                     digitaPlaca(*d, QStringLiteral("BRA2E19"));
                     // Newest first puts the plate typed first at the end, so this makes GHI9012
                     // the row to remove.
                     d->qryVeiculos->last();  // GHI9012
                 },
             .passo = [&] { d->btnRemover->click(); }},
            {{MsgButton::Yes, [&] { lista({"BRA2E19"}); }}, {MsgButton::No, [&] {
                                                                 lista({"BRA2E19", "GHI9012"});
                                                             }}});
        d.reset();
    }

    void saveInclusions() {
        ComItens f;
        auto d = f.dialogoNoContrato();
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        // One minute passes between adding and saving. DTINCL is then expected at 10:01, which
        // shows that the stamp is taken at the save and not when the plate was typed.
        f.relogio.advance(60'000);
        d->btnSalvar->click();
        QVERIFY(d->isClosed());
        QVERIFY(d->ListaTrabalho().isEmpty());
        // The date condition leaves out the two periods of vehicle 3 stored by the fixture,
        // January 2025 and May 2001, so only the new row can match.
        const QList<QVariantList> linhas = f.base.rows(QStringLiteral(
            "SELECT FLTIPOSERVICO, CDVEIC, DTINCL, DTINI, DTFIM, CDOPINCL, CDCLI, CDCONTRATO, "
            "FLFATURADO, CDOPALTER, DTALTER FROM FATCONTRATOVEICULO WHERE CDVEIC = 3 AND DTINI >= "
            "'2025-03-01'"));
        QCOMPARE(linhas.size(), 1);
        const QVariantList& l = linhas.first();
        QCOMPARE(l[0].toInt(), 3);
        QCOMPARE(l[1].toInt(), 3);
        QCOMPARE(l[2].toDateTime(), dt(10, 3, 2025, 10, 1));
        QCOMPARE(l[3].toDateTime(), dt(10, 3, 2025));
        QCOMPARE(l[4].toDateTime(), dt(31, 12, 2025));
        QCOMPARE(l[5].toInt(), kOperador);
        QCOMPARE(l[6].toInt(), 101);
        QCOMPARE(l[7].toInt(), 40);
        // a new row is not invoiced and carries no change
        QCOMPARE(l[8].toString(), QStringLiteral("0"));
        QVERIFY(l[9].isNull() && l[10].isNull());
        QVERIFY(f.caixas.shown().isEmpty());
    }

    // Whole rows: an inclusion with a period of its own, and an alteration of a stored row whose
    // every column differs (other contract, earlier stamps): its start, end and contract change,
    // the change is stamped, the rest stays.
    void savedRowsWhole() {
        ComItens f;
        auto d = f.dialogoNoContrato();
        d->dtVigencia->setDate(QDate(2025, 4, 1));
        d->dtTermino->setDate(QDate(2025, 11, 30));
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        d->btnSalvar->click();
        QVERIFY(d->isClosed());
        // Keys above 1007 are rows written after the fixture. In the expected text "agora" stands
        // in the place of the stamp just taken and "~" in that of the empty alteration columns.
        KDV_COMPARE_ROWS(test::rows::FatContratoVeiculo,
                         test::readRows(f.base, test::rows::FatContratoVeiculo,
                                        QStringLiteral("CDCONTRATOVEIC > 1007")),
                         QStringList{QStringLiteral("1008|3|101|40|3|2025-04-01 00:00:00.000|"
                                                    "2025-11-30 00:00:00.000|0|agora|7|~|~")});

        // Contract 43 and operators 41 and 42 are unlike anything the dialog would write, so a
        // column changed or kept by mistake shows up in the comparison.
        f.base.exec(QStringLiteral(
            "SET IDENTITY_INSERT FATCONTRATOVEICULO ON;"
            "INSERT INTO FATCONTRATOVEICULO (CDCONTRATOVEIC, CDVEIC, CDCLI, CDCONTRATO, "
            "FLTIPOSERVICO, DTINI, DTFIM, FLFATURADO, DTINCL, CDOPINCL, DTALTER, CDOPALTER) VALUES "
            "(1010, 5, 101, 43, 3, '2025-03-01 00:00:00.000', '2025-12-31 00:00:00.000', 0, "
            "'2025-02-20 08:00:00.000', 41, '2025-02-21 09:00:00.000', 42);"
            "SET IDENTITY_INSERT FATCONTRATOVEICULO OFF"));
        // The dialog has contract 40 chosen while row 1010 is stored under 43; the save moves the
        // row to the contract chosen.
        auto a = f.dialogoNoContrato({{"JKL3456", 5, dt(1, 3, 2025), 1010, 0}});
        a->ckAlterarVigencia->setChecked(true);
        a->dtVigencia->setDate(QDate(2025, 3, 15));
        a->ckAlterarTermino->setChecked(true);
        a->dtTermino->setDate(QDate(2025, 6, 30));
        // Two steps: OK puts the ticked dates into the rows of the working list, and only the save
        // button writes them to the table.
        a->btnOK->click();
        a->btnSalvar->click();
        QVERIFY(a->isClosed());
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        KDV_COMPARE_ROWS(test::rows::FatContratoVeiculo,
                         test::readRows(f.base, test::rows::FatContratoVeiculo,
                                        QStringLiteral("CDCONTRATOVEIC = 1010")),
                         QStringList{QStringLiteral("1010|5|101|40|3|2025-03-15 00:00:00.000|"
                                                    "2025-06-30 00:00:00.000|0|"
                                                    "2025-02-20 08:00:00.000|41|agora|7")});
    }

    void saveNeedsAContract() {
        ComItens f;
        auto d = f.dialogo();
        d->Inicializa();
        // A plate can be added without a contract; the choice is demanded only at the save.
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Selecione um contrato"));
        d->btnSalvar->click();
        // Closes the drop-down list, in case the refusal has opened it to ask for the contract.
        d->cmbContratos->hidePopup();
        QVERIFY(!d->isClosed());
        QCOMPARE(f.contaVeiculos(), 7);
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    // Another stored row of the vehicle ends in the month of "Vigência:": nothing is written,
    // not even the rows before it, and the list stays as it is.
    void sameMonthConflictWritesNothing() {
        ComItens f;
        // Ends on 05/03, before the new period starts on 10/03, so adding the plate finds no
        // overlap. Both dates lie in March, and that is what the save refuses.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, "
            "DTFIM) VALUES (4, 101, 40, 3, '2025-02-01 00:00:00.000', '2025-03-05 00:00:00.000')"));
        auto d = f.dialogoNoContrato();
        digitaPlaca(*d, QStringLiteral("BRA2E19"));
        // Sets the two rows a second apart, so which one is newer does not rest on equal times.
        f.relogio.advance(1000);
        digitaPlaca(*d, QStringLiteral("GHI9012"));  // newest: saved first
        QCOMPARE(placas(d->ListaTrabalho()), (QStringList{"GHI9012", "BRA2E19"}));
        f.caixas.answer(MsgButton::Ok, kJaNoPeriodo);
        d->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QVERIFY(!d->isClosed());
        // Seven rows of the fixture and the one added above. GHI9012 has no conflict and is saved
        // first, so a count of 9 would mean that its insert was kept although the next row failed.
        QCOMPARE(f.contaVeiculos(), 8);
        QCOMPARE(placas(d->ListaTrabalho()), (QStringList{"GHI9012", "BRA2E19"}));
        // Still marked as changed, so the rows remain to be corrected and saved again.
        QVERIFY(d->Alterado);
    }

    // Two workstations save the same plate for the same period at once: one row.
    void samePlateTwoWorkstations() {
        ComItens f;
        auto d = f.dialogoNoContrato();
        // Added while the other workstation has stored nothing yet, so the check on adding passes
        // and only the save can find the clash.
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        test::SecondWorkstation outra(f.base);
        // Released once the other insert is done but not committed; the save below must not start
        // earlier, or there would be no race.
        QSemaphore travada;
        std::thread estacao([&] {
            outra.exec(QStringLiteral("BEGIN TRANSACTION"));
            outra.exec(QStringLiteral(
                "INSERT INTO FATCONTRATOVEICULO (CDVEIC, CDCLI, CDCONTRATO, FLTIPOSERVICO, DTINI, "
                "DTFIM, FLFATURADO) VALUES (3, 101, 40, 3, '2025-03-10 00:00:00.000', "
                "'2025-12-31 00:00:00.000', 0)"));
            travada.release();
            // Keeps the transaction open long enough for the save to start meanwhile. The save
            // must still notice this row and not insert a second one beside it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            outra.exec(QStringLiteral("COMMIT TRANSACTION"));
        });
        travada.acquire();
        f.caixas.answer(MsgButton::Ok, kJaNoPeriodo);
        d->btnSalvar->click();
        // Joined before the first check: a failing QCOMPARE returns at once, and destroying a
        // thread not yet joined ends the whole program.
        estacao.join();
        QCOMPARE(f.contaVeiculos(QStringLiteral("CDVEIC = 3 AND DTINI >= '2025-03-01'")), 1);
        QVERIFY(f.caixas.unexpected().isEmpty());
    }

    // The start of an invoiced vehicle stays, in the list and in the stored row, with the
    // warning; a row invoiced by another workstation before the save keeps its stored start.
    void alterStartKeepsInvoicedRows() {
        ComItens f;
        // JKL3456 is stored only as a tracked vehicle, so it needs a ZUP row of its own to take
        // part here.
        f.base.exec(QStringLiteral(
            "SET IDENTITY_INSERT FATCONTRATOVEICULO ON;"
            "INSERT INTO FATCONTRATOVEICULO (CDCONTRATOVEIC, CDVEIC, CDCLI, CDCONTRATO, "
            "FLTIPOSERVICO, DTINI, DTFIM, FLFATURADO) VALUES (1008, 5, 101, 40, 3, "
            "'2025-03-01 00:00:00.000', '2025-12-31 00:00:00.000', 0);"
            "SET IDENTITY_INSERT FATCONTRATOVEICULO OFF"));
        // Three situations side by side: free, invoiced already when the list was read, and free
        // now but invoiced before the save.
        auto d = f.dialogoNoContrato({{"ABC1234", 1, dt(1, 3, 2025), 1001, 0},
                                      {"DEF5678", 2, dt(10, 3, 2025), 1002, 1},
                                      {"JKL3456", 5, dt(1, 3, 2025), 1008, 0}});
        // Changing the date alone does nothing; OK stays disabled until the box for the start is
        // ticked.
        d->dtVigencia->setDate(QDate(2025, 3, 15));
        QVERIFY(!d->btnOK->isEnabled());
        d->ckAlterarVigencia->setChecked(true);
        QVERIFY(d->btnOK->isEnabled());
        // One warning comes for the invoiced row, and the other two are altered all the same.
        f.caixas.answer(MsgButton::Ok, QStringLiteral("Atenção, não é possível alterar a data de "
                                                      "vigência de veículos faturados."));
        d->btnOK->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QHash<int, QDateTime> inicios;
        for (const Veiculo& v : d->ListaTrabalho())
            inicios[v.cdContratoVeic] = v.dtInicio;
        QCOMPARE(inicios.value(1001), dt(15, 3, 2025));
        QCOMPARE(inicios.value(1002), dt(10, 3, 2025));
        QCOMPARE(inicios.value(1008), dt(15, 3, 2025));

        test::SecondWorkstation outra(f.base);
        // After OK, so the working list already has 15/03 for this row and still holds it as not
        // invoiced.
        outra.exec(QStringLiteral(
            "UPDATE FATCONTRATOVEICULO SET FLFATURADO = 1 WHERE CDCONTRATOVEIC = 1008"));
        d->btnSalvar->click();
        QVERIFY(d->isClosed());
        // value(0) gives an empty list if the row is missing, and the comparison then fails on an
        // empty value instead of reading out of range.
        const auto guardado = [&](int chave) {
            return f.base
                .rows(QStringLiteral("SELECT DTINI, CDOPALTER, DTALTER, CDCONTRATO FROM "
                                     "FATCONTRATOVEICULO WHERE CDCONTRATOVEIC = :k"),
                      {{QStringLiteral("k"), chave}})
                .value(0);
        };
        QCOMPARE(guardado(1001).value(0).toDateTime(), dt(15, 3, 2025));
        // The altered row is stamped with the operator and the time of the save, unchanged at
        // 10:00 because this test does not move the clock.
        QCOMPARE(guardado(1001).value(1).toInt(), kOperador);
        QCOMPARE(guardado(1001).value(2).toDateTime(), dt(10, 3, 2025, 10));
        QCOMPARE(guardado(1002).value(0).toDateTime(), dt(10, 3, 2025));
        // The list said 15/03, but the database's own flag decides: the row invoiced in between
        // keeps its start of 01/03.
        QCOMPARE(guardado(1008).value(0).toDateTime(), dt(1, 3, 2025));
    }

    void alterEndAfterTheContractsEnd() {
        ComItens f;
        auto d = f.dialogoNoContrato({{"ABC1234", 1, dt(1, 3, 2025), 1001, 0}});
        d->ckAlterarTermino->setChecked(true);
        d->dtTermino->setDate(QDate(2026, 1, 31));
        f.caixas.answer(
            MsgButton::Ok,
            QStringLiteral(
                "A data de término não pode ser maior que a data de termino do contrato."));
        d->btnOK->click();
        // The refusal leaves the old end in place. The second try needs no new tick, just a date
        // inside the contract, and then goes through without a box.
        QCOMPARE(d->ListaTrabalho().first().dtFim, dt(31, 12, 2025));
        d->dtTermino->setDate(QDate(2025, 6, 30));
        d->btnOK->click();
        QCOMPARE(d->ListaTrabalho().first().dtFim, dt(30, 6, 2025));
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.pending(), 0);
    }

    // "Alterar término" takes the contract's last day and refuses the day after it.
    void alterEndBounds_data() {
        QTest::addColumn<QDate>("termino");
        QTest::addColumn<bool>("aceito");
        // The contract ends at 23:59:59 and the altered end is stored at midnight of the same day,
        // so the last day itself is still within it.
        QTest::newRow("the contract's last day") << QDate(2025, 12, 31) << true;
        QTest::newRow("the day after") << QDate(2026, 1, 1) << false;
    }
    void alterEndBounds() {
        QFETCH(QDate, termino);
        QFETCH(bool, aceito);
        ComItens f;
        auto d = f.dialogoNoContrato({{"ABC1234", 1, dt(1, 3, 2025), 1001, 0}});
        d->ckAlterarTermino->setChecked(true);
        d->dtTermino->setDate(termino);
        if (!aceito)
            f.caixas.answer(
                MsgButton::Ok,
                QStringLiteral(
                    "A data de término não pode ser maior que a data de termino do contrato."));
        d->btnOK->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.pending(), 0);
        QCOMPARE(d->ListaTrabalho().first().dtFim,
                 aceito ? QDateTime(termino, QTime(0, 0)) : dt(31, 12, 2025));
        // In the accepted case the new end equals the old one, 31/12/2025, so the dates alone
        // could not tell whether OK did anything; this flag does.
        QCOMPARE(d->Alterado, aceito);
    }

    // A start before the last invoice's end is refused when altering only when the customer
    // has an invoiced contract.
    void alterStartBeforeTheLastInvoice_data() {
        QTest::addColumn<bool>("contratoFaturado");
        QTest::newRow("no contract invoiced yet") << false;
        QTest::newRow("an invoiced contract") << true;
    }
    void alterStartBeforeTheLastInvoice() {
        QFETCH(bool, contratoFaturado);
        ComItens f;
        // The invoice ends on 28/02 and the new start is 15/02, so the date breaks the rule in
        // both rows and only the contract flag differs.
        f.base.exec(
            QStringLiteral("INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM) VALUES (101, "
                           "'2025-02-01 00:00:00.000', '2025-02-28 23:59:59.000')"));
        // Contract 42 is suspended and is not the one being altered: an invoiced contract of the
        // customer counts, whichever it is. Adding a plate is stricter, as addChecksInOrder gets
        // the same refusal with no contract invoiced.
        if (contratoFaturado)
            f.base.exec(
                QStringLiteral("UPDATE FATCONTRATO SET FLFATURADO = 1 WHERE CDCONTRATO = 42"));
        auto d = f.dialogoNoContrato({{"ABC1234", 1, dt(1, 3, 2025), 1001, 0}});
        d->dtVigencia->setDate(QDate(2025, 2, 15));
        d->ckAlterarVigencia->setChecked(true);
        if (contratoFaturado)
            f.caixas.answer(MsgButton::Ok, kVigenciaFatura);
        d->btnOK->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(d->ListaTrabalho().first().dtInicio,
                 contratoFaturado ? dt(1, 3, 2025) : dt(15, 2, 2025));
        // A refused start also leaves the dialog unmarked, so closing it would not ask about
        // pending changes.
        QCOMPARE(d->Alterado, !contratoFaturado);
    }

    void closingQuestion() {
        ComItens f;
        {
            // an alteration left as it came closes without a question
            auto d = f.dialogoNoContrato({{"ABC1234", 1, dt(1, 3, 2025), 1001, 0}});
            // Handing over rows to alter does not count as a change; Alterado is set only once
            // something is really altered or added.
            d->btnFechar->click();
            QVERIFY(d->isClosed());
            QVERIFY(f.caixas.shown().isEmpty());
        }
        auto d = f.dialogoNoContrato();
        digitaPlaca(*d, QStringLiteral("GHI9012"));
        f.caixas.answer(MsgButton::No,
                        QStringLiteral("Existem alterações pendentes, se você fechar o formulário, "
                                       "as alterações serão perdidas. Deseja realmente sair?"));
        d->btnFechar->click();
        // No keeps the dialog and its list, so the same button can be tried again below with the
        // other answer.
        QVERIFY(!d->isClosed());
        QCOMPARE(f.caixas.shown().last().defaultButton, MsgButton::No);
        f.caixas.answer(MsgButton::Yes);
        d->btnFechar->click();
        QVERIFY(d->isClosed());
        // Yes throws the pending row away: the table still has the 7 rows of the fixture.
        QCOMPARE(f.contaVeiculos(), 7);
    }

    void openedByClassName() {
        Fixture f;
        // The name is looked up as text, so a renamed or unregistered class would surface only at
        // run time. The cast below also fails if the registry returns nothing or another form.
        std::unique_ptr<forms::Form> w(
            forms::WindowRegistry::create(QStringLiteral("TfrmCadContratoNewVeiculos"), nullptr));
        QVERIFY(qobject_cast<TfrmCadContratoNewVeiculos*>(w.get()));
    }
};

// Supplies main with the application object the widgets need. The include after it brings in the
// meta-object code, necessary because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestVeiculos)
#include "tst_veiculos.moc"
