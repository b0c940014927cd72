#pragma once
// The page "Anexar documentos" that the vehicle and the person registers place: the register's
// attachments of the current year in a grid, the choice of a file and its sending.

#include <QWidget>

#include "registers/UTrataAnexos.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kdv::registers {

// What the page asks of the register window that places it.
class AttachmentHost {
public:
    virtual ~AttachmentHost() = default;
    // The register's key: the plate (vehicles) or the person's code.
    virtual QString chaveAnexo() const = 0;
    // The person's name, which opens the names of a person's files; vehicles answer "".
    virtual QString nomeAnexo() const = 0;
    // A record is shown (being inserted or saved): the buttons are enabled.
    virtual bool registroExibido() const = 0;
    // The record shown has been saved (its code is above 0): files may be sent.
    virtual bool registroSalvo() const = 0;
};

class AttachmentPage : public QWidget {
    Q_OBJECT
public:
    // tipo: kAnexoVeiculo or kAnexoPessoa. The host outlives the page.
    AttachmentPage(int tipo, AttachmentHost* host, QWidget* parent = nullptr);

    QTableWidget* grdDocumentos;  // "Arquivo" ascending, and the "Visualizar" buttons
    QLineEdit* edArquivo;         // the chosen file, or "Nenhum arquivo selecionado"
    QPushButton* pbSelecionaArquivo;
    QPushButton* pbEnviaArquivo;

    // Lists the register's documents (showing the page does it too).
    void Lista();
    // The buttons are enabled exactly when the host shows a record; the window calls it after
    // every move of its main record.
    void AtualizaBotoes();
    void pbSelecionaArquivoClick();
    void pbEnviaArquivoClick();
    // Opens the document of a grid row.
    void VisualizaClick(int linha);

    const ListaDocumentos& documentos() const { return documentos_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void preencheGrade();
    void limpaArquivo(bool foca);

    int tipo_;
    AttachmentHost* host_;
    ListaDocumentos documentos_;
    QList<int> linhas_;  // grid row -> index in documentos_
};

}  // namespace kdv::registers
