kdv_test(test_contracts_fundamentos SOURCES tst_fundamentos.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_cabecalho SOURCES tst_cabecalho.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_janela SOURCES tst_janela.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_servico SOURCES tst_servico.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_pacote SOURCES tst_pacote.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_listas SOURCES tst_listas.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_anexos SOURCES tst_anexos.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_itens SOURCES tst_itens.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
# The item spreadsheet is read back from its package (zlib inflates its parts).
pkg_check_modules(ZLIB_ITENS REQUIRED IMPORTED_TARGET zlib)
kdv_test(test_contracts_itens_fluxo SOURCES tst_itens_fluxo.cpp
         LIBS kdv_contracts kdv_db kdv_test_support PkgConfig::ZLIB_ITENS Qt6::Test
         LABELS contracts)
kdv_test(test_contracts_ciclo SOURCES tst_ciclo.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_faturas SOURCES tst_faturas.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
# The window's questions answered each way on a fresh database.
kdv_test(test_contracts_respostas SOURCES tst_respostas.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
