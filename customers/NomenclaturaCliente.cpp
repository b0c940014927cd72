/*
 * Builds the sub-page where a customer's own names for the standard terms are edited, and sends
 * each change to the database through stored procedures, not through the dataset's updates.
 * Loading a customer fills the screen combo, the terms and the history; choosing a screen rereads
 * the terms and filters them by dsTela. Typing in the grid puts termos_ in edit, which enables
 * saving and cancelling. A save writes the grid's current row, rereads the list and drops what is
 * pending, and leaving a changed row asks first, so changes are dealt with one row at a time.
 */
#include "customers/NomenclaturaCliente.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "customers/AbaCliente.h"
#include "customers/RespostaProcedimento.h"
#include "customers/UCadCli.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using data::DataSetState;
using ui::MsgButton;
using ui::MsgIcon;

// Serves two readers: telas_ takes the distinct screen names out of the answer, termos_ shows its
// rows in the grid. Both bind their values through parametros(), so the parameter names here and
// there must agree.
const QString kSqlLista = QStringLiteral("Exec SpNomenclaturaLista :CDCLI, :FLTIPO");

// True just for an explicit Yes. No is the preselected button, so a stray Enter writes nothing.
bool pergunta(const char* titulo, const char* texto) {
    return ui::showMessage(MsgIcon::Question, QString::fromUtf8(titulo), QString::fromUtf8(texto),
                           MsgButton::Yes | MsgButton::No, MsgButton::No) == MsgButton::Yes;
}

// An answer of the writers: codes 0 and above are shown, negative ones are not.
void mostra(const RespostaProcedimento& r) {
    if (r.tipo == RespostaProcedimento::Tipo::SemLinha || r.cdErro < 0)
        return;
    ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"), r.texto);
}

