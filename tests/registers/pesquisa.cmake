# The search dialog by plate, tracker number or CPF.
kdv_test(test_registers_pesquisa SOURCES tst_pesqcpfplaca.cpp
  LIBS kdv_registers kdv_test_support LABELS registers)
