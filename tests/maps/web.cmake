# The web map's protocol against a page stand-in, and the real page in Qt WebEngine (offscreen).
kdv_test(test_maps_web_protocol SOURCES tst_mapa_protocolo.cpp
  LIBS kdv_maps_web kdv_test_support LABELS maps)
kdv_test(test_maps_web_page SOURCES tst_mapa_pagina.cpp
  LIBS kdv_maps_web kdv_test_support LABELS maps)
# The map frame on the page stand-in; the address search and the usage log on the database.
kdv_test(test_maps_web_frame SOURCES tst_frame_mapa.cpp
  LIBS kdv_maps_web kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_web_data SOURCES tst_mapa_dados.cpp
  LIBS kdv_maps_web kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_web_enderecos SOURCES tst_endereco_colunas.cpp
  LIBS kdv_maps_web kdv_db kdv_test_support LABELS maps)
