// Copies of every shape, plain and as file objects: a clone says everything its original says,
// and stays as it was when the original moves.
#include <QtTest>

#include "carto/core/Bezier.h"
#include "carto/core/ByteStream.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/Ellipse.h"
#include "carto/core/IsoRect.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"
#include "carto/core/PolyLine.h"
#include "carto/core/PolyLineSet.h"
#include "carto/core/Polygon.h"
#include "carto/core/RegionSet.h"
#include "carto/core/ScalableSymbol.h"
#include "carto/core/Segment.h"
#include "carto/core/TextLine.h"
#include "carto/core/TextMeasure.h"
#include "support/FakeTextMeasurer.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

// Seventeen significant digits tell two different finite doubles apart, so a coordinate that is
// off in its last bit still shows when two descriptions are compared as text.
QString num(double v) {
    return QString::number(v, 'g', 17);
}

QString pt(const TPointD2& p) {
    return num(p.X()) + QLatin1Char(' ') + num(p.Y());
}

// Everything an object tells about itself; a step it refuses is named with its message.
QString describe(const TSpatialObjE2& o) {
    QStringList out{QString::fromLatin1(o.ClassName())};
    // The text is built completely before it reaches the list, so a step that throws halfway
    // leaves a single refusal line and no half-written one. A refusal is part of the description:
    // a clone that refuses something else, or with another message, compares as different.
    const auto step = [&](const char* name, const std::function<QString()>& f) {
        try {
            out << QLatin1String(name) + QLatin1Char(' ') + f();
        } catch (const std::exception& e) {
            out << QLatin1String(name) + QStringLiteral(" refused: ") + QString::fromUtf8(e.what());
        }
    };
    step("vertices", [&] {
        ByteStream s;
        o.SaveVertices(s);
        // Hex of the raw bytes, so the comparison covers the whole stream and not just the values
        // a reader would take from it.
        return QString::fromLatin1(s.data().toHex());
    });
    step("header", [&] {
        TSpatialObjInfo i;
        ByteStream s;
        o.GetObjInfo(i, &s);
        return QString::fromLatin1(i.encode().toHex() + ' ' + s.data().toHex());
    });
    step("extents", [&] {
        TIsoRectRgnD2 r;
        o.GetExtents(r);
        const TFloatRect f = r.AsFloatRect();
        return QStringList{num(f.Left), num(f.Top), num(f.Right), num(f.Bottom)}.join(' ');
    });
    step("centroid", [&] {
        TPointD2 c;
        o.GetCentroid(c);
        return pt(c);
    });
    // The casts add state that the common steps above need not show. They are separate ifs and not
    // a chain, so an object that matches several types gets a line for each.
    if (const auto* r = dynamic_cast<const TRayD2*>(&o))
        out << QStringLiteral("ray ") + pt(r->Origin()) + QLatin1Char(' ') +
                   num(r->Direction().X()) + QLatin1Char(' ') + num(r->Direction().Y());
    if (const auto* t = dynamic_cast<const TTextlineD2*>(&o)) {
        const TTextRec r = t->ToRec();
        out << QStringLiteral("text ") + QString::fromLatin1(r.encode().toHex());
    }
    if (const auto* s = dynamic_cast<const TScalableSymbolD2*>(&o))
        out << QStringLiteral("symbol ") + pt(s->GetPosition()) + QLatin1Char(' ') +
                   pt(s->GetHotSpot()) + QLatin1Char(' ') + num(s->GetWidth()) + QLatin1Char(' ') +
                   num(s->GetHeight()) + QLatin1Char(' ') + num(s->GetAngle());
    if (const auto* c = dynamic_cast<const TScalableCharD2*>(&o))
        out << QStringLiteral("char ") + QLatin1Char(c->Char()) + QLatin1Char(' ') + c->FontName() +
                   QLatin1Char(' ') + QString::number(c->FontStyle());
    return out.join(QLatin1Char('\n'));
}

using Points = std::vector<TFloatPoint>;

