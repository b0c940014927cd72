/*
 * Lists the vehicles linked to one customer with their research situation and kind of link,
 * painted in the colours of the check boxes above the grid. Two fixed tables feed the boxes, the
 * cell colours and, for situations, the SQL text, which keeps the legend and the rows in step.
 * Nothing is read on opening: the update button turns the ticked boxes into filters, reads a new
 * data set and puts it in the place of the shown one. Counters and the export button are then
 * derived from that set, which is also what gets exported. The customer code must be set before
 * the first update.
 */
#include "customers/uListaVeicCli.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/Exportacao.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/USQL.h"
#include "customers/Legenda.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

using kdv::data::RecordView;

namespace {

// One research situation: the code as stored, a short caption for its check box, the wording for
// the grid's status column, and the colour shared by both.
struct Situacao {
    int codigo;
    const char* caixa;
    const char* texto;
    QColor cor;
};

// Built once and shared by reference. The code also fixes the position of the check box in the
// group, so a new entry needs a code of its own that is not negative.
const QList<Situacao>& situacoes() {
    static const QList<Situacao> s{
        {0, "Aguard. Pesquisa", "Aguardando pesquisa", QColor(248, 251, 179)},
        {1, "Em Pesquisa", "Em pesquisa", QColor(100, 193, 249)},
        {2, "Indicado", "Indicado", QColor(173, 248, 171)},
        {3, "Não Indicado", "Não indicado", QColor(255, 191, 191)},
        {4, "Cancelado", "Cancelado", QColor(192, 192, 192)},
        {5, "Aguard. Contato", "Aguardando contato", QColor(154, 232, 248)},
        {6, "Expirado", "Expirado", QColor(255, 128, 255)}};
    return s;
}

struct Vinculo {
    const char* codigo;
    const char* caixa;
    QColor cor;
};

// The order matters: corVinculo takes positions 0 and 2 directly for codes that have no entry of
// their own.
const QList<Vinculo>& vinculos() {
    static const QList<Vinculo> v{{"F", "Frota/Próprio", QColor(69, 209, 87)},
                                  {"A", "Agregado", QColor(255, 255, 83)},
                                  {"T", "Terceiro", QColor(255, 83, 83)}};
    return v;
}

// The situation text of a code: the list's words, unknown codes reading as awaiting research.
QString textoSituacaoSql(const QString& coluna) {
    // Yields pieces such as "WHEN 2 THEN 'Indicado' ". The words go between single quotes as they
    // are, so a text in the table must not contain an apostrophe.
    QString casos;
    for (const Situacao& s : situacoes())
        casos += QStringLiteral("WHEN %1 THEN '%2' ").arg(s.codigo).arg(QString::fromUtf8(s.texto));
    return QStringLiteral("CASE %1 %2ELSE 'Aguardando pesquisa' END").arg(coluna, casos);
}

// The customer's vehicles: those with a request of the customer take the vehicle's situation
// and their latest request; those without any take the situation of their link. The expiry is
// the approved research's; an approval past it reads "EXPIRADO" and shows no date.
QString sqlVeiculos(const QString& filtros) {
    // The outer joins keep a vehicle whose type or whose customer name is not found; a link
    // without its vehicle is dropped.
    const QString comuns = QStringLiteral(
        "FROM VeicCli VC (NOLOCK) INNER JOIN VEICULO V (NOLOCK) ON V.cdVeic = VC.cdVeic "
        "LEFT JOIN TipoVeic T (NOLOCK) ON T.cdTpVeic = V.cdTpVeic "
        "LEFT JOIN CadastroPFJ P (NOLOCK) ON P.CdPFJ = VC.cdCli ");
    // Used twice below, once to find the latest request and once to test that there is none. As
    // both halves share this condition, a vehicle's link falls into exactly one of them, and UNION
    // ALL needs no removal of duplicates. It refers to VC and so works only inside a query that
    // has that alias.
    const QString deste = QStringLiteral(
        "FROM SolicitacaoPesquisa S2 (NOLOCK) WHERE S2.cdVeic = VC.cdVeic AND S2.CdCli = VC.cdCli");
    // The texts are passed to a single arg call, which fills the four places in one pass and does
    // not search inserted text for further markers. For situation 2, an expiry tomorrow gives
    // "Indicado" with the date, and one of yesterday gives "EXPIRADO" without it. Situation 3
    // shows its own text and no date.
    return QStringLiteral(
               "SELECT X.cdSolPesq, X.nrPlaca, X.cdCli, X.cdPAS, X.cdVeic, X.dsNome, "
               "X.stSolPesq, X.dsVinculoVeic, X.flVinculo, X.dsTpVeic, X.flSitVeic, "
               "CASE WHEN X.flSitVeic = 2 AND X.dtExpira > :AGORA "
               "THEN dbo.FormataDataHora(X.dtExpira, 'T') END AS DtExpiracao, "
               "CASE WHEN X.flSitVeic = 2 AND X.dtExpira < :AGORA THEN 'EXPIRADO' ELSE %1 END "
               "AS StatusCad FROM ("
               "SELECT S.cdSolPesq AS cdSolPesq, V.nrPlaca AS nrPlaca, VC.cdCli AS cdCli, "
               "S.cdPAS AS cdPAS, V.cdVeic AS cdVeic, P.dsNome AS dsNome, "
               "S.stSolPesq AS stSolPesq, "
               "dbo.GetDtExpVeic(V.cdVeic, S.cdPAS, VC.cdCli, :CDOP, :AGORA) AS dtExpira, "
               "dbo.f_flVinculoVeiculo(ISNULL(VC.flVinculo, 'T')) AS dsVinculoVeic, "
               "VC.flVinculo AS flVinculo, T.dsTpVeic AS dsTpVeic, "
               "ISNULL(V.flSitVeic, 0) AS flSitVeic "
               "%2INNER JOIN SolicitacaoPesquisa S (NOLOCK) ON S.cdSolPesq = (SELECT "
               "MAX(S2.cdSolPesq) %3) "
               "WHERE VC.cdCli = :CDCLI%4 "
               "UNION ALL "
               "SELECT 0, V.nrPlaca, VC.cdCli, 0, V.cdVeic, P.dsNome, 0, "
               "dbo.GetDtExpVeic(V.cdVeic, NULL, VC.cdCli, :CDOP, :AGORA), "
               "dbo.f_flVinculoVeiculo(ISNULL(VC.flVinculo, 'T')), VC.flVinculo, T.dsTpVeic, "
               "ISNULL(VC.flSitVeic, 0) "
               "%2WHERE VC.cdCli = :CDCLI%4 AND NOT EXISTS (SELECT 1 %3)"
               ") X ORDER BY X.dsNome, X.nrPlaca")
        .arg(textoSituacaoSql(QStringLiteral("X.flSitVeic")), comuns, deste, filtros);
}

}  // namespace

