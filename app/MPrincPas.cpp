#include "app/MPrincPas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <utility>

#include "app/IconesBarra.h"
#include "app/USobre.h"
#include "app/dde/DdeMacro.h"
#include "app/dde/DdeServer.h"
#include "core/data/EncerraAplicacao.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

static void initAppResources() {
    Q_INIT_RESOURCE(app);
}

TfrmModPrincPas* frmModPrincPas = nullptr;

using kdv::forms::MdiHost;
using kdv::forms::WindowRegistry;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kCaption = QStringLiteral("KDV - Sistema de Gerenciamento de Risco");
const QString kTopicoDde = QStringLiteral("ddeKorvid");
const QString kMsgSair = QStringLiteral("Deseja SAIR do Programa?");
const QString kCaptionConfirmacao = QStringLiteral("Confirmação");
const QString kMsgChamadaInvalida = QStringLiteral(
    "Impossível executar arquivo !!!  Aplicativo deve ser chamado pelo arquivo ZELB.EXE");
const QString kMsgAjuda = QStringLiteral("Tela de Ajuda ainda não foi implementada.");
const QString kCaptionInformacao = QStringLiteral("Informação");
const QString kCaptionErro = QStringLiteral("Erro");
const QString kMsgCalculadora = QStringLiteral("Não foi possível iniciar a calculadora (%1).");
// The calculator program: the settings file's "CALCULADORA", else the desktop's own.
const QString kChaveCalculadora = QStringLiteral("CALCULADORA");
const QString kCalculadoraPadrao = QStringLiteral("gnome-calculator");

const QString kJanelaConsAutEmb = QStringLiteral("frmConsAutEmb");
const QString kJanelaCadPFis = QStringLiteral("frmCadPFis");
const QString kJanelaCadVeic = QStringLiteral("frmCadVeic");

constexpr int kPanelWidths[2] = {670, 50};
// Tool-bar buttons of 40 x 37 with their pictures at 32 x 32.
constexpr QSize kBotaoBarra(40, 37);
constexpr QSize kFiguraBarra(32, 32);

// The frame's client area: white, with the module's picture centred.
class FundoMdiArea : public QMdiArea {
public:
    explicit FundoMdiArea(QWidget* parent)
        : QMdiArea(parent), fundo_(QStringLiteral(":/app/fundo.png")) {
        setBackground(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        const QSize area = viewport()->size();
        const QPixmap picture =
            fundo_.width() > area.width() || fundo_.height() > area.height()
                ? fundo_.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : fundo_;
        painter.drawPixmap((area.width() - picture.width()) / 2,
                           (area.height() - picture.height()) / 2, picture);
    }

private:
    QPixmap fundo_;
};

// Alt and a letter goes first to the buttons of the child window being worked, as on the classic
// desktop; the frame's menus get the key only when no button there can take it ("&Salvar" of a
// register before "&Sair do Módulo"). Qt would hand a key two shortcuts share to each in turn.
class LetraDosBotoes : public QObject {
public:
    explicit LetraDosBotoes(QWidget* frame) : QObject(frame), frame_(frame) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* event) override {
        // The window system's window hands the key on to its focused control: that one is read.
        if (!alvo->isWidgetType())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            pendente_ = botaoDaLetra(alvo, *static_cast<QKeyEvent*>(event));
            if (!pendente_)
                return false;
            // Taken from the shortcuts, the key comes back as a key press to the focused control.
            event->accept();
            return true;
        }
        // Only the press of the key offered: a press that reaches another window after a window
        // above closed on it (with the focus back in the child) is not the child's.
        if (event->type() != QEvent::KeyPress || !pendente_)
            return false;
        QPointer<QAbstractButton> botao = std::exchange(pendente_, nullptr);
        if (botaoDaLetra(alvo, *static_cast<QKeyEvent*>(event)) != botao)
            return false;
        botao->click();
        return true;
    }

