// A data set's filter text: parsed and applied to one record, or refused as a data-set error.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/data/DataSetError.h"
#include "platform/data/FilterExpression.h"

// Decodes the input as UTF-8, builds a filter from it and runs it on a fixed record served by a
// lambda, in both case modes. The match results are dropped: the check is that nothing but
// DataSetError gets thrown.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::data;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto record = [](const QString& name) -> QVariant {
        // Field names match in any letter case: "nome" finds NOME.
        const QString n = name.toUpper();
        if (n == QLatin1String("CD"))
            return 42;
        if (n == QLatin1String("NOME"))
            return QStringLiteral("Ação 'x' 100%");
        if (n == QLatin1String("VALOR"))
            return 2.5;
        if (n == QLatin1String("DT"))
            return QDateTime(QDate(2024, 2, 29), QTime(12, 0));
        // A null that still has the string type, not an empty string.
        if (n == QLatin1String("VAZIO"))
            return QVariant(QMetaType(QMetaType::QString));
        // Thrown as the type caught below, so an unknown field counts as a refusal.
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    };
    try {
        const FilterExpression filter(text);
        filter.matches(record, Qt::CaseInsensitive);
        filter.matches(record, Qt::CaseSensitive);
    } catch (const DataSetError&) {
    }
    return 0;
}
