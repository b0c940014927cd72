/*
 * Builds the three vehicle tabs of the contracts window and decides which tabs the customer gets.
 * The tabs share one dataset: whichever tab runs Carrega closes it and opens it again for its own
 * service type and period, and the open and close signals refresh the total in all three. The
 * commands act on the rows now in that dataset, then read it again so that the grid shows what the
 * database holds. VerificaAbasVeiculos works apart from the list: it reads the customer's contract
 * items and sets the window's flags, which start out false on every call.
 */
#include "contracts/AbaVeiculos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "contracts/AbaServicosContrato.h"
#include "contracts/EditorContrato.h"
#include "contracts/UCadContratoNew.h"
#include "contracts/dialogs/ListaContrato.h"
#include "contracts/dialogs/uCadContratoNewVeiculos.h"
#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using kdv::data::DataSet;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;
using kdv::ui::MsgButton;

namespace kdv::contracts {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Shown both when the loaded row is already marked as invoiced and when the database turns out to
// hold it as invoiced at the moment of deletion.
const QString kFaturado = QStringLiteral("Este veículo já foi faturado e não pode ser excluido!");

// A row that does not fill the tab's month.
const QColor kCorMesIncompleto(0xF1, 0xEF, 0xE2);

// "Visualizar tudo": every period the vehicles can hold.
const QDateTime kInicioTudo(QDate(2000, 1, 1), QTime(0, 0));
const QDateTime kFimTudo(QDate(2099, 1, 1), QTime(0, 0));

}  // namespace

// Wires one tab to the shared list. The widgets must exist before the signals are connected, since
// the check box is created in monta and the list's signals write to the label and the grid made
// there.
AbaVeiculos::AbaVeiculos(TfrmCadContratoNew* janela, DataSet* lista, DescricaoAbaVeiculos descricao)
    : QObject(janela), janela(janela), qryVeiculosGerenciados(lista), descricao(descricao) {
    // Taken before monta because the colour rule set up there reads the month through this
    // pointer.
    referencia = descricao.aba->referencia;
    monta();
    // The tab's load hook ignores its argument: Carrega finds the customer, type and period by
    // itself.
    descricao.aba->carga = [this](const QVariant&) { Carrega(); };
    connect(referencia, &ReferenciaMes::referenciaAlterada, this,
            [this] { guarded([this] { Carrega(); }); });
    connect(ckbVisualizarTodos, &QCheckBox::clicked, this,
            [this] { guarded([this] { Carrega(); }); });
    // The list is shared, so this runs in each of the three tabs when any of them opens it. Every
    // grid and total follows the same rows, whichever tab did the loading.
    connect(lista, &DataSet::afterOpen, this, [this] {
        mostraTotal();
        gtvVeiculosGerenciados->resizeColumnsToContents();
    });
    // A closed list counts as no vehicles, so the number disappears at once instead of staying
    // from the previous customer or month.
    connect(lista, &DataSet::afterClose, this, [this] { mostraTotal(); });
}

