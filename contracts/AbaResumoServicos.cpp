/*
 * Lists the services a customer has in force in a chosen month, taken from contract items and
 * package items by one query, and colours the rows that come from another customer. The tab's load
 * request, a month change and the reload button all lead to cmbMesResumoPropertiesChange, which
 * stores the customer, sets the parameters and reopens the query; the dataset's signals then renew
 * the grid's tooltip. The stored customer is shared with the colour rule, so it has to be set
 * before the query opens. A side panel of validity times, hidden at first, is read only when it is
 * shown and doesn't follow later month changes.
 */
#include "contracts/AbaResumoServicos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "contracts/UCadContratoNew.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Form.h"

using kdv::controls::GridColumn;
using kdv::data::DataSet;
using kdv::data::RecordView;
using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;

namespace kdv::contracts {

namespace {

// Marks rows whose origin customer isn't the one being listed.
const QColor kCorOutraOrigem(0xFF, 0x9F, 0x40);

// What both halves select: the contract, its item (a package service names its package item),
// the service and its unit, values, payer, notes, grace and discount, validity, billing company,
// operators, non-conformity type and class, the service's and unit's flags, the membership keys
// and the origin customer (a membership contract's shipper, else the customer itself).
const char* const kColunasResumo =
    "C.CDCONTRATO, %1.CDITEMCONTRATO, X.CDPRODUTOFATURAMENTO, S.DSPRODUTOFATURAMENTO, "
    "U.DSUNIDADEFATURAMENTO, X.VLPRODUTOFATURAMENTO, X.VLFRANQUIA, "
    "UF.DSUNIDADEFATURAMENTO AS DSUNIDADEFATURAMENTOFRANQUIA, X.FLTRANSBORDOFRANQUIA, "
    "X.CDPRODUTOFATURAMENTOTRANSBORDO, X.VLPRODUTOFATTRANSBORDO, F.DSFONTEPAGADORA, "
    "X.NRCGCCPFPAGADOR, X.DSOBSERVACAO, X.VLCARENCIAFATURAMENTO, X.VLDESCONTO, "
    "X.QTPARCELADESCONTO, X.DTVIGENCIA AS DTVIGENCIA, X.DTTERMINO AS DTTERMINO, "
    "E.DSEMPRESAFATURAMENTO, X.CDOPINCL, "
    "X.CDOPALTER, X.CDTPNCONF, X.CDCLASSENCONF, S.FLTIPOSERVICO, S.FLPACOTE, "
    "ISNULL(U.FLPERMITEITEMPERCENTUAL, 0) AS FLPERCENTUAL, X.FLFATURADO, "
    "X.QTPRODUTOFATURAMENTO, X.VLSEQNF, %2 AS FLITEMADICIONAL, C.CDCONTRATOADESAO, "
    "I.CDITEMCONTRATOADESAO, ISNULL(CE.CDCLI, C.CDCLI) AS CDCLI, "
    "DBO.RETORNADSNOMEPFJ(ISNULL(CE.CDCLI, C.CDCLI)) AS DSNOMECLI ";

const char* const kJuncoesResumo =
    "INNER JOIN FATCONTRATO C (NOLOCK) ON C.CDCONTRATO = I.CDCONTRATO "
    "LEFT JOIN FATCONTRATO CE (NOLOCK) ON CE.CDCONTRATO = C.CDCONTRATOADESAO "
    "LEFT JOIN FATPRODUTOFATURAMENTO S (NOLOCK) ON S.CDPRODUTOFATURAMENTO = "
    "X.CDPRODUTOFATURAMENTO "
    "LEFT JOIN FATUNIDADEFATURAMENTO U (NOLOCK) ON U.CDUNIDADEFATURAMENTO = "
    "X.CDUNIDADEFATURAMENTO "
    "LEFT JOIN FATUNIDADEFATURAMENTO UF (NOLOCK) ON UF.CDUNIDADEFATURAMENTO = "
    "X.CDUNIDADEFATFRANQUIA "
    "LEFT JOIN FATFONTEPAGADORA F (NOLOCK) ON F.CDFONTEPAGADORA = X.CDFONTEPAGADORA "
    "LEFT JOIN FATEMPRESAFATURAMENTO E (NOLOCK) ON E.CDEMPRESAFATURAMENTO = "
    "X.CDEMPRESAFATURAMENTO ";

QString sqlResumo() {
    const QString colunas = QString::fromLatin1(kColunasResumo);
    const QString juncoes = QString::fromLatin1(kJuncoesResumo);
    // Keeps rows whose validity overlaps the period. For 1 to 31 March, a term from 20 February to
    // 5 March passes, one that ended on 28 February fails, and one without an end passes if it
    // began by 31 March.
    const QString mes =
        QStringLiteral("X.DTVIGENCIA <= :DTFIM AND (X.DTTERMINO IS NULL OR X.DTTERMINO >= :DTINI)");
    // A single arg call inserts all five texts, fills both places marked %2 and doesn't scan the
    // inserted text again. Package rows get a constant 0 as FLITEMADICIONAL. The second half has
    // parameter names of its own, ending in 2, so each marker occurs once in the statement;
    // replace edits in place, hence the copy of mes.
    return QStringLiteral(
               "SELECT %1FROM FATITEMCONTRATO X (NOLOCK) "
               "INNER JOIN FATITEMCONTRATO I (NOLOCK) ON I.CDITEMCONTRATO = "
               "X.CDITEMCONTRATO %2WHERE C.CDCLI = :CDCLI AND %3 "
               "UNION "
               "SELECT %4FROM FATITEMCONTRATOPACOTE X (NOLOCK) "
               "INNER JOIN FATITEMCONTRATO I (NOLOCK) ON I.CDITEMCONTRATO = "
               "X.CDITEMCONTRATO %2WHERE C.CDCLI = :CDCLI2 AND %5 "
               "ORDER BY DSPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO")
        .arg(colunas.arg(QStringLiteral("X"), QStringLiteral("X.FLITEMADICIONAL")), juncoes, mes,
             colunas.arg(QStringLiteral("I"), QStringLiteral("0")),
             QString(mes)
                 .replace(QStringLiteral(":DTFIM"), QStringLiteral(":DTFIM2"))
                 .replace(QStringLiteral(":DTINI"), QStringLiteral(":DTINI2")));
}

// Drops the time of day and leaves null blank, as for a service without an end date.
QString soData(const RecordView& r, const char* campo) {
    const QVariant v = r.value(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// The field ends up below the validity panel, where the recursive findChildren of the toggle
// method reaches it for clearing.
QLineEdit* edicao(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setMaximumWidth(60);
    return e;
}

}  // namespace

// The statement is set and monta run before anything is connected, because the connections need
// the buttons monta creates. tsResumo must already exist in the window, with its month picker.
AbaResumoServicos::AbaResumoServicos(TfrmCadContratoNew* janela) : QObject(janela), janela(janela) {
    setObjectName(QStringLiteral("abaResumo"));
    referencia = janela->tsResumo->referencia;
    qryResumo = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryResumo->setObjectName(QStringLiteral("qryResumo"));
    qryResumo->setSql(sqlResumo());
    monta();

    janela->tsResumo->carga = [this](const QVariant&) { cmbMesResumoPropertiesChange(); };
    connect(referencia, &ReferenciaMes::referenciaAlterada, this,
            [this] { guarded([this] { cmbMesResumoPropertiesChange(); }); });
    connectGuarded(btnRecarregarResumo, this, [this] { cmbMesResumoPropertiesChange(); });
    connectGuarded(btnValidadeCadastros, this,
                   [this] { btnCancelarReajustePainelValidadesClick(); });
    connect(qryResumo, &DataSet::afterScroll, this,
            [this] { guarded([this] { qryResumoAfterScroll(); }); });
    // Listens to the opening as well as to scrolling, so a list that opens empty also clears the
    // tooltip of the earlier one.
    connect(qryResumo, &DataSet::afterOpen, this,
            [this] { guarded([this] { qryResumoAfterScroll(); }); });
}

void AbaResumoServicos::monta() {
    QWidget* aba = janela->tsResumo;
    // The tab's layout must be vertical, with a horizontal month line as its first item. The
    // removed stretch is deleted here because takeAt gives up ownership of it.
    auto* vertical = qobject_cast<QVBoxLayout*>(aba->layout());
    // the tab's own layout: the month picker's line, then a stretch that the list replaces
    delete vertical->takeAt(vertical->count() - 1);
    auto* linhaMes = qobject_cast<QHBoxLayout*>(vertical->itemAt(0)->layout());
    btnRecarregarResumo =
        newButton(aba, "btnRecarregarResumo", QString(), "Recarregar faturas|Recarregar faturas");
    btnRecarregarResumo->setIcon(aba->style()->standardIcon(QStyle::SP_BrowserReload));
    btnValidadeCadastros =
        newButton(aba, "btnValidadeCadastros", QStringLiteral("Validade de cadastros"),
                  "Validade de cadastros|Prazos de validade das pesquisas e "
                  "consultas do cliente no mês");
    // Position 0 stays with the item already there, and the two buttons follow it.
    linhaMes->insertWidget(1, btnRecarregarResumo);
    linhaMes->insertWidget(2, btnValidadeCadastros);

    auto* corpo = new QHBoxLayout;
    tvResumo = new controls::DBGrid(aba);
    tvResumo->setObjectName(QStringLiteral("tvResumo"));
    tvResumo->setDataSet(qryResumo);
    const auto campo = [](const char* nome, const char* titulo) {
        return GridColumn{QString::fromLatin1(nome), QString::fromUtf8(titulo)};
    };
    // Entries with a function make their own text from the record; the others name just a field
    // and a caption.
    QList<GridColumn> colunas = {
        campo("CDCONTRATO", "Contrato"),
        {QStringLiteral("DTVIGENCIA"), QStringLiteral("Data início"),
         [](const RecordView& r) { return soData(r, "DTVIGENCIA"); }},
        {QStringLiteral("DTTERMINO"), QStringLiteral("Data término"),
         [](const RecordView& r) { return soData(r, "DTTERMINO"); }},
        campo("FLITEMADICIONAL", "Adicional"),
        campo("CDPRODUTOFATURAMENTO", "Código Serviço"),
        campo("DSPRODUTOFATURAMENTO", "Serviço"),
        campo("DSUNIDADEFATURAMENTO", "Unidade faturamento"),
        campo("DSEMPRESAFATURAMENTO", "Empresa de faturamento"),
        {QStringLiteral("VLSEQNF"), QStringLiteral("Sequência NF"),
         [](const RecordView& r) {
             // Padded to three digits, so 7 reads 007; null stays blank instead of turning into
             // 000.
             const QVariant v = r.value(QStringLiteral("VLSEQNF"));
             return v.isNull() ? QString()
                               : QStringLiteral("%1").arg(v.toInt(), 3, 10, QLatin1Char('0'));
         }},
        campo("VLFRANQUIA", "Franquia"),
        campo("DSUNIDADEFATURAMENTOFRANQUIA", "Unidade faturamento franquia"),
        campo("DSFONTEPAGADORA", "Fonte pagadora"),
        campo("NRCGCCPFPAGADOR", "Pagador"),
        campo("DSNOMECLI", "Origem"),
        campo("CDITEMCONTRATOADESAO", "Item KDV Adesão"),
    };
    // Index 3 is FLITEMADICIONAL in the list above; a column put ahead of it would move the check
    // box to the wrong field.
    colunas[3].checkBox = true;
    tvResumo->dataModel()->setColumns(colunas);
    tvResumo->resizeColumnsToContents();
    corResumo = new controls::RowColorDelegate(tvResumo);
    corResumo->setRules({controls::RowColorRule{
        [this](const QModelIndex& i) {
            // Reads by the row being drawn, so the colour doesn't depend on the current record.
            // CDCLI is the origin worked out by the query: when customer 10 is listed, a row under
            // a membership contract of customer 25 carries 25 and is coloured, while an own row
            // carries 10 and isn't.
            const int origem =
                qryResumo->valueAt(i.row(), qryResumo->fieldByName(QStringLiteral("CDCLI")).index())
                    .toInt();
            // Until a customer has been stored no row is coloured.
            return cliente.isValid() && origem != cliente.toInt();
        },
        kCorOutraOrigem}});
    corpo->addWidget(tvResumo, 1);
    // Creates pnlValidades, so it must come before the panel is added to the layout.
    montaValidades(aba);
    corpo->addWidget(pnlValidades);
    vertical->addLayout(corpo, 1);
}

// Builds two titled groups of read-only fields, one for searches and one for consultations, which
// preencheValidades fills by service code.
void AbaResumoServicos::montaValidades(QWidget* aba) {
    pnlValidades = new QGroupBox(aba);
    pnlValidades->setObjectName(QStringLiteral("pnlValidades"));
    auto* v = new QVBoxLayout(pnlValidades);
    // Adds a titled box to the panel and returns its form layout, ready for rows.
    const auto grupo = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, pnlValidades);
        v->addWidget(g);
        return new QFormLayout(g);
    };
    QFormLayout* pesquisa = grupo(QStringLiteral(" Tempo para expiração da PESQUISA "));
    edtPesqMotFrota = edicao(pnlValidades, "edtPesqMotFrota");
    edtPesqMotAgregado = edicao(pnlValidades, "edtPesqMotAgregado");
    edtPesqMotTerceiro = edicao(pnlValidades, "edtPesqMotTerceiro");
    edtPesqVeiculo = edicao(pnlValidades, "edtPesqVeiculo");
    edtPesqCarreta = edicao(pnlValidades, "edtPesqCarreta");
    edtPesqProprietario = edicao(pnlValidades, "edtPesqProprietario");
    pesquisa->addRow(QStringLiteral("Motorista frota:"), edtPesqMotFrota);
    pesquisa->addRow(QStringLiteral("Motorista agregado:"), edtPesqMotAgregado);
    pesquisa->addRow(QStringLiteral("Motorista terceiro"), edtPesqMotTerceiro);
    pesquisa->addRow(QStringLiteral("Veículo/Cavalo:"), edtPesqVeiculo);
    pesquisa->addRow(QStringLiteral("Carreta:"), edtPesqCarreta);
    pesquisa->addRow(QStringLiteral("Proprietário:"), edtPesqProprietario);
    // Unlike the group above, this one has no owner row, and preencheValidades has no consultation
    // service for an owner either.
    QFormLayout* consulta = grupo(QStringLiteral(" Tempo para expiração da CONSULTA "));
    edtConsMotFrota = edicao(pnlValidades, "edtConsMotFrota");
    edtConsMotAgregado = edicao(pnlValidades, "edtConsMotAgregado");
    edtConsMotTerceiro = edicao(pnlValidades, "edtConsMotTerceiro");
    edtConsVeiculo = edicao(pnlValidades, "edtConsVeiculo");
    edtConsCarreta = edicao(pnlValidades, "edtConsCarreta");
    consulta->addRow(QStringLiteral("Motorista frota:"), edtConsMotFrota);
    consulta->addRow(QStringLiteral("Motorista agregado:"), edtConsMotAgregado);
    consulta->addRow(QStringLiteral("Motorista terceiro"), edtConsMotTerceiro);
    consulta->addRow(QStringLiteral("Veículo/Cavalo:"), edtConsVeiculo);
    consulta->addRow(QStringLiteral("Carreta:"), edtConsCarreta);
    v->addStretch();
    // Starts hidden; the first click on the button shows and fills it.
    pnlValidades->hide();
}

// Returns 0 when the contracts list is closed, empty or on a record without a positive contract
// code. Callers can thus test one number instead of the dataset's state.
int AbaResumoServicos::clienteFocado() const {
    DataSet* contratos = janela->QueryPri;
    if (!contratos->isActive() || contratos->isEmpty() ||
        contratos->fieldByName(QStringLiteral("CDCONTRATO")).asInteger() <= 0)
        return 0;
    return contratos->fieldByName(QStringLiteral("CDCLI")).asInteger();
}

void AbaResumoServicos::cmbMesResumoPropertiesChange() {
    const int cdCliente = clienteFocado();
    // With no customer in focus the list on show and its stored customer stay unchanged.
    if (cdCliente <= 0)
        return;
    // Set before the query opens, because the colour rule compares the new rows with it.
    cliente = cdCliente;
    const PeriodoReferencia mes = referencia->periodo();
    qryResumo->close();
    // Three values fill six markers: each half of the UNION has its own customer, start and end,
    // and both must get the same ones.
    qryResumo->params() = {
        {QStringLiteral("CDCLI"), cdCliente},   {QStringLiteral("CDCLI2"), cdCliente},
        {QStringLiteral("DTINI"), mes.inicio},  {QStringLiteral("DTFIM"), mes.fim},
        {QStringLiteral("DTINI2"), mes.inicio}, {QStringLiteral("DTFIM2"), mes.fim}};
    qryResumo->open();
}

void AbaResumoServicos::qryResumoAfterScroll() {
    // Fields are read only when there is a current row; otherwise the code counts as 0 and the
    // tooltip is cleared.
    const bool linha = qryResumo->isActive() && !qryResumo->isEmpty();
    const int adesao =
        linha ? qryResumo->fieldByName(QStringLiteral("CDITEMCONTRATOADESAO")).asInteger() : 0;
    // The tooltip belongs to the whole grid and describes the current row, not the one under the
    // mouse. A membership item code below 1 means there is nothing to tell.
    tvResumo->setToolTip(
        adesao >= 1 ? QStringLiteral("Item KDV do Embarcador: ") + QString::number(adesao) +
                          QLatin1Char('\r') + QStringLiteral("Embarcador: ") +
                          qryResumo->fieldByName(QStringLiteral("DSNOMECLI")).asString()
                    : QString());
}

// Switches the validity panel on or off and reads its values anew each time it is shown, for the
// customer and month selected at that moment.
void AbaResumoServicos::btnCancelarReajustePainelValidadesClick() {
    // isVisibleTo tells whether the panel would show together with the tab, so the switch goes by
    // the panel's own state even while the tab is hidden.
    pnlValidades->setVisible(!pnlValidades->isVisibleTo(janela->tsResumo));
    // Cleared before filling, because preencheValidades writes only the fields whose service comes
    // back. The others would keep the numbers of an earlier customer or month.
    for (QLineEdit* e : pnlValidades->findChildren<QLineEdit*>())
        e->clear();
    if (!pnlValidades->isVisibleTo(janela->tsResumo))
        return;
    const int cdCliente = clienteFocado();
    // Type 1 brings the driver times, type 2 those of vehicle, trailer and owner; each call fills
    // its own fields, so neither overwrites the other's.
    preencheValidades(cdCliente, 1);
    preencheValidades(cdCliente, 2);
}

void AbaResumoServicos::preencheValidades(const QVariant& cdCliente, int tipo) {
    const PeriodoReferencia mes = referencia->periodo();
    // A local dataset, so this reading leaves the service list and its current row alone.
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(QStringLiteral(
        "EXEC FATSPCONTRATOSERVICOSVALIDADECADASTROSLISTA :CDCONTRATO, :DTINI, :DTFIM, :TIPO"));
    q.params() = {{QStringLiteral("CDCONTRATO"), cdCliente},
                  {QStringLiteral("DTINI"), mes.inicio},
                  {QStringLiteral("DTFIM"), mes.fim},
                  {QStringLiteral("TIPO"), tipo}};
    q.open();
    // Reads the row on which q stands at the time of the call, so it must be used inside the loop.
    // Null gives a blank field, while a stored 0 shows as 0.
    const auto texto = [&q](const char* campo) {
        const QVariant v = q.fieldByName(QString::fromLatin1(campo)).value();
        return v.isNull() ? QString() : QString::number(v.toInt());
    };
    // later rows of a service overwrite earlier ones
    for (q.first(); !q.eof(); q.next()) {
        const int servico = q.fieldByName(QStringLiteral("CDPRODUTOFATURAMENTO")).asInteger();
        // Service 11 fills the search group and service 2 the consultation group, both with the
        // same three columns for fleet, "agregado" and third-party drivers. A row of service 11
        // with 90, 60 and null sets the first two search fields to 90 and 60 and leaves the third
        // blank.
        if (tipo == 1 && (servico == 11 || servico == 2)) {
            const bool pesq = servico == 11;
            (pesq ? edtPesqMotFrota : edtConsMotFrota)->setText(texto("VLTEMPOEXP1"));
            (pesq ? edtPesqMotAgregado : edtConsMotAgregado)->setText(texto("VLTEMPOEXP2"));
            (pesq ? edtPesqMotTerceiro : edtConsMotTerceiro)->setText(texto("VLTEMPOEXP3"));
        } else if (tipo == 2) {
            // Here each service fills one field, and the column depends on what it covers: 1 for
            // the vehicle, 2 for the trailer, 3 for the owner. Service 13 with 30 in VLTEMPOEXP2
            // puts 30 in the trailer's search field, whatever its other two columns hold.
            switch (servico) {
                case 12:
                    edtPesqVeiculo->setText(texto("VLTEMPOEXP1"));
                    break;
                case 13:
                    edtPesqCarreta->setText(texto("VLTEMPOEXP2"));
                    break;
                case 14:
                    edtPesqProprietario->setText(texto("VLTEMPOEXP3"));
                    break;
                case 21:
                    edtConsVeiculo->setText(texto("VLTEMPOEXP1"));
                    break;
                case 22:
                    edtConsCarreta->setText(texto("VLTEMPOEXP2"));
                    break;
                // Other services may come back too; they have no field on the panel and are passed
                // over.
                default:
                    break;
            }
        }
    }
}

}  // namespace kdv::contracts