private:
    // The key goes to `alvo`, the control with the focus: a child window's button only when that
    // control lies in the child window.
    QAbstractButton* botaoDaLetra(QObject* alvo, const QKeyEvent& key) const {
        // A window above the frame (a modal one owned by the child, whose own focus may still
        // be the child's) takes its keys itself.
        if (key.modifiers() != Qt::AltModifier || key.isAutoRepeat() ||
            QApplication::activeModalWidget() || QApplication::activeWindow() != frame_)
            return nullptr;
        QMdiSubWindow* janela = nullptr;
        for (QWidget* w = qobject_cast<QWidget*>(alvo); w && !janela; w = w->parentWidget())
            janela = qobject_cast<QMdiSubWindow*>(w);
        if (!janela || janela->window() != frame_)
            return nullptr;
        const QKeySequence lida(key.keyCombination());
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == lida)
                return b;
        return nullptr;
    }

    QWidget* frame_;
    QPointer<QAbstractButton> pendente_;
};

}  // namespace

TfrmModPrincPas::TfrmModPrincPas(QWidget* parent) : QMainWindow(parent) {
    initAppResources();
    frmModPrincPas = this;
    setObjectName(QStringLiteral("frmModPrincPas"));
    // The program's own mark on every window and on the frame's children, not the toolkit's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/logo.png")));
    setWindowTitle(kCaption);
    // Maximised; without a window manager to honour the state, the screen's size.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    mdiArea_ = new FundoMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mdiArea_);
    MdiHost::attach(mdiArea_);

    montaBarraFerramentas();
    montaMenus();
    montaStatus();
    new LetraDosBotoes(this);
    AtualizaAcoes();

    auto& identity = kdv::AppIdentity::instance();
    ddeKorvid_ = new kdv::app::DdeServer(
        identity.applicationName(), kTopicoDde,
        [this](const QString& macro) { return ddeKorvidExecuteMacro(macro); }, this);
    if (!ddeKorvid_->listen())
        qWarning("ddeKorvid: %s", qPrintable(ddeKorvid_->errorString()));

    mnAtualizaDireitosClick();
}

TfrmModPrincPas::~TfrmModPrincPas() {
    if (frmModPrincPas == this)
        frmModPrincPas = nullptr;
}

void TfrmModPrincPas::montaBarraFerramentas() {
    tbPrincipal = addToolBar(QStringLiteral("Principal"));
    tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
    tbPrincipal->setMovable(false);
    tbPrincipal->setIconSize(kFiguraBarra);
    tbPrincipal->setStyleSheet(QStringLiteral("QToolBar { background: silver; }"));
    struct Acao {
        QAction** action;
        const char* name;
        QKeySequence key;
        QString hint;
        const char* figura;
        void (TfrmModPrincPas::*slot)();
    };
    const Acao acoes[] = {
        {&actConsAutEmb, "actConsAutEmb", Qt::Key_F1,
         QStringLiteral("Consulta Autorização de Embarque"), ":/app/consulta-embarque.svg",
         &TfrmModPrincPas::actConsAutEmbExecute},
        {&actCadPF, "actCadPF", Qt::Key_F2, QStringLiteral("Cadastro de Perfil Profissional"),
         ":/app/perfil-profissional.svg", &TfrmModPrincPas::actCadPFExecute},
        {&actCadVeic, "actCadVeic", Qt::Key_F3, QStringLiteral("Cadastro de Veículo"),
         ":/app/veiculo.svg", &TfrmModPrincPas::actCadVeicExecute},
    };
    for (const Acao& a : acoes) {
        auto* action = new QAction(
            kdv::app::IconeBarra(QString::fromLatin1(a.figura), kFiguraBarra), a.hint, this);
        action->setObjectName(QString::fromLatin1(a.name));
        action->setShortcut(a.key);
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setToolTip(a.hint);
        action->setStatusTip(a.hint);
        connect(action, &QAction::triggered, this, a.slot);
        tbPrincipal->addAction(action);
        if (auto* button = tbPrincipal->widgetForAction(action))
            button->setFixedSize(kBotaoBarra);
        *a.action = action;
    }
}

