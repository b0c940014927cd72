# The engine's geometry against GEOS, in the same run; GEOS is linked by the benchmark only.
find_library(KDV_GEOS_C geos_c)
find_path(KDV_GEOS_INCLUDE geos_c.h)
if(KDV_GEOS_C AND KDV_GEOS_INCLUDE)
  file(GLOB _kdv_carto_bench CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/carto/*.cpp)
  kdv_bench(bench_carto SOURCES ${_kdv_carto_bench} LIBS kdv_carto_widgets ${KDV_GEOS_C})
  target_include_directories(bench_carto PRIVATE ${KDV_GEOS_INCLUDE})
endif()
