# A rule's shippers (lists, actions, history, the save step with the pruning of the rule's risk
# areas) and the rule's risk-area dialog with its history procedure, offscreen on the embedded
# engine.
kdv_test(test_contingency_embarcadores SOURCES tst_embarcadores.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
