#include "platform/data/Values.h"

#include <QStringList>

#include "platform/base/Decimal.h"

namespace kdv::data {

namespace {

template <class T>
int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

QDateTime toDateTime(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate:
            return value.toDate().startOfDay();
        case QMetaType::QString:
            return dateTimeFromText(value.toString());
        default:
            return {};
    }
}

bool isDecimal(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<base::Decimal>();
}

// An amount against an amount or a whole number compares exactly.
std::optional<base::Decimal> exactAmount(const QVariant& value) {
    if (isDecimal(value))
        return value.value<base::Decimal>();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            try {
                return base::Decimal::fromInt(value.toLongLong());
            } catch (const base::DecimalError&) {
                return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return isDecimal(value);
    }
}

bool isDateLike(const QVariant& value) {
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

QDateTime dateTimeFromText(const QString& text) {
    static const QStringList formats = {
        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm"),
        QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("d/M/yyyy H:m:s"),
        QStringLiteral("d/M/yyyy"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd"),
    };
    const QString t = text.trimmed();
    for (const QString& format : formats) {
        QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    return {};
}

namespace {

// Writes value as width digits, zeros before, at out; answers the place after them.
char16_t* digitos(char16_t* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    return out + width;
}

// "dd/MM/yyyy" at out; years of other than four digits go to Qt.
char16_t* escreveData(char16_t* out, QDate date) {
    int ano = 0;
    int mes = 0;
    int dia = 0;
    date.getDate(&ano, &mes, &dia);
    out = digitos(out, dia, 2);
    *out++ = u'/';
    out = digitos(out, mes, 2);
    *out++ = u'/';
    return digitos(out, ano, 4);
}

bool anoDeQuatroDigitos(QDate date) {
    return date.year() >= 1 && date.year() <= 9999;
}

}  // namespace

QString dateText(QDate date) {
    if (!date.isValid())
        return {};
    if (!anoDeQuatroDigitos(date))
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    char16_t texto[10];
    return QString(reinterpret_cast<const QChar*>(texto), escreveData(texto, date) - texto);
}

QString dateTimeText(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    if (!anoDeQuatroDigitos(date))
        return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QTime time = moment.time();
    char16_t texto[19];
    char16_t* fim = escreveData(texto, date);
    *fim++ = u' ';
    fim = digitos(fim, time.hour(), 2);
    *fim++ = u':';
    fim = digitos(fim, time.minute(), 2);
    *fim++ = u':';
    fim = digitos(fim, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(texto), fim - texto);
}

std::optional<int> compareValues(const QVariant& a, const QVariant& b,
                                 Qt::CaseSensitivity textCase) {
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (isDateLike(a) || isDateLike(b)) {
        const QDateTime x = toDateTime(a);
        const QDateTime y = toDateTime(b);
        if (!x.isValid() || !y.isValid())
            return std::nullopt;
        return order(x, y);
    }
    if (isDecimal(a) || isDecimal(b)) {
        const auto x = exactAmount(a);
        const auto y = exactAmount(b);
        if (x && y)
            return order(*x, *y);
    }
    if (isNumeric(a) || isNumeric(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (!okA || !okB)
            return std::nullopt;
        return order(x, y);
    }
    const int c = a.toString().compare(b.toString(), textCase);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace kdv::data
