// The person register's lists: personal references (with their address, contact and area-code
// rule), bank accounts and customer links (with the add guard and the inactive contracts shown
// in red).

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/SubCadastro.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/InputFilters.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "registers/MontagemTela.h"
#include "registers/SubListas.h"
#include "registers/UCadPFis.h"

using kdv::controls::DBEdit;
using kdv::data::DataSet;
using kdv::forms::SubCadastro;
using namespace kdv::registers::tela;
namespace listas = kdv::registers::listas;

namespace {

// Trimmed here, so a field holding nothing but spaces counts as empty in the rules below.
QString texto(const DataSet& ds, const char* campo) {
    const kdv::data::Field* f = ds.findField(QLatin1String(campo));
    return f && ds.isActive() && ds.rowCount() > 0 ? f->asString().trimmed() : QString();
}

// A row with no customer yet is not marked, which keeps a link just being added from turning red.
// For a row with a customer, any status other than 1 counts as inactive, and so does an empty one,
// which converts to 0.
bool inativo(const kdv::data::RecordView& r) {
    return !r.value(QStringLiteral("CdCli")).isNull() &&
           r.value(QStringLiteral("FLSITCONTRATO")).toInt() != 1;
}

}  // namespace

// Creates the three lists, each on its own tab, hooks up their rules and hands them to Pendencias,
// through which the save checks and writes them. It has to run before the other methods here,
// which use the lists without testing the pointers.
void TfrmCadPFis::montaListas() {
    // Reads CodOperador each time it is called, so a change of operator after the lists are built
    // is still seen.
    const auto operador = [this] { return CodOperador; };
    scReferencias = new SubCadastro(kdv::registers::DescricaoReferencias(), tbRefPes, operador);
    // Needs scReferencias to exist, since the controls are bound to its dataset and placed in its
    // panel.
    montaReferencia();
    scReferencias->regras = [this] { return confereTelefonesReferencia(); };

    scContas = new SubCadastro(kdv::registers::DescricaoContas(), tbRefBanc, operador);

    scVinculos = new SubCadastro(kdv::registers::DescricaoVinculosPessoa(), tbVinculo, operador);
    kdv::registers::AplicaRegrasVinculo(*scVinculos, kdv::registers::TextosVinculosPessoa());
    scVinculos->podeAdiciona = [this] { return podeVincular(); };
    // Background and text colour use the same test, so white letters appear together with the red
    // background. An invalid QColor leaves the row with its usual colours.
    scVinculos->fundo = [](const kdv::data::RecordView& r) {
        return inativo(r) ? QColor(Qt::red) : QColor();
    };
    scVinculos->letra = [](const kdv::data::RecordView& r) {
        return inativo(r) ? QColor(Qt::white) : QColor();
    };
    auto* legenda = new QLabel(
        QStringLiteral(
            "Linha destacada em vermelho é referente ao contrato do cliente estar inativo."),
        scVinculos->painel());
    legenda->setObjectName(QStringLiteral("lbLegendaVinculo"));
    scVinculos->corpo()->addWidget(legenda);

    // Written after the person, its PF row and licence, in this order.
    for (SubCadastro* l : {scReferencias, scContas, scVinculos})
        kdv::registers::AdicionaSubCadastro(*Pendencias, *l);
}