void TfrmModPrincPas::montaMenus() {
    QMenuBar* bar = menuBar();
    const auto item = [this](QMenu* menu, const char* name, const QString& text,
                             const QKeySequence& key, void (TfrmModPrincPas::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    mnCadastro = bar->addMenu(QStringLiteral("C&adastro"));
    mnCadastro->setObjectName(QStringLiteral("mnCadastro"));
    mnPerfilProfissional =
        item(mnCadastro, "mnPerfilProfissional", QStringLiteral("Perfil Profissional"), {},
             &TfrmModPrincPas::mnPerfilProfissionalClick);
    mnVeiculo = item(mnCadastro, "mnVeiculo", QStringLiteral("Veículo"), {},
                     &TfrmModPrincPas::mnVeiculoClick);
    mnCadastro->addSeparator();

    mnUtilitarios = bar->addMenu(QStringLiteral("&Utilitários"));
    mnUtilitarios->setObjectName(QStringLiteral("mnUtilitarios"));
    mnCalculadora = item(mnUtilitarios, "mnCalculadora", QStringLiteral("Calculadora"), {},
                         &TfrmModPrincPas::mnCalculadoraClick);
    mnAtualizaDireitos =
        item(mnUtilitarios, "mnAtualizaDireitos", QStringLiteral("Atualiza direitos de acesso"),
             QKeySequence(Qt::CTRL | Qt::Key_Y), &TfrmModPrincPas::mnAtualizaDireitosClick);

    mnJanela = bar->addMenu(QStringLiteral("&Janela"));
    mnJanela->setObjectName(QStringLiteral("mnJanela"));
    auto* host = MdiHost::current();
    mnLadoLadoVertical = mnJanela->addAction(QStringLiteral("Lado a lado Vertical"), this,
                                             [host] { host->tile(Qt::Horizontal); });
    mnLadoLadoHorizontal = mnJanela->addAction(QStringLiteral("Lado a lado Horizontal"), this,
                                               [host] { host->tile(Qt::Vertical); });
    mnCascata =
        mnJanela->addAction(QStringLiteral("Em Cascata"), this, [host] { host->cascade(); });
    mnLadoLadoVertical->setObjectName(QStringLiteral("mnLadoLadoVertical"));
    mnLadoLadoHorizontal->setObjectName(QStringLiteral("mnLadoLadoHorizontal"));
    mnCascata->setObjectName(QStringLiteral("mnCascata"));
    connect(mnJanela, &QMenu::aboutToShow, this, &TfrmModPrincPas::montaListaJanelas);

    mnAjuda = bar->addMenu(QStringLiteral("&?"));
    mnAjuda->setObjectName(QStringLiteral("mnAjuda"));
    mnAjudaTela = item(mnAjuda, "mnAjudaTela", QStringLiteral("A&juda"),
                       QKeySequence(Qt::CTRL | Qt::Key_J), &TfrmModPrincPas::mnAjudaTelaClick);
    mnAjuda->addSeparator();
    mnSobre = item(mnAjuda, "mnSobre", QStringLiteral("Sobre K&DV..."),
                   QKeySequence(Qt::CTRL | Qt::Key_I), &TfrmModPrincPas::mnSobreClick);

    mnSairModulo = bar->addAction(QStringLiteral("&Sair do Módulo"));
    mnSairModulo->setObjectName(QStringLiteral("mnSairModulo"));
    connect(mnSairModulo, &QAction::triggered, this, &QWidget::close);
}

void TfrmModPrincPas::montaStatus() {
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(statusBar());
        panels_[i]->setObjectName(QStringLiteral("pnStatus%1").arg(i + 1));
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        statusBar()->addWidget(panels_[i]);
    }
    panels_[1]->setText(QStringLiteral("Versão:"));
}

// The frame's window list below the arrangements, the active window checked.
void TfrmModPrincPas::montaListaJanelas() {
    const auto actions = mnJanela->actions();
    for (QAction* action : actions)
        if (action->property("janela").isValid() ||
            (action->isSeparator() && action != actions.first()))
            delete action;
    // Only live windows: a sub-window whose window went with its owner is on its way out.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (sub->widget() && !sub->isHidden())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    mnJanela->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        QPointer<QMdiSubWindow> alvo(sub);
        QAction* action =
            mnJanela->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->widget()->windowTitle()),
                                this, [this, alvo] {
                                    if (alvo && alvo->widget())
                                        mdiArea_->setActiveSubWindow(alvo);
                                });
        action->setProperty("janela", true);
        action->setCheckable(true);
        action->setChecked(sub == mdiArea_->activeSubWindow());
    }
}

