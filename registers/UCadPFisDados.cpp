// The person register's data: its queries and statements, the pending group, and loading a
// person by code or CPF.

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStandardItemModel>

#include "core/lib/USQL.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/FieldHelpers.h"
#include "platform/data/DataSet.h"
#include "registers/GravacaoPF.h"
#include "registers/MontagemTela.h"
#include "registers/SqlPessoa.h"
#include "registers/UCadPFis.h"

using kdv::data::DataSet;
using kdv::registers::PendingGroup;
using namespace kdv::registers::sql;

namespace {

// Serves both as field name and as query parameter. The person, PF and photo rows are keyed by it,
// the licence row by CdMot, which holds the same code.
const QString kCodigo = QStringLiteral("CDPFJ");

// The country of that code, or Brazil (code 1) when the list has no such country. A lookup places
// the combo two or three times: one already showing the country is left as it is.
void mostraPais(QComboBox* paises, const QVariant& codigo) {
    const auto mostra = [paises](const QVariant& c) {
        return paises->currentIndex() >= 0 && paises->currentData() == c;
    };
    if (!codigo.isNull() && mostra(codigo))
        return;
    const QVariant brasil(1);
    // A code missing from the list, say 55, gives -1 and leads to a second search for code 1; a
    // null code goes straight to that search. If code 1 itself is missing, the combo ends with
    // nothing selected.
    int indice = codigo.isNull() ? -1 : paises->findData(codigo);
    if (indice < 0 && codigo != brasil) {
        if (mostra(brasil))
            return;
        indice = paises->findData(brasil);
    }
    paises->setCurrentIndex(indice);
}

}  // namespace

