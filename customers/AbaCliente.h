#pragma once
// The tabs of the customer window as parts behind one small interface. Each part registers once
// with its place in the window's order; the window makes one of each at creation and calls them,
// in that order, at the moments below, so a tab added later plugs in without touching the window.

#include <functional>
#include <memory>
#include <vector>

class TfrmCadCliente;

namespace kdv::customers {

class AbaCliente {
public:
    virtual ~AbaCliente() = default;
    // Builds the tab's own controls (the plain ones of the column table exist already).
    virtual void monta(TfrmCadCliente&) {}
    // The customer's rows were read (cdCli -1: none).
    virtual void clienteCarregado(TfrmCadCliente&, int /*cdCli*/) {}
    // A new customer was started.
    virtual void novoCliente(TfrmCadCliente&) {}
    // A search or a new customer closes the tab's lists.
    virtual void fechaListas(TfrmCadCliente&) {}
    // Checks before the save; false stops it.
    virtual bool validaAntesSalvar(TfrmCadCliente&) { return true; }
    // Around the post of the customer's row.
    virtual void antesPost(TfrmCadCliente&) {}
    virtual void depoisPost(TfrmCadCliente&) {}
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
