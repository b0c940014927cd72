# Register and search bases on client data sets and on InfoPower queries.
kdv_test(test_core_bases2 SOURCES bases2/tst_bases2.cpp bases2/CadTestes.cpp RegisterFixture.cpp
  LIBS kdv_core_forms kdv_test_support LABELS core)
