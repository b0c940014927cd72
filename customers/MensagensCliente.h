#pragma once
// Tab "Mensagens Parametrizadas" of the customer window: the AE's standard text, plain and
// formatted, and the e-mails sent when a trip starts and when it is cancelled, into which the
// field list inserts the tokens the sending side fills with the trip's values.

#include <QString>

class TfrmCadCliente;

namespace kdv::customers {

// The token of a field of the list ("Nome do Cliente" -> "NOMECLIENTE"); empty for a name that
// is no item.
QString RelacionaCampoBD(const QString& item);
// The names of the list, in its order.
QStringList camposDisponiveis();

// Without the right the four texts are read-only and the two insert buttons disabled.
void PermiteEditarMensagens(TfrmCadCliente& janela, bool permite);

void registraMensagens();

}  // namespace kdv::customers
