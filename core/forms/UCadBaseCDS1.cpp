/*
 * Drives a data-entry window whose buttons move, insert, save and delete in a data set that holds
 * changes until they are applied. Modificado is the shared gate: moving, searching, starting a new
 * record and returning ask ConfirmaAlteracoes while it is set, and go on only once the changes are
 * stored or dropped. A save runs PostRegistro, where the post stamps the record and keeps its log
 * dumps, the apply follows and the audit row comes last. Deleting takes its own dump and does not
 * use PostRegistro. Inicializa must run before the first post, because it loads the operator code
 * the stamps write.
 */
#include "core/forms/UCadBaseCDS1.h"

#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QStatusBar>

#include "core/forms/MontaLogCampos.h"
#include "core/lib/Parametros.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::connectGuarded;
using kdv::forms::kConfirmacao;
using kdv::forms::kConfirmaExclusao;
using kdv::lib::OperacaoLog;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kNaoHaOperacoes = QStringLiteral("Não há operações a consolidar!!!");
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");

// Save starts enabled, so it can be clicked on an unchanged record; pbSalvaClick answers that
// click with nothingToSave.
const kdv::forms::RegisterRules kRegras{
    .flavour = kdv::forms::RegisterFlavour::ClientDataSet,
    .printHint = nullptr,
    .saveEnabledAtStart = true,
    .deleteEnabledAtStart = true,
    .operatorLabel = nullptr,
    .nothingToSave = {MsgIcon::Warning, kdv::forms::kAviso, kNaoHaOperacoes},
    .pendingChangesQuestion = kdv::forms::kDesejaSalvar,
    .confirmInsert = kAlteracao,  // a new record is confirmed with the edit's question too
    .confirmEdit = kAlteracao,
    .logFailed = {MsgIcon::Warning, kdv::forms::kAviso, kdv::forms::kNaoGravouLog},
};

// The audit columns of a post: who inserted and when, or who changed it and when. Each only
// where the data set has the field; the audit row follows the apply.
void carimbaAntesDoPost(DataSet& ds, int codOperador) {
    using kdv::forms::stampIfPresent;
    const QDateTime agora = QDateTime::currentDateTime();
    // Any state other than Insert counts as a change. Both operator field names of a branch are
    // tried, so a data set that has both gets the code in both.
    if (ds.state() == DataSetState::Insert) {
        stampIfPresent(ds, "DTINCL", agora);
        stampIfPresent(ds, "CDOPINCL", codOperador);
        stampIfPresent(ds, "CDOPINC", codOperador);
    } else {
        stampIfPresent(ds, "DTALTER", agora);
        stampIfPresent(ds, "CDOPALTER", codOperador);
        stampIfPresent(ds, "CDOPALT", codOperador);
    }
}

}  // namespace

TfrmCadBaseCDS1::TfrmCadBaseCDS1(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadBaseCDS1"));
    setPosition(Position::ScreenCenter);
    setVisibleOnCreate(true);
    sbar->hide();

    kdv::forms::buildRegisterControls(*this, client(), *this, kRegras);

    cdSetPri = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    cdSetPri->setObjectName(QStringLiteral("cdSetPri"));
    cdSetPri->setProviderMode(true);
    // The virtual call is made when the signal fires, not while connecting, so a descendant's
    // override runs although the connection is made in the base constructor.
    connect(cdSetPri, &DataSet::beforePost, this, [this] { cdSetPriBeforePost(); });
    connect(cdSetPri, &DataSet::beforeInsert, this, [this] { cdSetPriBeforeInsert(); });
    connect(cdSetPri, &DataSet::afterOpen, this, &TfrmCadBaseCDS1::HabilitaBotoes);
    connect(cdSetPri, &DataSet::beforeScroll, this, &TfrmCadBaseCDS1::HabilitaBotoes);
    connect(cdSetPri, &DataSet::afterScroll, this, &TfrmCadBaseCDS1::HabilitaBotoes);
    kdv::forms::trackChanges(this, cdSetPri, &Modificado, *this, kRegras);

    connectGuarded(pbPrimeiro, this, [this] { pbPrimeiroClick(); });
    connectGuarded(pbAnterior, this, [this] { pbAnteriorClick(); });
    connectGuarded(pbProximo, this, [this] { pbProximoClick(); });
    connectGuarded(pbUltimo, this, [this] { pbUltimoClick(); });
    connectGuarded(pbPesquisa, this, [this] { pbPesquisaClick(); });
    connectGuarded(pbNovo, this, [this] { pbNovoClick(); });
    connectGuarded(pbSalva, this, [this] { pbSalvaClick(); });
    connectGuarded(pbExclui, this, [this] { pbExcluiClick(); });
    connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
}

