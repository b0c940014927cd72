# The data-set and grid exporters: every format written and read back, the XLSX through its
# sheet (zlib inflates the package's parts).
pkg_check_modules(ZLIB_TEST REQUIRED IMPORTED_TARGET zlib)
kdv_test(test_platform_export SOURCES tst_export.cpp
  LIBS kdv_core_forms kdv_platform_export kdv_test_support PkgConfig::ZLIB_TEST LABELS platform)
# The exporter's own dialog, progress and preview, every format read back by other makers'
# readers (python3-openpyxl, Python's csv module, unrtf, Qt's HTML reader) and the clipboard.
kdv_test(test_platform_export_component SOURCES tst_export_component.cpp
  LIBS kdv_core_forms kdv_platform_export kdv_test_support LABELS platform)
