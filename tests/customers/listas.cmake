# Subsystem 9: the customer search, the vehicle status list and the persons report, offscreen on
# the embedded engine and on the demo installation.
kdv_test(test_customers_listas SOURCES tst_listas.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_pesquisa_situacoes SOURCES tst_pesquisacli_situacoes.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
