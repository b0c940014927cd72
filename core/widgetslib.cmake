# core/widgetslib: the shared library's routines that work on controls.
kdv_folder_library(kdv_core_widgetslib widgetslib LIBS Qt6::Widgets kdv_core_lib PCH ${KDV_PCH_WIDGETS})
