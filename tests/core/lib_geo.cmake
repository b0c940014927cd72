kdv_test(test_core_lib_geo SOURCES tst_lib_geo.cpp LIBS kdv_test_support LABELS core)
