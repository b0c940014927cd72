#pragma once
// Register base on a query with cached updates whose insert, edit and delete permissions the base
// enforces itself, and whose saves leave two audit rows: before and after the apply.

#include <QPointer>
#include <QString>

#include "core/forms/RegisterCommon.h"
#include "core/forms/UFrmBase.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

class QAction;
class TfrmPesqM2;

namespace kdv::db {
class Connection;
}

class TfrmCadBaseIP1 : public TfrmBase,
                       public kdv::controls::PrimeiroCampoHolder,
                       public kdv::forms::RegisterControls {
    Q_OBJECT
public:
    explicit TfrmCadBaseIP1(QWidget* owner = nullptr);

    QString NomeTela;  // window name written in the audit rows
    bool Modificado = false;
    QString SQLSelect;  // select part of QueryPri, set by the descendant before FormCreate runs
    QString SQLWhere;   // default where/order part of QueryPri
    bool InclusaoContinua = true;
    bool UsaTransacao = false;
    kdv::db::Connection* BancoTransacao = nullptr;
    int CodOperador = 0;
    QPointer<TfrmPesqM2> FormPesquisa;
    QPointer<QWidget> PrimeiroCampo;
    bool PermiteIncluir = true;  // a pending insert may be saved
    bool PermiteExcluir = true;
    bool PermiteAlterar = true;  // a pending edit may be saved
    bool PermitePesquisar = true;
    bool PermiteImprimir = true;
    int CodModulo = 0;
    // Optional: the menu item or action that opened the window, disabled while it lives.
    QPointer<QAction> MenuChamador;

    // The query on "db" with cached updates; the descendant sets its update statements. Its
    // signals stand for the data source ds1.
    kdv::data::DataSet* QueryPri;

    // Applies the cached changes and writes the second audit row; false when the apply failed.
    virtual bool PostRegistro();
    // Called by the search window when it hands a record back.
    virtual void RetornoPesquisa();
    // Set-up by the creator (creation does not run it).
    virtual void Inicializa();
    bool ControlaTransacao(bool commit);
    // Without the permission, a pending change is dropped unasked; otherwise the question. False
    // when the operator cancels, or declines or fails the save.
    bool ConfirmaAlteracoes();
    bool GetModificado() const { return Modificado; }
    void SetModificado(bool value);
    void HabilitaBotoes();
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
    virtual void pbNovoClick();
    virtual void pbSalvaClick();
    virtual void pbExcluiClick();
    void pbRetornaClick();

protected:
    // The "&Salvar" action, also run by the offer to save pending changes; true when the changes
    // were saved.
    virtual bool salva();
    // A pending insert or edit the operator may not save: its box is shown. False then.
    bool PermiteSalvar();
    // The second audit row of a post, once its change was applied.
    void GravaAuditoriaAplicada(bool inserindo);
    // The audit step before every post: stamps by the insert statement and the first audit row.
    // Descendants call it first, then add their own stamps and checks.
    virtual void QueryPriBeforePost();
    kdv::data::UpdateAction QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                const std::exception& error);

private:
    bool descarta();
    bool semPermissao() const;
    void navega(void (kdv::data::DataSet::*move)());
    bool leQueryPri(const QString& sql);
    void mostraHint(const QString& hint);
};
