/*
 * Edits the alert rules of one customer in a grid over QueryPri. The chosen customer is held in
 * cliente_, and clienteEscolhido, btnLimpaClienteClick and PostRegistro read the rows again from
 * it through abreAlertas. While a row is edited, regraDoCampo adjusts its other columns whenever
 * one changes. QueryPriBeforePost refuses a second rule of the same type before the row is posted.
 * A customer has to be chosen before pbNovoClick adds a row, because the new row takes its CDCLI
 * from cliente_.
 */
#include "maps/targets/UCadAlertaCliente.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UMascara.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::data::Field;

namespace {

// The two FLPERMITE columns come from the alert type and exist for the grid's conditions; the
// insert and update statements leave them out. The LEFT JOIN keeps a rule whose type has no row in
// TIPONCONF. With a null CDCLI the comparison matches nothing, so the query opens with its columns
// and no rows.
const QString kSelect = QStringLiteral(
    "SELECT ALERTACLIENTE.*, TIPONCONF.FLPERMITEDISTANCIA, TIPONCONF.FLPERMITETEMPO "
    "FROM ALERTACLIENTE (NOLOCK) LEFT JOIN TIPONCONF (NOLOCK) "
    "ON TIPONCONF.CDTPNCONF = ALERTACLIENTE.CDTPNCONF WHERE ALERTACLIENTE.CDCLI = :CDCLI");

// A null column reads as 0, so an unset mark counts as unmarked in the edit conditions.
int inteiro(const kdv::data::RecordView& r, const char* campo) {
    return r.value(QLatin1String(campo)).toInt();
}

}  // namespace

