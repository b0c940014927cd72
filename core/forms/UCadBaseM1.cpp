/*
 * Runs a register window over a query with cached updates, built from overridable steps that
 * descendants extend or replace. The Salvar button and the Yes of the pending-changes question
 * both end in SalvaRegistro, which checks the record, applies it through PostRegistro and then
 * commits. During the post, QueryPriBeforePost stamps the audit columns and writes the single
 * audit row. Modificado guards leaving a record: navigation, search and new stop when
 * ConfirmaAlteracoes answers false. SQLSelect must be set before FormCreate, which runs Inicializa
 * and then reads the first set.
 */
#include "core/forms/UCadBaseM1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include "core/forms/UPesqM2.h"
#include "core/lib/Parametros.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/MdiHost.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::kConfirmacao;
using kdv::forms::kConfirmaExclusao;
using kdv::forms::kSemAcessoBase;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const kdv::forms::RegisterRules kRegras{
    .flavour = kdv::forms::RegisterFlavour::Query,
    .printHint = "Imprimir|Ativa a impressão ou opção para impressão",
    .saveEnabledAtStart = false,
    .deleteEnabledAtStart = false,
    .operatorLabel = "Usuário:",
    .nothingToSave = {MsgIcon::Warning, kdv::forms::kAviso,
                      QStringLiteral("Não há operações a consolidar!")},
    .pendingChangesQuestion = kdv::forms::kDesejaSalvar,
    .confirmInsert = QStringLiteral("Confirma INCLUSÃO?"),
    .confirmEdit = QStringLiteral("Confirma ALTERAÇÃO?"),
    .logFailed = {MsgIcon::Error, QStringLiteral("Erro"), kdv::forms::kNaoGravouLog},
};

// The audit columns of a post and the row that records it. An insert stamps DTINCL and is dumped
// at once; an insert statement naming CDOPALTER has the operator and time stamped on inserts and
// edits alike; CDOP takes the operator, except in the operator register, which keeps its own key.
kdv::forms::AuditRow carimbaAntesDoPost(DataSet& ds, int codOperador) {
    using kdv::forms::stampIfPresent;
    // One reading of the clock serves DTINCL and DTALTER, so both agree on a new record.
    const QDateTime agora = QDateTime::currentDateTime();
    const QString insertSql = ds.updateStatements().insertSql().toUpper();
    const bool inserindo = ds.state() == DataSetState::Insert;
    kdv::forms::AuditRow audit;
    if (inserindo) {
        stampIfPresent(ds, "DTINCL", agora);
        // The insert row is built before the operator and DTALTER are stamped; the update row at
        // the end is built after them.
        audit = kdv::forms::insertAudit(ds);
    }
    if (insertSql.contains(QLatin1String("CDOPALTER"))) {
        // Named by the statement, so required of the query: its absence is an error.
        ds.fieldByName(QStringLiteral("CDOPALTER")).setValue(codOperador);
        stampIfPresent(ds, "DTALTER", agora);
    }
    // A plain substring test on the upper-cased statement: "INSERT INTO OPERADOR (...)" matches
    // and skips the stamp, as does an insert into any other table whose name begins with OP. It
    // expects exactly one space after INTO.
    if (!insertSql.contains(QLatin1String("INTO OP")))
        stampIfPresent(ds, "CDOP", codOperador);
    return inserindo ? audit : kdv::forms::updateAudit(ds);
}

}  // namespace

TfrmCadBaseM1::TfrmCadBaseM1(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadBaseM1"));
    setMdiChild(true);
    sbar->hide();

    kdv::forms::buildRegisterControls(*this, client(), *this, kRegras);

    kdv::forms::wireRegisterQuery(*this, kRegras, &TfrmCadBaseM1::QueryPriBeforePost,
                                  &TfrmCadBaseM1::QueryPriUpdateError, &TfrmCadBaseM1::mostraHint);
}

TfrmCadBaseM1::~TfrmCadBaseM1() = default;

void TfrmCadBaseM1::FormCreate() {
    pbImprime->hide();
    PermiteIncluir = PermiteAlterar = PermiteExcluir = PermitePesquisar = true;
    PermiteImprimir = false;
    // Comes after the flags are set, so an override of Inicializa can withdraw a permission and
    // have it last. The controls it writes to already exist, since the constructor built them.
    Inicializa();
    TfrmBase::FormCreate();
    // Assigned after Inicializa, so a value that an override gives InclusaoContinua during
    // creation is replaced by true.
    InclusaoContinua = true;
    Modificado = false;
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere)) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"), kSemAcessoBase);
        closeForm();
    }
}

