# The rule window's next button through 500 rules, running its list parts, against the same reads
# through the connection layer in the same run.
kdv_bench(bench_contingency SOURCES contingency/bench_regras.cpp LIBS kdv_contingency kdv_db)
# The two-list picker's "all" move of 20,000 rows into 10,000 against filling a grid with the
# same rows; the save of a new rule with 2,000 products and 300 transporters against the same
# statements sent through the connection layer in one transaction.
kdv_bench(bench_contingency_listas SOURCES contingency/bench_listas.cpp
          LIBS kdv_contingency kdv_db)
# The rule search over 20,000 rules by product prefix and origin city against the same statement
# on the bare SQLite C API in the same run.
kdv_bench(bench_contingency_pesquisa SOURCES contingency/bench_pesquisa.cpp
          LIBS kdv_contingency kdv_db)
