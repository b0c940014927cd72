/*
 * Builds and runs the DDR tab of the customer window: a list with entry controls and a history
 * grid, placed on the insurance page. Showing the page, or loading a customer while it is visible,
 * leads to paginaMostrada, which enables the tab and reads the lists when the customer differs
 * from the one in carregado_. Editing moves between three modes held by the list widget, and the
 * entry controls follow that mode. Saving and deleting go through stored procedures whose reply
 * decides whether the list is read again. monta must run before the other methods, because it
 * fills the pointers they use.
 */
#include "customers/DdrCliente.h"

#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/SubCadastro.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/AbaCliente.h"
#include "customers/RespostaProcedimento.h"
#include "customers/UCadCli.h"
#include "platform/base/Clock.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using forms::DescricaoSubCadastro;
using forms::SubCadastro;
using ui::MsgButton;
using ui::MsgIcon;

constexpr const char* kPagina = "Seguros/Pesquisa";
// These values are passed to the list's defineModo and compared with what its modo returns, so the
// numbers have to stay in step with the modes the list itself uses.
enum Modo { Navega = 0, Insere = 1, Altera = 2 };

// Describes the list to the generic sub-register: its query, columns, export texts and button
// hints. Nothing here touches the database; the query runs when CarregaListaDDR opens the list.
DescricaoSubCadastro descricaoDDR() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaDDR);
    // Both parameters are bound by name in CarregaListaDDR, so renaming one here means renaming it
    // there too.
    d.select = QStringLiteral("EXEC SpCliEmbarcadorDDRLista :CD, :PAI");
    d.colunas = {{.campo = QStringLiteral("Embarcador"), .titulo = QStringLiteral("Embarcador")},
                 {.campo = QStringLiteral("Seguradora"), .titulo = QStringLiteral("Seguradora")},
                 {.campo = QStringLiteral("dsDDR"), .titulo = QStringLiteral("Número DDR")},
                 {.campo = QStringLiteral("dtValidadeDDR"),
                  .titulo = QStringLiteral("Validade DDR"),
                  .calculada = [](const data::RecordView& r) -> QVariant {
                      // A null date becomes an invalid QDate, whose toString is empty, so a DDR
                      // without validity shows a blank cell.
                      return r.value(QStringLiteral("dtValidadeDDR"))
                          .toDate()
                          .toString(QStringLiteral("dd/MM/yyyy"));
                  }},
                 {.campo = QStringLiteral("dsnomeop"), .titulo = QStringLiteral("Operador")}};
    // The grid only displays: values are typed in the controls below it and reach the database
    // through salva, so no cell may be edited in place.
    for (auto& c : d.colunas)
        c.somenteLeitura = true;
    d.gravacao = forms::GravacaoSubCadastro::PropriaSalva;
    d.edicao = forms::EdicaoSubCadastro::Controles;
    d.exportacao = {.titulo = QStringLiteral("Exportação"),
                    .vazia = QStringLiteral("Não existem DDRs para exportação!"),
                    .confirma = QStringLiteral("Confirma a exportação das DDRs para o Excel?"),
                    .sucesso = QStringLiteral("DDRs exportadas com sucesso!"),
                    .falha = QStringLiteral("Falha ao exportar as DDRs!")};
    d.filtroExportacao = QStringLiteral("Arquivos Excel|*.xlsx");
    d.extensaoExportacao = QStringLiteral("xlsx");
    d.botoes = {
        .adiciona = QStringLiteral("Adicionar DDR para o embarcador"),
        .remove = QStringLiteral("Excluir DDR do embarcador"),
        .salva = QStringLiteral("Salvar alterações da DDR"),
        .cancela = QStringLiteral("Cancelar alterações da DDR"),
        .exporta = QStringLiteral("Exportar DDRs dos embarcadores do cliente para o Excel")};
    return d;
}

// The title arrives as a plain literal and is decoded as UTF-8; without that, accented titles such
// as "Atenção" could be shown garbled.
void aviso(const char* titulo, const QString& texto) {
    ui::showMessage(MsgIcon::Warning, QString::fromUtf8(titulo), texto);
}

