# The rich-text reader of the formatted texts the database keeps.
kdv_fuzz_target(rtf SOURCES fuzz_rtf.cpp LIBS kdv_platform_text)
