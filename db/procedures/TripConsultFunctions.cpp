// The database functions the trip consultation calls in its select: whether the customer may use
// a billed service, and dates written as the window shows them.

#include "db/procedures/AccessProcedures.h"
#include "db/procedures/EmbeddedProcedures.h"
#include "platform/db/StoredDate.h"

namespace kdv::db {

namespace {

// FATfnVerificaPermissaoServico(cdCli, cdFatGrupoProduto, date): the rule of the procedure
// FATspVerificaPermissaoServico as 1 or 0; NULL for a customer the database does not know.
QVariant permissaoServico(FunctionContext& c, const QVariantList& a) {
    const QVariant data = a.value(2).isNull() ? QVariant() : a.value(2);
    return c.lookup(
        QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM Cliente WHERE cdCli = ?) "
                       "THEN NULL WHEN %1 THEN 1 ELSE 0 END")
            .arg(servicoEmVigenciaExiste(QStringLiteral("?"),
                                         QStringLiteral("P.CDFATGRUPOPRODUTO = ?"),
                                         QStringLiteral("?"))),
        {a.value(0), a.value(0), a.value(1), data, data, a.value(0), a.value(1), data, data, data,
         data});
}

// FORMATADATAHORA(date, kind): "H" the time "hh:nn", "D" the date "dd/mm/yyyy", "T" the date
// and time to the second "dd/mm/yyyy hh:nn:ss", anything else "dd/mm/yyyy hh:nn"; NULL (or no
// date) stays NULL.
QVariant formataDataHora(const QVariantList& a) {
    const QVariant valor = a.value(0);
    if (valor.isNull())
        return {};
    const QDateTime momento = valor.metaType().id() == QMetaType::QDateTime
                                  ? valor.toDateTime()
                                  : parseStoredDate(valor.toString());
    if (!momento.isValid())
        return {};
    const QString tipo = a.value(1).toString().trimmed().toUpper();
    if (tipo == u"H")
        return momento.toString(QStringLiteral("HH:mm"));
    if (tipo == u"D")
        return momento.toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == u"T")
        return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

void registerTripConsultFunctions(FunctionRegistry& registry) {
    registry.addReading(QStringLiteral("FATfnVerificaPermissaoServico"), 3, permissaoServico);
    registry.add(QStringLiteral("FORMATADATAHORA"), 2, formataDataHora);
}

}  // namespace kdv::db
