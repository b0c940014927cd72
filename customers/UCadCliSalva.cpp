// The customer's save: the checks of "Salvar", the writing of the person row, its side row and the
// parameter row with everything the save carries (role rows, allowed hours of the running
// monitorings with their notes, insurer of the rules, URA flags, the tabs' rows, the driving
// profile), all in one transaction; "Excluir" and "Reativar cliente".

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UTexto.h"
#include "core/lib/UpperAscii.h"
#include "customers/ColunasCliente.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::customers::PassoGravacao;
using kdv::customers::PassoSalvar;
using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// True while the row can take new values; the code below puts a row into edit when this is false.
bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// Covers both stages of an unsaved change: a row still open in edit, even if nothing was typed,
// and a row already posted whose update has not reached the database.
bool pendente(const DataSet& ds) {
    return ds.isActive() && (editando(ds) || ds.updatesPending());
}

QVariant campo(const DataSet& ds, const char* nome) {
    return ds.fieldByName(QLatin1String(nome)).value();
}

void define(DataSet& ds, const char* nome, const QVariant& valor) {
    ds.fieldByName(QLatin1String(nome)).setValue(valor);
}

// The zero date-time of the database (a null time of day reads as it).
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

// Null and midnight give the same text, which lets notaHorario treat both as no restriction.
// Seconds are dropped.
QString hhnn(const QVariant& v) {
    return v.isNull() ? QStringLiteral("00:00") : v.toDateTime().toString(QStringLiteral("HH:mm"));
}

// The workstation's text of a stored value: a time of day alone shows no date.
QString textoPadrao(const QVariant& v) {
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    // The date 1899-12-30 marks a value that holds only a time of day, so it is shown as
    // "06:00:00" with no date in front.
    if (dt.date() == kDataZero.date())
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    return kdv::data::displayText(dt);
}

// The note written on each monitoring whose allowed hours changed.
QString notaHorario(const QVariant& iniAnt, const QVariant& fimAnt, const QVariant& ini,
                    const QVariant& fim) {
    QString nota = QStringLiteral("Foi alterado o horario permitido para rodar. ");
    // The text has three forms. Both new ends at 00:00 or null mean the restriction was lifted.
    // Otherwise old and new hours are given: going from 06:00-22:00 to 05:00-23:00 reads
    // "Anterior: Das: 06:00:00 ate 22:00:00 ; atual: das: 05:00 ate 23:00." An old window that was
    // empty reads "sem restricao para rodar".
    if (hhnn(ini) == QLatin1String("00:00") && hhnn(fim) == QLatin1String("00:00"))
        return nota + QStringLiteral("Configurado para que nao tenha restricao no horario.");
    const QString anterior =
        hhnn(iniAnt) == QLatin1String("00:00") && hhnn(fimAnt) == QLatin1String("00:00")
            ? QStringLiteral("sem restricao para rodar")
            : QStringLiteral("%1 ate %2").arg(textoPadrao(iniAnt), textoPadrao(fimAnt));
    return nota + QStringLiteral(" Anterior: Das: ") + anterior +
           QStringLiteral(" ; atual: das: ") + hhnn(ini) + QStringLiteral(" ate ") + hhnn(fim) +
           QLatin1Char('.');
}

// The customer's active monitorings that run under no allowed hours of their own: those whose
// trip's rule has none (both null or both at 00:00), and those without trip or rule.
const QString kMonitoracoesSemHorario = QStringLiteral(
    "SELECT m.cdMonit FROM monitoracao m (NOLOCK) "
    "LEFT JOIN Viagem v (NOLOCK) ON v.cdViag = m.cdViag AND v.cdCli = m.cdCli "
    "LEFT JOIN GerRiscoCli g (NOLOCK) ON g.cdGerRiscoCli = v.cdGerRiscoCli AND g.CdCli = m.cdCli "
    "WHERE m.CdCli = :CDCLI AND m.flSituacao = 1 AND ((g.dtRodarIni IS NULL AND g.dtRodarFim IS "
    "NULL) OR (DATEPART(HOUR, g.dtRodarIni) + DATEPART(MINUTE, g.dtRodarIni) = 0 AND "
    "DATEPART(HOUR, g.dtRodarFim) + DATEPART(MINUTE, g.dtRodarFim) = 0))");

// Takes the time from the database server, so these stamps do not depend on the workstation's
// clock. The chained value(0) calls give a null value when the result holds no row.
QVariant agoraNoServidor(kdv::db::Connection& banco) {
    return banco.execute(QStringLiteral("SELECT GETDATE()"))
        .resultSets.value(0)
        .rows.value(0)
        .value(0);
}

}  // namespace

// --- "Salvar"

// The box left unanswered is shown: tab "Alertas" in front, then the box takes the focus.
void TfrmCadCliente::pedeAlertaSemAE() {
    // Tells the operator after the tab has been brought forward, so the box is already visible
    // behind the message, and gives it the focus once the message is closed.
    QWidget* caixa = controle(QStringLiteral("flEmailAlertaSomenteSemAE"));
    for (int i = 0; i < PCCliente->count(); ++i)
        if (PCCliente->tabText(i) == QString::fromUtf8(kdv::customers::kAbaAlertas))
            PCCliente->setCurrentIndex(i);
    kdv::controls::ShowPagesOf(caixa);
    Mensagem(QStringLiteral("Informe se deseja enviar alerta para veículo somente sem AE!"), 1);
    kdv::controls::FocaControle(caixa);
}

