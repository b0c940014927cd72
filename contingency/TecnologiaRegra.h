#pragma once

namespace kdv::contingency {

// Registers the rule's tracking technologies (once): the customer's technology companies beside
// those accepted as satellite and as GPRS tracker, with the save of the two code texts, and the
// embedded-intelligence box; then the two parts below.
void registraTecnologiaRegra();
// The command groups linked to the rule, on the page "Tecnologia".
void registraGruposComandoRegra();
// The alert types linked to the rule by trip-authorization state, on the tab "Alertas
// tecnologia".
void registraAlertasTecnologia();

}  // namespace kdv::contingency
