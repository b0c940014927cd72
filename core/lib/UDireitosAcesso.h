#pragma once
// The operator's access rights: nine-digit application codes (system, group, item) granted to
// the operator's user group, loaded once and asked before every guarded action.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kdv {

// The process-wide list, in the order the codes were read.
QStringList& ListaDireitosAcesso();

// Reads the codes of the operator's group (only those beginning with the prefix, when one is
// given) and makes them the list. Rights fail closed: a read that answers no rows empties the
// list. A failed read is shown to the operator, keeps the list as it was and answers False.
bool CarregaDireitosAcesso(const QVariant& codOperador, const QString& prefixo);

// Whether the code is in the list, compared exactly.
bool PossuiDireitoAcesso(const QString& codigo);

}  // namespace kdv