void TfrmCadPFis::montaDados() {
    SQLSelect = kSelectPessoa;
    // Code 0 is what codigoPessoa returns for no person, so the window's first select asks for
    // nobody.
    SQLWhere = QStringLiteral(" WHERE CAD.CDPFJ = 0 ");
    kdv::registers::PreparaGravacaoCadastro(*QueryPri, kdv::registers::ColunasCadastro::SemRNTRC);

    // The third argument is true for the datasets whose rows this window changes and false for
    // those it only reads.
    qPF = kdv::registers::tela::consulta(this, QStringLiteral("qPF"), true);
    kdv::registers::PreparaGravacaoPF(*qPF, kdv::registers::ColunasPF::ComApelido);
    qMotorista = kdv::registers::tela::consulta(this, QStringLiteral("qMotorista"), true);
    qMotorista->updateStatements().setInsertSql(kInsertMotorista);
    qMotorista->updateStatements().setModifySql(kUpdateMotorista);
    qFoto = kdv::registers::tela::consulta(this, QStringLiteral("qFoto"), true);
    qFoto->updateStatements().setInsertSql(kInsertFoto);
    qFoto->updateStatements().setModifySql(kUpdateFoto);
    qConsulta = kdv::registers::tela::consulta(this, QStringLiteral("qConsulta"), true);
    qLocalizaCPF = kdv::registers::tela::consulta(this, QStringLiteral("qLocalizaCPF"), false);

    qOrgaoEmissor = kdv::registers::tela::consulta(this, QStringLiteral("qOrgaoEmissor"), false);
    qEstadoCivil = kdv::registers::tela::consulta(this, QStringLiteral("qEstadoCivil"), false);
    qCidade = kdv::registers::tela::consulta(this, QStringLiteral("qCidade"), false);
    qProfissao = kdv::registers::tela::consulta(this, QStringLiteral("qProfissao"), false);
    qUF = kdv::registers::tela::consulta(this, QStringLiteral("qUF"), false);
    qEntidadeMOPP = kdv::registers::tela::consulta(this, QStringLiteral("qEntidadeMOPP"), false);
    qPaisNac = kdv::registers::tela::consulta(this, QStringLiteral("qPaisNac"), false);

    // Every change the update steps refuse is shown once, the licence number's in its own box.
    for (DataSet* ds : {QueryPri, qPF, qMotorista, qFoto})
        ds->onUpdateError = [this](DataSet&, kdv::data::UpdateKind, const std::exception& e) {
            MostraErro(e);
            return kdv::data::UpdateAction::Abort;
        };

    // The group receives the address of Modificado and the three buttons, so it can settle them
    // itself. The operator comes through a lambda and is therefore read when needed, not at
    // construction.
    Pendencias = new PendingGroup(
        QueryPri, &Modificado, pbNovo, pbSalva, pbExclui, [this] { return CodOperador; }, this);
    // A person without a PF row gets one; the sex is male when none is chosen.
    PendingGroup::Lista pf =
        PendingGroup::Lista::filha(QStringLiteral("PF"), qPF, kCodigo, {nullptr, nullptr, "CdOp"});
    pf.prepara = [](DataSet& ds, const QVariant& chave) {
        // The appended row gets only its key here; its sex is still blank, so the loop below
        // treats it like any stored row without one. Blank includes spaces, and rows that already
        // have a sex are passed over without an edit.
        if (ds.isEmpty()) {
            ds.append();
            ds.fieldByName(kCodigo).setValue(chave);
        }
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!ds.fieldByName(QStringLiteral("flSexo")).asString().trimmed().isEmpty())
                continue;
            ds.edit();
            ds.fieldByName(QStringLiteral("flSexo")).setValue(QStringLiteral("M"));
            ds.post();
        }
    };
    // The order of these calls is the order of writing: PF, then the licence, then the lists
    // montaListas adds later in the constructor.
    Pendencias->adiciona(pf);
    Pendencias->adiciona(PendingGroup::Lista::filha(QStringLiteral("MOTORISTA"), qMotorista,
                                                    QStringLiteral("CdMot"),
                                                    {"DtIncl", "DtAlter", "CdOp"}));
    PendingGroup::Lista foto = PendingGroup::Lista::filha(QStringLiteral("FotoPF"), qFoto, kCodigo,
                                                          {"dtIncl", "dtAlter", "CdOp"});
    // Written after the commit, so a photo that fails does not undo the person already saved;
    // carregaDados can then reload the rest without touching it.
    foto.escrita = PendingGroup::Escrita::DepoisDoCommit;
    Pendencias->adiciona(foto);
    PendingGroup::Lista consulta =
        PendingGroup::Lista::filha(QStringLiteral("Consulta"), qConsulta, QString());
    // The group follows this list's changes but leaves the writing to GravaConsultasValidadas,
    // which is why no key column is given.
    consulta.escrita = PendingGroup::Escrita::Propria;
    Pendencias->adiciona(consulta);

    // An open that reads the person ends in a scroll, which places the country.
    connect(QueryPri, &DataSet::afterOpen, this, [this] {
        // An empty result brings no row to scroll to, so the country is placed here instead.
        if (QueryPri->isEmpty())
            posicionaPais();
        // Reopening the person is thus enough to refresh the validated names: this opens
        // qConsulta, whose own handler sets the two flags and then the fields' state.
        reabreConsulta();
    });
    // A record being inserted keeps the country the operator chose.
    connect(QueryPri, &DataSet::afterScroll, this, [this] {
        if (QueryPri->state() != kdv::data::DataSetState::Insert)
            posicionaPais();
        tbAnexos->AtualizaBotoes();
    });
    // An insert changes the answers of registroExibido and registroSalvo, on which the attachment
    // page depends.
    connect(QueryPri, &DataSet::afterInsert, this, [this] { tbAnexos->AtualizaBotoes(); });
    connect(qPF, &DataSet::afterOpen, this, [this] {
        if (!qPF->isEmpty())
            mostraPais(cbPais, 1);
    });
    connect(qConsulta, &DataSet::afterOpen, this, [this] {
        const kdv::data::Field* rf = qConsulta->findField(QStringLiteral("NOMERF"));
        const kdv::data::Field* cdl = qConsulta->findField(QStringLiteral("NOMEMAECDL"));
        // No row, no such column and a null value all count as absent; an empty text that is not
        // null counts as present.
        HistoricoRFAusente = qConsulta->isEmpty() || !rf || rf->isNull();
        HistoricoCDLAusente = qConsulta->isEmpty() || !cdl || cdl->isNull();
        HabilitaNomesValidados();
    });
}

