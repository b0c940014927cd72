/*
 * Stores a flow number in the dsfluxo column of a contract or of one contract item. The opener
 * sets the keys, the mode and the labels before Executa, because btnSalvarClick reads them when
 * the button is pressed. Saving checks the text, asks for confirmation and sends one conditional
 * UPDATE, whose row count decides the message. Blank text or a declined question leaves the window
 * open, while a write, a refusal or an EngineError closes it.
 */
#include "contracts/dialogs/uCadInclusaoFluxo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValidator>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "platform/forms/Form.h"

using kdv::ui::MsgButton;

const QString TfrmInclusaoFluxo::kFluxoContratoExiste =
    QStringLiteral("Esse contrato já possui um fluxo associado. Não será possível inserir outro.");
const QString TfrmInclusaoFluxo::kFluxoItemExiste =
    QStringLiteral("Esse item já possui um fluxo associado. Não será possível inserir outro.");

namespace {

// Typing goes to upper case.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts it, so lower case letters are converted rather than
    // refused: "ab1" becomes "AB1".
    State validate(QString& texto, int&) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};

}  // namespace

TfrmInclusaoFluxo::TfrmInclusaoFluxo(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setObjectName(QStringLiteral("frmInclusaoFluxo"));
    setWindowTitle(QStringLiteral("Inclusão de fluxo"));
    setPosition(Position::OwnerFormCenter);

    QWidget* c = client();
    lblTipo = new QLabel(c);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    lblContrato = new QLabel(c);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    edtFluxo = new QLineEdit(c);
    edtFluxo->setObjectName(QStringLiteral("edtFluxo"));
    // The limit counts blanks as well, since trimming waits until btnSalvarClick.
    edtFluxo->setMaxLength(20);
    // QLineEdit does not take ownership of a validator, so the field is made its parent and
    // deletes it.
    edtFluxo->setValidator(new Maiusculas(edtFluxo));
    auto* rotulo = new QLabel(QStringLiteral("Fluxo:"), c);
    rotulo->setBuddy(edtFluxo);
    btnSalvar = kdv::forms::newButton(c, "btnSalvar", QStringLiteral("Salvar"),
                                      "Salvar|Grava o número do fluxo");
    btnCancelar = kdv::forms::newButton(c, "btnCancelar", QStringLiteral("Cancelar"),
                                        "Cancelar|Fecha sem gravar");
    setDefaultButton(btnSalvar);
    setCancelButton(btnCancelar);

    auto* grade = new QGridLayout;
    grade->addWidget(lblTipo, 0, 0);
    grade->addWidget(lblContrato, 0, 1);
    grade->addWidget(rotulo, 1, 0);
    grade->addWidget(edtFluxo, 1, 1);
    grade->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addLayout(grade);
    vertical->addStretch();
    vertical->addLayout(botoes);
    resize(420, 140);

    kdv::forms::connectGuarded(btnSalvar, this, [this] { btnSalvarClick(); });
    kdv::forms::connectGuarded(btnCancelar, this, [this] { closeForm(); });
}

int TfrmInclusaoFluxo::Executa() {
    return kdv::ui::ModalRunner::current().run(*this);
}

void TfrmInclusaoFluxo::btnSalvarClick() {
    // Trimming comes before the empty test so that a value made of blanks is refused too; " ab12 "
    // is stored as "AB12".
    const QString fluxo = edtFluxo->text().trimmed().toUpper();
    if (fluxo.isEmpty()) {
        MsgAviso(QStringLiteral("Informar o número do fluxo."), QStringLiteral("Atenção"));
        return;
    }
    // A TipoInclusao other than 0 counts as an item, here and in the choices below.
    const QString destino =
        TipoInclusao == 0 ? QStringLiteral(" no contrato ") : QStringLiteral(" no item ");
    // The question reuses the label the opener filled: flow "AB12" on contract label "77" asks
    // "Deseja incluir o fluxo AB12 no contrato 77?".
    if (Confirma(QStringLiteral("Deseja incluir o fluxo ") + fluxo + destino + lblContrato->text() +
                     QLatin1Char('?'),
                 QStringLiteral("Confirmar"), 1) != MsgButton::Yes)
        return;
    // the row changes only while its flow is still empty
    const QString vazio = QStringLiteral(" and isnull(ltrim(rtrim(dsfluxo)), '') = ''");
    qint64 alterados = 0;
    try {
        // The blank test sits in the UPDATE itself, so no other operator's save can slip in
        // between checking and writing. NULL and blanks both count as empty. Item mode needs both
        // keys, because cdcontrato alone would touch every item of the contract.
        alterados =
            TipoInclusao == 0
                ? kdv::lib::conexaoDb()
                      .execute(QStringLiteral("Update FatContrato set dsfluxo = :dsFluxo where "
                                              "cdcontrato = :cdContrato") +
                                   vazio,
                               {{QStringLiteral("dsFluxo"), fluxo},
                                {QStringLiteral("cdContrato"), CdContrato}})
                      .rowsAffected
                : kdv::lib::conexaoDb()
                      .execute(QStringLiteral("Update FatItemContrato set dsfluxo = :dsFluxo "
                                              "where cdcontrato = :cdContrato and "
                                              "cdItemContrato = :cdItemContrato") +
                                   vazio,
                               {{QStringLiteral("dsFluxo"), fluxo},
                                {QStringLiteral("cdContrato"), CdContrato},
                                {QStringLiteral("cdItemContrato"), CdItemContrato}})
                      .rowsAffected;
    } catch (const kdv::db::EngineError&) {
        // An engine error leaves the typed number unsaved; a new attempt means opening the window
        // again.
        MsgAviso(QStringLiteral("Problema ao incluir o fluxo!"), QStringLiteral("Atenção"));
        closeForm();
        return;
    }
    // Zero rows means that no row had both these keys and a blank dsfluxo, so nothing was written.
    if (alterados < 1)
        MsgAviso(TipoInclusao == 0 ? kFluxoContratoExiste : kFluxoItemExiste,
                 QStringLiteral("Atenção"));
    else
        Mensagem(QStringLiteral("Fluxo incluído com sucesso!"), 0);
    closeForm();
}
