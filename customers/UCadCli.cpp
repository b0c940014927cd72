/*
 * Runs the customer window, where one person row (QueryPri) is shown with its PJ, PF and customer
 * rows under the same code. A move of the person leads to QueryPriAfterScroll, which locks or
 * frees the identification edits, loads the other rows through CarregaQuery and from there hands
 * the customer to the registered tabs. Changes in any of the four sets raise Modificado and enable
 * "Salvar", while closing asks pendenteAoFechar what is still unsaved. Rights have to be read
 * before they are applied, because applying them sets autoEdicao_, which the beforeEdit handlers
 * test on each edit. The carregando_ flag keeps loading from being taken for an operator's change.
 */
#include "customers/UCadCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

#include "core/forms/UPesqM2.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/ColunasCliente.h"
#include "customers/PadroesNovoCliente.h"
#include "customers/ParametrosViagem.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/ComandosNomeados.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/WindowRegistry.h"

using kdv::customers::DireitoCliente;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using D = DireitoCliente;

namespace {

// The first mask has fourteen digit places and the second eleven, which is why the length of a
// document is enough to pick one.
const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;0; ");
const QString kMascaraCPF = QStringLiteral("999.999.999-99;0; ");

// The left joins bring cdtransp and cdembarcador back as null when the person has no row in those
// tables, and QueryPriAfterScroll ticks its two boxes from that. Callers append their own WHERE,
// so the text has to end with the joins and keep the alias C.
const QString kSelectPessoa = QStringLiteral(
    "SELECT C.*, t.cdtransp, e.cdembarcador FROM CADASTROPFJ C (NOLOCK) "
    "LEFT JOIN TRANSP t (NOLOCK) ON t.cdtransp = C.CdPFJ "
    "LEFT JOIN EMBARCADOR e (NOLOCK) ON e.cdembarcador = C.CdPFJ");

// The owner deletes the set, so the window's destructor need not. With cache on, posted rows wait
// in memory and cancelUpdates can still drop them.
DataSet* consulta(QObject* dono, const char* nome, bool cache = false) {
    auto* q = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), dono);
    q->setObjectName(QLatin1String(nome));
    q->setCachedUpdates(cache);
    return q;
}

bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// Tells whether fields may be read: a row being inserted counts although the set itself is still
// empty.
bool temRegistro(const DataSet& ds) {
    return ds.isActive() && (!ds.isEmpty() || ds.state() == DataSetState::Insert);
}

// The person's own statements; the audit columns follow the base's rules.
void defineComandosPessoa(DataSet& pessoa) {
    // One list feeds both statements: "dsNome" becomes "dsNome = :dsNome" for the update and
    // ":dsNome" for the insert. The split is on a comma followed by one blank, so a new column has
    // to be added with exactly that separator.
    const QString colunas = QStringLiteral(
        "flTipoPessoa, nrCGCCPF, dsNome, CdCid, dsRua, nrRua, dsComplRua, dsBairro, nrCEP, "
        "nrFone1, nrFone2, nrFax, dsemail, dsObs, CdOp");
    QStringList sets, marcas;
    for (const QString& c : colunas.split(QStringLiteral(", "))) {
        sets << c + QStringLiteral(" = :") + c;
        marcas << QLatin1Char(':') + c;
    }
    // The row is found by the key's old value, so the statement still hits it when the key itself
    // changes. DtAlter is written on update and DtIncl on insert. The joined columns cdtransp and
    // cdembarcador are left out, as they belong to other tables.
    pessoa.updateStatements().setModifySql(
        QStringLiteral("UPDATE CADASTROPFJ SET CdPFJ = :CdPFJ, %1, DtAlter = :DtAlter WHERE "
                       "CdPFJ = :OLD_CdPFJ")
            .arg(sets.join(QStringLiteral(", "))));
    pessoa.updateStatements().setInsertSql(
        QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, %1, DtIncl) VALUES (:CdPFJ, %2, :DtIncl)")
            .arg(colunas, marcas.join(QStringLiteral(", "))));
    pessoa.updateStatements().setDeleteSql(
        QStringLiteral("DELETE FROM CADASTROPFJ WHERE CdPFJ = :OLD_CdPFJ"));
}

// Every column written, the key (the first) found by its old value.
void defineComandos(DataSet& ds, const QString& tabela, const QStringList& colunas) {
    const QList<kdv::data::ColunaNomeada> c = kdv::data::namedColumns(colunas);
    ds.updateStatements().setInsertSql(kdv::data::insertNamed(tabela, c));
    ds.updateStatements().setModifySql(kdv::data::modifyNamed(tabela, c));
    ds.updateStatements().setDeleteSql(kdv::data::deleteNamed(tabela, c.first()));
}

// Read-only with the scroll-bar colour, or editable and white.
void travaEdit(QLineEdit* edit, bool travado) {
    edit->setReadOnly(travado);
    edit->setStyleSheet(travado ? QStringLiteral("background-color: #c8c8c8;")
                                : QStringLiteral("background-color: white;"));
}

}  // namespace

TfrmCadCliente::TfrmCadCliente(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Cliente"));
    lTitulo->setText(QStringLiteral("Cadastro de Cliente"));
    SQLSelect = kSelectPessoa;
    // pbNovoClick appends this condition to the select to open the person set before it inserts.
    SQLWhere = QStringLiteral(" WHERE CDPFJ = 0 ");
    defineComandosPessoa(*QueryPri);

    QueryPJ = consulta(this, "QueryPJ", true);
    defineComandos(
        *QueryPJ, QStringLiteral("PJ"),
        {QStringLiteral("cdpfj"), QStringLiteral("nrinscrest"), QStringLiteral("dtiniemp"),
         QStringLiteral("dscobrua"), QStringLiteral("nrcobrua"), QStringLiteral("dscobcomplrua"),
         QStringLiteral("dscobbairro"), QStringLiteral("nrcobcep"), QStringLiteral("cdcid"),
         QStringLiteral("nrcobfone"), QStringLiteral("nrcobfax"), QStringLiteral("dscobemail"),
         QStringLiteral("dscobobs"), QStringLiteral("dtincl"), QStringLiteral("dtalter"),
         QStringLiteral("dsnomefantasia"), QStringLiteral("CdOp")});
    QueryPF = consulta(this, "QueryPF", true);
    defineComandos(*QueryPF, QStringLiteral("PF"),
                   {QStringLiteral("CdPFJ"), QStringLiteral("CdCid"), QStringLiteral("DtIncl"),
                    QStringLiteral("DtAlter"), QStringLiteral("dtUltPesq"),
                    QStringLiteral("vlDiasExpir"), QStringLiteral("CdOp")});
    QueryCli = consulta(this, "QueryCli", true);
    kdv::customers::defineComandosCliente(*QueryCli);
    QueryCid = consulta(this, "QueryCid");
    qryOperacao = consulta(this, "qryOperacao");
    QueryCom = consulta(this, "QueryCom");
    QueryGerConta = consulta(this, "QueryGerConta");
    QueryGerConSubs = consulta(this, "QueryGerConSubs");
    QueryCorret = consulta(this, "QueryCorret");
    QuerySeg = consulta(this, "QuerySeg");
    qryMacro = consulta(this, "qryMacro");
    QuerySitCon = consulta(this, "QuerySitCon");

    montaTela();
    montaControles();
    // The tabs look their controls up by name in monta, so they are made and run after the
    // window's own controls exist. The events are connected after that, so building the window
    // does not run the handlers.
    for (const auto& registro : kdv::customers::abasRegistradas())
        abas_.push_back(registro.fabrica());
    rodaAbas([this](kdv::customers::AbaCliente& a) { a.monta(*this); });
    ligaEventos();
    ligaControles();
}

