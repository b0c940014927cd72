// The map tables' objects: hand-built records of every type and subtype through the factory and
// back, their style blocks, damaged records, and their drawing on a recording canvas.

#include <QtTest>
#include <cmath>

#include "carto/core/ByteStream.h"
#include "carto/core/CgfFormat.h"
#include "carto/core/CgfObjects.h"
#include "carto/core/DrawHelpers.h"
#include "carto/core/Errors.h"
#include "carto/core/MinfObjects.h"
#include "carto/core/TextMeasure.h"
#include "carto/core/Transform.h"
#include "tests/carto/support/CgfFixtures.h"
#include "tests/carto/support/FakeTextMeasurer.h"
#include "tests/carto/support/RecordingCanvas.h"
#include "tests/carto/support/TestBitmaps.h"
#include "tests/carto/support/TestValues.h"

using namespace kdv::carto;
using namespace kdv::carto::test;

namespace {

// One stored object taken apart: the decoded header and the extended data that follows it. Tests
// alter either half before passing the entry to read(). DataSize is checked against Data just
// once, in entry(), so a test may lengthen or cut Data afterwards and the header still tells the
// old size.
struct Entry {
    CgfRecord Record;
    QByteArray Data;
};

// Splits a hex fixture at byte 81, where the record header ends and the extended data begins. The
// size check catches a badly typed fixture here, with a plain message, before it can show up as a
// puzzling read error or a false pass in a test about damaged data.
Entry entry(const QString& fixture) {
    const QByteArray bytes = hexFixture(QStringLiteral("objects/") + fixture);
    Entry e{CgfRecord::decode(bytes), bytes.mid(81)};
    if (e.Data.size() != e.Record.DataSize)
        throw std::runtime_error("fixture size differs from its DataSize");
    return e;
}

// Builds the object through the same factory call for each type, from the header fields and a
// stream over Data alone. The stream ends where Data ends, whatever DataSize says, and this is
// what the cut and lengthened records rely on. Errors of the factory pass through to the caller.
std::unique_ptr<TSpatialObjE2> read(const Entry& e) {
    ByteStream in(e.Data);
    return TSpatialObjE2_CGF::CreateFromObjInfo(e.Record.info(), in);
}

// Reads an intact fixture and hands it out as the class the test expects. The cast is tried while
// obj still owns the object, so a wrong class throws and the object is freed; release() comes
// after the check, and from there the typed pointer has one owner again.
template <class T>
std::unique_ptr<T> readAs(const QString& fixture) {
    auto obj = read(entry(fixture));
    auto* typed = dynamic_cast<T*>(obj.get());
    if (!typed)
        throw std::runtime_error("wrong class");
    obj.release();
    return std::unique_ptr<T>(typed);
}

// The header an object writes, starting from the stored one (fields it does not own stay).
TSpatialObjInfo written(const TSpatialObjE2& obj, const TSpatialObjInfo& from,
                        ByteStream* out = nullptr) {
    // Starting from a copy matters: GetObjInfo overwrites the fields the object owns and leaves
    // the others, so a test can tell the two apart by what it puts into the starting header. With
    // a null stream just the header is filled in; with a stream the extended data is written to it
    // too.
    TSpatialObjInfo info = from;
    obj.GetObjInfo(info, out);
    return info;
}

// A table with picture 100 (4 x 3, hot spot (1, 2)) and picture 101 deleted.
class FakePictures : public CustomPointSource {
public:
    void GetCustomPoint(int id, TCustomPnt& point) const override {
        if (id < 100 || id > 101)
            throw ERangeError("pntID out of range");
        point = id == 100 ? TCustomPnt{"Casa", 1, 2, CanvasBitmap{WhiteBmp(4, 3).Bytes}}
                          : TCustomPnt{"Deleted point", 0, 0, {}};
    }
};

// 10 pixels a map unit, Y up: world (0, 10) at device (0, 0).
const TWDTransform kTenPerUnit({0, 10, 20, -10}, {0, 0, 200, 200});

}  // namespace

// Qt Test calls each private slot in turn; a slot with a partner named _data is called once for
// each row of it. Most tests take one of two paths. Either a fixture is read through the factory
// and then compared, changed, written back or drawn, or a fresh object is filled in by hand and
// drawn. Drawing goes to a RecordingCanvas, which keeps the calls with their pen, brush, font and
// points, so results are exact numbers and not images.
class TestFileObjects : public QObject {
    Q_OBJECT
    FakeTextMeasurer m_measurer;

private slots:
    // Text widths come from the fake measurer, so that positions worked out from them do not
    // depend on installed fonts. The shared pointer is set to a member of this object and is set
    // back to null before that member goes away.
    void initTestCase() { SetSharedTextMeasurer(&m_measurer); }
    void cleanupTestCase() { SetSharedTextMeasurer(nullptr); }

