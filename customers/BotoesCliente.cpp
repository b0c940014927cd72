/*
 * Puts a panel of buttons above the customer window's tabs, where each button opens a sub-register
 * for the current customer. The kBotoes table drives it: monta() makes a button for each row,
 * atualiza() decides which of them show and where, and abreSubCadastro() reads the row's flags to
 * fill the window it creates. Clicks and the two shortcut keys end in that same opener. The
 * panel's widgets exist from monta() on; the later hooks just recompute what is visible.
 */
#include "customers/BotoesCliente.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

#include "core/forms/RegisterCommon.h"
#include "customers/AbaCliente.h"
#include "customers/UCadCli.h"
#include "platform/base/MessageService.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

namespace kdv::customers {

namespace {

using D = DireitoCliente;

// The order of the rows is the order of the buttons on screen. Click handlers keep references to
// these rows, so the table must live as long as the program. Each nome must be unique, because
// atualiza() and botao() find a button or a row by it.
const BotaoSubCadastro kBotoes[] = {
    // The contacts window takes the module too: its rights follow it.
    {"pbContato", "Contato", D::Contato, "TfrmCadContato", CdClienteCodigo | CodModuloJanela,
     "Inicializa", false},
    {"pbContingencia", "Contingência", D::Contingencia, "TfrmCadContingencia",
     CdClienteCodigo | CodModuloJanela, "Inicializa", false},
    {"pbContrato", "Contrato", D::Contrato, "TfrmCadContratoNew", CdClienteCodigo | CodModuloJanela,
     "Inicializa", false},
    {"pbTransp", "Transportadora", D::Transportadora, "TfrmCadTranspCli",
     CdClienteCodigo | CnpjNome | CodOperadorJanela, "CarregaTransportadoras", false},
    {"pbPF", "P. Física", D::PessoaFisica, "TfrmCadPFCli", CdClienteCodigo | CodModuloJanela,
     "Inicializa", false},
    {"pbCooper", "Resp./Cooper.", D::Cooperado, "TfrmCadCooperCli", CdClienteCodigo, "Inicializa",
     false},
    {"pbVeiculo", "Veículos", D::Veiculos, "TfrmCadVeicCli", CdClienteCodigo, "Inicializa", false},
    {"pbGerFrota", "Gestor Frota", D::GestorFrota, "TfrmCadGerFrota", CdClienteCodigo, "Inicializa",
     false},
    {"pbEmbarca", "Embarcador", D::Embarcador, "TfrmCadEmbarcaCli",
     CdClienteTexto | CodOperadorJanela | CodModuloJanela, nullptr, true},
    {"pbEmailsNConf", "Email NConf", D::EmailsNConf, "TfrmCadTpNConfCli",
     CdClienteTexto | CodOperadorJanela, "Inicializa", false},
    // The broker and insurer registers take the module: their rights follow it.
    {"pbCorretora", "Corretora", D::Corretora, "TfrmCadCorretora", Corretora | CodModuloJanela,
     "InicializaCadastro", false},
    {"pbSeguradora", "Seguradora", D::Seguradora, "TfrmCadSeguradora", Seguradora | CodModuloJanela,
     "InicializaCadastro", false},
    {"pbRota", "Rota", D::Rota, "TfrmCadRotaCli", CdClienteCodigo | CodModuloJanela, "Inicializa",
     false},
    {"pbPontoApoio", "Pto Apoio", D::PontoApoio, "TfrmPApoioCliente",
     CdClienteCodigo | CodOperadorJanela | CodModuloJanela, "Inicializa", false},
    {"pbEmailCliente", "Email Cliente", D::EmailCliente, "TfrmCadEmails",
     CdClienteCodigo | CodOperadorJanela, "Inicializa", false},
    {"pbAlertasCli", "Alertas Cliente", D::AlertasCli, "TfrmCadCliNConfAlerta",
     CodModuloJanela | CdClienteCodigo, "Inicializa", false},
    {"pbNConfAnulaAlerta", "NC's x Alertas", D::NConfAnulaAlerta, "TfrmCadCliNConfAnulaAlerta",
     CdClienteCodigo, "Inicializa", false},
    {"pbNConfAlertaJust", "Justific NConfs", D::NConfAlertaJust, "TfrmCadCliNConfAlertaJust",
     CdClienteCodigo, "Inicializa", false},
    {"pbPerfilConducao", "Perfil Condução", D::PerfilConducao, "TfrmCadPerfilConducaoCli",
     CdClienteCodigo | CodModuloJanela, "Inicializa", false},
    {"BtnAreaDeRisco", "Areas de Risco", D::PerfilConducao, "TFrmAreaRiscoCliente",
     CdClienteCodigo | NomeCliente, "CarregaCliente", true},
    {"btnVeiculosCliente", "Vinculados", D::VeiculosVinculados, "TfrmListaVeicCli", CdClienteCodigo,
     nullptr, true},
    {"btnCadChecklist", "Checklist", D::CheckList, "TfrmCadCheckList",
     CdClienteInicial | CodModuloJanela, "IniciaTela", false},
};

// The comparison is case-sensitive and an unknown name yields the first row, so a name passed in
// must match the table's spelling exactly.
const BotaoSubCadastro& botao(const char* nome) {
    for (const BotaoSubCadastro& b : kBotoes)
        if (qstrcmp(b.nome, nome) == 0)
            return b;
    return kBotoes[0];
}

// A closed or empty query gives a null value, which atualiza() reads as no customer loaded and
// toString() turns into an empty text.
QVariant campoPessoa(const TfrmCadCliente& j, const char* campo) {
    return j.QueryPri->isActive() && !j.QueryPri->isEmpty()
               ? j.QueryPri->fieldByName(QLatin1String(campo)).value()
               : QVariant();
}

// Null when there is no customer row; toInt() then gives 0, which the opener treats as no broker
// or insurer.
QVariant campoCliente(const TfrmCadCliente& j, const char* campo) {
    return j.QueryCli->isActive() && !j.QueryCli->isEmpty()
               ? j.QueryCli->fieldByName(QLatin1String(campo)).value()
               : QVariant();
}

// The pointers kept here own nothing: Qt's parent chain frees the widgets with the customer
// window.
class PainelBotoes : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        QWidget* pai = j.PCCliente->parentWidget();
        auto* divisor = new QSplitter(Qt::Vertical, pai);
        divisor->setObjectName(QStringLiteral("splBotoes"));
        divisor->setChildrenCollapsible(true);
        // The splitter must take over the layout slot while PCCliente still holds it. Moving the
        // tabs into the splitter first would remove them from the layout, and there would be
        // nothing left to replace.
        pai->layout()->replaceWidget(j.PCCliente, divisor);
        painel_ = new QWidget(divisor);
        painel_->setObjectName(QStringLiteral("pnlBotoes"));
        grade_ = new QGridLayout(painel_);
        grade_->setContentsMargins(2, 2, 2, 2);
        // Buttons use columns 0 to 10, so column 11 stays empty and takes the spare width, which
        // keeps the buttons packed to the left.
        grade_->setColumnStretch(kPorLinha, 1);
        for (const BotaoSubCadastro& b : kBotoes) {
            auto* pb = new QPushButton(QString::fromUtf8(b.legenda), painel_);
            pb->setObjectName(QLatin1String(b.nome));
            // Otherwise Enter in a dialog could press one of these buttons.
            pb->setAutoDefault(false);
            pb->setFixedWidth(120);
            // b refers to the table row itself, not to a copy that ends with the loop. With the
            // window as context, the connection goes when the window does.
            QObject::connect(pb, &QPushButton::clicked, &j, [&j, &b] {
                kdv::forms::guarded([&] { abreSubCadastro(j, b, true); });
            });
        }
        divisor->addWidget(painel_);
        divisor->addWidget(j.PCCliente);
        // Index 1 is the tabs, so extra height goes to them and not to the button panel.
        divisor->setStretchFactor(1, 1);
        divisor_ = divisor;

