#pragma once
// Main window of the module: the MDI frame with the tool bar, menus and status bar, the access
// log of the operator's entry and exit, and the conversation other programs of the suite use to
// close the module or show a person or a vehicle.

#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace kdv::app {
class DdeServer;
}

class TfrmModPrincPas : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmModPrincPas(QWidget* parent = nullptr);
    ~TfrmModPrincPas() override;

    // Module code written into every window this frame brings up.
    static constexpr int CodModulo = 20;

    // Window classes the frame brings up; an action is offered once its class is registered.
    static inline const QString kClasseConsAutEmb = QStringLiteral("TfrmConsAutEmb");
    static inline const QString kClasseCadPFis = QStringLiteral("TfrmCadPFis");
    static inline const QString kClasseCadVeic = QStringLiteral("TfrmCadVeic");

    QMdiArea* mdiArea() const { return mdiArea_; }
    QLabel* panel(int index) const { return panels_[index]; }

    bool Ativado = false;

    QToolBar* tbPrincipal;
    QAction* actConsAutEmb;
    QAction* actCadPF;
    QAction* actCadVeic;
    QMenu* mnCadastro;
    QAction* mnPerfilProfissional;
    QAction* mnVeiculo;
    QMenu* mnUtilitarios;
    QAction* mnCalculadora;
    QAction* mnAtualizaDireitos;
    QMenu* mnJanela;
    QAction* mnLadoLadoVertical;
    QAction* mnLadoLadoHorizontal;
    QAction* mnCascata;
    QMenu* mnAjuda;
    QAction* mnAjudaTela;
    QAction* mnSobre;
    QAction* mnSairModulo;

    void actConsAutEmbExecute();
    void actCadPFExecute();
    void actCadVeicExecute();
    void mnPerfilProfissionalClick();
    void mnVeiculoClick();
    void mnCalculadoraClick();
    void mnAtualizaDireitosClick();
    void mnAjudaTelaClick();
    void mnSobreClick();

    // The conversation's macro; answers "OK", "IGNORADA" for a macro that asks for nothing, or
    // "ERRO: ..." for a macro that is refused.
    QString ddeKorvidExecuteMacro(const QString& macro);
    void AbreCadPFisDDE(int codigo);
    void AbreCadVeicDDE(int codigo);
    void AbreCadVeicPropDDE(int codigo);
    // False when another running program already serves the conversation.
    bool ddeKorvidAtivo() const;

    // Every activation: window list, version panel, and on the first one the operator check.
    void FormActivate();
    // Actions and menu items follow the window classes registered so far.
    void AtualizaAcoes();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void montaMenus();
    void montaBarraFerramentas();
    void montaStatus();
    void montaListaJanelas();
    QWidget* criaJanela(const QString& classe);
    // Access-log row of the operator's entry (0) or exit (1).
    void GravaAcesso(int tipo);

    QMdiArea* mdiArea_;
    QLabel* panels_[2];
    kdv::app::DdeServer* ddeKorvid_;
    bool entradaGravada_ = false;
    bool saidaGravada_ = false;
};

// The instance while it lives (the classic global "frmModPrincPas").
extern TfrmModPrincPas* frmModPrincPas;
