/*
 * Runs the window of a customer's risk rules: choosing a customer fills the list of validity
 * dates, choosing a date reads that date's rules, and choosing a rule loads the list parts on the
 * tabs. QueryPri holds the rules being edited, while qryRegrasVigencia holds the same selection
 * for the rule combo; both are read with one situation filter and narrowed by one search filter,
 * so they have to be reread and filtered together. The registered parts own the lists and are run
 * through rodaPartes at given moments. Inicializa has to set the rights and the customer before
 * the window can be used.
 */
#include "contingency/UCadContingNew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "contingency/ColunasRegra.h"
#include "core/lib/USQL.h"
#include "core/lib/UServicoCliente.h"
#include "platform/base/Decimal.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/WheelOverFields.h"
#include "platform/data/DataSet.h"
#include "platform/forms/WindowRegistry.h"

using kdv::contingency::Direito;
using kdv::contingency::Momento;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;

namespace {

// Dates go into cmbData as text in this format and are parsed back from it by cmbDataClick and
// FiltroSituacaoClick, so writing and reading must share it.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

DataSet* consulta(QObject* dono, const char* nome) {
    auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), dono);
    q->setObjectName(QLatin1String(nome));
    return q;
}

// The window's repaint held while the rules are read again; released on every path.
class RepinturaSuspensa {
public:
    explicit RepinturaSuspensa(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~RepinturaSuspensa() { w_->setUpdatesEnabled(true); }
    RepinturaSuspensa(const RepinturaSuspensa&) = delete;
    RepinturaSuspensa& operator=(const RepinturaSuspensa&) = delete;

private:
    QWidget* w_;
};

}  // namespace

