/*
 * Drives a data-entry form over one dataset, cdSetPri, whose rows say what happens when a vehicle
 * enters, leaves or stays in a target: a command, a macro or an alert, under conditions of scope,
 * stop, boarding authorisation and time. The constructor builds and binds the controls, FormCreate
 * opens the lists through DmAlvo, and Inicializa then reads the user's rights. Field changes come
 * back through dataChanged to the change handlers, which enable or clear dependent inputs. The
 * check lists, the execution choice and the cbNConfs lookup have no field binding, so
 * mostraRegistro loads them by hand and the save path writes them back. The rows of both check
 * lists are matched to codes by position in codigosAlertas_.
 */
#include "maps/targets/UCadAlvoAcao.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UPlaca.h"
#include "core/lib/USQL.h"
#include "maps/targets/UCadAlvoCli.h"
#include "maps/targets/UConAlvoAcao.h"
#include "maps/targets/UDmAlvo.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBTimeEdit.h"
#include "platform/data/Values.h"
#include "platform/forms/Forms.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Radio groups store the position of the chosen item, so this is the third entry of rgTpEntSai:
// entry is 0, exit is 1, permanence is 2.
constexpr int kPermanencia = 2;
// Third entry of the condition and stop groups, "Indiferente". FormCreate also uses it as a button
// index, so it must stay equal to that item's position.
constexpr int kIndiferenteValor = 2;

// A field's value as the radio groups and drop-downs store it; -1 when null.
int valor(const DataSet& ds, const char* campo) {
    // A closed dataset and an unknown field take the same path as a null value, so handlers can
    // run before the main dataset is open. The -1 they then get matches no radio position, since
    // those start at 0.
    const kdv::data::Field* f = ds.isActive() ? ds.findField(QLatin1String(campo)) : nullptr;
    return f && !f->isNull() ? int(f->asInteger()) : -1;
}

}  // namespace

// The controls are created before the signals are connected, because the handlers touch them. No
// data is opened here: the datasets are only created and named, and DmAlvo, which links them, does
// not exist until FormCreate.
TfrmCadAlvoAcao::TfrmCadAlvoAcao(QWidget* owner) : TfrmCadBaseCDS1(owner) {
    setObjectName(QStringLiteral("frmCadAlvoAcao"));
    setWindowTitle(QStringLiteral("Cadastro de Eventos e Macros Padrão"));
    setMdiChild(true);
    NomeTela = QStringLiteral("Cadastro de Eventos e Macros Padrão");
    lTitulo->setText(QStringLiteral("Ações do Alvo"));
    const auto lista = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    cdsTpAlvo = lista("cdsTpAlvo");
    cdsCliente = lista("cdsCliente");
    cdsGerRiscoCli = lista("cdsGerRiscoCli");
    cdsCMD = lista("cdsCMD");
    cdsMacro = lista("cdsMacro");
    cdsTpNConf = lista("cdsTpNConf");
    cdsNconfs = lista("cdsNconfs");
    cdsConsulta = lista("cdsConsulta");
    criaControles();

    connect(cdSetPri, &DataSet::dataChanged, this, [this](kdv::data::Field* f) {
        // A null field is treated as a change of the whole row and runs the four dependent
        // handlers. A named field runs only its own: a change to FLTIPOPARADA calls
        // tipoParadaChange and then aplicaDireitos.
        const QString nome = f ? f->fieldName().toUpper() : QString();
        if (!f || nome == QLatin1String("FLTIPORELAC"))
            tipoRelacChange();
        if (!f || nome == QLatin1String("FLTIPOPARADA"))
            tipoParadaChange();
        if (!f || nome == QLatin1String("FLCONDICHORA"))
            condicHoraChange();
        if (!f || nome == QLatin1String("FLTPENTSAI"))
            tpEntSaiChange();
        aplicaDireitos();
    });
    // After these three events a different row, or the row's earlier values, may be on show. The
    // bound controls follow the dataset, but the check lists, the execution choice and cbNConfs
    // must be filled again by mostraRegistro.
    for (auto sinal : {&DataSet::afterScroll, &DataSet::afterCancel, &DataSet::afterOpen})
        connect(cdSetPri, sinal, this, [this] { mostraRegistro(); });
    connect(cdSetPri, &DataSet::stateChanged, this, [this] { aplicaDireitos(); });
    // Typing starts an edit only under the change right; new rows are always typed in.
    connect(cdSetPri, &DataSet::beforeEdit, this, [this] {
        // Throwing here refuses the edit. editandoLista_ is raised only around the edit that
        // alertaClicado starts, and for that path the right is applied earlier, when
        // aplicaDireitos enables or disables the list items.
        if (!direitoAlterar_ && !editandoLista_)
            throw kdv::data::Abort();
    });
    // The controls' defaults are the new row's.
    connect(cdSetPri, &DataSet::newRecord, this, [this] {
        // Starting a new row at "Indiferente" keeps the time window and the minimum and maximum
        // times disabled until the user picks a condition that needs them.
        for (const char* campo : {"FLCONDICHORA", "FLCONDICAE", "FLTIPOPARADA"})
            cdSetPri->fieldByName(QLatin1String(campo)).setValue(kIndiferenteValor);
    });
    connect(pbNovo, &QPushButton::clicked, this, [this] {
        // The state is tested because a click need not lead to an insert; without a new row there
        // is nothing to mark as modified.
        if (cdSetPri->state() == DataSetState::Insert)
            Modificado = true;
    });
    // After the base's save: the same statement read again, the type focused.
    connect(pbSalva, &QPushButton::clicked, this, [this] {
        if (!Salvou)
            return;
        // The flag is consumed at once, so a later click that saves nothing does not reopen the
        // dataset. The reopening fires afterOpen, which brings the unbound controls back in line
        // with the stored row.
        Salvou = false;
        cdSetPri->close();
        cdSetPri->open();
        kdv::controls::FocaControle(cbTipoAlvo);
    });
}

