/*
 * Closes alerts after a chain of checks, then writes the close in one transaction. executa runs
 * the checks in order, asking through the port where a dialog is needed, and a refusal leaves
 * through para() before anything is written. What the dialogs obtain travels in the shared
 * EstadoBaixa, which the port's non-conformity flow also fills, and is handed to gravaBaixa. The
 * batch repeats the not-closed test in SQL, because the list on screen may be older than the
 * table.
 */
#include "trips/BaixaAlerta.h"

#include <QScopeGuard>

#include "core/lib/UConexoes.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USQLLinhas.h"
#include "core/lib/USessao.h"
#include "platform/base/MessageService.h"
#include "platform/data/DataSet.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace kdv::trips {

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

void aviso(const QString& texto, MsgIcon icone = MsgIcon::Warning,
           const QString& legenda = kAtencao) {
    ui::showMessage(icone, legenda, texto);
}

// ":p0, :p1, ..." with the codes bound.
QString marcadores(const QList<int>& codigos, const QString& prefixo, db::Params& params) {
    // The codes 10 and 25 with prefix "c" give ":c0, :c1", with c0 = 10 and c1 = 25 set in params.
    QString lista;
    lista.reserve(codigos.size() * (prefixo.size() + 8));
    for (int i = 0; i < codigos.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        if (i > 0)
            lista += QLatin1String(", ");
        lista += u':';
        lista += nome;
        params.set(nome, codigos[i]);
    }
    return lista;
}

// In SQL, NULL <> 10 is not true, so the IS NULL branch is needed for alerts whose situation was
// never set.
const QString kAberto = QStringLiteral("(FLSITUACAO IS NULL OR FLSITUACAO <> 10)");

}  // namespace

// Blank, non-numeric and repeated parts are dropped and the order is kept: "12, x,,7,12" gives 12
// and 7.
QList<int> BaixaAlerta::codigos(const QString& lista) {
    QList<int> r;
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = parte.trimmed().toInt(&ok);
        if (ok && !r.contains(c))
            r << c;
    }
    return r;
}

// A failed query and an unknown operator both give 0, and executa then searches the permission
// table with group 0.
int BaixaAlerta::grupoUsuario() {
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    if (SelectSQL(q, QStringLiteral("SELECT cdgrupo FROM op (NOLOCK) WHERE cdop = :cdop"),
                  {{QStringLiteral("cdop"), CodigoUsuario().toInt()}}) &&
        !q.isEmpty())
        return int(q.field(0)->asInteger());
    return 0;
}

// Resets the shared state only when this run claimed it; a close started inside another flow
// leaves origem and the flags for that flow to end.
BaixaAlerta::Resultado BaixaAlerta::para() {
    if (iniciou_)
        estado_.reinicia();
    return Resultado::Parou;
}

