# Web-page scripts from the npm registry, pinned by a package-lock.json and packed into the
# program: nothing is fetched when the program runs.

find_program(KDV_NPM npm REQUIRED)

# kdv_npm_resources(target
#   NAME <resource name>            Q_INIT_RESOURCE(<name>) links the files in
#   PREFIX <qrc prefix>             e.g. /web
#   PACKAGE_DIR <dir>               holds package.json and package-lock.json
#   FILES <alias>=<file> ...        files of the source tree
#   MODULES <alias>=<path> ...      files under node_modules after `npm ci`)
# Adds the compiled resources to `target`. `npm ci --ignore-scripts` runs in the build tree
# whenever the package files change; the lock's integrity hashes are checked by npm.
function(kdv_npm_resources target)
  cmake_parse_arguments(A "" "NAME;PREFIX;PACKAGE_DIR" "FILES;MODULES" ${ARGN})
  set(npm_dir ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_npm)
  set(stamp ${npm_dir}/installed.stamp)
  set(entries ${A_FILES})
  set(module_files "")
  foreach(entry ${A_MODULES})
    string(REGEX REPLACE "^([^=]+)=" "\\1=${npm_dir}/node_modules/" entry "${entry}")
    list(APPEND entries ${entry})
    string(REGEX REPLACE "^[^=]+=" "" file "${entry}")
    list(APPEND module_files ${file})
  endforeach()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.qrc)
  kdv_write_qrc(${qrc} PREFIX ${A_PREFIX} ENTRIES ${entries} FILES_VAR files)
  # npm ci runs in a copy of the package files, keeping node_modules out of the source tree.
  file(MAKE_DIRECTORY ${npm_dir})
  add_custom_command(
    OUTPUT ${stamp} ${module_files}
    COMMAND ${CMAKE_COMMAND} -E copy ${A_PACKAGE_DIR}/package.json
            ${A_PACKAGE_DIR}/package-lock.json ${npm_dir}
    COMMAND ${KDV_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${npm_dir}
    DEPENDS ${A_PACKAGE_DIR}/package.json ${A_PACKAGE_DIR}/package-lock.json
    COMMENT "npm ci: scripts of ${A_NAME} at the versions package-lock.json pins"
    VERBATIM)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${A_NAME}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND Qt6::rcc --name ${A_NAME} --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${stamp} ${files}
    COMMENT "Packing ${A_NAME} into the program"
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
