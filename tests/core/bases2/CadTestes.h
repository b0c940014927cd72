#pragma once
// Test-only registers over the table TESTE on a client data set and on an InfoPower query, and
// the client-data-set search window.

#include "core/forms/UCadBaseCDS1.h"
#include "core/forms/UCadBaseIP1.h"
#include "core/forms/uPesqCDS1.h"

class QLineEdit;

namespace kdv::controls {
class DBEdit;
}

class TfrmCadTesteCDS : public TfrmCadBaseCDS1 {
    Q_OBJECT
public:
    explicit TfrmCadTesteCDS(QWidget* owner);
    void FormCreate() override;

    kdv::controls::DBEdit* dfCodigo;
    kdv::controls::DBEdit* dfNome;
};

class TfrmCadTesteIP : public TfrmCadBaseIP1 {
    Q_OBJECT
public:
    // A test may point the register elsewhere before creation.
    static inline QString selectSql =
        QStringLiteral("SELECT CDTESTE, NOME, DTINCL, DTALTER, CDOP FROM TESTE (NOLOCK)");
    static inline QString insertSql = QStringLiteral(
        "INSERT INTO TESTE (CDTESTE, NOME, DTINCL, DTALTER, CDOP) "
        "VALUES (:CDTESTE, :NOME, :DTINCL, :DTALTER, :CDOP)");

    // A column the descendant stamps after the base's audit step; empty: none.
    static inline QString carimboProprio;

    explicit TfrmCadTesteIP(QWidget* owner);
    void FormCreate() override;

    kdv::controls::DBEdit* dfCodigo;
    kdv::controls::DBEdit* dfNome;

protected:
    void QueryPriBeforePost() override;
};

class TfrmPesqTesteCDS : public TfrmPesqCDS1 {
    Q_OBJECT
public:
    explicit TfrmPesqTesteCDS(QWidget* owner);
    void FormCreate() override;
    void MontaCriterios() override;
    void RetornaSelecao() override;

    QLineEdit* dfNome;
};
