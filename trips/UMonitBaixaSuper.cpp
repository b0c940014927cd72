/*
 * Lists the supervisor notices of one monitoring and lets an operator register the reading and
 * then the release of each, with shortcuts to vehicle commands, route reset and trip closing. The
 * opener sets CdMonit and whatever else it knows, then calls Inicializa, which fills the gaps from
 * the database and lists the open notices. The current record of QuerySuper feeds the detail
 * fields and two of the buttons through mostraAviso, and the handlers take the notice's key from
 * it through atual. A notice goes from unread (flSituacao 0) to read (1) to released (dtBaixa
 * set).
 */
#include "trips/UMonitBaixaSuper.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USQLLinhas.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "tech/forms/UspGerMonit.h"
#include "trips/AvisosSupervisor.h"
#include "trips/Campos.h"
#include "trips/DialogoViagem.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

const QString kGerenciamento = QStringLiteral("Gerenciamento de Monitoração");
const QString kNenhumaMonitoracao =
    QStringLiteral("Não foi selecionado nenhum registro de monitoração.");
// Shown when the listed row is already read and also when the update finds that someone else read
// it meanwhile.
const QString kJaLida = QStringLiteral("Esta monitoração já foi lida.");
const QString kNaoBaixavel = QStringLiteral(
    "Esta monitoração ainda não foi lida ou já pode ter sido baixada. Sua "
    "situação não está para ser baixada.");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A notice is open while it is not released.
const QString kAberta = QStringLiteral(
    " AND ISNULL(m.flSituacao, 0) IN (0, 1) AND m.dtBaixa "
    "IS NULL");

void aviso(MsgIcon icone, const QString& texto) {
    kdv::ui::showMessage(icone, kGerenciamento, texto);
}

}  // namespace