bool TfrmCadCliente::alertaSemAEIndefinido(int codigo) const {
    // The tests on the row in memory come first and settle most cases: no code, no row, or a
    // question already answered. The database is asked only when the answer is null, and the save
    // is held only if the customer has rows in ClienteAlerta. A failed query holds nothing.
    if (codigo <= 0 || !QueryCli->isActive() ||
        (QueryCli->isEmpty() && QueryCli->state() != DataSetState::Insert) ||
        !QueryCli->fieldByName(QStringLiteral("flEmailAlertaSomenteSemAE")).isNull())
        return false;
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    return kdv::SelectSQL(q,
                          QStringLiteral("SELECT cdCli FROM ClienteAlerta (NOLOCK) WHERE cdCli = "
                                         ":CD"),
                          Params{{QStringLiteral("CD"), codigo}}) &&
           !q.isEmpty();
}

// Looks at four datasets and nothing else, so changes kept outside them must put one of them into
// edit: perfilDigitado does so with QueryCli and the role boxes with QueryPri.
bool TfrmCadCliente::haAlteracao() const {
    return pendente(*QueryCli) || pendente(*QueryPri) || pendente(*QueryPJ) || pendente(*QueryPF);
}

void TfrmCadCliente::pbSalvaClick() {
    // The result is not needed here, since the steps that stop the save tell the operator
    // themselves.
    salvaCliente(true);
}

// The checks, the URA reason and the save of "Salvar"; with confirmar, its question too.
TfrmCadCliente::ResultadoSalvaCliente TfrmCadCliente::salvaCliente(bool confirmar) {
    using R = ResultadoSalvaCliente;
    // Having nothing to save also gives Parou, so a caller that must tell the two apart has to ask
    // haAlteracao first, as ConfirmaSalvarAlteracoes does.
    if (!haAlteracao())
        return R::Parou;
    if (editando(*QueryCli) && !ValidaParametrosCliente())
        return R::Parou;
    for (auto& a : abas_)
        if (!a->salvar(PassoSalvar::EmailsAlerta, *this))
            return R::Parou;
    if (alertaSemAEIndefinido(codigoAtual())) {
        pedeAlertaSemAE();
        return R::Parou;
    }
    // A negative value is the -1 stored when the ticked operation types leave no single default,
    // or when the chosen default was not among the ticked ones.
    if (QueryCli->isActive() && !QueryCli->isEmpty() &&
        campo(*QueryCli, "flTpOpPadrao").toInt() < 0) {
        Mensagem(QStringLiteral("Informe a operação padrão."), 0);
        return R::Parou;
    }
    // ValidaBriefing comes last because it can change the row: it clears counts that no longer
    // apply and may put the row into edit. The test just below then sees that edit and lets the
    // tabs fill in their values.
    if (!ValidaControleBis() || !ValidaCancelamentoDocumentos() || !ValidaBriefing())
        return R::Parou;
    if (editando(*QueryCli)) {
        for (auto& a : abas_)
            a->antesPost(*this);
        listaIndiceEscolhida(cmbBloqueiaVeicPossuiIE, "flBloqueiaVeicPossuiIE");
        listaIndiceEscolhida(cmbPermiteEnvioCMD, "flPermiteEnvioCMD");
        listaIndiceEscolhida(cmbProntaResposta, "flProntaResposta");
    }
    // The last step that can stop the save before the record is written, placed after the checks
    // above so that it is not reached for data already refused.
    for (auto& a : abas_)
        if (!a->salvar(PassoSalvar::VerificaUra, *this))
            return R::Parou;
    // Lowered first so that it speaks for this attempt alone. PostRegistro raises it when the
    // writing fails, which is how a failed write (NaoGravou) is told from a check or an answer
    // that stopped the save (Parou).
    gravacaoFalhou_ = false;
    const bool gravou =
        confirmar ? salvaBase() == ResultadoSalva::Gravou : TfrmCadBaseM1::SalvaRegistro(false);
    if (!gravou)
        return gravacaoFalhou_ ? R::NaoGravou : R::Parou;
    // Reads the customer back so the window shows what the database stored. carregando_ is raised
    // meanwhile so that the field handlers do not take the reload for typing, and it is lowered
    // before QueryCliAfterOpen runs.
    const int salvo = codigoAtual();
    if (salvo > 0) {
        carregando_ = true;
        kdv::SelectSQL(*QueryCli, kdv::customers::sqlSelecionaCliente(),
                       Params{{QStringLiteral("CDCLI"), salvo}});
        carregando_ = false;
        QueryCliAfterOpen();
    }
    Modificado = false;
    return R::Gravou;
}

// True means the command that asked may go on. Answering No gives true and leaves the changes
// unsaved. Cancel gives false. Yes gives false if a check stopped the save, and true both when it
// was written and when the write failed.
bool TfrmCadCliente::ConfirmaSalvarAlteracoes() {
    if (!haAlteracao())
        return true;
    const MsgButton resposta = ConfirmaSimNaoCancela(
        QStringLiteral("Dados do cliente modificados, deseja salvar as informações?"),
        QStringLiteral("ATENÇÃO"));
    if (resposta == MsgButton::Cancel)
        return false;
    // A check that stops, or a cancelled reason, stops the command; a failed write does not.
    return resposta != MsgButton::Yes || salvaCliente(false) != ResultadoSalvaCliente::Parou;
}

