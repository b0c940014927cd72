// The procedures of a customer's carrier pseudonyms: the list of one carrier, the add that
// refuses a name another carrier of the customer already goes by, the removal, and the history.
// Tables: PseudoTransp (the names) and PseudoTranspHist (one row per add or removal).

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

Params pseudonimo(const QList<ProcParam>& params) {
    return {{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
            {QStringLiteral("TRANSP"), procParam(params, QStringLiteral("cdTransp"))},
            {QStringLiteral("PSEUDO"),
             procParam(params, QStringLiteral("dsPseudonimo")).toString().trimmed().toUpper()},
            {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
}

void historico(ProcedureContext& c, const Params& p, const char* acao) {
    Params h = p;
    h.set(QStringLiteral("ACAO"), QLatin1String(acao));
    c.execute(QStringLiteral("INSERT INTO PseudoTranspHist (cdCli, cdTransp, dsPseudonimo, dsAcao, "
                             "cdOp, dtAlteracao) VALUES (:CLI, :TRANSP, :PSEUDO, :ACAO, :OP, "
                             "GETDATE())"),
              h);
}

// ZupSpPseudoTranspLista(cdCli, cdTransp): the carrier's pseudonyms, by name.
ProcResult lista(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(c,
                        QStringLiteral("SELECT dsPseudonimo FROM PseudoTransp WHERE cdCli = :CLI "
                                       "AND cdTransp = :TRANSP ORDER BY dsPseudonimo"),
                        pseudonimo(params));
}

// ZupSpPseudoTranspInsere(cdCli, cdTransp, dsPseudonimo, cdOp): one row with dsTransp, NULL when
// the name was added (or the carrier already had it), else the name of the customer's other
// carrier that goes by it; then nothing is added. Blank names are not kept.
ProcResult insere(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = pseudonimo(params);
    return withWriteLock(c, [&] {
        QVariant dono;
        const ExecResult r = c.execute(
            QStringLiteral("SELECT P.cdTransp, F.dsNome FROM PseudoTransp P LEFT JOIN CADASTROPFJ "
                           "F ON F.CdPFJ = P.cdTransp WHERE P.cdCli = :CLI AND P.dsPseudonimo = "
                           ":PSEUDO"),
            p);
        bool jaTem = false;
        if (!r.resultSets.isEmpty())
            for (const QVariantList& linha : r.resultSets.first().rows) {
                if (linha.value(0).toInt() == p.value(QStringLiteral("TRANSP")).toInt())
                    jaTem = true;
                else
                    dono = linha.value(1).isNull() ? linha.value(0) : linha.value(1);
            }
        if (dono.isNull() && !jaTem && !p.value(QStringLiteral("PSEUDO")).toString().isEmpty()) {
            c.execute(QStringLiteral("INSERT INTO PseudoTransp (cdCli, cdTransp, dsPseudonimo, "
                                     "cdOp, dtIncl) VALUES (:CLI, :TRANSP, :PSEUDO, :OP, "
                                     "GETDATE())"),
                      p);
            historico(c, p, "ADICIONADO");
        }
        Params resposta{{QStringLiteral("DONO"), dono.isNull() ? QVariant() : dono.toString()}};
        return selectResult(c, QStringLiteral("SELECT :DONO AS dsTransp"), resposta);
    });
}

// ZupSpPseudoTranspExclui(cdCli, cdTransp, dsPseudonimo, cdOp).
ProcResult exclui(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = pseudonimo(params);
    return withWriteLock(c, [&] {
        const ExecResult r = c.execute(
            QStringLiteral("SELECT 1 FROM PseudoTransp WHERE cdCli = :CLI AND cdTransp = :TRANSP "
                           "AND dsPseudonimo = :PSEUDO"),
            p);
        if (!r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty()) {
            c.execute(QStringLiteral("DELETE FROM PseudoTransp WHERE cdCli = :CLI AND cdTransp = "
                                     ":TRANSP AND dsPseudonimo = :PSEUDO"),
                      p);
            historico(c, p, "REMOVIDO");
        }
        return ProcResult{};
    });
}

// ZupSpPseudoTranspHist(cdCli): the customer's pseudonym changes, the latest first.
ProcResult historicoCliente(ProcedureContext& c, QList<ProcParam>& params) {
    return selectResult(
        c,
        QStringLiteral("SELECT F.dsNome AS dsTransp, H.dsPseudonimo, "
                       "H.dtAlteracao, H.dsAcao, O.DSNOMEOP AS dsOp "
                       "FROM PseudoTranspHist H LEFT JOIN CADASTROPFJ F ON F.CdPFJ = H.cdTransp "
                       "LEFT JOIN OP O ON O.CDOP = H.cdOp WHERE H.cdCli = :CLI "
                       "ORDER BY H.dtAlteracao DESC, H.cdPseudoTranspHist DESC"),
        {{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))}});
}

}  // namespace

void registerPseudonymProcedures(ProcedureRegistry& registry) {
    const QStringList umNome{QStringLiteral("cdCli"), QStringLiteral("cdTransp"),
                             QStringLiteral("dsPseudonimo"), QStringLiteral("cdOp")};
    registry.add(QStringLiteral("ZupSpPseudoTranspLista"),
                 {QStringLiteral("cdCli"), QStringLiteral("cdTransp")}, lista);
    registry.add(QStringLiteral("ZupSpPseudoTranspInsere"), umNome, insere);
    registry.add(QStringLiteral("ZupSpPseudoTranspExclui"), umNome, exclui);
    registry.add(QStringLiteral("ZupSpPseudoTranspHist"), {QStringLiteral("cdCli")},
                 historicoCliente);
}

}  // namespace kdv::db
