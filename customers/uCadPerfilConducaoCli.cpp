/*
 * Builds and runs the form that edits a customer's single driving profile: speed limits, a speed
 * list by vehicle type, alert settings, and a read-only history. Choosing a customer runs
 * CarregaPerfis, which loads the profile into QueryPri; carregaDependentes then fills the other
 * data sets from that row and switches the controls. Edits are checked as they arrive through
 * dataChanged handlers, which also set Modificado. Saving validates first, and PostRegistro then
 * writes the profile, list, alert flags and times in one transaction. The speed list also has its
 * own save button with a separate transaction.
 */
#include "customers/uCadPerfilConducaoCli.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/forms/SubCadastro.h"
#include "core/forms/VelocidadesTipoVeic.h"
#include "core/lib/PerfilConducao.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "customers/EditHoraMinuto.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/Connection.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::data::Field;

namespace {

const QString kChave = QStringLiteral("cdPerfilConducaoCli");
// Upper case, as the list's select names the column; the handlers that test a field's name against
// this and kVelocidade ignore case, so either spelling matches.
const QString kTipo = QStringLiteral("CDTPVEIC");
const QString kVelocidade = QStringLiteral("VLVELOCEXCESSO");
const QString kAtencao = QStringLiteral("Atenção!");
const QString kFalha = QStringLiteral("Falha ao salvar registro: ");

// The speed pairs (maximum, minimum) checked against each other.
const std::pair<const char*, const char*> kPares[] = {
    {"vlVelocMaxComChuva", "vlVelocMinComChuva"},
    {"vlVelocMaxSemChuva", "vlVelocMinSemChuva"},
    {"vlVelocMaxComChuvaVazio", "vlVelocMinComChuvaVazio"},
    {"vlVelocMaxSemChuvaVazio", "vlVelocMinSemChuvaVazio"},
};

// The row's own columns; the customer and the audit columns are the shared writer's.
const QString kCamposPerfil = QStringLiteral(
    "dsPerfilConducaoCli, vlVelocMaxSemChuva, vlVelocMaxSemChuvaVazio, vlVelocMinSemChuva, "
    "vlVelocMinSemChuvaVazio, vlVelocMaxComChuva, vlVelocMaxComChuvaVazio, vlVelocMinComChuva, "
    "vlVelocMinComChuvaVazio, cdRestrCaracter");

// The five alert-setting members: the grid's field and the column's prefix and suffix.
struct Membro {
    // Field name in qryAlertas, from which the value is read.
    const char* campo;
    // Start of the column name in PerfilConducaoCli; the event's own suffix is appended directly
    // to it.
    const char* prefixo;
    // Tail placed after the event's suffix, empty when the column name ends with the event's
    // suffix.
    const char* sufixo;
};
// Column names are assembled as prefixo, event suffix, sufixo. For an event whose suffix were
// "Xyz", the second entry would read flGeraAlertaBaixado from the grid and write
// flGeraAlertaXyzBaixado in the table.
const Membro kMembros[] = {
    {"flGeraAlerta", "flGeraAlerta", ""}, {"flGeraAlertaBaixado", "flGeraAlerta", "Baixado"},
    {"flGeraNConf", "flGeraNConf", ""},   {"flGeraNConfBaixado", "flGeraNConf", "Baixado"},
    {"cdTpNconf", "cdTpNconf", ""},
};

// Prefers the message() of the two database exception types and falls back to what(), read as
// UTF-8. The pointer form of dynamic_cast gives null on a mismatch, so testing for the types
// throws nothing itself.
QString textoDoErro(const std::exception& e) {
    if (const auto* d = dynamic_cast<const kdv::db::DatabaseError*>(&e))
        return d->message();
    if (const auto* p = dynamic_cast<const kdv::db::ProviderError*>(&e))
        return p->message();
    return QString::fromUtf8(e.what());
}

// Describes the speed list to SubCadastro: the statements it runs, the parent and own keys, the
// columns and the vehicle type choices. The parameter names must match the field names of the
// select, since the writes take their values from the row.
kdv::forms::DescricaoSubCadastro descricaoVelocidades() {
    kdv::forms::DescricaoSubCadastro d;
    d.nome = QStringLiteral("ExcessoVelocidade");
    // The operator's code is selected as an extra column, CDOP, so that the insert, update and
    // removal statements can take it from the row like any other value. PAI and OP are supplied by
    // CarregaExcessoVelocidade.
    d.select = QStringLiteral(
        "SELECT CDCONTROLEVELTIPOVEIC, CDOPERACAO, CDPERFILCONDUCAOCLI, CDTPVEIC, VLVELOCEXCESSO, "
        "CAST(:OP AS INT) AS CDOP FROM ControleVelTipoVeic (NOLOCK) WHERE CDPERFILCONDUCAOCLI = "
        ":PAI AND FLATIVO = 1");
    // The list's own save; a removal deactivates the row.
    d.insert = QStringLiteral(
        "INSERT INTO ControleVelTipoVeic (CDGERRISCOCLI, CDOPERACAO, CDPERFILCONDUCAOCLI, "
        "CDTPVEIC, VLVELOCEXCESSO, FLATIVO, cdOpIncl, cdOpAlter) VALUES (NULL, NULL, "
        ":CDPERFILCONDUCAOCLI, :CDTPVEIC, :VLVELOCEXCESSO, 1, :CDOP, :CDOP)");
    // Only the speed and the operator are changed here; the vehicle type of a stored row is not
    // part of this statement, whereas GravaExcessoVelocidade writes both.
    d.update = QStringLiteral(
        "UPDATE ControleVelTipoVeic SET VLVELOCEXCESSO = :VLVELOCEXCESSO, cdOpAlter = :CDOP "
        "WHERE CDCONTROLEVELTIPOVEIC = :OLD_CDCONTROLEVELTIPOVEIC");
    // Works from the old values of the row alone. The row stays in the table with FLATIVO = 0, and
    // the select above no longer returns it.
    d.exclusao = QStringLiteral(
        "UPDATE ControleVelTipoVeic SET FLATIVO = 0, cdOpAlter = :OLD_CDOP WHERE "
        "CDCONTROLEVELTIPOVEIC = :OLD_CDCONTROLEVELTIPOVEIC");
    d.chavePai = QStringLiteral("CDPERFILCONDUCAOCLI");
    d.chave = QStringLiteral("CDCONTROLEVELTIPOVEIC");
    d.colunas = kdv::forms::colunasVelocidadesTipoVeic();
    // Depends on the order of the shared column list: the speed has to stay at index 1, or the
    // three-character limit lands on another column.
    d.colunas[1].digitacao.maxLength = 3;  // the speed
    d.escolhas = {{QStringLiteral("TipoVeic"),
                   QStringLiteral("SELECT cdTpVeic, dsTpVeic FROM TipoVeic (NOLOCK) WHERE "
                                  "flAtivo = 1 ORDER BY dsTpVeic"),
                   QStringLiteral("cdTpVeic"), QStringLiteral("dsTpVeic")}};
    return d;
}

}  // namespace