    // Each record comes out as its class and goes back byte for byte; the older subtypes go
    // back in the current form with their new bytes.
    void recordsRoundTrip_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("subTypeWritten");
        QTest::addColumn<QByteArray>("added");
        // Each row gives the subtype expected after writing and the bytes, in hex, that writing
        // should append to the stored data. Rows without the last argument expect the data back
        // unchanged.
        const auto row = [](const char* f, const char* c, int sub, const char* added = "") {
            QTest::newRow(f) << QString(f) << QString(c) << sub << QByteArray::fromHex(added);
        };
        row("region_0_0.hex", "TSimplePolyRgnSetD2_CGF", 0);
        // Outline pen of width 0: colour black, style solid, mode copy.
        row("polyline_1_0.hex", "TPolyLineSetD2_CGF", 1, "00000000 00 04 00000000");
        row("polyline_1_1.hex", "TPolyLineSetD2_CGF", 1);
        row("text_2_0.hex", "TTextlineD2_CGF", 1, "00");
        row("text_2_1.hex", "TTextlineD2_CGF", 1);
        row("point_3_0.hex", "TPointD2_CGF", 0);
        row("char_3_1.hex", "TPointD2_CGF_Char", 1);
        // Effect 0, left, bottom.
        row("label_3_2.hex", "TPointD2_CGF_Label", 3, "00 00 02");
        row("label_3_3.hex", "TPointD2_CGF_Label", 3);
        row("ellipse_4_0.hex", "TIsoEllipseRgnD2_CGF", 0);
        row("pie_4_1.hex", "TPieD2_CGF", 1);
        row("bezier_5_0.hex", "TPolyBezierCurveD2_CGF", 0);
        row("symbol_6_0.hex", "TScalableSymbolD2_CGF", 0);
        row("char_6_1.hex", "TScalableCharD2_CGF", 1);
    }
    void recordsRoundTrip() {
        QFETCH(QString, fixture);
        QFETCH(QString, className);
        QFETCH(int, subTypeWritten);
        QFETCH(QByteArray, added);
        const Entry e = entry(fixture);
        const auto obj = read(e);
        QCOMPARE(QString(obj->ClassName()), className);

        ByteStream out;
        // The header is built from three sources: fields the object does not own come from the
        // stored record, the rest from GetObjInfo, and DataSize from what was really written. The
        // whole entry is then compared, so a wrong header field fails the test just as a wrong
        // data byte does.
        CgfRecord back = e.Record;
        back.setInfo(written(*obj, e.Record.info(), &out));
        back.DataSize = std::int32_t(out.size());

        CgfRecord expected = e.Record;
        expected.SubType = std::int16_t(subTypeWritten);
        expected.DataSize += std::int32_t(added.size());
        QCOMPARE(encodeEntry(back, out.data()).toHex(' '),
                 encodeEntry(expected, e.Data + added).toHex(' '));
        // A copy writes the same.
        ByteStream copied;
        // File type 0 on an object that already belongs to that family gives a copy of the same
        // class. The header of the copy is taken with a stream and that of the source without one,
        // which also shows that the header does not depend on whether data is written.
        const auto copy = obj->CreateFileObject(0);
        QCOMPARE(QString(copy->ClassName()), className);
        QCOMPARE(written(*copy, e.Record.info(), &copied), written(*obj, e.Record.info()));
        QCOMPARE(copied.data(), out.data());
    }

    // The values of the records, as their comments give them.
    void recordValues() {
        const auto poly = readAs<TSimplePolyRgnSetD2_CGF>("region_0_0.hex");
        QCOMPARE(poly->Outline().Count(), 2);
        // Distinct vertices are counted, so a repeated closing vertex does not add to the four.
        QCOMPARE(poly->Outline().Ring(1).DistinctVertices().size(), std::size_t(4));
        QCOMPARE(poly->Pen, (CanvasPen{0x0000FF, 2, psDash, pmCopy}));
        QCOMPARE(poly->Brush, (CanvasBrush{0x00FF00, bsSolid}));

        const auto lines = readAs<TPolyLineSetD2_CGF>("polyline_1_1.hex");
        QCOMPARE(lines->Count(), 2);
        QCOMPARE(lines->Pen, (CanvasPen{0x0080FF, 3, psSolid, pmCopy}));
        QCOMPARE(lines->OutlinePen, (CanvasPen{0, 2, psDot, pmCopy}));
        // Width 0 stands for no outline. The older subtype carries no such pen, so reading it has
        // to give this value; polylineCasing shows that just one stroke is then drawn.
        QCOMPARE(readAs<TPolyLineSetD2_CGF>("polyline_1_0.hex")->OutlinePen.Width, 0);

        const auto text = readAs<TTextlineD2_CGF>("text_2_1.hex");
        QCOMPARE(text->Text(), QString::fromUtf8("Rua Ação"));
        QCOMPARE(text->Angle(), 30.0);
        QCOMPARE(text->FontStyle(), std::uint8_t(3));
        QCOMPARE(text->TextColor, 0xFF0000);
        QCOMPARE(text->Brush, (CanvasBrush{0x00FFFF, bsSolid}));
        QCOMPARE(text->Effect, std::uint8_t(efHalo));
        QCOMPARE(readAs<TTextlineD2_CGF>("text_2_0.hex")->Effect, std::uint8_t(0));

        const auto point = readAs<TPointD2_CGF>("point_3_0.hex");
        QCOMPARE(point->Pos(), P(7, 3));
        QCOMPARE(point->SymbolNumber, std::int16_t(3));
        QCOMPARE(point->SymbolSize, std::int16_t(10));
        QCOMPARE(point->Brush, (CanvasBrush{0xFFFF00, bsClear}));

        const auto ch = readAs<TPointD2_CGF_Char>("char_3_1.hex");
        QCOMPARE(ch->Char, 'W');
        QCOMPARE(ch->FontName, QString("Verdana"));
        QCOMPARE(ch->FontSize, std::int16_t(14));
        QCOMPARE(ch->FontStyle, std::uint8_t(fsBold));
        QCOMPARE(ch->Angle, 45.0f);
        QCOMPARE(ch->AnchorX, 0.25);
        QCOMPARE(ch->AnchorY, 0.75);
        QCOMPARE(ch->FontColor, 0xFF00FF);

        const auto old = readAs<TPointD2_CGF_Label>("label_3_2.hex");
        const auto label = readAs<TPointD2_CGF_Label>("label_3_3.hex");
        // Both label subtypes hold the same common fields and must read alike. What differs is
        // checked below: the older one has no effect or alignment bytes and gets 0, 0, 2, the same
        // three bytes that recordsRoundTrip expects to be appended to it.
        for (const auto* l : {old.get(), label.get()}) {
            QCOMPARE(l->Text, QString("Posto Fiscal"));
            QCOMPARE(l->FontName, QString("Arial"));
            QCOMPARE(l->FontSize, std::int16_t(9));
            QCOMPARE(l->Angle, 15.0f);
            QCOMPARE(l->FontColor, 0x0000FF);
            QCOMPARE(l->Brush, (CanvasBrush{0xFFFFFF, bsSolid}));
        }
        QCOMPARE((std::array{old->Effect, old->HorzAlign, old->VertAlign}),
                 (std::array<std::uint8_t, 3>{0, 0, 2}));
        QCOMPARE((std::array{label->Effect, label->HorzAlign, label->VertAlign}),
                 (std::array<std::uint8_t, 3>{efShadow, 1, 1}));

        const auto ellipse = readAs<TIsoEllipseRgnD2_CGF>("ellipse_4_0.hex");
        QCOMPARE(ellipse->Centre().Pos(), P(20, 10));
        QCOMPARE(ellipse->Width(), 8.0);
        QCOMPARE(ellipse->Height(), 4.0);
        QCOMPARE(ellipse->Brush, (CanvasBrush{0x008080, bsCross}));

        const auto pie = readAs<TPieD2_CGF>("pie_4_1.hex");
        QCOMPARE(pie->StartAngle, 90.0f);
        QCOMPARE(pie->Direction, std::uint8_t(0));
        // Each sector is a value, a colour and a brush style. The sector with value 0 is kept on
        // reading, as it must be for the record to go back unchanged; it is left out at drawing
        // time, as pieSectors shows.
        QCOMPARE(pie->Sectors,
                 (std::vector<TPieSector>{
                     {1, 0x0000FF, bsSolid}, {2, 0x00FF00, bsHorizontal}, {0, 0xFF0000, bsSolid}}));

        const auto bezier = readAs<TPolyBezierCurveD2_CGF>("bezier_5_0.hex");
        QCOMPARE(bezier->Count(), 4);
        QCOMPARE(bezier->Pen, (CanvasPen{0x008000, 2, psSolid, pmCopy}));

        const auto symbol = readAs<TScalableSymbolD2_CGF>("symbol_6_0.hex");
        QCOMPARE(symbol->Position().Pos(), P(50, 60));
        QCOMPARE(symbol->SymbolNumber, std::int16_t(5));
        QCOMPARE(symbol->GetHeight(), 2.0);
        QCOMPARE(symbol->Brush, (CanvasBrush{0x808080, bsSolid}));

        const auto sc = readAs<TScalableCharD2_CGF>("char_6_1.hex");
        QCOMPARE(sc->Char(), 'K');
        QCOMPARE(sc->HotSpot().Pos(), P(0.5, 1));
        QCOMPARE(sc->GetHeight(), 3.0);
        QCOMPARE(sc->GetAngle(), 90.0);
        QCOMPARE(sc->Color, 0x808000);
    }

    // Where each class keeps its colours: SetColor lands in the field the style block carries
    // it in, and SetStyle takes it back from there.
    void colours_data() {
        // The pie has no row here because its SetColor goes to the sectors, which are not part of
        // the style block; pieColourAndStyles covers it.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("field");      // the style field SetColor reaches
        QTest::addColumn<QString>("takenFrom");  // the field SetStyle takes the colour from
        QTest::newRow("polygon set") << "region_0_0.hex"
                                     << "BrushColor"
                                     << "BrushColor";
        QTest::newRow("polyline set") << "polyline_1_1.hex"
                                      << "PenColor"
                                      << "PenColor";
        QTest::newRow("text line") << "text_2_1.hex"
                                   << "PenColor"
                                   << "PenColor";
        QTest::newRow("symbol point") << "point_3_0.hex"
                                      << "BrushColor"
                                      << "BrushColor";
        // Characters are the uneven case: their colour is written to BrushColor but taken from
        // PenColor. A block written by a character and given back to it therefore does not restore
        // the colour, because its PenColor is the plain black one.
        QTest::newRow("character point") << "char_3_1.hex"
                                         << "BrushColor"
                                         << "PenColor";
        QTest::newRow("label") << "label_3_3.hex"
                               << "PenColor"
                               << "PenColor";
        QTest::newRow("ellipse") << "ellipse_4_0.hex"
                                 << "BrushColor"
                                 << "BrushColor";
        QTest::newRow("Bezier curve") << "bezier_5_0.hex"
                                      << "PenColor"
                                      << "PenColor";
        QTest::newRow("scalable symbol") << "symbol_6_0.hex"
                                         << "BrushColor"
                                         << "BrushColor";
        QTest::newRow("scalable character") << "char_6_1.hex"
                                            << "BrushColor"
                                            << "PenColor";
    }
    void colours() {
        QFETCH(QString, fixture);
        QFETCH(QString, field);
        QFETCH(QString, takenFrom);
        const Entry e = entry(fixture);
        const auto obj = read(e);
        obj->SetColor(0x123456);
        const TObjStyle s = written(*obj, e.Record.info()).Style;
        QCOMPARE(field == "PenColor" ? s.PenColor : s.BrushColor, 0x123456);
        // The new colour may appear in one field only. An object that put it in both would satisfy
        // the line above and still spoil the other half of the style.
        QVERIFY((field == "PenColor" ? s.BrushColor : s.PenColor) != 0x123456);

        // The second block differs from the first in a single field. For a character, BrushColor
        // still holds 0x123456 while PenColor becomes 0x654321, so reading the wrong field would
        // give back the old colour and fail the last comparison.
        TObjStyle other = s;
        (takenFrom == "PenColor" ? other.PenColor : other.BrushColor) = 0x654321;
        obj->SetStyle(other);
        const TObjStyle again = written(*obj, e.Record.info()).Style;
        QCOMPARE(field == "PenColor" ? again.PenColor : again.BrushColor, 0x654321);
    }

    // A whole style block given to SetStyle and written back: what each kind takes and what it
    // writes in its own places, every field distinct.
    void styleBlockTakenAndWritten_data() {
        // The kind names the rule by which the expected block is put together in the test below.
        // Classes that treat a style block alike share a kind, so a class that changes its
        // behaviour needs another kind, not a different fixture.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("kind");
        QTest::newRow("polygon set") << "region_0_0.hex"
                                     << "pen and brush";
        QTest::newRow("ellipse") << "ellipse_4_0.hex"
                                 << "pen and brush";
        QTest::newRow("pie") << "pie_4_1.hex"
                             << "pen and brush";
        QTest::newRow("polyline set") << "polyline_1_1.hex"
                                      << "pen";
        QTest::newRow("Bezier curve") << "bezier_5_0.hex"
                                      << "pen";
        QTest::newRow("text line") << "text_2_1.hex"
                                   << "text";
        QTest::newRow("symbol point") << "point_3_0.hex"
                                      << "symbol";
        QTest::newRow("scalable symbol") << "symbol_6_0.hex"
                                         << "symbol";
        QTest::newRow("character point") << "char_3_1.hex"
                                         << "character";
        QTest::newRow("scalable character") << "char_6_1.hex"
                                            << "character";
        QTest::newRow("label") << "label_3_3.hex"
                               << "label";
    }
    void styleBlockTakenAndWritten() {
        QFETCH(QString, fixture);
        QFETCH(QString, kind);
        const Entry e = entry(fixture);
        const auto obj = read(e);
        // Two blocks that differ in each field: this one goes to SetStyle, the other is in the
        // header before writing. Any field of the result can then be traced to its source: the
        // given block, the old header, or the plain pen. The members stand in the order pen
        // colour, mode, width, style, brush colour, brush style, whereas CanvasPen has colour,
        // width, style, mode.
        const TObjStyle given{TColor(0x0A0B0C), pmXor, 3, psDash, TColor(0x0D0E0F), bsCross};
        obj->SetStyle(given);
        TSpatialObjInfo before = e.Record.info();
        before.Style = TObjStyle{TColor(0x111111), pmNot, 5, psDot, TColor(0x222222), bsVertical};
        const TObjStyle s = written(*obj, before).Style;
        // Points and characters write a black pen of width 1, solid, copy.
        const TObjStyle plainPen{0, pmCopy, 1, psSolid, 0, bsSolid};
        TObjStyle expected;
        // Whole sets of fields move together. A polyline writes its pen and leaves the old brush
        // in the header; a symbol writes its brush and overwrites the pen with the plain one. A
        // character keeps just the given PenColor, written as BrushColor, and its brush style
        // comes out solid although the given one was bsCross.
        if (kind == QLatin1String("pen and brush"))
            expected = given;
        else if (kind == QLatin1String("pen"))  // the brush fields left as they were
            expected = {given.PenColor, given.PenMode,           given.PenWidth,
                        given.PenStyle, before.Style.BrushColor, before.Style.BrushStyle};
        else if (kind == QLatin1String("text"))  // the text colour and the brush
            expected = {given.PenColor,        before.Style.PenMode, before.Style.PenWidth,
                        before.Style.PenStyle, given.BrushColor,     given.BrushStyle};
        else if (kind == QLatin1String("symbol"))  // the brush
            expected = {plainPen.PenColor, plainPen.PenMode, plainPen.PenWidth,
                        plainPen.PenStyle, given.BrushColor, given.BrushStyle};
        else if (kind == QLatin1String("character"))  // the colour, from PenColor
            expected = {plainPen.PenColor, plainPen.PenMode, plainPen.PenWidth,
                        plainPen.PenStyle, given.PenColor,   bsSolid};
        else  // label: the font colour from PenColor, and the brush
            expected = {given.PenColor,    plainPen.PenMode, plainPen.PenWidth,
                        plainPen.PenStyle, given.BrushColor, given.BrushStyle};
        // The fields are compared as a list of integers, so that a failure names the index of the
        // field that differs, 0 for the pen colour up to 5 for the brush style.
        QCOMPARE((QList<int>{int(s.PenColor), s.PenMode, s.PenWidth, s.PenStyle, int(s.BrushColor),
                             s.BrushStyle}),
                 (QList<int>{int(expected.PenColor), expected.PenMode, expected.PenWidth,
                             expected.PenStyle, int(expected.BrushColor), expected.BrushStyle}));
    }

    void pieColourAndStyles() {
        const Entry e = entry("pie_4_1.hex");
        const auto pie = readAs<TPieD2_CGF>("pie_4_1.hex");
        pie->SetColor(0x123456);
        for (const TPieSector& s : pie->Sectors)
            QCOMPARE(s.Color, 0x123456);
        // Recolouring a pie changes its sectors and not the brush of the whole disc, so the style
        // block still carries white.
        QCOMPARE(written(*pie, e.Record.info()).Style.BrushColor, 0xFFFFFF);

        // Objects without a pen of their own write a plain black one.
        const Entry p = entry("label_3_3.hex");
        const auto label = read(p);
        TSpatialObjInfo info = p.Record.info();
        // The header starts with a pen unlike the expected one (mode xor, width 9, dotted), so
        // these values would show if the object left them alone. The label puts its font colour in
        // PenColor and resets the other pen fields; the symbol resets all four.
        info.Style = TObjStyle{0x111111, pmXor, 9, psDot, 0, bsSolid};
        label->GetObjInfo(info, nullptr);
        QCOMPARE(info.Style, (TObjStyle{0x0000FF, pmCopy, 1, psSolid, 0xFFFFFF, bsSolid}));
        const auto symbol = read(entry("symbol_6_0.hex"));
        info.Style = TObjStyle{0x111111, pmXor, 9, psDot, 0, bsSolid};
        symbol->GetObjInfo(info, nullptr);
        QCOMPARE(info.Style, (TObjStyle{0, pmCopy, 1, psSolid, 0x808080, bsSolid}));
    }

    // A record rewritten shorter in place keeps its larger DataSize: the outline pen is the one
    // right after the last vertex, not the stale bytes at the end.
    void outlinePenAfterLastVertex() {
        Entry e = entry("polyline_1_1.hex");
        // The sixteen extra bytes are more than the ten of an outline pen. A reader that looked
        // for the pen by counting back from the end would find nothing but 0x77 bytes, while one
        // that goes on from the last vertex finds the stored dotted pen of width 2.
        e.Data += QByteArray(16, '\x77');
        const auto lines = read(e);
        QCOMPARE(static_cast<TPolyLineSetD2_CGF&>(*lines).OutlinePen,
                 (CanvasPen{0, 2, psDot, pmCopy}));
    }

    void invalidTypes_data() {
        // Two different refusals are told apart: a known type with a subtype it does not have, and
        // a type that is not known at all. The subtype is signed, hence -1, and 255 is the largest
        // value the type byte can hold.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subType");
        QTest::addColumn<QString>("error");
        QTest::newRow("point 4") << 3 << 4 << "Invalid obj_info.SubType field";
        QTest::newRow("point -1") << 3 << -1 << "Invalid obj_info.SubType field";
        QTest::newRow("ellipse 2") << 4 << 2 << "Invalid obj_info.SubType field";
        QTest::newRow("scalable 2") << 6 << 2 << "Invalid obj_info.SubType field";
        QTest::newRow("type 7") << 7 << 0 << "Invalid obj_info.ObjectType field";
        QTest::newRow("type 255") << 255 << 0 << "Invalid obj_info.ObjectType field";
    }
    void invalidTypes() {
        QFETCH(int, type);
        QFETCH(int, subType);
        QFETCH(QString, error);
        TSpatialObjInfo info;
        info.ObjectType = std::uint8_t(type);
        info.SubType = std::int16_t(subType);
        // The stream is given 64 bytes to read so that an empty stream is not the reason for the
        // refusal; the exact message is compared as well.
        ByteStream data(QByteArray(64, '\0'));
        QCOMPARE(errorText([&] { TSpatialObjE2_CGF::CreateFromObjInfo(info, data); }), error);
    }

    // Every record cut short fails with the engine's data error (the ellipse reads nothing
    // but its header).
    void truncatedRecords() {
        // Records of the newer subtypes have the sharpest cases. With its last byte cut off,
        // text_2_1 is as long as a complete subtype 0 body, yet it has to be refused because
        // SubType still says 1. The same holds for polyline_1_1 without its last ten bytes.
        for (const char* f : {"region_0_0.hex", "polyline_1_1.hex", "text_2_1.hex", "point_3_0.hex",
                              "char_3_1.hex", "label_3_2.hex", "label_3_3.hex", "pie_4_1.hex",
                              "bezier_5_0.hex", "symbol_6_0.hex", "char_6_1.hex"}) {
            const Entry whole = entry(f);
            // Each length from zero up to one byte short is tried. The header keeps its full
            // DataSize, so the failure has to come from the stream running out. An exception of
            // another type is not caught here and fails the test by itself.
            for (qsizetype n = 0; n < whole.Data.size(); ++n) {
                Entry cut = whole;
                cut.Data.truncate(n);
                bool refused = false;
                try {
                    read(cut);
                } catch (const ceDataFormatError&) {
                    refused = true;
                }
                QVERIFY2(refused, qPrintable(QString("%1 cut to %2").arg(f).arg(n)));
            }
        }
    }

    void damagedRecords_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("offset");  // in the extended data record
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString shortRead = "Stream read error";
        const QString badNumber = "Invalid number in extended data record";
        // Multi-byte values are stored low byte first. The NaN has eight bytes and the infinity
        // four, so each fits just one width of field: the character's angle at offset 3 takes the
        // short one, its anchor at offset 8 the long one.
        const QByteArray nan = QByteArray::fromHex("000000000000f87f");
        const QByteArray inf = QByteArray::fromHex("0000807f");
        QTest::newRow("font name longer than the record")
            << "char_3_1.hex" << 24 << QByteArray::fromHex("ffffff7f") << shortRead;
        // The bytes are -2 as a signed 32-bit length. It has to end in the ordinary read error, as
        // a length that is too large does.
        QTest::newRow("negative name length")
            << "label_3_3.hex" << 7 << QByteArray::fromHex("feffffff") << shortRead;
        // One more than the real length: "Posto Fiscal" has 12 letters and the count becomes 13.
        // Offset 16 is the name length at 7, plus its four bytes, plus the five letters of
        // "Arial". The older label is used because its text ends the record; in the newer one a
        // thirteenth byte would be found in the effect and alignment bytes that follow.
        QTest::newRow("label text past the end")
            << "label_3_2.hex" << 16 << QByteArray::fromHex("0d000000") << shortRead;
        QTest::newRow("huge polygon count")
            << "region_0_0.hex" << 0 << QByteArray::fromHex("ffffff7f") << shortRead;
        // Read low byte first this is 0x10000000, or 268435456 vertices, far more than the record
        // can hold. The expected result is the read error that any short record gives.
        QTest::newRow("huge vertex count")
            << "polyline_1_0.hex" << 4 << QByteArray::fromHex("00000010") << shortRead;
        QTest::newRow("huge sector count")
            << "pie_4_1.hex" << 37 << QByteArray::fromHex("00000001") << shortRead;
        QTest::newRow("character angle infinite") << "char_3_1.hex" << 3 << inf << badNumber;
        QTest::newRow("anchor not a number") << "char_3_1.hex" << 8 << nan << badNumber;
        QTest::newRow("sector value infinite") << "pie_4_1.hex" << 41 << inf << badNumber;
        QTest::newRow("symbol size not a number") << "symbol_6_0.hex" << 18 << nan << badNumber;
        QTest::newRow("text height not a number") << "text_2_1.hex" << 279 << nan << badNumber;
        QTest::newRow("scalable reference not a number")
            << "char_6_1.hex" << 16 << nan << badNumber;
        // Sets and curves without a vertex have no place on the map.
        const QString none = "Graphic object without vertices";
        QTest::newRow("no polygons") << "region_0_0.hex" << 0 << QByteArray(4, '\0') << none;
        // One polyline with no vertices. The set itself is not empty, so a check of the number of
        // lines would let it through; it is the vertices that have to be counted.
        QTest::newRow("empty polylines")
            << "polyline_1_0.hex" << 0 << QByteArray::fromHex("0100000000000000") << none;
        QTest::newRow("no control points") << "bezier_5_0.hex" << 4 << QByteArray(4, '\0') << none;
    }
    void damagedRecords() {
        QFETCH(QString, fixture);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Entry e = entry(fixture);
        // The bytes are overwritten in place, so Data keeps its length and the later fields stay
        // at their offsets. If nothing is thrown, text stays empty and the comparison below fails.
        e.Data.replace(offset, bytes.size(), bytes);
        QString text;
        try {
            read(e);
        } catch (const ceDataFormatError& x) {
            text = x.what();
        }
        QCOMPARE(text, error);
    }

    void headerNotFinite() {
        // Here the extended data is intact and the bad number is in the header, so these two cases
        // show that the centroid and the extents are checked as well as the data. HUGE_VAL is
        // infinity for IEEE doubles.
        Entry e = entry("point_3_0.hex");
        e.Record.Centroid.X = std::nan("");
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, read(e));
        e = entry("region_0_0.hex");
        e.Record.Extents.Top = HUGE_VAL;
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, read(e));
    }

    // The plain classes give their twins; the twins give copies of themselves, nothing else.
    void fileObjectsOfPlainClasses() {
        TPointD2 p(1, 2);
        TPolyLineSetD2 lines;
        lines.AddLine(TPolyLineD2({P(0, 0), P(1, 1)}));
        TSimplePolyRgnSetD2 region;
        region.Outline().AddPolygon(TPolyLineD2({P(0, 0), P(1, 0), P(0, 1)}));
        TIsoEllipseRgnD2 ellipse(P(0, 0), 2, 1);
        TTextlineD2 text;
        TPolyBezierCurveD2 bezier({P(0, 0), P(1, 1), P(2, 1), P(3, 0)});
        TScalableCharD2 sc;
        // The table holds pointers to the local objects above, so they have to outlive both loops.
        // The comparison with &lines and &bezier further down also relies on these being the same
        // objects.
        const std::pair<const TSpatialObjE2*, const char*> twins[] = {
            {&p, "TPointD2_CGF"},
            {&lines, "TPolyLineSetD2_CGF"},
            {&region, "TSimplePolyRgnSetD2_CGF"},
            {&ellipse, "TIsoEllipseRgnD2_CGF"},
            {&text, "TTextlineD2_CGF"},
            {&bezier, "TPolyBezierCurveD2_CGF"},
            {&sc, "TScalableCharD2_CGF"}};
        for (const auto& [plain, name] : twins) {
            const auto twin = plain->CreateFileObject(0);
            QCOMPARE(QString(twin->ClassName()), QString(name));
            // A twin belongs to the family it was made for. It copies itself for file type 0 and
            // refuses type 1, so going from one family to the other has to start from a plain
            // object.
            QCOMPARE(errorText([&] { twin->CreateFileObject(1); }),
                     QString("Unsupported file type"));
            QCOMPARE(QString(twin->CreateFileObject(0)->ClassName()), QString(name));
        }
        QCOMPARE(static_cast<const TPointD2&>(*p.CreateFileObject(0)).Pos(), P(1, 2));
        // A fresh twin takes the default styles: points the yellow point brush, lines and
        // curves the black line pen, areas and ellipses the black pen with the solid orange brush.
        const auto point = p.CreateFileObject(0);
        TSpatialObjInfo info;
        point->GetObjInfo(info, nullptr);
        QCOMPARE(info.Style.BrushColor, TColor(0x0000FFFF));
        QCOMPARE(info.Style.BrushStyle, std::uint8_t(bsSolid));
        const TObjStyle linePen{clBlack, pmCopy, 1, psSolid};
        const TObjStyle area{clBlack, pmCopy, 1, psSolid, TColor(0x00FF8000), bsSolid};
        const std::pair<const TSpatialObjE2*, TObjStyle> styled[] = {
            {&lines, linePen}, {&bezier, linePen}, {&region, area}, {&ellipse, area}};
        for (const auto& [plain, style] : styled) {
            const auto twin = plain->CreateFileObject(0);
            twin->GetObjInfo(info, nullptr);
            TObjStyle want = style;
            // Lines and curves leave the brush fields of info as they find them, and info is
            // shared by the passes of this loop. Copying the found brush into the expected block
            // takes these two fields out of the comparison.
            if (plain == &lines || plain == &bezier) {  // a pen only: the brush is not theirs
                want.BrushColor = info.Style.BrushColor;
                want.BrushStyle = info.Style.BrushStyle;
            }
            QCOMPARE(info.Style, want);
        }
    }

    // Stored centroid and extents are answered until the geometry changes; a move takes them
    // along.
    void cachedPlacement() {
        Entry e = entry("polyline_1_1.hex");
        // The stored extents and centroid are deliberately not those of the lines, so an answer
        // worked out from the vertices cannot be mistaken for the stored one.
        e.Record.Extents = {0, 20, 30, -5};  // wider than the lines
        e.Record.Centroid = {100, 200};
        auto lines = readAs<TPolyLineSetD2_CGF>("polyline_1_1.hex");
        {
            ByteStream in(e.Data);
            // The object from the unchanged fixture is replaced by one built from the altered
            // header. The static cast relies on readAs having already proved, with its dynamic
            // cast, that this type and subtype give a polyline set.
            lines.reset(static_cast<TPolyLineSetD2_CGF*>(
                TSpatialObjE2_CGF::CreateFromObjInfo(e.Record.info(), in).release()));
        }
        TIsoRectRgnD2 r;
        TPointD2 c;
        lines->GetExtents(r);
        lines->GetCentroid(c);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{0, 20, 30, -5}));
        QCOMPARE(c.Pos(), P(100, 200));
        // A move shifts the stored values instead of dropping them: left 0 becomes 1 and top 20
        // becomes 19, still wider than the lines, and the centroid goes from (100, 200) to (101,
        // 199).
        lines->Translate(TVectorD2(1, -1));
        lines->GetExtents(r);
        lines->GetCentroid(c);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{1, 19, 31, -6}));
        QCOMPARE(c.Pos(), P(101, 199));
        // The edit is made through a single line, and the set has to notice it and drop its stored
        // extents. After the move the vertices are (2, 0), (5, 4), (10, 4) and (3, 6), (3, 8).
        // With the first one set to (0, 0) the real bounds are left 0, top 8, right 10, bottom 0.
        lines->Lines(0).SetVertex(0, P(0, 0));
        lines->GetExtents(r);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{0, 8, 10, 0}));  // the moved lines

        // A region set learns of a ring edit too.
        Entry g = entry("region_0_0.hex");
        g.Record.Extents = {-1, 50, 50, -1};
        ByteStream in(g.Data);
        auto region = TSpatialObjE2_CGF::CreateFromObjInfo(g.Record.info(), in);
        auto& set = static_cast<TSimplePolyRgnSetD2_CGF&>(*region);
        set.GetExtents(r);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{-1, 50, 50, -1}));
        // While the geometry is untouched the header is written with the stored extents too. This
        // is what lets an unedited record go back byte for byte even if its extents are not the
        // tight ones.
        const TSpatialObjInfo header = written(set, g.Record.info());
        QCOMPARE(header.Extents, (TFloatRect{-1, 50, 50, -1}));
        set.Outline().Lines(0).SetVertex(2, P(5, 12));
        set.GetExtents(r);
        QCOMPARE(r.AsFloatRect(), (TFloatRect{0, 12, 10, 0}));
    }

    // --- drawing ---

    // What a new file object of each kind holds: the default styles' point, line, area and
    // label tools, symbol 1 of 8 pixels, the character 'X' in 12-point Arial anchored at its
    // centre, a label aligned left and on its bottom, no effects and no outline pen.
    void newObjectDefaults() {
        const CanvasPen black{clBlack, 1, psSolid, pmCopy};
        const CanvasBrush yellow{TColor(0x0000FFFF), bsSolid};
        const CanvasBrush area{TColor(0x00FF8000), bsSolid};
        const CanvasBrush clearWhite{clWhite, bsClear};

        const TPointD2_CGF point;
        QCOMPARE(point.Brush, yellow);
        QCOMPARE(point.SymbolNumber, std::int16_t(1));
        QCOMPARE(point.SymbolSize, std::int16_t(8));

        const TPointD2_CGF_Char character;
        QCOMPARE(character.Char, 'X');
        QCOMPARE(character.Angle, 0.0f);
        QCOMPARE(character.AnchorX, 0.5);
        QCOMPARE(character.AnchorY, 0.5);
        QCOMPARE(character.FontName, QStringLiteral("Arial"));
        QCOMPARE(character.FontSize, std::int16_t(12));
        QCOMPARE(character.FontStyle, std::uint8_t(0));
        QCOMPARE(character.FontColor, TColor(0x0000FFFF));

        // The effect and alignment values are those an older label record gets on reading, so a
        // new label and an old one are placed by the same rule.
        const TPointD2_CGF_Label label;
        QCOMPARE((std::array{label.Effect, label.HorzAlign, label.VertAlign}),
                 (std::array<std::uint8_t, 3>{0, 0, 2}));
        QCOMPARE(label.FontName, QStringLiteral("Arial"));
        QCOMPARE(label.FontStyle, std::uint8_t(0));
        QCOMPARE(label.FontColor, clBlack);
        QCOMPARE(label.Brush, clearWhite);

        const TTextlineD2_CGF text;
        QCOMPARE(text.Effect, std::uint8_t(0));
        QCOMPARE(text.TextColor, clBlack);
        QCOMPARE(text.Brush, clearWhite);
        QCOMPARE(text.FontName(), QStringLiteral("Arial"));

        const TPolyLineSetD2_CGF line;
        QCOMPARE(line.Pen, black);
        QCOMPARE(line.OutlinePen.Width, 0);
        const TPolyBezierCurveD2_CGF curve;
        QCOMPARE(curve.Pen, black);

        const TSimplePolyRgnSetD2_CGF region;
        QCOMPARE(region.Pen, black);
        QCOMPARE(region.Brush, area);
        const TIsoEllipseRgnD2_CGF ellipse;
        QCOMPARE(ellipse.Pen, black);
        QCOMPARE(ellipse.Brush, area);

        const TScalableSymbolD2_CGF symbol;
        QCOMPARE(symbol.Brush, yellow);
        QCOMPARE(symbol.SymbolNumber, std::int16_t(1));
        const TScalableCharD2_CGF scalableCharacter;
        QCOMPARE(scalableCharacter.Color, TColor(0x0000FFFF));
    }

    void polylineCasing() {
        const auto lines = readAs<TPolyLineSetD2_CGF>("polyline_1_1.hex");
        RecordingCanvas canvas;
        // The order is part of the result: the wide casing goes down first and the line is drawn
        // over its middle. The casing is 2 x 2 + 3 = 7 pixels wide, which leaves the outline width
        // of 2 visible on either side of a line of 3.
        lines->Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"polyPolyline", "polyPolyline"}));
        const CanvasCall& casing = canvas.calls[0];
        QCOMPARE(casing.pen, (CanvasPen{0, 2 * 2 + 3, psDot, pmCopy}));
        QCOMPARE(casing.points, (QList<QPoint>{{10, 90}, {40, 50}, {90, 50}, {20, 30}, {20, 10}}));
        const CanvasCall& line = canvas.calls[1];
        QCOMPARE(line.pen, (CanvasPen{0x0080FF, 3, psSolid, pmCopy}));
        // Ends pushed 2 pixels outward: (10, 90) away from (40, 50) by (-1.2, 1.6).
        QCOMPARE(line.points, (QList<QPoint>{{9, 92}, {40, 50}, {92, 50}, {20, 32}, {20, 8}}));
        QCOMPARE(line.counts, (QList<int>{3, 2}));

        RecordingCanvas plain;
        readAs<TPolyLineSetD2_CGF>("polyline_1_0.hex")->Draw(plain, kTenPerUnit);
        QCOMPARE(plain.ops(), QStringList({"polyPolyline"}));
        // With outline width 0 there is one stroke and the ends are not pushed out: the first
        // point is the vertex itself and not (9, 92).
        QCOMPARE(plain.calls[0].points.first(), QPoint(10, 90));
    }

    void labelAlignment_data() {
        // Horizontal 0 is left, 1 is centre and other values, here 2 and 7, mean right. Vertical 0
        // is top, 2 is bottom, and 1 has no alignment flag of its own: the text is aligned to its
        // bottom and moved down by half its height, 12 / 2 = 6 pixels. The move turns with the
        // text, so at 30 degrees it is (6 sin 30, 6 cos 30) = (3, 5.2), giving (53, 55).
        QTest::addColumn<int>("horz");
        QTest::addColumn<int>("vert");
        QTest::addColumn<float>("angle");
        QTest::addColumn<unsigned>("align");
        QTest::addColumn<QPoint>("at");
        // Anchor (5, 5) at device (50, 50); 9 points at 96 dpi are 12 pixels.
        QTest::newRow("left bottom")
            << 0 << 2 << 0.0f << unsigned(taLeft | taBottom) << QPoint(50, 50);
        QTest::newRow("centre top")
            << 1 << 0 << 0.0f << unsigned(taCenter | taTop) << QPoint(50, 50);
        QTest::newRow("right centred")
            << 2 << 1 << 0.0f << unsigned(taRight | taBottom) << QPoint(50, 56);
        QTest::newRow("other right")
            << 7 << 2 << 0.0f << unsigned(taRight | taBottom) << QPoint(50, 50);
        QTest::newRow("centred at 90")
            << 0 << 1 << 90.0f << unsigned(taLeft | taBottom) << QPoint(56, 50);
        QTest::newRow("centred at 30")
            << 0 << 1 << 30.0f << unsigned(taLeft | taBottom) << QPoint(53, 55);
    }
    void labelAlignment() {
        QFETCH(int, horz);
        QFETCH(int, vert);
        QFETCH(float, angle);
        QFETCH(unsigned, align);
        QFETCH(QPoint, at);
        TPointD2_CGF_Label label;
        label.SetXY(5, 5);
        label.Text = "Km 12";
        label.FontSize = 9;
        label.FontColor = 0x0000FF;
        label.Brush = {0x00FFFF, bsSolid};
        label.Angle = angle;
        label.HorzAlign = std::uint8_t(horz);
        label.VertAlign = std::uint8_t(vert);
        RecordingCanvas canvas;
        label.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"textOut"}));
        const CanvasCall& c = canvas.calls[0];
        QCOMPARE(c.textAlign, align);
        QCOMPARE(c.points[0], at);
        QCOMPARE(c.text, QString("Km 12"));
        // A negative height asks for the character height without the internal leading, as in
        // Windows fonts. The escapement is in tenths of a degree, so 30 degrees are 300.
        QCOMPARE(c.font.Height, -12);
        QCOMPARE(c.font.Color, 0x0000FF);
        QCOMPARE(c.font.Escapement, int(angle * 10));
        QCOMPARE(c.brush, (CanvasBrush{0x00FFFF, bsSolid}));
    }

    void labelEffects() {
        const auto label = readAs<TPointD2_CGF_Label>("label_3_3.hex");
        // Both effects are set in place of the stored one, to pin down the order. Each copy covers
        // the ones before it, so the shadow has to come first and the text last: 1 + 8 + 1 calls.
        // The halo takes the brush colour, which is white in this record.
        label->Effect = efHalo | efShadow;
        RecordingCanvas canvas;
        label->Draw(canvas, kTenPerUnit);
        // Shadow, eight halo copies, then the text.
        QCOMPARE(canvas.calls.size(), 10);
        QCOMPARE(canvas.calls[0].font.Color, clGray);
        QCOMPARE(canvas.calls[1].font.Color, 0xFFFFFF);
        QCOMPARE(canvas.calls[9].font.Color, 0x0000FF);
    }

    // The anchor fractions land on the point: 'X' in Arial 12 is 16 pixels high and 8 wide, so
    // with anchors (0.5, 0.5) the text's bottom-left lies 4 left and 8 below, turned with it.
    void characterAnchor_data() {
        QTest::addColumn<float>("angle");
        QTest::addColumn<QPoint>("at");
        // Unturned, the corner is at (50 - 4, 50 + 8). At 90 degrees the text runs up the screen
        // and its underside faces right, so 4 back along the text becomes 4 down and 8 below it
        // becomes 8 to the right, giving (58, 54).
        QTest::newRow("0") << 0.0f << QPoint(46, 58);
        QTest::newRow("90") << 90.0f << QPoint(58, 54);
        QTest::newRow("180") << 180.0f << QPoint(54, 42);
        QTest::newRow("-90") << -90.0f << QPoint(42, 46);
    }
    void characterAnchor() {
        QFETCH(float, angle);
        QFETCH(QPoint, at);
        // The character, font and anchors are left at their defaults, 'X' in Arial 12 anchored at
        // (0.5, 0.5), so a change of these defaults moves the expected points. At 96 dpi 12 points
        // are 16 pixels; the width of 8 comes from the fake measurer.
        TPointD2_CGF_Char ch;
        ch.SetXY(5, 5);
        ch.Angle = angle;
        ch.FontColor = 0x00FF00;
        RecordingCanvas canvas;
        ch.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"textOut"}));
        const CanvasCall& c = canvas.calls[0];
        QCOMPARE(c.text, QString("X"));
        QCOMPARE(c.points[0], at);
        QCOMPARE(c.font.Height, -16);
        QCOMPARE(c.font.Escapement, int(angle * 10));
        QCOMPARE(c.font.Color, 0x00FF00);
        QCOMPARE(c.textAlign, unsigned(taLeft | taBottom));
        QCOMPARE(c.brush.Style, bsClear);
    }

    // The anchor fractions: the character "X" of a 16-pixel font is 8 pixels wide here, so its
    // bottom-left corner lies 8 x AnchorX to the left and 16 x (1 - AnchorY) below the point
    // (turned with the character).
    void characterAnchorFractions_data() {
        QTest::addColumn<double>("anchorX");
        QTest::addColumn<double>("anchorY");
        QTest::addColumn<float>("angle");
        QTest::addColumn<QPoint>("at");
        // AnchorY counts down from the top of the character, so 1 puts its bottom on the point and
        // 0 its top. With anchors (0.25, 0.75) the corner is 8 x 0.25 = 2 to the left and 16 x
        // 0.25 = 4 below, at (48, 54). Turned by 90 degrees, (8 left, 16 below) becomes (16 right,
        // 8 down), at (66, 58).
        QTest::newRow("lower left on the point") << 0.0 << 1.0 << 0.0f << QPoint(50, 50);
        QTest::newRow("upper right on the point") << 1.0 << 0.0 << 0.0f << QPoint(42, 66);
        QTest::newRow("a quarter across, three quarters up")
            << 0.25 << 0.75 << 0.0f << QPoint(48, 54);
        QTest::newRow("upper right, turned 90") << 1.0 << 0.0 << 90.0f << QPoint(66, 58);
    }
    void characterAnchorFractions() {
        QFETCH(double, anchorX);
        QFETCH(double, anchorY);
        QFETCH(float, angle);
        QFETCH(QPoint, at);
        TPointD2_CGF_Char ch;
        ch.SetXY(5, 5);
        ch.AnchorX = anchorX;
        ch.AnchorY = anchorY;
        ch.Angle = angle;
        RecordingCanvas canvas;
        ch.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"textOut"}));
        QCOMPARE(canvas.calls[0].font.Height, -16);
        QCOMPARE(canvas.calls[0].points[0], at);
    }

    // Sectors last to first from 90 degrees: the 0 sector is left out, then 2 of 3 (240
    // degrees), then 1 of 3 (120 degrees).
    void pieSectors() {
        const auto pie = readAs<TPieD2_CGF>("pie_4_1.hex");
        // This view puts the world origin at device (100, 100), again with 10 pixels a unit, so
        // the pie's circle fills the box from 50 to 150.
        const TWDTransform t({-10, 10, 10, -10}, {0, 0, 200, 200});
        RecordingCanvas canvas;
        pie->Draw(canvas, t);
        QCOMPARE(canvas.ops(), QStringList({"ellipse", "pie", "pie"}));
        const TRect box{50, 50, 150, 150};
        QCOMPARE(canvas.calls[0].rect, box);
        QCOMPARE(canvas.calls[1].rect, box);
        QCOMPARE(canvas.calls[1].brush, (CanvasBrush{0x00FF00, bsHorizontal}));
        // Each pair of points is the start and end of a sector on the circle, running
        // counterclockwise. From 90 degrees at (100, 50), 240 degrees lead to 330, which is (100 +
        // 50 cos 30, 100 + 50 sin 30) = (143, 125) with y down. The next sector starts at exactly
        // that point and closes the circle at (100, 50).
        QCOMPARE(canvas.calls[1].points, (QList<QPoint>{{100, 50}, {143, 125}}));
        QCOMPARE(canvas.calls[2].brush, (CanvasBrush{0x0000FF, bsSolid}));
        QCOMPARE(canvas.calls[2].points, (QList<QPoint>{{143, 125}, {100, 50}}));

        // Direction 1 changes the order in which the sectors are taken, first to last, and not the
        // sense of rotation. The sector of value 1 now comes first and covers 120 degrees, from 90
        // to 210, which ends at (57, 125).
        pie->Direction = 1;
        canvas.clear();
        pie->Draw(canvas, t);
        QCOMPARE(canvas.calls[1].brush.Color, 0x0000FF);
        QCOMPARE(canvas.calls[1].points, (QList<QPoint>{{100, 50}, {57, 125}}));

        // With a total of 0 there are no shares to work out, so no sector is drawn and the whole
        // disc in the pie's own brush is what remains.
        for (TPieSector& s : pie->Sectors)
            s.Value = 0;
        canvas.clear();
        pie->Draw(canvas, t);
        QCOMPARE(canvas.ops(), QStringList({"ellipse"}));
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0xFFFFFF, bsSolid}));
    }

    void customPictures() {
        FakePictures table;
        TPointD2_CGF point;
        point.SetXY(5, 5);  // device (50, 50)
        point.SymbolNumber = 100;
        point.Brush = {0x00FF00, bsSolid};
        point.Table = &table;
        RecordingCanvas canvas;
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"rectangle", "drawBitmap"}));
        // 4 x 3 with its hot spot (1, 2) on the point.
        const TRect rect{49, 48, 53, 51};
        QCOMPARE(canvas.calls[0].rect, rect);
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x00FF00, bsSolid}));
        QCOMPARE(canvas.calls[1].rect, rect);
        // The brush colour is laid down first and the picture merged into it. Merge paint combines
        // the inverted picture with what is there by OR, so white pixels let the brush colour
        // show. With a clear brush there is no colour to keep and the picture is simply copied.
        QCOMPARE(canvas.calls[1].copyMode, cmMergePaint);

        point.Brush.Style = bsClear;
        canvas.clear();
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.calls[1].copyMode, cmSrcCopy);

        // A deleted picture is not an error. Its number is still valid, but with an empty bitmap
        // there is neither a picture nor a background rectangle.
        point.SymbolNumber = 101;  // deleted: an empty picture
        canvas.clear();
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.calls.size(), 0);

        point.SymbolNumber = 102;
        QCOMPARE(errorText([&] { point.Draw(canvas, kTenPerUnit); }),
                 QString("pntID out of range"));
        // Without a table there is nobody to ask for picture 100, and the object raises the same
        // message that the table gives for an unknown number. The check after it also pins the
        // exception class, since the message alone does not.
        point.SymbolNumber = 100;
        point.Table = nullptr;
        QCOMPARE(errorText([&] { point.Draw(canvas, kTenPerUnit); }),
                 QString("pntID out of range"));
        QVERIFY_THROWS_EXCEPTION(ERangeError, point.Draw(canvas, kTenPerUnit));

        // Built-in numbers draw the vector symbol with a black pen.
        point.SymbolNumber = 1;
        canvas.clear();
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"polygon"}));
        QCOMPARE(canvas.calls[0].pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x00FF00, bsClear}));
    }

    // Numbers up to 99 are built-in symbols (99 is none of them: nothing is drawn); from 100 on
    // they are the table's pictures.
    void customPicturesFrom100_data() {
        QTest::addColumn<bool>("scalable");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("ops");
        const QStringList picture{"rectangle", "drawBitmap"};
        QTest::newRow("point 99") << false << 99 << QStringList();
        QTest::newRow("point 100") << false << 100 << picture;
        QTest::newRow("scalable symbol 99") << true << 99 << QStringList();
        QTest::newRow("scalable symbol 100") << true << 100 << picture;
    }
    void customPicturesFrom100() {
        QFETCH(bool, scalable);
        QFETCH(int, number);
        QFETCH(QStringList, ops);
        FakePictures table;
        RecordingCanvas canvas;
        QString error;
        if (scalable) {
            auto symbol = readAs<TScalableSymbolD2_CGF>("symbol_6_0.hex");
            symbol->SymbolNumber = number;
            symbol->Table = &table;
            error = errorText([&] {
                // This view has the symbol's position, world (50, 60), at device (100, 100).
                symbol->Draw(canvas, TWDTransform({40, 70, 60, 50}, {0, 0, 200, 200}));
            });
        } else {
            TPointD2_CGF point;
            point.SetXY(5, 5);
            point.SymbolNumber = number;
            point.Table = &table;
            error = errorText([&] { point.Draw(canvas, kTenPerUnit); });
        }
        // Number 99 must not reach the table: FakePictures would throw for it and the message
        // would appear here. An empty error together with an empty list of calls means it was
        // taken as a built-in number that has no shape.
        QCOMPARE(error, QString());
        QCOMPARE(canvas.ops(), ops);
    }

    void scalableSizes() {
        FakePictures table;
        auto symbol = readAs<TScalableSymbolD2_CGF>("symbol_6_0.hex");
        // 2 map units at 10 pixels a unit: a built-in symbol 20 pixels wide.
        const TWDTransform t({40, 70, 60, 50}, {0, 0, 200, 200});
        RecordingCanvas canvas;
        symbol->Draw(canvas, t);
        QCOMPARE(canvas.ops(), QStringList({"polygon"}));
        // The extremes start reversed so that the first point replaces both. The width is taken
        // from the recorded outline, which tests the scaling without fixing each vertex of the
        // symbol.
        int left = INT_MAX, right = INT_MIN;
        for (QPoint p : canvas.calls[0].points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        QCOMPARE(right - left, 20);
        QCOMPARE(canvas.calls[0].brush.Color, 0x808080);

        // A picture 4 x 3 stretched to 20 pixels high: 27 wide, hot spot (1, 2) at (7, 13).
        symbol->SymbolNumber = 100;
        symbol->Table = &table;
        canvas.clear();
        symbol->Draw(canvas, t);
        QCOMPARE(canvas.ops(), QStringList({"rectangle", "drawBitmap"}));
        // The scale is 20 / 3, so the width is 4 x 20 / 3 = 26.7, rounded to 27, and the hot spot
        // is at (6.7, 13.3), rounded to (7, 13). From device (100, 100) this gives the corner (93,
        // 87), and the far corner is 27 and 20 further on.
        QCOMPARE(canvas.calls[1].rect, (TRect{93, 87, 120, 107}));
        symbol->SymbolNumber = 300;
        QCOMPARE(errorText([&] { symbol->Draw(canvas, t); }), QString("pntID out of range"));

        const auto sc = readAs<TScalableCharD2_CGF>("char_6_1.hex");
        canvas.clear();
        sc->Draw(canvas, t);
        QCOMPARE(canvas.ops(), QStringList({"textOut"}));
        // The character's height is 3 map units, 30 pixels in this view. Unlike TPointD2_CGF_Char,
        // whose size is in points, it grows and shrinks with the map.
        QCOMPARE(canvas.calls[0].font.Height, -30);
        QCOMPARE(canvas.calls[0].font.Color, 0x808000);
        QCOMPARE(canvas.calls[0].font.Escapement, 900);
        QCOMPARE(canvas.calls[0].brush.Style, bsClear);
    }

    void textLineDrawing() {
        const auto text = readAs<TTextlineD2_CGF>("text_2_1.hex");
        RecordingCanvas canvas;
        text->Draw(canvas, kTenPerUnit);
        // Halo: eight copies in the brush colour, then the text.
        QCOMPARE(canvas.calls.size(), 9);
        const CanvasCall& last = canvas.calls.last();
        QCOMPARE(last.font.Height, -20);
        QCOMPARE(last.font.Color, 0xFF0000);
        QCOMPARE(last.font.Name, QString("Arial"));
        QCOMPARE(last.font.Escapement, 300);
        QCOMPARE(last.textAlign, unsigned(taLeft | taBottom));
        // World (10, 20) lies above the top of the view, so the device y is negative. The line is
        // drawn all the same, since the object does not skip text outside the view rectangle.
        QCOMPARE(last.points[0], QPoint(100, -100));
        QCOMPARE(canvas.calls[0].font.Color, 0x00FFFF);

        text->Effect = 0;
        canvas.clear();
        text->Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.calls.size(), 1);
        // Without the halo the brush has another use: it is the background behind the text, in the
        // colour that the halo copies had before.
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x00FFFF, bsSolid}));
    }

    void stylesOnCanvas() {
        RecordingCanvas canvas;
        readAs<TSimplePolyRgnSetD2_CGF>("region_0_0.hex")->Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"polyPolygon"}));
        QCOMPARE(canvas.calls[0].pen, (CanvasPen{0x0000FF, 2, psDash, pmCopy}));
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x00FF00, bsSolid}));
        canvas.clear();
        readAs<TIsoEllipseRgnD2_CGF>("ellipse_4_0.hex")->Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"ellipse"}));
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x008080, bsCross}));
        // The pen colour of this record is checked here and not in recordValues, so this is where
        // a mistake in reading it would show.
        QCOMPARE(canvas.calls[0].pen.Color, 0x800000);
        canvas.clear();
        readAs<TPolyBezierCurveD2_CGF>("bezier_5_0.hex")->Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"polyBezier"}));
        QCOMPARE(canvas.calls[0].pen, (CanvasPen{0x008000, 2, psSolid, pmCopy}));
    }

    // --- the second file family ---

    void minfPenPatterns_data() {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("style");
        // The rows sit at the edges of the groups, where a slip in a range would show: 13 and 15
        // are solid on either side of 14, and 19 follows 18. A pattern without a style of its own,
        // such as 77 or -1, is drawn solid, so an unknown value still gives a visible line.
        const std::pair<int, TPenStyle> rows[] = {
            {0, psClear},  {1, psClear},       {2, psSolid},  {3, psDot},    {6, psDot},
            {7, psDash},   {8, psDash},        {9, psSolid},  {13, psSolid}, {14, psDashDot},
            {15, psSolid}, {18, psDashDotDot}, {19, psSolid}, {77, psSolid}, {-1, psSolid}};
        for (const auto& [pattern, style] : rows)
            QTest::addRow("%d", pattern) << pattern << int(style);
    }
    void minfPenPatterns() {
        QFETCH(int, pattern);
        QFETCH(int, style);
        QCOMPARE(int(MinfPenStyle(pattern)), style);
        // Through an object: drawing and the style block agree.
        TPolyLineSetD2_MINF lines;
        lines.AddLine(TPolyLineD2({P(0, 0), P(1, 1)}));
        lines.PenPattern = pattern;
        RecordingCanvas canvas;
        lines.Draw(canvas, kTenPerUnit);
        QCOMPARE(int(canvas.calls[0].pen.Style), style);
        TSpatialObjInfo info;
        lines.GetObjInfo(info, nullptr);
        QCOMPARE(int(info.Style.PenStyle), style);
    }

    void minfBrushPatterns_data() {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("style");
        // Several patterns share a style. Horizontal, for example, is 3 and also 19 and 22, the
        // ends of its second group, while 23 just past it falls back to solid. The other styles
        // are tested at the ends of their groups in the same way.
        const std::pair<int, TBrushStyle> rows[] = {
            {0, bsClear},       {1, bsClear},       {2, bsSolid},      {3, bsHorizontal},
            {19, bsHorizontal}, {22, bsHorizontal}, {23, bsSolid},     {4, bsVertical},
            {24, bsVertical},   {27, bsVertical},   {28, bsSolid},     {5, bsBDiagonal},
            {29, bsBDiagonal},  {30, bsBDiagonal},  {6, bsFDiagonal},  {34, bsFDiagonal},
            {35, bsFDiagonal},  {7, bsCross},       {39, bsCross},     {41, bsCross},
            {8, bsDiagCross},   {44, bsDiagCross},  {45, bsDiagCross}, {46, bsSolid},
            {9, bsSolid},       {71, bsSolid}};
        for (const auto& [pattern, style] : rows)
            QTest::addRow("%d", pattern) << pattern << int(style);
    }
    void minfBrushPatterns() {
        QFETCH(int, pattern);
        QFETCH(int, style);
        QCOMPARE(int(MinfBrushStyle(pattern)), style);
        TIsoEllipseRgnD2_MINF ellipse(TIsoEllipseRgnD2(P(0, 0), 2, 2));
        ellipse.BrushPattern = pattern;
        RecordingCanvas canvas;
        ellipse.Draw(canvas, kTenPerUnit);
        QCOMPARE(int(canvas.calls[0].brush.Style), style);
        QCOMPARE(canvas.calls[0].brush.Color, 16711680);
        TSpatialObjInfo info;
        ellipse.GetObjInfo(info, nullptr);
        QCOMPARE(int(info.Style.BrushStyle), style);
    }

    // Styles back to patterns; a style with no pattern keeps the pattern already held.
    void minfStylesToPatterns() {
        // The way back is not an exact inverse, because many patterns give one style. Pattern 9
        // draws solid, but a solid style comes back as 2. The last pair has a style without a
        // pattern, and 55, set beforehand, has to survive it.
        const std::pair<TPenStyle, int> pens[] = {
            {psSolid, 2},       {psDash, 7},  {psDot, 3},         {psDashDot, 14},
            {psDashDotDot, 18}, {psClear, 0}, {psInsideFrame, 55}};
        for (const auto& [style, pattern] : pens) {
            TSimplePolyRgnSetD2_MINF area;
            area.PenPattern = 55;
            area.SetStyle(TObjStyle{0x0000FF, pmCopy, 4, std::uint8_t(style), 0x00FF00, bsSolid});
            QCOMPARE(area.PenPattern, pattern);
            QCOMPARE(area.PenWidth, 4);
            QCOMPARE(area.PenColor, 0x0000FF);
            QCOMPARE(area.BrushColor, 0x00FF00);
        }
        // The same rule for brushes: the value 9 in the last pair is no brush style of the list
        // above, so the 66 set beforehand stays. Solid comes back as 2 and clear as 0, though
        // pattern 1 is drawn clear too.
        const std::pair<int, int> brushes[] = {{bsSolid, 2},    {bsClear, 0},     {bsHorizontal, 3},
                                               {bsVertical, 4}, {bsFDiagonal, 6}, {bsBDiagonal, 5},
                                               {bsCross, 7},    {bsDiagCross, 8}, {9, 66}};
        for (const auto& [style, pattern] : brushes) {
            TIsoEllipseRgnD2_MINF e;
            e.BrushPattern = 66;
            e.SetStyle(TObjStyle{0, pmCopy, 1, psSolid, 0x123456, std::uint8_t(style)});
            QCOMPARE(e.BrushPattern, pattern);
        }
        // The line set takes only the pen.
        TPolyLineSetD2_MINF lines;
        lines.SetStyle(TObjStyle{0x00FFFF, pmCopy, 2, psDashDot, 0x123456, bsCross});
        QCOMPARE(lines.PenPattern, 14);
        lines.SetColor(0x111111);
        QCOMPARE(lines.PenColor, 0x111111);
    }

    // The family's areas draw with their own pen and brush, whatever the canvas held before;
    // SetColor recolours the fill and leaves the outline as it was.
    void minfAreaColourAndDraw() {
        TSimplePolyRgnSetD2 region;
        region.Outline().AddPolygon(TPolyLineD2({P(0, 0), P(4, 0), P(0, 4)}));
        const TIsoEllipseRgnD2 ellipse(P(0, 0), 2, 1);
        // The list owns both twins for the length of the loop. They are taken by reference because
        // a unique_ptr cannot be copied. The cast below is to a reference, so a twin that is not a
        // MinfArea throws instead of giving a null pointer.
        for (const auto& twin : {region.CreateFileObject(1), ellipse.CreateFileObject(1)}) {
            auto& a = dynamic_cast<MinfArea&>(*twin);
            a.PenWidth = 3;
            a.PenColor = 0x0000FF;
            a.PenPattern = 7;
            a.BrushPattern = 4;
            twin->SetColor(0x00FF00);
            QCOMPARE(a.BrushColor, 0x00FF00);
            QCOMPARE(a.PenColor, 0x0000FF);
            RecordingCanvas canvas;
            // The canvas starts with a pen and brush unlike the area's, so if drawing failed to
            // set either of them the old values would appear in the recorded call.
            canvas.Pen = CanvasPen{0x123456, 9, psDot, pmCopy};
            canvas.Brush = CanvasBrush{0x654321, bsCross};
            twin->Draw(canvas, kTenPerUnit);
            QCOMPARE(canvas.calls.size(), 1);
            QCOMPARE(canvas.calls[0].pen, (CanvasPen{0x0000FF, 3, psDash, pmCopy}));
            QCOMPARE(canvas.calls[0].brush, (CanvasBrush{0x00FF00, bsVertical}));
        }
    }

    void minfPoint() {
        TPointD2 plain(5, 5);
        const auto twin = plain.CreateFileObject(1);
        QCOMPARE(QString(twin->ClassName()), QString("TPointD2_MINF"));
        auto& point = static_cast<TPointD2_MINF&>(*twin);
        QCOMPARE(point.SymbolCode, 32);
        QCOMPARE(point.SymbolSize, 8);
        QCOMPARE(point.Color, 65535);
        // Code 34 is the built-in symbol 3; codes past 77 stay at 46.
        for (const auto& [code, shape] :
             {std::pair{32, 1}, {34, 3}, {46, 15}, {77, 46}, {90, 46}}) {
            point.SymbolCode = code;
            point.SymbolSize = 12;
            ByteStream out;
            TSpatialObjInfo info;
            point.GetObjInfo(info, &out);
            // The data is two 16-bit numbers, low byte first: the symbol and the size. Code 46
            // with size 12 gives 0f000c00. The hex number is padded to two digits because fromHex
            // needs whole bytes, and one byte is enough as the symbol never goes above 46.
            QCOMPARE(
                out.data().toHex(),
                QByteArray::fromHex(QByteArray::number(shape, 16).rightJustified(2, '0') + "000c00")
                    .toHex());
            QCOMPARE(info.Style, (TObjStyle{0, pmCopy, 1, psSolid, 65535, bsSolid}));
        }
        point.SymbolCode = 34;
        RecordingCanvas canvas;
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"ellipse"}));
        QCOMPARE(canvas.calls[0].brush, (CanvasBrush{65535, bsSolid}));
        QCOMPARE(canvas.calls[0].pen, (CanvasPen{clBlack, 1, psSolid, pmCopy}));
        // One below the lowest code would be symbol 0, which does not exist, so nothing is drawn
        // and no error is raised. The canvas is therefore still empty when code 32 is drawn next.
        point.SymbolCode = 31;
        canvas.clear();
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.calls.size(), 0);
        point.SymbolCode = 32;  // the lowest code drawn: symbol 1, the filled square
        point.Draw(canvas, kTenPerUnit);
        QCOMPARE(canvas.ops(), QStringList({"polygon"}));
        // The point takes its colour from the brush half of the block and ignores the pen colour.
        point.SetStyle(TObjStyle{0x111111, pmCopy, 1, psSolid, 0x222222, bsSolid});
        QCOMPARE(point.Color, 0x222222);

        // The others through CreateFileObject(1), with their defaults.
        TPolyLineSetD2 lines;
        lines.AddLine(TPolyLineD2({P(0, 0), P(1, 1)}));
        TSimplePolyRgnSetD2 region;
        region.Outline().AddPolygon(TPolyLineD2({P(0, 0), P(1, 0), P(0, 1)}));
        const TIsoEllipseRgnD2 ellipse(P(0, 0), 2, 1);
        QCOMPARE(QString(lines.CreateFileObject(1)->ClassName()), QString("TPolyLineSetD2_MINF"));
        const auto area = region.CreateFileObject(1);
        QCOMPARE(QString(area->ClassName()), QString("TSimplePolyRgnSetD2_MINF"));
        const auto& a = static_cast<const TSimplePolyRgnSetD2_MINF&>(*area);
        // The defaults are a black solid pen of width 1 and a solid brush, pattern 2 in both
        // cases. 16711680 is 0xFF0000, the fill colour that the ellipse below reports in its style
        // block.
        QCOMPARE((std::array{a.PenWidth, a.PenColor, a.PenPattern, a.BrushPattern, a.BrushColor,
                             a.BrushColor2}),
                 (std::array{1, 0, 2, 2, 16711680, 32768}));
        const auto e = ellipse.CreateFileObject(1);
        QCOMPARE(QString(e->ClassName()), QString("TIsoEllipseRgnD2_MINF"));
        TSpatialObjInfo info;
        e->GetObjInfo(info, nullptr);
        QCOMPARE(info.Style, (TObjStyle{0, pmCopy, 1, psSolid, 16711680, bsSolid}));
        QCOMPARE(info.SubType, std::int16_t(0));
    }
};

// The tests run without an application object, so nothing here may depend on one; this is a
// further reason for the fake text measurer. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestFileObjects)
#include "tst_file_objects.moc"
