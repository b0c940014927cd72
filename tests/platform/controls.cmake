kdv_test(test_platform_controls SOURCES tst_controls.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
kdv_test(test_platform_controls_helpers SOURCES tst_controls_helpers.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
