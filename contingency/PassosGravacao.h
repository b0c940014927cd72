#pragma once
// The writes of a rule's save as one ordered list of steps. The window writes the rule row, the
// tracking notice, a removed running window and the customer-window fallback itself; the rule's
// lists (places, routes, speed limits, escort, convoy, products, transporters, shippers,
// additional security) register their steps at their place in the order. Every step of a save
// runs in one transaction on "db": the first that fails rolls all of them back.

#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <vector>

class TfrmCadContingencia;

namespace kdv::db {
class Connection;
}

namespace kdv::contingency {

// Places in the save, in the order the writes run.
namespace OrdemGravacao {
constexpr int Linha = 100;          // the rule row and its audit row
constexpr int Aviso = 200;          // the tracking notice e-mail
constexpr int TextosAlertas = 300;  // the alerts not generated inside or outside risk areas

// The companies accepted as satellite and as GPRS tracker.
constexpr int TextosTecnologia = 310;
constexpr int Destinos = 400;
constexpr int Origens = 500;
constexpr int Rotas = 600;
constexpr int Velocidades = 700;
constexpr int Escolta = 800;
constexpr int Comboio = 900;
constexpr int ProdutosIncluidos = 1000;  // new product links
// From here to SegurancaAdicional: a failure shows the rule-inclusion error text.
constexpr int ProdutosRemovidos = 1100;
constexpr int TranspVinculadas = 1200;
constexpr int TranspDesvinculadas = 1300;
constexpr int Embarcadores = 1400;
constexpr int SegurancaAdicional = 1500;
constexpr int RemocaoIntervalo = 1600;  // commands deleted and monitoring notes
constexpr int JanelaCliente = 1700;     // the customer's running window fallback
}  // namespace OrdemGravacao

struct PassoGravacao {
    int ordem;
    QString nome;
    // Whether the step has anything to write in this save (its pending flag); none: always.
    std::function<bool(const TfrmCadContingencia&)> pendente;
    // The writes, on the save's connection; a failure throws.
    std::function<void(TfrmCadContingencia&, db::Connection&)> grava;
    // After the commit: flags cleared, the list's cached changes settled.
    std::function<void(TfrmCadContingencia&)> confirmado;
    // Before the save writes anything: false refuses the save (the step showed why).
    std::function<bool(TfrmCadContingencia&)> verifica;
    // Shows this step's failure, after the rollback, in place of the save's own message.
    std::function<void(TfrmCadContingencia&, const std::exception&)> falha = {};
};

// Registers a step; the saves started afterwards run it.
void registraPassoGravacao(PassoGravacao passo);
// Removes the registered steps of that name (tests).
void removePassoGravacao(const QString& nome);
const std::vector<PassoGravacao>& passosRegistrados();

// Whether a failing step at that place shows the rule-inclusion error text rather than the
// database error.
bool passoDaInclusao(int ordem);

// The session's operator for the steps' operator columns, which hold whole numbers: a code of
// plain digits as that number (what the column stores from its text too), anything else as the
// session keeps it.
QVariant operadorDaGravacao();

}  // namespace kdv::contingency
