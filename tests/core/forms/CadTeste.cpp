#include "tests/core/forms/CadTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/controls/DBEdit.h"
#include "platform/forms/Forms.h"

TfrmCadTeste::TfrmCadTeste(QWidget* owner) : TfrmCadBaseM1(owner) {
    setObjectName(QStringLiteral("frmCadTeste"));
    lTitulo->setText(QStringLiteral("Cadastro de Teste"));
    auto* layout = new QVBoxLayout(Panel1);
    dfCodigo = new kdv::controls::DBEdit(Panel1);
    dfCodigo->setObjectName(QStringLiteral("dfCodigo"));
    dfNome = new kdv::controls::DBEdit(Panel1);
    dfNome->setObjectName(QStringLiteral("dfNome"));
    layout->addWidget(dfCodigo);
    layout->addWidget(dfNome);
    dfCodigo->setDataSource(QueryPri, QStringLiteral("CDTESTE"));
    dfNome->setDataSource(QueryPri, QStringLiteral("NOME"));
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
    TfrmCadBaseM1::FormCreate();
}

bool TfrmCadTeste::pbPesquisaClick() {
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    FormPesquisa = kdv::forms::Forms::create<TfrmPesqTeste>(this);
    FormPesquisa->Inicializa();
    return true;
}

TfrmPesqTeste::TfrmPesqTeste(QWidget* owner) : TfrmPesqM2(owner) {
    setObjectName(QStringLiteral("frmPesqTeste"));
    auto* layout = new QVBoxLayout(pnCriterios);
    dfNome = new QLineEdit(pnCriterios);
    dfNome->setObjectName(QStringLiteral("dfNome"));
    layout->addWidget(dfNome);
}

void TfrmPesqTeste::FormCreate() {
    TfrmPesqM2::FormCreate();
    SQLSelect = QStringLiteral("SELECT CDTESTE, NOME FROM TESTE (NOLOCK)");
    SQLOrder = QStringLiteral(" ORDER BY NOME");
    SQLOrderRetorno = QStringLiteral("ORDER BY CDTESTE");
}

void TfrmPesqTeste::MontaCriterios() {
    SQLWhere.clear();
    SQLWhereRetorno.clear();
    ValoresCriterios = {};
    if (dfNome->text().isEmpty())
        return;
    SQLWhere = SQLWhereRetorno = QStringLiteral("NOME LIKE :NOME");
    ValoresCriterios.set(QStringLiteral("NOME"), dfNome->text() + QLatin1Char('%'));
}

void TfrmPesqTeste::RetornaSelecao() {
    if (Modo == QLatin1Char('C'))
        return;
    CampoChave = QStringLiteral("CDTESTE");
    ValorChave = QueryCons->fieldByName(QStringLiteral("CDTESTE")).value();
    Selecionou = true;
    if (auto* cadastro = qobject_cast<TfrmCadBaseM1*>(formOwner()))
        cadastro->RetornoPesquisa();
}
