// The products of a rule: the customer's products the rule can take beside those linked to it.
// Moves stay in the window until the save, which inserts the links not stored yet and, when a
// product left the list, deletes the links of the products no longer listed.

#include "contingency/ProdutosRegra.h"

#include <QLayout>
#include <QPushButton>
#include <QSet>
#include <stdexcept>

#include "contingency/ListasPicker.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadProdCli.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::contingency {

namespace {

using controls::PickerMove;
using controls::StringGrid;
using controls::TwoListPicker;

// One window's product lists: the source grid holds what the customer has on offer and the target
// grid what is linked to the rule. Choosing a rule only schedules the reading; garante is called
// wherever the rows are really needed. Moves change the grids and the window's flags, never the
// database, and the save steps below later work from the target grid.
class ParteProdutos : public ParteListaRegra, public PartePorJanela<ParteProdutos> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        consulta_ = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
        carga_ = std::make_unique<CargaAdiada>(&janela, [this](int cd) { le(cd); });
        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("Código")};
        d.widths = {360, 80};
        d.source = {QStringLiteral("sgSrc"),
                    QStringLiteral("Produtos do cliente"),
                    QStringLiteral("Clique duas vezes sobre o Produto para adicioná-lo à regra."),
                    {}};
        controls::PickerTarget alvo;
        alvo.list = {QStringLiteral("sgDst"),
                     QStringLiteral("Produtos vinculados à regra"),
                     QStringLiteral("Clique duas vezes sobre o Produto para retirá-lo da regra."),
                     {}};
        // Rows are identified by column 1, the product code, which is also the column
        // codigosVinculados reads for the save.
        alvo.keyIn = alvo.keyOut = 1;
        alvo.oneIn = {QStringLiteral("pbODUmProd"),
                      QStringLiteral("Adicionar produto atual na regra.")};
        alvo.allIn = {QStringLiteral("pbODTudoProd"),
                      QStringLiteral("Adicionar todos os produtos à regra.")};
        alvo.oneOut = {QStringLiteral("pbDOUmProd"),
                       QStringLiteral("Remover produto atual na regra.")};
        alvo.allOut = {QStringLiteral("pbDOTudoProd"),
                       QStringLiteral("Remover todos os produtos da regra.")};
        d.targets = {alvo};
        d.enterMoves = true;
        d.allowed = [this](const PickerMove&) { return janela_->Direitos[Direito::Produtos]; };
        // The scheduled reading must happen before the move. Read afterwards, the rows from the
        // database would replace the lists and the move would be lost.
        d.before = [this](const PickerMove&) {
            carga_->garante();
            return true;
        };
        // ProdutosRemovidos decides whether the deletion step runs at all, so a move out of the
        // list must set it.
        d.after = [this](const PickerMove& m) {
            (m.inward ? janela_->ProdutosIncluidos : janela_->ProdutosRemovidos) = true;
            janela_->Modificado = true;
        };
        ligaFocoLista(d, janela);

        QWidget* aba = janela.conteudoAba(QStringLiteral("tsProdutos"));
        // The window already owns a grid for the linked products. It leaves the tab's layout and
        // is handed to the picker, so the save functions can keep reading it as janela.sgDst.
        aba->layout()->removeWidget(janela.sgDst);
        picker_ = new TwoListPicker(std::move(d), aba, janela.sgDst);
        picker_->setObjectName(QStringLiteral("pkProdutos"));
        aba->layout()->addWidget(picker_);
        pbProdutos_ = new QPushButton(QStringLiteral("Produtos do cliente"), aba);
        pbProdutos_->setObjectName(QStringLiteral("pbProdutos"));
        pbProdutos_->setToolTip(QStringLiteral("Víncular produtos ao cliente"));
        aba->layout()->addWidget(pbProdutos_);
        forms::connectGuarded(pbProdutos_, &janela, [this] { pbProdutosClick(); });
    }

    void carrega(TfrmCadContingencia&, int cd) override { carga_->agenda(cd); }

    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        const bool pode = ligado && direitos[Direito::Produtos];
        // These are the four buttons of the only target: in and out, each for one product or for
        // all.
        for (bool dentro : {true, false})
            for (bool todas : {false, true})
                picker_->button(0, dentro, todas)->setEnabled(pode);
        pbProdutos_->setEnabled(pode);
    }

    // A new rule: nothing linked, every product of the customer on offer.
    void reinicia(TfrmCadContingencia&) override {
        // The linked list is emptied at once rather than when the scheduled reading runs, so the
        // previous rule's products do not stay on show for the new one.
        TwoListPicker::clear(*picker_->target(0));
        carga_->agenda(0);
    }

    void garante() { carga_->garante(); }
    StringGrid& vinculados() const { return *picker_->target(0); }

    void CarregaProdutosDisponiveis(int cdCli, int cd) {
        // The procedure takes an empty text for a rule not saved yet.
        QList<QStringList> linhas;
        if (SelectSQL(*consulta_,
                      QStringLiteral("EXEC ZUPspProdutoClienteDispContingencia :CDCLI, :CDREGRA"),
                      db::Params{{QStringLiteral("CDCLI"), cdCli},
                                 {QStringLiteral("CDREGRA"),
                                  cd > 0 ? QVariant(QString::number(cd)) : QVariant(QString())}}))
            linhas = leLinhas();
        // When the query yields nothing, the list is filled from an empty set, so no products of
        // an earlier customer or rule remain.
        preencheLista(*picker_->source(), linhas);
    }

    void CarregaProdutosRegra(int cd) {
        QList<QStringList> linhas;
        if (SelectSQL(*consulta_,
                      QStringLiteral("SELECT prod.dsprod, grp.cdprod FROM gerriscocliprod grp "
                                     "(NOLOCK) LEFT JOIN produtos prod (NOLOCK) ON grp.cdprod = "
                                     "prod.cdprod WHERE grp.cdgerriscocli = :CD ORDER BY "
                                     "prod.dsprod"),
                      db::Params{{QStringLiteral("CD"), cd}}))
            linhas = leLinhas();
        preencheLista(vinculados(), linhas);
    }

    void pbProdutosClick() {
        // The right is tested here as well as on the button, so the handler does not depend on
        // habilita having run.
        if (!janela_->Direitos[Direito::Produtos])
            return;
        auto dialogo = std::make_unique<TfrmCadProdCli>(janela_);
        dialogo->CodModulo = 20;
        dialogo->CdCliente = janela_->CdCliente;
        dialogo->Inicializa();
        const int r = ui::ModalRunner::current().run(*dialogo);
        // The lists are read again only when the dialog was accepted and reports that it stored
        // something.
        if (r == QDialog::Accepted && dialogo->Gravou) {
            // A reading still scheduled is finished first, so it cannot run later over the lists
            // read below.
            carga_->garante();
            CarregaProdutosDisponiveis(janela_->CdCliente, janela_->regraAtual());
            if (janela_->editando())
                CarregaProdutosRegra(janela_->regraAtual());
        }
    }

