#pragma once
// The database error texts and the box that shows a caught database error.

#include <QString>
#include <exception>
#include <functional>

namespace kdv {

inline const QString kCaptionBancoDados = QStringLiteral("Informação do Banco de Dados");

// The six fixed texts, numbered 1 to 6 (empty for any other number).
QString TextoMsgBanco(int numero);

// The message text of any error the data layer raises.
QString MensagemDoErro(const std::exception& e);

// Shows the error as one of the fixed texts, or as its own message, by the ordered rules of the
// database error table; "At beginning/end of table" shows nothing.
void MostraErroBanco(const std::exception& e);
void MostraErroBanco(const QString& message);
// Runs a step whose failure the operator must see: a silent Abort answers False, any other
// error is shown (MostraErroBanco) and answers False; otherwise the step's answer.
bool runShowingError(const std::function<bool()>& step);
// Fixed text numero.
void MostraMsgBanco(int numero);
// Fixed text numero, a blank line, then "Mensagem do sistema: " and the message.
void MostraErroBancoDetalhe(int numero, const QString& message);

}  // namespace kdv
