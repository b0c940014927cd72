/*
 * Draws the map view's cursors as character grids, packs each into the 258-byte mask form, turns
 * that into a QCursor and keeps it by number in one list for the whole process. RegisterMapCursors
 * runs this path for the entries of kCursors; until then ApplicationCursor finds only what was
 * registered by hand. Building cursors needs a running QGuiApplication, so registration has to
 * wait for it. SetScreenCursor works apart from the list and keeps at most one override of its own
 * on Qt's cursor stack.
 */
#include "carto/widgets/MapCursors.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <array>
#include <cmath>
#include <initializer_list>

namespace kdv::carto {

namespace {

constexpr int kSide = 32;
// One bit per pixel: 32 * 32 / 8 = 128 bytes for each mask.
constexpr int kMaskBytes = kSide * kSide / 8;

// A cursor picture: ' ' shows what lies under it, '#' black, '.' white, '~' inverts it.
class Picture {
public:
    Picture() { m_rows.fill(QByteArray(kSide, ' ')); }

    // Pixels outside the grid are dropped, so shapes may run over its edge.
    void put(int x, int y, char c) {
        if (x >= 0 && x < kSide && y >= 0 && y < kSide)
            m_rows[std::size_t(y)][x] = c;
    }
    // Rows of art laid over the picture from (x, y); blanks leave it as it is.
    void art(int x, int y, std::initializer_list<const char*> rows) {
        for (const char* row : rows) {
            for (int i = 0; row[i]; ++i)
                if (row[i] != ' ')
                    put(x + i, y, row[i]);
            ++y;
        }
    }
    // Pixels whose centres lie between the two radii.
    void ring(double cx, double cy, double inner, double outer, char c) {
        // Both radii are inclusive, so where two rings share a radius the one drawn later gets the
        // pixels lying exactly on it.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d >= inner && d <= outer)
                    put(x, y, c);
            }
    }
    // Both corners are included: 9 to 17 by 12 to 14 is 9 x 3 pixels.
    void box(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                put(x, y, c);
    }
    // A dotted outline, black and white in turn, on a white ground inside.
    void dottedFrame(int x0, int y0, int x1, int y1) {
        box(x0, y0, x1, y1, '.');
        for (int x = x0; x <= x1; ++x) {
            put(x, y0, (x - x0) % 2 ? '.' : '#');
            put(x, y1, (x - x0) % 2 ? '.' : '#');
        }
        // The sides are drawn after the top and bottom and so decide the corners. In the frame
        // from (13,17) to (28,28) the top edge makes (28,17) white, then the right side makes it
        // black.
        for (int y = y0; y <= y1; ++y) {
            put(x0, y, (y - y0) % 2 ? '.' : '#');
            put(x1, y, (y - y0) % 2 ? '.' : '#');
        }
    }

    QByteArray data(int hotX, int hotY) const {
        // Starts all zero, and 0/0 is black, so '#' needs no bit set below.
        QByteArray d(kCursorDataSize, '\0');
        d[0] = char(hotX);
        d[1] = char(hotY);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const char c = m_rows[std::size_t(y)][x];
                // Pixel (10,3) is byte 3 * 4 + 1 = 13 with bit 0x20, which is d[15] in the AND
                // mask and d[143] in the XOR mask. This layout must stay in step with
                // GenerateCursor.
                const int byte = y * 4 + x / 8;
                const char bit = char(0x80 >> (x % 8));
                if (c == ' ' || c == '~')
                    d[2 + byte] = char(d[2 + byte] | bit);
                if (c == '.' || c == '~')
                    d[2 + kMaskBytes + byte] = char(d[2 + kMaskBytes + byte] | bit);
            }
        return d;
    }

private:
    std::array<QByteArray, kSide> m_rows;
};

// The tip is at (0,0), which is why the cursors drawn with it have their hot spot there.
void arrow(Picture& p) {
    p.art(0, 0,
          {"#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#",
           "#........#", "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#",
           "      ##"});
}

void magnifier(Picture& p, bool plus) {
    // The white disc goes first; the black rim then takes over the pixels at distance 8. The
    // centre (13,13) is also the hot spot, so moving the lens means changing kCursors too.
    p.ring(13, 13, 0, 8, '.');
    p.ring(13, 13, 8, 10, '#');
    p.box(9, 12, 17, 14, '#');
    // The horizontal bar serves both cursors; only the upright one tells zooming in from zooming
    // out.
    if (plus)
        p.box(12, 9, 14, 17, '#');
    // The handle runs down to the right one pixel a step; its last black box ends at (29,29),
    // still inside the grid.
    for (int i = 0; i < 9; ++i) {
        p.box(19 + i, 20 + i, 21 + i, 21 + i, '#');
        p.put(22 + i, 21 + i, '.');
        p.put(19 + i, 22 + i, '.');
    }
}

