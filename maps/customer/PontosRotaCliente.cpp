/*
 * Works out which stops a customer's routes still lack in PONTOSROTACLI and writes them.
 * ParadasQueFaltam reads the database and builds the stops in memory, without keys; GravaParada
 * inserts one stop and draws a key itself only when the stop has none. A caller that writes inside
 * a transaction calls ReservaChaves first, so that GravaParada leaves the counter alone. No
 * function here opens a transaction: grouping several inserts is up to the caller.
 */
#include "maps/customer/PontosRotaCliente.h"

#include <set>
#include <tuple>

#include "core/lib/UBuscaID.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace kdv::maps {

namespace {

QList<QVariantList> linhas(const db::ExecResult& r) {
    return r.resultSets.isEmpty() ? QList<QVariantList>{} : r.resultSets.first().rows;
}

}  // namespace

namespace {

// One draw for one stop, used by GravaParada. A result of zero or less counts as a failed draw and
// throws, so no row is written under such a key.
int novaChave() {
    const int chave = lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPONTOROTACLI"));
    if (chave <= 0)
        throw db::DatabaseError(
            QStringLiteral("Não foi possível gerar o código da parada da rota."));
    return chave;
}

}  // namespace

void ReservaChaves(QList<NovaParada>& paradas) {
    int faltam = 0;
    for (const NovaParada& p : paradas)
        faltam += p.chave <= 0 ? 1 : 0;
    // Also the way out for an empty list: the counter is not touched when no key is needed.
    if (faltam == 0)
        return;
    // one draw for the whole block: the counter's connection commits once
    const int ultima =
        lib::BuscaFaixaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPONTOROTACLI"), faltam);
    if (ultima <= 0)
        throw db::DatabaseError(
            QStringLiteral("Não foi possível gerar o código da parada da rota."));
    // The draw answers the last key of the block. With 3 keys lacking and 120 drawn, chave starts
    // at 117 and the stops get 118, 119 and 120 in list order; stops that had a key keep it.
    int chave = ultima - faltam;
    for (NovaParada& p : paradas)
        if (p.chave <= 0)
            p.chave = ++chave;
}

int GravaParada(db::Connection& banco, const NovaParada& p) {
    const int chave = p.chave > 0 ? p.chave : novaChave();
    // The two texts of the insert, made once: the same text lets the engine reuse its plan.
    static const auto insercao = [](const char* momento) {
        // Both %1 marks take the same expression, so DTINCL and DTALTER of a new row are equal.
        return QStringLiteral(
                   "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDPONTO, "
                   "CDOP, DTINCL, DTALTER, VLSEQ, FLPARADA, CDTRECHO, CDAPOIO) VALUES "
                   "(:CDPONTOROTACLI, :CDCLI, :CDROTA, :CDPONTO, :CDOP, %1, %1, "
                   ":VLSEQ, :FLPARADA, :CDTRECHO, :CDAPOIO)")
            .arg(QLatin1String(momento));
    };
    static const QString comMomento = insercao(":MOMENTO");
    static const QString agora = insercao("GETDATE()");
    // A missing VLSEQ goes as a null of integer type, so the parameter still carries its type.
    // MOMENTO is added further down, only for the text that names it.
    db::Params params{
        {QStringLiteral("CDPONTOROTACLI"), chave},
        {QStringLiteral("CDCLI"), p.cdCli},
        {QStringLiteral("CDROTA"), p.cdRota},
        {QStringLiteral("CDPONTO"), p.cdPonto},
        {QStringLiteral("CDOP"), p.cdOp},
        {QStringLiteral("VLSEQ"), p.vlSeq.isNull() ? QVariant(QMetaType(QMetaType::Int)) : p.vlSeq},
        {QStringLiteral("FLPARADA"), p.flParada},
        {QStringLiteral("CDTRECHO"), p.cdTrecho},
        {QStringLiteral("CDAPOIO"), p.cdApoio}};
    if (p.momento.isValid())
        params.set(QStringLiteral("MOMENTO"), p.momento);
    banco.execute(p.momento.isValid() ? comMomento : agora, params);
    return chave;
}