// Creates the data sets, the three tabs and then the signal connections. No query is run here; the
// data arrives in Inicializa. The connections come last because they use the widgets and data sets
// made before them.
TfrmCadPerfilConducaoCli::TfrmCadPerfilConducaoCli(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadPerfilConducaoCli"));
    setWindowTitle(QStringLiteral("Cadastro de Perfil de Condução do Cliente"));
    NomeTela = windowTitle();
    lTitulo->setText(NomeTela);
    // Each data set gets the form as its parent, so Qt deletes it along with the form.
    const auto lista = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    qryClientes = lista("qryClientes");
    qryRestricoes = lista("qryRestricoes");
    qryTipoNConf = lista("qryTipoNConf");
    qryAlertas = lista("qryAlertas");
    // The rows come from a stored procedure, so edits are held in memory and reach the database
    // through GravaConfigAlertas and GravaTemposAlertas. Reloading throws away what was not
    // written, through cancelUpdates.
    qryAlertas->setCachedUpdates(true);
    qryHistorico = lista("qryHistorico");

    auto* layout = new QVBoxLayout(Panel1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), Panel1));
    ls_cliente = new kdv::controls::DBLookupComboBox(Panel1);
    ls_cliente->setObjectName(QStringLiteral("ls_cliente"));
    ls_cliente->setMinimumWidth(360);
    topo->addWidget(ls_cliente);
    topo->addStretch();
    layout->addLayout(topo);

    pgcPerfilConducao = new QTabWidget(Panel1);
    pgcPerfilConducao->setObjectName(QStringLiteral("pgcPerfilConducao"));
    tsVelocidade = new QWidget;
    tsVelocidade->setObjectName(QStringLiteral("tsVelocidade"));
    tsAlertas = new QWidget;
    tsAlertas->setObjectName(QStringLiteral("tsAlertas"));
    tsHistorico = new QWidget;
    tsHistorico->setObjectName(QStringLiteral("tsHistorico"));
    pgcPerfilConducao->addTab(tsVelocidade, QStringLiteral("Velocidade"));
    pgcPerfilConducao->addTab(tsAlertas, QStringLiteral("Alertas/Não Conformidades"));
    pgcPerfilConducao->addTab(tsHistorico, QStringLiteral("Histórico"));
    layout->addWidget(pgcPerfilConducao, 1);

    // "Velocidade": maximum and minimum, without rain, loaded and empty; the rain speeds have
    // hidden edits and keep what is stored.
    auto* vel = new QVBoxLayout(tsVelocidade);
    auto* grupos = new QHBoxLayout;
    // Makes a speed edit bound to a column of QueryPri and records it in velocidades_, the list
    // habilitaPerfil walks; an edit left out of it would stay enabled without a profile. Three
    // characters limit the entry to 999.
    const auto edit = [this](const QString& campo, QWidget* pai) {
        auto* e = new kdv::controls::DBEdit(pai);
        e->setObjectName(QStringLiteral("ed") + campo);
        e->setDataSource(QueryPri, campo);
        e->setMaxLength(3);
        e->setMaximumWidth(60);
        velocidades_ << e;
        return e;
    };
    // The prefix and the suffixes used below form the column names, for instance vlVelocMax with
    // SemChuvaVazio gives vlVelocMaxSemChuvaVazio. They must agree with the names in kPares for
    // the maximum and minimum check to apply.
    for (const auto& [titulo, prefixo] :
         {std::pair{QStringLiteral("Velocidade Máxima"), QStringLiteral("vlVelocMax")},
          std::pair{QStringLiteral("Velocidade Mínima"), QStringLiteral("vlVelocMin")}}) {
        auto* grupo = new QWidget(tsVelocidade);
        auto* g = new QGridLayout(grupo);
        g->addWidget(new QLabel(titulo, grupo), 0, 0, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("SEM CHUVA"), grupo), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Carregado"), grupo), 2, 0);
        g->addWidget(new QLabel(QStringLiteral("Vazio"), grupo), 3, 0);
        g->addWidget(edit(prefixo + QStringLiteral("SemChuva"), grupo), 2, 1);
        g->addWidget(edit(prefixo + QStringLiteral("SemChuvaVazio"), grupo), 3, 1);
        edit(prefixo + QStringLiteral("ComChuva"), grupo)->hide();
        edit(prefixo + QStringLiteral("ComChuvaVazio"), grupo)->hide();
        grupos->addWidget(grupo);
    }
    grupos->addStretch();
    vel->addLayout(grupos);
    auto* excesso = new QWidget(tsVelocidade);
    excesso->setObjectName(QStringLiteral("tsExcessoVelocidade"));
    vel->addWidget(new QLabel(QStringLiteral("Excesso de Velocidade"), tsVelocidade));
    vel->addWidget(excesso, 1);
    // The operator is passed as a function, so CodOperador is read when it is called and not fixed
    // at the value it has during construction.
    ExcessoVelocidade = new kdv::forms::SubCadastro(descricaoVelocidades(), excesso,
                                                    [this] { return CodOperador; });
    ExcessoVelocidade->pbAdiciona()->setObjectName(QStringLiteral("btnAdicionarExecVeloc"));
    ExcessoVelocidade->pbRemove()->setObjectName(QStringLiteral("btnExcluirExceVelocidade"));
    btnSalvarExecVeloc = new QPushButton(QStringLiteral("Salvar"), ExcessoVelocidade->painel());
    btnSalvarExecVeloc->setObjectName(QStringLiteral("btnSalvarExecVeloc"));
    // Without this, a button in a dialog can be triggered by Enter pressed in another field, which
    // would save the list while the user is still typing.
    btnSalvarExecVeloc->setAutoDefault(false);
    ExcessoVelocidade->corpo()->addWidget(btnSalvarExecVeloc);
    auto* padrao = new QHBoxLayout;
    padrao->addWidget(new QLabel(QStringLiteral("Velocidade Padrão"), tsVelocidade));
    auto* edPadrao = new kdv::controls::DBEdit(tsVelocidade);
    edPadrao->setObjectName(QStringLiteral("edtVelocidadePadrao"));
    // Shares its column with the loaded maximum speed without rain, so both edits show one value,
    // and typing in either goes through regraDaVelocidade and refreshes the tolerance.
    edPadrao->setDataSource(QueryPri, QStringLiteral("vlVelocMaxSemChuva"));
    edPadrao->setMaxLength(3);
    edPadrao->setMaximumWidth(60);
    velocidades_ << edPadrao;
    padrao->addWidget(edPadrao);
    padrao->addWidget(new QLabel(QStringLiteral("Tolerância"), tsVelocidade));
    edtTolerancia = new QLineEdit(tsVelocidade);
    edtTolerancia->setObjectName(QStringLiteral("edtTolerancia"));
    // A calculated value, filled by mostraTolerancia and not stored by this form.
    edtTolerancia->setReadOnly(true);
    edtTolerancia->setMaximumWidth(60);
    padrao->addWidget(edtTolerancia);
    padrao->addStretch();
    ExcessoVelocidade->corpo()->addLayout(padrao);

    // "Alertas/Não Conformidades"
    grdAlertas = new kdv::controls::DBGrid(tsAlertas);
    grdAlertas->setObjectName(QStringLiteral("grdAlertas"));
    grdAlertas->setDataSet(qryAlertas);
    grdAlertas->setEditable(true);
    const auto sempre = [](const kdv::data::RecordView&) { return true; };
    // Builds a test that makes a cell editable only while another field of the same row is
    // nonzero. The lambda keeps just the pointer to the name, so the argument must outlive the
    // grid, as string literals do.
    const auto quando = [](const char* campo) {
        return [campo](const kdv::data::RecordView& r) {
            return r.value(QLatin1String(campo)).toInt() != 0;
        };
    };
    // Makes a check box column; editavel decides row by row whether it can be changed.
    const auto marca = [](const char* campo, const QString& titulo, auto editavel) {
        kdv::controls::GridColumn c{QLatin1String(campo), titulo};
        c.checkBox = true;
        c.editable = editavel;
        return c;
    };
    kdv::controls::GridColumn descricao{QStringLiteral("dsDescricao"),
                                        QStringLiteral("Tipo de Alerta")};
    kdv::controls::GridColumn tempo{QStringLiteral("vlTempo"), QStringLiteral("Tempo")};
    tempo.editable = sempre;
    tempo.cellEdit.mask = QStringLiteral("!90:00;1;_");
    // Typed text goes through atribuiTempo instead of straight into the field, so a bad time is
    // refused and an emptied one also clears the row's settings. A false result means nothing was
    // assigned.
    tempo.assign = [this](Field& campo, const QString& texto) {
        return atribuiTempo(campo, texto);
    };
    kdv::controls::GridColumn tipo{QStringLiteral("cdTpNconf"),
                                   QStringLiteral("Tipo de Não Conformidade")};
    // A type can be chosen only while the row has flGeraNConf set; regraDoAlerta resets the type
    // to 0 when that flag is cleared.
    tipo.editable = quando("flGeraNConf");
    tipo.lookup = {qryTipoNConf, QStringLiteral("cdTpNConf"), QStringLiteral("dstiponconf")};
    // The order matters beyond appearance: FocaAlerta falls back to column 1, which is the time.
    grdAlertas->dataModel()->setColumns(
        {descricao, tempo, marca("flGeraAlerta", QStringLiteral("Gerar alerta"), sempre),
         marca("flGeraAlertaBaixado", QStringLiteral("Gerar alerta já baixado"),
               quando("flGeraAlerta")),
         marca("flGeraNConf", QStringLiteral("Gerar Não Conf. já baixada"), sempre), tipo});
    grdAlertas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdAlertas->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(tsAlertas))->addWidget(grdAlertas);

    // "Histórico"
    grdHistorico = new kdv::controls::DBGrid(tsHistorico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setDataSet(qryHistorico);
    grdHistorico->setEditable(false);
    grdHistorico->dataModel()->setColumns(
        {{.fieldName = QStringLiteral("dsNomeAcesso"), .title = QStringLiteral("Nome Operador")},
         {.fieldName = QStringLiteral("dsAcao"), .title = QStringLiteral("Ação")},
         {.fieldName = QStringLiteral("dtAcao"), .title = QStringLiteral("Data")},
         {.fieldName = QStringLiteral("dsValorNovo"), .title = QStringLiteral("Parâmetro Novo")},
         {.fieldName = QStringLiteral("dsValorAnterior"),
          .title = QStringLiteral("Parâmetro Anterior")}});
    (new QVBoxLayout(tsHistorico))->addWidget(grdHistorico);

    // With one profile at most for a customer there is nothing to step through, so the navigation,
    // search and delete buttons are hidden.
    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbPesquisa, pbExclui})
        b->hide();
    PrimeiroCampo = ls_cliente;

    // Lets eventFilter see the focus and key events of the look-up, which it needs to notice that
    // the customer text was erased.
    ls_cliente->installEventFilter(this);
    connect(ls_cliente, &kdv::controls::DBLookupComboBox::closedUp, this,
            [this] { kdv::forms::guarded([this] { CarregaPerfis(); }); });
    connect(ls_cliente, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { CarregaPerfis(); }); });
    // A notification without a field concerns no single column, so there is no rule to run for it.
    connect(QueryPri, &DataSet::dataChanged, this, [this](Field* f) {
        if (f)
            regraDaVelocidade(f);
    });
    // Fills in a new profile's customer from the look-up and the operator who creates it. The
    // look-up holds cdpfj, so the row is located first to get cdcli; if no customer matches, CdCli
    // is left unset.
    connect(QueryPri, &DataSet::newRecord, this, [this] {
        if (qryClientes->locate({QStringLiteral("cdpfj")}, {ls_cliente->keyValue()}))
            QueryPri->fieldByName(QStringLiteral("CdCli"))
                .setValue(qryClientes->fieldByName(QStringLiteral("cdcli")).value());
        QueryPri->fieldByName(QStringLiteral("cdOpIncl")).setValue(CodOperador);
    });
    // Changes made by regraDoAlerta itself come back through this handler too; its guard stops the
    // rules from running again, and marking the form as modified twice does no harm.
    connect(qryAlertas, &DataSet::dataChanged, this, [this](Field* f) {
        if (!f)
            return;
        regraDoAlerta(f);
        Modificado = true;
    });
    // The alert settings belong to the profile row, so starting to edit them puts the profile into
    // edit as well. The test for Browse keeps a profile that is already being edited or inserted
    // as it is, and the row count avoids editing an empty set.
    connect(qryAlertas, &DataSet::stateChanged, this, [this] {
        if (qryAlertas->state() != DataSetState::Browse && QueryPri->isActive() &&
            QueryPri->state() == DataSetState::Browse && QueryPri->rowCount() > 0)
            QueryPri->edit();
    });
    DataSet* velocidades = ExcessoVelocidade->dados();
    // Loaded rows get CDOP from the select, but a new row has no such value, and the insert
    // statement reads it for both operator columns.
    connect(velocidades, &DataSet::newRecord, this, [this, velocidades] {
        velocidades->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
    });
    connect(velocidades, &DataSet::dataChanged, this, [this, velocidades](Field* f) {
        if (!f)
            return;
        if (f->fieldName().compare(kVelocidade, Qt::CaseInsensitive) == 0 && !f->isNull() &&
            f->asInteger() > 999)
            Mensagem(QStringLiteral("O valor máximo permitido é 999"), 1);
        // A change in the list counts as a change of the profile, so the profile enters edit under
        // the same conditions as for the alerts.
        if (QueryPri->isActive() && QueryPri->state() == DataSetState::Browse &&
            QueryPri->rowCount() > 0)
            QueryPri->edit();
        Modificado = true;
        // Saving is offered while the list has unsaved rows, has a row still being edited, or the
        // profile itself is being edited.
        pbSalva->setEnabled(velocidades->updatesPending() ||
                            velocidades->state() != DataSetState::Browse ||
                            QueryPri->state() != DataSetState::Browse);
    });
    // Only the vehicle type is checked for duplicates; a value for another column is accepted here
    // at once.
    ExcessoVelocidade->aceita = [this](const QString& campo, const QVariant& valor) {
        return campo.compare(kTipo, Qt::CaseInsensitive) != 0 || aceitaTipo(valor);
    };
    // Cuts the button's existing click connections to SubCadastro, so that one click removes one
    // row, through the handler below, which also sets the change flags.
    disconnect(ExcessoVelocidade->pbRemove(), &QPushButton::clicked, ExcessoVelocidade, nullptr);
    kdv::forms::connectGuarded(ExcessoVelocidade->pbRemove(), this, [this] {
        ExcessoVelocidade->remove();
        PerfilAlterado = true;
        Modificado = true;
        pbSalva->setEnabled(true);
    });
    kdv::forms::connectGuarded(btnSalvarExecVeloc, this, [this] { btnSalvarExecVelocClick(); });
}

