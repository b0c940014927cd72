/*
 * Runs the modal dialog that creates or edits one FATCONTRATO row through a single cached dataset,
 * qryContrato, to which the editing controls are bound. The caller sets the contract code and the
 * mode flags before Executa, which loads the row or starts an insert, fills the lists, locks
 * controls and then shows the form. Saving goes in a fixed order: field checks, key for a new row,
 * change-stamp check for an existing one, post, then a transaction that writes the cached change.
 * The state of the dataset, not a separate flag, tells the methods whether the record is new,
 * being edited or already posted and still waiting to be written.
 */
#include "contracts/dialogs/UCadContratoNewContrato.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "contracts/EditorContrato.h"
#include "contracts/VerificacaoCampos.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/ExitCheck.h"
#include "platform/data/DataSet.h"

using kdv::contracts::VerificacaoCampos;
using kdv::data::DataSet;
using kdv::data::DataSetState;

namespace {

// Background of the flow number field when Inicializa leaves it disabled; the free field gets
// kCorNormal instead.
const QColor kCorBloqueado(240, 240, 240);

// The joins are outer ones, so a contract whose customer or operator row is missing still opens.
// C.* has to go on bringing DTALTER, which the update compares as :OLD_DTALTER, and FLFATURADO,
// which Inicializa tests for its locks. The joined and computed columns serve for display and are
// not in the write statements.
const char* const kSqlContrato =
    "SELECT C.*, P.DSNOME, DBO.F_FORMATARCPFCGC(P.NRCGCCPF) AS NRCGCCPFFORMATADO, "
    "[DBO].[FC_SITUACAOCONTRATO](C.FLSITUACAO) AS DSSITUACAO, OI.DSNOMEOP AS DSOPINCL, "
    "OA.DSNOMEOP AS DSOPALTER, OC.DSNOMEOP AS DSOPCANCELAMENTO "
    "FROM FATCONTRATO C (NOLOCK) "
    "LEFT OUTER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI "
    "LEFT OUTER JOIN OP OI (NOLOCK) ON OI.CDOP = C.CDOPINCL "
    "LEFT OUTER JOIN OP OA (NOLOCK) ON OA.CDOP = C.CDOPALTER "
    "LEFT OUTER JOIN OP OC (NOLOCK) ON OC.CDOP = C.CDOPCANCELAMENTO "
    "WHERE C.CDCONTRATO = :CDCONTRATO";

// The end date is bound as its day at 23:59:59 (set before the post).
const char* const kSqlInsere =
    "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, DTINIOPERACAO, VLFATURAMENTOMINIMO, "
    "VLDESCONTOCLIENTE, VLDIAVENCIMENTOFATURA, FLFATURAMESPOSTERIOR, DSOBSCONTRATO, "
    "VLPREVFATURAMENTO, VLTEMPOEXPCONSFROTA, VLTEMPOEXPCONSAGREGADO, VLTEMPOEXPCONSTERCEIRO, "
    "VLTEMPOEXPCADMOTFROTA, VLTEMPOEXPCADMOTAGREGADO, VLTEMPOEXPCADMOTTERCEIRO, "
    "VLTEMPOEXPCADPESSOAFISICA, VLTEMPOEXPCADPROPRIETARIO, VLTEMPOEXPCADVEICULO, "
    "VLTEMPOEXPCADCARRETA, DTALTER, DTINCL, CDOPINCL, CDOPALTER, CDORCAMENTOVENDA, "
    "DTCANCELAMENTO, DSCANCELAMENTO, DTINICONTRATO, DTFIMCONTRATO, CDEMPRESAFATURAMENTO, "
    "FLNAOEXPORTARERP, CDINDICECORRECAO, FLEXPORTADO, FLEXPORTAREXCEL, CDFATGRUPOCLIENTE, "
    "CDTPCONTRATO, FLCONTRATOFISICOVALIDO, DSFLUXO, DTPROXREAJUSTE, FLPARTICULARIDADESREAJUSTE) "
    "VALUES (:CDCONTRATO, :CDCLI, :FLSITUACAO, :DTINIOPERACAO, :VLFATURAMENTOMINIMO, "
    ":VLDESCONTOCLIENTE, :VLDIAVENCIMENTOFATURA, :FLFATURAMESPOSTERIOR, :DSOBSCONTRATO, "
    ":VLPREVFATURAMENTO, :VLTEMPOEXPCONSFROTA, :VLTEMPOEXPCONSAGREGADO, :VLTEMPOEXPCONSTERCEIRO, "
    ":VLTEMPOEXPCADMOTFROTA, :VLTEMPOEXPCADMOTAGREGADO, :VLTEMPOEXPCADMOTTERCEIRO, "
    ":VLTEMPOEXPCADPESSOAFISICA, :VLTEMPOEXPCADPROPRIETARIO, :VLTEMPOEXPCADVEICULO, "
    ":VLTEMPOEXPCADCARRETA, GETDATE(), GETDATE(), :CDOPINCL, :CDOPALTER, :CDORCAMENTOVENDA, "
    ":DTCANCELAMENTO, :DSCANCELAMENTO, :DTINICONTRATO, :DTFIMCONTRATO, :CDEMPRESAFATURAMENTO, "
    ":FLNAOEXPORTARERP, :CDINDICECORRECAO, 0, :FLEXPORTAREXCEL, :CDFATGRUPOCLIENTE, "
    ":CDTPCONTRATO, :FLCONTRATOFISICOVALIDO, :DSFLUXO, :DTPROXREAJUSTE, "
    ":FLPARTICULARIDADESREAJUSTE)";

// The change stamp read goes into the where clause: a contract another operator changed since
// is not overwritten. FLNAOEXPORTARERP is not updated.
const char* const kSqlAltera =
    "UPDATE FATCONTRATO SET dsObsContrato = :DSOBSCONTRATO, cdOpAlter = :CDOPALTER, "
    "dtIniContrato = :DTINICONTRATO, dtFimContrato = :DTFIMCONTRATO, "
    "cdEmpresaFaturamento = :CDEMPRESAFATURAMENTO, cdIndiceCorrecao = :CDINDICECORRECAO, "
    "flExportarExcel = :FLEXPORTAREXCEL, cdFatGrupoCliente = :CDFATGRUPOCLIENTE, "
    "vlPrevFaturamento = :VLPREVFATURAMENTO, cdTpContrato = :CDTPCONTRATO, "
    "flContratoFisicoValido = :FLCONTRATOFISICOVALIDO, dtAlter = GETDATE(), DSFLUXO = :DSFLUXO, "
    "DTPROXREAJUSTE = :DTPROXREAJUSTE, FLPARTICULARIDADESREAJUSTE = :FLPARTICULARIDADESREAJUSTE "
    "WHERE CDCONTRATO = :OLD_CDCONTRATO AND (DTALTER = :OLD_DTALTER OR (DTALTER IS NULL AND "
    ":OLD_DTALTER IS NULL))";

// Builds a check box that stores 1 or 0, the same values Inicializa gives the flag columns of a
// new contract. The caller still has to bind it to its column.
kdv::controls::DBCheckBox* caixaUmZero(QWidget* pai, const char* nome, const QString& titulo) {
    auto* caixa = new kdv::controls::DBCheckBox(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setText(titulo);
    caixa->setValueChecked(QStringLiteral("1"));
    caixa->setValueUnchecked(QStringLiteral("0"));
    return caixa;
}

// The object name is set here, while the column is bound later in the constructor, once
// qryContrato and the controls all exist.
kdv::controls::DBDateEdit* campoData(QWidget* pai, const char* nome) {
    auto* data = new kdv::controls::DBDateEdit(pai);
    data->setObjectName(QString::fromLatin1(nome));
    return data;
}

// The combo returned has no data yet. It needs two bindings from the constructor: setDataSource
// for the contract column it edits and setListSource for the query that offers the choices.
kdv::controls::DBLookupComboBox* lista(QWidget* pai, const char* nome) {
    auto* combo = new kdv::controls::DBLookupComboBox(pai);
    combo->setObjectName(QString::fromLatin1(nome));
    return combo;
}

}  // namespace

// Builds datasets first, then controls, bindings, layout and handlers, because each stage uses
// objects made by the one before. No query is opened here: the contract code is read in
// Inicializa, so the caller can set it after construction.
TfrmCadContratoNewContrato::TfrmCadContratoNewContrato(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewContrato"));
    setWindowTitle(QStringLiteral("Cadastro do contrato"));
    setPosition(Position::OwnerFormCenter);

    // Each dataset gets the form as its parent, so it lives as long as the controls bound to it
    // and needs no delete.
    const auto consulta = [this](const char* nome) {
        auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        q->setObjectName(QString::fromLatin1(nome));
        return q;
    };
    qryContrato = consulta("qryContrato");
    // With cached updates a post only stores the change in memory. The two statements set below
    // run when gravaRegistro applies the cache, which is what lets a failed write be tried again
    // without typing the data anew.
    qryContrato->setCachedUpdates(true);
    qryContrato->updateStatements().setInsertSql(QString::fromLatin1(kSqlInsere));
    qryContrato->updateStatements().setModifySql(QString::fromLatin1(kSqlAltera));
    qryEmpresas = consulta("qryEmpresas");
    qryIndices = consulta("qryIndices");
    qryGrupos = consulta("qryGrupos");
    qryTipos = consulta("qryTipos");
    // Tied to the dataset and not to the Salvar button, so the operator code and the end time are
    // set on any post of this record, whichever code asks for it.
    connect(qryContrato, &DataSet::beforePost, this, [this] { antesDeGravar(); });

    QWidget* c = client();
    lblCliente = new QLabel(c);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblSituacao = new QLabel(c);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    edtDtInicio = campoData(c, "edtDtInicio");
    edtDtFim = campoData(c, "edtDtFim");
    cmbEmpresa = lista(c, "cmbEmpresa");
    cmbIndice = lista(c, "cmbIndice");
    edtProxReajuste = campoData(c, "edtProxReajuste");
    ckParticularidades =
        caixaUmZero(c, "ckParticularidades", QStringLiteral("Há particularidades no reajuste"));
    cmbGrupo = lista(c, "cmbGrupo");
    cmbTipo = lista(c, "cmbTipo");
    mmObs = new kdv::controls::DBMemo(c);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    ckExportarExcel = caixaUmZero(c, "ckExportarExcel", QStringLiteral("Exportar fatura em excel"));
    edtFluxo = new kdv::controls::DBEdit(c);
    edtFluxo->setObjectName(QStringLiteral("edtFluxo"));
    edtFluxo->setCharCase(kdv::controls::CharCase::Upper);
    edtFluxo->setMaxLength(20);
    ckNaoExportarERP =
        caixaUmZero(c, "ckNaoExportarERP", QStringLiteral("Não exportar automaticamente para ERP"));
    // Hidden but still bound: FLNAOEXPORTARERP gets its value from code, and
    // FLCONTRATOFISICOVALIDO keeps the one read or the 0 of a new contract.
    ckNaoExportarERP->hide();
    ckFisicoValido = caixaUmZero(c, "ckFisicoValido", QStringLiteral("Cadastro fisico valido"));
    ckFisicoValido->hide();
    btnSalvar =
        kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"), "Salvar|Grava o contrato");
    btnFechar =
        kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha a janela");
    setCancelButton(btnFechar);

    edtDtInicio->setDataSource(qryContrato, QStringLiteral("DTINICONTRATO"));
    edtDtFim->setDataSource(qryContrato, QStringLiteral("DTFIMCONTRATO"));
    cmbEmpresa->setDataSource(qryContrato, QStringLiteral("CDEMPRESAFATURAMENTO"));
    // The first column is the key stored in the contract and the second the text on show; the
    // names must match the column aliases in abreListas. The other lists follow the same pattern.
    cmbEmpresa->setListSource(qryEmpresas, QStringLiteral("CDEMPRESAFATURAMENTO"),
                              QStringLiteral("DSEMPRESAFATURAMENTO"));
    cmbIndice->setDataSource(qryContrato, QStringLiteral("CDINDICECORRECAO"));
    cmbIndice->setListSource(qryIndices, QStringLiteral("CDINDICECORRECAO"),
                             QStringLiteral("DSINDICECORRECAO"));
    edtProxReajuste->setDataSource(qryContrato, QStringLiteral("DTPROXREAJUSTE"));
    ckParticularidades->setDataSource(qryContrato, QStringLiteral("FLPARTICULARIDADESREAJUSTE"));
    cmbGrupo->setDataSource(qryContrato, QStringLiteral("CDFATGRUPOCLIENTE"));
    cmbGrupo->setListSource(qryGrupos, QStringLiteral("CDFATGRUPOCLIENTE"),
                            QStringLiteral("DSDESCRICAOGRUPOCLIENTE"));
    cmbTipo->setDataSource(qryContrato, QStringLiteral("CDTPCONTRATO"));
    cmbTipo->setListSource(qryTipos, QStringLiteral("CDTPCONTRATO"), QStringLiteral("DSDESC"));
    mmObs->setDataSource(qryContrato, QStringLiteral("DSOBSCONTRATO"));
    ckExportarExcel->setDataSource(qryContrato, QStringLiteral("FLEXPORTAREXCEL"));
    edtFluxo->setDataSource(qryContrato, QStringLiteral("DSFLUXO"));
    ckNaoExportarERP->setDataSource(qryContrato, QStringLiteral("FLNAOEXPORTARERP"));
    ckFisicoValido->setDataSource(qryContrato, QStringLiteral("FLCONTRATOFISICOVALIDO"));

    auto* periodo = new QFormLayout;
    periodo->addRow(QStringLiteral("Data de início:"), edtDtInicio);
    periodo->addRow(QStringLiteral("Data de término:"), edtDtFim);
    auto* gbEmpresa = new QGroupBox(QStringLiteral("Empresa para faturamento"), c);
    (new QVBoxLayout(gbEmpresa))->addWidget(cmbEmpresa);
    cmbEmpresa->setParent(gbEmpresa);
    auto* gbReajustes = new QGroupBox(QStringLiteral("Reajustes"), c);
    auto* reajustes = new QFormLayout(gbReajustes);
    reajustes->addRow(QStringLiteral("Índice:"), cmbIndice);
    reajustes->addRow(QStringLiteral("Próximo reajuste:"), edtProxReajuste);
    reajustes->addRow(ckParticularidades);
    auto* outros = new QFormLayout;
    outros->addRow(QStringLiteral("Grupo de cliente/contrato:"), cmbGrupo);
    outros->addRow(QStringLiteral("Serviço do contrato:"), cmbTipo);
    outros->addRow(QStringLiteral("Fluxo de início de operação:"), edtFluxo);
    auto* gbObs = new QGroupBox(QStringLiteral("Observações"), c);
    (new QVBoxLayout(gbObs))->addWidget(mmObs);
    mmObs->setParent(gbObs);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ckExportarExcel);
    botoes->addWidget(ckNaoExportarERP);
    botoes->addWidget(ckFisicoValido);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(lblCliente);
    vertical->addWidget(lblSituacao);
    vertical->addLayout(periodo);
    vertical->addWidget(gbEmpresa);
    vertical->addWidget(gbReajustes);
    vertical->addLayout(outros);
    vertical->addWidget(gbObs);
    vertical->addLayout(botoes);
    resize(560, 560);