TfrmMonitBaixaSuper::TfrmMonitBaixaSuper(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitBaixaSuper"));
    setWindowTitle(QStringLiteral("Baixa Envio ao Supervisor"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();

    lblTitulo = new QLabel(c);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lblTitulo->setFont(negrito);

    auto* pesquisa = new QHBoxLayout;
    dfDataIni = kdv::trips::CampoData(c, "dfDataIni");
    dfDataFim = kdv::trips::CampoData(c, "dfDataFim");
    btnPesquisar = kdv::forms::newButton(c, "btnPesquisar", QStringLiteral("Pesquisar"),
                                         "Pesquisar|Lista as sinalizações do período");
    ckListarLidas = new QCheckBox(QStringLiteral("Listar Lidas"), c);
    ckListarLidas->setObjectName(QStringLiteral("ckListarLidas"));
    // With Lidas checked and Baixadas not, Pesquisar selects the same notices as the opening list,
    // unread or read and not released, narrowed only by the period.
    ckListarLidas->setChecked(true);
    ckListarBaixadas = new QCheckBox(QStringLiteral("Listar Baixadas"), c);
    ckListarBaixadas->setObjectName(QStringLiteral("ckListarBaixadas"));
    btnDicas = kdv::forms::newButton(c, "btnDicas", QStringLiteral("?"),
                                     "Dicas de utilização desta tela.");
    pesquisa->addWidget(new QLabel(QStringLiteral("Data Inicial"), c));
    pesquisa->addWidget(dfDataIni);
    pesquisa->addWidget(new QLabel(QStringLiteral("Data Final"), c));
    pesquisa->addWidget(dfDataFim);
    pesquisa->addWidget(btnPesquisar);
    pesquisa->addWidget(ckListarLidas);
    pesquisa->addWidget(ckListarBaixadas);
    pesquisa->addStretch();
    pesquisa->addWidget(btnDicas);

    QuerySuper = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QuerySuper->setObjectName(QStringLiteral("QuerySuper"));
    grdSuper = new kdv::controls::DBGrid(c);
    grdSuper->setObjectName(QStringLiteral("grdSuper"));
    grdSuper->setDataSet(QuerySuper);
    grdSuper->dataModel()->setColumns(kdv::trips::ColunasAvisosSupervisor(
        {{"dtIncl", "Data Inclusão"}, {"dsSupervisor", "Tipo"}}));
    grdSuper->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* detalhe = new QFormLayout;
    dfMotivo = kdv::trips::CampoSomenteLeitura(c, "dfMotivo");
    mmDescricao = new QPlainTextEdit(c);
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));
    mmDescricao->setReadOnly(true);
    dfOpIncl = kdv::trips::CampoSomenteLeitura(c, "dfOpIncl");
    dfOpLeitura = kdv::trips::CampoSomenteLeitura(c, "dfOpLeitura");
    dfDtLeitura = kdv::trips::CampoSomenteLeitura(c, "dfDtLeitura");
    dfOpBaixa = kdv::trips::CampoSomenteLeitura(c, "dfOpBaixa");
    dfDtBaixa = kdv::trips::CampoSomenteLeitura(c, "dfDtBaixa");
    detalhe->addRow(QStringLiteral("Motivo:"), dfMotivo);
    detalhe->addRow(QStringLiteral("Descrição do Motivo"), mmDescricao);
    detalhe->addRow(QStringLiteral("Operador inclusão"), dfOpIncl);
    detalhe->addRow(QStringLiteral("Operador leitura"), dfOpLeitura);
    detalhe->addRow(QStringLiteral("Data leitura"), dfDtLeitura);
    detalhe->addRow(QStringLiteral("Operador baixa"), dfOpBaixa);
    detalhe->addRow(QStringLiteral("Data baixa"), dfDtBaixa);

    auto* meio = new QHBoxLayout;
    meio->addWidget(grdSuper, 1);
    meio->addLayout(detalhe, 1);

    btnLeitura = kdv::forms::newButton(c, "btnLeitura", QStringLiteral("Registrar leitura"),
                                       "Registrar leitura|Registra a leitura da sinalização");
    btnBaixar = kdv::forms::newButton(c, "btnBaixar", QStringLiteral("Baixar lida"),
                                      "Baixar lida|Baixa a sinalização já lida");
    bbtCmd = kdv::forms::newButton(c, "bbtCmd", QStringLiteral("&CMD"),
                                   "Comandos|Envia Comandos para o Veiculo");
    btnResetRota = kdv::forms::newButton(c, "btnResetRota", QStringLiteral("Reset de rota"),
                                         "Reset de rota|Reset da rota da viagem.");
    btnEncerrarViagem =
        kdv::forms::newButton(c, "btnEncerrarViagem", QStringLiteral("Encerrar Viagem"),
                              "Encerrar Viagem|Finaliza a viagem da monitoração");
    btnFechar = kdv::forms::newButton(c, "btnFechar", QStringLiteral("&Fechar"), "Fechar");
    setCancelButton(btnFechar);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnLeitura, btnBaixar, bbtCmd, btnResetRota, btnEncerrarViagem})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(lblTitulo);
    vertical->addLayout(pesquisa);
    vertical->addLayout(meio, 1);
    vertical->addLayout(botoes);
    resize(820, 460);

    // The details and the two buttons must follow the current record: afterScroll covers a move in
    // the list, afterOpen a new result, and afterClose a failed search, where they have to go
    // blank.
    connect(QuerySuper, &DataSet::afterScroll, this,
            [this] { kdv::forms::guarded([this] { mostraAviso(); }); });
    connect(QuerySuper, &DataSet::afterOpen, this,
            [this] { kdv::forms::guarded([this] { mostraAviso(); }); });
    connect(QuerySuper, &DataSet::afterClose, this,
            [this] { kdv::forms::guarded([this] { mostraAviso(); }); });
    kdv::forms::connectGuarded(btnPesquisar, this, [this] { btnPesquisarClick(); });
    kdv::forms::connectGuarded(btnLeitura, this, [this] { btnLeituraClick(); });
    kdv::forms::connectGuarded(btnBaixar, this, [this] { btnBaixarClick(); });
    kdv::forms::connectGuarded(btnDicas, this, [this] { btnDicasClick(); });
    kdv::forms::connectGuarded(bbtCmd, this, [this] { bbtCmdClick(); });
    kdv::forms::connectGuarded(btnResetRota, this, [this] { btnResetRotaClick(); });
    kdv::forms::connectGuarded(btnEncerrarViagem, this, [this] { btnEncerrarViagemClick(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
}

// To be called after the opener has set its properties. leMonitoracao comes before the title
// because it may supply FlSupervisor, and the search comes last.
void TfrmMonitBaixaSuper::Inicializa() {
    // Set to true again only after a reading or release is stored; a route reset or trip closing
    // leaves it alone.
    FlAlterou = false;
    // An opener that gives no operator gets the session's user. The value goes only to the command
    // screen; reading, release, route reset and trip closing ask for the session's user
    // themselves.
    if (CdOp <= 0)
        CdOp = kdv::CodigoUsuario().toInt();
    leMonitoracao();
    lblTitulo->setText(FlSupervisor == 3
                           ? QStringLiteral("Leitura/Baixa Monitoração Sinalizada como Sinistro")
                           : QStringLiteral("Leitura/Baixa Monitoração Sinalizada ao Supervisor"));
    bbtCmd->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300001048")));
    btnResetRota->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300013020")));
    pesquisa(true);
}

// Reads the monitoring's row into monitoracao_ and into the context fields the opener left blank.
// monitoracao_ is cleared first, so a missing id, a failed query or no row leaves no values from
// an earlier call.
void TfrmMonitBaixaSuper::leMonitoracao() {
    monitoracao_ = {};
    if (CdMonit <= 0)
        return;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(
            q,
            QStringLiteral("SELECT FLSITUACAO, CDVIAG, CDENDRASTR, CDEMPRASTREA, "
                           "NRPLACAVEIC, CDCLI, vlUltPosLat, vlUltPosLong, "
                           "DTINIMONIT, DTFIMMONIT, flsupervisor FROM MONITORACAO WHERE CDMONIT = "
                           ":CDMONIT"),
            {{QStringLiteral("CDMONIT"), CdMonit}}) ||
        q.isEmpty())
        return;
    const auto texto = [&q](const char* campo) {
        const QVariant v = q.fieldByName(QLatin1String(campo)).value();
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    // What the opener passed wins over the database: with CdViag given as 10 and 12 stored, 10
    // stays. A second call, from btnEncerrarViagemClick, therefore renews monitoracao_ but not the
    // context fields already filled.
    const auto preenche = [&](QString& contexto, const char* campo) {
        if (contexto.trimmed().isEmpty())
            contexto = texto(campo);
    };
    preenche(CdViag, "CDVIAG");
    preenche(CdEndRastr, "CDENDRASTR");
    preenche(CdEmpRastrea, "CDEMPRASTREA");
    preenche(NrPlaca, "NRPLACAVEIC");
    if (FlSupervisor == 0)
        FlSupervisor = q.fieldByName(QStringLiteral("flsupervisor")).value().toInt();
    // Read without the blank test, so these are renewed on each call; a null state becomes 0 and a
    // null position 0.0.
    monitoracao_.situacao = q.fieldByName(QStringLiteral("FLSITUACAO")).value().toInt();
    monitoracao_.cdCli = texto("CDCLI");
    monitoracao_.vlUltPosLat = q.fieldByName(QStringLiteral("vlUltPosLat")).value().toDouble();
    monitoracao_.vlUltPosLong = q.fieldByName(QStringLiteral("vlUltPosLong")).value().toDouble();
    monitoracao_.dtIniMonit = q.fieldByName(QStringLiteral("DTINIMONIT")).value().toDateTime();
    monitoracao_.dtFimMonit = q.fieldByName(QStringLiteral("DTFIMMONIT")).value().toDateTime();
}

// Builds the condition and its parameters side by side, then loads QuerySuper. With abertas true
// it takes kAberta alone; otherwise the boxes and dates decide. The pieces start with AND and use
// the alias m, so they fit only a query that already has a WHERE and names the notice table m.
void TfrmMonitBaixaSuper::pesquisa(bool abertas) {
    QString condicao;
    kdv::db::Params params{{QStringLiteral("CDMONIT"), CdMonit}};
    if (abertas) {
        condicao = kAberta;
    } else {
        const bool lidas = ckListarLidas->isChecked();
        const bool baixadas = ckListarBaixadas->isChecked();
        // Four cases. Both boxes give unread, read and released notices; only Lidas gives the
        // unread and the read ones without dtBaixa; only Baixadas gives those with dtBaixa;
        // neither gives just the unread. The unread thus stay in the list when only Lidas is
        // checked.
        condicao = lidas || baixadas ? QStringLiteral(" AND ISNULL(m.flSituacao, 0) IN (0, 1)")
                                     : QStringLiteral(" AND ISNULL(m.flSituacao, 0) = 0");
        if (lidas && !baixadas)
            condicao += QStringLiteral(" AND m.dtBaixa IS NULL");
        else if (baixadas && !lidas)
            condicao += QStringLiteral(" AND m.dtBaixa IS NOT NULL");
        // a period of whole days: the final day counts to its last second
        const QDate ini = QDate::fromString(dfDataIni->text(), kFormatoData);
        const QDate fim = QDate::fromString(dfDataFim->text(), kFormatoData);
        // Both ends are needed: with one blank or unreadable, the list is not limited by date. The
        // placeholders and their values are added together, so the condition never names a
        // parameter without a value.
        if (ini.isValid() && fim.isValid()) {
            condicao += QStringLiteral(" AND m.dtIncl BETWEEN :DTINI AND :DTFIM");
            params.set(QStringLiteral("DTINI"), QDateTime(ini, QTime(0, 0)));
            // A notice from 15:30 on the last day is inside the period; an end at 00:00 would
            // leave it out.
            params.set(QStringLiteral("DTFIM"), QDateTime(fim, QTime(23, 59, 59)));
        }
    }
    if (!kdv::SelectSQL(*QuerySuper, kdv::trips::SqlAvisosSupervisor(condicao), false, params))
        QuerySuper->close();
    mostraAviso();
}

// Value of a column in the current notice, or an invalid QVariant when there is none. That
// converts to 0, the same as unread, so callers test for a record before they act on flSituacao.
QVariant TfrmMonitBaixaSuper::atual(const char* campo) const {
    if (!QuerySuper->isActive() || QuerySuper->isEmpty())
        return {};
    return QuerySuper->fieldByName(QLatin1String(campo)).value();
}

// Refreshes the detail fields and the two buttons for the current notice; with none, the fields go
// blank and both buttons are disabled.
void TfrmMonitBaixaSuper::mostraAviso() {
    const bool tem = QuerySuper->isActive() && !QuerySuper->isEmpty();
    const bool naoLido = tem && atual("flSituacao").toInt() == 0;
    // flSituacao 0 can enable only Leitura; 1 with dtBaixa null only Baixar; 1 with a date
    // neither. The access right is needed on top.
    const bool lidoAberto = tem && atual("flSituacao").toInt() == 1 && atual("dtBaixa").isNull();
    btnLeitura->setEnabled(naoLido && kdv::PossuiDireitoAcesso(QStringLiteral("300013017")));
    btnBaixar->setEnabled(lidoAberto && kdv::PossuiDireitoAcesso(QStringLiteral("300013018")));
    const auto texto = [this](const char* campo) {
        const QVariant v = atual(campo);
        if (v.isNull())
            return QString();
        return v.userType() == QMetaType::QDateTime ? kdv::lib::textoDataHora(v.toDateTime())
                                                    : v.toString();
    };
    dfMotivo->setText(texto("dsMotivo"));
    mmDescricao->setPlainText(texto("dsMotivoSupervisor"));
    dfOpIncl->setText(texto("dsOpIncl"));
    dfOpLeitura->setText(texto("dsOpLeitura"));
    dfDtLeitura->setText(texto("dtLeitura"));
    dfOpBaixa->setText(texto("dsOpBaixa"));
    dfDtBaixa->setText(texto("dtBaixa"));
}

void TfrmMonitBaixaSuper::btnPesquisarClick() {
    pesquisa();
    grdSuper->setFocus();
}

// Marks the current notice as read by the session's user. The listed row may be out of date, so
// the state is tested twice: here, to spare the question, and again in the WHERE of the update,
// which decides.
void TfrmMonitBaixaSuper::btnLeituraClick() {
    if (!QuerySuper->isActive() || QuerySuper->isEmpty())
        return;
    if (atual("flSituacao").toInt() != 0) {
        Mensagem(kJaLida, 0);
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Confirma leitura desta ocorrência?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // Receives the number of rows changed, which tells a notice already read by another operator
    // (0) from one read now (1).
    qint64 linhas = 0;
    // only while nobody read it meanwhile: the first reader keeps its name and time
    if (!kdv::ExecuteSQL(q,
                         QStringLiteral("UPDATE MONITHISTSUPER SET dtLeitura = GETDATE(), "
                                        "cdOpLeitura = :CDOP, flSituacao = 1 WHERE "
                                        "cdmonitHistSuper = :CHAVE AND ISNULL(flSituacao, 0) = 0"),
                         {{QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                          {QStringLiteral("CHAVE"), atual("cdmonitHistSuper")}},
                         linhas))
        return;
    if (linhas == 0)
        Mensagem(kJaLida, 0);
    else
        FlAlterou = true;
    pesquisa();
}

// Releases the current notice if it is read and still open, and clears the monitoring's flag when
// no other open notice remains. Both updates share one transaction, so the flag cannot be cleared
// without the release.
void TfrmMonitBaixaSuper::btnBaixarClick() {
    if (!QuerySuper->isActive() || QuerySuper->isEmpty())
        return;
    if (atual("flSituacao").toInt() != 1 || !atual("dtBaixa").isNull()) {
        Mensagem(kNaoBaixavel, 0);
        return;
    }
    if (kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Confirma baixa desta ocorrência?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // the release and the monitoring's flag together: the flag goes with the last open notice
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    DataSet q(ConnectionFamily::Bde, conexao.name());
    qint64 linhas = 0;
    conexao.beginTransaction();
    try {
        // linhas is 0 when the notice was released or changed meanwhile; the flag update is then
        // skipped and baixou is still true. Within the transaction the second update already sees
        // the release: with two open notices, the first release leaves one and the flag stays, the
        // second leaves none and flsupervisor becomes 0. An unread notice counts as open too.
        const bool baixou =
            kdv::ExecuteSQL(q,
                            QStringLiteral("UPDATE MONITHISTSUPER SET dtBaixa = GETDATE(), "
                                           "cdOpBaixa = :CDOP WHERE cdmonitHistSuper = :CHAVE AND "
                                           "flSituacao = 1 AND dtBaixa IS NULL"),
                            {{QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                             {QStringLiteral("CHAVE"), atual("cdmonitHistSuper")}},
                            linhas) &&
            (linhas == 0 ||
             kdv::ExecuteSQL(
                 q,
                 QStringLiteral("UPDATE MONITORACAO SET flsupervisor = 0 WHERE cdMonit = "
                                ":CDMONIT AND NOT EXISTS (SELECT 1 FROM MONITHISTSUPER m WHERE "
                                "m.cdMonit = :CDMONIT%1)")
                     .arg(kAberta),
                 {{QStringLiteral("CDMONIT"), CdMonit}}));
        // Two outcomes end here: a failed statement (baixou false) and no matching row, and only
        // the second gets this message. The rollback comes before pesquisa so that the reload runs
        // outside the transaction.
        if (!baixou || linhas == 0) {
            conexao.rollback();
            if (baixou)
                Mensagem(kNaoBaixavel, 0);
            pesquisa();
            return;
        }
        conexao.commit();
    } catch (...) {
        // commit itself may have thrown with the transaction already over, so its state is tested
        // before the rollback; the exception then goes on to the caller.
        if (conexao.inTransaction())
            conexao.rollback();
        throw;
    }
    FlAlterou = true;
    pesquisa();
}

// The text describes the rules of pesquisa and mostraAviso and has to change with them.
void TfrmMonitBaixaSuper::btnDicasClick() {
    Mensagem(QStringLiteral("- Ao acessar esta tela, serão mostradas as sinalizações em aberto "
                            "para a monitoração selecionada. \n\n- Para visualizar outras "
                            "sinalizações da monitoração, conforme sua necessidade, informe um "
                            "período, marque as opções Listar Lidas e Listar Baixadas e clique "
                            "em Pesquisar.\n\n- O botão Leitura só estará disponível para os "
                            "registros não lidos e o botão Baixar, somente para registros já "
                            "lidos e não baixados."),
             0);
}

// Needs a monitoring and a vehicle for which RetornaNivelSegVeiculo succeeds with CdEmpRastrea and
// CdEndRastr; that call fills nivel and conta, and both go on to the command screen.
void TfrmMonitBaixaSuper::bbtCmdClick() {
    if (CdMonit <= 0) {
        aviso(MsgIcon::Information, kNenhumaMonitoracao);
        return;
    }
    QString nivel, conta;
    if (!kdv::lib::RetornaNivelSegVeiculo(CdEmpRastrea, CdEndRastr, nivel, conta)) {
        aviso(MsgIcon::Warning,
              QStringLiteral("Veículo com cadastro incompleto. O campo \"Empresa de "
                             "Rastreamentou\" e/ou \"Nº do Rastreador\" estão em branco "
                             "impossibilitando o envio de comandos. Por favor, verifique!"));
        return;
    }
    // Blocks a second click while the command screen is being opened; the guard enables the button
    // again on every way out, an exception included.
    bbtCmd->setEnabled(false);
    const auto devolve = qScopeGuard([this] { bbtCmd->setEnabled(true); });
    // Each entry is name=value text, such as numCdMonit=1234. Blank values are sent too, so the
    // list always holds the same nine names.
    const QStringList parametros = {
        QStringLiteral("strRastreador=") + CdEndRastr,
        QStringLiteral("numCdMonit=") + QString::number(CdMonit),
        QStringLiteral("numEmpRastr=") + CdEmpRastrea,
        QStringLiteral("strNrPlacaVeic=") + NrPlaca,
        QStringLiteral("numCdViag=") + CdViag,
        QStringLiteral("numCdOp=") + QString::number(CdOp),
        QStringLiteral("strNivelOBC=") + nivel,
        QStringLiteral("nrContaEmpRastr=") + conta,
        QStringLiteral("numCdCli=") + monitoracao_.cdCli,
    };
    kdv::tech::AbreTelaTecnologia(nullptr, parametros, CdEmpRastrea.toInt(), 1, DsLembrete);
}

// Sets three columns of the trip's row to null and leaves the rest of it alone. With no trip
// linked there is nothing to reset, and the old values are not kept here, so the operator confirms
// with the trip number in view.
void TfrmMonitBaixaSuper::btnResetRotaClick() {
    if (CdViag.trimmed().isEmpty()) {
        aviso(MsgIcon::Information,
              QStringLiteral("Este veículo não possui viagem vinculada atualmente."));
        return;
    }
    if (kdv::ui::showMessage(
            MsgIcon::Question, kGerenciamento,
            QStringLiteral("Esta operação irá resetar a rota definida na viagem ") + CdViag +
                QStringLiteral(". Deseja prosseguir?"),
            MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::ExecuteSQL(q,
                        QStringLiteral("UPDATE VIAGEM SET cdTrechoAtual = NULL, seqTrechoAtual = "
                                       "NULL, seqPontoAtual = NULL WHERE cdViag = :CDVIAG"),
                        {{QStringLiteral("CDVIAG"), CdViag.toInt()}})) {
        // The monitoring keeps a note of who did the reset, written only once the update has
        // succeeded.
        kdv::lib::GravaNotaMonitoracao(
            q, {CdMonit,
                kdv::CodigoUsuario().toInt(),
                QStringLiteral("Reset de rota efetuado por ") + kdv::NomeUsuario(),
                {}});
        aviso(MsgIcon::Information, QStringLiteral("Reset da rota efetuado com sucesso."));
    } else {
        aviso(MsgIcon::Error,
              QStringLiteral("Ocorreu um erro e o reset da rota não foi efetuado. Por favor, "
                             "verifique ou contate o setor de Desenvolvimento."));
    }
}

void TfrmMonitBaixaSuper::btnEncerrarViagemClick() {
    if (CdMonit <= 0) {
        aviso(MsgIcon::Information, kNenhumaMonitoracao);
        return;
    }
    leMonitoracao();  // the state as it is now
    // States 0 and 1 go on, 2 and above are refused with the state's description. The state was
    // read again just above because it may have changed since the form opened.
    if (monitoracao_.situacao >= 2) {
        aviso(MsgIcon::Information, QStringLiteral("A situação atual da monitoração (") +
                                        kdv::DescSituacaoMonitoracao(monitoracao_.situacao) +
                                        QStringLiteral(") não permite finalizar a viagem."));
        return;
    }
    // CdViag and CdEmpRastrea are kept as text here and go out as numbers; blank text gives 0.
    // CdCli, the position and the dates come from the fresh read.
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmViagFinaliza"),
                                     this,
                                     btnEncerrarViagem,
                                     {{"CdMonit", CdMonit},
                                      {"CdViag", CdViag.toInt()},
                                      {"CdEndRastr", CdEndRastr},
                                      {"CdEmpRastrea", CdEmpRastrea.toInt()},
                                      {"NrPlaca", NrPlaca},
                                      {"CdCli", monitoracao_.cdCli},
                                      {"VlUltPosLat", monitoracao_.vlUltPosLat},
                                      {"VlUltPosLong", monitoracao_.vlUltPosLong},
                                      {"CdOp", kdv::CodigoUsuario().toInt()},
                                      {"DtIniMonit", monitoracao_.dtIniMonit},
                                      {"DtFimMonit", monitoracao_.dtFimMonit}}};
    pedido.listaVazia = [] {
        aviso(MsgIcon::Information, QStringLiteral("Não existe viagem para ser Finalizada."));
    };
    kdv::trips::AbreDialogoViagem(pedido);
}
