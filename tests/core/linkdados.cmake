kdv_test(test_core_linkdados SOURCES tst_linkdados.cpp LIBS kdv_test_support kdv_core_data LABELS core)
