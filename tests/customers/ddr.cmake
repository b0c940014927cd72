# Subsystem 9: the DDRs of the customer's shippers, edited in modes and written through their
# procedures, offscreen on the embedded engine.
kdv_test(test_customers_ddr SOURCES tst_ddrcli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
