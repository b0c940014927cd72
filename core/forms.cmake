# core/forms: the base windows (Widgets).
kdv_folder_library(kdv_core_forms forms
  LIBS Qt6::Widgets kdv_platform_forms kdv_platform_controls kdv_platform_data kdv_core_lib
       kdv_core_data kdv_platform_export
  PCH ${KDV_PCH_WIDGETS})
