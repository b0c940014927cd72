# Subsystem 9: the customer window's two-list pickers written at once (groups, forbidden commands,
# AE print types, alerts without AE and by AE state), offscreen on the embedded engine.
kdv_test(test_customers_vinculos SOURCES tst_vinculos.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
