kdv_test(test_app_dde SOURCES tst_dde.cpp LIBS kdv_app_dde Qt6::Network LABELS app)
target_compile_definitions(test_app_dde PRIVATE KDV_DDE_CLIENT="$<TARGET_FILE:korvid-dde>")
add_dependencies(test_app_dde korvid-dde)
