// The shippers a rule is restricted to: the customer's shippers not linked to the rule beside
// those linked. Links change in memory with a history entry per action; the rule's save rewrites
// the links, drops the rule's risk areas that none of its shippers has (default areas stay) and
// writes the history, inside the save's transaction.

#include "contingency/EmbarcadoresRegra.h"

#include <QLayout>
#include <QPushButton>

#include "contingency/HistoricoEmbarcadores.h"
#include "contingency/ListasPicker.h"
#include "contingency/PassosGravacao.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::contingency {

namespace {

using controls::PickerMove;
using controls::StringGrid;
using controls::TwoListPicker;

// Position of the shipper code in the rows built by leLinhas: name, CNPJ, code. Both grids use it,
// for the picker's keys and for reading the codes back.
constexpr int kColunaCodigo = 2;
const QString kAcaoPodaAreas = QStringLiteral("Desvinc. por embarcador");

// The grid of linked shippers is itself the working copy of the links: the save reads the codes
// from it. Only the history entries and the codes of the move in progress are kept apart.
class ParteEmbarcadores : public ParteListaRegra, public PartePorJanela<ParteEmbarcadores> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        consulta_ = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
        // Loads are only scheduled when the rule changes. Whatever reads the grids to move or save
        // must first call garante, or it could work on the rows of another rule.
        carga_ =
            std::make_unique<CargaAdiada>(&janela, [this](int cd) { CarregaEmbarcadoresGR(cd); });
        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("CNPJ"), QStringLiteral("Código")};
        d.widths = {300, 130, 70};
        d.source = {QStringLiteral("grdEmbarcadoresDisp"),
                    QStringLiteral("Embarcadores do Cliente"),
                    {},
                    {}};
        controls::PickerTarget alvo;
        alvo.list = {QStringLiteral("grdEmbarcadoresVinc"),
                     QStringLiteral("Embarcadores vinculados à regra"),
                     {},
                     {}};
        alvo.keyIn = alvo.keyOut = kColunaCodigo;
        alvo.oneIn = {QStringLiteral("actEmbVinculaUm"), {}};
        alvo.allIn = {QStringLiteral("actEmbVinculaTodos"), {}};
        alvo.oneOut = {QStringLiteral("actEmbRemoveUm"), {}};
        alvo.allOut = {QStringLiteral("actEmbRemoveTodos"), {}};
        d.targets = {alvo};
        d.allowed = [this](const PickerMove&) { return janela_->Direitos[Direito::Embarcadores]; };
        // The two hooks work as a pair: the first notes the codes while the rows are still in the
        // list they leave, the second logs them once the move is done.
        d.before = [this](const PickerMove& m) { return antesDeMover(m); };
        d.after = [this](const PickerMove& m) { depoisDeMover(m); };
        ligaFocoLista(d, janela);
        QWidget* aba = janela.conteudoAba(QStringLiteral("tsEmbarcador"));
        // The descriptor is moved into the picker here, so every setting and callback has to be in
        // place before this line.
        picker_ = new TwoListPicker(std::move(d), aba);
        picker_->setObjectName(QStringLiteral("pkEmbarcadores"));
        aba->layout()->addWidget(picker_);
        // No permission has been given yet, so the four move buttons start disabled until habilita
        // runs.
        atualizaAcoes();
    }

    void carrega(TfrmCadContingencia&, int cd) override { carga_->agenda(cd); }

    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        // Kept in a field because the buttons are also re-evaluated after each load and move, when
        // no rights are passed in.
        permitido_ = ligado && direitos[Direito::Embarcadores];
        atualizaAcoes();
    }

    // A new rule: nothing linked, every shipper of the customer on offer.
    void reinicia(TfrmCadContingencia&) override { carga_->agenda(0); }

    void garante() { carga_->garante(); }

    // The links of the rule just posted, its risk areas pruned by them, then the history.
    void GravaEmbarcadoresGR(db::Connection& banco) {
        const int regra = janela_->regraAtual();
        const db::Params pRegra{{QStringLiteral("REGRA"), regra}};
        // The links are replaced as a whole, so an unlinked shipper needs no delete of its own. If
        // the rule had 12 and 15 and the grid now holds 15 and 20, both old rows go and 15 and 20
        // are inserted.
        banco.execute(QStringLiteral("DELETE FROM GerRiscoCliEmb WHERE cdGerRiscoCli = :REGRA"),
                      pRegra);
        const QList<int> codigos = codigosVinculados();
        for (int embarcador : codigos)
            banco.execute(
                QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, "
                               "cdEmbarcador) VALUES (:REGRA, :EMB)"),
                db::Params{{QStringLiteral("REGRA"), regra}, {QStringLiteral("EMB"), embarcador}});
        // With no shipper linked the rule is not restricted, and the NOT EXISTS of the pruning
        // would hold for every area, removing all that are not default ones. The pruning reads the
        // links from the table, so it must come after the inserts above.
        if (!codigos.isEmpty())
            podaAreas(banco, regra);
        GravaHistoricoEmbGR(banco, regra);
    }

    void GravaHistoricoEmbGR(db::Connection& banco, int regra) {
        // The entries are written but not cleared here: if the transaction fails they are still in
        // memory for the next attempt.
        for (const THistorico& h : historico_)
            GravaHistoricoEmbarcador(banco, regra, h.cdEmbarcador, h.cdOp, h.dsAcao);
    }

    // After the commit: the actions are in the history table.
    void historicoGravado() { historico_.clear(); }

    const QList<THistorico>& historico() const { return historico_; }

