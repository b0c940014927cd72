/*
 * Runs a register window over one query with cached updates, in which an operator browses,
 * inserts, edits, deletes and saves records. Modificado steers it: while it is set, navigation,
 * search, new and return first go through ConfirmaAlteracoes, which saves, drops or keeps the
 * pending change and tells the caller whether to go on. A save passes from salva to PostRegistro;
 * the post triggers QueryPriBeforePost, which stamps the record and writes the first audit row,
 * and the second row follows the apply, before the commit. CodOperador stays 0 until Inicializa
 * runs, and FormCreate does not run it.
 */
#include "core/forms/UCadBaseIP1.h"

#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QStatusBar>

#include "core/forms/UPesqM2.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "platform/forms/ApplicationHint.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::kConfirmacao;
using kdv::forms::kConfirmaExclusao;
using kdv::forms::kSemAcessoBase;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kInclusaoNaoPermitida = QStringLiteral("Inclusão não permitida!");
const QString kAlteracaoNaoPermitida = QStringLiteral("Alteração não permitida!");

// Construction, query wiring, button states, the delete and the audit writing all receive this one
// constant, so a text or start state changed here reaches each of them.
const kdv::forms::RegisterRules kRegras{
    .flavour = kdv::forms::RegisterFlavour::InfoPower,
    .printHint = "Imprimi|Ativa a impressão ou opção para impressão",
    .saveEnabledAtStart = true,
    .deleteEnabledAtStart = false,
    .operatorLabel = "Operador:",
    .nothingToSave = {MsgIcon::Information, QStringLiteral("Informação"),
                      QStringLiteral("Não há operações a consolidar!!!")},
    .pendingChangesQuestion = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"),
    .confirmInsert = QStringLiteral("Confirma INCLUSÃO ?"),
    .confirmEdit = QStringLiteral("Confirma ALTERAÇÃO ?"),
    .logFailed = {MsgIcon::None, QString(), QStringLiteral("Não foi possível gravar log! ")},
};

// The audit columns of a post and its first audit row, decided by what the insert statement
// names. An insert is stamped and dumped as one only when the statement names DTINCL; otherwise
// it is audited as an update. Any column that merely begins with CDOP (CDOPALTER, CDOPINCL)
// counts for CDOP.
kdv::forms::AuditRow carimbaAntesDoPost(DataSet& ds, int codOperador) {
    using kdv::forms::stampIfPresent;
    // Taken once, so that DTINCL and DTALTER of the same insert carry an identical time.
    const QDateTime agora = QDateTime::currentDateTime();
    // Upper-cased so that the name searches below also match a statement written in lower case.
    const QString insertSql = ds.updateStatements().insertSql().toUpper();
    const bool insercaoCarimbada =
        ds.state() == DataSetState::Insert && insertSql.contains(QLatin1String("DTINCL"));
    kdv::forms::AuditRow audit;
    if (insercaoCarimbada) {
        stampIfPresent(ds, "DTINCL", agora);
        // Built after DTINCL is stamped but before DTALTER and CDOP are, whereas the update row on
        // the return line is built after all the stamps. Moving this call changes what the insert
        // row is built from.
        audit = kdv::forms::insertAudit(ds);
    }
    if (insertSql.contains(QLatin1String("DTALTER")))
        stampIfPresent(ds, "DTALTER", agora);
    if (insertSql.contains(QLatin1String("CDOP")))
        stampIfPresent(ds, "CDOP", codOperador);
    return insercaoCarimbada ? audit : kdv::forms::updateAudit(ds);
}

}  // namespace

TfrmCadBaseIP1::TfrmCadBaseIP1(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadBaseIP1"));
    setMdiChild(true);
    // Hints go to lMsg here, through mostraHint, so the status bar of the base form is not shown.
    sbar->hide();

    kdv::forms::buildRegisterControls(*this, client(), *this, kRegras);

    // A pointer to a virtual member is dispatched when it is called, so a descendant's override of
    // QueryPriBeforePost is the one that runs.
    kdv::forms::wireRegisterQuery(*this, kRegras, &TfrmCadBaseIP1::QueryPriBeforePost,
                                  &TfrmCadBaseIP1::QueryPriUpdateError,
                                  &TfrmCadBaseIP1::mostraHint);
}

