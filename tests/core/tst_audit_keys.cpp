/*
 * Exercises key generation and the records it leaves when it fails, with an AuditDatabase built
 * anew for each test or data row. lib::BuscaID is called in two forms, with the table and field
 * names alone or with a third argument, null here, and some tests replace the BuscaID procedure
 * behind it with scripted answers. The tests then compare the returned key, the recorded pauses,
 * the blocks in BuscaID.log and the rows in LogIntegracao. The last two tests call the integration
 * log and the executable lookup directly, to see which company code comes out.
 */
#include <QtTest>

#include "core/lib/UBuscaID.h"
#include "core/lib/ULogIntegracao.h"
#include "platform/db/Connection.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedProcedure.h"

using namespace kdv;
using kdv::test::AuditDatabase;

namespace {

// A stand-in for the server's key procedure that answers from a script: a number, or "erro".
// The registered procedure comes back when the returned object goes.
test::ScriptedProcedure scriptaBuscaID(const QStringList& respostas, int* chamadas) {
    return test::ScriptedProcedure(
        QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
        [respostas, chamadas](db::ProcedureContext&, QList<db::ProcParam>&) {
            // The call count is the index into the script, and past its end the last answer
            // repeats: {"erro", "9"} fails once and then gives 9 from there on, while {"-1"} gives
            // -1 on every try. The list must not be empty, since last() is evaluated on each call,
            // and the counter must outlive the returned object because the lambda holds its
            // address.
            const QString r = respostas.value((*chamadas)++, respostas.last());
            if (r == QLatin1String("erro"))
                throw db::EngineError(QStringLiteral("Timeout expired"));
            // The key travels as a single result set with one row and one integer column, NovoCod.
            db::ResultSet rs;
            rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
            rs.rows.append(QVariantList{r.toInt()});
            db::ProcResult p;
            p.resultSets.append(rs);
            return p;
        });
}

}  // namespace

// pausas_ holds the waits requested during the current run. QtTest calls init() before each test
// function and each data row, so no run sees the pauses of another.
class TestAuditKeys : public QObject {
    Q_OBJECT
    QList<int> pausas_;

private slots:
    void init() {
        pausas_.clear();
        // Recording the wait instead of sleeping spares the failing cases five real waits of 3000
        // ms and gives the tests exact values to compare.
        lib::setPausaBuscaID([this](int ms) { pausas_.append(ms); });
    }

    void consecutiveKeysFromBothForms() {
        AuditDatabase base;
        const int primeira =
            lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdMsgAutoTrac"));
        QCOMPARE(primeira, 1);
        QCOMPARE(lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdMsgAutoTrac")), 2);
        // The form with the null argument continues at 3, so both forms draw on the same counter.
        // CDPFJ below has a counter of its own and starts at 1.
        QCOMPARE(lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdMsgAutoTrac"), nullptr),
                 3);
        QCOMPARE(lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ")), 1);
        QVERIFY(pausas_.isEmpty());
        QVERIFY(!QFile::exists(base.installation().path(QStringLiteral("BuscaID.log"))));
    }

    // Called with parameters missing, the procedures answer the server's error and write nothing.
    void proceduresRefuseMissingParameters() {
        AuditDatabase base;
        try {
            base.exec(QStringLiteral("EXEC INTEGRASPINSERELOGINTEGRACAO :PCDEMPRASTREA"),
                      {{QStringLiteral("PCDEMPRASTREA"), 40}});
            // Reached only when the call threw nothing; QFAIL then records the failure and
            // returns.
            QFAIL("ran");
        } catch (const db::EngineError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Procedure or function 'INTEGRASPINSERELOGINTEGRACAO' expects "
                                    "parameter '@PDSROTINA', which was not supplied."));
            QCOMPARE(e.nativeCode(), 201);
        }
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM LogIntegracao")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(db::EngineError, base.exec(QStringLiteral("EXEC BuscaID")));
        // the increment has a default
        QCOMPARE(base.rows(QStringLiteral("EXEC BuscaID 'cdTeste'")).value(0).value(0).toInt(), 1);
        // The second call gives 2, so the default increment is 1.
        QCOMPARE(base.rows(QStringLiteral("EXEC BuscaID 'cdTeste'")).value(0).value(0).toInt(), 2);
    }