// Builds the form row by row, with linha moved on by hand after each row. Qt's default tab order
// follows the order of creation, so moving a block here also changes the keyboard path.
void TfrmCadAlvoAcao::criaControles() {
    using kdv::controls::DBEdit;
    using kdv::controls::DBLookupComboBox;
    using kdv::controls::DBRadioGroup;
    QWidget* corpo = Panel1;
    auto* grade = new QGridLayout(corpo);
    int linha = 0;
    // The grid has two label and control pairs per row, so a logical column covers two grid
    // columns. With coluna 1 the label goes to grid column 2 and the control to column 3.
    const auto poe = [&](const QString& rotulo, QWidget* controle, int coluna = 0) {
        auto* l = new QLabel(rotulo, corpo);
        l->setBuddy(controle);
        grade->addWidget(l, linha, coluna * 2);
        grade->addWidget(controle, linha, coluna * 2 + 1);
    };
    // A null campo leaves the lookup without a field. cbNConfs is made that way: mostraRegistro
    // sets its key and cdSetPriBeforePost copies it to the row.
    const auto lookup = [&](const char* nome, const char* campo) {
        auto* c = new DBLookupComboBox(corpo);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(260);
        if (campo)
            c->setDataSource(cdSetPri, QLatin1String(campo));
        return c;
    };
    const auto edit = [&](const char* nome, const char* campo, int tamanho) {
        auto* e = new DBEdit(corpo);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        e->setDataSource(cdSetPri, QLatin1String(campo));
        return e;
    };
    const auto radio = [&](const char* nome, const char* campo, const QString& titulo,
                           const QStringList& itens) {
        auto* r = new DBRadioGroup(corpo);
        r->setObjectName(QLatin1String(nome));
        r->setTitle(titulo);
        // Each item's stored value is its position as text, so three items give "0", "1" and "2".
        // Reordering the captions of a group would therefore change the meaning of rows already
        // saved.
        QStringList valores;
        for (int i = 0; i < itens.size(); ++i)
            valores << QString::number(i);
        r->setItems(itens, valores);
        r->setDataSource(cdSetPri, QLatin1String(campo));
        // The checks focus the group: its first button takes the focus.
        r->setFocusPolicy(Qt::StrongFocus);
        // The buttons must exist by now, so this has to come after setItems. For a group without
        // buttons value(0) yields null and no proxy is set.
        r->setFocusProxy(r->findChildren<QRadioButton*>().value(0));
        return r;
    };

    cbTipoAlvo = lookup("cbTipoAlvo", "CDTPALVO");
    poe(QStringLiteral("Tipo de Alvo"), cbTipoAlvo);
    cbTipoRelac = new QComboBox(corpo);
    cbTipoRelac->setObjectName(QStringLiteral("cbTipoRelac"));
    // The scope code travels as item data, not as the list position, so these entries can be
    // reordered without touching stored values.
    const QList<std::pair<int, QString>> escopos{{RegraGR, QStringLiteral("Regra GR")},
                                                 {Viagem, QStringLiteral("Viagem")},
                                                 {Monitoracao, QStringLiteral("Monitoração")},
                                                 {Cliente, QStringLiteral("Cliente")},
                                                 {Generico, QStringLiteral("Genérico")}};
    for (const auto& [v, texto] : escopos)
        cbTipoRelac->addItem(texto, v);
    cbTipoRelac->setCurrentIndex(-1);
    linkTipoRelac_ = new kdv::controls::FieldDataLink(cbTipoRelac);
    linkTipoRelac_->onRefresh = [this] {
        const QSignalBlocker bloqueio(cbTipoRelac);
        const QVariant v = linkTipoRelac_->value();
        // findData returns -1 for a code that is not in the list, so an unknown scope shows as
        // blank, just as a null one does.
        cbTipoRelac->setCurrentIndex(v.isNull() ? -1 : cbTipoRelac->findData(v.toInt()));
    };
    linkTipoRelac_->setDataSource(cdSetPri, QStringLiteral("FLTIPORELAC"));
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex, so
    // showing a row does not write the scope back to it.
    connect(cbTipoRelac, &QComboBox::activated, this,
            [this](int i) { linkTipoRelac_->write(cbTipoRelac->itemData(i)); });
    poe(QStringLiteral("Alvo relacionado a:"), cbTipoRelac, 1);
    ++linha;
    cbCliente = lookup("cbCliente", "CDCLI");
    cbCliente->setListText([](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("DSNOME")).toString() + QStringLiteral(" - ") +
               kdv::maps::TDmAlvo::formataCPFCNPJ(r.value(QStringLiteral("NRCGCCPF")).toString());
    });
    poe(QStringLiteral("Cliente"), cbCliente);
    cbGerRiscoCli = lookup("cbGerRiscoCli", "CDGERRISCOCLI");
    poe(QStringLiteral("PGR cliente"), cbGerRiscoCli, 1);
    ++linha;
    edViag = edit("edViag", "CDVIAG", 10);
    poe(QStringLiteral("Nº Aut. Emb."), edViag);
    edPlaca = new kdv::controls::DBMaskEdit(corpo);
    edPlaca->setObjectName(QStringLiteral("edPlaca"));
    edPlaca->setCharCase(kdv::controls::CharCase::Upper);
    edPlaca->setEditMask(QStringLiteral(">aaaaaaa;0;_"));
    edPlaca->setDataSource(cdSetPri, QStringLiteral("NRPLACAVEIC"));
    poe(QStringLiteral("Placa veículo"), edPlaca, 1);
    ++linha;
    rgTpEntSai = radio("rgTpEntSai", "FLTPENTSAI", QStringLiteral("Ação do Alvo?"),
                       {QStringLiteral("Entrada no Alvo"), QStringLiteral("Saída do Alvo"),
                        QStringLiteral("Permanência")});
    grade->addWidget(rgTpEntSai, linha, 0, 1, 2);
    rgExecutaPerm = new QGroupBox(QStringLiteral("Quanto a execução do alerta"), corpo);
    rgExecutaPerm->setObjectName(QStringLiteral("rgExecutaPerm"));
    auto* execucao = new QHBoxLayout(rgExecutaPerm);
    auto* grupo = new QButtonGroup(rgExecutaPerm);
    grupo->setObjectName(QStringLiteral("grupoExecutaPerm"));
    // The ids count from 0 in the order of the texts, while FLEXECUTAPERM holds the id plus one.
    // "Todas" has id 1 and is stored as 2.
    int id = 0;
    for (const QString& texto :
         {QStringLiteral("Somente a primeira vez"), QStringLiteral("Todas")}) {
        auto* b = new QRadioButton(texto, rgExecutaPerm);
        grupo->addButton(b, id++);
        execucao->addWidget(b);
    }
    // Hidden until tpEntSaiChange finds permanence as the row's action; for entry and exit the
    // choice has no use.
    rgExecutaPerm->hide();
    grade->addWidget(rgExecutaPerm, linha, 2, 1, 2);
    ++linha;
    edHistMonit = edit("edHistMonit", "DSHISTMONIT", 50);
    poe(QStringLiteral("Histórico monitoração"), edHistMonit);
    cbComando = lookup("cbComando", "CDCOMANDO");
    poe(QStringLiteral("Comando"), cbComando, 1);
    ++linha;
    cbMacro = lookup("cbMacro", "CDMACRO");
    poe(QStringLiteral("Macro"), cbMacro);
    edDsMacro = edit("edDsMacro", "DSMACRO", 50);
    poe(QStringLiteral("Preenchimento da macro"), edDsMacro, 1);
    ++linha;
    cbTpNConf = lookup("cbTpNConf", "CDTPNCONF");
    cbTpNConf->setClearKey(Qt::Key_Delete);
    poe(QStringLiteral("Alerta a ser gerado"), cbTpNConf);
    cbNConfs = lookup("cbNConfs", nullptr);
    poe(QStringLiteral("Não conformidade a ser enviada"), cbNConfs, 1);
    ++linha;
    const QStringList condicao{QStringLiteral("Não executa"), QStringLiteral("Executa"),
                               QStringLiteral("Indiferente")};
    rgCondicAE = radio("rgCondicAE", "FLCONDICAE", QStringLiteral("Se existir AE:"), condicao);
    grade->addWidget(rgCondicAE, linha, 0, 1, 2);
    rgCondicHora = radio("rgCondicHora", "FLCONDICHORA",
                         QStringLiteral("Dentro do horário informado:"), condicao);
    grade->addWidget(rgCondicHora, linha, 2, 1, 2);
    ++linha;
    edHoraIni = new kdv::controls::DBTimeEdit(corpo);
    edHoraIni->setObjectName(QStringLiteral("edHoraIni"));
    edHoraIni->setDataSource(cdSetPri, QStringLiteral("VLHORAINI"));
    poe(QStringLiteral("Hora início"), edHoraIni);
    edHoraFim = new kdv::controls::DBTimeEdit(corpo);
    edHoraFim->setObjectName(QStringLiteral("edHoraFim"));
    edHoraFim->setDataSource(cdSetPri, QStringLiteral("VLHORAFIM"));
    poe(QStringLiteral("Hora fim"), edHoraFim, 1);
    ++linha;
    rgTipoParada =
        radio("rgTipoParada", "FLTIPOPARADA", QStringLiteral("Tipo de parada"),
              {QStringLiteral("Não Permitida"), QStringLiteral("Obrigatória"), condicao.at(2)});
    grade->addWidget(rgTipoParada, linha, 0, 1, 2);
    rgSentido = radio("rgSentido", "FLSENTIDO", QStringLiteral("Sentido do Alvo :"),
                      {QStringLiteral("Sul"), QStringLiteral("Norte"), QStringLiteral("Oeste"),
                       QStringLiteral("Leste")});
    grade->addWidget(rgSentido, linha, 2, 1, 2);
    ++linha;
    edTempoMin = edit("edTempoMin", "VLTEMPOMIN", 5);
    poe(QStringLiteral("Tempo mínimo"), edTempoMin);
    edTempoMax = edit("edTempoMax", "VLTEMPOMAX", 5);
    poe(QStringLiteral("Tempo máximo"), edTempoMax, 1);
    ++linha;
    const auto checkList = [&](const char* nome, const QString& titulo, int coluna) {
        auto* caixa = new QGroupBox(titulo, corpo);
        auto* l = new QVBoxLayout(caixa);
        auto* w = new QListWidget(caixa);
        w->setObjectName(QLatin1String(nome));
        l->addWidget(w);
        grade->addWidget(caixa, linha, coluna * 2, 1, 2);
        // itemChanged also fires when code changes a check mark or an item's flags. Code that
        // fills or refreshes these lists must block their signals, or alertaClicado would take it
        // for a click and start an edit.
        connect(w, &QListWidget::itemChanged, this,
                [this, w](QListWidgetItem* item) { alertaClicado(w, item); });
        return w;
    };
    clbNaoGerarAlertas =
        checkList("clbNaoGerarAlertas", QStringLiteral("Alertas que NÃO devem ser gerados"), 0);
    clbGerarAlertas =
        checkList("clbGerarAlertas", QStringLiteral("Alertas que devem ser gerados"), 1);
    grade->setRowStretch(linha, 1);
    ++linha;
    pbCancela = kdv::forms::newButton(corpo, "pbCancela", QStringLiteral("&Cancelar"),
                                      "Cancela a inclusão ou alteração de registro");
    btnAlvosCliente = kdv::forms::newButton(corpo, "btnAlvosCliente",
                                            QStringLiteral("Alvos do Cliente"), "Alvos do Cliente");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(pbCancela);
    botoes->addWidget(btnAlvosCliente);
    botoes->addStretch();
    grade->addLayout(botoes, linha, 0, 1, 4);
    btnAlvosCliente->hide();

    PrimeiroCampo = cbTipoAlvo;
    kdv::forms::connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
    kdv::forms::connectGuarded(btnAlvosCliente, this, [this] { btnAlvosClienteClick(); });
    connect(edPlaca, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { placaExit(); }); });
    connect(edViag, &QLineEdit::editingFinished, this,
            [this] { kdv::forms::guarded([this] { viagExit(); }); });
    cbCliente->installEventFilter(this);
    cbNConfs->installEventFilter(this);
}

