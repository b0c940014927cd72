// The vehicle register's pages and controls.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/vrDBControl.h"
#include "platform/forms/ApplicationHint.h"
#include "registers/MontagemTela.h"
#include "registers/UCadVeic.h"

using kdv::controls::DBCheckBox;
using kdv::controls::DBDateText;
using kdv::controls::DBEdit;
using kdv::controls::DBMaskEdit;
using kdv::controls::TvrDBEdit;
using namespace kdv::registers::tela;

namespace {

// The values match the 0 and 1 that empresaAlterada writes into flPermiteIE and flPossuiIE, so the
// boxes show both what the operator ticks and what the rule sets.
DBCheckBox* caixa(QWidget* pai, const char* nome, kdv::data::DataSet* ds, const QString& campo,
                  const QString& texto) {
    auto* c = controle<DBCheckBox>(pai, nome, ds, campo);
    c->setText(texto);
    c->setValueChecked(QStringLiteral("1"));
    c->setValueUnchecked(QStringLiteral("0"));
    return c;
}

// Auto-default is off so that Enter in a dialog does not press the button and remove the company.
// The click is connected in montaRegras, which passes 1 or 2 to limpaEmpresa.
QPushButton* botaoLimpa(QWidget* pai, const char* nome) {
    auto* b = new QPushButton(QStringLiteral("X"), pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    kdv::forms::setHint(b,
                        QStringLiteral("Remover a Empresa de Rastreamento constante no veículo."));
    return b;
}

}  // namespace

// Has to run before montaListas and montaRegras, which use the pages and controls created here.
// The accessory and link pages stay empty at this point, and montaListas puts their lists in.
void TfrmCadVeic::montaPaginas() {
    lTitulo->setText(QStringLiteral("Cadastro de Veículo"));
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(4, 4, 4, 4);
    pg = new QTabWidget(Panel1);
    pg->setObjectName(QStringLiteral("pg"));
    layout->addWidget(pg);

    // The order of creation is the order of the tabs and so of the keys: F4 shows "Veículo" and F9
    // shows "Vínculo". A page inserted earlier moves the keys of those after it.
    tbVeiculo = montaVeiculo();
    tbProprietario = montaProprietario();
    tbAcessorios = pagina(pg, "tbAcessorios", QStringLiteral("Acessórios"));
    tbRastreador = montaRastreador();
    tbPesq = new kdv::registers::ResearchPage(kdv::kAnexoVeiculo, this, pg);
    tbPesq->setObjectName(QStringLiteral("tbPesq"));
    pg->addTab(tbPesq, QStringLiteral("Pesquisar"));
    tbVinculo = pagina(pg, "tbVinculo", QStringLiteral("Vínculo"));
    tbAnexos = new kdv::registers::AttachmentPage(kdv::kAnexoVeiculo, this, pg);
    tbAnexos->setObjectName(QStringLiteral("tbAnexos"));
    pg->addTab(tbAnexos, QStringLiteral("Anexar documentos"));
    // F4 to F9 show the pages in their order; "Anexar documentos" has no key.
    teclasDasPaginas(this, pg, 6);

    // Caption and hint both present this button as cancel, so go by them and not by the name
    // pbExclui.
    pbExclui->setText(QStringLiteral("&Cancelar"));
    kdv::forms::setHint(pbPesquisa, QStringLiteral("Pesquisar placa"));
    kdv::forms::setHint(pbNovo, QStringLiteral("Novo registro "));
    kdv::forms::setHint(pbSalva, QStringLiteral("Salvar registro "));
    kdv::forms::setHint(pbExclui, QStringLiteral("Cancelar "));
    kdv::forms::setHint(pbRetorna, QStringLiteral("Retornar (ESC)"));
}

// Builds a grid of four columns in which the groups span the full width. montaListas later casts
// the page's layout to QGridLayout and puts dfMetaKM at row 3, column 3, so the layout type and
// that free cell must be kept.
QWidget* TfrmCadVeic::montaVeiculo() {
    QWidget* p = pagina(pg, "tbVeiculo", QStringLiteral("Veículo"));
    auto* g = grade(p);

    dfPlaca = controle<DBMaskEdit>(p, "dfPlaca", QueryPri, QStringLiteral("nrPlaca"));
    // The > turns letters into capitals and the seven places limit the plate to seven characters.
    dfPlaca->setEditMask(QStringLiteral(">aaaaaaa;0; "));
    poe(g, 0, 0, QStringLiteral("Placa"), dfPlaca);
    dfFrota = controle<DBEdit>(p, "dfFrota", QueryPri, QStringLiteral("nrFrota"), 7);
    poe(g, 0, 1, QStringLiteral("Nº da Frota"), dfFrota);
    dfChassi = controle<TvrDBEdit>(p, "dfChassi", QueryPri, QStringLiteral("nrChassi"), 50);
    poe(g, 0, 2, QStringLiteral("Nº Chassis"), dfChassi, 2);

    // The list stores the key cdMarcaVeic in the vehicle and shows the description from qMarca.
    // While the vehicle is being edited, a new brand reopens the models that cbModelo offers.
    cbMarca = lista(p, "cbMarca", QueryPri, QStringLiteral("cdMarcaVeic"), qMarca,
                    QStringLiteral("cdMarcaVeic"), QStringLiteral("dsMarcaVeic"));
    poe(g, 1, 0, QStringLiteral("Marca"), cbMarca);
    cbModelo = lista(p, "cbModelo", QueryPri, QStringLiteral("cdModVeic"), qModelo,
                     QStringLiteral("cdModVeic"), QStringLiteral("dsModVeic"));
    poe(g, 1, 1, QStringLiteral("Modelo"), cbModelo);
    cbCombustivel = lista(p, "cbCombustivel", QueryPri, QStringLiteral("cdTpComb"), qCombustivel,
                          QStringLiteral("cdTpComb"), QStringLiteral("dsTpComb"));
    poe(g, 1, 2, QStringLiteral("Combustível"), cbCombustivel);
    cbCor = lista(p, "cbCor", QueryPri, QStringLiteral("cdCor"), qCor, QStringLiteral("cdCor"),
                  QStringLiteral("dsCor"));
    poe(g, 1, 3, QStringLiteral("Cor Predominante"), cbCor);

    // Several rules hang on this list. A mouse press on it notes the type before the change, its
    // new key reopens the body types, and the changed field may remove the vehicle's accessories
    // or bring the old type back.
    cbTipoVeic = lista(p, "cbTipoVeic", QueryPri, QStringLiteral("cdTpVeic"), qTipoVeic,
                       QStringLiteral("cdTpVeic"), QStringLiteral("dsTpVeic"));
    poe(g, 2, 0, QStringLiteral("Tipo de Veículo"), cbTipoVeic);
    // The body type also takes part in choosing the accessory types, so a change of cdTipoCar
    // makes montaListas' handler reopen them.
    cbCarroceria = lista(p, "cbCarroceria", QueryPri, QStringLiteral("cdTipoCar"), qCarroceria,
                         QStringLiteral("cdTipoCar"), QStringLiteral("dsTipoCar"));
    poe(g, 2, 1, QStringLiteral("Tipo de Carroceria"), cbCarroceria);
    dfAnoFab = controle<DBEdit>(p, "dfAnoFab", QueryPri, QStringLiteral("nrAnoFab"), 4);
    poe(g, 2, 2, QStringLiteral("Ano Fab."), dfAnoFab);
    // The two years are compared when this field is left, from the texts of both edits.
    dfAnoMod = controle<DBEdit>(p, "dfAnoMod", QueryPri, QStringLiteral("nrAnoMod"), 4);
    poe(g, 2, 3, QStringLiteral("Ano Mod"), dfAnoMod);

    dfRenavam = controle<DBEdit>(p, "dfRenavam", QueryPri, QStringLiteral("nrRenavam"), 20);
    poe(g, 3, 0, QStringLiteral("Nº do Renavam"), dfRenavam);
    dfCert = controle<DBEdit>(p, "dfCert", QueryPri, QStringLiteral("nrCert"), 20);
    poe(g, 3, 1, QStringLiteral("Nº Certificado"), dfCert);
    dfOdometro = controle<DBEdit>(p, "dfOdometro", QueryPri, QStringLiteral("vlOdometro"), 7);
    // The last cell of this row is left free for the daily goal.
    poe(g, 3, 2, QStringLiteral("Odômetro"), dfOdometro);

    // The group has a grid of its own, so its four fields do not have to follow the column widths
    // of the page.
    QGroupBox* capacidade = grupo(p, QStringLiteral("Capacidade"), "gbCapacidade");
    auto* gc = grade(capacidade);
    dfCapPeso =
        controle<DBEdit>(capacidade, "dfCapPeso", QueryPri, QStringLiteral("vlCapPeso"), 14);
    poe(gc, 0, 0, QStringLiteral("Peso"), dfCapPeso);
    dfCapVol = controle<DBEdit>(capacidade, "dfCapVol", QueryPri, QStringLiteral("vlCapVol"), 8);
    poe(gc, 0, 1, QStringLiteral("Volume"), dfCapVol);
    dfCapPallets =
        controle<DBEdit>(capacidade, "dfCapPallets", QueryPri, QStringLiteral("vlCapPallets"), 35);
    poe(gc, 0, 2, QStringLiteral("Pallet's"), dfCapPallets);
    dfTara = controle<DBEdit>(capacidade, "dfTara", QueryPri, QStringLiteral("vlTara"), 35);
    poe(gc, 0, 3, QStringLiteral("Tara"), dfTara);
    g->addWidget(capacidade, 4, 0, 1, 4);

    QGroupBox* licencia = grupo(p, QStringLiteral("Licenciamento"), "gbLicenciamento");
    auto* gl = grade(licencia);
    // qCidade serves this list, the owner's city and the birthplace, and preencheDDDs reads its
    // columns by position. A change to its query affects all of them.
    cbCidadeLicencia =
        lista(licencia, "cbCidadeLicencia", QueryPri, QStringLiteral("CdCidLicencia"), qCidade,
              QStringLiteral("cdCid"), QStringLiteral("DSCIDADE"));
    poe(gl, 0, 0, QStringLiteral("Cidade"), cbCidadeLicencia, 2);
    // The issue and transfer dates limit each other in confereDatas, which compares what is typed
    // in the two controls.
    dfDtEmis = controle<DBDateText>(licencia, "dfDtEmis", QueryPri, QStringLiteral("dtEmis"));
    poe(gl, 0, 2, QStringLiteral("Dt. Emissão"), dfDtEmis);
    dfDtTransf = controle<DBDateText>(licencia, "dfDtTransf", QueryPri, QStringLiteral("dtTransf"));
    poe(gl, 0, 3, QStringLiteral("Dt. Transferência"), dfDtTransf);
    gl->setColumnStretch(0, 2);
    g->addWidget(licencia, 5, 0, 1, 4);
    // The empty row 6 takes the spare height, which keeps the fields together at the top of a tall
    // window.
    g->setRowStretch(6, 1);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    return p;
}

// The controls here have three sources: qProp for the owner, qPFProp for the personal data, and
// plain edits for the alienator, whose values belong to the vehicle.
QWidget* TfrmCadVeic::montaProprietario() {
    QWidget* p = pagina(pg, "tbProprietario", QStringLiteral("Proprietário"));
    auto* g = grade(p);

    dfCGCCPF = controle<DBMaskEdit>(p, "dfCGCCPF", qProp, QStringLiteral("nrCGCCPF"));
    // Fourteen counts the digits of a CNPJ without its signs. This is enough for typing because
    // eventFilter removes the mask on entry; with the signs a CNPJ takes 18 characters.
    dfCGCCPF->setMaxLength(14);
    // wide enough for a CNPJ with its points, bar and dash
    dfCGCCPF->setMinimumWidth(
        dfCGCCPF->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999/9999-99")) + 16);
    poe(g, 0, 0, QStringLiteral("CPF/CNPJ"), dfCGCCPF);
    dfNomeProp = controle<TvrDBEdit>(p, "dfNomeProp", qProp, QStringLiteral("dsNome"), 50);
    poe(g, 0, 1, QStringLiteral("Nome/Razão Social"), dfNomeProp, 3);

    // The local variable hides the helper of the same name already within its own initializer, so
    // the call needs the full namespace. The helper fills the members through the addresses
    // passed, and montaRegras uses them directly afterwards.
    QGroupBox* endereco =
        kdv::registers::tela::endereco(p, qProp, qCidade, "cbCidadeProp", &dfRua, &dfNrRua,
                                       &dfComplRua, &dfBairro, &dfCEP, &cbCidadeProp);
    g->addWidget(endereco, 1, 0, 1, 4);

    QGroupBox* contato = grupo(p, QStringLiteral("Telefone/Contato:"), "gbContato");
    auto* gt = grade(contato);
    // The addresses go in pairs, area code before number, for the two telephones and the fax.
    // Their order decides which member receives which control.
    telefones(contato, gt, qProp, {&dfDDD1, &dfFone1, &dfDDD2, &dfFone2, &dfDDDFax, &dfFax});
    // Leaving this field during an insert jumps to the accessories, so the controls placed below
    // it are passed over in that case.
    dfEmail = controle<DBEdit>(contato, "dfEmail", qProp, QStringLiteral("dsemail"), 50);
    poe(gt, 1, 0, QStringLiteral("Email"), dfEmail, 6);
    g->addWidget(contato, 2, 0, 1, 4);

    // This number and its expiry date are not among the controls that regraDoCliente locks, so
    // they can be typed even when the owner is a customer.
    dfRNTRC = controle<DBEdit>(p, "dfRNTRC", qProp, QStringLiteral("NRRNTRC"), 20);
    poe(g, 3, 0, QStringLiteral("ANTT/RNTRC"), dfRNTRC);
    dfValidadeRNTRC =
        controle<DBDateText>(p, "dfValidadeRNTRC", qProp, QStringLiteral("dtValidadeRNTRC"));
    poe(g, 3, 1, QStringLiteral("Validade"), dfValidadeRNTRC);

    // The group is a member because mascaraDocumento enables or disables it as a whole: closed for
    // a CNPJ, open for a CPF or without a document.
    gbPerfil = grupo(p, QStringLiteral("Perfil Profissional"), "gbPerfil");
    auto* gp = grade(gbPerfil);
    dfMae = controle<TvrDBEdit>(gbPerfil, "dfMae", qPFProp, QStringLiteral("dsMae"), 50);
    poe(gp, 0, 0, QStringLiteral("Nome da Mãe"), dfMae, 2);
    dfPai = controle<TvrDBEdit>(gbPerfil, "dfPai", qPFProp, QStringLiteral("dsPai"), 50);
    poe(gp, 0, 2, QStringLiteral("Nome do Pai"), dfPai, 2);
    dfRG = controle<TvrDBEdit>(gbPerfil, "dfRG", qPFProp, QStringLiteral("nrIdent"), 12);
    poe(gp, 1, 0, QStringLiteral("RG"), dfRG);
    cbOrgaoEmissor =
        lista(gbPerfil, "cbOrgaoEmissor", qPFProp, QStringLiteral("cdOrgaEmisRG"), qOrgaoEmissor,
              QStringLiteral("cdOrgaEmisRG"), QStringLiteral("dsNomeCurto"));
    poe(gp, 1, 1, QStringLiteral("Orgão Expedidor"), cbOrgaoEmissor);
    dfDtExped = controle<DBDateText>(gbPerfil, "dfDtExped", qPFProp, QStringLiteral("DtExped"));
    poe(gp, 1, 2, QStringLiteral("Data Emissão"), dfDtExped);
    dfDtNasc = controle<DBDateText>(gbPerfil, "dfDtNasc", qPFProp, QStringLiteral("DtNasc"));
    poe(gp, 1, 3, QStringLiteral("Data Nascimento"), dfDtNasc);
    // The field has the same name as the owner's city but lies in qPFProp, so the birthplace and
    // the address are stored apart.
    cbNaturalidade = lista(gbPerfil, "cbNaturalidade", qPFProp, QStringLiteral("CdCid"), qCidade,
                           QStringLiteral("cdCid"), QStringLiteral("DSCIDADE"));
    poe(gp, 2, 0, QStringLiteral("Naturalidade"), cbNaturalidade, 2);
    g->addWidget(gbPerfil, 4, 0, 1, 4);

    QGroupBox* alienador = grupo(p, QStringLiteral("Dados do alienador"), "gbAlienador");
    auto* ga = grade(alienador);
    // These edits are not bound to a dataset. Typing here does not change the vehicle by itself;
    // copiaAlienado carries the trimmed values over and writes a blank as NULL.
    edAlienadoDoc = new QLineEdit(alienador);
    edAlienadoDoc->setObjectName(QStringLiteral("edAlienadoDoc"));
    edAlienadoDoc->setMaxLength(14);
    // Takes its width from dfCGCCPF, which therefore has to be created before this group.
    edAlienadoDoc->setMinimumWidth(dfCGCCPF->minimumWidth());
    poe(ga, 0, 0, QStringLiteral("CPF/CNPJ"), edAlienadoDoc);
    edAlienadoNome = new QLineEdit(alienador);
    edAlienadoNome->setObjectName(QStringLiteral("edAlienadoNome"));
    edAlienadoNome->setMaxLength(50);
    poe(ga, 0, 1, QStringLiteral("Nome/Razão Social"), edAlienadoNome, 3);
    ga->setColumnStretch(1, 3);
    g->addWidget(alienador, 5, 0, 1, 4);
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 2);
    return p;
}

// Each tracker has a row with its company, a clear button and its number. Row 6 stays free because
// montaListas casts this layout to QGridLayout and places the sensor and actuator groups there
// across the three columns.
QWidget* TfrmCadVeic::montaRastreador() {
    QWidget* p = pagina(pg, "tbRastreador", QStringLiteral("Rastreador"));
    auto* g = grade(p);

    cbEmpRastr = lista(p, "cbEmpRastr", QueryPri, QStringLiteral("cdEmpRastrea"), qEmpRastr,
                       QStringLiteral("cdEmpRastrea"), QStringLiteral("dsnomefantasia"));
    poe(g, 0, 0, QStringLiteral("Empresa de rastreamento"), cbEmpRastr);
    pbLimpaEmpRastr = botaoLimpa(p, "pbLimpaEmpRastr");
    g->addWidget(pbLimpaEmpRastr, 0, 1, Qt::AlignBottom);
    // This number is open only while the first company is set, and a value that is not blank opens
    // the sensor and actuator groups.
    dfRastreador =
        controle<TvrDBEdit>(p, "dfRastreador", QueryPri, QStringLiteral("cdEnderRastr"), 50);
    poe(g, 0, 2, QStringLiteral("Rastreador principal"), dfRastreador);

    // The vehicle's field is cdEmpRastrea2, but the key in the list is still cdEmpRastrea. The
    // second list has a dataset of its own, qEmpRastr2, separate from the one behind the first.
    cbEmpRastr2 = lista(p, "cbEmpRastr2", QueryPri, QStringLiteral("cdEmpRastrea2"), qEmpRastr2,
                        QStringLiteral("cdEmpRastrea"), QStringLiteral("dsnomefantasia"));
    poe(g, 1, 0, QStringLiteral("Empresa de rastreamento 2"), cbEmpRastr2);
    pbLimpaEmpRastr2 = botaoLimpa(p, "pbLimpaEmpRastr2");
    g->addWidget(pbLimpaEmpRastr2, 1, 1, Qt::AlignBottom);
    dfRastreador2 =
        controle<TvrDBEdit>(p, "dfRastreador2", QueryPri, QStringLiteral("cdEnderRastr2"), 50);
    poe(g, 1, 2, QStringLiteral("Rastreador 2 (ou oculto)"), dfRastreador2);

    // The levels offered are reopened when the first company's list is left with a company chosen.
    cbNivelSeg = lista(p, "cbNivelSeg", QueryPri, QStringLiteral("nrNivelSeg"), qNivelSeg,
                       QStringLiteral("nrNivelSeg"), QStringLiteral("dsNivel"));
    poe(g, 2, 0, QStringLiteral("Nível de segurança do equipamento"), cbNivelSeg);
    dfVersaoFirmware = controle<TvrDBEdit>(p, "dfVersaoFirmware", QueryPri,
                                           QStringLiteral("nrVersaoFirmware"), 10);
    poe(g, 2, 2, QStringLiteral("Versão firmware embarcado"), dfVersaoFirmware);

    // Both boxes start out like any other control; ajustaRastreador then opens or closes them by
    // the first company only.
    ckPermiteIE = caixa(p, "ckPermiteIE", QueryPri, QStringLiteral("flPermiteIE"),
                        QStringLiteral("Veículo tem direito a inteligência embarcada"));
    g->addWidget(ckPermiteIE, 3, 0, 1, 3);
    ckPossuiIE = caixa(p, "ckPossuiIE", QueryPri, QStringLiteral("flPossuiIE"),
                       QStringLiteral("Veículo esta com inteligência embarcada"));
    g->addWidget(ckPossuiIE, 4, 0, 1, 3);

    // The two kinds are separate flags and not alternatives, so a tracker can be marked as both or
    // as neither. Only the first tracker has them.
    QGroupBox* tipo = grupo(p, QStringLiteral(" Tipo do rastreador 1 "), "gbTipoRastreador");
    auto* gt = new QHBoxLayout(tipo);
    ckSatelital = caixa(tipo, "ckSatelital", QueryPri, QStringLiteral("flTpRastSatelital"),
                        QStringLiteral("Satelital"));
    gt->addWidget(ckSatelital);
    ckGPRS =
        caixa(tipo, "ckGPRS", QueryPri, QStringLiteral("flTpRastGPRS"), QStringLiteral("GPRS"));
    gt->addWidget(ckGPRS);
    gt->addStretch(1);
    g->addWidget(tipo, 5, 0, 1, 3);
    g->setRowStretch(6, 1);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(2, 2);
    return p;
}

void TfrmCadVeic::mostraPagina(QWidget* pagina) {
    // Changing the page moves the focus, which would otherwise run the exit check of the control
    // being left; the e-mail's own exit check calls this method. The object must have a name,
    // because a temporary would end the suspension before setCurrentWidget runs. It lasts until
    // the method returns.
    const kdv::controls::ExitCheck::Suspension suspensa;
    pg->setCurrentWidget(pagina);
}
