/*
 * Shows a trip's route page in an embedded browser, under a toolbar whose buttons open windows
 * filled with that trip's values. One static table describes the buttons; the constructor builds
 * them from it, and each click goes through executa, which checks the trip before calling the
 * action. The actions share one TViagem, and some write changed values back to it, so a later
 * click starts from them. A timer creates the browser after the window is built, then runs
 * CarregaViagem again to load the page.
 */
#include "trips/uVisualRotasNew.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/browser/DocumentBrowser.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tech/forms/UspGerMonit.h"
#include "tech/lib/UFuncIntegracao.h"
#include "trips/DialogoViagem.h"
#include "trips/uViagem.h"

using kdv::forms::WindowRegistry;
using kdv::trips::AbreDialogoViagem;
using kdv::trips::PedidoDialogo;
using kdv::ui::MsgIcon;
using Exige = TFrmVisualRotasNew::ExigeMonitoracao;

namespace {

const QString kAviso = QStringLiteral("AVISO");

// The first of the drivers' codes ("12,15" -> 12); 0 when there is none.
int primeiroMotorista(const QString& codigos) {
    // The leading 0 turns an empty text into "0" while "12" becomes "012", still 12 in base 10. A
    // first item that is not a number also gives 0, because toInt returns 0 on failure.
    return (u'0' + codigos.section(u',', 0, 0).trimmed()).toInt();
}

}  // namespace

// The list is static and constant, so its elements keep their addresses. The click handlers and
// botoes_ refer to them for as long as the window lives.
const QList<TFrmVisualRotasNew::BotaoBarra>& TFrmVisualRotasNew::BotoesBarra() {
    using W = TFrmVisualRotasNew;
    // A row holds the object name, caption, hint, window class, monitoring requirement, action and
    // whether a separator follows. A null class means the button does not depend on a registered
    // window. The object names must match the texts passed to botao().
    static const QList<BotaoBarra> botoes = {
        {"bbtDetalhesViag", "Detalhes", "Detalhes da viagem", "TfrmViagConsulta", Exige::Nao,
         &W::bbtDetalhesViagClick, true},
        {"bbtNConfViag", "Não Conf.", "Não Conformidades", "TfrmNConfViag", Exige::Sim,
         &W::bbtNConfViagClick, false},
        {"bbtAltRota", "Muda Rota", "Muda Rota|Altera a rota escolhida", "TfrmMudaRota", Exige::Nao,
         &W::bbtAltRotaClick, false},
        {"bbtPPM", "PPM", "Posições por Minuto|Solicita Posições dos Veículos", "TfrmMonitPPM",
         Exige::Sim, &W::bbtPPMClick, false},
        {"bbtAnotacao", "Anotação", "Anotação da monitoração", "TfrmMonitAnotacao", Exige::Anotacao,
         &W::bbtAnotacaoClick, false},
        {"bbtVisPlanoConting", "Plano Cont.",
         "Plano de Contingência|Consulta o Plano de Contingência do Cliente", "TfrmMonitPlanoCont",
         Exige::Sim, &W::bbtVisPlanoContingClick, false},
        {"bbtAlerta", "Alertas", "Alertas|Fornece informações sobre alertas", "TfrmAlerta",
         Exige::Sim, &W::bbtAlertaClick, false},
        {"bbtCmdVeic", "&CMD", "Comandos|Envia Comandos para o Veiculo", nullptr, Exige::Sim,
         &W::bbtCmdVeicClick, false},
        {"bbtSup", "Supervisor", "Encaminha para Supervisor", "TfrmMonitAnotSuper", Exige::Sim,
         &W::bbtSupClick, false},
        {"bbtRefPos", "Posições",
         "Histórico de Posições/Referências|Mostra as Últimas Posições e os pontos mais próximos",
         "TfrmMonitLand", Exige::SemTitulo, &W::bbtRefPosClick, false},
        {"bbtBaixaDoc", "Documentos", "Baixa/Consulta documentos da viagem.", "TfrmBaixaDocumento",
         Exige::Nao, &W::bbtBaixaDocClick, true},
        {"bbtConsVeiculo", "Veículo", "Dados do Veículo|Mostra informações do Veículo",
         "TFrmConVeic", Exige::Nao, &W::bbtConsVeiculoClick, false},
        {"bbtConsCarreta", "Carreta 1", "Carreta 1|Mostra informações da Carreta 1", "TFrmConVeic",
         Exige::Nao, &W::bbtConsCarretaClick, false},
        {"bbtConsCarreta2", "Carreta 2", "Carreta 2|Mostra informações da Carreta 2", "TFrmConVeic",
         Exige::Nao, &W::bbtConsCarreta2Click, true},
        {"bbtConsMotorista", "Motorista",
         "Dados do Motorista|Mostra mais informações sobre o motorista", "TfrmCadPFis", Exige::Nao,
         &W::bbtConsMotoristaClick, true},
        {"bbtRetornar", "Retornar", "Retornar para a tela anterior", nullptr, Exige::Nao,
         &W::bbtRetornarClick, false},
    };
    return botoes;
}

