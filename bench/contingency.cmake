# The rule window's next button through 500 rules, running its list parts, against the same reads
# through the connection layer in the same run.
kdv_bench(bench_contingency SOURCES contingency/bench_regras.cpp LIBS kdv_contingency kdv_db)
