/*
 * Checks a vehicle's two tracker pairs and stops at the first rule that fails, returning its text
 * and the tracker to focus. Both numbers are trimmed once and used in that form by the
 * comparisons, the format check and the lookups. A lookup in VEICULO answers with a plate, and an
 * empty plate lets the check go on to the next rule.
 */
#include "registers/ValidaRastreadores.h"

#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::registers {

namespace {

// Null and blank text both mean no company. A numeric 0 still counts as chosen, since its text is
// "0".
bool escolhida(const QVariant& empresa) {
    return !empresa.isNull() && empresa.toString().trimmed() != QString();
}

int codigo(const QVariant& empresa) {
    return escolhida(empresa) ? empresa.toInt() : 0;
}

}  // namespace

QString PlacaComRastreador(const QVariant& empresa, const QString& numero, int cdVeic) {
    data::DataSet busca(data::ConnectionFamily::Bde, QStringLiteral("db"));
    const bool ok = SelectSQL(
        busca,
        QStringLiteral("SELECT TOP 1 nrPlaca FROM VEICULO (NOLOCK) WHERE cdVeic <> :cdVeic AND "
                       "((CDEMPRASTREA = :empresa AND CDENDERRASTR = :numero) OR "
                       "(CDEMPRASTREA2 = :empresa AND CDENDERRASTR2 = :numero))"),
        {{QStringLiteral("cdVeic"), cdVeic},
         {QStringLiteral("empresa"), codigo(empresa)},
         {QStringLiteral("numero"), numero}});
    return ok && !busca.isEmpty() ? busca.field(0)->asString().trimmed() : QString();
}

FalhaRastreador ConfereRastreadores(const Rastreadores& r, const TextosRastreador& t) {
    const QString n1 = r.numero1.trimmed();
    const QString n2 = r.numero2.trimmed();
    const bool tem1 = escolhida(r.empresa1);
    const bool tem2 = escolhida(r.empresa2);

    // Two unchosen companies both give code 0, so the number 123 typed in both pairs with no
    // company fails here.
    if (!t.mesmoNumero.isEmpty() && codigo(r.empresa1) == codigo(r.empresa2) && !n1.isEmpty() &&
        n1 == n2)
        return {t.mesmoNumero, 1};
    if (tem1 && !n1.isEmpty()) {
        if (!t.formato.isEmpty() && !tech::ValidaRastreador(n1, codigo(r.empresa1)))
            return {t.formato, 1};
        if (!t.principalEmUso.isEmpty() && r.numero1Alterado) {
            const QString placa = PlacaComRastreador(r.empresa1, n1, r.cdVeic);
            if (!placa.isEmpty())
                return {t.principalEmUso.arg(placa), 1};
        }
    }
    if (tem2 && !n2.isEmpty() && !t.secundarioEmUso.isEmpty() && r.numero2Alterado) {
        const QString placa = PlacaComRastreador(r.empresa2, n2, r.cdVeic);
        if (!placa.isEmpty())
            return {t.secundarioEmUso.arg(placa), 2};
    }
    if (tem1 && n1.isEmpty() && !t.semNumero1.isEmpty())
        return {t.semNumero1, 1};
    if (tem2 && n2.isEmpty() && !t.semNumero2.isEmpty())
        return {t.semNumero2, 2};
    // Here the shown names are compared, not the codes, so two codes sharing one name also match.
    // Two blank numbers count as equal too, but get this far only when both semNumero texts are
    // empty.
    if (!t.mesmoNumeroMesmaEmpresa.isEmpty() && tem1 && tem2 &&
        !r.empresa1Nome.trimmed().isEmpty() && r.empresa1Nome == r.empresa2Nome && n1 == n2)
        return {t.mesmoNumeroMesmaEmpresa, 1};
    return {};
}

}  // namespace kdv::registers
