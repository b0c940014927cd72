/*
 * Runs the vehicle register window, where the plate decides which record is open. Leaving the
 * plate field goes through dfPlacaExit to CarregaVeiculoPorPlaca, which opens the vehicle found or
 * starts a new one with that plate. The search dialog instead sets CdVeicConsulta and FlModo and
 * calls Inicializa, which reopens the record and ends in the same loader. IgnoraSaidaPlaca and
 * placaCarregada_ are shared by these paths, so that leaving the plate does not reload over
 * unsaved work. A vehicle code of 0 means none, and the record is reopened with -999 when there is
 * no saved vehicle to show.
 */
#include "registers/UCadVeic.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/UPlaca.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "registers/SqlVeiculo.h"
#include "registers/UPesqCPFPlaca.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using namespace kdv::registers::sql;

namespace {
const QString kDesejaCancelar = QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?");

// The code of the vehicle with that plate; 0 when none.
int veiculoDaPlaca(DataSet& busca, const QString& placa) {
    // A query that fails and a plate that is not found both give 0. The caller's data set is
    // overwritten by the search.
    if (!kdv::SelectSQL(busca, kVeiculoPorPlaca, {{QStringLiteral("placa"), placa}}) ||
        busca.isEmpty())
        return 0;
    return int(busca.field(0)->asInteger());
}
}  // namespace

TfrmCadVeic::TfrmCadVeic(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadVeic"));
    setWindowTitle(QStringLiteral("Cadastro de Veículo"));
    montaDados();
    montaPaginas();
    montaRegras();
    montaListas();

    // New and Cancel are the window's own (their states follow the pending changes); the rest
    // keep the base's wiring.
    ExcluiCancela = true;
    // Drops every receiver of the click, the base's included; otherwise one click would run both
    // the base's action and the window's. pbNovoClick calls the base's step itself.
    for (QPushButton* b : {pbNovo, pbExclui})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    kdv::forms::connectGuarded(pbNovo, this, [this] { pbNovoClick(); });
    kdv::forms::connectGuarded(pbExclui, this, [this] { pbExcluiClick(); });
}

TfrmCadVeic::~TfrmCadVeic() = default;

void TfrmCadVeic::FormCreate() {
    SQLSelect = kSelectVeiculo;
    SQLWhere = kWhereVazio;
    PrimeiroCampo = dfPlaca;
    TfrmCadBaseM1::FormCreate();
    // The base step can end with the window closed, and then no list is opened.
    if (isClosed())
        return;
    mostraPagina(tbVeiculo);
    InclusaoContinua = false;
    abreListas();
    abreEscolhasDasListas();
    IgnoraSaidaPlaca = false;
    depoisDeAbrir();
    tbAnexos->AtualizaBotoes();
}

void TfrmCadVeic::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    if (!QueryPri->isActive())
        return;  // the creation step runs before the vehicle query is read
    // A search for an unknown plate leaves CdVeicConsulta at 0. If no vehicle is shown,
    // codigoVeiculo() is 0 too and nothing is reopened.
    if (FlModo == QLatin1Char('C') && CdVeicConsulta != codigoVeiculo()) {
        // Another vehicle is asked for: what is pending here is saved or dropped first.
        if (Modificado && !ConfirmaAlteracoes())
            return;
        reabreVeiculo(CdVeicConsulta);
    }
    mostraPagina(tbVeiculo);
    Salvando = false;
    const QString placa = dfPlaca->text().trimmed();
    if (!placa.isEmpty())
        CarregaVeiculoPorPlaca(placa);
}

void TfrmCadVeic::CarregaVeiculoPorPlaca(const QString& placa) {
    if (IgnoraSaidaPlaca)
        return;
    const int codigo = veiculoDaPlaca(*qPlaca, placa);
    if (codigo <= 0) {
        // pbNovoClick can return without starting a record, when the pending changes are not
        // settled, so the state is tested again below.
        if (QueryPri->state() != DataSetState::Insert)
            pbNovoClick();
        if (QueryPri->state() == DataSetState::Insert) {
            // The plate typed stays in the new vehicle.
            QueryPri->fieldByName(QStringLiteral("nrPlaca")).setValue(placa);
            // The plate is noted and the next exit from the field is let through once, so the
            // plate just placed is not searched again.
            placaCarregada_ = placa;
            IgnoraSaidaPlaca = true;
        } else {
            reabreVeiculo(-999);
            kdv::controls::FocaControle(dfPlaca);
        }
        return;
    }
    // One reading: the buttons and the modified flag are settled once, at its end.
    const kdv::registers::PendingGroup::Leitura leitura(*Pendencias);
    reabreVeiculo(codigo);
    // Asks for the code of the record now open, which is 0 if the reading brought no row.
    tbPesq->CarregaListaPesquisa(codigoVeiculo(), false);
}

bool TfrmCadVeic::dfPlacaExit() {
    const QString placa = dfPlaca->text().trimmed();
    if (placa.isEmpty())
        return true;
    // Comes before the IgnoraSaidaPlaca test, so an invalid plate is refused even then and the
    // flag stays set for the next exit.
    if (!kdv::PlacaValida(placa)) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                             QStringLiteral("A placa informada não é válida, favor verificar!"));
        return false;
    }
    if (IgnoraSaidaPlaca) {
        IgnoraSaidaPlaca = false;
        return true;
    }
    // Leaving the plate of the vehicle shown while changes are pending reloads nothing: a
    // reload would drop them.
    if (Pendencias->pendente() && placa == placaCarregada_)
        return true;
    CarregaVeiculoPorPlaca(placa);
    return true;
}

