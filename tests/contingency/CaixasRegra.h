/*
 * Builds one read-only table that pairs the text of a message box with the look expected of it:
 * icon, caption, buttons and, in some rows, the default button. preparaAmbiente hands the table to
 * the CaixasConhecidas object it stores in caixas_, before abre creates a rule window, so the list
 * is in place by the time a window can show a box. At the end, confereCaixas asks that same object
 * for unexpected and still pending boxes. The table is filled on the first call and constant
 * afterwards, so tests in one program share it without passing state to each other.
 */
#pragma once
// The boxes of the rule window and of the windows it brings up, as the operators know them:
// every box a rule test shows is compared with this list by its text (or the fixed start of a
// composed text), scripted or not, so a changed kind, caption, set of buttons or default button
// fails whichever test happens to show the box. Texts that two windows show in different forms
// are left out and checked where their tests state them.

#include <QList>

#include "tests/support/CaixasConhecidas.h"

namespace kdv::test::caixas_regra {

using namespace kdv::test::caixas;

// Being inline, the function has one definition across all the test programs' source files that
// include this header, and so has the static list inside it. To cover a new box, add a row under
// the window that shows it. The inclusion and alteration questions are also spelled out as
// kInclusao and kAlteracao in AmbienteRegra.h, so a change of wording has to be made in both
// places.
inline const QList<CaixaConhecida>& lista() {
    // Decodes the literals as UTF-8, so this source must be saved and compiled as UTF-8 or the
    // accented texts will not compare equal. For example, "Confirmação" is 13 bytes but becomes 11
    // characters, because ç and ã take two bytes each.
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // The expected form shared by seven rows, from the deletion of a rule to the four product
    // questions; editing it changes what all seven demand. Questions written out in braces further
    // down set no default button and leave that member at its own default, so replacing them with
    // this one would change what they expect. The designated initialisers must keep the order in
    // which ExpectedBox declares its members.
    const ExpectedBox pergunta{.icon = ui::MsgIcon::Question,
                               .caption = t("Confirmação"),
                               .buttons = ui::MsgButton::Yes | ui::MsgButton::No,
                               .defaultButton = ui::MsgButton::No};
    // A row is the text, a flag and the expected box. With false the text is the whole message,
    // line breaks included; with true it is just the fixed start, for messages that go on with
    // details known at run time. So "Erro: " with true stands for that start plus whatever
    // follows, and its trailing space is part of the match. Rows copy pergunta when the list is
    // first built, so they don't depend on the local variable afterwards.
    static const QList<CaixaConhecida> l{
        // the rule window
        {t("A regra não possui um código identificador.\r\nVerifique!"), false,
         icone(ui::MsgIcon::Information)},
        {t("Favor informar o tipo de operação."), false, icone(ui::MsgIcon::Warning)},
        {t("Há alterações pendentes, porem, você não tem permissão para gravá-las. Solicite ao "
           "responsável do seu setor para verificar suas permissões. Deseja mesmo fechar a "
           "tela?"),
         false, simNao("Atenção!", ui::MsgButton::No)},
        // the save's checks, its question and its failure
        {t("Favor informar o nome da regra."), false, tipo(1)},
        {t("Favor informar o valor inicial."), false, tipo(1)},
        {t("? obrigatório informar o tipo de rastreamento."), false, tipo(1)},
        {t("Campo Tempo Estipulado deve ser preenchido."), false, aviso("Aviso")},
        {t("Valor inválido campo Tempo Estipulado."), false, aviso("Aviso")},
        {t("Campo quantidade deve ser preenchido."), false, aviso("Aviso")},
        {t("Valor inválido para duração da AE (Valor deve estar entre 1 e 60 dias)!"), false,
         aviso("Aviso")},
        {t("Valor inválido para Tolerância para emissão do alerta de posição em atraso (Valor "
           "estar entre 0 e 15 minutos)!"),
         false, aviso("Aviso")},
        {t("O campo \"Tempo máximo de permanência permitido\" não pode ser preenchido com o "
           "valor 0 (zero)."),
         false, icone(ui::MsgIcon::Warning, "Atenção")},
        {t("Obrigatório informar o tipo de validação da tecnologia embarcada, OnixSat."), false,
         icone(ui::MsgIcon::Warning, "Alerta")},
        {t("N?o h? opera??es a consolidar!!!"), false,
         icone(ui::MsgIcon::Information, "Informa??o")},
        {t("Confirma INCLUSÃO?"), false, simNao("Confirmação")},
        {t("Confirma ALTERAÇÃO?"), false, simNao("Confirmação")},
        {t("Problemas durante a inclusão de regra de contingência.\r\nOperação Cancelada!"), false,
         aviso("Erro")},
        {t("Data de vigência não pode ser superior ? data atual."), false, tipo(1)},
        {t("Confirma exclusão da regra selecionada?"), false, pergunta},
        // the running window and the forbidden commands
        {t("Hora Inv?lida"), false, tipo(0)},
        {t("Hora Inicial e Final para Rodar, est?o incorretas!"), false, tipo(0)},
        {t("A Hora inicial ? maior que a final. Confirma esta informa??o?"), false, pergunta},
        {t("Salve primeiro as Informações."), false, tipo(1)},
        {t("Informe primeiro o Intervalo para Rodar."), false, tipo(1)},
        {t("Este comando ja foi selecionado."), false, aviso("Aviso")},
        // routes, speed limits, shippers, technologies, security measures
        {t("Código do Cliente é inválido."), false, tipo(0)},
        {t("Falha durante a tentativa de adição de rota\r\n"), true, tipo(2)},
        {t("Registro já está no grid."), false, tipo(1)},
        {t("Regra de Contigência inválido"), false, tipo(1)},
        {t("Tipo de veículo não selecionado."), false, tipo(1)},
        {t("Velocidade não informada."), false, tipo(1)},
        {t("Falha durante a atualização dos embarcadores!\r\n"), true, tipo(2)},
        {t("Confirma a exclusão do vínculo da regra "), true, pergunta},
        {t("Erro: "), true, aviso("ERRO")},
        {t("Foram encontradas as seguintes inconsistências para as Medidas de segurança "
           "adicionais:\r"),
         true, aviso("Atenção")},
        {t("A(s) opção(ões) :\r"), true, simNao("Atenção!", ui::MsgButton::No)},
        // the copy dialog
        {t("Havendo um nome para as novas regras, deve ser informado também o PRÓXIMO número "
           "da sequência. Se for uma nova sequência, informar \"01\"."),
         false, aviso("Aviso")},
        {t("Havendo um nome para as novas regras, deve ser informada também a QUANTIDADE de "
           "novas regras que deve ser gerada a partir da regra selecionada."),
         false, aviso("Aviso")},
        {t("Este processo irá duplicar a(s) regra(s) selecionada(s) para o cliente acima. "
           "Confirma a duplicação?"),
         false,
         {.icon = ui::MsgIcon::Question,
          .caption = t("Atenção"),
          .buttons = ui::MsgButton::Yes | ui::MsgButton::No}},
        // the customer's products
        {t("Confirma exclusão do(s) produto(s) selecionado(s) da lista de produtos vinculados "
           "ao cliente?"),
         false, pergunta},
        {t("Confirma exclusão do(s) produto(s) selecionado(s) da lista de produtos não "
           "permitidos do cliente?"),
         false, pergunta},
        {t("Confirma exclusão de todos os produtos vinculados ao cliente?"), false, pergunta},
        {t("Confirma exclusão de todos os produtos não permitidos do cliente?"), false, pergunta},
        {t("Existem novos produtos que foram vinculados e ainda não foram gravados. Deseja "
           "descartá-los?"),
         false, simNao("Confirmação", ui::MsgButton::No)},
        // the rule's risk areas
        {t("Confirma a desvinculação das áreas de risco selecionadas?"),
         false,
         {.icon = ui::MsgIcon::Question,
          .caption = t("Atenção"),
          .buttons = ui::MsgButton::Yes | ui::MsgButton::No}},
        {t("Todas as áreas de risco serão desvinculadas. Deseja continuar?"),
         false,
         {.icon = ui::MsgIcon::Question,
          .caption = t("Confirmação"),
          .buttons = ui::MsgButton::Yes | ui::MsgButton::No}},
        {t("Deseja salvar as modificações efetuadas?"), false, simNaoCancela("Confirmação")},
        {t("Alterações salvas com sucesso."), false, icone(ui::MsgIcon::Information, "Informação")},
        {t("Período inválido, favor verificar!"), false, icone(ui::MsgIcon::Warning, "Atenção")},
        {t("Não foi possível carregar o histórico de alterações!\r\n\r\nExceção: "), true,
         icone(ui::MsgIcon::Warning, "Atenção")},
        // search and place chooser
        {t("Os campos de Valor Inicial e Final devem possuir valores diferentes."), false,
         aviso("Aviso")},
        {t("Pais não foi selecionado"), false, aviso("Aviso")},
        {t("Estado/Provincia não foi selecionado"), false, legenda("Aviso")},
    };
    // The reference stays valid after the return because the list is static and lives until the
    // program ends. Repeated calls, such as one preparaAmbiente per test, get the same object
    // without building the rows again.
    return l;
}

}  // namespace kdv::test::caixas_regra