// A null situation counts as 0, in line with the ISNULL in the query. A code outside the table
// returns an invalid colour, which leaves the cell unpainted.
QColor TfrmListaVeicCli::corSituacao(const QVariant& flSitVeic) {
    const int codigo = flSitVeic.isNull() ? 0 : flSitVeic.toInt();
    for (const Situacao& s : situacoes())
        if (s.codigo == codigo)
            return s.cor;
    return {};
}

// A blank link takes the third-party colour, as the query reads a null link as 'T'. Blanks around
// the code and its case do not matter, so " a " is painted as "A".
QColor TfrmListaVeicCli::corVinculo(const QVariant& flVinculo) {
    const QString v = flVinculo.toString().trimmed().toUpper();
    if (v.isEmpty())
        return vinculos().at(2).cor;
    // P has no check box of its own and shares the colour of F, whose caption covers both.
    if (v == u"P")
        return vinculos().at(0).cor;
    for (const Vinculo& k : vinculos())
        if (v == QLatin1String(k.codigo))
            return k.cor;
    return {};
}

TfrmListaVeicCli::TfrmListaVeicCli(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmListaVeicCli"));
    setWindowTitle(QStringLiteral("Status de Veículos Vinculados ao Cliente"));
    setPosition(Position::OwnerFormCenter);
    resize(860, 560);
    auto* layout = new QVBoxLayout(this);
    lbTitulo = new QLabel(QStringLiteral("Veículos Vinculados ao Cliente"), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont f = lbTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lbTitulo->setFont(f);
    layout->addWidget(lbTitulo);

    auto* filtros = new QHBoxLayout;
    gbSituacao = new QGroupBox(QStringLiteral("Situação Cadastro"), this);
    gbSituacao->setObjectName(QStringLiteral("gbSituacao"));
    auto* gradeSit = new QGridLayout(gbSituacao);
    for (const Situacao& s : situacoes()) {
        QCheckBox* c = kdv::customers::caixaLegenda(
            gbSituacao, QStringLiteral("cbSit%1").arg(s.codigo), QString::fromUtf8(s.caixa), s.cor);
        // The code travels with the box as a property, and btnAtualizarClick builds its filter
        // from it, independent of caption and position.
        c->setProperty("codigo", s.codigo);
        // Four boxes to a row: code 3 goes to row 0, column 3, and code 5 to row 1, column 1.
        gradeSit->addWidget(c, s.codigo / 4, s.codigo % 4);
        cbSituacoes << c;
    }
    filtros->addWidget(gbSituacao, 1);
    gbVinculo = new QGroupBox(QStringLiteral("Vínculo"), this);
    gbVinculo->setObjectName(QStringLiteral("gbVinculo"));
    auto* linhaVinc = new QVBoxLayout(gbVinculo);
    for (const Vinculo& v : vinculos()) {
        QCheckBox* c = kdv::customers::caixaLegenda(
            gbVinculo, QStringLiteral("cbVinc%1").arg(QLatin1String(v.codigo)),
            QString::fromUtf8(v.caixa), v.cor);
        c->setProperty("codigo", QString::fromLatin1(v.codigo));
        linhaVinc->addWidget(c);
        cbVinculos << c;
    }
    filtros->addWidget(gbVinculo);
    layout->addLayout(filtros);

    qryVeiculos =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryVeiculos->setObjectName(QStringLiteral("qryVeiculos"));
    grdVeiculos = new kdv::controls::DBGrid(this);
    grdVeiculos->setObjectName(QStringLiteral("grdVeiculos"));
    grdVeiculos->setDataSet(qryVeiculos);
    // The colour comes from the stored situation code, a field the grid does not show, so the
    // query must go on returning it; the same goes for flVinculo in the link column.
    const auto porSituacao = [](const RecordView& r) {
        return corSituacao(r.value(QStringLiteral("flSitVeic")));
    };
    const auto coluna = [](const char* campo, const char* titulo, auto cor) {
        return kdv::controls::GridColumn{.fieldName = QLatin1String(campo),
                                         .title = QString::fromUtf8(titulo),
                                         .background = cor};
    };
    // Kept in a member because every update gives the grid a new data set and applies these
    // columns again.
    colunas_ = {
        coluna("nrplaca", "Placa", porSituacao), coluna("dsTpVeic", "Tipo de Veículo", porSituacao),
        coluna(
            "dsVinculoVeic", "Vínculo",
            [](const RecordView& r) { return corVinculo(r.value(QStringLiteral("flVinculo"))); }),
        coluna("StatusCad", "Status Cadastro", porSituacao),
        coluna("DtExpiracao", "Data da Expiração", porSituacao)};
    grdVeiculos->dataModel()->setColumns(colunas_);
    grdVeiculos->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: white; background-color: rgb(0, 128, 192); }"));
    grdVeiculos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(grdVeiculos, 1);
    lbQtde = new QLabel(this);
    lbQtde->setObjectName(QStringLiteral("lbQtde"));
    layout->addWidget(lbQtde);

    auto* rodape = new QHBoxLayout;
    lbVeiculos = new QLabel(this);
    lbVeiculos->setObjectName(QStringLiteral("lbVeiculos"));
    rodape->addWidget(lbVeiculos, 1);
    btnAtualizar = kdv::forms::newButton(this, "btnAtualizar", QStringLiteral("Atualizar"), "");
    btnExportar = kdv::forms::newButton(this, "btnExportar", QStringLiteral("Exportar"), "");
    btnRetornar = kdv::forms::newButton(this, "btnRetornar", QStringLiteral("Retornar"), "");
    for (QPushButton* b : {btnAtualizar, btnExportar, btnRetornar})
        rodape->addWidget(b);
    layout->addLayout(rodape);
    setCancelButton(btnRetornar);
    btnExportar->setEnabled(false);
    // The set is still closed here, so this gives the labels their empty texts and leaves export
    // disabled.
    resultadoMudou();

    using kdv::forms::connectGuarded;
    connectGuarded(btnAtualizar, this, [this] { btnAtualizarClick(); });
    connectGuarded(btnExportar, this, [this] { btnExportarClick(); });
    connectGuarded(btnRetornar, this, [this] { closeForm(); });
}

