// SpHistGerRiscoCliAreaRiscoLista (cdCli, cdGerRiscoCli, qtLinhas, dtIni, dtFim): the history of
// the risk areas linked to and unlinked from a customer's rule, newest first, read from
// GerRiscoCliAreaRiscoHist. That table gets one row per change: "Vinculação" and
// "Desvinculação" from the rule's risk-area dialog, "Desvinc. por embarcador" when the rule's
// save drops the areas that none of its shippers has. With qtLinhas the newest qtLinhas rows
// (every period); without it the rows from dtIni to dtFim, both included (a missing end: no
// upper bound). Answers dsAcao, dsNomeAreaRisco, dtIncl and dsNomeOpIncl.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

void registerAreaRiscoProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("SpHistGerRiscoCliAreaRiscoLista"),
        {QStringLiteral("cdCli"), QStringLiteral("cdGerRiscoCli"), QStringLiteral("qtLinhas"),
         QStringLiteral("dtIni"), QStringLiteral("dtFim")},
        [](ProcedureContext& context, QList<ProcParam>& params) {
            const QVariant qt = procParam(params, QStringLiteral("qtLinhas"));
            const bool porQuantidade = !qt.isNull() && qt.toString().trimmed() != QString();
            Params p;
            p.set(QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli")));
            p.set(QStringLiteral("REGRA"), procParam(params, QStringLiteral("cdGerRiscoCli")));
            QString periodo;
            if (!porQuantidade) {
                p.set(QStringLiteral("INI"), procParam(params, QStringLiteral("dtIni")));
                p.set(QStringLiteral("FIM"), procParam(params, QStringLiteral("dtFim")));
                periodo = QStringLiteral(
                    " AND (:INI IS NULL OR H.dtIncl >= :INI) AND (:FIM IS NULL OR H.dtIncl <= "
                    ":FIM)");
            }
            ProcResult r = selectResult(
                context,
                QStringLiteral("SELECT H.dsAcao, A.dsNomeAreaRisco, H.dtIncl, O.DSNOMEOP AS "
                               "dsNomeOpIncl FROM GerRiscoCliAreaRiscoHist H LEFT OUTER JOIN "
                               "AreaRisco A ON A.cdAreaRisco = H.cdAreaRisco LEFT OUTER JOIN OP O "
                               "ON O.CDOP = H.cdOpIncl WHERE H.cdCli = :CLI AND H.cdGerRiscoCli = "
                               ":REGRA") +
                    periodo +
                    QStringLiteral(" ORDER BY H.dtIncl DESC, H.cdGerRiscoCliAreaRiscoHist DESC"),
                p);
            if (porQuantidade && !r.resultSets.isEmpty()) {
                QList<QVariantList>& linhas = r.resultSets.first().rows;
                const int n = qMax(0, qt.toInt());
                if (linhas.size() > n)
                    linhas.resize(n);
            }
            return r;
        },
        {{QStringLiteral("qtLinhas"), QVariant()},
         {QStringLiteral("dtIni"), QVariant()},
         {QStringLiteral("dtFim"), QVariant()}});
}

}  // namespace kdv::db