// monta must run before the other methods, since they use the widgets and datasets it creates.
// Those belong to the Qt page; the class holds plain pointers to them.
class AbaNomenclatura : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("tsNomenclatura"));
        j.pcParametrosSistema->addTab(pagina, QStringLiteral("Nomenclatura"));
        auto* l = new QVBoxLayout(pagina);
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Tela"), pagina));
        cbTela_ = new QComboBox(pagina);
        cbTela_->setObjectName(QStringLiteral("cbTelaNomenclatura"));
        cbTela_->setMinimumWidth(320);
        linha->addWidget(cbTela_, 1);
        const auto botao = [&](const char* texto, const char* nome, const char* dica) {
            auto* b = new QPushButton(QString::fromUtf8(texto), pagina);
            b->setObjectName(QString::fromUtf8(nome));
            b->setToolTip(QString::fromUtf8(dica));
            // Keeps Enter, pressed elsewhere in a dialog, from triggering one of these buttons.
            b->setAutoDefault(false);
            linha->addWidget(b);
            return b;
        };
        pbSalva_ = botao("Salvar", "pbSalvaNomenclatura", "Salvar a nomenclatura do cliente");
        pbCancela_ =
            botao("Cancelar", "pbCancelaNomenclatura", "Cancelar a alteração da nomenclatura");
        pbExclui_ = botao("Excluir", "pbExcluiNomenclatura", "Excluir a nomenclatura do cliente");
        l->addLayout(linha);

        telas_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), pagina);
        termos_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), pagina);
        termos_->setObjectName(QStringLiteral("qNomenclatura"));
        termos_->setCachedUpdates(true);  // written through the procedures only
        historico_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), pagina);
        historico_->setObjectName(QStringLiteral("qHistNomenclatura"));

        grade_ = new controls::DBGrid(pagina);
        grade_->setObjectName(QStringLiteral("grNomenclatura"));
        grade_->setDataSet(termos_);
        // The customer's wording carries the editable rule and a limit of 50 characters; the
        // standard term stands beside it as the reference.
        grade_->dataModel()->setColumns(
            {{QStringLiteral("dsNomenclatura"), QStringLiteral("Nomenclatura padrão")},
             {.fieldName = QStringLiteral("dsNomenclaturaCli"),
              .title = QStringLiteral("Nomenclatura cliente"),
              .editable = [](const data::RecordView&) { return true; },
              .cellEdit = {.maxLength = 50}}});
        grade_->setEditable(true);
        grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        l->addWidget(grade_, 2);
        l->addWidget(new QLabel(QStringLiteral("Histórico de Alterações"), pagina));
        auto* hist = new controls::DBGrid(pagina);
        hist->setObjectName(QStringLiteral("grHistNomenclatura"));
        hist->setDataSet(historico_);
        hist->dataModel()->setColumns(
            {{QStringLiteral("dsTela"), QStringLiteral("Descrição tela")},
             {QStringLiteral("dtAcao"), QStringLiteral("Data ação")},
             {QStringLiteral("dsAcao"), QStringLiteral("Descrição ação")},
             {QStringLiteral("dsNomenclatura"), QStringLiteral("Nomenclatura padrão")},
             {QStringLiteral("dsNomenclaturaCliAnt"), QStringLiteral("Nomenclatura anterior")},
             {QStringLiteral("dsNomenclaturaCli"), QStringLiteral("Nomenclatura nova")},
             {QStringLiteral("flAtivo"), QStringLiteral("Ativo")},
             {QStringLiteral("dsNomeOp"), QStringLiteral("Nome operador")}});
        hist->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        l->addWidget(hist, 1);

        // This signal fires for changes made by code as well as by the user, which is why
        // clienteCarregado blocks it while refilling the combo.
        QObject::connect(cbTela_, &QComboBox::currentIndexChanged, pagina,
                         [this] { telaEscolhida(); });
        QObject::connect(termos_, &DataSet::stateChanged, pagina, [this] {
            // Reaching Edit is the sign that typing began. The return to Browse switches nothing
            // off here; desabilita, descarta and the save paths do that.
            if (termos_->state() == DataSetState::Edit) {
                pbSalva_->setEnabled(true);
                pbCancela_->setEnabled(true);
            }
        });
        // Leaving a changed row asks first, as a click on one of its cells does.
        grade_->setRowChangeVeto([this] {
            // Without changes the move goes through. Otherwise the question is asked and this move
            // is still refused, even after Yes, which rereads the list under the grid; with
            // nothing pending any more, the next move passes.
            if (!alterando())
                return true;
            perguntaSalvarAlteracao();
            return false;
        });
        QObject::connect(grade_, &QAbstractItemView::clicked, pagina, [this] { celulaClicada(); });
        QObject::connect(pbSalva_, &QPushButton::clicked, pagina, [this] { salva(); });
        QObject::connect(pbCancela_, &QPushButton::clicked, pagina, [this] { cancela(); });
        QObject::connect(pbExclui_, &QPushButton::clicked, pagina, [this] { exclui(); });
        desabilita();
    }

    void clienteCarregado(TfrmCadCliente&, int cdCli) override {
        cdCli_ = cdCli;
        // clear and addItems move the current index (addItems on an empty combo selects entry 0),
        // and with signals on, such a move would run telaEscolhida and read the terms again.
        cbTela_->blockSignals(true);
        cbTela_->clear();
        if (cdCli > 0) {
            kdv::SelectSQL(*telas_, kSqlLista, parametros());
            QStringList lista;
            if (telas_->isActive())
                for (telas_->first(); !telas_->eof(); telas_->next()) {
                    // Several terms can share a screen: rows for A, A, B give the entries A, B, in
                    // the order of the answer.
                    const QString t = telas_->fieldByName(QStringLiteral("dsTela")).asString();
                    if (!lista.contains(t))
                        lista << t;
                }
            cbTela_->addItems(lista);
            carregaTermos();
            CarregaHistoricoNomenclatura();
        } else {
            termos_->close();
            historico_->close();
        }
        // Undoes the selection of entry 0 made by addItems. carregaTermos has just filtered by
        // that entry, so filtra must run again below to leave the grid empty until a screen is
        // picked.
        cbTela_->setCurrentIndex(-1);
        cbTela_->blockSignals(false);
        filtra();
        desabilita();
    }

    // -1 fails the test for a positive id, so both lists are closed and the combo stays empty.
    void novoCliente(TfrmCadCliente& j) override { clienteCarregado(j, -1); }

