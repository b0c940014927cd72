#pragma once
// Attachments of the vehicle and person registers: PNG and PDF files in a folder of the
// share (one for vehicles, one for persons, named in PARAM), one sub-folder per calendar year,
// each file named after the register's key and a running number. Only the current year's
// folder is listed and counts for the limits (10 files, 5 MB per register).

#include <QList>
#include <QString>

namespace kdv {

// Kinds of register, as the callers pass them.
constexpr int kAnexoPessoa = 0;
constexpr int kAnexoVeiculo = 1;

// One row of a register's document list.
struct DocumentoAnexo {
    int cdDocumento = 0;       // running row number: the last row's plus 1
    QString dsNomeArquivo;     // file name
    QString dsCaminhoArquivo;  // year folder and file name
    int flArquivoNoServidor = 1;
    qint64 vlTamanhoArquivo = 0;  // bytes
    int vlContador = 0;           // the file's running number
    int flVisualizar = 0;
};
using ListaDocumentos = QList<DocumentoAnexo>;

// The two attachment folders, loaded from PARAM by the first listing or sending that needs them
// and kept for the run.
struct ParametrosAnexos {
    QString dsArquivosVeiculo;
    QString dsArquivosMotorista;
};
ParametrosAnexos& ParamAnexos();

// Reads both folders of the PARAM row on "db"; with no row they stay as they were.
void CarregaParametrosAnexos();

// Refills the list from the current year's folder: the PNG and PDF files of the register
// (tipo kAnexoVeiculo: key = the plate; kAnexoPessoa: key = the person's code).
void ListaAnexos(int tipo, ListaDocumentos& lista, const QString& chave);

// Copies the file into the year folder under the register's next name and lists again. The
// name is the plate, "_" and the running number (vehicles), or the person's name (prefixo),
// "_", the running number, "_" and the code (persons), with the source's extension. True when
// the file was stored; every refusal and failure has shown its box.
bool EnviaAnexo(int tipo, ListaDocumentos& lista, const QString& arquivo, const QString& chave,
                const QString& prefixo);

// True for a ".png" or ".pdf" file (any letter case); otherwise the type warning and False.
bool ValidaTipoAnexo(const QString& arquivo);

// Opens a listed attachment with the program the desktop associates with its type; a file of
// any other type is refused with the type warning and never handed over.
void AbreAnexo(const QString& arquivo);

}  // namespace kdv
