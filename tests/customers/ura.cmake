# Subsystem 9: the URA settings of the customer window with their reason dialog and change log,
# and the parameterised messages tab, offscreen on the embedded engine.
kdv_test(test_customers_ura SOURCES tst_ura.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
kdv_test(test_customers_mensagens SOURCES tst_mensagens.cpp
         LIBS kdv_customers kdv_db kdv_test_support Qt6::Test LABELS customers)
target_compile_definitions(test_customers_mensagens PRIVATE
  KDV_RTF_DIR="${CMAKE_SOURCE_DIR}/tests/platform/rtf")
