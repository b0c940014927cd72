// The trip consultation's commands on the targets of the trip's on-board unit: targets recorded
// for the unit (AlvoEmbarcado) and the trip's targets state, the transmission queued for the
// unit, the AutoSat boarding notice, and the removal of every target of the trip.

#include <QPushButton>
#include <QSet>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UCoordenadas.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "tech/lib/FilaComandos.h"
#include "tech/lib/UFuncIntegracao.h"
#include "trips/ArquivosRastreador.h"
#include "trips/UViagCons.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// These three tags choose the path through GravaAlvosEmbarcados: 20 and 21 record targets, 20 also
// writes the boarding notice, and 32 removes. They are not the command codes sent to the unit.
constexpr int kAvisoEmbarque = 20;
constexpr int kTransmite = 21;
constexpr int kRemove = 32;

// The unit's command codes.
constexpr int kCmdTransmiteAlvos = 10001;
constexpr int kCmdAvisoEmbarque = 364;

const QString kSemCodigo = QStringLiteral(
    "Não foi possível gerar o código de controle externo. \rComando não foi enviado. Por favor, "
    "tente enviar novamente.");

void aviso(const QString& titulo, const QString& mensagem) {
    kdv::ui::showMessage(MsgIcon::Warning, titulo, mensagem);
}

// An external control code for the unit's answers; 0 or less when none could be drawn.
int codigoExterno() {
    const int codigo =
        kdv::lib::BuscaID(QStringLiteral("Contador"), QStringLiteral("cdMsgAutoTrac"));
    // The warning is given here, so callers test for a value below 1 and simply stop.
    if (codigo < 1)
        aviso(QStringLiteral("Atenção!"), kSemCodigo);
    return codigo;
}

// A blank value is none.
QVariant nuloSeVazio(const QVariant& v) {
    // Optional codes pass through here so that a blank one is stored as NULL: "  " becomes null,
    // while " 12" is returned unchanged, its space included.
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// Four of these eight buttons run the commands below; the other four are the exports defined in
// UViagConsArquivos.cpp.
void TfrmViagConsulta::ligaComandosAlvos() {
    using kdv::forms::connectGuarded;
    connectGuarded(btnAssocRotaG, this, [this] { btnAssocRotaGClick(); });
    connectGuarded(btnAvisoEmb, this, [this] { btnAvisoEmbClick(); });
    connectGuarded(btnTransAlvoAutoSat, this, [this] { btnTransAlvoAutoSatClick(); });
    connectGuarded(btnExcluirAutoSat, this, [this] { btnExcluirAutoSatClick(); });
    connectGuarded(btnExpOmnilink, this, [this] { btnExpOmnilinkClick(); });
    connectGuarded(btnExportarPtoApoio, this, [this] { btnExportarPtoApoioClick(); });
    connectGuarded(btnExportaAlvosOmn, this, [this] { btnExportaAlvosOmnClick(); });
    connectGuarded(btnExpAlvoSascar, this, [this] { btnExpAlvoSascarClick(); });
}

// Omnilink "Excluir": every target of the trip, over the whole list.
void TfrmViagConsulta::btnAssocRotaGClick() {
    // The view is switched and its handler called before the command, because verificaAcaoAlvos
    // refuses an empty list: a filter that shows no rows would otherwise stop the removal. The
    // deletion itself goes by trip, not by the rows shown.
    rgVisualizar->setItemIndex(0);
    rgVisualizarClick();
    GravaAlvosEmbarcados(kRemove);
}

void TfrmViagConsulta::btnAvisoEmbClick() {
    // The notice is written only after the targets have been recorded to the end of the list; see
    // GravaAlvosEmbarcados.
    GravaAlvosEmbarcados(kAvisoEmbarque);
}

// Same removal as the Omnilink button, but with the view left as it is, so a filter that shows no
// rows ends in the "nothing to consolidate" warning.
void TfrmViagConsulta::btnExcluirAutoSatClick() {
    GravaAlvosEmbarcados(kRemove);
}

// The transmission is queued for a trip that has targets recorded, then the list's selection is
// recorded as being transmitted.
void TfrmViagConsulta::btnTransAlvoAutoSatClick() {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // A failed read, an empty result and a count of zero all end the click here, before a control
    // code is drawn or a command queued. The count covers the targets recorded by earlier actions,
    // not the current selection.
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT COUNT(*) FROM AlvoEmbarcado (NOLOCK) WHERE cdViag = "
                                       ":CDVIAG"),
                        {{QStringLiteral("CDVIAG"), valor("cdViag")}}) ||
        q.isEmpty() || q.field(0)->value().toInt() == 0)
        return;
    // This code identifies the queued command, so without it nothing is queued and nothing is
    // recorded as transmitted.
    const int codigo = codigoExterno();
    if (codigo < 1)
        return;
    kdv::tech::EnviaComandoVeic(QStringLiteral("Transmite Alvos de Embarque"), QString(),
                                kdv::CodigoUsuario().toInt(), valor("cdEmpRastrea").toInt(),
                                texto(valor("cdEndRastr")), false,
                                kdv::tech::IdExterno::Sorteado(codigo), kCmdTransmiteAlvos,
                                texto(valor("nrPlacaCavalo")), CdMonit, valor("cdViag").toInt());
    // The tag makes registraAlvos add the rows not yet on board and set the trip's flAlvos to "3".
    GravaAlvosEmbarcados(kTransmite);
}