// The briefing of new drivers: a number of times when the alert is on, and an interval when it
// is above 1, per driver kind.
bool TfrmCadCliente::ValidaBriefing() {
    // Besides checking, this method tidies the row: it erases numbers that the chosen options make
    // meaningless. Without a row there is nothing to check.
    if (!QueryCli->isActive() || QueryCli->isEmpty())
        return true;
    // A field already null is passed over, so a row with nothing to erase is not put into edit.
    const auto limpa = [this](const QString& prefixo) {
        for (const char* c : {"_NumeroVezes", "_RefazerAposDias"}) {
            kdv::data::Field& f = QueryCli->fieldByName(prefixo + QLatin1String(c));
            if (!f.isNull()) {
                if (!editando(*QueryCli))
                    QueryCli->edit();
                f.clear();
            }
        }
    };
    const auto exige = [this](const QString& prefixo, const QString& tipo) {
        const QString inicio = QStringLiteral("Briefing/") + tipo +
                               QStringLiteral("\r\rCampo obrigatório não preenchido:\r");
        // Called for a kind whose alert is on. With 0 times the count is asked for; with 1 there
        // is no repetition, so a leftover interval is erased; with 3, for example, the interval
        // must be above 0.
        const int vezes =
            QueryCli->fieldByName(prefixo + QStringLiteral("_NumeroVezes")).asInteger();
        if (vezes <= 0) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Atenção"),
                inicio + QStringLiteral("Número de vezes a ser realizado o Briefing."));
            QWidget* edit = controle(prefixo + QStringLiteral("_NumeroVezes"));
            kdv::controls::ShowPagesOf(edit);
            kdv::controls::FocaControle(edit);
            return false;
        }
        kdv::data::Field& intervalo =
            QueryCli->fieldByName(prefixo + QStringLiteral("_RefazerAposDias"));
        if (vezes == 1) {
            if (!intervalo.isNull()) {
                // The row may be merely shown at this point, so it is put into edit before the
                // interval is erased.
                if (!editando(*QueryCli))
                    QueryCli->edit();
                intervalo.clear();
            }
        } else if (intervalo.asInteger() <= 0) {
            kdv::ui::showMessage(
                MsgIcon::Warning, QStringLiteral("Atenção"),
                inicio + QStringLiteral("Refazer Briefing após quantos dias (intervalo)."));
            QWidget* edit = controle(prefixo + QStringLiteral("_RefazerAposDias"));
            kdv::controls::ShowPagesOf(edit);
            kdv::controls::FocaControle(edit);
            return false;
        }
        return true;
    };
    // These two kinds follow the same rule and share the loop. The third one has an extra flag and
    // is handled after it.
    for (const auto& [prefixo, tipo] :
         {std::pair{"BriefFrota", "Frota"}, std::pair{"BriefAgregado", "Agregado"}}) {
        const QString p = QLatin1String(prefixo);
        if (QueryCli->fieldByName(p + QStringLiteral("_flEnviaAlerta")).asBoolean()) {
            if (!exige(p, QLatin1String(tipo)))
                return false;
        } else {
            limpa(p);
        }
    }
    const QString terc = QStringLiteral("BriefTerceiro");
    // Without an alert, or with a briefing at each shipment, neither the count nor the interval
    // applies, so both are erased and nothing is asked.
    if (!QueryCli->fieldByName(terc + QStringLiteral("_flEnviaAlerta")).asBoolean() ||
        QueryCli->fieldByName(terc + QStringLiteral("_flCadaEmbarque")).asBoolean()) {
        limpa(terc);
        return true;
    }
    // At this point the flag does not read as true; a null is turned into an explicit 0 before the
    // count and interval are checked.
    kdv::data::Field& cada = QueryCli->fieldByName(terc + QStringLiteral("_flCadaEmbarque"));
    if (cada.isNull() || cada.asBoolean()) {
        if (!editando(*QueryCli))
            QueryCli->edit();
        cada.setValue(0);
    }
    return exige(terc, QStringLiteral("Terceiro"));
}

// --- the customer's data checks

