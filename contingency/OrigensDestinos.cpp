// The rule's origins and destinations, read for every rule the rule query shows; a rule not
// saved yet reads with the code -999, that is, empty lists. A place is added through the place
// chooser: a country, narrowed to a state and a city when they were chosen.

#include "contingency/OrigensDestinos.h"

#include <QPushButton>

#include "contingency/ListasSubRegra.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UGRDest.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

namespace {

// Table, key and counter are the fixed ones of the two lists.
forms::DescricaoSubCadastro descricaoLugares(bool origem) {
    // Both lists share their columns and statements; they differ in table, key column and in where
    // a new key comes from.
    const QString tabela =
        origem ? QStringLiteral("GerRiscoCliOri") : QStringLiteral("GerRiscoCliDest");
    const QString chave =
        origem ? QStringLiteral("cdGerRiscoOri") : QStringLiteral("cdGerRiscoDest");
    forms::DescricaoSubCadastro d;
    d.nome = origem ? QStringLiteral("Origens") : QStringLiteral("Destinos");
    // The outer joins keep a place that has only a country. The joined names serve the grid, so
    // neither the insert nor the update below mentions them.
    d.select = QStringLiteral(
                   "SELECT L.*, P.dsNomePais, E.dsSiglaUF, C.DSNOMECID FROM %1 L (NOLOCK) LEFT "
                   "OUTER JOIN pais P (NOLOCK) ON P.cdPais = L.CdPais LEFT OUTER JOIN estado E "
                   "(NOLOCK) ON E.cdUF = L.CdUF LEFT OUTER JOIN CIDADE C (NOLOCK) ON C.cdCid = "
                   "L.CdCid WHERE L.cdGerRiscoCli = :PAI ORDER BY C.DSNOMECID")
                   .arg(tabela);
    const QString colunas =
        QStringLiteral("cdGerRiscoCli, CdPais, CdUF, CdCid, CdOp, dtIncl, dtAlter");
    const QString valores =
        QStringLiteral(":cdGerRiscoCli, :CdPais, :CdUF, :CdCid, :CdOp, :dtIncl, :dtAlter");
    // The origins insert leaves the key column out, while the destinations one puts it first:
    // INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, ...) VALUES (:cdGerRiscoDest,
    // :cdGerRiscoCli, ...). This goes together with the counter set further down; change one and
    // the other must follow.
    d.insert = origem
                   ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas, valores)
                   : QStringLiteral("INSERT INTO %1 (%4, %2) VALUES (:%4, %3)")
                         .arg(tabela, colunas, valores, chave);
    // The row is found by the key's old value; for origins the condition reads cdGerRiscoOri =
    // :OLD_cdGerRiscoOri.
    d.update = QStringLiteral(
                   "UPDATE %1 SET cdGerRiscoCli = :cdGerRiscoCli, CdPais = :CdPais, CdUF = :CdUF, "
                   "CdCid = :CdCid, CdOp = :CdOp, dtIncl = :dtIncl, dtAlter = :dtAlter WHERE %2 = "
                   ":OLD_%2")
                   .arg(tabela, chave);
    d.exclusao = QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(tabela, chave);
    d.chavePai = QStringLiteral("cdGerRiscoCli");
    d.chave = chave;
    // Only destinations name a counter, because only their insert has a parameter for the key.
    if (!origem)
        d.contador = QStringLiteral("CDGERRISCODEST");
    d.carimbos = carimbosRegra();
    for (const auto& [campo, titulo] :
         {std::pair{"dsNomePais", "País"}, {"dsSiglaUF", "UF"}, {"DSNOMECID", "Cidade"}}) {
        forms::ColunaSubCadastro c;
        c.campo = QLatin1String(campo);
        c.titulo = QString::fromUtf8(titulo);
        c.somenteLeitura = true;
        d.colunas.append(c);
    }
    return d;
}

