// FATSPCRIACONTRATODEADESAO (@CDCLIEMBARCADOR, @CDCLITRANSPORTADOR, @CDOPINCL, @DSFLUXO): a
// carrier's membership contract on the shipper's contract, all or nothing under the write lock.
// Answers one row cdResult, dsResult: 1 and the new contract's number when created; otherwise
// 2 when the carrier is the shipper, 3 when the shipper has no active own contract with
// carrier-paid items or package services in force, 4 when the carrier already holds an active
// membership contract of that contract.
// The new contract takes its key from the counter, the shipper's contract in CDCONTRATOADESAO,
// its period, billing company, customer group, index and type, and the workflow number given.
// Copied, each pointing at its original: the items in force that the carrier pays or that hold
// a package service in force the carrier pays; of those, the package services in force (all of
// a carrier-paid item, the carrier-paid ones of another item); and the copied items' percentage
// links in force. An item without an end date is in force from its start on.

#include "db/procedures/BillingValues.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// In force at :AGORA (no end date: open).
const char* const kEmVigor =
    "%1.DTVIGENCIA <= :AGORA AND (%1.DTTERMINO IS NULL OR %1.DTTERMINO "
    ">= :AGORA)";

// Fills the alias into each %1 of the condition. The statement that uses it must bind :AGORA. Both
// ends are inclusive but compared with the time of day: an end date stored as May 31 at 00:00 is
// already past at 10:00 that day.
QString emVigor(const char* alias) {
    return QString::fromLatin1(kEmVigor).arg(QLatin1String(alias));
}

// Refusals are answered as ordinary rows, not thrown as errors, so the caller has to look at
// cdResult to know whether a contract was created.
ProcResult resposta(int codigo, const QString& texto) {
    ResultSet rs;
    rs.columns.append(Column{QStringLiteral("cdResult"), QStringLiteral("int"), QMetaType::Int});
    rs.columns.append(
        Column{QStringLiteral("dsResult"), QStringLiteral("varchar"), QMetaType::QString});
    rs.rows.append(QVariantList{codigo, texto});
    ProcResult r;
    r.resultSets.append(rs);
    return r;
}

// Each call advances the counter, so it must be called once per row to insert. The counter's name
// is put into the SQL text itself and comes from literals in this file.
QVariant chaveNova(ProcedureContext& c, const char* contador) {
    return linhasDe(c, QStringLiteral("EXEC BuscaID '%1'").arg(QLatin1String(contador)))
        .value(0)
        .value(0);
}

// The columns a package service's copy takes from its original as they are.
const QStringList& colunasPacote() {
    // Used for both the INSERT and the SELECT side of a copy, so the two stay in the same order.
    // Keys, links to the original, invoice flags and entry stamps are absent because the copying
    // statements set them on their own.
    static const QStringList colunas = {"CDPRODUTOFATURAMENTO",
                                        "CDUNIDADEFATURAMENTO",
                                        "VLPRODUTOFATURAMENTO",
                                        "QTPRODUTOFATURAMENTO",
                                        "CDUNIDADEFATFRANQUIA",
                                        "VLFRANQUIA",
                                        "FLTRANSBORDOFRANQUIA",
                                        "CDPRODUTOFATURAMENTOTRANSBORDO",
                                        "CDUNIDADEFATTRANSBORDO",
                                        "VLPRODUTOFATTRANSBORDO",
                                        "CDFONTEPAGADORA",
                                        "CDFONTEPAGADORACLIENTE",
                                        "NRCGCCPFPAGADOR",
                                        "VLSEQNF",
                                        "DTVIGENCIA",
                                        "DTTERMINO",
                                        "FLPRORATA",
                                        "FLINIBECOBRANCACONSREGRAGR",
                                        "VLTEMPOEXP1",
                                        "VLTEMPOEXP2",
                                        "VLTEMPOEXP3",
                                        "CDTPNCONF",
                                        "CDCLASSENCONF",
                                        "VLCARENCIAFATURAMENTO",
                                        "CDUNIDADEFATCARENCIA",
                                        "VLDESCONTO",
                                        "QTPARCELADESCONTO",
                                        "CDUNIDADEFATDESCONTO",
                                        "CDCENTROCUSTOCLIENTE",
                                        "CDCENTRORECEITA",
                                        "CDEMPRESAFATURAMENTO",
                                        "CDTIPORASTREAMENTO",
                                        "FLTIPOOPERACAO"};
    return colunas;
}

// An item's copy: the same, and the item's own two.
const QStringList& colunasItem() {
    // Extends the package's list, so a column added there is copied for items too and must exist
    // in both tables.
    static const QStringList colunas =
        colunasPacote() + QStringList{"FLITEMADICIONAL", "CDMOTIVOREDUZIDO"};
    return colunas;
}

