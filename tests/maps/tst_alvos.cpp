// The target data module, the Sascar file's lines, the target search with its hand-back, the
// person picker and the duplicates view.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "maps/targets/ArquivoSascar.h"
#include "maps/targets/UConAlvo.h"
#include "maps/targets/UConVisualizaAlvos.h"
#include "maps/targets/UDmAlvo.h"
#include "maps/targets/USelPFJ.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/maps/PlacesFixture.h"
#include "tests/support/ScriptedDialogs.h"

using kdv::maps::AlvoSascar;
using kdv::ui::MsgButton;

// The target register's part in a search: it reads the chosen target.
class DonoDaPesquisa : public kdv::forms::Form {
    Q_OBJECT
public:
    // Stands in for the window that opens the search. On a choice the search calls back
    // RecuperaRegistro(), which takes the key from the search window itself.
    explicit DonoDaPesquisa(QWidget* owner = nullptr) : kdv::forms::Form(owner) {}
    // Must be set before a target is chosen, since the callback reads through it. A QPointer
    // becomes null by itself if the search window is deleted first.
    QPointer<TfrmConAlvo> pesquisa;
    // A list and not a single value, so a test also notices a second callback.
    QVariantList recuperados;
    // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller need not
    // know this class.
    Q_INVOKABLE void RecuperaRegistro() { recuperados << pesquisa->ValorChave; }
};

namespace {

// Reads one column from top to bottom for the given role. A foreground colour is turned into its
// "#rrggbb" name, because QColor values are easier to compare and to read in a failure as text.
QStringList coluna(const kdv::controls::DBGrid& grade, int c, int papel = Qt::DisplayRole) {
    QStringList out;
    const auto* m = grade.model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QVariant v = m->data(m->index(r, c), papel);
        out << (papel == Qt::ForegroundRole ? v.value<QColor>().name() : v.toString());
    }
    return out;
}

}  // namespace

class TestAlvos : public kdv::test::PlacesFixture {
    Q_OBJECT

    QPointer<DonoDaPesquisa> dono_;

    // Builds the owner first and hands it to the search window, then gives the owner its pointer
    // back before Inicializa() runs. Both are kept for the rest of the test; cleanup() deletes the
    // owner.
    TfrmConAlvo* pesquisa() {
        dono_ = kdv::forms::Forms::create<DonoDaPesquisa>(nullptr);
        auto* w = kdv::forms::Forms::create<TfrmConAlvo>(dono_);
        dono_->pesquisa = w;
        w->Inicializa();
        return w;
    }

private slots:
    void init() {
        setUp();
        exec(
            QStringLiteral("INSERT INTO TIPOALVO (cdTpAlvo, dsTpAlvo, flAtivo) VALUES "
                           "(1, 'CLIENTE', 1), (2, 'POSTO DE COMBUSTÍVEL', 1), (3, 'PÁTIO', 1)"));
        // The codes come from the order of insertion: POSTO CENTRAL is 1, AUTO POSTO 2, PÁTIO SUL
        // 3 and CLIENTE RIO 4. Tests use these numbers, so a new target belongs at the end. AUTO
        // POSTO at 0, 0 and the null flag and radius of PÁTIO SUL are there for the edge cases.
        exec(QStringLiteral(
            "INSERT INTO ALVO (dsNomeAlvo, vlLatCentro, vlLongCentro, vlRaio, CdCid, cdTpAlvo, "
            "flPoligono) VALUES "
            "('POSTO CENTRAL', -23.55, -46.625, 250, 3550308, 2, 0), "
            "('AUTO POSTO', 0, 0, 300, 3509502, 2, 1), "
            "('PÁTIO SUL', -22.9, -47.05, NULL, 3509502, 3, NULL), "
            "('CLIENTE RIO', -22.9, -43.17, 100, 3304557, 1, 0)"));
    }
    void cleanup() {
        // Tests that did not open the search have a null pointer here, and deleting null does
        // nothing. After a deletion the QPointer is null again for the next test.
        delete dono_;
        tearDown();
    }

    // ---- the Sascar file

