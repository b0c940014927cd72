# The nearby-stretch search of a support point over 100,000 path points in 2,000 stretches,
# against a linear scan of the same points read through the connection, in the same run.
kdv_bench(bench_maps SOURCES maps/bench_trechos.cpp LIBS kdv_maps_places kdv_db)
