kdv_test(test_platform_mail SOURCES tst_mail.cpp LIBS kdv_platform_mail kdv_test_support
         LABELS platform mail)
