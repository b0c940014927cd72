kdv_test(test_platform_db_engine SOURCES tst_db_engine.cpp LIBS kdv_platform_db LABELS platform db)
kdv_test(test_platform_db_compat SOURCES tst_db_compat.cpp LIBS kdv_platform_db LABELS platform db)
kdv_test(test_platform_db_types SOURCES tst_db_types.cpp LIBS kdv_platform_db LABELS platform db)
kdv_test(test_platform_db_sqlserver SOURCES tst_db_sqlserver.cpp LIBS kdv_platform_db
         LABELS platform db)
kdv_test(test_platform_db_schema SOURCES tst_db_schema.cpp ../support/FreshDatabase.cpp
         LIBS kdv_db LABELS platform db)
kdv_test(test_platform_db_sessions SOURCES tst_db_sessions.cpp LIBS kdv_platform_db LABELS platform db)
kdv_test(test_platform_db_answers SOURCES tst_db_answers.cpp LIBS kdv_platform_db LABELS platform db)
kdv_test(test_platform_db_documented SOURCES tst_db_documented.cpp LIBS kdv_platform_data LABELS platform db)