    void retriesAndRecords_data() {
        QTest::addColumn<bool>("ado");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("pausas");
        QTest::addColumn<int>("erros");
        // A 0 is tried again at once, while a -1 or an exception costs a pause, and only an
        // exception leaves records. Here the fifth try returns 57 without any wait.
        QTest::newRow("zero four times, then 57: no pause")
            << false << QStringList{"0", "0", "0", "0", "57"} << 57 << 0 << 0;
        QTest::newRow("-1 every time: five pauses, the last included")
            << false << QStringList{"-1"} << -1 << 5 << 0;
        // Five tries are the limit: five errors recorded, a pause after each one, and -2 as the
        // result. Five answers of -1, in the row above, return -1 instead.
        QTest::newRow("every try fails") << false << QStringList{"erro"} << -2 << 5 << 5;
        QTest::newRow("one failure, then a key")
            << false << QStringList{"erro", "9"} << 9 << 1 << 1;
        QTest::newRow("ADO form, every try fails") << true << QStringList{"erro"} << -2 << 5 << 5;
    }
    void retriesAndRecords() {
        QFETCH(bool, ado);
        QFETCH(QStringList, respostas);
        QFETCH(int, resultado);
        QFETCH(int, pausas);
        QFETCH(int, erros);
        AuditDatabase base;
        // Ties this executable to company 40, the code each error row below must carry.
        base.exec(QStringLiteral("INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40)"));
        int chamadas = 0;
        const auto procedimento = scriptaBuscaID(respostas, &chamadas);
        const QString tabela = QStringLiteral("Contador");
        const QString campo = QStringLiteral("cdMsgAutoTrac");
        QCOMPARE(ado ? lib::BuscaID(tabela, campo, nullptr) : lib::BuscaID(tabela, campo),
                 resultado);
        // QList<int>(5, 3000) is five entries of 3000, so this checks the number and the length of
        // the waits together; with pausas at 0 it expects an empty list.
        QCOMPARE(pausas_, QList<int>(pausas, 3000));
        QStringList assuntos;
        // One block for each failed try, numbered from 1 in the order of the tries; the trailing
        // space belongs to the subject.
        for (int i = 1; i <= erros; ++i)
            assuntos << QStringLiteral("Erro no BuscaID (Tentativa %1) ").arg(i);
        QCOMPARE(base.blockSubjects(QStringLiteral("BuscaID.log")), assuntos);
        const auto linhas = base.rows(QStringLiteral(
            "SELECT cdEmpRastrea, dsRotina, dsAcao, dsExcecao FROM LogIntegracao ORDER BY cdLog"));
        QCOMPARE(linhas.size(), erros);
        for (const QVariantList& l : linhas) {
            QCOMPARE(l[0].toInt(), 40);
            // The number at the end of the routine tells where the row came from: 1 for a try in
            // the ADO form, 3 for a try in the key form. The general record of the key form,
            // checked further down, ends in 4.
            QCOMPARE(l[1].toString(), ado ? QStringLiteral("vrFuncDBV5.BuscaID - 1")
                                          : QStringLiteral("vrFuncDBV5.BuscaID - 3"));
            QCOMPARE(l[2].toString(),
                     QStringLiteral("Entrar em contao com o desenvolvimento informando o cdLog."));
            QCOMPARE(l[3].toString(),
                     QStringLiteral("Erro ocorrido ao efetuar open na query e passar o NovoCod "
                                    "para o Result. Exceção: Timeout expired. Parametros: "
                                    "pstrNomeTab => Contador pstrNomeCampo => cdMsgAutoTrac"));
        }
    }

