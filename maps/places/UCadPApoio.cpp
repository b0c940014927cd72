/*
 * Runs the registration window for support points, the rows of PONTOAPOIO: the constructor builds
 * tabbed pages beside a map and wires the handlers, and FormCreate supplies the SQL. Moving to
 * another point goes through mudouRegistro, which rereads contacts, services and photos, refreshes
 * the labels and shows the point on the map. The three child queries cache their edits, and
 * PostRegistro validates, draws a code for a new point, writes the point and then applies the
 * children. TipoApoioInicial and SituacaoInicial keep the values as read, so rights are judged on
 * old and new alike. While the record is in edit or insert, map clicks and dropped coordinates
 * write into its fields. A separate panel makes the point a customer's recipient, first as a
 * person record and then as a link row.
 */
#include "maps/places/UCadPApoio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UDocumentos.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "maps/places/CoordenadaEdit.h"
#include "maps/places/Lugares.h"
#include "maps/places/ReferenciasAutotrac.h"
#include "maps/places/TrechosApoio.h"
#include "maps/places/UConPApoio.h"
#include "maps/places/UPApoioQualCli.h"
#include "maps/web/LogUtilizacaoMapa.h"
#include "maps/web/UFrameGoogleMap.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FieldHelpers.h"
#include "platform/controls/WheelOverFields.h"
#include "platform/data/StoredProcedure.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/Forms.h"

using kdv::controls::CharCase;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::forms::DireitoJanela;
using kdv::forms::Permissao;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Each action has two access codes, one per module family, in the same order that temDireito takes
// its arguments. The constructor hands the table to the base form together with the key column
// CDAPOIO.
const DireitoJanela kDireitos[] = {
    {Permissao::Salvar, "200084002", "300088002"},
    {Permissao::Novo, "200084001", "300088001"},
    {Permissao::Excluir, "200084003", "300088003"},
    {Permissao::Pesquisar, "200084004", "300088004"},
    {Permissao::Imprimir, "200084005", "300088005"},
};

// Granted under either module family.
bool temDireito(const char* codigo20, const char* codigo30) {
    // The second argument is tested first, and the other code is looked up just when that one is
    // not granted.
    return kdv::PossuiDireitoAcesso(QLatin1String(codigo30)) ||
           kdv::PossuiDireitoAcesso(QLatin1String(codigo20));
}

// The police types, which only the intelligence department changes; 1 is the fuel station.
constexpr int kTiposRestritos[] = {4, 11, 12, 14};
// VerificaDireitoTipo asks for a separate right when a point of this type is, or is about to be,
// in situation 2, 3 or 4.
constexpr int kPostoCombustivel = 1;
// Choosing this customer shows the delivery window and the distribution centre box, and
// ImportaDestinatario then stores them. For other customers those three columns are written as
// null.
constexpr int kClienteComJanela = 246116;

// Applied both to the type now in the record and to the type it had when read, so changing a
// restricted type into a free one is caught as well.
bool restrito(int tipo) {
    return std::find(std::begin(kTiposRestritos), std::end(kTiposRestritos), tipo) !=
           std::end(kTiposRestritos);
}

// Only active points are read; the derived table lets any condition follow.
const QString kSqlSelect =
    QStringLiteral("SELECT * FROM (SELECT * FROM PONTOAPOIO WHERE FLATIVO = 1) PONTOAPOIO");

const QString kSqlClientes = QStringLiteral(
    "SELECT PF.cdPFJ, PF.nrCGCCPF, PF.dsNome FROM CADASTROPFJ PF (nolock) "
    "INNER JOIN cliente C (nolock) ON C.cdCli = PF.cdPFJ WHERE C.flSituacao = 1 "
    "ORDER BY PF.dsNome");

const QString kTextoExclusao = QStringLiteral(
    "Para continuar a exclusão deste ponto de apoio, você deverá estar ciente que em caso "
    "positivo,  o sistema desvinculará este ponto de apoio de todos clientes vinculados, "
    "excluindo dos trechos  de rotas cadastradados e das viagens que possuam este ponto "
    "cadastrado, impactando diretamente na criação de  alertas e históricos de paradas entre "
    "outros impactos no sistema, diretamente ligado a este ponto de apoio. Deseja realmente "
    "excluir este ponto de apoio? ");

// A null that still carries the string type, so the delivery times of a customer without a window
// are bound as a text null and not as an untyped value.
const QVariant kTextoNulo = QVariant(QMetaType(QMetaType::QString));

// Statements run here go straight to the connection named "db", the same name the one-off DataSet
// queries of this form are opened with.
kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

// The trim makes a field of blanks count as empty, which ValidaCampos and ImportaDestinatario rely
// on when they look for unfilled fields.
QString texto(const DataSet& ds, const char* campo) {
    return ds.fieldByName(QLatin1String(campo)).asString().trimmed();
}

// Every column of a child grid is edited while the operator may change the point.
kdv::controls::DBGrid* novaGrade(QWidget* pai, const char* nome, DataSet* ds,
                                 QList<kdv::controls::GridColumn> colunas,
                                 const std::function<bool()>& podeAlterar) {
    auto* grade = new kdv::controls::DBGrid(pai);
    grade->setObjectName(QLatin1String(nome));
    grade->setDataSet(ds);
    // The function is captured by copy, because the reference parameter would dangle once the
    // constructor's local ends. What it reads is still live: it asks for PermiteAlterar at the
    // moment a cell is about to be edited.
    for (auto& c : colunas)
        c.editable = [podeAlterar](const kdv::data::RecordView&) { return podeAlterar(); };
    // The columns are handed over after the loop, so the grid's model receives them with the edit
    // rule already attached.
    grade->dataModel()->setColumns(colunas);
    grade->setEditable(true);
    return grade;
}

QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& titulo) {
    auto* b = new QPushButton(titulo, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// With a null ds the list stays unbound and writes to no record; its choice is then read through
// keyValue, as the customer list of the recipient panel does. With a ds, the key column of the
// chosen row goes into campo while the text column is shown.
kdv::controls::DBLookupComboBox* novaListaDB(QWidget* pai, const char* nome, DataSet* ds,
                                             const char* campo, DataSet* lista, const char* chave,
                                             const char* texto) {
    auto* c = new kdv::controls::DBLookupComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMaximumWidth(kdv::maps::kLarguraNome);
    if (ds)
        c->setDataSource(ds, QLatin1String(campo));
    c->setListSource(lista, QLatin1String(chave), QLatin1String(texto));
    return c;
}

kdv::controls::DBMaskEdit* novoMascara(QWidget* pai, const char* nome, DataSet* ds,
                                       const char* campo, const QString& mascara) {
    auto* e = new kdv::controls::DBMaskEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(ds, QLatin1String(campo));
    e->setEditMask(mascara);
    return e;
}

}  // namespace

// Builds the widgets first and connects them last, because the handlers reach into the pages, the
// grids and the map frame. QueryPri belongs to the base and gets its SQL later, in FormCreate, so
// by the time it opens the handlers that follow the record are already in place.
TfrmCadPApoio::TfrmCadPApoio(QWidget* owner) : TfrmCadLugar(owner, {"CDAPOIO", kDireitos}) {
    setObjectName(QStringLiteral("frmCadPApoio"));
    setWindowTitle(QStringLiteral("Cadastro de Ponto de Apoio"));
    lTitulo->setText(QStringLiteral("Cadastro de Ponto de Apoio"));
    resize(1156, 656);

    DataSet* qryTipos = TfrmCadLugar::novaLista(
        "qryTipos", QStringLiteral("SELECT CDTIPOAPOIO, DSTIPOAPOIO FROM TIPOPONTOAPOIO (NOLOCK) "
                                   "ORDER BY DSTIPOAPOIO"));
    DataSet* qryBandeiras = TfrmCadLugar::novaLista(
        "qryBandeiras", QStringLiteral("SELECT CDBANDPOSTO, DSBANDPOSTO FROM BANDEIRAPOSTO "
                                       "(NOLOCK) ORDER BY DSBANDPOSTO"));
    DataSet* qryNotas = TfrmCadLugar::novaLista(
        "qryNotas", QStringLiteral("SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE "
                                   "DSCHAVE = 'AVALPAPOIO' ORDER BY CDCODIGO"));
    DataSet* qryPistas = TfrmCadLugar::novaLista(
        "qryPistas", QStringLiteral("SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE "
                                    "DSCHAVE = 'TPPISTAS' ORDER BY CDCODIGO"));
    DataSet* qryOps = TfrmCadLugar::novaLista(
        "qryOps", QStringLiteral("SELECT CDOP, DSNOMEOP FROM OP (NOLOCK) WHERE FLATIVO = 1 "
                                 "ORDER BY DSNOMEOP"));
    // One city list serves two fields: cbCidade for the address and cbSentido for the direction of
    // the road. The state abbreviation in DSCIDADE tells apart cities that share a name.
    DataSet* qryCidades = TfrmCadLugar::novaLista(
        "qryCidades",
        QStringLiteral("SELECT CIDADE.CDCID, CONCAT(CIDADE.DSNOMECID, ' - ', ESTADO.DSSIGLAUF) "
                       "AS DSCIDADE, CIDADE.DSNOMECID, ESTADO.DSSIGLAUF, CIDADE.NRDDD FROM CIDADE "
                       "(NOLOCK) INNER JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF ORDER BY "
                       "CIDADE.DSNOMECID, ESTADO.DSSIGLAUF"));
    DataSet* qryRodovias = TfrmCadLugar::novaLista(
        "qryRodovias", QStringLiteral("SELECT CDROD, DSROD FROM RODOVIA (NOLOCK) ORDER BY DSROD"));
    DataSet* qryTiposServ = TfrmCadLugar::novaLista(
        "qryTiposServ", QStringLiteral("SELECT CDTIPOSERV, DSTIPOSERV FROM TIPOSSERVICOS "
                                       "(NOLOCK) ORDER BY DSTIPOSERV"));
    // Kept as a member, unlike the lists above, because FormActivate reads it again.
    qryClientes = TfrmCadLugar::novaLista("qryClientes", kSqlClientes);

    qryContatos = kdv::maps::novaConsulta(this, "qryContatos");
    qryServicos = kdv::maps::novaConsulta(this, "qryServicos");
    qryFotos = kdv::maps::novaConsulta(this, "qryFotos");
    // Edits to contacts, services and photos stay in memory until PostRegistro applies them, after
    // the point itself is written. Without the cache, a row added to a new point would go to the
    // database before the point has a code.
    for (DataSet* filho : {qryContatos, qryServicos, qryFotos})
        filho->setCachedUpdates(true);

    // --- left: the point's pages; right: the map
    auto* divisor = new QSplitter(Qt::Horizontal, Panel1);
    auto* raiz = new QVBoxLayout(Panel1);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(divisor);
    auto* esquerda = new QWidget(divisor);
    auto* colunaEsquerda = new QVBoxLayout(esquerda);
    colunaEsquerda->setContentsMargins(0, 0, 0, 0);
    pgDados = new QTabWidget(esquerda);
    pgDados->setObjectName(QStringLiteral("pgDados"));
    colunaEsquerda->addWidget(pgDados);

    // "Dados Gerais"
    tsDadosGerais = new QWidget(pgDados);
    tsDadosGerais->setObjectName(QStringLiteral("tsDadosGerais"));
    pgDados->addTab(tsDadosGerais, QStringLiteral("Dados Gerais"));
    auto* g = new QGridLayout(tsDadosGerais);
    lbCodigo = new QLabel(tsDadosGerais);
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    kdv::maps::poeCampo(g, 0, "Código:", lbCodigo, 1);
    dfFantasia = kdv::maps::novoDBEdit(tsDadosGerais, "dfFantasia", QueryPri, "DSFANTASIA", 60);
    dfFantasia->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(g, 1, "Nome Fantasia", dfFantasia, 3);
    dfRazaoSoc = kdv::maps::novoDBEdit(tsDadosGerais, "dfRazaoSoc", QueryPri, "DSRAZAOSOC", 60);
    dfRazaoSoc->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(g, 2, "Razão Social", dfRazaoSoc, 3);
    dfCGC = novoMascara(tsDadosGerais, "dfCGC", QueryPri, "NRCGC",
                        QStringLiteral("99.999.999/9999-99;0; "));
    dfCGC->setMinimumWidth(170);
    // A CNPJ typed is checked when the field is left; the focus stays until it is right.
    kdv::controls::ExitCheck::install(dfCGC, [this](QWidget*&) {
        // A blank CNPJ passes, so the operator can leave the field on a point that has none.
        // ImportaDestinatario is where the CNPJ becomes required.
        const QString cnpj = dfCGC->maskedValue();
        return cnpj.trimmed().isEmpty() || kdv::ValidaCNPJ(cnpj);
    });
    kdv::maps::poeCampo(g, 3, "CNPJ", dfCGC, 1);
    rgSituacao = new kdv::controls::DBRadioGroup(tsDadosGerais);
    rgSituacao->setObjectName(QStringLiteral("rgSituacao"));
    rgSituacao->setTitle(QStringLiteral("Situação:"));
    // The second list holds the stored values: choosing "Liberado" writes 3. VerificaDireitoTipo
    // works with these same numbers, so reordering the items means keeping each value beside its
    // text.
    rgSituacao->setItems(
        {QStringLiteral("Averiguar"), QStringLiteral("Averiguando"), QStringLiteral("Liberado"),
         QStringLiteral("Não Liberado")},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    rgSituacao->setDataSource(QueryPri, QStringLiteral("FLSITUACAO"));
    g->addWidget(rgSituacao, 4, 0, 1, 4);
    cbTipo = novaListaDB(tsDadosGerais, "cbTipo", QueryPri, "CDTIPOAPOIO", qryTipos, "CDTIPOAPOIO",
                         "DSTIPOAPOIO");
    kdv::maps::poeCampo(g, 5, "Tipo de Ponto de Apoio", cbTipo, 3);
    cbBandeira = novaListaDB(tsDadosGerais, "cbBandeira", QueryPri, "CDBANDPOSTO", qryBandeiras,
                             "CDBANDPOSTO", "DSBANDPOSTO");
    kdv::maps::poeCampo(g, 6, "Bandeira (Para Posto de Combustível)", cbBandeira, 3);
    cbNota =
        novaListaDB(tsDadosGerais, "cbNota", QueryPri, "VLNOTA", qryNotas, "CDCODIGO", "DSDESC");
    kdv::maps::poeCampo(g, 7, "Avaliação Geral", cbNota, 3);
    cbOpLevant = novaListaDB(tsDadosGerais, "cbOpLevant", QueryPri, "CDOPLEVANT", qryOps, "CDOP",
                             "DSNOMEOP");
    kdv::maps::poeCampo(g, 8, "Levantado por", cbOpLevant, 3);
    dfDtLevant = kdv::maps::novoDBEdit(tsDadosGerais, "dfDtLevant", QueryPri, "DTLEVANT", 19);
    kdv::maps::poeCampo(g, 9, "Data do Levantamento", dfDtLevant, 1);
    cbTemPC = new kdv::controls::DBCheckBox(tsDadosGerais);
    cbTemPC->setObjectName(QStringLiteral("cbTemPC"));
    cbTemPC->setText(QStringLiteral("Tem PC"));
    cbInternet = new kdv::controls::DBCheckBox(tsDadosGerais);
    cbInternet->setObjectName(QStringLiteral("cbInternet"));
    cbInternet->setText(QStringLiteral("Tem Internet"));
    // Both boxes store "1" or "0" in their column. A new point gets 0 in pbNovoClick, and
    // PostRegistro fills a null that is still there.
    for (auto [caixa, campo] : {std::pair{cbTemPC, "FLEXISTEPC"}, {cbInternet, "FLINTERNET"}}) {
        caixa->setValueChecked(QStringLiteral("1"));
        caixa->setValueUnchecked(QStringLiteral("0"));
        caixa->setDataSource(QueryPri, QLatin1String(campo));
    }
    g->addWidget(cbTemPC, 10, 1);
    g->addWidget(cbInternet, 10, 2);
    mmObs = new kdv::controls::DBMemo(tsDadosGerais);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    mmObs->setDataSource(QueryPri, QStringLiteral("DSOBS"));
    kdv::maps::poeCampo(g, 11, "Observações", mmObs, 3);
    lbDtIncl = new QLabel(tsDadosGerais);
    lbDtIncl->setObjectName(QStringLiteral("lbDtIncl"));
    lbDtAlter = new QLabel(tsDadosGerais);
    lbDtAlter->setObjectName(QStringLiteral("lbDtAlter"));
    kdv::maps::poeCampo(g, 12, "Inclusão", lbDtIncl, 1);
    kdv::maps::poeCampo(g, 13, "Alteração", lbDtAlter, 1);
    g->setRowStretch(11, 1);
    g->setColumnStretch(3, 1);

    // "Endereço"
    // The address page scrolls: the coordinate group keeps its height on a small window.
    auto* rolagem = new QScrollArea(pgDados);
    rolagem->setObjectName(QStringLiteral("tsEndereco"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // The scroll area itself is the tab page, not the widget inside it. ValidaCampos passes
    // tsEndereco to setCurrentWidget, which works just for a widget that was added as a page.
    tsEndereco = rolagem;
    pgDados->addTab(tsEndereco, QStringLiteral("Endereço"));
    auto* endereco = new QWidget(rolagem);
    rolagem->setWidget(endereco);
    kdv::controls::wheelScrollsPageOverFields(rolagem);
    auto* e = new QGridLayout(endereco);
    dfRua = kdv::maps::novoDBEdit(endereco, "dfRua", QueryPri, "DSRUA", 60);
    dfRua->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(e, 0, "Rua", dfRua, 3);
    dfNum = kdv::maps::novoDBEdit(endereco, "dfNum", QueryPri, "NRNUM", 10);
    kdv::maps::poeCampo(e, 1, "Número", dfNum, 1);
    dfCompl = kdv::maps::novoDBEdit(endereco, "dfCompl", QueryPri, "DSCOMPL", 40);
    dfCompl->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(e, 2, "Complemento", dfCompl, 3);
    dfBairro = kdv::maps::novoDBEdit(endereco, "dfBairro", QueryPri, "DSBAIRRO", 50);
    dfBairro->setCharCase(CharCase::Upper);
    kdv::maps::poeCampo(e, 3, "Bairro", dfBairro, 3);
    dfCEP = novoMascara(endereco, "dfCEP", QueryPri, "NRCEP", QStringLiteral("99.999-999;0; "));
    kdv::maps::poeCampo(e, 4, "CEP", dfCEP, 1);
    cbCidade =
        novaListaDB(endereco, "cbCidade", QueryPri, "CDCID", qryCidades, "CDCID", "DSCIDADE");
    kdv::maps::poeCampo(e, 5, "Cidade ", cbCidade, 2);
    lbDDD = new QLabel(endereco);
    lbDDD->setObjectName(QStringLiteral("lbDDD"));
    e->addWidget(lbDDD, 5, 3);
    const auto par = kdv::maps::novoParCoordenadas(endereco, "Coordenada do Ponto: ", QueryPri,
                                                   "VLLAT", "VLLONG");
    strCalcLat = par.latitude;
    strCalcLong = par.longitude;
    par.grupo->setMinimumHeight(par.grupo->sizeHint().height());
    e->addWidget(par.grupo, 6, 0, 1, 4);
    cbRodovia =
        novaListaDB(endereco, "cbRodovia", QueryPri, "CDROD", qryRodovias, "CDROD", "DSROD");
    kdv::maps::poeCampo(e, 7, "Rodovia", cbRodovia, 2);
    dfKm = kdv::maps::novoDBEdit(endereco, "dfKm", QueryPri, "VLKM", 10);
    kdv::maps::poeCampo(e, 8, "Km", dfKm, 1);
    cbPista =
        novaListaDB(endereco, "cbPista", QueryPri, "FLCONDPISTA", qryPistas, "CDCODIGO", "DSDESC");
    kdv::maps::poeCampo(e, 9, "Condição da Pista", cbPista, 2);
    cbSentido = novaListaDB(endereco, "cbSentido", QueryPri, "CDCIDSENTIDO", qryCidades, "CDCID",
                            "DSCIDADE");
    kdv::maps::poeCampo(e, 10, "Sentido (Em direção a Cidade de:)", cbSentido, 2);
    const QString mascaraFone = QStringLiteral("##99-9999;0; ");
    dfFone1 = novoMascara(endereco, "dfFone1", QueryPri, "NRFONE1", mascaraFone);
    kdv::maps::poeCampo(e, 11, "Telefone 1", dfFone1, 1);
    dfSetorFone1 = kdv::maps::novoDBEdit(endereco, "dfSetorFone1", QueryPri, "DSSETORFONE1", 30);
    e->addWidget(dfSetorFone1, 11, 2, 1, 2);
    dfFone2 = novoMascara(endereco, "dfFone2", QueryPri, "NRFONE2", mascaraFone);
    kdv::maps::poeCampo(e, 12, "Telefone 2", dfFone2, 1);
    dfSetorFone2 = kdv::maps::novoDBEdit(endereco, "dfSetorFone2", QueryPri, "DSSETORFONE2", 30);
    e->addWidget(dfSetorFone2, 12, 2, 1, 2);
    dfFax = novoMascara(endereco, "dfFax", QueryPri, "NRFAX", mascaraFone);
    kdv::maps::poeCampo(e, 13, "Fax", dfFax, 1);
    dfEmail = kdv::maps::novoDBEdit(endereco, "dfEmail", QueryPri, "DSEMAIL", 60);
    kdv::maps::poeCampo(e, 14, "E-mail", dfEmail, 3);
    dfHomePage = kdv::maps::novoDBEdit(endereco, "dfHomePage", QueryPri, "DSHOMEPAGE", 100);
    kdv::maps::poeCampo(e, 15, "Home Page", dfHomePage, 3);
    dfRadio = kdv::maps::novoDBEdit(endereco, "dfRadio", QueryPri, "NRRADIO", 30);
    kdv::maps::poeCampo(e, 16, "Rádio", dfRadio, 1);
    e->setRowStretch(17, 1);
    e->setColumnStretch(3, 1);
    for (kdv::maps::CoordenadaEdit* c : {strCalcLat, strCalcLong}) {
        c->setAcceptDrops(true);
        // The filter lets the form itself handle drags, drops and double clicks on the two
        // coordinate editors; see eventFilter.
        c->installEventFilter(this);
    }

    // "Contatos", "Serviços", "Foto": a grid with its add and remove buttons each
    const auto pagina = [this](const char* nome, const QString& titulo) {
        auto* w = new QWidget(pgDados);
        w->setObjectName(QLatin1String(nome));
        pgDados->addTab(w, titulo);
        return w;
    };
    // The two buttons are returned through references to the members, so this must run for a page
    // before the handlers further down connect btnAddContato and its like.
    const auto botoes = [](QWidget* pai, QVBoxLayout* coluna, QPushButton*& mais,
                           QPushButton*& menos, const char* nomeMais, const char* nomeMenos) {
        auto* linha = new QHBoxLayout;
        mais = novoBotao(pai, nomeMais, QStringLiteral("+"));
        menos = novoBotao(pai, nomeMenos, QStringLiteral("-"));
        linha->addWidget(mais);
        linha->addWidget(menos);
        linha->addStretch(1);
        coluna->addLayout(linha);
    };
    // Reads the member when called instead of copying its value here, since the permission is not
    // settled while the window is being built and may change later.
    const std::function<bool()> podeAlterar = [this] { return PermiteAlterar; };
    tsContatos = pagina("tsContatos", QStringLiteral("Contatos"));
    auto* cc = new QVBoxLayout(tsContatos);
    grdContatos = novaGrade(tsContatos, "grdContatos", qryContatos,
                            {{QStringLiteral("DSCONTATOAPOIO"), QStringLiteral("Nome")},
                             {QStringLiteral("FLMANHA"), QStringLiteral("Manha")},
                             {QStringLiteral("FLTARDE"), QStringLiteral("Tarde")},
                             {QStringLiteral("FLNOITE"), QStringLiteral("Noite")},
                             {QStringLiteral("FLMADRUGADA"), QStringLiteral("Madrugada")}},
                            podeAlterar);
    cc->addWidget(grdContatos);
    botoes(tsContatos, cc, btnAddContato, btnDelContato, "btnAddContato", "btnDelContato");

    tsServicos = pagina("tsServicos", QStringLiteral("Serviços"));
    auto* cs = new QVBoxLayout(tsServicos);
    // False tells the grid that the text was not taken; the operator has already seen the warning
    // by then.
    const auto hora = [](kdv::data::Field& campo, const QString& t) {
        if (kdv::controls::AtribuiDataCampo(campo, t))
            return true;
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso"),
                             QStringLiteral("Data Inválida"));
        return false;
    };
    // Returns a function for one column. Both levels capture the pointer by value, and it points
    // to a string literal, so it stays valid after the constructor ends. A null time shows as an
    // empty cell, and a stored date and time shows its time part, for instance 07:30.
    const auto mostraHora = [](const char* campo) {
        return [campo](const kdv::data::RecordView& r) {
            const QVariant v = r.value(QLatin1String(campo));
            return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("HH:mm"));
        };
    };
    // A service is typed by its name or its code.
    const auto servico = [qryTiposServ](kdv::data::Field& campo, const QString& t) {
        // Names are compared without regard to case and codes exactly, both against the trimmed
        // text, and the first row that matches wins. Typing " 3 " therefore picks the service with
        // code 3 unless an earlier row bears that name. What is stored is the code; text that
        // matches nothing returns false and leaves the field as it was.
        for (int i = 0; i < qryTiposServ->rowCount(); ++i)
            if (qryTiposServ->valueAt(i, 1).toString().compare(t.trimmed(), Qt::CaseInsensitive) ==
                    0 ||
                qryTiposServ->valueAt(i, 0).toString() == t.trimmed()) {
                campo.setValue(qryTiposServ->valueAt(i, 0));
                return true;
            }
        return false;
    };
    QList<kdv::controls::GridColumn> colunasServicos{
        {.fieldName = QStringLiteral("CDTIPOSERV"),
         .title = QStringLiteral("Serviço"),
         .calculated =
             [qryTiposServ](const kdv::data::RecordView& r) {
                 // The cell shows the service name while the field holds the code. A code with no
                 // row in the list is shown as the code itself, so the row does not look empty.
                 const QVariant cod = r.value(QStringLiteral("CDTIPOSERV"));
                 for (int i = 0; i < qryTiposServ->rowCount(); ++i)
                     if (qryTiposServ->valueAt(i, 0) == cod)
                         return qryTiposServ->valueAt(i, 1).toString();
                 return cod.toString();
             },
         .assign = servico},
        {QStringLiteral("VLNOTA"), QStringLiteral("Qualidade")}};
    // The four time columns differ just in field and title: they share the display and the parsing
    // defined above.
    for (auto [campo, titulo] : {std::pair{"VLHORAININORMAL", "Início Normal"},
                                 {"VLHORAFIMNORMAL", "Fim Normal"},
                                 {"VLHORAINIESPECIAL", "Início Especial"},
                                 {"VLHORAFIMESPECIAL", "Fim Especial"}}) {
        kdv::controls::GridColumn c{.fieldName = QLatin1String(campo),
                                    .title = QString::fromUtf8(titulo),
                                    .calculated = mostraHora(campo),
                                    .assign = hora};
        colunasServicos.append(c);
    }
    grdServicos = novaGrade(tsServicos, "grdServicos", qryServicos, colunasServicos, podeAlterar);
    cs->addWidget(grdServicos);
    botoes(tsServicos, cs, btnAddServico, btnDelServico, "btnAddServico", "btnDelServico");

    tsFoto = pagina("tsFoto", QStringLiteral("Foto"));
    auto* cf = new QVBoxLayout(tsFoto);
    grdFotos =
        novaGrade(tsFoto, "grdFotos", qryFotos,
                  {{QStringLiteral("DSFOTOAPOIO"), QStringLiteral("Descrição")}}, podeAlterar);
    cf->addWidget(grdFotos, 1);
    auto* linhaFoto = new QHBoxLayout;
    btnAddFoto = novoBotao(tsFoto, "btnAddFoto", QStringLiteral("+"));
    btnDelFoto = novoBotao(tsFoto, "btnDelFoto", QStringLiteral("-"));
    btnEscolheFoto = novoBotao(tsFoto, "btnEscolheFoto", QStringLiteral("..."));
    cbProporcional = new QCheckBox(QStringLiteral("Encaixar proporcional?"), tsFoto);
    cbProporcional->setObjectName(QStringLiteral("cbProporcional"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnAddFoto, btnDelFoto, btnEscolheFoto, cbProporcional})
        linhaFoto->addWidget(w);
    linhaFoto->addStretch(1);
    cf->addLayout(linhaFoto);
    imgFoto = new QLabel(tsFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setMinimumHeight(160);
    imgFoto->setAlignment(Qt::AlignCenter);
    cf->addWidget(imgFoto, 2);

    // The actions under the pages
    auto* acoes = new QHBoxLayout;
    btnVerMapa = novoBotao(esquerda, "btnVerMapa", QStringLiteral("Ver no mapa"));
    btnClientes = novoBotao(esquerda, "btnClientes", QStringLiteral("Clientes"));
    btnClientes->setToolTip(QStringLiteral("Cadastro de Trechos"));
    btnExpAutotrac = novoBotao(esquerda, "btnExpAutotrac", QStringLiteral("Exp. PApoio Autotrac"));
    btnCopiarDados = novoBotao(esquerda, "btnCopiarDados", QStringLiteral("&Copiar Dados P.A."));
    btnTornarDestinatario =
        novoBotao(esquerda, "btnTornarDestinatario", QStringLiteral("&Tornar\nDestinatário"));
    for (QPushButton* b :
         {btnVerMapa, btnClientes, btnExpAutotrac, btnCopiarDados, btnTornarDestinatario})
        acoes->addWidget(b);
    acoes->addStretch(1);
    colunaEsquerda->addLayout(acoes);

    // The recipient panel, in place of the pages while it is shown
    pnDestinatario = new QGroupBox(QStringLiteral("Tornar Destinatário"), esquerda);
    pnDestinatario->setObjectName(QStringLiteral("pnDestinatario"));
    auto* d = new QGridLayout(pnDestinatario);
    // No data source is given because the choice is not part of the point; it is read from
    // keyValue when the import starts.
    cbClienteDest = novaListaDB(pnDestinatario, "cbClienteDest", nullptr, nullptr, qryClientes,
                                "CDPFJ", "DSNOME");
    kdv::maps::poeCampo(d, 0, "Cliente", cbClienteDest, 2);
    gbJanelaEntrega = new QGroupBox(QStringLiteral("Janela de Entrega"), pnDestinatario);
    gbJanelaEntrega->setObjectName(QStringLiteral("gbJanelaEntrega"));
    auto* j = new QGridLayout(gbJanelaEntrega);
    edHoraInicio = new QTimeEdit(gbJanelaEntrega);
    edHoraInicio->setObjectName(QStringLiteral("edHoraInicio"));
    edHoraFim = new QTimeEdit(gbJanelaEntrega);
    edHoraFim->setObjectName(QStringLiteral("edHoraFim"));
    for (QTimeEdit* t : {edHoraInicio, edHoraFim})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    kdv::maps::poeCampo(j, 0, "Hora Inicio", edHoraInicio, 1);
    kdv::maps::poeCampo(j, 1, "Hora Encerramento", edHoraFim, 1);
    d->addWidget(gbJanelaEntrega, 1, 0, 1, 3);
    cbCentroDistribuicao = new QCheckBox(QStringLiteral("Centro de Distribuição"), pnDestinatario);
    cbCentroDistribuicao->setObjectName(QStringLiteral("cbCentroDistribuicao"));
    d->addWidget(cbCentroDistribuicao, 2, 0, 1, 3);
    btnImportar = novoBotao(pnDestinatario, "btnImportar", QStringLiteral("&Importar"));
    btnSairDest = novoBotao(pnDestinatario, "btnSairDest", QStringLiteral("&Sair"));
    d->addWidget(btnImportar, 3, 1);
    d->addWidget(btnSairDest, 3, 2);
    d->setRowStretch(4, 1);
    colunaEsquerda->addWidget(pnDestinatario);
    pnDestinatario->hide();
    // The window group and the distribution centre box stay hidden until clienteEscolhido sees the
    // customer that uses them.
    gbJanelaEntrega->hide();
    cbCentroDistribuicao->hide();

    frameGoogleMap1 = new TframeGoogleMap(divisor);
    frameGoogleMap1->setObjectName(QStringLiteral("frameGoogleMap1"));
    // With stretch factors 0 and 1, extra width goes to the map while the pages keep theirs.
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    // OnMapaClick passes the click on to the frame's own GoogleMap1MapaClick, so the frame's
    // reaction to it is kept. The address text the callback brings is dropped, because OnMapaClick
    // looks the address up itself.
    frameGoogleMap1->GoogleMap1->OnMapaClick = [this](TGoogleMap*, double lat, double lon,
                                                      const QString&) { OnMapaClick(lat, lon); };

    logMapa_ = new kdv::maps::LogUtilizacaoMapa(this, kdv::maps::QualMapa::Web);
    tmMapaInicial_ = new QTimer(this);
    // The map loads on its own time, and MostraPontoNoMapa returns without a word until
    // MapaCarregado is set. Inicializa starts this timer, which looks twice a second and, on the
    // first tick after loading, stops itself and shows the current point; without it the first
    // point would not appear.
    tmMapaInicial_->setInterval(500);
    connect(tmMapaInicial_, &QTimer::timeout, this, [this] {
        if (!frameGoogleMap1->MapaCarregado)
            return;
        tmMapaInicial_->stop();
        MostraPontoNoMapa();
    });

    PrimeiroCampo = dfFantasia;

    // --- handlers
    const auto liga = [this](QPushButton* b, auto acao) {
        kdv::forms::connectGuarded(b, this, [this, acao] { (this->*acao)(); });
    };
    liga(btnVerMapa, &TfrmCadPApoio::MostraPontoNoMapa);
    liga(btnCopiarDados, &TfrmCadPApoio::CopiaDados);
    liga(btnTornarDestinatario, &TfrmCadPApoio::TornaDestinatario);
    liga(btnImportar, &TfrmCadPApoio::ImportaDestinatario);
    liga(btnSairDest, &TfrmCadPApoio::SaiDestinatario);
    liga(btnEscolheFoto, &TfrmCadPApoio::EscolheFoto);
    kdv::forms::connectGuarded(btnClientes, this, [this] {
        auto* w = kdv::forms::Forms::create<TfrmPApoioQualCli>(this);
        if (!w)
            return;
        // The code is set before Inicializa so that the window starts out on this point. A null
        // code becomes 0.
        w->CdApoio = QueryPri->fieldByName(QStringLiteral("CDAPOIO")).value().toInt();
        w->Inicializa();
        w->show();
    });
    kdv::forms::connectGuarded(btnExpAutotrac, this, [this] {
        // The code is read at the moment of the click, so the export follows the record then
        // shown; a point not yet saved has no code and is skipped.
        const QVariant cod = QueryPri->fieldByName(QStringLiteral("CDAPOIO")).value();
        if (!cod.isNull())
            kdv::maps::exportaPontoAutotrac(cod.toInt());
    });
    const auto acrescenta = [this](DataSet* ds) {
        // A row is refused just when both conditions fail, that is, the point is neither in edit
        // or insert nor open to change.
        if (!editando() && !PermiteAlterar)
            return;
        ds->append();
    };
    const auto remove = [](DataSet* ds) {
        // Deleting from an empty or closed query is skipped. The removal stays in the cache, and
        // afterDelete then marks the form as modified.
        if (ds->isActive() && ds->rowCount() > 0)
            ds->deleteRecord();
    };
    kdv::forms::connectGuarded(btnAddContato, this, [=, this] { acrescenta(qryContatos); });
    kdv::forms::connectGuarded(btnDelContato, this, [=, this] { remove(qryContatos); });
    kdv::forms::connectGuarded(btnAddServico, this, [=, this] { acrescenta(qryServicos); });
    kdv::forms::connectGuarded(btnDelServico, this, [=, this] { remove(qryServicos); });
    kdv::forms::connectGuarded(btnAddFoto, this, [=, this] { acrescenta(qryFotos); });
    kdv::forms::connectGuarded(btnDelFoto, this, [=, this] { remove(qryFotos); });
    connect(cbProporcional, &QCheckBox::toggled, this, [this] { mostraFoto(); });
    connect(cbClienteDest, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { clienteEscolhido(); });

    for (DataSet* filho : {qryContatos, qryServicos, qryFotos}) {
        // A change in a child row does not touch QueryPri, so the form has to be told about it.
        // These three signals lead to filhoAlterado, which turns the save button on.
        connect(filho, &DataSet::dataChanged, this, [this] { filhoAlterado(); });
        connect(filho, &DataSet::afterDelete, this, [this] { filhoAlterado(); });
        connect(filho, &DataSet::afterInsert, this, [this] { filhoAlterado(); });
        // Errors while a child's cached rows are applied get the same treatment as errors of the
        // point itself.
        filho->onUpdateError = [this](DataSet&, kdv::data::UpdateKind kind,
                                      const std::exception& error) {
            return QueryPriUpdateError(kind, error);
        };
    }
    // A new contact or photo draws its key; every post stamps its times.
    const auto carimbaFilho = [](DataSet* ds, const char* chave) {
        const QDateTime agora = QDateTime::currentDateTime();
        // The state is read first, because it decides whether the creation time is written.
        // Correcting an old contact changes DTALTER and leaves DTINCL alone.
        const bool inserindo = ds->state() == DataSetState::Insert;
        // A negative result means that no key was obtained; Abort then stops the post, so no row
        // without a key reaches the cache. Services have no such handler, as their key is the
        // point plus the service type and their statements carry no time columns.
        if (kdv::maps::GeraChave(*ds, chave, chave) < 0)
            throw kdv::data::Abort();
        if (inserindo)
            ds->fieldByName(QStringLiteral("DTINCL")).setValue(agora);
        ds->fieldByName(QStringLiteral("DTALTER")).setValue(agora);
    };
    connect(qryContatos, &DataSet::beforePost, this, [this, carimbaFilho] {
        auto& nome = qryContatos->fieldByName(QStringLiteral("DSCONTATOAPOIO"));
        nome.setValue(nome.asString().toUpper());
        // The periods are check boxes: one never ticked is stored as unticked.
        for (const char* periodo : {"FLMANHA", "FLTARDE", "FLNOITE", "FLMADRUGADA"}) {
            auto& f = qryContatos->fieldByName(QLatin1String(periodo));
            if (f.isNull())
                f.setValue(0);
        }
        carimbaFilho(qryContatos, "CDCONTATOAPOIO");
    });
    connect(qryFotos, &DataSet::beforePost, this, [this, carimbaFilho] {
        // Stamps the operator who last posted the photo row, on edits as well as on inserts.
        qryFotos->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
        carimbaFilho(qryFotos, "CDFOTOAPOIO");
    });
    // The picture belongs to the current grid row, so it has to be redrawn when the row changes
    // and also when a new, still empty row appears.
    connect(qryFotos, &DataSet::afterScroll, this, [this] { mostraFoto(); });
    connect(qryFotos, &DataSet::afterInsert, this, [this] { mostraFoto(); });
    connect(QueryPri, &DataSet::afterOpen, this, [this] { mudouRegistro(); });
    connect(QueryPri, &DataSet::afterScroll, this, [this] { mudouRegistro(); });
    // A new city chosen during an edit must renew the area code label. Changes of other fields are
    // ignored, which spares a city query for each of them; the signal may also come with no field,
    // hence the test of the pointer.
    connect(QueryPri, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        if (f && f->fieldName().compare(QLatin1String("CDCID"), Qt::CaseInsensitive) == 0)
            mudouRegistro();
    });
}

// Creation can yield null, which is passed on, so the caller has to test the result. Externo is
// set after the constructor has run and takes effect in FormActivate, where it skips the base's
// activation.
TfrmCadPApoio* TfrmCadPApoio::CreateExterno(QWidget* owner, bool Externo) {
    auto* w = kdv::forms::Forms::create<TfrmCadPApoio>(owner);
    if (w)
        w->Externo = Externo;
    return w;
}

int TfrmCadPApoio::IdAberturaMapa() const {
    return logMapa_->IdAberturaMapa();
}

// The SQL and the update statements are assigned before the base's FormCreate, which then finds
// them in place.
void TfrmCadPApoio::FormCreate() {
    SQLSelect = kSqlSelect;
    // Codes drawn in PostRegistro are at least 1, so this condition opens the form with the
    // columns of the table but no point.
    SQLWhere = QStringLiteral(" WHERE CDAPOIO < 0 ");
    auto& updates = QueryPri->updateStatements();
    // Columns written on insert and on update alike. One added here enters both statements, and
    // the name must match the field in QueryPri since it is also used as the parameter name.
    static const QStringList kColunas{
        "DSRAZAOSOC",   "DSFANTASIA",  "NRCGC",        "FLSITUACAO", "CDTIPOAPOIO",  "CDBANDPOSTO",
        "VLNOTA",       "DSOBS",       "CDOP",         "CDOPINCL",   "DTALTER",      "CDOPLEVANT",
        "DTLEVANT",     "FLEXISTEPC",  "FLINTERNET",   "DSRUA",      "NRNUM",        "DSCOMPL",
        "DSBAIRRO",     "NRCEP",       "CDCID",        "VLLAT",      "VLLONG",       "CDROD",
        "VLKM",         "FLCONDPISTA", "CDCIDSENTIDO", "NRFONE1",    "DSSETORFONE1", "NRFONE2",
        "DSSETORFONE2", "NRFAX",       "DSEMAIL",      "DSHOMEPAGE", "NRRADIO"};
    QStringList sets;
    // Builds one assignment per column, such as "DSRUA = :DSRUA".
    for (const QString& c : kColunas)
        sets << c + QStringLiteral(" = :") + c;
    // The code, the creation time and the active flag are written on insert and left out of the
    // update, so saving an existing point cannot alter them.
    const QStringList inseridas = QStringList{"CDAPOIO", "DTINCL", "FLATIVO"} + kColunas;
    // The template supplies the colon of the first parameter and the separator ", :" supplies the
    // others, giving "(CDAPOIO, DTINCL, ...) VALUES (:CDAPOIO, :DTINCL, ...)".
    updates.setInsertSql(
        QStringLiteral("INSERT INTO PONTOAPOIO (%1) VALUES (:%2)")
            .arg(inseridas.join(QStringLiteral(", ")), inseridas.join(QStringLiteral(", :"))));
    updates.setModifySql(QStringLiteral("UPDATE PONTOAPOIO SET %1 WHERE CDAPOIO = :OLD_CDAPOIO")
                             .arg(sets.join(QStringLiteral(", "))));
    // Deleting through the query keeps the row and clears its active flag, after which kSqlSelect
    // no longer reads it. The delete button takes another way, the stored procedure in
    // pbExcluiClick.
    updates.setDeleteSql(
        QStringLiteral("UPDATE PONTOAPOIO SET FLATIVO = 0 WHERE CDAPOIO = :OLD_CDAPOIO"));

    auto& contatos = qryContatos->updateStatements();
    contatos.setInsertSql(QStringLiteral(
        "INSERT INTO CONTATOAPOIO (CDCONTATOAPOIO, CDAPOIO, DSCONTATOAPOIO, FLMANHA, FLTARDE, "
        "FLNOITE, FLMADRUGADA, DTINCL, DTALTER) VALUES (:CDCONTATOAPOIO, :CDAPOIO, "
        ":DSCONTATOAPOIO, :FLMANHA, :FLTARDE, :FLNOITE, :FLMADRUGADA, :DTINCL, :DTALTER)"));
    contatos.setModifySql(QStringLiteral(
        "UPDATE CONTATOAPOIO SET CDAPOIO = :CDAPOIO, DSCONTATOAPOIO = :DSCONTATOAPOIO, FLMANHA = "
        ":FLMANHA, FLTARDE = :FLTARDE, FLNOITE = :FLNOITE, FLMADRUGADA = :FLMADRUGADA, DTALTER = "
        ":DTALTER WHERE CDCONTATOAPOIO = :OLD_CDCONTATOAPOIO"));
    contatos.setDeleteSql(
        QStringLiteral("DELETE FROM CONTATOAPOIO WHERE CDCONTATOAPOIO = :OLD_CDCONTATOAPOIO"));
    auto& servicos = qryServicos->updateStatements();
    servicos.setInsertSql(QStringLiteral(
        "INSERT INTO SERVICOSAPOIO (CDAPOIO, CDTIPOSERV, VLNOTA, VLHORAININORMAL, "
        "VLHORAFIMNORMAL, VLHORAINIESPECIAL, VLHORAFIMESPECIAL) VALUES (:CDAPOIO, :CDTIPOSERV, "
        ":VLNOTA, :VLHORAININORMAL, :VLHORAFIMNORMAL, :VLHORAINIESPECIAL, :VLHORAFIMESPECIAL)"));
    // The table has no key of its own, so the row is found by the point and the service type it
    // had before the edit. That is what allows the type of an existing row to be changed.
    servicos.setModifySql(QStringLiteral(
        "UPDATE SERVICOSAPOIO SET CDAPOIO = :CDAPOIO, CDTIPOSERV = :CDTIPOSERV, VLNOTA = :VLNOTA, "
        "VLHORAININORMAL = :VLHORAININORMAL, VLHORAFIMNORMAL = :VLHORAFIMNORMAL, "
        "VLHORAINIESPECIAL = :VLHORAINIESPECIAL, VLHORAFIMESPECIAL = :VLHORAFIMESPECIAL WHERE "
        "CDAPOIO = :OLD_CDAPOIO AND CDTIPOSERV = :OLD_CDTIPOSERV"));
    servicos.setDeleteSql(QStringLiteral(
        "DELETE FROM SERVICOSAPOIO WHERE CDAPOIO = :OLD_CDAPOIO AND CDTIPOSERV = :OLD_CDTIPOSERV"));
    auto& fotos = qryFotos->updateStatements();
    fotos.setInsertSql(QStringLiteral(
        "INSERT INTO FOTOAPOIO (CDFOTOAPOIO, CDAPOIO, DSFOTOAPOIO, BLFOTOAPOIO, CDOP, DTINCL, "
        "DTALTER) VALUES (:CDFOTOAPOIO, :CDAPOIO, :DSFOTOAPOIO, :BLFOTOAPOIO, :CDOP, :DTINCL, "
        ":DTALTER)"));
    fotos.setModifySql(QStringLiteral(
        "UPDATE FOTOAPOIO SET CDAPOIO = :CDAPOIO, DSFOTOAPOIO = :DSFOTOAPOIO, BLFOTOAPOIO = "
        ":BLFOTOAPOIO, CDOP = :CDOP, DTALTER = :DTALTER WHERE CDFOTOAPOIO = :OLD_CDFOTOAPOIO"));
    fotos.setDeleteSql(
        QStringLiteral("DELETE FROM FOTOAPOIO WHERE CDFOTOAPOIO = :OLD_CDFOTOAPOIO"));

    TfrmCadLugar::FormCreate();
    InclusaoContinua = false;
    // The base may have closed the form by now, in which case there is nothing to read. Otherwise
    // this opens the child queries even without a point, so that their grids have columns.
    if (!isClosed())
        leFilhos();
}

// Runs the base first and then undoes or completes what concerns this form: the frame's fields are
// released and emptied, the child buttons and grids follow PermiteAlterar, and the timer for the
// first display is started.
void TfrmCadPApoio::Inicializa() {
    TfrmCadLugar::Inicializa();
    // The frame's own fields are no part of the point: its search stays available.
    for (auto* edit : frameGoogleMap1->findChildren<QLineEdit*>())
        edit->setReadOnly(false);
    for (QLineEdit* edit :
         {frameGoogleMap1->edLat, frameGoogleMap1->edLong, frameGoogleMap1->edcidade,
          frameGoogleMap1->edRua, frameGoogleMap1->edNr})
        edit->clear();
    frameGoogleMap1->cbExibirInfo->setChecked(false);
    frameGoogleMap1->cbNavegarMapa->setChecked(false);
    // This is the look of a coordinate with nothing filled in, the same pattern that
    // MostraPontoNoMapa recognises as blank.
    for (QLabel* t : {static_cast<QLabel*>(frameGoogleMap1->lbLat),
                      static_cast<QLabel*>(frameGoogleMap1->lbLong)})
        t->setText(QStringLiteral("  :  :  ( )"));
    frameGoogleMap1->lbLatFloat->clear();
    frameGoogleMap1->lbLongFloat->clear();
    // The base does not know the children of this form, so their buttons and grids are set here
    // from the same permission.
    for (QPushButton* b : {btnAddContato, btnDelContato, btnAddServico, btnDelServico, btnAddFoto,
                           btnDelFoto, btnEscolheFoto})
        b->setEnabled(PermiteAlterar);
    for (auto* grade : {grdContatos, grdServicos, grdFotos})
        grade->setEditable(PermiteAlterar);
    tmMapaInicial_->start();
}

// The condition goes straight after the derived table: "SELECT * FROM (...) PONTOAPOIO WHERE
// CDAPOIO = :CDAPOIO". A code whose point is inactive therefore brings back no row.
void TfrmCadPApoio::leConsulta(int codigo) {
    kdv::SelectSQL(*QueryPri, SQLSelect + QStringLiteral(" WHERE CDAPOIO = :CDAPOIO"),
                   {{QStringLiteral("CDAPOIO"), codigo}});
}

// The base's activation is skipped for a window opened through CreateExterno and for one already
// maximized. The customers are read again on each activation, so one registered meanwhile appears
// in the recipient panel.
void TfrmCadPApoio::FormActivate() {
    if (!Externo && !isMaximized())
        TfrmCadBaseM1::FormActivate();
    kdv::SelectSQL(*qryClientes, kSqlClientes);
}

// A support point is a single coordinate, so the frame's polygon tools are switched off. This
// comes after the base's handling and is repeated at each show.
void TfrmCadPApoio::showEvent(QShowEvent* event) {
    TfrmCadLugar::showEvent(event);
    frameGoogleMap1->rbPoligono->setEnabled(false);
    frameGoogleMap1->rbPoligono->setToolTip(
        QStringLiteral("Não é possível desenhar poligono nesta rotina"));
    frameGoogleMap1->btnHabilitarPoligono->setEnabled(false);
    frameGoogleMap1->btnRemoverPoligono->setEnabled(false);
    frameGoogleMap1->Edit1->setVisible(false);
    frameGoogleMap1->BitBtn1->setVisible(false);
}

TfrmPesqM2* TfrmCadPApoio::criaPesquisa() {
    return kdv::forms::Forms::create<TfrmConPApoio>(this);
}

// True while the point is being changed or created. Map clicks, dropped coordinates and the double
// click that clears a coordinate all depend on it.
bool TfrmCadPApoio::editando() const {
    return QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert;
}

// --- moving to a point

void TfrmCadPApoio::mudouRegistro() {
    // Called after opening, after scrolling and when the city changes, so it can run both while
    // browsing and in the middle of an edit, and an empty query is a normal case. The labels are
    // renewed in both situations; the steps that would disturb an edit are kept for browsing.
    const bool temRegistro = QueryPri->isActive() && QueryPri->rowCount() > 0;
    // In edit or insert the children must not be read again: leFilhos cancels their cached
    // updates, so choosing another city would throw away contacts just typed.
    if (QueryPri->state() == DataSetState::Browse) {
        leFilhos();
        // Kept for VerificaDireitoTipo, which compares the record being saved with what it was
        // when read.
        TipoApoioInicial =
            temRegistro ? QueryPri->fieldByName(QStringLiteral("CDTIPOAPOIO")).value().toInt() : 0;
        const QVariant situacao =
            temRegistro ? QueryPri->fieldByName(QStringLiteral("FLSITUACAO")).value() : QVariant();
        // A point without situation counts as 1, "Averiguar". VerificaDireitoTipo makes the same
        // substitution, so the two values can be compared.
        SituacaoInicial = situacao.isNull() ? 1 : situacao.toInt();
        if (temRegistro && rgSituacao->itemIndex() < 0) {
            // A point without situation shows "Averiguar", which is no change of the record.
            const QSignalBlocker bloqueio(rgSituacao);
            // The first button found is the first item of the group. When no button is found,
            // value(0) gives a null pointer and nothing is marked.
            if (auto* b = rgSituacao->findChildren<QAbstractButton*>().value(0))
                b->setChecked(true);
        }
    }
    lbCodigo->setText(temRegistro ? texto(*QueryPri, "CDAPOIO") : QString());
    lbDtIncl->setText(temRegistro ? texto(*QueryPri, "DTINCL") : QString());
    lbDtAlter->setText(temRegistro ? texto(*QueryPri, "DTALTER") : QString());
    QString ddd;
    const QVariant cid =
        temRegistro ? QueryPri->fieldByName(QStringLiteral("CDCID")).value() : QVariant();
    if (!cid.isNull()) {
        // A city with area code 11 gives "(0xx11)". With no city, a failed query or an unknown
        // code, ddd stays empty and the label is cleared.
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        if (kdv::SelectSQL(q, QStringLiteral("SELECT NRDDD FROM CIDADE (NOLOCK) WHERE CDCID = :C"),
                           {{QStringLiteral("C"), cid}}) &&
            !q.isEmpty())
            ddd = QStringLiteral("(0xx") + texto(q, "NRDDD") + u')';
    }
    lbDDD->setText(ddd);
    // During an edit the map stays where the operator has it; it moves when another record is
    // shown.
    if (QueryPri->state() == DataSetState::Browse)
        MostraPontoNoMapa();
}

void TfrmCadPApoio::leFilhos() {
    // Opening the queries can raise the same signals as an operator's change. While this flag is
    // up filhoAlterado ignores them; without it, merely moving to a point could mark it as
    // modified.
    lendoFilhos_ = true;
    const QVariant cod = QueryPri->isActive() && QueryPri->rowCount() > 0
                             ? QueryPri->fieldByName(QStringLiteral("CDAPOIO")).value()
                             : QVariant();
    // A point without code has no children yet: the condition then reads none.
    const kdv::db::Params chave{{QStringLiteral("CDAPOIO"), cod.isNull() ? -1 : cod.toInt()}};
    // Updates still cached belong to the point being left, so they are dropped before the queries
    // are opened for another one. A query that is not open yet has nothing to cancel.
    for (DataSet* ds : {qryContatos, qryServicos, qryFotos})
        if (ds->isActive())
            ds->cancelUpdates();
    kdv::SelectSQL(*qryContatos,
                   QStringLiteral("SELECT * FROM CONTATOAPOIO WHERE CDAPOIO = :CDAPOIO "
                                  "ORDER BY DSCONTATOAPOIO"),
                   chave);
    kdv::SelectSQL(*qryServicos,
                   QStringLiteral("SELECT * FROM SERVICOSAPOIO WHERE CDAPOIO = :CDAPOIO"), chave);
    kdv::SelectSQL(*qryFotos,
                   QStringLiteral("SELECT * FROM FOTOAPOIO WHERE CDAPOIO = :CDAPOIO ORDER BY "
                                  "CDFOTOAPOIO"),
                   chave);
    // Lowered once the three queries are read, so the changes that follow count as the operator's.
    lendoFilhos_ = false;
    mostraFoto();
}

// A change in a child makes the whole form modified. The save button follows PermiteAlterar, so it
// is not offered to someone who may not change the point.
void TfrmCadPApoio::filhoAlterado() {
    if (lendoFilhos_)
        return;
    Modificado = true;
    pbSalva->setEnabled(PermiteAlterar);
}

// Shows the photo of the current row and clears the picture when there is no row, no image or an
// image that cannot be decoded. A bad photo therefore does not keep the operator from reaching the
// rest of the point.
void TfrmCadPApoio::mostraFoto() {
    QImage foto;
    try {
        if (qryFotos->isActive() && qryFotos->rowCount() > 0)
            kdv::controls::CarregaFotoCampo(qryFotos->fieldByName(QStringLiteral("BLFOTOAPOIO")),
                                            foto);
    } catch (const std::exception&) {
        foto = QImage();
    }
    if (foto.isNull()) {
        imgFoto->clear();
        return;
    }
    // The label can still be tiny before it is laid out, so the box is at least 64 by 64. With the
    // check box ticked, an 800 by 600 photo in a 400 by 160 label becomes 213 by 160; unticked, it
    // is shown at its own size.
    const QSize caixa = imgFoto->size().expandedTo(QSize(64, 64));
    imgFoto->setPixmap(QPixmap::fromImage(
        cbProporcional->isChecked() ? foto.scaled(caixa, Qt::KeepAspectRatio) : foto));
}

// --- the buttons of the base

bool TfrmCadPApoio::pbPesquisaClick() {
    // When the search ends without a result the map is left as it is.
    if (!TfrmCadLugar::pbPesquisaClick())
        return false;
    MostraPontoNoMapa();
    return true;
}

void TfrmCadPApoio::pbNovoClick() {
    TfrmCadLugar::pbNovoClick();
    // The base can decline to start a new record; the defaults below would then land on the wrong
    // one, so nothing more is done.
    if (QueryPri->state() != DataSetState::Insert)
        return;
    QueryPri->fieldByName(QStringLiteral("CDOPINCL")).setValue(CodOperador);
    QueryPri->fieldByName(QStringLiteral("FLEXISTEPC")).setValue(0);
    QueryPri->fieldByName(QStringLiteral("FLINTERNET")).setValue(0);
    // mudouRegistro sets these two just while browsing, so a new record needs them here. Otherwise
    // it would be judged by the type and situation of the point shown before it.
    SituacaoInicial = 1;
    TipoApoioInicial = 0;
    // The new record has no code, so this empties the three grids of the former point's rows; the
    // map is cleared for the same reason.
    leFilhos();
    ReiniciaMapa();
}

void TfrmCadPApoio::pbSalvaClick() {
    // A coordinate still being typed has to be confirmed before the record is checked and written.
    // If either editor refuses, saving stops here, with nothing written.
    if (!strCalcLat->confirma() || !strCalcLong->confirma())
        return;
    // The date on screen is set from today's date, without reading the record again, and just when
    // the base reports that it wrote.
    if (salvaBase() == ResultadoSalva::Gravou)
        lbDtAlter->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

bool TfrmCadPApoio::ValidaCampos() {
    // One required field: whether it is empty, the name to show, the control to send the operator
    // to and the page that holds it.
    struct Campo {
        bool vazio;
        const char* nome;
        QWidget* controle;
        QWidget* pagina;
    };
    // The name is tested after trimming, so blanks do not pass. A coordinate is treated as
    // unfilled when it is empty and also when it stands at the zero text, such as "00:00:00(N)".
    const Campo campos[] = {
        {texto(*QueryPri, "DSFANTASIA").isEmpty(), "Nome Fantasia", dfFantasia, tsDadosGerais},
        {QueryPri->fieldByName(QStringLiteral("CDCID")).isNull(), "Cidade ", cbCidade, tsEndereco},
        {QueryPri->fieldByName(QStringLiteral("CDTIPOAPOIO")).isNull(), "Tipo de Ponto de Apoio",
         cbTipo, tsDadosGerais},
        {strCalcLat->text() == QLatin1String("00:00:00(N)") || strCalcLat->vazio(),
         "Coordenada do Ponto (Latitude)", strCalcLat, tsEndereco},
        {strCalcLong->text() == QLatin1String("000:00:00(L)") || strCalcLong->vazio(),
         "Coordenada do Ponto (Longitude)", strCalcLong, tsEndereco},
    };
    // Reports the first empty field in the order of the table and stops there. The page is brought
    // forward before the message, because a control on a hidden page could not take the focus.
    for (const Campo& c : campos)
        if (c.vazio) {
            pgDados->setCurrentWidget(c.pagina);
            MsgPreenchimentoObrigatorio(QLatin1String(c.nome), c.controle);
            return false;
        }
    return true;
}

// Judges the record about to be saved together with the one that was read, and returns false after
// telling the operator why. There are two rules, each lifted by its own right: restricted types,
// and fuel stations whose situation goes beyond the first.
bool TfrmCadPApoio::VerificaDireitoTipo() {
    const int tipo = QueryPri->fieldByName(QStringLiteral("CDTIPOAPOIO")).value().toInt();
    const QVariant sit = QueryPri->fieldByName(QStringLiteral("FLSITUACAO")).value();
    const int situacao = sit.isNull() ? 1 : sit.toInt();
    // Without the right, neither the new type nor the original one may be restricted. Changing a
    // point from type 4 to type 1 is refused because of the original, and from 1 to 4 because of
    // the new one; the message differs between the two cases.
    if (!temDireito("200116006", "300088006") && (restrito(tipo) || restrito(TipoApoioInicial))) {
        Mensagem(restrito(tipo) ? QStringLiteral("Você não tem direitos para criar/alterar o ponto "
                                                 "de apoio do tipo: \n") +
                                      cbTipo->currentText() +
                                      QStringLiteral("\nFavor conversar com o departamento de "
                                                     "inteligência.")
                                : QStringLiteral("Você não tem direitos para alterar o ponto de "
                                                 "apoio do tipo: \nPOLÍCIA\nFavor conversar com o "
                                                 "departamento de inteligência."),
                 0);
        return false;
    }
    // Without its right, a fuel station may be saved while its situation stays at 1. Going from 1
    // to 3 is refused, and so is going back from 3 to 1, since either end counts. Turning such a
    // point into another type is also caught, through TipoApoioInicial.
    const auto liberando = [](int s) { return s == 2 || s == 3 || s == 4; };
    if (!temDireito("200116007", "300088007") &&
        (liberando(SituacaoInicial) || liberando(situacao)) &&
        (tipo == kPostoCombustivel || TipoApoioInicial == kPostoCombustivel)) {
        Mensagem(QStringLiteral("Você não tem direitos para criar/alterar o ponto de apoio do "
                                "tipo: \nPOSTO DE COMBUSTIVEL"),
                 0);
        return false;
    }
    return true;
}

bool TfrmCadPApoio::PostRegistro() {
    // Checked first, so a record that is refused does not use up a code from the counter.
    if (!ValidaCampos() || !VerificaDireitoTipo())
        return false;
    // Closes a child row still being edited, which posts it. Its beforePost handler then runs and
    // the row joins the cached updates instead of being left out of this save.
    for (DataSet* filho : {qryContatos, qryServicos, qryFotos})
        if (filho->isActive())
            filho->checkBrowseMode();
    // Remembered now, because the state changes once the base has posted the record.
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    if (inserindo) {
        const int codigo = kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDAPOIO"));
        // A code below 1 means the counter gave none. The save ends before the point or its
        // children are written.
        if (codigo < 1) {
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso"),
                                 QStringLiteral("O código gerado não é válido. Por favor, tente "
                                                "novamente."));
            return false;
        }
        QueryPri->fieldByName(QStringLiteral("CDAPOIO")).setValue(codigo);
        // Fills what the operator left open: the situation becomes 1 and the two flags become 0.
        for (const char* campo : {"FLSITUACAO", "FLEXISTEPC", "FLINTERNET"}) {
            auto& f = QueryPri->fieldByName(QLatin1String(campo));
            if (f.isNull())
                f.setValue(QLatin1String(campo) == QLatin1String("FLSITUACAO") ? 1 : 0);
        }
        // A new point is an active one: the register reads only those.
        QueryPri->fieldByName(QStringLiteral("FLATIVO")).setValue(1);
    }
    const QVariant codigo = QueryPri->fieldByName(QStringLiteral("CDAPOIO")).value();
    for (DataSet* filho : {qryContatos, qryServicos, qryFotos}) {
        // Rows added in a grid carry no point, since a new point had no code when they were typed.
        // Record numbers run from 1 to rowCount. Rows that already have a code are passed over,
        // which avoids a needless update of each of them.
        for (int r = 1; r <= filho->rowCount(); ++r) {
            filho->setRecNo(r);
            if (filho->fieldByName(QStringLiteral("CDAPOIO")).isNull()) {
                filho->edit();
                filho->fieldByName(QStringLiteral("CDAPOIO")).setValue(codigo);
                filho->post();
            }
        }
    }
    if (inserindo)
        pgDados->setCurrentIndex(0);
    // The point goes first, so that child rows are not sent for a point that was not written. When
    // it fails, the children stay in the cache for another attempt.
    if (!TfrmCadBaseM1::PostRegistro())
        return false;
    // A result of 0 from applyUpdates means no row failed, and just then is the cache committed.
    // Children without pending changes are not touched.
    for (DataSet* filho : {qryContatos, qryServicos, qryFotos})
        if (filho->updatesPending() && filho->applyUpdates() == 0)
            filho->commitUpdates();
    leFilhos();
    // Has to come after the loops above: posting a child row there raises the signals that lead to
    // filhoAlterado, which sets this flag again.
    Modificado = false;
    // The saved coordinates are used to place the point in the route stretches. The result is not
    // looked at, so the save counts as done either way.
    InsereEmTrechos(codigo.toInt(), QueryPri->fieldByName(QStringLiteral("VLLAT")).asFloat(),
                    QueryPri->fieldByName(QStringLiteral("VLLONG")).asFloat());
    return true;
}

// Deletion asks for more than the usual right: the operator must have a row in
// PERMISSAOEXCLUIRPONTOAPOIO. The work is left to a stored procedure, and the form is then
// reopened without the point.
void TfrmCadPApoio::pbExcluiClick() {
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            q,
            QStringLiteral(
                "SELECT CDOP FROM PERMISSAOEXCLUIRPONTOAPOIO (NOLOCK) WHERE CDOP = :CDOP"),
            {{QStringLiteral("CDOP"), CodOperador}}))
        return;
    if (q.isEmpty()) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção!"),
                             QStringLiteral("Você não tem permissão para executar esta operação. "
                                            "Por favor, contate seu supervisor."));
        return;
    }
    // "No" is the default answer, so pressing Enter by habit does not delete.
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"), kTextoExclusao,
                             MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
        return;
    // Read before the query is closed further down, when the current record is gone.
    const QVariant codigo = QueryPri->fieldByName(QStringLiteral("CDAPOIO")).value();
    // The wait cursor is pushed on a stack, so it has to be taken off on both ways out: in the
    // catch block and after success.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        kdv::data::StoredProcedure sp(kdv::data::ConnectionFamily::Ado,
                                      QStringLiteral("AdoDbGeral"));
        sp.setProcedureName(QStringLiteral("SPDELETAPONTOAPOIO"));
        sp.setParam(QStringLiteral("CDAPOIO"), codigo);
        sp.execProc();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Falha durante a tentativa de exclusão do ponto de "
                                            "apoio!\n") +
                                 QString::fromUtf8(e.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // Whatever was being edited belongs to a point that no longer exists. The flag is lowered and
    // the cached changes dropped before the query is closed and opened again, which then runs
    // mudouRegistro through afterOpen.
    Modificado = false;
    QueryPri->cancelUpdates();
    QueryPri->close();
    QueryPri->open();
    // If no record is left, nothing else moves the map, and the marker of the deleted point would
    // stay on it.
    ReiniciaMapa();
    Mensagem(QStringLiteral("Ponto de apoio excluído com sucesso!"), 0);
}

