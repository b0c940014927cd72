#pragma once
// TfrmFatContratoAnexosIncluir: one new document of a contract. The row, the copy of the chosen
// file into the contract's folder under a unique cleaned name and the stored path are one unit:
// on any failure no row and no copied file remain.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBDateEdit;
class DBEdit;
}  // namespace kdv::controls

// The file name kept to letters A-Z and a-z, digits, "." and "_": a blank becomes "_", every
// other character (accented letters included) is dropped.
QString LimpaNomeArquivo(const QString& texto);

namespace kdv::contracts {
// The document types a contract keeps (Word, Excel, images, PDF), in any letter case: only
// these are attached or opened, so a program put in the shared folder is never run.
bool TipoDocumentoPermitido(const QString& caminho);
// The root of the attachment folders (setting PastaAnexosContrato).
inline const QString kChavePastaAnexos = QStringLiteral("PastaAnexosContrato");
}  // namespace kdv::contracts

class TfrmFatContratoAnexosIncluir : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
public:
    explicit TfrmFatContratoAnexosIncluir(QWidget* owner = nullptr);

    // Opening context: the contract and its period, the new document's period at start.
    int CdContrato = 0;
    QDateTime DtVigencia;
    QDateTime DtTermino;

    Q_INVOKABLE void Inicializa();
    int Executa();

    void btnEscolherArquivoClick();
    void btnSalvarClick();

    kdv::data::DataSet* qryAnexo;
    kdv::controls::DBDateEdit* edtDtInicio;
    kdv::controls::DBDateEdit* edtDtTermino;
    kdv::controls::DBEdit* edtDescricao;
    kdv::controls::DBEdit* edtArquivo;
    QPushButton* btnEscolherArquivo;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

private:
    // Writes the row, copies the file and stores its new path; false (nothing left) on failure.
    bool anexa(const QString& raiz);
};
