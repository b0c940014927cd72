kdv_test(test_platform_controls SOURCES tst_controls.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
kdv_test(test_platform_controls_helpers SOURCES tst_controls_helpers.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
# The two-list picker over descriptors: moves each way, duplicates by each key, rights,
# double-click, Enter and type-ahead with the program clock held by the test.
kdv_test(test_platform_picker SOURCES tst_picker.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
# Masked boxes: what is typed after a click lands in the first free place.
kdv_test(test_platform_masked_caret SOURCES tst_masked_caret.cpp
  LIBS kdv_platform_controls kdv_test_support LABELS platform)
