// The command windows of the standard families, driven through their buttons offscreen with
// scripted boxes, on the embedded database.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/forms/WindowRegistry.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"
#include "tests/tech/BancadaComando.h"

using namespace kdv;
using namespace kdv::tech;
using kdv::test::BancadaComando;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using Janela = TfrmMonitEnviaCmdPadrao;

using kdv::test::perguntaForaHorario;

namespace {

const QString kPerguntaRegra = test::perguntaEnvio(u'R');
const QString kPerguntaCliente = test::perguntaEnvio(u'C');
const QString kPerguntaMovimento = test::perguntaEnvio(u'M');
const QString kPerguntaInstrucao = test::perguntaEnvio(u'I');
const QString kPerguntaReenvio = test::perguntaEnvio(u'P');

// Turns one letter of a table's question string into the full text of the box. "CMIH" in
// familias_data therefore means four boxes in that order, and the order of the letters is itself
// part of what is tested.
QString pergunta(QChar tag) {
    return test::perguntaEnvio(tag);
}

// The same idea for notes, with tags that are strings because some carry a letter for their
// variant: "1L", "1C" and "1c" are three forms of the note about sending outside driving time. The
// text of tag "3" is only a beginning, so callers must compare it with startsWith.
QString nota(const QString& tag) {
    return test::notaEnvio(tag);
}

// The exact text matters: the scripted boxes are looked up by it and the list of shown texts is
// compared with it, so a change of wording in the window has to be made here too.
const QString kNenhumComando = QStringLiteral("Não foi selecionado nenhum comando");
// Shown when all checks passed but the writer put no row in the queue. nadaEnfileirado is the test
// that provokes it, and there it has to be the last box of the send.
const QString kNaoEnviado = QStringLiteral(
    "O comando não foi enviado. Verifique se o veículo possui monitoração ativa e tente "
    "novamente.");

// The whole queue row of a command the window sent for the bench's vehicle 201 (KDV1A01,
// tracker 300100) on monitoring 1001 of trip 501: operator 44, waiting for the gateway, the
// first external code (101), no confirmation asked (the bench's commands do not support one).
QString linhaDeComando(int empresa, const QString& dsComando, const QString& dsComandoBin,
                       const QString& nivel, int cdComando) {
    // The two-text arg call fills %1 and %2 in one pass; each later arg takes the lowest marker
    // still left, so the chain must stay in the order company, level, code. linhaDeComando(48780,
    // "POSIçãO", "BIN1", "~", 1) gives
    // "201|44|0|POSIçãO|BIN1|agora|agora|agora|agora|0|1001|501|101|KDV1A01|48780|300100|~|1|3|~|~".
    // A level of "~" and an empty level are different expectations, so they must not be swapped.
    return QStringLiteral(
               "201|44|0|%1|%2|agora|agora|agora|agora|0|1001|501|101|KDV1A01|%3|"
               "300100|%4|%5|3|~|~")
        .arg(dsComando, dsComandoBin)
        .arg(empresa)
        .arg(nivel)
        .arg(cdComando);
}

}  // namespace

