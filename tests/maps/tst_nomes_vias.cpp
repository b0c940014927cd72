// The dBase name tables and what the route-stretch controller does with a clicked road, street or
// point of another controller: names and labels, road attachment at either end or in the middle
// of the route (reversed when the road runs the other way), and the reversal of marked runs.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "maps/vector/DbfTable.h"
#include "tests/maps/VectorFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv::maps::vector;
using kdv::carto::TCGFTable;
using kdv::carto::TFloatPoint;
using kdv::test::JanelaMapa;
using kdv::test::Objeto;

namespace {

using Pontos = QList<TFloatPoint>;

// Builds the byte stream AddPolyline reads: a leading 1, the vertex count, then an X and Y double
// for each vertex. Returns what AddPolyline gives back, which the tests use as the object id of
// the road or street.
int linha(TCGFTable& t, const Pontos& pontos) {
    kdv::carto::ByteStream s;
    s.writeI32(1);
    s.writeI32(int(pontos.size()));
    for (const TFloatPoint& p : pontos) {
        s.writeF64(p.X);
        s.writeF64(p.Y);
    }
    // Writing leaves the position at the end of the stream, so it is rewound for AddPolyline to
    // read from the first count.
    s.seek(0);
    return t.AddPolyline(s, kdv::carto::CanvasPen{});
}

// The default number format keeps six significant digits, which makes positions comparable as
// text: 1.1 prints as "1.1", and 2.0000047 prints as plain "2".
QString xy(double x, double y) {
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

// Reduces the route to its positions in list order, so one comparison checks the points present,
// their order and the absence of extras.
QStringList xyDaRota(const TControlMapa& cm) {
    QStringList r;
    for (const TTipoID& p : cm.Pontos())
        r << xy(p.X, p.Y);
    return r;
}

// Each record's position and mark code.
QStringList codigosDaRota(const TControlMapa& cm) {
    // The code follows a space, so "1,0 111" is the point at x 1, y 0 carrying mark 111.
    QStringList r;
    for (const TTipoID& p : cm.Pontos())
        r << xy(p.X, p.Y) + QStringLiteral(" ") + QString::number(p.Codigo);
    return r;
}

// Collects the text objects of a table by reading each one's stored bytes back and decoding them,
// which checks what was really saved. An entry looks like "Rua Augusta @-47.25,-22.5"; an empty
// list means no label was written.
QStringList rotulos(TCGFTable& t) {
    QStringList r;
    for (const Objeto& o : kdv::test::doTipo(t, kdv::carto::otText)) {
        kdv::carto::TSpatialObjInfo info;
        kdv::carto::ByteStream dados;
        t.ReadObject(o.Id, info, &dados);
        const auto texto = kdv::carto::TTextRec::decode(dados.data());
        r << texto.Text + QStringLiteral(" @") + xy(texto.X, texto.Y);
    }
    return r;
}

// Field name, dBase type letter and width. C_OBJ holds the object id that links a row to a drawn
// road; each row written with this list must give its values in this order.
const QList<DbfField> kCamposRodovias{{QStringLiteral("C_OBJ"), 'N', 10},
                                      {QStringLiteral("RODOVIA1"), 'C', 20},
                                      {QStringLiteral("RODOVIA2"), 'C', 20},
                                      {QStringLiteral("NOME"), 'C', 40},
                                      {QStringLiteral("UF"), 'C', 2}};

// A window whose controller knows three base tables and their name tables in a folder.
class MapaComVias : public JanelaMapa {
public:
    // The order matters: the .DBF files must be written before aberta() opens them, and the
    // controller gets its layers and name tables last. A failure to open throws DbfError out of
    // the constructor and so fails the test that builds the window.
    MapaComVias() {
        // release() takes the table out of its smart pointer, leaving a plain pointer in the
        // member; the window is passed as the parent.
        rodovias = kdv::test::tabelaMemoria(QStringLiteral("cgfRodovias"), this).release();
        asRodovias = kdv::test::tabelaMemoria(QStringLiteral("cgfASRodovias"), this).release();
        ruas = kdv::test::tabelaMemoria(QStringLiteral("cgfMapaCidade"), this).release();
        // Three objects in each, ids 1 to 3.
        for (TCGFTable* t : {rodovias, asRodovias, ruas})
            for (int i = 0; i < 3; ++i)
                linha(*t, {{double(i), 5}, {double(i), 6}});
        // The rows cover the label cases: object 1 has one road code and a name, object 2 has two
        // codes and no name, and object 3 has no usable code, since its second one is only blanks.
        WriteDbfTable(pasta.filePath(QStringLiteral("RODOVIAS_.DBF")), kCamposRodovias,
                      {{1, QStringLiteral("BR-116"), QString(), QStringLiteral("Régis Bittencourt"),
                        QStringLiteral("SP")},
                       {2, QStringLiteral("BR-116"), QStringLiteral("SP-230"), QString(),
                        QStringLiteral("SP")},
                       {3, QString(), QStringLiteral("  "), QString(), QStringLiteral("MG")}});
        // Object 3 exists in the layer but has no row here, which gives the tests a lookup that
        // finds nothing.
        WriteDbfTable(pasta.filePath(QStringLiteral("RODOVIASAS_.DBF")),
                      {{QStringLiteral("C_OBJ"), 'N', 10},
                       {QStringLiteral("RODOVIA"), 'C', 20},
                       {QStringLiteral("PAIS"), 'C', 30}},
                      {{1, QStringLiteral("RN 7"), QStringLiteral("Argentina")},
                       {2, QString(), QStringLiteral("Chile")}});
        // Object 2 has a row with an empty name, a different case from object 3, which has no row
        // at all.
        WriteDbfTable(pasta.filePath(QStringLiteral("SAOPAULO.DBF")),
                      {{QStringLiteral("C_OBJ"), 'N', 10}, {QStringLiteral("NOME"), 'C', 40}},
                      {{1, QStringLiteral("Rua Augusta")}, {2, QString()}});
        // This street table names its text field LOGRADOURO instead of NOME. It is not opened
        // here; nomesERotulos swaps it in for one case.
        WriteDbfTable(pasta.filePath(QStringLiteral("CAMPINAS.DBF")),
                      {{QStringLiteral("C_OBJ"), 'N', 10}, {QStringLiteral("LOGRADOURO"), 'C', 40}},
                      {{1, QStringLiteral("Avenida Norte-Sul")}});
        // Asked for in lower case although the file was written as RODOVIAS_.DBF, so the setup
        // itself depends on the lookup ignoring letter case.
        tbRodovias = aberta(QStringLiteral("rodovias_.dbf"));
        tbASRodovias = aberta(QStringLiteral("RODOVIASAS_.DBF"));
        tbRuas = aberta(QStringLiteral("SAOPAULO.DBF"));
        cm->LayerRodovias = rodovias;
        cm->LayerASRodovias = asRodovias;
        cm->LayerRuas = ruas;
        cm->QryRodovia = tbRodovias;
        cm->QryASRodovia = tbASRodovias;
        cm->QryRuas = tbRuas;
    }

    // The table is a child of the window, so Qt deletes it with the window and callers must not.
    // Open() throws DbfError when the file is missing, so a returned table is open.
    DbfTable* aberta(const QString& arquivo) {
        auto* t = new DbfTable(this);
        t->setTableName(pasta.filePath(arquivo));
        t->Open();
        return t;
    }

    // Any name other than "rodovias" and "as" gives the street layer. The "logradouros" case
    // relies on this: it uses the same streets with another name table.
    TCGFTable* tabela(const QString& camada) {
        return camada == QLatin1String("rodovias") ? rodovias
               : camada == QLatin1String("as")     ? asRodovias
                                                   : ruas;
    }

    // The folder and the name tables in it are deleted with the window, so nothing may expect
    // those files after the test ends.
    QTemporaryDir pasta;
    TCGFTable* rodovias;
    TCGFTable* asRodovias;
    TCGFTable* ruas;
    DbfTable* tbRodovias;
    DbfTable* tbASRodovias;
    DbfTable* tbRuas;
};

// One route point in the reversal tests. They put every point at y 0 with a distinct x, so x alone
// tells which original point a record came from.
struct Codigo {
    double x;
    int codigo;
};
using Codigos = QList<Codigo>;

}  // namespace

// Makes the list types usable as QTest data columns and in QFETCH. The macro specialises a Qt
// template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Pontos)
Q_DECLARE_METATYPE(Codigos)

class TestNomesVias : public QObject {
    Q_OBJECT

private slots:
    // Writes a table, checks its raw bytes, then reads it back through DbfTable, and ends with
    // damaged, missing and unwritable files. The folder listing at the end depends on every extra
    // file having been removed or never created.
    void tabelaDbf() {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("RUAS.DBF"));
        QList<QVariantList> linhas;
        // Keys run down from 5000 to 4001, so key order differs from row order and a lookup that
        // took the key for a row number would fail. Row i has key 5000 - i.
        for (int i = 0; i < 1000; ++i)
            linhas << QVariantList{5000 - i, QStringLiteral("Rua %1").arg(i)};
        linhas << QVariantList{4990, QStringLiteral("repetida")};  // the first row answers
        linhas << QVariantList{7, QStringLiteral("São João, ¾ à direita")};
        WriteDbfTable(arquivo,
                      {{QStringLiteral("C_OBJ"), 'N', 10}, {QStringLiteral("Nome"), 'C', 30}},
                      linhas);
        QFile bruto(arquivo);
        QVERIFY(bruto.open(QIODevice::ReadOnly));
        const QByteArray bytes = bruto.readAll();
        QCOMPARE(quint8(bytes.at(29)), quint8(0x57));  // Windows-1252 language driver
        // Each accented letter must be a single Windows-1252 byte, such as E3 for ã; UTF-8 would
        // have stored two.
        QVERIFY(bytes.contains("S\xE3o Jo\xE3o, \xBE \xE0 direita"));

