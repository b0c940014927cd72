#pragma once
// The macro windows are one window class, TfrmMonitEnviaMacroPadrao, driven by one description
// per window class. A description states everything its window does apart from the standard
// window, whose values are its defaults; a technology's macro-window differences live in its
// row of JanelasMacro() and nowhere else.

#include <QSize>
#include <optional>
#include <span>

#include "tech/lib/EmpresasRastreamento.h"
#include "tech/lib/TextosMacro.h"

namespace kdv::tech {

class TfrmMonitEnviaMacroPadrao;

// A check made before the list is read; false when it failed (after showing its message, or
// silently where that is the rule), and the window is then not shown.
using VerificacaoAberturaMacro = bool (*)(TfrmMonitEnviaMacroPadrao& janela);

// Reads the window's macro list into QueryMacro; nullptr is the standard list (the company's
// macros of kind 'E', by number).
using FonteMacros = void (*)(TfrmMonitEnviaMacroPadrao& janela);

// What the window does when its list is empty.
enum class ListaVazia {
    AbreVazia,        // opens with an empty picker
    NaoMostra,        // is not shown, without a message
    Aviso,            // "Não há macros disponíveis. Por favor, verifique!", then opens empty
    DesabilitaEnvio,  // opens with the send button disabled and the notice lbAviso
};

enum class MomentoLembrete {
    AposLista,     // once a non-empty list was read and the first macro chosen
    AntesDaLista,  // before the list, whatever it holds
    Sempre,        // after the list, whatever it holds
};

// What the picker shows and is keyed by.
enum class SeletorMacro {
    Numero,     // nrMacro
    Descricao,  // dsMacroCli, keyed by cdMacroCli
};

// How the row reaches the queue.
enum class EscritorMacro {
    EnviaMacroVeic,  // the macro writer, for the tracker's active monitoring
    LinhaPropria,    // the window's own row, for its monitoring and vehicle
};

struct DescricaoJanelaMacro {
    const char* classe = "TfrmMonitEnviaMacroPadrao";
    std::optional<Tecnologia> tecnologia{};  // none: the generic window, its code from the opener
    const char* titulo = "Envia Macros";
    const char* cabecalho = "Envia Macro para o Veículo";
    QSize tamanho{645, 403};

    // --- filling the window
    VerificacaoAberturaMacro abertura = nullptr;
    FonteMacros fonte = nullptr;
    ListaVazia vazia = ListaVazia::AbreVazia;
    MomentoLembrete lembrete = MomentoLembrete::AposLista;
    SeletorMacro seletor = SeletorMacro::Numero;
    int larguraListaAberta = 0;  // pixels of the picker's drop-down; 0: the picker's width
    TipoFormulario formulario = TipoFormulario::Nenhum;  // a form in place of the mask's lines
    bool descricaoSemMascara = false;  // the list box shows dsMacroCli when the mask is empty
    bool refazAoFecharLista = false;   // closing the picker's drop-down rebuilds the form

    // --- the send
    int minutosRepeticao = 0;       // the same macro refused within that many minutes; 0: never
    RegrasTextoMacro textos{};      // for the windows without a form
    bool semCodigoExterno = false;  // the row carries the explicit "no external code"
    EscritorMacro escritor = EscritorMacro::EnviaMacroVeic;
    bool horaComandoLida = false;     // own row: dtComando read from the server before the insert
    bool mostraErroInsercao = false;  // own row: the insert's error box instead of our warning

    // --- closing
    void (*aoFechar)() = nullptr;
};

// The macro windows, the standard one first.
std::span<const DescricaoJanelaMacro> JanelasMacro();

// Registers every macro window under its class name.
void registraJanelasMacro();

}  // namespace kdv::tech
