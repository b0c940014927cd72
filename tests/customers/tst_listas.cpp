// The customer register's read-only lists: the customer search (its criteria, the hand-back to
// the customer window, counters, clear and export), the vehicle status list and the persons
// report on the demo customers, offscreen on the embedded engine with scripted boxes and files.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/RegistraJanelas.h"
#include "customers/UCadCli.h"
#include "customers/UConCli.h"
#include "customers/UConsImpPF.h"
#include "customers/URelPFCLI.h"
#include "customers/uListaVeicCli.h"
#include "db/DemoInstallation.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "platform/report/Relatorio.h"
#include "tests/customers/CaixasCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedExport.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/TempInstallation.h"

using kdv::ui::MsgButton;

namespace {

// Drives the lists through their own widgets and compares grid cells, labels, boxes, exported
// files and report contents with rows known in advance. init gives each test a new installation,
// database, scripted boxes and MDI area and inserts persons 101 to 110; cleanup takes these down
// in reverse order. Tests on vehicles and on the persons procedure call usaDemo first, which
// points the connection "db" at an installation built once for the whole run. Box answers, file
// names and dialog handlers are queued before the click that needs them, and settle then runs
// pending events twice before results are read.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Reads the first column of each row as a code. As a set the result ignores order and duplicates,
// so comparisons made with it check which rows came back and not how they were sorted.
QSet<int> codigos(const QList<QVariantList>& linhas) {
    QSet<int> s;
    for (const auto& l : linhas)
        s << l.value(0).toInt();
    return s;
}

// Walks the dataset with its own cursor and leaves it at the end, so a caller that needs a given
// row afterwards has to locate it. A dataset that is not active gives the empty set.
QSet<int> codigosDe(kdv::data::DataSet& ds, const char* campo) {
    QSet<int> s;
    if (!ds.isActive())
        return s;
    for (ds.first(); !ds.eof(); ds.next())
        s << ds.fieldByName(QLatin1String(campo)).asInteger();
    return s;
}

// Compared as a whole with the text of the box, so every character counts, the capitals of
// "CLiente" included.
const QString kRecusa = QStringLiteral(
    "O cadastro que você selecionou não está Ativo como Cliente. Para que seja efetivado como "
    "Cliente, informe o CPF/CNPJ no campo apropriado, na tela de Cadastro do CLiente que ao sair "
    "do campo, o sistema trará as informações básicas e permitirá concluir o cadastro.");

// The colour a grid cell is painted with.
QColor fundo(const kdv::controls::DBGrid* g, int linha, int coluna) {
    return g->model()->index(linha, coluna).data(Qt::BackgroundRole).value<QColor>();
}

// Reads the display text, so the checks see what the grid shows after masks and translation: a
// stored 11222333000181 is compared as 11.222.333/0001-81.
QString celula(const kdv::controls::DBGrid* g, int linha, int coluna) {
    return g->model()->index(linha, coluna).data(Qt::DisplayRole).toString();
}

// The persons' procedure answering with the rows of a select.
std::unique_ptr<kdv::test::ScriptedProcedure> pessoas(const QString& linhas) {
    // The handler runs after this function has returned, so it holds its own copy of the select.
    // It ignores the parameters it receives: the same rows come back whatever customer or boxes
    // were chosen.
    return std::make_unique<kdv::test::ScriptedProcedure>(
        QStringLiteral("TabSpSituacaoPessoaFisicaCliente"),
        QStringList{QStringLiteral("cdCli"), QStringLiteral("strSit"), QStringLiteral("strVinc")},
        [linhas](kdv::db::ProcedureContext& c, QList<kdv::db::ProcParam>&) {
            return kdv::db::selectResult(c, linhas, {});
        });
}

}  // namespace

// The fixtures are held by pointers so that init and cleanup control when each one is made and
// destroyed. demo_ is a plain member and lasts as long as the test object.
class TestListasCliente : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<kdv::test::ScriptedFileChooser> arquivos_;
    std::unique_ptr<QMdiArea> area_;
    // One directory for the whole run: a row written to the demo database by one test would still
    // be there for the next.
    QTemporaryDir demo_;

    void exec(const QString& sql) const { db_->exec(sql); }

    // Returns null when the registry gives no window of this class, which the callers check before
    // using it.
    TfrmConCliente* abrePesquisa() {
        auto* w = qobject_cast<TfrmConCliente*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmConCliente"), nullptr));
        if (w)
            w->Inicializa();
        settle();
        return w;
    }

    // The customer window and the search window its search button opens.
    void abreDoCliente(TfrmCadCliente*& cad, TfrmConCliente*& w) {
        // Both pointers come in as null and stay null when a step fails, so the callers' check of
        // cad && w covers the creation, the click and the cast of the search window.
        cad = qobject_cast<TfrmCadCliente*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr));
        if (!cad)
            return;
        // The module has to be set before callInicializa, which starts the window with the values
        // it finds.
        kdv::forms::setWindowField(cad, "CodModulo", 20);
        kdv::forms::callInicializa(cad);
        settle();
        // Boxes raised while the search opens are answered with their default button and then
        // forgotten by clear, so that a later count of shown boxes covers the test's own steps
        // only.
        caixas_->answerAllWithDefault(true);
        const bool abriu = cad->pbPesquisaClick();
        caixas_->answerAllWithDefault(false);
        caixas_->clear();
        if (abriu)
            w = qobject_cast<TfrmConCliente*>(cad->FormPesquisa.data());
    }

    // The demo installation's database on "db".
    void usaDemo() {
        // Repoints the shared connection by name, so both the windows opened afterwards and the
        // queries run through db_ read the demo rows. The persons and customers inserted by init
        // are no longer seen from here on, which is why tests call it before they open a window.
        kdv::db::Connection::named(QStringLiteral("db"))
            .setConnectionString(kdv::db::ConnectionData::embedded(
                                     QDir(demo_.path()).filePath(kdv::demo::kPastaDados),
                                     kdv::demo::kBancoDemo + QStringLiteral(".db"))
                                     .toString());
    }