bool TfrmCadCliente::ValidaDadosCliente() {
    // PostRegistro calls this before opening the transaction, so a refusal here leaves the
    // database untouched. The first failure ends it.
    if (dfNome->text().trimmed().isEmpty()) {
        MsgPreenchimentoObrigatorio(QStringLiteral("Razão Social"), dfNome);
        return false;
    }
    // Both the text on screen and the field of the row have to be filled; a blank in either one is
    // refused.
    if (dfCNPJ->text().trimmed().isEmpty() ||
        QueryPri->fieldByName(QStringLiteral("nrcgccpf")).asString().trimmed().isEmpty()) {
        MsgPreenchimentoObrigatorio(QStringLiteral("CNPJ"), dfCNPJ);
        return false;
    }
    if (QueryPri->fieldByName(QStringLiteral("CdCid")).isNull()) {
        MsgPreenchimentoObrigatorio(QStringLiteral("Cidade "), cmbCid);
        return false;
    }
    // Checks a number of minutes that matters only while its box is ticked. Blank is refused for
    // both columns, but zero only for vlTempoMaxPermanencia: a limit of 0 minutes between
    // temperatures is accepted.
    const auto minutos = [this](QCheckBox* marca, const char* coluna, const QString& legenda) {
        if (!marca->isChecked())
            return true;
        kdv::data::Field& f = QueryCli->fieldByName(QLatin1String(coluna));
        QString fim;
        if (f.isNull() || f.asString().trimmed().isEmpty())
            fim = QStringLiteral(" deve ser preenchido.");
        else if (QLatin1String(coluna) == QLatin1String("vlTempoMaxPermanencia") &&
                 f.asInteger() == 0)
            fim = QStringLiteral(" não pode ser preenchido com o valor 0 (zero).");
        if (fim.isEmpty())
            return true;
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O campo \"") + legenda + QLatin1Char('"') + fim);
        QWidget* edit = controle(QLatin1String(coluna));
        kdv::controls::ShowPagesOf(edit);
        kdv::controls::FocaControle(edit);
        return false;
    };
    if (!minutos(ckTempoMaxPermanencia, "vlTempoMaxPermanencia",
                 QStringLiteral("Tempo máximo de permanência permitido")))
        return false;
    // The invoice check sits between the two minute checks, which fixes the message the operator
    // sees first when several things are wrong.
    for (auto& a : abas_)
        if (!a->salvar(PassoSalvar::ValidaNotaFiscal, *this))
            return false;
    if (!minutos(ckTempoEntreTemperaturas, "vlTempoMaxEntreTemperaturas",
                 QStringLiteral("Desconsiderar temperatura com posicionamento maior que XX "
                                "minutos")))
        return false;
    // An empty list of addresses is accepted and not validated; a closed or empty dataset counts
    // as an empty list.
    const QString dashboard =
        QueryCli->isActive() && !QueryCli->isEmpty()
            ? QueryCli->fieldByName(QStringLiteral("dsEmailDashboard")).asString().trimmed()
            : QString();
    if (!dashboard.isEmpty() && !kdv::ValidaListaEmails(dashboard)) {
        kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O e-mail informado não é válido. \r\nPor favor, "
                                            "verifique!"));
        kdv::controls::ShowPagesOf(controle(QStringLiteral("dsEmailDashboard")));
        return false;
    }
    return true;
}

// --- PostRegistro

void TfrmCadCliente::QueryPriBeforePost() {
    CarimbaRegistro();
}

// The before-post step shared by the side rows and the customer's row.
void TfrmCadCliente::antesPostCliente(DataSet& ds) {
    // Reads the speed option from QueryCli even when ds is a side row, so a missing count already
    // stops the save when the person's side row is posted. Both counts must be above 0 while the
    // option is 1.
    if (campo(*QueryCli, "flVelocidade").toInt() == 1) {
        const auto exige = [this](const char* coluna, const char* legenda) {
            if (QueryCli->fieldByName(QLatin1String(coluna)).asInteger() > 0)
                return;
            kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Deve ser informado a \"") +
                                     QString::fromUtf8(legenda) + QLatin1Char('"'));
            kdv::controls::ShowPagesOf(controle(QLatin1String(coluna)));
            // Thrown and not returned, because this runs inside the transaction: PostRegistro
            // rolls back and, since the operator has been told, adds no message.
            throw kdv::data::Abort();
        };
        exige("QTVERIFICAEXCESSOVELOC", "Qtde. excesso de velocidade sequêncial.");
        exige("qtVerificaExcessoVelocDiario", "Qtde. excesso de velocidade diário.");
    }
    // The method serves several datasets, so the operator is stamped only where the column exists.
    if (ds.findField(QStringLiteral("CdOp")))
        define(ds, "CdOp", CodOperador);
    // Applies to the customer row alone; a blank value is stored as 0.
    if (&ds == QueryCli && QueryCli->fieldByName(QStringLiteral("hrVerificaUltimaPosicaoVeic"))
                               .asString()
                               .trimmed()
                               .isEmpty())
        define(ds, "hrVerificaUltimaPosicaoVeic", 0);
}

