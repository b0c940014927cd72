kdv_test(test_platform_db_exit SOURCES tst_db_exit.cpp LIBS kdv_platform_db LABELS platform db)
