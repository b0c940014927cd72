#pragma once
// Tracked units for the technology-object tests: vehicle N of a company, with its plate,
// tracker number and on-board level (none: NULL), and its active monitoring 100 + N on trip
// 200 + N.

#include <span>

#include "tests/core/AuditDatabase.h"

namespace kdv::test {

struct UnidadeRastreada {
    int cdVeic;
    int empresa;
    const char* rastreador;
    const char* placa;
    const char* nivel;
};

inline void insereUnidades(const AuditDatabase& base, std::span<const UnidadeRastreada> unidades) {
    for (const UnidadeRastreada& u : unidades) {
        const db::Params p{
            {QStringLiteral("v"), u.cdVeic},
            {QStringLiteral("e"), u.empresa},
            {QStringLiteral("r"), QString::fromLatin1(u.rastreador)},
            {QStringLiteral("p"), QString::fromLatin1(u.placa)},
            {QStringLiteral("n"), u.nivel ? QVariant(QString::fromLatin1(u.nivel))
                                          : QVariant(QMetaType(QMetaType::QString))}};
        base.exec(QStringLiteral("INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, "
                                 "cdEnderRastr, nrNivelSeg) VALUES (:v, :p, :e, :r, :n)"),
                  p);
        base.exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, "
                                 "cdEndRastr, nrPlacaVeic, flSituacao) VALUES (100 + :v, 200 + "
                                 ":v, :e, :r, :p, 1)"),
                  p);
    }
}

}  // namespace kdv::test