bool TfrmCadCliente::PostRegistro() {
    // Checks: nothing is written yet.
    const kdv::data::Field& ppm = QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq"));
    // The same range of 1 to 32767 as in ValidaParametrosCliente. It is tested again because that
    // check is skipped when the customer row is not being edited, for example when only the person
    // was changed.
    if (ppm.isNull() || ppm.asInteger() < 1 || ppm.asInteger() > 32767) {
        Mensagem(QStringLiteral("Valor PPM fora do intervalo permitdo!"), 1);
        PCCliente->setCurrentIndex(0);
        kdv::controls::FocaControle(controle(QStringLiteral("vlIntervMonitBloq")));
        return false;
    }
    if (!ValidaControleBis() || !ValidaControleViagem())
        return false;
    if (!ValidaDadosCliente())
        return false;

    // The rows take their keys, times and derived values.
    if (!editando(*QueryCli)) {
        // The values set below need a row in edit. A person without a customer row gets a new one
        // here.
        if (QueryCli->isEmpty())
            QueryCli->insert();
        else
            QueryCli->edit();
    }
    const QString documento =
        QueryPri->fieldByName(QStringLiteral("nrcgccpf")).asString().trimmed();
    // The length of the document decides the kind of person: 11 characters select QueryPF and "F",
    // another length selects QueryPJ and "J".
    const bool fisica = documento.size() == 11;
    DataSet* lado = fisica ? QueryPF : QueryPJ;
    // The chosen side row is opened too, and inserted if the person has none, because its key and
    // time are written below.
    if (!editando(*lado)) {
        if (lado->isEmpty())
            lado->insert();
        else
            lado->edit();
    }
    // One reading of the workstation's clock serves the customer row and the side row, so their
    // times agree.
    const QDateTime agora = QDateTime::currentDateTime();
    // The state alone is not enough: a person already posted but not yet in the database has left
    // the Insert state and is still new. That happens when a first attempt posted the row and a
    // later step failed.
    const bool pessoaNova = QueryPri->state() == DataSetState::Insert ||
                            QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted;
    if (!pessoaNova) {
        define(*lado, "DtAlter", agora);
        define(*QueryCli, "dtalter", agora);
    } else {
        // A code is drawn only if the row has none, so a retry after a failed write keeps the one
        // it took before. Without a code the save stops here, before the transaction begins.
        if (QueryPri->fieldByName(QStringLiteral("CdPFJ")).asInteger() <= 0) {
            const int codigo =
                kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ"));
            if (codigo <= 0) {
                kdv::ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção!"),
                                     QStringLiteral("Não foi possível gerar o código para gravar "
                                                    "o registro. \rPor favor, tente novamente."));
                return false;
            }
            if (!editando(*QueryPri))
                QueryPri->edit();
            define(*QueryPri, "CdPFJ", codigo);
        }
        if (!editando(*QueryPri))
            QueryPri->edit();
        define(*QueryPri, "flTipoPessoa", fisica ? QStringLiteral("F") : QStringLiteral("J"));
        define(*lado, "DtIncl", agora);
        // The two defaults go in only where the field is null, so a situation or option already
        // chosen for a new customer is respected.
        if (QueryCli->fieldByName(QStringLiteral("flsituacao")).isNull())
            define(*QueryCli, "flsituacao", 1);
        if (QueryCli->fieldByName(QStringLiteral("flGeraParadaNProg")).isNull())
            define(*QueryCli, "flGeraParadaNProg", 0);
        define(*QueryCli, "dtincl", agora);
        QueryCli->fieldByName(QStringLiteral("flSituacaoCheckList")).clear();
    }
    // The person, the side row and the customer row share one code. It is read after the
    // new-person branch, which may just have drawn it.
    const int codigo = QueryPri->fieldByName(QStringLiteral("CdPFJ")).asInteger();
    define(*QueryCli, "cdcli", codigo);
    if (QueryCli->fieldByName(QStringLiteral("dtincl")).isNull())
        define(*QueryCli, "dtincl", agora);
    define(*lado, "CdPFJ", codigo);
    // With the box unticked the stored value is 0, whatever had been typed before.
    if (!ckBloqueioSemSinal->isChecked())
        define(*QueryCli, "hrVerificaUltimaPosicaoVeic", 0);
    {
        auto* tolerancia = qobject_cast<QLineEdit*>(controle(QStringLiteral("vlToleranciaAtraso")));
        const QString t = tolerancia ? tolerancia->text().trimmed() : QString();
        // A blank or non-numeric text is stored as 0, so the column does not keep a null from
        // here.
        define(*QueryCli, "vlToleranciaAtraso", t.isEmpty() ? 0 : t.toInt());
    }
    // The order matters, because the second test reads what the first one wrote: with the dynamic
    // route off, reconstruction becomes 0, and that in turn erases its distance.
    if (campo(*QueryCli, "flUtilizaRotaDinamica").toInt() != 1)
        define(*QueryCli, "flPermiteReconstrucaoAut", 0);
    if (campo(*QueryCli, "flPermiteReconstrucaoAut").toInt() != 1)
        QueryCli->fieldByName(QStringLiteral("vlDistanciaReconRotaAut")).clear();
    if (auto* senha = findChild<QComboBox*>(QStringLiteral("cmbSenhaPadraoUra"))) {
        // The list counts from 0 and the column from 1, so the first item is stored as 1. No
        // selection gives -1 and is stored as null.
        const int i = senha->currentIndex();
        if (i < 0)
            QueryCli->fieldByName(QStringLiteral("SenhaPadraoURA")).clear();
        else
            define(*QueryCli, "SenhaPadraoURA", i + 1);
    } else if (campo(*QueryCli, "SenhaPadraoURA").toInt() < 0) {
        // Read as -1 when null: no password chosen is stored null.
        QueryCli->fieldByName(QStringLiteral("SenhaPadraoURA")).clear();
    }
    // Taken before the writes begin. gravaCliente compares it with the insurer loaded at the
    // start, and after the commit it may become the loaded one.
    const QVariant cdSegNovo = campo(*QueryCli, "cdSeg");

    // The writes, all or nothing.
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    // Remembers the datasets whose updates were sent, so that only those are settled after the
    // commit. Until then their changes stay pending and a failed attempt can be repeated.
    std::vector<DataSet*> aplicados;
    try {
        banco.beginTransaction();
        // The person goes first: the side row and the customer row carry its code.
        if (QueryPri->state() == DataSetState::Insert || QueryPri->state() == DataSetState::Edit)
            QueryPri->post();
        QueryPri->applyUpdatesKept();
        aplicados.push_back(QueryPri);
        // Both side rows are visited, not just the one chosen by the document, so a change left
        // pending in the other is written as well. One that is neither in edit nor pending is
        // passed over.
        for (DataSet* ds : {QueryPJ, QueryPF}) {
            if (editando(*ds)) {
                antesPostCliente(*ds);
                ds->post();
            }
            if (ds->updatesPending()) {
                ds->applyUpdatesKept();
                aplicados.push_back(ds);
            }
        }
        // The customer row comes after the person and side rows, together with the other tables of
        // the save, and the commit follows only if none of it throws.
        gravaCliente(banco, codigo, cdSegNovo);
        banco.commit();
    } catch (const std::exception& e) {
        // The transaction may not have been opened if the failure came from beginTransaction
        // itself, hence the test before rolling back.
        if (banco.inTransaction())
            banco.rollback();
        // An Abort means that the step which failed has already told the operator; other errors
        // are shown here.
        if (!dynamic_cast<const kdv::data::Abort*>(&e))
            kdv::MostraErroBanco(e);
        // The tabs learn of the failure so they can act on their own state. The flag tells
        // salvaCliente that writing failed, and the record stays marked as modified so "Salvar"
        // can be tried again.
        for (auto& a : abas_)
            a->naoGravado(*this);
        gravacaoFalhou_ = true;
        Modificado = true;
        pbSalva->setEnabled(podeEditar());
        return false;
    }

    // Committed: the cached changes settle and the values as loaded become the saved ones.
    for (DataSet* ds : aplicados)
        ds->commitUpdates();
    QueryCli->commitUpdates();
    // The role rows now exist exactly for the ticked boxes: a box ticked later creates its row.
    CriaEmbarcador = !ckEmbarcador->isChecked();
    CriaTransportadora = !ckTransportadora->isChecked();
    // With the removal flags down, a later save deletes a role row only if its box is unticked
    // again.
    RemoveEmbarcador = RemoveTransportadora = false;
    VinculosPesquisaAlterados = false;
    // The saved hours become the base of comparison for propagaHorario. Otherwise the next save
    // would find the same change again and write the notes a second time.
    RodarIniCarregado = campo(*QueryCli, "dtRodarIniCli");
    RodarFimCarregado = campo(*QueryCli, "dtRodarFimCli");
    if (CdSegCarregado.toInt() > 0)
        CdSegCarregado = cdSegNovo;
    for (auto& a : abas_)
        a->gravado(*this);
    // Reading the profile back lowers PerfilConducaoAlterado and shows the stored values. After a
    // failed save the flag stays up, so the profile is written on the next attempt.
    if (PerfilConducaoAlterado)
        CarregaPerfilConducao(codigo);
    Modificado = false;
    return true;
}

