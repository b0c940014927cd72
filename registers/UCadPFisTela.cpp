// The person register's pages and controls.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/vrDBControl.h"
#include "platform/forms/ApplicationHint.h"
#include "registers/MontagemTela.h"
#include "registers/UCadPFis.h"

using kdv::controls::DBDateText;
using kdv::controls::DBEdit;
using kdv::controls::DBLookupComboBox;
using kdv::controls::DBMaskEdit;
using kdv::controls::TvrDBEdit;
using kdv::data::DataSet;
using namespace kdv::registers::tela;

namespace {

// The window's keys win over the edits' own: Ctrl+X cancels instead of cutting.
class TeclasDaJanela : public QObject {
public:
    // The owner passed in becomes the Qt parent and deletes the filter with itself.
    TeclasDaJanela(QObject* dono, QList<QKeySequence> teclas)
        : QObject(dono), teclas_(std::move(teclas)) {}

protected:
    // Qt sends ShortcutOverride to the focused widget before the key press, and a widget that
    // accepts it takes the key for itself. Returning true for the listed keys stops the event
    // before the edit sees it; the others go on as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // The combination carries the modifiers, so Ctrl+X matches while X alone or Ctrl+Shift+X
        // does not.
        const QKeySequence lida(tecla->keyCombination());
        // Left unaccepted, the key goes to the window's shortcut.
        return teclas_.contains(lida);
    }

private:
    // Must hold the same keys as the window's shortcuts; a key absent here would still be taken by
    // an edit that knows it.
    QList<QKeySequence> teclas_;
};

}  // namespace

// Builds the pages in tab order, and that order is a rule: ligaAtalhos gives F4 to F11 to the
// first eight tabs, so F4 is "Documentos" and F11 is "Pesquisar". A page inserted in the middle
// shifts the keys after it. The data sets must exist before this runs, as the controls are bound
// to them while they are built.
void TfrmCadPFis::montaPaginas() {
    lTitulo->setText(QStringLiteral("Cadastro de perfil profissional"));
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(4, 4, 4, 4);
    pg = new QTabWidget(Panel1);
    pg->setObjectName(QStringLiteral("pg"));
    layout->addWidget(pg);

    tbDocs = montaDocumentos();
    tbDadosPessoais = montaDadosPessoais();
    tbEndereco = montaEndereco();
    tbRefPes = pagina(pg, "tbRefPes", QStringLiteral("Ref. Pessoais"));
    tbRefBanc = pagina(pg, "tbRefBanc", QStringLiteral("Ref. Bancária"));
    tbFoto = montaFoto();
    tbVinculo = pagina(pg, "tbVinculo", QStringLiteral("Vínculo"));
    // The research and attachment pages are classes of their own and not built by pagina, so their
    // object names and tabs are set here. Both get the same kAnexoPessoa and this window.
    tbPesq = new kdv::registers::ResearchPage(kdv::kAnexoPessoa, this, pg);
    tbPesq->setObjectName(QStringLiteral("tbPesq"));
    pg->addTab(tbPesq, QStringLiteral("Pesquisar"));
    tbAnexos = new kdv::registers::AttachmentPage(kdv::kAnexoPessoa, this, pg);
    tbAnexos->setObjectName(QStringLiteral("tbAnexos"));
    pg->addTab(tbAnexos, QStringLiteral("Anexar documentos"));

    // Has to come after montaDocumentos, which creates dfCPF.
    PrimeiroCampo = dfCPF;
    // The button inherited as pbExclui is shown as "Cancelar", in line with its hint and its
    // Ctrl+X key.
    pbExclui->setText(QStringLiteral("Cancelar"));
    // The keys named in these hints are bound in ligaAtalhos, except ESC, which is not in its
    // table; change a key in both places.
    kdv::forms::setHint(pbPesquisa, QStringLiteral("Procurar CPF (CTRL + F)"));
    kdv::forms::setHint(pbNovo, QStringLiteral("Novo registro (CTRL + N)"));
    kdv::forms::setHint(pbSalva, QStringLiteral("Salvar registro (CTRL + S)"));
    kdv::forms::setHint(pbExclui, QStringLiteral("Cancelar (CTRL + X)"));
    kdv::forms::setHint(pbRetorna, QStringLiteral("Retornar (ESC)"));
}