TfrmCadCliente::~TfrmCadCliente() {
    // The pages go with the window: their page changes must not reach its handlers.
    disconnect(PCCliente, nullptr, this, nullptr);
}

// Tabs run in the order in which abasRegistradas() lists them; an exception from one of them stops
// the ones after it.
void TfrmCadCliente::rodaAbas(const std::function<void(kdv::customers::AbaCliente&)>& passo) {
    for (auto& a : abas_)
        passo(*a);
}

// 0 stands for "no saved person": the set is closed, has no row, or holds a new row whose code is
// still null. Callers therefore test for a code above 0.
int TfrmCadCliente::codigoAtual() const {
    if (!QueryPri->isActive() || !temRegistro(*QueryPri))
        return 0;
    return QueryPri->fieldByName(QStringLiteral("CdPFJ")).value().toInt();
}

bool TfrmCadCliente::podeEditar() const {
    return PermiteIncluir || PermiteAlterar;
}

bool TfrmCadCliente::clienteEditavel() const {
    return autoEdicao_ && temRegistro(*QueryCli);
}

// --- creation, set-up, activation

void TfrmCadCliente::FormCreate() {
    resize(1378, 735);
    CodOperador = kdv::CodigoUsuario().toInt();
    PCCliente->setCurrentIndex(0);
    PCIdentificacao->setCurrentIndex(0);
    pcParametrosGerais->setCurrentIndex(0);
    PrimeiroCampo = dfNome;
    TfrmCadBaseM1::FormCreate();
    // The base step can already have closed the window; the lists are then not read.
    if (isClosed())
        return;
    InclusaoContinua = false;
    leListas();
    // -1 is the code used for "no customer": the sets are opened without one, so their fields
    // exist before a person is chosen.
    CarregaQuery(-1);
    QueryPriAfterScroll();
    VinculosPesquisaAlterados = false;
    CdPerfilConducao = 0;
}

void TfrmCadCliente::leListas() {
    kdv::SelectSQL(*QueryCid,
                   QStringLiteral("SELECT c.cdCid, c.dsNomeCid, e.dsSiglaUf, c.nrDDD FROM "
                                  "cidade c (NOLOCK) JOIN Estado e (NOLOCK) ON e.cdUf = c.cdUf "
                                  "ORDER BY c.dsNomeCid, e.dsSiglaUf"));
    kdv::SelectSQL(*qryOperacao, QStringLiteral("SELECT cdOperacao, dsOperacao, dsFone0800, "
                                                "dsFone FROM Operacao (NOLOCK) ORDER BY "
                                                "dsOperacao"));
    // Lists active operators; CarregaQuery reads this list again when a customer names an operator
    // of its own.
    kdv::SelectSQL(*QueryCom, QStringLiteral("SELECT cdop, dsnomeop FROM op (NOLOCK) WHERE "
                                             "flativo = 1 AND cdsetor = 6 ORDER BY dsnomeop"));
    const QString gerentes = QStringLiteral(
        "SELECT cdop, dsnomeop, dsfone FROM op (NOLOCK) WHERE flativo = 1 AND cdsetor IN (1, "
        "12, 15, 7) ORDER BY dsnomeop");
    // The two manager boxes get a set each although the text is the same, because
    // mostraFoneGerente moves the current row of the set it searches.
    kdv::SelectSQL(*QueryGerConta, gerentes);
    kdv::SelectSQL(*QueryGerConSubs, gerentes);
    kdv::SelectSQL(*QueryCorret,
                   QStringLiteral("SELECT p.cdpfj, p.dsnome FROM cadastropfj p (NOLOCK) JOIN "
                                  "corretora c (NOLOCK) ON c.cdcorret = p.cdpfj ORDER BY "
                                  "p.dsnome"));
    kdv::SelectSQL(*QuerySeg,
                   QStringLiteral("SELECT p.cdpfj, p.dsnome FROM cadastropfj p (NOLOCK) JOIN "
                                  "seguradora s (NOLOCK) ON s.cdseg = p.cdpfj ORDER BY "
                                  "p.dsnome"));
    kdv::SelectSQL(*qryMacro, QStringLiteral("SELECT cdMacro, dsMacro FROM macro (NOLOCK)"));
}

void TfrmCadCliente::Inicializa() {
    // In mode "C" the window opens on the customer in CdCliConsulta. Only the person is read here;
    // the handlers of QueryPri load the rows that belong to it.
    if (FlModo == QLatin1String("C"))
        kdv::SelectSQL(*QueryPri, SQLSelect + QStringLiteral(" WHERE C.CDPFJ = :CDPFJ"),
                       Params{{QStringLiteral("CDPFJ"), CdCliConsulta}});
    PCCliente->setCurrentIndex(0);
    CarregaDireitosAcesso(CodModulo);
    // Without a module code no rights are applied to the controls.
    if (CodModulo > 0)
        AplicaDireitosAcesso();
    rodaAbas([this](kdv::customers::AbaCliente& a) { a.clienteCarregado(*this, codigoAtual()); });
}

void TfrmCadCliente::FormActivate() {
    TfrmCadBaseM1::FormActivate();
    CarregaDireitosAcesso(CodModulo);
    if (CodModulo > 0)
        AplicaDireitosAcesso();
    // Coming back to the window re-reads the customer only when nothing waits to be saved: a
    // re-read would drop what the operator typed before switching windows.
    if (pendenteAoFechar() || editando(*QueryPri))
        return;
    Modificado = false;
    QueryPriAfterScroll();
}

// --- rights

void TfrmCadCliente::CarregaDireitosAcesso(int codModulo) {
    // The read has to stand first in the condition, because it is what fills Direitos. With a
    // module code the flags are copied even when it returns false; without one they are copied
    // only when it returns true.
    if (kdv::customers::leDireitosCliente(Direitos, codModulo) || codModulo > 0) {
        // A module without codes of its own leaves the flags as they are: off unless read.
        PermiteIncluir = Direitos[D::Incluir];
        PermiteAlterar = Direitos[D::Alterar];
        PermiteExcluir = Direitos[D::Excluir];
        PermitePesquisar = Direitos[D::Pesquisar];
    }
}

