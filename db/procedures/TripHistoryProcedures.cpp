// The readers of a trip's histories that the trip consultation shows, page by page. Each answers
// one result set with the columns its page reads, newest first.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

// One reader: its name, its parameters (all but the first are accepted and not used) and its
// statement over :cdViag.
struct Leitor {
    const char* nome;
    QStringList parametros;
    const char* sql;
};

// Route changes: the trip's current route first, then every change newest first; OrdemRota
// numbers them from the oldest (1) so the current one carries the highest number.
const char* const kAltRota =
    "SELECT x.DTINCL, x.DSROTA, x.DSNOMEOP, x.OrdemRota FROM ("
    "SELECT 0 AS atual, h.dtIncl AS DTINCL, r.dsRota AS DSROTA, o.DSNOMEOP AS DSNOMEOP, "
    "(SELECT COUNT(*) FROM viaghistrota a WHERE a.cdViag = h.cdViag AND (a.dtIncl < h.dtIncl OR "
    "(a.dtIncl = h.dtIncl AND a.cdViagHistRota <= h.cdViagHistRota))) AS OrdemRota, "
    "h.cdViagHistRota AS ordem "
    "FROM viaghistrota h LEFT OUTER JOIN rota r ON r.cdRota = h.cdRota "
    "LEFT OUTER JOIN OP o ON o.CDOP = h.cdOp WHERE h.cdViag = :cdViag "
    "UNION ALL "
    "SELECT 1, v.dtAlter, r.dsRota, o.DSNOMEOP, "
    "(SELECT COUNT(*) FROM viaghistrota a WHERE a.cdViag = v.cdViag) + 1, 0 "
    "FROM VIAGEM v LEFT OUTER JOIN rota r ON r.cdRota = v.cdRota "
    "LEFT OUTER JOIN OP o ON o.CDOP = v.CdOp WHERE v.cdViag = :cdViag AND v.cdRota IS NOT NULL"
    ") x ORDER BY x.atual DESC, x.DTINCL DESC, x.ordem DESC";

