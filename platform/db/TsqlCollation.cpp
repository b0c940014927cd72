/*
 * Gives SQLite connections text comparison and LIKE, UPPER and LOWER functions that go by letters,
 * accents and case instead of bytes. Comparison and LIKE both rest on computeWeight, which turns a
 * character into a primary weight, an accent rank and a capital flag; the weights are cached in
 * tables that threads share. compareTexts drops what both texts begin with, tries a quick ASCII
 * pass, and otherwise reads both texts as streams of weighed units. LIKE packs each weight into a
 * 64-bit key, compiles the pattern into tokens over such keys and matches the two.
 * registerTsqlCollations hooks all of this into a connection, so it has to run on each connection
 * whose statements use these names.
 */
#include "platform/db/TsqlCollation.h"

#include <sqlite3.h>

#include <QList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace kdv::db {

namespace {

// Primary weights, by class: symbols and blanks before digits before Latin letters before the
// letters of other scripts; within a class by the (case-folded, accent-free) character.
constexpr quint32 kSymbols = 0x01000000;
// The classes lie 0x01000000 apart while the highest code point is 0x10FFFF, so a class base plus
// a code point never reaches the next class.
constexpr quint32 kDigits = 0x02000000;
constexpr quint32 kLatin = 0x03000000;
constexpr quint32 kLetters = 0x04000000;

// How a character sorts. Hyphens, apostrophes and control characters are ignorable (no unit):
// "co-op" sorts beside "coop", after it, and is not equal to it. A few letters expand to two
// units ("ß" as "ss", "æ" as "ae").
struct Weight {
    // The second primary weight counts only when units is 2; with units 0 neither is read by a
    // comparison.
    quint32 primary[2] = {0, 0};
    quint8 units = 1;
    quint8 upper = 0;       // capitals: lower case sorts first where case counts
    // Several accents are packed as digits in base 512, the innermost mark in the highest digit.
    quint32 secondary = 0;  // the accents, 0 for none
};

// The order of the accents between letters that differ in nothing else.
quint32 accentRank(char32_t mark) {
    // Ranks must stay between 1 and 510: computeWeight packs them in base 512, where 0 means no
    // accent and 511 marks a digit of another script. The default gives 20 to 275, above all the
    // ranks named here.
    switch (mark) {
        case 0x0301:
            return 1;  // acute
        case 0x0300:
            return 2;  // grave
        case 0x0306:
            return 3;  // breve
        case 0x0302:
            return 4;  // circumflex
        case 0x030C:
            return 5;  // caron
        case 0x030A:
            return 6;  // ring
        case 0x0308:
            return 7;  // diaeresis
        case 0x030B:
            return 8;  // double acute
        case 0x0303:
            return 9;  // tilde
        case 0x0307:
            return 10;  // dot above
        case 0x0338:
            return 11;  // stroke
        case 0x0327:
            return 12;  // cedilla
        case 0x0328:
            return 13;  // ogonek
        case 0x0304:
            return 14;  // macron
        default:
            return 20 + (mark & 0xFF);
    }
}

// Letters without a canonical decomposition that sort as another letter with a mark, or as two.
bool specialLetter(char32_t c, Weight* w, char32_t* base, quint32* mark) {
    // The secondary weight is left alone, since the caller may still have accents to add. "ß"
    // becomes kLatin + 18 twice, the same primaries as "ss", so the two compare equal.
    const auto expand = [&](char a, char b, bool upper) {
        w->units = 2;
        w->primary[0] = kLatin + quint32(a - 'a');
        w->primary[1] = kLatin + quint32(b - 'a');
        w->upper = upper;
        return true;
    };
    switch (c) {
        case 0x00DF:
            return expand('s', 's', false);  // ß
        case 0x1E9E:
            return expand('s', 's', true);
        case 0x00E6:
            return expand('a', 'e', false);  // æ
        case 0x00C6:
            return expand('a', 'e', true);
        case 0x0153:
            return expand('o', 'e', false);  // œ
        case 0x0152:
            return expand('o', 'e', true);
        case 0x00FE:
            return expand('t', 'h', false);  // þ
        case 0x00DE:
            return expand('t', 'h', true);
        case 0x0133:
            return expand('i', 'j', false);  // ĳ
        case 0x0132:
            return expand('i', 'j', true);
        default:
            break;
    }
    struct Marked {
        char32_t letter, base;
        quint32 mark;
    };
    // The base keeps the case of the letter, because computeWeight takes the capital flag from the
    // base. Dotless "ı" becomes "i" with a dot above, so it differs from "i" by accent only.
    static constexpr Marked marked[] = {
        {0x00F8, 'o', 0x0338}, {0x00D8, 'O', 0x0338}, {0x0111, 'd', 0x0338}, {0x0110, 'D', 0x0338},
        {0x00F0, 'd', 0x0338}, {0x00D0, 'D', 0x0338}, {0x0127, 'h', 0x0338}, {0x0126, 'H', 0x0338},
        {0x0142, 'l', 0x0338}, {0x0141, 'L', 0x0338}, {0x0167, 't', 0x0338}, {0x0166, 'T', 0x0338},
        {0x0131, 'i', 0x0307}, {0x017F, 's', 0x0307}, {0x0140, 'l', 0x0307}, {0x013F, 'L', 0x0307}};
    for (const Marked& m : marked)
        if (m.letter == c) {
            *base = m.base;
            *mark = m.mark;
            return false;
        }
    return false;
}

// Every order and match in this file follows from this function. SQLite keeps text indexes sorted
// by their collation, so an index already stored under one of these names has to be rebuilt when a
// change here alters the order.
Weight computeWeight(char32_t c) {
    Weight w;
    if (c == '-' || c == '\'' || c == 0x00AD || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        w.units = 0;
        return w;
    }
    char32_t base = c;
    quint32 mark = 0;
    if (specialLetter(c, &w, &base, &mark))
        return w;
    // the marks of a canonical decomposition, outermost last: "ǖ" is u, diaeresis, macron
    QVarLengthArray<quint32, 4> marks;
    if (mark) {
        marks.append(accentRank(mark));
        mark = 0;
    }
    // Peels marks off until the base has no canonical decomposition left. Compatibility
    // decompositions are not followed, so a full-width letter keeps its own code point as its
    // base.
    while (QChar::decompositionTag(base) == QChar::Canonical) {
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        const QList<uint> parts = d.toUcs4();
        // Going from the last part back to the second, each inserted at the front, leaves the
        // innermost mark first. "ǖ" ends with the ranks 7 and 14, which pack to 7 * 512 + 14 =
        // 3598.
        for (qsizetype i = parts.size() - 1; i >= 1; --i)
            marks.insert(marks.cbegin(), accentRank(parts[i]));
        base = parts.first();
        // A base uncovered by the decomposition may itself be special: "ǽ" is "æ" with an acute,
        // so it gets the two units of "ae" and the secondary weight 1.
        if (specialLetter(base, &w, &base, &mark)) {
            w.secondary = 0;
            for (quint32 m : marks)
                w.secondary = w.secondary * 512 + m;
            return w;
        }
        // The mark that belongs to the letter itself counts as the innermost. "ǿ" first gives up
        // its acute, then "ø" turns into "o" with a stroke: 11 * 512 + 1 = 5633.
        if (mark) {
            marks.insert(marks.cbegin(), accentRank(mark));
            mark = 0;
        }
    }
    for (quint32 m : marks)
        w.secondary = w.secondary * 512 + m;
    if (QChar::isLetter(base)) {
        // Case is kept apart from the primary weight, which is taken from the lower-case form; "A"
        // and "a" therefore share kLatin + 0 and differ only in this flag.
        w.upper = QChar::isUpper(base) || QChar::isTitleCase(base);
        const char32_t folded = QChar::toLower(base);
        w.primary[0] = folded >= 'a' && folded <= 'z' ? kLatin + quint32(folded - 'a')
                                                      : kLetters + quint32(folded);
    } else if (QChar::category(base) == QChar::Number_DecimalDigit) {
        // Digits weigh by their value in any script. An Arabic-Indic five has the primary weight
        // of "5" and is told from it by the 511 below, as if by an accent.
        w.primary[0] = kDigits + quint32(QChar::digitValue(base));
        if (base >= 0x80)
            w.secondary = w.secondary * 512 + 511;  // another script's digit
    } else {
        w.primary[0] = kSymbols + quint32(base);
    }
    return w;
}

// The weights of the characters below U+0080, made once.
const std::array<Weight, 128>& asciiWeights() {
    static const std::array<Weight, 128> table = [] {
        std::array<Weight, 128> t;
        for (char32_t c = 0; c < 128; ++c)
            t[c] = computeWeight(c);
        return t;
    }();
    return table;
}

// The other characters of the basic plane are weighed a block of 256 at a time, on first use
// (from any thread: a block made twice is made alike, and one of the two is kept).
Weight weightOf(char32_t c) {
    if (c < 0x80)
        return asciiWeights()[c];
    // The block table has 256 slots of 256 characters, which covers the basic plane only; anything
    // higher is weighed anew at each call.
    if (c > 0xFFFF)
        return computeWeight(c);
    static std::array<std::atomic<const Weight*>, 256> blocks{};
    // The high byte of the character picks the block and the low byte the entry in it: U+0416 is
    // entry 0x16 of block 4.
    std::atomic<const Weight*>& slot = blocks[c >> 8];
    const Weight* block = slot.load(std::memory_order_acquire);
    if (!block) {
        auto* made = new Weight[256];
        for (char32_t i = 0; i < 256; ++i)
            made[i] = computeWeight((c & ~char32_t(0xFF)) | i);
        const Weight* expected = nullptr;
        // The release half of the exchange publishes the filled block, and the acquire load above
        // pairs with it, so a reader never sees a half-made one. When another thread was first,
        // expected now holds its block. A published block is never freed, so readers need no lock.
        if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
            block = made;
        } else {
            delete[] made;
            block = expected;
        }
    }
    return block[c & 0xFF];
}

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end) {
    // The lead byte is consumed before anything is checked, so each call moves on by at least one
    // byte and the loops that call this end. The caller must make sure that p is before end.
    const unsigned char b = *p++;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (more == 0 || end - p < more)
        return b;
    // The mask leaves the payload of the lead byte: five bits with one byte to follow, four with
    // two, three with three. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, "é".
    char32_t c = b & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // p still stands just after the lead byte here, so the bytes that failed to continue the
        // sequence are read again as characters of their own.
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += more;
    return c;
}