    // Leaving the start date fills in the dates that depend on it. The handler returns true in
    // every case, as a missing date is reported by verificaCampos at the save and not here.
    kdv::controls::ExitCheck::install(edtDtInicio, [this](QWidget*&) {
        edtDtInicioExit();
        return true;
    });
    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { btnFecharClick(); });
}

// Moves the date by whole years and keeps the time of day. From 29/02/2024, one year gives
// 28/02/2025 and five years give 28/02/2029, since neither year has a 29 February.
QDateTime TfrmCadContratoNewContrato::CalcularDataFuturaPorAno(int anos, const QDateTime& data) {
    // QDate::addYears already takes a missing day to the month's last one
    return QDateTime(data.date().addYears(anos), data.time());
}

// Set CdContrato, CdCliente, NovaVenda, SomenteLeitura and FlNaoExportarERP before this call:
// Inicializa reads the first four before the form is shown, and the save reads the last. The value
// returned is the one the modal run gives.
int TfrmCadContratoNewContrato::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

// The order matters. The row must be open before its flow number and invoiced flag are read, and
// the insert must have started before mostraCliente, which picks its source by the dataset's
// state.
void TfrmCadContratoNewContrato::Inicializa() {
    qryContrato->close();
    qryContrato->setSql(QString::fromLatin1(kSqlContrato));
    qryContrato->params() = {{QStringLiteral("CDCONTRATO"), CdContrato}};
    qryContrato->open();

    // the flow number: only a new sale without one yet may type it
    const bool fluxoLivre =
        NovaVenda &&
        qryContrato->fieldByName(QStringLiteral("DSFLUXO")).asString().trimmed().isEmpty();
    // Only this method decides on the flow field; travaCampos does not touch it, so a later lock
    // neither frees nor blocks it.
    edtFluxo->setEnabled(fluxoLivre);
    kdv::contracts::pintaControle(edtFluxo,
                                  fluxoLivre ? kdv::contracts::kCorNormal : kCorBloqueado);

    if (!qryContrato->isEmpty() &&
        qryContrato->fieldByName(QStringLiteral("FLFATURADO")).asInteger() == 1)
        travaCampos(true, true);

    // An operator without this right can still open the dialog and read the contract, but the save
    // button stays disabled.
    btnSalvar->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("090008005")));

    // Code 0 stands for a new contract. The insert leaves the dataset in the Insert state, which
    // btnSalvarClick later takes as the sign to draw a key; until then CDCONTRATO is not filled
    // in.
    if (CdContrato == 0) {
        qryContrato->insert();
        qryContrato->fieldByName(QStringLiteral("CDCLI")).setValue(CdCliente);
        // A starting value only: btnSalvarClick replaces it with FlNaoExportarERP just before the
        // post.
        qryContrato->fieldByName(QStringLiteral("FLNAOEXPORTARERP")).setValue(0);
        qryContrato->fieldByName(QStringLiteral("FLSITUACAO")).setValue(1);
        qryContrato->fieldByName(QStringLiteral("FLEXPORTAREXCEL")).setValue(0);
        qryContrato->fieldByName(QStringLiteral("FLCONTRATOFISICOVALIDO")).setValue(0);
        qryContrato->fieldByName(QStringLiteral("FLPARTICULARIDADESREAJUSTE")).setValue(0);
    }

    abreListas();

    // The second argument is false, so the ERP box is left as it was. As this call also only
    // disables, it cannot undo the locks an invoiced contract received above.
    if (SomenteLeitura)
        travaCampos(true, false);

    mostraCliente();
}

