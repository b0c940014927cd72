// The vehicle register's save: the Save button's checks, the tracker checks, and the owner with
// its PF row, the vehicle with its audit row and the lists in one transaction.

#include <QLineEdit>
#include <QTabWidget>

#include "core/forms/SubCadastro.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "registers/CamposRegistro.h"
#include "registers/UCadVeic.h"
#include "registers/ValidaRastreadores.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::registers::PendingGroup;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using namespace kdv::registers::campos;

namespace {

// Runs a save in two stages. SalvaRegistro posts the open edits, runs the checks that need the
// operator, and opens the transaction; PostRegistro then checks the trackers and writes the owner,
// its PF row, the vehicle, the audit row and the lists in that order, since later rows use the
// keys of earlier ones. Pending changes are accepted only after the commit, and depoisDeGravar
// then takes the saved values as the new loaded ones. A failed check shows its message, usually
// moves to the page and control concerned, and returns false.
const QString kAvisos = QStringLiteral("Avisos");

kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

// Sets a field of the current record, putting it in edit.
void poe(DataSet& ds, const char* campo, const QVariant& v) {
    // The data set stays in edit afterwards; the caller, or a later step of the save, has to post
    // it.
    ds.edit();
    ds.fieldByName(QLatin1String(campo)).setValue(v);
}

// Salvando is True from the first check to the end of the save, whatever stops it.
class Salvamento {
public:
    explicit Salvamento(bool& flag) : flag_(flag) { flag_ = true; }
    ~Salvamento() { flag_ = false; }
    // A copy would clear the flag when it is destroyed, while the save is still running.
    Salvamento(const Salvamento&) = delete;
    Salvamento& operator=(const Salvamento&) = delete;

private:
    // Refers to the form's own Salvando, so the form must outlive this object.
    bool& flag_;
};

}  // namespace

// True only after the commit. The checks run before the transaction is opened, so the database is
// not held while the operator answers their questions.
bool TfrmCadVeic::SalvaRegistro(bool perguntar) {
    const Salvamento salvando(Salvando);
    // Read now because accepting the changes after the commit clears what is pending;
    // depoisDeGravar needs to know whether links were part of this save.
    const bool vinculosPendentes = Pendencias->pendente(QStringLiteral("VeicCli"));
    // Must be taken before the loop below, which posts the vehicle and so ends its editing state.
    const bool editava = editando(*QueryPri);
    // Posts what is still being edited, so the checks read the values just typed and not those of
    // before the edit.
    for (DataSet* ds : {QueryPri, qProp, qPFProp})
        if (ds->isActive())
            ds->checkBrowseMode();
    // The checks stop at the first failure, so the operator gets one message at a time.
    if (!camposObrigatorios() || !confereTelefones())
        return recusaSalvamento(editava);
    // A blank fleet number is stored as NULL.
    if (QueryPri->rowCount() > 0 && texto(*QueryPri, "nrFrota").isEmpty() &&
        !valor(*QueryPri, "nrFrota").isNull())
        poe(*QueryPri, "nrFrota", QVariant());
    if (!Pendencias->valida() || !confereRNTRC() || !confereAlienado(editava))
        return recusaSalvamento(editava);
    if (!ConfereSalvamento(perguntar))
        return false;
    // Opening the transaction fails too while another workstation holds the write lock.
    try {
        // The commit is reached only when PostRegistro returns true; a false result or an
        // exception leaves the block with the transaction uncommitted.
        kdv::registers::SaveTransaction unidade(banco());
        if (!PostRegistro())
            return false;
        unidade.commit();
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return false;
    }
    // Kept until after the commit: a save that fails earlier must leave both kinds of changes
    // pending for the next try.
    Pendencias->aceita(PendingGroup::Escrita::NaTransacao);
    Pendencias->aceita(PendingGroup::Escrita::Propria);
    auditoria_.reset();
    depoisDeGravar(vinculosPendentes);
    return true;
}

