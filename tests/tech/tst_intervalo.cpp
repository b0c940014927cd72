/*
 * Checks how a request to change a vehicle's monitoring interval turns into queued command rows,
 * new values on the monitoring, message boxes and notes. The tests that send a change build their
 * own AuditDatabase, load it with fixture, install the scripted messages where boxes matter, make
 * the call and then read the tables back through fila and monitoracao. The choice of command, the
 * duration code and the table of technologies are also tested directly, apart from the sending.
 * The IriSat level outlives a call, so init clears it before each test row. Expected external
 * codes, vehicle numbers and trip numbers all follow from the fixture, so a change there moves
 * many expected texts.
 */
#include <QtTest>
#include <algorithm>
#include <climits>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "tech/lib/uInterfaceTecnologias.h"
#include "tech/lib/uObjTecnologias.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/UnidadesRastreadas.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;

namespace {

// One unit per technology, vehicle N with plate and tracker below, monitoring 100 + N (active,
// every 30 minutes) on trip 200 + N. Jabur's second unit (14) is of level 2, Rodosis' second
// (15) of no level; the Cielo trip runs in a risk area, the AutoSat one does not; the Sitrack
// trip started an hour late and was planned to end in 5 hours. Every company takes interval
// changes. External codes are drawn from 501 on.
constexpr test::UnidadeRastreada kUnidades[] = {
    {1, 54637, "54001", "ROD0001", "2"},      {2, 17803, "17001", "JAB0001", "1"},
    {3, 337, "33701", "CSA0001", nullptr},    {4, 113815, "11301", "IRI0001", nullptr},
    {5, 177608, "17701", "CEL0001", nullptr}, {6, 236086, "23601", "CIE0001", nullptr},
    {7, 164048, "16401", "SAS0001", "2"},     {8, 257552, "25701", "SIT0001", nullptr},
    {9, 38315, "38301", "ASA0001", nullptr},  {10, 696234, "69601", "ATW0001", nullptr},
    {11, 1412101, "14101", "ONX0001", "2"},   {12, 211, "21101", "ATR0001", nullptr},
    {13, 37206, "37201", "OMN0001", nullptr}, {14, 17803, "17002", "JAB0002", "2"},
    {15, 54637, "54002", "ROD0002", nullptr},
};

// Must run before any row-specific SQL, because that SQL alters or deletes what is inserted here.
// Monitorings come first, since the trips and the trip links are selected from them.
void fixture(const AuditDatabase& base) {
    test::insereUnidades(base, kUnidades);
    // This 30 is the starting value behind every "30|~|~|~" below: a refused change has to leave
    // it as it is.
    base.exec(QStringLiteral("UPDATE MONITORACAO SET vlIntervMonit = 30"));
    // Trip numbers are copied from the monitorings, so vehicle 5 gets monitoring 105 and trip 205
    // in all three tables.
    base.exec(
        QStringLiteral("INSERT INTO VIAGEM (cdViag, cdMonitViag, flSituacao) SELECT cdViag, "
                       "cdMonit, 1 FROM MONITORACAO"));
    base.exec(
        QStringLiteral("INSERT INTO ViagMonit (cdMonit, cdViag) SELECT cdMonit, cdViag FROM "
                       "MONITORACAO"));
    // The flag is what lets a company take interval changes at all. It is set even for 37206, so
    // that its case gets past this check and reaches the "not implemented" refusal.
    base.exec(QStringLiteral(
        "INSERT INTO EmpRastreamento (CdEmpRastrea, flAlteraFreqPPM) VALUES (54637, 1), (17803, "
        "1), (337, 1), (113815, 1), (177608, 1), (236086, 1), (164048, 1), (257552, 1), (38315, "
        "1), (696234, 1), (1412101, 1), (211, 1), (37206, 1)"));
    // Trip 206 belongs to vehicle 6 and 209 to vehicle 9. The value 1 leads to a second row with
    // command 333 and the value 0 to one with 332.
    base.exec(QStringLiteral("UPDATE VIAGEM SET flAreaRisco = 1 WHERE cdViag = 206"));
    base.exec(QStringLiteral("UPDATE VIAGEM SET flAreaRisco = 0 WHERE cdViag = 209"));
    // Offsets are taken from GETDATE(), so the outcome does not depend on the day of the run. The
    // Sitrack case that expects "S21;6" rests on them: the planned end is 5 hours away and the
    // start was one hour late.
    base.exec(QStringLiteral(
        "UPDATE VIAGEM SET dtPrevIni = DATEADD(HOUR, -2, GETDATE()), dtIni = DATEADD(HOUR, -1, "
        "GETDATE()), dtPrevFim = DATEADD(HOUR, 5, GETDATE()) WHERE cdViag = 208"));

    // Commands named after their code; AutotracWeb's live in CMD alone.
    for (int c : {18,  19,  20,  21,  22,  23,  45,  74,  75,  117,   198,   228,
                  277, 318, 319, 323, 324, 325, 326, 332, 333, 10026, 10060, 10061})
        base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (:c, CONCAT('Ppm ', "
                                 ":c))"),
                  db::Params{{QStringLiteral("c"), c}});
    // Which rows are left out matters as much as which are here. Rodosis has commands for level
    // '2' only, so its unit without a level finds none. The NULL binaries of 1412101, 38315 and
    // 257552 feed the cases on a missing binary, and the texts 'x', 'c' and 's' must not turn up
    // in any queued row, because those technologies build their own.
    base.exec(QStringLiteral(
        "INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, dsCmdBin) VALUES "
        "(117, 54637, '2', 'R117'), (18, 54637, '2', 'R18'), (23, 54637, '2', 'R23'), "
        "(74, 17803, '1', 'ABC-7'), (18, 17803, '1', 'ABC-7'), (23, 17803, '1', 'ABC-7'), "
        "(18, 17803, '2', 'ABC-7'), (277, 1412101, '2', 'ONX'), (117, 1412101, '2', 'O-1-2'), "
        "(18, 1412101, '2', NULL), "
        "(45, 337, NULL, 'x'), (45, 113815, NULL, 'x'), "
        "(23, 177608, NULL, 'c'), (117, 177608, NULL, 'c'), "
        "(18, 236086, NULL, 'C18'), (333, 236086, NULL, 'AR1'), (332, 236086, NULL, 'AR0'), "
        "(117, 38315, NULL, NULL), (332, 38315, NULL, 'AR0'), "
        "(18, 164048, NULL, 's'), (326, 164048, NULL, 's'), (20, 164048, NULL, 's'), "
        "(117, 164048, NULL, 's'), (75, 164048, NULL, 's'), (228, 164048, NULL, 's'), "
        "(23, 164048, NULL, 's'), (319, 164048, NULL, 's'), (318, 164048, NULL, 's'), "
        "(323, 164048, NULL, 's'), (324, 164048, NULL, 's'), (325, 164048, NULL, 's'), "
        "(21, 257552, NULL, 'S21'), (75, 257552, NULL, NULL)"));
    // The counter holds the last code used, so the first command of a test gets 501 and a
    // companion with a code of its own gets 502.
    base.exec(
        QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdMsgAutoTrac', 500)"));
}

// The columns of a queued row beside those fila reads.
constexpr test::RowKind kRestoDaFila{
    "CMDVEIC",
    "cdVeic, CdOp, flsituacao, dtComando, dtEnvio, dtIncl, dtAlter, flConfirma, cdmonit, cdviag, "
    "nrPlacaVeic, cdEmpRastrea, cdEndRastr, flTipoCmd, nrMacro, nrVersao",
    "cdCmdVeic"};

// The queued rows: cdComando|dsComandoBin|idExterno|nrNivelOBC.
QStringList fila(const AuditDatabase& base) {
    // Ordered by the queue's key, so a companion row comes after its main row. A NULL column reads
    // as "~"; where an expected row says NULL, the column holds that word as text.
    return base.rowTexts(QStringLiteral(
        "SELECT cdComando, dsComandoBin, idExterno, nrNivelOBC FROM CMDVEIC ORDER BY cdCmdVeic"));
}

// The unit's monitoring: vlIntervMonit|vlIntervMonitOper|vlDuracaoPedPos|period start, the
// start read as "agora" when it lies within the last minute.
QString monitoracao(const AuditDatabase& base, const QString& rastreador) {
    // The period start is reduced to a word because its exact time changes with each run. The
    // result is an empty string when no monitoring has the tracker, which is what the
    // blank-tracker cases expect. The situation is not filtered, so an inactive monitoring is read
    // too.
    return base
        .rowTexts(QStringLiteral("SELECT vlIntervMonit, vlIntervMonitOper, vlDuracaoPedPos, CASE "
                                 "WHEN dtIniPedPos IS NULL THEN '~' WHEN dtIniPedPos > "
                                 "DATEADD(MINUTE, -1, GETDATE()) THEN 'agora' ELSE 'antes' END "
                                 "FROM MONITORACAO WHERE cdEndRastr = :r"),
                  db::Params{{QStringLiteral("r"), rastreador}})
        .value(0);
}

// Joins caption and text, so an expected entry pins both, and the order of the boxes as well.
QStringList textos(const test::ScriptedMessages& caixas) {
    QStringList lista;
    for (const test::ShownBox& b : caixas.shown())
        lista << b.caption + QStringLiteral(": ") + b.text;
    return lista;
}

// Shared by the technologies that choose by bands of minutes, for an interval that falls in no
// band while messages are on.
const QString kNaoDefinivel = QStringLiteral("Atenção: Comando não pode ser definido. Verifique.");

}  // namespace

// Most slots come in pairs: QtTest runs the one ending in _data first and then calls its partner
// once for each row, with init before each call.
class TestIntervalo : public QObject {
    Q_OBJECT

private slots:
    // Both settings are global to the process. Without the reset, a level set by one row would
    // show up in the IriSat rows of the next, and the replaced pause keeps a failing search for a
    // code from waiting.
    void init() {
        lib::setPausaBuscaID([](int) {});
        DefineNivelIriSat(QString());
    }