// Steps 15 to 24 of the save, inside its transaction.
void TfrmCadCliente::gravaCliente(kdv::db::Connection& banco, int codigo,
                                  const QVariant& cdSegNovo) {
    if (QueryCli->fieldByName(QStringLiteral("cdcli")).isNull())
        define(*QueryCli, "cdcli", codigo);
    if (QueryCli->fieldByName(QStringLiteral("flsituacao")).isNull()) {
        // The situation code is the position in the radio group plus 1: the second item gives 2.
        // Both the first item and no selection (-1) give 1.
        const int i = rgSituacao->itemIndex();
        define(*QueryCli, "flsituacao", i <= 0 ? 1 : i + 1);
    }
    if (editando(*QueryCli)) {
        // The preparation may still abort the save, so it runs before the post. The post leaves
        // the row's update pending; it goes to the database with applyUpdatesKept, after the steps
        // of the tabs.
        antesPostCliente(*QueryCli);
        QueryCli->post();
    }
    if (PerfilConducaoAlterado)
        GravaPerfilConducao(codigo, banco);
    // The tabs write in named steps, one loop per step, so that each step is complete for the tabs
    // before the next begins. The connection is passed along to keep their statements in this
    // transaction.
    for (auto& a : abas_)
        a->grava(PassoGravacao::DepoisPostCliente, *this, banco);

    for (auto& a : abas_)
        a->grava(PassoGravacao::VinculosPesquisa, *this, banco);
    for (auto& a : abas_)
        a->grava(PassoGravacao::Remetentes, *this, banco);
    // Needs RodarIniCarregado and RodarFimCarregado as they were loaded, which is why PostRegistro
    // renews them after the commit and not before.
    propagaHorario(banco, codigo);
    gravaPapeis(banco, codigo);
    for (auto& a : abas_)
        a->grava(PassoGravacao::NotaFiscal, *this, banco);

    // The rules that held the customer's old insurer follow it to the new one; a rule with a
    // different insurer is left alone. Going from 5 to 8 changes the rules with 5 and not those
    // with 7. Nothing is done if no insurer had been loaded.
    if (CdSegCarregado.toInt() > 0 && CdSegCarregado != cdSegNovo)
        banco.execute(QStringLiteral("UPDATE GERRISCOCLI SET CDSEG = :NOVO WHERE CdCli = :CDCLI "
                                     "AND CDSEG = :ANTIGO"),
                      Params{{QStringLiteral("NOVO"), cdSegNovo},
                             {QStringLiteral("CDCLI"), codigo},
                             {QStringLiteral("ANTIGO"), CdSegCarregado}});
    for (auto& a : abas_)
        a->grava(PassoGravacao::LogUra, *this, banco);
    // Sends the pending customer row. For a new customer the row exists in the database only from
    // here on, which the UPDATE below depends on.
    QueryCli->applyUpdatesKept();

    // The automated-URA flags, once the row exists: the customer's flag is in neither statement
    // of the row, so a new customer's would otherwise be lost.
    const auto marca = [this](const char* coluna) {
        auto* ck = qobject_cast<QCheckBox*>(controle(QLatin1String(coluna)));
        // The box on the form decides when there is one. Without it the value in the row is used,
        // and a number other than 1 counts as 0.
        return ck ? (ck->isChecked() ? 1 : 0) : campo(*QueryCli, coluna).toInt() == 1 ? 1 : 0;
    };
    banco.execute(QStringLiteral("UPDATE cliente SET UtilizaUraAutomatizadaCli = :CLI, "
                                 "UtilizaUraAutomatizada = :MOT WHERE cdcli = :CDCLI"),
                  Params{{QStringLiteral("CLI"), marca("UtilizaUraAutomatizadaCli")},
                         {QStringLiteral("MOT"), marca("UtilizaUraAutomatizada")},
                         {QStringLiteral("CDCLI"), codigo}});
}

