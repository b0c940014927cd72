# Subsystem 2: the queue writers, the send decisions and the tracker-number check on the embedded
# engine; the reminder memo offscreen.
kdv_test(test_tech_fila SOURCES tst_fila.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_decisoes SOURCES tst_decisoes.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_situacoes_comando SOURCES tst_situacoes_comando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_lembrete SOURCES tst_lembrete.cpp LIBS kdv_tech_forms LABELS tech)
kdv_test(test_tech_janela_comando SOURCES tst_janelacomando.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_janela_comando_respostas SOURCES tst_janelacomando_respostas.cpp
         BancadaComando.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_checagens_pares SOURCES tst_checagens_pares.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_janela_comando_teclas SOURCES tst_janelacomando_teclas.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
# The mail queue, the SMTP sender and the commands by e-mail against a real SMTP server on the
# loopback.
kdv_test(test_tech_email SOURCES tst_email.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech mail)
# Trip pendencies and the supervisor hand-over.
kdv_test(test_tech_supervisor SOURCES tst_supervisor.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
# The non-conformity notice, its body against golden files.
kdv_test(test_tech_nconf SOURCES tst_nconf.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
target_compile_definitions(test_tech_nconf PRIVATE
  KDV_TECH_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/golden")
# The macro masks and the macro windows through their buttons.
kdv_test(test_tech_mascara_macro SOURCES tst_mascaramacro.cpp LIBS kdv_tech_lib LABELS tech)
kdv_test(test_tech_janela_macro SOURCES tst_janelamacro.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
# The technology objects: the position-interval change and its dispatch, and the extra position
# request (TRM's through a real SMTP server on the loopback).
kdv_test(test_tech_intervalo SOURCES tst_intervalo.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech)
kdv_test(test_tech_posicao SOURCES tst_posicao.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_lib kdv_db kdv_test_support LABELS tech mail)
# The command windows reached by e-mail, against a real SMTP server on the loopback.
kdv_test(test_tech_janela_email SOURCES tst_janelaemail.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech mail)
kdv_test(test_tech_janela_email_respostas SOURCES tst_janelaemail_respostas.cpp
         BancadaComando.cpp ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech mail)
# The command windows over the providers' XML web services, against a real HTTP server on the
# loopback.
kdv_test(test_tech_janela_servico SOURCES tst_janelaservico.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech http)
# The command windows with parameter fields and opening rules of their own; Celtec's provider
# database is a second embedded database file.
kdv_test(test_tech_janela_parametros SOURCES tst_janelaparametros.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
# The technology window dispatcher's table, through recording windows.
kdv_test(test_tech_despachante SOURCES tst_despachante.cpp
         LIBS kdv_tech_forms kdv_test_support LABELS tech)
# The free-text message windows through their keys and buttons.
kdv_test(test_tech_janela_mensagem SOURCES tst_janelamensagem.cpp BancadaComando.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
# The chooser windows through their buttons, every sender stood in by a recording window.
kdv_test(test_tech_janela_escolha SOURCES tst_janelaescolha.cpp
         ${CMAKE_SOURCE_DIR}/tests/core/AuditDatabase.cpp
         LIBS kdv_tech_forms kdv_db kdv_test_support LABELS tech)