void TfrmCadBaseIP1::FormCreate() {
    pbImprime->hide();
    // Overwrites whatever the flags held, so a descendant that withdraws a permission must do it
    // after this call.
    PermiteIncluir = PermiteExcluir = PermiteAlterar = PermitePesquisar = PermiteImprimir = true;
    TfrmBase::FormCreate();
    InclusaoContinua = true;
    Modificado = false;
    // With an empty SQLSelect nothing is read and the window opens without data. Otherwise the two
    // parts are joined by one space: "SELECT * FROM T" and "WHERE A = 1" give "SELECT * FROM T
    // WHERE A = 1", so SQLWhere needs its own keyword.
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere)) {
        kdv::ui::showMessage(MsgIcon::None, kdv::forms::kAviso, kSemAcessoBase);
        closeForm();
    }
}

void TfrmCadBaseIP1::Inicializa() {
    if (MenuChamador)
        MenuChamador->setEnabled(false);
    lMsg->clear();
    lOper->setText(kdv::Parametros().value(QStringLiteral("NOMEUSR")));
    // toInt answers 0 when the parameter holds no number, so the operator code is then 0.
    CodOperador = kdv::Parametros().value(QStringLiteral("CODUSR")).toInt();
}

void TfrmCadBaseIP1::FormActivate() {
    maximize();
}

void TfrmCadBaseIP1::FormClose() {
    kdv::forms::releaseOpener(MenuChamador);
    CodModulo = 0;
}

bool TfrmCadBaseIP1::leQueryPri(const QString& sql) {
    return kdv::SelectSQL(*QueryPri, sql);
}

// The focus step runs for false as well as for true. Code in this class that only clears the flag
// assigns Modificado directly and leaves the focus where it is.
void TfrmCadBaseIP1::SetModificado(bool value) {
    Modificado = value;
    kdv::controls::FocaPrimeiroCampo(this);
}

void TfrmCadBaseIP1::HabilitaBotoes() {
    kdv::forms::enableRegisterButtons(*this, *QueryPri, kRegras, PermiteExcluir);
}

bool TfrmCadBaseIP1::ControlaTransacao(bool commit) {
    return kdv::forms::endTransaction(UsaTransacao, BancoTransacao, commit);
}

// Looks only at a record open in Insert or Edit; in another state, such as Browse, it answers
// false whatever the flags say.
bool TfrmCadBaseIP1::semPermissao() const {
    const DataSetState estado = QueryPri->state();
    return (estado == DataSetState::Insert && !PermiteIncluir) ||
           (estado == DataSetState::Edit && !PermiteAlterar);
}

bool TfrmCadBaseIP1::PermiteSalvar() {
    if (!semPermissao())
        return true;
    MsgAviso(
        QueryPri->state() == DataSetState::Insert ? kInclusaoNaoPermitida : kAlteracaoNaoPermitida,
        kdv::forms::kAviso);
    return false;
}

// Its constant true is the answer ConfirmaAlteracoes passes on: the change is gone, so the caller
// may proceed.
bool TfrmCadBaseIP1::descarta() {
    QueryPri->cancelUpdates();
    ControlaTransacao(false);
    Modificado = false;
    return true;
}

bool TfrmCadBaseIP1::ConfirmaAlteracoes() {
    if (semPermissao())
        return descarta();
    const MsgButton resposta = ConfirmaSimNaoCancela(kRegras.pendingChangesQuestion, kConfirmacao);
    if (resposta == MsgButton::No)
        return descarta();
    // Cancel stops here, as does an empty required field, before salva asks its own question.
    if (resposta != MsgButton::Yes || !kdv::controls::VerificaCamposObrigatorios(this))
        return false;
    // A save declined at its own question, or failed, keeps the changes pending.
    if (!salva())
        return false;
    // PostRegistro clears the flag only after an insert with InclusaoContinua, so it is cleared
    // here for edits and single inserts.
    Modificado = false;
    return true;
}

