# The rule search: criteria, value band, services, places, order, selection, and the rule window
# filtering by the listed rules.
kdv_test(test_contingency_pesquisa SOURCES tst_pesquisa.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
