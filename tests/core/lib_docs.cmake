kdv_test(test_core_lib_docs SOURCES tst_lib_docs.cpp LIBS kdv_test_support LABELS core)
