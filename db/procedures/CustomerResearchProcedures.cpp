// The customer window's research links, DDRs per shipper and screen nomenclature.
//
// Writers answer one row of cdErro (0 done, a positive code refused) and dsErro (the text the
// window shows); they never answer a negative code. Each write and its history row go together
// under the database's write lock.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// Sends the code and text back as a one-row result by selecting two bound values. A refusal made
// this way is an ordinary return, not an exception, so it undoes nothing; that is why the writers
// below make their refusals before their first write. A new check belongs there too.
ProcResult resposta(ProcedureContext& c, int codigo, const QString& texto) {
    return selectResult(c, QStringLiteral("SELECT :C AS cdErro, :T AS dsErro"),
                        Params{{QStringLiteral("C"), codigo}, {QStringLiteral("T"), texto}});
}

// True when the query gives at least one row, whatever the row holds. Pass a SELECT that gives no
// row when nothing matches; a SELECT COUNT(*) would give a row with 0 and count as found.
bool existe(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

// The first row of the query, or an empty list when there is none. A row full of NULLs is still
// not empty, so callers can use isEmpty() as the test for a missing row. Values are read by
// position, in the order of the SELECT.
QVariantList linha(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    if (r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty())
        return {};
    return r.resultSets.first().rows.first();
}

// The insert and the delete of a link bind the same three values. OP plays no part in finding the
// link; only the log row uses it.
Params vinculo(const QList<ProcParam>& params) {
    return {{QStringLiteral("OP"), procParam(params, QStringLiteral("CDOP"))},
            {QStringLiteral("CLI"), procParam(params, QStringLiteral("CDCLI"))},
            {QStringLiteral("VINC"), procParam(params, QStringLiteral("CDVINC"))}};
}

// Shared by both writers, so that they agree on what counts as the same link: the pair of customer
// and CDVINC.
const QString kExisteVinculo =
    QStringLiteral("SELECT 1 FROM CLIVINCULOPESQUISA WHERE CDCLI = :CLI AND CDVINC = :VINC");

// Works on a copy, so OPER does not get into the caller's parameters. The row is built from the
// parameters and not from the link table, and can therefore be written after the link is deleted.
// Callers hold the write lock.
void logVinculo(ProcedureContext& c, const Params& p, const char* operacao) {
    Params l = p;
    l.set(QStringLiteral("OPER"), QLatin1String(operacao));
    c.execute(QStringLiteral("INSERT INTO CLIVINCULOPESQUISALOG (CDCLI, CDVINC, DTINCL, "
                             "FLOPERACAO, CDOP) VALUES (:CLI, :VINC, GETDATE(), :OPER, :OP)"),
              l);
}

// TABSPVinculoPesquisaInsere (CDOP, CDCLI, CDVINC): professionals of CDCLI are linked to CDVINC
// too; the log gets an "I" row with the operator and the server time. A link already there
// changes nothing.
ProcResult insereVinculo(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = vinculo(params);
    // The test is made inside the lock: of two calls for the same pair, the second finds the first
    // one's link and adds neither a second link nor a second log row.
    return withWriteLock(c, [&] {
        if (!existe(c, kExisteVinculo, p)) {
            c.execute(QStringLiteral(
                          "INSERT INTO CLIVINCULOPESQUISA (CDCLI, CDVINC) VALUES (:CLI, :VINC)"),
                      p);
            // Inside the if, so the log holds real changes only and not repeated requests.
            logVinculo(c, p, "I");
        }
        return ProcResult{};
    });
}

// TABSPVinculoPesquisaDeleta (CDOP, CDCLI, CDVINC): the link is removed; the log gets an "E" row.
// A missing link changes nothing.
ProcResult deletaVinculo(ProcedureContext& c, QList<ProcParam>& params) {
    const Params p = vinculo(params);
    return withWriteLock(c, [&] {
        // Without this test the DELETE would match nothing, yet an "E" row would be logged for a
        // link that never was.
        if (existe(c, kExisteVinculo, p)) {
            c.execute(QStringLiteral(
                          "DELETE FROM CLIVINCULOPESQUISA WHERE CDCLI = :CLI AND CDVINC = :VINC"),
                      p);
            logVinculo(c, p, "E");
        }
        return ProcResult{};
    });
}

// SpHistCliEmbarcadorDDRLista (cdCli): every change of the customer's DDRs, newest first, with
// the names of the shippers, insurers and operator.
ProcResult historicoDDR(ProcedureContext& c, QList<ProcParam>& params) {
    // CADASTROPFJ is joined four times, for the old and the new shipper and insurer. They are LEFT
    // joins because one side is NULL by design: an insertion has no old values and a deletion no
    // new ones, and an inner join would hide both. The CASE names 'I' and 'A' and reads the rest
    // as a deletion, which fits the "E" that excluiDDR writes. The history key breaks ties between
    // changes of the same moment.
    return selectResult(
        c,
        QStringLiteral(
            "SELECT H.cdHistCliEmbarcadorDDR, H.cdCli, H.cdEmbarcadorAnt, H.cdEmbarcadorNovo, "
            "H.cdSegAnt, H.cdSegNovo, H.dsDDRAnt, H.dsDDRNovo, H.dtValidadeDDRAnt, "
            "H.dtValidadeDDRNovo, CASE H.flOperacao WHEN 'I' THEN 'INSERÇÃO' WHEN 'A' THEN "
            "'ALTERAÇÃO' ELSE 'EXCLUSÃO' END AS flOperacao, H.dtAcao, H.cdOp, EA.dsNome AS "
            "EmbarcadorAnt, EN.dsNome AS EmbarcadorNovo, SA.dsNome AS SeguradoraAnt, SN.dsNome AS "
            "SeguradoraNovo, O.DSNOMEOP AS dsnomeop FROM HistCliEmbarcadorDDR H LEFT OUTER JOIN "
            "CADASTROPFJ EA ON EA.cdPFJ = H.cdEmbarcadorAnt LEFT OUTER JOIN CADASTROPFJ EN ON "
            "EN.cdPFJ = H.cdEmbarcadorNovo LEFT OUTER JOIN CADASTROPFJ SA ON SA.cdPFJ = H.cdSegAnt "
            "LEFT OUTER JOIN CADASTROPFJ SN ON SN.cdPFJ = H.cdSegNovo LEFT OUTER JOIN OP O ON "
            "O.CDOP = H.cdOp WHERE H.cdCli = :CLI ORDER BY H.dtAcao DESC, "
            "H.cdHistCliEmbarcadorDDR DESC"),
        Params{{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))}});
}

