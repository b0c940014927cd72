// The group "Medidas de segurança adicionais:" of the tab "Serviços": its rows come from one
// table; the clicks adjust a row with the group's handlers detached, so that unticking the
// exchanges of a row does not run their own rules. Every save rewrites the rule's measures and
// exchanges from the controls.

#include "contingency/SegurancaAdicional.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include "contingency/DireitosRegra.h"
#include "contingency/ListasPicker.h"
#include "contingency/ListasRegra.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/PageEnabling.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::contingency {

namespace {

// Item codes as stored in cdSegAdicional and cdSegAdicionalTroca. They are not row positions: bait
// has code 2 and sits in the fourth row of the table.
constexpr int kEscolta = 1;
constexpr int kIsca = 2;
constexpr int kTrava = 3;
// Position in the action combo, whose entry 0 is blank and entry 1 blocks. The position itself is
// saved in vlAcaoSegAdicional, so reordering the entries would change the meaning of stored rules.
constexpr int kAcaoNaoBloqueia = 2;  // "Validar e não bloquear emissão da AE"

// One entry per row of the group, in display order; the codes run 1, 3, 4, 2, 5. Each entry lists
// the codes of the other four items as its exchanges, then the countable ones among them, where 0
// marks an unused place. Controls are found by position in this table and kOrdemAcaoEscolta holds
// such positions, so moving a row means changing that list too.
const LinhaSegAdicional kLinhas[] = {
    {kEscolta,
     "Escolta",
     "ckEscolta",
     "Escolta",
     "edtVlMinEscolta",
     "lblVlMinEscolta",
     "cbAcaoEscolta",
     "lblAcaoEscolta",
     {3, 4, 2, 5},
     {kTrava, kIsca},
     RegraMinimo::ItemETroca,
     AcaoAoMarcar::Sempre,
     true,
     false,
     false,
     "- O valor de exigência mínima para troca de Escolta por Trava ou Isca não pode ser 0 "
     "(zero)"},
    {kTrava,
     "Trava",
     "ckTrava",
     "Trava",
     "edtVlMinTrava",
     "lblVlMinTrava",
     "cbAcaoTrava",
     "lblAcaoTrava",
     {1, 4, 2, 5},
     {kIsca, 0},
     RegraMinimo::ItemOuTroca,
     AcaoAoMarcar::ComTrocaEscolta,
     true,
     true,
     false,
     "- O valor de exigência mínima para Trava ou troca de Trava por Isca não pode ser 0 (zero)"},
    {4,
     "Imobilizador",
     "ckImobilizador",
     "Imob",
     "edtVlMinImob",
     "lblVlMinImob",
     "cbAcaoImob",
     "lblAcaoImob",
     {1, 3, 2, 5},
     {kTrava, kIsca},
     RegraMinimo::ItemETroca,
     AcaoAoMarcar::ComTrocaEscolta,
     true,
     true,
     false,
     "- O valor de exigência mínima para troca de Imobilizador por Trava ou Isca não pode ser 0 "
     "(zero)"},
    {kIsca,
     "Isca",
     "ckIsca",
     "Isca",
     "edtVlMinIsca",
     "lblVlMinIsca",
     "cbAcaoIsca",
     "lblAcaoIsca",
     {1, 3, 4, 5},
     {kTrava, 0},
     RegraMinimo::ItemOuTroca,
     AcaoAoMarcar::ComTrocaEscolta,
     true,
     true,
     false,
     "- O valor de exigência mínima para Isca ou troca de Isca por Trava não pode ser 0 (zero)"},
    {5,
     "Rastreador Secundário",
     "ckRastSec",
     "RastSec",
     "edtVlMinRastSec",
     "lblVlMinRastSec",
     "cbAcaoRastSec",
     "lblAcaoRastSec",
     {1, 3, 4, 2},
     {kTrava, 0},
     RegraMinimo::ItemOuTroca,
     AcaoAoMarcar::Sempre,
     false,
     false,
     true,
     "- O valor de exigência mínima para Rastreador Secundário não pode ser 0 (zero)"},
};

// The escort's action is checked on these rows, in this order: the escort item itself, then the
// exchange "Escolta" of lock, immobiliser, secondary tracker and bait.
constexpr int kOrdemAcaoEscolta[] = {0, 1, 2, 4, 3};

const char* const kMensagemAcaoEscolta =
    "- Para o item de segurança adicional 'Escolta' a ação deve ser 'Validar e não bloquear "
    "emissão da AE'";
const char* const kCabecalhoAviso =
    "Foram encontradas as seguintes inconsistências para as Medidas de segurança adicionais:\r";

// Turns a stored code into a position in kLinhas: 2 gives 3 and 5 gives 4. An unknown code gives
// -1, which callers handling outside values have to test before indexing.
int linhaDoCodigo(int codigo) {
    for (int i = 0; i < int(std::size(kLinhas)); ++i)
        if (kLinhas[i].codigo == codigo)
            return i;
    return -1;
}

// The control's own enabled setting, whatever its group's.
bool habilitado(const QWidget* w) {
    // Qt sets this attribute by setEnabled(false) on the widget itself, while isEnabled() is also
    // false when a parent is disabled.
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// A minimum as the check and the save read it: blank or not a whole number counts as 0.
int valorMinimo(const QLineEdit* edit) {
    // " 7 " gives 7. The key filter lets a point through, but "1.5" is not a whole number and
    // gives 0.
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The controls of one row, in the same position as its entry in kLinhas. The widgets belong to
// their Qt parents, so the pointers are not deleted here.
struct ControlesLinha {
    QCheckBox* item = nullptr;
    // Runs parallel to the entry's own trocas: box t stands for the code in place t.
    std::array<QCheckBox*, 4> trocas{};
    QLabel* rotuloMinimo = nullptr;
    QLineEdit* minimo = nullptr;
    QLabel* rotuloAcao = nullptr;
    QComboBox* acao = nullptr;

    // Finds an exchange box by item code. An item is not an exchange of itself, so asking the
    // escort row for kEscolta gives null.
    QCheckBox* troca(int codigo, const LinhaSegAdicional& l) const {
        for (size_t i = 0; i < l.trocas.size(); ++i)
            if (l.trocas[i] == codigo)
                return trocas[i];
        return nullptr;
    }
    // Tells whether one of the row's countable exchanges is ticked. The 0 entries are skipped
    // before the lookup.
    bool contavelMarcada(const LinhaSegAdicional& l) const {
        for (int c : l.contaveis)
            if (QCheckBox* ck = c ? troca(c, l) : nullptr; ck && ck->isChecked())
                return true;
        return false;
    }
};

// Control passes through three stages. CarregaSegAdicional or reinicia fills the rows with the
// handlers off, the click handlers then adjust single rows, and at the save Valida judges the
// controls and Grava writes them. HabilitaSegAdicionalLinhas derives what is enabled from the
// ticks, so it has to run after each change made with the handlers off.
class ParteSegAdicional : public ParteListaRegra, public PartePorJanela<ParteSegAdicional> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        QGroupBox* grupo = janela.gbSegAdicional;
        auto* grade = new QGridLayout;
        // The group must already have a box layout, since the cast is used directly; the grid is
        // added to it.
        qobject_cast<QBoxLayout*>(grupo->layout())->addLayout(grade);
        grade->addWidget(new QLabel(QStringLiteral("Pode ser trocado por:"), grupo), 0, 1, 1, 4);
        for (size_t i = 0; i < std::size(kLinhas); ++i) {
            const LinhaSegAdicional& l = kLinhas[i];
            ControlesLinha& c = linhas_[i];
            // Grid row 0 holds the heading over the four exchange columns, so the table's first
            // entry goes to row 1.
            const int r = int(i) + 1;
            // The window already has the escort's box as a member, and that one is used. The other
            // four items get new boxes.
            c.item = l.codigo == kEscolta ? janela.ckEscolta : new QCheckBox(grupo);
            c.item->setObjectName(QLatin1String(l.item));
            c.item->setText(QString::fromUtf8(l.legenda));
            grade->addWidget(c.item, r, 0);
            for (size_t t = 0; t < l.trocas.size(); ++t) {
                const LinhaSegAdicional& outra = kLinhas[linhaDoCodigo(l.trocas[t])];
                c.trocas[t] = new QCheckBox(QString::fromUtf8(outra.legenda), grupo);
                // The name joins the two items' suffixes: exchanging immobiliser for bait is
                // "ckTrImobIsca".
                c.trocas[t]->setObjectName(nomeTroca(l, l.trocas[t]));
                grade->addWidget(c.trocas[t], r, 1 + int(t));
            }
            c.rotuloMinimo = new QLabel(QStringLiteral("Exige o mínimo de"), grupo);
            c.rotuloMinimo->setObjectName(QLatin1String(l.rotuloMinimo));
            c.minimo = new QLineEdit(grupo);
            c.minimo->setObjectName(QLatin1String(l.minimo));
            // Two characters make 99 the largest minimum that can be typed.
            c.minimo->setMaxLength(2);
            c.minimo->setMaximumWidth(40);
            controls::KeyFilter::install(c.minimo, [](QChar ch) {
                return controls::isDigitKey(ch) || ch == QLatin1Char('.');
            });
            c.rotuloAcao = new QLabel(QStringLiteral("e deve"), grupo);
            c.rotuloAcao->setObjectName(QLatin1String(l.rotuloAcao));
            c.acao = new QComboBox(grupo);
            c.acao->setObjectName(QLatin1String(l.acao));
            c.acao->addItems({QString(), QStringLiteral("Validar e bloquear emissão da AE"),
                              QStringLiteral("Validar e não bloquear emissão da AE")});
            // -1 means that no action is set, which differs from the blank entry at 0. Grava
            // stores both as 0.
            c.acao->setCurrentIndex(-1);
            grade->addWidget(c.rotuloMinimo, r, 5);
            grade->addWidget(c.minimo, r, 6);
            grade->addWidget(c.rotuloAcao, r, 7);
            grade->addWidget(c.acao, r, 8);
        }
        // The handlers are connected when all rows exist, and the group starts disabled until
        // habilita turns it on.
        liga();
        HabilitaSegAdicional(false);
    }

    void carrega(TfrmCadContingencia&, int) override { CarregaSegAdicional(); }
    // The whole group depends on the single right edicao, unlike lists that have a right for each
    // tab.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        HabilitaSegAdicional(ligado && direitos.edicao);
    }
    void reinicia(TfrmCadContingencia&) override {
        // Clearing unticks boxes, and their handlers would otherwise run for each of them.
        const Desligado d(*this);
        for (size_t i = 0; i < std::size(kLinhas); ++i)
            limpaLinha(i);
        HabilitaAgora();
    }