void TfrmCadBaseCDS1::FormCreate() {
    TfrmBase::FormCreate();
    InclusaoContinua = true;
    Modificado = false;
    sbar->hide();
    // All four are reset here, so a descendant that narrows them must do it after this call.
    // PermiteSalvar keeps its value.
    PermiteIncluir = PermiteExcluir = PermiteAlterar = PermitePesquisar = true;
}

void TfrmCadBaseCDS1::Inicializa() {
    if (MenuChamador)
        MenuChamador->setEnabled(false);
    // Text that is not a number gives 0, the same code the stamps would write if this had not run.
    CodOperador = kdv::Parametros().value(QStringLiteral("CODUSR")).toInt();
}

void TfrmCadBaseCDS1::FormActivate() {
    maximize();
    FocaPrimeiroCampo();
}

void TfrmCadBaseCDS1::FormClose() {
    kdv::forms::releaseOpener(MenuChamador);
    CodModulo = 0;
}

void TfrmCadBaseCDS1::FocaPrimeiroCampo() {
    kdv::controls::FocaPrimeiroCampo(this);
}

// Also moves the focus, even when the value stays the same; code that wants only the flag changed
// assigns Modificado directly.
void TfrmCadBaseCDS1::SetModificado(bool value) {
    Modificado = value;
    FocaPrimeiroCampo();
}

void TfrmCadBaseCDS1::HabilitaBotoes() {
    kdv::forms::enableRegisterButtons(*this, *cdSetPri, kRegras);
}

void TfrmCadBaseCDS1::cdSetPriBeforeInsert() {
    const QString agora =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Replaces the earlier filter text. The limit is cut to whole seconds: an insert at
    // 14:05:09.700 filters from 14:05:09, so the DTINCL stamped later, at the post, is not below
    // it.
    cdSetPri->setFilter(QStringLiteral("DTINCL >= '") + agora + QLatin1Char('\''));
}

void TfrmCadBaseCDS1::cdSetPriBeforePost() {
    // The stamps go first so that the dumps taken next include the audit columns.
    carimbaAntesDoPost(*cdSetPri, CodOperador);
    guardaDumps();
}

void TfrmCadBaseCDS1::guardaDumps() {
    // Both kinds are taken because the choice between them is made later, in PostRegistro. Each
    // call overwrites the previous pair, so only the latest record's dumps are held.
    dumpsInclusao_ = kdv::forms::MontaLogCamposCDS(*cdSetPri, OperacaoLog::Inclusao);
    dumpsAlteracao_ = kdv::forms::MontaLogCamposCDS(*cdSetPri, OperacaoLog::Alteracao);
}

bool TfrmCadBaseCDS1::ConfirmaAlteracoes() {
    const MsgButton resposta = ConfirmaSimNaoCancela(kRegras.pendingChangesQuestion, kConfirmacao);
    // Any answer but Yes or No keeps the operator on the record, with the changes still pending.
    if (resposta != MsgButton::Yes && resposta != MsgButton::No)
        return false;
    // With the save button hidden, Yes drops the changes just as No does. Otherwise an empty
    // required field or a failed save returns before the flag is cleared, so the question comes up
    // again.
    if (resposta == MsgButton::No || pbSalva->isHidden())
        cdSetPri->cancelUpdates();
    else if (!kdv::controls::VerificaCamposObrigatorios(this) || !PostRegistro())
        return false;
    Modificado = false;
    return true;
}

