/*
 * Fits database values to a data set's columns in both directions. A column is first given a field
 * type, from its declaration or else from the type it reports, and that type decides how convert()
 * shapes a value on its way in. A field holds no data of its own: its readers take the current
 * record's values from the data set and pick theirs by index, while setValue() hands the converted
 * value back to the data set.
 */
#include "platform/data/Field.h"

#include "platform/base/Decimal.h"
#include "platform/data/DataSet.h"
#include "platform/data/Values.h"
#include "platform/db/Connection.h"

#include <QHash>

namespace kdv::data {

namespace {

// Matches anywhere in the declaration and in either case, so "VARCHAR(20)" is found by "char".
bool declared(const QString& decl, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (decl.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QMetaType::Type qtTypeOf(FieldType type) {
    switch (type) {
        case FieldType::Integer:
            return QMetaType::LongLong;
        case FieldType::Float:
            return QMetaType::Double;
        case FieldType::Text:
        case FieldType::Memo:
            return QMetaType::QString;
        case FieldType::DateTime:
            return QMetaType::QDateTime;
        case FieldType::Boolean:
            return QMetaType::Bool;
        case FieldType::Binary:
            return QMetaType::QByteArray;
        case FieldType::Decimal:
            base::registerDecimalType();
            // This id is given at run time and has no enumerator; the cast lets convert() compare
            // it with typeId() like the built-in ones.
            return QMetaType::Type(qMetaTypeId<base::Decimal>());
        case FieldType::Unknown:
            break;
    }
    return QMetaType::UnknownType;
}

// An amount field takes an amount, a whole number or the operator's text ("1.234,56"); a
// floating-point number is refused, so no amount passes through a double.
QVariant decimalOf(const QVariant& value, const QString& field) {
    try {
        switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt:
                return QVariant::fromValue(base::Decimal::fromInt(value.toLongLong()));
            case QMetaType::QString: {
                const QString text = value.toString().trimmed();
                // Blank text empties the field instead of failing in the parser.
                if (text.isEmpty())
                    return {};
                return QVariant::fromValue(base::Decimal::parse(text));
            }
            // Types not listed leave the switch for the throw at the end, which stands outside the
            // try and so carries no parser message.
            default:
                break;
        }
    } catch (const base::DecimalError& e) {
        throw DataSetError(QStringLiteral("'%1' não é um valor válido para o campo '%2'. %3")
                               .arg(value.toString(), field, e.message()));
    }
    throw DataSetError(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                           .arg(value.toString(), field));
}

// The type a column's declaration names, Unknown when it names none.
FieldType declaredType(const QString& decl) {
    // The first match wins, so the order of these tests matters. "varbinary(max)" must meet
    // "binary" before "(max)", or it would become a memo; "varchar(max)" must meet "(max)" before
    // "char", or it would become plain text.
    if (declared(decl, {"bit", "bool"}))
        return FieldType::Boolean;
    if (declared(decl, {"image", "binary", "blob"}))
        return FieldType::Binary;
    if (declared(decl, {"text", "(max)"}))
        return FieldType::Memo;
    if (declared(decl, {"date", "time"}))
        return FieldType::DateTime;
    if (declared(decl, {"char", "clob"}))
        return FieldType::Text;
    // Only money columns become Decimal by declaration; "numeric" and "decimal" are read as Float
    // below.
    if (declared(decl, {"money"}))
        return FieldType::Decimal;
    if (declared(decl, {"int"}))
        return FieldType::Integer;
    if (declared(decl, {"real", "float", "double", "numeric", "decimal"}))
        return FieldType::Float;
    return FieldType::Unknown;
}

}  // namespace

FieldType fieldTypeOf(const db::Column& column) {
    // The declaration outranks the reported type, which counts only when the declaration is empty
    // or names no known type.
    if (!column.declType.isEmpty()) {
        // A schema declares few distinct types and every open asks again: each is read once.
        thread_local QHash<QString, FieldType> lidos;
        auto it = lidos.constFind(column.declType);
        if (it == lidos.cend()) {
            // Keeps the table from growing without end. Clearing comes before the insert, so the
            // iterator read below points at the new entry.
            if (lidos.size() > 4096)
                lidos.clear();
            it = lidos.insert(column.declType, declaredType(column.declType));
        }
        if (*it != FieldType::Unknown)
            return *it;
    }
    // Tested apart from the switch because a run-time type id cannot be a case label.
    if (column.type == qMetaTypeId<base::Decimal>())
        return FieldType::Decimal;
    switch (column.type) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return FieldType::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return FieldType::Float;
        case QMetaType::Bool:
            return FieldType::Boolean;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return FieldType::DateTime;
        case QMetaType::QByteArray:
            return FieldType::Binary;
        case QMetaType::QString:
            return FieldType::Text;
        default:
            return FieldType::Unknown;
    }
}

QString displayText(const QVariant& value) {
    // A null of whatever type shows as empty text, so the cases below need not test for it.
    if (value.isNull())
        return {};
    // Texts, most of a record, are shared as they are: a conversion would only copy them.
    if (value.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString*>(value.constData());
    if (value.metaType() == QMetaType::fromType<base::Decimal>())
        return value.value<base::Decimal>().toText();
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // A time of exactly midnight is left out: the value then shows as a date alone.
            return dt.time() == QTime(0, 0) ? dateText(dt.date()) : dateTimeText(dt);
        }
        case QMetaType::QDate:
            return dateText(value.toDate());
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0,3". The comma
            // is the decimal sign, and no thousands separators are written.
            return QString::number(value.toDouble(), 'g', 15)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QString:  // most cells: the text itself, shared
            return *static_cast<const QString*>(value.constData());
        // codes and flags, written as a conversion would, without its look-up of the types
        case QMetaType::Int:
            // Reading the storage directly is sound only because the case has fixed the stored
            // type as int.
            return QString::number(*static_cast<const int*>(value.constData()));
        case QMetaType::LongLong:
            return QString::number(*static_cast<const qlonglong*>(value.constData()));
        default:
            return value.toString();
    }
}