// An existing contract already carries the customer's name, document and situation from the joins
// of kSqlContrato. A row being inserted has none of them, so the name and document are read by
// CdCliente and the situation label is left without text.
void TfrmCadContratoNewContrato::mostraCliente() {
    if (qryContrato->state() != DataSetState::Insert) {
        lblCliente->setText(
            qryContrato->fieldByName(QStringLiteral("DSNOME")).asString() + QStringLiteral(" - ") +
            qryContrato->fieldByName(QStringLiteral("NRCGCCPFFORMATADO")).asString());
        lblSituacao->setText(qryContrato->fieldByName(QStringLiteral("DSSITUACAO")).asString());
        return;
    }
    // a new contract: the customer it is made for
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // The two columns are read by position below, name first and formatted document second, so
    // their order in this select must not change.
    q.setSql(
        QStringLiteral("SELECT DSNOME, DBO.F_FORMATARCPFCGC(NRCGCCPF) AS NRCGCCPF FROM "
                       "CADASTROPFJ (NOLOCK) WHERE CDPFJ = :CDCLI"));
    q.params() = {{QStringLiteral("CDCLI"), CdCliente}};
    q.open();
    // When no customer has this code, the label is simply not filled in and the dialog goes on.
    if (!q.isEmpty())
        lblCliente->setText(q.field(0)->asString() + QStringLiteral(" - ") +
                            q.field(1)->asString());
}