// --- the map

void TfrmCadPApoio::MostraPontoNoMapa() {
    // A call made before the map has loaded is simply lost; the timer started in Inicializa makes
    // up for it.
    if (!frameGoogleMap1->MapaCarregado)
        return;
    try {
        // An unfilled editor reads "  :  :  ( )", and trimming takes off the leading blanks, which
        // leaves this text. A longitude has one more leading blank but trims to the same.
        const QString vazio = QStringLiteral(":  :  ( )");
        const QString lat = strCalcLat->text();
        const QString lon = strCalcLong->text();
        if (lat.trimmed() == vazio || lon.trimmed() == vazio || lat.trimmed().isEmpty() ||
            lon.trimmed().isEmpty())
            return;
        // The frame's search is reused: it is told that coordinates were given, receives them as
        // decimal text and is then run as if its button had been pressed.
        frameGoogleMap1->CoordenadasInformadas = true;
        // QString::number writes a decimal point whatever the system's language, with ten places
        // here: "15:30:00(S)" is -15.5 degrees and goes out as "-15.5000000000".
        frameGoogleMap1->LatitudeDecimal = QString::number(kdv::LatitudeParaGraus(lat), 'f', 10);
        frameGoogleMap1->LongitudeDecimal = QString::number(kdv::LongitudeParaGraus(lon), 'f', 10);
        frameGoogleMap1->btnBuscaLocalClick();
    } catch (const std::exception&) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso!"),
                             QStringLiteral("Não foi possível localizar o ponto no mapa, através "
                                            "das coordenadas acima."));
    }
}

