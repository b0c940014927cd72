/*
 * Prepares a database for tests of the command-sending windows and plays the operator in them. The
 * constructor seeds one vehicle with its trip, rule and monitoring, and other methods then add to
 * or alter those rows. Opening a window queues the operator's script first, then opens the window
 * with the same ids that were seeded, so script and database speak of one vehicle. The script
 * picks commands and clicks through real key and mouse events. Afterwards the written notes and
 * command rows are read back as strings, with unexpected columns appended so that a plain list
 * comparison shows them.
 */
#include "tests/tech/BancadaComando.h"

#include "tests/support/WrittenRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/controls/DBLookupComboBox.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tests/support/WrittenRows.h"

namespace kdv::test {

namespace {

QString n(int v) {
    return QString::number(v);
}

}  // namespace

QString perguntaForaHorario(const QString& comando) {
    return QStringLiteral("O comando \"") + comando +
           QStringLiteral(
               "\" não deve ser enviado para o veículo fora do horário permitido (via "
               "Regra ou Instrução) para rodar. Deseja enviar assim mesmo?");
}

// Gives the full text of the question for a one-letter tag. P and Q share one text, and a tag with
// no case of its own gets the out-of-hours question for "Bloqueio Veículo".
QString perguntaEnvio(QChar tag) {
    switch (tag.unicode()) {
        case 'R':
            // The rule name and both times are written out here, so they have to agree with the
            // GerRiscoCli row the constructor inserts: NOTURNA, 22:00 to 06:00.
            return QStringLiteral(
                "O comando Bloqueio Veículo está selecionado para NÃO SER ENVIADO FORA do "
                "intervalo permitido para rodar, conforme informado na Regra de GR da AE "
                "(NOTURNA), entre 22:00:00 e 06:00:00h. Deseja enviar mesmo assim?");
        case 'C':
            return QStringLiteral(
                "O cliente solicitou o Não Envio deste comando. Confirma o envio assim mesmo?");
        case 'M':
            return QStringLiteral("Confirma o BLOQUEIO do Veiculo em MOVIMENTO?");
        case 'I':
            return QStringLiteral(
                "O Veículo em questão possui liberação de horário de  rodagem, deseja enviar o "
                "comando de bloqueio?");
        case 'P':
        case 'Q':
            return QStringLiteral(
                "Este comando foi enviado há menos de 10 minutos. Confirma o envio novamente?");
        default:
            return perguntaForaHorario(QStringLiteral("Bloqueio Veículo"));
    }
}

// Gives the note text for a tag; a tag that matches none of the tests gets the note about a moving
// vehicle. The lower-case accented letters inside upper-case words are part of the strings, so
// changing their case would break an exact comparison.
QString notaEnvio(const QString& tag) {
    // Has to come before the test for a leading 1, which "1L" also passes and which would return
    // the shorter text.
    if (tag == QLatin1String("1L"))
        return QStringLiteral(
            "O COMANDO BLOQUEIO VEíCULO FOI ENVIADO FORA DO HORARIO PERMITIDO "
            "PARA RODAR, DEFINIDO NO CADASTRO DO CLIENTE, NA REGRA DE GR OU EM "
            "UMA INSTRUCAO.");
    if (tag.startsWith(QLatin1Char('1')))
        return QStringLiteral(
            "O COMANDO BLOQUEIO VEíCULO FOI ENVIADO FORA DO HORáRIO PERMITIDO PARA RODAR.");
    if (tag == QLatin1String("2"))
        return QStringLiteral(
            "O COMANDO BLOQUEIO VEíCULO FOI ENVIADO FORA DO HORARIO PERMITIDO "
            "PARA RODAR, DETERMINADO NA REGRA DE GR OU PELA INSTRUCAO, EMBORA "
            "ESTIVESSE SELECIONADO PARA NAO SER ENVIADO.");
    // This is only the beginning of the note, so it has to be compared as a prefix or completed by
    // the caller.
    if (tag == QLatin1String("3"))
        return QStringLiteral("Veículo Bloqueado as ");  // then the time
    if (tag == QLatin1String("4"))
        return QStringLiteral(
            "COMANDO [BLOQUEIO VEíCULO] ENVIADO COM MENOS DE 10 MINUTOS DO SEU úLTIMO ENVIO.");
    if (tag == QLatin1String("5"))
        return QStringLiteral(
            "COMANDO [BLOQUEIO VEíCULO] NAO PERMITIDO PELO CLIENTE, FOI ENVIADO PELO SUPERVISOR.");
    return QStringLiteral("COMANDO [BLOQUEIO VEíCULO] ENVIADO COM VEíCULO EM MOVIMENTO.");
}

// Vehicle 201 (KDV1A01, tracker 300100, account 4410, level 2, firmware F) of the company;
// monitoring 1001 of trip 501 for customer 10, moving between its last two positions; the trip
// under rule 1 "NOTURNA" (22:00 to 06:00), which restricts the blocking command; the customer
// asked not to receive the blocking command; a driving-hours release in force for the vehicle.
// The clock reads noon. Operator 44 is no administrator, 45 is.
BancadaComando::BancadaComando(int empresa_, const QString& nivel_)
    : empresa(empresa_), nivel(nivel_) {
    Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("44"));
    // The list of rights outlives the bench, so it is emptied here and again in the destructor;
    // otherwise rights loaded in one test would still apply in the next.
    ListaDireitosAcesso().clear();
    // The pause function does nothing, so waits requested through it cost a test no time.
    lib::setPausaBuscaID([](int) {});
    base.exec(QStringLiteral("INSERT INTO OP (CDOP, FLADMINISTRADOR) VALUES (44, 0), (45, 1)"));
    base.exec(
        QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdMsgAutoTrac', 100)"));
    // The rows differ in the flags under test: 7 is the only one with flSupervisor 1, 8 leaves
    // that flag null rather than 0, 5 alone has flSitBloqueio 1, and 21 alone has flTipo and
    // flVisualizaCMDComposto set.
    base.exec(QStringLiteral(
        "INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, flVisualizaCMDComposto, "
        "flSitBloqueio) VALUES (1, 'Posição', 0, 0, 0, NULL), (5, 'Bloqueio Veículo', 0, 0, 0, "
        "1), (7, 'Supervisor Apenas', 0, 1, 0, NULL), (8, 'Sem Marca', 0, NULL, 0, NULL), (9, "
        "'Recusa Cliente', 0, 0, 0, NULL), (11, 'Recusa Logística', 0, 0, 0, NULL), (18, "
        "'Nunca Listado', 0, 0, 0, NULL), (21, 'Bloqueio Total', 1, 0, 1, NULL), (30, "
        "'CONTRA-SENHA Libera', 0, 0, 0, NULL), (10000, 'Associa Alvos', 0, 0, 0, NULL), "
        "(10001, 'Transmite Alvos', 0, 0, 0, NULL)"));
    ofereceNoNivel(nivel,
                   {kPosicao, kBloqueio, kSupervisor, kSemMarca, kRecusaCliente, kRecusaLogistica,
                    kNuncaListado, kTotal, kContraSenha, kAssociaAlvos, kTransmiteAlvos});
    // Command 5 is both refused by the customer and restricted by the rule below, while 9 is only
    // refused, so the refusal can be tested by itself.
    base.exec(QStringLiteral("INSERT INTO CliCMDNaoPerm (cdCli, cdCMD) VALUES (10, 5), (10, 9)"));
    base.exec(
        QStringLiteral("INSERT INTO CMDNaoPermitidosLogistica (cdCli, cdCMD) VALUES (10, 11)"));
    base.exec(QStringLiteral("INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, "
                             "NrNivelSeg, nrContaEmpRastr, nrVersaoFirmware) VALUES (201, "
                             "'KDV1A01', :E, '300100', 2, '4410', 'F')"),
              db::Params{{QStringLiteral("E"), empresa}});
    // Only the time of day matters here; 1899-12-30 is day zero of OLE dates. The start is later
    // than the end, so the interval crosses midnight: 23:00 falls inside it and noon outside.
    base.exec(
        QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, "
                       "dtRodarFim) VALUES (1, 'NOTURNA', '1899-12-30 22:00:00.000', "
                       "'1899-12-30 06:00:00.000')"));
    base.exec(QStringLiteral(
        "INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) VALUES (5, 1)"));
    base.exec(QStringLiteral(
        "INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag, flSituacao, dtIni, dtPrevIni, "
        "flViagemLogistica, FLALVOS) VALUES (501, 1, 1001, 1, GETDATE(), GETDATE(), 0, '2')"));
    base.exec(QStringLiteral("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (1001, 501)"));
    // Times are relative to the server's clock, so the two positions are 10 and 5 minutes old
    // whenever the test runs. Movement shows in several columns at once: different coordinates,
    // speeds 62 and 58, and flVeicMov 'M'.
    base.exec(QStringLiteral(
                  "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, "
                  "nrPlacaVeic, flSituacao, cdCli, flTipoMonit, vlPosAntLat, vlPosAntLong, "
                  "dtPosAnt, vlUltPosLat, vlUltPosLong, dtUltPos, flIgnicao, vlUltVelocTec, "
                  "vlVelocTecAnt, flUltTpPos, flTpPosAnt, flVeicMov) VALUES (1001, 501, :E, "
                  "'300100', 'KDV1A01', 1, 10, 0, -23.5505, -46.6333, DATEADD(MINUTE, -10, "
                  "GETDATE()), -23.5605, -46.6433, DATEADD(MINUTE, -5, GETDATE()), 1, 62, 58, 2, "
                  "2, 'M')"),
              db::Params{{QStringLiteral("E"), empresa}});
    base.exec(
        QStringLiteral("INSERT INTO InstrucaoRast (cdveic, cdOperacao, dtIni, dtFim) VALUES "
                       "(201, 1, DATEADD(HOUR, -1, GETDATE()), DATEADD(HOUR, 1, GETDATE()))"));
}

