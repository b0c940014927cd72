/*
 * Tests the research page that the vehicle and person registers share: the list of linked
 * customers with their research state, and the button that writes a new research request. Host
 * stands for the register window, and init() gives each run a new database with three customers,
 * one of them outside the research group. Typically a test builds the page with pagina(), fills it
 * with CarregaListaPesquisa(), picks a customer with escolhe() and clicks pbPesquisaAutomatica.
 * The billing check is scripted: contratados_ decides its answers and chamadas_ counts its calls.
 * Answers to message boxes must be queued before the click that raises them.
 */
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "db/DemoInstallation.h"
#include "platform/data/DataSet.h"
#include "registers/ResearchPage.h"
#include "registers/ResearchProfile.h"
#include "registers/UTrataAnexos.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using registers::ResearchPage;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// These codes must match the rows that init() inserts; Host also has person 10 written into its
// SQL.
constexpr int kVeiculo = 1;
constexpr int kPessoa = 10;
constexpr int kDono = 500;
// Differs from the operator 1 that init() stores in PF, so a changed operator can be told from an
// untouched one.
constexpr int kOperador = 44;

// Starting at midnight leaves no fraction of a second for the database to round, so a date written
// and read back compares equal.
QDateTime diasAtras(int dias) {
    return QDate::currentDate().addDays(-dias).startOfDay();
}

// The register window as far as the page asks it. A person is saved as the register does it:
// its checks, then the PF row and the status-log row, with no commit.
class Host : public registers::ResearchHost {
public:
    // Grava writes the PF row and answers true. Recusa shows a box and answers false before
    // touching the database. Falha writes the PF row first and fails afterwards, so the caller has
    // a change to undo.
    enum Salva { Grava, Recusa, Falha };
    int tipo = kAnexoVeiculo;
    int codigo = 0;
    // A null value means that the vehicle has no owner, which the page must refuse.
    QVariant dono;
    QDate cnh;
    Salva salva = Grava;
    // Counts the calls, the refused and failing ones included, so a test can tell a save that
    // failed from one never asked for.
    int salvas = 0;

    int codigoPesquisa() const override { return codigo; }
    QVariant proprietario() const override { return dono; }
    QDate vencimentoCNH() const override {
        // qFatal ends the whole run, so a page that asks this of the vehicle register cannot pass
        // unnoticed.
        if (tipo == kAnexoVeiculo)
            qFatal("the vehicle register is never asked for a licence");
        return cnh;
    }
    bool salvaPessoa(const QList<registers::CampoPF>& campos) override {
        if (tipo == kAnexoVeiculo)
            qFatal("the vehicle register is never asked to save a person");
        ++salvas;
        if (salva == Recusa) {
            ui::showMessage(MsgIcon::Error, "Aviso", "Cidade  é de preenchimento obrigatório!!!");
            return false;
        }
        data::DataSet pf(data::ConnectionFamily::Bde, "db");
        // With cached updates, post() keeps the change in the data set; it reaches the table
        // through the modify statement when applyQueryChanges() runs.
        pf.setCachedUpdates(true);
        pf.updateStatements().setModifySql(
            "UPDATE PF SET FLSITPF = :FLSITPF, DTULTPESQ = :DTULTPESQ, CDOP = :CDOP "
            "WHERE CdPFJ = :OLD_CdPFJ");
        pf.open("SELECT CdPFJ, FLSITPF, DTULTPESQ, CDOP FROM PF WHERE CdPFJ = 10");
        pf.edit();
        // The page decides which fields to set. They must be among the columns selected above,
        // since fields are looked up there by name.
        for (const registers::CampoPF& c : campos)
            pf.fieldByName(c.nome).setValue(c.valor);
        pf.post();
        if (!forms::applyQueryChanges(pf))
            return false;
        // The status-log row goes after the PF row; here it cannot be written.
        if (salva == Falha) {
            // The column semColuna does not exist, so the insert throws after the PF row has been
            // updated. The error is shown here and only false goes back, so the page has no reason
            // to show a second box.
            try {
                db::Connection::named("db").execute(
                    "INSERT INTO log_korvid (cdpfj, semColuna) VALUES (10, 1)");
            } catch (const std::exception& e) {
                MostraErroBanco(e);
                return false;
            }
        }
        return true;
    }
};

}  // namespace

class TestSolicitacoes : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempInstallation> inst_;
    // Replaced by init() for each run. Tests use it to prepare rows and to read back what the page
    // wrote.
    std::unique_ptr<test::FreshDatabase> db_;
    std::unique_ptr<test::ScriptedMessages> boxes_;
    std::unique_ptr<test::ScriptedProcedure> billing_;
    // Read each time the billing check is called, so a test can change the contracts between two
    // fills of the same page.
    QSet<int> contratados_;
    int chamadas_ = 0;
    Host host_;
    // Declared after host_, whose address the page receives, so that the page is destroyed first.
    std::unique_ptr<ResearchPage> page_;

    // The page of the register kind, over vehicle 1 (owner 500) or person 10.
    ResearchPage& pagina(int tipo) {
        // Resets the code, the owner and the licence date. A test that needs other values must set
        // them after this call, as expiry() does with the licence.
        host_.tipo = tipo;
        host_.codigo = tipo == kAnexoVeiculo ? kVeiculo : kPessoa;
        host_.dono = kDono;
        // A licence valid for another year keeps the "(CNH VENCIDA)" suffix out of the tests that
        // are not about licences.
        host_.cnh = QDate::currentDate().addYears(1);
        // The previous page is destroyed here, so a reference returned by an earlier call must no
        // longer be used.
        page_ = std::make_unique<ResearchPage>(tipo, &host_);
        return *page_;
    }

    // Customer code -> list row.
    QMap<int, registers::LinhaPesquisa> listados() const {
        // The map sorts by customer code, so codigos() answers in ascending order whatever the
        // order of the list.
        QMap<int, registers::LinhaPesquisa> m;
        for (const registers::LinhaPesquisa& l : page_->linhas())
            m.insert(l.cdCli, l);
        return m;
    }
    QList<int> codigos() const { return listados().keys(); }

    void escolhe(int cdCli) {
        // The box is ordered by name, so the entry is found by the customer code stored with it.
        // For a customer not listed, findData() gives -1, the choice is cleared and the comparison
        // below fails. A failed comparison leaves only this helper; the calling test runs on,
        // already marked as failed.
        page_->cbCliente->setCurrentIndex(
            page_->cbCliente->findData(cdCli, registers::ResearchListModel::kCodigoCliente));
        QCOMPARE(page_->clienteEscolhido(), QVariant(cdCli));
    }
    int solicitacoes() const {
        return db_->value("SELECT COUNT(*) FROM SolicitacaoPesquisa").toInt();
    }
    // Checks both directions: no box appeared that was not scripted, and no scripted answer was
    // left unused.
    void checkBoxes() {
        QCOMPARE(boxes_->unexpected(), QStringList());
        QCOMPARE(boxes_->pending(), 0);
    }

