kdv_bench(bench_app_startup SOURCES startup_bench.cpp LIBS Qt6::Core)
target_compile_definitions(bench_app_startup PRIVATE KDV_KORVID="$<TARGET_FILE:Korvid>")
add_dependencies(bench_app_startup Korvid)
target_include_directories(bench_app_startup PRIVATE ${CMAKE_SOURCE_DIR})