TFrmVisualRotasNew::TFrmVisualRotasNew(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("FrmVisualRotasNew"));
    setWindowTitle(QStringLiteral("Mapa Web"));
    // maximised; centred on the screen when restored, never smaller than its toolbar needs
    setMinimumSize(1170, 597);
    setPosition(Position::ScreenCenter);
    // The flag is added to the current state, so other state flags are kept.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setAutoFillBackground(true);
    barra->setBackgroundRole(QPalette::Button);
    for (const BotaoBarra& b : BotoesBarra()) {
        auto* botao = new QToolButton(barra);
        botao->setObjectName(QLatin1String(b.nome));
        // Captions and hints hold accented letters, so they are read as UTF-8; the object names
        // are plain ASCII.
        botao->setText(QString::fromUtf8(b.texto));
        const QString dica = QString::fromUtf8(b.dica);
        // The part before the bar is the tooltip and the part after it the status text:
        // "Alertas|Fornece informações sobre alertas" gives "Alertas" and the longer sentence. A
        // hint without a bar, such as "Detalhes da viagem", serves as both.
        botao->setToolTip(dica.section(u'|', 0, 0));
        botao->setStatusTip(dica.section(u'|', -1));
        botao->setMinimumHeight(35);
        barra->addWidget(botao);
        if (b.separador)
            barra->addSeparator();
        botoes_.append({&b, botao});
        // b refers to the table element itself, not to a loop variable, so capturing it by
        // reference stays valid after the loop.
        connect(botao, &QToolButton::clicked, this,
                [this, &b] { kdv::forms::guarded([this, &b] { executa(b); }); });
    }
    // Must follow the loop, because botao() searches botoes_, which the loop fills.
    setCancelButton(botao("bbtRetornar"));  // Esc

    // The route page's own web application: it may navigate, reach its servers and keep its
    // session; an installation may name a local page (the demo does).
    kdv::browser::BrowserPolicy politica;
    politica.allowNavigation = true;
    politica.allowLocalFiles = true;
    politica.restrictNetwork = false;
    politica.allowCookies = true;
    politica.selectableText = true;
    browser_ = kdv::browser::DocumentBrowser::create(this, politica);
    browser_->widget()->setObjectName(QStringLiteral("ChromiumWindow1"));

    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    vertical->addWidget(barra);
    vertical->addWidget(browser_->widget(), 1);

    // Left out of the layout so that it floats over the browser; CarregaViagem and showEvent
    // therefore centre it by hand.
    pnlCarregando = new QLabel(QStringLiteral("Carregando..."), this);
    pnlCarregando->setObjectName(QStringLiteral("pnlCarregando"));
    pnlCarregando->setAlignment(Qt::AlignCenter);
    pnlCarregando->setFrameShape(QFrame::Panel);
    pnlCarregando->setAutoFillBackground(true);
    pnlCarregando->resize(200, 41);

    Timer1 = new kdv::base::ClockTimer(this);
    Timer1->setInterval(1000);
    // The first tick comes a second after construction, and Timer1Timer restarts the timer only
    // while the browser cannot be created.
    connect(Timer1, &kdv::base::ClockTimer::timeout, this,
            [this] { kdv::forms::guarded([this] { Timer1Timer(); }); });
    Timer1->start();
    ajustaBotoes();
}