void TfrmCadBaseM1::Inicializa() {
    // During creation the opener may not have set MenuChamador yet; its own later call then does
    // the disabling. Whatever an override adds must likewise bear being run twice.
    if (MenuChamador)
        MenuChamador->setEnabled(false);
    lMsg->clear();
    lOper->setText(kdv::Parametros().value(QStringLiteral("NOMEUSR")));
    CodOperador = kdv::Parametros().value(QStringLiteral("CODUSR")).toInt();
}

void TfrmCadBaseM1::FormActivate() {
    maximize();
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::FormClose() {
    kdv::forms::releaseOpener(MenuChamador);
    // Changes not saved are lost: they are dropped, not posted on the way out.
    QueryPri->cancelUpdates();
    // The cancel has to come first, while the set is still open.
    QueryPri->close();
    CodModulo = 0;
}

bool TfrmCadBaseM1::leQueryPri(const QString& sql, const kdv::db::Params& params) {
    return kdv::SelectSQL(*QueryPri, sql, params);
}

void TfrmCadBaseM1::FocaPrimeiroCampo() {
    kdv::controls::FocaPrimeiroCampo(this);
}

void TfrmCadBaseM1::SetModificado(bool value) {
    Modificado = value;
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::HabilitaBotoes() {
    // A copy of the control pointers, so that clearing pbExclui below hides the button from the
    // enabling step only; the window's own pointer stays intact.
    kdv::forms::RegisterControls botoes = *this;
    if (ExcluiCancela)
        botoes.pbExclui = nullptr;
    kdv::forms::enableRegisterButtons(botoes, *QueryPri, kRegras);
}

bool TfrmCadBaseM1::ControlaTransacao(bool commit) {
    return kdv::forms::endTransaction(UsaTransacao, BancoTransacao, commit);
}

// No drops the changes and answers true, Cancel answers false with everything still pending, and
// Yes depends on the save.
bool TfrmCadBaseM1::ConfirmaAlteracoes() {
    const MsgButton resposta = ConfirmaSimNaoCancela(kRegras.pendingChangesQuestion, kConfirmacao);
    if (resposta == MsgButton::No) {
        CancelaPendencias();
        ControlaTransacao(false);
        Modificado = false;
        return true;
    }
    // The operator has just said Yes, so false spares a second confirmation; the required fields
    // are still checked.
    if (resposta != MsgButton::Yes || !SalvaRegistro(false))
        return false;
    // Needed for edits, and for inserts without InclusaoContinua, where PostRegistro leaves the
    // flag as it was.
    Modificado = false;
    return true;
}

bool TfrmCadBaseM1::SalvaRegistro(bool perguntar) {
    // The transaction is committed only when the changes reached the database.
    if (!ConfereSalvamento(perguntar) || !PostRegistro())
        return false;
    ControlaTransacao(true);
    return true;
}

void TfrmCadBaseM1::CancelaPendencias() {
    QueryPri->cancelUpdates();
}

bool TfrmCadBaseM1::ConfereSalvamento(bool perguntar) {
    if (perguntar && !Modificado) {
        kdv::forms::showRegisterBox(kRegras.nothingToSave);
        return false;
    }
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return false;
    // Without perguntar, filled required fields are enough; neither Modificado nor the kind of
    // change is looked at.
    if (!perguntar)
        return true;
    // A new record posted by a save that failed is still an insert.
    const bool inserindo = QueryPri->state() == DataSetState::Insert ||
                           (QueryPri->state() == DataSetState::Browse && !QueryPri->isEmpty() &&
                            QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted);
    // After a failed apply the record can stand in Browse with status Inserted, and the retry
    // still asks "Confirma INCLUSÃO?"; an edited record gets "Confirma ALTERAÇÃO?".
    const QString pergunta = inserindo ? kRegras.confirmInsert : kRegras.confirmEdit;
    return Confirma(pergunta, kConfirmacao, 0) == MsgButton::Yes;
}

bool TfrmCadBaseM1::PostRegistro() {
    // Must be read before the apply, since posting leaves the Insert state and the follow-up for
    // new records would be skipped.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    if (!kdv::forms::applyQueryChanges(*QueryPri))
        return false;
    if (inserindo) {
        if (InclusaoContinua) {
            QueryPri->insert();
            Modificado = false;
        }
        // The focus returns to the first field after an insert even when no further record is
        // opened.
        FocaPrimeiroCampo();
    }
    return true;
}

// The audit row goes before the change reaches the database; a failure does not stop it.
void TfrmCadBaseM1::QueryPriBeforePost() {
    // The argument is evaluated first, so the record is already stamped when its row is written.
    GravaAuditoria(CarimbaRegistro());
}

kdv::forms::AuditRow TfrmCadBaseM1::CarimbaRegistro() {
    return carimbaAntesDoPost(*QueryPri, CodOperador);
}

void TfrmCadBaseM1::GravaAuditoria(const kdv::forms::AuditRow& row) {
    kdv::forms::writeAuditRow(this, NomeTela, row.letra, row.dumps, CodOperador, kRegras);
}

kdv::data::UpdateAction TfrmCadBaseM1::QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                           const std::exception& error) {
    return kdv::forms::updateErrorStep([this](bool value) { SetModificado(value); }, kind, error);
}

// On false the cursor stays on the record being changed; without changes the move happens at once,
// as when pbProximoClick passes DataSet::next.
void TfrmCadBaseM1::navega(void (DataSet::*move)()) {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    (QueryPri->*move)();
}

void TfrmCadBaseM1::pbPrimeiroClick() {
    navega(&DataSet::first);
}

void TfrmCadBaseM1::pbAnteriorClick() {
    navega(&DataSet::prior);
}

void TfrmCadBaseM1::pbProximoClick() {
    navega(&DataSet::next);
}

void TfrmCadBaseM1::pbUltimoClick() {
    navega(&DataSet::last);
}

bool TfrmCadBaseM1::pbPesquisaClick() {
    return !Modificado || ConfirmaAlteracoes();
}

void TfrmCadBaseM1::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    // A failed read has shown its error; there is then no set to insert into.
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere))
        return;
    QueryPri->last();
    QueryPri->insert();
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::pbSalvaClick() {
    SalvaRegistro(true);
}

