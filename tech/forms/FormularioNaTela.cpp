/*
 * Draws a macro's form on a character grid inside a scroll box and reads the typed text back.
 * monta() replaces the previous form, keeps a copy of the model and creates one control per
 * element in model order. digitados() later walks that copy and the created edits in step, so the
 * two must change together. Drawing and reading also share one mask translation, which keeps their
 * idea of input positions the same.
 */
#include "tech/forms/FormularioNaTela.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "platform/controls/EditMask.h"
#include "platform/controls/WheelOverFields.h"

namespace kdv::tech {

namespace {

constexpr int kFolga = 2;  // pixels between a field and what follows it on its line
// Used both to build the masks and to recognize unfilled positions, so an underscore in a field
// reads back as a space.
const QChar kBranco = QLatin1Char('_');

// Appends the options after the template: 99/99 becomes 99/99;0;_ before translation.
controls::EditMask mascaraDoModelo(const QString& modelo) {
    return controls::translateEditMask(modelo + QStringLiteral(";0;") + kBranco);
}

}  // namespace

// The hint and the fixed pitch steer font matching to another fixed-pitch font if Courier New is
// absent. The layout multiplies one character's width, so a proportional font would break the
// columns.
QFont FonteFormulario() {
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPointSize(8);
    return fonte;
}

FormularioNaTela::FormularioNaTela(QScrollArea* sb) : sb_(sb), area_(new QWidget) {
    area_->setObjectName(QStringLiteral("sbArea"));
    area_->setFont(FonteFormulario());
    sb_->setFont(FonteFormulario());
    // The scroll area takes ownership of area_, which is why the class has no destructor for it.
    sb_->setWidget(area_);
    kdv::controls::wheelScrollsPageOverFields(sb_);
    sb_->setWidgetResizable(false);
    area_->resize(0, 0);
}

// Uses the font actually matched, not the one requested: 11 pixels give lines of 15.
int FormularioNaTela::alturaLinha() const {
    return QFontInfo(area_->font()).pixelSize() + 4;
}

void FormularioNaTela::limpa() {
    // Pointers handed out earlier by campos() or controles() are invalid from here on.
    qDeleteAll(controles_);
    controles_.clear();
    modelo_ = {};
    area_->resize(0, 0);
}

void FormularioNaTela::monta(const FormularioMacro& formulario) {
    limpa();
    modelo_ = formulario;
    const QFontMetrics medida(area_->font());
    const int caractere = medida.horizontalAdvance(QLatin1Char('0'));
    const int linha = alturaLinha();
    int largura = 0;
    int altura = 0;
    for (const ElementoFormulario& e : formulario.elementos) {
        // With characters 7 pixels wide, column 10 after one gap starts at 10 * 7 + 2 = 72.
        const int x = e.coluna * caractere + e.folgas * kFolga;
        const int y = e.linha * linha;
        QWidget* controle;
        if (e.campo) {
            auto* campo = new QLineEdit(area_);
            const controls::EditMask mascara = mascaraDoModelo(e.modelo);
            campo->setFrame(false);
            campo->setTextMargins(0, 0, 0, 0);
            campo->setInputMask(mascara.inputMask);
            campo->setGeometry(x, y, int(e.modelo.size()) * caractere, linha);
            controle = campo;
        } else {
            auto* rotulo = new QLabel(e.texto, area_);
            rotulo->setTextFormat(Qt::PlainText);
            rotulo->setGeometry(x, y, int(e.texto.size()) * caractere, linha);
            controle = rotulo;
        }
        // Needed because a child added to a parent that is already visible stays hidden until
        // shown.
        controle->show();
        controles_.append(controle);
        // QRect's right() and bottom() name the last pixel inside, hence the 1: x 72 and width 35
        // give right 106 and extent 107.
        largura = std::max(largura, controle->geometry().right() + 1);
        altura = std::max(altura, controle->geometry().bottom() + 1);
    }
    area_->resize(largura, altura);
}

QList<QLineEdit*> FormularioNaTela::campos() const {
    QList<QLineEdit*> lista;
    for (QWidget* c : controles_)
        if (auto* campo = qobject_cast<QLineEdit*>(c))
            lista.append(campo);
    return lista;
}

QStringList FormularioNaTela::digitados() const {
    QStringList lista;
    const QList<QLineEdit*> edicoes = campos();
    int k = 0;
    for (const ElementoFormulario& e : modelo_.elementos) {
        if (!e.campo)
            continue;
        // The shown text holds the template's separators and the blank character; only the
        // input positions count.
        const QLineEdit* campo = edicoes.value(k++);
        // With the slash a literal, a field showing 12/3_ yields "123 ". Each text keeps the
        // template's number of input positions, however little was typed.
        const controls::EditMask mascara = mascaraDoModelo(e.modelo);
        const QString exibido = campo ? campo->displayText() : QString();
        QString digitado;
        for (int i = 0; i < e.modelo.size(); ++i) {
            if (mascara.isLiteral(i))
                continue;
            const QChar c = i < exibido.size() ? exibido[i] : kBranco;
            digitado += c == kBranco ? QLatin1Char(' ') : c;
        }
        lista.append(digitado);
    }
    return lista;
}

}  // namespace kdv::tech
