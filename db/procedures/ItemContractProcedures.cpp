// The writes of a contract's items and of the services inside a package item, each one unit of
// work under the database's write lock:
// - FATspItemContratoIncluir: a new item of a contract that exists and is neither cancelled nor
//   closed; its key comes from the "cdItemContrato" counter, answered in the first (out)
//   argument and as a one-row result set.
// - FATspItemContratoAlterar: an item's columns, as given; an invoiced item refuses a change of
//   any column its invoice used.
// - FATspItemContratoPacoteIncluir / FATspItemContratoPacoteAlterar: the same for a service inside
//   a package item, whose key the database generates; the package item's contract must be
//   neither cancelled nor closed.
// Inserts stamp DTINCL with the server's time and the given CDOPINCL, updates DTALTER and
// CDOPALTER. Amounts are exact (money), dates date-times, whatever form the caller passed.

#include <QDateTime>
#include <QSet>

#include "db/procedures/EmbeddedProcedures.h"
#include "platform/base/Decimal.h"

namespace kdv::db {

namespace {

using base::Decimal;

// Number carried by the refusals this file words itself, so they stay distinct from the date
// conversion failure in normaliza, which uses 241.
constexpr int kErroUsuario = 50000;

const QString kContratoInvalido = QStringLiteral(
    "O item não pode ser incluído: o contrato não existe, foi cancelado ou está encerrado.");
const QString kPacoteInvalido = QStringLiteral(
    "O serviço não pode ser incluído: o item de pacote não existe ou o seu contrato foi cancelado "
    "ou está encerrado.");
const QString kItemInexistente = QStringLiteral("O item não existe mais.");
const QString kFaturadoTravado =
    QStringLiteral("Este item já foi faturado: os dados usados na fatura não podem ser alterados.");

// The services whose researches or consultations carry expiry terms; an invoiced item of one of
// them keeps its notes too.
const QSet<qint64> kServicosPrazos{12, 13, 14, 21, 22, 1036, 1037};

// The arguments in the callers' order: the key, the parent (an insert), the columns both tables
// share, then each table's own. The item's update takes cdCentroReceita before dtVigencia, its
// insert after; the package's update keeps its insert's order.
QStringList argumentosDe(const char* chave, const char* pai, bool inclusao, bool item) {
    // The names returned serve twice: as the registered argument order and, joined as they stand,
    // as column names and placeholders in the SQL. inclui and altera rely on position 0 being the
    // key, and inclui on position 1 being the parent.
    QStringList a{QLatin1String(chave)};
    // An update passes no parent, so the parent column never enters its SET list and a row cannot
    // be moved to another contract or item.
    if (pai)
        a << QLatin1String(pai);
    a << QStringList{"cdProdutoFaturamento",
                     "cdUnidadeFaturamento",
                     "vlProdutoFaturamento",
                     "cdUnidadeFatFranquia",
                     "vlFranquia",
                     "flTransbordoFranquia",
                     "cdProdutoFaturamentoTransbordo",
                     "cdUnidadeFatTransbordo",
                     "vlProdutoFatTransbordo",
                     "cdFontePagadora",
                     "dsObservacao",
                     "vlCarenciaFaturamento",
                     "flProRata",
                     "vlDesconto",
                     "qtParcelaDesconto",
                     "cdCentroCustoCliente"};
    if (inclusao || !item)
        a << QStringLiteral("dtVigencia") << QStringLiteral("cdCentroReceita");
    else
        a << QStringLiteral("cdCentroReceita") << QStringLiteral("dtVigencia");
    // The operator's column is part of the list, so it is written like any other argument; the
    // date that goes with it is added by the SQL of inclui or altera.
    a << QStringLiteral("cdEmpresaFaturamento")
      << (inclusao ? QStringLiteral("cdOpIncl") : QStringLiteral("cdOpAlter"));
    a << QStringList{"cdUnidadeFatDesconto",
                     "cdUnidadeFatCarencia",
                     "cdTipoRastreamento",
                     "flTipoOperacao",
                     "cdTpNConf",
                     "cdClasseNConf",
                     "dtTermino",
                     "cdFontePagadoraCliente"};
    // flItemAdicional appears in the item's list and not in the package's; altera uses its
    // presence to tell the two tables apart.
    if (item)
        a << QStringList{
            "flItemAdicional",  "qtProdutoFaturamento", "vlTempoExp1", "vlTempoExp2",
            "vlTempoExp3",      "nrCGCCPFPagador",      "vlSeqNF",     "flInibeCobrancaConsRegraGR",
            "cdMotivoReduzido", "nrWorkFlow",           "dsFluxo"};
    else
        a << QStringList{"vlTempoExp1",
                         "vlTempoExp2",
                         "vlTempoExp3",
                         "qtProdutoFaturamento",
                         "nrCGCCPFPagador",
                         "vlSeqNF",
                         "flInibeCobrancaConsRegraGR"};
    return a;
}

// What the invoice used: locked once the row is invoiced.
const QStringList kItemTravadoFaturado{"dtVigencia",
                                       "flProRata",
                                       "cdProdutoFaturamento",
                                       "cdTpNConf",
                                       "cdClasseNConf",
                                       "cdUnidadeFaturamento",
                                       "qtProdutoFaturamento",
                                       "vlProdutoFaturamento",
                                       "cdUnidadeFatFranquia",
                                       "vlFranquia",
                                       "flTransbordoFranquia",
                                       "cdProdutoFaturamentoTransbordo",
                                       "cdUnidadeFatTransbordo",
                                       "vlProdutoFatTransbordo",
                                       "vlTempoExp1",
                                       "vlTempoExp2",
                                       "vlTempoExp3",
                                       "cdFontePagadora",
                                       "nrCGCCPFPagador",
                                       "flItemAdicional",
                                       "vlSeqNF",
                                       "nrWorkFlow",
                                       "cdMotivoReduzido",
                                       "dsFluxo"};
// Shorter than the item's list: flProRata, flTransbordoFranquia and the three columns that follow
// it in the arguments stay open to change on an invoiced package service. altera selects these
// columns in this order and finds their values by position.
const QStringList kPacoteTravadoFaturado{
    "dtVigencia",           "cdProdutoFaturamento", "cdTpNConf",
    "cdClasseNConf",        "cdUnidadeFaturamento", "qtProdutoFaturamento",
    "vlProdutoFaturamento", "cdUnidadeFatFranquia", "vlFranquia",
    "vlTempoExp1",          "vlTempoExp2",          "vlTempoExp3",
    "cdFontePagadora",      "nrCGCCPFPagador",      "vlSeqNF"};

// Amount columns are listed by name because the prefix is not enough: vlTempoExp1 and vlSeqNF also
// start with vl and must pass through unchanged. Entries have to be lower case, as the name is
// lowered before the lookup.
bool ehValor(const QString& coluna) {
    static const QSet<QString> valores{"vlprodutofaturamento", "vlfranquia",
                                       "vlprodutofattransbordo", "vlcarenciafaturamento",
                                       "vldesconto"};
    return valores.contains(coluna.toLower());
}

// In the argument lists above this prefix matches dtVigencia and dtTermino; a new argument
// starting with dt would be parsed as a date as well.
bool ehData(const QString& coluna) {
    return coluna.startsWith(QLatin1String("dt"), Qt::CaseInsensitive);
}

bool ehDecimal(const QVariant& v) {
    return v.userType() == qMetaTypeId<Decimal>();
}

// A value that is not yet a Decimal goes through its text form, so numbers and texts share one
// parser.
Decimal comoDecimal(const QVariant& v) {
    if (ehDecimal(v))
        return v.value<Decimal>();
    return Decimal::parseEngine(v.toString().trimmed());
}

// The argument in the column's own kind: amounts exact, dates as date-times, blank texts null.
QVariant normaliza(const QString& coluna, const QVariant& v) {
    if (v.isNull())
        return {};
    // This has to come before the parsing below: a blank amount would otherwise reach the Decimal
    // parser, and a blank date would fail every format and end in error 241.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return {};
    if (ehValor(coluna))
        return QVariant::fromValue(comoDecimal(v));
    if (ehData(coluna)) {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // Three readings are tried, from strict to lenient. The second ignores whatever follows
        // the seconds; the third keeps just the day, so "2024-05-01 25:99" becomes 2024-05-01 at
        // midnight instead of an error. "01/05/2024" fits none of them and is refused.
        const QString texto = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(texto, Qt::ISODateWithMs);
        if (!d.isValid())
            d = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!d.isValid())
            d = QDateTime(QDate::fromString(texto.left(10), Qt::ISODate), QTime(0, 0));
        // Same wording and number as SQL Server's own conversion error, so a caller that checks
        // for 241 sees what the engine would have reported.
        if (!d.isValid())
            throw EngineError(QStringLiteral("Conversion failed when converting date and/or time "
                                             "from character string."),
                              241);
        return d;
    }
    // Codes, flags and texts go on as given, with their surrounding spaces kept.
    return v;
}

// Compares a stored value with a given one despite differing types. The order of the tests
// matters: null and blank are settled first, so the conversions below see real values. A null and
// a blank text are equal, but null and 0 are not, so sending 0 for an amount stored as null counts
// as a change.
bool mesmoValor(const QVariant& a, const QVariant& b) {
    const bool nuloA =
        a.isNull() || (a.typeId() == QMetaType::QString && a.toString().trimmed().isEmpty());
    const bool nuloB =
        b.isNull() || (b.typeId() == QMetaType::QString && b.toString().trimmed().isEmpty());
    if (nuloA || nuloB)
        return nuloA && nuloB;
    // One Decimal side is enough to compare both as amounts, since the database may hand the
    // stored one back in another type.
    if (ehDecimal(a) || ehDecimal(b))
        return comoDecimal(a) == comoDecimal(b);
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    // Everything else is compared as trimmed text, so a stored number 3 equals a given "3" and
    // padding spaces do not count; upper and lower case do.
    return a.toString().trimmed() == b.toString().trimmed();
}

// What sets one procedure apart from the others, so that inclui and altera can be shared. The
// instances below fill it by position, so reordering the fields changes their meaning. Inserts
// leave travadosFaturado empty; updates leave pai and paiInvalido empty.
struct Escrita {
    QString tabela;
    // Used as column name, as argument name and, in upper case, as the column of an insert's
    // answer, so the three must agree.
    QString chave;
    QStringList argumentos;  // the key first
    // The parent row that must be alive for an insert, on :PAI.
    QString pai;
    QString paiInvalido;
    // Read by altera alone; its order fixes where each value sits in the row selected there.
    QStringList travadosFaturado;
    bool chaveDoContador = false;  // else the database generates it
};

// Binds every argument but the key, which an insert obtains itself and altera adds on its own.
// Both callers run this before asking for the write lock, so an unreadable date is refused without
// taking it.
Params argumentos(const Escrita& e, const QList<ProcParam>& params) {
    Params p;
    for (const QString& a : e.argumentos.mid(1))
        p.set(a, normaliza(a, procParam(params, a)));
    return p;
}

bool existe(ProcedureContext& c, const QString& sql, const Params& p) {
    const ExecResult r = c.execute(sql, p);
    return !r.resultSets.isEmpty() && !r.resultSets.first().rows.isEmpty();
}

// Checks the parent, obtains the key, inserts and answers the key, all under one write lock. The
// INSERT is built from the description's column names, with the values bound as parameters.
ProcResult inclui(ProcedureContext& c, QList<ProcParam>& params, const Escrita& e) {
    Params p = argumentos(e, params);
    const QString paiArg = e.argumentos.at(1);
    return withWriteLock(c, [&] {
        // Checked under the lock so that the parent cannot be cancelled or closed between this
        // test and the INSERT. A null parent equals no row in SQL and is refused here too.
        if (!existe(c, e.pai, Params{{QStringLiteral("PAI"), procParam(params, paiArg)}}))
            throw EngineError(e.paiInvalido, kErroUsuario);
        QStringList colunas = e.argumentos.mid(1);
        QVariant chave;
        // A counter key must be known before the INSERT, so it joins the columns and the
        // parameters. With the counter at 41, BuscaID answers 42 and 42 is inserted. BuscaID asks
        // for the write lock again inside this one, so nesting has to work.
        if (e.chaveDoContador) {
            const ExecResult r = c.execute(QStringLiteral("EXEC BuscaID 'cdItemContrato'"));
            chave = r.resultSets.value(0).rows.value(0).value(0);
            colunas.prepend(e.chave);
            p.set(e.chave, chave);
        }
        QStringList valores;
        for (const QString& col : colunas)
            valores << QLatin1Char(':') + col;
        // FLFATURADO starts at 0, which leaves the columns open until it becomes 1 and altera
        // begins to lock them.
        const ExecResult r = c.execute(
            QStringLiteral("INSERT INTO %1 (%2, DTINCL, FLFATURADO, FLEXPORTADO) VALUES (%3, "
                           "GETDATE(), 0, 0)")
                .arg(e.tabela, colunas.join(QStringLiteral(", ")),
                     valores.join(QStringLiteral(", "))),
            p);
        // A generated key exists after the INSERT and not before, so it is taken from that
        // statement's result.
        if (!e.chaveDoContador)
            chave = r.lastInsertId;
        // The key goes back into the caller's own argument list, which is why params is taken by
        // non-const reference.
        setProcOut(params, e.chave, chave);
        ProcResult resultado;
        resultado.resultSets = c.execute(QStringLiteral("SELECT :K AS %1").arg(e.chave.toUpper()),
                                         {{QStringLiteral("K"), chave}})
                                   .resultSets;
        return resultado;
    });
}

// Reads the current row, refuses a change to a locked column if it is invoiced, then writes all
// the columns. Reading and writing share the lock, so the row cannot become invoiced in between.
ProcResult altera(ProcedureContext& c, QList<ProcParam>& params, const Escrita& e) {
    Params p = argumentos(e, params);
    const QVariant chave = procParam(params, e.chave);
    p.set(e.chave, chave);
    return withWriteLock(c, [&] {
        // Position 0 is the invoiced flag, 1 the stored service, and the locked columns start at
        // 2. The service is also among the locked ones and so comes twice, which is why values are
        // read by position.
        const ExecResult atual = c.execute(
            QStringLiteral("SELECT FLFATURADO, CDPRODUTOFATURAMENTO, %1 FROM %2 WHERE %3 = :K")
                .arg(e.travadosFaturado.join(QStringLiteral(", ")), e.tabela, e.chave),
            {{QStringLiteral("K"), chave}});
        // Without this test an UPDATE on a missing key would touch no row and still look like a
        // success.
        if (atual.resultSets.isEmpty() || atual.resultSets.first().rows.isEmpty())
            throw EngineError(kItemInexistente, kErroUsuario);
        const QVariantList linha = atual.resultSets.first().rows.first();
        if (linha.value(0).toInt() == 1) {
            QStringList travados = e.travadosFaturado;
            // The stored service decides, not the given one: an invoiced item of service 1036 has
            // its notes locked, one of service 15 does not.
            if (e.argumentos.contains(QStringLiteral("flItemAdicional")) &&
                kServicosPrazos.contains(linha.value(1).toLongLong()))
                travados << QStringLiteral("dsObservacao");
            for (const QString& col : travados) {
                // The two leading columns shift the index by 2: cdTpNConf is entry 3 of the item's
                // list and sits at position 5. dsObservacao is not in that list, gives -1 and is
                // read by a query of its own.
                const int i = e.travadosFaturado.indexOf(col);
                const QVariant antes =
                    i >= 0 ? linha.value(i + 2)
                           : c.execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :K")
                                           .arg(col, e.tabela, e.chave),
                                       {{QStringLiteral("K"), chave}})
                                 .resultSets.value(0)
                                 .rows.value(0)
                                 .value(0);
                // An argument that arrives null counts as a change when the row holds a value, so
                // callers must resend the locked values of an invoiced row.
                if (!mesmoValor(antes, p.value(col)))
                    throw EngineError(kFaturadoTravado, kErroUsuario);
            }
        }
        // Each column is assigned, even from a null argument, so leaving a value out clears it
        // instead of keeping the old one.
        QStringList atribuicoes;
        for (const QString& col : e.argumentos.mid(1))
            atribuicoes << col + QStringLiteral(" = :") + col;
        c.execute(QStringLiteral("UPDATE %1 SET %2, DTALTER = GETDATE() WHERE %3 = :%3")
                      .arg(e.tabela, atribuicoes.join(QStringLiteral(", ")), e.chave),
                  p);
        return ProcResult{};
    });
}