// A check that stops the save leaves the vehicle as the operator had it: the posts made for the
// checks are taken back into edit, so its changes stay pending (Save enabled, the question on
// Return) and the alienator edits are copied by the next save.
bool TfrmCadVeic::recusaSalvamento(bool editava) {
    // Only a vehicle that was being edited, and that the checks have since posted, goes back into
    // edit; one that was merely being viewed is left as it is.
    if (editava && QueryPri->isActive() && !editando(*QueryPri))
        QueryPri->edit();
    return false;
}

void TfrmCadVeic::depoisDeGravar(bool vinculosPendentes) {
    IgnoraSaidaPlaca = QueryPri->state() == DataSetState::Insert;
    // The saved values become the ones to compare with. If the tracker number went from 100 to
    // 200, the next save finds 200 on both sides and treats it as unchanged.
    documentoCarregado_ = texto(*qProp, "nrCGCCPF");
    placaCarregada_ = texto(*QueryPri, "nrPlaca");
    rastreadorCarregado_[0] = texto(*QueryPri, "cdEnderRastr");
    rastreadorCarregado_[1] = texto(*QueryPri, "cdEnderRastr2");
    // Accessories and links are read again as written.
    if (scAcessorios->dados()->rowCount() > 0 || scVinculos->dados()->rowCount() > 0)
        CarregaDadosVeiculo(codigoVeiculo(), valor(*QueryPri, "cdPropVeic").toInt());
    // The research page lists by vehicle and link, so it is refreshed only when links were
    // written.
    if (vinculosPendentes)
        tbPesq->CarregaListaPesquisa(codigoVeiculo(), false);
    // Runs last, since the readings above go through the same group.
    Pendencias->limpa();
}

// Builds a table of label, page, control and value, then stops at the first empty value. The order
// of the table is therefore the order in which the operator is asked.
bool TfrmCadVeic::camposObrigatorios() {
    struct Obrigatorio {
        const char* campo;
        QWidget* pagina;
        QWidget* controle;
        QString valor;
    };
    // Eleven characters make the owner a natural person and bring in the PF fields; a 14-digit
    // CNPJ does not.
    const bool cpf = texto(*qProp, "nrCGCCPF").size() == 11;
    const auto data = [](const DataSet& ds, const char* campo) {
        // An empty date or the empty mask reads as nothing.
        return valor(ds, campo).isNull() ? QString() : QStringLiteral("x");
    };
    // The values are read while the table is built, so the data sets must already be posted, as
    // SalvaRegistro does.
    QList<Obrigatorio> obrigatorios{
        {"Placa", tbVeiculo, dfPlaca, texto(*QueryPri, "nrPlaca")},
        {"Nº do Chassis", tbVeiculo, dfChassi, texto(*QueryPri, "nrChassi")},
        {"Marca do Veículo", tbVeiculo, cbMarca, texto(*QueryPri, "cdMarcaVeic")},
        {"Modelo do Veículo", tbVeiculo, cbModelo, texto(*QueryPri, "cdModVeic")},
        {"Nº do Renavam", tbVeiculo, dfRenavam, texto(*QueryPri, "nrRenavam")},
        {"Cidade de Licenciamento", tbVeiculo, cbCidadeLicencia, texto(*QueryPri, "CdCidLicencia")},
        {"Data da Emissão", tbVeiculo, dfDtEmis, data(*QueryPri, "dtEmis")},
        {"CPF/CNPJ", tbProprietario, dfCGCCPF, texto(*qProp, "nrCGCCPF")},
        {"Nome/Razao Social", tbProprietario, dfNomeProp, texto(*qProp, "dsNome")},
    };
    // Asked only of a natural person, since these fields belong to the PF row.
    if (cpf)
        obrigatorios << Obrigatorio{"Data de Nascimento ", tbProprietario, dfDtNasc,
                                    data(*qPFProp, "DtNasc")}
                     << Obrigatorio{"Naturalidade ", tbProprietario, cbNaturalidade,
                                    texto(*qPFProp, "CdCid")}
                     << Obrigatorio{"Nome da Mãe ", tbProprietario, dfMae, texto(*qPFProp, "dsMae")}
                     << Obrigatorio{"Nome do Pai ", tbProprietario, dfPai,
                                    texto(*qPFProp, "dsPai")};
    // Added last, so a natural person lacking both birth date and city is told of the birth date
    // first.
    obrigatorios << Obrigatorio{"Cidade do Proprietário ", tbProprietario, cbCidadeProp,
                                texto(*qProp, "CdCid")};
    for (const Obrigatorio& o : obrigatorios)
        if (o.valor.isEmpty()) {
            // The page has to be in front before the message routine is given the control on it.
            mostraPagina(o.pagina);
            MsgPreenchimentoObrigatorio(QString::fromUtf8(o.campo), o.controle);
            return false;
        }
    return true;
}