// Tests Modificado itself because SalvaRegistro answers a plain false both for nothing to save and
// for a save that was declined or failed; the enum keeps the two apart.
TfrmCadBaseM1::ResultadoSalva TfrmCadBaseM1::salvaBase() {
    if (!Modificado) {
        kdv::forms::showRegisterBox(kRegras.nothingToSave);
        return ResultadoSalva::NadaAConsolidar;
    }
    // The qualified name bypasses virtual dispatch, so a descendant's SalvaRegistro override can
    // call salvaBase without calling itself again.
    return TfrmCadBaseM1::SalvaRegistro(true) ? ResultadoSalva::Gravou : ResultadoSalva::NaoGravou;
}

void TfrmCadBaseM1::pbExcluiClick() {
    // The default button of this box is No, unlike the save confirmation, so a hasty Enter deletes
    // nothing.
    if (ConfirmaSimNao(kConfirmaExclusao, kConfirmacao) != MsgButton::Yes)
        return;
    kdv::forms::deleteQueryRecord(*this, kRegras);
    Modificado = false;
}

void TfrmCadBaseM1::pbRetornaClick() {
    // The question is put only where Salvar is usable. With that button hidden or disabled the
    // window closes at once, and FormClose drops what was pending.
    if (!pbSalva->isHidden() && pbSalva->isEnabled() && Modificado && !ConfirmaAlteracoes())
        return;
    closeForm();
}

void TfrmCadBaseM1::mostraPesquisa(TfrmPesqM2* pesquisa) {
    // A null argument clears FormPesquisa and initialises nothing.
    FormPesquisa = pesquisa;
    if (pesquisa)
        pesquisa->Inicializa();
}

// arg replaces both %1 marks: campoChave "CODCLI" gives " WHERE CODCLI = :CODCLI", with valor
// bound to that parameter. SQLWhere is not used, and SQLSelect must not contain a WHERE of its
// own. The column name enters the SQL text as it is, so it must be a plain field name.
bool TfrmCadBaseM1::leRegistro(const QString& campoChave, const QVariant& valor) {
    return leQueryPri(SQLSelect + QStringLiteral(" WHERE %1 = :%1").arg(campoChave),
                      {{campoChave, valor}});
}

void TfrmCadBaseM1::RetornoPesquisa() {
    kdv::forms::searchReturn(*QueryPri, SQLSelect, FormPesquisa);
}

void TfrmCadBaseM1::mostraHint(const QString& hint) {
    lMsg->setText(kdv::forms::longHint(hint));
}
