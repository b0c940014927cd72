// The alert types a rule does not raise inside a risk area and those it does not raise outside
// one: every alert type on offer beside the two selections, which the rule row keeps as two
// code-list texts. Adding copies from the offer (which keeps every type); removing only takes
// the type out of its selection. The save writes both texts after the rule's post.

#include "contingency/AlertasRegra.h"

#include <QLayout>
#include <QPushButton>

#include "contingency/ListasPicker.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::contingency {

namespace {

using controls::PickerMove;
using controls::PickerTrigger;
using controls::StringGrid;
using controls::TwoListPicker;

// Position of the selection in d.targets, and the index by which target(), button() and
// PickerMove::target refer to it. The descriptor has to list the inside selection first and the
// outside one second; in the other order the two texts would be swapped on load and on save.
constexpr int kDentro = 0;
constexpr int kFora = 1;

// PartePorJanela gives the save step its way in: gravaTextos asks ParteAlertas::de(janela) for the
// instance belonging to a window and takes both texts from its lists. The part itself reads the
// rule's dataset but does not write to it.
class ParteAlertas : public ParteListaRegra, public PartePorJanela<ParteAlertas> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("Código")};
        d.widths = {300, 60};
        d.source = {QStringLiteral("sgSrcAlertasAreaRisco"), QStringLiteral("Alertas disponíveis"),
                    QStringLiteral("Alertas disponíveis. Clique duas vezes para adicionar o "
                                   "alerta nos dois Grids."),
                    QStringLiteral("Alertas dispon?veis: ")};
        const QString dica =
            QStringLiteral("Clique duas vezes sobre a Regra para retirá-la do Grid.");
        // Builds the descriptor of one selection. The button names come in the order add one, add
        // all, remove one, remove all, so a new call must keep that order. The title and the
        // counter text go through fromUtf8 because they contain accented letters.
        const auto alvo = [&](const char* grade, const char* titulo, const char* contador,
                              const char* umDentro, const char* todosDentro, const char* umFora,
                              const char* todosFora) {
            controls::PickerTarget t;
            t.list = {QLatin1String(grade), QString::fromUtf8(titulo), dica,
                      QString::fromUtf8(contador)};
            // The key column is 1, the code, because rows are built as {name, code} with the name
            // in column 0.
            t.keyIn = t.keyOut = 1;
            t.oneIn = {QLatin1String(umDentro), QStringLiteral("Adicionar alerta")};
            t.allIn = {QLatin1String(todosDentro), QStringLiteral("Adicionar todos os alertas")};
            t.oneOut = {QLatin1String(umFora), QStringLiteral("Remover alerta")};
            t.allOut = {QLatin1String(todosFora), QStringLiteral("Remover todos os alertas")};
            return t;
        };
        d.targets = {alvo("sgDstAlertasDentroAreaRisco", "DENTRO da Área de Risco",
                          "Alertas selecionados Dentro da AR: ", "pbODUmDentroAR",
                          "pbODTudoDentroAR", "pbDOUmDentroAR", "pbDOTudoDentroAR"),
                     alvo("sgDstAlertasForaAreaRisco", "FORA da Área de Risco",
                          "Alertas selecionados Fora da AR: ", "pbODUmForaAR", "pbODTudForaAR",
                          "pbDOUmForaAR", "pbDOTudoForaAR")};
        // Since a row stays on the offer after being added, the same alert can be in both
        // selections at once.
        d.sourceKeepsRows = true;
        d.doubleClickTargets = {kDentro, kFora};
        d.allowed = [this](const PickerMove& m) { return permitido(m); };
        // A move changes just the grids, not a field of the rule, so the window has to be marked
        // as modified here for the change to count as an edit.
        d.after = [this](const PickerMove&) { janela_->Modificado = true; };
        ligaFocoLista(d, janela);
        QWidget* aba = janela.conteudoAba(QStringLiteral("tsAlertas"));
        // The descriptor is moved into the picker, so everything in it must be set before this
        // line. The tab content is the Qt parent and deletes the picker; picker_ is a plain
        // pointer that does not own it.
        picker_ = new TwoListPicker(std::move(d), aba);
        picker_->setObjectName(QStringLiteral("pkAlertas"));
        aba->layout()->addWidget(picker_);
        // Needs janela_ and picker_ already set, as it reads the rule through the first and fills
        // the grids of the second.
        CarregaAlertasAreaRisco();
    }

    void carrega(TfrmCadContingencia&, int) override { CarregaAlertasAreaRisco(); }

    // The right is looked up per selection, so a user may be able to edit the inside list and not
    // the outside one. The inner loops reach the four buttons of a selection: add or remove, one
    // or all.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        for (int t : {kDentro, kFora}) {
            const bool pode =
                ligado &&
                direitos[t == kDentro ? Direito::AlertasDentroArea : Direito::AlertasForaArea];
            for (bool dentro : {true, false})
                for (bool todas : {false, true})
                    picker_->button(t, dentro, todas)->setEnabled(pode);
        }
    }

    // While the dataset is in the Insert state the load uses two empty texts, so the offer is
    // filled again and both selections come out empty.
    void reinicia(TfrmCadContingencia&) override { CarregaAlertasAreaRisco(); }

    // The lists from the rule's two texts (a rule not stored: none selected); the alert types
    // are read once per window.
    void CarregaAlertasAreaRisco() {
        if (!tiposLidos_) {
            // Set before the query runs, so the read is tried once per window whatever its
            // outcome.
            tiposLidos_ = true;
            data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
            if (SelectSQL(q, QStringLiteral("SELECT cdTpNConf, dsTipoNConf FROM tiponconf "
                                            "(NOLOCK) WHERE cdclassenconf < 100 ORDER BY "
                                            "dstiponconf")))
                for (q.first(); !q.eof(); q.next()) {
                    // Types with a blank name are left off the offer. The code is trimmed because
                    // it is compared with the codes in the rule's texts.
                    const QString nome = semBrancosADireita(q.field(1)->asString());
                    if (!nome.isEmpty())
                        tipos_.append({nome, q.field(0)->asString().trimmed()});
                }
        }
        if (tipos_.isEmpty())
            return;
        QString dentro, fora;
        data::DataSet* regra = janela_->QueryPri;
        // An inactive or empty dataset, or a rule being inserted, leaves both texts empty and so
        // selects nothing.
        if (regra->isActive() && regra->rowCount() > 0 &&
            regra->state() != data::DataSetState::Insert) {
            dentro = regra->fieldByName(QStringLiteral("dsNaoGerarAlertaARisco")).asString();
            fora = regra->fieldByName(QStringLiteral("dsNaoGerarAlertas")).asString();
        }
        QList<QStringList> lDentro, lFora;
        // Walking the types instead of the codes in the texts gives the selections the same name
        // order as the offer. The two tests are independent, so a type whose code is in both texts
        // lands in both lists.
        for (const QStringList& t : tipos_) {
            if (ListaContemCodigo(dentro, t[1]))
                lDentro.append(t);
            if (ListaContemCodigo(fora, t[1]))
                lFora.append(t);
        }
        preencheLista(*picker_->source(), tipos_);
        preencheLista(*picker_->target(kDentro), lDentro);
        preencheLista(*picker_->target(kFora), lFora);
        // The grids were filled directly and not by a picker move, so the counters are brought up
        // to date here.
        picker_->updateCounters();
    }

    // The selection's text; an empty selection is "||".
    QString texto(int alvo) const {
        const QString t = MontaListaCodigos(*picker_->target(alvo), QStringLiteral("M"));
        return t.isEmpty() ? QStringLiteral("||") : t;
    }

