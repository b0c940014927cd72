// The rule window's reactions: the service rules of the "Serviços" boxes, the enabling of lists
// and tabs by the rights (tables of control, right and edit flag), the notices of disabled tabs,
// the loading of a rule when the rule query moves, and the button states.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <exception>
#include <utility>

#include "contingency/ColunasRegra.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/PageEnabling.h"
#include "platform/data/DataSet.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"

using kdv::contingency::Direito;
using kdv::contingency::Momento;
using kdv::data::DataSetState;
using When = kdv::controls::PageEnabling::When;

namespace {

// Stands in the tables for "no right needed". Both HabilitaListas and servicoPermite compare a row
// with it before they index Direitos, so the right it borrows is not looked up for these rows. A
// row that really depended on Direito::Quantidade could not be told from one without a right.
constexpr Direito kSemDireito = Direito::Quantidade;

// Enabled by HabilitaListas: with the window's on, its right (none: only the edit flag) and,
// when marked, the edit flag.
struct HabilitacaoLista {
    const char* objeto;
    Direito direito;
    bool precisaEdicao;
};

// The rows are matched by position with controlesListas_, which resolveTabelas fills in this same
// order. pnRastreamento and pnRota are also in kHabilitaServicos, so opening them here also takes
// their service's box.
const HabilitacaoLista kHabilitaListas[] = {
    {"pnServicos", Direito::AbaServicos, false},
    {"pnRastreamento", Direito::AbaRastreamento, false},
    {"pnRota", Direito::Rota, false},
    {"gbSegAdicional", kSemDireito, true},
    {"cmbOperacaoCli", kSemDireito, true},
    {"btLimparChecklist", kSemDireito, true},
    {"cmbBloqueiaVeicPossuiIE", kSemDireito, true},
    {"cmbPermiteEnvioCMD", kSemDireito, true},
};

// Enabled by HabilitaAbasServicos: the service's box (a column, or a plain box by its name) and
// the tab's right.
struct HabilitacaoServico {
    // A name beginning with 'p' or 'l' is looked up as an object name; anything else, such as
    // "Motorista:", goes to paginaColuna as an entry of "Serviços". A new row whose object name
    // begins with another letter needs that test in resolveTabelas widened.
    const char* objeto;
    // A column whose box controle() finds, except "ckEscolta", which resolveTabelas maps straight
    // to the member of that name.
    const char* servico;
    Direito direito;
};

// Matched by position with controlesServicos_. servicoPermite stops at the first row that holds
// the widget, so a second row for the same widget would count in HabilitaAbasServicos but not
// decide the answer.
const HabilitacaoServico kHabilitaServicos[] = {
    {"lkpTipoRastreamento", "flRastr", kSemDireito},
    {"Motorista:", "flCadMot", kSemDireito},
    {"pnMonitoracao", "flMonitFone", Direito::AbaMonitoracao},
    {"pnRastreamento", "flRastr", Direito::AbaRastreamento},
    {"pnRota", "flRota", Direito::Rota},
    {"pnEscolta", "ckEscolta", Direito::Escolta},
    {"pnComboio", "flComboio", Direito::Comboio},
};

// The notice of a tab whose service is off: shown in yellow while the tab's content is disabled.
struct AvisoAba {
    // Key into abas_, and the object name that mostraAvisos compares with the page shown in pg.
    const char* aba;
    const char* texto;
};

const AvisoAba kAvisos[] = {
    {"tsEscolta", "Os campos estão desabilitados pois o serviço (Escolta) não está selecionado."},
    {"tsComboio", "Os campos estão desabilitados pois o serviço (Comboio) não está selecionado."},
    {"tsCheckList",
     "* Os campos estão desabilitados pois nenhum dos serviços de\r  Cadastro de Agente, "
     "Ajudantes ou Motorista estão marcados."},
    {"tsMonitoracao",
     "* Os campos est?o desabilitados pois o serviço (Monitoração por Telefone) não está "
     "selecionado."},
    {"tsRastreamento",
     "Os campos estão desabilitados pois o serviço (Rastreamento) não está selecionado."},
    {"tsRota", "Os campos estão desabilitados pois o serviço (Rota) não está selecionado."},
    {"tsAlertas",
     "Os campos estão desabilitados pois os serviços (Rastremaneto ou Viagem Logistica) não estão "
     "selecionados."},
};

}  // namespace