// Opens the four lists behind the combos. ORDER BY 2 sorts by the upper-cased description on show,
// not by the code. Only active billing companies are offered, so a contract can hold a company
// code that has no entry in its list.
void TfrmCadContratoNewContrato::abreListas() {
    qryEmpresas->open(QStringLiteral(
        "SELECT CDEMPRESAFATURAMENTO, UPPER(DSEMPRESAFATURAMENTO) AS DSEMPRESAFATURAMENTO "
        "FROM FATEMPRESAFATURAMENTO (NOLOCK) WHERE FLATIVO = 1 ORDER BY 2"));
    qryIndices->open(
        QStringLiteral("SELECT CDINDICECORRECAO, UPPER(DSINDICECORRECAO) AS DSINDICECORRECAO "
                       "FROM FATINDICECORRECAO (NOLOCK) ORDER BY 2"));
    // an empty first entry
    qryGrupos->open(QStringLiteral(
        "SELECT CDFATGRUPOCLIENTE, DSDESCRICAOGRUPOCLIENTE FROM (SELECT NULL AS CDFATGRUPOCLIENTE, "
        "'' AS DSDESCRICAOGRUPOCLIENTE, 0 AS ORDEM UNION ALL SELECT CDFATGRUPOCLIENTE, "
        "DSDESCRICAOGRUPOCLIENTE, 1 FROM FATGRUPOCLIENTE (NOLOCK)) G "
        "ORDER BY ORDEM, DSDESCRICAOGRUPOCLIENTE"));
    // COMBOFIXA is filtered by DSCHAVE to the contract type entries. CDCODIGO is renamed to
    // CDTPCONTRATO because that is the key name given to cmbTipo in the constructor.
    qryTipos->open(
        QStringLiteral("SELECT CDCODIGO AS CDTPCONTRATO, DSDESC FROM COMBOFIXA (NOLOCK) "
                       "WHERE DSCHAVE = 'cdtpcontrato' ORDER BY DSDESC"));
}