private:
    bool permitido(const PickerMove& m) const {
        // A double-click on the offer goes to both selections when either may take it; taking
        // one out follows its button.
        if (m.inward && m.trigger == PickerTrigger::DoubleClick)
            return picker_->button(kDentro, true, false)->isEnabled() ||
                   picker_->button(kFora, true, false)->isEnabled();
        if (!m.inward && !m.all)
            return picker_->button(m.target, false, false)->isEnabled();
        // Reached by the add buttons and by removing all; these follow the user's right and not
        // the state of a button. Adding to target 1, for instance, asks for AlertasForaArea.
        return janela_
            ->Direitos[m.target == kDentro ? Direito::AlertasDentroArea : Direito::AlertasForaArea];
    }

    TwoListPicker* picker_ = nullptr;
    bool tiposLidos_ = false;
    QList<QStringList> tipos_;  // name, code in name order
};

// Both texts, bound, once the rule has its code.
void gravaTextos(TfrmCadContingencia& janela, db::Connection& banco) {
    ParteAlertas* parte = ParteAlertas::de(janela);
    // A window without this part, or a rule with no code yet, has no row to update, so the step
    // ends without writing.
    const int regra = janela.regraAtual();
    if (!parte || regra < 1)
        return;
    // Runs on the connection handed in by the save. Both columns are read-only in the rule's
    // column table, so the rule's own post leaves them out and this statement is what stores them.
    banco.execute(QStringLiteral("UPDATE GerRiscoCli SET dsNaoGerarAlertaARisco = :DENTRO, "
                                 "dsNaoGerarAlertas = :FORA WHERE cdGerRiscoCli = :CD"),
                  db::Params{{QStringLiteral("DENTRO"), parte->texto(kDentro)},
                             {QStringLiteral("FORA"), parte->texto(kFora)},
                             {QStringLiteral("CD"), regra}});
}

}  // namespace

void registraAlertasRegra() {
    static bool feito = false;
    // A later call returns here; without the flag the part and its save step would be registered
    // again.
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 30, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteAlertas>();
                        }});
    // Just the write is supplied. The empty .pendente means this step brings no test of its own
    // for whether there is something to save.
    registraPassoGravacao({.ordem = OrdemGravacao::TextosAlertas,
                           .nome = QStringLiteral("textosAlertas"),
                           .pendente = {},
                           .grava = gravaTextos,
                           .confirmado = {},
                           .verifica = {}});
}

}  // namespace kdv::contingency
