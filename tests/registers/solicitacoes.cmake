# Research requests and the per-customer research list of the page both registers place.
kdv_test(test_registers_solicitacoes SOURCES tst_solicitacoes.cpp
  LIBS kdv_registers kdv_db kdv_test_support LABELS registers)