// Removes what the former point left drawn and zooms far out. Used when there is no point to show,
// after starting a new record and after a deletion.
void TfrmCadPApoio::ReiniciaMapa() {
    if (!frameGoogleMap1->MapaCarregado)
        return;
    TGoogleMap* mapa = frameGoogleMap1->GoogleMap1;
    mapa->RemovePoligono();
    mapa->RemoveCirculo();
    mapa->RemoveMarcador();
    mapa->CentralizaPonto(QStringLiteral("-15,7699298"), QStringLiteral("-40.4469157"));
    mapa->ExecutaScript(QStringLiteral("map.setZoom(3);"));
}

void TfrmCadPApoio::OnMapaClick(double Latitude, double Longitude) {
    // While browsing, a click has no effect on the record, so looking around the map cannot alter
    // a point.
    if (!editando())
        return;
    frameGoogleMap1->GoogleMap1MapaClick(frameGoogleMap1->GoogleMap1, Latitude, Longitude, {});
    frameGoogleMap1->RaioCirculo = 30;
    const QString resposta =
        frameGoogleMap1->GoogleMap1->PesquisaEnderecoLatLong(Latitude, Longitude);
    // The answer is expected as the street, a bar and the postal code. Without a bar the split
    // gives a single part, and both texts stay empty instead of taking an error text for a street.
    const QStringList partes = resposta.split(u'|');
    const QString rua = partes.size() > 1 ? partes[0].trimmed() : QString();
    const QString cep = partes.size() > 1 ? partes[1].trimmed() : QString();
    // The value goes to degrees, minutes and seconds and back before it is stored, so the column
    // holds what the editor can display. One second is about 0.00028 degree; a finer fraction from
    // the click would otherwise differ from the value read back from the text.
    QueryPri->fieldByName(QStringLiteral("VLLAT"))
        .setValue(kdv::LatitudeParaGraus(kdv::GrausParaLatitude(Latitude)));
    QueryPri->fieldByName(QStringLiteral("VLLONG"))
        .setValue(kdv::LongitudeParaGraus(kdv::GrausParaLongitude(Longitude)));
    // An empty answer keeps what the operator typed.
    if (!rua.isEmpty())
        QueryPri->fieldByName(QStringLiteral("DSRUA")).setValue(rua);
    if (!cep.isEmpty())
        QueryPri->fieldByName(QStringLiteral("NRCEP")).setValue(cep);
}