// Fills a tab that already has a layout. It relies on the shape of that layout: a vertical box
// whose first item is the month line and whose last item is a stretch.
void AbaVeiculos::monta() {
    QWidget* aba = descricao.aba;
    auto* vertical = qobject_cast<QVBoxLayout*>(aba->layout());
    // the tab's own layout: the month picker's line, then a stretch that the list replaces
    delete vertical->takeAt(vertical->count() - 1);
    // Item 0 must be a horizontal layout; the check box and the buttons below are inserted into it
    // without a null test.
    auto* linhaMes = qobject_cast<QHBoxLayout*>(vertical->itemAt(0)->layout());
    ckbVisualizarTodos = new QCheckBox(QStringLiteral("Visualizar tudo"), aba);
    ckbVisualizarTodos->setObjectName(QString::fromLatin1(descricao.visualizarTudo));
    // Position 1 puts the box right after the first item of the month line.
    linhaMes->insertWidget(1, ckbVisualizarTodos);

    const auto botao = [aba](const char* nome, const char* dica, QStyle::StandardPixmap icone) {
        QPushButton* b = newButton(aba, nome, QString(), dica);
        b->setIcon(aba->style()->standardIcon(icone));
        return b;
    };
    btnRecarregar = botao("btnRecarregarVeiculos", "Recarregar veículos|Recarregar veículos",
                          QStyle::SP_BrowserReload);
    btnIncluir = botao("btnIncluirVeiculos", "Incluir veículos|Incluir veículos",
                       QStyle::SP_FileDialogNewFolder);
    // The hint text goes in twice, split by a bar, like the fixed hints of the other buttons. The
    // joined bytes need a named variable because only a raw pointer to them is handed to the
    // button helper.
    const QByteArray dicaAlterar =
        QByteArray(descricao.dicaAlterar) + '|' + QByteArray(descricao.dicaAlterar);
    btnAlterar =
        botao("btnAlterarVeiculos", dicaAlterar.constData(), QStyle::SP_FileDialogDetailedView);
    btnExcluir = botao("btnExcluirVeiculo", "Apagar veículo|Apagar veículo", QStyle::SP_TrashIcon);
    btnExportar = botao("btnExportarVeiculos",
                        "Exportar dados do grid de veículos|Exportar dados do grid de veículos",
                        QStyle::SP_DialogSaveButton);
    // Each button goes in just before the last item of the line. As the count grows by one each
    // time, they keep the order of this list: with 3 items the first lands at index 2, the next at
    // index 3.
    for (QPushButton* b : {btnRecarregar, btnIncluir, btnAlterar, btnExcluir, btnExportar})
        linhaMes->insertWidget(linhaMes->count() - 1, b);

    gtvVeiculosGerenciados = new controls::DBGrid(aba);
    gtvVeiculosGerenciados->setObjectName(QStringLiteral("gtvVeiculosGerenciados"));
    gtvVeiculosGerenciados->setDataSet(qryVeiculosGerenciados);
    gtvVeiculosGerenciados->setMultiSelect(true);
    GridColumn faturado{QStringLiteral("flFaturado"), QStringLiteral("Já faturado")};
    // Shows the invoiced flag as a box instead of a 0 or 1.
    faturado.checkBox = true;
    gtvVeiculosGerenciados->dataModel()->setColumns({
        colunaData(QStringLiteral("DTINI"), QStringLiteral("Dt. início")),
        colunaData(QStringLiteral("DTFIM"), QStringLiteral("Dt. Fim")),
        {QStringLiteral("NRPLACA"), QStringLiteral("Placa")},
        {QStringLiteral("dias"), QStringLiteral("Dias")},
        {QStringLiteral("PossuiMonitoracao"), QStringLiteral("Monitoração")},
        faturado,
        colunaDataHora(QStringLiteral("dtIncl"), QStringLiteral("Inclusão")),
        {QStringLiteral("dsOpIncl"), QStringLiteral("Usuário que incluiu")},
        colunaDataHora(QStringLiteral("dtAlter"), QStringLiteral("Alteração")),
        {QStringLiteral("dsOpAlter"), QStringLiteral("Usuário que alterou")},
    });
    gtvVeiculosGerenciados->resizeColumnsToContents();
    vertical->addWidget(gtvVeiculosGerenciados, 1);
    lblTotal = new QLabel(aba);
    lblTotal->setObjectName(QStringLiteral("lblTotalVeiculos"));
    vertical->addWidget(lblTotal);
    mostraTotal();

    // Colours the rows whose days fall short of the month in the picker. In February 2024, which
    // has 29 days, a row with 28 is coloured and one with 29 is not. The month comes from the
    // picker even while "Visualizar tudo" is ticked.
    cores = new controls::RowColorDelegate(gtvVeiculosGerenciados);
    cores->setRules({controls::RowColorRule{
        [this](const QModelIndex& i) {
            // The field is looked up on each call, and a list without it simply gets no colour.
            const data::Field* dias = qryVeiculosGerenciados->findField(QStringLiteral("dias"));
            if (!dias)
                return false;
            const int diasDoMes = QDate(referencia->ano(), referencia->mes(), 1).daysInMonth();
            return qryVeiculosGerenciados->valueAt(i.row(), dias->index()).toInt() < diasDoMes;
        },
        kCorMesIncompleto}});

    connectGuarded(btnRecarregar, this, [this] { btnRecarregarClick(); });
    connectGuarded(btnIncluir, this, [this] { actInsereVeiculoExecute(); });
    connectGuarded(btnAlterar, this, [this] { btnEditarMultiplosClick(); });
    connectGuarded(btnExcluir, this, [this] { actRemoverVeiculoExecute(); });
    connectGuarded(btnExportar, this, [this] { actExportaVeicExecute(); });
    connect(gtvVeiculosGerenciados, &controls::DBGrid::recordDoubleClicked, this,
            [this] { guarded([this] { gtvVeiculosGerenciadosDblClick(); }); });
}

