#pragma once
// The customer's sub-register windows on the customer sub-register window: persons, cooperated
// persons, vehicles, fleet managers, contacts, the e-mails per non-conformity type and the three
// alert rules. Each is made by its class name (registraSubCadastros).

#include <QAction>

#include "customers/SubCadCliente.h"

class TfrmCadPFCli : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadPFCli(QWidget* owner = nullptr);
    Q_INVOKABLE void Inicializa() override;
    void pbImprimeClick();

    // A second customer box over the same list, lying over cmbCli: it chooses the customer only
    // when it is left with a choice.
    kdv::controls::DBLookupComboBox* cbbCliente;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfrmCadCooperCli : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadCooperCli(QWidget* owner = nullptr);
};

class TfrmCadVeicCli : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadVeicCli(QWidget* owner = nullptr);
    void pbSalvaClick() override;

protected:
    void antesDoPostProprio() override;
    void abreListas() override;
    void clienteEscolhidoProprio() override;

private:
    bool tipoOperacaoInformado();
};

class TfrmCadGerFrota : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadGerFrota(QWidget* owner = nullptr);

protected:
    void abreListas() override;
};

class TfrmCadContato : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadContato(QWidget* owner = nullptr);

protected:
    bool podeAdicionar() override;
};

// The addresses of each non-conformity type: every posted row is written at once.
class TfrmCadTpNConfCli : public TfrmCadSubCliente {
    Q_OBJECT
public:
    explicit TfrmCadTpNConfCli(QWidget* owner = nullptr);
    void pbSalvaClick() override;

protected:
    void antesDoPostProprio() override;
    void abreListas() override;

private:
    void gravaLinha();
    bool descarta_ = false;
};

// The three alert rules: rows pending until "Salvar", keys from the database, stamps of the
// operator who included and who changed, server time.
class TfrmCadRegraAlertaCli : public TfrmCadSubCliente {
    Q_OBJECT
public:
    TfrmCadRegraAlertaCli(QWidget* owner, kdv::customers::DescricaoSubCliente descricao,
                          const char* acaoIncluir, const QString& dicaIncluir,
                          const char* acaoExcluir, const QString& dicaExcluir);
    QAction* actIncluir;
    QAction* actExcluir;
    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;

protected:
    // The customer's alerts of the cancelling-NC and justification windows (:CDCLI).
    void abreAlertasCliente();
    void clienteEscolhidoProprio() override;
};

class TfrmCadCliNConfAlerta : public TfrmCadRegraAlertaCli {
    Q_OBJECT
public:
    explicit TfrmCadCliNConfAlerta(QWidget* owner = nullptr);

protected:
    void abreListas() override;
};

class TfrmCadCliNConfAnulaAlerta : public TfrmCadRegraAlertaCli {
    Q_OBJECT
public:
    explicit TfrmCadCliNConfAnulaAlerta(QWidget* owner = nullptr);

protected:
    void antesDoPostProprio() override;
    void abreListas() override;
};

class TfrmCadCliNConfAlertaJust : public TfrmCadRegraAlertaCli {
    Q_OBJECT
public:
    explicit TfrmCadCliNConfAlertaJust(QWidget* owner = nullptr);

protected:
    void antesDoPostProprio() override;
    void depoisDosCarimbos() override;
    void abreListas() override;
};

namespace kdv::customers {
// The customer's alerts (CliGeraNConfAlerta of :CDCLI) as the choice list "Alertas".
forms::ListaEscolha listaAlertasCliente();
// What the three alert-rule windows' descriptions start from.
DescricaoSubCliente descricaoRegraAlerta();
}  // namespace kdv::customers
