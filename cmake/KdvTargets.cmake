# Shared helpers: one static library per folder, warnings and precompiled headers.

set(KDV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(kdv_warnings target)
  target_compile_options(${target} PRIVATE ${KDV_WARNINGS})
endfunction()

# kdv_library(name SOURCES ... LIBS ... PCH <headers>)
function(kdv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PCH;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${A_INCLUDES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  kdv_warnings(${name})
  if(A_PCH)
    target_precompile_headers(${name} PRIVATE ${A_PCH})
  endif()
endfunction()

# kdv_test(name SOURCES ... LIBS ... LABELS ...): a Qt Test executable run by ctest offscreen.
function(kdv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} Qt6::Test)
  kdv_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KDV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    LABELS "${A_LABELS}"
    TIMEOUT 600)
endfunction()

# kdv_bench(name SOURCES ... LIBS ...): a Google Benchmark program, not run by ctest.
function(kdv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  kdv_warnings(${name})
endfunction()

set(KDV_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QDateTime> <QtCore/QObject> <memory> <vector> <string> <stdexcept> <functional>)
set(KDV_PCH_WIDGETS ${KDV_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QMainWindow> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLineEdit>)

# kdv_folder_library(name folder LIBS ... PCH ...): a static library of every .cpp in a folder
# (new files are picked up at the next build).
function(kdv_folder_library name folder)
  cmake_parse_arguments(A "" "" "LIBS;PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
  kdv_library(${name} SOURCES ${srcs} LIBS ${A_LIBS} PCH ${A_PCH})
endfunction()

# Every *.cmake file of the calling folder: each area keeps its own list of tests or benchmarks.
macro(kdv_include_parts)
  file(GLOB _kdv_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _kdv_parts)
  foreach(_part ${_kdv_parts})
    include(${_part})
  endforeach()
endmacro()

# kdv_window_registrar(library function): `function` (a qualified name such as
# kdv::tech::registraJanelas, taking and returning nothing) registers the windows of `library`
# with the window registry; the program links the library and calls the function at start-up.
function(kdv_window_registrar library function)
  set_property(GLOBAL APPEND PROPERTY KDV_WINDOW_LIBRARIES ${library})
  set_property(GLOBAL APPEND PROPERTY KDV_WINDOW_REGISTRARS ${function})
endfunction()

# kdv_write_qrc(<qrc file> PREFIX <prefix> ENTRIES <alias>=<file> ... [FILES_VAR <var>]): writes
# a resource collection naming each file under its alias; FILES_VAR receives the files.
function(kdv_write_qrc qrc)
  cmake_parse_arguments(A "" "PREFIX;FILES_VAR" "ENTRIES" ${ARGN})
  set(content "<RCC>\n  <qresource prefix=\"${A_PREFIX}\">\n")
  set(files "")
  foreach(entry ${A_ENTRIES})
    string(REGEX MATCH "^[^=]+" alias "${entry}")
    string(REGEX REPLACE "^[^=]+=" "" file "${entry}")
    list(APPEND files ${file})
    string(APPEND content "    <file alias=\"${alias}\">${file}</file>\n")
  endforeach()
  string(APPEND content "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${content}")
  if(A_FILES_VAR)
    set(${A_FILES_VAR} ${files} PARENT_SCOPE)
  endif()
endfunction()

if(KDV_FUZZ)
  # Every library the fuzz targets link is instrumented, so a fault deep in a reader is seen.
  add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kdv_fuzz_target(name SOURCES ... LIBS ...): a reader of outside input under fuzzing. Its source
# defines LLVMFuzzerTestOneInput. With KDV_FUZZ (the "fuzz" preset) it becomes the libFuzzer
# program fuzz_<name>; otherwise fuzz_<name> replays every file of tests/fuzz/corpus/<name> (seeds)
# and tests/fuzz/found/<name> (inputs that once failed) as the ctest test fuzz_replay_<name>.
function(kdv_fuzz_target name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set(found ${CMAKE_SOURCE_DIR}/tests/fuzz/found/${name})
  if(KDV_FUZZ)
    add_executable(fuzz_${name} ${A_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(NOT TARGET kdv_fuzzers)
      add_custom_target(kdv_fuzzers)
    endif()
    add_dependencies(kdv_fuzzers fuzz_${name})
  else()
    add_executable(fuzz_${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplay.cpp)
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${corpus} ${found})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  kdv_warnings(fuzz_${name})
endfunction()