bool TfrmCadVeic::confereTelefones() {
    const bool ddd = !texto(*qProp, "nrddd1").isEmpty();
    const bool fone = !texto(*qProp, "nrFone1").isEmpty();
    // Area code and number go together: both filled or both empty passes, one alone is refused.
    if (ddd == fone)
        return true;
    mostraPagina(tbProprietario);
    Mensagem(ddd ? QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 do "
                                  "proprietário também deve ser informado.")
                 : QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 também deve "
                                  "ser informado."),
             0);
    // The focus goes to the missing half: the number when the area code is there, and the area
    // code otherwise.
    kdv::controls::FocaControle(ddd ? static_cast<QWidget*>(dfFone1) : dfDDD1);
    return false;
}

// The transport licence of an owner being written.
bool TfrmCadVeic::confereRNTRC() {
    // An owner without pending changes is not questioned again about its licence when only the
    // vehicle is saved.
    if (!PendingGroup::pendente(*qProp))
        return true;
    const QString rntrc = dfRNTRC->text().trimmed();
    // The date edit's text holds the slashes of its mask even when empty. Without them "  /  /
    // " trims to nothing, while "31/12/2030" becomes "31122030".
    const QString validade = dfValidadeRNTRC->text().remove(QLatin1Char('/')).trimmed();
    // Returns false in every case, so a check can show its message and leave in one statement.
    const auto recusa = [this](QWidget* campo, const QString& mensagem) {
        kdv::ui::showMessage(MsgIcon::Warning, kAvisos, mensagem);
        mostraPagina(tbProprietario);
        kdv::controls::FocaControle(campo);
        return false;
    };
    if (!rntrc.isEmpty()) {
        // Counts the characters of the trimmed text: "1234567" is refused, while "12345678" passes
        // on to the test of the validity date.
        if (rntrc.size() < 8)
            return recusa(dfRNTRC, QStringLiteral("Valor informado para o campo ANTT/RNTRC não é "
                                                  "válido! Informe ao menos 8 dígitos."));
        if (validade.isEmpty())
            return recusa(dfValidadeRNTRC,
                          QStringLiteral("A data de Validade é obrigatória quando o campo "
                                         "ANTT/RNTRC está preenchido."));
        return true;
    }
    // An empty licence is allowed if the operator confirms it. The validity date is tested after
    // the answer, so a date left without a licence stops the save even after a Yes.
    if (ConfirmaSimNao(QStringLiteral("O campo ANTT/RNTRC não foi preenchido. Deseja continuar?"),
                       kdv::forms::kConfirmacao) != MsgButton::Yes) {
        mostraPagina(tbProprietario);
        kdv::controls::FocaControle(dfRNTRC);
        return false;
    }
    if (!validade.isEmpty())
        return recusa(dfValidadeRNTRC, QStringLiteral("Informe a Validade apenas se o campo "
                                                      "ANTT/RNTRC estiver preenchido."));
    return true;
}

bool TfrmCadVeic::confereAlienado(bool editava) {
    const QString documento = edAlienadoDoc->text().trimmed();
    const QString nome = edAlienadoNome->text().trimmed();
    // True when just one of the two is filled; both empty means no alienator and is accepted.
    if (documento.isEmpty() != nome.isEmpty()) {
        Mensagem(QStringLiteral("Deve ser informado os dois dados do alienador"), 1);
        mostraPagina(tbProprietario);
        kdv::controls::FocaControle(documento.isEmpty() ? edAlienadoDoc : edAlienadoNome);
        return false;
    }
    // The save has posted the vehicle already: it takes the alienator in a post of its own.
    const bool reabre = editava && !editando(*QueryPri);
    // The values can go only into a record in edit. When the vehicle is still in edit, no extra
    // post is made here and a later step posts it.
    if (reabre)
        QueryPri->edit();
    copiaAlienado();
    if (reabre)
        QueryPri->checkBrowseMode();
    return true;
}