void TfrmCadVeic::FormActivate() {
    const QMdiSubWindow* sub = mdiSubWindow();
    // Inside an MDI area the maximized state belongs to the subwindow, not to this widget.
    if (!(sub ? sub->isMaximized() : isMaximized()))
        maximize();
    mostraPagina(tbVeiculo);
    FocaPrimeiroCampo();
}

void TfrmCadVeic::FormClose() {
    TfrmCadBaseM1::FormClose();
    // Pending changes are dropped before each close. QueryPri is not among these data sets.
    for (DataSet* ds :
         {qProp, qPFProp, qMarca, qModelo, qCombustivel, qTipoVeic, qCarroceria, qCor, qCidade,
          qEmpRastr, qEmpRastr2, qNivelSeg, qOrgaoEmissor, qPlaca, qContagem}) {
        ds->cancelUpdates();
        ds->close();
    }
}

bool TfrmCadVeic::pbPesquisaClick() {
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    TFrmPesqCPFPlaca dialogo(this);
    dialogo.setWindowTitle(QStringLiteral("Pesquisa Veículo"));
    dialogo.rbPlaca->setEnabled(true);
    dialogo.rbPlaca->setChecked(true);
    if (dialogo.Executa() != 1)
        return false;
    // The text is read before the dialog is closed.
    const QString placa = dialogo.Texto().trimmed();
    dialogo.close();
    CdVeicConsulta = veiculoDaPlaca(*qPlaca, placa);
    FlModo = QLatin1Char('C');
    Inicializa();
    tbPesq->CarregaListaPesquisa(CdVeicConsulta, false);
    return true;
}

void TfrmCadVeic::pbNovoClick() {
    // If the pending changes are not settled, the current vehicle stays on screen untouched.
    if (Modificado && !ConfirmaAlteracoes())
        return;
    mostraPagina(tbVeiculo);
    TfrmCadBaseM1::pbNovoClick();
    tbPesq->CarregaListaPesquisa(-1, false);
    tbPesq->LimpaCliente();
    kdv::controls::FocaControle(dfPlaca);
}

void TfrmCadVeic::pbExcluiClick() {
    if (ConfirmaSimNao(kDesejaCancelar, kdv::forms::kConfirmacao) != MsgButton::Yes)
        return;
    try {
        // Read before the discard, which can change the record's state. Cancelling an edit of
        // vehicle 57 reopens 57; cancelling an unsaved new vehicle gives -999.
        const int codigo = QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted ||
                                   QueryPri->state() == DataSetState::Insert
                               ? -999
                               : codigoVeiculo();
        CancelaPendencias();
        Modificado = false;
        reabreVeiculo(codigo > 0 ? codigo : -999);
    } catch (const std::exception&) {
        // errors of the discard are ignored: the window stays as it stands
    }
}

void TfrmCadVeic::CancelaPendencias() {
    Pendencias->cancela();
    // The audit data goes together with the changes it was held for, so it does not reach a later
    // save.
    auditoria_.reset();
}

// --- what the research and attachment pages ask

int TfrmCadVeic::codigoPesquisa() const {
    return codigoVeiculo();
}

// Gives an invalid QVariant when the field, the row or the value is missing, so the caller can
// tell no owner from a real code.
QVariant TfrmCadVeic::proprietario() const {
    const kdv::data::Field* f = QueryPri->findField(QStringLiteral("cdPropVeic"));
    return f && QueryPri->rowCount() > 0 && !f->isNull() ? f->value() : QVariant();
}

// An invalid date, as this window has no licence to offer. salvaPessoa and nomeAnexo also give
// fixed answers: false and an empty text.
QDate TfrmCadVeic::vencimentoCNH() const {
    return {};
}

bool TfrmCadVeic::salvaPessoa(const QList<kdv::registers::CampoPF>&) {
    return false;
}

// Attachments are keyed by the trimmed plate, not by the vehicle code; with no row the key is
// empty.
QString TfrmCadVeic::chaveAnexo() const {
    const kdv::data::Field* f = QueryPri->findField(QStringLiteral("nrPlaca"));
    return f && QueryPri->rowCount() > 0 ? f->asString().trimmed() : QString();
}

QString TfrmCadVeic::nomeAnexo() const {
    return {};
}

bool TfrmCadVeic::registroExibido() const {
    return QueryPri->isActive() && QueryPri->rowCount() > 0;
}

// A new vehicle not yet saved counts as shown but not as saved.
bool TfrmCadVeic::registroSalvo() const {
    return registroExibido() && codigoVeiculo() > 0 && !kdv::registers::registroNovo(*QueryPri);
}

// A missing field, an empty query and a null code all give 0, which registroSalvo and
// pbExcluiClick read as no vehicle.
int TfrmCadVeic::codigoVeiculo() const {
    const kdv::data::Field* f = QueryPri->findField(QStringLiteral("cdVeic"));
    return f && QueryPri->rowCount() > 0 && !f->isNull() ? int(f->asInteger()) : 0;
}

int TfrmCadVeic::codigoProprietario() const {
    const kdv::data::Field* f = qProp->findField(QStringLiteral("CdPFJ"));
    return f && qProp->isActive() && qProp->rowCount() > 0 && !f->isNull() ? int(f->asInteger())
                                                                           : 0;
}
