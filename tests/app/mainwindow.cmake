kdv_test(test_app_mainwindow SOURCES tst_mainwindow.cpp LIBS kdv_app kdv_test_support LABELS app)
