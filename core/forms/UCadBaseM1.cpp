#include "core/forms/UCadBaseM1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/MontaLogCampos.h"
#include "core/forms/UPesqM2.h"
#include "core/lib/Parametros.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UEstacao.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USQL.h"
#include "platform/forms/ApplicationHint.h"
#include "platform/forms/MdiHost.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::lib::OperacaoLog;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kConfirmacao = QStringLiteral("Confirmação");
const QString kNaoHaOperacoes = QStringLiteral("Não há operações a consolidar!");
const QString kDesejaSalvar = QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?");
const QString kConfirmaInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kConfirmaAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
const QString kConfirmaExclusao = QStringLiteral("Confirma a exclusão deste registro?");
const QString kNaoGravouLog = QStringLiteral("Não foi possível gravar log!");
const QString kSemAcessoBase = QStringLiteral("Não foi possível acessar a base de dados.");

// The top panel's buttons, in their order.
struct Botao {
    QPushButton* TfrmCadBaseM1::*membro;
    const char* nome;
    const char* caption;
    const char* hint;
};

const Botao kBotoes[] = {
    {&TfrmCadBaseM1::pbPrimeiro, "pbPrimeiro", "Pr&imeiro",
     "Primeiro|Mostra o primeiro registro do banco de dados"},
    {&TfrmCadBaseM1::pbAnterior, "pbAnterior", "&Anterior",
     "Anterior|Mostra o registro anterior do banco de dados"},
    {&TfrmCadBaseM1::pbProximo, "pbProximo", "Próxim&o",
     "Proximo|Mostra o próximo registro do banco de dados"},
    {&TfrmCadBaseM1::pbUltimo, "pbUltimo", "Ú&ltimo",
     "Último|Mostra o último registro do banco de dados"},
    {&TfrmCadBaseM1::pbPesquisa, "pbPesquisa", "&Pesquisar",
     "Preparar Pesquisa|Preparar para efetuar pesquisa no banco de dados"},
    {&TfrmCadBaseM1::pbNovo, "pbNovo", "&Novo",
     "Abrir novo registro|Limpa os campos do formulário para a inclusão de novo registro"},
    {&TfrmCadBaseM1::pbSalva, "pbSalva", "&Salvar",
     "Salvar registro|Consolida a operação de inclusão/alteração do registro"},
    {&TfrmCadBaseM1::pbExclui, "pbExclui", "E&xcluir", "Exclui registro|Exclui o registro atual"},
    {&TfrmCadBaseM1::pbImprime, "pbImprime", "I&mprimir",
     "Imprimir|Ativa a impressão ou opção para impressão"},
    {&TfrmCadBaseM1::pbRetorna, "pbRetorna", "&Retornar", "Retornar|Retorna para a tela anterior"},
};

}  // namespace

