/*
 * Asks the database whether a customer holds a product group's service at a given moment. Customer
 * and group codes must be above 0 and the date must be usable; otherwise the answer is false
 * without a query. A failure is logged with the arguments and also answered as false, so a caller
 * cannot tell it from a refusal.
 */
#include "core/lib/UServicoCliente.h"

#include "core/lib/UErroBanco.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv {

namespace {
// The day count the date-time type starts from: a date on or before it counts as none.
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));
}  // namespace

bool ClientePossuiServico(int cdCli, int cdGrupoProduto, const QDateTime& dtConsulta) {
    if (cdCli <= 0 || cdGrupoProduto <= 0 || !dtConsulta.isValid() || dtConsulta <= kDataZero)
        return false;
    try {
        data::DataSet q(data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
        AdoPreparaSQL(q, QStringLiteral("EXEC FATspVerificaPermissaoServico :cdCli, "
                                        ":cdFatGrupoProduto, :dtConsulta"));
        q.params()
            .set(QStringLiteral("cdCli"), cdCli)
            .set(QStringLiteral("cdFatGrupoProduto"), cdGrupoProduto)
            .set(QStringLiteral("dtConsulta"), dtConsulta);
        q.open();
        // The empty test comes first, so the field is read only when there is a row; any value but
        // 1 is a refusal.
        return !q.isEmpty() && q.fieldByName(QStringLiteral("POSSUIPERMISSAO")).asInteger() == 1;
    } catch (const std::exception& e) {
        GravaLogArquivo(
            QStringLiteral("uGeral"),
            QStringLiteral("function ClientePossuiServico(cdCli : %1, cdGrupoProduto : %2, "
                           "dtConsulta : %3)")
                .arg(cdCli)
                .arg(cdGrupoProduto)
                .arg(dtConsulta.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
            MensagemDoErro(e));
        return false;
    }
}

bool ClientePossuiServico(int cdCli, int cdGrupoProduto) {
    // Tested here as well, so invalid codes do not cost a trip to the server for its clock.
    if (cdCli <= 0 || cdGrupoProduto <= 0)
        return false;
    return ClientePossuiServico(cdCli, cdGrupoProduto, DataHoraServidor());
}

}  // namespace kdv