QList<NovaParada> ParadasQueFaltam(db::Connection& banco, int cdCli, const Passagens& f, int cdOp,
                                   const QDateTime& momento) {
    // The seventh column is the stop type: the customer's own, which needs the PAC join below, or
    // the constant 1. Both places test soPontosDoCliente and have to change together.
    QString sql =
        QStringLiteral(
            "SELECT TR.CDROTA, TR.CDTRECHO, PT.CDPONTO, PT.CDAPOIO, TR.VLSEQ, PT.VLSEQ, %1 "
            "FROM TRECHOSROTA TR (NOLOCK) "
            "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO AND PT.FLTIPOPONTO = 1 AND "
            "PT.CDAPOIO IS NOT NULL ")
            .arg(f.soPontosDoCliente ? QStringLiteral("PAC.FLPARADA") : QStringLiteral("1"));
    db::Params params{{QStringLiteral("CDCLI"), cdCli}};
    if (f.soPontosDoCliente)
        sql += QStringLiteral(
            "JOIN PONTOAPOIOCLIENTE PAC (NOLOCK) ON PAC.CDCLI = :CDCLI AND "
            "PAC.CDAPOIO = PT.CDAPOIO ");
    if (f.semNaoLiberados)
        sql += QStringLiteral(
            "JOIN PONTOAPOIO PA (NOLOCK) ON PA.CDAPOIO = PT.CDAPOIO AND "
            "ISNULL(PA.FLSITUACAO, 0) <> 4 ");
    sql += QStringLiteral(
        "WHERE NOT EXISTS (SELECT 1 FROM PONTOSROTACLI P (NOLOCK) WHERE P.CDCLI = :CDCLI AND "
        "P.CDROTA = TR.CDROTA AND P.CDTRECHO = PT.CDTRECHO AND P.CDAPOIO = PT.CDAPOIO) ");
    if (f.cdRota > 0) {
        // the route being saved: its customer row may not be written yet
        sql += QStringLiteral("AND TR.CDROTA = :CDROTA ");
        params.set(QStringLiteral("CDROTA"), f.cdRota);
    } else {
        // This parenthesis stays open for the optional condition and is closed after it.
        sql += QStringLiteral(
            "AND TR.CDROTA IN (SELECT RC.cdrota FROM ROTACLI RC (NOLOCK) WHERE RC.cdcli = :CDCLI");
        if (f.respeitaApenasPontoRota)
            sql += QStringLiteral(" AND ISNULL(RC.FLAPENASPONTOROTA, 0) <> 1");
        sql += QStringLiteral(") ");
    }
    if (f.excetoRota > 0) {
        sql += QStringLiteral("AND TR.CDROTA <> :EXCETO ");
        params.set(QStringLiteral("EXCETO"), f.excetoRota);
    }
    if (f.cdApoio > 0) {
        sql += QStringLiteral("AND PT.CDAPOIO = :CDAPOIO ");
        params.set(QStringLiteral("CDAPOIO"), f.cdApoio);
    }
    sql += QStringLiteral("ORDER BY TR.CDROTA, TR.VLSEQ, PT.VLSEQ");
    QList<NovaParada> paradas;
    std::set<std::tuple<int, int, int>> feitas;  // route, stretch and support point
    for (const QVariantList& r : linhas(banco.execute(sql, params))) {
        // NOT EXISTS sees only stored stops, so repeats within the result are dropped here. If
        // stretch 7 holds support point 31 at sequences 2 and 5, the row of sequence 2 comes first
        // by the ORDER BY and is kept.
        if (!feitas.emplace(r.at(0).toInt(), r.at(1).toInt(), r.at(3).toInt()).second)
            continue;
        // A stop type other than 2, null included, becomes 1. Stretch sequence 3 and point
        // sequence 12 give VLSEQ 30012.
        paradas.append({.cdCli = cdCli,
                        .cdRota = r.at(0).toInt(),
                        .cdTrecho = r.at(1),
                        .cdPonto = r.at(2),
                        .cdApoio = r.at(3),
                        .flParada = r.at(6).toInt() == 2 ? 2 : 1,
                        .vlSeq = SequenciaParada(r.at(4).toInt(), r.at(5).toInt()),
                        .cdOp = cdOp,
                        .momento = momento});
    }
    return paradas;
}

int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota) {
    const QList<NovaParada> paradas = ParadasQueFaltam(
        banco, cdCli, {.cdApoio = cdApoio, .respeitaApenasPontoRota = respeitaApenasPontoRota},
        cdOp);
    // These stops carry no key, so each insert draws its own. If one throws, the earlier ones stay
    // written unless the caller holds a transaction.
    for (const NovaParada& p : paradas)
        GravaParada(banco, p);
    return int(paradas.size());
}

QList<NovaParada> ParadasDoClienteNaRota(db::Connection& banco, int cdCli, int cdRota, int cdOp) {
    QList<NovaParada> paradas =
        ParadasQueFaltam(banco, cdCli, {.cdRota = cdRota, .soPontosDoCliente = true}, cdOp);
    if (paradas.isEmpty())
        return paradas;
    // Should the select answer no row, the moment stays invalid and GravaParada uses GETDATE() in
    // the insert instead.
    const auto hora = linhas(banco.execute(QStringLiteral("SELECT GETDATE()")));
    const QDateTime agora = hora.isEmpty() ? QDateTime() : hora.first().first().toDateTime();
    for (NovaParada& p : paradas)
        p.momento = agora;
    ReservaChaves(paradas);
    return paradas;
}

}  // namespace kdv::maps
