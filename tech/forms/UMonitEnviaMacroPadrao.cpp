// The macro window: its controls, how it fills itself, and the chosen macro's mask.
#include "tech/forms/UMonitEnviaMacroPadrao.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "core/forms/RegisterCommon.h"
#include "core/lib/USQL.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tech/forms/ControlesJanela.h"
#include "tech/forms/FormularioNaTela.h"
#include "tech/forms/UFuncIntegracaoTelas.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;

// Builds the macro window from its description, fills the picker from QueryMacro and shows the
// mask of the chosen macro. The constructor creates either a list box or a form for the mask, and
// the later steps branch on which one exists. Inicializa expects the opener's fields to be set
// already; it runs the opening check, loads the list, selects the first row and places the
// controls again. The mask and the values for the send come from the current row of QueryMacro, so
// the picker and that query must stay on the same macro.
constexpr int kMargem = 8;
constexpr int kXLista = 214;
constexpr int kTopoMascara = 80;
constexpr int kAlturaMemo = 56;
constexpr int kAlturaBotoes = 48;
constexpr int kLarguraBotoes = 220;
constexpr int kLarguraNumero = 120;    // the picker of macro numbers
constexpr int kLarguraDescricao = 40;  // characters of the picker of descriptions

const QString kSemMacros = QStringLiteral("Não há macros disponíveis. Por favor, verifique!");

QString texto(const DataSet& q, const char* coluna) {
    return q.fieldByName(QLatin1String(coluna)).asString();
}

}  // namespace

// Only the values are bound; the join, the conditions and the order go into the statement as they
// stand. At least one condition must be present, because WHERE is written even for an empty list.
QString ConsultaMacros::sql() const {
    return QStringLiteral(
               "SELECT M.cdMacroCli, M.CdEmpRastrea, M.nrContaEmpRastr, M.nrMacro, M.nrVerMacro, "
               "M.cdMacro, M.dsMsgPadrao, M.dsMacroBin, M.dtAlter, M.dtIncl, M.CdOp, "
               "M.dsMacroCli, M.flTipoMacro, M.dsMascara, M.cdCli, M.nrNivelOBC FROM MacroCli M "
               "(NOLOCK) ") +
           juncao + QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")) +
           QStringLiteral(" ORDER BY ") + ordem;
}

