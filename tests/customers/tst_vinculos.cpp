// The customer window's two-list pickers written at once: customer and user groups, forbidden
// commands, commands off logistics trips, AE print types, alerts not generated without an AE and
// alerts by AE state. Driven through their buttons, double clicks and keys offscreen on the
// embedded engine, with scripted boxes and a manual clock.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::controls::PickerMove;
using kdv::controls::StringGrid;
using kdv::controls::TwoListPicker;
using kdv::test::AmbienteCliente;
using kdv::test::assenta;
using kdv::ui::MsgButton;

namespace {

// The scripted box is matched against this text, so it has to equal the window's question letter
// for letter. Among these pickers the customer groups alone ask it.
const QString kPergunta =
    QStringLiteral("Deseja realmente aterar as informações de grupos para esse cliente?");

// Every list's offer: ALFA (1), BETA (2), GAMA (3); customer 102 holds one link of each table,
// which no move of customer 101 may touch.
void semeia(const AmbienteCliente& a) {
    // Explicit codes can go into the identity column of grupousuario only while IDENTITY_INSERT is
    // on. AlertaViolacaoCli gets two rows for customer 102, one for each value of flViagIniciada,
    // because the two alert lists are read separately and each has to find a link that must
    // survive. OP 7 is the operator the stamps are checked against.
    for (const char* sql : {
             "INSERT INTO GrupoCliente (cdgrupocli, dsnomegrupocli) VALUES (1, 'ALFA'), "
             "(2, 'BETA'), (3, 'GAMA')",
             "SET IDENTITY_INSERT grupousuario ON;"
             "INSERT INTO grupousuario (cdgrupo, dsNomeGrupo) VALUES (1, 'ALFA'), (2, 'BETA'), "
             "(3, 'GAMA');"
             "SET IDENTITY_INSERT grupousuario OFF",
             "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo) VALUES (1, 'ALFA', 0), (2, 'BETA', 1), "
             "(3, 'GAMA', 0)",
             "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (1, 'ALFA'), "
             "(2, 'BETA'), (3, 'GAMA')",
             "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
             "(1, 'ALFA', 1), (2, 'BETA', 2), (3, 'GAMA', 3)",
             "INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP) VALUES (7, 'OPERADOR7', 'OPERADOR')",
             "INSERT INTO GrupoClienteCli (cdGrupoCli, CdCli) VALUES (1, 102)",
             "INSERT INTO GRUPOUSUARIOCLI (cdGrupo, cdCli) VALUES (1, 102)",
             "INSERT INTO CliCMDNaoPerm (cdCli, cdCMD) VALUES (102, 1)",
             "INSERT INTO CMDNaoPermitidosLogistica (cdCli, cdCMD) VALUES (102, 1)",
             "INSERT INTO TipoPontoApoioNaoImp (cdCli, cdTipoApoio) VALUES (102, 1)",
             "INSERT INTO NConfNgerarSemAe (cdCli, cdTpNConf) VALUES (102, 1)",
             "INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, flViagIniciada) "
             "VALUES (102, NULL, 1, 1), (102, NULL, 1, 0)",
         })
        a.db->exec(QLatin1String(sql));
}

// Row 0 of the grid is the header, so reading starts at 1. dataRows says how many rows hold data,
// and an empty list gives an empty result instead of a blank name.
QStringList nomes(const StringGrid* g) {
    QStringList l;
    for (int r = 1; r <= TwoListPicker::dataRows(*g); ++r)
        l << g->cell(0, r);
    return l;
}

// Takes the first column of each row. The order of the result is the query's own, so queries that
// can return several codes need an ORDER BY for the comparison to be stable.
QList<int> codigos(const AmbienteCliente& a, const QString& sql) {
    QList<int> l;
    for (const QVariantList& r : a.db->rows(sql))
        l << r.value(0).toInt();
    return l;
}

// The row of that name made current and selected (with the others left as they are).
void escolhe(StringGrid* g, const QString& nome) {
    for (int r = 1; r < g->rows(); ++r)
        if (g->cell(0, r) == nome) {
            // The two calls count differently: setCurrentCell takes the data row from 0,
            // setRowSelected the grid row from 1 with the header as 0. For grid row 2 that is 1
            // and 2. NoUpdate keeps moving the current cell from changing the selection.
            g->setCurrentCell(r - 1, 0, QItemSelectionModel::NoUpdate);
            g->setRowSelected(r, true);
            return;
        }
    // Reached when the loop found no row. Without it a mistyped name would leave nothing selected,
    // and the move after it would do nothing.
    QFAIL(qPrintable(QStringLiteral("no row ") + nome));
}

// alvo picks the target list, dentro the direction (true adds to it, false takes away) and todas
// all rows instead of the chosen ones. The enabled check matters because click() on a disabled
// button does nothing, which a test would see merely as unchanged lists.
void clica(TwoListPicker* p, int alvo, bool dentro, bool todas) {
    QPushButton* b = p->button(alvo, dentro, todas);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    b->click();
    assenta();
}

// Holds plain pointers that it does not own. p is null when the window did not open or has no
// picker of that name, so the tests check it before use.
struct Janela {
    TfrmCadCliente* j = nullptr;
    TwoListPicker* p = nullptr;
};

// The window on customer 101 with the picker's page shown.
Janela abre(AmbienteCliente& a, const QString& picker) {
    Janela w;
    w.j = a.abre(101);
    if (!w.j)
        return w;
    w.p = w.j->findChild<TwoListPicker*>(picker);
    if (w.p) {
        // The lists are read when their page is shown, so the page is brought up and the pending
        // events handled before any test looks at them.
        kdv::controls::ShowPagesOf(w.p);
        assenta();
    }
    return w;
}

}  // namespace

