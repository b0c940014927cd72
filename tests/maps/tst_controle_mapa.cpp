// The route-stretch controller on a shown viewport with in-memory work tables: the symbols and
// styles of its points, the segments of a rebuild, the work layer's flags around it, starting and
// extending a stretch by clicks, a point in the middle of a segment, labels, the queries, and a
// rebuild that meets a point the engine refuses.
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

#include "carto/core/TextLine.h"
#include "maps/vector/EstilosControlMapa.h"
#include "tests/maps/VectorFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace kdv::maps::vector;
using kdv::carto::TFloatPoint;
using kdv::carto::TObjStyle;
using kdv::test::JanelaMapa;
using kdv::test::Objeto;

namespace {

// Distinct symbols and colours for every style the controller chooses from.
void estilosDistintos(TControlMapa& cm) {
    // Each pair of shape and size is given out once, so a drawn symbol tells which style object it
    // came from: shape 3 with size 7 can only be AreaRisco(). The pair 2 and 12, which the 'R' row
    // of simboloEEstilo expects, is set by none of these lines.
    cm.LayerTrab().PontoInfo.shape = 1;
    cm.LayerTrab().PontoInfo.Size = 5;
    cm.AreaRisco().PontoInfo.shape = 3;
    cm.AreaRisco().PontoInfo.Size = 7;
    cm.PontoAlt().PontoInfo.shape = 4;
    cm.PontoAlt().PontoInfo.Size = 9;
    cm.CoresTrecho().PontoIniTrecho.shape = 5;
    cm.CoresTrecho().PontoIniTrecho.Size = 11;
    cm.CoresTrecho().PontoFimTrecho.shape = 6;
    cm.CoresTrecho().PontoFimTrecho.Size = 13;
    // Derives a whole style from one number, so the pen colour found in the table identifies the
    // source and the other fields can be recomputed from it. For 0x31 the pen width is 0x181, of
    // which an object keeps 0x81, and the brush colour is 0x1031.
    auto poe = [](TObjInfo& s, int cor) {
        s.PenColor = cor;
        s.PenMode = 4;
        s.PenWidth = 0x0180 + cor % 16;  // only the low byte (all of it) survives
        s.PenStyle = 2;
        s.BrushColor = cor + 0x1000;
        s.BrushStyle = 1;
    };
    poe(cm.LayerTrab().PontoStyle, 0x10);
    poe(cm.AreaRisco().PontoStyle, 0x20);
    poe(cm.CoresTrecho().PontoStyle1, 0x31);
    poe(cm.CoresTrecho().PontoStyle2, 0x32);
    poe(cm.CoresTrecho().PontoStyle3, 0x33);
    poe(cm.CoresTrecho().PontoStyle4, 0x34);
    poe(cm.CoresTrecho().PontoStyle5, 0x35);
    // Line colours stay apart from the point colours above, and only the risk line gets a style
    // other than the default, so a segment printed as "#50/1" must have taken both values from
    // AreaRisco().
    cm.LayerTrab().LinhaStyle.Color = 0x40;
    cm.AreaRisco().LinhaStyle.Color = 0x50;
    cm.AreaRisco().LinhaStyle.Style = 1;
    cm.CoresTrecho().LinhaStyle1.Color = 0x61;
    cm.CoresTrecho().LinhaStyle2.Color = 0x62;
    cm.CoresTrecho().LinhaStyle3.Color = 0x63;
    cm.CoresTrecho().LinhaStyle4.Color = 0x64;
    cm.CoresTrecho().LinhaStyle5.Color = 0x65;
}

// "x,y-x,y #colour/style" of each segment, in table order.
QStringList segmentosDe(JanelaMapa& j) {
    // Reads the objects back from the table rather than from the controller's list, so the result
    // shows what was really stored. The colour is printed in hexadecimal and the pen style in
    // decimal. Each object needs at least two vertices; further ones would not show.
    QStringList r;
    for (const Objeto& o : kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPolyLineSet))
        r << QStringLiteral("%1,%2-%3,%4 #%5/%6")
                 .arg(o.Vertices.at(0).X)
                 .arg(o.Vertices.at(0).Y)
                 .arg(o.Vertices.at(1).X)
                 .arg(o.Vertices.at(1).Y)
                 .arg(o.Estilo.PenColor, 0, 16)
                 .arg(o.Estilo.PenStyle);
    return r;
}

int pontosDesenhados(JanelaMapa& j) {
    return int(kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPoint).size());
}

// The cases fill this by position, so the order of the fields matters: {5, 5, false, -1, 0, 'E',
// 3} is a point at 5,5 of type 'E' with link 3. The defaults describe an ordinary route point with
// no stretch colour and no link.
struct Rp {  // a route point for the tables of cases
    double x, y;
    bool risco = false;
    std::int16_t cor = -1;
    std::int64_t trecho = 0;
    char tipo = 'N';
    int vinculo = -1;
    char marca = 'M';
};
using Rota = QList<Rp>;

// Appends records without drawing them: their object id stays 0 until a rebuild gives them one.
// The text is made from x, so a point at x = 7 is found again as "p7", and the type, link and mark
// pass through unchanged.
void carrega(TControlMapa& cm, const Rota& rota) {
    for (const Rp& p : rota)
        QVERIFY(cm.AdicionaTipoID(0, p.risco, p.x, p.y, p.tipo, p.vinculo, 0,
                                  QStringLiteral("p%1").arg(p.x), p.cor, p.trecho, p.marca));
}

}  // namespace