    // Applies the rules again with the last on or off asked for, after the ticks were changed by
    // code.
    void HabilitaAgora() { HabilitaSegAdicionalLinhas(ligado_); }
    void HabilitaSegAdicional(bool ligado) {
        // Kept because a later load or reset changes the ticks without being told whether the
        // group is on.
        ligado_ = ligado;
        HabilitaSegAdicionalLinhas(ligado);
    }

    // The group's rules, over the table.
    void HabilitaSegAdicionalLinhas(bool ligado) {
        for (size_t i = 0; i < std::size(kLinhas); ++i) {
            const LinhaSegAdicional& l = kLinhas[i];
            ControlesLinha& c = linhas_[i];
            const bool marcado = c.item->isChecked();
            controls::setEnabledIfChanged(c.item, ligado);
            // Exchanges, label and action depend on the item: with it unticked they are off even
            // while the group is on.
            for (QCheckBox* t : c.trocas)
                controls::setEnabledIfChanged(t, ligado && marcado);
            controls::setEnabledIfChanged(c.rotuloMinimo, ligado && marcado);
            controls::setEnabledIfChanged(c.rotuloAcao, ligado && marcado);
            controls::setEnabledIfChanged(c.acao, ligado && marcado);
            const bool contavel = c.contavelMarcada(l);
            // On an ItemOuTroca row the ticked item is enough: ticking "Trava" opens its minimum.
            // An ItemETroca row also needs a countable exchange: "Escolta" alone keeps it closed,
            // and "Escolta" with "Isca" opens it.
            controls::setEnabledIfChanged(
                c.minimo,
                ligado && (l.regraMinimo == RegraMinimo::ItemOuTroca ? marcado || contavel
                                                                     : marcado && contavel));
            // Replaces the state given to the label above, so it has to come after the edit has
            // been set.
            if (l.rotuloSegueMinimo)
                controls::setEnabledIfChanged(c.rotuloMinimo, habilitado(c.minimo));
        }
    }