// Runs the queries that do not depend on the chosen customer, selects a customer and then loads
// the profile. The customers must be open before the look-up is given its source and key.
void TfrmCadPerfilConducaoCli::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    PerfilAlterado = false;
    pgcPerfilConducao->setCurrentWidget(tsVelocidade);
    // The join makes cdcli equal to cdpfj, which is why CdCliente can be used directly as the key
    // of the look-up below.
    kdv::SelectSQL(*qryClientes,
                   QStringLiteral("SELECT P.cdpfj, P.dsnome, C.cdcli FROM cadastropfj P (NOLOCK) "
                                  "INNER JOIN cliente C (NOLOCK) ON C.cdcli = P.cdpfj ORDER BY "
                                  "P.dsnome"));
    kdv::SelectSQL(*qryRestricoes, QStringLiteral("SELECT cdRestrCaracter, dsRestrCaracter FROM "
                                                  "restricaocaracteristica (NOLOCK)"));
    ExcessoVelocidade->abreEscolhas();
    {
        // Setting the key would emit keyValueChanged and load the profile; with signals blocked
        // the load happens once, in the explicit call after this block.
        const QSignalBlocker bloqueio(ls_cliente);
        ls_cliente->setListSource(qryClientes, QStringLiteral("cdpfj"), QStringLiteral("dsnome"));
        // A customer handed to the form wins; otherwise the first by name is shown. With no
        // customers the key stays as it was, and CarregaPerfis opens an empty result.
        if (CdCliente > 0)
            ls_cliente->setKeyValue(CdCliente);
        else if (!qryClientes->isEmpty())
            ls_cliente->setKeyValue(qryClientes->fieldByName(QStringLiteral("cdpfj")).value());
    }
    CarregaPerfis();
}