TfrmMonitEnviaMacroPadrao::TfrmMonitEnviaMacroPadrao(QWidget* owner,
                                                     const DescricaoJanelaMacro& descricao)
    : TechnologyWindow(owner), descricao_(descricao) {
    setObjectName(QString::fromUtf8(descricao.classe).mid(1));  // "frmMonitEnviaMacro..."
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    QWidget* area = client();

    const ControlesVeiculo topo = CriaControlesVeiculo(area, QString::fromUtf8(descricao.cabecalho),
                                                       QStringLiteral("Macro"), kXLista);
    Label3 = topo.cabecalho;
    dfPlaca = topo.dfPlaca;
    dfEndRast = topo.dfEndRast;
    CamposSoLeitura(topo);

    // Both queries have the window as their Qt parent, which deletes them with it.
    QueryMacro = new DataSet(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    QueryMacro->setObjectName(QStringLiteral("QueryMacro"));
    QueryEnviaMacro = new DataSet(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    QueryEnviaMacro->setObjectName(QStringLiteral("QueryEnviaMacro"));

    cmbMacro = new controls::DBLookupComboBox(area);
    cmbMacro->setObjectName(QStringLiteral("cmbMacro"));
    // The key column chosen here must match the one Inicializa reads for the first selection:
    // cdMacroCli for the picker of descriptions, nrMacro for the picker of numbers.
    if (descricao.seletor == SeletorMacro::Descricao) {
        cmbMacro->setListSource(QueryMacro, QStringLiteral("cdMacroCli"),
                                QStringLiteral("dsMacroCli"));
        cmbMacro->setFixedWidth(cmbMacro->fontMetrics().averageCharWidth() * kLarguraDescricao);
    } else {
        cmbMacro->setListSource(QueryMacro, QStringLiteral("nrMacro"), QStringLiteral("nrMacro"));
        cmbMacro->setFixedWidth(kLarguraNumero);
    }
    if (descricao.larguraListaAberta > 0)
        cmbMacro->view()->setMinimumWidth(descricao.larguraListaAberta);
    cmbMacro->setDropDownOnTyping(true);
    cmbMacro->setClearKey(Qt::Key_Delete);

    mmLembrete = CriaMemoLembrete(area);
    QPalette vermelho = mmLembrete->palette();
    vermelho.setColor(QPalette::Text, Qt::red);
    mmLembrete->setPalette(vermelho);

    // Exactly one display is created: lbMsg for plain mask lines, or sb with its form. The
    // pointers of the other stay null, and mostraMascara and posicionaControles decide by them.
    if (descricao.formulario == TipoFormulario::Nenhum) {
        lbMsg = new QListWidget(area);
        lbMsg->setObjectName(QStringLiteral("lbMsg"));
    } else {
        sb = new QScrollArea(area);
        sb->setObjectName(QStringLiteral("sb"));
        formulario = std::make_unique<FormularioNaTela>(sb);
    }

    lbAviso =
        new QLabel(QStringLiteral("Aviso: Não há macros disponíveis para este veículo."), area);
    lbAviso->setObjectName(QStringLiteral("lbAviso"));
    lbAviso->hide();

    gbBotoes = new QGroupBox(area);
    gbBotoes->setObjectName(QStringLiteral("gbBotoes"));
    pbEnviaMacro = forms::newButton(gbBotoes, "pbEnviaMacro", QStringLiteral("Envia &Macro"),
                                    "Envia Macro|Envia mensages em forma de macros");
    pbRetorna = forms::newButton(gbBotoes, "pbRetorna", QStringLiteral("&Retornar"),
                                 "Retornar|Retorna para a tela anterior");
    setCancelButton(pbRetorna);

    forms::connectGuarded(pbEnviaMacro, this, [this] { pbEnviaMacroClick(); });
    forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
    connect(cmbMacro, &controls::DBLookupComboBox::keyValueChanged, this,
            [this] { forms::guarded([this] { cmbMacroChange(); }); });
    // The handler does not test whether the key changed, so closing the list rebuilds a form and
    // drops the values typed in it.
    if (descricao.refazAoFecharLista)
        connect(cmbMacro, &controls::DBLookupComboBox::closedUp, this,
                [this] { forms::guarded([this] { mostraMascara(); }); });

    posicionaControles();
}

// Defined here and not in the header, because the unique_ptr needs the complete FormularioNaTela
// type to delete it and the header only declares that class.
TfrmMonitEnviaMacroPadrao::~TfrmMonitEnviaMacroPadrao() = default;

// Without a technology in the description, the code is the CdEmpRastrea held by the window, which
// must then be set before the list is opened.
int TfrmMonitEnviaMacroPadrao::codigoEmpresa() const {
    return descricao_.tecnologia ? CodigoEmpresa(*descricao_.tecnologia) : CdEmpRastrea;
}

ConsultaMacros TfrmMonitEnviaMacroPadrao::consultaMacros() const {
    ConsultaMacros c;
    c.condicoes << QStringLiteral("M.CdEmpRastrea = :CDEMPRASTREA")
                << QStringLiteral("M.flTipoMacro = 'E'");
    c.valores.set(QStringLiteral("CDEMPRASTREA"), codigoEmpresa());
    return c;
}

// A statement that failed and one that found no rows both give false; the caller cannot tell them
// apart from the result.
bool TfrmMonitEnviaMacroPadrao::abreLista(const ConsultaMacros& consulta) {
    AdoSelectSQL(*QueryMacro, consulta.sql(), true, consulta.valores);
    return !listaVazia();
}

bool TfrmMonitEnviaMacroPadrao::listaVazia() const {
    return !QueryMacro->isActive() || QueryMacro->isEmpty();
}

// Gives false when the opening check refuses, or when the list is empty and the description says
// NaoMostra. Every other case gives true, even with nothing to choose.
bool TfrmMonitEnviaMacroPadrao::Inicializa() {
    const DescricaoJanelaMacro& d = descricao_;
    Retorno = 0;
    dfEndRast->setText(EndRastr);
    dfPlaca->setText(NrPlaca);
    if (d.abertura && !d.abertura(*this))
        return false;
    if (d.lembrete == MomentoLembrete::AntesDaLista)
        exibeLembrete();
    // A source of the description replaces the standard query entirely. Its outcome is judged by
    // the state of QueryMacro below, so it has to leave its rows there.
    if (d.fonte)
        d.fonte(*this);
    else
        abreLista(consultaMacros());

    const bool vazia = listaVazia();
    if (d.vazia == ListaVazia::DesabilitaEnvio) {
        pbEnviaMacro->setEnabled(!vazia);
        lbAviso->setVisible(vazia);
    }
    if (vazia) {
        if (d.vazia == ListaVazia::NaoMostra)
            return false;
        if (d.vazia == ListaVazia::Aviso)
            MsgAviso(kSemMacros, QStringLiteral("Aviso"));
    } else {
        QueryMacro->first();
        // The query is moved to its first row before the key is read from it, so picker and row
        // start on the same macro.
        cmbMacro->setKeyValue(QueryMacro
                                  ->fieldByName(d.seletor == SeletorMacro::Descricao
                                                    ? QStringLiteral("cdMacroCli")
                                                    : QStringLiteral("nrMacro"))
                                  .value());
        // Called directly so that the first mask is shown without relying on the picker's change
        // signal.
        cmbMacroChange();
    }
    // AposLista shows the reminder only when there are macros, while Sempre shows it for an empty
    // list too, after the warning.
    if (d.lembrete == MomentoLembrete::Sempre ||
        (d.lembrete == MomentoLembrete::AposLista && !vazia))
        exibeLembrete();
    // Repeated after the reminder step, because the top of the mask depends on whether the memo is
    // hidden.
    posicionaControles();
    return true;
}

void TfrmMonitEnviaMacroPadrao::exibeLembrete() {
    if (!Lembrete.isEmpty())
        ExibeLembrete(mmLembrete, Lembrete);
}

void TfrmMonitEnviaMacroPadrao::cmbMacroChange() {
    mostraMascara();
}

// The mask of the chosen macro: its lines in the list box, or its form in the scroll box.
void TfrmMonitEnviaMacroPadrao::mostraMascara() {
    // An empty or closed list counts as no choice even if the picker still holds a key, so no
    // field of the query is read then.
    const bool escolhida = !listaVazia() && !cmbMacro->keyValue().isNull();
    const QString mascara = escolhida ? texto(*QueryMacro, "dsMascara") : QString();
    if (formulario) {
        if (escolhida)
            formulario->monta(LeMascara(descricao_.formulario, mascara));
        else
            formulario->limpa();
        return;
    }
    QStringList linhas = LinhasDaMascara(mascara);
    // The description stands in only for a chosen macro whose mask gives no lines; with no choice
    // the box is just emptied.
    if (escolhida && linhas.isEmpty() && descricao_.descricaoSemMascara)
        linhas = LinhasDaMascara(texto(*QueryMacro, "dsMacroCli"));
    lbMsg->clear();
    lbMsg->addItems(linhas);
}

// The first value is the text shown in the picker; the others come from the current row, so a
// macro must be chosen before the call. The order has to follow the members of MacroEscolhida.
MacroEscolhida TfrmMonitEnviaMacroPadrao::macroEscolhida() const {
    return {cmbMacro->currentText(), texto(*QueryMacro, "nrMacro"), texto(*QueryMacro, "dsMascara"),
            texto(*QueryMacro, "dsMsgPadrao"), texto(*QueryMacro, "dsMacroCli")};
}

void TfrmMonitEnviaMacroPadrao::posicionaControles() {
    const QSize tamanho = descricao_.tamanho;
    const int largura = tamanho.width() - 2 * kMargem;
    Label3->setGeometry(kMargem, 6, largura, 24);
    cmbMacro->move(kXLista, 50);
    mmLembrete->setGeometry(kMargem, kTopoMascara, largura, kAlturaMemo);
    // The mask starts at 80 without the reminder and at 80 + 56 + 6 = 142 with it. isHidden is
    // used because isVisible would be false for every child until the window itself is shown.
    const int topo = mmLembrete->isHidden() ? kTopoMascara : kTopoMascara + kAlturaMemo + 6;
    // For a window 400 high the buttons start at 400 - 48 - 8 = 344, and a mask below the reminder
    // gets 344 - 6 - 142 = 196.
    const int rodape = tamanho.height() - kAlturaBotoes - kMargem;
    QWidget* mascara = lbMsg ? static_cast<QWidget*>(lbMsg) : sb;
    mascara->setGeometry(kMargem, topo, largura, rodape - 6 - topo);
    gbBotoes->setGeometry(tamanho.width() - kMargem - kLarguraBotoes, rodape, kLarguraBotoes,
                          kAlturaBotoes);
    pbEnviaMacro->setGeometry(10, 14, 95, 26);
    pbRetorna->setGeometry(115, 14, 95, 26);
    lbAviso->setGeometry(kMargem, rodape + 14, largura - kLarguraBotoes - kMargem, 26);
    setFixedSize(tamanho);
}

void TfrmMonitEnviaMacroPadrao::pbRetornaClick() {
    Retorno = 0;
    closeForm();
}

// The list is closed before the description's own closing step runs, so that step cannot count on
// its rows.
void TfrmMonitEnviaMacroPadrao::FormClose() {
    QueryMacro->close();
    if (descricao_.aoFechar)
        descricao_.aoFechar();
}

}  // namespace kdv::tech