// Sets the whole group to one state, with the ERP box as an option. The notes, the next adjustment
// date, the particularities box and the flow number are outside the group, so they keep their own
// state on a locked contract.
void TfrmCadContratoNewContrato::travaCampos(bool travar, bool incluiFluxoERP) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtDtInicio, edtDtFim, cmbEmpresa, cmbIndice, cmbGrupo,
                                         cmbTipo, ckFisicoValido, ckExportarExcel})
        w->setEnabled(!travar);
    if (incluiFluxoERP)
        ckNaoExportarERP->setEnabled(!travar);
}

// Derives the end and the next adjustment from the start: 15/03/2024 gives an end of 15/03/2029
// and an adjustment on 15/03/2025. Each run sets both again, replacing dates typed before.
void TfrmCadContratoNewContrato::edtDtInicioExit() {
    // Fields may be set only while the record is in insert or edit. Without this test, merely
    // passing through the date of a contract being read would try to write to it.
    if (qryContrato->state() != DataSetState::Insert && qryContrato->state() != DataSetState::Edit)
        return;
    const kdv::data::Field& inicio = qryContrato->fieldByName(QStringLiteral("DTINICONTRATO"));
    if (inicio.isNull())
        return;
    const QDateTime data = inicio.asDateTime();
    qryContrato->fieldByName(QStringLiteral("DTFIMCONTRATO"))
        .setValue(CalcularDataFuturaPorAno(5, data));
    qryContrato->fieldByName(QStringLiteral("DTPROXREAJUSTE"))
        .setValue(CalcularDataFuturaPorAno(1, data));
}