// Combo boxes have no editingFinished signal, so leaving them is detected by the loss of focus.
// The event is still passed on to the base, so it is not swallowed here.
bool TfrmCadAlvoAcao::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == cbCliente || watched == cbNConfs))
        kdv::forms::guarded([this] { clienteExit(); });
    return TfrmCadBaseCDS1::eventFilter(watched, event);
}

void TfrmCadAlvoAcao::FormCreate() {
    // Must exist before abreListas, which opens the main dataset and links the lists through it.
    // FormClose deletes it again.
    DmAlvo = new kdv::maps::TDmAlvo(this);
    TfrmCadBaseCDS1::FormCreate();
    abreListas();
    // The controls' defaults while no row is shown.
    for (auto* r : {rgCondicHora, rgCondicAE, rgTipoParada})
        if (auto* b = r->findChildren<QRadioButton*>().value(kIndiferenteValor))
            b->setChecked(true);
}

void TfrmCadAlvoAcao::abreListas() {
    // "-1" stands for no row to show; RecebePesquisa passes the same value when a search returns
    // no codes. The main dataset is thus open from the start, and the bound controls and handlers
    // can use its fields.
    DmAlvo->abreAlvoAcao(*cdSetPri, QStringLiteral("-1"));
    const auto abre = [this](DataSet* ds, const char* provedor) {
        DmAlvo->liga(*ds, QLatin1String(provedor));
        ds->open();
    };
    abre(cdsNconfs, "dspNconfs");
    DmAlvo->liga(*cdsTpAlvo, QStringLiteral("dspTpAlvo"));
    // Only active target types are offered for choice. The filter is set before the list is
    // opened, so inactive ones do not appear in between.
    cdsTpAlvo->setFilter(QStringLiteral("FLATIVO = 1"));
    cdsTpAlvo->setFiltered(true);
    cdsTpAlvo->open();
    abre(cdsCliente, "dspCliente");
    abre(cdsCMD, "dspCMD");
    abre(cdsTpNConf, "dspTpNConf");
    abre(cdsMacro, "dspMacro");
    DmAlvo->liga(*cdsGerRiscoCli, QStringLiteral("dspGerRiscoCli"));
    // No customer is known yet, so the list is opened with -1 as a placeholder. clienteExit
    // reopens it with the row's customer.
    cdsGerRiscoCli->params().set(QStringLiteral("CDCLI"), -1);
    cdsGerRiscoCli->open();
    // Linked but not opened: consulta supplies a statement each time it needs this dataset.
    DmAlvo->liga(*cdsConsulta, QStringLiteral("dspConsulta"));

    cbTipoAlvo->setListSource(cdsTpAlvo, QStringLiteral("CDTPALVO"), QStringLiteral("DSTPALVO"));
    cbCliente->setListSource(cdsCliente, QStringLiteral("CDPFJ"), QStringLiteral("DSNOME"));
    cbGerRiscoCli->setListSource(cdsGerRiscoCli, QStringLiteral("CDGERRISCOCLI"),
                                 QStringLiteral("DSNOMEREGRA"));
    cbComando->setListSource(cdsCMD, QStringLiteral("CDCOMANDO"), QStringLiteral("DSCMD"));
    cbMacro->setListSource(cdsMacro, QStringLiteral("CDMACRO"), QStringLiteral("DSMACRO"));
    cbTpNConf->setListSource(cdsTpNConf, QStringLiteral("CDTPNCONF"),
                             QStringLiteral("DSTIPONCONF"));
    cbNConfs->setListSource(cdsNconfs, QStringLiteral("CDTPNCONF"), QStringLiteral("DSTIPONCONF"));

    // Both check lists hold the alert types in the list's order, their codes kept alongside.
    codigosAlertas_.clear();
    // Adding items and setting their check state emits itemChanged, which leads to alertaClicado.
    // Without the blockers, filling the lists could start an edit on the main dataset.
    const QSignalBlocker b1(clbNaoGerarAlertas);
    const QSignalBlocker b2(clbGerarAlertas);
    clbNaoGerarAlertas->clear();
    clbGerarAlertas->clear();
    for (cdsTpNConf->first(); !cdsTpNConf->eof(); cdsTpNConf->next()) {
        // The code is appended in the same pass as the two items, so index i here is row i in both
        // lists. alertasMarcados, marcaAlertas and the pairing in alertaClicado rely on this, so
        // neither list may be sorted or filtered on its own.
        codigosAlertas_ << cdsTpNConf->fieldByName(QStringLiteral("CDTPNCONF")).value();
        const QString texto = cdsTpNConf->fieldByName(QStringLiteral("DSTIPONCONF")).asString();
        for (QListWidget* w : {clbNaoGerarAlertas, clbGerarAlertas}) {
            auto* item = new QListWidgetItem(texto, w);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

void TfrmCadAlvoAcao::Inicializa() {
    TfrmCadBaseCDS1::Inicializa();
    // The rights are dropped first, so a CodModulo of 0 or less leaves the form without them.
    // CodModulo must therefore be set before Inicializa is called.
    direitoIncluir_ = direitoAlterar_ = direitoExcluir_ = direitoPesquisar_ = direitoNavegar_ =
        direitoAlvosCliente_ = false;
    if (CodModulo > 0) {
        direitoIncluir_ = kdv::PossuiDireitoAcesso(QStringLiteral("200018001"));
        direitoAlterar_ = kdv::PossuiDireitoAcesso(QStringLiteral("200018002"));
        direitoExcluir_ = kdv::PossuiDireitoAcesso(QStringLiteral("200018003"));
        direitoPesquisar_ = kdv::PossuiDireitoAcesso(QStringLiteral("200018004"));
        direitoNavegar_ = kdv::PossuiDireitoAcesso(QStringLiteral("200018005"));
    }
    aplicaDireitos();
}

void TfrmCadAlvoAcao::FormClose() {
    TfrmCadBaseCDS1::FormClose();
    // The loops that read or set the check marks stop at the size of this list, so once it is
    // empty they do nothing, even if closing the datasets below triggers a handler.
    codigosAlertas_.clear();
    for (DataSet* ds : {cdSetPri, cdsTpAlvo, cdsCliente, cdsGerRiscoCli, cdsCMD, cdsMacro,
                        cdsTpNConf, cdsNconfs, cdsConsulta})
        ds->close();
    // Deleted only after the datasets it linked have been closed. The pointer is reset so that it
    // does not dangle, and FormCreate makes a new object.
    delete DmAlvo;
    DmAlvo = nullptr;
}

bool TfrmCadAlvoAcao::editando() const {
    const DataSetState s = cdSetPri->state();
    return s == DataSetState::Insert || s == DataSetState::Edit;
}

// Rights decide which buttons are visible, and the dataset's state decides which are enabled. It
// runs on each data and state change as well as after mostraRegistro, so it must stay cheap and
// must not alter the row.
void TfrmCadAlvoAcao::aplicaDireitos() {
    const bool mudando = editando();
    const bool salvar = direitoIncluir_ || direitoAlterar_;
    pbNovo->setVisible(direitoIncluir_);
    pbNovo->setEnabled(!mudando);
    pbSalva->setVisible(salvar);
    pbSalva->setEnabled(mudando);
    pbCancela->setVisible(salvar);
    pbCancela->setEnabled(mudando);
    pbExclui->setVisible(direitoExcluir_);
    pbExclui->setEnabled(!mudando);
    pbPesquisa->setVisible(direitoPesquisar_);
    pbPesquisa->setEnabled(!mudando);
    const bool ativo = cdSetPri->isActive() && !cdSetPri->isEmpty();
    // recNo counts from 1. On row 3 of 5 the four navigation buttons are enabled while browsing;
    // with a single row, both ends are reached and the four are disabled. A closed or empty
    // dataset counts as being at both ends.
    const bool noInicio = !ativo || cdSetPri->recNo() <= 1;
    const bool noFim = !ativo || cdSetPri->recNo() >= cdSetPri->recordCount();
    for (QPushButton* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo})
        b->setVisible(direitoNavegar_);
    pbPrimeiro->setEnabled(!noInicio && !mudando);
    pbAnterior->setEnabled(!noInicio && !mudando);
    pbProximo->setEnabled(!noFim && !mudando);
    pbUltimo->setEnabled(!noFim && !mudando);
    btnAlvosCliente->setVisible(direitoAlvosCliente_);
    btnAlvosCliente->setEnabled(direitoAlvosCliente_ && salvar &&
                                cdSetPri->state() == DataSetState::Browse && ativo);
    const bool nova = cdSetPri->state() == DataSetState::Insert;
    // A row being inserted needs the include right and an existing row the change right. ativo is
    // not required for a new row, since the first one may be typed into a dataset that is still
    // empty.
    const bool listas = (direitoIncluir_ && nova) || (direitoAlterar_ && ativo && !nova);
    // setFlags emits itemChanged too. Unblocked, a mere refresh of the rights would reach
    // alertaClicado, put the row into edit and mark the form as modified.
    const QSignalBlocker b1(clbNaoGerarAlertas);
    const QSignalBlocker b2(clbGerarAlertas);
    for (QListWidget* w : {clbNaoGerarAlertas, clbGerarAlertas})
        for (int i = 0; i < w->count(); ++i) {
            QListWidgetItem* item = w->item(i);
            item->setFlags(listas ? item->flags() | Qt::ItemIsEnabled
                                  : item->flags() & ~Qt::ItemIsEnabled);
        }
}

void TfrmCadAlvoAcao::anulaSeEditando(const char* campo) {
    // The change handlers also run while the user only browses, and there a row must not be
    // altered. Outside insert and edit the call does nothing.
    if (!editando())
        return;
    kdv::data::Field& f = cdSetPri->fieldByName(QLatin1String(campo));
    // Skipping fields that are already null avoids a needless change notification, which would run
    // the dataChanged handler again.
    if (!f.isNull())
        f.clear();
}

// Each of the three scopes tested here has its own key field, and only the active one may hold a
// value. Going from Viagem to Monitoracao clears CDVIAG, disables edViag and enables edPlaca. With
// Cliente or Generico the three inputs are disabled and, during an edit, their fields are cleared.
void TfrmCadAlvoAcao::tipoRelacChange() {
    const int escopo = valor(*cdSetPri, "FLTIPORELAC");
    cbGerRiscoCli->setEnabled(escopo == RegraGR);
    edViag->setEnabled(escopo == Viagem);
    edPlaca->setEnabled(escopo == Monitoracao);
    if (escopo != RegraGR)
        anulaSeEditando("CDGERRISCOCLI");
    if (escopo != Viagem)
        anulaSeEditando("CDVIAG");
    if (escopo != Monitoracao)
        anulaSeEditando("NRPLACAVEIC");
}

void TfrmCadAlvoAcao::tipoParadaChange() {
    const int parada = valor(*cdSetPri, "FLTIPOPARADA");
    // Only an explicit "Indiferente" clears the times. A null stop type gives -1, which disables
    // the two inputs below but leaves their fields as they are.
    if (parada == kIndiferenteValor) {
        anulaSeEditando("VLTEMPOMIN");
        anulaSeEditando("VLTEMPOMAX");
    }
    edTempoMin->setEnabled(parada == 0 || parada == 1);
    edTempoMax->setEnabled(parada == 0 || parada == 1);
}

void TfrmCadAlvoAcao::condicHoraChange() {
    const int condicao = valor(*cdSetPri, "FLCONDICHORA");
    for (kdv::controls::DBTimeEdit* e : {edHoraIni, edHoraFim}) {
        // The window applies to "Não executa" (0) and "Executa" (1). With 2 or null both editors
        // are disabled and emptied; for 2, PostRegistro also nulls the fields on saving.
        e->setEnabled(condicao == 0 || condicao == 1);
        if (!e->isEnabled())
            e->clearTime();
    }
}

void TfrmCadAlvoAcao::tpEntSaiChange() {
    rgExecutaPerm->setVisible(valor(*cdSetPri, "FLTPENTSAI") == kPermanencia);
}

int TfrmCadAlvoAcao::execucaoPerm() const {
    // checkedId gives -1 when neither button is checked, and PostRegistro treats that negative
    // value as a missing choice.
    return rgExecutaPerm->findChild<QButtonGroup*>()->checkedId();
}

void TfrmCadAlvoAcao::setExecucaoPerm(int item) {
    auto* grupo = rgExecutaPerm->findChild<QButtonGroup*>();
    if (QAbstractButton* b = grupo->button(item)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared. This path is reached with an item that has no button, such as
    // -1.
    grupo->setExclusive(false);
    for (QAbstractButton* b : grupo->buttons())
        b->setChecked(false);
    grupo->setExclusive(true);
}

// Joins the checked codes with a bar on both sides of each. With codes 3, 7 and 12, of which the
// first and last are checked, the result is "|3|12|"; with none checked it is "|".
QString TfrmCadAlvoAcao::alertasMarcados(const QListWidget* lista) const {
    QString texto = QStringLiteral("|");
    for (int i = 0; i < lista->count() && i < codigosAlertas_.size(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            texto += codigosAlertas_[i].toString() + QLatin1Char('|');
    return texto;
}

void TfrmCadAlvoAcao::marcaAlertas(QListWidget* lista, const QString& conjunto) {
    const QSignalBlocker bloqueio(lista);
    for (int i = 0; i < lista->count() && i < codigosAlertas_.size(); ++i) {
        // The code is searched for together with its bars, so 3 looks for "|3|" and is not found
        // inside "|13|". An empty text, as passed when there is no row, unchecks the items.
        const QString marca = QLatin1Char('|') + codigosAlertas_[i].toString() + QLatin1Char('|');
        lista->item(i)->setCheckState(conjunto.contains(marca) ? Qt::Checked : Qt::Unchecked);
    }
}

// The row shown: its alert sets, its permanence choice and the non-conformity to send.
void TfrmCadAlvoAcao::mostraRegistro() {
    // Fields are read only when there is a row. Otherwise the alert texts are empty and the keys
    // null, which blanks the unbound controls.
    const bool registro = cdSetPri->isActive() && cdSetPri->rowCount() > 0;
    const auto texto = [&](const char* campo) {
        return registro ? cdSetPri->fieldByName(QLatin1String(campo)).asString() : QString();
    };
    marcaAlertas(clbNaoGerarAlertas, texto("DSNAOGERARALERTAS"));
    marcaAlertas(clbGerarAlertas, texto("DSGERARALERTAS"));
    const int perm = valor(*cdSetPri, "FLEXECUTAPERM");
    // Undoes the shift made on saving: a stored 1 or 2 selects button 0 or 1. A null value, 0 or a
    // missing row gives -1, which clears the choice.
    setExecucaoPerm(registro && perm > 0 ? perm - 1 : -1);
    cbNConfs->setKeyValue(
        registro ? cdSetPri->fieldByName(QStringLiteral("CDTPNCONFENVIAR")).value() : QVariant());
    aplicaDireitos();
}

void TfrmCadAlvoAcao::alertaClicado(QListWidget* lista, QListWidgetItem* item) {
    if (carregando_ || lista->count() == 0)
        return;
    if (!editando()) {
        // Raised only for the duration of edit(), so that beforeEdit lets this one through. It is
        // lowered on the exception path as well; left raised, it would exempt later typing from
        // the check of the change right.
        editandoLista_ = true;
        try {
            cdSetPri->edit();
        } catch (...) {
            editandoLista_ = false;
            throw;
        }
        editandoLista_ = false;
    }
    // The new mark exists only in the list for now. The set reaches its field in PostRegistro, so
    // the form must know by this flag that there is something to save.
    Modificado = true;
    // A type is in one set at most.
    if (item->checkState() == Qt::Checked) {
        // The same row means the same code in both lists, so the twin is found by position. Its
        // signals are blocked because unchecking it would call this method again.
        QListWidget* outra = lista == clbGerarAlertas ? clbNaoGerarAlertas : clbGerarAlertas;
        const QSignalBlocker bloqueio(outra);
        if (QListWidgetItem* par = outra->item(lista->row(item)))
            par->setCheckState(Qt::Unchecked);
    }
}

// Returns false in each case, so that a validation can show the message, move the focus and refuse
// the save in one return statement.
bool TfrmCadAlvoAcao::aviso(const QString& texto, QWidget* foco) {
    Mensagem(texto, 1);
    kdv::controls::FocaControle(foco);
    return false;
}

// Runs a statement with one bound parameter and leaves the rows in cdsConsulta. That dataset is
// shared, so each call replaces the previous result, which must be read before the next one. On
// false the callers stop without looking at the rows.
bool TfrmCadAlvoAcao::consulta(const QString& sql, const QString& parametro,
                               const QVariant& valor) {
    return kdv::AdoSelectSQL(*cdsConsulta, sql, {{parametro, valor}});
}

void TfrmCadAlvoAcao::clienteExit() {
    const QVariant cliente = cdSetPri->isActive() && cdSetPri->rowCount() > 0
                                 ? cdSetPri->fieldByName(QStringLiteral("CDCLI")).value()
                                 : QVariant();
    // The list of risk plans matters only to the Regra GR scope, and without a customer there is
    // nothing to load. In both cases the list stays as it was.
    if (valor(*cdSetPri, "FLTIPORELAC") != RegraGR || cliente.isNull())
        return;
    // The new customer takes effect only when the statement is run again, hence the closing and
    // reopening around the parameter.
    cdsGerRiscoCli->close();
    cdsGerRiscoCli->params().set(QStringLiteral("CDCLI"), cliente);
    cdsGerRiscoCli->open();
    if (cdsGerRiscoCli->isEmpty())
        Mensagem(QStringLiteral("Este cliente não possui vínculo a nenhum Plano de Gerenciamento "
                                "de Risco (PGR)!"),
                 1);
}

// Checks the plate as soon as it is entered. A malformed one is removed and the focus returns to
// the input. A plate without an open monitoring, or with one of another customer, only raises a
// warning and stays in place. An empty plate is accepted here, because PostRegistro asks for it
// when the scope needs it.
void TfrmCadAlvoAcao::placaExit() {
    const QString placa = edPlaca->maskedValue().trimmed();
    if (placa.isEmpty() || !cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return;
    if (!kdv::PlacaValida(placa)) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Atenção"),
                             QStringLiteral("A placa informada não é válida, favor verificar!"));
        anulaSeEditando("NRPLACAVEIC");
        edPlaca->clear();
        kdv::controls::FocaControle(edPlaca);
        return;
    }
    if (!consulta(QStringLiteral("SELECT CDCLI FROM MONITORACAO (NOLOCK) WHERE NRPLACAVEIC = "
                                 ":PLACA AND FLSITUACAO IN (0, 1)"),
                  QStringLiteral("PLACA"), placa))
        return;
    if (cdsConsulta->isEmpty()) {
        aviso(QStringLiteral("Monitoração não localizada para a placa informada. Verifique!"),
              edPlaca);
        return;
    }
    cdsConsulta->first();
    if (kdv::data::compareValues(cdsConsulta->fieldByName(QStringLiteral("CDCLI")).value(),
                                 cdSetPri->fieldByName(QStringLiteral("CDCLI")).value()) != 0)
        aviso(QStringLiteral("Monitoração informada não pertence a este cliente [%1]. Verifique!")
                  .arg(cbCliente->currentText()),
              edPlaca);
}

void TfrmCadAlvoAcao::viagExit() {
    const QString viagem = edViag->text().trimmed();
    if (viagem.isEmpty() || !cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return;
    bool numero = false;
    const qint64 cdViag = viagem.toLongLong(&numero);
    // Text that is not a whole number, or that overflows 64 bits, leaves numero false. The query
    // is then not run, and the method ends without a message.
    if (!numero ||
        !consulta(QStringLiteral("SELECT CDCLI FROM VIAGEM (NOLOCK) WHERE CDVIAG = :CDVIAG AND "
                                 "FLSITUACAO IN (0, 1)"),
                  QStringLiteral("CDVIAG"), cdViag))
        return;
    if (cdsConsulta->isEmpty()) {
        aviso(QStringLiteral("Autorização de Embarque informada não foi localizada. Por favor, "
                             "verifique!"),
              edViag);
        return;
    }
    if (kdv::data::compareValues(cdsConsulta->fieldByName(QStringLiteral("CDCLI")).value(),
                                 cdSetPri->fieldByName(QStringLiteral("CDCLI")).value()) != 0)
        aviso(QStringLiteral("Esta Autorização de Embarque não pertence ao cliente informado. Por "
                             "favor, verifique!"),
              edViag);
}

void TfrmCadAlvoAcao::cdSetPriBeforePost() {
    const QVariant nconf = cbNConfs->keyValue();
    // cbNConfs has no field of its own, so its key is copied just before the row is posted. A null
    // key converts to 0 and is not written.
    if (nconf.toLongLong() > 0)
        cdSetPri->fieldByName(QStringLiteral("CDTPNCONFENVIAR")).setValue(nconf);
    TfrmCadBaseCDS1::cdSetPriBeforePost();
}

// The checks run from top to bottom, and the first failure ends the save with a message and the
// focus on the input concerned. Only after them are the unbound controls copied to their fields,
// which has to happen before the base posts the row.
bool TfrmCadAlvoAcao::PostRegistro() {
    const auto nulo = [this](const char* campo) {
        return cdSetPri->fieldByName(QLatin1String(campo)).isNull();
    };
    const auto campo = [this](const char* nome) -> kdv::data::Field& {
        return cdSetPri->fieldByName(QLatin1String(nome));
    };
    if (nulo("CDTPALVO"))
        return aviso(QStringLiteral("Tipo do alvo deve ser informado!"), cbTipoAlvo);
    if (nulo("FLTPENTSAI"))
        return aviso(QStringLiteral("Tipo de ação do alvo (Entrada ou Saída) deve ser informado!"),
                     rgTpEntSai);
    if (nulo("FLTIPORELAC"))
        return aviso(QStringLiteral("Tipo de relacionamento do alvo deve ser informado!"),
                     cbTipoRelac);
    const int escopo = valor(*cdSetPri, "FLTIPORELAC");
    if (escopo == RegraGR && nulo("CDGERRISCOCLI"))
        return aviso(QStringLiteral("Plano de Gerenciamento de Risco (PGR) deve ser informado!"),
                     cbGerRiscoCli);
    if (escopo == Viagem && nulo("CDVIAG"))
        return aviso(QStringLiteral("Por favor, informa o número da Viagem (AE)!"), edViag);
    if (escopo == Monitoracao) {
        if (nulo("NRPLACAVEIC"))
            return aviso(QStringLiteral("Placa do veículo deve ser informada!"), edPlaca);
        // Looked up again on saving, because placaExit only warns about a plate without an open
        // monitoring and keeps it. A query that fails also refuses the save.
        if (!consulta(QStringLiteral("SELECT CDMONIT FROM MONITORACAO (NOLOCK) WHERE NRPLACAVEIC "
                                     "= :PLACA AND FLSITUACAO IN (0, 1)"),
                      QStringLiteral("PLACA"), campo("NRPLACAVEIC").value()))
            return false;
        if (cdsConsulta->isEmpty())
            return aviso(
                QStringLiteral("Monitoração não localizada para a placa informada. Verifique!"),
                edPlaca);
    }
    if (nulo("CDCLI"))
        return aviso(QStringLiteral("Campo <Cliente> deve ser preenchido!"), cbCliente);
    const int parada = valor(*cdSetPri, "FLTIPOPARADA");
    if (parada == 0 || parada == 1) {
        const qint64 minimo = campo("VLTEMPOMIN").asInteger();
        const qint64 maximo = campo("VLTEMPOMAX").asInteger();
        // Both times must be positive, and they may be equal: 5 and 5 pass, 10 and 5 are refused
        // by the next test, 0 and 5 by this one.
        if (minimo <= 0 || maximo <= 0)
            return aviso(QStringLiteral("Tempo mínimo e máximo devem ser informados!"), edTempoMin);
        if (maximo < minimo)
            return aviso(QStringLiteral("Tempo máximo não pode ser inferior ao tempo mínimo. Por "
                                        "favor, verifique!"),
                         edTempoMin);
    } else if (parada == kIndiferenteValor) {
        campo("VLTEMPOMIN").clear();
        campo("VLTEMPOMAX").clear();
    }
    if (nulo("FLCONDICAE"))
        return aviso(QStringLiteral("Condicionante de Autorização de Embarque deve ser informado!"),
                     rgCondicAE);
    const int hora = valor(*cdSetPri, "FLCONDICHORA");
    if (hora == kIndiferenteValor) {
        // Clears any hours left from an earlier condition, so that a row marked "Indiferente"
        // carries no window.
        campo("VLHORAINI").clear();
        campo("VLHORAFIM").clear();
    } else if (hora < 0) {
        return aviso(QStringLiteral("Condicionante de hora deve ser informado!"), rgCondicHora);
    } else {
        // Only a window that starts or ends at midnight is compared; 22:00 to 06:00 crosses it.
        const QTime zero(0, 0);
        // A null hour counts as 00:00, so the test below covers both a missing hour and a real
        // midnight.
        const QTime inicio =
            campo("VLHORAINI").isNull() ? zero : campo("VLHORAINI").asDateTime().time();
        const QTime fim =
            campo("VLHORAFIM").isNull() ? zero : campo("VLHORAFIM").asDateTime().time();
        // 00:00 to 06:00 passes, since the end is later. 22:00 to 06:00 also passes, as neither
        // end is midnight. 08:00 with no end reads as 08:00 to 00:00 and is refused, and so are
        // two missing hours.
        if ((inicio == zero || fim == zero) && fim <= inicio)
            return aviso(QStringLiteral("Hora inicial e final devem ser informadas e a hora final "
                                        "não pode ser igual ou anterior à hora inicial. Por favor, "
                                        "corrija!"),
                         edHoraFim);
    }
    if (cbTpNConf->currentText().isEmpty())
        campo("CDTPNCONF").clear();
    // The only place where the check marks become field values. With nothing checked the stored
    // text is a single bar, not null.
    campo("DSNAOGERARALERTAS").setValue(alertasMarcados(clbNaoGerarAlertas));
    campo("DSGERARALERTAS").setValue(alertasMarcados(clbGerarAlertas));
    if (valor(*cdSetPri, "FLTPENTSAI") == kPermanencia) {
        if (execucaoPerm() < 0) {
            Mensagem(QStringLiteral("Tipo de execução de alerta deve ser selecionado!"), 1);
            // Preselects the first option after the message, so a second save goes through unless
            // the user picks the other one.
            setExecucaoPerm(0);
            return false;
        }
        // Stored one higher than the button id, as 1 or 2. mostraRegistro takes the 1 off again
        // and reads 0 or null as no choice.
        campo("FLEXECUTAPERM").setValue(execucaoPerm() + 1);
    }
    const bool gravou = TfrmCadBaseCDS1::PostRegistro();
    // Clears the choice once the base has run. After a completed save the dataset is reopened, and
    // mostraRegistro sets the choice again from the row then shown.
    setExecucaoPerm(-1);
    return gravou;
}

void TfrmCadAlvoAcao::pbCancelaClick() {
    if (ConfirmaSimNao(QStringLiteral("Deseja cancelar a inclusão ou alterações iniciadas?"),
                       QStringLiteral("Atenção!")) != MsgButton::Yes)
        return;
    // The open edit is given up first, then the changes still held back from the database are
    // dropped. The cancel fires afterCancel, so the check lists and the other unbound controls
    // return to the stored values. An answer other than Yes leaves the row and its edit alone.
    cdSetPri->cancel();
    cdSetPri->cancelUpdates();
    SetModificado(false);
}

bool TfrmCadAlvoAcao::pbPesquisaClick() {
    // The base can refuse the search; in that case no window is opened and the refusal is passed
    // on.
    if (!TfrmCadBaseCDS1::pbPesquisaClick())
        return false;
    if (auto* pesquisa = kdv::forms::Forms::create<TfrmConAlvoAcao>(this)) {
        // The search window frees itself when closed, so no pointer to it is kept here.
        pesquisa->setAttribute(Qt::WA_DeleteOnClose);
        pesquisa->Inicializa();
    }
    return true;
}

// Opens the rows whose codes were handed over and moves to the chosen one. An empty string of
// codes becomes "-1", the same placeholder abreListas uses.
void TfrmCadAlvoAcao::RecebePesquisa(const QString& codigos, const QVariant& escolhido) {
    DmAlvo->abreAlvoAcao(*cdSetPri, codigos.isEmpty() ? QStringLiteral("-1") : codigos);
    cdSetPri->locate({QStringLiteral("CDACAOALVO")}, {escolhido});
    // The list of risk plans still belongs to the previous customer, or to the placeholder -1.
    // Without this call the cbGerRiscoCli lookup might not find the plan of the row just loaded.
    clienteExit();
}

void TfrmCadAlvoAcao::btnAlvosClienteClick() {
    auto* janela = kdv::forms::Forms::create<TfrmCadAlvoCli>(this);
    if (!janela)
        return;
    // The module and the customer are handed over before Inicializa runs. With no customer chosen,
    // CdCli keeps the value the window was created with.
    janela->CodModulo = 20;
    const QVariant cliente = cbCliente->keyValue();
    if (!cliente.isNull())
        janela->CdCli = cliente.toInt();
    janela->Inicializa();
}
