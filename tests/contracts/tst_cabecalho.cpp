// The contract header editor, offscreen on the embedded engine with scripted boxes and the
// server's time on a manual clock.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/UCadContratoNewContrato.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/ExitCheck.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;

namespace {

// Takes the day first, as dates are written in Portuguese: `dt(1, 3, 2024)` is 1 March 2024. The
// time defaults to midnight.
QDateTime dt(int d, int m, int y, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// The present moment of the tests. It is later than the stored change time below, so comparing
// `DTALTER` with the two tells whether a save wrote the row.
const QDateTime kAgora = dt(1, 3, 2024, 10, 0);
const QDateTime kAlteradoEm = dt(10, 1, 2024, 9, 30);
constexpr int kOperador = 7;

// Customer 101 (a manual customer: not exported to the ERP), the lookups, operator 7, the
// contract counter at 500 and contract 10 of customer 101, last changed 10/01/2024 09:30.
struct Fixture {
    // The database is declared first and so destroyed last. The clock starts at `kAgora` and no
    // test moves it, so stamps can be compared exactly.
    test::FreshDatabase base;
    test::ScriptedMessages caixas;
    base::ManualClock relogio{kAgora};

    // The seed is chosen so that changes show: contract 10 was last changed by operator 1 while
    // operator 7 is at work, company 2 is inactive, and the company names are in mixed case to
    // reveal the upper-casing in the list. With the counter at 500, the next contract must be 501.
    Fixture() {
        base.exec(
            QStringLiteral(
                "INSERT INTO CADASTROPFJ (CdPFJ, nrCGCCPF, dsNome) VALUES (101, '22333444000181', "
                "'ALIMENTOS BOA MESA S.A.');"
                "INSERT INTO CLIENTE (cdCli, flsituacao, FLNAOEXPORTARERP) VALUES (101, 1, 1);"
                "INSERT INTO OP (CDOP, DSNOMEOP) VALUES (7, 'ANA OPERADORA');"
                "INSERT INTO FATEMPRESAFATURAMENTO (CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO, "
                "FLATIVO) VALUES (1, 'Kdv Gerenciamento', 1), (2, 'Kdv Antiga', 0);"
                "INSERT INTO FATINDICECORRECAO (CDINDICECORRECAO, DSINDICECORRECAO) VALUES (1, "
                "'igp-m');"
                "INSERT INTO FATGRUPOCLIENTE (CDFATGRUPOCLIENTE, DSDESCRICAOGRUPOCLIENTE) VALUES "
                "(1, 'INDÚSTRIA');"
                "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('CDTPCONTRATO', 1, "
                "'MONITORAMENTO'), ('CDTPCONTRATO', 3, 'PACOTE');"
                "INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdContrato', 500);"
                "INSERT INTO FATCONTRATO (CDCONTRATO, CDCLI, FLSITUACAO, CDTPCONTRATO, "
                "DTINICONTRATO, "
                "DTFIMCONTRATO, CDEMPRESAFATURAMENTO, CDFATGRUPOCLIENTE, CDINDICECORRECAO, "
                "DTPROXREAJUSTE, FLPARTICULARIDADESREAJUSTE, DSOBSCONTRATO, FLNAOEXPORTARERP, "
                "FLEXPORTAREXCEL, FLFATURADO, FLCONTRATOFISICOVALIDO, DSFLUXO, DTINCL, CDOPINCL, "
                "DTALTER, CDOPALTER) VALUES (10, 101, 1, 1, '2022-01-01 00:00:00.000', "
                "'2026-12-31 23:59:59.000', 1, 1, 1, '2025-01-01 00:00:00.000', 0, 'original', 0, "
                "0, "
                "0, 1, 'FX-10', '2021-12-20 08:00:00.000', 1, :alterado, 1)"),
            {{QStringLiteral("alterado"), kAlteradoEm}});
        // The operator and the right are set up before any editor is created. Without this right
        // the save button is disabled, and clicking it would do nothing.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(kOperador));
        ListaDireitosAcesso() = {QStringLiteral("090008005")};
    }
    // The parameters and the list of rights are reached through global functions and outlive the
    // fixture, so they are emptied here to keep this operator and his right out of the next test.
    ~Fixture() {
        Parametros().clear();
        ListaDireitosAcesso().clear();
    }

    // A column name cannot be bound as a parameter, so it is placed in the SQL text, while the
    // contract's code is bound. Callers pass column names as literals.
    QVariant contrato(int cd, const char* coluna) const {
        return base.value(QStringLiteral("SELECT %1 FROM FATCONTRATO WHERE CDCONTRATO = :c")
                              .arg(QLatin1String(coluna)),
                          {{QStringLiteral("c"), cd}});
    }
    // One contract is seeded, so 1 after a save means nothing was inserted and 2 means one
    // contract was.
    int contratos() const {
        return base.value(QStringLiteral("SELECT COUNT(*) FROM FATCONTRATO")).toInt();
    }
};

// Code 0 asks for a new contract, and the dataset is then in its insert state. The customer, the
// export flag and the new sale flag must be given before `Inicializa()`, which prepares the window
// from them. The caller owns the window.
std::unique_ptr<TfrmCadContratoNewContrato> novo(bool novaVenda, int naoExportar = 0) {
    std::unique_ptr<TfrmCadContratoNewContrato> w(
        forms::Forms::create<TfrmCadContratoNewContrato>(nullptr));
    w->CdContrato = 0;
    w->CdCliente = 101;
    w->FlNaoExportarERP = naoExportar;
    w->NovaVenda = novaVenda;
    w->Inicializa();
    return w;
}

// Opens a stored contract, which only needs its code. The customer and the new sale flag are left
// as the window has them, and with contract 10 the flow box comes out locked.
std::unique_ptr<TfrmCadContratoNewContrato> existente(int cd, bool somenteLeitura = false) {
    std::unique_ptr<TfrmCadContratoNewContrato> w(
        forms::Forms::create<TfrmCadContratoNewContrato>(nullptr));
    w->CdContrato = cd;
    w->SomenteLeitura = somenteLeitura;
    w->Inicializa();
    return w;
}

// Returns a reference to the live field of the window's dataset. Setting it goes past the control,
// so a test can give a value to a field whose control is disabled.
data::Field& campo(TfrmCadContratoNewContrato& w, const char* nome) {
    return w.qryContrato->fieldByName(QString::fromLatin1(nome));
}

// Everything the checks ask for, as the operator would choose it.
void preenche(TfrmCadContratoNewContrato& w, const QDateTime& inicio, const QDateTime& fim) {
    // Only the day is passed on, so any time in the arguments is lost here. The flow is
    // deliberately left out: with a new sale the caller has to supply it, or the save is refused.
    w.edtDtInicio->setDate(inicio.date());
    w.edtDtFim->setDate(fim.date());
    campo(w, "CDEMPRESAFATURAMENTO").setValue(1);
    campo(w, "CDFATGRUPOCLIENTE").setValue(1);
    campo(w, "CDTPCONTRATO").setValue(3);
    campo(w, "CDINDICECORRECAO").setValue(1);
}

const QString kSemChave =
    QStringLiteral("Não foi possível gravar o novo contrato. Tente novamente.");

}  // namespace

class TestCabecalho : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a start, then the dates five years and one year later. 29 February has no
    // counterpart in 2029 or 2025, so both fall back to 28 February, with 10:30:15 kept.
    void futureDateByYears_data() {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<QDateTime>("reajuste");
        QTest::newRow("29 February, time kept")
            << dt(29, 2, 2024, 10, 30, 15) << dt(28, 2, 2029, 10, 30, 15)
            << dt(28, 2, 2025, 10, 30, 15);
        QTest::newRow("29 February to a leap year")
            << dt(29, 2, 2020) << dt(28, 2, 2025) << dt(28, 2, 2021);
        QTest::newRow("an ordinary day") << dt(15, 3, 2024) << dt(15, 3, 2029) << dt(15, 3, 2025);
    }
    void futureDateByYears() {
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fim);
        QFETCH(QDateTime, reajuste);
        // The first argument is the number of years: 5 gives the proposed end and 1 the proposed
        // next adjustment.
        QCOMPARE(TfrmCadContratoNewContrato::CalcularDataFuturaPorAno(5, inicio), fim);
        QCOMPARE(TfrmCadContratoNewContrato::CalcularDataFuturaPorAno(1, inicio), reajuste);
        // leaving the start date of a record being inserted proposes both, replacing them
        Fixture f;
        auto w = novo(true);
        // An end far from the proposal is planted first, so the comparison below shows that an
        // existing date is replaced and not just an empty one filled.
        campo(*w, "DTFIMCONTRATO").setValue(dt(1, 1, 2040));
        campo(*w, "DTINICONTRATO").setValue(inicio);
        // Runs the check attached to leaving the control without moving the focus, which would
        // depend on the window being active.
        QVERIFY(controls::ExitCheck::of(w->edtDtInicio)->run());
        QCOMPARE(campo(*w, "DTFIMCONTRATO").asDateTime(), fim);
        QCOMPARE(campo(*w, "DTPROXREAJUSTE").asDateTime(), reajuste);
    }

    // The billing companies offered: the active ones only, upper-cased, by name.
    void companiesOffered() {
        Fixture f;
        // Company 3 has a higher code than company 1 but comes first by name, so sorting by code
        // would fail. Company 4 has a null status and must be left out just like the inactive
        // company 2.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATEMPRESAFATURAMENTO (CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO, "
            "FLATIVO) VALUES (3, 'Abc Sul', 1), (4, 'Aaa Sem Situação', NULL)"));
        auto w = novo(false);
        QStringList nomes;
        for (int i = 0; i < w->cmbEmpresa->count(); ++i)
            nomes << w->cmbEmpresa->itemText(i);
        QCOMPARE(nomes, (QStringList{"ABC SUL", "KDV GERENCIAMENTO"}));
    }

    // A contract at rest keeps its dates when the start date is left.
    void startDateLeftAtRest() {
        // The start of contract 10 is 01/01/2022, so a proposal would move its end to 01/01/2027.
        // The stored 31/12/2026 must survive.
        Fixture f;
        auto w = existente(10);
        QVERIFY(controls::ExitCheck::of(w->edtDtInicio)->run());
        QCOMPARE(campo(*w, "DTFIMCONTRATO").asDateTime(), dt(31, 12, 2026, 23, 59, 59));
        // Still browsing: leaving the control must not start an edit, or closing the window could
        // ask about changes nobody made.
        QCOMPARE(w->qryContrato->state(), data::DataSetState::Browse);
    }

    void newContractIsInserted() {
        Fixture f;
        // A new sale for a customer that is not exported to the ERP: the first argument unlocks
        // the flow, and the second must end up in the contract's own flag.
        auto w = novo(true, 1);
        // The stored digits 22333444000181 are shown with the CNPJ mask, after the customer's
        // name.
        QCOMPARE(w->lblCliente->text(),
                 QStringLiteral("ALIMENTOS BOA MESA S.A. - 22.333.444/0001-81"));
        QVERIFY(w->edtFluxo->isEnabled());
        preenche(*w, dt(1, 3, 2024), dt(10, 5, 2030));
        // The flow is typed key by key, because the upper-casing of "fx-2024-77" takes place in
        // the control and setting the field would skip it.
        w->edtFluxo->setFocus();
        QTest::keyClicks(w->edtFluxo, QStringLiteral("fx-2024-77"));
        w->mmObs->setPlainText(QStringLiteral("contrato novo"));
        w->btnSalvar->click();
        // A successful save is silent: no box is shown and the window simply closes.
        QVERIFY(f.caixas.shown().isEmpty());
        QVERIFY(w->isClosed());
        QCOMPARE(f.contratos(), 2);
        // The new code is the counter's 500 plus 1.
        QCOMPARE(f.contrato(501, "CDCLI").toInt(), 101);
        QCOMPARE(f.contrato(501, "FLSITUACAO").toInt(), 1);
        // The end was given as a day only and is stored with the last second of that day, so the
        // contract covers the whole of 10/05/2030.
        QCOMPARE(f.contrato(501, "DTFIMCONTRATO").toDateTime(), dt(10, 5, 2030, 23, 59, 59));
        QCOMPARE(f.contrato(501, "DSFLUXO").toString(), QStringLiteral("FX-2024-77"));
        QCOMPARE(f.contrato(501, "DSOBSCONTRATO").toString(), QStringLiteral("contrato novo"));
        QCOMPARE(f.contrato(501, "FLNAOEXPORTARERP").toInt(), 1);  // a "Cliente manual" customer
        QCOMPARE(f.contrato(501, "FLEXPORTADO").toInt(), 0);
        QCOMPARE(f.contrato(501, "CDOPINCL").toInt(), kOperador);
        // Both stamps equal the manual clock's time, so they come from the server's time and not
        // from the clock of the machine running the test.
        QCOMPARE(f.contrato(501, "DTINCL").toDateTime(), kAgora);
        QCOMPARE(f.contrato(501, "DTALTER").toDateTime(), kAgora);
        QCOMPARE(f.contrato(501, "CDTPCONTRATO").toInt(), 3);
        // The counter itself must have advanced to 501, or the next new contract would be given
        // the same code.
        QCOMPARE(f.base
                     .value(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                           "'cdContrato'"))
                     .toInt(),
                 501);
    }

    // `comCodigos` tells whether the lookups are filled, which isolates the date and flow checks
    // from the missing codes. An invalid `QDateTime` stands for an empty date, and `vermelhos`
    // names the controls expected to be marked.
    void checks_data() {
        QTest::addColumn<bool>("novaVenda");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<bool>("comCodigos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");
        // All the failures arrive in one box, in this order, each ended by `\r`. The flow is among
        // them because this is a new sale.
        QTest::newRow("nothing filled, a new sale")
            << true << QDateTime() << QDateTime() << false
            << QStringLiteral(
                   "-Necessário informar a data de início do contrato!\r"
                   "-Necessário informar a data de fim do contrato!\r"
                   "-Necessário informar a empresa para faturamento!\r"
                   "-Necessário informar o grupo de cliente/contrato!\r"
                   "-Necessário informar o tipo de contrato!\r"
                   "-Necessário informar o índice de reajuste do contrato!\r"
                   "-Necessário informar o fluxo \r")
            << QStringList{"edtDtInicio", "edtDtFim",  "cmbEmpresa", "cmbGrupo",
                           "cmbTipo",     "cmbIndice", "edtFluxo"};
        // 2024 is a leap year, so 29/02 is the day just before the start on 01/03. Only the end is
        // marked, not the start.
        QTest::newRow("end before start")
            << false << dt(1, 3, 2024) << dt(29, 2, 2024) << true
            << QStringLiteral(
                   "- A data de fim não pode ser menor que a data de início do contrato!\r")
            << QStringList{"edtDtFim"};
        // the dates are compared by day: an end on the start's day, earlier in it, passes
        QTest::newRow("ending on its start day, a new sale without its flow")
            << true << dt(1, 3, 2024, 10) << dt(1, 3, 2024) << true
            << QStringLiteral("-Necessário informar o fluxo \r") << QStringList{"edtFluxo"};
        QTest::newRow("a new sale without its flow")
            << true << dt(1, 3, 2024) << dt(1, 3, 2029) << true
            << QStringLiteral("-Necessário informar o fluxo \r") << QStringList{"edtFluxo"};
        // With the end missing only its absence is reported. The comparison with the start adds no
        // second message, and the empty flow is not mentioned because this is not a new sale.
        QTest::newRow("no end date")
            << false << dt(1, 3, 2024) << QDateTime() << true
            << QStringLiteral("-Necessário informar a data de fim do contrato!\r")
            << QStringList{"edtDtFim"};
    }
    void checks() {
        QFETCH(bool, novaVenda);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fim);
        QFETCH(bool, comCodigos);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        Fixture f;
        auto w = novo(novaVenda);
        // The dates are set again after `preenche()`, because the controls keep only the day. The
        // row that starts at 10:00 and ends at 00:00 of the same day needs its times, and empty
        // dates have to become null.
        if (comCodigos)
            preenche(*w, inicio, fim);
        campo(*w, "DTINICONTRATO").setValue(inicio.isValid() ? QVariant(inicio) : QVariant());
        campo(*w, "DTFIMCONTRATO").setValue(fim.isValid() ? QVariant(fim) : QVariant());
        f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.contratos(), 1);
        QVERIFY(!w->isClosed());
        // A refused save leaves the record being inserted and the window open, so the operator can
        // correct the fields and save again.
        QCOMPARE(w->qryContrato->state(), data::DataSetState::Insert);
        // Valid controls must be white, so a mark on the wrong one fails too.
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->edtDtInicio, w->edtDtFim, w->cmbEmpresa,
                                             w->cmbGrupo, w->cmbTipo, w->cmbIndice, w->edtFluxo}) {
            const bool vermelho = vermelhos.contains(c->objectName());
            if (c == w->edtFluxo && !novaVenda)
                continue;  // not checked without a new sale
            QCOMPARE(contracts::VerificacaoCampos::corDe(c),
                     vermelho ? QColor(255, 117, 117) : QColor(Qt::white));
        }
    }

    // Without a new sale the flow is locked and a new contract stores none, even one typed.
    void noNewSaleStoresNoFlow() {
        Fixture f;
        auto w = novo(false);
        QVERIFY(!w->edtFluxo->isEnabled());
        preenche(*w, dt(1, 3, 2024), dt(1, 3, 2029));
        // The box is disabled, so the value is put straight into the field. The stored row must
        // still have no flow, which shows that the save itself drops it and does not rely on the
        // locked control.
        campo(*w, "DSFLUXO").setValue(QStringLiteral("FX-DIGITADO"));
        w->btnSalvar->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QCOMPARE(f.contratos(), 2);
        QVERIFY(f.contrato(501, "DSFLUXO").toString().isEmpty());
        QCOMPARE(f.contrato(501, "FLNAOEXPORTARERP").toInt(), 0);
    }

    void unchangedSaveWritesNothing() {
        Fixture f;
        // Nothing is touched between opening and saving, so the window has no change to write.
        auto w = existente(10);
        QVERIFY(!w->edtFluxo->isEnabled());
        w->btnSalvar->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QVERIFY(w->isClosed());
        // The stamp and operator 1 are still the seeded ones. A needless update would have left
        // `kAgora` and 7 and would make other open windows see a change.
        QCOMPARE(f.contrato(10, "DTALTER").toDateTime(), kAlteradoEm);
        QCOMPARE(f.contrato(10, "CDOPALTER").toInt(), 1);
    }

    // The whole rows: a new contract with every control filled, and a change of every column
    // the update writes, each to a value other than the stored one.
    void wholeRows() {
        Fixture f;
        // The base fixture offers only code 1 for the active company, the index and the group.
        // These second entries let the update below change each of them to something else.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATEMPRESAFATURAMENTO (CDEMPRESAFATURAMENTO, DSEMPRESAFATURAMENTO, "
            "FLATIVO) VALUES (3, 'Kdv Nova', 1);"
            "INSERT INTO FATINDICECORRECAO (CDINDICECORRECAO, DSINDICECORRECAO) VALUES (2, "
            "'ipca');"
            "INSERT INTO FATGRUPOCLIENTE (CDFATGRUPOCLIENTE, DSDESCRICAOGRUPOCLIENTE) VALUES "
            "(2, 'VAREJO')"));
        auto w = novo(true, 1);
        w->edtDtInicio->setDate(QDate(2024, 3, 1));
        w->edtDtFim->setDate(QDate(2030, 5, 10));
        campo(*w, "CDEMPRESAFATURAMENTO").setValue(3);
        campo(*w, "CDFATGRUPOCLIENTE").setValue(2);
        campo(*w, "CDTPCONTRATO").setValue(3);
        campo(*w, "CDINDICECORRECAO").setValue(2);
        campo(*w, "DTPROXREAJUSTE").setValue(dt(1, 4, 2025));
        campo(*w, "FLPARTICULARIDADESREAJUSTE").setValue(1);
        campo(*w, "FLEXPORTAREXCEL").setValue(1);
        campo(*w, "FLCONTRATOFISICOVALIDO").setValue(1);
        w->edtFluxo->setFocus();
        QTest::keyClicks(w->edtFluxo, QStringLiteral("fx-9"));
        w->mmObs->setPlainText(QStringLiteral("novo"));
        w->btnSalvar->click();
        QCOMPARE(f.caixas.shown().size(), 0);
        // The rows are compared as text with columns parted by `|`, and `agora` stands where the
        // server's time was written. Whole rows also catch a value stored in the wrong column,
        // which comparing single fields could miss.
        KDV_COMPARE_ROWS(
            test::rows::FatContrato,
            test::readRows(f.base, test::rows::FatContrato, QStringLiteral("CDCONTRATO = 501")),
            QStringList{
                QStringLiteral("501|101|1|2024-03-01 00:00:00.000|2030-05-10 23:59:59.000|3|2|"
                               "2025-04-01 00:00:00.000|1|2|3|novo|1|FX-9|1|1|0|agora|7|agora|~")});

        // Contract 10 is edited in the same database, after the insert. Its flow is not touched
        // and must come back as FX-10.
        auto e = existente(10);
        e->edtDtInicio->setDate(QDate(2022, 2, 1));
        e->edtDtFim->setDate(QDate(2027, 6, 30));
        campo(*e, "CDEMPRESAFATURAMENTO").setValue(3);
        campo(*e, "CDINDICECORRECAO").setValue(2);
        campo(*e, "DTPROXREAJUSTE").setValue(dt(1, 2, 2026));
        campo(*e, "FLPARTICULARIDADESREAJUSTE").setValue(1);
        campo(*e, "CDFATGRUPOCLIENTE").setValue(2);
        campo(*e, "CDTPCONTRATO").setValue(3);
        campo(*e, "FLEXPORTAREXCEL").setValue(1);
        campo(*e, "FLCONTRATOFISICOVALIDO").setValue(0);
        campo(*e, "FLNAOEXPORTARERP").setValue(1);  // never updated by this window
        e->mmObs->setPlainText(QStringLiteral("revisado"));
        e->btnSalvar->click();
        QCOMPARE(f.caixas.shown().size(), 0);
        // The inclusion stamp keeps 2021-12-20 and operator 1, while the change stamp becomes
        // `agora` and 7. The ERP flag is still 0 although the field was set to 1 above.
        KDV_COMPARE_ROWS(
            test::rows::FatContrato,
            test::readRows(f.base, test::rows::FatContrato, QStringLiteral("CDCONTRATO = 10")),
            QStringList{
                QStringLiteral("10|101|1|2022-02-01 00:00:00.000|2027-06-30 23:59:59.000|3|2|"
                               "2026-02-01 00:00:00.000|1|2|3|revisado|1|FX-10|0|0|~|"
                               "2021-12-20 08:00:00.000|1|agora|7")});
    }

    void changedContractIsUpdated() {
        Fixture f;
        auto w = existente(10);
        w->mmObs->setPlainText(QStringLiteral("revisado"));
        w->edtDtFim->setDate(QDate(2027, 6, 30));
        campo(*w, "FLNAOEXPORTARERP").setValue(1);  // never updated by this window
        w->btnSalvar->click();
        QVERIFY(f.caixas.shown().isEmpty());
        QVERIFY(w->isClosed());
        QCOMPARE(f.contrato(10, "DSOBSCONTRATO").toString(), QStringLiteral("revisado"));
        // An edited end gets the last second of its day too, just as in a new contract.
        QCOMPARE(f.contrato(10, "DTFIMCONTRATO").toDateTime(), dt(30, 6, 2027, 23, 59, 59));
        QCOMPARE(f.contrato(10, "CDOPALTER").toInt(), kOperador);
        QCOMPARE(f.contrato(10, "DTALTER").toDateTime(), kAgora);
        // The field was set to 1 before the save, so the stored 0 shows that the update leaves
        // this column out.
        QCOMPARE(f.contrato(10, "FLNAOEXPORTARERP").toInt(), 0);
        QCOMPARE(f.contrato(10, "DSFLUXO").toString(), QStringLiteral("FX-10"));
    }

    // What an invoiced contract and a membership contract let the operator change.
    void locks_data() {
        // `travados` lists the controls that must be disabled, and any other one in the test's
        // list must be enabled, so a lock too many fails as well as one too few.
        QTest::addColumn<bool>("faturado");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QStringList>("travados");
        const QStringList comuns{"edtDtInicio", "edtDtFim", "cmbEmpresa",     "cmbIndice",
                                 "cmbGrupo",    "cmbTipo",  "ckFisicoValido", "ckExportarExcel"};
        // Being invoiced locks one control more than being opened read-only: the ERP export flag.
        QTest::newRow("invoiced") << true << false << (comuns + QStringList{"ckNaoExportarERP"});
        QTest::newRow("membership") << false << true << comuns;
        QTest::newRow("own, not invoiced") << false << false << QStringList();
    }
    void locks() {
        QFETCH(bool, faturado);
        QFETCH(bool, somenteLeitura);
        QFETCH(QStringList, travados);
        Fixture f;
        // There is no `WHERE` because the fixture holds a single contract. The update comes before
        // the window opens, since the locks are examined as soon as it is ready.
        f.base.exec(QStringLiteral("UPDATE FATCONTRATO SET FLFATURADO = :f"),
                    {{QStringLiteral("f"), faturado ? 1 : 0}});
        auto w = existente(10, somenteLeitura);
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w->edtDtInicio, w->edtDtFim, w->cmbEmpresa, w->cmbIndice, w->cmbGrupo, w->cmbTipo,
                 w->ckFisicoValido, w->ckExportarExcel, w->ckNaoExportarERP})
            QCOMPARE(c->isEnabled(), !travados.contains(c->objectName()));
        // the notes, the next adjustment and its particulars stay open
        QVERIFY(w->mmObs->isEnabled());
        // These are checked in all three cases, so neither an invoiced contract nor one opened
        // read-only may close them.
        QVERIFY(w->edtProxReajuste->isEnabled());
        QVERIFY(w->ckParticularidades->isEnabled());
    }

    void noKeyDropsTheRecord() {
        Fixture f;
        // Makes the key request answer 0, which the save must treat as no key obtained. It has to
        // be in place before the click and stays in force until the test ends.
        test::ScriptedKeys chaves(0);
        auto w = novo(false);
        preenche(*w, dt(1, 3, 2024), dt(1, 3, 2029));
        f.caixas.answer(MsgButton::Ok, kSemChave);
        w->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        QCOMPARE(f.contratos(), 1);
        // Unlike a failed check, a missing key ends the attempt: the window closes and the record
        // being inserted is dropped, which the browse state below confirms.
        QVERIFY(w->isClosed());
        QCOMPARE(w->qryContrato->state(), data::DataSetState::Browse);
    }

    void saveNeedsItsRight() {
        Fixture f;
        // The right is taken away before the window is created, because the button's state is read
        // straight after `Inicializa()`. Each window here is a temporary, gone at the end of its
        // statement.
        ListaDireitosAcesso().clear();
        QVERIFY(!novo(false)->btnSalvar->isEnabled());
        ListaDireitosAcesso() = {QStringLiteral("090008005")};
        QVERIFY(existente(10)->btnSalvar->isEnabled());
    }

    void closingQuestion() {
        Fixture f;
        const QString pergunta = QStringLiteral(
            "Existem alterações pendentes, se você fechar o formulário, as alterações serão "
            "perdidas. Deseja realmente sair?");
        auto w = novo(false);
        preenche(*w, dt(1, 3, 2024), dt(1, 3, 2029));
        // Answering No must leave everything as it was, with the window open and the record still
        // being inserted, so that the same question can be asked again.
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnFechar->click();
        QVERIFY(!w->isClosed());
        QCOMPARE(w->qryContrato->state(), data::DataSetState::Insert);
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->btnFechar->click();
        QVERIFY(w->isClosed());
        QVERIFY(f.caixas.unexpected().isEmpty());
        // Only the seeded contract remains: answering Yes discards the filled record and does not
        // save it.
        QCOMPARE(f.contratos(), 1);
        // a contract only looked at closes without a question
        auto visto = existente(10);
        visto->btnFechar->click();
        QVERIFY(visto->isClosed());
        // The two boxes are the No and the Yes above. The contract that was only looked at added
        // none.
        QCOMPARE(f.caixas.shown().size(), 2);
    }

    // Another workstation changed the contract after the window read it: nothing is written.
    void changedMeanwhileIsRefused() {
        Fixture f;
        auto w = existente(10);
        {
            // The inner block ends the second workstation before this window saves, so its change
            // is already in place. Its `DTALTER` of 09:59 differs both from the 09:30 stamp this
            // window read and from the 10:00 that a save here would write.
            test::SecondWorkstation outra(f.base);
            outra.exec(QStringLiteral("UPDATE FATCONTRATO SET DSOBSCONTRATO = 'da outra estação', "
                                      "DTALTER = :d WHERE CDCONTRATO = 10"),
                       {{QStringLiteral("d"), dt(1, 3, 2024, 9, 59)}});
        }
        w->mmObs->setPlainText(QStringLiteral("desta estação"));
        f.caixas.answer(MsgButton::Ok,
                        QStringLiteral("O registro foi alterado por outro usuário. Feche a janela "
                                       "e abra novamente para ver a alteração."));
        w->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        // Both the other station's text and its stamp must remain, so the refused save may not
        // write even part of the row.
        QCOMPARE(f.contrato(10, "DSOBSCONTRATO").toString(), QStringLiteral("da outra estação"));
        QCOMPARE(f.contrato(10, "DTALTER").toDateTime(), dt(1, 3, 2024, 9, 59));
    }

    // The opener's path: the dialog prepares itself and runs modally.
    void runsModally() {
        Fixture f;
        // Stands in for the modal loop, so `Executa()` returns with the scripted result instead of
        // waiting for an operator.
        test::ScriptedModalRunner modal;
        std::unique_ptr<TfrmCadContratoNewContrato> w(
            forms::Forms::create<TfrmCadContratoNewContrato>(nullptr));
        w->CdContrato = 10;
        // Registered before `Executa()`, which runs the callback while the dialog is up. The test
        // does not call `Inicializa()` itself, so the result is 1 only if `Executa()` had already
        // loaded contract 10 by then.
        modal.expect([](QDialog& d) {
            auto& janela = static_cast<TfrmCadContratoNewContrato&>(d);
            return janela.qryContrato->fieldByName(QStringLiteral("CDCONTRATO")).asInteger() == 10
                       ? 1
                       : 0;
        });
        QCOMPARE(w->Executa(), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Cadastro do contrato"));
        QCOMPARE(modal.ran(), QStringList{QStringLiteral("frmCadContratoNewContrato")});
    }
};

// Supplies `main()` with a Qt application, which the widgets need. The `.moc` include after it
// carries the meta-object code of the class declared in this source file.
QTEST_MAIN(TestCabecalho)
#include "tst_cabecalho.moc"
