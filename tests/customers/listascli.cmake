# Subsystem 9: the lists on the customer window's tabs (alert e-mails, ZUP alerts, senders,
# operation translation, dashboards), offscreen on the embedded engine.
kdv_test(test_customers_listascli SOURCES tst_listascli.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
