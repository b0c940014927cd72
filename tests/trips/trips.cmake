# Subsystem 6: the trip-authorization consult and its dialogs' protocol, the driver picker, the
# start, finish and cancel of a trip with their procedures, and the database functions of the
# trip list, offscreen on the embedded engine.
kdv_library(kdv_trips_test_support SOURCES ViagensFixture.cpp CicloFixture.cpp
  LIBS kdv_trips kdv_db kdv_test_support Qt6::Test PCH ${KDV_PCH_TESTS})
kdv_test(test_trips_consulta SOURCES tst_consulta.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_acoes SOURCES tst_acoes.cpp LIBS kdv_trips_test_support kdv_db LABELS trips)
kdv_test(test_trips_ciclo SOURCES tst_ciclo.cpp LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_procedimentos SOURCES tst_procedimentos.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_contexto SOURCES tst_contexto.cpp LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_visualrotas SOURCES tst_visualrotas.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_monitoracao SOURCES tst_monitoracao.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_monitoracao_respostas SOURCES tst_monitoracao_respostas.cpp
         LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_rota_pagina SOURCES tst_rota_pagina.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_historicos SOURCES tst_historicos.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_viagconsulta SOURCES tst_viagconsulta.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_pontosapoio SOURCES tst_pontosapoio.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_inteligencia SOURCES tst_inteligencia.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_rota_vetorial SOURCES tst_rota_vetorial.cpp LIBS kdv_trips_test_support
         LABELS trips)