void TfrmListaVeicCli::btnAtualizarClick() {
    // The server's time is taken once and bound as one value, so the expiry date and the expired
    // status are judged against the same instant, whatever the workstation's clock says.
    kdv::db::Params valores{
        {QStringLiteral("CDCLI"), CdCliente},
        {QStringLiteral("CDOP"), kdv::Parametros().value(QStringLiteral("CODUSR")).toInt()},
        {QStringLiteral("AGORA"), kdv::DataHoraServidor()}};
    QString filtros;
    QStringList marcas;
    // Each ticked box adds a marker and its value under the same name. Boxes 2 and 6 give "IN
    // (:SIT2, :SIT6)"; with no box ticked the condition is left out and situations are not
    // filtered.
    for (QCheckBox* c : cbSituacoes)
        if (c->isChecked()) {
            const QString nome = QStringLiteral("SIT%1").arg(c->property("codigo").toInt());
            marcas << QLatin1Char(':') + nome;
            valores.set(nome, c->property("codigo").toInt());
        }
    if (!marcas.isEmpty())
        filtros += QStringLiteral(" AND ISNULL(V.flSitVeic, 0) IN (%1)")
                       .arg(marcas.join(QStringLiteral(", ")));
    // The list is reused for the links; without clearing it the situation markers would end up in
    // the link condition too.
    marcas.clear();
    for (QCheckBox* c : cbVinculos)
        if (c->isChecked()) {
            const QString nome = QStringLiteral("VINC%1").arg(c->property("codigo").toString());
            marcas << QLatin1Char(':') + nome;
            valores.set(nome, c->property("codigo").toString());
        }
    if (!marcas.isEmpty())
        filtros +=
            QStringLiteral(" AND VC.flVinculo IN (%1)").arg(marcas.join(QStringLiteral(", ")));

    // The new list is read beside the shown one: a failed statement is shown by the helper and
    // the list stays as it was.
    auto* nova =
        new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    nova->setObjectName(QStringLiteral("qryVeiculos"));
    // On failure the unused set is deleted at once, as its parent would otherwise keep it until
    // the form closes.
    if (!kdv::SelectSQL(*nova, sqlVeiculos(filtros), valores)) {
        delete nova;
        return;
    }
    // The order protects the grid: it is moved to the new set before the old one is deleted, and
    // the member is replaced before resultadoMudou reads it.
    grdVeiculos->setDataSet(nova);
    grdVeiculos->dataModel()->setColumns(colunas_);
    delete qryVeiculos;
    qryVeiculos = nova;
    resultadoMudou();
}