// The QObject base serves as context for the signal connections and as the page's event filter, so
// both end when this object is destroyed. The widgets live in the window's own widget tree and can
// go before or after it.
class AbaDDR : public AbaCliente, public QObject {
public:
    // lista_ is null here if the widget tree was destroyed first. If the list is still alive, its
    // two callbacks capture this object and must be emptied, or the list would later call into a
    // destroyed tab.
    ~AbaDDR() override {
        if (lista_) {
            lista_->estadoMudou = nullptr;
            lista_->ativo = nullptr;
        }
    }

    // Builds the widgets once, then wires them. The order matters: the list must exist before its
    // buttons are rewired, and all the controls estadoMudou touches must exist before that
    // callback is set.
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        pagina_ = j.aba(QString::fromUtf8(kPagina));
        abas_ = new QTabWidget(pagina_);
        abas_->setObjectName(QStringLiteral("pcDDR"));
        // Created without a parent; addTab takes it over, as it does the history grid below.
        auto* ddr = new QWidget;
        new QVBoxLayout(ddr);
        ddr->layout()->setContentsMargins(0, 0, 0, 0);
        abas_->addTab(ddr, QStringLiteral("  DDR  "));
        auto* hist = new controls::DBGrid;
        hist->setObjectName(QStringLiteral("grHistoricoDDR"));
        // Added second, so it gets index 1, the number the currentChanged handler tests before
        // reading the history.
        abas_->addTab(hist, QStringLiteral("  Histórico  "));
        // In a grid layout rowCount is the first free row: with rows 0 to 2 in use it gives 3, and
        // the tabs go below them across two columns. Other layouts just get the tabs appended.
        if (auto* g = qobject_cast<QGridLayout*>(pagina_->layout()))
            g->addWidget(abas_, g->rowCount(), 0, 1, 2);
        else if (pagina_->layout())
            pagina_->layout()->addWidget(abas_);
        abas_->setMinimumSize(900, 260);

