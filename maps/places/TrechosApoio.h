#pragma once
// Support points in the route stretches that pass near them: after a point is saved it goes into
// each nearby stretch, after the path point whose segment it lies beside, and the points that
// follow are renumbered.

#include <QList>
#include <QStringList>

namespace kdv::maps {

// Half side of the box around a support point in which a stretch's path points make it near
// (metres), and how close to a segment's end counts as at that end.
inline constexpr double kCaixaTrechos = 1000.0;
inline constexpr double kToleranciaExtremo = 100.0;

struct PontoTrecho {
    int cdPonto = 0;
    int seq = 0;
    double lat = 0;
    double lon = 0;
    int risco = 0;  // 1 for a point of risk
};

// Where a support point goes among a stretch's points (in sequence order): the index of the
// point it follows, or -1. `examinou` tells whether any segment was looked at (pairs on one
// parallel or one meridian are passed over).
struct Posicao {
    int depoisDe = -1;
    bool examinou = false;
};
Posicao PosicaoNoTrecho(const QList<PontoTrecho>& pontos, double lat, double lon);

// The stretches with a path point inside the box around the point, and the routes they belong
// to, read on the main database "db".
struct TrechosPerto {
    QList<int> trechos;
    QList<int> rotas;
};
TrechosPerto LeTrechosProximos(double lat, double lon);

// The codes of the nearby stretches, as text.
QStringList TrechosProximos(double lat, double lon);

// Puts the support point into every nearby stretch that does not hold it yet. False when none of
// their segments could be examined or when another workstation is changing one of them (then
// nothing is changed). The stretches are locked while the points are written, the inserts and
// the renumbering are one transaction, and the routes of the stretches are stamped as changed.
// A key that cannot be drawn is reported ("Foram detectados erros ao salvar...") and raises
// kdv::data::Abort; a database error passes on; in both cases no stretch is changed.
bool InsereEmTrechos(int cdApoio, double lat, double lon);

}  // namespace kdv::maps
