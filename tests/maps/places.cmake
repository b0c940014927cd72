# The windows of places through their buttons offscreen, and the pieces they share: coordinate
# edits, a window's rights, the database functions of the coordinate texts.
set(_places_libs kdv_maps_places kdv_db kdv_test_support)
kdv_test(test_maps_places_pieces SOURCES tst_lugares_pecas.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_places_cidade SOURCES tst_cadcid.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_places_pref SOURCES tst_cadpref.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_places_apoio SOURCES tst_papoio.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_customer_papoio SOURCES tst_papoio_cliente.cpp PlacesFixture.cpp
  LIBS kdv_maps_customer ${_places_libs} PkgConfig::SQLITE3 LABELS maps)
kdv_test(test_maps_places_trechos SOURCES tst_trechos.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_places_cadapoio SOURCES tst_cadpapoio.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
kdv_test(test_maps_customer_rotas SOURCES tst_rotas_cliente.cpp PlacesFixture.cpp
  LIBS kdv_maps_customer ${_places_libs} PkgConfig::SQLITE3 LABELS maps)
# Every answer of the questions of a customer's support points and of the copy between customers.
kdv_test(test_maps_customer_papoio_respostas SOURCES tst_papoio_cliente_respostas.cpp
  PlacesFixture.cpp LIBS kdv_maps_customer ${_places_libs} LABELS maps)
kdv_test(test_maps_customer_rotas_respostas SOURCES tst_rotas_cliente_respostas.cpp
  PlacesFixture.cpp LIBS kdv_maps_customer ${_places_libs} LABELS maps)
# The support-point search's situation boxes one by one.
kdv_test(test_maps_places_apoio_situacoes SOURCES tst_papoio_situacoes.cpp PlacesFixture.cpp
  LIBS ${_places_libs} LABELS maps)