TfrmCadBaseM1::TfrmCadBaseM1(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmCadBaseM1"));
    setMdiChild(true);
    sbar->hide();

    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);

    auto* topo = new QWidget(client());
    topo->setObjectName(QStringLiteral("pnTopo"));
    auto* botoes = new QHBoxLayout(topo);
    lTitulo = new QLabel(QStringLiteral("Cadastro ..."), topo);
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    botoes->addWidget(lTitulo, 1);
    for (const Botao& b : kBotoes) {
        this->*b.membro = kdv::forms::newButton(topo, b.nome, QString::fromUtf8(b.caption), b.hint);
        botoes->addWidget(this->*b.membro);
    }
    setDefaultButton(pbPesquisa);
    pbSalva->setEnabled(false);
    pbExclui->setEnabled(false);
    setCancelButton(pbRetorna);
    layout->addWidget(topo);

    Panel1 = new QWidget(client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1, 1);

    auto* rodape = new QWidget(client());
    rodape->setObjectName(QStringLiteral("pnRodape"));
    auto* linha = new QHBoxLayout(rodape);
    linha->addWidget(new QLabel(QStringLiteral("Usuário:"), rodape));
    lOper = new QLabel(rodape);
    lOper->setObjectName(QStringLiteral("lOper"));
    linha->addWidget(lOper);
    linha->addWidget(new QLabel(QStringLiteral("Msg:"), rodape));
    lMsg = new QLabel(rodape);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    linha->addWidget(lMsg, 1);
    layout->addWidget(rodape);

    QueryPri = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryPri->setObjectName(QStringLiteral("QueryPri"));
    QueryPri->setCachedUpdates(true);
    QueryPri->onUpdateError = [this](DataSet&, kdv::data::UpdateKind kind,
                                     const std::exception& error) {
        return QueryPriUpdateError(kind, error);
    };
    connect(QueryPri, &DataSet::beforePost, this, [this] { QueryPriBeforePost(); });
    connect(QueryPri, &DataSet::afterOpen, this, &TfrmCadBaseM1::HabilitaBotoes);
    connect(QueryPri, &DataSet::beforeScroll, this, &TfrmCadBaseM1::HabilitaBotoes);
    connect(QueryPri, &DataSet::afterScroll, this, &TfrmCadBaseM1::HabilitaBotoes);
    connect(QueryPri, &DataSet::afterEdit, this, [this] { Modificado = true; });
    connect(QueryPri, &DataSet::afterPost, this, [this] { Modificado = false; });
    connect(QueryPri, &DataSet::afterInsert, this, [this] {
        Modificado = false;
        pbExclui->setEnabled(false);
    });
    connect(QueryPri, &DataSet::dataChanged, this, [this] {
        const bool editando =
            QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert;
        Modificado = editando;
        pbSalva->setEnabled(editando);
    });

    connect(pbPrimeiro, &QPushButton::clicked, this, &TfrmCadBaseM1::pbPrimeiroClick);
    connect(pbAnterior, &QPushButton::clicked, this, &TfrmCadBaseM1::pbAnteriorClick);
    connect(pbProximo, &QPushButton::clicked, this, &TfrmCadBaseM1::pbProximoClick);
    connect(pbUltimo, &QPushButton::clicked, this, &TfrmCadBaseM1::pbUltimoClick);
    connect(pbPesquisa, &QPushButton::clicked, this, [this] { pbPesquisaClick(); });
    connect(pbNovo, &QPushButton::clicked, this, &TfrmCadBaseM1::pbNovoClick);
    connect(pbSalva, &QPushButton::clicked, this, &TfrmCadBaseM1::pbSalvaClick);
    connect(pbExclui, &QPushButton::clicked, this, &TfrmCadBaseM1::pbExcluiClick);
    connect(pbRetorna, &QPushButton::clicked, this, &TfrmCadBaseM1::pbRetornaClick);

    connect(&kdv::forms::ApplicationHint::instance(), &kdv::forms::ApplicationHint::hintChanged,
            this, &TfrmCadBaseM1::mostraHint);
}

TfrmCadBaseM1::~TfrmCadBaseM1() = default;

void TfrmCadBaseM1::FormCreate() {
    pbImprime->hide();
    PermiteIncluir = PermiteAlterar = PermiteExcluir = PermitePesquisar = true;
    PermiteImprimir = false;
    Inicializa();
    TfrmBase::FormCreate();
    InclusaoContinua = true;
    Modificado = false;
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere)) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"), kSemAcessoBase);
        closeForm();
    }
}

void TfrmCadBaseM1::Inicializa() {
    if (MenuChamador)
        MenuChamador->setEnabled(false);
    lMsg->clear();
    lOper->setText(kdv::Parametros().value(QStringLiteral("NOMEUSR")));
    CodOperador = kdv::Parametros().value(QStringLiteral("CODUSR")).toInt();
}