// Runs through all the checks before showing anything, so the operator gets one message with every
// failure. Returns true when the save may go on; it changes no field of the record.
bool TfrmCadContratoNewContrato::verificaCampos() {
    const auto campo = [this](const char* nome) -> const kdv::data::Field& {
        return qryContrato->fieldByName(QString::fromLatin1(nome));
    };
    // A code of 1 or more counts as chosen; 0 and negative numbers count as missing.
    const auto semCodigo = [&](const char* nome) { return campo(nome).asInteger() <= 0; };
    const bool semInicio = campo("DTINICONTRATO").isNull();
    const bool semFim = campo("DTFIMCONTRATO").isNull();
    VerificacaoCampos v;
    v.verifica(semInicio, edtDtInicio,
               QStringLiteral("-Necessário informar a data de início do contrato!"));
    v.verifica(semFim, edtDtFim, QStringLiteral("-Necessário informar a data de fim do contrato!"));
    // The order is compared only when both dates exist, so a missing date gives its own message
    // and not a second one. Times are dropped: a start on 10/05/2024 at 14:00 and an end on
    // 10/05/2024 at 00:00 pass, as a contract may last a single day.
    if (!semInicio && !semFim)
        v.verifica(
            campo("DTFIMCONTRATO").asDateTime().date() < campo("DTINICONTRATO").asDateTime().date(),
            edtDtFim,
            QStringLiteral("- A data de fim não pode ser menor que a data de início do contrato!"));
    v.verifica(semCodigo("CDEMPRESAFATURAMENTO"), cmbEmpresa,
               QStringLiteral("-Necessário informar a empresa para faturamento!"));
    v.verifica(semCodigo("CDFATGRUPOCLIENTE"), cmbGrupo,
               QStringLiteral("-Necessário informar o grupo de cliente/contrato!"));
    v.verifica(semCodigo("CDTPCONTRATO"), cmbTipo,
               QStringLiteral("-Necessário informar o tipo de contrato!"));
    v.verifica(semCodigo("CDINDICECORRECAO"), cmbIndice,
               QStringLiteral("-Necessário informar o índice de reajuste do contrato!"));
    // Required under the same flag that lets Inicializa open the field; for other contracts an
    // empty flow number is accepted.
    if (NovaVenda)
        v.verifica(campo("DSFLUXO").asString().trimmed().isEmpty(), edtFluxo,
                   QStringLiteral("-Necessário informar o fluxo "));
    if (!v.falhou())
        return true;
    MsgAviso(v.mensagem(), QStringLiteral("Atenção"));
    return false;
}

