# Subsystem 9: the trip and AE-issuing parameters and the invoice-integration tab of the customer
# window, offscreen on the embedded engine.
kdv_test(test_customers_parametros SOURCES tst_parametros.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_notafiscal SOURCES tst_notafiscal.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