// Entering the customer look-up takes its whole text; after each key released in it the profile
// list is open exactly while the look-up shows a customer.
bool TfrmCadPerfilConducaoCli::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ls_cliente) {
        if (event->type() == QEvent::FocusIn)
            ls_cliente->selectAllText();
        else if (event->type() == QEvent::KeyRelease) {
            // The text is tested, not the key, because the user can erase the text by typing.
            // Comparing it with QueryPri being open means that ordinary key presses do not reload
            // anything.
            const bool comTexto = !ls_cliente->currentText().isEmpty();
            if (!comTexto && QueryPri->isActive()) {
                QueryPri->close();
                // Must come before the line that disables pbNovo: with the profile closed,
                // habilitaPerfil(false) is reached from here and enables that button.
                carregaDependentes();
                pbNovo->setEnabled(false);  // no customer to make a profile for
            } else if (comTexto && !QueryPri->isActive()) {
                CarregaPerfis();
            }
        }
    }
    // The events are only observed; the base class still decides whether they go on to the
    // look-up.
    return TfrmCadBaseM1::eventFilter(watched, event);
}

// Key of the loaded profile, or 0 when the query is closed or has no row. Callers treat 0 as no
// profile, so test for greater than zero before using it in a statement.
int TfrmCadPerfilConducaoCli::perfilAtual() const {
    return QueryPri->isActive() && QueryPri->rowCount() > 0
               ? QueryPri->fieldByName(kChave).asInteger()
               : 0;
}

// Reloads the profile of the customer in the look-up and everything that hangs on it. Unsaved
// edits are dropped without a question, so a caller that must keep them has to ask first, as
// pbNovoClick does.
void TfrmCadPerfilConducaoCli::CarregaPerfis() {
    const QVariant cliente = ls_cliente->keyValue();
    QVariant cdCli;
    if (!cliente.isNull() && qryClientes->locate({QStringLiteral("cdpfj")}, {cliente}))
        cdCli = qryClientes->fieldByName(QStringLiteral("cdcli")).value();
    // Pending changes of the previous customer are dropped before the query is run again, so they
    // cannot be carried over to the new rows.
    QueryPri->cancelUpdates();
    kdv::SelectSQL(*QueryPri,
                   QStringLiteral("SELECT * FROM PerfilConducaoCli (NOLOCK) WHERE cdCli = :cdCli"),
                   {{QStringLiteral("cdCli"), cdCli.isNull() ? QVariant(-999) : cdCli}});
    // Cleared after the query and before the dependents are loaded; what the user changes from
    // here on sets it again.
    Modificado = false;
    carregaDependentes();
}

// Reloads what depends on the profile row: alerts, history, speed list, the accepted speeds and
// the enabled state. It also works with QueryPri closed or empty, in which case the profile key is
// 0 and the controls are locked.
void TfrmCadPerfilConducaoCli::carregaDependentes() {
    kdv::SelectSQL(*qryTipoNConf,
                   QStringLiteral("SELECT cdTpNConf, dstiponconf FROM TipoNConf (NOLOCK) WHERE "
                                  "cdClasseNConf >= 100 ORDER BY dstiponconf"));
    // The customer is taken from the profile when there is one and from the look-up otherwise, so
    // the alert grid can list its rows for a customer who has no profile yet.
    QVariant cdCli = QueryPri->isActive() && QueryPri->rowCount() > 0
                         ? QueryPri->fieldByName(QStringLiteral("CdCli")).value()
                         : QVariant();
    if (cdCli.isNull() && qryClientes->locate({QStringLiteral("cdpfj")}, {ls_cliente->keyValue()}))
        cdCli = qryClientes->fieldByName(QStringLiteral("cdcli")).value();
    qryAlertas->cancelUpdates();
    kdv::SelectSQL(*qryAlertas, QStringLiteral("EXEC spRetornaGridPerfilConducaoCli :cdCli"),
                   {{QStringLiteral("cdCli"), cdCli.isNull() ? QVariant(-999) : cdCli}});
    const int perfil = perfilAtual();
    // Newest entries first; the history key breaks ties between entries with the same time.
    kdv::SelectSQL(*qryHistorico,
                   QStringLiteral("SELECT OP.dsNomeAcesso, H.dsAcao, H.dtAcao, H.dsParametro, "
                                  "H.dsValorNovo, H.dsValorAnterior FROM HistPerfilConducaoCli H "
                                  "(NOLOCK) LEFT JOIN OP (NOLOCK) ON OP.cdOp = H.cdOp WHERE "
                                  "H.cdPerfilConducaoCli = :CD ORDER BY H.dtAcao DESC, "
                                  "H.cdHistPerfilConducaoCli DESC"),
                   {{QStringLiteral("CD"), perfil > 0 ? perfil : -999}});
    CarregaExcessoVelocidade(perfil);
    // Records the loaded speeds as the last accepted ones, which regraDaVelocidade restores after
    // a refusal. The keys are upper case because that is how the rule looks them up; without a
    // profile the values are null, so a refused entry becomes empty.
    aceitas_.clear();
    for (const auto& [max, min] : kPares)
        for (const char* c : {max, min})
            aceitas_.insert(
                QLatin1String(c).toString().toUpper(),
                perfil > 0 ? QueryPri->fieldByName(QLatin1String(c)).value() : QVariant());
    habilitaPerfil(perfil > 0);
    mostraTolerancia();
}

// Opens the list for a profile, with the operator's code for the CDOP column. A key of zero or
// less is replaced by -999, so the list is still opened when there is no profile.
void TfrmCadPerfilConducaoCli::CarregaExcessoVelocidade(int cdPerfil) {
    ExcessoVelocidade->abre(kdv::db::Params{{QStringLiteral("PAI"), cdPerfil > 0 ? cdPerfil : -999},
                                            {QStringLiteral("OP"), CodOperador}});
}