BancadaComando::~BancadaComando() {
    ListaDireitosAcesso().clear();
}

// Adds one CMDEMPRASTR row per command at the given level, with a dsCmdBin that names its command,
// such as "bin5" for 5. Nothing checks for rows already there, so a second call suits another
// level or other commands.
void BancadaComando::ofereceNoNivel(const QString& nivelOferta, const QList<int>& comandos) const {
    for (const int c : comandos)
        base.exec(QStringLiteral("INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, "
                                 "dsCmdBin, flSuporteConf) VALUES (:C, :E, :N, :B, 0)"),
                  db::Params{{QStringLiteral("C"), c},
                             {QStringLiteral("E"), empresa},
                             {QStringLiteral("N"), nivelOferta},
                             {QStringLiteral("B"), QStringLiteral("bin") + n(c)}});
    // The composite command needs its parts at the same company and level, so they are written
    // only when kTotal is among the commands offered.
    for (const int parte : {int(kPosicao), int(kBloqueio)})
        if (comandos.contains(kTotal))
            base.exec(QStringLiteral("INSERT INTO CMDCOMPOSTO (cdCmd, cdCmdSimples, cdEmpRastrea, "
                                     "nrNivelOBC) VALUES (21, :P, :E, :N)"),
                      db::Params{{QStringLiteral("P"), parte},
                                 {QStringLiteral("E"), empresa},
                                 {QStringLiteral("N"), nivelOferta}});
}

