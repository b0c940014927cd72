kdv_test(test_core_lib_text SOURCES tst_lib_text.cpp LIBS kdv_test_support LABELS core)
