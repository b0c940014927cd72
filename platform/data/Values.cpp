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
