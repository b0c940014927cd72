/*
 * Lets an operator replace the login password kept in the OP row. The caller sets CodOperador and
 * NomeAcesso before showing the window, because showing it copies the name into the read-only
 * field and saving uses the code as the key. pbOkClick checks what was typed first, then asks for
 * confirmation, and only then reads the stored passwords. A new password that passes reaches a
 * single UPDATE that stores it and shifts the history together.
 */
#include "core/login/USenha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include "core/lib/USQL.h"
#include "platform/controls/DBEdit.h"

using kdv::controls::CharCase;
using kdv::controls::DBEdit;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kPreenchimento = QStringLiteral("Preenchimento obrigatório!");
const QString kSenhaConfirmada = QStringLiteral("Senha confirmada incorreta!");
const QString kRegraSenha = QStringLiteral(
    "Sua senha deve ter no mínimo 6 caracteres, contendo ao menos 1 letra, 1 número e 1 "
    "caractere especial (ex: @, #, $, %, *). Não é permitido espaço em branco.");
const QString kConfirmaAtualizacao = QStringLiteral("Confirma Atualização de Senha?");
const QString kCaptionAlteracao = QStringLiteral("Alteração de Senha");
const QString kSenhaRepetida =
    QStringLiteral("Senha já cadastrada anteriormente. Digite uma nova senha!");
const QString kSenhaAlterada = QStringLiteral("Senha Alterada com Sucesso!");
const QString kSenhaNaoAlterada = QStringLiteral("Não foi possível Alterar a Senha!");
const QString kCaptionAviso = QStringLiteral("Aviso");

// ValidaSenha counts only these as special characters; the doubled backslash is one escaped
// backslash.
const QString kEspeciais = QStringLiteral("!@#$%&*()-=+[{}]?/;.,\\|");
constexpr int kTamanhoMaximo = 10;

// Both password fields are built here so that case, length limit and masking stay identical; if
// they differed, the same typing could compare as unequal in pbOkClick.
DBEdit* senhaEdit(QWidget* parent, const char* name) {
    auto* edit = new DBEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCharCase(CharCase::Upper);
    edit->setMaxLength(kTamanhoMaximo);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    return edit;
}

}  // namespace

TfrmSenha::TfrmSenha(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(kCaptionAlteracao);
    sbar->hide();

    auto* grid = new QGridLayout(client());
    dfUsuario = new QLineEdit(client());
    dfUsuario->setObjectName(QStringLiteral("dfUsuario"));
    dfUsuario->setReadOnly(true);
    // Keeps the name out of the Tab order while a click can still select it for copying.
    dfUsuario->setFocusPolicy(Qt::ClickFocus);
    QPalette grey = dfUsuario->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    dfUsuario->setPalette(grey);
    dfSenha = senhaEdit(client(), "dfSenha");
    dfConfSenha = senhaEdit(client(), "dfConfSenha");

    const std::pair<QString, QWidget*> rows[] = {{QStringLiteral("Usuário"), dfUsuario},
                                                 {QStringLiteral("Nova Senha"), dfSenha},
                                                 {QStringLiteral("Confirma Senha"), dfConfSenha}};
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(caption, client());
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        // The increment belongs to the second call, so the label and its control share a row.
        grid->addWidget(control, row++, 1);
    }

    pbOk = kdv::forms::newButton(client(), "pbOk", QStringLiteral("&Salva"), "");
    pbRetorna = kdv::forms::newButton(client(), "pbRetorna", QStringLiteral("&Retorna"), "");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pbOk);
    buttons->addWidget(pbRetorna);
    // After the three fields row is 3, which puts the buttons below them, across both columns.
    grid->addLayout(buttons, row, 0, 1, 2);
    setDefaultButton(pbOk);
    setTabOrder(dfSenha, dfConfSenha);
    setTabOrder(dfConfSenha, pbOk);
    setTabOrder(pbOk, pbRetorna);

    connect(pbOk, &QPushButton::clicked, this, &TfrmSenha::pbOkClick);
    connect(pbRetorna, &QPushButton::clicked, this, &TfrmSenha::pbRetornaClick);
}

void TfrmSenha::FormCreate() {
    TfrmBase::FormCreate();
}