        DbfTable t;
        t.setTableName(pasta.filePath(QStringLiteral("ruas.dbf")));  // any letter case
        QVERIFY_THROWS_EXCEPTION(DbfError, t.LocateObject(7));       // closed
        t.Open();
        // 1000 generated rows, the duplicate and the accented one: a repeated key still counts as
        // a row.
        QCOMPARE(t.RecordCount(), 1002);
        QVERIFY(t.HasField(QStringLiteral("NOME")));
        QVERIFY(!t.HasField(QStringLiteral("LOGRADOURO")));
        // 5000 - 777 = 4223, so this key must land on "Rua 777". The field is then asked for as
        // "nome" although it was written "Nome", because field names ignore case too.
        QVERIFY(t.LocateObject(4223));
        QCOMPARE(t.FieldText(QStringLiteral("nome")), QStringLiteral("Rua 777"));
        // Key 4990 occurs twice: at i = 10 and in the later "repetida" row. The earlier one must
        // be found.
        QVERIFY(t.LocateObject(4990));
        QCOMPARE(t.FieldText(QStringLiteral("NOME")), QStringLiteral("Rua 10"));
        QVERIFY(t.LocateObject(7));
        QCOMPARE(t.FieldText(QStringLiteral("NOME")), QStringLiteral("São João, ¾ à direita"));
        // A failed lookup returns false but does not move the current row, so FieldText still
        // gives the text of object 7. Callers must check the result before reading, or they show
        // the name of another object.
        QVERIFY(!t.LocateObject(1));
        QCOMPARE(t.FieldText(QStringLiteral("NOME")), QStringLiteral("São João, ¾ à direita"));
        // An unknown field throws instead of giving an empty text, so a caller unsure of the
        // layout has to ask HasField first.
        QVERIFY_THROWS_EXCEPTION(DbfError, t.FieldText(QStringLiteral("UF")));

