/*
 * Builds the customer window's tab for the invoice integration and the delivery rules, and edits
 * the customer's NotaFiscal row through data-bound controls. clienteCarregado opens the row and
 * sets which controls are enabled; from then on, clicks change fields and a state change of the
 * row marks the whole customer as edited. Changes stay in the dataset's cache until the window
 * saves: salvar checks them, grava stamps, posts and applies the row, and gravado settles the
 * cache. fechaListas throws away whatever was not saved. The flag carregando_ keeps the opening of
 * the row from counting as an edit.
 */
#include "customers/NotaFiscal.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/AbaCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBTimeEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/data/ComandosNomeados.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using data::DataSetState;

// Serves both as the tab's caption and as the text the tab-change handler in liga compares with,
// so the two cannot drift apart.
const char* const kAbaNotaFiscal = "Nota Fiscal / NFe";
// The colour of a disabled connection field (the system's scroll-bar colour).
const QString kCorInativa = QStringLiteral("background-color: #c8c8c8;");
// Set explicitly on enabling, because the grey style sheet would otherwise stay on the field.
const QString kCorAtiva = QStringLiteral("background-color: white;");

// The insert and update statements are built from this list, while the row is read with SELECT *;
// a column missing here can be shown but is not part of what is written. cdCli must stay first, as
// monta hands the first entry to the delete statement as its key.
const QStringList kColunas = {QStringLiteral("cdCli"),
                              QStringLiteral("flIntegracao"),
                              QStringLiteral("flMetodoIntegracao"),
                              QStringLiteral("dsServidor"),
                              QStringLiteral("dsUsuario"),
                              QStringLiteral("dsSenha"),
                              QStringLiteral("cdOpWS"),
                              QStringLiteral("hrPadraoEntrega"),
                              QStringLiteral("flUtilizaRecalcEntrega"),
                              QStringLiteral("flAcresceDiasDataPrevChegada"),
                              QStringLiteral("qtAcresceDiasDataPrevChegada"),
                              QStringLiteral("flNaoConsideraDomEntrega"),
                              QStringLiteral("dhJanAtendInicialDiasUteis"),
                              QStringLiteral("dhJanAtendFinalDiasUteis"),
                              QStringLiteral("dhJanAtendInicialSabDom"),
                              QStringLiteral("dhJanAtendFinalSabDom"),
                              QStringLiteral("cdOpIncl"),
                              QStringLiteral("dtIncl"),
                              QStringLiteral("cdOpAlter"),
                              QStringLiteral("dtAlter")};

// The columns "Ativo" puts back when it is unticked on a stored configuration.
const char* const kConexao[] = {"flMetodoIntegracao", "dsServidor", "dsUsuario", "dsSenha",
                                "cdOpWS"};

// Insert counts as well as Edit, so the handlers treat the row of a customer without a
// configuration like a stored one.
bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// A time of day of 00:00 (or none) is not informed.
bool informada(const data::Field& f) {
    // The null test comes before the time is read, and the date part plays no role.
    return !f.isNull() && f.asDateTime().time() != QTime(0, 0);
}

// One service window. inicio and fim are column names and at the same time the object names of the
// time editors, which is how ValidaJanelaAtendimento finds the control to focus.
struct Janela {
    const char* inicio;
    const char* fim;
    const char* dias;  // the words the messages name the days with
    // Used in the message about a missing start alone; for the weekend it reads "dias finais de
    // semana" where the other messages say "finais de semana".
    const char* diasInicio;
};

// The order must match titulos in monta, which pairs heading and window by index: 0 for weekdays,
// 1 for the weekend.
const Janela kJanelas[] = {
    {"dhJanAtendInicialDiasUteis", "dhJanAtendFinalDiasUteis", "dias úteis", "dias úteis"},
    {"dhJanAtendInicialSabDom", "dhJanAtendFinalSabDom", "finais de semana",
     "dias finais de semana"},
};