void TfrmCadContingencia::ligaEventos() {
    // Drops every connection already on the button's clicked signal before adding the new one, so
    // that a click runs one action and not an earlier handler as well. Anything else that must
    // hear these buttons has to connect after this.
    const auto liga = [this](QPushButton* b, std::function<void()> acao) {
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        kdv::forms::connectGuarded(b, this, std::move(acao));
    };
    // The four moves hand the base class's own handler to Navega instead of calling it directly,
    // so Navega decides how and whether the move is made.
    liga(pbPrimeiro, [this] { Navega(&TfrmCadBaseIP1::pbPrimeiroClick); });
    liga(pbAnterior, [this] { Navega(&TfrmCadBaseIP1::pbAnteriorClick); });
    liga(pbProximo, [this] { Navega(&TfrmCadBaseIP1::pbProximoClick); });
    liga(pbUltimo, [this] { Navega(&TfrmCadBaseIP1::pbUltimoClick); });
    liga(pbRetorna, [this] { Fecha(); });
    kdv::forms::connectGuarded(btnFiltrarRegrasOn, this, [this] { btnFiltrarRegrasOnClick(); });
    kdv::forms::connectGuarded(btnFiltrarRegrasOff, this, [this] { btnFiltrarRegrasOffClick(); });
    kdv::forms::connectGuarded(pbDuplicarRegras, this, [this] { pbDuplicarRegrasClick(); });

    // activated comes from the user's choice and not from setCurrentIndex, so filling or
    // positioning the list by program does not start cmbDataClick.
    connect(cmbData, &QComboBox::activated, this,
            [this] { kdv::forms::guarded([this] { cmbDataClick(); }); });
    // A typed date that is not in the list is taken on Enter (a listed one comes as a choice).
    // The key reaches the combo after its edit, so the two signals are taken as one.
    auto* dataDigitada = new QTimer(this);
    // Single shot with interval 0: the timeout comes once control is back in the event loop, after
    // the key has been fully handled, and a second start before that only restarts the same
    // pending call.
    dataDigitada->setSingleShot(true);
    dataDigitada->setInterval(0);
    connect(dataDigitada, &QTimer::timeout, this,
            [this] { kdv::forms::guarded([this] { cmbDataClick(); }); });
    connect(cmbData->lineEdit(), &QLineEdit::returnPressed, this, [this, dataDigitada] {
        if (cmbData->findText(cmbData->currentText()) < 0)
            dataDigitada->start();
    });

    connect(cmbCli, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { cmbCliClick(); }); });
    connect(dfCNPJ, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { dfCNPJExit(); }); });
    connect(cmbRegrasDaVigencia, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { cmbRegrasDaVigenciaChange(); }); });
    connect(cmbRegrasDaVigencia, &kdv::controls::DBLookupComboBox::closedUp, this,
            [this] { kdv::forms::guarded([this] { cmbRegrasDaVigenciaClick(); }); });
    for (QCheckBox* ck : {chkAtivas, chkInativas})
        connect(ck, &QCheckBox::clicked, this,
                [this, ck] { kdv::forms::guarded([this, ck] { FiltroSituacaoClick(ck); }); });

    // clicked, unlike toggled, is not emitted by setChecked. Loading a rule or unticking a
    // dependent box inside ValidaCheckBoxes therefore does not enter ValidaCheckBoxes again. The
    // box itself is passed along because the method compares pointers to know which one was
    // clicked.
    for (const char* servico :
         {"flCadMot", "flCadAjud", "flCadVeic", "flMonitFone", "flRastr", "flViagemLogistica",
          "flRota", "flCerca", "flComboio", "flNaoRequerCarreta", "flCadAgente", "flViagemEscolta",
          "flViagemVazio"}) {
        QWidget* ck = controle(QLatin1String(servico));
        connect(qobject_cast<QCheckBox*>(ck), &QCheckBox::clicked, this,
                [this, ck] { kdv::forms::guarded([this, ck] { ValidaCheckBoxes(ck); }); });
    }
    connect(ckEscolta, &QCheckBox::clicked, this,
            [this] { kdv::forms::guarded([this] { ValidaCheckBoxes(ckEscolta); }); });
    connect(qobject_cast<QCheckBox*>(controle(QStringLiteral("flOperaEmbarque"))),
            &QCheckBox::clicked, this, [this] { ckOperaEmbarqueClick(); });
    auto* bloqueio =
        qobject_cast<QCheckBox*>(controle(QStringLiteral("flBloqAEVeicSemPosicionamento")));
    // toggled is used here so that changes made by program count too: when VerificaBloqAE unticks
    // the box, the minutes field is disabled by this reaction as well.
    connect(bloqueio, &QCheckBox::toggled, this,
            [this](bool on) { controle(QStringLiteral("vlTempoSemPosicao"))->setEnabled(on); });
    // With true, the shipment box is opened only if the closed list left a type chosen;
    // ValidaCheckBoxes calls the same rule without that demand.
    connect(lkpTipoRastreamento, &kdv::controls::DBLookupComboBox::closedUp, this,
            [this] { regraTipoRastreamento(true); });
    connect(cmbBloqueiaVeicPossuiIE, &QComboBox::activated, this, [this] {
        comboTecnologiaEscolhido(cmbBloqueiaVeicPossuiIE, "flBloqueiaVeicPossuiIE");
    });
    connect(cmbPermiteEnvioCMD, &QComboBox::activated, this,
            [this] { comboTecnologiaEscolhido(cmbPermiteEnvioCMD, "flPermiteEnvioCMD"); });
    connect(pg, &QTabWidget::currentChanged, this, [this](int indice) {
        kdv::forms::guarded([this, indice] {
            const QString aba = pg->widget(indice)->objectName();
            // The two alert columns are preset only while a new rule is being inserted, so showing
            // the tab on a stored rule, even one in edit, writes nothing.
            if (aba == QLatin1String("tsRastreamento") &&
                QueryPri->state() == DataSetState::Insert) {
                QueryPri->fieldByName(QStringLiteral("flAlertaParada")).setValue(1);
                QueryPri->fieldByName(QStringLiteral("flGeraVeicParadoSBloq")).setValue(1);
            } else if (aba == QLatin1String("tsServicos")) {
                auto* ck = qobject_cast<QCheckBox*>(controle(QStringLiteral("flOperaEmbarque")));
                // The shipment service needs both tracking and a tracking type. The state is
                // worked out again on entering the tab because the type may have changed since the
                // last visit.
                ck->setEnabled(marcado("flRastr") && !lkpTipoRastreamento->keyValue().isNull());
                // An unticked shipment box must not keep the values that belong to it, but columns
                // may be cleared only during an edit or insert; simply browsing to the tab leaves
                // the row untouched.
                if (!ck->isChecked() && editando()) {
                    QueryPri->fieldByName(QStringLiteral("dsServEmb")).clear();
                    QueryPri->fieldByName(QStringLiteral("cdOperaEmbarque")).clear();
                }
            }
            // After a move, only the shown tab's notice was brought up to date, so each change of
            // tab has to run this again for the tab now in front.
            AtualizaAvisosAbas();
        });
    });

    // With autoEdicao_ off, the edit is refused by an exception. Code that calls edit() and then
    // writes, such as comboTecnologiaEscolhido, relies on it to leave before reaching its
    // setValue.
    connect(QueryPri, &kdv::data::DataSet::beforeEdit, this, [this] {
        if (!autoEdicao_)
            throw kdv::data::Abort();
    });
    connect(QueryPri, &kdv::data::DataSet::afterScroll, this, [this] { QueryPriAfterScroll(); });
    // A set read with rows scrolls to its first; one without leaves the lists of no rule.
    connect(QueryPri, &kdv::data::DataSet::afterOpen, this, [this] {
        if (QueryPri->isEmpty())
            for (auto& [registro, parte] : partes_)
                parte->reinicia(*this);
    });
    connect(QueryPri, &kdv::data::DataSet::newRecord, this, [this] { QueryPriNewRecord(); });
    connect(QueryPri, &kdv::data::DataSet::dataChanged, this,
            [this](kdv::data::Field* campo) { campoAlterado(campo); });
    // Duplicating is offered only outside an edit, and Enter goes to saving or searching according
    // to the state. Modificado is only raised here: leaving the edit does not lower it.
    connect(QueryPri, &kdv::data::DataSet::stateChanged, this, [this] {
        const bool edicao = editando();
        pbDuplicarRegras->setEnabled(!edicao);
        setDefaultButton(edicao ? pbSalva : pbPesquisa);
        if (edicao)
            Modificado = true;
    });
}

