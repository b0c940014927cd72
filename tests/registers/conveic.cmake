# The vehicle consultation opened as the trip route viewer opens it, on the demo installation:
# tracker checks, search, accessory notes, the tracker page's rules and the saves.
kdv_test(test_registers_conveic SOURCES tst_conveic.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
