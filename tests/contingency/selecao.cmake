# The place chooser's refusals: the box, the chooser kept open and the focus on what is missing,
# offscreen on the embedded engine.
kdv_test(test_contingency_selecao SOURCES tst_selecao.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
