#pragma once
// The command files of the units that take their commands by e-mail (TRM, GuardianCar): one
// file per unit, named after its tracker number, whose section "[COMANDOS]" names each command
// and the text the unit is mailed for it.

#include <QString>
#include <QStringList>
#include <optional>

#include "tech/lib/EmpresasRastreamento.h"

namespace kdv::tech {

// The unit's name: for a tracker number holding "-", the part before the first "-" followed by
// at most ten characters after it, with "0" put in front up to eight characters; any other
// tracker number as it is.
QString NomeUnidadeCfg(const QString& endRastr);

// The unit's file in the folder, "<unit>.cfg"; nothing when the unit's name holds "/", "\" or
// "..", which could point outside the folder.
std::optional<QString> ArquivoComandosCfg(const QString& pasta, const QString& endRastr);

// The commands of a file's lines, as "NAME=TEXT" lines in key order. Reading starts after the
// line "[COMANDOS]" and stops at a line "[" (another section header does not stop it). A line
// "Comando<k>=..." adds a piece of command k's text, "Descricao<k>=..." its name (upper-cased,
// put in front); k is one character, so keys are taken from 1 up to the number of keys found.
// A command whose entry holds "POSICAO ATUAL" or no "<" is left out; the entry's first "<"
// becomes "=" and its last character ("<NAME><piece>..." ends with ">") is dropped.
QStringList LeComandosCfg(const QStringList& linhas);

// Reads the unit's file: nothing when it does not exist or cannot be read (a folder of that
// name, no permission), so the window says so instead of offering an empty list in silence.
std::optional<QStringList> LeArquivoComandosCfg(const QString& caminho);

// The folder of the technology's command files: a key of section "GERAL" of the settings file
// ("LocalCfg" for TRM, "LocalCfgGuardianCar" for GuardianCar), relative to the program folder
// when it is relative; "trm" or "guardiancar" in the program folder when the key is missing or
// empty.
QString PastaComandosCfg(Tecnologia tecnologia);

}  // namespace kdv::tech