    void CarregaSegAdicional() {
        // Ticks that come from the database must not run the click rules, which would put default
        // minimums and actions over the stored ones.
        const Desligado d(*this);
        // All rows are cleared first, since the tables hold a row for ticked items alone: an item
        // missing there would otherwise keep the ticks of the rule shown before.
        for (size_t i = 0; i < std::size(kLinhas); ++i)
            limpaLinha(i);
        const int regra = janela_->regraAtual();
        // A rule without a code, or one still being inserted, has nothing to read and shows the
        // cleared rows.
        if (regra > 0 && janela_->QueryPri->state() != data::DataSetState::Insert) {
            data::DataSet& itens = itens_;
            data::DataSet& trocas = trocas_;
            // Closes both queries on leaving the block, also when the second read throws; the
            // objects themselves stay for the next rule.
            const auto fecha = qScopeGuard([&] {
                itens.close();
                trocas.close();
            });
            const db::Params p{{QStringLiteral("CD"), regra}};
            SelectSQL(itens,
                      QStringLiteral("SELECT cdSegAdicional, vlMinSegAdicional, "
                                     "vlAcaoSegAdicional FROM GerRiscoCliSegAdicional (NOLOCK) "
                                     "WHERE cdGerRiscoCli = :CD"),
                      p);
            SelectSQL(trocas,
                      QStringLiteral("SELECT cdSegAdicional, cdSegAdicionalTroca FROM "
                                     "GerRiscoCliSegAdicionalTroca (NOLOCK) WHERE cdGerRiscoCli "
                                     "= :CD"),
                      p);
            for (itens.first(); itens.isActive() && !itens.eof(); itens.next()) {
                const int i = linhaDoCodigo(int(itens.field(0)->asInteger()));
                // A code that is not in the table has no controls on this tab and is passed over.
                if (i < 0)
                    continue;
                const LinhaSegAdicional& l = kLinhas[i];
                ControlesLinha& c = linhas_[i];
                c.item->setChecked(true);
                // The exchanges of all items come in one result, so it is walked from the start
                // for each item and filtered by its code.
                for (trocas.first(); trocas.isActive() && !trocas.eof(); trocas.next())
                    if (trocas.field(0)->asInteger() == l.codigo)
                        if (QCheckBox* ck = c.troca(int(trocas.field(1)->asInteger()), l))
                            ck->setChecked(true);
                const data::Field* minimo = itens.field(1);
                c.minimo->setText(minimo->isNull() ? QString() : minimo->asString().trimmed());
                const data::Field* acao = itens.field(2);
                const int a = acao->isNull() ? 0 : int(acao->asInteger());
                // A null action or a number outside the combo's entries selects the blank entry 0,
                // so a stored 7 shows as blank.
                c.acao->setCurrentIndex(a >= 0 && a < c.acao->count() ? a : 0);
            }
        }
        // The ticks were set with the handlers off, so the enabled states are worked out here in
        // one go.
        HabilitaAgora();
    }

