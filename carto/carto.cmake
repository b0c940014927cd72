# core links QtCore only; paint adds QtGui; widgets adds QtWidgets once it has sources.
kdv_folder_library(kdv_carto_core core LIBS Qt6::Core PCH ${KDV_PCH_CORE})
kdv_folder_library(kdv_carto_paint paint LIBS Qt6::Gui kdv_carto_core PCH ${KDV_PCH_CORE})
file(GLOB _kdv_carto_widget_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.cpp)
if(_kdv_carto_widget_sources)
  kdv_folder_library(kdv_carto_widgets widgets LIBS Qt6::Widgets kdv_carto_paint
                     PCH ${KDV_PCH_WIDGETS})
endif()
