#pragma once
// Waiting on the user-interface thread while the events keep turning: page answers, timers and
// sockets are served, the operator's input waits until the wait is over.

#include <functional>

namespace kdv::ui {

// Processes events (user input excluded) until `done` answers true or `timeoutMs` milliseconds
// have passed; answers whether `done` was reached. `done` is asked after every event.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace kdv::ui
