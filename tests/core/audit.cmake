kdv_test(test_core_audit_dumps SOURCES tst_audit_dumps.cpp LIBS kdv_core_lib LABELS core)
    kdv_test(test_core_audit_keys SOURCES tst_audit_keys.cpp AuditDatabase.cpp LIBS kdv_core_lib
                 kdv_db kdv_test_support LABELS core)
        kdv_test(test_core_audit_notes SOURCES tst_audit_notes.cpp AuditDatabase.cpp LIBS
                     kdv_core_lib kdv_db kdv_test_support LABELS core)
            kdv_test(test_core_audit_checks SOURCES tst_audit_checks.cpp AuditDatabase.cpp LIBS
                         kdv_core_lib kdv_db kdv_test_support LABELS core)
