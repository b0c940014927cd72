// The alert types linked to the rule by trip-authorization state, on the tab "Alertas
// tecnologia": those that apply while the trip authorization is started, those that apply while
// it is not, and those still available. Every move is written at once by the database's
// procedures and the three lists read back; the rule's save does not touch them.

#include <QLayout>
#include <QPushButton>

#include "contingency/ListasPicker.h"
#include "contingency/TecnologiaRegra.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"
#include "platform/data/DataSet.h"
#include "platform/db/DbError.h"

namespace kdv::contingency {

namespace {

using controls::PickerMove;
using controls::StringGrid;
using controls::TwoListPicker;

// Position of the list in d.targets. It is not the value sent to the database: the started list is
// index 0 but goes with flViagIniciada = 1, and the not-started list is index 1 with
// flViagIniciada = 0.
constexpr int kIniciada = 0;
constexpr int kNaoIniciada = 1;

// The database holds the state and the grids mirror it. A move runs a procedure and then reads all
// three lists again, so the part registers no save step and does not mark the window as modified.
class ParteAlertasTecnologia : public ParteListaRegra {
public:
    void monta(TfrmCadContingencia& janela) override {
        janela_ = &janela;
        // The window is the parent of these datasets and deletes them, so the members are plain
        // pointers. They stay open after a load, and their open state later decides whether the
        // counters are updated.
        const auto lista = [&](const char* nome) {
            auto* q = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &janela);
            q->setObjectName(QLatin1String(nome));
            return q;
        };
        cdsAlertas_ = lista("cdsAlertas");
        cdsAlertasAeIni_ = lista("cdsAlertasAeIni");
        cdsAlertasAENaoIni_ = lista("cdsAlertasAENaoIni");

        controls::PickerDescriptor d;
        d.headers = {QStringLiteral("Código")};
        d.widths = {220, 60};
        d.source = {QStringLiteral("grdAlertasDisp"),
                    QStringLiteral("Alertas disponíveis"),
                    {},
                    QStringLiteral("Alertas dispon?veis: ")};
        // Builds the descriptor of one linked list. The button names come in the order add one,
        // add all, remove one, remove all.
        const auto alvo = [](const char* grade, const char* titulo, const char* contador,
                             const char* umDentro, const char* todosDentro, const char* umFora,
                             const char* todosFora) {
            controls::PickerTarget t;
            t.list = {QLatin1String(grade), QString::fromUtf8(titulo),
                      QStringLiteral("Clique duas vezes sobre o alerta para retirá-lo."),
                      QString::fromUtf8(contador)};
            // Column 1 holds the code, as the rows are loaded as {name, code};
            // MoveAlertasTecnologia reads the same column.
            t.keyIn = t.keyOut = 1;
            t.oneIn = {QLatin1String(umDentro), QStringLiteral("Adicionar alertas selecionados")};
            t.allIn = {QLatin1String(todosDentro), QStringLiteral("Adicionar todos os alertas")};
            t.oneOut = {QLatin1String(umFora), QStringLiteral("Remover alertas selecionados")};
            t.allOut = {QLatin1String(todosFora), QStringLiteral("Remover todos os alertas")};
            return t;
        };
        // The order has to match kIniciada and kNaoIniciada, because a move reports its list by
        // position and that position decides the flag written.
        d.targets = {alvo("grdAlertasAEIni", "Autorização de embarque iniciada",
                          "Alertas selecionados AE iniciada: ", "btnADDAeIni", "btnADDAeIniTodos",
                          "btnRemoveAeIni", "btnRemoveAeIniTodos"),
                     alvo("grdAlertasAENaoIni", "Autorização de embarque não iniciada",
                          "Alertas selecionados AE n?o iniciada: ", "btnADDAeNaoIni",
                          "btnADDAeNaoIniTodos", "btnRemoveAeNaoIni", "btnRemoveAeNaoIniTodos")};
        // No linked list is fed by a double click on the offer; adding goes through the buttons,
        // which say which of the two states is meant.
        d.doubleClickTargets = {};
        // One right covers both lists and both directions, unlike the risk area lists, which have
        // a right for each list.
        d.allowed = [this](const PickerMove&) { return janela_->Direitos[Direito::AlertasAE]; };
        // The lists show the database: a move writes, reads back and moves nothing itself.
        d.before = [this](const PickerMove& m) {
            MoveAlertasTecnologia(m);
            return false;
        };
        ligaFocoLista(d, janela);
        QWidget* aba = janela.conteudoAba(QStringLiteral("tsAlertasTecnologia"));
        picker_ = new TwoListPicker(std::move(d), aba);
        picker_->setObjectName(QStringLiteral("pkAlertasTecnologia"));
        aba->layout()->addWidget(picker_);
        // Ties the load to the tab's widget. carrega just files a request with it, and a move
        // calls garante() first, so the procedures need not run for a tab nobody has opened.
        carga_ = std::make_unique<CargaAoMostrar>(
            janela.findChild<QWidget*>(QStringLiteral("tsAlertasTecnologia")),
            [this] { CarregaAlertasTecnologia(); }, true);
    }

