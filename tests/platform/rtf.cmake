# The rich-text codec: reading, writing and the round trip of the formatted texts, and the text
# editor bound to a field that keeps an unedited text as stored.
kdv_test(test_platform_rtf SOURCES tst_rtf.cpp LIBS kdv_platform_text Qt6::Test LABELS platform)
target_compile_definitions(test_platform_rtf PRIVATE KDV_RTF_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rtf")
