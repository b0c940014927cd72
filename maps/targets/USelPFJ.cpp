/*
 * Looks up people by the start of a name or number and hands the chosen row back to the opener.
 * Searching runs a query into qryPFJ, which the grid shows; confirming copies the current row into
 * three public strings and accepts, while cancelling empties them and rejects. Executa runs the
 * form modally, so the opener reads the strings after it returns. Both action buttons are enabled
 * from the search text alone, so btnConfirmarClick checks for itself that a row exists.
 */
#include "maps/targets/USelPFJ.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "maps/places/Lugares.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/forms/Forms.h"

TfrmSelPFJ::TfrmSelPFJ(QWidget* owner) : kdv::forms::Form(owner) {
    setObjectName(QStringLiteral("frmSelPFJ"));
    setWindowTitle(QStringLiteral("Selecionar Pessoa Física ou Jurídica"));
    qryPFJ = new kdv::data::DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryPFJ->setObjectName(QStringLiteral("qryPFJ"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digite Nome ou CPF a localizar:"), this));
    auto* linha = new QHBoxLayout;
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    linha->addWidget(edtLocalizar, 1);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // Starts disabled, as btnConfirmar does below, because textChanged does not fire for the empty
    // text the field opens with.
    btnPesquisar->setEnabled(false);
    setDefaultButton(btnPesquisar);
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);
    grdPFJ = new kdv::controls::DBGrid(this);
    grdPFJ->setObjectName(QStringLiteral("grdPFJ"));
    grdPFJ->setDataSet(qryPFJ);
    kdv::maps::colunasDaPesquisa(grdPFJ, {{QStringLiteral("DSNOME"), QStringLiteral("Nome")},
                                          {QStringLiteral("NRCGCCPF"), QStringLiteral("CPF")}});
    grdPFJ->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPFJ, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // The confirm button follows the search button.
    connect(edtLocalizar, &QLineEdit::textChanged, this, [this](const QString& texto) {
        btnPesquisar->setEnabled(!texto.isEmpty());
        btnConfirmar->setEnabled(btnPesquisar->isEnabled());
    });
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmSelPFJ::btnPesquisarClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmSelPFJ::btnConfirmarClick);
    setCancelButton(btnCancelar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmSelPFJ::btnCancelarClick);
    // A double click does not depend on btnConfirmar being enabled; the check at the top of
    // btnConfirmarClick covers this path too.
    connect(grdPFJ, &kdv::controls::DBGrid::recordDoubleClicked, this,
            &TfrmSelPFJ::btnConfirmarClick);
    resize(520, 380);
    setPosition(Position::ScreenCenter);
}

int TfrmSelPFJ::Executa() {
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmSelPFJ::btnPesquisarClick() {
    // Only a text made wholly of digits searches by number: "12345" looks for NRCGCCPF LIKE
    // '12345%', while "SILVA" or "123.456" is matched against DSNOME. The text goes in as the
    // parameter TEXTO and is not joined into the statement.
    static const QRegularExpression inteiro(QStringLiteral("^\\d+$"));
    const QString texto = edtLocalizar->text();
    const bool numero = inteiro.match(texto).hasMatch();
    const QString sql = numero ? QStringLiteral(
                                     "SELECT DSNOME, NRCGCCPF, CDPFJ FROM CADASTROPFJ (NOLOCK) "
                                     "WHERE NRCGCCPF LIKE :TEXTO ORDER BY NRCGCCPF")
                               : QStringLiteral(
                                     "SELECT DSNOME, NRCGCCPF, CDPFJ FROM CADASTROPFJ (NOLOCK) "
                                     "WHERE DSNOME LIKE :TEXTO ORDER BY DSNOME");
    // A failed query and an empty result give different messages; both return before the default
    // button and the focus move.
    if (!kdv::SelectSQL(*qryPFJ, sql, false,
                        kdv::db::Params{{QStringLiteral("TEXTO"), texto + QLatin1Char('%')}})) {
        kdv::ui::showMessage(
            kdv::ui::MsgIcon::Error, kdv::ui::applicationTitle(),
            QStringLiteral("Ocorreu um erro e a informação pesquisada não foi localizada!"));
        return;
    }
    if (qryPFJ->isEmpty()) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Error, kdv::ui::applicationTitle(),
                             QStringLiteral("Informação pesquisada não foi localizada!"));
        return;
    }
    // With rows found, Enter now confirms instead of searching.
    setDefaultButton(btnConfirmar);
    btnConfirmar->setFocus();
}

void TfrmSelPFJ::btnConfirmarClick() {
    // btnConfirmar is enabled as soon as text is typed, so this can run before a search or after
    // one without rows; the form then stays open and the strings keep their values.
    if (!qryPFJ->isActive() || qryPFJ->isEmpty())
        return;
    // Copied before accept() ends the modal run, so the opener finds the strings filled when
    // Executa returns.
    CdPFJ = qryPFJ->fieldByName(QStringLiteral("CDPFJ")).value().toString();
    nrCGCCPF = qryPFJ->fieldByName(QStringLiteral("NRCGCCPF")).value().toString();
    DsNome = qryPFJ->fieldByName(QStringLiteral("DSNOME")).value().toString();
    accept();
}

void TfrmSelPFJ::btnCancelarClick() {
    CdPFJ.clear();
    nrCGCCPF.clear();
    DsNome.clear();
    reject();
}