BaixaAlerta::Resultado BaixaAlerta::executa(const AlertaLista* atual,
                                            QList<AlertaLista> selecionados, int cdCli,
                                            int cdMonit) {
    // Claims the shared state only if no flow holds it; para() relies on this flag to know whose
    // state it is.
    iniciou_ = estado_.origem == EstadoBaixa::Nenhuma;
    if (iniciou_)
        estado_.origem = EstadoBaixa::Baixa;

    if (atual && atual->situacao == 10) {
        aviso(QStringLiteral("Este alerta já foi baixado! Favor verificar."));
        return para();
    }
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    if (atual) {
        const int grupo = grupoUsuario();
        // A row here forbids the close: the table lists the operator's group with this alert's
        // type, and the alert has no NConfAcao record.
        if (SelectSQL(q,
                      QStringLiteral("SELECT 1 FROM NConfPermiteBaixar (NOLOCK) WHERE "
                                     "cdGrupoUsuario = :g AND cdtpnconf = :t AND NOT EXISTS "
                                     "(SELECT 1 FROM NConfAcao A (NOLOCK) WHERE A.cdNConf = :n)"),
                      {{QStringLiteral("g"), grupo},
                       {QStringLiteral("t"), atual->tipo},
                       {QStringLiteral("n"), atual->cdNConf}}) &&
            !q.isEmpty()) {
            aviso(QStringLiteral(
                      "Você não pode baixar este alerta sem relato. Contate seu supervisor."),
                  MsgIcon::Error, QStringLiteral("Erro!"));
            return para();
        }
        // The current alert joins the selection even if its row was not marked, so the trip check
        // below and the batch both cover it.
        if (atual->cmdNBaixa == 1) {
            bool ja = false;
            for (const AlertaLista& s : selecionados)
                ja = ja || s.cdNConf == atual->cdNConf;
            if (!ja) {
                selecionados << *atual;
                porta_.selecionaAlerta(atual->cdNConf, true);
            }
        }
        // a trip whose state was never set is new as well; an alert without a trip has none
        for (const AlertaLista& s : selecionados) {
            // QVariant::toInt gives 0 for NULL, so an unset situation counts like 0. One such
            // alert stops the whole close; it is unmarked so that the others can be tried again.
            if (s.tipo == 8 && s.cdViag > 0 && s.flSitViag.toInt() == 0) {
                aviso(
                    QStringLiteral("Este alerta é baixado automaticamente pelo sistema quando "
                                   "do início ou cancelamento da viagem. Não pode ser baixado "
                                   "manualmente."));
                porta_.selecionaAlerta(s.cdNConf, false);
                return para();
            }
        }
    }
    // para() is called for its reset alone, since the result must say that nothing was listed.
    // Past this block atual is not null.
    if (!atual) {
        aviso(QStringLiteral("Não há nenhum alerta para ser baixado."));
        porta_.primeiraViagem();
        para();
        return Resultado::NadaABaixar;
    }
    if (!estado_.pulaConfirmacao &&
        ui::showMessage(MsgIcon::Question, QStringLiteral("Aviso!"),
                        QStringLiteral("Confirma a Baixa deste(s) Alerta(s)?"),
                        MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
        return para();

    bool temTipos = false;
    // True stops the close: the customer has a rule for this type but no non-conformity type that
    // could satisfy it. No rule at all leaves temTipos false and skips the questions below.
    if (regraSemTipos(cdCli, atual->tipo, temTipos)) {
        aviso(QStringLiteral(
            "O alerta selecionado exige envio de Não Conformidade, no entanto, não há nenhuma "
            "vinculada a ele no cadastro do cliente. Por favor, vincule ao menos uma e retorne "
            "para fazer a baixa ou retire esse Alerta da tela de Alertas do Cliente que exigem "
            "Não Conformidade."));
        return para();
    }

    // obtido starts true so that an alert without a rule, or with a matching non-conformity
    // already raised, passes the test further down. The other two are cleared because an earlier
    // close may have left values in them.
    estado_.obtido = true;
    estado_.link = QVariant();
    estado_.justificativa = QVariant();
    if (temTipos) {
        estado_.link = nconfQueAnula(cdCli, *atual, cdMonit);
        if (estado_.link.isNull()) {
            const MsgButton r = ui::showMessage(
                MsgIcon::Question, kAtencao,
                QStringLiteral("Este alerta exige que uma Não Conformidade seja gerada ou que a "
                               "sua não geração seja justificada. Escolha:\r\n[SIM] para incluir "
                               "a Não Conformidade, \r\n[NÃO] para informar uma Justificativa, "
                               "ou \r\n[CANCELAR] para retornar sem executar nada."),
                MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Cancel);
            if (r == MsgButton::Yes) {
                porta_.incluiNConf();
            } else if (r == MsgButton::No) {
                // Lowered while the dialog is open, so a dismissed dialog leaves no obtained mark
                // in the shared state.
                estado_.obtido = false;
                const QVariant j = porta_.justifica(cdCli, atual->tipo);
                if (j.isNull())
                    return para();
                estado_.obtido = true;
                estado_.justificativa = j;
            } else {
                return para();
            }
        }
    }
    // Reached with false when incluiNConf lowered obtido through the shared state.
    if (!estado_.obtido) {
        aviso(QStringLiteral(
            "O sistema solicitou a gravação de uma Não Conformidade para permitir baixar o alerta "
            "selecionado, no entando, a gravação da NC não foi feita e nem foi selecionado uma "
            "justificativa para a não gravação, por isso não será possível baixá-lo. Para "
            "prosseguir com a baixa execute as operações solicitadas pelo sistema."));
        return para();
    }
    if (atual->tipo == 1310) {
        // The level is read through the trip's vehicle, so an alert whose trip is not found is
        // refused just like a vehicle with a blank level.
        const bool leu = SelectSQL(
            q,
            QStringLiteral("SELECT V.nrNivelSeg FROM VIAGEM G (NOLOCK) INNER JOIN Veiculo V "
                           "(NOLOCK) ON V.cdVeic = G.cdVeic WHERE G.cdViag = :v"),
            {{QStringLiteral("v"), atual->cdViag}});
        if (!leu || q.isEmpty() || q.field(0)->asString().trimmed().isEmpty()) {
            aviso(QStringLiteral(
                "Alerta não pode ser baixado sem a configuração de Nível Segurança"));
            return para();
        }
    }

    QList<int> lista;
    // With a selection, the batch takes the marked alerts that need no non-conformity and are not
    // closed: of codes 5, 6 and 7, where 6 needs one and 7 has situation 10, only 5 is written.
    // Link and justification were obtained for the current alert alone, so they are not spread
    // over the batch.
    if (!selecionados.isEmpty()) {
        for (const AlertaLista& s : selecionados)
            if (!s.exigeNConf && s.situacao != 10)
                lista << s.cdNConf;
        estado_.link = QVariant();
        estado_.justificativa = QVariant();
    } else if (atual->situacao != 10) {
        lista << atual->cdNConf;
    }
    // The codes are already copied into lista, so clearing the grid cannot change the batch.
    porta_.limpaSelecao();

    Resultado resultado = Resultado::NadaABaixar;
    if (estado_.baixaPermitida && !lista.isEmpty()) {
        porta_.marcaAlterou();
        QList<int> tipo2;
        // A type 2 alert also closes the codes named in listaTipo2; a text without usable numbers
        // falls back to the listed codes.
        if (atual->tipo == 2) {
            tipo2 = codigos(atual->listaTipo2);
            if (tipo2.isEmpty())
                tipo2 = lista;
        }
        bool concorrente = false;
        if (gravaBaixa(lista, tipo2, estado_.link, estado_.justificativa, &concorrente))
            resultado = Resultado::Baixou;
        else if (concorrente)
            resultado = Resultado::Concorrente;
        // Read again whether or not the batch succeeded, so a close made elsewhere shows up.
        porta_.atualizaLista();
    }
    // Here the reset is unconditional, even when another flow had set origem, because the close
    // has run to its end.
    estado_.reinicia();
    porta_.primeiraViagem();
    return resultado;
}

bool BaixaAlerta::regraSemTipos(int cdCli, int tipo, bool& temTipos) {
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    temTipos = false;
    // The left join keeps a rule without types as one row with a NULL type, and SQL Server sorts
    // NULL first, so the first row decides: NULL means a rule lacks types, anything else that
    // types exist.
    if (!SelectSQL(q,
                   QStringLiteral("SELECT R.cdCliGeraNConfAlerta, A.cdtpnconf FROM "
                                  "CliGeraNConfAlerta R (NOLOCK) LEFT JOIN CliNConfAnulaAlerta A "
                                  "(NOLOCK) ON A.cdCliGeraNConfAlerta = R.cdCliGeraNConfAlerta "
                                  "WHERE R.cdCli = :c AND R.cdTpNConf = :t ORDER BY A.cdtpnconf"),
                   {{QStringLiteral("c"), cdCli}, {QStringLiteral("t"), tipo}}) ||
        q.isEmpty())
        return false;
    q.first();
    if (q.field(1)->isNull())
        return true;
    temTipos = true;
    return false;
}

// The newest non-conformity of the monitoring, of a type that clears the alert by the
// customer's rule, raised after the alert (to the second).
QVariant BaixaAlerta::nconfQueAnula(int cdCli, const AlertaLista& alerta, int cdMonit) {
    DataSet q(ConnectionFamily::Bde, lib::conexaoDb().name());
    const QDateTime d = alerta.dtNConf;
    // Milliseconds are cut so that a record raised within the alert's own second still counts: for
    // an alert at 10:15:30.700 the limit is 10:15:30.000, and a record at 10:15:30.200 passes.
    const QDateTime segundo(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
    if (!SelectSQL(
            q,
            QStringLiteral(
                "SELECT TOP 1 M.cdnconf FROM Monitnconf M (NOLOCK) INNER JOIN Tiponconf T "
                "(NOLOCK) ON T.cdtpnconf = M.cdtpnconf INNER JOIN Combofixa C (NOLOCK) ON "
                "C.dschave = 'NCONFCLASSE' AND C.cdcodigo = T.cdclassenconf INNER JOIN "
                "CliNConfAnulaAlerta A (NOLOCK) ON A.cdtpnconf = M.cdtpnconf INNER JOIN "
                "CliGeraNConfAlerta R (NOLOCK) ON R.cdCliGeraNConfAlerta = A.cdCliGeraNConfAlerta "
                "WHERE R.cdCli = :c AND R.cdTpNConf = :t AND M.cdmonit = :m AND M.dtIncl > :d "
                "ORDER BY M.dtIncl DESC"),
            {{QStringLiteral("c"), cdCli},
             {QStringLiteral("t"), alerta.tipo},
             {QStringLiteral("m"), cdMonit},
             {QStringLiteral("d"), segundo}}) ||
        q.isEmpty())
        return {};
    return q.field(0)->isNull() ? QVariant() : QVariant(q.field(0)->asInteger());
}

// codigos must not be empty, since IN () is not valid SQL; executa checks this before calling. It
// must not hold duplicates either, because the number of updated rows is compared with its size.
bool BaixaAlerta::gravaBaixa(const QList<int>& codigos, const QList<int>& codigosTipo2,
                             const QVariant& link, const QVariant& justificativa,
                             bool* concorrente) {
    if (concorrente)
        *concorrente = false;
    db::Connection& conexao = lib::conexaoDb();
    DataSet q(ConnectionFamily::Bde, conexao.name());
    const QVariant cdOp = CodigoUsuario().toInt();
    // Read once, so both statements stamp the same server time.
    const QDateTime agora = DataHoraServidor();
    // A null that still carries the integer type, for binding the two optional codes when they are
    // absent.
    const QVariant nulo{QMetaType(QMetaType::Int)};
    db::Params p{{QStringLiteral("CDOPBAIXA"), cdOp},
                 {QStringLiteral("DTBAIXA"), agora},
                 {QStringLiteral("CDNCONFALERTA"), link.isNull() ? nulo : link},
                 {QStringLiteral("CDJUST"), justificativa.isNull() ? nulo : justificativa}};
    const QString lista = marcadores(codigos, QStringLiteral("c"), p);
    conexao.beginTransaction();
    // Covers the early returns and exceptions below: a transaction still open when the function
    // leaves is rolled back.
    auto desfaz = qScopeGuard([&conexao] {
        if (conexao.inTransaction())
            conexao.rollback();
    });
    qint64 linhas = -1;
    if (!ExecuteSQL(q,
                    QStringLiteral("UPDATE NCONF SET CDOPBAIXA = :CDOPBAIXA, FLSITUACAO = 10, "
                                   "DTBAIXA = :DTBAIXA, DTALTER = :DTBAIXA, CDNCONFALERTA = "
                                   ":CDNCONFALERTA, CDJUSTIFICANCONFALERTA = :CDJUST WHERE "
                                   "CDNCONF IN (") +
                        lista + QStringLiteral(") AND ") + kAberto,
                    p, linhas))
        return false;
    // Fewer rows than codes means that an alert was closed meanwhile: 3 codes and 2 rows undo the
    // whole batch, not just the missing one.
    if (linhas != codigos.size()) {
        if (concorrente)
            *concorrente = true;
        // Rolled back before the message, so no locks are held while the operator reads it.
        conexao.rollback();
        aviso(QStringLiteral("Este alerta já foi baixado! Favor verificar."));
        return false;
    }
    // The row count is not checked here: codes closed by the first statement, or elsewhere, fail
    // kAberto and are simply skipped. These rows get no link or justification.
    if (!codigosTipo2.isEmpty()) {
        db::Params p2{{QStringLiteral("CDOPBAIXA"), cdOp}, {QStringLiteral("DTBAIXA"), agora}};
        const QString lista2 = marcadores(codigosTipo2, QStringLiteral("c"), p2);
        if (!ExecuteSQL(
                q,
                QStringLiteral("UPDATE NCONF SET CDOPBAIXA = :CDOPBAIXA, FLSITUACAO = 10, "
                               "DTBAIXA = :DTBAIXA, DTALTER = :DTBAIXA WHERE CDNCONF IN (") +
                    lista2 + QStringLiteral(") AND ") + kAberto,
                p2))
            return false;
    }
    // A commit that throws becomes a message and false; the guard then undoes what is still open.
    try {
        conexao.commit();
    } catch (const std::exception& e) {
        MostraErroBanco(e);
        return false;
    }
    return true;
}

}  // namespace kdv::trips