struct Unit {
    quint32 primary;
    quint32 secondary;
    quint8 upper;
};

// An ignorable character where it stood: after how many units.
struct Ignored {
    // Counted in units, not bytes or characters, so that positions agree between texts that spell
    // a letter differently, such as "æ" and "ae".
    int position;
    char32_t character;
    bool operator==(const Ignored&) const = default;
};

// The units of a text, one at a time, blanks at its end left out.
class UnitReader {
public:
    // Keeps pointers into the caller's text, which must outlive the reader.
    UnitReader(const char* text, int bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (bytes > 0 && p[bytes - 1] == ' ')
            --bytes;
        p_ = p;
        end_ = p + bytes;
    }
    // Gives the next unit, or false at the end of the text. Ignorable characters are noted on the
    // way, so ignored() is complete only after this has returned false.
    bool next(Unit& u) {
        if (pending_) {
            // The second unit of an expanded letter carries no accent; the first has it already.
            // That keeps "æ" equal to "ae" at every level.
            u = {pendingPrimary_, 0, pendingUpper_};
            pending_ = false;
            ++position_;
            return true;
        }
        while (p_ < end_) {
            if (*p_ < 0x80) {
                const unsigned char b = *p_++;
                const Weight& w = asciiWeights()[b];
                if (w.units == 0) {
                    ignored_.append({position_, b});
                    continue;
                }
                u = {w.primary[0], 0, w.upper};
                ++position_;
                return true;
            }
            const char32_t c = decodeUtf8(p_, end_);
            const Weight w = weightOf(c);
            if (w.units == 0) {
                ignored_.append({position_, c});
                continue;
            }
            u = {w.primary[0], w.secondary, w.upper};
            if (w.units == 2) {
                pending_ = true;
                pendingPrimary_ = w.primary[1];
                pendingUpper_ = w.upper;
            }
            ++position_;
            return true;
        }
        return false;
    }
    const QVarLengthArray<Ignored, 4>& ignored() const { return ignored_; }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    int position_ = 0;
    bool pending_ = false;
    quint32 pendingPrimary_ = 0;
    quint8 pendingUpper_ = 0;
    QVarLengthArray<Ignored, 4> ignored_;
};

