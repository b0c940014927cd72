// The database functions the trip lists call in their selects. Every one answers a text, never
// NULL: an empty text for a null argument or a code that names no row.

#include "core/lib/UDocumentos.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// f_RetornaProdutosDaViagem(cdViag): the names of the trip's products (viagprod) in name order,
// joined by ", ".
QVariant produtosDaViagem(FunctionContext& c, const QVariantList& a) {
    if (a.value(0).isNull())
        return QString();
    const QVariantList nomes = c.column(
        QStringLiteral("SELECT p.dsProd FROM viagprod vp INNER JOIN Produtos p ON p.cdProd = "
                       "vp.cdProd WHERE vp.cdViag = ? ORDER BY p.dsProd"),
        a);
    QStringList lista;
    lista.reserve(nomes.size());
    for (const QVariant& n : nomes)
        lista.append(texto(n));
    return lista.join(QStringLiteral(", "));
}

// f_formatarCPFCGC(number): 11 digits as a CPF "999.999.999-99", 14 as a CNPJ
// "99.999.999/9999-99" (blanks around the digits do not count); any other text as it is.
QVariant formataCPFCGC(const QVariantList& a) {
    return FormataCPFCNPJ(texto(a.value(0)));
}

// The functions that answer the text of one row by its code; a city without a state ends at the
// "/".
struct Leitura {
    const char* nome;
    const char* sql;
};
const Leitura kLeituras[] = {
    // the operator's access name
    {"RETORNADSNOMEACESSOOP", "SELECT DSNOMEACESSO FROM OP WHERE CDOP = ?"},
    // the person's or firm's name
    {"RETORNADSNOMEPFJ", "SELECT dsNome FROM CADASTROPFJ WHERE CdPFJ = ?"},
    // the city's name, "/" and its state's code ("CAMPINAS/SP")
    {"RETORNACIDADEUF",
     "SELECT CONCAT(c.DSNOMECID, '/', e.dsSiglaUF) FROM CIDADE c LEFT OUTER "
     "JOIN estado e ON e.cdUF = c.CDUF WHERE c.cdCid = ?"},
};

}  // namespace

void registerTripFunctions(FunctionRegistry& registry) {
    for (const Leitura& l : kLeituras) {
        const QString sql = QString::fromUtf8(l.sql);
        registry.addReading(QString::fromUtf8(l.nome), 1,
                            [sql](FunctionContext& c, const QVariantList& a) -> QVariant {
                                return a.value(0).isNull() ? QString() : texto(c.lookup(sql, a));
                            });
    }
    registry.addReading(QStringLiteral("f_RetornaProdutosDaViagem"), 1, produtosDaViagem);
    registry.add(QStringLiteral("f_formatarCPFCGC"), 1, formataCPFCGC);
}

}  // namespace kdv::db
