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
    kdv_use_pch(${name} ${A_PCH})
  endif()
endfunction()

# With GCC every target shares one of three precompiled headers (Qt core; Qt core and widgets;
# the tests') instead of building its own: the Qt headers in them test none of the per-module
# macros (QT_SQL_LIB, QT_TESTLIB_LIB...) that differ between targets, so one build is valid for
# all.
# Other compilers (clang checks every command-line macro) keep one per target.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(KDV_PCH_SHARED ON)
else()
  set(KDV_PCH_SHARED OFF)
endif()

function(kdv_use_pch target)
  set(headers ${ARGN})
  if(NOT KDV_PCH_SHARED)
    # Built once per target there, the tests' large header would cost more than it saves.
    if("<QtTest>" IN_LIST headers)
      set(headers ${KDV_PCH_WIDGETS})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
    return()
  endif()
  if("<QtTest>" IN_LIST headers)
    set(kind tests)
    set(qt ${KDV_TEST_QT})
  elseif("<QtWidgets/QWidget>" IN_LIST headers)
    set(kind widgets)
    set(qt Qt6::Widgets)
  else()
    set(kind core)
    set(qt Qt6::Core)
  endif()
  if(NOT TARGET kdv_pch_${kind})
    set(src ${CMAKE_BINARY_DIR}/kdv_pch_${kind}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "// Carrier of the shared precompiled header.\n")
    add_library(kdv_pch_${kind} STATIC ${src})
    target_link_libraries(kdv_pch_${kind} PRIVATE ${qt})
    set_target_properties(kdv_pch_${kind} PROPERTIES AUTOMOC OFF)
    if(kind STREQUAL "tests")
      target_include_directories(kdv_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR})
      target_precompile_headers(kdv_pch_${kind} PRIVATE ${KDV_PCH_TESTS})
    elseif(kind STREQUAL "widgets")
      target_precompile_headers(kdv_pch_${kind} PRIVATE ${KDV_PCH_WIDGETS})
    else()
      target_precompile_headers(kdv_pch_${kind} PRIVATE ${KDV_PCH_CORE})
    endif()
  endif()
  # The header is valid only where the same Qt modules are defined (QT_GUI_LIB...).
  target_link_libraries(${target} PRIVATE ${qt})
  if(kind STREQUAL "tests")
    kdv_test_defines(kdv_pch_${kind})
    kdv_test_defines(${target})
  endif()
  target_precompile_headers(${target} REUSE_FROM kdv_pch_${kind})
endfunction()

# Qt Test's headers test QT_NETWORK_LIB and the test-case folders, which differ between test
# folders: every test program gets the same, so one precompiled header serves them all. No test
# looks its data up by folder (QFINDTESTDATA); they read KDV_SOURCE_DIR.
set(KDV_TEST_QT Qt6::Test Qt6::Widgets Qt6::Network Qt6::Sql)
function(kdv_test_defines target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# Sources a test lists besides its own tst_*.cpp (fixtures such as tests/core/AuditDatabase.cpp)
# are compiled once, into an object library shared by every test that lists them.
function(kdv_test_sources out)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(own "")
  set(shared "")
  foreach(src ${A_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(fname ${abs} NAME)
    if(fname MATCHES "^tst_" OR NOT abs MATCHES "\\.cpp$")
      list(APPEND own ${src})
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
    string(MAKE_C_IDENTIFIER "kdv_fixture_${rel}" lib)
    if(NOT TARGET ${lib})
      add_library(${lib} OBJECT ${abs})
      target_link_libraries(${lib} PUBLIC ${A_LIBS} Qt6::Test)
      target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
      kdv_warnings(${lib})
      kdv_use_pch(${lib} ${KDV_PCH_TESTS})
    endif()
    list(APPEND shared ${lib})
  endforeach()
  set(${out}_OWN ${own} PARENT_SCOPE)
  set(${out}_SHARED ${shared} PARENT_SCOPE)
endfunction()

# kdv_test(name SOURCES ... LIBS ... LABELS ... [DISPLAY]): a Qt Test executable run by ctest
# offscreen; with DISPLAY, on a virtual X display of its own (for what only a real window system
# does to windows).
function(kdv_test name)
  cmake_parse_arguments(A "DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  kdv_test_sources(src SOURCES ${A_SOURCES} LIBS ${A_LIBS})
  add_executable(${name} ${src_OWN})
  target_link_libraries(${name} PRIVATE ${src_SHARED} ${A_LIBS} Qt6::Test Qt6::Widgets)
  kdv_warnings(${name})
  kdv_use_pch(${name} ${KDV_PCH_TESTS})
  # Tests include their own moc output, so the generated moc unit is empty: loading the
  # precompiled header for it would cost more than compiling it bare.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  if(A_DISPLAY)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(platform offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};KDV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    LABELS "${A_LABELS}"
    TIMEOUT 600)
endfunction()

# kdv_bench(name SOURCES ... LIBS ...): a Google Benchmark program, not run by ctest and not
# built by default: `./kdv build kdv_benches` builds them all.
function(kdv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  if(NOT TARGET kdv_benches)
    add_custom_target(kdv_benches)
  endif()
  add_dependencies(kdv_benches ${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark Qt6::Widgets)
  kdv_warnings(${name})
  kdv_use_pch(${name} ${KDV_PCH_WIDGETS})
endfunction()

set(KDV_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QDateTime> <QtCore/QObject> <memory> <vector> <string> <stdexcept> <functional>)
set(KDV_PCH_WIDGETS ${KDV_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QMainWindow> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLineEdit>)
# The tests' header also holds the whole of Qt Test, Widgets and Sql and the project headers most
# tests include: each test unit then parses little more than its own code.
set(KDV_PCH_TESTS ${KDV_PCH_WIDGETS} <QtTest> <QtWidgets> <QtSql>
    [["platform/base/Clock.h"]] [["platform/db/Connection.h"]] [["platform/data/DataSet.h"]]
    [["platform/forms/Forms.h"]] [["platform/forms/WindowRegistry.h"]]
    [["platform/controls/DBGrid.h"]] [["platform/controls/DBEdit.h"]]
    [["platform/controls/DBLookupComboBox.h"]] [["core/lib/Parametros.h"]]
    [["core/lib/UDireitosAcesso.h"]] [["tests/support/ScriptedDialogs.h"]]
    [["tests/support/ScriptedProcedure.h"]] [["tests/support/ScriptedFiles.h"]]
    [["tests/support/FreshDatabase.h"]] [["tests/support/TempInstallation.h"]]
    [["tests/support/Foto.h"]])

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
    if(NOT TARGET kdv_fuzz_replay)
      add_library(kdv_fuzz_replay OBJECT ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplay.cpp)
      target_link_libraries(kdv_fuzz_replay PRIVATE Qt6::Core)
      kdv_warnings(kdv_fuzz_replay)
    endif()
    add_executable(fuzz_${name} ${A_SOURCES} $<TARGET_OBJECTS:kdv_fuzz_replay>)
    add_test(NAME fuzz_replay_${name} COMMAND fuzz_${name} ${corpus} ${found})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  kdv_warnings(fuzz_${name})
endfunction()
