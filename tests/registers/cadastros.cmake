# The registers' tables, the customer's contract statement, the contracted-service check and
# the demo rows.
kdv_test(test_registers_cadastros SOURCES tst_cadastros.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