// Turns the names in the tables into pointers, one entry per row. It must run before
// HabilitaListas, HabilitaAbasServicos and servicoPermite, which index these lists by table
// position with no check on size. Calling it again rebuilds the lists but keeps the same
// habilitacao_, and with it the states still waiting there.
void TfrmCadContingencia::resolveTabelas() {
    controlesListas_.clear();
    // A control that is not found is stored as null and not skipped; leaving it out would shift
    // the later rows onto the wrong rights.
    for (const HabilitacaoLista& h : kHabilitaListas)
        controlesListas_.push_back(findChild<QWidget*>(QLatin1String(h.objeto)));
    controlesServicos_.clear();
    for (const HabilitacaoServico& h : kHabilitaServicos) {
        QWidget* w = *h.objeto == 'p' || *h.objeto == 'l'
                         ? findChild<QWidget*>(QLatin1String(h.objeto))
                         : paginaColuna("Serviços", "", h.objeto);
        QCheckBox* servico = QLatin1String(h.servico) == QLatin1String("ckEscolta")
                                 ? ckEscolta
                                 : qobject_cast<QCheckBox*>(controle(QLatin1String(h.servico)));
        controlesServicos_.emplace_back(w, servico);
    }
    if (!habilitacao_)
        habilitacao_ = new kdv::controls::PageEnabling(this);
    dadosListas_.clear();
    // Direct children only, so data sets owned by inner objects stay out, and QueryPri is left out
    // because it holds the rule itself and not a list.
    for (kdv::data::DataSet* q : findChildren<kdv::data::DataSet*>(Qt::FindDirectChildrenOnly))
        if (q != QueryPri)
            dadosListas_.push_back(q);
}

