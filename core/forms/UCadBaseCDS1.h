#pragma once
// Register base on a client data set: navigation, new, save, delete and return buttons, the
// audit columns, and the audit row written once the changes are applied.

#include <QPointer>
#include <QString>

#include "core/forms/RegisterCommon.h"
#include "core/forms/UFrmBase.h"
#include "core/lib/UDumpLog.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

class QAction;

class TfrmCadBaseCDS1 : public TfrmBase,
                        public kdv::controls::PrimeiroCampoHolder,
                        public kdv::forms::RegisterControls {
    Q_OBJECT
public:
    explicit TfrmCadBaseCDS1(QWidget* owner = nullptr);

    QString NomeTela;  // window name written in the audit row
    bool Modificado = false;
    bool InclusaoContinua = true;
    int CodOperador = 0;
    bool Salvou = false;  // "&Salvar" saved; descendants read and clear it
    QPointer<QWidget> PrimeiroCampo;
    bool PermiteIncluir = true;
    bool PermiteExcluir = true;
    bool PermiteAlterar = true;
    bool PermiteSalvar = false;
    bool PermitePesquisar = true;
    int CodModulo = 0;
    // Optional: the menu item or action that opened the window, disabled while it lives.
    QPointer<QAction> MenuChamador;

    // The client data set (provider mode, on "db" unless the descendant points it elsewhere):
    // the descendant sets its statement, update table and keys, and opens it. Its signals stand
    // for the data source dsPri.
    kdv::data::DataSet* cdSetPri;

    // Applies every pending change and writes the audit row; errors reach the caller.
    virtual bool PostRegistro();
    // Set-up by the creator.
    virtual void Inicializa();
    // The pending-changes question; false when the operator cancels or the save fails.
    bool ConfirmaAlteracoes();
    bool GetModificado() const { return Modificado; }
    void SetModificado(bool value);
    void HabilitaBotoes();
    void FocaPrimeiroCampo();
    QWidget* primeiroCampo() const override { return PrimeiroCampo; }

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void pbPrimeiroClick();
    void pbAnteriorClick();
    void pbProximoClick();
    void pbUltimoClick();
    // The base part of the search: false when the pending-changes question stopped it.
    virtual bool pbPesquisaClick();
    void pbNovoClick();
    void pbSalvaClick();
    void pbExcluiClick();
    void pbRetornaClick();

protected:
    // Audit columns before each post; descendants that extend it call it first.
    virtual void cdSetPriBeforePost();
    // Before an insert the filter shows only what is inserted from now on.
    virtual void cdSetPriBeforeInsert();

private:
    // A move, then the end toggle when it went to an end (first and last always do).
    void navega(void (kdv::data::DataSet::*move)());
    void guardaDumps();

    // The record's dumps, taken while its old and new values are still apart: applying merges
    // them, so dumps made afterwards would show no change.
    kdv::lib::DumpsLog dumpsInclusao_;
    kdv::lib::DumpsLog dumpsAlteracao_;
};
