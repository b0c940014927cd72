// A customer's invoice of a month. The writers take the write lock before their first read and
// write all or nothing.
// - FATspProcessaFaturamento (@cdprocessamento, @dtInicial, @dtFinal, @cdop, @strUnidades,
//   @cdtipofaturamento): for each customer code of @strUnidades (comma separated), the invoice of
//   the period (one FATFATURACLI row, made when missing) gets its lines written again; lines
//   added by hand stay, and their items are not billed a second time. The first argument and the
//   billing kinds are accepted and not used. Billed are the items in force in the period of the
//   customer's contracts (its own and its membership ones) that were active during part of it: a
//   contract suspended, cancelled or closed before the period began bills nothing. Per item:
//   - the used quantity: for a per-vehicle service the contract's vehicle rows of the service's
//     type in the period; for a non-conformity service (the item names an NC type or class) the
//     customer's NCs of that type or class in the period, each also written as a detail row
//     (cdProduto 5, cdNConf) that the NC list reads; otherwise the contracted quantity, or 1;
//   - the franchise is deducted; the unit value is the value band holding the billed quantity,
//     or else the value in force (the value an adjustment replaced, for a month before it);
//   - with pro-rata, the total is taken by the days of validity in the month;
//   - a percentage item bills its percentage of the totals of the contract's lines of its base
//     services, each service once;
//   - a package item bills its own value; its package services with an instruction text bill
//     their excess over their franchise, the others are contained (lines of value 0);
//   - each line's total is rounded to cents half away from zero; sums are sums of those.
//   The items, package services, bands, vehicle rows and contracts of lines with a value are
//   marked FLFATURADO.
// - FATspFaturaLista (@CDCLI, @DTINICIAL, @DTFINAL, @FLZERADOS): the lines of the customer's
//   invoices of the period added up per item (and package service), by contract and VLSEQNF;
//   @FLZERADOS 0 leaves out lines totalling zero.
// - FATspIncluirItemFatura (@CDITEMCONTRATO, @MES, @ANO) answers one row ERRO: 1 when the item's
//   unit is not the fixed-fee one (FLFIXO); 2 when its customer has no invoice of that month; 3
//   when the item is on it already; otherwise 0 and a line of one unit at the value in force,
//   marked as added by hand.

#include <QDate>
#include <QHash>
#include <QSet>

#include "db/procedures/BillingValues.h"
#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

namespace {

using base::Decimal;

constexpr int kProdutoNConf = 5;  // the product of a billed non-conformity's detail row

// Keeps the Decimal itself inside the QVariant, so an amount reaches the statement with its four
// decimals and not as floating point.
QVariant comoDinheiro(const Decimal& d) {
    return QVariant::fromValue(d);
}

// numerador / denominador rounded half away from zero (denominador > 0).
__int128 divideArredondando(__int128 numerador, __int128 denominador) {
    // Integer division truncates toward zero, so half the denominator is moved away from zero
    // first. With denominador 100, 250 becomes 300 / 100 = 3 and -250 becomes -300 / 100 = -3. The
    // denominators used here are multiples of 100, so the half is exact.
    const __int128 meio = denominador / 2;
    return numerador >= 0 ? (numerador + meio) / denominador : (numerador - meio) / denominador;
}

// quantidade x unitario x dias / diasMes, rounded to cents.
Decimal totalLinha(qint64 quantidade, const Decimal& unitario, int dias, int diasMes) {
    // The raw value counts ten-thousandths, so dividing by 100 gives cents and the final times 100
    // returns to raw. 3 units at 10.00 for 10 of 31 days: 3 x 100000 x 10 = 3000000, divided by
    // 3100 is 968 cents, or 9.68. Multiplying everything before the single division rounds once,
    // and 128 bits hold the product. diasMes must be above zero.
    const __int128 num = __int128(quantidade) * unitario.raw() * dias;
    return Decimal::fromRaw(qint64(divideArredondando(num, __int128(diasMes) * 100) * 100));
}

// percentual % of base, rounded to cents.
Decimal percentualDe(const Decimal& base, const Decimal& percentual) {
    // raw x raw / 10^4 is the product in ten-thousandths, / 100 the percentage, / 100 cents
    const __int128 num = __int128(base.raw()) * percentual.raw();
    // 12.5 % of 200.00 is 2000000 x 125000 = 250000000000, divided by 10^8 is 2500 cents, or
    // 25.00.
    return Decimal::fromRaw(qint64(divideArredondando(num, __int128(100000000)) * 100));
}

// The value a row had in a period beginning at inicio: the value an adjustment that began later
// replaced, else its value now.
Decimal valorNoPeriodo(ProcedureContext& c, const char* tipo, const QVariant& chave,
                       const Decimal& atual, const QDateTime& inicio) {
    // The earliest adjustment after inicio holds the value in force at inicio as its VLANTERIOR.
    // With 100 raised to 110 in March and to 120 in June, a period from February takes March's row
    // (100) and one from April takes June's (110). The comparison is strict: an adjustment
    // starting exactly at inicio already applies.
    const QList<QVariantList> l = linhasDe(
        c,
        QStringLiteral("SELECT TOP 1 VLANTERIOR FROM FATREAJUSTEHISTORICO WHERE TPREGISTRO = "
                       ":T AND CDREGISTRO = :K AND DTINICIOREAJUSTE > :INI ORDER BY "
                       "DTINICIOREAJUSTE, CDREAJUSTEHISTORICO"),
        {{QStringLiteral("T"), QString::fromLatin1(tipo)},
         {QStringLiteral("K"), chave},
         {QStringLiteral("INI"), inicio}});
    return l.isEmpty() ? atual : dinheiroDe(l.first().value(0));
}

// The keys go into the statement text of an IN list, not into parameters. An empty list would give
// an empty IN, which is not valid SQL; marcaFaturados never passes an empty slice.
QString listaInteiros(const QList<qint64>& chaves) {
    QStringList t;
    t.reserve(chaves.size());
    for (qint64 k : chaves)
        t << QString::number(k);
    return t.join(QLatin1Char(','));
}

// UPDATE tabela SET FLFATURADO = 1 for the keys, in slices the engine's statement size allows.
void marcaFaturados(ProcedureContext& c, const QString& tabela, const QString& chave,
                    QList<qint64> chaves) {
    // The callers append a key for each line with a value, so a contract with ten such lines comes
    // ten times. std::unique drops only neighbouring duplicates, hence the sort before it. The
    // list is taken by value, so the caller's order stays as it was.
    std::sort(chaves.begin(), chaves.end());
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    // 1200 keys give three updates of 500, 500 and 200, as mid stops at the end of the list. With
    // no keys the loop runs no statement.
    for (qsizetype i = 0; i < chaves.size(); i += 500)
        c.execute(QStringLiteral("UPDATE %1 SET FLFATURADO = 1 WHERE %2 IN (%3)")
                      .arg(tabela, chave, listaInteiros(chaves.mid(i, 500))));
}

// One line of an invoice as written.
struct Linha {
    qint64 contrato = 0;
    // For a package service this is still the key of the package item that holds it; pacote then
    // tells the two kinds of line apart.
    qint64 item = 0;
    QVariant pacote;  // the package service, when the line bills one
    // The service billed. Percentage items find their base lines by this number, so package
    // service lines can be part of a base as well.
    int produto = 0;
    QVariant seqNF;
    // Used, franchise and billed quantity in whole units. The billed one is used less franchise
    // and never below zero; a contained package service has it forced to 0 while the other two
    // keep their figures.
    qint64 qtReal = 0, qtFranquia = 0, qtCobrada = 0;
    // The unit value keeps up to four decimals, while the total is already rounded to cents, so
    // quantity times unit value need not equal the total exactly.
    Decimal unitario, total;
    QVariant adicional;
    QVariant cliOrig;
};

// What billing reads of an item or a package service.
struct Cobravel {
    // CDITEMCONTRATO for an item, CDITEMCONTRATOPACOTE for a package service. The two key ranges
    // are separate, so a key means something only together with its kind ("I" or "P").
    qint64 chave = 0;
    int produto = 0;
    int tipoServico = 0;  // 1, 2, 3: per vehicle
    bool pacote = false;
    bool instrucao = false;  // a package service that bills its excess
    bool percentual = false;
    bool prorata = false;
    // Either one above zero makes this a non-conformity service; null and zero both mean not set.
    QVariant tpNConf, classeNConf;
    QVariant quantidade;
    // For a percentage item valor is the percentage itself, not an amount of money.
    Decimal valor, franquia;
    // An invalid date means no limit on that side.
    QDateTime vigencia, termino;
    QVariant seqNF, adicional;
};

// Cuts the validity to the period and counts both end days. Valid from day 10 with no end, in a
// period of days 1 to 31: 21 days apart plus 1 gives 22. A validity wholly outside the period
// gives 0, not a negative count.
int diasDeVigencia(const Cobravel& k, const QDate& ini, const QDate& fim) {
    const QDate de = k.vigencia.isValid() ? std::max(k.vigencia.date(), ini) : ini;
    const QDate ate = k.termino.isValid() ? std::min(k.termino.date(), fim) : fim;
    return de > ate ? 0 : int(de.daysTo(ate)) + 1;
}

// The work on one customer's invoice for one period. processa gathers lines and billed keys in the
// members below and writes them at its end. Nothing clears these members, so an object serves one
// customer and one run.
struct Fatura {
    Fatura(ProcedureContext& contexto, const QVariant& cdCliente, const QDateTime& inicio,
           const QDateTime& final, const QVariant& cdOp)
        : c(contexto), cliente(cdCliente), ini(inicio), fim(final), operador(cdOp) {}

