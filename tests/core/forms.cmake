# Window framework, base window, register and search bases.
kdv_test(test_core_forms_framework SOURCES forms/tst_framework.cpp
  LIBS kdv_platform_forms LABELS core)
kdv_test(test_core_forms_base SOURCES forms/tst_frmbase.cpp
  LIBS kdv_core_forms kdv_test_support LABELS core)
kdv_test(test_core_forms_cadbase SOURCES forms/tst_cadbase.cpp forms/CadTeste.cpp RegisterFixture.cpp
  LIBS kdv_core_forms kdv_test_support LABELS core)
kdv_test(test_core_bases_respostas SOURCES forms/tst_bases_respostas.cpp forms/CadTeste.cpp
  bases2/CadTestes.cpp RegisterFixture.cpp LIBS kdv_core_forms kdv_test_support LABELS core)