void TfrmCadCliente::AplicaDireitosAcesso() {
    const bool edicao = podeEditar();
    // Set before the rest because AplicaPermissoesCampos and clienteEditavel read it, and because
    // the beforeEdit handlers refuse any edit while it is false.
    autoEdicao_ = edicao;
    autoEdicaoEmail_ = Direitos[D::Alertas];
    cmbOperacaoPadrao->setEnabled(edicao);

    pbSalva->setVisible(edicao);
    // Asks for a saved code; while a person is being inserted, atualizaModificado and
    // pessoaAlterada enable the button instead.
    pbSalva->setEnabled(edicao && Modificado && codigoAtual() > 0);
    pbNovo->setVisible(PermiteIncluir);
    pbExclui->setVisible(PermiteExcluir);
    pbPesquisa->setVisible(PermitePesquisar);

    const bool identificacao = Direitos[D::Identificacao];
    for (int i = 0; i < PCIdentificacao->count(); ++i)
        PCIdentificacao->widget(i)->setEnabled(identificacao);
    // Groups are looked up by the key "tab#group", for example "Cadastro#Gerentes". The blanks
    // around "Valor PPM" are part of its key, and a key that is not found is passed over.
    for (const char* g : {"Situação", "Gerentes", "0800", " Valor PPM ", "Faturamento",
                          "Extrato do Faturamento", "E-mails", "Pamcary"})
        if (QWidget* w = container(QStringLiteral("Cadastro#") + QString::fromUtf8(g)))
            w->setEnabled(identificacao);
    AplicaPermissoesCampos();

    // Tabs are matched by their caption, so the text given here has to equal the caption exactly;
    // without a match nothing changes.
    const auto abaPorLegenda = [this](const char* legenda, bool ligado) {
        for (int i = 0; i < PCCliente->count(); ++i)
            if (PCCliente->tabText(i) == QString::fromUtf8(legenda))
                PCCliente->widget(i)->setEnabled(ligado);
    };
    abaPorLegenda("ZUP/PPA", Direitos[D::ZupPpa]);
    abaPorLegenda("Seguros/Pesquisa", Direitos[D::SegurosPesquisa]);
    abaPorLegenda("Expirados", Direitos[D::Expirados]);
    abaPorLegenda(kdv::customers::kAbaAlertas, Direitos[D::Alertas]);
    for (const char* c : {"flLerAutoMacrosSemViag", "flLerAutoAlarmesSemViag"})
        controle(QLatin1String(c))->setEnabled(Direitos[D::LeituraAutomatica]);
    // The "#" ends the tab's name, so just the groups lying directly on that tab match. A group on
    // an inner page has a key of the form "tab/page#group" and is left alone.
    const QString macros = QString::fromUtf8(kdv::customers::kAbaMacros) + QLatin1Char('#');
    for (auto it = containers_.cbegin(); it != containers_.cend(); ++it)
        if (it.key().startsWith(macros))
            it.value()->setEnabled(Direitos[D::Macros]);

    pbSalva->setVisible(edicao);
    pbImprime->hide();
    if (QWidget* manut =
            container(QString::fromUtf8(kdv::customers::kAbaParametros) + QLatin1Char('/') +
                      QString::fromUtf8(kdv::customers::kPaginaGeral) +
                      QStringLiteral("#Manutenção de veículo")))
        manut->setVisible(Direitos[D::ManutencaoVeiculo]);
    // The edits that right 018 opens follow the rights just applied.
    marcaDerivadas();
    rodaAbas([this](kdv::customers::AbaCliente& a) { a.direitosAplicados(*this); });
}

void TfrmCadCliente::AplicaPermissoesCampos() {
    // The parameter right alone does not open these edits: the operator must also be allowed to
    // include or change customers.
    const bool livre = Direitos[D::Parametros] && autoEdicao_;
    const QString base = QString::fromUtf8(kdv::customers::kAbaParametros) + QLatin1Char('/');
    const std::pair<const char*, const char*> grupos[] = {
        {kdv::customers::kPaginaGeral, "Funcionalidades"},
        {kdv::customers::kPaginaGeral, "Automatização"},
        {kdv::customers::kPaginaGeral, "Temperatura"},
        {kdv::customers::kPaginaGeral, "Cadastro"},
        {kdv::customers::kPaginaGeral, "Sinistro"},
        {kdv::customers::kPaginaViagem, "Documentos"},
        {kdv::customers::kPaginaViagem, "Controles"},
        {kdv::customers::kPaginaViagem, "Envio de E-mail"}};
    for (const auto& [pagina, grupo] : grupos) {
        QWidget* g = container(base + QString::fromUtf8(pagina) + QLatin1Char('#') +
                               QString::fromUtf8(grupo));
        if (!g)
            continue;
        // children() gives direct children, so a control nested in a further widget inside the
        // group is not reached by this loop.
        for (QObject* o : g->children()) {
            if (auto* ck = qobject_cast<kdv::controls::DBCheckBox*>(o)) {
                // Bound boxes and edits become read-only through their data link, whereas plain
                // check boxes and labels, handled in the last branch, are disabled.
                ck->dataLink().setReadOnly(!livre);
            } else if (auto* ed = qobject_cast<kdv::controls::DBEdit*>(o)) {
                ed->dataLink().setReadOnly(!livre);
                ed->setReadOnly(!livre);
            } else if (auto* w = qobject_cast<QWidget*>(o);
                       w && (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))) {
                w->setEnabled(livre);
            }
        }
    }
}

// --- loading

