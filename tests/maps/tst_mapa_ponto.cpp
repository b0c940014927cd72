// The vector-map point window over a generated map folder (file names in any letter case) and a
// fresh database, offscreen: creation and its refusals, the opener's steps, the road names and
// styles by zoom, the country colours, the city boxes, the city street map, the ruler, closing
// and the usage log, two windows over a read-only folder, the coordinate dialog, and the demo
// installation's map.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfPath.h"
#include "carto/core/CgfTable.h"
#include "carto/widgets/GraphicViewport.h"
#include "carto/widgets/MapTool.h"
#include "core/lib/Parametros.h"
#include "core/lib/UCoordenadas.h"
#include "db/DemoInstallation.h"
#include "maps/vector/DbfTable.h"
#include "maps/vector/MapaDemo.h"
#include "maps/vector/RegistraJanelas.h"
#include "maps/vector/UControlMapa.h"
#include "maps/vector/UMapaPonto.h"
#include "maps/vector/USelCoord.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/Connection.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/maps/VectorFixture.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using namespace kdv::maps::vector;
using kdv::carto::ByteStream;
using kdv::carto::TCGFTable;
using kdv::carto::TFloatPoint;
using kdv::carto::TFloatRect;
using kdv::ui::MsgButton;

namespace {

const QString kSemPasta = QStringLiteral("Não foi possível acessar a pasta de Mapas, Verifique!!!");

ByteStream partes(const QList<QList<TFloatPoint>>& ps) {
    ByteStream s;
    s.writeI32(int(ps.size()));
    for (const auto& p : ps) {
        s.writeI32(int(p.size()));
        for (const TFloatPoint& v : p) {
            s.writeF64(v.X);
            s.writeF64(v.Y);
        }
    }
    s.seek(0);
    return s;
}

void quadrado(TCGFTable& t, double x0, double y0, double x1, double y1, kdv::carto::TColor brush) {
    kdv::carto::TObjStyle estilo;
    estilo.BrushColor = brush;
    ByteStream s = partes({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}});
    t.AddPolygon(estilo, s);
}

void linha(TCGFTable& t, const QList<TFloatPoint>& pontos) {
    ByteStream s = partes({pontos});
    t.AddPolyline(s, kdv::carto::CanvasPen{kdv::carto::clBlack, 1});
}

void tabelaEmDisco(const QString& arquivo, const std::function<void(TCGFTable&)>& enche) {
    TCGFTable t;
    t.setReadOnly(false);
    t.setDiskLocation(arquivo);
    t.CreateTable();
    enche(t);
    t.Deactivate();
}

const DbfField kCObj{QStringLiteral("C_OBJ"), 'N', 10};

// Countries side by side at latitudes -22..-24: Argentina (its table colour), "ARGENTINA" in
// another case (blue as stored), Brasil (green as stored); one state far to the south-west (stored
// dark blue, drawn white); two
// roads across the middle country, the first two-lane and paved; one other-country road; the
// street map "Centro" around (-47, -23.05). File names in mixed letter case.
void escreveMapa(const QString& pasta) {
    QDir().mkpath(pasta);
    const auto em = [&](const char* nome) { return QDir(pasta).filePath(QLatin1String(nome)); };
    tabelaEmDisco(em("americadosul_.cgf"), [](TCGFTable& t) {
        quadrado(t, -50, -22, -48, -24, 0x00FFFF);
        quadrado(t, -48, -22, -46, -24, 0xFF0000);
        quadrado(t, -46, -22, -44, -24, 0x00FF00);
    });
    WriteDbfTable(em("AmericaDoSul_.dbf"), {kCObj, {QStringLiteral("PAIS"), 'C', 30}},
                  {{1, QStringLiteral("Argentina")},
                   {2, QStringLiteral("ARGENTINA")},
                   {3, QStringLiteral("Brasil")}});
    tabelaEmDisco(em("Estados_.CGF"),
                  [](TCGFTable& t) { quadrado(t, -60, -29, -59, -30, 0x123456); });
    tabelaEmDisco(em("RODOVIAS_.cgf"), [](TCGFTable& t) {
        linha(t, {{-47.5, -23.0}, {-46.5, -23.0}});
        linha(t, {{-47.5, -23.1}, {-46.5, -23.1}});
    });
    WriteDbfTable(
        em("rodovias_.DBF"),
        {kCObj,
         {QStringLiteral("RODOVIA1"), 'C', 20},
         {QStringLiteral("PISTA"), 'C', 10},
         {QStringLiteral("PAVIMENTO"), 'C', 20}},
        {{1, QStringLiteral("BR-116"), QStringLiteral("DUPLA"), QStringLiteral("PAVIMENTADA")},
         {2, QStringLiteral("SP-070"), QStringLiteral("SIMPLES"),
          QStringLiteral("NÃO PAVIMENTADA")}});
    tabelaEmDisco(em("RodoviasAS_.cgf"), [](TCGFTable& t) {
        linha(t, {{-49.5, -22.9}, {-48.5, -22.9}});
    });
    WriteDbfTable(em("RODOVIASAS_.dbf"), {kCObj, {QStringLiteral("RODOVIA"), 'C', 30}},
                  {{1, QStringLiteral("RUTA 14")}});
    tabelaEmDisco(em("centro.cgf"), [](TCGFTable& t) {
        linha(t, {{-47.02, -23.05}, {-46.98, -23.05}});
        linha(t, {{-47.0, -23.07}, {-47.0, -23.03}});
    });
    WriteDbfTable(em("CENTRO.dbf"), {kCObj, {QStringLiteral("NOME"), 'C', 40}},
                  {{1, QStringLiteral("RUA DIREITA")}, {2, QStringLiteral("RUA XV")}});
}

