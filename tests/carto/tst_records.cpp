/*
 * Pins down the binary layout of the map records and checks how they are read back, down to single
 * byte offsets. Records are encoded, compared with literal bytes or with fields read at fixed
 * offsets, and decoded again to show that nothing is lost. Further slots feed in truncated or
 * non-finite data and counts larger than the stream, create objects from a record plus its stream,
 * and convert text to and from code page 1252. The numbers here describe the stored format, so a
 * changed field order or width makes them fail.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "carto/core/ByteStream.h"
#include "carto/core/Cp1252.h"
#include "carto/core/Errors.h"
#include "carto/core/ObjInfo.h"
#include "carto/core/Point.h"
#include "carto/core/VertexStream.h"

using namespace kdv::carto;

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Each field has a value whose bytes are easy to recognise, so swapped or misaligned fields
    // show up. Integers are little-endian: -2 in 16 bits becomes feff, and 0x02123456 becomes
    // 56341202.
    void objInfoByteForByte() {
        TSpatialObjInfo info;
        info.ObjectType = otPolyLineSet;
        info.SubType = -2;
        info.Deleted = 1;
        info.Centroid = {1.5, -2.0};
        info.Extents = {0, 4, 8, -1};
        info.Style = {0x000000FF, pmXor, 3, psDot, 0x02123456, bsDiagCross};
        const QByteArray expected = QByteArray::fromHex(
            "01"
            "feff"
            "01"
            "000000000000f83f"
            "00000000000000c0"
            "0000000000000000"
            "0000000000001040"
            "0000000000002040"
            "000000000000f0bf"
            "ff000000"
            "0e"
            "03"
            "02"
            "56341202"
            "07");
        // Checks the literal itself first: 4 bytes of header, 16 for the centroid, 32 for the
        // extents and 12 for the style make 64.
        QCOMPARE(expected.size(), 64);
        QCOMPARE(info.encode().toHex(), expected.toHex());
        QCOMPARE(TSpatialObjInfo::decode(expected), info);
        // One byte short must be refused, not filled up with a default.
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, TSpatialObjInfo::decode(expected.left(63)));
    }

    // The text takes 255 bytes, four doubles follow from 255, the angle is at 287, the font name
    // takes 33 bytes from 291, and the size and style at 324 and 326 end the record at 327.
    void textRecordLayout() {
        TTextRec t;
        t.Text = QString::fromUtf8("São €");
        t.X = 1;
        t.Y = 2;
        t.Width = 3;
        t.Height = 4;
        t.Angle = 45.5f;
        t.FontName = QStringLiteral("Arial");
        t.FixedSize = 12;
        t.FontStyle = fsBold | fsUnderline;
        const QByteArray b = t.encode();
        QCOMPARE(b.size(), 327);
        // Each character takes one byte in code page 1252, the euro sign being 80, and a NUL
        // follows.
        QCOMPARE(b.left(6).toHex(), QByteArray("53e36f208000"));
        QCOMPARE(le::getF64(b, 255), 1.0);
        QCOMPARE(le::getF64(b, 279), 4.0);
        QCOMPARE(le::getF32(b, 287), 45.5f);
        // The explicit length 6 keeps the terminating NUL in the comparison.
        QCOMPARE(b.mid(291, 6), QByteArray("Arial\0", 6));
        QCOMPARE(le::getI16(b, 324), std::int16_t(12));
        QCOMPARE(le::getU8(b, 326), std::uint8_t(5));
        QCOMPARE(TTextRec::decode(b), t);

        // Over-long texts keep their terminating NUL.
        t.Text = QString(300, 'x');
        t.FontName = QString(40, 'f');
        const TTextRec back = TTextRec::decode(t.encode());
        // The text field has 255 bytes and the font name 33, and one byte of each is kept for the
        // NUL.
        QCOMPARE(back.Text.size(), 254);
        QCOMPARE(back.FontName.size(), 32);
    }

    void defaultStyles() {
        const QByteArray b = DefaultStyles().encode();
        // 52 bytes of styles come before a 327-byte text record, so offsets written as 52 + n are
        // offset n of that record.
        QCOMPARE(b.size(), 379);
        QCOMPARE(b.mid(0, 12).toHex(), QByteArray("000000000401"
                                                  "00ffff000000"));
        QCOMPARE(le::getI16(b, 12), std::int16_t(1));
        QCOMPARE(le::getI16(b, 14), std::int16_t(8));
        QCOMPARE(le::getU32(b, 23), 0x00FF0000u);
        QCOMPARE(le::getU8(b, 27), std::uint8_t(bsClear));
        QCOMPARE(le::getU32(b, 35), 0x00FF8000u);
        QCOMPARE(le::getU8(b, 39), std::uint8_t(bsSolid));
        QCOMPARE(le::getU32(b, 47), 0x00FFFFFFu);
        QCOMPARE(le::getU8(b, 51), std::uint8_t(bsClear));
        QCOMPARE(b.mid(52, 10), QByteArray("Some Text\0", 10));
        QCOMPARE(le::getF64(b, 52 + 279), 1.0);
        QCOMPARE(b.mid(52 + 291, 6), QByteArray("Arial\0", 6));
        QCOMPARE(TDefaultStyles::decode(b), DefaultStyles());
    }

    void pointVertexStream() {
        const TPointD2 p(1.5, -2.0);
        // The stream starts with 100 bytes of other content. A size of 34 after saving shows that
        // the old bytes are replaced, not just overwritten at the front.
        ByteStream s(QByteArray(100, 'x'));
        p.SaveVertices(s);
        QCOMPARE(s.size(), 34);
        // Two records of 17 bytes, each with two doubles and one byte: the point with 01, then
        // zeros with 00.
        QCOMPARE(s.data().toHex(), QByteArray("000000000000f83f"
                                              "00000000000000c0"
                                              "01"
                                              "0000000000000000"
                                              "0000000000000000"
                                              "00"));
        TPointD2 q;
        int changes = 0;
        q.OnChange = [&](TSpatialObjE2*) { ++changes; };
        // There is no seek between saving and loading, so the pair has to work without the caller
        // rewinding the stream. Loading must report exactly one change.
        q.LoadVertices(s);
        QCOMPARE(q.Pos(), p.Pos());
        QCOMPARE(changes, 1);
    }

    void malformedStreams_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // One byte less than the 17 of a full record.
        QTest::newRow("cut record") << QByteArray(16, '\0');
        QByteArray nan(17, '\0');
        le::putF64(nan, 0, std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("NaN coordinate") << nan;
        QByteArray inf(17, '\0');
        le::putF64(inf, 8, std::numeric_limits<double>::infinity());
        QTest::newRow("infinite coordinate") << inf;
    }
    void malformedStreams() {
        QFETCH(QByteArray, bytes);
        ByteStream s(bytes);
        TPointD2 p(3, 4);
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, p.LoadVertices(s));
        // A failed load must leave the point where it was, so the coordinates have to be checked
        // before they are stored.
        QCOMPARE(p.Pos(), (TFloatPoint{3, 4}));
    }

    void countsCheckedAgainstBytesLeft() {
        ByteStream s;
        s.writeI32(1000);
        s.writeF64(1);
        s.seek(0);
        // 1000 items of 16 bytes would need 16000 bytes, but only the 8 of the double follow the
        // count.
        QVERIFY_THROWS_EXCEPTION(ceDataFormatError, s.readCount(16));
        s.seek(0);
        s.writeI32(-5);
        s.seek(0);
        QCOMPARE(s.readCount(16), -5);  // the caller reads "0 or less" as empty
    }

    // The result column holds the class name on success and the error message on failure; x and y
    // are not read in the failing rows.
    void factory_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fixedSize");
        QTest::addColumn<QString>("result");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("point at centroid") << 3 << 0 << "TPointD2" << 7.0 << 8.0;
        // The centroid is (7, 8) in every row, so (-1, 2) can only come from the text record in
        // the stream.
        QTest::newRow("fixed-size text as its anchor") << 2 << 12 << "TPointD2" << -1.0 << 2.0;
        QTest::newRow("symbol has no plain class")
            << 6 << 0 << "Invalid obj_info.ObjectType field" << 0.0 << 0.0;
        QTest::newRow("unknown type")
            << 200 << 0 << "Invalid obj_info.ObjectType field" << 0.0 << 0.0;
    }
    void factory() {
        QFETCH(int, type);
        QFETCH(int, fixedSize);
        QFETCH(QString, result);
        TSpatialObjInfo info;
        info.ObjectType = std::uint8_t(type);
        info.Centroid = {7, 8};
        TTextRec text;
        text.X = -1;
        text.Y = 2;
        text.FixedSize = std::int16_t(fixedSize);
        ByteStream stream(text.encode());
        try {
            auto obj = TSpatialObjE2::CreateFromObjInfo(info, stream);
            QCOMPARE(QString(obj->ClassName()), result);
            // A cast to a reference throws std::bad_cast for another class, so the position is
            // never read from the wrong type.
            const auto& p = dynamic_cast<const TPointD2&>(*obj);
            QFETCH(double, x);
            QFETCH(double, y);
            QCOMPARE(p.Pos(), (TFloatPoint{x, y}));
        } catch (const InvalidObjInfo& e) {
            QCOMPARE(QString(e.what()), result);
        }
    }

    void cp1252() {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        // Covers all 256 byte values, including the five that code page 1252 leaves unassigned,
        // such as 0x81; these too must survive the round trip.
        QCOMPARE(toCp1252(fromCp1252(all)), all);
        QCOMPARE(fromCp1252("\x80\x9f"), QString::fromUtf8("€Ÿ"));
        // A character outside the code page becomes a question mark, so the text keeps its length.
        QCOMPARE(toCp1252(QString::fromUtf8("ção日")), QByteArray("\xe7\xe3o?"));
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