void TfrmCadCliente::CarregaQuery(int cdCli) {
    // While this is set, atualizaModificado and QueryPriAfterScroll return at once, so opening the
    // sets is not counted as a change and does not start a second load.
    carregando_ = true;
    const Params p{{QStringLiteral("CD"), cdCli}};
    kdv::SelectSQL(*QueryPF, QStringLiteral("SELECT * FROM PF (NOLOCK) WHERE CdPFJ = :CD"), p);
    kdv::SelectSQL(*QueryPJ, QStringLiteral("SELECT * FROM PJ (NOLOCK) WHERE cdpfj = :CD"), p);
    kdv::SelectSQL(*QueryCli, kdv::customers::sqlSelecionaCliente(),
                   Params{{QStringLiteral("CDCLI"), cdCli}});
    carregando_ = false;
    const bool existe = QueryCli->isActive() && !QueryCli->isEmpty();
    // The customer's own operator may be inactive or in another sector and so absent from the
    // usual list. The list is read again with that code added, so that the box can still show the
    // name.
    if (existe && !QueryCli->fieldByName(QStringLiteral("cdOpComerc")).isNull())
        kdv::SelectSQL(*QueryCom,
                       QStringLiteral("SELECT cdop, dsnomeop FROM op (NOLOCK) WHERE (flativo = 1 "
                                      "AND cdsetor = 6) OR cdop = :CDOP ORDER BY dsnomeop"),
                       Params{{QStringLiteral("CDOP"),
                               QueryCli->fieldByName(QStringLiteral("cdOpComerc")).value()}});
    // Keeps three values as they were loaded, before the operator can change them; all are null
    // when there is no customer.
    CdSegCarregado = existe ? QueryCli->fieldByName(QStringLiteral("cdSeg")).value() : QVariant();
    RodarIniCarregado =
        existe ? QueryCli->fieldByName(QStringLiteral("dtRodarIniCli")).value() : QVariant();
    RodarFimCarregado =
        existe ? QueryCli->fieldByName(QStringLiteral("dtRodarFimCli")).value() : QVariant();
    {
        // With the signals blocked, showing the stored situation does not run rgSituacaoClick and
        // its count of active monitorings.
        const QSignalBlocker bloqueio(rgSituacao);
        const QVariant sit =
            existe ? QueryCli->fieldByName(QStringLiteral("flsituacao")).value() : QVariant();
        // Stored situations count from 1 and the items from 0: a stored 1 selects item 0, a stored
        // 4 selects item 3, and null selects none.
        rgSituacao->setItemIndex(sit.isNull() ? -1 : sit.toInt() - 1);
    }
    // A row without a situation shows the first item. Modificado is lowered afterwards so that
    // this default is not taken for a change by the operator.
    if (rgSituacao->itemIndex() < 0) {
        rgSituacao->setItemIndex(0);
        Modificado = false;
    }
    // Remembers the accepted item, to which rgSituacaoClick returns when it refuses a change.
    IndiceSituacao = rgSituacao->itemIndex();
    coloreSituacao();
    QueryCliAfterOpen();
}

// The person-row step: after every move of the person, at creation and at activation.
void TfrmCadCliente::QueryPriAfterScroll() {
    if (carregando_ || !QueryPri->isActive())
        return;
    HabilitaBotoes();
    ckEmbarcador->setChecked(false);
    // The three identification edits are freed first and locked below only if the person already
    // has a row in CLIENTE. A new person, or one who is not yet a customer, can thus be typed in.
    for (QLineEdit* e : {static_cast<QLineEdit*>(dfNome), static_cast<QLineEdit*>(dfCNPJ),
                         static_cast<QLineEdit*>(dfInscEst)})
        travaEdit(e, false);
    const int codigo = codigoAtual();
    if (codigo > 0) {
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT CDCLI FROM CLIENTE (NOLOCK) WHERE CDCLI = "
                                          ":CDCLI"),
                           Params{{QStringLiteral("CDCLI"), codigo}}) &&
            !q.isEmpty())
            for (QLineEdit* e : {static_cast<QLineEdit*>(dfNome), static_cast<QLineEdit*>(dfCNPJ),
                                 static_cast<QLineEdit*>(dfInscEst)})
                travaEdit(e, true);
    }
    if (codigo <= 0) {
        CarregaQuery(-1);
    } else {
        CarregaQuery(codigo);
        const auto existe = [codigo](const char* sql) {
            DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
            return kdv::SelectSQL(q, QLatin1String(sql), Params{{QStringLiteral("CD"), codigo}}) &&
                   !q.isEmpty();
        };
        const bool embarcador =
            existe("SELECT cdEmbarcador FROM EMBARCADOR (NOLOCK) WHERE cdEmbarcador = :CD");
        ckEmbarcador->setChecked(embarcador);
        // True means that the person has no row in EMBARCADOR yet; CriaTransportadora below says
        // the same for TRANSP.
        CriaEmbarcador = !embarcador;
        const bool transp = existe("SELECT cdTransp FROM TRANSP (NOLOCK) WHERE cdTransp = :CD");
        ckTransportadora->setChecked(transp);
        CriaTransportadora = !transp;
    }
    MostraDDDCidade();
    deixaMascara();
    carregaSituacaoContrato(codigo);
    coloreSituacao();
    // The boxes are set once more from the joined columns of the person row, which have the last
    // word over what was ticked above. A row being inserted has both columns null, so both boxes
    // end up unticked.
    if (temRegistro(*QueryPri)) {
        ckTransportadora->setChecked(!QueryPri->fieldByName(QStringLiteral("cdtransp")).isNull());
        ckEmbarcador->setChecked(!QueryPri->fieldByName(QStringLiteral("cdembarcador")).isNull());
    }
}

// The document shown with the mask of its length.
void TfrmCadCliente::deixaMascara() {
    if (!temRegistro(*QueryPri))
        return;
    const kdv::data::Field& doc = QueryPri->fieldByName(QStringLiteral("nrcgccpf"));
    if (doc.isNull())
        return;
    // Fourteen characters take the first mask and any other length takes the second. With a null
    // document the method has already returned, and the edit keeps the mask it had.
    dfCNPJ->setEditMask(doc.value().toString().length() == 14 ? kMascaraCNPJ : kMascaraCPF);
}

void TfrmCadCliente::carregaSituacaoContrato(int cdCli) {
    bool existe = false;
    if (cdCli > 0 &&
        kdv::SelectSQL(*QuerySitCon,
                       QStringLiteral("SELECT cdcli, flsituacao FROM FATcontrato (NOLOCK) WHERE "
                                      "cdcli = :CDCLI ORDER BY FLSITUACAO"),
                       Params{{QStringLiteral("CDCLI"), cdCli}}))
        existe = !QuerySitCon->isEmpty();
    rgContrato->setEnabled(existe);
    rgContrato->setTitle(existe ? QStringLiteral("Contrato") : QStringLiteral("Nenhum Contrato"));
    if (existe) {
        // The rows are ordered by situation, so the first one carries the lowest number: a
        // customer with contracts in situations 3 and 1 shows 1, which is item 0.
        QuerySitCon->first();
        const QVariant sit = QuerySitCon->fieldByName(QStringLiteral("flsituacao")).value();
        rgContrato->setItemIndex(sit.isNull() ? -1 : sit.toInt() - 1);
    } else {
        rgContrato->setItemIndex(-1);
    }
}

// Active and suspended in green, cancelled and closed in red; no choice keeps the colour.
void TfrmCadCliente::coloreSituacao() {
    const int i = rgSituacao->itemIndex();
    if (i == 0 || i == 1)
        rgSituacao->setStyleSheet(QStringLiteral("QGroupBox { background-color: #00c000; }"));
    else if (i == 2 || i == 3)
        rgSituacao->setStyleSheet(QStringLiteral("QGroupBox { background-color: #ff0000; }"));
}

void TfrmCadCliente::MostraDDDCidade() {
    const QVariant cid = cmbCid->keyValue();
    // locate also moves QueryCid to the city, which is what lets the code be read below. No city,
    // a closed list or an unknown code clears the label.
    if (cid.isNull() || !QueryCid->isActive() ||
        !QueryCid->locate({QStringLiteral("cdCid")}, {cid})) {
        lDDD->clear();
        return;
    }
    // An nrDDD of 11 is shown as "(0xx11)".
    lDDD->setText(QStringLiteral("(0xx") +
                  QueryCid->fieldByName(QStringLiteral("nrDDD")).value().toString() +
                  QLatin1Char(')'));
}

