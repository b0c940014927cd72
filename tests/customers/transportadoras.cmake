# Subsystem 9: the carriers of a customer with their pseudonyms and De/Para links, and the broker
# and insurer registers, offscreen on the embedded engine.
kdv_test(test_customers_transportadoras SOURCES tst_transportadoras.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_corretoras SOURCES tst_corretoras.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_transportadoras_checagens SOURCES tst_transportadoras_checagens.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
