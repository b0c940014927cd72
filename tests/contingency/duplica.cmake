# Duplication of rules: the copy procedure table by table, the dialog's call, checks and naming,
# and the rule window showing the copies.
kdv_test(test_contingency_duplica SOURCES tst_duplica.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