        lista_ = new SubCadastro(descricaoDDR(), ddr, [] { return kdv::CodigoUsuario().toInt(); });
        // Asked through a callback rather than copied, so the list sees the current habilitado_
        // each time it checks.
        lista_->ativo = [this] { return habilitado_; };
        embarcadores_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), lista_);
        seguradoras_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), lista_);
        historico_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), lista_);
        historico_->setObjectName(QStringLiteral("qHistoricoDDR"));

        auto* form = new QFormLayout;
        lista_->corpo()->addLayout(form);
        cbEmbarcador_ = new controls::DBLookupComboBox(ddr);
        cbEmbarcador_->setObjectName(QStringLiteral("cbEmbarcadorDDR"));
        // The first field is the key that chave reads and salva sends; the second is the text
        // shown. Both must be columns of the query in CarregaEmbarcadoresSeguradorasDDR.
        cbEmbarcador_->setListSource(embarcadores_, QStringLiteral("CdEmbarcador"),
                                     QStringLiteral("dsNome"));
        cbSeguradora_ = new controls::DBLookupComboBox(ddr);
        cbSeguradora_->setObjectName(QStringLiteral("cbSeguradoraDDR"));
        cbSeguradora_->setListSource(seguradoras_, QStringLiteral("cdpfj"),
                                     QStringLiteral("dsnome"));
        edNumero_ = new QLineEdit(ddr);
        edNumero_->setObjectName(QStringLiteral("edNumeroDDR"));
        edNumero_->setMaxLength(40);
        edValidade_ = new QLineEdit(ddr);
        edValidade_->setObjectName(QStringLiteral("edValidadeDDR"));
        edValidade_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        form->addRow(QStringLiteral("Embarcador"), cbEmbarcador_);
        form->addRow(QStringLiteral("Seguradora"), cbSeguradora_);
        form->addRow(QStringLiteral("Número DDR"), edNumero_);
        form->addRow(QStringLiteral("Validade DDR"), edValidade_);
        // Checks the date when typing ends. An empty field passes here and is refused only on
        // saving.
        connect(edValidade_, &QLineEdit::editingFinished, this, [this] { validaData(); });

        hist->setDataSet(historico_);
        QList<controls::GridColumn> colunas;
        // Makes a date formatter for one field. The name is captured by value because the returned
        // function runs later, whenever the grid draws a cell.
        const auto data = [](const char* campo) {
            return [c = QString::fromUtf8(campo)](const data::RecordView& r) {
                const QVariant v = r.value(c);
                return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            };
        };
        colunas << controls::GridColumn{QStringLiteral("flOperacao"), QStringLiteral("Operação")}
                << controls::GridColumn{QStringLiteral("dtAcao"), QStringLiteral("Data Alteração"),
                                        [](const data::RecordView& r) {
                                            return r.value(QStringLiteral("dtAcao"))
                                                .toDateTime()
                                                .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                                        }}
                << controls::GridColumn{QStringLiteral("dsnomeop"), QStringLiteral("Nome Operador")}
                << controls::GridColumn{QStringLiteral("EmbarcadorAnt"),
                                        QStringLiteral("Embarcador Anterior")}
                << controls::GridColumn{QStringLiteral("EmbarcadorNovo"),
                                        QStringLiteral("Embarcador Atual")}
                << controls::GridColumn{QStringLiteral("SeguradoraAnt"),
                                        QStringLiteral("Seguradora Anterior")}
                << controls::GridColumn{QStringLiteral("SeguradoraNovo"),
                                        QStringLiteral("Seguradora Atual")}
                << controls::GridColumn{QStringLiteral("dsDDRAnt"), QStringLiteral("DDR Anterior")}
                << controls::GridColumn{QStringLiteral("dsDDRNovo"), QStringLiteral("DDR Atual")}
                << controls::GridColumn{QStringLiteral("dtValidadeDDRAnt"),
                                        QStringLiteral("Validade DDR Ant."),
                                        data("dtValidadeDDRAnt")}
                << controls::GridColumn{QStringLiteral("dtValidadeDDRNovo"),
                                        QStringLiteral("Validade DDR Atual"),
                                        data("dtValidadeDDRNovo")};
        hist->dataModel()->setColumns(colunas);

        // Save and delete go through the procedures: the list's own steps are replaced.
        disconnect(lista_->pbSalva(), &QPushButton::clicked, nullptr, nullptr);
        // Null receiver and slot drop every connection of the clicked signal, so both disconnects
        // must stay ahead of the connects below; moved after them, they would remove salva and
        // exclui as well.
        disconnect(lista_->pbRemove(), &QPushButton::clicked, nullptr, nullptr);
        connect(lista_->pbSalva(), &QPushButton::clicked, this, [this] { salva(); });
        connect(lista_->pbRemove(), &QPushButton::clicked, this, [this] { exclui(); });
        // The list enters its mode first; the editor then follows it.
        connect(lista_->pbAdiciona(), &QPushButton::clicked, this, [this] {
            if (lista_->modo() != Insere)
                return;
            ModoDDR(Insere);
            cbEmbarcador_->setFocus();
        });
        // Two calls are needed to empty the editor: leaving the mode clears the date, and limpa
        // clears the other three controls.
        connect(lista_->pbCancela(), &QPushButton::clicked, this, [this] {
            ModoDDR(Navega);
            limpa();
        });
        connect(lista_->grade(), &controls::DBGrid::recordDoubleClicked, this,
                [this] { altera(); });
        lista_->estadoMudou = [this] { estadoMudou(); };
        connect(abas_, &QTabWidget::currentChanged, this, [this](int i) {
            if (i == 1)
                CarregaHistoricoDDR();
        });
        // Show events of the page reach eventFilter, which is how the tab notices that the
        // operator has opened it.
        pagina_->installEventFilter(this);
        // Starts disabled; paginaMostrada enables it once the window has a customer code above 0.
        HabilitaDDR(false);
    }

    // With the page hidden nothing is read now; the Show event does the work later. A visible page
    // gets no new Show event, so it has to be refreshed here.
    void clienteCarregado(TfrmCadCliente&, int) override {
        if (pagina_->isVisible())
            paginaMostrada();
    }

    // Returning false lets the page go on handling the event; true would swallow it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == pagina_ && e->type() == QEvent::Show)
            paginaMostrada();
        return false;
    }

