/*
 * Settles who the operator is: a code and login name from the arguments are looked up in OP, and a
 * missing argument or a refused pair leads to the login step. CODUSR and NOMEUSR are written only
 * after a row is found, so a refusal leaves them as they were.
 */
#include "app/Repasse.h"

#include <exception>

#include "core/data/UDM.h"
#include "core/lib/Parametros.h"
#include "platform/db/Connection.h"

namespace kdv::app {

bool acceptHandOver(const QString& codigo, const QString& nome) {
    bool numero = false;
    const int cdOp = codigo.toInt(&numero);
    if (!numero)
        return false;
    try {
        const db::ExecResult found =
            db::Connection::named(data::kConexaoAdoDbGeral)
                .execute(QStringLiteral("SELECT CDOP FROM OP (NOLOCK) "
                                        "WHERE CDOP = :CDOP AND "
                                        "DSNOMEACESSO = :DSNOMEACESSO "
                                        "AND FLATIVO = 1"),
                         {{QStringLiteral("CDOP"), cdOp}, {QStringLiteral("DSNOMEACESSO"), nome}});
        if (found.resultSets.isEmpty() || found.resultSets.first().rows.isEmpty())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    Parametros().setValue(QStringLiteral("CODUSR"), codigo);
    Parametros().setValue(QStringLiteral("NOMEUSR"), nome);
    return true;
}

bool identifyOperator(const QStringList& arguments, const LoginStep& login) {
    // value() yields an empty string past the end of the list, so a short command line needs no
    // size check.
    const QString codigo = arguments.value(1);
    const QString nome = arguments.value(2);
    if (!codigo.isEmpty() && !nome.isEmpty() && acceptHandOver(codigo, nome))
        return true;
    // An empty LoginStep gives false here; calling it would throw.
    return login && login();
}

}  // namespace kdv::app
