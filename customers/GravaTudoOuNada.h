#pragma once
// Writing a window's cached rows on the "db" connection as one unit.

#include <functional>

namespace kdv::customers {

// Runs `aplica` in a transaction of its own, or in the one a caller already opened. On an error
// its own transaction is rolled back and the error shown (a silent Abort shows nothing); the
// answer is False then.
bool GravaTudoOuNada(const std::function<void()>& aplica);

}  // namespace kdv::customers
