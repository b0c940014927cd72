# maps/targets: the target register, the target data module, the target search, the person
# picker, the duplicates view and a customer's targets with their tracking-provider file.
kdv_folder_library(kdv_maps_targets targets
  LIBS Qt6::Widgets kdv_maps_places kdv_maps_vector kdv_core_forms kdv_core_lib kdv_platform_controls
       kdv_platform_forms kdv_platform_data kdv_platform_export kdv_carto_core
  PCH ${KDV_PCH_WIDGETS})
kdv_window_registrar(kdv_maps_targets kdv::maps::targets::registraJanelas)