TFrmVisualRotasNew::~TFrmVisualRotasNew() {
    // the positions window lives as long as this one
    delete posicoes_.data();
}

// Looks a button up by its table name, with a case-sensitive comparison, and gives nullptr for a
// name that is not in the table.
QToolButton* TFrmVisualRotasNew::botao(const char* nome) const {
    for (const auto& [b, botao] : botoes_)
        if (qstrcmp(b->nome, nome) == 0)
            return botao;
    return nullptr;
}

void TFrmVisualRotasNew::ajustaBotoes() {
    // A button is enabled when it needs no window class or when its class is registered. showEvent
    // repeats this, so a class registered after construction still enables its button.
    for (const auto& [b, botao] : botoes_)
        botao->setEnabled(!b->classe ||
                          WindowRegistry::isRegistered(QString::fromLatin1(b->classe)));
}

// Keeps the pointer, not a copy: the actions later read and change the caller's object, which must
// stay alive while the viewer uses it. A null trip shows the panel but loads nothing, and executa
// then stops every action except the return button.
void TFrmVisualRotasNew::CarregaViagem(TViagem* viagem) {
    // In a window of 1170 by 597 the 200 by 41 panel lands at 485, 278.
    pnlCarregando->move((width() - pnlCarregando->width()) / 2,
                        (height() - pnlCarregando->height()) / 2);
    pnlCarregando->show();
    // The browser widget is a sibling covering the same area, so the panel has to be raised above
    // it to be seen.
    pnlCarregando->raise();
    viagem_ = viagem;
    if (viagem_)
        browser_->load(QUrl(viagem_->url.trimmed()));
}

void TFrmVisualRotasNew::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    ajustaBotoes();
    // Centred again here because the window may have had another size when CarregaViagem placed
    // the panel.
    pnlCarregando->move((width() - pnlCarregando->width()) / 2,
                        (height() - pnlCarregando->height()) / 2);
    // Restarts the wait for the browser if it does not exist yet; once it does, showing the window
    // again leaves the timer alone.
    if (!browser_->initialized())
        Timer1->start();
}

void TFrmVisualRotasNew::Timer1Timer() {
    // Stopped first, so no further tick arrives while the browser is being created; only a failed
    // attempt starts it again.
    Timer1->stop();
    if (browser_->initialized())
        return;
    if (!browser_->createBrowser()) {
        Timer1->start();  // tried again in a second
        return;
    }
    // the first load may have come before the browser existed
    CarregaViagem(viagem_);
    pnlCarregando->hide();
}

void TFrmVisualRotasNew::aviso(const QString& texto) {
    kdv::ui::showMessage(MsgIcon::Information, kAviso, texto);
}

// The single entry for all toolbar clicks. The actions use viagem_ without testing it and rely on
// the checks made here, so an action called from elsewhere needs the same checks first.
void TFrmVisualRotasNew::executa(const BotaoBarra& b) {
    // A missing trip and a Monitoracao of 0 or less are treated alike. The requirement in the
    // table row selects only the wording and style of the message; every kind except Nao stops the
    // action.
    if (b.monitoracao != Exige::Nao && (!viagem_ || viagem_->Monitoracao <= 0)) {
        const QString nenhum =
            QStringLiteral("Não foi selecionado nenhum registro de monitoração.");
        switch (b.monitoracao) {
            case Exige::Anotacao:
                aviso(QStringLiteral("Nenhuma monitoração foi selecionada."));
                break;
            case Exige::SemTitulo:
                kdv::ui::showMessage(MsgIcon::None, QString(), nenhum);
                break;
            default:
                aviso(nenhum);
        }
        return;
    }
    // Reached by rows that need no monitoring. Without a trip they do nothing, but the return
    // button must still close the window.
    if (!viagem_ && b.acao != &TFrmVisualRotasNew::bbtRetornarClick)
        return;
    (this->*b.acao)();
}

// --- toolbar actions

void TFrmVisualRotasNew::bbtDetalhesViagClick() {
    // A trip code below 1 is passed as -2, so 0 becomes -2 while 15 stays 15.
    PedidoDialogo pedido{kViagConsulta,
                         this,
                         botao("bbtDetalhesViag"),
                         {{"CdMonit", viagem_->Monitoracao},
                          {"CdViag", viagem_->CodigoViagem < 1 ? -2 : viagem_->CodigoViagem},
                          {"CodOperador", kdv::CodigoUsuario().toInt()}}};
    pedido.inicializa = "CarregaViagem";
    AbreDialogoViagem(pedido);
}