Picture picture(int number) {
    Picture p;
    switch (number) {
        case crZoomIn:
        case crZoomOut:
            magnifier(p, number == crZoomIn);
            break;
        case crFlatHand:
            p.art(
                0, 6,
                {"       ##", "    ## #..###", "   #..##..#..#", "   #..##..#..# #",
                 "    #..#..#..##.#", "    #..#..#..#..#", " ## #........#..#", "#..##...........#",
                 "#...#..........#", " #.............#", "  #............#", "  #...........#",
                 "   #..........#", "    #........#", "     #.......#", "     #.......#"});
            break;
        case crGripHand:
            p.art(0, 9,
                  {"    ## ## ##", "   #..#..#..##", "   #..#..#..#.#", "  ##.........#.#",
                   " #.#...........#", " #.............#", "  #............#", "  #...........#",
                   "   #..........#", "    #........#", "     #.......#", "     #.......#"});
            break;
        case crSelectRect:
            arrow(p);
            p.dottedFrame(13, 17, 28, 28);
            break;
        case crSelectCircle:
            arrow(p);
            p.ring(21, 23, 0, 7, '.');
            // Steps of 2 * pi / 24, or 15 degrees, put 24 separate black dots around the white
            // disc.
            for (int a = 0; a < 48; a += 2) {
                const double t = a * M_PI / 24;
                p.put(int(std::lround(21 + 7 * std::cos(t))),
                      int(std::lround(23 + 7 * std::sin(t))), '#');
            }
            break;
        case crInfo:
            arrow(p);
            p.box(15, 15, 21, 28, '.');
            p.box(17, 16, 19, 17, '#');
            p.box(17, 19, 19, 26, '#');
            p.box(16, 19, 16, 19, '#');
            p.box(16, 26, 20, 27, '#');
            break;
        case crLasso:
            arrow(p);
            // Here the white ring comes second, so pixels at distance exactly 5, such as (24,23),
            // end up white.
            p.ring(21, 19, 5, 6.5, '#');
            p.ring(21, 19, 4, 5, '.');
            p.art(14, 23, {" #.", "#.", "#.", " #.", "  #", "  #"});
            break;
        // An unknown number leaves the picture blank, which as a cursor shows nothing.
        default:
            break;
    }
    return p;
}

struct CursorSpec {
    int number;
    int hotX;
    int hotY;
};
// Both hands share one hot spot, so changing from one to the other does not shift the point under
// the mouse.
constexpr CursorSpec kCursors[] = {
    {crZoomIn, 13, 13},   {crZoomOut, 13, 13},    {crFlatHand, 6, 18}, {crGripHand, 6, 18},
    {crSelectRect, 0, 0}, {crSelectCircle, 0, 0}, {crInfo, 0, 0},      {crLasso, 0, 0}};

QHash<int, QCursor>& cursorList() {
    // Built at first use, so callers do not depend on the order in which static objects are set
    // up.
    static QHash<int, QCursor> list;
    return list;
}

}  // namespace

// Returned by reference so that the handler can be replaced by assignment; an empty function turns
// the messages off.
std::function<void(const QString&)>& CartoShowMessage() {
    static std::function<void(const QString&)> show = [](const QString& text) {
        QMessageBox::warning(nullptr, QCoreApplication::applicationName(), text);
    };
    return show;
}

std::optional<QCursor> GenerateCursor(const QByteArray& data) {
    // The exact length is checked first because everything below indexes the data without further
    // tests.
    if (data.size() != kCursorDataSize) {
        if (CartoShowMessage())
            CartoShowMessage()(QString::fromLatin1(kCursorDataError));
        return std::nullopt;
    }
    // AND 1 / XOR 0 shows the ground, 0/0 black, 0/1 white, 1/1 inverts: as a Qt cursor the
    // mask is the AND mask inverted and the bitmap is set where both masks agree.
    QByteArray bitmap(kMaskBytes, '\0'), mask(kMaskBytes, '\0');
    // AND byte 0xF0 with XOR byte 0x0C gives mask 0x0F and bitmap 0x03: four pixels of ground, two
    // white, two black.
    for (int i = 0; i < kMaskBytes; ++i) {
        const auto a = std::uint8_t(data[2 + i]), x = std::uint8_t(data[2 + kMaskBytes + i]);
        mask[i] = char(~a);
        bitmap[i] = char(~(a ^ x));
    }
    const QSize size(kSide, kSide);
    // Format_Mono puts the leftmost pixel in the high bit, as the data does; fromData's default
    // order would mirror each group of eight pixels. The hot spot bytes are read unsigned, since
    // char may be signed.
    return QCursor(QBitmap::fromData(size, reinterpret_cast<const uchar*>(bitmap.constData()),
                                     QImage::Format_Mono),
                   QBitmap::fromData(size, reinterpret_cast<const uchar*>(mask.constData()),
                                     QImage::Format_Mono),
                   std::uint8_t(data[0]), std::uint8_t(data[1]));
}

void RegisterCursor(int number, const QCursor& cursor) {
    // A cursor already kept under the number is replaced.
    cursorList().insert(number, cursor);
}

std::optional<QCursor> ApplicationCursor(int number) {
    const auto it = cursorList().constFind(number);
    if (it == cursorList().constEnd())
        return std::nullopt;
    return *it;
}

QByteArray MapCursorData(int number) {
    for (const CursorSpec& c : kCursors)
        if (c.number == number)
            return picture(number).data(c.hotX, c.hotY);
    // An unknown number gives an empty array, which GenerateCursor answers with the data error.
    return {};
}

void RegisterMapCursors() {
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so later calls do nothing, and a cursor replaced since through
    // RegisterCursor is kept.
    done = true;
    for (const CursorSpec& c : kCursors)
        if (const auto cursor = GenerateCursor(MapCursorData(c.number)))
            RegisterCursor(c.number, *cursor);
}

void SetScreenCursor(const std::optional<QCursor>& cursor) {
    // Only the override set here is changed or taken back.
    static bool shown = false;
    if (!cursor) {
        // Without an override of its own this must not restore, or it would take away one set
        // elsewhere.
        if (shown)
            QGuiApplication::restoreOverrideCursor();
        shown = false;
        return;
    }
    // Changing replaces the top of Qt's stack. Setting again would push a second entry, and the
    // single restore above would then uncover the earlier cursor instead of the default.
    if (shown)
        QGuiApplication::changeOverrideCursor(*cursor);
    else
        QGuiApplication::setOverrideCursor(*cursor);
    shown = true;
}

}  // namespace kdv::carto
