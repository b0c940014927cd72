# core/forms: the base windows (Widgets).
kdv_folder_library(kdv_core_forms forms
  LIBS Qt6::Widgets kdv_platform_forms PCH ${KDV_PCH_WIDGETS})