// An open set without rows and a closed one both count as 0. The first label then reads "Qtde: 0",
// while the second leaves the number out.
void TfrmListaVeicCli::resultadoMudou() {
    const int linhas =
        qryVeiculos->isActive() && !qryVeiculos->isEmpty() ? qryVeiculos->recordCount() : 0;
    lbQtde->setText(QStringLiteral("Qtde: %1").arg(linhas));
    lbVeiculos->setText(QStringLiteral("Veículos listados: ") +
                        (linhas > 0 ? QString::number(linhas) : QString()));
    btnExportar->setEnabled(linhas > 0);
}

// Exports the set behind the grid, so boxes ticked since the last update have no effect on the
// result. These fields and titles repeat the grid's columns and have to be changed together with
// them.
void TfrmListaVeicCli::btnExportarClick() {
    kdv::ExportaDataSet(*qryVeiculos,
                        {{QStringLiteral("nrplaca"), QStringLiteral("Placa")},
                         {QStringLiteral("dsTpVeic"), QStringLiteral("Tipo de Veículo")},
                         {QStringLiteral("dsVinculoVeic"), QStringLiteral("Vínculo")},
                         {QStringLiteral("StatusCad"), QStringLiteral("Status Cadastro")},
                         {QStringLiteral("DtExpiracao"), QStringLiteral("Data da Expiração")}});
}