// Reads a field of the contract in focus. With the contract list closed or empty the result is an
// invalid value, which turns into 0 as a number, so callers can test for a missing contract
// without asking for it first.
QVariant AbaVeiculos::campo(const char* nome) const {
    const DataSet* q = janela->QueryPri;
    if (!q->isActive() || q->isEmpty())
        return {};
    return q->fieldByName(QString::fromLatin1(nome)).value();
}

bool AbaVeiculos::temVeiculo() const {
    return qryVeiculosGerenciados->isActive() && !qryVeiculosGerenciados->isEmpty();
}

// Zero vehicles and a closed list look the same: the caption stays and no number follows it.
void AbaVeiculos::mostraTotal() {
    const int n = temVeiculo() ? qryVeiculosGerenciados->recordCount() : 0;
    lblTotal->setText(QStringLiteral("Total de veículos: ") +
                      (n > 0 ? QString::number(n) : QString()));
}

// Loads the shared list for this tab, replacing what another tab had in it.
void AbaVeiculos::Carrega() {
    // The key of customer and type is recorded before the early return, so it is also set when
    // there is no contract and the list stays closed.
    janela->chaveVeiculos = QVariantList{janela->CdCliente, descricao.tipo};
    qryVeiculosGerenciados->close();
    // Without a contract in focus the list is left closed, which empties the grid and the total.
    if (campo("CDCONTRATO").toInt() <= 0)
        return;
    const PeriodoReferencia periodo = ckbVisualizarTodos->isChecked()
                                          ? PeriodoReferencia{kInicioTudo, kFimTudo}
                                          : referencia->periodo();
    qryVeiculosGerenciados->setSql(
        QStringLiteral("EXEC FATSPVEICULOSCONTRATO :CDCLI, :FLTIPOSERVICO, :DTINI, :DTFIM"));
    // These parameters stay in the dataset after the open, and btnRecarregarClick uses them again.
    qryVeiculosGerenciados->params() = {{QStringLiteral("CDCLI"), campo("CDCLI")},
                                        {QStringLiteral("FLTIPOSERVICO"), descricao.tipo},
                                        {QStringLiteral("DTINI"), periodo.inicio},
                                        {QStringLiteral("DTFIM"), periodo.fim}};
    qryVeiculosGerenciados->open();
}

// Repeats the last query with the parameters it had. Only a list that has never been given
// parameters goes through Carrega, which works them out from the contract and the period.
void AbaVeiculos::btnRecarregarClick() {
    if (qryVeiculosGerenciados->params().isEmpty()) {
        Carrega();
        return;
    }
    qryVeiculosGerenciados->close();
    qryVeiculosGerenciados->open();
}

// Takes row numbers counted from 0. An empty list opens the dialog with no vehicle to change,
// which is how inclusion works.
void AbaVeiculos::abreDialogo(const QList<int>& linhasAlterar) {
    std::unique_ptr<TfrmCadContratoNewVeiculos> dialogo(
        forms::Forms::create<TfrmCadContratoNewVeiculos>(janela));
    dialogo->DtFimContrato = campo("DTFIMCONTRATO").toDateTime();
    // The contract's own customer comes first; the window's customer serves when no contract is in
    // focus or the field is null.
    const QVariant cliente = campo("CDCLI");
    dialogo->CdCliente = cliente.isNull() ? janela->CdCliente : cliente.toInt();
    dialogo->FlTipoServico = descricao.tipo;
    DataSet* q = qryVeiculosGerenciados;
    const auto valor = [q](int linha, const char* nome) {
        return q->valueAt(linha, q->fieldByName(QString::fromLatin1(nome)).index());
    };
    // The values are passed from the list before the dialog runs, because the Carrega at the end
    // closes that dataset.
    for (int linha : linhasAlterar)
        dialogo->IncluiAlteracao(
            valor(linha, "NRPLACA").toString(), valor(linha, "CDVEIC").toInt(),
            valor(linha, "DTINI").toDateTime(), valor(linha, "DTFIM").toDateTime(),
            valor(linha, "cdContratoVeic").toInt(), valor(linha, "flFaturado").toInt());
    dialogo->Executa();
    // The dialog is destroyed before the list is read again. The reading happens whatever the user
    // did in it, since its outcome is not looked at.
    dialogo.reset();
    Carrega();
}