// Common path of the commands: the checks come first, then either the removal, which ignores the
// selection, or the recording. The list is reloaded after a removal here, whereas registraAlvos
// does its own reloading on each of its exits.
void TfrmViagConsulta::GravaAlvosEmbarcados(int tag) {
    if (!verificaAcaoAlvos())
        return;
    if (tag == kRemove) {
        removeAlvos();
        btnRefreshClick();
        return;
    }
    // registraAlvos gives false after a failed write and also when the unit's capacity is reached,
    // so in neither case is a boarding notice written. For a transmission nothing follows, since
    // its command was queued by the caller.
    if (registraAlvos(tag) && tag == kAvisoEmbarque)
        escreveAvisoEmbarque();
}

// The checks every command makes, in order; the whole list ends selected.
bool TfrmViagConsulta::verificaAcaoAlvos() {
    // A null state converts to 0 and so passes as a new trip; 2 is the state that the finalization
    // writes to a trip.
    if (valor("flSituacao").toInt() >= 2) {
        aviso(QStringLiteral("Aviso!"), QStringLiteral("Só é permitido Associar/Transmitir/Excluir "
                                                       "alvos de Viagens Novas ou Em Andamento."));
        return false;
    }
    if (!qryAlvos->isActive() || qryAlvos->isEmpty()) {
        aviso(QStringLiteral("Atenção!"), QStringLiteral("Não há itens a consolidar!"));
        return false;
    }
    // Invalid coordinates do not stop the command: registraAlvos leaves those rows out. The walk
    // stops at the first invalid one, since a single case is enough for the warning. Answering No
    // clears AvisaCoordInvalida, so later commands in this window skip both the walk and the
    // warning.
    if (AvisaCoordInvalida) {
        bool invalido = false;
        for (int i = 0; i < qryAlvos->rowCount() && !invalido; ++i)
            invalido = kdv::CoordenadaInvalida(valorAlvo(i, "vlLat"), valorAlvo(i, "vlLong"));
        if (invalido) {
            aviso(QStringLiteral("Aviso!"), QStringLiteral("Existem alvos com Latitude e/ou "
                                                           "Longitude inválidos. Alvos inválidos "
                                                           "não são enviados."));
            if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Confirmação"),
                                     QStringLiteral("Deseja receber o aviso de Latitude e/ou "
                                                    "Longitude inválidos novamente?"),
                                     MsgButton::Yes | MsgButton::No) == MsgButton::No)
                AvisaCoordInvalida = false;
        }
    }
    // Comes after the checks, so a command refused by them leaves the operator's selection
    // untouched.
    btnSelecionaAlvosClick();
    // The code is only a test that one can be drawn; its value is dropped, and the transmission
    // and the boarding notice each draw their own.
    return codigoExterno() >= 1;
}

