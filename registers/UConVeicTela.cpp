// The vehicle consultation's data sets, pages, controls and header pictures.

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/forms/ApplicationHint.h"
#include "registers/MontagemTela.h"
#include "registers/UConVeic.h"
#include "registers/UDmCadVeiculo.h"

using kdv::controls::DBDateText;
using kdv::controls::DBEdit;
using kdv::controls::DBLookupComboBox;
using kdv::data::DataSet;
using namespace kdv::registers::tela;

namespace {

// Makes a control bound to one field and puts it in the grid under its caption in a single call. T
// cannot be deduced from the arguments, so a caller that names no type gets a DBEdit. colunas is
// the number of grid columns taken; largura is handed to controle unchanged, for example 7 for the
// fleet number and 50 for the e-mail. The control is returned so that the caller can keep it in a
// member or restrict it further, as leitura does.
template <class T = DBEdit>
T* campo(QWidget* p, QGridLayout* g, int linha, int coluna, const char* nome, DataSet* ds,
         const char* nomeCampo, const QString& rotulo, int colunas = 1, int largura = 0) {
    auto* e = controle<T>(p, nome, ds, QLatin1String(nomeCampo), largura);
    poe(g, linha, coluna, rotulo, e, colunas);
    return e;
}

// A date field (T = DBDateText) shows the day only, as the register does.
template <class T = DBEdit>
T* leitura(QWidget* p, QGridLayout* g, int linha, int coluna, const char* nome, DataSet* ds,
           const char* nomeCampo, const QString& rotulo, int colunas = 1) {
    T* e = campo<T>(p, g, linha, coluna, nome, ds, nomeCampo, rotulo, colunas);
    // The box and its data link carry separate read-only flags, and both are set: the same data
    // set also feeds editable boxes, so the data set itself cannot be locked instead.
    e->setReadOnly(true);
    e->dataLink().setReadOnly(true);
    // Tab passes over the box and goes on to the editable ones, while a click still gives it the
    // focus so that its text can be selected and copied.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// A control under a label the window changes or hides.
QLabel* rotulado(QGridLayout* g, int linha, int coluna, const char* nomeRotulo,
                 const QString& texto, QWidget* c) {
    // The label and the control share a small cell widget, so they take one grid position and the
    // label can be returned to the caller. The control must already have a parent, because the
    // cell is created under that same parent before the control is moved into it.
    auto* celula = new QWidget(c->parentWidget());
    auto* v = new QVBoxLayout(celula);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    auto* l = new QLabel(texto, celula);
    l->setObjectName(QLatin1String(nomeRotulo));
    l->setBuddy(c);
    v->addWidget(l);
    c->setParent(celula);
    v->addWidget(c);
    g->addWidget(celula, linha, coluna);
    return l;
}

// The header's pictures: a truck, and a magnifier over a document.
QPixmap caminhao() {
    // The truck is drawn in a space of 56 by 34 units and scaled down to the 46 by 28 pixels of
    // the picture, so the coordinates below are units, not pixels. A new pixmap has undefined
    // content, hence the transparent fill before anything is painted.
    QPixmap p(46, 28);
    p.fill(Qt::transparent);
    QPainter t(&p);
    t.setRenderHint(QPainter::Antialiasing);
    t.scale(46.0 / 56.0, 28.0 / 34.0);
    t.setPen(QPen(QColor(30, 50, 90), 1.5));
    t.setBrush(QColor(70, 110, 180));
    t.drawRect(QRectF(2, 6, 34, 18));
    t.setBrush(QColor(200, 60, 50));
    // The cab starts one unit behind the cargo box, which ends at x = 36, and its front slopes
    // from (48, 10) to (54, 17).
    t.drawPolygon(QPolygonF({{37, 10}, {48, 10}, {54, 17}, {54, 24}, {37, 24}}));
    t.setBrush(QColor(200, 230, 250));
    t.drawRect(QRectF(40, 12, 8, 5));
    t.setBrush(QColor(40, 40, 40));
    // Two wheels lie under the cargo box and the third under the cab. They are drawn last, so they
    // cover the lower edges; their lowest point, 26 + 4.5 = 30.5, stays inside the 34 units of
    // height.
    for (double x : {10.0, 28.0, 46.0})
        t.drawEllipse(QPointF(x, 26), 4.5, 4.5);
    return p;
}

// Works like caminhao, here with 40 by 34 units scaled to 33 by 28 pixels. The order of painting
// matters: the page first, then its lines, and the lens over both.
QPixmap lupa() {
    QPixmap p(33, 28);
    p.fill(Qt::transparent);
    QPainter t(&p);
    t.setRenderHint(QPainter::Antialiasing);
    t.scale(33.0 / 40.0, 28.0 / 34.0);
    t.setPen(QPen(QColor(90, 90, 90), 1));
    t.setBrush(Qt::white);
    t.drawRect(QRectF(3, 2, 20, 26));
    t.setPen(QPen(QColor(150, 150, 150), 1));
    // Gives four lines of text, at y = 8, 12, 16 and 20; the next step, 24, is past the limit.
    for (int y = 8; y <= 22; y += 4)
        t.drawLine(7, y, 19, y);
    t.setPen(QPen(QColor(30, 50, 90), 3));
    // The fill is partly transparent: the lens spans x = 16 to 32, so the ends of the text lines,
    // which reach x = 19, show through it.
    t.setBrush(QColor(200, 230, 250, 160));
    t.drawEllipse(QPointF(24, 16), 8, 8);
    t.drawLine(QPointF(30, 22), QPointF(37, 30));
    return p;
}

}  // namespace

// Creates the window's own data sets, without SQL and still closed; being children of the window,
// they are deleted with it. DmCadVeiculo must exist already, since its connection name is read
// here, and this has to run before montaPaginas, whose controls receive these pointers. cdSetPri,
// the vehicle itself, is not created here.
void TFrmConVeic::montaDados() {
    const auto cds = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Ado, DmCadVeiculo->Conn, this);
        ds->setObjectName(QLatin1String(nome));
        // The save relies on changes staying pending in these data sets: gravaProprietario and
        // PostRegistro post the row, write to the database and then call commitUpdates, while
        // descartaAlteracoes drops what is pending with cancelUpdates.
        ds->setProviderMode(true);
        return ds;
    };
    CdsProp = cds("CdsProp");
    cdsPf = cds("cdsPf");
    CdsAcessVeic = cds("CdsAcessVeic");
    CdsLupAcess = cds("CdsLupAcess");
    CdsEmpRast = cds("CdsEmpRast");
    CdsEmpRast2 = cds("CdsEmpRast2");
    CdsNivSeg = cds("CdsNivSeg");
    qryImobilizador = consulta(this, QStringLiteral("qryImobilizador"), false);
    qryTecnologia = consulta(this, QStringLiteral("qryTecnologia"), false);
    qryPais = consulta(this, QStringLiteral("qryPais"), false);
    qryEstado = consulta(this, QStringLiteral("qryEstado"), false);
    // Must stay on the same connection as CdsAcessVeic. PostRegistro opens its transaction on
    // DmCadVeiculo->Conn, and the notes inserted through this data set are kept or undone together
    // with the accessories.
    QryMonitCheckPoint = new DataSet(kdv::data::ConnectionFamily::Ado, DmCadVeiculo->Conn, this);
    QryMonitCheckPoint->setObjectName(QStringLiteral("QryMonitCheckPoint"));
    // Its connection name also decides where gravaVeiculo opens its transaction and runs its
    // second statement, so moving it to another connection moves the whole vehicle save.
    QueryAux = consulta(this, QStringLiteral("QueryAux"), false);
}

