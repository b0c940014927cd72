#pragma once
// What the trip consultation reads: its statement over the trips of a context, and the texts it
// computes for a trip (names, cities, operators, situation, rules, phones, driver links).

#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"

namespace kdv::data {
class DataSet;
}

namespace kdv::trips {

// Every trip column and the computed ones of one trip (cdViag > 0) or of every trip of the
// monitoring, newest first; a trip without a risk rule is not read.
QString sqlConsultaViagem(bool porMonitoracao);

// The link text of a driver ("A" Agregado, "F" Funcionário, else Terceirizado).
QString TextoVinculo(const QVariant& vinculo);

// A driver's name with the trip's cell phone and the driver's two phones, each only when not
// blank: "NOME - Cel: (11) 9999 - Tel 1: ... - Tel 2: ...".
QString TextoCopiaMotorista(const QString& nome, const QString& celular, const QString& fone1,
                            const QString& fone2);

// Whether company 37206's unit takes 1000 targets: level "44" and firmware 1.17 or later.
bool UnidadeMilAlvos(const QString& nivel, const QString& firmware);

}  // namespace kdv::trips
