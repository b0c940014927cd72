// The product lists of a customer that the rule window and the customer-products dialog read.
// Each answers CDPROD and DSPROD ordered by the product's name.

#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

struct Leitor {
    const char* nome;
    QStringList parametros;
    const char* sql;
};

const Leitor kLeitores[] = {
    // ZUPspProdutoClienteDispContingencia (cdCli, cdGerRiscoCli): the products permitted to the
    // customer and not linked to the rule; a rule not saved yet (empty or no code) has none
    // linked.
    {"ZUPspProdutoClienteDispContingencia",
     {"cdCli", "cdGerRiscoCli"},
     "SELECT P.cdProd AS CDPROD, P.dsProd AS DSPROD FROM CliProd C INNER JOIN Produtos P ON "
     "P.cdProd = C.cdProd WHERE C.cdCli = :cdCli AND NOT EXISTS (SELECT 1 FROM GerRiscoCliProd G "
     "WHERE G.cdGerRiscoCli = :cdGerRiscoCli AND G.cdProd = C.cdProd) ORDER BY P.dsProd, "
     "P.cdProd"},
    // ZUPspProdutoClienteNaoVinculados (cdCli): the products of the register neither permitted
    // nor refused to the customer.
    {"ZUPspProdutoClienteNaoVinculados",
     {"cdCli"},
     "SELECT P.cdProd AS CDPROD, P.dsProd AS DSPROD FROM Produtos P WHERE NOT EXISTS (SELECT 1 "
     "FROM CliProd C WHERE C.cdCli = :cdCli AND C.cdProd = P.cdProd) AND NOT EXISTS (SELECT 1 "
     "FROM CliProdNaoPerm N WHERE N.cdCli = :cdCli AND N.cdProd = P.cdProd) ORDER BY P.dsProd, "
     "P.cdProd"},
    // ZUPspProdutoCliente (cdCli): the products permitted to the customer.
    {"ZUPspProdutoCliente",
     {"cdCli"},
     "SELECT P.cdProd AS CDPROD, P.dsProd AS DSPROD FROM CliProd C INNER JOIN Produtos P ON "
     "P.cdProd = C.cdProd WHERE C.cdCli = :cdCli ORDER BY P.dsProd, P.cdProd"},
};

// A code handed as text reads as its number; an empty text or none as no code.
QVariant codigo(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

}  // namespace

void registerProductProcedures(ProcedureRegistry& registry) {
    for (const Leitor& l : kLeitores) {
        const QString sql = QString::fromUtf8(l.sql);
        const QStringList parametros = l.parametros;
        QVariantHash padroes;
        for (qsizetype i = 1; i < parametros.size(); ++i)
            padroes.insert(parametros.at(i), QVariant());
        registry.add(
            QString::fromLatin1(l.nome), parametros,
            [sql, parametros](ProcedureContext& context, QList<ProcParam>& params) {
                Params p;
                for (const QString& nome : parametros)
                    p.set(nome, codigo(procParam(params, nome)));
                return selectResult(context, sql, p);
            },
            padroes);
    }
}

}  // namespace kdv::db