// A customer has at most one profile: "Novo" only without one, everything else only with one.
void TfrmCadPerfilConducaoCli::habilitaPerfil(bool ligado) {
    for (kdv::controls::DBEdit* e : velocidades_)
        e->setEnabled(ligado);
    edtTolerancia->setEnabled(ligado);
    ExcessoVelocidade->pbAdiciona()->setEnabled(ligado);
    ExcessoVelocidade->pbRemove()->setEnabled(ligado);
    btnSalvarExecVeloc->setEnabled(ligado);
    ExcessoVelocidade->grade()->setEnabled(ligado);
    grdAlertas->setEnabled(ligado);
    pbSalva->setEnabled(ligado);
    // The inverse of the rest: a customer with a profile cannot get a second one. pbNovoClick
    // passes true once the new row exists, which also blocks a second click.
    pbNovo->setEnabled(!ligado);
}

// Shows the tolerance for the loaded maximum speed without rain, and leaves the field blank when
// there is no profile or no speed, so that an unset speed does not show a tolerance worked out
// from 0.
void TfrmCadPerfilConducaoCli::mostraTolerancia() {
    const QVariant v = QueryPri->isActive() && QueryPri->rowCount() > 0
                           ? QueryPri->fieldByName(QStringLiteral("vlVelocMaxSemChuva")).value()
                           : QVariant();
    edtTolerancia->setText(v.isNull() || v.toString().trimmed().isEmpty()
                               ? QString()
                               : QString::number(kdv::ToleranciaVelocidade(v.toInt())));
}

// A maximum below its minimum is refused, from either side; equal values are accepted.
void TfrmCadPerfilConducaoCli::regraDaVelocidade(Field* campo) {
    // Putting the old value back changes the field and fires dataChanged again; the guard ends
    // that nested call.
    if (aplicandoRegra_)
        return;
    const QString nome = campo->fieldName().toUpper();
    // Done before the check, so the tolerance follows the typed value; if the value is refused it
    // is computed again further down.
    if (nome == QLatin1String("VLVELOCMAXSEMCHUVA"))
        mostraTolerancia();
    for (const auto& [max, min] : kPares) {
        const QString cMax = QLatin1String(max).toString().toUpper();
        const QString cMin = QLatin1String(min).toString().toUpper();
        if (nome != cMax && nome != cMin)
            continue;
        // Both sides are read from the row, where the new value already stands. A null on either
        // side passes, so the two speeds can be entered one after the other.
        const Field& fMax = QueryPri->fieldByName(cMax);
        const Field& fMin = QueryPri->fieldByName(cMin);
        if (!fMax.isNull() && !fMin.isNull() && fMax.asInteger() < fMin.asInteger()) {
            MsgAviso(QStringLiteral("O valor da velocidade máxima deve ser maior que o valor de "
                                    "velocidade mínima."),
                     kAtencao);
            const QScopedValueRollback regra(aplicandoRegra_, true);
            // Returns to the last accepted value. With 80 and 60 accepted, typing 50 as the
            // maximum gives 50 < 60, so the field goes back to 80; typing 90 as the minimum
            // likewise returns it to 60.
            campo->setValue(aceitas_.value(nome));
            // The guard silenced the notification for the restored value, so the tolerance has to
            // be refreshed by hand.
            if (nome == QLatin1String("VLVELOCMAXSEMCHUVA"))
                mostraTolerancia();
            return;
        }
        // Only the changed side is recorded, as the new value to fall back on; the other side
        // keeps its own last accepted value.
        aceitas_.insert(nome, campo->value());
    }
}

// Keeps the flags of an alert row consistent: a dependent flag cannot stay set without its main
// flag. Setting the dependent turns the main one on, and clearing the main one turns the dependent
// off.
void TfrmCadPerfilConducaoCli::regraDoAlerta(Field* campo) {
    if (aplicandoRegra_)
        return;
    // Held for the rest of the method, because each setValue below fires dataChanged for the field
    // it changes and would enter the rules again.
    const QScopedValueRollback regra(aplicandoRegra_, true);
    const auto f = [this](const char* nome) -> Field& {
        return qryAlertas->fieldByName(QLatin1String(nome));
    };
    const QString nome = campo->fieldName().toUpper();
    const int v = campo->asInteger();
    if (nome == QLatin1String("FLGERAALERTA")) {
        if (v == 0 && f("flGeraAlertaBaixado").asInteger() == 1)
            f("flGeraAlertaBaixado").setValue(0);
    } else if (nome == QLatin1String("FLGERAALERTABAIXADO")) {
        if (v == 1 && f("flGeraAlerta").asInteger() == 0)
            f("flGeraAlerta").setValue(1);
    } else if (nome == QLatin1String("FLGERANCONF")) {
        // Clearing the main flag takes the dependent flag and the type with it, so a row without
        // non-conformity does not keep a type. The fields are tested first, so those already at 0
        // are not written again.
        if (v == 0) {
            if (f("flGeraNConfBaixado").asInteger() == 1)
                f("flGeraNConfBaixado").setValue(0);
            if (f("cdTpNconf").asInteger() != 0)
                f("cdTpNconf").setValue(0);
        }
    } else if (nome == QLatin1String("FLGERANCONFBAIXADO")) {
        if (v == 1 && f("flGeraNConf").asInteger() == 0)
            f("flGeraNConf").setValue(1);
    }
    // A changed flag alters whether neighbouring cells are editable and what they show, so the
    // grid is repainted as a whole.
    grdAlertas->viewport()->update();
}

// "Tempo": the empty mask clears the row; otherwise the shared hh:mm rules.
bool TfrmCadPerfilConducaoCli::atribuiTempo(Field& campo, const QString& texto) {
    QString t = texto;
    // The mask leaves underscores for positions not typed. Turned into blanks, an untouched
    // "__:__" trims down to ":" and is recognised as empty.
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (t.trimmed().isEmpty() || t.trimmed() == QLatin1String(":")) {
        campo.setValue(QVariant());
        // Without a time the row carries no alert settings either, so they are set to null along
        // with it.
        for (const char* c : {"flGeraAlerta", "flGeraAlertaBaixado", "flGeraNConf", "cdTpNconf"})
            qryAlertas->fieldByName(QLatin1String(c)).setValue(QVariant());
        return true;
    }
    // Here the untyped positions count as zeros, on a copy of the text: "01:3_" is read as
    // "01:30".
    const kdv::customers::HoraDigitada h =
        kdv::customers::interpretaHora(QString(texto).replace(QLatin1Char('_'), QLatin1Char('0')));
    // The field keeps its earlier value when the time is refused; the user sees the message and
    // the caller gets false.
    if (!h.erro.isEmpty()) {
        Mensagem(h.erro, 1);
        return false;
    }
    // Stored again as two digits each for hours and minutes, the form HoraParaMinutos expects: 90
    // minutes gives 90 / 60 = 1 and 90 % 60 = 30, hence "01:30".
    campo.setValue(QStringLiteral("%1:%2")
                       .arg(h.minutos / 60, 2, 10, QLatin1Char('0'))
                       .arg(h.minutos % 60, 2, 10, QLatin1Char('0')));
    return true;
}

