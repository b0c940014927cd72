#pragma once

namespace kdv::maps::targets {

// The target windows opened by class name.
void registraJanelas();

}  // namespace kdv::maps::targets
