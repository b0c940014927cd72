# maps/vector: the vector map's windows and route-stretch editor (kdv_maps_vector), and under
# them, without widgets, the dBase attribute tables beside the map files (shapelib) and the demo
# installation's map set (kdv_maps_vector_dados), which the demo installation writes.
find_path(KDV_SHAPELIB_INCLUDE shapefil.h REQUIRED)
find_library(KDV_SHAPELIB shp REQUIRED)
set(_dados ${CMAKE_CURRENT_SOURCE_DIR}/vector/DbfTable.cpp ${CMAKE_CURRENT_SOURCE_DIR}/vector/DbfTable.h
           ${CMAKE_CURRENT_SOURCE_DIR}/vector/MapaDemo.cpp ${CMAKE_CURRENT_SOURCE_DIR}/vector/MapaDemo.h)
kdv_library(kdv_maps_vector_dados SOURCES ${_dados}
  LIBS Qt6::Core kdv_carto_core ${KDV_SHAPELIB})
target_include_directories(kdv_maps_vector_dados PRIVATE ${KDV_SHAPELIB_INCLUDE})
file(GLOB_RECURSE _janelas CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vector/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/vector/*.h)
list(REMOVE_ITEM _janelas ${_dados})
kdv_library(kdv_maps_vector SOURCES ${_janelas}
  LIBS Qt6::Widgets kdv_maps_vector_dados kdv_maps_web kdv_carto_widgets kdv_core_lib
       kdv_platform_base kdv_platform_forms kdv_platform_controls kdv_platform_data
  PCH ${KDV_PCH_WIDGETS})
kdv_window_registrar(kdv_maps_vector kdv::maps::vector::registraJanelas)
