/*
 * Lists the attachments of one contract through the shared list base, reading and deleting the
 * rows with direct SQL. Adding runs the attachment dialog and reloads the list; a double click
 * passes the stored path to the platform to open, after a check of its file type.
 */
#include "contracts/dialogs/uCadContratoNewAnexos.h"

#include <memory>

#include "contracts/dialogs/uCadContratoNewAnexosIncluir.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using namespace kdv::contracts;

TfrmCadContratoNewAnexos::TfrmCadContratoNewAnexos(QWidget* owner) : ListaContrato(owner) {
    DescricaoLista d;
    d.nome = QStringLiteral("frmCadContratoNewAnexos");
    // Built on request, because CdContrato is set only after construction.
    d.titulo = [this] {
        return QStringLiteral("Anexos do Contrato ") + QString::number(CdContrato);
    };
    // NOLOCK reads without waiting for a transaction that is still attaching a document.
    d.leitura = QStringLiteral(
        "SELECT * FROM FATCONTRATOANEXO (NOLOCK) WHERE CDCONTRATO = :CDCONTRATO "
        "ORDER BY DTVIGENCIA, DTTERMINO");
    d.parametros = [this] { return kdv::db::Params{{QStringLiteral("CDCONTRATO"), CdContrato}}; };
    d.colunas = {
        colunaData(QStringLiteral("DTVIGENCIA"), QStringLiteral("Data vigência")),
        colunaData(QStringLiteral("DTTERMINO"), QStringLiteral("Data término")),
        GridColumn{QStringLiteral("DSDESCRICAO"), QStringLiteral("Descrição")},
        GridColumn{QStringLiteral("CAMINHOARQUIVO"), QStringLiteral("Caminho do arquivo")},
    };
    d.campoChave = QStringLiteral("CDCONTRATOANEXO");
    d.campoDescricao = QStringLiteral("DSDESCRICAO");
    d.perguntaInicio = QStringLiteral("Deseja realmente excluir o anexo ");
    d.perguntaFim = QStringLiteral("?");
    d.exclusao = QStringLiteral(" DELETE FATCONTRATOANEXO WHERE CDCONTRATOANEXO=:CDCONTRATOANEXO ");
    // Must match the placeholder in the delete statement; here the key is the only parameter
    // named.
    d.parametroChave = QStringLiteral("CDCONTRATOANEXO");
    d.inclui = [this] { incluiAnexo(); };
    d.duploClique = [this] { abreAnexo(); };
    monta(std::move(d));
}

// The contract's period becomes the proposed period of the new document, which the user can change
// in the dialog.
void TfrmCadContratoNewAnexos::incluiAnexo() {
    std::unique_ptr<TfrmFatContratoAnexosIncluir> dlg(
        kdv::forms::Forms::create<TfrmFatContratoAnexosIncluir>(this));
    dlg->CdContrato = CdContrato;
    dlg->DtVigencia = DtIniContrato;
    dlg->DtTermino = DtFimContrato;
    dlg->Executa();
    dlg.reset();
    // Runs after a cancelled dialog too, which only repeats the read.
    Carrega();
}

// Tests the type before opening, because a stored path may name something other than a document;
// an empty path has no extension and stops here as well.
void TfrmCadContratoNewAnexos::abreAnexo() {
    const QString caminho = valor(QStringLiteral("CAMINHOARQUIVO")).toString();
    if (!TipoDocumentoPermitido(caminho)) {
        MsgAviso(QStringLiteral("Este tipo de arquivo não pode ser aberto: só documentos do "
                                "Word, planilhas do Excel, imagens e arquivos PDF.\r") +
                     caminho,
                 QStringLiteral("Atenção"));
        return;
    }
    switch (kdv::ui::openFile(caminho)) {
        case kdv::ui::OpenFileResult::Opened:
            return;
        // A missing file and a missing folder get the same message, with the path shown so the
        // user can look for it.
        case kdv::ui::OpenFileResult::FileNotFound:
        case kdv::ui::OpenFileResult::FolderNotFound:
            MsgAviso(QStringLiteral("Arquivo não encontrado:\r") + caminho,
                     QStringLiteral("Atenção"));
            return;
        case kdv::ui::OpenFileResult::Refused:
            MsgAviso(QStringLiteral("Não foi possível abrir o arquivo:\r") + caminho,
                     QStringLiteral("Atenção"));
            return;
    }
}
