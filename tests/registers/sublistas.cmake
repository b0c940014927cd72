# The registers' child lists: the seven lists through their panels, the save's order, Cancel and
# a failing list, and the rules of single lists.
kdv_test(test_registers_sublistas SOURCES tst_sublistas.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
