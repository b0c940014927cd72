# The customer search by the beginning of the name on 100,000 persons with customer rows and
# cities: the search window's statement through the data set against the same statement on the
# bare SQLite C API, and the bare statement without the name index.
kdv_bench(bench_customers SOURCES customers/bench_concli.cpp
  LIBS kdv_customers kdv_db PkgConfig::SQLITE3)
# "Adicionar todos os grupos" of 5,000 user groups through the customer window against the same
# inserts sent through the connection layer in one transaction.
kdv_bench(bench_customers_vinculos SOURCES customers/bench_vinculos.cpp
  LIBS kdv_customers kdv_db)
# Saving 1,000 new rows through a customer sub-register window against the same inserts prepared
# on the connection in one transaction.
kdv_bench(bench_customers_subcadastro SOURCES customers/bench_subcadastro.cpp
  LIBS kdv_customers kdv_db)
# Saving 2,000 selected shippers of a customer against the same delete and inserts prepared on
# the connection in one transaction.
kdv_bench(bench_customers_embarcadores SOURCES customers/bench_embarcadores.cpp
  LIBS kdv_customers kdv_db)