// The states of the switches that follow the row, set with their click rules detached.
void TfrmCadCliente::marcaDerivadas() {
    kdv::customers::mostraPares(*this);
    // The row is tested first, because without one there is no value of flControleTemp to read.
    controle(QStringLiteral("flBloqueiaEmissaoAESensorTemp"))
        ->setEnabled(temRegistro(*QueryCli) &&
                     QueryCli->fieldByName(QStringLiteral("flControleTemp")).asInteger() == 1);
}

// The lists whose index maps to a column, set with their change handlers detached.
void TfrmCadCliente::mostraListasIndice() {
    const bool linha = temRegistro(*QueryCli);
    const auto valor = [&](const char* campo) {
        return linha ? QueryCli->fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    for (const auto& [lista, coluna] :
         {std::pair{cmbBloqueiaVeicPossuiIE, "flBloqueiaVeicPossuiIE"},
          std::pair{cmbPermiteEnvioCMD, "flPermiteEnvioCMD"}}) {
        const QSignalBlocker b(lista);
        const QVariant v = valor(coluna);
        // Item 0 of these two lists stands for null, so stored values move up by one: null gives
        // item 0, 0 gives item 1 and 1 gives item 2.
        lista->setCurrentIndex(v.isNull() ? 0 : v.toInt() + 1);
    }
    const QSignalBlocker b(cmbProntaResposta);
    const QVariant pronta = valor("flProntaResposta");
    // This list has no item for null: the stored number is the index itself, and null leaves
    // nothing chosen.
    cmbProntaResposta->setCurrentIndex(pronta.isNull() ? -1 : pronta.toInt());
}

// The reverse of mostraListasIndice. For the two shifted lists item 0 clears the column and item 2
// stores 1; for cmbProntaResposta item 1 stores 1, and no choice stores 0.
void TfrmCadCliente::listaIndiceEscolhida(QComboBox* lista, const char* coluna) {
    if (!temRegistro(*QueryCli))
        return;
    if (!editando(*QueryCli))
        QueryCli->edit();
    kdv::data::Field& f = QueryCli->fieldByName(QLatin1String(coluna));
    const int i = lista->currentIndex();
    if (lista == cmbProntaResposta)
        f.setValue(i < 0 ? 0 : i);
    else if (i <= 0)
        f.clear();
    else
        f.setValue(i - 1);
}

// Called at the end of CarregaQuery, when all three sets are open and carregando_ is down again.
// It brings the controls that are not bound to a column into line with the row, and then passes
// the customer on to the tabs.
void TfrmCadCliente::QueryCliAfterOpen() {
    marcaDerivadas();
    mostraListasIndice();
    mostraFoneGerente(cmbGerConta, edFoneGerConta);
    mostraFoneGerente(cmbGerContaSub, edFoneGerContaSub);
    // The search starts from the top-level window of that container, so all scroll areas of the
    // window go back to their top left corner for the next customer.
    for (QScrollArea* s : containers_.value(QString::fromUtf8(kdv::customers::kAbaMacros))
                              ->window()
                              ->findChildren<QScrollArea*>()) {
        s->ensureVisible(0, 0);
    }
    // A row being inserted gives -1 here even if it already has a code, whereas the tabs below
    // receive the row's own code.
    const int cdCli = temRegistro(*QueryCli) && QueryCli->state() != DataSetState::Insert
                          ? QueryCli->fieldByName(QStringLiteral("cdcli")).value().toInt()
                          : -1;
    CarregaPerfilConducao(cdCli);
    rgNConfViagClick();
    rodaAbas([this](kdv::customers::AbaCliente& a) {
        a.clienteCarregado(*this,
                           temRegistro(*QueryCli)
                               ? QueryCli->fieldByName(QStringLiteral("cdcli")).value().toInt()
                               : -1);
    });
}

// --- new customer

void TfrmCadCliente::pbNovoClick() {
    // The checks come before anything is opened or inserted, so a refusal leaves the current
    // customer on the screen.
    if (!ValidaCancelamentoDocumentos())
        return;
    for (QLineEdit* e : {static_cast<QLineEdit*>(dfNome), static_cast<QLineEdit*>(dfCNPJ),
                         static_cast<QLineEdit*>(dfInscEst)})
        travaEdit(e, false);
    // Changes still waiting are settled first, because the select below replaces the person they
    // belong to.
    if (Modificado && !ConfirmaAlteracoes())
        return;
    if (!kdv::SelectSQL(*QueryPri, SQLSelect + QLatin1Char(' ') + SQLWhere))
        return;
    QueryPri->last();
    // The state change runs pessoaAlterada, which turns off "Novo", "Excluir" and the four
    // navigation buttons until the insert ends.
    QueryPri->insert();
    rgSituacao->setItemIndex(0);
    IndiceSituacao = 0;
    coloreSituacao();
    CriaEmbarcador = CriaTransportadora = false;
    FocaPrimeiroCampo();
    PCCliente->setCurrentIndex(0);
    PCIdentificacao->setCurrentIndex(0);

    // Comes after the person's insert on purpose: QueryCliNovo copies the person's code only when
    // the person is not being inserted, so a wholly new customer gets no code from it.
    if (QueryCli->isActive() && QueryCli->state() != DataSetState::Insert)
        QueryCli->insert();
    rodaAbas([this](kdv::customers::AbaCliente& a) {
        a.fechaListas(*this);
        a.novoCliente(*this);
    });
    // The defaults of QueryCliNovo already ran inside insert() and the tabs have added theirs.
    // This column and the system defaults come last, so keep this order where two of them touch
    // the same column.
    QueryCli->fieldByName(QStringLiteral("flTrataExpCad")).setValue(1);
    AplicaPadroesNovoCliente();
    edFoneGerConta->clear();
    edFoneGerContaSub->clear();
}

// Runs on every new row of QueryCli, whether the insert came from "Novo" or from
// VerificaPessoaExistente.
void TfrmCadCliente::QueryCliNovo() {
    kdv::customers::aplicaPadroesNovoCliente(*QueryCli);
    // When the person already exists, the customer row takes the same code; a person still being
    // inserted has none to give.
    if (QueryPri->state() != DataSetState::Insert && codigoAtual() > 0)
        QueryCli->fieldByName(QStringLiteral("cdcli")).setValue(codigoAtual());
}

void TfrmCadCliente::AplicaPadroesNovoCliente() {
    kdv::customers::aplicaPadroesSistema(*QueryCli);
    for (const char* dias : {"QTDIASCANCELARDOC", "qtDiasCancelarDocNovo"})
        controle(QLatin1String(dias))->setEnabled(true);
    ckTransportadora->setChecked(true);
    CriaTransportadora = true;  // ticked while the person is being inserted
    ckBloqueioSemSinal->setChecked(true);
    // Open to operators with the parameter right, and also when the window runs without a module
    // code.
    controle(QStringLiteral("hrVerificaUltimaPosicaoVeic"))
        ->setEnabled(Direitos[D::Parametros] || CodModulo == 0);
}

// --- identification

void TfrmCadCliente::dfCNPJEnter() {
    // Without the mask the edit holds plain characters, so dfCNPJExit can tell the two kinds of
    // document apart by length.
    dfCNPJ->setEditMask(QString());
}

void TfrmCadCliente::dfCNPJExit() {
    const QString doc = dfCNPJ->text().trimmed();
    if (doc.isEmpty())
        return;
    // Fourteen characters are checked as a CNPJ and any other length as a CPF, so a text of twelve
    // digits goes to the CPF check.
    const bool valido =
        doc.length() == 14 ? kdv::vrFuncV51::ValidaCGC(doc) : kdv::vrFuncV51::ValidaCPF(doc);
    if (!valido) {
        // The focus is still moving while this handler runs, so it is given back from the event
        // loop by a zero timer. With dfCNPJ as the context, the call is dropped if the edit is
        // gone by then.
        QTimer::singleShot(0, dfCNPJ, [this] { kdv::controls::FocaControle(dfCNPJ); });
        return;
    }
    dfCNPJ->setEditMask(doc.length() == 14 ? kMascaraCNPJ : kMascaraCPF);
    // The search uses the text taken before the mask was put on, so it carries no punctuation of
    // the mask.
    VerificaPessoaExistente(doc, true);
}

void TfrmCadCliente::dfNomeExit() {
    const QString nome = dfNome->text().trimmed();
    if (!nome.isEmpty())
        VerificaPessoaExistente(nome, false);
}

// Returns 1 when the person found is already a customer, and 0 otherwise, including when the
// person is taken over into this window. Called when the document or the name edit loses the
// focus.
int TfrmCadCliente::VerificaPessoaExistente(const QString& texto, bool porDocumento) {
    // Only a person being inserted is looked up; leaving the edits of a saved person must not
    // replace it.
    if (QueryPri->state() != DataSetState::Insert)
        return 0;
    int resultado = 0;
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    const QString onde = porDocumento ? QStringLiteral(" WHERE C.nrcgccpf = :VALOR")
                                      : QStringLiteral(" WHERE UPPER(C.dsnome) = UPPER(:VALOR)");
    if (kdv::SelectSQL(q, kSelectPessoa + onde, Params{{QStringLiteral("VALOR"), texto}}) &&
        !q.isEmpty()) {
        // If several persons bear the same name, the first row returned is the one used.
        const int codigo = q.fieldByName(QStringLiteral("CdPFJ")).value().toInt();
        DataSet cli(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        kdv::SelectSQL(cli, QStringLiteral("SELECT cdcli FROM CLIENTE (NOLOCK) WHERE cdcli = :CD"),
                       Params{{QStringLiteral("CD"), codigo}});
        if (cli.isActive() && !cli.isEmpty()) {
            MsgAviso(QStringLiteral("Cliente já cadastrado [") +
                         q.fieldByName(QStringLiteral("dsNome")).value().toString() +
                         QStringLiteral("]. Acesse a opção Pesquisa para selecioná-lo."),
                     QStringLiteral("Aviso"));
            QWidget* edit = porDocumento ? static_cast<QWidget*>(dfCNPJ) : dfNome;
            QTimer::singleShot(0, edit, [edit] { kdv::controls::FocaControle(edit); });
            resultado = 1;
        } else {
            // An existing person becomes a customer: the window now edits that person.
            QueryPri->cancel();
            // The half-typed person was cancelled just above. Opening QueryPri on the person found
            // lets its handlers load the other rows, and the customer row is inserted after that,
            // not before.
            kdv::SelectSQL(*QueryPri, kSelectPessoa + QStringLiteral(" WHERE C.CdPFJ = :CD"),
                           Params{{QStringLiteral("CD"), codigo}});
            QueryCli->insert();
            QueryCli->fieldByName(QStringLiteral("cdcli")).setValue(codigo);
            rgSituacao->setItemIndex(0);
            IndiceSituacao = 0;
            coloreSituacao();
            // Raised after the reload, because CarregaQuery lowers the flag when the row has no
            // situation.
            Modificado = true;
        }
    }
    // Nobody was found, or the person is already a customer: the person row is still in insert,
    // and the customer row is brought into the same state.
    if (QueryPri->state() == DataSetState::Insert && QueryCli->isActive() &&
        QueryCli->state() != DataSetState::Insert)
        QueryCli->insert();
    return resultado;
}

// --- tab "Cadastro"

void TfrmCadCliente::mostraFoneGerente(kdv::controls::DBLookupComboBox* combo, QLineEdit* fone) {
    // Any box other than cmbGerConta is served from the substitute's set. The search moves that
    // set's current row, and an unknown or empty code clears the phone.
    DataSet* lista = combo == cmbGerConta ? QueryGerConta : QueryGerConSubs;
    const QVariant cd = combo->keyValue();
    if (!cd.isNull() && lista->isActive() && lista->locate({QStringLiteral("cdop")}, {cd}))
        fone->setText(lista->fieldByName(QStringLiteral("dsfone")).value().toString());
    else
        fone->clear();
}

void TfrmCadCliente::GerenteExit() {
    const QVariant a = cmbGerConta->keyValue();
    const QVariant b = cmbGerContaSub->keyValue();
    // Two empty boxes are not a clash, hence the null tests before the codes are compared.
    if (!a.isNull() && !b.isNull() && a.toInt() == b.toInt()) {
        Mensagem(QStringLiteral("O Gerente de Conta Subtituto tem que ser diferente do Gerente de "
                                "Conta."),
                 1);
        QTimer::singleShot(0, cmbGerContaSub,
                           [this] { kdv::controls::FocaControle(cmbGerContaSub); });
    }
}

void TfrmCadCliente::rgSituacaoClick(int indice) {
    // The first item is accepted without a count. Any other one is refused while the customer has
    // rows in monitoracao with flsituacao 1; a person without a code cannot have any and is not
    // checked.
    if (indice != 0 && codigoAtual() > 0) {
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (kdv::SelectSQL(q,
                           QStringLiteral("SELECT COUNT(*) AS QTDE FROM monitoracao (NOLOCK) WHERE "
                                          "cdcli = :CDCLI AND flsituacao = 1"),
                           Params{{QStringLiteral("CDCLI"), codigoAtual()}}) &&
            q.fieldByName(QStringLiteral("QTDE")).value().toInt() > 0) {
            // Goes back to the last accepted item and leaves before IndiceSituacao is changed, so
            // a refused click leaves no trace.
            rgSituacao->setItemIndex(IndiceSituacao);
            coloreSituacao();
            Mensagem(QStringLiteral("Existem Monitorações Ativas"), 0);
            return;
        }
    }
    IndiceSituacao = indice;
    coloreSituacao();
}

void TfrmCadCliente::dfArqPContExit() {
    auto* edit = qobject_cast<QLineEdit*>(controle(QStringLiteral("dsArqPCont")));
    // The literal stands for two backslashes in a row, as at the start of a network path. A path
    // on a mapped drive such as O:\pasta\arquivo.html passes without a message.
    if (!edit->text().contains(QStringLiteral("\\\\")))
        return;
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                         QStringLiteral("O caminho do arquivo do PGR de ser o caminho mapeado "
                                        "(ex: \"O:\\procedimentos\\contingência\\cliente\\"
                                        "NomeDoArquivo.html\")."));
    QTimer::singleShot(0, edit, [edit] { kdv::controls::FocaControle(edit); });
}

void TfrmCadCliente::pbArqPContClick() {
    auto* edit = qobject_cast<QLineEdit*>(controle(QStringLiteral("dsArqPCont")));
    const QString digitado = edit->text().trimmed();
    // The dialog starts in the folder of the path already typed, without the file name; with
    // nothing typed it gets an empty folder.
    const QString pasta = digitado.isEmpty() ? QString() : QFileInfo(digitado).path();
    const QString escolhido = kdv::ui::chooseFileToOpen(
        QStringLiteral("Selecionar Plano de Gerenciamento de Risco"), QString(), pasta);
    // An empty answer means that no file was chosen, and the stored path then stays as it is.
    if (escolhido.isEmpty() || !temRegistro(*QueryCli))
        return;
    if (!editando(*QueryCli))
        QueryCli->edit();
    QueryCli->fieldByName(QStringLiteral("dsArqPCont")).setValue(escolhido);
}

// --- modified state

void TfrmCadCliente::atualizaModificado(DataSet* ds) {
    if (carregando_)
        return;
    // For the customer row the mere state counts, because some changes open the row without
    // writing a column: a tick in the list of tracking types puts it into edit and its value is
    // written just before the post.
    if (ds->updatesPending() || ds->modified() || (ds == QueryCli && editando(*ds))) {
        Modificado = true;
        // A person being inserted has no code yet and is saved all the same.
        pbSalva->setEnabled(podeEditar() &&
                            (codigoAtual() > 0 || QueryPri->state() == DataSetState::Insert));
    }
}

// Runs on data and state changes of the person. While that row is in edit or insert, "Novo",
// "Excluir" and the four navigation buttons stay off, so the row is saved or dropped before
// another one is shown.
void TfrmCadCliente::pessoaAlterada() {
    const bool editandoPessoa = editando(*QueryPri);
    // The tab is hidden as long as the person is being inserted and comes back when that state
    // ends.
    for (int i = 0; i < PCCliente->count(); ++i)
        if (PCCliente->tabText(i) == QLatin1String("Grupos de Clientes"))
            PCCliente->setTabVisible(i, QueryPri->state() != DataSetState::Insert);
    pbNovo->setEnabled(PermiteIncluir && !editandoPessoa);
    pbExclui->setEnabled(PermiteExcluir && !editandoPessoa);
    pbSalva->setEnabled(podeEditar() && editandoPessoa);
    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo})
        b->setEnabled(!editandoPessoa);
}

