/*
 * Supplies the message boxes that tests of the customer windows expect, as one fixed table,
 * together with a scripted-box class that carries it. Control starts at the class: constructing an
 * object calls lista(), which fills the table on its first call, and hands the result to the
 * CaixasConhecidas base. Each row joins a text, a flag for whole text or fixed start, and the box
 * properties to expect. The class adds no logic of its own, so a change in what a box should look
 * like is made in the table.
 */
#pragma once
// The boxes of the customer windows as the operators know them: every box shown while a test of
// these windows runs is compared with this list by its text (or the fixed start of a composed
// text), whether or not the test scripted an answer for it, so a changed kind, caption, set of
// buttons or default button fails the test that happens to show the box. A box not in the list
// is only checked where its test states it.

#include <QList>

#include "tests/support/CaixasConhecidas.h"

namespace kdv::test {

namespace caixas_cliente {

using ui::MsgButton;
using ui::MsgIcon;
using namespace kdv::test::caixas;

// The flag in the middle of a row is true when the text is only the start of what the box shows,
// as with "Hora inicial da janela de atendimento para ", which stops where the composed part
// begins. False makes the row stand for the complete text. That matters for "Cliente não
// Localizado", paired with "Contato Cliente": marked true, it would also fit "Cliente não
// Localizado!", which has its own row with "Informação!". Before setting a flag to true, look for
// longer texts in the list that begin the same way.
inline const QList<CaixaConhecida>& lista() {
    // Reads a literal as UTF-8, so the accented letters depend on this source staying in that
    // encoding. Neighbouring literals are joined by the compiler before t receives them, so a text
    // split over source lines is still one text and the blank at the split has to stay: "deve "
    // and "ser preenchido." would otherwise become "deveser preenchido.". Line ends are part of
    // the text as well: the invalid e-mail box has \r\n, while the box about the code that could
    // not be generated has a lone \r.
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    static const QList<CaixaConhecida> l{
        // the customer window, its save and its guard
        {t("Cliente já cadastrado ["), true, legenda("Aviso")},
        {t("O Gerente de Conta Subtituto tem que ser diferente do Gerente de Conta."), false,
         icone(MsgIcon::Warning)},
        {t("O caminho do arquivo do PGR de ser o caminho mapeado (ex: "), true,
         legenda("Informação!")},
        {t("Existem Monitorações Ativas"), false, icone(MsgIcon::Information)},
        // (the register base asks the same when a search leaves a change; closing names it)
        {t("Deseja salvar as MODIFICAÇÕES efetuadas?"),
         false,
         {.buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel}},
        {t("Informe se deseja enviar alerta para veículo somente sem AE!"), false,
         legenda("Atenção!")},
        {t("Campo obrigatório não preenchido (Permite cancelar documentos pendentes)."), false,
         aviso("Atenção")},
        {t("Campo obrigatório não preenchido (Permite cancelar documentos novos)."), false,
         aviso("Atenção")},
        {t("Informe a operação padrão."), false, icone(MsgIcon::Information)},
        {t("Campo obrigatório não preenchido: Controle BIS "), true, aviso("Avisos")},
        {t("Campo obrigatório não preenchido: Controle Viagem "), true, aviso("Avisos")},
        {t("Campo Obrigatório não preenchido: Controle de Carga"), false, aviso("Avisos")},
        {t("Briefing/"), true, legenda("Atenção")},
        {t("Não há operações a consolidar!"), false, legenda("Aviso")},
        {t("Confirma ALTERAÇÃO?"), false, simNao("Confirmação")},
        {t("Confirma INCLUSÃO?"), false, simNao("Confirmação")},
        {t("O campo \"Tempo máximo de permanência permitido\" deve ser preenchido."), false,
         icone(MsgIcon::Warning, "Atenção")},
        {t("O campo \"Tempo máximo de permanência permitido\" não pode ser preenchido com o "
           "valor 0 (zero)."),
         false, legenda("Atenção")},
        {t("O campo \"Desconsiderar temperatura com posicionamento maior que XX minutos\" deve "
           "ser preenchido."),
         false, legenda("Atenção")},
        {t("O e-mail informado não é válido. \r\nPor favor, verifique!"), false,
         legenda("Atenção")},
        {t("Não foi possível gerar o código para gravar o registro. \rPor favor, tente "
           "novamente."),
         false, legenda("Atenção!")},
        {t("Confirma a exclusão deste registro?"), false, simNao("Aviso")},
        {t("Deseja reativar este cliente?"),
         false,
         {.icon = MsgIcon::Question,
          .caption = t("Confirmação"),
          .buttons = MsgButton::Yes | MsgButton::No}},
        {t("Deve ser informado a \"Qtde. excesso de velocidade"), true, icone(MsgIcon::Warning)},
        {t("Dados do cliente modificados, deseja salvar as informações?"), false,
         simNaoCancela("ATENÇÃO")},
        // groups, alert e-mails, controls and parameters
        {t("Deseja realmente aterar as informações de grupos para esse cliente?"), false,
         simNao("Modificar GRUPO do cliente?", MsgButton::No)},
        {t("Informe o alerta!"), false, icone(MsgIcon::Warning)},
        {t("Informe o e-mail!"), false, icone(MsgIcon::Warning)},
        {t("Alerta já relacionado para o cliente."), false, icone(MsgIcon::Information)},
        {t("E-mail inválido ou existe mais de um e-mail definido como remetente."), true,
         aviso("Atenção!")},
        {t("O tempo informado não esta em um formato válido."), true, icone(MsgIcon::Warning)},
        // (the customer window's time edits and the driving profile's grid each name their own
        // caption)
        {t("As horas deve estar entre 00 e 23."), false, icone(MsgIcon::Warning)},
        {t("Os minutos devem estar entre 00 e 59."), false, icone(MsgIcon::Warning)},
        {t("Informe o valor para o campo!"), false, tipo(1)},
        {t("O valor do campo deve ficar entre 0 e 365!"), false, tipo(1)},
        {t("Selecionar ao menos um Tipo de Rastreamento!"), false, tipo(1)},
        {t("Quantidade de dias a acrescentar na data de previsão da chegada ao cliente deve ser "
           "maior que 0 (zero)!"),
         false, tipo(1)},
        {t("Distância para não gerar alerta de movimento indevido deve ser preenchida!"), false,
         tipo(1)},
        {t("Distância para não gerar alerta de movimento indevido deve ser maior que 0 (zero)!"),
         false, tipo(1)},
        {t("O campo 'Bloqueio na emissão da autorização de embarque pela previsão de início' "
           "não pode ser vazio, valor mínimo é 1."),
         false, tipo(1)},
        {t("O campo 'Bloqueio na emissão da autorização de embarque pela previsão de início' "
           "não pode ser zero, valor mínimo é 1."),
         false, tipo(1)},
        {t("Problemas durante a tentativa de atualização das informações do Perfil de "
           "Condução!"),
         false, icone(MsgIcon::Warning, "Atenção")},
        {t("Somente valores numéricos são aceitos! Favor verificar."), false,
         icone(MsgIcon::Information, "Atenção")},
        // sender e-mails, research links, DDR
        {t("O tipo de rementente de e-mail selecionado já está cadastrado. "), true,
         icone(MsgIcon::Warning, "Atenção")},
        {t("Deseja excluir e-mail do remetente?"),
         false,
         {.icon = MsgIcon::Question,
          .caption = t("Confirma"),
          .buttons = MsgButton::Yes | MsgButton::No}},
        {t("Já existe um vínculo para este cliente."), false, icone(MsgIcon::Warning, "Aviso")},
        {t("Não existe DDR para edição!"), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Favor informar o embarcador."), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Favor informar o número da DDR."), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Favor informar a validade"), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Falha durante a tentativa de salvar a DDR do embarcador, por favor tente novamente."),
         false, icone(MsgIcon::Warning, "Atenção")},
        {t("Não existe DDR para exclusão!"), false, icone(MsgIcon::Warning, "Exclusão")},
        {t("Não é possível excluir a DDR pois a mesma"), true, icone(MsgIcon::Warning, "Alerta")},
        {t("Confirma a exclusão da DDR do embarcador?"), false, simNao("Exclusão")},
        {t("Não existem DDRs para exportação!"), false, icone(MsgIcon::Warning, "Exportação")},
        {t("Confirma a exportação das DDRs para o Excel?"), false, simNao("Exportação")},
        {t("DDRs exportadas com sucesso!"), false, icone(MsgIcon::Information, "Exportação")},
        {t("Falha durante a tentativa de salvar a DDR para o embarcador, por favor tente "
           "novamente!"),
         true, tipo(2)},
        {t("Falha ao exportar as DDRs!"), true, tipo(2)},
        // screen nomenclature
        {t("Deseja salvar esta alteração?"), false, simNao("Salvar")},
        {t("Deseja salvar esta nomenclatura?"), false, simNao("Salvar")},
        {t("Deseja excluir esta nomenclatura?"), false, simNao("Excluir")},
        {t("Falha durante a atualização do registro!"), true, tipo(2)},
        {t("Falha durante a exclusão do registro!"), true, tipo(2)},
        {t("Falha durante o carregamento das nomenclaturas!"), true, tipo(2)},
        // document operation translation
        {t("Favor informar o código da operação no cliente."), false,
         icone(MsgIcon::Warning, "Atenção")},
        {t("Favor informar o tipo de operação."), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Operação no cliente já configurada!"), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Não existe configuração 'de\\para' da operação do documento para exclusão!"), false,
         icone(MsgIcon::Warning, "Exclusão")},
        {t("Confirma a exclusão da configuração 'de\\para' da operação do documento?"), false,
         simNao("Exclusão")},
        {t("Não existem configurações 'de\\para' da operação do documento para exportação!"), false,
         icone(MsgIcon::Warning, "Exportação")},
        {t("Confirma a exportação das configurações 'de\\para' da operação do documento para o "
           "Excel?"),
         false, simNao("Exportação")},
        {t("Configurações 'de\\para' da operação do documento exportadas com sucesso!"), false,
         icone(MsgIcon::Information, "Exportação")},
        {t("Falha durante a tentativa de salvar a configuração 'de\\para' da operação do "
           "documento!"),
         true, tipo(2)},
        {t("Falha durante a tentativa de exclusão da configuração 'de\\para' da operação do "
           "documento!"),
         true, tipo(2)},
        {t("Falha ao exportar as configurações 'de\\para' da operação do documento!"), true,
         tipo(2)},
        // dashboards
        {t("Favor informar o Nome ."), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Favor informar a URL do Dashboard."), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Nome de configuração para o Dashboard já cadastrado!"), false,
         icone(MsgIcon::Warning, "Atenção")},
        {t("URL do Dashboard já cadastrado!"), false, icone(MsgIcon::Warning, "Atenção")},
        {t("Falha durante a tentativa de salvar a configuração para o Dashboard!"), true, tipo(2)},
        // invoice integration
        {t("Favor informar a hora "), true, aviso("ATENÇÃO")},
        {t("Hora inicial da janela de atendimento para "), true, aviso("ATENÇÃO")},
        {t("Horário da janela de atendimento para "), true, aviso("ATENÇÃO")},
        // customer search
        {t("O cadastro que você selecionou não está Ativo como Cliente."),
         true,
         {.caption = t("Atenção!"), .buttons = MsgButton::Ok}},
        // customer e-mail addresses and their non-conformity types
        {t("Não é possível inserir um e-mail sem o tipo de email."), false, legenda("Atenção!")},
        {t("Você deve selecionar um Cliente para vincular os emails."), false,
         icone(MsgIcon::Information, "ATENÇÃO")},
        {t("As colunas não foram preenchidas. Deseja continuar assim mesmo?"), false,
         simNao("Atenção!", MsgButton::No)},
        {t("Não há operações a consolidar!!!"), false, legenda("Informação")},
        {t("Confirma ALTERAÇÃO ?"), false, simNao("Confirmação")},
        {t("Confirma exportação dos dados para o Excel?"), false, simNao("Atenção", MsgButton::No)},
        {t("Arquivo de exportação gerado com sucesso."), false, legenda("Informação!")},
        {t("Ocorreu um erro e o arquivo não pode ser gerado."), true, legenda("Informação!")},
        {t("Favor concluir a edição do e-mail para atribuir tipos de não conformidade ao tipo de "
           "e-mail!"),
         false, legenda("Informação!")},
        {t("Favor informar o tipo de e-mail!"), false, legenda("Informação!")},
        {t("Não existe(m) tipo(s) de não conformidade(s) selecionado(s) para "), true,
         legenda("Atenção")},
        {t("Há alterações que ainda não foram gravadas. Deseja descartá-las?"), false,
         simNao("Confirmação", MsgButton::No)},
        {t("Falha durante a atualização das não conformidades por tipo de e-mail!"), true,
         legenda("Erro!")},
        {t("Deseja excluir o item selecionado?"),
         false,
         {.buttons = MsgButton::Yes | MsgButton::No}},
        // histories
        {t("Período inválido, favor verificar!"), false, legenda("Atenção")},
        {t("A quantidade mínima de histórico de alterações para visualização é 50 "
           "(cinquenta)!"),
         false, legenda("Atenção")},
        {t("Data inválida!"), false, legenda("Atenção")},
        {t("Não foi possível carregar o histórico de alterações!"), true, legenda("Atenção")},
        // check-list
        {t("Existem alterações pendentes de atualização. Deseja cancelar?"), false,
         simNao("Atenção")},
        {t("Cliente não Localizado!"), false, legenda("Informação!")},
        {t("Seu usuário não possui provilégios para alteração do checklist."), false,
         icone(MsgIcon::Information, "Atenção")},
        {t("Cliente sem contrato de Check-List Ativo."), false, legenda("Informação")},
        {t("Já existe uma parametrização inativa. Deseja reativá-la?"), false, simNao("Confirmar")},
        {t("Deseja salvar as alterações?"), false, simNao("Atenção")},
        {t("Problemas durante a atualização do registro!"), false,
         icone(MsgIcon::Warning, "Atenção")},
        // risk areas
        {t("Não é possível desvincular a área de risco padrão pois o cliente está configurado "
           "para utilizar as áreas de risco padrão Tarvello!"),
         false, icone(MsgIcon::Warning, "Atenção")},
        {t("Confirma a desvinculação das áreas de risco selecionadas?"), false, simNao("Atenção")},
        {t("Para desvincular as áreas de risco padrão Tarvello desmarque o campo"), true,
         icone(MsgIcon::Information, "Atenção")},
        {t("Somente serão desvinculadas as áreas de risco que não pertencem às áreas de risco "
           "padrão Tarvello. Deseja continuar?"),
         false, simNao("Confirmação")},
        {t("Todas as áreas de risco serão desvinculadas. Deseja continuar?"), false,
         simNao("Confirmação")},
        {t("Todas as áreas de risco padrão Tarvello serão vinculadas ao cliente. Deseja "
           "continuar?"),
         false, simNao("Confirmação")},
        {t("Todas as áreas de risco padrão Tarvello serão desvinculadas do cliente. Deseja "
           "continuar?"),
         false, simNao("Confirmação")},
        {t("Alterações salvas com sucesso."), false, legenda("Informação")},
        {t("Falha durante a tentativa de gravação do registro!"), true, legenda("Erro!")},
        {t("Deseja salvar as modificações efetuadas?"), false, simNaoCancela("Confirmação")},
        // contacts and the customer sub-registers
        {t("Cliente não Localizado"), false, legenda("Contato Cliente")},
        {t("Necessário selecionar um cliente."), false, icone(MsgIcon::Information, "Atenção")},
        {t("Existe Pessoa Física Repetida "), false, legenda("Pessoa Física no Cliente")},
        {t("Existe Pessoa/Empresa Repetida "), false, legenda("Pessoa/Empresa no Cliente")},
        {t("Veículo Repetido - "), true, legenda("Veículo do Cliente")},
        {t("CNPJ Inválido"), false, legenda("Responsável/Cooperado do Cliente")},
        // shippers and transporters
        {t("Deseja marcar todos os embarcadores para"),
         true,
         {.icon = MsgIcon::Question,
          .caption = t("ATENÇÃO"),
          .buttons = MsgButton::Yes | MsgButton::No,
          .defaultButton = MsgButton::No}},
        {t("Este registro foi modificado!\r\nVocê deseja salvar estas alterações?"),
         false,
         {.caption = t("Aviso"), .buttons = MsgButton::Yes | MsgButton::No | MsgButton::Cancel}},
        {t("Confirma exclusão do Pseudônimo selecionado?"),
         false,
         {.icon = MsgIcon::Question,
          .caption = t("Confirmação"),
          .buttons = MsgButton::Yes | MsgButton::No}},
        {t("Transportadora já possui uma transportadora vinculada."), false,
         icone(MsgIcon::Warning, "Atenção")},
        // driving profile
        {t("* Registro já está no grid."), false, tipo(1)},
        {t("Perfil de condução inválido"), false, tipo(1)},
        {t("Tipo de veículo não selecionado."), false, tipo(1)},
        {t("Velocidade não informada."), false, tipo(1)},
        {t("* Selecione o Tipo de Veículo!"), false, tipo(1)},
        {t("* Informe a Velocidade!"), false, tipo(1)},
        {t("O valor da velocidade máxima deve ser maior que o valor de velocidade mínima."), false,
         aviso("Atenção!")},
        {t("Falha ao salvar registro: "), true, aviso("Atenção!")},
        // persons report
        {t("Nao foi selecionado nenhuma pessoa"), false,
         icone(MsgIcon::Warning, "Impressão de Pessoa Física")},
    };
    // Some rows differ by very little, so case, blanks and punctuation must be kept when editing.
    // "Não há operações a consolidar!" goes with "Aviso", but the same words with three
    // exclamation marks go with "Informação". "Deseja salvar as MODIFICAÇÕES efetuadas?" states
    // only its three buttons, while the lower-case wording also gives the caption "Confirmação".
    // "Confirma ALTERAÇÃO?" and "Confirma ALTERAÇÃO ?" have a row each. The returned reference
    // points to the static list, so it outlives the call, and being const it keeps one test from
    // changing what the next one expects.
    return l;
}

}  // namespace caixas_cliente

// Scripted boxes that also hold every box they show to the list above.
class CaixasCliente : public CaixasConhecidas {
public:
    // The list reaches the base during construction, so the expectations are in place before this
    // object can receive a box. Its lifetime has to cover the windows under test: AmbienteCliente
    // creates it before a window is opened and, at the end, destroys the MDI area and processes
    // pending events before it resets the boxes. A box raised while a window closes is therefore
    // still met by this object. Later objects in the same run receive the list already built, so
    // creating one for each test does not repeat that work.
    CaixasCliente() : CaixasConhecidas(caixas_cliente::lista()) {}
};

}  // namespace kdv::test
