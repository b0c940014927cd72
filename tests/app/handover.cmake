kdv_test(test_app_handover SOURCES tst_handover.cpp LIBS kdv_app kdv_test_support LABELS app)
kdv_test(test_app_arranque SOURCES tst_arranque.cpp LIBS kdv_app kdv_app_runtime kdv_test_support
  LABELS app)