bool TfrmCadCliente::ValidaCancelamentoDocumentos() {
    if (temRegistro(*QueryCli)) {
        const auto exige = [&](const char* marca, const char* dias, const char* texto) {
            const kdv::data::Field& numero = QueryCli->fieldByName(QLatin1String(dias));
            // A ticked flag needs its number of days. Null and blanks count as missing, whereas 0
            // counts as filled in.
            if (QueryCli->fieldByName(QLatin1String(marca)).value().toInt() == 1 &&
                (numero.isNull() || numero.value().toString().trimmed().isEmpty())) {
                kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                                     QString::fromUtf8(texto));
                // The pages holding the edit are brought to the front first, because a control on
                // a hidden page cannot show the focus.
                kdv::controls::ShowPagesOf(controle(QLatin1String(dias)));
                kdv::controls::FocaControle(controle(QLatin1String(dias)));
                return false;
            }
            return true;
        };
        // The first refusal ends the test, so the operator gets one message at a time.
        if (!exige("FLPERMITECANCELARDOC", "QTDIASCANCELARDOC",
                   "Campo obrigatório não preenchido (Permite cancelar documentos pendentes).") ||
            !exige("flPermiteCancelarDocNovo", "qtDiasCancelarDocNovo",
                   "Campo obrigatório não preenchido (Permite cancelar documentos novos)."))
            return false;
    }
    return true;
}

