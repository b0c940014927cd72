/*
 * Builds the e-mail command window from a description, loads the unit's command file and mails the
 * command chosen. Inicializa keeps the file's lines in ListaComandos and offers only their names
 * in the combo box; envia later looks the chosen name up in those same lines to get the text to
 * send. pbOkClick runs envia and gives the send button back when an error cut it short. The note
 * and the block state or history are written only after the mail was taken, and the form then
 * closes.
 */
#include "tech/forms/UMonitEnviaCmdEmail.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USitMonitoracao.h"
#include "platform/data/DataSet.h"
#include "tech/forms/ControlesJanela.h"
#include "tech/forms/UFuncIntegracaoTelas.h"
#include "tech/forms/VerificacoesEnvio.h"
#include "tech/lib/ComandosCfg.h"
#include "tech/lib/NotasComando.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::tech {

namespace {

constexpr int kLargura = 400;
constexpr int kAltura = 232;
constexpr int kMargem = 8;

const QString kAviso = QStringLiteral("Aviso");

}  // namespace

const QList<DescricaoJanelaEmail>& JanelasEmail() {
    // Built at the first call and kept for the whole run. The registered creators and the windows
    // hold references to its elements, so the list must not be changed or made a temporary.
    static const QList<DescricaoJanelaEmail> janelas{
        {
            .classe = "TfrmMonitEnviaCmdTrm",
            .tecnologia = Tecnologia::Trm,
            .titulo = "Rastreadores TRM - Orbcomm",
            .cabecalho = "Envia Comando para os Rastreadores TRM",
            .enviaEmail = &EnviaEmailTRM,
            .bloqueioAntesDeDesabilitar = false,
            .nomesBloqueio = {},
            .nomesDesbloqueio = {QStringLiteral("LIBERAR COMBUSTIVEL"),
                                 QStringLiteral("DESATIVAR PANICO")},
            .nomesBloqueioVeiculo = {QStringLiteral("CORTAR COMBUSTIVEL"),
                                     QStringLiteral("BLOQUEIO COMBUSTIVEL")},
            .lePodeReenviar = false,
        },
        {
            .classe = "TfrmMonitEnviaCmdGuardianCar",
            .tecnologia = Tecnologia::GuardianCar,
            .titulo = "Rastreadores GuardianCar - Orbcomm",
            .cabecalho = "Envia Comando para os Rastreadores GuardianCar",
            .enviaEmail = &EnviaEmailGuardianCar,
            .bloqueioAntesDeDesabilitar = true,
            // The names that block the vehicle on the monitoring are blocking commands too.
            .nomesBloqueio = {QStringLiteral("BLOQUEIA VEICULO"),
                              QStringLiteral("CORTAR COMBUSTIVEL")},
            .nomesDesbloqueio = {QStringLiteral("DESBLOQUEIA VEICULO"),
                                 QStringLiteral("DESATIVAR PANICO")},
            .nomesBloqueioVeiculo = {QStringLiteral("CORTAR COMBUSTIVEL"),
                                     QStringLiteral("BLOQUEIA VEICULO")},
            .lePodeReenviar = true,
        },
    };
    return janelas;
}

void registraJanelasEmail() {
    registraPorDescricao<TfrmMonitEnviaCmdEmail>(JanelasEmail());
}

