/*
 * Queues commands, composite commands, macros and messages for tracked vehicles and checks what
 * each send leaves behind: the CMDVEIC rows, the customer's events, the monitoring notes and the
 * boxes shown. Most of it is one table of cases, where a case prepares the database, calls a
 * writer and lists the expected result, and a single test runs them all. The remaining tests look
 * closer at times, block states, rollback, logging and the lookup of the active monitoring. Each
 * database test starts from its own AuditDatabase, and where the fixture is used it must be filled
 * before a case adds its own obstacle, such as an occupied external code or a dropped table.
 */
#include <QtTest>

#include <functional>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "platform/db/ProcedureRegistry.h"
#include "tech/lib/EmpresasRastreamento.h"
#include "tech/lib/UFuncIntegracao.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::AuditDatabase;

namespace {

// Tracker 999 of Autotrac (211) has two active monitorings, 5 and 7 (the newer, trip 20);
// tracker 888 only a cancelled one, 777 an ended one; 555's plate has no vehicle; 222, 333 and
// 444 are Omnilink, Jabur and AutoSat units. Customer 10 ties events 31 and 32 to command 50 and
// event 33 to composite 60, whose parts are 51, 52 and 53 at level 2 for Autotrac, 51 and 52 at
// the empty level for Omnilink and 51 at level "NULL" for Jabur. Part 51 blocks the vehicle.
void fixture(const AuditDatabase& base) {
    // The only vehicle row: plate ABC1234 resolves to vehicle 3, and every other plate in the
    // cases resolves to none.
    base.exec(
        QStringLiteral("INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr) "
                       "VALUES (3, 'ABC1234', 211, '999')"));
    // The situation decides who can be reached: 0 and 1 count as active, 3 is the cancelled and 4
    // the ended monitoring. Monitoring 5 has no trip, so a lookup that wrongly took the older of
    // tracker 999's two would show at once.
    base.exec(QStringLiteral(
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao, cdCli) VALUES (5, NULL, 211, '999', 'ABC1234', 0, 10), (7, 20, 211, '999', "
        "'ABC1234', 1, 10), (8, 21, 211, '888', 'DEF5678', 3, 10), (9, 22, 211, '777', "
        "'GHI9012', 4, 10), (11, 23, 211, '555', 'NOV0001', 1, 10), (12, 24, 37206, '222', "
        "'ABC1234', 1, 10), (13, 25, 17803, '333', 'ABC1234', 1, 10), (14, 26, 38315, '444', "
        "'ABC1234', 1, 10)"));
    // Values are customer, command and event, given without a column list, so they depend on the
    // table's column order.
    base.exec(QStringLiteral(
        "INSERT INTO EventoComando VALUES (10, 50, 31), (10, 50, 32), (10, 60, 33)"));
    // Only 60 has type 1, the composite. The block mark is on 50 and on part 51, not on 60 itself.
    base.exec(QStringLiteral(
        "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSitBloqueio) VALUES (50, 'BLOQUEIO', 0, 1), "
        "(51, 'BLOQUEIA', 0, 1), (52, 'TRAVA BAU', 0, NULL), (53, 'SIRENE', 0, NULL), (60, "
        "'BLOQUEIO TOTAL', 1, NULL)"));
    // The binary texts here replace the caller's when a composite is split: b1 is queued as B1.
    // Only part 51 on Autotrac supports confirmation, which is what makes its block a confirmed
    // one.
    base.exec(QStringLiteral(
        "INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, dsCmdBin, flSuporteConf) "
        "VALUES (51, 211, '2', 'b1', 1), (52, 211, '2', 't1', 0), (53, 211, '2', 's1', 0), (51, "
        "37206, '', 'ob1', 0), (52, 37206, '', 'ot1', 0), (51, 17803, 'NULL', 'jb1', 0)"));
    // Parts are found by composite, company and level together. Level 9 for Autotrac therefore
    // finds nothing, and Jabur's single part is found only under the text NULL.
    base.exec(QStringLiteral(
        "INSERT INTO CMDCOMPOSTO VALUES (60, 51, 211, '2'), (60, 52, 211, '2'), (60, 53, 211, "
        "'2'), (60, 51, 37206, ''), (60, 52, 37206, ''), (60, 51, 17803, 'NULL')"));
    // The counter stands at 100, so the first code drawn is 101 and the next 102. The expected
    // rows and the occupied codes rely on these numbers.
    base.exec(
        QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES "
                       "('cdMsgAutoTrac', 100)"));
}