std::unique_ptr<TfrmMapaPonto> criaJanela() {
    return std::unique_ptr<TfrmMapaPonto>(qobject_cast<TfrmMapaPonto*>(
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmMapaPonto"), nullptr)));
}

int pixelsDaCor(const QImage& imagem, QRgb cor) {
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            n += (imagem.pixel(x, y) & 0xFFFFFF) == (cor & 0xFFFFFF);
    return n;
}

QStringList textos(TCGFTable& t) {
    QStringList r;
    for (const auto& o : kdv::test::doTipo(t, kdv::carto::otText)) {
        kdv::carto::TSpatialObjInfo info;
        ByteStream dados;
        t.ReadObject(o.Id, info, &dados);
        r << kdv::carto::TTextRec::decode(dados.data()).Text;
    }
    r.sort();
    return r;
}

// The texts of the automatic labels of a table.
QStringList rotulos(TCGFTable& t) {
    QStringList r;
    std::unique_ptr<kdv::carto::TSpatialObjE2> obj;
    for (int id = 1; id <= t.GetLastObjectId(); ++id) {
        t.SetCurrentId(id);
        t.NextObject(obj);
        if (auto* l = dynamic_cast<kdv::carto::TPointD2_CGF_Label*>(obj.get()))
            r << l->Text;
    }
    r.sort();
    return r;
}

bool perto(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

kdv::carto::TLayerState& camada(TfrmMapaPonto& w, TCGFTable* t) {
    return w.gv->Layers().GetItem(w.gv->Layers().IndexOfTable(t))->State();
}

}  // namespace

class TestMapaPonto : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    std::unique_ptr<kdv::test::ScriptedMessages> boxes_;
    std::unique_ptr<kdv::test::ScriptedModalRunner> modal_;
    std::unique_ptr<QTemporaryDir> mapas_;

    QString pastaMapas() const { return mapas_->filePath(QStringLiteral("Mapas")); }

    // The target register's steps up to the modal show, which runs `corpo` on the shown window.
    int mostra(TfrmMapaPonto& w, const std::function<void()>& corpo, double lon = -47.0,
               double lat = -23.0) {
        w.AddTargetArea(5, 255, lon, lat, 1000, 12103088);
        w.SetDefaultView();
        w.CenterOn(lon, lat);
        modal_->expect([&](QDialog& d) {
            d.show();
            if (!QTest::qWaitForWindowExposed(&d) ||
                !QTest::qWaitFor([&] { return !w.gv->NeedsRedraw(); }))
                qWarning("window not drawn");
            corpo();
            d.hide();
            return int(QDialog::Rejected);
        });
        return w.MostrarMapa();
    }

    // A new view, with its road names (generated once the redraw is over).
    void vista(TfrmMapaPonto& w, const TFloatRect& r) {
        w.gv->Display().SetRequested(r);
        w.gv->Redraw();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { registraJanelas(); }

    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        boxes_ = std::make_unique<kdv::test::ScriptedMessages>();
        modal_ = std::make_unique<kdv::test::ScriptedModalRunner>();
        mapas_ = std::make_unique<QTemporaryDir>();
        escreveMapa(pastaMapas());
        // The folder as a workstation names it, with "\" separators.
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"),
                                   QDir::toNativeSeparators(pastaMapas()).replace(u'/', u'\\'));
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        db_->exec(QStringLiteral(
            "INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL');"
            "INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (35, 1, 'SP', 'SP');"
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, vlLat, vlLong) VALUES "
            "(1, 35, 'CENTRO', -23.05, -47.0), (2, 35, 'OESTE', -22.5, -49.5), "
            "(3, 35, 'LESTE', -22.5, -45.5), (4, 35, 'SEM LUGAR', NULL, NULL);"
            "INSERT INTO CIDADEMAPAS (CDCID, MAPA) VALUES (1, 'Centro'), (3, 'FALTA'), "
            "(2, '..\\Mapas\\centro')"));
    }
    void cleanup() {
        QVERIFY2(boxes_->unexpected().isEmpty(), qPrintable(boxes_->unexpected().join('\n')));
        QVERIFY2(modal_->unexpected().isEmpty(), qPrintable(modal_->unexpected().join('\n')));
        modal_.reset();
        boxes_.reset();
        db_.reset();
        inst_.reset();
        mapas_.reset();
    }

    // A missing folder or any missing map or attribute file: the message, and no window (so no
    // usage row).
    void creationRefusals_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("falta");
        QTest::newRow("no setting") << QString() << QString();
        QTest::newRow("no folder") << QStringLiteral("/nao/existe") << QString();
        for (const char* f :
             {"americadosul_.cgf", "Estados_.CGF", "RODOVIAS_.cgf", "RodoviasAS_.cgf",
              "AmericaDoSul_.dbf", "rodovias_.DBF", "RODOVIASAS_.dbf"})
            QTest::newRow(f) << QStringLiteral("*") << QString::fromLatin1(f);
    }
    void creationRefusals() {
        QFETCH(QString, local);
        QFETCH(QString, falta);
        if (local != u"*")
            kdv::Parametros().setValue(QStringLiteral("LocalMapa"), local);
        // The engine may have written the extension in its own case.
        if (!falta.isEmpty())
            QVERIFY(QFile::remove(kdv::carto::FindFileNoCase(QDir(pastaMapas()).filePath(falta))));
        boxes_->answer(MsgButton::Ok, kSemPasta);
        QVERIFY(!criaJanela());
        QCOMPARE(boxes_->shown().size(), 1);
        QCOMPARE(boxes_->shown()[0].icon, kdv::ui::MsgIcon::Warning);
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM LogUtilizacaoMapa")).toInt(), 0);
    }

    // The twelve tables from the bottom up with their flags (visible, selectable, editable,
    // queryable) as created, and the viewport's settings.
    void layersAndViewport() {
        auto w = criaJanela();
        QVERIFY(w);
        QStringList camadas;
        auto& lista = w->gv->Layers();
        for (int i = lista.Count() - 1; i >= 0; --i) {
            const auto& e = lista.GetItem(i)->State();
            camadas << QStringLiteral("%1 %2%3%4%5")
                           .arg(lista.GetItem(i)->GraphicTable()->objectName())
                           .arg(e.Visible())
                           .arg(e.Selectable())
                           .arg(e.Editable())
                           .arg(e.Queryable());
        }
        QCOMPARE(camadas, (QStringList{"cgfAS 1000", "cgfASRodovias 0000", "cgfUFs 1000",
                                       "cgfPonto 1101", "cgfMapaCidade 1001", "cgfRodovias 0000",
                                       "cgfCid 0000", "cgfRodo 1111", "cgflbRodovias 1000",
                                       "cgfLbCid 0000", "cgflbTmp 1001", "cgfLabel 0000"}));
        // From no width at all up to 4.0 inclusive.
        for (TCGFTable* t : {w->cgfLbCid, w->cgfLabel}) {
            QVERIFY(camada(*w, t).InZoomBand(1e-9));
            QVERIFY(camada(*w, t).InZoomBand(4.0));
            QVERIFY(!camada(*w, t).InZoomBand(4.01));
        }
        QCOMPARE(w->gv->SelectColor(), 0x00FF00);
        QCOMPARE(int(w->gv->SelectStyle()), int(kdv::carto::bsDiagCross));
        QCOMPARE(w->gv->BackgroundColor(), 16776176);
        QCOMPARE(int(w->gv->ZoomFactor), 10);
        QCOMPARE(int(w->gv->MoveDelay()), 500);
        QCOMPARE(w->windowTitle(), QStringLiteral("Mapa"));
    }

    // The target's square: half side radius x 4.717693236718e-6 x 2 degrees about the centre,
    // red pen of width 1 over the given brush, solid; the pen mode by the code.
    void targetArea_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("modo");
        const int modos[17] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 10, 11, 12, 13, 14, 15};
        for (int c = 1; c <= 16; ++c)
            QTest::newRow(qPrintable(QString::number(c))) << c << modos[c];
    }
    void targetArea() {
        QFETCH(int, codigo);
        QFETCH(int, modo);
        auto w = criaJanela();
        QVERIFY(w);
        w->AddTargetArea(codigo, 255, -46.6333, -23.5505, 1000, 12103088);
        kdv::carto::TSpatialObjInfo info;
        QVERIFY(w->cgfPonto->ReadObject(1, info, nullptr));
        QCOMPARE(int(info.ObjectType), int(kdv::carto::otEllipse));
        const double meio = 1000 * 4.717693236718e-6 * 2;
        QVERIFY(perto(info.Extents.Left, -46.6333 - meio));
        QVERIFY(perto(info.Extents.Right, -46.6333 + meio));
        QVERIFY(perto(info.Extents.Top, -23.5505 + meio));
        QVERIFY(perto(info.Extents.Bottom, -23.5505 - meio));
        QCOMPARE(int(info.Style.PenMode), modo);
        QCOMPARE(info.Style.PenColor, 255);
        QCOMPARE(int(info.Style.PenWidth), 1);
        QCOMPARE(int(info.Style.PenStyle), int(kdv::carto::psSolid));
        QCOMPARE(info.Style.BrushColor, 12103088);
        QCOMPARE(int(info.Style.BrushStyle), int(kdv::carto::bsSolid));
        // The target layer is the window's own, outside the map folder.
        QVERIFY(!QFileInfo(w->cgfPonto->DiskLocation()).absolutePath().startsWith(pastaMapas()));
    }

    // The default view, then centred on the target keeping its size; shown, the target is in the
    // middle of the view.
    void defaultViewAndCentre() {
        auto w = criaJanela();
        QVERIFY(w);
        w->SetDefaultView();
        const TFloatRect padrao = w->gv->Display().Requested();
        QVERIFY(perto(padrao.Left, -0.118) && perto(padrao.Top, 0.007) &&
                perto(padrao.Right, -0.027) && perto(padrao.Bottom, -0.045));
        w->CenterOn(-46.6333, -23.5505);
        const TFloatRect r = w->gv->Display().Requested();
        QVERIFY(perto(r.Right - r.Left, 0.091));
        QVERIFY(perto(r.Top - r.Bottom, 0.052));
        QVERIFY(perto((r.Left + r.Right) / 2, -46.6333));
        QVERIFY(perto((r.Top + r.Bottom) / 2, -23.5505));
        mostra(
            *w,
            [&] {
                const TFloatRect a = w->gv->Display().Actual();
                QVERIFY(std::abs((a.Left + a.Right) / 2 + 46.6333) < 1e-6);
                QVERIFY(std::abs((a.Top + a.Bottom) / 2 + 23.5505) < 1e-6);
                QVERIFY(a.Right - a.Left >= 0.091 - 1e-9);
                // the width with a decimal comma and no more than 15 significant digits
                static const QRegularExpression forma(
                    QStringLiteral("^Percentual de Zoom : (\\d+(,\\d+)?)%$"));
                const QRegularExpressionMatch m = forma.match(w->lbZoom->text());
                QVERIFY2(m.hasMatch(), qPrintable(w->lbZoom->text()));
                QString digitos = m.captured(1).remove(u',');
                while (digitos.startsWith(u'0'))
                    digitos.remove(0, 1);
                QVERIFY2(digitos.size() <= 15, qPrintable(w->lbZoom->text()));
                const double largura = m.captured(1).replace(u',', u'.').toDouble();
                QVERIFY(std::abs(largura - w->LarguraVista()) <= 1e-14 * w->LarguraVista());
            },
            -46.6333, -23.5505);
    }

    // Up to a view width of 0.6 the roads carry their names and the paved two-lane road is
    // drawn 3 pixels wide in its colour; wider views drop both; coming back brings them again.
    void roadNamesAndStylesByZoom() {
        auto w = criaJanela();
        QVERIFY(w);
        const QRgb pavimentada = qRgb(255, 187, 187);
        mostra(*w, [&] {
            const TFloatRect perto{-47.2, -22.9, -46.9, -23.1}, longe{-50, -20, -44, -26};
            vista(*w, perto);
            QVERIFY(w->LarguraVista() <= 0.6);
            QVERIFY(camada(*w, w->cgflbRodovias).Visible());
            QCOMPARE(rotulos(*w->cgflbRodovias), (QStringList{"BR-116", "SP-070"}));
            QVERIFY(pixelsDaCor(w->gv->MainPicture(), pavimentada) > 0);
            // Three pixels across the paved road.
            const QPoint meio = w->gv->WorldToDevice({-47.1, -23.0});
            int largura = 0;
            for (int y = meio.y() - 6; y <= meio.y() + 6; ++y)
                largura += (w->gv->MainPicture().pixel(meio.x(), y) & 0xFFFFFF) ==
                           (pavimentada & 0xFFFFFF);
            QCOMPARE(largura, 3);

            vista(*w, longe);
            QVERIFY(w->LarguraVista() > 0.6);
            QVERIFY(!camada(*w, w->cgflbRodovias).Visible());
            QCOMPARE(w->cgflbRodovias->GetObjectCount(), 0);
            QCOMPARE(pixelsDaCor(w->gv->MainPicture(), pavimentada), 0);

            vista(*w, perto);
            QCOMPARE(rotulos(*w->cgflbRodovias), (QStringList{"BR-116", "SP-070"}));
            QVERIFY(pixelsDaCor(w->gv->MainPicture(), pavimentada) > 0);
            if (const QString png = qEnvironmentVariable("KDV_MAPA_RODOVIAS_PNG"); !png.isEmpty())
                w->grab().save(png);

            // Unticked, the roads and their names go even when zoomed in.
            w->cbRodovias->setChecked(false);
            QVERIFY(!camada(*w, w->cgfRodovias).Visible());
            QVERIFY(!camada(*w, w->cgflbRodovias).Visible());
            QCOMPARE(pixelsDaCor(w->gv->MainPicture(), pavimentada), 0);
        });
    }

    // Road names and the road styles by lane and pavement come with views up to 0.6 wide: a view
    // a little narrower has them, one a little wider has none.
    void roadStylesAtTheWidthLimit_data() {
        QTest::addColumn<double>("largura");
        QTest::addColumn<bool>("comEstilo");
        QTest::newRow("0.59") << 0.59 << true;
        QTest::newRow("0.61") << 0.61 << false;
    }
    void roadStylesAtTheWidthLimit() {
        QFETCH(double, largura);
        QFETCH(bool, comEstilo);
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            // Wider than the window's shape, so that the width is kept as asked.
            vista(*w, {-47.0 - largura / 2, -23.0 + largura / 20, -47.0 + largura / 2,
                       -23.0 - largura / 20});
            QVERIFY(std::abs(w->LarguraVista() - largura) < 1e-9);
            QCOMPARE(camada(*w, w->cgflbRodovias).Visible(), comEstilo);
            QCOMPARE(!rotulos(*w->cgflbRodovias).isEmpty(), comEstilo);
            QCOMPARE(pixelsDaCor(w->gv->MainPicture(), qRgb(255, 187, 187)) > 0, comEstilo);
        });
    }

    // Zoomed in, the lanes decide a road's width and the pavement its colour, each on its own:
    // the first road takes every pairing of the two attributes (the second road the opposite).
    void roadWidthByLanesColourByPavement_data() {
        QTest::addColumn<QString>("pista");
        QTest::addColumn<QString>("pavimento");
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("rosa");
        QTest::newRow("two lanes, paved") << "DUPLA"
                                          << "PAVIMENTADA" << 3 << true;
        QTest::newRow("two lanes, unpaved") << "DUPLA"
                                            << "NÃO PAVIMENTADA" << 3 << false;
        QTest::newRow("one lane, paved") << "SIMPLES"
                                         << "PAVIMENTADA" << 1 << true;
        QTest::newRow("one lane, unpaved") << "SIMPLES"
                                           << "NÃO PAVIMENTADA" << 1 << false;
    }
    void roadWidthByLanesColourByPavement() {
        QFETCH(QString, pista);
        QFETCH(QString, pavimento);
        QFETCH(int, largura);
        QFETCH(bool, rosa);
        const auto outro = [](const QString& v, const char* a, const char* b) {
            return v == QLatin1String(a) ? QString::fromUtf8(b) : QString::fromUtf8(a);
        };
        WriteDbfTable(QDir(pastaMapas()).filePath(QStringLiteral("rodovias_.DBF")),
                      {kCObj,
                       {QStringLiteral("RODOVIA1"), 'C', 20},
                       {QStringLiteral("PISTA"), 'C', 10},
                       {QStringLiteral("PAVIMENTO"), 'C', 20}},
                      {{1, QStringLiteral("BR-116"), pista, pavimento},
                       {2, QStringLiteral("SP-070"), outro(pista, "DUPLA", "SIMPLES"),
                        outro(pavimento, "PAVIMENTADA", "NÃO PAVIMENTADA")}});
        auto w = criaJanela();
        QVERIFY(w);
        const QRgb cor = rosa ? qRgb(255, 187, 187) : qRgb(0, 0, 0);
        const QRgb corOutra = rosa ? qRgb(0, 0, 0) : qRgb(255, 187, 187);
        mostra(*w, [&] {
            vista(*w, {-47.2, -22.9, -46.9, -23.2});
            QVERIFY(w->LarguraVista() <= 0.6);
            // Pixels of a colour down a column through a road, away from its name.
            const auto faixa = [&](double y, QRgb c) {
                const QPoint p = w->gv->WorldToDevice({-47.15, y});
                int n = 0;
                for (int py = p.y() - 6; py <= p.y() + 6; ++py)
                    n += (w->gv->MainPicture().pixel(p.x(), py) & 0xFFFFFF) == (c & 0xFFFFFF);
                return n;
            };
            QCOMPARE(faixa(-23.0, cor), largura);
            QCOMPARE(faixa(-23.1, corOutra), 4 - largura);
        });
    }

    // The road-name function answers a road's name up to and at a view width of 0.6, nothing
    // beyond; the road-name layer follows the same limit. The views are centred on 0 so that
    // their widths are exact.
    void roadNameTextAtTheWidthLimit_data() {
        QTest::addColumn<double>("meiaLargura");
        QTest::addColumn<bool>("comNomes");
        QTest::newRow("0.59") << 0.295 << true;
        QTest::newRow("0.6") << 0.3 << true;
        QTest::newRow("0.61") << 0.305 << false;
    }
    void roadNameTextAtTheWidthLimit() {
        QFETCH(double, meiaLargura);
        QFETCH(bool, comNomes);
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            vista(*w, {-meiaLargura, meiaLargura / 10, meiaLargura, -meiaLargura / 10});
            QCOMPARE(w->LarguraVista(), 2 * meiaLargura);
            QCOMPARE(camada(*w, w->cgflbRodovias).Visible(), comNomes);
            const auto nome = [&](TCGFTable* t, int id) {
                QString texto = QStringLiteral("?");
                auto& camadas = w->gv->Layers();
                camadas.GetItem(camadas.IndexOfTable(t))
                    ->AutoLabelParams.OnGetLabelText(0, texto, id);
                return texto;
            };
            const QString vazio;
            QCOMPARE(nome(w->cgfRodovias, 1), comNomes ? QStringLiteral("BR-116") : vazio);
            QCOMPARE(nome(w->cgfRodovias, 2), comNomes ? QStringLiteral("SP-070") : vazio);
            QCOMPARE(nome(w->cgfASRodovias, 1), comNomes ? QStringLiteral("RUTA 14") : vazio);
            QCOMPARE(nome(w->cgfRodovias, 9), vazio);
        });
    }

    // A country of the colour table takes its colour; the same name in another letter case and
    // a country outside the table keep the stored one. Borders grey.
    void countryColours() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            w->cbCidades->setChecked(false);
            vista(*w, {-50.5, -21.5, -43.5, -24.5});
            const QImage& img = w->gv->MainPicture();
            const auto cor = [&](double x, double y) {
                return QColor(img.pixel(w->gv->WorldToDevice({x, y})));
            };
            QCOMPARE(cor(-49, -23.6), QColor(199, 208, 201));
            QCOMPARE(cor(-47, -23.6), QColor(0, 0, 255));
            QCOMPARE(cor(-45, -23.6), QColor(0, 255, 0));
            QCOMPARE(cor(-50, -23.6), QColor(128, 128, 128));
        });
    }

    // Every country of the colour table, side by side, takes its own colour; a neighbour whose
    // name is not in the table keeps the colour stored with its region.
    void countryColoursWhole() {
        struct Pais {
            const char* nome;
            QColor cor;
        };
        const Pais paises[] = {{"Argentina", {199, 208, 201}},
                               {"Bolivia", {207, 243, 217}},
                               {"Chile", {234, 241, 209}},
                               {"Colombia", {232, 222, 219}},
                               {"Equador", {218, 224, 143}},
                               {"Guiana", {251, 252, 199}},
                               {"Peru", {255, 203, 196}},
                               {"Paraguai", {249, 230, 170}},
                               {"Suriname", {190, 223, 181}},
                               {"Trinidad & Tobago", {162, 216, 219}},
                               {"Uruguai", {245, 192, 241}},
                               {"Venezuela", {194, 203, 160}},
                               {"Guiana Francesa", {166, 179, 117}},
                               {"Brasil", {0, 0, 255}}};
        const int n = int(std::size(paises));
        const QDir pasta(pastaMapas());
        // Strips half a degree wide from longitude -50 eastwards, stored blue.
        tabelaEmDisco(pasta.filePath(QStringLiteral("americadosul_.cgf")), [&](TCGFTable& t) {
            for (int i = 0; i < n; ++i)
                quadrado(t, -50 + i * 0.5, -22, -49.5 + i * 0.5, -24, 0xFF0000);
        });
        QList<QVariantList> linhas;
        for (int i = 0; i < n; ++i)
            linhas.append({i + 1, QString::fromUtf8(paises[i].nome)});
        WriteDbfTable(pasta.filePath(QStringLiteral("AmericaDoSul_.dbf")),
                      {kCObj, {QStringLiteral("PAIS"), 'C', 30}}, linhas);
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            w->cbCidades->setChecked(false);
            vista(*w, {-50.5, -21.5, -42.5, -24.5});
            const QImage& img = w->gv->MainPicture();
            for (int i = 0; i < n; ++i)
                QCOMPARE(QColor(img.pixel(w->gv->WorldToDevice({-49.75 + i * 0.5, -23.6}))),
                         paises[i].cor);
        });
    }

    // Showing ticks "Cidades", which puts every city with a position on the map as a point and
    // a name, except the city already on the route; "Nome Cidades" needs "Cidades"; unticking
    // "Cidades" unticks it.
    void cityBoxes() {
        auto w = criaJanela();
        QVERIFY(w);
        QVERIFY(w->cm->InserePonto(false, 'N', -45.5, -22.5, 3, 0, false, true,
                                   QStringLiteral("LESTE"), -1, 0, 'M', false) > 0);
        mostra(*w, [&] {
            QVERIFY(w->cbCidades->isChecked());
            QVERIFY(!w->cbNomeCidades->isChecked());
            QCOMPARE(textos(*w->cgfLbCid), (QStringList{"CENTRO", "OESTE"}));
            const auto pontos = kdv::test::doTipo(*w->cgfCid, kdv::carto::otPoint);
            QCOMPARE(pontos.size(), std::size_t(2));
            QVERIFY(!w->cmCid->ExisteVinculo(3));
            QVERIFY(camada(*w, w->cgfCid).Visible());
            QVERIFY(w->cbPesqCidade->isEnabled());

            w->cbNomeCidades->setChecked(true);
            QVERIFY(camada(*w, w->cgfLbCid).Visible());
            w->cbCidades->setChecked(false);
            QVERIFY(!w->cbNomeCidades->isChecked());
            QVERIFY(!camada(*w, w->cgfLbCid).Visible());
            QVERIFY(!camada(*w, w->cgfCid).Visible());
            QVERIFY(!w->btPesqCidade->isEnabled());

            boxes_->answer(MsgButton::Ok, QStringLiteral("Cidades não está ativo, Verifique!!!!"));
            w->cbNomeCidades->setChecked(true);
            QVERIFY(!w->cbNomeCidades->isChecked());
            QVERIFY(!camada(*w, w->cgfLbCid).Visible());
            QCOMPARE(boxes_->shown().size(), 1);

            // Ticked again, the cities are not loaded twice.
            w->cbCidades->setChecked(true);
            QCOMPARE(kdv::test::doTipo(*w->cgfCid, kdv::carto::otPoint).size(), std::size_t(2));
            // The city search centres on the chosen city.
            w->cbPesqCidade->setKeyValue(2);
            w->btPesqCidade->click();
            const TFloatRect a = w->gv->Display().Actual();
            QVERIFY(std::abs((a.Left + a.Right) / 2 + 49.5) < 1e-6);
            QVERIFY(std::abs((a.Top + a.Bottom) / 2 + 22.5) < 1e-6);
        });
    }

    // Both road layers label into the road-name layer, centred both ways, in black Arial on the
    // info-tip colour; the road table draws points 2 wide, the route labels' table 1.
    void roadLabelSettings() {
        auto w = criaJanela();
        QVERIFY(w);
        auto& lista = w->gv->Layers();
        for (TCGFTable* t : {w->cgfRodovias, w->cgfASRodovias}) {
            const auto& p = lista.GetItem(lista.IndexOfTable(t))->AutoLabelParams;
            QCOMPARE(p.HorzAlign, std::uint8_t(1));
            QCOMPARE(p.VertAlign, std::uint8_t(1));
            QCOMPARE(p.Font.Name, QStringLiteral("Arial"));
            QCOMPARE(p.Font.Color, kdv::carto::clBlack);
            QCOMPARE(p.Brush, (kdv::carto::CanvasBrush{kdv::carto::TColor(0x80000018u),
                                                       kdv::carto::bsSolid}));
            QCOMPARE(p.LabelLayer, lista.IndexOfTable(w->cgflbRodovias));
        }
        QCOMPARE(int(w->cgfRodovias->PointWidth), 2);
        QCOMPARE(int(w->cgfLabel->PointWidth), 1);
    }

    // "Rodovias" makes both road layers visible, selectable and queryable (never editable) as it
    // is ticked; "Cidades" the city layer visible and queryable. Flags: visible, selectable,
    // editable, queryable.
    void roadAndCityBoxesSetTheirLayers() {
        auto w = criaJanela();
        QVERIFY(w);
        const auto flags = [&](TCGFTable* t) {
            const auto& e = camada(*w, t);
            return QStringLiteral("%1%2%3%4")
                .arg(e.Visible())
                .arg(e.Selectable())
                .arg(e.Editable())
                .arg(e.Queryable());
        };
        const auto todas = [&] {
            return QStringList{flags(w->cgfRodovias), flags(w->cgfASRodovias), flags(w->cgfCid)};
        };
        mostra(*w, [&] {
            QCOMPARE(todas(), (QStringList{"1101", "1101", "1001"}));
            w->cbRodovias->setChecked(false);
            QCOMPARE(todas(), (QStringList{"0000", "0000", "1001"}));
            w->cbCidades->setChecked(false);
            QCOMPARE(todas(), (QStringList{"0000", "0000", "0000"}));
            w->cbRodovias->setChecked(true);
            w->cbCidades->setChecked(true);
            QCOMPARE(todas(), (QStringList{"1101", "1101", "1001"}));
        });
    }

    // Other-country roads are drawn grey, two pixels wide, at any zoom.
    void otherCountryRoadGreyAndTwoWide() {
        auto w = criaJanela();
        QVERIFY(w);
        const QRgb cinza = qRgb(128, 128, 128);
        mostra(*w, [&] {
            vista(*w, TFloatRect{-50, -22, -48, -24});
            const QPoint meio = w->gv->WorldToDevice({-49.0, -22.9});
            int largura = 0;
            for (int y = meio.y() - 6; y <= meio.y() + 6; ++y)
                largura +=
                    (w->gv->MainPicture().pixel(meio.x(), y) & 0xFFFFFF) == (cinza & 0xFFFFFF);
            QCOMPARE(largura, 2);
        });
    }

    // States are drawn white whatever colour their table stores.
    void statesDrawnWhite() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            vista(*w, TFloatRect{-60.5, -28.5, -58.5, -30.5});
            const QPoint meio = w->gv->WorldToDevice({-59.5, -29.5});
            QCOMPARE(w->gv->MainPicture().pixel(meio) & 0xFFFFFF, QRgb(0xFFFFFF));
        });
    }

    // The city points come by city name, then by state abbreviation, each with its code, name
    // and position: two cities of one name in two states, and a state whose abbreviation sorts
    // first holding the city whose name sorts last.
    void cityPointsByNameThenState() {
        db_->exec(QStringLiteral(
            "INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES (33, 1, 'RJ', 'RJ');"
            "INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID, vlLat, vlLong) VALUES "
            "(10, 35, 'ARARAS', -22.25, -47.5), (11, 33, 'ARARAS', -22.75, -44.25), "
            "(12, 33, 'ZETA', -22.875, -43.125)"));
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            QStringList lidos;
            for (const TTipoID& p : w->cmCid->Pontos())
                lidos << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                             .arg(p.IdVinculo)
                             .arg(p.Texto)
                             .arg(QChar::fromLatin1(p.Tipo))
                             .arg(QChar::fromLatin1(p.Marca))
                             .arg(p.CorTrecho)
                             .arg(int(p.Risco))
                             .arg(p.X)
                             .arg(p.Y);
            QCOMPARE(
                lidos,
                (QStringList{"11|ARARAS|N|M|-1|0|-44.25|-22.75", "10|ARARAS|N|M|-1|0|-47.5|-22.25",
                             "1|CENTRO|N|M|-1|0|-47|-23.05", "3|LESTE|N|M|-1|0|-45.5|-22.5",
                             "2|OESTE|N|M|-1|0|-49.5|-22.5", "12|ZETA|N|M|-1|0|-43.125|-22.875"}));
        });
    }

    // A city whose street map cannot be opened: its message, the rest of the map stays. One
    // that opens is shown within its zoom band, centred on the city; no city closes it.
    void cityStreetMap() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            w->cbMapaCidade->setKeyValue(3);
            boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível acessar a pasta de "
                                                         "Mapas de Cidades, Verifique!!!"));
            w->btMapaCidade->click();
            QCOMPARE(boxes_->shown().size(), 1);
            QVERIFY(!w->cgfMapaCidade->Active());
            QVERIFY(w->cgfAS->Active() && w->cgfRodovias->Active() && w->cgfPonto->Active());
            QVERIFY(w->isVisible());

            // A name that leads out of the map folder is not followed, even to a map that exists.
            w->cbMapaCidade->setKeyValue(2);
            boxes_->answer(MsgButton::Ok, QStringLiteral("Não foi possível acessar a pasta de "
                                                         "Mapas de Cidades, Verifique!!!"));
            w->btMapaCidade->click();
            QCOMPARE(boxes_->shown().size(), 2);
            QVERIFY(!w->cgfMapaCidade->Active());

            w->cbMapaCidade->setKeyValue(1);
            w->btMapaCidade->click();
            QVERIFY(w->cgfMapaCidade->Active());
            QCOMPARE(w->cgfMapaCidade->GetObjectCount(), 2);
            const auto& ruas = camada(*w, w->cgfMapaCidade);
            QVERIFY(ruas.Visible() && ruas.Queryable() && ruas.Selectable());
            // Drawn from a view width of 0.0001 up to 0.1, both included.
            for (const double largura : {0.0001, 0.05, 0.1})
                QVERIFY2(ruas.InZoomBand(largura), qPrintable(QString::number(largura)));
            for (const double largura : {0.0000999, 0.1001, 0.2})
                QVERIFY2(!ruas.InZoomBand(largura), qPrintable(QString::number(largura)));
            QVERIFY(!ruas.Editable());
            const TFloatRect a = w->gv->Display().Actual();
            QVERIFY(std::abs((a.Left + a.Right) / 2 + 47.0) < 1e-6);
            QVERIFY(std::abs((a.Top + a.Bottom) / 2 + 23.05) < 1e-6);
            // A street clicked in information mode is named by its street table.
            w->btInfo->click();
            const QPoint rua = w->gv->WorldToDevice({-46.99, -23.05});
            QTest::mouseMove(w->gv, rua);
            QTest::mouseClick(w->gv, Qt::LeftButton, {}, rua);
            QCOMPARE(textos(*w->cgflbTmp), (QStringList{"RUA DIREITA"}));
            w->btLimpaLabels->click();
            QCOMPARE(w->cgflbTmp->GetObjectCount(), 0);

            w->cbMapaCidade->setKeyValue(QVariant());
            w->btMapaCidade->click();
            QVERIFY(!w->cgfMapaCidade->Active());
            QVERIFY(!camada(*w, w->cgfMapaCidade).Visible());
        });
    }

    // Two clicks of the ruler: the distance in whole metres, as kilometres, then " km"; the
    // position box follows the mouse.
    void rulerAndPosition() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            w->btRegua->click();
            QCOMPARE(int(w->gv->Mode()), int(kdv::carto::vpmRuler));
            const QPoint a(100, 100), b(180, 140);
            QTest::mouseClick(w->gv, Qt::LeftButton, {}, a);
            QTest::mouseMove(w->gv, b);
            QTest::mouseClick(w->gv, Qt::LeftButton, {}, b);
            const TFloatPoint pa = w->gv->DeviceToWorld(a), pb = w->gv->DeviceToWorld(b);
            const double km = std::trunc(std::hypot(pa.X - pb.X, pa.Y - pb.Y) * 105984) / 1000;
            const QString texto = w->lbRegua->text();
            QVERIFY2(texto.endsWith(QStringLiteral(" km")), qPrintable(texto));
            bool ok = false;
            QCOMPARE(QString(texto.chopped(3)).replace(u',', u'.').toDouble(&ok), km);
            QVERIFY(ok);
            QCOMPARE(w->edPosicao->text(), kdv::GrausParaLatitude(pb.Y) + QStringLiteral("/") +
                                               kdv::GrausParaLongitude(pb.X));
            // Only a positive measure is shown: 0 and below leave the last one.
            for (const double d : {0.0, -0.001}) {
                w->gv->OnRulerChange(w->gv, d);
                QCOMPARE(w->lbRegua->text(), texto);
            }
            w->gv->OnRulerChange(w->gv, 0.001);
            QCOMPARE(w->lbRegua->text(), QStringLiteral("0,001 km"));
        });
    }

    // The pop-up menu on the right button: the two point entries select, the others do nothing.
    void popupMenu() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            QTest::mouseClick(w->gv, Qt::RightButton, {}, QPoint(50, 50));
            QTRY_VERIFY(w->pmMapa->isVisible());
            QStringList itens;
            for (QAction* a : w->pmMapa->actions())
                itens << a->text();
            QCOMPARE(itens, (QStringList{"Seleciona Ponto", "Ajusta Ponto", "Adcionar ",
                                         "Deleta Pontos", "Area de Risco"}));
            w->pmMapa->hide();
            w->pmMapa->actions()[1]->trigger();
            QCOMPARE(int(w->gv->Mode()), int(kdv::carto::vpmSelectIndiv));
        });
    }

    // The toolbar in its order, each button with its hint, and the mode each one sets from a
    // mode none of them sets.
    void toolbarHintsAndModes() {
        auto w = criaJanela();
        QVERIFY(w);
        const QList<std::pair<QToolButton*, QString>> barra{
            {w->btGeral, QStringLiteral("Geral do Mapa")},
            {w->btZoomMais, QStringLiteral("Mais Zoom")},
            {w->btZoomMenos, QStringLiteral("Menos Zoom")},
            {w->btMover, QStringLiteral("Movimenta o Mapa")},
            {w->btInfo, QStringLiteral("Informações")},
            {w->btRegua, QStringLiteral("Calcula distancias entre pontos")},
            {w->btLimpaLabels, QStringLiteral("Limpa label's de informação")},
            {w->btLocalizaCoordenada, QStringLiteral("Localiza Coordenada")}};
        const QList<std::pair<QToolButton*, kdv::carto::TViewportMode>> modos{
            {w->btZoomMais, kdv::carto::vpmZoomIn},
            {w->btZoomMenos, kdv::carto::vpmZoomOut},
            {w->btMover, kdv::carto::vpmPan},
            {w->btInfo, kdv::carto::vpmInfo},
            {w->btRegua, kdv::carto::vpmRuler}};
        mostra(*w, [&] {
            for (int i = 0; i < barra.size(); ++i) {
                QCOMPARE(barra[i].first->toolTip(), barra[i].second);
                if (i > 0)
                    QVERIFY2(barra[i - 1].first->x() < barra[i].first->x(),
                             qPrintable(barra[i].second));
            }
            for (const auto& [botao, modo] : modos) {
                w->cm->ModoSeleciona();
                botao->click();
                QCOMPARE(int(w->gv->Mode()), int(modo));
            }
        });
    }

    // Every entry of the pop-up menu, the ones under "Adcionar " too: the two point entries
    // select, every other entry leaves the mode and the layers as they were.
    void popupMenuEveryEntry() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            QMenu* adiciona = nullptr;
            for (QAction* a : w->pmMapa->actions())
                if (a->menu())
                    adiciona = a->menu();
            QVERIFY(adiciona);
            QStringList subitens;
            for (QAction* a : adiciona->actions())
                subitens << a->text();
            QCOMPARE(subitens, (QStringList{"Ponto", "Trecho", "Inverte Sentido"}));
            QList<QAction*> entradas = w->pmMapa->actions() + adiciona->actions();
            for (QAction* a : entradas) {
                if (a->menu())
                    continue;
                w->cm->ModoMover();
                const int rodo = w->cgfRodo->GetObjectCount();
                a->trigger();
                const bool seleciona = a->text() == QStringLiteral("Seleciona Ponto") ||
                                       a->text() == QStringLiteral("Ajusta Ponto");
                QCOMPARE(int(w->gv->Mode()),
                         int(seleciona ? kdv::carto::vpmSelectIndiv : kdv::carto::vpmPan));
                QCOMPARE(w->cgfRodo->GetObjectCount(), rodo);
            }
        });
    }

    // "Geral do Mapa": the boxes unticked, roads and cities hidden, the information labels gone,
    // every layer in view.
    void generalView() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            w->cmTmp->InsereTexto(QStringLiteral("nota"), -47, -23);
            w->cbNomeCidades->setChecked(true);
            w->btGeral->click();
            for (QCheckBox* c : {w->cbRodovias, w->cbCidades, w->cbNomeCidades})
                QVERIFY(!c->isChecked());
            for (TCGFTable* t : {w->cgfRodovias, w->cgfASRodovias, w->cgfCid, w->cgfLbCid})
                QVERIFY(!camada(*w, t).Visible());
            QCOMPARE(w->cgflbTmp->GetObjectCount(), 0);
            const TFloatRect a = w->gv->Display().Actual();
            QVERIFY(a.Left <= -60 && a.Right >= -44 && a.Top >= -22 && a.Bottom <= -30);
        });
    }

    // "&Fechar" ends the real modal run; the work tables are closed, the route emptied; showing
    // and hiding, then destroying, leaves one usage row, opened and closed.
    void closeEndsTheModalRun() {
        auto w = criaJanela();
        QVERIFY(w);
        w->cm->InserePonto(false, 'N', -47, -23, -1, 0, false, true, QString(), -1, 0, 'M', false);
        w->AddTargetArea(5, 255, -47, -23, 1000, 12103088);
        bool ruasAbertas = false;
        modal_->expect([&](QDialog& d) {
            QTimer::singleShot(0, w->btFechar, [&] {
                // A city's street map open when the window closes.
                w->cbMapaCidade->setKeyValue(1);
                w->btMapaCidade->click();
                ruasAbertas = w->cgfMapaCidade->Active();
                w->btFechar->click();
            });
            return d.exec();
        });
        w->MostrarMapa();
        QVERIFY(!w->isVisible());
        QVERIFY(ruasAbertas);
        QVERIFY(!w->cgfRodo->Active() && !w->cgflbTmp->Active() && !w->cgfLabel->Active());
        QVERIFY(!w->cgfMapaCidade->Active());
        QCOMPARE(w->cm->ContaPontos(), -1);
        w.reset();
        QCOMPARE(db_->rows(QStringLiteral(
                     "SELECT flQualMapa, cdOp, dsModulo, dsTela, "
                     "CASE WHEN dtFechamento IS NULL THEN 0 ELSE 1 END FROM LogUtilizacaoMapa")),
                 (QList<QVariantList>{{1, 7, "Korvid.exe", "frmMapaPonto", 1}}));
    }

    // Two windows at once over a read-only map folder: each has its own target layer and draws;
    // nothing is written to the folder.
    void twoWindowsOverAReadOnlyFolder() {
        const QDir pasta(pastaMapas());
        const QStringList antes = pasta.entryList(QDir::Files);
        for (const QString& f : antes)
            QFile(pasta.filePath(f)).setPermissions(QFileDevice::ReadOwner);
        QFile(pastaMapas()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        auto a = criaJanela();
        auto b = criaJanela();
        QVERIFY(a && b);
        a->AddTargetArea(5, 255, -47, -23, 1000, 12103088);
        b->AddTargetArea(5, 65280, -47.01, -23, 500, 12103088);
        QVERIFY(a->cgfPonto->DiskLocation() != b->cgfPonto->DiskLocation());
        for (TfrmMapaPonto* w : {a.get(), b.get()}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            vista(*w, {-47.05, -22.95, -46.95, -23.05});
            QCOMPARE(w->cgfPonto->GetObjectCount(), 1);
            QVERIFY(pixelsDaCor(w->gv->MainPicture(), qRgb(176, 173, 184)) > 0);
        }
        a.reset();
        b.reset();
        QFile(pastaMapas())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        QCOMPARE(pasta.entryList(QDir::Files), antes);
    }

    // The coordinate dialog: OK reads both texts; Cancel answers false; digits left blank read as
    // 0 degrees.
    void selectCoordinates_data() {
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("ok") << int(QDialog::Accepted) << "23:33:02(S)"
                            << "046:38:00(O)" << true << -(23 + 33 / 60.0 + 2 / 3600.0)
                            << -(46 + 38 / 60.0);
        QTest::newRow("north east") << int(QDialog::Accepted) << "05:00:36(N)"
                                    << "010:30:00(L)" << true << (5 + 36 / 3600.0) << 10.5;
        QTest::newRow("cancel") << int(QDialog::Rejected) << "23:33:02(S)"
                                << "046:38:00(O)" << false << 0.0 << 0.0;
        QTest::newRow("blank") << int(QDialog::Accepted) << ""
                               << "" << true << 0.0 << 0.0;
    }
    void selectCoordinates() {
        QFETCH(int, resultado);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, aceito);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QString titulo;
        modal_->expect([&](QDialog& d) {
            auto& f = static_cast<TfrmSelCoord&>(d);
            titulo = f.windowTitle();
            f.edLatitude->setText(latitude);
            f.edLongitude->setText(longitude);
            return resultado;
        });
        double la = 99, lo = 99;
        QCOMPARE(TfrmSelCoord::Execute(la, lo), aceito);
        QCOMPARE(titulo, QStringLiteral("Seleciona Coordenadas"));
        QVERIFY(std::abs(la - lat) < 1e-9);
        QVERIFY(std::abs(lo - lon) < 1e-9);
    }

    // The dialog's own buttons: "&OK" takes the typed coordinates, "Cancela" refuses them.
    void selectCoordinatesButtons_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("ok") << "&OK" << true;
        QTest::newRow("cancel") << "Cancela" << false;
    }
    void selectCoordinatesButtons() {
        QFETCH(QString, botao);
        QFETCH(bool, aceito);
        QStringList textos;
        modal_->expect([&](QDialog& d) {
            auto& f = static_cast<TfrmSelCoord&>(d);
            textos << f.btOK->text() << f.btCancela->text();
            f.edLatitude->setText(QStringLiteral("22:30:00(S)"));
            f.edLongitude->setText(QStringLiteral("049:30:00(O)"));
            (botao == f.btOK->text() ? f.btOK : f.btCancela)->click();
            return f.result();
        });
        double la = 99, lo = 99;
        QCOMPARE(TfrmSelCoord::Execute(la, lo), aceito);
        QCOMPARE(textos, (QStringList{"&OK", "Cancela"}));
        QCOMPARE(la, aceito ? -22.5 : 0.0);
        QCOMPARE(lo, aceito ? -49.5 : 0.0);
    }

    // The captions of the panel under the map.
    void panelCaptions() {
        auto w = criaJanela();
        QVERIFY(w);
        QCOMPARE((QStringList{w->cbRodovias->text(), w->cbCidades->text(), w->cbNomeCidades->text(),
                              w->btFechar->text()}),
                 (QStringList{"Rodovias", "Cidades", "Nome Cidades", "&Fechar"}));
        QStringList rotulos;
        for (QLabel* l : w->findChildren<QLabel*>())
            rotulos << l->text();
        QVERIFY2(rotulos.contains(QStringLiteral("Mapa da Cidade:")),
                 qPrintable(rotulos.join(u'|')));
    }

    // "Localiza Coordenada" centres the map on what the dialog answered.
    void locateCoordinate() {
        auto w = criaJanela();
        QVERIFY(w);
        mostra(*w, [&] {
            modal_->expect([](QDialog& d) {
                auto& f = static_cast<TfrmSelCoord&>(d);
                f.edLatitude->setText(QStringLiteral("22:30:00(S)"));
                f.edLongitude->setText(QStringLiteral("049:30:00(O)"));
                return int(QDialog::Accepted);
            });
            w->btLocalizaCoordenada->click();
            const TFloatRect a = w->gv->Display().Actual();
            QVERIFY(std::abs((a.Left + a.Right) / 2 + 49.5) < 1e-6);
            QVERIFY(std::abs((a.Top + a.Bottom) / 2 + 22.5) < 1e-6);
        });
    }

    // The demo installation's map: written once, with the attribute tables and the street grid
    // of the city CIDADEMAPAS names; the window opens over it on the first demo city, the
    // target register's way, and Campinas's streets open with their names.
    void demoMap() {
        QTemporaryDir dir;
        QString erro;
        QVERIFY2(kdv::demo::ensureDemoInstallation(dir.path(), dir.filePath("Korvid.INI"), &erro),
                 qPrintable(erro));
        const QString pasta = dir.filePath(kdv::demo::kPastaMapas);
        const QFileInfo grade(QDir(pasta).filePath(QStringLiteral("CAMPINAS.CGF")));
        const QDateTime gravado = grade.lastModified();
        QVERIFY(EscreveMapaDemo(pasta, &erro));
        QCOMPARE(QFileInfo(grade.filePath()).lastModified(), gravado);

        const QString banco =
            kdv::db::ConnectionData::embedded(dir.filePath(kdv::demo::kPastaDados),
                                              kdv::demo::kBancoDemo + QStringLiteral(".db"))
                .toString();
        for (const char* c : {"db", "AdoDbGeral"})
            kdv::db::Connection::named(QLatin1String(c)).setConnectionString(banco);
        kdv::Parametros().setValue(QStringLiteral("LocalMapa"), pasta);
        const QList<QVariantList> cidade =
            db_->rows(QStringLiteral("SELECT C.CDCID, C.VLLONG, C.VLLAT, M.MAPA FROM CIDADE C "
                                     "LEFT JOIN CIDADEMAPAS M ON M.CDCID = C.CDCID"));
        QVERIFY(!cidade.isEmpty());

        auto w = criaJanela();
        QVERIFY(w);
        QCOMPARE(w->tbAS->RecordCount(), w->cgfAS->GetObjectCount());
        QCOMPARE(w->tbRodovias->RecordCount(), w->cgfRodovias->GetObjectCount());
        QCOMPARE(w->tbASRodovias->RecordCount(), w->cgfASRodovias->GetObjectCount());
        mostra(
            *w,
            [&] {
                if (const QString png = qEnvironmentVariable("KDV_MAPA_PONTO_PNG"); !png.isEmpty())
                    w->grab().save(png);
                QVERIFY(w->cmCid->ContaPontos() + 1 == cidade.size());
                // Campinas's street map at the city.
                w->cbMapaCidade->setKeyValue(3509502);
                w->btMapaCidade->click();
                QCOMPARE(w->cgfMapaCidade->GetObjectCount(), 30);
                QCOMPARE(w->tbRuas->RecordCount(), 30);
                for (const QVariantList& c : cidade)
                    if (c[3].toString() == u"CAMPINAS") {
                        const TFloatRect a = w->gv->Display().Actual();
                        QVERIFY(std::abs((a.Left + a.Right) / 2 - c[1].toDouble()) < 1e-6);
                        QVERIFY(std::abs((a.Top + a.Bottom) / 2 - c[2].toDouble()) < 1e-6);
                    }
                if (const QString png = qEnvironmentVariable("KDV_MAPA_CIDADE_PNG"); !png.isEmpty())
                    w->grab().save(png);
            },
            cidade[0][1].toDouble(), cidade[0][2].toDouble());
    }
};

QTEST_MAIN(TestMapaPonto)
#include "tst_mapa_ponto.moc"