// The old state of a DDR. The column order is a contract with historiaDDR, which takes the values
// by position. The test on cdCli makes another customer's code look like a missing one.
const QString kDDR = QStringLiteral(
    "SELECT cdEmbarcador, cdSeg, dsDDR, dtValidadeDDR FROM CliEmbarcadorDDR WHERE "
    "cdCliEmbarcadorDDR = :CD AND cdCli = :CLI");

// Writes one history row with both states: the old one from antes, a row of kDDR or an empty list,
// and the new one from EMB, SEG, DDR and VAL in p. The caller must have set CD to the real key and
// those four names to the new values, or to NULL for a deletion.
void historiaDDR(ProcedureContext& c, const Params& p, const QVariantList& antes,
                 const char* operacao) {
    Params h = p;
    h.set(QStringLiteral("OPER"), QLatin1String(operacao));
    // In the order of kDDR: antes[0], the shipper, goes to EA, antes[1], the insurer, to SA,
    // antes[2], the number, to DA and antes[3], the validity, to VA. A column added to kDDR needs
    // its place here and in the loop's bound.
    const char* const ant[] = {"EA", "SA", "DA", "VA"};
    // With an empty antes the four names are still set, to NULL, because the INSERT refers to them
    // in every case.
    for (int i = 0; i < 4; ++i)
        h.set(QLatin1String(ant[i]), antes.isEmpty() ? QVariant() : antes.at(i));
    c.execute(QStringLiteral(
                  "INSERT INTO HistCliEmbarcadorDDR (cdCliEmbarcadorDDR, cdCli, cdEmbarcadorAnt, "
                  "cdEmbarcadorNovo, cdSegAnt, cdSegNovo, dsDDRAnt, dsDDRNovo, dtValidadeDDRAnt, "
                  "dtValidadeDDRNovo, flOperacao, dtAcao, cdOp) VALUES (:CD, :CLI, :EA, :EMB, :SA, "
                  ":SEG, :DA, :DDR, :VA, :VAL, :OPER, GETDATE(), :OP)"),
              h);
}