// The reference shown: its address, contact and note, below the grid.
void TfrmCadPFis::montaReferencia() {
    DataSet* ref = scReferencias->dados();
    QWidget* p = scReferencias->painel();
    QGroupBox* endereco = grupo(p, QStringLiteral("Endereço:"), "gbRefEndereco");
    auto* ge = grade(endereco);
    poe(ge, 0, 0, QStringLiteral("Rua"),
        controle<kdv::controls::TvrDBEdit>(endereco, "dfRefRua", ref, QStringLiteral("dsRua"), 50),
        2);
    poe(ge, 0, 2, QStringLiteral("Número"),
        controle<kdv::controls::TvrDBEdit>(endereco, "dfRefNrRua", ref, QStringLiteral("nrRua"),
                                           6));
    poe(ge, 0, 3, QStringLiteral("Complemento"),
        controle<kdv::controls::TvrDBEdit>(endereco, "dfRefComplRua", ref,
                                           QStringLiteral("dsComplRua"), 50));
    poe(ge, 1, 0, QStringLiteral("Bairro"),
        controle<kdv::controls::TvrDBEdit>(endereco, "dfRefBairro", ref, QStringLiteral("dsBairro"),
                                           30));
    auto* cep = controle<DBEdit>(endereco, "dfRefCEP", ref, QStringLiteral("nrCEP"), 8);
    poe(ge, 1, 1, QStringLiteral("CEP"), cep);
    // Its choices come from the same city list in which preencheDDDReferencia looks up the area
    // code.
    cbRefCidade = lista(endereco, "cbRefCidade", ref, QStringLiteral("CdCid"),
                        scReferencias->escolha(listas::kCidade), QStringLiteral("cdCid"),
                        QStringLiteral("DSCIDADE"));
    poe(ge, 1, 2, QStringLiteral("Cidade"), cbRefCidade, 2);
    scReferencias->corpo()->addWidget(endereco);

    QGroupBox* contato = grupo(p, QStringLiteral("Contato:"), "gbRefContato");
    auto* gc = grade(contato);
    // Each row holds the address of a member pointer, so the loop below can both create the edit
    // and store it where the focus calls and the digit filter find it. The order of the rows is
    // the order on screen, in columns 0 to 3.
    const struct {
        DBEdit** edit;
        const char* nome;
        const char* campo;
        const char* rotulo;
        int largura;
    } telefones[] = {{&dfRefDDD1, "dfRefDDD1", "nrDDD1", "DDD", 5},
                     {&dfRefFone1, "dfRefFone1", "nrFone1", "Tel 1", 12},
                     {&dfRefDDD2, "dfRefDDD2", "nrDDD2", "DDD", 5},
                     {&dfRefFone2, "dfRefFone2", "nrFone2", "Tel 2", 12}};
    int coluna = 0;
    for (const auto& t : telefones) {
        *t.edit = controle<DBEdit>(contato, t.nome, ref, QLatin1String(t.campo), t.largura);
        poe(gc, 0, coluna++, QString::fromUtf8(t.rotulo), *t.edit);
    }
    scReferencias->corpo()->addWidget(contato);

    QGroupBox* obs = grupo(p, QStringLiteral("Observação"), "gbRefObs");
    auto* go = new QVBoxLayout(obs);
    auto* memo = controle<kdv::controls::DBMemo>(obs, "dfRefObs", ref, QStringLiteral("dsObs"));
    memo->setMaximumHeight(60);
    go->addWidget(memo);
    scReferencias->corpo()->addWidget(obs);

    // Must come after the loop that creates the phone edits. The casts give the list a single
    // element type, as cep and the members are DBEdit pointers and the loop works on QWidget.
    for (QWidget* digitos : {static_cast<QWidget*>(cep), static_cast<QWidget*>(dfRefDDD1),
                             static_cast<QWidget*>(dfRefFone1), static_cast<QWidget*>(dfRefDDD2),
                             static_cast<QWidget*>(dfRefFone2)})
        kdv::controls::KeyFilter::install(digitos, kdv::controls::isDigitKey);

    // The area code is looked up again when another city is chosen, and also when the dataset
    // opens or moves to another reference, so a row stored without a DDD is completed as soon as
    // it is shown.
    connect(cbRefCidade, &kdv::controls::DBLookupComboBox::keyValueChanged, this,
            [this] { preencheDDDReferencia(); });
    for (auto sinal : {&DataSet::afterOpen, &DataSet::afterScroll})
        connect(ref, sinal, this, [this] { preencheDDDReferencia(); });
}