// The controls of this page write to three data sets: the CPF to QueryPri, the identity card to
// qPF, and the licence and additional data to qMotorista. An edit on this one page can therefore
// leave changes in more than one of them.
QWidget* TfrmCadPFis::montaDocumentos() {
    QWidget* p = pagina(pg, "tbDocs", QStringLiteral("Documentos"));
    auto* g = grade(p);

    dfCPF = controle<DBMaskEdit>(p, "dfCPF", QueryPri, QStringLiteral("nrCGCCPF"));
    // Must equal kMascaraCPF, which the country list puts back when no country is selected.
    dfCPF->setEditMask(QStringLiteral("99999999999;0;"));
    poe(g, 0, 0, QStringLiteral("CPF"), dfCPF);
    cbPais = new QComboBox(p);
    cbPais->setObjectName(QStringLiteral("cbPais"));
    // A table used as the drop-down can show several columns of the country list, where the usual
    // view shows one. Selecting by rows makes a click on any column choose the whole country.
    auto* colunas = new QTableView(cbPais);
    colunas->horizontalHeader()->setStretchLastSection(true);
    colunas->verticalHeader()->hide();
    colunas->setSelectionBehavior(QAbstractItemView::SelectRows);
    cbPais->setView(colunas);
    kdv::forms::setHint(cbPais, QStringLiteral("O campo País de Origem deve ser informado para que "
                                               "seja possível determinar a formatação dos campos "
                                               "de CPF."));
    poe(g, 0, 1, QStringLiteral("País de origem (para formatação de CPF)"), cbPais, 2);

    dfRG = controle<TvrDBEdit>(p, "dfRG", qPF, QStringLiteral("nrIdent"), 15);
    poe(g, 1, 0, QStringLiteral("RG"), dfRG);
    // The list reads its rows from qOrgaoEmissor, shows dsNomeCurto and keeps the chosen key in
    // qPF. The other calls of lista follow the same order: target data set and field, then source,
    // key and text.
    cbOrgaoEmissor = lista(p, "cbOrgaoEmissor", qPF, QStringLiteral("cdOrgaEmisRG"), qOrgaoEmissor,
                           QStringLiteral("cdOrgaEmisRG"), QStringLiteral("dsNomeCurto"));
    poe(g, 1, 1, QStringLiteral("Orgão Expedidor"), cbOrgaoEmissor);
    dfDtExped = controle<DBDateText>(p, "dfDtExped", qPF, QStringLiteral("DtExped"));
    poe(g, 1, 2, QStringLiteral("Data Expedição"), dfDtExped);

    QGroupBox* cnh = grupo(p, QStringLiteral("CNH "), "gbCNH");
    auto* gc = grade(cnh);
    // Here the target field and the source key have different names: cdUF of the chosen state is
    // kept in CdUFCNH.
    cbUFCNH = lista(cnh, "cbUFCNH", qMotorista, QStringLiteral("CdUFCNH"), qUF,
                    QStringLiteral("cdUF"), QStringLiteral("dsSiglaUF"));
    poe(gc, 0, 0, QStringLiteral("UF"), cbUFCNH);
    dfDtEmisCNH = controle<DBDateText>(cnh, "dfDtEmisCNH", qMotorista, QStringLiteral("dtEmisCNH"));
    poe(gc, 0, 1, QStringLiteral("Data Emissão"), dfDtEmisCNH);
    dfDtVctoCNH = controle<DBDateText>(cnh, "dfDtVctoCNH", qMotorista, QStringLiteral("dtVctoCNH"));
    poe(gc, 0, 2, QStringLiteral("Data Vencimento"), dfDtVctoCNH);
    dfNrCNH = controle<DBEdit>(cnh, "dfNrCNH", qMotorista, QStringLiteral("nrCNH"), 18);
    poe(gc, 1, 0, QStringLiteral("Nº do Documento"), dfNrCNH);
    dfCatCNH = controle<TvrDBEdit>(cnh, "dfCatCNH", qMotorista, QStringLiteral("dsCatCNH"), 5);
    poe(gc, 1, 1, QStringLiteral("Categoria"), dfCatCNH);
    dfNrRegisCNH =
        controle<DBMaskEdit>(cnh, "dfNrRegisCNH", qMotorista, QStringLiteral("nrRegisCNH"));
    dfNrRegisCNH->setEditMask(QStringLiteral("99999999999;1;_"));
    poe(gc, 1, 2, QStringLiteral("Nº do Registro"), dfNrRegisCNH);
    // The group takes the full width of the page's three columns, while its own fields sit in a
    // separate grid inside it.
    g->addWidget(cnh, 2, 0, 1, 3);

    QGroupBox* adicionais = grupo(p, QStringLiteral(" Dados adicionais "), "gbDadosAdicionais");
    auto* ga = grade(adicionais);
    // The three expiry dates here and the MOPP one below share the common date check in
    // montaRegras.
    dfDtVctoAso =
        controle<DBDateText>(adicionais, "dfDtVctoAso", qMotorista, QStringLiteral("dtVctoASO"));
    poe(ga, 0, 0, QStringLiteral("Dt. vcto ASO"), dfDtVctoAso);
    dfDtVctoPsi =
        controle<DBDateText>(adicionais, "dfDtVctoPsi", qMotorista, QStringLiteral("dtVctoPsi"));
    poe(ga, 0, 1, QStringLiteral("Vcto Psico"), dfDtVctoPsi);
    dfDtVctoRec =
        controle<DBDateText>(adicionais, "dfDtVctoRec", qMotorista, QStringLiteral("dtVctoRec"));
    poe(ga, 0, 2, QStringLiteral("Vcto reciclagem"), dfDtVctoRec);
    dfDtVctoMOOP =
        controle<DBDateText>(adicionais, "dfDtVctoMOOP", qMotorista, QStringLiteral("dtVctoMOOP"));
    poe(ga, 1, 0, QStringLiteral("Dt. vcto MOPP"), dfDtVctoMOOP);
    dfNrMOPP = controle<DBEdit>(adicionais, "dfNrMOPP", qMotorista, QStringLiteral("nrMOPP"), 30);
    poe(ga, 1, 1, QStringLiteral("Número MOPP"), dfNrMOPP);
    cbEntidadeMOPP =
        lista(adicionais, "cbEntidadeMOPP", qMotorista, QStringLiteral("cdEntidadeMOPP"),
              qEntidadeMOPP, QStringLiteral("cdEntidadeMOPP"), QStringLiteral("dsNome"));
    poe(ga, 1, 2, QStringLiteral("Entidade MOPP"), cbEntidadeMOPP);
    g->addWidget(adicionais, 3, 0, 1, 3);
    // The empty row below the groups takes the spare height, so the fields stay at the top when
    // the window grows.
    g->setRowStretch(4, 1);
    return p;
}

