/*
 * Converts coordinates between degree, minute and second text and signed decimal degrees, and
 * checks both forms. Latitude and longitude run through the same code: each public text function
 * hands over one of two Axis tables, whose degree width fixes where the later fields stand.
 * toDegrees tests no ranges and gives 0 for unreadable fields, so a caller that must tell a bad
 * text from a real zero has to validate first.
 */
#include "core/lib/UCoordenadas.h"

#include <cmath>

#include <cmath>

#include "core/lib/NumberText.h"
#include "platform/base/MessageService.h"

namespace kdv {

namespace {

// One axis: the width of its degrees field, its limit, its hemisphere letters and messages.
struct Axis {
    qsizetype degreeWidth;
    int limit;
    char16_t positive;
    char16_t negative;
    const char16_t* formatMessage;
    const char16_t* directionMessage;

    // With a degree width of 2, as in 12:34:56(S), the minutes start at 3, the seconds at 6 and
    // the letter is at 9, just after the bracket.
    qsizetype minutesAt() const { return degreeWidth + 1; }
    qsizetype secondsAt() const { return degreeWidth + 4; }
    qsizetype hemisphereAt() const { return degreeWidth + 7; }
};

constexpr Axis kLatitude{
    2,
    90,
    u'N',
    u'S',
    u"Formato da coordenada esta inválido [GG:MM:SS(X)] onde X pode ser N ou S",
    u"Valor do sentido (N=Norte ou S=Sul) da Coordenada esta inválido"};
constexpr Axis kLongitude{
    3,
    180,
    u'L',
    u'O',
    u"Formato da coordenada esta inválido [GGG:MM:SS(X)] onde X pode ser L ou O",
    u"Valor do sentido (L=Leste ou O=Oeste) da Coordenada esta inválido"};

// A text that is too short gives a null character, which matches neither letter; lower case is
// accepted.
QChar hemisphereOf(QStringView text, const Axis& axis) {
    return text.size() > axis.hemisphereAt() ? text[axis.hemisphereAt()].toUpper() : QChar();
}

bool validate(const QString& text, bool showMessages, const Axis& axis) {
    const QStringView t(text);
    const auto seconds = parseIntegerText(t.mid(axis.secondsAt(), 2));
    const auto minutes = parseIntegerText(t.mid(axis.minutesAt(), 2));
    const auto degrees = parseIntegerText(t.left(axis.degreeWidth));
    const char16_t* failure = nullptr;
    if (!seconds || !minutes || !degrees) {
        failure = axis.formatMessage;
    } else {
        const double value = *degrees + *minutes / 60.0 + *seconds / 3600.0;
        const QChar hemisphere = hemisphereOf(t, axis);
        // The limit applies to the sum of the three fields: 90:00:00 passes and 90:00:01 does not.
        // As this test comes first, 89:99:00 (90.65 degrees) is reported as a degree error, not a
        // minute error.
        if (value < 0 || value > axis.limit)
            failure = u"Valor do(s) Grau(s) da Coordenada esta inválido";
        else if (*minutes < 0 || *minutes > 59)
            failure = u"Valor do(s) Minuto(s) da Coordenada esta inválido";
        else if (*seconds < 0 || *seconds > 59)
            failure = u"Valor do(s) Segundos(s) da Coordenada esta inválido";
        else if (hemisphere != axis.positive && hemisphere != axis.negative)
            failure = axis.directionMessage;
    }
    if (failure && showMessages)
        ui::showMessage(ui::MsgIcon::None, QStringLiteral("Aviso"), QString::fromUtf16(failure));
    return !failure;
}

double toDegrees(const QString& text, const Axis& axis) {
    const QStringView t(text);
    // Blanks around each field are dropped before parsing, which validate does not do.
    const auto degrees = parseIntegerText(t.left(axis.degreeWidth).trimmed());
    const auto minutes = parseIntegerText(t.mid(axis.minutesAt(), 2).trimmed());
    const auto seconds = parseIntegerText(t.mid(axis.secondsAt(), 2).trimmed());
    if (!degrees || !minutes || !seconds)
        return 0;
    const double value = *degrees + *minutes / 60.0 + *seconds / 3600.0;
    // The letter sets the sign: 23:33:00(S) is 23 + 33/60 = 23.55 and gives -23.55.
    return hemisphereOf(t, axis) == axis.negative ? -value : value;
}

QString toText(double degrees, const Axis& axis) {
    // Beyond any coordinate (or not a number): written as zero rather than overflowing.
    const bool usable = std::isfinite(degrees) && std::fabs(degrees) < 1e9;
    const double a = usable ? std::fabs(degrees) : 0.0;
    long long d = static_cast<long long>(a);
    const double m = (a - d) * 60;
    long long mm = static_cast<long long>(m);
    // Degrees and minutes are cut and only the seconds are rounded, hence the carries below:
    // 10.99999 gives 10, 59 and 59.964 seconds, which become 60 and end as 11:00:00.
    long long s = static_cast<long long>(std::nearbyint((m - mm) * 60));
    if (s == 60) {
        s = 0;
        ++mm;
    }
    if (mm == 60) {
        mm = 0;
        ++d;
    }
    // A NaN fails the comparison with 0, so it needs the second test to get the positive letter.
    const QChar letter = degrees >= 0 || !usable ? axis.positive : axis.negative;
    // The widths are minimums; a latitude of 100 degrees keeps its three digits.
    return QStringLiteral("%1:%2:%3(%4)")
        .arg(d, int(axis.degreeWidth), 10, QChar(u'0'))
        .arg(mm, 2, 10, QChar(u'0'))
        .arg(s, 2, 10, QChar(u'0'))
        .arg(letter);
}

}  // namespace

bool ValidaLatitude(const QString& latitude, bool mostraMensagens) {
    return validate(latitude, mostraMensagens, kLatitude);
}

bool ValidaLongitude(const QString& longitude, bool mostraMensagens) {
    return validate(longitude, mostraMensagens, kLongitude);
}

double LatitudeParaGraus(const QString& latitude) {
    return toDegrees(latitude, kLatitude);
}

double LongitudeParaGraus(const QString& longitude) {
    return toDegrees(longitude, kLongitude);
}

QString GrausParaLatitude(double graus) {
    return toText(graus, kLatitude);
}

QString GrausParaLongitude(double graus) {
    return toText(graus, kLongitude);
}

bool CoordenadaInvalida(const QVariant& latitude, const QVariant& longitude) {
    for (const QVariant& v : {latitude, longitude}) {
        bool ok = false;
        // For a null value ok stays false, so it is refused by the same test as text that is not a
        // number.
        const double graus = v.isNull() ? 0 : v.toDouble(&ok);
        if (!ok)
            return true;
        // trunc cuts towards zero, so the test refuses everything between -2 and 1, both ends
        // excluded: -1.7, -0.5 and 0.9 are invalid, -2.1 and 1.2 are not.
        const double inteiro = std::trunc(graus);
        if (inteiro == 0 || inteiro == -1)
            return true;
    }
    return false;
}

}  // namespace kdv
