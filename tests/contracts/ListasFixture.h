/*
 * Extends the service fixture with the rows its sub-lists need: a membership contract, package
 * services, percentage links, notes and attachments. The inherited constructor runs first and
 * supplies contract 10, its items, the services, the units and the clock; this one then adds rows
 * that refer to them. It also registers the windows and empties the rights list, so a test starts
 * without rights and names the ones it wants through direitos before acting.
 */
#pragma once
// The service fixture's contract 10 with the rows of its sub-lists, and carrier 102's
// membership contract 13 adhering to it with copied and own rows.
// Package item 31: services 1 (500, 2023) and 2 (100, invoiced); membership package item 40:
// 3 (copy of 1) and 4 (its own). Percentage item 24 (2024): links 1 (100) and 2 (12, invoiced);
// membership percentage item 41: 3 (copy of 1) and 4 (its own). Contract 14 of customer 101
// ends on 15/06/2024. Notes of contract 10: 1 (01/02 to 01/03/2024 00:00), 2 (April), 3 (10 to
// 20/03/2024). Attachments of contract 10: 1 "contrato assinado" and 2 "tabela de preços".

#include <QDialog>

#include "core/lib/UDireitosAcesso.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contracts/ServicoFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace kdv::contracts {
// Declared here by hand because the constructor below calls it; the signature and namespace must
// stay equal to those of its definition.
void registraJanelas();
}

namespace listas_teste {

using namespace servico_teste;

struct ListasFixture : Fixture {
    // The inherited fixture scripts message boxes only, so the runner for modal dialogs is added
    // here. It is built after the inherited part and destroyed before it.
    test::ScriptedModalRunner modais;

    ListasFixture() {
        // Done in the constructor so that the registration is in place before a test opens a
        // window.
        kdv::contracts::registraJanelas();
        // Package services, links, notes and attachments are written without keys, so their
        // numbers follow the order of insertion. The inherited fixture already wrote package rows
        // 1 and 2, which makes the two here 3 and 4, and the adhesion value 1 in row 3 points back
        // at the first of them. A row inserted earlier would shift these numbers. The dates play
        // against the inherited clock, 01/03/2024 10:00: note 1 ended at midnight, ten hours
        // earlier on the same day, while notes 2 and 3 have not begun.
        base.exec(QStringLiteral(
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, DTINICONTRATO, "
            "DTFIMCONTRATO, CDEMPRESAFATURAMENTO, CDCONTRATOADESAO) VALUES "
            "(13, 102, 1, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, 10),"
            "(14, 101, 1, '2024-01-01 00:00:00.000', '2024-06-15 23:59:59.000', 1, NULL);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, FLFATURADO) "
            "VALUES (24, 10, 999, 7, CAST('5' AS MONEY), '2024-01-01 00:00:00.000', "
            "'2024-12-31 23:59:59.000', 0),"
            "(40, 13, 1, 1, CAST('500' AS MONEY), '2024-01-01 00:00:00.000', "
            "'2024-12-31 23:59:59.000', 0),"
            "(41, 13, 999, 7, CAST('5' AS MONEY), '2024-01-01 00:00:00.000', "
            "'2024-12-31 23:59:59.000', 0);"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, VLFRANQUIA, CDFONTEPAGADORA, VLSEQNF, "
            "DTVIGENCIA, DTTERMINO, FLFATURADO, CDITEMCONTRATOPACOTEADESAO, CDOPINCL) VALUES "
            "(40, 500, 1, CAST('3.00' AS MONEY), CAST('10' AS MONEY), 1, 1, "
            "'2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 1, 7),"
            "(40, 100, 1, CAST('1.00' AS MONEY), NULL, 1, 2, '2024-02-01 00:00:00.000', "
            "'2024-12-31 23:59:59.000', 0, NULL, 7);"
            "INSERT INTO FATITEMCONTRATOPERCENTUAL (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "DTVIGENCIA, DTTERMINO, FLFATURADO, CDITEMCONTRATOPERCENTUALADESAO, CDOPINCL) VALUES "
            "(24, 100, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, NULL, 7),"
            "(24, 12, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 1, NULL, 7),"
            "(41, 100, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 0, 1, 7),"
            "(41, 12, '2024-02-01 00:00:00.000', '2024-06-30 23:59:59.000', 0, NULL, 7);"
            "INSERT INTO FATITEMCONTRATOOBSERVACOES (CDCONTRATO, DSOBS, DTVIGENCIA, DTTERMINO, "
            "DTINCL, CDOPINCL) VALUES "
            "(10, 'reajuste combinado', '2024-02-01 00:00:00.000', '2024-03-01 00:00:00.000', "
            "'2024-02-01 09:00:00.000', 7),"
            "(10, 'visita de abril', '2024-04-01 00:00:00.000', '2024-04-30 23:59:59.000', "
            "'2024-02-02 09:00:00.000', 7),"
            "(10, 'frota nova', '2024-03-10 00:00:00.000', '2024-03-20 23:59:59.000', "
            "'2024-02-03 09:00:00.000', 7);"
            "INSERT INTO FATCONTRATOANEXO (CDCONTRATO, DTVIGENCIA, DTTERMINO, DSDESCRICAO, "
            "CAMINHOARQUIVO) VALUES "
            "(10, '2024-01-01 00:00:00.000', '2024-12-31 23:59:59.000', 'contrato assinado', "
            "'/nao/existe/contrato.pdf'),"
            "(10, '2024-02-01 00:00:00.000', '2024-12-31 23:59:59.000', 'tabela de preços', "
            "'/nao/existe/tabela.xlsx')"));
        // Drops the four codes the inherited constructor put in the list, so rights a test did not
        // ask for cannot hide a refusal.
        ListaDireitosAcesso().clear();
    }

    // Replaces the whole list, it does not add to it: after a call with two codes the operator
    // holds exactly those two. It changes the shared list in memory, not the database, and the
    // inherited destructor empties it.
    static void direitos(const QStringList& codigos) { ListaDireitosAcesso() = codigos; }
};

}  // namespace listas_teste
