// The tracking companies a trip of the rule may use: every technology company serving the
// customer, beside those the rule accepts as satellite tracker and those it accepts as GPRS
// tracker (one company may be in both). The rule row keeps each choice as a code-list text;
// adding copies from the offer, which keeps every company, and the save writes both texts after
// the rule's post. A code of a company that no longer serves the customer is not listed, and so
// leaves the text at the next save.

#include "contingency/TecnologiaRegra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QPushButton>

#include "contingency/ListasPicker.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::contingency {

namespace {

using controls::PickerMove;
using controls::PickerTrigger;
using controls::TwoListPicker;

constexpr int kSatelital = 0;
constexpr int kGPRS = 1;

Direito direitoDe(int alvo) {
    return alvo == kSatelital ? Direito::TecnologiaSatelital : Direito::TecnologiaGPRS;
}

class ParteTecnologia : public ParteListaRegra, public PartePorJanela<ParteTecnologia> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("Código")};
        d.widths = {300};
        d.hidden = {1};
        d.source = {QStringLiteral("sgSrcEmpTecno"),
                    QStringLiteral("Empresas tecnologia"),
                    QStringLiteral("Clique duas vezes para adicionar a empresa nos dois Grids."),
                    {}};
        const auto alvo = [](const char* grade, const char* titulo, const char* umDentro,
                             const char* todosDentro, const char* umFora, const char* todosFora) {
            controls::PickerTarget t;
            t.list = {QLatin1String(grade),
                      QString::fromUtf8(titulo),
                      QStringLiteral("Clique duas vezes sobre a empresa para retirá-la do Grid."),
                      {}};
            t.keyIn = t.keyOut = 1;
            t.oneIn = {QLatin1String(umDentro), QStringLiteral("Adicionar empresa")};
            t.allIn = {QLatin1String(todosDentro), QStringLiteral("Adicionar todas as empresas")};
            t.oneOut = {QLatin1String(umFora), QStringLiteral("Remover empresa")};
            t.allOut = {QLatin1String(todosFora), QStringLiteral("Remover todas as empresas")};
            return t;
        };
        d.targets = {
            alvo("sgDstEmpTecSat", "Valida rastreador do tipo Satelital", "btnEnvUmaEmpTecSat",
                 "btnEnvTodasEmpTecSat", "btnExcUmaEmpTecSat", "btnExcTodasEmpTecSat"),
            alvo("sgDstEmpTecGPRS", "Valida rastreador do tipo GPRS", "btnEnvUmaEmpTecGPRS",
                 "btnEnvTodasEmpTecGPRS", "btnExcUmaEmpTecGPRS", "btnExcTodasEmpTecGPRS")};
        d.sourceKeepsRows = true;
        d.doubleClickTargets = {kSatelital, kGPRS};
        d.allowed = [this](const PickerMove& m) { return permitido(m); };
        d.before = [this](const PickerMove&) {
            carga_->garante();
            return true;
        };
        d.after = [this](const PickerMove&) { janela_->Modificado = true; };
        ligaFocoLista(d, janela);
        QWidget* aba = janela.conteudoAba(QStringLiteral("tsTipoRastreador"));
        picker_ = new TwoListPicker(std::move(d), aba);
        picker_->setObjectName(QStringLiteral("pkEmpTecnologia"));
        aba->layout()->addWidget(picker_);
        carga_ = std::make_unique<CargaAoMostrar>(
            janela.findChild<QWidget*>(QStringLiteral("tsTipoRastreador")),
            [this] { CarregaEmpresasTecnologia(); }, false);

        // "Inteligência embarcada": its combo is open exactly while the box is ticked; unticked
        // during an edit, the combo goes back to its blank item.
        auto* ie = qobject_cast<QCheckBox*>(janela.controle(QStringLiteral("flExigeVeicPossuiIE")));
        QObject::connect(ie, &QCheckBox::clicked, &janela, [this, ie] {
            forms::guarded([this, ie] { ckbExigeVeicPossuiIEClick(ie->isChecked()); });
        });
    }

    void carrega(TfrmCadContingencia&, int) override { pedeLeitura(); }

    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        for (int t : {kSatelital, kGPRS})
            for (bool dentro : {true, false})
                for (bool todas : {false, true})
                    picker_->button(t, dentro, todas)->setEnabled(ligado && direitos[direitoDe(t)]);
    }

    void reinicia(TfrmCadContingencia&) override { pedeLeitura(); }

    // A waiting read made now (before the save writes the texts).
    void garante() { carga_->garante(); }

    // The customer's companies by name; each also in the lists whose text holds its code, as the
    // rule had them when the read was asked for. A rule being inserted holds none yet.
    void CarregaEmpresasTecnologia() {
        const auto& [cdCli, satelital, gprs] = pedida_;
        QList<QStringList> todas, lSat, lGPRS;
        data::DataSet& q = empresas_;
        if (SelectSQL(q,
                      QStringLiteral("SELECT P.cdpfj, P.dsnome FROM CadastroPFJ P (NOLOCK) WHERE "
                                     "P.cdpfj IN (SELECT E.cdEmpRastrea FROM CliEmpRastr E "
                                     "(NOLOCK) WHERE E.cdCli = :CDCLI) ORDER BY P.dsnome"),
                      db::Params{{QStringLiteral("CDCLI"), cdCli}}))
            for (q.first(); !q.eof(); q.next()) {
                const QStringList linha{semBrancosADireita(q.field(1)->asString()),
                                        q.field(0)->asString().trimmed()};
                if (ListaContemCodigo(satelital, linha[1]))
                    lSat.append(linha);
                if (ListaContemCodigo(gprs, linha[1]))
                    lGPRS.append(linha);
                todas.append(linha);
            }
        q.close();
        preencheLista(*picker_->source(), todas);
        preencheLista(*picker_->target(kSatelital), lSat);
        preencheLista(*picker_->target(kGPRS), lGPRS);
    }

    // The list's text; none accepted is an empty text.
    QString texto(int alvo) const {
        const QString t = MontaListaCodigos(*picker_->target(alvo), QStringLiteral("M"));
        return t == QLatin1String("||") ? QString() : t;
    }

