# Subsystem 9: the customer's check-list parameters, offscreen on the embedded engine.
kdv_test(test_customers_checklist SOURCES tst_checklist.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
