#pragma once
// The checks some command and macro windows make while they are filled; each shows its own
// message and answers false when the window must not be shown.

namespace kdv::data {
class DataSet;
}

namespace kdv::tech {

class TechnologyWindow;
class TfrmMonitEnviaCmdPadrao;

// The messages of a vehicle check, in the order the checks are made.
// A check whose message is nullptr is not made (the level's: it fails without a message).
struct ChecagemVeiculo {
    const char* titulo;
    const char* semCadastro;
    const char* outraEmpresa;
    const char* semConta;  // a null account; nullptr: the account is not required
    const char* rastreadorDivergente;
    bool exigeNivel = false;         // an empty nrNivelSeg fails
    const char* semNivel = nullptr;  // its message; nullptr: it fails without one
    // Captions of single messages that differ from titulo.
    const char* tituloOutraEmpresa = nullptr;
    const char* tituloRastreador = nullptr;
    const char* tituloSemNivel = nullptr;
    const char* tituloSemCadastro = nullptr;
    const char* tituloSemConta = nullptr;
    bool semCadastroInformacao = false;  // the missing vehicle as information, not as a warning
};

// Autotrac's vehicle check, as its command and macro windows make it under their caption.
constexpr ChecagemVeiculo ChecagemAutotrac(const char* titulo) {
    return {
        .titulo = titulo,
        .semCadastro = "Veículo não esta cadastrado",
        .outraEmpresa = "Empresa de Rastreamento diferente da Autotrac",
        .semConta = "Conta não esta presente no cadastro de veículo",
        .rastreadorDivergente = "Rastreador esta divergente do cadastro de veículo",
    };
}

// The vehicle of the window's plate (its whole row, left in veiculo) must be registered with the
// company, hold the window's tracker and, as the check asks, an account and a level.
bool VerificaVeiculo(TechnologyWindow& janela, data::DataSet& veiculo, int cdEmpRastrea,
                     const ChecagemVeiculo& checagem);

// The vehicle with the window's tracker at the company (and its plate, when asked) must have its
// account at the tracking company.
bool VerificaContaRastreamento(TechnologyWindow& janela, data::DataSet& q, int cdEmpRastrea,
                               bool pelaPlaca);

// A command window's vehicle check on the row it reads into veiculo: the vehicle's code becomes
// the window's, and with levaNivel its level the window's NivelOBC.
bool VerificaVeiculoJanela(TfrmMonitEnviaCmdPadrao& janela, data::DataSet& veiculo,
                           const ChecagemVeiculo& checagem, bool levaNivel);

// Autotrac's command window: the vehicle check with its level, which becomes the window's
// NivelOBC.
bool VerificaVeiculoAutotrac(TfrmMonitEnviaCmdPadrao& janela);

// Omnilink's command window: the account of the vehicle with the tracker and plate.
bool VerificaContaOmnilink(TfrmMonitEnviaCmdPadrao& janela);

}  // namespace kdv::tech
