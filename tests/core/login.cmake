# Login window and password change, on the demo installation.
kdv_test(test_core_login SOURCES login/tst_login.cpp login/LoginInstallation.cpp
  LIBS kdv_core_login kdv_db kdv_test_support LABELS core)
kdv_test(test_core_login_senha SOURCES login/tst_senha.cpp login/LoginInstallation.cpp
  LIBS kdv_core_login kdv_db kdv_test_support LABELS core)
kdv_test(test_core_login_ramal SOURCES login/tst_login_ramal.cpp login/LoginInstallation.cpp
  LIBS kdv_core_login kdv_db kdv_test_support LABELS core)
