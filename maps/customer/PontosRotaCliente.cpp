#include "maps/customer/PontosRotaCliente.h"

#include <QHash>
#include <QSet>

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
    if (faltam == 0)
        return;
    // one draw for the whole block: the counter's connection commits once
    const int ultima =
        lib::BuscaFaixaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPONTOROTACLI"), faltam);
    if (ultima <= 0)
        throw db::DatabaseError(
            QStringLiteral("Não foi possível gerar o código da parada da rota."));
    int chave = ultima - faltam;
    for (NovaParada& p : paradas)
        if (p.chave <= 0)
            p.chave = ++chave;
}

int GravaParada(db::Connection& banco, const NovaParada& p) {
    const int chave = p.chave > 0 ? p.chave : novaChave();
    const QString momento =
        p.momento.isValid() ? QStringLiteral(":MOMENTO") : QStringLiteral("GETDATE()");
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
    banco.execute(
        QStringLiteral("INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDPONTO, "
                       "CDOP, DTINCL, DTALTER, VLSEQ, FLPARADA, CDTRECHO, CDAPOIO) VALUES "
                       "(:CDPONTOROTACLI, :CDCLI, :CDROTA, :CDPONTO, :CDOP, %1, %1, "
                       ":VLSEQ, :FLPARADA, :CDTRECHO, :CDAPOIO)")
            .arg(momento),
        params);
    return chave;
}

namespace {

// The stops the customer's routes lack for their support points (one point when cdApoio > 0):
// one per route and point, at the point's first passage; by point, in route order.
QHash<int, QList<NovaParada>> paradasDosPontos(db::Connection& banco, int cdCli, int cdApoio,
                                               int cdOp, bool respeitaApenasPontoRota) {
    QString sql = QStringLiteral(
        "SELECT R.CDROTA, TR.CDTRECHO, PT.CDPONTO, TR.VLSEQ AS SEQTRECHO, PT.VLSEQ AS SEQPONTO, "
        "PT.CDAPOIO FROM ROTACLI R (NOLOCK) "
        "JOIN TRECHOSROTA TR (NOLOCK) ON TR.CDROTA = R.CDROTA "
        "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO "
        "WHERE R.CDCLI = :CDCLI AND PT.FLTIPOPONTO = 1 AND PT.CDAPOIO IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM PONTOSROTACLI P (NOLOCK) WHERE P.CDCLI = R.CDCLI "
        "AND P.CDROTA = R.CDROTA AND P.CDAPOIO = PT.CDAPOIO) ");
    db::Params params{{QStringLiteral("CDCLI"), cdCli}};
    if (cdApoio > 0) {
        sql += QStringLiteral("AND PT.CDAPOIO = :CDAPOIO ");
        params.set(QStringLiteral("CDAPOIO"), cdApoio);
    }
    if (respeitaApenasPontoRota)
        sql += QStringLiteral("AND ISNULL(R.FLAPENASPONTOROTA, 0) <> 1 ");
    sql += QStringLiteral("ORDER BY R.CDROTA, TR.VLSEQ, PT.VLSEQ");
    QHash<int, QList<NovaParada>> porPonto;
    QSet<QPair<int, int>> feitas;  // a route passing twice by a point gets one stop
    for (const QVariantList& r : linhas(banco.execute(sql, params))) {
        const int cdRota = r.at(0).toInt();
        const int apoio = r.at(5).toInt();
        if (feitas.contains({cdRota, apoio}))
            continue;
        feitas.insert({cdRota, apoio});
        porPonto[apoio].append({.cdCli = cdCli,
                                .cdRota = cdRota,
                                .cdTrecho = r.at(1),
                                .cdPonto = r.at(2),
                                .cdApoio = apoio,
                                .vlSeq = SequenciaParada(r.at(3).toInt(), r.at(4).toInt()),
                                .cdOp = cdOp});
    }
    return porPonto;
}

}  // namespace

QList<NovaParada> ParadasDoPonto(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                                 bool respeitaApenasPontoRota) {
    return paradasDosPontos(banco, cdCli, cdApoio, cdOp, respeitaApenasPontoRota).value(cdApoio);
}

QHash<int, QList<NovaParada>> ParadasDosPontos(db::Connection& banco, int cdCli, int cdOp,
                                               bool respeitaApenasPontoRota) {
    return paradasDosPontos(banco, cdCli, 0, cdOp, respeitaApenasPontoRota);
}

int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota) {
    const QList<NovaParada> paradas =
        ParadasDoPonto(banco, cdCli, cdApoio, cdOp, respeitaApenasPontoRota);
    for (const NovaParada& p : paradas)
        GravaParada(banco, p);
    return int(paradas.size());
}

QList<NovaParada> ParadasDoClienteNaRota(db::Connection& banco, int cdCli, int cdRota, int cdOp) {
    const auto lidos = linhas(banco.execute(
        QStringLiteral(
            "SELECT TR.CDTRECHO, PT.CDPONTO, PT.CDAPOIO, TR.VLSEQ, PT.VLSEQ, PAC.FLPARADA "
            "FROM TRECHOSROTA TR (NOLOCK) "
            "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO AND PT.FLTIPOPONTO = 1 "
            "JOIN PONTOAPOIOCLIENTE PAC (NOLOCK) ON PAC.CDCLI = :CDCLI AND "
            "PAC.CDAPOIO = PT.CDAPOIO "
            "WHERE TR.CDROTA = :CDROTA AND NOT EXISTS (SELECT 1 FROM PONTOSROTACLI P (NOLOCK) "
            "WHERE P.CDCLI = :CDCLI AND P.CDROTA = :CDROTA AND P.CDTRECHO = PT.CDTRECHO AND "
            "P.CDAPOIO = PT.CDAPOIO) ORDER BY TR.VLSEQ, PT.VLSEQ"),
        {{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("CDROTA"), cdRota}}));
    QList<NovaParada> paradas;
    if (lidos.isEmpty())
        return paradas;
    const auto hora = linhas(banco.execute(QStringLiteral("SELECT GETDATE()")));
    const QDateTime agora = hora.isEmpty() ? QDateTime() : hora.first().first().toDateTime();
    QSet<QPair<int, int>> feitos;  // stretch and support point
    for (const QVariantList& r : lidos) {
        const QPair<int, int> chave{r.at(0).toInt(), r.at(2).toInt()};
        if (feitos.contains(chave))
            continue;
        feitos.insert(chave);
        paradas.append({.cdCli = cdCli,
                        .cdRota = cdRota,
                        .cdTrecho = r.at(0),
                        .cdPonto = r.at(1),
                        .cdApoio = r.at(2),
                        .flParada = r.at(5).toInt() == 2 ? 2 : 1,
                        .vlSeq = SequenciaParada(r.at(3).toInt(), r.at(4).toInt()),
                        .cdOp = cdOp,
                        .momento = agora});
    }
    ReservaChaves(paradas);
    return paradas;
}

}  // namespace kdv::maps
