kdv_bench(bench_app_startup SOURCES startup_bench.cpp LIBS Qt6::Core)
target_compile_definitions(bench_app_startup PRIVATE KDV_KORVID="$<TARGET_FILE:Korvid>"
                           KDV_CLIENTE_ABERTO="$<TARGET_FILE:cliente_aberto>")
add_dependencies(bench_app_startup Korvid cliente_aberto)
target_include_directories(bench_app_startup PRIVATE ${CMAKE_SOURCE_DIR})

# The client with the windows of a working day open, for the start benchmark's memory figure.
add_executable(cliente_aberto EXCLUDE_FROM_ALL cliente_aberto.cpp)
target_link_libraries(cliente_aberto PRIVATE kdv_app kdv_app_runtime)
kdv_warnings(cliente_aberto)
