/*
 * Builds the export's three windows: the choice of format and target, the progress with its cancel
 * button, and the preview. The first and the last run through the modal runner, while the progress
 * window is shown without blocking and is driven by the code that writes the rows, through start
 * and then step. A cancel there just sets a flag, which step reports to the writer.
 */
#include "platform/export/ExportDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/base/MessageService.h"
#include "platform/forms/AskingWindow.h"

namespace kdv::exporting {

namespace {

constexpr int kIntervaloPintura = 200;  // ms between two repaints of the progress

}  // namespace

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Exportar"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Formatos para E&xportação"), this);
    grupo->setObjectName(QStringLiteral("gbFormatos"));
    auto* grupoLayout = new QVBoxLayout(grupo);
    formats_ = new QButtonGroup(this);
    for (const ExportFormat f : exportFormats()) {
        auto* rb = new QRadioButton(formatDescription(f), grupo);
        rb->setObjectName(QStringLiteral("rb_") + formatSuffix(f));
        // The format's own number is the button's id, which lets choice() turn checkedId()
        // straight back into a format.
        formats_->addButton(rb, int(f));
        grupoLayout->addWidget(rb);
    }
    // Needs the spreadsheet to be among exportFormats(), as button() gives null for an id it does
    // not hold. With one button checked from the start, checkedId() has a format to return.
    formats_->button(int(ExportFormat::Xlsx))->setChecked(true);
    layout->addWidget(grupo);
    toFile_ = new QCheckBox(QStringLiteral("Exportar para &arquivo"), this);
    toFile_->setObjectName(QStringLiteral("cbArquivo"));
    toFile_->setChecked(true);
    preview_ = new QCheckBox(QStringLiteral("&Visualizar"), this);
    preview_->setObjectName(QStringLiteral("cbVisualizar"));
    layout->addWidget(toFile_);
    layout->addWidget(preview_);
    auto* botoes = new QDialogButtonBox(this);
    auto* exportar = botoes->addButton(QStringLiteral("&Exportar"), QDialogButtonBox::AcceptRole);
    exportar->setObjectName(QStringLiteral("btnExportar"));
    exportar->setDefault(true);
    auto* cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

ExportChoice ExportDialog::choice() const {
    ExportChoice c;
    c.format = ExportFormat(formats_->checkedId());
    c.toFile = toFile_->isChecked();
    c.preview = preview_->isChecked();
    return c;
}

std::optional<ExportChoice> chooseExport() {
    ExportDialog dialog(kdv::forms::askingWindow());
    if (ui::ModalRunner::current().run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

ProgressWindow::ProgressWindow() {
    // With no application, or one without widgets, window_ and bar_ stay null. The other methods
    // test window_ first and so never reach bar_.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // If the asking window is destroyed first, it takes this child with it; the QPointer is then
    // null and the destructor deletes nothing.
    window_ = new QDialog(kdv::forms::askingWindow());
    window_->setObjectName(QStringLiteral("ExportProgress"));
    window_->setWindowTitle(QStringLiteral("Exportando registros"));
    window_->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(window_);
    auto* rotulo = new QLabel(QStringLiteral("Processando..."), window_);
    rotulo->setObjectName(QStringLiteral("lbProcessando"));
    layout->addWidget(rotulo);
    bar_ = new QProgressBar(window_);
    bar_->setObjectName(QStringLiteral("pbProgresso"));
    bar_->setMinimumWidth(320);
    layout->addWidget(bar_);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), window_);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    layout->addWidget(cancelar, 0, Qt::AlignHCenter);
    QObject::connect(cancelar, &QPushButton::clicked, window_, [this] { cancelled_ = true; });
    // closing the window is a cancel too
    QObject::connect(window_, &QDialog::rejected, window_, [this] { cancelled_ = true; });
}

ProgressWindow::~ProgressWindow() {
    delete window_;
}

void ProgressWindow::start(int rows) {
    if (!window_)
        return;
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty table counts as one
    // row.
    bar_->setRange(0, std::max(rows, 1));
    bar_->setValue(0);
    window_->show();
    // Without a valid timer the step below skips the interval test and paints at once.
    painted_.invalidate();
    step(0);
}

bool ProgressWindow::step(int rowsDone) {
    if (!window_ || cancelled_)
        return !cancelled_;
    // Rows that finish within 200 ms of the last repaint return here. A click on cancel waits in
    // the event queue until a later step passes this test.
    if (painted_.isValid() && painted_.elapsed() < kIntervaloPintura)
        return true;
    bar_->setValue(rowsDone);
    // Delivers the repaint and the clicks, so cancelled_ may change during this call and is read
    // again below.
    QCoreApplication::processEvents();
    painted_.start();
    return !cancelled_;
}

void showPreview(const QString& content, bool html) {
    QDialog janela(kdv::forms::askingWindow());
    janela.setObjectName(QStringLiteral("ExportPreview"));
    janela.setWindowTitle(QStringLiteral("Visualizar"));
    janela.resize(720, 480);
    auto* layout = new QVBoxLayout(&janela);
    auto* texto = new QTextBrowser(&janela);
    texto->setObjectName(QStringLiteral("tbVisualizar"));
    if (html) {
        texto->setHtml(content);
    } else {
        // The text format pads its columns with spaces, which line up only in a fixed-width font
        // with the lines left unwrapped.
        texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        texto->setLineWrapMode(QTextEdit::NoWrap);
        texto->setPlainText(content);
    }
    layout->addWidget(texto);
    ui::ModalRunner::current().run(janela);
}

}  // namespace kdv::exporting
