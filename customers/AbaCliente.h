#pragma once
// The tabs of the customer window as parts behind one small interface. Each part registers once
// with its place in the window's order; the window makes one of each at creation and calls them,
// in that order, at the moments below, so a tab added later plugs in without touching the window.

#include <functional>
#include <memory>
#include <vector>

class TfrmCadCliente;

namespace kdv::db {
class Connection;
}

namespace kdv::customers {

// Where the save asks the tabs, before anything is written; false stops the save (the tab has
// shown why).
enum class PassoSalvar {
    EmailsAlerta,      // "Salvar": the alert e-mail list being edited is posted and applied
    VerificaUra,       // "Salvar": the URA settings' change and its reason; the pending log is set
    ValidaNotaFiscal,  // the customer's data checks: the invoice-integration settings
};

// The writes the tabs add to the save, in the order it runs them, all inside the save's one
// transaction on the given connection. A failure throws (kdv::data::Abort when the tab has shown
// its own message): everything the save wrote is rolled back.
enum class PassoGravacao {
    DepoisPostCliente,  // right after the customer's row is posted (the dashboard editor)
    VinculosPesquisa,   // research links between customers
    Remetentes,         // sender e-mails, when their list is loaded and not empty
    NotaFiscal,         // the invoice-integration row, when it is being edited or inserted
    LogUra,             // the pending URA change-log row
};

class AbaCliente {
public:
    virtual ~AbaCliente() = default;
    // Builds the tab's own controls (the plain ones of the column table exist already).
    virtual void monta(TfrmCadCliente&) {}
    // The customer's rows were read (cdCli -1: none).
    virtual void clienteCarregado(TfrmCadCliente&, int /*cdCli*/) {}
    // A new customer was started.
    virtual void novoCliente(TfrmCadCliente&) {}
    // The operator's rights were applied to the window (the window's Direitos hold them).
    virtual void direitosAplicados(TfrmCadCliente&) {}
    // A search or a new customer closes the tab's lists.
    virtual void fechaListas(TfrmCadCliente&) {}
    // Checks before the save; false stops it.
    virtual bool validaAntesSalvar(TfrmCadCliente&) { return true; }
    // Around the post of the customer's row.
    virtual void antesPost(TfrmCadCliente&) {}
    virtual void depoisPost(TfrmCadCliente&) {}
    // The save's slots (see PassoSalvar and PassoGravacao).
    virtual bool salvar(PassoSalvar, TfrmCadCliente&) { return true; }
    virtual void grava(PassoGravacao, TfrmCadCliente&, db::Connection&) {}
    // The save's transaction committed: the tab settles its cached changes and markers.
    virtual void gravado(TfrmCadCliente&) {}
    // It was rolled back: what the tab holds stays pending for the next save.
    virtual void naoGravado(TfrmCadCliente&) {}
    // Something of the tab waits to be saved when the window closes.
    virtual bool pendenteAoFechar(const TfrmCadCliente&) const { return false; }
};

struct RegistroAba {
    int ordem;  // the place among the tabs' steps, smaller first
    std::function<std::unique_ptr<AbaCliente>()> fabrica;
};

// Registers a part once (a second registration of the same order replaces the first).
void registraAba(RegistroAba registro);
// The registered parts, in their order.
std::vector<RegistroAba> abasRegistradas();

}  // namespace kdv::customers