// Mixes three data sets as well: the name goes to QueryPri, the personal data to qPF, and the
// validated names with their search dates come from qConsulta.
QWidget* TfrmCadPFis::montaDadosPessoais() {
    QWidget* p = pagina(pg, "tbDadosPessoais", QStringLiteral("Dados Pessoais"));
    auto* g = grade(p);

    dfNome = controle<TvrDBEdit>(p, "dfNome", QueryPri, QStringLiteral("dsNome"), 50);
    poe(g, 0, 0, QStringLiteral("Nome"), dfNome, 2);
    dfNomeRF = controle<TvrDBEdit>(p, "dfNomeRF", qConsulta, QStringLiteral("NOMERF"), 50);
    poe(g, 1, 0, QStringLiteral("Nome validado na Receita Federal"), dfNomeRF, 2);
    dfDtConsultaRF =
        controle<DBDateText>(p, "dfDtConsultaRF", qConsulta, QStringLiteral("DTCONSULTAFR"));
    poe(g, 1, 2, QStringLiteral("Data Última Pesquisa"), dfDtConsultaRF);

    cbEstadoCivil = lista(p, "cbEstadoCivil", qPF, QStringLiteral("cdEstCivil"), qEstadoCivil,
                          QStringLiteral("cdEstCivil"), QStringLiteral("dsEstCivil"));
    poe(g, 2, 0, QStringLiteral("Estado Civil"), cbEstadoCivil);
    dfConjuge = controle<TvrDBEdit>(p, "dfConjuge", qPF, QStringLiteral("dsConjuje"), 50);
    poe(g, 2, 1, QStringLiteral("Conjuge"), dfConjuge, 2);

    dfDtNasc = controle<DBDateText>(p, "dfDtNasc", qPF, QStringLiteral("DtNasc"));
    poe(g, 3, 0, QStringLiteral("Data Nascimento"), dfDtNasc);
    // Uses the same qCidade as the city of the address page, so closing or reopening that query
    // affects both lists and the area code lookup in cidadeEscolhida.
    cbNaturalidade = lista(p, "cbNaturalidade", qPF, QStringLiteral("CdCid"), qCidade,
                           QStringLiteral("cdCid"), QStringLiteral("DSCIDADE"));
    poe(g, 3, 1, QStringLiteral("Naturalidade"), cbNaturalidade);
    // The text shown matters as well as the key: the age rule compares it with "MOTORISTA".
    // Showing another column here, or changing that text in the table, would switch the rule off
    // without an error.
    cbProfissao = lista(p, "cbProfissao", qPF, QStringLiteral("CdProfis"), qProfissao,
                        QStringLiteral("CdProfis"), QStringLiteral("dsProfis"));
    poe(g, 3, 2, QStringLiteral("Profissão"), cbProfissao);
    dfApelido = controle<TvrDBEdit>(p, "dfApelido", qPF, QStringLiteral("dsApelido"), 40);
    poe(g, 4, 0, QStringLiteral("Apelido"), dfApelido);

    QGroupBox* filiacao = grupo(p, QStringLiteral("Filiação"), "gbFiliacao");
    auto* gf = grade(filiacao);
    dfPai = controle<TvrDBEdit>(filiacao, "dfPai", qPF, QStringLiteral("dsPai"), 50);
    poe(gf, 0, 0, QStringLiteral("Pai"), dfPai, 2);
    dfMae = controle<TvrDBEdit>(filiacao, "dfMae", qPF, QStringLiteral("dsMae"), 50);
    poe(gf, 1, 0, QStringLiteral("Mãe"), dfMae, 2);
    dfNomeMaeCDL =
        controle<TvrDBEdit>(filiacao, "dfNomeMaeCDL", qConsulta, QStringLiteral("NOMEMAECDL"), 50);
    poe(gf, 2, 0, QStringLiteral("Nome da Mãe Validado"), dfNomeMaeCDL);
    dfDtConsultaCDL = controle<DBDateText>(filiacao, "dfDtConsultaCDL", qConsulta,
                                           QStringLiteral("DTCONSULTACDL"));
    poe(gf, 2, 1, QStringLiteral("Data Última Pesquisa"), dfDtConsultaCDL);
    gf->setColumnStretch(0, 1);
    g->addWidget(filiacao, 5, 0, 1, 3);

    QGroupBox* residencia = grupo(p, QStringLiteral("Residência"), "gbResidencia");
    auto* gr = grade(residencia);
    rgSitResid = controle<kdv::controls::DBRadioGroup>(residencia, "rgSitResid", qPF,
                                                       QStringLiteral("flSitResid"));
    rgSitResid->setTitle(QStringLiteral("Situação"));
    // Captions and stored values are paired by position, so "ALUGADA" is kept as "1". Reordering
    // one list alone would change the meaning of saved records.
    rgSitResid->setItems(
        {QStringLiteral("PROPRIA"), QStringLiteral("ALUGADA"), QStringLiteral("FINANCIADA")},
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    // Spans two rows in the first column, leaving the years and months to its right.
    gr->addWidget(rgSitResid, 0, 0, 2, 1);
    dfAnoResid = controle<DBEdit>(residencia, "dfAnoResid", qPF, QStringLiteral("nrAnoResid"), 2);
    poe(gr, 0, 1, QStringLiteral("Nº Ano(s)"), dfAnoResid);
    // The limit of 12 is enforced on leaving the field, by the exit check in montaRegras.
    dfMesResid = controle<DBEdit>(residencia, "dfMesResid", qPF, QStringLiteral("nrMesResid"), 2);
    poe(gr, 0, 2, QStringLiteral("Nº Mes(es)"), dfMesResid);
    g->addWidget(residencia, 6, 0, 1, 3);

    rgSexo = controle<kdv::controls::DBRadioGroup>(p, "rgSexo", qPF, QStringLiteral("flSexo"));
    rgSexo->setTitle(QStringLiteral("Sexo: "));
    rgSexo->setItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")},
                     {QStringLiteral("M"), QStringLiteral("F")});
    // This group and cbNacionalidade below are bound to their fields but not placed in the grid.
    // Left visible, they would be drawn over the top left corner of the page.
    rgSexo->hide();
    cbNacionalidade = lista(p, "cbNacionalidade", qPF, QStringLiteral("CdPaisNac"), qPaisNac,
                            QStringLiteral("cdPais"), QStringLiteral("dsNomePais"));
    cbNacionalidade->hide();
    g->setRowStretch(7, 1);
    // The spare width is shared 2:1:1, so the first column gets half of it: of 400 spare pixels,
    // 200, 100 and 100.
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    return p;
}