        const auto acao = [&j](const char* nome, Qt::Key tecla, const char* botaoNome,
                               bool guarda) {
            auto* a = new QAction(&j);
            a->setObjectName(QLatin1String(nome));
            a->setShortcut(QKeySequence(tecla));
            a->setShortcutContext(Qt::WindowShortcut);
            // No menu or toolbar holds the action; adding it to the window is what makes its
            // shortcut work.
            j.addAction(a);
            const BotaoSubCadastro& b = botao(botaoNome);
            QObject::connect(a, &QAction::triggered, &j, [&j, &b, guarda] {
                kdv::forms::guarded([&] { abreSubCadastro(j, b, guarda); });
            });
        };
        // F10 opens the routes like "Rota"; F9 the support points without the pending-changes
        // question.
        acao("acRotaCliente", Qt::Key_F10, "pbRota", true);
        acao("acPontoApoio", Qt::Key_F9, "pbPontoApoio", false);
    }

    // Visibility depends on the customer and on the rights together, and these arrive through
    // separate hooks. Each hook recomputes the whole panel, so their order does not matter.
    void clienteCarregado(TfrmCadCliente& j, int) override { atualiza(j); }
    void novoCliente(TfrmCadCliente& j) override { atualiza(j); }
    void direitosAplicados(TfrmCadCliente& j) override { atualiza(j); }
    void fechaListas(TfrmCadCliente& j) override { atualiza(j); }

private:
    // The rights were applied (a module code): a button shows for a loaded customer and its
    // right; otherwise every button keeps its place.
    void atualiza(TfrmCadCliente& j) {
        // A hook may run before monta() has built the panel.
        if (!painel_)
            return;
        const bool direitos = j.CodModulo > 0;
        // A new customer has no code until it is saved, and the sub-registers need one to attach
        // their rows to.
        const bool carregado = !campoPessoa(j, "CdPFJ").isNull() && j.codigoAtual() > 0;
        // The buttons shown stand side by side in the table's order.
        int n = 0;
        for (const BotaoSubCadastro& b : kBotoes) {
            auto* pb = painel_->findChild<QPushButton*>(QLatin1String(b.nome));
            // An unregistered class hides its button with or without rights, since there would be
            // no window to open.
            const bool visivel = forms::WindowRegistry::isRegistered(QLatin1String(b.classe)) &&
                                 (!direitos || (carregado && j.Direitos[b.direito]));
            // Each button leaves its old cell before the shown ones are placed again, so no gaps
            // remain. With 11 to a row, the twelfth shown button has n = 11 and lands in row 1,
            // column 0.
            grade_->removeWidget(pb);
            pb->setVisible(visivel);
            if (visivel) {
                grade_->addWidget(pb, n / kPorLinha, n % kPorLinha);
                ++n;
            }
        }
        const bool algum = n > 0;
        const int total = std::max(divisor_->height(), 1);
        const int painel = algum ? std::max(painel_->sizeHint().height(), 1) : 0;
        // With no button shown the panel gets height 0 and collapses. Otherwise it gets its hint
        // and the tabs the rest: 600 high with a hint of 60 splits into 60 and 540.
        divisor_->setSizes({painel, total - painel});
        painel_->update();
    }

