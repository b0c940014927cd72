#pragma once
// The stops of a customer's routes (PONTOSROTACLI) at one support point: every window that links
// a point to a customer or copies its stop rules writes them through here.

#include <QString>

namespace kdv::db {
class Connection;
}

namespace kdv::maps {

// Adds the point to the customer's routes: one stop per route of the customer whose stretches
// hold the point and that has no stop of this customer and point yet. VLSEQ is the stretch's
// sequence in the route x 10000 + the point's sequence in the stretch. With
// respeitaApenasPontoRota, routes marked flApenasPontoRota = 1 are skipped. Keys come from the
// counter "CDPONTOROTACLI". Answers the number of stops written; a database error, or no key
// drawn, throws db::DatabaseError.
int IncluiPontoNasRotas(db::Connection& banco, int cdCli, int cdApoio, int cdOp,
                        bool respeitaApenasPontoRota);

}  // namespace kdv::maps
