// The histories of risk-area links, newest first, with the area's and the operator's names
// (dsAcao, dsNomeAreaRisco, dtIncl, dsNomeOpIncl). With qtLinhas the newest qtLinhas rows (every
// period); without it the rows from dtIni to dtFim, both included (a missing end: no upper
// bound).
//
// SpHistGerRiscoCliAreaRiscoLista (cdCli, cdGerRiscoCli, qtLinhas, dtIni, dtFim): the areas of a
// customer's rule, from GerRiscoCliAreaRiscoHist. That table gets one row per change:
// "Vinculação" and "Desvinculação" from the rule's risk-area dialog, "Desvinc. por embarcador"
// when the rule's save drops the areas that none of its shippers has.
//
// SpHistAreaRiscoClienteLista (cdCli, qtLinhas, dtIni, dtFim): the areas of a customer, from
// AreaRiscoClienteHist, which the database fills on every insert and delete of
// AreaRiscoCliente.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// The history table's rows of the owner (the :CLI, :REGRA... already bound in p), by count or
// by period as the parameters ask.
ProcResult historicoAreas(ProcedureContext& context, QList<ProcParam>& params,
                          const QString& tabela, const QString& chaveTabela,
                          const QString& condicaoDono, Params p) {
    const QVariant qt = procParam(params, QStringLiteral("qtLinhas"));
    const bool porQuantidade = !qt.isNull() && qt.toString().trimmed() != QString();
    QString periodo;
    if (!porQuantidade) {
        p.set(QStringLiteral("INI"), procParam(params, QStringLiteral("dtIni")));
        p.set(QStringLiteral("FIM"), procParam(params, QStringLiteral("dtFim")));
        periodo = QStringLiteral(
            " AND (:INI IS NULL OR H.dtIncl >= :INI) AND (:FIM IS NULL OR H.dtIncl <= :FIM)");
    }
    ProcResult r;
    r.resultSets =
        context
            .execute(QStringLiteral(
                         "SELECT H.dsAcao, A.dsNomeAreaRisco, H.dtIncl, O.DSNOMEOP AS "
                         "dsNomeOpIncl FROM %1 H LEFT OUTER JOIN AreaRisco A ON A.cdAreaRisco = "
                         "H.cdAreaRisco LEFT OUTER JOIN OP O ON O.CDOP = H.cdOpIncl WHERE ")
                             .arg(tabela) +
                         condicaoDono + periodo +
                         QStringLiteral(" ORDER BY H.dtIncl DESC, H.%1 DESC").arg(chaveTabela),
                     p)
            .resultSets;
    if (porQuantidade && !r.resultSets.isEmpty()) {
        QList<QVariantList>& linhas = r.resultSets.first().rows;
        const int n = qMax(0, qt.toInt());
        if (linhas.size() > n)
            linhas.resize(n);
    }
    return r;
}

const QVariantHash kPeriodoNulo = {{QStringLiteral("qtLinhas"), QVariant()},
                                   {QStringLiteral("dtIni"), QVariant()},
                                   {QStringLiteral("dtFim"), QVariant()}};

}  // namespace

void registerAreaRiscoProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("SpHistGerRiscoCliAreaRiscoLista"),
        {QStringLiteral("cdCli"), QStringLiteral("cdGerRiscoCli"), QStringLiteral("qtLinhas"),
         QStringLiteral("dtIni"), QStringLiteral("dtFim")},
        [](ProcedureContext& context, QList<ProcParam>& params) {
            return historicoAreas(
                context, params, QStringLiteral("GerRiscoCliAreaRiscoHist"),
                QStringLiteral("cdGerRiscoCliAreaRiscoHist"),
                QStringLiteral("H.cdCli = :CLI AND H.cdGerRiscoCli = :REGRA"),
                Params{
                    {QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
                    {QStringLiteral("REGRA"), procParam(params, QStringLiteral("cdGerRiscoCli"))}});
        },
        kPeriodoNulo);
    registry.add(
        QStringLiteral("SpHistAreaRiscoClienteLista"),
        {QStringLiteral("cdCli"), QStringLiteral("qtLinhas"), QStringLiteral("dtIni"),
         QStringLiteral("dtFim")},
        [](ProcedureContext& context, QList<ProcParam>& params) {
            return historicoAreas(
                context, params, QStringLiteral("AreaRiscoClienteHist"),
                QStringLiteral("cdAreaRiscoClienteHist"), QStringLiteral("H.cdCli = :CLI"),
                Params{{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))}});
        },
        kPeriodoNulo);
}

}  // namespace kdv::db
