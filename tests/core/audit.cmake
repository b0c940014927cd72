kdv_test(test_core_audit_dumps SOURCES tst_audit_dumps.cpp LIBS kdv_core_lib LABELS core)