TfrmCadAlertaCliente::TfrmCadAlertaCliente(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadAlertaCliente"));
    setWindowTitle(QStringLiteral("Alerta do cliente"));
    NomeTela = QStringLiteral("Alerta do cliente");
    lTitulo->setText(NomeTela);
    const auto lista = [this](const char* nome) {
        auto* ds = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
        ds->setObjectName(QLatin1String(nome));
        return ds;
    };
    qryClientes = lista("qryClientes");
    qryAlertas = lista("qryAlertas");
    qryTipoAcao = lista("qryTipoAcao");

    auto& upd = QueryPri->updateStatements();
    // CDALERTACLIENTE is absent, so the database has to supply it. Both dates come from the
    // server's clock, not from the workstation.
    upd.setInsertSql(QStringLiteral(
        "INSERT INTO ALERTACLIENTE (CDCLI, CDTPNCONF, FLTIPOACAO, VLDISTANCIATEMPO, "
        "VLDISTANCIATEMPOSUBSEQUENTE, FLGERARAPENASINICIAL, FLGERARSENAOEXISTIRALERTAATIVO, "
        "FLGERARALERTABAIXADO, FLGERARNCONFPARAALERTA, FLGERARNCONFBAIXADO, DTINCL, DTALTER, "
        "CDOP, CDOPALTER) VALUES (:CDCLI, :CDTPNCONF, :FLTIPOACAO, :VLDISTANCIATEMPO, "
        ":VLDISTANCIATEMPOSUBSEQUENTE, :FLGERARAPENASINICIAL, :FLGERARSENAOEXISTIRALERTAATIVO, "
        ":FLGERARALERTABAIXADO, :FLGERARNCONFPARAALERTA, :FLGERARNCONFBAIXADO, GETDATE(), "
        "GETDATE(), :CDOP, :CDOPALTER)"));
    // CDCLI is not in the SET list: a stored rule stays with its customer. The row is found by the
    // key as it was read, under the OLD_ name.
    upd.setModifySql(QStringLiteral(
        "UPDATE ALERTACLIENTE SET CDTPNCONF = :CDTPNCONF, FLTIPOACAO = :FLTIPOACAO, "
        "VLDISTANCIATEMPO = :VLDISTANCIATEMPO, VLDISTANCIATEMPOSUBSEQUENTE = "
        ":VLDISTANCIATEMPOSUBSEQUENTE, FLGERARAPENASINICIAL = :FLGERARAPENASINICIAL, "
        "FLGERARSENAOEXISTIRALERTAATIVO = :FLGERARSENAOEXISTIRALERTAATIVO, FLGERARALERTABAIXADO "
        "= :FLGERARALERTABAIXADO, FLGERARNCONFPARAALERTA = :FLGERARNCONFPARAALERTA, "
        "FLGERARNCONFBAIXADO = :FLGERARNCONFBAIXADO, DTALTER = GETDATE(), CDOPALTER = "
        ":CDOPALTER WHERE CDALERTACLIENTE = :OLD_CDALERTACLIENTE"));
    upd.setDeleteSql(
        QStringLiteral("DELETE FROM ALERTACLIENTE WHERE CDALERTACLIENTE = :OLD_CDALERTACLIENTE"));

    auto* layout = new QVBoxLayout(Panel1);
    auto* topo = new QGridLayout;
    cbCliente = new kdv::controls::DBLookupComboBox(Panel1);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(360);
    edCNPJ = new QLineEdit(Panel1);
    edCNPJ->setObjectName(QStringLiteral("edCNPJ"));
    edCNPJ->setReadOnly(true);
    edCNPJ->setMinimumWidth(170);
    // The digits are stored bare and the mask adds the punctuation: 12345678000100 shows as
    // 12.345.678/0001-00.
    edCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    edCodigo = new QLineEdit(Panel1);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setReadOnly(true);
    btnLimpaCliente = kdv::forms::newButton(Panel1, "btnLimpaCliente", QStringLiteral("Limpar"),
                                            "Limpa o cliente escolhido");
    // Captions go in row 0 and controls in row 1. After the three pairs coluna is 3, which places
    // the button, and the empty column 4 takes the spare width.
    int coluna = 0;
    for (const auto& [rotulo, controle] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("Razão Social"), cbCliente},
             {QStringLiteral("CNPJ"), edCNPJ},
             {QStringLiteral("Código"), edCodigo}}) {
        topo->addWidget(new QLabel(rotulo, Panel1), 0, coluna);
        topo->addWidget(controle, 1, coluna++);
    }
    topo->addWidget(btnLimpaCliente, 1, coluna);
    topo->setColumnStretch(coluna + 1, 1);
    layout->addLayout(topo);

    grAlertas = new kdv::controls::DBGrid(Panel1);
    grAlertas->setObjectName(QStringLiteral("grAlertas"));
    grAlertas->setDataSet(QueryPri);
    grAlertas->setEditable(true);
    const auto sempre = [](const kdv::data::RecordView&) { return true; };
    // Makes a check box column whose editable condition is asked with the row at hand, so that one
    // mark can close another.
    const auto marca = [&](const char* campo, const char* titulo,
                           std::function<bool(const kdv::data::RecordView&)> editavel) {
        kdv::controls::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
        c.editable = std::move(editavel);
        c.checkBox = true;
        return c;
    };
    kdv::controls::GridColumn alerta{QStringLiteral("CDTPNCONF"), QStringLiteral("Alerta")};
    alerta.editable = sempre;
    alerta.lookup = {qryAlertas, QStringLiteral("CDTPNCONF"), QStringLiteral("DSTIPONCONF")};
    kdv::controls::GridColumn acao{QStringLiteral("FLTIPOACAO"), QStringLiteral("Tipo de ação")};
    acao.editable = sempre;
    acao.lookup = {qryTipoAcao, QStringLiteral("CDCODIGO"), QStringLiteral("DSDESC")};
    kdv::controls::GridColumn distancia{QStringLiteral("VLDISTANCIATEMPO"),
                                        QStringLiteral("Dist. (mts) / Tempo (min.)")};
    // The distance or time only where the type permits a distance and the kind waits for one.
    distancia.editable = [](const kdv::data::RecordView& r) {
        // FLPERMITEDISTANCIA is read from the row itself; regraDoCampo refreshes it when the alert
        // type changes. With the flag at 1, kinds 2 and 3 open the cell and kind 1 keeps it
        // closed; with the flag at 0 the kind makes no difference.
        const int tipo = inteiro(r, "FLTIPOACAO");
        return inteiro(r, "FLPERMITEDISTANCIA") == 1 && (tipo == 2 || tipo == 3);
    };
    grAlertas->dataModel()->setColumns(
        {alerta, acao, distancia,
         marca("FLGERARAPENASINICIAL", "Gerar somente o primeiro",
               [](const kdv::data::RecordView& r) {
                   // This mark and the next exclude each other: while one is 1 the other's cell is
                   // closed, and it opens again once the first returns to 0.
                   return inteiro(r, "FLGERARSENAOEXISTIRALERTAATIVO") == 0;
               }),
         marca("FLGERARSENAOEXISTIRALERTAATIVO", "Gerar se não existir alerta ativo",
               [](const kdv::data::RecordView& r) {
                   return inteiro(r, "FLGERARAPENASINICIAL") == 0;
               }),
         marca("FLGERARALERTABAIXADO", "Gerar alerta como baixado", sempre),
         marca("FLGERARNCONFPARAALERTA", "Gerar n. conf.", sempre),
         marca("FLGERARNCONFBAIXADO", "Gerar n. conf. já baixada", sempre)});
    // The captions are long: each column as wide as its caption.
    grAlertas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grAlertas->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grAlertas, 1);

    pbPesquisa->hide();
    PrimeiroCampo = cbCliente;
    // Both signals lead to the same method, which works from the combo's key alone, so running
    // twice for one choice ends with the same customer.
    connect(cbCliente, &kdv::controls::DBLookupComboBox::closedUp, this,
            [this] { kdv::forms::guarded([this] { clienteEscolhido(); }); });
    connect(cbCliente, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { kdv::forms::guarded([this] { clienteEscolhido(); }); });
    kdv::forms::connectGuarded(btnLimpaCliente, this, [this] { btnLimpaClienteClick(); });
    // A notice without a field does not concern a single column, and the rules need one to start
    // from.
    connect(QueryPri, &DataSet::dataChanged, this, [this](Field* f) {
        if (f)
            regraDoCampo(f);
    });
    connect(QueryPri, &DataSet::newRecord, this, [this] {
        // The row is tied to the customer at creation, which is why pbNovoClick refuses to append
        // while cliente_ is null.
        QueryPri->fieldByName(QStringLiteral("CDCLI")).setValue(cliente_);
        QueryPri->fieldByName(QStringLiteral("CDOP")).setValue(CodOperador);
        QueryPri->fieldByName(QStringLiteral("CDOPALTER")).setValue(CodOperador);
        // Zero is a value for which regraDoCampo has no action in these columns, so setting them
        // here does not change other columns.
        for (const char* campo : {"FLGERARALERTABAIXADO", "FLGERARSENAOEXISTIRALERTAATIVO",
                                  "FLGERARNCONFPARAALERTA", "FLGERARNCONFBAIXADO"})
            QueryPri->fieldByName(QLatin1String(campo)).setValue(0);
    });
}

