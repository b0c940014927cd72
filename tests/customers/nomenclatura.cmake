# Subsystem 9: the customer's screen nomenclature, edited in the grid and written through its
# procedures, offscreen on the embedded engine.
kdv_test(test_customers_nomenclatura SOURCES tst_nomenclaturacli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