    // The order of a failed try's two records shows when the integration row cannot be written:
    // that error leaves the try, and the general record's row fails again and reaches the caller.
    // The key form writes its file block first, so both blocks are there; the ADO form writes
    // the row first, so no block is.
    void failingIntegrationRowShowsTheRecordOrder_data() {
        QTest::addColumn<bool>("ado");
        QTest::addColumn<QStringList>("blocos");
        QTest::newRow("key form: block, then row")
            << false << QStringList{"Erro no BuscaID (Tentativa 1) ", "Erro no BuscaID : "};
        QTest::newRow("ADO form: row, then block") << true << QStringList{};
    }
    void failingIntegrationRowShowsTheRecordOrder() {
        QFETCH(bool, ado);
        QFETCH(QStringList, blocos);
        AuditDatabase base;
        // With the table gone, inserting an integration row fails both inside a try and in the
        // general record.
        base.exec(QStringLiteral("DROP TABLE LogIntegracao"));
        int chamadas = 0;
        const auto procedimento = scriptaBuscaID({QStringLiteral("erro")}, &chamadas);
        const QString tabela = QStringLiteral("Contador");
        const QString campo = QStringLiteral("cdMsgAutoTrac");
        bool chegou = false;
        try {
            // The key is dropped, because what counts is whether an exception gets out; catching
            // std::exception accepts whichever derived type arrives.
            ado ? lib::BuscaID(tabela, campo, nullptr) : lib::BuscaID(tabela, campo);
        } catch (const std::exception&) {
            chegou = true;
        }
        QVERIFY(chegou);
        // One call and, below, no pause: the error raised while recording the first failure ends
        // the retries before the wait that would have followed.
        QCOMPARE(chamadas, 1);
        QCOMPARE(base.blockSubjects(QStringLiteral("BuscaID.log")), blocos);
        QVERIFY(pausas_.isEmpty());
    }

