# The program's clock: manual time and timers for tests, GETDATE of the embedded engine.
kdv_test(test_platform_clock SOURCES tst_clock.cpp LIBS kdv_platform_db LABELS platform)