// Builds a fresh object on each call, or returns null for an unknown name. The data slot below
// dereferences the result at once, so a name added to its list needs a branch here, spelled the
// same way.
std::unique_ptr<TSpatialObjE2> make(const QString& kind) {
    if (kind == QLatin1String("point"))
        return std::make_unique<TPointD2>(1.5, -2.25);
    if (kind == QLatin1String("ray")) {
        auto r = std::make_unique<TRayD2>();
        r->Origin().SetXY(2, -3);
        r->Direction().SetXY(0.6, -0.8);
        return r;
    }
    if (kind == QLatin1String("segment"))
        return std::make_unique<TLineSegD2>(TFloatPoint{1, 2}, TFloatPoint{-3, 4.5});
    // The two X bounds come first, then the two Y bounds: X runs from -1 to 3 and Y from 2 to 5.
    if (kind == QLatin1String("rectangle"))
        return std::make_unique<TIsoRectRgnD2>(-1, 3, 2, 5);
    if (kind == QLatin1String("polyline"))
        return std::make_unique<TPolyLineD2>(Points{{0, 0}, {1, 2}, {3, -1}, {4, 4}});
    if (kind == QLatin1String("polyline set")) {
        auto s = std::make_unique<TPolyLineSetD2>();
        s->AddLine(TPolyLineD2(Points{{0, 0}, {1, 2}}));
        s->AddLine(TPolyLineD2(Points{{5, 5}, {6, 7}, {8, 5}}));
        return s;
    }
    if (kind == QLatin1String("polygon"))
        return std::make_unique<TSimplePolygonD2>(Points{{0, 0}, {4, 0}, {5, 3}, {0, 2}, {0, 0}});
    if (kind == QLatin1String("region set")) {
        auto g = std::make_unique<TSimplePolyRgnSetD2>();
        g->Outline().AddPolygon(TPolyLineD2(Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}));
        g->Outline().AddPolygon(TPolyLineD2(Points{{6, 1}, {9, 1}, {7, 3}, {6, 1}}));
        return g;
    }
    if (kind == QLatin1String("circle"))
        return std::make_unique<TCircleRgnD2>(TPointD2(2, 3), 1.5);
    if (kind == QLatin1String("ellipse"))
        return std::make_unique<TIsoEllipseRgnD2>(TFloatPoint{1, 2}, 4, 2.5);
    if (kind == QLatin1String("Bezier curve"))
        return std::make_unique<TBezierCurveD2>(TFloatPoint{0, 0}, TFloatPoint{1, 3},
                                                TFloatPoint{4, 5}, TFloatPoint{6, -1});
    // Seven points make two cubic pieces that share the point (6, -1), so the copy has to carry a
    // joint as well as the ends.
    if (kind == QLatin1String("Bezier chain"))
        return std::make_unique<TPolyBezierCurveD2>(
            Points{{0, 0}, {1, 3}, {4, 5}, {6, -1}, {7, 2}, {9, 4}, {10, 0}});
    if (kind == QLatin1String("scalable character")) {
        auto c = std::make_unique<TScalableCharD2>();
        c->SetChar('Q');
        c->SetFontName(QStringLiteral("Courier New"));
        c->SetFontStyle(fsBold);
        c->SetHeight(2.5);
        c->SetAngle(30);
        c->Position().SetXY(4, 5);
        c->HotSpot().SetXY(0.2, 0.9);
        return c;
    }
    if (kind == QLatin1String("text line")) {
        auto t = std::make_unique<TTextlineD2>();
        TTextRec r;
        r.Text = QStringLiteral("Rua Augusta");
        r.X = 3;
        r.Y = 4;
        r.Width = 12;
        r.Height = 1.5;
        r.Angle = 15;
        r.FontName = QStringLiteral("Courier New");
        r.FixedSize = 9;
        r.FontStyle = fsItalic;
        t->LoadFromRec(r);
        return t;
    }
    return nullptr;
}

}  // namespace

class TestCopies : public QObject {
    Q_OBJECT
    FakeTextMeasurer m_measurer;

private slots:
    // The shared pointer refers to a member of this test object. It is set before the first row is
    // built, and cleanupTestCase clears it so that it does not outlive the object.
    void initTestCase() { SetSharedTextMeasurer(&m_measurer); }
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    void clonesAreWholeAndIndependent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fileKind");  // -1: the plain object
        for (const char* k : {"point", "ray", "segment", "rectangle", "polyline", "polyline set",
                              "polygon", "region set", "circle", "ellipse", "Bezier curve",
                              "Bezier chain", "scalable character", "text line"})
            for (int fileKind : {-1, 0, 1}) {
                // Only the families a class has.
                if (fileKind >= 0) {
                    // Finds out by trying: the object made here is thrown away, and an exception
                    // means that this class gets no row for this number. A null result does not
                    // count as a refusal; the row is added and then fails on the QVERIFY in the
                    // test.
                    try {
                        make(QString::fromLatin1(k))->CreateFileObject(fileKind);
                    } catch (const std::exception&) {
                        continue;
                    }
                }
                QTest::addRow("%s, %d", k, fileKind) << QString::fromLatin1(k) << fileKind;
            }
    }
    void clonesAreWholeAndIndependent() {
        QFETCH(QString, kind);
        QFETCH(int, fileKind);
        std::unique_ptr<TSpatialObjE2> original = make(kind);
        QVERIFY(original);
        if (fileKind >= 0) {
            // The plain object is destroyed by this assignment, once the file object has been made
            // from it. From here on the file object has to stand on its own.
            original = original->CreateFileObject(fileKind);
            QVERIFY(original);
            // A style block whose every field differs from the defaults.
            TObjStyle style{0x123456, 7, 3, 2, 0x654321, 5};
            // A class that refuses a style is still tested, with the style it already has. The
            // style is set before the first description, so that a clone which falls back to
            // defaults can be noticed.
            try {
                original->SetStyle(style);
            } catch (const std::exception&) {
            }
        }
        // Taken before cloning and used twice: the copy must match it now, and again after the
        // original has moved.
        const QString before = describe(*original);
        std::unique_ptr<TSpatialObjE2> copy;
        try {
            copy = original->Clone();
        } catch (const std::exception& e) {
            // The plain region set and character keep the base class's refusal.
            QVERIFY(kind == QLatin1String("region set") ||
                    kind == QLatin1String("scalable character"));
            // The message is compared too, so that some other exception thrown while cloning does
            // not pass for the expected refusal.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Method not implemented"));
            return;
        }
        QCOMPARE(describe(*copy), before);

        try {
            // A shape that cannot be moved ends its test here; by then its clone has already been
            // compared with it.
            original->Translate(TVectorD2(3, -2));
        } catch (const std::exception&) {
            return;
        }
        // The original must really have changed. If Translate did nothing, the last comparison
        // would pass even for a copy that shares its data with the original.
        QVERIFY(describe(*original) != before);
        QCOMPARE(describe(*copy), before);
    }
};

// No application object is created, so code reached from these tests cannot count on Qt's font
// system; the fake measurer is installed as the shared one instead.
QTEST_APPLESS_MAIN(TestCopies)
#include "tst_copies.moc"