    void carrega(TfrmCadContingencia&, int) override { carga_->pede(); }

    // All eight buttons, two lists by add or remove by one or all, share the same state.
    void habilita(TfrmCadContingencia&, const DireitosRegra& direitos, bool ligado) override {
        for (int t : {kIniciada, kNaoIniciada})
            for (bool dentro : {true, false})
                for (bool todas : {false, true})
                    picker_->button(t, dentro, todas)
                        ->setEnabled(ligado && direitos[Direito::AlertasAE]);
    }

    // A rule being inserted has no links yet.
    void reinicia(TfrmCadContingencia&) override {
        // Closing the datasets as well as clearing the grids keeps the two in step: the check at
        // the end of CarregaAlertasTecnologia then finds them closed and does nothing more.
        for (data::DataSet* q : {cdsAlertas_, cdsAlertasAeIni_, cdsAlertasAENaoIni_})
            q->close();
        for (StringGrid* g : grades())
            TwoListPicker::clear(*g);
        picker_->updateCounters();
    }

private:
    // The rule shown; none while it has no code.
    QVariant regra() const {
        // Codes of 0 or less become a null QVariant, which the load and the move both test before
        // using the value as a parameter.
        const int cd = janela_->regraAtual();
        return cd > 0 ? QVariant(cd) : QVariant();
    }

    QList<StringGrid*> grades() const {
        return {picker_->source(), picker_->target(kIniciada), picker_->target(kNaoIniciada)};
    }

    // Reads the three lists for the client and the rule. Without a client nothing is read and the
    // grids stay as they are; with a client but no rule code the lists are emptied through
    // reinicia.
    void CarregaAlertasTecnologia() {
        if (janela_->CdCliente > 0) {
            if (regra().isNull()) {
                reinicia(*janela_);
            } else {
                const db::Params nivel{{QStringLiteral("cdCli"), janela_->CdCliente},
                                       {QStringLiteral("cdGerRiscoCli"), regra()}};
                // Runs one query and shows it in one grid. The result has the code in field 0 and
                // the name in field 1, and the row swaps them to {name, code}. If the select
                // fails, the grid is filled with no rows, so it does not keep those of the
                // previous rule.
                const auto le = [&](data::DataSet* q, StringGrid* g, const QString& sql,
                                    const db::Params& p) {
                    // The dataset is used again for each load, so the previous result is closed
                    // before the new select.
                    q->close();
                    QList<QStringList> linhas;
                    if (SelectSQL(*q, sql, p))
                        for (q->first(); !q->eof(); q->next())
                            linhas.append({semBrancosADireita(q->field(1)->asString()),
                                           q->field(0)->asString().trimmed()});
                    preencheLista(*g, linhas);
                };
                // The same procedure serves both linked lists; the flag alone tells them apart.
                const QString vinculados = QStringLiteral(
                    "EXEC TabSPAlertaViolacaoCliVinculados :cdCli, :cdGerRiscoCli, "
                    ":flViagIniciada");
                le(cdsAlertas_, picker_->source(),
                   QStringLiteral("EXEC TabSPAlertaViolacaoCliDisponiveis :cdCli, :cdGerRiscoCli"),
                   nivel);
                db::Params p = nivel;
                le(cdsAlertasAeIni_, picker_->target(kIniciada), vinculados,
                   p.set(QStringLiteral("flViagIniciada"), 1));
                // Starts again from the common parameters before the flag is set for the second
                // list.
                p = nivel;
                le(cdsAlertasAENaoIni_, picker_->target(kNaoIniciada), vinculados,
                   p.set(QStringLiteral("flViagIniciada"), 0));
            }
        }
        // After reinicia the datasets are closed and it has already updated the counters, so this
        // is skipped.
        if (cdsAlertas_->isActive() && cdsAlertasAeIni_->isActive() &&
            cdsAlertasAENaoIni_->isActive())
            picker_->updateCounters();
    }

