/*
 * Asks for one search key and adapts a single edit to the kind chosen. Checking a radio button
 * leads through rbPlacaClick to AjustaTipoPesquisa, which sets caption, mask, width and key
 * filter; then the edit and the search button are enabled. Each user edit is put in capitals and,
 * for a plate, may switch the mask on or off. mascara_ holds the mask in its classic form, which
 * Texto needs to read the value back after the dialog closes.
 */
#include "registers/UPesqCPFPlaca.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "core/widgetslib/UPlacaEdit.h"
#include "platform/base/MessageService.h"
#include "platform/controls/EditMask.h"
#include "platform/forms/ApplicationHint.h"

namespace {

const QString kMascaraPlaca = QStringLiteral("aaaaaaa;0; ");

// Inside the dialog's methods this name means the method TipoPesquisa(), which is why
// AjustaTipoPesquisa takes its entry with auto. The entries of kTipos must stay in the order of
// kPlaca, kRastreador and kCPF, because the tag is the index.
struct TipoPesquisa {
    QString rotulo;
    QString mascara;
    int largura;
};

// Label, classic edit mask and edit width of each kind, by tag.
const TipoPesquisa kTipos[] = {
    {QStringLiteral("Placa do Veículo"), kMascaraPlaca, 60},
    {QStringLiteral("Nº do Rastreador"), QString(), 117},
    {QStringLiteral("CPF do Motorista"), QStringLiteral("999.999.999-99;1;_"), 90},
};

}  // namespace

