// Duplication of rules: the copy procedure on the embedded engine, table by table against the
// rule it copies, and the dialog as the rule window's "Duplicar" opens it, with its call's
// parameters, its checks and the reload of the rule window. Offscreen, boxes and dialogs scripted.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "contingency/uDuplicaConting.h"
#include "db/DemoInstallation.h"
#include "db/EmbeddedSchema.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/ConnectionData.h"
#include "platform/db/ProcedureRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using namespace kdv::test::regra;

namespace {

// The confirmation the dialog asks before it calls the procedure, word for word. Tests hand it to
// the scripted boxes together with the answer, so a change of wording in the dialog has to be made
// here too.
const QString kPergunta = QStringLiteral(
    "Este processo irá duplicar a(s) regra(s) selecionada(s) para o cliente acima. Confirma a "
    "duplicação?");

// How the copy treats each table holding a rule's key.
enum class Trato { Igual, Transportadoras, Fora };

// Every table of the schema with a column named cdGerRiscoCli (created with it or given it
// later), lower case.
QStringList tabelasDaRegra() {
    // The table body is taken lazily up to the first line that starts with ");", so a ")" inside a
    // type or a constraint does not end it. The dot has to match line breaks because a body spans
    // many lines.
    static const QRegularExpression criacao(
        QStringLiteral(R"(CREATE\s+TABLE\s+(\w+)\s*\((.*?)\n\);)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The column name must open a line of the body. A key or constraint that names cdGerRiscoCli
    // further along its line therefore does not make its table count as one holding the rule's
    // key.
    static const QRegularExpression coluna(QStringLiteral(R"((^|\n)\s*cdGerRiscoCli\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Catches tables that were created without the column and had it added by a later script; the
    // body search alone would miss them.
    static const QRegularExpression alteracao(
        QStringLiteral(R"(ALTER\s+TABLE\s+(\w+)\s+ADD\s+cdGerRiscoCli\s)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tabelas;
    for (const auto& script : kdv::db::schemaScripts(kdv::db::DatabaseKind::Business)) {
        // Each created table is tested on its own captured body, group 2, and noted under group 1,
        // its name. Lower case makes the names comparable with the keys of the table map in
        // copiaTabelaPorTabela.
        for (auto it = criacao.globalMatch(script.text); it.hasNext();) {
            const auto m = it.next();
            if (coluna.match(m.captured(2)).hasMatch())
                tabelas << m.captured(1).toLower();
        }
        for (auto it = alteracao.globalMatch(script.text); it.hasNext();)
            tabelas << it.next().captured(1).toLower();
    }
    // A table whose column appears both in a CREATE and in an ALTER, or in several scripts, would
    // otherwise be checked more than once.
    tabelas.removeDuplicates();
    return tabelas;
}

// Columns a copy sets itself: keys, the rule's key, the customer, who and when.
bool colunaPropria(const QString& nome) {
    // Columns whose value in a copy rightly differs from the source. A column added to the schema
    // is compared by default; it has to be listed here only if the procedure gives it a value of
    // its own. Since the list holds for every table, naming a column here stops its comparison
    // everywhere.
    static const QStringList proprias{"cdgerriscocli",
                                      "cdcli",
                                      "cdgerriscoori",
                                      "cdgerriscodest",
                                      "cdgerriscoprod",
                                      "cdpontoescolta",
                                      "cdpontocomboio",
                                      "cdcmdregranpermhorario",
                                      "cdcontrolevelTipoveic",
                                      "cdalertaviolacaocli",
                                      "cdop",
                                      "cdopincl",
                                      "dtincl",
                                      "dtalter",
                                      "dtvigencia"};
    // The comparison ignores case because the schema spells the same column in several ways and
    // one entry of the list has a capital in it.
    return proprias.contains(nome.toLower(), Qt::CaseInsensitive);
}

}  // namespace

// Each test starts from the rules that init() inserts, then either runs the procedure directly
// through duplica() and reads the tables, or opens the dialog from the rule window through
// duplicaPelaJanela(). In the second case gravaChamadas() may first put a recorder in place of the
// procedure, so that the parameters can be read from chamadas_ without copying anything. cleanup()
// puts the real procedure back.
class TestDuplica : public QObject, protected AmbienteRegra {
    Q_OBJECT

    QList<QList<QPair<QString, QVariant>>> chamadas_;

    // A rule's rows of a table, without the columns the copy sets itself, sorted.
    QStringList linhasDe(const QString& tabela, int regra) const {
        // Selecting every column lets a column added later to the schema enter the comparison
        // without a change here. The table name is put into the text because a parameter can only
        // stand for a value.
        const auto r = db_->connection().execute(
            QStringLiteral("SELECT * FROM %1 WHERE cdGerRiscoCli = :R").arg(tabela),
            kdv::db::Params{{QStringLiteral("R"), regra}});
        // No result set gives an empty list, the same answer as a rule without rows. A caller that
        // compares two rules must therefore make sure that the source has rows, as
        // copiaTabelaPorTabela does.
        QStringList l;
        if (r.resultSets.isEmpty())
            return l;
        const auto& rs = r.resultSets.first();
        // Every row becomes one text of name=value pairs. For GerRiscoCliProd, rule 11 loses its
        // two keys and keeps "cdprod=1", which the copy must show as well although its own keys
        // are 101 and 11.
        for (const QVariantList& linha : rs.rows) {
            QStringList cel;
            // NULL is written as a mark of its own, so a copy that turned NULL into an empty text
            // or a zero would not compare equal to its source.
            for (int i = 0; i < rs.columns.size(); ++i)
                if (!colunaPropria(rs.columns[i].name))
                    cel << rs.columns[i].name.toLower() + QLatin1Char('=') +
                               (linha[i].isNull() ? QStringLiteral("<null>") : linha[i].toString());
            l << cel.join(QLatin1Char(';'));
        }
        // Sorting makes the comparison independent of the order in which the engine returns the
        // rows; repeated rows are kept, so a row copied twice still shows as a difference.
        l.sort();
        return l;
    }

    // Rules of one customer and date, by rising key. As new keys come from a counter, the order is
    // also the one in which copies were made.
    QList<int> regrasDe(int cliente, const char* data) const {
        QList<int> l;
        for (const QVariantList& r :
             db_->rows(QStringLiteral("SELECT cdGerRiscoCli FROM GerRiscoCli WHERE CdCli = %1 AND "
                                      "dtVigencia = '%2 00:00:00.000' ORDER BY cdGerRiscoCli")
                           .arg(cliente)
                           .arg(QLatin1String(data))))
            l << r.value(0).toInt();
        return l;
    }

    // The procedure as the dialog calls it.
    void duplica(int cliente, const char* data, const QString& regras, int produtos, int origens,
                 int destinos, int servicos, const QString& nome, const QString& seq,
                 const QString& qtde, const QString& transp, int embarcador = 1, int tecnologia = 1,
                 int rota = 1) {
        // Operator 9 is fixed here and differs from the 3 of the fixture rows and from the 7 the
        // dialog sends, so a stamp tells where it came from. The last three flags default to 1;
        // they count only together with @pFlServicos, as the first row of marcas_data shows.
        db_->connection().execute(
            QStringLiteral(
                "EXEC SPDuplicaContingencia @pCdCli = :a, @pDtVigencia = :b, @pCdRegras = :c, "
                "@pDelimitador = ',', @pFlProdutos = :d, @pFlOrigens = :e, @pFlDestinos = :f, "
                "@pFlServicos = :g, @pNomeNovasRegras = :h, @pProximoNumeroSeq = :i, "
                "@pQtdeNovasRegras = :j, @pCdOp = 9, @pcdTransportadoras = :k, @pFlEmbarcador "
                "= :l, @pFlTipoRastreador = :m, @pFlRota = :n"),
            kdv::db::Params{{"a", cliente},
                            {"b", QLatin1String(data) + QStringLiteral(" 00:00:00")},
                            {"c", regras},
                            {"d", produtos},
                            {"e", origens},
                            {"f", destinos},
                            {"g", servicos},
                            {"h", nome},
                            {"i", seq},
                            {"j", qtde},
                            {"k", transp},
                            {"l", embarcador},
                            {"m", tecnologia},
                            {"n", rota}});
    }

    // Records the dialog's call instead of copying.
    void gravaChamadas() {
        // Puts a recorder under the procedure's name. The declared parameters are read from the
        // registry and handed back unchanged, so the call is bound as it would be for the real
        // procedure. The recorder captures this object and the registry is shared, which is why
        // cleanup() registers the real one again. Call it before the dialog confirms.
        chamadas_.clear();
        auto& registro = kdv::db::ProcedureRegistry::instance();
        registro.add(
            QStringLiteral("SPDuplicaContingencia"),
            registro.parameters(QStringLiteral("SPDuplicaContingencia")),
            [this](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& params) {
                // Names and values are copied out because the parameter list belongs to the call
                // and is not kept after it.
                QList<QPair<QString, QVariant>> c;
                for (const auto& p : params)
                    c << qMakePair(p.name, p.value);
                chamadas_ << c;
                kdv::db::ProcResult r;
                // The caller gets a result set with the key column and no rows, which reads as a
                // call that made no rule.
                r.resultSets.append(kdv::db::ResultSet{{{QStringLiteral("cdGerRiscoCli")}}, {}});
                return r;
            });
    }

    // Looks a parameter up by name in a recorded call, ignoring case and accepting it with or
    // without the leading "@".
    static QVariant argumento(const QList<QPair<QString, QVariant>>& chamada, const char* nome) {
        for (const auto& [n, v] : chamada)
            if (n.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1Char('@') + QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return v;
        // A parameter that was not passed comes back as a visible text, so a text comparison that
        // fails shows it as absent and not as empty or NULL.
        return QVariant(QStringLiteral("<ausente>"));
    }

    // "Duplicar" on the rule window, the dialog handled by acao (its answer: the dialog's result).
    TfrmDuplicaConting* duplicaPelaJanela(TfrmCadContingencia* w,
                                          std::function<void(TfrmDuplicaConting&)> acao) {
        // Stays null when no dialog opened or when the one that opened is of another class.
        // Callers use the returned pointer only to tell whether the dialog appeared; they read its
        // controls inside acao, while it is alive.
        TfrmDuplicaConting* visto = nullptr;
        // The handler has to be in place before the click, since the dialog is modal and runs
        // inside the click. It captures locals by reference, which holds because it is done before
        // the function returns. A QVERIFY or QCOMPARE that fails inside acao leaves only the
        // lambda; the failure is recorded, but the test goes on after the dialog.
        modais_->expect([&](QDialog& d) {
            auto* dialogo = qobject_cast<TfrmDuplicaConting*>(&d);
            visto = dialogo;
            if (dialogo)
                acao(*dialogo);
            // The rule window receives the result that acao left in the dialog, so acao has to
            // press a button or reject it to choose how the dialog ends.
            return d.result();
        });
        QTest::mouseClick(w->pbDuplicarRegras, Qt::LeftButton);
        settle();
        return visto;
    }

private slots:
    // Qt Test runs init() and cleanup() around every test function and around every data row, so
    // no row sees the copies or counters of the one before.
    void init() {
        preparaAmbiente();
        // One table of people and companies serves all roles: 101 to 103 are customers, 50 and 51
        // transporters, 150 and 151 shippers, 211 and 318 tracking technologies. The tables filled
        // below give each code its role.
        exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(101, 'J', '11222333000181', 'BOA MESA'), (102, 'J', '22333444000190', 'HORIZONTE'), "
            "(103, 'J', '33444555000190', 'INATIVA'), (50, 'J', '11111111000111', 'RODOVALE'), "
            "(51, 'J', '22222222000122', 'VIA NORTE'), (150, 'J', '41222333000142', 'VALE VERDE'), "
            "(151, 'J', '42333444000199', 'SERRA'), (211, 'J', '1', 'AUTOTRAC'), "
            "(318, 'J', '2', 'SASCAR')"));
        // Customer 103 is registered but inactive, which is why the dialog's customer list is
        // expected to have two entries.
        exec(QStringLiteral(
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1), (103, 0)"));
        // Both transporters belong to customer 101, while rule 11 is linked to 50 only. That
        // leaves 51 on offer in the lists and free to be given to a copy in place of the rule's
        // own.
        exec(QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 50), (101, 51)"));
        // From here on customer 102 has what 101 has and something more: product 2, route 2,
        // shipper 151 and technology 318. The surplus is what must stay behind when a rule of 102
        // is copied to 101.
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'MILHO'), "
                           "(2, 'ARROZ')"));
        exec(
            QStringLiteral("INSERT INTO CliProd (cdCli, cdProd) VALUES (101, 1), (102, 1), "
                           "(102, 2)"));
        exec(
            QStringLiteral("INSERT INTO ROTACLI (cdcli, cdrota, flativo) VALUES (101, 1, 1), "
                           "(102, 1, 1), (102, 2, 1)"));
        exec(
            QStringLiteral("INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR) VALUES (101, 150), "
                           "(102, 150), (102, 151)"));
        exec(
            QStringLiteral("INSERT INTO CliEmpRastr (cdCli, cdEmpRastrea) VALUES (101, 211), "
                           "(102, 211), (102, 318)"));
        exec(
            QStringLiteral("INSERT INTO GrupoCmdEmpRastr (cdGrupoCmdEmpRastr, "
                           "dsNomeGrCmdEmpRastr, flAtivo) VALUES (1, 'BLOQUEIO', 1), "
                           "(2, 'SIRENE', 1)"));
        // Group 1 has a command of technology 211 only. Group 2 has one of 318 too, which customer
        // 101 does not have; outroCliente expects group 1 alone to reach the copy.
        exec(
            QStringLiteral("INSERT INTO CfgGrupoCmdEmpRastr (cdGrupoCmdEmpRastr, cdSeqCmd, "
                           "cdEmpRastrea, cdComando, flTpGrupoConfigurado) VALUES "
                           "(1, 1, 211, 5, 'P'), (2, 1, 211, 6, 'P'), (2, 2, 318, 7, 'N')"));
        // Area 1 is a standard one without an owner and goes with a copy to another customer; area
        // 2 belongs to customer 102 and does not.
        exec(
            QStringLiteral("INSERT INTO AreaRisco (cdAreaRisco, dsNomeAreaRisco, flPadrao, "
                           "flSituacao, cdCli) VALUES (1, 'GERAL', 1, 1, NULL), "
                           "(2, 'DA HORIZONTE', 0, 1, 102)"));
        // The counters hold the last key used, so the first copied rule is 101 and its first
        // product, destination or point is 11. Many tests rely on these numbers. The rule key 101
        // happens to equal the code of customer 101; in the queries the column tells which of the
        // two is meant.
        exec(
            QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES "
                           "('CDGERRISCOCLI', 100), ('CDGERRISCOPROD', 10), "
                           "('CDGERRISCODEST', 10), ('CDPONTOESCOLTA', 10), "
                           "('CDPONTOCOMBOIO', 10)"));
        // Rule 11 of BOA MESA carries a row in every table it owns; rule 12 is a second rule of
        // the date; rule 21 of HORIZONTE carries what BOA MESA does not have too.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, "
            "flSituacao, flRegraRetorno, flCadMot, flRastr, cdTipoRastreamento, flRota, flEscolta, "
            "vlIntervMonitRisco, dtRodarIni, dtRodarFim, dsValidaRastSatelital, dsValidaRastGPRS, "
            "dsNaoGerarAlertaARisco, dsNaoGerarAlertas, vlIdadeMaxVeiculo, CdOp, dtIncl, dtAlter) "
            "VALUES (11, 101, '2026-03-01 00:00:00.000', 'BASE', 0, 1000, 1, 1, 1, 1, 2, 1, 1, 5, "
            "'1899-12-30 06:00:00.000', '1899-12-30 22:00:00.000', '|211|', '|211|', '|1|2|', "
            "'|3|', 10, 3, '2026-01-01 00:00:00.000', '2026-01-02 00:00:00.000'), "
            "(12, 101, '2026-03-01 00:00:00.000', 'OUTRA', 1000, 2000, 1, 0, 0, 0, NULL, 0, 0, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3, NULL, NULL), "
            "(21, 102, '2025-05-01 00:00:00.000', 'DA HORIZONTE', 0, 5000, 1, 0, 1, 1, 1, 1, 0, "
            "NULL, NULL, NULL, '|211|318|', '|318|', NULL, NULL, NULL, 3, NULL, NULL)"));
        // Rules 11 and 21 get the same basic rows, so that a table is filled for a copy within the
        // customer and for one from another customer. Rule 12 stays without child rows.
        for (int r : {11, 21}) {
            const QString R = QString::number(r);
            exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicional (cdGerRiscoCli, "
                                "cdSegAdicional, vlMinSegAdicional, vlAcaoSegAdicional) VALUES "
                                "(%1, 2, 1, 1)")
                     .arg(R));
            // There is no column list here, so the values follow the order of the columns in the
            // schema; a column added to this table breaks the insert.
            exec(QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca VALUES (%1, 2, 1)")
                     .arg(R));
            exec(QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI, CDOP) "
                                "VALUES (5, %1, 3)")
                     .arg(R));
            exec(QStringLiteral("INSERT INTO ControleVelTipoVeic (cdgerriscocli, CDTPVEIC, "
                                "VLVELOCEXCESSO, FLATIVO) VALUES (%1, 2, 80, 1)")
                     .arg(R));
            // The row carries the customer as well as the rule, and the two must agree: 101 with
            // rule 11, 102 with rule 21. outroCliente checks that a copy rewrites this customer.
            exec(QStringLiteral("INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
                                "flViagIniciada) VALUES (%1, %2, 7, 1)")
                     .arg(r == 11 ? 101 : 102)
                     .arg(R));
            exec(QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid) "
                                "VALUES (%1, 1, 35, 3550308)")
                     .arg(R));
            // The integer division gives each rule's row a key of its own, 1 for rule 11 and 2 for
            // rule 21, both below the counter's 10 so that new keys cannot meet them.
            exec(QStringLiteral("INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, "
                                "CdPais, CdUF) VALUES (%1, %2, 1, 41)")
                     .arg(r / 10)
                     .arg(R));
            exec(QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, "
                                "flSituacao) VALUES (%1, 50, 3, 1)")
                     .arg(R));
            // The two history rows and the trip below exist to prove that they are not copied;
            // without them an empty result for the copy would say nothing.
            exec(QStringLiteral("INSERT INTO GerRiscoCliEmbHist (cdGerRiscoCli, cdEmbarcador, "
                                "cdOp, dtIncl, dsAcao) VALUES (%1, 150, 3, GETDATE(), 'Inser??o')")
                     .arg(R));
            exec(QStringLiteral("INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, cdGerRiscoCli, "
                                "cdAreaRisco, dsAcao, dtIncl) VALUES (101, %1, 1, 'Vinculação', "
                                "GETDATE())")
                     .arg(R));
            // Both places of %1 are filled by the one arg(), so the trip has the same number as
            // its rule.
            exec(QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli) VALUES (%1, %1)")
                     .arg(R));
        }
        // Rule 21 has product 1, which customer 101 also carries, and product 2, which it does
        // not.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd) "
                           "VALUES (1, 11, 1), (2, 21, 1), (3, 21, 2)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES "
                           "(11, 150), (21, 150), (21, 151)"));
        // The last value differs between the groups and rules, so a copy that lost it or filled in
        // a constant would show in the comparison with its source.
        exec(
            QStringLiteral("INSERT INTO GERRISCOCLIEMPRAST (CDCLI, CDGRUPOCMDEMPRASTR, "
                           "CDGERRISCOCLI, FLEXIGEMACROEMBVIAG) VALUES (101, 1, 11, 1), "
                           "(102, 1, 21, 0), (102, 2, 21, 1)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliAreaRisco (cdCli, cdGerRiscoCli, cdAreaRisco) "
                           "VALUES (101, 11, 1), (102, 21, 1), (102, 21, 2)"));
        exec(
            QStringLiteral("INSERT INTO RotaGerRiscoCli (cdGerRiscoCli, cdRota) VALUES "
                           "(11, 1), (21, 1), (21, 2)"));
        // Rule 21 has one escort point on route 1 and one on route 2. Only the first can follow a
        // copy to customer 101, which does not have route 2.
        exec(
            QStringLiteral("INSERT INTO PontosEscolta (cdPontoEscolta, cdGerRiscoCli, cdRota, "
                           "vlQtdeMinVeic, cdApoioIni, cdApoioFim) VALUES (1, 11, 1, 2, 4, 5), "
                           "(2, 21, 1, 1, 4, 5), (3, 21, 2, 1, 6, 7)"));
        // The only convoy point of rule 21 lies on route 2, so a copy to customer 101 must end up
        // with none.
        exec(
            QStringLiteral("INSERT INTO PontosComboio (cdPontoComboio, cdGerRiscoCli, cdRota, "
                           "vlQtdeMinVeic, cdApoioIni, cdApoioFim) VALUES (1, 11, 1, 3, 4, 5), "
                           "(2, 21, 2, 1, 6, 7)"));
    }

    void cleanup() {
        // Done after every test, recorded or not, because cleanup() also runs when a test fails
        // halfway. A recorder left behind would swallow the calls of the tests that follow and
        // point to an object that may be gone.
        kdv::db::registerDuplicaContingenciaProcedures(kdv::db::ProcedureRegistry::instance());
        desfazAmbiente();
    }

    // Every table that holds a rule's key is either copied with the rule or left out on purpose;
    // a copy with every flag has, table by table, the rows of the rule it copies, stamped with
    // the operator and the server time, and the transporters given instead of the rule's own.
    void copiaTabelaPorTabela() {
        // Keys are table names in lower case, as tabelasDaRegra() returns them. A new table with
        // the rule's key fails the test until it gets an entry here, which forces the decision
        // whether a copy takes it along.
        const QHash<QString, Trato> trato{
            {"gerriscocli", Trato::Igual},
            {"gerriscocliori", Trato::Igual},
            {"gerriscoclidest", Trato::Igual},
            {"gerriscocliprod", Trato::Igual},
            {"gerriscoclitransp", Trato::Transportadoras},
            {"rotagerriscocli", Trato::Igual},
            {"pontosescolta", Trato::Igual},
            {"pontoscomboio", Trato::Igual},
            {"controleveltipoveic", Trato::Igual},
            {"gerriscocliemb", Trato::Igual},
            {"gerriscocliarearisco", Trato::Igual},
            {"gerriscoclisegadicional", Trato::Igual},
            {"gerriscoclisegadicionaltroca", Trato::Igual},
            {"gerriscocliemprast", Trato::Igual},
            {"alertaviolacaocli", Trato::Igual},
            {"cmdregranpermhorario", Trato::Igual},
            // Histories of the source rule's own links, its trips and their recalculations, and
            // target actions scoped to a rule stay with the rule they belong to.
            {"gerriscocliembhist", Trato::Fora},
            {"gerriscocliareariscohist", Trato::Fora},
            {"viagem", Trato::Fora},
            {"histrecalculoregraviag", Trato::Fora},
            {"alvoacao", Trato::Fora},
        };
        // Transporter 51 is given although rule 11 has 50, so the check on GerRiscoCliTransp can
        // tell a given transporter from one copied from the rule.
        duplica(101, "2026-04-01", QStringLiteral("11"), 1, 1, 1, 1, {}, {}, {},
                QStringLiteral("51"));
        const QList<int> copias = regrasDe(101, "2026-04-01");
        QCOMPARE(copias, QList<int>{101});
        const QStringList tabelas = tabelasDaRegra();
        // Guards the search itself: if the scripts changed their layout and the patterns found few
        // or no tables, the loop would pass without checking anything.
        QVERIFY(tabelas.size() >= trato.size());
        for (const QString& t : tabelas) {
            QVERIFY2(trato.contains(t),
                     qPrintable(t + QStringLiteral(" has a rule key: copy it or leave "
                                                   "it out on purpose")));
            // The source is read after the copy, so the comparison is with the rows as they stand
            // then; linhasDe() has already taken out the columns that are meant to differ.
            const QStringList original = linhasDe(t, 11);
            const QStringList copia = linhasDe(t, 101);
            switch (trato.value(t)) {
                case Trato::Igual:
                    // Two empty lists are equal, so a table without a row for rule 11 would pass
                    // untested. A table added as Igual therefore needs a fixture row in init().
                    QVERIFY2(!original.isEmpty(),
                             qPrintable(t + QStringLiteral(": no fixture row")));
                    QCOMPARE(copia, original);
                    break;
                case Trato::Transportadoras:
                    // The whole content is compared, not just the presence of 51: the rule's own
                    // 50 must be missing, the link active, the operator 9 from the call and the
                    // time the server's 10 March 2026, 10:00.
                    QCOMPARE(
                        db_->rows(QStringLiteral("SELECT cdTransp, flSituacao, cdOpIncl, dtIncl "
                                                 "FROM GerRiscoCliTransp WHERE CdGerRiscoCli = "
                                                 "101")),
                        (QList<QVariantList>{
                            {51, 1, 9, QDateTime(QDate(2026, 3, 10), QTime(10, 0))}}));
                    break;
                // Only the copy is checked. A source row is not required, as some of these tables
                // have none in the fixture.
                case Trato::Fora:
                    QVERIFY2(copia.isEmpty(), qPrintable(t));
                    break;
            }
        }
        // linhasDe() skips these columns, so they are checked apart. Rule 11 was entered by
        // operator 3 and has a change date; the copy must show operator 9, the time of copying and
        // no change date.
        QCOMPARE(
            linhas(QStringLiteral("SELECT CdOp, dtIncl, dtAlter FROM GerRiscoCli WHERE "
                                  "cdGerRiscoCli = 101")),
            (QList<QVariantList>{{9, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), QVariant()}}));
        // New keys from the counters.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoProd FROM GerRiscoCliProd WHERE "
                                       "cdGerRiscoCli = 101")),
                 (QList<QVariantList>{{11}}));
        // The point's key comes from its own counter, which stood at 10. The equal number in
        // GerRiscoCliProd comes from another counter.
        QCOMPARE(db_->value(QStringLiteral("SELECT cdPontoEscolta FROM PontosEscolta WHERE "
                                           "cdGerRiscoCli = 101")),
                 QVariant(11));
    }

    // What each flag copies, and what never depends on one.
    void marcas_data() {
        // flags holds the arguments in the order of the comment beside it; vazias names the tables
        // that must have no row for the copy, cheias those that must match the source row for row.
        QTest::addColumn<QList<int>>("flags");  // produtos origens destinos serviços emb tec rota
        QTest::addColumn<QStringList>("vazias");
        QTest::addColumn<QStringList>("cheias");
        // These follow the rule whatever the flags say. They are expected in full even in the
        // first row, where nothing is asked for.
        const QStringList sempre{"GerRiscoCliSegAdicional", "GerRiscoCliSegAdicionalTroca",
                                 "CMDREGRANPERMHORARIO",    "ControleVelTipoVeic",
                                 "AlertaViolacaoCli",       "GerRiscoCliAreaRisco"};
        // The services flag is 0 while the three under it are 1, and still no shipper, technology
        // or route comes across: the three have no effect on their own.
        QTest::newRow("nenhuma") << QList<int>{0, 0, 0, 0, 1, 1, 1}
                                 << QStringList{"GerRiscoCliProd",    "GerRiscoCliOri",
                                                "GerRiscoCliDest",    "GerRiscoCliEmb",
                                                "GERRISCOCLIEMPRAST", "RotaGerRiscoCli",
                                                "PontosEscolta",      "PontosComboio"}
                                 << sempre;
        QTest::newRow("produtos e destinos")
            << QList<int>{1, 0, 1, 0, 1, 1, 1}
            << QStringList{"GerRiscoCliOri", "GerRiscoCliEmb", "RotaGerRiscoCli"}
            << (sempre + QStringList{"GerRiscoCliProd", "GerRiscoCliDest"});
        // With services on, each part obeys its own flag. Only the route is asked for, and the
        // escort and convoy points come with it because they hang on the rule's routes.
        QTest::newRow("serviços, só rota")
            << QList<int>{0, 1, 0, 1, 0, 0, 1}
            << QStringList{"GerRiscoCliEmb", "GERRISCOCLIEMPRAST", "GerRiscoCliProd"}
            << QStringList{"GerRiscoCliOri", "RotaGerRiscoCli", "PontosEscolta", "PontosComboio"};
        // The reverse case: shippers and technologies come, and without the routes there are no
        // escort points either.
        QTest::newRow("serviços, embarcador e tecnologia")
            << QList<int>{0, 0, 0, 1, 1, 1, 0} << QStringList{"RotaGerRiscoCli", "PontosEscolta"}
            << QStringList{"GerRiscoCliEmb", "GERRISCOCLIEMPRAST"};
    }
    void marcas() {
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, vazias);
        QFETCH(QStringList, cheias);
        duplica(101, "2026-04-01", QStringLiteral("11"), flags[0], flags[1], flags[2], flags[3], {},
                {}, {}, {}, flags[4], flags[5], flags[6]);
        QCOMPARE(regrasDe(101, "2026-04-01"), QList<int>{101});
        // The two lists need not name every table; one that appears in neither is simply not
        // checked in that row.
        for (const QString& t : vazias)
            QVERIFY2(linhasDe(t, 101).isEmpty(), qPrintable(t));
        for (const QString& t : cheias)
            QVERIFY2(linhasDe(t, 101) == linhasDe(t, 11), qPrintable(t));
        // The technologies are also kept in two text columns of the rule itself, and those follow
        // the same two flags as the linked table. In the first row the technology flag is 1 but
        // services is 0, so both columns are expected NULL; in the last row both are 1 and "|211|"
        // is kept.
        const bool tecnologia = flags[3] && flags[5];
        QCOMPARE(linhas(QStringLiteral("SELECT dsValidaRastSatelital, dsValidaRastGPRS FROM "
                                       "GerRiscoCli WHERE cdGerRiscoCli = 101")),
                 (QList<QVariantList>{tecnologia ? QVariantList{"|211|", "|211|"}
                                                 : QVariantList{QVariant(), QVariant()}}));
        // No flag brings the transporters. Without a list in the call the copy has none, although
        // rule 11 is linked to 50.
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliTransp WHERE "
                                           "CdGerRiscoCli = 101")),
                 QVariant(0));
    }

    // A series from one rule: base name, a blank and the sequence padded to the width typed.
    void serie_data() {
        QTest::addColumn<QString>("seq");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QStringList>("nomes");
        // The typed "01" sets a width of two, so the numbers run 01, 02, 03.
        QTest::newRow("01 e 3") << "01"
                                << "3" << QStringList{"SERIE 01", "SERIE 02", "SERIE 03"};
        // One digit typed means a width of one: 9 is followed by 10, with nothing cut and no zero
        // added to the first.
        QTest::newRow("9 e 2, sem largura") << "9"
                                            << "2" << QStringList{"SERIE 9", "SERIE 10"};
        // The width of three covers the step from two digits to three: 098, 099, then 100 without
        // a further zero.
        QTest::newRow("098 e 3") << "098"
                                 << "3" << QStringList{"SERIE 098", "SERIE 099", "SERIE 100"};
    }
    void serie() {
        QFETCH(QString, seq);
        QFETCH(QString, qtde);
        QFETCH(QStringList, nomes);
        // Rule 12 has no child rows and no transporters of its own, so the links counted below can
        // only come from the call. With three copies and the two transporters given, six are
        // expected.
        duplica(101, "2026-04-01", QStringLiteral("12"), 0, 0, 0, 0, QStringLiteral("SERIE"), seq,
                qtde, QStringLiteral("50,51"));
        QStringList lidos;
        for (const QVariantList& r :
             db_->rows(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE CdCli = 101 AND "
                                      "dtVigencia = '2026-04-01 00:00:00.000' ORDER BY "
                                      "cdGerRiscoCli")))
            lidos << r.value(0).toString();
        // Read by rising key, so the names prove the order in which the copies were made as well
        // as their text.
        QCOMPARE(lidos, nomes);
        // Each copy gets the transporters.
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliTransp T INNER JOIN "
                                           "GerRiscoCli R ON R.cdGerRiscoCli = T.CdGerRiscoCli "
                                           "WHERE R.dtVigencia = '2026-04-01 00:00:00.000'")),
                 QVariant(int(nomes.size()) * 2));
        // Two rules and a name: the name is not used.
        duplica(101, "2026-05-01", QStringLiteral("11, 12"), 0, 0, 0, 0, QStringLiteral("SERIE"),
                seq, qtde, {});
        // Both copies keep the names of their sources, and there are just two of them: the
        // quantity is ignored along with the name. The list "11, 12" also shows that a blank after
        // the delimiter is accepted, which is how the dialog sends it.
        QCOMPARE(linhas(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE dtVigencia = "
                                       "'2026-05-01 00:00:00.000' ORDER BY cdGerRiscoCli")),
                 (QList<QVariantList>{{"BASE"}, {"OUTRA"}}));
    }

    // A copy keeps the return rule only while its customer and date have no active one.
    void regraDeRetorno() {
        // The target is the source's own customer and date, where rule 11 is an active return
        // rule. The copy, key 101, must therefore give the mark up.
        duplica(101, "2026-03-01", QStringLiteral("11"), 0, 0, 0, 0, {}, {}, {}, {});
        QCOMPARE(db_->value(QStringLiteral("SELECT flRegraRetorno FROM GerRiscoCli WHERE "
                                           "cdGerRiscoCli = 101")),
                 QVariant(0));
        // The new date has no return rule yet, so the first copy keeps the mark. The second one
        // already finds the first and loses it, which means that the check has to be made for
        // every copy and not once for the call.
        duplica(101, "2026-04-01", QStringLiteral("11"), 0, 0, 0, 0, QStringLiteral("RET"),
                QStringLiteral("1"), QStringLiteral("2"), {});
        QCOMPARE(linhas(QStringLiteral("SELECT dsNomeRegra, flRegraRetorno FROM GerRiscoCli "
                                       "WHERE dtVigencia = '2026-04-01 00:00:00.000' ORDER BY "
                                       "cdGerRiscoCli")),
                 (QList<QVariantList>{{"RET 1", 1}, {"RET 2", 0}}));
        // An inactive return rule does not count.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flSituacao = 0 WHERE dtVigencia = "
                           "'2026-04-01 00:00:00.000'"));
        // The earlier calls used the keys 101 to 103, so this copy is 104. The two rules of the
        // date are inactive by now, and the mark is kept again.
        duplica(101, "2026-04-01", QStringLiteral("11"), 0, 0, 0, 0, {}, {}, {}, {});
        QCOMPARE(db_->value(QStringLiteral("SELECT flRegraRetorno FROM GerRiscoCli WHERE "
                                           "cdGerRiscoCli = 104")),
                 QVariant(1));
    }

    // From another customer only what belongs to the target goes with the copy.
    void outroCliente() {
        // Every flag is on, so what is missing from the copy is missing because customer 101 does
        // not have it and not because it was not asked for.
        duplica(101, "2026-04-01", QStringLiteral("21"), 1, 1, 1, 1, {}, {}, {}, {});
        QCOMPARE(regrasDe(101, "2026-04-01"), QList<int>{101});
        // The 101 filled in here is the key of the copied rule, the first from the counter.
        const auto de = [this](const QString& sql) { return linhas(sql.arg(101)); };
        QCOMPARE(de(QStringLiteral("SELECT cdProd FROM GerRiscoCliProd WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{1}}));
        QCOMPARE(de(QStringLiteral("SELECT cdEmbarcador FROM GerRiscoCliEmb WHERE cdGerRiscoCli = "
                                   "%1")),
                 (QList<QVariantList>{{150}}));
        QCOMPARE(de(QStringLiteral("SELECT cdRota FROM RotaGerRiscoCli WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{1}}));
        // The point on route 1 is kept and the one on route 2 is dropped, in step with the routes
        // just checked; a point without its route would be left hanging.
        QCOMPARE(de(QStringLiteral("SELECT cdRota FROM PontosEscolta WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{1}}));
        QCOMPARE(de(QStringLiteral("SELECT COUNT(*) FROM PontosComboio WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{0}}));
        // The customer code is selected too: a row that crossed over with 102 still in it would
        // belong to the wrong customer.
        QCOMPARE(de(QStringLiteral("SELECT CDCLI, CDGRUPOCMDEMPRASTR FROM GERRISCOCLIEMPRAST "
                                   "WHERE CDGERRISCOCLI = %1")),
                 (QList<QVariantList>{{101, 1}}));
        QCOMPARE(de(QStringLiteral("SELECT cdCli, cdAreaRisco FROM GerRiscoCliAreaRisco WHERE "
                                   "cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{101, 1}}));
        QCOMPARE(de(QStringLiteral("SELECT cdCli FROM AlertaViolacaoCli WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{101}}));
        // The lists inside the text columns are filtered item by item: "|211|318|" becomes
        // "|211|". When nothing is left, as with "|318|", the column becomes NULL and not an empty
        // list.
        QCOMPARE(de(QStringLiteral("SELECT dsValidaRastSatelital, dsValidaRastGPRS FROM "
                                   "GerRiscoCli WHERE cdGerRiscoCli = %1")),
                 (QList<QVariantList>{{"|211|", QVariant()}}));
    }

    // A failure anywhere leaves nothing: no rule, no child row, the counters as they were; the
    // caller gets the error.
    void falhaNaoDeixaNada_data() {
        QTest::addColumn<QString>("regras");
        QTest::addColumn<QString>("qtde");
        // The good rule stands first, so the failure comes from a later item of the list; whatever
        // was done for rule 11 must be undone with it.
        QTest::newRow("regra inexistente depois de uma boa") << "11, 999"
                                                             << "";
        QTest::newRow("código que não é número") << "11, x"
                                                 << "";
        // A quantity has to be a whole number. The dialog's box lets a dot through, so such a text
        // can reach the procedure.
        QTest::newRow("quantidade inválida") << "11"
                                             << "1.5";
    }
    void falhaNaoDeixaNada() {
        QFETCH(QString, regras);
        QFETCH(QString, qtde);
        // One row with three counts and the sum of the counters, 140 from the five rows of init().
        // The sum gives away a key that was taken and not returned, which the counts alone would
        // not show.
        const auto conta = [this] {
            return db_->rows(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM GerRiscoCli), (SELECT COUNT(*) FROM "
                               "GerRiscoCliProd), (SELECT COUNT(*) FROM GerRiscoCliTransp), "
                               "(SELECT SUM(vlContador) "
                               "FROM Contador)"));
        };
        const auto antes = conta();
        bool falhou = false;
        // Only the engine's own error counts as the expected failure. Any other exception leaves
        // the test and is reported by Qt Test.
        try {
            // A name is passed only in the row that tests the quantity, because sequence and
            // quantity are looked at only when there is a name. The other two rows must fail on
            // the list of rules.
            duplica(101, "2026-04-01", regras, 1, 1, 1, 1,
                    qtde.isEmpty() ? QString() : QStringLiteral("X"), QStringLiteral("01"), qtde,
                    QStringLiteral("51"));
        } catch (const kdv::db::EngineError&) {
            falhou = true;
        }
        QVERIFY(falhou);
        QCOMPARE(conta(), antes);
    }

    // The dialog's call, as a table: what is ticked and typed gives the parameters.
    void parametros_data() {
        QTest::addColumn<QList<int>>("regras");  // ticked rules besides the current one, or -1s
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("seq");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<bool>("servicos");
        QTest::addColumn<bool>("transp");
        QTest::addColumn<QString>("esperaRegras");
        QTest::addColumn<QList<int>>(
            "esperaFlags");  // produtos origens destinos servicos emb tec rota
        QTest::addColumn<QString>("esperaTransp");
        QTest::addColumn<QList<int>>("tambem");  // "Produtos", "Origens", "Destinos" ticked
        const QList<int> todas{1, 1, 1};
        // Rule 11 is ticked from the start since the window stands on it, and 12 is added. The
        // rules are joined by a comma and a blank, unlike the transporters, which are joined by a
        // bare comma.
        QTest::newRow("duas regras")
            << QList<int>{12} << ""
            << ""
            << "" << true << true << "11, 12" << QList<int>{1, 1, 1, 1, 1, 1, 1} << "50" << todas;
        QTest::newRow("uma regra com nome")
            << QList<int>{} << "SERIE"
            << "01"
            << "3" << true << true << "11" << QList<int>{1, 1, 1, 1, 1, 1, 1} << "50" << todas;
        // Unticking the services box sends 0 for the three flags under it as well, and leaves the
        // products, origins and destinations as ticked.
        QTest::newRow("sem serviços")
            << QList<int>{} << ""
            << ""
            << "" << false << true << "11" << QList<int>{1, 1, 1, 0, 0, 0, 0} << "50" << todas;
        // Emptying the list sends an empty text, so the copies get no transporters even though
        // rule 11 has one.
        QTest::newRow("sem transportadoras")
            << QList<int>{} << ""
            << ""
            << "" << true << false << "11" << QList<int>{1, 1, 1, 1, 1, 1, 1} << "" << todas;
        // A name of blanks is no name: no sequence or quantity is asked for.
        QTest::newRow("nome só de brancos")
            << QList<int>{} << "  "
            << ""
            << "" << true << true << "11" << QList<int>{1, 1, 1, 1, 1, 1, 1} << "50" << todas;
        // Each of the three boxes alone: its own flag only.
        QTest::newRow("só produtos")
            << QList<int>{} << ""
            << ""
            << "" << true << true << "11" << QList<int>{1, 0, 0, 1, 1, 1, 1} << "50"
            << QList<int>{1, 0, 0};
        QTest::newRow("só origens") << QList<int>{} << ""
                                    << ""
                                    << "" << true << true << "11" << QList<int>{0, 1, 0, 1, 1, 1, 1}
                                    << "50" << QList<int>{0, 1, 0};
        QTest::newRow("só destinos")
            << QList<int>{} << ""
            << ""
            << "" << true << true << "11" << QList<int>{0, 0, 1, 1, 1, 1, 1} << "50"
            << QList<int>{0, 0, 1};
    }
    void parametros() {
        QFETCH(QList<int>, regras);
        QFETCH(QString, nome);
        QFETCH(QString, seq);
        QFETCH(QString, qtde);
        QFETCH(bool, servicos);
        QFETCH(bool, transp);
        QFETCH(QString, esperaRegras);
        QFETCH(QList<int>, esperaFlags);
        QFETCH(QString, esperaTransp);
        QFETCH(QList<int>, tambem);
        // Replaces the procedure before anything is confirmed; the test looks at the call alone
        // and the database stays as init() left it.
        gravaChamadas();
        auto* w = abre(101, 11);
        QVERIFY(w);
        caixas_->answer(MsgButton::Yes, kPergunta);
        auto* d = duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // Only adds ticks. Rule 11, ticked when the dialog opens, is never in the list and
            // stays as it is.
            for (int i = 0; i < d.cmbRegrasCliente->count(); ++i)
                if (regras.contains(d.cmbRegrasCliente->itemData(i).toInt()))
                    d.cmbRegrasCliente->setChecked(i, true);
            // The name is typed in small letters and expected in capitals, since the box converts
            // it. The quantity is cleared first because it starts at "0" and typing would add to
            // that. In the row with a name of blanks, sequence and quantity are empty texts, so
            // nothing is typed into the two boxes.
            if (!nome.isEmpty()) {
                QTest::keyClicks(d.edtNomeNovasRegras, nome.toLower());
                QTest::keyClicks(d.edtProxNumeroSeq, seq);
                d.edtQtdeRegras->clear();
                QTest::keyClicks(d.edtQtdeRegras, qtde);
            }
            QCheckBox* const caixas[] = {d.cbxProdutos, d.cbxOrigens, d.cbxDestinos};
            // All three are set, ticked or not, so the result does not depend on how the dialog
            // sets them when it opens.
            for (int i = 0; i < 3; ++i)
                caixas[i]->setChecked(tambem[i] == 1);
            d.cbxServicos->setChecked(servicos);
            // The picker's button that takes all transporters off the list for the copies.
            if (!transp)
                QTest::mouseClick(d.picker->button(0, false, true), Qt::LeftButton);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        });
        QVERIFY(d);
        confereCaixas();
        QCOMPARE(chamadas_.size(), 1);
        const auto& c = chamadas_.first();
        QCOMPARE(argumento(c, "pCdCli").toInt(), 101);
        // The date is the one chosen in the rule window, so the copies go to that customer and
        // date whatever source is picked in the dialog.
        QCOMPARE(argumento(c, "pDtVigencia").toString(), QStringLiteral("2026-03-01 00:00:00"));
        QCOMPARE(argumento(c, "pCdRegras").toString(), esperaRegras);
        QCOMPARE(argumento(c, "pDelimitador").toString(), QStringLiteral(","));
        QCOMPARE(argumento(c, "pNomeNovasRegras").toString(), nome);
        QCOMPARE(argumento(c, "pProximoNumeroSeq").toString(), seq);
        // Without a name the box is left alone and its starting "0" is sent. With one, blanks
        // included, the box was cleared and the typed text is sent as it stands, so the row with
        // blanks expects an empty text.
        QCOMPARE(argumento(c, "pQtdeNovasRegras").toString(), nome.isEmpty() ? "0" : qtde);
        // Operator 7 is the user the test environment works under; the dialog supplies it without
        // any input.
        QCOMPARE(argumento(c, "pCdOp").toInt(), 7);
        QCOMPARE(argumento(c, "pcdTransportadoras").toString(), esperaTransp);
        // The names stand in the same order as the values of esperaFlags, and the loop below pairs
        // them by position.
        const char* flags[] = {"pFlProdutos",   "pFlOrigens",        "pFlDestinos", "pFlServicos",
                               "pFlEmbarcador", "pFlTipoRastreador", "pFlRota"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(argumento(c, flags[i]).toInt(), esperaFlags[i]);
    }

    // A confirmation stopped with "Serviços" unticked (by "Não" to the question, or by a
    // missing sequence) leaves the current rule's shippers, technologies and routes to a later
    // confirmation with "Serviços" ticked.
    void servicosDepoisDeParar_data() {
        // Both rows stop the first confirmation with services unticked. They differ in how far it
        // gets: up to the question, or only to the check of the sequence, which comes before the
        // question.
        QTest::addColumn<bool>("pergunta");  // stopped at the question, else by the sequence
        QTest::newRow("não à pergunta") << true;
        QTest::newRow("sem sequência") << false;
    }
    void servicosDepoisDeParar() {
        QFETCH(bool, pergunta);
        gravaChamadas();
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The answers are used in the order in which they are given: this one for the first
        // confirmation, the Yes below for the second.
        if (pergunta)
            caixas_->answer(MsgButton::No, kPergunta);
        else
            caixas_->answer(MsgButton::Ok,
                            QStringLiteral("Havendo um nome para as novas regras, deve ser "
                                           "informado também o PRÓXIMO número da sequência. Se "
                                           "for uma nova sequência, informar \"01\"."));
        caixas_->answer(MsgButton::Yes, kPergunta);
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // isVisible() can tell an open dialog from a closed one only once it has been shown.
            d.show();
            if (!pergunta) {
                QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("SERIE"));
                // With a quantity in place only the sequence is missing, so the message that comes
                // up is the expected one.
                d.edtQtdeRegras->setText(QStringLiteral("2"));
            }
            // Confirming with the box unticked sets the three flags under it to 0 for that
            // attempt. The stop must leave the dialog open and nothing called.
            d.cbxServicos->setChecked(false);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QVERIFY(chamadas_.isEmpty());
            if (!pergunta)
                QTest::keyClicks(d.edtProxNumeroSeq, QStringLiteral("01"));
            // The second confirmation has to work the flags out anew from the rule. If it built on
            // the zeros of the stopped one, the copy would go without shippers, technologies and
            // routes.
            d.cbxServicos->setChecked(true);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        }));
        confereCaixas();
        QCOMPARE(chamadas_.size(), 1);
        for (const char* flag : {"pFlServicos", "pFlEmbarcador", "pFlTipoRastreador", "pFlRota"})
            QVERIFY2(argumento(chamadas_.first(), flag).toInt() == 1, flag);
    }

    // Ticking and naming: two rules empty and lock the name; none disables "C&onfirma"; another
    // source customer lists its own rules with none ticked.
    void marcacaoENomes() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // The two rules of the customer's date are listed and only the one the window stands
            // on is ticked.
            QCOMPARE(d.cmbRegrasCliente->count(), 2);
            QCOMPARE(d.cmbRegrasCliente->checkedData(), QList<QVariant>{11});
            QVERIFY(d.pbOk->isEnabled());
            QVERIFY(d.edtNomeNovasRegras->isEnabled());
            // Number and quantity depend on a name, so they start closed while the name is already
            // open for the single ticked rule.
            QVERIFY(!d.edtProxNumeroSeq->isEnabled());
            d.show();
            kdv::test::foto(d, QStringLiteral("contingencia_duplicar"));
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("x"));
            QCOMPARE(d.edtNomeNovasRegras->text(), QStringLiteral("X"));
            QVERIFY(d.edtProxNumeroSeq->isEnabled());
            QVERIFY(d.edtQtdeRegras->isEnabled());
            // The second tick takes the typed name away: it is emptied and locked, the quantity
            // goes back to "0" and the next number closes again.
            QTest::mouseClick(d.btnMarcarTodas, Qt::LeftButton);
            QCOMPARE(d.cmbRegrasCliente->checkedCount(), 2);
            QVERIFY(!d.edtNomeNovasRegras->isEnabled());
            QCOMPARE(d.edtNomeNovasRegras->text(), QString());
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("0"));
            QVERIFY(!d.edtProxNumeroSeq->isEnabled());
            QTest::mouseClick(d.btnDesmarcarRegras, Qt::LeftButton);
            QVERIFY(!d.pbOk->isEnabled());
            QVERIFY(!d.btnDesmarcarRegras->isEnabled());
            // The inactive customer is not offered; HORIZONTE lists its rule, unticked.
            QCOMPARE(d.QueryCli->recordCount(), 2);
            // Sets the source customer as the lookup would, then lets pending events run so that
            // the code box and the rule list have followed before they are read.
            d.cmbCli->setKeyValue(102);
            settle();
            QCOMPARE(d.edtCdCli->text(), QStringLiteral("102"));
            // The rule of customer 102 is dated 2025-05-01 and the window's date is 2026-03-01; it
            // is offered all the same.
            QCOMPARE(d.cmbRegrasCliente->count(), 1);
            QCOMPARE(d.cmbRegrasCliente->itemText(0), QStringLiteral("DA HORIZONTE"));
            QCOMPARE(d.cmbRegrasCliente->checkedCount(), 0);
            QVERIFY(!d.pbOk->isEnabled());
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        });
        // After a cancel the date still has just the two rules of the fixture.
        QCOMPARE(regrasDe(101, "2026-03-01"), (QList<int>{11, 12}));
        confereCaixas();
    }

    // A base name and quantity belong to one ticked rule: unticking it, or ticking a second,
    // empties both and locks the name.
    void nomeSoComUmaRegra_data() {
        QTest::addColumn<QString>("botao");
        // The values are object names of the dialog's buttons, looked up with findChild, so
        // renaming a button breaks the row.
        QTest::newRow("nenhuma marcada") << "btnDesmarcarRegras";
        QTest::newRow("duas marcadas") << "btnMarcarTodas";
    }
    void nomeSoComUmaRegra() {
        QFETCH(QString, botao);
        auto* w = abre(101, 11);
        QVERIFY(w);
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // The starting point both rows need: one ticked rule, and so an open name box.
            QCOMPARE(d.cmbRegrasCliente->checkedCount(), 1);
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("SERIE"));
            QTest::keyClicks(d.edtProxNumeroSeq, QStringLiteral("01"));
            // The box holds "0" at first; without clearing it the typed 3 would be added to that
            // digit.
            d.edtQtdeRegras->clear();
            QTest::keyClicks(d.edtQtdeRegras, QStringLiteral("3"));
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("3"));
            QTest::mouseClick(d.findChild<QPushButton*>(botao), Qt::LeftButton);
            QVERIFY(!d.edtNomeNovasRegras->isEnabled());
            QCOMPARE(d.edtNomeNovasRegras->text(), QString());
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("0"));
            // The quantity is locked as well as reset. A number left in an open box could go out
            // with a later call that has no name.
            QVERIFY(!d.edtQtdeRegras->isEnabled());
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(regrasDe(101, "2026-03-01"), (QList<int>{11, 12}));
        confereCaixas();
    }

    // Another source customer with no, one or two rules: the rule list and "Marcar" open only
    // when rules come; none is ticked, so "C&onfirma" and "Desmarcar" wait for a tick.
    void regrasDoCliente_data() {
        QTest::addColumn<int>("regras");
        QTest::addColumn<bool>("habilitadas");
        QTest::newRow("nenhuma") << 0 << false;
        QTest::newRow("uma") << 1 << true;
        QTest::newRow("duas") << 2 << true;
    }
    void regrasDoCliente() {
        QFETCH(int, regras);
        QFETCH(bool, habilitadas);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (104, 'J', '44555666000190', 'TERRA NOVA')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (104, 1)"));
        // Rules 41 and 42 as needed, named after their key; both places of %1 are filled by the
        // same arg(). With 0 the customer exists but has no rule at all.
        for (int i = 0; i < regras; ++i)
            exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                                "dsNomeRegra, vlIni, vlFim, flSituacao, CdOp) VALUES (%1, 104, "
                                "'2026-03-01 00:00:00.000', 'TERRA %1', 0, 100, 1, 3)")
                     .arg(41 + i));
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The window stays on customer 101, only the source inside the dialog changes. The fields
        // checked were open for rule 11 when the dialog appeared, so the row with no rules also
        // proves that they close.
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            d.cmbCli->setKeyValue(104);
            settle();
            QCOMPARE(d.edtCdCli->text(), QStringLiteral("104"));
            QCOMPARE(d.cmbRegrasCliente->count(), regras);
            QCOMPARE(d.cmbRegrasCliente->checkedCount(), 0);
            QCOMPARE(d.cmbRegrasCliente->isEnabled(), habilitadas);
            QCOMPARE(d.btnMarcarTodas->isEnabled(), habilitadas);
            QVERIFY(!d.btnDesmarcarRegras->isEnabled());
            QVERIFY(!d.pbOk->isEnabled());
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        }));
        confereCaixas();
    }

    // The quantity's arrows count from 0 and stop there.
    void quantidadeNasSetas() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // A name is needed first, since the arrows work on a box that is closed without one.
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("SERIE"));
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("0"));
            QTest::mouseClick(d.udQtdeRegrasMais, Qt::LeftButton);
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("1"));
            QTest::mouseClick(d.udQtdeRegrasMenos, Qt::LeftButton);
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("0"));
            // The second press starts at 0 and must not go to -1.
            QTest::mouseClick(d.udQtdeRegrasMenos, Qt::LeftButton);
            QCOMPARE(d.edtQtdeRegras->text(), QStringLiteral("0"));
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        }));
        confereCaixas();
    }

    // Only the rows with a name go as the new rules' transporters: one registered without a
    // name is listed by its code and left out of the call.
    void transportadoraSemNome() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (52, 'J', '33333333000133', '')"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, "
                           "flSituacao) VALUES (11, 52, 3, 1)"));
        // Only the call is of interest, so nothing is copied. The extra transporter was linked to
        // rule 11 before the window opened, so that it is read along with 50.
        gravaChamadas();
        auto* w = abre(101, 11);
        QVERIFY(w);
        caixas_->answer(MsgButton::Yes, kPergunta);
        QStringList codigos;
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // Row 0 is the heading. Column 1 holds the code and column 0 the name, and the codes
            // are gathered in a list outside because the dialog is not there any more when they
            // are checked.
            for (int r = 1; r < d.vsgTranspRegra->rows(); ++r)
                codigos << d.vsgTranspRegra->cell(1, r);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        }));
        confereCaixas();
        // Checks first that 52 was in the list; otherwise its absence from the call would prove
        // nothing.
        QVERIFY(codigos.contains(QStringLiteral("52")));
        QCOMPARE(chamadas_.size(), 1);
        QCOMPARE(argumento(chamadas_.first(), "pcdTransportadoras").toString(),
                 QStringLiteral("50"));
    }

    // The rule's transporters offered for the copies are its active links only.
    void transportadoresDaRegra() {
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, cdTransp, cdOpIncl, "
                           "flSituacao) VALUES (11, 51, 3, 2)"));
        auto* w = abre(101, 11);
        QVERIFY(w);
        QStringList daRegra;
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // Rows without a name are passed over, because a grid may keep a blank row when it has
            // little or nothing to list.
            for (int r = 1; r < d.vsgTranspRegra->rows(); ++r)
                if (!d.vsgTranspRegra->cell(0, r).isEmpty())
                    daRegra << d.vsgTranspRegra->cell(0, r);
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        }));
        // Transporter 51 is linked to the rule with situation 2, so it must not show among the
        // rule's own; only 50, RODOVALE, has an active link.
        QCOMPARE(daRegra, QStringList{QStringLiteral("RODOVALE")});
        confereCaixas();
    }

    // Before the dialog, the rule window's transporter lists are read again when its offer
    // holds at most one row, so that moves not saved are dropped; with two rows on offer they
    // stay. The first customer of an installation (code 1) is a customer as any other.
    void transportadorasRelidas_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<bool>("outra");     // a third transporter of the customer
        QTest::addColumn<QString>("botao");  // the move made in the rule window
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("vinculadas");  // after the dialog
        // RODOVALE moves from the rule to the offer, which then holds it and VIA NORTE. Two rows
        // mean no new reading, so the unsaved move stays and the rule has nothing linked after the
        // dialog.
        QTest::newRow("duas na oferta") << 101 << false << "pbDOUmTransp"
                                        << "RODOVALE" << QStringList{};
        // With a third transporter the offer starts with two. Moving VIA NORTE to the rule leaves
        // one, the lists are read again and the rule is back to RODOVALE alone.
        QTest::newRow("uma na oferta") << 101 << true << "pbODUmTransp"
                                       << "VIA NORTE" << QStringList{"RODOVALE"};
        // The offer starts with VIA NORTE only and is empty after the move, which also leads to a
        // new reading.
        QTest::newRow("nenhuma na oferta") << 101 << false << "pbODUmTransp"
                                           << "VIA NORTE" << QStringList{"RODOVALE"};
        QTest::newRow("uma na oferta, cliente 1") << 1 << true << "pbODUmTransp"
                                                  << "VIA NORTE" << QStringList{"RODOVALE"};
    }
    void transportadorasRelidas() {
        QFETCH(int, cliente);
        QFETCH(bool, outra);
        QFETCH(QString, botao);
        QFETCH(QString, nome);
        QFETCH(QStringList, vinculadas);
        // Inserted under code 101 first, so the renumbering below takes it along to customer 1.
        if (outra)
            exec(QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 151)"));
        // Renumbers the customer in the four tables named, parent and links alike, before the
        // window reads any of them. Code 1 would show a check that takes a low code for no
        // customer.
        if (cliente != 101)
            for (const char* t : {"UPDATE CADASTROPFJ SET CdPFJ = %1 WHERE CdPFJ = 101",
                                  "UPDATE CLIENTE SET cdCli = %1 WHERE cdCli = 101",
                                  "UPDATE TranspCli SET cdcli = %1 WHERE cdcli = 101",
                                  "UPDATE GerRiscoCli SET CdCli = %1 WHERE CdCli = 101"})
                exec(QString::fromLatin1(t).arg(cliente));
        auto* w = abre(cliente, 11);
        QVERIFY(w);
        auto* regra = filho(w, "vsgTranspRegra");
        auto* oferta = filho(w, "vsgTranspCliente");
        // The starting point of all the rows; without it the lists after the dialog could match by
        // chance.
        QCOMPARE(nomes(regra), QStringList{"RODOVALE"});
        // The name is selected in the grid the button takes from: the offer for the pbOD buttons,
        // the rule's list for the others.
        seleciona(botao.startsWith(QLatin1String("pbOD")) ? oferta : regra, {nome});
        clica(w, qPrintable(botao));
        QVERIFY(duplicaPelaJanela(
            w, [&](TfrmDuplicaConting& d) { QTest::mouseClick(d.pbCancela, Qt::LeftButton); }));
        QStringList lidas;
        // An emptied grid can still show a blank row, which would not compare equal to the empty
        // list expected in the first row.
        for (const QString& n : nomes(regra))
            if (!n.isEmpty())
                lidas << n;
        QCOMPARE(lidas, vinculadas);
        // Drops the edit that the move opened in the rule window, and lets any box that comes up
        // on closing take its default answer.
        w->QueryPri->cancel();
        caixas_->answerAllWithDefault(true);
    }

    // The transporters of the copies go as their codes joined by a bare comma, in list order.
    void transportadorasDaCopia() {
        gravaChamadas();
        auto* w = abre(101, 11);
        QVERIFY(w);
        caixas_->answer(MsgButton::Yes, kPergunta);
        QVERIFY(duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // Puts all the offered transporters on the list for the copies: 51 joins the 50 that
            // is there already.
            QTest::mouseClick(d.picker->button(0, true, true), Qt::LeftButton);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        }));
        confereCaixas();
        QCOMPARE(chamadas_.size(), 1);
        QCOMPARE(argumento(chamadas_.first(), "pcdTransportadoras").toString(),
                 QStringLiteral("50,51"));
    }

    // A name of blanks is no name: the next number and the quantity stay closed.
    // "Próx Seq." and "Quantidade" take digits, the dot and Backspace only.
    void sequenciaSoDigitos() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // The name opens the two number boxes; keys sent to a closed box would be lost.
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("SERIE"));
            for (QLineEdit* e : {d.edtProxNumeroSeq, d.edtQtdeRegras}) {
                e->clear();
                // Of the nine keys only 1, 2, the dot and 3 are let in, giving "12.3". The
                // letters, both signs and the blank are dropped one by one without stopping the
                // keys that follow.
                QTest::keyClicks(e, QStringLiteral("1a-2.3 x+"));
                QCOMPARE(e->text(), QStringLiteral("12.3"));
                // Backspace must pass the same filter, or a mistyped number could not be put
                // right.
                QTest::keyClick(e, Qt::Key_Backspace);
                QCOMPARE(e->text(), QStringLiteral("12."));
            }
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        });
        confereCaixas();
    }

    // The blanks stay in the box as typed, and only the test for a name disregards them. One
    // letter after them makes a name and opens both number boxes.
    void nomeEmBranco() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("  "));
            QCOMPARE(d.edtNomeNovasRegras->text(), QStringLiteral("  "));
            QVERIFY(!d.edtProxNumeroSeq->isEnabled());
            QVERIFY(!d.edtQtdeRegras->isEnabled());
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("a"));
            QVERIFY(d.edtProxNumeroSeq->isEnabled());
            QVERIFY(d.edtQtdeRegras->isEnabled());
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        });
        confereCaixas();
    }

    // A base name needs the next number and a quantity; the messages keep the dialog open and
    // nothing is called.
    void mensagensDeNome_data() {
        QTest::addColumn<QString>("seq");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const QString proximo = QStringLiteral(
            "Havendo um nome para as novas regras, deve ser informado também o PRÓXIMO número da "
            "sequência. Se for uma nova sequência, informar \"01\".");
        const QString quantidade = QStringLiteral(
            "Havendo um nome para as novas regras, deve ser informada também a QUANTIDADE de novas "
            "regras que deve ser gerada a partir da regra selecionada.");
        // The columns are the typed sequence, the typed quantity, the message expected and the box
        // that must have the focus afterwards.
        QTest::newRow("sem sequência") << ""
                                       << "3" << proximo << "edtProxNumeroSeq";
        QTest::newRow("quantidade zero") << "01"
                                         << "0" << quantidade << "edtQtdeRegras";
        // An empty quantity is treated like "0": both ask for the quantity with the same message.
        QTest::newRow("quantidade vazia") << "01"
                                          << "" << quantidade << "edtQtdeRegras";
        // Both missing: the next number is asked for first.
        QTest::newRow("sem sequência, quantidade zero") << ""
                                                        << "0" << proximo << "edtProxNumeroSeq";
        QTest::newRow("sem sequência nem quantidade") << ""
                                                      << "" << proximo << "edtProxNumeroSeq";
    }
    void mensagensDeNome() {
        QFETCH(QString, seq);
        QFETCH(QString, qtde);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        gravaChamadas();
        auto* w = abre(101, 11);
        QVERIFY(w);
        caixas_->answer(MsgButton::Ok, mensagem);
        // Both start at the opposite of what is expected, so the test fails if the dialog never
        // opens and the lambda never runs.
        bool aberto = false;
        bool duplicou = true;
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            d.show();
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("SERIE"));
            QTest::keyClicks(d.edtProxNumeroSeq, seq);
            // Set directly and not typed, so that the "0" in the box is replaced and an empty text
            // is possible too.
            d.edtQtdeRegras->setText(qtde);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
            aberto = d.isVisible();
            duplicou = d.Duplicou;
            // The focus has to land in the box that needs input; the name already typed must
            // survive the message.
            QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), foco);
            QCOMPARE(d.edtNomeNovasRegras->text(), QStringLiteral("SERIE"));
            d.reject();
        });
        QVERIFY(aberto);
        QVERIFY(!duplicou);
        // Exactly one message is allowed, also in the rows where both values are missing: the
        // first check that fails ends the confirmation before the question is reached.
        QCOMPARE(caixas_->shown().size(), 1);
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(caixas_->shown().first().icon, MsgIcon::Warning);
        QVERIFY(chamadas_.isEmpty());
        confereCaixas();
    }

    // "Não" to the question does nothing; confirmed, the copies appear in the rule window,
    // which chooses the date again.
    void janelaMostraCopias() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The box is described in full here, with its icon, caption, buttons and no default
        // button; the other tests compare the text alone.
        caixas_->answer(MsgButton::No, {.text = kPergunta,
                                        .icon = MsgIcon::Question,
                                        .caption = QStringLiteral("Atenção"),
                                        .buttons = MsgButton::Yes | MsgButton::No,
                                        .defaultButton = {}});
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
            // Duplicou tells the rule window whether to reload, so it must stay false when the
            // question is answered with "Não".
            QVERIFY(!d.Duplicou);
            QTest::mouseClick(d.pbCancela, Qt::LeftButton);
        });
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 2);
        caixas_->answer(MsgButton::Yes, kPergunta);
        // The source is customer 102, but the copies go to the customer and date of the window.
        // Two presses of the arrow take the quantity from 0 to 2, and the number "1" gives names
        // without a leading zero.
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            d.cmbCli->setKeyValue(102);
            settle();
            d.cmbRegrasCliente->setChecked(0, true);
            QTest::keyClicks(d.edtNomeNovasRegras, QStringLiteral("COPIA"));
            QTest::keyClicks(d.edtProxNumeroSeq, QStringLiteral("1"));
            QTest::mouseClick(d.udQtdeRegrasMais, Qt::LeftButton);
            QTest::mouseClick(d.udQtdeRegrasMais, Qt::LeftButton);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        });
        confereCaixas();
        QStringList nomes;
        // Read from the window's own query and not from the database, because the test is about
        // the window having loaded the rules again after the dialog.
        for (w->qryRegrasVigencia->first(); !w->qryRegrasVigencia->eof();
             w->qryRegrasVigencia->next())
            nomes << w->qryRegrasVigencia->fieldByName(QStringLiteral("dsNomeRegra")).asString();
        QCOMPARE(nomes, (QStringList{"BASE", "COPIA 1", "COPIA 2", "OUTRA"}));
    }

    // A database error is shown, the dialog still closes and the window reloads.
    void erroDoBanco() {
        auto* w = abre(101, 11);
        QVERIFY(w);
        // The question is answered Yes; any other box, such as the one with the error, takes its
        // default answer and is looked up afterwards.
        caixas_->answer(MsgButton::Yes, kPergunta);
        caixas_->answerAllWithDefault(true);
        bool duplicou = false;
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            // The customer is removed only now that window and dialog are loaded, so both open
            // normally and it is the procedure that fails to find it.
            exec(QStringLiteral("DELETE FROM CLIENTE WHERE cdCli = 101"));
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
            duplicou = d.Duplicou;
        });
        // Duplicou is true although the copy failed: here it says that the call was made, and the
        // window reloads on it.
        QVERIFY(duplicou);
        bool erro = false;
        // Goes through all the boxes shown, since the question comes first and others may surround
        // the error.
        for (const auto& b : caixas_->shown())
            erro = erro || b.text.contains(QStringLiteral("Cliente 101 não encontrado"));
        QVERIFY(erro);
        // The reload after the error finds the two rules of the date, with no partial copy among
        // them.
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 2);
    }

    // The demo installation: HORIZONTE copies NOVA ERA's rule with its products; ELETRÔNICOS,
    // which HORIZONTE may not carry, stays behind.
    void demonstracao() {
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        const QString conexao =
            kdv::db::ConnectionData::embedded(dir.filePath(kdv::demo::kPastaDados),
                                              kdv::demo::kBancoDemo + QStringLiteral(".db"))
                .toString();
        // Every connection name the program uses is turned to the demo database. It has to happen
        // before the window opens, because its queries would otherwise read the fixture of init().
        for (const QString& n : kdv::test::FreshDatabase::programConnections())
            kdv::db::Connection::named(n).setConnectionString(conexao);
        auto* w = abre(102, 0);
        QVERIFY(w);
        // The date is chosen by its text, and the window's click handler is called directly
        // because setting the index from code is not a click by the user.
        w->cmbData->setCurrentIndex(w->cmbData->findText(QStringLiteral("01/01/2026")));
        w->cmbDataClick();
        settle();
        // Taken as a starting count so that the test does not depend on how many rules the demo
        // data gives customer 102 on that date.
        const int antes = w->qryRegrasVigencia->recordCount();
        caixas_->answer(MsgButton::Yes, kPergunta);
        duplicaPelaJanela(w, [&](TfrmDuplicaConting& d) {
            d.cmbCli->setKeyValue(103);
            settle();
            QCOMPARE(d.cmbRegrasCliente->count(), 3);
            // Sets every item, ticking the one with that name and unticking the others, so just
            // one rule is copied whatever was ticked before.
            for (int i = 0; i < d.cmbRegrasCliente->count(); ++i)
                d.cmbRegrasCliente->setChecked(i, d.cmbRegrasCliente->itemText(i) ==
                                                      QStringLiteral("ELETRÔNICOS ATÉ 200 MIL"));
            d.cbxProdutos->setChecked(true);
            QTest::mouseClick(d.pbOk, Qt::LeftButton);
        });
        confereCaixas();
        QCOMPARE(w->qryRegrasVigencia->recordCount(), antes + 1);
        // Read over the program's connection, which now leads to the demo data where the copy was
        // made.
        kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.open(
            QStringLiteral("SELECT P.cdProd FROM GerRiscoCliProd P INNER JOIN GerRiscoCli R ON "
                           "R.cdGerRiscoCli = P.cdGerRiscoCli WHERE R.CdCli = 102 AND "
                           "R.dsNomeRegra = 'ELETRÔNICOS ATÉ 200 MIL'"));
        // A single product, code 1, reaches the copy. The other that the source rule has is not
        // among those of customer 102, the same filter that outroCliente checks on the fixture.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(0)->asInteger(), 1);
    }
};

// Supplies main() with a Qt application and runs the private slots as tests. The .moc file has to
// be included below it because the class with Q_OBJECT is declared in a .cpp and not in a header.
QTEST_MAIN(TestDuplica)
#include "tst_duplica.moc"
