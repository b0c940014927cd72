# The trip-authorization list's re-query into its grid against the bare SQLite C API, and its
# database functions against joins, on the same 10,000 trips in the same run.
kdv_bench(bench_trips SOURCES trips/bench_consulta.cpp LIBS kdv_trips kdv_db)
# The alert list of a monitoring through its procedure into the alert window, against the same
# select on the bare SQLite C API.
kdv_bench(bench_trips_alertas SOURCES trips/bench_alertas.cpp LIBS kdv_trips kdv_db)
# Closing 500 selected alerts through the alert window's close batch, against the same update on
# the bare SQLite C API.
kdv_bench(bench_trips_baixa SOURCES trips/bench_baixa.cpp LIBS kdv_trips kdv_db)
# One place search of the positions window with every source, against the same box queries on
# the bare SQLite C API.
kdv_bench(bench_trips_posicoes SOURCES trips/bench_posicoes.cpp LIBS kdv_trips kdv_db)
