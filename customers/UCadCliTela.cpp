// The customer window's pages: tab "Cadastro" with its identification pages and groups, and the
// plain controls of every tab, made from the column table.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "customers/ColunasCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBTimeEdit.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/RadioGroup.h"
#include "platform/controls/WheelOverFields.h"

using kdv::controls::DBCheckBox;
using kdv::controls::DBEdit;
using kdv::controls::DBLookupComboBox;
using kdv::customers::ColunaCliente;
using kdv::customers::Controle;

namespace {

// Sets the object name and hands the same pointer back with its concrete type, so a widget can be
// created, named and assigned to a typed field in one expression.
template <class W>
W* nomeado(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// The tabs of the window, in their order.
const char* const kAbas[] = {kdv::customers::kAbaCadastro,
                             kdv::customers::kAbaParametros,
                             kdv::customers::kAbaMacros,
                             kdv::customers::kAbaAlertas,
                             "Alertas/Macros/Mensagens",
                             "Seguros/Pesquisa",
                             "Expirados",
                             "ZUP/PPA",
                             "Mensagens Parametrizadas",
                             "De\\Para Operação Docto",
                             "Dashboard",
                             "Nota Fiscal / NFe",
                             "Grupos de Clientes"};

// A page whose content scrolls, laid out as a flow of groups in two columns.
QWidget* paginaRolavel(QTabWidget* pai, const QString& legenda) {
    auto* rolagem = new QScrollArea(pai);
    // Lets the content follow the viewport's width and grow as groups are added after this call.
    // Without it the content would keep the size it had when it was still empty.
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget(rolagem);
    auto* grade = new QGridLayout(conteudo);
    grade->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Gives the content to the scroll area, which makes it a child of the viewport. montaTela
    // counts on this nesting when it climbs two parents to get from the content back to the scroll
    // area.
    rolagem->setWidget(conteudo);
    kdv::controls::wheelScrollsPageOverFields(rolagem);
    pai->addTab(rolagem, legenda);
    // Returns the inner content and not the scroll area, because the grid that adicionaNaPagina
    // fills belongs to the content.
    return conteudo;
}

// Places w in the next free cell, taking the number of items already in the grid as the position.
// With 4 items present the fifth goes to row 4 / 2 = 2, column 4 % 2 = 0. This holds only while
// each item fills one cell and none is removed. The page must have a QGridLayout, since the cast
// result is used unchecked.
void adicionaNaPagina(QWidget* pagina, QWidget* w) {
    auto* grade = qobject_cast<QGridLayout*>(pagina->layout());
    const int n = grade->count();
    grade->addWidget(w, n / 2, n % 2, Qt::AlignTop);
}

}  // namespace

// Looks a tab up by its caption and gives null for an unknown one. What comes back is the
// registered container, not always the tab's own widget: for "Cadastro" it is the scrolled area of
// groups, and for the scrolling tabs the content inside the scroll area.
QWidget* TfrmCadCliente::aba(const QString& legenda) const {
    return containers_.value(legenda);
}

// Finds the control of a column whatever the letter case, because montaColunas stores its keys in
// lower case. It gives null before montaColunas has run, and for a column whose Controle is
// Nenhum.
QWidget* TfrmCadCliente::controle(const QString& coluna) const {
    if (QWidget* w = controles_.value(coluna.toLower()))
        return w;
    // Second attempt: the column table may resolve the given name to an entry whose nome differs
    // from it, and the control is stored under nome.
    if (const ColunaCliente* c = kdv::customers::colunaCliente(coluna))
        return controles_.value(QString::fromUtf8(c->nome).toLower());
    return nullptr;
}

// Builds the key of a page: the tab caption alone when pagina is empty, otherwise caption, slash
// and page. An unknown pair gives null. pagina may be empty but not null, since its first
// character is read.
QWidget* TfrmCadCliente::paginaDe(const char* abaNome, const char* pagina) {
    QString caminho = QString::fromUtf8(abaNome);
    if (*pagina)
        caminho += QLatin1Char('/') + QString::fromUtf8(pagina);
    return containers_.value(caminho);
}

// Returns the group box of a page and creates it on first request, so the order of the calls
// decides the order of the boxes on the page. A missing page gives null, while a missing group
// never does. Boxes made here have a QFormLayout, which the callers cast to without a check.
QWidget* TfrmCadCliente::grupoDe(const char* abaNome, const char* pagina, const char* grupo) {
    QWidget* pag = paginaDe(abaNome, pagina);
    if (!pag)
        return nullptr;
    // The key is the page's own key, found by reverse lookup, then '#' and the group title. The
    // page and its groups share one map, and the '#' keeps their keys apart.
    const QString caminho = containers_.key(pag) + QLatin1Char('#') + QString::fromUtf8(grupo);
    if (QWidget* g = containers_.value(caminho))
        return g;
    // The settings of a page outside any group sit in an untitled box of their own.
    auto* g = new QGroupBox(QString::fromUtf8(grupo), pag);
    g->setFlat(!*grupo);
    // Removes spaces, punctuation and accented letters, because \W without the Unicode option
    // keeps only ASCII letters, digits and underscore. "Extrato do Faturamento" becomes
    // gbExtratodoFaturamento.
    g->setObjectName(QStringLiteral("gb") + QString::fromUtf8(grupo).simplified().remove(
                                                QRegularExpression(QStringLiteral("\\W"))));
    new QFormLayout(g);
    adicionaNaPagina(pag, g);
    // Registering the box is what makes the next call with the same names return it instead of
    // adding a second one.
    containers_.insert(caminho, g);
    return g;
}

// Builds the window in a fixed order: first the pages of all tabs, then the controls from the
// column table, which need those pages, and last the derived switches, which need those controls.
// It is meant for one run, as a second would build another set of tabs on Panel1.
void TfrmCadCliente::montaTela() {
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    PCCliente = nomeado(new QTabWidget(Panel1), QStringLiteral("PCCliente"));
    layout->addWidget(PCCliente);

    for (const char* a : kAbas) {
        const QString legenda = QString::fromUtf8(a);
        if (legenda == QString::fromUtf8(kdv::customers::kAbaCadastro)) {
            auto* pagina = nomeado(new QWidget(PCCliente), QStringLiteral("tsCadastro"));
            PCCliente->addTab(pagina, legenda);
            // This entry must come before montaCadastro, which replaces it with the scrolled area
            // of groups. In the opposite order the plain page would win, and its vertical layout
            // is not the grid that grupoDe needs.
            containers_.insert(legenda, pagina);
            montaCadastro(pagina);
        } else if (legenda == QString::fromUtf8(kdv::customers::kAbaParametros)) {
            auto* pagina = nomeado(new QWidget(PCCliente), QStringLiteral("tsParametros"));
            PCCliente->addTab(pagina, legenda);
            // This entry serves aba(). The page has a vertical layout holding inner tabs, so
            // groups cannot be put on it directly: a column of this tab must name one of the pages
            // registered below.
            containers_.insert(legenda, pagina);
            auto* l = new QVBoxLayout(pagina);
            pcParametrosGerais =
                nomeado(new QTabWidget(pagina), QStringLiteral("pcParametrosGerais"));
            l->addWidget(pcParametrosGerais);
            auto* sistema = new QWidget(pcParametrosGerais);
            sistema->setObjectName(QStringLiteral("tsParametrosSistema"));
            pcParametrosGerais->addTab(sistema, QStringLiteral("Parâmetros do sistema"));
            auto* ls = new QVBoxLayout(sistema);
            pcParametrosSistema =
                nomeado(new QTabWidget(sistema), QStringLiteral("pcParametrosSistema"));
            ls->addWidget(pcParametrosSistema);
            // The inner path after the tab caption is one page name, slash included. The column
            // table and kPaginaGeral have to spell it exactly like this, or paginaDe finds
            // nothing.
            containers_.insert(legenda + QStringLiteral("/Parâmetros do sistema/Geral"),
                               paginaRolavel(pcParametrosSistema, QStringLiteral("Geral")));
            containers_.insert(legenda + QStringLiteral("/Parâmetros do sistema/Viagem"),
                               paginaRolavel(pcParametrosSistema, QStringLiteral("Viagem")));
            containers_.insert(
                legenda + QStringLiteral("/Impressão da AE"),
                paginaRolavel(pcParametrosGerais, QStringLiteral("Impressão da AE")));
        } else {
            QWidget* pagina = paginaRolavel(PCCliente, legenda);
            // The name goes to the scroll area, which is the real tab page: content, then
            // viewport, then scroll area. Accented letters drop out of it too, so "De\Para
            // Operação Docto" gives tsDeParaOperaoDocto.
            pagina->parentWidget()->parentWidget()->setObjectName(
                QStringLiteral("ts") +
                legenda.simplified().remove(QRegularExpression(QStringLiteral("\\W"))));
            containers_.insert(legenda, pagina);
        }
    }
    montaColunas();
    montaChavesDerivadas();
}

// Fills the tab in two parts: the identification and address pages in their own tab widget on top,
// and a scrolled grid of groups below. The fields bind to three datasets, QueryPri, QueryPJ and
// QueryCli, so working on only one of them does not cover the whole tab.
void TfrmCadCliente::montaCadastro(QWidget* pagina) {
    auto* l = new QVBoxLayout(pagina);
    PCIdentificacao = nomeado(new QTabWidget(pagina), QStringLiteral("PCIdentificacao"));
    l->addWidget(PCIdentificacao, 0);

    // Identification.
    auto* ident = nomeado(new QWidget(PCIdentificacao), QStringLiteral("tsIdentificacao"));
    PCIdentificacao->addTab(ident, QStringLiteral("Identificação"));
    auto* gi = new QGridLayout(ident);
    dfNome = nomeado(new DBEdit(ident), QStringLiteral("dfNome"));
    dfNome->setMaxLength(50);
    dfNome->setCharCase(kdv::controls::CharCase::Upper);
    dfCNPJ = nomeado(new kdv::controls::DBMaskEdit(ident), QStringLiteral("dfCNPJ"));
    dfNomeFantasia = nomeado(new DBEdit(ident), QStringLiteral("dfNomeFantasia"));
    dfNomeFantasia->setMaxLength(50);
    dfInscEst = nomeado(new DBEdit(ident), QStringLiteral("dfInscEst"));
    dfInscEst->setMaxLength(20);
    // This box and the next are plain QCheckBox widgets with no data source, unlike the edits
    // around them, so nothing here ties their state to a column.
    ckTransportadora = nomeado(new QCheckBox(QStringLiteral("Cliente é transportadora"), ident),
                               QStringLiteral("ckTransportadora"));
    ckEmbarcador = nomeado(new QCheckBox(QStringLiteral("Cliente é embarcador"), ident),
                           QStringLiteral("ckEmbarcador"));
    dfFone1 = nomeado(new DBEdit(ident), QStringLiteral("dfFone1"));
    dfFone2 = nomeado(new DBEdit(ident), QStringLiteral("dfFone2"));
    dfFax = nomeado(new DBEdit(ident), QStringLiteral("dfFax"));
    auto* dfEmail = nomeado(new DBEdit(ident), QStringLiteral("dfEmail"));
    dfEmail->setMaxLength(50);
    auto* dfObs = nomeado(new kdv::controls::DBMemo(ident), QStringLiteral("dfObs"));
    dfObs->setMaximumHeight(50);
    int linha = 0;
    // Puts a label at coluna and its field in the next column, on the row linha holds at the time
    // of the call, since linha is captured by reference. With coluna 0 and span 3 the field covers
    // columns 1 to 3, so the next pair on that row starts at 4.
    const auto par = [&](const QString& legenda, QWidget* w, int coluna, int span = 1) {
        gi->addWidget(new QLabel(legenda, ident), linha, coluna);
        gi->addWidget(w, linha, coluna + 1, 1, span);
    };
    par(QStringLiteral("Razão Social"), dfNome, 0, 3);
    par(QStringLiteral("CNPJ"), dfCNPJ, 4);
    ++linha;
    par(QStringLiteral("Nome Fantasia"), dfNomeFantasia, 0, 3);
    par(QStringLiteral("Inscrição Estadual"), dfInscEst, 4);
    ++linha;
    par(QStringLiteral("Telefone 1"), dfFone1, 0);
    par(QStringLiteral("Telefone 2"), dfFone2, 2);
    par(QStringLiteral("Fax"), dfFax, 4);
    ++linha;
    par(QStringLiteral("E-mail"), dfEmail, 0, 3);
    // The two boxes carry their own text, so they take columns 4 and 5, where other rows have a
    // label and its field.
    gi->addWidget(ckTransportadora, linha, 4);
    gi->addWidget(ckEmbarcador, linha, 5);
    ++linha;
    par(QStringLiteral("Observação"), dfObs, 0, 5);
    for (auto* fone : {dfFone1, dfFone2, dfFax})
        fone->setMaxLength(12);

    // Address.
    auto* ender = nomeado(new QWidget(PCIdentificacao), QStringLiteral("tsEndereco"));
    PCIdentificacao->addTab(ender, QStringLiteral("Endereço"));
    auto* ge = new QGridLayout(ender);
    auto* dfRua = nomeado(new DBEdit(ender), QStringLiteral("dfRua"));
    dfRua->setMaxLength(50);
    auto* dfNumero = nomeado(new DBEdit(ender), QStringLiteral("dfNumero"));
    dfNumero->setMaxLength(6);
    auto* dfCompl = nomeado(new DBEdit(ender), QStringLiteral("dfCompl"));
    dfCompl->setMaxLength(40);
    auto* dfBairro = nomeado(new DBEdit(ender), QStringLiteral("dfBairro"));
    dfBairro->setMaxLength(50);
    auto* dfCEP = nomeado(new kdv::controls::DBMaskEdit(ender), QStringLiteral("dfCEP"));
    dfCEP->setEditMask(QStringLiteral("99.999-999;0; "));
    cmbCid = nomeado(new DBLookupComboBox(ender), QStringLiteral("cmbCid"));
    lDDD = nomeado(new QLabel(ender), QStringLiteral("lDDD"));
    ge->addWidget(new QLabel(QStringLiteral("Endereço"), ender), 0, 0);
    ge->addWidget(dfRua, 0, 1, 1, 3);
    ge->addWidget(new QLabel(QStringLiteral("Nº"), ender), 0, 4);
    ge->addWidget(dfNumero, 0, 5);
    ge->addWidget(new QLabel(QStringLiteral("Complemento"), ender), 1, 0);
    ge->addWidget(dfCompl, 1, 1);
    ge->addWidget(new QLabel(QStringLiteral("Bairro"), ender), 1, 2);
    ge->addWidget(dfBairro, 1, 3);
    ge->addWidget(new QLabel(QStringLiteral("CEP"), ender), 1, 4);
    ge->addWidget(dfCEP, 1, 5);
    ge->addWidget(new QLabel(QStringLiteral("Cidade"), ender), 2, 0);
    ge->addWidget(cmbCid, 2, 1, 1, 3);
    ge->addWidget(lDDD, 2, 4);

    dfNome->setDataSource(QueryPri, QStringLiteral("dsnome"));
    dfCNPJ->setDataSource(QueryPri, QStringLiteral("nrcgccpf"));
    dfFone1->setDataSource(QueryPri, QStringLiteral("nrfone1"));
    dfFone2->setDataSource(QueryPri, QStringLiteral("nrfone2"));
    dfFax->setDataSource(QueryPri, QStringLiteral("nrfax"));
    dfEmail->setDataSource(QueryPri, QStringLiteral("dsemail"));
    dfObs->setDataSource(QueryPri, QStringLiteral("dsobs"));
    dfRua->setDataSource(QueryPri, QStringLiteral("dsrua"));
    dfNumero->setDataSource(QueryPri, QStringLiteral("nrrua"));
    dfCompl->setDataSource(QueryPri, QStringLiteral("dscomplrua"));
    dfBairro->setDataSource(QueryPri, QStringLiteral("dsbairro"));
    dfCEP->setDataSource(QueryPri, QStringLiteral("nrcep"));
    // The chosen city's cdCid goes to the customer's cdcid, while the list shows dsNomeCid.
    // QueryCid only supplies the choices.
    cmbCid->setDataSource(QueryPri, QStringLiteral("cdcid"));
    cmbCid->setListSource(QueryCid, QStringLiteral("cdCid"), QStringLiteral("dsNomeCid"));
    cmbCid->setListColumns({{QStringLiteral("dsNomeCid"), QStringLiteral("Nome da cidade"), 40},
                            {QStringLiteral("dsSiglaUf"), QStringLiteral("UF"), 2}});
    // These two fields share the page with the QueryPri fields but live in QueryPJ.
    dfNomeFantasia->setDataSource(QueryPJ, QStringLiteral("dsnomefantasia"));
    dfInscEst->setDataSource(QueryPJ, QStringLiteral("nrinscrest"));

    // The groups of the tab; the column table adds its own.
    auto* rolagem = new QScrollArea(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* grupos = new QWidget(rolagem);
    auto* gg = new QGridLayout(grupos);
    // Only the vertical alignment is fixed, so the two columns of groups spread over the full
    // width, unlike on the pages of paginaRolavel, which keep to the left.
    gg->setAlignment(Qt::AlignTop);
    rolagem->setWidget(grupos);
    kdv::controls::wheelScrollsPageOverFields(rolagem);
    // The stretch of 1 against 0 for PCIdentificacao gives the spare height to the groups.
    l->addWidget(rolagem, 1);
    // Replaces the entry montaTela made for this tab. From here on grupoDe puts the tab's groups
    // into this grid, so its calls further down must stay after this line.
    containers_.insert(QString::fromUtf8(kdv::customers::kAbaCadastro), grupos);

    // Both radio groups here are the unbound kind, without a data source, in contrast to rgExtrato
    // below.
    rgSituacao = nomeado(
        new kdv::controls::RadioGroup(QStringLiteral("Cliente"),
                                      {QStringLiteral("Ativo"), QStringLiteral("Supenso"),
                                       QStringLiteral("Cancelado"), QStringLiteral("Encerrado")},
                                      grupos),
        QStringLiteral("rgSituacao"));
    rgContrato = nomeado(
        new kdv::controls::RadioGroup(QStringLiteral("Contrato"),
                                      {QStringLiteral("Ativo"), QStringLiteral("Supenso"),
                                       QStringLiteral("Cancelado"), QStringLiteral("Encerrado")},
                                      grupos),
        QStringLiteral("rgContrato"));
    auto* situacao =
        nomeado(new QGroupBox(QStringLiteral("Situação"), grupos), QStringLiteral("gbSituacao"));
    auto* ls = new QHBoxLayout(situacao);
    ls->addWidget(rgSituacao);
    ls->addWidget(rgContrato);
    adicionaNaPagina(grupos, situacao);
    // The key has the form grupoDe builds, so a request for this group finds the box made here.
    // Its layout is a horizontal box, not a form, so a column with a control must not name this
    // group in the table.
    containers_.insert(QStringLiteral("Cadastro#Situação"), situacao);

    auto* gerentes =
        nomeado(new QGroupBox(QStringLiteral("Gerentes"), grupos), QStringLiteral("gbGerentes"));
    auto* lg = new QGridLayout(gerentes);
    cmbGerConta = nomeado(new DBLookupComboBox(gerentes), QStringLiteral("cmbGerConta"));
    cmbGerContaSub = nomeado(new DBLookupComboBox(gerentes), QStringLiteral("cmbGerContaSub"));
    cmbComercial = nomeado(new DBLookupComboBox(gerentes), QStringLiteral("cmbComercial"));
    edFoneGerConta = nomeado(new QLineEdit(gerentes), QStringLiteral("edFoneGerConta"));
    edFoneGerContaSub = nomeado(new QLineEdit(gerentes), QStringLiteral("edFoneGerContaSub"));
    // The phones are for reading only and have no data source here; each sits on the row of the
    // manager it belongs to.
    edFoneGerConta->setReadOnly(true);
    edFoneGerContaSub->setReadOnly(true);
    lg->addWidget(new QLabel(QStringLiteral("Gerente de Conta"), gerentes), 0, 0);
    lg->addWidget(cmbGerConta, 0, 1);
    lg->addWidget(edFoneGerConta, 0, 2);
    lg->addWidget(new QLabel(QStringLiteral("Gerente de Conta Corporativo"), gerentes), 1, 0);
    lg->addWidget(cmbGerContaSub, 1, 1);
    lg->addWidget(edFoneGerContaSub, 1, 2);
    lg->addWidget(new QLabel(QStringLiteral("Atendimento Comercial"), gerentes), 2, 0);
    lg->addWidget(cmbComercial, 2, 1);
    adicionaNaPagina(grupos, gerentes);
    // As with "Situação", the group can be found by its key but has no form layout, so table
    // columns cannot be added to it.
    containers_.insert(QStringLiteral("Cadastro#Gerentes"), gerentes);
    // The three lists show the same pair, cdop and dsnomeop, but each has its own dataset, so
    // moving or filtering one does not disturb the others.
    cmbGerConta->setDataSource(QueryCli, QStringLiteral("cdOpGerConta"));
    cmbGerConta->setListSource(QueryGerConta, QStringLiteral("cdop"), QStringLiteral("dsnomeop"));
    cmbGerContaSub->setDataSource(QueryCli, QStringLiteral("cdGerContaSubst"));
    cmbGerContaSub->setListSource(QueryGerConSubs, QStringLiteral("cdop"),
                                  QStringLiteral("dsnomeop"));
    cmbComercial->setDataSource(QueryCli, QStringLiteral("cdOpComerc"));
    cmbComercial->setListSource(QueryCom, QStringLiteral("cdop"), QStringLiteral("dsnomeop"));

    // The 0800 group holds the operation list before the number the column table adds.
    QWidget* g0800 = grupoDe(kdv::customers::kAbaCadastro, "", "0800");
    cmbOperacaoPadrao = nomeado(new DBLookupComboBox(g0800), QStringLiteral("cmbOperacaoPadrao"));
    cmbOperacaoPadrao->setDataSource(QueryCli, QStringLiteral("cdOperacao"));
    cmbOperacaoPadrao->setListSource(qryOperacao, QStringLiteral("cdOperacao"),
                                     QStringLiteral("dsOperacao"));
    qobject_cast<QFormLayout*>(g0800->layout())
        ->addRow(QStringLiteral("Operação Padrão"), cmbOperacaoPadrao);

    QWidget* extrato = grupoDe(kdv::customers::kAbaCadastro, "", "Extrato do Faturamento");
    rgExtrato = nomeado(new kdv::controls::DBRadioGroup(extrato), QStringLiteral("rgExtrato"));
    // Captions and stored values pair up by position: "Não Enviar E-mail" stands for "0" and
    // "Enviar E-mail" for "1". Both lists have to change together.
    rgExtrato->setItems({QStringLiteral("Não Enviar E-mail"), QStringLiteral("Enviar E-mail")},
                        {QStringLiteral("0"), QStringLiteral("1")});
    rgExtrato->setDataSource(QueryCli, QStringLiteral("flEnviaExtrato"));
    // The choice is shown but starts out locked for the operator.
    rgExtrato->setEnabled(false);
    qobject_cast<QFormLayout*>(extrato->layout())->addRow(rgExtrato);
}

// Walks the column table once, and its order sets the order of groups and rows. The insurance
// lists come before the loop to head their group; the plain lists and the document chooser come
// after it, because they join or rearrange rows the loop has made.
void TfrmCadCliente::montaColunas() {
    // The broker and insurer lists head the insurance group.
    QWidget* seguro = grupoDe("Seguros/Pesquisa", "", "Seguro");
    cmbCorret = nomeado(new DBLookupComboBox(seguro), QStringLiteral("cmbCorret"));
    cmbSeg = nomeado(new DBLookupComboBox(seguro), QStringLiteral("cmbSeg"));
    cmbCorret->setDataSource(QueryCli, QStringLiteral("cdCorret"));
    cmbCorret->setListSource(QueryCorret, QStringLiteral("cdpfj"), QStringLiteral("dsnome"));
    cmbSeg->setDataSource(QueryCli, QStringLiteral("cdSeg"));
    cmbSeg->setListSource(QuerySeg, QStringLiteral("cdpfj"), QStringLiteral("dsnome"));
    qobject_cast<QFormLayout*>(seguro->layout())->addRow(QStringLiteral("Corretora"), cmbCorret);
    qobject_cast<QFormLayout*>(seguro->layout())->addRow(QStringLiteral("Seguradora"), cmbSeg);
    for (const ColunaCliente& c : kdv::customers::colunasCliente()) {
        // Such a column gets no widget and no entry in controles_, so controle() answers null for
        // it.
        if (c.controle == Controle::Nenhum)
            continue;
        QWidget* grupo = grupoDe(c.aba, c.pagina, c.grupo);
        // A table entry that names an unknown page ends the program while the window is being
        // built, so the mistake cannot pass as a silently missing field. A new group name is no
        // error: grupoDe creates it.
        if (!grupo)
            qFatal("column %s: no page %s / %s", c.nome, c.aba, c.pagina);
        auto* form = qobject_cast<QFormLayout*>(grupo->layout());
        // Two names are in play: the control is bound and named by the name the column is read
        // under, but stored in controles_ under c.nome.
        const QString campo = kdv::customers::nomeLido(c);
        const QString legenda = QString::fromUtf8(c.legenda);
        QWidget* w = nullptr;
        // Each kind of control must leave its widget in w, which is used unchecked after the
        // switch. A new Controle value therefore needs a case here.
        switch (c.controle) {
            case Controle::Marca: {
                auto* ck = new DBCheckBox(grupo);
                ck->setText(legenda);
                ck->setDataSource(QueryCli, campo);
                ck->setValueChecked(QStringLiteral("1"));
                ck->setValueUnchecked(QStringLiteral("0"));
                w = ck;
                break;
            }
            case Controle::Numero:
            case Controle::Texto: {
                auto* ed = new DBEdit(grupo);
                ed->setDataSource(QueryCli, campo);
                // A tamanho of 0 means the table sets no limit, and the edit keeps its own.
                if (c.tamanho > 0)
                    ed->setMaxLength(c.tamanho);
                w = ed;
                break;
            }
            case Controle::Memo: {
                auto* memo = new kdv::controls::DBMemo(grupo);
                memo->setDataSource(QueryCli, campo);
                if (c.tamanho > 0)
                    memo->setMaxLength(c.tamanho);
                memo->setMaximumHeight(60);
                w = memo;
                break;
            }
            case Controle::Hora: {
                auto* hora = new kdv::controls::DBTimeEdit(grupo);
                // Hours of the day: the operator reads and types hours and minutes.
                hora->setDisplayFormat(QStringLiteral("HH:mm"));
                hora->setDataSource(QueryCli, campo);
                w = hora;
                break;
            }
            case Controle::Data: {
                auto* data = new kdv::controls::DBDateEdit(grupo);
                data->setDataSource(QueryCli, campo);
                w = data;
                break;
            }
            // Not reached, since the loop has already skipped these columns; it keeps the switch
            // complete over the kinds it knows.
            case Controle::Nenhum:
                break;
        }
        w->setObjectName(QStringLiteral("db") + campo);
        // A column no statement writes is only shown.
        if (!c.grava)
            w->setEnabled(false);
        // A check box shows the caption itself and takes the whole row; the other controls get it
        // as the row's label.
        if (c.controle == Controle::Marca)
            form->addRow(w);
        else
            form->addRow(legenda, w);
        // Lower case here is what lets controle() ignore the case of the name it is given.
        controles_.insert(QString::fromUtf8(c.nome).toLower(), w);
    }

    // "OnixSat": the first, empty item stores null and item i stores i - 1; "Acionamento de pronta
    // resposta": item i stores i.
    const auto lista = [this](const char* pagina, const char* grupo, const char* objeto,
                              const char* legenda, const QStringList& itens) {
        // If the table already filled this group, the list goes below its rows; otherwise the
        // group is created now, after the others on the page. The combo has no data source, so the
        // position of its items carries the meaning.
        QWidget* g = grupoDe(kdv::customers::kAbaParametros, pagina, grupo);
        auto* c = nomeado(new QComboBox(g), QLatin1String(objeto));
        c->addItems(itens);
        qobject_cast<QFormLayout*>(g->layout())->addRow(QString::fromUtf8(legenda), c);
        return c;
    };
    // Here item 1 is "não bloquear" and item 2 "bloquear", so by the i - 1 rule they store 0 and
    // 1.
    cmbBloqueiaVeicPossuiIE =
        lista(kdv::customers::kPaginaGeral, "OnixSat", "cmbBloqueiaVeicPossuiIE",
              "Inteligência embarcada:",
              {QString(), QStringLiteral("Validar e não bloquear emissão da AE"),
               QStringLiteral("Validar e bloquear emissão da AE")});
    // The order is the reverse of the list above: "bloquear" comes first and stores 0. Bringing
    // the two lists into line would change the meaning of numbers already stored.
    cmbPermiteEnvioCMD = lista(kdv::customers::kPaginaGeral, "OnixSat", "cmbPermiteEnvioCMD",
                               "Permissão para envio de comando:",
                               {QString(), QStringLiteral("Validar e bloquear emissão da AE"),
                                QStringLiteral("Validar e não bloquear emissão da AE")});
    // Nothing is subtracted here: "Não autoriza" is item 1 and stores 1, and "Autoriza mediante
    // contato" is item 3 and stores 3.
    cmbProntaResposta =
        lista(kdv::customers::kPaginaGeral, "Pronta Resposta", "cmbProntaResposta",
              "Acionamento de pronta resposta",
              {QString(), QStringLiteral("Não autoriza"), QStringLiteral("Autoriza"),
               QStringLiteral("Autoriza mediante contato")});

    // The path of the contingency-plan document and its chooser.
    QWidget* arq = controle(QStringLiteral("dsArqPCont"));
    pbArqPCont = nomeado(new QPushButton(QStringLiteral("..."), arq->parentWidget()),
                         QStringLiteral("pbArqPCont"));
    pbArqPCont->setMaximumWidth(30);
    auto* form = qobject_cast<QFormLayout*>(arq->parentWidget()->layout());
    int linha = -1;
    QFormLayout::ItemRole papel;
    // The row has to be read while the field is still in the form, so that the box can go back to
    // the same place. papel is only there because the call requires it.
    form->getWidgetPosition(arq, &linha, &papel);
    // takeRow leaves the field alive. removeRow would delete it, and controles_ would keep a
    // dangling pointer.
    form->takeRow(linha);
    auto* caixa = new QWidget(arq->parentWidget());
    auto* hl = new QHBoxLayout(caixa);
    hl->setContentsMargins(0, 0, 0, 0);
    // Adding the field to this layout makes caixa its parent. controle() still finds it, but its
    // parentWidget() is no longer the group box with the form layout.
    hl->addWidget(arq);
    hl->addWidget(pbArqPCont);
    form->insertRow(linha, QStringLiteral("Endereço Plano Contingência"), caixa);
}

// The switches whose state follows a number of the row: each goes before its number.
void TfrmCadCliente::montaChavesDerivadas() {
    // Finds the number's row and inserts the check box at that index, which pushes the number
    // down: a number on row 3 ends up on row 4, just below its switch. The position is looked up
    // anew on each call, so earlier insertions in the same form do no harm. The column must have a
    // control that sits directly in a form layout.
    const auto chave = [&](const char* coluna, const char* objeto, const char* legenda) {
        QWidget* numero = controle(QLatin1String(coluna));
        auto* form = qobject_cast<QFormLayout*>(numero->parentWidget()->layout());
        int linha = -1;
        QFormLayout::ItemRole papel;
        form->getWidgetPosition(numero, &linha, &papel);
        // The check box has no data source and is not entered in controles_, so it is reached
        // through its field and not through controle(). The caption is read as UTF-8 for its
        // accents, while the column and object names must stay plain ASCII.
        auto* ck = nomeado(new QCheckBox(QString::fromUtf8(legenda), numero->parentWidget()),
                           QLatin1String(objeto));
        form->insertRow(linha, ck);
        return ck;
    };
    // The captions of these switches end open, as in "a mais de" or "após", and the number on the
    // next row completes them. A switch moved away from its number would lose its sense.
    ckBloqueioSemSinal = chave("hrVerificaUltimaPosicaoVeic", "ckBloqueioSemSinal",
                               "Bloqueio de geração de AE para veiculo sem sinal a mais de");
    ckBloqueioDtIniAE = chave("qtdeDiasBloqueioDtIniAE", "ckBloqueioDtIniAE",
                              "Bloqueio na emissão da autorização de embarque pela previsão de "
                              "início em");
    ckToleranciaAtraso = chave("vlToleranciaAtraso", "ckToleranciaAtraso",
                               "Tolerância para gerar posição em atraso");
    ckRetirarVeiculo =
        chave("qtDiasManterMonit", "ckRetirarVeiculo", "Retirar veículo do grid após");
    ckTempoMaxPermanencia = chave("vlTempoMaxPermanencia", "ckTempoMaxPermanencia",
                                  "Tempo máximo de permanência permitido");
    ckTempoEntreTemperaturas = chave("vlTempoMaxEntreTemperaturas", "ckTempoEntreTemperaturas",
                                     "Desconsiderar temperatura com posicionamento maior que");
}
