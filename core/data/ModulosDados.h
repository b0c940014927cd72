#pragma once
// The three data modules of the run, created in their order: Tdm, TSocketDM, TunidacDM.

#include "core/data/UDM.h"
#include "core/data/UDataModuleUnidac.h"
#include "core/data/USocketDM.h"

namespace kdv::data {

// Members are built in declaration order and freed in reverse, from start-up to the end of the
// run. When the settings file could not be read, the application has been asked to end
// (EncerramentoPedido()).
struct ModulosDados {
    Tdm dm;
    TSocketDM SocketDM;
    TunidacDM unidacDM;
};

}  // namespace kdv::data