bool TfrmCadPApoio::SoltaCoordenada(kdv::maps::CoordenadaEdit* destino, const QString& origem,
                                    const QString& texto) {
    static const QStringList kOrigens{QStringLiteral("lbLat"), QStringLiteral("lbLong"),
                                      QStringLiteral("lbLatFloat"), QStringLiteral("lbLongFloat")};
    // Just the four coordinate labels of the map frame are accepted as origins. Text dragged from
    // elsewhere is turned away without a message.
    if (!kOrigens.contains(origem))
        return false;
    if (!editando()) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Aviso!"),
                             QStringLiteral("É necessário que o registro atual esteja em modo de "
                                            "Inclusão ou Edição."));
        return false;
    }
    double graus = 0;
    bool ok = true;
    // The origin tells the format: the first two labels carry degrees, minutes and seconds, the
    // other two a decimal number in the operator's locale, for instance with a comma. The comma
    // operator runs the validation and then the conversion; the converted value is used just when
    // ok is true.
    if (origem == QLatin1String("lbLat"))
        ok = kdv::ValidaLatitude(texto, true), graus = kdv::LatitudeParaGraus(texto);
    else if (origem == QLatin1String("lbLong"))
        ok = kdv::ValidaLongitude(texto, true), graus = kdv::LongitudeParaGraus(texto);
    else
        graus = QLocale().toDouble(texto, &ok);
    if (!ok)
        return false;
    // The column is chosen by the editor that received the drop, and the value takes the same
    // round trip through the text form as a click on the map.
    const bool latitude = destino == strCalcLat;
    QueryPri->fieldByName(latitude ? QStringLiteral("VLLAT") : QStringLiteral("VLLONG"))
        .setValue(latitude ? kdv::LatitudeParaGraus(kdv::GrausParaLatitude(graus))
                           : kdv::LongitudeParaGraus(kdv::GrausParaLongitude(graus)));
    return true;
}

