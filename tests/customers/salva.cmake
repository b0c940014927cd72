kdv_test(test_customers_salva SOURCES tst_salvacli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_salva_pares SOURCES tst_salvacli_pares.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