// Keeps a plain pointer to the data set that owns the field, so the field must not outlive it. The
// index is the column's place in each record's value list.
Field::Field(DataSet* dataSet, QString name, FieldType type, int index)
    : dataSet_(dataSet), name_(std::move(name)), type_(type), index_(index) {}

// The value of the current record where it is kept: the readers below take no copy.
static const QVariant& valueAt(const QVariantList& values, int index) {
    // Static because a reference to it is returned: an index outside the list, as with an empty
    // one, reads as null.
    static const QVariant none;
    return index >= 0 && index < values.size() ? values.at(index) : none;
}

QVariant Field::value() const {
    return valueAt(dataSet_->currentValues(), index_);
}

QVariant Field::oldValue() const {
    return dataSet_->originalValue(index_);
}

bool Field::isNull() const {
    return valueAt(dataSet_->currentValues(), index_).isNull();
}

QString Field::asString() const {
    return displayText(valueAt(dataSet_->currentValues(), index_));
}

qint64 Field::asInteger() const {
    // A null reads as 0 here, so callers that must tell the two apart ask isNull() first.
    return valueAt(dataSet_->currentValues(), index_).toLongLong();
}

double Field::asFloat() const {
    const QVariant& v = valueAt(dataSet_->currentValues(), index_);
    // The common case reads the stored number directly, without a conversion.
    if (v.typeId() == QMetaType::Double)
        return *static_cast<const double*>(v.constData());
    if (v.metaType() == QMetaType::fromType<base::Decimal>())
        return v.value<base::Decimal>().toDouble();
    return v.toDouble();
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    // Text is read by the same function that convert() uses, so a date kept as text reads as it
    // would if assigned.
    if (v.typeId() == QMetaType::QString)
        return dateTimeFromText(v.toString());
    return v.toDateTime();
}

bool Field::asBoolean() const {
    return valueAt(dataSet_->currentValues(), index_).toBool();
}

QByteArray Field::asBytes() const {
    return value().toByteArray();
}

QVariant Field::convert(const QVariant& value) const {
    // Null is accepted for every field type and ends up as an untyped null.
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType::Type target = qtTypeOf(type_);
    // A field of unknown type takes the value as it is, and so does one whose type already
    // matches; an amount given to a Decimal field passes here.
    if (target == QMetaType::UnknownType || value.typeId() == target)
        return value;
    // Must come before the general conversion at the end, which would let a double into an amount
    // field.
    if (type_ == FieldType::Decimal)
        return decimalOf(value, name_);
    QVariant converted = value;
    bool ok = true;
    if (target == QMetaType::QDateTime && value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        converted = dateTimeFromText(text);
        // A failed reading shows only as an invalid date, so validity stands in for the ok flag.
        ok = converted.toDateTime().isValid();
    } else if (value.typeId() == QMetaType::QString &&
               (target == QMetaType::LongLong || target == QMetaType::Double)) {
        // Works on a trimmed copy; the error below still quotes the text as it was given. For a
        // Float field "12,5" becomes "12.5" and then 12.5, while an Integer field refuses it.
        QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        if (target == QMetaType::LongLong)
            converted = text.toLongLong(&ok);
        else
            converted = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    } else {
        // Converts the copy in place and reports failure through its result.
        ok = converted.convert(QMetaType(target));
    }
    if (!ok)
        throw DataSetError(QStringLiteral("'%1' não é um valor válido para o campo '%2'.")
                               .arg(value.toString(), name_));
    return converted;
}

void Field::setValue(const QVariant& value) {
    // The conversion runs before the call, so a refused value throws before the data set is
    // touched.
    dataSet_->setFieldValue(index_, convert(value));
}

}  // namespace kdv::data
