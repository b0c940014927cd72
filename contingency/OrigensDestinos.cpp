// The rule's origins and destinations, read for every rule the rule query shows; a rule not
// saved yet reads with the code -999, that is, empty lists.

#include "contingency/OrigensDestinos.h"

#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"

namespace kdv::contingency {

namespace {

class ParteOrigensDestinos : public ParteListaRegra {
public:
    void carrega(TfrmCadContingencia& janela, int cd) override {
        static const QString origens = sql("GerRiscoCliOri", "cdGerRiscoOri");
        static const QString destinos = sql("GerRiscoCliDest", "cdGerRiscoDest");
        le(*janela.qryOrigens, origens, cd);
        le(*janela.qryDestinos, destinos, cd);
    }
    void habilita(TfrmCadContingencia& janela, const DireitosRegra& direitos,
                  bool ligado) override {
        janela.grdOrigem->setEnabled(ligado || !direitos[Direito::Origens]);
        janela.grdDestino->setEnabled(ligado || !direitos[Direito::Destinos]);
    }
    void reinicia(TfrmCadContingencia& janela) override { carrega(janela, -999); }

private:
    // Table and key names are the two fixed ones above; the rule's code is bound.
    static QString sql(const char* tabela, const char* chave) {
        return QStringLiteral(
                   "SELECT L.%2, L.CdPais, L.CdUF, L.CdCid, C.DSNOMECID FROM %1 L "
                   "(NOLOCK) LEFT OUTER JOIN CIDADE C (NOLOCK) ON C.cdCid = L.CdCid "
                   "WHERE L.cdGerRiscoCli = :CD ORDER BY C.DSNOMECID")
            .arg(QLatin1String(tabela), QLatin1String(chave));
    }
    static void le(data::DataSet& q, const QString& sql, int cd) {
        kdv::SelectSQL(q, sql, db::Params{{QStringLiteral("CD"), cd > 0 ? cd : -999}});
    }
};

}  // namespace

void registraOrigensDestinos() {
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 10, .momentos = Momento::Movimento, .fabrica = [] {
                            return std::make_unique<ParteOrigensDestinos>();
                        }});
}

}  // namespace kdv::contingency
