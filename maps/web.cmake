# maps/web: the web-map control, with its page and the page's scripts packed into the program;
# the map frame with its address search, and the map-usage log of the map windows.
kdv_folder_library(kdv_maps_web web
  LIBS kdv_platform_browser kdv_carto_paint kdv_core_lib kdv_platform_base kdv_platform_data
       kdv_platform_controls kdv_platform_forms
  PCH ${KDV_PCH_WIDGETS})
set(_web ${CMAKE_SOURCE_DIR}/resources/web)
kdv_npm_resources(kdv_maps_web
  NAME kdv_mapa_web
  PREFIX /web
  PACKAGE_DIR ${_web}
  FILES
    maplink.html=${_web}/maplink.html
  MODULES
    leaflet/leaflet.js=leaflet/dist/leaflet.js
    leaflet/leaflet.css=leaflet/dist/leaflet.css
    leaflet/images/layers.png=leaflet/dist/images/layers.png
    leaflet/images/layers-2x.png=leaflet/dist/images/layers-2x.png
    leaflet/images/marker-icon.png=leaflet/dist/images/marker-icon.png
    leaflet/images/marker-icon-2x.png=leaflet/dist/images/marker-icon-2x.png
    leaflet/images/marker-shadow.png=leaflet/dist/images/marker-shadow.png
    leaflet/LICENSE=leaflet/LICENSE
    leaflet-draw/leaflet.draw-src.js=leaflet-draw/dist/leaflet.draw-src.js
    leaflet-draw/leaflet.draw.css=leaflet-draw/dist/leaflet.draw.css
    leaflet-draw/images/spritesheet.png=leaflet-draw/dist/images/spritesheet.png
    leaflet-draw/images/spritesheet-2x.png=leaflet-draw/dist/images/spritesheet-2x.png
    leaflet-draw/MIT-LICENCE.txt=leaflet-draw/MIT-LICENCE.txt)