// A changed allowed-hours window goes to the customer's running monitorings that have none of
// their own, with a note on each.
void TfrmCadCliente::propagaHorario(kdv::db::Connection& banco, int codigo) {
    const QVariant ini = campo(*QueryCli, "dtRodarIniCli");
    const QVariant fim = campo(*QueryCli, "dtRodarFimCli");
    // Two nulls are equal, and a null differs from a value. Other values are compared as
    // date-times.
    const auto igual = [](const QVariant& a, const QVariant& b) {
        return a.isNull() ? b.isNull() : !b.isNull() && a.toDateTime() == b.toDateTime();
    };
    // An empty new start (after "Limpar") propagates nothing; 00:00 is a start like any other.
    if (RodarIniCarregado.isNull() || ini.isNull() ||
        (igual(ini, RodarIniCarregado) && igual(fim, RodarFimCarregado)))
        return;
    // Reached when there was a start before, there is one now, and one of the ends changed: 06:00
    // to 07:00 goes on, while a customer that had no start and gains one does not. A null end is
    // passed on as null.
    const Params horas{{QStringLiteral("INI"), ini.toDateTime()},
                       {QStringLiteral("FIM"), fim.isNull() ? QVariant() : fim.toDateTime()},
                       {QStringLiteral("CDCLI"), codigo}};
    // The subquery looks at the hours of the trip's rule, not at those of the monitoring. This
    // update therefore does not change which rows it selects, and the INSERT below can use the
    // same query to find the monitorings to note.
    banco.execute(QStringLiteral("UPDATE monitoracao SET dtRodarIni = :INI, dtRodarFim = :FIM "
                                 "WHERE cdMonit IN (") +
                      kMonitoracoesSemHorario + QLatin1Char(')'),
                  horas);
    banco.execute(QStringLiteral("UPDATE cliente SET dtRodarIniCli = :INI, dtRodarFimCli = :FIM "
                                 "WHERE cdcli = :CDCLI"),
                  horas);
    // Read once, so the notes of one save carry the same time in their three date columns.
    const QVariant momento = agoraNoServidor(banco);
    // One statement writes a note for each monitoring selected, and none if there are none. The
    // old hours in the text are those loaded, not those in the database, which the statements
    // above have already replaced. The text is stored in capitals.
    banco.execute(
        QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, dtCheckPoint, "
                       "dsDesc, flOrigem, dtIncl, dtAlter) SELECT s.cdMonit, :CDOP, NULL, NULL, "
                       ":AGORA, :DSDESC, 0, :AGORA, :AGORA FROM (") +
            kMonitoracoesSemHorario + QStringLiteral(") s"),
        Params{{QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
               {QStringLiteral("AGORA"), momento},
               {QStringLiteral("DSDESC"),
                kdv::upperAscii(notaHorario(RodarIniCarregado, RodarFimCarregado, ini, fim))},
               {QStringLiteral("CDCLI"), codigo}});
}

