# Register attachments: the files on a temporary share, and the page both registers place.
kdv_test(test_registers_anexos SOURCES tst_anexos.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
