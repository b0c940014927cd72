#pragma once
// The research links of the customer window's page "Seguros/Pesquisa": the customers whose
// professionals are linked automatically with the shown customer's. Adds and removes wait in
// memory and are written by the customer's save.

#include <QList>

namespace kdv::customers {

// A pending link change: vinculoAnterior 1 when the link exists in the database,
// vinculoModificado 1 to insert it, 0 to delete it.
struct VinculoPendente {
    int cdcli = 0;
    int vinculoAnterior = 0;
    int vinculoModificado = 0;
};

void registraVinculosPesquisa();

}  // namespace kdv::customers