// Never gives 0, so callers must have found the two sides different first.
int sign(bool less) {
    return less ? -1 : 1;
}

}  // namespace

namespace {

// The weights of the characters below U+0080 in arrays of their own, for the fast path.
struct AsciiTable {
    quint32 primary[128];
    quint8 upper[128];
    bool plain[128];  // neither ignorable nor expanding
    AsciiTable() {
        for (int c = 0; c < 128; ++c) {
            const Weight& w = asciiWeights()[c];
            primary[c] = w.primary[0];
            upper[c] = w.upper;
            plain[c] = w.units == 1;
        }
    }
};
const AsciiTable asciiTable;

// Texts of plain ASCII letters, digits and symbols, compared at once: -2 when either holds
// anything else (an ignorable character, or one beyond ASCII), which the units compare.
int compareAscii(TextCollation collation, const unsigned char* a, int aBytes,
                 const unsigned char* b, int bBytes) {
    const AsciiTable& t = asciiTable;
    int cases = 0;
    const int n = std::min(aBytes, bBytes);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if (((ca | cb) & 0x80) || !t.plain[ca] || !t.plain[cb])
            return -2;
        if (ca == cb)
            continue;
        // The first primary difference decides whatever follows, so the rest of the texts need not
        // be looked at, not even for characters beyond ASCII.
        if (t.primary[ca] != t.primary[cb])
            return t.primary[ca] < t.primary[cb] ? -1 : 1;
        // Different ASCII characters with the same primary weight can only be the two cases of one
        // letter. The first such pair is remembered and counts only if nothing stronger differs
        // later.
        if (cases == 0)
            cases = t.upper[ca] < t.upper[cb] ? -1 : 1;
    }
    // the longer one is greater, but for characters the units weigh otherwise
    const unsigned char* rest = aBytes > n ? a : b;
    // Length alone would mislead when the tail is ignorable. With case counted, "Coop" against
    // "coop-" would come out smaller for being shorter, but the units are alike and the capital
    // makes it the greater.
    for (int i = n; i < std::max(aBytes, bBytes); ++i)
        if ((rest[i] & 0x80) || !t.plain[rest[i]])
            return -2;
    if (aBytes != bBytes)
        return aBytes < bBytes ? -1 : 1;
    return collation == TextCollation::CaseSensitive ? cases : 0;
}

}  // namespace