private:
    db::Params parametros() const {
        return {{QStringLiteral("CDCLI"), cdCli_}, {QStringLiteral("FLTIPO"), 1}};
    }

    // A change can sit in two places: in the row while it is typed (Edit) and in the cache once
    // posted (updatesPending). Testing one alone would miss the other.
    bool alterando() const {
        return termos_->isActive() &&
               (termos_->state() == DataSetState::Edit || termos_->updatesPending());
    }

    void desabilita() {
        pbSalva_->setEnabled(false);
        pbCancela_->setEnabled(false);
        pbExclui_->setEnabled(false);
    }

    // The rows of the chosen screen only; none without one.
    void filtra() {
        if (!termos_->isActive())
            return;
        // With no screen chosen the two conditions contradict each other, so no row can pass.
        termos_->setFilter(cbTela_->currentIndex() < 0
                               ? QStringLiteral("dsTela = '' AND dsTela <> ''")
                               : QStringLiteral("dsTela = ") +
                                     data::filterLiteral(cbTela_->currentText()));
        termos_->setFiltered(true);
    }

    // Rereads the rows and then sets the filter again for the screen chosen at that moment.
    // Without a stored customer termos_ is left as it is.
    void carregaTermos() {
        if (cdCli_ <= 0)
            return;
        termos_->close();
        kdv::SelectSQL(*termos_, kSqlLista, parametros());
        filtra();
    }

    void CarregaHistoricoNomenclatura() {
        kdv::SelectSQL(*historico_, QStringLiteral("EXEC spHistNomenclaturaCli :cdCli"),
                       db::Params{{QStringLiteral("cdCli"), cdCli_}});
    }

    void telaEscolhida() {
        carregaTermos();
        pbCancela_->setEnabled(false);
        pbExclui_->setEnabled(false);
        // The save button keeps its state while the customer's own record is open in a state other
        // than Browse.
        if (!janela_->QueryCli->isActive() || janela_->QueryCli->state() == DataSetState::Browse)
            pbSalva_->setEnabled(false);
    }

    // Pending changes of the list dropped: the rows as stored.
    void descarta() {
        if (!termos_->isActive())
            return;
        // The row in edit is cancelled before the cache is emptied, so its typing cannot turn into
        // a pending update afterwards.
        if (termos_->state() != DataSetState::Browse)
            termos_->cancel();
        termos_->cancelUpdates();
        pbCancela_->setEnabled(false);
    }

    void celulaClicada() {
        if (!termos_->isActive() || termos_->isEmpty())
            return;
        // Deleting needs a customer term with an id of its own: a row with id 37 enables the
        // button, one with 0 does not.
        pbExclui_->setEnabled(
            termos_->fieldByName(QStringLiteral("cdNomenclaturaCli")).asInteger() > 0);
        if (alterando())
            perguntaSalvarAlteracao();
    }

    // Yes writes the row and reads the list again, so the grid shows what is stored (and the
    // customer term a new wording got); No drops the change. Nothing stays pending either way.
    void perguntaSalvarAlteracao() {
        if (pergunta("Salvar", "Deseja salvar esta alteração?")) {
            GravaNomenclatura();
            carregaTermos();
        } else {
            // On Yes the save button is switched off by desabilita inside GravaNomenclatura.
            // descarta handles just the cancel button, so No needs this line.
            pbSalva_->setEnabled(false);
        }
        descarta();
    }

    void salva() {
        // With nothing changed, a save comes down to a reread that also switches the three buttons
        // off.
        if (!alterando()) {
            cancela();
            return;
        }
        if (pergunta("Salvar", "Deseja salvar esta nomenclatura?")) {
            GravaNomenclatura();
            carregaTermos();
        } else {
            pbSalva_->setEnabled(false);
        }
        descarta();
        // Deleting waits for a new click on a cell, which checks the id of the row then current.
        pbExclui_->setEnabled(false);
    }

    // The list read again; a failure names itself with the database's text.
    void cancela() {
        descarta();
        if (cdCli_ > 0) {
            termos_->close();
            // Opened by hand rather than through carregaTermos, so that the exception is caught
            // here and its text shown.
            try {
                termos_->setSql(kSqlLista);
                termos_->setParams(parametros());
                termos_->open();
            } catch (const std::exception& e) {
                ui::showMessage(
                    MsgIcon::Error, QStringLiteral("Erro!"),
                    QStringLiteral("Falha durante o carregamento das nomenclaturas!\r\n") +
                        QString::fromUtf8(e.what()));
            }
            filtra();
        }
        // Runs after a failed read too, so no button stays enabled over a list that did not load.
        desabilita();
    }

    void exclui() {
        // Tests the id again, because the current row can change without a click, by keyboard for
        // instance, while the button is still enabled.
        if (!termos_->isActive() || termos_->isEmpty() ||
            termos_->fieldByName(QStringLiteral("cdNomenclaturaCli")).asInteger() <= 0)
            return;
        if (!pergunta("Excluir", "Deseja excluir esta nomenclatura?")) {
            // A refusal goes through cancela as well, so an edit pending in the grid is dropped
            // with it.
            cancela();
            return;
        }
        const QVariant cd = termos_->fieldByName(QStringLiteral("cdNomenclaturaCli")).value();
        executa(QStringLiteral("Exec SpNomenclaturaExcluir :cdNomenclaturaCli, :cdCli, :cdOp"),
                db::Params{{QStringLiteral("cdNomenclaturaCli"), cd},
                           {QStringLiteral("cdCli"), cdCli_},
                           {QStringLiteral("cdOp"), janela_->CodOperador}},
                QStringLiteral("Falha durante a exclusão do registro!"));
        // The list is reread whether or not the procedure succeeded; executa has already shown a
        // failure.
        cancela();
        CarregaHistoricoNomenclatura();
    }

    // Writes the grid's current row.
    void GravaNomenclatura() {
        // Ends the edit first, so the values read below are the posted ones. With cached updates
        // on, post writes no table; the procedure does.
        if (termos_->state() == DataSetState::Edit)
            termos_->post();
        // An id of 0 or less goes to the procedure as null, an id such as 37 as itself.
        const int cd = termos_->fieldByName(QStringLiteral("cdNomenclaturaCli")).asInteger();
        executa(
            QStringLiteral("EXEC SpNomenclaturaInsereAltera :cdNomenclaturaCli, "
                           ":cdNomenclatura, :cdCli, :dsNomenclatura, :cdOp"),
            db::Params{{QStringLiteral("cdNomenclaturaCli"), cd > 0 ? QVariant(cd) : QVariant()},
                       {QStringLiteral("cdNomenclatura"),
                        termos_->fieldByName(QStringLiteral("cdNomenclatura")).value()},
                       {QStringLiteral("cdCli"), cdCli_},
                       {QStringLiteral("dsNomenclatura"),
                        termos_->fieldByName(QStringLiteral("dsNomenclaturaCli")).value()},
                       {QStringLiteral("cdOp"), janela_->CodOperador}},
            QStringLiteral("Falha durante a atualização do registro!"));
        desabilita();
        CarregaHistoricoNomenclatura();
    }

    // Runs a writing procedure and shows its answer. It uses open because leResposta takes the
    // answer from the dataset. A failure to open is shown and goes no further, so the callers
    // carry on with their reread and the grid returns to the stored rows.
    void executa(const QString& sql, const db::Params& p, const QString& falha) {
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        try {
            q.setSql(sql);
            q.setParams(p);
            q.open();
        } catch (const std::exception& e) {
            ui::showMessage(MsgIcon::Error, QStringLiteral("Erro!"),
                            falha + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            return;
        }
        mostra(leResposta(q));
    }

    TfrmCadCliente* janela_ = nullptr;
    QComboBox* cbTela_ = nullptr;
    QPushButton* pbSalva_ = nullptr;
    QPushButton* pbCancela_ = nullptr;
    QPushButton* pbExclui_ = nullptr;
    controls::DBGrid* grade_ = nullptr;
    DataSet* telas_ = nullptr;
    DataSet* termos_ = nullptr;
    DataSet* historico_ = nullptr;
    // -1 stands for no customer; the loads test for an id above 0.
    int cdCli_ = -1;
};

}  // namespace

void registraNomenclatura() {
    // What is registered is a factory, so each call of it yields a separate page object with its
    // own widgets and datasets.
    registraAba({100, [] { return std::make_unique<AbaNomenclatura>(); }});
}

}  // namespace kdv::customers
