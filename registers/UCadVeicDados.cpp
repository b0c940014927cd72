// The vehicle register's data: its queries and statements, the pending group, the lookup lists
// and loading a vehicle with its owner.

#include <QLineEdit>

#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/controls/LineEditText.h"
#include "platform/data/DataSet.h"
#include "registers/GravacaoPF.h"
#include "registers/MontagemTela.h"
#include "registers/SqlPessoa.h"
#include "registers/SqlVeiculo.h"
#include "registers/UCadVeic.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::registers::PendingGroup;
using namespace kdv::registers::sql;

namespace {

// Builds the form's data sets and wires their events, so that opening a vehicle brings in
// everything that hangs on it. reabreVeiculo only opens QueryPri: its afterOpen fills the
// alienator edits and the dependent lists, and its afterScroll records the loaded plate and
// tracker numbers and then reads the owner, the PF row and the vehicle's lists. montaDados has to
// run first, because it creates the data sets, the event links and the Pendencias group that the
// other methods use.
const QString kCodigo = QStringLiteral("CDPFJ");

// A missing field, a closed data set and an empty result all give a null QVariant, so callers test
// isNull() once and need no state check of their own.
QVariant valor(const DataSet& ds, const char* campo) {
    const kdv::data::Field* f = ds.findField(QLatin1String(campo));
    return f && ds.isActive() && ds.rowCount() > 0 ? f->value() : QVariant();
}

}  // namespace

void TfrmCadVeic::montaDados() {
    SQLSelect = kSelectVeiculo;
    SQLWhere = kWhereVazio;
    QueryPri->updateStatements().setInsertSql(kInsertVeiculo);
    QueryPri->updateStatements().setModifySql(kUpdateVeiculo);

    qProp = kdv::registers::tela::consulta(this, QStringLiteral("qProp"), true);
    kdv::registers::PreparaGravacaoCadastro(*qProp, kdv::registers::ColunasCadastro::ComRNTRC);
    qPFProp = kdv::registers::tela::consulta(this, QStringLiteral("qPFProp"), true);
    kdv::registers::PreparaGravacaoPF(*qPFProp, kdv::registers::ColunasPF::SemApelido);

    qMarca = kdv::registers::tela::consulta(this, QStringLiteral("qMarca"), false);
    qModelo = kdv::registers::tela::consulta(this, QStringLiteral("qModelo"), false);
    qCombustivel = kdv::registers::tela::consulta(this, QStringLiteral("qCombustivel"), false);
    qTipoVeic = kdv::registers::tela::consulta(this, QStringLiteral("qTipoVeic"), false);
    qCarroceria = kdv::registers::tela::consulta(this, QStringLiteral("qCarroceria"), false);
    qCor = kdv::registers::tela::consulta(this, QStringLiteral("qCor"), false);
    qCidade = kdv::registers::tela::consulta(this, QStringLiteral("qCidade"), false);
    qEmpRastr = kdv::registers::tela::consulta(this, QStringLiteral("qEmpRastr"), false);
    qEmpRastr2 = kdv::registers::tela::consulta(this, QStringLiteral("qEmpRastr2"), false);
    qNivelSeg = kdv::registers::tela::consulta(this, QStringLiteral("qNivelSeg"), false);
    qOrgaoEmissor = kdv::registers::tela::consulta(this, QStringLiteral("qOrgaoEmissor"), false);
    qPlaca = kdv::registers::tela::consulta(this, QStringLiteral("qPlaca"), false);
    qContagem = kdv::registers::tela::consulta(this, QStringLiteral("qContagem"), false);

    // The error is shown here and the write then ends in Abort. PostRegistro catches that
    // exception without a message, so the operator sees the error once.
    for (DataSet* ds : {qProp, qPFProp})
        ds->onUpdateError = [](DataSet&, kdv::data::UpdateKind, const std::exception& e) {
            kdv::MostraErroBanco(e);
            return kdv::data::UpdateAction::Abort;
        };

    Pendencias = new PendingGroup(
        QueryPri, &Modificado, pbNovo, pbSalva, pbExclui, [this] { return CodOperador; }, this);
    // The owner and its PF row are written by the save itself, before the vehicle.
    PendingGroup::Lista dono = PendingGroup::Lista::filha(QStringLiteral("CADASTROPFJ"), qProp,
                                                          QString(), {"DtIncl", "DtAlter", "CdOp"});
    // Propria keeps the group's own NaTransacao writing away from these rows; gravaProprietario
    // writes them, because the vehicle needs the owner's key first.
    dono.escrita = PendingGroup::Escrita::Propria;
    Pendencias->adiciona(dono);
    PendingGroup::Lista pf = PendingGroup::Lista::filha(QStringLiteral("PF"), qPFProp, QString());
    pf.escrita = PendingGroup::Escrita::Propria;
    Pendencias->adiciona(pf);

    connect(QueryPri, &DataSet::afterOpen, this, [this] { depoisDeAbrir(); });
    connect(QueryPri, &DataSet::afterScroll, this, [this] {
        // A scroll caused by an insert is left out: depoisDeMover would read the owner and the
        // lists again for code -1. The afterInsert step below prepares a new vehicle instead.
        if (QueryPri->state() != DataSetState::Insert)
            depoisDeMover();
    });
    connect(QueryPri, &DataSet::afterInsert, this, [this] {
        // A new vehicle starts without a brand, model list or body types.
        qModelo->close();
        qCarroceria->close();
        // With empty starting values, a tracker number typed for the new vehicle counts as changed
        // in ValidaRastreadores.
        rastreadorCarregado_[0].clear();
        rastreadorCarregado_[1].clear();
        ajustaRastreador();
        tbAnexos->AtualizaBotoes();
    });
    // An open that reads rows ends in a scroll: the rules run once per reading.
    connect(qProp, &DataSet::afterOpen, this, [this] {
        // An empty reading brings no scroll to rely on, so the rules are run from here; with rows
        // the afterScroll link runs them.
        if (qProp->rowCount() == 0)
            regraDoCliente();
    });
    connect(qProp, &DataSet::afterScroll, this, [this] { regraDoCliente(); });
    connect(qPFProp, &DataSet::afterOpen, this, [this] {
        if (qPFProp->rowCount() == 0)
            regraDoClientePF();
    });
    connect(qPFProp, &DataSet::afterScroll, this, [this] { regraDoClientePF(); });
}

