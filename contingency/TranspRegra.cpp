// The transporters of a rule: the customer's transporters the rule does not use beside those
// linked to it. A link is never deleted: it is linked (situation 1) or removed (2), each with
// who and when. The save links or relinks the listed ones and marks as removed the active links
// of those left on offer.

#include "contingency/TranspRegra.h"

#include <QHash>
#include <QLayout>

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

// The third cell of a row holds the transporter's code, after name (0) and CNPJ (1). The order is
// the one leLinhas builds, so a change there must be made here too.
constexpr int kColunaCodigo = 2;

// The window's part for the two lists. Loading only schedules a read; le fills both grids when it
// is made. Moves change nothing but the grids and the window's flags, and the save steps further
// down take the codes back out of the grids, which are the only record of the choice until then.
class ParteTransp : public ParteListaRegra, public PartePorJanela<ParteTransp> {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        // The dataset belongs to the window and the picker to its tab page, so the raw pointers
        // kept here are never deleted by this class.
        consulta_ = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
        // The read is kept apart from the request for it: carrega and reinicia hand over a rule
        // code, and le receives that code when the read is made.
        carga_ = std::make_unique<CargaAdiada>(&janela, [this](int cd) { le(cd); });
        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("CNPJ"), QStringLiteral("Código")};
        d.widths = {300, 130, 70};
        d.source = {QStringLiteral("vsgTranspCliente"),
                    QStringLiteral("Transportadora(s) do cliente"),
                    QStringLiteral("Clique duas vezes sobre a Transportadora para adicioná-la à "
                                   "regra."),
                    {}};
        controls::PickerTarget alvo;
        alvo.list = {QStringLiteral("vsgTranspRegra"),
                     QStringLiteral("Transportadora(s) vinculada(s) à regra"),
                     QStringLiteral("Clique duas vezes sobre a Transportadora para retirá-la da "
                                    "regra."),
                     {}};
        // The CNPJ judges "already there".
        alvo.keyIn = alvo.keyOut = 1;
        alvo.oneIn = {QStringLiteral("pbODUmTransp"), {}};
        alvo.allIn = {QStringLiteral("pbODTudoTransp"), {}};
        alvo.oneOut = {QStringLiteral("pbDOUmTransp"), {}};
        alvo.allOut = {QStringLiteral("pbDOTudoTransp"), {}};
        d.targets = {alvo};
        // The right is asked for the move itself, because a double-click on a row starts one
        // without passing through the four buttons that habilita governs.
        d.allowed = [this](const PickerMove&) {
            return janela_->Direitos[Direito::Transportadoras];
        };
        // A read still waiting has to be made before rows move. Made afterwards, it would refill
        // both grids and wipe out the user's move.
        d.before = [this](const PickerMove&) {
            carga_->garante();
            return true;
        };
        // The direction of the move decides which save step has work: adding sets TranspIncluidas,
        // removing sets TranspRemovidas. A user who only removes one transporter therefore leaves
        // the linking step without a reason to run, and one who moves rows both ways sets both
        // flags.
        d.after = [this](const PickerMove& m) {
            (m.inward ? janela_->TranspIncluidas : janela_->TranspRemovidas) = true;
            janela_->Modificado = true;
        };
        // This takes the descriptor itself, so it must stay ahead of the std::move below, after
        // which d may no longer be relied on.
        ligaFocoLista(d, janela);
        QWidget* aba = janela.conteudoAba(QStringLiteral("tsTransportadora"));
        picker_ = new TwoListPicker(std::move(d), aba);
        picker_->setObjectName(QStringLiteral("pkTransportadoras"));
        aba->layout()->addWidget(picker_);
    }

    void carrega(TfrmCadContingencia&, int cd) override { carga_->agenda(cd); }

    // The two loops reach four buttons: one or all, in each direction. They open only when the
    // window asks for it and the user also holds the transporters' right.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        const bool pode = ligado && direitos[Direito::Transportadoras];
        for (bool dentro : {true, false})
            for (bool todas : {false, true})
                picker_->button(0, dentro, todas)->setEnabled(pode);
    }

    // A new rule: nothing linked, every transporter of the customer on offer.
    void reinicia(TfrmCadContingencia&) override { carga_->agenda(0); }

    // Makes a waiting read now, so that a caller may trust the grids to show the rule last asked
    // for.
    void garante() { carga_->garante(); }
    void recarrega() {
        // Scheduling first sets the rule to read; garante then makes that read at once instead of
        // leaving it for later.
        carga_->agenda(janela_->regraAtual());
        carga_->garante();
    }
    const StringGrid& vinculadas() const { return *picker_->target(0); }
    const StringGrid& disponiveis() const { return *picker_->source(); }

