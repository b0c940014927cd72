# The route-stretch controller on a shown viewport over in-memory work tables, and the dBase name
# tables it reads.
kdv_test(test_maps_vector_controle SOURCES tst_controle_mapa.cpp
  LIBS kdv_maps_vector kdv_test_support LABELS maps)
kdv_test(test_maps_vector_vias SOURCES tst_nomes_vias.cpp
  LIBS kdv_maps_vector kdv_test_support LABELS maps)
# The point window over a generated map folder and a fresh database (offscreen), the coordinate
# dialog, and the demo installation's map.
kdv_test(test_maps_vector_mapa SOURCES tst_mapa_ponto.cpp
  LIBS kdv_maps_vector kdv_db kdv_test_support LABELS maps)
