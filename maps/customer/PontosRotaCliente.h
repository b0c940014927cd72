#pragma once
// The stops of a customer's routes (PONTOSROTACLI): every window that links a point to a
// customer, creates a route's stops or copies them writes them through here.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace kdv::db {
class Connection;
}

namespace kdv::maps {

// A new stop. VLSEQ null leaves the order empty; a null moment stamps DTINCL and DTALTER with
// the server's time.
struct NovaParada {
    int cdCli = 0;
    int cdRota = 0;
    QVariant cdTrecho = {};
    QVariant cdPonto = {};
    QVariant cdApoio = {};
    int flParada = 1;
    QVariant vlSeq = {};
    int cdOp = 0;
    QDateTime momento = {};
    int chave = 0;  // CDPONTOROTACLI; 0: drawn when written
};

// The order of a stop along its route: the stretch's sequence x 10000 + the point's sequence.
inline int SequenciaParada(int seqTrecho, int seqPonto) {
    return seqTrecho * 10000 + seqPonto;
}

// Draws the keys the stops lack from the counter "CDPONTOROTACLI", as one block. The counter has
// a connection of its own: stops written in a transaction get their keys before it starts. No
// key drawn throws db::DatabaseError.
void ReservaChaves(QList<NovaParada>& paradas);

// Writes the stop (drawing its key when it has none); answers the key. A database error throws.
int GravaParada(db::Connection& banco, const NovaParada& parada);

// Adds the point to the customer's routes: one stop per route of the customer whose stretches
// hold the point and that has no stop of this customer and point yet. With
// respeitaApenasPontoRota, routes marked flApenasPontoRota = 1 are skipped. Answers the number of
// stops written.
int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota);
// The stops IncluiPontoNasRotas would write, without keys; nothing written.
QList<NovaParada> ParadasDoPonto(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                                 bool respeitaApenasPontoRota);
// The same for every support point on the customer's routes at once, by point.
QHash<int, QList<NovaParada>> ParadasDosPontos(db::Connection& banco, int cdCli, int cdOp,
                                               bool respeitaApenasPontoRota);

// The stops a route gets from the customer's own support points on its stretches: the
// customer's stop type for each point, once per stretch and support point not yet a stop,
// whatever flApenasPontoRota; the server's time read once; keys drawn.
QList<NovaParada> ParadasDoClienteNaRota(db::Connection& banco, int cdCli, int cdRota, int cdOp);

}  // namespace kdv::maps