// A null FLSITUACAO makes NOT IN unknown, so such a contract is refused as well.
const QString kPaiItem = QStringLiteral(
    "SELECT 1 FROM FATCONTRATO WHERE CDCONTRATO = :PAI AND FLSITUACAO NOT IN (3, 4)");
// The parent of a package service is an item, so the state is read through it from the contract; a
// missing item yields no row either.
const QString kPaiPacote = QStringLiteral(
    "SELECT 1 FROM FATITEMCONTRATO I INNER JOIN FATCONTRATO C ON C.CDCONTRATO = I.CDCONTRATO "
    "WHERE I.CDITEMCONTRATO = :PAI AND C.FLSITUACAO NOT IN (3, 4)");

// Built at the first call and then shared by the registration and the calls, so the argument order
// announced is the one the SQL uses.
const Escrita& itemIncluir() {
    static const Escrita e{QStringLiteral("FATITEMCONTRATO"),
                           QStringLiteral("cdItemContrato"),
                           argumentosDe("cdItemContrato", "cdContrato", true, true),
                           kPaiItem,
                           kContratoInvalido,
                           {},
                           true};
    return e;
}
const Escrita& itemAlterar() {
    static const Escrita e{QStringLiteral("FATITEMCONTRATO"),
                           QStringLiteral("cdItemContrato"),
                           argumentosDe("cdItemContrato", nullptr, false, true),
                           {},
                           {},
                           kItemTravadoFaturado};
    return e;
}
const Escrita& pacoteIncluir() {
    static const Escrita e{QStringLiteral("FATITEMCONTRATOPACOTE"),
                           QStringLiteral("cdItemContratoPacote"),
                           argumentosDe("cdItemContratoPacote", "cdItemContrato", true, false),
                           kPaiPacote,
                           kPacoteInvalido,
                           {},
                           false};
    return e;
}
const Escrita& pacoteAlterarEscrita() {
    static const Escrita e{QStringLiteral("FATITEMCONTRATOPACOTE"),
                           QStringLiteral("cdItemContratoPacote"),
                           argumentosDe("cdItemContratoPacote", nullptr, false, false),
                           {},
                           {},
                           kPacoteTravadoFaturado};
    return e;
}

