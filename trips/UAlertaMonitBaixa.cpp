// The alert window's life-cycle actions: closing the current or the selected alerts,
// rescheduling one, and entering a non-conformity tied to it.

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPointer>
#include <QScopeGuard>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PublishedFields.h"
#include "trips/DialogoViagem.h"
#include "trips/UAlertaMonit.h"
#include "trips/uNConfAlertaJust.h"
#include "trips/uReagalerta.h"

using kdv::data::DataSet;
using kdv::trips::AlertaLista;
using kdv::trips::BaixaAlerta;
using kdv::trips::EstadoBaixa;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Shown when a reschedule updates fewer rows than it asked for, which is how a change made
// meanwhile at another station comes to light.
const QString kJaBaixado = QStringLiteral("Este alerta já foi baixado! Favor verificar.");
constexpr int kTipoAcaoNConf = 24;
constexpr int kEventoReagendamento = 3059;

// Rebuilds the time without its milliseconds, so 10:15:30.789 becomes 10:15:30.
QDateTime aoSegundo(const QDateTime& d) {
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

}  // namespace

// Copies one grid row into a plain value, so callers can keep it after the list moves or reloads.
// The index counts from zero, while recNo() counts from one, hence the "- 1" in the callers. A
// null number reads as 0.
AlertaLista TfrmAlerta::alertaDaLinha(int linha) const {
    const auto valor = [&](const char* campo) {
        return QueryNConf->valueAt(linha, QueryNConf->fieldByName(QLatin1String(campo)).index());
    };
    AlertaLista a;
    a.cdNConf = valor("cdNConf").toInt();
    a.tipo = valor("cdTpNConf").toInt();
    a.situacao = valor("flSituacao").toInt();
    a.cdOpIncl = valor("cdOpIncl").toInt();
    a.cdViag = valor("CDVIAG").toInt();
    // Being non-null is what counts here, not the code itself. fluxoNConf branches on it: true
    // leads on to the close, false only links the new record to the alert.
    a.exigeNConf = !valor("cdAlertaCliente").isNull();
    a.flSitViag = valor("flSitViag");
    a.cmdNBaixa = valor("CmdNBaixa").toInt();
    a.dtNConf = valor("dtNConf").toDateTime();
    a.listaTipo2 = valor("listaCdTpNConfTp2").toString();
    return a;
}

// Gathers what the close works on, the current alert and the marked ones, and hands it to
// BaixaAlerta with this window as its port. Also called by fluxoNConf once a required
// non-conformity is recorded. With the list closed or empty the current alert goes in as a null
// pointer and the selection as an empty list.
BaixaAlerta::Resultado TfrmAlerta::acBaixarAlertaClick() {
    const bool temAlerta = QueryNConf->isActive() && !QueryNConf->isEmpty();
    AlertaLista atual;
    if (temAlerta)
        atual = alertaDaLinha(QueryNConf->recNo() - 1);
    // Copied by value before the close runs, because selecionaAlerta and limpaSelecao change the
    // grid's selection and AtualizaLista reloads the rows.
    QList<AlertaLista> selecionados;
    if (temAlerta)
        for (int linha : grdNConf->selectedRows())
            selecionados << alertaDaLinha(linha);
    BaixaAlerta baixa(*this, estadoBaixa_);
    return baixa.executa(temAlerta ? &atual : nullptr, selecionados, CdCli.trimmed().toInt(),
                         CdMonit);
}

// --- the port of the close

void TfrmAlerta::incluiNConf() {
    // Enters the flow directly and leaves estadoBaixa_.origem as the caller set it; going through
    // the button handler could set the origin and reset the state at the end.
    fluxoNConf();
}

// Asks for a justification and returns its code. An invalid QVariant means there is none: the
// window was not created, was destroyed or refused, or came back with a blank code. Callers must
// test for that before reading the number.
QVariant TfrmAlerta::justifica(int cdCli, int tipo) {
    QPointer<TfrmNConfAlertaJust> janela = kdv::forms::Forms::create<TfrmNConfAlertaJust>(this);
    if (!janela)
        return {};
    // The QPointer turns null if the window is destroyed during the modal loop, so this deletes it
    // at most once, on whichever path the function leaves.
    const auto libera = qScopeGuard([janela] { delete janela.data(); });
    janela->CdCli = cdCli;
    janela->CdTpNConf = tipo;
    janela->Inicializa();
    const int resposta = kdv::ui::ModalRunner::current().run(*janela);
    if (!janela || resposta != QDialog::Accepted || janela->CdJustificativa.isEmpty())
        return {};
    return janela->CdJustificativa.toInt();
}

