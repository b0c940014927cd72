/*
 * Builds the fields in which the operator types a value for a command and turns that value into
 * the text to send. cria() must come first, since choosing and sending use the widgets it makes;
 * comandoEscolhido() then sets what is visible, and textoEnvio() checks the fields at the send. It
 * answers with the row's own text, the typed text, or nothing after a refusal message.
 * PainelAuxiliar also keeps an accepted interval, so intervalo() has to be read after
 * textoEnvio().
 */
#include "tech/forms/PainelParametros.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/base/MessageService.h"

namespace kdv::tech {

namespace {

// Showing the field and checking it at the send both go through this test, so a code is demanded
// just for the commands that show the field. The match is case-sensitive: "Contra-senha" does not
// count.
bool pedeContraSenha(const QString& textoLista) {
    return textoLista.contains(QStringLiteral("CONTRA-SENHA"), Qt::CaseSensitive);
}

void aviso(const QString& texto, const char* titulo) {
    ui::showMessage(ui::MsgIcon::Warning, QString::fromUtf8(titulo), texto, ui::MsgButton::Ok);
}

// A whole number as typed; anything else counts as 0.
int inteiro(const QString& texto) {
    // toInt() fails on empty text, letters and numbers too big for an int, and these become 0.
    // That lies below the lowest accepted interval (5) and group (1), so callers need no separate
    // test for unreadable input.
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

// The provider codes whose parameter is a configuration group.
bool codigoDeGrupo(int codigo) {
    // Both ends of the range count: 90 and 95 are groups, 89 and 96 are not.
    return codigo == 10008 || (codigo >= 90 && codigo <= 95);
}

// Two numberings meet here: 22 and 27 are compared with the provider's code to show fields, 45 and
// 46 with cdComando to check them at the send.
constexpr int kCodigoIntervaloProvedor = 22;
constexpr int kCodigoSenhaProvedor = 27;
constexpr int kComandoIntervalo = 45;
constexpr int kComandoSenha = 46;
constexpr int kLinhaCampos = 26;  // the height of the fields' row
constexpr int kAlturaMemo = 88;

}  // namespace

// Qt's parent rule gives the box to pai and the edit to the box, so the panel deletes neither and
// its pointers are good only while pai lives.
QWidget* PainelContraSenha::cria(QWidget* pai) {
    gpContraSenha = new QGroupBox(QStringLiteral("Digite a Senha"), pai);
    gpContraSenha->setObjectName(QStringLiteral("gpContraSenha"));
    edContraSenha = new QLineEdit(gpContraSenha);
    edContraSenha->setObjectName(QStringLiteral("edContraSenha"));
    edContraSenha->setGeometry(12, 22, 180, 23);
    if (regra_.maiusculas)
        QObject::connect(edContraSenha, &QLineEdit::textEdited, edContraSenha,
                         [e = edContraSenha](const QString& texto) {
                             // setText() moves the cursor to the end, so its place is saved and
                             // restored for edits in the middle. It does not emit textEdited, so
                             // the handler does not call itself.
                             const int cursor = e->cursorPosition();
                             e->setText(texto.toUpper());
                             e->setCursorPosition(cursor);
                         });
    gpContraSenha->hide();
    return gpContraSenha;
}

void PainelContraSenha::comandoEscolhido(const ComandoEscolhido& comando) {
    if (!pedeContraSenha(comando.textoLista)) {
        gpContraSenha->hide();
        return;
    }
    gpContraSenha->show();
    edContraSenha->setFocus();
}

std::optional<QString> PainelContraSenha::textoEnvio(const ComandoEscolhido& comando) {
    if (!pedeContraSenha(comando.textoLista))
        return comando.textoRegistro;
    // Capitals are applied again because textEdited reports the user's edits only, not text set by
    // code.
    const QString codigo =
        regra_.maiusculas ? edContraSenha->text().toUpper() : edContraSenha->text();
    // With tamanho 5, "1234" is refused and "12345" goes; with 0 only the empty code is refused.
    // Blanks count as characters.
    if (codigo.isEmpty() || (regra_.tamanho > 0 && codigo.size() != regra_.tamanho)) {
        ui::showMessage(ui::MsgIcon::Error, QString::fromUtf8(regra_.tituloRecusa),
                        QStringLiteral("O campo de contra-senha de ve ser preenchido!"),
                        ui::MsgButton::Ok);
        return std::nullopt;
    }
    return codigo;
}

std::unique_ptr<PainelParametros> CriaPainelContraSenha() {
    return std::make_unique<PainelContraSenha>();
}

std::unique_ptr<PainelParametros> CriaPainelContraSenhaCeltec() {
    return std::make_unique<PainelContraSenha>(
        RegraContraSenha{.tamanho = 5, .tituloRecusa = "Erro!"});
}

std::unique_ptr<PainelParametros> CriaPainelContraSenhaAlfaTest() {
    return std::make_unique<PainelContraSenha>(RegraContraSenha{.maiusculas = true});
}

QWidget* PainelAuxiliar::cria(QWidget* pai) {
    pnAux = new QWidget(pai);
    pnAux->setObjectName(QStringLiteral("pnAux"));
    const auto rotulo = [this](const char* nome, const QString& texto, int x) {
        auto* l = new QLabel(texto, pnAux);
        l->setObjectName(QLatin1String(nome));
        l->move(x, 4);
        l->adjustSize();
        l->hide();
        return l;
    };
    const auto campo = [this](const char* nome, int x, int largura) {
        auto* e = new QLineEdit(pnAux);
        e->setObjectName(QLatin1String(nome));
        e->setGeometry(x, 0, largura, 23);
        e->hide();
        return e;
    };
    lbIntervalo = rotulo("lbIntervalo", QStringLiteral("Intervalo"), 0);
    dfIntervalo = campo("dfIntervalo", 60, 50);
    // x is where the next label starts. With the period, its label is at 122, its field at 174 and
    // lbObs at 234; without it lbObs moves up to 122 and the period pointers stay null, which
    // later code tests for.
    int x = 122;
    if (regras_.periodo) {
        lbPeriodo = rotulo("lbPeriodo", QStringLiteral("Período"), x);
        dfPeriodo = campo("dfPeriodo", x + 52, 50);
        x += 112;
    }
    lbObs = rotulo("lbObs", QString::fromUtf8(regras_.obs), x);
    if (regras_.senhaEGrupo) {
        // On the row of the interval: the two never show together.
        lbSenha = rotulo("lbSenha", QStringLiteral("Senha"), 0);
        dfSenha = campo("dfSenha", 60, 80);
    }
    return pnAux;
}

bool PainelAuxiliar::acolheLembrete(QPlainTextEdit* memo) {
    memo_ = memo;
    memo->setParent(pnAux);
    memo->setGeometry(0, kLinhaCampos + 4, pnAux->width(), kAlturaMemo);
    // setParent() already hides the memo; the explicit hide keeps it hidden when the panel is
    // shown, until it is shown itself.
    memo->setHidden(true);
    return true;
}

QSize PainelAuxiliar::tamanho(int largura) const {
    if (memo_)
        memo_->resize(largura, kAlturaMemo);  // the memo spans the panel
    // The height is 26 + 4 + 88 = 118, whether or not a memo was taken in.
    return {largura, kLinhaCampos + 4 + kAlturaMemo};
}

void PainelAuxiliar::comandoEscolhido(const ComandoEscolhido& comando) {
    const int codigo = inteiro(comando.cdCmdEmpRastr);
    // For the code "022" the numeric comparison shows the interval, since it reads as 22, while
    // the text comparison does not.
    const bool mostraIntervalo =
        regras_.intervaloPorTexto
            ? comando.cdCmdEmpRastr.trimmed() == QString::number(kCodigoIntervaloProvedor)
            : codigo == kCodigoIntervaloProvedor;
    for (QWidget* w : {static_cast<QWidget*>(lbIntervalo), static_cast<QWidget*>(dfIntervalo),
                       static_cast<QWidget*>(lbPeriodo), static_cast<QWidget*>(dfPeriodo),
                       static_cast<QWidget*>(lbObs)})
        if (w)
            w->setVisible(mostraIntervalo);
    // Without senhaEGrupo, cria() made no lbSenha or dfSenha, so the lines below would use null
    // pointers.
    if (!regras_.senhaEGrupo)
        return;
    const bool senha = codigo == kCodigoSenhaProvedor;
    const bool grupo = codigoDeGrupo(codigo);
    lbSenha->setText(grupo ? QStringLiteral("Grupo") : QStringLiteral("Senha"));
    lbSenha->adjustSize();
    // One field serves both values, and a lower limit cuts text already typed: "123456" becomes
    // "12" on changing to a group.
    dfSenha->setMaxLength(grupo ? 2 : 6);
    lbSenha->setVisible(senha || grupo);
    dfSenha->setVisible(senha || grupo);
}

bool PainelAuxiliar::minutosValidos(QLineEdit* campo, const char* titulo, int& minutos) const {
    // 5 and 1440 pass, 4 and 1441 do not; an empty field counts as 0 and gets the menorQue5
    // message.
    minutos = inteiro(campo->text());
    const char* recusa = minutos < 5      ? regras_.menorQue5
                         : minutos > 1440 ? regras_.maiorQue1440
                                          : nullptr;
    if (!recusa)
        return true;
    aviso(QString::fromUtf8(recusa), titulo);
    campo->setFocus();
    return false;
}

bool PainelAuxiliar::senhaValida() {
    const QString senha = dfSenha->text();
    const char* recusa = nullptr;
    // The length is judged first, so characters are looked at only in a text of six; "~" (126) is
    // already outside the range.
    if (senha.size() != 6)
        recusa = "A senha deve ter 6 caracteres!";
    else
        for (const QChar c : senha)
            if (c.unicode() < 32 || c.unicode() > 125)
                recusa = "Caracter inválido!";
    if (!recusa)
        return true;
    aviso(QString::fromUtf8(recusa), "Senha");
    dfSenha->setFocus();
    return false;
}

bool PainelAuxiliar::grupoValido() {
    const QString grupo = dfSenha->text();
    if (grupo.size() != 2) {
        aviso(QStringLiteral("O grupo deve ter 2 caracteres!"), "Grupo");
        dfSenha->setFocus();
        return false;
    }
    const int valor = inteiro(grupo);
    // "01" and "60" pass, "00" and "61" do not; "ab" reads as 0 and is refused as too low.
    const char* recusa = valor < 1    ? "O valor tem que ser maior ou igual a 01!"
                         : valor > 60 ? "O valor tem que ser menor ou igual a 60!"
                                      : nullptr;
    if (!recusa)
        return true;
    aviso(QString::fromUtf8(recusa), "Grupo da Configuração");
    dfSenha->setFocus();
    return false;
}

std::optional<QString> PainelAuxiliar::textoEnvio(const ComandoEscolhido& comando) {
    // Cleared first, so that an interval accepted earlier is not taken for the answer to this
    // command or left over after a refusal.
    intervalo_.reset();
    const int c = comando.cdComando;
    if (c == kComandoIntervalo) {
        int minutos = 0;
        int periodo = 0;  // checked, not used
        // The period is looked at only once the interval has passed, so the operator gets one
        // message at a time.
        if (!minutosValidos(dfIntervalo, "Intervalo de Posicionamento", minutos) ||
            (dfPeriodo && !minutosValidos(dfPeriodo, "Periodo do Posicionamento", periodo)))
            return std::nullopt;
        intervalo_ = minutos;
        return comando.textoRegistro;
    }
    if (!regras_.senhaEGrupo)
        return comando.textoRegistro;
    if (c == kComandoSenha)
        return senhaValida() ? std::optional(dfSenha->text()) : std::nullopt;
    // These commands need two characters from 01 to 60, whereas the group codes tested below are
    // padded and sent without a range check.
    if (c >= 38 && c <= 43)
        return grupoValido() ? std::optional(dfSenha->text()) : std::nullopt;
    if (codigoDeGrupo(c)) {
        // "7" becomes "07", in the field as well as in the text sent.
        if (dfSenha->text().size() < 2)
            dfSenha->setText(QLatin1Char('0') + dfSenha->text());
        return dfSenha->text();
    }
    return comando.textoRegistro;
}

std::unique_ptr<PainelParametros> CriaPainelControlSat() {
    return std::make_unique<PainelAuxiliar>(RegrasPainelAuxiliar{
        .obs = "(Obs.: Tempos em Minutos)",
        .periodo = true,
        .senhaEGrupo = true,
        .menorQue5 = "O valor tem que ser maior ou igual a 5 minutos!",
        .maiorQue1440 = "O valor tem que ser menor ou igual a 1440 minutos (24 horas)!",
    });
}

std::unique_ptr<PainelParametros> CriaPainelIriSat() {
    // With both flags false, the password and group commands send the row's own text unchanged.
    return std::make_unique<PainelAuxiliar>(RegrasPainelAuxiliar{
        .obs = "(Obs.: Intervalo em Minutos)",
        .periodo = false,
        .senhaEGrupo = false,
        .menorQue5 = "O tempo tem que ser maior ou igual a 5 minutos",
        .maiorQue1440 = "O tempo tem que ser menor ou igual a 1440 minutos (24 horas)",
        .intervaloPorTexto = true,
    });
}

}  // namespace kdv::tech