private:
    // Fills both grids for rule cd. Below 1 there is no stored rule, so the offer is every
    // transporter of the customer and the linked list is emptied. Otherwise, if the customer has
    // 10, 20 and 30 and the rule has 10 in situation 1 and 20 in situation 2, the offer gets 20
    // and 30 and the linked list gets 10.
    void le(int cd) {
        // The three queries share these columns because leLinhas reads them by position. %1 takes
        // the code's column, which comes from the customer's table for the offer and from the
        // rule's table for the links.
        const QString colunas = QStringLiteral(
            "SELECT P.dsNome, LTRIM(RTRIM(P.nrCGCCPF)) AS nrCGCCPF, %1 AS cdTransp FROM ");
        if (cd < 1)
            SelectSQL(*consulta_,
                      colunas.arg(QStringLiteral("T.CdTransp")) +
                          QStringLiteral("TranspCli T (NOLOCK) INNER JOIN CadastroPFJ P (NOLOCK) "
                                         "ON P.CdPFJ = T.CdTransp WHERE T.CdCli = :CDCLI ORDER "
                                         "BY P.dsNome"),
                      db::Params{{QStringLiteral("CDCLI"), janela_->CdCliente}});
        else
            SelectSQL(*consulta_,
                      colunas.arg(QStringLiteral("T.CdTransp")) +
                          QStringLiteral("TranspCli T (NOLOCK) INNER JOIN CadastroPFJ P (NOLOCK) "
                                         "ON P.CdPFJ = T.CdTransp WHERE T.CdCli = :CDCLI AND NOT "
                                         "EXISTS (SELECT 1 FROM GerRiscoCliTransp G WHERE "
                                         "G.CdGerRiscoCli = :CD AND G.cdTransp = T.CdTransp AND "
                                         "G.flSituacao = 1) ORDER BY P.dsNome"),
                      db::Params{{QStringLiteral("CDCLI"), janela_->CdCliente},
                                 {QStringLiteral("CD"), cd}});
        // The rows are copied into the grid before the next query, which reuses the same dataset.
        preencheLista(*picker_->source(), leLinhas());
        QList<QStringList> vinculadas;
        if (cd >= 1) {
            // The links are read without the customer's table, so a transporter that has left
            // TranspCli is still listed while its link is active.
            SelectSQL(*consulta_,
                      colunas.arg(QStringLiteral("TC.cdTransp")) +
                          QStringLiteral("GerRiscoCliTransp TC INNER JOIN CadastroPFJ P (NOLOCK) "
                                         "ON P.CdPFJ = TC.cdTransp WHERE TC.cdGerRiscoCli = :CD "
                                         "AND TC.flSituacao = 1 ORDER BY P.dsNome"),
                      db::Params{{QStringLiteral("CD"), cd}});
            vinculadas = leLinhas();
        }
        // This runs for a new rule too, with an empty list, so that the links of the rule shown
        // before do not remain in the grid.
        preencheLista(*picker_->target(0), vinculadas);
    }

    QList<QStringList> leLinhas() {
        QList<QStringList> linhas;
        // A dataset that is not open gives an empty list, and the grid is then emptied rather than
        // left with old rows.
        if (!consulta_->isActive())
            return linhas;
        for (consulta_->first(); !consulta_->eof(); consulta_->next())
            linhas.append({consulta_->field(0)->asString(), consulta_->field(1)->asString(),
                           consulta_->field(2)->asString()});
        return linhas;
    }

    data::DataSet* consulta_ = nullptr;
    std::unique_ptr<CargaAdiada> carga_;
    TwoListPicker* picker_ = nullptr;
};

// The codes in a grid, in row order. Row 0 is the heading, so reading starts at 1, and a row with
// a blank code cell is skipped instead of being taken as code 0.
QList<int> codigos(const StringGrid& grade) {
    QList<int> l;
    for (int r = 1; r < grade.rows(); ++r)
        if (const QString c = grade.cell(kColunaCodigo, r).trimmed(); !c.isEmpty())
            l << c.toInt();
    return l;
}