private slots:
    void initTestCase() {
        // One refusal box of the vehicle register carries the application title as its caption, so
        // the title must be known.
        ui::setApplicationTitle(QStringLiteral("Korvid"));
        // Replaces the pause of the key generator with an empty function, so the test where no key
        // can be had does not wait.
        lib::setPausaBuscaID([](int) {});
    }

    // Every situation the list names, and the codes beside them, which read blank. One
    // function with a loop: the fixture's database is not needed here.
    void situationTexts() {
        // Codes 7 and 12 lie between or beside named ones and still read blank, so the text cannot
        // come from a simple range check. -1 and 14 cover the values outside.
        const QList<QPair<int, QString>> textos{{0, QStringLiteral("AGUARDANDO PESQUISA")},
                                                {1, QStringLiteral("EM PESQUISA")},
                                                {2, QStringLiteral("INDICADO")},
                                                {3, QStringLiteral("NÃO INDICADO")},
                                                {4, QStringLiteral("CANCELADO")},
                                                {5, QStringLiteral("AGUARDANDO CONTATO")},
                                                {6, QStringLiteral("CADASTRO EXPIRADO")},
                                                {8, QStringLiteral("SEM PESQUISA")},
                                                {13, QStringLiteral("EM ANÁLISE")},
                                                {-1, QString()},
                                                {7, QString()},
                                                {9, QString()},
                                                {12, QString()},
                                                {14, QString()}};
        for (const auto& [codigo, texto] : textos)
            QCOMPARE(registers::TextoSituacaoPesquisa(codigo), texto);
    }

    // Customers 101 and 102 share research group 1; 103 has none. Vehicle 1 and person 10 are
    // linked to all three; 102's research approved them 30 days ago, with its code handed over.
    void init() {
        inst_ = std::make_unique<test::TempInstallation>();
        db_ = std::make_unique<test::FreshDatabase>();
        boxes_ = std::make_unique<test::ScriptedMessages>();
        // The page takes the operator from this parameter; it comes back in the request row and in
        // the person's PF row.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        contratados_ = {101, 102, 103};
        chamadas_ = 0;
        // Stands in for the stored procedure and answers as it would, with one row and one column
        // holding 1 or 0.
        billing_ = std::make_unique<test::ScriptedProcedure>(
            "FATspVerificaServicoContratado", QStringList{"cdCli", "cdProdutoFaturamento"},
            [this](db::ProcedureContext&, QList<db::ProcParam>& params) {
                // Counted before the product is looked at, so a call for any product adds to the
                // total.
                ++chamadas_;
                // Any product other than 11 is answered with 0, so a page asking for the wrong
                // product would list nobody.
                const bool sim = db::procParam(params, "cdProdutoFaturamento").toInt() == 11 &&
                                 contratados_.contains(db::procParam(params, "cdCli").toInt());
                db::ResultSet rs;
                rs.columns.append(db::Column{"FLSERVICOCONTRATADO", {}, QMetaType::Int});
                rs.rows.append(QVariantList{sim ? 1 : 0});
                db::ProcResult r;
                r.resultSets.append(rs);
                return r;
            });
        // Research 30 days old with 365 days of validity expires 335 days from today, so the
        // seeded research is valid.
        const QDateTime d = diasAtras(30);
        db_->exec(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, dsNome) VALUES "
            "(101, 'J', 'TRANSPORTES BETA'), (102, 'J', 'ALFA LOGISTICA'), "
            "(103, 'J', 'CARGAS GAMA'), (10, 'F', 'JOSE DA SILVA'), (500, 'F', 'DONO')");
        db_->exec(
            "INSERT INTO GRUPOPESQUISACLI (CDGRUPOPESQUISA, CDCLI) VALUES (1, 101), (1, 102)");
        // Vehicle 2 differs from vehicle 1 only in code and plate. It exists so that a query that
        // forgets the vehicle finds a wrong row.
        db_->exec(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdPropVeic, flSitVeic, dtUltPesq, vlDiasExpir) "
            "VALUES (1, 'ABC1D23', 500, 2, :d, 365), (2, 'XYZ9876', 500, 2, :d, 365)",
            {{"d", d}});
        // The three links cover three cases: 101 has no state of its own and depends on its group,
        // 102 has its own approval, and 103 is waiting with state 0.
        db_->exec(
            "INSERT INTO VeicCli (cdVeic, cdCli, flVinculo, flSitVeic, dtUltPesq) VALUES "
            "(1, 101, 'F', NULL, NULL), (1, 102, 'A', 2, :d), (1, 103, 'T', 0, NULL), "
            "(2, 102, 'F', 2, :d)",
            {{"d", d}});
        // Person 11 plays the part that vehicle 2 plays for vehicles: same state and date, but not
        // the person shown.
        db_->exec(
            "INSERT INTO PF (CdPFJ, flSitPF, dtUltPesq, vlDiasExpir, CdOp) VALUES "
            "(10, 2, :d, 365, 1), (11, 2, :d, 365, 1)",
            {{"d", d}});
        db_->exec(
            "INSERT INTO PFCli (cdpfj, CdCli, flVinculo, flSitPF, dtUltPesq) VALUES "
            "(10, 101, 'F', NULL, NULL), (10, 102, 'A', 2, :d), (10, 103, 'T', 0, NULL), "
            "(11, 102, 'F', 2, :d)",
            {{"d", d}});
        // Concluded requests: 102's at the research date, an older one of 102, a later one of
        // 103 (outside the group) and of another vehicle and person at the same date.
        db_->exec(
            "INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, cdpas, cdveic, cdpfj, stsolpesq, "
            "dtConclPesq, dhConc, dsSenha) VALUES "
            "(1, 102, 1, 1, NULL, 9, :d, :d, 'BM5512-9'), "
            "(2, 102, 1, 1, NULL, 9, :velha, :velha, 'VELHA-V'), "
            "(3, 103, 1, 1, NULL, 9, :depois, :d, 'GAMA-V'), "
            "(4, 102, 1, 2, NULL, 9, :depois, :d, 'OUTRO-V'), "
            "(5, 102, 1, NULL, 10, 9, :d, :d, 'BM7730-2'), "
            "(6, 102, 1, NULL, 10, 9, :velha, :velha, 'VELHA-P'), "
            "(7, 103, 1, NULL, 10, 9, :depois, :d, 'GAMA-P'), "
            "(8, 102, 1, NULL, 11, 9, :depois, :d, 'OUTRO-P')",
            {{"d", d}, {"velha", diasAtras(400)}, {"depois", diasAtras(29)}});
        // The next key handed out is 101, well clear of the keys 1 to 8 used above.
        db_->exec("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDSOLPESQ', 100)");
    }
    // Takes things down in the reverse order of their creation: the page goes before the billing
    // script and the database it works with. The new Host brings back the Grava setting and a save
    // count of zero.
    void cleanup() {
        page_.reset();
        billing_.reset();
        boxes_.reset();
        db_.reset();
        inst_.reset();
        host_ = Host();
    }

    // A customer is listed when its research product (11) is contracted. A rebuild that keeps
    // the list holds exactly the customers shown before and never asks the billing check; one
    // that does not asks again. The "Cliente:" list is ordered by name and keeps its choice only
    // while the customer is listed.
    void listedCustomers_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("manter");
        QTest::addColumn<QList<int>>("listados");
        QTest::addColumn<int>("chamadas");
        for (auto [nome, tipo] :
             {std::pair{"vehicle", kAnexoVeiculo}, std::pair{"person", kAnexoPessoa}}) {
            // The contracts change from 101 and 102 to 102 and 103 between the two fills. Asking
            // again gives the new pair after three calls, one for each linked customer.
            QTest::addRow("%s, asked again", nome) << tipo << false << QList<int>{102, 103} << 3;
            // Keeping the list gives the old pair with no call, although 101 is no longer
            // contracted and 103 now is.
            QTest::addRow("%s, kept", nome) << tipo << true << QList<int>{101, 102} << 0;
        }
    }
    void listedCustomers() {
        QFETCH(int, tipo);
        QFETCH(bool, manter);
        QFETCH(QList<int>, listados);
        QFETCH(int, chamadas);
        ResearchPage& page = pagina(tipo);
        contratados_ = {101, 102};
        page.CarregaListaPesquisa(host_.codigo, false);
        QCOMPARE(codigos(), (QList<int>{101, 102}));
        // All three linked customers are asked about, and 103 is dropped by the answer.
        QCOMPARE(chamadas_, 3);
        QCOMPARE(page.cbCliente->count(), 2);
        QCOMPARE(page.cbCliente->itemText(0), QStringLiteral("ALFA LOGISTICA"));
        QCOMPARE(page.cbCliente->itemText(1), QStringLiteral("TRANSPORTES BETA"));
        // Filling the list chooses nobody, even when customers are there; the user has to pick
        // one.
        QCOMPARE(page.clienteEscolhido(), QVariant());
        escolhe(101);

        contratados_ = {102, 103};
        // Reset so that the next count covers the second fill alone.
        chamadas_ = 0;
        page.CarregaListaPesquisa(host_.codigo, manter);
        QCOMPARE(codigos(), listados);
        QCOMPARE(chamadas_, chamadas);
        // Customer 101 stays chosen when the list is kept. When the check is asked again it leaves
        // the list and the choice becomes null.
        QCOMPARE(page.clienteEscolhido(), listados.contains(101) ? QVariant(101) : QVariant());
        // Holds for the kept list too: 101 still counts as contracted there, because its earlier
        // answer is carried over.
        for (const registers::LinhaPesquisa& l : page.linhas())
            QCOMPARE(l.flContrato, 1);
        // A new record: nothing listed, nothing kept.
        page.CarregaListaPesquisa(-1, false);
        QVERIFY(page.linhas().isEmpty());
        QCOMPARE(page.clienteEscolhido(), QVariant());
        checkBoxes();
    }

    // Refills one after another, the page shown or not: the grid and the "Cliente:" list (a
    // name-ordered view of the same rows) show every refill's customers, also after refills
    // with no rows (new records), and the grid paints again afterwards.
    void refillsReachTheViews_data() {
        QTest::addColumn<bool>("mostrada");
        QTest::newRow("page not shown") << false;
        QTest::newRow("page shown") << true;
    }
    void refillsReachTheViews() {
        QFETCH(bool, mostrada);
        ResearchPage& page = pagina(kAnexoVeiculo);
        if (mostrada) {
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
        }
        QCOMPARE(page.grdPesquisa->isVisible(), mostrada);
        // Reads the names through the combo box itself, so that a view left behind by its model
        // shows up.
        const auto nomes = [&page] {
            QStringList n;
            for (int i = 0; i < page.cbCliente->count(); ++i)
                n << page.cbCliente->itemText(i);
            return n;
        };
        const QStringList beta{QStringLiteral("TRANSPORTES BETA")};
        // The steps cover two empty fills in a row, a fill from empty, a change to a wholly
        // different customer, a return to empty and the same fill twice. The steps with code -1
        // have 101 contracted, so their empty list comes from the code and not from the contracts.
        const struct {
            int codigo;
            QSet<int> contratados;
            QStringList clientes;  // by name
        } passos[] = {
            {-1, {101}, {}},
            {-1, {101}, {}},
            {kVeiculo, {101, 102}, {QStringLiteral("ALFA LOGISTICA"), beta.first()}},
            {kVeiculo, {103}, {QStringLiteral("CARGAS GAMA")}},
            {-1, {101}, {}},
            {-1, {101}, {}},
            {kVeiculo, {101}, beta},
            {kVeiculo, {101}, beta},
        };
        for (const auto& passo : passos) {
            contratados_ = passo.contratados;
            page.CarregaListaPesquisa(passo.codigo, false);
            QCOMPARE(nomes(), passo.clientes);
            // The vertical header keeps its own row count, so this shows that the grid has
            // followed the refill and not just the model.
            QCOMPARE(page.grdPesquisa->verticalHeader()->count(), passo.clientes.size());
            // A widget left with updates disabled would not paint again, so they must be on after
            // every step, the empty ones included.
            QCOMPARE(page.grdPesquisa->updatesEnabled(), true);
        }
        checkBoxes();
    }

    // 102's approved research counts for 101 (same group): situation, date, expiry and code;
    // 103 keeps its own waiting state. The grid shows the rows, latest research first.
    void groupResearch_data() {
        // The link type F reads differently in the two registers: "Frota" for a vehicle and
        // "Funcionário" for a person.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("frota");
        QTest::addColumn<QString>("senha");
        QTest::newRow("vehicle") << kAnexoVeiculo << "Frota"
                                 << "BM5512-9";
        QTest::newRow("person") << kAnexoPessoa << "Funcionário"
                                << "BM7730-2";
    }
    void groupResearch() {
        QFETCH(int, tipo);
        QFETCH(QString, frota);
        QFETCH(QString, senha);
        ResearchPage& page = pagina(tipo);
        // A later request of 102, concluded after the research date: not the research's code.
        db_->exec(
            "INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, cdpas, cdveic, cdpfj, "
            "stsolpesq, dtConclPesq, dhConc, dsSenha) VALUES "
            "(9, 102, 1, 1, NULL, 9, :depois, :depois, 'DEPOIS-V'), "
            "(10, 102, 1, NULL, 10, 9, :depois, :depois, 'DEPOIS-P')",
            {{"depois", diasAtras(29)}});
        page.CarregaListaPesquisa(host_.codigo, false);
        const auto m = listados();
        QCOMPARE(m.size(), 3);
        const QDateTime d = diasAtras(30);
        // The link of 101 holds neither state nor date, so what it shows here can only come from
        // the group.
        for (int cdCli : {101, 102}) {
            const registers::LinhaPesquisa& l = m[cdCli];
            QCOMPARE(l.dsSituacao, QStringLiteral("INDICADO"));
            QCOMPARE(l.flSituacao, QVariant(2));
            QCOMPARE(l.dtPesquisa, d);
            QCOMPARE(l.dtExpiracao, d.addDays(365));
            QCOMPARE(l.dsSenha, senha);
        }
        // The group shares the research but not the link: each customer keeps its own link type.
        QCOMPARE(m[101].dsVinculo, frota);
        QCOMPARE(m[102].dsVinculo, QStringLiteral("Agregado"));
        QCOMPARE(m[103].dsVinculo, QStringLiteral("Terceiro"));
        // The vehicle and the person are both approved, but 103 is in no group, so its own state 0
        // stands, without date, expiry or code.
        QCOMPARE(m[103].dsSituacao, QStringLiteral("AGUARDANDO PESQUISA"));
        QVERIFY(!m[103].dtPesquisa.isValid());
        QVERIFY(!m[103].dtExpiracao.isValid());
        QCOMPARE(m[103].dsSenha, QString());

        // The grid: its captions, 102 (latest research) first and shown, dates as dates.
        QAbstractItemModel* grade = page.grdPesquisa->model();
        // Reads through the grid's model, so the captions and the column order are checked as the
        // user sees them.
        QStringList titulos;
        for (int c = 0; c < grade->columnCount(); ++c)
            titulos << grade->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Cliente", "Vínculo", "Situação", "Data Pesquisa",
                                       "Data Expiração", "Senha"}));
        QCOMPARE(grade->data(grade->index(0, 0)).toString(), QStringLiteral("ALFA LOGISTICA"));
        // The cell gives the day alone, without the midnight time that the stored value carries.
        QCOMPARE(grade->data(grade->index(0, 3)).toString(), d.toString("dd/MM/yyyy"));
        QCOMPARE(grade->data(grade->index(0, 5)).toString(), senha);
        QCOMPARE(page.grdPesquisa->currentIndex().row(), 0);
        checkBoxes();
    }

    // The vehicle's approved research counts for a link whose customer is in a research group,
    // alone in it too (the link's own customer shares the group with itself); otherwise, or when
    // the vehicle is not approved, the link's own state stands.
    void vehicleResearchOfTheLinksOwnGroup_data() {
        QTest::addColumn<bool>("grupo");  // 103 alone in research group 2
        QTest::addColumn<int>("situacaoVeiculo");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("senha");
        // The code is GAMA-V, from 103's own request 3: group 2 has no other member whose request
        // could supply it.
        QTest::newRow("in a group, vehicle approved") << true << 2 << "INDICADO"
                                                      << "GAMA-V";
        QTest::newRow("in no group, vehicle approved") << false << 2 << "AGUARDANDO PESQUISA"
                                                       << "";
        // State 3 on the vehicle is not passed on to the link, which still reads as waiting.
        QTest::newRow("in a group, vehicle refused") << true << 3 << "AGUARDANDO PESQUISA"
                                                     << "";
    }
    void vehicleResearchOfTheLinksOwnGroup() {
        QFETCH(bool, grupo);
        QFETCH(int, situacaoVeiculo);
        QFETCH(QString, situacao);
        QFETCH(QString, senha);
        if (grupo)
            db_->exec("INSERT INTO GRUPOPESQUISACLI (CDGRUPOPESQUISA, CDCLI) VALUES (2, 103)");
        // Changes the vehicle's own row; the state of the link in VeicCli stays 0, so the test can
        // tell which of the two was used.
        db_->exec("UPDATE VEICULO SET flSitVeic = :s WHERE cdVeic = 1", {{"s", situacaoVeiculo}});
        ResearchPage& page = pagina(kAnexoVeiculo);
        page.CarregaListaPesquisa(host_.codigo, false);
        const registers::LinhaPesquisa l = listados().value(103);
        // value() gives a default row when the customer is missing, so the code is checked first
        // to show that 103 was listed.
        QCOMPARE(l.cdCli, 103);
        QCOMPARE(l.dsNome, QStringLiteral("CARGAS GAMA"));
        QCOMPARE(l.flContrato, 1);
        QCOMPARE(l.dsSituacao, situacao);
        // State 2 comes from the vehicle, and 0 is the link's own state from init().
        QCOMPARE(l.flSituacao, QVariant(situacao == "INDICADO" ? 2 : 0));
        const QDateTime d = diasAtras(30);
        QCOMPARE(l.dtPesquisa, situacao == "INDICADO" ? d : QDateTime());
        QCOMPARE(l.dtExpiracao, situacao == "INDICADO" ? d.addDays(365) : QDateTime());
        QCOMPARE(l.dsSenha, senha);
        QCOMPARE(l.dsVinculo, QStringLiteral("Terceiro"));
        checkBoxes();
    }

    // A link never researched (no situation) outside any research group reads "SEM PESQUISA".
    void linkWithoutSituation_data() {
        QTest::addColumn<int>("tipo");
        QTest::newRow("vehicle") << kAnexoVeiculo;
        QTest::newRow("person") << kAnexoPessoa;
    }
    void linkWithoutSituation() {
        QFETCH(int, tipo);
        // Both link tables are changed, so the same body serves both kinds. Customer 101 also has
        // a null state, but there the group supplies one; 103 has no group to fall back on.
        db_->exec("UPDATE VeicCli SET flSitVeic = NULL WHERE cdCli = 103");
        db_->exec("UPDATE PFCli SET flSitPF = NULL WHERE CdCli = 103");
        ResearchPage& page = pagina(tipo);
        page.CarregaListaPesquisa(host_.codigo, false);
        const registers::LinhaPesquisa l = listados().value(103);
        QCOMPARE(l.cdCli, 103);
        QCOMPARE(l.dsSituacao, QStringLiteral("SEM PESQUISA"));
        // The missing state is reported as code 8, not passed on as null.
        QCOMPARE(l.flSituacao, QVariant(8));
        QVERIFY(!l.dtPesquisa.isValid());
        QVERIFY(!l.dtExpiracao.isValid());
        QCOMPARE(l.dsSenha, QString());
        checkBoxes();
    }

    // 102's own approved research, done some days ago, with its register's validity days, and
    // for persons the licence's expiry (days from today; null: none).
    void expiry_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<QVariant>("validade");
        QTest::addColumn<QVariant>("cnh");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QVariant>("expira");  // days from today; null: no expiry
        const QVariant nada;
        QTest::newRow("vehicle, valid")
            << kAnexoVeiculo << 30 << QVariant(365) << nada << "INDICADO" << QVariant(335);
        // 365 days ago plus 365 days is today, and research is still valid on its last day.
        QTest::newRow("vehicle, expires today")
            << kAnexoVeiculo << 365 << QVariant(365) << nada << "INDICADO" << QVariant(0);
        // One day older, the expiry falls on yesterday and the state changes. Together with the
        // row above this fixes the limit to the day.
        QTest::newRow("vehicle, expired yesterday")
            << kAnexoVeiculo << 366 << QVariant(365) << nada << "CADASTRO EXPIRADO" << QVariant(-1);
        // Without validity days there is no expiry date, so even research 900 days old stays
        // approved.
        QTest::newRow("vehicle, no validity")
            << kAnexoVeiculo << 900 << nada << nada << "INDICADO" << nada;
        QTest::newRow("person, licence valid")
            << kAnexoPessoa << 30 << QVariant(365) << QVariant(10) << "INDICADO" << QVariant(335);
        // The licence follows the same rule: its last day still counts as valid.
        QTest::newRow("person, licence ends today")
            << kAnexoPessoa << 30 << QVariant(365) << QVariant(0) << "INDICADO" << QVariant(335);
        // An expired licence changes only the text. The state stays 2 and the expiry date is still
        // that of the research.
        QTest::newRow("person, licence expired")
            << kAnexoPessoa << 30 << QVariant(365) << QVariant(-1) << "INDICADO (CNH VENCIDA)"
            << QVariant(335);
        // A missing licence date is treated as an expired licence.
        QTest::newRow("person, no licence") << kAnexoPessoa << 30 << QVariant(365) << nada
                                            << "INDICADO (CNH VENCIDA)" << QVariant(335);
        // 400 days ago plus 30 days is 370 days before today. Expired research takes precedence,
        // so the text does not mention the licence.
        QTest::newRow("person, research and licence expired")
            << kAnexoPessoa << 400 << QVariant(30) << QVariant(-1) << "CADASTRO EXPIRADO"
            << QVariant(-370);
        QTest::newRow("person, no validity")
            << kAnexoPessoa << 900 << nada << QVariant(10) << "INDICADO" << nada;
    }
    void expiry() {
        QFETCH(int, tipo);
        QFETCH(int, diasAtras);
        QFETCH(QVariant, validade);
        QFETCH(QVariant, cnh);
        QFETCH(QString, situacao);
        QFETCH(QVariant, expira);
        // The leading :: reaches the function, because the fetched int of the same name hides it
        // here. A null validade is written as a null column.
        const db::Params p{{"d", ::diasAtras(diasAtras)}, {"v", validade}};
        db_->exec("UPDATE VEICULO SET dtUltPesq = :d, vlDiasExpir = :v", p);
        db_->exec("UPDATE VeicCli SET dtUltPesq = :d WHERE cdCli = 102", p);
        db_->exec("UPDATE PF SET vlDiasExpir = :v", p);
        // PF.dtUltPesq keeps the 30 days from init(), so the persons' rows with 400 and 900 days
        // show that the date is taken from the link.
        db_->exec("UPDATE PFCli SET dtUltPesq = :d WHERE CdCli = 102", p);
        ResearchPage& page = pagina(tipo);
        // Set after pagina(), which would otherwise overwrite it with a licence valid for a year.
        // A null column value becomes an invalid date.
        host_.cnh = cnh.isNull() ? QDate() : QDate::currentDate().addDays(cnh.toInt());
        page.CarregaListaPesquisa(host_.codigo, false);
        const registers::LinhaPesquisa l = listados().value(102);
        QCOMPARE(l.dsSituacao, situacao);
        // "INDICADO (CNH VENCIDA)" also keeps state 2; only expired research turns it into 6.
        QCOMPARE(l.flSituacao, QVariant(situacao == "CADASTRO EXPIRADO" ? 6 : 2));
        QCOMPARE(l.dtExpiracao, expira.isNull()
                                    ? QDateTime()
                                    : QDate::currentDate().addDays(expira.toInt()).startOfDay());
        checkBoxes();
    }

    // Each refusal of "Pesquisa Automática": its box, and no request written.
    void refusals_data() {
        QTest::addColumn<int>("tipo");
        // Names the step that has to fail. Several names are joined by a plus sign and split again
        // in the test.
        QTest::addColumn<QString>("passo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icone");
        QTest::addColumn<int>("botoes");
        QTest::addColumn<int>("padrao");
        const int ok = int(MsgButton::Ok), simNao = int(MsgButton::Yes | MsgButton::No);
        const int aviso = int(MsgIcon::Warning), nenhum = int(MsgIcon::None);
        for (auto [nome, tipo] :
             {std::pair{"vehicle", kAnexoVeiculo}, std::pair{"person", kAnexoPessoa}})
            QTest::addRow("%s, no customer", nome)
                << tipo << "cliente"
                << "Não foi selecionado o cliente."
                << "Atenção!" << aviso << ok << int(MsgButton::None);
        // This box differs from the other refusals: it has no icon, and its caption is the
        // application title.
        QTest::newRow("vehicle, no code")
            << kAnexoVeiculo << "codigo"
            << "Veículo não encontrado, selecione outro veículo para enviar para pesquisa"
            << "Korvid" << nenhum << ok << int(MsgButton::None);
        QTest::newRow("person, no code")
            << kAnexoPessoa << "codigo"
            << "Perfil profissional não encontrado, selecione outro perfil para enviar para "
               "pesquisa."
            << "Atenção!" << aviso << ok << int(MsgButton::None);
        QTest::newRow("vehicle, open request")
            << kAnexoVeiculo << "aberta"
            << "Já existe uma pesquisa em aberto para este veículo."
            << "Atenção!" << aviso << ok << int(MsgButton::None);
        QTest::newRow("person, open request") << kAnexoPessoa << "aberta"
                                              << "Já existe uma pesquisa em aberto para este perfil"
                                              << "Atenção!" << aviso << ok << int(MsgButton::None);
        QTest::newRow("vehicle, no owner") << kAnexoVeiculo << "dono"
                                           << "Não foi selecionado o proprietário."
                                           << "Atenção!" << aviso << ok << int(MsgButton::None);
        // Two steps failing at once (the passo names both): the earlier one's box.
        for (auto [nome, tipo] :
             {std::pair{"vehicle", kAnexoVeiculo}, std::pair{"person", kAnexoPessoa}})
            QTest::addRow("%s, no customer and no code", nome)
                << tipo << "cliente+codigo"
                << "Não foi selecionado o cliente."
                << "Atenção!" << aviso << ok << int(MsgButton::None);
        // The open request is reported before the missing owner, which fixes the order of these
        // two checks.
        QTest::newRow("vehicle, open request and no owner")
            << kAnexoVeiculo << "aberta+dono"
            << "Já existe uma pesquisa em aberto para este veículo."
            << "Atenção!" << aviso << ok << int(MsgButton::None);
        QTest::newRow("vehicle, not confirmed")
            << kAnexoVeiculo << "confirma"
            << "Confirma a inclusão da Pesquisa?"
            << "Confirmação" << int(MsgIcon::Question) << simNao << int(MsgButton::Yes);
        // The person's question has No as its default button, while the vehicle's has Yes. The
        // texts differ too, in the capital P of "Pesquisa".
        QTest::newRow("person, not confirmed")
            << kAnexoPessoa << "confirma"
            << "Confirma a inclusão da pesquisa?"
            << "Confirmação" << int(MsgIcon::Question) << simNao << int(MsgButton::No);
    }
    void refusals() {
        QFETCH(int, tipo);
        QFETCH(QString, passo);
        QFETCH(QString, texto);
        QFETCH(QString, caption);
        QFETCH(int, icone);
        QFETCH(int, botoes);
        QFETCH(int, padrao);
        ResearchPage& page = pagina(tipo);
        page.show();
        // Needed for the focus check at the end, since hasFocus() is true only in the active
        // window.
        QApplication::setActiveWindow(&page);
        page.CarregaListaPesquisa(host_.codigo, false);
        const QString coluna = tipo == kAnexoVeiculo ? "cdveic" : "cdpfj";
        // A request at state 6 or later is closed: it never stops a new one.
        db_->exec(QString("INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, %1, stsolpesq) "
                          "VALUES (50, 101, :c, 6)")
                      .arg(coluna),
                  {{"c", host_.codigo}});
        const QStringList passos = passo.split('+');
        // Without this choice the combo box stays empty after the fill, which is the "cliente"
        // case.
        if (!passos.contains("cliente"))
            escolhe(103);
        // State 5 is the last one that counts as open, next to the closed 6 inserted above. The
        // request belongs to 102 while 103 is chosen, so an open request of any customer of the
        // vehicle or person stops a new one.
        if (passos.contains("aberta"))
            db_->exec(QString("INSERT INTO SolicitacaoPesquisa (cdsolpesq, cdCli, %1, stsolpesq) "
                              "VALUES (51, 102, :c, 5)")
                          .arg(coluna),
                      {{"c", host_.codigo}});
        // Changed after the list was filled, so a customer can still be chosen. A missing code is
        // 0 in the vehicle register and -666 in the person register.
        if (passos.contains("codigo"))
            host_.codigo = tipo == kAnexoVeiculo ? 0 : -666;
        if (passos.contains("dono"))
            host_.dono = QVariant();
        // Counted after the preparing inserts, so that only a row written by the click could
        // change the number.
        const int antes = solicitacoes();
        // In the "confirma" rows the question itself is the box being tested, and it is answered
        // with No.
        boxes_->answer(passo == "confirma" ? MsgButton::No : MsgButton::Ok, texto);
        page.pbPesquisaAutomatica->click();
        checkBoxes();
        const test::ShownBox& caixa = boxes_->shown().last();
        QCOMPARE(caixa.caption, caption);
        QCOMPARE(int(caixa.icon), icone);
        QCOMPARE(int(caixa.buttons), botoes);
        QCOMPARE(int(caixa.defaultButton), padrao);
        QCOMPARE(solicitacoes(), antes);
        // No refusal may reach the save of the person, which would already change the PF row.
        QCOMPARE(host_.salvas, 0);
        // When the missing customer is what was reported, the focus goes to the customer list. In
        // the joined row it is also the first failure.
        if (passos.first() == "cliente")
            QVERIFY(page.cbCliente->hasFocus());
    }

    // No key from the generator: its message, no row, nothing saved.
    void noKey() {
        int chamadas = 0;
        QString campo;
        // Replaces the key generator for this test and answers -1, meaning that no key could be
        // had. The name of the requested counter is kept for the check below.
        test::ScriptedProcedure buscaId(
            "BuscaID", {"Campo", "inc"}, [&](db::ProcedureContext&, QList<db::ProcParam>& p) {
                ++chamadas;
                campo = db::procParam(p, "Campo").toString();
                db::ResultSet rs;
                rs.columns.append(db::Column{"NovoCod", {}, QMetaType::Int});
                rs.rows.append(QVariantList{-1});
                db::ProcResult r;
                r.resultSets.append(rs);
                return r;
            });
        ResearchPage& page = pagina(kAnexoPessoa);
        page.CarregaListaPesquisa(host_.codigo, false);
        escolhe(103);
        const int antes = solicitacoes();
        // The question comes first, so a key is asked for only after the user has confirmed.
        boxes_->answer(MsgButton::Yes, "Confirma a inclusão da pesquisa?");
        boxes_->answer(MsgButton::Ok,
                       "Erro na criação do código da pesquisa. Avise setor de Suporte.");
        page.pbPesquisaAutomatica->click();
        checkBoxes();
        // The generator may be tried more than once before the page gives up, so the number of
        // calls is left open.
        QVERIFY(chamadas > 0);
        QCOMPARE(campo, QStringLiteral("CDSOLPESQ"));
        QCOMPARE(boxes_->shown().last().caption, QStringLiteral("Erro!"));
        QCOMPARE(boxes_->shown().last().icon, MsgIcon::Error);
        QCOMPARE(solicitacoes(), antes);
        QCOMPARE(host_.salvas, 0);
    }

    // The request row as the options make it, read whole; then the list is rebuilt keeping its
    // customers. A person's PF row gets situation 0, the request's time and the operator. The
    // vehicle is 7 here, so that no code of the row equals another.
    void requestRow_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("linha");
        // The third value follows the provider button, 1 for the default and 821 for the other.
        // The last one is the contact way: 0 for none, 1 for e-mail, 2 for fax. A vehicle row
        // leaves the person empty, shown as ~, and a person row leaves the vehicle and the owner
        // empty.
        QTest::newRow("vehicle, Tarvello") << kAnexoVeiculo << ""
                                           << ""
                                           << "101|103|1|7|500|~|0|agora|agora|agora|44|0";
        QTest::newRow("vehicle, Welkand, e-mail") << kAnexoVeiculo << "Welkand"
                                                  << "Email"
                                                  << "101|103|821|7|500|~|0|agora|agora|agora|44|1";
        QTest::newRow("person, Tarvello, fax") << kAnexoPessoa << "Tarvello"
                                               << "Fax"
                                               << "101|103|1|~|~|10|0|agora|agora|agora|44|2";
        QTest::newRow("person, Welkand") << kAnexoPessoa << "Welkand"
                                         << ""
                                         << "101|103|821|~|~|10|0|agora|agora|agora|44|0";
    }
    void requestRow() {
        QFETCH(int, tipo);
        QFETCH(QString, pas);
        QFETCH(QString, via);
        QFETCH(QString, linha);
        // Vehicle 7 is linked to 102 and 103 only. The contracts are set to the same two below, so
        // both kinds start from the same list.
        db_->exec(
            "INSERT INTO VEICULO (cdVeic, nrPlaca, cdPropVeic, flSitVeic) VALUES "
            "(7, 'QRS4T56', 500, 0)");
        db_->exec(
            "INSERT INTO VeicCli (cdVeic, cdCli, flVinculo, flSitVeic) VALUES "
            "(7, 102, 'A', 0), (7, 103, 'T', 0)");
        ResearchPage& page = pagina(tipo);
        const bool veiculo = tipo == kAnexoVeiculo;
        // Set after pagina(), which puts vehicle 1 into the host.
        if (veiculo)
            host_.codigo = 7;
        // The rows with empty option names rely on these defaults: one provider already checked
        // and no contact way.
        QVERIFY(page.rbTarvello->isChecked());
        QVERIFY(!page.rbEmail->isChecked() && !page.rbFax->isChecked());
        contratados_ = {102, 103};
        page.CarregaListaPesquisa(host_.codigo, false);
        escolhe(103);
        // Buttons are found by their caption. An empty option name matches none of them, so the
        // default stays.
        for (QRadioButton* b : {page.rbTarvello, page.rbWelkand, page.rbEmail, page.rbFax})
            if (b->text() == pas || b->text() == via)
                b->click();
        // From here the billing check would answer no for everyone. A rebuild that asked it again
        // would empty the list and be noticed below.
        contratados_.clear();
        chamadas_ = 0;
        boxes_->answer(MsgButton::Yes);
        // The two times enclose the click, and the stored request time must lie between them.
        const QDateTime antes = QDateTime::currentDateTime();
        page.pbPesquisaAutomatica->click();
        const QDateTime depois = QDateTime::currentDateTime();
        checkBoxes();

        // One new row, whole; the request time, inclusion and change stamps are one moment.
        KDV_COMPARE_ROWS(test::rows::SolicitacaoPesquisa,
                         test::readRows(*db_, test::rows::SolicitacaoPesquisa, "cdsolpesq > 8"),
                         QStringList{linha});
        // The row comparison shows the three times only as "agora", so the real values are read
        // here to see that they are one and the same moment.
        const QVariantList s = db_->rows(
                                      "SELECT dhsolpesq, dtincl, dtalter FROM SolicitacaoPesquisa "
                                      "WHERE cdsolpesq = 101")
                                   .first();
        const QDateTime quando = s[0].toDateTime();
        // a datetime is kept in steps of 1/300 s: up to 2 ms either side
        QVERIFY(quando >= antes.addMSecs(-2) && quando <= depois.addMSecs(2));
        QCOMPARE(s[1].toDateTime(), quando);
        QCOMPARE(s[2].toDateTime(), quando);
        // The counter went from 100 to 101, so exactly one key was used.
        QCOMPARE(db_->value("SELECT vlContador FROM Contador WHERE nmCampo = 'CDSOLPESQ'"),
                 QVariant(101));

        // The list keeps 102 and 103 without asking the billing check (now answering no).
        QCOMPARE(codigos(), (QList<int>{102, 103}));
        QCOMPARE(chamadas_, 0);
        QCOMPARE(page.clienteEscolhido(), QVariant(103));

        const QVariantList pf =
            db_->rows("SELECT flSitPF, dtUltPesq, CdOp FROM PF WHERE CdPFJ = 10").first();
        // A vehicle request must leave the person's row as init() wrote it.
        if (veiculo) {
            QCOMPARE(pf[0].toInt(), 2);
            QCOMPARE(pf[1].toDateTime(), diasAtras(30));
        } else {
            QCOMPARE(host_.salvas, 1);
            QCOMPARE(pf[0], QVariant(0));
            // The PF row gets the very time of the request, not a second reading of the clock.
            QCOMPARE(pf[1].toDateTime(), quando);
            QCOMPARE(pf[2].toInt(), kOperador);
        }
        // With no transaction open beforehand, the page must leave none open after its own commit.
        QVERIFY(!db_->connection().inTransaction());
    }

    // The person's save refused by a check, or failing after the PF row was written: its box,
    // and neither the request nor the situation change is kept.
    void personNotSaved_data() {
        QTest::addColumn<int>("salva");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("caption");
        QTest::newRow("refused") << int(Host::Recusa) << "Cidade  é de preenchimento obrigatório!!!"
                                 << "Aviso";
        QTest::newRow("failing") << int(Host::Falha) << "Invalid column name 'semColuna'."
                                 << "Informação do Banco de Dados";
    }
    void personNotSaved() {
        QFETCH(int, salva);
        QFETCH(QString, texto);
        QFETCH(QString, caption);
        ResearchPage& page = pagina(kAnexoPessoa);
        // Set on the host after the page exists; the page asks the host only during the click.
        host_.salva = Host::Salva(salva);
        page.CarregaListaPesquisa(host_.codigo, false);
        escolhe(103);
        const int antes = solicitacoes();
        boxes_->answer(MsgButton::Yes, "Confirma a inclusão da pesquisa?");
        // The second answer is for the single box of the failed save. A further box from the page
        // would count as unexpected.
        boxes_->answer(MsgButton::Ok);
        page.pbPesquisaAutomatica->click();
        checkBoxes();
        QCOMPARE(host_.salvas, 1);
        // Only part of the text is compared, because the database box may add more around the
        // message.
        QVERIFY2(boxes_->shown().last().text.contains(texto),
                 qPrintable(boxes_->shown().last().text));
        QCOMPARE(boxes_->shown().last().caption, caption);
        QCOMPARE(solicitacoes(), antes);
        const QVariantList pf =
            db_->rows("SELECT flSitPF, dtUltPesq, CdOp FROM PF WHERE CdPFJ = 10").first();
        // In the failing case the host had already updated this row, so the old values show that
        // the change was rolled back together with the request.
        QCOMPARE(pf[0].toInt(), 2);
        QCOMPARE(pf[1].toDateTime(), diasAtras(30));
        QCOMPARE(pf[2].toInt(), 1);
        QVERIFY(!db_->connection().inTransaction());
    }

    // An insert that fails (the key is taken): the database error box, nothing kept, the person
    // not saved.
    void insertFails_data() {
        QTest::addColumn<int>("tipo");
        QTest::newRow("vehicle") << kAnexoVeiculo;
        QTest::newRow("person") << kAnexoPessoa;
    }
    void insertFails() {
        QFETCH(int, tipo);
        // The next key becomes 5, which a seeded request already holds, so the insert breaks the
        // unique key.
        db_->exec("UPDATE Contador SET vlContador = 4 WHERE nmCampo = 'CDSOLPESQ'");
        ResearchPage& page = pagina(tipo);
        page.CarregaListaPesquisa(host_.codigo, false);
        escolhe(103);
        const int antes = solicitacoes();
        // No text is given, because the question is worded differently in the two registers.
        boxes_->answer(MsgButton::Yes);
        boxes_->answer(MsgButton::Ok);
        page.pbPesquisaAutomatica->click();
        checkBoxes();
        const test::ShownBox& caixa = boxes_->shown().last();
        QCOMPARE(caixa.caption, QStringLiteral("Informação do Banco de Dados"));
        QVERIFY2(caixa.text.startsWith("Ocorreu duplicidade de valores. Verifique a existência de "
                                       "outro registro com as mesmas informações!"),
                 qPrintable(caixa.text));
        QCOMPARE(solicitacoes(), antes);
        // Request 5 still has its own code, so the existing row was neither replaced nor changed.
        QCOMPARE(db_->value("SELECT dsSenha FROM SolicitacaoPesquisa WHERE cdsolpesq = 5"),
                 QVariant("BM7730-2"));
        // The request is inserted before the person is saved, so a failed insert must stop the
        // process before the host is called.
        QCOMPARE(host_.salvas, 0);
        QVERIFY(!db_->connection().inTransaction());
    }

    // The demo's concluded requests answer its lists: vehicle 1 (ABC1D23) and person 10 show
    // their research code for both customers of the research group; customer 104, whose contract
    // is no longer active, is not listed.
    void demoAnswers() {
        // The scripted billing check and the test database are removed first, so that the answers
        // come from the demo installation alone.
        billing_.reset();
        db_.reset();
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        const QString banco =
            db::ConnectionData::embedded(dir.filePath(demo::kPastaDados), demo::kBancoDemo + ".db")
                .toString();
        // Every connection name the program uses is pointed at the demo database, so no query of
        // the page goes elsewhere.
        for (const QString& nome : test::FreshDatabase::programConnections())
            db::Connection::named(nome).setConnectionString(banco);
        for (const auto& [tipo, senha] :
             {std::pair{kAnexoVeiculo, "BM5512-9"}, std::pair{kAnexoPessoa, "BM7730-2"}}) {
            ResearchPage& page = pagina(tipo);
            page.CarregaListaPesquisa(host_.codigo, false);
            QCOMPARE(codigos(), (QList<int>{101, 102}));
            for (const registers::LinhaPesquisa& l : page.linhas()) {
                QCOMPARE(l.dsSituacao, QStringLiteral("INDICADO"));
                // Compared with the present moment, not a fixed day, so the check asks only that
                // the demo's research has not expired.
                QVERIFY(l.dtExpiracao > QDateTime::currentDateTime());
                QCOMPARE(l.dsSenha, QString::fromLatin1(senha));
            }
        }
        // The page and the connections go before dir leaves scope and deletes the database files
        // they were using.
        page_.reset();
        db::Connection::removeAll();
        checkBoxes();
    }

    // Inside the register's own open transaction the request is committed with it, and a new
    // transaction is open again afterwards.
    void withinTheRegistersTransaction() {
        ResearchPage& page = pagina(kAnexoVeiculo);
        page.CarregaListaPesquisa(host_.codigo, false);
        escolhe(103);
        db::Connection& banco = db_->connection();
        // Plays the register with an edit in progress: the transaction is already open when the
        // button is clicked.
        banco.beginTransaction();
        boxes_->answer(MsgButton::Yes);
        page.pbPesquisaAutomatica->click();
        checkBoxes();
        QVERIFY(banco.inTransaction());
        // Undoes whatever is still uncommitted. The request can be found below only if the click
        // had already committed it.
        banco.rollback();
        QCOMPARE(db_->value("SELECT cdCli FROM SolicitacaoPesquisa WHERE cdsolpesq = 101"),
                 QVariant(103));
    }
};

QTEST_MAIN(TestSolicitacoes)
#include "tst_solicitacoes.moc"
