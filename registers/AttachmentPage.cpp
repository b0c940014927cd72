/*
 * Shows a register's attachments in a grid and sends further files for the record its host
 * displays. documentos_ holds the listing, and linhas_ maps sorted grid rows to indexes in it, so
 * both must be refreshed together through preencheGrade. The choice of a file travels from the
 * selection click to the sending click as the text of edArquivo. The host supplies the key, the
 * name and the record's state at the moment of each action, so the page keeps no copy of them.
 */
#include "registers/AttachmentPage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "platform/base/MessageService.h"
#include "platform/forms/FileServices.h"

namespace kdv::registers {

namespace {

// Also the mark of "no choice": pbEnviaArquivoClick compares the field's text with this constant,
// so the constructor, a cancelled choice and limpaArquivo all write it.
const QString kNenhumArquivo = QStringLiteral("Nenhum arquivo selecionado");
const QString kAtencao = QStringLiteral("Atenção");

// What tells the two registers' pages apart beyond their kind.
struct Perfil {
    bool focaAoRecusarTipo;  // a file of another type: the person's page focuses the field
};
Perfil perfilDe(int tipo) {
    return tipo == kAnexoPessoa ? Perfil{true} : Perfil{false};
}

}  // namespace

AttachmentPage::AttachmentPage(int tipo, AttachmentHost* host, QWidget* parent)
    : QWidget(parent), tipo_(tipo), host_(host) {
    setObjectName(QStringLiteral("tbAnexos"));
    grdDocumentos = new QTableWidget(0, 2, this);
    grdDocumentos->setObjectName(QStringLiteral("grdDocumentos"));
    grdDocumentos->setHorizontalHeaderLabels(
        {QStringLiteral("Arquivo"), QStringLiteral("Visualizar")});
    grdDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDocumentos->verticalHeader()->hide();
    grdDocumentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdDocumentos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    edArquivo = new QLineEdit(kNenhumArquivo, this);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    // A path enters only through the file dialog, never by typing.
    edArquivo->setReadOnly(true);
    pbSelecionaArquivo = new QPushButton(QStringLiteral("Selecionar arquivo..."), this);
    pbSelecionaArquivo->setObjectName(QStringLiteral("pbSelecionaArquivo"));
    pbEnviaArquivo = new QPushButton(QStringLiteral("Enviar arquivo"), this);
    pbEnviaArquivo->setObjectName(QStringLiteral("pbEnviaArquivo"));
    connect(pbSelecionaArquivo, &QPushButton::clicked, this,
            &AttachmentPage::pbSelecionaArquivoClick);
    connect(pbEnviaArquivo, &QPushButton::clicked, this, &AttachmentPage::pbEnviaArquivoClick);

    auto* layout = new QGridLayout(this);
    layout->addWidget(grdDocumentos, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Arquivo:"), this), 1, 0);
    layout->addWidget(edArquivo, 1, 1);
    layout->addWidget(pbSelecionaArquivo, 1, 2);
    layout->addWidget(pbEnviaArquivo, 2, 2);
    layout->setColumnStretch(1, 1);
    // Asks the host at once, so the host must be non-null and able to answer registroExibido while
    // the page is being built.
    AtualizaBotoes();
}

void AttachmentPage::Lista() {
    ListaAnexos(tipo_, documentos_, host_->chaveAnexo());
    preencheGrade();
}

void AttachmentPage::AtualizaBotoes() {
    const bool exibido = host_->registroExibido();
    pbSelecionaArquivo->setEnabled(exibido);
    pbEnviaArquivo->setEnabled(exibido);
}

void AttachmentPage::pbSelecionaArquivoClick() {
    const QString arquivo = ui::chooseFileToOpen(
        QStringLiteral("Abrir arquivo..."), QStringLiteral("Imagem PNG|*.png|Arquivo PDF|*.pdf"));
    // An empty answer also discards a file chosen earlier.
    if (arquivo.isEmpty()) {
        edArquivo->setText(kNenhumArquivo);
        return;
    }
    edArquivo->setText(arquivo);
    pbEnviaArquivo->setFocus();
}

void AttachmentPage::pbEnviaArquivoClick() {
    const QString arquivo = edArquivo->text();
    // The disk is looked at again here, because the file may have gone since it was chosen; a
    // folder is refused too.
    if (arquivo == kNenhumArquivo || !QFileInfo(arquivo).isFile()) {
        ui::showMessage(ui::MsgIcon::Warning, kAtencao,
                        QStringLiteral("Selecione um arquivo para enviar!"));
        return;
    }
    if (!host_->registroSalvo()) {
        ui::showMessage(
            ui::MsgIcon::Warning, kAtencao,
            QStringLiteral("Antes de enviar o arquivo é necessário salvar o registro!"));
        return;
    }
    if (!ValidaTipoAnexo(arquivo)) {
        // A refused file is dropped from the field in both registers; only the focus differs.
        limpaArquivo(perfilDe(tipo_).focaAoRecusarTipo);
        return;
    }
    const bool enviado =
        EnviaAnexo(tipo_, documentos_, arquivo, host_->chaveAnexo(), host_->nomeAnexo());
    // Refilled even when the sending failed: documentos_ was handed to EnviaAnexo, and linhas_
    // must match whatever it now holds.
    preencheGrade();
    // After a failure the path stays in the field, so the operator can send it again without
    // choosing it anew.
    if (enviado)
        limpaArquivo(true);
}

void AttachmentPage::VisualizaClick(int linha) {
    if (linha >= 0 && linha < linhas_.size())
        AbreAnexo(documentos_.at(linhas_.at(linha)).dsCaminhoArquivo);
}

void AttachmentPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Lista();
}

void AttachmentPage::preencheGrade() {
    linhas_.clear();
    for (int i = 0; i < documentos_.size(); ++i)
        linhas_ << i;
    // Sorts indexes and leaves documentos_ in its own order. Names differing only in case fall
    // back to an exact comparison, which keeps the order fixed: for b.pdf, A.pdf, a.pdf, linhas_
    // becomes 1, 2, 0.
    std::sort(linhas_.begin(), linhas_.end(), [this](int a, int b) {
        const QString& na = documentos_.at(a).dsNomeArquivo;
        const QString& nb = documentos_.at(b).dsNomeArquivo;
        const int c = na.compare(nb, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : na < nb;
    });
    grdDocumentos->setRowCount(int(linhas_.size()));
    for (int linha = 0; linha < linhas_.size(); ++linha) {
        grdDocumentos->setItem(
            linha, 0, new QTableWidgetItem(documentos_.at(linhas_.at(linha)).dsNomeArquivo));
        // A row keeps its button across listings: a replaced cell widget lingers until the
        // event loop deletes it.
        if (grdDocumentos->cellWidget(linha, 1))
            continue;
        auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), grdDocumentos);
        // The button captures its row number, not a document; VisualizaClick looks the document up
        // through linhas_ at the click, so a kept button stays right after a new sorting.
        connect(visualizar, &QPushButton::clicked, this, [this, linha] { VisualizaClick(linha); });
        grdDocumentos->setCellWidget(linha, 1, visualizar);
    }
}

void AttachmentPage::limpaArquivo(bool foca) {
    edArquivo->setText(kNenhumArquivo);
    if (foca)
        edArquivo->setFocus();
}

}  // namespace kdv::registers