void TfrmSenha::FormActivate() {
    // NomeAcesso is assigned after construction, so the constructor could not have filled this
    // field.
    dfUsuario->setText(NomeAcesso);
    dfSenha->setFocus();
}

// Shown modally over the login, the window is active from the moment it appears.
void TfrmSenha::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    FormActivate();
}

// One pass collects the three flags and stops at the first blank. "ABC12#" passes with six
// characters and all three kinds; "ABC123" fails because especial stays false.
bool TfrmSenha::ValidaSenha(const QString& senha) {
    if (senha.size() < 6)
        return false;
    bool letra = false;
    bool digito = false;
    bool especial = false;
    for (const QChar c : senha) {
        if (c.isSpace())
            return false;
        const char16_t u = c.unicode();
        // Explicit ranges instead of QChar::isLetter, which would also accept accented letters.
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            letra = true;
        else if (u >= u'0' && u <= u'9')
            digito = true;
        else if (kEspeciais.contains(c))
            especial = true;
    }
    return letra && digito && especial;
}

// Empties both fields together, so a new attempt is never compared with an old confirmation.
void TfrmSenha::limpaSenhas() {
    dfSenha->clear();
    dfConfSenha->clear();
}

// Each failed check returns with the window still open, and nothing is written before the UPDATE
// at the end.
void TfrmSenha::pbOkClick() {
    if (dfSenha->text().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Nova Senha"), kPreenchimento);
        dfSenha->setFocus();
        return;
    }
    if (dfConfSenha->text().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Confirma Senha"), kPreenchimento);
        dfConfSenha->setFocus();
        return;
    }
    if (dfSenha->text() != dfConfSenha->text()) {
        kdv::ui::showMessage(MsgIcon::Error, kCaptionAviso, kSenhaConfirmada);
        dfConfSenha->setFocus();
        return;
    }
    // The two fields are equal by now, so checking either one covers both.
    if (!ValidaSenha(dfConfSenha->text())) {
        MsgAviso(kRegraSenha, QStringLiteral("Atenção"));
        if (kdv::forms::canTakeFocus(dfSenha)) {
            dfSenha->setFocus();
            limpaSenhas();
        }
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::Question, kCaptionAlteracao, kConfirmaAtualizacao,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;

    const QString nova = dfSenha->text();
    const kdv::db::Params operador{{QStringLiteral("CDOP"), CodOperador}};
    kdv::data::DataSet historico(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // If the history cannot be read, the save stops here, so no password is stored without the
    // reuse check.
    if (!kdv::SelectSQL(historico,
                        QStringLiteral("SELECT DSSENHA, DSSENHA1, DSSENHA2, DSSENHA3, DSSENHA4 "
                                       "FROM OP (NOLOCK) WHERE CDOP = :CDOP"),
                        operador))
        return;
    if (!historico.isEmpty()) {
        historico.first();
        // Goes through every selected column, so the current password is refused as well as the
        // four before it.
        for (int i = 0; i < historico.fieldCount(); ++i)
            if (historico.field(i)->asString() == nova) {
                MsgAviso(kSenhaRepetida, kCaptionAviso);
                limpaSenhas();
                dfSenha->setFocus();
                return;
            }
    }

    kdv::data::DataSet atualiza(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // SQL evaluates the right-hand sides on the row as it was before the statement, so the order
    // of the assignments does not matter. With E current and D, C, B, A as history, saving F
    // leaves F current and E, D, C, B as history; A drops out and can be used again.
    const bool gravou = kdv::ExecuteSQL(
        atualiza,
        QStringLiteral("UPDATE OP SET dtaltersenha = GETDATE(), DSSENHA4 = DSSENHA3, "
                       "DSSENHA3 = DSSENHA2, DSSENHA2 = DSSENHA1, DSSENHA1 = DSSENHA, "
                       "DSSENHA = :DSSENHA WHERE CDOP = :CDOP"),
        {{QStringLiteral("DSSENHA"), nova}, {QStringLiteral("CDOP"), CodOperador}});
    // Only a successful write closes the window; after a failure the typed text stays for another
    // try.
    if (gravou) {
        MsgAviso(kSenhaAlterada, kCaptionAviso);
        closeForm();
    } else {
        MsgAviso(kSenhaNaoAlterada, kCaptionAviso);
    }
}

void TfrmSenha::pbRetornaClick() {
    closeForm();
}
