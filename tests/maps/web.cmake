# The web map's protocol against a page stand-in, and the real page in Qt WebEngine (offscreen).
kdv_test(test_maps_web_protocol SOURCES tst_mapa_protocolo.cpp
  LIBS kdv_maps_web kdv_test_support LABELS maps)
kdv_test(test_maps_web_page SOURCES tst_mapa_pagina.cpp
  LIBS kdv_maps_web kdv_test_support LABELS maps)
