# Subsystem 9: the customer's shippers and risk areas, driven through their buttons offscreen on
# the embedded engine.
kdv_test(test_customers_embarcadores SOURCES tst_embarcacli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_areasrisco SOURCES tst_areariscocli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_embarcadores_respostas SOURCES tst_embarcacli_respostas.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