// Runs the refusals first, then writes the contract, its items and what hangs from each item. The
// whole sequence holds one write lock, so two simultaneous calls for the same carrier cannot both
// pass the duplicate test and create two contracts.
ProcResult criaContratoDeAdesao(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant embarcador = procParam(params, QStringLiteral("CDCLIEMBARCADOR"));
    const QVariant transportador = procParam(params, QStringLiteral("CDCLITRANSPORTADOR"));
    const QVariant operador = procParam(params, QStringLiteral("CDOPINCL"));
    const QVariant fluxo = procParam(params, QStringLiteral("DSFLUXO"));
    return withWriteLock(c, [&]() -> ProcResult {
        // Compared as integers, so 7 and "7" are the same customer. Two null arguments both become
        // 0 and are refused here.
        if (embarcador.toInt() == transportador.toInt())
            return resposta(2,
                            QStringLiteral("O transportador não pode ser o próprio embarcador."));
        // The server's time is read once and reused in every period test, so an item cannot expire
        // between the search for the contract and the copying.
        const QVariant agora = linhasDe(c, QStringLiteral("SELECT GETDATE()")).value(0).value(0);
        const Params pe{{QStringLiteral("EMB"), embarcador}, {QStringLiteral("AGORA"), agora}};
        // If several contracts qualify, the one with the lowest key is taken. The test for a null
        // CDCONTRATOADESAO keeps out contracts that are themselves memberships, so a membership is
        // not built upon another one.
        const QVariant contrato =
            linhasDe(c,
                     QStringLiteral(
                         "SELECT TOP 1 C.CDCONTRATO FROM FATCONTRATO C WHERE C.CDCLI = :EMB AND "
                         "C.FLSITUACAO = 1 AND C.CDCONTRATOADESAO IS NULL AND (EXISTS (SELECT 1 "
                         "FROM FATITEMCONTRATO I WHERE I.CDCONTRATO = C.CDCONTRATO AND "
                         "I.CDFONTEPAGADORA = 2 AND %1) OR EXISTS (SELECT 1 FROM "
                         "FATITEMCONTRATOPACOTE K INNER JOIN FATITEMCONTRATO I ON "
                         "I.CDITEMCONTRATO = K.CDITEMCONTRATO WHERE I.CDCONTRATO = C.CDCONTRATO "
                         "AND K.CDFONTEPAGADORA = 2 AND %2)) ORDER BY C.CDCONTRATO")
                         .arg(emVigor("I"), emVigor("K")),
                     pe)
                .value(0)
                .value(0);
        if (contrato.isNull())
            return resposta(3, QStringLiteral("O embarcador não possui contrato ativo com itens "
                                              "pagos pelo transportador."));
        // Common parameters for the statements that follow. The writes work on extended copies: pn
        // adds the new contract's key, pi adds the original and new keys of one item.
        const Params pc{{QStringLiteral("CONTRATO"), contrato},
                        {QStringLiteral("TRANSP"), transportador},
                        {QStringLiteral("AGORA"), agora},
                        {QStringLiteral("OP"), operador},
                        {QStringLiteral("FLUXO"), fluxo}};
        // Only an active membership in this same contract blocks the call; one in another
        // situation, or in another contract of the shipper, does not.
        if (!linhasDe(c,
                      QStringLiteral("SELECT 1 FROM FATCONTRATO WHERE CDCLI = :TRANSP AND "
                                     "CDCONTRATOADESAO = :CONTRATO AND FLSITUACAO = 1"),
                      pc)
                 .isEmpty())
            return resposta(4, QStringLiteral("O transportador já possui contrato de adesão ativo "
                                              "no contrato %1 do embarcador.")
                                   .arg(contrato.toInt()));

        Params pn = pc;
        // Drawn after the last refusal, so a refused call uses up no contract number.
        const QVariant novo = chaveNova(c, "cdContrato");
        pn.set(QStringLiteral("NOVO"), novo);
        // The SELECT list must match the INSERT columns position by position. The shipper's row
        // supplies the terms, while the customer becomes the carrier, the situation 1, and the
        // original's CDCONTRATO lands in CDCONTRATOADESAO, where the duplicate test above will
        // find it next time.
        c.execute(QStringLiteral(
                      "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
                      "DTINICONTRATO, DTFIMCONTRATO, CDEMPRESAFATURAMENTO, CDFATGRUPOCLIENTE, "
                      "CDINDICECORRECAO, CDCONTRATOADESAO, DSFLUXO, FLFATURADO, FLEXPORTADO, "
                      "DTINCL, CDOPINCL) SELECT :NOVO, :TRANSP, 1, CDTPCONTRATO, DTINICONTRATO, "
                      "DTFIMCONTRATO, CDEMPRESAFATURAMENTO, CDFATGRUPOCLIENTE, CDINDICECORRECAO, "
                      "CDCONTRATO, :FLUXO, 0, 0, GETDATE(), :OP FROM FATCONTRATO WHERE "
                      "CDCONTRATO = :CONTRATO"),
                  pn);

        // the items to copy, with whether the carrier pays the whole item
        const QList<QVariantList> itens = linhasDe(
            c,
            QStringLiteral("SELECT I.CDITEMCONTRATO, CASE WHEN I.CDFONTEPAGADORA = 2 THEN 1 ELSE "
                           "0 END FROM FATITEMCONTRATO I WHERE I.CDCONTRATO = :CONTRATO AND %1 AND "
                           "(I.CDFONTEPAGADORA = 2 OR EXISTS (SELECT 1 FROM FATITEMCONTRATOPACOTE "
                           "K WHERE K.CDITEMCONTRATO = I.CDITEMCONTRATO AND K.CDFONTEPAGADORA = 2 "
                           "AND %2)) ORDER BY I.CDITEMCONTRATO")
                .arg(emVigor("I"), emVigor("K")),
            pc);
        // Joined once and used on both sides of each item's statements through a repeated %1.
        const QString colunasI = colunasItem().join(QStringLiteral(", "));
        const QString colunasK = colunasPacote().join(QStringLiteral(", "));
        // Items are copied one by one because each needs a key of its own, which the rows below it
        // then refer to as :COPIA.
        for (const QVariantList& item : itens) {
            Params pi = pn;
            // Same counter that FATspItemContratoIncluir draws from, so copied and newly entered
            // items cannot share a key.
            const QVariant copia = chaveNova(c, "cdItemContrato");
            pi.set(QStringLiteral("ORIGINAL"), item.value(0));
            pi.set(QStringLiteral("COPIA"), copia);
            // Has to run before the two statements below, whose rows belong to this copy. The
            // original's key is kept in CDITEMCONTRATOADESAO, and the invoice flags restart at 0
            // whatever the original holds.
            c.execute(QStringLiteral("INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, %1, "
                                     "CDITEMCONTRATOADESAO, DSFLUXO, FLFATURADO, FLEXPORTADO, "
                                     "DTINCL, CDOPINCL) SELECT :COPIA, :NOVO, %1, CDITEMCONTRATO, "
                                     ":FLUXO, 0, 0, GETDATE(), :OP FROM FATITEMCONTRATO WHERE "
                                     "CDITEMCONTRATO = :ORIGINAL")
                          .arg(colunasI),
                      pi);
            // No key is listed for the copies, as the database generates it; the original's goes
            // to CDITEMCONTRATOPACOTEADESAO. The last condition depends on who pays the item. Take
            // an item with two services in force, one paid by the carrier and one not: both are
            // copied if the carrier pays the item, otherwise just the first.
            c.execute(
                QStringLiteral(
                    "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, %1, "
                    "CDITEMCONTRATOPACOTEADESAO, FLFATURADO, FLEXPORTADO, DTINCL, CDOPINCL) "
                    "SELECT :COPIA, %1, K.CDITEMCONTRATOPACOTE, 0, 0, GETDATE(), :OP FROM "
                    "FATITEMCONTRATOPACOTE K WHERE K.CDITEMCONTRATO = :ORIGINAL AND %2%3 "
                    "ORDER BY K.CDITEMCONTRATOPACOTE")
                    .arg(colunasK, emVigor("K"),
                         item.value(1).toInt() == 1 ? QString()
                                                    : QStringLiteral(" AND K.CDFONTEPAGADORA = 2")),
                pi);
            // A link is left out once its end has passed. Its start is not tested here, so a link
            // that begins later is copied with its own dates. The original's key goes to
            // CDITEMCONTRATOPERCENTUALADESAO.
            c.execute(QStringLiteral(
                          "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, "
                          "CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, "
                          "CDITEMCONTRATOPERCENTUALADESAO, FLFATURADO, DTINCL, CDOPINCL) SELECT "
                          ":COPIA, CDPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, "
                          "CDITEMCONTRATOPERCENTUAL, 0, GETDATE(), :OP FROM "
                          "FATITEMCONTRATOPERCENTUAL L WHERE L.CDITEMCONTRATO = :ORIGINAL AND "
                          "(L.DTTERMINO IS NULL OR L.DTTERMINO >= :AGORA) ORDER BY "
                          "L.CDITEMCONTRATOPERCENTUAL"),
                      pi);
        }
        // Needed for the message alone: a carrier without a row in CADASTROPFJ gives an empty name
        // and does not stop the creation.
        const QString nome =
            linhasDe(c, QStringLiteral("SELECT DSNOME FROM CADASTROPFJ WHERE CDPFJ = :TRANSP"), pc)
                .value(0)
                .value(0)
                .toString()
                .trimmed();
        // The name is filled in last, so a percent sign within it cannot be taken for a
        // placeholder.
        return resposta(1, QStringLiteral("Contrato de adesão %1 criado para o transportador %2.")
                               .arg(novo.toInt())
                               .arg(nome));
    });
}

}  // namespace

void registerMembershipProcedures(ProcedureRegistry& registry) {
    // None of the four arguments has a default, unlike the optional ones registered for the
    // inserts and the logs.
    registry.add(QStringLiteral("FATSPCRIACONTRATODEADESAO"),
                 {QStringLiteral("CDCLIEMBARCADOR"), QStringLiteral("CDCLITRANSPORTADOR"),
                  QStringLiteral("CDOPINCL"), QStringLiteral("DSFLUXO")},
                 criaContratoDeAdesao);
}

}  // namespace kdv::db
