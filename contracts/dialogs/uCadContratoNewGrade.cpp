/*
 * Edits the current row of a DataSet that belongs to the opener, through three bound edits, and
 * stamps keys and operator on it when Salvar is pressed. The opener sets CdItemContrato and
 * CdContrato, calls setRegistro() with the row already in insert or edit state, then Executa() to
 * show the window modally. Nothing here runs SQL: saving ends with a post() to that same DataSet.
 */
#include "contracts/dialogs/uCadContratoNewGrade.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/DataSet.h"

using kdv::data::DataSetState;

TfrmCadContratoNewGrade::TfrmCadContratoNewGrade(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmCadContratoNewGrade"));
    setWindowTitle(QStringLiteral("Adicionar"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();
    const auto campo = [c](const char* nome) {
        auto* e = new kdv::controls::DBEdit(c);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    edtDe = campo("edtDe");
    edtAte = campo("edtAte");
    edtValor = campo("edtValor");
    btnSalvar = kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Inclui a faixa de valor");
    btnFechar =
        kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha a janela");
    setCancelButton(btnFechar);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("De"), edtDe);
    campos->addRow(QStringLiteral("Até"), edtAte);
    campos->addRow(QStringLiteral("Valor"), edtValor);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addLayout(campos);
    vertical->addLayout(botoes);
    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
}

// Keeps the pointer without taking ownership, so the DataSet must outlive the dialog. The edits
// write straight into its row, which is why saving has no values to copy.
void TfrmCadContratoNewGrade::setRegistro(kdv::data::DataSet* grade) {
    grade_ = grade;
    edtDe->setDataSource(grade, QStringLiteral("VLDE"));
    edtAte->setDataSource(grade, QStringLiteral("VLATE"));
    edtValor->setDataSource(grade, QStringLiteral("VLPRODUTOFATURAMENTO"));
}

int TfrmCadContratoNewGrade::Executa() {
    return kdv::ui::ModalRunner::current().run(*this);
}

// Does nothing, and leaves the window open, when no list was set or its row is not being inserted
// or edited, since the fields could not be set then.
void TfrmCadContratoNewGrade::btnSalvarClick() {
    if (!grade_ ||
        (grade_->state() != DataSetState::Insert && grade_->state() != DataSetState::Edit))
        return;
    grade_->fieldByName(QStringLiteral("CDITEMCONTRATO")).setValue(CdItemContrato);
    grade_->fieldByName(QStringLiteral("CDCONTRATO")).setValue(CdContrato);
    const int operador = kdv::CodigoUsuario().toInt();
    // An insert records the operator in CDOPINCL and an edit in CDOPALTER, so changing a band
    // keeps the name of whoever added it. The state has to be read before post(), which ends it.
    grade_
        ->fieldByName(grade_->state() == DataSetState::Insert ? QStringLiteral("CDOPINCL")
                                                              : QStringLiteral("CDOPALTER"))
        .setValue(operador);
    grade_->post();
    closeForm();
}