// Deletes by trip number, whatever is selected or shown in the list, and clears flAlvos so that
// the trip no longer counts as having targets.
void TfrmViagConsulta::removeAlvos() {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    // Opened by the name of the connection that holds the transaction, so that both statements
    // take part in it.
    DataSet q(ConnectionFamily::Bde, conexao.name());
    const kdv::db::Params p{{QStringLiteral("CDVIAG"), valor("cdViag")}};
    // targets and the trip's state go together; the operator hears of the removal only then
    conexao.beginTransaction();
    // The second statement is not tried when the first one fails, and either failure leads to the
    // rollback.
    const bool feito =
        kdv::ExecuteSQL(q, QStringLiteral("DELETE FROM AlvoEmbarcado WHERE cdViag = :CDVIAG"), p) &&
        kdv::ExecuteSQL(
            q, QStringLiteral("UPDATE VIAGEM SET flAlvos = NULL WHERE cdViag = :CDVIAG"), p);
    if (!feito) {
        // The failure may already have ended the transaction, so the rollback is asked for only
        // while one is open.
        if (conexao.inTransaction())
            conexao.rollback();
        return;
    }
    conexao.commit();
    kdv::ui::showMessage(MsgIcon::None, QString(),
                         QStringLiteral("Os alvos da viagem nº.") + texto(valor("cdViag")) +
                             QStringLiteral(" foram removidos."));
}