// Turns the moving vehicle into a stopped one by changing every sign of movement together: the
// last position becomes the previous one, both speeds become 0 and the flag 'P'. Position times
// and ignition stay as seeded. There is no WHERE, so all monitorings are affected.
void BancadaComando::parado() const {
    base.exec(
        QStringLiteral("UPDATE MONITORACAO SET vlUltPosLat = vlPosAntLat, vlUltPosLong = "
                       "vlPosAntLong, vlUltVelocTec = 0, vlVelocTecAnt = 0, flVeicMov = "
                       "'P'"));
}

// Records an earlier send, with minutes counted into the past: 5 becomes DATEADD(MINUTE, -5),
// inside the 10 minutes the repeat question speaks of, while 15 lies outside. The row gives no
// idExterno, the column filaNova filters on.
void BancadaComando::enviadoHa(int comando, int minutos) const {
    base.exec(QStringLiteral("INSERT INTO CMDVEIC (cdVeic, cdmonit, cdComando, dtComando) VALUES "
                             "(201, 1001, :C, DATEADD(MINUTE, :M, GETDATE()))"),
              db::Params{{QStringLiteral("C"), comando}, {QStringLiteral("M"), -minutos}});
}

std::optional<int> BancadaComando::abre(
    const QString& classe, const std::function<void(tech::TfrmMonitEnviaCmdPadrao&)>& operador,
    const std::function<void(tech::TechnologyWindow&)>& contexto) {
    return abreJanela(
        classe,
        [&operador](tech::TechnologyWindow& w) {
            // The cast is unchecked, so classe must name a window derived from
            // TfrmMonitEnviaCmdPadrao; for other windows use abreJanela.
            operador(static_cast<tech::TfrmMonitEnviaCmdPadrao&>(w));
        },
        contexto);
}

