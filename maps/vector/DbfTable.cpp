/*
 * Loads a whole dBase file into memory through shapelib and answers lookups from that copy; the
 * file is closed again before Open returns. Open fills the column map, the rows and the C_OBJ
 * index, and LocateObject, RowOfObject and Text work from these by row number. An Open that throws
 * leaves the table inactive, because the active flag is set after the last row is read.
 * WriteDbfTable shares no state with the class: it builds a new file under a temporary name, then
 * renames it to the destination.
 */
#include "maps/vector/DbfTable.h"

#include <shapefil.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "carto/core/CgfPath.h"
#include "carto/core/Cp1252.h"

namespace kdv::maps::vector {

namespace {

// Lets unique_ptr close the shapelib handle on every way out of a scope, a throw included.
struct FechaDbf {
    void operator()(DBFInfo* h) const {
        if (h)
            DBFClose(h);
    }
};
using DbfHandle = std::unique_ptr<DBFInfo, FechaDbf>;

// In upper case, like the keys of m_fields, because Open looks it up there without converting it.
const QString kCObj = QStringLiteral("C_OBJ");

}  // namespace

DbfTable::DbfTable(QObject* owner) : QObject(owner) {}

void DbfTable::Open() {
    // Empties the lists and the index that the loops below append to; without it a second Open
    // would add the new rows to the old ones.
    Close();
    const QString path = carto::FindFileNoCase(m_tableName);
    if (!QFileInfo(path).isFile())
        throw DbfError(QStringLiteral("Tabela %1 não encontrada").arg(m_tableName).toStdString());
    DbfHandle h(DBFOpen(QFile::encodeName(path).constData(), "rb"));
    if (!h)
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(m_tableName).toStdString());
    const int columns = DBFGetFieldCount(h.get());
    for (int c = 0; c < columns; ++c) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h.get(), c, name, nullptr, nullptr);
        const QString field = carto::fromCp1252(QByteArray(name));
        m_fieldNames << field;
        // Two columns whose names differ only in case share one key, and the later column takes
        // it.
        m_fields.insert(field.toUpper(), c);
    }
    // A header may promise more rows than the file holds: only the rows present are read.
    qint64 records = DBFGetRecordCount(h.get());
    // The division drops a row cut off at the end of the file: with a 97-byte header, 20-byte
    // records and 1107 bytes in all, (1107 - 97) / 20 gives 50 rows, even if the header announces
    // 80. The max with 0 covers a file shorter than its header.
    if (h->nRecordLength > 0)
        records = std::min(
            records,
            std::max<qint64>(0, (QFileInfo(path).size() - h->nHeaderLength) / h->nRecordLength));
    const int objeto = m_fields.value(kCObj, -1);
    m_rows.reserve(std::size_t(records));
    for (int r = 0; r < int(records); ++r) {
        // Deleted records take no place in m_rows, so a row number is not the file's record
        // number: with record 0 deleted, record 1 becomes row 0.
        if (DBFIsRecordDeleted(h.get(), r))
            continue;
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (DBFIsAttributeNULL(h.get(), r, c)) {
                row << QString();
                continue;
            }
            const char* raw = DBFReadStringAttribute(h.get(), r, c);
            // shapelib returns its own buffer, which a later read may overwrite, so the text is
            // copied at once.
            QString text = carto::fromCp1252(QByteArray(raw ? raw : ""));
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            row << text;
        }
        // The first row of an id answers for it, as a locate from the top would find it.
        if (objeto >= 0 && !row[objeto].isEmpty()) {
            // A row whose id does not parse as a whole number can still be read by row number, but
            // stays out of the index.
            bool ok = false;
            const int id = row[objeto].trimmed().toInt(&ok);
            // The row is not stored yet, so the present size of m_rows is the number it is about
            // to get.
            if (ok && !m_byObject.contains(id))
                m_byObject.insert(id, int(m_rows.size()));
        }
        m_rows.push_back(std::move(row));
    }
    m_active = true;
    // With -1 as the current row of an empty table, FieldText fails the range check in Text
    // instead of reading a row.
    m_current = m_rows.empty() ? -1 : 0;
}

void DbfTable::Close() {
    m_active = false;
    m_fieldNames.clear();
    m_fields.clear();
    m_rows.clear();
    m_byObject.clear();
    m_current = -1;
}

bool DbfTable::HasField(const QString& name) const {
    return m_fields.contains(name.toUpper());
}