// Works by alert code rather than by row, so every row carrying the code follows. With rows 1 and
// 4 selected and the code on rows 4 and 6, selecting gives 1, 4 and 6, and deselecting leaves 1.
void TfrmAlerta::selecionaAlerta(int cdNConf, bool selecionado) {
    const int coluna = QueryNConf->fieldByName(QStringLiteral("cdNConf")).index();
    QList<int> linhas = grdNConf->selectedRows();
    for (int r = 0; r < QueryNConf->rowCount(); ++r) {
        if (QueryNConf->valueAt(r, coluna).toInt() != cdNConf)
            continue;
        if (selecionado && !linhas.contains(r))
            linhas << r;
        else if (!selecionado)
            linhas.removeAll(r);
    }
    // The clear also drops rows that were not touched, so the whole list goes back, not just the
    // difference.
    grdNConf->clearRowSelection();
    grdNConf->selectRows(linhas);
}

void TfrmAlerta::limpaSelecao() {
    grdNConf->clearRowSelection();
}

// Calls the change handler by hand after the flag is lowered. Qt sends no index change when the
// box already stands at 0, and the handler has to run in that case too.
void TfrmAlerta::primeiraViagem() {
    selecionandoViagem_ = true;
    cbViagens->setCurrentIndex(0);
    selecionandoViagem_ = false;
    cbViagensChange();
}

void TfrmAlerta::atualizaLista() {
    AtualizaLista();
}

void TfrmAlerta::marcaAlterou() {
    FlAlterou = true;
}

// --- "&N.Confs."

void TfrmAlerta::btnInclNConfClick() {
    // An origin already set belongs to a flow in progress and must survive this click; only a flow
    // that begins here may set it and reset the state afterwards.
    const bool iniciou = estadoBaixa_.origem == EstadoBaixa::Nenhuma;
    if (iniciou)
        estadoBaixa_.origem = EstadoBaixa::BotaoNConf;
    fluxoNConf();
    // a flow this button started ends here however it went: nothing it set outlives it
    if (iniciou)
        estadoBaixa_.reinicia();
}

void TfrmAlerta::fluxoNConf() {
    if (!QueryNConf->isActive() || QueryNConf->isEmpty())
        return;
    // Taken before the dialog opens: the type, the requirement and the code used below stay those
    // of the alert the user started from.
    const AlertaLista alerta = alertaDaLinha(QueryNConf->recNo() - 1);
    // Cleared first, so any early return leaves the state saying that no non-conformity was
    // obtained.
    estadoBaixa_.obtido = false;
    btnInclNConf->setEnabled(false);
    // Recomputes the buttons on each way out, exceptions included; otherwise the button disabled
    // above would stay so.
    const auto devolve = qScopeGuard([this] { ajustaBotoesAcao(); });

    bool inseriu = false;
    int cdNConf = 0;
    QString texto;
    kdv::trips::PedidoDialogo pedido{QStringLiteral("TfrmNConfViagInc"),
                                     this,
                                     nullptr,
                                     {{"CdMonit", CdMonit},
                                      {"CdCli", CdCli},
                                      {"CdViag", CdViag},
                                      {"CdMot", CdMot},
                                      {"StrCdMotoristas", StrCdMotoristas},
                                      {"CdTpNConfAlerta", alerta.tipo},
                                      {"FlExigeNConf", alerta.exigeNConf}}};
    // Captures locals by reference, so it has to run before this function returns. If it does not
    // run, inseriu stays false and the flow stops after the dialog.
    pedido.aoFechar = [&](QWidget* janela, int) {
        inseriu = kdv::forms::windowField(janela, "FlInseriu").toBool();
        cdNConf = kdv::forms::windowField(janela, "CdNConf").toInt();
        texto = kdv::forms::windowField(janela, "DsNConf").toString();
    };
    kdv::trips::AbreDialogoViagem(pedido);

    // Decided before looking at inseriu, so it holds even when the user entered nothing. Coming
    // from the close, closing is allowed; coming from the button, only if the alert requires no
    // non-conformity. Other origins leave the value alone.
    if (estadoBaixa_.origem == EstadoBaixa::Baixa)
        estadoBaixa_.baixaPermitida = true;
    else if (estadoBaixa_.origem == EstadoBaixa::BotaoNConf)
        estadoBaixa_.baixaPermitida = !alerta.exigeNConf;
    if (!inseriu || cdNConf <= 0)
        return;

    estadoBaixa_.link = cdNConf;
    estadoBaixa_.obtido = true;
    FlAlterou = true;
    std::function<void()> vinculo;
    if (!alerta.exigeNConf)
        vinculo = [&] {
            // The alert's own row is updated and receives the new code: for alert 100 and new
            // record 205, row 100 gets CDNCONFALERTA = 205.
            QueryAcao->connection().execute(
                QStringLiteral("UPDATE NCONF SET CDNCONFALERTA = :CDNCONFALERTA WHERE CDNCONF = "
                               ":CDNCONF"),
                {{QStringLiteral("CDNCONFALERTA"), cdNConf},
                 {QStringLiteral("CDNCONF"), alerta.cdNConf}});
        };
    if (!gravaAcaoNConf(texto, vinculo))
        return;
    if (alerta.exigeNConf) {
        // Only a flow begun by the button starts the close from here. With another origin the
        // function just returns, and the caller of incluiNConf finds the result in estadoBaixa_.
        estadoBaixa_.pulaConfirmacao = true;
        if (estadoBaixa_.origem == EstadoBaixa::BotaoNConf)
            acBaixarAlertaClick();
    } else {
        AtualizaLista();
    }
}