        // A header that promises more rows than the file holds: the rows present are read.
        QByteArray cortado = bytes;
        // Bytes 4 to 7 of a dBase header hold the row count, low byte first. Setting the lower two
        // to FF turns 1002 into 65535.
        cortado[4] = char(0xFF);
        cortado[5] = char(0xFF);
        QFile prometido(pasta.filePath(QStringLiteral("CORTADO.DBF")));
        QVERIFY(prometido.open(QIODevice::WriteOnly));
        prometido.write(cortado);
        // Closing flushes the buffered bytes, so the table opened next sees the complete file.
        prometido.close();
        DbfTable curta;
        curta.setTableName(prometido.fileName());
        curta.Open();
        QCOMPARE(curta.RecordCount(), 1002);
        // Removed so that the folder listing at the end of the test finds only RUAS.DBF.
        QFile::remove(prometido.fileName());

        DbfTable faltando;
        faltando.setTableName(pasta.filePath(QStringLiteral("NADA.DBF")));
        QVERIFY_THROWS_EXCEPTION(DbfError, faltando.Open());
        QVERIFY(!faltando.Active());
        // A table that cannot be written leaves nothing behind.
        QVERIFY_THROWS_EXCEPTION(
            DbfError,
            WriteDbfTable(pasta.filePath(QStringLiteral("X.DBF")), {{QStringLiteral("N"), 'N', 3}},
                          QList<QVariantList>{QVariantList{123456}}));
        // The folder "nada" does not exist, so the file cannot be created. The case before it
        // fails for another reason: 123456 has six digits and the field is three wide.
        QVERIFY_THROWS_EXCEPTION(DbfError,
                                 WriteDbfTable(pasta.filePath(QStringLiteral("nada/X.DBF")),
                                               {{QStringLiteral("N"), 'N', 3}}, {}));
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{"RUAS.DBF"});
    }

    // Each row pairs the name handed back for a click with the label drawn on the map. The two
    // differ for roads, where the label adds the second code, the name and the state or country.
    void nomesERotulos_data() {
        QTest::addColumn<QString>("camada");
        QTest::addColumn<int>("objeto");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("rotulo");  // empty: none written
        QTest::newRow("rodovia com nome") << "rodovias" << 1 << "BR-116"
                                          << "BR-116 Régis Bittencourt - SP";
        // The two blanks before the dash are expected: the empty NOME still brings its leading
        // space, giving "BR-116 / SP-230" + " " + " - SP".
        QTest::newRow("rodovia dupla") << "rodovias" << 2 << "BR-116"
                                       << "BR-116 / SP-230  - SP";
        // A road without a code gets the placeholder in its label only; its name stays empty. The
        // blank RODOVIA2 must count as empty, or a slash would appear.
        QTest::newRow("rodovia sem identificação") << "rodovias" << 3 << ""
                                                   << "Sem Identificação - MG";
        // No row has C_OBJ 9, so neither a name nor a label is produced. That differs from a row
        // with empty fields, which still gets a placeholder label.
        QTest::newRow("rodovia sem linha") << "rodovias" << 9 << ""
                                           << "";
        QTest::newRow("rodovia AS") << "as" << 1 << "RN 7"
                                    << "RN 7 - Argentina";
        QTest::newRow("rodovia AS sem nome") << "as" << 2 << ""
                                             << "Sem Identificação - Chile";
        QTest::newRow("rodovia AS sem linha") << "as" << 3 << ""
                                              << "";
        QTest::newRow("rua") << "ruas" << 1 << "Rua Augusta"
                             << "Rua Augusta";
        // For streets the placeholder is returned as the name as well, unlike the roads above.
        QTest::newRow("rua sem nome") << "ruas" << 2 << "Sem Identificação"
                                      << "Sem Identificação";
        QTest::newRow("logradouro") << "logradouros" << 1 << "Avenida Norte-Sul"
                                    << "Avenida Norte-Sul";
    }
    void nomesERotulos() {
        QFETCH(QString, camada);
        QFETCH(int, objeto);
        QFETCH(QString, nome);
        QFETCH(QString, rotulo);
        kdv::test::ScriptedMessages caixas;
        MapaComVias j;
        if (camada == QLatin1String("logradouros"))
            j.cm->QryRuas = j.aberta(QStringLiteral("CAMPINAS.DBF"));
        // Mode 'R' names and labels what is clicked; the attachment tests use 'A' for the same
        // call.
        j.cm->ModoInfo('R');
        QCOMPARE(j.gv->Mode(), kdv::carto::vpmInfo);
        kdv::carto::TGraphicTable* tabela = j.tabela(camada);
        // The click is simulated: the position is set first, then the handler is called directly.
        // The label must appear at exactly this position, so it has to be set before the call.
        j.ultimoClique = {-47.25, -22.5};
        j.gv->OnInfoClick(j.gv, tabela, objeto);
        QCOMPARE(j.ultimoNome, nome);
        QCOMPARE(rotulos(*j.cgfLabel),
                 rotulo.isEmpty() ? QStringList{} : QStringList{rotulo + " @-47.25,-22.5"});
        QVERIFY(j.cm->Pontos().empty());  // naming attaches nothing
        QVERIFY(caixas.shown().isEmpty());
    }

    void tabelaDeNomesInacessivel_data() {
        QTest::addColumn<QString>("camada");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("rodovias") << "rodovias"
                                  << "Não foi possível acessar a base de Nomes de Rodovias, "
                                     "Verifique!!!";
        QTest::newRow("as") << "as"
                            << "Não foi possível acessar a base de Nomes de Rodovias AS, "
                               "Verifique!!!";
        QTest::newRow("ruas") << "ruas"
                              << "Não foi possível acessar a base de Nomes de Ruas, Verifique!!!";
    }
    // Runs each layer twice, with a table that never opened and with a null pointer. Both must
    // give the same warning, clear the name and leave the route and the labels alone.
    void tabelaDeNomesInacessivel() {
        QFETCH(QString, camada);
        QFETCH(QString, mensagem);
        kdv::test::ScriptedMessages caixas;
        MapaComVias j;
        // A table whose file is missing, so it never opened; and no table at all.
        auto* ausente = new DbfTable(&j);
        ausente->setTableName(j.pasta.filePath(QStringLiteral("AUSENTE.DBF")));
        for (DbfTable* t : {ausente, static_cast<DbfTable*>(nullptr)}) {
            // All three queries share the bad table, so the message shown depends only on the
            // layer that was clicked.
            j.cm->QryRodovia = j.cm->QryASRodovia = j.cm->QryRuas = t;
            caixas.answer(kdv::ui::MsgButton::Ok, mensagem);
            // Starts with an old value to prove that the call empties the name on failure instead
            // of leaving the previous one.
            QString nome = QStringLiteral("antigo");
            j.cm->ModoInfo('A');
            j.cm->MostraNomeVia(j.tabela(camada), 1, nome, {0, 0});
            QCOMPARE(nome, QString());
        }
        QCOMPARE(caixas.shown().size(), 2);
        QCOMPARE(caixas.shown().at(0).icon, kdv::ui::MsgIcon::Warning);
        // The wait cursor must not remain in force when the call leaves early through the warning.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(caixas.unexpected().isEmpty());
        QVERIFY(j.cm->Pontos().empty());
        QVERIFY(rotulos(*j.cgfLabel).isEmpty());
    }

    // Clicks on a point that belongs to another controller of the same window. The label comes
    // from that controller's record, and the name argument stays empty because no name table is
    // involved.
    void pontoDeOutroControle() {
        MapaComVias j;
        auto* cgfCid = kdv::test::tabelaMemoria(QStringLiteral("cgfCid"), &j).release();
        auto* cmCid = new TControlMapa(&j);
        cmCid->LayerTrab().Layer = cgfCid;
        cmCid->CmTemp = j.cmLabel;
        const int campinas = cmCid->InserePonto(false, 'N', -47, -22.9, 5, 0, false, true,
                                                QStringLiteral("Campinas"), -1, 0, 'M', true);
        const int semNome =
            cmCid->InserePonto(false, 'N', -46, -23, 6, 0, false, true, {}, -1, 0, 'M', true);
        QString nome;
        // The table is found by its name among the window's controllers.
        TCGFTable homonima;
        // A separate, empty table that shares only the object name with the real one. The label
        // "Campinas" can therefore come only from matching by name, not by pointer.
        homonima.setObjectName(QStringLiteral("cgfCid"));
        j.cm->MostraNomeVia(&homonima, campinas, nome, {1, 2});
        j.cm->MostraNomeVia(cgfCid, semNome, nome, {3, 4});
        // A point without text is labelled with its id number instead.
        QCOMPARE(rotulos(*j.cgfLabel),
                 (QStringList{"Campinas @1,2", QStringLiteral("%1 @3,4").arg(semNome)}));
        QCOMPARE(nome, QString());
    }

    // "selecao" says what is selected before attaching: an end of the route, both ends, or
    // "segmento n", the segment that finishes at route point n. "selecionado" is the position of
    // the point that must be selected afterwards.
    void anexaRodovia_data() {
        QTest::addColumn<Pontos>("rota");
        QTest::addColumn<QString>("selecao");
        QTest::addColumn<Pontos>("via");
        QTest::addColumn<QStringList>("esperada");
        QTest::addColumn<QString>("selecionado");
        const Pontos dois{{0, 0}, {1, 0}};
        const Pontos tres{{0, 0}, {1, 0}, {2, 0}};
        QTest::newRow("no fim") << dois << "ultimo" << Pontos{{1.1, 0}, {1.5, 0}, {2, 0}}
                                << QStringList{"0,0", "1,0", "1.1,0", "1.5,0", "2,0"} << "2,0";
        // The same road drawn from far to near. Its last vertex, 1.1, is nearest the route's end
        // at 1, so the vertices go in reversed and the route comes out as in the case before.
        QTest::newRow("no fim, via ao contrário")
            << dois << "ultimo" << Pontos{{2, 0}, {1.5, 0}, {1.1, 0}}
            << QStringList{"0,0", "1,0", "1.1,0", "1.5,0", "2,0"} << "2,0";
        // Both ends selected: the route's end wins.
        QTest::newRow("os dois extremos")
            << dois << "ambos" << Pontos{{1.1, 0}, {1.5, 0}, {2, 0}}
            << QStringList{"0,0", "1,0", "1.1,0", "1.5,0", "2,0"} << "2,0";
        // Attached before the first point, the road must end beside it: -0.1 is nearest to 0, so
        // -1 becomes the new first point and is the one selected.
        QTest::newRow("no início")
            << dois << "primeiro" << Pontos{{-0.1, 0}, {-0.5, 0}, {-1, 0}}
            << QStringList{"-1,0", "-0.5,0", "-0.1,0", "0,0", "1,0"} << "-1,0";
        QTest::newRow("no início, via ao contrário")
            << dois << "primeiro" << Pontos{{-1, 0}, {-0.5, 0}, {-0.1, 0}}
            << QStringList{"-1,0", "-0.5,0", "-0.1,0", "0,0", "1,0"} << "-1,0";
        // Segment 2 runs from x 1 to x 2, so the road goes between those points, with its vertex
        // nearest x 1 first. That first road point, not the last, ends up selected.
        QTest::newRow("no meio") << tres << "segmento 2"
                                 << Pontos{{1.2, 0.5}, {1.5, 0.6}, {1.8, 0.5}}
                                 << QStringList{"0,0",     "1,0",     "1.2,0.5",
                                                "1.5,0.6", "1.8,0.5", "2,0"}
                                 << "1.2,0.5";
        QTest::newRow("no meio, via ao contrário")
            << tres << "segmento 2" << Pontos{{1.8, 0.5}, {1.5, 0.6}, {1.2, 0.5}}
            << QStringList{"0,0", "1,0", "1.2,0.5", "1.5,0.6", "1.8,0.5", "2,0"} << "1.2,0.5";
        QTest::newRow("no meio do primeiro segmento")
            << tres << "segmento 1" << Pontos{{0.2, 0.5}, {0.5, 0.6}, {0.8, 0.5}}
            << QStringList{"0,0", "0.2,0.5", "0.5,0.6", "0.8,0.5", "1,0", "2,0"} << "0.2,0.5";
        // Both ends of the road as far from the route's end (105,984 m, one degree): reversed,
        // the new end the last point. Distances count in whole metres: half a metre more to the
        // road's last vertex is still as far; a metre and a half more is farther.
        const double metro = 1.0 / 105984;
        QTest::newRow("no fim, extremos à mesma distância")
            << dois << "ultimo" << Pontos{{1, 1}, {1.5, 0.5}, {2, 0}}
            << QStringList{"0,0", "1,0", "2,0", "1.5,0.5", "1,1"} << "1,1";
        // Half a metre is about 0.0000047 degree, so the last vertex still prints as "2". The
        // distances tie in whole metres and the road goes in reversed, as in the exact tie.
        QTest::newRow("no fim, meio metro a mais")
            << dois << "ultimo" << Pontos{{1, 1}, {1.5, 0.5}, {2 + 0.5 * metro, 0}}
            << QStringList{"0,0", "1,0", "2,0", "1.5,0.5", "1,1"} << "1,1";
        // Here the last vertex is farther by a whole metre, so the tie is broken and the road
        // keeps its own direction. 1.5 / 105984 is about 0.000014, which prints as 2.00001.
        QTest::newRow("no fim, metro e meio a mais")
            << dois << "ultimo" << Pontos{{1, 1}, {1.5, 0.5}, {2 + 1.5 * metro, 0}}
            << QStringList{"0,0", "1,0", "1,1", "1.5,0.5", "2.00001,0"} << "2.00001,0";
    }
    void anexaRodovia() {
        QFETCH(Pontos, rota);
        QFETCH(QString, selecao);
        QFETCH(Pontos, via);
        QFETCH(QStringList, esperada);
        QFETCH(QString, selecionado);
        kdv::test::ScriptedMessages caixas;
        MapaComVias j;
        // The fixture already holds objects 1 to 3, so this road has an id without a row in the
        // name table. It must still attach, with no label and no warning.
        const int estrada = linha(*j.rodovias, via);
        for (const TFloatPoint& p : rota)
            j.cm->AdicionaTipoID(0, false, p.X, p.Y, 'N', -1, 0, {}, 1, 3, 'N');
        // The points have to be drawn first: the selection below works on the object ids that
        // drawing gives them.
        QVERIFY(j.cm->RedesenhaRota(true));
        const auto& pontos = j.cm->Pontos();
        if (selecao == QLatin1String("ultimo")) {
            j.cm->SelecionaPonto(pontos.back().Id);
        } else if (selecao == QLatin1String("primeiro")) {
            j.cm->SelecionaPonto(pontos.front().Id);
        } else if (selecao == QLatin1String("ambos")) {
            j.cgfRodo->AddSelectionObject(pontos.front().Id, false);
            // The true adds to the selection, where false starts a new one; the count of 2 checked
            // below depends on it.
            j.cgfRodo->AddSelectionObject(pontos.back().Id, true);
        } else {
            // "segmento 2" gives index 2, the point at x 2. The segment is then recognised by its
            // second vertex being that point.
            const TFloatPoint fim = rota.at(selecao.section(' ', 1).toInt());
            for (const Objeto& o : kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPolyLineSet))
                if (o.Vertices.at(1) == fim)
                    j.cgfRodo->AddSelectionObject(o.Id, false);
        }
        // Guards the setup: had no segment matched, the selection would be empty and the
        // attachment would be tested under the wrong condition.
        QCOMPARE(j.cgfRodo->GetSelectionCount(), selecao == QLatin1String("ambos") ? 2 : 1);
        j.cm->ModoInfo('A');
        QString nome;
        j.cm->MostraNomeVia(j.rodovias, estrada, nome, {0, 0});
        QCOMPARE(xyDaRota(*j.cm), esperada);
        for (const TTipoID& p : j.cm->Pontos()) {
            QVERIFY(p.Id > 0);  // drawn again, each with its symbol
            // 1 and 3 are the values the original points were given, so the attached vertices must
            // take over the stretch they join.
            QCOMPARE(p.CorTrecho, std::int16_t(1));
            QCOMPARE(p.Trecho, std::int64_t(3));
        }
        // One line is drawn for each pair of neighbouring points: five points give four segments.
        // A leftover from the earlier drawing would raise the count.
        QCOMPARE(kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPolyLineSet).size(),
                 std::size_t(esperada.size() - 1));
        QList<int> ids;
        j.cgfRodo->GetSelectedIds(ids);
        QCOMPARE(ids.size(), 1);
        QString escolhido;
        for (const TTipoID& p : j.cm->Pontos())
            if (p.Id == ids.at(0))
                escolhido = xy(p.X, p.Y);
        QCOMPARE(escolhido, selecionado);
        QVERIFY(rotulos(*j.cgfLabel).isEmpty());
        QVERIFY(caixas.shown().isEmpty());
    }

    // A linked record kept at the route's end has no object (id 0): the selected object is then
    // looked for among ids 0 to 2 only, which holds the second point; the road goes in before it.
    void anexaNoMeioComVinculadoNoFim() {
        MapaComVias j;
        const int estrada = linha(*j.rodovias, Pontos{{1.2, 0.5}, {1.5, 0.6}, {1.8, 0.5}});
        for (int x : {0, 1, 2})
            j.cm->AdicionaTipoID(0, false, x, 0, 'N', -1, 0, {}, 1, 3, 'N');
        // Type 'E' with link 7 is the linked record that is kept without being drawn; after
        // redrawing its id is 0.
        j.cm->AdicionaTipoID(0, false, 3, 0, 'E', 7, 0, {}, 1, 3, 'N');
        QVERIFY(j.cm->RedesenhaRota(true));
        const auto& pontos = j.cm->Pontos();
        QCOMPARE(pontos.back().Id, 0);
        QCOMPARE(pontos[1].Id, 2);
        j.cm->SelecionaPonto(pontos[1].Id);
        j.cm->ModoInfo('A');
        QString nome;
        j.cm->MostraNomeVia(j.rodovias, estrada, nome, {0, 0});
        const QStringList codigos = codigosDaRota(*j.cm);
        // The road stands before its anchor, so the marks run the other way from an attachment at
        // the end: 112 on the first road point, then the rest, then 111 on the selected point at x
        // 1.
        QCOMPARE(codigos, (QStringList{"0,0 0", "1.2,0.5 112", "1.5,0.6 0", "1.8,0.5 0", "1,0 111",
                                       "2,0 0", "3,0 0"}));
    }

    // Attaching clears the marks 110 to 112 of earlier attachments, and only those, before it
    // marks its own anchor (111) and run end (112).
    void anexaLimpaMarcasAnteriores_data() {
        // 109 and 113 lie just outside the cleared range and must survive; a range check off by
        // one would fail here.
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("depois");
        QTest::newRow("109") << 109 << 109;
        QTest::newRow("110") << 110 << 0;
        QTest::newRow("111") << 111 << 0;
        QTest::newRow("112") << 112 << 0;
        QTest::newRow("113") << 113 << 113;
    }
    void anexaLimpaMarcasAnteriores() {
        QFETCH(int, antes);
        QFETCH(int, depois);
        MapaComVias j;
        const int estrada = linha(*j.rodovias, Pontos{{1.1, 0}, {1.5, 0}, {2, 0}});
        // The earlier mark sits on the first point, away from the attachment, so clearing must
        // reach the whole route and not just the neighbours of the new road.
        j.cm->AdicionaTipoID(0, false, 0, 0, 'N', -1, antes, {}, 1, 3, 'N');
        j.cm->AdicionaTipoID(0, false, 1, 0, 'N', -1, 0, {}, 1, 3, 'N');
        QVERIFY(j.cm->RedesenhaRota(true));
        j.cm->SelecionaPonto(j.cm->Pontos().back().Id);
        j.cm->ModoInfo('A');
        QString nome;
        j.cm->MostraNomeVia(j.rodovias, estrada, nome, {0, 0});
        const QStringList codigos = codigosDaRota(*j.cm);
        QCOMPARE(codigos, (QStringList{QStringLiteral("0,0 %1").arg(depois), "1,0 111", "1.1,0 0",
                                       "1.5,0 0", "2,0 112"}));
        QList<int> ids;
        j.cgfRodo->GetSelectedIds(ids);
        QCOMPARE(ids, QList<int>{j.cm->Pontos().back().Id});
    }

    // "tipos" has one letter per resulting point: 'I' for a reversed copy and 'N' for a point left
    // as it was.
    void inverte_data() {
        QTest::addColumn<Codigos>("antes");
        QTest::addColumn<Codigos>("depois");
        QTest::addColumn<QString>("tipos");
        // Points 0 to 2 form the run and swap places, while x 3 stays behind it. Both ends of the
        // reversed run carry 112 afterwards, and the 110 is gone.
        QTest::newRow("110 até o 112") << Codigos{{0, 110}, {1, 0}, {2, 112}, {3, 0}}
                                       << Codigos{{2, 112}, {1, 0}, {0, 112}, {3, 0}} << "IIIN";
        // The run is x 2 and x 3. Its reversed copies go to the end of the list, so x 4, which is
        // outside the run, now comes before them. The anchor keeps 111 and the 112 disappears.
        QTest::newRow("depois do 111 até o 112")
            << Codigos{{0, 0}, {1, 111}, {2, 0}, {3, 112}, {4, 0}}
            << Codigos{{0, 0}, {1, 111}, {4, 0}, {3, 0}, {2, 0}} << "NNNII";
        QTest::newRow("depois do 111 até o fim")
            << Codigos{{0, 0}, {1, 111}, {2, 0}, {3, 0}}
            << Codigos{{0, 0}, {1, 111}, {3, 0}, {2, 0}} << "NNII";
        // The run ends just before the anchor, so x 0 to 2 are reversed in front of it; the 111
        // stays on x 3 and both ends of the run get 112.
        QTest::newRow("112 até antes do 111")
            << Codigos{{0, 112}, {1, 0}, {2, 0}, {3, 111}, {4, 0}}
            << Codigos{{2, 112}, {1, 0}, {0, 112}, {3, 111}, {4, 0}} << "IIINN";
        // Without marks there is no run: order, codes and types stay the same, yet the last point
        // is still selected.
        QTest::newRow("nada marcado")
            << Codigos{{0, 0}, {1, 0}, {2, 0}} << Codigos{{0, 0}, {1, 0}, {2, 0}} << "NNN";
    }
    void inverte() {
        QFETCH(Codigos, antes);
        QFETCH(Codigos, depois);
        QFETCH(QString, tipos);
        JanelaMapa j;
        for (const Codigo& c : antes)
            j.cm->AdicionaTipoID(0, false, c.x, 0, 'N', -1, c.codigo, {}, -1, 0, 'N');
        j.cm->Inverte();
        Codigos obtidos;
        QString obtidosTipos;
        for (const TTipoID& p : j.cm->Pontos()) {
            obtidos << Codigo{p.X, p.Codigo};
            obtidosTipos += QLatin1Char(p.Tipo);
            // The points were never drawn before the call, so a positive id shows that Inverte
            // itself redrew the route.
            QVERIFY(p.Id > 0);
        }
        // Comparing the type letters first also fixes the number of points, which keeps the
        // indexing in the loop below within range.
        QCOMPARE(obtidosTipos, tipos);
        for (int i = 0; i < depois.size(); ++i) {
            QCOMPARE(obtidos[i].x, depois[i].x);
            QCOMPARE(obtidos[i].codigo, depois[i].codigo);
        }
        // The new end of the run is selected: its first 112, else the last point.
        QList<int> ids;
        j.cgfRodo->GetSelectedIds(ids);
        QCOMPARE(ids.size(), 1);
        // In the first case index 0 holds a 112 and is expected; in the second none is left, so
        // index 4, the last, is.
        int esperado = int(depois.size()) - 1;
        for (int i = 0; i < depois.size(); ++i)
            if (depois[i].codigo == 112) {
                esperado = i;
                break;
            }
        QCOMPARE(ids.at(0), j.cm->Pontos()[std::size_t(esperado)].Id);
    }

    // A reversed run whose records are linked to rows (links 0 and 6, not -1): the excluded
    // records stay in place without object, risk or code; the reversed copies, unlinked, follow;
    // the last point is the new end.
    void inverteMantemExcluidosVinculados() {
        JanelaMapa j;
        j.cm->AdicionaTipoID(0, false, 0, 0, 'N', -1, 111, {}, -1, 0, 'N');
        // Link 0 counts as a link just like 6; only -1 means unlinked. Treating 0 as "none" would
        // drop this record instead of keeping it as excluded.
        j.cm->AdicionaTipoID(0, true, 1, 0, 'N', 0, 0, QStringLiteral("um"), 2, 4, 'N');
        j.cm->AdicionaTipoID(0, true, 2, 0, 'N', 6, 112, QStringLiteral("dois"), 2, 4, 'F');
        j.cm->Inverte();
        QStringList lidos;
        for (const TTipoID& p : j.cm->Pontos())
            lidos << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(p.X)
                         .arg(QChar::fromLatin1(p.Tipo))
                         .arg(p.IdVinculo)
                         .arg(p.Codigo)
                         .arg(int(p.Risco))
                         .arg(p.Id > 0)
                         .arg(p.Texto);
        // Fields are x, type, link, code, risk, whether it is drawn, and text. The record at x 2
        // stays as 'E' with link 6, while its copy is 'I' with link -1 and keeps the risk and the
        // text "dois".
        QCOMPARE(lidos, (QStringList{"0 N -1 111 0 1 ", "1 E 0 0 0 0 um", "2 E 6 0 0 0 dois",
                                     "2 I -1 0 1 1 dois", "1 I -1 0 1 1 um"}));
        QList<int> ids;
        j.cgfRodo->GetSelectedIds(ids);
        QCOMPARE(ids, QList<int>{j.cm->Pontos().back().Id});
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it for
// the test to link.
QTEST_MAIN(TestNomesVias)
#include "tst_nomes_vias.moc"