// --- search

bool TfrmCadCliente::pbPesquisaClick() {
    // Both this check and the base step can refuse; nothing has been cancelled or cleared up to
    // that point.
    if (!ValidaCancelamentoDocumentos())
        return false;
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    kdv::forms::Form* pesquisa =
        kdv::forms::WindowRegistry::create(QStringLiteral("TfrmConCliente"), this);
    mostraPesquisa(qobject_cast<TfrmPesqM2*>(pesquisa));
    Modificado = false;
    rodaAbas([this](kdv::customers::AbaCliente& a) { a.fechaListas(*this); });
    PCCliente->setCurrentIndex(0);
    for (DataSet* ds : {QueryCli, QueryPri, QueryPJ}) {
        // cancel() ends a row still in edit, and cancelUpdates() then drops rows already posted
        // but held in the cache. FormCloseQuery does the same when the operator answers "No".
        if (editando(*ds))
            ds->cancel();
        ds->cancelUpdates();
    }
    pcParametrosGerais->setCurrentIndex(0);
    return true;
}

// --- closing

bool TfrmCadCliente::pendenteAoFechar() const {
    // FormActivate asks this method too, so whatever counts as pending here also keeps the
    // customer from being read again when the window comes back to the front.
    if (editando(*QueryCli))
        return true;
    // The person's own rows too: an address or phone changed alone is not dropped silently. A
    // person still being inserted goes with its customer row.
    for (DataSet* ds : {QueryPri, QueryPJ, QueryPF})
        if (ds->isActive() && (ds->state() == DataSetState::Edit || ds->updatesPending()))
            return true;
    // A tab can hold changes in lists of its own that none of the four sets knows about.
    for (const auto& a : abas_)
        if (a->pendenteAoFechar(*this))
            return true;
    return VinculosPesquisaAlterados;
}

