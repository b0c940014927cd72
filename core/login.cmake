# core/login: the login window and the password change (Widgets).
kdv_folder_library(kdv_core_login login
  LIBS Qt6::Widgets kdv_core_forms kdv_core_data kdv_core_lib kdv_platform_controls
  PCH ${KDV_PCH_WIDGETS})