    // Gathers the messages of all rows before showing them, so the user can correct everything in
    // one pass. False means the warning was shown.
    bool Valida() {
        QStringList mensagens;
        for (size_t i = 0; i < std::size(kLinhas); ++i) {
            const ControlesLinha& c = linhas_[i];
            const int v = valorMinimo(c.minimo);
            // A disabled minimum is not asked for and passes. Where it is asked, exigeUm refuses
            // negative numbers as well as 0, while the other rows refuse 0.
            if (habilitado(c.minimo) && (kLinhas[i].exigeUm ? v < 1 : v == 0))
                mensagens << QString::fromUtf8(kLinhas[i].mensagemMinimo);
        }
        for (int i : kOrdemAcaoEscolta) {
            const ControlesLinha& c = linhas_[i];
            // Entry 0 is the escort item itself; in the other rows the box looked at is their
            // exchange "Escolta".
            const QCheckBox* ck = i == 0 ? c.item : c.troca(kEscolta, kLinhas[i]);
            const int a = c.acao->currentIndex();
            // 0 is the blank entry and 1 blocks, so with the escort ticked either of them brings
            // the message.
            if (ck->isChecked() && habilitado(c.acao) && (a == 0 || a == 1)) {
                mensagens << QString::fromUtf8(kMensagemAcaoEscolta);
                // The text is the same for all rows, so the first one found is enough.
                break;
            }
        }
        if (mensagens.isEmpty())
            return true;
        // The tab is brought forward before the message, so that the fields it speaks of are in
        // view behind it.
        janela_->pg->setCurrentWidget(
            janela_->conteudoAba(QStringLiteral("tsServicos"))->parentWidget());
        janela_->MsgAviso(QString::fromUtf8(kCabecalhoAviso) + mensagens.join(QLatin1Char('\r')),
                          QStringLiteral("Atenção"));
        return false;
    }

