#pragma once
// Register base on a query with cached updates: navigation, new, save, delete and return
// buttons, the audit columns and the audit row of every change, and the search return.

#include <QPointer>
#include <QString>

#include "core/forms/RegisterCommon.h"
#include "core/forms/UFrmBase.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"

class QAction;
class QMenu;
class QPushButton;
class TfrmPesqM2;

namespace kdv::db {
class Connection;
}

class TfrmCadBaseM1 : public TfrmBase,
                      public kdv::controls::PrimeiroCampoHolder,
                      public kdv::forms::RegisterControls {
    Q_OBJECT
    // Published for openers that make the window by its class name.
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadBaseM1(QWidget* owner = nullptr);
    ~TfrmCadBaseM1() override;

    // --- fields, in the classic order
    QString NomeTela;  // window name written in the audit row
    bool Modificado = false;
    QString SQLSelect;  // select part of QueryPri, set by the descendant before FormCreate runs
    QString SQLWhere;   // default where/order part of QueryPri
    bool InclusaoContinua = true;
    bool UsaTransacao = false;
    kdv::db::Connection* BancoTransacao = nullptr;
    int CodOperador = 0;
    QPointer<TfrmPesqM2> FormPesquisa;
    QPointer<QWidget> PrimeiroCampo;
    QPointer<QMenu> MenuJanela;
    QPointer<QAction> MenuChamador;
    bool PermiteAlterar = true;
    bool PermiteIncluir = true;
    bool PermiteExcluir = true;
    bool PermitePesquisar = true;
    bool PermiteImprimir = false;
    int CodModulo = 0;

    // --- controls: the buttons, Panel1, lOper and lMsg come with RegisterControls
    // The query on "db" with cached updates; the descendant sets its update statements. Its
    // signals stand for the data source ds1.
    kdv::data::DataSet* QueryPri;

    // --- operations
    // Applies the cached changes; after an insert with InclusaoContinua a new record is ready.
    virtual bool PostRegistro();
    // Set-up, run by the creation step and again by the opener after setting the fields.
    Q_INVOKABLE virtual void Inicializa();
    bool ControlaTransacao(bool commit);
    // The pending-changes question; false when the operator cancels or the save fails.
    bool ConfirmaAlteracoes();
    // The save that "&Salvar" (perguntar set) and the pending-changes question's Yes both run:
    // ConfereSalvamento, PostRegistro and the commit. True when the changes reached the
    // database. Descendants with checks or writings of their own replace it.
    virtual bool SalvaRegistro(bool perguntar);
    // The pending changes are dropped (the pending-changes question's No).
    virtual void CancelaPendencias();
    bool GetModificado() const { return Modificado; }
    void SetModificado(bool value);
    // Called by the search window when it hands a record back.
    void RetornoPesquisa();
    void HabilitaBotoes();
    void FocaPrimeiroCampo();
    QWidget* primeiroCampo() const override { return PrimeiroCampo; }

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    // --- button handlers
    void pbPrimeiroClick();
    void pbAnteriorClick();
    void pbProximoClick();
    void pbUltimoClick();
    // The base part of the search: false when the pending-changes question stopped it.
    // Descendants call it first and show their search window only when it answers true.
    virtual bool pbPesquisaClick();
    virtual void pbNovoClick();
    // Descendants that add steps to the save call salvaBase() for the base's part.
    virtual void pbSalvaClick();
    virtual void pbExcluiClick();
    virtual void pbRetornaClick();

protected:
    // Set by a descendant whose "E&xcluir" cancels instead of deleting, its state following the
    // descendant's pending changes: HabilitaBotoes then leaves it alone.
    bool ExcluiCancela = false;

    // The search window just made for this register becomes FormPesquisa and is initialised.
    void mostraPesquisa(TfrmPesqM2* pesquisa);
    // Mode 'C': QueryPri reads the one record of that key (SQLSelect and the key condition).
    bool leRegistro(const QString& campoChave, const QVariant& valor);

    enum class ResultadoSalva { NadaAConsolidar, NaoGravou, Gravou };
    // The base save: "Não há operações a consolidar!" when nothing changed; otherwise the
    // required fields, the confirmation and PostRegistro. Answers which of these ended it.
    ResultadoSalva salvaBase();

    // The audit step before every post of QueryPri. Descendants that extend it call it first
    // (a check may throw kdv::data::Abort); one that replaces it writes no audit row on save.
    virtual void QueryPriBeforePost();
    // The audit columns of the record being posted; answers its audit row.
    kdv::forms::AuditRow CarimbaRegistro();
    // Writes the audit row; "Não foi possível gravar log!" when it fails.
    void GravaAuditoria(const kdv::forms::AuditRow& row);
    // What comes before a save's writing: "Não há operações a consolidar!" (perguntar set, nothing
    // modified), the required fields, and the question "Confirma INCLUSÃO?" or "Confirma
    // ALTERAÇÃO?" (perguntar set). True when the save may go on.
    bool ConfereSalvamento(bool perguntar);
    kdv::data::UpdateAction QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                const std::exception& error);

private:
    void navega(void (kdv::data::DataSet::*move)());
    bool leQueryPri(const QString& sql, const kdv::db::Params& params = {});
    void mostraHint(const QString& hint);
};