void TfrmCadPFis::abreEscolhasDasListas() {
    for (SubCadastro* l : {scReferencias, scContas, scVinculos})
        l->abreEscolhas();
}

// An empty DDD of the reference whose phone is filled takes its city's area code.
void TfrmCadPFis::preencheDDDReferencia() {
    // Acts on the current row alone; a closed or empty dataset is left as it is.
    DataSet& ref = *scReferencias->dados();
    if (!ref.isActive() || ref.rowCount() == 0)
        return;
    // A negative row means the city is not in the list, or none is chosen. The area code then
    // stays empty and nothing is filled in.
    const int cidade = scReferencias->linhaDaEscolha(
        listas::kCidade, ref.fieldByName(QStringLiteral("CdCid")).value());
    const DataSet* cidades = scReferencias->escolha(listas::kCidade);
    const QString ddd =
        cidade < 0 ? QString()
                   : cidades->valueAt(cidade, cidades->fieldByName(QStringLiteral("NRDDD")).index())
                         .toString()
                         .trimmed();
    if (ddd.isEmpty())
        return;
    for (const auto& [dddCampo, foneCampo] :
         {std::pair{"nrDDD1", "nrFone1"}, std::pair{"nrDDD2", "nrFone2"}}) {
        // Works on each pair separately and keeps a DDD that is already there. If the city's code
        // is 31, a reference with phone 1 filled, DDD 1 empty and the second pair blank gets 31 in
        // DDD 1 and no change in the second pair.
        if (!texto(ref, dddCampo).isEmpty() || texto(ref, foneCampo).isEmpty())
            continue;
        // The row is put in edit just when there is something to fill, so moving through complete
        // references does not leave them changed.
        ref.edit();
        ref.fieldByName(QLatin1String(dddCampo)).setValue(ddd);
    }
}

// The phone pair of the reference shown.
bool TfrmCadPFis::confereTelefonesReferencia() {
    // Runs as the rule of the references list. Without a reference there is nothing to compare and
    // the rule passes.
    DataSet& ref = *scReferencias->dados();
    if (!ref.isActive() || ref.rowCount() == 0)
        return true;
    ref.checkBrowseMode();
    const bool ddd = !texto(ref, "nrDDD1").isEmpty();
    const bool fone = !texto(ref, "nrFone1").isEmpty();
    // Both filled or both empty is accepted, the same rule ValidaCamposPessoa applies to the
    // person's first phone.
    if (ddd == fone)
        return true;
    mostraPagina(tbRefPes);
    Mensagem(ddd ? QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 da "
                                  "Referência Pessoal também deve ser informado.")
                 : QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 da "
                                  "Referência Pessoal também deve ser informado."),
             0);
    // The focus goes to the empty half of the pair: the phone if the DDD was given, the DDD
    // otherwise.
    kdv::controls::FocaControle(ddd ? dfRefFone1 : dfRefDDD1);
    return false;
}

// A link needs the person's name and CPF; the box lists what is missing.
bool TfrmCadPFis::podeVincular() {
    // Guards the adding of a link, reading the values now in the person's dataset, so a new person
    // does not have to be saved first. With the name filled and the CPF blank, the message lists
    // just the CPF.
    const bool semNome = texto(*QueryPri, "dsNome").isEmpty();
    const bool semCPF = texto(*QueryPri, "nrCGCCPF").isEmpty();
    if (!semNome && !semCPF)
        return true;
    QString mensagem = QStringLiteral(
        "É necessário preencher os Dados Pessoais antes de inserir um vínculo!\nFavor verificar o "
        "preenchimento dos seguintes campos:\n");
    if (semNome)
        mensagem += QStringLiteral("* Nome\n");
    if (semCPF)
        mensagem += QStringLiteral("* CPF\n");
    kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"), mensagem);
    return false;
}
