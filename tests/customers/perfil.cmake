kdv_test(test_customers_perfil SOURCES tst_perfilconducao.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