bool TfrmCadBaseCDS1::PostRegistro() {
    // Read before the apply, because posting the record ends its insert state; read afterwards, a
    // new record would be logged as U instead of I.
    const DataSetState estado = cdSetPri->state();
    const bool inserindo = estado == DataSetState::Insert;
    // A record posted earlier still has its values apart until the apply.
    if (estado != DataSetState::Edit && !inserindo)
        guardaDumps();
    try {
        cdSetPri->applyUpdates(-1);
    } catch (...) {
        // The post before the apply cleared the flag, yet the changes are still pending: leaving
        // must still ask about them.
        Modificado = Modificado || cdSetPri->updatesPending();
        throw;
    }
    QString letra = QStringLiteral("U");
    kdv::lib::DumpsLog dumps = dumpsAlteracao_;
    if (inserindo) {
        dumps = dumpsInclusao_;
        if (InclusaoContinua) {
            // Opens the next blank record at once. The dumps of the saved one were already copied,
            // and clearing the flag keeps an untouched blank record from raising the question.
            cdSetPri->insert();
            Modificado = false;
        }
        FocaPrimeiroCampo();
        letra = QStringLiteral("I");
    }
    Modificado = false;
    kdv::forms::writeAuditRow(this, NomeTela, letra, dumps, kdv::CodigoUsuario().toInt(), kRegras);
    return true;
}

void TfrmCadBaseCDS1::navega(void (DataSet::*move)()) {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    (cdSetPri->*move)();
    // Tested after the move, since bof and eof must describe the new position. First and last
    // count as an end without that test; prior counts only at bof and next only at eof.
    const bool extremo = (move == &DataSet::first || move == &DataSet::last) ||
                         (move == &DataSet::prior && cdSetPri->bof()) ||
                         (move == &DataSet::next && cdSetPri->eof());
    if (extremo)
        kdv::forms::toggleEndButtons(*this);
}

void TfrmCadBaseCDS1::pbPrimeiroClick() {
    navega(&DataSet::first);
}

void TfrmCadBaseCDS1::pbAnteriorClick() {
    navega(&DataSet::prior);
}

void TfrmCadBaseCDS1::pbProximoClick() {
    navega(&DataSet::next);
}

void TfrmCadBaseCDS1::pbUltimoClick() {
    navega(&DataSet::last);
}

bool TfrmCadBaseCDS1::pbPesquisaClick() {
    return !Modificado || ConfirmaAlteracoes();
}

void TfrmCadBaseCDS1::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    cdSetPri->insert();
    FocaPrimeiroCampo();
}

void TfrmCadBaseCDS1::pbSalvaClick() {
    if (!Modificado) {
        kdv::forms::showRegisterBox(kRegras.nothingToSave);
        return;
    }
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return;
    // Salvou is set only after PostRegistro returns true; a refusal or an exception leaves it as
    // it was.
    if (Confirma(kRegras.confirmEdit, kConfirmacao, 0) == MsgButton::Yes && PostRegistro())
        Salvou = true;
}

void TfrmCadBaseCDS1::pbExcluiClick() {
    if (Confirma(kConfirmaExclusao, kConfirmacao, 0) != MsgButton::Yes)
        return;
    // Cancels every pending change, not just the deletion, so no question about changes is due
    // afterwards.
    const auto desfaz = [this] {
        cdSetPri->cancelUpdates();
        cdSetPri->prior();
        Modificado = false;
    };
    try {
        // Taken before the deletion, while the record's values can still be read from the current
        // row.
        const kdv::lib::DumpsLog dumps =
            kdv::forms::MontaLogCamposCDS(*cdSetPri, OperacaoLog::Exclusao);
        cdSetPri->deleteRecord();
        cdSetPri->applyUpdates(-1);
        Modificado = false;
        kdv::forms::writeAuditRow(this, NomeTela, QStringLiteral("D"), dumps, CodOperador, kRegras);
    } catch (const kdv::data::Abort&) {
        desfaz();
    } catch (const std::exception& e) {
        desfaz();
        // Nothing else tells the operator why the record is still there.
        kdv::MostraErroBanco(e);
    }
}

void TfrmCadBaseCDS1::pbRetornaClick() {
    // Cancelling the question, or a save that fails, leaves the window open.
    if (Modificado && !ConfirmaAlteracoes())
        return;
    closeForm();
}