// Returns -1, 0 or 1. The levels apply in this order: primary weights, number of units, accents,
// case, and last the ignorable characters. The collation only chooses whether accents and case
// take part.
int compareTexts(TextCollation collation, const char* a, int aBytes, const char* b, int bBytes) {
    // blanks that end a text do not count
    while (aBytes > 0 && a[aBytes - 1] == ' ')
        --aBytes;
    while (bBytes > 0 && b[bBytes - 1] == ' ')
        --bBytes;
    // the same characters that begin both weigh the same in both
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    int same = 0;
    while (same < aBytes && same < bBytes && x[same] == y[same])
        ++same;
    // The shared bytes may end inside a character: "é" (C3 A9) and "è" (C3 A8) share C3. Stepping
    // back to a lead byte keeps the decoder from starting on a continuation byte.
    while (same > 0 && ((same < aBytes && (x[same] & 0xC0) == 0x80) ||
                        (same < bBytes && (y[same] & 0xC0) == 0x80)))
        --same;
    a += same;
    b += same;
    aBytes -= same;
    bBytes -= same;
    const int ascii = compareAscii(collation, reinterpret_cast<const unsigned char*>(a), aBytes,
                                   reinterpret_cast<const unsigned char*>(b), bBytes);
    if (ascii != -2)
        return ascii;
    UnitReader ra(a, aBytes), rb(b, bBytes);
    int accents = 0, cases = 0;
    Unit ua, ub;
    for (;;) {
        const bool moreA = ra.next(ua);
        const bool moreB = rb.next(ub);
        // A text that runs out first is the smaller, even if an accent or a capital differed
        // earlier. When both run out together, both readers have seen their whole text and their
        // ignored lists are complete.
        if (!moreA || !moreB) {
            if (moreA != moreB)
                return moreA ? 1 : -1;
            break;
        }
        if (ua.primary != ub.primary)
            return sign(ua.primary < ub.primary);
        // Only the first accent difference is kept, and it must wait for the end of the loop,
        // because a primary difference further on outweighs it.
        if (accents == 0 && ua.secondary != ub.secondary)
            accents = sign(ua.secondary < ub.secondary);
        if (cases == 0 && ua.upper != ub.upper)
            cases = sign(ua.upper < ub.upper);
    }
    if (accents != 0 && collation != TextCollation::AccentInsensitive)
        return accents;
    if (cases != 0 && collation == TextCollation::CaseSensitive)
        return cases;
    // the same letters: the ignorable characters, where they stand, tell the texts apart
    const auto& ia = ra.ignored();
    const auto& ib = rb.ignored();
    for (qsizetype i = 0; i < ia.size() && i < ib.size(); ++i) {
        if (ia[i] == ib[i])
            continue;
        // The text whose ignorable character stands later sorts first: "co-op" comes before
        // "c-oop".
        if (ia[i].position != ib[i].position)
            return sign(ia[i].position > ib[i].position);
        return sign(ia[i].character < ib[i].character);
    }
    // With all shared entries alike, the text with fewer ignorable characters sorts first, so
    // "coop" comes before "co-op".
    return ia.size() == ib.size() ? 0 : sign(ia.size() < ib.size());
}