void TfrmCadPFis::abreListas() {
    kdv::SelectSQL(*qOrgaoEmissor,
                   QStringLiteral("SELECT cdOrgaEmisRG, dsNomeCurto FROM orgaoemisrg (NOLOCK) "
                                  "ORDER BY dsNomeCurto"));
    kdv::SelectSQL(*qEstadoCivil,
                   QStringLiteral("SELECT cdEstCivil, dsEstCivil FROM EstadoCivil (NOLOCK) "
                                  "ORDER BY dsEstCivil"));
    kdv::SelectSQL(*qCidade, kSelectCidades);
    kdv::SelectSQL(*qProfissao, QStringLiteral("SELECT CdProfis, dsProfis FROM Profissao (NOLOCK) "
                                               "ORDER BY dsProfis"));
    kdv::SelectSQL(*qUF, QStringLiteral("SELECT cdUF, dsSiglaUF FROM estado (NOLOCK) "
                                        "ORDER BY dsSiglaUF"));
    kdv::SelectSQL(*qEntidadeMOPP,
                   QStringLiteral("SELECT cdEntidadeMOPP, dsNome FROM VOVEntidadeMOPP (NOLOCK) "
                                  "WHERE dsNome IS NOT NULL AND dsNome <> '' ORDER BY dsNome"));
    kdv::SelectSQL(*qPaisNac,
                   QStringLiteral("SELECT cdPais, dsNomePais, dsMascaraCPF FROM pais (NOLOCK) "
                                  "ORDER BY dsNomePais"));
    // The country list shows the name and the CPF mask of each country.
    auto* modelo = new QStandardItemModel(0, 2, cbPais);
    modelo->setHorizontalHeaderLabels({QStringLiteral("País"), QStringLiteral("Máscara de CPF")});
    // The select's columns are code, name and CPF mask. The code goes under UserRole because
    // findData and currentData read that role by default, as mostraPais and dfCPFExit expect. If
    // the query failed, the list is left empty.
    for (int r = 0; qPaisNac->isActive() && r < qPaisNac->rowCount(); ++r) {
        auto* nome = new QStandardItem(qPaisNac->valueAt(r, 1).toString());
        nome->setData(qPaisNac->valueAt(r, 0), Qt::UserRole);
        modelo->appendRow({nome, new QStandardItem(qPaisNac->valueAt(r, 2).toString())});
    }
    // Signals are held back so that filling the list does not pass for a choice by the operator.
    // The index is reset after setModel, which selects the first entry by itself.
    const QSignalBlocker bloqueio(cbPais);
    cbPais->setModel(modelo);
    cbPais->setCurrentIndex(-1);
}

// Replaces only the person row and what its handlers refresh; callers must follow with a load of
// the details, or PF, licence and photo would still belong to the previous person.
void TfrmCadPFis::reabrePessoa(int codigo) {
    kdv::SelectSQL(*QueryPri, selectPorCodigo_.texto(SQLSelect, kWherePessoa), {{kCodigo, codigo}});
}

void TfrmCadPFis::CarregaDadosPessoa(int cd) {
    carregaDados(cd, true);
}

// Without the photo: a photo whose writing failed stays pending.
void TfrmCadPFis::carregaDados(int cd, bool comFoto) {
    // LocalizaPorCPF already holds such a reading when it gets here, so the two nest and the outer
    // one ends last.
    const PendingGroup::Leitura leitura(*Pendencias);
    const kdv::db::Params codigo{{kCodigo, cd}};
    kdv::SelectSQL(*qPF, kdv::registers::SelectPF(), codigo);
    kdv::SelectSQL(*qMotorista, kSelectMotorista, {{QStringLiteral("CDMOT"), cd}});
    if (comFoto) {
        // Emptied before the load, because carregaFoto returns early on a failed query and shows
        // whatever foto_ holds.
        foto_ = QImage();
        carregaFoto();
    }
    // Opens the group's lists for the same code, among them the references, accounts and customer
    // links.
    Pendencias->abre(cd);
    mostraSexo();
    // Comes last, so that what the opens and the sex choice set off is not left standing as an
    // operator's change.
    Pendencias->limpa();
}

