/*
 * Ties a generic sub-register list to the rule window. A list is built once on its tab and given
 * an object name, and the save step keeps only that name, so each call finds the list again in the
 * window it receives. Before a row is added, the rule itself is posted if it has no key yet, since
 * the row must carry that key. Changes then stay pending in the list's data set until the step
 * applies them, and they are settled after the commit.
 */
#include "contingency/ListasSubRegra.h"

#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"
#include "platform/data/DataSet.h"

namespace kdv::contingency {

using data::DataSetState;

forms::Carimbos carimbosRegra() {
    forms::Carimbos c;
    c.inclusao = "dtIncl";
    c.alteracao = "dtAlter";
    c.operador = "CdOp";
    c.horaServidor = true;
    return c;
}

forms::SubCadastro* montaListaRegra(TfrmCadContingencia& janela,
                                    forms::DescricaoSubCadastro descricao, QWidget* pai) {
    // The name is taken before the descriptor is moved into the list; after the move
    // descricao.nome could be empty.
    const QString nome = QStringLiteral("sc") + descricao.nome;
    auto* lista =
        new forms::SubCadastro(std::move(descricao), pai, [] { return CodigoUsuario().toInt(); });
    lista->setObjectName(nome);
    lista->podeAdiciona = [&janela] { return garanteChaveRegra(janela); };
    // Only a row being inserted takes the rule's key, so editing a stored row leaves its key
    // alone. A descriptor without chavePai gets no key.
    lista->antesDePostar = [lista, &janela] {
        data::DataSet& q = *lista->dados();
        const QString& pai = lista->descricao().chavePai;
        if (q.state() == DataSetState::Insert && !pai.isEmpty())
            q.fieldByName(pai).setValue(janela.regraAtual());
    };
    data::DataSet* dados = lista->dados();
    // The signal alone does not count as a change: without this test, merely reading or scrolling
    // the rows could mark the window modified.
    QObject::connect(dados, &data::DataSet::dataChanged, lista, [dados, &janela] {
        if (dados->updatesPending() || dados->state() == DataSetState::Edit ||
            dados->state() == DataSetState::Insert)
            janela.Modificado = true;
    });
    return lista;
}

forms::SubCadastro* listaRegra(const TfrmCadContingencia& janela, const QString& nome) {
    return janela.findChild<forms::SubCadastro*>(QStringLiteral("sc") + nome);
}

bool garanteChaveRegra(TfrmCadContingencia& janela) {
    data::DataSet& regra = *janela.QueryPri;
    if (!regra.isActive() || regra.rowCount() == 0)
        return false;
    if (janela.regraAtual() > 0)
        return true;
    // A rule without a key can be posted only while the window is editing.
    if (!janela.editando())
        return false;
    try {
        regra.post();
    } catch (const data::Abort&) {
        return false;
    } catch (const std::exception& e) {
        MostraErroBanco(e);
        return false;
    }
    // A post that returns normally is not enough; the key is read again and must be positive.
    return janela.regraAtual() > 0;
}

void registraGravacaoLista(const QString& nome, int ordem) {
    registraPassoGravacao(
        {.ordem = ordem,
         .nome = nome,
         .pendente =
             [nome](const TfrmCadContingencia& janela) {
                 const forms::SubCadastro* l = listaRegra(janela, nome);
                 return l && l->dados()->isActive() && l->dados()->updatesPending();
             },
         .grava = [nome](
                      TfrmCadContingencia& janela,
                      db::Connection&) { listaRegra(janela, nome)->dados()->applyUpdatesKept(); },
         .confirmado =
             [nome](TfrmCadContingencia& janela) {
                 if (forms::SubCadastro* l = listaRegra(janela, nome); l && l->dados()->isActive())
                     l->dados()->commitUpdates();
             },
         // A row still being edited is posted before the transaction opens (a refused post
         // stops the save).
         .verifica =
             [nome](TfrmCadContingencia& janela) {
                 forms::SubCadastro* l = listaRegra(janela, nome);
                 if (!l || !l->dados()->isActive())
                     return true;
                 try {
                     l->dados()->checkBrowseMode();
                 } catch (const data::Abort&) {
                     return false;
                 } catch (const std::exception& e) {
                     MostraErroBanco(e);
                     return false;
                 }
                 return true;
             }});
}

}  // namespace kdv::contingency
