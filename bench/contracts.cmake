# The contracts window's list of a customer's 3,000 contracts (joins and database functions)
# against the same statement stepped on the bare SQLite C API in the same run.
kdv_bench(bench_contracts SOURCES contracts/bench_contratos.cpp LIBS kdv_contracts kdv_db)