// QTest data columns store their values by metatype, so a type needs this declaration before
// addColumn and QFETCH can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Rota)
Q_DECLARE_METATYPE(TFloatPoint)

class TestControleMapa : public QObject {
    Q_OBJECT

private slots:
    // Styles are copied field by field into objects the target already owns. The target's handlers
    // must survive the copy, and the two sides must share nothing afterwards.
    void estilosSaoValores() {
        TCoresTrechos a, b;
        int avisos = 0;
        // Two counters separate the levels: Assign on the whole set must notify once through the
        // outer handler and must not fire the handler of the nested style, even though that
        // style's colour changes.
        b.OnChange = [&](EstiloPersistente*) { ++avisos; };
        int aninhado = 0;
        b.LinhaStyle4.OnChange = [&](EstiloPersistente*) { ++aninhado; };
        QCOMPARE(b.PontoStyle2.PenColor, 0);  // every value starts at 0
        a.PontoIniTrecho.shape = 7;
        // 300 does not fit in a byte, so this shows that a style held by the controller keeps all
        // 16 bits of the width. The cut to the low byte shows only on drawn objects, as in
        // simboloEEstilo.
        a.PontoStyle2.PenWidth = 300;
        a.LinhaStyle4.Color = 0xABCDEF;
        b.Assign(&a);
        QCOMPARE(avisos, 1);
        QCOMPARE(aninhado, 0);
        QCOMPARE(b.PontoIniTrecho.shape, std::int16_t(7));
        QCOMPARE(b.PontoStyle2.PenWidth, std::uint16_t(300));
        QCOMPARE(b.LinhaStyle4.Color, 0xABCDEF);
        // By value: the source changing later leaves the copy alone.
        a.LinhaStyle4.Color = 1;
        QCOMPARE(b.LinhaStyle4.Color, 0xABCDEF);
        // The source has no handler on its LinhaStyle4, so a copy that also took handlers would
        // have emptied this one.
        QVERIFY(b.LinhaStyle4.OnChange);

        TLayerPontos camada;
        TPontoInfo ponto;
        // Assigning between different style classes must throw, and the message names the source
        // class first and the target second. A silent return would reach QFAIL.
        try {
            camada.PontoInfo.Assign(&camada.LinhaStyle);
            QFAIL("assigned from another class");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot assign a TLinhaStyle to a TPontoInfo"));
        }
        // The accepted counterpart: the same class on both sides, with the source standing alone
        // instead of sitting inside a layer.
        ponto.shape = 3;
        camada.PontoInfo.Assign(&ponto);
        QCOMPARE(camada.PontoInfo.shape, std::int16_t(3));
    }

