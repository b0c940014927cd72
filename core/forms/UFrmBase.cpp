/*
 * Supplies what the application's windows share: a client area above a status bar, standard
 * message and question boxes, and tab controls that start on their first page. The constructor
 * builds the frame and subscribes to the application-wide hint, which then travels through
 * ApplicationEvents1Hint and MsgStatus to the message panel. Descendants fill the client area, and
 * an overridden FormCreate has to call this one for the pages to be reset.
 */
#include "core/forms/UFrmBase.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/forms/ApplicationHint.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kCaptionInformacao = QStringLiteral("Informação!");
const QString kCaptionAtencao = QStringLiteral("Atenção!");
const QString kCaptionErro = QStringLiteral("Erro!");
const QString kCaptionAviso = QStringLiteral("Aviso");
// Starts with a space because the field name is put directly before it: "Nome" gives "Nome é de
// preenchimento obrigatório!!!".
const QString kPreenchimentoObrigatorio = QStringLiteral(" é de preenchimento obrigatório!!!");

struct PanelSpec {
    const char* text;
    int width;
    bool rightAligned;
};

// The position in this table is the index that panel() takes, so a reordering changes what callers
// reach.
constexpr PanelSpec kPanels[TfrmBase::kPanelCount] = {
    {"Msg:", 30, true},    {"", 480, false},         {"Operador:", 55, true}, {"strOp", 100, false},
    {"Versão:", 45, true}, {"strVersao", 45, false}, {"", 50, false},
};
// MsgStatus writes to the same position with a literal 1; if the message entry moves, both must
// change.
constexpr int kMessagePanel = 1;

// A panel as wide as designed, wider where its text needs it: a narrow window cuts no caption,
// operator or version. The message panel alone gives up its width there, its hint cut at the end.
class StatusPanel final : public QLabel {
public:
    StatusPanel(const PanelSpec& spec, bool elastic, QWidget* parent)
        : QLabel(QString::fromUtf8(spec.text), parent), width_(spec.width), elastic_(elastic) {
        // Keeps a hint that contains angle brackets from being rendered as rich text.
        setTextFormat(Qt::PlainText);
        setAlignment((spec.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    QSize sizeHint() const override {
        QSize size = QLabel::sizeHint();
        // The designed width is a lower bound: with 45 designed, a text needing 60 gets 60 and one
        // needing 20 still gets 45.
        size.setWidth(std::max(size.width(), width_));
        return size;
    }
    QSize minimumSizeHint() const override {
        QSize size = QLabel::minimumSizeHint();
        size.setWidth(elastic_ ? 0 : std::max(size.width(), width_));
        return size;
    }

private:
    int width_;
    bool elastic_;
};

}  // namespace

TfrmBase::TfrmBase(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmBase"));
    setWindowTitle(QStringLiteral("vrFormBase"));
    setPosition(Position::MainFormCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    // The stretch of 1 gives the client area the spare height.
    layout->addWidget(client_, 1);

    sbar = new QStatusBar(this);
    sbar->setObjectName(QStringLiteral("sbar"));
    sbar->setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new StatusPanel(kPanels[i], i == kMessagePanel, sbar);
        sbar->addWidget(label);
        // A plain pointer for later access; the label belongs to sbar, its parent, which deletes
        // it.
        panels_[i] = label;
    }
    layout->addWidget(sbar);

    // The hint source is a single shared object, so every open form receives each hint. With this
    // form as receiver, Qt ends the connection when the form is destroyed.
    connect(&kdv::forms::ApplicationHint::instance(), &kdv::forms::ApplicationHint::hintChanged,
            this, &TfrmBase::ApplicationEvents1Hint);
}

void TfrmBase::FormCreate() {
    ReiniciaPaginas();
}

// The index is used as given and must lie between 0 and kPanelCount - 1.
QLabel* TfrmBase::panel(int index) const {
    return panels_[index];
}

MsgButton TfrmBase::MsgAviso(const QString& mensagem, const QString& titulo) {
    return kdv::ui::showMessage(MsgIcon::Warning, titulo, mensagem, MsgButton::Ok);
}

MsgButton TfrmBase::Mensagem(const QString& mensagem, int tipo) {
    switch (tipo) {
        case 0:
            return kdv::ui::showMessage(MsgIcon::Information, kCaptionInformacao, mensagem);
        case 1:
            return kdv::ui::showMessage(MsgIcon::Warning, kCaptionAtencao, mensagem);
        case 2:
            return kdv::ui::showMessage(MsgIcon::Error, kCaptionErro, mensagem);
        // Any other number, such as 7, also shows the error icon but leaves the caption empty.
        default:
            return kdv::ui::showMessage(MsgIcon::Error, QString(), mensagem);
    }
}

MsgButton TfrmBase::ConfirmaSimNao(const QString& mensagem, const QString& titulo) {
    return kdv::ui::showMessage(MsgIcon::Question, titulo, mensagem, MsgButton::Yes | MsgButton::No,
                                MsgButton::No);
}

// Cancel is the default, so Enter keeps the pending changes rather than saving or losing them.
MsgButton TfrmBase::ConfirmaSimNaoCancela(const QString& mensagem, const QString& titulo) {
    return kdv::ui::showMessage(MsgIcon::Question, titulo, mensagem,
                                MsgButton::Yes | MsgButton::No | MsgButton::Cancel,
                                MsgButton::Cancel);
}

MsgButton TfrmBase::Confirma(const QString& mensagem, const QString& titulo, int naoPadrao) {
    // Any nonzero naoPadrao, not just 1, makes No the default button.
    return kdv::ui::showMessage(MsgIcon::Question, titulo, mensagem, MsgButton::Yes | MsgButton::No,
                                naoPadrao != 0 ? MsgButton::No : MsgButton::Yes);
}

bool TfrmBase::MsgPreenchimentoObrigatorio(const QString& campo, QWidget* controle) {
    kdv::ui::showMessage(MsgIcon::Error, kCaptionAviso, campo + kPreenchimentoObrigatorio);
    // The box comes first, then the focus moves, and only if the control can take it.
    if (kdv::forms::canTakeFocus(controle))
        controle->setFocus();
    // Constant, so it does not tell whether the focus moved.
    return true;
}

void TfrmBase::MsgStatus(const QString& texto) {
    panels_[1]->setText(texto);
}

// findChildren searches at every depth, so nested tab controls are reset too. An empty one is
// skipped, having no page 0 to select.
void TfrmBase::ReiniciaPaginas() {
    // The standard page control and the grid toolkit's are both tab widgets here.
    for (auto* pages : findChildren<QTabWidget*>())
        if (pages->count() > 0)
            pages->setCurrentIndex(0);
}

void TfrmBase::ApplicationEvents1Hint(const QString& hint) {
    MsgStatus(kdv::forms::longHint(hint));
}
