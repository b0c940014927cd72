/*
 * Builds the bracketed four-part name of an ERP table from two settings and the caller's table
 * name. The server is required and the catalog has a default; all three names are checked before
 * the pair is declared to the database layer, so a bad setting throws with nothing declared.
 */
#include "core/lib/UTabelaERP.h"

#include <QRegularExpression>

#include "core/lib/Parametros.h"
#include "platform/db/OutsideDatabases.h"

namespace kdv {

namespace {

// The names go between brackets unescaped, so the pattern must not admit "]", which would end a
// name early.
bool nomeSimples(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return forma.match(nome).hasMatch();
}

QString verificado(const QString& nome, const QString& oQue) {
    if (!nomeSimples(nome))
        throw ConfiguracaoERPError(
            QStringLiteral("O nome %1 \"%2\" não é válido: use somente letras, números, \"_\" e "
                           "\"-\". Verifique a configuração.")
                .arg(oQue, nome));
    return nome;
}

}  // namespace

QString NomeTabelaERP(const QString& tabela) {
    const QString servidor = Parametros().value(kChaveServidorERP).trimmed();
    if (servidor.isEmpty())
        throw ConfiguracaoERPError(
            QStringLiteral("O servidor do ERP não está configurado (%1).").arg(kChaveServidorERP));
    QString banco = Parametros().value(kChaveBancoERP).trimmed();
    if (banco.isEmpty())
        banco = kBancoERPPadrao;
    verificado(servidor, QStringLiteral("do servidor do ERP"));
    verificado(banco, QStringLiteral("do banco do ERP"));
    verificado(tabela, QStringLiteral("da tabela do ERP"));
    db::declareLinkedServer(servidor, banco);
    return QStringLiteral("[%1].[%2].dbo.[%3]").arg(servidor, banco, tabela);
}

}  // namespace kdv