// Makes one chosen insert fail in the database itself: the code is already taken and the index
// refuses a second one. With 55 the caller's own code collides, with 101 the second part of a
// composite, with 102 the third. The row written here stays and must be counted in what the tests
// expect.
void garanteIdExternoUnico(const AuditDatabase& base, int ocupado) {
    base.exec(QStringLiteral("CREATE UNIQUE INDEX IX_TESTE ON CMDVEIC (idExterno)"));
    base.exec(QStringLiteral("INSERT INTO CMDVEIC (idExterno) VALUES (%1)").arg(ocupado));
}

// The key procedure answers 0 from now on: no code can be drawn.
void semCodigos(const AuditDatabase&) {
    // The replacement takes the same two parameters as the real procedure but ignores them, so a
    // draw for whatever counter gets one row with NovoCod 0.
    db::ProcedureRegistry::instance().add(
        QStringLiteral("BuscaID"), {QStringLiteral("Campo"), QStringLiteral("inc")},
        [](db::ProcedureContext&, QList<db::ProcParam>&) {
            db::ResultSet rs;
            rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
            rs.rows.append(QVariantList{0});
            db::ProcResult p;
            p.resultSets.append(rs);
            return p;
        });
}

const QString kSemParte =
    QStringLiteral("Não há nenhum comando simples associado a este comando para esta tecnologia.");
const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código de controle externo.\rComando não foi enviado. "
    "Por favor, tente enviar novamente.");
// A CMDVEIC row as text has 21 fields, NULL shown as ~. Only the thirteenth, the external code, is
// set, which is the row that garanteIdExternoUnico leaves.
const QString kOcupado55 = QStringLiteral("~|~|~|~|~|~|~|~|~|~|~|~|55|~|~|~|~|~|~|~|~");
const QString kOcupado101 = QStringLiteral("~|~|~|~|~|~|~|~|~|~|~|~|101|~|~|~|~|~|~|~|~");

// One send and everything it should leave. The calls are stored as functions because the list is
// built once, while each send must run against the database of its own test.
struct Caso {
    const char* nome;
    // Runs after the fixture, so it can add to it or put an obstacle in its way.
    std::function<void(const AuditDatabase&)> preparo;
    std::function<ResultadoFila()> envia;
    ResultadoFila resultado;
    // Fields in column order, with agora for a current time. Counted from 0, field 1 is the
    // operator, 10 the monitoring, 11 the trip and 12 the external code; writers reads 1, 10 and
    // 11 again to build the expected events.
    QStringList linhas;
    QStringList eventos;  // cdEvento of the MonitEvento rows
    QStringList notas;    // "operator:text" of the monitoring notes (texts as prefixes)
    QStringList caixas;
};

using R = ResultadoFila;
const auto nada = [](const AuditDatabase&) {};
// Wraps a number as a code already drawn, so the writer uses it as given and the counter does not
// move.
IdExterno cod(int c) {
    return IdExterno::Sorteado(c);
}