    // Through the dispatch, as the windows call it (monitoring 0: the unit's active one).
    void alteracao_data() {
        // The order of these columns is the order in which caso must stream its values. QtTest
        // matches them by position and checks the type of each.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<bool>("mostra");
        QTest::addColumn<int>("duracao");
        QTest::addColumn<QString>("nivelIriSat");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("monitoracao");
        QTest::addColumn<QStringList>("caixas");

        // The monitoring as the fixture leaves it: interval 30 and the other three values NULL.
        const QString intacta = QStringLiteral("30|~|~|~");
        // Takes the rarely used values last, so that most rows can omit them. The parameter order
        // therefore differs from the column order, and the stream below puts level and preparation
        // back before the result.
        auto caso = [](const char* nome, int empresa, const char* rastreador, const char* placa,
                       int intervalo, bool mostra, int duracao, bool resultado, QStringList linhas,
                       QString monit, QStringList caixas = {}, QString nivel = {},
                       QString preparo = {}) {
            QTest::newRow(nome) << empresa << QString::fromLatin1(rastreador)
                                << QString::fromLatin1(placa) << intervalo << mostra << duracao
                                << nivel << preparo << resultado << linhas << monit << caixas;
        };
        // 12 lies in the band 10 to 14, which sends 18 and records 10. The binary 'ABC-7' is cut
        // at its dash and gets the new duration code, giving ABC-18, and 18 hours are recorded as
        // 1080 minutes.
        caso("Jabur 12: 18, records 10, no duration asks 18 h", 17803, "17001", "JAB0001", 12, true,
             -1, true, {"18|ABC-18|501|~"}, "10|10|1080|agora");
        caso("Jabur 50: 23, records 60", 17803, "17001", "JAB0001", 50, true, -1, true,
             {"23|ABC-18|501|~"}, "60|60|1080|agora");
        // 300 minutes are 5 hours, which fall in the band with code 4. The monitoring records the
        // 240 minutes of the code, not the 300 asked for.
        caso("Jabur 300 minutes, level 1: 4 hours", 17803, "17001", "JAB0001", 12, true, 300, true,
             {"18|ABC-4|501|~"}, "10|10|240|agora");
        // 1200 minutes are 20 hours, and at level 2 the hours 19 to 36 take code 24, recorded as
        // 1440 minutes. The command is looked up under the unit's own level, hence the separate
        // '2' row in the fixture.
        caso("Jabur 1200 minutes, level 2: 24 hours", 17803, "17002", "JAB0002", 12, true, 1200,
             true, {"18|ABC-24|501|~"}, "10|10|1440|agora");
        // A negative interval falls in no band, but without messages it still gets the
        // technology's code for values below 0.
        caso("Jabur below 0, silent: 74, records 6", 17803, "17001", "JAB0001", -5, false, -1, true,
             {"74|ABC-18|501|~"}, "6|6|1080|agora");
        caso("Jabur below 0, shown: refused", 17803, "17001", "JAB0001", -5, true, -1, false, {},
             intacta, {kNaoDefinivel});
        // 'ONX' has no dash, so the whole text is kept before "-48". 48 hours make 2880 minutes.
        caso("OnixSatSPY 2: 277, records 3; level 2 without duration asks 48 h", 1412101, "14101",
             "ONX0001", 2, true, -1, true, {"277|ONX-48|501|~"}, "3|3|2880|agora");
        // 'O-1-2' loses everything from the first dash on, not just its last part. 120 minutes are
        // 2 hours, hence O-2.
        caso("OnixSatSPY 7: 117, records 5; binary cut at its first dash", 1412101, "14101",
             "ONX0001", 7, true, 120, true, {"117|O-2|501|~"}, "5|5|120|agora");
        // With no binary to extend, the word NULL is queued bare, yet the duration is still
        // recorded on the monitoring.
        caso("OnixSatSPY binary NULL: no duration code", 1412101, "14101", "ONX0001", 15, true, 120,
             true, {"18|NULL|501|~"}, "10|10|120|agora");
        // Celtec takes exact values instead of bands, so 15 is not rounded to a neighbour such as
        // 10 or 20.
        caso("Celtec 15: refused", 177608, "17701", "CEL0001", 15, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser igual a 5,10,20,30,45 ou 60 minutos."});
        caso("Celtec 15, silent: refused without a word", 177608, "17701", "CEL0001", 15, false, -1,
             false, {}, intacta);
        // The binary is the command's own code and not the 'c' stored for the company. Only
        // vlIntervMonit is written: the operator's interval, the duration and the period start
        // stay NULL.
        caso("Celtec 60: 23, the code as binary", 177608, "17701", "CEL0001", 60, true, -1, true,
             {"23|23|501|~"}, "60|~|~|~");
        // 0 is no refusal here: the box is shown, 60 takes its place and the command still goes
        // out, so the result is true although a box came up.
        caso("Celtec 0: 60 after the box", 177608, "17701", "CEL0001", 0, true, -1, true,
             {"23|23|501|~"}, "60|~|~|~",
             {"Atenção: O cliente não possui Valor de PPM padrão. Para esta operação, assumido "
              "60."});
        // The main row and its companion each draw a code, 501 and 502. The 90 minutes are
        // recorded as given, not rounded to a duration code as for Jabur.
        caso("Sascar 10: 18 although not named, then companion 326", 164048, "16401", "SAS0001", 10,
             true, 90, true, {"18|18|501|~", "326|326|502|~"}, "10|10|90|agora");
        caso("Sascar 20: refused", 164048, "16401", "SAS0001", 20, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser igual a 5,15,30,45 ou 60 minutos."});
        // Every Sascar code with its companion.
        caso("Sascar 5: 117, then companion 319", 164048, "16401", "SAS0001", 5, true, 90, true,
             {"117|117|501|~", "319|319|502|~"}, "5|5|90|agora");
        // 5 to 9 share command 117, but the interval recorded is the 9 asked for and not the lower
        // end of the band.
        caso("Sascar 9: 117, then companion 319", 164048, "16401", "SAS0001", 9, true, 90, true,
             {"117|117|501|~", "319|319|502|~"}, "9|9|90|agora");
        caso("Sascar 15: 75, then companion 318", 164048, "16401", "SAS0001", 15, true, 90, true,
             {"75|75|501|~", "318|318|502|~"}, "15|15|90|agora");
        // The fixture already records 30, so the monitoring is moved to 10 first. Otherwise the 30
        // in the expected text would not show that it was written.
        caso("Sascar 30: 20, then companion 323", 164048, "16401", "SAS0001", 30, true, 90, true,
             {"20|20|501|~", "323|323|502|~"}, "30|30|90|agora", {}, {},
             "UPDATE MONITORACAO SET vlIntervMonit = 10");
        caso("Sascar 45: 228, then companion 324", 164048, "16401", "SAS0001", 45, true, 90, true,
             {"228|228|501|~", "324|324|502|~"}, "45|45|90|agora");
        caso("Sascar 60: 23, then companion 325", 164048, "16401", "SAS0001", 60, true, 90, true,
             {"23|23|501|~", "325|325|502|~"}, "60|60|90|agora");
        // The -1 that stands for "no duration" is stored as it is, with no default hours put in
        // its place.
        caso("Sascar without duration records -1", 164048, "16401", "SAS0001", 10, true, -1, true,
             {"18|18|501|~", "326|326|502|~"}, "10|10|-1|agora");
        // The binary is two numbers of eight digits in seconds: 10 minutes give 00000600 and one
        // day gives 00086400. The company's 'x' is ignored.
        caso("ControlSat 10: seconds and a day", 337, "33701", "CSA0001", 10, true, -1, true,
             {"45|0000060000086400|501|~"}, "10|~|~|~");
        caso("ControlSat 4: refused", 337, "33701", "CSA0001", 4, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser maior ou igual a 5 minutos."});
        // The highest accepted value is 1440; together with the case of 4 this pins the range from
        // both sides.
        caso("ControlSat 1441: refused", 337, "33701", "CSA0001", 1441, true, -1, false, {},
             intacta, {"Atenção: O valor tem que ser menor ou igual a 1440 minutos (24 horas)."});
        // The same command 45 as ControlSat, but the binary holds minutes in eight digits. The
        // level comes from DefineNivelIriSat, since the unit itself has none.
        caso("IriSat 10: minutes, with the level set by its window", 113815, "11301", "IRI0001", 10,
             true, -1, true, {"45|00000010|501|3"}, "10|~|~|~", {}, "3");
        // Both rows carry 501, unlike the Sascar companion, which draws a code of its own.
        caso("Cielo in a risk area: 333 under the same code", 236086, "23601", "CIE0001", 10, true,
             -1, true, {"18|C18|501|~", "333|AR1|501|~"}, "10|~|~|~");
        // A NULL binary becomes an empty text here, while OnixSatSPY and Sitrack queue the word
        // NULL.
        caso("AutoSat outside a risk area: 332; binary NULL reads empty", 38315, "38301", "ASA0001",
             5, true, -1, true, {"117||501|~", "332|AR0|501|~"}, "5|~|~|~");
        // Only 0 and 1 lead to a second row. With 2 the main command goes out alone and still
        // succeeds.
        caso("Cielo on a trip of another risk value: no second row", 236086, "23601", "CIE0001", 10,
             true, -1, true, {"18|C18|501|~"}, "10|~|~|~", {}, {},
             "UPDATE VIAGEM SET flAreaRisco = 2 WHERE cdViag = 206");
        caso("Cielo 2: refused", 236086, "23601", "CIE0001", 2, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser igual a 1,4,5,10,20,30,40 ou 60 minutos."});
        caso("AutoSat 3: refused", 38315, "38301", "ASA0001", 3, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser igual a 2,5,30 ou 60 minutos."});
        caso("IriSat 4: refused", 113815, "11301", "IRI0001", 4, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser maior ou igual a 5 minutos."});
        caso("IriSat 1441: refused", 113815, "11301", "IRI0001", 1441, true, -1, false, {}, intacta,
             {"Atenção: O valor tem que ser menor ou igual a 1440 minutos (24 horas)."});
        // 61 is above the last band. The code for values over 60 is used only without messages, so
        // with them the change is refused.
        caso("Sitrack 61, shown: refused", 257552, "25701", "SIT0001", 61, true, -1, false, {},
             intacta, {kNaoDefinivel});
        caso("AutotracWeb 1: refused", 696234, "69601", "ATW0001", 1, true, -1, false, {}, intacta,
             {kNaoDefinivel});
        // The last band has no upper end, so 75 is accepted even with messages and recorded as 60.
        // The 300 minutes asked for are dropped, and the duration is recorded as 0.
        caso("AutotracWeb 75: 10061, records 60, NULL as binary", 696234, "69601", "ATW0001", 75,
             true, 300, true, {"10061|NULL|501|~"}, "60|60|0|agora");
        // 8 falls in the gap between the bands 1 to 7 and 9 to 15.
        caso("Rodosis 8: refused", 54637, "54001", "ROD0001", 8, true, -1, false, {}, intacta,
             {kNaoDefinivel});
        // Unlike Jabur, which records 6 for any negative value, this technology writes the -3
        // itself on the monitoring.
        caso("Rodosis -3, silent: 117, records the interval", 54637, "54001", "ROD0001", -3, false,
             -1, true, {"117|R117|501|~"}, "-3|~|~|~");
        caso("Rodosis 70, silent: 23", 54637, "54001", "ROD0001", 70, false, -1, true,
             {"23|R23|501|~"}, "70|~|~|~");
        // 10 does choose command 18, but the fixture defines it for level '2' only, so the refusal
        // comes from the lookup and carries another text than kNaoDefinivel.
        caso("Rodosis unit of no level: command not defined", 54637, "54002", "ROD0002", 10, true,
             -1, false, {}, intacta,
             {"Atenção: Comando não definido para esta tecnologia. Verifique."});
        // 40 chooses 21, whose binary S21 is followed by a semicolon and the 6 hours that result
        // from the dates set on trip 208.
        caso("Sitrack on a trip: the hours left follow", 257552, "25701", "SIT0001", 40, true, -1,
             true, {"21|S21;6|501|~"}, "40|~|~|~");
        caso("Sitrack binary NULL: no hours", 257552, "25701", "SIT0001", 10, true, -1, true,
             {"75|NULL|501|~"}, "10|~|~|~");
        // Succeeds without a single queued row. The 90 minutes asked for are not recorded either.
        caso("Autotrac: the monitoring only", 211, "21101", "ATR0001", 25, true, 90, true, {},
             "25|~|~|~");
        // The tracker belongs to vehicle 5, so the unchanged monitoring read back shows that the
        // failed plate search stops the change before anything is written.
        caso("plate of no vehicle", 177608, "17701", "XYZ9999", 60, true, -1, false, {}, intacta,
             {"Atenção: Veículo não localizado através da placa XYZ9999. Verifique!"});
        // The company has its row with the flag set, so this refusal comes from the dispatch
        // finding no interval change for it, and it does show a box.
        caso("company without interval change", 37206, "37201", "OMN0001", 10, true, -1, false, {},
             intacta, {"Atenção: Empresa de rastreamento não implementada."});
        caso("company that takes no change: silent even with messages", 177608, "17701", "CEL0001",
             60, true, -1, false, {}, intacta, {}, {},
             "UPDATE EmpRastreamento SET flAlteraFreqPPM = 0 WHERE CdEmpRastrea = 177608");
        caso("company without a row: silent", 177608, "17701", "CEL0001", 60, true, -1, false, {},
             intacta, {}, {}, "DELETE FROM EmpRastreamento WHERE CdEmpRastrea = 177608");
        // The added row for company 0 is needed to reach this message. Without it the change is
        // refused silently, as a case further down shows.
        caso("company 0", 0, "17701", "CEL0001", 60, true, -1, false, {}, intacta,
             {"Atenção: Empresa de rastreamento não informada. Verifique."}, {},
             "INSERT INTO EmpRastreamento (CdEmpRastrea, flAlteraFreqPPM) VALUES (0, 1)");
        // No monitoring has a blank tracker, so the expected monitoring is the empty text and not
        // the untouched 30.
        caso("tracker blank", 177608, "  ", "CEL0001", 60, true, -1, false, {}, {},
             {"Atenção: Número do rastreador não informado. Verifique."});
        caso("plate blank", 177608, "17701", " ", 60, true, -1, false, {}, intacta,
             {"Atenção: Placa do veículo não foi informada. Verifique."});
        // A company that takes no change is refused silently before any other check, even
        // with messages shown: the argument checks and the interval-0 box never come.
        caso("company that takes no change, tracker blank: silent", 177608, "  ", "CEL0001", 60,
             true, -1, false, {}, {}, {}, {},
             "UPDATE EmpRastreamento SET flAlteraFreqPPM = 0 WHERE CdEmpRastrea = 177608");
        // The counterpart of the company 0 case above, this time without the inserted row: the
        // check of the company's flag comes before the check of its number.
        caso("company 0 without a row: silent", 0, "17701", "CEL0001", 60, true, -1, false, {},
             intacta);
        // A NULL flag counts as "takes no change", just like 0 or an absent row.
        caso("company whose flag is NULL, plate blank: silent", 177608, "17701", " ", 60, true, -1,
             false, {}, intacta, {}, {},
             "UPDATE EmpRastreamento SET flAlteraFreqPPM = NULL WHERE CdEmpRastrea = 177608");
        // With the row present, 0 would bring the box that assumes 60. Here the refusal comes
        // first, so no box is shown.
        caso("company without a row, interval 0: silent", 177608, "17701", "CEL0001", 0, true, -1,
             false, {}, intacta, {}, {}, "DELETE FROM EmpRastreamento WHERE CdEmpRastrea = 177608");
        // Monitoring 105 is the only one of vehicle 5, so passing 0 finds nothing to work on. The
        // change fails without a box although messages are on.
        caso("tracker without an active monitoring: nothing queued", 177608, "17701", "CEL0001", 60,
             true, -1, false, {}, "30|~|~|~", {}, {},
             "UPDATE MONITORACAO SET flSituacao = 3 WHERE cdMonit = 105");
    }
    // Runs one row against a fresh database and compares everything a change can touch: result,
    // queued rows, monitoring, boxes and notes. A refusal that still wrote something is caught
    // that way.
    void alteracao() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(QString, placa);
        QFETCH(int, intervalo);
        QFETCH(bool, mostra);
        QFETCH(int, duracao);
        QFETCH(QString, nivelIriSat);
        QFETCH(QString, preparo);
        QFETCH(bool, resultado);
        QFETCH(QStringList, linhas);
        QFETCH(QString, monitoracao);
        QFETCH(QStringList, caixas);
        AuditDatabase base;
        fixture(base);
        // Runs after fixture and before the call, since it changes or deletes rows the fixture has
        // just inserted.
        if (!preparo.isEmpty())
            base.exec(preparo);
        // Has to exist before the call, so that boxes are answered and recorded instead of being
        // shown.
        test::ScriptedMessages mensagens;
        mensagens.answerAllWithDefault(true);
        // Set for every row, with an empty text for most, because the level is not an argument of
        // the call.
        DefineNivelIriSat(nivelIriSat);
        // The three zeros leave it to the dispatch to find the monitoring and the trip. 31 is the
        // operator, who reappears in the queued rows and in the notes.
        QCOMPARE(
            EnviaAlteraPPM(empresa, rastreador, placa, 0, 0, 0, intervalo, 31, mostra, duracao),
            resultado);
        QCOMPARE(fila(base), linhas);
        // The other columns of every row queued: the unit's vehicle, monitoring and trip, the
        // operator, waiting for the gateway, queued now, no confirmation, plate, company and
        // tracker as given, a command.
        int veiculo = 0;
        // Matches on company and tracker because two companies have two units each. For company 0
        // or a blank tracker nothing matches and 0 remains, which does no harm since those rows
        // expect an empty queue.
        for (const test::UnidadeRastreada& u : kUnidades)
            if (u.empresa == empresa && QLatin1String(u.rastreador) == rastreador)
                veiculo = u.cdVeic;
        // Follows the column order of kRestoDaFila. For vehicle 5 it becomes 5|31|0, four times
        // agora, then 0|105|205 with plate, company and tracker, command type 3 and two NULLs.
        const QString resto =
            QStringLiteral("%1|31|0|agora|agora|agora|agora|0|%2|%3|%4|%5|%6|3|~|~")
                .arg(veiculo)
                .arg(100 + veiculo)
                .arg(200 + veiculo)
                .arg(placa)
                .arg(empresa)
                .arg(rastreador);
        // The same text is expected once per queued row: a companion differs from its main row
        // only in the columns that fila reads.
        KDV_COMPARE_ROWS(kRestoDaFila, test::readRows(base, kRestoDaFila),
                         QStringList(linhas.size(), resto));
        // The leading :: is needed because the fetched variable of the same name hides the
        // function.
        QCOMPARE(::monitoracao(base, rastreador), monitoracao);
        QCOMPARE(textos(mensagens), caixas);
        // Holds for every box of these cases, even the Celtec one that only announces the assumed
        // 60 and goes on.
        for (const test::ShownBox& b : mensagens.shown())
            QVERIFY(b.icon == ui::MsgIcon::Error);
        // None of these refusals leaves a note, not even the silent ones. Notes are for the
        // failures tested further down.
        QCOMPARE(base.monitoringNotes(), QStringList());
    }

    // A monitoring without a trip queues its row with the trip NULL, not 0.
    void intervaloSemViagem() {
        AuditDatabase base;
        fixture(base);
        // The trip is cleared on the monitoring alone. Trip 205 still exists in VIAGEM, so the
        // NULL expected below shows that the number is taken from the monitoring.
        base.exec(QStringLiteral("UPDATE MONITORACAO SET cdViag = 0 WHERE cdMonit = 105"));
        test::ScriptedMessages mensagens;
        mensagens.answerAllWithDefault(true);
        QVERIFY(EnviaAlteraPPM(177608, QStringLiteral("17701"), QStringLiteral("CEL0001"), 0, 0, 0,
                               60, 31, true, -1));
        // The "~" after 105 is the trip; the rest equals what a monitoring with a trip gives.
        KDV_COMPARE_ROWS(
            kRestoDaFila, test::readRows(base, kRestoDaFila),
            QStringList{QStringLiteral("5|31|0|agora|agora|agora|agora|0|105|~|CEL0001|"
                                       "177608|17701|3|~|~")});
    }

    // The whole row, for the unit's active monitoring and trip found by the dispatch.
    void linhaCompleta() {
        AuditDatabase base;
        fixture(base);
        QVERIFY(EnviaAlteraPPM(177608, QStringLiteral("17701"), QStringLiteral("CEL0001"), 0, 0, 0,
                               60, 31, false, -1));
        // The four dates are folded into one condition that reads 1 when all are set. The
        // description PPM 23 is the command's name 'Ppm 23' in capitals.
        QCOMPARE(
            base.rowTexts(QStringLiteral(
                "SELECT cdVeic, CdOp, flsituacao, dsComando, dsComandoBin, cdmonit, cdviag, "
                "idExterno, nrPlacaVeic, cdEmpRastrea, cdEndRastr, nrNivelOBC, cdComando, "
                "flTipoCmd, "
                "flConfirma, dtComando IS NOT NULL AND dtEnvio IS NOT NULL AND dtIncl IS NOT NULL "
                "AND dtAlter IS NOT NULL FROM CMDVEIC")),
            QStringList{
                QStringLiteral("5|31|0|PPM 23|23|105|205|501|CEL0001|177608|17701|~|23|3|0|1")});
    }

    // Asking, without messages, for the interval the monitoring already records.
    void superfluo_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<bool>("ignoraGuarda");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QStringList>("notas");
        // A note reads as monitoring, operator and text. The mixed case of the text is expected
        // exactly as written.
        const QStringList nota{QStringLiteral("104|31|TIMER Já ESTá SETADO PARA ESTE VALOR (30)")};
        QTest::newRow("IriSat: note, nothing queued") << 113815 << "11301"
                                                      << "IRI0001" << 30 << false << 0 << nota;
        QTest::newRow("IriSat, guard skipped: queued")
            << 113815 << "11301"
            << "IRI0001" << 30 << true << 1 << QStringList();
        // 35 falls in the band 30 to 45, which records 30. The comparison is made with the
        // recorded value, so a request for a different number can still count as already set.
        QTest::newRow("OnixSatSPY 35 is rounded to the 30 already set")
            << 1412101 << "14101"
            << "ONX0001" << 35 << false << 0
            << QStringList{QStringLiteral("111|31|TIMER Já ESTá SETADO PARA ESTE VALOR (30)")};
        // This technology has no such guard: the same 30 is queued once more and no note is left.
        QTest::newRow("Jabur is queued again") << 17803 << "17001"
                                               << "JAB0001" << 30 << false << 1 << QStringList();
    }
    void superfluo() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(QString, placa);
        QFETCH(int, intervalo);
        QFETCH(bool, ignoraGuarda);
        QFETCH(int, linhas);
        QFETCH(QStringList, notas);
        AuditDatabase base;
        fixture(base);
        // The fixture gives Jabur no command 20, the one 30 minutes choose. Without this row its
        // case would fail for a missing command and say nothing about the guard.
        base.exec(
            QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, "
                           "dsCmdBin) VALUES (20, 17803, '1', 'J20')"));
        test::ScriptedMessages mensagens;
        // Calls the technology step directly, because the flag that skips the guard is an argument
        // there. The result is true exactly when a row was queued.
        QCOMPARE(EnviaAlteraPPMTec(empresa, rastreador, placa, 0, 0, 0, intervalo, 31, false,
                                   ignoraGuarda, -1),
                 linhas == 1);
        QCOMPARE(fila(base).size(), linhas);
        QCOMPARE(base.monitoringNotes(), notas);
        QVERIFY(mensagens.shown().isEmpty());
    }

    // No external code: the box with messages, the note without them; nothing is queued or
    // recorded.
    void semCodigoExterno_data() {
        QTest::addColumn<bool>("mostra");
        QTest::newRow("messages") << true;
        QTest::newRow("silent") << false;
    }
    void semCodigoExterno() {
        QFETCH(bool, mostra);
        AuditDatabase base;
        fixture(base);
        // Stays in force until the end of the test, so it must be declared before the call. While
        // it is, no external code can be obtained.
        const test::ScriptedKeys semChave(0);
        test::ScriptedMessages mensagens;
        mensagens.answerAllWithDefault(true);
        QVERIFY(!EnviaAlteraPPM(177608, QStringLiteral("17701"), QStringLiteral("CEL0001"), 0, 0, 0,
                                60, 31, mostra, -1));
        QCOMPARE(fila(base), QStringList());
        // Shows that the interval is recorded only once a code is at hand: a failure to get one
        // leaves the 30.
        QCOMPARE(::monitoracao(base, QStringLiteral("17701")), QStringLiteral("30|~|~|~"));
        // The two ways of reporting exclude each other: with messages there is a box and no note,
        // without them a note and no box.
        QCOMPARE(textos(mensagens),
                 mostra ? QStringList{QStringLiteral(
                              "Atenção: Não foi possível gerar o código de controle externo.\r"
                              "Comando não foi enviado. Por favor, tente enviar novamente.")}
                        : QStringList());
        QCOMPARE(base.monitoringNotes(),
                 mostra ? QStringList()
                        : QStringList{QStringLiteral("105|31|ERRO! COMANDO (PPM 23) NAO FOI "
                                                     "ENVIADO.")});
    }

    // The queue refuses the row (its external code is taken): the box or the note, and the
    // monitoring keeps its interval. For AutotracWeb the gateway's row is refused instead, and
    // the queue row goes with it.
    void filaRecusada_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("mostra");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<QStringList>("notas");
        // The command's name appears as stored in the box but in capitals in the note, so the two
        // expected texts differ in case.
        const QString celtec = QStringLiteral(
            "Ocorreu um erro ao Enviar o Comando (Ppm 23). Envio "
            "não efetuado. Verifique!");
        QTest::newRow("queue, messages")
            << 177608 << "17701"
            << "CEL0001" << 60 << "CMDVEIC" << true << QStringList{celtec} << QStringList();
        QTest::newRow("queue, silent")
            << 177608 << "17701"
            << "CEL0001" << 60 << "CMDVEIC" << false << QStringList()
            << QStringList{QStringLiteral("105|31|ERRO! COMANDO (PPM 23) NAO FOI ENVIADO.")};
        // Two boxes: first the database's own, then the one about the command.
        QTest::newRow("AutotracWeb's gateway row, messages")
            << 696234 << "69601"
            << "ATW0001" << 60 << "EnvioCMDAutoTrac" << true
            << QStringList{QStringLiteral("Informação do Banco de Dados"),
                           QStringLiteral("Ocorreu um erro ao Enviar o Comando (Ppm 10061). Envio "
                                          "não efetuado. Verifique!")}
            << QStringList();
        // The database's box appears even without messages. Only the second box is replaced by a
        // note.
        QTest::newRow("AutotracWeb's gateway row, silent")
            << 696234 << "69601"
            << "ATW0001" << 60 << "EnvioCMDAutoTrac" << false
            << QStringList{QStringLiteral("Informação do Banco de Dados")}
            << QStringList{QStringLiteral("110|31|ERRO! COMANDO (PPM 10061) NAO FOI ENVIADO.")};
    }
    void filaRecusada() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(QString, placa);
        QFETCH(int, intervalo);
        QFETCH(QString, tabela);
        QFETCH(bool, mostra);
        QFETCH(QStringList, caixas);
        QFETCH(QStringList, notas);
        AuditDatabase base;
        fixture(base);
        // The table comes from the row: CMDVEIC makes the queue's insert fail, EnvioCMDAutoTrac
        // lets that one pass and makes the gateway's fail.
        base.exec(QStringLiteral("CREATE UNIQUE INDEX IX_TESTE ON %1 (idExterno)").arg(tabela));
        // 501 is the code the fixture's counter hands out next, so the first insert of the call
        // collides with this row.
        base.exec(QStringLiteral("INSERT INTO %1 (idExterno) VALUES (501)").arg(tabela));
        test::ScriptedMessages mensagens;
        mensagens.answerAllWithDefault(true);
        QVERIFY(!EnviaAlteraPPM(empresa, rastreador, placa, 0, 0, 0, intervalo, 31, mostra, -1));
        // The row inserted above has no command, so this filter leaves it out and counts only what
        // the call left behind. The same holds for cdVeic in the next query.
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM CMDVEIC WHERE cdComando IS NOT "
                                           "NULL")),
                 QVariant(0));
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM EnvioCMDAutoTrac WHERE cdVeic "
                                           "IS NOT NULL")),
                 QVariant(0));
        // The interval must not be recorded when the command did not get into the queue.
        QCOMPARE(::monitoracao(base, rastreador), QStringLiteral("30|~|~|~"));
        QStringList vistas;
        // Boxes captioned "Atenção" are compared by text, any other by its caption alone, because
        // the text of the database's box is the engine's own message.
        for (const test::ShownBox& b : mensagens.shown())
            vistas << (b.caption == QStringLiteral("Atenção") ? b.text : b.caption);
        QCOMPARE(vistas, caixas);
        QCOMPARE(base.monitoringNotes(), notas);
    }

    // AutotracWeb's gateway row beside the queue row, under the same code.
    void envioAutoTrac() {
        AuditDatabase base;
        fixture(base);
        // 3 lies in the band 2 to 4, which sends 10060 and records 2.
        QVERIFY(EnviaAlteraPPM(696234, QStringLiteral("69601"), QStringLiteral("ATW0001"), 0, 0, 0,
                               3, 31, false, -1));
        QCOMPARE(fila(base), QStringList{QStringLiteral("10060|NULL|501|~")});
        // This row differs from the queue row in two values: its situation is 1 where the queue
        // has 0, and its operator is 0 although 31 made the request.
        QCOMPARE(
            base.rowTexts(QStringLiteral(
                "SELECT cdVeic, CdEmpRastrea, cdEndRastr, nrPlacaVeic, cdComando, dsComando, "
                "flSituacao, idExterno, CdOp, dtComando IS NOT NULL AND dtIncl IS NOT NULL FROM "
                "EnvioCMDAutoTrac")),
            QStringList{QStringLiteral("10|696234|69601|ATW0001|10060|PPM 10060|1|501|0|1")});
        // The duration -1 is recorded as 0 here, where Sascar would keep the -1.
        QCOMPARE(::monitoracao(base, QStringLiteral("69601")), QStringLiteral("2|2|0|agora"));
    }

    // The same code queued for the monitoring within 5 minutes is refused without a word.
    void repeticao_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<int>("minutos");  // since the first row was queued
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("intervalo");
        // The expected count includes the first row: 1 means the repetition was refused, 2 that it
        // was queued.
        QTest::newRow("Jabur after 4 minutes") << 17803 << "17001"
                                               << "JAB0001" << 4 << 1 << 60;
        // Exactly 5 minutes still counts as a repetition; the first value let through in these
        // rows is 6.
        QTest::newRow("Jabur after 5 minutes") << 17803 << "17001"
                                               << "JAB0001" << 5 << 1 << 60;
        QTest::newRow("Jabur after 6 minutes") << 17803 << "17001"
                                               << "JAB0001" << 6 << 2 << 60;
        QTest::newRow("AutotracWeb after 4 minutes") << 696234 << "69601"
                                                     << "ATW0001" << 4 << 1 << 60;
        // Uses 7 and not 60 because the fixture defines command 117 for this company but not 23.
        QTest::newRow("OnixSatSPY after 5 minutes") << 1412101 << "14101"
                                                    << "ONX0001" << 5 << 1 << 7;
        QTest::newRow("OnixSatSPY after 6 minutes") << 1412101 << "14101"
                                                    << "ONX0001" << 6 << 2 << 7;
        // One minute later the same command is accepted again, so the second row is expected at
        // once.
        QTest::newRow("Celtec has no such guard") << 177608 << "17701"
                                                  << "CEL0001" << 1 << 2 << 60;
        QTest::newRow("AutotracWeb after 5 minutes") << 696234 << "69601"
                                                     << "ATW0001" << 5 << 1 << 60;
        QTest::newRow("AutotracWeb after 6 minutes") << 696234 << "69601"
                                                     << "ATW0001" << 6 << 2 << 60;
    }
    void repeticao() {
        QFETCH(int, empresa);
        QFETCH(QString, rastreador);
        QFETCH(QString, placa);
        QFETCH(int, minutos);
        QFETCH(int, linhas);
        QFETCH(int, intervalo);
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages mensagens;
        // The first call records the interval that the second one asks for again. Both pass true
        // to skip the guard on an interval already set, so only the guard on repeated commands can
        // refuse.
        QVERIFY(
            EnviaAlteraPPMTec(empresa, rastreador, placa, 0, 0, 0, intervalo, 31, false, true, -1));
        // Moves the queued row back in time instead of waiting. It is the only row at this point,
        // so no condition is needed.
        base.exec(QStringLiteral("UPDATE CMDVEIC SET dtComando = DATEADD(MINUTE, -%1, GETDATE())")
                      .arg(minutos));
        // Messages are on this time, which makes the empty list of boxes below prove that the
        // refusal is wordless.
        QCOMPARE(
            EnviaAlteraPPMTec(empresa, rastreador, placa, 0, 0, 0, intervalo, 31, true, true, -1),
            linhas == 2);
        QCOMPARE(fila(base).size(), linhas);
        QVERIFY(mensagens.shown().isEmpty());
        QCOMPARE(base.monitoringNotes(), QStringList());
    }

    // The level the IriSat window set goes with every later IriSat change, through a change of
    // another technology, until the window sets another.
    void nivelIriSatPermanece() {
        AuditDatabase base;
        fixture(base);
        test::ScriptedMessages mensagens;
        mensagens.answerAllWithDefault(true);
        DefineNivelIriSat(QStringLiteral("3"));
        // 15 is no Celtec interval, so this change is refused. It draws no external code, which is
        // why the first IriSat row below still gets 501.
        QVERIFY(!EnviaAlteraPPM(177608, QStringLiteral("17701"), QStringLiteral("CEL0001"), 0, 0, 0,
                                15, 31, true, -1));
        QVERIFY(EnviaAlteraPPM(113815, QStringLiteral("11301"), QStringLiteral("IRI0001"), 0, 0, 0,
                               10, 31, false, -1));
        DefineNivelIriSat(QStringLiteral("4"));
        QVERIFY(EnviaAlteraPPM(113815, QStringLiteral("11301"), QStringLiteral("IRI0001"), 0, 0, 0,
                               15, 31, false, -1));
        // No level is set before this call: the 4 must carry over from the change before it.
        QVERIFY(EnviaAlteraPPM(113815, QStringLiteral("11301"), QStringLiteral("IRI0001"), 0, 0, 0,
                               20, 31, false, -1));
        QCOMPARE(fila(base),
                 (QStringList{"45|00000010|501|3", "45|00000015|502|4", "45|00000020|503|4"}));
        QCOMPARE(NivelIriSat(), QStringLiteral("4"));
    }

    // The command each interval chooses and the interval recorded, per technology, at both ends
    // of every band and one step beyond, with and without messages (the codes for below 0 and
    // above 60 are chosen only without them).
    void tabelaDeIntervalos_data() {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<bool>("mostra");
        QTest::addColumn<QString>("escolha");  // "code (recorded)" or "-"
        // One band of minutes, with both ends included, and the command it sends.
        struct Faixa {
            int de;
            int ate;
            int codigo;
            int registrado;  // 0: the interval as given
        };
        // The expected choices of one technology. A 0 in the two recorded fields means the
        // interval as given, the same as in a band.
        struct Tabela {
            const char* nome;
            int empresa;
            QList<Faixa> faixas;
            int abaixoDeZero;  // 0: none
            int registradoAbaixo;
            int acimaDeSessenta;
            int registradoAcima;
        };
        // Kept as a second, independent copy of the choices, so a change of a profile has to be
        // made here too. Bands of one technology do not overlap, but they may leave gaps, as at 8
        // for Rodosis.
        const Tabela tabelas[] = {
            {"Rodosis",
             54637,
             {{1, 7, 117, 0},
              {9, 15, 18, 0},
              {16, 25, 19, 0},
              {26, 35, 20, 0},
              {36, 45, 21, 0},
              {46, 55, 22, 0},
              {56, 60, 23, 0}},
             117,
             0,
             23,
             0},
            {"Jabur",
             17803,
             {{1, 9, 74, 6},
              {10, 14, 18, 10},
              {15, 19, 75, 15},
              {20, 29, 19, 20},
              {30, 45, 20, 30},
              {46, 60, 23, 60}},
             74,
             6,
             23,
             60},
            {"OnixSatSPY",
             1412101,
             {{1, 3, 277, 3}, {4, 9, 117, 5}, {10, 29, 18, 10}, {30, 45, 20, 30}, {46, 60, 23, 60}},
             277,
             3,
             23,
             60},
            {"Sitrack",
             257552,
             {{0, 19, 75, 0},
              {20, 25, 19, 0},
              {26, 35, 20, 0},
              {36, 45, 21, 0},
              {46, 55, 22, 0},
              {56, 60, 23, 0}},
             75,
             0,
             23,
             0},
            {"AutotracWeb",
             696234,
             {{2, 4, 10060, 2},
              {5, 9, 10026, 5},
              {10, 14, 10027, 10},
              {15, 19, 10028, 15},
              {20, 24, 10029, 20},
              {25, 29, 10030, 25},
              {30, 34, 10031, 30},
              {35, 39, 10032, 35},
              {40, 44, 10033, 40},
              {45, 49, 10034, 45},
              {50, 54, 10035, 50},
              {55, 59, 10036, 55},
              {60, INT_MAX, 10061, 60}},
             0,
             0,
             0,
             0},
            {"Celtec",
             177608,
             {{5, 5, 117, 0},
              {10, 10, 18, 0},
              {20, 20, 19, 0},
              {30, 30, 20, 0},
              {45, 45, 228, 0},
              {60, 60, 23, 0}},
             0,
             0,
             0,
             0},
            {"Cielo",
             236086,
             {{1, 1, 165, 0},
              {4, 4, 199, 0},
              {5, 5, 117, 0},
              {10, 10, 18, 0},
              {20, 20, 19, 0},
              {30, 30, 20, 0},
              {40, 40, 21, 0},
              {60, 60, 23, 0}},
             0,
             0,
             0,
             0},
            {"Sascar",
             164048,
             {{5, 9, 117, 0},
              {10, 10, 18, 0},
              {15, 15, 75, 0},
              {30, 30, 20, 0},
              {45, 45, 228, 0},
              {60, 60, 23, 0}},
             0,
             0,
             0,
             0},
            {"AutoSat",
             38315,
             {{2, 2, 198, 0}, {5, 5, 117, 0}, {30, 30, 20, 0}, {60, 60, 23, 0}},
             0,
             0,
             0,
             0},
            {"ControlSat", 337, {{5, 1440, 45, 0}}, 0, 0, 0, 0},
            {"IriSat", 113815, {{5, 1440, 45, 0}}, 0, 0, 0, 0},
        };
        for (const Tabela& t : tabelas) {
            // Common to all technologies: just below 0, 0 itself and just above 60, where the
            // choice may depend on whether messages are on.
            QList<int> intervalos{-1, 0, 61};
            // Adds one step below each band, both its ends and one step above: 1 to 7 gives 0, 1,
            // 7 and 8. For the band that ends at INT_MAX one more step would overflow, so 100000
            // and INT_MAX are used instead.
            for (const Faixa& f : t.faixas)
                intervalos << f.de - 1 << f.de << (f.ate < INT_MAX ? f.ate : 100000)
                           << (f.ate < INT_MAX ? f.ate + 1 : INT_MAX);
            // Neighbouring bands give the same values twice, such as 8 from 7 + 1 and from 9 - 1.
            // std::unique drops only adjacent duplicates, so the list must be sorted first;
            // otherwise row names would repeat.
            std::sort(intervalos.begin(), intervalos.end());
            intervalos.erase(std::unique(intervalos.begin(), intervalos.end()), intervalos.end());
            for (const int i : intervalos)
                for (const bool mostra : {true, false}) {
                    // Stays "-" when neither a band nor one of the two fallbacks applies, which
                    // stands for no command.
                    QString escolha = QStringLiteral("-");
                    for (const Faixa& f : t.faixas)
                        if (f.de <= i && i <= f.ate)
                            escolha = QStringLiteral("%1 (%2)").arg(f.codigo).arg(
                                f.registrado ? f.registrado : i);
                    // Applies only where no band matched. For -1 without messages this gives "117
                    // (-1)" for Rodosis, which records the value as given, and "74 (6)" for Jabur.
                    if (escolha == QLatin1String("-") && !mostra && i < 0 && t.abaixoDeZero)
                        escolha = QStringLiteral("%1 (%2)")
                                      .arg(t.abaixoDeZero)
                                      .arg(t.registradoAbaixo ? t.registradoAbaixo : i);
                    // For 61 without messages Rodosis gives "23 (61)" and Jabur "23 (60)".
                    // AutotracWeb never comes here, since its last band already covers everything
                    // above 60.
                    if (escolha == QLatin1String("-") && !mostra && i > 60 && t.acimaDeSessenta)
                        escolha = QStringLiteral("%1 (%2)")
                                      .arg(t.acimaDeSessenta)
                                      .arg(t.registradoAcima ? t.registradoAcima : i);
                    QTest::addRow("%s %d%s", t.nome, i, mostra ? "" : ", silent")
                        << t.empresa << i << mostra << escolha;
                }
        }
    }
    // Tests the choice alone, without a database. The 60 that Celtec assumes for 0 is therefore
    // not part of it: here 0 yields no command.
    void tabelaDeIntervalos() {
        QFETCH(int, empresa);
        QFETCH(int, intervalo);
        QFETCH(bool, mostra);
        QFETCH(QString, escolha);
        const PerfilTecnologia* perfil = PerfilDaEmpresa(empresa);
        // Stops the row before the profile is dereferenced, since a company may be unknown or have
        // no interval change.
        QVERIFY(perfil && perfil->intervalo);
        const auto e = TObjTecnologias::EscolheComando(*perfil->intervalo, intervalo, mostra);
        QCOMPARE(e ? QStringLiteral("%1 (%2)").arg(e->cdComando).arg(e->registrado)
                   : QStringLiteral("-"),
                 escolha);
    }

    // The duration code by hours and level, and the binary text it makes.
    void codigoDuracaoHoras_data() {
        QTest::addColumn<int>("horas");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("dsCmdBin");
        QTest::addColumn<QString>("binario");
        QTest::addColumn<int>("duracao");
        // -1 means that no duration was asked for; the default then depends on the level, 48 hours
        // here and 18 for level 1. The old "-1" of the binary is cut off and not kept before the
        // new code.
        QTest::newRow("none, level 2") << -1 << "2"
                                       << "P-1"
                                       << "P-48" << 48;
        QTest::newRow("none, level 1") << -1 << "1"
                                       << "P-1"
                                       << "P-18" << 18;
        // 0 is treated like 1 hour and not like "none". The empty level plays no part in the short
        // bands.
        QTest::newRow("0 hours") << 0 << ""
                                 << "P"
                                 << "P-1" << 1;
        QTest::newRow("2 hours") << 2 << "3"
                                 << "P"
                                 << "P-2" << 2;
        // The upper end of the band 3 to 5. Codes are not rounded up: 5 hours become 4.
        QTest::newRow("5 hours") << 5 << "3"
                                 << "P"
                                 << "P-4" << 4;
        QTest::newRow("9 hours") << 9 << "1"
                                 << "P"
                                 << "P-6" << 6;
        QTest::newRow("16 hours") << 16 << "1"
                                  << "P"
                                  << "P-12" << 12;
        // The level begins to matter at 17 hours: level 3 stays at 12, while level 1 already gets
        // 18.
        QTest::newRow("17 hours, level 3") << 17 << "3"
                                           << "P"
                                           << "P-12" << 12;
        QTest::newRow("18 hours, level 1") << 18 << "1"
                                           << "P"
                                           << "P-18" << 18;
        QTest::newRow("36 hours, level 2") << 36 << "2"
                                           << "P"
                                           << "P-24" << 24;
        // 18 is the highest code at level 1, whatever the hours up to 99.
        QTest::newRow("36 hours, level 1") << 36 << "1"
                                           << "P"
                                           << "P-18" << 18;
        // The blanks around the level must be ignored, or this would not be taken for level 3.
        QTest::newRow("99 hours, level 3 with blanks") << 99 << " 3 "
                                                       << "P"
                                                       << "P-48" << 48;
        // The lower end of every band, and the bands whose code depends on the level.
        QTest::newRow("1 hour") << 1 << "1"
                                << "P"
                                << "P-1" << 1;
        QTest::newRow("3 hours") << 3 << "1"
                                 << "P"
                                 << "P-4" << 4;
        QTest::newRow("6 hours") << 6 << "2"
                                 << "P"
                                 << "P-6" << 6;
        QTest::newRow("10 hours") << 10 << "1"
                                  << "P"
                                  << "P-12" << 12;
        QTest::newRow("17 hours, level 1") << 17 << "1"
                                           << "P"
                                           << "P-18" << 18;
        // At level 2 the code 12 reaches up to 18 hours, and 24 begins only at 19.
        QTest::newRow("18 hours, level 2") << 18 << "2"
                                           << "P"
                                           << "P-12" << 12;
        QTest::newRow("19 hours, level 2") << 19 << "2"
                                           << "P"
                                           << "P-24" << 24;
        QTest::newRow("19 hours, level 1") << 19 << "1"
                                           << "P"
                                           << "P-18" << 18;
        QTest::newRow("37 hours, level 3") << 37 << "3"
                                           << "P"
                                           << "P-48" << 48;
        QTest::newRow("37 hours, level 1") << 37 << "1"
                                           << "P"
                                           << "P-18" << 18;
        QTest::newRow("99 hours, level 1") << 99 << "1"
                                           << "P"
                                           << "P-18" << 18;
        // Past 99 hours there is no code and -1 is used as it is. The text is "A", the dash and
        // "-1", hence the two dashes.
        QTest::newRow("100 hours") << 100 << "2"
                                   << "A-B-C"
                                   << "A--1" << -1;
        // Only -1 means "none"; any other negative value such as this gets the invalid code -1 and
        // not the default hours.
        QTest::newRow("-2 hours") << -2 << "1"
                                  << "P"
                                  << "P--1" << -1;
    }
    void codigoDuracaoHoras() {
        QFETCH(int, horas);
        QFETCH(QString, nivel);
        QFETCH(QString, dsCmdBin);
        QFETCH(QString, binario);
        QFETCH(int, duracao);
        AuditDatabase base;
        // Built directly on a profile and a connection, without the fixture, because the duration
        // code depends only on the arguments.
        TObjTecnologias obj(*PerfilDaClasse("TObjIntegracaoJabur"), nullptr,
                            base.connection(QStringLiteral("AdoDbGeral")));
        QString texto;
        // Gives two results: the binary text through its third argument and the code, in hours,
        // kept in the object for Duracao. The monitoring records that code in minutes.
        obj.CodigoDuracaoHoras(horas, nivel, texto, dsCmdBin);
        QCOMPARE(texto, binario);
        QCOMPARE(obj.Duracao(), duracao);
    }

    // Every class of the technology table is a row, each with its company.
    void classes() {
        const std::pair<const char*, int> classes[] = {{"TObjIntegracaoRodosis", 54637},
                                                       {"TObjIntegracaoJabur", 17803},
                                                       {"TObjIntegracaoControlSat", 337},
                                                       {"TObjIntegracaoIriSat", 113815},
                                                       {"TObjIntegracaoTRM", 318},
                                                       {"TObjIntegracaoGControl", 148246},
                                                       {"TObjIntegracaoCeltec", 177608},
                                                       {"TObjIntegracaoCielo", 236086},
                                                       {"TObjIntegracaoSascar", 164048},
                                                       {"TObjIntegracaoSitrack", 257552},
                                                       {"TObjIntegracaoAlfaTest", 246925},
                                                       {"TObjIntegracaoOmnilink", 37206},
                                                       {"TObjIntegracaoIturan", 11679},
                                                       {"TObjIntegracaoControlloc", 75657},
                                                       {"TObjIntegracaoSighra", 580314},
                                                       {"TObjIntegracaoAutoSat", 38315},
                                                       {"TObjIntegracaoAutotracWeb", 696234},
                                                       {"TObjIntegracaoOnixSatSPY", 1412101},
                                                       {"TObjIntegracaoAutoTrac", 211}};
        // The equal size makes the check work both ways: a class added to the table without being
        // listed here fails too.
        QCOMPARE(PerfisTecnologia().size(), std::size(classes));
        for (const auto& [classe, empresa] : classes) {
            const PerfilTecnologia* p = PerfilDaClasse(classe);
            QVERIFY2(p, classe);
            // Compares pointers: looking up by company must lead to the same table entry as
            // looking up by class, so no two classes may share a company.
            QCOMPARE(PerfilDaEmpresa(empresa), p);
        }
    }
};

// Runs without a graphical application, so no real window can open; the boxes exist only through
// the scripted messages.
QTEST_GUILESS_MAIN(TestIntervalo)
#include "tst_intervalo.moc"