TfrmMonitEnviaCmdEmail::TfrmMonitEnviaCmdEmail(QWidget* owner,
                                               const DescricaoJanelaEmail& descricao)
    : TechnologyWindow(owner), descricao_(descricao) {
    // mid(1) drops the leading T: TfrmMonitEnviaCmdTrm gives the object name frmMonitEnviaCmdTrm.
    setObjectName(QString::fromUtf8(descricao.classe).mid(1));
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    QWidget* area = client();
    const int largura = kLargura - 2 * kMargem;

    Label3 = CriaCabecalho(area, QString::fromUtf8(descricao.cabecalho));
    Label3->setWordWrap(true);
    Label3->setGeometry(kMargem, 6, largura, 40);

    auto* Label1 = new QLabel(QStringLiteral("Comando"), area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(kMargem, 50);
    Label1->adjustSize();
    cmbCMD = new QComboBox(area);
    cmbCMD->setObjectName(QStringLiteral("cmbCMD"));
    cmbCMD->setGeometry(kMargem, 68, largura, 23);

    mmLembrete = CriaMemoLembrete(area);
    mmLembrete->setGeometry(kMargem, 100, largura, 84);

    qryAux = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryAux->setObjectName(QStringLiteral("qryAux"));

    pbOk = forms::newButton(area, "pbOk", QStringLiteral("&Envia"), "Envia o comando");
    pbCancela = forms::newButton(area, "pbCancela", QStringLiteral("&Cancela"), "Cancela");
    // With a width of 400 and a margin of 8, pbOk starts at 204 and ends at 294, and pbCancela
    // runs from 302 to 392: a gap of 8 between them and at the right edge.
    pbOk->setGeometry(kLargura - 2 * (90 + kMargem), kAltura - 34, 90, 26);
    pbCancela->setGeometry(kLargura - 90 - kMargem, kAltura - 34, 90, 26);
    setCancelButton(pbCancela);
    forms::connectGuarded(pbOk, this, [this] { pbOkClick(); });
    forms::connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
    setFixedSize(kLargura, kAltura);
}

bool TfrmMonitEnviaCmdEmail::Inicializa() {
    Retorno = 0;
    CodigoVeiculo = 0;
    // CodigoVeiculo stays 0 when no trip was given, when the query fails and when it finds no row.
    // Opening goes on in each case, and the blocking checks later receive that 0.
    if (CdViag > 0 &&
        SelectSQL(*qryAux,
                  QStringLiteral("SELECT cdVeic FROM viagem (NOLOCK) WHERE cdViag = :CDVIAG"),
                  db::Params{{QStringLiteral("CDVIAG"), CdViag}}) &&
        !qryAux->isEmpty())
        CodigoVeiculo = int(qryAux->field(0)->asInteger());

    ListaComandos.clear();
    const std::optional<QString> arquivo =
        ArquivoComandosCfg(PastaComandosCfg(descricao_.tecnologia), EndRastr);
    const std::optional<QStringList> lidos =
        arquivo ? LeArquivoComandosCfg(*arquivo) : std::nullopt;
    // A path that was not found and a file that gave no list end in the same warning. The window
    // still opens, with an empty combo box.
    if (lidos)
        ListaComandos = *lidos;
    else
        MsgAviso(
            QStringLiteral(
                "Nao foi possivel localizar o arquivo de configuracao de comando deste veiculo"),
            kAviso);

    QStringList nomes;
    for (const QString& linha : ListaComandos) {
        // The name ends at the first equals sign: A=B=C is offered as A, and its text is B=C. A
        // line without the sign is not offered, and one that starts with it gives an empty name,
        // which envia treats as no choice.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual >= 0)
            nomes << linha.left(igual);
    }
    // Only the names are sorted. ListaComandos keeps the file's order, and envia takes the first
    // line that matches, so a name present twice sends the first text whichever entry is picked.
    nomes.sort(Qt::CaseInsensitive);
    cmbCMD->clear();
    cmbCMD->addItems(nomes);
    // Filling an empty combo box selects its first item; -1 undoes that, so the operator has to
    // choose a command.
    cmbCMD->setCurrentIndex(-1);

    if (!Lembrete.isEmpty())
        ExibeLembrete(mmLembrete, Lembrete);
    if (descricao_.lePodeReenviar)
        PodeReenviar = PossuiDireitoAcesso(QStringLiteral("300001029"));
    return true;
}

bool TfrmMonitEnviaCmdEmail::bloqueia(const QString& nome, const QString& texto) const {
    bool numero = false;
    // numero tells a real number from text that toInt could not read. The comparison is numeric,
    // so "06" counts as 6 while "6A" does not. Names must match exactly, including case.
    return (texto.toInt(&numero) == 6 && numero) || descricao_.nomesBloqueio.contains(nome);
}

void TfrmMonitEnviaCmdEmail::pbOkClick() {
    bool concluido = false;
    forms::guarded([&] {
        envia();
        // Reached on every normal return of envia, refusals included, so the button is enabled
        // below only after an error and otherwise stays as envia left it.
        concluido = true;
    });
    // An error ended the send after its box: the operator may try again.
    if (!concluido)
        pbOk->setEnabled(true);
}

void TfrmMonitEnviaCmdEmail::envia() {
    const QString nome = cmbCMD->currentIndex() >= 0 ? cmbCMD->currentText() : QString();
    if (nome.isEmpty()) {
        MsgAviso(QStringLiteral("Não foi selecionado nenhum comando"), kAviso);
        cmbCMD->setFocus();
        return;
    }
    QString texto;
    for (const QString& linha : ListaComandos)
        if (linha.startsWith(nome + QLatin1Char('='))) {
            texto = linha.mid(nome.size() + 1);
            break;
        }

    // A refused blocking command leaves the send button as the technology has it by then.
    VerificacoesBloqueio verificacoes;
    verificacoes.direitoMesmoParado = true;
    const bool bloqueio = bloqueia(nome, texto);
    if (descricao_.bloqueioAntesDeDesabilitar && bloqueio &&
        !VerificaBloqueio(*this, verificacoes, CdMonit, CodigoVeiculo))
        return;
    // From here on, only a failed mail or an error enables the button again, so a second click
    // cannot send the command twice.
    pbOk->setEnabled(false);
    const int cdOp = CodigoUsuario().toInt();
    if (!descricao_.bloqueioAntesDeDesabilitar && bloqueio &&
        !VerificaBloqueio(*this, verificacoes, CdMonit, CodigoVeiculo))
        return;

    // Both characters of the pair are replaced, so A><B is mailed as the two lines A and B. The
    // blocking test above has already used the text as the file holds it.
    texto.replace(QStringLiteral("><"), QStringLiteral("\r\n"));
    const RespostaPermitidoRodar horario = PerguntaPermitidoRodar(*this, CdViag, nome);
    if (horario == RespostaPermitidoRodar::Recusado)
        return;

    // The mail goes first: when it fails, no note, block state or history has been written for a
    // command that never left.
    if (!descricao_.enviaEmail(EndRastr, nome, texto, cdOp)) {
        MsgAviso(QStringLiteral("Não foi possível enviar o comando por e-mail. Tente novamente."),
                 QStringLiteral("Atenção!"));
        pbOk->setEnabled(true);
        return;
    }

    if (horario == RespostaPermitidoRodar::Confirmado)
        GravaNotaComando(CdMonit, NotaForaHorarioRodar(nome, true), true);
    const QDateTime agora = QDateTime::currentDateTime();
    // A name in either list changes the block state, and any other writes a history entry. For
    // TRM, LIBERAR COMBUSTIVEL passes false and CORTAR COMBUSTIVEL passes true. A command that
    // counted as blocking only through its text 6 is in neither list and goes to the history.
    if (descricao_.nomesDesbloqueio.contains(nome))
        lib::AjustaBloqueioVeiculo(CdMonit, cdOp, agora, false, true);
    else if (descricao_.nomesBloqueioVeiculo.contains(nome))
        lib::AjustaBloqueioVeiculo(CdMonit, cdOp, agora, true, true);
    else
        lib::GravaHistoricoViag(CdMonit, cdOp, agora, 0, 0, 0, nome);
    closeForm();
}

void TfrmMonitEnviaCmdEmail::pbCancelaClick() {
    Retorno = 0;
    closeForm();
}

}  // namespace kdv::tech