private slots:
    void initTestCase() {
        QString erro;
        // Runs once before the first test. If it fails, Qt Test runs none of the tests, and the
        // text in erro tells why.
        QVERIFY2(kdv::demo::ensureDemoInstallation(
                     demo_.path(), demo_.filePath(QStringLiteral("Korvid.INI")), &erro),
                 qPrintable(erro));
    }

    void init() {
        // The installation and the database come first, then the parameters and rights of the
        // operator, then the windows' registration; windows created later depend on these.
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
        QStringList direitos;
        // Padded to three digits: 1 gives 200001001 and 42 gives 200001042.
        for (int i = 1; i <= 42; ++i)
            direitos << QStringLiteral("200001%1").arg(i, 3, 10, QLatin1Char('0'));
        kdv::ListaDireitosAcesso() = direitos;
        kdv::customers::registraJanelas();
        caixas_ = std::make_unique<kdv::test::CaixasCliente>();
        arquivos_ = std::make_unique<kdv::test::ScriptedFileChooser>();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1400, 900);
        area_->show();
        kdv::forms::MdiHost::attach(area_.get());

        // States go in before the cities that refer to them by CDUF.
        exec(
            QStringLiteral("INSERT INTO ESTADO (cdUF, dsNomeUF, dsSiglaUF) VALUES "
                           "(35, 'SÃO PAULO', 'SP'), (41, 'PARANÁ', 'PR')"));
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, NRDDD) VALUES "
                           "(1, 35, 'CAMPINAS', '19'), (2, 41, 'CURITIBA', '41')"));
        // Each person is there for one case. 108 has BOA MESA further inside the name, 103 begins
        // with BOA without a space after it, 106 and 110 differ only where a percent sign would
        // act as a wildcard, 107 has a quote, and 105 gets no CLIENTE row below. 101, 103 and 105
        // share city 1.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid, nrFone1) "
            "VALUES (101, 'J', '11222333000181', 'BOA MESA', 1, '33334444'), "
            "(102, 'J', '22333444000190', 'BOA VISTA', 2, NULL), "
            "(103, 'J', '33444555000102', 'BOAS NOVAS', 1, NULL), "
            "(104, 'J', '44555666000103', 'BOA ESPERANÇA', NULL, NULL), "
            "(105, 'F', '12345678909', 'BOA SORTE', 1, NULL), "
            "(106, 'J', '55666777000104', '100% NATURAL', NULL, NULL), "
            "(107, 'J', '66777888000105', 'D''ÁVILA ALIMENTOS', NULL, NULL), "
            "(108, 'J', '77888999000106', 'ALIMENTOS BOA MESA', NULL, NULL), "
            "(109, 'J', '88999000000107', 'BOA NULA', NULL, NULL), "
            "(110, 'J', '99000111000108', '1000 NATURAL', NULL, NULL)"));
        // Situation 1 belongs to 101, 106, 107, 108 and 110, and the situations 2, 3 and 4 to one
        // customer each. 109 is a customer row with a null situation, unlike 105, who has no row
        // at all. Adding a customer here changes the expected sets and the counters below.
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao, cdCliFat) VALUES "
                           "(101, 1, 500), (102, 2, NULL), (103, 3, 501), (104, 4, NULL), "
                           "(106, 1, NULL), (107, 1, NULL), (108, 1, NULL), (109, NULL, NULL), "
                           "(110, 1, NULL)"));
    }

    void cleanup() {
        // The area and the windows inside it go first, and pending events run while the database,
        // the boxes and the installation still exist, so nothing a window does on closing meets a
        // fixture already destroyed.
        area_.reset();
        settle();
        arquivos_.reset();
        caixas_.reset();
        db_.reset();
        inst_.reset();
    }

    // --- customer search ------------------------------------------------------------------

    void criterios_data() {
        // proprios are the codes the search itself lists and devolvidos the codes read with the
        // criteria it hands back. They differ where a situation box is ticked, because that
        // condition is not handed back.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<int>("cidade");  // code, 0: none
        QTest::addColumn<QString>("faturamento");
        QTest::addColumn<QList<int>>("situacoes");
        QTest::addColumn<bool>("naoInclusos");
        QTest::addColumn<QList<int>>("proprios");
        QTest::addColumn<QList<int>>("devolvidos");

        // The persons without 105, who has no CLIENTE row; 109 stays in despite its null
        // situation.
        const QList<int> clientes{101, 102, 103, 104, 106, 107, 108, 109, 110};
        const QList<int> pessoas{101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        QTest::newRow("only Ativos: active customers, every customer handed back")
            << ""
            << "" << 0 << "" << QList<int>{1} << false << QList<int>{101, 106, 107, 108, 110}
            << clientes;
        QTest::newRow("no situation box: customers of every situation, not other persons")
            << ""
            << "" << 0 << "" << QList<int>{} << false << clientes << clientes;
        QTest::newRow("two situations")
            << ""
            << "" << 0 << "" << QList<int>{2, 3} << false << QList<int>{102, 103} << clientes;
        // With this box ticked the situation boxes no longer narrow the result: Ativos is on, and
        // still all ten persons are listed.
        QTest::newRow("não inclusos: persons too, no customer condition handed back")
            << ""
            << "" << 0 << "" << QList<int>{1} << true << pessoas << pessoas;
        // 108 is left out because BOA is not at its beginning, and 105 because it is not a
        // customer. 103, BOAS NOVAS, does match.
        QTest::newRow("name from its beginning only")
            << "BOA"
            << "" << 0 << "" << QList<int>{} << false << QList<int>{101, 102, 103, 104, 109}
            << QList<int>{101, 102, 103, 104, 109};
        // Taken as a wildcard, 100% would also find 110, 1000 NATURAL.
        QTest::newRow("name with a percent sign matches it literally")
            << "100%"
            << "" << 0 << "" << QList<int>{1} << false << QList<int>{106} << QList<int>{106};
        // The quote would end an SQL string literal if the text were pasted into the statement.
        QTest::newRow("name with a quote")
            << "D'ÁV"
            << "" << 0 << "" << QList<int>{1} << false << QList<int>{107} << QList<int>{107};
        // As a wildcard the underscore would match the space of BOA MESA and the S of BOAS NOVAS;
        // taken literally it matches no name.
        QTest::newRow("name with an underscore finds nothing")
            << "BOA_"
            << "" << 0 << "" << QList<int>{} << false << QList<int>{} << QList<int>{};
        QTest::newRow("document from its beginning")
            << ""
            << "112223" << 0 << "" << QList<int>{1} << false << QList<int>{101} << QList<int>{101};
        // 2223 does occur inside 11222333000181, from the third digit on. The search covers all
        // persons, so it is the match from the beginning that excludes 101 and not the customer
        // condition.
        QTest::newRow("document digits further in find nothing")
            << ""
            << "2223" << 0 << "" << QList<int>{} << true << QList<int>{} << QList<int>{};
        // In city 1, 101 is active, 103 is cancelled and 105 is not a customer. The search keeps
        // 101; the criteria handed back drop the situation and let 103 in, while 105 stays out.
        QTest::newRow("city with the situation, city alone handed back")
            << ""
            << "" << 1 << "" << QList<int>{1} << false << QList<int>{101} << QList<int>{101, 103};
        QTest::newRow("city with não inclusos")
            << ""
            << "" << 1 << "" << QList<int>{1} << true << QList<int>{101, 103, 105}
            << QList<int>{101, 103, 105};
        QTest::newRow("billing code")
            << ""
            << "" << 0 << "501" << QList<int>{} << false << QList<int>{103} << QList<int>{103};
    }

    // Each criterion is a fragment with a bound value: the search's own rows and the rows the
    // customer window reads with the criteria handed back (over its person row C).
    void criterios() {
        QFETCH(QString, nome);
        QFETCH(QString, documento);
        QFETCH(int, cidade);
        QFETCH(QString, faturamento);
        QFETCH(QList<int>, situacoes);
        QFETCH(bool, naoInclusos);
        QFETCH(QList<int>, proprios);
        QFETCH(QList<int>, devolvidos);

        TfrmConCliente* w = abrePesquisa();
        QVERIFY(w);
        // The boxes as the window opens them, read before the loop below overwrites them.
        QVERIFY(w->cbAtivos->isChecked());
        QVERIFY(!w->cbSuspensos->isChecked() && !w->cbClientesNaoInclusos->isChecked());
        w->dfNome->setText(nome);
        w->dfCnpj->setText(documento);
        // The item data of the combo is the city code; 0 leaves the combo untouched and so adds no
        // city criterion.
        if (cidade > 0)
            w->cmbCid->setCurrentIndex(w->cmbCid->findData(cidade));
        w->dfFaturamento->setText(faturamento);
        // The order of this list is the order of the situation codes: box i stands for situation i
        // + 1, so cbEncerrados at index 3 is situation 4.
        const QList<QCheckBox*> caixas{w->cbAtivos, w->cbSuspensos, w->cbCancelados,
                                       w->cbEncerrados};
        for (int i = 0; i < caixas.size(); ++i)
            caixas[i]->setChecked(situacoes.contains(i + 1));
        w->cbClientesNaoInclusos->setChecked(naoInclusos);
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);

        QCOMPARE(codigosDe(*w->QueryCons, "cdpfj"), QSet<int>(proprios.begin(), proprios.end()));
        QCOMPARE(caixas_->texts(), QStringList());
        // What was typed may travel only as a bound value, so neither fragment may contain it.
        // Empty fields are skipped because every string contains the empty one, which would fail
        // the check.
        for (const QString& digitado : {nome, documento, faturamento})
            if (!digitado.isEmpty()) {
                QVERIFY2(!w->SQLWhere.contains(digitado), qPrintable(w->SQLWhere));
                QVERIFY(!w->SQLWhereRetorno.contains(digitado));
            }
        // The handed-back condition and order are appended to a select that names the person row
        // C, as the customer window does. Both fragments therefore have to use that alias, and
        // ValoresCriterios has to supply a value for each parameter they name.
        const auto linhas = db_->rows(QStringLiteral("SELECT C.CdPFJ FROM CADASTROPFJ C ") +
                                          w->SQLWhereRetorno + w->SQLOrderRetorno,
                                      w->ValoresCriterios);
        QCOMPARE(codigos(linhas), QSet<int>(devolvidos.begin(), devolvidos.end()));
        w->closeForm();
    }

    // The customer window reopens its list with the criteria handed back and stands on the chosen
    // customer; a person who is not a customer is refused and the search stays open.
    void selecaoNaJanelaDoCliente() {
        TfrmCadCliente* cad = nullptr;
        TfrmConCliente* w = nullptr;
        abreDoCliente(cad, w);
        QVERIFY(cad && w);

        // Widened to all persons, BOA S finds 105, BOA SORTE, alone: BOAS NOVAS has no space after
        // BOA.
        w->cbClientesNaoInclusos->setChecked(true);
        w->dfNome->setText(QStringLiteral("BOA S"));
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        QCOMPARE(w->QueryCons->recordCount(), 1);
        QCOMPARE(celula(w->DBGrid1, 0, 2), QStringLiteral("Não é cliente"));
        QCOMPARE(celula(w->DBGrid1, 0, 1), QStringLiteral("123.456.789-09"));  // a CPF
        QCOMPARE(fundo(w->DBGrid1, 0, 0), QColor(255, 113, 113));
        // Queued before the click, because the box opens inside it and must find its answer
        // waiting.
        caixas_->answer(MsgButton::Ok, kRecusa);
        QTest::mouseClick(w->pbSel, Qt::LeftButton);
        settle();
        QCOMPARE(caixas_->shown().size(), 1);
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Atenção!"));
        // FormPesquisa is tested first: while it is set the search window still exists and can be
        // asked whether it closed.
        QVERIFY(cad->FormPesquisa && !w->isClosed());
        QVERIFY(!w->Selecionou);

        // Back to customers only, with Ativos still ticked from the opening. Of the names
        // beginning with BOA that leaves 101: 102, 103 and 104 have other situations, 109 has none
        // and 105 is not a customer.
        w->cbClientesNaoInclusos->setChecked(false);
        w->dfNome->setText(QStringLiteral("BOA"));
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        QCOMPARE(codigosDe(*w->QueryCons, "cdpfj"), QSet<int>({101}));
        QTest::mouseClick(w->pbSel, Qt::LeftButton);
        settle();
        // The window may be freed already once events have run. The test of the pointer comes
        // first so that w is touched only while the window is still there.
        QVERIFY(!cad->FormPesquisa || w->isClosed());
        // Every customer named BOA..., whatever its situation, by name; standing on BOA MESA.
        QStringList nomes;
        // Five names where the search showed one: the situation was not handed back, so 102, 103,
        // 104 and 109 join 101. The list is compared in order, which also checks the sorting by
        // name.
        for (cad->QueryPri->first(); !cad->QueryPri->eof(); cad->QueryPri->next())
            nomes << cad->QueryPri->fieldByName(QStringLiteral("dsNome")).asString();
        QCOMPARE(nomes,
                 (QStringList{"BOA ESPERANÇA", "BOA MESA", "BOA NULA", "BOA VISTA", "BOAS NOVAS"}));
        // The walk above ended past the last name; the cursor goes back to 101 before the window
        // closes.
        cad->QueryPri->locate({QStringLiteral("CDPFJ")}, {101});
        QCOMPARE(caixas_->unexpected(), QStringList());
        cad->closeForm();
    }

    // Each situation's text and colour in the grid; only the four customer situations can be
    // handed back.
    void situacoesNaGrade_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("1") << 101 << "Ativo" << QColor(128, 255, 128) << true;
        QTest::newRow("2") << 102 << "Suspenso" << QColor(197, 208, 157) << true;
        QTest::newRow("3") << 103 << "Cancelado" << QColor(191, 202, 189) << true;
        QTest::newRow("4") << 104 << "Encerrado" << QColor(167, 158, 101) << true;
        // Null, 5 and 0 share the text "Não é cliente" but not the colour: null has the red
        // ground, and the unknown codes stay white. Text and colour are therefore checked
        // separately.
        QTest::newRow("null") << 109 << "Não é cliente" << QColor(255, 113, 113) << false;
        QTest::newRow("5") << 111 << "Não é cliente" << QColor(Qt::white) << false;
        QTest::newRow("0") << 112 << "Não é cliente" << QColor(Qt::white) << false;
    }
    void situacoesNaGrade() {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QFETCH(QColor, cor);
        QFETCH(bool, aceita);
        // Added here and not in init, where two more customers would change the sets and counters
        // other tests expect. They must exist before the search runs.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (111, 'J', '12000111000108', 'QUINTA'), (112, 'J', "
                           "'12000222000108', 'ZERADA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdcli, flsituacao) VALUES (111, 5), (112, 0)"));
        TfrmCadCliente* cad = nullptr;
        TfrmConCliente* w = nullptr;
        abreDoCliente(cad, w);
        QVERIFY(cad && w);
        // With Ativos off no situation box is ticked, so customers of every situation are listed,
        // the null one and the codes 5 and 0 included.
        w->cbAtivos->setChecked(false);
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        QVERIFY(w->QueryCons->locate({QStringLiteral("cdpfj")}, {codigo}));
        settle();
        // recNo counts from 1 and the grid's model from 0, so record 3 is model row 2.
        const int linha = w->QueryCons->recNo() - 1;
        QCOMPARE(celula(w->DBGrid1, linha, 2), texto);
        QCOMPARE(fundo(w->DBGrid1, linha, 0), cor);
        // Column 9 is checked besides column 0 to show that the colour runs along the row and is
        // not limited to the first cell.
        QCOMPARE(fundo(w->DBGrid1, linha, 9), cor);
        // Only a refusal has an answer queued, so pending further down proves that the box was
        // really shown for null, 5 and 0.
        if (!aceita)
            caixas_->answer(MsgButton::Ok,
                            kdv::test::ExpectedBox{.text = kRecusa,
                                                   .caption = QStringLiteral("Atenção!"),
                                                   .buttons = MsgButton::Ok});
        // A selection closes the search window, which is freed once events run: its answer is
        // read right after the click.
        const QPointer<TfrmConCliente> janela(w);
        QTest::mouseClick(w->pbSel, Qt::LeftButton);
        // A window already gone reads as not selected instead of being dereferenced.
        const bool selecionou = janela && janela->Selecionou;
        settle();
        QCOMPARE(caixas_->pending(), 0);
        // (the fixture's documents have no valid check digits: loading one may say so)
        QCOMPARE(caixas_->texts().contains(kRecusa), !aceita);
        QCOMPARE(selecionou, aceita);
        // The customer window has to stand on the chosen row and not merely on the first one of
        // its list.
        if (aceita)
            QCOMPARE(cad->QueryPri->fieldByName(QStringLiteral("CDPFJ")).asInteger(), codigo);
        cad->closeForm();
    }

    // Counter texts, the stale result, clear, the document masks, the legend and the export.
    void contadorLimpezaExportacao() {
        TfrmConCliente* w = abrePesquisa();
        // Before the first search the counter reads 0 cadastros; after an edit or a search without
        // result it reads "Nenhum cliente localizado". Both wordings are checked, so they must
        // stay distinct.
        QCOMPARE(w->lbQtClientes->text(), QStringLiteral("0 cadastros localizados"));
        QVERIFY(!w->btnExportar->isEnabled());
        // The boxes serve as the legend: their ground is the colour of the rows with the same
        // situation, here those of codes 4 and 2 in situacoesNaGrade_data.
        QCOMPARE(w->cbEncerrados->palette().color(QPalette::Window), QColor(167, 158, 101));
        QCOMPARE(w->cbSuspensos->palette().color(QPalette::Window), QColor(197, 208, 157));

        w->cbSuspensos->setChecked(true);
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        // Five active customers and one suspended make 6.
        QCOMPARE(w->lbQtClientes->text(), QStringLiteral("6 cadastros localizados"));
        QVERIFY(w->btnExportar->isEnabled());
        QCOMPARE(celula(w->DBGrid1, 0, 0), QStringLiteral("100% NATURAL"));
        w->QueryCons->locate({QStringLiteral("cdpfj")}, {101});
        settle();
        // The code field follows the grid's current row, here the one just located.
        QCOMPARE(w->cdPfj->text(), QStringLiteral("101"));
        const int linha = w->QueryCons->recNo() - 1;
        QCOMPARE(celula(w->DBGrid1, linha, 1), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(celula(w->DBGrid1, linha, 6), QStringLiteral("3333-4444"));
        QCOMPARE(fundo(w->DBGrid1, linha, 4), QColor(128, 255, 128));
        w->resize(1200, 700);
        kdv::test::foto(*w, QStringLiteral("concli"));

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("clientes.csv"));
        // The file name is queued before the export asks for it. The modal runner below lives only
        // inside its block, so its handler serves this one dialog.
        arquivos_->answer(arquivo);
        {
            kdv::test::ScriptedModalRunner modal;
            QStringList recusas;
            modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
            QTest::mouseClick(w->btnExportar, Qt::LeftButton);
            QCOMPARE(modal.ran(), QStringList{"ExportDialog"});
            // recusas collects what the export dialog's script could not do; an empty list means
            // that the csv choice went through.
            QCOMPARE(recusas, QStringList());
        }
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(texto.contains(QStringLiteral("Razão Social")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("BOA VISTA")));

        // Typing a name makes the result stale.
        w->dfNome->setFocus();
        // Typed as key presses in lower case: the field turns them into ZZ, and the edit closes
        // the result, so the grid cannot show rows that no longer fit the criteria.
        QTest::keyClicks(w->dfNome, QStringLiteral("zz"));
        QVERIFY(!w->QueryCons->isActive());
        QCOMPARE(w->lbQtClientes->text(), QStringLiteral("Nenhum cliente localizado"));
        QCOMPARE(w->dfNome->text(), QStringLiteral("ZZ"));
        // A search that runs and finds nobody gives the same counter text as the stale result
        // above.
        QTest::mouseClick(w->pbPesq, Qt::LeftButton);
        QCOMPARE(w->lbQtClientes->text(), QStringLiteral("Nenhum cliente localizado"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Não há clientes selecionados. Não há "
                                                      "nada para ser exportado."));
        // The handler is called directly, since a click on a disabled button does nothing and the
        // message would not be reached.
        w->btnExportarClick();
        QCOMPARE(caixas_->pending(), 0);

        // Document masks by length on leaving the field, none while typing.
        for (const auto& [digitos, mostrado] :
             {std::pair{"12345678909", "123.456.789-09"},
              std::pair{"11222333000181", "11.222.333/0001-81"}}) {
            // Entering removes the mask left by the previous round, so a number of either length
            // can be put in. Leaving chooses by length: 11 digits get the CPF mask and 14 the CNPJ
            // mask. displayText is compared because it carries the mask's separators.
            w->dfCnpjEnter();
            QVERIFY(w->dfCnpj->inputMask().isEmpty());
            w->dfCnpj->setText(QLatin1String(digitos));
            w->dfCnpjExit();
            QCOMPARE(w->dfCnpj->displayText(), QLatin1String(mostrado));
        }

        // Gives the clear button a city to remove, so that the index of -1 checked below is its
        // doing.
        w->cmbCid->setCurrentIndex(0);
        QTest::mouseClick(w->pbLimpa, Qt::LeftButton);
        // Clearing also unticks Ativos and so does not return to the state in which the window
        // opens.
        for (QCheckBox* c : {w->cbAtivos, w->cbSuspensos, w->cbCancelados, w->cbEncerrados,
                             w->cbClientesNaoInclusos})
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
        QVERIFY(w->dfNome->text().isEmpty());
        // With a mask in force an empty field can still display blanks, so either form counts as
        // empty.
        QVERIFY(w->dfCnpj->text().isEmpty() || w->dfCnpj->displayText().trimmed().isEmpty());
        QCOMPARE(w->cmbCid->currentIndex(), -1);
        // The clear button drops the choice only; both cities remain in the list, and the next
        // step needs them.
        QCOMPARE(w->cmbCid->count(), 2);
        w->cmbCid->setCurrentIndex(1);
        QTest::mouseClick(w->btnLimpaCidade, Qt::LeftButton);
        QCOMPARE(w->cmbCid->currentIndex(), -1);
        QCOMPARE(caixas_->unexpected(), QStringList());
        w->closeForm();
    }

    // --- database functions ---------------------------------------------------------------

    void funcoesDoBanco() {
        // F and P share one text, and both null and the unknown X fall back to Terceiro instead of
        // giving null.
        const auto linha =
            db_->rows(QStringLiteral("SELECT dbo.FormataDataHora('2024-05-10 07:05:09.000', 'T'), "
                                     "dbo.f_flVinculoVeiculo('F'), dbo.f_flVinculoVeiculo('P'), "
                                     "dbo.f_flVinculoVeiculo('A'), dbo.f_flVinculoVeiculo('T'), "
                                     "dbo.f_flVinculoVeiculo(NULL), dbo.f_flVinculoVeiculo('X')"));
        QCOMPARE(linha.first(),
                 (QVariantList{"10/05/2024 07:05:09", "Frota/Próprio", "Frota/Próprio", "Agregado",
                               "Terceiro", "Terceiro", "Terceiro"}));
        // The list's expiry and the research procedure's are one rule.
        usaDemo();
        // The queries go through db_, but the connection now leads to the demo data, where these
        // vehicles are. Each expiry is taken from the function and from the third column of the
        // procedure, with the same customer and operator.
        for (int veiculo : {152, 153, 150}) {
            const QVariant funcao =
                db_->value(QStringLiteral("SELECT dbo.GetDtExpVeic(:V, 1, 130, 7, GETDATE())"),
                           {{QStringLiteral("V"), veiculo}});
            const auto proc = db_->rows(QStringLiteral("EXEC spConsDtExpVeic 130, :V, NULL, 7"),
                                        {{QStringLiteral("V"), veiculo}});
            // compared as moments: the embedded engine answers a database function untyped
            QCOMPARE(funcao.isNull(), proc.first().value(2).isNull());
            QCOMPARE(funcao.toDateTime(), proc.first().value(2).toDateTime());
        }
        // With a null as the last argument the function still gives vehicle 152 an expiry.
        QVERIFY(
            !db_->value(QStringLiteral("SELECT dbo.GetDtExpVeic(152, 1, 130, 7, NULL)")).isNull());
    }

    // --- vehicle status list --------------------------------------------------------------

    void listaVeiculos_data() {
        QTest::addColumn<QList<int>>("situacoes");
        QTest::addColumn<QStringList>("vinculos");
        QTest::addColumn<QStringList>("placas");
        // The plates are also the expected order, since they are compared as a list and not as a
        // set.
        QTest::newRow("no filter: every vehicle")
            << QList<int>{} << QStringList{}
            << QStringList{"RFS1A50", "RFS1B51", "RFS1C52", "RFS1D53", "RFS1E54",
                           "RFS1F55", "RFS1G56", "RFS1H57", "RFS1J58"};
        // The filter reads the vehicle's own situation, also for one shown with its link's.
        QTest::newRow("situations 1 and 2")
            << QList<int>{1, 2} << QStringList{}
            << QStringList{"RFS1B51", "RFS1C52", "RFS1D53", "RFS1G56"};
        QTest::newRow("null situation counts as 0")
            << QList<int>{0} << QStringList{} << QStringList{"RFS1A50", "RFS1J58"};
        QTest::newRow("aggregates")
            << QList<int>{} << QStringList{"A"} << QStringList{"RFS1B51", "RFS1F55"};
        // The two filters narrow each other, while the codes within one add up: RFS1C52 is a third
        // party's vehicle and RFS1D53 one of the fleet, and both have situation 2.
        QTest::newRow("both filters")
            << QList<int>{2} << QStringList{"F", "T"} << QStringList{"RFS1C52", "RFS1D53"};
    }

    void listaVeiculos() {
        QFETCH(QList<int>, situacoes);
        QFETCH(QStringList, vinculos);
        QFETCH(QStringList, placas);
        usaDemo();
        auto* w = qobject_cast<TfrmListaVeicCli*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmListaVeicCli"), nullptr));
        QVERIFY(w);
        kdv::forms::setWindowField(w, "CdCliente", 130);
        // Setting the customer loads nothing; the query stays closed and the export disabled until
        // the refresh button is clicked.
        QVERIFY(!w->qryVeiculos->isActive());
        QVERIFY(!w->btnExportar->isEnabled());
        // Each box carries its own code in the property "codigo", a number for situations and a
        // letter for links, so the test does not depend on the order of the boxes.
        for (QCheckBox* c : w->cbSituacoes)
            c->setChecked(situacoes.contains(c->property("codigo").toInt()));
        for (QCheckBox* c : w->cbVinculos)
            c->setChecked(vinculos.contains(c->property("codigo").toString()));
        QTest::mouseClick(w->btnAtualizar, Qt::LeftButton);
        QStringList vistas;
        for (int i = 0; i < w->grdVeiculos->model()->rowCount(); ++i)
            vistas << celula(w->grdVeiculos, i, 0);
        QCOMPARE(vistas, placas);
        // Both labels follow the rows listed: nine plates give "Qtde: 9" and "Veículos listados:
        // 9".
        QCOMPARE(w->lbQtde->text(), QStringLiteral("Qtde: %1").arg(placas.size()));
        QCOMPARE(w->lbVeiculos->text(), QStringLiteral("Veículos listados: %1").arg(placas.size()));
        QCOMPARE(caixas_->texts(), QStringList());
        delete w;
    }

    // Each row's texts and colours: the expired approval, the vehicle without request, the
    // link kinds; then the export and an empty list.
    void linhasDaLista() {
        usaDemo();
        std::unique_ptr<TfrmListaVeicCli> w(qobject_cast<TfrmListaVeicCli*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmListaVeicCli"), nullptr)));
        w->CdCliente = 130;
        QTest::mouseClick(w->btnAtualizar, Qt::LeftButton);
        const auto* g = w->grdVeiculos;
        // Maps each plate to its grid row, so the expectations below do not depend on the order of
        // the list.
        QHash<QString, int> linha;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            linha.insert(celula(g, i, 0), i);
        // comData says whether the expiry column shows anything; the date itself is looked at
        // further down.
        struct Esperado {
            const char* placa;
            const char* tipo;
            const char* vinculo;
            const char* status;
            bool comData;
            QColor cor;
            QColor corVinculo;
        };
        // The link cell has a colour of its own: green for the fleet, yellow for aggregates, red
        // for third parties.
        const QColor verde(69, 209, 87), amarelo(255, 255, 83), vermelho(255, 83, 83);
        // Two rows look alike but differ. RFS1D53 reads EXPIRADO in capitals and keeps the green
        // of the approved RFS1C52, without its date; RFS1H57 reads Expirado and has a pink ground
        // of its own. Only RFS1C52 shows an expiry date.
        for (const Esperado& e :
             {Esperado{"RFS1A50", "CAVALO MECÂNICO", "Frota/Próprio", "Aguardando pesquisa", false,
                       QColor(248, 251, 179), verde},
              Esperado{"RFS1B51", "TRUCK", "Agregado", "Em pesquisa", false, QColor(100, 193, 249),
                       amarelo},
              Esperado{"RFS1C52", "CAVALO MECÂNICO", "Terceiro", "Indicado", true,
                       QColor(173, 248, 171), vermelho},
              Esperado{"RFS1D53", "CARRETA", "Frota/Próprio", "EXPIRADO", false,
                       QColor(173, 248, 171), verde},
              Esperado{"RFS1E54", "CAVALO MECÂNICO", "Frota/Próprio", "Não indicado", false,
                       QColor(255, 191, 191), verde},
              Esperado{"RFS1F55", "TRUCK", "Agregado", "Cancelado", false, QColor(192, 192, 192),
                       amarelo},
              Esperado{"RFS1G56", "CAVALO MECÂNICO", "Terceiro", "Aguardando contato", false,
                       QColor(154, 232, 248), vermelho},
              Esperado{"RFS1H57", "VUC", "Terceiro", "Expirado", false, QColor(255, 128, 255),
                       vermelho},
              Esperado{"RFS1J58", "CAVALO MECÂNICO", "Terceiro", "Aguardando pesquisa", false,
                       QColor(248, 251, 179), vermelho}}) {
            const QString placa = QLatin1String(e.placa);
            QVERIFY2(linha.contains(placa), e.placa);
            const int l = linha.value(placa);
            QCOMPARE(celula(g, l, 1), QString::fromUtf8(e.tipo));
            QCOMPARE(celula(g, l, 2), QString::fromUtf8(e.vinculo));
            QCOMPARE(celula(g, l, 3), QString::fromUtf8(e.status));
            QCOMPARE(!celula(g, l, 4).isEmpty(), e.comData);
            // Column 2 is left out because the link's colour takes the place of the status colour
            // there.
            for (int c : {0, 1, 3, 4})
                QCOMPARE(fundo(g, l, c), e.cor);
            QCOMPARE(fundo(g, l, 2), e.corVinculo);
        }
        w->show();
        settle();
        kdv::test::foto(*w, QStringLiteral("listaveiccli"));
        // The valid approval's date: 365 days after the research, to the second.
        const QString data = celula(g, linha.value(QStringLiteral("RFS1C52")), 4);
        QVERIFY2(QDateTime::fromString(data, QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid(),
                 qPrintable(data));
        // Ten characters of date, a space and eight of time make 19.
        QCOMPARE(data.size(), 19);

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("veiculos.csv"));
        arquivos_->answer(arquivo);
        QVERIFY(w->btnExportar->isEnabled());
        {
            kdv::test::ScriptedModalRunner modal;
            QStringList recusas;
            modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
            QTest::mouseClick(w->btnExportar, Qt::LeftButton);
            QCOMPARE(modal.ran(), QStringList{"ExportDialog"});
            QCOMPARE(recusas, QStringList());
        }
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // The captions have to be the first line of the file, separated by semicolons and in the
        // order of the grid's columns.
        QVERIFY2(texto.startsWith(QStringLiteral("Placa;Tipo de Veículo;Vínculo;Status Cadastro;"
                                                 "Data da Expiração")),
                 qPrintable(texto));
        // The file carries the status as the grid shows it, EXPIRADO in capitals included.
        QVERIFY(texto.contains(QStringLiteral("RFS1D53;CARRETA;Frota/Próprio;EXPIRADO")));

        // A customer without vehicles: after the refresh the label keeps its text but shows no
        // number, not even 0, and the export is disabled again.
        w->CdCliente = 999;
        QTest::mouseClick(w->btnAtualizar, Qt::LeftButton);
        QCOMPARE(w->grdVeiculos->model()->rowCount(), 0);
        QCOMPARE(w->lbVeiculos->text(), QStringLiteral("Veículos listados: "));
        QVERIFY(!w->btnExportar->isEnabled());
        QCOMPARE(caixas_->unexpected(), QStringList());
    }

    // --- persons report -------------------------------------------------------------------

    void procedimentoPessoas_data() {
        QTest::addColumn<QString>("situacoes");
        QTest::addColumn<QString>("vinculos");
        QTest::addColumn<QList<QStringList>>("linhas");  // name, link, situation, has expiry
        // The last entry is a mark, "x" where the procedure gives an expiry and empty where it
        // gives none, so the expected rows hold no dates.
        const QStringList ana{"ANA PAULA MOREIRA", "FUNCIONÁRIO", "AGUARDANDO PESQUISA", ""};
        const QStringList bruno{"BRUNO CARDOSO LIMA", "AGREGADO", "EM PESQUISA", ""};
        const QStringList carlos{"CARLOS EDUARDO NUNES", "TERCEIRO", "INDICADO", "x"};
        const QStringList daniela{"DANIELA ROCHA PIRES", "FUNCIONÁRIO", "CADASTRO EXPIRADO", "x"};
        const QStringList edson{"EDSON FARIAS COSTA", "AGREGADO", "NAO INDICADO", ""};
        const QStringList fabiana{"FABIANA TORRES MELO", "TERCEIRO", "AGUARDANDO PESQUISA", ""};
        QTest::newRow("empty lists filter nothing")
            << ""
            << "" << QList<QStringList>{ana, bruno, carlos, daniela, edson, fabiana};
        // The expired approval still has situation code 2, so this filter returns DANIELA with
        // CARLOS though their texts differ.
        QTest::newRow("approved, expired included") << "2"
                                                    << "" << QList<QStringList>{carlos, daniela};
        QTest::newRow("none counts as awaiting and third party")
            << "0"
            << "T" << QList<QStringList>{fabiana};
        // The codes come as a list separated by commas, and a person has to match both lists.
        // FABIANA has situation 0 but is a third party, and BRUNO is an aggregate but in research,
        // so neither appears.
        QTest::newRow("both lists") << "0,3"
                                    << "F,A" << QList<QStringList>{ana, edson};
    }

    void procedimentoPessoas() {
        QFETCH(QString, situacoes);
        QFETCH(QString, vinculos);
        QFETCH(QList<QStringList>, linhas);
        usaDemo();
        const auto r = db_->rows(
            QStringLiteral("EXEC TabSpSituacaoPessoaFisicaCliente :cdCli, :strSit, :strVinc"),
            {{QStringLiteral("cdCli"), 130},
             {QStringLiteral("strSit"), situacoes},
             {QStringLiteral("strVinc"), vinculos}});
        // Result columns 0, 2, 3 and 4 are name, link, situation and expiry; column 1 is left out
        // of the comparison.
        QList<QStringList> vistas;
        for (const auto& l : r)
            vistas << QStringList{l.value(0).toString(), l.value(2).toString(),
                                  l.value(3).toString(), l.value(4).isNull() ? "" : "x"};
        QCOMPARE(vistas, linhas);
        // The expiry arrives as text, and where it is present it has the 19 characters of a date
        // with time to the second.
        for (const auto& l : r)
            if (!l.value(4).isNull())
                QCOMPARE(l.value(4).toString().size(), 19);
    }

    // The codes go in code order whatever the order of the clicks.
    void opcoesDoRelatorio_data() {
        QTest::addColumn<QStringList>("cliques");
        QTest::addColumn<QString>("situacoes");
        QTest::addColumn<QString>("vinculos");
        QTest::newRow("Indicado first") << QStringList{"cbIndicado", "cbAguardando"} << "0,2"
                                        << "";
        QTest::newRow("Aguardando first") << QStringList{"cbAguardando", "cbIndicado"} << "0,2"
                                          << "";
        // Situations and links go to separate lists although the clicks mix them. Terceiro is
        // clicked before Funcionario, yet the result is F,T.
        QTest::newRow("links") << QStringList{"cbTerceiro", "cbNaoIndicado", "cbFuncionario"} << "3"
                               << "F,T";
        // The links' order is F, A, T, which is not alphabetical.
        QTest::newRow("every box")
            << QStringList{"cbTerceiro", "cbAgregado",   "cbFuncionario", "cbNaoIndicado",
                           "cbIndicado", "cbEmPesquisa", "cbAguardando"}
            << "0,1,2,3"
            << "F,A,T";
    }

    void opcoesDoRelatorio() {
        QFETCH(QStringList, cliques);
        QFETCH(QString, situacoes);
        QFETCH(QString, vinculos);
        usaDemo();
        // The procedure's own parameters, by name, as the report calls it.
        QHash<QString, QVariant> recebidos;
        // Stands in for the database procedure while this object lives, so it must exist before
        // the report is called and be kept until the report returns.
        const kdv::test::ScriptedProcedure proc(
            QStringLiteral("TabSpSituacaoPessoaFisicaCliente"),
            QStringList{QStringLiteral("cdCli"), QStringLiteral("strSit"),
                        QStringLiteral("strVinc")},
            [&recebidos](kdv::db::ProcedureContext& c, QList<kdv::db::ProcParam>& ps) {
                // Names are stored in lower case and without the @, so the lookups below, such as
                // cdcli, do not depend on how the report spells them.
                for (const kdv::db::ProcParam& x : ps)
                    recebidos.insert(x.name.toLower().remove(QLatin1Char('@')), x.value);
                return kdv::db::selectResult(
                    c,
                    QStringLiteral("SELECT 'ANA' AS dsNome, '41827364513' AS nrCGCCPF, "
                                   "'AGREGADO' AS flVinculo, 'INDICADO' AS flSitPF, NULL AS dtExp, "
                                   "NULL AS dsPas"),
                    {});
            });
        kdv::test::ScriptedModalRunner modal;
        QString sit, vinc;
        // Handlers are queued in the order in which the dialogs open: the options first, the
        // export dialog second. The codes are read inside the handler, after the print click has
        // built them and while the dialog still exists.
        modal.expect([&](QDialog& d) {
            auto* o = qobject_cast<TfrmConsImpPF*>(&d);
            for (const QString& nome : cliques)
                QTest::mouseClick(o->findChild<QCheckBox*>(nome), Qt::LeftButton);
            // This box sends the result to the export dialog instead of the preview.
            o->cbExportar->setChecked(true);
            QTest::mouseClick(o->btnImprimir, Qt::LeftButton);
            sit = o->Situacoes;
            vinc = o->Vinculos;
            return 1;
        });
        QStringList recusas;
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        QTemporaryDir dir;
        arquivos_->answer(dir.filePath(QStringLiteral("pessoas.csv")));
        kdv::customers::ImprimeRelacaoPF(nullptr, 130, QStringLiteral("RENATA"));
        QCOMPARE(sit, situacoes);
        QCOMPARE(vinc, vinculos);
        // The codes the options dialog composed must reach the procedure unchanged, together with
        // the customer.
        QCOMPARE(recebidos.value(QStringLiteral("cdcli")).toInt(), 130);
        QCOMPARE(recebidos.value(QStringLiteral("strsit")).toString(), situacoes);
        QCOMPARE(recebidos.value(QStringLiteral("strvinc")).toString(), vinculos);
        QCOMPARE(arquivos_->pending(), 0);
        // On a list endsWith compares the last element: the export dialog has to be the last one
        // run.
        QVERIFY(modal.ran().endsWith(QStringLiteral("ExportDialog")));
        QCOMPARE(recusas, QStringList());
    }

    // Totals count the exact texts, "CADASTRO EXPIRADO" included and other spellings nowhere;
    // the PDF carries the page; the export runs even when empty; Cancel does nothing.
    void relatorio() {
        // Two spellings are there to be missed: NÃO INDICADO with the tilde, where the counted
        // text is NAO INDICADO, and Terceiro in mixed case. CAIO and DAVI still count in their
        // other column, as an aggregate and as in research.
        const auto proc = pessoas(
            QStringLiteral("SELECT 'ANA' AS dsNome, '41827364513' AS nrCGCCPF, "
                           "'FUNCIONÁRIO' AS flVinculo, 'CADASTRO EXPIRADO' AS flSitPF, "
                           "'01/02/2024 10:00:00' AS dtExp, 'PAS CAMPINAS' AS dsPas "
                           "UNION ALL SELECT 'BIA', '52938475624', 'AGREGADO', 'INDICADO', "
                           "'01/02/2026 10:00:00', NULL "
                           "UNION ALL SELECT 'CAIO', '63049586761', 'AGREGADO', 'NÃO INDICADO', "
                           "NULL, NULL "
                           "UNION ALL SELECT 'DAVI', '74150697817', 'Terceiro', 'EM PESQUISA', "
                           "NULL, NULL"));
        kdv::test::ScriptedModalRunner modal;
        modal.expect([](QDialog& d) {
            QTest::mouseClick(qobject_cast<TfrmConsImpPF*>(&d)->btnImprimir, Qt::LeftButton);
            return 1;
        });
        kdv::report::Relatorio visto;
        QString caption;
        // Copies the report out of the preview, since it is examined long after that dialog has
        // closed.
        modal.expect([&](QDialog& d) {
            if (auto* v = qobject_cast<kdv::report::Visualizacao*>(&d)) {
                visto = v->relatorio();
                caption = v->windowTitle();
            }
            return 1;
        });
        kdv::customers::ImprimeRelacaoPF(nullptr, 130, QStringLiteral("RENATA FERREIRA"));
        QCOMPARE(modal.ran().size(), 2);
        QCOMPARE(visto.titulo, QStringLiteral("Relação de Pessoa Física por Cliente"));
        // The preview's window title is the report's title in lower case.
        QCOMPARE(caption, QStringLiteral("relação de pessoa física por cliente"));
        QCOMPARE(visto.campos.value(0),
                 qMakePair(QStringLiteral("Cliente:"), QStringLiteral("RENATA FERREIRA")));
        QCOMPARE(visto.linhas.size(), 4);
        // The cells are the procedure's values as they came; the CPF gets no mask here.
        QCOMPARE(visto.linhas.first(),
                 (QStringList{"ANA", "41827364513", "FUNCIONÁRIO", "CADASTRO EXPIRADO",
                              "01/02/2024 10:00:00", "PAS CAMPINAS"}));
        using Par = QPair<QString, QString>;
        // The first group counts situations and the second links. BIA and CAIO make two aggregates
        // and ANA one employee; no total takes in the unmatched spellings, so both Não Indicados
        // and Terceiros stay at 0.
        QCOMPARE(visto.resumo,
                 (QList<QList<Par>>{{Par{"Total Indicados:", "1"}, Par{"Total Não Indicados:", "0"},
                                     Par{"Total Expirados:", "1"}, Par{"Total Em Pesquisa:", "1"},
                                     Par{"Total Aguardando:", "0"}},
                                    {Par{"Total Agregados:", "2"}, Par{"Total Funcionários:", "1"},
                                     Par{"Total Terceiros:", "0"}}}));
        QCOMPARE(visto.rodape, QStringLiteral("(URelPFCLI)"));
        QCOMPARE(visto.orientacao, QPageLayout::Landscape);

        // The page as laid out and as a PDF.
        const auto paginas = kdv::report::paginar(visto);
        // Four rows, their headings and both groups of totals fit on one page.
        QCOMPARE(paginas.size(), 1);
        QStringList textos;
        for (const auto& t : paginas.first().textos)
            textos << t.texto;
        // Each entry has to be a whole text on the page, because the list is searched for equal
        // strings and not for parts of them.
        for (const char* t : {"Relação de Pessoa Física por Cliente", "Página: 1",
                              "Cliente:", "Nome", "CPF", "Vínculo", "Situação", "Dt Expiração",
                              "PAS Solicitante", "Total Expirados:", "(URelPFCLI)"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pessoas.pdf"));
        QVERIFY(kdv::report::gravaPdf(visto, pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The search runs over the raw bytes, so this text has to stand uncompressed in the file.
        QVERIFY(bytes.contains("Tarvello Gerenciamento de Risco"));
        // A4 landscape: 842 by 595 points.
        QVERIFY2(bytes.contains("/MediaBox [0 0 842.000000 595.000000]"),
                 bytes.mid(bytes.indexOf("/MediaBox"), 40).constData());
        // Writes the first page as an image only when the variable gives a path; an ordinary run
        // saves nothing.
        if (qEnvironmentVariableIsSet("KDV_GRAVA_IMAGEM"))
            kdv::report::imagens(visto).first().save(qEnvironmentVariable("KDV_GRAVA_IMAGEM"));

        // Cancel: nothing else happens.
        modal.expect([](QDialog& d) {
            // The handler returns 0, QDialog's Rejected, where the print handlers return 1, its
            // Accepted.
            QTest::mouseClick(qobject_cast<TfrmConsImpPF*>(&d)->btnCancelar, Qt::LeftButton);
            return 0;
        });
        kdv::customers::ImprimeRelacaoPF(nullptr, 130, QStringLiteral("RENATA"));
        // ran keeps counting across calls: two dialogs from the print and one options dialog now.
        // A preview after Cancel would make it 4.
        QCOMPARE(modal.ran().size(), 3);
        QCOMPARE(caixas_->shown().size(), 0);
        QCOMPARE(modal.unexpected(), QStringList());
    }

    // Each counted text counts once under its own total; another spelling counts nowhere.
    void totaisPorTexto() {
        // Five rows carry one counted situation each. FABIO misses in both columns, with the tilde
        // in NÃO INDICADO and without the accent in FUNCIONARIO.
        const auto proc = pessoas(
            QStringLiteral("SELECT 'ANA' AS dsNome, '1' AS nrCGCCPF, 'AGREGADO' AS flVinculo, "
                           "'AGUARDANDO PESQUISA' AS flSitPF, NULL AS dtExp, NULL AS dsPas "
                           "UNION ALL SELECT 'BIA', '2', 'FUNCIONÁRIO', 'EM PESQUISA', NULL, NULL "
                           "UNION ALL SELECT 'CAIO', '3', 'TERCEIRO', 'INDICADO', NULL, NULL "
                           "UNION ALL SELECT 'DAVI', '4', 'TERCEIRO', 'NAO INDICADO', NULL, NULL "
                           "UNION ALL SELECT 'EVA', '5', 'AGREGADO', 'CADASTRO EXPIRADO', NULL, "
                           "NULL UNION ALL SELECT 'FABIO', '6', 'FUNCIONARIO', 'NÃO INDICADO', "
                           "NULL, NULL"));
        kdv::test::ScriptedModalRunner modal;
        modal.expect([](QDialog& d) {
            QTest::mouseClick(qobject_cast<TfrmConsImpPF*>(&d)->btnImprimir, Qt::LeftButton);
            return 1;
        });
        kdv::report::Relatorio visto;
        modal.expect([&](QDialog& d) {
            if (auto* v = qobject_cast<kdv::report::Visualizacao*>(&d))
                visto = v->relatorio();
            return 1;
        });
        kdv::customers::ImprimeRelacaoPF(nullptr, 130, QStringLiteral("RENATA"));
        // A person whose texts are counted nowhere is still listed, so there are six rows although
        // each group of totals adds up to 5.
        QCOMPARE(visto.linhas.size(), 6);
        using Par = QPair<QString, QString>;
        // Links: ANA and EVA are aggregates, CAIO and DAVI third parties, BIA the only employee.
        // The label says Não Indicados, but the text it counts is DAVI's NAO INDICADO.
        QCOMPARE(visto.resumo,
                 (QList<QList<Par>>{{Par{"Total Indicados:", "1"}, Par{"Total Não Indicados:", "1"},
                                     Par{"Total Expirados:", "1"}, Par{"Total Em Pesquisa:", "1"},
                                     Par{"Total Aguardando:", "1"}},
                                    {Par{"Total Agregados:", "2"}, Par{"Total Funcionários:", "1"},
                                     Par{"Total Terceiros:", "2"}}}));
        QCOMPARE(modal.unexpected(), QStringList());
    }

    void relatorioVazio() {
        kdv::test::ScriptedModalRunner modal;
        // usaDemo is not called here, so the report runs on the fixture's own database, where
        // customer 101 has no persons to list.
        modal.expect([](QDialog& d) {
            QTest::mouseClick(qobject_cast<TfrmConsImpPF*>(&d)->btnImprimir, Qt::LeftButton);
            return 1;
        });
        caixas_->answer(MsgButton::Ok, QStringLiteral("Nao foi selecionado nenhuma pessoa"));
        kdv::customers::ImprimeRelacaoPF(nullptr, 101, QStringLiteral("BOA MESA"));
        QCOMPARE(caixas_->shown().size(), 1);
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Impressão de Pessoa Física"));
        QCOMPARE(caixas_->shown().first().icon, kdv::ui::MsgIcon::Warning);
        // Only the options dialog ran: with no rows the warning takes the place of the preview.
        QCOMPARE(modal.ran().size(), 1);

        // The export runs on an empty result too, with the report's captions.
        modal.expect([](QDialog& d) {
            // The export box is ticked this time, so the same empty result leads to a file and not
            // to the warning; no further box answer is queued.
            auto* o = qobject_cast<TfrmConsImpPF*>(&d);
            o->cbExportar->setChecked(true);
            QTest::mouseClick(o->btnImprimir, Qt::LeftButton);
            return 1;
        });
        QStringList recusas;
        modal.expect(kdv::test::answerExportDialog({QStringLiteral("csv")}, &recusas));
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("vazio.csv"));
        arquivos_->answer(arquivo);
        kdv::customers::ImprimeRelacaoPF(nullptr, 101, QStringLiteral("BOA MESA"));
        QVERIFY(modal.ran().endsWith(QStringLiteral("ExportDialog")));
        QCOMPARE(recusas, QStringList());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // After trimming the line ending only the caption line is left. The file says Vinculo and
        // Data Expiração where the printed page has Vínculo and Dt Expiração, so the two sets of
        // captions are separate.
        QCOMPARE(QString::fromUtf8(f.readAll()).trimmed(),
                 QStringLiteral("Nome;CPF;Vinculo;Situação;Data Expiração;PAS Solicitante"));
        // Covers both runs: a warning raised by the export as well would appear here.
        QCOMPARE(caixas_->unexpected(), QStringList());
    }
};

QTEST_MAIN(TestListasCliente)
#include "tst_listas.moc"
