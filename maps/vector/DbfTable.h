#pragma once
// DbfTable: a dBase attribute table beside a map file (road, street and country names), read-only.
// The rows are read when the table opens, text in Windows-1252, and indexed by the object id
// column C_OBJ, so a map object's row is found without a scan. WriteDbfTable writes one.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kdv::maps::vector {

// Opening a table that is missing or unreadable, or reading one that is closed.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DbfTable : public QObject {
    Q_OBJECT
public:
    explicit DbfTable(QObject* owner = nullptr);

    // The file; any letter case and "\" separators are accepted when it opens.
    const QString& TableName() const { return m_tableName; }
    void setTableName(const QString& name) { m_tableName = name; }

    // Reads the file and builds the C_OBJ index; DbfError when it cannot be read.
    void Open();
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const { return int(m_rows.size()); }
    QStringList FieldNames() const { return m_fieldNames; }
    bool HasField(const QString& name) const;

    // Moves to the row whose C_OBJ is the id; false, staying put, when there is none.
    // DbfError on a closed table.
    bool LocateObject(int cObj);
    // The row of an object without moving; empty when there is none.
    std::optional<int> RowOfObject(int cObj) const;
    int RecNo() const { return m_current; }

    // A field of the current row (or of a row), blanks at the right dropped; empty for a null
    // value. DbfError for a closed table, a row out of range or a field the table lacks.
    QString FieldText(const QString& field) const { return Text(m_current, field); }
    QString Text(int row, const QString& field) const;

private:
    int fieldIndex(const QString& field) const;

    QString m_tableName;
    bool m_active = false;
    QStringList m_fieldNames;
    QHash<QString, int> m_fields;  // upper-case name -> column
    std::vector<QStringList> m_rows;
    QHash<int, int> m_byObject;  // C_OBJ -> row
    int m_current = -1;
};

struct DbfField {
    QString Name;     // at most 10 characters
    char Type = 'C';  // 'C' text, 'N' number, 'L' logical, 'D' date
    int Width = 10;
    int Decimals = 0;
};

// Writes a dBase table (text in Windows-1252) in place of `path`, all or nothing. Each row holds
// one value per field; a null value is written as blank. DbfError when it cannot be written.
void WriteDbfTable(const QString& path, const QList<DbfField>& fields,
                   const QList<QVariantList>& rows);

}  // namespace kdv::maps::vector