// Runs before each post. A record in insert receives the creating operator and any other the
// changing one, so the creator's code is not replaced by a later edit.
void TfrmCadContratoNewContrato::antesDeGravar() {
    const int operador = kdv::CodigoUsuario().toInt();
    if (qryContrato->state() == DataSetState::Insert)
        qryContrato->fieldByName(QStringLiteral("CDOPINCL")).setValue(operador);
    else
        qryContrato->fieldByName(QStringLiteral("CDOPALTER")).setValue(operador);
    // Only the time changes, so the last day counts in full: 31/12/2028 at 00:00 becomes
    // 31/12/2028 at 23:59:59. Posting again gives the same value, and an empty end date stays
    // empty.
    kdv::data::Field& fim = qryContrato->fieldByName(QStringLiteral("DTFIMCONTRATO"));
    if (!fim.isNull())
        fim.setValue(QDateTime(fim.asDateTime().date(), QTime(23, 59, 59)));
}

// Passes the key and change stamp as they were read, not the current field values, since the
// question is whether the row still matches what this dialog loaded. It lets the save stop with a
// message before the post; the where clause of kSqlAltera makes the same test again at the moment
// of writing.
bool TfrmCadContratoNewContrato::inalteradoNoBanco() {
    return kdv::contracts::RegistroInalterado(
        QStringLiteral("FATCONTRATO"), QStringLiteral("CDCONTRATO"),
        qryContrato->fieldByName(QStringLiteral("CDCONTRATO")).oldValue(),
        qryContrato->fieldByName(QStringLiteral("DTALTER")).oldValue());
}

