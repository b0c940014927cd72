# The registers' tables, the customer's contract statement, the contracted-service check and
# the demo rows.
kdv_test(test_registers_cadastros SOURCES tst_cadastros.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The person register on the demo installation: the CPF exit, saving and its failures.
kdv_test(test_registers_cadpfis SOURCES tst_cadpfis.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The person register's questions with each answer, its save checks broken in neighbouring
# pairs, and each code of a customer link.
kdv_test(test_registers_cadpfis_respostas SOURCES tst_cadpfis_respostas.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The person register's fields: filters, paste checks, date checks and the photo.
kdv_test(test_registers_cadpfis_campos SOURCES tst_cadpfis_campos.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The validated names the person register writes.
kdv_test(test_registers_cadpfis_nomes SOURCES tst_cadpfis_nomes.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The person register as the main window and the trip windows open it.
kdv_test(test_registers_cadpfis_abertura SOURCES tst_cadpfis_abertura.cpp PessoaFixture.cpp
  LIBS kdv_app kdv_registers kdv_db kdv_test_support LABELS registers)
# The vehicle register on the demo installation: loading by plate, tracker checks, the Save
# button's checks, the owner and the alienator, the save in one transaction.
kdv_test(test_registers_cadveic SOURCES tst_cadveic.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The vehicle register's questions with each answer, its save and tracker checks broken in
# neighbouring pairs, and each code of a customer link.
kdv_test(test_registers_cadveic_respostas SOURCES tst_cadveic_respostas.cpp PessoaFixture.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
# The vehicle register as the main window opens it.
kdv_test(test_registers_cadveic_abertura SOURCES tst_cadveic_abertura.cpp PessoaFixture.cpp
  LIBS kdv_app kdv_registers kdv_db kdv_test_support LABELS registers)
