#pragma once
// The non-conformity types an e-mail type of a customer sends: available on the left, linked on
// the right. Saving only updates the e-mail window's pending lists; nothing reaches the database
// until that window is saved.

#include <QString>
#include <functional>

#include "core/forms/UCadBaseCDS1.h"
#include "customers/UCadEmailCli.h"

class QLineEdit;
class QTableWidget;

class TfrmCadTipoEmailNConf : public TfrmCadBaseCDS1 {
    Q_OBJECT
public:
    explicit TfrmCadTipoEmailNConf(QWidget* owner = nullptr);

    int CdCliente = 0;
    int CdTipoEmail = 0;
    QString DsTipoEmail;
    QString ListaCdTpNConf;  // the type's linked codes, "," separated
    kdv::customers::ListasTipoEmailNConf* DadosTipoEmailNConf = nullptr;
    bool Alterado = false;
    // Called when the pending lists were changed (the e-mail window counts as modified).
    std::function<void()> aoGravar;

    QLineEdit* dfTipoEmail;
    QTableWidget* grdDisponiveis;
    QTableWidget* grdVinculados;
    QLineEdit* dfFiltroDisponiveis;
    QLineEdit* dfFiltroVinculados;
    QPushButton* btnVincularNConf;
    QPushButton* btnVincularTodosNConf;
    QPushButton* btnDesvincNConf;
    QPushButton* btnDesvincTodasNConf;

    Q_INVOKABLE void Inicializa() override;
    void Move(bool vincular, bool todos);
    void Salva();
    bool FormCloseQuery() override;

    // A filter row's rule: empty removes the filter; any other text is upper-cased and matched
    // as LIKE "%" + text.
    static void Filtra(QTableWidget* grade, const QString& texto);
};
