# The exporter writing a spreadsheet of 100,000 rows against the same cells written straight
# through libxlsxwriter.
pkg_check_modules(XLSXWRITER_BENCH REQUIRED IMPORTED_TARGET xlsxwriter)
kdv_bench(bench_export SOURCES export/bench_export.cpp
  LIBS kdv_platform_export kdv_platform_data PkgConfig::XLSXWRITER_BENCH)
