# maps/targets: the target data module, the Sascar file, the target search, the person picker,
# the duplicates view and a customer's targets, offscreen with scripted boxes and dialogs.
kdv_test(test_maps_targets SOURCES tst_alvos.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_targets_cliente SOURCES tst_alvocli.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_target_actions SOURCES tst_alvoacao.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_alert_rules SOURCES tst_alertacli.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
# The target register on the page stand-in, with the polygon procedures and the vector preview.
kdv_test(test_maps_cadalvo SOURCES tst_cadalvo.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_maps_vector kdv_db kdv_test_support LABELS maps)
# The target register on its real map page (Qt WebEngine, offscreen).
kdv_test(test_maps_cadalvo_page SOURCES tst_cadalvo_pagina.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
kdv_test(test_maps_target_action_sets SOURCES tst_alvoacao_conjuntos.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
# Every answer of the questions of a customer's alert rules.
kdv_test(test_maps_alert_rules_respostas SOURCES tst_alertacli_respostas.cpp PlacesFixture.cpp
  LIBS kdv_maps_targets kdv_maps_places kdv_db kdv_test_support LABELS maps)
