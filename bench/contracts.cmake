# The contracts window's list of a customer's 3,000 contracts (joins and database functions)
# against the same statement stepped on the bare SQLite C API in the same run.
kdv_bench(bench_contracts SOURCES contracts/bench_contratos.cpp LIBS kdv_contracts kdv_db)
# The binding dialog's list of a customer's 20,000 service items (1,000 contracts of 20 items)
# through its procedure, against the same select on the bare SQLite C API.
kdv_bench(bench_contracts_vinculacao SOURCES contracts/bench_vinculacao.cpp LIBS kdv_contracts
          kdv_db)
# The items tab's list of a contract with 2,000 items (procedure, warning pass and colour rules)
# against the same select on the bare SQLite C API.
kdv_bench(bench_contracts_itens SOURCES contracts/bench_itens.cpp LIBS kdv_contracts kdv_db)
# A customer's 500 contracts of 20 items: the services summary through its tab against the same
# union on the bare SQLite C API, and the month's invoice processing against the same items read
# and lines written on the bare API.
kdv_bench(bench_contracts_faturas SOURCES contracts/bench_faturas.cpp LIBS kdv_contracts kdv_db)
