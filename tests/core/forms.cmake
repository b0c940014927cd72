# Window framework, base window, register and search bases.
kdv_test(test_core_forms_framework SOURCES forms/tst_framework.cpp
  LIBS kdv_platform_forms LABELS core)
