# The check list in a drop-down: ticking by click and by Space with the list left open, the
# ticked texts and data.
kdv_test(test_platform_checkcombo SOURCES tst_checkcombo.cpp
  LIBS kdv_platform_controls kdv_test_support Qt6::Test LABELS platform)
