/*
 * Shows two grids, one for persons and one for vehicles, filled by the same stored procedure with
 * a different TIPO. montaGrade builds each group and the constructor keeps the returned pointers
 * in the members. Executa calls Carrega before the window runs, and a click on ckVisualizarTudo
 * calls it again. CdCliente, DtInicial and DtFinal must be set before Executa, because Carrega
 * binds them as parameters.
 */
#include "contracts/dialogs/uCadContratoNewValidade.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "contracts/dialogs/ListaContrato.h"
#include "core/forms/RegisterCommon.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

using kdv::controls::GridColumn;
using kdv::data::DataSet;

namespace {

// Carries the pointers made by montaGrade back to the constructor. The struct owns nothing, so it
// can be copied: the Qt parents delete the objects.
struct Grade {
    kdv::data::DataSet* lista;
    kdv::controls::DBGrid* grade;
    kdv::controls::RowColorDelegate* cores;
    QLabel* total;
};

// One kind's grid in its group: the terms of the three columns under their titles.
Grade montaGrade(QWidget* pai, QVBoxLayout* vertical, const char* nome, const QString& titulo,
                 const QStringList& prazos) {
    auto* grupo = new QGroupBox(titulo, pai);
    auto* v = new QVBoxLayout(grupo);
    Grade g;
    g.lista = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), pai);
    // Only the text is set here. The parameters are bound and the set is opened in Carrega, so the
    // grid has no rows until then.
    g.lista->setSql(QStringLiteral(
        "EXEC FATSPCONTRATOSERVICOSVALIDADECADASTROSLISTA :CDCONTRATO, :DTINI, :DTFIM, :TIPO, "
        ":TODOS"));
    g.grade = new kdv::controls::DBGrid(grupo);
    g.grade->setObjectName(QString::fromLatin1(nome));
    g.grade->setDataSet(g.lista);
    g.grade->dataModel()->setColumns({
        kdv::contracts::colunaData(QStringLiteral("DTVIGENCIA"), QStringLiteral("Vigência")),
        kdv::contracts::colunaData(QStringLiteral("DTTERMINO"), QStringLiteral("Término")),
        GridColumn{QStringLiteral("DSPRODUTOFATURAMENTO"), QStringLiteral("Serviço")},
        GridColumn{QStringLiteral("VLTEMPOEXP1"), prazos.at(0)},
        GridColumn{QStringLiteral("VLTEMPOEXP2"), prazos.at(1)},
        GridColumn{QStringLiteral("VLTEMPOEXP3"), prazos.at(2)},
        GridColumn{QStringLiteral("DSNOMECLI"), QStringLiteral("Origem")},
    });
    g.grade->horizontalHeader()->setStretchLastSection(true);
    g.cores = new kdv::controls::RowColorDelegate(g.grade);
    // The rule outlives this function, so it captures the data set pointer by value and not the
    // local g.
    DataSet* lista = g.lista;
    g.cores->setRules({kdv::controls::RowColorRule{
        [lista](const QModelIndex& i) {
            // A row is coloured when its CDITEMCONTRATOADESAO is above 0. The field is looked up
            // at each call, and a result without that column leaves the row uncoloured.
            const kdv::data::Field* f = lista->findField(QStringLiteral("CDITEMCONTRATOADESAO"));
            return f && lista->valueAt(i.row(), f->index()).toInt() > 0;
        },
        kdv::contracts::kCorCopiaAdesao}});
    g.total = new QLabel(grupo);
    v->addWidget(g.grade, 1);
    v->addWidget(g.total);
    vertical->addWidget(grupo, 1);
    return g;
}

}  // namespace

TfrmCadContratoNewValidade::TfrmCadContratoNewValidade(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewValidade"));
    setWindowTitle(QStringLiteral("Validade de consultas e pesquisas"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();
    auto* vertical = new QVBoxLayout(c);
    ckVisualizarTudo = new QCheckBox(QStringLiteral("Visualizar tudo"), c);
    ckVisualizarTudo->setObjectName(QStringLiteral("ckVisualizarTudo"));
    ckVisualizarTudo->setToolTip(
        QStringLiteral("Mostrar todos os registros independende do período"));
    vertical->addWidget(ckVisualizarTudo);
    const Grade pessoas = montaGrade(
        c, vertical, "grdPessoas", QStringLiteral("Pessoa física/Motorista (em meses)"),
        {QStringLiteral("Frota"), QStringLiteral("Agregado"), QStringLiteral("Terceiro")});
    const Grade veiculos = montaGrade(
        c, vertical, "grdVeiculos", QStringLiteral("Veículos/Carretas/Proprietários (em meses)"),
        {QStringLiteral("Veículo"), QStringLiteral("Carreta"), QStringLiteral("Proprietário")});
    qryPessoas = pessoas.lista;
    grdPessoas = pessoas.grade;
    corPessoas = pessoas.cores;
    lblTotalPessoas = pessoas.total;
    qryVeiculos = veiculos.lista;
    grdVeiculos = veiculos.grade;
    corVeiculos = veiculos.cores;
    lblTotalVeiculos = veiculos.total;
    resize(820, 560);
    // clicked follows the user's action only, so a setChecked from code does not read the grids
    // again.
    connect(ckVisualizarTudo, &QCheckBox::clicked, this,
            [this] { kdv::forms::guarded([this] { Carrega(); }); });
}

int TfrmCadContratoNewValidade::Executa() {
    Carrega();
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmCadContratoNewValidade::Carrega() {
    const int todos = ckVisualizarTudo->isChecked() ? 1 : 0;
    // The order of this array matters: tipo starts at 1 and grows by one per entry, so persons are
    // read with TIPO 1 and vehicles with TIPO 2.
    const std::pair<DataSet*, QLabel*> grades[] = {{qryPessoas, lblTotalPessoas},
                                                   {qryVeiculos, lblTotalVeiculos}};
    int tipo = 1;
    for (const auto& [lista, total] : grades) {
        // Closed first, so that open runs the procedure again with the new parameters.
        lista->close();
        // The value bound to CDCONTRATO is CdCliente, the customer of the opening context.
        lista->params() = {{QStringLiteral("CDCONTRATO"), CdCliente},
                           {QStringLiteral("DTINI"), DtInicial},
                           {QStringLiteral("DTFIM"), DtFinal},
                           {QStringLiteral("TIPO"), tipo++},
                           {QStringLiteral("TODOS"), todos}};
        lista->open();
        const int n = lista->recordCount();
        // An empty result shows the label without a number, not with a 0.
        total->setText(QStringLiteral("Total de serviços: ") +
                       (n > 0 ? QString::number(n) : QString()));
    }
}
