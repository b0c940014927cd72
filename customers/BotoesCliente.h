#pragma once
// The customer window's panel of sub-register buttons (pnlBotoes): one table row per button with
// its right, the window class it creates, the fields it hands over and the method it calls. A
// button exists once its window class is registered.

#include <QString>
#include <span>

#include "customers/DireitosCliente.h"

class TfrmCadCliente;

namespace kdv::customers {

// What an opener hands over, from the current customer and the customer window.
enum CampoBotao : unsigned {
    CdClienteCodigo = 1u << 0,    // CdCliente, the customer's code
    CdClienteTexto = 1u << 1,     // CdCliente, the code as text
    CodModuloJanela = 1u << 2,    // CodModulo
    CodOperadorJanela = 1u << 3,  // CodOperador, the customer window's operator
    CnpjNome = 1u << 4,           // CnpjCliente and NomeCliente
    NomeCliente = 1u << 5,        // NomeCliente alone
    Corretora = 1u << 6,          // CdCorretora and Modo "C" when the customer has a broker
    Seguradora = 1u << 7,         // CdSeguradora and Modo "C" when the customer has an insurer
    CdClienteInicial = 1u << 8,   // CdClienteInicial, the customer's code
};

struct BotaoSubCadastro {
    const char* nome;     // the button's object name
    const char* legenda;  // its caption
    DireitoCliente direito;
    const char* classe;  // the window class created
    unsigned campos;     // CampoBotao flags
    const char* metodo;  // called after the fields are set (nullptr: none)
    bool modal;          // shown modally, then freed
};

std::span<const BotaoSubCadastro> tabelaBotoesCliente();

// Registers the panel as a part of the customer window.
void registraBotoesCliente();

// Creates the row's window for the customer window's current customer; guarda runs the customer
// window's ConfirmaSalvarAlteracoes first.
void abreSubCadastro(TfrmCadCliente& janela, const BotaoSubCadastro& botao, bool guarda);

}  // namespace kdv::customers