// Answers whether the window may close. "Yes" closes it only if the save succeeds, "No" drops the
// changes in all four sets, and "Cancel" keeps it open.
bool TfrmCadCliente::FormCloseQuery() {
    if (!ValidaCancelamentoDocumentos())
        return false;
    if (pendenteAoFechar()) {
        const MsgButton r = kdv::ui::showMessage(
            MsgIcon::Question, QStringLiteral("Registro Modificado"),
            QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"),
            MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel);
        if (r == MsgButton::Yes) {
            // The save of "Salvar", with its checks and the URA reason; a change that only a
            // tab's list holds goes through the base save.
            const bool gravou = haAlteracao() ? salvaCliente(true) == ResultadoSalvaCliente::Gravou
                                              : SalvaRegistro(true);
            if (!gravou)
                return false;
        } else if (r == MsgButton::No) {
            for (DataSet* ds : {QueryCli, QueryPri, QueryPJ, QueryPF}) {
                if (editando(*ds))
                    ds->cancel();
                ds->cancelUpdates();
            }
            Modificado = false;
        } else {
            return false;
        }
    }
    // Reached when nothing was pending or the question above has been settled. A person still in
    // insert with the alert choice undefined keeps the window open and brings up the request for
    // it.
    if (QueryPri->state() == DataSetState::Insert && alertaSemAEIndefinido(codigoAtual())) {
        pedeAlertaSemAE();
        return false;
    }
    return true;
}

void TfrmCadCliente::FormClose() {
    // QueryPri is created by the base class and is not in this list. Cached rows are dropped
    // before each set is closed, and the base step runs last.
    for (DataSet* ds : {QueryCli, QueryPJ, QueryPF, QueryCid, qryOperacao, QueryCom, QueryGerConta,
                        QueryGerConSubs, QueryCorret, QuerySeg, qryMacro, QuerySitCon}) {
        ds->cancelUpdates();
        ds->close();
    }
    TfrmCadBaseM1::FormClose();
}

// --- events

namespace {

// Calls the handlers when a control takes and leaves the focus.
class Foco : public QObject {
public:
    // The watched widget becomes the parent and deletes the filter with itself, which is why
    // ligaEventos can create these objects without keeping a pointer.
    Foco(QWidget* w, std::function<void()> entra, std::function<void()> sai)
        : QObject(w), entra_(std::move(entra)), sai_(std::move(sai)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // An empty function means that this side is not watched: the name edit, for example, has
        // no handler for taking the focus.
        if (e->type() == QEvent::FocusIn && entra_)
            kdv::forms::guarded(entra_);
        else if (e->type() == QEvent::FocusOut && sai_)
            kdv::forms::guarded(sai_);
        // The event is passed on, so the control still does its own focus work.
        return false;
    }

private:
    std::function<void()> entra_, sai_;
};

}  // namespace

void TfrmCadCliente::ligaEventos() {
    connect(QueryPri, &DataSet::afterScroll, this, [this] { QueryPriAfterScroll(); });
    // An empty result has no row to move to, so the person step is run here to clear what the
    // previous person left on the screen.
    connect(QueryPri, &DataSet::afterOpen, this, [this] {
        if (QueryPri->isEmpty())
            QueryPriAfterScroll();
    });
    for (DataSet* ds : {QueryPri, QueryPJ, QueryPF, QueryCli})
        connect(ds, &DataSet::dataChanged, this, [this, ds] { atualizaModificado(ds); });
    // A new customer row counts as a change from the moment it is inserted, before any column is
    // written.
    connect(QueryCli, &DataSet::stateChanged, this, [this] {
        if (QueryCli->state() == DataSetState::Insert)
            atualizaModificado(QueryCli);
    });
    connect(QueryPri, &DataSet::dataChanged, this, [this] { pessoaAlterada(); });
    connect(QueryPri, &DataSet::stateChanged, this, [this] { pessoaAlterada(); });
    connect(QueryCli, &DataSet::newRecord, this, [this] { QueryCliNovo(); });
    // Throwing here stops edit() for the bound controls and for the window's own handlers alike,
    // so the right to edit is enforced in one place.
    for (DataSet* ds : {QueryPri, QueryPJ, QueryPF, QueryCli})
        connect(ds, &DataSet::beforeEdit, this, [this] {
            if (!autoEdicao_)
                throw kdv::data::Abort();
        });

    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo})
        connect(b, &QPushButton::clicked, this, [this] { ValidaCancelamentoDocumentos(); });
    // "Retornar" simply closes: the closing asks what is pending.
    disconnect(pbRetorna, &QPushButton::clicked, this, nullptr);
    kdv::forms::connectGuarded(pbRetorna, this, [this] { closeForm(); });

    new Foco(
        dfCNPJ, [this] { dfCNPJEnter(); }, [this] { dfCNPJExit(); });
    new Foco(dfNome, {}, [this] { dfNomeExit(); });
    // cmbSeg shares the handler, so leaving it compares the two managers once more.
    for (QWidget* w : {static_cast<QWidget*>(cmbGerConta), static_cast<QWidget*>(cmbGerContaSub),
                       static_cast<QWidget*>(cmbSeg)})
        new Foco(w, {}, [this] { GerenteExit(); });
    new Foco(controle(QStringLiteral("dsArqPCont")), {}, [this] { dfArqPContExit(); });
    kdv::forms::connectGuarded(pbArqPCont, this, [this] { pbArqPContClick(); });
    connect(rgSituacao, &kdv::controls::RadioGroup::clicked, this,
            [this](int i) { kdv::forms::guarded([&] { rgSituacaoClick(i); }); });
    connect(cmbGerConta, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { mostraFoneGerente(cmbGerConta, edFoneGerConta); });
    connect(cmbGerContaSub, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { mostraFoneGerente(cmbGerContaSub, edFoneGerContaSub); });
    connect(cmbCid, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { MostraDDDCidade(); });
    // Bound to the closing of the list and not to a change of the key, so showing a loaded
    // customer does not overwrite its phone text.
    connect(cmbOperacaoPadrao, &kdv::controls::DBLookupComboBox::closedUp, this, [this] {
        const QVariant cd = cmbOperacaoPadrao->keyValue();
        if (cd.isNull() || !qryOperacao->locate({QStringLiteral("cdOperacao")}, {cd}) ||
            !temRegistro(*QueryCli))
            return;
        if (!editando(*QueryCli))
            QueryCli->edit();
        // The two phones become one text: "0800 111" and "3000" are stored as "0800 111 ou 3000".
        QueryCli->fieldByName(QStringLiteral("dsFone0800"))
            .setValue(qryOperacao->fieldByName(QStringLiteral("dsFone0800")).value().toString() +
                      QStringLiteral(" ou ") +
                      qryOperacao->fieldByName(QStringLiteral("dsFone")).value().toString());
    });

    // activated comes from the operator's choice and not from setCurrentIndex. The lambda copies
    // both names under the same name because a structured binding could not be captured directly
    // before C++20.
    for (const auto& [lista, coluna] :
         {std::pair{cmbBloqueiaVeicPossuiIE, "flBloqueiaVeicPossuiIE"},
          std::pair{cmbPermiteEnvioCMD, "flPermiteEnvioCMD"},
          std::pair{cmbProntaResposta, "flProntaResposta"}})
        connect(lista, &QComboBox::activated, this, [this, lista = lista, coluna = coluna] {
            kdv::forms::guarded([&] { listaIndiceEscolhida(lista, coluna); });
        });
}