// Returning true ends the event here, so the editor's own handling does not insert the dropped
// text into the mask. Events of other objects, and types not treated here, go on to the base.
bool TfrmCadPApoio::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<kdv::maps::CoordenadaEdit*>(watched);
    if (edit && (edit == strCalcLat || edit == strCalcLong)) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. A
                // drag without a coordinate origin is ignored, which shows the operator that it
                // cannot be dropped here.
                auto* e = static_cast<QDragMoveEvent*>(event);
                if (!kdv::maps::OrigemCoordenada(e->mimeData()).isEmpty())
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(event);
                // Qt does not support exceptions leaving an event handler, and converting or
                // storing the value may throw, so the drop runs inside guarded.
                kdv::forms::guarded([&] {
                    if (SoltaCoordenada(edit, kdv::maps::OrigemCoordenada(e->mimeData()),
                                        e->mimeData()->text()))
                        e->acceptProposedAction();
                });
                return true;
            }
            // A double click during an edit empties the coordinate, both the field and the text on
            // screen. While browsing it falls through to the base and keeps its usual effect.
            case QEvent::MouseButtonDblClick:
                if (editando()) {
                    QueryPri
                        ->fieldByName(edit == strCalcLat ? QStringLiteral("VLLAT")
                                                         : QStringLiteral("VLLONG"))
                        .clear();
                    edit->limpa();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return TfrmCadLugar::eventFilter(watched, event);
}