private:
    // The rule's areas that are no default area and belong to none of its shippers leave the
    // rule, each with its row in the areas' history.
    void podaAreas(db::Connection& banco, int regra) {
        // One condition serves both statements, so the areas logged are the areas deleted. A null
        // flPadrao counts as not default, and an area with no row in AreaRisco is left alone
        // because the EXISTS fails.
        const QString fora = QStringLiteral(
            "FROM GerRiscoCliAreaRisco WHERE GerRiscoCliAreaRisco.cdCli = :CLI AND "
            "GerRiscoCliAreaRisco.cdGerRiscoCli = :REGRA AND EXISTS (SELECT 1 FROM AreaRisco A "
            "WHERE A.cdAreaRisco = GerRiscoCliAreaRisco.cdAreaRisco AND ISNULL(A.flPadrao, 0) <> "
            "1) AND NOT EXISTS (SELECT 1 FROM AreaRiscoEmbarcador AE INNER JOIN GerRiscoCliEmb E "
            "ON E.cdEmbarcador = AE.cdEmbarcador WHERE AE.cdAreaRisco = "
            "GerRiscoCliAreaRisco.cdAreaRisco AND E.cdGerRiscoCli = :REGRA)");
        const db::Params p{{QStringLiteral("CLI"), janela_->CdCliente},
                           {QStringLiteral("REGRA"), regra},
                           {QStringLiteral("ACAO"), kAcaoPodaAreas},
                           {QStringLiteral("OP"), CodigoUsuario()}};
        // Must run before the delete, since it selects the very rows that are about to go.
        banco.execute(QStringLiteral("INSERT INTO GerRiscoCliAreaRiscoHist (cdCli, "
                                     "cdGerRiscoCli, cdAreaRisco, dsAcao, cdOpIncl, dtIncl) SELECT "
                                     "cdCli, cdGerRiscoCli, cdAreaRisco, :ACAO, :OP, GETDATE() ") +
                          fora,
                      p);
        banco.execute(QStringLiteral("DELETE ") + fora, p);
    }

    // The rule's links, then the shippers on offer.
    void CarregaEmbarcadoresGR(int cd) {
        // Entries of moves not yet saved belong to the lists being replaced, so a reload drops
        // them.
        historico_.clear();
        QList<QStringList> linhas;
        // The window's customer serves a new rule and is the fallback for a stored one. When the
        // rule's row is found, its own customer takes over, and both the offer and the history
        // entries use it.
        cdCli_ = janela_->CdCliente;
        if (cd >= 1) {
            SelectSQL(*consulta_,
                      QStringLiteral("SELECT CdCli FROM GerRiscoCli (NOLOCK) WHERE cdGerRiscoCli "
                                     "= :CD"),
                      db::Params{{QStringLiteral("CD"), cd}});
            if (consulta_->isActive() && !consulta_->isEmpty())
                cdCli_ = int(consulta_->field(0)->asInteger());
            SelectSQL(*consulta_,
                      QStringLiteral("SELECT E.cdEmbarcador, P.dsNome, P.nrCGCCPF FROM "
                                     "GerRiscoCliEmb G (NOLOCK) INNER JOIN Embarcador E (NOLOCK) "
                                     "ON E.cdEmbarcador = G.cdEmbarcador INNER JOIN CadastroPFJ P "
                                     "(NOLOCK) ON P.cdPFJ = E.cdEmbarcador WHERE G.cdGerRiscoCli "
                                     "= :CD ORDER BY P.dsNome"),
                      db::Params{{QStringLiteral("CD"), cd}});
            linhas = leLinhas();
        }
        // This grid must be filled first, as the offer is computed by excluding the codes it
        // holds. For a new rule the rows are empty, which clears the previous rule's links.
        preencheLista(*picker_->target(0), linhas);
        CarregaDisponiveis();
    }

    // The customer's shippers, without the linked ones.
    void CarregaDisponiveis() {
        // The exclusion uses the links in the grid, not those stored, so moves not yet saved
        // count. With 12 and 15 linked, :VINC is the single text "12, 15", which the database
        // function splits into rows.
        SelectSQL(*consulta_,
                  QStringLiteral("SELECT E.cdEmbarcador, P.dsNome, P.nrCGCCPF FROM EmbarcaCli C "
                                 "(NOLOCK) INNER JOIN Embarcador E (NOLOCK) ON E.cdEmbarcador = "
                                 "C.cdEmbarcador INNER JOIN CadastroPFJ P (NOLOCK) ON P.cdPFJ = "
                                 "E.cdEmbarcador WHERE C.cdCli = :CLI AND E.cdEmbarcador NOT IN "
                                 "(SELECT * FROM dbo.f_SplitChar(:VINC, ',')) ORDER BY P.dsNome"),
                  db::Params{{QStringLiteral("CLI"), cdCli_},
                             {QStringLiteral("VINC"), MontaListaEmbarcadoresVinc()}});
        preencheLista(*picker_->source(), leLinhas());
        picker_->updateCounters();
        atualizaAcoes();
    }

    // The linked codes joined by ", "; "-1" with none, which excludes nothing.
    QString MontaListaEmbarcadoresVinc() const {
        QStringList l;
        for (int c : codigosVinculados())
            l << QString::number(c);
        return l.isEmpty() ? QStringLiteral("-1") : l.join(QStringLiteral(", "));
    }

    // Reorders the columns: the queries give code, name, document and the grid wants name,
    // document, code. Both queries must keep that select order, because the fields are read by
    // position. A query that did not open yields no rows.
    QList<QStringList> leLinhas() {
        QList<QStringList> linhas;
        if (!consulta_->isActive())
            return linhas;
        for (consulta_->first(); !consulta_->eof(); consulta_->next())
            linhas.append({semBrancosADireita(consulta_->field(1)->asString()),
                           consulta_->field(2)->asString().trimmed(),
                           consulta_->field(0)->asString()});
        return linhas;
    }

    static QList<int> codigos(const StringGrid& grade) {
        QList<int> l;
        // Row 0 is the header, and rows with a blank code are skipped, so a grid without data
        // gives an empty list.
        for (int r = 1; r < grade.rows(); ++r)
            if (const QString c = grade.cell(kColunaCodigo, r).trimmed(); !c.isEmpty())
                l << c.toInt();
        return l;
    }
    QList<int> codigosVinculados() const { return codigos(*picker_->target(0)); }

    // One shipper moves: the list's current row (the first when none is current).
    bool antesDeMover(const PickerMove& m) {
        // A load still pending would otherwise replace the lists after the move and lose it.
        carga_->garante();
        StringGrid& grade = m.inward ? *picker_->source() : *picker_->target(0);
        // Returning false refuses the move, so nothing is logged or marked as changed.
        if (TwoListPicker::dataRows(grade) == 0)
            return false;
        if (m.all) {
            movidos_ = codigos(grade);
        } else {
            // The current row counts data rows from 0 while the cells count the header as row 0.
            // Current row 4 is therefore cell row 5, and -1, meaning none, falls back to row 1.
            const int linha = grade.currentRow() >= 0 ? grade.currentRow() + 1 : 1;
            // Leaves exactly one row selected, so that the row moved is the one whose code is
            // noted below, even if several were selected before.
            grade.unselectAllRows();
            grade.setRowSelected(linha, true);
            movidos_ = {grade.cell(kColunaCodigo, linha).trimmed().toInt()};
        }
        return true;
    }

    void depoisDeMover(const PickerMove& m) {
        // Each move adds its own entry and none cancels another: linking shipper 12 and then
        // unlinking it leaves two entries, though the links end as they began.
        for (int c : std::as_const(movidos_))
            RegistraHistoricoEmb(c, m.inward ? kHistEmbInsercao : kHistEmbExclusao);
        movidos_.clear();
        // This flag is what makes the save step below pending; without it the new links would stay
        // in memory only.
        janela_->EmbarcadoresAlterados = true;
        janela_->Modificado = true;
        // Queries the offer anew, which restores the order by name. An unlinked shipper reappears
        // only if EmbarcaCli still ties it to the customer.
        CarregaDisponiveis();
    }

    void RegistraHistoricoEmb(int cdEmbarcador, const QString& texto) {
        // A cell whose code is not a number converts to 0 and is dropped here instead of being
        // logged.
        if (cdEmbarcador <= 0 || texto.trimmed().isEmpty())
            return;
        // The operator is taken at the time of the move, not at the save.
        historico_.append({cdEmbarcador, cdCli_, CodigoUsuario(), texto});
    }

    // Linking needs shippers on offer, unlinking linked ones; both need the right.
    void atualizaAcoes() {
        const bool disponiveis = TwoListPicker::dataRows(*picker_->source()) > 0;
        const bool vinculados = TwoListPicker::dataRows(*picker_->target(0)) > 0;
        // The loop covers the "one" and the "all" button of each direction. An empty list disables
        // both buttons that take from it.
        for (bool todos : {false, true}) {
            picker_->button(0, true, todos)->setEnabled(permitido_ && disponiveis);
            picker_->button(0, false, todos)->setEnabled(permitido_ && vinculados);
        }
    }

    data::DataSet* consulta_ = nullptr;
    std::unique_ptr<CargaAdiada> carga_;
    TwoListPicker* picker_ = nullptr;
    bool permitido_ = false;
    int cdCli_ = 0;
    // Filled by antesDeMover and emptied by depoisDeMover.
    QList<int> movidos_;
    QList<THistorico> historico_;
};

}  // namespace

