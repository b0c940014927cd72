/*
 * Drives EnviaPosicaoAdicional with one unit at a time and checks what it leaves behind: the rows
 * queued in CMDVEIC, the message boxes, the monitoring notes and, for one company, the mail sent.
 * Each test builds its own AuditDatabase and fills it through fixture before the first request, so
 * expected keys and row counts start from the same point. The helpers turn queued rows into texts
 * joined by bars, which the data tables state as literals. Parameters are the state that tests
 * share, and init sets them again before each data row.
 */
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "tech/lib/uInterfaceTecnologias.h"
#include "tech/lib/uObjTecnologias.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/UnidadesRastreadas.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;
using kdv::test::SmtpTestServer;

namespace {

// Vehicle N carries the tracker and level below and has monitoring 100 + N (active) on trip
// 200 + N. Command 1 is offered at level 1 by Jabur, 2 by Sascar and OnixSatSPY, 2 by Controlloc
// and 3 by Rodosis, and without a level by Omnilink, AlfaTest, Ituran and IriSat; GeoControl
// offers none. External codes are drawn from 501 on.
constexpr test::UnidadeRastreada kUnidades[] = {
    {1, 54637, "54001", "ROD0001", "2"},
    {2, 17803, "17001", "JAB0001", "1"},
    {3, 17803, "17002", "JAB0002", nullptr},
    {4, 164048, "16401", "SAS0001", "2"},
    {5, 1412101, "14101", "ONX0001", "2"},
    {6, 75657, "75601", "CLL0001", " 02"},
    {7, 37206, "37201", "OMN0001", nullptr},
    {8, 148246, "14801", "GCT0001", nullptr},
    {9, 246925, "24601", "ALF0001", nullptr},
    {10, 11679, "116001", "ITU0001", nullptr},
    {11, 11679, "1160A1", "ITU0002", nullptr},
    {12, 113815, "11301", "IRI0001", " 5 "},
    {13, 38315, "38301", "ASA0001", nullptr},
    {14, 337, "33701", "CSA0001", nullptr},
    {15, 177608, "17701", "CEL0001", nullptr},
    {16, 236086, "23601", "CIE0001", nullptr},
    {17, 580314, "58001", "SIG0001", nullptr},
    {18, 211, "21101", "ATR0001", nullptr},
    {19, 257552, "25701", "SIT0001", nullptr},
    {20, 318, "5001", "TRM0001", nullptr},
    {21, 75657, "75602", "CLL0002", "A"},
    {22, 11679, "9223372036854775807", "ITU0003", nullptr},
    {23, 11679, "9223372036854775808", "ITU0004", nullptr},
};

// Gives a new database the units, command 1, its offers per company and the key counter. Call it
// once per database and before any request, because the expected rows rely on vehicle numbers from
// kUnidades and on a counter nobody has drawn from yet.
void fixture(const AuditDatabase& base) {
    test::insereUnidades(base, kUnidades);
    base.exec(
        QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo) VALUES (1, 'Posição', "
                       "0)"));
    // The level is text here, and one offer for company 17803 holds the word 'NULL' rather than an
    // SQL NULL. Vehicle 3 has no level and must still be refused, so that word may not match a
    // missing level. The binary 'apos' is in lower case on purpose of the comparison: the queued
    // row is expected to carry APOS.
    base.exec(QStringLiteral(
        "INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, dsCmdBin) VALUES "
        "(1, 54637, '3', 'RPOS'), (1, 17803, '1', '>QPOS<'), (1, 17803, 'NULL', '>QPOS<'), "
        "(1, 164048, '2', 'SPOS'), (1, 1412101, '2', 'OPOS'), (1, 75657, '2', 'CLPOS'), "
        "(1, 37206, '', '$POS'), (1, 246925, NULL, 'apos'), (1, 11679, NULL, 'IPOS'), "
        "(1, 113815, NULL, 'IRIPOS')"));
    // The counter stands at 500, so the first code drawn is 501, the value every expected row in
    // posicao_data carries whatever its company.
    base.exec(
        QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdMsgAutoTrac', 500)"));
}

// The queued rows: dsComando|dsComandoBin|cdComando|CdOp|idExterno|cdVeic|nrPlacaVeic|
// nrNivelOBC|flConfirma|cdmonit|cdviag|flsituacao.
QStringList fila(const AuditDatabase& base) {
    // Sorting by cdCmdVeic gives a stable order, so callers can compare whole lists and not just
    // sets of rows.
    return base.rowTexts(
        QStringLiteral("SELECT dsComando, dsComandoBin, cdComando, CdOp, idExterno, cdVeic, "
                       "nrPlacaVeic, nrNivelOBC, flConfirma, cdmonit, cdviag, flsituacao FROM "
                       "CMDVEIC ORDER BY cdCmdVeic"));
}

// The whole row (tests/support/WrittenRows) of a row given as fila gives it, with the unit's
// company and tracker, queued now as a command.
QString linhaInteira(const QString& linha, int empresa, const QString& rastreador) {
    // Needs all twelve fields of fila, since f[11] is read; an empty text must not come here, and
    // posicao checks for that first. The split keeps empty parts, so "POSADI GCONTROL||1" still
    // gives an empty f[1] and "1" in f[2]. The result has 21 columns in another order: for vehicle
    // 2 it begins 2|0|0|POSADI JABURSAT|>QPOS<, followed by four times "agora".
    const QStringList f = linha.split(QLatin1Char('|'));
    return QStringList{f[5],       f[3],    f[11],   f[0],    f[1],
                       "agora",    "agora", "agora", "agora", f[8],
                       f[9],       f[10],   f[4],    f[6],    QString::number(empresa),
                       rastreador, f[7],    f[2],    "3",     "~",
                       "~"}
        .join(QLatin1Char('|'));
}

// Writes to the shared parameter list, so the hosts stay set after the caller ends, until init
// blanks them before the next data row.
void configuraSmtp(const QString& padrao, const QString& reserva) {
    NameValueList& p = Parametros();
    p.setValue(QStringLiteral("SmtpServidorPadrao"), padrao);
    p.setValue(QStringLiteral("SmtpServidorReserva"), reserva);
}

}  // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. A new test therefore needs no registration, but its QFETCH names and types must
// match the columns added in the _data slot.
class TestPosicao : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every data row, not once per class, so a row can't inherit the
    // hosts or limits that an earlier one set.
    void init() {
        // The replacement callback does nothing, so a pause taken through it costs the tests no
        // time.
        lib::setPausaBuscaID([](int) {});
        NameValueList& p = Parametros();
        p.setValue(QStringLiteral("SmtpTempoConexao"), QStringLiteral("2"));
        p.setValue(QStringLiteral("SmtpTempoTotal"), QStringLiteral("3"));
        // The mail test expects a recipient made of this prefix, the unit number, an at sign and
        // the domain, and it repeats these values as literals. Change them in both places.
        p.setValue(QStringLiteral("EmailTrmPrefixo"), QStringLiteral("trm"));
        p.setValue(QStringLiteral("EmailTrmDominio"), QStringLiteral("gw-trm.com.br"));
        p.setValue(QStringLiteral("EmailTrmRemetente"), QStringLiteral("central@kdv.com.br"));
        // Both hosts start blank; only trm fills them in, with the servers it has just started.
        configuraSmtp(QString(), QString());
    }

    // Through the dispatch with monitoring 0: the unit's active monitoring and trip are found.
    void posicao_data() {
        // The last column is in the shape of fila. Its figures follow from the vehicle number:
        // vehicle 13 gives monitoring 113 and trip 213, and 501 is the first code drawn from the
        // counter.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("linha");  // empty: nothing queued
        // The fixture holds no offer of command 1 for this company, so the binary text can't have
        // come from the database.
        QTest::newRow("AutoSat: its fixed text")
            << 38315 << "38301" << true << "POSADI AUTOSAT|TXCGSM|1|0|501|13|ASA0001|~|0|113|213|0";
        // The unit's level 1 picks the offer, yet the level itself isn't written to the queued
        // row, where ~ stands in its place.
        QTest::newRow("Jabur: command 1 of its level")
            << 17803 << "17001" << true << "POSADI JABURSAT|>QPOS<|1|0|501|2|JAB0001|~|0|102|202|0";
        QTest::newRow("Sascar") << 164048 << "16401" << true
                                << "POSADI SASCAR|SPOS|1|0|501|4|SAS0001|~|0|104|204|0";
        QTest::newRow("OnixSatSPY") << 1412101 << "14101" << true
                                    << "POSADI ONIXSAT SPY|OPOS|1|0|501|5|ONX0001|~|0|105|205|0";
        // The unit holds " 02" and the offer '2'. A plain text comparison would find nothing, so
        // this row keeps the levels compared as numbers, with blanks and leading zeros ignored.
        QTest::newRow("Controlloc: level 02 is level 2")
            << 75657 << "75601" << true
            << "POSADI CONTROLLOC|CLPOS|1|0|501|6|CLL0001|~|0|106|206|0";
        QTest::newRow("Omnilink: no level")
            << 37206 << "37201" << true << "POSADI OMNILINK|$POS|1|0|501|7|OMN0001|~|0|107|207|0";
        QTest::newRow("AlfaTest") << 246925 << "24601" << true
                                  << "POSADI ALFATEST|APOS|1|0|501|9|ALF0001|~|0|109|209|0";
        // A missing offer doesn't stop this company: the request is queued with nothing between
        // the two bars. Compare the unit at level 2 further down, whose missing offer means
        // refusal.
        QTest::newRow("GeoControl without command 1: empty binary")
            << 148246 << "14801" << true << "POSADI GCONTROL||1|0|501|8|GCT0001|~|0|108|208|0";
        QTest::newRow("Ituran: a whole tracker number")
            << 11679 << "116001" << true << "POSADI ITURAN|IPOS|1|0|501|10|ITU0001|~|0|110|210|0";
        // Here the offer has no level while the unit has " 5 ". The command is found all the same,
        // and the level reaches the row trimmed, as 5.
        QTest::newRow("IriSat: the unit's level in the row")
            << 113815 << "11301" << true << "POSADI IRISAT|IRIPOS|1|0|501|12|IRI0001|5|0|112|212|0";
        // This and the next four companies have no offer in the fixture either, and each still
        // queues its own text with an empty binary.
        QTest::newRow("ControlSat: empty binary")
            << 337 << "33701" << true << "POSADI CONTROLSAT||1|0|501|14|CSA0001|~|0|114|214|0";
        QTest::newRow("Celtec") << 177608 << "17701" << true
                                << "POSADI CELTEC||1|0|501|15|CEL0001|~|0|115|215|0";
        QTest::newRow("Cielo") << 236086 << "23601" << true
                               << "POSADI CIELO||1|0|501|16|CIE0001|~|0|116|216|0";
        QTest::newRow("Sighra") << 580314 << "58001" << true
                                << "POSADI SIGHRA||1|0|501|17|SIG0001|~|0|117|217|0";
        QTest::newRow("Autotrac") << 211 << "21101" << true
                                  << "POSADI AUTOTRAC||1|0|501|18|ATR0001|~|0|118|218|0";
        // The unit is at level 2 and the only offer for its company is at level 3, so the request
        // is refused and no row is written.
        QTest::newRow("Rodosis: no command 1 at the unit's level")
            << 54637 << "54001" << false << "";
        QTest::newRow("Jabur unit of no level") << 17803 << "17002" << false << "";
        // The level "A" can't be read as a number. It must lead to a refusal, not count as level 0
        // or match the offer at level 2.
        QTest::newRow("Controlloc unit of a level that is no number")
            << 75657 << "75602" << false << "";
        QTest::newRow("Ituran tracker with a letter") << 11679 << "1160A1" << false << "";
        // 9223372036854775807 is 2^63 - 1, the last value a signed 64-bit integer holds. With the
        // next row, one higher, it fixes the exact edge: the first is queued, the second refused
        // instead of wrapping to a negative number.
        QTest::newRow("Ituran: the largest tracker number of 64 bits")
            << 11679 << "9223372036854775807" << true
            << "POSADI ITURAN|IPOS|1|0|501|22|ITU0003|~|0|122|222|0";
        QTest::newRow("Ituran: a tracker number beyond 64 bits")
            << 11679 << "9223372036854775808" << false << "";
        QTest::newRow("tracker of no vehicle") << 37206 << "99999" << false << "";
    }
    // The request is made with boxes allowed, so the check for no boxes shows that even a refusal
    // in this table is silent.
    void posicao() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(bool, resultado);
        QFETCH(QString, linha);
        AuditDatabase base;
        fixture(base);
        // Must exist before the request, because it collects the boxes shown while the request
        // runs.
        test::ScriptedMessages mensagens;
        QCOMPARE(EnviaPosicaoAdicional(empresa, rastreador, 0, 0, true), resultado);
        // Compares the complete rows rather than the twelve columns of fila, so an unexpected
        // value in a date or another column fails too. A refused request must leave the table
        // empty.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, test::readRows(base, test::rows::CmdVeic),
                         linha.isEmpty() ? QStringList()
                                         : QStringList{linhaInteira(linha, empresa, rastreador)});
        QVERIFY(mensagens.shown().isEmpty());
        QCOMPARE(base.monitoringNotes(), QStringList());
    }

    // A second request after the first: Jabur, Sascar and OnixSatSPY look at when the gateway
    // sent command 1, Omnilink at when it was queued; the others repeat freely.
    void guarda_data() {
        // The two ages are set apart from each other so that a case shows which of them the guard
        // reads. The last column gives the rows after the second request: 1 means it was refused,
        // 2 that it was queued.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<int>("comando");  // minutes since the first was queued
        QTest::addColumn<int>("envio");    // minutes since the gateway sent it
        QTest::addColumn<int>("linhas");
        QTest::newRow("Jabur sent 2 minutes ago") << 17803 << "17001" << 10 << 2 << 1;
        // Five minutes still blocks and six no longer does, so the limit itself belongs to the
        // guarded time. The queue age of 10 here would have let the request pass if it were the
        // one that counted.
        QTest::newRow("Jabur sent 5 minutes ago") << 17803 << "17001" << 10 << 5 << 1;
        QTest::newRow("Jabur sent 6 minutes ago") << 17803 << "17001" << 2 << 6 << 2;
        QTest::newRow("Omnilink queued 2 minutes ago") << 37206 << "37201" << 2 << 10 << 1;
        QTest::newRow("Omnilink queued 5 minutes ago") << 37206 << "37201" << 5 << 10 << 1;
        // The reverse of the cases above: sent only 2 minutes ago, but queued 6 minutes ago, so
        // the second request goes through.
        QTest::newRow("Omnilink queued 6 minutes ago") << 37206 << "37201" << 6 << 2 << 2;
        QTest::newRow("AlfaTest has no guard") << 246925 << "24601" << 1 << 1 << 2;
        QTest::newRow("Sascar sent 5 minutes ago") << 164048 << "16401" << 10 << 5 << 1;
        QTest::newRow("Sascar sent 6 minutes ago") << 164048 << "16401" << 2 << 6 << 2;
        QTest::newRow("OnixSatSPY sent 5 minutes ago") << 1412101 << "14101" << 10 << 5 << 1;
        QTest::newRow("OnixSatSPY sent 6 minutes ago") << 1412101 << "14101" << 2 << 6 << 2;

        // Every technology (the Rodosis unit has no command 1 at its level) with one case of each:
        // queued 2 minutes ago but sent 10 minutes ago, and queued 10 minutes ago but sent 2
        // minutes ago.
        struct Unidade {
            const char* nome;
            int empresa;
            const char* rastreador;
            int recemEnfileirado;  // rows after a request when the first was queued 2 minutes ago
            int recemEnviado;      // ... when the first was sent 2 minutes ago
        };
        // The pair of figures tells the kind of guard: 2, 1 looks at the sending, 1, 2 at the
        // queueing, and 2, 2 at neither. A company that gains or loses a guard needs its pair
        // changed here.
        const Unidade unidades[] = {
            {"Jabur", 17803, "17001", 2, 1},        {"Sascar", 164048, "16401", 2, 1},
            {"OnixSatSPY", 1412101, "14101", 2, 1}, {"Controlloc", 75657, "75601", 2, 2},
            {"Omnilink", 37206, "37201", 1, 2},     {"GControl", 148246, "14801", 2, 2},
            {"AlfaTest", 246925, "24601", 2, 2},    {"Ituran", 11679, "116001", 2, 2},
            {"IriSat", 113815, "11301", 2, 2},      {"AutoSat", 38315, "38301", 2, 2},
            {"ControlSat", 337, "33701", 2, 2},     {"Celtec", 177608, "17701", 2, 2},
            {"Cielo", 236086, "23601", 2, 2},       {"Sighra", 580314, "58001", 2, 2},
            {"AutoTrac", 211, "21101", 2, 2},
        };
        // Each unit yields two cases with the ages swapped. For company 37206 these are queued 2
        // and sent 10, expecting 1 row, then queued 10 and sent 2, expecting 2.
        for (const Unidade& u : unidades) {
            QTest::addRow("%s queued 2, sent 10 minutes ago", u.nome)
                << u.empresa << u.rastreador << 2 << 10 << u.recemEnfileirado;
            QTest::addRow("%s queued 10, sent 2 minutes ago", u.nome)
                << u.empresa << u.rastreador << 10 << 2 << u.recemEnviado;
        }
    }
    void guarda() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(int, comando);
        QFETCH(int, envio);
        QFETCH(int, linhas);
        AuditDatabase base;
        fixture(base);
        // The first request has to succeed, or there would be no row to age and the second would
        // meet no guard at all.
        QVERIFY(EnviaPosicaoAdicional(empresa, rastreador, 0, 0, false));
        // No gateway runs in the test, so the sending time is written by hand. The statement has
        // no WHERE because the first request's row is the only one. Both times are counted back
        // from the database clock.
        base.exec(QStringLiteral("UPDATE CMDVEIC SET dtComando = DATEADD(MINUTE, -%1, GETDATE()), "
                                 "dtEnvio = DATEADD(MINUTE, -%2, GETDATE())")
                      .arg(comando)
                      .arg(envio));
        // The return value and the row count must agree: true exactly when a second row was added.
        QCOMPARE(EnviaPosicaoAdicional(empresa, rastreador, 0, 0, false), linhas == 2);
        QCOMPARE(fila(base).size(), linhas);
    }

    // No external code: nothing is queued and nothing is said.
    void semCodigoExterno() {
        AuditDatabase base;
        fixture(base);
        // Makes the key source give 0 while this object lives. The same unit is queued in the
        // first row of posicao_data, so the refusal here can only be due to the missing key.
        const test::ScriptedKeys semChave(0);
        test::ScriptedMessages mensagens;
        QVERIFY(!EnviaPosicaoAdicional(38315, QStringLiteral("38301"), 0, 0, true));
        QCOMPARE(fila(base), QStringList());
        QVERIFY(mensagens.shown().isEmpty());
        QCOMPARE(base.monitoringNotes(), QStringList());
    }

    // Each case is refused; what differs is the boxes. An empty list means that the refusal must
    // be silent.
    void argumentos_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<bool>("mostra");
        QTest::addColumn<QStringList>("caixas");
        QTest::newRow("company 0") << 0 << "38301" << true
                                   << QStringList{
                                          "Empresa de rastreamento não informada. "
                                          "Verifique."};
        // A tracker of one blank counts as not given, so the check has to trim before it tests for
        // empty.
        QTest::newRow("tracker blank") << 38315 << " " << true
                                       << QStringList{
                                              "Número do rastreador não informado. "
                                              "Verifique."};
        // Vehicle 19 exists in the fixture with this tracker, so the message is about the company
        // and not about an unknown unit. The following case repeats it with boxes off: still
        // refused, but nothing is shown.
        QTest::newRow("Sitrack has no extra position")
            << 257552 << "25701" << true
            << QStringList{"Empresa de rastreamento não implementada."};
        QTest::newRow("Sitrack, silent") << 257552 << "25701" << false << QStringList();
        QTest::newRow("company outside the catalogue")
            << 999 << "25701" << true << QStringList{"Empresa de rastreamento não implementada."};
    }
    void argumentos() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(bool, mostra);
        QFETCH(QStringList, caixas);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages mensagens;
        // The boxes expected here need an answer for the call to return, so each gets its default
        // one.
        mensagens.answerAllWithDefault(true);
        QVERIFY(!EnviaPosicaoAdicional(empresa, rastreador, 0, 0, mostra));
        QCOMPARE(mensagens.texts(), caixas);
        // For the silent case the list is empty and the loop checks nothing; the comparison of
        // texts above covers it.
        for (const test::ShownBox& b : mensagens.shown())
            QVERIFY(b.icon == ui::MsgIcon::Error && b.caption == QStringLiteral("Atenção"));
        QCOMPARE(fila(base), QStringList());
    }

    // The objects receive -1 as the monitoring: the writer has nowhere to queue the request.
    void semMonitoracaoAtiva() {
        AuditDatabase base;
        fixture(base);
        // Monitoring 113 belongs to vehicle 13, the unit asked for below. Moving it to situation 3
        // leaves the vehicle known but without an active monitoring, which is the one difference
        // from the request that succeeds in posicao_data.
        base.exec(QStringLiteral("UPDATE MONITORACAO SET flSituacao = 3 WHERE cdMonit = 113"));
        test::ScriptedMessages mensagens;
        QVERIFY(!EnviaPosicaoAdicional(38315, QStringLiteral("38301"), 0, 0, true));
        QCOMPARE(fila(base), QStringList());
        QVERIFY(mensagens.shown().isEmpty());
    }

    // TRM mails "$KXA06=2,1" to the unit's gateway (first host, then the fallback) and logs
    // the request once the mail went out.
    void trm_data() {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<bool>("padraoRecusa");
        QTest::addColumn<bool>("reservaRecusa");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("mensagens");  // mails taken by either host
        QTest::addColumn<QStringList>("linhas");
        // The logged row carries only the text, operator 0, vehicle 20 and situation 1. It has no
        // external code, unlike the queued commands, and is not left at situation 0 as they are.
        const QStringList linha{QStringLiteral("POSADI TRM|~|~|0|~|20|~|~|~|~|~|1")};
        QTest::newRow("first host") << "5001" << false << false << true << 1 << linha;
        QTest::newRow("fallback host") << "5001" << true << false << true << 1 << linha;
        // The mail needs only the unit number, so the request succeeds even though no vehicle has
        // it; without a vehicle there is nothing to log.
        QTest::newRow("unit of no vehicle")
            << "9999" << false << false << true << 1 << QStringList();
        // With no mail delivered the result is false and no row may appear, so the log can't claim
        // a request that never left.
        QTest::newRow("both hosts refuse") << "5001" << true << true << false << 0 << QStringList();
    }
    void trm() {
        QFETCH(QString, unidade);
        QFETCH(bool, padraoRecusa);
        QFETCH(bool, reservaRecusa);
        QFETCH(bool, resultado);
        QFETCH(int, mensagens);
        QFETCH(QStringList, linhas);
        AuditDatabase base;
        fixture(base);
        using Modo = SmtpTestServer::Modo;
        // Two servers run side by side, each set to accept or to refuse everything. They must be
        // up before their hosts go into the parameters and stay alive until the request has
        // returned.
        SmtpTestServer padrao(padraoRecusa ? Modo::RecusaTodos : Modo::Aceita);
        SmtpTestServer reserva(reservaRecusa ? Modo::RecusaTodos : Modo::Aceita);
        QVERIFY2(padrao.iniciado(), qPrintable(padrao.erro()));
        QVERIFY2(reserva.iniciado(), qPrintable(reserva.erro()));
        configuraSmtp(padrao.host(), reserva.host());
        test::ScriptedMessages caixas;
        QCOMPARE(EnviaPosicaoAdicional(318, unidade, 0, 0, true), resultado);
        // The mails of both servers are counted together. When the first refuses all, a count of 1
        // proves that the fallback took it; when both accept, 1 also proves that the mail wasn't
        // sent twice.
        QList<SmtpTestServer::Mensagem> recebidas = padrao.recebidas() + reserva.recebidas();
        QCOMPARE(recebidas.size(), mensagens);
        for (const SmtpTestServer::Mensagem& m : recebidas) {
            QCOMPARE(m.destinatarios, QStringList{QStringLiteral("trm") + unidade +
                                                  QStringLiteral("@gw-trm.com.br")});
            QCOMPARE(m.remetente, QStringLiteral("central@kdv.com.br"));
            // Trimmed because line ends around the text don't matter; the command itself must
            // arrive unchanged.
            QCOMPARE(m.corpoLido.trimmed(), QStringLiteral("$KXA06=2,1"));
            // A missing header gives a null string, which compares equal to an empty one, so both
            // no subject and an empty subject pass.
            QCOMPARE(m.cabecalhosLidos.value(QStringLiteral("Subject")), QString());
        }
        QCOMPARE(fila(base), linhas);
        QVERIFY(caixas.shown().isEmpty());
    }
};

// Starts the tests with a core application and no GUI; the boxes are scripted. The moc file is
// included below because the Q_OBJECT class lives in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPosicao)
#include "tst_posicao.moc"