namespace {

// A menu item that brought up a window still open stays disabled while that window lives.
bool emUso(const QAction* item) {
    for (const QWidget* janela : MdiHost::current()->windows())
        if (janela->property("MenuChamador").value<QAction*>() == item)
            return true;
    return false;
}

}  // namespace

void TfrmModPrincPas::AtualizaAcoes() {
    const bool consulta = WindowRegistry::isRegistered(kClasseConsAutEmb);
    const bool pessoa = WindowRegistry::isRegistered(kClasseCadPFis);
    const bool veiculo = WindowRegistry::isRegistered(kClasseCadVeic);
    actConsAutEmb->setEnabled(consulta);
    actCadPF->setEnabled(pessoa);
    actCadVeic->setEnabled(veiculo);
    mnPerfilProfissional->setEnabled(pessoa && !emUso(mnPerfilProfissional));
    mnVeiculo->setEnabled(veiculo && !emUso(mnVeiculo));
}

QWidget* TfrmModPrincPas::criaJanela(const QString& classe) {
    return WindowRegistry::create(classe, this);
}

void TfrmModPrincPas::actConsAutEmbExecute() {
    QWidget* janela = MdiHost::current()->findByName(kJanelaConsAutEmb);
    if (!janela && !(janela = criaJanela(kClasseConsAutEmb)))
        return;
    MdiHost::current()->bringToFront(janela);
    kdv::forms::setWindowField(janela, "CodModulo", CodModulo);
}

void TfrmModPrincPas::actCadPFExecute() {
    QWidget* janela = MdiHost::current()->findByName(kJanelaCadPFis);
    if (!janela && !(janela = criaJanela(kClasseCadPFis)))
        return;
    kdv::forms::setWindowField(janela, "CodModulo", CodModulo);
    kdv::forms::callInicializa(janela);
    MdiHost::current()->bringToFront(janela);
}

void TfrmModPrincPas::actCadVeicExecute() {
    QWidget* janela = MdiHost::current()->findByName(kJanelaCadVeic);
    if (!janela && !(janela = criaJanela(kClasseCadVeic)))
        return;
    kdv::forms::callInicializa(janela);
    MdiHost::current()->bringToFront(janela);
    kdv::forms::setWindowField(janela, "CodModulo", CodModulo);
}

void TfrmModPrincPas::mnPerfilProfissionalClick() {
    QWidget* janela = criaJanela(kClasseCadPFis);
    if (!janela)
        return;
    kdv::forms::setWindowField(janela, "MenuChamador", QVariant::fromValue(mnPerfilProfissional));
    kdv::forms::setWindowField(janela, "CodModulo", CodModulo);
    kdv::forms::setWindowField(janela, "MenuJanela", QVariant::fromValue(mnJanela));
    kdv::forms::callInicializa(janela);
}