void TfrmCadAlertaCliente::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    // The three lists are filled before cbCliente gets its source. FormActivate runs this method
    // again on activation, so they are read anew each time; cliente_ survives and is put back in
    // the combo.
    kdv::SelectSQL(*qryClientes,
                   QStringLiteral("SELECT CLIENTE.CDCLI, CADASTROPFJ.NRCGCCPF, CADASTROPFJ.DSNOME "
                                  "FROM CLIENTE (NOLOCK), CADASTROPFJ (NOLOCK) WHERE "
                                  "CLIENTE.CDCLI = CADASTROPFJ.CDPFJ AND CLIENTE.FLSITUACAO = 1 "
                                  "ORDER BY CADASTROPFJ.DSNOME"));
    kdv::SelectSQL(*qryAlertas, QStringLiteral("EXEC SPLISTAALERTACLIENTEDISPONIVEL"));
    kdv::SelectSQL(*qryTipoAcao,
                   QStringLiteral("SELECT CDCODIGO, DSDESC FROM COMBOFIXA (NOLOCK) WHERE DSCHAVE "
                                  "= 'TIPOACAOALERTACLI' ORDER BY DSDESC"));
    cbCliente->setListSource(qryClientes, QStringLiteral("CDCLI"), QStringLiteral("DSNOME"));
    cbCliente->setKeyValue(cliente_);
    InclusaoContinua = false;
    // Opens the rows just when nothing is open yet; on a later activation this step leaves the
    // open query alone.
    if (!QueryPri->isActive())
        abreAlertas(cliente_);
}

