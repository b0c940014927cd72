# core/data: the data modules, the settings file and the session store's loading (QtCore only).
kdv_folder_library(kdv_core_data data LIBS kdv_core_lib PCH ${KDV_PCH_CORE})
# The program's version, read by GetExeVersao for the executable itself.
target_compile_definitions(kdv_core_data PRIVATE KDV_VERSAO="${PROJECT_VERSION}")