// Writes a target row for each selected row not yet on board, numbered on from the trip's highest
// sequence; a row with an invalid coordinate consumes its number and is not written. The unit's
// capacity ends the walk keeping what was written; a failed write removes every target of the
// trip, those of earlier actions too, so that the operator starts over.
// True when the walk went to the end.
bool TfrmViagConsulta::registraAlvos(int tag) {
    const QVariant cdViag = valor("cdViag");
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    DataSet q(ConnectionFamily::Bde, conexao.name());
    // The walk below goes through the list by row number and asks for each row whether it is
    // selected; the set answers that without searching the selection again.
    QSet<int> marcadas;
    for (int linha : grdAlvos->selectedRows())
        marcadas.insert(linha);
    // The server's time, read once and cut to whole seconds, so that the rows of one action share
    // the same dtIncl: 10:15:30.457 is stored as 10:15:30.
    const QDateTime agora = [] {
        const QDateTime t = kdv::DataHoraServidor();
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    }();
    bool lotado = false;
    QString erro;
    conexao.beginTransaction();
    try {
        // For a boarding notice, selected targets that are already recorded go back to state 0,
        // the state new rows are inserted with. Rows without cdAlvoEmb have no record yet and are
        // left to the insert below; recorded targets lacking a coordinate are not touched.
        if (tag == kAvisoEmbarque) {
            for (int linha : marcadas) {
                const QVariant cdAlvoEmb = valorAlvo(linha, "cdAlvoEmb");
                if (cdAlvoEmb.isNull())
                    continue;
                q.setSql(QStringLiteral(
                    "UPDATE AlvoEmbarcado SET flSituacao = 0 WHERE cdAlvoEmb = :CDALVOEMB AND "
                    "cdViag = :CDVIAG AND vlLat IS NOT NULL AND vlLong IS NOT NULL"));
                q.setParams(
                    {{QStringLiteral("CDALVOEMB"), cdAlvoEmb}, {QStringLiteral("CDVIAG"), cdViag}});
                // Run directly on the dataset: an exception from it reaches the catch below and
                // undoes the whole action.
                q.execSql();
            }
        }
        q.setSql(QStringLiteral("SELECT MAX(NRSEQ) FROM ALVOEMBARCADO WHERE CDVIAG = :CDVIAG"));
        q.setParams({{QStringLiteral("CDVIAG"), cdViag}});
        q.open();
        // MAX over no targets gives one row holding null, which converts to 0, so the first target
        // of a trip gets number 1. NrSeqAlvo belongs to the window, which is why each exit below
        // sets it back to 0.
        NrSeqAlvo = q.isEmpty() ? 0 : q.field(0)->value().toInt();
        q.close();
        for (int linha = 0; linha < qryAlvos->rowCount(); ++linha) {
            // Tested before the row is looked at. With a maximum of 100 and a highest sequence of
            // 98, two new rows take 99 and 100; if the list has one more row, even an unselected
            // one, the walk ends as full. If the second new row was the last, it ends normally.
            if (NrSeqAlvo >= QtdeMaxAlvos) {
                lotado = true;
                break;
            }
            // A null flAlvoJaCad converts to 0 and counts as not yet recorded.
            if (!marcadas.contains(linha) || valorAlvo(linha, "flAlvoJaCad").toInt() != 0)
                continue;
            // Counted before the coordinates are tested. After a highest sequence of 7, three rows
            // of which the second is invalid are stored as 8 and 10, and 9 stays unused.
            ++NrSeqAlvo;
            const QVariant lat = valorAlvo(linha, "vlLat");
            const QVariant lon = valorAlvo(linha, "vlLong");
            if (kdv::CoordenadaInvalida(lat, lon))
                continue;
            // Origin 2 takes the code in the target's name from cdDoc; other origins take it from
            // cdApoio.
            const bool documento = valorAlvo(linha, "flOrigem").toInt() == 2;
            const QVariant rua = valorAlvo(linha, "dsRua");
            q.setSql(QStringLiteral(
                "INSERT INTO AlvoEmbarcado (flSituacao, dsErro, nrSeq, flOrigem, vlLat, vlLong, "
                "dsRua, nrRua, dsBairro, nrCEP, nrFone1, nrFone2, dtAlter, dtIncl, CdOp, CdCid, "
                "cdApoio, cdDoc, cdTpAlvo, cdViag, dsNome) VALUES (0, NULL, :NRSEQ, :FLORIGEM, "
                ":VLLAT, :VLLONG, :DSRUA, :NRRUA, :DSBAIRRO, :NRCEP, :NRFONE1, :NRFONE2, NULL, "
                ":DTINCL, :CDOP, :CDCID, :CDAPOIO, :CDDOC, :CDTPALVO, :CDVIAG, :DSNOME)"));
            // Coordinates go as text with a decimal point, so "-23,55" is stored as "-23.55". A
            // null street stays null instead of passing through the text cleaner as an empty one,
            // and blank support-point, document and type codes become NULL.
            q.setParams(
                {{QStringLiteral("NRSEQ"), NrSeqAlvo},
                 {QStringLiteral("FLORIGEM"), valorAlvo(linha, "flOrigem")},
                 {QStringLiteral("VLLAT"), kdv::data::displayText(lat).replace(u',', u'.')},
                 {QStringLiteral("VLLONG"), kdv::data::displayText(lon).replace(u',', u'.')},
                 {QStringLiteral("DSRUA"),
                  rua.isNull() ? rua : QVariant(kdv::trips::LimpaTextoRastreador(rua.toString()))},
                 {QStringLiteral("NRRUA"), valorAlvo(linha, "nrRua")},
                 {QStringLiteral("DSBAIRRO"), valorAlvo(linha, "dsBairro")},
                 {QStringLiteral("NRCEP"), valorAlvo(linha, "nrCEP")},
                 {QStringLiteral("NRFONE1"), valorAlvo(linha, "nrFone1")},
                 {QStringLiteral("NRFONE2"), valorAlvo(linha, "nrFone2")},
                 {QStringLiteral("DTINCL"), agora},
                 {QStringLiteral("CDOP"), kdv::CodigoUsuario().toInt()},
                 {QStringLiteral("CDCID"), valorAlvo(linha, "cdCid")},
                 {QStringLiteral("CDAPOIO"), nuloSeVazio(valorAlvo(linha, "cdApoio"))},
                 {QStringLiteral("CDDOC"), nuloSeVazio(valorAlvo(linha, "cdDoc"))},
                 {QStringLiteral("CDTPALVO"), nuloSeVazio(valorAlvo(linha, "cdTpAlvo"))},
                 {QStringLiteral("CDVIAG"), valorAlvo(linha, "cdViag")},
                 {QStringLiteral("DSNOME"),
                  kdv::trips::NomeAlvoEmbarcado(valorAlvo(linha, documento ? "cdDoc" : "cdApoio"),
                                                texto(valorAlvo(linha, "dsNome")))}});
            q.execSql();
        }
        // Also reached when the capacity ended the walk, which is how the rows written up to that
        // point are kept.
        conexao.commit();
    } catch (const std::exception& e) {
        erro = kdv::lib::mensagemErro(e);
        if (conexao.inTransaction())
            conexao.rollback();
    }
    if (!erro.isEmpty()) {
        DataSet d(ConnectionFamily::Bde, QStringLiteral("db"));
        // Runs after the rollback and outside the transaction, since a deletion inside it would be
        // undone together with the inserts.
        kdv::ExecuteSQL(d, QStringLiteral("DELETE FROM AlvoEmbarcado WHERE cdViag = :CDVIAG"),
                        {{QStringLiteral("CDVIAG"), cdViag}});
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro!"),
                             QStringLiteral("Ocorreu um erro ao tentar associar os Alvos, tente "
                                            "novamente. ") +
                                 erro);
        NrSeqAlvo = 0;
        btnRefreshClick();
        return false;
    }
    // This exit returns before flAlvos is updated. The list is reloaded so that the rows just
    // written show as recorded, and the selection count is brought up to date after it.
    if (lotado) {
        aviso(QStringLiteral("Aviso!"),
              QStringLiteral("O número de pontos embarcados superou a quantidade máxima de %1 "
                             "para esta tecnologia.")
                  .arg(QtdeMaxAlvos));
        NrSeqAlvo = 0;
        CarregaAlvos();
        AtualizaSelecionados();
        return false;
    }
    // Above 0 when the trip had numbered targets before or gained one now; a trip still at 0 keeps
    // its flAlvos. Only two tags get this far, since the removal leaves earlier: the boarding
    // notice stores "1" and the transmission "3".
    if (NrSeqAlvo > 0) {
        DataSet u(ConnectionFamily::Bde, QStringLiteral("db"));
        kdv::ExecuteSQL(u,
                        QStringLiteral("UPDATE VIAGEM SET flAlvos = :FLALVOS WHERE cdViag = "
                                       ":CDVIAG"),
                        {{QStringLiteral("FLALVOS"),
                          tag == kAvisoEmbarque ? QStringLiteral("1") : QStringLiteral("3")},
                         {QStringLiteral("CDVIAG"), cdViag}});
    }
    NrSeqAlvo = 0;
    btnRefreshClick();
    return true;
}

