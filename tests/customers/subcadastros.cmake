# Subsystem 9: the customer window's sub-register buttons and the customer sub-register windows
# (persons, cooperated persons, vehicles, fleet managers, contacts, non-conformity rules),
# offscreen on the embedded engine.
kdv_test(test_customers_botoes SOURCES tst_botoes.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_subcadastros SOURCES tst_subcadastros.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_regras_nconf_respostas SOURCES tst_regras_nconf_respostas.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