// Gives the key a null default, so a caller of an insert may leave out the argument that the
// procedure itself fills.
QVariantHash chaveOpcional(const Escrita& e) {
    return {{e.chave.toLower(), QVariant()}};
}

}  // namespace

// Ties each procedure name to its description through the shared inclui or altera. The updates get
// no default for the key, since they find their row by it.
void registerItemContractProcedures(ProcedureRegistry& registry) {
    registry.add(
        QStringLiteral("FATspItemContratoIncluir"), itemIncluir().argumentos,
        [](ProcedureContext& c, QList<ProcParam>& p) { return inclui(c, p, itemIncluir()); },
        chaveOpcional(itemIncluir()));
    registry.add(
        QStringLiteral("FATspItemContratoAlterar"), itemAlterar().argumentos,
        [](ProcedureContext& c, QList<ProcParam>& p) { return altera(c, p, itemAlterar()); });
    registry.add(
        QStringLiteral("FATspItemContratoPacoteIncluir"), pacoteIncluir().argumentos,
        [](ProcedureContext& c, QList<ProcParam>& p) { return inclui(c, p, pacoteIncluir()); },
        chaveOpcional(pacoteIncluir()));
    registry.add(QStringLiteral("FATspItemContratoPacoteAlterar"),
                 pacoteAlterarEscrita().argumentos, [](ProcedureContext& c, QList<ProcParam>& p) {
                     return altera(c, p, pacoteAlterarEscrita());
                 });
}

}  // namespace kdv::db
