#pragma once
// A test-only register over the table TESTE, with its search window.

#include "core/forms/UCadBaseM1.h"
#include "core/forms/UPesqM2.h"

class QLineEdit;

namespace kdv::controls {
class DBEdit;
}

class TfrmCadTeste : public TfrmCadBaseM1 {
    Q_OBJECT
public:
    // The statements of the fixture; a test may point the register elsewhere before creation.
    static inline QString selectSql = QStringLiteral(
        "SELECT CDTESTE, NOME, DTINCL, DTALTER, CDOPALTER, CDOP FROM TESTE (NOLOCK)");
    static inline QString insertSql = QStringLiteral(
        "INSERT INTO TESTE (CDTESTE, NOME, DTINCL, DTALTER, CDOPALTER, CDOP) "
        "VALUES (:CDTESTE, :NOME, :DTINCL, :DTALTER, :CDOPALTER, :CDOP)");

    explicit TfrmCadTeste(QWidget* owner);
    void FormCreate() override;
    bool pbPesquisaClick() override;

    kdv::controls::DBEdit* dfCodigo;
    kdv::controls::DBEdit* dfNome;
};

class TfrmPesqTeste : public TfrmPesqM2 {
    Q_OBJECT
public:
    explicit TfrmPesqTeste(QWidget* owner);
    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

    QLineEdit* dfNome;
};
