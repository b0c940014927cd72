# The data set against the bare embedded engine, on the same 100,000 rows in the same run.
kdv_bench(bench_data SOURCES data/bench_dataset.cpp LIBS kdv_platform_data)
