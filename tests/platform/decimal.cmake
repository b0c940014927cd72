# Exact money values: parsing, rounding, masks, range and the QVariant conversions.
kdv_test(test_platform_decimal SOURCES tst_decimal.cpp LIBS kdv_platform_base LABELS platform)