// The AutoSat boarding notice: a command row of the window's own for the trip's unit, its texts
// in capitals as the queue's statement helper writes them.
void TfrmViagConsulta::escreveAvisoEmbarque() {
    // Runs once registraAlvos has committed, so a return from any of the steps below leaves the
    // recorded targets in place and only the notice unwritten.
    const kdv::db::Params p{{QStringLiteral("CDVIAG"), valor("cdViag")}};
    DataSet rota(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(rota, QStringLiteral("EXEC SPConsAltRota :CDVIAG, NULL, NULL"), false, p) ||
        rota.isEmpty())
        return;
    DataSet viagem(ConnectionFamily::Bde, QStringLiteral("db"));
    // Vehicle, plate, planned start and unit address are read again from the trip's row, so the
    // notice carries what is stored now rather than what the window loaded.
    if (!kdv::SelectSQL(viagem,
                        QStringLiteral("SELECT cdViag, cdVeic, nrPlacaCavalo, dtPrevIni, "
                                       "cdEmpRastrea, cdEndRastr FROM VIAGEM (NOLOCK) WHERE "
                                       "cdViag = :CDVIAG"),
                        p) ||
        viagem.isEmpty())
        return;
    // Drawn last, so that no code is asked for when the route or the trip could not be read.
    const int codigo = codigoExterno();
    if (codigo < 1)
        return;
    const auto campo = [&viagem](const char* nome) {
        return viagem.fieldByName(QLatin1String(nome)).value();
    };
    const QString placa = texto(campo("nrPlacaCavalo"));
    // Nine positions joined with ";" and read by their order, so none may be dropped: trip, plate,
    // route, "9", planned start, "5", "0", number of listed targets, "0". Trip 123 with 12 targets
    // starts with "123;" and ends with ";5;0;12;0". A null value leaves its position empty.
    const QStringList partes = {texto(campo("cdViag")),
                                placa,
                                texto(rota.fieldByName(QStringLiteral("dsRota")).value()),
                                QStringLiteral("9"),
                                kdv::data::displayText(campo("dtPrevIni")),
                                QStringLiteral("5"),
                                QStringLiteral("0"),
                                QString::number(QtdeAlvosListados),
                                QStringLiteral("0")};
    kdv::tech::LinhaCmdVeic linha;
    linha.cdVeic = campo("cdVeic");
    linha.CdOp = CodOperador;
    linha.flsituacao = 0;
    linha.dsComando = QStringLiteral("Cadastra Aviso de Embarque");
    linha.dsComandoBin = partes.join(u';');
    linha.flConfirma = 0;
    linha.cdmonit = kdv::tech::NuloSeMenorQue1(CdMonit);
    linha.cdviag = campo("cdViag");
    linha.nrPlacaVeic = placa;
    linha.cdEmpRastrea = campo("cdEmpRastrea");
    linha.cdEndRastr = campo("cdEndRastr");
    linha.cdComando = kCmdAvisoEmbarque;
    linha.idExterno = kdv::tech::IdExterno::Sorteado(codigo);
    linha.flTipoCmd = kdv::tech::kTipoCmdComando;
    kdv::tech::GravaLinhaCmdVeic(linha, kdv::tech::RotaFila::DbMaiusculasMostra);
}