void TFrmVisualRotasNew::bbtNConfViagClick() {
    // FlMonitAndamento is true for FlSituacao 0 or 1 and false from 2 on. The customer passed is
    // the trip's, CdCliViag, whereas bbtAlertaClick passes the monitoring's, CodigoCli; both go as
    // text.
    AbreDialogoViagem({kNConfViag,
                       this,
                       botao("bbtNConfViag"),
                       {{"CdMonit", viagem_->Monitoracao},
                        {"NrPlaca", viagem_->NrPlacveic},
                        {"CdEndRastr", viagem_->CdEndRast},
                        {"FlMonitAndamento", viagem_->FlSituacao < 2},
                        {"CdCli", QString::number(viagem_->CdCliViag)},
                        {"CdViag", QString::number(viagem_->CodigoViagem)},
                        {"CdMot", viagem_->CdMot},
                        {"StrCdMotoristas", viagem_->StrCdMotoristas}}});
}

void TFrmVisualRotasNew::bbtAltRotaClick() {
    // The window needs both an open trip and a route, and each missing one has its own message.
    // The trip is tested first, so only one message appears when both are missing.
    if (viagem_->CodigoViagem <= 0) {
        aviso(
            QStringLiteral("Não existe Autorização de Embarque em aberto para esta monitoração."));
        return;
    }
    if (viagem_->CodigoRota <= 0) {
        aviso(QStringLiteral("Não existe Rota para esta monitoração."));
        return;
    }
    PedidoDialogo pedido{kMudaRota,
                         this,
                         botao("bbtAltRota"),
                         {{"CdCli", viagem_->CdCliViag},
                          {"CdRota", viagem_->CodigoRota},
                          {"CdViag", viagem_->CodigoViagem},
                          {"CdMonit", viagem_->Monitoracao}}};
    // Takes back the trip code the window holds on closing, whatever its result, because the route
    // query below searches by CodigoViagem.
    pedido.aoFechar = [this](QWidget* janela, int) {
        viagem_->CodigoViagem = kdv::forms::windowField(janela, "CdViag").toInt();
    };
    AbreDialogoViagem(pedido);
    // the route the trip has now, whatever the window did
    kdv::data::DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // If the query fails or finds no trip, CodigoRota keeps its earlier value.
    if (kdv::SelectSQL(q, QStringLiteral("SELECT CDROTA FROM VIAGEM WHERE CDVIAG = :CDVIAG"),
                       {{QStringLiteral("CDVIAG"), viagem_->CodigoViagem}}) &&
        !q.isEmpty()) {
        const int rota = q.field(0)->asInteger();
        if (rota != viagem_->CodigoRota)
            viagem_->CodigoRota = rota;
    }
}

void TFrmVisualRotasNew::bbtPPMClick() {
    PedidoDialogo pedido{kMonitPPM,
                         this,
                         botao("bbtPPM"),
                         {{"CdOp", kdv::CodigoUsuario().toInt()},
                          {"CdMonit", viagem_->Monitoracao},
                          {"CdViag", viagem_->CodigoViagem},
                          {"CdEmpRastrea", viagem_->CdEmpresaRastrea},
                          {"CdEndRastr", viagem_->CdEndRast},
                          {"NrPlaca", viagem_->NrPlacveic},
                          {"CdCli", viagem_->CdCliViag},
                          {"VLIntervMonitOper", viagem_->VLIntervMonitOper},
                          {"VlDuracaoPedPos", viagem_->VlDuracaoPedPos},
                          {"DtIniPedPos", viagem_->DtIniPedPos}}};
    // The three request settings are copied back without testing the dialog result, so the window
    // must hold valid values on closing however it was closed. The next opening is preset with
    // them.
    pedido.aoFechar = [this](QWidget* janela, int) {
        viagem_->VLIntervMonitOper = kdv::forms::windowField(janela, "VLIntervMonitOper").toInt();
        viagem_->VlDuracaoPedPos = kdv::forms::windowField(janela, "VlDuracaoPedPos").toInt();
        viagem_->DtIniPedPos = kdv::forms::windowField(janela, "DtIniPedPos").toDateTime();
    };
    AbreDialogoViagem(pedido);
}