// One page per window. monta comes first, since the other methods rely on the datasets and
// controls it creates; these belong to their Qt parents, and the class keeps plain pointers.
class AbaNotaFiscal : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        // Made a child of the window and given a name, because queryNotaFiscal finds the dataset
        // through both.
        query_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &j);
        query_->setObjectName(QStringLiteral("queryNotaFiscal"));
        // With cached updates, post keeps the row in memory and the table is written in grava, as
        // part of the window's save.
        query_->setCachedUpdates(true);
        const QList<data::ColunaNomeada> c = data::namedColumns(kColunas);
        query_->updateStatements().setInsertSql(data::insertNamed(QStringLiteral("NotaFiscal"), c));
        query_->updateStatements().setModifySql(data::modifyNamed(QStringLiteral("NotaFiscal"), c));
        query_->updateStatements().setDeleteSql(
            data::deleteNamed(QStringLiteral("NotaFiscal"), c.first()));
        operadores_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), &j);
        operadores_->setObjectName(QStringLiteral("qryOpWS"));

        QWidget* pagina = j.aba(QString::fromUtf8(kAbaNotaFiscal));
        // The page handed out by aba has to carry a grid layout; the two groups go side by side
        // into its columns 0 and 1.
        auto* grade = qobject_cast<QGridLayout*>(pagina->layout());

        auto* integracao = new QGroupBox(QStringLiteral("Integração"), pagina);
        integracao->setObjectName(QStringLiteral("gbIntegracaoNFe"));
        auto* fi = new QFormLayout(integracao);
        flAtivoNfe = marca(integracao, "flAtivoNfe", "Ativo", "flIntegracao");
        fi->addRow(flAtivoNfe);
        rgMetodo = new controls::DBRadioGroup(integracao);
        rgMetodo->setObjectName(QStringLiteral("rgMetodoIntegracao"));
        rgMetodo->setTitle(QStringLiteral("Método de envio"));
        // The second list holds the stored values: E-mail is kept as 0, FTP as 1. The default set
        // in flAtivoNfeClick relies on that 0.
        rgMetodo->setItems({QStringLiteral("E-mail"), QStringLiteral("FTP")},
                           {QStringLiteral("0"), QStringLiteral("1")});
        rgMetodo->setDataSource(query_, QStringLiteral("flMetodoIntegracao"));
        fi->addRow(rgMetodo);
        edtServidor =
            edit(integracao, "edtServidor", "dsServidor", 250, "Endereço do servidor de conexão");
        edtUsuario = edit(integracao, "edtUsuario", "dsUsuario", 250, "nome do usuário de conexão");
        edtSenha = edit(integracao, "edtSenha", "dsSenha", 250, "senha de conexão");
        edtSenha->setEchoMode(QLineEdit::Password);
        cmbLoginWS = new controls::DBLookupComboBox(integracao);
        cmbLoginWS->setObjectName(QStringLiteral("cmbLoginWS"));
        cmbLoginWS->setToolTip(QStringLiteral("operador de login no WS"));
        cmbLoginWS->setDataSource(query_, QStringLiteral("cdOpWS"));
        // The key cdOpWS is the alias clienteCarregado gives to op.cdop, so the alias and this
        // name must change together. The user sees dsnomeacesso, the row stores the key.
        cmbLoginWS->setListSource(operadores_, QStringLiteral("cdOpWS"),
                                  QStringLiteral("dsnomeacesso"));
        fi->addRow(QStringLiteral("Servidor"), edtServidor);
        fi->addRow(QStringLiteral("Usuario"), edtUsuario);
        fi->addRow(QStringLiteral("Senha"), edtSenha);
        fi->addRow(QStringLiteral("Login WS"), cmbLoginWS);
        grade->addWidget(integracao, 0, 0, Qt::AlignTop);

        auto* entrega = new QGroupBox(QStringLiteral("Entrega"), pagina);
        entrega->setObjectName(QStringLiteral("gbEntregaNFe"));
        auto* fe = new QFormLayout(entrega);
        ckbFlUtilizaRecalcEntrega = marca(entrega, "ckbFlUtilizaRecalcEntrega",
                                          "Utiliza recálculo de entrega", "flUtilizaRecalcEntrega");
        QFont negrito = ckbFlUtilizaRecalcEntrega->font();
        negrito.setBold(true);
        ckbFlUtilizaRecalcEntrega->setFont(negrito);
        fe->addRow(ckbFlUtilizaRecalcEntrega);
        auto* horario = new QGroupBox(QStringLiteral(" Horário padrão p/ entrega "), entrega);
        auto* lh = new QHBoxLayout(horario);
        edtHrPadraoEntrega = hora(horario, "edtHrPadraoEntrega", "hrPadraoEntrega");
        lh->addWidget(edtHrPadraoEntrega);
        fe->addRow(horario);
        auto* acresce = new QWidget(entrega);
        auto* la = new QHBoxLayout(acresce);
        la->setContentsMargins(0, 0, 0, 0);
        ckbFlAcresceDiasDataPrevChegada = marca(acresce, "ckbFlAcresceDiasDataPrevChegada",
                                                "Acrescentar", "flAcresceDiasDataPrevChegada");
        // Two characters, together with the digit filter set in liga, limit typing to 0 to 99. The
        // empty hint means no tooltip.
        edtQtAcresceDias = edit(acresce, "edtQtAcresceDias", "qtAcresceDiasDataPrevChegada", 2, "");
        edtQtAcresceDias->setMaximumWidth(40);
        lblAcresceDias =
            new QLabel(QStringLiteral("dia(s) na data previsão de chegada no cliente."), acresce);
        la->addWidget(ckbFlAcresceDiasDataPrevChegada);
        la->addWidget(edtQtAcresceDias);
        la->addWidget(lblAcresceDias);
        la->addStretch();
        fe->addRow(acresce);
        ckNaoConsideraDom =
            marca(entrega, "ckbFlNaoConsideraDomEntrega",
                  "Cliente não considera domingo para entrega", "flNaoConsideraDomEntrega");
        fe->addRow(ckNaoConsideraDom);

        auto* janela = new QGroupBox(QStringLiteral("Janela de atendimento"), entrega);
        janela->setObjectName(QStringLiteral("gbJanelaAtendimento"));
        auto* lj = new QHBoxLayout(janela);
        const char* const titulos[] = {"Dias úteis (Segunda a Sexta)",
                                       "Finais de semana (Sábado e Domingo)"};
        for (int i = 0; i < 2; ++i) {
            auto* g = new QGroupBox(QString::fromUtf8(titulos[i]), janela);
            auto* fg = new QFormLayout(g);
            // The column name is passed twice, as object name and as bound column; the lookup by
            // name in ValidaJanelaAtendimento depends on it.
            fg->addRow(QStringLiteral("Hora Inicio"),
                       hora(g, kJanelas[i].inicio, kJanelas[i].inicio));
            fg->addRow(QStringLiteral("Hora Encerramento"),
                       hora(g, kJanelas[i].fim, kJanelas[i].fim));
            lj->addWidget(g);
        }
        fe->addRow(janela);
        grade->addWidget(entrega, 0, 1, Qt::AlignTop);

        // Last, because the handlers are attached to controls and datasets created above.
        liga(j);
    }

    void clienteCarregado(TfrmCadCliente& j, int cdCli) override {
        // The operator list first: the login shown is looked up in it.
        SelectSQL(*operadores_,
                  QStringLiteral("SELECT cdop AS cdOpWS, dsnomeop, dsnomeacesso FROM op (NOLOCK) "
                                 "WHERE cdop >= 0 AND flativo = 1 ORDER BY dsnomeacesso"));
        // Opening changes the dataset's state, and dsNotaFiscalStateChange would react to it. The
        // flag makes it ignore the load, so the save button is left alone.
        carregando_ = true;
        SelectSQL(*query_, QStringLiteral("SELECT * FROM NotaFiscal (NOLOCK) WHERE cdCli = :CDCLI"),
                  db::Params{{QStringLiteral("CDCLI"), cdCli}});
        carregando_ = false;
        queryNotaFiscalAfterOpen();
        // Just the display is refreshed. flAtivoNfeClick would do more, as it can write fields of
        // a row in edit.
        mostraAtivo();
        (void)j;
    }

    // The query is opened with key -1 instead of being closed, and the enabling of the controls is
    // worked out afresh.
    void novoCliente(TfrmCadCliente& j) override { clienteCarregado(j, -1); }

    void fechaListas(TfrmCadCliente&) override {
        // The open edit is cancelled first, then the cache emptied, so neither typed nor posted
        // changes outlive the customer shown.
        if (editando(*query_))
            query_->cancel();
        query_->cancelUpdates();
    }

    // True means no objection. The window passes through several steps, and this page answers to
    // one of them; a closed query has nothing to check.
    bool salvar(PassoSalvar passo, TfrmCadCliente& j) override {
        if (passo != PassoSalvar::ValidaNotaFiscal || !query_->isActive())
            return true;
        // Either sign of an active integration is enough: the tick on the screen or the value 1 in
        // the row. temLinha guards the field read.
        const bool ativo =
            flAtivoNfe->isChecked() || (temLinha() && campo("flIntegracao").asInteger() == 1);
        if (!ativo)
            return true;
        // Brings the control's tab to the front, names the missing field and returns false, so the
        // caller can return the result directly and stop the save at the first gap.
        const auto obrigatorio = [&j](const QString& nome, QWidget* w) {
            controls::ShowPagesOf(w);
            j.MsgPreenchimentoObrigatorio(nome, w);
            return false;
        };
        if (edtServidor->text().trimmed().isEmpty())
            return obrigatorio(QStringLiteral("Servidor "), edtServidor);
        if (edtUsuario->text().trimmed().isEmpty())
            return obrigatorio(QStringLiteral("Usuário "), edtUsuario);
        if (edtSenha->text().trimmed().isEmpty())
            return obrigatorio(QStringLiteral("Senha "), edtSenha);
        // 0 is an accepted login, in line with the operator list, which reads cdop >= 0; null and
        // negative keys count as not chosen.
        const QVariant login = cmbLoginWS->keyValue();
        if (login.isNull() || login.toInt() < 0)
            return obrigatorio(QStringLiteral("Login WS "), cmbLoginWS);
        // Reached with an active integration alone; for an inactive one the windows are not
        // examined, as the method has returned above.
        return ValidaJanelaAtendimento();
    }

    void grava(PassoGravacao passo, TfrmCadCliente& j, db::Connection&) override {
        if (passo != PassoGravacao::NotaFiscal || !query_->isActive())
            return;
        if (editando(*query_)) {
            // Key and audit columns must be filled before post, while the state still tells an
            // insert from an edit.
            queryNotaFiscalBeforePost(j);
            query_->post();
        }
        // Catches a row posted just now as well as one posted earlier and still in the cache.
        if (query_->updatesPending())
            query_->applyUpdatesKept();
    }

    // The settling of the cache is kept apart from the write in grava, so it has a step of its own
    // after it.
    void gravado(TfrmCadCliente&) override {
        if (query_->isActive())
            query_->commitUpdates();
    }

    // Looks for both forms of unsaved work: a row still being typed and one posted to the cache
    // but not applied.
    bool pendenteAoFechar(const TfrmCadCliente&) const override {
        return query_->isActive() && (editando(*query_) || query_->updatesPending());
    }