// Each listed transporter: a removed link is linked again (its removal columns kept), a missing
// one inserted, an active one left alone. The rule is the one just posted.
void gravaVinculadas(TfrmCadContingencia& janela, db::Connection& banco) {
    ParteTransp* parte = ParteTransp::de(janela);
    if (!parte)
        return;
    const int regra = janela.regraAtual();
    QHash<int, int> situacao;
    // Removed links are read as well as active ones, since a removed link must be updated and not
    // inserted a second time. With 10 active and 20 removed in the table, and 10, 20 and 30
    // listed, 10 is left alone, 20 is updated and 30 is inserted.
    const db::ExecResult lidos = banco.execute(
        QStringLiteral("SELECT cdTransp, flSituacao FROM GerRiscoCliTransp WHERE CdGerRiscoCli = "
                       ":CD"),
        db::Params{{QStringLiteral("CD"), regra}});
    if (!lidos.resultSets.isEmpty())
        for (const QVariantList& l : lidos.resultSets.first().rows)
            situacao.insert(l.value(0).toInt(), l.value(1).toInt());
    const QVariant operador = operadorDaGravacao();
    QDateTime agora = DataHoraServidor();
    // The milliseconds are dropped, so every link written by this save carries the same whole
    // second.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    for (int transp : codigos(parte->vinculadas())) {
        const db::Params p{{QStringLiteral("CD"), regra},
                           {QStringLiteral("T"), transp},
                           {QStringLiteral("OP"), operador},
                           {QStringLiteral("DT"), agora}};
        const auto it = situacao.constFind(transp);
        if (it == situacao.constEnd()) {
            banco.execute(QStringLiteral("INSERT INTO GerRiscoCliTransp (CdGerRiscoCli, "
                                         "cdOpIncl, cdTransp, dtIncl, flSituacao) VALUES (:CD, "
                                         ":OP, :T, :DT, 1)"),
                          p);
            // The map follows what was written, so a code that appears twice in the grid is found
            // as active the second time and is not inserted again.
            situacao.insert(transp, 1);
        } else if (*it == 2) {
            // Situation 2 is tested again in the statement. If the link was made active after the
            // read above, no row matches and the operator and date already there stay.
            banco.execute(QStringLiteral("UPDATE GerRiscoCliTransp SET flSituacao = 1, cdOpIncl "
                                         "= :OP, dtIncl = :DT WHERE CdGerRiscoCli = :CD AND "
                                         "cdTransp = :T AND flSituacao = 2"),
                          p);
            situacao.insert(transp, 1);
        }
    }
}

// The active links of the transporters left on offer are marked removed; links removed earlier
// keep who removed them and when. The rule is the one shown when the save began.
void gravaRemovidas(TfrmCadContingencia& janela, db::Connection& banco) {
    ParteTransp* parte = ParteTransp::de(janela);
    // A save that began with no stored rule has no earlier links to mark as removed.
    if (!parte || janela.CdRegraInicioSalva < 1)
        return;
    QStringList lista;
    // The codes pass through int, so the text holds only numbers and commas.
    for (int c : codigos(parte->disponiveis()))
        lista << QString::number(c);
    if (lista.isEmpty())
        return;
    // The whole offer is sent as one bound text, such as "10,20,30", and split by the server. It
    // may name transporters that were never linked; they match no row. If only 20 has an active
    // link, only that row changes.
    banco.execute(QStringLiteral("UPDATE GerRiscoCliTransp SET flSituacao = 2, cdOpExclusao = "
                                 ":OP, dtExclusao = GETDATE() WHERE CdGerRiscoCli = :CD AND "
                                 "flSituacao = 1 AND cdTransp IN (SELECT * FROM "
                                 "dbo.f_SplitChar(:CODIGOS, ','))"),
                  db::Params{{QStringLiteral("OP"), CodigoUsuario()},
                             {QStringLiteral("CD"), janela.CdRegraInicioSalva},
                             {QStringLiteral("CODIGOS"), lista.join(QLatin1Char(','))}});
}

}  // namespace

// Does nothing when the window has no transporter part.
void recarregaTranspRegra(TfrmCadContingencia& janela) {
    if (ParteTransp* p = ParteTransp::de(janela))
        p->recarrega();
}

// Counts the rows the offer holds at this moment, without making a waiting read. A window that has
// no transporter part counts as 0.
int transpDisponiveis(const TfrmCadContingencia& janela) {
    ParteTransp* p = ParteTransp::de(janela);
    return p ? TwoListPicker::dataRows(p->disponiveis()) : 0;
}

void registraTranspRegra() {
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    // The part is loaded at three moments, browsing included. Each load only schedules the read,
    // through carrega.
    registraParteLista({.ordem = 40,
                        .momentos = Momento::Movimento | Momento::EscolhaRegra | Momento::Navegacao,
                        .fabrica = [] { return std::make_unique<ParteTransp>(); }});
    registraPassoGravacao(
        {.ordem = OrdemGravacao::TranspVinculadas,
         .nome = QStringLiteral("transpVinculadas"),
         .pendente = [](const TfrmCadContingencia& janela) { return janela.TranspIncluidas; },
         .grava = gravaVinculadas,
         .confirmado = {},
         .verifica =
             [](TfrmCadContingencia& janela) {
                 // The check never refuses the save. It is used to make a waiting read, because
                 // the steps take their codes from the grids and would otherwise work with rows of
                 // the rule shown before.
                 if (ParteTransp* p = ParteTransp::de(janela))
                     p->garante();
                 return true;
             }});
    // A separate step with its own flag, so that removals are written even when nothing was added.
    // It has no check of its own and reads the same grids as the linking step.
    registraPassoGravacao(
        {.ordem = OrdemGravacao::TranspDesvinculadas,
         .nome = QStringLiteral("transpDesvinculadas"),
         .pendente = [](const TfrmCadContingencia& janela) { return janela.TranspRemovidas; },
         .grava = gravaRemovidas,
         .confirmado = {},
         .verifica = {}});
}

}  // namespace kdv::contingency
