# Subsystem 6: the commands on a trip's on-board targets and the boarding notice, and the files
# of a trip for the tracking providers (plain formatters, then from the consultation's pages).
kdv_test(test_trips_arquivosrastreador SOURCES tst_arquivosrastreador.cpp LIBS kdv_trips
         kdv_test_support LABELS trips)
kdv_test(test_trips_comandosalvos SOURCES tst_comandosalvos.cpp LIBS kdv_trips_test_support
         LABELS trips)