void TFrmVisualRotasNew::bbtAnotacaoClick() {
    PedidoDialogo pedido{kMonitAnotacao,
                         this,
                         botao("bbtAnotacao"),
                         {{"DsAnotacao", viagem_->DsAnotacao}, {"CdMonit", viagem_->Monitoracao}}};
    // The note is copied back only when the window reports a change through FlAlterou; the dialog
    // result is not looked at.
    pedido.aoFechar = [this](QWidget* janela, int) {
        if (kdv::forms::windowField(janela, "FlAlterou").toBool())
            viagem_->DsAnotacao = kdv::forms::windowField(janela, "DsAnotacao").toString();
    };
    AbreDialogoViagem(pedido);
}

void TFrmVisualRotasNew::bbtVisPlanoContingClick() {
    // the choice between the two customers is offered only when they differ
    const bool escolha = viagem_->CdCliViag <= 0 || viagem_->CodigoCli != viagem_->CdCliViag;
    // EscolhaHabilitada is true only with a trip customer that differs from the monitoring's: 5
    // and 7 enable it, 5 and 5 do not, and neither does a CdCliViag of 0.
    AbreDialogoViagem({kMonitPlanoCont,
                       this,
                       botao("bbtVisPlanoConting"),
                       {{"CdCliMonit", viagem_->CodigoCli},
                        {"CdCliViag", viagem_->CdCliViag},
                        {"EscolhaHabilitada", viagem_->CdCliViag > 0 && escolha}}});
}

void TFrmVisualRotasNew::bbtAlertaClick() {
    AbreDialogoViagem({kAlerta,
                       this,
                       botao("bbtAlerta"),
                       {{"CdMonit", viagem_->Monitoracao},
                        {"NrPlaca", viagem_->NrPlacveic},
                        {"CdEndRastr", viagem_->CdEndRast},
                        {"FlMonitAndamento", viagem_->FlSituacao < 2},
                        {"CdCli", QString::number(viagem_->CodigoCli)},
                        {"CdViag", QString::number(viagem_->CodigoViagem)},
                        {"CdMot", viagem_->CdMot},
                        {"StrCdMotoristas", viagem_->StrCdMotoristas}}});
}

void TFrmVisualRotasNew::bbtCmdVeicClick() {
    QString nivel, conta;
    // Also fills nivel and conta, which go into the parameters below, so the lookup has to come
    // first. When it fails no command window is opened.
    if (!kdv::lib::RetornaNivelSegVeiculo(QString::number(viagem_->CdEmpresaRastrea),
                                          viagem_->CdEndRast, nivel, conta)) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Atenção"),
                             QStringLiteral("Veículo sem cadastro, para envio de comando é "
                                            "obrigatório o cadastro mínimo do veículo."));
        return;
    }
    // Each entry is a name, an equals sign and a value in one text, so numbers are converted and
    // the names must stay exactly as the receiver expects them.
    const QStringList parametros = {
        QStringLiteral("strRastreador=") + viagem_->CdEndRast,
        QStringLiteral("numCdMonit=") + QString::number(viagem_->Monitoracao),
        QStringLiteral("numEmpRastr=") + QString::number(viagem_->CdEmpresaRastrea),
        QStringLiteral("strNrPlacaVeic=") + viagem_->NrPlacveic,
        QStringLiteral("numCdViag=") + QString::number(viagem_->CodigoViagem),
        QStringLiteral("numCdOp=") + kdv::CodigoUsuario().toString(),
        QStringLiteral("strNivelOBC=") + nivel,
        QStringLiteral("nrContaEmpRastr=") + conta,
        QStringLiteral("numCdCli=") + QString::number(viagem_->CdCliViag),
    };
    kdv::tech::AbreTelaTecnologia(nullptr, parametros, viagem_->CdEmpresaRastrea, 1,
                                  viagem_->DsLembrete);
}

