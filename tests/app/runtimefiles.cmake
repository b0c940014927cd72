kdv_test(test_app_runtimefiles SOURCES tst_runtimefiles.cpp
  LIBS kdv_app kdv_app_runtime kdv_test_support LABELS app)
