/*
 * Lets the operator choose which of a customer's routes belong to a rule. The caller sets
 * CdCliente and RotasAtuais, the comma-separated codes already in the rule, and calls Inicializa,
 * which splits the customer's routes between the two grids of the picker. Moves change only the
 * grids; btnConfirmaClick copies the rule's side into RotasEscolhidas, and nothing is written to
 * the database here. Confirmou tells the caller whether that result counts.
 */
#include "contingency/UGRSelRotasCli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "contingency/ListasPicker.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"

using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;

namespace {

// Second column of both grids, hidden from the operator. It must match the order of the cells that
// Inicializa builds, name first and code second.
constexpr int kColunaCodigo = 1;

}  // namespace

TfrmGRSelRotasCli::TfrmGRSelRotasCli(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmGRSelRotasCli"));
    setWindowTitle(QStringLiteral("Seleção de Rotas para a Regra"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Seleção de Rotas para a Regra"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(titulo);

    kdv::controls::PickerDescriptor d;
    d.headers = {QStringLiteral("Código")};
    d.widths = {320};
    d.hidden = {kColunaCodigo};
    d.source = {QStringLiteral("sgRotasCliente"),
                QStringLiteral("Rotas do Cliente"),
                QStringLiteral("Clique duas vezes sobre o cliente para selecioná-lo."),
                {}};
    kdv::controls::PickerTarget alvo;
    alvo.list = {QStringLiteral("sgRotasRegra"),
                 QStringLiteral("Rotas da Regra"),
                 QStringLiteral("Clique duas vezes sobre o cliente selecionado para retirá-lo da "
                                "seleção."),
                 {}};
    // The code is the key in both directions, so two routes that share a name remain distinct.
    alvo.keyIn = alvo.keyOut = kColunaCodigo;
    alvo.oneIn = {QStringLiteral("pbODUm"), QStringLiteral("Adicionar cliente selecionado")};
    alvo.allIn = {QStringLiteral("pbODTudo"), QStringLiteral("Adicionar todos os clientes")};
    alvo.oneOut = {QStringLiteral("pbDOUm"), QStringLiteral("Remover cliente selecionado")};
    alvo.allOut = {QStringLiteral("pbDOTudo"), QStringLiteral("Remover todos os clientes")};
    d.targets = {alvo};
    // Created before the picker, so the status callback has a label to write to from its first
    // call on.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    d.status = [this](const QString& texto) { lblStatus->setText(texto); };
    picker = new TwoListPicker(std::move(d), this);
    picker->setObjectName(QStringLiteral("pkRotas"));
    sgRotasCliente = picker->source();
    sgRotasRegra = picker->target(0);
    layout->addWidget(picker, 1);

    auto* botoes = new QHBoxLayout;
    btnConfirma = new QPushButton(QStringLiteral("C&onfirma"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    // Enabled at the end of Inicializa, so a first load that fails leaves nothing to confirm.
    btnConfirma->setEnabled(false);
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    layout->addLayout(botoes);
    layout->addWidget(lblStatus);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    resize(720, 420);
}

void TfrmGRSelRotasCli::Inicializa() {
    Confirmou = false;
    RotasEscolhidas.clear();
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // The customer's routes with a name, those among the codes given or the others.
    const auto le = [&](bool daRegra) {
        // One data set serves both reads; the rows are copied into linhas before it is closed and
        // given its next SQL.
        q.close();
        q.setSql(QStringLiteral("SELECT R.dsRota, R.cdRota FROM RotaCli RC (NOLOCK) INNER JOIN "
                                "Rota R (NOLOCK) ON R.cdRota = RC.cdRota WHERE RC.cdCli = "
                                ":CDCLI AND LTRIM(RTRIM(ISNULL(R.dsRota, ''))) <> '' AND "
                                "R.cdRota ") +
                 (daRegra ? QString() : QStringLiteral("NOT ")) +
                 QStringLiteral("IN (SELECT * FROM dbo.f_SplitChar(:ROTAS, ',')) ORDER BY "
                                "R.dsRota"));
        q.setParams({{QStringLiteral("CDCLI"), CdCliente}, {QStringLiteral("ROTAS"), RotasAtuais}});
        q.open();
        QList<QStringList> linhas;
        for (q.first(); !q.eof(); q.next())
            linhas.append({q.field(0)->asString().trimmed(), q.field(1)->asString()});
        return linhas;
    };
    try {
        // With no current codes the rule's grid is filled with an empty list and its query is not
        // run.
        kdv::contingency::preencheLista(
            *sgRotasRegra, RotasAtuais.trimmed().isEmpty() ? QList<QStringList>() : le(true));
        kdv::contingency::preencheLista(*sgRotasCliente, le(false));
    } catch (const std::exception& e) {
        // Puts the dialog's name before the original message and passes the error on to the
        // caller, skipping the steps below. toStdString() keeps the text in UTF-8.
        throw std::runtime_error((QStringLiteral("Erro ao iniciar a tela ") + objectName() +
                                  QStringLiteral("\r\n") + QString::fromUtf8(e.what()))
                                     .toStdString());
    }
    // The grids were filled directly and not by moves of the picker, so its counters are brought
    // up to date here.
    picker->updateCounters();
    btnConfirma->setEnabled(true);
}

void TfrmGRSelRotasCli::btnConfirmaClick() {
    // Cleared first so that a repeated confirmation does not add the routes twice. Rows without a
    // code are skipped, and a row with "Sul" and "8" becomes the pair "Sul", 8. An empty rule list
    // is accepted and gives an empty result.
    RotasEscolhidas.clear();
    for (int r = 1; r < sgRotasRegra->rows(); ++r) {
        const QString codigo = sgRotasRegra->cell(kColunaCodigo, r).trimmed();
        if (!codigo.isEmpty())
            RotasEscolhidas.append({sgRotasRegra->cell(0, r), codigo.toInt()});
    }
    Confirmou = true;
    accept();
}

// RotasEscolhidas stays as Inicializa left it, empty, because only a confirmation fills it.
void TfrmGRSelRotasCli::btnCancelaClick() {
    Confirmou = false;
    reject();
}