// The shipper and carrier role rows the operator's boxes ask for.
void TfrmCadCliente::gravaPapeis(kdv::db::Connection& banco, int codigo) {
    const Params cd{{QStringLiteral("CD"), codigo}};
    // Both role tables take the same three values, so only the statement differs. The time comes
    // from the server.
    const auto insere = [&](const QString& sql) {
        const QVariant momento = agoraNoServidor(banco);
        banco.execute(sql, Params{{QStringLiteral("CD"), codigo},
                                  {QStringLiteral("AGORA"), momento},
                                  {QStringLiteral("CDOP"), CodOperador}});
    };
    // Flag and tick must agree. A box ticked and then unticked on a new person leaves both flags
    // up, but the final state selects the DELETE, which then finds no row. A box that was not
    // touched since the last save writes nothing.
    if (ckEmbarcador->isChecked() && CriaEmbarcador)
        insere(
            QStringLiteral("INSERT INTO Embarcador (cdEmbarcador, DtIncl, DtAlter, CdOp) VALUES "
                           "(:CD, :AGORA, :AGORA, :CDOP)"));
    else if (!ckEmbarcador->isChecked() && RemoveEmbarcador)
        banco.execute(QStringLiteral("DELETE FROM Embarcador WHERE cdEmbarcador = :CD"), cd);
    if (ckTransportadora->isChecked() && CriaTransportadora) {
        insere(
            QStringLiteral("INSERT INTO Transp (cdTransp, dtincl, dtalter, cdop) VALUES (:CD, "
                           ":AGORA, :AGORA, :CDOP)"));
    } else if (!ckTransportadora->isChecked() && RemoveTransportadora) {
        // The link of the customer to itself as carrier is removed before the carrier row it
        // refers to. Links with other customers are not touched by this statement.
        banco.execute(QStringLiteral("DELETE FROM TranspCli WHERE CdTransp = :CD AND CdCli = :CD"),
                      cd);
        banco.execute(QStringLiteral("DELETE FROM Transp WHERE cdTransp = :CD"), cd);
    }
}

// --- "Excluir" and "Reativar cliente"

void TfrmCadCliente::pbExcluiClick() {
    if (ConfirmaSimNao(QStringLiteral("Confirma a exclusão deste registro?"),
                       QStringLiteral("Aviso")) != MsgButton::Yes)
        return;
    const int codigo = codigoAtual();
    // The question comes first, but without a saved code or a customer row there is nothing to
    // delete and the method leaves silently.
    if (codigo <= 0 || !QueryCli->isActive() || QueryCli->isEmpty())
        return;
    // The customer's carrier self-link, its carrier row and its customer row go together; the
    // person and side rows stay.
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    try {
        banco.beginTransaction();
        const Params cd{{QStringLiteral("CD"), codigo}};
        banco.execute(QStringLiteral("DELETE FROM TranspCli WHERE CdTransp = :CD AND CdCli = :CD"),
                      cd);
        banco.execute(QStringLiteral("DELETE FROM Transp WHERE cdTransp = :CD"), cd);
        // An edit in progress and the updates still pending are dropped first, so that the
        // deletion is the only change of the customer row sent to the database.
        if (editando(*QueryCli))
            QueryCli->cancel();
        QueryCli->cancelUpdates();
        // Removes the row from the dataset; applyUpdatesKept sends the deletion, and commitUpdates
        // settles it after the commit.
        QueryCli->deleteRecord();
        QueryCli->applyUpdatesKept();
        banco.commit();
        QueryCli->commitUpdates();
    } catch (const std::exception& e) {
        if (banco.inTransaction())
            banco.rollback();
        // Drops the pending deletion, so the window shows the customer again after a failure.
        // Edits discarded before the deletion do not come back.
        QueryCli->cancelUpdates();
        if (!dynamic_cast<const kdv::data::Abort*>(&e))
            kdv::MostraErroBanco(e);
        return;
    }
    Modificado = false;
    // The person still exists, so it is read again by its code and stays in the window without the
    // customer row.
    kdv::SelectSQL(*QueryPri, SQLSelect + QStringLiteral(" WHERE C.CdPFJ = :CD"),
                   Params{{QStringLiteral("CD"), codigo}});
}

void TfrmCadCliente::Reativarcliente1Click() {
    // Acts on the database at once, without waiting for "Salvar", and needs a customer that
    // already has a code.
    const int codigo = codigoAtual();
    if (codigo <= 0)
        return;
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                             QStringLiteral("Deseja reativar este cliente?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
    // If the update fails the method ends here, and the window goes on showing the old situation.
    if (!kdv::ExecuteSQL(q,
                         QStringLiteral("UPDATE CLIENTE SET FLSITUACAO = 1 WHERE CDCLI = :CDCLI"),
                         Params{{QStringLiteral("CDCLI"), codigo}}))
        return;
    // The row held by the window takes the new situation too, so a later save does not write
    // the old one back.
    if (QueryCli->isActive() && !QueryCli->isEmpty()) {
        // With unsaved changes only the situation is set, since reading the row again would lose
        // what the operator typed. Without them the row is simply reread, with carregando_ raised
        // so that the field handlers stay quiet.
        if (editando(*QueryCli) || QueryCli->updatesPending()) {
            if (!editando(*QueryCli))
                QueryCli->edit();
            define(*QueryCli, "flsituacao", 1);
        } else {
            carregando_ = true;
            kdv::SelectSQL(*QueryCli, kdv::customers::sqlSelecionaCliente(),
                           Params{{QStringLiteral("CDCLI"), codigo}});
            carregando_ = false;
        }
    }
    // Index 0 is the item for situation 1. IndiceSituacao is kept equal to the index shown, and
    // the colour is refreshed after both are set.
    rgSituacao->setItemIndex(0);
    IndiceSituacao = 0;
    coloreSituacao();
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                         QStringLiteral("Cliente reativado!"));
}