// Records the non-conformity's text as an action of the alert. The extra work in junto is handed
// to salvaAcao, and may be empty. False means no action was saved.
bool TfrmAlerta::gravaAcaoNConf(const QString& texto, const std::function<void()>& junto) {
    try {
        QueryAcao->append();
    } catch (const kdv::data::Abort&) {
        // The append was refused, so there is no new row to discard; other exceptions pass through
        // to the caller.
        return false;
    }
    // The member and the field get the same server time, cut to whole seconds, so the two compare
    // equal.
    inicioAcao_ = aoSegundo(kdv::DataHoraServidor());
    QueryAcao->fieldByName(QStringLiteral("dtAcao")).setValue(inicioAcao_);
    QueryAcao->fieldByName(QStringLiteral("dsAcao")).setValue(texto);
    QueryAcao->fieldByName(QStringLiteral("cdTpAcao")).setValue(kTipoAcaoNConf);
    if (!salvaAcao(false, junto)) {
        descartaAcao();
        return false;
    }
    QueryNConfAfterScroll();
    return true;
}

// --- "Reagendar alerta"

void TfrmAlerta::actReagendamentoClick() {
    if (!QueryNConf->isActive() || QueryNConf->isEmpty())
        return;
    const AlertaLista alerta = alertaDaLinha(QueryNConf->recNo() - 1);
    // The same situation the UPDATE below excludes. A null one reads as 0 and passes, in step with
    // the IS NULL test there.
    if (alerta.situacao == 10)
        return;
    if (alerta.cdNConf <= 0) {
        Mensagem(QStringLiteral("Não foi selecionado nenhum Alerta!!!"), 0);
        return;
    }
    DataSet q(kdv::data::ConnectionFamily::Bde, kdv::lib::conexaoDb().name());
    // A row for this user group and alert type forbids the reschedule, in spite of the table's
    // name.
    if (kdv::SelectSQL(q,
                       QStringLiteral("SELECT 1 FROM nConfPermiteReagendar (NOLOCK) WHERE "
                                      "cdGrupoUsuario = :g AND cdtpnconf = :t"),
                       {{QStringLiteral("g"), BaixaAlerta::grupoUsuario()},
                        {QStringLiteral("t"), alerta.tipo}}) &&
        !q.isEmpty()) {
        Mensagem(QStringLiteral(
                     "Você não tem permissão para reagendar este alerta. Contate seu supervisor."),
                 1);
        return;
    }
    const QVariant expira = QueryNConf->fieldByName(QStringLiteral("dtExpir")).value();
    // Both limits below count from this moment, the current expiry or, lacking one, the server's
    // time. With an expiry on day 10 at 14:00, anything after day 11 at 14:00 needs a confirmation
    // and anything after day 17 at 14:00 is refused.
    const QDateTime referencia = expira.isNull() ? kdv::DataHoraServidor() : expira.toDateTime();

    QPointer<TfrmReagAlerta> janela = kdv::forms::Forms::create<TfrmReagAlerta>(this);
    if (!janela)
        return;
    const auto libera = qScopeGuard([janela] { delete janela.data(); });
    janela->edData->setDateTime(referencia);
    if (kdv::ui::ModalRunner::current().run(*janela) != QDialog::Accepted || !janela)
        return;
    const QDateTime nova = janela->edData->dateTime();
    if (nova > referencia.addDays(7)) {
        Mensagem(QStringLiteral("Nova data não pode ser superior a 7 dias da data atual. Por "
                                "favor, informe novamente!"),
                 0);
        return;
    }
    if (nova > referencia.addDays(1) &&
        ConfirmaSimNao(QStringLiteral("Nova data é superior a 24hs. Confirma reagendamento?"),
                       QStringLiteral("Atenção!")) != MsgButton::Yes)
        return;

    QList<int> codigos{alerta.cdNConf};
    // Such a row can stand for several alerts, which are then rescheduled together; an empty list
    // falls back to the row's own code.
    if (alerta.tipo == 2 && alerta.cdOpIncl == 0) {
        const QList<int> lista = BaixaAlerta::codigos(alerta.listaTipo2);
        if (!lista.isEmpty())
            codigos = lista;
    }
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    const QDateTime agora = kdv::DataHoraServidor();
    const int cdOp = kdv::CodigoUsuario().toInt();
    bool concorrente = false;
    conexao.beginTransaction();
    try {
        kdv::db::Params p{{QStringLiteral("DTEXPIR"), nova}};
        QStringList marcas;
        // Builds one bound parameter per code: three codes give IN (:C0, :C1, :C2).
        for (int i = 0; i < codigos.size(); ++i) {
            marcas << QStringLiteral(":C%1").arg(i);
            p.set(QStringLiteral("C%1").arg(i), codigos[i]);
        }
        const qint64 linhas =
            conexao
                .execute(QStringLiteral("UPDATE NCONF SET DTEXPIR = :DTEXPIR, FLSITUACAO = 7 "
                                        "WHERE CDNCONF IN (") +
                             marcas.join(QStringLiteral(", ")) +
                             QStringLiteral(") AND (FLSITUACAO IS NULL OR FLSITUACAO <> 10)"),
                         p)
                .rowsAffected;
        // All or nothing: with three codes and two rows updated, one was already in situation 10
        // or gone, and the rollback undoes the other two. The count only works if no code is
        // repeated in the list.
        concorrente = linhas != codigos.size();
        if (!concorrente) {
            QString erro;
            // A refusal is turned into an exception, so it shares the rollback and the error
            // message of a failing statement.
            if (!kdv::lib::GravaMonitEvento(conexao, CdMonit, CdViag.trimmed().toInt(),
                                            kEventoReagendamento, -1, -1, kdv::base::now(), erro,
                                            QStringLiteral("REAGENDAMENTO DE ALERTA"), 0, 0, cdOp,
                                            agora, 0, 0))
                throw kdv::data::DataSetError(erro);
            // One action row is written, for the alert on screen, even when several codes were
            // rescheduled.
            conexao.execute(
                QStringLiteral("INSERT INTO NCONFACAO (CDNCONF, DTACAO, DTINCL, DTALTER, CDOP, "
                               "DSACAO) VALUES (:CDNCONF, :DTACAO, :DTACAO, :DTACAO, :CDOP, "
                               ":DSACAO)"),
                {{QStringLiteral("CDNCONF"), alerta.cdNConf},
                 {QStringLiteral("DTACAO"), agora},
                 {QStringLiteral("CDOP"), cdOp},
                 {QStringLiteral("DSACAO"),
                  QStringLiteral("Alerta reagendado pelo operador para ")
                      .append(nova.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
                      .toUpper()}});
            conexao.commit();
        } else {
            conexao.rollback();
        }
    } catch (const std::exception& e) {
        // The error may arrive when the transaction has already ended, and then there is nothing
        // to roll back.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        return;
    }
    // The message waits until after the rollback, so no transaction stays open while the user
    // reads it. The reload then shows the alert's present state.
    if (concorrente) {
        Mensagem(kJaBaixado, 1);
        AtualizaLista();
        return;
    }
    FlAlterou = true;
    // Runs after the commit, so a failure here does not undo the reschedule.
    kdv::lib::AjustaNivelAlertaMonitoracao(CdMonit);
    AtualizaLista();
}