void TfrmCadAlertaCliente::FormActivate() {
    TfrmCadBaseM1::FormActivate();
    Inicializa();
}

// Replaces the rows shown. Given a null customer it still opens the query, which leaves an empty
// grid with its columns in place.
void TfrmCadAlertaCliente::abreAlertas(const QVariant& cdCli) {
    kdv::SelectSQL(*QueryPri, kSelect, {{QStringLiteral("CDCLI"), cdCli}});
}

void TfrmCadAlertaCliente::clienteEscolhido() {
    const QVariant cliente = cbCliente->keyValue();
    // The locate does more than test: it puts qryClientes on the customer's row, from which the
    // CNPJ is read two lines below. A key outside the active customers counts as no customer.
    if (!cliente.isNull() && qryClientes->locate({QStringLiteral("CDCLI")}, {cliente})) {
        cliente_ = cliente;
        edCNPJ->setText(qryClientes->fieldByName(QStringLiteral("NRCGCCPF")).asString());
        edCodigo->setText(cliente.toString());
    } else {
        cliente_ = QVariant();
    }
    abreAlertas(cliente_);
}

// Sets each piece itself instead of relying on the combo's signal, so the result is the same
// whether or not the new key raises one.
void TfrmCadAlertaCliente::btnLimpaClienteClick() {
    cbCliente->setKeyValue(QVariant());
    cliente_ = QVariant();
    abreAlertas(cliente_);
    edCNPJ->clear();
    edCodigo->clear();
}

void TfrmCadAlertaCliente::pbNovoClick() {
    if (cliente_.isNull()) {
        Mensagem(QStringLiteral("É obrigatório informar o cliente."), 0);
        return;
    }
    // A row already being typed is kept: append runs only outside Insert and Edit, and otherwise
    // the click just moves the focus.
    const DataSetState estado = QueryPri->state();
    if (estado != DataSetState::Insert && estado != DataSetState::Edit)
        QueryPri->append();
    FocaPrimeiroCampo();
}

