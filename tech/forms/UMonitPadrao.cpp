// The chooser window: its controls, the checks of its Inicializa and the buttons that run the
// technology's sender windows.
#include "tech/forms/UMonitPadrao.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UVerificaEnvio.h"
#include "tech/forms/UspGerMonit.h"

namespace kdv::tech {

namespace {

// Offers up to three buttons that open the message, macro and command windows of a technology, as
// its description defines them. The constructor creates the buttons that the description does not
// leave out, and Inicializa then adjusts which are enabled by access right or by the vehicle's
// console. Each click goes through abreJanela, which hands this window's monitoring data to the
// sender window and may close the chooser afterwards.
constexpr int kLargura = 330;
constexpr int kMargem = 8;
constexpr int kLarguraBotao = 120;
constexpr int kAlturaBotao = 26;

// Ausente gives a null pointer, which the caller must test. Oculto still creates the button, so
// code that enables or disables it keeps working.
QPushButton* botao(QWidget* area, const BotaoEscolha& b, const char* nome, const QString& legenda,
                   const char* dica) {
    if (b.estado == EstadoBotao::Ausente)
        return nullptr;
    QPushButton* p = forms::newButton(area, nome, legenda, dica);
    p->setVisible(b.estado != EstadoBotao::Oculto);
    p->setEnabled(b.estado != EstadoBotao::Desabilitado);
    return p;
}

}  // namespace

TfrmMonitPadrao::TfrmMonitPadrao(QWidget* owner, const DescricaoJanelaEscolha& descricao)
    : TechnologyWindow(owner), descricao_(descricao) {
    setObjectName(QString::fromUtf8(descricao.classe).mid(1));  // "frmMonit..."
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    QWidget* area = client();

    lbTitulo = new QLabel(QString::fromUtf8(descricao.cabecalho), area);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    fonte.setPixelSize(21);
    lbTitulo->setFont(fonte);
    lbTitulo->setAlignment(Qt::AlignCenter);
    lbTitulo->setWordWrap(true);
    QPalette cores = lbTitulo->palette();
    cores.setColor(QPalette::WindowText, Qt::red);
    lbTitulo->setPalette(cores);
    lbTitulo->setGeometry(kMargem, 6, kLargura - 2 * kMargem, 56);

    pbEnviaMsg = botao(area, descricao.mensagem, "pbEnviaMsg", QStringLiteral("&Envia Msg"),
                       "Envia Mensagem|Envia uma mensagem livre para o veículo");
    pbEnviaMacro = botao(area, descricao.macro, "pbEnviaMacro", QStringLiteral("Envia &Macro"),
                         "Envia Macro|Envia mensages em forma de macros");
    pbEnviaCmd = botao(area, descricao.comando, "pbEnviaCmd", QStringLiteral("Envia &Cmd"),
                       "Envia Comando|Envia comando de obc");
    pbRetorna = forms::newButton(area, "pbRetorna", QStringLiteral("&Retornar"),
                                 "Retornar|Retorna para a tela anterior");
    setCancelButton(pbRetorna);

    // The column of buttons keeps its places whatever a definition hides.
    int y = 72;
    // The rows fall at 72, 106, 140 and 174, and y ends at 208 even when a button is null. The
    // warning and the check box then take the space from there: with both, the window is 208 + 34
    // + 26 + 8 = 276 high.
    for (QPushButton* p : {pbEnviaMsg, pbEnviaMacro, pbEnviaCmd, pbRetorna}) {
        if (p)
            p->setGeometry((kLargura - kLarguraBotao) / 2, y, kLarguraBotao, kAlturaBotao);
        y += kAlturaBotao + 8;
    }
    if (descricao.temAviso) {
        lbAviso = new QLabel(
            QStringLiteral("  Envio de Macro bloqueado. Veículo não possui Terminal Console.  "),
            area);
        lbAviso->setObjectName(QStringLiteral("lbAviso"));
        lbAviso->setAlignment(Qt::AlignCenter);
        lbAviso->setWordWrap(true);
        QPalette aviso = lbAviso->palette();
        aviso.setColor(QPalette::WindowText, Qt::red);
        lbAviso->setPalette(aviso);
        lbAviso->setGeometry(kMargem, y, kLargura - 2 * kMargem, 34);
        // Stays hidden until verificaConsole finds the macro button disabled; openings that skip
        // that check never show it.
        lbAviso->hide();
        y += 34;
    }
    if (descricao.semProxy) {
        cbProxy = new QCheckBox(QStringLiteral("Sem Proxy"), area);
        cbProxy->setObjectName(QStringLiteral("cbProxy"));
        cbProxy->setGeometry((kLargura - kLarguraBotao) / 2, y, kLarguraBotao, 22);
        y += 26;
    }
    setFixedSize(kLargura, y + kMargem);

    if (pbEnviaMsg)
        forms::connectGuarded(pbEnviaMsg, this, [this] { pbEnviaMsgClick(); });
    if (pbEnviaMacro)
        forms::connectGuarded(pbEnviaMacro, this, [this] { pbEnviaMacroClick(); });
    if (pbEnviaCmd)
        forms::connectGuarded(pbEnviaCmd, this, [this] { pbEnviaCmdClick(); });
    forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
}

// These checks replace the enabled state that the constructor took from the description. The modes
// that touch a button need it to exist, so their descriptions must not mark it Ausente.
bool TfrmMonitPadrao::Inicializa() {
    switch (descricao_.inicio) {
        case InicioEscolha::Nenhum:
            break;
        case InicioEscolha::DireitoMensagem:
            pbEnviaMsg->setEnabled(PossuiDireitoAcesso(QStringLiteral("300005001")));
            break;
        case InicioEscolha::ConsoleSemMensagem:
            pbEnviaMsg->setEnabled(false);
            verificaConsole();
            break;
        case InicioEscolha::Console:
            verificaConsole();
            break;
    }
    return true;
}

// The macro button needs a console terminal on the vehicle; the warning says when it is off.
void TfrmMonitPadrao::verificaConsole() {
    // The accessory lookup goes by the plate, so NrPlaca must be set before Inicializa runs.
    pbEnviaMacro->setEnabled(lib::VeiculoPossuiAcessorio(NrPlaca, QString()));
    if (lbAviso)
        lbAviso->setVisible(!pbEnviaMacro->isEnabled());
}

void TfrmMonitPadrao::abreJanela(const BotaoEscolha& botao) {
    // A button without a window class does nothing, and returning here also keeps the chooser open
    // when fechaAposJanela is set.
    if (!botao.classe)
        return;
    // The values are listed by position and must follow the member order of ContextoJanela. They
    // are read at each click, so a sender gets what the chooser holds at that moment.
    const ContextoJanela c{CdMonit, EndRastr, NrPlaca,  CdEmpRastrea,  CdViag,
                           CdCli,   CdOp,     NivelOBC, ContaEmpRastr, Lembrete};
    // The callback refers to the local context and to the button's definition, so it has to run
    // before this method returns.
    openTechnologyWindow(QString::fromLatin1(botao.classe), this,
                         [&](TechnologyWindow& w) { c.aplica(w, botao.contexto); });
    // The chooser closes whatever the sender did, since the outcome of that window is not looked
    // at here.
    if (descricao_.fechaAposJanela)
        closeForm();
}

void TfrmMonitPadrao::pbEnviaMsgClick() {
    abreJanela(descricao_.mensagem);
}

void TfrmMonitPadrao::pbEnviaMacroClick() {
    abreJanela(descricao_.macro);
}

void TfrmMonitPadrao::pbEnviaCmdClick() {
    abreJanela(descricao_.comando);
}

void TfrmMonitPadrao::pbRetornaClick() {
    Retorno = 0;
    closeForm();
}

}  // namespace kdv::tech