    static constexpr int kPorLinha = 11;
    QWidget* painel_ = nullptr;
    QGridLayout* grade_ = nullptr;
    QSplitter* divisor_ = nullptr;
};

}  // namespace

std::span<const BotaoSubCadastro> tabelaBotoesCliente() {
    // The span points at the static table, so callers may keep it.
    return kBotoes;
}

void registraBotoesCliente() {
    // A factory is registered rather than an object, so each call makes a panel with its own
    // widget pointers.
    registraAba({10, [] { return std::make_unique<PainelBotoes>(); }});
}

// The steps run in a fixed order: question, window, fields, method, display. The fields must be in
// place before the method runs, because a method such as InicializaCadastro reads Modo and
// CodModulo to decide what to load. Nothing opens if the operator's answer stops the question or
// the class yields no window.
void abreSubCadastro(TfrmCadCliente& j, const BotaoSubCadastro& b, bool guarda) {
    if (guarda && !j.ConfirmaSalvarAlteracoes())
        return;
    forms::Form* w = forms::WindowRegistry::create(QLatin1String(b.classe), &j);
    if (!w)
        return;
    const int codigo = j.codigoAtual();
    if (b.campos & CdClienteCodigo)
        forms::setWindowField(w, "CdCliente", codigo);
    if (b.campos & CdClienteTexto)
        forms::setWindowField(w, "CdCliente", QString::number(codigo));
    if (b.campos & CdClienteInicial)
        forms::setWindowField(w, "CdClienteInicial", codigo);
    if (b.campos & CodModuloJanela)
        forms::setWindowField(w, "CodModulo", j.CodModulo);
    if (b.campos & CodOperadorJanela)
        forms::setWindowField(w, "CodOperador", j.CodOperador);
    if (b.campos & CnpjNome) {
        forms::setWindowField(w, "CnpjCliente", campoPessoa(j, "nrcgccpf").toString());
        forms::setWindowField(w, "NomeCliente", campoPessoa(j, "dsnome").toString());
    }
    if (b.campos & NomeCliente)
        forms::setWindowField(w, "NomeCliente", campoPessoa(j, "dsnome").toString());
    // A code of 0 or null leaves the window's own Modo alone. With a code such as 37, the window
    // gets 37 and Modo "C", the mode in which InicializaCadastro loads an existing record.
    const auto preset = [&](const char* coluna, const char* campo) {
        const int cd = campoCliente(j, coluna).toInt();
        if (cd == 0)
            return;
        forms::setWindowField(w, campo, cd);
        forms::setWindowField(w, "Modo", QStringLiteral("C"));
    };
    if (b.campos & Corretora)
        preset("cdcorret", "CdCorretora");
    if (b.campos & Seguradora)
        preset("cdSeg", "CdSeguradora");
    if (b.metodo)
        forms::callWindowMethod(w, b.metodo);
    if (b.modal) {
        // run() returns once the window is closed, so it can be freed here; the return then keeps
        // the code below from touching it.
        ui::ModalRunner::current().run(*w);
        delete w;
        return;
    }
    // The called method may already have shown the window.
    if (!w->isVisible())
        w->show();
    // The customer window's broker and insurer lists take what the window changed.
    if (b.campos & (Corretora | Seguradora)) {
        data::DataSet* lista = (b.campos & Corretora) ? j.QueryCorret : j.QuerySeg;
        if (lista->isActive()) {
            lista->close();
            lista->open();
        }
    }
}

}  // namespace kdv::customers
