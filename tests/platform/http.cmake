# The HTTP exchange against a real HTTP server on the loopback.
kdv_test(test_platform_http SOURCES tst_http.cpp LIBS kdv_platform_http kdv_test_support
         LABELS platform http)
