#pragma once

class TfrmCadContingencia;

namespace kdv::contingency {

// Registers the transporters of a rule (the two lists and their moves) and their two save
// steps (once).
void registraTranspRegra();

// Reads the window's transporter lists again for its current rule, now.
void recarregaTranspRegra(TfrmCadContingencia& janela);
// The customer's transporters the current rule does not use, as the window lists them.
int transpDisponiveis(const TfrmCadContingencia& janela);

}  // namespace kdv::contingency