void AbaVeiculos::actInsereVeiculoExecute() {
    abreDialogo({});
}

void AbaVeiculos::gtvVeiculosGerenciadosDblClick() {
    if (!temVeiculo())
        return;
    // recNo counts from 1 and the rows from 0, so the first record gives row 0.
    abreDialogo({qryVeiculosGerenciados->recNo() - 1});
}

// Works on the grid's selection, not on the current record. The closed or empty list is tested
// first and ends in the same warning as an empty selection.
void AbaVeiculos::btnEditarMultiplosClick() {
    const QList<int> linhas = temVeiculo() ? gtvVeiculosGerenciados->selectedRows() : QList<int>();
    if (linhas.isEmpty()) {
        janela->MsgAviso(QStringLiteral("Não foram selecionados veículos para alterar!"), kAtencao);
        return;
    }
    abreDialogo(linhas);
}

// Deletes the current record only, even when several rows are selected. The invoiced flag is
// checked twice: here in the loaded row, to refuse early, and again in the DELETE.
void AbaVeiculos::actRemoverVeiculoExecute() {
    if (!temVeiculo())
        return;
    DataSet* q = qryVeiculosGerenciados;
    if (q->fieldByName(QStringLiteral("flFaturado")).asInteger() == 1) {
        janela->MsgAviso(kFaturado, kAtencao);
        return;
    }
    const QString placa = q->fieldByName(QStringLiteral("NRPLACA")).asString();
    if (janela->Confirma(
            QStringLiteral("Deseja realmente excluir o veículo \"%1\" do contrato?").arg(placa),
            kAtencao, 1) != MsgButton::Yes)
        return;
    // The key is read before the statement and used for both the deletion and the check after it.
    const QVariant chave = q->fieldByName(QStringLiteral("cdContratoVeic")).value();
    // an invoiced row is never deleted, also when another workstation invoiced it meanwhile
    const db::ExecResult r = lib::conexaoDb().execute(
        QStringLiteral("DELETE FROM FATCONTRATOVEICULO WHERE CDCONTRATOVEIC = :CDCONTRATOVEIC "
                       "AND ISNULL(FLFATURADO, 0) = 0"),
        {{QStringLiteral("CDCONTRATOVEIC"), chave}});
    // No row deleted means that the vehicle was invoiced meanwhile or that the row is already
    // gone. The second query tells them apart, and only the first case gets a warning.
    if (r.rowsAffected == 0) {
        const db::ExecResult faturado = lib::conexaoDb().execute(
            QStringLiteral("SELECT 1 FROM FATCONTRATOVEICULO WHERE CDCONTRATOVEIC = "
                           ":CDCONTRATOVEIC AND FLFATURADO = 1"),
            {{QStringLiteral("CDCONTRATOVEIC"), chave}});
        if (!faturado.resultSets.value(0).rows.isEmpty())
            janela->MsgAviso(kFaturado, kAtencao);
    }
    // Read again in every case, so a row that was removed or invoiced elsewhere also shows its
    // real state.
    btnRecarregarClick();
}

void AbaVeiculos::actExportaVeicExecute() {
    // Only a closed list stops here; an open one without rows still goes on to the export.
    if (!qryVeiculosGerenciados->isActive())
        return;
    ExportaDataSet(*qryVeiculosGerenciados, {},
                   {QStringLiteral("flSituacao"), QStringLiteral("cdVeic")});
}

// --- the three tabs ------------------------------------------------------------------------------

VeiculosGerenciados::VeiculosGerenciados(TfrmCadContratoNew* janela)
    : QObject(janela), janela(janela) {
    // The dataset is created before the tabs because each of them binds its grid and signals to it
    // in its constructor.
    setObjectName(QStringLiteral("abaVeiculos"));
    qryVeiculosGerenciados = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryVeiculosGerenciados->setObjectName(QStringLiteral("qryVeiculosGerenciados"));
    abaMonitorados = new AbaVeiculos(
        janela, qryVeiculosGerenciados,
        {1, janela->tsMonitorados, "ckbVisualizarTodosGerenI", "Alterar os veículos selecionados"});
    abaRastreados = new AbaVeiculos(janela, qryVeiculosGerenciados,
                                    {2, janela->tsRastreados, "ckbVisualizarTodosGeren",
                                     "Alterar os dados dos veículos selecionados"});
    abaZup = new AbaVeiculos(janela, qryVeiculosGerenciados,
                             {3, janela->tsZup, "ckbVisualizarTodosGerenZup",
                              "Alterar os dados dos veículos selecionados"});
    // Gives the window a way to ask for the check without knowing this class.
    janela->VerificaAbasVeiculos = [this] { VerificaAbasVeiculos(); };
}

