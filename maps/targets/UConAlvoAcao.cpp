/*
 * Loads the target actions through the data module of the owning register and narrows them in
 * memory with a filter made from the criteria. The three choice lists are read on demand: a "..."
 * button links and opens its dataset through abreLista and then hands it to the matching combo
 * box. When a row is chosen, RetornaSelecao applies the filter again and passes the register both
 * the codes left in the list and the chosen one. Without an owner of the expected type there is no
 * data module, and the datasets are not linked.
 */
#include "maps/targets/UConAlvoAcao.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "maps/places/Lugares.h"
#include "maps/targets/UCadAlvoAcao.h"
#include "maps/targets/UDmAlvo.h"
#include "platform/controls/DBLookupComboBox.h"

using kdv::data::DataSet;
using kdv::data::filterLiteral;

namespace {

// Keeps the time of day and drops the date part. A null hour becomes empty text, so it cannot be
// mistaken for midnight.
QString hora(const kdv::data::RecordView& r, const char* campo) {
    const QVariant v = r.value(QLatin1String(campo));
    return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
}

// The data module is borrowed from the register that opened the search. Another kind of owner, or
// none, gives nullptr, which the callers test before using it.
kdv::maps::TDmAlvo* dmDoDono(QWidget* dono) {
    auto* cadastro = qobject_cast<TfrmCadAlvoAcao*>(dono);
    return cadastro ? cadastro->DmAlvo : nullptr;
}

}  // namespace

