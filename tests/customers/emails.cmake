# Subsystem 9: the customer's e-mail address lists, the non-conformity types per e-mail type and
# their history, offscreen on the embedded engine.
kdv_test(test_customers_emails SOURCES tst_emails.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
