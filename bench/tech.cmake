# The command writer against the same statements on the bare SQLite C API, in the same run.
kdv_bench(bench_tech SOURCES tech/bench_fila.cpp LIBS kdv_tech_lib kdv_db)
# The dispatcher's table against a plain switch over the same codes, in the same run.
kdv_bench(bench_tech_despachante SOURCES tech/bench_despachante.cpp LIBS kdv_tech_forms)
# The readers of the providers' answers on answers up to the size limit shaped to be slow or large.
kdv_bench(bench_tech_respostas SOURCES tech/bench_respostas.cpp LIBS kdv_tech_lib)
