/*
 * Throws the failure as a provider error for Ado, as an engine error otherwise.
 */
#include "platform/data/DataSetError.h"

namespace kdv::data {

void raiseEngineFailure(ConnectionFamily family, const db::EngineError& error) {
    if (family == ConnectionFamily::Ado)
        throw db::ProviderError(error.message(), error.nativeCode());
    throw error;
}

}  // namespace kdv::data