int compareTexts(TextCollation collation, const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return compareTexts(collation, x.constData(), int(x.size()), y.constData(), int(y.size()));
}

// Maps a collation name, in any case of letters, to the name registered with SQLite; a null string
// means that the name is not supported. Only the two prefixes below are taken, so a name with
// something between prefix and suffix, as in Latin1_General_100_CI_AS, is refused.
QString sqliteCollationName(QStringView tsqlName) {
    const QString name = tsqlName.toString().toUpper();
    if (name == QLatin1String("DATABASE_DEFAULT"))
        return QString::fromLatin1(kDefaultCollation);
    // A view into name, which has to stay alive as long as rest is used.
    QStringView rest(name);
    if (rest.startsWith(QLatin1String("LATIN1_GENERAL_")))
        rest = rest.mid(15);
    else if (rest.startsWith(QLatin1String("SQL_LATIN1_GENERAL_CP1_")))
        rest = rest.mid(23);
    else
        return {};
    if (rest == QLatin1String("CI_AS"))
        return QString::fromLatin1(kDefaultCollation);
    if (rest == QLatin1String("CS_AS"))
        return QString::fromLatin1(kCaseSensitiveCollation);
    if (rest == QLatin1String("CI_AI"))
        return QString::fromLatin1(kAccentInsensitiveCollation);
    return {};
}

