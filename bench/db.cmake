# Single-row indexed reads through the connection layer against the bare SQLite C API.
kdv_bench(bench_db SOURCES db/bench_db.cpp LIBS kdv_platform_db)