// Gives a control whose enabling was put off until its page is shown its due state now, and
// returns it so that the call can wrap a lookup. Before resolveTabelas has made habilitacao_, the
// widget passes through unchanged.
QWidget* TfrmCadContingencia::assenta(QWidget* w) const {
    if (habilitacao_)
        habilitacao_->settle(w);
    return w;
}

// Opens a scope in which HabilitaAbasServicos and AtualizaAvisosAbas only note that they were
// asked for. The number of exceptions in flight is kept so that the destructor can tell a normal
// end from unwinding, even when the scope itself was opened during another unwinding.
TfrmCadContingencia::Movimento::Movimento(TfrmCadContingencia& janela)
    : janela_(janela), excecoes_(std::uncaught_exceptions()), leitura_(janela) {
    ++janela_.movendo_;
}

TfrmCadContingencia::Movimento::~Movimento() {
    // Scopes may nest, and only the outermost runs the reactions. With two open, the inner end
    // takes movendo_ from 2 to 1 and returns; the outer takes it to 0 and goes on, so the calls
    // below are not put off again.
    if (--janela_.movendo_ > 0)
        return;
    // Both requests are taken and cleared before the check for failure, so that a failed move does
    // not hand its requests to the next one.
    const bool servicos = std::exchange(janela_.servicosPendentes_, false);
    const bool avisos = std::exchange(janela_.avisosPendentes_, false);
    // A move that failed leaves the reactions as they were.
    if (std::uncaught_exceptions() == excecoes_) {
        // While this is true, the enabling uses When::PageShown, which spares the pages not in
        // view; the old value returns at the end of the block, even by exception.
        const QScopedValueRollback fim(janela_.fimDeMovimento_, true);
        // One call is enough: HabilitaAbasServicos ends by calling AtualizaAvisosAbas itself.
        if (servicos)
            janela_.HabilitaAbasServicos();
        else if (avisos)
            janela_.AtualizaAvisosAbas();
    }
}

