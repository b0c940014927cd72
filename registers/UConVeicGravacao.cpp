// The vehicle consultation's saving: the accessories with their notes on the monitoring, the
// owner's contacts and the vehicle's tracker, immobilizer and fleet data.

#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/db/Connection.h"
#include "registers/CamposRegistro.h"
#include "registers/PendingGroup.h"
#include "registers/UConVeic.h"
#include "registers/UDmCadVeiculo.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::ui::MsgButton;
using namespace kdv::registers::campos;

namespace {

// The field's trimmed text; NULL when blank or NULL (a NULL number's text would be "0").
QVariant ouNulo(const DataSet& ds, const char* campo) {
    const QVariant v = valor(ds, campo);
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The vehicle's data that go through the upper-casing helper; the immobilizer's site, user and
// password keep their letter case and go by a statement of their own.
const QString kAtualizaVeiculo = QStringLiteral(
    "UPDATE Veiculo SET nrFrota = :nrFrota, CdOp = :CdOp, cdEmpRastrea = :cdEmpRastrea, "
    "cdEmpRastrea2 = :cdEmpRastrea2, cdEnderRastr = :cdEnderRastr, "
    "NrVersaoFirmware = :NrVersaoFirmware, NrContaEmpRastr = :NrContaEmpRastr, "
    "NrContaEmpRastr2 = :NrContaEmpRastr2, dsServidor = :dsServidor, "
    "cdEnderRastr2 = :cdEnderRastr2, NrNivelSeg = :NrNivelSeg, "
    "cdEmpImobilizador = :cdEmpImobilizador, dsIdImobilizador = :dsIdImobilizador "
    "WHERE cdVeic = :cdVeic");
const QString kAtualizaAcessoImobilizador = QStringLiteral(
    "UPDATE Veiculo SET dsSite = :dsSite, dsUsuario = :dsUsuario, dsSenha = :dsSenha "
    "WHERE cdVeic = :cdVeic");
const QString kAtualizaProprietario = QStringLiteral(
    "UPDATE CadastroPFJ SET nrFone1 = :nrFone1, nrFone2 = :nrFone2, nrFax = :nrFax, "
    "dsemail = :dsemail WHERE CdPFJ = :CdPFJ");

}  // namespace

void TFrmConVeic::pbSalvaClick() {
    if (!Modificado) {
        TfrmCadBaseCDS1::pbSalvaClick();  // the base's "nothing to save" box
    } else if (grava(true) == Gravacao::Recusada) {
        return;
    }
    AjustaCamposRastreador();
}

// With changes, the same save as "Salvar"; a refused check or a failed save keeps the window
// open with its changes.
void TFrmConVeic::pbRetornaClick() {
    if (Modificado) {
        const Gravacao g = grava(true);
        if (g == Gravacao::Recusada || g == Gravacao::Falhou)
            return;
    }
    closeForm();
}

TFrmConVeic::Gravacao TFrmConVeic::grava(bool pergunta) {
    if (!ValidaRastreadores())
        return Gravacao::Recusada;
    Salvou = false;
    falhou_ = false;
    if (pergunta) {
        TfrmCadBaseCDS1::pbSalvaClick();
    } else if (kdv::controls::VerificaCamposObrigatorios(this) && PostRegistro()) {
        Salvou = true;
    }
    if (!Salvou)
        return falhou_ ? Gravacao::Falhou : Gravacao::NaoConfirmada;
    bool ok = true;
    if (editando(*CdsProp)) {
        ok = gravaProprietario();
        entrouContato_ = false;
    }
    if (ok && editando(*cdSetPri))
        ok = gravaVeiculo();
    entrouContato_ = false;
    Salvou = false;
    if (!ok) {
        Modificado = true;
        return Gravacao::Falhou;
    }
    Modificado = false;
    return Gravacao::Gravada;
}

// The contacts of the owner shown (by its code), trimmed, NULL when blank; the area codes are
// not written.
bool TFrmConVeic::gravaProprietario() {
    CdsProp->post();
    const bool ok = kdv::ExecuteSQL(*QueryAux, kAtualizaProprietario,
                                    {{QStringLiteral("nrFone1"), ouNulo(*CdsProp, "nrFone1")},
                                     {QStringLiteral("nrFone2"), ouNulo(*CdsProp, "nrFone2")},
                                     {QStringLiteral("nrFax"), ouNulo(*CdsProp, "nrFax")},
                                     {QStringLiteral("dsemail"), ouNulo(*CdsProp, "dsemail")},
                                     {QStringLiteral("CdPFJ"), valor(*CdsProp, "CdPFJ").toInt()}});
    if (ok)
        CdsProp->commitUpdates();
    return ok;
}

// Both statements in one unit: the vehicle is written whole or not at all.
bool TFrmConVeic::gravaVeiculo() {
    const QVariant veiculo = codigoVeiculo();
    kdv::db::Connection& banco = kdv::db::Connection::named(QueryAux->connectionName());
    try {
        kdv::registers::SaveTransaction unidade(banco);
        if (!kdv::ExecuteSQL(
                *QueryAux, kAtualizaVeiculo,
                {{QStringLiteral("nrFrota"), ouNulo(*cdSetPri, "nrFrota")},
                 {QStringLiteral("CdOp"), CodOperador},
                 {QStringLiteral("cdEmpRastrea"), ouNulo(*cdSetPri, "cdEmpRastrea")},
                 {QStringLiteral("cdEmpRastrea2"), ouNulo(*cdSetPri, "cdEmpRastrea2")},
                 {QStringLiteral("cdEnderRastr"), ouNulo(*cdSetPri, "cdEnderRastr")},
                 {QStringLiteral("NrVersaoFirmware"), ouNulo(*cdSetPri, "nrVersaoFirmware")},
                 {QStringLiteral("NrContaEmpRastr"), ouNulo(*cdSetPri, "nrContaEmpRastr")},
                 {QStringLiteral("NrContaEmpRastr2"), ouNulo(*cdSetPri, "nrContaEmpRastr2")},
                 {QStringLiteral("dsServidor"), ouNulo(*cdSetPri, "dsServidor")},
                 {QStringLiteral("cdEnderRastr2"), ouNulo(*cdSetPri, "cdEnderRastr2")},
                 {QStringLiteral("NrNivelSeg"), ouNulo(*cdSetPri, "nrNivelSeg")},
                 {QStringLiteral("cdEmpImobilizador"), ouNulo(*cdSetPri, "cdEmpImobilizador")},
                 {QStringLiteral("dsIdImobilizador"), ouNulo(*cdSetPri, "dsIdImobilizador")},
                 {QStringLiteral("cdVeic"), veiculo}}))
            return false;
        DataSet acesso(kdv::data::ConnectionFamily::Bde, QueryAux->connectionName());
        acesso.setSql(kAtualizaAcessoImobilizador);
        acesso.params().set(QStringLiteral("dsSite"), ouNulo(*cdSetPri, "dsSite"));
        acesso.params().set(QStringLiteral("dsUsuario"), ouNulo(*cdSetPri, "dsUsuario"));
        acesso.params().set(QStringLiteral("dsSenha"), ouNulo(*cdSetPri, "dsSenha"));
        acesso.params().set(QStringLiteral("cdVeic"), veiculo);
        acesso.execSql();
        unidade.commit();
    } catch (const std::exception& e) {
        // The engine's text names no value, so the password is never shown.
        kdv::MostraErroBanco(e);
        return false;
    }
    // The row shown now holds what was written.
    gravando_ = true;
    try {
        cdSetPri->post();
    } catch (...) {
        gravando_ = false;
        throw;
    }
    gravando_ = false;
    cdSetPri->commitUpdates();
    return true;
}

void TFrmConVeic::descartaAlteracoes() {
    for (DataSet* ds : {cdSetPri, CdsProp, CdsAcessVeic})
        if (ds->isActive()) {
            if (editando(*ds))
                ds->cancel();
            ds->cancelUpdates();
        }
    entrouContato_ = false;
    Modificado = false;
}

bool TFrmConVeic::PostRegistro() {
    falhou_ = false;
    if (!CdsAcessVeic->isActive())
        abreAcessorios();
    if (editando(*CdsAcessVeic)) {
        // A row added without a type holds nothing to save.
        if (CdsAcessVeic->state() == DataSetState::Insert &&
            valor(*CdsAcessVeic, "cdtpacess").isNull())
            CdsAcessVeic->cancel();
        else
            CdsAcessVeic->post();
    }
    AtribuiVeiculoAcessorios();
    nomesGravando_ = nomesAcessorios();
    try {
        kdv::registers::SaveTransaction unidade(kdv::db::Connection::named(DmCadVeiculo->Conn));
        if (CdMonitConsulta >= 1)
            gravaNotasAcessorios(nomesGravando_);
        CdsAcessVeic->applyUpdatesKept(-1);
        unidade.commit();
    } catch (const std::exception& e) {
        // Nothing of the notes or the accessories was kept; the changes stay pending.
        if (!dynamic_cast<const kdv::data::Abort*>(&e))
            kdv::MostraErroBanco(e);
        falhou_ = true;
        return false;
    }
    CdsAcessVeic->commitUpdates();
    nomesSalvos_ = nomesGravando_;
    if (!CdsAcessVeic->isEmpty())
        CarregaQuery(valor(*cdSetPri, "cdPropVeic").toInt());
    Modificado = false;
    return true;
}

// One note per accessory taken off ("Retirado - ") and per accessory put on ("Colocado - "),
// each at the workstation's time plus its number among the notes of its kind; a second already
// taken by a note of the monitoring moves it, and the notes after it, one second on.
void TFrmConVeic::gravaNotasAcessorios(const QStringList& presentes) {
    QDateTime agora = kdv::base::now();
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    DataSet busca(kdv::data::ConnectionFamily::Ado, DmCadVeiculo->Conn);
    busca.setSql(
        QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT (NOLOCK) WHERE cdMonit = :cdmonit "
                       "AND dtCheckPoint >= :inicio AND dtCheckPoint < :fim"));
    const auto ocupado = [&](const QDateTime& momento) {
        busca.close();
        busca.params().set(QStringLiteral("cdmonit"), CdMonitConsulta);
        busca.params().set(QStringLiteral("inicio"), momento);
        busca.params().set(QStringLiteral("fim"), momento.addSecs(1));
        busca.open();
        return busca.field(0)->asInteger() > 0;
    };
    struct Nota {
        QDateTime momento;
        QString texto;
    };
    QList<Nota> notas;
    const auto anota = [&](const QStringList& nomes, const QStringList& outros,
                           const QString& prefixo) {
        int n = 1;
        for (const QString& nome : nomes) {
            if (outros.contains(nome))
                continue;
            QDateTime momento = agora.addSecs(n);
            if (ocupado(momento)) {
                momento = momento.addSecs(1);
                ++n;
            }
            notas.append({momento, prefixo + nome});
            ++n;
        }
    };
    anota(nomesSalvos_, presentes, QStringLiteral("Retirado - "));
    anota(presentes, nomesSalvos_, QStringLiteral("Colocado - "));

    QryMonitCheckPoint->setSql(QStringLiteral(
        "INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, dsDesc, flOrigem, dtIncl, "
        "dtAlter, cdDescCheckPoint, dtCheckPoint) VALUES (:cdMonit, :CdOp, NULL, NULL, :dsDesc, "
        "0, GETDATE(), GETDATE(), 0, :dtCheckPoint)"));
    for (const Nota& nota : notas) {
        QryMonitCheckPoint->params().set(QStringLiteral("cdMonit"), CdMonitConsulta);
        QryMonitCheckPoint->params().set(QStringLiteral("CdOp"), CodOperador);
        QryMonitCheckPoint->params().set(QStringLiteral("dsDesc"), nota.texto);
        QryMonitCheckPoint->params().set(QStringLiteral("dtCheckPoint"), nota.momento);
        QryMonitCheckPoint->execSql();
    }
}