void TFrmVisualRotasNew::bbtSupClick() {
    PedidoDialogo pedido{
        kMonitAnotSuper, this, botao("bbtSup"), {{"CdMonit", viagem_->Monitoracao}}};
    // The trip is sent to the supervisor only after the dialog was accepted; the reason and the
    // supervisor flag are read from the window's fields inside this callback, while janela can
    // still be used.
    pedido.aoFechar = [this](QWidget* janela, int resposta) {
        if (resposta != QDialog::Accepted)
            return;
        const bool enviou = kdv::tech::EnviaMonitSupervisor(
            viagem_->Monitoracao, viagem_->CodigoViagem,
            kdv::forms::windowField(janela, "FlMotivoSuper").toInt(), 0, 99, viagem_->CdEndRast,
            kdv::CodigoUsuario().toString(), viagem_->NrPlacveic,
            kdv::forms::windowField(janela, "DsMotivo").toString(),
            kdv::forms::windowField(janela, "FlSupervisor").toInt(), -1);
        if (!enviou)
            aviso(
                QStringLiteral("Ocorreu um erro ao sinalizar a monitoração para o Supervisor. "
                               "Algumas operações podem não ter sido executadas."));
    };
    AbreDialogoViagem(pedido);
}

void TFrmVisualRotasNew::bbtRefPosClick() {
    // A coordinate of exactly 0 counts as blank, which is also the value a new TViagem starts
    // with; one zero of the two is enough to stop here.
    if (viagem_->VlUltPosLat == 0 || viagem_->VlUltPosLong == 0) {
        aviso(QStringLiteral("As coordenadas estão em branco."));
        return;
    }
    // above the viewer and shown without waiting; it lives until the viewer is freed
    QWidget* janela =
        WindowRegistry::create(kMonitLand, this, {.form = kdv::forms::WindowForm::StayOnTop});
    if (!janela)
        return;
    // All fields are set before CarregaPosicoes is called, so that it finds the trip and the
    // reference point in place.
    const std::pair<const char*, QVariant> campos[] = {{"CdMonit", viagem_->Monitoracao},
                                                       {"VlLatRef", viagem_->VlUltPosLat},
                                                       {"VlLongRef", viagem_->VlUltPosLong},
                                                       {"NrPlaca", viagem_->NrPlacveic},
                                                       {"CdEndRastr", viagem_->CdEndRast},
                                                       {"FlAbertaDaRota", true},
                                                       {"CdViag", viagem_->CodigoViagem},
                                                       {"CdCli", viagem_->CodigoCli},
                                                       {"CodModulo", 301}};
    for (const auto& [campo, valor] : campos)
        kdv::forms::setWindowField(janela, campo, valor);
    kdv::forms::callWindowMethod(janela, "CarregaPosicoes");
    // Remembered so that the destructor can free the window, which stays open after this method
    // returns.
    posicoes_ = janela;
}

void TFrmVisualRotasNew::bbtBaixaDocClick() {
    AbreDialogoViagem({kBaixaDocumento,
                       this,
                       botao("bbtBaixaDoc"),
                       {{"CdViag", viagem_->CodigoViagem},
                        {"CdMonit", viagem_->Monitoracao},
                        {"CdCli", viagem_->CodigoCli},
                        {"VlUltPosLat", viagem_->VlUltPosLat},
                        {"VlUltPosLong", viagem_->VlUltPosLong}}});
}