// A type another row of the list has: the last row goes and the choice is refused.
bool TfrmCadPerfilConducaoCli::aceitaTipo(const QVariant& tipo) {
    DataSet& q = *ExcessoVelocidade->dados();
    // An emptied type cannot repeat another row's; ValidaExcessoVelocidade reports missing types
    // when the profile is saved.
    if (tipo.isNull())
        return true;
    const int coluna = q.fieldByName(kTipo).index();
    // recNo counts from 1 while valueAt counts from 0. The current row is skipped below, otherwise
    // choosing its own type again would be refused as a duplicate.
    const int atual = q.recNo() - 1;
    for (int r = 0; r < q.rowCount(); ++r) {
        if (r == atual)
            continue;
        const QVariant v = q.valueAt(r, coluna);
        if (!v.isNull() && v.toInt() == tipo.toInt()) {
            Mensagem(QStringLiteral("* Registro já está no grid."), 1);
            // While the row is still being entered, cancelling drops the entry. For example, with
            // types 3 and 5 listed, choosing 3 in a new row matches row 0 and the new row
            // disappears.
            if (q.state() != DataSetState::Browse)
                q.cancel();
            else {
                q.last();
                q.deleteRecord();
            }
            return false;
        }
    }
    return true;
}

// Turns "hh:mm" into minutes, so "01:30" gives 1 * 60 + 30 = 90. Text shorter than five characters
// or without a colon in third place gives 0, which the validation and the writing treat as no time
// set.
int TfrmCadPerfilConducaoCli::HoraParaMinutos(const QString& hora) {
    QString t = hora.trimmed();
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    if (t.size() < 5 || t.at(2) != QLatin1Char(':'))
        return 0;
    return t.left(2).toInt() * 60 + t.mid(3, 2).toInt();
}

// Brings the user to the alert row and column that a message is about. The tab is shown even if
// the description is not found; the cell is then left as it was.
void TfrmCadPerfilConducaoCli::FocaAlerta(const QString& descricao, const QString& coluna) {
    pgcPerfilConducao->setCurrentWidget(tsAlertas);
    if (!qryAlertas->locate({QStringLiteral("dsDescricao")}, {descricao}))
        return;
    // The time column, used when coluna is empty or names no column of the grid.
    int c = 1;
    const auto& colunas = grdAlertas->dataModel()->columns();
    for (int i = 0; i < colunas.size(); ++i)
        if (!coluna.isEmpty() && colunas[i].fieldName.compare(coluna, Qt::CaseInsensitive) == 0)
            c = i;
    // The model row is the record number less one, so this has to follow the locate above, which
    // moves the record.
    const QModelIndex indice = grdAlertas->model()->index(qryAlertas->recNo() - 1, c);
    grdAlertas->setCurrentIndex(indice);
    grdAlertas->setFocus();
}

// Checks the whole alert grid before a save and stops at the first problem, with the cell focused.
// It looks first for rows lacking a type, then compares the times, and finally asks about empty
// times.
bool TfrmCadPerfilConducaoCli::ValidaAlertasNConf() {
    pgcPerfilConducao->setCurrentWidget(tsAlertas);
    if (!qryAlertas->isActive())
        return true;
    // Posts a row still being edited, so that the loop reads what the user last entered.
    qryAlertas->checkBrowseMode();
    const auto descricaoDe = [](int i) {
        return QString::fromUtf8(kdv::EventosPerfilConducao()[i].descricao);
    };
    QHash<QString, int> minutos;
    bool vazio = false;
    const int cDesc = qryAlertas->fieldByName(QStringLiteral("dsDescricao")).index();
    const int cTempo = qryAlertas->fieldByName(QStringLiteral("vlTempo")).index();
    const int cNConf = qryAlertas->fieldByName(QStringLiteral("flGeraNConf")).index();
    const int cTipo = qryAlertas->fieldByName(QStringLiteral("cdTpNconf")).index();
    for (int r = 0; r < qryAlertas->rowCount(); ++r) {
        const QString descricao = qryAlertas->valueAt(r, cDesc).toString().trimmed();
        const QString tempo = qryAlertas->valueAt(r, cTempo).toString();
        // Times are gathered by description because the rules compare different events, and the
        // order of rows in the grid need not follow the event table.
        minutos.insert(descricao, HoraParaMinutos(tempo));
        // Only an empty text counts here. A time of "00:00" does not raise the question at the
        // end, though it is also stored as not set.
        if (tempo.trimmed().isEmpty())
            vazio = true;
        const QVariant tipo = qryAlertas->valueAt(r, cTipo);
        // A row that generates a non-conformity needs a type; null, -1 and 0 all count as none
        // chosen.
        if (qryAlertas->valueAt(r, cNConf).toInt() == 1 &&
            (tipo.isNull() || tipo.toInt() == -1 || tipo.toInt() == 0)) {
            MsgAviso(QStringLiteral("Informe o \"TIPO DE NÃO CONFORMIDADE\" para o alerta \"") +
                         descricao + QStringLiteral("\"!"),
                     QStringLiteral("Aviso!"));
            FocaAlerta(descricao, QStringLiteral("cdTpNconf"));
            return false;
        }
    }
    // The numbers are positions in the event table, so reordering that table would make the rules
    // compare the wrong alerts. An event absent from the grid yields 0, the same as no time.
    const int MD = minutos.value(descricaoDe(0)), PD = minutos.value(descricaoDe(1));
    const int MP = minutos.value(descricaoDe(4)), PP = minutos.value(descricaoDe(5));
    const int NP = minutos.value(descricaoDe(6)), J = minutos.value(descricaoDe(7));
    const int PJ = minutos.value(descricaoDe(8));
    struct Regra {
        // True when the rule is broken and its message has to be shown.
        bool vale;
        const char* mensagem;
        // Position in the event table of the alert to focus, turned into a description by
        // descricaoDe; it is not a row of the grid.
        int linha;
    };
    // The conditions are computed up front and tried in this order, so the first broken one is
    // reported. Equal times are refused: with PD and MD both 240, PD >= MD holds. A comparison is
    // skipped when one of its times is 0, which leaves that case to the dependency rules.
    const Regra regras[] = {
        {PD > 0 && MD == 0,
         "O tempo do alerta \"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA\" depende da configuração do "
         "alerta \"TEMPO MÁXIMO DIREÇÃO CONTÍNUA\". Por favor, configure corretamente o tempo "
         "para os dois alertas, ou deixe-os em branco.",
         1},
        {PD > 0 && MD > 0 && PD >= MD,
         "O tempo do alerta \"POSSÍVEL EXCESSO DE DIREÇÃO CONTÍNUA\" deve ser menor que \"TEMPO "
         "MÁXIMO DIREÇÃO CONTÍNUA\".",
         1},
        {PP > 0 && MP == 0,
         "O tempo do alerta \"POSSÍVEL EXCESSO DE PERNOITE\" depende da configuração do alerta "
         "\"TEMPO MÁXIMO DE PERNOITE\". Por favor, configure corretamente o tempo para os dois "
         "alertas ou deixe-os em branco.",
         5},
        {NP > 0 && MP > 0 && NP >= MP,
         "O tempo do alerta \"TEMPO MÍNIMO DE PERNOITE\" deve ser menor que \"TEMPO MÁXIMO DE "
         "PERNOITE\".",
         6},
        {NP > 0 && PP > 0 && NP >= PP,
         "O tempo do alerta \"TEMPO MÍNIMO DE PERNOITE\" deve ser menor que \"POSSÍVEL EXCESSO "
         "DE PERNOITE\".",
         6},
        {PP > 0 && MP > 0 && PP >= MP,
         "O tempo do alerta \"POSSÍVEL EXCESSO DE PERNOITE\" deve ser menor que \"TEMPO MÁXIMO DE "
         "PERNOITE\".",
         5},
        // As the operators know it: this one names "POSSÍVEL EXCESSO JORNADA" and points at the
        // working day.
        {PJ > 0 && J == 0,
         "O tempo do alerta \"POSSÍVEL EXCESSO JORNADA\" depende da configuração do alerta "
         "\"JORNADA DE TRABALHO\". Por favor, configure corretamente o tempo para os dois "
         "alertas, ou deixe-os em branco.",
         7},
        {PJ > 0 && J > 0 && PJ >= J,
         "O tempo do alerta \"POSSÍVEL EXCESSO DE JORNADA\" deve ser menor que \"JORNADA DE "
         "TRABALHO\".",
         8},
    };
    for (const Regra& r : regras)
        if (r.vale) {
            MsgAviso(QString::fromUtf8(r.mensagem), kAtencao);
            FocaAlerta(descricaoDe(r.linha), QStringLiteral("vlTempo"));
            return false;
        }
    // Asked last, so the user confirms only a grid that passed the other checks. An answer other
    // than Yes stops the save.
    if (vazio &&
        ConfirmaSimNao(QStringLiteral("Existem registros com a coluna \"Tempo\" vazia. Deseja "
                                      "salvar estes registros SEM a configuração de \"Tempo\"?"),
                       QStringLiteral("Confirmação")) != kdv::ui::MsgButton::Yes)
        return false;
    return true;
}