TFrmPesqCPFPlaca::TFrmPesqCPFPlaca(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmPesqCPFPlaca"));
    setWindowTitle(QStringLiteral("Pesquisa Veiculo"));
    setFixedSize(299, 144);
    // The window's sizes are those of the classic 8-point dialog font; a wider font would cut
    // the captions and a formatted CPF (Liberation Sans has the classic font's widths).
    QFont fonte(QStringLiteral("Liberation Sans"), 8);
    setFont(fonte);

    GroupBox1 = new QGroupBox(QStringLiteral("Pesquisar por: "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 4, 291, 48);
    rbPlaca = new QRadioButton(QStringLiteral("Placa Veículo"), GroupBox1);
    rbPlaca->setObjectName(QStringLiteral("rbPlaca"));
    rbRastreador = new QRadioButton(QStringLiteral("Nº Rastreador"), GroupBox1);
    rbRastreador->setObjectName(QStringLiteral("rbRastreador"));
    rbCPF = new QRadioButton(QStringLiteral("CPF Motorista"), GroupBox1);
    rbCPF->setObjectName(QStringLiteral("rbCPF"));
    auto* linha = new QHBoxLayout(GroupBox1);
    linha->setContentsMargins(4, 2, 4, 2);
    linha->setSpacing(0);
    tipos_ = new QButtonGroup(this);
    for (auto [botao, tipo] : {std::pair{rbPlaca, kPlaca}, std::pair{rbRastreador, kRastreador},
                               std::pair{rbCPF, kCPF}}) {
        linha->addWidget(botao);
        tipos_->addButton(botao, tipo);
        botao->setEnabled(false);  // the opener enables the kinds it offers
        // Checking a button in code runs the same handler as a click.
        connect(botao, &QRadioButton::toggled, this, [this, tipo = tipo](bool marcado) {
            // Changing the kind toggles two buttons, the one released and the one checked; just
            // the checked one may set up the edit.
            if (marcado)
                rbPlacaClick(tipo);
        });
    }

    lblplaca = new QLabel(kTipos[kPlaca].rotulo, this);
    lblplaca->setObjectName(QStringLiteral("lblplaca"));
    lblplaca->setGeometry(8, 60, 180, 16);
    EdtPlaca = new QLineEdit(this);
    EdtPlaca->setObjectName(QStringLiteral("EdtPlaca"));
    EdtPlaca->setGeometry(8, 78, kTipos[kPlaca].largura, 22);
    EdtPlaca->setEnabled(false);
    // textEdited comes from the user's edits and not from setText, so the setText in maiusculas
    // does not call this again.
    connect(EdtPlaca, &QLineEdit::textEdited, this, [this] {
        maiusculas();
        EdtPlacaChange();
    });
    filtroPlaca_ = new kdv::PlateKeyFilter(EdtPlaca);

    pbPesquisa = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pbPesquisa->setObjectName(QStringLiteral("pbPesquisa"));
    pbPesquisa->setGeometry(196, 100, 95, 28);
    pbPesquisa->setEnabled(false);
    pbPesquisa->setDefault(true);
    kdv::forms::setHint(pbPesquisa,
                        QStringLiteral("Preparar Pesquisa|Preparar para efetuar pesquisa no banco "
                                       "de dados"));
    connect(pbPesquisa, &QPushButton::clicked, this, &TFrmPesqCPFPlaca::pbPesquisaClick);

    // For the 299 by 144 window rect().center() is (149, 71); taking it from the screen's centre
    // gives the top left corner.
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

int TFrmPesqCPFPlaca::Executa() {
    return kdv::ui::ModalRunner::current().run(*this);
}

int TFrmPesqCPFPlaca::TipoPesquisa() const {
    return tipos_->checkedId();
}

QString TFrmPesqCPFPlaca::Texto() const {
    if (mascara_.isEmpty())
        return EdtPlaca->text();
    // displayText() keeps the blanks of unfilled positions, which text() drops, so each character
    // is still at its place in the mask.
    return kdv::controls::translateEditMask(mascara_).valueFromText(EdtPlaca->displayText());
}

void TFrmPesqCPFPlaca::rbPlacaClick(int tipo) {
    AjustaTipoPesquisa(tipo);
    QAbstractButton* clicado = tipos_->button(tipo);
    EdtPlaca->setEnabled(clicado && clicado->isChecked());
    pbPesquisa->setEnabled(EdtPlaca->isEnabled());
    // On the first choice the edit was still disabled when AjustaTipoPesquisa tried to focus it,
    // so the focus is tried again once it is enabled.
    focaEdit();
}

void TFrmPesqCPFPlaca::AjustaTipoPesquisa(int tipo) {
    // The tag indexes kTipos, so a value outside 0 to 2 must stop here.
    if (tipo < kPlaca || tipo > kCPF)
        return;
    const auto& t = kTipos[tipo];
    lblplaca->setText(t.rotulo);
    aplicaMascara(t.mascara);
    EdtPlaca->resize(t.largura, EdtPlaca->height());
    // Keys are filtered only while a plate is typed.
    EdtPlaca->removeEventFilter(filtroPlaca_);
    if (tipo == kPlaca)
        EdtPlaca->installEventFilter(filtroPlaca_);
    focaEdit();
}

void TFrmPesqCPFPlaca::EdtPlacaChange() {
    // A tracker number also has an empty mask; without this test its first key would bring in the
    // plate mask.
    if (TipoPesquisa() != kPlaca)
        return;
    if (EdtPlaca->text().isEmpty())
        aplicaMascara(QString());
    else if (mascara_.isEmpty())
        aplicaMascara(kMascaraPlaca);
}

void TFrmPesqCPFPlaca::pbPesquisaClick() {
    // A plate that fails its check leaves the dialog open for correction.
    if (TipoPesquisa() == kPlaca && !kdv::ValidaPlacaEdit(EdtPlaca))
        return;
    done(1);
}

// The edit takes the focus when it can: enabled and on screen (the opener may check a kind
// before the dialog shows, so showing tries again).
void TFrmPesqCPFPlaca::focaEdit() {
    if (EdtPlaca->isEnabled() && EdtPlaca->isVisible())
        EdtPlaca->setFocus();
}

void TFrmPesqCPFPlaca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    focaEdit();
}

void TFrmPesqCPFPlaca::aplicaMascara(const QString& classica) {
    mascara_ = classica;
    // Setting a mask moves the cursor, so its place is kept and restored. After a first "A" typed
    // without a mask the cursor is at 1; left at 0, the next key would overwrite the "A".
    const int cursor = EdtPlaca->cursorPosition();
    EdtPlaca->setInputMask(
        classica.isEmpty() ? QString() : kdv::controls::translateEditMask(classica).inputMask);
    EdtPlaca->setCursorPosition(cursor);
}

// The edit keeps its text in capitals, as typed or pasted.
void TFrmPesqCPFPlaca::maiusculas() {
    const QString texto = EdtPlaca->text();
    // Text already in capitals is left alone, since setText would clear the undo history and move
    // the cursor.
    if (texto == texto.toUpper())
        return;
    const int cursor = EdtPlaca->cursorPosition();
    EdtPlaca->setText(texto.toUpper());
    EdtPlaca->setCursorPosition(cursor);
}
