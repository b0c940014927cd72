# The registers' child lists: the seven lists through their panels, the save's order, Cancel and
# a failing list, and the rules of single lists.
kdv_test(test_registers_sublistas SOURCES tst_sublistas.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# A register's pending group read again for a record: Modificado and its buttons.
kdv_test(test_registers_pendencias SOURCES tst_pendencias.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