// Needs the title's parent to be laid out by a QHBoxLayout, because the pictures are inserted into
// that layout in front of what it already holds.
void TFrmConVeic::montaImagens() {
    auto* topo = lTitulo->parentWidget();
    auto* linha = qobject_cast<QHBoxLayout*>(topo->layout());
    Image1 = new QLabel(topo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(caminhao());
    Image2 = new QLabel(topo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(lupa());
    // The register's own look shows the magnifier; an opener that shows the window on its own
    // shows the truck instead.
    Image1->hide();
    // Both go in at position 0, so the one inserted last ends up first: Image1, then Image2, then
    // the rest. A hidden widget takes no room in the layout, so swapping the pictures needs just a
    // hide and a show.
    linha->insertWidget(0, Image2);
    linha->insertWidget(0, Image1);
}

// Runs after montaDados, since the page builders pass the data set pointers on as they stand at
// that moment. It also sets the members for the pages and their controls, which stay uninitialised
// until then.
void TFrmConVeic::montaPaginas() {
    lTitulo->setText(QStringLiteral("Consulta de Veiculos"));
    QFont fonte = lTitulo->font();
    fonte.setBold(true);
    lTitulo->setFont(fonte);
    montaImagens();
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(4, 4, 4, 4);
    pgConsulta = new QTabWidget(Panel1);
    pgConsulta->setObjectName(QStringLiteral("pgConsulta"));
    layout->addWidget(pgConsulta);
    tbVeiculo = montaVeiculo();
    tbProprietario = montaProprietario();
    tbAcess = montaAcessorios();
    tbRastreador = montaRastreador();
    // The buttons are disabled as well as hidden, because a hidden button still reacts to a click
    // made from code and a disabled one does not.
    for (QPushButton* b : {pbNovo, pbExclui}) {
        b->hide();
        b->setEnabled(false);
    }
}

// The vehicle page, four columns wide and bound to cdSetPri. Boxes made with leitura are for
// display; those that no other code needs are not kept in members and can be found by object name.
QWidget* TFrmConVeic::montaVeiculo() {
    QWidget* p = pagina(pgConsulta, "tbVeiculo", QStringLiteral("Veículo"));
    auto* g = grade(p);
    DataSet* v = cdSetPri;
    dfPlaca = leitura(p, g, 0, 0, "dfPlaca", v, "nrPlaca", QStringLiteral("Placa"));
    // The one box of this page that the operator can change. Its value stays in cdSetPri until
    // gravaVeiculo writes it, trimmed, and as NULL when blank.
    dfFrota = campo(p, g, 0, 1, "dfFrota", v, "nrFrota", QStringLiteral("Nº da Frota"), 1, 7);
    leitura(p, g, 0, 2, "dfMarca", v, "dsMarcaVeic", QStringLiteral("Marca"));
    leitura(p, g, 0, 3, "dfModelo", v, "dsModVeic", QStringLiteral("Modelo"));
    leitura(p, g, 1, 0, "dfAnoFab", v, "nrAnoFab", QStringLiteral("Ano Fab."));
    leitura(p, g, 1, 1, "dfAnoMod", v, "nrAnoMod", QStringLiteral("Ano Mod."));
    leitura(p, g, 1, 2, "dfCombustivel", v, "dsTpComb", QStringLiteral("Combustível"));
    leitura(p, g, 1, 3, "dfCor", v, "dsCor", QStringLiteral("Cor"));
    leitura(p, g, 2, 0, "dfTipoVeic", v, "dsTpVeic", QStringLiteral("Tipo de Veículo"));
    leitura(p, g, 2, 1, "dfCarroceria", v, "dsTipoCar", QStringLiteral("Tipo de Carroceria"));
    leitura(p, g, 2, 2, "dfChassi", v, "nrChassi", QStringLiteral("Nº Chassis"), 2);
    leitura(p, g, 3, 0, "dfRenavam", v, "nrRenavam", QStringLiteral("Nº do Renavam"));
    leitura(p, g, 3, 1, "dfCert", v, "nrCert", QStringLiteral("Nº Certificado"));
    leitura(p, g, 3, 2, "dfOdometro", v, "vlOdometro", QStringLiteral("Odômetro"));

    QGroupBox* capacidade = grupo(p, QStringLiteral("Capacidade"), "gbCapacidade");
    auto* gc = grade(capacidade);
    leitura(capacidade, gc, 0, 0, "dfCapVol", v, "vlCapVol", QStringLiteral("Volume"));
    leitura(capacidade, gc, 0, 1, "dfCapPeso", v, "vlCapPeso", QStringLiteral("Peso"));
    g->addWidget(capacidade, 4, 0, 1, 2);
    QGroupBox* licencia = grupo(p, QStringLiteral("Licenciamento"), "gbLicenciamento");
    auto* gl = grade(licencia);
    leitura(licencia, gl, 0, 0, "dfCidadeLicencia", v, "dsCidLicencia", QStringLiteral("Cidade"));
    leitura<DBDateText>(licencia, gl, 0, 1, "dfDtEmis", v, "dtEmis", QStringLiteral("Dt. Emissão"));
    leitura<DBDateText>(licencia, gl, 0, 2, "dfDtTransf", v, "dtTransf",
                        QStringLiteral("Dt. Transferência"));
    g->addWidget(licencia, 4, 2, 1, 2);

    dfEmpRastr = leitura(p, g, 5, 0, "dfEmpRastr", v, "dsEmpRastrea",
                         QStringLiteral("Empresa de Rastreamento"), 2);
    // Bound to the same field as dfRastreador on the tracker page, so this is a second view of one
    // value, not a copy to keep in step.
    dfRastreadorVeic =
        leitura(p, g, 5, 2, "dfRastreadorVeic", v, "cdEnderRastr", QStringLiteral("Rastreador"));
    // Not bound to a data set: it stays empty until code fills it, and being disabled it is for
    // display alone.
    cbPais = new QComboBox(p);
    cbPais->setObjectName(QStringLiteral("cbPais"));
    cbPais->setEnabled(false);
    poe(g, 5, 3, QStringLiteral("País de Origem"), cbPais);

    // The situation label and the maintenance square and text below have no data link. Showing
    // another vehicle does not refresh them by itself, so the code that reads a vehicle has to set
    // them.
    lblSituacao = new QLabel(p);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao->setAlignment(Qt::AlignCenter);
    lblSituacao->setFrameShape(QFrame::Panel);
    lblSituacao->setFrameShadow(QFrame::Sunken);
    QFont negrito = lblSituacao->font();
    negrito.setBold(true);
    lblSituacao->setFont(negrito);
    poe(g, 6, 0, QStringLiteral("Situação"), lblSituacao, 2);

    auto* manutencao = new QWidget(p);
    auto* m = new QHBoxLayout(manutencao);
    m->setContentsMargins(0, 0, 0, 0);
    shManutencao = new QFrame(manutencao);
    shManutencao->setObjectName(QStringLiteral("shManutencao"));
    shManutencao->setFixedSize(18, 18);
    shManutencao->setFrameShape(QFrame::Box);
    // A child frame does not paint its own background by default; without this a colour given
    // through its palette would not be seen.
    shManutencao->setAutoFillBackground(true);
    m->addWidget(shManutencao);
    lblSitManut = new QLabel(manutencao);
    lblSitManut->setObjectName(QStringLiteral("lblSitManut"));
    lblSitManut->setFont(negrito);
    m->addWidget(lblSitManut, 1);
    poe(g, 6, 2, QStringLiteral("Manutenção"), manutencao, 2);
    // The empty row below the last one takes the spare height, which keeps the rows above together
    // at the top.
    g->setRowStretch(7, 1);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    return p;
}

// The owner page draws on two data sets: CdsProp for the name, address and contacts, and cdsPf for
// the natural-person group. What the operator changes here reaches the database through
// gravaProprietario, which writes the phones, the fax and the e-mail.
QWidget* TFrmConVeic::montaProprietario() {
    QWidget* p = pagina(pgConsulta, "tbProprietario", QStringLiteral("Proprietário"));
    auto* g = grade(p);
    DataSet* d = CdsProp;
    // One field holds either a CPF, of 11 digits, or a CNPJ, of 14. The mask therefore depends on
    // the owner shown and is not set here.
    lblCGCCPF = controle<kdv::controls::DBMaskEdit>(p, "lblCGCCPF", d, QStringLiteral("nrCGCCPF"));
    lblCGCCPF->setReadOnly(true);
    lblCGCCPF->dataLink().setReadOnly(true);
    lblCGCCPF->setFocusPolicy(Qt::ClickFocus);
    poe(g, 0, 0, QStringLiteral("CPF/CNPJ"), lblCGCCPF);
    dfNomeProp =
        leitura(p, g, 0, 1, "dfNomeProp", d, "dsNome", QStringLiteral("Nome/Razão Social"), 3);
    leitura(p, g, 1, 0, "dfRua", d, "dsRua", QStringLiteral("Endereço"), 2);
    leitura(p, g, 1, 2, "dfNrRua", d, "nrRua", QStringLiteral("Número"));
    leitura(p, g, 1, 3, "dfComplRua", d, "dsComplRua", QStringLiteral("Complemento"));
    leitura(p, g, 2, 0, "dfBairro", d, "dsBairro", QStringLiteral("Bairro"));
    leitura(p, g, 2, 1, "dfCEP", d, "nrCEP", QStringLiteral("CEP"));
    // A plain edit without a data link, unlike its neighbours: its text has to be set, and
    // cleared, by code when the owner changes.
    dfCidadeProp = new QLineEdit(p);
    dfCidadeProp->setObjectName(QStringLiteral("dfCidadeProp"));
    dfCidadeProp->setReadOnly(true);
    dfCidadeProp->setFocusPolicy(Qt::ClickFocus);
    poe(g, 2, 2, QStringLiteral("Cidade"), dfCidadeProp, 2);

    QGroupBox* contato = grupo(p, QStringLiteral("Contato"), "gbContato");
    auto* gt = grade(contato);
    // telefones receives the addresses of the members and sets them, so it must come before the
    // loop below, which uses three of them. The order of the list is fixed: area code and number
    // of the first phone, of the second, and of the fax.
    telefones(contato, gt, d, {&dfDDD1, &dfFone1, &dfDDD2, &dfFone2, &dfDDDFax, &dfFax});
    for (DBEdit* ddd : {dfDDD1, dfDDD2, dfDDDFax})
        ddd->setMaximumWidth(48);
    dfEmail = campo(contato, gt, 0, 6, "dfEmail", d, "dsemail", QStringLiteral("Email"), 1, 50);
    // Shares out the spare width: 2 parts for each of the three number columns and 5 for the
    // e-mail, 11 in all, so the e-mail gets 5/11 of it. The area code columns have no stretch and
    // stay narrow.
    for (int c : {1, 3, 5})
        gt->setColumnStretch(c, 2);
    gt->setColumnStretch(6, 5);
    g->addWidget(contato, 3, 0, 1, 4);

    gbPessoaFisica = grupo(p, QStringLiteral("Pessoa Física"), "gbPessoaFisica");
    auto* gp = grade(gbPessoaFisica);
    DataSet* f = cdsPf;
    leitura(gbPessoaFisica, gp, 0, 0, "dfRG", f, "nrIdent", QStringLiteral("RG"));
    leitura(gbPessoaFisica, gp, 0, 1, "dfOrgaoEmissor", f, "dsOrgaoEmissor",
            QStringLiteral("Orgão Expedidor"));
    leitura<DBDateText>(gbPessoaFisica, gp, 0, 2, "dfDtExped", f, "DtExped",
                        QStringLiteral("Data Emissão"));
    leitura<DBDateText>(gbPessoaFisica, gp, 0, 3, "dfDtNasc", f, "DtNasc",
                        QStringLiteral("Data Nascimento"));
    leitura(gbPessoaFisica, gp, 1, 0, "dfPai", f, "dsPai", QStringLiteral("Nome do Pai"));
    leitura(gbPessoaFisica, gp, 1, 1, "dfMae", f, "dsMae", QStringLiteral("Nome da Mãe"));
    leitura(gbPessoaFisica, gp, 1, 2, "dfNaturalidade", f, "dsNaturalidade",
            QStringLiteral("Naturalidade"), 2);
    g->addWidget(gbPessoaFisica, 4, 0, 1, 4);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 2);
    return p;
}

// The list and the grid work on the same current row of CdsAcessVeic: moving in the grid changes
// what the list shows, and choosing in the list changes the type of that row. PostRegistro later
// writes the pending rows.
QWidget* TFrmConVeic::montaAcessorios() {
    QWidget* p = pagina(pgConsulta, "tbAcess", QStringLiteral("Acessórios"));
    auto* layout = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    pbMaisAcess = kdv::forms::newButton(p, "pbMaisAcess", QStringLiteral("+"),
                                        "Incluir acessório|Incluir um acessório no veículo");
    pbMenosAcessVeic = kdv::forms::newButton(p, "pbMenosAcessVeic", QStringLiteral("-"),
                                             "Excluir acessório|Excluir o acessório do veículo");
    for (QPushButton* b : {pbMaisAcess, pbMenosAcessVeic}) {
        b->setFixedWidth(32);
        topo->addWidget(b);
    }
    topo->addWidget(new QLabel(QStringLiteral("Acessório"), p));
    // Stores the code cdTpAcess in the row's cdtpacess and shows the description dsTpAcess, both
    // taken from CdsLupAcess.
    cmbAcessorio = lista(p, "cmbAcessorio", CdsAcessVeic, QStringLiteral("cdtpacess"), CdsLupAcess,
                         QStringLiteral("cdTpAcess"), QStringLiteral("dsTpAcess"));
    cmbAcessorio->setMinimumWidth(260);
    topo->addWidget(cmbAcessorio);
    topo->addStretch(1);
    layout->addLayout(topo);
    grAcessorios = new kdv::controls::DBGrid(p);
    grAcessorios->setObjectName(QStringLiteral("grAcessorios"));
    grAcessorios->setDataSet(CdsAcessVeic);
    // The first column translates the type code through the same CdsLupAcess as the list above, so
    // CdsLupAcess must be open for the descriptions to appear in either place.
    grAcessorios->dataModel()->setColumns(
        {{.fieldName = QStringLiteral("cdtpacess"),
          .title = QStringLiteral("Acessório"),
          .lookup = {CdsLupAcess, QStringLiteral("cdTpAcess"), QStringLiteral("dsTpAcess")}},
         {.fieldName = QStringLiteral("dtIncl"), .title = QStringLiteral("Incluído em")},
         {.fieldName = QStringLiteral("dtAlter"), .title = QStringLiteral("Alterado em")}});
    grAcessorios->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grAcessorios->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grAcessorios, 1);
    return p;
}

