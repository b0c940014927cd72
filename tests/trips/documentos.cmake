# Subsystem 6: the manual drop of a trip's documents, the recipient update with the registers'
# module-301 bar, and their procedures and functions, offscreen on the embedded engine.
kdv_test(test_trips_baixadoc SOURCES tst_baixadoc.cpp LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_atualizadest SOURCES tst_atualizadest.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_docprocedimentos SOURCES tst_docprocedimentos.cpp LIBS kdv_trips_test_support
         LABELS trips)
# The positions window of the route viewer with the places around a position, and its database
# functions and procedures.
kdv_test(test_trips_posicoes SOURCES tst_posicoes.cpp LIBS kdv_trips_test_support kdv_maps_places
         LABELS trips)
kdv_test(test_trips_posprocedimentos SOURCES tst_posprocedimentos.cpp
         LIBS kdv_trips_test_support LABELS trips)
# The vehicle's distance from a city in the trip start and in the positions window.
kdv_test(test_trips_distancias SOURCES tst_distancias.cpp LIBS kdv_trips_test_support
         LABELS trips)
# The boxes and dialogs of the positions window opened from the route viewer, on a real display.
kdv_test(test_trips_posicoes_dialogos SOURCES tst_posicoes_dialogos.cpp
         LIBS kdv_trips_test_support LABELS trips DISPLAY)