// Writes the cached change in one transaction. The cache is cleared only after the commit: if
// either step throws, the change is still pending, the exception goes on to the caller and Salvar
// can be pressed again.
void TfrmCadContratoNewContrato::gravaRegistro() {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    conexao.beginTransaction();
    try {
        qryContrato->applyUpdatesKept();
        conexao.commit();
    } catch (...) {
        // A commit that fails may already have ended the transaction, and a rollback without one
        // could raise an error that hides the first.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    qryContrato->commitUpdates();
}

// Any early return before the post leaves the typed data on screen, except the two that close the
// form: nothing to save, and no key for a new contract. An exception from gravaRegistro also skips
// closeForm, so the dialog stays open for another try.
void TfrmCadContratoNewContrato::btnSalvarClick() {
    const DataSetState estado = qryContrato->state();
    const bool editando = estado == DataSetState::Insert || estado == DataSetState::Edit;
    // an existing contract left as it was read: nothing to write
    if (!editando && !qryContrato->updatesPending()) {
        closeForm();
        return;
    }
    // Checked before the key is drawn, so a refused form does not use up a number.
    if (!verificaCampos())
        return;
    // After a failed write the new row is posted but still cached: its state is no longer Insert,
    // while its update status is Inserted. Testing both keeps it new on the second click, so it
    // skips the stamp check, which makes sense only for a row already in the table.
    const bool novo = estado == DataSetState::Insert ||
                      qryContrato->updateStatus() == kdv::data::UpdateStatus::Inserted;
    // True only on the first attempt. On a retry the row keeps the key drawn before, so no second
    // number is taken for the same contract.
    if (novo && estado == DataSetState::Insert) {
        // the key is drawn once: no key drops the record
        const int chave = kdv::lib::BuscaIDUmaVez(QStringLiteral("cdContrato"));
        if (chave <= 0) {
            // Cancelling first means FormCloseQuery no longer finds an insert in progress when the
            // form closes.
            qryContrato->cancel();
            MsgAviso(QStringLiteral("Não foi possível gravar o novo contrato. Tente novamente."),
                     QStringLiteral("Atenção"));
            closeForm();
            return;
        }
        qryContrato->fieldByName(QStringLiteral("CDCONTRATO")).setValue(chave);
        // The value chosen by the caller goes in with the insert. It has to be set now, because
        // kSqlAltera leaves this column out and a later edit here would not write it.
        qryContrato->fieldByName(QStringLiteral("FLNAOEXPORTARERP")).setValue(FlNaoExportarERP);
        if (!NovaVenda)
            qryContrato->fieldByName(QStringLiteral("DSFLUXO")).clear();
    }
    // The form stays open and the edit is not posted, so the operator can still see what was
    // typed.
    if (!novo && !inalteradoNoBanco()) {
        MsgAviso(kdv::contracts::kMsgRegistroAlterado, QStringLiteral("Atenção"));
        return;
    }
    // Posting fires antesDeGravar and moves the record into the cache. On a retry the record is
    // already there, so only the write is repeated.
    if (editando)
        qryContrato->post();
    gravaRegistro();
    closeForm();
}

// Makes no check of its own; questions about unsaved changes belong to FormCloseQuery.
void TfrmCadContratoNewContrato::btnFecharClick() {
    closeForm();
}

// The answer depends on the state of qryContrato. After a successful save the record is posted and
// commitUpdates has cleared the cache, so no change is left waiting.
bool TfrmCadContratoNewContrato::FormCloseQuery() {
    return kdv::contracts::ConfirmaFechamentoEditor(*qryContrato);
}
