/*
 * Adds the export commands to the contracts window and runs them. The focused contract and the
 * bulk menu entry both go through ExportaContratoERP, which hands the exporter one callback for
 * statements and one for transactions on the same connection. The other two buttons each start a
 * stored procedure through executaProcedimento. Customer and contract come from the window's
 * CdCliente and the current row of QueryPri, so the window must have built its list before this
 * object is created.
 */
#include "contracts/ExportacaoContratos.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "contracts/UCadContratoNew.h"
#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UExportacaoERP.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/Form.h"

using kdv::forms::connectGuarded;
using kdv::forms::guarded;
using kdv::forms::newButton;

namespace kdv::contracts {

namespace {

const QString kComErros = QStringLiteral("Exportação concluída com erros: ");

// Runs the body all or nothing on the connection.
void emTransacao(db::Connection& conexao, const std::function<void()>& corpo) {
    // The error is passed on after the undo, so the caller can report it. The inTransaction test
    // matters because the failure may already have ended the transaction, and a rollback then
    // could raise a second error that hides the first.
    conexao.beginTransaction();
    try {
        corpo();
        conexao.commit();
    } catch (...) {
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
}

}  // namespace

ExportacaoContratos::ExportacaoContratos(TfrmCadContratoNew* janela)
    : QObject(janela), janela(janela) {
    setObjectName(QStringLiteral("exportacaoContratos"));
    // The buttons become children of the panel that holds the total label, so montaLista must have
    // run before this constructor.
    QWidget* barra = janela->lblTotalContratos->parentWidget();
    // a split button: the click exports the focused contract, its menu every listed one
    btnExportarContrato = new QToolButton(barra);
    btnExportarContrato->setObjectName(QStringLiteral("btnExportarContrato"));
    btnExportarContrato->setText(QStringLiteral("Exportar Contrato(s)"));
    btnExportarContrato->setPopupMode(QToolButton::MenuButtonPopup);
    btnExportarContrato->setToolButtonStyle(Qt::ToolButtonTextOnly);
    forms::setHint(
        btnExportarContrato,
        QStringLiteral("Exportar Contrato(s)|Exporta o contrato selecionado para o ERP"));
    auto* menu = new QMenu(btnExportarContrato);
    ExpTodosOsContratos =
        menu->addAction(QStringLiteral("Exportar todos os contratos deste cliente"));
    ExpTodosOsContratos->setObjectName(QStringLiteral("ExpTodosOsContratos"));
    btnExportarContrato->setMenu(menu);
    btnExportarContratos =
        newButton(barra, "btnExportarContratos", QStringLiteral("Exportar contratos"),
                  "Exportar todos os contratos para o Protheus|Exportar todos os "
                  "contratos para o Protheus");
    btAtualizarClientes =
        newButton(barra, "btAtualizarClientes", QStringLiteral("Atualizar Clientes"),
                  "Exportar contratos para o Protheus|Exportar contratos para o Protheus");
    if (QHBoxLayout* linha = janela->barraContratos)
        for (QWidget* b : std::initializer_list<QWidget*>{btnExportarContrato, btnExportarContratos,
                                                          btAtualizarClientes})
            linha->addWidget(b);

    connect(btnExportarContrato, &QToolButton::clicked, this,
            [this] { guarded([this] { btnExportarClienteClick(); }); });
    connect(ExpTodosOsContratos, &QAction::triggered, this,
            [this] { guarded([this] { ExpTodosOsContratosClick(); }); });
    connectGuarded(btnExportarContratos, this, [this] { btExportarClick(); });
    connectGuarded(btAtualizarClientes, this, [this] { btAtualizarClientesClick(); });
}

// Errors end here as a message and a false result, which lets the bulk loop go on with the next
// contract. The callbacks capture conexao and p by reference and must not be kept after the call
// returns.
bool ExportacaoContratos::ExportaContratoERP(int cdCliente, int cdContrato, bool emLote) {
    db::Connection& conexao = lib::conexaoDb();
    const db::Params p{{QStringLiteral("CDCLI"), cdCliente},
                       {QStringLiteral("CDCONTRATO"), cdContrato}};
    try {
        ExportaContratoParaERP(
            {[&](const QString& sql) { conexao.execute(sql, p); },
             [&](const std::function<void()>& corpo) { emTransacao(conexao, corpo); }});
    } catch (const std::exception& e) {
        janela->Mensagem(kComErros + lib::mensagemErro(e), 2);
        return false;
    }
    if (!emLote)
        janela->Mensagem(QStringLiteral("Contrato %1 exportado com sucesso.").arg(cdContrato), 0);
    return true;
}

void ExportacaoContratos::btnExportarClienteClick() {
    data::DataSet* lista = janela->QueryPri;
    if (!lista->isActive() || lista->isEmpty())
        return;
    ExportaContratoERP(janela->CdCliente,
                       lista->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(), false);
}

void ExportacaoContratos::ExpTodosOsContratosClick() {
    data::DataSet* lista = janela->QueryPri;
    bool falhou = false;
    try {
        // The loop moves the window's own cursor, so the focused contract is not kept. Each
        // contract is a separate export call: with three contracts and a failure in the second,
        // its error is shown, the third is still exported, and the closing success message is left
        // out.
        if (!lista->isActive() || lista->isEmpty())
            return;
        // every move refreshes the tabs as the operator's moves do
        for (lista->first(); !lista->eof(); lista->next()) {
            if (!ExportaContratoERP(janela->CdCliente,
                                    lista->fieldByName(QStringLiteral("CDCONTRATO")).asInteger(),
                                    true))
                falhou = true;
        }
    } catch (const std::exception& e) {
        janela->Mensagem(kComErros + lib::mensagemErro(e), 2);
        return;
    }
    if (!falhou)
        janela->Mensagem(QStringLiteral("Exportação concluída com sucesso!"), 0);
}

void ExportacaoContratos::executaProcedimento(const char* nome, const QString& fim) {
    // A failing procedure throws past this method, so the closing message appears only after the
    // call has returned normally. The name goes into the statement text and must be a fixed
    // procedure name.
    lib::conexaoAdoGeral().execute(QStringLiteral("EXEC %1").arg(QLatin1String(nome)));
    janela->Mensagem(fim, 0);
}

void ExportacaoContratos::btExportarClick() {
    executaProcedimento("FATspExportarContratosProtheus", QStringLiteral("Exportação finalizada!"));
}

void ExportacaoContratos::btAtualizarClientesClick() {
    executaProcedimento("FATspIncluirAtualizarClientes", QStringLiteral("Atualização finalizada!"));
}

}  // namespace kdv::contracts
