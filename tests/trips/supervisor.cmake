# Subsystem 6: the supervisor notices of a monitoring and the route change of a trip, with their
# procedures, offscreen on the embedded engine.
kdv_test(test_trips_supervisor SOURCES tst_supervisor.cpp LIBS kdv_trips_test_support
         LABELS trips)
kdv_test(test_trips_mudarota SOURCES tst_mudarota.cpp LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_supervisor_respostas SOURCES tst_supervisor_respostas.cpp
         LIBS kdv_trips_test_support LABELS trips)