    void connectionFailureBeforeTheFirstTry() {
        AuditDatabase base;
        base.exec(QStringLiteral("INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40)"));
        // Points the key connection at a database under sem/pasta, a folder this test does not
        // create, so the failure comes before the procedure is reached. The log row expected below
        // must still be written while this connection cannot open.
        db::Connection::named(QStringLiteral("unidacConnection"))
            .setConnectionString(QStringLiteral("Provider=KDV.Embedded;Data Source=") +
                                 base.installation().path(QStringLiteral("sem/pasta")) +
                                 QStringLiteral(";Initial Catalog=x.db"));
        // A failure outside the tries is not retried: the result is -2 at once, with a single
        // block whose subject has no try number, and no pause.
        QCOMPARE(lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ")), -2);
        const auto blocos = base.blocks(QStringLiteral("BuscaID.log"));
        QCOMPARE(blocos.size(), 1);
        QCOMPARE(blocos[0].first, QStringLiteral("Erro no BuscaID : "));
        // The error text is taken from the file block and then built into the expected row, so
        // file and table must hold the same message without the test fixing its wording. The size
        // check above returns on a mismatch, so blocos[0] exists here.
        const QString mensagem = blocos[0].second;
        QVERIFY(!mensagem.isEmpty());
        // The whole row: this executable's company, no rule nor process, the general routine.
        QCOMPARE(base.rowTexts(QStringLiteral("SELECT cdEmpRastrea, dsRotina, dsRegra, dsAcao, "
                                              "dsProcesso, dsExcecao FROM LogIntegracao")),
                 QStringList{QStringLiteral("40|vrFuncDBV5.BuscaID - 4||Entrar em contao com o "
                                            "desenvolvimento informando o cdLog.|~|Erro geral "
                                            "ocorrido na segunda rotina BuscaID. Exceção: ") +
                             mensagem +
                             QStringLiteral(". Parametros: pstrNomeTab => CONTADOR "
                                            "pstrNomeCampo => CDPFJ")});
        QVERIFY(pausas_.isEmpty());
    }

    // The ADO form draws on the general connection: the key generator's connection failing
    // does not touch it.
    void adoFormWithoutTheKeyConnection() {
        AuditDatabase base;
        db::Connection::named(QStringLiteral("unidacConnection"))
            .setConnectionString(QStringLiteral("Provider=KDV.Embedded;Data Source=") +
                                 base.installation().path(QStringLiteral("sem/pasta")) +
                                 QStringLiteral(";Initial Catalog=x.db"));
        // With the same broken connection the key form returns -2 in the test above; this form
        // returns 1, the first key of CDAPOIO, and writes no log file.
        QCOMPARE(lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDAPOIO"), nullptr), 1);
        QVERIFY(!QFile::exists(base.installation().path(QStringLiteral("BuscaID.log"))));
    }

    // Which company a row names: the code given, or this executable's when the code is 0 (the
    // second form only when the process is blank).
    void integrationRowCompany_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("comProcesso");
        QTest::addColumn<QString>("processo");
        QTest::addColumn<bool>("executavelConhecido");
        QTest::addColumn<int>("gravado");
        QTest::newRow("0: looked up") << 0 << false << QString() << true << 40;
        QTest::newRow("0, executable unknown") << 0 << false << QString() << false << 0;
        QTest::newRow("given code") << 123 << false << QString() << true << 123;
        // A named process suppresses the lookup, so 0 is stored even though the executable is
        // registered with company 40.
        QTest::newRow("process named: no lookup") << 0 << true << "Carga" << true << 0;
        QTest::newRow("blank process: lookup") << 0 << true << "   " << true << 40;
        QTest::newRow("given code with process") << 5 << true << "" << true << 5;
        // Only a code of exactly 0 starts the lookup; a negative one is stored unchanged.
        QTest::newRow("-1 as given") << -1 << false << QString() << true << -1;
        QTest::newRow("-1 with a blank process, as given") << -1 << true << "" << true << -1;
    }
    void integrationRowCompany() {
        QFETCH(int, codigo);
        QFETCH(bool, comProcesso);
        QFETCH(QString, processo);
        QFETCH(bool, executavelConhecido);
        QFETCH(int, gravado);
        AuditDatabase base;
        if (executavelConhecido)
            base.exec(QStringLiteral("INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40)"));
        const QString acao = lib::kAcaoDesenvolvimento;
        // The constant is compared with its literal text first, because the row check below uses
        // the constant on both sides and would not notice a change of wording.
        QCOMPARE(acao,
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o cdLog."));
        if (comProcesso)
            lib::InsereLogIntegracao(codigo, QStringLiteral("Rotina"), QStringLiteral("Regra"),
                                     QStringLiteral("Erro ação"), acao, processo);
        else
            lib::InsereLogIntegracao(codigo, QStringLiteral("Rotina"), QStringLiteral("Regra"),
                                     QStringLiteral("Erro ação"), acao);
        const auto linhas = base.rows(
            QStringLiteral("SELECT cdEmpRastrea, dsRotina, dsExcecao, dsAcao, dsProcesso, "
                           "dsRegra FROM LogIntegracao"));
        QCOMPARE(linhas.size(), 1);
        const QVariantList linha = linhas.value(0);
        QCOMPARE(linha.value(0).toInt(), gravado);
        QCOMPARE(linha.value(1).toString(), QStringLiteral("Rotina"));
        QCOMPARE(linha.value(2).toString(), QStringLiteral("Erro ação"));  // case kept
        QCOMPARE(linha.value(3).toString(), acao);
        // A blank process is stored as given: three spaces start the lookup but are not trimmed.
        // When no process was passed, the column reads as empty text.
        QCOMPARE(linha.value(4).toString(), comProcesso ? processo : QString());
        QCOMPARE(linha.value(5).toString(), QStringLiteral("Regra"));
    }

    // The company of an executable by its name; a blank name stands for this executable.
    void companyOfAnExecutable_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("codigo");
        QTest::newRow("empty: this executable") << "" << 40;
        QTest::newRow("blanks: this executable") << "   " << 40;
        QTest::newRow("named") << "Gateway.exe" << 55;
        // An unregistered name gives 0, the same code a row receives when this executable is not
        // registered.
        QTest::newRow("unknown") << "Outro.exe" << 0;
    }
    void companyOfAnExecutable() {
        QFETCH(QString, nome);
        AuditDatabase base;
        base.exec(QStringLiteral(
            "INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40), ('Gateway.exe', 55)"));
        // QTEST fetches the expected value from the codigo column by itself, so only nome needs a
        // QFETCH.
        QTEST(lib::RecuperaCodigoEmpresaRastreamento(nome), "codigo");
    }
};

// Runs the tests on a QCoreApplication, without a GUI. The moc output is included after it because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAuditKeys)
#include "tst_audit_keys.moc"