namespace {

// A character as LIKE matches it under the default collation: the same key for the same letter
// in either case; ignorable characters match only themselves. Keys order as the collation orders
// single characters, for the ranges of a set.
quint64 likeKey(char32_t c) {
    const Weight w = c < 0x80 ? asciiWeights()[c] : weightOf(c);
    // The two top bits keep the kinds of key apart: ordinary characters lie lowest, letters that
    // expand to two units above them, ignorable characters highest.
    if (w.units == 0)
        return (quint64(1) << 63) | c;
    // The case flag is left out of the key, so "ß" matches its capital. It remains one key,
    // however, so unlike in compareTexts it does not match "ss".
    if (w.units == 2)
        return (quint64(1) << 62) | (quint64(w.primary[0]) << 28) | w.primary[1];
    // The accent fills the low half, so the set [a-z] takes in "é", which lies between "e" and
    // "f", but not "ž", which lies just above "z".
    return (quint64(w.primary[0]) << 32) | w.secondary;
}

struct LikeToken {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind;
    quint64 key = 0;
    // An index and not a pointer, since the list of sets may move its elements while it grows.
    int set = -1;
};

struct LikeSet {
    bool negated = false;
    QVarLengthArray<std::pair<quint64, quint64>, 8> ranges;
    bool contains(quint64 key) const {
        bool in = false;
        for (const auto& [lo, hi] : ranges)
            if (key >= lo && key <= hi) {
                in = true;
                break;
            }
        // A set with no ranges contains nothing, or every character when it is negated.
        return in != negated;
    }
};

struct LikePattern {
    QList<LikeToken> tokens;
    QList<LikeSet> sets;
    bool matchesNothing = false;  // an unclosed "[" or an escape at the end
};

LikePattern compileLike(const QList<uint>& p, int escape) {
    LikePattern out;
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = p[i];
        // Tested before the wildcards, so an escape character that is itself "%" or "_" loses its
        // special meaning in the pattern.
        if (escape >= 0 && c == char32_t(escape)) {
            if (++i >= n) {
                out.matchesNothing = true;
                return out;
            }
            out.tokens.append(LikeToken{LikeToken::Literal, likeKey(p[i])});
        } else if (c == '%') {
            // A run of "%" is stored as one token, since a second one would match nothing more.
            if (out.tokens.isEmpty() || out.tokens.last().kind != LikeToken::AnyRun)
                out.tokens.append(LikeToken{LikeToken::AnyRun});
        } else if (c == '_') {
            out.tokens.append(LikeToken{LikeToken::AnyOne});
        } else if (c == '[') {
            LikeSet set;
            qsizetype j = i + 1;
            if (j < n && p[j] == '^') {
                set.negated = true;
                ++j;
            }
            QVarLengthArray<quint64, 8> items;
            bool closed = false;
            for (; j < n; ++j) {
                char32_t x = p[j];
                // A "]" closes the set even as its first character, so "[]" is an empty set; to be
                // a member it has to be escaped.
                if (x == ']') {
                    closed = true;
                    break;
                }
                // With "!" as the escape, "[!]]" is a set that holds only "]".
                if (escape >= 0 && x == char32_t(escape) && j + 1 < n)
                    x = p[++j];
                const quint64 lo = likeKey(x);
                // "a-f": a range; a "-" first or last stands for itself
                if (j + 2 < n && p[j + 1] == '-' && p[j + 2] != ']') {
                    char32_t y = p[j + 2];
                    // Steps onto the end of the range, so the loop goes on after it. A range whose
                    // start has the higher key contains nothing.
                    j += 2;
                    if (escape >= 0 && y == char32_t(escape) && j + 1 < n)
                        y = p[++j];
                    set.ranges.append({lo, likeKey(y)});
                } else {
                    set.ranges.append({lo, lo});
                }
            }
            if (!closed) {
                out.matchesNothing = true;
                return out;
            }
            out.sets.append(set);
            out.tokens.append(LikeToken{LikeToken::Set, 0, int(out.sets.size() - 1)});
            // Leaves i on the "]", and the loop's own step moves past it.
            i = j;
        } else {
            out.tokens.append(LikeToken{LikeToken::Literal, likeKey(c)});
        }
    }
    return out;
}

bool tokenMatches(const LikePattern& pattern, const LikeToken& t, quint64 key) {
    switch (t.kind) {
        case LikeToken::Literal:
            return t.key == key;
        case LikeToken::AnyOne:
            return true;
        case LikeToken::Set:
            return pattern.sets[t.set].contains(key);
        case LikeToken::AnyRun:
            break;
    }
    return false;
}