std::optional<int> BancadaComando::abreJanela(
    const QString& classe, const std::function<void(tech::TechnologyWindow&)>& operador,
    const std::function<void(tech::TechnologyWindow&)>& contexto) {
    // The script has to be registered before the window opens, since the opening call below does
    // not hand control back to the test in between.
    modal.expect([operador](QDialog& d) {
        auto& janela = static_cast<tech::TechnologyWindow&>(d);
        janela.show();
        janela.activateWindow();
        // Key events and popups depend on an active window, so activation gets up to two seconds.
        // Without it, an exposed window is enough, and if that fails too the script still runs
        // after the warning.
        if (!QTest::qWaitForWindowActive(&janela, 2000))
            if (!QTest::qWaitForWindowExposed(&janela))
                qWarning("the window was not shown");  // a display without a window manager
        operador(janela);
        return 0;
    });
    return tech::openTechnologyWindow(classe, nullptr, [&](tech::TechnologyWindow& w) {
        w.CdMonit = 1001;
        w.CdViag = 501;
        w.EndRastr = QStringLiteral("300100");
        w.NrPlaca = QStringLiteral("KDV1A01");
        w.CdCli = 10;
        w.CdEmpRastrea = empresa;
        w.NivelOBC = nivel;
        w.CdOp = 44;
        // Runs after the defaults, so a test can override any of them. An empty function is
        // allowed here, whereas operador must be callable.
        if (contexto)
            contexto(w);
    });
}

void BancadaComando::escolhe(tech::TfrmMonitEnviaCmdPadrao& janela, const QString& inicio) {
    QTest::keyClick(janela.cmbCmd, Qt::Key_Backspace);  // a new search
    QTest::keyClicks(janela.cmbCmd, inicio);
    // Return confirms the entry only while the list is open; with the list closed it could reach
    // the dialog and press its default button.
    if (janela.cmbCmd->view()->isVisible())
        QTest::keyClick(janela.cmbCmd, Qt::Key_Return);
}

// The click is handled before this returns, so a modal question it raises blocks here and its
// answer must be arranged beforehand.
void BancadaComando::envia(tech::TfrmMonitEnviaCmdPadrao& janela) {
    QTest::mouseClick(janela.pbEnviaCmd, Qt::LeftButton);
}

QStringList BancadaComando::itens(const tech::TfrmMonitEnviaCmdPadrao& janela) {
    QStringList lista;
    for (int i = 0; i < janela.cmbCmd->count(); ++i)
        lista << janela.cmbCmd->itemText(i);
    return lista;
}

// Returns the note texts in the order of cdCheckPoint. A note whose other columns are as expected
// stays bare text; otherwise they are appended, for example " / 1001|45|~|~|0|agora" for operator
// 45, and the comparison fails showing the cause.
QStringList BancadaComando::notas() const {
    QStringList lista;
    for (const QVariantList& r :
         base.rows(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT ORDER BY cdCheckPoint")))
        lista << r.value(0).toString();
    // The rest of each note: the bench's monitoring and operator (0 for the writers' note of a
    // row not written), no point or city, origin 0, included now. (The note's own time is the
    // workstation's or the server's, and the command window's notes carry no change time, as
    // their writers say.)
    const QStringList resto =
        readRows(base, RowKind{"MONITCHECKPOINT", "cdMonit, CdOp, cdPonto, CdCid, flOrigem, dtIncl",
                               "cdCheckPoint"});
    for (int i = 0; i < lista.size() && i < resto.size(); ++i) {
        // The fragment starts at the last letter of "Não", so it matches whether or not that word
        // carries its accent.
        const bool naoEnviado =
            lista[i].contains(QLatin1String("o foi possivel enviar o comando "));
        if (resto[i] != (naoEnviado ? QLatin1String("1001|0|~|~|0|agora")
                                    : QLatin1String("1001|44|~|~|0|agora")))
            lista[i] += QStringLiteral(" / ") + resto[i];
    }
    return lista;
}

QStringList BancadaComando::filaNova() const {
    return readRows(base, rows::CmdVeic, QStringLiteral("idExterno IS NOT NULL"));
}

// Checks columns that lista does not show, marking each differing row in place. Rows are paired by
// index, so lista must come from the same filter as onde and be ordered by cdCmdVeic.
void BancadaComando::confereResto(QStringList& lista, const QString& onde, const char* colunas,
                                  const QString& esperado) const {
    const QStringList resto = readRows(base, RowKind{"CMDVEIC", colunas, "cdCmdVeic"}, onde);
    // A difference in row count becomes an entry of its own, such as "2 rows, 3 read whole", so it
    // also fails the caller's comparison.
    if (resto.size() != lista.size())
        lista << QStringLiteral("%1 rows, %2 read whole").arg(lista.size()).arg(resto.size());
    for (int i = 0; i < lista.size() && i < resto.size(); ++i)
        if (resto[i] != esperado)
            lista[i] += QStringLiteral(" / ") + resto[i];
}

}  // namespace kdv::test
