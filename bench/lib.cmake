kdv_bench(bench_lib SOURCES bench_lib.cpp LIBS kdv_core_lib)