void TfrmCadBaseM1::FormActivate() {
    maximize();
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::FormClose() {
    if (MenuChamador) {
        MenuChamador->setEnabled(true);
        MenuChamador = nullptr;
    }
    // Changes not saved are lost: they are dropped, not posted on the way out.
    QueryPri->cancelUpdates();
    QueryPri->close();
    CodModulo = 0;
}

bool TfrmCadBaseM1::leQueryPri(const QString& sql, const kdv::db::Params& params) {
    return kdv::SelectSQL(*QueryPri, sql, params);
}

void TfrmCadBaseM1::FocaPrimeiroCampo() {
    kdv::controls::FocaPrimeiroCampo(this);
}

void TfrmCadBaseM1::SetModificado(bool value) {
    Modificado = value;
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::HabilitaBotoes() {
    pbImprime->hide();
    if (QueryPri->state() == DataSetState::Insert) {
        for (auto* b : {pbPrimeiro, pbAnterior, pbProximo, pbUltimo, pbExclui})
            b->setEnabled(false);
        return;
    }
    const bool bof = QueryPri->bof();
    const bool eof = QueryPri->eof();
    pbUltimo->setEnabled(!eof);
    pbProximo->setEnabled(!eof);
    pbPrimeiro->setEnabled(!bof);
    pbAnterior->setEnabled(!bof);
    pbExclui->setEnabled(!(bof && eof));
}

bool TfrmCadBaseM1::ControlaTransacao(bool commit) {
    if (UsaTransacao && BancoTransacao) {
        if (BancoTransacao->inTransaction()) {
            if (commit)
                BancoTransacao->commit();
            else
                BancoTransacao->rollback();
        }
        BancoTransacao->beginTransaction();
    }
    return true;
}

bool TfrmCadBaseM1::ConfirmaAlteracoes() {
    const MsgButton resposta = ConfirmaSimNaoCancela(kDesejaSalvar, kConfirmacao);
    if (resposta == MsgButton::No) {
        QueryPri->cancelUpdates();
        ControlaTransacao(false);
        Modificado = false;
        return true;
    }
    if (resposta != MsgButton::Yes)
        return false;
    if (!kdv::controls::VerificaCamposObrigatorios(this) || !PostRegistro())
        return false;
    ControlaTransacao(true);
    Modificado = false;
    return true;
}

bool TfrmCadBaseM1::PostRegistro() {
    try {
        const bool inserindo = QueryPri->state() == DataSetState::Insert;
        QueryPri->applyUpdates();
        QueryPri->commitUpdates();
        if (inserindo) {
            if (InclusaoContinua) {
                QueryPri->insert();
                Modificado = false;
            }
            FocaPrimeiroCampo();
        }
    } catch (...) {
        // An apply error was shown by the update-error step; an aborted check by itself.
        return false;
    }
    return true;
}

void TfrmCadBaseM1::QueryPriBeforePost() {
    const QDateTime agora = QDateTime::currentDateTime();
    const QString insertSql = QueryPri->updateStatements().insertSql().toUpper();
    kdv::lib::DumpsLog dumps;
    QString letra;
    if (QueryPri->state() == DataSetState::Insert) {
        if (auto* dtIncl = QueryPri->findField(QStringLiteral("DTINCL")))
            dtIncl->setValue(agora);
        dumps = kdv::forms::MontaLogCampos(*QueryPri, OperacaoLog::Inclusao);
        letra = QStringLiteral("I");
    }
    if (insertSql.contains(QLatin1String("CDOPALTER"))) {
        QueryPri->fieldByName(QStringLiteral("CDOPALTER")).setValue(CodOperador);
        if (auto* dtAlter = QueryPri->findField(QStringLiteral("DTALTER")))
            dtAlter->setValue(agora);
    }
    // The operator register keeps its own key.
    if (!insertSql.contains(QLatin1String("INTO OP"))) {
        if (auto* cdOp = QueryPri->findField(QStringLiteral("CDOP")))
            cdOp->setValue(CodOperador);
    }
    if (letra.isEmpty()) {
        dumps = kdv::forms::MontaLogCampos(*QueryPri, OperacaoLog::Alteracao);
        letra = QStringLiteral("U");
    }
    gravaLog(letra, dumps.primeiro, dumps.segundo);
}

// The audit row goes before the change reaches the database; a failure does not stop it.
void TfrmCadBaseM1::gravaLog(const QString& letra, const QString& dump1, const QString& dump2) {
    QWidget* ativa = kdv::forms::activeForm();
    NomeTela = (ativa ? ativa : this)->objectName();
    if (!kdv::lib::GravaLogOperacao(NomeTela, dump1, dump2, kdv::lib::UsuarioWindows(),
                                    kdv::lib::IPEstacao(), letra, CodOperador))
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"), kNaoGravouLog);
}

kdv::data::UpdateAction TfrmCadBaseM1::QueryPriUpdateError(kdv::data::UpdateKind kind,
                                                           const std::exception& error) {
    SetModificado(true);
    kdv::MostraErroBanco(error);
    if (kind == kdv::data::UpdateKind::Delete)
        SetModificado(false);
    return kdv::data::UpdateAction::Abort;
}

void TfrmCadBaseM1::navega(void (DataSet::*move)()) {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    (QueryPri->*move)();
}

void TfrmCadBaseM1::pbPrimeiroClick() {
    navega(&DataSet::first);
}

void TfrmCadBaseM1::pbAnteriorClick() {
    navega(&DataSet::prior);
}

void TfrmCadBaseM1::pbProximoClick() {
    navega(&DataSet::next);
}

void TfrmCadBaseM1::pbUltimoClick() {
    navega(&DataSet::last);
}

bool TfrmCadBaseM1::pbPesquisaClick() {
    return !Modificado || ConfirmaAlteracoes();
}

void TfrmCadBaseM1::pbNovoClick() {
    if (Modificado && !ConfirmaAlteracoes())
        return;
    // A failed read has shown its error; there is then no set to insert into.
    if (!SQLSelect.isEmpty() && !leQueryPri(SQLSelect + QLatin1Char(' ') + SQLWhere))
        return;
    QueryPri->last();
    QueryPri->insert();
    FocaPrimeiroCampo();
}

void TfrmCadBaseM1::pbSalvaClick() {
    if (!Modificado) {
        MsgAviso(kNaoHaOperacoes, QStringLiteral("Aviso"));
        return;
    }
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return;
    const QString pergunta =
        QueryPri->state() == DataSetState::Insert ? kConfirmaInclusao : kConfirmaAlteracao;
    // The transaction is committed only when the changes reached the database.
    if (Confirma(pergunta, kConfirmacao, 0) == MsgButton::Yes && PostRegistro())
        ControlaTransacao(true);
}

void TfrmCadBaseM1::pbExcluiClick() {
    if (ConfirmaSimNao(kConfirmaExclusao, kConfirmacao) != MsgButton::Yes)
        return;
    try {
        const kdv::lib::DumpsLog dumps =
            kdv::forms::MontaLogCampos(*QueryPri, OperacaoLog::Exclusao);
        QueryPri->deleteRecord();
        QueryPri->applyUpdates();
        ControlaTransacao(true);
        Modificado = false;
        gravaLog(QStringLiteral("D"), dumps.primeiro, dumps.segundo);
    } catch (...) {
        QueryPri->cancelUpdates();
        QueryPri->prior();
        ControlaTransacao(false);
        Modificado = false;
    }
}

void TfrmCadBaseM1::pbRetornaClick() {
    if (!pbSalva->isHidden() && pbSalva->isEnabled() && Modificado && !ConfirmaAlteracoes())
        return;
    closeForm();
}

void TfrmCadBaseM1::RetornoPesquisa() {
    QCoreApplication::processEvents();
    if (!FormPesquisa || !FormPesquisa->Selecionou)
        return;
    const QString sql = SQLSelect + QLatin1Char(' ') + FormPesquisa->SQLWhereRetorno +
                        QLatin1Char(' ') + FormPesquisa->SQLOrderRetorno;
    if (!leQueryPri(sql, FormPesquisa->ValoresCriterios))
        return;
    try {
        QueryPri->locate(FormPesquisa->CampoChave.split(QLatin1Char(';')),
                         FormPesquisa->ValorChave.typeId() == QMetaType::QVariantList
                             ? FormPesquisa->ValorChave.toList()
                             : QVariantList{FormPesquisa->ValorChave});
    } catch (const kdv::db::DatabaseError& e) {
        kdv::MostraErroBanco(e);
    }
}

void TfrmCadBaseM1::mostraHint(const QString& hint) {
    lMsg->setText(kdv::forms::longHint(hint));
}
