# Map tables (graphic file, CartoIndex and record index in one input).
kdv_fuzz_target(carto_cgf SOURCES fuzz_carto_cgf.cpp LIBS kdv_carto_core)