// Gathers both tracker pairs and the message texts, and leaves the decision to
// ConfereRastreadores. This method only shows the result and moves to the field at fault.
bool TfrmCadVeic::ValidaRastreadores() {
    kdv::registers::Rastreadores r;
    r.cdVeic = codigoVeiculo();
    r.empresa1 = valor(*QueryPri, "cdEmpRastrea");
    r.empresa1Nome = cbEmpRastr->currentText();
    r.numero1 = texto(*QueryPri, "cdEnderRastr");
    // Compared with the number as loaded or last saved. A new vehicle starts from an empty one, so
    // whatever number is typed counts as changed.
    r.numero1Alterado = r.numero1 != rastreadorCarregado_[0];
    r.empresa2 = valor(*QueryPri, "cdEmpRastrea2");
    r.empresa2Nome = cbEmpRastr2->currentText();
    r.numero2 = texto(*QueryPri, "cdEnderRastr2");
    r.numero2Alterado = r.numero2 != rastreadorCarregado_[1];
    kdv::registers::TextosRastreador t;
    t.mesmoNumero = QStringLiteral(
        "Não é permitido informar o mesmo número do Rastreador como Principal e Secundário tendo "
        "ambos a mesma Empresa de Rastreamento.");
    t.formato = QStringLiteral(
        "O número do Rastreador não está de acordo com o formato da tecnologia informada no "
        "campo Empresa de Rastreamento.");
    t.principalEmUso = QStringLiteral(
        "Este Número de Rastreador Principal está vinculado ao veículo de placas \"%1\". "
        "Verifique!");
    t.secundarioEmUso = QStringLiteral(
        "Este Número de Rastreador 2 está vinculado ao veículo de placas \"%1\". Verifique!");
    t.semNumero1 = QStringLiteral(
        "Cadastrando ou havendo uma Empresa de Rastreamento cadastrada, \né necessário "
        "cadastrar também o número do Rastreador.");
    t.semNumero2 = QStringLiteral(
        "Cadastrando ou havendo uma Empresa de Rastreamento 2 cadastrada, \né necessário "
        "cadastrar também o número do Rastreador 2.");
    t.mesmoNumeroMesmaEmpresa = QStringLiteral(
        "O número informado para o rastreador principal \nnão pode ser o mesmo para o "
        "rastreador 2 quando as duas Empresas de Rastreamento forem iguais.");
    const kdv::registers::FalhaRastreador falha = kdv::registers::ConfereRastreadores(r, t);
    if (falha.ok())
        return true;
    // The failure is recognised by its text, so these two messages must stay different from the
    // others. For a missing number the tracker page is brought up before the message is shown.
    if (falha.mensagem == t.semNumero1 || falha.mensagem == t.semNumero2)
        mostraPagina(tbRastreador);
    kdv::ui::showMessage(MsgIcon::Warning, kdv::forms::kAviso, falha.mensagem);
    // With 0 the failure names neither tracker, and the focus stays where it is.
    if (falha.rastreador > 0) {
        QWidget* campo = falha.rastreador == 1 ? dfRastreador : dfRastreador2;
        kdv::controls::ShowPagesOf(campo);
        kdv::controls::FocaControle(campo);
    }
    return false;
}

