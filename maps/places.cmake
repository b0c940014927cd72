# maps/places: the city, reference-point and support-point registers with their searches, the
# support points' route stretches, and the pieces every window of places shares (the register
# base, the coordinate edits).
kdv_folder_library(kdv_maps_places places
  LIBS Qt6::Widgets kdv_core_forms kdv_core_lib kdv_platform_controls kdv_platform_forms kdv_carto_core
       kdv_platform_data kdv_maps_web
  PCH ${KDV_PCH_WIDGETS})
kdv_window_registrar(kdv_maps_places kdv::maps::places::registraJanelas)