TfrmConAlvoAcao::TfrmConAlvoAcao(QWidget* owner) : TfrmPesqCDS1(owner) {
    setObjectName(QStringLiteral("frmConAlvoAcao"));
    setWindowTitle(QStringLiteral("Consulta Ações do Alvo"));
    lNomeTela->setText(QStringLiteral("Consulta Ações do Alvo"));
    // The datasets are children of the form and are freed with it. They start unlinked; abreLista
    // gives them their statement.
    const auto lista = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    cdsCliente = lista("cdsCliente");
    cdsTpAlvo = lista("cdsTpAlvo");
    cdsGerRiscoCli = lista("cdsGerRiscoCli");

    auto* grade = new QGridLayout(pnCriterios);
    // Builds one criterion row, a combo box with its "..." button, and gives back two things: the
    // combo box as the result and the button through the reference b.
    const auto escolha = [&](int linha, const char* rotulo, const char* nome, const char* botao,
                             QPushButton*& b) {
        auto* c = new kdv::controls::DBLookupComboBox(pnCriterios);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(kdv::maps::kLarguraNome);
        b = kdv::forms::newButton(pnCriterios, botao, QStringLiteral("..."), "Abre a lista");
        auto* l = new QHBoxLayout;
        l->addWidget(c);
        l->addWidget(b);
        l->addStretch();
        auto* w = new QWidget(pnCriterios);
        w->setLayout(l);
        l->setContentsMargins(0, 0, 0, 0);
        kdv::maps::poeCampo(grade, linha, rotulo, w, 1);
        return c;
    };
    cbCliente = escolha(0, "Cliente", "cbCliente", "btnCliente", btnCliente);
    // The document number after the name tells apart customers who share the same name.
    cbCliente->setListText([](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("DSNOME")).toString() + QStringLiteral(" - ") +
               kdv::maps::TDmAlvo::formataCPFCNPJ(r.value(QStringLiteral("NRCGCCPF")).toString());
    });
    cbTipoAlvo = escolha(1, "Tipo de Alvo", "cbTipoAlvo", "btnTipoAlvo", btnTipoAlvo);
    cbGerRiscoCli = escolha(2, "PGR cliente", "cbGerRiscoCli", "btnGerRiscoCli", btnGerRiscoCli);
    edViag = new QLineEdit(pnCriterios);
    edViag->setObjectName(QStringLiteral("edViag"));
    // The validator limits the trip number to the positive range of a 32-bit integer, with 0
    // allowed.
    edViag->setValidator(new QIntValidator(0, 2147483647, edViag));
    kdv::maps::poeCampo(grade, 3, "Nº Aut. Emb.", edViag, 1);
    edPlaca = kdv::maps::novoEditMaiusculas(pnCriterios, "edPlaca", 7);
    kdv::maps::poeCampo(grade, 4, "Placa veículo", edPlaca, 1);
    auto* caixa = new QGroupBox(QStringLiteral("Ação do Alvo?"), pnCriterios);
    auto* botoes = new QHBoxLayout(caixa);
    rgTpEntSai = new QButtonGroup(caixa);
    rgTpEntSai->setObjectName(QStringLiteral("rgTpEntSai"));
    // The button ids follow the order of the texts, 0 for "Entrada" and 1 for "Saída".
    // MontaCriterios compares the id directly with FLTPENTSAI, so changing the order would swap
    // the two searches.
    int id = 0;
    for (const QString& texto : {QStringLiteral("Entrada"), QStringLiteral("Saída")}) {
        auto* b = new QRadioButton(texto, caixa);
        rgTpEntSai->addButton(b, id++);
        botoes->addWidget(b);
    }
    grade->addWidget(caixa, 5, 1);
    grade->setColumnStretch(2, 1);
    // Both stay disabled until btnClienteClick has loaded a customer list with rows in it.
    cbCliente->setEnabled(false);
    btnGerRiscoCli->setEnabled(false);

    kdv::maps::colunasDaPesquisa(
        DBGrid1, {{QStringLiteral("DSTPALVO"), QStringLiteral("Tipo de alvo")},
                  {QStringLiteral("FLTPENTSAI"), QStringLiteral("E/S"),
                   [](const kdv::data::RecordView& r) {
                       // Null has to be tested first, because toInt would turn it into 0 and the
                       // row would read "Entrada".
                       const QVariant v = r.value(QStringLiteral("FLTPENTSAI"));
                       if (v.isNull())
                           return QString();
                       return v.toInt() == 0   ? QStringLiteral("Entrada")
                              : v.toInt() == 1 ? QStringLiteral("Saída")
                                               : QString();
                   }},
                  {QStringLiteral("NRPLACAVEIC"), QStringLiteral("Placa")},
                  {QStringLiteral("VLHORAINI"), QStringLiteral("Hora Início"),
                   [](const kdv::data::RecordView& r) { return hora(r, "VLHORAINI"); }},
                  {QStringLiteral("VLHORAFIM"), QStringLiteral("Hora Fim"),
                   [](const kdv::data::RecordView& r) { return hora(r, "VLHORAFIM"); }}});

    using kdv::forms::connectGuarded;
    connectGuarded(btnCliente, this, [this] { btnClienteClick(); });
    connectGuarded(btnTipoAlvo, this, [this] { btnTipoAlvoClick(); });
    connectGuarded(btnGerRiscoCli, this, [this] { btnGerRiscoCliClick(); });
    // The rules listed belong to the former customer, so the list is closed; the "..." button
    // reads it again for the new one.
    connect(cbCliente, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { cdsGerRiscoCli->close(); });
    connect(pbLimpa, &QPushButton::clicked, this, [this] { limpa(); });
}

void TfrmConAlvoAcao::FormCreate() {
    TfrmPesqCDS1::FormCreate();
    if (kdv::maps::TDmAlvo* dm = dmDoDono(formOwner())) {
        dm->liga(*CDSCon, QStringLiteral("dspConAlvoAcao"));
        CDSCon->setFiltered(true);
        // With -1 the condition of dspConAlvoAcao accepts all actions, and the narrowing is left
        // to the filter in memory.
        CDSCon->params().set(QStringLiteral("CDACAOALVO"), -1);
    }
}

void TfrmConAlvoAcao::abreLista(DataSet* lista, const char* provedor) {
    kdv::maps::TDmAlvo* dm = dmDoDono(formOwner());
    if (!dm)
        return;
    const QVariant cliente = cbCliente->keyValue();
    dm->liga(*lista, QLatin1String(provedor));
    // No customer chosen becomes -1, which the query takes as all customers; customer 15 would
    // list just the rules with CDCLI 15.
    if (lista == cdsGerRiscoCli)
        lista->params().set(QStringLiteral("CDCLI"), cliente.isNull() ? QVariant(-1) : cliente);
    if (lista == cdsTpAlvo) {
        // Limits the choice to active target types, although the provider reads the whole table.
        lista->setFilter(QStringLiteral("FLATIVO = 1"));
        lista->setFiltered(true);
    }
    lista->open();
}