void TfrmModPrincPas::mnVeiculoClick() {
    QWidget* janela = criaJanela(kClasseCadVeic);
    if (!janela)
        return;
    kdv::forms::setWindowField(janela, "MenuJanela", QVariant::fromValue(mnJanela));
    kdv::forms::setWindowField(janela, "CodModulo", CodModulo);
    kdv::forms::callInicializa(janela);
}

void TfrmModPrincPas::mnCalculadoraClick() {
    QString comando = kdv::Parametros().value(kChaveCalculadora);
    if (comando.trimmed().isEmpty())
        comando = kCalculadoraPadrao;
    QStringList partes = QProcess::splitCommand(comando);
    const QString programa = partes.isEmpty() ? QString() : partes.takeFirst();
    if (programa.isEmpty() || !QProcess::startDetached(programa, partes))
        kdv::ui::showMessage(MsgIcon::Error, kCaptionErro, kMsgCalculadora.arg(comando));
}

void TfrmModPrincPas::mnAjudaTelaClick() {
    kdv::ui::showMessage(MsgIcon::Information, kCaptionInformacao, kMsgAjuda);
}

void TfrmModPrincPas::mnSobreClick() {
    TfrmSobre* sobre = kdv::forms::Forms::create<TfrmSobre>(this);
    if (!sobre)
        return;
    kdv::ui::ModalRunner::current().run(*sobre);
    delete sobre;
}

namespace {

// While a modal window is up (a box, a register's search) the frame takes no input and a window
// opened in it would sit behind the modal one, or go with it; the window is opened once the
// modal one is gone, in the frame, as the classic frame showed it behind the box.
void abreSemModal(QObject* frame, std::function<void()> abre) {
    if (!QApplication::activeModalWidget()) {
        abre();
        return;
    }
    QTimer::singleShot(100, frame, [frame, abre = std::move(abre)]() mutable {
        abreSemModal(frame, std::move(abre));
    });
}

}  // namespace

QString TfrmModPrincPas::ddeKorvidExecuteMacro(const QString& macro) {
    using kdv::app::DdeAction;
    const kdv::app::DdeMacro lida = kdv::app::parseDdeMacro(macro);
    void (TfrmModPrincPas::*abre)(int) = nullptr;
    QString classe;
    switch (lida.action) {
        case DdeAction::None:
            return kdv::app::DdeServer::kAnswerIgnored;
        case DdeAction::Close:
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return kdv::app::DdeServer::kAnswerDone;
        case DdeAction::Person:
            abre = &TfrmModPrincPas::AbreCadPFisDDE;
            classe = kClasseCadPFis;
            break;
        case DdeAction::Vehicle:
            abre = &TfrmModPrincPas::AbreCadVeicDDE;
            classe = kClasseCadVeic;
            break;
        case DdeAction::VehicleOwner:
            abre = &TfrmModPrincPas::AbreCadVeicPropDDE;
            classe = kClasseCadVeic;
            break;
    }
    if (!lida.numberOk)
        return QStringLiteral("ERRO: \"%1\" não é um número inteiro.").arg(lida.numberText);
    if (!WindowRegistry::isRegistered(classe))
        return QStringLiteral("ERRO: a janela %1 não está disponível.").arg(classe);
    // Opened after the answer, so the sender is not held while the window comes up.
    const int codigo = lida.number;
    QMetaObject::invokeMethod(
        this,
        [this, abre, codigo] {
            abreSemModal(this, [this, abre, codigo] { (this->*abre)(codigo); });
        },
        Qt::QueuedConnection);
    return kdv::app::DdeServer::kAnswerDone;
}

namespace {

void abreConsulta(QWidget* janela, const char* campoCodigo, int codigo, const QString& pagina) {
    MdiHost::current()->bringToFront(janela);
    kdv::forms::setWindowField(janela, campoCodigo, codigo);
    kdv::forms::setWindowField(janela, "FlModo", QStringLiteral("C"));
    kdv::forms::setWindowField(janela, "CodModulo", TfrmModPrincPas::CodModulo);
    kdv::forms::callInicializa(janela);
    kdv::forms::showWindowPage(janela, QStringLiteral("pg"), pagina);
}

}  // namespace

