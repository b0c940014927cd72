// A dBase name table beside the map files: any bytes either open or are refused with DbfError,
// and every field of every row and the object index of an open table can be read.

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "maps/vector/DbfTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kdv::maps::vector::DbfError;
    using kdv::maps::vector::DbfTable;
    static QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("NOMES.DBF"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    DbfTable t;
    t.setTableName(arquivo);
    try {
        t.Open();
    } catch (const DbfError&) {
        return 0;
    }
    for (int r = 0; r < t.RecordCount(); ++r)
        for (const QString& campo : t.FieldNames())
            t.Text(r, campo);
    for (int id = -1; id < 4; ++id)
        if (t.LocateObject(id) && t.HasField(QStringLiteral("C_OBJ")) &&
            t.FieldText(QStringLiteral("C_OBJ")).trimmed().toInt() != id)
            std::abort();
    return 0;
}
