kdv_test(test_contracts_exportacao_erp SOURCES tst_exportacao_erp.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
kdv_test(test_contracts_adesao SOURCES tst_adesao.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
