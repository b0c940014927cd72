kdv_test(test_contracts_veiculos SOURCES tst_veiculos.cpp
         LIBS kdv_contracts kdv_db kdv_test_support Qt6::Test LABELS contracts)