// The owner: a new one gets its key (and its PF row the same), then the owner and its PF row
// are written. False after the key's message; a database error reaches the caller.
bool TfrmCadVeic::gravaProprietario() {
    // Without an owner row there is nothing to write, which is no failure: the vehicle is still
    // saved.
    if (!qProp->isActive() || qProp->rowCount() == 0)
        return true;
    int codigo = codigoProprietario();
    if (codigo <= 0) {
        // Any answer below 1 is no key: the generator's failures as well as its -1.
        const int chave = kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ"));
        if (chave < 1) {
            Mensagem(QStringLiteral("Erro na criação do código do proprietário. Avise setor de "
                                    "Suporte."),
                     2);
            return false;
        }
        codigo = chave;
        poe(*qProp, "CdPFJ", codigo);
        // Set only when the owner is created; an existing owner keeps the type it was stored with.
        poe(*qProp, "flTipoPessoa",
            texto(*qProp, "nrCGCCPF").size() == 11 ? QStringLiteral("F") : QStringLiteral("J"));
    }
    qProp->checkBrowseMode();
    if (qPFProp->isActive() && qPFProp->rowCount() > 0) {
        // Also covers an existing owner that gains its first PF row in this save: the row takes
        // the key the owner already has.
        if (valor(*qPFProp, "CdPFJ").isNull())
            poe(*qPFProp, "CdPFJ", codigo);
        qPFProp->checkBrowseMode();
    }
    // The owner goes first because the PF row carries its key.
    qProp->applyUpdatesKept();
    if (qPFProp->isActive())
        qPFProp->applyUpdatesKept();
    return true;
}

// Meant to run inside the transaction SalvaRegistro opens. Database errors are turned into false
// here, and the caller must not commit on false, since some rows may already have been written.
bool TfrmCadVeic::PostRegistro() {
    try {
        if (!ValidaRastreadores())
            return false;
        // Posts the edits still open in the owner and the lists. The vehicle is left out because
        // its own post comes further down, after its last fields are set.
        for (const PendingGroup::Lista& l : Pendencias->listas())
            if (l.dados != QueryPri && l.dados->isActive())
                l.dados->checkBrowseMode();
        // Before the vehicle, so that a new owner already has the code that goes into cdPropVeic.
        if (!gravaProprietario())
            return false;
        int codigo = codigoVeiculo();
        // Kept in a variable because cdVeic is filled a few lines below, after which the code no
        // longer tells a new vehicle.
        const bool novo = codigo <= 0;
        if (novo) {
            const int chave =
                kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDVEIC"));
            if (chave < 1) {
                Mensagem(QStringLiteral("Erro na criação do código. Avise setor de Suporte."), 2);
                return false;
            }
            codigo = chave;
            poe(*QueryPri, "cdVeic", codigo);
            poe(*QueryPri, "cdPaisOrigem", 1);
        }
        // Every save writes the vehicle row and its audit row.
        QueryPri->edit();
        // Links the vehicle to the owner just written; without an owner code the field keeps its
        // value.
        if (codigoProprietario() > 0)
            QueryPri->fieldByName(QStringLiteral("cdPropVeic")).setValue(codigoProprietario());
        // The Renavam is kept without its dots and dashes.
        const QString renavam = texto(*QueryPri, "nrRenavam");
        // For example, "1234.567-8" is stored as "12345678". A number without either sign is not
        // set again.
        if (renavam.contains(QLatin1Char('.')) || renavam.contains(QLatin1Char('-')))
            QueryPri->fieldByName(QStringLiteral("nrRenavam"))
                .setValue(QString(renavam).remove(QLatin1Char('.')).remove(QLatin1Char('-')));
        // Only -1 is turned into NULL; a field already NULL reads as 0 here and is left alone.
        if (valor(*QueryPri, "cdTipoCar").toInt() == -1)
            QueryPri->fieldByName(QStringLiteral("cdTipoCar")).clear();
        // Passes on the final code, new or existing, before the list rows are written at the end.
        Pendencias->preparaChaves(codigo);
        if (novo)
            mostraPagina(tbVeiculo);
        // This post builds the audit row through QueryPriBeforePost, so it has to come before
        // GravaAuditoria.
        QueryPri->post();
        QueryPri->applyUpdatesKept();
        if (auditoria_)
            GravaAuditoria(*auditoria_);
        // The lists come after the vehicle row they belong to; an error here reaches the handlers
        // below, and the caller then leaves the whole save uncommitted.
        Pendencias->grava(PendingGroup::Escrita::NaTransacao);
        return true;
    } catch (const kdv::data::Abort&) {
        return false;  // the update-error step or a check has shown why
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return false;
    }
}

// Runs at each post of the vehicle, including those made for the checks, and replaces the previous
// row. The one written is therefore that of the last post, with the final field values.
void TfrmCadVeic::QueryPriBeforePost() {
    auditoria_ = kdv::registers::linhaAuditoria(*QueryPri, CarimbaRegistro());
}