private:
    // Both readings use the same query object. That works because each copies its rows into a list
    // of texts before the next one reopens the query.
    void le(int cd) {
        CarregaProdutosDisponiveis(janela_->CdCliente, cd);
        CarregaProdutosRegra(cd);
    }

    // Name and code of the rows whose name, without trailing blanks, is not empty.
    QList<QStringList> leLinhas() {
        QList<QStringList> linhas;
        // The field objects are looked up once; they give the value of the current row as the loop
        // advances.
        const data::Field* nome = &consulta_->fieldByName(QStringLiteral("DSPROD"));
        const data::Field* codigo = &consulta_->fieldByName(QStringLiteral("CDPROD"));
        for (consulta_->first(); !consulta_->eof(); consulta_->next()) {
            const QString n = semBrancosADireita(nome->asString());
            // The code is trimmed on both sides because the save compares codes as text, where a
            // padded code would look like a different product.
            if (!n.isEmpty())
                linhas.append({n, codigo->asString().trimmed()});
        }
        return linhas;
    }

    data::DataSet* consulta_ = nullptr;
    std::unique_ptr<CargaAdiada> carga_;
    TwoListPicker* picker_ = nullptr;
    QPushButton* pbProdutos_ = nullptr;
};

// Starts at row 1, below the headings, and skips rows without a code, so a grid showing just a
// blank row gives an empty list.
QStringList codigosVinculados(const StringGrid& grade) {
    QStringList codigos;
    for (int r = 1; r < grade.rows(); ++r)
        if (const QString c = grade.cell(1, r).trimmed(); !c.isEmpty())
            codigos << c;
    return codigos;
}

