#pragma once
// TfrmCadContratoNewObservacoesNew: one internal note of a contract, new or existing; closing
// without saving drops the changes.

#include <QDateTime>

#include "core/forms/UFrmBase.h"

class QPushButton;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBDateEdit;
class DBMemo;
}  // namespace kdv::controls

class TfrmCadContratoNewObservacoesNew : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CdContrato MEMBER CdContrato)
    Q_PROPERTY(QDateTime DtFimContrato MEMBER DtFimContrato)
    Q_PROPERTY(QDateTime DtVigencia MEMBER DtVigencia)
    Q_PROPERTY(QDateTime DtTermino MEMBER DtTermino)
    Q_PROPERTY(int CdItemContratoObservacoes MEMBER CdItemContratoObservacoes)
public:
    explicit TfrmCadContratoNewObservacoesNew(QWidget* owner = nullptr);

    // Opening context: the contract and its end; a new note (CdItemContratoObservacoes 0) with
    // the period DtVigencia to DtTermino, or an existing note.
    int CdContrato = 0;
    QDateTime DtFimContrato;
    QDateTime DtVigencia;
    QDateTime DtTermino;
    int CdItemContratoObservacoes = 0;

    Q_INVOKABLE void Inicializa();
    int Executa();
    void btnSalvarClick();

    kdv::data::DataSet* qryObservacao;
    kdv::controls::DBDateEdit* edtDtVigencia;
    kdv::controls::DBDateEdit* edtDtTermino;
    kdv::controls::DBMemo* mmObservacao;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

protected:
    void FormClose() override;

private:
    // Writes the note; false after the message when it changed or went meanwhile.
    bool grava();
};
