# Subsystem 9: the research links of the customer window, written by the customer's save,
# offscreen on the embedded engine.
kdv_test(test_customers_pesquisa SOURCES tst_pesquisacli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
