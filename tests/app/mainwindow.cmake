kdv_test(test_app_mainwindow SOURCES tst_mainwindow.cpp LIBS kdv_app kdv_test_support LABELS app)
target_compile_definitions(test_app_mainwindow PRIVATE KDV_DDE_CLIENT="$<TARGET_FILE:korvid-dde>")
add_dependencies(test_app_mainwindow korvid-dde)
# The whole program on the demo installation: windows from their openers, modal and owned.
kdv_test(test_app_programa SOURCES tst_programa.cpp LIBS kdv_app kdv_test_support LABELS app)