QWidget* TfrmCadPFis::montaEndereco() {
    QWidget* p = pagina(pg, "tbEndereco", QStringLiteral("Endereço"));
    auto* g = grade(p);

    // The full name is needed because the local variable endereco hides the function of the same
    // name. The helper creates the controls and stores them through the addresses passed, so dfCEP
    // and cbCidade are usable in montaRegras only after this call.
    QGroupBox* endereco =
        kdv::registers::tela::endereco(p, QueryPri, qCidade, "cbCidade", &dfRua, &dfNrRua,
                                       &dfComplRua, &dfBairro, &dfCEP, &cbCidade);
    g->addWidget(endereco, 0, 0);

    QGroupBox* contato = grupo(p, QStringLiteral("Telefone/Contato:"), "gbContato");
    auto* gt = grade(contato);
    // The position in the list decides which member gets which control: area code and number for
    // phone 1, phone 2 and then the fax.
    telefones(contato, gt, QueryPri, {&dfDDD1, &dfFone1, &dfDDD2, &dfFone2, &dfDDDFax, &dfFax});
    g->addWidget(contato, 1, 0);

    dfObs = controle<kdv::controls::DBMemo>(p, "dfObs", QueryPri, QStringLiteral("dsObs"));
    poe(g, 2, 0, QStringLiteral("Observações"), dfObs);
    // The notes take all the spare height, while the two groups above keep their own.
    g->setRowStretch(2, 1);
    return p;
}

