# The person register's lookup by CPF on 100,000 persons: its statements through the data sets
# against the same statements on the bare SQLite C API, and the whole lookup on the window.
kdv_bench(bench_registers SOURCES registers/bench_cadpfis.cpp
  LIBS kdv_registers kdv_db PkgConfig::SQLITE3)
# The vehicle register's plate lookup and tracker-sharing look-up on 100,000 vehicles, the same
# way.
kdv_bench(bench_registers_veiculos SOURCES registers/bench_cadveic.cpp
  LIBS kdv_registers kdv_db PkgConfig::SQLITE3)