// Every listed product not yet linked to the rule gets its link, with keys drawn in one call.
void gravaIncluidos(TfrmCadContingencia& janela, db::Connection& banco) {
    const StringGrid& grade = *janela.sgDst;
    // Cells are addressed by column, then row: this is the name in the first row below the
    // headings. If it is blank, nothing is linked and the database is not asked.
    if (grade.cell(0, 1).trimmed().isEmpty())
        return;
    const int regra = janela.regraAtual();
    const db::Params daRegra{{QStringLiteral("CD"), regra}};
    // The links already stored are read through the save's own connection, so the comparison is
    // made inside the same transaction as the inserts.
    QSet<QString> guardados;
    const db::ExecResult lidos = banco.execute(
        QStringLiteral("SELECT cdProd FROM GerRiscoCliProd WHERE cdGerRiscoCli = :CD"), daRegra);
    if (!lidos.resultSets.isEmpty())
        for (const QVariantList& l : lidos.resultSets.first().rows)
            guardados.insert(l.value(0).toString());
    QStringList novos;
    for (const QString& c : codigosVinculados(grade))
        if (!guardados.contains(c)) {
            // Each new code joins the known ones, so a product listed twice gets one link. With 5
            // stored and 5, 7, 7 listed, only one 7 is new.
            guardados.insert(c);
            novos << c;
        }
    if (novos.isEmpty())
        return;
    // The whole block of keys is requested at once, and the value returned is taken as the last
    // key of the block.
    QList<db::ProcParam> chave{{QStringLiteral("Campo"), QStringLiteral("CDGERRISCOPROD")},
                               {QStringLiteral("inc"), int(novos.size())}};
    const db::ProcResult r = banco.callProcedure(QStringLiteral("BuscaID;1"), chave);
    const int ultima = r.resultSets.isEmpty() || r.resultSets.first().rows.isEmpty()
                           ? 0
                           : r.resultSets.first().rows.first().value(0).toInt();
    // A missing result counts as 0, which is below the number of new products and so ends here
    // too. The exception makes the save roll back instead of inserting zero or negative keys.
    if (ultima < int(novos.size()))
        throw std::runtime_error("Não foi possível gerar o código do produto da regra.");
    // Seconds are dropped, 14:35:48 becoming 14:35:00, and all links of this save share the same
    // time.
    QDateTime agora = DataHoraServidor();
    agora.setTime(QTime(agora.time().hour(), agora.time().minute()));
    const QVariant operador = operadorDaGravacao();
    // Counting starts just before the block: with 3 new products and 120 returned, cd starts at
    // 117 and the links get 118, 119 and 120.
    int cd = ultima - int(novos.size());
    for (const QString& produto : novos)
        banco.execute(QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, "
                                     "cdGerRiscoCli, cdProd, CdOp, dtIncl) VALUES (:CHAVE, :CD, "
                                     ":PROD, :OP, :DT)"),
                      db::Params{{QStringLiteral("CHAVE"), ++cd},
                                 {QStringLiteral("CD"), regra},
                                 {QStringLiteral("PROD"), produto.toInt()},
                                 {QStringLiteral("OP"), operador},
                                 {QStringLiteral("DT"), agora}});
}

// The links of products no longer listed (all of them when the list is empty) are deleted.
void gravaRemovidos(TfrmCadContingencia& janela, db::Connection& banco) {
    const int regra = janela.regraAtual();
    // A rule without a key has no stored links to delete.
    if (regra < 1)
        return;
    const QStringList codigos = codigosVinculados(*janela.sgDst);
    // The empty list has its own statement, so removing everything does not depend on how
    // f_SplitChar treats an empty text.
    if (codigos.isEmpty())
        banco.execute(QStringLiteral("DELETE FROM GerRiscoCliProd WHERE cdGerRiscoCli = :CD"),
                      db::Params{{QStringLiteral("CD"), regra}});
    else
        banco.execute(QStringLiteral("DELETE FROM GerRiscoCliProd WHERE cdGerRiscoCli = :CD AND "
                                     "cdProd NOT IN (SELECT * FROM dbo.f_SplitChar(:CODIGOS, "
                                     "','))"),
                      db::Params{{QStringLiteral("CD"), regra},
                                 {QStringLiteral("CODIGOS"), codigos.join(QLatin1Char(','))}});
}

}  // namespace

void registraProdutosRegra() {
    static bool feito = false;
    // Without this guard a second call would register the save steps again, and each save would
    // run them twice.
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 20,
                        .momentos = Momento::Movimento | Momento::EscolhaRegra,
                        .fabrica = [] { return std::make_unique<ParteProdutos>(); }});
    // With no pending test this step runs in every save, whether or not a product was moved;
    // gravaIncluidos compares the list with the stored links and returns early when nothing is
    // new.
    registraPassoGravacao({.ordem = OrdemGravacao::ProdutosIncluidos,
                           .nome = QStringLiteral("produtosIncluidos"),
                           .pendente = {},
                           .grava = gravaIncluidos,
                           .confirmado = {},
                           // the lists of the rule shown are read before the save looks at them
                           .verifica = [](TfrmCadContingencia& janela) {
                               // A window that has no products part has nothing to read, and the
                               // save goes on.
                               if (ParteProdutos* p = ParteProdutos::de(janela))
                                   p->garante();
                               return true;
                           }});
    // Runs after the inserts, place 1100 against 1000. The links just added survive because their
    // products are in the same list that the deletion spares. It needs no check of its own, since
    // the step above has already had the lists read before any write.
    registraPassoGravacao(
        {.ordem = OrdemGravacao::ProdutosRemovidos,
         .nome = QStringLiteral("produtosRemovidos"),
         .pendente = [](const TfrmCadContingencia& janela) { return janela.ProdutosRemovidos; },
         .grava = gravaRemovidos,
         .confirmado = {},
         .verifica = {}});
}

}  // namespace kdv::contingency