QList<THistorico> HistoricoEmbarcadores(const TfrmCadContingencia& janela) {
    const ParteEmbarcadores* p = ParteEmbarcadores::de(janela);
    // A window that has no such part gives an empty history.
    return p ? p->historico() : QList<THistorico>();
}

void registraEmbarcadoresRegra() {
    // Registering twice would add the list and its save step a second time, so later calls return
    // at once.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    registraParteLista({.ordem = 50,
                        .momentos = Momento::Movimento | Momento::EscolhaRegra | Momento::Navegacao,
                        .fabrica = [] { return std::make_unique<ParteEmbarcadores>(); }});
    registraPassoGravacao(
        {.ordem = OrdemGravacao::Embarcadores,
         .nome = QStringLiteral("embarcadores"),
         .pendente = [](const TfrmCadContingencia& janela) { return janela.EmbarcadoresAlterados; },
         .grava =
             [](TfrmCadContingencia& janela, db::Connection& banco) {
                 if (ParteEmbarcadores* p = ParteEmbarcadores::de(janela))
                     p->GravaEmbarcadoresGR(banco);
             },
         .confirmado =
             [](TfrmCadContingencia& janela) {
                 // Clearing only after the commit keeps the next save from writing the same
                 // entries again.
                 if (ParteEmbarcadores* p = ParteEmbarcadores::de(janela))
                     p->historicoGravado();
             },
         .verifica =
             [](TfrmCadContingencia& janela) {
                 // Never vetoes the save. It forces a pending load, since the save writes whatever
                 // the linked grid holds and must not store another rule's shippers.
                 if (ParteEmbarcadores* p = ParteEmbarcadores::de(janela))
                     p->garante();
                 return true;
             },
         .falha =
             [](TfrmCadContingencia& janela, const std::exception& e) {
                 janela.Mensagem(QStringLiteral("Falha durante a atualização dos "
                                                "embarcadores!\r\n") +
                                     QString::fromUtf8(e.what()),
                                 2);
             }});
}

}  // namespace kdv::contingency