// Opens a registration window in fixed steps: create, size and centre, preenche, Inicializa,
// depoisDeIniciar, then run it modally. preenche sets what Inicializa needs, while depoisDeIniciar
// changes what Inicializa has set up. The window is deleted when the method ends.
void TFrmVisualRotasNew::abreCadastro(const QString& classe, int largura, int altura,
                                      const std::function<void(QWidget*)>& preenche,
                                      const std::function<void(QWidget*)>& depoisDeIniciar) {
    // Painting of the owner form is held back while the new window is prepared and the owner
    // possibly maximised, which avoids visible intermediate states.
    QWidget* dono = formOwner();
    if (dono)
        dono->setUpdatesEnabled(false);
    // Turns the owner's painting on again on an early return or an exception; without it the owner
    // would stay frozen.
    auto libera = qScopeGuard([dono] {
        if (dono)
            dono->setUpdatesEnabled(true);
    });
    // Held in a QPointer, which turns null if the window is destroyed during its own
    // initialisation; hence the tests before the later steps.
    QPointer<kdv::forms::Form> janela = WindowRegistry::create(
        classe, this, {.modal = true, .form = kdv::forms::WindowForm::Modal});
    if (!janela)
        return;
    const auto apaga = qScopeGuard([janela] { delete janela.data(); });
    janela->resize(largura, altura);
    // Half the requested size is taken from the centre of the usable screen area: for 825 by 510
    // that is 412 and 255, after integer division.
    if (const QScreen* tela = janela->screen())
        janela->move(tela->availableGeometry().center() - QPoint(largura / 2, altura / 2));
    preenche(janela);
    kdv::forms::callInicializa(janela);
    if (janela && depoisDeIniciar)
        depoisDeIniciar(janela);
    if (auto* f = qobject_cast<kdv::forms::Form*>(dono); f && !f->isMaximized())
        f->maximize();
    // Painting has to be back before the modal run, which lasts until the user closes the window.
    // The guard is dismissed because the next lines do its work now.
    libera.dismiss();
    if (dono)
        dono->setUpdatesEnabled(true);
    if (janela)
        kdv::ui::ModalRunner::current().run(*janela);
}

// Shared by the vehicle and the two trailer buttons, which differ only in the plate and in the
// message for a blank one.
void TFrmVisualRotasNew::consultaVeiculo(const QString& placa, const QString& semPlaca) {
    if (placa.trimmed().isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Aviso"), semPlaca);
        return;
    }
    // Capturing placa by reference works because abreCadastro calls this function before it
    // returns and does not keep it.
    abreCadastro(kConVeic, 825, 510, [&placa](QWidget* janela) {
        // The images are looked up by object name, and a window without them is simply left as it
        // is.
        if (auto* imagem = janela->findChild<QWidget*>(QStringLiteral("Image1")))
            imagem->show();
        if (auto* imagem = janela->findChild<QWidget*>(QStringLiteral("Image2")))
            imagem->hide();
        kdv::forms::setWindowField(janela, "FlModo", QStringLiteral("C"));
        // The code is set to -1 and the plate is passed in its own field, since the trip holds
        // only the plate.
        kdv::forms::setWindowField(janela, "CdVeicConsulta", -1);
        kdv::forms::setWindowField(janela, "NrPlacaConsulta", placa);
    });
}

void TFrmVisualRotasNew::bbtConsVeiculoClick() {
    consultaVeiculo(viagem_->NrPlacveic, QStringLiteral("Placa do veículo não localizada."));
}

void TFrmVisualRotasNew::bbtConsCarretaClick() {
    consultaVeiculo(viagem_->CalcPlacCarreta, QStringLiteral("Não existe a placa da carreta."));
}

void TFrmVisualRotasNew::bbtConsCarreta2Click() {
    consultaVeiculo(viagem_->CalcPlacCarreta2, QStringLiteral("Não existe a placa da 2a carreta."));
}

void TFrmVisualRotasNew::bbtConsMotoristaClick() {
    // Only informs: the window still opens, with driver code 0, as the message announces.
    if (viagem_->StrCdMotoristas.trimmed().isEmpty())
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                             QStringLiteral("Não existe motorista para esta monitoração. A tela de "
                                            "Cadastro será exibida sem informações."));
    // With several drivers only the first is shown: "12,15" opens driver 12.
    const int codigo = primeiroMotorista(viagem_->StrCdMotoristas);
    abreCadastro(
        kCadPFis, 910, 625,
        [codigo](QWidget* janela) {
            kdv::forms::setWindowField(janela, "FlModo", QStringLiteral("C"));
            kdv::forms::setWindowField(janela, "CdPFJConsulta", codigo);
        },
        [](QWidget* janela) {
            // Done after Inicializa, so that its set-up cannot enable the control again.
            if (auto* pesquisa = janela->findChild<QWidget*>(QStringLiteral("tbPesq")))
                pesquisa->setEnabled(false);
            kdv::forms::callWindowMethod(janela, "dfCPFExit");
        });
}

void TFrmVisualRotasNew::bbtRetornarClick() {
    closeForm();
}
