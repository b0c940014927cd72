/*
 * Builds two registers over TESTE and a search window for the tests to drive. The constructors
 * place the edits, and FormCreate then supplies the SQL: the client-data-set register sets its
 * query after the base step and opens it itself, while the InfoPower one fills in its statements
 * before the base step runs. In the search window the name edit becomes a filter and the key of
 * the current row is handed back.
 */
#include "tests/core/bases2/CadTestes.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/controls/DBEdit.h"
#include "tests/core/RegisterFixture.h"

namespace {

// A template because each register class declares dfCodigo and dfNome for itself.
template <class W>
void criaCampos(W* w, kdv::data::DataSet* ds) {
    auto campos = kdv::test::addRegisterFields(w->Panel1, ds);
    w->dfCodigo = campos.codigo;
    w->dfNome = campos.nome;
    w->PrimeiroCampo = w->dfCodigo;
}

}  // namespace

TfrmCadTesteCDS::TfrmCadTesteCDS(QWidget* owner) : TfrmCadBaseCDS1(owner) {
    setObjectName(QStringLiteral("frmCadTesteCDS"));
    criaCampos(this, cdSetPri);
}

void TfrmCadTesteCDS::FormCreate() {
    TfrmCadBaseCDS1::FormCreate();
    cdSetPri->setSql(
        QStringLiteral("SELECT CDTESTE, NOME, DTINCL, DTALTER, CDOPINCL, CDOPALTER, CDOPINC, "
                       "CDOPALT FROM TESTE ORDER BY CDTESTE"));
    cdSetPri->updateStatements().setTable(QStringLiteral("TESTE"), {QStringLiteral("CDTESTE")});
    cdSetPri->open();
}

TfrmCadTesteIP::TfrmCadTesteIP(QWidget* owner) : TfrmCadBaseIP1(owner) {
    setObjectName(QStringLiteral("frmCadTesteIP"));
    criaCampos(this, QueryPri);
}

void TfrmCadTesteIP::FormCreate() {
    SQLSelect = selectSql;
    SQLWhere = QStringLiteral("ORDER BY CDTESTE");
    auto& updates = QueryPri->updateStatements();
    updates.setInsertSql(insertSql);
    // OLD_CDTESTE is the key as it was read, so an edit that changes the code still finds its row.
    updates.setModifySql(
        QStringLiteral("UPDATE TESTE SET CDTESTE = :CDTESTE, NOME = :NOME, DTALTER = :DTALTER, "
                       "CDOP = :CDOP WHERE CDTESTE = :OLD_CDTESTE"));
    updates.setDeleteSql(QStringLiteral("DELETE FROM TESTE WHERE CDTESTE = :OLD_CDTESTE"));
    TfrmCadBaseIP1::FormCreate();
}

void TfrmCadTesteIP::QueryPriBeforePost() {
    TfrmCadBaseIP1::QueryPriBeforePost();
    if (!carimboProprio.isEmpty())
        QueryPri->fieldByName(carimboProprio).setValue(CodOperador);
}

TfrmPesqTesteCDS::TfrmPesqTesteCDS(QWidget* owner) : TfrmPesqCDS1(owner) {
    setObjectName(QStringLiteral("frmPesqTesteCDS"));
    dfNome = kdv::test::addNameCriterion(pnCriterios);
}

void TfrmPesqTesteCDS::FormCreate() {
    TfrmPesqCDS1::FormCreate();
    CDSCon->setSql(QStringLiteral("SELECT CDTESTE, NOME FROM TESTE ORDER BY CDTESTE"));
}

void TfrmPesqTesteCDS::MontaCriterios() {
    // Without a name there is no filter and all rows stay; filterLiteral keeps a name such as
    // D'ÁVILA in one literal.
    Filtro = dfNome->text().isEmpty()
                 ? QString()
                 : QStringLiteral("NOME = ") + kdv::data::filterLiteral(dfNome->text());
}

void TfrmPesqTesteCDS::RetornaSelecao() {
    // In mode 'C' nothing is handed back, and Selecionou stays as it was.
    if (Modo == QLatin1Char('C'))
        return;
    CampoChave = QStringLiteral("CDTESTE");
    ValorChave = CDSCon->fieldByName(QStringLiteral("CDTESTE")).value();
    Selecionou = true;
}