// The queries are made first because the lookups take them as list sources, then the header and
// tabs, then the parts. Every part is constructed before the first monta runs, and monta already
// finds the header and tabs built.
TfrmCadContingencia::TfrmCadContingencia(QWidget* owner) : TfrmCadBaseIP1(owner) {
    setObjectName(QStringLiteral("frmCadContingencia"));
    setWindowTitle(QStringLiteral("Cadastro de Contingência"));
    lTitulo->setText(QStringLiteral("Cadastro de Contingência"));
    kdv::contingency::defineComandosRegra(*QueryPri);

    QueryCli = consulta(this, "QueryCli");
    qryRegrasVigencia = consulta(this, "qryRegrasVigencia");
    qryTipoRastreamento = consulta(this, "qryTipoRastreamento");
    qryOpRastr = consulta(this, "qryOpRastr");
    qryOperacoesCliente = consulta(this, "qryOperacoesCliente");
    qryGerenciadoras = consulta(this, "qryGerenciadoras");

    auto* layout = new QVBoxLayout(Panel1);
    auto* cabecalho = new QWidget(Panel1);
    cabecalho->setObjectName(QStringLiteral("pnCabecalho"));
    layout->addWidget(cabecalho);
    montaCabecalho(cabecalho);
    montaAbas(Panel1);
    // The header and both page controls, with their hundred-odd settings, are taller than a
    // screen: they scroll under the button bar, so the lower tabs stay within reach.
    auto* rolagem = new QScrollArea(Panel1->parentWidget());
    rolagem->setObjectName(QStringLiteral("sbPanel1"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    // replaceWidget hands back the layout item that held Panel1, and the caller owns it, hence the
    // delete. This has to come before setWidget, which gives Panel1 a new parent and so would make
    // parentWidget() return something other than the panel's original holder.
    delete Panel1->parentWidget()->layout()->replaceWidget(Panel1, rolagem);
    rolagem->setWidget(Panel1);
    kdv::controls::wheelScrollsPageOverFields(rolagem);

    cmbCli->setListSource(QueryCli, QStringLiteral("cdpfj"), QStringLiteral("dsnome"));
    cmbRegrasDaVigencia->setListSource(qryRegrasVigencia, QStringLiteral("cdGerRiscoCli"),
                                       QStringLiteral("dsNomeRegra"));
    // Shows a rule as name and value range in capitals: "carga" from 0 to 1234.5 reads "CARGA |
    // 0,00 | 1.234,50". The range tells apart rules that share a name.
    cmbRegrasDaVigencia->setListText([](const kdv::data::RecordView& r) {
        const auto valor = [&](const char* campo) {
            const QVariant v = r.value(QLatin1String(campo));
            // A Decimal is formatted directly, without passing through a double; other numeric
            // types take the locale path below and also get two decimals.
            if (v.metaType() == QMetaType::fromType<kdv::base::Decimal>())
                return v.value<kdv::base::Decimal>().format(QStringLiteral(",0.00"));
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
        };
        return (r.value(QStringLiteral("dsNomeRegra")).toString().trimmed() +
                QStringLiteral(" | ") + valor("vlIni") + QStringLiteral(" | ") + valor("vlFim"))
            .toUpper();
    });

    // A single shot with interval 0 fires once control is back in the event loop, so several
    // starts within one handler end in a single atualizaContinuo.
    atualizacao_ = new QTimer(this);
    atualizacao_->setSingleShot(true);
    atualizacao_->setInterval(0);
    connect(atualizacao_, &QTimer::timeout, this, [this] { atualizaContinuo(); });

    for (const auto& registro : kdv::contingency::partesRegistradas())
        partes_.emplace_back(registro, registro.fabrica());
    for (auto& [registro, parte] : partes_)
        parte->monta(*this);
    ligaEventos();
    // Runs last because it looks controls up by name: one built after this point would not be
    // found.
    resolveTabelas();
}

TfrmCadContingencia::~TfrmCadContingencia() = default;

void TfrmCadContingencia::FormCreate() {
    TfrmCadBaseIP1::FormCreate();
    kdv::SelectSQL(*qryOpRastr,
                   QStringLiteral("SELECT cdOpRastr, dsRastreamento FROM OperaRastreamento "
                                  "(NOLOCK) ORDER BY dsRastreamento"));
    InclusaoContinua = false;
    ReiniciaPaginas();
    PrimeiroCampo = cmbCli;
}

// The parts are destroyed here, while the window's controls and queries still exist. From then on
// rodaPartes has nothing to run.
void TfrmCadContingencia::FormClose() {
    for (DataSet* q : {QueryCli, qryRegrasVigencia, qryTipoRastreamento, qryOpRastr,
                       qryOperacoesCliente, qryGerenciadoras})
        q->close();
    partes_.clear();
    TfrmCadBaseIP1::FormClose();
}

// With a customer code given, the window opens on that person and loads the dates at once; with
// none, or with a code that matches no person, it lists all customers to choose from. Rights are
// read before anything else because loading a customer with a single date already goes through
// escolheData, which enables buttons by them.
void TfrmCadContingencia::Inicializa() {
    TfrmCadBaseIP1::Inicializa();
    CarregaDireitosAcesso(CodModulo);
    ModoTexto.clear();
    SQLSelect.clear();
    if (CdCliente >= 1) {
        kdv::SelectSQL(*QueryCli,
                       QStringLiteral("SELECT cdpfj, nrcgccpf, dsnome FROM cadastropfj (NOLOCK) "
                                      "WHERE cdpfj = :CDPFJ"),
                       Params{{QStringLiteral("CDPFJ"), CdCliente}});
        SQLSelect = QStringLiteral("SELECT * FROM GERRISCOCLI (NOLOCK) WHERE CDCLI=") +
                    QString::number(CdCliente) + QLatin1Char(' ');
        const bool existe = QueryCli->isActive() && !QueryCli->isEmpty();
        cmbCli->setEnabled(!existe);
        dfCNPJ->setEnabled(!existe);
        if (existe) {
            cmbCli->setKeyValue(CdCliente);
            leCliente(CdCliente);
            // Enabled but read-only, the number can still be selected and copied, and dfCNPJExit
            // ignores a read-only field, so leaving it does not search for a customer.
            dfCNPJ->setEnabled(true);
            dfCNPJ->setReadOnly(true);
            CarregaDatasVigencia();
            kdv::controls::FocaControle(cmbData);
            CarregaRotaDinamicaCliente(CdCliente);
            TrataExcecoes = false;
        } else {
            // A code that is no person: the operator chooses the customer in the header.
            CdCliente = 0;
            leClientes();
        }
    } else {
        leClientes();
    }
    kdv::SelectSQL(*qryTipoRastreamento,
                   QStringLiteral("SELECT cdTpRastreamento AS CDCODIGO, dsTpRastreamento AS "
                                  "DSDESC, flComunicaRegra, dsEmailComunicaRegra FROM "
                                  "TipoRastreamento (NOLOCK) WHERE flativo = 1 ORDER BY "
                                  "dsTpRastreamento"));
    carregaGerenciadoras();

    // Buttons and tabs by the rights.
    autoEdicao_ = Direitos.edicao;
    pbDuplicarRegras->setVisible(Direitos[Direito::Duplicar]);
    pbPesquisa->setVisible(PermitePesquisar);
    pbSalva->setVisible(Direitos.edicao);
    pbNovo->setVisible(PermiteIncluir);
    pbNovo->setEnabled(PermiteIncluir && PermiteAlterar);
    cmbData->setEnabled(PermitePesquisar || PermiteAlterar || PermiteIncluir);
    cmbCli->setEnabled(cmbData->isEnabled());
    HabilitaCheckList(CdCliente);
    conteudoAba(QStringLiteral("tsParametros"))
        ->setEnabled(Direitos[Direito::ParametrosAdicionais]);
    pgVelocidade->widget(0)->setEnabled(Direitos[Direito::AbasVelocidade]);
    pgVelocidade->widget(1)->setEnabled(Direitos[Direito::AbasVelocidade]);
    paginaColuna("Controle de Velocidade/PPA", "Excesso de Velocidade", "PPA")
        ->setEnabled(Direitos[Direito::PPA]);

    // Without a customer there are no rules to filter; cmbCliClick enables the group once one is
    // chosen.
    grpFiltroSituacao->setEnabled(CdCliente >= 1);
    cmbOpRastr->setEnabled(marcado("flOperaEmbarque"));
    // Nothing can be changed until a validity date is chosen; the only date of a customer has
    // been chosen already.
    if (!QueryPri->isActive())
        HabilitaListas(false);
}

// The Permite flags are copies taken at this moment: a later change to Direitos does not reach
// them unless this runs again.
void TfrmCadContingencia::CarregaDireitosAcesso(int codModulo) {
    Direitos = kdv::contingency::leDireitos(codModulo);
    PermiteIncluir = Direitos[Direito::Incluir];
    PermiteAlterar = Direitos[Direito::Alterar];
    PermiteExcluir = Direitos[Direito::Excluir];
    PermitePesquisar = Direitos[Direito::Pesquisar];
    autoEdicao_ = PermiteAlterar;
}

void TfrmCadContingencia::leClientes() {
    kdv::SelectSQL(*QueryCli, QStringLiteral("SELECT P.cdpfj, P.nrcgccpf, P.dsnome FROM "
                                             "CADASTROPFJ P (NOLOCK) WHERE P.cdpfj IN (SELECT "
                                             "cdCli FROM CLIENTE (NOLOCK)) ORDER BY P.dsnome"));
    kdv::controls::FocaControle(cmbCli);
}

// The CNPJ comes from QueryCli's current row and is not looked up by cdCli, so the customer's key
// has to be set in cmbCli, or QueryCli hold just that customer, before this is called. CdCliente
// is set first because the operations query below binds it.
void TfrmCadContingencia::leCliente(int cdCli) {
    CdCliente = cdCli;
    edCdCli->setText(QString::number(cdCli));
    if (QueryCli->isActive() && !QueryCli->isEmpty())
        dfCNPJ->setText(QueryCli->fieldByName(QStringLiteral("nrcgccpf")).asString());
    carregaOperacoesCliente();
    HabilitaCheckList(cdCli);
}

// The first SELECT adds a row with a NULL key and an empty text, which lets the operator take a
// chosen operation off again. The ORDER BY covers the whole union, so the blank row sorts ahead of
// the named ones. Only operations with flSituacao = 1 are offered.
void TfrmCadContingencia::carregaOperacoesCliente() {
    kdv::SelectSQL(*qryOperacoesCliente,
                   QStringLiteral("SELECT NULL AS cdOperacaoCli, '' AS dsOperacaoCli UNION ALL "
                                  "SELECT cdOperacaoCli, dsOperacaoCli FROM (SELECT "
                                  "cdOperacaoCli, dsOperacaoCli FROM OperacaoCliente (NOLOCK) "
                                  "WHERE cdCli = :CDCLI AND flSituacao = 1) O ORDER BY "
                                  "dsOperacaoCli"),
                   Params{{QStringLiteral("CDCLI"), CdCliente}});
}

// Has the same blank NULL row as the customer's operations. The list does not depend on the
// customer, so Inicializa reads it once and a change of customer leaves it alone.
void TfrmCadContingencia::carregaGerenciadoras() {
    kdv::SelectSQL(*qryGerenciadoras,
                   QStringLiteral("SELECT NULL AS cdGerenciadoraRisco, '' AS dsnome UNION ALL "
                                  "SELECT G.cdGerenciadoraRisco, P.dsnome FROM "
                                  "gerenciadorarisco G (NOLOCK) INNER JOIN cadastropfj P "
                                  "(NOLOCK) ON P.cdpfj = G.cdpfj WHERE G.flativo = 1 ORDER BY "
                                  "dsnome"));
}

// Reads through a data set of its own so that no query bound to the window moves. A failed read, a
// missing customer row and a NULL column all end as an unticked box, and the dependent fields are
// set only after the tick is known.
void TfrmCadContingencia::CarregaRotaDinamicaCliente(int cdCli) {
    auto q = std::make_unique<DataSet>(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    const bool lido = kdv::SelectSQL(
        *q,
        QStringLiteral("SELECT ISNULL(flUtilizaRotaDinamica, 0) AS flUtilizaRotaDinamica FROM "
                       "CLIENTE (NOLOCK) WHERE cdCli = :CDCLI"),
        Params{{QStringLiteral("CDCLI"), cdCli}});
    ckbClienteUtilizaRotaDinam->setChecked(lido && !q->isEmpty() && q->field(0)->asInteger() == 1);
    ControleCamposRotaDinamica();
}

// The list is emptied before the read, so a failed read leaves no dates of the previous customer.
// A single date is chosen and its rules loaded at once; with several, nothing is read until the
// operator picks one.
void TfrmCadContingencia::CarregaDatasVigencia() {
    auto q =
        std::make_unique<DataSet>(kdv::data::ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"));
    cmbData->clear();
    if (!kdv::AdoSelectSQL(*q,
                           QStringLiteral("SELECT DISTINCT DTVIGENCIA FROM GERRISCOCLI (NOLOCK) "
                                          "WHERE CDCLI = :CDCLI ORDER BY DTVIGENCIA"),
                           Params{{QStringLiteral("CDCLI"), CdCliente}}))
        return;
    for (q->first(); !q->eof(); q->next())
        cmbData->addItem(q->field(0)->asDateTime().date().toString(kFormatoData));
    // A combo box selects its first item by itself when items are added to an empty list; -1
    // undoes that, so no date looks chosen while its rules are not loaded.
    cmbData->setCurrentIndex(-1);
    if (cmbData->count() == 1) {
        cmbData->setCurrentIndex(0);
        cmbDataClick();
        kdv::controls::FocaControle(edtDsNomeRegra);
    }
}

// Both boxes ticked give "1,0", only the inactive one "0", and everything else "1", so neither box
// ticked still means the active rules. The result is never empty, which keeps the IN list it goes
// into valid SQL.
void TfrmCadContingencia::MontaFiltroSituacao() {
    if (chkAtivas->isChecked() && chkInativas->isChecked())
        FiltroSituacao = QStringLiteral("1,0");
    else if (chkInativas->isChecked())
        FiltroSituacao = QStringLiteral("0");
    else
        FiltroSituacao = QStringLiteral("1");
}

void TfrmCadContingencia::CarregaRegras(int cdCli, const QDate& data) {
    MontaFiltroSituacao();
    // FiltroSituacao is one of three fixed texts; the customer and the date are bound.
    kdv::SelectSQL(*QueryPri,
                   QStringLiteral("SELECT * FROM GERRISCOCLI (NOLOCK) WHERE CDCLI = :CDCLI AND "
                                  "DTVIGENCIA = :DTVIGENCIA AND FLSITUACAO IN (%1) ORDER BY "
                                  "dsNomeRegra, VLINI, VLFIM")
                       .arg(FiltroSituacao),
                   Params{{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("DTVIGENCIA"), data}});
    // A failed read counts the same as a date without rules: both give "INC".
    ModoTexto = QueryPri->isActive() && !QueryPri->isEmpty() ? QStringLiteral("ALT")
                                                             : QStringLiteral("INC");
    if (ModoTexto == QLatin1String("ALT"))
        HabilitaAbasServicos();
    pg->setCurrentIndex(0);
}

// Uses the same customer, date, situation filter and order as CarregaRegras, so the combo offers
// the rules QueryPri holds, in the same sequence. Changing one query's conditions without the
// other would let the combo offer a rule that locate cannot find.
void TfrmCadContingencia::CarregaRegrasVigencia(int cdCli, const QDate& data) {
    MontaFiltroSituacao();
    kdv::SelectSQL(*qryRegrasVigencia,
                   QStringLiteral("SELECT DISTINCT dsNomeRegra, dtVigencia, vlIni, vlFim, "
                                  "cdGerRiscoCli FROM GERRISCOCLI (NOLOCK) WHERE CDCLI = :CDCLI "
                                  "AND DTVIGENCIA = :DTVIGENCIA AND FLSITUACAO IN (%1) ORDER BY "
                                  "dsNomeRegra, vlIni, vlFim")
                       .arg(FiltroSituacao),
                   Params{{QStringLiteral("CDCLI"), cdCli}, {QStringLiteral("DTVIGENCIA"), data}});
    cmbRegrasDaVigencia->setEnabled(qryRegrasVigencia->isActive() && !qryRegrasVigencia->isEmpty());
}

// Asks for customer -1, the code used for no customer, so that both queries are open but empty
// instead of closed. ModoTexto becomes "INC" and the rule combo is disabled as a result.
void TfrmCadContingencia::limpaRegras() {
    HabilitaListas(false);
    CarregaRegras(-1, kdv::DataHoraServidor().date());
    CarregaRegrasVigencia(-1, kdv::DataHoraServidor().date());
}

void TfrmCadContingencia::cmbDataClick() {
    const QString texto = cmbData->currentText().trimmed();
    if (texto.isEmpty()) {
        limpaRegras();
        return;
    }
    const QDate data = QDate::fromString(texto, kFormatoData);
    if (!data.isValid()) {
        Mensagem(QStringLiteral("Data Inv?lida"), 0);
        kdv::controls::FocaControle(cmbData);
        return;
    }
    // Asked before escolheData, because reading QueryPri again replaces the rows that hold the
    // pending changes.
    if (editando() && Modificado && !ConfirmaAlteracoes())
        return;
    escolheData(data);
}

// The order matters: both queries are read, then filtered, and only then is the combo's key taken
// from the row QueryPri stands on, so that it names a rule the filter lets through. The change
// handler is called last to load that rule's lists.
void TfrmCadContingencia::escolheData(const QDate& data) {
    CarregaRegras(CdCliente, data);
    CarregaRegrasVigencia(CdCliente, data);
    // The enabled state of the "off" button is the record of whether the search filter is on;
    // passing it back keeps the filter as it was across the new read.
    aplicaFiltroPesquisa(btnFiltrarRegrasOff->isEnabled());
    cmbRegrasDaVigencia->setKeyValue(regraAtual());
    cmbRegrasDaVigenciaChange();
    HabilitaListas(true);
    pbPesquisa->setEnabled(PermitePesquisar);
    pbSalva->setEnabled(Direitos.edicao);
    pbExclui->setEnabled(PermiteExcluir);
    pbNovo->setEnabled(PermiteIncluir);
}

void TfrmCadContingencia::cmbRegrasDaVigenciaChange() {
    const LeituraUnica leitura(*this);
    const QVariant cd = cmbRegrasDaVigencia->keyValue();
    // When the key was just taken from regraAtual(), as escolheData does, QueryPri already stands
    // on the rule and no move is made. A null key leaves both the row and the lists as they are.
    if (!cd.isNull() && QueryPri->isActive() && regraAtual() != cd.toInt())
        QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {cd});
    if (!cd.isNull())
        rodaPartes(Momento::EscolhaRegra);
    HabilitaListas(true);
    AtualizaAvisosAbas();
}

// Outside a LeituraUnica scope this reads the parts again even for the rule already shown. A rule
// still being inserted has no code to read them by, so the click ends with the message, before
// rodaPartes could reset its lists.
void TfrmCadContingencia::cmbRegrasDaVigenciaClick() {
    if (QueryPri->isActive() && regraAtual() < 1 && QueryPri->state() == DataSetState::Insert) {
        Mensagem(QStringLiteral("A regra não possui um código identificador.\r\nVerifique!"), 0);
        return;
    }
    rodaPartes(Momento::EscolhaRegra);
}

void TfrmCadContingencia::cmbCliClick() {
    if (cmbCli->currentText().isEmpty())
        return;
    cmbData->clear();
    leCliente(cmbCli->keyValue().toInt());
    CarregaDatasVigencia();
    if (QueryPri->isActive() && !QueryPri->isEmpty()) {
        rodaPartes(Momento::EscolhaRegra);
        HabilitaAbasServicos();
    }
    kdv::controls::FocaControle(cmbData);
    grpFiltroSituacao->setEnabled(true);
}

void TfrmCadContingencia::dfCNPJExit() {
    QString cnpj = dfCNPJ->text();
    // Typed punctuation is dropped before the search, so "12.345-6" is looked up as "123456". A
    // text with no digits at all counts as empty and changes nothing.
    cnpj.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (cnpj.isEmpty() || dfCNPJ->isReadOnly())
        return;
    cmbData->clear();
    auto q = std::make_unique<DataSet>(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    kdv::SelectSQL(*q,
                   QStringLiteral("SELECT CDPFJ FROM CADASTROPFJ (NOLOCK) WHERE NRCGCCPF = "
                                  ":NRCGCCPF"),
                   Params{{QStringLiteral("NRCGCCPF"), cnpj}});
    if (!q->isActive() || q->isEmpty()) {
        Mensagem(QStringLiteral("Cliente não Localizado"), 0);
        HabilitaListas(false);
        kdv::controls::FocaControle(cmbCli);
        return;
    }
    const int cd = q->field(0)->asInteger();
    // The key is set before leCliente, which takes the CNPJ from the current row of QueryCli.
    cmbCli->setKeyValue(cd);
    leCliente(cd);
    CarregaDatasVigencia();
    kdv::controls::FocaControle(cmbData);
}

// At least one situation stays chosen: unticking the last box ticks the active one again, with its
// signals blocked so that this does not start a second reload from inside the first.
void TfrmCadContingencia::FiltroSituacaoClick(QCheckBox* clicado) {
    if (!chkAtivas->isChecked() && !chkInativas->isChecked()) {
        const QSignalBlocker b(chkAtivas);
        chkAtivas->setChecked(true);
    }
    Q_UNUSED(clicado);
    // Reading the query again loses its position, so the rule's code is kept to return to it
    // afterwards.
    const int lembrada = regraAtual();
    const QDate data = QDate::fromString(cmbData->currentText().trimmed(), kFormatoData);
    const RepinturaSuspensa suspensa(this);
    CarregaRegras(CdCliente, data);
    CarregaRegrasVigencia(CdCliente, data);
    aplicaFiltroPesquisa(btnFiltrarRegrasOff->isEnabled());
    if (lembrada > 0 && QueryPri->isActive())
        QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {lembrada});
    // The key comes from the row actually reached, not from the remembered code: after unticking
    // the inactive rules, an inactive rule shown before is no longer in the query.
    cmbRegrasDaVigencia->setKeyValue(regraAtual());
}

// Applies the search window's answer in order: the date, since choosing it reads the rules again,
// then the rule, then the filter on everything listed. A date absent from cmbData leaves the
// current one in place.
void TfrmCadContingencia::RetornoPesquisaRegra(int cdGerRiscoCli, const QString& vigencia,
                                               const QList<int>& listadas) {
    if (vigencia.trimmed() != cmbData->currentText().trimmed()) {
        const int i = cmbData->findText(vigencia.trimmed());
        if (i >= 0) {
            cmbData->setCurrentIndex(i);
            cmbDataClick();
        }
    }
    cmbRegrasDaVigencia->setKeyValue(cdGerRiscoCli);
    cmbRegrasDaVigenciaChange();
    listadasPesquisa_ = listadas;
    QStringList partes;
    // Codes 7 and 12 give "cdgerRiscoCli = 7 or cdgerRiscoCli = 12". The filtering itself compares
    // with listadasPesquisa_; here the text only tells whether there is a search result to filter
    // by, so the two have to be set together.
    for (int cd : listadas)
        partes << QStringLiteral("cdgerRiscoCli = ") + QString::number(cd);
    FiltroPesquisa = partes.join(QStringLiteral(" or "));
    Modificado = false;
    btnFiltrarRegrasOnClick();
    btnFiltrarRegrasOn->setEnabled(!FiltroPesquisa.isEmpty());
    // Turning the filter on can leave QueryPri on another row, so the chosen rule is located once
    // more.
    QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {cdGerRiscoCli});
    maximize();
}

void TfrmCadContingencia::aplicaFiltroPesquisa(bool ligado) {
    // The predicate holds its own copy of the codes: a later search result takes effect only when
    // the filter is applied again. Both data sets get the same one, so the combo and QueryPri keep
    // showing the same rules.
    const QList<int> codigos = listadasPesquisa_;
    for (DataSet* q : {qryRegrasVigencia, QueryPri}) {
        if (ligado) {
            q->setFilterPredicate([codigos](const kdv::data::RecordView& r) {
                return codigos.contains(r.value(QStringLiteral("cdGerRiscoCli")).toInt());
            });
        }
        q->setFiltered(ligado);
    }
    btnFiltrarRegrasOff->setEnabled(ligado);
}

void TfrmCadContingencia::btnFiltrarRegrasOnClick() {
    if (FiltroPesquisa.isEmpty())
        return;
    aplicaFiltroPesquisa(true);
}

void TfrmCadContingencia::btnFiltrarRegrasOffClick() {
    aplicaFiltroPesquisa(false);
}

// Runs one of the base's moves, passed as a member pointer, with this window's checks before it
// and its reactions after it. A rule with flOperaEmbarque ticked cannot be left without a tracking
// operation. On a closed query nothing moves, but the tab notices are still brought up to date.
void TfrmCadContingencia::Navega(void (TfrmCadBaseIP1::*mover)()) {
    if (marcado("flOperaEmbarque") && cmbOpRastr->keyValue().isNull()) {
        Mensagem(QStringLiteral("Favor informar o tipo de operação."), 1);
        kdv::controls::FocaControle(cmbOpRastr);
        return;
    }
    // The save without its question serves only the base's offer to save during this move: a
    // "Não", a cancel or a refused save leave the next "Salvar" asking again.
    auto semPergunta = qScopeGuard([this] {
        if (ModoSalvar == ModoSalvarRegra::SemConfirmacao)
            ModoSalvar = ModoSalvarRegra::Ocioso;
    });
    if (Modificado)
        ModoSalvar = ModoSalvarRegra::SemConfirmacao;
    // Declared after the guard above, so it is destroyed first: the work put off to the end of the
    // move runs before ModoSalvar goes back to idle.
    const Movimento movimento(*this);
    if (QueryPri->isActive()) {
        (this->*mover)();
        rodaPartes(Momento::Navegacao);
        HabilitaAbasServicos();
    }
    AtualizaAvisosAbas();
}

// Takes the normal way out when nothing is pending or when the user may include or alter. Only
// pending changes without either right bring the question, and a "yes" discards them before
// closing, with Modificado cleared so that nothing counts as pending any more.
void TfrmCadContingencia::Fecha() {
    if (!Modificado || PermiteIncluir || PermiteAlterar) {
        pbRetornaClick();
        return;
    }
    if (Confirma(QStringLiteral("Há alterações pendentes, porem, você não tem permissão para "
                                "gravá-las. Solicite ao responsável do seu setor para verificar "
                                "suas permissões. Deseja mesmo fechar a tela?"),
                 QStringLiteral("Atenção!"), 1) != MsgButton::Yes)
        return;
    QueryPri->cancelUpdates();
    Modificado = false;
    closeForm();
}

bool TfrmCadContingencia::editando() const {
    return QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert;
}

// The row count is checked before the field is read because an open query may have no rows.
// Callers treat a code below 1 as no stored rule.
int TfrmCadContingencia::regraAtual() const {
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0)
        return 0;
    return int(QueryPri->fieldByName(QStringLiteral("cdGerRiscoCli")).asInteger());
}

// Tries the exact spelling first and the lower-case table after it, so "flSituacao" and
// "FLSITUACAO" each get an entry leading to the same control. A miss is not remembered, so a
// control registered later is still found.
QWidget* TfrmCadContingencia::controlePorNome(const QString& coluna) const {
    if (QWidget* w = porNome_.value(coluna))
        return w;
    QWidget* w = controles_.value(coluna.toLower());
    if (w)
        porNome_.insert(coluna, w);
    return w;
}

// A box's tick does not depend on its tab's enabling: nothing owed is made.
bool TfrmCadContingencia::marcado(const char* coluna) const {
    // Asked many times a move by the same literals: the box is kept by the text's address,
    // checked against a copy of the text.
    QCheckBox* ck = nullptr;
    if (const auto it = caixaPorTexto_.constFind(coluna);
        it != caixaPorTexto_.cend() && qstrcmp(it->first, coluna) == 0) {
        ck = it->second;
    } else {
        ck = qobject_cast<QCheckBox*>(controlePorNome(QString::fromLatin1(coluna)));
        // A column without a check box reads as unticked, and this is not stored either, so the
        // next call looks again.
        if (!ck)
            return false;
        caixaPorTexto_.insert(coluna, {QByteArray(coluna), ck});
    }
    return marcada(ck);
}

bool TfrmCadContingencia::marcada(QCheckBox* caixa) const {
    // SelectSQL reads the rule query with its bound controls held back until the read ends: a
    // box asked meanwhile, by the reactions to the rule reached, still shows the rule before.
    if (QueryPri->controlsDisabled())
        if (auto* ligada = qobject_cast<kdv::controls::DBCheckBox*>(caixa);
            ligada && ligada->dataLink().dataSet() == QueryPri)
            ligada->dataLink().refresh();
    return caixa->isChecked();
}

// Runs the parts registered for the given moment. During an insert they are reset, since no stored
// rule exists to read from; otherwise they are loaded for the current rule, code 0 included.
// Inside a LeituraUnica scope a part already read for that code is skipped: moving from rule 7 to
// 8, a part registered for two moments of the move reads rule 8 at the first and nothing at the
// second.
void TfrmCadContingencia::rodaPartes(Momento momento) {
    const int cd = regraAtual();
    // Each list is shown once, read, instead of closed and then read.
    for (DataSet* q : dadosListas_)
        q->disableControls();
    // The guard gives each disableControls its enableControls even when a part throws; otherwise
    // the lists would stay frozen.
    const auto libera = qScopeGuard([this] {
        for (DataSet* q : dadosListas_)
            q->enableControls();
    });
    // Only added entries get kNaoLida; existing marks are kept. The marker cannot be 0, because 0
    // is what regraAtual() returns without a rule and parts are read for it too.
    lidaPara_.resize(partes_.size(), kNaoLida);
    for (size_t i = 0; i < partes_.size(); ++i) {
        auto& [registro, parte] = partes_[i];
        if (!registro.momentos.testFlag(momento))
            continue;
        if (editando() && QueryPri->state() == DataSetState::Insert) {
            parte->reinicia(*this);
            // A reset part no longer shows any rule's data, so its mark is removed and the next
            // load in the same scope really reads.
            lidaPara_[i] = kNaoLida;
        } else if (leituraUnica_ == 0 || lidaPara_[i] != cd) {
            parte->carrega(*this, cd);
            // Marked after carrega returns, so a part whose read throws does not count as read.
            if (leituraUnica_ > 0)
                lidaPara_[i] = cd;
        }
    }
}

// Scopes nest through a counter: a rule change running inside a move raises it to 2, and leaving
// the inner scope keeps the marks for the rest of the move.
TfrmCadContingencia::LeituraUnica::LeituraUnica(TfrmCadContingencia& janela) : janela_(janela) {
    ++janela_.leituraUnica_;
}

TfrmCadContingencia::LeituraUnica::~LeituraUnica() {
    // Only the end of the outermost scope forgets the marks, so the next move reads the lists
    // afresh even when it lands on the same rule.
    if (--janela_.leituraUnica_ == 0)
        std::fill(janela_.lidaPara_.begin(), janela_.lidaPara_.end(), kNaoLida);
}