// A static list, built on the first call and then kept, so an index from writers_data means the
// same case in writers and references to a case stay valid.
const QList<Caso>& casos() {
    static const QList<Caso> lista = {
        {"closed tracker: command",
         nada,
         [] {
             // Tracker 888 has only the cancelled monitoring 8. The send ends before anything is
             // written, and there is neither a note nor a box: the result alone tells the caller.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "888", true, cod(55), 50, "", 0,
                                     0);
         },
         R::SemMonitoracao,
         {},
         {},
         {},
         {}},
        {"closed tracker: composite",
         nada,
         [] {
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "888", true, cod(55), 60, "",
                                             "2", 0, 0, 1);
         },
         R::SemMonitoracao,
         {},
         {},
         {},
         {}},
        {"closed tracker: macro",
         nada,
         [] { return EnviaMacroVeic("Macro", "m", 211, "888", true, cod(55), "12", 3, ""); },
         R::SemMonitoracao,
         {},
         {},
         {},
         {}},
        {"closed tracker: message",
         nada,
         [] { return EnviaMensagemVeic("oi", 31, 211, "888", cod(55), "", ""); },
         R::SemMonitoracao,
         {},
         {},
         {},
         {}},
        {"ended monitoring: a message still goes, a command does not",
         nada,
         [] {
             // Two sends in one case. If the command with code 54 were accepted, the case would
             // return Falhou and fail; so the single expected row, with code 56, is the message's.
             // Its vehicle is NULL because plate GHI9012 has no vehicle row.
             if (EnviaComandoVeic("Bloqueio", "blq", 31, 211, "777", true, cod(54), 50, "", 0, 0) !=
                 R::SemMonitoracao)
                 return R::Falhou;
             return EnviaMensagemVeic("oi", 31, 211, "777", cod(56), "", "");
         },
         R::Enfileirado,
         {"~|31|0|OI|OI|agora|agora|agora|agora|~|9|22|56|GHI9012|211|777||~|0|~|~"},
         {},
         {},
         {}},
        {"empty plate: the tracker's newest monitoring replaces the given one",
         nada,
         [] {
             // Monitoring 99 and trip 0 are passed on purpose as wrong values. With an empty plate
             // the writer looks the tracker up and uses monitoring 7, trip 20 and plate ABC1234
             // instead.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", false, cod(55), 50, "", 99,
                                     0);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIO|BLQ|agora|agora|agora|agora|0|7|20|55|ABC1234|211|999|~|50|3|~|~"},
         {"31", "32"},
         {},
         {}},
        {"unknown plate: command vehicle NULL",
         nada,
         [] {
             // A given plate is kept even when no vehicle has it: ZZZ0000 goes into the row, the
             // vehicle is NULL, and the monitoring and trip stay as the caller passed them.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(55), 50,
                                     "ZZZ0000", 7, 20);
         },
         R::Enfileirado,
         {"~|31|0|BLOQUEIO|BLQ|agora|agora|agora|agora|1|7|20|55|ZZZ0000|211|999|~|50|3|~|~"},
         {"31", "32"},
         {},
         {}},
        {"unknown plate: macro vehicle -1, empty binary NULL",
         nada,
         [] { return EnviaMacroVeic("Macro", "", 211, "555", true, cod(57), "12", 3, ""); },
         R::Enfileirado,
         {"-1|44|0|Macro|~|agora|agora|agora|agora|1|11|23|57|NOV0001|211|555|~|~|2|12|3"},
         {},
         {"44:Macro"},
         {}},
        {"macro for a monitoring coded 0: monitoring -1",
         [](const AuditDatabase& b) {
             // Code 0 is a row that really exists here. The macro finds it and its plate gives
             // vehicle 3, yet the queue row carries monitoring -1 and a NULL trip.
             b.exec(
                 QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, "
                                "cdEndRastr, nrPlacaVeic, flSituacao, cdCli) VALUES (0, 0, 211, "
                                "'666', 'ABC1234', 1, 10)"));
         },
         [] { return EnviaMacroVeic("Macro", "m", 211, "666", true, cod(57), "12", 3, ""); },
         R::Enfileirado,
         {"3|44|0|Macro|m|agora|agora|agora|agora|1|-1|~|57|ABC1234|211|666|~|~|2|12|3"},
         {},
         {"44:Macro"},
         {}},
        {"unknown plate: message vehicle NULL",
         nada,
         [] { return EnviaMensagemVeic("ok", 31, 211, "555", cod(58), "", ""); },
         R::Enfileirado,
         {"~|31|0|OK|OK|agora|agora|agora|agora|~|11|23|58|NOV0001|211|555||~|0|~|~"},
         {},
         {},
         {}},
        {"trip 0 is written as NULL",
         nada,
         [] {
             // Same call as a normal send except for the trip. The events follow the row, so their
             // trip is expected as NULL too.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(55), 50,
                                     "ABC1234", 7, 0);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIO|BLQ|agora|agora|agora|agora|1|7|~|55|ABC1234|211|999|~|50|3|~|~"},
         {"31", "32"},
         {},
         {}},
        {"composite of three parts: caller's code, two fresh ones, events three times",
         nada,
         [] {
             // The caller's code 55 goes to the first part, and the other two draw 101 and 102.
             // Names and binary texts come from the parts, so the caller's Total and x appear in
             // no row. Event 33 is tied to the composite and not to its parts, yet it is written
             // once for each part queued.
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                             "ABC1234", "2", 7, 20, 1);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIA|B1|agora|agora|agora|agora|1|7|20|55|ABC1234|211|999|2|51|3|~|~",
          "3|31|0|TRAVA BAU|T1|agora|agora|agora|agora|1|7|20|101|ABC1234|211|999|2|52|3|~|~",
          "3|31|0|SIRENE|S1|agora|agora|agora|agora|1|7|20|102|ABC1234|211|999|2|53|3|~|~"},
         {"33", "33", "33"},
         {"31:Veículo Bloqueado as "},
         {}},
        {"Omnilink composite: parts and rows at the empty level",
         nada,
         [] {
             // Level 7 is passed but must be ignored for this company: its parts are stored at the
             // empty level, and the rows carry the empty level as well. Two parts use codes 55 and
             // 101.
             return EnviaComandoVeicComposto("Total", "x", 31, 37206, "222", false, cod(55), 60,
                                             "ABC1234", "7", 12, 24, 1);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIA|OB1|agora|agora|agora|agora|0|12|24|55|ABC1234|37206|222||51|3|~|~",
          "3|31|0|TRAVA BAU|OT1|agora|agora|agora|agora|0|12|24|101|ABC1234|37206|222||52|3|~|~"},
         {"33", "33"},
         {"31:Veículo Bloqueado as "},
         {}},
        {"another company without a level: the text NULL",
         nada,
         [] {
             // The empty level becomes the four letters NULL, both to find the part and in the
             // row. This is not a database NULL, which would show as ~.
             return EnviaComandoVeicComposto("Total", "x", 31, 17803, "333", false, cod(55), 60,
                                             "ABC1234", "", 13, 25, 1);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIA|JB1|agora|agora|agora|agora|0|13|25|55|ABC1234|17803|333|NULL|51|3|~|~"},
         {"33"},
         {"31:Veículo Bloqueado as "},
         {}},
        {"a type other than 1 is no composite: one row with the caller's texts",
         nada,
         [] {
             // Type 2 with the same composite 60: no split, so the row names command 60 itself,
             // keeps the caller's texts in capitals and has one event.
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                             "ABC1234", "2", 7, 20, 2);
         },
         R::Enfileirado,
         {"3|31|0|TOTAL|X|agora|agora|agora|agora|1|7|20|55|ABC1234|211|999|2|60|3|~|~"},
         {"33"},
         {},
         {}},
        {"no part for the level: box, no row",
         nada,
         [] {
             // The composite exists but has no part at level 9. The operator is told by a box, and
             // unlike a failed insert this leaves no note.
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                             "ABC1234", "9", 7, 20, 1);
         },
         R::Falhou,
         {},
         {},
         {},
         {kSemParte}},
        {"message: accents and quote gone, capitals",
         nada,
         [] {
             // The empty plate makes the writer find monitoring 7 by the tracker. The two literals
             // of the expected row join into one string, so a comma between them would turn one
             // row into two.
             return EnviaMensagemVeic("Atenção: não 'pare' já", 31, 211, "999", cod(59), "", "");
         },
         R::Enfileirado,
         {"3|31|0|ATENCAO: NAO PARE JA|ATENCAO: NAO PARE "
          "JA|agora|agora|agora|agora|~|7|20|59|ABC1234|211|999||~|0|~|~"},
         {},
         {},
         {}},
        {"macro: accents and quote gone, letter case kept",
         nada,
         [] {
             // The macro has no operator argument: the 44 in the row and in the note is the CODUSR
             // that init sets.
             return EnviaMacroVeic("Chegada à área d'entrega", "Bin ção", 211, "999", false,
                                   cod(60), "7", 1, "ABC1234");
         },
         R::Enfileirado,
         {"3|44|0|Chegada a area dentrega|Bin "
          "cao|agora|agora|agora|agora|0|7|20|60|ABC1234|211|999|~|~|2|7|1"},
         {},
         {"44:Chegada a area dentrega"},
         {}},
        {"AutoSat message: its prefixes, in capitals, with the level",
         nada,
         [] { return EnviaMensagemVeic("Olá", 31, 38315, "444", cod(61), "", "n5"); },
         R::Enfileirado,
         {"3|31|0|MSG LIVRE - "
          "OLA|MSGGSM;OLA|agora|agora|agora|agora|~|14|26|61|ABC1234|38315|444|N5|~|0|~|~"},
         {},
         {},
         {}},
        {"failed insert: note by operator 0, no events",
         [](const AuditDatabase& b) { garanteIdExternoUnico(b, 55); },
         [] {
             // Code 55 is already taken, so the insert fails. The only row left is the one the
             // preparation wrote, and the note is signed by operator 0 although operator 31 was
             // sending.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(55), 50,
                                     "ABC1234", 7, 20);
         },
         R::Falhou,
         {kOcupado55},
         {},
         {"0:Não foi possivel enviar o comando Bloqueio"},
         {}},
        {"failed insert of a message: note by operator 0 with the cleaned text",
         [](const AuditDatabase& b) { garanteIdExternoUnico(b, 55); },
         [] { return EnviaMensagemVeic("Olá 'x'", 31, 211, "999", cod(55), "ABC1234", ""); },
         R::Falhou,
         {kOcupado55},
         {},
         {"0:Não foi possivel enviar o comando Ola x"},
         {}},
        {"a failed draw (-2) is refused: no row",
         nada,
         [] {
             // No index is in the way here, so the absence of a row shows that -2 is turned down
             // before it could be stored as a code.
             return EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(-2), 50,
                                     "ABC1234", 7, 20);
         },
         R::Falhou,
         {},
         {},
         {"0:Não foi possivel enviar o comando Bloqueio"},
         {}},
        {"no external code: stored as 0",
         nada,
         [] { return EnviaMensagemVeic("oi", 31, 211, "999", IdExterno::Nenhum(), "ABC1234", ""); },
         R::Enfileirado,
         {"3|31|0|OI|OI|agora|agora|agora|agora|~|7|20|0|ABC1234|211|999||~|0|~|~"},
         {},
         {},
         {}},
        {"simple command through the composite writer: type looked up, code drawn",
         nada,
         [] {
             // Type -1 means that the caller does not know the type. Command 50 has type 0 in CMD,
             // so it goes as a simple command, with the first drawn code, 101, and the text NULL
             // for its empty level.
             return EnviaComandoVeicComposto("Bloqueio", "blq", 31, 211, "999", true,
                                             IdExterno::ASortear(), 50, "ABC1234", "", 7, 20, -1);
         },
         R::Enfileirado,
         {"3|31|0|BLOQUEIO|BLQ|agora|agora|agora|agora|1|7|20|101|ABC1234|211|999|NULL|50|3|~|~"},
         {"31", "32"},
         {},
         {}},
        {"composite: a part that cannot be written leaves none",
         [](const AuditDatabase& b) { garanteIdExternoUnico(b, 101); },
         [] {
             // The first part, with 55, could be written by itself; the second draws 101 and
             // collides. Only the occupying row may remain, which shows that the parts are kept
             // all together or not at all.
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                             "ABC1234", "2", 7, 20, 1);
         },
         R::Falhou,
         {kOcupado101},
         {},
         {"0:Não foi possivel enviar o comando Total"},
         {}},
        {"composite: the second part's code cannot be drawn, no part written",
         semCodigos,
         [] {
             // The first part needs no draw because it has the caller's 55, so the failure comes
             // with the second. Even so no row may remain, and here the operator gets a box and no
             // note.
             return EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                             "ABC1234", "2", 7, 20, 1);
         },
         R::Falhou,
         {},
         {},
         {},
         {kSemCodigo}},
    };
    return lista;
}

}  // namespace

