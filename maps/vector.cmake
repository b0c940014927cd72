# maps/vector: the vector map's route-stretch editor and the dBase attribute tables beside the map
# files (shapelib), which the vector-map windows share.
find_path(KDV_SHAPELIB_INCLUDE shapefil.h REQUIRED)
find_library(KDV_SHAPELIB shp REQUIRED)
kdv_folder_library(kdv_maps_vector vector
  LIBS Qt6::Widgets kdv_carto_widgets kdv_core_lib kdv_platform_base kdv_platform_forms
       ${KDV_SHAPELIB}
  PCH ${KDV_PCH_WIDGETS})
target_include_directories(kdv_maps_vector PRIVATE ${KDV_SHAPELIB_INCLUDE})
