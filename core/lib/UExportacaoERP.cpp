/*
 * Builds the SQL Server statements that copy one contract from the billing tables into the ERP's
 * tables and then flag it as exported. The two list builders only return text;
 * ExportaContratoParaERP runs it through the functions its caller supplies, which must bind :CDCLI
 * and :CDCONTRATO. The inserts share one FROM text and one WHERE text, and each skips rows whose
 * key is already there, so a run repeated after a partial failure adds only what is lacking.
 * TabelaClientesERP stands apart as a plain lookup.
 */
#include "core/lib/UExportacaoERP.h"

#include "core/lib/UTabelaERP.h"

namespace kdv {

namespace {

// The contract of the customer, when its billing company is 1.
const char* const kContrato =
    "FROM FATCONTRATO C (NOLOCK) "
    "INNER JOIN FATEMPRESAFATURAMENTO E (NOLOCK) ON E.CDEMPRESAFATURAMENTO = "
    "C.CDEMPRESAFATURAMENTO ";
// Kept apart from the FROM text because further joins have to go between the two. Extra conditions
// can follow it only with AND.
const char* const kFiltroContrato =
    "WHERE C.CDCLI = :CDCLI AND C.CDCONTRATO = :CDCONTRATO AND C.CDEMPRESAFATURAMENTO IN (1) ";

// INSERT INTO the table the rows of the select (columns named as the table's) that the table
// does not hold yet under the key columns.
QString insereNovas(const QString& tabela, const QStringList& colunas, const QString& select,
                    const QStringList& chave) {
    const QString nome = NomeTabelaERP(tabela);
    // Equality on each key column: the SZ7010 key becomes Z.Z7_FILIAL = X.Z7_FILIAL AND
    // Z.Z7_NUMCTR = X.Z7_NUMCTR. Each key column must therefore be an alias of the select.
    QStringList iguais;
    for (const QString& c : chave)
        iguais << QStringLiteral("Z.%1 = X.%1").arg(c);
    // One arg call fills all five places in a single pass, so a % and digit inside the select
    // would not be taken for a place. The outer select names X's columns in the order of the
    // insert list, which lets the inner select order its aliases freely.
    return QStringLiteral(
               "INSERT INTO %1 (%2) SELECT %3 FROM (%4) X WHERE NOT EXISTS "
               "(SELECT 1 FROM %1 Z WHERE %5)")
        .arg(nome, colunas.join(QStringLiteral(", ")),
             QStringLiteral("X.") + colunas.join(QStringLiteral(", X.")), select,
             iguais.join(QStringLiteral(" AND ")));
}

}  // namespace

QStringList InsercoesContratoERP() {
    const QString contrato = QString::fromLatin1(kContrato);
    const QString filtro = QString::fromLatin1(kFiltroContrato);
    // Style 112 writes a date as yyyymmdd, so 5 March 2024 becomes 20240305. The header row needs
    // the customer in CADASTROPFJ, while a contract without a customer group still gets its row,
    // with an empty group.
    const QString sz7 = insereNovas(
        QStringLiteral("SZ7010"),
        {QStringLiteral("Z7_FILIAL"), QStringLiteral("Z7_NUMCTR"), QStringLiteral("Z7_DTCAD"),
         QStringLiteral("Z7_CNPJ"), QStringLiteral("Z7_GRPCLI")},
        QStringLiteral("SELECT E.CDEMPRESAFATURAMENTOERP AS Z7_FILIAL, C.CDCONTRATO AS Z7_NUMCTR, "
                       "CONVERT(VARCHAR(8), C.DTINCL, 112) AS Z7_DTCAD, P.NRCGCCPF AS Z7_CNPJ, "
                       "ISNULL(G.DSDESCRICAOGRUPOCLIENTE, '') AS Z7_GRPCLI ") +
            contrato +
            QStringLiteral("INNER JOIN CADASTROPFJ P (NOLOCK) ON P.CDPFJ = C.CDCLI "
                           "LEFT OUTER JOIN FATGRUPOCLIENTE G (NOLOCK) ON G.CDFATGRUPOCLIENTE = "
                           "C.CDFATGRUPOCLIENTE ") +
            filtro,
        {QStringLiteral("Z7_FILIAL"), QStringLiteral("Z7_NUMCTR")});

    const QStringList colunasZ8 = {
        QStringLiteral("Z8_FILIAL"),  QStringLiteral("Z8_NUMCTR"),  QStringLiteral("Z8_PRODUT"),
        QStringLiteral("Z8_QTDPREV"), QStringLiteral("Z8_VLPROD"),  QStringLiteral("Z8_PACOTE"),
        QStringLiteral("Z8_DTVGINI"), QStringLiteral("Z8_DTVGFIM"), QStringLiteral("Z8_VLMIN"),
        QStringLiteral("Z8_USAVL"),   QStringLiteral("Z8_ITEMKDV"), QStringLiteral("Z8_ITEMANT")};
    // Z8_ITEMKDV tells the rows of one contract apart: an item carries its own number, a package
    // service a composed one. Item 12345 leaves 10 - 5 = 5 characters for the service, so service
    // 67 gives 1234500067.
    const QStringList chaveZ8 = {QStringLiteral("Z8_FILIAL"), QStringLiteral("Z8_NUMCTR"),
                                 QStringLiteral("Z8_ITEMKDV")};
    // the items of services exported to the ERP (FLEXPORTARERP null counts as 1)
    const QString itens =
        contrato +
        QStringLiteral(
            "INNER JOIN FATITEMCONTRATO I (NOLOCK) ON I.CDCONTRATO = C.CDCONTRATO "
            "INNER JOIN FATPRODUTOFATURAMENTO S (NOLOCK) ON S.CDPRODUTOFATURAMENTO = "
            "I.CDPRODUTOFATURAMENTO ") +
        filtro + QStringLiteral("AND ISNULL(S.FLEXPORTARERP, 1) <> 0 ");
    // service 371 is the minimum billing: its value is the ERP's minimum
    const QString sz8Itens = insereNovas(
        QStringLiteral("SZ8010"), colunasZ8,
        QStringLiteral(
            "SELECT E.CDEMPRESAFATURAMENTOERP AS Z8_FILIAL, C.CDCONTRATO AS Z8_NUMCTR, "
            "I.CDPRODUTOFATURAMENTO AS Z8_PRODUT, ISNULL(I.QTPRODUTOFATURAMENTO, 0) AS "
            "Z8_QTDPREV, ISNULL(I.VLPRODUTOFATURAMENTO, 0) AS Z8_VLPROD, ISNULL(S.FLPACOTE, 0) "
            "AS Z8_PACOTE, CONVERT(VARCHAR(8), I.DTVIGENCIA, 112) AS Z8_DTVGINI, "
            "CONVERT(VARCHAR(8), I.DTTERMINO, 112) AS Z8_DTVGFIM, "
            "CASE WHEN I.CDPRODUTOFATURAMENTO = 371 THEN ISNULL(I.VLPRODUTOFATURAMENTO, 0) "
            "ELSE 0 END AS Z8_VLMIN, "
            "CASE WHEN I.CDPRODUTOFATURAMENTO = 371 THEN '1' ELSE '0' END AS Z8_USAVL, "
            "ISNULL(CONVERT(VARCHAR(20), I.CDITEMCONTRATO), '0') AS Z8_ITEMKDV, "
            "NULL AS Z8_ITEMANT ") +
            itens,
        chaveZ8);
    // the services inside those items' packages
    QString itensPacote = itens;
    // The join has to stand before WHERE, so the filter's text is found inside itens and put back
    // with the join in front. It must occur there word for word: without a match replace changes
    // nothing, and the alias K would be unknown to both selects built on this text. The
    // FLEXPORTARERP condition stays behind the filter and still tests the item's service, not the
    // package's.
    itensPacote.replace(
        filtro, QStringLiteral("INNER JOIN FATITEMCONTRATOPACOTE K (NOLOCK) ON K.CDITEMCONTRATO = "
                               "I.CDITEMCONTRATO ") +
                    filtro);
    // a package service's key: the package item's key followed by its own, padded with zeros so
    // that the whole has ten characters
    const QString sz8Pacotes = insereNovas(
        QStringLiteral("SZ8010"), colunasZ8,
        QStringLiteral(
            "SELECT E.CDEMPRESAFATURAMENTOERP AS Z8_FILIAL, C.CDCONTRATO AS Z8_NUMCTR, "
            "K.CDPRODUTOFATURAMENTO AS Z8_PRODUT, 0 AS Z8_QTDPREV, K.VLPRODUTOFATURAMENTO AS "
            "Z8_VLPROD, 0 AS Z8_PACOTE, CONVERT(VARCHAR(8), K.DTVIGENCIA, 112) AS Z8_DTVGINI, "
            "CONVERT(VARCHAR(8), K.DTTERMINO, 112) AS Z8_DTVGFIM, 0 AS Z8_VLMIN, '0' AS "
            "Z8_USAVL, "
            "ISNULL(CONCAT(CONVERT(VARCHAR(10), I.CDITEMCONTRATO), "
            "DBO.F_FORMATA_ZEROS_ESQUERDA(K.CDITEMCONTRATOPACOTE, 10 - "
            "LEN(CONVERT(VARCHAR(10), I.CDITEMCONTRATO)))), '0') AS Z8_ITEMKDV, "
            "CASE WHEN I.CDITEMCONTRATOANT IS NULL THEN '0' ELSE "
            "ISNULL(CONCAT(CONVERT(VARCHAR(10), I.CDITEMCONTRATOANT), "
            "DBO.F_FORMATA_ZEROS_ESQUERDA(K.CDITEMCONTRATOPACOTE, 7 - "
            "LEN(CONVERT(VARCHAR(10), K.CDITEMCONTRATOPACOTE)))), '0') END AS Z8_ITEMANT ") +
            itensPacote,
        chaveZ8);
    // Here the item and the package service keep separate columns, so both belong to the key,
    // unlike SZ8010, where they are fused into one.
    const QString sz9 = insereNovas(
        QStringLiteral("SZ9010"),
        {QStringLiteral("Z9_FILIAL"), QStringLiteral("Z9_NUMCTR"), QStringLiteral("Z9_PRODUTO"),
         QStringLiteral("Z9_PRODFAT"), QStringLiteral("Z9_QTDPRO"), QStringLiteral("Z9_ITEMKDV"),
         QStringLiteral("Z9_ITPKDV")},
        QStringLiteral("SELECT E.CDEMPRESAFATURAMENTOERP AS Z9_FILIAL, C.CDCONTRATO AS Z9_NUMCTR, "
                       "K.CDPRODUTOFATURAMENTO AS Z9_PRODUTO, I.CDPRODUTOFATURAMENTO AS "
                       "Z9_PRODFAT, ISNULL(K.VLFRANQUIA, 0) AS Z9_QTDPRO, I.CDITEMCONTRATO AS "
                       "Z9_ITEMKDV, K.CDITEMCONTRATOPACOTE AS Z9_ITPKDV ") +
            itensPacote,
        {QStringLiteral("Z9_FILIAL"), QStringLiteral("Z9_NUMCTR"), QStringLiteral("Z9_ITEMKDV"),
         QStringLiteral("Z9_ITPKDV")});
    return {sz7, sz8Itens, sz8Pacotes, sz9};
}

// Items and package services are reached through the same subquery of item numbers. Their updates
// leave rows already marked untouched, while the contract's own row is set each time.
QStringList MarcasContratoExportado() {
    const QString itens = QStringLiteral(
        "SELECT I.CDITEMCONTRATO FROM FATITEMCONTRATO I INNER JOIN FATCONTRATO C ON "
        "C.CDCONTRATO = I.CDCONTRATO WHERE C.CDCLI = :CDCLI AND C.CDCONTRATO = :CDCONTRATO");
    return {
        QStringLiteral("UPDATE FATCONTRATO SET FLEXPORTADO = 1 WHERE CDCLI = :CDCLI AND "
                       "CDCONTRATO = :CDCONTRATO"),
        QStringLiteral("UPDATE FATITEMCONTRATO SET FLEXPORTADO = 1 WHERE ISNULL(FLEXPORTADO, 0) = "
                       "0 AND CDITEMCONTRATO IN (%1)")
            .arg(itens),
        QStringLiteral("UPDATE FATITEMCONTRATOPACOTE SET FLEXPORTADO = 1 WHERE "
                       "ISNULL(FLEXPORTADO, 0) = 0 AND CDITEMCONTRATO IN (%1)")
            .arg(itens),
    };
}

// The list of inserts is complete before the first one runs, so an ERP table that cannot be named
// stops the export with nothing sent. An exception from executa leaves the loop before the marks
// are reached.
void ExportaContratoParaERP(const ExecutorExportacao& executor) {
    for (const QString& sql : InsercoesContratoERP())
        executor.executa(sql);
    executor.emTransacao([&] {
        for (const QString& sql : MarcasContratoExportado())
            executor.executa(sql);
    });
}

// Companies 1 and 2 share a table, as do 3 and 4. The answer must be checked for empty before it
// goes into a statement.
QString TabelaClientesERP(int empresa) {
    switch (empresa) {
        case 1:
        case 2:
            return QStringLiteral("SA1010");
        case 3:
        case 4:
            return QStringLiteral("SA1020");
        case 5:
            return QStringLiteral("SA1030");
        default:
            return QString();
    }
}

}  // namespace kdv