// Each test prepares a bench (database rows, rights, scripted answers), then calls abre, which
// opens the window by class name and hands it to a callback that chooses a command and presses the
// button. Results are copied into locals there and checked afterwards. Answers have to be scripted
// before abre, because the boxes come up while the send runs inside it. A QCOMPARE or QVERIFY that
// fails inside a callback returns from the callback alone; the test function goes on, so the
// decisive checks stand outside.
class TestJanelaComando : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. Windows are opened by class name through the
    // registry, so without the registration here no test could open one; protocoloDeAbertura
    // checks the registered names one by one.
    void initTestCase() { registraJanelas(); }

    // Every confirmation answered Yes: the order of the questions, the notes and their case,
    // the queue row, and the window closing with Retorno 1.
    void familias_data() {
        // The values of a row must follow the order and the types of these columns, since Qt Test
        // checks them only at run time. nivelOferta is the level at which the bench offers its
        // commands, nivelContexto the one the opener puts in the window, and nivelFila the one
        // expected in the queue row. perguntas holds one letter per box, notas one tag per note
        // separated by spaces.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivelOferta");
        QTest::addColumn<QString>("nivelContexto");
        QTest::addColumn<bool>("repete");
        QTest::addColumn<QString>("perguntas");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QString>("nivelFila");
        const QString envia = QStringLiteral("Envia Comando");
        const QString para = QStringLiteral("Envia Comando para o Veículo");
        QTest::newRow("standard, ControlLoc") << "TfrmMonitEnviaCmdPadrao" << 75657 << "X"
                                              << "" << true << "RCMIPH"
                                              << "1L 2 3 4 5 6" << envia << para + " ControlLoc"
                                              << "~";
        QTest::newRow("Hps") << "TfrmMonitEnviaCmdHps" << 669018 << "X"
                             << "" << true << "RCMIPH"
                             << "1L 2 3 4 5 6" << envia << para + " - Hps"
                             << "~";
        QTest::newRow("RodoSis") << "TfrmMonitEnviaCmdRodoSis" << 54637 << "R1"
                                 << "R1" << true << "RCMIPH"
                                 << "1L 2 3 4 5 6"
                                 << "Envia Comando - RodoSis" << para + " - RodoSis"
                                 << "~";
        // Here the customer's refusal is asked before the rule's hours, and the note of the
        // driving time takes its "1C" form. The context level is left empty although the commands
        // are offered at "2", because this window reads the level from the vehicle;
        // autotracNivelDoVeiculo covers that on its own.
        QTest::newRow("Autotrac") << "TfrmMonitEnviaCmdAutotrac" << 211 << "2"
                                  << "" << true << "CRMIPH"
                                  << "1C 2 3 4 5 6"
                                  << "Envia Comando - Autotrac" << para + " - Autotrac"
                                  << "~";
        // Three windows that differ in class, company and heading alone. They do not ask R, so
        // note 2 is missing as well: "CMIPH" goes with "1C 3 4 5 6". Writing std::tuple in each
        // element lets the names decay to const char*, which gives the three elements one type;
        // without that the braced list could not be iterated.
        for (const auto& [classe, codigo, nome] :
             {std::tuple{"TfrmMonitEnviaCmdSighra", 580314, "Sighra"},
              std::tuple{"TfrmMonitEnviaCmdPositron", 701811, "Positron"},
              std::tuple{"TfrmMonitEnviaCmdLinker", 1515658, "Linker"}})
            QTest::newRow(nome) << classe << codigo << "X"
                                << "" << true << "CMIPH"
                                << "1C 3 4 5 6" << envia << para + " - " + nome << "~";
        // Q stands in for P here: the repetition question comes in a box without an icon, which
        // the icon loop of familias expects. The queue row carries an empty level in this case,
        // not "~".
        QTest::newRow("Omnilink") << "TfrmMonitEnviaCmdOmnilink" << 37206 << ""
                                  << "" << true << "RCMIQH"
                                  << "1L 2 3 4 5 6" << envia << para + " - Omnilink"
                                  << "";
        // repete is false because this window does not ask about a recent send but refuses it, as
        // repeticoes shows. With a send 3 minutes old the sequence would stop at a notice. P is
        // therefore missing from the questions, and note 4 from the notes.
        QTest::newRow("Jabur") << "TfrmMonitEnviaCmdJabur" << 17803 << "L;F"
                               << "L" << false << "RCMIH"
                               << "1L 2 3 5 6" << envia << para + " - OnixSat"
                               << "~";
        // No release question and no repetition question, hence four letters. Note 3 is still
        // expected, which shows that it comes from the blocking itself and not from the answer to
        // I.
        QTest::newRow("JaburSpy") << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << "L"
                                  << "L" << false << "CRMH"
                                  << "1c 2 3 5 6" << envia << para + " - OnixSpy"
                                  << "~";
        // repete is true and yet no P is expected: the bench records a send 3 minutes old and this
        // window must take no notice of it. Nor does it ask C or H, so notes 5 and 1 are missing.
        // From this row to the end of the table note 3 is the last one and the queue row carries
        // the level "N1".
        QTest::newRow("Sascar") << "TfrmMonitEnviaCmdSascar" << 164048 << "N1"
                                << "N1" << true << "RMI"
                                << "2 6 3" << envia << para + " - Sascar"
                                << "N1";
        // Like the row before it, this one sets up a recent send to prove that no repetition
        // question follows. Five questions give the notes 1, 2, 5, 6 and 3; the release question
        // leaves none.
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461 << "N1"
                                << "N1" << true << "RCMIH"
                                << "1L 2 5 6 3" << envia << para + " - Veltec"
                                << "N1";
        QTest::newRow("Ravex") << "TfrmMonitEnviaCmdRavex" << 1093381 << "N1"
                               << "N1" << true << "RCMIH"
                               << "1L 2 5 6 3" << envia << "Envia Comando - Ravex"
                               << "N1";
        QTest::newRow("CarrierWeb") << "TfrmMonitEnviaCmdCarrierWeb" << 847325 << "N1"
                                    << "N1" << true << "CMIH"
                                    << "1C 5 6 3" << envia << para + " - CarrierWeb"
                                    << "N1";
        QTest::newRow("ChipSat") << "TfrmMonitEnviaCmdChipSat" << 929720 << "N1"
                                 << "N1" << true << "CMIH"
                                 << "1C 5 6 3" << envia << "Envia Comando - ChipSat"
                                 << "N1";
    }
    void familias() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivelOferta);
        QFETCH(QString, nivelContexto);
        QFETCH(bool, repete);
        QFETCH(QString, perguntas);
        QFETCH(QString, notas);
        QFETCH(QString, titulo);
        QFETCH(QString, cabecalho);
        QFETCH(QString, nivelFila);
        // A new bench for every row, so the queue, the notes and the monitoring state checked
        // below come from this one send.
        BancadaComando b(empresa, nivelOferta);
        // The three rights turn what would be refusals into questions: 300001082 lists commands
        // the customer refuses, 300006002 allows blocking a moving vehicle and 300001029 allows a
        // repeated send. Without the first the command would not be in the list at all, as lista
        // shows.
        ListaDireitosAcesso() = {"300001082", "300006002", "300001029"};
        if (repete)
            b.enviadoHa(test::kBloqueio, 3);
        // The window's own questions (movement, release, repetition, hours) are Yes/No with No
        // the default, caption "Confirmação".
        for (const QChar tag : perguntas) {
            // For R and C the text alone is given. For the other letters the caption, the two
            // buttons and the default are set too, so that pressing Enter by habit means No.
            kdv::test::ExpectedBox esperada{.text = pergunta(tag)};
            if (tag != u'R' && tag != u'C') {
                esperada.caption = QStringLiteral("Confirmação");
                esperada.buttons = MsgButton::Yes | MsgButton::No;
                esperada.defaultButton = MsgButton::No;
            }
            // Only the text decides which answer belongs to which box here; that the boxes came in
            // the right order is checked further down, by comparing texts() with the letters of
            // the row.
            b.caixas.answer(MsgButton::Yes, esperada);
        }

        bool fechou = false;
        // The last argument fills the window's context as an opener would, before the callback
        // with the open window runs. The value returned is the window's Retorno; it is optional
        // because a class name that is not registered yields none.
        const std::optional<int> retorno = b.abre(
            classe,
            [&](Janela& j) {
                QCOMPARE(j.windowTitle(), titulo);
                QCOMPARE(j.Label3->text(), cabecalho);
                // The final V is needed: the list also holds "Bloqueio Total - (COMPOSTO)", which
                // shares the first nine characters. The comparison that follows makes sure the
                // simple command was chosen and not the composite.
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                QCOMPARE(j.cmbCmd->currentText(), QStringLiteral("Bloqueio Veículo"));
                BancadaComando::envia(j);
                // Read straight after the send, so that it tells what the send did to the window
                // and not what happens to it once abre finishes.
                fechou = j.isClosed();
            },
            [&](TechnologyWindow& w) { w.NivelOBC = nivelContexto; });

        // Checked first because a box nobody scripted explains the failures after it: a wrong
        // number of texts, a missing row or a window left open.
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QStringList esperadas;
        QList<MsgIcon> icones;
        for (const QChar tag : perguntas) {
            esperadas << pergunta(tag);
            icones << (tag == QLatin1Char('Q') ? MsgIcon::None : MsgIcon::Question);
        }
        QCOMPARE(b.caixas.texts(), esperadas);
        // The index into shown() is in range because the comparison of the texts just above has
        // already returned from the test if the number of boxes differs.
        for (int i = 0; i < icones.size(); ++i)
            QCOMPARE(b.caixas.shown().at(i).icon, icones.at(i));
        QVERIFY(fechou);
        QCOMPARE(retorno, std::optional<int>(1));
        // The queue keeps the command's name with its ASCII letters raised and accented ones as
        // they were, so "Bloqueio Veículo" is expected as "BLOQUEIO VEíCULO". Writing "VEÍCULO"
        // here would make the comparison fail. BIN5 belongs to command 5, which is also the code
        // in the row.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(),
                         QStringList{linhaDeComando(empresa, QStringLiteral("BLOQUEIO VEíCULO"),
                                                    QStringLiteral("BIN5"), nivelFila, 5)});

        const QStringList tags = notas.split(QLatin1Char(' '));
        const QStringList gravadas = b.notas();
        // The size must be compared before the loop, because gravadas is indexed with the
        // positions of tags.
        QCOMPARE(gravadas.size(), tags.size());
        for (int i = 0; i < tags.size(); ++i) {
            // The stored text of note 3 goes on after the known beginning, so only the beginning
            // is compared. The other notes have to match to the last character.
            if (tags[i] == QLatin1String("3"))
                QVERIFY2(gravadas[i].startsWith(nota(tags[i])), qPrintable(gravadas[i]));
            else
                QCOMPARE(gravadas[i], nota(tags[i]));
        }
        // A blocking command has to mark the monitoring as blocked besides being queued. The
        // opposite case, where nothing is queued and the column stays NULL, is in nadaEnfileirado.
        QCOMPARE(b.base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO")).toInt(), 1);
        // The out-of-hours note carries dtAlter only in its short form with the date; the note
        // of the rule's hours never does.
        const QList<QVariantList> alteracoes = b.base.rows(
            QStringLiteral("SELECT dtAlter FROM MONITCHECKPOINT ORDER BY cdCheckPoint"));
        // The test reads "is NULL" and "is 1C" as opposites. For "1C" the right side is true, so
        // dtAlter must hold a value; for "1L", "1c" and "2" it is false, so dtAlter must be NULL.
        // The comparison with "1C" is case-sensitive, which keeps "1c" in the second group. The
        // positions agree with tags because there is one checkpoint row per note.
        for (int i = 0; i < tags.size(); ++i)
            if (tags[i].startsWith(QLatin1Char('1')) || tags[i] == QLatin1String("2"))
                QVERIFY2(alteracoes.at(i).value(0).isNull() != (tags[i] == QLatin1String("1C")),
                         qPrintable(tags[i]));
    }

    // How each kind of ending leaves the window: open or closed, and the send button.
    void encerramentos_data() {
        // caso is a keyword on which the test body branches; a word it does not know would simply
        // send "Pos" with no box expected. filas is used twice, as the number of queued rows and
        // as the expected Retorno, which works because it is 0 or 1.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("botaoHabilitado");
        QTest::addColumn<int>("filas");
        QTest::newRow("standard, nothing chosen")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "nada" << false << true << 0;
        // A command listed without a name holds a key but shows no text: nothing is chosen.
        QTest::newRow("standard, a command without a name")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "sem nome" << false << true << 0;
        // The same notice as in the standard window, but here it also closes the window. Whether a
        // failed send closes the window is a property of the window class, so each kind of ending
        // needs its row for both sorts.
        QTest::newRow("Omnilink, nothing chosen")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << "nada" << true << true << 0;
        QTest::newRow("Sascar, nothing chosen")
            << "TfrmMonitEnviaCmdSascar" << 164048 << "nada" << true << true << 0;
        QTest::newRow("standard, outside driving time declined")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "horario" << false << true << 0;
        // In this window and in the two rows after it the button goes off before the driving time
        // is asked, and answering No does not turn it on again. The window stays open with only
        // the way back left, unlike the standard window in the row above.
        QTest::newRow("Hps, outside driving time declined")
            << "TfrmMonitEnviaCmdHps" << 669018 << "horario" << false << false << 0;
        QTest::newRow("JaburSpy, outside driving time declined")
            << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << "horario" << false << false << 0;
        QTest::newRow("Veltec, outside driving time declined")
            << "TfrmMonitEnviaCmdVeltec" << 684461 << "horario" << false << false << 0;
        // The same answer closes this window, and the button counts as enabled. Both columns are
        // needed, since a closed window says nothing about the state in which it left its button.
        QTest::newRow("Jabur, outside driving time declined")
            << "TfrmMonitEnviaCmdJabur" << 17803 << "horario" << true << true << 0;
        // The one row that expects a queued command. The situation is the same as in the other
        // "horario" rows, but filas is 1, and the test body takes that as the sign that no
        // question may appear.
        QTest::newRow("Sascar never asks about the driving time")
            << "TfrmMonitEnviaCmdSascar" << 164048 << "horario" << true << true << 1;
        QTest::newRow("standard, the rule's hours declined")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "regra" << false << true << 0;
        // "codigo" makes the procedure return -1 and "codigo 0" makes it return 0. Both must count
        // as no code, so the limit lies between 0 and 1; codigoExternoNoLimite checks the accepted
        // side.
        QTest::newRow("standard, no external code")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "codigo" << false << true << 0;
        QTest::newRow("Omnilink, no external code")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << "codigo" << true << true << 0;
        QTest::newRow("standard, external code 0")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "codigo 0" << false << true << 0;
        QTest::newRow("standard, Retornar")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "retorna" << true << true << 0;
    }
    void encerramentos() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, caso);
        QFETCH(bool, fecha);
        QFETCH(bool, botaoHabilitado);
        QFETCH(int, filas);
        BancadaComando b(empresa, QStringLiteral(""));
        // Declared outside the branch that fills it, so that the scripted procedure is still in
        // force when abre runs further down. In the other cases it stays empty and the bench's own
        // code generation is used.
        std::optional<test::ScriptedProcedure> semCodigo;
        QStringList caixas;
        const bool nada = caso == QLatin1String("nada") || caso == QLatin1String("sem nome");
        if (nada) {
            caixas << kNenhumComando;
            if (caso == QLatin1String("sem nome")) {
                b.base.exec(QStringLiteral(
                    "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, "
                    "flVisualizaCMDComposto, flSitBloqueio) VALUES (41, '', 0, 0, 0, NULL)"));
                // Command 41 is also offered at the bench's own level, beside the usual ones,
                // since a row in CMD alone does not tie it to the tracking company.
                b.ofereceNoNivel(b.nivel, {41});
            }
        } else if (caso == QLatin1String("horario")) {
            // With filas at 1 the window is one that does not ask, so no box is scripted; if it
            // asked all the same, the check of unexpected boxes would catch it.
            if (filas == 0)
                caixas << perguntaForaHorario(QStringLiteral("Posição"));
        } else if (caso == QLatin1String("regra")) {
            // The restricted command is listed only to who may override the customer.
            if (!ListaDireitosAcesso().contains(QStringLiteral("300001082")))
                ListaDireitosAcesso() << QStringLiteral("300001082");
            // Only the question about the rule's hours is scripted. It is answered No, which ends
            // the send before the later questions could come up, so no answer is needed for them.
            caixas << kPerguntaRegra;
        } else if (caso.startsWith(QLatin1String("codigo"))) {
            // Without the customer in cdGerRiscoCli the question about driving time does not come
            // up, and the notice about the external code is the single box of the send.
            b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
            semCodigo.emplace(
                QStringLiteral("BuscaID"),
                QStringList{QStringLiteral("Campo"), QStringLiteral("inc")},
                [codigo = caso == QLatin1String("codigo 0") ? 0 : -1](db::ProcedureContext&,
                                                                      QList<db::ProcParam>&) {
                    // The answer has the shape the caller expects from BuscaID: one result set
                    // with one row and the integer column NovoCod. The code is fixed when the
                    // lambda is created, by an init-capture, so it does not depend on caso at the
                    // time of the call.
                    db::ResultSet rs;
                    rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
                    rs.rows.append(QVariantList{codigo});
                    db::ProcResult p;
                    p.resultSets.append(rs);
                    return p;
                });
            caixas << QStringLiteral(
                "Não foi possível gerar o código de controle externo.\rComando não foi "
                "enviado. Por favor, tente enviar novamente.");
        }
        // The questions are answered No; the notices offer OK alone.
        for (const QString& c : caixas)
            b.caixas.answer(
                nada || caso.startsWith(QLatin1String("codigo")) ? MsgButton::Ok : MsgButton::No,
                c);

        bool fechou = false;
        bool habilitado = false;
        const std::optional<int> retorno = b.abre(classe, [&](Janela& j) {
            if (caso == QLatin1String("retorna")) {
                BancadaComando::escolhe(j, QStringLiteral("Pos"));
                // Escape stands for the Retornar button. A command is chosen first, so that the
                // row proves something: leaving must queue nothing even when the window is ready
                // to send.
                QTest::keyClick(&j, Qt::Key_Escape);
            } else {
                if (caso == QLatin1String("regra")) {
                    BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                } else if (caso == QLatin1String("sem nome")) {
                    // The nameless command sorts first.
                    QTest::keyClick(j.cmbCmd, Qt::Key_Down);
                    QCOMPARE(j.cmbCmd->currentText(), QString());
                    // The key is present while the text is empty. Both are checked so that the
                    // case really differs from "nada"; a window that judged by the key would send
                    // command 41 here.
                    QCOMPARE(j.cmbCmd->keyValue().toInt(), 41);
                } else if (!nada) {
                    BancadaComando::escolhe(j, QStringLiteral("Pos"));
                }
                BancadaComando::envia(j);
            }
            fechou = j.isClosed();
            habilitado = j.pbEnviaCmd->isEnabled();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), caixas);
        QCOMPARE(fechou, fecha);
        QCOMPARE(habilitado, botaoHabilitado);
        QCOMPARE(b.filaNova().size(), filas);
        // Retorno tells the opener whether something was sent, so it has to agree with the queue:
        // 0 for an ending without a row, 1 for the one case that queues.
        QCOMPARE(retorno, std::optional<int>(filas));
        if (nada)
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Aviso"));
        if (caso.startsWith(QLatin1String("codigo")))
            QCOMPARE(b.caixas.shown().first().caption, QStringLiteral("Atenção!"));
    }

    // Which commands the list offers, by operator, rights, trip, company and level.
    void lista_data() {
        // operador goes into the CODUSR parameter, direitos replaces the list of rights, and
        // logistica marks the trip. itens is compared as a whole, so it checks the order as well
        // as the contents.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<int>("operador");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<bool>("logistica");
        QTest::addColumn<QStringList>("itens");
        const QString padrao = QStringLiteral("TfrmMonitEnviaCmdPadrao");
        // Ordered by name; the composite says so.
        const QStringList base = {"Associa Alvos",    "Bloqueio Total - (COMPOSTO)",
                                  "Bloqueio Veículo", "CONTRA-SENHA Libera",
                                  "Nunca Listado",    "Posição",
                                  "Recusa Cliente",   "Recusa Logística",
                                  "Transmite Alvos"};
        // Gives the base list without the named commands and leaves base untouched, so the rows do
        // not influence one another. With "Bloqueio Veículo" and "Recusa Cliente" left out, nine
        // names become seven. fromUtf8 is needed because the names come as char literals with
        // accents.
        auto sem = [&base](std::initializer_list<const char*> fora) {
            QStringList l = base;
            for (const char* f : fora)
                l.removeAll(QString::fromUtf8(f));
            return l;
        };
        // Adds names and sorts again. QStringList::sort compares code units, which agrees with the
        // window's order for these names: "Sem Marca" and "Supervisor Apenas" land between "Recusa
        // Logística" and "Transmite Alvos", and the result has eleven entries.
        auto com = [&base](std::initializer_list<const char*> mais) {
            QStringList l = base;
            for (const char* m : mais)
                l << QString::fromUtf8(m);
            l.sort();
            return l;
        };
        QTest::newRow("non-administrator: no supervisor commands, NULL flag included")
            << padrao << 48780 << "" << 44 << QStringList{"300001082"} << false << base;
        QTest::newRow("administrator sees them")
            << padrao << 48780 << "" << 45 << QStringList{"300001082"} << false
            << com({"Sem Marca", "Supervisor Apenas"});
        QTest::newRow("administrator flag 2 is no administrator")
            << padrao << 48780 << "" << 46 << QStringList{"300001082"} << false << base;
        // "Bloqueio Veículo" disappears together with "Recusa Cliente", so the bench counts it
        // among the customer's refusals. Tests that want to block without right 300001082
        // therefore empty CliCMDNaoPerm first.
        QTest::newRow("customer's refusals hidden without 300001082")
            << padrao << 48780 << "" << 44 << QStringList{} << false
            << sem({"Bloqueio Veículo", "Recusa Cliente"});
        // On a logistics trip another right decides. Without any right the customer's refusals are
        // listed here, because only "Recusa Logística" is taken out; on an ordinary trip it is the
        // other way round, as the row above shows.
        QTest::newRow("logistics trip: its refusals hidden without 300001088")
            << padrao << 48780 << "" << 44 << QStringList{} << true << sem({"Recusa Logística"});
        QTest::newRow("logistics trip with 300001088")
            << padrao << 48780 << "" << 44 << QStringList{"300001088"} << true << base;
        QTest::newRow("Jabur never lists its codes")
            << "TfrmMonitEnviaCmdJabur" << 17803 << "L" << 44 << QStringList{"300001082"} << false
            << sem({"Nunca Listado"});
        QTest::newRow("Sascar never lists its codes")
            << "TfrmMonitEnviaCmdSascar" << 164048 << "L" << 44 << QStringList{"300001082"} << false
            << sem({"Nunca Listado"});
        QTest::newRow("Ravex lists them") << "TfrmMonitEnviaCmdRavex" << 1093381 << "L" << 44
                                          << QStringList{"300001082"} << false << base;
        // The bench offers its commands for 48780 while the window is opened for 11679. The right
        // is granted, so the empty list can come only from the difference of company.
        QTest::newRow("another company's commands are not listed")
            << padrao << 11679 << "" << 44 << QStringList{"300001082"} << false << QStringList{};
    }
    void lista() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivel);
        QFETCH(int, operador);
        QFETCH(QStringList, direitos);
        QFETCH(bool, logistica);
        QFETCH(QStringList, itens);
        // The commands belong to Get (48780) unless the window's own company is asked.
        BancadaComando b(empresa == 11679 ? 48780 : empresa, nivel);
        // Operator 46 exists for the row that checks that the administrator flag must be exactly
        // 1. A value that is merely not zero must not open the supervisor's commands.
        b.base.exec(QStringLiteral("INSERT INTO OP (CDOP, FLADMINISTRADOR) VALUES (46, 2)"));
        // Operator, rights and trip are set before abre, because the list is already filled when
        // the callback receives the window.
        Parametros().setValue(QStringLiteral("CODUSR"), QString::number(operador));
        ListaDireitosAcesso() = direitos;
        if (logistica)
            b.base.exec(QStringLiteral("UPDATE VIAGEM SET flViagemLogistica = 1"));
        QStringList vistos;
        // The third argument gives the window the company of the row. It equals the bench's
        // company except in the row for 11679.
        b.abre(
            classe, [&](Janela& j) { vistos = BancadaComando::itens(j); },
            [&](TechnologyWindow& w) { w.CdEmpRastrea = empresa; });
        QCOMPARE(vistos, itens);
    }

    // Every code of the two never-listed lists stays out of the list; a code of neither is
    // offered.
    void nuncaListadosInteiros_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<bool>("listados");
        // Eleven codes in the first list and twelve in the second, with 18, 20, 23 and 75 in both.
        // The numbers repeat what the windows hide, so a code added there needs adding here, or it
        // goes unchecked.
        const QList<int> jabur{18, 75, 19, 20, 74, 23, 294, 295, 296, 297, 298};
        const QList<int> contraSenha{319, 326, 318, 323, 324, 325, 117, 18, 75, 20, 228, 23};
        QTest::newRow("Jabur") << "TfrmMonitEnviaCmdJabur" << 17803 << jabur << false;
        QTest::newRow("JaburSpy") << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << jabur << false;
        QTest::newRow("Sascar") << "TfrmMonitEnviaCmdSascar" << 164048 << contraSenha << false;
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461 << contraSenha << false;
        QTest::newRow("CarrierWeb")
            << "TfrmMonitEnviaCmdCarrierWeb" << 847325 << contraSenha << false;
        QTest::newRow("ChipSat") << "TfrmMonitEnviaCmdChipSat" << 929720 << contraSenha << false;
        // Ravex, of the same family, lists them all.
        QTest::newRow("Ravex") << "TfrmMonitEnviaCmdRavex" << 1093381 << contraSenha << true;
    }
    void nuncaListadosInteiros() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QList<int>, codigos);
        QFETCH(bool, listados);
        BancadaComando b(empresa, QStringLiteral("L"));
        ListaDireitosAcesso() = QStringList{QStringLiteral("300001082")};
        QList<int> novos;
        // 999 joins as a control code that stands in neither list. Code 18 is skipped because a
        // second insert with the same code would clash with the bench's own command; it is checked
        // by its name instead. The first list thus leads to eleven inserts, ten of its own codes
        // and 999.
        for (const int c : codigos + QList<int>{999}) {
            if (c == 18)  // already the bench's "Nunca Listado"
                continue;
            // The parameter C is used twice in the statement, as the code and inside the name, so
            // code 75 is listed as "Codigo 75". The loop at the end of the test searches for
            // exactly that form.
            b.base.exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, "
                                       "flVisualizaCMDComposto) VALUES (:C, CONCAT('Codigo ', "
                                       ":C), 0, 0, 0)"),
                        db::Params{{QStringLiteral("C"), c}});
            novos << c;
        }
        // Offered in one go at the level the bench uses, so the codes differ from the visible
        // commands in nothing but their number.
        b.ofereceNoNivel(QStringLiteral("L"), novos);
        QStringList vistos;
        b.abre(
            classe, [&](Janela& j) { vistos = BancadaComando::itens(j); },
            [&](TechnologyWindow& w) { w.CdEmpRastrea = empresa; });
        // This check gives the others their meaning: if the list were empty for another reason,
        // every hidden code would seem rightly absent. Code 999 was inserted and offered in the
        // same way, so its presence shows that the set-up works.
        QVERIFY2(vistos.contains(QStringLiteral("Codigo 999")), qPrintable(vistos.join(u',')));
        QCOMPARE(vistos.contains(QStringLiteral("Nunca Listado")), listados);
        for (const int c : codigos)
            if (c != 18)
                QVERIFY2(vistos.contains(QStringLiteral("Codigo %1").arg(c)) == listados,
                         qPrintable(vistos.join(u',')));
    }

    // Level and firmware: "L;F" and "L" rows, not another firmware's; Omnilink's empty level;
    // RodoSis's plain level.
    void niveis_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivelContexto");
        QTest::addColumn<QStringList>("itens");
        // Three commands match: two offered at "L;F" and the blocking one at plain "L". What is
        // offered at "L;G" belongs to other firmware and what is offered at the empty level to no
        // level, so both stay out.
        QTest::newRow("Jabur L with firmware F")
            << "TfrmMonitEnviaCmdJabur" << 17803 << "L"
            << QStringList{"Bloqueio Veículo", "Posição", "Recusa Cliente"};
        QTest::newRow("JaburSpy L with firmware F")
            << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << "L"
            << QStringList{"Bloqueio Veículo", "Posição", "Recusa Cliente"};
        // An empty level is compared as a value and does not mean "no condition": only the two
        // commands offered at the empty level appear.
        QTest::newRow("Omnilink, empty level") << "TfrmMonitEnviaCmdOmnilink" << 37206 << ""
                                               << QStringList{"Associa Alvos", "Transmite Alvos"};
        // Here the whole text "L;G" is the level, without splitting it at the semicolon, so
        // exactly the command offered at "L;G" is found.
        QTest::newRow("RodoSis, level L;G")
            << "TfrmMonitEnviaCmdRodoSis" << 54637 << "L;G" << QStringList{"CONTRA-SENHA Libera"};
        // All six offered commands appear although the context says "L", which shows that the
        // standard window does not filter by level.
        QTest::newRow("standard: no level condition")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "L"
            << QStringList{"Associa Alvos", "Bloqueio Veículo", "CONTRA-SENHA Libera",
                           "Posição",       "Recusa Cliente",   "Transmite Alvos"};
    }
    void niveis() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivelContexto);
        QFETCH(QStringList, itens);
        BancadaComando b(empresa, QStringLiteral("L;F"));
        // Leaves commands 1 and 9 at the bench's level "L;F". The delete has to come before the
        // three offers, because those concern other codes and would be removed by it as well.
        b.base.exec(QStringLiteral("DELETE FROM CMDEMPRASTR WHERE cdComando NOT IN (1, 9)"));
        b.ofereceNoNivel(QStringLiteral("L"), {test::kBloqueio});
        b.ofereceNoNivel(QStringLiteral("L;G"), {test::kContraSenha});
        b.ofereceNoNivel(QStringLiteral(""), {test::kAssociaAlvos, test::kTransmiteAlvos});
        // Without this right the customer's refusals would be missing from the lists, and the rows
        // would no longer test the level alone.
        ListaDireitosAcesso() = {"300001082"};
        QStringList vistos;
        b.abre(
            classe, [&](Janela& j) { vistos = BancadaComando::itens(j); },
            [&](TechnologyWindow& w) { w.NivelOBC = nivelContexto; });
        QCOMPARE(vistos, itens);
    }

    // The repeat guards, by the database's minute difference to the last queueing.
    void repeticoes_data() {
        // resposta holds a MsgButton as an int, turned back by a cast when the answer is scripted;
        // it is 0 where caixa is empty and no box comes. podeReenviar grants right 300001029.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<bool>("podeReenviar");
        QTest::addColumn<QString>("caixa");  // empty: no box
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fila");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("botaoHabilitado");
        const QString recusa10 = QStringLiteral(
            "Este comando foi enviado há menos de 10 minutos e não poderá ser enviado novamente "
            "neste momento.");
        const QString recusa5 = QStringLiteral(
            "Este comando foi enviado há menos de 5 minutos e não poderá ser enviado novamente "
            "neste momento.");
        const QString padrao = QStringLiteral("TfrmMonitEnviaCmdPadrao");
        const int sim = int(MsgButton::Yes);
        const int nao = int(MsgButton::No);
        const int ok = int(MsgButton::Ok);  // the refusals are notices
        // The limit of the standard window lies between this row and the one for 11 minutes: a
        // difference of 10 is still stopped, 11 passes without a word. The refusal leaves the
        // window open but the button off, so the same command cannot be sent again from there.
        QTest::newRow("standard, 10 min, no right: refused, only Retornar left")
            << padrao << 48780 << 10 << false << recusa10 << ok << false << false << false;
        QTest::newRow("standard, 10 min, right, Yes")
            << padrao << 48780 << 10 << true << kPerguntaReenvio << sim << true << true << true;
        // Answering No to the repetition closes the window, unlike No to the driving time, which
        // leaves the standard window open.
        QTest::newRow("standard, 10 min, right, No: closes unsent")
            << padrao << 48780 << 10 << true << kPerguntaReenvio << nao << false << true << true;
        QTest::newRow("standard, 11 min")
            << padrao << 48780 << 11 << false << "" << 0 << true << true << true;
        // podeReenviar is true and the send is refused all the same: in this window the right has
        // no influence. The limit lies between 6 and 7 minutes, as the next row shows.
        QTest::newRow("Jabur, 6 min: refused and closed")
            << "TfrmMonitEnviaCmdJabur" << 17803 << 6 << true << recusa5 << ok << false << true
            << true;
        QTest::newRow("Jabur, 7 min")
            << "TfrmMonitEnviaCmdJabur" << 17803 << 7 << true << "" << 0 << true << true << true;
        QTest::newRow("JaburSpy, 6 min: refused, window open")
            << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << 6 << true << recusa5 << ok << false
            << false << false;
        QTest::newRow("Omnilink, 6 min, right, Yes")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << 6 << true << kPerguntaReenvio << sim << true
            << true << true;
        // The same window as in the row above, without the right. The limit is again between 6 and
        // 7 minutes, while the notice is the one that speaks of 10, so the text of the box is no
        // guide to the limit.
        QTest::newRow("Omnilink, 6 min, no right: refused and closed")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << 6 << false << recusa10 << ok << false << true
            << true;
        QTest::newRow("Omnilink, 7 min") << "TfrmMonitEnviaCmdOmnilink" << 37206 << 7 << false << ""
                                         << 0 << true << true << true;
        // One minute after the last send and without the right, the command still goes out with no
        // box at all.
        QTest::newRow("Sascar, 1 min: no guard")
            << "TfrmMonitEnviaCmdSascar" << 164048 << 1 << false << "" << 0 << true << true << true;
    }
    void repeticoes() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(int, minutos);
        QFETCH(bool, podeReenviar);
        QFETCH(QString, caixa);
        QFETCH(int, resposta);
        QFETCH(bool, fila);
        QFETCH(bool, fecha);
        QFETCH(bool, botaoHabilitado);
        BancadaComando b(empresa, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));  // no hours asked
        if (podeReenviar)
            ListaDireitosAcesso() = {"300001029"};
        // Records an earlier send of the very command chosen below. Such a row must not appear in
        // filaNova, which is expected to hold no more than the send of this test.
        b.enviadoHa(test::kPosicao, minutos);
        // The question: caption "Confirmação", Yes and No, No the default, with the question
        // icon (none in Omnilink's own box); the refusals are plain boxes with OK alone.
        if (!caixa.isEmpty()) {
            // Starts as a plain notice with OK. For the question the icon, the caption, both
            // buttons and the default are then set or replaced, so one object serves both sorts of
            // box.
            kdv::test::ExpectedBox esperada{.text = caixa, .buttons = MsgButton::Ok};
            if (caixa == kPerguntaReenvio) {
                esperada.icon = classe.endsWith(QLatin1String("Omnilink")) ? ui::MsgIcon::None
                                                                           : ui::MsgIcon::Question;
                esperada.caption = QStringLiteral("Confirmação");
                esperada.buttons = MsgButton::Yes | MsgButton::No;
                esperada.defaultButton = MsgButton::No;
            }
            b.caixas.answer(MsgButton(resposta), esperada);
        }
        bool fechou = false;
        bool habilitado = false;
        b.abre(classe, [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Pos"));
            BancadaComando::envia(j);
            fechou = j.isClosed();
            habilitado = j.pbEnviaCmd->isEnabled();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(b.filaNova().size(), fila ? 1 : 0);
        QCOMPARE(fechou, fecha);
        QCOMPARE(habilitado, botaoHabilitado);
        const QString notaReenvio = QStringLiteral(
            "COMANDO [POSIçãO] ENVIADO COM MENOS DE 10 MINUTOS DO SEU úLTIMO ENVIO.");
        // The note belongs to a repetition that was asked about and confirmed. With Yes both parts
        // are true and the note must exist; at 11 minutes caixa is empty, and after No fila is
        // false, so in both cases it must not. The accented letters stay small in the name.
        QCOMPARE(b.notas().contains(notaReenvio), fila && !caixa.isEmpty());
    }

    // Blocking: the moving vehicle with and without "300006002"; the trip restart with and
    // without "300006003"; JaburSpy asks only about movement; a plate no vehicle has.
    void bloqueio_data() {
        // caixas lists the boxes in the order they must appear, questions and notices together;
        // the test tells them apart by their last character. placa goes into the window in place
        // of the bench's plate.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("movendo");
        QTest::addColumn<bool>("macro9");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<bool>("fila");
        const QString padrao = QStringLiteral("TfrmMonitEnviaCmdPadrao");
        const QString semPermissao = QStringLiteral(
            "Você não possui permissão para enviar esse comando com o veículo em movimento.");
        const QString reiniciou = QStringLiteral(
            "Este veículo reiniciou a viagem a menos de 5 minutos.  Comando de bloqueio não "
            "permitido!");
        // The notice ends the send at once, so the release question does not follow it. With the
        // right, in the next row, the movement becomes a question and the release is asked after
        // it.
        QTest::newRow("moving, without 300006002")
            << padrao << 48780 << true << false << QStringList{} << "KDV1A01"
            << QStringList{semPermissao} << false;
        QTest::newRow("moving, with 300006002")
            << padrao << 48780 << true << false << QStringList{"300006002"} << "KDV1A01"
            << QStringList{kPerguntaMovimento, kPerguntaInstrucao} << true;
        // The release is asked first and the restart is checked afterwards: the operator answers
        // Yes and is then refused. With right 300006003 the restart passes in silence, with no
        // question in its place.
        QTest::newRow("restarted, without 300006003")
            << padrao << 48780 << false << true << QStringList{} << "KDV1A01"
            << QStringList{kPerguntaInstrucao, reiniciou} << false;
        QTest::newRow("restarted, with 300006003")
            << padrao << 48780 << false << true << QStringList{"300006003"} << "KDV1A01"
            << QStringList{kPerguntaInstrucao} << true;
        // The release question depends on finding the vehicle by its plate. With an unknown plate
        // the question is left out and the command is still queued.
        QTest::newRow("plate of no vehicle: no release question")
            << padrao << 48780 << false << false << QStringList{} << "ZZZ9999" << QStringList{}
            << true;
        // macro9 is set and no right is granted, so both the release question and the refusal
        // after a restart would be due in the standard window. Here neither appears.
        QTest::newRow("JaburSpy: movement only")
            << "TfrmMonitEnviaCmdJaburSpy" << 1412101 << false << true << QStringList{} << "KDV1A01"
            << QStringList{} << true;
    }
    void bloqueio() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(bool, movendo);
        QFETCH(bool, macro9);
        QFETCH(QStringList, direitos);
        QFETCH(QString, placa);
        QFETCH(QStringList, caixas);
        QFETCH(bool, fila);
        BancadaComando b(empresa, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // Two reasons: the customer's question must not mix with the ones tested here, and without
        // right 300001082 a refused command would not even be listed, so there would be nothing to
        // choose.
        b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
        // The bench's vehicle counts as moving unless parado is called, so the rows about the
        // restart have to stop it first or the movement check would come in before them.
        if (!movendo)
            b.parado();
        // A message with macro 9 received 2 minutes ago on monitoring 1001 is what makes the trip
        // count as restarted; 2 lies inside the 5 minutes named in the refusal.
        if (macro9)
            b.base.exec(
                QStringLiteral("INSERT INTO Mensagens (cdMonit, cdmacro, dtReceb) VALUES "
                               "(1001, 9, DATEADD(MINUTE, -2, GETDATE()))"));
        ListaDireitosAcesso() = direitos;
        // Yes to the questions (caption "Confirmação", Yes and No, No the default); the refusals
        // are notices with OK alone, caption "Informação!".
        for (const QString& c : caixas) {
            // The two refusals end in a full stop and an exclamation mark, the questions in a
            // question mark. A new box text in the table has to keep to this, or it gets the wrong
            // answer. The local name hides the function pergunta inside this loop.
            const bool pergunta = c.endsWith(u'?');
            kdv::test::ExpectedBox esperada{.text = c};
            if (pergunta) {
                esperada.caption = QStringLiteral("Confirmação");
                esperada.buttons = MsgButton::Yes | MsgButton::No;
                esperada.defaultButton = MsgButton::No;
            } else {
                esperada.caption = QStringLiteral("Informação!");
            }
            b.caixas.answer(pergunta ? MsgButton::Yes : MsgButton::Ok, esperada);
        }
        b.abre(
            classe,
            [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                BancadaComando::envia(j);
            },
            [&](TechnologyWindow& w) { w.NrPlaca = placa; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), caixas);
        QCOMPARE(b.filaNova().size(), fila ? 1 : 0);
        const QString notaMovimento =
            QStringLiteral("COMANDO [BLOQUEIO VEíCULO] ENVIADO COM VEíCULO EM MOVIMENTO.");
        // The note needs both conditions: a moving vehicle whose blocking was refused leaves no
        // note, and neither does a blocking queued for a vehicle standing still.
        QCOMPARE(b.notas().contains(notaMovimento), movendo && fila);
    }

    // The counter-password: the box appears for its command; left empty the send is refused;
    // filled, its text is what is queued, and it reaches no note, box or log.
    void contraSenha_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("fechaAoRecusar");
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461 << false;
        QTest::newRow("Sascar") << "TfrmMonitEnviaCmdSascar" << 164048 << true;
    }
    void contraSenha() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(bool, fechaAoRecusar);
        const QString senha = QStringLiteral("7731");
        // Both halves run in one test, first the empty box and then the filled one, each on a new
        // bench so that the refused attempt leaves nothing behind for the second.
        for (const bool preenche : {false, true}) {
            BancadaComando b(empresa, QStringLiteral("N1"));
            b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
            const QString recusa = QStringLiteral("O campo de contra-senha de ve ser preenchido!");
            if (!preenche)  // an error box with OK alone
                b.caixas.answer(MsgButton::Ok, kdv::test::ExpectedBox{.text = recusa,
                                                                      .icon = MsgIcon::Error,
                                                                      .buttons = MsgButton::Ok});
            bool fechou = false;
            bool habilitado = false;
            b.abre(classe, [&](Janela& j) {
                // The cast gives null if the window carries another kind of panel, and QVERIFY
                // then leaves the callback before the pointer is used.
                auto* painel = dynamic_cast<PainelContraSenha*>(j.painel.get());
                QVERIFY(painel);
                QVERIFY(!j.mmLembrete);
                BancadaComando::escolhe(j, QStringLiteral("Pos"));
                // isHidden tells whether the box itself was hidden, regardless of its parents.
                // Choosing an ordinary command first and the counter-password command after it
                // shows that the box follows the selection and is not simply visible from the
                // start.
                QVERIFY(painel->gpContraSenha->isHidden());
                BancadaComando::escolhe(j, QStringLiteral("CONTRA"));
                QVERIFY(painel->gpContraSenha->isVisible());
                QCOMPARE(painel->gpContraSenha->title(), QStringLiteral("Digite a Senha"));
                QCOMPARE(painel->gpContraSenha->y(), 98);
                // The focus must move to the box by itself, so that the operator can type the
                // password straight after choosing the command.
                QVERIFY(painel->edContraSenha->hasFocus());
                if (preenche)
                    QTest::keyClicks(painel->edContraSenha, senha);
                BancadaComando::envia(j);
                fechou = j.isClosed();
                habilitado = j.pbEnviaCmd->isEnabled();
            });
            QCOMPARE(b.caixas.unexpected(), QStringList());
            if (!preenche) {
                QCOMPARE(b.caixas.texts(), QStringList{recusa});
                QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Error);
                QCOMPARE(b.filaNova(), QStringList());
                QCOMPARE(fechou, fechaAoRecusar);
                // The button must stay enabled after the refusal in both windows, also in the one
                // that closes; with the window still open the operator can fill the box and try
                // again.
                QVERIFY(habilitado);
                continue;
            }
            QCOMPARE(b.caixas.texts(), QStringList());
            // The password takes the place of the command's own text: the column that would hold
            // BIN30 for command 30 holds 7731. The name is stored as usual, so the row still tells
            // which command it was.
            KDV_COMPARE_ROWS(
                test::rows::CmdVeic, b.filaNova(),
                QStringList{linhaDeComando(empresa, QStringLiteral("CONTRA-SENHA LIBERA"),
                                           QStringLiteral("7731"), "N1", 30)});
            QVERIFY(fechou);
            for (const QString& n : b.notas())
                QVERIFY2(!n.contains(senha), qPrintable(n));
            // Walks through the whole installation directory and its subdirectories and searches
            // each file's bytes for the digits, whatever the format. A file that cannot be opened
            // fails the test, so no file is passed over in silence.
            QDirIterator arquivos(b.base.installation().dir(), QDir::Files,
                                  QDirIterator::Subdirectories);
            while (arquivos.hasNext()) {
                QFile f(arquivos.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY2(!f.readAll().contains(senha.toLatin1()), qPrintable(f.fileName()));
            }
        }
    }

    // Only "CONTRA-SENHA" in capitals asks for the counter-password: a command written
    // "Contra-Senha" keeps the box hidden and is queued with its own text.
    void contraSenhaSoEmMaiusculas_data() {
        // Five windows share the counter-password panel. The rule about capitals is checked in
        // each of them, because the mixed-case name must not trigger it anywhere.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::newRow("Sascar") << "TfrmMonitEnviaCmdSascar" << 164048;
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461;
        QTest::newRow("Ravex") << "TfrmMonitEnviaCmdRavex" << 1093381;
        QTest::newRow("CarrierWeb") << "TfrmMonitEnviaCmdCarrierWeb" << 847325;
        QTest::newRow("ChipSat") << "TfrmMonitEnviaCmdChipSat" << 929720;
    }
    void contraSenhaSoEmMaiusculas() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        BancadaComando b(empresa, QStringLiteral("N1"));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        b.base.exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, "
                           "flVisualizaCMDComposto, flSitBloqueio) VALUES (31, "
                           "'Contra-Senha Trava', 0, 0, 0, NULL)"));
        // Offered at "N1", the level the bench uses for its other commands in this test.
        b.ofereceNoNivel(QStringLiteral("N1"), {31});
        bool oculta = false;
        bool fechou = false;
        b.abre(classe, [&](Janela& j) {
            auto* painel = dynamic_cast<PainelContraSenha*>(j.painel.get());
            QVERIFY(painel);
            // Ignoring case, "Contra-S" is also the beginning of "CONTRA-SENHA Libera", so the
            // comparison of the current text is needed to prove that command 31 was chosen.
            BancadaComando::escolhe(j, QStringLiteral("Contra-S"));
            QCOMPARE(j.cmbCmd->currentText(), QStringLiteral("Contra-Senha Trava"));
            oculta = painel->gpContraSenha->isHidden();
            BancadaComando::envia(j);
            fechou = j.isClosed();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList());
        QVERIFY(oculta);
        QVERIFY(fechou);
        // The queued name is in capitals, "CONTRA-SENHA TRAVA", though the command is not written
        // that way. The decision about the box must therefore use the name as listed, not the
        // raised one. BIN31 shows that the command's own text was sent.
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(),
                         QStringList{linhaDeComando(empresa, QStringLiteral("CONTRA-SENHA TRAVA"),
                                                    QStringLiteral("BIN31"), "N1", 31)});
    }

    // Omnilink's target commands: 10000 only for new trips or trips under way (a trip not found
    // passes); 10001 needs the trip and its targets associated ("2").
    void alvos_data() {
        // viagem packs two columns into one text: "2/1" sets flSituacao to 2 and FLALVOS to 1.
        // comando selects which of the two target commands is chosen; the company is the same in
        // all rows.
        QTest::addColumn<int>("comando");
        QTest::addColumn<QString>("viagem");  // flSituacao/FLALVOS; "~": NULL; "-": no trip
        QTest::addColumn<QString>("caixa");
        const QString so =
            QStringLiteral("Só é permitido associar alvos de viagens novas ou em andamento.");
        const QString semViagem =
            QStringLiteral("Esse comando não pode ser enviado para veículos sem viagem.");
        const QString semAlvos = QStringLiteral(
            "Os alvos para esse veículo ainda não foram associados ou já estão transmitidos, não "
            "será possível o envio deste comando.");
        QTest::newRow("10000, new trip") << 10000 << "0/1"
                                         << "";
        QTest::newRow("10000, trip under way") << 10000 << "1/1"
                                               << "";
        QTest::newRow("10000, ended trip") << 10000 << "2/1" << so;
        // A trip whose state is NULL is refused, while no trip at all passes in the row after it.
        // The window must therefore tell a missing row from a missing value.
        QTest::newRow("10000, trip without a state") << 10000 << "~/1" << so;
        QTest::newRow("10000, no trip") << 10000 << "-"
                                        << "";
        QTest::newRow("10001, no trip") << 10001 << "-" << semViagem;
        QTest::newRow("10001, targets not associated") << 10001 << "1/1" << semAlvos;
        // NULL is treated like 1 here: of the values tested, FLALVOS allows the command with 2
        // alone.
        QTest::newRow("10001, targets unknown") << 10001 << "1/~" << semAlvos;
        QTest::newRow("10001, targets associated") << 10001 << "1/2"
                                                   << "";
    }
    void alvos() {
        // An invalid QVariant is bound as NULL, which an UPDATE with a text parameter could not
        // express otherwise; "~" itself must not reach the column.
        const auto nuloOuTexto = [](const QString& v) {
            return v == QLatin1String("~") ? QVariant() : QVariant(v);
        };
        QFETCH(int, comando);
        QFETCH(QString, viagem);
        QFETCH(QString, caixa);
        BancadaComando b(37206, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        if (viagem == QLatin1String("-"))
            b.base.exec(QStringLiteral("DELETE FROM VIAGEM"));
        else
            b.base.exec(QStringLiteral("UPDATE VIAGEM SET flSituacao = :S, FLALVOS = :A"),
                        db::Params{{QStringLiteral("S"), nuloOuTexto(viagem.section(u'/', 0, 0))},
                                   {QStringLiteral("A"), nuloOuTexto(viagem.section(u'/', 1, 1))}});
        if (!caixa.isEmpty())
            b.caixas.answer(MsgButton::Ok, caixa);
        bool fechou = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdOmnilink"), [&](Janela& j) {
            // The two commands are found by the beginning of their names, "Assoc" for 10000 and
            // "Trans" for 10001.
            BancadaComando::escolhe(
                j, comando == 10000 ? QStringLiteral("Assoc") : QStringLiteral("Trans"));
            BancadaComando::envia(j);
            fechou = j.isClosed();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        if (!caixa.isEmpty())
            QCOMPARE(b.caixas.shown().first().icon, MsgIcon::None);
        QCOMPARE(b.filaNova().size(), caixa.isEmpty() ? 1 : 0);
        QVERIFY(fechou);  // every ending closes Omnilink's window
    }

    // The external control code is used from 1 up; below 1 the warning, nothing queued, the
    // window open with the send button enabled.
    void codigoExternoNoLimite_data() {
        // The rows sit on both sides of the limit: 0 is the last refused value and 1 the first
        // accepted one.
        QTest::addColumn<int>("codigo");
        QTest::newRow("-1") << -1;
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
    }
    void codigoExternoNoLimite() {
        QFETCH(int, codigo);
        BancadaComando b(48780, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // Makes the key generator hand out this value. The object is a named local so that it
        // lives until the end of the test; a temporary would be gone before the window opens.
        const test::ScriptedKeys chaves(codigo);
        const bool aceito = codigo >= 1;
        if (!aceito)
            b.caixas.answer(MsgButton::Ok,
                            kdv::test::ExpectedBox{
                                .text = QStringLiteral(
                                    "Não foi possível gerar o código de controle externo.\rComando "
                                    "não foi enviado. Por favor, tente enviar novamente."),
                                .caption = QStringLiteral("Atenção!")});
        bool fechou = false;
        bool habilitado = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdPadrao"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Pos"));
            BancadaComando::envia(j);
            fechou = j.isClosed();
            habilitado = j.pbEnviaCmd->isEnabled();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.shown().size(), aceito ? 0 : 1);
        QCOMPARE(fechou, aceito);
        QVERIFY(habilitado);
        // The restriction to the last minute leaves out older rows of the queue. The accepted code
        // has to arrive unchanged, so for 1 the single row reads "1".
        QCOMPARE(b.base.rowTexts(QStringLiteral(
                     "SELECT idExterno FROM CMDVEIC WHERE dtComando > DATEADD(MINUTE, -1, "
                     "GETDATE())")),
                 aceito ? QStringList{QString::number(codigo)} : QStringList());
    }

    // Omnilink without an account and Autotrac's vehicle checks: one message, no window.
    void verificacoesAbertura_data() {
        // ajuste is an SQL statement run as it stands; each one spoils a single thing in the
        // vehicle's registration, so the message can be traced to that one check.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mensagem");
        const QString autotrac = QStringLiteral("TfrmMonitEnviaCmdAutotrac");
        const QString comandos = QStringLiteral("Comandos Autotrac");
        // An empty account is refused here, while autotracContaVazia shows the other window
        // accepting it. The two checks look alike but differ for the empty text.
        QTest::newRow("Omnilink, no account")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << "UPDATE VEICULO SET nrContaEmpRastr = ''"
            << "Aviso!"
            << "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel enviar "
               "Informações!";
        QTest::newRow("Omnilink, another company's vehicle")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << "UPDATE VEICULO SET cdEmpRastrea = 211"
            << "Aviso!"
            << "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel enviar "
               "Informações!";
        // The account is read for the tracker on the window's plate: the same unit registered
        // under another plate does not count.
        QTest::newRow("Omnilink, the tracker under another plate")
            << "TfrmMonitEnviaCmdOmnilink" << 37206 << "UPDATE VEICULO SET nrPlaca = 'KDV9Z99'"
            << "Aviso!"
            << "O veículo está sem o Nº da Conta de Rastreamento. Não é possivel enviar "
               "Informações!";
        QTest::newRow("Autotrac, no vehicle") << autotrac << 211 << "DELETE FROM VEICULO"
                                              << comandos << "Veículo não esta cadastrado";
        QTest::newRow("Autotrac, other company")
            << autotrac << 211 << "UPDATE VEICULO SET cdEmpRastrea = 37206" << comandos
            << "Empresa de Rastreamento diferente da Autotrac";
        QTest::newRow("Autotrac, no account")
            << autotrac << 211 << "UPDATE VEICULO SET nrContaEmpRastr = NULL" << comandos
            << "Conta não esta presente no cadastro de veículo";
        // The window is opened for tracker 300100 and the registration now says 300101, so the
        // plate is found but the unit does not match.
        QTest::newRow("Autotrac, other tracker")
            << autotrac << 211 << "UPDATE VEICULO SET cdEnderRastr = '300101'" << comandos
            << "Rastreador esta divergente do cadastro de veículo";
        QTest::newRow("Autotrac, no level")
            << autotrac << 211 << "UPDATE VEICULO SET NrNivelSeg = NULL" << comandos
            << "Não foi possível identificar o nível do OBC do veículo";
    }
    void verificacoesAbertura() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, ajuste);
        QFETCH(QString, caption);
        QFETCH(QString, mensagem);
        BancadaComando b(empresa, QStringLiteral(""));
        b.base.exec(ajuste);
        b.caixas.answer(MsgButton::Ok, mensagem);
        bool exibida = false;
        // The callback runs only once the window is open, so exibida staying false shows that the
        // check stopped the opening itself.
        const std::optional<int> retorno = b.abre(classe, [&](Janela&) { exibida = true; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList{mensagem});
        QCOMPARE(b.caixas.shown().first().caption, caption);
        QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Warning);
        QVERIFY(!exibida);
        // No dialog may have been run modally. Retorno is then 0 and not empty: the class is known
        // and the opening was refused, which differs from an unknown class name.
        QCOMPARE(b.modal.ran(), QStringList());
        QCOMPARE(retorno, std::optional<int>(0));
    }

    // An opener handing over another company's code (99): the windows of a technology with a
    // code of its own list that technology's commands all the same; RodoSis also queues under
    // its own code, the others under the opener's; the windows that take the opener's code list
    // that company's commands, none here.
    void codigoDoAbridor_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivelOferta");
        QTest::addColumn<QString>("nivelContexto");
        QTest::addColumn<int>("naFila");  // the queue row's company; 0: nothing listed
        QTest::addColumn<QString>("nivelFila");
        // class, company, level offered, level in the context, the queue row's company (0:
        // nothing listed) and level
        struct Caso {
            const char* classe;
            int empresa;
            const char* oferta;
            const char* contexto;
            int naFila;
            const char* nivelFila;
        };
        // In every row the bench offers commands under the company given here, while the test
        // opens the window with 99. The first five windows take 99 and find nothing. The others
        // list their own commands, but only one of them also writes its own code, 54637, into the
        // queue; the rest write 99.
        for (const Caso& c : {Caso{"TfrmMonitEnviaCmdPadrao", 11679, "", "", 0, "~"},
                              Caso{"TfrmMonitEnviaCmdHps", 669018, "", "", 0, "~"},
                              Caso{"TfrmMonitEnviaCmdSighra", 580314, "", "", 0, "~"},
                              Caso{"TfrmMonitEnviaCmdPositron", 701811, "", "", 0, "~"},
                              Caso{"TfrmMonitEnviaCmdLinker", 1515658, "", "", 0, "~"},
                              Caso{"TfrmMonitEnviaCmdRodoSis", 54637, "R1", "R1", 54637, "~"},
                              Caso{"TfrmMonitEnviaCmdAutotrac", 211, "2", "", 99, "~"},
                              Caso{"TfrmMonitEnviaCmdJabur", 17803, "L;F", "L", 99, "~"},
                              Caso{"TfrmMonitEnviaCmdJaburSpy", 1412101, "L", "L", 99, "~"},
                              Caso{"TfrmMonitEnviaCmdSascar", 164048, "N1", "N1", 99, "N1"},
                              Caso{"TfrmMonitEnviaCmdVeltec", 684461, "N1", "N1", 99, "N1"},
                              Caso{"TfrmMonitEnviaCmdRavex", 1093381, "N1", "N1", 99, "N1"},
                              Caso{"TfrmMonitEnviaCmdCarrierWeb", 847325, "N1", "N1", 99, "N1"},
                              Caso{"TfrmMonitEnviaCmdChipSat", 929720, "N1", "N1", 99, "N1"}})
            QTest::newRow(c.classe)
                << QString::fromLatin1(c.classe) << c.empresa << QString::fromLatin1(c.oferta)
                << QString::fromLatin1(c.contexto) << c.naFila << QString::fromLatin1(c.nivelFila);
    }
    void codigoDoAbridor() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivelOferta);
        QFETCH(QString, nivelContexto);
        QFETCH(int, naFila);
        QFETCH(QString, nivelFila);
        BancadaComando b(empresa, nivelOferta);
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));  // may drive now
        QStringList vistos;
        const std::optional<int> retorno = b.abre(
            classe,
            [&](Janela& j) {
                vistos = BancadaComando::itens(j);
                // With an empty list there is nothing to choose, so the callback ends without
                // sending and the later checks expect Retorno 0 and no row.
                if (naFila == 0)
                    return;
                BancadaComando::escolhe(j, QStringLiteral("Posi"));
                BancadaComando::envia(j);
            },
            [&](TechnologyWindow& w) {
                w.CdEmpRastrea = 99;
                w.NivelOBC = nivelContexto;
            });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList());
        // The two sides must agree: an empty list exactly where no queue row is expected. The next
        // check adds that a list with entries contains the command that was sent.
        QCOMPARE(vistos.isEmpty(), naFila == 0);
        QVERIFY(vistos.isEmpty() || vistos.contains(QStringLiteral("Posição")));
        QCOMPARE(retorno, std::optional<int>(naFila == 0 ? 0 : 1));
        KDV_COMPARE_ROWS(test::rows::CmdVeic, b.filaNova(),
                         naFila == 0 ? QStringList()
                                     : QStringList{linhaDeComando(naFila, QStringLiteral("POSIçãO"),
                                                                  QStringLiteral("BIN1"), nivelFila,
                                                                  test::kPosicao)});
    }

    // Autotrac takes the unit's level from the vehicle: level-2 commands only.
    void autotracNivelDoVeiculo() {
        // Three levels meet here: the context says "9", the vehicle has "2", and all commands but
        // number 1 are moved to "3". Only if the window replaces "9" by the vehicle's "2" is the
        // list exactly "Posição"; with "9" it would be empty.
        BancadaComando b(211, QStringLiteral("2"));
        b.base.exec(QStringLiteral("UPDATE CMDEMPRASTR SET nrNivelOBC = '3' WHERE cdComando <> 1"));
        QStringList vistos;
        QString nivel;
        b.abre(
            QStringLiteral("TfrmMonitEnviaCmdAutotrac"),
            [&](Janela& j) {
                vistos = BancadaComando::itens(j);
                nivel = j.NivelOBC;
            },
            [](TechnologyWindow& w) { w.NivelOBC = QStringLiteral("9"); });
        QCOMPARE(nivel, QStringLiteral("2"));
        QCOMPARE(vistos, QStringList{QStringLiteral("Posição")});
    }

    // Autotrac's account check asks only for a value: an empty account passes.
    void autotracContaVazia() {
        // The counterpart to the row in verificacoesAbertura where the account is NULL and the
        // window does not open. The empty text is a value for this check, so the window has to
        // appear without a box.
        BancadaComando b(211, QStringLiteral("2"));
        b.base.exec(QStringLiteral("UPDATE VEICULO SET nrContaEmpRastr = ''"));
        bool exibida = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdAutotrac"), [&](Janela&) { exibida = true; });
        QCOMPARE(b.caixas.texts(), QStringList());
        QVERIFY(exibida);
    }

    // The writer queued nothing: our warning, no note of the window, no state, Retorno 0, the
    // window open with its send button enabled; the writer's own note stays.
    void nadaEnfileirado_data() {
        // Two ways to reach the same ending. In the first the writer tries and fails and leaves
        // its own note; in the second it finds no monitoring to write for, so there is no note at
        // all.
        QTest::addColumn<bool>("semMonitoracao");
        QTest::addColumn<QStringList>("notas");
        QTest::newRow("the row could not be written")
            << false
            << QStringList{QStringLiteral("Não foi possivel enviar o comando Bloqueio Veículo")};
        QTest::newRow("the tracker has no active monitoring") << true << QStringList{};
    }
    void nadaEnfileirado() {
        QFETCH(bool, semMonitoracao);
        QFETCH(QStringList, notas);
        BancadaComando b(48780, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
        ListaDireitosAcesso() = {"300006002"};
        if (semMonitoracao) {
            // The opener names no monitoring and the tracker's only one is cancelled.
            b.base.exec(QStringLiteral("UPDATE MONITORACAO SET flSituacao = 3"));
        } else {
            // The first external code a bench hands out is 101. With a unique index and a row
            // already holding 101, the insert for the send must fail. The helper row has no
            // cdComando, which is why the count further down ignores rows where that column is
            // NULL.
            b.base.exec(QStringLiteral("CREATE UNIQUE INDEX IX_TESTE ON CMDVEIC (idExterno)"));
            b.base.exec(QStringLiteral("INSERT INTO CMDVEIC (idExterno) VALUES (101)"));
            b.caixas.answer(MsgButton::Yes, kPerguntaMovimento);
        }
        // Scripted for both rows. The movement question is scripted only in the branch above,
        // since with the monitoring cancelled it does not come up.
        b.caixas.answer(MsgButton::Yes, kPerguntaInstrucao);
        b.caixas.answer(MsgButton::Ok, kNaoEnviado);
        // Starts with the value that would fail the test, as habilitado does: if the callback did
        // not run, the checks below could not pass by accident.
        bool fechou = true;
        bool habilitado = false;
        const std::optional<int> retorno = b.abre(
            QStringLiteral("TfrmMonitEnviaCmdPadrao"),
            [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
                BancadaComando::envia(j);
                fechou = j.isClosed();
                habilitado = j.pbEnviaCmd->isEnabled();
            },
            [&](TechnologyWindow& w) {
                if (semMonitoracao)
                    w.CdMonit = 0;
            });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts().last(), kNaoEnviado);
        QCOMPARE(b.caixas.shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(b.caixas.shown().last().icon, MsgIcon::Warning);
        QVERIFY(!fechou);
        QVERIFY(habilitado);
        QCOMPARE(retorno, std::optional<int>(0));
        QCOMPARE(b.base
                     .value(QStringLiteral("SELECT COUNT(*) FROM CMDVEIC WHERE cdComando IS NOT "
                                           "NULL"))
                     .toInt(),
                 0);
        // Only the writer's note may be there. The window's own notes, such as the one about the
        // moving vehicle confirmed a moment earlier, belong to a send that succeeded.
        QCOMPARE(b.notas(), notas);
        // The column must still be NULL: a blocking that was not queued must not mark the vehicle
        // as blocked.
        QVERIFY(b.base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO")).isNull());
    }

    // A database error that a check lets through ends the send in its error box; nothing is
    // written and the window stays open with its send button enabled for another try (also
    // where every other ending closes the window).
    void erroNaVerificacao_data() {
        // tabela names the table that is dropped to make one particular check fail. The three rows
        // cover a window with its button still on, one that has already turned it off, and one
        // that closes on its other endings.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("trip restart, standard")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "Mensagens";
        QTest::newRow("driving time, after the button was disabled")
            << "TfrmMonitEnviaCmdHps" << 669018 << "Cliente";
        QTest::newRow("driving time, Jabur") << "TfrmMonitEnviaCmdJabur" << 17803 << "Cliente";
    }
    void erroNaVerificacao() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, tabela);
        BancadaComando b(empresa, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // With the vehicle standing still, the customer's refusals gone and InstrucaoRast emptied,
        // the questions that would come before or around the failing check are out of the way, and
        // the error box can be the only box.
        b.parado();
        b.base.exec(QStringLiteral("DELETE FROM CliCMDNaoPerm"));
        b.base.exec(QStringLiteral("DELETE FROM InstrucaoRast"));
        b.base.exec(QStringLiteral("DROP TABLE ") + tabela);
        // The full text of a database error is not fixed here, so any box gets its default answer.
        // The checks below make up for that: exactly one box, with the error icon and the name of
        // the table in its text.
        b.caixas.answerAllWithDefault(true);
        bool fechou = true;
        bool habilitado = false;
        b.abre(classe, [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Bloqueio V"));
            BancadaComando::envia(j);
            fechou = j.isClosed();
            habilitado = j.pbEnviaCmd->isEnabled();
        });
        QCOMPARE(b.caixas.shown().size(), 1);
        QCOMPARE(b.caixas.shown().first().icon, MsgIcon::Error);
        QVERIFY2(b.caixas.texts().first().contains(tabela), qPrintable(b.caixas.texts().first()));
        QVERIFY(!fechou);
        // For the window that turns its button off before the check, this means the error path has
        // to turn it on again; simply stopping the send would leave it off.
        QVERIFY(habilitado);
        QCOMPARE(b.filaNova(), QStringList());
        QCOMPARE(b.notas(), QStringList());
    }

    // The customer's refusal declined ends the send quietly.
    void clienteRecusado() {
        BancadaComando b(48780, QStringLiteral(""));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // The right is needed for the command to be listed at all; what is tested is the question
        // that follows when such a command is sent.
        ListaDireitosAcesso() = {"300001082"};
        b.caixas.answer(MsgButton::No, kPerguntaCliente);
        bool fechou = true;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdPadrao"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("Recusa C"));
            BancadaComando::envia(j);
            fechou = j.isClosed();
        });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        // The question is the only box: declining is the operator's choice, so neither a refusal
        // nor the notice that nothing was sent may follow.
        QCOMPARE(b.caixas.texts(), QStringList{kPerguntaCliente});
        QVERIFY(!fechou);
        QCOMPARE(b.filaNova(), QStringList());
    }

    // The parts of a composite command, with the window's sizes; choosing a simple command
    // again hides them. The standard window queues the composite as one row.
    void partes_data() {
        // Sizes are those of the whole window, and the two "topo" values are the y of the reminder
        // with and without the grid of parts.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("lembrete");
        QTest::addColumn<QSize>("comPartes");
        QTest::addColumn<int>("topoComPartes");
        QTest::addColumn<QSize>("semPartes");
        QTest::addColumn<int>("topoSemPartes");
        // The grid adds 101 to the height, from 311 to 412, and moves the reminder down by the
        // same amount, from 95 to 196. Without a reminder, in the next row, the window keeps 527 x
        // 311 although the grid is shown.
        QTest::newRow("standard, reminder shown")
            << "TfrmMonitEnviaCmdPadrao" << 48780 << "Escolta: ligar antes" << QSize(527, 412)
            << 196 << QSize(527, 311) << 95;
        QTest::newRow("standard, no reminder") << "TfrmMonitEnviaCmdPadrao" << 48780 << ""
                                               << QSize(527, 311) << 95 << QSize(527, 311) << 95;
        // This window changes its width as well: 520 x 426 with the parts and 513 x 302 without,
        // with the reminder at 203 and 101.
        QTest::newRow("Autotrac, reminder shown")
            << "TfrmMonitEnviaCmdAutotrac" << 211 << "Escolta: ligar antes" << QSize(520, 426)
            << 203 << QSize(513, 302) << 101;
    }
    void partes() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, lembrete);
        QFETCH(QSize, comPartes);
        QFETCH(int, topoComPartes);
        QFETCH(QSize, semPartes);
        QFETCH(int, topoSemPartes);
        BancadaComando b(empresa, QStringLiteral("2"));
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));
        // Another company's parts of the same composite are not shown.
        b.base.exec(QStringLiteral("INSERT INTO CMDCOMPOSTO VALUES (21, 18, 1, '2')"));
        QStringList partes;
        QString titulo;
        QSize tamanhoComPartes, tamanhoSemPartes;
        int topoCom = -1, topoSem = -1;
        bool gradeOculta = false;
        const std::optional<int> retorno = b.abre(
            classe,
            [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
                QVERIFY(j.wwdbgdCMDComposto->isVisible());
                // Title and parts are read from the model behind the grid, so the check does not
                // depend on how much of it is painted or scrolled into view.
                const QAbstractItemModel* m = j.wwdbgdCMDComposto->model();
                titulo = m->headerData(0, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(); ++r)
                    partes << m->index(r, 0).data().toString();
                tamanhoComPartes = j.size();
                topoCom = j.mmLembrete->y();
                // Goes back to a simple command and measures again, to show that the layout
                // returns to its first state. The composite is then chosen once more, because the
                // send below must queue the composite and not "Posição".
                if (classe == QLatin1String("TfrmMonitEnviaCmdAutotrac")) {
                    BancadaComando::escolhe(j, QStringLiteral("Pos"));
                    gradeOculta = j.wwdbgdCMDComposto->isHidden();
                    tamanhoSemPartes = j.size();
                    topoSem = j.mmLembrete->y();
                    BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
                }
                // Saves a picture only when the variable names a directory; no check depends on
                // it. It has to happen before the send, which closes the window.
                if (!lembrete.isEmpty() && qEnvironmentVariableIsSet("KDV_SCREENSHOT_DIR"))
                    j.grab().save(qEnvironmentVariable("KDV_SCREENSHOT_DIR") + QLatin1Char('/') +
                                  classe + QStringLiteral(".png"));
                BancadaComando::envia(j);
            },
            [&](TechnologyWindow& w) { w.Lembrete = lembrete; });
        // The order of the parts in the grid is not part of this test, so they are sorted before
        // the comparison.
        partes.sort();
        QCOMPARE(titulo, QStringLiteral("Comandos Integrados"));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping,
        // and the comma between the two names would otherwise split the macro's arguments.
        QCOMPARE(partes,
                 (QStringList{QStringLiteral("Bloqueio Veículo"), QStringLiteral("Posição")}));
        QCOMPARE(tamanhoComPartes, comPartes);
        QCOMPARE(topoCom, topoComPartes);
        if (classe == QLatin1String("TfrmMonitEnviaCmdAutotrac")) {
            QVERIFY(gradeOculta);
            QCOMPARE(tamanhoSemPartes, semPartes);
            QCOMPARE(topoSem, topoSemPartes);
        }
        QCOMPARE(retorno, std::optional<int>(1));
        KDV_COMPARE_ROWS(
            test::rows::CmdVeic, b.filaNova(),
            QStringList{linhaDeComando(empresa, QStringLiteral("BLOQUEIO TOTAL - (COMPOSTO)"),
                                       QStringLiteral("BIN21"), QStringLiteral("~"), 21)});
    }

    // A composite command sent from the windows whose writer expands it: one row per part,
    // the first with the window's external code, the second with a fresh one, each part's texts,
    // code and the level (Omnilink's empty); the blocking part blocks. Omnilink leaves no note of
    // its own for a composite; the counter-password family writes its plain note all the same.
    void compostoExpandido_data() {
        // notasDaJanela holds the notes expected after the one about the blocking, which both
        // windows leave and which the test checks by its beginning.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QStringList>("notasDaJanela");
        QTest::newRow("Omnilink") << "TfrmMonitEnviaCmdOmnilink" << 37206 << "" << QStringList();
        QTest::newRow("Veltec") << "TfrmMonitEnviaCmdVeltec" << 684461 << "N1"
                                << QStringList{"Bloqueio Total - (COMPOSTO)"};
    }
    void compostoExpandido() {
        QFETCH(QString, classe);
        QFETCH(int, empresa);
        QFETCH(QString, nivel);
        QFETCH(QStringList, notasDaJanela);
        BancadaComando b(empresa, nivel);
        b.base.exec(QStringLiteral("UPDATE VIAGEM SET cdGerRiscoCli = NULL"));  // may drive now
        const std::optional<int> retorno = b.abre(
            classe,
            [&](Janela& j) {
                BancadaComando::escolhe(j, QStringLiteral("Bloqueio T"));
                BancadaComando::envia(j);
            },
            [&](TechnologyWindow& w) { w.NivelOBC = nivel; });
        QCOMPARE(b.caixas.unexpected(), QStringList());
        QCOMPARE(b.caixas.texts(), QStringList());
        QCOMPARE(retorno, std::optional<int>(1));
        // The order in which the parts are written is not fixed by this test. Sorting puts
        // "BLOQUEIO VEíCULO" before "POSIçãO", since the rows are alike up to the name, and the
        // expected list is written in that order.
        QStringList filas = b.filaNova();
        filas.sort();
        QStringList esperadas{linhaDeComando(empresa, QStringLiteral("BLOQUEIO VEíCULO"),
                                             QStringLiteral("BIN5"), nivel, test::kBloqueio),
                              linhaDeComando(empresa, QStringLiteral("POSIçãO"),
                                             QStringLiteral("BIN1"), nivel, test::kPosicao)};
        // the part written second takes the fresh code
        const int segunda = filas.value(0).contains(QStringLiteral("|101|")) ? 1 : 0;
        // Works out which part was written second and gives it 102. If the sorted first row, the
        // blocking, holds 101, then segunda is 1 and the position row is expected with 102;
        // otherwise it is 0 and the blocking row gets it. value(0) gives an empty text if no row
        // was written, so the comparison fails in a readable way.
        esperadas[segunda].replace(QStringLiteral("|101|"), QStringLiteral("|102|"));
        KDV_COMPARE_ROWS(test::rows::CmdVeic, filas, esperadas);
        QCOMPARE(b.base.value(QStringLiteral("SELECT FLBLOQUEADO FROM MONITORACAO")).toInt(), 1);
        const QStringList notas = b.notas();
        QVERIFY2(notas.value(0).startsWith(QStringLiteral("Veículo Bloqueado as ")),
                 qPrintable(notas.join(QLatin1Char('/'))));
        // mid(1) drops the blocking note checked just above, and also works when there are no
        // notes at all. What is left must be exactly the window's own notes.
        QCOMPARE(notas.mid(1), notasDaJanela);
    }

    // The counter-password family shows the box below the parts: 527 x 397, box at 202.
    void partesComContraSenha() {
        BancadaComando b(847325, QStringLiteral("N1"));
        // Renames composite 21 so that it also counts as a counter-password command. One selection
        // then calls for both the grid of parts and the password box, which is the layout to be
        // measured.
        b.base.exec(
            QStringLiteral("UPDATE CMD SET flTipo = 1, flVisualizaCMDComposto = 1, DSCMD "
                           "= 'CONTRA-SENHA Total' WHERE CDCOMANDO = 21"));
        QSize tamanho;
        int topo = -1;
        QString titulo;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdCarrierWeb"), [&](Janela& j) {
            BancadaComando::escolhe(j, QStringLiteral("CONTRA-SENHA T"));
            tamanho = j.size();
            topo = j.painelWidget->y();
            titulo = j.wwdbgdCMDComposto->model()->headerData(0, Qt::Horizontal).toString();
            if (qEnvironmentVariableIsSet("KDV_SCREENSHOT_DIR"))
                j.grab().save(qEnvironmentVariable("KDV_SCREENSHOT_DIR") +
                              QStringLiteral("/TfrmMonitEnviaCmdCarrierWeb.png"));
        });
        QCOMPARE(tamanho, QSize(527, 397));
        QCOMPARE(topo, 202);
        // This family writes the grid's title with a colon, while the windows in partes have it
        // without, so the two tests cannot share one constant.
        QCOMPARE(titulo, QStringLiteral("Comandos Integrados:"));
    }

    // The window: a fixed-size dialog without border icons, its status bar hidden; the
    // fifteen classes are registered; a fill that fails leaves no window behind.
    void protocoloDeAbertura() {
        for (const char* classe :
             {"TfrmMonitEnviaCmdPadrao", "TfrmMonitEnviaCmdHps", "TfrmMonitEnviaCmdRodoSis",
              "TfrmMonitEnviaCmdOmnilink", "TfrmMonitEnviaCmdAutotrac", "TfrmMonitEnviaCmdSighra",
              "TfrmMonitEnviaCmdPositron", "TfrmMonitEnviaCmdLinker", "TfrmMonitEnviaCmdJabur",
              "TfrmMonitEnviaCmdJaburSpy", "TfrmMonitEnviaCmdSascar", "TfrmMonitEnviaCmdVeltec",
              "TfrmMonitEnviaCmdRavex", "TfrmMonitEnviaCmdCarrierWeb", "TfrmMonitEnviaCmdChipSat"})
            QVERIFY2(forms::WindowRegistry::isRegistered(QLatin1String(classe)), classe);

        BancadaComando b(48780, QStringLiteral(""));
        // The checks inside the callback would be skipped without a sound if the window did not
        // open; this flag, verified afterwards, rules that out.
        bool verificada = false;
        b.abre(QStringLiteral("TfrmMonitEnviaCmdPadrao"), [&](Janela& j) {
            verificada = true;
            QVERIFY(!(j.windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(!(j.windowFlags() & Qt::WindowSystemMenuHint));
            QVERIFY(j.sbar->isHidden());
            // Equal minimum and maximum sizes are how a widget is fixed in Qt, so this holds for
            // whatever size the window was given.
            QCOMPARE(j.minimumSize(), j.maximumSize());
            QVERIFY(j.ckConf->isHidden());
            QVERIFY(!j.ckConf->isChecked());
            QCOMPARE(j.dfPlaca->text(), QStringLiteral("KDV1A01"));
            QCOMPARE(j.dfEndRast->text(), QStringLiteral("300100"));
            QVERIFY(j.mmLembrete->isHidden());
            // What the operator types goes to the list, not to the read-only plate.
            QWidget* foco = j.focusWidget();
            // The focus may be on the combo box itself or on a child inside it, such as its line
            // edit, so both are accepted.
            QVERIFY(foco == j.cmbCmd || j.cmbCmd->isAncestorOf(foco));
        });
        QVERIFY(verificada);

        // Centred on its owner.
        QWidget dono;
        dono.setGeometry(40, 60, 900, 700);
        dono.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dono));
        QPoint centro;
        // Here the dialog is handled directly and not through abre: the handler shows it, notes
        // its centre once it is exposed and returns 0 as its result. If it were not exposed,
        // centro would stay at (0, 0), far from the owner's centre near (490, 410), and the check
        // below would fail.
        b.modal.expect([&](QDialog& d) {
            d.show();
            if (QTest::qWaitForWindowExposed(&d))
                centro = d.frameGeometry().center();
            return 0;
        });
        openTechnologyWindow(QStringLiteral("TfrmMonitEnviaCmdHps"), &dono,
                             [](TechnologyWindow& w) { w.NrPlaca = QStringLiteral("KDV1A01"); });
        // manhattanLength adds the horizontal and the vertical distance, so 2 leaves room for a
        // rounding of one pixel each way when sizes are halved.
        QVERIFY2((centro - dono.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centro.x()).arg(centro.y())));

        // An unknown class gives an empty result and not 0, so that an opener can tell it from a
        // window that was refused or closed without a send. No owner and no fill function are
        // needed for it.
        QCOMPARE(openTechnologyWindow(QStringLiteral("TfrmNaoExiste"), nullptr, {}), std::nullopt);
        // The exception thrown while filling has to reach the caller. The window already exists at
        // that moment, so the opener must destroy it on the way out; the search below the owner
        // would find it otherwise, just as it would find the window opened for the centring.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            openTechnologyWindow(QStringLiteral("TfrmMonitEnviaCmdPadrao"), &dono,
                                 [](TechnologyWindow&) { throw std::runtime_error("conversão"); }));
        QCOMPARE(dono.findChildren<Janela*>().size(), 0);
    }
};

// Creates the QApplication the widgets need and runs the private slots. The .moc file has to be
// included after the class, because a class with Q_OBJECT defined in a .cpp file has its
// meta-object code compiled as part of that file.
QTEST_MAIN(TestJanelaComando)
#include "tst_janelacomando.moc"