void TfrmCadBaseIP1::QueryPriBeforePost() {
    const kdv::forms::AuditRow a = carimbaAntesDoPost(*QueryPri, CodOperador);
    kdv::forms::writeAuditRow(this, NomeTela, a.letra, a.dumps, CodOperador, kRegras);
}

kdv::data::UpdateAction TfrmCadBaseIP1::QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                            const std::exception& error) {
    return kdv::forms::updateErrorStep([this](bool value) { SetModificado(value); }, kind, error);
}

bool TfrmCadBaseIP1::PostRegistro() {
    // Read before the apply, because the post ends the Insert state and the second audit row would
    // then be taken for an edit.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    if (!kdv::forms::applyQueryChanges(*QueryPri))
        return false;
    GravaAuditoriaAplicada(inserindo);
    return true;
}

void TfrmCadBaseIP1::GravaAuditoriaAplicada(bool inserindo) {
    // The second row records the change as it was applied.
    const kdv::forms::AuditRow a =
        inserindo ? kdv::forms::insertAudit(*QueryPri) : kdv::forms::updateAudit(*QueryPri);
    // The row above was built first because insert() moves QueryPri to a blank record, which would
    // otherwise be the one dumped.
    if (inserindo && InclusaoContinua) {
        QueryPri->insert();
        Modificado = false;
    }
    kdv::forms::writeAuditRow(this, NomeTela, a.letra, a.dumps, CodOperador, kRegras);
}

void TfrmCadBaseIP1::RetornoPesquisa() {
    kdv::forms::searchReturn(*QueryPri, SQLSelect, FormPesquisa);
}

void TfrmCadBaseIP1::navega(void (DataSet::*move)()) {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    (QueryPri->*move)();
}

void TfrmCadBaseIP1::pbPrimeiroClick() {
    navega(&DataSet::first);
}

void TfrmCadBaseIP1::pbAnteriorClick() {
    navega(&DataSet::prior);
}

void TfrmCadBaseIP1::pbProximoClick() {
    navega(&DataSet::next);
}

void TfrmCadBaseIP1::pbUltimoClick() {
    navega(&DataSet::last);
}

bool TfrmCadBaseIP1::pbPesquisaClick() {
    return !Modificado || ConfirmaAlteracoes();
}

// Rereads the default set before inserting, whatever QueryPri held until then; with an empty
// SQLSelect the insert goes into the set already there.
void TfrmCadBaseIP1::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    // A failed read has shown its error; there is then no set to insert into.
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere))
        return;
    QueryPri->insert();
}

void TfrmCadBaseIP1::pbSalvaClick() {
    salva();
}

bool TfrmCadBaseIP1::salva() {
    if (!Modificado) {
        kdv::forms::showRegisterBox(kRegras.nothingToSave);
        return false;
    }
    if (!PermiteSalvar())
        return false;
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return false;
    const QString pergunta =
        QueryPri->state() == DataSetState::Insert ? kRegras.confirmInsert : kRegras.confirmEdit;
    // PostRegistro runs only after a Yes, and a failed apply returns before the commit. The 0
    // makes Yes the default button.
    if (Confirma(pergunta, kConfirmacao, 0) != MsgButton::Yes || !PostRegistro())
        return false;
    ControlaTransacao(true);
    return true;
}

void TfrmCadBaseIP1::pbExcluiClick() {
    // Without the permission the click asks nothing and deletes nothing: it drops the cached
    // changes and ends the transaction without a commit.
    if (!PermiteExcluir) {
        QueryPri->cancelUpdates();
        ControlaTransacao(false);
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::None, kConfirmacao, kConfirmaExclusao,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // The delete marked the record changed; once it is gone nothing is left to save.
    if (kdv::forms::deleteQueryRecord(*this, kRegras))
        Modificado = false;
}

void TfrmCadBaseIP1::pbRetornaClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    closeForm();
}

void TfrmCadBaseIP1::mostraHint(const QString& hint) {
    lMsg->setText(kdv::forms::longHint(hint));
}