// Checks each row of the speed list for a type and a nonzero speed, and stops at the first one
// lacking either.
bool TfrmCadPerfilConducaoCli::ValidaExcessoVelocidade() {
    DataSet& q = *ExcessoVelocidade->dados();
    // Posts the row being edited before the rows are read.
    q.checkBrowseMode();
    const int cTipo = q.fieldByName(kTipo).index();
    const int cVel = q.fieldByName(kVelocidade).index();
    for (int r = 0; r < q.rowCount(); ++r) {
        const QVariant tipo = q.valueAt(r, cTipo);
        const QVariant vel = q.valueAt(r, cVel);
        QString erro;
        if (tipo.isNull() || tipo.toInt() < 1)
            erro = QStringLiteral("* Selecione o Tipo de Veículo!");
        else if (vel.isNull() || vel.toInt() == 0)
            erro = QStringLiteral("* Informe a Velocidade!");
        if (!erro.isEmpty()) {
            pgcPerfilConducao->setCurrentWidget(tsVelocidade);
            // Makes the faulty row current, so the user lands on it; record numbers start at 1.
            q.setRecNo(r + 1);
            Mensagem(erro, 1);
            return false;
        }
    }
    return true;
}

// Every row of the profile goes inactive; the rows of the list come back or are added.
void TfrmCadPerfilConducaoCli::GravaExcessoVelocidade(int cdPerfil) {
    // Uses the connection of the profile query, on which PostRegistro opened the transaction, so
    // these statements are undone together with the others if a later one fails.
    kdv::db::Connection& banco = QueryPri->connection();
    const QVariant op = CodOperador;
    // Removed rows need no tracking this way. If rows 11 and 12 are stored and 12 was removed from
    // the list, both are switched off here and the loop switches on only 11. Run outside a
    // transaction, a failure halfway would leave rows of the profile inactive.
    banco.execute(QStringLiteral("UPDATE ControleVelTipoVeic SET FLATIVO = 0, cdOpAlter = :OP, "
                                 "cdOpIncl = :OP WHERE CDPERFILCONDUCAOCLI = :PERFIL"),
                  {{QStringLiteral("OP"), op}, {QStringLiteral("PERFIL"), cdPerfil}});
    const DataSet& q = *ExcessoVelocidade->dados();
    const int cChave = q.fieldByName(QStringLiteral("CDCONTROLEVELTIPOVEIC")).index();
    const int cTipo = q.fieldByName(kTipo).index();
    const int cVel = q.fieldByName(kVelocidade).index();
    for (int r = 0; r < q.rowCount(); ++r) {
        kdv::db::Params p{{QStringLiteral("PERFIL"), cdPerfil},
                          {QStringLiteral("TIPO"), q.valueAt(r, cTipo)},
                          {QStringLiteral("VEL"), q.valueAt(r, cVel)},
                          {QStringLiteral("OP"), op}};
        const QVariant chave = q.valueAt(r, cChave);
        // A row that came from the table has its key and is updated; one added in the form has
        // none yet and is inserted. The profile key in the condition keeps the update within this
        // profile.
        if (!chave.isNull() && chave.toInt() > 0) {
            p.set(QStringLiteral("CHAVE"), chave);
            banco.execute(
                QStringLiteral("UPDATE ControleVelTipoVeic SET VLVELOCEXCESSO = :VEL, CDTPVEIC = "
                               ":TIPO, FLATIVO = 1, cdOpAlter = :OP, cdOpIncl = :OP WHERE "
                               "CDPERFILCONDUCAOCLI = :PERFIL AND CDCONTROLEVELTIPOVEIC = :CHAVE"),
                p);
        } else {
            banco.execute(
                QStringLiteral("INSERT INTO ControleVelTipoVeic (CDGERRISCOCLI, CDOPERACAO, "
                               "CDPERFILCONDUCAOCLI, CDTPVEIC, VLVELOCEXCESSO, FLATIVO, cdOpIncl, "
                               "cdOpAlter) VALUES (NULL, NULL, :PERFIL, :TIPO, :VEL, 1, :OP, :OP)"),
                p);
        }
    }
}

// The event of an alert-grid row: the column names come from the event table alone, and a row
// outside it stops the writes.
const kdv::EventoPerfilConducao& TfrmCadPerfilConducaoCli::eventoDaLinha(int linha) const {
    const QString descricao =
        qryAlertas->valueAt(linha, qryAlertas->fieldByName(QStringLiteral("dsDescricao")).index())
            .toString();
    // The description is the only link between a grid row and its event, so both sides must carry
    // matching texts.
    const kdv::EventoPerfilConducao* e = kdv::EventoPorDescricao(descricao);
    if (!e)
        throw kdv::data::DataSetError(QStringLiteral("Tipo de alerta desconhecido: ") +
                                      descricao.trimmed());
    return *e;
}

// The five flag and type columns of every event, each by name from the event table.
void TfrmCadPerfilConducaoCli::GravaConfigAlertas(int cdPerfil) {
    kdv::db::Connection& banco = QueryPri->connection();
    for (const Membro& m : kMembros) {
        const int c = qryAlertas->fieldByName(QLatin1String(m.campo)).index();
        for (int r = 0; r < qryAlertas->rowCount(); ++r) {
            const kdv::EventoPerfilConducao& e = eventoDaLinha(r);
            // A column name cannot be a bound parameter, so it is joined into the text. The pieces
            // come from kMembros and the event table, not from the grid; the value itself is
            // bound.
            const QString coluna =
                QLatin1String(m.prefixo) + QString::fromLatin1(e.sufixo) + QLatin1String(m.sufixo);
            banco.execute(QStringLiteral(" UPDATE  PerfilConducaoCli  SET     ") + coluna +
                              QStringLiteral(" = :VALOR WHERE   cdPerfilConducaoCli = :CD"),
                          {{QStringLiteral("VALOR"), qryAlertas->valueAt(r, c).toInt()},
                           {QStringLiteral("CD"), cdPerfil}});
        }
    }
}