const Leitor kLeitores[] = {
    {"SPConsAltRota", {"cdViag", "cdRota", "cdOp"}, kAltRota},
    // Driver changes, with both drivers' names.
    {"SPConsAltMot",
     {"cdViag", "cdOp"},
     "SELECT h.dtIncl, m1.dsNome AS Motorista1, m2.dsNome AS Motorista2, o.DSNOMEOP AS dsNomeOp, "
     "(SELECT COUNT(*) FROM viaghistmot a WHERE a.cdViag = h.cdViag AND a.cdViagHistMot <= "
     "h.cdViagHistMot) AS OrdemMot FROM viaghistmot h "
     "LEFT OUTER JOIN CADASTROPFJ m1 ON m1.CdPFJ = h.cdMot1 "
     "LEFT OUTER JOIN CADASTROPFJ m2 ON m2.CdPFJ = h.cdMot2 "
     "LEFT OUTER JOIN OP o ON o.CDOP = h.cdOp WHERE h.cdViag = :cdViag "
     "ORDER BY h.dtIncl DESC, h.cdViagHistMot DESC"},
    // Tractor changes.
    {"SPConsAltVeic",
     {"cdViag", "cdVeic", "cdOp"},
     "SELECT h.dtIncl AS DTINCL, h.nrPlaca, o.DSNOMEOP, (SELECT COUNT(*) FROM viaghistveic a "
     "WHERE a.cdViag = h.cdViag AND a.cdViagHistVeic <= h.cdViagHistVeic) AS OrdemVeic "
     "FROM viaghistveic h LEFT OUTER JOIN OP o ON o.CDOP = h.cdOp WHERE h.cdViag = :cdViag "
     "ORDER BY h.dtIncl DESC, h.cdViagHistVeic DESC"},
    // Transporter changes, with the old and new transporters' names.
    {"ZUPSpHistTrocaTransp",
     {"cdViag"},
     "SELECT h.cdViag, o.DSNOMEACESSO AS dsnomeop, h.dtAlt, t1.dsNome AS dsTransp, t2.dsNome AS "
     "dsTranspNova FROM HistTrocaTransp h LEFT OUTER JOIN OP o ON o.CDOP = h.cdOp "
     "LEFT OUTER JOIN CADASTROPFJ t1 ON t1.CdPFJ = h.cdTransp "
     "LEFT OUTER JOIN CADASTROPFJ t2 ON t2.CdPFJ = h.cdTranspNova WHERE h.cdViag = :cdViag "
     "ORDER BY h.dtAlt DESC, h.cdHistTrocaTransp DESC"},
    // Links (flAcao 1) and unlinks (2) of drivers and vehicle.
    {"SpHistVinculacaoViag",
     {"cdViag"},
     "SELECT CASE h.flAcao WHEN 1 THEN 'Vinculação' WHEN 2 THEN 'Desvinculação' ELSE '' END AS "
     "dsAcao, m1.dsNome AS nmMot1, m1.NRCGCCPF AS nrCPFMot1, m2.dsNome AS nmMot2, m2.NRCGCCPF AS "
     "nrCPFMot2, h.nrPlacaVeic, o.DSNOMEOP AS dsNomeOp, h.dtAlter FROM HistVinculacaoViag h "
     "LEFT OUTER JOIN CADASTROPFJ m1 ON m1.CdPFJ = h.cdMot1 "
     "LEFT OUTER JOIN CADASTROPFJ m2 ON m2.CdPFJ = h.cdMot2 "
     "LEFT OUTER JOIN OP o ON o.CDOP = h.cdOp WHERE h.cdViag = :cdViag "
     "ORDER BY h.dtAlter DESC, h.cdHistVinculacaoViag DESC"},
    // Rule recalculations, with the rule's name.
    {"RASTRSPHISTRECALCULOREGRAVIAGEM",
     {"cdViag"},
     "SELECT g.dsNomeRegra AS DSNOMEREGRA, h.vlCargaOriginal AS VLCARGAORIGINAL, h.dtIncl AS "
     "DTINCL FROM HistRecalculoRegraViag h LEFT OUTER JOIN GerRiscoCli g ON g.cdGerRiscoCli = "
     "h.cdGerRiscoCli WHERE h.cdViag = :cdViag ORDER BY h.dtIncl DESC, "
     "h.cdHistRecalculoRegraViag DESC"},
    // The trip's baits, with their tracking company's name.
    {"ZupSpViagRastrIsca",
     {"cdViag"},
     "SELECT p.dsNome AS dsNomeEmpRastrea, i.nrIsca, i.dsSiteIsca, i.dsUsuSiteIsca, "
     "i.dsSenhaSiteIsca FROM ViagRastrIsca i LEFT OUTER JOIN CADASTROPFJ p ON p.CdPFJ = "
     "i.cdEmpRastrea WHERE i.cdViag = :cdViag ORDER BY i.cdViagRastrIsca DESC"},
};

}  // namespace

void registerTripHistoryProcedures(ProcedureRegistry& registry) {
    for (const Leitor& l : kLeitores) {
        const QString sql = QString::fromUtf8(l.sql);
        QVariantHash padroes;
        for (qsizetype i = 1; i < l.parametros.size(); ++i)
            padroes.insert(l.parametros.at(i), QVariant());
        registry.add(
            QString::fromLatin1(l.nome), l.parametros,
            [sql](ProcedureContext& context, QList<ProcParam>& params) {
                // a trip code handed as text (the baits' reader) reads as the number
                return selectResult(
                    context, sql,
                    Params{{QStringLiteral("cdViag"),
                            procParam(params, QStringLiteral("cdViag")).toString().toInt()}});
            },
            padroes);
    }
}

}  // namespace kdv::db