void TfrmConAlvoAcao::btnClienteClick() {
    abreLista(cdsCliente, "dspCliente");
    cbCliente->setListSource(cdsCliente, QStringLiteral("CDPFJ"), QStringLiteral("DSNOME"));
    // An empty customer list leaves the customer and the rule button disabled, since there would
    // be nothing to choose from.
    cbCliente->setEnabled(!cdsCliente->isEmpty());
    btnGerRiscoCli->setEnabled(!cdsCliente->isEmpty());
}

void TfrmConAlvoAcao::btnTipoAlvoClick() {
    abreLista(cdsTpAlvo, "dspTpAlvo");
    cbTipoAlvo->setListSource(cdsTpAlvo, QStringLiteral("CDTPALVO"), QStringLiteral("DSTPALVO"));
}

void TfrmConAlvoAcao::btnGerRiscoCliClick() {
    abreLista(cdsGerRiscoCli, "dspGerRiscoCli");
    cbGerRiscoCli->setListSource(cdsGerRiscoCli, QStringLiteral("CDGERRISCOCLI"),
                                 QStringLiteral("DSNOMEREGRA"));
}

void TfrmConAlvoAcao::MontaCriterios() {
    QStringList linhas;
    // A null value means the criterion was not filled and adds no condition. For customer 15 and
    // "Saída" two conditions remain: CDCLI equal to 15 and FLTPENTSAI equal to 1.
    const auto igual = [&](const char* campo, const QVariant& v) {
        if (!v.isNull())
            linhas << QLatin1String(campo) + QStringLiteral(" = ") + filterLiteral(v);
    };
    igual("CDCLI", cbCliente->keyValue());
    igual("CDTPALVO", cbTipoAlvo->keyValue());
    igual("CDGERRISCOCLI", cbGerRiscoCli->keyValue());
    if (!edViag->text().isEmpty())
        igual("CDVIAG", edViag->text().toLongLong());
    if (!edPlaca->text().isEmpty())
        igual("NRPLACAVEIC", edPlaca->text());
    // checkedId is -1 while neither button is checked, so 0 counts as a real choice here.
    if (rgTpEntSai->checkedId() >= 0)
        igual("FLTPENTSAI", rgTpEntSai->checkedId());
    // The lines are joined below with nothing between them, so whatever connects the conditions
    // has to be put into them by this call.
    kdv::JuntaCriterios(linhas);
    Filtro = linhas.join(QString());
}

void TfrmConAlvoAcao::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    // The row the operator chose, before the criteria run again and move the cursor.
    CampoChave = QStringLiteral("CDACAOALVO");
    ValorChave = CDSCon->fieldByName(CampoChave).value();
    // The filter is rebuilt from the fields as they stand now, so the codes sent follow the
    // criteria on screen at the moment of choosing.
    MontaCriterios();
    CDSCon->setFilter(Filtro);
    CDSCon->setFiltered(true);
    Selecionou = true;
    QStringList codigos;
    const int coluna = CDSCon->fieldByName(CampoChave).index();
    for (int r = 0; r < CDSCon->rowCount(); ++r)
        codigos << CDSCon->valueAt(r, coluna).toString();
    // With actions 12, 15 and 20 listed and 15 chosen, the register receives "12,15,20" and 15.
    // The comma-separated form is the one TDmAlvo::listaDeCodigos reads.
    if (auto* dono = qobject_cast<TfrmCadAlvoAcao*>(formOwner()))
        dono->RecebePesquisa(codigos.join(QLatin1Char(',')), ValorChave);
    CDSCon->first();
}

// The base has emptied the edits; the choices and the lists go too.
void TfrmConAlvoAcao::limpa() {
    for (auto* c : {cbCliente, cbTipoAlvo, cbGerRiscoCli})
        c->setKeyValue(QVariant());
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared and restored afterwards.
    rgTpEntSai->setExclusive(false);
    for (QAbstractButton* b : rgTpEntSai->buttons())
        b->setChecked(false);
    rgTpEntSai->setExclusive(true);
    for (DataSet* ds : {cdsCliente, cdsTpAlvo, cdsGerRiscoCli})
        ds->close();
    // Returns to the state set by the constructor: with the customer list closed, neither the
    // customer nor the rule can be chosen.
    cbCliente->setEnabled(false);
    btnGerRiscoCli->setEnabled(false);
}