bool TfrmCadContingencia::pbPesquisaClick() {
    if (!TfrmCadBaseIP1::pbPesquisaClick())
        return false;
    // The earlier search is dropped before the window opens, so cancelling it leaves the rules
    // without the old search filter and not with the previous one.
    FiltroPesquisa.clear();
    listadasPesquisa_.clear();
    aplicaFiltroPesquisa(false);
    // The search window answers through its published fields: the chosen rule, its date and
    // every rule it listed.
    QWidget* pesquisa = kdv::forms::WindowRegistry::create(
        QStringLiteral("TfrmConContingencia"), this, kdv::forms::WindowOptions{.modal = true});
    if (!pesquisa)
        return true;
    kdv::forms::setWindowField(pesquisa, "CdCliente", CdCliente);
    const int resultado = kdv::ui::ModalRunner::current().run(*qobject_cast<QDialog*>(pesquisa));
    const int cd = kdv::forms::windowField(pesquisa, "ValorChave").toInt();
    // Both tests are needed: the dialog may be accepted with no rule chosen, and toInt gives 0 for
    // a value that is missing or not a number.
    if (resultado == QDialog::Accepted && cd > 0) {
        QList<int> listadas;
        for (const QVariant& v : kdv::forms::windowField(pesquisa, "RegrasListadas").toList())
            listadas << v.toInt();
        RetornoPesquisaRegra(cd, kdv::forms::windowField(pesquisa, "DataVigencia").toString(),
                             listadas);
    }
    // Deleted only after its fields have been read; the result is true even on a cancelled search,
    // since the base class had already let the search go ahead.
    pesquisa->deleteLater();
    return true;
}

void TfrmCadContingencia::QueryPriAfterScroll() {
    if (!QueryPri->isActive())
        return;
    // From here to the end of the method the enabling of tabs and notices is gathered; it runs
    // once when this object is destroyed, after the parts have been loaded.
    const Movimento movimento(*this);
    cmbRegrasDaVigencia->setKeyValue(regraAtual());
    // flCadMot stands for "no particular click": it matches none of the boxes that
    // ValidaCheckBoxes compares, so showing a rule skips the branches that untick dependents or
    // call VerificaBloqAE.
    ValidaCheckBoxes(controle(QStringLiteral("flCadMot")));
    // Repeats only the enabling half of VerificaBloqAE. Calling that method here would empty the
    // box and the minutes of a rule that is merely being shown. With a service on and the box
    // unticked, the box is enabled and the minutes are not.
    if (Direitos[Direito::ParametrosAdicionais]) {
        const bool servico = marcado("flRastr") || marcado("flViagemLogistica");
        controle(QStringLiteral("flBloqAEVeicSemPosicionamento"))->setEnabled(servico);
        controle(QStringLiteral("vlTempoSemPosicao"))
            ->setEnabled(servico && marcado("flBloqAEVeicSemPosicionamento"));
    }
    pgRastreamento->setCurrentIndex(0);
    mostraComboTecnologia(cmbBloqueiaVeicPossuiIE, "flBloqueiaVeicPossuiIE");
    mostraComboTecnologia(cmbPermiteEnvioCMD, "flPermiteEnvioCMD");
    rodaPartes(Momento::Movimento);
    agendaAtualizacao();
}

