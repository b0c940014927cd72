/*
 * Looks up the customer of a contract number typed by the user. btnPesquisarClick, run by the
 * button or by Enter, checks the text, reads FATCONTRATO and closes the window only when a row is
 * found. The caller then reads the result from CdClienteEncontrado, where 0 means that no contract
 * was found.
 */
#include "contracts/dialogs/uCadContratoNewProcurar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <limits>

#include "core/forms/RegisterCommon.h"
#include "platform/data/DataSet.h"

namespace {
const QString kAtencao = QStringLiteral("Atenção");
}

TfrmCadContratoNewProcurar::TfrmCadContratoNewProcurar(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewProcurar"));
    setWindowTitle(QStringLiteral("Pesquisar por número de contrato"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    auto* rotulo = new QLabel(QStringLiteral("Informe o número do contrato para pesquisar"), c);
    edtContrato = new QLineEdit(c);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    rotulo->setBuddy(edtContrato);
    btnPesquisar = kdv::forms::newButton(c, "btnPesquisar", QStringLiteral("Pesquisar"),
                                         "Pesquisar|Procura o contrato pelo número");
    setDefaultButton(btnPesquisar);

    auto* linha = new QHBoxLayout;
    linha->addWidget(edtContrato, 1);
    linha->addWidget(btnPesquisar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(rotulo);
    vertical->addLayout(linha);
    resize(380, 110);

    // the default button: Enter in the number runs the search too
    kdv::forms::connectGuarded(btnPesquisar, this, [this] { btnPesquisarClick(); });
}

void TfrmCadContratoNewProcurar::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    edtContrato->setFocus();
}

void TfrmCadContratoNewProcurar::btnPesquisarClick() {
    // Cleared before any check, so a search that fails after an earlier hit cannot leave the old
    // customer behind.
    CdClienteEncontrado = 0;
    bool numero = false;
    const qlonglong contrato = edtContrato->text().trimmed().toLongLong(&numero);
    // Parsed as 64 bits and compared with the int maximum, so 3000000000 is refused here instead
    // of being cut by the int cast below. Text such as "12a" fails the conversion and "0" fails
    // the lower limit.
    if (!numero || contrato < 1 || contrato > std::numeric_limits<int>::max()) {
        MsgAviso(QStringLiteral("Contrato inválido!"), kAtencao);
        return;
    }
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    q.setSql(
        QStringLiteral(" SELECT CDCLI FROM FATCONTRATO (NOLOCK) WHERE CDCONTRATO=:CDCONTRATO "));
    q.params() = {{QStringLiteral("CDCONTRATO"), int(contrato)}};
    q.open();
    if (q.isEmpty()) {
        MsgAviso(QStringLiteral("Contrato não encontrato!"), kAtencao);
        return;
    }
    // The result is stored before the window closes, ready for the caller.
    CdClienteEncontrado = q.field(0)->asInteger();
    closeForm();
}