// Matches without recursion, remembering only the latest "%". Going back to an earlier one is
// never needed, because the tokens between two "%" were already matched at the earliest place they
// fit.
bool matchKeys(const LikePattern& pattern, const quint64* value, qsizetype n, quint64 blank) {
    if (pattern.matchesNothing)
        return false;
    const QList<LikeToken>& tokens = pattern.tokens;
    const qsizetype count = tokens.size();
    const auto restBlank = [&](qsizetype from) {
        for (qsizetype k = from; k < n; ++k)
            if (value[k] != blank)
                return false;
        return true;
    };
    qsizetype p = 0, v = 0, starP = -1, starV = 0;
    while (v < n) {
        if (p < count && tokens[p].kind == LikeToken::AnyRun) {
            starP = p++;
            starV = v;
            continue;
        }
        if (p < count && tokenMatches(pattern, tokens[p], value[v])) {
            ++p;
            ++v;
            continue;
        }
        // blanks that end the value are as good as none
        if (p == count && restBlank(v))
            return true;
        if (starP < 0)
            return false;
        // Lets the latest "%" take one more character and tries again after it. For "%ab" on
        // "aab", "a" matches at 0, "b" fails at 1, the run grows to one character, and "ab" then
        // matches from 1.
        p = starP + 1;
        v = ++starV;
    }
    while (p < count && tokens[p].kind == LikeToken::AnyRun)
        ++p;
    // Blanks count in the pattern, unlike those that end the value: "abc" does not match the
    // pattern "abc " because a token is left over.
    return p == count;
}

// The keys of a text's characters.
void keysOf(const char* text, int bytes, QVarLengthArray<quint64, 256>* keys) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + bytes;
    // A character takes at least one byte, so the byte count is room enough.
    keys->reserve(bytes);
    while (p < end)
        keys->append(likeKey(*p < 0x80 ? char32_t(*p++) : decodeUtf8(p, end)));
}

QString escapeError(const QString& escape) {
    return QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.")
        .arg(escape);
}

// A pattern compiled for the statement's run, kept while its text stays the same.
struct CompiledLike {
    QByteArray text;
    int escape;
    LikePattern pattern;
};

// SQLite calls this for "value LIKE pattern ESCAPE e" with the pattern first, then the value, then
// the escape. A NULL in any of them gives NULL, neither true nor false.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    int escape = -1;
    if (argc > 2) {
        const QString e =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])),
                              sqlite3_value_bytes(argv[2]));
        const QList<uint> e4 = e.toUcs4();
        if (e4.size() != 1) {
            const QByteArray message = escapeError(e).toUtf8();
            return sqlite3_result_error(ctx, message.constData(), int(message.size()));
        }
        escape = int(e4.first());
    }
    const char* patternText = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const auto* kept = static_cast<const CompiledLike*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<CompiledLike> made;
    // The auxiliary data belongs to the pattern argument alone, so the escape has to be compared
    // too: it could differ from row to row under the same pattern.
    if (!kept || kept->escape != escape ||
        kept->text != QByteArrayView(patternText, patternBytes)) {
        made.reset(new CompiledLike{
            QByteArray(patternText, patternBytes), escape,
            compileLike(QString::fromUtf8(patternText, patternBytes).toUcs4(), escape)});
        kept = made.get();
    }
    QVarLengthArray<quint64, 256> keys;
    keysOf(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]),
           &keys);
    const bool match = matchKeys(kept->pattern, keys.constData(), keys.size(), likeKey(' '));
    // The result is set before the compiled pattern is handed over, because SQLite may destroy
    // auxiliary data as early as the call that sets it; after that call the pattern must not be
    // used.
    sqlite3_result_int(ctx, match ? 1 : 0);
    // kept for the next row while the pattern is a constant or a parameter of the statement
    if (made)
        sqlite3_set_auxdata(ctx, 0, made.release(),
                            [](void* p) { delete static_cast<CompiledLike*>(p); });
}