void TfrmCadContingencia::QueryPriNewRecord() {
    QueryPri->fieldByName(QStringLiteral("CdCli")).setValue(CdCliente);
    // The combo accepts typed text, so it may be blank or hold an impossible day. Such text gives
    // an invalid date, and the server's date is used instead.
    QDate data = QDate::fromString(cmbData->currentText().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        data = kdv::DataHoraServidor().date();
    QueryPri->fieldByName(QStringLiteral("dtVigencia")).setValue(data.startOfDay());
    kdv::contingency::aplicaPadroesNovaRegra(*QueryPri);
    // Set after the defaults so that it stands over whatever they put in the column, and only when
    // the box is enabled for this user and rule.
    if (controle(QStringLiteral("flValidaCheckList"))->isEnabled())
        QueryPri->fieldByName(QStringLiteral("flValidaCheckList")).setValue(-1);
    // A new rule has no lists of its own yet; without this the parts would go on showing those of
    // the rule seen before.
    for (auto& [registro, parte] : partes_)
        parte->reinicia(*this);
}

// Keeps the tracking type in step with the service during an edit: turning flRastr to 1 with no
// type gives type 1, a type already chosen, say 3, stays, and turning it to 0 clears the type.
// Writing the type may bring another change here, but for a different column, so it does not loop.
// The field may be null, in which case only the refresh is scheduled.
void TfrmCadContingencia::campoAlterado(kdv::data::Field* campo) {
    if (campo && editando() &&
        campo->fieldName().compare(QLatin1String("flRastr"), Qt::CaseInsensitive) == 0) {
        kdv::data::Field& tipo = QueryPri->fieldByName(QStringLiteral("cdTipoRastreamento"));
        if (campo->asInteger() == 1 && tipo.isNull())
            tipo.setValue(1);
        else if (campo->asInteger() < 1 && !tipo.isNull())
            tipo.clear();
    }
    agendaAtualizacao();
}

// A request made while one is pending is dropped and does not restart the wait, so a burst of
// field changes costs one refresh and cannot keep pushing it back.
void TfrmCadContingencia::agendaAtualizacao() {
    if (!atualizacao_->isActive())
        atualizacao_->start();
}

// What the service boxes keep true whenever the window is idle.
void TfrmCadContingencia::atualizaContinuo() {
    // Tracking is read from the column and not from its box, and only once the set is open with a
    // row to read.
    const bool rastr = QueryPri->isActive() && QueryPri->rowCount() > 0 &&
                       QueryPri->fieldByName(QStringLiteral("flRastr")).asInteger() == 1;
    lkpTipoRastreamento->setEnabled(rastr);
    const bool rota = marcado("flRota");
    for (const char* c : {"flCerca", "flComboio"})
        controle(QLatin1String(c))->setEnabled(rota);
    ckEscolta->setEnabled(rota);
    controle(QStringLiteral("flCadAgente"))->setEnabled(ckEscolta->isChecked());
}

// Called for a click on a service box and, with a neutral box, for each move. The tabs are enabled
// first; then the dependents of the clicked box are cleared, and the type rule and the refresh
// follow whatever was clicked.
void TfrmCadContingencia::ValidaCheckBoxes(QObject* clicado) {
    HabilitaAbasServicos();
    // During an edit the column is zeroed along with the box, so the saved row agrees with the
    // screen; outside an edit only the box changes. A null column would mean a box with no column
    // behind it.
    const auto desmarca = [this](QCheckBox* ck, const char* coluna) {
        if (coluna && editando())
            QueryPri->fieldByName(QLatin1String(coluna)).setValue(0);
        ck->setChecked(false);
    };
    // A click that leaves the route (or the escort) off takes what depends on it off too.
    if (clicado == controle(QStringLiteral("flRota")) && !marcado("flRota"))
        desmarca(qobject_cast<QCheckBox*>(controle(QStringLiteral("flCerca"))), "flCerca");
    if (clicado == ckEscolta && !ckEscolta->isChecked())
        desmarca(qobject_cast<QCheckBox*>(controle(QStringLiteral("flCadAgente"))), "flCadAgente");
    // Limited to the two services that the blocking option depends on, because VerificaBloqAE
    // empties that option when both are off.
    if (clicado == controle(QStringLiteral("flRastr")) ||
        clicado == controle(QStringLiteral("flViagemLogistica")))
        VerificaBloqAE();
    regraTipoRastreamento();
    agendaAtualizacao();
}

// With tracking on, decides only whether the shipment box can be used: exigeTipo asks for a chosen
// type first. With tracking off, the shipment service goes too, its columns only during an edit,
// but its controls in either case, so a rule being browsed shows them off without being changed.
void TfrmCadContingencia::regraTipoRastreamento(bool exigeTipo) {
    auto* opera = qobject_cast<QCheckBox*>(controle(QStringLiteral("flOperaEmbarque")));
    if (marcado("flRastr")) {
        opera->setEnabled(!exigeTipo || !lkpTipoRastreamento->keyValue().isNull());
        return;
    }
    if (editando()) {
        QueryPri->fieldByName(QStringLiteral("flOperaEmbarque")).setValue(0);
        QueryPri->fieldByName(QStringLiteral("cdOperaEmbarque")).clear();
        QueryPri->fieldByName(QStringLiteral("dsServEmb")).clear();
        QueryPri->fieldByName(QStringLiteral("cdOpRastr")).clear();
    }
    opera->setChecked(false);
    opera->setEnabled(false);
    cmbOpRastr->setEnabled(false);
}

void TfrmCadContingencia::ckOperaEmbarqueClick() {
    const bool ligado = marcado("flOperaEmbarque");
    cmbOpRastr->setEnabled(ligado);
    // The operator belongs to the shipment service, so unticking the box during an edit also
    // clears the column and not just disables the list.
    if (!ligado && editando())
        QueryPri->fieldByName(QStringLiteral("cdOpRastr")).clear();
}

void TfrmCadContingencia::VerificaBloqAE() {
    if (!Direitos[Direito::ParametrosAdicionais])
        return;
    auto* caixa =
        qobject_cast<QCheckBox*>(controle(QStringLiteral("flBloqAEVeicSemPosicionamento")));
    auto* minutos = qobject_cast<QLineEdit*>(controle(QStringLiteral("vlTempoSemPosicao")));
    // Either service is enough to keep the option. The minutes open only if the box is already
    // ticked; otherwise the box's own toggled reaction opens them later.
    if (marcado("flRastr") || marcado("flViagemLogistica")) {
        caixa->setEnabled(true);
        if (caixa->isChecked()) {
            minutos->setEnabled(true);
            minutos->setReadOnly(false);
        }
        return;
    }
    caixa->setEnabled(false);
    minutos->setEnabled(false);
    caixa->setChecked(false);
    minutos->clear();
    // Emptying fails outside an edit; the controls are what matters then.
    try {
        QueryPri->fieldByName(QStringLiteral("flBloqAEVeicSemPosicionamento")).clear();
        QueryPri->fieldByName(QStringLiteral("vlTempoSemPosicao")).clear();
    } catch (const std::exception&) {
    }
}

// Applies the window's general on or off state. A control opens when all its conditions hold:
// pnRota with the right but flRota unticked stays closed, while cmbOperacaoCli, with no right and
// no service, follows ligado and the edit flag alone.
void TfrmCadContingencia::HabilitaListas(bool ligado) {
    for (size_t i = 0; i < std::size(kHabilitaListas); ++i) {
        const HabilitacaoLista& h = kHabilitaListas[i];
        QWidget* w = controlesListas_[i];
        if (!w)
            continue;
        const bool direito = h.direito == kSemDireito || Direitos[h.direito];
        // A tab that a service drives opens only while that service is on too.
        habilitacao_->setEnabled(
            w, ligado && direito && (!h.precisaEdicao || Direitos.edicao) && servicoPermite(w));
    }
    // The parts enable their own controls before the two exceptions below, which therefore have
    // the last word on cbSelSeguRegra and cmbBloqueiaVeicPossuiIE.
    for (auto& [registro, parte] : partes_)
        parte->habilita(*this, Direitos, ligado);
    if (QueryPri->isActive() && QueryPri->rowCount() > 0 &&
        QueryPri->fieldByName(QStringLiteral("flTipoSeguro")).asInteger() == 1 && PermiteAlterar)
        cbSelSeguRegra->setEnabled(true);
    // The table has just enabled this list by the edit flag alone; it also depends on
    // flExigeVeicPossuiIE, so it is closed again when that box is unticked.
    if (ligado && !marcado("flExigeVeicPossuiIE"))
        cmbBloqueiaVeicPossuiIE->setEnabled(false);
}

void TfrmCadContingencia::HabilitaAbasServicos() {
    // During a move the boxes may still show part of the previous rule, so the request is noted
    // and the Movimento destructor carries it out once.
    if (movendo_ > 0) {
        servicosPendentes_ = true;
        return;
    }
    pbExclui->setEnabled(PermiteExcluir);
    for (const auto& [w, servico] : controlesServicos_) {
        if (!w)
            continue;
        // After a move, the tabs not shown take their state when shown.
        habilitacao_->setEnabled(w, servicoPermite(w),
                                 fimDeMovimento_ ? When::PageShown : When::Now);
    }
    AtualizaAvisosAbas();
}

// Answers for a widget driven by a service: its box must be ticked and its right, if it has one,
// granted. A widget outside the table is not held back, which lets HabilitaListas ask about all
// its controls alike. A row whose box was not found answers false.
bool TfrmCadContingencia::servicoPermite(const QWidget* w) const {
    for (size_t i = 0; i < std::size(kHabilitaServicos); ++i) {
        const auto [controle, servico] = controlesServicos_[i];
        if (controle != w)
            continue;
        const Direito direito = kHabilitaServicos[i].direito;
        return servico && servico->isChecked() && (direito == kSemDireito || Direitos[direito]);
    }
    return true;
}

void TfrmCadContingencia::AtualizaAvisosAbas() {
    if (movendo_ > 0) {
        avisosPendentes_ = true;
        return;
    }
    // The suppressed alerts apply to tracked and to logistics trips. After a move, the tabs not
    // shown take their state when shown; the notices follow the state they will take.
    habilitacao_->setEnabled(abas_.value(QStringLiteral("tsAlertas")).conteudo,
                             marcado("flRastr") || marcado("flViagemLogistica"),
                             fimDeMovimento_ ? When::PageShown : When::Now);
    mostraAvisos(fimDeMovimento_);
}

// Shows or hides the notices according to the state of each tab's content. With soDaAbaMostrada,
// only the tab in front is handled, and avisosAdiados_ records that the others may be out of date.
void TfrmCadContingencia::mostraAvisos(bool soDaAbaMostrada) {
    // Run on every move: the tabs' names and the notices' texts are made once.
    struct Avisos {
        std::array<QString, std::size(kAvisos)> abas, textos;
    };
    static const Avisos avisos = [] {
        Avisos a;
        for (size_t i = 0; i < std::size(kAvisos); ++i) {
            a.abas[i] = QLatin1String(kAvisos[i].aba);
            a.textos[i] = QString::fromUtf8(kAvisos[i].texto);
        }
        return a;
    }();
    // Each notice sits on its own tab of pg: those not shown wait for their tab to be shown
    // (pg's change runs this again) or for the program to ask for them (avisoAba).
    avisosAdiados_ = soDaAbaMostrada;
    // Left empty when all notices are wanted, as the comparison below is then skipped. With no
    // current page it is empty too, and no notice matches.
    const QString mostrada =
        soDaAbaMostrada && pg->currentWidget() ? pg->currentWidget()->objectName() : QString();
    for (size_t i = 0; i < std::size(kAvisos); ++i) {
        if (soDaAbaMostrada && avisos.abas[i] != mostrada)
            continue;
        const auto aba = abas_.constFind(avisos.abas[i]);
        if (aba == abas_.cend())
            continue;
        QLabel* aviso = aba->aviso;
        // Asks for the state the content will have once its pending enabling is applied; its
        // present state could still be that of the previous rule.
        const bool habilitada = habilitacao_->enabledWhenSettled(aba->conteudo);
        // A notice is shown with its text and hidden empty: one already so is left alone.
        if (aviso->isHidden() == habilitada)
            continue;
        aviso->setText(habilitada ? QString() : avisos.textos[i]);
        aviso->setVisible(!habilitada);
    }
}

void TfrmCadContingencia::mostraComboTecnologia(QComboBox* combo, const char* coluna) {
    // Setting the index by program must not be heard as a change by whatever listens to the combo.
    const QSignalBlocker bloqueio(combo);
    const kdv::data::Field& f = QueryPri->fieldByName(QLatin1String(coluna));
    // Entry 0 stands for an empty column and the others are shifted by one: null shows entry 0,
    // value 0 entry 1, value 1 entry 2. comboTecnologiaEscolhido does the reverse, so the two must
    // change together.
    combo->setCurrentIndex(f.isNull() ? 0 : int(f.asInteger()) + 1);
    if (combo == cmbBloqueiaVeicPossuiIE)
        combo->setEnabled(Direitos.edicao && marcado("flExigeVeicPossuiIE"));
}

void TfrmCadContingencia::comboTecnologiaEscolhido(QComboBox* combo, const char* coluna) {
    kdv::forms::guarded([&] {
        // The combo is not tied to the data set, so the row has to be put in edit before writing.
        // If beforeEdit refuses, the exception leaves the lambda for guarded and the column is not
        // written.
        if (!editando())
            QueryPri->edit();
        // Reverse of mostraComboTecnologia: entry 2 stores 1, entry 1 stores 0, and entry 0 or no
        // selection (-1) stores null.
        const int i = combo->currentIndex();
        QueryPri->fieldByName(QLatin1String(coluna))
            .setValue(i <= 0 ? QVariant() : QVariant(i - 1));
    });
}