    // Replaces the stored rows by what the controls show. With "Escolta" ticked, exchange "Trava",
    // minimum 1 and the non-blocking action, it writes the item (1, 1, 2) and the exchange (1, 3).
    void Grava(db::Connection& banco) {
        const int regra = janela_->regraAtual();
        // Without a code there is no rule to attach the rows to, and nothing is deleted either.
        if (regra < 1)
            return;
        const db::Params p{{QStringLiteral("CD"), regra}};
        // Exchanges are deleted before items, and below each item is inserted before its
        // exchanges, so at no point does an exchange row stand without its item.
        banco.execute(QStringLiteral("DELETE FROM GerRiscoCliSegAdicionalTroca WHERE "
                                     "cdGerRiscoCli = :CD"),
                      p);
        banco.execute(
            QStringLiteral("DELETE FROM GerRiscoCliSegAdicional WHERE cdGerRiscoCli = :CD"), p);
        // Read once, so all rows of a save carry the same time. As the rows are written anew,
        // dtIncl is the time of this save and not of the first one.
        const QDateTime agora = base::Clock::current().now();
        for (size_t i = 0; i < std::size(kLinhas); ++i) {
            const LinhaSegAdicional& l = kLinhas[i];
            const ControlesLinha& c = linhas_[i];
            // An unticked item is left out together with its exchanges; its absence is what the
            // load reads as unticked.
            if (!c.item->isChecked())
                continue;
            // An empty minimum is stored as 0, and an action that was not set goes from -1 to 0.
            banco.execute(
                QStringLiteral("INSERT INTO GerRiscoCliSegAdicional (cdGerRiscoCli, "
                               "cdSegAdicional, vlMinSegAdicional, vlAcaoSegAdicional, dtIncl, "
                               "dtAlter) VALUES (:CD, :ITEM, :MINIMO, :ACAO, :AGORA, :AGORA)"),
                db::Params{{QStringLiteral("CD"), regra},
                           {QStringLiteral("ITEM"), l.codigo},
                           {QStringLiteral("MINIMO"), valorMinimo(c.minimo)},
                           {QStringLiteral("ACAO"), qMax(0, c.acao->currentIndex())},
                           {QStringLiteral("AGORA"), agora}});
            for (size_t t = 0; t < l.trocas.size(); ++t)
                if (c.trocas[t]->isChecked())
                    banco.execute(QStringLiteral("INSERT INTO GerRiscoCliSegAdicionalTroca "
                                                 "(cdGerRiscoCli, cdSegAdicional, "
                                                 "cdSegAdicionalTroca) VALUES (:CD, :ITEM, "
                                                 ":TROCA)"),
                                  db::Params{{QStringLiteral("CD"), regra},
                                             {QStringLiteral("ITEM"), l.codigo},
                                             {QStringLiteral("TROCA"), l.trocas[t]}});
        }
    }

private:
    // Detaches the group's click handlers while it lives.
    class Desligado {
    public:
        // The connections stay in place; the handlers test the flag and do nothing. The former
        // value is put back instead of false, so an inner guard does not switch the handlers on
        // while an outer one still lives.
        explicit Desligado(ParteSegAdicional& p) : p_(p), antes_(p.desligado_) {
            p_.desligado_ = true;
        }
        ~Desligado() { p_.desligado_ = antes_; }
        Desligado(const Desligado&) = delete;
        Desligado& operator=(const Desligado&) = delete;

