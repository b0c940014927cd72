# Subsystem 7: the rule window opened by class name as the customer window opens it, its column
# table against the schema, rights, customer and date choice, filters, navigation and service
# rules, offscreen on the embedded engine.
kdv_test(test_contingency_regras SOURCES tst_regras.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# The rule's save: checks, post, writes in one transaction, notice, new and delete, running
# window and the forbidden-commands dialog.
kdv_test(test_contingency_salva SOURCES tst_salva.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# The rule's two-list parts (products, transporters, alerts not raised) with their save steps,
# the customer-products dialog and the customer's product procedures.
kdv_test(test_contingency_listas SOURCES tst_listas.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# The rule's sub-register lists (places, routes, escort and convoy stretches, speed limits with
# their history), written by the save, and the place and route choosers.
kdv_test(test_contingency_sublistas SOURCES tst_sublistas.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# The rule's tracking technologies: technology companies and their texts, the embedded-intelligence
# box, command groups, alert types by trip-authorization state and their procedures.
kdv_test(test_contingency_tecnologia SOURCES tst_tecnologia.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# A rule's additional security measures and its service options (tracking against monitoring and
# logistics, tab notices, AE parameters, dynamic route, insurance, check list, position rate).
kdv_test(test_contingency_servicos SOURCES tst_servicos.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
# The offer to save a changed rule answered each way before a new rule, another date or closing.
kdv_test(test_contingency_respostas SOURCES tst_respostas.cpp
         LIBS kdv_contingency kdv_db kdv_test_support Qt6::Test LABELS contingency)