private:
    struct Leitura {
        QVariant cdCli;
        QString satelital, gprs;
    };

    // The rule shown now is the one the lists are read for, whenever the read is made.
    void pedeLeitura() {
        data::DataSet* regra = janela_->QueryPri;
        pedida_ = {janela_->CdCliente, {}, {}};
        if (regra->isActive() && regra->rowCount() > 0) {
            pedida_.cdCli = regra->fieldByName(QStringLiteral("CdCli")).value();
            if (regra->state() != data::DataSetState::Insert) {
                pedida_.satelital =
                    regra->fieldByName(QStringLiteral("dsValidaRastSatelital")).asString();
                pedida_.gprs = regra->fieldByName(QStringLiteral("dsValidaRastGPRS")).asString();
            }
        }
        carga_->pede();
    }

    bool permitido(const PickerMove& m) const {
        // A double-click on the offer adds to both lists when either add button is open.
        if (m.inward && m.trigger == PickerTrigger::DoubleClick)
            return picker_->button(kSatelital, true, false)->isEnabled() ||
                   picker_->button(kGPRS, true, false)->isEnabled();
        return janela_->Direitos[direitoDe(m.target)] &&
               picker_->button(m.target, m.inward, m.all)->isEnabled();
    }

    void ckbExigeVeicPossuiIEClick(bool marcado) {
        QComboBox* combo = janela_->cmbBloqueiaVeicPossuiIE;
        combo->setEnabled(marcado);
        if (!marcado && janela_->editando())
            combo->setCurrentIndex(0);
    }

    TwoListPicker* picker_ = nullptr;
    std::unique_ptr<CargaAoMostrar> carga_;
    Leitura pedida_;
    // Read again on every move: kept, so that its fields are made once.
    data::DataSet empresas_{data::ConnectionFamily::Bde, QStringLiteral("db")};
};

// Both texts, bound, once the rule has its code.
void gravaTextos(TfrmCadContingencia& janela, db::Connection& banco) {
    ParteTecnologia* parte = ParteTecnologia::de(janela);
    const int regra = janela.regraAtual();
    if (!parte || regra < 1)
        return;
    parte->garante();
    banco.execute(QStringLiteral("UPDATE GerRiscoCli SET dsValidaRastSatelital = :SAT, "
                                 "dsValidaRastGPRS = :GPRS WHERE cdGerRiscoCli = :CD"),
                  db::Params{{QStringLiteral("SAT"), parte->texto(kSatelital)},
                             {QStringLiteral("GPRS"), parte->texto(kGPRS)},
                             {QStringLiteral("CD"), regra}});
}

}  // namespace

void registraTecnologiaRegra() {
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 50, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteTecnologia>();
                        }});
    registraPassoGravacao({.ordem = OrdemGravacao::TextosTecnologia,
                           .nome = QStringLiteral("textosTecnologia"),
                           .pendente = {},
                           .grava = gravaTextos,
                           .confirmado = {},
                           .verifica = {}});
    registraGruposComandoRegra();
    registraAlertasTecnologia();
}

}  // namespace kdv::contingency
