kdv_test(test_platform_dialogs SOURCES tst_dialogs.cpp LIBS kdv_platform_forms LABELS platform)