    private:
        ParteSegAdicional& p_;
        bool antes_;
    };

    // Each handler carries its row's position and tests desligado_ when the signal comes, so
    // changes made by code under a Desligado pass without effect.
    void liga() {
        for (size_t i = 0; i < std::size(kLinhas); ++i) {
            const LinhaSegAdicional& l = kLinhas[i];
            ControlesLinha& c = linhas_[i];
            QObject::connect(c.item, &QCheckBox::toggled, janela_, [this, i] {
                if (!desligado_)
                    itemClicado(i);
            });
            // These are the escort and immobiliser rows, where the minimum depends on a countable
            // exchange. On the other rows the ticked item has already opened it.
            if (l.regraMinimo == RegraMinimo::ItemETroca)
                for (int codigo : l.contaveis)
                    QObject::connect(c.troca(codigo, l), &QCheckBox::toggled, janela_, [this, i] {
                        if (!desligado_)
                            contavelClicada(i);
                    });
            // The table can ask for this on rows that have an exchange "Escolta"; on the escort's
            // own row troca gives null and there would be nothing to connect.
            if (l.trocaEscoltaAjusta)
                QObject::connect(c.troca(kEscolta, l), &QCheckBox::toggled, janela_, [this, i] {
                    if (!desligado_)
                        escoltaClicada(i);
                });
        }
    }

    // Ticking "Trava" sets its minimum to 1 and leaves the action alone unless the exchange
    // "Escolta" is ticked; ticking "Escolta" sets the action and leaves the minimum blank until a
    // countable exchange is ticked.
    void itemClicado(size_t i) {
        const Desligado d(*this);
        // Runs on every way out, including the early return below. Declared after the Desligado,
        // it runs first, while the handlers are still off.
        const auto fim = qScopeGuard([this] { HabilitaSegAdicionalLinhas(true); });
        const LinhaSegAdicional& l = kLinhas[i];
        ControlesLinha& c = linhas_[i];
        if (!c.item->isChecked()) {
            limpaLinha(i);
            return;
        }
        if (l.regraMinimo == RegraMinimo::ItemOuTroca || c.contavelMarcada(l))
            c.minimo->setText(QStringLiteral("1"));
        // The order of the test matters: the escort row has no exchange "Escolta" and its pointer
        // is null, so its entry has to stay Sempre for the second half to be skipped.
        if (l.acaoAoMarcar == AcaoAoMarcar::Sempre || c.troca(kEscolta, l)->isChecked())
            c.acao->setCurrentIndex(kAcaoNaoBloqueia);
    }

