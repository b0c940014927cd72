kdv_test(test_core_lib_rights SOURCES tst_lib_rights.cpp AuditDatabase.cpp
         LIBS kdv_core_lib kdv_db kdv_test_support LABELS core)
kdv_test(test_core_senha_expirada_codigos SOURCES tst_senha_expirada_codigos.cpp AuditDatabase.cpp
         LIBS kdv_core_lib kdv_db kdv_test_support LABELS core)