// The rules between a row's columns, as the operator sets them.
void TfrmCadAlertaCliente::regraDoCampo(Field* campo) {
    // Each setValue below raises dataChanged again and would come back here. Marking
    // FLGERARAPENASINICIAL, for instance, writes 0 to its opposite; the nested call stops at this
    // test. The rollback clears the flag on every way out, an exception included.
    if (aplicandoRegra_)
        return;
    const QScopedValueRollback regra(aplicandoRegra_, true);
    const auto f = [this](const char* nome) -> Field& {
        return QueryPri->fieldByName(QLatin1String(nome));
    };
    const QString nome = campo->fieldName().toUpper();
    if (nome == QLatin1String("CDTPNCONF")) {
        // The joined flags still belong to the previous type until the rows are read again, so
        // they are copied from the type list. Without this the distance cell would open or close
        // by the old type.
        if (qryAlertas->locate({QStringLiteral("CDTPNCONF")}, {campo->value()}))
            for (const char* flag : {"FLPERMITEDISTANCIA", "FLPERMITETEMPO"})
                f(flag).setValue(qryAlertas->fieldByName(QLatin1String(flag)).value());
    } else if (nome == QLatin1String("FLTIPOACAO")) {
        // Kind 1 does not wait for a distance or time, so a 500 left from another kind becomes 0.
        if (campo->asInteger() == 1 && f("VLDISTANCIATEMPO").asInteger() >= 1)
            f("VLDISTANCIATEMPO").setValue(0);
    } else if (nome == QLatin1String("VLDISTANCIATEMPO")) {
        // The first value typed is also offered as the later interval: 500 fills both columns.
        // Changing it afterwards to 800 leaves the second at 500, since that is no longer null.
        if (f("VLDISTANCIATEMPOSUBSEQUENTE").isNull())
            f("VLDISTANCIATEMPOSUBSEQUENTE").setValue(campo->value());
    } else if (nome == QLatin1String("FLGERARAPENASINICIAL")) {
        if (campo->asInteger() == 1)
            f("FLGERARSENAOEXISTIRALERTAATIVO").setValue(0);
    } else if (nome == QLatin1String("FLGERARSENAOEXISTIRALERTAATIVO")) {
        if (campo->asInteger() == 1)
            f("FLGERARAPENASINICIAL").setValue(0);
    } else if (nome == QLatin1String("FLGERARNCONFBAIXADO")) {
        // A non-conformity can be cleared only if one is generated, so this mark brings the other
        // with it.
        if (campo->asInteger() == 1 && f("FLGERARNCONFPARAALERTA").asInteger() == 0)
            f("FLGERARNCONFPARAALERTA").setValue(1);
    }
}

// One rule per customer and alert type.
void TfrmCadAlertaCliente::QueryPriBeforePost() {
    const bool inserindo = QueryPri->state() == DataSetState::Insert;
    const QVariant tipo = QueryPri->fieldByName(QStringLiteral("CDTPNCONF")).value();
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    kdv::db::Params p{
        {QStringLiteral("CDCLI"), QueryPri->fieldByName(QStringLiteral("CDCLI")).value()},
        {QStringLiteral("CDTPNCONF"), tipo}};
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM ALERTACLIENTE (NOLOCK) WHERE CDCLI = :CDCLI AND CDTPNCONF = "
        ":CDTPNCONF");
    // When an existing row is edited, its own stored copy has to stay out of the count, or saving
    // a rule without changing its type would find itself as a duplicate. A row being inserted has
    // no key to leave out.
    if (!inserindo) {
        sql += QStringLiteral(" AND CDALERTACLIENTE <> :CDALERTACLIENTE");
        p.set(QStringLiteral("CDALERTACLIENTE"),
              QueryPri->fieldByName(QStringLiteral("CDALERTACLIENTE")).value());
    }
    if (kdv::SelectSQL(q, sql, p) && q.field(0)->asInteger() > 0) {
        // The locate is for the message alone; if the type is not in the list, the name stays
        // empty and the refusal still happens.
        QString descricao;
        if (qryAlertas->locate({QStringLiteral("CDTPNCONF")}, {tipo}))
            descricao = qryAlertas->fieldByName(QStringLiteral("DSTIPONCONF")).asString();
        Mensagem(QStringLiteral("Já existe este alerta \"") + descricao +
                     QStringLiteral("\" vinculado ao cliente."),
                 0);
        // The operator has already seen the reason, so Abort ends the post before the base's step
        // runs.
        throw kdv::data::Abort();
    }
    TfrmCadBaseM1::QueryPriBeforePost();
}

bool TfrmCadAlertaCliente::PostRegistro() {
    // A closed query or an empty list passes, as there is no row to lack an alert type.
    if (QueryPri->isActive() && QueryPri->rowCount() > 0 &&
        QueryPri->fieldByName(QStringLiteral("CDTPNCONF")).isNull()) {
        Mensagem(QStringLiteral("É obrigatório informar o alerta."), 0);
        return false;
    }
    if (!TfrmCadBaseM1::PostRegistro())
        return false;
    // Read again so that rows just inserted carry the CDALERTACLIENTE given by the database, which
    // a later update or delete needs to find them.
    abreAlertas(cliente_);
    return true;
}
