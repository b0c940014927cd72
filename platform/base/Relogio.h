#pragma once
// The workstation's monotonic clock in milliseconds, replaceable so that tests can step time
// (type-ahead pauses, retry waits).

#include <QtGlobal>
#include <functional>

namespace kdv::base {

using Relogio = std::function<qint64()>;

// Milliseconds from an arbitrary start; never goes back.
qint64 agoraMs();
// Installs another clock (an empty one restores the system's); answers the previous one.
Relogio setRelogio(Relogio relogio);

}  // namespace kdv::base
