/*
 * Seeds a fresh database with one customer, its contracts and their items, then opens the real
 * contracts window on it for a test to drive. The constructor writes the rows, grants the operator
 * rights through a group, and names that operator in the global parameters; only after that can
 * abre build a window that reads them. The helpers below the struct take the open window and read
 * or move the list of its items tab. Parameters and the rights list are shared by the whole
 * process, so the destructor empties them for the next test.
 */
#pragma once
// The contracts window on its items tab, offscreen on the embedded engine with scripted boxes
// and dialogs, a manual clock at 10/03/2025 10:00 and rights read from the database.
//
// Customer 101 (CNPJ 22333444000181) holds contracts 29 (own, items of managed vehicles: 4 and
// 31 with the daily charge 461), 30 (type 3, since 10/12/2024, flow "FLX30"), 31 (included
// today, flow "FLX31"), 32 (another day, no flow) and 33 (type 3, no items). Carrier 60 holds
// the membership contract 50 on contract 30. Items of 30: 301 service 100 running (mandatory),
// 302 service 200 ended yesterday, 303 a package without services, 304 an invoiced percentage
// item without links, 305 service 500 worth 1.234,56 paid by 99888777000166, 306 of February
// only. Items of 50: 501 copies 305, 502 is the carrier's own. Mandatory services: 100, 200
// and 1040. The item counter stands at 700.

#include <QDateTime>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

#include "contracts/AbaServicosContrato.h"
#include "contracts/UCadContratoNew.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedFiles.h"

namespace itens_teste {

using namespace kdv;

// Has to agree with the OP row, which spells the same 7 inside the SQL text. Changing only one of
// them would leave CODUSR naming an operator without a row and so without a group.
constexpr int kOperador = 7;

// Default for the fixture's constructor. A test about a missing right passes a shorter list
// instead, and an empty list writes no APLGRUPO row at all.
inline QStringList todosOsDireitos() {
    return {QStringLiteral("090008006"), QStringLiteral("090008007"), QStringLiteral("090008016"),
            QStringLiteral("090008040")};
}

// Declare it before the window in a test: locals die in reverse order, so the window then goes
// first, while the database, the scripted answers and the clock are still there.
struct Fixture {
    // First member, so it is built before the others and destroyed after them.
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    test::ScriptedModalRunner modais;
    test::ScriptedFileOpener abridor;
    // The seeded dates are fixed text and only make sense against this moment. Item 302 ends on
    // 09/03/2025 at 23:59:59, ten hours and one second before it, and contract 31 was included two
    // hours before it. Moving the clock changes which rows count as running, ended or included
    // today.
    base::ManualClock relogio{QDateTime(QDate(2025, 3, 10), QTime(10, 0))};