// A photo that cannot be read leaves the picture empty, as a load error.
void TfrmCadPFis::carregaFoto() {
    // The key comes from the person row and not from the code given to carregaDados, so QueryPri
    // must already be on the right person; a row just inserted has no code yet and asks for 0.
    if (!kdv::SelectSQL(*qFoto, kSelectFoto, false, {{kCodigo, codigoPessoa()}})) {
        mostraFoto();
        return;
    }
    if (const kdv::data::Field* f = qFoto->findField(QStringLiteral("blFoto"));
        f && !qFoto->isEmpty()) {
        try {
            kdv::controls::CarregaFotoCampo(*f, foto_);
        } catch (const kdv::controls::InvalidImageError&) {
            // Drops anything a broken image may have left behind. Only InvalidImageError is
            // handled here; other exceptions go on to the caller.
            foto_ = QImage();
        }
    }
    mostraFoto();
}

void TfrmCadPFis::mostraFoto() {
    if (foto_.isNull()) {
        imFoto->clear();
        return;
    }
    // Only the picture on screen is scaled, foto_ keeps its full size. A photo of 600 by 800 in a
    // label of 300 by 200 is shown as 150 by 200.
    imFoto->setPixmap(QPixmap::fromImage(
        foto_.scaled(imFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The validated names' state is placed again by the open's handler.
void TfrmCadPFis::reabreConsulta() {
    // Even without a person the query is opened, with -1: the open runs the handler that resets
    // the flags, and leaves the dataset active for the insert in LocalizaPorCPF.
    kdv::SelectSQL(*qConsulta, kSelectConsulta,
                   {{kCodigo, QueryPri->isEmpty() ? -1 : codigoPessoa()}});
}

// The hidden sex choice shows its first option for a person without one; the row keeps its
// value until the save gives it "M".
void TfrmCadPFis::mostraSexo() {
    const kdv::data::Field* sexo = qPF->findField(QStringLiteral("flSexo"));
    if (sexo && !sexo->asString().trimmed().isEmpty())
        return;
    const auto botoes = rgSexo->findChildren<QRadioButton*>();
    if (!botoes.isEmpty())
        botoes.first()->setChecked(true);
}

void TfrmCadPFis::posicionaPais() {
    const kdv::data::Field* pais = QueryPri->findField(QStringLiteral("cdpaisorigem"));
    // A missing column or a null country is passed on as a null value, which mostraPais turns into
    // Brazil.
    mostraPais(cbPais, pais && !pais->isNull() ? pais->value() : QVariant());
}

int TfrmCadPFis::codigoPessoa() const {
    const kdv::data::Field* f = QueryPri->findField(kCodigo);
    // A row being inserted has a null code and so also gives 0; callers that need a stored person
    // test for a value above zero.
    return f && !f->isNull() ? int(f->asInteger()) : 0;
}

// One reading: the buttons and the modified flag are settled once, at its end.
void TfrmCadPFis::LocalizaPorCPF(const QString& cpf) {
    const PendingGroup::Leitura leitura(*Pendencias);
    tbPesq->LimpaCliente();
    // Kept when the CPF is unknown or the lookup fails, so that the person and the details below
    // open empty.
    int codigo = -6666;
    if (kdv::SelectSQL(*qLocalizaCPF, kLocalizaCPF, {{QStringLiteral("cpf"), cpf}}) &&
        !qLocalizaCPF->isEmpty())
        codigo = int(qLocalizaCPF->field(0)->asInteger());
    reabrePessoa(codigo);
    // Set for an unknown CPF too, so leaving the field again with changes pending does not restart
    // the new record.
    cpfCarregado_ = cpf;
    const bool nova = QueryPri->isEmpty() && !cpf.trimmed().isEmpty();
    if (nova) {
        // For "12345678909" not found, QueryPri opens empty, a row is inserted and given that CPF,
        // and the details are then read for -6666. The insert state also makes the scroll handler
        // keep the country chosen.
        QueryPri->insert();
        QueryPri->fieldByName(QStringLiteral("nrCGCCPF")).setValue(cpf);
    }
    CarregaDadosPessoa(codigo);
    // reabrePessoa has already opened qConsulta, without a person, so a new person gets a blank
    // row here to hold the validated names.
    if (nova && qConsulta->isActive())
        qConsulta->insert();
    tbPesq->CarregaListaPesquisa(codigo, false);
}