    // Held by reference: the context must outlive this object.
    ProcedureContext& c;
    QVariant cliente;
    QDateTime ini, fim;
    QVariant operador;

    QVariant cdFatura;
    QList<Linha> linhasFatura;
    QList<std::pair<qint64, qint64>> ncsFaturados;  // (item, NC)
    // Keys may repeat here; marcaFaturados removes the duplicates before it updates.
    QList<qint64> itensFaturados, pacotesFaturados, gradesFaturadas, contratosFaturados;
    QList<std::tuple<qint64, int>> veiculosFaturados;  // (contract, service type)

    // the customer's NCs of the period: (NC, type, class)
    QList<std::tuple<qint64, QVariant, QVariant>> ncs;
    // A flag of its own, because an empty ncs can also mean that the customer has none; without it
    // each non-conformity service would run the query again.
    bool ncsLidas = false;
    // The kinds are "I" for items, "P" for package services and "G" for value bands. processa
    // fills it from the latest adjustment to the earliest, and each insert overwrites the one
    // before. With 110 replaced in June and 100 in March, a period from February stores 110 first
    // and ends with 100.
    QHash<QString, Decimal> anteriores;  // "kind:key" -> value before a later adjustment
    // (contract, service type) to the number of vehicle rows in the period; a pair that is absent
    // counts as 0.
    QHash<std::pair<qint64, int>, qint64> veiculos;

