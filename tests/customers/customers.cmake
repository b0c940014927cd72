kdv_test(test_customers_cadcli SOURCES tst_cadcli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
