kdv_test(test_platform_browser SOURCES tst_browser.cpp
  LIBS kdv_platform_browser kdv_test_support LABELS platform)
kdv_test(test_platform_browser_modal SOURCES tst_browser_modal.cpp
  LIBS kdv_platform_browser kdv_platform_forms LABELS platform DISPLAY)