private:
    // The page shown: the lists are read only for a customer other than the one loaded.
    void paginaMostrada() {
        // Going back to the first tab means the history must be chosen again, and choosing it runs
        // its query for the current customer.
        abas_->setCurrentIndex(0);
        HabilitaDDR(false);
        const int cd = janela_->codigoAtual();
        if (cd <= 0)
            return;
        HabilitaDDR(true);
        // For the same customer the lists, the mode and the typed values stay as they were. With
        // 15 loaded, hiding and showing the page reads nothing; moving to 16 reads everything.
        if (cd == carregado_)
            return;
        // Set before the two loads, since both take the customer from carregado_ and not from the
        // window.
        carregado_ = cd;
        CarregaEmbarcadoresSeguradorasDDR();
        CarregaListaDDR();
        ModoDDR(Navega);
    }

    void HabilitaDDR(bool ligado) {
        // The flag changes before the buttons are updated, because the list's ativo callback
        // answers from it.
        habilitado_ = ligado;
        abas_->setEnabled(ligado);
        lista_->atualizaBotoes();
    }

    // Fills the sources of the two combo boxes. Shippers depend on the customer in carregado_;
    // insurers are the same for all customers.
    void CarregaEmbarcadoresSeguradorasDDR() {
        const db::Params p{{QStringLiteral("CLI"), carregado_}};
        kdv::SelectSQL(*embarcadores_,
                       QStringLiteral("SELECT E.CdEmbarcador, P.dsNome FROM EmbarcaCli E (NOLOCK) "
                                      "JOIN CadastroPFJ P (NOLOCK) ON P.cdPFJ = E.CdEmbarcador "
                                      "WHERE E.CdCli = :CLI ORDER BY P.dsNome"),
                       p);
        // The added row with key 0 lets the operator choose no insurer. altera selects it for a
        // null cdSeg, and salva turns it back into null.
        kdv::SelectSQL(*seguradoras_,
                       QStringLiteral("SELECT 0 AS cdpfj, '' AS dsnome UNION ALL SELECT P.cdpfj, "
                                      "P.dsnome FROM Seguradora S (NOLOCK) JOIN CadastroPFJ P "
                                      "(NOLOCK) ON P.cdpfj = S.cdSeg ORDER BY dsnome"));
    }

    void CarregaListaDDR() {
        // CD goes as null and PAI carries the customer. Also called after a save or a delete, to
        // show what the database now holds.
        lista_->abre(
            db::Params{{QStringLiteral("CD"), QVariant()}, {QStringLiteral("PAI"), carregado_}});
    }

    // Takes the code from the window and reads again on each visit to the tab, so changes saved in
    // between appear. Without a customer it does nothing.
    void CarregaHistoricoDDR() {
        const int cd = janela_->codigoAtual();
        if (cd > 0)
            kdv::SelectSQL(*historico_, QStringLiteral("EXEC SpHistCliEmbarcadorDDRLista :CLI"),
                           db::Params{{QStringLiteral("CLI"), cd}});
    }

    // Key -1 matches no choice: chave then gives -1, which salva refuses for the shipper and sends
    // as null for the insurer. The date is left to ModoDDR.
    void limpa() {
        cbEmbarcador_->setKeyValue(-1);
        cbSeguradora_->setKeyValue(-1);
        edNumero_->clear();
    }

    // Changes the list's mode and sets the date to match: today for an insert, empty when
    // browsing. For an edit it is left alone, because altera fills it from the record.
    void ModoDDR(int modo) {
        lista_->defineModo(modo);
        if (modo == Insere)
            edValidade_->setText(base::now().date().toString(QStringLiteral("dd/MM/yyyy")));
        else if (modo != Altera)
            edValidade_->clear();
    }

    // The entry controls follow the mode; the export stays available.
    void estadoMudou() {
        // Both conditions are needed: a list left in an editing mode still keeps its controls
        // closed while the tab is disabled.
        const bool editando = habilitado_ && lista_->modo() != Navega;
        for (QWidget* w :
             {static_cast<QWidget*>(cbEmbarcador_), static_cast<QWidget*>(cbSeguradora_),
              static_cast<QWidget*>(edNumero_), static_cast<QWidget*>(edValidade_)})
            w->setEnabled(editando);
        lista_->pbExporta()->setEnabled(true);
    }

    // Copies the list's current record into the controls for editing. A double click during an
    // insert or edit is ignored, so it cannot overwrite what is being typed.
    void altera() {
        DataSet& ds = *lista_->dados();
        if (!habilitado_ || lista_->modo() != Navega)
            return;
        if (!ds.isActive() || ds.isEmpty()) {
            aviso("Atenção", QStringLiteral("Não existe DDR para edição!"));
            return;
        }
        ModoDDR(Altera);
        cbEmbarcador_->setKeyValue(ds.fieldByName(QStringLiteral("cdEmbarcador")).value());
        const QVariant seg = ds.fieldByName(QStringLiteral("cdSeg")).value();
        // A null insurer is shown as key 0, the extra row of the insurer query, instead of leaving
        // the combo without a match.
        cbSeguradora_->setKeyValue(seg.isNull() ? QVariant(0) : seg);
        edNumero_->setText(ds.fieldByName(QStringLiteral("dsDDR")).asString());
        edValidade_->setText(ds.fieldByName(QStringLiteral("dtValidadeDDR"))
                                 .value()
                                 .toDate()
                                 .toString(QStringLiteral("dd/MM/yyyy")));
        cbEmbarcador_->setFocus();
    }

    // Gives an invalid QDate for empty or partial text and for days that do not exist, such as
    // 31/02; callers test isValid.
    QDate validade() const {
        return QDate::fromString(edValidade_->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    }

    void validaData() {
        if (edValidade_->text().trimmed().isEmpty() || validade().isValid())
            return;
        aviso("Atenção", QStringLiteral("Data inválida!"));
        edValidade_->clear();
    }

    // Reduces a combo's key to an int, with null read as -1. Callers can then tell nothing chosen
    // (-1) from the extra insurer row (0) and from a real key (above 0).
    static int chave(const controls::DBLookupComboBox* c) {
        const QVariant v = c->keyValue();
        return v.isNull() ? -1 : v.toInt();
    }

    // Checks the fields in order, and the first that fails gets a warning and the focus. On a
    // failed call or a refused reply the mode and the typed values stay, so the operator can
    // correct them and try again.
    void salva() {
        const int modo = lista_->modo();
        if (modo == Navega)
            return;
        if (chave(cbEmbarcador_) < 0) {
            aviso("Atenção", QStringLiteral("Favor informar o embarcador."));
            cbEmbarcador_->setFocus();
            return;
        }
        if (edNumero_->text().trimmed().isEmpty()) {
            aviso("Atenção", QStringLiteral("Favor informar o número da DDR."));
            edNumero_->setFocus();
            return;
        }
        // Also catches the empty date that validaData lets through.
        if (!validade().isValid()) {
            aviso("Atenção", QStringLiteral("Favor informar a validade"));
            edValidade_->setFocus();
            return;
        }
        const int seg = chave(cbSeguradora_);
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        try {
            q.setSql(
                QStringLiteral("EXEC SpCliEmbarcadorDDRInsereAltera :cdCliEmbarcadorDDR, "
                               ":cdCli, :cdEmbarcador, :cdSeg, :dsDDR,:dtValidadeDDR, :cdOp"));
            // A null id asks for an insert, a filled one for a change. The id is read from the
            // list's current record at this moment, so the list must still be on the row that
            // altera loaded. Insurer keys of 0 or -1 go as null.
            q.setParams(db::Params{
                {QStringLiteral("cdCliEmbarcadorDDR"),
                 modo == Altera
                     ? lista_->dados()->fieldByName(QStringLiteral("cdCliEmbarcadorDDR")).value()
                     : QVariant()},
                {QStringLiteral("cdCli"),
                 janela_->QueryPri->fieldByName(QStringLiteral("CDPFJ")).value()},
                {QStringLiteral("cdEmbarcador"), chave(cbEmbarcador_)},
                {QStringLiteral("cdSeg"), seg > 0 ? QVariant(seg) : QVariant()},
                {QStringLiteral("dsDDR"), edNumero_->text()},
                {QStringLiteral("dtValidadeDDR"), validade().startOfDay()},
                {QStringLiteral("cdOp"), janela_->CodOperador}});
            // Opened as a query because the procedure answers with a result row, which leResposta
            // reads below.
            q.open();
        } catch (const std::exception& e) {
            ui::showMessage(MsgIcon::Error, QStringLiteral("Erro!"),
                            QStringLiteral("Falha durante a tentativa de salvar a DDR para o "
                                           "embarcador, por favor tente novamente!\r\n") +
                                QString::fromUtf8(e.what()));
            return;
        }
        const bool ok = mostraResposta(
            leResposta(q),
            QStringLiteral("Falha durante a tentativa de salvar a DDR do embarcador, por favor "
                           "tente novamente."),
            modo == Insere ? QStringLiteral("Inserção") : QStringLiteral("Alteração"));
        if (!ok)
            return;
        // Reached only when the reply was accepted. The list is read again instead of patched, so
        // it shows the row as the database returns it.
        ModoDDR(Navega);
        limpa();
        CarregaListaDDR();
    }

    // Nothing is deleted until three conditions hold: the list has a record, no rule in
    // GERRISCOCLI refers to it, and the operator answers Yes.
    void exclui() {
        DataSet& ds = *lista_->dados();
        if (!ds.isActive() || ds.isEmpty()) {
            aviso("Exclusão", QStringLiteral("Não existe DDR para exclusão!"));
            return;
        }
        // Read once, before the check and the dialog, so that the rule lookup and the delete work
        // on the same DDR.
        const QVariant cd = ds.fieldByName(QStringLiteral("cdCliEmbarcadorDDR")).value();
        // A DDR a rule points at stays; when that cannot be read the delete stops.
        DataSet regra(data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (!kdv::SelectSQL(regra,
                            QStringLiteral("SELECT TOP 1 cdGerRiscoCli FROM GERRISCOCLI (NOLOCK) "
                                           "WHERE cdCliEmbarcadorDDR = :CD"),
                            db::Params{{QStringLiteral("CD"), cd}}))
            return;
        if (!regra.isEmpty()) {
            aviso("Alerta", QStringLiteral("Não é possível excluir a DDR pois a mesma\r"
                                           "está vinculada na regra de contingência!"));
            return;
        }
        // No is the default button, and any answer other than Yes ends the method.
        if (ui::showMessage(MsgIcon::Question, QStringLiteral("Exclusão"),
                            QStringLiteral("Confirma a exclusão da DDR do embarcador?"),
                            MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
            return;
        DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        const QString falha =
            QStringLiteral("Falha durante a tentativa de exclusão da DDR do embarcador!");
        try {
            q.setSql(
                QStringLiteral("EXEC SpCliEmbarcadorDDRExclui :cdCliEmbarcadorDDR, :cdCli, "
                               ":cdOp "));
            q.setParams(
                db::Params{{QStringLiteral("cdCliEmbarcadorDDR"), cd},
                           {QStringLiteral("cdCli"),
                            janela_->QueryPri->fieldByName(QStringLiteral("CDPFJ")).value()},
                           {QStringLiteral("cdOp"), janela_->CodOperador}});
            q.open();
        } catch (const std::exception& e) {
            ui::showMessage(MsgIcon::Error, QStringLiteral("Erro!"),
                            falha + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            return;
        }
        const RespostaProcedimento r = leResposta(q);
        // A reply row has its own text shown, whatever it says; without a row the general failure
        // text takes its place.
        ui::showMessage(MsgIcon::Information, QStringLiteral("Exclusão"),
                        r.tipo == RespostaProcedimento::Tipo::SemLinha ? falha : r.texto);
        // Without a reply row the outcome is unknown, so mode and list stay as they are. With one,
        // the list is read again.
        if (r.tipo == RespostaProcedimento::Tipo::SemLinha)
            return;
        ModoDDR(Navega);
        CarregaListaDDR();
    }

    TfrmCadCliente* janela_ = nullptr;
    QWidget* pagina_ = nullptr;
    QTabWidget* abas_ = nullptr;
    // A QPointer becomes null when the widget is destroyed, which the destructor relies on.
    QPointer<SubCadastro> lista_;
    DataSet* embarcadores_ = nullptr;
    DataSet* seguradoras_ = nullptr;
    DataSet* historico_ = nullptr;
    controls::DBLookupComboBox* cbEmbarcador_ = nullptr;
    controls::DBLookupComboBox* cbSeguradora_ = nullptr;
    QLineEdit* edNumero_ = nullptr;
    QLineEdit* edValidade_ = nullptr;
    bool habilitado_ = false;
    // Customer whose lists are loaded. 0 never equals a usable code, since paginaMostrada returns
    // for codes of 0 or less, so the first customer is read.
    int carregado_ = 0;
};

}  // namespace

// Registers a factory, so each call of it makes a new, still unbuilt tab; monta builds it later.
void registraDDR() {
    registraAba({90, [] { return std::make_unique<AbaDDR>(); }});
}

}  // namespace kdv::customers
