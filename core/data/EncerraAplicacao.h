#pragma once
// Asking the application to end (the classic Application.Terminate): the request is remembered,
// so start-up can stop before its next step, and the installed step is run.

#include <functional>

namespace kdv::data {

// The step that ends the application. The default quits the event loop as soon as it runs,
// nested modal loops included. Tests install their own. Returns the previous step.
using EncerraAplicacaoFn = std::function<void()>;
EncerraAplicacaoFn setEncerraAplicacao(EncerraAplicacaoFn step);

void EncerraAplicacao();
bool EncerramentoPedido();
void LimpaEncerramento();  // forgets a request (tests)

}  // namespace kdv::data