// Holds one window's pair of lists. The window's own query and grid pointers are set to the same
// objects, so code that goes through the window and code that goes through this part see the same
// rows. monta must run before the other methods, which use the list pointers without a null test.
class ParteOrigensDestinos : public ParteListaRegra {
public:
    void monta(TfrmCadContingencia& janela) override {
        origens_ = monta(janela, true);
        destinos_ = monta(janela, false);
        janela.qryOrigens = origens_->dados();
        janela.qryDestinos = destinos_->dados();
        janela.grdOrigem = origens_->grade();
        janela.grdDestino = destinos_->grade();
    }
    // Any code that is not positive becomes -999, so a rule without a key opens both queries with
    // that value in :PAI rather than leaving the previous rule's rows on show.
    void carrega(TfrmCadContingencia&, int cd) override {
        origens_->abre(cd > 0 ? cd : -999);
        destinos_->abre(cd > 0 ? cd : -999);
    }
    void habilita(TfrmCadContingencia& janela, const DireitosRegra& direitos,
                  bool ligado) override {
        janela.grdOrigem->setEnabled(ligado || !direitos[Direito::Origens]);
        janela.grdDestino->setEnabled(ligado || !direitos[Direito::Destinos]);
        for (auto [lista, direito] :
             {std::pair{origens_, Direito::Origens}, std::pair{destinos_, Direito::Destinos}}) {
            // Adding and removing need both the window's enabled state and the right for that
            // particular list, so one list can be open to changes while the other is not.
            lista->pbAdiciona()->setEnabled(ligado && direitos[direito]);
            lista->pbRemove()->setEnabled(ligado && direitos[direito]);
        }
    }
    void reinicia(TfrmCadContingencia& janela) override { carrega(janela, -999); }

private:
    forms::SubCadastro* monta(TfrmCadContingencia& janela, bool origem) {
        forms::SubCadastro* lista = montaListaRegra(
            janela, descricaoLugares(origem),
            janela.conteudoAba(origem ? QStringLiteral("tsOrigem") : QStringLiteral("tsDestino")));
        lista->dados()->setObjectName(origem ? QStringLiteral("qryOrigens")
                                             : QStringLiteral("qryDestinos"));
        lista->grade()->setObjectName(origem ? QStringLiteral("grdOrigem")
                                             : QStringLiteral("grdDestino"));
        // Rows cannot be typed in the grid; a place comes in through the chooser, which supplies
        // codes and names together.
        lista->grade()->setEditable(false);
        lista->pbAdiciona()->setObjectName(origem ? QStringLiteral("pbOrigMais")
                                                  : QStringLiteral("pbMaisDest"));
        lista->pbRemove()->setObjectName(origem ? QStringLiteral("pbOrigMenos")
                                                : QStringLiteral("pbMenosDest"));
        // The click handlers that have the list as receiver are dropped first. Otherwise one click
        // could both start a blank row and open the chooser.
        QObject::disconnect(lista->pbAdiciona(), &QPushButton::clicked, lista, nullptr);
        QObject::connect(lista->pbAdiciona(), &QPushButton::clicked, lista,
                         [&janela, lista, origem] { escolheLugar(janela, *lista, origem); });
        return lista;
    }

    // The chooser's place becomes a posted row; a closed or countryless chooser, or a rule
    // whose post is refused, adds nothing.
    static void escolheLugar(TfrmCadContingencia& janela, forms::SubCadastro& lista, bool origem) {
        auto dialogo = std::make_unique<TfrmGRDest>(&janela);
        // Only origins replace the title texts; for destinations the chooser keeps the ones it
        // has.
        if (origem) {
            dialogo->setWindowTitle(QStringLiteral("Gerenciamento de Risco para as Origens"));
            dialogo->lblTitulo->setText(QStringLiteral("Origem das Viagens"));
        }
        dialogo->Inicializa();
        ui::ModalRunner::current().run(*dialogo);
        // The country is the one required part, and nothing in the list has been touched yet at
        // this point, so there is nothing to undo.
        if (!dialogo->Confirmou || dialogo->cdpais().isNull())
            return;
        data::DataSet& q = *lista.dados();
        try {
            lista.adiciona();
            // The state tells whether a row was really started. Without this test the values below
            // would be written to whichever row is current.
            if (q.state() != data::DataSetState::Insert)
                return;
            q.fieldByName(QStringLiteral("CdPais")).setValue(dialogo->cdpais());
            // The names come from joins that run only when the list is read, so they are filled by
            // hand here for the new row to show them at once.
            q.fieldByName(QStringLiteral("dsNomePais")).setValue(dialogo->cmbPais->currentText());
            // A state or city that was not chosen stays unset in the row, which then stands for
            // the whole country or the whole state.
            if (!dialogo->cduf().isNull()) {
                q.fieldByName(QStringLiteral("CdUF")).setValue(dialogo->cduf());
                q.fieldByName(QStringLiteral("dsSiglaUF"))
                    .setValue(dialogo->qryEstado->fieldByName(QStringLiteral("dsSiglaUF")).value());
            }
            if (!dialogo->cdCid().isNull()) {
                q.fieldByName(QStringLiteral("CdCid")).setValue(dialogo->cdCid());
                q.fieldByName(QStringLiteral("DSNOMECID"))
                    .setValue(dialogo->cmbCidade->currentText());
            }
            q.post();
        } catch (const std::exception& e) {
            // The unfinished row is cancelled so that it does not linger in the list and get
            // posted by a later save. The state is tested because the failure may come before the
            // insert began.
            if (q.state() == data::DataSetState::Insert)
                q.cancel();
            // An Abort is a silent refusal, so only other errors are shown.
            if (!dynamic_cast<const data::Abort*>(&e))
                controls::showControlError(e);
        }
    }

    // Set by monta; the lists are built with the tab's content as their parent, and this class
    // does not delete them.
    forms::SubCadastro* origens_ = nullptr;
    forms::SubCadastro* destinos_ = nullptr;
};

}  // namespace

void registraOrigensDestinos() {
    // registraPassoGravacao does not look for an existing step of the same name, so a second run
    // would add both save steps twice. The part itself is made anew by each call of the factory.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 10, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteOrigensDestinos>();
                        }});
    // The order of these two calls does not matter: the steps are sorted by their places, 400 for
    // destinations and 500 for origins.
    registraGravacaoLista(QStringLiteral("Destinos"), OrdemGravacao::Destinos);
    registraGravacaoLista(QStringLiteral("Origens"), OrdemGravacao::Origens);
}

}  // namespace kdv::contingency