// The ten times in one statement; "00:00" and an empty time are written as not set.
void TfrmCadPerfilConducaoCli::GravaTemposAlertas(int cdPerfil) {
    const int cTempo = qryAlertas->fieldByName(QStringLiteral("vlTempo")).index();
    QStringList sets;
    kdv::db::Params p{{QStringLiteral("CD"), cdPerfil}};
    for (int r = 0; r < qryAlertas->rowCount(); ++r) {
        const kdv::EventoPerfilConducao& e = eventoDaLinha(r);
        const int minutos = HoraParaMinutos(qryAlertas->valueAt(r, cTempo).toString());
        // One parameter for each grid row, T0, T1 and so on, so the names stay distinct within the
        // single statement.
        const QString nome = QStringLiteral("T%1").arg(r);
        sets << QString::fromLatin1(e.colunaTempo) + QStringLiteral(" = :") + nome;
        // Stores minutes: "01:30" becomes 90, while 0 becomes null.
        p.set(nome, minutos > 0 ? QVariant(minutos) : QVariant());
    }
    // With no rows in the grid there would be nothing after SET, and the statement would be
    // invalid.
    if (sets.isEmpty())
        return;
    QueryPri->connection().execute(QStringLiteral(" UPDATE  PerfilConducaoCli SET ") +
                                       sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE cdPerfilConducaoCli = :CD"),
                                   p);
}

// The profile row, its speed list, its alert settings and its times: all or nothing.
bool TfrmCadPerfilConducaoCli::PostRegistro() {
    // Rows still being edited are posted here and on the next line, so that updatesPending and the
    // field values below include them.
    QueryPri->checkBrowseMode();
    ExcessoVelocidade->dados()->checkBrowseMode();
    kdv::db::Connection& banco = QueryPri->connection();
    // Decides whether the list is written. GravaExcessoVelocidade touches every row of the
    // profile, so it is skipped when the list was not changed.
    const bool listaPendente = ExcessoVelocidade->dados()->updatesPending();
    banco.beginTransaction();
    try {
        // Stays at the existing key when the profile row has no changes; for a new profile, the
        // key returned by the write below replaces it, and the later steps depend on it.
        int perfil = perfilAtual();
        if (QueryPri->updatesPending()) {
            QList<std::pair<QString, QVariant>> colunas;
            // Split on comma plus one space, so kCamposPerfil has to keep exactly that separator
            // or the names will not be found.
            for (const QString& c : kCamposPerfil.split(QStringLiteral(", ")))
                colunas.append({c, QueryPri->fieldByName(c).value()});
            const QVariant operador = QueryPri->fieldByName(QStringLiteral("cdOpAlter")).value();
            const QVariant quando = QueryPri->fieldByName(QStringLiteral("dtAlter")).value();
            perfil = kdv::GravaPerfilConducaoCli(
                banco, QueryPri->fieldByName(QStringLiteral("CdCli")).asInteger(), colunas,
                operador.isNull() ? kdv::CodigoUsuario().toInt() : operador.toInt(),
                quando.isNull() ? QDateTime::currentDateTime() : quando.toDateTime());
            // Without a key the following updates would match no profile, so the save is abandoned
            // and rolled back.
            if (perfil <= 0)
                throw kdv::data::DataSetError(QStringLiteral("o código do perfil não foi gerado."));
        }
        if (listaPendente)
            GravaExcessoVelocidade(perfil);
        // The alert flags and times are written on every save, changed or not. They come after the
        // profile because they update its row, which must already exist.
        GravaConfigAlertas(perfil);
        GravaTemposAlertas(perfil);
        banco.commit();
    } catch (const kdv::data::Abort&) {
        banco.rollback();
        return false;
    } catch (const std::exception& e) {
        banco.rollback();
        MsgAviso(kFalha + textoDoErro(e), kAtencao);
        return false;
    }
    // Reached only after the commit, so a failed save leaves the profile's changes pending and the
    // user can try again.
    QueryPri->commitUpdates();
    Modificado = false;
    return true;
}

void TfrmCadPerfilConducaoCli::pbNovoClick() {
    // Starting a new profile would lose unsaved changes, so the user is asked first and can stay.
    if (Modificado && !ConfirmaAlteracoes())
        return;
    // Inserting needs an open data set, and the query is closed when the customer's text was
    // erased.
    if (!QueryPri->isActive())
        CarregaPerfis();
    QueryPri->last();
    // Fires newRecord, whose handler fills in the customer and the operator.
    QueryPri->insert();
    const bool editando = QueryPri->state() != DataSetState::Browse;
    // Unlocks the edits for the new row, or leaves them locked if the insert did not put the data
    // set into an editing state.
    habilitaPerfil(editando);
    FocaPrimeiroCampo();
}

void TfrmCadPerfilConducaoCli::pbSalvaClick() {
    // The alerts are checked whether or not they were changed, since they are written on every
    // save; the speed list is checked only if it has pending rows.
    if (!ValidaAlertasNConf())
        return;
    ExcessoVelocidade->dados()->checkBrowseMode();
    if (ExcessoVelocidade->dados()->updatesPending() && !ValidaExcessoVelocidade())
        return;
    // On any other result the form keeps its contents, without a reload that would discard them.
    if (salvaBase() != ResultadoSalva::Gravou)
        return;
    PerfilAlterado = false;
    // Reads everything back, so rows added in the form now carry the keys given by the database
    // and the history shows its current entries.
    CarregaPerfis();
}

// The list's own save: its changed, new and removed rows in one transaction.
void TfrmCadPerfilConducaoCli::btnSalvarExecVelocClick() {
    // A list row needs the key of a stored profile, so a new profile has to be saved with the main
    // button first.
    if (perfilAtual() <= 0) {
        Mensagem(QStringLiteral("Perfil de condução inválido"), 1);
        return;
    }
    DataSet& q = *ExcessoVelocidade->dados();
    if (q.isActive() && q.rowCount() > 0) {
        const Field& tipo = q.fieldByName(kTipo);
        // Tests the row the cursor is on before checkBrowseMode posts it, so an incomplete entry
        // is still open for correction after the message.
        if (tipo.isNull() || tipo.asInteger() < 1) {
            Mensagem(QStringLiteral("Tipo de veículo não selecionado."), 1);
            return;
        }
        if (q.fieldByName(kVelocidade).isNull()) {
            Mensagem(QStringLiteral("Velocidade não informada."), 1);
            return;
        }
    }
    q.checkBrowseMode();
    // Given the profile's key before the updates are applied, since the insert statement stores it
    // in each new row.
    ExcessoVelocidade->prepara(perfilAtual());
    kdv::db::Connection& banco = q.connection();
    banco.beginTransaction();
    try {
        q.applyUpdatesKept();
        banco.commit();
    } catch (const kdv::data::Abort&) {
        banco.rollback();
        return;
    } catch (const std::exception& e) {
        banco.rollback();
        MsgAviso(kFalha + textoDoErro(e), kAtencao);
        return;
    }
    // Marks the changes as done only once the commit succeeded; the error paths above return
    // before reaching it.
    q.commitUpdates();
    // Rows just inserted come back with their keys. Without the reload, a later save of the
    // profile would see them as new and insert them a second time.
    CarregaExcessoVelocidade(perfilAtual());
}