void TfrmModPrincPas::AbreCadPFisDDE(int codigo) {
    QWidget* janela = MdiHost::current()->findByClass("TfrmCadPFis");
    if (!janela && !(janela = criaJanela(kClasseCadPFis)))
        return;
    abreConsulta(janela, "CdPFJConsulta", codigo, QStringLiteral("tbDocs"));
}

void TfrmModPrincPas::AbreCadVeicDDE(int codigo) {
    QWidget* janela = MdiHost::current()->findByName(kJanelaCadVeic);
    if (!janela && !(janela = criaJanela(kClasseCadVeic)))
        return;
    abreConsulta(janela, "CdVeicConsulta", codigo, QStringLiteral("tbVeiculo"));
}

void TfrmModPrincPas::AbreCadVeicPropDDE(int codigo) {
    QWidget* janela = MdiHost::current()->findByClass("TfrmCadVeic");
    if (!janela && !(janela = criaJanela(kClasseCadVeic)))
        return;
    abreConsulta(janela, "CdVeicConsulta", codigo, QStringLiteral("tbProprietario"));
}

bool TfrmModPrincPas::ddeKorvidAtivo() const {
    return ddeKorvid_->errorString().isEmpty();
}

void TfrmModPrincPas::FormActivate() {
    QCoreApplication::processEvents();
    AtualizaAcoes();
    panels_[1]->setText(
        QStringLiteral("Versão: ") + kdv::Parametros().value(QStringLiteral("nrVersao")) +
        QStringLiteral(" (") +
        QDir::toNativeSeparators(kdv::AppIdentity::instance().programDir() + QLatin1Char('/')) +
        QLatin1Char(')'));
    if (Ativado)
        return;
    if (kdv::NomeUsuario().isEmpty() || kdv::CodigoUsuario().toString().isEmpty()) {
        for (QMenu* menu : {mnCadastro, mnUtilitarios, mnJanela, mnAjuda})
            menu->setEnabled(false);
        kdv::ui::showMessage(MsgIcon::Error, kCaptionErro, kMsgChamadaInvalida);
        kdv::data::EncerraAplicacao();
    }
    Ativado = true;
}

bool TfrmModPrincPas::event(QEvent* event) {
    // The frame's status bar keeps its two panels: the hints of the windows inside it are theirs
    // to show, and a hint shown here would hide the version until the next one came.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TfrmModPrincPas::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmModPrincPas::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window manager activates a new main window; on a bare display the frame asks for it
    // itself, so its activation step (version, operator check) runs without a click.
    activateWindow();
    if (!entradaGravada_) {
        entradaGravada_ = true;
        GravaAcesso(0);
    }
}

void TfrmModPrincPas::closeEvent(QCloseEvent* event) {
    // The register windows may keep the frame open (unsaved changes), as the classic frame asks
    // its children before itself.
    for (QWidget* janela : MdiHost::current()->windows()) {
        auto* form = qobject_cast<kdv::forms::Form*>(janela);
        if (form && !form->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    if (kdv::ui::showMessage(MsgIcon::Question, kCaptionConfirmacao, kMsgSair,
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes) {
        event->ignore();
        return;
    }
    if (!saidaGravada_) {
        saidaGravada_ = true;
        GravaAcesso(1);
    }
    event->accept();
}

void TfrmModPrincPas::mnAtualizaDireitosClick() {
    // Only the rights of this system are kept.
    kdv::CarregaDireitosAcesso(kdv::CodigoUsuario(), QStringLiteral("200"));
}

void TfrmModPrincPas::GravaAcesso(int tipo) {
    kdv::lib::GravaLogAcessoOp(kdv::AppIdentity::instance().exeFileName(),
                               kdv::CodigoUsuario().toInt(), tipo);
}