QWidget* TfrmCadPFis::montaFoto() {
    QWidget* p = pagina(pg, "tbFoto", QStringLiteral("Foto"));
    auto* v = new QVBoxLayout(p);
    imFoto = new QLabel(p);
    imFoto->setObjectName(QStringLiteral("imFoto"));
    // A fixed size keeps the frame in place with or without a picture, so the button below does
    // not move with the size of the photo.
    imFoto->setFixedSize(240, 300);
    imFoto->setFrameShape(QFrame::Box);
    imFoto->setAlignment(Qt::AlignCenter);
    v->addWidget(imFoto);
    pbFoto = new QPushButton(QStringLiteral("Carregar foto..."), p);
    pbFoto->setObjectName(QStringLiteral("pbFoto"));
    // In a dialog, Enter presses an auto-default button; switching this off keeps it from opening
    // the photo choice by accident.
    pbFoto->setAutoDefault(false);
    v->addWidget(pbFoto, 0, Qt::AlignLeft);
    v->addStretch(1);
    return p;
}

// Changing the page takes the focus from the current field, which would run its exit check and
// could hold the user there. The suspension lasts as long as the local object, so it must be a
// named variable that outlives setCurrentWidget.
void TfrmCadPFis::mostraPagina(QWidget* pagina) {
    const kdv::controls::ExitCheck::Suspension suspensa;
    pg->setCurrentWidget(pagina);
}

// Must run after montaPaginas: it needs the tabs and the buttons, and the key filter reaches only
// the edits that exist at this moment.
void TfrmCadPFis::ligaAtalhos() {
    // F4 to F11 show the pages in their order; "Anexar documentos" has no key.
    teclasDasPaginas(this, pg, 8);
    // The keys the buttons' hints promise.
    const std::pair<QKeySequence, QPushButton*> botoes[] = {
        {QKeySequence(QStringLiteral("Ctrl+F")), pbPesquisa},
        {QKeySequence(QStringLiteral("Ctrl+N")), pbNovo},
        {QKeySequence(QStringLiteral("Ctrl+S")), pbSalva},
        {QKeySequence(QStringLiteral("Ctrl+X")), pbExclui},
    };
    // Taken from the same table as the shortcuts, so the filter and the shortcuts cannot get out
    // of step.
    QList<QKeySequence> teclas;
    for (const auto& [tecla, botao] : botoes)
        teclas << tecla;
    auto* filtro = new TeclasDaJanela(this, teclas);
    // The search goes down through all levels, so the edits inside groups and pages are found too.
    // One filter object serves them all, since it keeps nothing about a single widget.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->installEventFilter(filtro);
    for (const auto& [tecla, botao] : botoes) {
        auto* atalho = new QShortcut(tecla, this);
        // The key acts only while the focus is inside this window, so other open registers with
        // the same keys do not compete for it.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        // A plain copy of the pointer, because before C++20 a lambda cannot capture a structured
        // binding.
        QPushButton* b = botao;
        connect(atalho, &QShortcut::activated, this, [b] {
            // click() ignores a disabled button but still works on a hidden one, so visibility has
            // to be tested here.
            if (b->isVisible() && b->isEnabled())
                b->click();
        });
    }
}
