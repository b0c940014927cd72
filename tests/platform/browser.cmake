kdv_test(test_platform_browser SOURCES tst_browser.cpp
  LIBS kdv_platform_browser kdv_test_support LABELS platform)