bool DbfTable::LocateObject(int cObj) {
    if (!m_active)
        throw DbfError(QStringLiteral("Tabela %1 fechada").arg(m_tableName).toStdString());
    const auto row = RowOfObject(cObj);
    if (!row)
        return false;
    m_current = *row;
    return true;
}

// Does not test m_active: Close empties the index, so a closed table answers as if the object had
// no row, where LocateObject throws.
std::optional<int> DbfTable::RowOfObject(int cObj) const {
    const auto it = m_byObject.constFind(cObj);
    if (it == m_byObject.constEnd())
        return std::nullopt;
    return *it;
}

int DbfTable::fieldIndex(const QString& field) const {
    // Tested before the lookup, since Close empties m_fields and the error would otherwise blame
    // the field.
    if (!m_active)
        throw DbfError(QStringLiteral("Tabela %1 fechada").arg(m_tableName).toStdString());
    const int c = m_fields.value(field.toUpper(), -1);
    if (c < 0)
        throw DbfError(
            QStringLiteral("Campo %1 não encontrado em %2").arg(field, m_tableName).toStdString());
    return c;
}

QString DbfTable::Text(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (row < 0 || row >= int(m_rows.size()))
        throw DbfError(QStringLiteral("Registro %1 inexistente em %2")
                           .arg(row)
                           .arg(m_tableName)
                           .toStdString());
    return m_rows[std::size_t(row)][c];
}

void WriteDbfTable(const QString& path, const QList<DbfField>& fields,
                   const QList<QVariantList>& rows) {
    const QFileInfo destino(path);
    // shapelib names the file itself (base name + ".dbf"): a dot-free temporary base beside the
    // destination, renamed over it once complete.
    const QString temporario =
        destino.absoluteDir().filePath(QStringLiteral("kdvdbf_") +
                                       QUuid::createUuid().toString(QUuid::Id128)) +
        QStringLiteral(".dbf");
    auto falha = [&](const QString& motivo) {
        return DbfError(
            QStringLiteral("Não foi possível gravar %1: %2").arg(path, motivo).toStdString());
    };
    // The handle lives inside this block, so DBFClose has written out the table before the rename
    // below, and after a throw the file is closed before it is removed.
    try {
        // LDID 87: the Windows ANSI (1252) code page.
        DbfHandle h(DBFCreateEx(QFile::encodeName(temporario).constData(), "LDID/87"));
        if (!h)
            throw falha(QStringLiteral("criação"));
        for (const DbfField& f : fields) {
            // A letter other than N, L or D makes a text field. Numbers use FTDouble even with no
            // decimals, as Decimals alone sets the places.
            const DBFFieldType tipo = f.Type == 'N'   ? FTDouble
                                      : f.Type == 'L' ? FTLogical
                                      : f.Type == 'D' ? FTDate
                                                      : FTString;
            if (DBFAddField(h.get(), carto::toCp1252(f.Name).constData(), tipo, f.Width,
                            f.Decimals) < 0)
                throw falha(f.Name);
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantList& row = rows[r];
            for (int c = 0; c < fields.size(); ++c) {
                // A row shorter than the field list is filled up with nulls; values beyond the
                // list are ignored.
                const QVariant v = c < row.size() ? row[c] : QVariant();
                int ok = 0;
                // Numbers and text treat the width differently. An 'N' field of width 10 without
                // decimals takes 1234567890 but refuses -1234567890, which needs 11 characters,
                // and the whole write fails. Text is cut to the width after encoding, so the width
                // counts bytes.
                if (v.isNull())
                    ok = DBFWriteNULLAttribute(h.get(), r, c);
                else if (fields[c].Type == 'N')
                    // A number wider than its field would be written cut.
                    ok = QString::number(v.toDouble(), 'f', fields[c].Decimals).size() <=
                             fields[c].Width &&
                         DBFWriteDoubleAttribute(h.get(), r, c, v.toDouble());
                else if (fields[c].Type == 'L')
                    ok = DBFWriteLogicalAttribute(h.get(), r, c, v.toBool() ? 'T' : 'F');
                else
                    ok = DBFWriteStringAttribute(
                        h.get(), r, c,
                        carto::toCp1252(v.toString()).left(fields[c].Width).constData());
                if (!ok)
                    throw falha(QStringLiteral("registro %1, campo %2").arg(r).arg(fields[c].Name));
            }
        }
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    if (std::rename(QFile::encodeName(temporario).constData(),
                    QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporario);
        throw falha(QStringLiteral("renomeação"));
    }
}

}  // namespace kdv::maps::vector