    explicit Fixture(const QStringList& direitos = todosOsDireitos()) {
        base.addBeside(db::DatabaseKind::Domains, QStringLiteral("Tarvello.db"));
        // Rows come before the rows that name them: services and units before items, contract 30
        // before membership contract 50, item 305 before its copy 501. Keep that order when adding
        // rows. The counter's 700 lies above the highest seeded item key, 502, so keys counted
        // upwards from it cannot meet a seeded one.
        base.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES "
            "(101, '22333444000181', 'ALIMENTOS BOA MESA S.A.'), "
            "(60, '60111222000160', 'TRANSVIA CARGAS LTDA'), "
            "(102, '99888777000166', 'DISTRIBUIDORA PAGADORA');"
            "INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (60, 1), (102, 1);"
            "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEOP) VALUES (7, 5, 'ANA OPERADORA');"
            "INSERT INTO FATFONTEPAGADORA (CDFONTEPAGADORA, DSFONTEPAGADORA) VALUES "
            "(1, 'Cliente');"
            "INSERT INTO FATPRODUTOFATURAMENTO (CDPRODUTOFATURAMENTO, DSPRODUTOFATURAMENTO, "
            "FLPACOTE) VALUES (100, 'MONITORAMENTO', 0), (200, 'RASTREAMENTO', 0), "
            "(1040, 'TAXA DE ADESÃO', 0), (1, 'PACOTE BÁSICO', 1), (300, 'PERCENTUAL', 0), "
            "(500, 'ESCOLTA', 0), (4, 'VEÍCULO GERENCIADO', 0), (31, 'GERENCIADO ZUP', 0), "
            "(461, 'DIÁRIA', 0);"
            "INSERT INTO FATUNIDADEFATURAMENTO (CDUNIDADEFATURAMENTO, DSUNIDADEFATURAMENTO, "
            "FLPERMITEITEMPERCENTUAL) VALUES (1, 'mensal', 0), (7, 'percentual', 1);"
            "INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdItemContrato', 700);"
            "INSERT INTO FATSERVICOSOBRIGATORIOS (CDPRODUTOFATURAMENTO, "
            "CDUNIDADEPRODUTOFATURAMENTO, QTPRODUTO, VLPRODUTO, DSCORLINHA) VALUES "
            "(100, 1, 0, CAST('10.00' AS MONEY), '$0080FF'), "
            "(200, 1, 5, CAST('20.50' AS MONEY), NULL), "
            "(1040, 1, 0, CAST('30.00' AS MONEY), NULL);"
            "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
            "DTINICONTRATO, DTFIMCONTRATO, DSFLUXO, DTINCL, CDCONTRATOADESAO, "
            "CDEMPRESAFATURAMENTO) VALUES "
            "(29, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', NULL, "
            "'2024-12-10 09:00:00.000', NULL, 1), "
            "(30, 101, 1, 3, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 'FLX30', "
            "'2024-12-10 09:00:00.000', NULL, 1), "
            "(31, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 'FLX31', "
            "'2025-03-10 08:00:00.000', NULL, 1), "
            "(32, 101, 1, 1, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', NULL, "
            "'2025-02-01 08:00:00.000', NULL, 1), "
            "(33, 101, 1, 3, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', NULL, "
            "'2025-02-01 08:00:00.000', NULL, 1), "
            "(50, 60, 1, 3, '2025-01-01 00:00:00.000', '2025-12-31 23:59:59.000', 'FLX30', "
            "'2025-01-05 08:00:00.000', 30, 1);"
            "INSERT INTO FATITEMCONTRATO (CDITEMCONTRATO, CDCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, DTVIGENCIA, DTTERMINO, FLFATURADO, "
            "FLITEMOBRIGATORIO, NRCGCCPFPAGADOR, CDITEMCONTRATOADESAO, VLSEQNF, CDFONTEPAGADORA, "
            "FLPRORATA, FLITEMADICIONAL, QTPRODUTOFATURAMENTO, DSFLUXO) VALUES "
            "(291, 29, 4, 1, CAST('1.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, NULL, 1, 1, 0, 0, NULL, NULL), "
            "(292, 29, 31, 1, CAST('1.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, NULL, 2, 1, 0, 0, NULL, NULL), "
            "(293, 29, 461, 1, CAST('1.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, NULL, 3, 1, 0, 0, NULL, NULL), "
            "(301, 30, 100, 1, CAST('150.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 1, NULL, NULL, 1, 1, 0, 0, NULL, 'FLX30'), "
            "(302, 30, 200, 1, CAST('20.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-03-09 23:59:59.000', 0, 1, NULL, NULL, 2, 1, 0, 0, NULL, NULL), "
            "(303, 30, 1, 1, CAST('0' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, NULL, 3, 1, 0, 0, NULL, NULL), "
            "(304, 30, 300, 7, CAST('5.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 1, 0, NULL, NULL, 4, 1, 0, 0, NULL, NULL), "
            "(305, 30, 500, 1, CAST('1234.56' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, '99888777000166', NULL, 5, 1, 1, 0, 3, NULL), "
            "(306, 30, 500, 1, CAST('7.00' AS MONEY), '2025-02-01 00:00:00.000', "
            "'2025-02-28 23:59:59.000', 0, 0, NULL, NULL, 6, 1, 0, 0, NULL, NULL), "
            "(501, 50, 500, 1, CAST('1234.56' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, 305, 1, 1, 0, 0, NULL, 'FLX30'), "
            "(502, 50, 100, 1, CAST('9.00' AS MONEY), '2025-01-01 00:00:00.000', "
            "'2025-12-31 23:59:59.000', 0, 0, NULL, NULL, 2, 1, 0, 0, NULL, NULL)"));
        // The rights reach the operator in two steps: OP puts operator 7 in group 5, and each row
        // written here gives group 5 one code. A different group number in either place would
        // leave the operator without rights.
        for (const QString& d : direitos)
            base.exec(QStringLiteral("INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES (5, :c)"),
                      {{QStringLiteral("c"), d}});
        // Stored as text, "7". It must be in place before a window is opened, which the
        // constructor guarantees for windows made by abre.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        // A Qt setting for the whole process; the destructor leaves it as it is, so it outlasts
        // the fixture.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvid"));
    }
    // The body runs before the members are destroyed, so the database still exists while the
    // shared state is emptied. Without this, the operator and rights of one test would carry over
    // into the next.
    ~Fixture() {
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // Opens the window on a customer and, when contrato is above zero, makes that contract the
    // current record. With the default 0 the cursor stays where Inicializa left it. The caller
    // owns the window through the returned pointer.
    std::unique_ptr<TfrmCadContratoNew> abre(int cliente, int contrato = 0) {
        std::unique_ptr<TfrmCadContratoNew> w(forms::Forms::create<TfrmCadContratoNew>(nullptr));
        // The customer is set first, then Inicializa runs, and only then is the contract searched
        // for, since locate looks among the rows QueryPri holds by that time.
        w->CdCliente = cliente;
        w->Inicializa();
        // A contract that is not found ends the whole test program through qFatal, so a wrong key
        // cannot let a test go on against some other contract. For example, abre(101, 50) asks for
        // a contract that belongs to customer 60.
        if (contrato > 0 && !w->QueryPri->locate({QStringLiteral("CDCONTRATO")}, {contrato}))
            qFatal("contract not listed");
        return w;
    }
    QVariant valor(const QString& sql, const db::Params& p = {}) const {
        return base.value(sql, p);
    }
};

