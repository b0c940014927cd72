#include "core/forms/UCadBaseIP1.h"

#include <QAction>
#include <QPushButton>
#include <QStatusBar>

#include "core/forms/MontaLogCampos.h"
#include "core/forms/UPesqM2.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "platform/forms/ApplicationHint.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::kConfirmacao;
using kdv::forms::kConfirmaExclusao;
using kdv::forms::kSemAcessoBase;
using kdv::lib::OperacaoLog;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kInclusaoNaoPermitida = QStringLiteral("Inclusão não permitida!");
const QString kAlteracaoNaoPermitida = QStringLiteral("Alteração não permitida!");

const kdv::forms::RegisterRules& kRegras =
    kdv::forms::registerRules(kdv::forms::RegisterFlavour::InfoPower);

}  // namespace

TfrmCadBaseIP1::TfrmCadBaseIP1(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadBaseIP1"));
    setMdiChild(true);
    sbar->hide();

    kdv::forms::buildRegisterControls(*this, client(), *this, kRegras);

    kdv::forms::wireRegisterQuery(*this, kRegras, &TfrmCadBaseIP1::QueryPriBeforePost,
                                  &TfrmCadBaseIP1::QueryPriUpdateError,
                                  &TfrmCadBaseIP1::mostraHint);
}

void TfrmCadBaseIP1::FormCreate() {
    pbImprime->hide();
    PermiteIncluir = PermiteExcluir = PermiteAlterar = PermitePesquisar = PermiteImprimir = true;
    TfrmBase::FormCreate();
    InclusaoContinua = true;
    Modificado = false;
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere)) {
        kdv::ui::showMessage(MsgIcon::None, QStringLiteral("Aviso"), kSemAcessoBase);
        closeForm();
    }
}

void TfrmCadBaseIP1::Inicializa() {
    if (MenuChamador)
        MenuChamador->setEnabled(false);
    lMsg->clear();
    lOper->setText(kdv::Parametros().value(QStringLiteral("NOMEUSR")));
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

bool TfrmCadBaseIP1::semPermissao() const {
    const DataSetState estado = QueryPri->state();
    return (estado == DataSetState::Insert && !PermiteIncluir) ||
           (estado == DataSetState::Edit && !PermiteAlterar);
}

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
    if (resposta != MsgButton::Yes || !kdv::controls::VerificaCamposObrigatorios(this))
        return false;
    // A save declined at its own question, or failed, keeps the changes pending.
    if (!salva())
        return false;
    Modificado = false;
    return true;
}

void TfrmCadBaseIP1::QueryPriBeforePost() {
    const kdv::forms::AuditStamp a = kdv::forms::stampBeforePost(*QueryPri, kRegras, CodOperador);
    letra_ = a.letra;
    dumps_ = a.dumps;
    kdv::forms::writeAuditRow(this, NomeTela, letra_, dumps_, CodOperador, kRegras);
}

kdv::data::UpdateAction TfrmCadBaseIP1::QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                            const std::exception& error) {
    return kdv::forms::updateErrorStep([this](bool value) { SetModificado(value); }, kind, error);
}

bool TfrmCadBaseIP1::PostRegistro() {
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    try {
        QueryPri->applyUpdates();
        QueryPri->commitUpdates();
    } catch (...) {
        // An apply error was shown by the update-error step; an aborted check by itself.
        return false;
    }
    if (inserindo) {
        dumps_ = kdv::forms::MontaLogCampos(*QueryPri, OperacaoLog::Inclusao);
        if (InclusaoContinua) {
            QueryPri->insert();
            Modificado = false;
        }
        letra_ = QStringLiteral("I");
    } else {
        dumps_ = kdv::forms::MontaLogCampos(*QueryPri, OperacaoLog::Alteracao);
        letra_ = QStringLiteral("U");
    }
    kdv::forms::writeAuditRow(this, NomeTela, letra_, dumps_, CodOperador, kRegras);
    return true;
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
        kdv::ui::showMessage(kRegras.nothingToSaveIcon, kRegras.nothingToSaveCaption,
                             kRegras.nothingToSave);
        return false;
    }
    if (semPermissao()) {
        MsgAviso(QueryPri->state() == DataSetState::Insert ? kInclusaoNaoPermitida
                                                           : kAlteracaoNaoPermitida,
                 QStringLiteral("Aviso"));
        return false;
    }
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return false;
    const QString pergunta =
        QueryPri->state() == DataSetState::Insert ? kRegras.confirmInsert : kRegras.confirmEdit;
    if (Confirma(pergunta, kConfirmacao, 0) != MsgButton::Yes || !PostRegistro())
        return false;
    ControlaTransacao(true);
    return true;
}

void TfrmCadBaseIP1::pbExcluiClick() {
    if (!PermiteExcluir) {
        QueryPri->cancelUpdates();
        ControlaTransacao(false);
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::None, kConfirmacao, kConfirmaExclusao,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    kdv::forms::deleteQueryRecord(*this, kRegras);
}

void TfrmCadBaseIP1::pbRetornaClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    closeForm();
}

void TfrmCadBaseIP1::mostraHint(const QString& hint) {
    lMsg->setText(kdv::forms::longHint(hint));
}
