# The address searcher's candidates read back field by field against the procedure's columns.
kdv_test(test_maps_web_enderecos SOURCES tst_endereco_colunas.cpp
  LIBS kdv_maps_web kdv_db kdv_test_support LABELS maps)