// SpCliEmbarcadorDDRInsereAltera (cdCliEmbarcadorDDR, cdCli, cdEmbarcador, cdSeg, dsDDR,
// dtValidadeDDR, cdOp): a NULL code inserts the DDR, a code changes it. Refused (cdErro 1): a
// shipper that is not the customer's, a number the customer holds already for that shipper, a
// code that is not the customer's. The history row keeps the old and the new values.
ProcResult gravaDDR(ProcedureContext& c, QList<ProcParam>& params) {
    // Not const: on an insertion CD is NULL here and gets the new key later.
    Params p{{QStringLiteral("CD"), procParam(params, QStringLiteral("cdCliEmbarcadorDDR"))},
             {QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
             {QStringLiteral("EMB"), procParam(params, QStringLiteral("cdEmbarcador"))},
             {QStringLiteral("SEG"), procParam(params, QStringLiteral("cdSeg"))},
             {QStringLiteral("DDR"), procParam(params, QStringLiteral("dsDDR"))},
             {QStringLiteral("VAL"), procParam(params, QStringLiteral("dtValidadeDDR"))},
             {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
    // Only NULL means a new DDR. A 0 is looked up like another code, unlike in gravaNomenclatura,
    // where it counts as no code.
    const bool novo = p.value(QStringLiteral("CD")).isNull();
    return withWriteLock(c, [&] {
        // A NULL shipper is refused here too, since a comparison with NULL matches no row.
        if (!existe(c,
                    QStringLiteral("SELECT 1 FROM EMBARCACLI WHERE CDCLI = :CLI AND CDEMBARCADOR "
                                   "= :EMB"),
                    p))
            return resposta(c, 1, QStringLiteral("O embarcador informado não é do cliente."));
        // The last condition leaves the DDR being changed out of the search. Saving DDR 7 with its
        // number unchanged passes, as the only match is 7 itself; giving DDR 8 that same number
        // and shipper is refused. With a NULL code there is no row to leave out, and a match of
        // shipper and number is enough.
        if (existe(c,
                   QStringLiteral("SELECT 1 FROM CliEmbarcadorDDR WHERE cdCli = :CLI AND "
                                  "cdEmbarcador = :EMB AND dsDDR = :DDR AND (:CD IS NULL OR "
                                  "cdCliEmbarcadorDDR <> :CD)"),
                   p))
            return resposta(c, 1,
                            QStringLiteral("Já existe a DDR informada para este embarcador."));
        if (novo) {
            const ExecResult r = c.execute(
                QStringLiteral("INSERT INTO CliEmbarcadorDDR (cdCli, cdEmbarcador, cdSeg, dsDDR, "
                               "dtValidadeDDR, cdOp, dtIncl, dtAlter) VALUES (:CLI, :EMB, :SEG, "
                               ":DDR, :VAL, :OP, GETDATE(), GETDATE())"),
                p);
            // The history row and its :CD need the key the database has just given; without this
            // step it would be logged with a NULL code.
            p.set(QStringLiteral("CD"), r.lastInsertId);
            historiaDDR(c, p, {}, "I");
            return resposta(c, 0, QStringLiteral("DDR do embarcador inserida com sucesso."));
        }
        // Read before the UPDATE, which overwrites the values the history must keep as old. The
        // same read shows whether the code exists for this customer.
        const QVariantList antes = linha(c, kDDR, p);
        if (antes.isEmpty())
            return resposta(c, 1, QStringLiteral("A DDR informada não existe para o cliente."));
        // The code alone is enough in the WHERE: the read above has matched it with the customer,
        // and the lock is still held.
        c.execute(QStringLiteral("UPDATE CliEmbarcadorDDR SET cdEmbarcador = :EMB, cdSeg = :SEG, "
                                 "dsDDR = :DDR, dtValidadeDDR = :VAL, cdOp = :OP, dtAlter = "
                                 "GETDATE() WHERE cdCliEmbarcadorDDR = :CD"),
                  p);
        historiaDDR(c, p, antes, "A");
        return resposta(c, 0, QStringLiteral("DDR do embarcador alterada com sucesso."));
    });
}

// SpCliEmbarcadorDDRExclui (cdCliEmbarcadorDDR, cdCli, cdOp): a DDR a contingency rule points at
// is refused with the window's own words; otherwise it is deleted and the history keeps its
// values as old ones.
ProcResult excluiDDR(ProcedureContext& c, QList<ProcParam>& params) {
    Params p{{QStringLiteral("CD"), procParam(params, QStringLiteral("cdCliEmbarcadorDDR"))},
             {QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
             {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
    return withWriteLock(c, [&] {
        // Tested by the DDR's code alone, so a rule that uses it blocks the deletion whichever
        // customer the rule belongs to.
        if (existe(c, QStringLiteral("SELECT 1 FROM GERRISCOCLI WHERE cdCliEmbarcadorDDR = :CD"),
                   p))
            return resposta(c, 1,
                            QStringLiteral("Não é possível excluir a DDR pois a mesma\r"
                                           "está vinculada na regra de contingência!"));
        // The last chance to get the values, since after the DELETE they remain only in the
        // history row.
        const QVariantList antes = linha(c, kDDR, p);
        if (antes.isEmpty())
            return resposta(c, 1, QStringLiteral("A DDR informada não existe para o cliente."));
        c.execute(QStringLiteral("DELETE FROM CliEmbarcadorDDR WHERE cdCliEmbarcadorDDR = :CD"), p);
        // The procedure has no parameters for these four, but historiaDDR's INSERT names them. Set
        // to NULL, they record that nothing comes after the old values.
        p.set(QStringLiteral("EMB"), QVariant());
        p.set(QStringLiteral("SEG"), QVariant());
        p.set(QStringLiteral("DDR"), QVariant());
        p.set(QStringLiteral("VAL"), QVariant());
        historiaDDR(c, p, antes, "E");
        return resposta(c, 0, QStringLiteral("DDR do embarcador excluída com sucesso."));
    });
}

// SpNomenclaturaLista (CDCLI, FLTIPO): with FLTIPO 1 every standard term beside the customer's
// wording (cdNomenclaturaCli 0 and an empty wording where it has none), by screen and term.
// Any other FLTIPO: the customer's own terms only.
ProcResult listaNomenclatura(ProcedureContext& c, QList<ProcParam>& params) {
    // A NULL FLTIPO converts to 0 and so gives the customer's own terms only.
    const bool todas = procParam(params, QStringLiteral("FLTIPO")).toInt() == 1;
    // The two lists differ only in the join word. The customer test stands in the ON clause and
    // must stay there: in the WHERE it would discard the standard terms without a wording and make
    // the outer join useless. With three standard terms and a wording for one, FLTIPO 1 gives
    // three rows, two of them with cdNomenclaturaCli 0; another value gives one row.
    return selectResult(
        c,
        QStringLiteral("SELECT N.cdNomenclatura, N.dsNomenclatura, ISNULL(C.cdNomenclaturaCli, 0) "
                       "AS cdNomenclaturaCli, C.dsNomenclaturaCli, N.dsTela FROM Nomenclatura N "
                       "%1 JOIN NomenclaturaCli C ON C.cdNomenclatura = N.cdNomenclatura AND "
                       "C.cdCli = :CLI ORDER BY N.dsTela, N.dsNomenclatura")
            .arg(todas ? QStringLiteral("LEFT OUTER") : QStringLiteral("INNER")),
        Params{{QStringLiteral("CLI"), procParam(params, QStringLiteral("CDCLI"))}});
}

// Needs CD, NOM, CLI, DS and OP in p, where DS is the wording after the change, NULL for a
// deletion. The wording before it comes apart, in anterior, as a NULL for a first wording.
void historiaNomenclatura(ProcedureContext& c, const Params& p, const QVariant& anterior,
                          const QString& acao, bool ativo) {
    Params h = p;
    h.set(QStringLiteral("ANT"), anterior);
    h.set(QStringLiteral("ACAO"), acao);
    // Stored as the word itself, which historicoNomenclatura returns unchanged.
    h.set(QStringLiteral("ATIVO"), ativo ? QStringLiteral("Sim") : QStringLiteral("Não"));
    c.execute(QStringLiteral(
                  "INSERT INTO NomenclaturaCliHist (cdNomenclaturaCli, cdNomenclatura, cdCli, "
                  "dtAcao, dsAcao, dsNomenclaturaCliAnt, dsNomenclaturaCli, flAtivo, cdOp) VALUES "
                  "(:CD, :NOM, :CLI, GETDATE(), :ACAO, :ANT, :DS, :ATIVO, :OP)"),
              h);
}

// SpNomenclaturaInsereAltera (cdNomenclaturaCli, cdNomenclatura, cdCli, dsNomenclatura, cdOp):
// a NULL (or 0) customer term creates the customer's wording of the standard term, otherwise it
// changes it. An empty wording or an unknown term is refused (cdErro 1).
ProcResult gravaNomenclatura(ProcedureContext& c, QList<ProcParam>& params) {
    QVariant cd = procParam(params, QStringLiteral("cdNomenclaturaCli"));
    // NULL, 0, negative numbers and text that is no number all become NULL, so the code below has
    // one case to test for "no code given".
    if (cd.toInt() <= 0)
        cd = QVariant();
    // The wording is trimmed before it is bound, so one made only of blanks is refused as empty,
    // and the stored text has no blanks around it.
    Params p{{QStringLiteral("CD"), cd},
             {QStringLiteral("NOM"), procParam(params, QStringLiteral("cdNomenclatura"))},
             {QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
             {QStringLiteral("DS"),
              procParam(params, QStringLiteral("dsNomenclatura")).toString().trimmed()},
             {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
    return withWriteLock(c, [&] {
        if (p.value(QStringLiteral("DS")).toString().isEmpty())
            return resposta(c, 1, QStringLiteral("Informe a nomenclatura do cliente."));
        // Asked on a change as well as on a creation, so the standard term must be passed and must
        // exist in both cases.
        if (!existe(c, QStringLiteral("SELECT 1 FROM Nomenclatura WHERE cdNomenclatura = :NOM"), p))
            return resposta(c, 1, QStringLiteral("Nomenclatura padrão não encontrada."));
        QVariantList antes;
        if (cd.isNull()) {
            // A wording the customer has already for the term is changed, not doubled.
            antes = linha(c,
                          QStringLiteral("SELECT cdNomenclaturaCli, dsNomenclaturaCli FROM "
                                         "NomenclaturaCli WHERE cdNomenclatura = :NOM AND cdCli "
                                         "= :CLI"),
                          p);
        } else {
            // A code was given, so it must belong to this customer. If it does not, the call is
            // refused and never falls through to the insertion below.
            antes = linha(c,
                          QStringLiteral("SELECT cdNomenclaturaCli, dsNomenclaturaCli FROM "
                                         "NomenclaturaCli WHERE cdNomenclaturaCli = :CD AND cdCli "
                                         "= :CLI"),
                          p);
            if (antes.isEmpty())
                return resposta(c, 1, QStringLiteral("Nomenclatura do cliente não encontrada."));
        }
        // Reached with an empty antes only when no code was given and the customer has no wording
        // for the term.
        if (antes.isEmpty()) {
            const ExecResult r = c.execute(
                QStringLiteral("INSERT INTO NomenclaturaCli (cdNomenclatura, cdCli, "
                               "dsNomenclaturaCli, cdOp, dtIncl, dtAlter) VALUES (:NOM, :CLI, "
                               ":DS, :OP, GETDATE(), GETDATE())"),
                p);
            // The new key, needed by the history row.
            p.set(QStringLiteral("CD"), r.lastInsertId);
            historiaNomenclatura(c, p, QVariant(), QStringLiteral("Inclusão"), true);
            return resposta(c, 0, QStringLiteral("Nomenclatura incluída com sucesso."));
        }
        // When no code was given, CD is still NULL here and the UPDATE would match no row. If the
        // customer has wording 12 for term 5 and the call brings NULL and term 5, antes starts
        // with 12, CD becomes 12 and that row is changed. When a code was given, this sets the
        // same value again.
        p.set(QStringLiteral("CD"), antes.at(0));
        c.execute(QStringLiteral("UPDATE NomenclaturaCli SET dsNomenclaturaCli = :DS, cdOp = :OP, "
                                 "dtAlter = GETDATE() WHERE cdNomenclaturaCli = :CD"),
                  p);
        // antes was read before the UPDATE, so antes.at(1) is still the former wording, while DS
        // in p holds the new one.
        historiaNomenclatura(c, p, antes.at(1), QStringLiteral("Alterado"), true);
        return resposta(c, 0, QStringLiteral("Nomenclatura alterada com sucesso."));
    });
}

// SpNomenclaturaExcluir (cdNomenclaturaCli, cdCli, cdOp): the customer's wording is removed (the
// standard one shows again); the history keeps it as the old wording.
ProcResult excluiNomenclatura(ProcedureContext& c, QList<ProcParam>& params) {
    Params p{{QStringLiteral("CD"), procParam(params, QStringLiteral("cdNomenclaturaCli"))},
             {QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))},
             {QStringLiteral("OP"), procParam(params, QStringLiteral("cdOp"))}};
    return withWriteLock(c, [&] {
        // The first column here is the standard term, not the wording's own key as in
        // gravaNomenclatura, so antes.at(0) means something else in this function.
        const QVariantList antes = linha(c,
                                         QStringLiteral("SELECT cdNomenclatura, dsNomenclaturaCli "
                                                        "FROM NomenclaturaCli WHERE "
                                                        "cdNomenclaturaCli = :CD AND cdCli = :CLI"),
                                         p);
        if (antes.isEmpty())
            return resposta(c, 1, QStringLiteral("Nomenclatura do cliente não encontrada."));
        c.execute(QStringLiteral("DELETE FROM NomenclaturaCli WHERE cdNomenclaturaCli = :CD"), p);
        // The caller passes no standard term, but the history row needs it: it comes from the row
        // read before the DELETE.
        p.set(QStringLiteral("NOM"), antes.at(0));
        // No wording of the customer's is left, so the new value is NULL and the removed text goes
        // in as the former one.
        p.set(QStringLiteral("DS"), QVariant());
        historiaNomenclatura(c, p, antes.at(1), QStringLiteral("Excluído"), false);
        return resposta(c, 0, QStringLiteral("Nomenclatura excluída com sucesso."));
    });
}

// spHistNomenclaturaCli (cdCli): the changes of the customer's wordings, newest first.
ProcResult historicoNomenclatura(ProcedureContext& c, QList<ProcParam>& params) {
    // Reads the history table and not NomenclaturaCli, so removed wordings are listed too. The
    // join to Nomenclatura is an inner one: a change whose standard term no longer exists is not
    // shown, while one whose operator is missing appears without a name. The history key orders
    // changes of the same moment.
    return selectResult(
        c,
        QStringLiteral("SELECT H.cdNomenclaturaCli, N.dsTela, H.dtAcao, H.dsAcao, "
                       "N.dsNomenclatura, H.dsNomenclaturaCliAnt, H.dsNomenclaturaCli, H.flAtivo, "
                       "O.DSNOMEOP AS dsNomeOp FROM NomenclaturaCliHist H JOIN Nomenclatura N ON "
                       "N.cdNomenclatura = H.cdNomenclatura LEFT OUTER JOIN OP O ON O.CDOP = "
                       "H.cdOp WHERE H.cdCli = :CLI ORDER BY H.dtAcao DESC, "
                       "H.cdNomenclaturaCliHist DESC"),
        Params{{QStringLiteral("CLI"), procParam(params, QStringLiteral("cdCli"))}});
}

}  // namespace

// As the bodies read their parameters by name, the spelling here has to match their procParam
// calls, including the upper case used by the link procedures and by SpNomenclaturaLista.
void registerCustomerResearchProcedures(ProcedureRegistry& registry) {
    // One list for both link procedures, because vinculo reads the same three names for either.
    const QStringList vinc{QStringLiteral("CDOP"), QStringLiteral("CDCLI"),
                           QStringLiteral("CDVINC")};
    registry.add(QStringLiteral("TABSPVinculoPesquisaInsere"), vinc, insereVinculo);
    registry.add(QStringLiteral("TABSPVinculoPesquisaDeleta"), vinc, deletaVinculo);
    registry.add(QStringLiteral("SpHistCliEmbarcadorDDRLista"), {QStringLiteral("cdCli")},
                 historicoDDR);
    registry.add(QStringLiteral("SpCliEmbarcadorDDRInsereAltera"),
                 {QStringLiteral("cdCliEmbarcadorDDR"), QStringLiteral("cdCli"),
                  QStringLiteral("cdEmbarcador"), QStringLiteral("cdSeg"), QStringLiteral("dsDDR"),
                  QStringLiteral("dtValidadeDDR"), QStringLiteral("cdOp")},
                 gravaDDR);
    registry.add(
        QStringLiteral("SpCliEmbarcadorDDRExclui"),
        {QStringLiteral("cdCliEmbarcadorDDR"), QStringLiteral("cdCli"), QStringLiteral("cdOp")},
        excluiDDR);
    registry.add(QStringLiteral("SpNomenclaturaLista"),
                 {QStringLiteral("CDCLI"), QStringLiteral("FLTIPO")}, listaNomenclatura);
    registry.add(
        QStringLiteral("SpNomenclaturaInsereAltera"),
        {QStringLiteral("cdNomenclaturaCli"), QStringLiteral("cdNomenclatura"),
         QStringLiteral("cdCli"), QStringLiteral("dsNomenclatura"), QStringLiteral("cdOp")},
        gravaNomenclatura);
    registry.add(
        QStringLiteral("SpNomenclaturaExcluir"),
        {QStringLiteral("cdNomenclaturaCli"), QStringLiteral("cdCli"), QStringLiteral("cdOp")},
        excluiNomenclatura);
    registry.add(QStringLiteral("spHistNomenclaturaCli"), {QStringLiteral("cdCli")},
                 historicoNomenclatura);
}

}  // namespace kdv::db
