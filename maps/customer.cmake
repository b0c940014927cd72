# maps/customer: the support points and routes of a customer, and the one writer of its route
# stops.
kdv_folder_library(kdv_maps_customer customer
  LIBS Qt6::Widgets kdv_maps_places kdv_core_forms kdv_core_lib kdv_platform_controls
       kdv_platform_forms kdv_platform_data kdv_platform_report kdv_platform_base
  PCH ${KDV_PCH_WIDGETS})
kdv_window_registrar(kdv_maps_customer kdv::maps::customer::registraJanelas)