void TfrmCadVeic::abreListas() {
    kdv::SelectSQL(*qMarca, kSelectMarcas);
    kdv::SelectSQL(*qCombustivel, kSelectCombustiveis);
    kdv::SelectSQL(*qTipoVeic, kSelectTiposVeiculo);
    kdv::SelectSQL(*qCor, kSelectCores);
    kdv::SelectSQL(*qCidade, kSelectCidades);
    // The two company lists share the select and the ordering; only the principal one adds
    // kComNomeFantasia. Each combo has a data set of its own.
    kdv::SelectSQL(*qEmpRastr, kSelectEmpresasRastreamento + kComNomeFantasia + kPorNomeFantasia);
    kdv::SelectSQL(*qEmpRastr2, kSelectEmpresasRastreamento + kPorNomeFantasia);
    kdv::SelectSQL(*qOrgaoEmissor,
                   QStringLiteral("SELECT cdOrgaEmisRG, dsNomeCurto FROM orgaoemisrg (NOLOCK) "
                                  "ORDER BY dsNomeCurto"));
    // These three depend on the vehicle shown, so they go through their own methods, which also
    // cope with no vehicle being open.
    reabreModelos();
    reabreCarrocerias();
    reabreNiveis();
}

// Nothing else is loaded here: the open fires the links made in montaDados, and these read the
// owner, the lists and the tracker data.
void TfrmCadVeic::reabreVeiculo(int codigo) {
    kdv::SelectSQL(*QueryPri, selectPorCodigo_.texto(SQLSelect, kWhereVeiculo),
                   {{QStringLiteral("CDVEIC"), codigo}});
}

void TfrmCadVeic::reabreModelos() {
    const QVariant marca = valor(*QueryPri, "cdMarcaVeic");
    // Without a brand the model list is closed, so models of the brand shown before cannot stay on
    // offer.
    if (marca.isNull()) {
        qModelo->close();
        return;
    }
    kdv::registers::tela::abreLista(*qModelo, kSelectModelos, {{QStringLiteral("marca"), marca}});
}

