kdv_test(test_core_identity SOURCES tst_identity.cpp LIBS kdv_test_support LABELS core)
