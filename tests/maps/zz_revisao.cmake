# Read-back checks kept apart from the files above (sorted last): the address searcher's
# candidates field by field against the procedure's columns, and a target action's alert sets
# read back into both check lists.
kdv_test(test_maps_web_enderecos SOURCES tst_endereco_colunas.cpp
  LIBS kdv_maps_web kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_target_action_sets SOURCES tst_alvoacao_conjuntos.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