// There is no init here: each test makes its own environment on the stack and seeds it before
// opening the window. Where time matters the manual clock is declared first, so that it is
// destroyed last and outlives the window.
class TestVinculosCliente : public QObject {
    Q_OBJECT

private slots:
    // One and all each way, through the buttons: what is written, with its stamps, and what the
    // lists show after each move.
    void movimentos_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<int>("alvo");
        QTest::addColumn<QString>("vinculos");  // the codes linked to a customer (%1)
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("fonteMantem");
        QTest::addColumn<QString>("carimbo");  // time and operator of the link of BETA
        QTest::addColumn<QChar>("hora");       // W workstation, S server, - none
        // The one list that asks before writing, and the one stamped with the workstation's time.
        // Its stamp query also reads the date of alteration, which is expected to equal the date
        // of inclusion.
        QTest::newRow("grupos de clientes")
            << "pkGruposClientes" << 0
            << "SELECT cdGrupoCli FROM GrupoClienteCli WHERE CdCli = %1 ORDER BY 1" << true << false
            << "SELECT dtIncl, CdOp, dtAlter FROM GrupoClienteCli WHERE CdCli = 101 AND "
               "cdGrupoCli = 2"
            << QChar('W');
        // Stamped in both dates like the customer groups, but with the server's time, and written
        // without a question.
        QTest::newRow("grupos de usuários")
            << "pkGruposUsuarios" << 0
            << "SELECT cdGrupo FROM GRUPOUSUARIOCLI WHERE cdCli = %1 ORDER BY 1" << false << false
            << "SELECT dtincl, cdop, dtalter FROM GRUPOUSUARIOCLI WHERE cdCli = 101 AND "
               "cdGrupo = 2"
            << QChar('S');
        QTest::newRow("comandos não autorizados")
            << "pkCMDNaoPermitidos" << 0
            << "SELECT cdCMD FROM CliCMDNaoPerm WHERE cdCli = %1 ORDER BY 1" << false << false
            << "SELECT dtIncl, cdOpIncl FROM CliCMDNaoPerm WHERE cdCli = 101 AND cdCMD = 2"
            << QChar('S');
        // This query has no time to read. The NULL keeps the operator in the second column, where
        // the test looks for it, and the dash turns off the comparison of the time.
        QTest::newRow("comandos de viagens logísticas")
            << "pkCMDLogistica" << 0
            << "SELECT cdCMD FROM CMDNaoPermitidosLogistica WHERE cdCli = %1 ORDER BY 1" << false
            << false
            << "SELECT NULL, cdOpIncl FROM CMDNaoPermitidosLogistica WHERE cdCli = 101 AND "
               "cdCMD = 2"
            << QChar('-');
        QTest::newRow("tipos de ponto de apoio não impressos")
            << "pkTiposApoioImpressao" << 0
            << "SELECT cdTipoApoio FROM TipoPontoApoioNaoImp WHERE cdCli = %1 ORDER BY 1" << false
            << false << QString() << QChar('-');
        // The stamp is read from the history table, from the 'I' row that the first single add
        // leaves.
        QTest::newRow("alertas não gerados sem AE")
            << "pkAlertasSemAE" << 0
            << "SELECT cdTpNConf FROM NConfNgerarSemAe WHERE cdCli = %1 ORDER BY 1" << false
            << false
            << "SELECT dtIncl, cdOp FROM NConfNgerarSemAeHist WHERE cdCli = 101 AND cdTpNconf = "
               "2 AND dsTipoOperacao = 'I'"
            << QChar('S');
        // The source keeps its full offer here, because the same alert type may be linked to both
        // states. cdGerRiscoCli IS NULL limits the query to the customer's own links.
        QTest::newRow("alertas com AE iniciada")
            << "pkAlertasPorEstadoAE" << 0
            << "SELECT cdTpNConf FROM AlertaViolacaoCli WHERE cdCli = %1 AND cdGerRiscoCli IS "
               "NULL AND flViagIniciada = 1 ORDER BY 1"
            << false << true
            << "SELECT dtIncl, cdOp FROM AlertaViolacaoCli WHERE cdCli = 101 AND cdTpNConf = 2"
            << QChar('S');
        // The same picker with its second target, which holds the links with flViagIniciada = 0.
        QTest::newRow("alertas com AE não iniciada")
            << "pkAlertasPorEstadoAE" << 1
            << "SELECT cdTpNConf FROM AlertaViolacaoCli WHERE cdCli = %1 AND cdGerRiscoCli IS "
               "NULL AND flViagIniciada = 0 ORDER BY 1"
            << false << true << QString() << QChar('-');
    }

    void movimentos() {
        QFETCH(QString, picker);
        QFETCH(int, alvo);
        QFETCH(QString, vinculos);
        QFETCH(bool, pergunta);
        QFETCH(bool, fonteMantem);
        QFETCH(QString, carimbo);
        QFETCH(QChar, hora);
        const QDateTime inicio(QDate(2026, 3, 10), QTime(8, 0, 0));
        kdv::base::ManualClock relogio(inicio);
        // Puts the server three minutes ahead of the workstation, so a stamp taken from the wrong
        // clock is told apart: 08:00 against 08:03.
        relogio.setServerOffsetMs(3 * 60 * 1000);
        AmbienteCliente a;
        semeia(a);
        const Janela w = abre(a, picker);
        QVERIFY(w.p);
        StringGrid* fonte = w.p->source();
        StringGrid* destino = w.p->target(alvo);
        const QStringList todos{QStringLiteral("ALFA"), QStringLiteral("BETA"),
                                QStringLiteral("GAMA")};
        QCOMPARE(nomes(fonte), todos);
        QCOMPARE(nomes(destino), QStringList());
        // One answer is needed for each move, so this is called before every click. For the lists
        // that do not ask it does nothing, and a question from them would show up as an unexpected
        // box.
        const auto responde = [&] {
            if (pergunta)
                a.caixas->answer(MsgButton::Yes, kPergunta);
        };
        // Reads the links back from the database and not from the window, so each step checks the
        // stored rows and the lists apart from each other.
        const auto doCliente = [&](int cd) { return codigos(a, vinculos.arg(cd)); };

        escolhe(fonte, QStringLiteral("BETA"));
        responde();
        clica(w.p, alvo, true, false);
        QCOMPARE(doCliente(101), QList<int>{2});
        QCOMPARE(nomes(destino), QStringList{QStringLiteral("BETA")});
        // Normally a linked name leaves the source, so ALFA and GAMA remain; the alerts by state
        // keep all three.
        QCOMPARE(nomes(fonte), fonteMantem ? todos : QStringList({"ALFA", "GAMA"}));
        kdv::test::foto(*w.j, QStringLiteral("vinculos_") + picker + QString::number(alvo));
        if (!carimbo.isEmpty()) {
            const QVariantList c = a.db->rows(carimbo).value(0);
            QCOMPARE(c.value(1).toInt(), 7);
            if (hora != QLatin1Char('-')) {
                // Both times are the fixed start, plus three minutes when the server's clock is
                // used. The clock does not move during the test, so equality can be exact.
                const QDateTime esperada =
                    hora == QLatin1Char('W') ? inicio : inicio.addSecs(3 * 60);
                QCOMPARE(c.value(0).toDateTime(), esperada);
                // Only the two group queries select a third column, the date of alteration.
                if (c.size() > 2)
                    QCOMPARE(c.value(2).toDateTime(), esperada);
            }
        }

        responde();
        // BETA is linked already when all are added. In the lists that keep their offer it is
        // still in the source, and the codes must nevertheless come out as 1, 2, 3 without a
        // second 2.
        clica(w.p, alvo, true, true);
        QCOMPARE(doCliente(101), (QList<int>{1, 2, 3}));
        QCOMPARE(nomes(destino), todos);
        QCOMPARE(nomes(fonte), fonteMantem ? todos : QStringList());

        // Removal is chosen by name in the target list; the other two links have to stay.
        escolhe(destino, QStringLiteral("ALFA"));
        responde();
        clica(w.p, alvo, false, false);
        QCOMPARE(doCliente(101), (QList<int>{2, 3}));
        QCOMPARE(nomes(destino), QStringList({"BETA", "GAMA"}));

        responde();
        clica(w.p, alvo, false, true);
        QCOMPARE(doCliente(101), QList<int>());
        QCOMPARE(nomes(destino), QStringList());
        QCOMPARE(nomes(fonte), todos);
        // The other customer's link stays.
        QCOMPARE(doCliente(102), QList<int>{1});
        // No answer left over means that each of the four moves asked its question, where one is
        // expected.
        QCOMPARE(a.caixas->pending(), 0);
        QVERIFY2(a.caixas->unexpected().isEmpty(), qPrintable(a.caixas->unexpected().join('\n')));
    }

    // The links written whole: a customer group with the workstation's time in both stamps, a
    // user group with the server's; the other customer's links stay as they were.
    void linhasDosGrupos() {
        const QDateTime inicio(QDate(2026, 3, 10), QTime(8, 0, 0));
        kdv::base::ManualClock relogio(inicio);
        // The server runs three minutes ahead, so the workstation's 08:00:00 in the customer
        // group's row cannot have come from the server.
        relogio.setServerOffsetMs(3 * 60 * 1000);
        AmbienteCliente a;
        semeia(a);
        Janela w = abre(a, QStringLiteral("pkGruposClientes"));
        QVERIFY(w.p);
        escolhe(w.p->source(), QStringLiteral("BETA"));
        a.caixas->answer(MsgButton::Yes, kPergunta);
        clica(w.p, 0, true, false);
        using kdv::test::readRows;
        namespace rows = kdv::test::rows;
        // The whole table is compared, customer 102 included. Its seeded link has no stamps, so
        // its last three fields are written as ~ for null.
        KDV_COMPARE_ROWS(rows::GrupoClienteCli, readRows(*a.db, rows::GrupoClienteCli),
                         (QStringList{"2|101|2026-03-10 08:00:00.000|2026-03-10 08:00:00.000|7",
                                      "1|102|~|~|~"}));
        // The same window goes on with its other picker, so both kinds of group are written in one
        // session and no question is scripted for the second.
        w.p = w.j->findChild<TwoListPicker*>(QStringLiteral("pkGruposUsuarios"));
        QVERIFY(w.p);
        kdv::controls::ShowPagesOf(w.p);
        assenta();
        escolhe(w.p->source(), QStringLiteral("BETA"));
        clica(w.p, 0, true, false);
        KDV_COMPARE_ROWS(rows::GrupoUsuarioCli, readRows(*a.db, rows::GrupoUsuarioCli),
                         (QStringList{"2|101|agora|agora|7", "1|102|~|~|~"}));
        QCOMPARE(a.caixas->pending(), 0);
        QVERIFY2(a.caixas->unexpected().isEmpty(), qPrintable(a.caixas->unexpected().join('\n')));
    }

    // Without the list's right its buttons stay disabled; the rights that only enable (034,
    // 200001042 without 001 or 002) leave a click or double click doing nothing.
    void direitos_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QStringList>("tirados");
        QTest::addColumn<bool>("habilitados");
        QTest::addColumn<QString>("vinculos");
        // Both editing rights are taken away together, since either of them would be enough to
        // edit.
        const QStringList edicao{"200001001", "200001002"};
        QTest::newRow("grupos de clientes sem 039")
            << "pkGruposClientes" << QStringList{"200001039"} << false
            << "SELECT COUNT(*) FROM GrupoClienteCli WHERE CdCli = 101";
        QTest::newRow("grupos de usuários sem 033")
            << "pkGruposUsuarios" << QStringList{"200001033"} << false
            << "SELECT COUNT(*) FROM GRUPOUSUARIOCLI WHERE cdCli = 101";
        QTest::newRow("comandos sem 034")
            << "pkCMDNaoPermitidos" << QStringList{"200001034"} << false
            << "SELECT COUNT(*) FROM CliCMDNaoPerm WHERE cdCli = 101";
        // Right 034 is still held, so the buttons are enabled, yet without the editing rights no
        // move may be written. That is why habilitados is true while the count of links must stay
        // 0.
        QTest::newRow("comandos com 034 sem edição")
            << "pkCMDNaoPermitidos" << edicao << true
            << "SELECT COUNT(*) FROM CliCMDNaoPerm WHERE cdCli = 101";
        QTest::newRow("logística sem 200001042")
            << "pkCMDLogistica" << QStringList{"200001042"} << false
            << "SELECT COUNT(*) FROM CMDNaoPermitidosLogistica WHERE cdCli = 101";
        QTest::newRow("logística com 200001042 sem edição")
            << "pkCMDLogistica" << edicao << true
            << "SELECT COUNT(*) FROM CMDNaoPermitidosLogistica WHERE cdCli = 101";
        // Here the missing editing rights disable the buttons as well, unlike in the two command
        // lists.
        QTest::newRow("impressão da AE sem edição")
            << "pkTiposApoioImpressao" << edicao << false
            << "SELECT COUNT(*) FROM TipoPontoApoioNaoImp WHERE cdCli = 101";
        QTest::newRow("impressão da AE sem 035")
            << "pkTiposApoioImpressao" << QStringList{"200001035"} << false
            << "SELECT COUNT(*) FROM TipoPontoApoioNaoImp WHERE cdCli = 101";
        QTest::newRow("alertas sem AE sem edição")
            << "pkAlertasSemAE" << edicao << false
            << "SELECT COUNT(*) FROM NConfNgerarSemAe WHERE cdCli = 101";
        QTest::newRow("alertas sem AE sem 036")
            << "pkAlertasSemAE" << QStringList{"200001036"} << false
            << "SELECT COUNT(*) FROM NConfNgerarSemAe WHERE cdCli = 101";
    }

    void direitos() {
        QFETCH(QString, picker);
        QFETCH(QStringList, tirados);
        QFETCH(bool, habilitados);
        QFETCH(QString, vinculos);
        AmbienteCliente a;
        semeia(a);
        // The rights are taken off after the environment is made and before the window opens, so
        // the window is built without them.
        for (const QString& d : tirados)
            kdv::ListaDireitosAcesso().removeAll(d);
        const Janela w = abre(a, picker);
        QVERIFY(w.p);
        // Goes through the four buttons of the first target: one and all, in and out.
        for (bool dentro : {true, false})
            for (bool todas : {false, true})
                QCOMPARE(w.p->button(0, dentro, todas)->isEnabled(), habilitados);
        // A double click moves as the single buttons do, enabled or not.
        escolhe(w.p->source(), QStringLiteral("ALFA"));
        // Asks the picker for the moves directly, past its buttons. A disabled button alone would
        // not stop a double click, so the right has to be checked where the move is carried out.
        w.p->move({0, true, false, kdv::controls::PickerTrigger::DoubleClick});
        w.p->move({0, true, true});
        assenta();
        QCOMPARE(a.db->value(vinculos).toInt(), 0);
        // Not even the question of the customer groups may appear: the refusal comes before it.
        QVERIFY(a.caixas->shown().isEmpty());
    }

    // What the operator reads on the logistics commands tab: the lists' headers, the buttons'
    // hints and the note over the lists.
    void textosLogistica() {
        AmbienteCliente a;
        semeia(a);
        const Janela w = abre(a, QStringLiteral("pkCMDLogistica"));
        QVERIFY(w.p);
        // Row 0 of each grid is the header, so cell(0, 0) is the title of the first column and
        // cell(2, 0) that of the target's third.
        QCOMPARE(
            (QStringList{w.p->source()->cell(0, 0), w.p->target(0)->cell(0, 0),
                         w.p->target(0)->cell(2, 0)}),
            (QStringList{"Comandos disponíveis", "Comandos que não devem ser enviados", "Tipo"}));
        // Collected in a fixed order: add one, add all, remove one, remove all. The last hint ends
        // in a space, which the comparison includes.
        QStringList dicas;
        for (bool dentro : {true, false})
            for (bool todas : {false, true})
                dicas << w.p->button(0, dentro, todas)->toolTip();
        QCOMPARE(dicas, (QStringList{"Adicionar comando", "Adicionar todos os comandos",
                                     "Remover comando selecionado", "Remover todos os comandos "}));
        QStringList notas;
        // The note is searched among all the labels beside the picker, so its position on the page
        // does not matter. On failure the texts found are printed.
        for (const QLabel* l : w.p->parentWidget()->findChildren<QLabel*>())
            notas << l->text();
        QVERIFY2(
            notas.contains(QStringLiteral(
                "Relacionar os comandos que não serão listados na tela de envio de comandos.")),
            qPrintable(notas.join(QLatin1Char('|'))));
    }

    // The alert lists by AE state follow right 200001042 as a group.
    void alertasPorEstadoSemDireito() {
        AmbienteCliente a;
        semeia(a);
        // Only this right is removed; the editing rights stay, so the disabled group box can be
        // put down to it.
        kdv::ListaDireitosAcesso().removeAll(QStringLiteral("200001042"));
        const Janela w = abre(a, QStringLiteral("pkAlertasPorEstadoAE"));
        QVERIFY(w.p);
        // Disabling a group box disables all it contains, so the buttons of the picker need no
        // check of their own.
        QVERIFY(!w.j->findChild<QGroupBox*>(QStringLiteral("gbAlertasPorEstadoAE"))->isEnabled());
    }

    // "No" writes nothing and reads the lists again, dropping the selection.
    void naoNaoGrava() {
        AmbienteCliente a;
        semeia(a);
        const Janela w = abre(a, QStringLiteral("pkGruposClientes"));
        QVERIFY(w.p);
        escolhe(w.p->source(), QStringLiteral("BETA"));
        // The script here also states caption, buttons and default button: the box must offer Yes
        // and No with No as the default, so that pressing Enter by habit changes nothing.
        a.caixas->answer(MsgButton::No,
                         kdv::test::ExpectedBox{.text = kPergunta,
                                                .caption = QStringLiteral("Modificar GRUPO do "
                                                                          "cliente?"),
                                                .buttons = MsgButton::Yes | MsgButton::No,
                                                .defaultButton = MsgButton::No});
        clica(w.p, 0, true, false);
        QCOMPARE(a.caixas->shown().value(0).caption, QStringLiteral("Modificar GRUPO do cliente?"));
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM GrupoClienteCli WHERE CdCli = 101").toInt(), 0);
        QCOMPARE(nomes(w.p->source()), QStringList({"ALFA", "BETA", "GAMA"}));
        // With the lists read again BETA is back among the three but no longer selected, so a
        // second click on the button would not repeat the refused move by accident.
        QVERIFY(w.p->source()->selectedRowNumbers().isEmpty());
    }

    // Groups with code 0 or a blank name, commands and print types with blank names and alert
    // types of class 100 or more are never offered; a linked alert type of class 100 shows only
    // on the right, and "Adicionar todos os tipos ponto apoio" removes the row of a blank-named
    // type too.
    void nuncaOferecidos() {
        AmbienteCliente a;
        semeia(a);
        // Code 9 is given a blank name in each table where that matters. Customer 101 is already
        // linked to the blank support point type 9 and to alert type 8 of class 100, so the rules
        // for what is offered can be told from those for what is shown as linked.
        for (const char* sql :
             {"SET IDENTITY_INSERT grupousuario ON;"
              "INSERT INTO grupousuario (cdgrupo, dsNomeGrupo) VALUES (0, 'ZERO'), (9, '   ');"
              "SET IDENTITY_INSERT grupousuario OFF",
              "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo) VALUES (9, '  ', 0)",
              "INSERT INTO TIPOPONTOAPOIO (cdtipoapoio, dstipoapoio) VALUES (9, '  ')",
              "INSERT INTO TipoPontoApoioNaoImp (cdCli, cdTipoApoio) VALUES (101, 9)",
              "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES "
              "(8, 'CLASSE CEM', 100), (9, 'CLASSE CENTO E UM', 101)",
              "INSERT INTO NConfNgerarSemAe (cdCli, cdTpNConf) VALUES (101, 8)"})
            a.db->exec(QLatin1String(sql));
        const QStringList tres{"ALFA", "BETA", "GAMA"};
        Janela w = abre(a, QStringLiteral("pkGruposUsuarios"));
        QCOMPARE(nomes(w.p->source()), tres);
        for (const char* nome : {"pkCMDNaoPermitidos", "pkCMDLogistica", "pkTiposApoioImpressao"}) {
            auto* p = w.j->findChild<TwoListPicker*>(QLatin1String(nome));
            kdv::controls::ShowPagesOf(p);
            assenta();
            QCOMPARE(nomes(p->source()), tres);
            // Customer 101 does have a link to type 9 of the support points, but its blank name
            // keeps it off the right side too.
            QCOMPARE(nomes(p->target(0)), QStringList());
        }
        auto* semAe = w.j->findChild<TwoListPicker*>(QStringLiteral("pkAlertasSemAE"));
        kdv::controls::ShowPagesOf(semAe);
        assenta();
        QCOMPARE(nomes(semAe->source()), tres);
        // The limit on classes applies to the offer and not to links that exist: type 8 is shown
        // on the right so that it can be removed.
        QCOMPARE(nomes(semAe->target(0)), QStringList{"CLASSE CEM"});
        auto* porEstado = w.j->findChild<TwoListPicker*>(QStringLiteral("pkAlertasPorEstadoAE"));
        QCOMPARE(nomes(porEstado->source()), tres);

        auto* tipos = w.j->findChild<TwoListPicker*>(QStringLiteral("pkTiposApoioImpressao"));
        kdv::controls::ShowPagesOf(tipos);
        assenta();
        // The right list is empty on the screen at this moment, yet the button must be enabled, as
        // clica checks, and the hidden link to type 9 has to go. Removal of all therefore works on
        // the customer and not on the rows shown.
        clica(tipos, 0, false, true);
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM TipoPontoApoioNaoImp WHERE cdCli = 101").toInt(),
                 0);
        // Twice all to "not printed": no duplicate.
        clica(tipos, 0, true, true);
        // Removing and adding again must end with each of the three offered codes once, and
        // without code 9, which is not among the rows offered.
        clica(tipos, 0, false, true);
        clica(tipos, 0, true, true);
        QCOMPARE(codigos(a,
                         "SELECT cdTipoApoio FROM TipoPontoApoioNaoImp WHERE cdCli = 101 "
                         "ORDER BY 1"),
                 (QList<int>{1, 2, 3}));
    }

    // Both alert lists offer the types of class 99 and not those of class 100.
    void alertasAteClasse99_data() {
        QTest::addColumn<QString>("picker");
        QTest::newRow("sem AE") << "pkAlertasSemAE";
        QTest::newRow("por estado da AE") << "pkAlertasPorEstadoAE";
    }
    void alertasAteClasse99() {
        QFETCH(QString, picker);
        AmbienteCliente a;
        semeia(a);
        // The two types sit on either side of the limit: class 99 is the last one offered, 100 the
        // first one left out.
        a.db->exec(
            QStringLiteral("INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) "
                           "VALUES (8, 'NOVENTA E NOVE', 99), (9, 'CEM', 100)"));
        const Janela w = abre(a, picker);
        QVERIFY(w.p);
        QCOMPARE(nomes(w.p->source()), (QStringList{"ALFA", "BETA", "GAMA", "NOVENTA E NOVE"}));
    }

    // The window opened on no customer: showing the page loads neither list of the alert
    // pickers; a customer shown afterwards loads them.
    void semClienteNaoCarrega_data() {
        QTest::addColumn<QString>("picker");
        QTest::newRow("sem AE") << "pkAlertasSemAE";
        QTest::newRow("por estado da AE") << "pkAlertasPorEstadoAE";
    }
    void semClienteNaoCarrega() {
        QFETCH(QString, picker);
        AmbienteCliente a;
        semeia(a);
        // The window is created through the registry because abre always opens it on customer 101.
        // The field has to be set before callInicializa, which starts the window with what it
        // finds there.
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr);
        kdv::forms::setWindowField(f, "CodModulo", 20);
        kdv::forms::callInicializa(f);
        assenta();
        auto* j = qobject_cast<TfrmCadCliente*>(f);
        QVERIFY(j);
        auto* p = j->findChild<TwoListPicker*>(picker);
        QVERIFY(p);
        kdv::controls::ShowPagesOf(p);
        assenta();
        // Makes sure the page was really on the screen; otherwise the lists would be empty just
        // for not having been shown.
        QVERIFY(p->isVisible());
        QCOMPARE(nomes(p->source()), QStringList());
        QCOMPARE(nomes(p->target(0)), QStringList());
        // The same seed now fills the source, so the empty lists above came from having no
        // customer and not from having nothing to offer.
        const Janela w = abre(a, picker);
        QVERIFY(w.p);
        QCOMPARE(nomes(w.p->source()), (QStringList{"ALFA", "BETA", "GAMA"}));
    }

    // A single add takes every selected row; the commands' also takes the current row, and
    // their single removal the current row alone.
    void variasSelecionadas() {
        AmbienteCliente a;
        semeia(a);
        Janela w = abre(a, QStringLiteral("pkGruposUsuarios"));
        // Grid rows 1 and 3 are ALFA and GAMA. BETA between them is not selected and has to stay
        // behind, so the move may not treat the selection as one unbroken range.
        w.p->source()->setRowSelected(1, true);
        w.p->source()->setRowSelected(3, true);
        clica(w.p, 0, true, false);
        QCOMPARE(codigos(a, "SELECT cdGrupo FROM GRUPOUSUARIOCLI WHERE cdCli = 101 ORDER BY 1"),
                 (QList<int>{1, 3}));
        QCOMPARE(nomes(w.p->target(0)), QStringList({"ALFA", "GAMA"}));
        QCOMPARE(nomes(w.p->source()), QStringList{"BETA"});

        auto* cmd = w.j->findChild<TwoListPicker*>(QStringLiteral("pkCMDNaoPermitidos"));
        kdv::controls::ShowPagesOf(cmd);
        assenta();
        cmd->source()->setRowSelected(1, true);
        cmd->source()->setRowSelected(2, true);
        // Data row 2 is grid row 3, GAMA: current but not selected. The add takes it along with
        // the selected ALFA and BETA, so all three codes are written.
        cmd->source()->setCurrentCell(2, 0, QItemSelectionModel::NoUpdate);
        clica(cmd, 0, true, false);
        QCOMPARE(codigos(a, "SELECT cdCMD FROM CliCMDNaoPerm WHERE cdCli = 101 ORDER BY 1"),
                 (QList<int>{1, 2, 3}));
        StringGrid* dst = cmd->target(0);
        dst->setRowSelected(1, true);
        dst->setRowSelected(2, true);
        // The same arrangement the other way round: ALFA and BETA are selected and GAMA is
        // current. Only GAMA is removed and codes 1 and 2 remain.
        dst->setCurrentCell(2, 0, QItemSelectionModel::NoUpdate);
        clica(cmd, 0, false, false);
        QCOMPARE(codigos(a, "SELECT cdCMD FROM CliCMDNaoPerm WHERE cdCli = 101 ORDER BY 1"),
                 (QList<int>{1, 2}));
        QCOMPARE(nomes(dst), QStringList({"ALFA", "BETA"}));
    }

    // A double click moves the row clicked: in from the source, out from the linked list; on the
    // alerts by AE state the source takes no double click.
    void duploClique() {
        AmbienteCliente a;
        semeia(a);
        Janela w = abre(a, QStringLiteral("pkGruposClientes"));
        // Takes the grid row counted from 1. A plain click comes first, as in a real double click,
        // to make the row current. The events go to the viewport because visualRect gives its
        // coordinates there.
        const auto clicaDuplo = [](StringGrid* g, int linha) {
            const QRect r = g->visualRect(g->model()->index(linha - 1, 0));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
            assenta();
        };
        a.caixas->answer(MsgButton::Yes, kPergunta);
        // Row 3 is GAMA. After the move the target holds that one name, so row 1 of the target is
        // the same group on the way back.
        clicaDuplo(w.p->source(), 3);
        QCOMPARE(codigos(a, "SELECT cdGrupoCli FROM GrupoClienteCli WHERE CdCli = 101"),
                 QList<int>{3});
        a.caixas->answer(MsgButton::Yes, kPergunta);
        clicaDuplo(w.p->target(0), 1);
        QCOMPARE(codigos(a, "SELECT cdGrupoCli FROM GrupoClienteCli WHERE CdCli = 101"),
                 QList<int>());

        auto* porEstado = w.j->findChild<TwoListPicker*>(QStringLiteral("pkAlertasPorEstadoAE"));
        kdv::controls::ShowPagesOf(porEstado);
        assenta();
        clicaDuplo(porEstado->source(), 1);
        // Two states could be meant by a double click in this source, so it must write to neither
        // of them.
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM AlertaViolacaoCli WHERE cdCli = 101").toInt(),
                 0);
        // Written straight to the database, behind the window's back, with state 0, so the lists
        // on the screen do not know of it yet.
        a.db->exec(
            "INSERT INTO AlertaViolacaoCli (cdCli, cdTpNConf, flViagIniciada) VALUES "
            "(101, 2, 0)");
        clicaDuplo(porEstado->source(), 1);  // nothing, but the lists stay as they were read
        // Going to another picker's page and back makes the lists be read again, and only then
        // does BETA appear in the second target.
        kdv::controls::ShowPagesOf(w.p);
        kdv::controls::ShowPagesOf(porEstado);
        assenta();
        QCOMPARE(nomes(porEstado->target(1)), QStringList{"BETA"});
        clicaDuplo(porEstado->target(1), 1);
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM AlertaViolacaoCli WHERE cdCli = 101").toInt(),
                 0);
        QCOMPARE(nomes(porEstado->target(1)), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    // A logistics command removed is first stamped with the operator who removed it.
    void logisticaCarimbaRemocao() {
        AmbienteCliente a;
        semeia(a);
        // Both links were included by operator 1, so a 7 found later can only come from the
        // removal.
        a.db->exec(
            "INSERT INTO CMDNaoPermitidosLogistica (cdCli, cdCMD, cdOpIncl) VALUES "
            "(101, 2, 1), (101, 3, 1)");
        // The trigger keeps a copy of each row as it stood at the moment of its deletion.
        // cdOpAlter can hold the operator there only if the update came before the delete.
        QCOMPARE(a.db->execNative(
                     "CREATE TABLE Removidos (cdCli INT, cdCMD INT, cdOpAlter INT); CREATE TRIGGER "
                     "trRemovidos AFTER DELETE ON CMDNaoPermitidosLogistica BEGIN INSERT INTO "
                     "Removidos VALUES (OLD.cdCli, OLD.cdCMD, OLD.cdOpAlter); END;"),
                 QString());
        Janela w = abre(a, QStringLiteral("pkCMDLogistica"));
        escolhe(w.p->target(0), QStringLiteral("BETA"));
        clica(w.p, 0, false, false);
        // BETA went by the single removal and GAMA goes now with all, so both ways of removing are
        // checked for the stamp.
        clica(w.p, 0, false, true);
        const auto removidos =
            a.db->rows("SELECT cdCli, cdCMD, cdOpAlter FROM Removidos ORDER BY 2");
        QCOMPARE(removidos.size(), 2);
        for (const QVariantList& r : removidos) {
            QCOMPARE(r.value(0).toInt(), 101);
            QCOMPARE(r.value(2).toInt(), 7);
        }
        // Stamping and removing all of customer 101 must not reach the link of customer 102.
        QCOMPARE(codigos(a, "SELECT cdCMD FROM CMDNaoPermitidosLogistica WHERE cdCli = 102"),
                 QList<int>{1});
    }

    // A statement failing inside each kind of write leaves nothing written, shows the error and
    // leaves the lists as the database has them.
    void falhaNoMeio_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("antes");  // links made before the move
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<QString>("vinculos");
        QTest::addColumn<QStringList>("vinculadosDepois");
        QTest::addColumn<bool>("pergunta");
        // The trigger fails for code 3 alone, so ALFA and BETA are accepted before the error.
        // Unless the whole move is undone the count would be 2 instead of 0.
        QTest::newRow("uma instrução por linha")
            << "pkGruposClientes" << QString()
            << "CREATE TRIGGER trFalha BEFORE INSERT ON GrupoClienteCli WHEN NEW.cdGrupoCli = 3 "
               "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << true << "SELECT COUNT(*) FROM GrupoClienteCli WHERE CdCli = 101" << QStringList()
            << true;
        QTest::newRow("linhas movidas na tela")
            << "pkGruposUsuarios" << QString()
            << "CREATE TRIGGER trFalha BEFORE INSERT ON GRUPOUSUARIOCLI WHEN NEW.cdGrupo = 3 "
               "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << true << "SELECT COUNT(*) FROM GRUPOUSUARIOCLI WHERE cdCli = 101" << QStringList()
            << false;
        // The deletion itself fails at the third row, so all three links must be there afterwards
        // and still be shown on the right.
        QTest::newRow("remoção de todos do cliente")
            << "pkGruposUsuarios"
            << "INSERT INTO GRUPOUSUARIOCLI (cdGrupo, cdCli) VALUES (1, 101), (2, 101), (3, 101)"
            << "CREATE TRIGGER trFalha BEFORE DELETE ON GRUPOUSUARIOCLI WHEN OLD.cdGrupo = 3 "
               "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << false << "SELECT COUNT(*) FROM GRUPOUSUARIOCLI WHERE cdCli = 101"
            << QStringList{"ALFA", "BETA", "GAMA"} << false;
        // Counts the links that carry no stamp. The stamp is written before the deletion fails, so
        // finding three again proves that the update was undone too, not just the delete.
        QTest::newRow("carimbo e remoção do cliente")
            << "pkCMDLogistica"
            << "INSERT INTO CMDNaoPermitidosLogistica (cdCli, cdCMD, cdOpIncl) VALUES (101, 1, "
               "1), (101, 2, 1), (101, 3, 1)"
            << "CREATE TRIGGER trFalha BEFORE DELETE ON CMDNaoPermitidosLogistica WHEN OLD.cdCMD "
               "= 3 BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << false
            << "SELECT COUNT(*) FROM CMDNaoPermitidosLogistica WHERE cdCli = 101 AND cdOpAlter "
               "IS NULL"
            << QStringList{"ALFA", "BETA", "GAMA"} << false;
        // The failure comes from the history insert, not from the link. The query adds the rows of
        // both tables, so a link left without its history, or the reverse, is noticed.
        QTest::newRow("um procedimento por linha")
            << "pkAlertasSemAE" << QString()
            << "CREATE TRIGGER trFalha BEFORE INSERT ON NConfNgerarSemAeHist WHEN NEW.cdTpNconf "
               "= 3 BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << true
            << "SELECT (SELECT COUNT(*) FROM NConfNgerarSemAe WHERE cdCli = 101) + (SELECT "
               "COUNT(*) FROM NConfNgerarSemAeHist WHERE cdCli = 101)"
            << QStringList() << false;
        // All the codes go in a single call here, and the insert of the third one fails inside it.
        QTest::newRow("uma chamada com a lista")
            << "pkAlertasPorEstadoAE" << QString()
            << "CREATE TRIGGER trFalha BEFORE INSERT ON AlertaViolacaoCli WHEN NEW.cdTpNConf = 3 "
               "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;"
            << true << "SELECT COUNT(*) FROM AlertaViolacaoCli WHERE cdCli = 101" << QStringList()
            << false;
    }

    void falhaNoMeio() {
        QFETCH(QString, picker);
        QFETCH(QString, antes);
        QFETCH(QString, gatilho);
        QFETCH(bool, dentro);
        QFETCH(QString, vinculos);
        QFETCH(QStringList, vinculadosDepois);
        QFETCH(bool, pergunta);
        AmbienteCliente a;
        semeia(a);
        if (!antes.isEmpty())
            a.db->exec(antes);
        // The count before the move, 0 or 3 depending on the row. It is taken before the window
        // opens and is what the failed move has to leave.
        const int inicial = a.db->value(vinculos).toInt();
        QCOMPARE(a.db->execNative(gatilho), QString());
        const Janela w = abre(a, picker);
        QVERIFY(w.p);
        if (pergunta)
            a.caixas->answer(MsgButton::Yes, kPergunta);
        // The error box is answered with its default button, as its full text is the database's
        // own. Only the trigger's message is searched for in it.
        a.caixas->answerAllWithDefault(true);
        clica(w.p, 0, dentro, true);
        QCOMPARE(a.db->value(vinculos).toInt(), inicial);
        QVERIFY(a.caixas->texts().join('\n').contains(QStringLiteral("falha de teste")));
        QCOMPARE(nomes(w.p->target(0)), vinculadosDepois);
        const QStringList tres{"ALFA", "BETA", "GAMA"};
        // This picker reports the failure in a box of its own form, and its source keeps all three
        // names whatever is linked. In the others the source is what the target does not hold: all
        // three when nothing is linked, none when everything is.
        if (picker == QLatin1String("pkAlertasPorEstadoAE")) {
            QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("ERRO"));
            QVERIFY(a.caixas->shown().last().text.startsWith(QStringLiteral("Erro: ")));
            QCOMPARE(nomes(w.p->source()), tres);
        } else {
            QCOMPARE(nomes(w.p->source()), vinculadosDepois.isEmpty() ? tres : QStringList());
        }
    }

    // Removing all, then adding all, leaves a "D" then an "I" per type; the history sub-page
    // lists them newest first with the operator's login.
    void historicoSemAe() {
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 3, 10), QTime(8, 0, 0)));
        AmbienteCliente a;
        semeia(a);
        a.db->exec(
            "INSERT INTO NConfNgerarSemAe (cdCli, cdTpNConf) VALUES (101, 1), (101, 2), "
            "(101, 3)");
        // Another customer's event, newer than all: not on this customer's history.
        a.db->exec(
            "INSERT INTO NConfNgerarSemAeHist (cdCli, cdTpNconf, dsTipoOperacao, cdOp, dtIncl) "
            "VALUES (102, 1, 'I', 7, '2026-03-10 09:00:00')");
        Janela w = abre(a, QStringLiteral("pkAlertasSemAE"));
        clica(w.p, 0, false, true);
        // With nothing left on the right both removal buttons must be disabled, unlike the removal
        // of all support point types, which stays enabled.
        QVERIFY(!w.p->button(0, false, false)->isEnabled());
        QVERIFY(!w.p->button(0, false, true)->isEnabled());
        // One minute between the two moves gives the "D" and "I" rows different times, so both the
        // query and the history page have a definite order.
        relogio.advance(60 * 1000);
        clica(w.p, 0, true, true);
        const auto hist = a.db->rows(
            "SELECT cdTpNconf, dsTipoOperacao, cdOp FROM "
            "NConfNgerarSemAeHist WHERE cdCli = 101 ORDER BY cdTpNconf, "
            "dtIncl");
        QCOMPARE(hist.size(), 6);
        // The rows come in pairs per type. Row 3, for example, is type 3 / 2 + 1 = 2 and, being
        // odd, the later "I".
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(hist[i].value(0).toInt(), i / 2 + 1);
            QCOMPARE(hist[i].value(1).toString(),
                     i % 2 ? QStringLiteral("I") : QStringLiteral("D"));
            QCOMPARE(hist[i].value(2).toInt(), 7);
        }
        auto* grade = w.j->findChild<StringGrid*>(QStringLiteral("sgHistoricoSemAE"));
        kdv::controls::ShowPagesOf(grade);
        assenta();
        // A header and the six events of this customer. The event of customer 102 would make it
        // eight.
        QCOMPARE(grade->rows(), 7);
        QCOMPARE(grade->cell(0, 1), QStringLiteral("10/03/2026 08:01:00"));
        QCOMPARE(grade->cell(1, 1), QStringLiteral("INCLUSÃO - NÃO GERAR ALERTAS SEM AE"));
        QCOMPARE(grade->cell(2, 1), QStringLiteral("BOA MESA"));
        QCOMPARE(grade->cell(4, 1), QStringLiteral("OPERADOR7"));
        // The last row is one of the removals made at 08:00, a minute before the additions at the
        // top.
        QCOMPARE(grade->cell(1, 6), QStringLiteral("EXCLUSÃO - NÃO GERAR ALERTAS SEM AE"));
        // Adding a link already there, or removing a missing one, writes no history.
        QList<kdv::db::ProcParam> p{{"cdCli", 101}, {"cdTpNConf", 1}, {"cdOp", 7}};
        // Type 1 is linked at this point, so the insert adds nothing. The first removal finds the
        // link and writes one row, the second finds none: 6 + 0 + 1 + 0 = 7.
        a.db->connection().callProcedure("TabSpNConfNgerarSemAeInsere", p);
        a.db->connection().callProcedure("TabSpNConfNgerarSemAeExclui", p);
        a.db->connection().callProcedure("TabSpNConfNgerarSemAeExclui", p);
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM NConfNgerarSemAeHist WHERE cdCli = 101").toInt(),
                 7);
    }

    // Adding 40 types to the AE-started list makes one call holding the 40 codes; removing
    // passes no state, so the type leaves both of the customer's lists and the rule's link stays.
    void alertasPorEstado() {
        AmbienteCliente a;
        semeia(a);
        // Types 4 to 40 join the three seeded ones, 40 in all. The number in the name has two
        // digits, TIPO 04 for example, so that sorting by text and by number agree.
        for (int i = 4; i <= 40; ++i)
            a.db->exec(
                "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (:c, "
                ":n, 5)",
                {{"c", i}, {"n", QStringLiteral("TIPO %1").arg(i, 2, 10, QLatin1Char('0'))}});
        // The first link belongs to rule 5 and must not appear among the customer's own, which is
        // why the first target is empty. The second puts ALFA into the list of trips not started.
        a.db->exec(
            "INSERT INTO AlertaViolacaoCli (cdCli, cdGerRiscoCli, cdTpNConf, "
            "flViagIniciada) VALUES (101, 5, 2, 1), (101, NULL, 1, 0)");
        Janela w = abre(a, QStringLiteral("pkAlertasPorEstadoAE"));
        QCOMPARE(nomes(w.p->target(0)), QStringList());
        QCOMPARE(nomes(w.p->target(1)), QStringList{"ALFA"});
        // Index -1 is the counter of the source. It says 40 although ALFA is linked, because the
        // source of this picker does not shrink.
        QCOMPARE(w.p->counter(-1)->text(), QStringLiteral("Alertas disponíveis: 40"));
        QCOMPARE(w.p->counter(1)->text(),
                 QStringLiteral("Alertas selecionados AE não iniciada: 1"));
        {
            QStringList chamadas;
            // Stands in for the procedure within this block and only records the codes it is
            // given. Nothing is written, so the same move can be made again below with the real
            // procedure in place.
            kdv::test::ScriptedProcedure insere(
                "TabSPAlertaViolacaoCliInsere",
                {"cdCli", "cdGerRiscoCli", "dsTpNConf", "cdOp", "flViagIniciada"},
                [&](kdv::db::ProcedureContext&, QList<kdv::db::ProcParam>& p) {
                    chamadas << kdv::db::procParam(p, "dsTpNConf").toString();
                    return kdv::db::ProcResult{};
                });
            clica(w.p, 0, true, true);
            QCOMPARE(chamadas.size(), 1);
            // One call with 40 codes parted by commas, and not 40 calls.
            QCOMPARE(chamadas[0].split(',').size(), 40);
        }
        clica(w.p, 0, true, true);
        QCOMPARE(w.p->counter(0)->text(), QStringLiteral("Alertas selecionados AE iniciada: 40"));
        escolhe(w.p->target(0), QStringLiteral("ALFA"));
        clica(w.p, 0, false, false);
        // ALFA was removed from the first target, but the second one loses it as well, as the
        // removal names no state.
        QCOMPARE(nomes(w.p->target(1)), QStringList());
        QVERIFY(!nomes(w.p->target(0)).contains("ALFA"));
        // The rule's link has the same customer and a type the list also held, yet it must not be
        // touched by moves on the customer's own links.
        QCOMPARE(a.db->value("SELECT COUNT(*) FROM AlertaViolacaoCli WHERE cdCli = 101 AND "
                             "cdGerRiscoCli = 5 AND cdTpNConf = 2")
                     .toInt(),
                 1);
    }

    // Type-ahead: A and B within a second select the first row beginning "ab" in any case; after
    // a pause C searches for C alone. The typed text shows in the status line.
    void buscaAproximada() {
        kdv::base::ManualClock relogio(QDateTime(QDate(2026, 3, 10), QTime(8, 0, 0)));
        AmbienteCliente a;
        // This test does not use the common seed: it needs two names beginning with the same
        // letter and one that begins with the second letter typed.
        a.db->exec(
            "INSERT INTO GrupoCliente (cdgrupocli, dsnomegrupocli) VALUES (1, 'AAA'), "
            "(2, 'ABRIL'), (3, 'BRAVO'), (4, 'CARGA')");
        Janela w = abre(a, QStringLiteral("pkGruposClientes"));
        StringGrid* g = w.p->source();
        QCOMPARE(nomes(g), QStringList({"AAA", "ABRIL", "BRAVO", "CARGA"}));
        g->setFocus();
        // AAA and ABRIL both begin with A; the first of them in the list is selected.
        QTest::keyClick(g, Qt::Key_A);
        QCOMPARE(g->selectedRowNumbers(), QList<int>{1});
        // Within the second allowed, so B is added to the A and "ab" finds ABRIL. Had the search
        // begun anew, B alone would have selected BRAVO in row 3.
        relogio.advance(900);
        QTest::keyClick(g, Qt::Key_B);
        QCOMPARE(g->selectedRowNumbers(), QList<int>{2});
        QCOMPARE(w.j->panel(1)->text(), QStringLiteral("ab"));
        // Past the second, so the text begins again with C and finds CARGA. Added to the rest it
        // would have been "abc", which no name begins with.
        relogio.advance(1100);
        QTest::keyClick(g, Qt::Key_C);
        QCOMPARE(g->selectedRowNumbers(), QList<int>{4});
        QCOMPARE(w.j->panel(1)->text(), QStringLiteral("c"));
    }
};

// Gives this suite its own main, so it is built and run as a separate program. The .moc include
// serves the Q_OBJECT class declared above.
QTEST_MAIN(TestVinculosCliente)
#include "tst_vinculos.moc"
