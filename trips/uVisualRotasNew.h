#pragma once
// The web route viewer: a trip's route on the route page of the operation's web server, in an
// embedded browser created on demand (retried each second until it exists), with the toolbar
// of monitoring actions on that trip. The trip context is the opener's; the viewer writes back
// what its windows changed (route, trip, position rate, note).

#include <QList>
#include <QPointer>
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QToolButton;
class TViagem;

namespace kdv::base {
class ClockTimer;
}

namespace kdv::browser {
class DocumentBrowser;
}

class TFrmVisualRotasNew : public kdv::forms::Form {
    Q_OBJECT
public:
    explicit TFrmVisualRotasNew(QWidget* owner = nullptr);
    ~TFrmVisualRotasNew() override;

    // Shows "Carregando...", keeps the context (not owned) and loads its address.
    void CarregaViagem(TViagem* viagem);
    TViagem* viagem() const { return viagem_; }

    // Which monitoring a toolbar button needs before it acts.
    enum class ExigeMonitoracao {
        Nao,
        Sim,        // "Não foi selecionado nenhum registro de monitoração." ("AVISO")
        Anotacao,   // "Nenhuma monitoração foi selecionada." ("AVISO")
        SemTitulo,  // the first text in a plain box
    };
    // A toolbar button: control name, caption, hint, the window class it opens by name (a button
    // stays disabled while its class is not registered), the monitoring it needs, its action and
    // whether a separator follows it.
    struct BotaoBarra {
        const char* nome;
        const char* texto;
        const char* dica;
        const char* classe;
        ExigeMonitoracao monitoracao;
        void (TFrmVisualRotasNew::*acao)();
        bool separador;
    };
    static const QList<BotaoBarra>& BotoesBarra();

    QToolButton* botao(const char* nome) const;
    QLabel* pnlCarregando;
    kdv::base::ClockTimer* Timer1;
    kdv::browser::DocumentBrowser* ChromiumWindow1() const { return browser_.get(); }
    // The positions window, when one was opened (it lives as long as the viewer).
    QWidget* janelaPosicoes() const { return posicoes_; }

    // The class names the toolbar opens.
    static inline const QString kViagConsulta = QStringLiteral("TfrmViagConsulta");
    static inline const QString kNConfViag = QStringLiteral("TfrmNConfViag");
    static inline const QString kMudaRota = QStringLiteral("TfrmMudaRota");
    static inline const QString kMonitPPM = QStringLiteral("TfrmMonitPPM");
    static inline const QString kMonitAnotacao = QStringLiteral("TfrmMonitAnotacao");
    static inline const QString kMonitPlanoCont = QStringLiteral("TfrmMonitPlanoCont");
    static inline const QString kAlerta = QStringLiteral("TfrmAlerta");
    static inline const QString kMonitAnotSuper = QStringLiteral("TfrmMonitAnotSuper");
    static inline const QString kMonitLand = QStringLiteral("TfrmMonitLand");
    static inline const QString kBaixaDocumento = QStringLiteral("TfrmBaixaDocumento");
    static inline const QString kConVeic = QStringLiteral("TFrmConVeic");
    static inline const QString kCadPFis = QStringLiteral("TfrmCadPFis");

    void Timer1Timer();
    // The toolbar's buttons follow the registered window classes.
    void ajustaBotoes();

    void bbtDetalhesViagClick();
    void bbtNConfViagClick();
    void bbtAltRotaClick();
    void bbtPPMClick();
    void bbtAnotacaoClick();
    void bbtVisPlanoContingClick();
    void bbtAlertaClick();
    void bbtCmdVeicClick();
    void bbtSupClick();
    void bbtRefPosClick();
    void bbtBaixaDocClick();
    void bbtConsVeiculoClick();
    void bbtConsCarretaClick();
    void bbtConsCarreta2Click();
    void bbtConsMotoristaClick();
    void bbtRetornarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void executa(const BotaoBarra& b);
    // The vehicle consultation on a plate; its message when the plate is blank.
    void consultaVeiculo(const QString& placa, const QString& semPlaca);
    // A register of another subsystem made as a dialog of this window: fixed size, centred,
    // initialised, run modally, freed; the opener's window maximised meanwhile.
    void abreCadastro(const QString& classe, int largura, int altura,
                      const std::function<void(QWidget*)>& preenche,
                      const std::function<void(QWidget*)>& depoisDeIniciar = {});
    void aviso(const QString& texto);

    TViagem* viagem_ = nullptr;
    std::unique_ptr<kdv::browser::DocumentBrowser> browser_;
    QList<QPair<const BotaoBarra*, QToolButton*>> botoes_;
    QPointer<QWidget> posicoes_;
};
