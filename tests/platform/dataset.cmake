kdv_test(test_platform_dataset SOURCES tst_dataset.cpp LIBS kdv_platform_data LABELS platform)
