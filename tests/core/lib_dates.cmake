kdv_test(test_core_lib_dates SOURCES tst_lib_dates.cpp LIBS kdv_test_support LABELS core)