private:
    // A row being inserted counts even if the dataset still reports itself as empty.
    bool temLinha() const {
        return query_->isActive() &&
               (!query_->isEmpty() || query_->state() == DataSetState::Insert);
    }

    // Needs an open query_; the callers test editando, temLinha or isActive beforehand.
    data::Field& campo(const char* nome) const { return query_->fieldByName(QLatin1String(nome)); }

    // Creates a check box bound to a column that stores "1" or "0", the values the rest of the
    // class compares as integers.
    controls::DBCheckBox* marca(QWidget* pai, const char* objeto, const char* legenda,
                                const char* coluna) {
        auto* ck = new controls::DBCheckBox(pai);
        ck->setObjectName(QLatin1String(objeto));
        ck->setText(QString::fromUtf8(legenda));
        ck->setDataSource(query_, QLatin1String(coluna));
        ck->setValueChecked(QStringLiteral("1"));
        ck->setValueUnchecked(QStringLiteral("0"));
        return ck;
    }

    controls::DBEdit* edit(QWidget* pai, const char* objeto, const char* coluna, int tamanho,
                           const char* dica) {
        auto* e = new controls::DBEdit(pai);
        e->setObjectName(QLatin1String(objeto));
        e->setMaxLength(tamanho);
        e->setDataSource(query_, QLatin1String(coluna));
        // Tests the first character, so an empty hint leaves the control without a tooltip; a null
        // pointer must not be passed.
        if (*dica)
            e->setToolTip(QString::fromUtf8(dica));
        return e;
    }

    // Shows hours and minutes. A cleared field and 00:00 mean the same to this page, which
    // informada and edtHrPadraoEntregaExit take care of.
    controls::DBTimeEdit* hora(QWidget* pai, const char* objeto, const char* coluna) {
        auto* h = new controls::DBTimeEdit(pai);
        h->setObjectName(QLatin1String(objeto));
        h->setDisplayFormat(QStringLiteral("HH:mm"));
        h->setMaximumWidth(90);
        h->setDataSource(query_, QLatin1String(coluna));
        return h;
    }

    void liga(TfrmCadCliente& j) {
        const auto clique = [](QCheckBox* ck, std::function<void()> f) {
            // Uses clicked, not toggled: setChecked from code or from a loaded row does not emit
            // it, so the handlers run for the user's clicks and do not overwrite stored values
            // during a load.
            QObject::connect(ck, &QCheckBox::clicked, ck,
                             [f = std::move(f)] { forms::guarded(f); });
        };
        clique(flAtivoNfe, [this] { flAtivoNfeClick(); });
        clique(ckbFlUtilizaRecalcEntrega, [this] { ckbFlUtilizaRecalcEntregaClick(); });
        clique(ckbFlAcresceDiasDataPrevChegada, [this] { ckbFlAcresceDiasDataPrevChegadaClick(); });
        controls::ExitCheck::install(edtHrPadraoEntrega, [this](QWidget*&) {
            edtHrPadraoEntregaExit();
            return true;
        });
        controls::KeyFilter::install(edtQtAcresceDias, controls::isDigitKey);
        // Both datasets report to the same handler, which looks at the state of query_ no matter
        // which one changed.
        for (DataSet* ds : {query_, operadores_})
            QObject::connect(ds, &DataSet::stateChanged, &j,
                             [this] { forms::guarded([this] { dsNotaFiscalStateChange(); }); });
        // Opening the tab runs the same handler as a click, so enabling and colours fit the tick,
        // and a ticked row in edit without a method gets its default. The index is compared by
        // caption, so moving the tab does no harm.
        QObject::connect(j.PCCliente, &QTabWidget::currentChanged, query_, [this](int i) {
            if (janela_->PCCliente->tabText(i) == QString::fromUtf8(kAbaNotaFiscal))
                forms::guarded([this] { flAtivoNfeClick(); });
        });
    }

    // Enabling and colours of the connection fields.
    void mostraAtivo() {
        const bool ativo = flAtivoNfe->isChecked();
        rgMetodo->setEnabled(ativo);
        for (QWidget* w :
             std::initializer_list<QWidget*>{edtServidor, edtUsuario, edtSenha, cmbLoginWS}) {
            w->setEnabled(ativo);
            w->setStyleSheet(ativo ? kCorAtiva : kCorInativa);
        }
    }

    void flAtivoNfeClick() {
        mostraAtivo();
        if (!flAtivoNfe->isChecked() && editando(*query_)) {
            // Both the current and the stored method must be present. Since the stored one is not
            // null, the loop puts a value back and the default at the end does not apply.
            if (!campo("flMetodoIntegracao").isNull() &&
                !campo("flMetodoIntegracao").oldValue().isNull()) {
                // A stored configuration: the connection as stored, the row still in edit.
                for (const char* c : kConexao) {
                    // Each column returns to its value from before the edit: if "A" was stored and
                    // "B" typed, "A" comes back, and a column stored as null is cleared. The row
                    // stays in edit, so the unticking itself is kept for saving.
                    data::Field& f = campo(c);
                    const QVariant antigo = f.oldValue();
                    if (antigo.isNull())
                        f.clear();
                    else
                        f.setValue(antigo);
                }
            } else {
                // Nothing stored to go back to: what was typed goes, the row stays open.
                query_->cancel();
                query_->edit();
                // Leaves before the default below, so the reopened row is not given a method.
                return;
            }
        }
        // "E-mail" by default; a row only shown (or none) takes no value.
        if (editando(*query_) && campo("flMetodoIntegracao").isNull())
            campo("flMetodoIntegracao").setValue(0);
    }

    // The days field depends on both flags: with recalculation 0 and the extra days 1 it stays
    // disabled. temLinha comes first so that no field is read without a row.
    void queryNotaFiscalAfterOpen() {
        const bool recalcula = temLinha() && campo("flUtilizaRecalcEntrega").asInteger() == 1;
        habilitaRecalculo(recalcula,
                          recalcula && campo("flAcresceDiasDataPrevChegada").asInteger() == 1);
    }

    // dias is taken as given and not combined with recalcula here, so callers must pass it already
    // reduced to false when recalculation is off, as both do.
    void habilitaRecalculo(bool recalcula, bool dias) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{edtHrPadraoEntrega, ckbFlAcresceDiasDataPrevChegada,
                                             lblAcresceDias, ckNaoConsideraDom})
            w->setEnabled(recalcula);
        edtQtAcresceDias->setEnabled(dias);
    }

    // Ticking and unticking both reset the dependent values, so recalculation starts from empty
    // settings and leaves none behind. Without a row in edit just the enabling changes.
    void ckbFlUtilizaRecalcEntregaClick() {
        habilitaRecalculo(
            ckbFlUtilizaRecalcEntrega->isChecked(),
            ckbFlUtilizaRecalcEntrega->isChecked() && ckbFlAcresceDiasDataPrevChegada->isChecked());
        if (!editando(*query_))
            return;
        campo("hrPadraoEntrega").clear();
        campo("qtAcresceDiasDataPrevChegada").clear();
        campo("flAcresceDiasDataPrevChegada").setValue(0);
        campo("flNaoConsideraDomEntrega").setValue(0);
        // The enabling above still saw the old tick of the extra days. Setting that flag to 0 by
        // code emits no clicked, so the field is disabled here by hand.
        edtQtAcresceDias->setEnabled(false);
    }

    void ckbFlAcresceDiasDataPrevChegadaClick() {
        const bool marcado = ckbFlAcresceDiasDataPrevChegada->isChecked();
        edtQtAcresceDias->setEnabled(marcado);
        // Ticking promises at least one day: 0 or less becomes 1, while an existing 5 stays 5.
        // Unticking only disables the field.
        if (marcado && editando(*query_) && campo("qtAcresceDiasDataPrevChegada").asInteger() <= 0)
            campo("qtAcresceDiasDataPrevChegada").setValue(1);
    }

    // Turns a time of 00:00 into null on leaving the field, whereas 08:00 stays. A field already
    // null is not touched.
    void edtHrPadraoEntregaExit() {
        if (editando(*query_) && edtHrPadraoEntrega->time() == QTime(0, 0) &&
            !campo("hrPadraoEntrega").isNull())
            campo("hrPadraoEntrega").clear();
    }

    // While the invoice row is edited the customer counts as edited: its person row follows.
    void dsNotaFiscalStateChange() {
        // The load of a customer is not an edit by the user.
        if (carregando_)
            return;
        TfrmCadCliente& j = *janela_;
        const bool editado = editando(*query_);
        // Follows the row in both directions: enabled when editing starts and the user may edit,
        // disabled again when the row leaves edit.
        j.pbSalva->setEnabled(j.podeEditar() && editado);
        if (!editado)
            return;
        // Set on entering edit and not taken back here when the edit ends.
        j.Modificado = true;
        DataSet& pri = *j.QueryPri;
        // An empty person query is left alone, as there is no row to edit, and one already in edit
        // or insert needs no second call.
        if (pri.isActive() && !editando(pri) && !pri.isEmpty())
            pri.edit();
    }

    // Called by grava directly before post; the row must be in edit or insert for the assignments.
    void queryNotaFiscalBeforePost(TfrmCadCliente& j) {
        // Taken at the time of saving and not when the row was opened, so QueryCli must already
        // hold the customer's number.
        campo("cdCli").setValue(j.QueryCli->fieldByName(QStringLiteral("cdcli")).value());
        const QVariant operador = CodigoUsuario();
        const QDateTime agora = DataHoraServidor();
        // An insert fills the creation columns and leaves the change columns untouched; an edit
        // does the reverse, so the original operator and time survive.
        if (query_->state() == DataSetState::Insert) {
            campo("cdOpIncl").setValue(operador);
            campo("dtIncl").setValue(agora);
        } else {
            campo("cdOpAlter").setValue(operador);
            campo("dtAlter").setValue(agora);
        }
    }

    // The service windows: each complete and ordered, or empty.
    bool ValidaJanelaAtendimento() {
        // 1899-12-30 is day zero of the Delphi and OLE date format, the date a pure time of day
        // carries there. An empty end takes it too, which makes two empty ends equal.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        const QDateTime ultima(QDate(1899, 12, 30), QTime(23, 30));
        for (const Janela& jan : kJanelas) {
            const data::Field& ini = campo(jan.inicio);
            const data::Field& fim = campo(jan.fim);
            const QDateTime i = ini.isNull() ? zero : ini.asDateTime();
            const QDateTime f = fim.isNull() ? zero : fim.asDateTime();
            const QString dias = QString::fromUtf8(jan.dias);
            QString texto;
            const char* foco = jan.inicio;
            // An end of 00:00 counts as missing: 08:00 to 00:00 asks for the final hour and moves
            // the focus from the start to the end field.
            if (informada(ini) && !informada(fim)) {
                texto = QStringLiteral(
                            "Favor informar a hora final da janela de atendimento "
                            "para %1.")
                            .arg(dias);
                foco = jan.fim;
            } else if (informada(fim) && !informada(ini)) {
                texto = QStringLiteral(
                            "Favor informar a hora inicial da janela de atendimento "
                            "para %1.")
                            .arg(QString::fromUtf8(jan.diasInicio));
            } else if (i > f) {
                texto = QStringLiteral(
                            "Hora inicial da janela de atendimento para %1 não pode "
                            "ser maior que a hora final.")
                            .arg(dias);
            } else if (i <= zero && f >= ultima) {
                texto = QStringLiteral(
                            "Horário da janela de atendimento para %1 inválido. "
                            "Horário deve estar entre 00:00 e 23:30.")
                            .arg(dias);
            }
            if (texto.isEmpty())
                continue;
            janela_->MsgAviso(texto, QStringLiteral("ATENÇÃO"));
            // Looks up the editor by the column's name. Its tab has to be brought forward before
            // the focus can go there.
            QWidget* w = janela_->findChild<QWidget*>(QLatin1String(foco));
            controls::ShowPagesOf(w);
            controls::FocaControle(w);
            return false;
        }
        return true;
    }

    TfrmCadCliente* janela_ = nullptr;
    DataSet* query_ = nullptr;
    DataSet* operadores_ = nullptr;
    // True just while clienteCarregado opens the invoice query.
    bool carregando_ = false;
    controls::DBCheckBox* flAtivoNfe = nullptr;
    controls::DBRadioGroup* rgMetodo = nullptr;
    controls::DBEdit* edtServidor = nullptr;
    controls::DBEdit* edtUsuario = nullptr;
    controls::DBEdit* edtSenha = nullptr;
    controls::DBLookupComboBox* cmbLoginWS = nullptr;
    controls::DBCheckBox* ckbFlUtilizaRecalcEntrega = nullptr;
    controls::DBTimeEdit* edtHrPadraoEntrega = nullptr;
    controls::DBCheckBox* ckbFlAcresceDiasDataPrevChegada = nullptr;
    controls::DBEdit* edtQtAcresceDias = nullptr;
    QLabel* lblAcresceDias = nullptr;
    controls::DBCheckBox* ckNaoConsideraDom = nullptr;
};

}  // namespace

void registraNotaFiscal() {
    // Hands over a factory rather than an instance, so windows do not share a page or its
    // datasets.
    registraAba({110, [] { return std::make_unique<AbaNotaFiscal>(); }});
}

// Gives other code the page's dataset without exposing the class. The name must equal the one set
// in monta; before monta has run for this window the result is null.
DataSet* queryNotaFiscal(const TfrmCadCliente& janela) {
    return janela.findChild<DataSet*>(QStringLiteral("queryNotaFiscal"));
}

}  // namespace kdv::customers
