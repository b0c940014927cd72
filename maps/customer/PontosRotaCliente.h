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

// The passages of the customer's routes that lack their stop. A passage is a support point on a
// stretch of a route (a type-1 point of the stretch); it has its stop when the customer's route
// holds a stop of that stretch and support point, whatever its kind. A route that passes a point
// on two stretches has two passages, so two stops; a stretch holding the point twice, one.
struct Passagens {
    int cdRota = 0;      // this route only (the customer's or about to be); 0: the customer's
    int excetoRota = 0;  // leaves this route out
    int cdApoio = 0;     // this support point only; 0: any
    bool soPontosDoCliente = false;        // the customer's own points, with their stop type
    bool respeitaApenasPontoRota = false;  // skips routes marked flApenasPontoRota = 1 (cdRota 0)
    bool semNaoLiberados = false;          // skips support points of situation 4
};

// The stops those passages get (permitted, or the customer's stop type), in route order, with
// VLSEQ by the stretch's and the point's sequence; no keys drawn, nothing written.
QList<NovaParada> ParadasQueFaltam(db::Connection& banco, int cdCli, const Passagens& filtro,
                                   int cdOp, const QDateTime& momento = {});

// Adds the point to the customer's routes, one stop per passage lacking one; with
// respeitaApenasPontoRota, routes marked flApenasPontoRota = 1 are skipped. Answers the number of
// stops written.
int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota);

// The stops a route gets from the customer's own support points on its stretches, whatever
// flApenasPontoRota, stamped with the server's time read once; keys drawn.
QList<NovaParada> ParadasDoClienteNaRota(db::Connection& banco, int cdCli, int cdRota, int cdOp);

}  // namespace kdv::maps
