// Map tables from outside: one input split into the graphic file, the CartoIndex and the record
// index, then opened, scanned, read by id (each record built into its object and drawn), walked
// for point candidates and custom points, indexed anew and written to. Damage must end in one of
// the engine's own errors.

#include <cstdint>

#include "carto/core/TextMeasure.h"
#include "tests/carto/support/CgfExercise.h"
#include "tests/carto/support/FakeTextMeasurer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kdv::carto::test;
    // Character objects measure their text when they draw.
    static FakeTextMeasurer measurer;
    kdv::carto::SetSharedTextMeasurer(&measurer);
    exerciseCgf(splitCgfInput(data, size));
    return 0;
}
