/*
 * Takes a support point's coordinates, finds the stretches with path points around it and writes
 * the point into their sequences. InsereEmTrechos drives the work in a fixed order: find, lock
 * through FLALTERACAO, place in memory, draw keys, write in one transaction, unlock. The lock is a
 * column value committed before the writing transaction begins, so it outlives a rollback of that
 * transaction and has to be cleared on the normal and on the failing path alike.
 */
#include "maps/places/TrechosApoio.h"

#include <QDateTime>
#include <algorithm>

#include "core/lib/UBuscaID.h"
#include "core/lib/UGeometriaPlana.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"

namespace kdv::maps {

namespace {

db::Connection& banco() {
    return db::Connection::named(QStringLiteral("db"));
}

// The codes as an IN list; they come from the database as integers. "0" keeps it non-empty.
QString listaCodigos(const QList<int>& codigos) {
    // Codes 12 and 15 give "0,12,15"; an empty list gives "0", which is still valid inside IN
    // (...).
    QString lista = QStringLiteral("0");
    for (int c : codigos)
        lista += u',' + QString::number(c);
    return lista;
}

// FLTIPOPONTO is not filtered here, so support points inserted earlier also serve as segment ends.
// The VLSEQ order is essential: PosicaoNoTrecho treats neighbours in the list as segments, and
// gravaInsercoes renumbers by list position. A null FLRISCO, or a value other than 1, is read as
// 0.
QList<PontoTrecho> lePontos(int cdTrecho) {
    const db::ExecResult r = banco().execute(
        QStringLiteral("SELECT CDPONTO, VLSEQ, VLLAT, VLLONG, FLRISCO FROM PONTOSTRECHO "
                       "WHERE CDTRECHO = :CDTRECHO ORDER BY VLSEQ"),
        {{QStringLiteral("CDTRECHO"), cdTrecho}});
    QList<PontoTrecho> pontos;
    if (r.resultSets.isEmpty())
        return pontos;
    for (const QVariantList& l : r.resultSets.first().rows)
        pontos.append({l[0].toInt(), l[1].toInt(), l[2].toDouble(), l[3].toDouble(),
                       l[4].toInt() == 1 ? 1 : 0});
    return pontos;
}

// Keeps a second save of the same support point from inserting it again into a stretch that
// already holds it.
bool jaNoTrecho(int cdTrecho, int cdApoio) {
    const db::ExecResult r = banco().execute(
        QStringLiteral("SELECT COUNT(*) FROM PONTOSTRECHO WHERE CDTRECHO = :CDTRECHO AND "
                       "CDAPOIO = :CDAPOIO"),
        {{QStringLiteral("CDTRECHO"), cdTrecho}, {QStringLiteral("CDAPOIO"), cdApoio}});
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty() &&
           r.resultSets.first().rows.first().value(0).toInt() > 0;
}

// One stretch's change: the new point after `depoisDe` and the sequence of those after it.
struct Insercao {
    int cdTrecho = 0;
    QList<PontoTrecho> pontos;
    // Index into pontos as read, before the insertion; entries handed to gravaInsercoes have 0 or
    // more here.
    int depoisDe = -1;
    // Stays 0 until InsereEmTrechos draws the key.
    int cdPonto = 0;
};

// Sets the lock of every stretch, or of none when one of them is already locked.
bool travaTrechos(const QString& lista) {
    db::Connection& c = banco();
    c.beginTransaction();
    try {
        // The list can name the extra code 0, so the stretches that really exist are counted
        // instead of trusting the length of the list.
        const db::ExecResult total = c.execute(
            QStringLiteral("SELECT COUNT(*) FROM TRECHO WHERE CDTRECHO IN (%1)").arg(lista));
        const qint64 existentes = total.resultSets.first().rows.first().value(0).toLongLong();
        const db::ExecResult travados =
            c.execute(QStringLiteral("UPDATE TRECHO SET FLALTERACAO = 1 WHERE CDTRECHO IN (%1) AND "
                                     "COALESCE(FLALTERACAO, 0) = 0")
                          .arg(lista));
        // Rows already at 1 escape the UPDATE. With three stretches and one of them locked, 2 rows
        // are affected against 3 existing, and the rollback takes back the two locks just set.
        if (travados.rowsAffected < existentes) {
            c.rollback();
            return false;
        }
        c.commit();
        return true;
    } catch (...) {
        if (c.inTransaction())
            c.rollback();
        throw;
    }
}

void gravaInsercoes(const QList<Insercao>& insercoes, int cdApoio, double lat, double lon,
                    const QList<int>& rotas) {
    db::Connection& c = banco();
    // One server time for the whole change, so the new points and the routes carry the same stamp.
    const QDateTime agora = DataHoraServidor();
    const QVariant operador = CodigoUsuario();
    c.beginTransaction();
    try {
        for (const Insercao& i : insercoes) {
            const PontoTrecho& a = i.pontos[i.depoisDe];
            // The new point takes the number right after its predecessor, and the followers are
            // counted on from there. With sequences 10, 20, 30 and depoisDe 0, the new point gets
            // 11 and the others become 12 and 13, so old gaps after the insertion close.
            int seq = a.seq + 1;
            // The point goes in with FLTIPOPONTO 1, while LeTrechosProximos searches type 0, so
            // inserted support points do not make a stretch count as near. The risk flag is
            // inherited from the preceding point.
            c.execute(
                QStringLiteral(
                    "INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, FLTIPOPONTO, VLLAT, "
                    "VLLONG, FLRISCO, CDOP, DTINCL, DTALTER, CDAPOIO) VALUES (:CDPONTO, "
                    ":CDTRECHO, :VLSEQ, 1, :VLLAT, :VLLONG, :FLRISCO, :CDOP, :DTINCL, :DTALTER, "
                    ":CDAPOIO)"),
                {{QStringLiteral("CDPONTO"), i.cdPonto},
                 {QStringLiteral("CDTRECHO"), i.cdTrecho},
                 {QStringLiteral("VLSEQ"), seq},
                 {QStringLiteral("VLLAT"), lat},
                 {QStringLiteral("VLLONG"), lon},
                 {QStringLiteral("FLRISCO"), a.risco},
                 {QStringLiteral("CDOP"), operador},
                 {QStringLiteral("DTINCL"), agora},
                 {QStringLiteral("DTALTER"), agora},
                 {QStringLiteral("CDAPOIO"), cdApoio}});
            for (qsizetype k = i.depoisDe + 1; k < i.pontos.size(); ++k)
                c.execute(QStringLiteral("UPDATE PONTOSTRECHO SET VLSEQ = :VLSEQ WHERE CDPONTO = "
                                         ":CDPONTO"),
                          {{QStringLiteral("VLSEQ"), ++seq},
                           {QStringLiteral("CDPONTO"), i.pontos[k].cdPonto}});
        }
        // Covers the routes of all the nearby stretches, even those where nothing was inserted.
        c.execute(QStringLiteral("UPDATE ROTA SET DTALTER = :DTALTER WHERE CDROTA IN (%1)")
                      .arg(listaCodigos(rotas)),
                  {{QStringLiteral("DTALTER"), agora}});
        c.commit();
    } catch (...) {
        if (c.inTransaction())
            c.rollback();
        throw;
    }
}

}  // namespace

Posicao PosicaoNoTrecho(const QList<PontoTrecho>& pontos, double lat, double lon) {
    Posicao p;
    // A list with fewer than two points has no segment: the loop does not run and the result is -1
    // with examinou false.
    for (qsizetype i = 0; i + 1 < pontos.size(); ++i) {
        const PontoTrecho& a = pontos[i];
        const PontoTrecho& b = pontos[i + 1];
        if (a.lat == b.lat || a.lon == b.lon)
            continue;
        p.examinou = true;
        double latProj = 0;
        double lonProj = 0;
        // The projection on the segment's line is what gets classified, not the point itself; how
        // far the point lies from the line plays no part here, since nearness was settled by the
        // box search.
        ProjecaoPontoReta(a.lat, a.lon, b.lat, b.lon, lat, lon, latProj, lonProj);
        const int onde =
            PosicaoPontoSegmento(a.lat, a.lon, b.lat, b.lon, latProj, lonProj, kToleranciaExtremo);
        // The first segment that answers 1, 2 or 5 wins and later ones are not looked at, so where
        // a path passes the point twice, the earlier pass in the sequence takes it.
        if (onde == 1 || onde == 2 || onde == 5) {
            p.depoisDe = int(i);
            return p;
        }
    }
    return p;
}

TrechosPerto LeTrechosProximos(double lat, double lon) {
    double latMin = 0, lonMin = 0, latMax = 0, lonMax = 0;
    RetanguloRaio(lat, lon, kCaixaTrechos, latMin, lonMin, latMax, lonMax);
    // The left join keeps stretches that belong to no route; their CDROTA comes back null.
    const db::ExecResult r = banco().execute(
        QStringLiteral(
            "SELECT DISTINCT P.CDTRECHO, TR.CDROTA FROM PONTOSTRECHO P LEFT JOIN TRECHOSROTA TR "
            "ON TR.CDTRECHO = P.CDTRECHO WHERE P.VLLAT BETWEEN :LATMIN AND :LATMAX AND P.VLLONG "
            "BETWEEN :LONMIN AND :LONMAX AND P.FLTIPOPONTO = 0"),
        {{QStringLiteral("LATMIN"), latMin},
         {QStringLiteral("LATMAX"), latMax},
         {QStringLiteral("LONMIN"), lonMin},
         {QStringLiteral("LONMAX"), lonMax}});
    TrechosPerto perto;
    if (r.resultSets.isEmpty())
        return perto;
    // A stretch used by two routes comes in two rows, hence the duplicate checks. Rows (5, 1), (5,
    // 2) and (7, null) give stretches 5, 7 and routes 1, 2.
    for (const QVariantList& l : r.resultSets.first().rows) {
        if (!l[0].isNull() && !perto.trechos.contains(l[0].toInt()))
            perto.trechos.append(l[0].toInt());
        if (!l[1].isNull() && !perto.rotas.contains(l[1].toInt()))
            perto.rotas.append(l[1].toInt());
    }
    // Ordered here: an ORDER BY would lead the engine to walk the stretches' index instead of the
    // box's.
    std::sort(perto.trechos.begin(), perto.trechos.end());
    std::sort(perto.rotas.begin(), perto.rotas.end());
    return perto;
}

// The order is numeric, since sorting happens before the conversion to text: 9 comes before 10.
QStringList TrechosProximos(double lat, double lon) {
    QStringList codigos;
    for (int t : LeTrechosProximos(lat, lon).trechos)
        codigos << QString::number(t);
    return codigos;
}

bool InsereEmTrechos(int cdApoio, double lat, double lon) {
    const TrechosPerto perto = LeTrechosProximos(lat, lon);
    const QString lista = listaCodigos(perto.trechos);
    // Leaves before the try block on purpose: the cleanup below clears FLALTERACAO for the whole
    // list and would release a lock held by another workstation.
    if (!travaTrechos(lista))
        return false;
    bool examinou = false;
    try {
        QList<Insercao> insercoes;
        for (int t : perto.trechos) {
            // A skipped stretch does not set examinou, so when all the nearby stretches already
            // hold the point the result is false.
            if (jaNoTrecho(t, cdApoio))
                continue;
            Insercao i{t, lePontos(t)};
            const Posicao p = PosicaoNoTrecho(i.pontos, lat, lon);
            examinou = examinou || p.examinou;
            if (p.depoisDe < 0)
                continue;
            i.depoisDe = p.depoisDe;
            insercoes.append(i);
        }
        // Every key first: a stretch is changed only once all its points can be written.
        for (Insercao& i : insercoes) {
            // Keys are drawn before the writing transaction opens, so a failed draw leaves no
            // points to undo; the Abort passes through the catch below, which unlocks the
            // stretches.
            i.cdPonto = lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPonto"));
            if (i.cdPonto < 1) {
                ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Aviso!"),
                                QStringLiteral("Foram detectados erros ao salvar. Por favor, "
                                               "tente novamente."));
                throw data::Abort();
            }
        }
        gravaInsercoes(insercoes, cdApoio, lat, lon, perto.rotas);
    } catch (...) {
        // Needed for every exception: the lock was committed by travaTrechos, and without this the
        // stretches would stay blocked for later changes.
        banco().execute(
            QStringLiteral("UPDATE TRECHO SET FLALTERACAO = 0 WHERE CDTRECHO IN (%1)").arg(lista));
        throw;
    }
    banco().execute(
        QStringLiteral("UPDATE TRECHO SET FLALTERACAO = 0 WHERE CDTRECHO IN (%1)").arg(lista));
    return examinou;
}

}  // namespace kdv::maps
