#pragma once
// One column of an open data set: its type, and the current and old values of the record under
// the cursor (or of the record being edited).

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace kdv::db {
struct Column;
}

namespace kdv::data {

class DataSet;

// Decimal: an exact amount (base::Decimal), shown and typed in the Brazilian form ("1.234,56").
enum class FieldType { Unknown, Integer, Float, Text, DateTime, Boolean, Memo, Binary, Decimal };

// The field type a result column maps to, from its declared type and the Qt type of its values.
FieldType fieldTypeOf(const db::Column& column);

class Field {
public:
    Field(DataSet* dataSet, QString name, FieldType type, int index);

    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    int index() const { return index_; }
    DataSet& dataSet() const { return *dataSet_; }
    bool isBlob() const { return type_ == FieldType::Memo || type_ == FieldType::Binary; }

    QVariant value() const;     // null QVariant when the field is null
    QVariant oldValue() const;  // as read, or as last applied; null for a new record
    bool isNull() const;

    // Readings in the workstation's formats; a null field reads as empty, 0 or false.
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // Sets the value in the record being edited or inserted; a value that does not convert to
    // the field's type raises a data-set error. An invalid or null QVariant clears the field.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    // The value converted to this field's type (for statements, filters and the controls).
    QVariant convert(const QVariant& value) const;

private:
    DataSet* dataSet_;
    QString name_;
    FieldType type_;
    int index_;
};

// The text of a value as the workstation shows it: dates "dd/MM/yyyy hh:mm:ss" (the time left
// out at midnight), numbers with a decimal comma, amounts "1.234,56", Booleans "True"/"False".
QString displayText(const QVariant& value);

}  // namespace kdv::data
