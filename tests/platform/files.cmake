# File chooser and file opener services.
kdv_test(test_platform_files SOURCES tst_files.cpp
  LIBS kdv_platform_forms kdv_test_support LABELS platform)