// UPPER and LOWER with the simple mapping of every letter ("ß" stays one letter).
void changeCase(sqlite3_context* ctx, sqlite3_value* v, bool upper) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int bytes = sqlite3_value_bytes(v);
    // ASCII text is converted in one pass over this buffer. At the first byte beyond ASCII the
    // work is dropped and the whole text is done again by code points, as a changed letter may
    // take a different number of bytes: "ı" has two, its capital "I" one.
    QVarLengthArray<char, 256> ascii(bytes);
    int i = 0;
    for (; i < bytes && static_cast<unsigned char>(text[i]) < 0x80; ++i) {
        const char c = text[i];
        ascii[i] = upper ? (c >= 'a' && c <= 'z' ? char(c - 32) : c)
                         : (c >= 'A' && c <= 'Z' ? char(c + 32) : c);
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the buffer ends
    // with this function.
    if (i == bytes)
        return sqlite3_result_text(ctx, ascii.constData(), bytes, SQLITE_TRANSIENT);
    QList<uint> chars = QString::fromUtf8(text, bytes).toUcs4();
    for (uint& c : chars)
        c = upper ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
    const QByteArray out =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size())
            .toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

int collationCompare(void* collation, int aBytes, const void* a, int bBytes, const void* b) {
    return compareTexts(*static_cast<const TextCollation*>(collation), static_cast<const char*>(a),
                        aBytes, static_cast<const char*>(b), bBytes);
}

}  // namespace

// The same matching as the SQL function, for callers outside a statement. A null escape means
// none. An escape that is not exactly one character gives false and sets the error text if the
// caller passed a place for it; otherwise the error is left as it was.
bool likeMatches(const QString& pattern, const QString& value, const QString* escape,
                 QString* error) {
    int e = -1;
    if (escape) {
        const QList<uint> e4 = escape->toUcs4();
        if (e4.size() != 1) {
            if (error)
                *error = escapeError(*escape);
            return false;
        }
        e = int(e4.first());
    }
    const QByteArray v = value.toUtf8();
    QVarLengthArray<quint64, 256> keys;
    keysOf(v.constData(), int(v.size()), &keys);
    return matchKeys(compileLike(pattern.toUcs4(), e), keys.constData(), keys.size(), likeKey(' '));
}

void registerTsqlCollations(sqlite3* db) {
    // SQLite keeps the address of these values for as long as the connection has the collation, so
    // they must be static and not locals of the call.
    static const TextCollation ci = TextCollation::CaseInsensitive;
    static const TextCollation cs = TextCollation::CaseSensitive;
    static const TextCollation ai = TextCollation::AccentInsensitive;
    struct Name {
        const char* name;
        const TextCollation* collation;
    };
    // the names a COLLATE clause of a statement may give, beside the engine's own
    static const Name names[] = {{kDefaultCollation, &ci},
                                 {kCaseSensitiveCollation, &cs},
                                 {kAccentInsensitiveCollation, &ai},
                                 {"SQL_Latin1_General_CP1_CI_AS", &ci},
                                 {"SQL_Latin1_General_CP1_CS_AS", &cs},
                                 {"SQL_Latin1_General_CP1_CI_AI", &ai},
                                 {"DATABASE_DEFAULT", &ci}};
    for (const Name& n : names)
        sqlite3_create_collation_v2(db, n.name, SQLITE_UTF8,
                                    const_cast<TextCollation*>(n.collation), collationCompare,
                                    nullptr);
    // The deterministic flag lets SQLite compute a call with constant arguments once and accept
    // these functions in indexes, which holds as long as their results depend on the arguments
    // alone.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // SQLite's LIKE operator calls the function named "like", with two arguments or with three
    // when ESCAPE is given, so both forms are replaced to keep them alike.
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(
        db, "upper", 1, flags, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { changeCase(ctx, argv[0], true); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        db, "lower", 1, flags, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { changeCase(ctx, argv[0], false); },
        nullptr, nullptr, nullptr);
}

}  // namespace kdv::db