    void linhaSascar_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QVariant>("raio");
        QTest::addColumn<QString>("linha");
        // Name twice in quotes, then latitude, longitude and radius, separated by semicolons. Each
        // coordinate has a decimal comma and is filled with zeros to at least 14 characters:
        // -23.55 gives -23,5500000000.
        QTest::newRow("exemplo") << "POSTO CENTRAL" << -23.55 << -46.625 << QVariant(250)
                                 << "\"POSTO CENTRAL\";\"POSTO CENTRAL\";-23,5500000000;"
                                    "-46,6250000000;250";
        // Below one degree the zero before the comma is dropped, and the space it frees goes to
        // the decimals: 0.5 has 13 digits after the comma, -0.5 has 12 because of its sign.
        QTest::newRow("meio grau") << "A" << 0.5 << -0.5 << QVariant(250)
                                   << "\"A\";\"A\";,5000000000000;-,500000000000;250";
        // Sign, three digits, comma and ten decimals make 15 characters, and none is cut off to
        // fit 14.
        QTest::newRow("15 caracteres") << "B" << -1.0 << -123.4567890123 << QVariant(1)
                                       << "\"B\";\"B\";-1,00000000000;-123,4567890123;1";
        // Zero itself has nothing before the comma, just 13 zeros after it.
        QTest::newRow("zero") << "C" << 0.0 << 10.0 << QVariant(5)
                              << "\"C\";\"C\";,0000000000000;"
                                 "10,00000000000;5";
        // Fifty times N plus ten digits make 60 characters. The cut to 55 keeps the digits 01234,
        // so the row shows exactly where the name ends.
        const QString sessenta = QString(50, QLatin1Char('N')) + QStringLiteral("0123456789");
        const QString cinquentaCinco = sessenta.left(55);
        QTest::newRow("nome de 60") << sessenta << -1.0 << -1.0 << QVariant(9)
                                    << "\"" + cinquentaCinco + "\";\"" + cinquentaCinco +
                                           "\";-1,00000000000;-1,00000000000;9";
        // Quotes inside a name are written as they are, neither doubled nor removed.
        QTest::newRow("aspas") << "POSTO \"X\"" << -1.0 << -1.0 << QVariant(9)
                               << "\"POSTO \"X\"\";\"POSTO \"X\"\";-1,00000000000;"
                                  "-1,00000000000;9";
        // Null, 0 and negative radii all give 400; this row and the next two cover one case each.
        QTest::newRow("raio nulo")
            << "R" << -1.0 << -1.0 << QVariant() << "\"R\";\"R\";-1,00000000000;-1,00000000000;400";
        QTest::newRow("raio 0") << "R" << -1.0 << -1.0 << QVariant(0)
                                << "\"R\";\"R\";-1,00000000000;-1,00000000000;400";
        QTest::newRow("raio negativo") << "R" << -1.0 << -1.0 << QVariant(-50)
                                       << "\"R\";\"R\";-1,00000000000;-1,00000000000;400";
        // A radius that arrives as the text "00" is not replaced by 400, although its number would
        // be zero.
        QTest::newRow("raio 00") << "R" << -1.0 << -1.0 << QVariant(QStringLiteral("00"))
                                 << "\"R\";\"R\";-1,00000000000;-1,00000000000;00";
        // The radius is limited to its first five characters, so 1234567 is written as 12345.
        QTest::newRow("raio longo") << "R" << -1.0 << -1.0 << QVariant(1234567)
                                    << "\"R\";\"R\";-1,00000000000;-1,00000000000;12345";
    }
    void linhaSascar() {
        QFETCH(QString, nome);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QVariant, raio);
        QFETCH(QString, linha);
        QCOMPARE(kdv::maps::linhaSascar({nome, lat, lon, raio}), linha);
    }

    void arquivoSascar() {
        // The second target has radius 0, so the default of 400 is seen to reach the whole file as
        // well as the single line.
        const QByteArray bytes = kdv::maps::arquivoSascar(
            {{QStringLiteral("PÁTIO"), -1.0, -2.0, 3}, {QStringLiteral("B"), -1.0, -2.0, 0}});
        // The file is in a one-byte encoding where Á is C1. The escape \xC1 ends at the T because
        // T is not a hexadecimal digit; a letter from A to F there would be read as part of it.
        // The last line also ends in "\r\n".
        QCOMPARE(bytes, QByteArray("\"P\xC1TIO\";\"P\xC1TIO\";-1,00000000000;-2,00000000000;3\r\n"
                                   "\"B\";\"B\";-1,00000000000;-2,00000000000;400\r\n"));
        // Without targets the result is empty, with no header and no line end.
        QCOMPARE(kdv::maps::arquivoSascar({}), QByteArray());
    }

    // ---- the data module

    void provedores() {
        // Goes through the module's providers in three steps: their names are known, a target can
        // be read and updated, and customer links can be read and inserted.
        kdv::maps::TDmAlvo dm;
        for (const char* nome :
             {"dspAlvo", "DspApoio", "dspRef", "dspCidade", "dspPFJ", "dspTpAlvo", "dspAlvoAcao",
              "dspConAlvoAcao", "dspCMD", "dspMacro", "dspTpNConf", "dspNconfs", "dspCliente",
              "dspAlvoCli", "dspAlvoCliCad", "dspConsulta"})
            QVERIFY2(dm.provedor(QLatin1String(nome)), nome);
        kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // A name the module does not know must raise an exception, not leave the dataset unbound
        // in silence.
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.liga(ds, QStringLiteral("dspNada")));

        // A target read and written back by its key; FLPOLIGONO null reads as 0.
        dm.liga(ds, QStringLiteral("dspAlvo"));
        // The key is set after liga() and before open(), so the query runs for target 3, PÁTIO
        // SUL.
        ds.params().set(QStringLiteral("CDALVO"), 3);
        ds.open();
        QCOMPARE(ds.fieldByName(QStringLiteral("DSNOMEALVO")).asString(),
                 QStringLiteral("PÁTIO SUL"));
        // The column is null in the table for this target, so the 0 is supplied by the provider.
        QCOMPARE(ds.fieldByName(QStringLiteral("FLPOLIGONO")).value().toInt(), 0);
        ds.edit();
        ds.fieldByName(QStringLiteral("VLRAIO")).setValue(700);
        ds.post();
        ds.applyUpdates(0);
        // The search is by the new radius: one row coming back shows that the update hit target 3
        // and left the others alone.
        QCOMPARE(rows(QStringLiteral("SELECT dsNomeAlvo, vlRaio FROM ALVO WHERE vlRaio = 700")),
                 (QList<QVariantList>{{QStringLiteral("PÁTIO SUL"), 700}}));

        // Links of every customer (-1), with the target's display name; a new link written by key.
        exec(QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome) VALUES (101, 'BOA MESA')"));
        // Customer 102 has no row in CADASTROPFJ here, yet its link must be served too, which the
        // count of 2 below confirms.
        exec(QStringLiteral("INSERT INTO ALVOCLIENTE (cdAlvo, CdCli) VALUES (1, 101), (4, 102)"));
        kdv::data::DataSet links(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        dm.liga(links, QStringLiteral("dspAlvoCli"));
        // The value -1 asks for the links of all customers instead of those of one.
        links.params().set(QStringLiteral("CDCLI"), -1);
        links.open();
        QCOMPARE(links.recordCount(), 2);
        // The links come in order of display name, so the first record is target 4 and not target
        // 1.
        QCOMPARE(links.fieldByName(QStringLiteral("DSNOMEALVO")).asString(),
                 QStringLiteral("CLIENTE RIO (RIO DE JANEIRO/RJ)"));
        links.append();
        links.fieldByName(QStringLiteral("CDALVO")).setValue(2);
        links.fieldByName(QStringLiteral("CDCLI")).setValue(101);
        // DSNOMEALVO comes from the target, not from the link table. Giving it a value must
        // neither stop the insert nor reach the database, where just the two codes are stored.
        links.fieldByName(QStringLiteral("DSNOMEALVO")).setValue(QStringLiteral("NÃO GRAVADO"));
        links.post();
        links.applyUpdates(0);
        QCOMPARE(rows(QStringLiteral("SELECT cdAlvo FROM ALVOCLIENTE WHERE CdCli = 101 "
                                     "ORDER BY cdAlvo")),
                 (QList<QVariantList>{{1}, {2}}));
    }

    // The lists the target windows read through the module, every column of every row in the
    // order they are served: places by their display name (cities by the city's own name), one
    // person by code, a customer's target links, the candidates before the window gives its
    // statement, and risk rules of every customer or of one.
    void listasServidas_data() {
        // Each row names a provider, an optional parameter with its value, and the expected text:
        // first the field names in capitals, then one line per record with "|" between the values
        // and "~" for null.
        QTest::addColumn<QString>("provedor");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QStringList>("linhas");
        // ALFA has code 12 but comes before POSTO ZETA with 11, because the order is by name. The
        // spaces stored around POSTO ZETA are gone.
        QTest::newRow("pontos de apoio")
            << "DspApoio" << QString() << QVariant()
            << QStringList{"CDAPOIO|DSNOME|VLLAT|VLLONG",
                           "12|ALFA (RIO DE JANEIRO/RJ)|-22.5|-43.25",
                           "11|POSTO ZETA (CAMPINAS/SP)|-22.75|-47.125"};
        // The test inserts point 6 alone; the other five come from the fixture. Both the name and
        // the type of point 6 are stored with spaces around them and must be served trimmed.
        QTest::newRow("pontos de referência")
            << "dspRef" << QString() << QVariant()
            << QStringList{"CDREF|DSNOME|VLLAT|VLLONG",
                           "6|ALFA REF (GUARITA)|-20.5|-40.5",
                           "5|BALANÇA DE SUMARÉ (BALANÇA)|-22.8411|-47.2172",
                           "1|PEDÁGIO CAIEIRAS (PEDÁGIO)|-23.3608|-46.7736",
                           "4|PEDÁGIO DA IMIGRANTES (PEDÁGIO)|-23.8|-46.55",
                           "2|PEDÁGIO VALINHOS (PEDÁGIO)|-22.9831|-46.9942",
                           "3|POSTO PRF GUARULHOS (POSTO POLICIAL)|-23.4389|-46.4861"};
        // SÃO JOSÉ comes before SÃO JOSÉ DOS CAMPOS because the city's own name decides. Sorted by
        // the served text, the space before DOS would come ahead of the slash in SÃO JOSÉ/SC.
        QTest::newRow("cidades") << "dspCidade" << QString() << QVariant()
                                 << QStringList{"CDCID|VLLAT|VLLONG|DSNOME",
                                                "3509502|-22.9056|-47.0608|CAMPINAS/SP",
                                                "3304557|-22.9068|-43.1729|RIO DE JANEIRO/RJ",
                                                "4216602|-27.6136|-48.6366|SÃO JOSÉ/SC",
                                                "3549904|-23.1794|-45.8869|SÃO JOSÉ DOS CAMPOS/SP",
                                                "3550308|-23.5505|-46.6333|SÃO PAULO/SP"};
        // Person 201 is also in the table, so a provider that ignored the code would return two
        // lines.
        QTest::newRow("pessoa") << "dspPFJ"
                                << "CDPFJ" << QVariant(202)
                                << QStringList{"CDPFJ|DSNOME|VLLAT|VLLONG",
                                               "202|PESSOA B|-10.5|-40.25"};
        // The link of target 4 belongs to customer 102 and must be left out. Target 5 has no city,
        // so no brackets, and its link has three null columns, shown as "~".
        QTest::newRow("alvos do cliente")
            << "dspAlvoCli"
            << "CDCLI" << QVariant(101)
            << QStringList{"CDALVO|CDCLI|DTINCL|DTALTER|CDOP|DSNOMEALVO|DSTPALVO",
                           "2|101|2026-01-02 03:04|~|8|AUTO POSTO (CAMPINAS/SP)|POSTO DE "
                           "COMBUSTÍVEL",
                           "1|101|2026-01-02 03:04|2026-02-03 04:05|7|POSTO CENTRAL (SÃO "
                           "PAULO/SP)|POSTO DE COMBUSTÍVEL",
                           "5|101|~|~|~|ZONA LIVRE|CLIENTE"};
        // Before it gets a statement the provider still opens and gives its field names, but no
        // record.
        QTest::newRow("candidatos sem texto") << "dspAlvoCliCad" << QString() << QVariant()
                                              << QStringList{"CDALVO|DSNOMEALVO|DSTPALVO"};
        QTest::newRow("regras de todos")
            << "dspGerRiscoCli"
            << "CDCLI" << QVariant(-1)
            << QStringList{"CDGERRISCOCLI|DSNOMEREGRA", "302|ALFA REGRA", "303|BETA REGRA",
                           "301|ZETA REGRA"};
        // Rule 302 belongs to customer 102 and drops out; the remaining two keep their order by
        // name, 303 before 301.
        QTest::newRow("regras de um cliente")
            << "dspGerRiscoCli"
            << "CDCLI" << QVariant(101)
            << QStringList{"CDGERRISCOCLI|DSNOMEREGRA", "303|BETA REGRA", "301|ZETA REGRA"};
    }
    void listasServidas() {
        QFETCH(QString, provedor);
        QFETCH(QString, parametro);
        QFETCH(QVariant, valor);
        QFETCH(QStringList, linhas);
        // The texts in these inserts have spaces around them on purpose, so that the expected
        // lines prove the trimming.
        exec(QStringLiteral(
            "INSERT INTO PONTOAPOIO (cdapoio, dsfantasia, cdcid, vllat, vllong, flativo) VALUES "
            "(11, '  POSTO ZETA  ', 3509502, -22.75, -47.125, 1), "
            "(12, 'ALFA', 3304557, -22.5, -43.25, 1)"));
        exec(QStringLiteral(
            "INSERT INTO tipoPtoRef (cdtiporef, dstiporef) VALUES (4, '  GUARITA  ')"));
        exec(
            QStringLiteral("INSERT INTO PontoRef (cdref, dsnome, cdtiporef, vllat, vllong) VALUES "
                           "(6, '  ALFA REF  ', 4, -20.5, -40.5)"));
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, vlLat, vlLong) VALUES "
                           "(201, 'PESSOA A', -11, -41), (202, 'PESSOA B', -10.5, -40.25)"));
        // Receives code 5, after the four targets of init(); the link inserted next depends on
        // that number.
        exec(QStringLiteral("INSERT INTO ALVO (dsNomeAlvo, cdTpAlvo) VALUES ('ZONA LIVRE', 1)"));
        exec(
            QStringLiteral("INSERT INTO ALVOCLIENTE (cdAlvo, CdCli, dtIncl, dtAlter, CdOp) VALUES "
                           "(1, 101, '2026-01-02 03:04', '2026-02-03 04:05', 7), "
                           "(2, 101, '2026-01-02 03:04', NULL, 8), (5, 101, NULL, NULL, NULL), "
                           "(4, 102, '2026-01-01', '2026-01-01', 9)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dsNomeRegra) VALUES "
                           "(301, 101, 'ZETA REGRA'), (302, 102, 'ALFA REGRA'), "
                           "(303, 101, 'BETA REGRA')"));
        kdv::maps::TDmAlvo dm;
        kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        dm.liga(ds, provedor);
        // Rows without a parameter name leave the dataset's parameters untouched.
        if (!parametro.isEmpty())
            ds.params().set(parametro, valor);
        ds.open();
        // The field names open the list, so a missing, renamed or moved column fails the
        // comparison too.
        QStringList lidas{ds.fieldNames().join(u'|').toUpper()};
        for (int r = 0; r < ds.rowCount(); ++r) {
            QStringList c;
            for (int f = 0; f < ds.fieldCount(); ++f) {
                const QVariant v = ds.valueAt(r, f);
                // Null gets its own sign because toString() would make it look like an empty text.
                // Dates are written in a fixed format down to the minute, so neither seconds nor
                // the default format of QVariant counts.
                c << (v.isNull() ? QStringLiteral("~")
                      : v.typeId() == QMetaType::QDateTime
                          ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                          : v.toString());
            }
            lidas << c.join(u'|');
        }
        QCOMPARE(lidas, linhas);
    }

    void listaDeCodigos_data() {
        // The expected list has to be a null QString for a refusal. An empty but non-null text
        // would count as an accepted list.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("lista");  // null: refused
        QTest::newRow("simples") << "1,2,3"
                                 << "1,2,3";
        // Spaces around a number are dropped and negative numbers are accepted, so " 4 , -1"
        // becomes "4,-1".
        QTest::newRow("espaços") << " 4 , -1"
                                 << "4,-1";
        QTest::newRow("nenhuma ação") << "-1"
                                      << "-1";
        // What is not a plain list of whole numbers is refused as a whole; the leading 1 is not
        // kept. The same goes for an empty text, another separator and a gap between commas.
        QTest::newRow("injeção") << "1,2) OR (1=1" << QString();
        QTest::newRow("vazia") << "" << QString();
        QTest::newRow("ponto e vírgula") << "1;2" << QString();
        QTest::newRow("buraco") << "1,,2" << QString();
        // The number is above 2147483647, the largest value of a 32-bit signed integer.
        QTest::newRow("grande demais") << "99999999999" << QString();
    }
    void listaDeCodigos() {
        QFETCH(QString, texto);
        QFETCH(QString, lista);
        const auto r = kdv::maps::TDmAlvo::listaDeCodigos(texto);
        // Accepted or refused is compared first, so the value is read below only when there is
        // one.
        QCOMPARE(r.has_value(), !lista.isNull());
        if (r)
            QCOMPARE(*r, lista);
        if (lista.isNull()) {
            kdv::maps::TDmAlvo dm;
            kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
            // The opening method applies the same rule: a refused text throws, and the dataset
            // must still be closed afterwards.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, dm.abreAlvoAcao(ds, texto));
            QVERIFY(!ds.isActive());
        }
    }

    // ---- the target search

    void pesquisaSemCriterio() {
        // Searching with no field filled in gives a message and must not run the query, which
        // would otherwise return the whole table.
        TfrmConAlvo* w = pesquisa();
        boxes_->answer(MsgButton::Ok,
                       QStringLiteral("É necessário escolher ao menos um dos parâmetros de "
                                      "pesquisa."));
        w->pbPesq->click();
        QCOMPARE(boxes_->shown().at(0).caption, QStringLiteral("Atenção"));
        QVERIFY(!w->QueryCons->isActive());
        checkBoxes();
    }

    void criterios_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("achados");
        // The name is matched from its beginning: POSTO CENTRAL is found and AUTO POSTO is not.
        QTest::newRow("nome, prefixo") << "POSTO"
                                       << ""
                                       << ""
                                       << "" << QStringList{QStringLiteral("POSTO CENTRAL")};
        QTest::newRow("tipo") << ""
                              << "POSTO DE COMBUSTÍVEL"
                              << ""
                              << ""
                              << QStringList{QStringLiteral("AUTO POSTO"),
                                             QStringLiteral("POSTO CENTRAL")};
        QTest::newRow("cidade") << ""
                                << ""
                                << "CAMPINAS"
                                << ""
                                << QStringList{QStringLiteral("AUTO POSTO"),
                                               QStringLiteral("PÁTIO SUL")};
        QTest::newRow("estado") << ""
                                << ""
                                << ""
                                << "RJ" << QStringList{QStringLiteral("CLIENTE RIO")};
        // The criteria narrow one another. CAMPINAS alone finds AUTO POSTO and PÁTIO SUL; with the
        // type PÁTIO only the second is left.
        QTest::newRow("juntos") << "P"
                                << "PÁTIO"
                                << "CAMPINAS"
                                << "SP" << QStringList{QStringLiteral("PÁTIO SUL")};
        // A lone quote is searched for as an ordinary character: no target matches, and no message
        // box appears.
        QTest::newRow("aspas") << "'"
                               << ""
                               << ""
                               << "" << QStringList();
    }
    void criterios() {
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        QFETCH(QString, cidade);
        QFETCH(QString, estado);
        QFETCH(QStringList, achados);
        TfrmConAlvo* w = pesquisa();
        w->dfNomeAlvo->setText(nome);
        // An empty value leaves the list unchosen, so the criterion takes no part in the search.
        if (!tipo.isEmpty())
            choose(w->cbTipoAlvo, tipo);
        if (!cidade.isEmpty())
            choose(w->cbCidade, cidade);
        if (!estado.isEmpty())
            choose(w->cbEstado, estado);
        w->pbPesq->click();
        // The grid is compared in its own order, which is by name: AUTO POSTO before POSTO
        // CENTRAL.
        QCOMPARE(coluna(*w->DBGrid1, 0), achados);
        checkBoxes();
    }

    void gradeDaPesquisa() {
        TfrmConAlvo* w = pesquisa();
        // The state SP leaves three of the four targets, and the row numbers used below rest on
        // their order by name.
        choose(w->cbEstado, QStringLiteral("SP"));
        w->pbPesq->click();
        const auto* m = w->DBGrid1->model();
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Nome do Alvo", "Tipo de Alvo", "Formato", "Cidade",
                                       "Estado", "Latitude", "Longitude"}));
        // AUTO POSTO (polygon at 0, 0), PÁTIO SUL (null flag), POSTO CENTRAL (circle).
        QCOMPARE(coluna(*w->DBGrid1, 2), (QStringList{"Poligonal", "Circular", "Circular"}));
        // The shape also sets the text colour: blue for a polygon, red for a circle. The null flag
        // of PÁTIO SUL counts as a circle in both columns.
        QCOMPARE(coluna(*w->DBGrid1, 2, Qt::ForegroundRole),
                 (QStringList{"#0000ff", "#ff0000", "#ff0000"}));
        const QStringList lat = coluna(*w->DBGrid1, 5);
        const QStringList lon = coluna(*w->DBGrid1, 6);
        // Row 0 is AUTO POSTO, whose coordinates are 0, 0. They are shown as empty cells, while
        // POSTO CENTRAL in row 2 has both filled.
        QCOMPARE(lat.at(0), QString());
        QCOMPARE(lon.at(0), QString());
        QVERIFY(!lat.at(2).isEmpty());
        QVERIFY(!lon.at(2).isEmpty());
        // Typing in the name makes the result stale; "Limpa" keeps the lists' items.
        w->dfNomeAlvo->setText(QStringLiteral("X"));
        // A changed criterion closes the query, so the grid cannot show a result that no longer
        // fits the fields.
        QVERIFY(!w->QueryCons->isActive());
        const int tipos = w->cbTipoAlvo->count();
        w->pbLimpa->click();
        // Clearing resets the choice but not the items; otherwise the next search could not be
        // narrowed by type or state.
        QCOMPARE(w->cbTipoAlvo->count(), tipos);
        QCOMPARE(w->cbEstado->currentText(), QString());
        checkBoxes();
    }

    void devolveAlvo() {
        TfrmConAlvo* w = pesquisa();
        type(w->dfNomeAlvo, QStringLiteral("CLIENTE"));
        w->pbPesq->click();
        QCOMPARE(w->QueryCons->recordCount(), 1);
        w->pbSel->click();
        // One entry with the value 4 shows that the owner was called back once and that the key,
        // CLIENTE RIO's code, was already in ValorChave at that moment.
        QCOMPARE(dono_->recuperados, (QVariantList{4}));
        QCOMPARE(w->CampoChave, QStringLiteral("CDALVO"));
        QVERIFY(w->Selecionou);
        checkBoxes();
    }

    // ---- the person picker

    void seletorPesquisa_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        // The dots make the text something other than a number, so the name is searched, although
        // two of the documents begin with 123456.
        QTest::newRow("CPF com pontos busca pelo nome")
            << "123.456" << QStringList{"123.456 TRANSPORTES"};
        // Digits alone are compared with the start of the document number. MARIA comes first
        // because the order follows that number: 12345600011 is below 12345678909.
        QTest::newRow("número busca pelo CPF") << "123456" << QStringList{"MARIA", "JOÃO"};
        QTest::newRow("nome") << "MA" << QStringList{"MARIA"};
        QTest::newRow("nada") << "ZZ" << QStringList();
    }
    void seletorPesquisa() {
        QFETCH(QString, texto);
        QFETCH(QStringList, nomes);
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(1, 'JOÃO', '12345678909'), (2, 'MARIA', '12345600011'), "
                           "(3, '123.456 TRANSPORTES', '99888777000155')"));
        std::unique_ptr<TfrmSelPFJ> w(kdv::forms::Forms::create<TfrmSelPFJ>(nullptr));
        // With nothing typed there is nothing to search for, so the button starts disabled. Text
        // enables both it and the confirm button, even before a search has run.
        QVERIFY(!w->btnPesquisar->isEnabled());
        w->edtLocalizar->setText(texto);
        QVERIFY(w->btnPesquisar->isEnabled());
        QVERIFY(w->btnConfirmar->isEnabled());
        // The message appears just when nothing is found, so its answer is queued for that row
        // alone; in the others a box would be unexpected.
        if (nomes.isEmpty())
            boxes_->answer(MsgButton::Ok,
                           QStringLiteral("Informação pesquisada não foi localizada!"));
        w->btnPesquisar->click();
        QCOMPARE(coluna(*w->grdPFJ, 0), nomes);
        if (nomes.isEmpty())
            QCOMPARE(boxes_->shown().at(0).icon, kdv::ui::MsgIcon::Error);
        else
            QCOMPARE(w->defaultButton(), w->btnConfirmar);
        checkBoxes();
    }

    void seletorConfirmaCancela() {
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, dsNome, nrCGCCPF) VALUES "
                           "(1, 'JOÃO', '12345678909'), (2, 'MARIA', '12345600011')"));
        std::unique_ptr<TfrmSelPFJ> w(kdv::forms::Forms::create<TfrmSelPFJ>(nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("Selecionar Pessoa Física ou Jurídica"));
        w->edtLocalizar->setText(QStringLiteral("123"));
        w->btnPesquisar->click();
        // The search lists MARIA and then JOÃO, so moving to the last record makes the confirmed
        // person differ from the one a fresh result starts on.
        w->qryPFJ->last();
        w->btnConfirmar->click();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE((QStringList{w->CdPFJ, w->nrCGCCPF, w->DsNome}),
                 (QStringList{"1", "12345678909", "JOÃO"}));
        // Pressed after a confirmation on purpose: cancelling must also clear the three values
        // that the confirmation filled in, so a caller cannot pick up an old choice.
        w->btnCancelar->click();
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE((QStringList{w->CdPFJ, w->nrCGCCPF, w->DsNome}), (QStringList{"", "", ""}));
        checkBoxes();
    }

    // ---- the duplicates view

    void visualizaDuplicados() {
        // Declared before the window and therefore destroyed after it, so the grid does not
        // outlive the records it shows.
        kdv::data::DataSet ds(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        // Latitude -22.9 is shared by CLIENTE RIO and PÁTIO SUL, which gives the view two records.
        ds.open(
            QStringLiteral("SELECT CDALVO, DSNOMEALVO FROM ALVO WHERE vlLatCentro = -22.9 "
                           "ORDER BY DSNOMEALVO"));
        std::unique_ptr<TFrmConVisualizaAlvos> w(
            kdv::forms::Forms::create<TFrmConVisualizaAlvos>(nullptr));
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Alvos existentes com as coordenadas informadas"));
        w->mostra(&ds);
        // The query delivers code and name, but the view shows the name alone.
        QCOMPARE(w->grdAlvos->model()->columnCount(), 1);
        QCOMPARE(w->grdAlvos->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Nome Alvo"));
        QCOMPARE(coluna(*w->grdAlvos, 0), (QStringList{"CLIENTE RIO", "PÁTIO SUL"}));
        w->btnFechar->click();
        // Closing counts as Accepted; this view has no choice to report.
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }
};

// Provides main() with an application object, without which the windows could not be created.
QTEST_MAIN(TestAlvos)
#include "tst_alvos.moc"