    // The exchanges "Trava" and "Isca" of escort and immobiliser: the number of locks or baits
    // that replace the item is asked exactly while one of them is ticked.
    void contavelClicada(size_t i) {
        ControlesLinha& c = linhas_[i];
        const bool algum = c.contavelMarcada(kLinhas[i]);
        c.rotuloMinimo->setEnabled(algum);
        c.minimo->setEnabled(algum);
        // A number already typed is kept: with "Trava" ticked and 3 typed, ticking "Isca" leaves
        // the 3, and it is cleared when both are unticked.
        if (algum && c.minimo->text().trimmed().isEmpty())
            c.minimo->setText(QStringLiteral("1"));
        if (!algum)
            c.minimo->clear();
    }

    // Offers the non-blocking action when none was chosen yet. A choice already made, such as the
    // blocking entry 1, is left as it is and refused later by Valida.
    void escoltaClicada(size_t i) {
        ControlesLinha& c = linhas_[i];
        if (c.troca(kEscolta, kLinhas[i])->isChecked() && habilitado(c.acao) &&
            c.acao->currentIndex() <= 0)
            c.acao->setCurrentIndex(kAcaoNaoBloqueia);
    }

    // To be called under a Desligado, as its three callers do: setChecked raises the same signal
    // as a click and would run the row's handlers in the middle of the clearing.
    void limpaLinha(size_t i) {
        ControlesLinha& c = linhas_[i];
        c.item->setChecked(false);
        for (QCheckBox* t : c.trocas)
            t->setChecked(false);
        if (!c.minimo->text().isEmpty())
            c.minimo->clear();
        c.acao->setCurrentIndex(-1);
    }

    // Position i holds the controls of kLinhas[i]; the pointers are null until monta fills them.
    std::array<ControlesLinha, std::size(kLinhas)> linhas_;
    // Read again on every move: kept, so that their fields are made once.
    data::DataSet itens_{data::ConnectionFamily::Bde, QStringLiteral("db")};
    data::DataSet trocas_{data::ConnectionFamily::Bde, QStringLiteral("db")};
    // True while a Desligado lives; the click handlers return at once then.
    bool desligado_ = false;
    // The last value given to HabilitaSegAdicional, used by HabilitaAgora.
    bool ligado_ = false;
};

}  // namespace

// Object name of an exchange box, such as "ckTrImobRastSec" for the immobiliser row and code 5. An
// unknown code adds no second suffix.
QString nomeTroca(const LinhaSegAdicional& linha, int codigoTroca) {
    const int outra = linhaDoCodigo(codigoTroca);
    return QStringLiteral("ckTr") + QLatin1String(linha.sufixo) +
           (outra < 0 ? QString() : QLatin1String(kLinhas[outra].sufixo));
}

// A window without this part has nothing to check and passes.
bool ValidaSegAdicional(TfrmCadContingencia& janela) {
    ParteSegAdicional* p = ParteSegAdicional::de(janela);
    return !p || p->Valida();
}

void registraSegurancaAdicional() {
    // Guards against a second registration, which would add the part and its save step twice.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 80, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteSegAdicional>();
                        }});
    // The callbacks receive the window and look up its part at each call, so one registration
    // serves all windows. verifica answers from the controls alone, and grava does the writing on
    // the connection it is handed.
    registraPassoGravacao(
        {.ordem = OrdemGravacao::SegurancaAdicional,
         .nome = QStringLiteral("segurancaAdicional"),
         .pendente = {},
         .grava =
             [](TfrmCadContingencia& janela, db::Connection& banco) {
                 // A window without the part writes nothing, so its stored measures stay as they
                 // are.
                 if (ParteSegAdicional* p = ParteSegAdicional::de(janela))
                     p->Grava(banco);
             },
         .confirmado = {},
         .verifica = [](TfrmCadContingencia& janela) { return ValidaSegAdicional(janela); }});
}

}  // namespace kdv::contingency
