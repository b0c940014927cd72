// Map tables from outside: one input split into the graphic file, the CartoIndex and the record
// index, then opened, scanned, read by id, walked for point candidates and custom points, indexed
// anew and written to. Damage must end in one of the engine's own errors.

#include <cstdint>

#include "tests/carto/support/CgfExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::carto::test;
    exerciseCgf(splitCgfInput(data, size));
    return 0;
}