void TfrmCadVeic::reabreCarrocerias() {
    const QVariant tipo = valor(*QueryPri, "cdTpVeic");
    if (tipo.isNull()) {
        qCarroceria->close();
        return;
    }
    kdv::registers::tela::abreLista(*qCarroceria, kSelectCarrocerias,
                                    {{QStringLiteral("tipo"), tipo}});
}

// Unlike the model and body-type lists, this one is opened even without a company, with -1 as the
// parameter in place of NULL.
void TfrmCadVeic::reabreNiveis() {
    const QVariant empresa = valor(*QueryPri, "cdEmpRastrea");
    kdv::registers::tela::abreLista(
        *qNivelSeg, kSelectNiveis,
        {{QStringLiteral("empresa"), empresa.isNull() ? QVariant(-1) : empresa}});
}

// After the vehicle is read: the alienator edits, the model and body-type lists.
void TfrmCadVeic::depoisDeAbrir() {
    {
        // The document edit's signals are held back while the stored value goes in, so that
        // loading is not taken for typing. The name edit's enabled state is therefore set by hand
        // below.
        const QSignalBlocker doc(edAlienadoDoc);
        kdv::controls::setTextIfChanged(edAlienadoDoc,
                                        valor(*QueryPri, "nrCGCCPFAlienado").toString().trimmed());
    }
    kdv::controls::setTextIfChanged(edAlienadoNome,
                                    valor(*QueryPri, "dsNomeAlienado").toString().trimmed());
    // The name can be typed only once there is a document.
    edAlienadoNome->setEnabled(!edAlienadoDoc->text().trimmed().isEmpty());
    reabreModelos();
    reabreCarrocerias();
    tbAnexos->AtualizaBotoes();
}

// After every move of the vehicle: its owner and lists, the tracker page, the buttons.
void TfrmCadVeic::depoisDeMover() {
    // An open query without rows, or a row without a code, counts as no vehicle; both codes then
    // go on as -1.
    const bool tem = QueryPri->rowCount() > 0 && codigoVeiculo() > 0;
    placaCarregada_ = valor(*QueryPri, "nrPlaca").toString().trimmed();
    // ValidaRastreadores compares the numbers at the save with these two to tell whether the
    // operator changed them.
    rastreadorCarregado_[0] = valor(*QueryPri, "cdEnderRastr").toString().trimmed();
    rastreadorCarregado_[1] = valor(*QueryPri, "cdEnderRastr2").toString().trimmed();
    CarregaDadosVeiculo(tem ? codigoVeiculo() : -1,
                        tem ? valor(*QueryPri, "cdPropVeic").toInt() : -1);
    ajustaRastreador();
    tbAnexos->AtualizaBotoes();
}

void TfrmCadVeic::CarregaDadosVeiculo(int cdVeic, int cdPropVeic) {
    // Owner codes of zero or below are replaced by -111, so a vehicle without an owner still opens
    // both queries instead of keeping the rows of the previous one. For example, cdPropVeic 0 and
    // -1 both read with -111, while 57 reads with 57.
    const int dono = cdPropVeic > 0 ? cdPropVeic : -111;
    // Lives until the method returns, so it covers the owner's reading, the opening of the lists
    // and the final clearing.
    const PendingGroup::Leitura leitura(*Pendencias);
    kdv::SelectSQL(*qProp, selectDoDono_.texto(kSelectPessoa, kWherePessoa), {{kCodigo, dono}});
    kdv::SelectSQL(*qPFProp, kdv::registers::SelectPF(), {{kCodigo, dono}});
    documentoCarregado_ = valor(*qProp, "nrCGCCPF").toString().trimmed();
    mascaraDocumento();
    // Read again on each load because the levels depend on the tracking company of the vehicle
    // just reached.
    reabreNiveis();
    Pendencias->abre(cdVeic);
    // Comes after every reading, so that a vehicle just loaded starts with nothing pending.
    Pendencias->limpa();
}