// Dereferences the window's pointer without a null test, so the window must already have its tab.
// The reference is good only while that tab exists.
inline contracts::AbaServicosContrato& aba(TfrmCadContratoNew& w) {
    return *w.abaServicos;
}

// The item keys the list shows, in order.
inline QList<int> itens(TfrmCadContratoNew& w) {
    QList<int> r;
    // This is the tab's own dataset, not a new query, so the result reflects what the window has
    // loaded at the time of the call.
    data::DataSet* q = w.abaServicos->qryServicosContratados;
    // A closed dataset gives an empty list, the same result as an open one without rows. A test
    // that must tell the two apart has to check isActive itself.
    if (!q->isActive())
        return r;
    // The column position is the same for all rows, so it is looked up once, after the dataset is
    // known to be open.
    const int campo = q->fieldByName(QStringLiteral("CDITEMCONTRATO")).index();
    // Goes by row number through valueAt instead of stepping from record to record, and keeps the
    // dataset's order, so a test can compare both the keys and their sequence.
    for (int i = 0; i < q->rowCount(); ++i)
        r << q->valueAt(i, campo).toInt();
    return r;
}

// Makes the item the current record of the tab's list, for actions that work on the selected row.
// The item must be in the list as loaded; a contract's item that the list leaves out ends the
// program just like an unknown key.
inline void vaiParaItem(TfrmCadContratoNew& w, int item) {
    if (!w.abaServicos->qryServicosContratados->locate({QStringLiteral("CDITEMCONTRATO")}, {item}))
        qFatal("item not listed");
}

}  // namespace itens_teste