    // Symbol and pen are chosen separately, which is why each row expects a shape and size on one
    // side and a pen colour on the other. The mark and the type decide the symbol in ways that
    // leave the pen alone.
    void simboloEEstilo_data() {
        QTest::addColumn<bool>("risco");
        QTest::addColumn<char>("tipo");
        QTest::addColumn<int>("cor");
        QTest::addColumn<char>("marca");
        QTest::addColumn<bool>("estiloRisco");
        QTest::addColumn<int>("forma");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("caneta");  // 0: the style of zeros
        QTest::newRow("rota, cor da camada") << false << 'N' << -1 << 'M' << true << 1 << 5 << 0x10;
        // The point has a stretch colour of 2, but with the risk style allowed the risk pen 0x20
        // wins over it.
        QTest::newRow("rota em risco") << true << 'N' << 2 << 'M' << true << 3 << 7 << 0x20;
        QTest::newRow("risco sem estilo de risco")
            << true << 'N' << 2 << 'M' << false << 3 << 7 << 0x33;
        QTest::newRow("cor 1") << false << 'N' << 1 << 'N' << true << 1 << 5 << 0x31;
        QTest::newRow("cor 2") << false << 'N' << 2 << 'N' << true << 1 << 5 << 0x32;
        QTest::newRow("cor 5") << false << 'N' << 5 << 'N' << true << 1 << 5 << 0x35;
        // Of the colours outside 1 to 5, only -1 falls back to the layer's own style. 0, 6 and -2
        // give a style with all fields zero, while the symbol is still the layer's.
        QTest::newRow("cor 0") << false << 'N' << 0 << 'M' << true << 1 << 5 << 0;
        QTest::newRow("cor 6") << false << 'N' << 6 << 'M' << true << 1 << 5 << 0;
        QTest::newRow("cor -2") << false << 'N' << -2 << 'M' << true << 1 << 5 << 0;
        QTest::newRow("referência") << false << 'R' << -1 << 'M' << true << 2 << 12 << 0x10;
        // Types 'I' and 'V' share the symbol of PontoAlt(), 4 with size 9, and still take their
        // pens from the stretch colour.
        QTest::newRow("entrado no mapa") << false << 'I' << 3 << 'M' << true << 4 << 9 << 0x33;
        QTest::newRow("mantido") << false << 'V' << 4 << 'N' << true << 4 << 9 << 0x34;
        // A start mark overrides the symbol of type 'R', and in the next row an end mark overrides
        // the risk symbol. The pen does not follow the mark: the risk point at a stretch end is
        // drawn with shape 6 but keeps the risk pen 0x20.
        QTest::newRow("início de trecho") << false << 'R' << 1 << 'I' << true << 5 << 11 << 0x31;
        QTest::newRow("fim de trecho") << true << 'N' << 1 << 'F' << true << 6 << 13 << 0x20;
    }
    void simboloEEstilo() {
        QFETCH(bool, risco);
        QFETCH(char, tipo);
        QFETCH(int, cor);
        QFETCH(char, marca);
        QFETCH(bool, estiloRisco);
        QFETCH(int, forma);
        QFETCH(int, tamanho);
        QFETCH(int, caneta);
        JanelaMapa j;
        estilosDistintos(*j.cm);
        // The flag after "false" asks for the point to be registered in the list, and the last
        // argument allows the risk style. The returned id is that of the new object and must match
        // both the table and the record.
        const int id =
            j.cm->InserePonto(risco, tipo, -46.5, -23.5, 77, 0, false, true,
                              QStringLiteral("Posto"), std::int16_t(cor), 9, marca, estiloRisco);
        QVERIFY(id > 0);
        const auto pontos = kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPoint);
        QCOMPARE(pontos.size(), std::size_t(1));
        const Objeto& o = pontos[0];
        QCOMPARE(o.Id, id);
        QCOMPARE(o.Forma, forma);
        QCOMPARE(o.Tamanho, tamanho);
        QCOMPARE(o.Centro.X, -46.5);
        QCOMPARE(o.Centro.Y, -23.5);
        if (caneta == 0) {
            QCOMPARE(o.Estilo, (TObjStyle{0, 0, 0, 0, 0, 0}));
        } else {
            // Rebuilds what poe set from the pen colour alone. For 0x35 the width is 0x80 + 5 =
            // 0x85, the low byte of 0x185, and the brush colour is 0x1035.
            QCOMPARE(o.Estilo, (TObjStyle{caneta, 4, std::uint8_t(0x80 + caneta % 16), 2,
                                          caneta + 0x1000, 1}));
        }
        // Registered: one record with the new id and the fields given.
        QCOMPARE(j.cm->Pontos().size(), std::size_t(1));
        const TTipoID& r = j.cm->Pontos()[0];
        QCOMPARE(r.Id, id);
        QCOMPARE(r.Tipo, tipo);
        QCOMPARE(r.IdVinculo, 77);
        QCOMPARE(r.Trecho, std::int64_t(9));
        QCOMPARE(r.Marca, marca);
        QCOMPARE(r.Texto, QStringLiteral("Posto"));
    }

    void inserePontoSemRegistroEComFalha() {
        JanelaMapa j;
        // With the register flag off the point is drawn and its id returned, but the list stays
        // empty: drawing and registering are separate effects of the same call.
        QVERIFY(j.cm->InserePonto(false, 'N', 1, 1, -1, 0, false, false, {}, -1, 0, 'M', true) > 0);
        QVERIFY(j.cm->Pontos().empty());
        // A point the engine refuses: -1 and nothing registered.
        QCOMPARE(j.cm->InserePonto(false, 'N', std::numeric_limits<double>::quiet_NaN(), 1, -1, 0,
                                   false, true, {}, -1, 0, 'M', true),
                 -1);
        QVERIFY(j.cm->Pontos().empty());
        // A controller without a work table reports the same -1 as a refused point, so callers
        // have one failure value to test.
        TControlMapa semTabela;
        QCOMPARE(semTabela.InserePonto(false, 'N', 1, 1, -1, 0, false, true, {}, -1, 0, 'M', true),
                 -1);
    }

    // A segment's style is decided by its end point, except that the risk line needs both ends in
    // risk. Each expected string names the two ends and the line style, so a wrong choice of
    // either shows.
    void segmentos_data() {
        QTest::addColumn<Rota>("rota");
        QTest::addColumn<bool>("unir");
        QTest::addColumn<QStringList>("esperados");
        // The repeated point gives no segment of zero length. Only 0,0 to 1,0 remains, in the
        // layer's line colour 0x40 because the points carry colour -1.
        QTest::newRow("mesmo ponto duas vezes")
            << Rota{{0, 0}, {0, 0}, {1, 0}} << false << QStringList{"0,0-1,0 #40/0"};
        QTest::newRow("dois trechos sem unir")
            << Rota{{0, 0, false, 1, 7},
                    {1, 0, false, 1, 7},
                    {2, 0, false, 2, 8},
                    {3, 0, false, 2, 8}}
            << false << QStringList{"0,0-1,0 #61/0", "2,0-3,0 #62/0"};
        // Joining adds the piece 1,0-2,0 between stretches 7 and 8, and it takes colour 0x62 from
        // its end point in stretch 8. Without joining, the row above leaves that gap open.
        QTest::newRow("dois trechos unidos")
            << Rota{{0, 0, false, 1, 7},
                    {1, 0, false, 1, 7},
                    {2, 0, false, 2, 8},
                    {3, 0, false, 2, 8}}
            << true << QStringList{"0,0-1,0 #61/0", "1,0-2,0 #62/0", "2,0-3,0 #62/0"};
        QTest::newRow("risco a risco")
            << Rota{{0, 0, true, 1}, {1, 0, true, 2}} << false << QStringList{"0,0-1,0 #50/1"};
        // One end in risk is not enough for the risk line: the stretch colour of the end point
        // decides, 4 giving 0x64 here and 3 giving 0x63 in the row after it.
        QTest::newRow("comum a risco")
            << Rota{{0, 0, false, 1}, {1, 0, true, 4}} << false << QStringList{"0,0-1,0 #64/0"};
        QTest::newRow("risco a comum")
            << Rota{{0, 0, true, 1}, {1, 0, false, 3}} << false << QStringList{"0,0-1,0 #63/0"};
        QTest::newRow("cor fora de 1..5")
            << Rota{{0, 0}, {1, 0, false, 9}} << false << QStringList{"0,0-1,0 #0/0"};
        // The points at 5,5 and 6,6 are passed over as if absent, so the line runs straight from
        // 0,0 to 1,0 and on to 2,0. They carry links, which keeps their records but does not draw
        // them.
        QTest::newRow("excluídos e mantidos não entram")
            << Rota{{0, 0},
                    {5, 5, false, -1, 0, 'E', 3},
                    {1, 0},
                    {6, 6, false, -1, 0, 'V', 4},
                    {2, 0}}
            << false << QStringList{"0,0-1,0 #40/0", "1,0-2,0 #40/0"};
    }
    void segmentos() {
        QFETCH(Rota, rota);
        QFETCH(bool, unir);
        QFETCH(QStringList, esperados);
        JanelaMapa j;
        estilosDistintos(*j.cm);
        // Set before the rebuild, since the choice is applied while the segments are being made.
        j.cm->UnirTrechos = unir;
        carrega(*j.cm, rota);
        QVERIFY(j.cm->RedesenhaRota(true));
        QCOMPARE(segmentosDe(j), esperados);
        // Every point that is drawn has its symbol, the repeated one too.
        int desenhaveis = 0;
        // Counted from the input route rather than from the segments: a repeated point draws no
        // segment but still gets a symbol, so the two numbers differ.
        for (const Rp& p : rota)
            desenhaveis += p.tipo != 'E' && p.tipo != 'V';
        QCOMPARE(pontosDesenhados(j), desenhaveis);
        // Each segment comes right after its end point's symbol.
        for (const Objeto& o : kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPolyLineSet)) {
            // Relies on ids being handed out one after another: if the segment has id n, the
            // object n - 1 must be the point symbol at the segment's second vertex. Any object
            // added between the two would break this.
            kdv::carto::TSpatialObjInfo antes;
            QVERIFY(j.cgfRodo->ReadObject(o.Id - 1, antes, nullptr));
            QCOMPARE(antes.ObjectType, std::uint8_t(kdv::carto::otPoint));
            QCOMPARE(antes.Centroid, o.Vertices.at(1));
        }
    }

    // A rebuild keeps an 'E' or 'V' record only if it has a link, and the value that means "no
    // link" is -1 alone. Links 0 and -2 therefore survive along with 10 and 11, while the records
    // at 2,2 and 4,4 go.
    void excluidosEMantidosSoComVinculo() {
        JanelaMapa j;
        carrega(*j.cm, {{0, 0},
                        {1, 1, true, -1, 0, 'E', 10},
                        {2, 2, false, -1, 0, 'E', -1},
                        {3, 3, true, -1, 0, 'V', 11},
                        {4, 4, false, -1, 0, 'V', -1},
                        {6, 6, false, -1, 0, 'E', 0},
                        {7, 7, true, -1, 0, 'V', -2},
                        {5, 5}});
        QVERIFY(j.cm->RedesenhaRota(true));
        QCOMPARE(j.rota(), (QStringList{"N 0,0 c0 mM", "E 1,1 c0 mM", "V 3,3 c0 mM", "E 6,6 c0 mM",
                                        "V 7,7 c0 mM", "N 5,5 c0 mM"}));
        const auto& p = j.cm->Pontos();
        // Three of these four were loaded with the risk flag set. The rebuild clears it and leaves
        // the object id at 0, since these records have nothing on the map.
        for (int i : {1, 2, 3, 4}) {
            QCOMPARE(p[std::size_t(i)].Id, 0);
            QVERIFY(!p[std::size_t(i)].Risco);
        }
        QCOMPARE(p[3].IdVinculo, 0);
        QCOMPARE(p[4].IdVinculo, -2);
        // Drawn points get fresh ids in route order, so the later point has the higher one.
        QVERIFY(p[0].Id > 0 && p[5].Id > p[0].Id);
        QCOMPARE(pontosDesenhados(j), 2);
        QVERIFY(j.cm->ExisteVinculo(11));
        QVERIFY(!j.cm->ExisteVinculo(12));
        // Without the symbols only the linked records come back.
        QVERIFY(j.cm->RedesenhaRota(false));
        QCOMPARE(j.rota(),
                 (QStringList{"E 1,1 c0 mM", "V 3,3 c0 mM", "E 6,6 c0 mM", "V 7,7 c0 mM"}));
        QCOMPARE(pontosDesenhados(j), 0);
        QCOMPARE(segmentosDe(j).size(), 1);
    }

    // With a single point there is no segment to make, and the rebuild must leave the existing
    // object and its id as they are instead of deleting and adding it again.
    void rotaDeUmPontoOuNenhum() {
        JanelaMapa j;
        const int id = j.cm->InserePonto(false, 'N', 1, 2, -1, 0, true, true, {}, -1, 0, 'M', true);
        QVERIFY(id > 0);
        QVERIFY(j.cm->RedesenhaRota(true));
        const auto objetos = kdv::test::objetosDe(*j.cgfRodo);
        QCOMPARE(objetos.size(), std::size_t(1));
        QCOMPARE(objetos[0].Id, id);
        QCOMPARE(j.cm->Pontos()[0].Id, id);
        // No record at all: the work table is put away.
        QVERIFY(j.cm->LimpaPontos());
        QVERIFY(j.cm->RedesenhaRota(true));
        QVERIFY(!j.cgfRodo->Active());
    }

    // Unlike RedesenhaRota, this drawing passes over 'E' points but includes 'V' ones, so 1,0-2,0
    // is drawn up to the kept point. Nothing joins 2,0 to 3,0, which belong to stretches 1 and 2.
    void redesenhaLinhas() {
        JanelaMapa j;
        estilosDistintos(*j.cm);
        carrega(*j.cm, {{0, 0, false, 1, 1, 'N', -1, 'I'},
                        {1, 0, false, 1, 1, 'N', -1, 'N'},
                        {9, 9, false, 1, 1, 'E', -1, 'N'},
                        {2, 0, false, 1, 1, 'V', -1, 'F'},
                        {3, 0, false, 2, 2, 'N', -1, 'I'},
                        {4, 0, false, 2, 2, 'N', -1, 'F'}});
        // Taken before the drawing so that the whole list can be compared afterwards.
        const auto antes = j.cm->Pontos();
        QVERIFY(j.cm->RedesenhaLinhas());
        QCOMPARE(segmentosDe(j), (QStringList{"0,0-1,0 #61/0", "1,0-2,0 #61/0", "3,0-4,0 #62/0"}));
        // Symbols for the stretches' first points only, in the stretch-start symbol.
        const auto pontos = kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPoint);
        QCOMPARE(pontos.size(), std::size_t(2));
        QCOMPARE(pontos[0].Centro, (TFloatPoint{0, 0}));
        QCOMPARE(pontos[1].Centro, (TFloatPoint{3, 0}));
        QCOMPARE(pontos[0].Forma, 5);
        QCOMPARE(j.cm->Pontos(), antes);  // the list is drawn, not rebuilt
    }

    void flagsDaCamadaDesligadasERestauradas() {
        JanelaMapa j;
        auto* camada = j.gv->Layers().GetItem(j.gv->Layers().IndexOfTable(j.cgfRodo));
        // The layer is prepared before the handler below is attached, so the recorded states begin
        // with the first change the rebuild makes.
        camada->StyleStream.writeI32(0);
        camada->State().SetCustomDraw(true);
        QStringList estados;
        camada->OnChange = [&](kdv::carto::TLayerListItem* item) {
            const auto& s = item->State();
            estados << QStringLiteral("q%1c%2s%3e%4v%5")
                           .arg(s.Queryable())
                           .arg(s.CustomDraw())
                           .arg(s.Selectable())
                           .arg(s.Editable())
                           .arg(s.Visible());
        };
        // Both start true and are combined with each added object. visivelDurante drops to false
        // at the first add made while the layer is hidden, and ampulheta stays true only if the
        // wait cursor was up at each add.
        bool visivelDurante = true;
        bool ampulheta = true;
        j.cgfRodo->OnObjectAdd = [&](kdv::carto::TCGFTable*, int) {
            visivelDurante = visivelDurante && camada->State().Visible();
            ampulheta = ampulheta && QGuiApplication::overrideCursor() &&
                        QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        carrega(*j.cm, {{0, 0}, {1, 0}, {2, 0}});
        QVERIFY(j.cm->RedesenhaRota(true));
        QVERIFY(!visivelDurante);
        QVERIFY(ampulheta);
        QVERIFY(!QGuiApplication::overrideCursor());
        // One entry per notification. The third shows selectable and editable going off together,
        // and the fifth the layer hidden last. On the way back selectable returns before editable,
        // and the final entry matches the flags from before the rebuild. A change in the order of
        // these steps changes this list.
        QCOMPARE(estados, (QStringList{"q0c1s1e1v1", "q0c0s1e1v1", "q0c0s0e0v1", "q0c0s0e0v1",
                                       "q0c0s0e0v0", "q1c0s0e0v1", "q1c1s0e0v1", "q1c1s1e0v1",
                                       "q1c1s1e1v1", "q1c1s1e1v1"}));
    }

    void iniciaTrechoPorCliques() {
        kdv::test::ScriptedMessages caixas;
        JanelaMapa j;
        // The clicks go to -1, 0 and 1, which must lie inside the shown area to have a pixel, and
        // the mode must be point creation before the first of them.
        j.gv->Display().SetRequested({-2, 2, 2, -2});
        j.gv->Redraw();
        j.gv->SetMode(kdv::carto::vpmCreatePoint);
        // Returns the world position of the event instead of the one asked for. The click passes
        // through a device position, so the coordinates stored by the controller are compared with
        // what the viewport really delivered.
        auto clica = [&](TFloatPoint p) {
            const auto e = j.gv->MouseEventAt(j.gv->WorldToDevice(p));
            j.gv->MouseDown(e);
            j.gv->MouseUp(e);
            return e.World;
        };

        // An empty route refuses to start unless allowed.
        caixas.answer(kdv::ui::MsgButton::Ok, QStringLiteral("Impossível Iniciar um Trecho, "
                                                             "Verifique!!!"));
        QVERIFY(!j.cm->IniciaTrecho(0, 0));
        caixas.answer(kdv::ui::MsgButton::Ok, QStringLiteral("Impossível Iniciar um Trecho, "
                                                             "Verifique!!!"));
        // The same refusal through the mouse: the direct call above returns false, while the click
        // can only show the second warning. Neither may leave a record or an object behind.
        clica({0, 0});
        QCOMPARE(caixas.shown().size(), 2);
        QCOMPARE(caixas.shown().at(1).icon, kdv::ui::MsgIcon::Warning);
        QVERIFY(j.cm->Pontos().empty());
        QVERIFY(kdv::test::objetosDe(*j.cgfRodo).empty());

        // Allows the first point of an empty route. The new point is left selected and the
        // viewport stays in creation mode, so the next click can extend the route from it.
        j.cm->PontoInicial = true;
        const TFloatPoint a = clica({0, 0});
        QCOMPARE(j.rota().size(), 1);
        const TTipoID primeiro = j.cm->Pontos()[0];
        QCOMPARE(primeiro.Tipo, 'I');
        QCOMPARE(primeiro.Marca, 'M');
        QCOMPARE(primeiro.CorTrecho, std::int16_t(-1));
        QCOMPARE(primeiro.X, a.X);
        QVERIFY(j.cgfRodo->IsSelected(primeiro.Id));
        QCOMPARE(j.gv->Mode(), kdv::carto::vpmCreatePoint);

        // At the end: appended, taking the last point's colour, stretch and mark.
        TTipoID comCor = j.cm->Pontos()[0];
        comCor.CorTrecho = 3;
        // Above the 32-bit range: cut to 32 bits it would come back as 705032748, so the copy on
        // the appended point shows that the full value is carried.
        comCor.Trecho = 5'000'000'044;  // the host's stretch code, 64 bits wide
        j.cm->SubstituiPontos({comCor});
        // The only point is both first and last, and in that case the new one is appended after
        // it.
        const TFloatPoint b = clica({1, 0});
        QCOMPARE(j.cm->Pontos().size(), std::size_t(2));
        QCOMPARE(j.cm->Pontos()[1].X, b.X);
        QCOMPARE(j.cm->Pontos()[1].CorTrecho, std::int16_t(3));
        QCOMPARE(j.cm->Pontos()[1].Trecho, std::int64_t(5'000'000'044));
        QVERIFY(j.cgfRodo->IsSelected(j.cm->UltimoPonto().Id));
        QCOMPARE(segmentosDe(j).size(), 1);

        // At the start: the old first point becomes inner, the new one takes its old mark.
        TTipoID marcado = j.cm->Pontos()[0];
        // Gives the first point a mark other than the default so that its move to the new first
        // point can be seen: the new one must show 'I' and the old one 'N'.
        marcado.Marca = 'I';
        auto lista = j.cm->Pontos();
        lista[0] = marcado;
        j.cm->SubstituiPontos(lista);
        // The selected point decides where the click goes. Selecting the first one puts the next
        // point before it, and InsereNoInicio() must read false again once that is done.
        j.cm->SelecionaPonto(j.cm->PrimeiroPonto().Id);
        const TFloatPoint c = clica({-1, 0});
        QCOMPARE(j.cm->Pontos().size(), std::size_t(3));
        QCOMPARE(j.cm->Pontos()[0].X, c.X);
        QCOMPARE(j.cm->Pontos()[0].Marca, 'I');
        QCOMPARE(j.cm->Pontos()[1].Marca, 'N');
        QCOMPARE(j.cm->Pontos()[1].X, a.X);
        QCOMPARE(j.cm->Pontos()[2].X, b.X);
        QVERIFY(!j.cm->InsereNoInicio());
        QVERIFY(j.cgfRodo->IsSelected(j.cm->PrimeiroPonto().Id));
        QCOMPARE(segmentosDe(j).size(), 2);

        // In the middle: a warning and nothing added.
        j.cm->SelecionaPonto(j.cm->Pontos()[1].Id);
        caixas.answer(kdv::ui::MsgButton::Ok, QStringLiteral("Ponto selecionado não é inicial ou "
                                                             "Final, Verifique!!!"));
        const auto antes = j.rota();
        // The call returns true although nothing is added, unlike the refusal on an empty route,
        // which returns false. Only the warning and the unchanged route tell the caller's user
        // what happened.
        QVERIFY(j.cm->IniciaTrecho(5, 5));
        QCOMPARE(j.rota(), antes);
        QVERIFY(caixas.unexpected().isEmpty());
    }

    // The point goes to the middle of the selected segment (both coordinates), just before the
    // segment's end, which becomes an inner point.
    void pontoNoMeioDoSegmento_data() {
        QTest::addColumn<TFloatPoint>("fim");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QStringList>("rota");
        // The middle of 0,0 and 2,0 is 1,0. The new point takes the mark 'F' from the segment's
        // end, which becomes 'N', and also that end's risk flag, shown by the star.
        QTest::newRow("horizontal")
            << TFloatPoint{2, 0} << 1
            << QStringList{"N 0,0 c0 mI", "I* 1,0 c0 mF", "N* 2,0 c0 mN", "N 4,2 c0 mM"};
        // The middle of 2,0 and 4,2 is (2 + 4) / 2 = 3 and (0 + 2) / 2 = 1. The segment starts at
        // a risk point but ends at an ordinary one, so the new point carries no risk.
        QTest::newRow("diagonal") << TFloatPoint{4, 2} << 2
                                  << QStringList{"N 0,0 c0 mI", "N* 2,0 c0 mF", "I 3,1 c0 mM",
                                                 "N 4,2 c0 mN"};
    }
    void pontoNoMeioDoSegmento() {
        QFETCH(TFloatPoint, fim);
        QFETCH(int, indice);
        QFETCH(QStringList, rota);
        JanelaMapa j;
        carrega(*j.cm, {{0, 0, false, 2, 5, 'N', -1, 'I'},
                        {2, 0, true, 2, 5, 'N', -1, 'F'},
                        {4, 2, false, 2, 5, 'N', -1, 'M'}});
        QVERIFY(j.cm->RedesenhaRota(true));
        // Ids are given out by the rebuild, so the segment is looked up by its end vertex. No two
        // segments of this route end at the same place.
        int segmento = 0;
        for (const Objeto& o : kdv::test::doTipo(*j.cgfRodo, kdv::carto::otPolyLineSet))
            if (o.Vertices.at(1) == fim)
                segmento = o.Id;
        QVERIFY(segmento > 0);
        j.cgfRodo->AddSelectionObject(segmento, false);
        // Neither end is selected: the insert mode puts the point in the segment's middle.
        j.cm->ModoInserePonto();
        QCOMPARE(j.rota(), rota);
        const TTipoID meio = j.cm->Pontos()[std::size_t(indice)];
        // Colour and stretch come from the route around it, but the link does not: -1 marks the
        // new point as unlinked.
        QCOMPARE(meio.CorTrecho, std::int16_t(2));
        QCOMPARE(meio.Trecho, std::int64_t(5));
        QCOMPARE(meio.IdVinculo, -1);
        // Two segments became three because the selected one was split. Its selection is gone too,
        // since the object it referred to was replaced.
        QCOMPARE(segmentosDe(j).size(), 3);
        QCOMPARE(j.cgfRodo->GetSelectionCount(), 0);
    }

    void consultas() {
        // These queries work on the list alone, so the controller needs no window or table.
        TControlMapa cm;
        QCOMPARE(cm.ContaPontos(), -1);
        QCOMPARE(cm.UltimoIndice(), -1);
        // ContaPontos() gives the number of records not of type 'E', less one, while
        // UltimoIndice() counts all records. Two excluded records therefore give -1 and 1.
        carrega(cm, {{1, 1, false, -1, 0, 'E'}, {2, 2, false, -1, 0, 'E'}});
        QCOMPARE(cm.ContaPontos(), -1);
        QCOMPARE(cm.UltimoIndice(), 1);
        carrega(cm, {{3, 3}, {4, 4, false, -1, 0, 'R'}, {5, 5, false, -1, 0, 'E'}});
        QCOMPARE(cm.ContaPontos(), 1);
        QCOMPARE(cm.PrimeiroPonto().X, 3.0);
        // Excluded records are skipped at both ends: the first point is the third record and the
        // last is the one before the final 'E'.
        QCOMPARE(cm.UltimoPonto().X, 4.0);
        cm.MarcaExcluido(2);
        QCOMPARE(cm.Pontos()[2].Tipo, 'E');
        QCOMPARE(cm.ContaPontos(), 0);
        TTipoID novo;
        novo.X = 9;
        // carrega leaves the id of each record at 0, so several match here and the new one goes
        // before the first of them, at the front of the list.
        cm.InsereTipoIDAntes(novo, 0);  // before the first record with that id
        QCOMPARE(cm.Pontos()[0].X, 9.0);
        cm.InsereTipoIDAntes(novo, 12345);  // no such record: kept, at the end
        QCOMPARE(cm.Pontos().back().X, 9.0);
    }

    void distancia_data() {
        QTest::addColumn<TFloatPoint>("a");
        QTest::addColumn<TFloatPoint>("b");
        QTest::addColumn<double>("km");
        // The expected kilometres have three decimals and are compared as such, so the result must
        // already be rounded. In the next case the sides 0.003 and 0.004 give 0.005 degrees, half
        // of this one, and about half the distance.
        QTest::newRow("0,01 grau de latitude")
            << TFloatPoint{-46.0, -23.50} << TFloatPoint{-46.0, -23.51} << 1.059;
        QTest::newRow("3-4-5") << TFloatPoint{0, 0} << TFloatPoint{0.003, 0.004} << 0.529;
        QTest::newRow("mesmo ponto") << TFloatPoint{1, 1} << TFloatPoint{1, 1} << 0.0;
    }
    void distancia() {
        QFETCH(TFloatPoint, a);
        QFETCH(TFloatPoint, b);
        QFETCH(double, km);
        QCOMPARE(TControlMapa::Distancia(a, b), km);
        JanelaMapa j;
        // Starts at a value no distance can have, so a handler that left it untouched would fail
        // even for two equal points. The viewport's measuring must agree with Distancia().
        double medida = -1;
        j.gv->OnMeasureDistance(j.gv, a, b, medida);
        QCOMPARE(medida, km);
    }

    void textos() {
        JanelaMapa j;
        j.cm->LayerTrab().PontoStyle.PenColor = 0x0000FF;
        j.cm->LayerTrab().PontoStyle.BrushColor = 0x00FFFF;
        // An empty label counts as success but adds no object, so callers need not check the text
        // first.
        QVERIFY(j.cm->InsereTexto(QString(), 1, 1));
        QVERIFY(kdv::test::objetosDe(*j.cgfRodo).empty());
        QVERIFY(j.cm->InsereTexto(QStringLiteral("BR-116"), 1, 2));
        const auto objetos = kdv::test::objetosDe(*j.cgfRodo);
        QCOMPARE(objetos.size(), std::size_t(1));
        QCOMPARE(objetos[0].Tipo, int(kdv::carto::otText));
        kdv::carto::TSpatialObjInfo info;
        kdv::carto::ByteStream dados;
        QVERIFY(j.cgfRodo->ReadObject(objetos[0].Id, info, &dados));
        const auto texto = kdv::carto::TTextRec::decode(dados.data());
        QCOMPARE(texto.Text, QStringLiteral("BR-116"));
        QCOMPARE(texto.FontName, QStringLiteral("arial"));
        QCOMPARE(texto.FixedSize, std::int16_t(10));
        QCOMPARE(texto.Width, 0.0);
        QVERIFY(std::abs(texto.Angle - 310.0f) < 1e-3f);
        QCOMPARE(texto.X, 1.0);
        QCOMPARE(info.Style.PenColor, 0x0000FF);
        QCOMPARE(info.Style.BrushColor, 0x00FFFF);
        // The label keeps its point size on screen, also after the text is moved.
        QVERIFY(j.cgfRodo->MoveObject(objetos[0].Id, 0.5, 0));
        QVERIFY(j.cgfRodo->ReadObject(objetos[0].Id, info, &dados));
        QCOMPARE(kdv::carto::TTextRec::decode(dados.data()).FixedSize, std::int16_t(10));
        // A redraw over a different area gives a new picture to measure the label in.
        j.gv->Display().SetRequested({-10, 10, 10, -10});
        j.gv->Redraw();
        // Grows to enclose each pixel that is not white. The label is turned to 310 degrees, so it
        // must spread both ways; laid flat it would be much wider than high.
        QRect tinta;
        const QImage& imagem = j.gv->MainPicture();
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                if (imagem.pixel(x, y) != qRgb(255, 255, 255))
                    tinta |= QRect(x, y, 1, 1);
        QVERIFY2(tinta.width() > 30 && tinta.height() > 30,
                 qPrintable(QStringLiteral("%1x%2").arg(tinta.width()).arg(tinta.height())));
        TControlMapa semTabela;
        QVERIFY(!semTabela.InsereTexto(QStringLiteral("x"), 0, 0));

        // The text of a point and its object's centre.
        carrega(*j.cm, {{5, 6}, {7, 8}});
        // The lookup goes by object id, so the points must be drawn first. An id that belongs to
        // no point makes it return false.
        QVERIFY(j.cm->RedesenhaRota(true));
        TFloatPoint centro;
        QString nome;
        QVERIFY(j.cm->TextoDoPonto(j.cm->Pontos()[1].Id, centro, nome));
        QCOMPARE(nome, QStringLiteral("p7"));
        QCOMPARE(centro, (TFloatPoint{7, 8}));
        QVERIFY(!j.cm->TextoDoPonto(999, centro, nome));
    }

    // The invalid coordinate is at index 2, the number the message shows. The rebuild stops
    // drawing there but still returns true, and it must carry over the remaining records and put
    // the layer and cursor back.
    void reconstrucaoComPontoRecusado() {
        kdv::test::ScriptedMessages caixas;
        JanelaMapa j;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        carrega(*j.cm, {{0, 0}, {1, 0}, {nan, 0}, {3, 0}, {4, 0, false, -1, 0, 'E'}});
        caixas.answer(kdv::ui::MsgButton::Ok, QStringLiteral("erro na Sequencia 2"));
        QVERIFY(j.cm->RedesenhaRota(true));
        QVERIFY(caixas.unexpected().isEmpty());
        QCOMPARE(caixas.shown().size(), 1);
        // The points after the failure are all still there, without objects.
        const auto& p = j.cm->Pontos();
        QCOMPARE(p.size(), std::size_t(5));
        QVERIFY(p[0].Id > 0 && p[1].Id > 0);
        QCOMPARE(p[2].Id, 0);
        QVERIFY(std::isnan(p[2].X));
        QCOMPARE(p[2].Texto, QStringLiteral("pnan"));
        QCOMPARE(p[3].X, 3.0);
        // A valid point, yet without an object because it comes after the failure. The next record
        // is 'E' without a link, which a complete rebuild would have dropped; here it is kept as
        // it was.
        QCOMPARE(p[3].Id, 0);
        QCOMPARE(p[4].Tipo, 'E');
        auto* camada = j.gv->Layers().GetItem(j.gv->Layers().IndexOfTable(j.cgfRodo));
        QVERIFY(camada->State().Visible() && camada->State().Editable() &&
                camada->State().Queryable());
        QVERIFY(!QGuiApplication::overrideCursor());

        // The line drawing says which point and why.
        caixas.answerAllWithDefault(true);
        QVERIFY(j.cm->RedesenhaLinhas());
        QCOMPARE(caixas.shown().size(), 2);
        QVERIFY2(caixas.shown().at(1).text.startsWith(
                     QStringLiteral("Erro na Sequencia: 2 - pnan\n\nExcessão ocorrida: ")),
                 qPrintable(caixas.shown().at(1).text));
        // The fixed beginning is 48 characters long, so passing 52 means that at least five
        // characters of reason follow it.
        QVERIFY(caixas.shown().at(1).text.size() > 52);
    }
};

// The test class has Q_OBJECT and is defined in a source file, so its generated code must be
// included below the class.
QTEST_MAIN(TestControleMapa)
#include "tst_controle_mapa.moc"