// All four flags are cleared first, so without a customer, or with no matching item, the tabs stay
// hidden instead of keeping the previous customer's state.
void VeiculosGerenciados::VerificaAbasVeiculos() {
    janela->ExibeAbaMonitorados = janela->ExibeAbaRastreados = janela->ExibeAbaZup =
        janela->ExibeAbaTranspCli = false;
    if (janela->CdCliente <= 0)
        return;
    const AbaServicosContrato* itens = janela->abaServicos;
    // Uses the month and the check box of the items tab, not those of the vehicle tabs.
    const PeriodoReferencia periodo =
        itens->ckbVisualizarTodosServicos->isChecked()
            ? PeriodoReferencia{QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2100, 12, 31), QTime(0, 0))}
            : itens->referencia->periodo();
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // An item counts when its term overlaps the period. For 1 to 31 March, one that starts on 15
    // March counts, and one that ended on 28 February does not. The left joins keep items without
    // a package and give one row for each package product of the others.
    q.setSql(QStringLiteral(
        "SELECT DISTINCT I.CDITEMCONTRATO, S.FLTIPOSERVICO, S.FLPERMITECONTRATOVEICULO, "
        "I.CDFONTEPAGADORA, PS.FLPERMITECONTRATOVEICULO AS FLPERMITEPACOTE, "
        "PS.FLTIPOSERVICO AS FLTIPOPACOTE "
        "FROM FATCONTRATO C (NOLOCK) "
        "INNER JOIN FATITEMCONTRATO I (NOLOCK) ON I.CDCONTRATO = C.CDCONTRATO "
        "LEFT JOIN FATPRODUTOFATURAMENTO S (NOLOCK) ON S.CDPRODUTOFATURAMENTO = "
        "I.CDPRODUTOFATURAMENTO "
        "LEFT JOIN FATITEMCONTRATOPACOTE P (NOLOCK) ON P.CDITEMCONTRATO = I.CDITEMCONTRATO "
        "LEFT JOIN FATPRODUTOFATURAMENTO PS (NOLOCK) ON PS.CDPRODUTOFATURAMENTO = "
        "P.CDPRODUTOFATURAMENTO "
        "WHERE C.CDCLI = :CDCLI AND I.DTVIGENCIA <= :DTFIM "
        "AND (I.DTTERMINO IS NULL OR I.DTTERMINO >= :DTINI)"));
    q.params() = {{QStringLiteral("CDCLI"), janela->CdCliente},
                  {QStringLiteral("DTINI"), periodo.inicio},
                  {QStringLiteral("DTFIM"), periodo.fim}};
    q.open();
    // The order follows the service types: type 1 is index 0, type 2 index 1 and type 3 index 2.
    bool* flags[] = {&janela->ExibeAbaMonitorados, &janela->ExibeAbaRastreados,
                     &janela->ExibeAbaZup};
    // the fields found once: a customer has thousands of items in force
    const auto campo = [&q](const char* nome) -> const data::Field& {
        // Returns references, so each field read in the loop gives the value of the record that
        // next has moved to.
        return q.fieldByName(QString::fromLatin1(nome));
    };
    const data::Field& permiteServico = campo("FLPERMITECONTRATOVEICULO");
    const data::Field& permitePacote = campo("FLPERMITEPACOTE");
    const data::Field& tipoServico = campo("FLTIPOSERVICO");
    const data::Field& tipoPacote = campo("FLTIPOPACOTE");
    const data::Field& fontePagadora = campo("CDFONTEPAGADORA");
    for (q.first(); !q.eof(); q.next()) {
        if (permiteServico.asInteger() == 1 || permitePacote.asInteger() == 1)
            for (const int tipo : {int(tipoServico.asInteger()), int(tipoPacote.asInteger())})
                if (tipo >= 1 && tipo <= 3)
                    *flags[tipo - 1] = true;
        // The carrier tab depends on the payer alone, so this test stands outside the vehicle
        // permission.
        if (fontePagadora.asInteger() == 2)
            janela->ExibeAbaTranspCli = true;
    }
}

}  // namespace kdv::contracts
