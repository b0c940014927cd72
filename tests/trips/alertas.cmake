# Subsystem 6: the alerts of a monitoring (window, dialogs, action log) and their procedures,
# offscreen on the embedded engine.
kdv_test(test_trips_alertas SOURCES tst_alertas.cpp AlertasFixture.cpp
         LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_alertas_procedimentos SOURCES tst_alertas_procedimentos.cpp
         AlertasFixture.cpp LIBS kdv_trips_test_support LABELS trips)
# Subsystem 6: closing, rescheduling and the non-conformity flow of the alert window, and the
# non-conformities of a monitoring with their entry dialog.
kdv_test(test_trips_baixa SOURCES tst_baixa.cpp AlertasFixture.cpp NConfFixture.cpp
         LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_nconfviag SOURCES tst_nconfviag.cpp AlertasFixture.cpp NConfFixture.cpp
         LIBS kdv_trips_test_support LABELS trips)
# Every answer of the alert window's questions and its save checks failing in pairs.
kdv_test(test_trips_alertas_respostas SOURCES tst_alertas_respostas.cpp AlertasFixture.cpp
         LIBS kdv_trips_test_support LABELS trips)
kdv_test(test_trips_nconfviag_respostas SOURCES tst_nconfviag_respostas.cpp AlertasFixture.cpp
         NConfFixture.cpp LIBS kdv_trips_test_support LABELS trips)
