kdv_test(test_core_scramblers SOURCES tst_scramblers.cpp LIBS kdv_test_support LABELS core)
kdv_test(test_core_datamodules SOURCES tst_datamodules.cpp LIBS kdv_core_data kdv_test_support
  LABELS core)
kdv_test(test_core_sqllog SOURCES tst_sqllog.cpp LIBS kdv_test_support LABELS core)
kdv_test(test_core_sqlhelpers SOURCES tst_sqlhelpers.cpp LIBS kdv_test_support LABELS core)
