#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class TfrmCadContingencia;

namespace kdv::contingency {

// One link action waiting for the rule's save.
struct THistorico {
    int cdEmbarcador = 0;
    int cdCli = 0;
    QVariant cdOp;
    QString dsAcao;
};

// Registers the shippers of a rule (the two lists, their four actions and the history of the
// actions) and their save step (once).
void registraEmbarcadoresRegra();

// The link actions of the window's shipper list since it was last loaded or saved.
QList<THistorico> HistoricoEmbarcadores(const TfrmCadContingencia& janela);

}  // namespace kdv::contingency
