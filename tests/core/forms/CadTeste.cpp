/*
 * Builds a small register window over the table TESTE and the search window it opens. The
 * register's FormCreate hands its SQL parts to the base, and its search click creates the second
 * window once the base agrees. That window turns the typed name into a bound LIKE value, and on
 * selection it leaves the key in CampoChave and ValorChave before calling the register's
 * RetornoPesquisa.
 */
#include "tests/core/forms/CadTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"
#include "tests/core/RegisterFixture.h"

TfrmCadTeste::TfrmCadTeste(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadTeste"));
    lTitulo->setText(QStringLiteral("Cadastro de Teste"));
    auto campos = kdv::test::addRegisterFields(Panel1, QueryPri);
    dfCodigo = campos.codigo;
    dfNome = campos.nome;
    PrimeiroCampo = dfCodigo;
}

void TfrmCadTeste::FormCreate() {
    SQLSelect = selectSql;
    SQLWhere = QStringLiteral("ORDER BY CDTESTE");
    auto& updates = QueryPri->updateStatements();
    updates.setInsertSql(insertSql);
    updates.setModifySql(
        QStringLiteral("UPDATE TESTE SET CDTESTE = :CDTESTE, NOME = :NOME, DTALTER = :DTALTER, "
                       "CDOPALTER = :CDOPALTER, CDOP = :CDOP WHERE CDTESTE = :OLD_CDTESTE"));
    updates.setDeleteSql(QStringLiteral("DELETE FROM TESTE WHERE CDTESTE = :OLD_CDTESTE"));
    // The base comes last, so it finds the select, the order and the three update statements
    // already set.
    TfrmCadBaseM1::FormCreate();
}

bool TfrmCadTeste::pbPesquisaClick() {
    // The base says no when, for instance, the operator cancels the question about pending
    // changes; no search window is created then.
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    FormPesquisa = kdv::forms::Forms::create<TfrmPesqTeste>(this);
    FormPesquisa->Inicializa();
    return true;
}

TfrmPesqTeste::TfrmPesqTeste(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmPesqTeste"));
    dfNome = kdv::test::addNameCriterion(pnCriterios);
}

void TfrmPesqTeste::FormCreate() {
    TfrmPesqM2::FormCreate();
    SQLSelect = QStringLiteral("SELECT CDTESTE, NOME FROM TESTE (NOLOCK)");
    SQLOrder = QStringLiteral(" ORDER BY NOME");
    SQLOrderRetorno = QStringLiteral("ORDER BY CDTESTE");
}

void TfrmPesqTeste::MontaCriterios() {
    // Clearing first makes an empty name search without a condition and drops the value of an
    // earlier search.
    SQLWhere.clear();
    SQLWhereRetorno.clear();
    ValoresCriterios = {};
    if (dfNome->text().isEmpty())
        return;
    SQLWhere = SQLWhereRetorno = QStringLiteral("NOME LIKE :NOME");
    // "B" becomes "B%", a match on the start of the name, and a quote in it stays part of the
    // value.
    ValoresCriterios.set(QStringLiteral("NOME"), dfNome->text() + QLatin1Char('%'));
}

void TfrmPesqTeste::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    CampoChave = QStringLiteral("CDTESTE");
    ValorChave = QueryCons->fieldByName(QStringLiteral("CDTESTE")).value();
    Selecionou = true;
    // With an owner that is not a register the cast gives null, and the selection is only flagged
    // in Selecionou.
    if (auto* cadastro = qobject_cast<TfrmCadBaseM1*>(formOwner()))
        cadastro->RetornoPesquisa();
}
