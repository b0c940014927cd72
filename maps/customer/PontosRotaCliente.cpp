#include "maps/customer/PontosRotaCliente.h"

#include <QSet>

#include "core/lib/UBuscaID.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace kdv::maps {

int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota) {
    QString sql = QStringLiteral(
        "SELECT R.CDROTA, TR.CDTRECHO, PT.CDPONTO, TR.VLSEQ AS SEQTRECHO, PT.VLSEQ AS SEQPONTO "
        "FROM ROTACLI R (NOLOCK) "
        "JOIN TRECHOSROTA TR (NOLOCK) ON TR.CDROTA = R.CDROTA "
        "JOIN PONTOSTRECHO PT (NOLOCK) ON PT.CDTRECHO = TR.CDTRECHO "
        "WHERE R.CDCLI = :CDCLI AND PT.CDAPOIO = :CDAPOIO AND PT.FLTIPOPONTO = 1 "
        "AND NOT EXISTS (SELECT 1 FROM PONTOSROTACLI P (NOLOCK) WHERE P.CDCLI = R.CDCLI "
        "AND P.CDROTA = R.CDROTA AND P.CDAPOIO = PT.CDAPOIO) ");
    if (respeitaApenasPontoRota)
        sql += QStringLiteral("AND ISNULL(R.FLAPENASPONTOROTA, 0) <> 1 ");
    sql += QStringLiteral("ORDER BY R.CDROTA, TR.VLSEQ, PT.VLSEQ");
    const db::Params chave{{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("CDAPOIO"), cdApoio}};
    const db::ExecResult lidos = banco.execute(sql, chave);
    if (lidos.resultSets.isEmpty())
        return 0;
    const QString insere = QStringLiteral(
        "INSERT INTO PONTOSROTACLI (CDPONTOROTACLI, CDCLI, CDROTA, CDPONTO, CDOP, DTINCL, DTALTER, "
        "VLSEQ, FLPARADA, CDTRECHO, CDAPOIO) VALUES (:CDPONTOROTACLI, :CDCLI, :CDROTA, :CDPONTO, "
        ":CDOP, GETDATE(), GETDATE(), :VLSEQ, 1, :CDTRECHO, :CDAPOIO)");
    QSet<int> rotasFeitas;  // a route passing twice by the point gets one stop
    int escritos = 0;
    for (const QVariantList& r : lidos.resultSets.first().rows) {
        const int cdRota = r.at(0).toInt();
        if (rotasFeitas.contains(cdRota))
            continue;
        const int chaveNova =
            lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPONTOROTACLI"));
        if (chaveNova <= 0)
            throw db::DatabaseError(
                QStringLiteral("Não foi possível gerar o código da parada da rota."));
        banco.execute(insere, {{QStringLiteral("CDPONTOROTACLI"), chaveNova},
                               {QStringLiteral("CDCLI"), cdCli},
                               {QStringLiteral("CDROTA"), cdRota},
                               {QStringLiteral("CDPONTO"), r.at(2)},
                               {QStringLiteral("CDOP"), cdOp},
                               {QStringLiteral("VLSEQ"), r.at(3).toInt() * 10000 + r.at(4).toInt()},
                               {QStringLiteral("CDTRECHO"), r.at(1)},
                               {QStringLiteral("CDAPOIO"), cdApoio}});
        rotasFeitas.insert(cdRota);
        ++escritos;
    }
    return escritos;
}

}  // namespace kdv::maps