class TestFila : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The operator for macros, chosen different from the 31 that the other sends pass, so a
        // mix-up of the two would show in the rows.
        Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
        // Replaces the wait of the key lookup with nothing, so a case in which no code can be
        // drawn does not slow the test down.
        lib::setPausaBuscaID([](int) {});
    }

    void writers_data() {
        // The table carries only the index; the test reads the case itself from the same list.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i)
            QTest::newRow(casos()[i].nome) << i;
    }
    void writers() {
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // Boxes have to be scripted before the send, because they open during it and need an
        // answer for the writer to go on. A case that expects none scripts none.
        for (int i = 0; i < c.caixas.size(); ++i)
            caixas.answer(ui::MsgButton::Ok, c.caixas[i]);
        fixture(base);
        c.preparo(base);

        // Compared as int so that a failure prints the two numbers.
        QCOMPARE(int(c.envia()), int(c.resultado));
        const QStringList fila = test::readRows(base, test::rows::CmdVeic);
        KDV_COMPARE_ROWS(test::rows::CmdVeic, fila, c.linhas);
        // Each event of the customer's command: the monitoring, the trip (NULL when none) and
        // the operator of the queue row, at the queued time.
        QStringList eventos;
        for (const QString& e : c.eventos) {
            // The expected events are derived from the first expected queue row, which is enough
            // for a composite because its parts share monitoring, trip and operator. With fields
            // 10, 11 and 1 being 7, 20 and 31, event 32 gives 7|32|20, then the time, and 31 as
            // the operator.
            const QStringList f = c.linhas.value(0).split(QLatin1Char('|'));
            eventos << QStringLiteral("%1|%2|%3|~|~|agora|~|~|%4|~|~|~|~")
                           .arg(f.value(10), e, f.value(11), f.value(1));
        }
        KDV_COMPARE_ROWS(test::rows::MonitEvento, test::readRows(base, test::rows::MonitEvento),
                         eventos);
        const QList<QVariantList> notas = base.rows(
            QStringLiteral("SELECT CdOp, dsDesc FROM MONITCHECKPOINT ORDER BY cdCheckPoint"));
        // The sizes are compared first: a mismatch ends the test here, so the loop below cannot
        // index past the expected notes.
        QCOMPARE(notas.size(), c.notas.size());
        for (int i = 0; i < notas.size(); ++i) {
            const QString nota =
                notas[i].value(0).toString() + QLatin1Char(':') + notas[i].value(1).toString();
            // Compared as a prefix because some texts go on after the part that can be known
            // beforehand, as the block note does after its final "as ".
            QVERIFY2(nota.startsWith(c.notas[i]), qPrintable(nota));
        }
        QCOMPARE(caixas.texts(), c.caixas);
        QVERIFY(caixas.unexpected().isEmpty());
        // Every box a writer shows has to be an error box with this caption, whichever case
        // produced it.
        for (const test::ShownBox& b : caixas.shown()) {
            QCOMPARE(b.caption, QStringLiteral("Erro!"));
            QCOMPARE(b.icon, ui::MsgIcon::Error);
        }
    }

    // The queued time is the server's, to the second, and the events carry the same.
    void commandAndEventsShareTheServerSecond() {
        AuditDatabase base;
        fixture(base);
        QCOMPARE(EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(55), 50, "ABC1234",
                                  7, 20),
                 R::Enfileirado);
        const QVariantList linha =
            base.rows(QStringLiteral("SELECT dtComando, dtEnvio FROM CMDVEIC")).value(0);
        const QDateTime dtComando = linha.value(0).toDateTime();
        // The time is cut to whole seconds. Events are compared with it for exact equality below,
        // so a leftover fraction on either side would break the match.
        QCOMPARE(dtComando.time().msec(), 0);
        // One second of difference is allowed in either direction, since the two columns need not
        // be filled in the same instant.
        QVERIFY(qAbs(dtComando.secsTo(linha.value(1).toDateTime())) <= 1);
        for (const QVariantList& e : base.rows(QStringLiteral("SELECT dtEvt, cdViag, cdOp FROM "
                                                              "MonitEvento"))) {
            QCOMPARE(e.value(0).toDateTime(), dtComando);
            QCOMPARE(e.value(1).toInt(), 20);
            QCOMPARE(e.value(2).toInt(), 31);
        }
    }

    // The part that blocks the vehicle, offered with the unit's confirmation, sets the
    // confirmed block once the parts are queued; a composite that fails sets nothing.
    void compositePartsApplyTheirStatesAfterTheRows() {
        AuditDatabase base;
        fixture(base);
        QCOMPARE(EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                          "ABC1234", "2", 7, 20, 1),
                 R::Enfileirado);
        // Part 51 both blocks the vehicle and supports confirmation on Autotrac, and that pair
        // gives state 2.
        QCOMPARE(base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO WHERE cdMonit = 7"))
                     .toInt(),
                 2);

        // A second, untouched database: in the first one monitoring 7 is already blocked, and a
        // state wrongly set by the failing send could not be told from it.
        AuditDatabase outra;
        fixture(outra);
        // 102 is the code of the third part. The blocking part comes first and has already been
        // handled when the failure happens, so a state applied part by part would be visible here.
        garanteIdExternoUnico(outra, 102);
        QCOMPARE(EnviaComandoVeicComposto("Total", "x", 31, 211, "999", true, cod(55), 60,
                                          "ABC1234", "2", 7, 20, 1),
                 R::Falhou);
        QVERIFY(outra.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO WHERE cdMonit = 7"))
                    .isNull());
        // The one row is the occupying one; the two parts before the failure are gone.
        QCOMPARE(outra.value(QStringLiteral("SELECT COUNT(*) FROM CMDVEIC")).toInt(), 1);
    }

    void failedInsertIsLoggedInTheHelpersFile() {
        AuditDatabase base;
        fixture(base);
        garanteIdExternoUnico(base, 55);
        QCOMPARE(EnviaComandoVeic("Bloqueio", "blq", 31, 211, "999", true, cod(55), 50, "ABC1234",
                                  7, 20),
                 R::Falhou);
        // Exactly one block: the failure must be logged, and not once more by a caller further up.
        QCOMPARE(base.blockSubjects(QStringLiteral("ADOExecuteSQL_Korvid.log")).size(), 1);
    }

    void activeMonitoringOfATracker_data() {
        // The tracker is text, not a number: 000 must reach the lookup with its zeros.
        QTest::addColumn<QString>("rastreador");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("monit");
        QTest::addColumn<int>("viagem");
        QTest::addColumn<QString>("placa");
        QTest::newRow("two active: the highest code") << "999" << 1 << 7 << 20 << "ABC1234";
        // When nothing is found both codes become -1, but the plate is left as the caller had it,
        // hence antes in the rows without a match.
        QTest::newRow("only a cancelled one") << "888" << -1 << -1 << -1 << "antes";
        QTest::newRow("only an ended one") << "777" << -1 << -1 << -1 << "antes";
        QTest::newRow("unknown tracker") << "000" << -1 << -1 << -1 << "antes";
    }
    void activeMonitoringOfATracker() {
        QFETCH(QString, rastreador);
        QFETCH(int, resultado);
        QFETCH(int, monit);
        QFETCH(int, viagem);
        QFETCH(QString, placa);
        AuditDatabase base;
        fixture(base);
        int cdMonit = 0, cdViag = 0;
        QString nrPlaca = QStringLiteral("antes");
        QCOMPARE(RecuperaMonitViag(211, rastreador, cdMonit, cdViag, nrPlaca), resultado);
        QCOMPARE(cdMonit, monit);
        QCOMPARE(cdViag, viagem);
        QCOMPARE(nrPlaca, placa);
        // Both are set back to 0 so that the second form has to write its own results; otherwise
        // the values of the first call would pass for them.
        cdMonit = cdViag = 0;
        QCOMPARE(RecuperaMonitViag(211, rastreador, cdMonit, cdViag), resultado);
        QCOMPARE(cdMonit, monit);
        QCOMPARE(cdViag, viagem);
    }

    void unreadableMonitoringGoesToTheIntegrationLog_data() {
        // Chooses the overload. Both log under the same routine name and differ only in the action
        // they recommend.
        QTest::addColumn<bool>("comPlaca");
        QTest::addColumn<QString>("acao");
        QTest::newRow("second form")
            << true << "Entrar em contato com o desenvolvimento informando o cdLog.";
        QTest::newRow("first form") << false << "Entrar em contato com a equipe de integração";
    }
    void unreadableMonitoringGoesToTheIntegrationLog() {
        QFETCH(bool, comPlaca);
        QFETCH(QString, acao);
        AuditDatabase base;
        // Links the executable to company 40. The log entry is filed under this code and not under
        // 211, the company whose tracker was being looked up.
        base.exec(QStringLiteral("INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40)"));
        // Without the table the read itself fails, which is a different path from finding no
        // monitoring, although both return -1.
        base.exec(QStringLiteral("DROP TABLE MONITORACAO"));
        int cdMonit = 0, cdViag = 0;
        QString nrPlaca;
        QCOMPARE(comPlaca ? RecuperaMonitViag(211, QStringLiteral("999"), cdMonit, cdViag, nrPlaca)
                          : RecuperaMonitViag(211, QStringLiteral("999"), cdMonit, cdViag),
                 -1);
        QCOMPARE(cdMonit, -1);
        const QVariantList log =
            base.rows(QStringLiteral("SELECT cdEmpRastrea, dsRotina, dsExcecao, dsAcao "
                                     "FROM LogIntegracao"))
                .value(0);
        QCOMPARE(log.value(0).toInt(), 40);
        QCOMPARE(log.value(1).toString(), QStringLiteral("RecuperaMonitViag"));
        const QString excecao = log.value(2).toString();
        // What stands between this opening and the parameters comes from the database layer, so
        // only the two ends are compared.
        QVERIFY2(excecao.startsWith(QStringLiteral(
                     "Erro ocorrido ao efetuar SELECT na tabela MONITORACAO. Exceção: ")),
                 qPrintable(excecao));
        QVERIFY(
            excecao.endsWith(QStringLiteral(". Parametros: cdEndRastr => 999 cdEmpRastrea => "
                                            "211")));
        QCOMPARE(log.value(3).toString(), acao);
    }

    // A read of the customer's command events that fails is recorded under the step's routine;
    // no event is written.
    void unreadableEventsGoToTheIntegrationLog_data() {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("rotina");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        // The first of the two reads: the parameters hold only the monitoring, because the
        // customer is not known yet.
        QTest::newRow("monitoring") << "MONITORACAO"
                                    << "GravaComandoMonitEvento"
                                    << "Erro ocorrido ao efetuar SELECT na tabela MONITORACAO. "
                                       "Exceção: "
                                    << ". Parametros: cdMonit => 7";
        // The second read. Its text names customer 10, which comes from monitoring 7, so the first
        // read must have worked before this one failed.
        QTest::newRow("command events") << "EventoComando"
                                        << "GravaComandoMonitEvento - 2"
                                        << "Erro ocorrido efetuar SELECT na tabela EVENTOCOMANDO. "
                                           "Exceção: "
                                        << ". Parametros: cdCli => 10 cdComando => 50";
    }
    void unreadableEventsGoToTheIntegrationLog() {
        QFETCH(QString, tabela);
        QFETCH(QString, rotina);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        AuditDatabase base;
        fixture(base);
        base.exec(QStringLiteral("INSERT INTO ExecutavelEmpRastrea VALUES ('Korvid.exe', 40)"));
        // Dropped only after the fixture, which fills both of these tables.
        base.exec(QStringLiteral("DROP TABLE ") + tabela);
        GravaComandoMonitEvento(50, 7, 20, 31, QDateTime::currentDateTime());
        const QList<QVariantList> log = base.rows(
            QStringLiteral("SELECT cdEmpRastrea, dsRotina, dsExcecao, dsAcao FROM LogIntegracao"));
        // One entry and no more: the step stops at the read that failed instead of going on to the
        // next.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value(0).toInt(), 40);
        QCOMPARE(log[0].value(1).toString(), rotina);
        const QString excecao = log[0].value(2).toString();
        QVERIFY2(excecao.startsWith(inicio) && excecao.endsWith(fim), qPrintable(excecao));
        QCOMPARE(log[0].value(3).toString(),
                 QStringLiteral("Entrar em contato com o desenvolvimento informando o cdLog."));
        QCOMPARE(test::readRows(base, test::rows::MonitEvento), QStringList());
    }

    // All or none: the second event fails, so the first is rolled back with it; the failure is
    // shown and recorded with the event that failed.
    void eventsAreWrittenAllOrNone() {
        AuditDatabase base;
        test::ScriptedMessages caixas;
        // The failure opens a box whose exact text is not the point here, so it is answered by
        // default and only counted later.
        caixas.answerAllWithDefault(true);
        fixture(base);
        // Command 50 has events 31 and 32 for this customer. The index and the row for 7 and 32
        // let the first insert through and stop the second, so a rollback has something to undo.
        base.exec(
            QStringLiteral("CREATE UNIQUE INDEX IX_TESTE ON MonitEvento (cdMonit, cdEvento)"));
        base.exec(
            QStringLiteral("INSERT INTO MonitEvento (cdMonit, cdEvento, cdop) VALUES (7, 32, 1)"));
        // A fixed time, because the log text repeats it and is compared literally below.
        const QDateTime quando(QDate(2026, 12, 14), QTime(9, 30, 15));
        // Trip 0 is passed here to show in the log that it reaches the insert as NULL.
        QVERIFY(!GravaComandoMonitEvento(50, 7, 0, 31, quando));
        // Counts the row planted above. A 2 would mean that event 31 survived the failure of event
        // 32.
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MonitEvento")).toInt(), 1);
        QCOMPARE(caixas.shown().size(), 1);
        const QVariantList log =
            base.rows(QStringLiteral("SELECT dsRotina, dsExcecao FROM LogIntegracao")).value(0);
        QCOMPARE(log.value(0).toString(), QStringLiteral("GravaComandoMonitEvento - 3"));
        const QString excecao = log.value(1).toString();
        QVERIFY2(excecao.startsWith(
                     QStringLiteral("Erro ocorrido ao executar INSERT na MONITEVENTO. Exceção: ")),
                 qPrintable(excecao));
        QVERIFY2(excecao.endsWith(QStringLiteral(". Parametros: cdMonit => 7 cdViag => NULL "
                                                 "cdEvento => 32cdOp => 31 dtEvt => 2026-12-14 "
                                                 "09:30:15")),
                 qPrintable(excecao));

        // True means that nothing failed, not that something was written: both of these calls
        // succeed and the count stays at 1.
        QVERIFY(GravaComandoMonitEvento(50, 8, 21, 31, quando));  // cancelled: nothing to write
        QVERIFY(GravaComandoMonitEvento(52, 7, 20, 31, quando));  // no event tied to it
        QCOMPARE(base.value(QStringLiteral("SELECT COUNT(*) FROM MonitEvento")).toInt(), 1);
    }

    // Every code of the tracking companies' table, GuardianCar's second code with its first.
    void catalogueOfTrackingCompanies() {
        const QList<std::pair<int, QString>> codigos = {
            {211, "Autotrac"},       {318, "TRM"},
            {337, "ControlSat"},     {11679, "Ituran"},
            {17803, "Jabur"},        {37206, "Omnilink"},
            {38315, "AutoSat"},      {39748, "GuardianCar"},
            {46081, "GuardianCar"},  {48780, "Get"},
            {54637, "RodoSis"},      {75657, "ControlLoc"},
            {113815, "IriSat"},      {148246, "GeoControl"},
            {164048, "Sascar"},      {177608, "Celtec"},
            {236086, "Cielo"},       {246925, "AlfaTest"},
            {257552, "Sitrack"},     {580314, "Sighra"},
            {669018, "Hps"},         {684461, "Veltec"},
            {696234, "AutotracWeb"}, {701811, "Positron"},
            {847325, "CarrierWeb"},  {929720, "ChipSat"},
            {1093381, "Ravex"},      {1412101, "Jabur Spy"},
            {1515658, "Linker"}};
        // The sizes must match as well, because the loop only goes through this list and would
        // miss a company added to the program's table alone.
        QCOMPARE(int(EmpresasRastreamento().size()), codigos.size());
        for (const auto& [codigo, nome] : codigos) {
            const std::optional<Tecnologia> t = TecnologiaDaEmpresa(codigo);
            QVERIFY2(t.has_value(), qPrintable(QString::number(codigo)));
            QCOMPARE(NomeTecnologia(*t), nome);
        }
        // Two codes lead to GuardianCar, but the way back gives one: 39748. The second code,
        // 46081, is still recognised as that technology.
        QCOMPARE(CodigoEmpresa(Tecnologia::GuardianCar), 39748);
        QVERIFY(EhTecnologia(46081, Tecnologia::GuardianCar));
        // Code 40, which the log tests above use for the executable, is not a tracking company and
        // must give no technology rather than a default one.
        QVERIFY(!TecnologiaDaEmpresa(40).has_value());
    }
};

QTEST_MAIN(TestFila)
#include "tst_fila.moc"
