#pragma once
// The contracts window's export to the ERP: the focused contract or every contract listed, and
// the two database runs that export all contracts and update the ERP's customers.

#include <QObject>

class QAction;
class QPushButton;
class QToolButton;
class TfrmCadContratoNew;

namespace kdv::contracts {

class ExportacaoContratos : public QObject {
    Q_OBJECT
public:
    explicit ExportacaoContratos(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    QToolButton* btnExportarContrato;  // "Exportar Contrato(s)", with the bulk entry in its menu
    QAction* ExpTodosOsContratos;
    QPushButton* btnExportarContratos;  // "Exportar contratos": the database's bulk export
    QPushButton* btAtualizarClientes;

    // Exports one contract of the customer; in bulk mode no success message. False when a
    // statement failed (its message shown).
    bool ExportaContratoERP(int cdCliente, int cdContrato, bool emLote);

    void btnExportarClienteClick();
    void ExpTodosOsContratosClick();
    void btExportarClick();
    void btAtualizarClientesClick();

private:
    void executaProcedimento(const char* nome, const QString& fim);
};

}  // namespace kdv::contracts