    // Writes one move and reads the lists back. It is called from d.before, which returns false,
    // so what appears in the grids comes from the reload and not from the picker.
    void MoveAlertasTecnologia(const PickerMove& m) {
        // The selection is taken from the grids below, so a load still waiting must be done first.
        carga_->garante();
        // A rule without a code has nothing to link to.
        if (regra().isNull())
            return;
        // Adding takes rows from the offer, and removing takes them from the list the move names.
        StringGrid& origem = m.inward ? *picker_->source() : *picker_->target(m.target);
        // Moving all is turned into a full selection, so that one loop serves both kinds of move.
        if (m.all)
            origem.selectAllRows();
        QStringList codigos;
        // Rows with an empty code cell are skipped. Selected rows with codes 12 and 45 give the
        // text "12,45", sent to the procedure as a single parameter.
        for (int linha : origem.selectedRowNumbers())
            if (!origem.cell(1, linha).isEmpty())
                codigos << origem.cell(1, linha);
        db::Params p{{QStringLiteral("cdCli"), janela_->CdCliente},
                     {QStringLiteral("cdGerRiscoCli"), regra()},
                     {QStringLiteral("dsTpNConf"), codigos.join(QLatin1Char(','))},
                     {QStringLiteral("cdOp"), CodigoUsuario()}};
        QString sql;
        if (m.inward) {
            sql = QStringLiteral(
                "EXEC TabSPAlertaViolacaoCliInsere :cdCli, :cdGerRiscoCli, "
                ":dsTpNConf, :cdOp, :flViagIniciada");
            // The flag is added for an insert only. The removal statement has no such parameter
            // and goes by client, rule and codes.
            p.set(QStringLiteral("flViagIniciada"), m.target == kIniciada ? 1 : 0);
        } else {
            sql = QStringLiteral(
                "EXEC TabSPAlertaViolacaoCliExclui :cdCli, :cdGerRiscoCli, :dsTpNConf, :cdOp");
        }
        // Either kind of database error is shown to the user and not passed on, so the reload
        // below still runs.
        try {
            data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
            q.setSql(sql);
            q.setParams(p);
            q.execSql();
        } catch (const db::DatabaseError& e) {
            janela_->MsgAviso(QStringLiteral("Erro: ") + e.message(), QStringLiteral("ERRO"));
        } catch (const db::ProviderError& e) {
            janela_->MsgAviso(QStringLiteral("Erro: ") + e.message(), QStringLiteral("ERRO"));
        }
        // Done after a failure too, so the grids show what the database holds and not what the
        // move intended.
        CarregaAlertasTecnologia();
    }

    TfrmCadContingencia* janela_ = nullptr;
    std::unique_ptr<CargaAoMostrar> carga_;
    TwoListPicker* picker_ = nullptr;
    data::DataSet* cdsAlertas_ = nullptr;
    data::DataSet* cdsAlertasAeIni_ = nullptr;
    data::DataSet* cdsAlertasAENaoIni_ = nullptr;
};

}  // namespace

// Runs when a rule is chosen and on navigation, the moments at which the rule whose links are
// shown can change.
void registraAlertasTecnologia() {
    registraParteLista({.ordem = 70,
                        .momentos = Momento::EscolhaRegra | Momento::Navegacao,
                        .fabrica = [] { return std::make_unique<ParteAlertasTecnologia>(); }});
}

}  // namespace kdv::contingency
