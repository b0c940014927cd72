kdv_test(test_app_handover SOURCES tst_handover.cpp LIBS kdv_app kdv_test_support LABELS app)