    void processa();
    QString contratosAtivos() const;
    void leNCs();
    QList<qint64> ncsDe(const Cobravel& k);
    qint64 quantidadeUsada(qint64 contrato, const Cobravel& k, QList<qint64>* ncsUsadas);
    // The key text must be built exactly as processa builds it from TPREGISTRO and CDREGISTRO, for
    // example "I:123". With no later adjustment stored, the row's current value applies.
    Decimal valorEmVigor(const char* tipo, const Cobravel& k) const {
        return anteriores.value(QStringLiteral("%1:%2").arg(QLatin1String(tipo)).arg(k.chave),
                                k.valor);
    }
};

// Returns the text of a subquery, not its result. It is placed inside IN (...), so a statement
// that embeds it must bind :CLI, :INI and :FIM. Status 1 needs no end date; statuses 2, 3 and 4
// pass only if the latest suspension, the cancellation or the closing falls at or after :INI. A
// missing date there makes the comparison fail, which leaves the contract out.
QString Fatura::contratosAtivos() const {
    return QStringLiteral(
        "SELECT C.CDCONTRATO FROM FATCONTRATO C WHERE C.CDCLI = :CLI AND (C.DTINICONTRATO IS "
        "NULL OR C.DTINICONTRATO <= :FIM) AND (C.FLSITUACAO = 1 "
        "OR (C.FLSITUACAO = 2 AND (SELECT MAX(S.DTSUSPENSAO) FROM FATCONTRATOSUSPENSO S "
        "WHERE S.CDCONTRATO = C.CDCONTRATO) >= :INI) "
        "OR (C.FLSITUACAO = 3 AND C.DTCANCELAMENTO >= :INI) "
        "OR (C.FLSITUACAO = 4 AND C.DTFIMCONTRATO >= :INI))");
}

// Reads the period's NCs when the first non-conformity service asks for them and keeps them for
// the later ones. The trip comes from the monitoring link itself or, when that is null, from its
// monitoring. DISTINCT is needed because an NC with several links would otherwise be counted
// several times.
void Fatura::leNCs() {
    if (ncsLidas)
        return;
    ncsLidas = true;
    for (const QVariantList& l : linhasDe(
             c,
             QStringLiteral("SELECT DISTINCT N.cdNConf, N.cdTpNConf, T.cdClasseNConf FROM NConf N "
                            "INNER JOIN MonitNConf MN ON MN.cdNConf = N.cdNConf "
                            "LEFT JOIN MONITORACAO M ON M.cdMonit = MN.cdMonit "
                            "INNER JOIN VIAGEM V ON V.cdViag = ISNULL(MN.cdViag, M.cdViag) "
                            "LEFT JOIN TipoNConf T ON T.cdTpNConf = N.cdTpNConf "
                            "WHERE V.cdCli = :CLI AND N.dtnconf >= :INI AND N.dtnconf <= :FIM "
                            "ORDER BY N.cdNConf"),
             {{QStringLiteral("CLI"), cliente},
              {QStringLiteral("INI"), ini},
              {QStringLiteral("FIM"), fim}}))
        ncs.append({l.value(0).toLongLong(), l.value(1), l.value(2)});
}

// An NC that fits both the type and the class is taken once, since both tests share one append.
// Nothing is used up: an NC that fits two items counts for each of them.
QList<qint64> Fatura::ncsDe(const Cobravel& k) {
    leNCs();
    QList<qint64> r;
    for (const auto& [nc, tipo, classe] : ncs) {
        const bool doTipo = !k.tpNConf.isNull() && k.tpNConf.toInt() > 0 && tipo == k.tpNConf;
        const bool daClasse = !k.classeNConf.isNull() && k.classeNConf.toInt() > 0 &&
                              !classe.isNull() && classe.toInt() == k.classeNConf.toInt();
        if (doTipo || daClasse)
            r << nc;
    }
    return r;
}

// The order of the tests decides: vehicle type first, then non-conformity, then the contracted
// quantity. ncsUsadas is filled only in the second case and otherwise stays as the caller passed
// it.
qint64 Fatura::quantidadeUsada(qint64 contrato, const Cobravel& k, QList<qint64>* ncsUsadas) {
    if (k.tipoServico >= 1 && k.tipoServico <= 3)
        return veiculos.value({contrato, k.tipoServico});
    if ((!k.tpNConf.isNull() && k.tpNConf.toInt() > 0) ||
        (!k.classeNConf.isNull() && k.classeNConf.toInt() > 0)) {
        *ncsUsadas = ncsDe(k);
        // No NCs means a used quantity of 0. The fallback to 1 below holds only for contracted
        // quantities, so a month without NCs or vehicles bills nothing for such a service.
        return ncsUsadas->size();
    }
    // A null, zero or negative quantity becomes 1, which makes an item without a quantity bill its
    // value once.
    const qint64 contratada = k.quantidade.toLongLong();
    return contratada > 0 ? contratada : 1;
}

// Reads by position, so both queries in processa must select the key, the service and then the
// shared column list in this order. Column 16, the owner of the row, is read by the callers
// themselves.
Cobravel cobravel(const QVariantList& l) {
    // columns: key, service, value, quantity, franchise, start, end, pro-rata, NC type, NC
    // class, invoice sequence, additional, service type, package, instruction, percentage
    Cobravel k;
    k.chave = l.value(0).toLongLong();
    k.produto = l.value(1).toInt();
    k.valor = dinheiroDe(l.value(2));
    k.quantidade = l.value(3);
    k.franquia = dinheiroDe(l.value(4));
    k.vigencia = l.value(5).toDateTime();
    k.termino = l.value(6).toDateTime();
    k.prorata = l.value(7).toInt() == 1;
    k.tpNConf = l.value(8);
    k.classeNConf = l.value(9);
    k.seqNF = l.value(10);
    k.adicional = l.value(11);
    k.tipoServico = l.value(12).toInt();
    k.pacote = l.value(13).toInt() == 1;
    // A text of blanks counts as no instruction, which leaves the service contained in its
    // package.
    k.instrucao = !l.value(14).toString().trimmed().isEmpty();
    k.percentual = l.value(15).toInt() == 1;
    return k;
}

// Runs in a fixed order: find or make the invoice, delete its automatic lines, read contracts and
// items, compute all the lines in memory, then write them and mark what was billed. Running it
// again for the same period therefore replaces the lines and does not add to them.
void Fatura::processa() {
    const Params periodo{{QStringLiteral("CLI"), cliente},
                         {QStringLiteral("INI"), ini},
                         {QStringLiteral("FIM"), fim}};
    // An invoice belongs to the period when its start date falls inside it. Should there be
    // several, the lowest key is used.
    const QList<QVariantList> existente =
        linhasDe(c,
                 QStringLiteral("SELECT CDFATURACLI FROM FATFATURACLI WHERE CDCLI = :CLI AND "
                                "DTREFINI >= :INI AND DTREFINI <= :FIM ORDER BY CDFATURACLI"),
                 periodo);
    if (existente.isEmpty()) {
        const ExecResult r =
            c.execute(QStringLiteral("INSERT INTO FATFATURACLI (CDCLI, DTREFINI, DTREFFIM, DTINCL, "
                                     "CDOPINCL) VALUES (:CLI, :INI, :FIM, GETDATE(), :OP)"),
                      {{QStringLiteral("CLI"), cliente},
                       {QStringLiteral("INI"), ini},
                       {QStringLiteral("FIM"), fim},
                       {QStringLiteral("OP"), operador}});
        cdFatura = r.lastInsertId;
    } else {
        cdFatura = existente.first().value(0);
        c.execute(QStringLiteral("UPDATE FATFATURACLI SET DTALTER = GETDATE(), CDOPALTER = :OP "
                                 "WHERE CDFATURACLI = :F"),
                  {{QStringLiteral("F"), cdFatura}, {QStringLiteral("OP"), operador}});
    }
    const Params fatura{{QStringLiteral("F"), cdFatura}};
    // Detail rows of NCs are written without FLMANUAL. ISNULL turns their null into 0; a plain
    // FLMANUAL <> 1 is not true for null and would leave them behind, doubled at the next run.
    c.execute(QStringLiteral("DELETE FROM fatfaturaclidet WHERE cdFaturaCli = :F AND "
                             "ISNULL(FLMANUAL, 0) <> 1"),
              fatura);
    // Read after the DELETE, so the rows still on the invoice are those added by hand and the
    // query needs no test of FLMANUAL. Before the DELETE every old item would count as manual and
    // be skipped.
    QSet<qint64> manuais;
    for (const QVariantList& l :
         linhasDe(c,
                  QStringLiteral("SELECT CDITEMCONTRATO FROM fatfaturaclidet WHERE cdFaturaCli = "
                                 ":F AND CDITEMCONTRATO IS NOT NULL"),
                  fatura))
        manuais.insert(l.value(0).toLongLong());

    // the contracts and their origin customer (a membership contract's shipper)
    const QString ativos = contratosAtivos();
    // Also serves as the check that there is a contract to bill at all.
    QHash<qint64, QVariant> origem;
    for (const QVariantList& l :
         linhasDe(c,
                  QStringLiteral("SELECT C.CDCONTRATO, ISNULL(E.CDCLI, C.CDCLI) FROM FATCONTRATO C "
                                 "LEFT JOIN FATCONTRATO E ON E.CDCONTRATO = C.CDCONTRATOADESAO "
                                 "WHERE C.CDCONTRATO IN (%1)")
                      .arg(ativos),
                  periodo))
        origem.insert(l.value(0).toLongLong(), l.value(1));
    // By now the invoice exists and its automatic lines are gone, so a customer with no contract
    // to bill keeps an invoice that holds at most the lines added by hand.
    if (origem.isEmpty())
        return;

    // Rows with an open start or end count as in the period. The UPDATE at the end of processa
    // repeats this date condition so that it marks the same rows; the two must change together.
    for (const QVariantList& l : linhasDe(
             c,
             QStringLiteral("SELECT CDCONTRATO, FLTIPOSERVICO, COUNT(*) FROM "
                            "FATCONTRATOVEICULO WHERE CDCONTRATO IN (%1) AND (DTINI IS NULL OR "
                            "DTINI <= :FIM) AND (DTFIM IS NULL OR DTFIM >= :INI) GROUP BY "
                            "CDCONTRATO, FLTIPOSERVICO")
                 .arg(ativos),
             periodo))
        veiculos.insert({l.value(0).toLongLong(), l.value(1).toInt()}, l.value(2).toLongLong());

    // values replaced by adjustments that began after the period's start: the earliest wins
    for (const QVariantList& l :
         linhasDe(c,
                  QStringLiteral("SELECT TPREGISTRO, CDREGISTRO, VLANTERIOR FROM "
                                 "FATREAJUSTEHISTORICO WHERE CDCONTRATO IN (%1) AND "
                                 "DTINICIOREAJUSTE > :INI ORDER BY DTINICIOREAJUSTE DESC, "
                                 "CDREAJUSTEHISTORICO DESC")
                      .arg(ativos),
                  periodo))
        anteriores.insert(
            QStringLiteral("%1:%2").arg(l.value(0).toString().trimmed(), l.value(1).toString()),
            dinheiroDe(l.value(2)));

    // Fills positions 2 to 15 of what cobravel reads; a column added or moved here shifts those
    // and the owner key at 16. The %1 left open takes X.FLITEMADICIONAL for items and a constant 0
    // for package services.
    const QString colunas = QStringLiteral(
        "X.VLPRODUTOFATURAMENTO, X.QTPRODUTOFATURAMENTO, X.VLFRANQUIA, X.DTVIGENCIA, "
        "X.DTTERMINO, X.FLPRORATA, X.CDTPNCONF, X.CDCLASSENCONF, X.VLSEQNF, %1, "
        "S.FLTIPOSERVICO, S.FLPACOTE, S.INSTRUCAO, ISNULL(U.FLPERMITEITEMPERCENTUAL, 0)");
    // Left joins keep a row whose service or unit is missing, so it is still billed, as an
    // ordinary service without a percentage.
    const QString junta = QStringLiteral(
        "LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = X.CDPRODUTOFATURAMENTO "
        "LEFT JOIN FATUNIDADEFATURAMENTO U ON U.CDUNIDADEFATURAMENTO = X.CDUNIDADEFATURAMENTO ");
    // Overlap with the period. A null start date fails the first test, so such an item or package
    // service is not billed; a null end date means open.
    const QString emVigor =
        QStringLiteral("X.DTVIGENCIA <= :FIM AND (X.DTTERMINO IS NULL OR X.DTTERMINO >= :INI)");

    // items per contract, in invoice order
    QMap<qint64, QList<Cobravel>> itens;
    // The VLSEQNF order carries over to the lists and so to the order in which lines are computed
    // and inserted.
    for (const QVariantList& l : linhasDe(
             c,
             QStringLiteral("SELECT X.CDITEMCONTRATO, X.CDPRODUTOFATURAMENTO, %1, X.CDCONTRATO "
                            "FROM FATITEMCONTRATO X %2 WHERE X.CDCONTRATO IN (%3) AND %4 "
                            "ORDER BY X.CDCONTRATO, X.VLSEQNF, X.CDITEMCONTRATO")
                 .arg(colunas.arg(QStringLiteral("X.FLITEMADICIONAL")), junta, ativos, emVigor),
             periodo))
        itens[l.value(16).toLongLong()].append(cobravel(l));

    QHash<qint64, QList<Cobravel>> pacotes;                                      // by package item
    // The fourth value is the band's key, used to look up its adjustment and to mark it.
    QHash<qint64, QList<std::tuple<Decimal, Decimal, Decimal, qint64>>> grades;  // de, ate, valor
    // A set, so a service listed twice for the same item still counts once in the base.
    QHash<qint64, QSet<int>> bases;  // percentage item -> base services
    // Takes the items of the active contracts whatever their own validity; rows read for an item
    // not in force are simply never looked up. It embeds ativos, so the period's parameters must
    // be bound here too.
    const QString doContrato =
        QStringLiteral("SELECT CDITEMCONTRATO FROM FATITEMCONTRATO WHERE CDCONTRATO IN (%1)")
            .arg(ativos);
    for (const QVariantList& l :
         linhasDe(c,
                  QStringLiteral("SELECT X.CDITEMCONTRATOPACOTE, X.CDPRODUTOFATURAMENTO, %1, "
                                 "X.CDITEMCONTRATO FROM FATITEMCONTRATOPACOTE X %2 WHERE "
                                 "X.CDITEMCONTRATO IN (%3) AND %4 ORDER BY X.CDITEMCONTRATO, "
                                 "X.VLSEQNF, X.CDITEMCONTRATOPACOTE")
                      .arg(colunas.arg(QStringLiteral("0")), junta, doContrato, emVigor),
                  periodo))
        pacotes[l.value(16).toLongLong()].append(cobravel(l));
    // Ordered by VLDE because the first band that fits wins. Bands have no validity dates of their
    // own in this query.
    for (const QVariantList& l :
         linhasDe(c,
                  QStringLiteral("SELECT CDITEMCONTRATO, VLDE, VLATE, VLPRODUTOFATURAMENTO, "
                                 "CDITEMCONTRATOGRADE FROM FATITEMCONTRATOGRADE WHERE "
                                 "CDITEMCONTRATO IN (%1) ORDER BY CDITEMCONTRATO, VLDE")
                      .arg(doContrato),
                  periodo))
        grades[l.value(0).toLongLong()].append({dinheiroDe(l.value(1)), dinheiroDe(l.value(2)),
                                                dinheiroDe(l.value(3)), l.value(4).toLongLong()});
    // Unlike items, a base service with no start date counts as in force.
    for (const QVariantList& l : linhasDe(
             c,
             QStringLiteral("SELECT X.CDITEMCONTRATO, X.CDPRODUTOFATURAMENTO FROM "
                            "FATITEMCONTRATOPERCENTUAL X WHERE X.CDITEMCONTRATO IN (%1) AND "
                            "(X.DTVIGENCIA IS NULL OR X.DTVIGENCIA <= :FIM) AND (X.DTTERMINO IS "
                            "NULL OR X.DTTERMINO >= :INI)")
                 .arg(doContrato),
             periodo))
        bases[l.value(0).toLongLong()].insert(l.value(1).toInt());

    const QDate dIni = ini.date();
    const QDate dFim = fim.date();
    // The length of the period with both end days, 31 for days 1 to 31. It is the divisor of the
    // pro-rata.
    const int diasMes = int(dIni.daysTo(dFim)) + 1;

    // QMap walks the contracts by ascending key, which gives the lines a stable order from run to
    // run.
    for (auto it = itens.cbegin(); it != itens.cend(); ++it) {
        const qint64 contrato = it.key();
        const QVariant cliOrig = origem.value(contrato);
        QList<Linha> doContratoLinhas;
        // Computes one line and notes what it billed. An invalid pacote means the item itself;
        // otherwise the line is a package service filed under the item, and soExcesso tells
        // whether it bills its excess or is contained. For the item itself soExcesso has no
        // effect.
        const auto cobra = [&](const Cobravel& k, const char* tipo, qint64 item,
                               const QVariant& pacote, bool soExcesso) {
            QList<qint64> usadas;
            Linha ln;
            ln.contrato = contrato;
            ln.item = item;
            ln.pacote = pacote;
            ln.produto = k.produto;
            ln.seqNF = k.seqNF;
            ln.adicional = k.adicional;
            ln.cliOrig = cliOrig;
            ln.qtReal = quantidadeUsada(contrato, k, &usadas);
            // The franchise is brought to whole units: 2.4 has raw 24000, rounds to 20000 and
            // gives 2.
            ln.qtFranquia = k.franquia.rounded(0).raw() / 10000;
            // With 12 used and a franchise of 10, 2 are billed; with 8 used the result is 0 and
            // not -2.
            ln.qtCobrada = std::max<qint64>(0, ln.qtReal - ln.qtFranquia);
            qint64 grade = 0;
            ln.unitario = valorEmVigor(tipo, k);
            // Bands belong to items. A package service carries its package item's key in item, so
            // without this test it would take the price of the package's bands.
            if (!pacote.isValid())
                for (const auto& [de, ate, valor, chave] : grades.value(item)) {
                    const Decimal q = Decimal::fromInt(ln.qtCobrada);
                    // Both limits belong to the band, and the quantity compared is the one after
                    // the franchise. With bands 1-10 at 5.00 and 11-50 at 4.00, 15 used less a
                    // franchise of 3 gives 12, all billed at 4.00: 48.00. The price is not graded
                    // band by band. When none fits, the item's own value stays.
                    if (de <= q && q <= ate) {
                        ln.unitario = anteriores.value(QStringLiteral("G:%1").arg(chave), valor);
                        grade = chave;
                        break;
                    }
                }
            // A contained service still gets its line, showing the used quantity and the
            // franchise, but with unit value, billed quantity and total at 0.
            if (pacote.isValid() && !soExcesso) {
                ln.unitario = Decimal();
                ln.qtCobrada = 0;
            }
            // Without pro-rata the two day counts are equal and cancel out in totalLinha.
            const int dias = k.prorata ? diasDeVigencia(k, dIni, dFim) : diasMes;
            ln.total = totalLinha(ln.qtCobrada, ln.unitario, dias, diasMes);
            // Lines totalling zero are written to the invoice but leave their item, band, vehicle
            // rows and contract unmarked.
            if (!ln.total.isZero()) {
                (pacote.isValid() ? pacotesFaturados : itensFaturados) << k.chave;
                if (grade > 0)
                    gradesFaturadas << grade;
                if (k.tipoServico >= 1 && k.tipoServico <= 3)
                    veiculosFaturados.append({contrato, k.tipoServico});
                contratosFaturados << contrato;
            }
            // Done whatever the total, so NCs covered by the franchise also get their detail rows.
            for (qint64 nc : usadas)
                ncsFaturados.append({item, nc});
            doContratoLinhas << ln;
        };
        // Pointers into the lists of itens, which nothing changes during this loop. These items
        // wait because their base is the sum of lines that must all be computed first.
        QList<const Cobravel*> percentuais;
        for (const Cobravel& k : it.value()) {
            // The item has a line added by hand. Skipping it here also skips its package services
            // and its NC detail rows.
            if (manuais.contains(k.chave))
                continue;
            if (k.percentual) {
                percentuais << &k;
                continue;
            }
            cobra(k, "I", k.chave, QVariant(), false);
            if (k.pacote)
                for (const Cobravel& s : pacotes.value(k.chave))
                    cobra(s, "P", k.chave, s.chave, s.instrucao);
        }
        // Each result joins doContratoLinhas, so a later percentage item can have an earlier one
        // as its base, in invoice order. An item's own line is not there yet when its base is
        // summed. Base lines of 120.00 and 80.00 at 10 % give 20.00.
        for (const Cobravel* k : percentuais) {
            const QSet<int> servicos = bases.value(k->chave);
            Decimal base;
            for (const Linha& ln : std::as_const(doContratoLinhas))
                if (servicos.contains(ln.produto))
                    base += ln.total;
            Linha ln;
            ln.contrato = contrato;
            ln.item = k->chave;
            ln.produto = k->produto;
            ln.seqNF = k->seqNF;
            ln.adicional = k->adicional;
            ln.cliOrig = cliOrig;
            // Shown as one unit whose value is the computed amount, so that quantity times unit
            // value matches the total.
            ln.qtReal = ln.qtCobrada = 1;
            ln.total = percentualDe(base, valorEmVigor("I", *k));
            ln.unitario = ln.total;
            if (!ln.total.isZero()) {
                itensFaturados << k->chave;
                contratosFaturados << contrato;
            }
            doContratoLinhas << ln;
        }
        linhasFatura << doContratoLinhas;
    }

    // VLQTDEREAL and VLQTDEFAT both take the used quantity; the quantity after the franchise goes
    // into VLQTDEFATREAL. FLMANUAL 0 lets the next run delete the line.
    for (const Linha& ln : std::as_const(linhasFatura))
        c.execute(QStringLiteral(
                      "INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, CDCONTRATO, "
                      "CDITEMCONTRATO, CDITEMCONTRATOPACOTE, VLSEQNF, VLQTDEREAL, VLQTDEFAT, "
                      "VLQTDEFRANQ, VLQTDEDESCONTO, VLQTDEFATREAL, VLUNIT, VLTOTALITEM, "
                      "FLITEMADICIONAL, CDCLIORIG, FLMANUAL) VALUES (:F, :P, :C, :I, :PC, :SEQ, "
                      ":QR, :QR, :QF, 0, :QC, :U, :T, :AD, :ORIG, 0)"),
                  {{QStringLiteral("F"), cdFatura},
                   {QStringLiteral("P"), ln.produto},
                   {QStringLiteral("C"), ln.contrato},
                   {QStringLiteral("I"), ln.item},
                   {QStringLiteral("PC"), ln.pacote},
                   {QStringLiteral("SEQ"), ln.seqNF},
                   {QStringLiteral("QR"), ln.qtReal},
                   {QStringLiteral("QF"), ln.qtFranquia},
                   {QStringLiteral("QC"), ln.qtCobrada},
                   {QStringLiteral("U"), comoDinheiro(ln.unitario)},
                   {QStringLiteral("T"), comoDinheiro(ln.total)},
                   {QStringLiteral("AD"), ln.adicional},
                   {QStringLiteral("ORIG"), ln.cliOrig}});
    // These rows carry no contract, quantity or value. Readers of invoice lines tell them apart by
    // cdNConf, which is null on ordinary lines.
    for (const auto& [item, nc] : std::as_const(ncsFaturados))
        c.execute(QStringLiteral("INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, "
                                 "CDITEMCONTRATO, cdNConf) VALUES (:F, :P, :I, :N)"),
                  {{QStringLiteral("F"), cdFatura},
                   {QStringLiteral("P"), kProdutoNConf},
                   {QStringLiteral("I"), item},
                   {QStringLiteral("N"), nc}});

    marcaFaturados(c, QStringLiteral("FATITEMCONTRATO"), QStringLiteral("CDITEMCONTRATO"),
                   itensFaturados);
    marcaFaturados(c, QStringLiteral("FATITEMCONTRATOPACOTE"),
                   QStringLiteral("CDITEMCONTRATOPACOTE"), pacotesFaturados);
    marcaFaturados(c, QStringLiteral("FATITEMCONTRATOGRADE"), QStringLiteral("CDITEMCONTRATOGRADE"),
                   gradesFaturadas);
    marcaFaturados(c, QStringLiteral("FATCONTRATO"), QStringLiteral("CDCONTRATO"),
                   contratosFaturados);
    for (const auto& [contrato, tipo] : std::as_const(veiculosFaturados))
        c.execute(QStringLiteral("UPDATE FATCONTRATOVEICULO SET FLFATURADO = 1 WHERE CDCONTRATO = "
                                 ":C AND FLTIPOSERVICO = :T AND (DTINI IS NULL OR DTINI <= :FIM) "
                                 "AND (DTFIM IS NULL OR DTFIM >= :INI)"),
                  {{QStringLiteral("C"), contrato},
                   {QStringLiteral("T"), tipo},
                   {QStringLiteral("INI"), ini},
                   {QStringLiteral("FIM"), fim}});
}

ProcResult processaFaturamento(ProcedureContext& c, QList<ProcParam>& params) {
    const QDateTime ini = procParam(params, QStringLiteral("dtInicial")).toDateTime();
    const QDateTime fim = procParam(params, QStringLiteral("dtFinal")).toDateTime();
    const QVariant op = procParam(params, QStringLiteral("cdop"));
    QList<qint64> clientes;
    // Pieces that are empty, not a number or not above zero are skipped without an error: "12, x,
    // -3,,40" gives 12 and 40. A code given twice is processed twice, the second run replacing the
    // lines of the first.
    for (const QString& t : procParam(params, QStringLiteral("strUnidades"))
                                .toString()
                                .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 k = t.trimmed().toLongLong(&ok);
        if (ok && k > 0)
            clientes << k;
    }
    // One lock spans the whole list of customers, not one for each.
    return withWriteLock(c, [&] {
        for (qint64 cliente : clientes) {
            // A new object per customer, since the NCs, vehicle counts and billed keys it gathers
            // must not carry over to the next one.
            Fatura f(c, cliente, ini, fim, op);
            f.processa();
        }
        return ProcResult{};
    });
}

ProcResult faturaLista(ProcedureContext& c, QList<ProcParam>& params) {
    // Only the value 1 keeps the zero lines; anything else leaves them out.
    const bool zerados = procParam(params, QStringLiteral("FLZERADOS")).toInt() == 1;
    // Takes invoices that overlap the period, not just those that start in it, so a longer period
    // can bring several invoices and the same item more than once. NC detail rows are left out
    // because they hold no amounts.
    const QList<QVariantList> det = linhasDe(
        c,
        QStringLiteral(
            "SELECT D.CDCONTRATO, D.VLSEQNF, D.cdProduto, S.DSPRODUTOFATURAMENTO, D.VLQTDEREAL, "
            "D.VLQTDEFAT, D.VLQTDEFRANQ, D.VLQTDEDESCONTO, D.VLQTDEFATREAL, D.VLUNIT, "
            "D.VLTOTALITEM, D.FLITEMADICIONAL, D.CDCLIORIG, P.DSNOME, D.CDITEMCONTRATO, "
            "D.CDITEMCONTRATOPACOTE "
            "FROM fatfaturaclidet D INNER JOIN FATFATURACLI F ON F.CDFATURACLI = D.cdFaturaCli "
            "LEFT JOIN FATPRODUTOFATURAMENTO S ON S.CDPRODUTOFATURAMENTO = D.cdProduto "
            "LEFT JOIN CADASTROPFJ P ON P.CDPFJ = D.CDCLIORIG "
            "WHERE F.CDCLI = :CLI AND F.DTREFINI <= :FIM AND F.DTREFFIM >= :INI AND D.cdNConf IS "
            "NULL ORDER BY D.CDCONTRATO, D.VLSEQNF, D.CDITEMCONTRATO, D.CDITEMCONTRATOPACOTE, "
            "D.cdFaturaCliDet"),
        {{QStringLiteral("CLI"), procParam(params, QStringLiteral("CDCLI"))},
         {QStringLiteral("INI"), procParam(params, QStringLiteral("DTINICIAL"))},
         {QStringLiteral("FIM"), procParam(params, QStringLiteral("DTFINAL"))}});

    ResultSet rs;
    // The columns must be added in the order of the SELECT above, because the rows are passed on
    // by position.
    const auto coluna = [&rs](const char* nome, const char* tipo, int meta) {
        rs.columns.append(
            Column{QString::fromLatin1(nome), QString::fromLatin1(tipo), QMetaType::Type(meta)});
    };
    // Decimal is a type registered at run time, so its id has to be asked for; there is no
    // QMetaType constant for it.
    const int tDinheiro = qMetaTypeId<Decimal>();
    coluna("cdContrato", "int", QMetaType::Int);
    coluna("VLSEQNF", "int", QMetaType::Int);
    coluna("cdProdutoFaturamento", "int", QMetaType::Int);
    coluna("dsProdutoFaturamento", "varchar(250)", QMetaType::QString);
    coluna("vlQtdeReal", "int", QMetaType::Int);
    coluna("vlQtdeFat", "int", QMetaType::Int);
    coluna("vlQtdeFranq", "int", QMetaType::Int);
    coluna("vlQtdeDesconto", "int", QMetaType::Int);
    coluna("vlQtdeFatReal", "int", QMetaType::Int);
    coluna("vlUnit", "money", tDinheiro);
    coluna("vlTotalItem", "money", tDinheiro);
    coluna("flItemAdicional", "smallint", QMetaType::Int);
    coluna("cdCliOrig", "int", QMetaType::Int);
    coluna("dsNome", "varchar(50)", QMetaType::QString);
    coluna("cdItemContrato", "int", QMetaType::Int);

    // one row per contract, item and package service, in the order read
    QList<QVariantList> agregadas;
    // Group key to position in agregadas. A position stays valid while the list grows, which a
    // pointer to a row might not.
    QHash<QString, int> indice;
    for (const QVariantList& l : det) {
        const QString chave =
            QStringLiteral("%1:%2:%3")
                .arg(l.value(0).toString(), l.value(14).toString(), l.value(15).toString());
        auto it = indice.constFind(chave);
        if (it == indice.cend()) {
            // The first row of a group gives the texts, the sequence and the unit value shown. The
            // 16th column, the package service, is used for grouping only and is cut off, leaving
            // the 15 columns declared above.
            QVariantList r = l.mid(0, 15);
            // Unit value and total are turned into Decimal at once, because the sum and the zero
            // test below read them back as that type.
            for (int i : {9, 10})
                r[i] = QVariant::fromValue(dinheiroDe(l.value(i)));
            indice.insert(chave, int(agregadas.size()));
            agregadas << r;
            continue;
        }
        QVariantList& r = agregadas[*it];
        // Positions 4 to 8 are the five quantities. An item on two invoices with 3 and 2 units and
        // totals of 30.00 and 20.00 becomes one row of 5 units and 50.00, with the unit value of
        // the first.
        for (int i = 4; i <= 8; ++i)
            r[i] = r[i].toLongLong() + l.value(i).toLongLong();
        r[10] = QVariant::fromValue(r[10].value<Decimal>() + dinheiroDe(l.value(10)));
    }
    // The zero test comes after the sums, so it looks at the group's total: lines of 50.00 and
    // -50.00 cancel out and the row is dropped.
    for (const QVariantList& r : std::as_const(agregadas))
        if (zerados || !r[10].value<Decimal>().isZero())
            rs.rows << r;
    ProcResult result;
    result.resultSets.append(rs);
    return result;
}

ProcResult incluirItemFatura(ProcedureContext& c, QList<ProcParam>& params) {
    const QVariant item = procParam(params, QStringLiteral("CDITEMCONTRATO"));
    const int mes = procParam(params, QStringLiteral("MES")).toInt();
    const int ano = procParam(params, QStringLiteral("ANO")).toInt();
    // A month out of range is moved to the nearest valid one: 0 becomes January and 13 becomes
    // December.
    const QDate primeiro(ano, std::clamp(mes, 1, 12), 1);
    const QDateTime ini(primeiro, QTime(0, 0));
    // The last day comes from the next month's first day less one, which suits every month length.
    // The end time keeps invoices dated during that last day inside the period.
    const QDateTime fim(primeiro.addMonths(1).addDays(-1), QTime(23, 59, 59));
    return withWriteLock(c, [&] {
        // An unknown item leaves the list empty, and an item without a unit reads as not
        // fixed-fee; both end in answer 1 below.
        const QVariantList k =
            linhasDe(
                c,
                QStringLiteral(
                    "SELECT ISNULL(U.FLFIXO, 0), C.CDCLI, I.CDCONTRATO, I.CDPRODUTOFATURAMENTO, "
                    "I.VLPRODUTOFATURAMENTO, I.VLSEQNF, I.FLITEMADICIONAL, ISNULL(E.CDCLI, "
                    "C.CDCLI) FROM FATITEMCONTRATO I INNER JOIN FATCONTRATO C ON "
                    "C.CDCONTRATO = I.CDCONTRATO LEFT JOIN FATCONTRATO E ON E.CDCONTRATO = "
                    "C.CDCONTRATOADESAO LEFT JOIN FATUNIDADEFATURAMENTO U ON "
                    "U.CDUNIDADEFATURAMENTO = I.CDUNIDADEFATURAMENTO WHERE I.CDITEMCONTRATO = "
                    ":I"),
                {{QStringLiteral("I"), item}})
                .value(0);
        if (k.isEmpty() || k.value(0).toInt() != 1)
            return codigoResposta(QStringLiteral("ERRO"), 1);
        // The same search as in processa, lowest key first, so both procedures work on the same
        // invoice of a month.
        const QList<QVariantList> fatura =
            linhasDe(c,
                     QStringLiteral("SELECT CDFATURACLI FROM FATFATURACLI WHERE CDCLI = :CLI AND "
                                    "DTREFINI >= :INI AND DTREFINI <= :FIM ORDER BY CDFATURACLI"),
                     {{QStringLiteral("CLI"), k.value(1)},
                      {QStringLiteral("INI"), ini},
                      {QStringLiteral("FIM"), fim}});
        if (fatura.isEmpty())
            return codigoResposta(QStringLiteral("ERRO"), 2);
        const QVariant cdFatura = fatura.first().value(0);
        // A line counts whether it was billed automatically or added by hand; NC detail rows do
        // not.
        if (!linhasDe(c,
                      QStringLiteral("SELECT 1 FROM fatfaturaclidet WHERE cdFaturaCli = :F AND "
                                     "CDITEMCONTRATO = :I AND cdNConf IS NULL"),
                      {{QStringLiteral("F"), cdFatura}, {QStringLiteral("I"), item}})
                 .isEmpty())
            return codigoResposta(QStringLiteral("ERRO"), 3);
        // Asks for the value at the start of the month, so a line added later to a past month
        // takes the price of that month and not today's.
        const Decimal valor = valorNoPeriodo(c, "I", item, dinheiroDe(k.value(4)), ini);
        // One unit for one day of one: only the rounding to cents remains. 10.005 has raw 100050
        // and becomes 1001 cents, or 10.01, while the line's unit value keeps 10.005.
        const Decimal total = totalLinha(1, valor, 1, 1);
        // FLMANUAL 1 is what makes processa keep this line on a later run and skip the item, so
        // that it is not billed twice.
        c.execute(QStringLiteral(
                      "INSERT INTO fatfaturaclidet (cdFaturaCli, cdProduto, CDCONTRATO, "
                      "CDITEMCONTRATO, VLSEQNF, VLQTDEREAL, VLQTDEFAT, VLQTDEFRANQ, "
                      "VLQTDEDESCONTO, VLQTDEFATREAL, VLUNIT, VLTOTALITEM, FLITEMADICIONAL, "
                      "CDCLIORIG, FLMANUAL) VALUES (:F, :P, :C, :I, :SEQ, 1, 1, 0, 0, 1, :U, :T, "
                      ":AD, :ORIG, 1)"),
                  {{QStringLiteral("F"), cdFatura},
                   {QStringLiteral("P"), k.value(3)},
                   {QStringLiteral("C"), k.value(2)},
                   {QStringLiteral("I"), item},
                   {QStringLiteral("SEQ"), k.value(5)},
                   {QStringLiteral("U"), comoDinheiro(valor)},
                   {QStringLiteral("T"), comoDinheiro(total)},
                   {QStringLiteral("AD"), k.value(6)},
                   {QStringLiteral("ORIG"), k.value(7)}});
        // The same rule as for automatic lines: a line without value marks nothing.
        if (!total.isZero()) {
            marcaFaturados(c, QStringLiteral("FATITEMCONTRATO"), QStringLiteral("CDITEMCONTRATO"),
                           {item.toLongLong()});
            marcaFaturados(c, QStringLiteral("FATCONTRATO"), QStringLiteral("CDCONTRATO"),
                           {k.value(2).toLongLong()});
        }
        return codigoResposta(QStringLiteral("ERRO"), 0);
    });
}

}  // namespace

// The names listed here are the ones the procedures ask procParam for, so a parameter must be
// renamed in both places together.
void registerInvoiceProcedures(ProcedureRegistry& registry) {
    registry.add(QStringLiteral("FATspProcessaFaturamento"),
                 {QStringLiteral("cdprocessamento"), QStringLiteral("dtInicial"),
                  QStringLiteral("dtFinal"), QStringLiteral("cdop"), QStringLiteral("strUnidades"),
                  QStringLiteral("cdtipofaturamento")},
                 processaFaturamento);
    registry.add(QStringLiteral("FATspFaturaLista"),
                 {QStringLiteral("CDCLI"), QStringLiteral("DTINICIAL"), QStringLiteral("DTFINAL"),
                  QStringLiteral("FLZERADOS")},
                 faturaLista);
    registry.add(QStringLiteral("FATspIncluirItemFatura"),
                 {QStringLiteral("CDITEMCONTRATO"), QStringLiteral("MES"), QStringLiteral("ANO")},
                 incluirItemFatura);
}

}  // namespace kdv::db