// --- photos and the clipboard

void TfrmCadPApoio::EscolheFoto() {
    // The picture goes into the current row, so a photo row has to exist first; the "+" button
    // adds one.
    if (!qryFotos->isActive() || qryFotos->rowCount() == 0)
        return;
    const QString arquivo = kdv::ui::chooseFileToOpen(
        QStringLiteral("Selecione a imagem"), QStringLiteral("JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg"));
    if (arquivo.isEmpty())
        return;
    try {
        const QString lido = kdv::Parametros().value(QStringLiteral("BLOBSIZE")).trimmed();
        // The limit is in kilobytes and comes from the parameter BLOBSIZE, with 256 used when that
        // is empty.
        const qint64 limite = lido.isEmpty() ? 256 : lido.toLongLong();
        // The division drops the remainder. A file of 307200 bytes counts as 300 and is refused
        // under a limit of 256, while one of 262500 bytes counts as 256 and is accepted.
        const qint64 tamanho = QFileInfo(arquivo).size() / 1024;
        if (tamanho > limite) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Atenção!"),
                QStringLiteral("A foto não pode ter mais do que %1Kb de tamanho. Por favor, "
                               "edite-a e diminua seu tamanho. Tamanho atual: %2Kb.")
                    .arg(limite)
                    .arg(tamanho));
            return;
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return;
        // A row just added is already in insert, and calling edit is needed just when the row is
        // at rest.
        if (qryFotos->state() == DataSetState::Browse)
            qryFotos->edit();
        // The bytes of the file are stored as they are, without being decoded or scaled. They stay
        // in the cache until the point is saved.
        qryFotos->fieldByName(QStringLiteral("BLFOTOAPOIO")).setValue(f.readAll());
        // Storing the picture does not move to another row, so afterScroll does not fire and the
        // image has to be redrawn here.
        mostraFoto();
    } catch (const std::exception&) {
        // A picture that cannot be read is simply not taken.
    }
}

