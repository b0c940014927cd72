#pragma once
// The suite's integration log: failures of integration and monitoring routines recorded through
// the procedure INTEGRASPINSERELOGINTEGRACAO, each row naming the tracking company it concerns.

#include <QString>

namespace kdv::lib {

// What the reader of a row should do; the reader quotes the row's cdLog to the developers.
inline const QString kAcaoDesenvolvimento =
    QStringLiteral("Entrar em contato com o desenvolvimento informando o cdLog.");
inline const QString kAcaoDesenvolvimentoCdLog =
    QStringLiteral("Entrar em contato com o desenvolvimento informando o CdLog.");
inline const QString kAcaoEquipeIntegracao =
    QStringLiteral("Entrar em contato com a equipe de integração");

// Writes one row on AdoDbGeral. A company code of 0 is replaced by the company of this
// executable. Failures reach the caller.
void InsereLogIntegracao(int cdEmpRastrea, const QString& rotina, const QString& regra,
                         const QString& excecao, const QString& acao);
// The same with a process name; the company is looked up only when the code is 0 and the
// process is blank.
void InsereLogIntegracao(int cdEmpRastrea, const QString& rotina, const QString& regra,
                         const QString& excecao, const QString& acao, const QString& processo);

// The tracking company an executable works for (this executable's when the name is blank);
// 0 when the database knows none. Failures reach the caller.
int RecuperaCodigoEmpresaRastreamento(const QString& executavel = {});

}  // namespace kdv::lib