// The tracker and immobilizer groups are both bound to cdSetPri, the row shown on the vehicle
// page. Changes made here stay in that row until grava has passed ValidaRastreadores and
// gravaVeiculo writes them.
QWidget* TFrmConVeic::montaRastreador() {
    QWidget* p = pagina(pgConsulta, "tbRastreador", QStringLiteral("Rastreador"));
    auto* layout = new QVBoxLayout(p);
    DataSet* v = cdSetPri;

    gbRastreador = grupo(p, QStringLiteral("Rastreador"), "gbRastreador");
    auto* g = grade(gbRastreador);
    QWidget* r = gbRastreador;
    dfRastreador = campo(r, g, 0, 0, "dfRastreador", v, "cdEnderRastr",
                         QStringLiteral("Nº Rastreador"), 1, 50);
    cmbEmpRast = lista(r, "cmbEmpRast", v, QStringLiteral("cdEmpRastrea"), CdsEmpRast,
                       QStringLiteral("cdEmpRastrea"), QStringLiteral("dsNome"));
    // Lets the operator take the company off the vehicle with Delete; ouNulo then turns the blank
    // field into NULL for the save.
    cmbEmpRast->setClearKey(Qt::Key_Delete);
    poe(g, 0, 1, QStringLiteral("Empresa de Rastreamento"), cmbEmpRast, 2);

    auto* nivel = new QWidget(r);
    auto* n = new QHBoxLayout(nivel);
    n->setContentsMargins(0, 0, 0, 0);
    // Two controls on the same field share this cell: the list shows the level's description, the
    // box its stored value. The box starts hidden and is read-only, so the level is changed
    // through the list alone; code that shows one has to hide the other.
    cmbNivelSeg = lista(nivel, "cmbNivelSeg", v, QStringLiteral("nrNivelSeg"), CdsNivSeg,
                        QStringLiteral("nrNivelSeg"), QStringLiteral("dsNivel"));
    n->addWidget(cmbNivelSeg);
    dfNivelSeg = controle<DBEdit>(nivel, "dfNivelSeg", v, QStringLiteral("nrNivelSeg"));
    dfNivelSeg->setReadOnly(true);
    dfNivelSeg->dataLink().setReadOnly(true);
    dfNivelSeg->hide();
    n->addWidget(dfNivelSeg);
    poe(g, 1, 0, QStringLiteral("Nível de Segurança"), nivel);
    dfVersaoFirmware = campo(r, g, 1, 1, "dfVersaoFirmware", v, "nrVersaoFirmware",
                             QStringLiteral("Versão Firmware"), 1, 10);
    // The two accounts and the server are built with controle and rotulado instead of campo,
    // because their labels must be kept in members to be changed or hidden later.
    dfConta = controle<DBEdit>(r, "dfConta", v, QStringLiteral("nrContaEmpRastr"), 30);
    lblConta = rotulado(g, 2, 0, "lblConta", QStringLiteral("Nº Conta Emp. Rastr."), dfConta);
    dfConta2 = controle<DBEdit>(r, "dfConta2", v, QStringLiteral("nrContaEmpRastr2"), 30);
    lblConta2 = rotulado(g, 2, 1, "lblConta2", QStringLiteral("Nº Conta Emp. Rastr.2"), dfConta2);
    dfServidor = controle<DBEdit>(r, "dfServidor", v, QStringLiteral("dsServidor"), 50);
    lblServidor = rotulado(g, 2, 2, "lblServidor", QStringLiteral("Servidor"), dfServidor);
    dfRastreador2 = campo(r, g, 3, 0, "dfRastreador2", v, "cdEnderRastr2",
                          QStringLiteral("Rastreador 2"), 1, 50);
    // Has a data set of its own, so each company list keeps its own current row. Note the two
    // names: the vehicle's field is cdEmpRastrea2, while the key in the list is still
    // cdEmpRastrea.
    cmbEmpRast2 = lista(r, "cmbEmpRast2", v, QStringLiteral("cdEmpRastrea2"), CdsEmpRast2,
                        QStringLiteral("cdEmpRastrea"), QStringLiteral("dsNome"));
    cmbEmpRast2->setClearKey(Qt::Key_Delete);
    poe(g, 3, 1, QStringLiteral("Empresa de Rastreamento 2"), cmbEmpRast2, 2);
    for (int c = 0; c < 3; ++c)
        g->setColumnStretch(c, 1);
    layout->addWidget(gbRastreador);

    gbImobilizador = grupo(p, QStringLiteral("Imobilizador"), "gbImobilizador");
    auto* gi = grade(gbImobilizador);
    QWidget* i = gbImobilizador;
    // The key goes by different names on the two sides: cdEmpImobilizador in the vehicle,
    // cdCliEmpImobilizador in the list.
    cmbEmpresa = lista(i, "cmbEmpresa", v, QStringLiteral("cdEmpImobilizador"), qryImobilizador,
                       QStringLiteral("cdCliEmpImobilizador"), QStringLiteral("dsNome"));
    poe(gi, 0, 0, QStringLiteral("Tecnologia"), cmbEmpresa, 2);
    dfSite = campo(i, gi, 0, 2, "dfSite", v, "dsSite", QStringLiteral("Site"), 2, 100);
    // Saved with the main vehicle statement, through the upper-casing helper, so "ab12" is stored
    // as "AB12"; the site, user and password next to it go by the other statement and keep their
    // letter case.
    dfIndicador = campo(i, gi, 1, 0, "dfIndicador", v, "dsIdImobilizador",
                        QStringLiteral("Indicador"), 1, 50);
    dfUsuario = campo(i, gi, 1, 1, "dfUsuario", v, "dsUsuario", QStringLiteral("Usuário"), 1, 50);
    dfSenha = campo(i, gi, 1, 2, "dfSenha", v, "dsSenha", QStringLiteral("Senha"), 1, 50);
    // Changes the display alone: the bound field holds the text as typed, and gravaVeiculo trims
    // it before writing.
    dfSenha->setEchoMode(QLineEdit::Password);
    for (int c = 0; c < 4; ++c)
        gi->setColumnStretch(c, 1);
    layout->addWidget(gbImobilizador);
    layout->addStretch(1);
    return p;
}