void TfrmCadPApoio::CopiaDados() {
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0)
        return;
    QString cidade;
    QString uf;
    // City and state come from a query of their own, as the point holds just the city's code. The
    // left join still returns a city whose state is not found, with the abbreviation empty.
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(
            q,
            QStringLiteral("SELECT CIDADE.DSNOMECID, ESTADO.DSSIGLAUF FROM CIDADE "
                           "(NOLOCK) LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = "
                           "CIDADE.CDUF WHERE CIDADE.CDCID = :CDCID"),
            {{QStringLiteral("CDCID"), QueryPri->fieldByName(QStringLiteral("CDCID")).value()}}) &&
        !q.isEmpty()) {
        cidade = texto(q, "DSNOMECID");
        uf = texto(q, "DSSIGLAUF");
    }
    // Some foreign states have a number for abbreviation: the city's name stands there.
    if (!uf.isEmpty() && uf.front().isDigit())
        uf = cidade;
    // Gives one line such as "POSTO A - CIDADE B/UF - LATITUDE: ... LONGITUDE: ...", with the
    // coordinates as the editors show them. When the city is not found, both names are empty and
    // the slash remains.
    QGuiApplication::clipboard()->setText(texto(*QueryPri, "DSFANTASIA") + QStringLiteral(" - ") +
                                          cidade + u'/' + uf + QStringLiteral(" - LATITUDE: ") +
                                          strCalcLat->text() + QStringLiteral(" LONGITUDE: ") +
                                          strCalcLong->text());
}

// --- making the point a customer's recipient

void TfrmCadPApoio::mostraDestinatario(bool mostrar) {
    // The pages and the recipient panel share the same column, so one is hidden exactly when the
    // other is shown. The two buttons hidden here act on the point's other relations and return
    // with the pages.
    pgDados->setVisible(!mostrar);
    btnClientes->setVisible(!mostrar);
    btnExpAutotrac->setVisible(!mostrar);
    pnDestinatario->setVisible(mostrar);
}

// Runs whenever the customer changes. An empty choice converts to 0, which is not the window
// customer, so clearing the list also hides the extra fields.
void TfrmCadPApoio::clienteEscolhido() {
    const bool janela = cbClienteDest->keyValue().toInt() == kClienteComJanela;
    gbJanelaEntrega->setVisible(janela);
    cbCentroDistribuicao->setVisible(janela);
}

// Opens the panel for a saved point that has both coordinates. The other required fields are
// checked later, in ImportaDestinatario, once a customer has been chosen.
void TfrmCadPApoio::TornaDestinatario() {
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0 ||
        QueryPri->fieldByName(QStringLiteral("CDAPOIO")).isNull())
        return;
    if (QueryPri->fieldByName(QStringLiteral("VLLAT")).isNull()) {
        Mensagem(QStringLiteral("Latitude está em branco, impossibilitando a importação"), 2);
        return;
    }
    if (QueryPri->fieldByName(QStringLiteral("VLLONG")).isNull()) {
        Mensagem(QStringLiteral("Longitude está em branco, impossibilitando a importação"), 2);
        return;
    }
    mostraDestinatario(true);
}

// Clears the choice before calling clienteEscolhido, so that the extra fields are hidden too and
// the panel opens empty the next time.
void TfrmCadPApoio::SaiDestinatario() {
    cbClienteDest->setKeyValue(QVariant());
    clienteEscolhido();
    mostraDestinatario(false);
}

// Works in two steps after the checks: finds or creates the person who has the point's CNPJ, then
// links that person to the chosen customer. Failed checks leave the panel open for correction;
// from the first database step on, the panel closes whatever the outcome.
void TfrmCadPApoio::ImportaDestinatario() {
    const QVariant cliente = cbClienteDest->keyValue();
    if (cliente.isNull() || cbClienteDest->currentIndex() < 0) {
        Mensagem(QStringLiteral("Informe o cliente"), 0);
        cbClienteDest->setFocus();
        return;
    }
    const bool comJanela = cliente.toInt() == kClienteComJanela;
    // Equal times pass, but an end before the start does not, so a window cannot run past
    // midnight: 08:00 to 18:00 is accepted and 22:00 to 06:00 is refused.
    if (comJanela && edHoraFim->time() < edHoraInicio->time()) {
        Mensagem(QStringLiteral("Hora inicial maior que hora final"), 0);
        edHoraInicio->setFocus();
        return;
    }
    // A column of the point that must be filled and the word that stands for it in the message.
    struct Exigido {
        const char* campo;
        const char* falta;
    };
    static const Exigido kExigidos[] = {
        {"NRCGC", "cgc"},       {"CDCID", "cidade"}, {"DSRUA", "rua"},      {"NRNUM", "nro"},
        {"DSBAIRRO", "bairro"}, {"NRCEP", "cep"},    {"VLLAT", "latitude"}, {"VLLONG", "longitude"},
    };
    // Stops at the first empty field, in the order of the table; an empty NRCEP gives "Ponto de
    // apoio sem cep.".
    for (const Exigido& e : kExigidos)
        if (texto(*QueryPri, e.campo).isEmpty()) {
            Mensagem(QStringLiteral("Ponto de apoio sem %1.").arg(QLatin1String(e.falta)), 0);
            return;
        }

    const auto v = [this](const char* campo) {
        return QueryPri->fieldByName(QLatin1String(campo)).value();
    };
    const QString cnpj = texto(*QueryPri, "NRCGC");
    // Taken once from the server, so a new person and the link row carry the same creation time,
    // independent of the clock of this machine.
    const QDateTime agora = kdv::DataHoraServidor();
    int pessoa = 0;
    try {
        const kdv::db::ExecResult achada =
            banco().execute(QStringLiteral("SELECT CDPFJ FROM CADASTROPFJ WHERE NRCGCCPF = :CNPJ"),
                            {{QStringLiteral("CNPJ"), cnpj}});
        // A person already registered under the CNPJ is used as found; the data of the point does
        // not overwrite it.
        if (!achada.resultSets.isEmpty() && !achada.resultSets.first().rows.isEmpty()) {
            pessoa = achada.resultSets.first().rows.first().value(0).toInt();
        } else {
            // The new code comes from the same counter table that PostRegistro uses, under another
            // name. If it is below 1 the insert is skipped, and the test after the try block tells
            // the operator.
            pessoa = kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ"));
            if (pessoa >= 1)
                banco().execute(
                    QStringLiteral(
                        "INSERT INTO CADASTROPFJ (CDPFJ, FLTIPOPESSOA, NRCGCCPF, DSNOME, CDCID, "
                        "DSRUA, NRRUA, DSBAIRRO, NRCEP, NRFONE1, NRFONE2, NRFAX, DSEMAIL, DSOBS, "
                        "DTINCL, CDOP, VLLAT, VLLONG, CDPAISORIGEM) VALUES (:CDPFJ, 'J', :CNPJ, "
                        ":DSNOME, :CDCID, :DSRUA, :NRRUA, :DSBAIRRO, :NRCEP, :NRFONE1, :NRFONE2, "
                        ":NRFAX, :DSEMAIL, :DSOBS, :DTINCL, :CDOP, :VLLAT, :VLLONG, 1)"),
                    {{QStringLiteral("CDPFJ"), pessoa},
                     {QStringLiteral("CNPJ"), cnpj},
                     {QStringLiteral("DSNOME"), v("DSFANTASIA")},
                     {QStringLiteral("CDCID"), v("CDCID")},
                     {QStringLiteral("DSRUA"), v("DSRUA")},
                     {QStringLiteral("NRRUA"), v("NRNUM")},
                     {QStringLiteral("DSBAIRRO"), v("DSBAIRRO")},
                     {QStringLiteral("NRCEP"), v("NRCEP")},
                     {QStringLiteral("NRFONE1"), v("NRFONE1")},
                     {QStringLiteral("NRFONE2"), v("NRFONE2")},
                     {QStringLiteral("NRFAX"), v("NRFAX")},
                     {QStringLiteral("DSEMAIL"), v("DSEMAIL")},
                     {QStringLiteral("DSOBS"), v("DSOBS")},
                     {QStringLiteral("DTINCL"), agora},
                     {QStringLiteral("CDOP"), CodOperador},
                     {QStringLiteral("VLLAT"), v("VLLAT")},
                     {QStringLiteral("VLLONG"), v("VLLONG")}});
        }
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Não foi possível gravar o cadastroPFJ. Erro = ") +
                     QString::fromUtf8(e.what()),
                 2);
        SaiDestinatario();
        return;
    }
    if (pessoa < 1) {
        Mensagem(QStringLiteral("Código gerado inválido"), 2);
        SaiDestinatario();
        return;
    }
    try {
        // CDCLI is the customer chosen in the panel and CDCLIDEST the person found or created
        // above; the pair identifies the link.
        const kdv::db::Params chave{{QStringLiteral("CDCLI"), cliente.toInt()},
                                    {QStringLiteral("CDCLIDEST"), pessoa}};
        const kdv::db::ExecResult existe = banco().execute(
            QStringLiteral("SELECT COUNT(*) FROM CLIDESTINATARIO WHERE CDCLI = :CDCLI AND "
                           "CDCLIDEST = :CDCLIDEST"),
            chave);
        // A COUNT without grouping returns exactly one row, even when nothing matches, so the
        // first row can be read directly. A pair that already exists gets a warning instead of a
        // second link.
        if (existe.resultSets.first().rows.first().value(0).toInt() > 0) {
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Este Ponto de Apoio já é Destinatário para este "
                                                "Cliente!"));
        } else {
            // Starts from the pair used in the check and adds the remaining values, so both
            // statements speak of the same link. Without a window the two times and the type go as
            // typed nulls; with one, the type is 1 for a distribution centre and 0 otherwise.
            kdv::db::Params p = chave;
            p.set(QStringLiteral("DTINCL"), agora)
                .set(QStringLiteral("CDOP"), CodOperador)
                .set(QStringLiteral("DSEMAIL"), v("DSEMAIL"))
                .set(QStringLiteral("HRINI"),
                     comJanela ? QVariant(edHoraInicio->time().toString(QStringLiteral("HH:mm")))
                               : kTextoNulo)
                .set(QStringLiteral("HRFIM"),
                     comJanela ? QVariant(edHoraFim->time().toString(QStringLiteral("HH:mm")))
                               : kTextoNulo)
                .set(QStringLiteral("FLTIPO"),
                     comJanela ? QVariant(cbCentroDistribuicao->isChecked() ? 1 : 0)
                               : QVariant(QMetaType(QMetaType::Int)));
            banco().execute(
                QStringLiteral("INSERT INTO CLIDESTINATARIO (CDCLI, CDCLIDEST, DTINCL, CDOP, "
                               "DSEMAILDEST, HRINIJANELA, HRFIMJANELA, FLTIPODESTINATARIO) VALUES "
                               "(:CDCLI, :CDCLIDEST, :DTINCL, :CDOP, :DSEMAIL, :HRINI, :HRFIM, "
                               ":FLTIPO)"),
                p);
            kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                                 QStringLiteral("Destinatário gerado com sucesso!!!"));
        }
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Não foi possível gravar o destinatário. Erro = ") +
                     QString::fromUtf8(e.what()),
                 2);
    }
    // Reached after success, after the warning about an existing link and after an error in the
    // second step, so the operator returns to the pages in each case.
    SaiDestinatario();
}

// --- route stretches

bool TfrmCadPApoio::InsereEmTrechos(int CdApoio, double Latitude, double Longitude) {
    // The namespace has to be written out: inside the class the bare name would find this method
    // again and call itself without end. TrechosProximos below is qualified for the same reason.
    return kdv::maps::InsereEmTrechos(CdApoio, Latitude, Longitude);
}

QStringList TfrmCadPApoio::TrechosProximos(double Latitude, double Longitude) {
    return kdv::maps::TrechosProximos(Latitude, Longitude);
}
